#pragma once
// A display of its own for a test of the whole application: a virtual X server
// (Xvfb) with a small window manager (Openbox), so that stacking, focus and
// window states are those a window manager gives. Input goes through the
// server's XTEST extension (xdotool), pictures come from the root window
// (ImageMagick's import), window properties from xprop.

#include <QImage>
#include <QPoint>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRect>
#include <QString>
#include <QStringList>

#include <optional>

class E2eDisplay
{
public:
    static constexpr int WIDTH = 1920;
    static constexpr int HEIGHT = 1080;

    E2eDisplay() = default;
    ~E2eDisplay(); // stops
    E2eDisplay(const E2eDisplay &) = delete;
    E2eDisplay &operator=(const E2eDisplay &) = delete;

    // Starts the server on a free display number and the window manager, and
    // waits until the manager owns the screen. Their output goes to files in
    // `logDir`. False with error() when a program is missing or does not come up.
    bool start(const QString &logDir);
    void stop();
    // Ends the window manager: the windows stay mapped where they are, and
    // from then on the display has none, as a bare X session.
    bool stopWindowManager();
    QString error() const { return m_error; }
    QString name() const { return m_name; } // ":<n>"

    // The caller's environment with this display, for programs shown on it.
    QProcessEnvironment environment(QProcessEnvironment base = QProcessEnvironment::systemEnvironment()) const;

    // Windows that are mapped and whose title matches the regular expression,
    // top-most last; their X ids.
    QStringList visibleWindows(const QString &titlePattern) const;
    // Frame-less geometry of a window, in root coordinates.
    std::optional<QRect> geometry(const QString &windowId) const;
    // The window's own area in root coordinates, also once a window manager
    // has put it in a frame: geometry() counts the window's place in its
    // frame twice, so for a titled window it lies as far below and right of
    // the window as the frame's border and title bar are wide.
    std::optional<QRect> clientGeometry(const QString &windowId) const;
    QString title(const QString &windowId) const;
    // The window manager's state atoms of a window ("_NET_WM_STATE_ABOVE", ...).
    QStringList netWmState(const QString &windowId) const;
    // The window that has the input focus, as the window manager set it.
    QString activeWindow() const;
    // The window manager's desktop of a window (0xFFFFFFFF: every desktop).
    std::optional<quint32> netWmDesktop(const QString &windowId) const;
    // The desktop the window manager shows, and a switch to another one.
    std::optional<int> currentDesktop() const;
    bool switchToDesktop(int desktop) const;

    // A monitor plugged in: a RandR monitor over that part of the screen,
    // standing on no output, which the application sees as a screen of its
    // own (needs xrandr, package x11-xserver-utils).
    bool addMonitor(const QString &name, const QRect &area) const;

    // The root window's colour, which shows wherever no window is drawn.
    bool setBackdrop(const QString &colour) const;

    bool moveMouse(QPoint at) const;
    bool click(QPoint at, int button = 1) const;
    // A press at `from`, the pointer moved to `to` in steps, the release there.
    bool drag(QPoint from, QPoint to, int button = 1) const;
    // Keys by their X names, "Tab", "Return", "ctrl+a", one after another.
    bool keys(const QStringList &names) const;
    bool type(const QString &text) const;
    bool activate(const QString &windowId) const;
    // The keyboard focus set, and read, at the server itself, with or
    // without a window manager.
    bool focus(const QString &windowId) const;
    QString focusedWindow() const;

    // The whole screen; a null image when it cannot be read.
    QImage screenshot() const;

private:
    bool waitForWindowManager();
    // Runs a helper program against this display; its standard output, or
    // nothing when it failed.
    std::optional<QString> run(const QString &program, const QStringList &args, int timeoutMs = 20000) const;
    std::optional<QByteArray> runBytes(const QString &program, const QStringList &args, int timeoutMs = 20000) const;

    QProcess m_server;
    QProcess m_windowManager;
    QString m_name;
    QString m_error;
};
