/*
 * Draws a themed drop-down box by hand and pairs it with a separate popup list held as a member.
 * Items live in two containers kept in step: m_itemKeys gives the order and m_items the data per
 * key, while m_currentIndex is a position in m_itemKeys, or -1 for no selection. Opening refills
 * the popup from these containers, so a row number reported by the popup is also a position here
 * and can go straight to handleSetCurrent(). Mouse, keyboard, focus and popup signals meet in
 * showHideListWidget() or clear m_listShown themselves; that flag must drop before focus moves, or
 * the popup's lost-focus signal closes the list a second time.
 */
#include "ui/customcontrols/clsVellCustomCombo.h"

#include <QApplication>
#include <QDebug>
#include <QEvent>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRectF>
#include <QResizeEvent>
#include <QSvgRenderer>

#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

namespace {

// Point size when no toolbar reports its display-scaled sizes (the toolbars'
// own first size before they have measured a screen).
constexpr int kCustomComboDefaultFontSize = 12;
// The frame is pulled in on all four sides, so a 200 x 32 combo draws a 194 x 26 rounded box
// starting at (3, 3).
constexpr qreal kCustomComboFrameInset = 3.0;
constexpr qreal kCustomComboFrameRadius = 6.0;
// Widening of the label area when it anchors the popup.
constexpr int kCustomComboAnchorExtraRight = 8;
constexpr int kCustomComboAnchorExtraBottom = 4;
// Category image in front of the label, and how far it pushes the label.
constexpr int kCustomComboCategoryShift = 17;
// The image spans x = 8 to 25. With the shift of 17 the label starts at 12 + 17 = 29, which leaves
// 4 pixels between the two.
const QRectF kCustomComboCategoryRect(8, 10, 17, 11);
// The chevron begins this far from the right edge; the label keeps a gap
// before it.
constexpr int kCustomComboChevronFromRight = 28;
// A label nearer than this reads as touching the chevron.
constexpr int kCustomComboChevronGap = 10;
// Must match the left edge that updateRects() gives m_textRect, because labelsWidth() computes
// with this constant while painting uses the rectangle.
constexpr int kCustomComboTextLeft = 12;

const char *const kCustomComboCheckMark = ":/resources/images/check-thick.svg";
const char *const kCustomComboPlaceholder = "<select item>";

const char *customComboBoolText(bool value)
{
    return value ? "true" : "false";
}

QPoint customComboFramePos(const QWidget *widget)
{
    // Relative to the parent for a child widget, in screen coordinates for a window. Null yields
    // (0, 0), so a chain of translations can include a missing parent without a check.
    return widget ? widget->frameGeometry().topLeft() : QPoint();
}

// The theme of the active toolbar's manager, when all of them exist.
clsVellTheme *customComboCurrentTheme()
{
    // This asks the active toolbar, which need not be the one handed to the constructor.
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    clsVellThemeManager *manager = toolbar ? toolbar->getThemeManager() : nullptr;
    return manager ? manager->getCurrent() : nullptr;
}

} // namespace

// With parentIsToolbar the toolbar becomes the Qt parent and the parent argument is merely
// remembered in m_parentWidget. anchorRect() later uses these two facts to choose how it works out
// the screen position.
clsVellCustomCombo::clsVellCustomCombo(IMainToolbarWindow *toolbar, bool parentIsToolbar, QWidget *parent)
    : QWidget(parentIsToolbar ? static_cast<QWidget *>(toolbar) : parent)
    , m_sizeHint()
    , m_mainToolbar(toolbar)
    , m_parentIsToolbar(parentIsToolbar)
    , m_parentWidget(parent)
    , m_framePen(QPen(Qt::SolidLine))
    , m_listWidget(this, nullptr)
{
    updateFontSize();
    m_currentIndex = -1;

    if (clsVellTheme *theme = customComboCurrentTheme()) {
        applyThemeChange(theme);
    } else {
        // No toolbar theme yet: the default theme's colours, so the combo is
        // never painted in undefined colours.
        clsVellTheme fallback(QStringLiteral("default"));
        // A theme on the stack is enough here: applyThemeChange() copies the colours out and does
        // not keep the pointer.
        applyThemeChange(&fallback);
    }

    m_framePen.setWidth(1);
    m_listShown = false;

    qDebug().noquote() << "clsVellCustomCombo::clsVellCustomCombo(IMainToolbarWindow *, bool, QWidget *)"
                       << "globalAccessibility=" << customComboBoolText(globalAccessibility);

    // Without the accessibility mode the combo keeps QWidget's default of no focus policy, so
    // neither Tab nor a click gives it the keyboard focus.
    if (globalAccessibility) {
        setFocusPolicy(Qt::StrongFocus);
        setAttribute(Qt::WA_KeyboardFocusChange, true);
        setAttribute(Qt::WA_AcceptTouchEvents, false);
    }

    m_listWidget.setTopmost(true);
    updateRects();

    // A picked row commits the selection, while lost focus cancels. Tab and Escape have their own
    // handlers because they also decide where the focus goes next.
    connect(&m_listWidget, &clsVellCustomList::on_itemSelected, this, &clsVellCustomCombo::handleComboSelection);
    connect(&m_listWidget, &clsVellCustomList::on_lostFocus, this, &clsVellCustomCombo::cancelList);
    connect(&m_listWidget, &clsVellCustomList::on_tabPressed, this, &clsVellCustomCombo::handleListTabPressed);
    connect(&m_listWidget, &clsVellCustomList::on_escPressed, this, &clsVellCustomCombo::handleListEscPressed);

    m_listWidget.setSelectionCheckMark(QString::fromLatin1(kCustomComboCheckMark));
    m_listWidget.hide();
}

clsVellCustomCombo::~clsVellCustomCombo()
{
    // The popup goes with the combo; its signals must not reach a combo that
    // is half destroyed.
    disconnect(&m_listWidget, nullptr, this, nullptr);
}

QSize clsVellCustomCombo::sizeHint() const
{
    // An unset hint is passed on as it is, which tells layouts there is no preference. Otherwise
    // the stored width acts as a minimum: a hint of 120 x 32 with labels needing 167 gives 167 x
    // 32.
    if (!m_sizeHint.isValid())
        return m_sizeHint;
    return QSize(qMax(m_sizeHint.width(), labelsWidth()), m_sizeHint.height());
}

int clsVellCustomCombo::labelsWidth() const
{
    const QFontMetrics metrics(m_font);
    int widest = 0;
    for (const clsVellCustomListItem &item : m_items) {
        // Headers show in the popup only.
        if (item.isHeader)
            continue;
        // Needs the same shift that paintEvent() applies, otherwise labels with a category image
        // would be cut off at the right.
        const int shift = m_categoryImages.value(item.category).isEmpty() ? 0 : kCustomComboCategoryShift;
        widest = qMax(widest, shift + metrics.horizontalAdvance(item.label));
    }
    // Mirrors the limits used in paintEvent(). A 100 pixel label with an image needs 12 + 17 + 100
    // + 10 + 28 = 167; painting then gives it x = 29 to 129, which just holds it.
    return kCustomComboTextLeft + widest + kCustomComboChevronGap + kCustomComboChevronFromRight;
}

void clsVellCustomCombo::growToLabels()
{
    // A hidden combo not sized by hand takes its size hint when it shows.
    if (!m_sizeHint.isValid() || (!isVisible() && !testAttribute(Qt::WA_Resized)))
        return;
    // The combo only widens here. Removing items does not call this method, so a width once
    // reached stays.
    const int wanted = sizeHint().width();
    if (width() < wanted)
        resize(wanted, height());
}

// ---- Geometry

void clsVellCustomCombo::updateFontSize()
{
    int pointSize = kCustomComboDefaultFontSize;
    // The combo uses just the first of the reported sizes; the other twelve variables exist to
    // satisfy the call. Without a toolbar the preset default stands.
    if (m_mainToolbar) {
        int s1 = 0, s2 = 0, s3 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0, s8 = 0, s9 = 0, s10 = 0, s11 = 0, s12 = 0;
        m_mainToolbar->getDisplayScalingFactorAndUpdateFontSize(pointSize, s1, s2, s3, s4, s5, s6, s7, s8, s9, s10, s11,
                                                                s12);
    }
    m_font = QFont(QStringLiteral("Open Sans"), pointSize, 400, false);
}

void clsVellCustomCombo::updateRects()
{
    // At 200 x 32 this spans x = 12 to 195 and y = 6 to 25. It runs under the chevron on purpose
    // of its second use as the popup anchor; paintEvent() shortens its own copy for the label.
    m_textRect = QRect(12, 6, width() - 16, height() - 12);
}

void clsVellCustomCombo::updatePaths(QSize size)
{
    // The division is between integers, so heights 32 and 33 both give 16 - 3 = 13, and the
    // chevron's top stays on a whole pixel.
    const qreal y0 = size.height() / 2 - 3;
    m_arrowPath = QPainterPath();
    // At a width of 100 the points lie at x = 72, 79 and 86. The first offset has to agree with
    // kCustomComboChevronFromRight, which keeps the label clear of the chevron.
    m_arrowPath.moveTo(size.width() - 28, y0);
    m_arrowPath.lineTo(size.width() - 21, y0 + 6.5);
    m_arrowPath.lineTo(size.width() - 14, y0);
}

void clsVellCustomCombo::resizeEvent(QResizeEvent *event)
{
    // Both the label area and the chevron are cached and depend on the size. The constructor
    // computes just the label area, so the chevron path stays empty until the first resize event.
    updateRects();
    updatePaths(event->size());
    QWidget::resizeEvent(event);
}

// ---- Painting and colours

namespace {
// A disabled combo's text and chevron are drawn faded: its paler background
// alone does not tell it from an enabled one.
constexpr qreal kCustomComboDisabledInkOpacity = 0.4;

QPen disabledInk(QPen pen)
{
    QColor color = pen.color();
    // Multiplies the existing alpha instead of replacing it, so a theme colour that is already
    // half transparent ends at 0.5 * 0.4 = 0.2. The pen is a copy; the member pens keep their full
    // strength.
    color.setAlphaF(color.alphaF() * kCustomComboDisabledInkOpacity);
    pen.setColor(color);
    return pen;
}
} // namespace

void clsVellCustomCombo::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setBrush(m_backgroundBrush);
    painter.setPen(m_framePen);

    QPainterPath frame;
    frame.addRoundedRect(QRectF(kCustomComboFrameInset, kCustomComboFrameInset, width() - 2 * kCustomComboFrameInset,
                                height() - 2 * kCustomComboFrameInset),
                         kCustomComboFrameRadius, kCustomComboFrameRadius, Qt::AbsoluteSize);
    painter.fillPath(frame, QBrush(m_backgroundColor));
    painter.drawPath(frame);

    // With no valid current index this returns an empty item, which leads to the placeholder text
    // below. An item whose own label is empty is shown the same way.
    const QPair<QString, clsVellCustomListItem> current = getCurrent();
    QRect textRect = m_textRect;

    const QString categoryImage = m_categoryImages.value(current.second.category);
    if (!categoryImage.isEmpty()) {
        QSvgRenderer renderer(categoryImage);
        renderer.render(&painter, kCustomComboCategoryRect);
        textRect.setLeft(textRect.left() + kCustomComboCategoryShift);
    }

    const QString label =
        current.second.label.isEmpty() ? QString::fromLatin1(kCustomComboPlaceholder) : current.second.label;
    // Keeps the label off the chevron: at a width of 200 the right edge moves from 195 to 200 - 28
    // - 10 = 162. m_textRect itself is untouched, since anchorRect() needs its full width.
    textRect.setRight(qMin(textRect.right(), width() - kCustomComboChevronFromRight - kCustomComboChevronGap));
    painter.setFont(m_font);
    painter.setPen(isEnabled() ? m_textPen : disabledInk(m_textPen));
    painter.drawText(textRect, Qt::AlignVCenter, label);

    painter.setPen(isEnabled() ? m_arrowPen : disabledInk(m_arrowPen));
    // The background brush set at the top is still active and drawPath() would fill the open
    // chevron with it, turning the two strokes into a triangle.
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(m_arrowPath);
}

void clsVellCustomCombo::applyThemeChange(clsVellTheme *theme)
{
    // A null theme leaves all the current colours in place.
    if (!theme) {
        qWarning().noquote() << "applyThemeChange() - no theme";
        return;
    }
    m_backgroundEnabledColor = theme->getColor(QStringLiteral("combo/background"));
    m_backgroundColor = m_backgroundEnabledColor;
    m_backgroundDisabledColor = theme->getColor(QStringLiteral("combo/background/disabled"));
    m_textColor = theme->getColor(QStringLiteral("combo/text"));
    m_frameColor = theme->getColor(QStringLiteral("combo/frame"));
    m_arrowColor = theme->getColor(QStringLiteral("combo/arrow"));

    m_backgroundBrush = QBrush(m_backgroundColor);
    m_framePen.setColor(m_frameColor);
    m_arrowPen.setColor(m_arrowColor);
    m_textPen.setColor(m_textColor);
}

void clsVellCustomCombo::handleThemeChange(clsVellTheme *newTheme)
{
    applyThemeChange(newTheme);
    // applyThemeChange() changes members without requesting a repaint, because the constructor
    // uses it too; the repaint is requested here.
    update();
}

void clsVellCustomCombo::setBackgroundBrushEnabledColor()
{
    qDebug().noquote() << Q_FUNC_INFO;
    // The background follows these two setters and not isEnabled(), whereas paintEvent() fades the
    // text and chevron by isEnabled(). A caller that switches the enabled state has to call the
    // matching setter as well.
    m_backgroundColor = m_backgroundEnabledColor;
    m_backgroundBrush = QBrush(m_backgroundColor);
    update();
}

void clsVellCustomCombo::setBackgroundBrushDisabledColor()
{
    qDebug().noquote() << Q_FUNC_INFO;
    m_backgroundColor = m_backgroundDisabledColor;
    m_backgroundBrush = QBrush(m_backgroundColor);
    update();
}

void clsVellCustomCombo::setScreenReaderOutput(std::shared_ptr<clsVellCustomListBase::ScreenReaderOutput> output)
{
    // The copy must come before the move in the next line, which may leave the argument empty.
    // Combo and popup then share one output object.
    m_screenReader = output;
    m_listWidget.setScreenReaderOutput(std::move(output));
}

void clsVellCustomCombo::setListWidgetAccessibleName(const QString &name)
{
    m_listWidget.setAccessibleName(name);
}

// ---- Items

void clsVellCustomCombo::handleAddItem(QString itemValue, QString itemLabel)
{
    // For a known key only the label changes: the item keeps its position, header flag, category
    // and image. The longer overload overwrites those fields too.
    auto it = m_items.find(itemValue);
    if (it != m_items.end()) {
        it->key = itemValue;
        it->label = itemLabel;
        growToLabels();
        return;
    }
    // Key list and map have to gain the entry together. Appending a key that is already listed
    // would show the item twice in the popup.
    m_itemKeys.append(itemValue);
    clsVellCustomListItem item;
    item.key = itemValue;
    item.label = itemLabel;
    m_items.insert(itemValue, item);
    growToLabels();
}

void clsVellCustomCombo::handleAddItem(QString itemValue, QString itemLabel, bool isHeader, int category,
                                       QString imageSource)
{
    if (!m_items.contains(itemValue))
        m_itemKeys.append(itemValue);
    clsVellCustomListItem &item = m_items[itemValue];
    item.key = itemValue;
    item.label = itemLabel;
    item.isHeader = isHeader;
    item.category = category;
    item.imageSource = imageSource;
    growToLabels();
}

void clsVellCustomCombo::setCategoryImage(int category, QString imagePath)
{
    m_categoryImages.insert(category, imagePath);
}

void clsVellCustomCombo::handleRemoveItem(int itemIndex)
{
    if (!isPosition(itemIndex)) {
        qWarning().noquote() << "Invalid index passed to handleRemoveItem:" << itemIndex;
        return;
    }
    // Dropping the selection emits no signal; the combo falls back to the placeholder the next
    // time it is painted.
    if (itemIndex == m_currentIndex)
        m_currentIndex = -1;
    // A current item behind the removed one keeps its number, so the item
    // that followed it becomes current.
    const QString key = m_itemKeys.takeAt(itemIndex);
    m_items.remove(key);
}

void clsVellCustomCombo::handleRemoveItem(QString itemKey)
{
    if (itemKey.isEmpty()) {
        qWarning().noquote() << "empty key passed to handleRemoveItem()";
        return;
    }
    const int position = m_itemKeys.indexOf(itemKey);
    if (position < 0) {
        qWarning().noquote() << "Item not found:" << itemKey;
        return;
    }
    m_itemKeys.removeAt(position);
    // The second test catches a current item that was last in the list: with three items and index
    // 2, removing position 0 leaves two items, and index 2 no longer exists. With index 1 the
    // number stays and now means the item that followed.
    if (position == m_currentIndex || m_currentIndex >= m_itemKeys.size())
        m_currentIndex = -1;
    if (m_items.remove(itemKey) == 0)
        qWarning().noquote() << "Invalid key not found:" << itemKey;
}

// ---- Selecting

bool clsVellCustomCombo::handleSetCurrent(int itemIndex)
{
    if (!isPosition(itemIndex)) {
        qWarning().noquote() << "handleSetCurrent(" << itemIndex << ") invalid";
        return false;
    }
    const bool changed = itemIndex != m_currentIndex;
    if (changed) {
        m_currentIndex = itemIndex;
        // Emitted after the index is stored, so a slot that calls getCurrentKey() already gets the
        // new key. Setting the same index again emits nothing and returns false.
        emit onSelectionChanged(m_itemKeys.at(itemIndex));
    }
    update();
    return changed;
}

void clsVellCustomCombo::handleSetCurrent(QString itemKey)
{
    const int position = m_itemKeys.indexOf(itemKey);
    if (position < 0) {
        qWarning().noquote() << "Item not found for setCurrent:" << itemKey;
        return;
    }
    handleSetCurrent(position);
}

void clsVellCustomCombo::stepToNonHeader(bool forward)
{
    const int count = m_itemKeys.size();
    if (count == 0)
        return;
    const int before = m_currentIndex;
    // Visits each position at most once, wrapping at both ends, so a list made up of headers ends
    // the loop. With a header at 0 and items at 1 and 2, stepping forward from 2 passes 0 and
    // lands on 1. From -1, forward starts at the first entry and backward at the last.
    for (int steps = 0; steps < count; ++steps) {
        if (forward)
            m_currentIndex = m_currentIndex < count - 1 ? m_currentIndex + 1 : 0;
        else
            m_currentIndex = (m_currentIndex >= 1 && m_currentIndex <= count - 1) ? m_currentIndex - 1 : count - 1;
        const QString &key = m_itemKeys.at(m_currentIndex);
        if (!m_items.value(key).isHeader) {
            emit onSelectionChanged(key);
            update();
            return;
        }
    }
    // Nothing but headers was found, so the index that the loop moved is put back and no signal
    // goes out.
    m_currentIndex = before;
    update();
}

void clsVellCustomCombo::handleSetNextAsCurrent()
{
    stepToNonHeader(true);
}

void clsVellCustomCombo::handleSetPreviousAsCurrent()
{
    stepToNonHeader(false);
}

// ---- Reading

QString clsVellCustomCombo::getCurrentKey() const
{
    if (!isPosition(m_currentIndex)) {
        qWarning().noquote() << "getCurrentKey() - invalid index:" << m_currentIndex;
        return QString();
    }
    return m_itemKeys.at(m_currentIndex);
}

QPair<QString, clsVellCustomListItem> clsVellCustomCombo::getCurrent() const
{
    if (!isPosition(m_currentIndex)) {
        qWarning().noquote() << "getCurrent() - invalid index:" << m_currentIndex;
        return qMakePair(QString(), clsVellCustomListItem());
    }
    const QString &key = m_itemKeys.at(m_currentIndex);
    const auto it = m_items.constFind(key);
    if (it == m_items.constEnd()) {
        qWarning() << "getCurrent() - missing label:" << key;
        return qMakePair(key, clsVellCustomListItem());
    }
    return qMakePair(key, it.value());
}

// ---- The popup

QRect clsVellCustomCombo::anchorRect()
{
    if (m_parentIsToolbar) {
        // m_textRect is in combo coordinates. Adding the combo's position in the toolbar and then
        // the toolbar's own frame position gives screen coordinates when the toolbar is a window.
        QRect anchor = m_textRect.translated(customComboFramePos(this)).translated(customComboFramePos(parentWidget()));
        anchor.setRight(anchor.right() + kCustomComboAnchorExtraRight);
        anchor.setBottom(anchor.bottom() + kCustomComboAnchorExtraBottom);
        return anchor;
    }

    qDebug().noquote() << "showHideListWidget"
                       << " parent is not toolbar";
    QWidget *buttonBar = m_mainToolbar ? m_mainToolbar->getSvgButtonWindow() : nullptr;
    if (globalAccessibility && buttonBar && buttonBar == m_parentWidget) {
        // Same calculation with one more level, as the combo sits in the button bar and the bar in
        // its own parent.
        QRect anchor = m_textRect.translated(customComboFramePos(this))
                           .translated(customComboFramePos(buttonBar))
                           .translated(customComboFramePos(buttonBar->parentWidget()));
        anchor.setRight(anchor.right() + kCustomComboAnchorExtraRight);
        anchor.setBottom(anchor.bottom() + kCustomComboAnchorExtraBottom);
        return anchor;
    }

    QWidget *results = m_parentWidget ? m_parentWidget->parentWidget() : nullptr;
    qDebug() << "showHideListWidget"
             << "this" << frameGeometry() << "resultContents"
             << (m_parentWidget ? m_parentWidget->frameGeometry() : QRect()) << "results"
             << (results ? results->frameGeometry() : QRect()) << "toolbar";

    // The results pane nests the combo four levels below its window: the
    // frame positions of those four levels give the screen position.
    QRect anchor = frameGeometry();
    QWidget *level = m_parentWidget;
    int levels = 0;
    for (; level && levels < 4; level = level->parentWidget(), ++levels)
        anchor.translate(customComboFramePos(level));
    // The sum is used only if all four ancestors exist. A chain that ends earlier has moved the
    // rectangle by fewer levels, and that partial result is discarded for the mapping below.
    if (levels == 4)
        return anchor;

    // Shallower nesting: the combo's frame rectangle mapped to the screen.
    if (isWindow())
        return frameGeometry();
    // pos() is relative to the parent, so the parent does the mapping. It cannot be null here,
    // since a widget without a parent is a window and has returned already.
    return QRect(parentWidget()->mapToGlobal(pos()), frameGeometry().size());
}

void clsVellCustomCombo::openList()
{
    if (m_mainToolbar)
        m_mainToolbar->handleMenuLostFocus();

    // The popup is refilled at each opening, so items added, renamed or removed while it was
    // closed show up. Headers are added as well, which keeps the popup's row numbers equal to the
    // positions in m_itemKeys.
    m_listWidget.clearList();
    for (const QString &key : qAsConst(m_itemKeys)) {
        const clsVellCustomListItem item = m_items.value(key);
        m_listWidget.addItem(key, item.label, item.isHeader, item.imageSource);
    }
    m_listWidget.selectIndex(m_currentIndex);

    m_listWidget.placeSelectionOver(anchorRect());
    m_listWidget.show();
    m_listWidget.update();
    m_listShown = true;

    if (!globalAccessibility)
        return;
    // The flag is already set at this point, so focusOutEvent() runs with an open popup; its check
    // for the list as the new focus widget keeps this transfer from closing it.
    if (hasFocus()) {
        m_listWidget.setFocus(Qt::OtherFocusReason);
        qCDebug(qxCategory).noquote() << "clsVellCustomCombo: Focus transferred to list widget";
    }
    if (FocusFrameManager::wasLastInteractionKeyboard()) {
        m_listWidget.resetHoverAndKeyboardIndex();
        qDebug().noquote() << Q_FUNC_INFO
                           << "FocusFrameManager::wasLastInteractionKeyboard() is true, and call "
                              "m_mainToolbar->updateFocusFrame(&m_listWidget)";
        if (m_mainToolbar)
            m_mainToolbar->updateFocusFrame(&m_listWidget);
    }
    m_listWidget.raise();
}

void clsVellCustomCombo::closeList(bool cancel)
{
    // Read before the popup is hidden; it decides whether the combo may take the focus back at the
    // end.
    const bool comboVisible = isVisible();
    // The flag drops before the hide: hiding a focused popup reports its lost
    // focus, which must find the popup already closed.
    m_listShown = false;
    m_listWidget.hide();

    // On cancel the current item stays as it was. Otherwise the popup's selected row is committed,
    // which may emit onSelectionChanged.
    if (!cancel)
        handleSetCurrent(m_listWidget.selectedIndex());

    if (globalAccessibility && comboVisible) {
        setFocus(Qt::OtherFocusReason);
        if (FocusFrameManager::wasLastInteractionKeyboard() && m_mainToolbar)
            m_mainToolbar->updateFocusFrame(this);
    }
}

void clsVellCustomCombo::showHideListWidget(bool show, bool cancel)
{
    if (show)
        openList();
    else
        closeList(cancel);
}

void clsVellCustomCombo::handleComboSelection(int itemIndex)
{
    // Has to be saved before closing, because closeList() already commits the popup's row.
    // Comparing only around the second handleSetCurrent() would miss that change and suppress
    // onComboSelectionChanged, the signal for a pick made in the popup.
    const int before = m_currentIndex;
    showHideListWidget(false, false);
    handleSetCurrent(itemIndex);
    const bool changed = m_currentIndex != before;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "bChanged=" << customComboBoolText(changed);
    if (changed)
        emit onComboSelectionChanged(getCurrentKey());
}

void clsVellCustomCombo::cancelList()
{
    // Closing can take the focus from the popup, whose signal leads back here; the cleared flag
    // ends that second round.
    if (!m_listShown) {
        qWarning().noquote() << "cancelList() called with no display";
        return;
    }
    showHideListWidget(false, true);
}

void clsVellCustomCombo::handleListTabPressed(bool isBacktab)
{
    qDebug().noquote() << Q_FUNC_INFO << "isBacktab:" << customComboBoolText(isBacktab);
    if (!globalAccessibility)
        return;
    // Cleared before the focus moves. Otherwise the popup's lost-focus signal would run
    // closeList(), which sets the focus back to the combo and works against the Tab step.
    m_listShown = false;
    FocusFrameManager::setLastInteractionKeyboard();
    // The combo takes the focus first so that the step in the next line counts from its place in
    // the tab order and not from the popup's.
    setFocus(isBacktab ? Qt::BacktabFocusReason : Qt::TabFocusReason);
    focusNextPrevChild(!isBacktab);
}

void clsVellCustomCombo::handleListEscPressed()
{
    qDebug().noquote() << Q_FUNC_INFO;
    m_listShown = false;
    if (globalAccessibility && isVisible()) {
        FocusFrameManager::setLastInteractionKeyboard();
        // setFocus() does nothing on a widget that already has the focus. Clearing it first makes
        // focusInEvent() run again, and with it the screen reader announcement.
        clearFocus();
        setFocus(Qt::TabFocusReason);
    }
}

void clsVellCustomCombo::handleSpaceKey()
{
    m_listWidget.handleSpaceKey();
}

void clsVellCustomCombo::handleKeyUp()
{
    m_listWidget.handleKeyUp();
}

void clsVellCustomCombo::handleKeyDown()
{
    m_listWidget.handleKeyDown();
}

// ---- Input

void clsVellCustomCombo::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    // A click toggles the popup, and closing it this way counts as a cancel.
    if (m_listShown)
        showHideListWidget(false, true);
    else
        showHideListWidget(true, false);
}

void clsVellCustomCombo::keyPressEvent(QKeyEvent *event)
{
    qDebug().noquote() << Q_FUNC_INFO << "event=" << event;
    qDebug().noquote() << Q_FUNC_INFO << QStringLiteral("event->key()=%1").arg(event->key());
    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_listShown)
            m_listWidget.handleSpaceKey();
        else
            showHideListWidget(true, false);
        break;
    case Qt::Key_Escape:
        // Consumed even with the popup closed.
        if (m_listShown)
            cancelList();
        break;
    case Qt::Key_Up:
        m_listWidget.handleKeyUp();
        break;
    case Qt::Key_Down:
        m_listWidget.handleKeyDown();
        break;
    default:
        // Keys not handled here go to the base class and skip the accept() below, so a parent
        // widget can still receive them.
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

bool clsVellCustomCombo::event(QEvent *event)
{
    if (event->type() == QEvent::Hide) {
        // A popup must not stay on screen after its combo has been hidden.
        if (m_listShown)
            showHideListWidget(false, true);
    } else if (event->type() == QEvent::KeyPress && m_listShown) {
        // Tab is caught here because QWidget::event() uses it for changing the focus before
        // keyPressEvent() would see it.
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Tab || key == Qt::Key_Backtab) {
            qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Closing dropdown on Tab key press";
            cancelList();
            return false;
        }
    }
    return QWidget::event(event);
}

void clsVellCustomCombo::focusInEvent(QFocusEvent *event)
{
    qDebug().noquote() << Q_FUNC_INFO << "event=" << event;
    if (m_screenReader->isAssistiveClientActive()) {
        m_screenReader->postEvent(this, QAccessible::Focus, -1);
        m_screenReader->postEvent(this, QAccessible::NameChanged, -1);
        qDebug().noquote() << Q_FUNC_INFO << "clsVellCustomCombo focus event sent to accessibility system";
        qDebug().noquote() << Q_FUNC_INFO << "Accessible name:" << accessibleName();
        qDebug().noquote() << Q_FUNC_INFO << "Accessible description:" << accessibleDescription();
    }
    QWidget::focusInEvent(event);
    qDebug().noquote() << Q_FUNC_INFO << "clsVellCustomCombo gained focus";
}

void clsVellCustomCombo::focusOutEvent(QFocusEvent *event)
{
    qDebug().noquote() << Q_FUNC_INFO << "event=" << event;
    // The popup survives two kinds of focus loss: the window being deactivated, and the focus
    // moving to the popup itself, as openList() does. Anything else closes it without changing the
    // selection.
    if (m_listShown && event->reason() != Qt::ActiveWindowFocusReason && QApplication::focusWidget() != &m_listWidget)
        cancelList();
    QWidget::focusOutEvent(event);
    qDebug().noquote() << Q_FUNC_INFO << "clsVellCustomCombo lost focus";
}

void clsVellCustomCombo::show()
{
    // Levels and the key-only-if-needed request belong to the native window
    // that holds the combo; asking the combo itself for an id would turn it
    // into a native child.
    PMNotifier *notifier = PMNotifier::getInstance();
    // Creates the native window if it does not exist yet, so the settings are in place before the
    // combo is shown. QWidget::show() is not virtual: a call through a QWidget pointer, or
    // setVisible(true), does not come through here.
    const WId holder = window()->winId();
    notifier->setBecomesKeyOnlyIfNeeded(holder);
    const int level = notifier->showLevel(holder);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "level=" << level;
    QWidget::show();
}
