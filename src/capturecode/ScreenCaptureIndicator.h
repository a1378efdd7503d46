#pragma once

#include <QDialog>
#include <QPixmap>
#include <QString>

#include <memory>

class QLabel;
class QPushButton;

// The small panel shown after a capture: what was captured, its name and a
// thumbnail. The toolbar fills, places, shows and closes it.
class ScreenCaptureIndicator : public QDialog
{
    Q_OBJECT

public:
    static constexpr int WINDOW_BORDER_CORNER_RADIUS = 6;
    static constexpr int WINDOW_NORMAL_WIDTH = 190;
    static constexpr int WINDOW_NORMAL_HEIGHT = 188;
    static constexpr int WINDOW_SMALL_WIDTH = 190;
    static constexpr int WINDOW_SMALL_HEIGHT = 38;

    static const QString Top_Header_Desktop_Captured;
    static const QString Top_Header_Window_Captured;

    explicit ScreenCaptureIndicator(QWidget *parent = nullptr);
    ~ScreenCaptureIndicator() override;

    void setScreenShotImage(const QPixmap &image);
    void setScreenShotName(const QString &name, bool isWindow);
    void useNormalSize();
    void useSmallSize();

public slots:
    // Hides the panel; it is kept for the next capture.
    virtual bool close();
    virtual void show();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Form
    {
        QPushButton *closeButton = nullptr;
        QLabel *imageLabel = nullptr;
        QLabel *topTextLabel = nullptr;
        QLabel *bottomTextLabel = nullptr;
    };
    void setupForm();

    std::unique_ptr<Form> m_ui;
};
