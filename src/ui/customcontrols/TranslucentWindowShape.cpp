#include "ui/customcontrols/TranslucentWindowShape.h"

#include <QBitmap>
#include <QEvent>
#include <QPainter>
#include <QTimer>
#include <QWidget>

#include "platforms/X11Connection.h"

TranslucentWindowShape::TranslucentWindowShape(QWidget *window, Drawn drawn)
    : QObject(window)
    , m_window(window)
    , m_drawn(std::move(drawn))
{
    window->installEventFilter(this);
}

TranslucentWindowShape *TranslucentWindowShape::follow(QWidget *window, Drawn drawn)
{
    return window ? new TranslucentWindowShape(window, std::move(drawn)) : nullptr;
}

bool TranslucentWindowShape::eventFilter(QObject *watched, QEvent *event)
{
    // Once the window has drawn at its new size.
    if (watched == m_window && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        QTimer::singleShot(0, this, &TranslucentWindowShape::apply);
    return QObject::eventFilter(watched, event);
}

QImage TranslucentWindowShape::drawnImage() const
{
    if (m_drawn)
        return m_drawn();
    QImage image(m_window->size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Drawn whole, not only inside the shape it has now.
    m_window->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren | QWidget::IgnoreMask);
    return image;
}

void TranslucentWindowShape::apply()
{
    if (!m_window->isVisible())
        return;
    if (X11Connection::compositorRunning(qgetenv("DISPLAY"))) {
        m_window->clearMask();
        if (m_shaped)
            m_shaped(false);
        return;
    }
    QImage drawn = drawnImage();
    if (drawn.isNull() || !drawn.hasAlphaChannel())
        return;
    if (drawn.size() != m_window->size())
        drawn = drawn.scaled(m_window->size());
    m_window->setMask(QBitmap::fromImage(drawn.createAlphaMask()));
    if (m_shaped)
        m_shaped(true);
}
