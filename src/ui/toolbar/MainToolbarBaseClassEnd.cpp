#include "ui/toolbar/MainToolbarBase.h"

#include "api/clsVellCourseSession.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/ToolbarRetryCommands.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/clsNetworkErrorManager.h"
#include "util/qxlog.h"

#include <QMutexLocker>
#include <QPointer>

// ---- End of class

void MainToolbarBase::runEndPromptFromExitButton(clsMainToolbarSvgButton *exitButton,
                                                 const std::function<void()> &runPrompt)
{
    if (exitButton && !exitButton->isEnabled()) {
        qCWarning(qxCategory) << "handleExitAction"
                              << "exit button disabled";
        return;
    }
    if (exitButton) {
        exitButton->hiding();
        exitButton->setEnabled(false);
    }
    runPrompt();
    if (exitButton)
        exitButton->setEnabled(true);
}

void MainToolbarBase::finishClassLocally(bool exitPoll, bool sendEndRequest)
{
    endClassStartWait();
    if (MainWindow::g_singleton)
        MainWindow::g_singleton->resetReactionQMLValues();
    emit emitToolbarClosing();
    if (m_courseSession) {
        const int activity = m_courseSession->inProgress();
        const bool questionRunning = m_courseSession->inProgressQuestionType() != 0;
        const bool polling = activity == clsVellCourseSession::ACTIVITY_POLL;
        const bool quizzing = activity == clsVellCourseSession::ACTIVITY_QUIZ;
        if (questionRunning && (polling || (quizzing && stopsQuizOnClassEnd()))) {
            if (clsMainToolbarSvgButton *button = activityMainButton(polling))
                button->handleStopAnimation();
            handleStopSession(0);
        }
        enterToolbarDisplayMode(MODE_MAIN, false);
        qCDebug(qxCategory) << "Finishing course session on exit,"
                            << "pollingInProgress:" << ToolbarLogScrub::flag(polling)
                            << "quizzingInProgress:" << ToolbarLogScrub::flag(quizzing && questionRunning);
        // The session's socket closes with the class: no re-open for it.
        forgetSocketErrors();
        // The notice of an ended sign-in offers to go on with the class: it
        // goes with the toolbar, and the class's end tells what is left.
        if (QDialog *notice = m_courseSession->signInEndedDialog())
            notice->hide();
        emit on_finishedWithCourseSession();
    }
    if (sendEndRequest) {
        // The session may have gone with the finished signal.
        if (m_courseSession) {
            qCDebug(qxCategory) << "handleExitActionConfirmed"
                                << "ending unified session";
            m_courseSession->handleEndClassUnifiedSession(exitPoll, false, QString());
            // Kept beyond the session, which goes soon: the course list
            // says so when the cloud does not take the end.
            d->classEnds.adopt(m_courseSession->takeClassEnd(), true, m_mainWindow);
        } else {
            qCCritical(qxCategory) << "handleExitActionConfirmed"
                                   << "cannot end unified session";
            d->classEnds.adopt(nullptr, true, m_mainWindow);
        }
    }
    m_locationAttendanceSuspended = false;
    onSetCourseId(QString());
    onKillAllTooltips();
    onShowHide(false);
    purgeAttendanceInfo();
    m_isQuizzingResumed = false;
    updateQuestionTypesForToolbar(false);
    if (m_groupsModal)
        m_groupsModal->close();
    // A worker's notice ("Create question failed", "Poll may still be
    // open") tells of the ended class.
    if (ToolbarRetryCommands *commands = retryCommands())
        commands->closeForEndedClass();
    d->countdownHeldForOutage = false;
    giveBackWhatTheClassHeld();
    finishOwnClassEnd();
}

void MainToolbarBase::giveBackWhatTheClassHeld()
{
    // The next class starts with every button, however this one ended (a
    // quiz running, a creation on its way, a stop failing).
    for (clsMainToolbarSvgButton *button :
         {pollingMainPollingButton(), pollingMainQuizButton(), pollingMainGroupsButton()}) {
        if (button)
            button->handleStopAnimation();
    }
    enableMainPollingButton();
    enableMainQuizButton();
    enableMainGroupsButton();
    enableReceivingReacions();
}

// ---- Session start and stop

void MainToolbarBase::handleSessionStartStop(int sessionStarting)
{
    // The lock covers the socket's counts only: starting or stopping the
    // advertiser may show a dialog whose event loop ends the class, which
    // comes back here or to handleSocketDisconnectError on this thread.
    {
        QMutexLocker lock(&m_sessionStartStopMutex);
        qCDebug(qxCategory) << "handleSessionStartStop" << sessionStarting << m_reopenBackoff.socketErrorCount();
    }
    if (sessionStarting < 0) {
        qCCritical(qxCategory) << "handleSessionStartStop"
                               << "unexpected negative start";
        return;
    }
    if (sessionStarting == 0) {
        classSessionStopping();
        scheduleSocketReopen();
        return;
    }
    if (sessionStarting != 1)
        return;
    bool resolved = false;
    {
        QMutexLocker lock(&m_sessionStartStopMutex);
        resolved = m_reopenBackoff.sessionStarted();
    }
    if (resolved) {
        qCCritical(qxCategory) << "handleSessionStartStop"
                               << "resolved";
        if (clsNetworkErrorManager::g_singleton)
            clsNetworkErrorManager::g_singleton->assertNormal();
    }
    classSessionStarted();
}

void MainToolbarBase::scheduleSocketReopen()
{
    QMutexLocker lock(&m_sessionStartStopMutex);
    // The re-open goes only to the session that is still the toolbar's, and
    // its class still running, when the delay is over (up to about 11 s).
    const QPointer<clsVellCourseSession> session = m_courseSession;
    const int classEnds = d->classEndCount;
    const ToolbarReopenBackoff::Reopen reopen = m_reopenBackoff.sessionStopped(this, [this, session, classEnds] {
        if (session && session == m_courseSession && classEnds == d->classEndCount)
            session->attemptReopenSocket();
    });
    if (!reopen.scheduled) {
        qCDebug(qxCategory) << "handleSessionStartStop"
                            << "no errors, assuming intentional closure";
        return;
    }
    m_openRetryCount = reopen.attempt;
    m_openRetryDelayPrevious = m_reopenBackoff.previousDelayMs();
    m_openRetryDelay = reopen.delayMs;
    qCDebug(qxCategory) << "attempting re-open of socket in, error count" << reopen.errorCount << "attempt"
                        << reopen.attempt << "delay" << reopen.delayMs;
}

void MainToolbarBase::forgetSocketErrors()
{
    QMutexLocker lock(&m_sessionStartStopMutex);
    m_reopenBackoff.clearSocketErrors();
    ++d->classEndCount;
}

clsMainToolbarSvgButton *MainToolbarBase::activityMainButton(bool polling)
{
    Q_UNUSED(polling)
    return nullptr;
}
