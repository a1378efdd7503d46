// The X window list and window pictures, against a private Xvfb.
#include "platforms/LinuxWindowListService.h"
#include "platforms/X11Connection.h"
#include "support/LogCapture.h"
#include "support/WindowListDisplay.h"
#include "support/WindowListPrinters.h"

#include <gtest/gtest.h>

#include <functional>

#include <QColor>
#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QThread>
#include <QStringList>

namespace {

// Colours are written as 0xRRGGBB without alpha; expectFilled adds the opaque alpha byte before it
// compares.
constexpr quint32 WL_RED = 0xd02010;
constexpr quint32 WL_GREEN = 0x20b040;

const quint32 kSingleWindow = IWindowListService::ListIncludingWindow;
const quint32 kNoFrame = IWindowListService::ImageBoundsIgnoreFraming;

class WindowListItest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A skip in SetUp also keeps the test body from running, so the tests may take a started
        // display for granted.
        if (!WindowListDisplay::xvfbInstalled())
            GTEST_SKIP() << "Xvfb is not installed";
        ASSERT_TRUE(display.start()) << "Xvfb did not start";
    }

    // "name/level" per listed window, front to back, with the expected ids.
    static QStringList describe(const QList<IWindowListService::Window> &windows, QList<quint32> *ids)
    {
        QStringList out;
        for (const auto &w : windows) {
            out << QStringLiteral("%1/%2").arg(w.ownerName).arg(w.level);
            // Ids are appended and the list is not cleared here, so a caller that uses the same
            // list twice has to clear it in between.
            ids->append(w.id);
        }
        return out;
    }

    static void expectFilled(const QImage &image, QSize size, quint32 rgb)
    {
        // Stops this helper before pixels outside the picture are read. A null image has size 0 x
        // 0 and so fails here as well.
        ASSERT_EQ(image.size(), size);
        // Two opposite corners and the middle stand for the whole area. For 200 x 150 these are
        // (0,0), (199,149) and (100,75), so a picture that is shifted or carries a frame shows up
        // at a corner.
        for (const QPoint p :
             {QPoint(0, 0), QPoint(size.width() - 1, size.height() - 1), QPoint(size.width() / 2, size.height() / 2)})
            EXPECT_EQ(QColor(image.pixel(p)), QColor(QRgb(0xff000000u | rgb))) << p.x() << "," << p.y();
    }

    WindowListDisplay display;
};

// With no window manager there is no published list, so the order has to come from the server's
// own stacking of the root's children.
TEST_F(WindowListItest, WithoutWindowManagerListsShownRootWindowsFrontToBack)
{
    const auto alpha = display.createWindow({10, 10, 200, 150}, WL_RED, "Alpha");
    const auto beta = display.createWindow({300, 10, 120, 100}, WL_GREEN, "Beta");
    const auto small = display.createWindow({500, 10, 50, 50}, 0x0000ff, "Small");
    // The empty name must not drop the window from the list; it shows up as "/0".
    const auto nameless = display.createWindow({600, 10, 150, 150}, 0xffffff, QByteArray());
    const auto popup = display.createWindow({10, 400, 200, 200}, 0x808080, "Popup", true);
    // Left out of the mapping loop below, so it exists on the server but is never shown.
    const auto hidden = display.createWindow({300, 400, 200, 200}, 0x808080, "Hidden");
    const auto floating = display.createWindow({600, 400, 150, 150}, 0x808080, "Float");
    display.setAtomList(floating, "_NET_WM_STATE", {"_NET_WM_STATE_ABOVE"});
    const auto desk = display.createWindow({800, 400, 100, 100}, 0x808080, "Desk");
    display.setAtomList(desk, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DESKTOP"});
    const auto dock = display.createWindow({800, 10, 100, 100}, 0x808080, "Dock");
    display.setAtomList(dock, "_NET_WM_WINDOW_TYPE", {"_NET_WM_WINDOW_TYPE_DOCK"});
    // Mapping does not restack, and X puts each new window on top. Before the raise the order from
    // the front is therefore Dock, Desk, Float, Popup, the nameless one, Small, Beta, Alpha; the
    // raise moves Alpha to the front.
    for (const auto w : {alpha, beta, small, nameless, popup, floating, desk, dock})
        display.map(w);
    // Stacking, not creation, gives the order.
    display.raise(alpha);
    // The service gets only the display's name and not this connection, so the requests made here
    // must have reached the server before it looks.
    display.sync();

    LinuxWindowListService service(display.name());
    QList<quint32> ids;
    const QString dockLevel = QString::number(IWindowListService::DOCK_LEVEL);
    const QString floatLevel = QString::number(IWindowListService::FLOATING_LEVEL);
    // Excluding desktop elements drops Desk but keeps Dock.
    EXPECT_EQ(describe(service.windowList(IWindowListService::ListExcludeDesktopElements), &ids),
              QStringList({"Alpha/0", "Dock/" + dockLevel, "Float/" + floatLevel, "/0", "Small/0", "Beta/0"}));
    EXPECT_EQ(ids, QList<quint32>({alpha, dock, floating, nameless, small, beta}));

    ids.clear();
    EXPECT_EQ(describe(service.windowList(IWindowListService::ListAllWindows), &ids),
              QStringList({"Alpha/0", "Dock/" + dockLevel, "Desk/" + QString::number(IWindowListService::DESKTOP_LEVEL),
                           "Float/" + floatLevel, "/0", "Small/0", "Beta/0"}));
    // Desk comes after Alpha at 0 and Dock at 1, its place in the stacking.
    EXPECT_EQ(ids.at(2), desk);

    const auto list = service.windowList(IWindowListService::ListExcludeDesktopElements);
    ASSERT_FALSE(list.isEmpty());
    EXPECT_EQ(list.first().bounds, QRectF(10, 10, 200, 150));
    EXPECT_EQ(list.first().sharingState, IWindowListService::SharingReadOnly);
    // The ids are still those of ListAllWindows, the wider of the two lists, so neither window is
    // listed even there.
    EXPECT_FALSE(ids.contains(hidden));
    EXPECT_FALSE(ids.contains(popup));
}

TEST_F(WindowListItest, PicturesShowTheWindowOnScreenAndNoneOnceGoneOrHidden)
{
    const auto alpha = display.createWindow({10, 10, 200, 150}, WL_RED, "Alpha");
    const auto beta = display.createWindow({300, 10, 120, 100}, WL_GREEN, "Beta");
    const auto hidden = display.createWindow({300, 400, 200, 200}, WL_RED, "Hidden");
    // Reaches past the right and bottom edges: 1024 - 900 leaves 124 columns and 768 - 700 leaves
    // 68 rows, the size expected below.
    const auto atEdge = display.createWindow({900, 700, 200, 150}, WL_GREEN, "Edge");
    for (const auto w : {alpha, beta, atEdge})
        display.map(w);
    display.sync();

    LinuxWindowListService service(display.name());
    // Here an empty rectangle, and in the next call the infinite one, both give a picture of
    // exactly the window's size.
    expectFilled(service.windowImage(QRectF(), kSingleWindow, alpha, kNoFrame), {200, 150}, WL_RED);
    expectFilled(service.windowImage(IWindowListService::infiniteBounds(), kSingleWindow, beta,
                                     IWindowListService::ImageDefault),
                 {120, 100}, WL_GREEN);
    // Only the part on the 1024 x 768 screen.
    expectFilled(service.windowImage(QRectF(), kSingleWindow, atEdge, kNoFrame), {124, 68}, WL_GREEN);
    EXPECT_TRUE(service.windowImage(QRectF(), kSingleWindow, hidden, kNoFrame).isNull());
    // Zero is no window id in X, so it has to give a null picture like a window that is not shown.
    EXPECT_TRUE(service.windowImage(QRectF(), kSingleWindow, 0, kNoFrame).isNull());

    display.destroy(alpha);
    display.sync();
    EXPECT_TRUE(service.windowImage(QRectF(), kSingleWindow, alpha, kNoFrame).isNull());
    // Beta and the one at the edge remain: alpha is destroyed and hidden was never mapped.
    EXPECT_EQ(service.windowList(IWindowListService::ListExcludeDesktopElements).size(), 2);
}

TEST_F(WindowListItest, PublishedStackingListIsUsedWithWindowsNotShown)
{
    const auto alpha = display.createWindow({10, 10, 200, 150}, WL_RED, "Alpha");
    const auto beta = display.createWindow({300, 10, 120, 100}, WL_GREEN, "Beta");
    const auto minimised = display.createWindow({300, 400, 200, 200}, WL_RED, "Minimised");
    // Mapped like alpha and beta but missing from the published list. Its absence from the results
    // shows that the list is used instead of the root's children.
    const auto unmanaged = display.createWindow({600, 400, 150, 150}, WL_RED, "Unmanaged");
    for (const auto w : {alpha, beta, unmanaged})
        display.map(w);
    // As a window manager publishes it: bottom to top.
    display.setValues(display.root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW, {beta, minimised, alpha});
    display.sync();

    LinuxWindowListService service(display.name());
    QList<quint32> ids;
    // The property holds beta, minimised, alpha from the bottom up, so the service has to reverse
    // it to list front to back.
    EXPECT_EQ(describe(service.windowList(IWindowListService::ListExcludeDesktopElements), &ids),
              QStringList({"Alpha/0", "Minimised/0", "Beta/0"}));
    EXPECT_EQ(ids, QList<quint32>({alpha, minimised, beta}));
    ids.clear();
    // Only the ids matter here, so the returned text is dropped. The minimised window was never
    // mapped and falls out, while the order of the others stays.
    describe(service.windowList(IWindowListService::ListOnScreenOnly), &ids);
    EXPECT_EQ(ids, QList<quint32>({alpha, beta}));
    EXPECT_TRUE(service.windowImage(QRectF(), kSingleWindow, minimised, kNoFrame).isNull());
}

TEST_F(WindowListItest, DisplayWithoutServerGivesNoListAndOneLogLine)
{
    // Appending a digit changes the display number: ":5" would become ":59".
    const QByteArray unused = display.name() + "9"; // a number nobody serves
    LogCapture log;
    LinuxWindowListService service(unused);
    EXPECT_TRUE(service.windowList(IWindowListService::ListExcludeDesktopElements).isEmpty());
    EXPECT_TRUE(service.windowImage(QRectF(), kSingleWindow, 1, kNoFrame).isNull());
    EXPECT_TRUE(service.windowList(IWindowListService::ListAllWindows).isEmpty());
    // Three requests fail on the same missing server, and together they may leave only one
    // matching line.
    int lines = 0;
    for (const QString &line : log.lines())
        lines += line.startsWith(QLatin1String("No window list is available: cannot connect to X display ")) ? 1 : 0;
    EXPECT_EQ(lines, 1);
}

} // namespace

namespace {

// The display's window manager as the main window's Minimize asks after it:
// none on a bare server, one once a manager runs, none once it has gone
// (its check window gone with it, the root still naming it).
TEST_F(WindowListItest, AWindowManagerIsFoundOnlyWhileOneRuns)
{
    // Both checks come before the skip, so they run on machines without openbox too.
    EXPECT_FALSE(X11Connection::windowManagerRunning(display.name()));
    EXPECT_FALSE(X11Connection::windowManagerRunning(QByteArray(":9999")));
    if (QStandardPaths::findExecutable(QStringLiteral("openbox")).isEmpty())
        GTEST_SKIP() << "openbox is not installed";

    QProcess manager;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // DISPLAY is set only in the child's environment, so openbox manages the private server and
    // not the display of whoever runs the tests.
    environment.insert(QStringLiteral("DISPLAY"), QString::fromLocal8Bit(display.name()));
    manager.setProcessEnvironment(environment);
    manager.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
    ASSERT_TRUE(manager.waitForStarted(30000));
    const auto until = [](const std::function<bool()> &condition) {
        const QDeadlineTimer deadline(60000);
        while (!condition() && !deadline.hasExpired())
            QThread::msleep(50);
        // Asked once more after the loop, so a condition that turns true during the last sleep
        // still counts.
        return condition();
    };
    // A started process is not yet a window manager: openbox first has to connect and announce
    // itself, hence the polling.
    EXPECT_TRUE(until([&] { return X11Connection::windowManagerRunning(display.name()); }));

    // Killed outright, the manager cannot tidy up after itself. Its windows go when the server
    // closes its connection, which can happen a little after the process ends, so the result is
    // polled again.
    manager.kill();
    manager.waitForFinished(30000);
    EXPECT_TRUE(until([&] { return !X11Connection::windowManagerRunning(display.name()); }));
}

// Whether the display composites, as the timer asks before it shapes its
// window: not on a bare server, yes while a window owns the screen's
// compositing selection, no once that window has gone.
TEST_F(WindowListItest, ACompositorIsFoundOnlyWhileOneOwnsTheScreensSelection)
{
    EXPECT_FALSE(X11Connection::compositorRunning(display.name()));
    EXPECT_FALSE(X11Connection::compositorRunning(QByteArray(":9999")));

    const xcb_window_t compositor = display.createWindow(QRect(0, 0, 1, 1), 0x000000, QByteArray());
    // The selection name ends in the screen number, here screen 0. Owning a selection does not
    // need a visible window, so the 1 x 1 window is never mapped.
    display.ownSelection(compositor, "_NET_WM_CM_S0");
    display.sync();
    EXPECT_TRUE(X11Connection::compositorRunning(display.name()));

    // The server itself clears a selection when its owner window is destroyed, so nothing has to
    // release it first.
    display.destroy(compositor);
    display.sync();
    EXPECT_FALSE(X11Connection::compositorRunning(display.name()));
}

} // namespace
