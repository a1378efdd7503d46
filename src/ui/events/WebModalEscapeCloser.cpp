#include "ui/events/WebModalEscapeCloser.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QWidget>

#include "util/qxlog.h"

WebModalEscapeCloser::WebModalEscapeCloser(QWidget *modal)
    : QObject(modal)
    , m_modal(modal)
{
    modal->installEventFilter(this);
}

bool WebModalEscapeCloser::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_modal) {
        // The application-wide watch lasts only while the modal is shown.
        if (event->type() == QEvent::Show)
            qApp->installEventFilter(this);
        else if (event->type() == QEvent::Hide)
            qApp->removeEventFilter(this);
    }
    if (event->type() == QEvent::KeyPress && m_modal->isVisible() && watched->isWidgetType()
        && static_cast<QWidget *>(watched)->window() == m_modal
        && static_cast<QKeyEvent *>(event)->key() == Qt::Key_Escape) {
        qCDebug(qxCategory).noquote() << m_modal->metaObject()->className() << ": closed by Escape";
        m_modal->close();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
