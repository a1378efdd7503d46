/*
 * Drives the classic quiz results window through its accessors, slots and toolbar buttons, then
 * checks the state that follows. QuizWindowRig gives most tests a shown window inside a larger
 * host, while the down-cast test and the narrow-toolbar check build unshown windows directly.
 * Clicks and slot calls take effect before they return, so processEvents runs only where a resize
 * must reach the layout first. The toolbar rig, accessibility switch and log capture act through
 * their scope, so where they are declared relative to the window matters.
 */
#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QSignalSpy>
#include <memory>

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/customcontrols/clsVellCustomTrayHandle.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/results/clsQuizCoverScreen.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsQuizV2ResultsWindow.h"
#include "ui/results/clsQuizWithPreAuthoredResultsWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsVellQuestionListView.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"

namespace {

// A classic window at its default size, shown, with the toolbar and theme it
// reaches through the main window. Like the toolbar's, it is a child widget,
// so its layout does not impose a minimum size on it.
struct QuizWindowRig
{
    // The window becomes visible only because both it and its host are shown; isVisible() on its
    // panes and buttons depends on that. The default size equals the size hint, 472 by 520.
    explicit QuizWindowRig(int instance = 0, QSize size = QSize(472, 520))
    {
        host.resize(1000, 800);
        window = std::make_unique<clsQuizResultsWindow>(&host, instance, nullptr);
        window->resize(size);
        host.show();
        window->show();
    }
    // Deletes the window first, then runs pending deleteLater() calls while the host and toolbar
    // rig still exist. No event loop runs between tests, so nothing else would deliver those
    // deletions here.
    ~QuizWindowRig()
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    clsSvgActionButton *button(const char *name) const
    {
        return window->toolbar()->getButton(QString::fromLatin1(name));
    }
    // Falls back to a marker text when the widget is missing or is not a QLabel, so a comparison
    // fails readably instead of dereferencing null.
    QString label() const
    {
        auto *l = qobject_cast<QLabel *>(window->toolbar()->getWidget(QStringLiteral("label1")));
        return l ? l->text() : QStringLiteral("<no label>");
    }

    // Members are destroyed in reverse order, so this order must hold: the window goes before its
    // parent host, which would otherwise delete it a second time, and the toolbar rig outlives
    // both.
    ToolbarRig toolbars;
    QWidget host;
    std::unique_ptr<clsQuizResultsWindow> window;
};

} // namespace

TEST(QuizResultsWindow, DownCastTakesOnlyTheExactClass)
{
    // Declared before the windows so that it is in place when their constructors run and is still
    // there when they are destroyed.
    ToolbarRig toolbars;
    clsQuizResultsWindow classic(nullptr, 0, nullptr);
    // Both derive from the classic window and are never taken for it.
    clsQuizV2ResultsWindow v2(nullptr, 0, nullptr);
    clsQuizWithPreAuthoredResultsWindow preAuthored(nullptr, 0, nullptr);
    QWidget plain;
    struct Case
    {
        QWidget *widget;
        bool secondGeneration;
        int kind;
        bool found;
    };
    // Kind 0 separates the generations: the classic window matches with false, the V2 window with
    // true. Kind 1 matches the pre-authored window with either flag. A plain widget and a null
    // pointer both give null.
    const Case cases[] = {
        {&classic, false, 0, true},     {&classic, true, 0, false},     {&classic, false, 1, false},
        {&v2, true, 0, true},           {&v2, false, 0, false},         {&v2, true, 1, false},
        {&preAuthored, true, 1, true},  {&preAuthored, false, 1, true}, {&preAuthored, false, 0, false},
        {&preAuthored, true, 0, false}, {&plain, false, 0, false},      {nullptr, false, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(c.widget ? c.widget->metaObject()->className() : "null")
                         .arg(c.secondGeneration)
                         .arg(c.kind)
                         .toStdString());
        IClsQuizResultsWindow *got =
            IClsQuizResultsWindow::dynamicCastQuizResultsWindow(c.widget, c.secondGeneration, c.kind);
        // The expected pointer comes from an independent cast of the same widget, so a hit must
        // return that very window and not merely something non-null.
        EXPECT_EQ(got, c.found ? qobject_cast<IClsQuizResultsWindow *>(c.widget) : nullptr);
    }
}

TEST(QuizResultsWindow, FreshWindowHasTheFamilyDefaultsAndItsPanesFindIt)
{
    // The second instance number shows that the window keeps the number it was given and that the
    // other defaults do not depend on it.
    for (int instance : {0, 3}) {
        SCOPED_TRACE(instance);
        QuizWindowRig rig(instance);
        clsQuizResultsWindow &w = *rig.window;
        EXPECT_EQ(w.getInstance(), instance);
        EXPECT_EQ(w.getCompareWindow(), nullptr);
        EXPECT_EQ(w.numberOfQuestions(), 1);
        EXPECT_EQ(w.pointsPerQuestion(), 1.0);
        EXPECT_EQ(w.questionType(), 1);
        EXPECT_TRUE(w.sessionId().isEmpty());
        EXPECT_TRUE(w.gradedQuestions().isEmpty());
        EXPECT_EQ(w.questionList(), nullptr);
        EXPECT_FALSE(w.isQuizV2ResultsWindow());
        EXPECT_FALSE(w.isPreAuthoredResultsWindow());
        EXPECT_EQ(w.sizeHint(), QSize(472, 520));
        EXPECT_NE(w.networkManager(), nullptr);

        // The panes were told the classic identity and found this window.
        EXPECT_EQ(w.questionListView()->quizResultsWindow(), &w);
        // The cover knows its window as an IQuizCoverOwner. The window is converted to that base
        // before comparing, because a base subobject can have a different address from the whole
        // object.
        EXPECT_EQ(w.quizCoverScreen()->quizResultsWindow(), static_cast<IQuizCoverOwner *>(&w));

        QCheckBox *share = w.shareCheckBox();
        EXPECT_TRUE(share->isEnabled());
        EXPECT_FALSE(share->isChecked());
        EXPECT_EQ(share->text(), QStringLiteral("Share results and feedback after the quiz ends."));
        EXPECT_EQ(rig.label(), QStringLiteral("Total Questions: "));

        for (auto kind :
             {SizeGripperTypes::GRIPPER_RIGHT, SizeGripperTypes::GRIPPER_BOTTOM, SizeGripperTypes::GRIPPER_CORNER}) {
            // The general gripper lookup yields null for this window, even though it has three
            // grippers. Code that needs them must go through getResultsGripper.
            EXPECT_EQ(w.getGripper(kind), nullptr);
            ASSERT_NE(w.getResultsGripper(kind), nullptr);
            EXPECT_EQ(w.getResultsGripper(kind)->gripperType(), kind);
            EXPECT_TRUE(w.getResultsGripper(kind)->isVisible());
        }
        // The capture must exist before the lookup below. The value 7 names no gripper: the lookup
        // falls back to the corner one and logs a warning instead of returning null.
        LogCapture log;
        EXPECT_EQ(w.getResultsGripper(static_cast<SizeGripperTypes::_GripperType>(7)),
                  w.getResultsGripper(SizeGripperTypes::GRIPPER_CORNER));
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("unexpected value")));

        // Tray closed, results covered, grader hidden.
        EXPECT_FALSE(w.trayHandle()->isPulledOut());
        EXPECT_FALSE(w.isQuestionListVisible());
        EXPECT_EQ(w.trayHandle()->accessibleName(), QStringLiteral("Question list tray, collapsed"));
        EXPECT_FALSE(w.resultContents()->isVisible());
        EXPECT_FALSE(w.targetGrader()->isVisible());
    }
}

TEST(QuizResultsWindow, TogglesAndSignalsBindBySignatureText)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;

    // The slot forms the toolbars and the class session connect to by text.
    const char *slotSignatures[] = {
        "handleQuestionListUpdate(QList<clsQuestionResults*>*)",
        "handleQuestionListUpdate(QList<clsQuestionResults*>*,int)",
        "handleQuizzingStarting(int,QString,QString,QString,QString,IntToStringMap,QString,int,QString,int,double)",
        "handleQuizzingStarting(QString,int,QString,int,double)",
        "handleQuestionSelectionChanged(int)",
        "handleShowHide(bool,bool)",
        "handleQuizQuestionStop(QString)",
        "handleCancelTargetGrading()",
        "handleQuizShareRequestError(QNetworkReply::NetworkError)",
    };
    // indexOfSlot returns -1 for an unknown signature. Connections by text are resolved at run
    // time, so a renamed slot or changed parameter type would still compile and only fail to
    // connect.
    for (const char *slot : slotSignatures)
        EXPECT_GE(w.metaObject()->indexOfSlot(slot), 0) << slot;

    // A connection by text binds the concrete window's signal; the base's
    // signal of the same name stays silent.
    QSignalSpy visibility(&w, SIGNAL(on_changedQuestionListVisibility(bool, int)));
    QSignalSpy cancels(&w, SIGNAL(on_cancelChildActions()));
    int baseEmissions = 0;
    // The pointer-to-member form names the base class's own signal, so this counter would catch an
    // emission that the text-bound spies miss.
    QObject::connect(&w, &IClsQuizResultsWindow::on_changedQuestionListVisibility, &w,
                     [&baseEmissions](bool, int) { ++baseEmissions; });
    QObject::connect(&w, &IClsQuizResultsWindow::on_cancelChildActions, &w, [&baseEmissions] { ++baseEmissions; });

    // Opening at 472 wide reports the window's width; it does not grow itself.
    ASSERT_EQ(w.frameSize().width(), 472);
    // The click goes through the real handle, so the handle's flag, the list's visibility, the
    // accessible name and the signal are checked as one chain.
    w.trayHandle()->click();
    ASSERT_EQ(visibility.size(), 1);
    EXPECT_EQ(visibility[0][0].toBool(), true);
    EXPECT_EQ(visibility[0][1].toInt(), 472);
    EXPECT_TRUE(w.trayHandle()->isPulledOut());
    EXPECT_TRUE(w.isQuestionListVisible());
    EXPECT_EQ(w.trayHandle()->accessibleName(), QStringLiteral("Question list tray, expanded"));

    // Closing at 666 wide with the 176-wide list reports the width without it.
    w.resize(666, 520);
    // Lets the layout settle so that the list has its final width before the click. The reported
    // width is then 666 - 176 = 490.
    QCoreApplication::processEvents();
    ASSERT_EQ(w.questionListView()->frameSize().width(), 176);
    w.trayHandle()->click();
    ASSERT_EQ(visibility.size(), 2);
    EXPECT_EQ(visibility[1][0].toBool(), false);
    EXPECT_EQ(visibility[1][1].toInt(), 490);
    EXPECT_FALSE(w.trayHandle()->isPulledOut());
    EXPECT_FALSE(w.isQuestionListVisible());
    EXPECT_EQ(w.trayHandle()->accessibleName(), QStringLiteral("Question list tray, collapsed"));
    // Opening and closing each cancelled the child actions once, and neither toggle went through
    // the base's signals.
    EXPECT_EQ(cancels.size(), 2);
    EXPECT_EQ(baseEmissions, 0);

    // A list shown behind the tray's back: warned about, and the toggle
    // follows the tray's flag.
    w.questionListView()->show();
    LogCapture log;
    // The tray flag still says closed although the list is visible. The toggle flips the flag to
    // open, so the list stays shown; going by the list's visibility would have hidden it.
    w.trayHandle()->click();
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("handleTrayClicked")));
    EXPECT_TRUE(w.trayHandle()->isPulledOut());
    EXPECT_TRUE(w.isQuestionListVisible());

    // closeTrayAndHideQuestionView closes it without a signal.
    w.closeTrayAndHideQuestionView();
    EXPECT_FALSE(w.trayHandle()->isPulledOut());
    EXPECT_FALSE(w.isQuestionListVisible());
    // The third emission belongs to the click above; the close added none.
    EXPECT_EQ(visibility.size(), 3);

    // A failed share request is only logged, by the error's name.
    w.shareCheckBox()->blockSignals(true);
    w.shareCheckBox()->setChecked(true);
    w.shareCheckBox()->blockSignals(false);
    // Invoking by name returns false if the slot or the argument's type name does not match, so
    // the assertion also guards the signature.
    ASSERT_TRUE(QMetaObject::invokeMethod(&w, "handleQuizShareRequestError",
                                          Q_ARG(QNetworkReply::NetworkError, QNetworkReply::ContentNotFoundError)));
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("ContentNotFoundError")));
    // The error leaves the tick in place; the slot does not roll the user's choice back.
    EXPECT_TRUE(w.shareCheckBox()->isChecked());
}

TEST(QuizResultsWindow, GridMaskAndGrippersFollowTheAccessibilityMode)
{
    for (bool accessible : {false, true}) {
        SCOPED_TRACE(accessible);
        // Declared before the rig, so the window is built, resized and destroyed with the mode in
        // force.
        AccessibilitySwitch mode(accessible);
        QuizWindowRig rig;
        clsQuizResultsWindow &w = *rig.window;

        auto *main = qobject_cast<QVBoxLayout *>(w.layout());
        ASSERT_NE(main, nullptr);
        ASSERT_EQ(main->count(), 2);
        EXPECT_EQ(main->itemAt(0)->widget(), w.toolbar());
        auto *grid = qobject_cast<QGridLayout *>(main->itemAt(1)->layout());
        ASSERT_NE(grid, nullptr);
        EXPECT_EQ(grid->rowCount(), 3);
        // Cells hold either a nested layout or a widget, and an item answers null for the kind it
        // does not hold. The checks below therefore also fix which kind sits where.
        auto cell = [grid](int row, int column) { return grid->itemAtPosition(row, column); };
        auto *row = qobject_cast<QHBoxLayout *>(cell(0, 0)->layout());
        ASSERT_NE(row, nullptr);
        // List, tray handle, results, cover and grader share one row from left to right. Switching
        // views is a matter of showing and hiding them, not of moving them between layouts.
        const QWidget *expectedRow[] = {w.questionListView(), w.trayHandle(), w.resultContents(), w.quizCoverScreen(),
                                        w.targetGrader()};
        ASSERT_EQ(row->count(), 5);
        for (int i = 0; i < 5; ++i)
            EXPECT_EQ(row->itemAt(i)->widget(), expectedRow[i]) << i;
        auto *share = qobject_cast<QHBoxLayout *>(cell(1, 0)->layout());
        ASSERT_NE(share, nullptr);
        EXPECT_EQ(share->itemAt(0)->widget(), w.shareCheckBox());
        EXPECT_EQ(share->contentsMargins(), QMargins(20, 16, 20, 16));
        // The right gripper spans the content row and the share row, so the same widget is found
        // at both positions.
        EXPECT_EQ(cell(0, 1)->widget(), w.getResultsGripper(SizeGripperTypes::GRIPPER_RIGHT));
        EXPECT_EQ(cell(1, 1)->widget(), w.getResultsGripper(SizeGripperTypes::GRIPPER_RIGHT));
        EXPECT_EQ(cell(2, 0)->widget(), w.getResultsGripper(SizeGripperTypes::GRIPPER_BOTTOM));
        EXPECT_EQ(cell(2, 1)->widget(), w.getResultsGripper(SizeGripperTypes::GRIPPER_CORNER));
        // Row 0 and column 0 take up the extra space when the window grows, while the gripper
        // column keeps its own width.
        EXPECT_EQ(grid->rowStretch(0), 1);
        EXPECT_EQ(grid->columnStretch(0), 1);
        EXPECT_EQ(grid->columnStretch(1), 0);
        EXPECT_EQ(grid->rowMinimumHeight(2), accessible ? 8 : 0);
        for (auto kind :
             {SizeGripperTypes::GRIPPER_RIGHT, SizeGripperTypes::GRIPPER_BOTTOM, SizeGripperTypes::GRIPPER_CORNER}) {
            const QSize minimum = w.getResultsGripper(kind)->minimumSize();
            // Accessibility mode asks for at least 8 in both directions. Otherwise at least one
            // side must be below 8, so a gripper that is always large fails too.
            EXPECT_EQ(minimum.width() >= 8 && minimum.height() >= 8, accessible) << kind;
        }

        // Mask and outline follow every resize; no mask in accessibility mode.
        w.resize(600, 400);
        EXPECT_EQ(w.mask().isEmpty(), accessible);
        if (!accessible) {
            EXPECT_EQ(w.mask(), QRegion(0, 0, 600, 400));
        }
        const QPainterPath &path = w.framePath();
        // The outline is one less than the window each way, 600 by 400 giving 599 by 399, so a
        // line drawn along its right and bottom edges stays inside the widget.
        EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 599, 399));
        EXPECT_TRUE(path.contains(QPointF(0.5, 0.5))); // square top corners
        EXPECT_TRUE(path.contains(QPointF(598.5, 0.5)));
        EXPECT_FALSE(path.contains(QPointF(0.5, 398.5))); // rounded bottom corners
        EXPECT_FALSE(path.contains(QPointF(598.5, 398.5)));
        // This point lies 3 in from the left and bottom edges. Together with the excluded points
        // 0.5 in, it bounds the rounding: a circular corner passes with a radius of roughly 1.7 to
        // 10.2.
        EXPECT_TRUE(path.contains(QPointF(3, 396)));
    }
}

TEST(QuizResultsWindow, MiniToolbarHoldsLabelAndFourButtons)
{
    {
        // A toolbar is never narrower than 330, whatever the window.
        ToolbarRig toolbars;
        QWidget host;
        host.resize(200, 200);
        clsQuizResultsWindow child(&host, 0, nullptr);
        // Makes sure the window itself is no wider than 330. Otherwise the toolbar's width below
        // could simply be the window's and would prove no minimum.
        ASSERT_LT(child.width(), 331);
        EXPECT_EQ(child.toolbar()->size(), QSize(330, 42));
    }
    QuizWindowRig rig(0, QSize(600, 520));
    clsQuizResultsWindow &w = *rig.window;
    // The toolbar gets its full width from the layout, so pending events must be handled before
    // positions are read.
    QCoreApplication::processEvents();
    EXPECT_EQ(w.toolbar()->size(), QSize(600, 42));

    // Each button keeps its offset from the toolbar's right edge.
    struct Case
    {
        const char *name;
        QRect rect; // at a toolbar 600 wide
        // Distance from the button's left edge to the toolbar's right edge: for RESULTS.left, 600
        // - 496 = 104.
        int floatRight;
        bool enabled;
        const char *accessibleName;
    };
    const Case cases[] = {
        {"RESULTS.left", QRect(496, 0, 42, 42), 104, false, "Previous Question"},
        {"RESULTS.right", QRect(538, 0, 42, 42), 62, true, "Next Question"},
        {"_TARGET.select", QRect(536, 10, 24, 24), 64, true, ""},
        {"TARGET.delete", QRect(560, 10, 24, 24), 40, false, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString name = QString::fromLatin1(c.name);
        clsSvgActionButton *button = rig.button(c.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(w.toolbar()->getButtonRect(name), c.rect);
        EXPECT_EQ(w.toolbar()->getFloatRight(name), c.floatRight);
        EXPECT_EQ(button->isEnabled(), c.enabled);
        EXPECT_EQ(button->accessibleName(), QString::fromLatin1(c.accessibleName));
        // On a fresh window the results buttons show and both target buttons are hidden. This
        // relies on the rig having shown the window.
        EXPECT_EQ(button->isVisible(), name.startsWith(QLatin1String("RESULTS")));
    }
    EXPECT_EQ(w.toolbar()->getWidget(QStringLiteral("label1"))->geometry().topLeft(), QPoint(16, 8));

    // Group switching by prefix never reaches the select button.
    w.toolbar()->setGroupVisibility(QStringLiteral("TARGET"), true);
    EXPECT_TRUE(rig.button("TARGET.delete")->isVisible());
    // The leading underscore keeps this name from starting with the group's prefix, so it has to
    // be shown and hidden by itself.
    EXPECT_FALSE(rig.button("_TARGET.select")->isVisible());
    w.enableContentsView(true);
    EXPECT_FALSE(rig.button("TARGET.delete")->isVisible());
    EXPECT_FALSE(rig.button("_TARGET.select")->isVisible());
}

TEST(QuizResultsWindow, CoverAndResultsSwitch)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    // Puts grader, tray handle and results buttons into the opposite of their normal state, so
    // that uncovering the results has something to change in each.
    w.targetGrader()->show();
    w.trayHandle()->hide();
    w.toolbar()->setGroupVisibility(QStringLiteral("RESULTS"), false);

    w.enableContentsView(false);
    EXPECT_FALSE(w.resultContents()->isVisible());
    EXPECT_TRUE(w.quizCoverScreen()->isShown());
    EXPECT_FALSE(w.trayHandle()->isVisible()); // kept as it was
    for (auto kind :
         {SizeGripperTypes::GRIPPER_RIGHT, SizeGripperTypes::GRIPPER_BOTTOM, SizeGripperTypes::GRIPPER_CORNER})
        EXPECT_TRUE(w.getResultsGripper(kind)->isVisible());

    // The cover's view button uncovers the results through its window.
    w.quizCoverScreen()->viewButton()->click();
    EXPECT_FALSE(w.quizCoverScreen()->isShown());
    EXPECT_TRUE(w.resultContents()->isVisible());
    EXPECT_FALSE(w.targetGrader()->isVisible());
    EXPECT_TRUE(w.trayHandle()->isVisible());
    // The count is added when the results are uncovered; before that the label ends after the
    // colon. The 1 is the default number of questions.
    EXPECT_EQ(rig.label(), QStringLiteral("Total Questions: 1"));
    EXPECT_TRUE(rig.button("RESULTS.right")->isVisible());
    EXPECT_FALSE(rig.button("TARGET.delete")->isVisible());
}

TEST(QuizResultsWindow, ShowHideRestoresAPulledOutList)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    QSignalSpy cancels(&w, SIGNAL(on_cancelChildActions()));

    // Hiding cancels child actions once. The count stays at 1 through the show further down, so
    // showing must not cancel anything.
    w.handleShowHide(false, true);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(cancels.size(), 1);

    // The tray is out but its list was hidden: showing brings the list back.
    w.trayHandle()->handlePull(true, true);
    w.handleShowHide(true, false);
    EXPECT_TRUE(w.isVisible());
    EXPECT_TRUE(w.isQuestionListVisible());
    EXPECT_EQ(cancels.size(), 1);

    // With the tray in, the list stays hidden.
    w.closeTrayAndHideQuestionView();
    w.handleShowHide(false, false);
    w.handleShowHide(true, false);
    EXPECT_FALSE(w.isQuestionListVisible());
    // A tray close, a hide and a show lie between this check and the last one, and together they
    // add a single cancel.
    EXPECT_EQ(cancels.size(), 2);
}

TEST(QuizResultsWindow, ThemeColoursPaintTheFrame)
{
    QuizWindowRig rig;
    clsQuizResultsWindow &w = *rig.window;
    // The window must start with the manager's current theme colours, before any theme change has
    // been announced to it.
    clsVellTheme *current = rig.toolbars.themes.getCurrent();
    ASSERT_NE(current, nullptr);
    EXPECT_EQ(w.backgroundColor(), current->getColor(QStringLiteral("window/results/background")));
    EXPECT_EQ(w.frameColor(), current->getColor(QStringLiteral("toolbar/window/border")));

    clsVellTheme theme(QStringLiteral("quiz-test"));
    theme.setColor(QStringLiteral("window/results/background"), QColor(10, 200, 30));
    theme.setColor(QStringLiteral("toolbar/window/border"), QColor(4, 5, 6));
    // The slot is called directly with a local theme, so the new colours must come from the
    // argument and not from the manager's current theme.
    w.handleThemeChange(&theme);
    EXPECT_EQ(w.backgroundColor(), QColor(10, 200, 30));
    EXPECT_EQ(w.frameColor(), QColor(4, 5, 6));

    // The share row's free right side shows the window's own background.
    const QImage image = w.grab().toImage();
    const QRect box = w.shareCheckBox()->geometry();
    // Samples x = 472 - 40 = 432 at the checkbox's mid-height, clear of the 20 wide right margin.
    // The box's geometry is in window coordinates because nested layouts make the window its
    // parent.
    EXPECT_EQ(QColor(image.pixel(w.width() - 40, box.center().y())), QColor(10, 200, 30));
}
