#pragma once

#include <QColor>
#include <QFont>
#include <QRect>
#include <QString>
#include <QWidget>

class QPaintEvent;
class QShowEvent;
class clsSvgActionButton;

// The top-most notice under a toolbar while its connection is down: a dark
// box with a one- or two-line message and a close button.
class clsNotificationBox : public QWidget
{
    Q_OBJECT

public:
    static constexpr int SIZE_WINDOW_WIDTH = 480;
    static constexpr int SIZE_WINDOW_HEIGHT = 160;
    static constexpr int SIZE_CLOSE_BTN_WIDTH = 24;
    static constexpr int SIZE_CLOSE_BTN_HEIGHT = 24;
    static constexpr int POSITION_TEXT_LINE1_X = 40;
    static constexpr int POSITION_TEXT_LINE1_Y = 40;
    static constexpr int POSITION_TEXT_LINE2_X = 40;
    static constexpr int POSITION_TEXT_LINE2_Y = 72;
    static constexpr int SIZE_TEXT_LINE_WIDTH = 400;
    static constexpr int SIZE_TEXT_LINE_HEIGHT = 50;
    // Above popups and lists (level 1001 plus this).
    static constexpr int POPUP_LEVEL_OFFSET = 3;

    static const QString CLOSE_BUTTON_IMAGE_KEY;

    // The parent is not used: the box is a window of its own.
    explicit clsNotificationBox(QWidget *parent = nullptr);
    ~clsNotificationBox() override;

    void setMessage(QString message);
    QString message() const { return m_message; }
    clsSvgActionButton *closeButton() const { return m_closeButton; }

    // Looked up in the active toolbar's current theme; the tables every
    // theme shares stand in while no toolbar has a theme.
    static QColor themeColor(const QString &key);
    static QString themeResource(const QString &key);

signals:
    void on_closeRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private slots:
    void handleCloseRequest(bool checked);

private:
    clsSvgActionButton *m_closeButton = nullptr;
    QString m_message;
    QFont m_font;
    QRect m_textRect;
    QRect m_line1Rect;
    QRect m_line2Rect;
};
