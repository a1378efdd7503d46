// quorix-basesim: the simulated USB base station as a program, for running the
// application against it by hand or from the run script.
//
//   quorix-basesim [--path-file FILE] [--demo-voters N] [--vote-spread MS]
//
// A 2.4 GHz base on the serial transport, behind a pseudo-terminal. Its device
// path is printed on standard output as "pty=<path>" (and written to FILE, a
// line of its own, when asked), then the program serves until SIGINT or
// SIGTERM. While a poll runs, N demo clickers (default 3, up to 60000) each
// vote once, a second and a half apart, or all within MS milliseconds when
// --vote-spread is given ("clicker <id> voted <answer>"; past 20 clickers only
// every hundredth vote is printed). What the base is told is printed as it
// arrives, one "base: <meaning>" line each.

#include "support/ToolProgram.h"
#include "support/basesim/BaseSim.h"

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

const char USAGE[] = "usage: quorix-basesim [--path-file FILE] [--demo-voters N] [--vote-spread MS]\n";

constexpr int POLL_INTERVAL_MS = 250;
constexpr int VOTE_INTERVAL_MS = 1500;
// Clicker ids run over two bytes of the id; a lecture hall fits well within.
constexpr int MAX_DEMO_VOTERS = 60000;
constexpr int MAX_VOTE_SPREAD_MS = 3600 * 1000;
constexpr int QUIET_VOTERS = 20;

struct Options
{
    std::string pathFile;
    int demoVoters = 3;
    int voteSpreadMs = -1; // none: one vote every VOTE_INTERVAL_MS
};

bool readCount(const std::string &value, long low, long high, int &out)
{
    char *end = nullptr;
    const long count = std::strtol(value.c_str(), &end, 10);
    if (value.empty() || !end || *end != '\0' || count < low || count > high)
        return false;
    out = int(count);
    return true;
}

// False, with a message, on an option it does not take.
bool takeOption(const std::string &arg, const std::string &value, Options &options)
{
    if (arg == "--path-file") {
        options.pathFile = value;
        return true;
    }
    if (arg == "--demo-voters") {
        if (readCount(value, 0, MAX_DEMO_VOTERS, options.demoVoters))
            return true;
        std::fprintf(stderr, "quorix-basesim: --demo-voters takes 0 to %d\n", MAX_DEMO_VOTERS);
        return false;
    }
    if (arg == "--vote-spread") {
        if (readCount(value, 0, MAX_VOTE_SPREAD_MS, options.voteSpreadMs))
            return true;
        std::fprintf(stderr, "quorix-basesim: --vote-spread takes 0 to %d milliseconds\n", MAX_VOTE_SPREAD_MS);
        return false;
    }
    std::fprintf(stderr, "quorix-basesim: %s: unknown option\n", arg.c_str());
    return false;
}

// The demo clickers: each votes once per poll, in turn, evenly over the
// spread when one is given; every vote that fell due since the last tick goes.
class BaseSimDemoVoters
{
public:
    BaseSimDemoVoters(basesim::BaseSim &sim, int count, int spreadMs)
        : m_sim(sim)
        , m_count(count)
        , m_interval(spreadMs < 0 || count == 0 ? std::chrono::microseconds(VOTE_INTERVAL_MS * 1000)
                                                : std::chrono::microseconds(std::int64_t(spreadMs) * 1000 / count))
    {
    }

    void tick(std::chrono::steady_clock::time_point now)
    {
        const bool voting = m_sim.state() == basesim::BaseState::Voting;
        if (voting && !m_voting) {
            m_next = 0;
            m_due = now + m_interval;
        }
        m_voting = voting;
        for (; voting && m_next < m_count && now >= m_due; ++m_next, m_due += m_interval) {
            static const char LETTERS[] = "BABCDB";
            // Ids 51 00 01 upwards.
            const int id = m_next + 1;
            const basesim::RemoteId clicker(0x51, uint8_t(id >> 8), uint8_t(id & 0xFF));
            const std::string answer(1, LETTERS[m_next % 6]);
            if (m_sim.vote(clicker, answer) && (m_count <= QUIET_VOTERS || m_next % 100 == 0))
                std::printf("clicker %s voted %s\n", clicker.hex().c_str(), answer.c_str());
        }
    }

private:
    basesim::BaseSim &m_sim;
    const int m_count;
    const std::chrono::microseconds m_interval;
    bool m_voting = false;
    int m_next = 0;
    std::chrono::steady_clock::time_point m_due;
};

} // namespace

int main(int argc, char **argv)
{
    // The base's worker must not take the stop signals; this thread waits for them.
    const ToolProgram program("quorix-basesim");
    Options options;
    if (!program.readOptions(argc, argv, [&options](const std::string &arg, const std::string &value) {
            return takeOption(arg, value, options);
        })) {
        std::fputs(USAGE, stderr);
        return 2;
    }

    basesim::BaseSim sim(basesim::BaseKind::Ghz24Serial);
    const std::string path = sim.path();
    if (path.empty()) {
        std::fprintf(stderr, "quorix-basesim: no pseudo-terminal could be opened\n");
        return 1;
    }
    if (!options.pathFile.empty()) {
        std::ofstream file(options.pathFile, std::ios::trunc);
        file << path << '\n';
        if (!file.flush()) {
            std::fprintf(stderr, "quorix-basesim: cannot write %s\n", options.pathFile.c_str());
            return 1;
        }
    }
    std::printf("pty=%s\n", path.c_str());
    std::fflush(stdout);

    BaseSimDemoVoters voters(sim, options.demoVoters, options.voteSpreadMs);
    std::size_t printed = 0;
    while (!program.waitForStop(std::chrono::milliseconds(POLL_INTERVAL_MS))) {
        const std::vector<std::string> meanings = sim.meanings();
        for (; printed < meanings.size(); ++printed)
            std::printf("base: %s\n", meanings[printed].c_str());
        std::fflush(stdout);
        voters.tick(std::chrono::steady_clock::now());
    }
    return 0;
}
