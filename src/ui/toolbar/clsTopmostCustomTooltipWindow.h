#pragma once
// The tooltip of the toolbar buttons: a frameless, top-most window with white
// lines of text in a dark blue bubble and a small arrow pointing at a spot of
// the owning window. The bubble hangs below the spot, or above the owning
// window when it would cross the bottom of the screen's available area.
//
// Every window registers itself under a never reused id; opening one hides
// every other visible one, so at most one tooltip shows at a time. A window
// hidden by the registry emits on_selfDestruct(); its owner then dismisses it
// (onTooltipDismissed), which closes it and schedules its deletion. Windows
// leave the registry only when destroyed. GUI thread only: the registry has
// no lock.

#include <QFont>
#include <QMap>
#include <QPoint>
#include <QPolygon>
#include <QRect>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

class QMouseEvent;
class QPaintEvent;
class QResizeEvent;

class clsTopmostCustomTooltipWindow : public QWidget
{
    Q_OBJECT
public:
    static constexpr int LINE_PITCH_PX = 18;
    // Text width is estimated from the character count, not measured, so the
    // window size does not depend on the fonts installed.
    static constexpr double CHAR_WIDTH_PX = 6.9;
    static constexpr int TEXT_INSET_PX = 12;
    static constexpr int ARROW_WIDTH_PX = 12;
    static constexpr int ARROW_HEIGHT_PX = 8;
    static constexpr double BUBBLE_RADIUS_PX = 3.5;
    static constexpr int FONT_POINT_SIZE = 12;
    // Level offset above the popup level of the native window.
    static constexpr int POPUP_LEVEL_OFFSET = 3;
    // Which of the toolbar's thirteen font sizes the text takes.
    static constexpr int TOOLBAR_FONT_SIZE_INDEX = 4;
    static const QColor BUBBLE_COLOR;

    // Builds, registers and shows the window. The point is in widget's
    // coordinates (the anchor is point + widget->pos()); without a widget it
    // is a global point. The window never has a parent.
    clsTopmostCustomTooltipWindow(QWidget *widget, QPoint point, QString text);
    ~clsTopmostCustomTooltipWindow() override;

    // Registers the window (a taken id is refused and logged) and hides every
    // other visible registered window.
    static void addToMap(long id, clsTopmostCustomTooltipWindow *window);
    static void removeFromMap(long id);
    // Hides every registered window, each emitting on_selfDestruct(); returns
    // how many. The registry is not changed.
    static int killAll();
    // Registered windows, shown or hidden, until they are destroyed.
    static int openWindowCount() { return static_cast<int>(g_idMap.size()); }
    // The window registered under the id, or null.
    static clsTopmostCustomTooltipWindow *registered(long id);

    QSize sizeHint() const override;

    long registryId() const { return m_id; }
    QStringList lines() const { return m_lines; }
    QRect windowRect() const { return m_windowRect; }
    QRect bubbleRect() const { return m_bubbleRect; }
    QPolygon arrow() const { return m_arrow; }
    QRect textRect() const { return m_textRect; }
    bool placedAbove() const { return m_placedAbove; }
    QFont textFont() const { return m_font; }

public slots:
    // Closes the window and schedules its deletion; the caller must not use
    // the pointer afterwards.
    void onTooltipDismissed();

signals:
    void on_selfDestruct();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void layOut(QWidget *widget, QPoint point);
    void hideBySelf();
    int bubbleTop() const { return m_placedAbove ? 0 : ARROW_HEIGHT_PX; }

    static QMap<long, clsTopmostCustomTooltipWindow *> g_idMap;
    static long g_nextId;

    QStringList m_lines;
    QRect m_windowRect;
    QRect m_bubbleRect;
    QPolygon m_arrow;
    QRect m_textRect;
    QFont m_font;
    bool m_placedAbove = false;
    long m_id = 0;
};
