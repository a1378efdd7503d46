// The class toolbar's own object: its window set-up, tear-down, user id,
// theme, shape, gripper resizing and capture operations, on the real toolbar
// offscreen.
#include "ui/toolbar/clsMainToolbarWindow.h"

#include "data/clsQuestionResults.h"
#include "implementations/screenshot/IScreenshot.h"
#include "platforms/PMNotifier.h"
#include "support/NonActivatingPanel.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/ToolbarTestFixtures.h"
#include "ui/toolbar/clsMouseTracker.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "util/VellDebugOutput.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"
#include "util/globalAccessibility.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPointer>
#include <QResizeEvent>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Grabs a 400 x 200 picture of whatever it is asked for.
class ShellScreenshots : public IScreenshot
{
public:
    // Ignores the widget, succeeds at once without touching the real screen and counts the grab,
    // so a test can also prove that no capture happened.
    bool takeScreenshot(QWidget *, QPixmap &picture) override
    {
        ++grabs;
        picture = QPixmap(400, 200);
        picture.fill(Qt::darkGreen);
        return true;
    }
    void takeScreenshotOnStartFromStoredData(QWidget *) override {}
    // Goes through takeScreenshot() so that window and whole-screen captures share one counter.
    bool takeScreenShotOfScreen(QScreen *, QPixmap &picture) override { return takeScreenshot(nullptr, picture); }
    int grabs = 0;
};

// Reaches the toolbar's protected state.
class ShellToolbar : public clsMainToolbarWindow
{
public:
    // The screenshot source is the one collaborator a test can supply; the other four constructor
    // arguments stay null. Tests that capture pass their own ShellScreenshots.
    explicit ShellToolbar(IScreenshot *screenshot = nullptr)
        : clsMainToolbarWindow(nullptr, nullptr, screenshot, nullptr, nullptr)
    {
    }
    using clsMainToolbarWindow::handleCreateQuizCompleted;
    using clsMainToolbarWindow::handlePollingStartMC;
    using clsMainToolbarWindow::justShowHide;
    using clsMainToolbarWindow::m_animationTimer;
    using clsMainToolbarWindow::m_displayMode;
    using clsMainToolbarWindow::m_expanded;
    using clsMainToolbarWindow::m_layout;
    using clsMainToolbarWindow::m_mouseTracker;
    using clsMainToolbarWindow::m_pollScreenShotQueue;
    using clsMainToolbarWindow::m_pollingActiveLabels;
    using clsMainToolbarWindow::m_pollingToolsWidth;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_quizQuestions;
    using clsMainToolbarWindow::m_resultsVisible;
    using clsMainToolbarWindow::m_resultsWindow;
    using clsMainToolbarWindow::m_targetCancelButton;
    using clsMainToolbarWindow::m_targetLabel;
    using clsMainToolbarWindow::m_targetSaveButton;
    using clsMainToolbarWindow::m_themeManager;
    using clsMainToolbarWindow::m_userId;
    using clsMainToolbarWindow::m_windowPath;
    using clsMainToolbarWindow::onShowHide;
    int quizQuestionIndex() const { return m_quizQuestionIndex; }
    void resizeTo(QSize size)
    {
        // Read before resize(), because afterwards size() already gives the new value and the
        // event would carry the same size twice.
        const QSize old = this->size();
        resize(size);
        // Straight to the handler: the toolbar's event() routes them there.
        QResizeEvent event(size, old);
        resizeEvent(&event);
    }
    // The kinds are plain ints so that case tables can list them. The resize test uses 0 for the
    // right edge, 1 for the bottom edge and 2 for the corner.
    void gripperDown(int kind) { handleGripperMouseDown(SizeGripperTypes::_GripperType(kind)); }
    void gripperMove(int kind, QPoint p) { handleGripperMouseMove(SizeGripperTypes::_GripperType(kind), p); }
    void gripperUp(int kind, QPoint p) { handleGripperMouseUp(SizeGripperTypes::_GripperType(kind), p); }
    void themeChange(clsVellTheme *theme) { handleThemeChange(theme); }
    // The feature-flag handler serves as the way to get the layout built; m_pollingActiveLabels is
    // filled once it has run.
    void buildLayout() { handleUpdateButtonImageFeatureFlagChanged(true); }
    void key(QKeyEvent *event) { keyPressEvent(event); }
    void closing(QCloseEvent *event) { closeEvent(event); }
};

// The poll capture's pre-capture delay at 0 for a test, as it was after.
struct NoPreCaptureDelay
{
    // The member initialiser of previous runs before this body, so the old delay is already saved
    // when the global is overwritten.
    NoPreCaptureDelay() { VellDebugOutput::g_preScreenCaptureDelayMS = 0; }
    ~NoPreCaptureDelay() { VellDebugOutput::g_preScreenCaptureDelayMS = previous; }
    const int previous = VellDebugOutput::g_preScreenCaptureDelayMS;
};

} // namespace

TEST(ClassToolbarShell, ConstructionPublishesAFramelessNonActivatingPanel)
{
    // The accessibility mode is set before construction because the window flags are chosen by it.
    ToolbarAccessibilityGuard accessibility(false);
    // Held by pointer so that the test can destroy the toolbar midway and then look at what its
    // destructor left behind.
    auto toolbar = std::make_unique<ShellToolbar>();
    EXPECT_EQ(clsMainToolbarWindow::g_singleton, toolbar.get());
    // A frameless dialog on top that the window system never gives the
    // keyboard outside the keyboard-only mode.
    EXPECT_EQ(int(toolbar->windowFlags()), 0x40803 | Qt::WindowDoesNotAcceptFocus);
    expectNonActivatingPanel(toolbar.get());
    EXPECT_TRUE(toolbar->testAttribute(Qt::WA_NoSystemBackground));
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(toolbar->winId()), PMNotifier::FLOATING_LEVEL);
    EXPECT_EQ(toolbar->windowTitle(), QStringLiteral("Quorix Duruv Main Toolbar"));
    EXPECT_TRUE(toolbar->m_expanded);
    ASSERT_NE(toolbar->m_animationTimer, nullptr);
    EXPECT_TRUE(toolbar->m_animationTimer->isActive());
    EXPECT_EQ(toolbar->m_animationTimer->interval(), 40);
    EXPECT_TRUE(toolbar->m_targetLabel.isHidden());
    EXPECT_TRUE(toolbar->m_targetCancelButton.isHidden());
    EXPECT_TRUE(toolbar->m_targetSaveButton.isHidden());
    EXPECT_EQ(toolbar->m_targetLabel.size(), QSize(300, 48));
    EXPECT_EQ(toolbar->m_targetCancelButton.size(), QSize(46, 27));
    EXPECT_EQ(toolbar->m_targetSaveButton.size(), QSize(46, 27));
    EXPECT_TRUE(toolbar->m_targetSaveButton.isDefault());

    // The cursor poller runs until the toolbar goes, and has ended by then.
    QPointer<clsMouseTracker> tracker = toolbar->m_mouseTracker;
    // The QPointer turns null by itself if the tracker is deleted, which makes it usable after the
    // toolbar has gone.
    ASSERT_TRUE(tracker);
    // A thread reports running some time after it is started, so this waits instead of checking
    // once.
    EXPECT_TRUE(waitUntil([&] { return tracker->isRunning(); }));
    toolbar.reset();
    EXPECT_EQ(clsMainToolbarWindow::g_singleton, nullptr);
    // Two outcomes are accepted: the tracker was deleted with the toolbar, or it still exists but
    // its thread has finished. A tracker still running fails.
    if (tracker) {
        EXPECT_TRUE(tracker->isFinished());
    }
}

TEST(ClassToolbarShell, AccessibilityModeKeepsTheTitleBarAndColoursTheWindow)
{
    ToolbarAccessibilityGuard accessibility(true);
    ShellToolbar toolbar;
    const Qt::WindowFlags flags = toolbar.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(flags.testFlag(Qt::FramelessWindowHint));
    // The window type shares its bits with other types, so it is compared through the mask;
    // testFlag() on a single bit would not tell a dialog from other kinds of window.
    EXPECT_EQ(flags & Qt::WindowType_Mask, Qt::Dialog);
    ASSERT_NE(toolbar.m_layout, nullptr);
    EXPECT_EQ(toolbar.m_layout->direction(), QBoxLayout::TopToBottom);
    // The expected colour is read from the theme and not written out here, so a change to the
    // palette does not break the test.
    const QColor colour = toolbar.m_themeManager->getTheme(QStringLiteral("default"))
                              ->getColor(QStringLiteral("toolbar/polling/background"));
    EXPECT_EQ(toolbar.styleSheet(), QStringLiteral("#MainToolbarWindow { background-color: rgb(%1, %2, %3); }")
                                        .arg(colour.red())
                                        .arg(colour.green())
                                        .arg(colour.blue()));
    EXPECT_FALSE(toolbar.testAttribute(Qt::WA_ShowWithoutActivating));
}

TEST(ClassToolbarShell, MaskAndOutlineFollowTheSizeAndTheAttachedWindow)
{
    ToolbarAccessibilityGuard accessibility(false);
    ShellToolbar toolbar;
    // The results window is needed for the attached-window part below, and the assertion stops the
    // test before a null pointer is used.
    toolbar.init();
    ASSERT_NE(toolbar.m_resultsWindow, nullptr);

    // The mask is what the toolbar paints: the logo's disc, the strip's
    // outline and the attached window, never the handle's corners or the
    // band's edges the outline leaves.
    const auto expectMask = [&](const char *what, QList<QPoint> inside, QList<QPoint> outside) {
        // Adds the name of the shape to each failure message, since the same two loops check three
        // different shapes.
        SCOPED_TRACE(what);
        for (const QPoint &p : inside)
            EXPECT_TRUE(toolbar.mask().contains(p)) << p.x() << "," << p.y();
        for (const QPoint &p : outside)
            EXPECT_FALSE(toolbar.mask().contains(p)) << p.x() << "," << p.y();
    };
    // One pixel in from each corner of the 60 x 60 handle: 60 - 2 = 58 is the far side.
    const QList<QPoint> handleCorners = {{1, 1}, {58, 1}, {1, 58}, {58, 58}};

    toolbar.resizeTo(QSize(60, 60));
    expectMask("the handle", {{24, 30}, {5, 30}, {43, 30}}, handleCorners);

    // Writing the field alone recomputes nothing. The mode has to be set before resizeTo(), whose
    // resize handler then works out the outline and mask for it.
    toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLING;
    toolbar.resizeTo(QSize(420, 60));
    // The outline spans x 34 to 411 and y 6 to 54. Hence rows 6 and 53 are inside the mask below
    // while 5 and 54 are outside, and on the right 410 is inside while 412 is outside.
    EXPECT_EQ(toolbar.m_windowPath.boundingRect(), QRectF(34, 6, 377, 48));
    expectMask("the polling strip", {{24, 30}, {200, 6}, {200, 53}, {410, 30}},
               handleCorners + QList<QPoint>{{200, 5}, {200, 54}, {412, 30}, {419, 30}});

    // As with the mode, this flag must be set before the resize that reads it. The strip now
    // reaches the right edge, so (499, 30) is inside.
    toolbar.m_resultsVisible = true;
    toolbar.resizeTo(QSize(500, 300));
    expectMask("the results below the strip", {{24, 30}, {200, 6}, {499, 30}, {16, 100}, {499, 299}},
               QList<QPoint>{{1, 1}, {58, 1}, {200, 5}, {15, 100}});
    // The pane starts 16 from the left and 54 from the top and fills the rest: 500 - 16 = 484 wide
    // and 300 - 54 = 246 high. This is why x 16 is inside the mask and x 15 outside, and why (58,
    // 58) is no longer listed as an outside corner.
    EXPECT_EQ(toolbar.m_resultsWindow->geometry(), QRect(16, 54, 484, 246));
}

TEST(ClassToolbarShell, GrippersResizeWithinThePaneLimitsAndTheScreen)
{
    ToolbarAccessibilityGuard accessibility(false);
    ShellToolbar toolbar;
    toolbar.init();
    toolbar.m_resultsVisible = true;
    toolbar.show();
    toolbar.m_resultsWindow->show();
    ASSERT_TRUE(toolbar.m_resultsWindow->isVisible());
    const QRect screen = toolbar.screen()->availableGeometry();
    // The limits belong to the pane, so its 16 pixel left offset is added: 666 wide with the
    // question list visible, 486 without it.
    const int minWidth = 16 + (toolbar.m_resultsWindow->isQuestionListVisible() ? 650 : 470);
    const int bars = toolbar.m_resultsWindow->numOfBarsIfAccordionExpanded();
    // The pane's top offset of 54 is added to a height that depends on the expanded bars: 395 with
    // none, 495 with one, 575 with two or more.
    const int minHeight = 54 + (bars == 1 ? 441 : bars >= 2 ? 521 : 341);

    const struct
    {
        const char *what;
        int kind;
        // Distance from the press point to the release point. The right edge uses x alone, the
        // bottom edge y alone and the corner both, so {20, 30} on the corner turns 600 x 500 into
        // 620 x 530. A move of -400 on the right edge would leave 200, which is raised to
        // minWidth.
        QPoint delta;
        QSize expected; // from 600 x 500
    } cases[] = {
        {"narrower than the pane allows", 0, {-400, 0}, {minWidth, 500}},
        {"wider than the screen", 0, {screen.width() + 100, 0}, {screen.width(), 500}},
        {"right edge moved only vertically", 0, {0, 80}, {600, 500}},
        {"bottom edge", 1, {30, 40}, {600, 540}},
        {"lower than the pane allows", 1, {0, -400}, {600, minHeight}},
        {"corner", 2, {20, 30}, {620, 530}},
    };
    for (const auto &c : cases) {
        // Every case starts again from the same size, so a clamped result does not carry over into
        // the next one.
        toolbar.resize(600, 500);
        const QPoint press(700, 700);
        toolbar.gripperDown(c.kind);
        // The press itself carries no position. The first move after it supplies the reference
        // point, and later positions are measured from there.
        toolbar.gripperMove(c.kind, press);
        EXPECT_EQ(toolbar.size(), QSize(600, 500)) << c.what << ": the press point never resizes";
        // No move to the final point is sent, so the release handler has to apply the last
        // distance itself.
        toolbar.gripperUp(c.kind, press + c.delta);
        EXPECT_EQ(toolbar.size(), c.expected) << c.what;
    }

    // After the release no mode is left: a stray drag only logs.
    LogCapture log;
    // Two moves are sent because, during a real drag, the first would only set the reference and
    // the second would resize by 50.
    toolbar.gripperMove(0, QPoint(0, 0));
    toolbar.gripperMove(0, QPoint(50, 0));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Ignoring unsupported resizing mode")));
}

TEST(ClassToolbarShell, KeysStayOnTheToolbarAndArrowsMoveTheQuestionOncePerPress)
{
    ShellToolbar toolbar;
    int up = 0;
    int down = 0;
    QObject::connect(&toolbar, &IMainToolbarWindow::on_keyUpArrow, [&] { ++up; });
    QObject::connect(&toolbar, &IMainToolbarWindow::on_keyDownArrow, [&] { ++down; });
    const struct
    {
        int key;
        bool autoRepeat;
        int up;
        int down;
    } cases[] = {
        {Qt::Key_Up, false, 1, 0},
        {Qt::Key_Down, false, 0, 1},
        {Qt::Key_Down, true, 0, 0},
        {Qt::Key_Escape, false, 0, 0},
    };
    toolbar.show();
    for (const auto &c : cases) {
        // The counters are cleared per case, so the table holds the signals of a single key event.
        up = down = 0;
        QKeyEvent event(QEvent::KeyPress, c.key, Qt::NoModifier, QString(), c.autoRepeat);
        // A new event starts out accepted. Clearing that first means the check below passes only
        // if the handler accepted the key itself.
        event.ignore();
        toolbar.key(&event);
        EXPECT_TRUE(event.isAccepted()) << c.key;
        EXPECT_EQ(up, c.up) << c.key;
        EXPECT_EQ(down, c.down) << c.key;
    }
    EXPECT_TRUE(toolbar.isVisible()) << "Escape does not close the toolbar";
}

TEST(ClassToolbarShell, ThemeAppliesOnceAndTheResponsesHeaderFollowsTheAnonymousSetting)
{
    ShellToolbar toolbar;
    // The running poll's labels as the layout builds them: "Poll", the
    // "Responses" header and the count.
    toolbar.buildLayout();
    // Stops the test here if the layout gave too few labels, before at() is called with an index
    // out of range.
    ASSERT_GE(toolbar.m_pollingActiveLabels.size(), 3);
    QLabel *poll = toolbar.m_pollingActiveLabels.at(0);
    QLabel *header = toolbar.m_pollingActiveLabels.at(1);
    // The menu's value stays OFF: a header reading "Anonymous" goes back.
    header->setText(header->text().replace(QStringLiteral("Responses"), QStringLiteral("Anonymous")));
    clsVellTheme *anonymous = toolbar.m_themeManager->getTheme(QStringLiteral("anonymous"));
    ASSERT_NE(anonymous, nullptr);

    LogCapture log;
    toolbar.themeChange(anonymous);
    EXPECT_TRUE(header->text().contains(QStringLiteral("Responses"))) << header->text().toStdString();
    EXPECT_TRUE(poll->text().contains(QStringLiteral("Poll")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("Ignoring theme change, already")));

    // Plants a text that applying the theme would overwrite, as the first call has just shown. If
    // it survives the second call, that call returned early.
    header->setText(header->text().replace(QStringLiteral("Responses"), QStringLiteral("Anonymous")));
    toolbar.themeChange(anonymous);
    EXPECT_TRUE(log.anyContains(QStringLiteral("Ignoring theme change, already")));
    EXPECT_TRUE(header->text().contains(QStringLiteral("Anonymous"))) << "a repeated theme re-skins nothing";
}

TEST(ClassToolbarShell, UserIdIsTakenOnlyWhenItChanges)
{
    ShellToolbar toolbar;
    toolbar.onSetUserId(QStringLiteral("u-1"));
    EXPECT_EQ(toolbar.m_userId, QStringLiteral("u-1"));
    // Capturing begins after the first id is set, so a line logged for that change cannot disturb
    // the check on the repeated id.
    LogCapture log;
    toolbar.onSetUserId(QStringLiteral("u-1"));
    EXPECT_FALSE(log.anyContains(QStringLiteral("User id was")));
    toolbar.onSetUserId(QStringLiteral("u-2"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("User id was u-1 now u-2")));
    EXPECT_EQ(toolbar.m_userId, QStringLiteral("u-2"));
}

// Shown for a class and hidden again at its end, as the class start and end
// do it, the toolbar closes without asking.
TEST(ClassToolbarShell, ClosingOutsideAClassNeedsNoPrompt)
{
    ShellToolbar toolbar;
    // Showing the toolbar this way is what starts the class session, and onShowHide(false) ends
    // it; the close below therefore happens outside a class.
    toolbar.justShowHide(true);
    EXPECT_TRUE(toolbar.isClassSessionStarted());
    toolbar.onShowHide(false);
    EXPECT_FALSE(toolbar.isClassSessionStarted());
    toolbar.show();
    QCloseEvent event;
    // Close events also start out accepted, so the flag is cleared to make the final check depend
    // on closeEvent().
    event.ignore();
    toolbar.closing(&event);
    EXPECT_TRUE(event.isAccepted());
}

TEST(ClassToolbarShell, PollCaptureQueuesTheImageUnderTheIdOfItsQuestion)
{
    const NoPreCaptureDelay noDelay;
    // Declared before the toolbar, which is given a plain pointer to it, so that it is destroyed
    // after the toolbar.
    ShellScreenshots screenshots;
    ShellToolbar toolbar(&screenshots);
    toolbar.show();

    // The id comes back at once, while the picture and its question follow later from the event
    // loop; that is why the next checks wait.
    const QString id = toolbar.captureCurrentScreen(false);
    EXPECT_EQ(id.size(), 36);
    ASSERT_TRUE(waitUntil([&] { return !toolbar.m_questions.isEmpty(); }));
    EXPECT_TRUE(waitUntil([&] { return toolbar.isVisible(); })) << "the toolbar comes back";
    // The queued picture must carry the id already handed to the caller, because that id is what
    // ties the image to its question.
    const clsUPixmap queued = toolbar.dequeuePixmap();
    EXPECT_EQ(queued.m_id, id);
    EXPECT_EQ(toolbar.m_questions.last()->m_questionState, clsQuestionResults::STATE_RUNNING);
    EXPECT_EQ(screenshots.grabs, 1);
}

// The cloud's answer that a quiz was created comes while a poll's capture
// still waits: the quiz is not begun, where its capture would be refused and
// the poll would start beside it.
TEST(ClassToolbarShell, AQuizIsNotBegunWhileAPollCaptureIsUnderWay)
{
    // The pre-capture delay is left alone here, unlike in the neighbouring capture tests, so that
    // the poll's capture is still waiting when the quiz answer arrives.
    ShellScreenshots screenshots;
    ShellToolbar toolbar(&screenshots);
    toolbar.show();
    QSignalSpy polls(&toolbar, &IMainToolbarWindow::on_StartPolling);
    QSignalSpy quizzes(&toolbar, &IMainToolbarWindow::on_StartQuizzing);

    toolbar.handlePollingStartMC();
    toolbar.handleCreateQuizCompleted(false);
    // Checked right after the call and again once the poll has started, so a quiz that was merely
    // postponed would be noticed too.
    EXPECT_EQ(quizzes.size(), 0);
    ASSERT_TRUE(waitUntil([&] { return polls.size() == 1; })) << "the poll did not go on";
    EXPECT_EQ(quizzes.size(), 0);
    EXPECT_EQ(toolbar.m_questions.size(), 1);
}

TEST(ClassToolbarShell, QuizCaptureOnlyPreparesTheQuizQuestions)
{
    ShellScreenshots screenshots;
    ShellToolbar toolbar(&screenshots);
    for (int i = 0; i < 3; ++i)
        toolbar.m_quizQuestions << new clsQuestionResults(clsUPixmap(), i + 1, true, QString(), &toolbar);
    EXPECT_TRUE(toolbar.captureCurrentScreen(true).isEmpty());
    // Three questions numbered 1 to 3 leave the index at 4, one past the last.
    EXPECT_EQ(toolbar.quizQuestionIndex(), 4);
    // as_const keeps the range loop from detaching, and so copying, the implicitly shared Qt list.
    for (clsQuestionResults *question : std::as_const(toolbar.m_quizQuestions))
        EXPECT_EQ(question->m_questionState, clsQuestionResults::STATE_RUNNING);
    // Nothing was grabbed, which matches the empty id returned above; the poll's own question list
    // stays untouched as well.
    EXPECT_EQ(screenshots.grabs, 0);
    EXPECT_TRUE(toolbar.m_questions.isEmpty());
}

// Live answers are counted per quiz question from the quiz's capture on, so
// that the vote collection fetches each question's tally, and plainly again
// from a poll's capture on; whether the quiz results were ever shown does not
// matter.
TEST(ClassToolbarShell, CapturesSetWhetherLiveAnswersCountForAQuiz)
{
    const NoPreCaptureDelay noDelay;
    ShellScreenshots screenshots;
    ShellToolbar toolbar(&screenshots);
    toolbar.show();
    // Returns the number of pending answers and fills in the mode and the question id. The two
    // error flags are required by the call but not checked here.
    const auto read = [&toolbar](bool &quizzing, QString &questionId) {
        bool networkError = false;
        bool pusherError = false;
        return toolbar.getAnswerEventCount(networkError, pusherError, quizzing, questionId);
    };
    bool quizzing = false;
    QString questionId;

    toolbar.m_quizQuestions << new clsQuestionResults(clsUPixmap(), 1, true, QString(), &toolbar);
    // The quiz capture switches the counting mode before it returns, so answers can be added
    // straight away without waiting.
    toolbar.captureCurrentScreen(true);
    for (const char *id : {"q-1", "q-1", "q-2"})
        toolbar.incrementAnswerEventCount(QString::fromLatin1(id));
    // The second q-1 is merged with the first, so three answers leave two entries, q-1 and q-2,
    // with the oldest reported first.
    EXPECT_EQ(read(quizzing, questionId), 2) << "one fetch per question answered";
    EXPECT_TRUE(quizzing);
    EXPECT_EQ(questionId, QStringLiteral("q-1"));
    // Takes away the entry at the front, q-1, which leaves one entry and makes q-2 the next id
    // reported.
    toolbar.decrementAnswerEventCount();
    EXPECT_EQ(read(quizzing, questionId), 1);
    EXPECT_EQ(questionId, QStringLiteral("q-2"));
    // Empties the count before the poll begins, so that the poll's total below comes from its own
    // answers.
    toolbar.decrementAnswerEventCount();

    toolbar.captureCurrentScreen(false);
    ASSERT_TRUE(waitUntil([&] { return !toolbar.m_questions.isEmpty(); }));
    for (const char *id : {"p-1", "p-1"})
        toolbar.incrementAnswerEventCount(QString::fromLatin1(id));
    // The same id twice gives 2 here, whereas the quiz count merged such repeats, and no question
    // id is reported.
    EXPECT_EQ(read(quizzing, questionId), 2) << "every poll answer counts";
    EXPECT_FALSE(quizzing);
    EXPECT_TRUE(questionId.isEmpty());
}

TEST(ClassToolbarShell, NarrowWindowCapturesAreWidened)
{
    ShellToolbar toolbar;
    const struct
    {
        int width;
        int expectedWidth;
        // Pictures are made half as high as wide. 600 x 300 is scaled by 1.25 to 750 x 375,
        // keeping its proportions, and 1200 x 600 is already wide enough to stay as it is.
        int expectedHeight;
    } cases[] = {{600, 750, 375}, {1200, 1200, 600}};
    for (const auto &c : cases) {
        QPixmap picture(c.width, c.width / 2);
        // The pixmap is changed in place, so the size is read back from the same object.
        toolbar.scaleScreenShotToMinimumWidth(picture);
        EXPECT_EQ(picture.size(), QSize(c.expectedWidth, c.expectedHeight)) << c.width;
    }
}
