#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include "ui/toolbar/IMainToolbarWindow.h"
#include "ui/toolbar/MainToolbarBaseOptions.h"
#include "ui/toolbar/ToolbarWindowShape.h"

class QLabel;
class QWidget;
class clsMainToolbarSvgButton;
class clsResultsWindow;
class clsVellCountdownWidget;
class clsVellCourseSession;
class clsVellCourseSettings;

// What each toolbar gives the code both toolbars share, by the area of
// MainToolbarBase that asks: the hooks whose default needs nothing of the
// toolbar, that default being a bare base's (no main buttons, tab order,
// target controls or course settings of its own). The hooks whose default
// uses the toolbar are declared with it in MainToolbarBase.h. Each is
// called on the thread of the area that calls it.
class MainToolbarBaseHooks
{
public:
    virtual ~MainToolbarBaseHooks() = default;

    using ButtonsTextRow = ToolbarTextRow;
    using ButtonsTextTable = ToolbarTextTable;
    using ButtonsMainAccessibilityTexts = ToolbarMainAccessibilityTexts;

protected:
    using ThemedMainButton = ToolbarThemedMainButton;
    using ButtonsConfig = ToolbarButtonsConfig;
    using LayoutConfig = ToolbarLayoutConfig;

    // ---- Shell: the toolbar's own part of it
    virtual QList<ThemedMainButton> themedMainButtons() { return {}; }
    virtual ToolbarWindowShape::AttendanceStrip attendanceStrip() { return {}; }
    // Closing while shown for a class asks first; runClosePrompt false:
    // the window stays.
    virtual bool closeNeedsPrompt() { return false; }
    virtual bool runClosePrompt() { return true; }
    // Extra wiring of the results window, and what follows init.
    virtual void connectResultsWindowExtras(clsResultsWindow *) {}
    virtual void finishInit() {}

    // ---- Buttons: each toolbar's own text tables and main buttons
    virtual ButtonsTextTable accessibleNameTable() const { return {nullptr, 0}; }
    // Labels standing in the main row, which leave and come back with its buttons.
    virtual QList<QLabel *> mainRowLabels() const { return {}; }
    virtual ButtonsConfig buttonsConfig() const { return ButtonsConfig(); }
    // An action only this toolbar has ("groups", "join", "bluetooth"...);
    // false when the key is not one of them.
    virtual bool buttonsOwnAction(const QString &) { return false; }
    virtual void updateQuestionTypeComboAccessibility(const QString &) {}
    // The seconds a count-up continues from when the menu switches a
    // countdown off.
    virtual int countUpStartSeconds(const clsVellCountdownWidget *) const { return 0; }

    // ---- Layout
    virtual LayoutConfig layoutConfig() const { return LayoutConfig(); }
    // Theme image key of a main button's enabled or disabled image.
    virtual QString layoutMainButtonImage(int, bool) const { return QString(); }
    // The target-grading label and buttons, shown with the TARGET group.
    virtual QList<QWidget *> layoutTargetWidgets() { return {}; }
    // A mode's own work once the shared part of entering it is done.
    virtual void layoutModeEntered(IMainToolbarWindow::MODE_t) {}
    virtual bool layoutHasBluetoothButton() { return false; }
    // Adds or removes the Bluetooth requirement button of a toolbar that has one.
    virtual void layoutSetBluetoothButton(bool) {}
    virtual void layoutQuestionTypeChosen(const QString &) {}

    // ---- Class start and end: each toolbar's own steps
    // Toolbar state a new class start clears.
    virtual void resetForClassStart() {}
    // A new course id (or none): what this toolbar knew of the course's results goes.
    virtual void forgetCourseResults() {}
    // The poll settings menu and labels of a new course.
    virtual void resetPollSettingsForNewCourse() {}
    // Course settings only this toolbar keeps; runs before the attendance
    // buttons are chosen.
    virtual void adoptOwnCourseSettings(clsVellCourseSettings const &) {}
    virtual void noteClassStartCancelled() {}
    // Whether the course session announces the class session as started as
    // soon as its socket connects.
    virtual bool courseSessionAnnouncesStart() const { return false; }
    // Connections of the course session only this toolbar makes.
    virtual void wireOwnCourseSession(clsVellCourseSession *, bool) {}
    // The question counters go with a let-go session; m_courseSessionMutex is held.
    virtual void resetQuestionCountersLocked() {}
    virtual bool stopsQuizOnClassEnd() const { return true; }
    // The class session's socket stopped or (again) started; called without
    // m_sessionStartStopMutex, as they may show a dialog.
    virtual void classSessionStopping() {}
    virtual void classSessionStarted() {}
    // This toolbar's own state and windows once its class has ended.
    virtual void finishOwnClassEnd() {}

    // ---- Polling
    // The main buttons of polls, quizzes and groups; null where a toolbar
    // has no such button (the event toolbar has no quiz or groups button).
    virtual clsMainToolbarSvgButton *pollingMainPollingButton() const { return nullptr; }
    virtual clsMainToolbarSvgButton *pollingMainQuizButton() const { return nullptr; }
    virtual clsMainToolbarSvgButton *pollingMainGroupsButton() const { return nullptr; }
    // Whether the settings menu's anonymous choice applies to a poll.
    virtual bool pollingAllowsAnonymous() const { return false; }
    // A quiz's opening display: the toolbar's own preparation before the
    // quiz-open display mode, and its own follow-up after it.
    virtual void pollingQuizDisplayOpening(bool isSessionResumed) { Q_UNUSED(isSessionResumed); }
    virtual void pollingQuizDisplayOpened() {}

    // ---- Quizzing
    // The caption of the question being target-graded, on the toolbar's
    // target-grading row.
    virtual void showTargetGradingCaption(const QString &caption) { Q_UNUSED(caption) }
    // Whether a quiz question record built from a question list also queues
    // an empty image for the quiz worker.
    virtual bool queuesQuizQuestionPlaceholders() const { return true; }

    // ---- Live events: what differs between the toolbars' handling
    // Whether cloud answers take the short-answer grading step that clicker
    // votes of a remote-only course always take.
    virtual bool liveEventsGradesCloudShortAnswers() const = 0;
    // Whether the question types include the formula type while its feature
    // flag is on.
    virtual bool liveEventsOffersStemType() const { return false; }

    // ---- Resume
    // Sets the remembered results, quiz results and roster window sizes back
    // to the toolbar's defaults.
    virtual void restoreLowerWindowDefaultSizes() {}
};
