#pragma once
// Keeps a floating toolbar, and the lower window hanging under its strip, on
// the screen it is on, and remembers the toolbar's place per signed-in user;
// shared by the class and the event toolbar.
//
// The placement is computed over a list of screens (full and available
// geometry, global coordinates, Qt's inclusive right and bottom edges), so it
// works the same on the application's screens and on a made-up layout. The
// toolbar applies the resulting plan through apply(). The saved position goes
// through the settings store's plain (unencrypted) values and is checked
// against the present screens by clsWindowPlacementValidator. GUI thread only.

#include <QList>
#include <QPair>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>

class QWidget;
class clsSettings;

struct ToolbarScreenArea
{
    QRect geometry;  // the whole screen
    QRect available; // without menu bar and dock
};

class ToolbarScreenPlacement
{
public:
    // Height of the toolbar's strip; a lower window hangs below it.
    static constexpr int STRIP_HEIGHT_PX = 60;
    // Height of the rectangle a saved or default position is checked with.
    static constexpr int POSITION_CHECK_HEIGHT_PX = 48;

    // What assertScreenPlacement has to do; nothing when move is false.
    struct Plan
    {
        bool move = false;
        QPoint position;
        int narrowedWidth = -1;     // >= 0: resize the toolbar to this width first
        int lowerWindowHeight = -1; // >= 0: shorten the lower window to this height
        int hitScreen = -1;         // the screen the plan fits the toolbar onto
    };

    // The screens of the application, in QGuiApplication::screens() order.
    static QList<ToolbarScreenArea> currentScreens();

    // The lower window of the first set flag, in the order given (results,
    // quiz results, roster, participants); null when no flag is set or that
    // window is gone.
    static QWidget *shownLowerWindow(const QList<QPair<bool, QWidget *>> &flaggedWindows);
    // The height of strip and lower window; a null lower window means none.
    static int stackHeight(const QWidget *lowerWindow);
    // The placement of a toolbar whose geometry is toolbar and that has or is
    // about to have the given width, with a stack of stackHeight. The last
    // screen in the list holding a left corner decides first: when width by
    // stackHeight does not fit its available area from the toolbar's
    // top-left, the toolbar is placed there anchored at its left. Otherwise
    // the last screen holding a right corner (only tested for screens that
    // hold no left corner) decides, anchored at the right. No plan (move
    // false) when no screen holds a corner or the stack fits.
    static Plan plan(QRect toolbar, int width, int stackHeight, const QList<ToolbarScreenArea> &screens);
    // Carries a plan out: narrows the toolbar (recording the size through
    // recordSize, the toolbar's saveNewSize), shortens the lower window when
    // there is one, and moves the toolbar. Debug lines begin with
    // logContext. Returns plan.move.
    static bool apply(const Plan &plan, QWidget *toolbar, QWidget *lowerWindow,
                      const std::function<void(QSize)> &recordSize, const char *logContext);

    // The settings key of a user's toolbar position.
    static QString positionKey(const QString &userId);
    // Stores the top-left corner under the user's key; false (and a warning)
    // without a user id or a store.
    static bool savePosition(clsSettings *store, const QString &userId, QPoint topLeft, const char *logContext);
    // The position to restore for the user: the saved one when a
    // checkWidth x 48 rectangle from it (both corners included) still fits a
    // screen's available area, strictly inside unless accessibility mode is
    // on; else the top-centre default of a defaultWidth x 48 rectangle on the
    // toolbar's screen. Without a user id, a store or a saved value (a saved
    // (0, 0) counts as none) the default. *hadUserId tells whether a user id
    // was given.
    static QPoint restoredPosition(clsSettings *store, QWidget *toolbar, const QString &userId, int checkWidth,
                                   int defaultWidth, bool accessibility, const char *logContext, bool *hadUserId);
};
