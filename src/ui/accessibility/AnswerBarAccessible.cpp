#include "ui/accessibility/AnswerBarAccessible.h"

#include <QObject>
#include <QWidget>

#include "data/clsVellBarData.h"
#include "ui/accessibility/AccessibleWidgetSupport.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"
#include "ui/customcontrols/clsVellBarChartVerticalBar.h"
#include "util/qxlog.h"

namespace {

// Whether grading is switched on for the bar's chart.
template <typename Bar>
bool answerBarChartGrades(const Bar *bar)
{
    const auto *chart = qobject_cast<const clsVellBarChart *>(bar->parentWidget());
    return chart && chart->isGradingEnabled();
}

} // namespace

AnswerBarAccessible::AnswerBarAccessible(QWidget *widget)
    : ChildlessWidgetAccessible(widget, QAccessible::Graphic)
{
    if (AccessibleWidgetSupport::isFirstLogOfClass("AnswerBarAccessible", widget))
        qCDebug(qxCategory) << "AnswerBarAccessible created for widget:"
                            << AccessibleWidgetSupport::objectNameForLog(widget);
}

QAccessibleInterface *AnswerBarAccessible::factory(const QString &className, QObject *object)
{
    if (className != QLatin1String("clsVellBarChartVerticalBar")
        && className != QLatin1String("clsVellBarChartHorizontalBar"))
        return nullptr;
    if (!object || !object->isWidgetType()) {
        qCDebug(qxCategory) << "Failed to cast object to QWidget for" << className;
        return nullptr;
    }
    auto *widget = static_cast<QWidget *>(object);
    if (AccessibleWidgetSupport::isFirstLogOfClass("AnswerBarAccessible::factory", widget))
        qCDebug(qxCategory) << "Created custom accessible interface for" << className
                            << ", widget:" << widget->objectName();
    return new AnswerBarAccessible(widget);
}

QString AnswerBarAccessible::correctnessHint() const
{
    const QWidget *bar = widget();
    bool hint = false;
    if (const auto *vertical = qobject_cast<const clsVellBarChartVerticalBar *>(bar)) {
        hint = answerBarChartGrades(vertical);
    } else if (const auto *horizontal = qobject_cast<const clsVellBarChartHorizontalBar *>(bar)) {
        const clsVellBarData *data = horizontal->data();
        hint = answerBarChartGrades(horizontal) && data
               && (!data->isOther() || data->m_selection == clsVellBarData::SELECTION_CORRECT);
    }
    return hint ? QStringLiteral("Press Space or Enter to change correctness.") : QString();
}

QString AnswerBarAccessible::text(QAccessible::Text t) const
{
    const QWidget *bar = widget();
    if (!bar) {
        qCDebug(qxCategory) << "AnswerBarAccessible::text() - no widget found";
        return QString();
    }
    switch (t) {
    case QAccessible::Name: {
        const QString name = bar->accessibleName();
        return name.isEmpty() ? QStringLiteral("Answer Bar") : name;
    }
    case QAccessible::Help:
        return correctnessHint();
    case QAccessible::Description:
    case QAccessible::Value:
    case QAccessible::Accelerator:
    case QAccessible::DebugDescription:
        return QString();
    default:
        // The base would answer with the widget's texts.
        qCDebug(qxCategory) << "AnswerBarAccessible::text(unknown type" << static_cast<int>(t)
                            << ") returning empty to prevent parent fallback";
        return QString();
    }
}

QAccessible::Role AnswerBarAccessible::role() const
{
    return QAccessible::Graphic;
}

QAccessible::State AnswerBarAccessible::state() const
{
    QAccessible::State s = QAccessibleWidget::state();
    const QWidget *bar = widget();
    if (!bar)
        return s;
    s.focusable = true;
    s.focused = bar->hasFocus();
    if (!bar->isEnabled())
        s.disabled = true;
    return s;
}
