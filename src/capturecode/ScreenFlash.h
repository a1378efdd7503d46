#pragma once

#include <QColor>
#include <QDialog>

class QPropertyAnimation;

// A plain overlay laid over the captured screen: solid white, then faded
// out through its colour property. The toolbar places, shows and closes it.
class ScreenFlash : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(QColor color READ color WRITE setColor)

public:
    // How long the flash stays solid before the fade starts.
    static constexpr int SCREEN_FLASH_DURATION_MS = 200;
    static constexpr int SCREEN_FLASH_FADE_OUT_DURATION_MS = 500;

    explicit ScreenFlash(QWidget *parent = nullptr);
    ~ScreenFlash() override;

    void setColor(QColor colour);
    QColor color() const { return m_color; }

    void setFadeOutDurationMs(int ms) { m_fadeOutDurationMs = ms; }

public slots:
    // Hides the flash; it is kept for the next capture.
    virtual bool close();
    void show();
    void fadeOut();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void setupForm();

    QColor m_color;
    QPropertyAnimation *m_animation = nullptr;
    int m_fadeOutDurationMs = SCREEN_FLASH_FADE_OUT_DURATION_MS;
};
