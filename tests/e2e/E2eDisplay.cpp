/*
 * Runs a private X screen for a test: Xvfb as the server and openbox as its window manager, both
 * held as child processes. `start` must succeed first, because it stores the display name that
 * `environment` hands to every program started afterwards. Queries and input go through
 * short-lived command-line tools started by `run`, which turns any failure into an empty optional,
 * and the callers map that to false, an empty value or an empty list. Only the start-up steps
 * write `m_error`; a failed query or click leaves it alone.
 */
#include "E2eDisplay.h"

#include "E2eChildProcess.h"
#include "E2eScreenGrab.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QThread>

namespace {

// Each wait gets this limit afresh, so `start` can take about four times as long before it gives
// up: server start, display number, manager start and manager takeover.
const int kServerStartMs = 60000;
const int kDisplayPollMs = 100;

// "name<separator>number" lines of a helper program's output, by name.
QMap<QString, int> e2eNumberedLines(const QString &output, QChar separator)
{
    // Splits at the first separator: "  Width: 800" with ':' gives "Width" -> 800. Lines without a
    // separator or with nothing before it are skipped, text that is no number is stored as 0, and
    // a repeated name keeps its last value.
    QMap<QString, int> values;
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const int at = line.indexOf(separator);
        if (at > 0)
            values.insert(line.left(at).trimmed(), line.mid(at + 1).trimmed().toInt());
    }
    return values;
}

} // namespace

E2eDisplay::~E2eDisplay()
{
    stop();
}

// On failure the processes already started are left running; `stop` or the destructor ends them.
bool E2eDisplay::start(const QString &logDir)
{
    m_error.clear();
    // The server writes the display number it took to the descriptor it is
    // given: its standard output here.
    m_server.setStandardErrorFile(logDir + QStringLiteral("/xvfb.log"));
    e2eEndWithTheTest(m_server);
    // -noreset matters because the helper programs come and go: without it the server would reset,
    // and lose its root window's properties, whenever its last client disconnected.
    m_server.start(QStringLiteral("Xvfb"),
                   {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                    QStringLiteral("%1x%2x24").arg(WIDTH).arg(HEIGHT), QStringLiteral("-nolisten"),
                    QStringLiteral("tcp"), QStringLiteral("-noreset"),
                    // The resolution the driver draws reference texts at.
                    QStringLiteral("-dpi"), QStringLiteral("96")});
    if (!m_server.waitForStarted(kServerStartMs)) {
        m_error = QStringLiteral("Xvfb did not start (package xvfb; scripts/install-deps): ") + m_server.errorString();
        return false;
    }
    QByteArray number;
    QDeadlineTimer deadline(kServerStartMs);
    // The newline marks the number as complete; digits may arrive in pieces, and a partial read
    // would name another display. The short wait per round lets the deadline and a server that has
    // exited be noticed. "99\n" becomes ":99".
    while (!number.contains('\n')) {
        if (deadline.hasExpired() || m_server.state() == QProcess::NotRunning) {
            m_error = QStringLiteral("Xvfb did not report its display; see xvfb.log");
            return false;
        }
        m_server.waitForReadyRead(kDisplayPollMs);
        number += m_server.readAllStandardOutput();
    }
    m_name = QLatin1Char(':') + QString::fromLatin1(number.trimmed());

    // Has to follow the assignment of `m_name`, which `environment` puts into DISPLAY.
    m_windowManager.setProcessEnvironment(environment());
    m_windowManager.setStandardOutputFile(logDir + QStringLiteral("/openbox.log"));
    // Appends, since standard output goes to the same file and truncating it here would lose
    // lines.
    m_windowManager.setStandardErrorFile(logDir + QStringLiteral("/openbox.log"), QIODevice::Append);
    e2eEndWithTheTest(m_windowManager);
    m_windowManager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    if (!m_windowManager.waitForStarted(kServerStartMs)) {
        m_error = QStringLiteral("openbox did not start (package openbox; scripts/install-deps): ")
                  + m_windowManager.errorString();
        return false;
    }
    return waitForWindowManager();
}

bool E2eDisplay::waitForWindowManager()
{
    // A manager that follows the window-manager hints names its check window
    // on the root window once it manages the screen.
    QDeadlineTimer deadline(kServerStartMs);
    while (!deadline.hasExpired()) {
        // The text is checked as well as the exit status: xprop also succeeds when the property is
        // not there yet, and then prints that it was not found.
        const auto out =
            run(QStringLiteral("xprop"), {QStringLiteral("-root"), QStringLiteral("_NET_SUPPORTING_WM_CHECK")});
        if (out && out->contains(QStringLiteral("window id #")))
            return true;
        if (m_windowManager.state() == QProcess::NotRunning)
            break;
        QThread::msleep(kDisplayPollMs);
    }
    m_error = QStringLiteral("the window manager did not take the screen; see openbox.log");
    return false;
}

// True also when no manager is running, so a second call does no harm. Unlike `stop` it never
// kills: a manager that outlasts the wait gives false and stays alive.
bool E2eDisplay::stopWindowManager()
{
    if (m_windowManager.state() == QProcess::NotRunning)
        return true;
    m_windowManager.terminate();
    return m_windowManager.waitForFinished(kServerStartMs);
}

void E2eDisplay::stop()
{
    // The manager goes first because it is a client of the server and would lose its connection if
    // the server ended before it.
    for (QProcess *p : {&m_windowManager, &m_server}) {
        if (p->state() == QProcess::NotRunning)
            continue;
        p->terminate();
        if (!p->waitForFinished(10000)) {
            p->kill();
            p->waitForFinished(10000);
        }
    }
}

// Works on its own copy of `base`. The two removals keep a program from choosing the Wayland
// session or a Qt platform set by the surrounding desktop instead of this display. A session bus
// address already in `base` is kept.
QProcessEnvironment E2eDisplay::environment(QProcessEnvironment base) const
{
    base.insert(QStringLiteral("DISPLAY"), m_name);
    base.remove(QStringLiteral("WAYLAND_DISPLAY"));
    base.remove(QStringLiteral("QT_QPA_PLATFORM"));
    // Without a session bus address the bus library starts dbus-launch on
    // the display, which can hang the application's start on a loaded
    // machine; an address nothing listens on fails at once, as a machine
    // without a session bus does.
    if (!base.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
        base.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"),
                    QStringLiteral("unix:path=/nonexistent/quorix-e2e-no-session-bus"));
    return base;
}

// Empty optional for a program that did not start, ran too long, crashed or returned a non-zero
// status; a success that printed nothing is an empty array, so callers can test `has_value` alone.
// The timeout applies separately to the start, the run and the wait after a kill.
std::optional<QByteArray> E2eDisplay::runBytes(const QString &program, const QStringList &args, int timeoutMs) const
{
    QProcess p;
    p.setProcessEnvironment(environment());
    e2eEndWithTheTest(p);
    p.start(program, args);
    if (!p.waitForStarted(timeoutMs) || !p.waitForFinished(timeoutMs)) {
        p.kill();
        p.waitForFinished(timeoutMs);
        return std::nullopt;
    }
    // The exit code means something only after a normal exit, so the status is tested first.
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

std::optional<QString> E2eDisplay::run(const QString &program, const QStringList &args, int timeoutMs) const
{
    const auto bytes = runBytes(program, args, timeoutMs);
    if (!bytes)
        return std::nullopt;
    return QString::fromUtf8(*bytes);
}

// One window id per line of output. An empty list can also mean that xdotool itself failed or
// timed out.
QStringList E2eDisplay::visibleWindows(const QString &titlePattern) const
{
    // Finding nothing is a failure status for xdotool.
    const auto out = run(QStringLiteral("xdotool"), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                                     QStringLiteral("--name"), titlePattern});
    return out ? out->split(QLatin1Char('\n'), Qt::SkipEmptyParts) : QStringList();
}

std::optional<QRect> E2eDisplay::geometry(const QString &windowId) const
{
    const auto out =
        run(QStringLiteral("xdotool"), {QStringLiteral("getwindowgeometry"), QStringLiteral("--shell"), windowId});
    if (!out)
        return std::nullopt;
    const QMap<QString, int> values = e2eNumberedLines(*out, QLatin1Char('='));
    if (!values.contains(QStringLiteral("WIDTH")))
        return std::nullopt;
    return QRect(values.value(QStringLiteral("X")), values.value(QStringLiteral("Y")),
                 values.value(QStringLiteral("WIDTH")), values.value(QStringLiteral("HEIGHT")));
}

std::optional<QRect> E2eDisplay::clientGeometry(const QString &windowId) const
{
    // The server's own translation of the window's corner to the root.
    const auto out = run(QStringLiteral("xwininfo"), {QStringLiteral("-id"), windowId});
    if (!out)
        return std::nullopt;
    const QMap<QString, int> values = e2eNumberedLines(*out, QLatin1Char(':'));
    const QStringList keys{QStringLiteral("Absolute upper-left X"), QStringLiteral("Absolute upper-left Y"),
                           QStringLiteral("Width"), QStringLiteral("Height")};
    // All four are required, because a missing key would read as 0, which is also a valid
    // coordinate.
    for (const QString &key : keys) {
        if (!values.contains(key))
            return std::nullopt;
    }
    return QRect(values.value(keys[0]), values.value(keys[1]), values.value(keys[2]), values.value(keys[3]));
}

QString E2eDisplay::title(const QString &windowId) const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowname"), windowId}).value_or(QString()).trimmed();
}

// "_NET_WM_STATE(ATOM) = A, B" gives the list A, B. A window without the property has no '=' in
// its output and gives an empty list.
QStringList E2eDisplay::netWmState(const QString &windowId) const
{
    const auto out = run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("_NET_WM_STATE")});
    if (!out)
        return {};
    const int eq = out->indexOf(QLatin1Char('='));
    if (eq < 0)
        return {};
    QStringList atoms;
    for (const QString &atom : out->mid(eq + 1).split(QLatin1Char(','), Qt::SkipEmptyParts))
        atoms << atom.trimmed();
    return atoms;
}

QString E2eDisplay::activeWindow() const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getactivewindow")}).value_or(QString()).trimmed();
}

bool E2eDisplay::addMonitor(const QString &name, const QRect &area) const
{
    // Physical sizes at the server's 96 dpi.
    const auto millimetres = [](int pixels) { return pixels * 254 / 960; };
    const QString geometry = QStringLiteral("%1/%2x%3/%4+%5+%6")
                                 .arg(area.width())
                                 .arg(millimetres(area.width()))
                                 .arg(area.height())
                                 .arg(millimetres(area.height()))
                                 .arg(area.x())
                                 .arg(area.y());
    return run(QStringLiteral("xrandr"), {QStringLiteral("--setmonitor"), name, geometry, QStringLiteral("none")})
        .has_value();
}

// Unsigned, because a window shown on all desktops carries 4294967295, which does not fit an int.
// `ok` stays false when there is no '=', so a missing property is not taken for desktop 0.
std::optional<quint32> E2eDisplay::netWmDesktop(const QString &windowId) const
{
    const auto out = run(QStringLiteral("xprop"), {QStringLiteral("-id"), windowId, QStringLiteral("_NET_WM_DESKTOP")});
    const int eq = out ? out->indexOf(QLatin1Char('=')) : -1;
    bool ok = false;
    const quint32 desktop = eq < 0 ? 0 : out->mid(eq + 1).trimmed().toUInt(&ok);
    return ok ? std::optional<quint32>(desktop) : std::nullopt;
}

std::optional<int> E2eDisplay::currentDesktop() const
{
    bool ok = false;
    // A failed run becomes an empty string, which does not parse, so failure stays distinct from
    // desktop 0.
    const int desktop =
        run(QStringLiteral("xdotool"), {QStringLiteral("get_desktop")}).value_or(QString()).trimmed().toInt(&ok);
    return ok ? std::optional<int>(desktop) : std::nullopt;
}

bool E2eDisplay::switchToDesktop(int desktop) const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("set_desktop"), QString::number(desktop)}).has_value();
}

bool E2eDisplay::setBackdrop(const QString &colour) const
{
    return run(QStringLiteral("xsetroot"), {QStringLiteral("-solid"), colour}).has_value();
}

bool E2eDisplay::moveMouse(QPoint at) const
{
    // Not --sync: it waits for a motion, and a pointer already there never moves.
    // The server takes this program's events before the next program's.
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())})
        .has_value();
}

bool E2eDisplay::click(QPoint at, int button) const
{
    return moveMouse(at)
           && run(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)}).has_value();
}

bool E2eDisplay::drag(QPoint from, QPoint to, int button) const
{
    const QString which = QString::number(button);
    if (!moveMouse(from) || !run(QStringLiteral("xdotool"), {QStringLiteral("mousedown"), which}))
        return false;
    // Steps, so the widget sees a drag and not a jump.
    const int steps = 8;
    bool moved = true;
    // Multiplying by `i` before dividing makes the last step land exactly on `to`. From x 100 to
    // 200 the first step is 12.5, rounded to 113.
    for (int i = 1; i <= steps && moved; ++i)
        moved = moveMouse(from + (to - from) * i / steps);
    // Released even when a step failed, so no button stays held.
    const bool released = run(QStringLiteral("xdotool"), {QStringLiteral("mouseup"), which}).has_value();
    return moved && released;
}

// Names are xdotool key names, pressed in order; they go to whichever window has the focus, so set
// that first. The same holds for `type`.
bool E2eDisplay::keys(const QStringList &names) const
{
    return run(QStringLiteral("xdotool"),
               QStringList{QStringLiteral("key"), QStringLiteral("--delay"), QStringLiteral("80")} + names)
        .has_value();
}

bool E2eDisplay::type(const QString &text) const
{
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("type"), QStringLiteral("--delay"), QStringLiteral("40"), text})
        .has_value();
}

// Asks the window manager to activate the window, so it needs one running. --sync waits until the
// window is active; if that never happens, the timeout of `run` gives false.
bool E2eDisplay::activate(const QString &windowId) const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("windowactivate"), QStringLiteral("--sync"), windowId})
        .has_value();
}

// Sets the X input focus directly, without asking a window manager, so it does not depend on one
// as `activate` does.
bool E2eDisplay::focus(const QString &windowId) const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("windowfocus"), QStringLiteral("--sync"), windowId})
        .has_value();
}

QString E2eDisplay::focusedWindow() const
{
    return run(QStringLiteral("xdotool"), {QStringLiteral("getwindowfocus")}).value_or(QString()).trimmed();
}

QImage E2eDisplay::screenshot() const
{
    return e2eGrabScreen(m_name);
}
