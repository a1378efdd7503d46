/*
 * Holds the window handling shared by the timer's floating panels, as static functions without
 * state that pass native window ids to PMNotifier and log under the caller's name.
 */
#include "ui/timer/TimerPanel.h"

#include <QKeyEvent>
#include <QWidget>

#include "platforms/PMNotifier.h"
#include "util/qxlog.h"

void TimerPanel::makeFloatingPanel(QWidget *window, const char *function)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    // winId() creates the native window if there is none yet, so the caller must have set its
    // window flags before this.
    notifier->setBecomesKeyOnlyIfNeeded(window->winId());
    notifier->raisePopupLevel(window->winId(), 0);
    qCDebug(qxCategory).noquote() << function << "Running OSX platform init for NSPanel";
    qCDebug(qxCategory).noquote() << function << "Connecting event for active space changed";
}

void TimerPanel::handleKeyPress(QKeyEvent *event, const char *function)
{
    qCDebug(qxCategory).noquote() << function << "event->key(): " << event->key()
                                  << " event->text() :" << event->text();
    if (event->key() == Qt::Key_Escape) {
        qCDebug(qxCategory).noquote() << function << "keyPressEvent"
                                      << "Do not honour key Qt::Key_Escape press event: " << event->key();
        // Key events start out accepted, so other keys are swallowed here while Escape is marked
        // as not handled.
        event->ignore();
    }
}

void TimerPanel::orderFrontOnSpaceChange(QWidget *window, const char *windowName, const char *function)
{
    if (!window->isVisible()) {
        qCDebug(qxCategory).noquote() << function << windowName << "not visible";
        return;
    }
    qCDebug(qxCategory).noquote() << function << windowName << "visible";
    qCDebug(qxCategory).noquote() << function << "Order front:" << window->winId();
    PMNotifier::getInstance()->_orderFrontRegardless(window->winId());
}
