// The vote engine as the class grows.
//
// BM_VoteEngine/<mode>/<remotes>/<votes each>: every remote of the class
// votes once or three times (changing its answer) into a running session of
// the vote-session stack. items_per_second is votes per second; ns_per_vote
// should stay flat from 100 to 10,000 remotes, since a vote never costs a
// pass over the earlier ones. Modes: 0 multiple choice, 1 short answer,
// 2 numeric with histogram, 3 self-paced quiz (10 questions).
//
// BM_AddVoteWhileTallyIsRead: a class of 10,000 remotes votes three times
// each into a multiple-choice session while another thread reads the tally
// every 10 ms; reports the p50, p99 and maximum time of one addVote.
#include "config/QuorixSettings.h"
#include "config/QuorixVariables.h"
#include "implementations/SppProgress.h"
#include "implementations/TotalAnswers.h"
#include "implementations/VoteElement.h"
#include "implementations/VoteEventsQt.h"
#include "implementations/VoteSessionStack.h"
#include "interfaces/IVoteSession.h"

#include <benchmark/benchmark.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QDir>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>
#include "QtBenchmarkMain.h"

namespace {

using VoteEngineClock = std::chrono::steady_clock;

constexpr int kVoteEngineQuizQuestions = 10;
constexpr int kVoteEngineQuizId = 4;

enum VoteEngineMode { kMultipleChoice = 0, kShortAnswer = 1, kNumericHistogram = 2, kSelfPaced = 3 };

const char *const kVoteEngineModeNames[] = {"multiple choice", "short answer", "numeric histogram", "self-paced"};

std::string voteEngineClickerId(int remote)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", unsigned(0x10000000u + unsigned(remote)));
    return text;
}

std::string voteEngineAnswer(VoteEngineMode mode, int remote, int round)
{
    static const char *const letters[] = {"A", "B", "C", "D", "E"};
    switch (mode) {
    case kMultipleChoice:
        return letters[(remote + round) % 5];
    case kShortAnswer:
        return "WORD" + std::to_string((remote * 7 + round) % 40);
    case kNumericHistogram:
        return std::to_string((remote * 13 + round * 5) % 200) + ".5";
    case kSelfPaced:
        return letters[(remote + round) % 4];
    }
    return "A";
}

// The votes of one class, built before the clock runs.
std::vector<IVoteElement *> voteEngineVotes(VoteEngineMode mode, int remotes, int votesEach)
{
    const IVoteConstants::VoteMode voteMode = mode == kMultipleChoice ? IVoteConstants::MC
                                              : mode == kShortAnswer   ? IVoteConstants::AN
                                              : mode == kSelfPaced     ? IVoteConstants::AN_QUIZ
                                                                       : IVoteConstants::NU;
    const boost::posix_time::ptime now = boost::posix_time::microsec_clock::local_time();
    std::vector<IVoteElement *> votes;
    votes.reserve(size_t(remotes) * size_t(votesEach));
    for (int round = 0; round < votesEach; ++round) {
        for (int remote = 0; remote < remotes; ++remote) {
            const bool quiz = mode == kSelfPaced;
            const int question = quiz ? 1 + (remote + round) % kVoteEngineQuizQuestions : 0;
            votes.push_back(new VoteElement(now, voteEngineClickerId(remote), voteEngineAnswer(mode, remote, round),
                                            voteMode, 0, false, false, quiz ? kVoteEngineQuizId : -1, question));
        }
    }
    return votes;
}

// A course folder, the settings and the stack with one running session.
struct VoteEngineClass
{
    explicit VoteEngineClass(VoteEngineMode mode)
    {
        const QString course = root.path() + QStringLiteral("/Course1");
        QDir().mkpath(course + QStringLiteral("/SessionData"));
        settings.setCurrentCoursePath(course);
        VoteSessionID id = 0;
        switch (mode) {
        case kMultipleChoice:
            id = stack.newVoteSession(IVoteConstants::MC, false, false, 1);
            break;
        case kShortAnswer:
            id = stack.newVoteSession(IVoteConstants::AN, false, 8u, false, 1);
            break;
        case kNumericHistogram:
            id = stack.newVoteSession(IVoteConstants::NU, false, false, 1);
            break;
        case kSelfPaced:
            id = stack.newSppVoteSession(IVoteConstants::AN_QUIZ, false, kVoteEngineQuizQuestions, kVoteEngineQuizId,
                                         &progress);
            break;
        }
        session = stack.pointToSessionFromVoteSessionID(id);
        if (mode == kNumericHistogram)
            session->setChartTypeNotHisto(false, 1);
        session->setVoteStatus(IVoteSession::Running);
    }

    QTemporaryDir root;
    QuorixVariables variables;
    QuorixSettings settings{&variables, nullptr};
    VoteEventsQt events;
    SppProgress progress;
    VoteSessionStack stack{&events, &settings, nullptr};
    IVoteSession *session = nullptr;
};

void BM_VoteEngine(benchmark::State &state)
{
    const auto mode = VoteEngineMode(state.range(0));
    const int remotes = int(state.range(1));
    const int votesEach = int(state.range(2));
    state.SetLabel(kVoteEngineModeNames[mode]);
    double seconds = 0;
    long long votesAdded = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<VoteEngineClass>(mode);
        const std::vector<IVoteElement *> votes = voteEngineVotes(mode, remotes, votesEach);
        state.ResumeTiming();
        const auto start = VoteEngineClock::now();
        for (IVoteElement *vote : votes)
            engine->session->addVote(vote); // the session owns it from here
        seconds += std::chrono::duration<double>(VoteEngineClock::now() - start).count();
        votesAdded += (long long)votes.size();
        state.PauseTiming();
        engine.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(votesAdded);
    state.counters["ns_per_vote"] = votesAdded ? seconds * 1e9 / double(votesAdded) : 0.0;
}

void BM_AddVoteWhileTallyIsRead(benchmark::State &state)
{
    const int remotes = 10000;
    std::vector<double> costsNs;
    long long reads = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto engine = std::make_unique<VoteEngineClass>(kMultipleChoice);
        const std::vector<IVoteElement *> votes = voteEngineVotes(kMultipleChoice, remotes, 3);
        std::atomic<bool> done{false};
        TotalAnswers *tally = engine->session->ptrTotalAnswers();
        std::thread reader([&] {
            while (!done.load()) {
                benchmark::DoNotOptimize(tally->getTotalDataSource());
                benchmark::DoNotOptimize(tally->getTotalNumberOfVotes());
                ++reads;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        });
        state.ResumeTiming();
        for (IVoteElement *vote : votes) {
            const auto start = VoteEngineClock::now();
            engine->session->addVote(vote);
            costsNs.push_back(std::chrono::duration<double, std::nano>(VoteEngineClock::now() - start).count());
        }
        state.PauseTiming();
        done.store(true);
        reader.join();
        engine.reset();
        state.ResumeTiming();
    }
    std::sort(costsNs.begin(), costsNs.end());
    const auto at = [&](double q) { return costsNs.empty() ? 0.0 : costsNs[size_t(q * double(costsNs.size() - 1))]; };
    state.counters["p50_ns"] = at(0.50);
    state.counters["p99_ns"] = at(0.99);
    state.counters["max_ns"] = costsNs.empty() ? 0.0 : costsNs.back();
    state.counters["tally_reads"] = double(reads);
    state.SetItemsProcessed((long long)costsNs.size());
}

} // namespace

BENCHMARK(BM_VoteEngine)
    ->ArgsProduct({{kMultipleChoice, kShortAnswer, kNumericHistogram, kSelfPaced}, {100, 1000, 10000}, {1, 3}})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_AddVoteWhileTallyIsRead)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

QX_QT_BENCHMARK_MAIN()
