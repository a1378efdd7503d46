#include "QuestionListRig.h"
#include "data/clsQuestionResults.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/results/IClsQuizResultsWindow.h"
#include "ui/results/clsVellQuestionListView.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"

#include <QCoreApplication>
#include <QImage>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWheelEvent>

#include <memory>
#include <vector>

#include <gtest/gtest.h>

using questionlisttest::FakeQuizResultsWindow;

namespace {

enum class ListKind { Results, ClassicQuiz, PreAuthoredQuiz, V2Quiz };

class QuestionListTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        list.reset();
        window.reset();
        for (clsQuestionResults *q : std::as_const(questions))
            delete q;
    }

    // The list as its owner of that kind builds it, sized w x h, with n questions.
    void build(ListKind kind, int n, int w = 176, int h = 500)
    {
        const bool isQuiz = kind != ListKind::Results;
        const bool v2 = kind == ListKind::PreAuthoredQuiz || kind == ListKind::V2Quiz;
        const int quizKind = kind == ListKind::PreAuthoredQuiz ? 1 : 0;
        list.reset(); // a child of the window it replaces
        window = std::make_unique<FakeQuizResultsWindow>();
        list = std::make_unique<clsVellQuestionListView>(window.get(), isQuiz, isQuiz ? window.get() : nullptr, v2,
                                                         quizKind);
        window->resize(w, h);
        list->resize(w, h);
        window->show(); // a hidden widget gets its resize only when shown
        for (int i = 0; i < n; ++i)
            questions << new clsQuestionResults(clsUPixmap(120, 75), i + 1, isQuiz, QString());
        list->setQuestionDataList(&questions, 1);
    }

    void click(QEvent::Type type, QPoint pos)
    {
        QMouseEvent event(type, QPointF(pos), list->mapToGlobal(QPointF(pos)), Qt::LeftButton,
                          type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(list.get(), &event);
    }

    void wheel(int delta)
    {
        QWheelEvent event(QPointF(50, 50), list->mapToGlobal(QPointF(50, 50)), QPoint(), QPoint(0, delta), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(list.get(), &event);
    }

    questionlisttest::ToolbarRig rig;
    TestToolbar &toolbar = rig.toolbar;
    QList<clsQuestionResults *> questions;
    std::unique_ptr<FakeQuizResultsWindow> window;
    std::unique_ptr<clsVellQuestionListView> list;
};

TEST_F(QuestionListTest, ThumbnailRowsScrollWithinTheirContent)
{
    build(ListKind::Results, 10);
    const QList<QRect> rects = list->hitRects();
    ASSERT_EQ(rects.size(), 10);
    EXPECT_EQ(rects[0], QRect(QPoint(12, 12), QPoint(145, 100)));
    EXPECT_EQ(rects[1].top(), 12 + 124);
    EXPECT_EQ(list->contentHeight(), 1288);
    EXPECT_EQ(list->scrollBar()->maximum(), 788);
    EXPECT_EQ(list->scrollBar()->geometry(), QRect(176 - 19, 0, 18, 500));

    wheel(120);
    EXPECT_EQ(list->smoothScrollOffset(), 0);
    wheel(-400);
    EXPECT_EQ(list->smoothScrollOffset(), 400);
    EXPECT_EQ(list->scrollBar()->value(), 400);
    EXPECT_EQ(list->hitRects()[0].top(), 12 - 400);
    wheel(-4000);
    EXPECT_EQ(list->smoothScrollOffset(), 788);
    wheel(4000);
    EXPECT_EQ(list->smoothScrollOffset(), 0);
}

TEST_F(QuestionListTest, LayoutAndBarFollowTheOwner)
{
    struct Case
    {
        ListKind kind;
        int displayMode;
        bool thumbnails;
        bool bar;
    };
    const Case cases[] = {
        {ListKind::Results, 1, true, false},         {ListKind::ClassicQuiz, 1, false, true},
        {ListKind::PreAuthoredQuiz, 1, true, false}, {ListKind::PreAuthoredQuiz, 0, false, false},
        {ListKind::V2Quiz, 1, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind) * 10 + c.displayMode);
        build(c.kind, 3, 300, 542);
        list->setQuestionDataList(&questions, c.displayMode);
        list->resize(300, 542);
        EXPECT_EQ(list->usesThumbnailLayout(), c.thumbnails);
        EXPECT_EQ(list->visibleHeight(), c.bar ? 500 : 542);
        const QList<QRect> rects = list->hitRects();
        ASSERT_EQ(rects.size(), 3);
        if (!c.thumbnails) {
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(rects[k], QRect(0, 56 * k, 281, 54));
        }
        clsSvgActionButton *plus = list->getButton(QStringLiteral("QUESTIONLISTVIEW.plus"));
        clsSvgActionButton *minus = list->getButton(QStringLiteral("QUESTIONLISTVIEW.minus"));
        ASSERT_TRUE(plus && minus);
        EXPECT_EQ(plus->isVisibleTo(list.get()), c.bar);
        EXPECT_EQ(minus->isVisibleTo(list.get()), c.bar);
        if (c.bar) {
            EXPECT_EQ(plus->geometry(), QRect(20, 500, 22, 42));
            EXPECT_EQ(minus->geometry(), QRect(49, 500, 22, 42));
        }
        list.reset();
        for (clsQuestionResults *q : std::as_const(questions))
            delete q;
        questions.clear();
    }
}

TEST_F(QuestionListTest, QuizWindowIsTakenOnlyWhenItsKindMatches)
{
    build(ListKind::ClassicQuiz, 2);
    EXPECT_EQ(list->quizResultsWindow(), window.get());
    // The window is a classic one: a list told it sits in another kind finds none.
    build(ListKind::V2Quiz, 2);
    EXPECT_EQ(list->quizResultsWindow(), nullptr);
    build(ListKind::PreAuthoredQuiz, 2);
    EXPECT_EQ(list->quizResultsWindow(), nullptr);
}

TEST_F(QuestionListTest, MakeItemVisibleScrollsByTheMargins)
{
    build(ListKind::Results, 10, 176, 400);
    EXPECT_FALSE(list->makeItemVisible(0));
    EXPECT_TRUE(list->makeItemVisible(3)); // frame bottom 472
    EXPECT_EQ(list->smoothScrollOffset(), 116);
    EXPECT_EQ(list->scrollBar()->value(), 116);

    ASSERT_TRUE(list->setSmoothScrollOffset(300));
    EXPECT_TRUE(list->makeItemVisible(2)); // frame top -40
    EXPECT_EQ(list->smoothScrollOffset(), 248);
    EXPECT_TRUE(list->makeItemVisible(0)); // near the top: back to 0
    EXPECT_EQ(list->smoothScrollOffset(), 0);

    LogCapture log;
    EXPECT_FALSE(list->makeItemVisible(10));
    EXPECT_FALSE(list->setSmoothScrollOffset(0));
    EXPECT_TRUE(log.anyContains(QStringLiteral("index out of range: 10")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("- no change")));
}

TEST_F(QuestionListTest, NavigationSignalsCarryQuestionNumbers)
{
    build(ListKind::Results, 3);
    QSignalSpy about(list.get(), &clsVellQuestionListView::on_selectionAboutToChange);
    QSignalSpy changed(list.get(), &clsVellQuestionListView::on_currentSelectionChanged);

    EXPECT_TRUE(list->canNavigateForward());
    EXPECT_FALSE(list->canNavigateBackward());
    EXPECT_EQ(list->navigateRelative(-1), -1);
    EXPECT_EQ(list->navigateRelative(1), 0);
    EXPECT_EQ(list->navigateRelative(5), 2);
    EXPECT_FALSE(list->canNavigateForward());
    EXPECT_EQ(list->getCurrentlySelectedQuestionNumber(), qMakePair(3, questions[2]));
    EXPECT_EQ(about.count(), 2);

    about.clear();
    changed.clear();
    EXPECT_EQ(list->navigateAbsolute(2), 2); // re-announcement
    EXPECT_TRUE(list->refreshQuestionViewIfSelected(questions[2]));
    EXPECT_FALSE(list->refreshQuestionViewIfSelected(questions[0]));
    EXPECT_EQ(list->navigateAbsolute(7), 2);
    EXPECT_EQ(about.count(), 0);
    ASSERT_EQ(changed.count(), 2);
    EXPECT_EQ(changed[0][0].toInt(), 3);

    EXPECT_TRUE(list->setSelection(2)); // always announced in full
    EXPECT_EQ(about.count(), 1);
    EXPECT_FALSE(list->setSelection(3));

    changed.clear();
    list->unselect();
    list->unselect();
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 0);
    EXPECT_EQ(list->getCurrentlySelectedQuestionNumber(), qMakePair(0, static_cast<clsQuestionResults *>(nullptr)));
    EXPECT_EQ(list->getCurrentlySelectedQuestionType(), 0);
}

TEST_F(QuestionListTest, ToolbarArrowKeysMoveWithoutWrapping)
{
    build(ListKind::Results, 6, 176, 400);
    emit toolbar.on_keyUpArrow();
    EXPECT_EQ(list->selectedIndex(), -1);
    emit toolbar.on_keyDownArrow();
    EXPECT_EQ(list->selectedIndex(), 0);
    for (int i = 0; i < 3; ++i)
        emit toolbar.on_keyDownArrow();
    EXPECT_EQ(list->selectedIndex(), 3);
    EXPECT_EQ(list->smoothScrollOffset(), 116); // row 3 brought into view
    for (int i = 0; i < 5; ++i)
        emit toolbar.on_keyDownArrow();
    EXPECT_EQ(list->selectedIndex(), 5);
    emit toolbar.on_keyUpArrow();
    EXPECT_EQ(list->selectedIndex(), 4);
}

TEST_F(QuestionListTest, DownArrowWithASingleQuestionSelectsNothing)
{
    build(ListKind::Results, 1);
    LogCapture log;
    list->handleKeyDownArrow();
    EXPECT_EQ(list->selectedIndex(), -1);
    EXPECT_FALSE(list->canNavigateForward());
    EXPECT_TRUE(log.anyContains(QStringLiteral("cannot move ahead")));
}

TEST_F(QuestionListTest, DeletedQuestionsLeaveTheRowsAndPullTheSelectionBack)
{
    build(ListKind::Results, 3);
    ASSERT_TRUE(list->setSelection(2));
    QSignalSpy changed(list.get(), &clsVellQuestionListView::on_currentSelectionChanged);
    LogCapture log;

    questions[2]->setQuestionState(clsQuestionResults::STATE_DELETED);
    list->setQuestionDataList(&questions, 1);
    EXPECT_EQ(list->listLength(), 2);
    EXPECT_EQ(list->selectedIndex(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 2);
    EXPECT_TRUE(log.anyContains(QStringLiteral("adjusting current selection down from")));

    // A null entry and an earlier deletion: numbers stay shown row + 1.
    questions[0]->setQuestionState(clsQuestionResults::STATE_DELETED);
    questions.insert(1, nullptr);
    EXPECT_EQ(list->handleCompressList(false), 3);
    EXPECT_EQ(list->listLength(), 1);
    EXPECT_EQ(list->getCurrentlySelectedQuestionNumber(), qMakePair(1, questions[2]));
    questions.removeAt(1);

    questions[1]->setQuestionState(clsQuestionResults::STATE_DELETED);
    changed.clear();
    list->setQuestionDataList(&questions, 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 0);
    EXPECT_EQ(list->selectedIndex(), -1);
}

TEST_F(QuestionListTest, ClicksSelectFramesOnly)
{
    build(ListKind::Results, 3);
    QSignalSpy about(list.get(), &clsVellQuestionListView::on_selectionAboutToChange);
    QSignalSpy changed(list.get(), &clsVellQuestionListView::on_currentSelectionChanged);
    QSignalSpy clicked(list.get(), &clsVellQuestionListView::on_currentSelectionClicked);
    QSignalSpy doubled(list.get(), &clsVellQuestionListView::on_currentSelectionDoubleClicked);

    click(QEvent::MouseButtonRelease, QPoint(145, 124 + 100)); // row 1's bottom-right edge
    EXPECT_EQ(list->selectedIndex(), 1);
    ASSERT_EQ(changed.count(), 1);
    EXPECT_EQ(changed[0][0].toInt(), 2);
    EXPECT_EQ(about.count(), 1);

    click(QEvent::MouseButtonRelease, QPoint(50, 150)); // the selected row again
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(about.count(), 1);
    ASSERT_EQ(clicked.count(), 2);
    EXPECT_EQ(clicked[1][0].toInt(), 2);

    LogCapture log;
    click(QEvent::MouseButtonRelease, QPoint(50, 110)); // caption of row 0
    EXPECT_EQ(list->selectedIndex(), 1);
    EXPECT_EQ(clicked.count(), 2);
    EXPECT_TRUE(log.anyContains(QStringLiteral("revert to previous")));

    click(QEvent::MouseButtonDblClick, QPoint(50, 260));
    ASSERT_EQ(doubled.count(), 1);
    EXPECT_EQ(doubled[0][0].toInt(), 3);
    EXPECT_EQ(list->selectedIndex(), 1);
}

TEST_F(QuestionListTest, QuizButtonsFollowTheQuestionCount)
{
    struct Case
    {
        int count;
        int delta;
        bool plus;
        bool minus;
    };
    const Case cases[] = {{1, 0, true, false},  {2, 0, true, true},    {2, -1, true, false},
                          {199, 0, true, true}, {199, 1, false, true}, {200, 0, false, true}};
    build(ListKind::ClassicQuiz, 0);
    clsSvgActionButton *plus = list->getButton(QStringLiteral("QUESTIONLISTVIEW.plus"));
    clsSvgActionButton *minus = list->getButton(QStringLiteral("QUESTIONLISTVIEW.minus"));
    ASSERT_TRUE(plus && minus);
    QList<clsQuestionResults *> names;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count * 10 + c.delta);
        names.clear();
        for (int i = 0; i < c.count; ++i)
            names << nullptr;
        list->setQuestionDataList(&names, 1);
        list->updateQuizButtonState(c.delta);
        EXPECT_EQ(plus->isEnabled(), c.plus);
        EXPECT_EQ(minus->isEnabled(), c.minus);
    }
    list->disableQuestionListViewQuizButtons();
    EXPECT_FALSE(plus->isEnabled() || minus->isEnabled());
    list->disableQuizMinusButton();
    EXPECT_TRUE(plus->isEnabled());
    EXPECT_FALSE(minus->isEnabled());
    list->enableQuestionListViewQuizButtons();
    EXPECT_TRUE(plus->isEnabled() && minus->isEnabled());
    list->setQuestionDataList(&questions, 1);
}

TEST_F(QuestionListTest, ButtonRegistryLookups)
{
    build(ListKind::ClassicQuiz, 1);
    LogCapture log;
    EXPECT_EQ(list->getButton(QStringLiteral("QUESTIONLISTVIEW.none")), nullptr);
    EXPECT_TRUE(list->getButtonRect(QStringLiteral("nope")).isNull());
    EXPECT_EQ(list->getFloatLeft(QStringLiteral("nope")), 0);
    EXPECT_EQ(list->getFloatLeft(QStringLiteral("QUESTIONLISTVIEW.minus")), 49);
    EXPECT_TRUE(log.anyContains(QStringLiteral("no such button: \"QUESTIONLISTVIEW.none\"")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("no such button rc:")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("no such floatright:")));

    list->setGroupVisibility(QStringLiteral("questionlistview.PL"), false);
    EXPECT_FALSE(list->getButton(QStringLiteral("QUESTIONLISTVIEW.plus"))->isVisibleTo(list.get()));
    EXPECT_TRUE(list->getButton(QStringLiteral("QUESTIONLISTVIEW.minus"))->isVisibleTo(list.get()));
}

TEST_F(QuestionListTest, PaintDrawsSelectedFrameAndBar)
{
    build(ListKind::ClassicQuiz, 3, 300, 300);
    ASSERT_TRUE(list->setSelection(1));
    const QImage image = list->grab().toImage();
    // Compact rows: row 1 selected (pitch 56), row 0 not.
    EXPECT_EQ(QColor(image.pixel(140, 56)), clsVellQuestionListView::SELECTION_FRAME_COLOR);
    EXPECT_NE(QColor(image.pixel(140, 0)), clsVellQuestionListView::SELECTION_FRAME_COLOR);
    EXPECT_EQ(QColor(image.pixel(150, 280)), list->barColor());
    EXPECT_EQ(list->getScrollingPageSize(), 3);

    window->hide();
    LogCapture log;
    list->grab();
    EXPECT_TRUE(log.anyContains(QStringLiteral("paint while invisible?")));
}

} // namespace
