#pragma once

#include <QFont>
#include <QList>
#include <QRect>
#include <QSize>
#include <QString>
#include <QTimer>
#include <QWidget>

class QEvent;
class QMoveEvent;
class QPainter;
class QPaintEvent;
class clsNotificationBox;

// Covers a toolbar while its internet connection is down: a translucent
// overlay whose "Attempting to reconnect" line pulses, with a notice box
// under the toolbar that can be closed to stop waiting.
class clsErrorMask : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FRAME_RATE = 24;
    static constexpr int PULSE_PERIOD_MS = 2000;
    static constexpr int POSITION_NOTIFICATION_X = 64;
    static constexpr int POSITION_NOTIFICATION_Y = 14;
    static constexpr int SIZE_NOTIFICATION_WIDTH = 248;
    static constexpr int SIZE_NOTIFICATION_HEIGHT = 40;
    // How long the notice box tells that the connection is back.
    static constexpr int RECONNECTED_NOTICE_MS = 4000;

    static const QString NOTIFICATION_TEXT;
    static const QString NOTICEBOX_ERROR_TEXT;
    static const QString NOTICEBOX_RECONNECTED_TEXT;

    explicit clsErrorMask(QWidget *parent);
    ~clsErrorMask() override;

    void populateAlpha(int count, double step);
    QSize noticeBoxSize() const;

    // Where the pulsing line is drawn for the overlay's current width.
    QRect notificationTextRect() const;
    // Alpha of the pulsing line at a frame of the pulse.
    int textAlpha(int frame) const;

    int frame() const { return m_frame; }
    const QList<int> &alphaTable() const { return m_alphaTable; }
    bool isPulsing() const { return m_pulseTimer.isActive(); }
    clsNotificationBox *noticeBox() const { return m_noticeBox; }
    bool isNoticeBoxHidePending() const { return m_noticeHideTimer.isActive(); }

    // For tests.
    void setPulseInterval(int ms) { m_pulseTimer.setInterval(ms); }
    void setReconnectedNoticeDuration(int ms) { m_reconnectedNoticeMs = ms; }

public slots:
    void handleShow();
    void handleHide();
    void handleMoveNoticeBox(int x, int y);
    void handleRestoreMessage(QString message, int duration);
    void handleReconnected();

signals:
    void on_suspensionCancelled();

protected:
    // The notice box hidden: the toolbar's other notices moved clear of it
    // go back to their places.
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private slots:
    void handleAnimationFrame();
    void handleNoticeBoxClosed();

private:
    void paintBackdrop(QPainter &painter);

    QTimer m_pulseTimer;
    int m_frame = 0;
    QList<int> m_alphaTable;
    QFont m_font;
    clsNotificationBox *m_noticeBox = nullptr;
    // The delayed hide of the notice box after a restore message; a new loss
    // of the connection cancels it.
    QTimer m_noticeHideTimer;
    int m_reconnectedNoticeMs = RECONNECTED_NOTICE_MS;
    // Set while the toolbar under the overlay is drawn into it.
    bool m_paintingBackdrop = false;
};
