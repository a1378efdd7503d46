#pragma once

#include <QColor>
#include <QPointer>
#include <QWidget>

class QEvent;
class QPaintEvent;
class QResizeEvent;
class QTimer;

// The keyboard-focus outline of the application's own windows: a frameless,
// click-through, translucent tool window that lies around the focused widget
// and follows it as the widget or its window moves, resizes, hides or
// changes parent.
class clsCustomFocusFrame : public QWidget
{
    Q_OBJECT

public:
    static constexpr int FADE_INTERVAL_MS = 16;
    // A fade from one end to the other takes this many steps.
    static constexpr int FADE_STEPS = 9;
    static constexpr int DEFAULT_FRAME_WIDTH = 2;
    static constexpr int DEFAULT_CORNER_RADIUS = 4;
    static const QColor DEFAULT_COLOR;

    explicit clsCustomFocusFrame(QWidget *parent = nullptr);
    ~clsCustomFocusFrame() override;

    void setWidget(QWidget *widget);
    void showFrame();
    void hideFrame();
    void startFadeInAnimation();
    void startFadeOutAnimation();
    void setFrameStyle(const QColor &colour, int width, int radius);
    void setAnimationEnabled(bool enabled);

    void installWindowFilter();
    void removeWindowFilter();
    void updateFrameGeometry();
    // Takes the frame's native window out of the screen reader's tree.
    void hideFromAccessibility();

    QWidget *targetWidget() const { return m_targetWidget; }
    QWidget *targetWindow() const { return m_targetWindow; }
    QColor color() const { return m_color; }
    int frameWidth() const { return m_frameWidth; }
    int cornerRadius() const { return m_cornerRadius; }
    bool isAnimationEnabled() const { return m_animationEnabled; }
    bool isFading() const;
    double opacity() const { return m_opacity; }

    bool eventFilter(QObject *watched, QEvent *event) override;

public slots:
    void onAnimationTimer();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setupAnimation();
    // Sets the fade's goal and starts the timer unless it runs already; a
    // running fade turns round from where it is.
    void fadeTowards(bool fadingIn);
    // Only the ring around the widget belongs to the window.
    void maskToOutline();

    QPointer<QWidget> m_targetWidget;
    QPointer<QWidget> m_targetWindow;
    QColor m_color = DEFAULT_COLOR;
    int m_frameWidth = DEFAULT_FRAME_WIDTH;
    int m_cornerRadius = DEFAULT_CORNER_RADIUS;
    bool m_animationEnabled = false;
    QTimer *m_animationTimer = nullptr;
    double m_opacity = 0.0;
    double m_targetOpacity = 0.0;
    bool m_fadingIn = false;
};
