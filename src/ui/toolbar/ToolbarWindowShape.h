#pragma once
// The drawn shape of a floating toolbar window: the 60 x 60 handle at the
// top-left, the strip of buttons right of it and, while a lower window is
// attached, that window's rectangle under the strip. From a window size and
// the toolbar's state it computes the window mask, the outline path, where
// the lower window, the strip's trailing action buttons and the target-grading
// controls go (layout), and what the paint routine fills, strokes and divides
// (plan, paintFrame). Plain values, no widgets of its own: each toolbar keeps
// one, configured with its own constants, and its resizeEvent, paintEvent and
// ReconstructWindowMask delegate to it. GUI thread only (it paints).
//
// Coordinates are the toolbar window's own, origin at its top-left. Modes are
// the values of IMainToolbarWindow::MODE_t.

#include <QColor>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPoint>
#include <QRect>
#include <QRectF>
#include <QRegion>
#include <QSize>
#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

class QPainter;
class QWidget;

class ToolbarWindowShape
{
public:
    static constexpr int HANDLE_SIZE_PX = 60;
    static constexpr int STRIP_LEFT_PX = 34;
    static constexpr int STRIP_MASK_TOP_PX = 5;
    static constexpr int STRIP_MASK_HEIGHT_PX = 50;
    static constexpr int STRIP_TOP_PX = 6;
    static constexpr int STRIP_HEIGHT_PX = 48;
    static constexpr int LOWER_LEFT_PX = 16;
    static constexpr int LOWER_TOP_PX = 54;
    static constexpr double CORNER_RADIUS_PX = 5.0;
    static constexpr int QUIZ_OUTLINE_WIDTH_PX = 377;
    static constexpr int QUIZ_RESULTS_BUTTON_X_PX = 363;
    // A divider drawn at x is the line x + 81 from the strip's top, 48 long.
    static constexpr int DIVIDER_OFFSET_PX = 81;
    // The logo's disc within the handle, left of where each row's first
    // button begins (a row's back arrow at x 43 and beyond).
    static constexpr int LOGO_LEFT_PX = 4;
    static constexpr int LOGO_TOP_PX = 10;
    static constexpr int LOGO_DIAMETER_PX = 41;

    // Which lower window is attached: the first of results, quiz results,
    // roster and participants whose visibility flag is set.
    enum class LowerWindow { None, Results, QuizResults, Roster, Participants };
    static LowerWindow attachedLowerWindow(bool results, bool quizResults, bool roster, bool participants);

    // The right end of the attendance strip, which differs per toolbar and
    // with the buttons it has after the roster button. Roster and trailing
    // buttons without a lower window sit at fixed x; with the roster window
    // attached at W minus the *FromRight values. Divider lines are W minus
    // each value. The defaults are the event toolbar's strip without a
    // location button; toolbars take theirs from the two functions below.
    struct AttendanceStrip
    {
        int outlineWidth = 311;
        bool hasTrailing = false;
        int rosterX = 301;
        int trailingX = 0;
        int rosterFromRight = 44;
        int trailingFromRight = 0;
        QList<int> dividerLinesFromRight = {45};
    };
    // The class toolbar: a location or Bluetooth button after the roster
    // button (trailing), the Bluetooth one taking 8 px more.
    static AttendanceStrip classAttendanceStrip(bool trailing, bool bluetooth);
    // The event toolbar: a location button after the roster button or none.
    static AttendanceStrip eventAttendanceStrip(bool location);

    // A divider's x argument: offset, counted from the right edge when
    // fromRight is set.
    struct DividerSpot
    {
        int offset = 0;
        bool fromRight = false;
    };

    // Constants of one toolbar.
    struct Config
    {
        // Keys moved to the trailing place of the attendance strip, each when
        // the toolbar has it.
        QStringList attendanceTrailingKeys;
        // Dividers of the main strip (modes 0 and 8).
        QList<DividerSpot> mainExpandedDividers;
        QList<DividerSpot> mainExpandedAccessibleDividers;
        QList<DividerSpot> mainCollapsedDividers;
    };
    static Config classToolbar();
    static Config eventToolbar();

    // What the layout depends on besides the size.
    struct State
    {
        int mode = 0;
        LowerWindow lower = LowerWindow::None;
        int pollingToolsWidth = 330;
        AttendanceStrip attendance;
        int targetLabelWidth = 0;
        // The main strip's body is this wide plus 26 (modes 0 and 8).
        int mainToolsWidth = 262;
    };

    struct ButtonSpot
    {
        QString key;
        QPoint topLeft;
    };
    struct Layout
    {
        QRegion mask;
        // Width 60 or less: only the handle mask applies, nothing moves.
        bool handleOnly = false;
        QPainterPath outline;
        // LowerWindow::None: no lower window is moved.
        LowerWindow lowerWindow = LowerWindow::None;
        QRect lowerWindowRect;
        QList<ButtonSpot> buttons;
        QPoint targetLabel;
        QPoint targetCancel;
        QPoint targetSave;
    };

    // Where a theme colour comes from.
    struct ColourRef
    {
        enum Source { None, Transparent, DefaultTheme, CurrentTheme, MainBackground, Divider };
        Source source = None;
        QString key;
        bool operator==(const ColourRef &o) const { return source == o.source && key == o.key; }
    };
    enum class Shape { None, WindowPath, MainBody };

    // What the toolbar's state paints.
    struct PaintState
    {
        int mode = 0;
        bool expanded = false;
        int animationState = 0;
        char savedDisplayMode = 0;
        bool accessibility = false;
        int width = 0;
        int mainToolsWidth = 262;
        AttendanceStrip attendance;
    };
    struct FramePlan
    {
        // Accessibility mode: the background handed to the button window.
        ColourRef buttonWindowColour;
        ColourRef fill;
        ColourRef border;
        Shape shape = Shape::None;
        QRectF mainBody;
        bool buttonSeparators = false;
        ColourRef dividerPen;
        // x arguments of the dividers (y is the strip's top).
        QList<int> dividers;
    };

    using ColourResolver = std::function<QColor(const ColourRef &)>;
    // The main buttons paint their separators with the painter as it is set.
    using SeparatorPainter = std::function<void(QPainter &)>;
    // Pointers may be null: what is missing is skipped.
    struct Widgets
    {
        QMap<LowerWindow, QWidget *> lowerWindows;
        std::function<QWidget *(const QString &)> actionButton;
        QWidget *targetLabel = nullptr;
        QWidget *targetCancel = nullptr;
        QWidget *targetSave = nullptr;
    };

    explicit ToolbarWindowShape(Config config)
        : m_config(std::move(config))
    {
    }

    const Config &config() const { return m_config; }

    // Mask, outline and places for a window of the size (what
    // ReconstructWindowMask sets).
    Layout layout(QSize size, const State &state) const;
    // Of the layout's mask, what the paint covers: the logo's disc, the
    // strip's body as the plan fills it and the lower window. The window
    // takes this as its mask: without a compositor nothing of a window is
    // transparent, so a part of the mask left unpainted would show whatever
    // the window's buffer last held.
    QRegion paintedMask(const Layout &layout, const State &state) const;
    // Accessibility mode's resize: no mask and no outline; of the lower
    // windows only results and quiz results are placed.
    Layout accessibleLayout(QSize size, const State &state) const;
    // Moves what the layout places, skipping what the widgets lack.
    static void apply(const Layout &layout, const Widgets &widgets);

    FramePlan plan(const PaintState &state) const;
    // Whether paintEvent goes on; logs the toolbar's lines when it does not.
    static bool shouldPaint(bool visible, bool accessibility, const QRegion &region);
    // Paints the plan: fill and outline, button separators, dividers.
    static void paintFrame(QPainter &painter, const FramePlan &plan, const QPainterPath &windowPath,
                           const ColourResolver &colour, const SeparatorPainter &separators);
    static void drawDivider(QPainter &painter, int x, int y);

private:
    // Button, target-control and lower-window places; no mask or outline.
    Layout places(QSize size, const State &state) const;
    QList<ButtonSpot> placeButtons(int width, const State &state) const;
    QList<int> dividers(const PaintState &state) const;

    Config m_config;
};
