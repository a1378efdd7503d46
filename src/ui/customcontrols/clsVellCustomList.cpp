/*
 * Keeps the per-row data of a drop-down list and turns pointer and key input into a choice, a
 * dismissal or a spoken announcement. Labels, flags and image sources sit in lists parallel to the
 * base class's keys, so one row number must fit them all. Rows are added first; placeSelectionOver
 * then sizes the popup, which makes the base class lay out the rows through appendItemRect, and
 * paintItem draws from those rectangles. Mouse and keyboard choices meet in chooseRow. The hover
 * index drives the highlight and the spoken label, the keyboard index the choice made by key.
 */
#include "ui/customcontrols/clsVellCustomList.h"

#include <QDebug>
#include <QEvent>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSvgRenderer>
#include <QTimer>

#include "platforms/AccessibilityBridge.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

namespace {

// Row text size when no class toolbar reports its display-scaled sizes.
constexpr int kCustomListDefaultFontSize = 13;
// Popup geometry around the owner's anchor rectangle.
constexpr int kCustomListRowPitch = 33;
constexpr int kCustomListExtraHeight = 4;
// Equal to the left shift, so the popup grows to the left and keeps the anchor's right edge: an
// anchor at x 100 with width 200 gives a popup at x 88 with width 212, and both end at x 299.
constexpr int kCustomListExtraWidth = 12;
constexpr int kCustomListLeftShift = 12;
constexpr int kCustomListTopShift = 6;
// Window level offset above the popup base level.
constexpr int kCustomListLevelOffset = 1;

const char *customListBoolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

clsVellCustomList::clsVellCustomList(QWidget *ownerWidget, QDialog *parent)
    : clsVellCustomListBase(ownerWidget, parent)
    , m_disabledTextColor(QStringLiteral("#DDDDDD"))
{
    qDebug().noquote() << "clsVellCustomList";
}

clsVellCustomList::~clsVellCustomList() = default;

// Returns false when the path does not load as an SVG. Row layout looks at the renderer in
// appendItemRect, so rectangles computed before this call keep their old label position until
// updateRects runs again.
bool clsVellCustomList::setSelectionCheckMark(QString path)
{
    if (m_checkMarkRenderer)
        m_checkMarkRenderer->deleteLater();
    // Kept even when invalid: it still moves the labels to the check-mark
    // layout, it only draws nothing.
    m_checkMarkRenderer = new QSvgRenderer(path, this);
    if (!m_checkMarkRenderer->isValid()) {
        qWarning().noquote() << "Failed to set checkmark:" << path;
        return false;
    }
    update();
    return true;
}

// A duplicate key, compared without regard to case, is refused before anything is appended, which
// keeps the parallel lists equally long. A header starts out disabled and so cannot be chosen. The
// new row has no rectangles and is not painted until updateRects runs.
void clsVellCustomList::addItem(QString key, QString label, bool isHeader, QString imageSource)
{
    if (!addItemKey(key))
        return;
    m_itemLabels.append(label);
    m_itemEnabled.append(!isHeader);
    m_headerFlags.append(isHeader);
    m_imageSources.append(imageSource);
    update();
}

bool clsVellCustomList::updateItemLabel(QString key, QString label)
{
    const int row = findIndex(key);
    if (!isRow(row)) {
        qWarning().noquote() << "updateItemLabel"
                             << "failed to find" << key;
        return false;
    }
    if (m_itemLabels.at(row) == label)
        return true;
    qDebug().noquote() << "updateItemLabel"
                       << "replacing" << m_itemLabels.at(row) << "with" << label;
    m_itemLabels[row] = label;
    return true;
}

void clsVellCustomList::removeItem(QString key)
{
    // Looked up before removeItemKey, because afterwards the key is gone and the rows behind it
    // have moved up by one.
    const int row = findIndex(key);
    if (!isRow(row)) {
        qCritical().noquote() << "removeItem"
                              << "failed to find" << key;
        return;
    }
    removeItemKey(key);
    m_itemLabels.removeAt(row);
    m_itemEnabled.removeAt(row);
    m_headerFlags.removeAt(row);
    m_imageSources.removeAt(row);
    // The rectangle lists are filled at layout, not when a row is added, so they can be shorter
    // than the label list.
    if (row < m_textRects.size())
        m_textRects.removeAt(row);
    if (row < m_checkMarkRects.size())
        m_checkMarkRects.removeAt(row);
    if (row < m_imageRects.size())
        m_imageRects.removeAt(row);
    update();
}

void clsVellCustomList::removeAllItems()
{
    qDebug().noquote() << "removeAllItems"
                       << "Removing" << m_keys.size() << "items";
    // Taking the last row each time means no later row has to be renumbered. Unlike clearList,
    // this leaves the selected index alone.
    while (!m_keys.isEmpty())
        removeItem(m_keys.last());
    qDebug().noquote() << "removeAllItems"
                       << "All items removed. Count:" << m_keys.size();
}

void clsVellCustomList::clearList()
{
    clsVellCustomListBase::clearList();
    m_selectedIndex = -1;
    m_itemLabels.clear();
    m_itemEnabled.clear();
    m_headerFlags.clear();
    m_imageSources.clear();
    resetItemRectList();
    m_keyboardNavigation = false;
}

// Sets the current row without emitting a signal. An invalid row is ignored, so passing -1 does
// not clear the selection; clearList does that.
void clsVellCustomList::selectIndex(int row)
{
    if (!isRow(row)) {
        qWarning().noquote() << "selectIndex(" << row << ") invalid";
        return;
    }
    m_selectedIndex = row;
}

QString clsVellCustomList::getItemKey(int row) const
{
    if (!isRow(row)) {
        qWarning().noquote() << "getItemKey"
                             << "invalid index:" << row;
        return QString();
    }
    return m_keys.at(row);
}

void clsVellCustomList::setItemEnabled(QString key, bool enabled)
{
    const int row = findIndex(key);
    if (!isRow(row)) {
        qWarning().noquote() << "setItemEnabled" << row << customListBoolText(enabled)
                             << "out of range:" << m_keys.size();
        return;
    }
    if (m_itemEnabled.at(row) != enabled) {
        m_itemEnabled[row] = enabled;
        update();
    }
}

bool clsVellCustomList::getItemEnabled(QString key) const
{
    const int row = findIndex(key);
    if (!isRow(row)) {
        qWarning().noquote() << "getItemEnabled" << row << "out of range";
        return false;
    }
    return m_itemEnabled.at(row);
}

void clsVellCustomList::resetItemRectList()
{
    m_textRects.clear();
    m_checkMarkRects.clear();
    m_imageRects.clear();
}

// Must be called in row order after resetItemRectList, as updateRects does: the row number is not
// passed in but taken from the count of rectangles already stored. Each call appends to all three
// lists, with an empty optional where there is no image, so they stay aligned.
void clsVellCustomList::appendItemRect(QRect rowRect)
{
    const int row = m_textRects.size();
    const int x1 = rowRect.left();
    const int y1 = rowRect.top();
    const int x2 = rowRect.right();
    const int y2 = rowRect.bottom();
    const bool header = m_headerFlags.value(row);

    int labelLeft = x1 + 12;
    int checkLeft = x1 + 2;
    std::optional<QRect> image;
    if (header && !m_imageSources.value(row).isEmpty()) {
        // Places the image near the middle of the row. For y1 = 0 and y2 = 31, d is (31 - 0 - 10)
        // / 2 = 10 and the image covers y 8 to 18, 11 pixels because both QRect corner points
        // count. Its x range does not follow x1, while the label does.
        const int d = (y2 - y1 - 10) / 2;
        image = QRect(QPoint(9, y1 + d - 2), QPoint(25, y1 + d + 8));
        labelLeft = x1 + 28;
    } else if (!header && m_checkMarkRenderer) {
        // Room for the mark is kept on each row that is not a header, selected or not, so the
        // labels line up and do not jump when the selection changes.
        labelLeft = x1 + 22;
        checkLeft = 9;
    }
    m_textRects.append(QRect(QPoint(labelLeft, y1 + 2), QPoint(x2 - x1 - 6, y2 - 6)));
    m_checkMarkRects.append(QRect(QPoint(checkLeft, y1 + 10), QPoint(checkLeft + 9, y1 + 17)));
    m_imageRects.append(image);
}

// Draws over the background and hover colour that the base class's paintEvent has just filled. A
// row without a text rectangle was added after the last layout and is skipped.
void clsVellCustomList::paintItem(int row, QPainter &painter)
{
    if (!isRow(row) || row >= m_textRects.size())
        return;
    const bool enabled = rowEnabled(row);
    painter.setPen(enabled ? m_itemTextColor : m_disabledTextColor);

    int fontSize = kCustomListDefaultFontSize;
    if (IMainToolbarWindow *toolbar = clsMainToolbarWindowStatics::g_singleton) {
        int s0 = 0, s1 = 0, s2 = 0, s4 = 0, s5 = 0, s6 = 0, s7 = 0, s8 = 0, s9 = 0, s10 = 0, s11 = 0, s12 = 0;
        toolbar->getDisplayScalingFactorAndUpdateFontSize(s0, s1, s2, fontSize, s4, s5, s6, s7, s8, s9, s10, s11, s12);
    }
    m_itemFont = QFont(QStringLiteral("Open Sans"), fontSize, 400);
    m_currentItemFont = QFont(QStringLiteral("Open Sans"), fontSize, 400);

    // Tested before the header flag, so a header that has been enabled and selected is drawn like
    // an ordinary row.
    if (enabled && row == m_selectedIndex) {
        painter.setFont(m_currentItemFont);
    } else if (m_headerFlags.value(row)) {
        painter.setFont(QFont(QStringLiteral("Open Sans"), fontSize - 1, 600));
        painter.setPen(Qt::NoPen);
        // Covers the hover colour painted by the base class, so a header does not light up under
        // the pointer.
        if (row < m_rowPaths.size())
            painter.fillPath(m_rowPaths.at(row), QColor(QStringLiteral("#F3F3F3")));
        painter.setPen(QColor(QStringLiteral("#666666")));
    } else {
        painter.setFont(m_itemFont);
    }

    painter.drawText(m_textRects.at(row), Qt::AlignVCenter, m_itemLabels.at(row));

    if (m_checkMarkRenderer && row == m_selectedIndex && row < m_checkMarkRects.size())
        m_checkMarkRenderer->render(&painter, QRectF(m_checkMarkRects.at(row)));

    if (row < m_imageRects.size() && m_imageRects.at(row)) {
        QSvgRenderer image(m_imageSources.value(row));
        image.render(&painter, QRectF(*m_imageRects.at(row)));
    }
}

void clsVellCustomList::mouseMoveEvent(QMouseEvent *event)
{
    m_keyboardNavigation = false;
    const int previous = m_hoverIndex;
    const int hit = findHitRect(event->position().toPoint());
    if (hit == previous)
        return;
    // A disabled row gets no highlight. Moving from row 2 onto disabled row 3 takes the hover
    // index from 2 to -1 with one repaint; further moves inside row 3 find -1 already there and
    // return without another.
    if (isRow(hit) && !rowEnabled(hit)) {
        m_hoverIndex = -1;
        if (previous == -1)
            return;
    } else {
        m_hoverIndex = hit;
    }
    update();
}

// Ends a choice by mouse or key and hides the list whatever the outcome. An enabled row is stored
// and signalled. A disabled row puts the previous selection back without a signal: with row 2
// current, choosing disabled row 4 leaves 2. A value that is no row, such as -1 from a click
// between two rows, clears the selection and signals -1, so receivers must handle that.
void clsVellCustomList::chooseRow(int row)
{
    const int previous = m_selectedIndex;
    m_selectedIndex = isRow(row) ? row : -1;
    if (isRow(row) && !rowEnabled(row)) {
        m_selectedIndex = previous;
    } else {
        emit on_itemSelected(m_selectedIndex);
    }
    hide();
}

void clsVellCustomList::mouseReleaseEvent(QMouseEvent *event)
{
    const int hit = findHitRect(event->position().toPoint());
    if (isRow(hit) && !rowEnabled(hit))
        qDebug().noquote() << "mouseReleaseEvent"
                           << "disabled item click, dismissing list";
    chooseRow(hit);
}

// Chooses by the keyboard index, so a pointer resting on another row has no effect. The two
// branches differ in log text alone; chooseRow makes the actual check.
void clsVellCustomList::handleSpaceKey()
{
    if (isRow(m_keyboardIndex) && !rowEnabled(m_keyboardIndex)) {
        qDebug().noquote() << "void clsVellCustomList::handleSpaceKey()"
                           << "disabled item click, dismissing list";
    } else {
        qDebug().noquote() << "void clsVellCustomList::handleSpaceKey()"
                           << "update selection";
    }
    chooseRow(m_keyboardIndex);
}

// Hides before signalling, so the slots find the list closed. Losing the focus through hide() can
// itself make the base class emit on_lostFocus, so receivers must accept it more than once.
void clsVellCustomList::handleEscapeKey()
{
    hide();
    emit on_escPressed();
    emit on_lostFocus();
}

void clsVellCustomList::keyPressEvent(QKeyEvent *event)
{
    qDebug() << "event=" << event;
    qDebug().noquote() << QStringLiteral("event->key()=%1").arg(event->key());
    const int key = event->key();
    const bool choosingOrMoving = key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter
                                  || key == Qt::Key_Up || key == Qt::Key_Down;
    // Recorded before the key is handled, because focusRingShown asks for the last kind of
    // interaction when the moved highlight is painted.
    if (choosingOrMoving && globalAccessibility)
        FocusFrameManager::setLastInteractionKeyboard();
    switch (key) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        handleSpaceKey();
        break;
    case Qt::Key_Up:
        handleKeyUp();
        break;
    case Qt::Key_Down:
        handleKeyDown();
        break;
    case Qt::Key_Escape:
        handleEscapeKey();
        break;
    default:
        break;
    }
    // The plain widget handling, so Escape never rejects the dialog and
    // Return never presses a default button.
    QWidget::keyPressEvent(event);
}

bool clsVellCustomList::event(QEvent *event)
{
    // Tab has to be caught here, since QWidget::event would use it to move the focus before
    // keyPressEvent saw it. Shift+Tab arrives as Key_Backtab and is reported as the backward
    // direction.
    if (event->type() == QEvent::KeyPress && isVisible()) {
        auto *keyEvent = static_cast<QKeyEvent *>(event);
        if (keyEvent->key() == Qt::Key_Tab || keyEvent->key() == Qt::Key_Backtab) {
            const bool isBacktab = keyEvent->key() == Qt::Key_Backtab;
            qDebug().noquote() << "Closing dropdown on Tab key press, isBacktab:" << customListBoolText(isBacktab);
            hide();
            emit on_tabPressed(isBacktab);
            event->accept();
            return true;
        }
    }
    return clsVellCustomListBase::event(event);
}

// Moves one row and stops at both ends: with 3 rows and the index at 2, Down fails the test 2 + 1
// < 3 and the index stays 2. Headers and disabled rows are not skipped but visited and announced
// as unavailable.
void clsVellCustomList::moveKeyboardRow(bool up)
{
    const int rows = m_keys.size();
    qDebug().noquote() << (up ? "void clsVellCustomList::handleKeyUp()" : "void clsVellCustomList::handleKeyDown()");
    qDebug().noquote() << QStringLiteral("m_keyboardIndex=%1, m_hoverIndex=%2").arg(m_keyboardIndex).arg(m_hoverIndex);
    m_keyboardNavigation = true;

    bool moved = false;
    if (up && m_keyboardIndex > 0 && m_keyboardIndex < rows) {
        --m_keyboardIndex;
        moved = true;
    } else if (!up && m_keyboardIndex >= 0 && m_keyboardIndex + 1 < rows) {
        ++m_keyboardIndex;
        moved = true;
    }

    if (moved) {
        // Set before the announcement, because getKeyboardSelectedLabel reads the hover index; it
        // also moves the painted highlight.
        m_hoverIndex = m_keyboardIndex;
        announceKeyboardRow(false);
        update();
    } else {
        if (isRow(m_keyboardIndex)) {
            // At either end: no wrapping, the row is announced again.
            m_hoverIndex = m_keyboardIndex;
            announceKeyboardRow(false);
        }
        qDebug().noquote() << QStringLiteral("m_keyboardIndex=%1 is beyound max range").arg(m_keyboardIndex);
    }
    qDebug().noquote() << QStringLiteral("m_keyboardIndex=%1, m_hoverIndex=%2").arg(m_keyboardIndex).arg(m_hoverIndex);
}

void clsVellCustomList::handleKeyUp()
{
    moveKeyboardRow(true);
}

void clsVellCustomList::handleKeyDown()
{
    moveKeyboardRow(false);
}

QString clsVellCustomList::getKeyboardSelectedLabel()
{
    if (!isRow(m_hoverIndex)) {
        qWarning().noquote() << "getKeyboardSelectedLabel" << m_hoverIndex << "out of range:" << m_keys.size();
        return QString();
    }
    return m_itemLabels.value(m_hoverIndex);
}

bool clsVellCustomList::isKeyboardSelectedItemEnabled() const
{
    return isRow(m_keyboardIndex) && rowEnabled(m_keyboardIndex);
}

void clsVellCustomList::announceKeyboardRow(bool postWithoutAsking)
{
    // The description is updated before the events are posted, so a screen reader reacting to them
    // finds the new text. A disabled row "Poll" in a list named "Type" reads "Type, Poll,
    // unavailable".
    QString label = getKeyboardSelectedLabel();
    if (!label.isEmpty()) {
        if (!isKeyboardSelectedItemEnabled())
            label += QStringLiteral(", unavailable");
        const QString name = accessibleName();
        setAccessibleDescription(name.isEmpty() ? label : name + QStringLiteral(", ") + label);
    }
    if (postWithoutAsking || m_screenReader->isAssistiveClientActive()) {
        m_screenReader->postEvent(this, QAccessible::Focus, -1);
        m_screenReader->postEvent(this, QAccessible::NameChanged, -1);
        qDebug().noquote() << "clsVellCustomList focus event sent to accessibility system";
        qDebug().noquote() << "Focused item:" << label;
        qDebug().noquote() << "Accessible name:" << accessibleName();
        qDebug().noquote() << "Accessible description:" << accessibleDescription();
    }
}

void clsVellCustomList::focusInEvent(QFocusEvent *event)
{
    qDebug() << "event=" << event;
    // Keyboard navigation restarts at the first row on each focus gain, whichever row is selected.
    // In an empty list 0 is no row, which the isRow checks catch.
    m_hoverIndex = 0;
    m_keyboardIndex = 0;
    m_keyboardNavigation = true;
    qDebug().noquote()
        << QStringLiteral("after pointing to first item of the list: m_keyboardIndex=%1").arg(m_keyboardIndex);
    QWidget::focusInEvent(event);
    qDebug().noquote() << "clsVellCustomList gained focus";
    if (m_screenReader->isAssistiveClientActive()) {
        // With this as context the pending call is dropped if the list is destroyed. Visibility
        // and focus are tested again inside because the list may close during the delay.
        QTimer::singleShot(m_focusAnnouncementDelayMs, this, [this]() {
            if (isVisible() && hasFocus())
                announceKeyboardRow(true);
            else
                qDebug().noquote() << "Skipping accessibility announcement - widget not visible or focused";
        });
    }
    update();
}

void clsVellCustomList::focusOutEvent(QFocusEvent *event)
{
    qDebug() << "event=" << event;
    QWidget::focusOutEvent(event);
    qDebug().noquote() << "clsVellCustomList lost focus";
}

void clsVellCustomList::resetHoverAndKeyboardIndex()
{
    qDebug().noquote() << "void clsVellCustomList::resetHoverAndKeyboardIndex()";
    m_hoverIndex = 0;
    m_keyboardIndex = 0;
}

// Corrects only y, and returns whether it did. It reads height(), so the list must have its final
// size. Without an owner, or when the owner's screen is no longer connected, the point stays as it
// was. With an available area from y 0 to 1079, a popup 169 high wanted at y 1000 would reach 1169
// and moves to 1079 - 169 = 910.
bool clsVellCustomList::assertScreenPlacement(QPoint &topLeft)
{
    QScreen *screen = m_ownerWidget ? m_ownerWidget->screen() : nullptr;
    if (!screen || !QGuiApplication::screens().contains(screen))
        return false;
    const QRect available = screen->availableGeometry();
    const int popupHeight = height();
    if (topLeft.y() + popupHeight > available.bottom()) {
        topLeft.setY(available.bottom() - popupHeight);
        return true;
    }
    if (topLeft.y() < available.top()) {
        topLeft.setY(available.top());
        return true;
    }
    return false;
}

void clsVellCustomList::placeSelectionOver(QRect anchor)
{
    const int rows = m_keys.size();
    // Sizing comes first: it lays out the rows and sets the height that assertScreenPlacement
    // needs. The anchor has to be in global coordinates, as the result is compared with the
    // screen.
    sizeList(QSize(anchor.width() + kCustomListExtraWidth, rows * kCustomListRowPitch + kCustomListExtraHeight));
    QPoint topLeft(anchor.left() - kCustomListLeftShift, anchor.top() - kCustomListTopShift);
    assertScreenPlacement(topLeft);
    qDebug().noquote() << "placeSelectionOver"
                       << QStringLiteral("placeList(topLeft.x()=%1, topLeft.y()=%2)").arg(topLeft.x()).arg(topLeft.y());
    placeList(topLeft);

    PMNotifier *notifier = PMNotifier::getInstance();
    // winId() creates the native window if there is none yet, so this also works before the list
    // is first shown.
    notifier->setBecomesKeyOnlyIfNeeded(winId());
    notifier->raisePopupLevel(winId(), kCustomListLevelOffset);
}

void clsVellCustomList::dumpRects()
{
    for (int i = 0; i < m_hitRects.size(); ++i)
        qDebug().noquote() << "[" << i << "] " << m_hitRects.at(i) << m_textRects.value(i);
}

void clsVellCustomList::overrideDialogAccessibility()
{
    // Unlike winId(), internalWinId() creates nothing and gives 0 before a native window exists;
    // the call then has no effect.
    if (const WId id = internalWinId())
        overrideAccessibilityRoleForCustomList(id);
}
