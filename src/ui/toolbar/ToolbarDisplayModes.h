#pragma once
// The display-mode change of a floating toolbar: leave the old mode (hide its
// action group, note which lower windows were open and remember the results
// sizes), enter the new one (close the windows that do not belong to it, set
// its results or roster button, show its group) and resize the strip to the
// mode's width. The toolbar's enterToolbarDisplayMode delegates to enter();
// what differs between the toolbars (main buttons, drag region, spinners,
// requirement-button animations, which windows a running mode closes) comes
// through the host and the per-toolbar configuration.
//
// GUI thread only.

#include <QList>
#include <QMap>
#include <QSize>
#include <QString>

#include "ui/toolbar/ToolbarLowerWindowSizer.h"
#include "ui/toolbar/IMainToolbarWindow.h"

class ToolbarActionButtonRegistry;
class clsAnimator;
class clsVellCountdownWidget;

// The toolbar's state the width of a mode depends on, read after the old mode
// was left (leaving may have remembered a results size).
struct ToolbarDisplayModeState
{
    int currentWidth = 0;
    int sizeHintWidth = 0;     // the main view's width
    int actionAreaWidth = 360; // the polling modes' action area
    bool accessibility = false;
    bool resultsVisible = false;
    QSize lastResultsWindowSize;
    bool quizResultsVisible = false;
    QSize lastQuizResultsWindowSize;
    bool attendanceEnabled = false; // roster when set, participants list otherwise
    bool rosterVisible = false;
    bool participantsVisible = false;
    bool locationButton = false;
    bool bluetoothButton = false;
};

// The toolbar's side of a mode change.
class ToolbarDisplayModeHost
{
public:
    virtual ~ToolbarDisplayModeHost() = default;
    virtual IMainToolbarWindow::MODE_t currentDisplayMode() const = 0;
    // Stores the mode and empties the drag-excluded region.
    virtual void storeDisplayMode(IMainToolbarWindow::MODE_t mode) = 0;
    virtual QSize toolbarSize() const = 0;
    virtual ToolbarDisplayModeState displayModeState() const = 0;
    // Leaving the main view or the collapsed strip: hide the main buttons.
    virtual void leaveMainView() = 0;
    // The results window of a mode being left is still shown: remember its
    // size when it is visible.
    virtual void rememberResultsWindowSize(bool quiz) = 0;
    virtual void closeLowerWindow(ToolbarLowerWindow window) = 0;
    // The mode's own work after its group is shown (main buttons, drag region,
    // spinners, labels, requirement buttons).
    virtual void displayModeEntered(IMainToolbarWindow::MODE_t mode) = 0;
    // saveNewSize, then resize.
    virtual void applyToolbarSize(QSize size) = 0;
    virtual void repaintToolbar() = 0;
};

struct ToolbarDisplayModeTexts
{
    QString openResults = QStringLiteral("Open Results Panel");
    QString closeResults = QStringLiteral("Close Results Panel");
    QString openRoster = QStringLiteral("Open Roster");
    QString closeRoster = QStringLiteral("Close Roster");
    QString openStudentList = QStringLiteral("Open Student List");
    QString closeStudentList = QStringLiteral("Close Student List");
};

struct ToolbarDisplayModeConfig
{
    ToolbarLayoutMetrics metrics;
    ToolbarDisplayModeTexts texts;
    // Lower windows closed on entering a mode, when the mode left had them
    // open, in this order.
    QMap<IMainToolbarWindow::MODE_t, QList<ToolbarLowerWindow>> closedOnEntry;

    static ToolbarDisplayModeConfig classToolbar();
    static ToolbarDisplayModeConfig eventToolbar();
};

class ToolbarDisplayModes
{
public:
    ToolbarDisplayModes(ToolbarDisplayModeHost &host, ToolbarActionButtonRegistry &buttons,
                        ToolbarDisplayModeConfig config = ToolbarDisplayModeConfig::classToolbar());

    // The action-group prefix of a mode; empty for the main view, the
    // collapsed strip and values out of range.
    static QString groupPrefix(IMainToolbarWindow::MODE_t mode);

    // The strip width on entering mode: the width table of the modes.
    int modeWidth(IMainToolbarWindow::MODE_t mode, const ToolbarDisplayModeState &state) const;

    // Leaves the current mode and enters mode; false (with a warning) when it
    // is the current mode and force is not set.
    bool enter(IMainToolbarWindow::MODE_t mode, bool force);

    // A requirement button of the attendance mode: animated and offering to
    // turn the requirement off while it is on, still and offering to turn it
    // on while it is suspended. False when the button is not registered.
    static bool applyRequirementButton(ToolbarActionButtonRegistry &buttons, const QString &key, bool suspended,
                                       clsAnimator *animator, const QString &onTooltip, const QString &offTooltip);

    // The countdown spin buttons of the mode: a running poll shows them while
    // its countdown counts down; a quiz's time cannot be adjusted, so the open
    // quiz hides them; other modes are left alone. False when nothing was
    // changed.
    static bool applySpinnerVisibility(ToolbarActionButtonRegistry &buttons, IMainToolbarWindow::MODE_t mode,
                                       const clsVellCountdownWidget *pollCountdown);

private:
    // The lower windows the left mode had open.
    QList<ToolbarLowerWindow> leave(IMainToolbarWindow::MODE_t mode);
    void closeWindows(IMainToolbarWindow::MODE_t mode, const QList<ToolbarLowerWindow> &wereOpen);
    void enterMode(IMainToolbarWindow::MODE_t mode, const ToolbarDisplayModeState &state);
    void setResultsButton(const QString &key, bool open, bool enableWhenClosed);
    void setRosterButton(const ToolbarDisplayModeState &state);
    static bool inRange(IMainToolbarWindow::MODE_t mode);

    ToolbarDisplayModeHost &m_host;
    ToolbarActionButtonRegistry &m_buttons;
    ToolbarDisplayModeConfig m_config;
};
