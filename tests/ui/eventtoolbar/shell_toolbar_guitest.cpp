// The event toolbar's own object on the shared shell: construction, init and
// tear-down, window mask, display scaling, theme and the capture guard, on
// the real toolbar offscreen.
#include "ui/toolbar/EventToolbar.h"

#include "data/clsQuestionResults.h"
#include "implementations/screenshot/IScreenshot.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/ToolbarTestFixtures.h"
#include "ui/toolbar/clsMouseTracker.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsQuizV2ResultsWindow.h"
#include "ui/results/clsQuizWithPreAuthoredResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "util/VellDebugOutput.h"
#include "util/clsUPixmap.h"
#include "util/globalAccessibility.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Grabs a 400 x 200 picture of whatever it is asked for.
class EventShellScreenshots : public IScreenshot
{
public:
    bool takeScreenshot(QWidget *, QPixmap &picture) override
    {
        // The counter goes up on each grab, so a test can tell a capture that ran from one that
        // was refused before the picture was taken.
        ++grabs;
        picture = QPixmap(400, 200);
        picture.fill(Qt::darkBlue);
        return true;
    }
    void takeScreenshotOnStartFromStoredData(QWidget *) override {}
    // Delegates to the widget variant, so a whole-screen grab gives the same picture and raises
    // the same counter.
    bool takeScreenShotOfScreen(QScreen *, QPixmap &picture) override { return takeScreenshot(nullptr, picture); }
    int grabs = 0;
};

// Reaches the toolbar's protected state.
class EventShellToolbar : public EventToolbar
{
public:
    // The grabber is only pointed to, so it has to outlive the toolbar. Tests that take no picture
    // leave it null.
    explicit EventShellToolbar(IScreenshot *screenshot = nullptr)
        : EventToolbar(nullptr, nullptr, screenshot, nullptr, nullptr)
    {
    }
    using EventToolbar::m_animationTimer;
    using EventToolbar::m_displayMode;
    using EventToolbar::m_expanded;
    using EventToolbar::m_lastQuizResultsWindowSize;
    using EventToolbar::m_lastResultsWindowSize;
    using EventToolbar::m_lastRosterWindowSize;
    using EventToolbar::m_mouseTracker;
    using EventToolbar::m_participantsWindow;
    using EventToolbar::m_plainQuizResultsWindow;
    using EventToolbar::m_pollingActiveLabels;
    using EventToolbar::m_questions;
    using EventToolbar::m_quizResultsWindow;
    using EventToolbar::m_quizV2ResultsWindow;
    using EventToolbar::m_quizWithPreAuthoredResultsWindow;
    using EventToolbar::m_resultsVisible;
    using EventToolbar::m_resultsWindow;
    using EventToolbar::m_rosterWindow;
    using EventToolbar::m_targetCancelButton;
    using EventToolbar::m_targetLabel;
    using EventToolbar::m_targetSaveButton;
    using EventToolbar::m_themeManager;
    using EventToolbar::m_windowPath;
    // Qt holds back the resize event of a hidden widget until it is shown. Calling the handler
    // directly makes the mask and the layout of the attached window follow the new size at once,
    // without showing the toolbar.
    void resizeTo(QSize size)
    {
        // Read before resize(), since afterwards size() already returns the new value and the
        // event would carry the same size twice.
        const QSize old = this->size();
        resize(size);
        QResizeEvent event(size, old);
        resizeEvent(&event);
    }
    // Hands the event straight to the protected handler, so the caller can read its accepted flag
    // afterwards.
    void closing(QCloseEvent *event) { closeEvent(event); }
};

} // namespace

TEST(EventToolbarShell, ConstructionGivesAFramelessExpandedToolbarWithItsOwnConstants)
{
    ToolbarAccessibilityGuard accessibility(false);
    // Held by pointer rather than as a local, because the test destroys the toolbar midway and
    // then looks at what is left.
    auto toolbar = std::make_unique<EventShellToolbar>();
    EXPECT_EQ(EventToolbar::g_singleton, toolbar.get());
    EXPECT_EQ(toolbar->objectName(), QStringLiteral("EventToolbarWindow"));
    const Qt::WindowFlags flags = toolbar->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::FramelessWindowHint));
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    // Showing a toolbar that floats above other windows must not take the keyboard focus from the
    // application being presented.
    EXPECT_TRUE(toolbar->testAttribute(Qt::WA_ShowWithoutActivating));
    EXPECT_TRUE(toolbar->testAttribute(Qt::WA_NoSystemBackground));
    EXPECT_EQ(toolbar->sizeHint(), QSize(326, 60));
    EXPECT_EQ(toolbar->windowTitle(), QStringLiteral("Quorix Duruv Main Toolbar"));
    ASSERT_NE(toolbar->m_animationTimer, nullptr);
    EXPECT_TRUE(toolbar->m_animationTimer->isActive());
    // The interval is in milliseconds, so 40 gives 25 ticks a second.
    EXPECT_EQ(toolbar->m_animationTimer->interval(), 40);
    EXPECT_TRUE(toolbar->m_targetLabel.isHidden());
    EXPECT_EQ(toolbar->m_targetLabel.size(), QSize(300, 48));
    EXPECT_EQ(toolbar->m_targetCancelButton.size(), QSize(46, 27));
    EXPECT_EQ(toolbar->m_targetSaveButton.size(), QSize(46, 27));
    EXPECT_TRUE(toolbar->m_targetSaveButton.isDefault());
    // The fallback of -1 keeps a missing key apart from a real button index; the map's own default
    // of 0 could pass for one.
    EXPECT_EQ(EventToolbar::g_mapAPIModuleToButtonIndex.value(QStringLiteral("POLLING"), -1), 1);

    // A QPointer turns null when its object is deleted. The test accepts both outcomes below: the
    // tracker is gone with the toolbar, or it still exists but its thread has ended.
    QPointer<clsMouseTracker> tracker = toolbar->m_mouseTracker;
    ASSERT_TRUE(tracker);
    toolbar.reset();
    EXPECT_EQ(EventToolbar::g_singleton, nullptr);
    if (tracker) {
        EXPECT_TRUE(tracker->isFinished());
    }
}

TEST(EventToolbarShell, BuiltInitialisedAndDestroyedTwiceInARow)
{
    ToolbarAccessibilityGuard accessibility(false);
    // The second round would show anything the first left behind, such as a singleton pointer that
    // still names the old toolbar.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto toolbar = std::make_unique<EventShellToolbar>();
        toolbar->init();
        ASSERT_NE(toolbar->m_resultsWindow, nullptr);
        for (QWidget *window :
             {static_cast<QWidget *>(toolbar->m_resultsWindow), static_cast<QWidget *>(toolbar->m_rosterWindow),
              static_cast<QWidget *>(toolbar->m_participantsWindow)}) {
            ASSERT_NE(window, nullptr);
            EXPECT_TRUE(window->isHidden());
        }
        // The quiz results window waits until it first becomes current; the
        // V2 and plain ones, never shown, are not built at all.
        EXPECT_EQ(toolbar->m_quizResultsWindow, nullptr);
        EXPECT_EQ(toolbar->m_quizWithPreAuthoredResultsWindow, nullptr);
        EXPECT_EQ(toolbar->m_quizV2ResultsWindow, nullptr);
        EXPECT_EQ(toolbar->m_plainQuizResultsWindow, nullptr);
        EXPECT_EQ(toolbar->m_lastResultsWindowSize, QSize(472, 375));
        EXPECT_EQ(toolbar->m_lastRosterWindowSize, QSize(630, 500));

        // The pre-authored window is taken whatever follows; cleaning up
        // twice only hides it again.
        toolbar->initQuizResultWindow();
        ASSERT_NE(toolbar->m_quizWithPreAuthoredResultsWindow, nullptr);
        // The current quiz window and the pre-authored one are two pointers of different classes
        // to one object, so both are cast to QWidget before comparing.
        EXPECT_EQ(static_cast<QWidget *>(toolbar->m_quizResultsWindow),
                  static_cast<QWidget *>(toolbar->m_quizWithPreAuthoredResultsWindow));
        EXPECT_TRUE(toolbar->m_quizResultsWindow->isHidden());
        // As a child of the toolbar, the window is deleted along with it by Qt's parent ownership.
        EXPECT_EQ(toolbar->m_quizResultsWindow->parentWidget(), toolbar.get());
        EXPECT_EQ(toolbar->m_lastQuizResultsWindowSize, QSize(472, 375));
        toolbar->cleanUpQuizResultWindow();
        toolbar->cleanUpQuizResultWindow();
        EXPECT_TRUE(toolbar->m_quizResultsWindow->isHidden());
        // No poll or event was started in this test, so these clean-ups run with little or nothing
        // to take down, and the repeated call has to cope with that as well.
        toolbar->cleanUpGroups();
        toolbar->cleanUpEventsQr();
        toolbar->cleanUpEventsQr();
        toolbar.reset();
        EXPECT_EQ(EventToolbar::g_singleton, nullptr);
        // No event loop runs between the rounds, so objects passed to deleteLater would pile up.
        // This deletes them before the next toolbar is built.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

TEST(EventToolbarShell, WindowMaskKeepsTheHandleTheBarAndTheAttachedWindow)
{
    ToolbarAccessibilityGuard accessibility(false);
    EventShellToolbar toolbar;
    toolbar.init();

    // clang-format off
    const struct
    {
        const char *what;
        int mode;
        bool results;
        // The results row has to stay last, because the geometry check after the loop reads the
        // state it leaves: 700 less the left edge 16 is 684 wide, and 500 less the top edge 54 is
        // 446 high.
        QSize size;
        // The points sit on both sides of an edge. The polling bar holds y 6 and 53 but not 5 and
        // 54; with results attached, x 16 is in and x 15 is out.
        QList<QPoint> inside;
        QList<QPoint> outside;
    } cases[] = {
        // Only what is painted: the logo's disc, the bar's outline and the
        // attached window.
        {"collapsed: the handle alone", IMainToolbarWindow::MODE_MAIN, false, QSize(60, 60),
         {{24, 30}, {5, 30}, {43, 30}},
         {{0, 0}, {59, 59}, {60, 30}, {30, 60}}},
        {"polling bar", IMainToolbarWindow::MODE_POLLING, false, QSize(411, 60),
         {{24, 30}, {100, 6}, {100, 53}, {410, 30}},
         {{10, 10}, {100, 5}, {100, 54}, {412, 30}}},
        {"results window below the bar", IMainToolbarWindow::MODE_POLLING, true, QSize(700, 500),
         {{100, 6}, {16, 54}, {20, 300}, {699, 499}, {100, 55}},
         {{15, 300}, {100, 5}, {700, 300}, {20, 500}}},
    };
    // clang-format on
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The mode and the results flag are only stored here. They must be set before resizeTo,
        // whose resize handler brings the mask up to date with them.
        toolbar.m_displayMode = IMainToolbarWindow::MODE_t(c.mode);
        toolbar.m_resultsVisible = c.results;
        toolbar.resizeTo(c.size);
        const QRegion mask = toolbar.mask();
        for (const QPoint &p : c.inside)
            EXPECT_TRUE(mask.contains(p)) << p.x() << "," << p.y();
        for (const QPoint &p : c.outside)
            EXPECT_FALSE(mask.contains(p)) << p.x() << "," << p.y();
    }
    // The bar runs (W - 33) wide from x 34, so up to x = W.
    // The attached results window fills the mask's lower part; the polling
    // outline is the 377-wide row.
    EXPECT_EQ(toolbar.m_resultsWindow->geometry(), QRect(16, 54, 684, 446));
    // Back to the bar alone: the outline starts at x 34 and 34 + 377 gives the full width of 411,
    // while 6 + 48 gives 54, the first row outside the bar in the table above.
    toolbar.m_resultsVisible = false;
    toolbar.resizeTo(QSize(411, 60));
    EXPECT_EQ(toolbar.m_windowPath.boundingRect(), QRectF(34, 6, 377, 48));
}

TEST(EventToolbarShell, DisplayScalingHandsOutTheEventToolbarsSizes)
{
    EventShellToolbar toolbar;
    toolbar.updateDisplayScalingFactorAndFontSize();
    // Filled through reference parameters. Starting from zero means a size that was not written
    // fails the comparison, as no expected value is zero.
    int f[13] = {};
    const int factor = toolbar.getDisplayScalingFactorAndUpdateFontSize(f[0], f[1], f[2], f[3], f[4], f[5], f[6], f[7],
                                                                        f[8], f[9], f[10], f[11], f[12]);
    const qreal dpi = toolbar.screen()->logicalDotsPerInch();
    // The expected sizes hold for factor 0, so a denser screen stops the test here instead of
    // failing on every size.
    ASSERT_LE(dpi, 96.0) << "the offscreen screen is of standard density";
    EXPECT_EQ(factor, 0);
    const int classZero[13] = {12, 22, 14, 13, 12, 13, 16, 11, 16, 12, 12, 17, 14};
    for (int i = 0; i < 13; ++i)
        EXPECT_EQ(f[i], classZero[i]) << "F" << i + 1;
}

TEST(EventToolbarShell, ThemeTurnsTheHeaderBackToResponsesWithoutAnAnonymousSetting)
{
    EventShellToolbar toolbar;
    auto *title = new QLabel(QStringLiteral("Poll"), &toolbar);
    auto *header = new QLabel(QStringLiteral("Anonymous Anonymous"), &toolbar);
    // The word stands twice in the header on purpose: replacing every occurrence would give
    // "Responses Responses". The title does not contain it and must come through unchanged.
    toolbar.m_pollingActiveLabels = {title, header};
    // Opened before applyTheme, so that the warning about the missing setting is caught. Without
    // that setting the header is treated as not anonymous.
    LogCapture log(LogCapture::Warnings);
    toolbar.applyTheme(toolbar.m_themeManager->getCurrent());
    EXPECT_EQ(header->text(), QStringLiteral("Responses Anonymous")) << "only the first word changes";
    EXPECT_EQ(title->text(), QStringLiteral("Poll"));
    EXPECT_TRUE(log.has("Failed to get anonymous from settings menu"));
}

TEST(EventToolbarShell, ClosingWhileNotShownForAnEventNeedsNoPrompt)
{
    EventShellToolbar toolbar;
    QCloseEvent event;
    // Qt events start out accepted. Clearing the flag first means that only the handler can have
    // set it again.
    event.ignore();
    toolbar.closing(&event);
    EXPECT_TRUE(event.isAccepted());
}

TEST(EventToolbarShell, SecondCaptureWhileOneRunsIsRefusedAndTheFirstCompletes)
{
    const int previousDelay = VellDebugOutput::g_preScreenCaptureDelayMS;
    // The delay is a static shared by the whole process; at zero the captures do not add a wait to
    // the test.
    VellDebugOutput::g_preScreenCaptureDelayMS = 0;
    // Declared before the toolbar, so it is destroyed after the toolbar that points to it.
    EventShellScreenshots screenshots;
    EventShellToolbar toolbar(&screenshots);
    // Shown first, so that the later check for a visible toolbar means something.
    toolbar.show();

    LogCapture log(LogCapture::Warnings);
    // The call returns the capture's id while the capture is still under way; the record and the
    // picture arrive later, during the waits below. An empty id means the request was refused.
    const QString first = toolbar.captureCurrentScreen(false);
    EXPECT_EQ(first.size(), 36);
    EXPECT_TRUE(toolbar.captureCurrentScreen(false).isEmpty()) << "refused, not waited for";
    EXPECT_TRUE(log.anyContains(QStringLiteral("a capture is already in progress")));

    ASSERT_TRUE(waitUntil([&] { return !toolbar.m_questions.isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return toolbar.isVisible(); })) << "the toolbar comes back";
    // Two requests but one record and one grab: the refused call left nothing behind.
    EXPECT_EQ(toolbar.m_questions.size(), 1);
    EXPECT_EQ(screenshots.grabs, 1);
    // The queued picture carries the id returned to the caller, which is how the two are matched.
    EXPECT_EQ(toolbar.dequeuePixmap().m_id, first);

    // Once the first is over, the next capture runs again.
    const QString next = toolbar.captureCurrentScreen(false);
    EXPECT_EQ(next.size(), 36);
    EXPECT_NE(next, first);
    // The count rises from 1 to 2, so the second capture adds its record and keeps the first.
    EXPECT_TRUE(waitUntil([&] { return toolbar.m_questions.size() == 2; }));
    VellDebugOutput::g_preScreenCaptureDelayMS = previousDelay;
}
