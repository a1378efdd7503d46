/*
 * Checks the cover that hides quiz results until the user asks for them, using a small host window
 * in place of the real results window. The host implements the owner interface and records each
 * request to switch views, so a test can follow a click from the cover's button to the host and
 * back to hiding the cover. Whether that path works depends on the identity given to the cover
 * matching what the host answers about itself. The remaining tests cover the layout, the texts and
 * the size grippers, which must not resize anything here.
 */
#include "support/LogCapture.h"
#include "ui/customcontrols/clsVellSizeGripper.h"
#include "ui/results/IQuizCoverOwner.h"
#include "ui/results/clsQuizCoverScreen.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLayoutItem>
#include <QMouseEvent>
#include <QPointF>
#include <QPushButton>
#include <QSize>
#include <QSpacerItem>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Decides what the host answers about itself: Classic says no to both questions, and each of the
// others says yes to just one.
enum class CoverHostKind { Classic, SecondGeneration, PreAuthored };

// A results window as the cover sees it: a results panel and the cover in one
// row; its contents switch shows one and hides the other.
class CoverHostWindow : public QWidget, public IQuizCoverOwner
{
public:
    // The kind is what the host really is, while the other two arguments are what the cover is
    // told. Tests let them disagree on purpose to see whether the cover still finds its owner.
    CoverHostWindow(CoverHostKind kind, bool secondGeneration, int coverKind)
        : m_kind(kind)
    {
        resize(600, 400);
        auto *row = new QHBoxLayout(this);
        resultsPanel = new QWidget(this);
        row->addWidget(resultsPanel);
        // Hidden from the start, so showing the window brings up the cover alone.
        resultsPanel->hide();
        cover = new clsQuizCoverScreen(nullptr, this, true, this, secondGeneration, coverKind);
        row->addWidget(cover);
    }

    void showContentsView(bool show) override
    {
        // Each request is kept in order, so a test can tell one call from several and from none.
        contentsCalls.push_back(show);
        resultsPanel->setVisible(show);
        if (show)
            cover->hideCover();
        else
            cover->showCover();
    }
    bool isQuizV2ResultsWindow() override { return m_kind == CoverHostKind::SecondGeneration; }
    bool isPreAuthoredResultsWindow() override { return m_kind == CoverHostKind::PreAuthored; }

    QWidget *resultsPanel = nullptr;
    clsQuizCoverScreen *cover = nullptr;
    std::vector<bool> contentsCalls;

private:
    CoverHostKind m_kind;
};

// Plays one drag of 80 px right and 60 px down. The local position stays at (2, 2) and only the
// global one moves, as it would for a gripper that travels with the mouse.
void dragCoverGripper(QWidget *gripper)
{
    const QPointF start = gripper->mapToGlobal(QPointF(2, 2));
    const QPointF points[] = {start, start + QPointF(80, 60), start + QPointF(80, 60)};
    const QEvent::Type types[] = {QEvent::MouseButtonPress, QEvent::MouseMove, QEvent::MouseButtonRelease};
    for (int i = 0; i < 3; ++i) {
        // Follows Qt's rules for mouse events: a move changes no button but reports the left one
        // as held, and a release names the left button as changed while none is held any more.
        const Qt::MouseButton changed = types[i] == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = types[i] == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(types[i], QPointF(2, 2), points[i], changed, held, Qt::NoModifier);
        QCoreApplication::sendEvent(gripper, &event);
    }
}

} // namespace

TEST(QuizCoverScreen, ShowsTheQuestionAndAButtonWithOneAmpersandAndNoMnemonic)
{
    CoverHostWindow window(CoverHostKind::Classic, false, 0);
    window.show();
    QLabel *label = window.cover->sharingLabel();
    QPushButton *button = window.cover->viewButton();

    EXPECT_EQ(label->text(), QStringLiteral("You may be sharing your screen, do you want to view the results?"));
    EXPECT_TRUE(label->wordWrap());
    EXPECT_EQ(label->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);
    // In a button text Qt draws a doubled ampersand as one character. A single one would be
    // swallowed and make the next character a keyboard mnemonic, which the check below rules out.
    EXPECT_EQ(button->text(), QStringLiteral("View Answers && Results"));
    EXPECT_TRUE(QKeySequence::mnemonic(button->text()).isEmpty());
    EXPECT_TRUE(button->isVisible());
    EXPECT_TRUE(label->isVisible());
}

TEST(QuizCoverScreen, LaysOutTextAndButtonWithGrippersOnTheRightAndBottom)
{
    CoverHostWindow window(CoverHostKind::Classic, false, 0);
    // Showing the window activates the layouts, so the label has its final geometry for the last
    // check.
    window.show();
    clsQuizCoverScreen *cover = window.cover;
    auto *grid = qobject_cast<QGridLayout *>(cover->layout());
    ASSERT_NE(grid, nullptr);

    struct Cell
    {
        SizeGripperTypes::_GripperType kind;
        int row;
        int column;
    };
    // The grid is two by two: the content column fills (0, 0) and the grippers take the remaining
    // three cells.
    for (const Cell &c : {Cell{SizeGripperTypes::GRIPPER_RIGHT, 0, 1}, Cell{SizeGripperTypes::GRIPPER_BOTTOM, 1, 0},
                          Cell{SizeGripperTypes::GRIPPER_CORNER, 1, 1}}) {
        auto *gripper = qobject_cast<clsVellSizeGripper *>(cover->getGripper(c.kind));
        ASSERT_NE(gripper, nullptr) << int(c.kind);
        EXPECT_EQ(gripper->gripperType(), c.kind);
        EXPECT_EQ(grid->itemAtPosition(c.row, c.column)->widget(), gripper) << int(c.kind);
    }
    auto *column = qobject_cast<QVBoxLayout *>(grid->itemAtPosition(0, 0)->layout());
    ASSERT_NE(column, nullptr);
    ASSERT_EQ(column->count(), 5);
    // From the top the column holds a 50 px gap, the text, a spacer with no height, the button
    // row, and a spacer that takes up whatever is left.
    EXPECT_EQ(column->itemAt(0)->spacerItem()->sizeHint(), QSize(40, 50));
    EXPECT_EQ(column->itemAt(1)->widget(), cover->sharingLabel());
    EXPECT_EQ(column->itemAt(2)->spacerItem()->sizeHint(), QSize(40, 0));
    auto *buttonRow = qobject_cast<QHBoxLayout *>(column->itemAt(3)->layout());
    ASSERT_NE(buttonRow, nullptr);
    ASSERT_EQ(buttonRow->count(), 3);
    // A spacer on either side of the button keeps it off the row's edges.
    EXPECT_NE(buttonRow->itemAt(0)->spacerItem(), nullptr);
    EXPECT_EQ(buttonRow->itemAt(1)->widget(), cover->viewButton());
    EXPECT_NE(buttonRow->itemAt(2)->spacerItem(), nullptr);
    EXPECT_EQ(column->itemAt(4)->spacerItem()->expandingDirections(), Qt::Horizontal | Qt::Vertical);
    // The text sits 50 px below the top of the cover.
    EXPECT_EQ(cover->sharingLabel()->geometry().top(), 50);
}

// For kind 1 the host must be pre-authored and the generation flag makes no difference. For kind 0
// the flag has to agree with the host: false resolves for Classic and true for SecondGeneration,
// but not the other way round.
TEST(QuizCoverScreen, ResolvesItsWindowOnlyWhenTheGivenIdentityMatches)
{
    struct Case
    {
        CoverHostKind host;
        bool secondGeneration;
        int kind;
        bool resolves;
    };
    const Case cases[] = {
        {CoverHostKind::Classic, false, 0, true},     {CoverHostKind::SecondGeneration, true, 0, true},
        {CoverHostKind::PreAuthored, true, 1, true},  {CoverHostKind::PreAuthored, false, 1, true},
        {CoverHostKind::Classic, true, 0, false},     {CoverHostKind::SecondGeneration, false, 0, false},
        {CoverHostKind::PreAuthored, true, 0, false}, {CoverHostKind::Classic, false, 1, false},
    };
    for (const Case &c : cases) {
        CoverHostWindow window(c.host, c.secondGeneration, c.kind);
        // The host has two bases, so the cast selects the interface part, whose address can differ
        // from that of the widget part.
        EXPECT_EQ(window.cover->quizResultsWindow(), c.resolves ? static_cast<IQuizCoverOwner *>(&window) : nullptr)
            << int(c.host) << " " << c.secondGeneration << " " << c.kind;
    }
    QWidget plain;
    // An ordinary widget does not implement the owner interface, so it gives null just as a
    // missing window does.
    EXPECT_EQ(clsQuizCoverScreen(nullptr, &plain, true, &plain, false, 0).quizResultsWindow(), nullptr);
    EXPECT_EQ(clsQuizCoverScreen(nullptr, &plain, true, nullptr, false, 0).quizResultsWindow(), nullptr);
}

TEST(QuizCoverScreen, ShownFlagFollowsShowAndHideCoverNotVisibility)
{
    CoverHostWindow window(CoverHostKind::Classic, false, 0);
    window.show();
    clsQuizCoverScreen *cover = window.cover;
    EXPECT_TRUE(cover->isVisible());
    // The cover is visible only because its parent was shown. The flag waits for showCover, so it
    // says that the cover was put up on purpose.
    EXPECT_FALSE(cover->isShown());

    cover->showCover();
    EXPECT_TRUE(cover->isVisible());
    EXPECT_TRUE(cover->isShown());

    cover->hideCover();
    EXPECT_FALSE(cover->isVisible());
    EXPECT_FALSE(cover->isShown());
}

TEST(QuizCoverScreen, ViewButtonUncoversTheResultsOfItsWindow)
{
    CoverHostWindow window(CoverHostKind::PreAuthored, true, 1);
    window.show();
    window.showContentsView(false);
    // Drops the false recorded by the preparation above, leaving only what the click causes.
    window.contentsCalls.clear();
    ASSERT_TRUE(window.cover->isShown());
    ASSERT_FALSE(window.resultsPanel->isVisible());

    // The cover does not hide itself here: it calls showContentsView(true) on its owner, and the
    // host then hides the cover and shows the panel.
    window.cover->viewButton()->click();

    EXPECT_EQ(window.contentsCalls, std::vector<bool>{true});
    EXPECT_FALSE(window.cover->isVisible());
    EXPECT_FALSE(window.cover->isShown());
    EXPECT_TRUE(window.resultsPanel->isVisible());
}

TEST(QuizCoverScreen, ViewButtonWithoutAKnownWindowLeavesTheCoverUp)
{
    // A classic window that told its cover it is pre-authored: no owner.
    CoverHostWindow window(CoverHostKind::Classic, true, 1);
    window.show();
    window.cover->showCover();

    window.cover->viewButton()->click();

    // With no owner there is nobody to call, so the results stay hidden instead of the cover
    // vanishing over an empty window.
    EXPECT_TRUE(window.contentsCalls.empty());
    EXPECT_TRUE(window.cover->isVisible());
    EXPECT_TRUE(window.cover->isShown());
    EXPECT_FALSE(window.resultsPanel->isVisible());
}

TEST(QuizCoverScreen, UnknownGripperKindWarnsOnceAndGivesTheCorner)
{
    CoverHostWindow window(CoverHostKind::Classic, false, 0);
    LogCapture log(LogCapture::Warnings);

    QWidget *gripper = window.cover->getGripper(static_cast<SizeGripperTypes::_GripperType>(3));

    // This second call asks for a known kind and adds no warning, so the log below still holds the
    // single line from the unknown value 3.
    EXPECT_EQ(gripper, window.cover->getGripper(SizeGripperTypes::GRIPPER_CORNER));
    EXPECT_EQ(log.lines(), QStringList{QStringLiteral("getGripper unexpected value 3")});
}

TEST(QuizCoverScreen, DraggingTheCoversGrippersResizesNothing)
{
    CoverHostWindow window(CoverHostKind::Classic, false, 0);
    window.show();
    const QSize windowSize = window.size();
    const QSize coverSize = window.cover->size();
    for (auto kind :
         {SizeGripperTypes::GRIPPER_RIGHT, SizeGripperTypes::GRIPPER_BOTTOM, SizeGripperTypes::GRIPPER_CORNER}) {
        auto *gripper = qobject_cast<clsVellSizeGripper *>(window.cover->getGripper(kind));
        ASSERT_NE(gripper, nullptr);
        dragCoverGripper(gripper);
        // Layout changes are posted as events; running them first means a late resize would be
        // caught by the size checks.
        QCoreApplication::processEvents();
        EXPECT_FALSE(gripper->isDragging()) << int(kind);
        EXPECT_EQ(window.size(), windowSize) << int(kind);
        EXPECT_EQ(window.cover->size(), coverSize) << int(kind);
    }
}
