#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"

#include "BarChartRig.h"
#include "support/ActivateWindow.h"
#include "support/LogCapture.h"
#include "ui/customcontrols/clsSvgActionButton.h"

#include <gtest/gtest.h>

#include <QScrollArea>
#include <QStringList>

namespace {

// Every signal of a bar, in order, as "name(argument)".
class HBarSignals
{
public:
    // The connections have no receiver object that would end them, so they last as long as the
    // bar. This recorder must therefore still exist whenever the bar emits; the looping tests
    // delete the bar while the recorder is in scope.
    explicit HBarSignals(clsVellBarChartHorizontalBar *bar)
    {
        using B = clsVellBarChartHorizontalBar;
        QObject::connect(bar, &B::on_click, [this](B *) { seen << QStringLiteral("click"); });
        QObject::connect(bar, &B::on_toggleBest, [this](B *) { seen << QStringLiteral("toggleBest"); });
        // The label is read while the signal is delivered, so the recorded text also shows that
        // the record was updated before the bar reported the change.
        QObject::connect(bar, &B::on_editTextChanged, [this](clsVellBarData *d) {
            seen << QStringLiteral("editTextChanged(%1)").arg(d->getLabel());
        });
        QObject::connect(bar, &B::on_preferredChanged,
                         [this](clsVellBarData *) { seen << QStringLiteral("preferred"); });
        QObject::connect(bar, &B::on_addCorrectAnswerButtonClicked, [this] { seen << QStringLiteral("add"); });
        QObject::connect(bar, &B::on_editCorrectAnswerButtonClicked,
                         [this](QString &label) { seen << QStringLiteral("edit(%1)").arg(label); });
        QObject::connect(bar, &B::on_deleteCorrectAnswerButtonClicked,
                         [this](B *) { seen << QStringLiteral("delete"); });
    }
    // Empties the list as it returns it, so each check sees only the signals since the previous
    // one.
    QStringList take()
    {
        const QStringList out = seen;
        seen.clear();
        return out;
    }
    QStringList seen;
};

// The two Other kinds both carry the record's isOther flag and differ only in m_isQuiz. NoData
// leaves the bar without a record, which its handlers have to cope with.
enum class RowKind { Ordinary, PollOther, QuizOther, NoData };

class HorizontalBar : public ::testing::Test
{
protected:
    // A child widget counts as visible only while its parent is shown, so the chart is shown
    // before a bar is made.
    HorizontalBar() { rig.chart.show(); }

    // The bar is a child of the chart and is destroyed with it unless a test deletes it earlier.
    // With the default size of 600 by 80 the pixel positions in the tests below hold; another
    // width moves everything that is anchored on the right.
    clsVellBarChartHorizontalBar *makeBar(RowKind kind, const QString &label, int count = 1, int w = 600, int h = 80)
    {
        auto *bar = new clsVellBarChartHorizontalBar(&rig.chart, false);
        if (kind != RowKind::NoData) {
            clsVellBarData *data = rig.makeData(label, count, kind != RowKind::Ordinary);
            // Set before the bar receives the record, so the bar never sees a quiz row as a poll
            // row.
            data->m_isQuiz = kind == RowKind::QuizOther;
            bar->setData(data);
        }
        bar->setGeometry(0, 0, w, h);
        bar->show();
        bar->grab(); // painting places the controls
        return bar;
    }

    BarChartRig rig;
};

TEST_F(HorizontalBar, GeometryFollowsWidthAndGrading)
{
    struct Case
    {
        int width;
        clsVellBarData::GRADESELECTION_t selection;
        int barWidth, percentX, countX;
    };
    // The track is the row width less 44 px, so 600 gives 556. The percentage starts 96 px from
    // the right edge and the count another 44 px before it. Either grade moves both 37 px to the
    // left: 300 - 96 - 37 = 167, and 167 - 44 = 123.
    const Case cases[] = {
        {600, clsVellBarData::SELECTION_UNGRADED, 556, 504, 460},
        {600, clsVellBarData::SELECTION_CORRECT, 556, 467, 423},
        {300, clsVellBarData::SELECTION_INCORRECT, 256, 167, 123},
    };
    auto *bar = makeBar(RowKind::Ordinary, QStringLiteral("x"));
    for (const Case &c : cases) {
        bar->data()->m_selection = c.selection;
        bar->calculateLayout(QSize(c.width, 80));
        EXPECT_EQ(bar->barWidth(), c.barWidth);
        EXPECT_EQ(bar->percentX(), c.percentX) << c.width << " " << c.selection;
        EXPECT_EQ(bar->countX(), c.countX);
        // The badge keeps its distance of 46 px from the right edge whatever the grade, which is
        // why the texts have to give way and not the badge.
        EXPECT_EQ(bar->bestBadgeRect(), QRect(c.width - 46, 24, 22, 22));
    }
}

TEST_F(HorizontalBar, FillLengthAndColourFollowPercentageGradingAndResponseType)
{
    struct Case
    {
        IVellBarChartHost::RESPONSE_t type;
        clsVellBarData::GRADESELECTION_t selection;
        int count, sum;
        const char *colourKey;
        int length; // of the 556 px track (indent 0) or 482 px (graded, indent 37)
    };
    // Percentages are rounded to whole numbers first, then the pixel length is cut down. 1 of 200
    // is 0.5 %, rounded to 1 %, and 1 % of 482 px is 4.82, so 4 px. 1 of 201 falls just below one
    // half, rounds to 0 and paints no fill. The anonymous case is graded correct, yet its response
    // type sets the colour.
    const Case cases[] = {
        {IVellBarChartHost::RESPONSE_UNGRADED, clsVellBarData::SELECTION_UNGRADED, 1, 4, "barchart/ungraded", 139},
        {IVellBarChartHost::RESPONSE_GRADED, clsVellBarData::SELECTION_CORRECT, 1, 2, "barchart/graded/correct", 241},
        {IVellBarChartHost::RESPONSE_GRADED, clsVellBarData::SELECTION_INCORRECT, 1, 200, "barchart/graded/incorrect",
         4},
        {IVellBarChartHost::RESPONSE_UNGRADED, clsVellBarData::SELECTION_NEUTRAL, 3, 3, "barchart/anon", 556},
        {IVellBarChartHost::RESPONSE_UNGRADED, clsVellBarData::SELECTION_PARTIALLY_CORRECT, 1, 4,
         "barchart/graded/partially/correct", 139},
        {IVellBarChartHost::RESPONSE_ANONYMOUS, clsVellBarData::SELECTION_CORRECT, 1, 4, "barchart/anon", 139},
        {IVellBarChartHost::RESPONSE_CONFIDENCE, clsVellBarData::SELECTION_UNGRADED, 1, 4, "barchart/confidence/rating",
         139},
        {IVellBarChartHost::RESPONSE_UNGRADED, clsVellBarData::SELECTION_UNGRADED, 1, 201, "barchart/ungraded", 0},
    };
    for (const Case &c : cases) {
        // Records point to this variable and hold no copy of it, so the assignment changes the
        // base of the percentage for the bar made next.
        rig.sum = c.sum;
        auto *bar = makeBar(RowKind::Ordinary, QStringLiteral("answer"), c.count);
        bar->data()->m_selection = c.selection;
        bar->setResponseType(c.type);
        const QImage image = bar->grab().toImage();
        const QRect fill = pixelsOfColour(image, barThemeColor(c.colourKey));
        // For the case with no fill the bounding box is null and its width 0, so the same
        // comparison covers it.
        EXPECT_EQ(fill.width(), c.length) << c.colourKey << " " << c.count << "/" << c.sum;
        if (c.length > 0) {
            EXPECT_EQ(fill.height(), 15);
            // The track begins at 20 px; a graded bar adds its indent of 37 px, giving 57.
            EXPECT_EQ(fill.left(), c.type == IVellBarChartHost::RESPONSE_GRADED ? 57 : 20);
        }
        // Otherwise the bar would stay in the chart until the fixture ends, with the next one
        // stacked on the same place.
        delete bar;
    }
}

TEST_F(HorizontalBar, CountAndPercentageShowEvenWithoutRespondents)
{
    rig.sum = 0;
    auto *bar = makeBar(RowKind::Ordinary, QStringLiteral("answer"), 0);
    const QImage image = bar->grab().toImage();
    // The pixel near the top right corner serves as the background colour. The probed area is 116
    // px wide from countX, 460 to 576, which is where the track ends, so it spans both texts. A
    // sum of 0 must still yield a percentage of 0.
    EXPECT_TRUE(hasPixelOtherThan(image, image.pixelColor(599, 5), QRect(bar->countX(), 12, 116, 24)))
        << "count 0 and (0%) are drawn";
    EXPECT_TRUE(pixelsOfColour(image, barThemeColor("barchart/ungraded")).isNull()) << "empty track";
    EXPECT_FALSE(pixelsOfColour(image, barThemeColor("barchart/horizontal/brush")).isNull());
}

TEST_F(HorizontalBar, MouseReleasesByRowKindAndPlace)
{
    struct Case
    {
        const char *what;
        RowKind kind;
        const char *label;
        clsVellBarData::PREFERRED_t preferred;
        bool hoverVisible;
        QPoint at;
        QStringList expected;
        const char *logged;
    };
    // Each point lies inside the control it is named after in a bar of 600 by 80: the star badge
    // covers x 554 to 575, and edit starts at 521. The places of star and delete overlap, so the
    // star cases use ordinary rows and the delete case a poll's other row.
    const QPoint star(565, 35), add(100, 40), edit(531, 40), del(566, 40), elsewhere(300, 70);
    // clang-format off
    const Case cases[] = {
        {"ordinary row", RowKind::Ordinary, "a", clsVellBarData::PREFERRED_NA, true, elsewhere, {"click"}, nullptr},
        {"star without preference", RowKind::Ordinary, "a", clsVellBarData::PREFERRED_NA, true, star, {"click"},
         nullptr},
        {"star of a correct answer", RowKind::Ordinary, "a", clsVellBarData::PREFERRED_NOT, true, star,
         {"toggleBest"}, nullptr},
        {"grading disabled", RowKind::Ordinary, "a", clsVellBarData::PREFERRED_NOT, false, star, {}, nullptr},
        {"add on empty other", RowKind::PollOther, "", clsVellBarData::PREFERRED_NA, true, add, {"add"},
         "Add correct answer button clicked on other bar"},
        {"add with grading disabled", RowKind::PollOther, "", clsVellBarData::PREFERRED_NA, false, add, {}, nullptr},
        {"beside add", RowKind::PollOther, "", clsVellBarData::PREFERRED_NA, true, elsewhere, {},
         "Clicked outside all buttons of other bar. Ignoring"},
        {"edit", RowKind::PollOther, "42", clsVellBarData::PREFERRED_NA, true, edit, {"edit(42)"},
         "Edit correct answer button clicked on other bar"},
        {"delete", RowKind::PollOther, "42", clsVellBarData::PREFERRED_NA, true, del, {"delete"},
         "Delete correct answer button clicked on other bar"},
        {"add place on filled other", RowKind::PollOther, "42", clsVellBarData::PREFERRED_NA, true, add, {},
         "Clicked outside all buttons of other bar. Ignoring"},
        {"quiz answer key row", RowKind::QuizOther, "key", clsVellBarData::PREFERRED_NA, true, elsewhere, {},
         "Clicked outside all buttons of other bar. Ignoring"},
        {"no data", RowKind::NoData, "", clsVellBarData::PREFERRED_NA, true, elsewhere, {"click"}, nullptr},
    };
    // clang-format on
    for (const Case &c : cases) {
        auto *bar = makeBar(c.kind, QString::fromLatin1(c.label));
        if (bar->data()) {
            // Every record is graded correct, so a missing toggleBest comes from the preference,
            // the row kind or disabled grading and not from the grade.
            bar->data()->m_selection = clsVellBarData::SELECTION_CORRECT;
            bar->data()->m_preferred = c.preferred;
        }
        // Passing false is how these tests put a bar into the state with grading disabled;
        // releases are then dropped, even on the star or the add button.
        bar->handleHoverVisibility(c.hoverVisible);
        HBarSignals seen(bar);
        LogCapture log;
        sendMouse(bar, QEvent::MouseButtonRelease, c.at);
        EXPECT_EQ(seen.take(), c.expected) << c.what;
        // A null entry means that the log is not checked, not that it has to be empty.
        if (c.logged) {
            EXPECT_TRUE(log.anyContains(QString::fromLatin1(c.logged))) << c.what;
        }
        delete bar;
    }
}

// Disabling grading stops the other bar from reacting, but its controls remain laid out and
// painted. Which ones appear depends on the label: an empty one offers add, a filled one edit and
// delete.
TEST_F(HorizontalBar, OtherBarKeepsItsControlsWhileGradingIsDisabled)
{
    auto *empty = makeBar(RowKind::PollOther, QString());
    empty->handleHoverVisibility(false);
    empty->grab();
    EXPECT_TRUE(empty->isAddButtonShown());
    EXPECT_EQ(empty->addRect(), QRect(26, 30, 157, 20));

    auto *filled = makeBar(RowKind::PollOther, QStringLiteral("42"));
    filled->handleHoverVisibility(false);
    filled->grab();
    EXPECT_FALSE(filled->isAddButtonShown());
    // Delete ends at 576, flush with the track's right end, and edit sits 15 px to its left.
    EXPECT_EQ(filled->deleteRect(), QRect(556, 30, 20, 20));
    EXPECT_EQ(filled->editRect(), QRect(521, 30, 20, 20));
    // No label is written while grading is disabled: the text area stays blank.
    const QImage image = filled->grab().toImage();
    EXPECT_FALSE(hasDarkPixel(image, QRect(20, 12, 400, 30)));
}

TEST_F(HorizontalBar, SelectionKeysAndArrows)
{
    struct Case
    {
        const char *what;
        RowKind kind;
        clsVellBarData::GRADESELECTION_t selection;
        bool hoverVisible;
        bool clicks;
    };
    // An other row answers the selection keys only when it is graded correct, unlike an ordinary
    // row, which needs no grade. A mouse release beside the buttons of a correct other row gives
    // no click, so keys and mouse differ here. Disabled grading silences the keys as well.
    const Case cases[] = {
        {"ordinary", RowKind::Ordinary, clsVellBarData::SELECTION_UNGRADED, true, true},
        {"ordinary, grading disabled", RowKind::Ordinary, clsVellBarData::SELECTION_UNGRADED, false, false},
        {"poll other not correct", RowKind::PollOther, clsVellBarData::SELECTION_UNGRADED, true, false},
        {"poll other correct", RowKind::PollOther, clsVellBarData::SELECTION_CORRECT, true, true},
        {"quiz key correct", RowKind::QuizOther, clsVellBarData::SELECTION_CORRECT, true, true},
        {"no data", RowKind::NoData, clsVellBarData::SELECTION_UNGRADED, true, true},
    };
    for (const Case &c : cases) {
        auto *bar = makeBar(c.kind, QStringLiteral("k"));
        if (bar->data())
            bar->data()->m_selection = c.selection;
        bar->handleHoverVisibility(c.hoverVisible);
        HBarSignals seen(bar);
        // The key counts as handled even where it selects nothing, so the expected result is true
        // in every case and only the number of signals varies.
        for (int key : {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter})
            EXPECT_TRUE(sendKey(bar, key)) << c.what;
        EXPECT_EQ(seen.take().size(), c.clicks ? 3 : 0) << c.what;
        rig.chart.keys.clear();
        for (int key : {Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})
            sendKey(bar, key);
        // Arrows belong to the chart, which must receive each of them once and in order, also from
        // bars that ignore the selection keys.
        EXPECT_EQ(rig.chart.keys, (QList<int>{Qt::Key_Left, Qt::Key_Up, Qt::Key_Right, Qt::Key_Down})) << c.what;
        EXPECT_TRUE(seen.take().isEmpty());
        delete bar;
    }
}

TEST_F(HorizontalBar, TabbingToARowOutsideTheWindowScrollsTheChart)
{
    struct Case
    {
        int y;
        Qt::FocusReason reason;
        bool scrolls;
    };
    // Two conditions must both hold: the focus came by Tab or Backtab, and the row lies outside
    // the window. The cut is between 10000 and 10001 below and is crossed at -5 above. A mouse
    // press on a row outside must not make the chart jump.
    const Case cases[] = {{10001, Qt::TabFocusReason, true},
                          {5000, Qt::TabFocusReason, false},
                          {-5, Qt::BacktabFocusReason, true},
                          {10001, Qt::MouseFocusReason, false},
                          {10000, Qt::TabFocusReason, false}};
    rig.sum = 4;
    auto *bar = makeBar(RowKind::Ordinary, QStringLiteral("a"));
    for (const Case &c : cases) {
        // The bar is reused across the cases, so requests from the previous one have to be dropped
        // first.
        rig.chart.scrolledTo.clear();
        bar->move(0, c.y);
        sendFocus(bar, QEvent::FocusIn, c.reason);
        EXPECT_EQ(rig.chart.scrolledTo.size(), c.scrolls ? 1 : 0) << c.y << " " << c.reason;
    }
    // 1 of 4 gives the 25 percent, and a count of 1 takes the singular "response".
    EXPECT_EQ(bar->accessibleName(), QStringLiteral("Answer a, 1 response, 25 percent, not graded"));

    // The poll's own answer never names a percentage.
    auto *other = makeBar(RowKind::PollOther, QStringLiteral("42"), 3);
    sendFocus(other, QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_EQ(other->accessibleName(), QStringLiteral("Answer 42, 3 responses, not graded"));
}

TEST_F(HorizontalBar, CompletedEditReplacesTheLabel)
{
    struct Case
    {
        RowKind kind;
        const char *typed;
        const char *label;
    };
    // Only the exact word "Other", typed into an other row of a poll or quiz, stands for no answer
    // and is stored as an empty label. The comparison is case-sensitive, so "other" is kept, and
    // an ordinary row keeps either spelling.
    const Case cases[] = {{RowKind::PollOther, "Other", ""},
                          {RowKind::PollOther, "other", "other"},
                          {RowKind::QuizOther, "Other", ""},
                          {RowKind::Ordinary, "Other", "Other"},
                          {RowKind::PollOther, "3.14", "3.14"}};
    for (const Case &c : cases) {
        auto *bar = makeBar(c.kind, QStringLiteral("before"));
        EXPECT_EQ(bar->inPlaceEdit()->maxLength(), 140);
        EXPECT_EQ(bar->inPlaceEdit()->placeholderText(), QStringLiteral("Other"));
        HBarSignals seen(bar);
        // The editor has to be shown first, because completing an edit is ignored while it is
        // hidden.
        bar->inPlaceEdit()->show();
        bar->inPlaceEdit()->setPlainText(QString::fromLatin1(c.typed));
        sendKey(bar->inPlaceEdit(), Qt::Key_Return);
        EXPECT_EQ(bar->data()->getLabel(), QString::fromLatin1(c.label)) << c.typed;
        // The list holds exactly one entry: a completed edit is reported once, with the label as
        // stored and not as typed.
        EXPECT_EQ(seen.take(), QStringList{QStringLiteral("editTextChanged(%1)").arg(QString::fromLatin1(c.label))});
        EXPECT_TRUE(bar->inPlaceEdit()->isHidden());
        delete bar;
    }
}

TEST_F(HorizontalBar, CancelledOrIgnoredEditsKeepTheLabel)
{
    auto *bar = makeBar(RowKind::PollOther, QStringLiteral("keep"));
    HBarSignals seen(bar);
    bar->inPlaceEdit()->show();
    bar->inPlaceEdit()->setPlainText(QStringLiteral("typed"));
    // Escape hides the editor without touching the record, and a later completion finds it hidden
    // and does nothing.
    sendKey(bar->inPlaceEdit(), Qt::Key_Escape);
    EXPECT_TRUE(bar->inPlaceEdit()->isHidden());
    bar->finishEditing(true); // hidden: ignored
    EXPECT_EQ(bar->data()->getLabel(), QStringLiteral("keep"));
    EXPECT_TRUE(seen.take().isEmpty());

    // Losing the focus completes.
    bar->inPlaceEdit()->show();
    // The editor still holds the text of the cancelled edit, so "typed" reaches the record now
    // without being entered again.
    sendFocus(bar->inPlaceEdit(), QEvent::FocusOut, Qt::MouseFocusReason);
    EXPECT_EQ(bar->data()->getLabel(), QStringLiteral("typed"));

    auto *empty = makeBar(RowKind::NoData, QString());
    LogCapture log(LogCapture::Typed);
    // Without a record there is nowhere to store the text; the handler has to log a critical
    // message and return.
    empty->handleInPlaceCompleted();
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("unexpected null")));
}

// Preference moves one way through this handler: an answer that is not correct is left alone, a
// correct one becomes preferred, and a preferred one stays so with a warning.
TEST_F(HorizontalBar, BestClickedMakesOnlyACorrectAnswerPreferred)
{
    auto *bar = makeBar(RowKind::Ordinary, QStringLiteral("a"));
    HBarSignals seen(bar);
    bar->handleBestClicked();
    EXPECT_EQ(bar->data()->getPreferred(), clsVellBarData::PREFERRED_NA) << "not correct";
    bar->data()->setCorrect();
    bar->handleBestClicked();
    EXPECT_EQ(bar->data()->getPreferred(), clsVellBarData::PREFERRED_YES);
    // The single entry also covers the first call, which must not have emitted anything.
    EXPECT_EQ(seen.take(), QStringList{QStringLiteral("preferred")});
    LogCapture log(LogCapture::Warnings);
    bar->handleBestClicked();
    EXPECT_TRUE(seen.take().isEmpty());
    EXPECT_TRUE(log.anyContains(QStringLiteral("cannot make this item un-preferred")));
}

TEST_F(HorizontalBar, RequiredHeightGrowsWithTheLabel)
{
    auto *bar = makeBar(RowKind::Ordinary, QStringLiteral("short"));
    const int oneLine = bar->requiredHeight(300);
    EXPECT_GT(oneLine, 50);
    // The label is changed behind the bar's back, so the height has to be measured anew on each
    // call and not remembered from the last one.
    bar->data()->m_label = QStringLiteral("many words that will not fit on one line of a narrow row at all");
    EXPECT_GT(bar->requiredHeight(120), oneLine);
    // 80 letters without a space offer no word boundary, so wrapping at words alone would leave
    // this label on one line.
    bar->data()->m_label = QString(80, QLatin1Char('w'));
    EXPECT_GT(bar->requiredHeight(120), oneLine) << "a word longer than the row breaks anywhere";

    auto *other = makeBar(RowKind::PollOther, QString());
    const int emptyOther = other->requiredHeight(300);
    other->data()->m_label = QStringLiteral("Other");
    // The word "Other" in an other row is measured like an empty label, matching how a completed
    // edit treats it.
    EXPECT_EQ(other->requiredHeight(300), emptyOther);
}

class HorizontalBarAccessible : public HorizontalBar
{
protected:
    // Constructed before the test body runs, so the bars made there already come up in
    // accessibility form.
    AccessibilitySwitch flag{true};
};

TEST_F(HorizontalBarAccessible, ControlsAreButtonsInTabOrder)
{
    ASSERT_TRUE(activate(&rig.chart));
    auto *bar = makeBar(RowKind::PollOther, QString());
    ASSERT_TRUE(bar->isAccessibilityForm());
    EXPECT_EQ(bar->focusPolicy(), Qt::StrongFocus);
    EXPECT_TRUE(bar->addButton()->isVisible());
    EXPECT_FALSE(bar->editButton()->isVisible());
    // The real button takes the same rectangle that the painted add control has in the ordinary
    // form.
    EXPECT_EQ(bar->addButton()->geometry(), QRect(26, 30, 157, 20));
    EXPECT_EQ(bar->addButton()->accessibleName(), QStringLiteral("Add Correct Answer"));
    EXPECT_EQ(bar->nextInFocusChain(), bar->addButton());

    HBarSignals seen(bar);
    bar->addButton()->click();
    // This point lies on the add button but is sent to the bar, which must leave it to the button;
    // otherwise one press would count twice.
    sendMouse(bar, QEvent::MouseButtonRelease, QPoint(100, 40));
    EXPECT_EQ(seen.take(), QStringList{QStringLiteral("add")}) << "the bar itself ignores clicks";

    bar->data()->m_label = QStringLiteral("42");
    bar->data()->setSelection(clsVellBarData::SELECTION_CORRECT, clsVellBarData::PREFERRED_YES);
    // The grab makes the bar re-read its record: add gives way to edit and delete, and a correct,
    // preferred answer shows the filled star.
    bar->grab();
    EXPECT_FALSE(bar->addButton()->isVisible());
    ASSERT_TRUE(bar->editButton()->isVisible());
    ASSERT_TRUE(bar->starFilledButton()->isVisible());
    EXPECT_FALSE(bar->starEmptyButton()->isVisible());
    // Tab order follows the row from the bar through edit and delete to the star, and has to be
    // relinked when the set of visible buttons changes.
    EXPECT_EQ(bar->nextInFocusChain(), bar->editButton());
    EXPECT_EQ(bar->editButton()->nextInFocusChain(), bar->deleteButton());
    EXPECT_EQ(bar->deleteButton()->nextInFocusChain(), bar->starFilledButton());

    bar->editButton()->click();
    bar->deleteButton()->click();
    bar->starFilledButton()->click();
    EXPECT_EQ(seen.take(),
              (QStringList{QStringLiteral("edit(42)"), QStringLiteral("delete"), QStringLiteral("toggleBest")}));
}

TEST_F(HorizontalBarAccessible, FocusFollowsTheStarThatReplacesTheFocusedOne)
{
    // A widget has keyboard focus only in the active window, so without activation the focus
    // checks below could not succeed.
    ASSERT_TRUE(activate(&rig.chart));
    auto *bar = makeBar(RowKind::Ordinary, QStringLiteral("a"));
    bar->data()->setSelection(clsVellBarData::SELECTION_CORRECT, clsVellBarData::PREFERRED_YES);
    bar->grab();
    bar->starFilledButton()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(bar->starFilledButton()->hasFocus());

    bar->data()->setPreferred(clsVellBarData::PREFERRED_NOT);
    // Painting swaps the stars. Focus must move along with them, since hiding the focused button
    // would otherwise cost a keyboard user their place in the row.
    bar->grab();
    EXPECT_TRUE(bar->starEmptyButton()->hasFocus());
    EXPECT_FALSE(bar->starFilledButton()->isVisible());

    // An incorrect answer has no star at all, so the bar itself is the only place left for the
    // focus.
    bar->data()->setIncorrect(false);
    bar->grab();
    EXPECT_TRUE(bar->hasFocus()) << "with no star left the bar takes the focus";
    EXPECT_FALSE(bar->starEmptyButton()->isVisible());

    // A button tabbed to while its row is outside the window scrolls the chart.
    bar->move(0, 20000);
    // The button is hidden by now, so the focus event is sent to it directly. At 20000 the row is
    // far beyond the limit of 10000, and the button asks for the same scroll as the bar would.
    sendFocus(bar->starEmptyButton(), QEvent::FocusIn, Qt::TabFocusReason);
    EXPECT_EQ(rig.chart.scrolledTo.size(), 1);
}

} // namespace
