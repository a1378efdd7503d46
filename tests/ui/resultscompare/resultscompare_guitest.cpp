/*
 * Drives the window that compares a question's results with the main results window, and checks
 * its geometry, visibility, stored settings and signals. A rig signs in a user, fills the
 * toolbar's question list and builds the main window; its open() then builds and shows the dialog
 * on top of these. Actions arrive as emitted toolbar signals, synthetic events or moves of the
 * native window. Stored sizes are keyed by user, so each rig gets a user id of its own, and a size
 * to be restored has to be stored before open().
 */
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMoveEvent>
#include <QList>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <memory>
#include <vector>

#include "support/NonActivatingPanel.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include "api/clsQuestionTypes.h"
#include "config/clsSettings.h"
#include "data/clsQuestionResults.h"
#include "platforms/PMNotifier.h"
#include "ui/chartview/ChartViewRig.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomList.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/theme/clsVellTheme.h"

namespace {

// The toolbar keeps the session's questions in protected state; tests fill it
// the way the toolbar would.
struct CompareTestQuestions : TestToolbar
{
    // Naming the protected member through the derived struct is what the language allows here. The
    // resulting pointer has the type of a member of the base, so it applies to a toolbar that is
    // not a CompareTestQuestions. The reference returned is the toolbar's own list, so appending
    // and clearing change it in place.
    static QList<clsQuestionResults *> &of(TestToolbar &toolbar)
    {
        return toolbar.*(&CompareTestQuestions::m_questions);
    }
};

// A main results window, a session of n questions behind the active toolbar
// and a signed-in user; compare windows are built on top.
struct CompareRig
{
    // Each test signs in its own user, so stored sizes do not leak between tests.
    explicit CompareRig(const char *userId, int questions = 3)
        : user(QString::fromLatin1(userId))
    {
        toolbars.toolbar.m_userId = user;
        for (int i = 1; i <= questions; ++i) {
            records.push_back(
                chartviewtest::record(clsQuestionTypes::POLL_QUESTION_MC, {{"A", 1}, {"B", i}}, -1, {}, i));
            // The list takes raw pointers while records owns the objects. Growth of the vector
            // moves the unique_ptrs, not what they point to, so the addresses already listed stay
            // valid.
            CompareTestQuestions::of(toolbars.toolbar).append(records.back().get());
        }
        mainWindow = std::make_unique<clsResultsWindow>(nullptr, 0, nullptr, nullptr);
    }
    // The dialog was built on the main window and goes first. The toolbar outlives the records,
    // since members are destroyed in reverse order, so its list is emptied before they go and is
    // not left with dangling pointers.
    ~CompareRig()
    {
        compare.reset();
        mainWindow.reset();
        // Objects released with deleteLater() wait for an event loop, and none runs here;
        // delivering the event by hand destroys them while the records still exist.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        CompareTestQuestions::of(toolbars.toolbar).clear();
    }
    // Assigning builds the new dialog before the previous one is destroyed, so a test that needs
    // the old one gone first resets compare itself. The returned reference dies with the next
    // open() or reset.
    clsResultsCompare &open(int questionNumber, bool listVisible)
    {
        compare = std::make_unique<clsResultsCompare>(questionNumber, listVisible, mainWindow.get());
        compare->show();
        return *compare;
    }
    // Results in the upper part of the screen, under the compare window
    // centred on it.
    clsResultsCompare &openOverShownResults()
    {
        const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
        // On a 1920 by 1040 area starting at 0,0 this covers x 709 to 1208 and y 40 to 559. A 472
        // by 375 dialog centred there spans y 333 to 707, so the two overlap, which the tests of
        // moving clear depend on.
        mainWindow->setGeometry(QRect(available.center().x() - 250, available.top() + 40, 500, available.height() / 2));
        mainWindow->show();
        return open(1, false);
    }
    QString key(const QString &keyTemplate) const { return clsSettings::userKey(keyTemplate, user); }
    int selectedNumber() const { return compare->resultsWindow()->getCurrentlySelectedQuestionNumber().first; }

    QString user;
    AccessibilitySwitch accessibility{false};
    ToolbarRig toolbars;
    std::vector<std::unique_ptr<clsQuestionResults>> records;
    std::unique_ptr<clsResultsWindow> mainWindow;
    std::unique_ptr<clsResultsCompare> compare;
};

QRect centredOnScreen(QSize size)
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size,
                               QGuiApplication::primaryScreen()->availableGeometry());
}

} // namespace

TEST(ResultsCompare, ConstructionEmbedsNumberedResultsWindowInCentredDialog)
{
    CompareRig rig("compare-construct");
    // Other tests in the same process may have advanced the counter, so the expected numbers are
    // relative to its value here.
    const int first = clsResultsCompare::g_nextInstance;
    clsResultsCompare &dialog = rig.open(2, false);

    // The main window is passed to the constructor but does not become the parent, so the dialog's
    // lifetime rests with its unique_ptr and not with the main window.
    EXPECT_EQ(dialog.parentWidget(), nullptr);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Compare Question"));
    EXPECT_EQ(dialog.minimumSize(), QSize(456, 341));
    EXPECT_EQ(dialog.geometry(), centredOnScreen(QSize(472, 375)));

    const QColor background = rig.toolbars.themes.getCurrent()->getColor(QStringLiteral("window/results/background"));
    ASSERT_TRUE(background.isValid());
    // Two hex digits per channel with leading zeros: a colour of 10, 20, 30 gives #0a141e.
    EXPECT_EQ(dialog.styleSheet(), QString::asprintf("background-color: #%02x%02x%02x;", background.red(),
                                                     background.green(), background.blue()));

    // Layout: the hidden compact bar, then the embedded window.
    clsResultsWindow *embedded = dialog.resultsWindow();
    ASSERT_NE(embedded, nullptr);
    ASSERT_EQ(dialog.layout()->count(), 2);
    EXPECT_EQ(dialog.layout()->itemAt(0)->widget(), dialog.compactToolbar());
    EXPECT_EQ(dialog.layout()->itemAt(1)->widget(), embedded);
    EXPECT_FALSE(dialog.compactToolbar()->isVisible());
    EXPECT_TRUE(embedded->isVisible());
    EXPECT_EQ(embedded->getInstance(), first);
    EXPECT_EQ(embedded->getCompareWindow(), &dialog);
    EXPECT_EQ(rig.selectedNumber(), 2);
    EXPECT_FALSE(embedded->isQuestionListVisible());

    // Compact bar: label, the expand button and the close button.
    auto *label = qobject_cast<QLabel *>(dialog.compactToolbar()->getWidget(QStringLiteral("label1")));
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->text(), QStringLiteral("Poll Results"));
    EXPECT_EQ(label->font().weight(), QFont::Weight(600));
    ASSERT_NE(dialog.compactToolbar()->getButton(QStringLiteral("RESULTS.expand")), nullptr);

    // Outside accessibility mode: a panel at the pop-up level.
    PMNotifier *notifier = PMNotifier::getInstance();
    // Its results window's answer and feedback editors take the keyboard
    // only when clicked.
    expectNonActivatingPanel(&dialog);
    EXPECT_EQ(notifier->showLevel(dialog.winId()), 1001);

    // Numbers are never reused, even after a window is gone.
    rig.compare.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(rig.open(1, false).resultsWindow()->getInstance(), first + 1);
    // The counter holds the number the next window will get: from 5, the two windows take 5 and 6
    // and it ends at 7.
    EXPECT_EQ(clsResultsCompare::g_nextInstance, first + 2);
}

TEST(ResultsCompare, QuestionListVisibilitySetsMinimumWidth)
{
    CompareRig rig("compare-listwidth");
    clsResultsCompare &dialog = rig.open(3, true);
    EXPECT_TRUE(dialog.resultsWindow()->isQuestionListVisible());
    EXPECT_EQ(rig.selectedNumber(), 3);
    // Room for the list raises the minimum to 630, and as the default width of 472 is below that,
    // the dialog opens at exactly 630.
    EXPECT_EQ(dialog.minimumWidth(), 630);
    EXPECT_EQ(dialog.width(), 630);

    // The minimum follows the flag alone; neither 999 nor 0 in the second argument shows up in it.
    dialog.handleQuestionListVisibilityChange(false, 999);
    EXPECT_EQ(dialog.minimumWidth(), 456);
    dialog.handleQuestionListVisibilityChange(true, 0);
    EXPECT_EQ(dialog.minimumWidth(), 630);
}

TEST(ResultsCompare, SavedSizeIsUsedUnlessADimensionIsNotPositive)
{
    struct Case
    {
        const char *user;
        QSize saved;
        QSize expected;
    };
    // Both dimensions have to be positive for a stored size to count; 0 by 410 and 600 by -5 each
    // fail on one.
    for (const Case &c :
         {Case{"compare-saved", QSize(520, 410), QSize(520, 410)}, Case{"compare-zero", QSize(0, 410), QSize(456, 341)},
          Case{"compare-negative", QSize(600, -5), QSize(456, 341)}}) {
        SCOPED_TRACE(c.user);
        CompareRig rig(c.user);
        clsSettings().setDirectValue(rig.key(clsSettings::UI_COMPAREWINDOW_SIZE), c.saved);
        clsResultsCompare &dialog = rig.open(1, false);
        // A rejected size leaves the layout's size, never below the minimum.
        EXPECT_GE(dialog.width(), c.expected.width());
        EXPECT_GE(dialog.height(), c.expected.height());
        if (c.saved.width() > 0 && c.saved.height() > 0) {
            EXPECT_EQ(dialog.size(), c.expected);
        }
        EXPECT_EQ(dialog.geometry(), centredOnScreen(dialog.size()));
    }
}

TEST(ResultsCompare, CollapseFromEmbeddedWindowAndExpandRestoreSize)
{
    CompareRig rig("compare-collapse");
    clsSettings().setDirectValue(rig.key(clsSettings::UI_COMPAREWINDOW_SIZE), QSize(500, 420));
    clsResultsCompare &dialog = rig.open(1, false);
    ASSERT_EQ(dialog.size(), QSize(500, 420));
    // Read before collapsing, since the collapsed bar caps the height at 42 and expanding has to
    // lift that cap again.
    const int maxHeight = dialog.maximumHeight();

    // The embedded window's collapse button.
    emit dialog.resultsWindow()->toolbar()->on_actionButton(QStringLiteral("collapse"));
    EXPECT_FALSE(dialog.resultsWindow()->isVisible());
    EXPECT_TRUE(dialog.compactToolbar()->isVisible());
    // The 456 by 341 minimum must give way here, otherwise Qt would keep the dialog from shrinking
    // to the bar.
    EXPECT_EQ(dialog.minimumSize(), QSize(242, 42));
    EXPECT_EQ(dialog.maximumHeight(), 42);
    EXPECT_EQ(dialog.size(), QSize(242, 42));

    // Unknown names change nothing; the compact bar's expand button expands.
    emit dialog.compactToolbar()->on_actionButton(QStringLiteral("select"));
    EXPECT_EQ(dialog.size(), QSize(242, 42));
    emit dialog.compactToolbar()->on_actionButton(QStringLiteral("expand"));
    EXPECT_FALSE(dialog.compactToolbar()->isVisible());
    EXPECT_TRUE(dialog.resultsWindow()->isVisible());
    EXPECT_EQ(dialog.minimumSize(), QSize(456, 341));
    EXPECT_EQ(dialog.maximumHeight(), maxHeight);
    EXPECT_EQ(dialog.size(), QSize(500, 420));
}

// With the accordions visible the minimum is 441 for one and 521 for two or three; hidden it is
// 341. A positive delta is taken off the height down to that minimum: 600 - 40 gives 560, while
// 600 - 300 would give 300 and stops at 441. Zero or a negative delta leaves 600.
TEST(ResultsCompare, AccordionReportsSetMinimumAndShrinkHeight)
{
    struct Case
    {
        bool visible;
        int accordions;
        int delta;
        int minimum;
        int height;
    };
    CompareRig rig("compare-accordion");
    clsResultsCompare &dialog = rig.open(1, false);
    for (const Case &c : {Case{true, 3, 40, 521, 560}, Case{true, 1, 300, 441, 441}, Case{false, 0, -20, 341, 600},
                          Case{true, 2, 0, 521, 600}}) {
        SCOPED_TRACE(c.accordions);
        dialog.setMinimumHeight(341);
        dialog.resize(472, 600);
        ASSERT_EQ(dialog.size(), QSize(472, 600));
        emit dialog.resultsWindow()->on_changedAccordionResponseVisibility(c.visible, c.accordions, c.delta);
        EXPECT_EQ(dialog.minimumHeight(), c.minimum);
        EXPECT_EQ(dialog.size(), QSize(472, c.height));
    }
}

TEST(ResultsCompare, ArrowKeysMoveEmbeddedSelectionOncePerPressAndEscapeCloses)
{
    CompareRig rig("compare-keys", 4);
    clsResultsCompare &dialog = rig.open(2, true);
    ASSERT_EQ(rig.selectedNumber(), 2);

    EXPECT_TRUE(sendKey(&dialog, Qt::Key_Down));
    EXPECT_EQ(rig.selectedNumber(), 3);
    // The last argument marks the event as auto-repeat, which is what a held key sends.
    // sendEvent() does not take ownership, so the one object on the stack serves twice.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    QCoreApplication::sendEvent(&dialog, &repeat);
    QCoreApplication::sendEvent(&dialog, &repeat);
    EXPECT_EQ(rig.selectedNumber(), 3);
    EXPECT_TRUE(sendKey(&dialog, Qt::Key_Up));
    EXPECT_EQ(rig.selectedNumber(), 2);

    QSignalSpy closed(&dialog, &clsResultsCompare::on_closed);
    EXPECT_TRUE(sendKey(&dialog, Qt::Key_Escape));
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST(ResultsCompare, TheCollapsedBarGoesWithItsResultsAndClosesFromItsButton)
{
    CompareRig rig("compare-bar");
    rig.mainWindow->show();
    clsResultsCompare &dialog = rig.open(1, false);
    clsVellCustomToolbar *bar = dialog.compactToolbar();
    emit dialog.resultsWindow()->toolbar()->on_actionButton(QStringLiteral("collapse"));
    ASSERT_TRUE(bar->isVisible());

    // Both buttons lie inside the bar, clear of each other.
    clsSvgActionButton *expand = bar->getButton(QStringLiteral("RESULTS.expand"));
    clsSvgActionButton *closeButton = bar->getButton(QStringLiteral("RESULTS.close"));
    ASSERT_TRUE(expand && closeButton);
    EXPECT_TRUE(bar->rect().contains(expand->geometry()));
    EXPECT_TRUE(bar->rect().contains(closeButton->geometry()));
    EXPECT_FALSE(expand->geometry().intersects(closeButton->geometry()));

    rig.mainWindow->hide();
    EXPECT_FALSE(dialog.isVisible()) << "the bar stayed after its results were closed";
    // Showing the collapsed bar is refused while its results are hidden: this call leaves it
    // invisible, and it reappears once the main window is shown.
    dialog.show(); // as the toolbar restores its windows after a dialog
    EXPECT_FALSE(dialog.isVisible()) << "the bar came back without its results";
    rig.mainWindow->show();
    EXPECT_TRUE(waitUntil([&] { return dialog.isVisible(); })) << "the bar did not come back with its results";

    QSignalSpy closed(&dialog, &clsResultsCompare::on_closed);
    QTest::mouseClick(closeButton, Qt::LeftButton, Qt::NoModifier, closeButton->rect().center());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(closed.count(), 1);
    // Hiding and showing the results brings back a bar that merely went with them; one closed by
    // its button has to stay away. Queued events run before the check, so a late return would be
    // caught.
    rig.mainWindow->hide();
    rig.mainWindow->show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dialog.isVisible()) << "a closed window came back with the results";
}

TEST(ResultsCompare, TheCollapsedBarMovesClearOfItsResultsAndExpandsWhereItWas)
{
    CompareRig rig("compare-clear");
    const QRect available = QGuiApplication::primaryScreen()->availableGeometry();
    clsResultsCompare &dialog = rig.openOverShownResults();
    ASSERT_TRUE(dialog.frameGeometry().intersects(rig.mainWindow->frameGeometry()));
    const QPoint expandedAt = dialog.pos();

    emit dialog.resultsWindow()->toolbar()->on_actionButton(QStringLiteral("collapse"));
    ASSERT_TRUE(dialog.isCollapsed());
    EXPECT_FALSE(dialog.frameGeometry().intersects(rig.mainWindow->frameGeometry())) << "the bar lies over its results";
    EXPECT_TRUE(available.contains(dialog.frameGeometry()));
    // QRect::bottom() is the last row inside the rectangle, so with results down to y 559 the bar
    // may start at 560.
    EXPECT_GT(dialog.y(), rig.mainWindow->frameGeometry().bottom()) << "the bar went elsewhere than below";

    emit dialog.compactToolbar()->on_actionButton(QStringLiteral("expand"));
    EXPECT_EQ(dialog.pos(), expandedAt);

    // A bar the instructor moved expands where it is.
    emit dialog.resultsWindow()->toolbar()->on_actionButton(QStringLiteral("collapse"));
    const QPoint moved = dialog.pos() + QPoint(30, 5);
    dialog.move(moved);
    emit dialog.compactToolbar()->on_actionButton(QStringLiteral("expand"));
    EXPECT_EQ(dialog.pos(), moved);
}

// The window system, not the dialog, has the last word on where the bar is:
// a window manager that puts the collapsed bar back where it collapsed, over
// its results, has it moved clear on its first report; a move the instructor
// makes through the window system after that is left alone.
TEST(ResultsCompare, TheWindowSystemsFirstPlaceOfTheCollapsedBarIsMovedClearAndTheInstructorsLaterMoveStays)
{
    CompareRig rig("compare-clear-reported");
    clsResultsCompare &dialog = rig.openOverShownResults();
    // The native window must be on screen before positions set through it are reported back;
    // windowHandle() is null until that window has been created.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QWindow *window = dialog.windowHandle();
    ASSERT_NE(window, nullptr);
    // QWindow::setPosition() places the area inside the frame, so positions here are taken from
    // geometry(), not from pos(), which includes the frame.
    const QPoint collapsedAt = dialog.geometry().topLeft();
    const auto barClear = [&] { return !dialog.frameGeometry().intersects(rig.mainWindow->frameGeometry()); };

    // Moves the bar as the window system does; returns once it has told.
    const auto placeThroughWindowSystem = [&](QPoint at) {
        // Listening starts before the move so that no report is missed. yChanged fires only when y
        // changes, so the target must differ in y from the present place.
        QSignalSpy reported(window, &QWindow::yChanged);
        window->setPosition(at);
        return waitUntil([&] {
            // Reports of positions passed on the way may come first, so one match among them is
            // enough.
            return std::any_of(reported.cbegin(), reported.cend(),
                               [&](const QList<QVariant> &y) { return y.value(0).toInt() == at.y(); });
        });
    };

    emit dialog.resultsWindow()->toolbar()->on_actionButton(QStringLiteral("collapse"));
    ASSERT_TRUE(placeThroughWindowSystem(collapsedAt));
    QCoreApplication::processEvents();
    EXPECT_TRUE(barClear()) << "the bar the window manager put back lies over its results";

    // Overlaps the results just as the first report did, but comes second, so it counts as the
    // instructor's move and is left alone.
    const QPoint overResults = rig.mainWindow->geometry().center();
    ASSERT_TRUE(placeThroughWindowSystem(overResults));
    QCoreApplication::processEvents();
    EXPECT_EQ(dialog.geometry().topLeft(), overResults) << "the bar did not stay where the instructor moved it";
}

TEST(ResultsCompare, CloseSavesSizeAndPositionForUserAndHides)
{
    CompareRig rig("compare-close");
    clsSettings().setDirectValue(rig.key(clsSettings::UI_COMPAREWINDOW_SIZE), QSize(480, 390));
    clsResultsCompare &dialog = rig.open(1, false);
    // Differs from the stored 480 by 390, so finding 510 by 430 afterwards shows that closing
    // wrote it.
    dialog.resize(510, 430);
    QSignalSpy closed(&dialog, &clsResultsCompare::on_closed);

    EXPECT_TRUE(dialog.close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(dialog.isVisible());
    clsSettings settings;
    EXPECT_EQ(settings.getDirectValue(rig.key(clsSettings::UI_COMPAREWINDOW_SIZE)).toSize(), QSize(510, 430));
    EXPECT_EQ(settings.getDirectValue(rig.key(clsSettings::UI_COMPAREWINDOW_POSITION)).toPoint(), dialog.pos());

    // The next window of this user opens at the stored size.
    rig.compare.reset();
    EXPECT_EQ(rig.open(1, false).size(), QSize(510, 430));
}

TEST(ResultsCompare, AccessibilityModeTakesToolbarLevelAndThemeChangeRereadsColours)
{
    CompareRig rig("compare-accessible");
    PMNotifier *notifier = PMNotifier::getInstance();
    // The toolbar's level has to be in place before open(), as the dialog is expected to take it
    // over in accessibility mode.
    notifier->setWindowLevel(rig.toolbars.toolbar.winId(), 1500);
    // Switched on after the rig has built the main window and before the dialog exists, so the
    // dialog is the part built in accessibility mode.
    AccessibilitySwitch accessibility(true);
    clsResultsCompare &dialog = rig.open(1, false);
    EXPECT_EQ(notifier->showLevel(dialog.winId()), 1500);
    EXPECT_FALSE(notifier->becomesKeyOnlyIfNeeded(dialog.winId()));

    clsVellTheme dark(QStringLiteral("dark"));
    ASSERT_TRUE(dark.setColor(QStringLiteral("window/results/background"), QColor(10, 20, 30)));
    ASSERT_TRUE(dark.setColor(QStringLiteral("toolbar/window/border"), QColor(40, 50, 60)));
    const QString styleBefore = dialog.styleSheet();
    dialog.handleThemeChange(&dark);
    EXPECT_EQ(dialog.backgroundColor(), QColor(10, 20, 30));
    EXPECT_EQ(dialog.frameColor(), QColor(40, 50, 60));
    // The background set at construction stays as it was.
    EXPECT_EQ(dialog.styleSheet(), styleBefore);
}

TEST(ResultsCompare, MovingOrClosingHidesEmbeddedQuestionMenu)
{
    CompareRig rig("compare-menu");
    clsResultsCompare &dialog = rig.open(1, false);
    clsVellCustomList *menu = dialog.resultsWindow()->resultContents()->contentMenu();
    ASSERT_NE(menu, nullptr);

    menu->show();
    ASSERT_TRUE(menu->isVisible());
    // The event is sent by hand, new position first, and the dialog itself stays put, so the menu
    // goes away through the handler alone.
    QMoveEvent move(dialog.pos() + QPoint(5, 5), dialog.pos());
    QCoreApplication::sendEvent(&dialog, &move);
    EXPECT_FALSE(menu->isVisible());

    menu->show();
    ASSERT_TRUE(menu->isVisible());
    dialog.close();
    EXPECT_FALSE(menu->isVisible());
}
