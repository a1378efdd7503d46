#pragma once
// The SVG-drawn push button of the toolbars and windows: normal, hover,
// disabled and active images chosen from the button's state (or from a
// three- or two-valued state value), a delayed custom tooltip in a top-most
// window, a wait cursor over the disabled poll start and stop buttons, an
// animation overlay and keyboard operation in accessibility mode.

#include <QAbstractButton>
#include <QColor>
#include <QPoint>
#include <QRect>
#include <QSharedPointer>
#include <QSize>
#include <QString>
#include <QTimer>

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QMouseEvent;
class QPaintEvent;
class QPainter;
class QSvgRenderer;
class clsAnimator;
class clsTopmostCustomTooltipWindow;

class clsSvgActionButton : public QAbstractButton
{
    Q_OBJECT
public:
    // -1 normal image, 0 disabled image, 1 active image. The bar charts keep
    // their sort state in it (-1 unsorted, 0 descending, 1 ascending).
    enum TRISTATE_t : int { TRISTATE_NORMAL = -1, TRISTATE_DISABLED = 0, TRISTATE_ACTIVE = 1 };
    // 0 disabled image, 1 active image.
    enum DUPLEXSTATE_t : int { DUPLEXSTATE_DISABLED = 0, DUPLEXSTATE_ACTIVE = 1 };

    // Hovering shows the custom tooltip after this long.
    static constexpr int TOOLTIP_DELAY_MS = 800;

    // The only custom tooltip texts a button keeps; any other text is
    // replaced by TOOLTIP_EMPTY.
    static const QString TT_COLLAPSE_MAIN;
    static const QString TT_EXPAND_MAIN;
    static const QString TOOLTIP_EMPTY;

    // placementWidget maps the tooltip anchor to the screen (its
    // mapToParent); null means the main window's active toolbar.
    clsSvgActionButton(QWidget *parent, QString normalPath, QWidget *placementWidget = nullptr);
    ~clsSvgActionButton() override;

    // Images, each a resource path.
    void setSource(QString path);
    void setHoverSource(QString path);
    void emptyHoverSource();
    void setDisabledSource(QString path);
    void setActiveSource(QString path);
    void setTristateSource(TRISTATE_t state, QString path);
    void setDuplexstateSource(DUPLEXSTATE_t state, QString path);

    // State.
    void setTristate(TRISTATE_t state);
    void setDuplexstate(DUPLEXSTATE_t state);
    void setActive(bool on);
    bool toggleActive();
    void setRect(QRect rect);
    // Draws the images at their own proportions, centred in the paint
    // rectangle, instead of stretched over it.
    void setKeepImageAspect(bool keep);
    QSize sizeHint() const override;
    void setVisibility(bool visible);
    void setCustomTooltip(QString text);
    void restoreOverrideCursorIfSet();
    // The renderer chosen by the tristate or duplexstate value; null (with a
    // critical line) for a value out of range or with neither mode on.
    QSvgRenderer *getStateRender();

    void setTooltipDelay(int ms) { m_tooltipTimer.setInterval(ms); }
    int tooltipDelay() const { return m_tooltipTimer.interval(); }

    bool isActive() const { return m_active; }
    bool isHovered() const { return m_hovered; }
    bool isTristate() const { return m_isTristate; }
    bool isDuplexstate() const { return m_isDuplexstate; }
    TRISTATE_t tristate() const { return m_tristate; }
    DUPLEXSTATE_t duplexstate() const { return m_duplexstate; }
    QString customTooltip() const { return m_customTooltip; }
    clsTopmostCustomTooltipWindow *tooltipWindow() const { return m_tooltipWindow; }
    bool isTooltipTimerActive() const { return m_tooltipTimer.isActive(); }
    clsAnimator *animator() const { return m_animator; }
    int animationFrame() const { return m_animationFrame; }
    bool waitCursorSet() const { return m_waitCursorSet; }
    bool hasKeyboardFocus() const { return m_keyboardFocus; }
    QRect paintRect() const { return m_paintRect; }
    QRect buttonRect() const { return m_rect; }

    // Set by the creators.
    QString m_groupPrefix;
    QString m_prefix;
    QColor m_backgroundColor = Qt::transparent;
    QColor m_hoverColor = Qt::transparent;
    QPoint m_tooltipOffset;
    int m_tooltipExtraY = 0;
    bool m_forwardMouseEvents = false;
    bool m_tooltipWhenActive = true;

    // While on_buttonPressed is emitted: whether a mouse click pressed the
    // button (a key press, Space or Return, does not).
    bool pressedByMouse() const { return m_releasingMouse; }

public slots:
    void handleShowTooltip();
    // Dismisses a shown tooltip window; whether one was shown.
    bool handleKillTooltip();
    void handleAnimationFrame();
    void handleStartAnimation(clsAnimator *animator);
    void handleStopAnimation();

signals:
    void on_buttonPressed(QString buttonPrefix);
    void on_mousePressEvent(QMouseEvent *pressEvent);
    void on_mouseMoveEvent(QMouseEvent *moveEvent);
    void on_mouseReleaseEvent(QMouseEvent *releaseEvent);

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
    void handleSelfDestruct();

private:
    void replaceRenderer(QSharedPointer<QSvgRenderer> &slot, const QString &path);
    bool isPollStartStopButton() const;
    bool displayedActive() const;
    void handleHoverEnter();
    void handleHoverLeave();
    void paintImage(QPainter &painter);

    QWidget *m_placementWidget = nullptr; // not owned
    clsAnimator *m_animator = nullptr;    // not owned
    int m_animationFrame = 0;
    // Shares of the images' renderers (SvgRendererShare): the same images
    // recur on many buttons.
    QSharedPointer<QSvgRenderer> m_normalRenderer;
    QSharedPointer<QSvgRenderer> m_hoverRenderer;
    QSharedPointer<QSvgRenderer> m_activeRenderer;
    QSharedPointer<QSvgRenderer> m_disabledRenderer;
    QRect m_paintRect;
    QRect m_rect;
    bool m_keepImageAspect = false;
    QString m_customTooltip;
    clsTopmostCustomTooltipWindow *m_tooltipWindow = nullptr;
    bool m_hovered = false;
    bool m_active = false;
    bool m_isTristate = false;
    TRISTATE_t m_tristate = TRISTATE_NORMAL;
    bool m_isDuplexstate = false;
    DUPLEXSTATE_t m_duplexstate = DUPLEXSTATE_ACTIVE;
    QTimer m_tooltipTimer;
    bool m_waitCursorSet = false;
    bool m_keyboardFocus = false;
    bool m_releasingMouse = false;
};
