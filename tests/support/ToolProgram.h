#pragma once
// What the programs run beside the application by hand or by the run script
// (quorix-testcloud, quorix-basesim) share: options given as "--name value"
// pairs, and serving until SIGINT or SIGTERM.

#include <chrono>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>

#include <pthread.h>

class ToolProgram
{
public:
    // Takes the stop signals away from this thread and every thread it
    // starts later, so that only waitForStop sees them: made before the
    // program starts any thread.
    explicit ToolProgram(const char *name)
        : m_name(name)
    {
        sigemptyset(&m_stopSignals);
        sigaddset(&m_stopSignals, SIGINT);
        sigaddset(&m_stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &m_stopSignals, nullptr);
    }

    // Hands each option and its value to take, which says why it refuses
    // one; false at the first refusal or at an option without a value.
    bool readOptions(int argc, char **argv,
                     const std::function<bool(const std::string &option, const std::string &value)> &take) const
    {
        for (int i = 1; i < argc; ++i) {
            const std::string option = argv[i];
            if (i + 1 >= argc) {
                std::fprintf(stderr, "%s: %s needs a value\n", m_name, option.c_str());
                return false;
            }
            if (!take(option, argv[++i]))
                return false;
        }
        return true;
    }

    // Waits up to interval for a stop signal; true once one came.
    bool waitForStop(std::chrono::milliseconds interval) const
    {
        const timespec tick{std::time_t(interval.count() / 1000), long(interval.count() % 1000) * 1000000L};
        return sigtimedwait(&m_stopSignals, nullptr, &tick) >= 0;
    }

private:
    const char *m_name;
    sigset_t m_stopSignals;
};
