// The window's own show, the optional update notice after sign-in, the base
// notifications for the page's indicator and the per-page window layout.

#include "ui/mainwindow/signin/SignInFixture.h"

#include "support/LogCapture.h"
#include "support/TestToolbar.h"

#include <QAction>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QRegularExpression>
#include <QScreen>
#include <QSignalSpy>

namespace {

using FirstShow = SignInTest;

// The window's own show() decides whether it may appear. Calls qualified with QMainWindow:: or
// QWidget:: bypass such a decision and only arrange the starting state.
TEST_F(FirstShow, WindowAppearsOnlyWhenNothingElseCoversIt)
{
    struct Case
    {
        const char *name;
        bool updaterShowing;
        bool splashValuesPending;
        bool noConnectionForWebView;
        bool visibleAfter;
    };
    // Each of the first three cases raises a single flag, so a window that stays hidden can be put
    // down to that flag.
    const Case cases[] = {
        {"update window up", true, false, false, false},
        {"splash values pending", false, true, false, false},
        {"no-connection window covers a failed load", false, false, true, false},
        {"nothing in the way", false, false, false, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Visible before, so that hiding shows.
        w->QMainWindow::show();
        w->m_updaterShowing = c.updaterShowing;
        w->m_splashValuesPending = c.splashValuesPending;
        w->m_noConnectionShownForWebView = c.noConnectionForWebView;
        // Only the update case starts visible, because there show() has to hide the window. The
        // others start hidden, so visibility afterwards must be the work of show().
        if (!c.updaterShowing)
            w->QMainWindow::hide();
        rig.noConnection->QWidget::show();
        QSignalSpy ready(w, &MainWindow::ready);

        w->show();

        EXPECT_EQ(w->isVisible(), c.visibleAfter);
        // Others may take this signal as the window being up, so it must not be sent when show()
        // holds back.
        EXPECT_EQ(ready.count(), c.visibleAfter ? 1 : 0);
        // Hidden only on the way to showing the window.
        EXPECT_EQ(rig.noConnection->isVisible(), !c.visibleAfter);
        // The flag is used up by this call even though the window stays hidden.
        if (c.splashValuesPending) {
            EXPECT_FALSE(w->m_splashValuesPending);
        }
        // The next case begins with a plain show before it sets its own flags, so none may be left
        // over.
        w->m_updaterShowing = false;
        w->m_noConnectionShownForWebView = false;
        rig.noConnection->QWidget::hide();
    }
}

TEST_F(FirstShow, FailedLaunchCheckIsClearedAndBaseConnectionsOpenedAtShow)
{
    // A pending splash would hold the window back, as the test above shows, and hide what is
    // checked here.
    w->m_splashValuesPending = false;
    w->m_updateCheckFailed = true;
    // The window and the controller each keep their own failure flag, and show() has to clear both
    // together with the pending update.
    rig.controller->m_updateCheckFailed = true;
    rig.controller->m_updatePending = true;
    LogCapture log;

    w->show();

    EXPECT_TRUE(w->isVisible());
    EXPECT_FALSE(w->m_updateCheckFailed);
    EXPECT_FALSE(w->m_updaterShowing);
    EXPECT_FALSE(rig.controller->m_updateCheckFailed);
    EXPECT_FALSE(rig.controller->m_updatePending);
    EXPECT_TRUE(log.anyContains(QStringLiteral("Non-initial show of main window, vis:")));
}

TEST_F(FirstShow, SplashTextsOnlyOutsideProduction)
{
    struct Case
    {
        const char *environment;
        int messages;
        bool debugLink;
    };
    // PROD sends nothing, QA two texts with the debug link in the first, BETA two texts without
    // it.
    const Case cases[] = {{"PROD", 0, false}, {"QA", 2, true}, {"BETA", 2, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.environment);
        rig.variables.Environment = QString::fromLatin1(c.environment);
        // Picks the signal by its four argument types.
        QSignalSpy messages(w, qOverload<int, const QString &, int, const QColor &>(&MainWindow::setSplashMsg));
        // Set again on each pass, since the call clears it, and it must do so even for PROD, where
        // no text is sent.
        w->m_splashValuesPending = true;

        w->connectSplashValues();

        EXPECT_FALSE(w->m_splashValuesPending);
        // Must hold before the messages are indexed below.
        ASSERT_EQ(messages.count(), c.messages);
        if (c.messages) {
            EXPECT_EQ(messages.at(0).at(0).toInt(), 0);
            EXPECT_TRUE(messages.at(0).at(1).toString().startsWith(QString::fromLatin1(c.environment) + " v"));
            EXPECT_EQ(messages.at(0).at(1).toString().contains(QStringLiteral("href=\"dbg\"")), c.debugLink);
            EXPECT_EQ(messages.at(1).at(1).toString(), "Built " + rig.variables.BuildDate);
        }
    }
}

class UpdateNotice : public SignInTest
{
protected:
    // Sets the release the rig's update service will report. It has to run before the sign-in call
    // that asks for it.
    void offer(const char *version, const char *supportState)
    {
        testcloud::TestCloudUpdate::Release release;
        release.version = version;
        release.released = "2026-11-01";
        release.supportState = supportState;
        release.title = std::string("Quorix Duruv ") + version;
        release.releaseNotesUrl = "about:blank";
        release.updateCheckTypes = {"LAUNCH", "MANUAL"};
        rig.update.setRelease(release);
    }
};

TEST_F(UpdateNotice, OfferedAfterSignInUnlessSkippedOrRequired)
{
    struct Case
    {
        const char *name;
        const char *version;
        const char *supportState;
        bool skipped;
        int effectiveState;
        bool notice;
    };
    // States 4 and 5 bring up the notice. Skipping turns an optional release into 0, but a skip is
    // overruled at end of support, which stays 5. A required release gives 1 and is not offered by
    // this notice.
    const Case cases[] = {
        {"optional", "9.1.0", "SUPPORTED", false, 4, true},
        {"optional, skipped", "9.2.0", "SUPPORTED", true, 0, false},
        {"end of support, skipped", "9.3.0", "END_OF_SUPPORT", true, 5, true},
        {"required", "9.4.0", "NOT_SUPPORTED", false, 1, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        offer(c.version, c.supportState);
        // The choice is stored under the version, such as skipVersion9.2.0. Each case has its own
        // version, so a skip cannot carry over to the next.
        if (c.skipped)
            rig.appSettings.setValue(QStringLiteral("skipVersion%1").arg(c.version), true);
        // A notice leaves both flags set, so they are cleared for the expected values to come from
        // this case's call.
        w->m_updaterShowing = false;
        rig.controller->m_updatePending = false;
        w->m_isUserLoggedIn = false;

        // The results are checked straight afterwards with no wait, so the update query must be
        // finished when this returns.
        w->checkAndShowOptionalUpdateNotificationAfterLogin(QJsonDocument());

        EXPECT_TRUE(w->m_isUserLoggedIn);
        EXPECT_TRUE(w->m_wasUserLoggedIn);
        EXPECT_EQ(w->getSoftwareUpdateStateBasedOnUserChoice(), c.effectiveState);
        EXPECT_EQ(w->m_updaterShowing, c.notice);
        EXPECT_EQ(rig.controller->m_updatePending, c.notice);
        rig.updater->hide();
    }
}

TEST_F(UpdateNotice, UnreachableServiceShowsNothingButEnablesCheckForUpdates)
{
    QAction *check = rig.actions.actionList.value(ActionList::checkForUpdate);
    ASSERT_NE(check, nullptr);
    // Disabled first, so that finding it enabled proves the call did it even though the service
    // failed.
    check->setEnabled(false);
    rig.update.setReply(testcloud::TestCloudReply::error(503, "down"));

    w->checkAndShowOptionalUpdateNotificationAfterLogin(QJsonDocument());

    // -1 is the state after a failed query. The sign-in itself is still recorded, since it does
    // not depend on the update service.
    EXPECT_EQ(w->m_updateState, -1);
    EXPECT_FALSE(w->m_updaterShowing);
    EXPECT_TRUE(check->isEnabled());
    EXPECT_TRUE(w->m_isUserLoggedIn);
}

using BaseStatus = SignInTest;

TEST_F(BaseStatus, SameStateTwiceRefreshesTheIndicatorOnce)
{
    w->m_screenTitle = QStringLiteral("Courses");
    rig.controller->m_baseConnectionState = 2;
    LogCapture log;

    // Both calls are counted, but the second finds the state unchanged and must leave the page's
    // indicator alone.
    w->onUsbBaseStatusChanged();
    w->onUsbBaseStatusChanged();

    EXPECT_EQ(w->m_usbBaseStatusChangeCount, 2);
    EXPECT_TRUE(w->m_isUsbBaseConnected);
    // One indicator write, which logs its decision once.
    const QStringList decisions =
        log.lines().filter(QRegularExpression(QStringLiteral("^setBaseIndicator: (true|false) title:")));
    // The pattern is anchored at the line start and needs true or false, so other lines that
    // mention the indicator are not counted.
    EXPECT_EQ(decisions.size(), 1) << log.lines().join('\n').toStdString();

    rig.controller->m_baseConnectionState = 1; // found, not yet open: not connected
    w->onUsbBaseStatusChanged();
    EXPECT_FALSE(w->m_isUsbBaseConnected);
}

TEST_F(BaseStatus, FrequencyCheckEndIsNoted)
{
    w->m_frequenciesChecked = false;
    w->onUsbBaseFrequenciesChecked();
    EXPECT_TRUE(w->m_frequenciesChecked);
}

class PageLayout : public SignInTest
{
protected:
    // Starts each test from a visible 700 x 500 window titled "Sign In". The minimum is dropped
    // first, or it could enlarge that size. Events are handled before m_windowPositionSet is
    // cleared, so the set-up's own move does not pass for a placement by the user.
    void SetUp() override
    {
        SignInTest::SetUp();
        if (HasFatalFailure())
            return;
        w->QMainWindow::show();
        w->setMinimumSize(0, 0);
        w->setGeometry(40, 40, 700, 500);
        w->setWindowTitle(QStringLiteral("Sign In"));
        QCoreApplication::processEvents();
        w->m_windowPositionSet = false;
    }

    // Sets what a page would report and applies it. A 0 asks for no minimum in that direction:
    // 600, 0 turns 700 x 500 into 600 x 500.
    void showPage(const QString &title, int minWidth, int minHeight)
    {
        w->m_screenTitle = title;
        w->m_minimumScreenWidth = minWidth;
        w->m_minimumScreenHeight = minHeight;
        w->refreshUi();
    }
};

TEST_F(PageLayout, NarrowerPageResizesAndRecentresAWindowTheUserHasNotPlaced)
{
    showPage(QStringLiteral("Courses"), 600, 0);

    EXPECT_EQ(w->windowTitle(), QStringLiteral("Courses"));
    EXPECT_EQ(w->minimumSize(), QSize(600, 500));
    EXPECT_EQ(w->size(), QSize(600, 500));
    const QRect available = w->screen()->availableGeometry();
    // Two pixels leave room for whole-number rounding of the two centres.
    EXPECT_LE(qAbs(w->frameGeometry().center().x() - available.center().x()), 2) << w->frameGeometry().x();
}

TEST_F(PageLayout, ReturningPageGetsItsSizeAndPlaceBack)
{
    w->move(60, 30);
    QCoreApplication::processEvents();
    w->m_windowPositionSet = false;
    // For a window, pos() includes the frame but size() does not, so corner and size are compared
    // one by one below.
    const QRect pageA(w->pos(), w->size());
    showPage(QStringLiteral("Page A"), 0, 0);
    showPage(QStringLiteral("Page B"), 500, 400);
    // Page B must really have changed the window, or getting page A's size back would prove
    // nothing.
    ASSERT_EQ(w->size(), QSize(500, 400));

    // Page A asks for no minimum, so 700 x 500 at (60, 30) can only come from the geometry kept
    // when it was left.
    showPage(QStringLiteral("Page A"), 0, 0);

    EXPECT_EQ(w->size(), pageA.size());
    EXPECT_EQ(w->pos(), pageA.topLeft());
}

TEST_F(PageLayout, MaximisedWindowOnlyTakesTheMinimumSize)
{
    w->showMaximized();
    // The window system may maximise with a delay, so the size is read only after the state has
    // arrived.
    ASSERT_TRUE(waitUntil([&] { return w->isMaximized(); }));
    const QSize maximised = w->size();

    showPage(QStringLiteral("Page C"), 300, 0);

    EXPECT_EQ(w->minimumSize().width(), 300);
    EXPECT_EQ(w->size(), maximised);
    // Geometry is kept under the page title in upper case. Nothing may be kept while maximised, or
    // the page would get the full-screen size back as its own.
    EXPECT_FALSE(w->m_geometryByPageTitle.contains(QStringLiteral("SIGN IN")));
}

} // namespace
