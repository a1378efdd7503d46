#pragma once
// A frameless, top-most tooltip window shown at once below a screen point,
// centred on it. Every window is kept in a class-wide registry so that all
// of them can be dismissed at once.

#include <QFont>
#include <QMap>
#include <QPoint>
#include <QString>
#include <QStringList>
#include <QWidget>

class QPaintEvent;

class clsTopmostCustomTooltipWindow : public QWidget
{
    Q_OBJECT
public:
    // Space between the text and the window's edge, in pixels.
    static constexpr int TEXT_MARGIN = 6;
    static constexpr int FONT_POINT_SIZE = 12;

    // The window has no parent whatever parent is given; the caller keeps
    // the pointer and dismisses it through onTooltipDismissed.
    clsTopmostCustomTooltipWindow(QWidget *parent, QPoint screenPoint, QString text);
    ~clsTopmostCustomTooltipWindow() override;

    // Hides every registered window; each emits on_selfDestruct.
    static void killAll();
    static int openWindowCount() { return static_cast<int>(s_registry.size()); }

    // Closes the window and schedules its deletion; the caller must not use
    // the pointer afterwards.
    void onTooltipDismissed();

    int registryId() const { return m_id; }
    QStringList lines() const { return m_lines; }

signals:
    void on_selfDestruct();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void placeBelow(QPoint screenPoint);
    void selfDestruct();

    static QMap<int, clsTopmostCustomTooltipWindow *> s_registry;
    static int s_nextId;

    int m_id = 0;
    QStringList m_lines;
    QFont m_font;
    bool m_dismissed = false;
};
