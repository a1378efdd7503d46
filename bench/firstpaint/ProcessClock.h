#pragma once
// Milliseconds since this process started, at the kernel's clock-tick
// resolution (its start time is kept in ticks since boot); -1 when
// /proc/self/stat cannot be read. Shared by the first-paint plugin and the
// bare window of the start-up benchmark, so all their marks use one clock.

#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

inline long long millisecondsSinceProcessStart()
{
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos)
        return -1;
    std::istringstream fields(line.substr(close + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int n = 3; n <= 22 && fields >> field; ++n) {
        if (n == 22)
            startTicks = std::stoull(field);
    }
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    const double nowMs = double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    return (long long)(nowMs - double(startTicks) * 1e3 / double(sysconf(_SC_CLK_TCK)));
}

// Writes the milliseconds since the process started, one line, to the file.
inline void writeMillisecondsSinceProcessStart(const std::string &path)
{
    std::ofstream out(path, std::ios::trunc);
    out << millisecondsSinceProcessStart() << '\n';
}
