// Memory of a class's stored responses.
//
// BM_ClassMemory: a class of 1,000 students answers 20 multiple-choice
// questions, each a poll of the vote-session stack (the vote engine, which
// keeps every session of the meeting and every vote in it): started, 1,000
// votes, finished and finalised. Two identical classes run one after the
// other, each released before the next.
//
// Counters (bytes):
// - heap_per_response, rss_per_response: heap in use and resident memory
//   added by the live class, divided by its 20,000 responses;
// - raw_event_bytes: one vote as the station driver hands it to the
//   application (the event record); raw_frame_bytes: as the 2.4 GHz base
//   sends it on the serial line; raw_json_bytes: as uploaded to the cloud;
// - heap_ratio, rss_ratio: per response against raw_event_bytes (target at
//   most 4);
// - heap_growth, rss_growth: what the second class left behind beyond what
//   the first did, both measured after release (target 0 for the heap; the
//   resident size also follows the allocator's caching).
//
// BM_ClassCaptures: 100 polls of a class on a 3840 x 2160 screen, each
// captured through the toolbar's capture sequence (a slide of text and
// shapes, drawn afresh for each poll) and kept as its question record, as
// the toolbar keeps every record of the class. The queued picture is taken
// at once, as the question worker takes it.
//
// Counters (bytes): rss_per_poll and heap_per_poll (mapped blocks included),
// what each poll's record adds (target at most 1 MB resident); capture_bytes, the raw pixels of one
// capture; rss_left, what the class left after its records went.
//
// Widgets need a platform: run with QT_QPA_PLATFORM=offscreen, or under
// xvfb-run.
#include "QuorixUSB/gateway/VoteHandler.h"
#include "config/QuorixSettings.h"
#include "config/QuorixVariables.h"
#include "data/clsQuestionResults.h"
#include "implementations/VoteElement.h"
#include "implementations/VoteEventsQt.h"
#include "implementations/VoteSessionStack.h"
#include "implementations/screenshot/IScreenshot.h"
#include "interfaces/IVoteSession.h"
#include "ui/toolbar/ToolbarCaptureSequence.h"
#include "util/VellDebugOutput.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"

#include <benchmark/benchmark.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QApplication>
#include <QDir>
#include <QFont>
#include <QJsonDocument>
#include <QLinearGradient>
#include <QMap>
#include <QPainter>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWidget>

#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>
#include "QtBenchmarkMain.h"

namespace {

constexpr int kClassStudents = 1000;
constexpr int kClassQuestions = 20;
// A 2.4 GHz vote on the serial line: start byte, command, length, answer,
// three remote id bytes, sequence number, checksum.
constexpr int kClassFrameBytes = 9;

struct ClassMemory
{
    long long heapBytes = 0;
    // Blocks the allocator mapped on their own (pictures among them).
    long long mappedBytes = 0;
    long long residentBytes = 0;
};

// After returning freed pages to the system, so both figures show what is
// held rather than what the allocator keeps cached.
ClassMemory classMemoryNow()
{
    malloc_trim(0);
    ClassMemory now;
    const struct mallinfo2 info = mallinfo2();
    now.heapBytes = (long long)info.uordblks;
    now.mappedBytes = (long long)info.hblkhd;
    std::ifstream statm("/proc/self/statm");
    long long pages = 0, resident = 0;
    statm >> pages >> resident;
    now.residentBytes = resident * (long long)sysconf(_SC_PAGESIZE);
    return now;
}

std::string classClickerId(int student)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", unsigned(0x20000000u + unsigned(student)));
    return text;
}

// One class meeting: its course folder, settings and vote-session stack.
struct ClassMeeting
{
    ClassMeeting()
    {
        const QString course = root.path() + QStringLiteral("/Course1");
        QDir().mkpath(course + QStringLiteral("/SessionData"));
        settings.setCurrentCoursePath(course);
    }

    // Every question polled, answered by every student, finished and finalised.
    void runQuestions()
    {
        static const char *const letters[] = {"A", "B", "C", "D", "E"};
        for (int question = 1; question <= kClassQuestions; ++question) {
            const VoteSessionID id = stack.newVoteSession(IVoteConstants::MC, false, false, unsigned(question));
            IVoteSession *session = stack.pointToSessionFromVoteSessionID(id);
            session->setVoteStatus(IVoteSession::Running);
            const boost::posix_time::ptime now = boost::posix_time::microsec_clock::local_time();
            for (int student = 0; student < kClassStudents; ++student)
                session->addVote(new VoteElement(now, classClickerId(student), letters[(student + question) % 5],
                                                 IVoteConstants::MC, 0, false, false, -1, 0));
            session->setVoteStatus(IVoteSession::Finished);
            QMap<QString, unsigned int> counts;
            stack.finalize(counts);
        }
    }

    QTemporaryDir root;
    QuorixVariables variables;
    QuorixSettings settings{&variables, nullptr};
    VoteEventsQt events;
    VoteSessionStack stack{&events, &settings, nullptr};
};

long long rawJsonBytes()
{
    QuorixEventData event{};
    event.event_type = QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING;
    event.timestamp = 1700000000123;
    event.data.student_vote_string.remote_id = 0x20000001u;
    event.data.student_vote_string.vote_string[0] = 'B';
    return QJsonDocument(VoteHandler::toRemoteEventJson(event, QStringLiteral("question-01"))).toJson(QJsonDocument::Compact).size();
}

void BM_ClassMemory(benchmark::State &state)
{
    const long long responses = (long long)kClassStudents * kClassQuestions;
    ClassMemory baseline, live[2], released[2];
    for (auto _ : state) {
        baseline = classMemoryNow();
        for (int run = 0; run < 2; ++run) {
            auto meeting = std::make_unique<ClassMeeting>();
            meeting->runQuestions();
            live[run] = classMemoryNow();
            meeting.reset();
            released[run] = classMemoryNow();
        }
    }
    const double rawEvent = double(sizeof(QuorixEventData));
    const double heapPerResponse = double(live[0].heapBytes - baseline.heapBytes) / double(responses);
    const double rssPerResponse = double(live[0].residentBytes - baseline.residentBytes) / double(responses);
    state.counters["heap_per_response"] = heapPerResponse;
    state.counters["rss_per_response"] = rssPerResponse;
    state.counters["heap_per_response_2nd"] = double(live[1].heapBytes - released[0].heapBytes) / double(responses);
    state.counters["raw_event_bytes"] = rawEvent;
    state.counters["raw_frame_bytes"] = kClassFrameBytes;
    state.counters["raw_json_bytes"] = double(rawJsonBytes());
    state.counters["heap_ratio"] = heapPerResponse / rawEvent;
    state.counters["rss_ratio"] = rssPerResponse / rawEvent;
    state.counters["heap_growth"] = double(released[1].heapBytes - released[0].heapBytes);
    state.counters["rss_growth"] = double(released[1].residentBytes - released[0].residentBytes);
    state.counters["heap_left_by_first"] = double(released[0].heapBytes - baseline.heapBytes);
}

BENCHMARK(BM_ClassMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

constexpr int kClassPolls = 100;
constexpr int kScreenWidthPx = 3840;
constexpr int kScreenHeightPx = 2160;

// What a presenting instructor's screen shows: a slide with a title, a
// gradient band, bullet lines and a chart, different for every poll.
class SlideScreenshots : public IScreenshot
{
public:
    bool takeScreenshot(QWidget *, QPixmap &picture) override
    {
        picture = slide(++m_taken);
        return true;
    }
    void takeScreenshotOnStartFromStoredData(QWidget *) override {}
    bool takeScreenShotOfScreen(QScreen *, QPixmap &picture) override { return takeScreenshot(nullptr, picture); }

private:
    static QPixmap slide(int number)
    {
        QPixmap picture(kScreenWidthPx, kScreenHeightPx);
        picture.fill(QColor(250, 250, 246));
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        QLinearGradient band(0, 0, kScreenWidthPx, 0);
        band.setColorAt(0, QColor(20, 60, 120));
        band.setColorAt(1, QColor(40 + number % 100, 120, 180));
        painter.fillRect(0, 0, kScreenWidthPx, 260, band);
        QFont font = painter.font();
        font.setPixelSize(120);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(120, 180, QStringLiteral("Question %1: which of these holds?").arg(number));
        font.setPixelSize(64);
        painter.setFont(font);
        painter.setPen(QColor(30, 30, 30));
        for (int line = 0; line < 14; ++line)
            painter.drawText(160, 420 + line * 110,
                             QStringLiteral("%1. Option %2 of poll %3, with a reason given in a few more words")
                                 .arg(QChar(u'A' + line % 5))
                                 .arg(line + 1)
                                 .arg(number));
        for (int bar = 0; bar < 5; ++bar) {
            const int height = 200 + ((number * 37 + bar * 151) % 900);
            painter.setBrush(QColor::fromHsv((number * 11 + bar * 60) % 360, 160, 210));
            painter.drawRoundedRect(2700 + bar * 210, 1900 - height, 160, height, 16, 16);
        }
        return picture;
    }

    int m_taken = 0;
};

// The toolbar's side of the capture: it records each poll's question as
// the class toolbar does, and the question worker takes the queued picture.
class ClassCaptureHost : public IToolbarCaptureHost
{
public:
    QWidget *captureWindow() override { return &window; }
    bool selectCaptureScreenFeatureFlag() override { return false; }
    QPixmap captureApplicationWindow(quint32) override { return QPixmap(); }
    void captureKindChanged(bool) override {}
    void hideWindowsBeforeCapture() override {}
    void showWindowsAfterCapture() override {}
    void updateFocusFrame() override {}
    void addPollQuestion(const clsUPixmap &picture) override
    {
        CaptureQuestionSettings settings;
        settings.number = int(questions.size()) + 1;
        questions.emplace_back(ToolbarCaptureSequence::makePollQuestion(picture, settings));
    }
    void prepareQuizQuestions(bool) override {}
    void passQuestionListUpdate(bool) override {}
    void showScreenShotIndicatorDlg(const QPixmap &) override {}
    void continuePollingByType() override { queue.deQueue(); }

    QWidget window;
    clsScreenShotQueue queue;
    std::vector<std::unique_ptr<clsQuestionResults>> questions;
};

void BM_ClassCaptures(benchmark::State &state)
{
    const int savedDelay = VellDebugOutput::g_preScreenCaptureDelayMS;
    VellDebugOutput::g_preScreenCaptureDelayMS = 0;
    ClassMemory baseline, live, released;
    for (auto _ : state) {
        auto host = std::make_unique<ClassCaptureHost>();
        SlideScreenshots screenshots;
        ToolbarCaptureSequence sequence(host.get(), &screenshots, &host->queue, nullptr);
        baseline = classMemoryNow();
        for (int poll = 0; poll < kClassPolls; ++poll) {
            sequence.start(false);
            while (sequence.inProgress())
                QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        }
        // Whatever the records hand to other threads is done with.
        QThreadPool::globalInstance()->waitForDone();
        live = classMemoryNow();
        host.reset();
        released = classMemoryNow();
    }
    VellDebugOutput::g_preScreenCaptureDelayMS = savedDelay;
    state.counters["rss_per_poll"] = double(live.residentBytes - baseline.residentBytes) / kClassPolls;
    state.counters["heap_per_poll"] =
        double(live.heapBytes + live.mappedBytes - baseline.heapBytes - baseline.mappedBytes) / kClassPolls;
    state.counters["capture_bytes"] = double(kScreenWidthPx) * kScreenHeightPx * 4;
    state.counters["rss_left"] = double(released.residentBytes - baseline.residentBytes);
}

BENCHMARK(BM_ClassCaptures)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

QX_QT_BENCHMARK_MAIN_WITH(QApplication)
