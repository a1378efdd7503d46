#include "ui/customcontrols/clsVellCustomSettingsList.h"

#include <QDateTime>
#include <QDebug>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QHideEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QRectF>
#include <QShowEvent>
#include <QSize>
#include <QSvgRenderer>
#include <QTimer>

#include "platforms/AccessibilityBridge.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

namespace {

// Row pitch of the popup (32 pixels and a separator) and the frame's share.
constexpr int kSettingsRowPitch = 33;
constexpr int kSettingsFrameExtra = 4;
// The popup's corner reaches this far past the anchor.
constexpr int kSettingsAnchorOverlap = 12;
// With the accessibility switch on the popup has a title bar and opens below
// the anchor.
constexpr int kSettingsBelowAnchorWithTitlebar = 20;
// Popup level above the toolbar: 1001 + 1.
constexpr int kSettingsPopupLevelOffset = 1;
// The default point size until the toolbar tells the scaled one.
constexpr int kSettingsDefaultFontSize = 13;
// Index of the settings list's size among the toolbar's thirteen.
constexpr int kSettingsFontSizeSlot = 5;
constexpr int kSettingsToolbarFontSizes = 13;

QString settingsListWindowStateText(const QWidget *widget)
{
    return QStringLiteral("winState=%1, isActiveWin=%2")
        .arg(static_cast<int>(widget->windowState()))
        .arg(widget->isActiveWindow() ? QStringLiteral("true") : QStringLiteral("false"));
}

} // namespace

clsVellCustomSettingsList::clsVellCustomSettingsList(QDialog *ownerToolbar)
    : clsVellCustomListBase(ownerToolbar, nullptr)
    , m_enabledValueColor(0x15, 0x65, 0xC0)
    , m_disabledValueColor(QStringLiteral("#D8D8D8"))
    , m_valueFont(QStringLiteral("Open Sans"), kSettingsDefaultFontSize, 700)
    , m_lastStateChangeMs(QDateTime::currentMSecsSinceEpoch())
    , m_screenReader(defaultScreenReaderOutput())
{
    setMouseTracking(true);
    if (globalAccessibility) {
        setFocusPolicy(Qt::StrongFocus);
        // Once the native window exists.
        QTimer::singleShot(0, this, &clsVellCustomSettingsList::overrideDialogAccessibility);
    }
}

clsVellCustomSettingsList::~clsVellCustomSettingsList() = default;

void clsVellCustomSettingsList::platformInit()
{
    PMNotifier::getInstance()->platformInitCustomSettingsList(winId());
}

void clsVellCustomSettingsList::overrideDialogAccessibility()
{
    const WId id = internalWinId();
    if (id)
        overrideAccessibilityRoleForSettingsList(id);
}

void clsVellCustomSettingsList::setScreenReaderOutput(std::shared_ptr<ScreenReaderOutput> output)
{
    m_screenReader = output ? std::move(output) : defaultScreenReaderOutput();
}

// ---- Rows

void clsVellCustomSettingsList::addItem(QString key, QString label, QStringList values, QString iconPath)
{
    // A key the base refuses (already present in any letter case; it logs
    // that) adds no row data either, so the row lists stay parallel to the
    // keys.
    if (!addItemKey(key))
        return;
    m_labels.append(label);
    m_options.append(values);
    m_selectedOptions.append(0);
    m_keyToRow.insert(key, m_labels.size() - 1);
    m_enabledFlags.append(true);
    m_iconPaths.append(iconPath);
}

void clsVellCustomSettingsList::clearList()
{
    clsVellCustomListBase::clearList();
    m_labels.clear();
    m_labelRects.clear();
    m_valueRects.clear();
    m_options.clear();
    m_selectedOptions.clear();
    m_keyToRow.clear();
    m_enabledFlags.clear();
    m_iconPaths.clear();
    resetItemRectList();
}

QString clsVellCustomSettingsList::selectedValue(int row) const
{
    if (!isRow(row) || row >= m_options.size() || row >= m_selectedOptions.size())
        return QString();
    return m_options.at(row).value(m_selectedOptions.at(row));
}

// ---- Placement

int clsVellCustomSettingsList::topBelowAnchor(const QRect &anchor, int x) const
{
    const int overAnchor = anchor.bottom() - kSettingsAnchorOverlap;
    if (!globalAccessibility)
        return overAnchor;
    const int belowAnchor = anchor.bottom() + kSettingsBelowAnchorWithTitlebar;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "pointWithoutTitlebar=" << QPoint(x, overAnchor)
                                  << ", pointWithTitlebar=" << QPoint(x, belowAnchor);
    return belowAnchor;
}

void clsVellCustomSettingsList::placeAndSize(QRect anchor, int width, bool accessibility)
{
    width = widthShowingRows(width);
    sizeList(QSize(width, m_keys.size() * kSettingsRowPitch + kSettingsFrameExtra));

    const int x = anchor.left() - width + kSettingsAnchorOverlap;
    placeList(QPoint(x, topBelowAnchor(anchor, x)));

    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "accessibility=" << (accessibility ? "true" : "false");
    PMNotifier *notifier = PMNotifier::getInstance();
    if (!accessibility)
        notifier->setBecomesKeyOnlyIfNeeded(winId());
    notifier->raisePopupLevel(winId(), kSettingsPopupLevelOffset);
}

void clsVellCustomSettingsList::placeOverlapped(QRect anchor)
{
    const int x = anchor.left() + anchor.width() / 2 - this->width();
    placeList(QPoint(x, topBelowAnchor(anchor, x)));
}

void clsVellCustomSettingsList::placeBelowWithRightEdgeAlignment(QRect anchor, int gap, const QRect &screen)
{
    const int x = anchor.right() - width() + 2;
    int y = anchor.bottom() + gap;
    if (y + frameGeometry().height() > screen.bottom())
        y = anchor.top() - gap - height();
    placeList(QPoint(x, y));
}

// ---- Row geometry

namespace {

struct SettingsRowRects
{
    QRect icon;
    QRect label;
    QRect value;
};

// Where a row's icon, label and value go in its row rectangle.
SettingsRowRects settingsRowRects(const QRect &r, bool labelled, bool withIcon)
{
    const int textTop = r.top() + 4;
    const int textBottom = r.bottom() - 4;
    const int spare = r.width() - 24;
    SettingsRowRects rects;
    if (withIcon) {
        const int d = (r.height() - 23) / 2;
        const int w = 3 * (spare - (r.left() + 11)) / 5;
        rects.icon = QRect(QPoint(r.left() + 11, r.top() + 4 + d), QPoint(r.left() + 25, r.top() + 18 + d));
        rects.label = QRect(QPoint(r.left() + 35, textTop), QPoint(r.left() + 34 + w, textBottom));
        rects.value = QRect(QPoint(r.left() + 37 + w, textTop), QPoint(r.right() - 12, textBottom));
    } else if (labelled) {
        const int w = 3 * spare / 5;
        rects.label = QRect(QPoint(r.left() + 11, textTop), QPoint(r.left() + 10 + w, textBottom));
        rects.value = QRect(QPoint(r.left() + 13 + w, textTop), QPoint(r.right() - 12, textBottom));
    } else {
        rects.value = QRect(QPoint(r.left() + 11, textTop), QPoint(r.right() - 13, textBottom));
    }
    return rects;
}

} // namespace

int clsVellCustomSettingsList::widthShowingRows(int width) const
{
    const int size = rowFontSize();
    const QFontMetrics labelMetrics(QFont(QStringLiteral("Open Sans"), size, 400));
    const QFontMetrics valueMetrics(QFont(QStringLiteral("Open Sans"), size, 700));
    // Rows span from x 1 to the width less 2, as the base lays them out.
    const auto fits = [&](int w) {
        for (int row = 0; row < m_labels.size(); ++row) {
            const bool labelled = !m_labels.at(row).isEmpty();
            const bool withIcon = labelled && !m_iconPaths.value(row).isEmpty();
            const SettingsRowRects rects =
                settingsRowRects(QRect(1, 0, w - 2, kSettingsRowPitch - 1), labelled, withIcon);
            // A pixel to spare keeps the ink off the box's edge.
            if (labelled && labelMetrics.horizontalAdvance(m_labels.at(row)) >= rects.label.width())
                return false;
            for (const QString &value : m_options.value(row)) {
                if (valueMetrics.horizontalAdvance(value) >= rects.value.width())
                    return false;
            }
        }
        return true;
    };
    // Wide enough for any row long before this.
    const int widest = width + 1000;
    while (width < widest && !fits(width))
        ++width;
    return width;
}

void clsVellCustomSettingsList::resetItemRectList()
{
    m_iconRects.clear();
    m_labelRects.clear();
    m_valueRects.clear();
}

void clsVellCustomSettingsList::appendItemRect(QRect r)
{
    const int row = m_valueRects.size();
    const bool labelled = !m_labels.value(row).isEmpty();
    const bool withIcon = labelled && !m_iconPaths.value(row).isEmpty();
    const SettingsRowRects rects = settingsRowRects(r, labelled, withIcon);
    m_iconRects.append(rects.icon);
    m_labelRects.append(rects.label);
    m_valueRects.append(rects.value);
}

// ---- Values

void clsVellCustomSettingsList::cycleOption(int row)
{
    if (row < 0 || row >= m_options.size() || row >= m_selectedOptions.size()) {
        qWarning().noquote() << "Invalid item index passed to cycleOption:" << row;
        return;
    }
    const int n = m_options.at(row).size();
    if (n <= 1) {
        qDebug().noquote() << "No action for cycleOption(" << row << "); length=" << n;
        return;
    }
    const int current = m_selectedOptions.at(row);
    const int next = (current >= 0 && current < n) ? current + 1 : 1;
    m_selectedOptions[row] = next % n;
    update();
}

void clsVellCustomSettingsList::activateRow(int row)
{
    if (!m_enabledFlags.value(row, false)) {
        qCDebug(qxCategory).noquote() << "this setting is disabled";
        return;
    }
    cycleOption(row);
    emit on_settingChanged(m_keys.at(row), selectedValue(row));
}

bool clsVellCustomSettingsList::selectItem(QString key, int index)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << key << index;
    const int row = m_keys.indexOf(key);
    if (row < 0 || row >= m_options.size()) {
        qWarning().noquote() << "Invalid item key" << key;
        return false;
    }
    if (index < 0 || index >= m_options.at(row).size()) {
        qWarning().noquote() << "Invalid index into [" << row << "]" << key << ":" << index;
        return false;
    }
    m_selectedOptions[row] = index;
    qCDebug(qxCategory).noquote() << "emit on_settingChanged()";
    emit on_settingChanged(key, m_options.at(row).at(index));
    return true;
}

bool clsVellCustomSettingsList::selectItem(QString key, QString value)
{
    const int row = m_keys.indexOf(key);
    if (row < 0 || row >= m_options.size()) {
        qWarning().noquote() << "Invalid item key" << key;
        return false;
    }
    const int index = m_options.at(row).indexOf(value);
    if (index < 0) {
        qWarning().noquote() << "Failed to find" << value;
        return false;
    }
    return selectItem(key, index);
}

bool clsVellCustomSettingsList::getSettingValue(QString key, QString &value)
{
    value = QString();
    const auto it = m_keyToRow.constFind(key);
    if (it == m_keyToRow.constEnd()) {
        qWarning().noquote() << "getSettingValue: key" << key << "not in list";
        return false;
    }
    const int row = it.value();
    if (row < 0 || row >= m_selectedOptions.size() || row >= m_options.size()) {
        qWarning().noquote() << "Invalid index" << row << "for" << key;
        return false;
    }
    const int index = m_selectedOptions.at(row);
    if (index < 0 || index >= m_options.at(row).size()) {
        qWarning().noquote() << "Invalid selection" << index << "for" << key << "@" << row;
        return false;
    }
    value = m_options.at(row).at(index);
    return true;
}

bool clsVellCustomSettingsList::isSettingPresent(QString key)
{
    return m_keyToRow.contains(key);
}

void clsVellCustomSettingsList::setItemEnabled(QString key, bool enabled)
{
    const auto it = m_keyToRow.constFind(key);
    if (it == m_keyToRow.constEnd() || it.value() < 0 || it.value() >= m_enabledFlags.size())
        return;
    if (m_enabledFlags.at(it.value()) == enabled)
        return;
    m_enabledFlags[it.value()] = enabled;
    update();
}

bool clsVellCustomSettingsList::getItemEnabled(QString key) const
{
    const auto it = m_keyToRow.constFind(key);
    if (it == m_keyToRow.constEnd())
        return false;
    return m_enabledFlags.value(it.value(), false);
}

// ---- Show state

void clsVellCustomSettingsList::setShowState(bool show)
{
    m_showState = show;
    m_lastStateChangeMs = QDateTime::currentMSecsSinceEpoch();
    if (show && !isVisible())
        this->show();
    else if (!show && isVisible())
        hide();
}

void clsVellCustomSettingsList::handleAssertHiddenState()
{
    setShowState(false);
}

bool clsVellCustomSettingsList::toggleShowState()
{
    m_showState = !m_showState;
    m_lastStateChangeMs = QDateTime::currentMSecsSinceEpoch();

    if (m_showState && !isVisible()) {
        if (globalAccessibility) {
            qDebug().noquote() << Q_FUNC_INFO << settingsListWindowStateText(this);
            if (FocusFrameManager::wasLastInteractionKeyboard()) {
                m_hoverIndex = 0;
                m_keyboardIndex = 0;
            }
            setFocus(Qt::OtherFocusReason);
            qDebug().noquote() << Q_FUNC_INFO << QStringLiteral("after setFocus: ") + settingsListWindowStateText(this);
            show();
            qDebug().noquote() << Q_FUNC_INFO << QStringLiteral("after show: ") + settingsListWindowStateText(this);
            raise();
            activateWindow();
            setFocus(Qt::OtherFocusReason);
            qDebug().noquote() << Q_FUNC_INFO << "winState=" << windowState();
        } else {
            show();
        }
    } else if (!m_showState && isVisible()) {
        hide();
    }
    return m_showState;
}

qint64 clsVellCustomSettingsList::getElapsedSinceLastStateChange()
{
    const qint64 elapsed = QDateTime::currentMSecsSinceEpoch() - m_lastStateChangeMs;
    return elapsed > 0 ? elapsed : 0;
}

void clsVellCustomSettingsList::resetHoverAndKeyboardIndex()
{
    m_hoverIndex = 0;
    m_keyboardIndex = 0;
}

void clsVellCustomSettingsList::show()
{
    m_keyboardNavigation = false;
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "level=" << PMNotifier::getInstance()->showLevel(winId());
    clsVellCustomListBase::show();
}

void clsVellCustomSettingsList::showEvent(QShowEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    emit on_show();
    clsVellCustomListBase::showEvent(event);
}

void clsVellCustomSettingsList::hideEvent(QHideEvent *event)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    emit on_hide();
    QWidget::hideEvent(event);
}

// ---- Mouse

void clsVellCustomSettingsList::mouseReleaseEvent(QMouseEvent *event)
{
    const int row = findHitRect(event->position().toPoint());
    if (row < 0 || row >= m_keys.size()) {
        qDebug().noquote() << "no settings list hit region";
        return;
    }
    activateRow(row);
}

void clsVellCustomSettingsList::mouseMoveEvent(QMouseEvent *event)
{
    m_keyboardNavigation = false;
    int row = findHitRect(event->position().toPoint());
    if (row >= 0 && !m_enabledFlags.value(row, false))
        row = -1;
    if (row != m_hoverIndex) {
        m_hoverIndex = row;
        update();
    }
}

// ---- Keyboard

void clsVellCustomSettingsList::keyPressEvent(QKeyEvent *event)
{
    qDebug() << Q_FUNC_INFO << "event=" << event;
    qDebug().noquote() << Q_FUNC_INFO << QStringLiteral("event->key()=%1").arg(event->key());

    switch (event->key()) {
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        handleSpaceKey();
        break;
    case Qt::Key_Escape:
        dismiss();
        break;
    case Qt::Key_Tab:
        hide();
        emit on_tabPressed(false);
        event->accept();
        return;
    case Qt::Key_Backtab:
        hide();
        emit on_tabPressed(true);
        event->accept();
        return;
    case Qt::Key_Up:
        handleKeyUp();
        break;
    case Qt::Key_Down:
        handleKeyDown();
        break;
    default:
        break;
    }
    QWidget::keyPressEvent(event);
}

void clsVellCustomSettingsList::handleSpaceKey()
{
    if (m_keyboardIndex < 0 || m_keyboardIndex >= m_keys.size()) {
        qDebug().noquote() << "selectedIndex is beyound the range";
        return;
    }
    activateRow(m_keyboardIndex);
}

void clsVellCustomSettingsList::followKeyboardRow()
{
    if (m_enabledFlags.at(m_keyboardIndex)) {
        m_hoverIndex = m_keyboardIndex;
        announceFocusedItemForScreenReader(false);
    } else {
        // A disabled row holds the keyboard position without highlight.
        m_hoverIndex = -1;
    }
    update();
}

void clsVellCustomSettingsList::handleKeyUp()
{
    const QString indexes = QStringLiteral("m_keyboardIndex=%1, m_hoverIndex=%2");
    qDebug().noquote() << Q_FUNC_INFO << indexes.arg(m_keyboardIndex).arg(m_hoverIndex);
    m_keyboardNavigation = true;
    if (m_keyboardIndex == -1) {
        m_keyboardIndex = 0;
        qDebug().noquote() << Q_FUNC_INFO
                           << QStringLiteral("m_keyboardIndex=%1 is beyound max range").arg(m_keyboardIndex);
    } else if (m_keyboardIndex > 0 && m_keyboardIndex < m_enabledFlags.size()) {
        --m_keyboardIndex;
        followKeyboardRow();
    } else {
        qDebug().noquote() << Q_FUNC_INFO
                           << QStringLiteral("m_keyboardIndex=%1 is beyound max range").arg(m_keyboardIndex);
    }
    qDebug().noquote() << Q_FUNC_INFO << indexes.arg(m_keyboardIndex).arg(m_hoverIndex);
}

void clsVellCustomSettingsList::handleKeyDown()
{
    const QString indexes = QStringLiteral("m_keyboardIndex=%1, m_hoverIndex=%2");
    qDebug().noquote() << Q_FUNC_INFO << indexes.arg(m_keyboardIndex).arg(m_hoverIndex);
    m_keyboardNavigation = true;
    if (m_keyboardIndex >= 0 && m_keyboardIndex + 1 < m_enabledFlags.size()) {
        ++m_keyboardIndex;
        followKeyboardRow();
    } else {
        qDebug().noquote() << Q_FUNC_INFO
                           << QStringLiteral("m_keyboardIndex=%1 is beyound max range").arg(m_keyboardIndex);
    }
    qDebug().noquote() << Q_FUNC_INFO << indexes.arg(m_keyboardIndex).arg(m_hoverIndex);
}

// ---- Focus and the screen reader

void clsVellCustomSettingsList::focusInEvent(QFocusEvent *event)
{
    qDebug() << Q_FUNC_INFO << "event=" << event;
    m_hoverIndex = 0;
    m_keyboardIndex = 0;
    m_keyboardNavigation = true;
    QWidget::focusInEvent(event);
    qCDebug(qxCategory).noquote()
        << Q_FUNC_INFO
        << QStringLiteral("after pointing to first item of settings llist: m_keyboardIndex=%1").arg(m_keyboardIndex);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "clsVellCustomSettingsList gained focus";
    if (m_screenReader->isAssistiveClientActive())
        QTimer::singleShot(m_focusAnnouncementDelayMs, this, &clsVellCustomSettingsList::announceAfterFocusIn);
    update();
}

void clsVellCustomSettingsList::announceAfterFocusIn()
{
    if (!isVisible() || !hasFocus()) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                      << "Skipping accessibility announcement - widget not visible or focused";
        return;
    }
    announceFocusedItemForScreenReader(true);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Accessibility events sent after delay";
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "First item:" << getKeyboardFocusedLabel()
                                  << getKeyboardFocusedValue();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Accessible name:" << accessibleName();
}

void clsVellCustomSettingsList::focusOutEvent(QFocusEvent *event)
{
    qDebug() << Q_FUNC_INFO << "event=" << event;
    QWidget::focusOutEvent(event);
    qDebug().noquote() << "clsVellCustomSettingsList lost focus";
}

void clsVellCustomSettingsList::announceFocusedItemForScreenReader(bool speak)
{
    if (!m_screenReader->isAssistiveClientActive() || !isRow(m_keyboardIndex))
        return;

    m_screenReader->postEvent(this, QAccessible::Focus, m_keyboardIndex);
    m_screenReader->postEvent(this, QAccessible::Selection, m_keyboardIndex);
    m_screenReader->postFocusChanged(this);
    if (!speak)
        return;

    const QString label = m_labels.at(m_keyboardIndex);
    const QString value = selectedValue(m_keyboardIndex);
    QString text;
    if (!label.isEmpty() && !value.isEmpty())
        text = label + QLatin1Char(' ') + value;
    else
        text = label.isEmpty() ? value : label;
    const QString name = accessibleName();
    if (!text.isEmpty() && !name.isEmpty())
        text = name + QStringLiteral(", ") + text;
    m_screenReader->postAnnouncement(this, text.toUtf8());
}

// ---- Rows for the accessibility layer

int clsVellCustomSettingsList::menuItemCount() const
{
    return m_labels.size();
}

QString clsVellCustomSettingsList::menuItemLabel(int row) const
{
    return isRow(row) ? m_labels.at(row) : QString();
}

QString clsVellCustomSettingsList::menuItemValue(int row) const
{
    return selectedValue(row);
}

bool clsVellCustomSettingsList::menuItemEnabled(int row) const
{
    return isRow(row) && m_enabledFlags.value(row, false);
}

QRect clsVellCustomSettingsList::menuItemRect(int row) const
{
    return m_hitRects.value(row);
}

QString clsVellCustomSettingsList::getKeyboardFocusedLabel() const
{
    return menuItemLabel(m_keyboardIndex);
}

QString clsVellCustomSettingsList::getKeyboardFocusedValue() const
{
    return selectedValue(m_keyboardIndex);
}

// ---- Painting

int clsVellCustomSettingsList::rowFontSize()
{
    int sizes[kSettingsToolbarFontSizes];
    for (int &size : sizes)
        size = kSettingsDefaultFontSize;
    if (IMainToolbarWindow *toolbar = clsMainToolbarWindowStatics::g_singleton) {
        toolbar->getDisplayScalingFactorAndUpdateFontSize(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5],
                                                          sizes[6], sizes[7], sizes[8], sizes[9], sizes[10], sizes[11],
                                                          sizes[12]);
    }
    return sizes[kSettingsFontSizeSlot] > 0 ? sizes[kSettingsFontSizeSlot] : kSettingsDefaultFontSize;
}

void clsVellCustomSettingsList::paintItem(int row, QPainter &painter)
{
    if (!isRow(row) || row >= m_valueRects.size())
        return; // not laid out yet

    const int fontSize = rowFontSize();
    m_valueFont = QFont(QStringLiteral("Open Sans"), fontSize, 700);
    m_itemFont = QFont(QStringLiteral("Open Sans"), fontSize, 400);

    const QString &label = m_labels.at(row);
    const bool labelled = !label.isEmpty();
    if (labelled) {
        painter.setPen(m_itemTextColor);
        painter.setFont(m_itemFont);
        painter.drawText(m_labelRects.at(row), Qt::AlignLeft | Qt::AlignVCenter, label);
    }

    painter.setPen(m_enabledFlags.value(row, false) ? m_enabledValueColor : m_disabledValueColor);
    painter.setFont(m_valueFont);
    painter.drawText(m_valueRects.at(row), (labelled ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter,
                     selectedValue(row));

    const QString &iconPath = m_iconPaths.value(row);
    const QRect iconRect = m_iconRects.value(row);
    if (!iconPath.isEmpty() && !iconRect.isNull()) {
        QSvgRenderer renderer(iconPath);
        renderer.render(&painter, QRectF(iconRect.topLeft(), iconRect.size()));
    }
}
