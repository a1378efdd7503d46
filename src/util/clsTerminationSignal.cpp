/*
 * Turns SIGTERM into a Qt signal: the constructor opens a socket pair, attaches a notifier to the
 * read end and only then installs the handler. The handler writes one byte, and readSignal takes
 * it in the event loop and emits requested(). Handler and object share the static socket array.
 */
#include "util/clsTerminationSignal.h"

#include "util/qxlog.h"

#include <QSocketNotifier>

#include <cerrno>
#include <csignal>

#include <sys/socket.h>
#include <unistd.h>

namespace {

// [0] written by the handler, [1] read on the GUI thread; -1 while no
// instance is installed.
int s_terminationSockets[2] = {-1, -1};

void restoreDefaultAction()
{
    struct sigaction action = {};
    action.sa_handler = SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
}

void onTerminationSignal(int)
{
    // The signal may land between a failing call and its errno check, so the interrupted code must
    // find errno unchanged.
    const int savedErrno = errno;
    const char byte = 1;
    if (s_terminationSockets[0] >= 0) {
        const ssize_t written = ::write(s_terminationSockets[0], &byte, 1);
        (void)written;
    }
    restoreDefaultAction();
    errno = savedErrno;
}

} // namespace

clsTerminationSignal::clsTerminationSignal(QObject *parent)
    : QObject(parent)
{
    // A second instance leaves the sockets alone, and its null m_notifier keeps its destructor
    // from closing those of the first.
    if (s_terminationSockets[0] >= 0) {
        qCWarning(qxCategory) << "clsTerminationSignal: another instance is installed";
        return;
    }
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_terminationSockets) != 0) {
        qCWarning(qxCategory) << "clsTerminationSignal: no socket pair, SIGTERM keeps its default action:" << errno;
        s_terminationSockets[0] = s_terminationSockets[1] = -1;
        return;
    }
    m_notifier = new QSocketNotifier(s_terminationSockets[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &clsTerminationSignal::readSignal);

    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // Slow system calls that can be restarted resume after the handler instead of failing with
    // EINTR.
    action.sa_flags = SA_RESTART;
    if (sigaction(SIGTERM, &action, nullptr) != 0) {
        qCWarning(qxCategory) << "clsTerminationSignal: SIGTERM keeps its default action:" << errno;
        delete m_notifier;
        m_notifier = nullptr;
        ::close(s_terminationSockets[0]);
        ::close(s_terminationSockets[1]);
        s_terminationSockets[0] = s_terminationSockets[1] = -1;
    }
}

clsTerminationSignal::~clsTerminationSignal()
{
    if (!m_notifier)
        return;
    // The handler goes first: once the sockets are closed, its write could hit a descriptor number
    // reused for something else.
    restoreDefaultAction();
    delete m_notifier;
    m_notifier = nullptr;
    ::close(s_terminationSockets[0]);
    ::close(s_terminationSockets[1]);
    s_terminationSockets[0] = s_terminationSockets[1] = -1;
}

void clsTerminationSignal::readSignal()
{
    char byte = 0;
    if (::read(s_terminationSockets[1], &byte, 1) <= 0)
        return;
    qCInfo(qxCategory) << "SIGTERM: the session ends the application";
    emit requested();
}
