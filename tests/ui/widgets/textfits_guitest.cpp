// Texts the widgets draw in boxes of their own, laid out with their real text
// and font: each shows whole, as wide and as tall as the text's ink, never
// cut at the box's edge or drawn under a neighbour.
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/ClsDataTable.h"
#include "ui/customcontrols/ClsDataTableCell.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/results/clsVellQuestionListView.h"
#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"
#include "util/clsUPixmap.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QSvgRenderer>

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <string>

namespace {

// Channel difference above which a pixel is ink, not the box's background.
constexpr int kTextFitsInkTolerance = 60;
// Anti-aliasing may leave a faint column or row out of the ink.
constexpr int kTextFitsSlackPx = 2;

// The bounding box of the pixels in `region` unlike its top-left pixel.
QRect textFitsInk(const QImage &image, const QRect &region)
{
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    const QRect area = region.intersected(rgb.rect());
    const QRgb background = rgb.pixel(area.topLeft());
    QRect ink;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb p = rgb.pixel(x, y);
            if (std::abs(qRed(p) - qRed(background)) > kTextFitsInkTolerance
                || std::abs(qGreen(p) - qGreen(background)) > kTextFitsInkTolerance
                || std::abs(qBlue(p) - qBlue(background)) > kTextFitsInkTolerance)
                ink |= QRect(x, y, 1, 1);
        }
    }
    return ink;
}

// What one widget drew: the picture, the box the text belongs in, the text
// and the font it was drawn with.
struct DrawnText
{
    QImage image;
    QRect box;
    QString text;
    QFont font;
};

// Reads the settings list's row boxes.
class SettingsListProbe : public clsVellCustomSettingsList
{
public:
    SettingsListProbe()
        : clsVellCustomSettingsList(nullptr)
    {
    }
    using clsVellCustomSettingsList::m_labelRects;
    using clsVellCustomSettingsList::m_valueRects;
};

// The poll settings menu's rows, as the toolbars build them, opened at the
// width they give it.
DrawnText pollSettingsLabel(int row)
{
    SettingsListProbe menu;
    menu.addItem(QStringLiteral("anonymous"), QStringLiteral("Anonymous"), {"OFF", "ON"}, QString());
    menu.addItem(QStringLiteral("confidence"), QStringLiteral("Confidence"), {"OFF", "ON"}, QString());
    menu.addItem(QStringLiteral("countdown"), QStringLiteral("Timer Count"), {"DOWN", "UP"}, QString());
    menu.placeAndSize(QRect(600, 100, 44, 48), 169, false);
    const QImage image = menu.grab().toImage();
    return {image, menu.m_labelRects.at(row), menu.menuItemLabel(row), QFont(QStringLiteral("Open Sans"), 13, 400)};
}

// The logo's tooltips: the bubble's text.
DrawnText logoTooltip(const char *text)
{
    auto *tooltip = new clsTopmostCustomTooltipWindow(nullptr, QPoint(400, 300), QString::fromLatin1(text));
    const QImage image = tooltip->grab().toImage();
    // Its lines are taller than their pitch: the bubble's padding below the
    // text area takes the descenders.
    DrawnText drawn{image, tooltip->textRect().adjusted(0, 0, 0, 8), QString::fromLatin1(text), tooltip->textFont()};
    tooltip->onTooltipDismissed();
    return drawn;
}

// The results' data table in a pane as narrow as its columns allow.
DrawnText dataTableHeader(int column)
{
    QWidget pane;
    auto *table = new ClsDataTable(&pane);
    table->setHeaders({"Answer", "Responses", "Percentage", "Correct"});
    table->appendRow({"A", "2 (20%)", "20%", ""});
    pane.resize(table->minimumSizeHint().width(), 200);
    table->resize(pane.size());
    pane.show();
    const QStringList headers = {"Answer", "Responses", "Percentage", "Correct"};
    QWidget *cell = table->findChildren<ClsDataTableCell *>().value(column);
    // Headers paint a point larger than the widget's font, in bold.
    QFont font = cell->font();
    font.setWeight(QFont::Bold);
    font.setPointSizeF(font.pointSizeF() + 1);
    // Inside the header's border lines.
    return {cell->grab().toImage(), cell->rect().adjusted(1, 1, -1, -1), headers.value(column), font};
}

// The quick-start quiz's add-feedback link: its picture, drawn as the
// button shows it and on a canvas twice as wide, which shows what the
// button's 112 px leave out.
DrawnText addFeedbackLink()
{
    QSvgRenderer renderer(QStringLiteral(":/resources/themes/common/images/enabled/quiz-feedback-add.svg"));
    const QSize shown(112, 20);
    QImage wide(shown.width() * 2, shown.height(), QImage::Format_RGB32);
    wide.fill(Qt::white);
    renderer.setViewBox(QRectF(0, 0, shown.width() * 2, shown.height()));
    QPainter painter(&wide);
    renderer.render(&painter);
    painter.end();
    return {wide, QRect(QPoint(0, 0), shown), QStringLiteral("Add feedback"), QFont()};
}

// The question combo showing an item: the label's box ends where the chevron
// begins.
DrawnText comboLabel(const char *label)
{
    ToolbarRig rig;
    // In a window of its own, as in the toolbar's row; the course's question
    // types come after it is shown.
    QWidget row;
    row.resize(400, 60);
    clsVellCustomCombo combo(&rig.toolbar, false, &row);
    combo.m_sizeHint = QSize(156, 32);
    combo.handleAddItem(QStringLiteral("multi"), QStringLiteral("Multiple Choice"));
    combo.handleSetCurrent(0);
    row.show();
    combo.show();
    combo.handleAddItem(QStringLiteral("item"), QString::fromLatin1(label));
    combo.handleSetCurrent(QStringLiteral("item"));
    const QImage image = combo.grab().toImage();
    return {image, QRect(QPoint(12, 6), QPoint(combo.width() - 29, combo.height() - 7)), QString::fromLatin1(label),
            QFont(QStringLiteral("Open Sans"), 12, 400)};
}

// The question list's caption under a thumbnail, the selected one in bold.
DrawnText thumbnailCaption(int number, bool selected)
{
    ToolbarRig rig;
    QWidget owner;
    QList<clsQuestionResults *> questions;
    for (int i = 1; i <= number; ++i)
        questions << new clsQuestionResults(clsUPixmap(120, 75), i, false, QString());
    auto *list = new clsVellQuestionListView(&owner, false, nullptr, false, 0);
    owner.resize(176, 1400);
    list->resize(176, 1400);
    owner.show();
    list->setQuestionDataList(&questions, 1);
    if (selected)
        list->setSelection(number - 1);
    const QImage image = list->grab().toImage();
    const QRect frame = list->hitRects().value(number - 1);
    DrawnText drawn{image, QRect(QPoint(frame.left(), frame.bottom() + 4), QPoint(frame.right(), frame.bottom() + 23)),
                    questions.last()->m_caption, QFont(QStringLiteral("Open Sans"), 12, selected ? 700 : 400)};
    delete list;
    qDeleteAll(questions);
    return drawn;
}

} // namespace

TEST(TextFits, EveryTextShowsWholeInItsBoxWithItsRealFont)
{
    struct Case
    {
        const char *what;
        std::function<DrawnText()> draw;
        // Where the ink may lie: the box itself, or (for text centred on a
        // box it may outgrow) the box's row across the whole picture.
        bool rowWide;
    };
    const Case cases[] = {
        {"poll settings: Anonymous", [] { return pollSettingsLabel(0); }, false},
        {"poll settings: Confidence", [] { return pollSettingsLabel(1); }, false},
        {"poll settings: Timer Count", [] { return pollSettingsLabel(2); }, false},
        {"logo tooltip: Collapse Toolbar", [] { return logoTooltip("Collapse Toolbar"); }, false},
        {"logo tooltip: Expand Toolbar", [] { return logoTooltip("Expand Toolbar"); }, false},
        {"data table header: Responses", [] { return dataTableHeader(1); }, false},
        {"data table header: Percentage", [] { return dataTableHeader(2); }, false},
        {"combo: Formula/Symbol", [] { return comboLabel("Formula/Symbol"); }, false},
        {"combo: Multiple Answer", [] { return comboLabel("Multiple Answer"); }, false},
        {"thumbnail caption: Question 6", [] { return thumbnailCaption(6, false); }, true},
        {"thumbnail caption, selected: Question 6", [] { return thumbnailCaption(6, true); }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const DrawnText drawn = c.draw();
        ASSERT_FALSE(drawn.image.isNull());
        const QRect region =
            c.rowWide ? QRect(0, drawn.box.top(), drawn.image.width(), drawn.box.height() + 12) : drawn.box;
        const QRect ink = textFitsInk(drawn.image, region);
        const QRect glyphs = QFontMetrics(drawn.font).tightBoundingRect(drawn.text);
        ASSERT_FALSE(ink.isEmpty()) << "nothing drawn";
        EXPECT_GE(ink.width(), glyphs.width() - kTextFitsSlackPx)
            << "cut at the side: ink " << ink.width() << " of " << glyphs.width() << " px";
        EXPECT_GE(ink.height(), glyphs.height() - kTextFitsSlackPx)
            << "cut at the top or bottom: ink " << ink.height() << " of " << glyphs.height();
        // The ink ends inside the box's own row, not on its last pixel.
        EXPECT_LT(ink.right(), region.right()) << "the text runs to the box's edge";
    }
}

TEST(TextFits, TheAddFeedbackLinkDrawsNothingPastItsButton)
{
    const DrawnText link = addFeedbackLink();
    const QRect ink = textFitsInk(link.image, link.image.rect());
    ASSERT_FALSE(ink.isEmpty());
    // Drawn on a canvas twice the button's width, the picture ends within
    // the button.
    EXPECT_LT(ink.right(), link.box.right()) << "ink reaches x " << ink.right() << " of " << link.box.width();
}

// The question combo's label keeps clear of its chevron, the group poll's
// too, whose label comes after the group picture: the combo grows to hold them.
TEST(TextFits, TheComboLabelsKeepClearOfTheChevron)
{
    const int kClearPx = 8;
    const struct
    {
        const char *label;
        bool group;
    } cases[] = {{"Formula/Symbol", false}, {"Multiple Choice", true}, {"Multiple Answer", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ToolbarRig rig;
        QWidget row;
        row.resize(400, 60);
        clsVellCustomCombo combo(&rig.toolbar, false, &row);
        combo.m_sizeHint = QSize(156, 32);
        combo.handleAddItem(QStringLiteral("multi"), QStringLiteral("Multiple Choice"));
        combo.handleSetCurrent(0);
        row.show();
        combo.show();
        const int category = 2;
        if (c.group)
            combo.setCategoryImage(category, QStringLiteral(":/resources/images/group_black.svg"));
        combo.handleAddItem(QStringLiteral("item"), QString::fromLatin1(c.label), false, c.group ? category : -1);
        combo.handleSetCurrent(QStringLiteral("item"));
        const QImage image = combo.grab().toImage();
        const int chevronLeft = combo.width() - 28;
        const QRect text = textFitsInk(image, QRect(QPoint(12, 6), QPoint(chevronLeft - 1, combo.height() - 7)));
        const QRect chevron =
            textFitsInk(image, QRect(QPoint(chevronLeft - 1, 6), QPoint(combo.width() - 8, combo.height() - 7)));
        ASSERT_FALSE(text.isEmpty());
        ASSERT_FALSE(chevron.isEmpty());
        const QRect glyphs = QFontMetrics(QFont(QStringLiteral("Open Sans"), 12, 400)).tightBoundingRect(c.label);
        EXPECT_GE(text.width(), glyphs.width() - kTextFitsSlackPx) << "the label is cut";
        EXPECT_GE(chevron.left() - text.right() - 1, kClearPx)
            << "the label ends at x " << text.right() << ", the chevron starts at x " << chevron.left();
    }
}
