/*
 * Connects the display-mode logic to the toolbar: it answers what the mode object asks about the
 * toolbar and carries out what it orders, from storing the mode to closing windows and resizing.
 * It also owns the configuration, the group registry, the mode object and the sizer. Everything
 * reaches the toolbar through the reference t, so the parts must not outlive it.
 */
#pragma once

#include "ui/toolbar/MainToolbarBase.h"

#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarDisplayModes.h"
#include "util/globalAccessibility.h"

// The layout's parts the layout files share: the display-mode host with its
// registry and sizer, and the sizes more than one of them uses.

namespace {

using BaseLayoutMode = IMainToolbarWindow::MODE_t;

constexpr int kBaseLayoutActionAreaWidth = 360;

constexpr int kBaseLayoutMainButtonSize = 60;

} // namespace

// The toolbar's side of a mode change, and the registry that shows and hides
// the groups with their labels, countdowns and selector.
struct MainToolbarBase::LayoutParts : public ToolbarDisplayModeHost
{
    // The toolbar's configuration is read once, here. A later change in what layoutConfig()
    // returns has no effect on these parts.
    explicit LayoutParts(MainToolbarBase &toolbar)
        : t(toolbar)
        , config(toolbar.layoutConfig())
        , groups(toolbar.m_actionButtons)
        , modes(*this, groups, displayModeConfig(config))
    {
    }

    // Static because it runs in the initialiser list, before the object is complete. It works on a
    // copy of the toolbar's display-mode settings and puts the shared texts over whatever that
    // copy held.
    static ToolbarDisplayModeConfig displayModeConfig(const LayoutConfig &layout)
    {
        ToolbarDisplayModeConfig c = layout.displayModes;
        c.texts.openResults = TT_OPEN_RESULTS;
        c.texts.closeResults = TT_CLOSE_RESULTS;
        c.texts.openRoster = TT_OPEN_ROSTER;
        c.texts.closeRoster = TT_CLOSE_ROSTER;
        c.texts.openStudentList = TT_OPEN_STUDENT_LIST;
        c.texts.closeStudentList = TT_CLOSE_STUDENT_LIST;
        return c;
    }

    BaseLayoutMode currentDisplayMode() const override { return t.m_displayMode; }
    void storeDisplayMode(BaseLayoutMode mode) override
    {
        // The excluded region described controls of the mode being left, so it goes with it. A
        // mode that needs one sets it afterwards.
        t.m_displayMode = mode;
        t.m_dragExcludedRegion = QRegion();
    }
    QSize toolbarSize() const override { return t.size(); }
    ToolbarDisplayModeState displayModeState() const override
    {
        // A snapshot by value: a caller that closes a window or resizes the toolbar must ask again
        // to see the result.
        ToolbarDisplayModeState s;
        s.currentWidth = t.width();
        s.sizeHintWidth = t.sizeHint().width();
        s.actionAreaWidth = t.m_pollingToolsWidth;
        s.accessibility = t.accessibleLayout();
        s.resultsVisible = t.m_resultsVisible;
        s.lastResultsWindowSize = t.m_lastResultsWindowSize;
        s.quizResultsVisible = t.m_quizResultsVisible;
        s.lastQuizResultsWindowSize = t.m_lastQuizResultsWindowSize;
        s.attendanceEnabled = t.m_courseAttendanceEnabled;
        s.rosterVisible = t.m_rosterVisible;
        s.participantsVisible = t.m_participantsVisible;
        s.locationButton = t.hasAttendanceLocationButton();
        s.bluetoothButton = t.layoutHasBluetoothButton();
        return s;
    }
    void leaveMainView() override
    {
        t.hideMainFourRightButtons();
        if (config.hideToolsMenuOnLeavingMain)
            t.hideToolsMenu();
    }
    void rememberResultsWindowSize(bool quiz) override
    {
        // The cast gives both branches the common type QWidget pointer.
        QWidget *window = quiz ? static_cast<QWidget *>(t.m_quizResultsWindow) : t.m_resultsWindow;
        // A hidden window keeps the size remembered earlier, so this has to be called before the
        // window closes.
        if (!window || !window->isVisible())
            return;
        // The accessible layout is measured without the window frame, the other layout with it.
        const QSize size = t.accessibleLayout() ? QSize(window->width(), window->height()) : window->frameSize();
        (quiz ? t.m_lastQuizResultsWindowSize : t.m_lastResultsWindowSize) = size;
    }
    void closeLowerWindow(ToolbarLowerWindow window) override
    {
        // Closing goes through the toolbar's show handlers with false, so flags, buttons and the
        // toolbar's size follow. For the results window the last argument tells quiz from poll.
        switch (window) {
        case ToolbarLowerWindow::PollResults:
            t.handleShowResultsWindow(false, -1, false);
            break;
        case ToolbarLowerWindow::QuizResults:
            t.handleShowResultsWindow(false, -1, true);
            break;
        case ToolbarLowerWindow::Roster:
            t.handleShowRosterWindow(false, -1);
            break;
        case ToolbarLowerWindow::Participants:
            t.handleShowParticipantsWindow(false, -1);
            break;
        }
    }
    void displayModeEntered(BaseLayoutMode mode) override { t.enterLayoutModeExtras(mode); }
    void applyToolbarSize(QSize size) override
    {
        t.saveNewSize(size);
        t.resize(size);
    }
    void repaintToolbar() override { t.repaint(); }

    // Members are initialised in the order declared here, whatever the constructor lists. The
    // groups and configuration must stay ahead of the modes, which are built from them, and the
    // configuration ahead of the sizer.
    MainToolbarBase &t;
    LayoutConfig config;
    ToolbarActionButtonRegistry groups;
    ToolbarDisplayModes modes;
    ToolbarLowerWindowSizer sizer{config.displayModes.metrics};
};
