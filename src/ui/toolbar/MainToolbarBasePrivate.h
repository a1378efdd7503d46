#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QMutex>
#include <QPoint>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

#include "ui/toolbar/MainToolbarBase.h"
#include "ui/toolbar/ToolbarClassEnds.h"
#include "ui/toolbar/ToolbarCourseSessionSignals.h"
#include "ui/toolbar/ToolbarLiveChannelNotice.h"
#include "ui/toolbar/ToolbarStartDecision.h"
#include "ui/toolbar/ToolbarWindowShape.h"

class clsQuestionResults;
class ScreenCaptureIndicator;
class ToolbarCaptureIndicator;
class ToolbarCaptureSequence;
class ToolbarCaptureSource;
class ToolbarRetryCommands;

// The base's state that neither toolbar reads: only the base's own files
// include this header, and reach the state through MainToolbarBase::d.
// GUI thread only, except courseSessionSignals (below); d itself is set
// once, at construction.
class MainToolbarBasePrivate
{
public:
    MainToolbarBasePrivate(QMutex &courseSessionMutex, clsVellCourseSession *const &courseSession);
    ~MainToolbarBasePrivate();

    // ---- Shell: the shape and options, gripper resizing, the capture objects
    ToolbarWindowShape windowShape{ToolbarWindowShape::Config{}};
    int displayScalingSize8 = 0;
    QSize rosterDefaultSize;
    bool grippersOffInAccessibility = false;
    bool quizResultsInAccessibleLayout = false;
    // Gripper resizing: drag events since the press, the point of the last
    // resize and the screen's available area taken at the press.
    int gripperMoveCount = 0;
    QPoint gripperLastPoint;
    QRect gripperScreenArea;
    ScreenCaptureIndicator *screenCaptureIndicatorWindow = nullptr;
    std::unique_ptr<ToolbarCaptureSource> captureSource;
    ToolbarCaptureSequence *captureSequence = nullptr;
    ToolbarCaptureIndicator *captureIndicator = nullptr;
    MainToolbarBase::ShellCaptureHost *captureHost = nullptr; // releaseCaptureObjects deletes it

    // ---- Layout: the display-mode parts, where the action rows sit
    std::shared_ptr<MainToolbarBase::LayoutParts> layoutParts;
    // The top of the action row, where the question type combo sits.
    int actionRowTop = 6;
    // Where the attendance requirement buttons sit.
    int actionButtonTop = 6;
    int actionButtonWidth = 48;
    int actionButtonHeight = 48;
    bool rosterButtonEnabled = true;

    // ---- Class start
    ToolbarStartDecision startDecision;
    // Set when a class start has asked for its profile and waits for the
    // flags' hand-over; one hand-over fetches the class status, a late one of
    // an earlier start does not fetch it again.
    bool classStatusAwaited = false;
    ToolbarRetryCommands *retryCommands = nullptr;
    // Classes ended so far: a re-open scheduled before an end is the ended
    // class's. GUI thread.
    int classEndCount = 0;
    int courseSessionCleanupDelayMs = MainToolbarBase::COURSE_SESSION_CLEANUP_DELAY_MS;
    // A begun class start not yet shown by its class session; the count
    // tells a late show of an earlier wait from the current one's.
    bool classStartWaiting = false;
    bool classStartWaitShown = false; // shown disabled while it waits
    // Pales the disabled toolbar while the start waits: its buttons draw
    // their own enabled look whatever the toolbar's state.
    QPointer<QWidget> classStartWaitVeil;
    int classStartWaitCount = 0;
    int classStartWaitShowDelayMs = MainToolbarBase::CLASS_START_WAIT_SHOW_DELAY_MS;
    // Class ends the cloud has not taken yet, tried again meanwhile.
    ToolbarClassEnds classEnds;

    // ---- Polls
    // Seconds left of each stopped question still in its grace period.
    QMap<QString, int> confidenceCountdowns;
    int confidenceCountdownIntervalMs = MainToolbarBase::CONFIDENCE_COUNTDOWN_TIMER_INTERVAL_MS;
    int pollCloseDelayMs = -1; // -1: from the class session's polling cycle
    int enableStopQuizButtonDelayMs = MainToolbarBase::POLLING_ENABLE_STOP_QUIZ_BUTTON_DELAY_MS;
    // The poll being begun, between its begin and its captured screen.
    int activityStartCount = 0;
    // Polls and quizzes count down: the poll settings menu's countdown row
    // reads "DOWN". The course's timer type sets it at class start, the
    // menu changes it.
    bool countdownMenuOn = false;
    // This toolbar asked the cloud to stop the poll and waits for its word:
    // the poll shows as running, and the base votes, until the cloud took it.
    bool pollStopAwaited = false;
    // Since the last Stop click that stopped a poll: the second click of a
    // double-click on Stop lands on the Start that takes its place.
    QElapsedTimer pollStopClicked;

    // ---- Quizzes
    IMainToolbarWindow::MODE_t displayModeBeforeTargetGrading = IMainToolbarWindow::MODE_MAIN;
    QList<QMetaObject::Connection> compareWindowConnections;
    int nextQuizQuestionNumber = 1;
    QString currentQuizQuestionName;

    // ---- Live events
    // Guards m_courseSession between the GUI thread and the threads that
    // read it (listeners, the live channel).
    ToolbarCourseSessionSignals courseSessionSignals;
    ToolbarLiveChannelNotice liveChannelNotice;

    // ---- A resumed class
    QList<MainToolbarBase::ResumedParticipant> resumedParticipants;
    int reconnectQuizRefetchDelayMs = MainToolbarBase::RECONNECT_QUIZ_REFETCH_DELAY_MS;
    // The instructor closed the connection-loss notice: the overlay stays
    // away until the connection is back.
    bool networkWaitCancelled = false;
    // The poll's countdown was running when the connection was lost and is
    // held until it is back; one not running then stays as it is.
    bool countdownHeldForOutage = false;
    QList<clsQuestionResults *> recordsReplacedOnResume;
};
