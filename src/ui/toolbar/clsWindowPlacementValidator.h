#pragma once
// Keeps the application's floating windows on a visible screen. Screens are
// taken from QGuiApplication::screens() at the time of each call; a screen
// index is a position in that list. Rectangles are global coordinates with
// Qt's inclusive right and bottom edges.

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

class clsWindowPlacementValidator : public QObject
{
    Q_OBJECT

public:
    // Placement modes of getDefaultPlacement and validatePlacement.
    enum Placement {
        PLACEMENT_TOP_CENTER = 0,
        PLACEMENT_CENTER = 1,
        PLACEMENT_CLAMPED = 2,
        PLACEMENT_BOTTOM_RIGHT = 3,
        PLACEMENT_BOTTOM_LEFT = 4,
        PLACEMENT_TOP_RIGHT = 5,
        PLACEMENT_TOP_LEFT = 6,
    };
    // Edge bits of extendsPastScreen.
    enum Edge { EDGE_LEFT = 0x01, EDGE_RIGHT = 0x02, EDGE_TOP = 0x10, EDGE_BOTTOM = 0x20 };

    // The screen that holds the largest part of the rectangle (the earlier
    // one on a tie); 0 when no screen meets it.
    static int getLikelyScreenIndex(QRect rect);
    // The proposal's top-left corner when some screen's available area holds
    // it (strictly inside when proper is true); else the default placement on
    // the widget's screen.
    static QPoint validatePlacement(QWidget *widget, QRect proposed, int placement, bool proper);
    // The top-left corner of a rectangle of rect's size placed on a screen:
    // the screen of the index when it exists, else the widget's, else the first.
    static QPoint getDefaultPlacement(QWidget *widget, QRect rect, int placement, int screenIndex);
    // Whether the rectangle crosses one of the chosen edges of the screen's
    // available area; an index without a screen counts as crossing.
    static bool extendsPastScreen(QRect rect, int screenIndex, int edges);
    // Shrinks a rectangle taller than its screen's available area and moves
    // it to the area's top; true when the rectangle changed.
    static bool adjustHeight(QRect &rect);
};
