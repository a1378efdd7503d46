#include "ui/toolbar/MainToolbarBase.h"

#include "api/clsQuestionTypes.h"
#include "api/clsQuestionV8.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "capturecode/clsSelectCapture.h"
#include "data/clsQuestionResults.h"
#include "implementations/Controller.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/ToolbarCountText.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/ToolbarPollingDecisions.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QLabel>
#include <QTimer>

static_assert(MainToolbarBase::CONFIDENCE_COUNTDOWN_TIMER_INTERVAL_MS
                  == clsResultContents::CONFIDENCE_COUNTDOWN_TIMER_INTERVAL,
              "the toolbar ticks the grace period the results window shows");
static_assert(MainToolbarBase::CONFIDENCE_COUNTDOWN_INITIAL_SECONDS
                  == clsResultContents::CONFIDENCE_COUNTDOWN_INITIAL_VALUE,
              "the toolbar starts the grace period where the results window does");

// ---- Hooks with a default

void MainToolbarBase::pollingAnnounceButtonState(const QString &, const QString &) {}

void MainToolbarBase::pollingShowForQuiz()
{
    show();
}

void MainToolbarBase::pollingHoldQuizStopButton(const char *functionName)
{
    qCDebug(qxCategory).noquote() << functionName << " for mode MODE_QUIZZING";
    clsSvgActionButton *stop = m_actionButtons.value(ToolbarButtonKeys::quizOpenStop());
    if (stop && stop->isEnabled()) {
        qCDebug(qxCategory).noquote() << " stop button enabled for mode MODE_QUIZZING";
        stop->setEnabled(false);
    }
    QTimer::singleShot(d->enableStopQuizButtonDelayMs, Qt::CoarseTimer, this, [this] { handleEnableStopQuizButton(); });
}

void MainToolbarBase::pollingOpenQuizDisplay(const char *functionName, bool isSessionResumed)
{
    qCDebug(qxCategory).noquote() << functionName;
    if (!isSessionResumed)
        pollingHoldQuizStopButton(functionName);
    pollingQuizDisplayOpening(isSessionResumed);
    enterToolbarDisplayMode(MODE_QUIZOPEN, false);
    pollingQuizDisplayOpened();
}

void MainToolbarBase::handleStartQuizzingQuestions(bool isSessionResumed)
{
    pollingOpenQuizDisplay("handleStartQuizzingQuestions", isSessionResumed);
    handleBeginQuizzingByType(1, isSessionResumed);
    if (m_controller)
        m_controller->setWelcomeMessage(WELCOME_MSG_QUIZZING);
}

void MainToolbarBase::handlePreAuthoredQuizzingQuestions(bool isSessionResumed, QString activityId)
{
    pollingOpenQuizDisplay("handlePreAuthoredQuizzingQuestions", isSessionResumed);
    handleBeginPreAuthoredQuizzingByType(1, isSessionResumed, activityId);
}

bool MainToolbarBase::pollingPollIsOpen() const
{
    return m_courseSession && m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_POLL
           && m_courseSession->inProgressQuestionType() != 0;
}

bool MainToolbarBase::pollingQuizIsOpen() const
{
    return m_courseSession && m_courseSession->inProgress() == clsVellCourseSession::ACTIVITY_QUIZ
           && m_courseSession->inProgressQuestionType() != 0;
}

bool MainToolbarBase::pollingActivityUnderWayHere() const
{
    if (d->captureSequence && d->captureSequence->inProgress())
        return true;
    return m_courseSession && m_courseSession->inProgress() != clsVellCourseSession::ACTIVITY_NONE;
}

void MainToolbarBase::pollingSetActionButtonEnabled(const QString &key, bool enable)
{
    if (clsSvgActionButton *button = m_actionButtons.value(key))
        button->setEnabled(enable);
}

void MainToolbarBase::pollingSetPollRunning(bool running)
{
    m_pollStartConfirmed = running;
    m_isPolling = running;
}

void MainToolbarBase::pollingSetHeaderForType(int questionType)
{
    if (!m_pollHeaderLabel)
        return;
    const QString display =
        clsQuestionV8::getQuestionTypeDisplay(clsQuestionTypes::groupQuestionTypeToNormalQuestionType(questionType));
    m_pollHeaderLabel->setText(ToolbarCountText::styled(POLLING_LABEL_HEADER_STYLE_FORMAT, m_smallFontSize, display));
}

void MainToolbarBase::handleStartSession()
{
    // The cleared count is written again by the poll's own updates; the
    // selected type decides only whether it reads "0" or "0/groups".
    const int selectedType =
        m_questionTypeCombo ? clsQuestionTypes::keyToPollQuestionType(m_questionTypeCombo->getCurrentKey()) : 0;
    handleRespondentCountChanged(0, selectedType, AnswerBody(), QMap<QString, int>(), QMap<QString, int>());
    enterToolbarDisplayMode(MODE_POLLACT, false);
    handleBeginPolling();
}

void MainToolbarBase::pollingShowWithFocus()
{
    show();
    focusToolbarForAccessibility();
}

void MainToolbarBase::pollingClearQuizMaps()
{
    m_quizQuestionIndexMap.clear();
    m_submitQuizMap.clear();
    m_quizQuestionIdByNumber.clear();
    m_quizAnswerCountMap.clear();
    m_submittedQuizCount = 0;
    handleSubmitQuizMap(m_submitQuizMap, 0);
}

void MainToolbarBase::pollingCreateQuiz(int questionType, const QString &quizName, int numberOfQuestions,
                                        double pointsForCorrectResp, double pointsPerQuestion, bool isShareResults)
{
    handleQuizzingResultsButtonEnable(false);
    if (m_quizResultsWindow)
        m_quizResultsWindow->resetToInitialState();
    pollingClearQuizMaps();
    emit on_CreateQuiz(questionType, quizName, numberOfQuestions, pointsForCorrectResp, pointsPerQuestion,
                       isShareResults);
    if (m_controller)
        m_controller->quizzingUpdateDisplay(1);
}

void MainToolbarBase::handlePreAuthoredQuizStarted(int, QString activityId)
{
    qCDebug(qxCategory).noquote() << "handlePreAuthoredQuizStarted";
    pollingShowForQuiz();
    handleQuizzingResultsButtonEnable(false);
    resetQuizQuestionDataOnly();
    if (m_quizResultsWindow)
        m_quizResultsWindow->resetToInitialState();
    pollingClearQuizMaps();
    handleStartPreAuthoredQuizCompleted(false, activityId);
}

void MainToolbarBase::handleQuizzingQuestionStartFailure(int)
{
    handleDeferredReturnToQuizzing();
}

void MainToolbarBase::handleDeferredReturnToQuizzing()
{
    if (m_displayMode != MODE_QUIZOPEN)
        return;
    clsMainToolbarSvgButton *pollingButton = pollingMainPollingButton();
    if (pollingButton && !pollingButton->isButtonEnabled())
        enableMainPollingButton();
    clsMainToolbarSvgButton *groupsButton = pollingMainGroupsButton();
    if (groupsButton && !groupsButton->isButtonEnabled())
        enableMainGroupsButton();
    enableReceivingReacions();
    enterToolbarDisplayMode(MODE_MAIN, false);
}

void MainToolbarBase::handleStopSession(int)
{
    if (m_pollCountdownWidget)
        m_pollCountdownWidget->pauseTimer();
    // A stopped poll's countdown is not resumed by a reconnection.
    d->countdownHeldForOutage = false;
    // A poll the cloud runs shows as running until the cloud has stopped it.
    if (m_pollStartConfirmed) {
        handleEndPolling();
        return;
    }
    handleDeferredReturnToPolling();
}

void MainToolbarBase::handleDeferredReturnToPolling()
{
    if (m_displayMode == MODE_POLLACT)
        enterToolbarDisplayMode(MODE_POLLING, false);
}

void MainToolbarBase::handleBeginPolling()
{
    m_nextQuestionName = QString();
    const QString key = m_questionTypeCombo ? m_questionTypeCombo->getCurrentKey() : QString();
    handleBeginPollingByType(clsQuestionTypes::keyToPollQuestionType(key));
}

void MainToolbarBase::handleBeginPollingByType(int questionType)
{
    for (clsMainToolbarSvgButton *button : {pollingMainQuizButton(), pollingMainGroupsButton()}) {
        if (button)
            button->setEnabled(false);
    }

    ++d->activityStartCount;
    qCInfo(qxCategory).noquote() << "Starting polling:" << d->activityStartCount << "question type:" << questionType
                                 << "number:" << m_currentQuestionNumber + 1;
    CourseAssertExistence();

    QString anonymous;
    QString confidence;
    if (pollingAllowsAnonymous()
        && (!m_settingsMenu || !m_settingsMenu->getSettingValue(SETTINGS_MENU_KEY_ANONYMOUS, anonymous)))
        qCWarning(qxCategory).noquote() << "Failed to get anonymous from settings menu";
    if (m_settingsMenu)
        m_settingsMenu->getSettingValue(SETTINGS_MENU_KEY_CONFIDENCE, confidence);

    // The capture reads the new question's settings when it records the
    // question, on a later turn of the event loop. A capture still pending
    // belongs to the poll begun before: this begin must not change what that
    // one records, nor wait for it.
    const QString imageId = captureCurrentScreen(false);
    if (imageId.isEmpty()) {
        qCWarning(qxCategory).noquote() << "handleBeginPollingByType"
                                        << "a capture is still pending; poll of type" << questionType << "not begun";
        return;
    }
    ++m_currentQuestionNumber;
    m_pollAnonymous = anonymous == SETTINGS_MENU_VALUE_ON;
    m_pollConfidence = confidence == SETTINGS_MENU_VALUE_ON;
    m_pollQuestionType = questionType;
    m_pollImageId = imageId;

    pollingSetHeaderForType(questionType);
    adjustPollingActiveLabelsForGroupsQuestion();
}

void MainToolbarBase::handleContinuePollingByType()
{
    const int questionType = m_pollQuestionType;
    const QString imageId = m_pollImageId;
    qCDebug(qxCategory).noquote() << "Screen captured with id" << imageId << "for question" << m_currentQuestionNumber
                                  << "anon:" << ToolbarLogScrub::flag(m_pollAnonymous)
                                  << " confidence:" << ToolbarLogScrub::flag(m_pollConfidence);

    const ToolbarPollingDecisions::Countdown countdown = courseCountdown();
    setCountdownMode(countdown.on, countdown.seconds);
    emit on_StartPolling(questionType, countdown.on, countdown.seconds, m_pollAnonymous, m_pollConfidence,
                         m_currentQuestionNumber, imageId);
}

void MainToolbarBase::handleEndPolling()
{
    qCInfo(qxCategory).noquote() << Q_FUNC_INFO
                                 << "Ending polling, timeout:" << ToolbarLogScrub::flag(pollingPollIsOpen());
    // The base leaves voting once the cloud has stopped the question
    // (handlePollQuestionStopConfirmation): a stop that fails leaves both
    // taking answers.
    d->pollStopAwaited = true;
    pollingSetActionButtonEnabled(ToolbarButtonKeys::pollActStop(), false);
    emit on_StopPolling();
}

void MainToolbarBase::makePreviousQuestionInCloseState()
{
    if (m_confidencePendingQuestionId.isEmpty())
        return;
    int index = -1;
    clsQuestionResults *record = findQuestionByQuestionId(m_confidencePendingQuestionId, &index);
    qCDebug(qxCategory).noquote() << "makePreviousQuestionInCloseState" << record << m_confidencePendingQuestionId
                                  << index;
    if (record && record->m_questionState != clsQuestionResults::STATE_CLOSED)
        record->setQuestionState(clsQuestionResults::STATE_CLOSED);
}

void MainToolbarBase::pollingFollowServerNumber(clsQuestionResults *record, int serverNumber)
{
    qCWarning(qxCategory).noquote() << "Question number mismatch; local:" << record->m_questionIndex
                                    << "server:" << serverNumber;
    // Numbers below 1 name no position in the list: only the record's
    // number follows them.
    if (serverNumber >= 1) {
        while (m_questions.size() > serverNumber) {
            // The confirmed record itself stays, wherever it is.
            const int position = m_questions.at(serverNumber - 1) == record ? serverNumber : serverNumber - 1;
            if (clsQuestionResults *released = m_questions.takeAt(position))
                released->deleteLater();
        }
    }
    record->m_questionIndex = serverNumber;
    m_currentQuestionNumber = m_questions.size();
    if (m_resultsWindow) {
        qCDebug(qxCategory).noquote() << "handlePollQuestionStartConfirmation"
                                      << "passing list update to results window:" << m_questions.size()
                                      << "vis:" << ToolbarLogScrub::flag(m_resultsVisible);
        m_resultsWindow->handleQuestionListUpdate(&m_questions);
        if (m_compareWindow)
            m_compareWindow->handleQuestionListUpdate(&m_questions);
    }
}

void MainToolbarBase::pollingCompleteStartedRecord(const PollingStartedQuestion &started)
{
    int index = -1;
    clsQuestionResults *record = findQuestionByImageId(started.imageId, &index);
    if (!record) {
        qCDebug(qxCategory).noquote() << "unable to find question with image id" << started.imageId;
        if (!started.questionId.isEmpty() && !m_questions.isEmpty() && m_questions.last()
            && m_questions.last()->m_questionUuid == started.questionId)
            emit on_changedQuestionData(m_questions.last());
        return;
    }
    record->m_questionUuid = started.questionId;
    record->m_questionType = started.questionType;
    record->m_sessionId = started.sessionId;
    record->m_classSessionId = started.classSectionId;
    record->m_activityId = started.activityId;
    record->m_questionName = started.name;
    record->m_hasQuestionName = started.hasName;

    if (started.hasName && !started.name.isEmpty()) {
        record->m_caption = started.name;
        const std::optional<int> serverNumber = ToolbarPollingDecisions::serverQuestionNumber(started.name);
        if (serverNumber && *serverNumber != record->m_questionIndex)
            pollingFollowServerNumber(record, *serverNumber);
    } else {
        qCWarning(qxCategory).noquote() << "Warning - Server did not supply Question name; question:"
                                        << record->m_questionIndex << "course:" << started.courseQuestionNumber;
    }

    if (record->m_questionIndex == started.courseQuestionNumber)
        qCDebug(qxCategory).noquote() << "question number match:" << started.courseQuestionNumber;
    else
        qCWarning(qxCategory).noquote() << "Question number mismatch; question:" << record->m_questionIndex
                                        << "course:" << started.courseQuestionNumber;
    emit on_changedQuestionData(record);
}

void MainToolbarBase::handlePollQuestionStartConfirmation(bool startedSuccessfully)
{
    qCDebug(qxCategory).noquote() << "Confirmation of polling:" << ToolbarLogScrub::flag(startedSuccessfully);
    pollingSetPollRunning(startedSuccessfully);

    if (clsSvgActionButton *stop = m_actionButtons.value(ToolbarButtonKeys::pollActStop());
        stop && !stop->isEnabled()) {
        stop->setEnabled(true);
        pollingAnnounceButtonState(ToolbarButtonKeys::pollActStop(), QStringLiteral("Active - polling in progress"));
        stop->restoreOverrideCursorIfSet();
    }

    if (!startedSuccessfully) {
        qCCritical(qxCategory).noquote() << "Critical error: startedSuccessfully=" << ToolbarLogScrub::flag(false);
        enableMainQuizButton();
        enableMainGroupsButton();
        handleStopSession(0);
        enableReceivingReacions();
        return;
    }

    if (m_pollCountdownWidget)
        m_pollCountdownWidget->startTimer();
    m_pollResultsAvailable = true;
    handleResultsButtonEnable(true);

    PollingStartedQuestion started;
    if (m_courseSession) {
        started.questionId = m_courseSession->questionId();
        started.questionType = m_courseSession->questionType();
        started.imageId = m_courseSession->imageId();
        started.activityId = m_courseSession->activityId();
        started.sessionId = m_courseSession->sessionId();
        started.classSectionId = m_courseSession->classSessionId();
        started.name = m_courseSession->questionName();
        started.hasName = m_courseSession->hasQuestionName();
        started.courseQuestionNumber = m_courseSession->questionNumber();
    }
    pollingCompleteStartedRecord(started);
    disableReceivingReacions();
}

void MainToolbarBase::handlePollQuestionStopConfirmation(bool stoppedSuccessfully)
{
    qCDebug(qxCategory).noquote() << "Confirmation of stopping the polling :"
                                  << ToolbarLogScrub::flag(stoppedSuccessfully);
    clsSvgActionButton *start = m_actionButtons.value(ToolbarButtonKeys::pollingStart());
    // After a successful stop of a question with confidence ratings, the
    // grace period releases the start button.
    if (start && !start->isEnabled() && (!stoppedSuccessfully || !m_pollConfidence)) {
        start->setEnabled(true);
        start->restoreOverrideCursorIfSet();
        pollingAnnounceButtonState(ToolbarButtonKeys::pollingStart(), QStringLiteral("Ready to start"));
    }

    if (stoppedSuccessfully) {
        const bool pollOpen = pollingPollIsOpen();
        qCInfo(qxCategory).noquote() << "Ending polling, timeout:" << ToolbarLogScrub::flag(pollOpen);
        if (!m_expanded) {
            if (m_mainButton)
                m_mainButton->handleStopAnimation();
        } else if (clsMainToolbarSvgButton *pollingButton = pollingMainPollingButton(); pollOpen && pollingButton) {
            pollingButton->handleStopAnimation();
        }
        pollingSetPollRunning(false);
        enableMainQuizButton();
        enableMainGroupsButton();
        enableReceivingReacions();
        if (d->pollStopAwaited) {
            d->pollStopAwaited = false;
            emit on_closePollingQuestion();
            handleDeferredReturnToPolling();
        }
    } else {
        // The poll still runs, in the cloud and here: its row with a stop
        // that works, the base still voting.
        qCCritical(qxCategory).noquote() << "Critical error: stoppedSuccessfully=" << ToolbarLogScrub::flag(false);
        d->pollStopAwaited = false;
        if (m_displayMode == MODE_POLLING)
            enterToolbarDisplayMode(MODE_POLLACT, false);
        pollingSetActionButtonEnabled(ToolbarButtonKeys::pollActStop(), true);
        setNetworkErrorDuringPolling();
    }

    if (m_isCountdownTimerTriggeredStop) {
        qCDebug(qxCategory).noquote() << "Clear m_isCountdownTimerTriggeredStop";
        m_isCountdownTimerTriggeredStop = false;
    }
    if (m_isButtonTriggeredStop) {
        qCDebug(qxCategory).noquote() << "Clear m_isButtonTriggeredStop";
        m_isButtonTriggeredStop = false;
    }
}

void MainToolbarBase::handlePollingStartMC()
{
    startPollByType(clsQuestionTypes::POLL_QUESTION_MC);
}

void MainToolbarBase::handlePollingStartMA()
{
    startPollByType(clsQuestionTypes::POLL_QUESTION_MA);
}

void MainToolbarBase::handlePollingStartNumeric()
{
    startPollByType(clsQuestionTypes::POLL_QUESTION_NUMERIC);
}

void MainToolbarBase::handlePollingStartSA()
{
    startPollByType(clsQuestionTypes::POLL_QUESTION_SA);
}

void MainToolbarBase::handlePollingStartTarget()
{
    startPollByType(clsQuestionTypes::POLL_QUESTION_TARGET);
}

void MainToolbarBase::startPollByType(int questionType)
{
    const bool pollRuns = pollingPollIsOpen();
    qCDebug(qxCategory).noquote() << "startPollByType" << questionType << ToolbarLogScrub::flag(pollRuns)
                                  << m_displayMode;
    enterToolbarDisplayMode(MODE_POLLACT, false);
    if (!pollRuns)
        handleBeginPollingByType(questionType);
}

void MainToolbarBase::handlePollingStop()
{
    if (m_displayMode == MODE_POLLACT && m_pollStartConfirmed) {
        qCDebug(qxCategory).noquote() << "handlePollingStop"
                                      << "stopping";
        handleEndPolling();
        return;
    }
    qCWarning(qxCategory).noquote() << "handlePollingStop"
                                    << "Ignoring stop because course has not yet confirmed as started";
}

void MainToolbarBase::handleResultsButtonEnable(bool enable)
{
    for (const QString &key : ToolbarButtonKeys::pollResults())
        pollingSetActionButtonEnabled(key, enable);
    announcePollResultsAvailability(enable);
}

void MainToolbarBase::announcePollResultsAvailability(bool available)
{
    for (const QString &key : ToolbarButtonKeys::pollResults())
        updateButtonAccessibilityState(key, available ? QStringLiteral("Available") : QStringLiteral("No results yet"));
}

void MainToolbarBase::handleQuizzingResultsButtonEnable(bool enable)
{
    for (const QString &key : ToolbarButtonKeys::quizResults())
        pollingSetActionButtonEnabled(key, enable);
}

void MainToolbarBase::handlePollQuestionStopRequested(QString questionId)
{
    int index = -1;
    clsQuestionResults *record = findQuestionByQuestionId(questionId, &index);
    qCDebug(qxCategory).noquote() << "handlePollQuestionStopRequested" << record << questionId << index;
    m_stoppingQuestionId = questionId;

    if (record && record->m_isConfidenceRatingEnabled) {
        const int oldState = record->m_questionState;
        record->setQuestionState(clsQuestionResults::STATE_STOP_REQUESTED);
        m_confidenceCountdown = m_confidenceCountdownStart;
        d->confidenceCountdowns.insert(questionId, m_confidenceCountdown);
        record->m_confidenceCountdown = m_confidenceCountdown;
        m_confidencePendingQuestionId = questionId;
        QTimer::singleShot(d->confidenceCountdownIntervalMs, this,
                           [this, questionId] { pollingConfidenceTick(questionId); });
        qCDebug(qxCategory).noquote() << "handlePollQuestionStopRequested"
                                      << "old state:" << oldState << "new:" << record->m_questionState;
        emit on_changedQuestionData(record);
    } else {
        const int delayMs = d->pollCloseDelayMs >= 0
                                ? d->pollCloseDelayMs
                                : 2
                                          * (m_courseSession ? m_courseSession->getPollingCycleInMs()
                                                             : clsVellCourseSession::VOTE_COLLECTION_PASS_INTERVAL_MS)
                                      + POLL_CLOSE_EXTRA_DELAY_MS;
        qCDebug(qxCategory).noquote() << "handlePollQuestionStopRequested"
                                      << "call handleContinuePollQuestionStopRequested() after msecDelay=" << delayMs;
        QTimer::singleShot(delayMs, this, [this, questionId] { pollingCloseStoppedQuestion(questionId); });
    }
    enableReceivingReacions();
}

void MainToolbarBase::handleConfidenceCountdownTimedout()
{
    pollingConfidenceTick(m_stoppingQuestionId);
}

void MainToolbarBase::pollingConfidenceTick(const QString &questionId)
{
    int index = -1;
    clsQuestionResults *record = findQuestionByQuestionId(questionId, &index);
    qCDebug(qxCategory).noquote() << "handleConfidenceCountdownTimedout" << record << questionId << index;
    if (!record || !d->confidenceCountdowns.contains(questionId)) {
        d->confidenceCountdowns.remove(questionId);
        return;
    }

    int &countdown = d->confidenceCountdowns[questionId];
    if (countdown < 2) {
        d->confidenceCountdowns.remove(questionId);
        if (m_courseSession)
            m_courseSession->sendConfidenceRatingSummaryRequest(questionId);
        pollingCloseStoppedQuestion(questionId);
        clsSvgActionButton *start = m_actionButtons.value(ToolbarButtonKeys::pollingStart());
        if (start && !start->isEnabled()) {
            start->setEnabled(true);
            start->restoreOverrideCursorIfSet();
        }
        return;
    }

    QTimer::singleShot(d->confidenceCountdownIntervalMs, this,
                       [this, questionId] { pollingConfidenceTick(questionId); });
    --countdown;
    if (questionId == m_stoppingQuestionId)
        m_confidenceCountdown = countdown;
    const int oldState = record->m_questionState;
    record->setQuestionState(clsQuestionResults::STATE_STOP_REQUESTED);
    record->m_confidenceCountdown = countdown;
    qCDebug(qxCategory).noquote() << "handleConfidenceCountdownTimedout"
                                  << "old state:" << oldState << "new:" << record->m_questionState;
    emit on_changedQuestionData(record);
}

void MainToolbarBase::handleContinuePollQuestionStopRequested()
{
    pollingCloseStoppedQuestion(m_stoppingQuestionId);
}

void MainToolbarBase::pollingCloseStoppedQuestion(const QString &questionId)
{
    int index = -1;
    clsQuestionResults *record = findQuestionByQuestionId(questionId, &index);
    qCDebug(qxCategory).noquote() << "handleContinuePollQuestionStopRequested" << record << questionId << index;
    if (!record)
        return;
    const int oldState = record->m_questionState;
    record->setQuestionState(clsQuestionResults::STATE_CLOSED);
    qCDebug(qxCategory).noquote() << "handleContinuePollQuestionStopRequested"
                                  << "old state:" << oldState << "new:" << record->m_questionState;
    emit on_changedQuestionData(record);
}

void MainToolbarBase::handleGroupsModalClosed(bool isGroupsReadyHintFromModal)
{
    if (isGroupsReadyHintFromModal) {
        updateQuestionTypesForToolbar(true);
        show();
        qCDebug(qxCategory).noquote() << "Groups ready - showing groups question type in  dropdown list";
        enterToolbarDisplayMode(MODE_POLLING, false);
    } else {
        show();
    }
    focusToolbarForAccessibility();
}

void MainToolbarBase::adjustPollingActiveLabelsForGroupsQuestion()
{
    if (!m_pollCountdownWidget)
        return;
    const int x = m_pollCountdownWidget->x();
    const bool groups = isGroupsQuestion();
    m_pollCountdownWidget->resize(groups ? 95 : 80, 32);
    const auto moveX = [](QWidget *widget, int newX) {
        if (widget)
            widget->move(newX, widget->y());
    };
    if (groups) {
        if (m_pollGroupsIconLabel) {
            moveX(m_pollGroupsIconLabel, x);
            m_pollGroupsIconLabel->show();
        }
        moveX(m_pollHeaderLabel, x + 22);
        if (m_responsesGroupsIconLabel) {
            moveX(m_responsesGroupsIconLabel, x + 105);
            m_responsesGroupsIconLabel->show();
        }
        if (m_responsesLabel)
            m_responsesLabel->move(x + 127, m_pollHeaderLabel ? m_pollHeaderLabel->y() : m_responsesLabel->y());
    } else {
        if (m_pollGroupsIconLabel)
            m_pollGroupsIconLabel->hide();
        moveX(m_pollHeaderLabel, x);
        if (m_responsesGroupsIconLabel)
            m_responsesGroupsIconLabel->hide();
        if (m_respondentCountLabel)
            moveX(m_responsesLabel, m_respondentCountLabel->x());
    }
}

void MainToolbarBase::enableMainQuizButton()
{
    clsMainToolbarSvgButton *button = pollingMainQuizButton();
    if (button && !isAttendanceOnly())
        button->setEnabled(true);
}

void MainToolbarBase::enableMainPollingButton()
{
    clsMainToolbarSvgButton *button = pollingMainPollingButton();
    if (button && !isAttendanceOnly())
        button->setEnabled(true);
}

void MainToolbarBase::enableMainGroupsButton()
{
    clsMainToolbarSvgButton *button = pollingMainGroupsButton();
    if (button && !isAttendanceOnly())
        button->setEnabled(true);
}

void MainToolbarBase::handleToggleStartStopPolling(bool polling, bool isTriggeredFromKeyboard)
{
    if (m_selectCapture && m_selectCapture->selectionRunning())
        return;
    clsMainToolbarSvgButton *pollingButton = pollingMainPollingButton();
    if (m_displayMode == MODE_MAIN && isVisible() && pollingButton && pollingButton->isButtonEnabled() && m_expanded) {
        qCDebug(qxCategory).noquote() << "handleToggleStartStopPolling"
                                      << "open polling";
        handleActionButton(QStringLiteral("polling"));
    } else if (polling && m_displayMode == MODE_POLLACT) {
        qCDebug(qxCategory).noquote() << "handleToggleStartStopPolling"
                                      << "stop";
        handleActionButton(QStringLiteral("stop"));
    } else if (!polling && m_displayMode == MODE_POLLING) {
        qCDebug(qxCategory).noquote() << "handleToggleStartStopPolling"
                                      << "start";
        if (isTriggeredFromKeyboard)
            m_showScreenShotSelectionDialogPollStart = false;
        handleActionButton(QStringLiteral("start"));
    }
}

void MainToolbarBase::handleToggleResultsChart()
{
    if (m_selectCapture && m_selectCapture->selectionRunning())
        return;
    const auto enabled = [this](const QString &key) {
        clsSvgActionButton *button = m_actionButtons.value(key);
        return button && button->isEnabled();
    };
    if ((m_displayMode == MODE_POLLACT && enabled(ToolbarButtonKeys::pollActResults()))
        || (m_displayMode == MODE_POLLING && enabled(ToolbarButtonKeys::pollingResults()))) {
        qCDebug(qxCategory).noquote() << "handleToggleResultsChart";
        handleActionButton(QStringLiteral("results"));
    }
}

void MainToolbarBase::handleSelectNextQuestionType()
{
    if ((m_selectCapture && m_selectCapture->selectionRunning()) || m_displayMode != MODE_POLLING
        || !m_questionTypeCombo)
        return;
    qCDebug(qxCategory).noquote() << "handleSetNextAsCurrent()";
    m_questionTypeCombo->handleSetNextAsCurrent();
}

void MainToolbarBase::handleSelectPreviousQuestionType()
{
    if ((m_selectCapture && m_selectCapture->selectionRunning()) || m_displayMode != MODE_POLLING
        || !m_questionTypeCombo)
        return;
    qCDebug(qxCategory).noquote() << "handleSetPreviousAsCurrent()";
    m_questionTypeCombo->handleSetPreviousAsCurrent();
}

void MainToolbarBase::pollingNavigateResults(const char *functionName, void (clsResultsWindow::*pollOperation)(),
                                             void (IClsQuizResultsWindow::*quizOperation)())
{
    if (m_selectCapture && m_selectCapture->selectionRunning())
        return;
    if (isQuizDisplayMode() && m_quizResultsVisible && m_quizResultsWindow) {
        qCDebug(qxCategory).noquote() << QStringLiteral("%1()").arg(QLatin1String(functionName));
        (m_quizResultsWindow->*quizOperation)();
    } else if (m_displayMode == MODE_POLLING && m_resultsVisible && m_resultsWindow) {
        qCDebug(qxCategory).noquote() << QStringLiteral("%1()").arg(QLatin1String(functionName));
        (m_resultsWindow->*pollOperation)();
    }
}

void MainToolbarBase::handleSelectNextQuestionOnResultsChart()
{
    pollingNavigateResults("handleSelectNextQuestionOnResultsChart", &clsResultsWindow::handleSelectNextQuestion,
                           &IClsQuizResultsWindow::handleSelectNextQuestion);
}

void MainToolbarBase::handleSelectPreviousQuestionOnResultsChart()
{
    pollingNavigateResults("handleSelectPreviousQuestionOnResultsChart",
                           &clsResultsWindow::handleSelectPreviousQuestion,
                           &IClsQuizResultsWindow::handleSelectPreviousQuestion);
}

void MainToolbarBase::handleHilightNextResponseOnResultsChart()
{
    pollingNavigateResults("handleHilightNextResponseOnResultsChart",
                           &clsResultsWindow::handleHilightNextResponseOnResultsChart,
                           &IClsQuizResultsWindow::handleHilightNextResponseOnResultsChart);
}

void MainToolbarBase::handleHilightPreviousResponseOnResultsChart()
{
    pollingNavigateResults("handleHilightPreviousResponseOnResultsChart",
                           &clsResultsWindow::handleHilightPreviousResponseOnResultsChart,
                           &IClsQuizResultsWindow::handleHilightPreviousResponseOnResultsChart);
}

void MainToolbarBase::handleSelectNextCorrectAnswer()
{
    pollingNavigateResults("handleSelectNextCorrectAnswer", &clsResultsWindow::handleSelectNextCorrectAnswer,
                           &IClsQuizResultsWindow::handleSelectNextCorrectAnswer);
}

void MainToolbarBase::setConfidenceCountdownIntervalMs(int ms)
{
    d->confidenceCountdownIntervalMs = ms;
}

void MainToolbarBase::setPollCloseDelayMs(int ms)
{
    d->pollCloseDelayMs = ms;
}

void MainToolbarBase::setEnableStopQuizButtonDelayMs(int ms)
{
    d->enableStopQuizButtonDelayMs = ms;
}
