/*
 * Holds the stateless arithmetic, theme look-ups, spoken text and event handling that chart bar
 * widgets can share. A record's count becomes a rounded percentage, which feeds the accessible
 * name and can be turned into a pixel length. Colors, resources and font sizes come from the
 * active toolbar when there is one and from common tables or a caller's fallback otherwise. Hover
 * state stays with the calling bar and is changed through a reference.
 */
#include "ui/customcontrols/clsVellBarChartBarSupport.h"

#include "data/clsVellBarData.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QEvent>
#include <QHoverEvent>
#include <QMetaEnum>
#include <QWidget>

#include <array>
#include <cmath>

namespace {

// Null when the toolbar, its theme manager or the current theme is absent; the callers then read
// the common tables.
clsVellTheme *answerBarActiveTheme()
{
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    clsVellThemeManager *manager = toolbar ? toolbar->getThemeManager() : nullptr;
    return manager ? manager->getCurrent() : nullptr;
}

} // namespace

// Each share is rounded on its own, halves upward: 1 of 8 gives 13, and three counts of 1 give 33
// each, 99 together. A missing record or a sum of zero or less gives 0, which also avoids the
// division by zero.
int clsVellBarChartBarSupport::percentOf(const clsVellBarData *data)
{
    if (!data)
        return 0;
    const int sum = data->getSum();
    if (sum <= 0)
        return 0;
    return static_cast<int>(std::lround(static_cast<double>(data->m_count) * 100.0 / sum));
}

int clsVellBarChartBarSupport::lengthFor(int percent, int available)
{
    if (available <= 0)
        return 0;
    // Multiplying before dividing keeps the precision: 33 percent of 150 pixels is 4950 / 100 =
    // 49, the fraction dropped, while 33 / 100 first would give 0.
    return percent * available / 100;
}

int clsVellBarChartBarSupport::scaledFontSize(int fallback)
{
    IMainToolbarWindow *toolbar = clsMainToolbarWindowStatics::g_singleton;
    if (!toolbar)
        return fallback;
    std::array<int, 13> sizes;
    // Filled beforehand so that an entry the call leaves alone still holds the fallback.
    sizes.fill(fallback);
    toolbar->getDisplayScalingFactorAndUpdateFontSize(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5],
                                                      sizes[6], sizes[7], sizes[8], sizes[9], sizes[10], sizes[11],
                                                      sizes[12]);
    return sizes[6] > 0 ? sizes[6] : fallback;
}

QColor clsVellBarChartBarSupport::themeColor(const QString &key)
{
    if (clsVellTheme *theme = answerBarActiveTheme())
        return theme->getColor(key);
    // The static tables are read without a theme object here, so they are initialized first; an
    // unknown key gives a transparent color.
    clsVellTheme::initializeCommon();
    return clsVellTheme::g_commonColors.value(key, QColor(Qt::transparent));
}

QString clsVellBarChartBarSupport::themeResource(const QString &key)
{
    if (clsVellTheme *theme = answerBarActiveTheme())
        return theme->getResource(key);
    clsVellTheme::initializeCommon();
    return clsVellTheme::g_commonResources.value(key, QString::fromLatin1(clsVellTheme::RESOURCE_NOT_FOUND_PATH));
}

QString clsVellBarChartBarSupport::accessibleName(const clsVellBarData *data, bool percentForm)
{
    if (!data)
        return QString();
    QString grade;
    switch (data->m_selection) {
    case clsVellBarData::SELECTION_UNGRADED:
        grade = QStringLiteral("not graded");
        break;
    case clsVellBarData::SELECTION_CORRECT:
        grade = QStringLiteral("correct");
        break;
    default:
        grade = QStringLiteral("incorrect");
        break;
    }
    const QString responses = data->m_count == 1 ? QStringLiteral("response") : QStringLiteral("responses");
    // A share that rounds to 0 is left out of the name: 1 of 300 is read with its count but no
    // percentage.
    const int percent = percentOf(data);
    // One pass, so that a label holding "%1" stays as it is.
    if (percentForm && data->getSum() > 0 && percent >= 1) {
        return QStringLiteral("Answer %1, %2 %3, %4 %5, %6")
            .arg(data->getLabel(), QString::number(data->m_count), responses, QString::number(percent),
                 QStringLiteral("percent"), grade);
    }
    return QStringLiteral("Answer %1, %2 %3, %4")
        .arg(data->getLabel(), QString::number(data->m_count), responses, grade);
}

QString clsVellBarChartBarSupport::focusReasonName(Qt::FocusReason reason)
{
    // valueToKey returns null for a value outside the enum, so the number is reported instead.
    const char *name = QMetaEnum::fromType<Qt::FocusReason>().valueToKey(reason);
    return name ? QString::fromLatin1(name) : QString::number(static_cast<int>(reason));
}

bool clsVellBarChartBarSupport::reportFocusToScreenReader(QWidget *widget)
{
    if (!QAccessible::isActive())
        return false;
    QAccessibleEvent event(widget, QAccessible::Focus);
    QAccessible::updateAccessibility(&event);
    return true;
}

clsVellBarData::GRADESELECTION_t clsVellBarChartBarSupport::selectionOf(const clsVellBarData *data)
{
    if (!data) {
        qCCritical(qxCategory) << "getDataSelection"
                               << "null data";
        return clsVellBarData::SELECTION_UNGRADED;
    }
    return data->m_selection;
}

// Returns true for enter and leave only; a move returns false even when it makes up for a missed
// enter.
bool clsVellBarChartBarSupport::handleHoverEvent(QWidget *bar, QEvent *e, bool &hovered, bool hoverVisible,
                                                 const std::function<void()> &onEnter)
{
    const auto enter = [&] {
        // Set before onEnter runs, so the callback already sees the bar as hovered. The callback
        // runs even when hoverVisible is false and no repaint is requested.
        hovered = true;
        if (hoverVisible)
            bar->update();
        onEnter();
    };
    switch (e->type()) {
    case QEvent::HoverEnter:
        enter();
        return true;
    case QEvent::HoverLeave:
        hovered = false;
        if (hoverVisible)
            bar->update();
        return true;
    case QEvent::HoverMove:
        if (!hovered) {
            qCWarning(qxCategory) << "event"
                                  << "missed hoverEnter";
            // This sets the flag, so the moves that follow don't repeat the enter steps.
            enter();
        }
        return false;
    default:
        return false;
    }
}

void clsVellBarChartBarSupport::sendHoverEvent(QWidget *bar, bool hovered)
{
    const QPointF inside(bar->width() / 2.0, bar->height() / 2.0);
    QHoverEvent event(hovered ? QEvent::HoverEnter : QEvent::HoverLeave, inside, bar->mapToGlobal(inside), inside);
    // sendEvent delivers synchronously, so the event can live on the stack and the bar has handled
    // it on return.
    QCoreApplication::sendEvent(bar, &event);
}

void clsVellBarChartBarSupport::applyFocusPolicy(QWidget *bar)
{
    bar->setFocusPolicy(globalAccessibility ? Qt::StrongFocus : Qt::NoFocus);
    bar->setAttribute(Qt::WA_KeyboardFocusChange, globalAccessibility);
}
