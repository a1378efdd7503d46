#include "ui/customcontrols/clsErrorMask.h"

#include "ui/customcontrols/clsNotificationBox.h"
#include "util/NoticePlacement.h"

#include <QDebug>
#include <QEvent>
#include <QMoveEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QtMath>

#include <algorithm>
#include <cmath>

const QString clsErrorMask::NOTIFICATION_TEXT = QObject::tr("Attempting to reconnect");
const QString clsErrorMask::NOTICEBOX_ERROR_TEXT =
    QObject::tr("Your internet connection is down.\nWe are attempting to reconnect.");
const QString clsErrorMask::NOTICEBOX_RECONNECTED_TEXT = QObject::tr("Your internet connection is now back up!");

clsErrorMask::clsErrorMask(QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint)
    , m_font(QStringLiteral("Open Sans"), 16, 600, false)
{
    hide();
    setAttribute(Qt::WA_NoSystemBackground);
    // Not WA_TranslucentBackground: a child is drawn over its toolbar
    // without it, and as a native child it would get a window of its own
    // depth that the toolbar's drawing never reaches, leaving on screen a
    // toolbar that looks live but stands still.
    m_frame = 0;
    populateAlpha(FRAME_RATE, M_PI / FRAME_RATE);

    m_pulseTimer.setInterval(PULSE_PERIOD_MS / FRAME_RATE);
    connect(&m_pulseTimer, &QTimer::timeout, this, &clsErrorMask::handleAnimationFrame);

    m_noticeBox = new clsNotificationBox(nullptr);
    connect(m_noticeBox, &clsNotificationBox::on_closeRequested, this, &clsErrorMask::handleNoticeBoxClosed);
    m_noticeBox->hide();
    // The box lies under the toolbar: the toolbar's other notices keep clear of it.
    markNoticeBeside(m_noticeBox, parent);
    m_noticeBox->installEventFilter(this);

    m_noticeHideTimer.setSingleShot(true);
    connect(&m_noticeHideTimer, &QTimer::timeout, m_noticeBox, &QWidget::hide);
}

clsErrorMask::~clsErrorMask()
{
    m_noticeHideTimer.stop();
    m_noticeBox->deleteLater();
}

void clsErrorMask::populateAlpha(int count, double step)
{
    m_alphaTable.clear();
    for (int i = 0; i < count; ++i)
        m_alphaTable.append(static_cast<int>(std::floor(std::max(std::sin(i * step), 0.0) * 215)) + 40);
}

QSize clsErrorMask::noticeBoxSize() const
{
    return m_noticeBox->size();
}

QRect clsErrorMask::notificationTextRect() const
{
    // Integer division truncates toward zero, also for overlays narrower
    // than the line's span.
    const int x = (width() - (POSITION_NOTIFICATION_X + SIZE_NOTIFICATION_WIDTH)) / 2 + POSITION_NOTIFICATION_X;
    return QRect(x, POSITION_NOTIFICATION_Y, SIZE_NOTIFICATION_WIDTH, SIZE_NOTIFICATION_HEIGHT);
}

int clsErrorMask::textAlpha(int frame) const
{
    if (m_alphaTable.isEmpty())
        return 255;
    return m_alphaTable.at(frame % FRAME_RATE % m_alphaTable.size());
}

bool clsErrorMask::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_noticeBox && event->type() == QEvent::Hide)
        placeNoticesBeside(parentWidget());
    return QWidget::eventFilter(watched, event);
}

void clsErrorMask::paintEvent(QPaintEvent *event)
{
    Q_UNUSED(event);
    if (m_paintingBackdrop)
        return;
    const QColor background = clsNotificationBox::themeColor(QStringLiteral("network/error/background"));
    QColor text = clsNotificationBox::themeColor(QStringLiteral("network/error/text"));
    text.setAlpha(textAlpha(m_frame));

    QPainter painter(this);
    paintBackdrop(painter);
    painter.fillRect(rect(), QBrush(background));
    painter.setFont(m_font);
    painter.setPen(text);
    painter.drawText(notificationTextRect(), Qt::AlignCenter, NOTIFICATION_TEXT);
}

void clsErrorMask::paintBackdrop(QPainter &painter)
{
    // Once any window of the toolbar asked for its native id, each of the
    // toolbar's children is a window of its own, this one too: the window
    // system draws nothing of the toolbar under it, so it draws the toolbar
    // itself, as it stands at this frame, beneath its fill.
    QWidget *toolbar = parentWidget();
    if (!toolbar || !internalWinId())
        return;
    m_paintingBackdrop = true;
    toolbar->render(&painter, QPoint(), QRegion(geometry()), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    m_paintingBackdrop = false;
}

void clsErrorMask::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    if (isVisible() && event->pos() != QPoint(0, 0)) {
        qDebug() << "moveEvent" << event->pos();
        m_noticeBox->move(event->pos());
    }
}

void clsErrorMask::handleShow()
{
    show();
    raise();
    m_frame = 0;
    m_pulseTimer.start();
    // A hide still pending from a restore message would take the error
    // notice away while the connection is down.
    m_noticeHideTimer.stop();
    m_noticeBox->show();
    m_noticeBox->setMessage(NOTICEBOX_ERROR_TEXT);
    qDebug() << "handleShow" << geometry() << "visible, started" << m_alphaTable;
}

void clsErrorMask::handleHide()
{
    m_pulseTimer.stop();
    m_noticeBox->hide();
    qDebug() << "handleHide"
             << "stopped at" << m_frame;
    hide();
}

void clsErrorMask::handleMoveNoticeBox(int x, int y)
{
    m_noticeBox->move(x, y);
}

void clsErrorMask::handleRestoreMessage(QString message, int duration)
{
    m_noticeBox->setMessage(message);
    m_pulseTimer.stop();
    hide();
    m_noticeHideTimer.start(duration);
}

void clsErrorMask::handleReconnected()
{
    handleRestoreMessage(NOTICEBOX_RECONNECTED_TEXT, m_reconnectedNoticeMs);
}

void clsErrorMask::handleAnimationFrame()
{
    ++m_frame;
    update();
}

void clsErrorMask::handleNoticeBoxClosed()
{
    qDebug() << "handleNoticeBoxClosed";
    emit on_suspensionCancelled();
    handleHide();
}
