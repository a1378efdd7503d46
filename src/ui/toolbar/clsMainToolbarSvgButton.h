#pragma once
// The image button of a floating toolbar's main strip: enabled, disabled and
// rollover SVG images, hit-tested by a region in the owning window's
// coordinates. The owning window forwards its mouse moves for the hover
// state, paints the separator and animation overlay with its own painter and
// receives clicks as on_buttonPressed with the button's key.

#include <QAbstractButton>
#include <QColor>
#include <QPointer>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QTimer>

#include "ui/toolbar/clsTopmostCustomTooltipWindow.h"

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QPoint;
class QSvgRenderer;
class IMainToolbarWindow;
class clsAnimator;
class clsVellSvgButtonToolbar;

class clsMainToolbarSvgButton : public QAbstractButton
{
    Q_OBJECT
public:
    // Hovering opens the custom tooltip after this long.
    static constexpr int TOOLTIP_DELAY_MS = 800;
    // The tooltip's arrow points this far below the hit region's height.
    static constexpr int TOOLTIP_GAP_Y = 6;

    clsMainToolbarSvgButton(IMainToolbarWindow *toolbar, QString enabledPath, QString disabledPath, QRect rect,
                            QRegion region, QString tooltipText);
    clsMainToolbarSvgButton(clsVellSvgButtonToolbar *svgButtonToolbar, QString enabledPath, QString disabledPath,
                            QRect rect, QRegion region, QString tooltipText);
    ~clsMainToolbarSvgButton() override;

    void setRect(QRect rect);
    QSize sizeHint() const override;
    // p in the owning window's coordinates.
    bool contains(QPoint p) const;
    // The button's own flag: Qt still sees an enabled widget, so clicks and
    // hover keep arriving.
    void setEnabled(bool enabled);
    void setEnabledImageSource(QString path);
    void setDisabledImageSource(QString path);
    void setRolloverCustomImage(QString path);
    // Both keep the empty text whatever is given.
    void setToolTip(QString text);
    void setCustomTooltip(QString text);
    // The owner hides its buttons.
    void hiding();
    // The owner's paint routine, with its painter and pen.
    void paintSeparatorAndAnimator(QPainter &painter);

    void setTooltipDelay(int ms) { m_tooltipTimer.setInterval(ms); }
    int tooltipDelay() const { return m_tooltipTimer.interval(); }
    bool isTooltipTimerActive() const { return m_tooltipTimer.isActive(); }

    IMainToolbarWindow *toolbar() const { return m_toolbar; }
    clsVellSvgButtonToolbar *svgButtonToolbar() const { return m_svgButtonToolbar; }
    QRect buttonRect() const { return m_rect; }
    QRegion region() const { return m_region; }
    QString tooltipText() const { return m_tooltipText; }
    clsTopmostCustomTooltipWindow *tooltipWindow() const { return m_tooltipWindow; }
    bool isKeyboardFocused() const { return m_keyboardFocused; }
    bool isButtonEnabled() const { return m_enabled; }
    bool hasForwardedEntry() const { return m_forwardedEntry; }
    bool isHoverInside() const { return m_hoverInside; }
    bool isHovered() const { return m_hovered; }
    clsAnimator *animator() const { return m_animator; }
    int animationFrameCount() const { return m_animationFrameCount; }

    // Set by the owner: group (log lines only) and key (on_buttonPressed).
    QString m_groupPrefix;
    QString m_prefix;
    // Filled behind the image while hovered when its HSV value is non-zero.
    QColor m_hoverBackgroundColor = QColor(0, 0, 0, 0);

public slots:
    void onMouseMoveEvent(QMouseEvent *event);
    void handleShowTooltip();
    void handleAnimationFrame();
    void handleStartAnimation(clsAnimator *animator);
    void handleStopAnimation();
    void handleKillTooltip();

signals:
    void on_buttonPressed(QString buttonPrefix);

protected:
    bool event(QEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;

private slots:
    void handleButtonPressed();
    void handleToolTipTimer();

private:
    clsMainToolbarSvgButton(QWidget *parent, IMainToolbarWindow *toolbar, clsVellSvgButtonToolbar *svgButtonToolbar,
                            const QString &enabledPath, const QString &disabledPath, QRect rect, QRegion region,
                            QString tooltipText);
    void handleHoverLeave();
    void handleHoverEnter();
    void postFocusChangeToParent();

    IMainToolbarWindow *m_toolbar = nullptr;               // not owned
    clsVellSvgButtonToolbar *m_svgButtonToolbar = nullptr; // not owned
    QSvgRenderer *m_enabledRenderer = nullptr;
    QSvgRenderer *m_disabledRenderer = nullptr;
    QSvgRenderer *m_rolloverRenderer = nullptr;
    QRect m_rect;
    QRegion m_region;
    QString m_tooltipText;
    // The tooltip class may release a window it hid by itself; the guard
    // keeps a released one from being dismissed again.
    QPointer<clsTopmostCustomTooltipWindow> m_tooltipWindow;
    bool m_keyboardFocused = false;
    bool m_enabled = true;
    bool m_forwardedEntry = false;
    clsAnimator *m_animator = nullptr; // not owned
    int m_animationFrameCount = 0;
    bool m_hoverInside = false;
    bool m_hovered = false;
    QTimer m_tooltipTimer;
};
