#pragma once
// Programs a case starts (the application, the X server, the window manager,
// the display's helpers) end with the test program however it ends: a crash,
// an abort, or the test runner killing it at its time-out. The kernel kills
// them when the thread that started them is gone, so no copy of the
// application, X server or window manager outlives a case.

#include <QProcess>

#include <csignal>

#include <sys/prctl.h>
#include <unistd.h>

inline void e2eEndWithTheTest(QProcess &process)
{
    const pid_t test = getpid();
    process.setChildProcessModifier([test] {
        prctl(PR_SET_PDEATHSIG, SIGKILL);
        // The test program may have gone between the fork and the line above.
        if (getppid() != test)
            _exit(127);
    });
}
