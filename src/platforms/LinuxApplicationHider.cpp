#include "platforms/LinuxApplicationHider.h"

#include <QApplication>
#include <QWidget>

#include "util/qxlog.h"

bool LinuxApplicationHider::hideApplication(const QString &executableName)
{
    int minimised = 0;
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        const Qt::WindowType type = window->windowType();
        if (!window->isVisible() || window->isMinimized() || (type != Qt::Window && type != Qt::Dialog))
            continue;
        window->showMinimized();
        ++minimised;
    }
    qCDebug(qxCategory).noquote()
        << QStringLiteral("hideApplication %1: minimised %2 window(s)").arg(executableName).arg(minimised);
    return true;
}
