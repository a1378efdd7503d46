#include <gtest/gtest.h>

#include <QAccessible>
#include <QList>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <memory>

#include "AccessibleRig.h"
#include "support/LogCapture.h"
#include "ui/accessibility/AnswerBarAccessible.h"
#include "ui/accessibility/BarChartAccessible.h"
#include "ui/accessibility/DataTableCellAccessible.h"
#include "ui/accessibility/SvgButtonAccessible.h"
#include "ui/barchart/ChartRig.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/customcontrols/ClsDataTableCell.h"
#include "ui/customcontrols/clsSvgActionButton.h"

namespace {

const QString kButtonImage = QStringLiteral(":/resources/images/check-thick.svg");

class AccessibleCharts : public ::testing::Test
{
protected:
    InstalledAccessibilityFactory factory;
};

struct ChartTypeCase
{
    int display;
    int response;
    const char *expected;
};

TEST_F(AccessibleCharts, ChartIsNamedByItsLayoutAndResponseType)
{
    const ChartTypeCase cases[] = {
        {0, 0, "Vertical bar chart showing ungraded responses"},
        {1, 1, "Horizontal bar chart showing graded responses"},
        {1, 2, "Horizontal bar chart showing anonymous responses"},
        {2, 3, "Horizontal bar chart without labels showing confidence ratings"},
        {3, 7, "Bar chart"},
    };
    for (const ChartTypeCase &c : cases) {
        ChartRig rig(c.display);
        rig.chart->setResponseType(static_cast<clsVellBarChart::RESPONSE_t>(c.response));
        QAccessibleInterface *iface = accessibleOf(rig.chart.get());
        ASSERT_NE(dynamic_cast<BarChartAccessible *>(iface), nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.expected));
        EXPECT_EQ(iface->role(), QAccessible::Chart);
    }
}

TEST_F(AccessibleCharts, ChartTellsItsHighlightedBarAndHowToUseIt)
{
    ChartRig rig(VellChartKinds::DISPLAY_VERTICAL);
    rig.add(QStringLiteral("A"), 3);
    rig.add(QStringLiteral("B"), 1);
    QAccessibleInterface *iface = accessibleOf(rig.chart.get());
    ASSERT_NE(iface, nullptr);

    EXPECT_EQ(iface->text(QAccessible::Value), QString());
    rig.chart->handleHilightNextResponseOnResultsChart();
    ASSERT_EQ(rig.chart->getCurrentBarIndex(), 0);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("Bar 1 selected"));

    const QString usage = QStringLiteral(". Use Tab to navigate, Space or Enter to select correct answer");
    EXPECT_EQ(iface->text(QAccessible::Description),
              QStringLiteral("Interactive bar chart displaying poll or quiz response data") + usage);
    rig.chart->setToolTip(QStringLiteral("Votes per answer"));
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("Votes per answer") + usage);
    rig.chart->setAccessibleName(QStringLiteral("Results"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Results"));

    rig.chart->setEnabled(false);
    EXPECT_TRUE(iface->state().disabled);
    EXPECT_TRUE(iface->state().focusable);
}

TEST_F(AccessibleCharts, ButtonsInsideBarsAreChildrenOfTheChart)
{
    ChartRig rig(VellChartKinds::DISPLAY_VERTICAL);
    rig.add(QStringLiteral("A"), 3);
    rig.add(QStringLiteral("B"), 1);
    const QList<clsVellBarChartVerticalBar *> bars = rig.chart->verticalBars();
    ASSERT_EQ(bars.size(), 2);

    auto makeButton = [](QWidget *parent, bool visible, Qt::FocusPolicy policy) {
        auto *button = new clsSvgActionButton(parent, kButtonImage);
        button->setFocusPolicy(policy);
        button->setVisible(visible);
        return button;
    };
    clsSvgActionButton *counted = makeButton(bars.at(0), true, Qt::StrongFocus);
    makeButton(bars.at(1), false, Qt::StrongFocus);
    makeButton(bars.at(1), true, Qt::NoFocus);
    auto *other = new QPushButton(bars.at(1));
    other->show();
    clsSvgActionButton *counted2 = makeButton(bars.at(1), true, Qt::TabFocus);

    QAccessibleInterface *chartIface = accessibleOf(rig.chart.get());
    auto *chart = dynamic_cast<BarChartAccessible *>(chartIface);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->collectReparentedButtons(), (QList<QWidget *>{counted, counted2}));

    const int base = chart->QAccessibleWidget::childCount();
    EXPECT_EQ(chart->childCount(), base + 2);
    QAccessibleInterface *buttonIface = accessibleOf(counted2);
    EXPECT_EQ(chart->child(base + 1), buttonIface);
    EXPECT_EQ(chart->child(base + 2), nullptr);
    EXPECT_EQ(chart->indexOfChild(buttonIface), base + 1);
    EXPECT_EQ(chart->indexOfChild(accessibleOf(bars.at(0))),
              chart->QAccessibleWidget::indexOfChild(accessibleOf(bars.at(0))));
    EXPECT_EQ(chart->indexOfChild(accessibleOf(other)), -1);
    EXPECT_EQ(buttonIface->parent(), chartIface);

    // The bars report none of them.
    EXPECT_EQ(accessibleOf(bars.at(0))->childCount(), 0);
    EXPECT_EQ(accessibleOf(bars.at(0))->child(0), nullptr);
}

struct HintCase
{
    const char *what;
    int display;
    bool other;
    bool correct;
    bool grading;
    bool hinted;
};

TEST_F(AccessibleCharts, AnswerBarHintsAtCorrectnessOnlyWhileTheChartGrades)
{
    const HintCase cases[] = {
        {"vertical, grading", 0, false, false, true, true},
        {"vertical, no grading", 0, false, false, false, false},
        {"horizontal, grading", 1, false, false, true, true},
        {"horizontal other, ungraded", 1, true, false, true, false},
        {"horizontal other, correct", 1, true, true, true, true},
        {"horizontal other, correct, no grading", 1, true, true, false, false},
    };
    for (const HintCase &c : cases) {
        ChartRig rig(c.display);
        clsVellBarData *data = rig.add(c.other ? QString() : QStringLiteral("A"), 2, c.other);
        if (c.correct)
            data->setSelection(clsVellBarData::SELECTION_CORRECT, clsVellBarData::PREFERRED_NA);
        if (c.grading)
            rig.chart->enableGrading();
        else
            rig.chart->disableGrading();
        QWidget *bar = c.display == 0 ? static_cast<QWidget *>(rig.chart->verticalBars().at(0))
                                      : static_cast<QWidget *>(rig.chart->horizontalBars().at(0));
        QAccessibleInterface *iface = accessibleOf(bar);
        ASSERT_NE(dynamic_cast<AnswerBarAccessible *>(iface), nullptr) << c.what;
        EXPECT_EQ(iface->text(QAccessible::Help),
                  c.hinted ? QStringLiteral("Press Space or Enter to change correctness.") : QString())
            << c.what;
    }
}

TEST_F(AccessibleCharts, AnswerBarTextsRoleAndRect)
{
    ChartRig rig(VellChartKinds::DISPLAY_VERTICAL);
    rig.add(QStringLiteral("A"), 2);
    clsVellBarChartVerticalBar *bar = rig.chart->verticalBars().at(0);
    bar->setAccessibleDescription(QStringLiteral("not read"));
    QAccessibleInterface *iface = accessibleOf(bar);
    ASSERT_NE(iface, nullptr);

    bar->setAccessibleName(QString());
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("Answer Bar"));
    bar->setAccessibleName(QStringLiteral("A, 2 votes"));
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("A, 2 votes"));
    EXPECT_EQ(iface->text(QAccessible::Description), QString());
    {
        LogCapture log;
        EXPECT_EQ(iface->text(QAccessible::UserText), QString());
        EXPECT_TRUE(log.anyContains(QStringLiteral("returning empty to prevent parent fallback")));
    }
    EXPECT_EQ(iface->role(), QAccessible::Graphic);
    EXPECT_EQ(iface->rect(), QRect(bar->mapToGlobal(QPoint(0, 0)), bar->size()));
    bar->hide();
    EXPECT_EQ(iface->rect(), QRect());
}

// A results chart of a lecture has a bar per answer: the factories and the
// bars' interfaces log once per class of widget in its window, not once per bar.
TEST_F(AccessibleCharts, ALecturesBarsLogTheFactoryLinesOncePerClass)
{
    constexpr int kBars = 30;
    LogCapture log;
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL);
    for (int i = 0; i < kBars; ++i)
        rig.add(QStringLiteral("answer %1").arg(i), i + 1);
    ASSERT_EQ(rig.chart->horizontalBars().size(), kBars);
    for (clsVellBarChartHorizontalBar *bar : rig.chart->horizontalBars())
        EXPECT_NE(dynamic_cast<AnswerBarAccessible *>(accessibleOf(bar)), nullptr);
    const QStringList lines = log.lines();
    for (const char *line : {"Combo-related class not handled: \"clsVellBarChartHorizontalBar\"",
                             "CustomList-related class not handled: \"clsVellBarChartHorizontalBar\"",
                             "CustomSettingsList-related class not handled: \"clsVellBarChartHorizontalBar\"",
                             "Created custom accessible interface for \"clsVellBarChartHorizontalBar\"",
                             "AnswerBarAccessible created for widget:"})
        EXPECT_EQ(lines.filter(QString::fromLatin1(line)).size(), 1) << line;
}

TEST_F(AccessibleCharts, BarsWithoutTopLabelFallThroughToQt)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL);
    LogCapture log;
    rig.add(QStringLiteral("A"), 2);
    ASSERT_EQ(rig.chart->horizontalBarsNoTopLabel().size(), 1);
    QAccessibleInterface *iface = accessibleOf(rig.chart->horizontalBarsNoTopLabel().at(0));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(dynamic_cast<AnswerBarAccessible *>(iface), nullptr);
    // The chain's order shows in the order of the lines.
    const QStringList lines = log.lines();
    int previous = -1;
    for (const char *line : {"Combo-related class not handled:", "CustomList-related class not handled:",
                             "CustomSettingsList-related class not handled:", "Chart-related class not handled:"}) {
        const int at =
            lines.indexOf(QString::fromLatin1(line) + QStringLiteral(" \"clsVellBarChartHorizontalBarNoTopLabel\""));
        EXPECT_GT(at, previous) << line;
        previous = at;
    }
}

struct ButtonNameCase
{
    const char *name;
    const char *text;
    const char *description;
    const char *expected;
};

TEST_F(AccessibleCharts, SvgButtonNameJoinsNameAndDescription)
{
    const ButtonNameCase cases[] = {
        {"", "", "Starts the poll", "Starts the poll"},
        {"Start", "", "Starts the poll", "Start. Starts the poll"},
        {"", "Go", "", "Go"},
        {"Start", "Go", "", "Start"},
    };
    for (const ButtonNameCase &c : cases) {
        clsSvgActionButton button(nullptr, kButtonImage);
        button.setAccessibleName(QString::fromUtf8(c.name));
        button.setText(QString::fromUtf8(c.text));
        button.setToolTip(QString::fromUtf8(c.description));
        QAccessibleInterface *iface = accessibleOf(&button);
        ASSERT_NE(dynamic_cast<SvgButtonAccessible *>(iface), nullptr);
        EXPECT_EQ(iface->text(QAccessible::Name), QString::fromUtf8(c.expected)) << c.expected;
        EXPECT_EQ(iface->text(QAccessible::Help), QString::fromUtf8(c.description));
        EXPECT_EQ(iface->text(QAccessible::Value), QString());
        EXPECT_EQ(iface->role(), QAccessible::Button);
    }
}

TEST_F(AccessibleCharts, DescriptionTakesTheFirstOfTheWidgetsHelpTexts)
{
    clsSvgActionButton button(nullptr, kButtonImage);
    auto *iface = dynamic_cast<SvgButtonAccessible *>(accessibleOf(&button));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->getButtonDescription(), QString());
    button.setToolTip(QStringLiteral("tip"));
    EXPECT_EQ(iface->getButtonDescription(), QStringLiteral("tip"));
    button.setStatusTip(QStringLiteral("status"));
    EXPECT_EQ(iface->getButtonDescription(), QStringLiteral("status"));
    button.setWhatsThis(QStringLiteral("what"));
    EXPECT_EQ(iface->getButtonDescription(), QStringLiteral("what"));
    button.setAccessibleDescription(QStringLiteral("described"));
    EXPECT_EQ(iface->text(QAccessible::Description), QStringLiteral("described"));
}

TEST_F(AccessibleCharts, CheckableSvgButtonReportsItsState)
{
    clsSvgActionButton button(nullptr, kButtonImage);
    button.setCheckable(true);
    QAccessibleInterface *iface = accessibleOf(&button);
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("unchecked"));
    EXPECT_TRUE(iface->state().checkable);
    EXPECT_FALSE(iface->state().checked);
    button.setChecked(true);
    button.setDown(true);
    EXPECT_EQ(iface->text(QAccessible::Value), QStringLiteral("checked"));
    EXPECT_TRUE(iface->state().checked);
    EXPECT_TRUE(iface->state().pressed);
}

TEST_F(AccessibleCharts, NotifyUpdatePostsNameChangedThenFocusEvenWithoutClient)
{
    clsSvgActionButton button(nullptr, kButtonImage);
    auto *iface = dynamic_cast<SvgButtonAccessible *>(accessibleOf(&button));
    ASSERT_NE(iface, nullptr);
    auto reader = std::make_shared<RecordingScreenReader>(false);
    SvgButtonAccessible::setScreenReaderOutput(reader);
    LogCapture log;
    iface->notifyAccessibilityUpdate();
    SvgButtonAccessible::setScreenReaderOutput(nullptr);
    EXPECT_EQ(reader->postedFor(&button), (QList<QAccessible::Event>{QAccessible::NameChanged, QAccessible::Focus}));
    const QStringList lines = log.lines();
    const int called = lines.indexOf(QStringLiteral("SvgButtonAccessible::notifyAccessibilityUpdate called"));
    EXPECT_GE(called, 0);
    EXPECT_GT(lines.indexOf(QStringLiteral("Sent NameChanged and Focus events to VoiceOver")), called);
}

TEST_F(AccessibleCharts, DataTableCellRoleAndTexts)
{
    QWidget table;
    table.resize(200, 100);
    auto *header = new ClsDataTableCell(&table);
    header->setCellRole(ClsDataTableCell::HeaderCell);
    header->setText(QStringLiteral("Answer"));
    auto *cell = new ClsDataTableCell(&table);
    cell->setText(QStringLiteral("B"));
    cell->setAccessibleDescription(QStringLiteral("row 1"));
    cell->setGeometry(10, 40, 50, 20);
    table.show();

    QAccessibleInterface *headerIface = accessibleOf(header);
    QAccessibleInterface *cellIface = accessibleOf(cell);
    ASSERT_NE(dynamic_cast<DataTableCellAccessible *>(headerIface), nullptr);
    ASSERT_NE(dynamic_cast<DataTableCellAccessible *>(cellIface), nullptr);
    EXPECT_EQ(headerIface->role(), QAccessible::Button);
    EXPECT_EQ(cellIface->role(), QAccessible::StaticText);
    EXPECT_EQ(cellIface->text(QAccessible::Name), cell->accessibleName());
    EXPECT_FALSE(cell->accessibleName().isEmpty());
    EXPECT_EQ(cellIface->text(QAccessible::Description), QStringLiteral("row 1"));
    EXPECT_EQ(cellIface->text(QAccessible::Value), QString());
    EXPECT_EQ(cellIface->text(QAccessible::Help), QString());
    EXPECT_EQ(cellIface->childCount(), 0);
    EXPECT_EQ(cellIface->rect(), QRect(table.mapToGlobal(QPoint(10, 40)), QSize(50, 20)));

    cell->setFocusPolicy(Qt::NoFocus);
    EXPECT_FALSE(cellIface->state().focusable);
    cell->setFocusPolicy(Qt::StrongFocus);
    EXPECT_TRUE(cellIface->state().focusable);
    cell->setEnabled(false);
    EXPECT_TRUE(cellIface->state().disabled);
}

TEST_F(AccessibleCharts, ServedNamesOverNonWidgetsAreRefusedWithTheirLine)
{
    QObject notAWidget;
    struct Refusal
    {
        QAccessible::InterfaceFactory factory;
        const char *className;
        const char *line;
    };
    const Refusal refusals[] = {
        {&SvgButtonAccessible::factory, "clsSvgActionButton",
         "Failed to cast object to QWidget for clsSvgActionButton"},
        {&SvgButtonAccessible::factory, "clsMainToolbarSvgButton",
         "clsMainToolbarSvgButton object is not a QWidget - may inherit from QObject"},
        {&BarChartAccessible::factory, "clsVellBarChart", "Failed to cast object to QWidget for clsVellBarChart"},
        {&AnswerBarAccessible::factory, "clsVellBarChartHorizontalBar",
         "Failed to cast object to QWidget for \"clsVellBarChartHorizontalBar\""},
        {&DataTableCellAccessible::factory, "ClsDataTableCell", nullptr},
    };
    for (const Refusal &r : refusals) {
        LogCapture log;
        EXPECT_EQ(r.factory(QString::fromLatin1(r.className), &notAWidget), nullptr) << r.className;
        if (r.line)
            EXPECT_TRUE(log.anyContains(QString::fromLatin1(r.line))) << r.line;
        else
            EXPECT_TRUE(log.lines().isEmpty());
    }
}

TEST_F(AccessibleCharts, ChainServesTheToolbarButtonByNameAndLeavesOthersToQt)
{
    QPushButton toolbarButton;
    QAccessibleInterface *iface = customAccessibilityFactory(QStringLiteral("clsMainToolbarSvgButton"), &toolbarButton);
    auto *svg = dynamic_cast<SvgButtonAccessible *>(iface);
    ASSERT_NE(svg, nullptr);
    EXPECT_EQ(svg->button(), &toolbarButton);
    QAccessible::deleteAccessibleInterface(QAccessible::registerAccessibleInterface(iface));

    LogCapture log;
    EXPECT_EQ(customAccessibilityFactory(QStringLiteral("QPushButton"), &toolbarButton), nullptr);
    EXPECT_TRUE(log.anyContains(QStringLiteral("Button-related class not handled: \"QPushButton\"")));
    EXPECT_EQ(customAccessibilityFactory(QStringLiteral("QWidget"), &toolbarButton), nullptr);
}

} // namespace
