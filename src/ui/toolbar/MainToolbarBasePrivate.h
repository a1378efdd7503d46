#pragma once

#include <QList>
#include <QMap>
#include <QMetaObject>
#include <QMutex>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

#include "ui/toolbar/MainToolbarBase.h"
#include "ui/toolbar/ToolbarCourseSessionSignals.h"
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
// GUI thread only, except m_courseSessionSignals (below); d itself is set
// once, at construction.
class MainToolbarBasePrivate
{
public:
    MainToolbarBasePrivate(QMutex &courseSessionMutex, clsVellCourseSession *const &courseSession);
    ~MainToolbarBasePrivate();

    // ---- Shell: the shape and options, gripper resizing, the capture objects
    ToolbarWindowShape m_windowShape{ToolbarWindowShape::Config{}};
    int m_displayScalingSize8 = 0;
    QSize m_rosterDefaultSize;
    bool m_grippersOffInAccessibility = false;
    bool m_quizResultsInAccessibleLayout = false;
    // Gripper resizing: drag events since the press, the point of the last
    // resize and the screen's available area taken at the press.
    int m_gripperMoveCount = 0;
    QPoint m_gripperLastPoint;
    QRect m_gripperScreenArea;
    ScreenCaptureIndicator *m_screenCaptureIndicatorWindow = nullptr;
    std::unique_ptr<ToolbarCaptureSource> m_captureSource;
    ToolbarCaptureSequence *m_captureSequence = nullptr;
    ToolbarCaptureIndicator *m_captureIndicator = nullptr;
    MainToolbarBase::ShellCaptureHost *m_captureHost = nullptr; // releaseCaptureObjects deletes it

    // ---- Layout: the display-mode parts, where the action rows sit
    std::shared_ptr<MainToolbarBase::LayoutParts> m_layoutParts;
    // The top of the action row, where the question type combo sits.
    int m_actionRowTop = 6;
    // Where the attendance requirement buttons sit.
    int m_actionButtonTop = 6;
    int m_actionButtonWidth = 48;
    int m_actionButtonHeight = 48;
    bool m_rosterButtonEnabled = true;

    // ---- Class start
    ToolbarStartDecision m_startDecision;
    // Set when a class start has asked for its profile and waits for the
    // flags' hand-over; one hand-over fetches the class status, a late one of
    // an earlier start does not fetch it again.
    bool m_classStatusAwaited = false;
    ToolbarRetryCommands *m_retryCommands = nullptr;
    // Classes ended so far: a re-open scheduled before an end is the ended
    // class's. GUI thread.
    int m_classEndCount = 0;
    int m_courseSessionCleanupDelayMs = MainToolbarBase::COURSE_SESSION_CLEANUP_DELAY_MS;

    // ---- Polls
    // Seconds left of each stopped question still in its grace period.
    QMap<QString, int> m_confidenceCountdowns;
    int m_confidenceCountdownIntervalMs = MainToolbarBase::CONFIDENCE_COUNTDOWN_TIMER_INTERVAL_MS;
    int m_pollCloseDelayMs = -1; // -1: from the class session's polling cycle
    int m_enableStopQuizButtonDelayMs = MainToolbarBase::POLLING_ENABLE_STOP_QUIZ_BUTTON_DELAY_MS;
    // The poll being begun, between its begin and its captured screen.
    int m_activityStartCount = 0;
    // Polls and quizzes count down: the poll settings menu's countdown row
    // reads "DOWN". The course's timer type sets it at class start, the
    // menu changes it.
    bool m_countdownMenuOn = false;

    // ---- Quizzes
    IMainToolbarWindow::MODE_t m_displayModeBeforeTargetGrading = IMainToolbarWindow::MODE_MAIN;
    QList<QMetaObject::Connection> m_compareWindowConnections;
    int m_nextQuizQuestionNumber = 1;
    QString m_currentQuizQuestionName;

    // ---- Live events
    // Guards m_courseSession between the GUI thread and the threads that
    // read it (listeners, the live channel).
    ToolbarCourseSessionSignals m_courseSessionSignals;

    // ---- A resumed class
    QList<MainToolbarBase::ResumedParticipant> m_resumedParticipants;
    int m_reconnectQuizRefetchDelayMs = MainToolbarBase::RECONNECT_QUIZ_REFETCH_DELAY_MS;
    QList<clsQuestionResults *> m_recordsReplacedOnResume;
};
