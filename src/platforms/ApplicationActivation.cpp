#include "platforms/ApplicationActivation.h"

#include <QGuiApplication>
#include <QWindow>

namespace {
bool canBeActivated(const QWindow *window)
{
    const Qt::WindowType type = window->type();
    return window->isVisible() && type != Qt::Popup && type != Qt::ToolTip
           && !window->flags().testFlag(Qt::WindowDoesNotAcceptFocus);
}
} // namespace

QWindow *activateApplication()
{
    // A hidden window can stay the focus window of record.
    QWindow *target = QGuiApplication::focusWindow();
    if (target && !canBeActivated(target))
        target = nullptr;
    if (!target) {
        // topLevelWindows() keeps the order of creation.
        const QWindowList windows = QGuiApplication::topLevelWindows();
        for (QWindow *window : windows) {
            if (canBeActivated(window)) {
                target = window;
                break;
            }
        }
    }
    if (!target)
        return nullptr;
    target->raise();
    target->requestActivate();
    return target;
}
