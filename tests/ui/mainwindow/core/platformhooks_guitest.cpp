// The platform notifier's hooks the main window calls at construction and
// when it sets the web view's first page.
#include "platforms/PMNotifier.h"

#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QWidget>

namespace {

// Activation is asked for by native window id and takes effect later, which is why each positive
// step waits for QApplication::activeWindow() to change. Moving from first to second shows that
// the call switches windows, whichever one the desktop activated on show.
TEST(MainWindowPlatformHooks, BecomingTheMainWindowActivatesOnlyAShownWindow)
{
    QWidget first;
    QWidget second;
    first.setObjectName(QStringLiteral("first"));
    first.show();
    second.show();
    PMNotifier *notifier = PMNotifier::getInstance();

    notifier->_becomeMainWindow(first.winId());
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &first; }));
    notifier->_becomeMainWindow(second.winId());
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &second; }));

    // A hidden window and an unknown id change nothing.
    first.hide();
    notifier->_becomeMainWindow(first.winId());
    notifier->_becomeMainWindow(0);
    // Lets an activation queued by the two calls above arrive before the checks; without it they
    // could pass too early.
    QApplication::processEvents();
    EXPECT_EQ(QApplication::activeWindow(), &second);
    EXPECT_FALSE(first.isVisible());
}

TEST(MainWindowPlatformHooks, InspectingTheMainWindowOnlyLogsItsStyleMask)
{
    QWidget window;
    window.setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    const Qt::WindowFlags before = window.windowFlags();
    LogCapture log;
    PMNotifier::getInstance()->platformInitMainWindow(window.winId());
    // The mask is read back through the notifier because its value depends on the platform, so the
    // expected log line is built from it instead of a fixed number.
    const unsigned mask = PMNotifier::getInstance()->styleMask(window.winId());
    EXPECT_TRUE(log.has(qPrintable(QStringLiteral("platformInitMainWindow mask: %1").arg(mask))))
        << qPrintable(log.lines().join('\n'));
    EXPECT_EQ(window.windowFlags(), before);
}

} // namespace
