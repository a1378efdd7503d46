// quorix-basesim: the simulated USB base station as a program, for running the
// application against it by hand or from the run script.
//
//   quorix-basesim [--path-file FILE] [--demo-voters N]
//
// A 2.4 GHz base on the serial transport, behind a pseudo-terminal. Its device
// path is printed on standard output as "pty=<path>" (and written to FILE, a
// line of its own, when asked), then the program serves until SIGINT or
// SIGTERM. While a poll runs, N demo clickers (default 3, at most 20) each
// vote once, a second and a half apart ("clicker <id> voted <answer>"). What
// the base is told is printed as it arrives, one "base: <meaning>" line each.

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

const char USAGE[] = "usage: quorix-basesim [--path-file FILE] [--demo-voters N]\n";

constexpr int POLL_INTERVAL_MS = 250;
constexpr int VOTE_INTERVAL_MS = 1500;
constexpr int MAX_DEMO_VOTERS = 20;

struct Options
{
    std::string pathFile;
    int demoVoters = 3;
};

// False, with a message, on an option it does not take.
bool takeOption(const std::string &arg, const std::string &value, Options &options)
{
    if (arg == "--path-file") {
        options.pathFile = value;
        return true;
    }
    if (arg == "--demo-voters") {
        char *end = nullptr;
        const long count = std::strtol(value.c_str(), &end, 10);
        if (!end || *end != '\0' || count < 0 || count > MAX_DEMO_VOTERS) {
            std::fprintf(stderr, "quorix-basesim: --demo-voters takes 0 to %d\n", MAX_DEMO_VOTERS);
            return false;
        }
        options.demoVoters = int(count);
        return true;
    }
    std::fprintf(stderr, "quorix-basesim: %s: unknown option\n", arg.c_str());
    return false;
}

// The demo clickers: each votes once per poll, in turn.
class BaseSimDemoVoters
{
public:
    BaseSimDemoVoters(basesim::BaseSim &sim, int count)
        : m_sim(sim)
        , m_count(count)
    {
    }

    void tick(std::chrono::steady_clock::time_point now)
    {
        const bool voting = m_sim.state() == basesim::BaseState::Voting;
        if (voting && !m_voting) {
            m_next = 0;
            m_due = now + std::chrono::milliseconds(VOTE_INTERVAL_MS);
        }
        m_voting = voting;
        if (!voting || m_next >= m_count || now < m_due)
            return;
        static const char LETTERS[] = "BABCDB";
        const basesim::RemoteId clicker(0x51, 0x00, uint8_t(m_next + 1));
        const std::string answer(1, LETTERS[m_next % 6]);
        if (m_sim.vote(clicker, answer))
            std::printf("clicker %s voted %s\n", clicker.hex().c_str(), answer.c_str());
        ++m_next;
        m_due = now + std::chrono::milliseconds(VOTE_INTERVAL_MS);
    }

private:
    basesim::BaseSim &m_sim;
    const int m_count;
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

    BaseSimDemoVoters voters(sim, options.demoVoters);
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
