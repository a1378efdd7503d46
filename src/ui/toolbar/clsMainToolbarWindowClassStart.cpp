#include "ui/toolbar/clsMainToolbarWindow.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "api/clsVellCourseSettings.h"
#include "api/reactions/clsVellReactions.h"
#include "capturecode/clsSelectCapture.h"
#include "util/clsNetworkErrorManager.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/IGlobalKeyPressEventTracker.h"
#include "platforms/PMNotifier.h"
#include "ui/clsTopmostCustomTooltipWindow.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/dlgBleAttendanceUnavailable.h"
#include "ui/dlgBleAttendanceUnavailableInMeeting.h"
#include "ui/dlgConfirmResumeClassSession.h"
#include "ui/dlgEndClassSessionPrompt.h"
#include "ui/dlgFatalError.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"

#include <QApplication>
#include <QBluetoothUuid>
#include <QCursor>
#include <QJsonObject>
#include <QMutexLocker>
#include <QUuid>

namespace {

const QString ClassStart_kDefaultTheme = QStringLiteral("default");
const QString ClassStart_kSettingAnonymous = QStringLiteral("anonymous");
const QString ClassStart_kSettingConfidence = QStringLiteral("confidence");
const QString ClassStart_kSettingCountdown = QStringLiteral("countdown");
const QString ClassStart_kValueOff = QStringLiteral("OFF");
const QString ClassStart_kStopButton = QStringLiteral("POLLACT.stop");
const QString ClassStart_kStartButton = QStringLiteral("POLLING.start");
const QString ClassStart_kBluetoothButton = QStringLiteral("ATTENDANCEACT.bluetooth");
const QString ClassStart_kLocationButton = QStringLiteral("ATTENDANCEACT.location");
const QString ClassStart_kFatalHeader = QStringLiteral("Fatal Error");
constexpr int ClassStart_kExitButton = 6;
constexpr int ClassStart_kPollingButton = 0;
constexpr int ClassStart_kQuizzingButton = 1;
constexpr int ClassStart_kAttendeesButton = 2;
constexpr int ClassStart_kBleStartGateMs = 500;

const char *ClassStart_boolText(bool value)
{
    return value ? "true" : "false";
}

// Connects or disconnects one sender/receiver pair; a missing end skips it.
template <class Sender, class Signal, class Receiver, class Slot>
void ClassStart_link(bool connecting, Sender *sender, Signal signal, Receiver *receiver, Slot slot,
                     Qt::ConnectionType type = Qt::AutoConnection)
{
    if (!sender || !receiver)
        return;
    if (connecting)
        QObject::connect(sender, signal, receiver, slot, type);
    else
        QObject::disconnect(sender, signal, receiver, slot);
}

void ClassStart_linkByName(bool connecting, QObject *sender, const char *signal, QObject *receiver, const char *slot)
{
    if (!sender || !receiver)
        return;
    if (connecting)
        QObject::connect(sender, signal, receiver, slot);
    else
        QObject::disconnect(sender, signal, receiver, slot);
}

} // namespace

// The class-start decision's steps, carried out on this toolbar.
class clsMainToolbarWindow::StartDecisionActions : public ToolbarStartDecision::Actions
{
public:
    explicit StartDecisionActions(clsMainToolbarWindow &toolbar) : m_toolbar(toolbar) {}

    void connectLiveChannel(bool withReactions, bool resumedClass, const QString &meetingId) override
    {
        if (m_toolbar.m_classInfo)
            m_toolbar.m_classInfo->handleConnectPusher(withReactions, resumedClass, meetingId);
        else
            qCWarning(qxCategory) << "void clsMainToolbarWindow::continueHandleReceivedClassStatus(QJsonDocument)"
                                  << "m_classInfo is NULL";
    }
    void beginSession() override
    {
        m_toolbar.syncStartDecisionMembers();
        m_toolbar.beginClassSession();
    }
    void askToResume(const QString &startedText, const QDateTime &startedUtc) override
    {
        m_toolbar.restoreClassStartCursor();
        qCDebug(qxCategory) << "meetingStartedDate" << startedText << "sessionStartDateTime" << startedUtc
                            << "toDateTime" << startedUtc.toLocalTime();
        if (m_toolbar.isVisible())
            m_toolbar.hide();
        dlgConfirmResumeClassSession *dialog = m_toolbar.m_confirmResumeDialog;
        if (!dialog)
            return;
        dialog->setStartTimeUTC(startedUtc);
        dialog->show();
        if (globalAccessibility)
            dialog->activateWindow();
        dialog->raise();
    }
    void endMeetingBeforeNewClass(const QString &meetingId) override
    {
        m_toolbar.CourseAssertExistence();
        if (!m_toolbar.m_courseSession) {
            qCCritical(qxCategory) << "continueHandleDecidedClassResume"
                                   << "cannot end an existing meeting due to m_courseSession is null";
            return;
        }
        qCDebug(qxCategory) << "ending an existing meeting before starting new meeting";
        m_toolbar.m_courseSession->handleEndClassUnifiedSession(false, true, meetingId);
    }
    void offerQuestionTypes(bool groupsActive) override { m_toolbar.updateQuestionTypesForToolbar(groupsActive); }
    void cancelClassStart() override
    {
        emit m_toolbar.emitToolbarClosing();
        emit m_toolbar.on_finishedWithCourseSession();
        m_toolbar.onSetCourseId(QString());
        m_toolbar.onShowHide(false);
    }
    void showAfterUnexpectedDecision(int) override
    {
        m_toolbar.setVisible(true);
        m_toolbar.show();
    }

private:
    clsMainToolbarWindow &m_toolbar;
};

// ---- Bringing the toolbar to the front

void clsMainToolbarWindow::showAndRaise()
{
    static bool focusFrameInitialized = false;
    raiseToFront(false, focusFrameInitialized);
}

void clsMainToolbarWindow::showAndRaiseTriggeredBySelectCaptureInAccessibilityMode()
{
    static bool focusFrameInitialized = false;
    raiseToFront(true, focusFrameInitialized);
}

void clsMainToolbarWindow::raiseToFront(bool plainShow, bool &focusFrameInitialized)
{
    qCDebug(qxCategory) << "showAndRaise";
    restoreClassStartCursor();
    if (m_groupsModal)
        m_groupsModal->hide();
    if (plainShow)
        show();
    else
        justShowHide(true);
    if (!globalAccessibility)
        PMNotifier::getInstance()->_becomeMainWindow(winId());
    raise();
    activateWindow();
    FocusFrameManager *focusFrames = FocusFrameManager::instance();
    if (!focusFrames || !focusFrames->restoreSavedFocus())
        setFocus(Qt::OtherFocusReason);
    if (focusFrames)
        focusFrames->registerWindow(this);
    if (!focusFrameInitialized) {
        focusFrameInitialized = true;
        initializeFocusFrame();
    }
    QWidget *focusWidget = QApplication::focusWidget();
    QWidget *activeWindow = QApplication::activeWindow();
    qCDebug(qxCategory) << "Toolbar show: focusWidget=" << focusWidget
                        << (focusWidget ? focusWidget->objectName() : QString()) << " activeWindow=" << activeWindow
                        << (activeWindow ? activeWindow->objectName() : QString())
                        << " focusWindow(QGui)=" << QGuiApplication::focusWindow();
    if (!globalAccessibility)
        qCDebug(qxCategory) << "level=" << PMNotifier::getInstance()->showLevel(winId());
}

void clsMainToolbarWindow::restoreClassStartCursor()
{
    if (!m_overrideCursorSet)
        return;
    m_overrideCursorSet = false;
    QApplication::restoreOverrideCursor();
}

// ---- Class start

void clsMainToolbarWindow::handleStartClass(QString courseId, clsVellClassInfo *classInfo)
{
    qCDebug(qxCategory) << "courseId=" << courseId << "classInfo=" << classInfo;
    m_classInfo = classInfo;
    resetCourseStartDecision();
    m_remoteOnlyVoteMap.clear();
    const int validity = onSetCourseId(courseId);
    qCDebug(qxCategory) << "validity=" << validity;
    switch (validity) {
    case 0:
        // Hidden with a busy cursor until the class session shows the toolbar.
        if (!m_overrideCursorSet) {
            m_overrideCursorSet = true;
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        }
        return;
    case 1:
        return;
    case 3:
        showAndRaise();
        return;
    default:
        qCCritical(qxCategory) << "Critical error: Invalid course id " << courseId;
        showAndRaise();
        return;
    }
}

void clsMainToolbarWindow::handleContinueStartClass(QString courseId)
{
    continueOnSetCourseId(courseId);
}

int clsMainToolbarWindow::onSetCourseId(QString pVarCourseId)
{
    qCDebug(qxCategory) << "pVarCourseId=" << pVarCourseId;
    if (!m_classInfo) {
        qCDebug(qxCategory) << "No class info";
        return -1;
    }
    if (pVarCourseId == m_courseId) {
        qCDebug(qxCategory) << "No change to course id:" << pVarCourseId;
        return 1;
    }
    m_courseId = pVarCourseId;
    m_pollResultsAvailable = false;
    // The open class of the previous course is forgotten with it.
    m_startDecision.adoptCourse(m_courseId);
    if (m_courseId.isEmpty()) {
        qCDebug(qxCategory) << "course id cleared";
        return 3;
    }

    if (m_themeManager && m_themeManager->getCurrentName() != ClassStart_kDefaultTheme) {
        qCDebug(qxCategory) << "Asserting theme:" << ClassStart_kDefaultTheme << "was:"
                            << m_themeManager->getCurrentName();
        m_themeManager->setCurrent(ClassStart_kDefaultTheme);
    }
    if (m_settingsMenu) {
        m_settingsMenu->selectItem(ClassStart_kSettingAnonymous, ClassStart_kValueOff);
        if (m_settingsMenu->isSettingPresent(ClassStart_kSettingConfidence))
            m_settingsMenu->selectItem(ClassStart_kSettingConfidence, ClassStart_kValueOff);
        // The responses caption of the running-poll row loses its anonymous wording.
        if (m_responsesLabel)
            m_responsesLabel->setText(
                m_responsesLabel->text().replace(QStringLiteral("Anonymous"), QStringLiteral("Responses")));
    }
    resetToolsMenuSettings();
    if (m_mainMoreMenu) {
        m_mainMoreMenu->selectItem(ClassStart_kSettingAnonymous, ClassStart_kValueOff);
        if (m_mainMoreMenu->isSettingPresent(ClassStart_kSettingConfidence))
            m_mainMoreMenu->selectItem(ClassStart_kSettingConfidence, ClassStart_kValueOff);
    }
    resetScreenShotSelections();
    qCDebug(qxCategory) << "Fetching status for course:" << m_courseId << "course start decision"
                        << m_courseStartDecision;

    connect(m_classInfo, &clsVellClassInfo::on_receivedUserProfile, this,
            &clsMainToolbarWindow::handleUpdatedUserProfile);
    if (m_mainWindow)
        connect(m_classInfo, &clsVellClassInfo::on_receivedUserProfile, m_mainWindow,
                &MainWindow::handleUpdatedUserProfile);
    connect(m_classInfo, &clsVellClassInfo::on_failedToReceiveUserProfile, this,
            &clsMainToolbarWindow::handleFailedUserProfile);
    connect(m_classInfo, &clsVellClassInfo::on_receivedSettings, this,
            &clsMainToolbarWindow::handleUpdatedCourseSettings);
    connect(m_classInfo, &clsVellClassInfo::on_failedToReceiveSettings, this,
            &clsMainToolbarWindow::handleFailedCourseSettings);
    connect(m_classInfo, &clsVellClassInfo::on_receivedClassSessionStatus, this,
            &clsMainToolbarWindow::handleReceivedClassStatus);
    connect(m_classInfo, &clsVellClassInfo::on_failedToReceiveClassStatus, this,
            &clsMainToolbarWindow::handleFailedClassStatus);
    connect(m_classInfo, &clsVellClassInfo::on_failedToReceiveClassStatusDueToTimeout, this,
            &clsMainToolbarWindow::handleFailedClassStatusDueToTimeout);

    if (!m_classInfo->handleRequestUserProfile(m_courseId, m_userId))
        qCCritical(qxCategory) << "Failed to submit course info:" << m_courseId;
    if (m_questionTypeCombo)
        m_questionTypeCombo->handleSetCurrent(clsQuestionTypes::QUESTION_TYPE_KEY_MC);
    if (m_resultsWindow)
        connect(m_classInfo, &clsVellClassInfo::on_receivedExcludedWords, m_resultsWindow,
                &clsResultsWindow::handleExcludedWordMapUpdate);
    ClassStart_linkByName(true, this, SIGNAL(emitToolbarClosing()), m_classInfo, SLOT(handleEndPusherRun()));
    return 0;
}

int clsMainToolbarWindow::continueOnSetCourseId(QString pVarCourseId)
{
    if (pVarCourseId != m_courseId) {
        qCCritical(qxCategory) << "Different course id: m_courseId=" << m_courseId << ", pVarCourseId="
                               << pVarCourseId;
        return 2;
    }
    m_courseId = pVarCourseId;
    if (m_courseId.isEmpty()) {
        qCDebug(qxCategory) << "course id cleared";
        return 3;
    }
    if (!m_classInfo || !m_classInfo->handleRequestCourseStatus(m_courseId))
        qCCritical(qxCategory) << "Failed to submit course info:" << m_courseId;
    return 0;
}

void clsMainToolbarWindow::resetCourseStartDecision()
{
    m_startDecision.reset();
    syncStartDecisionMembers();
    if (m_launchDirective.isEmpty())
        return;
    qCDebug(qxCategory) << "resetCourseStartDecision"
                        << "processing launch directive" << m_launchDirective;
    switch (ToolbarStartDecision::readLaunchDirective(m_launchDirective)) {
    case ToolbarStartDecision::LaunchDirective::StartClass:
        qCDebug(qxCategory) << "requires no action";
        m_startDecision.settleByLaunchDirective();
        break;
    case ToolbarStartDecision::LaunchDirective::StartPoll:
        qCDebug(qxCategory) << "switching to polling";
        enterToolbarDisplayMode(MODE_POLLING, false);
        m_startDecision.settleByLaunchDirective();
        break;
    case ToolbarStartDecision::LaunchDirective::StartQuiz:
        qCDebug(qxCategory) << "switching to quizzing";
        showQuizzingSetup();
        m_startDecision.settleByLaunchDirective();
        break;
    default:
        qCCritical(qxCategory) << "unrecognized directive" << m_launchDirective;
        break;
    }
    syncStartDecisionMembers();
    m_launchDirective.clear();
}

void clsMainToolbarWindow::syncStartDecisionMembers()
{
    m_courseStartDecision = m_startDecision.state();
    m_startClassOption = m_startDecision.startOption();
}

void clsMainToolbarWindow::handleReceivedUserProfile(QString userId, QJsonDocument userProfile)
{
    // The profile decides which clicker acts as the instructor remote: one of
    // another user must not be taken.
    if (userId != m_userId) {
        qCWarning(qxCategory) << "handleReceivedUserProfile" << userId << "!=last:" << m_userId;
        return;
    }
    m_userProfile = userProfile;
    const QJsonObject profile = userProfile.object();
    if (profile.contains(InstructorRemoteJsonKey))
        m_instructorRemoteId = profile.value(InstructorRemoteJsonKey).toString();
}

void clsMainToolbarWindow::handleUpdatedUserProfile(QJsonDocument userProfile)
{
    m_userProfile = userProfile;
    const QJsonObject profile = userProfile.object();
    if (profile.contains(InstructorRemoteJsonKey))
        m_instructorRemoteId = profile.value(InstructorRemoteJsonKey).toString();
    if (profile.contains(EnableKeyboardShortcutsJsonKey)) {
        const bool enabled = profile.value(EnableKeyboardShortcutsJsonKey).toBool(false);
        if (IGlobalKeyPressEventTracker *tracker = IGlobalKeyPressEventTracker::getSingleton())
            tracker->enableKeyboardShotcuts(enabled);
        globalAccessibility = enabled;
        qCDebug(qxCategory) << "keyboardShortcutsEnabled: " << ClassStart_boolText(enabled)
                            << "globalAccessibility: " << ClassStart_boolText(globalAccessibility);
    }
}

void clsMainToolbarWindow::handleUpdatedCourseSettings(clsVellCourseSettings const &courseSettings)
{
    qCDebug(qxCategory) << "handleUpdatedCourseSettings"
                        << "New course settings:" << courseSettings.toString();
    if (m_settingsMenu) {
        const QString timerType = courseSettings.getPollingTimerType();
        qCDebug(qxCategory) << "class info tt:" << timerType;
        m_settingsMenu->selectItem(ClassStart_kSettingCountdown, timerType);
    } else {
        qCWarning(qxCategory) << "no settings menu";
    }
    m_baseFrequency = courseSettings.getBaseFrequency();
    m_courseAttendanceEnabled = courseSettings.getCourseAttendanceEnabled();
    m_courseAttendanceGeolocation = courseSettings.getCourseAttendanceGeolocation();
    m_courseBleAttendanceEnabled = courseSettings.getCourseBLEAttendanceEnabled();
    if (clsMainToolbarSvgButton *attendees = m_svgButton[ClassStart_kAttendeesButton])
        attendees->setToolTip(m_courseAttendanceEnabled ? QStringLiteral("Attendees") : QStringLiteral("Participants"));
    m_courseAttendanceRequireLocation = courseSettings.getCourseAttendanceRequireLocation();
    if (hasAttendanceLocationButton())
        addAttendanceLocationButton();
    else
        deleteAttendanceLocationButton();
    if (m_selectCapture)
        m_selectCapture->setScreenShotVisibilitySetting(courseSettings.m_screenshotVisibility);
    m_showScreenShotSelectionDialogPollStart = courseSettings.askCaptureSelection();
    m_showScreenCaptureIndicator = courseSettings.m_pollingShowThumbnailOnQuestionStart;
    m_enableShortAnswerCaseSensitivity = courseSettings.m_pollingEnableShortAnswerCaseSensitivity;
    qCDebug(qxCategory) << "m_showScreenShotSelectionDialogPollStart: "
                        << ClassStart_boolText(m_showScreenShotSelectionDialogPollStart)
                        << "m_enableShortAnswerCaseSensitivity: "
                        << ClassStart_boolText(m_enableShortAnswerCaseSensitivity)
                        << "m_showScreenCaptureIndicator: " << ClassStart_boolText(m_showScreenCaptureIndicator);
    emit on_receivedCourseSettings(m_courseId, courseSettings);
}

void clsMainToolbarWindow::handleResumeReactions()
{
    qCDebug(qxCategory) << "handleResumeReactions";
    if (m_reactions)
        m_reactions->setMeetingId(meetingId());
    else
        constructReactions();
    if (!m_reactions)
        return;
    connect(m_reactions, &clsVellReactions::on_reactionsStatusRequestComplete, this,
            &clsMainToolbarWindow::handleReactionsStatusReceivedForResume);
    m_reactions->getReactionsStatus();
}

void clsMainToolbarWindow::emit_onGroupsStatusChangedToActive()
{
    emit on_groupsStateUpdateToActive(m_courseId);
}

// ---- Class status and the resume decision

void clsMainToolbarWindow::handleReceivedClassStatus(QJsonDocument classStatusDoc)
{
    qCDebug(qxCategory) << "classStatusDoc=" << classStatusDoc.toJson(QJsonDocument::Compact);
    QPointer<clsMainToolbarWindow> self(this);
    gateClassStartOnBleAvailabilityAsync([self, classStatusDoc](bool go) {
        if (go && self)
            self->continueHandleReceivedClassStatus(classStatusDoc);
    });
}

void clsMainToolbarWindow::continueHandleReceivedClassStatus(QJsonDocument classStatusDoc)
{
    StartDecisionActions actions(*this);
    m_startDecision.evaluateClassStatus(m_courseId, classStatusDoc, actions);
    syncStartDecisionMembers();
}

void clsMainToolbarWindow::handleDecidedClassResume(Decision::DECIDED_t decision)
{
    if (!m_startDecision.acceptsDecision())
        return;
    if (!ToolbarStartDecision::decisionNeedsGate(decision)) {
        continueHandleDecidedClassResume(decision);
        return;
    }
    QPointer<clsMainToolbarWindow> self(this);
    gateClassStartOnBleAvailabilityAsync([self, decision](bool go) {
        if (go && self)
            self->continueHandleDecidedClassResume(decision);
    });
}

void clsMainToolbarWindow::continueHandleDecidedClassResume(Decision::DECIDED_t decision)
{
    StartDecisionActions actions(*this);
    m_startDecision.carryOutDecision(decision, actions);
    syncStartDecisionMembers();
}

void clsMainToolbarWindow::beginClassSession()
{
    qCDebug(qxCategory) << "beginClassSession"
                        << "asserting course" << m_courseSession;
    for (const QString &key : {ClassStart_kStopButton, ClassStart_kStartButton}) {
        if (clsSvgActionButton *button = m_actionButtons.value(key))
            button->setEnabled(true);
    }
    m_isCountdownTimerTriggeredStop = false;
    m_isButtonTriggeredStop = false;
    CourseAssertExistence();
    emit on_startingCourseSession();
    qCDebug(qxCategory) << "beginClassSession"
                        << "class started";
    qCDebug(qxCategory) << ".flush";
}

void clsMainToolbarWindow::handleReceivedClassSessionId(QString classSessionId)
{
    const QString sessionId = m_courseSession ? m_courseSession->classSessionId() : QString();
    qCDebug(qxCategory) << "handleReceivedClassSessionId" << classSessionId << sessionId;
    const QString serverUrl = clsVellConnectionManager::StdznVellAPIAuthorityPrefix(MainWindow::BRANCH_SELECTION,
                                                                                   false, false);
    const QString remoteServiceUrl =
        clsVellConnectionManager::RemoteServiceAPIUrl(QStringLiteral("/v1/remote-batch"), false, false).toString();
    qCDebug(qxCategory) << "emitting startCourseSession freq:" << m_baseFrequency << "url:" << serverUrl
                        << "remoteID:" << m_instructorRemoteId;
    const QString accessToken = m_mainWindow ? m_mainWindow->m_webLoginAccessToken : QString();
    emit on_startCourseSession(2, sessionId, m_courseId, m_baseFrequency, serverUrl, remoteServiceUrl, accessToken,
                               m_instructorRemoteId);
    emit on_readyToPoll();
}

void clsMainToolbarWindow::handleFailedUserProfile(QString failureInfo)
{
    qCCritical(qxCategory) << "handleFailedUserProfile" << failureInfo;
    handleFatalError(tr("Fatal Error"), tr("Quorix Duruv was unable to retrieve user profile.\nUnable to continue."));
}

void clsMainToolbarWindow::handleFailedCourseSettings(QString failureInfo)
{
    qCCritical(qxCategory) << "handleFailedCourseSettings" << failureInfo;
    handleFatalError(tr("Fatal Error"),
                     tr("Quorix Duruv was unable to retrieve course information.\nUnable to continue."));
}

void clsMainToolbarWindow::handleFailedClassStatusDueToTimeout(QString failureInfo)
{
    qCCritical(qxCategory) << "handleFailedClassStatusDueToTimeout" << failureInfo;
    handleFatalError(tr("Fatal Error"), tr("Quorix Duruv was unable to retrieve class status.\nUnable to continue."));
}

void clsMainToolbarWindow::handleFailedClassStatus(QString failureInfo)
{
    qCCritical(qxCategory) << "handleFailedClassStatus" << failureInfo;
    // Ends an open class first only when this course's own status named it.
    handleDecidedClassResume(m_startDecision.decisionOnClassStatusFailure(m_courseId));
}

// ---- Retry and fatal-error dialogs

ToolbarRetryCommands *clsMainToolbarWindow::retryCommands()
{
    if (!m_retryCommands) {
        m_retryCommands = new ToolbarRetryCommands(
            this, [this]() { return m_actionButtons.value(ToolbarRetryCommands::STOP_BUTTON_KEY); }, this);
        m_retryCommands->setDelivery([this](clsPollingQuestionWorker *worker, const QString &jsonData) {
            handleUIRetryDialog(worker, jsonData);
        });
    }
    return m_retryCommands;
}

void clsMainToolbarWindow::handleRetryDialog(clsPollingQuestionWorker *worker, QString jsonData)
{
    // Any thread: the command crosses to the GUI thread with the worker guarded.
    retryCommands()->post(worker, jsonData);
}

void clsMainToolbarWindow::handleUIRetryDialog(clsPollingQuestionWorker *worker, QString jsonData)
{
    retryCommands()->execute(worker, jsonData);
    m_retryDialog = retryCommands()->dialog();
}

void clsMainToolbarWindow::AssertDialog(clsPollingQuestionWorker *worker)
{
    retryCommands()->assertDialog(worker);
    m_retryDialog = retryCommands()->dialog();
}

void clsMainToolbarWindow::DeassertDialog(clsPollingQuestionWorker *worker)
{
    retryCommands()->deassertDialog(worker);
}

void clsMainToolbarWindow::handleDisableStopButton()
{
    retryCommands()->disableStopButtonAfterRetry();
}

void clsMainToolbarWindow::handleFatalError(QString header, QString body)
{
    m_fatalErrorOccurred = true;
    if (!m_fatalErrorDialog) {
        m_fatalErrorDialog = new dlgFatalError(this);
        connect(m_fatalErrorDialog, &dlgFatalError::on_fatalErrorDialogDismissed, this,
                &clsMainToolbarWindow::handleExitActionConfirmed);
    }
    retryCommands()->showFatalError(m_fatalErrorDialog, header, body, m_overrideCursorSet);
}

// ---- Course session wiring

void clsMainToolbarWindow::CourseAssertExistence()
{
    if (m_courseSession) {
        qCDebug(qxCategory) << "CourseAssertExistence"
                            << "already created";
        return;
    }
    CourseCreateAndConnect(m_userId, m_courseId, m_courseAttendanceEnabled);
}

void clsMainToolbarWindow::CourseCreateAndConnect(QString userId, QString courseId, bool bCourseAttendance)
{
    if (m_courseSession)
        CourseDisconnectAndDelete();
    if (m_quizResultsWindow && !m_quizResultsWindow->isPreAuthoredResultsWindow()) {
        cleanUpQuizResultWindow();
        initQuizResultWindow();
    } else if (!m_quizResultsWindow) {
        initQuizResultWindow();
    }
    qCDebug(qxCategory) << "CourseCreateAndConnect"
                        << "bCourseAttendance=" << ClassStart_boolText(bCourseAttendance);
    auto *session = new clsVellCourseSession(this, userId, courseId, bCourseAttendance, false);
    session->setScreenShotQueues(m_pollScreenShotQueue, m_quizScreenShotQueue);
    session->setStartClassOption(m_startClassOption, m_startDecision.runningMeetingId());
    m_resumedMeetingId = m_startDecision.runningMeetingId();
    {
        QMutexLocker lock(&m_courseSessionMutex);
        m_courseSession = session;
    }
    wireCourseSession(session, true, true);
    resetQuestionData();
    wireCourseSession(session, true, false);
}

void clsMainToolbarWindow::CourseDisconnectAndDelete()
{
    qCDebug(qxCategory) << "CourseDisconnectAndDelete";
    clsVellCourseSession *session = m_courseSession;
    if (!session)
        return;
    session->onHandleStopPolling();
    wireCourseSession(session, false, true);
    wireCourseSession(session, false, false);
    // Let go for good: its threads end and it no longer calls this toolbar,
    // which may be gone before the session deletes itself.
    session->releaseToolbar();
    // Deleted with the application at the latest, should the event loop end
    // before its deferred clean-up runs.
    session->setParent(QCoreApplication::instance());
    QTimer::singleShot(m_courseSessionCleanupDelayMs, Qt::CoarseTimer, session,
                       &clsVellCourseSession::handleDeferredCleanup);
    QMutexLocker lock(&m_courseSessionMutex);
    m_courseSession = nullptr;
    m_currentQuestionNumber = 0;
    m_nextQuestionName.clear();
    m_quizQuestionIndex = 0;
}

void clsMainToolbarWindow::wireCourseSession(clsVellCourseSession *s, bool on, bool firstHalf)
{
    using T = clsMainToolbarWindow;
    using C = clsVellCourseSession;
    MainWindow *mw = m_mainWindow;
    clsResultsWindow *rw = m_resultsWindow;
    clsQuizResultsWindow *qw = m_quizResultsWindow;
    if (firstHalf) {
        ClassStart_link(on, this, &T::on_StartPolling, s, &C::handleStartPollingQuestion);
        ClassStart_link(on, this, &T::on_StopPolling, s, &C::handleStopPollingQuestion);
        ClassStart_link(on, this, &T::on_CreateQuiz, s, &C::handleCreateQuiz);
        ClassStart_link(on, this, &T::on_StartQuizzing, s, &C::handleStartQuizzingQuestion);
        ClassStart_link(on, this, &T::on_StartPreAuthoredQuizzing, s, &C::handleStartPreAuthoredQuizzingQuestion);
        ClassStart_link(on, this, &T::on_StopQuizzing, s, &C::handleStopQuizzingQuestion);
        ClassStart_link(on, this, &T::on_startingCourseSession, s, &C::handleStartCourseSession);
        ClassStart_link(on, this, &T::on_finishedWithCourseSession, s, &C::onHandleCloseCourseSession);
        ClassStart_link(on, this, &T::on_recentlyAwakened, s, &C::handleRestartHeartbeatTimer);
        ClassStart_link(on, s, &C::on_respondentCountChanged, this, &T::handleRespondentCountChanged);
        ClassStart_link(on, s, &C::on_presentGroupsCountChanged, this, &T::handlePresentGroupsCountChanged);
        ClassStart_link(on, s, &C::on_submitQuiz, this, &T::handleSubmitQuizMap);
        ClassStart_link(on, s, &C::on_respondentCountReset, this, &T::handleRespondentCountReset);
        ClassStart_link(on, s, &C::on_pollQuestionConfirm, this, &T::handlePollQuestionStartConfirmation);
        ClassStart_link(on, s, &C::on_pollQuestionStopConfirm, this, &T::handlePollQuestionStopConfirmation);
        ClassStart_link(on, s, &C::on_quizzingQuestionConfirm, this, &T::handleQuizzingQuestionStartConfirmation);
        ClassStart_link(on, s, &C::on_startPollingQuestion, mw, &MainWindow::handleQuestionStarting);
        ClassStart_link(on, s, &C::on_startQuizzingQuestion, mw, &MainWindow::handleQuizzingStarting);
        ClassStart_link(on, s, &C::on_respondentChanged, mw, &MainWindow::handleQuestionRespondentChanged);
        ClassStart_link(on, s, &C::on_respondentChanged, this, &T::handleRespondentChanged);
        ClassStart_link(on, s, &C::on_sessionStartStop, this, &T::handleSessionStartStop);
        ClassStart_link(on, s, &C::on_pollQuestionSuccessfullyStopped, this, &T::handlePollQuestionStopRequested);
        ClassStart_link(on, s, &C::on_pollQuestionSuccessfullyStopped, rw,
                        &clsResultsWindow::handlePollQuestionSuccessfullyStopped);
        ClassStart_link(on, s, &C::on_quizQuestionStopRequested, this, &T::handleQuizQuestionStopRequested);
        ClassStart_link(on, s, &C::on_answersReceived, this, &T::handleAnswersReceived);
        ClassStart_link(on, s, &C::on_confidenceRatingSummaryReceived, this,
                        &T::handleConfidenceRatingSummaryReceived);
        ClassStart_link(on, s, &C::on_allQuestionsReceivedForResumedClass, this,
                        &T::handleAllQuestionsReceivedForResumedClass);
        ClassStart_link(on, s, &C::on_allQuestionsReceivedForQuizzingAfterReconnection, this,
                        &T::handleAllQuestionsReceivedForQuizzingAfterReconnection);
        ClassStart_link(on, s, &C::on_activityAllQuestionsReceivedForQuizzingAfterReconnection, this,
                        &T::handleActivityAllQuestionsReceivedForQuizzingAfterReconnection);
        ClassStart_link(on, s, &C::on_allParticipantsReceivedForResumedClass, this,
                        &T::handleAllParticipantsReceivedForResumedClass);
        ClassStart_link(on, s, &C::on_activityAllQuestionsReceivedForResumedClass, this,
                        &T::handleActivityAllQuestionsReceivedForResumedClass);
        ClassStart_link(on, s, &C::on_activityAllQuestionsConfidencesReceivedForResumedClass, this,
                        &T::handleActivityAllQuestionsConfidencesReceivedForResumedClass);
        ClassStart_link(on, s, &C::on_allQuestionsReceived, this, &T::handleAllQuestionsReceived);
        ClassStart_link(on, s, &C::on_allQuestionsStarted, this, &T::handleAllQuestionsStarted);
        // The results windows' question lists reach the toolbar's slot with
        // its defaulted arguments.
        ClassStart_linkByName(on, rw, SIGNAL(on_allQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double)),
                              this, SLOT(handleAllQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double)));
        ClassStart_linkByName(on, qw, SIGNAL(on_allQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double)),
                              this, SLOT(handleAllQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double)));
        ClassStart_link(on, s, &C::on_gotClassSessionId, this, &T::handleReceivedClassSessionId);
        ClassStart_link(on, s, &C::on_socketDisconnectError, this, &T::handleSocketDisconnectError);
        ClassStart_linkByName(on, s, SIGNAL(on_socketDisconnectError()), m_classInfo, SLOT(handleSocketDisconnectError()));
        ClassStart_link(on, m_rosterWindow, &clsRosterWindow::on_attendanceCountsReceived, this,
                        &T::handleAttendanceCountsReceived);
        ClassStart_link(on, m_participantsWindow, &clsParticipantsWindow::on_participantsCountsReceived, this,
                        &T::handleParticipantsCountsReceived);
        ClassStart_link(on, s, &C::on_gotActivityId, m_classInfo, &clsVellClassInfo::handleRequestExcludeList);
        ClassStart_link(on, s, &C::on_attendanceSessionGeolocationSuspendChanged, this,
                        &T::handleAttendanceSessionGeolocationSuspendChanged);
        return;
    }
    ClassStart_link(on, s, &C::on_pollQuestionDataPreUpload, rw, &clsResultsWindow::handlePollQuestionDataPreUpload);
    ClassStart_link(on, s, &C::on_startPollingQuestion, rw, &clsResultsWindow::handlePollQuestionStart);
    ClassStart_link(on, s, &C::on_startQuizzingQuestion, rw, &clsResultsWindow::handleQuizzingStarting);
    ClassStart_linkByName(on, s, SIGNAL(on_startQuizzingQuestion(int, QString, QString, QString, QString, IntToStringMap, QString, int, QString, int, double)),
                          qw, SLOT(handleQuizzingStarting(int, QString, QString, QString, QString, IntToStringMap, QString, int, QString, int, double)));
    ClassStart_link(on, s, &C::on_pollQuestionStopRequested, rw, &clsResultsWindow::handlePollQuestionStop);
    ClassStart_link(on, s, &C::on_quizQuestionStopRequested, rw, &clsResultsWindow::handleQuizQuestionStop);
    ClassStart_link(on, s, &C::on_quizQuestionStopRequested, qw, &clsQuizResultsWindow::handleQuizQuestionStop);
    ClassStart_linkByName(on, s, SIGNAL(on_attendanceInfoReceived(QString, QJsonDocument)), m_rosterWindow,
                          SLOT(handleAttendanceInfoReceived(QString, QJsonDocument)));
    ClassStart_link(on, s, &C::on_courseRosterReceived, m_participantsWindow,
                    &clsParticipantsWindow::handleCourseRosterReceived);
    ClassStart_link(on, s, &C::on_classSessionJoined, m_participantsWindow, &clsParticipantsWindow::handleClassSessionJoined);
    ClassStart_link(on, s, &C::on_classSessionLeft, m_participantsWindow, &clsParticipantsWindow::handleClassSessionLeft);
    ClassStart_link(on, s, &C::on_createQuizCompleted, this, &T::handleCreateQuizCompleted);
    ClassStart_link(on, s, &C::on_sessionQuestionEventReceived, this, &T::handleSessionQuestionEventReceived);
    ClassStart_link(on, s, &C::on_sessionQuestionEndEventReceived, this, &T::handleSessionQuestionEndEventReceived);
    ClassStart_link(on, s, &C::on_sessionSlideEventReceived, this, &T::handleSessionSlideEventReceived);
    ClassStart_link(on, s, &C::on_sessionToggleResultsEventReceived, this, &T::handleSessionToggleResultsEventReceived);
    ClassStart_link(on, s, &C::on_sessionEndInstructorEventReceived, this, &T::handleSessionEndInstructorEventReceived);
    ClassStart_link(on, s, &C::on_geolocationSuspendRequestComplete, this, &T::handleGeolocationSuspendRequestComplete);
    // The reply is settled only after the slot that sent it has returned.
    ClassStart_link(on, s, &C::on_bluetoothSuspendRequestComplete, this, &T::handleBluetoothSuspendRequestComplete,
                    Qt::QueuedConnection);
}

// ---- Bluetooth attendance

void clsMainToolbarWindow::gateClassStartOnBleAvailabilityAsync(std::function<void(bool)> onResult)
{
    if (!onResult) {
        qCWarning(qxCategory) << "ignored: null onResult";
        return;
    }
    const bool featureFlag = MainWindow::g_singleton && MainWindow::g_singleton->getBLEFeatureFlag();
    if (!featureFlag || !m_courseBleAttendanceEnabled) {
        // Posted to the application so it does not rest on the toolbar's own
        // event handling; it runs only while the toolbar exists.
        QPointer<clsMainToolbarWindow> self(this);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, onResult]() {
                if (self)
                    onResult(true);
            },
            Qt::QueuedConnection);
        return;
    }
    if (m_bleProbeInFlight) {
        qCWarning(qxCategory)
            << "[v1BLE] gateClassStartOnBleAvailabilityAsync: probe already in flight; dropping duplicate request";
        return;
    }
    m_bleProbeInFlight = true;
    ensureBleAdvertiser();
    const quint64 generation = ++m_bleProbeGeneration;
    qCDebug(qxCategory) << "[v1BLE] gateClassStartOnBleAvailabilityAsync: starting probe"
                        << "generation=" << generation << "courseId=" << m_courseId;
    QPointer<clsMainToolbarWindow> self(this);
    m_bleAdvertiser->checkAvailabilityAsync([self, generation, onResult](const BleAdvertiser::Availability &verdict) {
        if (!self)
            return;
        self->m_bleProbeInFlight = false;
        qCDebug(qxCategory) << "[v1BLE] gate callback: generation=" << generation
                            << "live=" << self->m_bleProbeGeneration << "status=" << int(verdict.status)
                            << "detail=" << verdict.detail;
        if (self->m_bleProbeGeneration != generation) {
            qCWarning(qxCategory) << "[v1BLE] gate callback: generation mismatch (stale probe); dropping";
            return;
        }
        if (verdict.status == BleAdvertiser::Available) {
            onResult(true);
            return;
        }
        self->showBleUnavailableAndTearDown(verdict.heading, verdict.message, verdict.detail);
        onResult(false);
    });
}

void clsMainToolbarWindow::gateBluetoothToggleOnAvailabilityAsync(std::function<void(bool)> onResult)
{
    if (!onResult) {
        qCWarning(qxCategory) << "ignored: null onResult";
        return;
    }
    if (!m_bleAdvertiser) {
        qCDebug(qxCategory) << "[v1BLE] gateBluetoothToggleOnAvailabilityAsync:"
                            << "no m_bleAdvertiser; allowing through";
        // Posted to the application so it does not rest on the toolbar's own
        // event handling; it runs only while the toolbar exists.
        QPointer<clsMainToolbarWindow> self(this);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [self, onResult]() {
                if (self)
                    onResult(true);
            },
            Qt::QueuedConnection);
        return;
    }
    if (m_bleProbeInFlight) {
        qCWarning(qxCategory)
            << "[v1BLE] gateBluetoothToggleOnAvailabilityAsync: probe already in flight; dropping duplicate request";
        return;
    }
    m_bleProbeInFlight = true;
    const quint64 generation = ++m_bleProbeGeneration;
    qCDebug(qxCategory) << "[v1BLE] gateBluetoothToggleOnAvailabilityAsync: starting probe"
                        << "generation=" << generation << "courseId=" << m_courseId << "meetingId=" << meetingId();
    QPointer<clsMainToolbarWindow> self(this);
    m_bleAdvertiser->checkAvailabilityAsync([self, generation, onResult](const BleAdvertiser::Availability &verdict) {
        if (!self)
            return;
        self->m_bleProbeInFlight = false;
        qCDebug(qxCategory) << "[v1BLE] in-meeting toggle gate callback: generation=" << generation
                            << "live=" << self->m_bleProbeGeneration << "status=" << int(verdict.status)
                            << "detail=" << verdict.detail;
        if (self->m_bleProbeGeneration != generation) {
            qCWarning(qxCategory)
                << "[v1BLE] in-meeting toggle gate callback: generation mismatch (stale probe); dropping";
            return;
        }
        if (verdict.status == BleAdvertiser::Available) {
            onResult(true);
            return;
        }
        self->showBleUnavailableInMeetingAck(
            QStringLiteral("gate (status=%1) %2").arg(int(verdict.status)).arg(verdict.detail));
        onResult(false);
    });
}

void clsMainToolbarWindow::ensureBleAdvertiser()
{
    if (m_bleAdvertiser)
        return;
    m_bleAdvertiser = new BleAdvertiser(this);
    connect(m_bleAdvertiser, &BleAdvertiser::errorOccurred, this, &clsMainToolbarWindow::handleBleAdvertiserError);
    m_bleStartGateTimer.setSingleShot(true);
    m_bleStartGateTimer.setInterval(ClassStart_kBleStartGateMs);
    connect(&m_bleStartGateTimer, &QTimer::timeout, this, &clsMainToolbarWindow::handleBleStartGateTimeout,
            Qt::UniqueConnection);
    connect(m_bleAdvertiser, &BleAdvertiser::stateChanged, this,
            &clsMainToolbarWindow::handleBleAdvertiserStateChanged);
    qCInfo(qxCategory) << "[v1BLE] BleAdvertiser created";
}

void clsMainToolbarWindow::setBleAdvertiseRequested(bool requested, BleAdvertiseRequestSource source)
{
    if (!requested && source != None) {
        qCWarning(qxCategory)
            << "[v1BLE] setBleAdvertiseRequested: clearing latch but source != None; coercing source to None";
        source = None;
    } else if (requested && source == None) {
        qCWarning(qxCategory) << "[v1BLE] setBleAdvertiseRequested: arming latch but source == None; this is a "
                                 "programming error -- coercing source to ClassStart so the errorOccurred fallback "
                                 "still surfaces a dialog. Fix the caller to pass a valid source.";
        source = ClassStart;
    }
    m_bleAdvertiseRequested = requested;
    m_bleAdvertiseRequestSource = source;
    if (requested) {
        m_blePastStartGate = false;
        m_bleStartGateTimer.stop();
    }
}

void clsMainToolbarWindow::showBleUnavailableAndTearDown(const QString &heading, const QString &message,
                                                         const QString &detail)
{
    qCWarning(qxCategory) << "[v1BLE] Bluetooth unavailable at class-start;"
                          << "surfacing dialog. detail:" << detail;
    restoreClassStartCursor();
    hideAllWindowsOnDialogOpen();
    dlgBleAttendanceUnavailable dialog(this);
    dialog.setReasonHeading(heading);
    dialog.setReasonMessage(message);
    const bool reviewSettings = dialog.exec() == 1;
    qCInfo(qxCategory) << "[v1BLE] instructor declined to start class due to BLE unavailability;"
                       << "follow-up=" << (reviewSettings ? "ReviewSettings" : "Cancel");
    const QString courseId = m_courseId;
    emit emitToolbarClosing();
    emit on_finishedWithCourseSession();
    onSetCourseId(QString());
    onShowHide(false);
    if (reviewSettings)
        emit on_requestOpenCourseSettings(courseId);
}

void clsMainToolbarWindow::showBleUnavailableInMeetingAck(const QString &detail)
{
    qCWarning(qxCategory) << "[v1BLE] Bluetooth unavailable during in-meeting toggle;"
                          << "surfacing in-meeting dialog. detail:" << detail;
    if (m_bleUnavailableDialog) {
        qCDebug(qxCategory) << "[v1BLE] showBleUnavailableInMeetingAck:"
                            << "in-meeting dialog already visible; skipping"
                            << "duplicate surface. new detail:" << detail;
        return;
    }
    hideAllWindowsOnDialogOpen();
    auto *dialog = new dlgBleAttendanceUnavailableInMeeting(this);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    m_bleUnavailableDialog = dialog;
    QPointer<clsMainToolbarWindow> self(this);
    connect(dialog, &QDialog::finished, this, [self]() {
        if (self)
            self->restoreAllWindowsOnDialogClose();
    });
    dialog->show();
}

void clsMainToolbarWindow::revertBluetoothToggleToOffAfterAdvertiseFailure()
{
    if (m_bleAttendanceSuspended) {
        qCDebug(qxCategory) << "[v1BLE] revertBluetoothToggleToOffAfterAdvertiseFailure:"
                            << "m_bleAttendanceSuspended already true; visual is already OFF, no-op";
        return;
    }
    qCInfo(qxCategory) << "[v1BLE] revertBluetoothToggleToOffAfterAdvertiseFailure:"
                       << "flipping m_bleAttendanceSuspended false -> true and syncing BT button to OFF state";
    m_bleAttendanceSuspended = true;
    if (clsSvgActionButton *button = m_actionButtons.value(ClassStart_kBluetoothButton)) {
        button->handleKillTooltip();
        button->handleStopAnimation();
        button->setTristate(clsSvgActionButton::TRISTATE_t(0));
        button->setCustomTooltip(QStringLiteral("Turn on Bluetooth requirement"));
        button->emptyHoverSource();
    }
}

void clsMainToolbarWindow::handleBleAdvertiserError(const QString &error)
{
    qCWarning(qxCategory) << "[v1BLE] advertiser error:" << error << "advertiseRequested=" << m_bleAdvertiseRequested
                          << "source=" << int(m_bleAdvertiseRequestSource) << "pastStartGate=" << m_blePastStartGate
                          << "fallbackInFlight=" << m_bleFallbackInFlight;
    if (!m_bleAdvertiseRequested || m_bleFallbackInFlight)
        return;
    const BleAdvertiseRequestSource source = m_bleAdvertiseRequestSource;
    const bool pastStartGate = m_blePastStartGate;
    m_bleFallbackInFlight = true;
    m_bleAdvertiseRequested = false;
    m_bleAdvertiseRequestSource = None;
    revertBluetoothToggleToOffAfterAdvertiseFailure();
    if (pastStartGate) {
        qCInfo(qxCategory) << "[v1BLE] errorOccurred AFTER pastStartGate"
                           << "promotion -- classifying as mid-class"
                           << "radio drop and surfacing the in-meeting"
                           << "dialog regardless of source"
                           << "(snapshot source=" << int(source) << ")";
        showBleUnavailableInMeetingAck(QStringLiteral("BleAdvertiser::errorOccurred (mid-class radio drop, "
                                                      "pastStartGate=true, snapshot source=%1): ")
                                           .arg(int(source)) +
                                       error);
    } else if (source == MidMeetingToggle) {
        showBleUnavailableInMeetingAck(
            QStringLiteral("BleAdvertiser::errorOccurred (post-gate fallback, source=MidMeetingToggle): ") + error);
    } else if (source == ClassStart) {
        showBleUnavailableAndTearDown(
            QStringLiteral("Quorix Duruv can't access Bluetooth."),
            QStringLiteral("Quorix Duruv doesn't have permission to use Bluetooth on this device."),
            QStringLiteral("BleAdvertiser::errorOccurred (post-gate fallback, source=ClassStart): ") + error);
    } else if (source == None) {
        qCWarning(qxCategory) << "[v1BLE] advertiser error with"
                              << "requested=true but source=None;"
                              << "not showing any dialog (defense-in-depth"
                              << "path -- the setter is supposed to make"
                              << "this unreachable, so seeing this in the"
                              << "log indicates source field was mutated"
                              << "outside setBleAdvertiseRequested).";
    }
    m_bleFallbackInFlight = false;
}

void clsMainToolbarWindow::handleBleStartGateTimeout()
{
    if (m_bleAdvertiseRequested) {
        m_blePastStartGate = true;
        qCInfo(qxCategory) << "[v1BLE] advertiser past start gate"
                           << "(Advertising stable for" << ClassStart_kBleStartGateMs
                           << "ms); subsequent errorOccurred will be"
                           << "treated as mid-class radio drop";
    } else {
        qCDebug(qxCategory) << "[v1BLE] pastStartGateTimer fired but"
                            << "advertiseRequested=false; ignoring";
    }
}

void clsMainToolbarWindow::handleBleAdvertiserStateChanged(BleAdvertiser::State state)
{
    qCDebug(qxCategory) << "[v1BLE] advertiser state ->" << int(state) << "pastStartGate=" << m_blePastStartGate
                        << "timerActive=" << m_bleStartGateTimer.isActive();
    switch (state) {
    case BleAdvertiser::Stopped:
    case BleAdvertiser::Stopping:
    case BleAdvertiser::Aborted:
        m_bleStartGateTimer.stop();
        break;
    case BleAdvertiser::Advertising:
        if (!m_blePastStartGate)
            m_bleStartGateTimer.start();
        break;
    default:
        break;
    }
}

void clsMainToolbarWindow::handleSessionStartStop(int sessionStarting)
{
    QMutexLocker lock(&m_sessionStartStopMutex);
    if (sessionStarting == 0 && m_bleAdvertiser) {
        qCInfo(qxCategory) << "[v1BLE] class session ending -- stopping BLE advertiser";
        setBleAdvertiseRequested(false, None);
        m_bleAdvertiser->stopAdvertising();
    }
    followSessionStartStop(sessionStarting);
    if (sessionStarting != 1)
        return;
    const QString meeting = meetingId();
    const bool featureFlag = MainWindow::g_singleton && MainWindow::g_singleton->getBLEFeatureFlag();
    qCInfo(qxCategory) << "[v1BLE] class session starting -- FF" << featureFlag << "courseBLEAttendanceEnabled"
                       << m_courseBleAttendanceEnabled << "meetingId" << meeting;
    if (!featureFlag || !m_courseBleAttendanceEnabled)
        return;
    if (meeting.isEmpty()) {
        qCWarning(qxCategory) << "[v1BLE] class session starting but meetingId is empty"
                              << "-- skipping startAdvertising; will try again if the"
                              << "session-start slot re-fires (e.g. socket reconnect)";
        return;
    }
    ensureBleAdvertiser();
    if (m_bleAttendanceSuspended) {
        qCDebug(qxCategory) << "[v1BLE] class session starting but instructor"
                            << "previously suspended BLE attendance via the"
                            << "toolbar button -- skipping startAdvertising;"
                            << "advertiser remains Stopped until the next"
                            << "explicit toggle-on click";
        return;
    }
    const QUuid uuid(meeting);
    if (uuid.isNull()) {
        qCWarning(qxCategory) << "[v1BLE] meetingId is not parseable as a UUID:" << meeting
                              << "-- skipping startAdvertising";
        return;
    }
    setBleAdvertiseRequested(true, ClassStart);
    m_bleAdvertiser->startAdvertising(QBluetoothUuid(uuid));
}

// ---- Exit and end of class

void clsMainToolbarWindow::handleExitAction()
{
    clsMainToolbarSvgButton *exitButton = m_svgButton[ClassStart_kExitButton];
    if (exitButton && !exitButton->isEnabled()) {
        qCWarning(qxCategory) << "handleExitAction"
                              << "exit button disabled";
        return;
    }
    if (exitButton) {
        exitButton->hiding();
        exitButton->setEnabled(false);
    }
    auto *prompt = new dlgEndClassSessionPrompt();
    connect(prompt, &dlgEndClassSessionPrompt::on_continueExit, this, &clsMainToolbarWindow::handleExitActionConfirmed,
            Qt::QueuedConnection);
    prompt->setModal(true);
    prompt->setCourseAttendanceOnly(isAttendanceOnly());
    hideAllWindowsOnDialogOpen();
    const int result = prompt->exec();
    show();
    if (result == QDialog::Rejected)
        restoreAllWindowsOnDialogClose();
    qCDebug(qxCategory) << "handleExitAction" << result;
    if (exitButton)
        exitButton->setEnabled(true);
    delete prompt;
}

void clsMainToolbarWindow::handleExitActionConfirmed(bool bExitPoll)
{
    m_exitPoll = bExitPoll;
    QString unusedMeetingId;
    if (isToolsMenuReactionSettingOn(unusedMeetingId) && m_reactions) {
        connect(m_reactions, &clsVellReactions::on_reactionsStateSwitchRequestComplete, this,
                &clsMainToolbarWindow::handleContinueExitActionConfirmed, Qt::UniqueConnection);
        // Waits for the switch-off, successful or not.
        m_reactions->turnReactionsOnOff(false, true);
        return;
    }
    handleContinueExitActionConfirmed(false, false);
}

void clsMainToolbarWindow::handleContinueExitActionConfirmed(bool, bool)
{
    finishClassLocally(true);
}

void clsMainToolbarWindow::endMeetingOnPusherEvent()
{
    finishClassLocally(false);
}

void clsMainToolbarWindow::finishClassLocally(bool sendEndRequest)
{
    if (m_reactions)
        disconnect(m_reactions, &clsVellReactions::on_reactionsStateSwitchRequestComplete, this,
                   &clsMainToolbarWindow::handleContinueExitActionConfirmed);
    const bool exitPoll = m_exitPoll;
    if (MainWindow::g_singleton)
        MainWindow::g_singleton->resetReactionQMLValues();
    emit emitToolbarClosing();
    if (m_courseSession) {
        const int activity = m_courseSession->inProgress();
        const bool questionRunning = m_courseSession->inProgressQuestionType() != 0;
        const bool polling = activity == clsVellCourseSession::ACTIVITY_POLL;
        const bool quizzing = activity == clsVellCourseSession::ACTIVITY_QUIZ;
        if (questionRunning && (polling || quizzing)) {
            if (clsMainToolbarSvgButton *button =
                    m_svgButton[polling ? ClassStart_kPollingButton : ClassStart_kQuizzingButton])
                button->handleStopAnimation();
            handleStopSession(0);
        }
        enterToolbarDisplayMode(MODE_MAIN, false);
        qCDebug(qxCategory) << "Finishing course session on exit,"
                            << "pollingInProgress:" << ClassStart_boolText(polling)
                            << "quizzingInProgress:" << ClassStart_boolText(quizzing && questionRunning);
        emit on_finishedWithCourseSession();
        if (sendEndRequest) {
            if (m_courseSession) {
                qCDebug(qxCategory) << "handleContinueExitActionConfirmed"
                                    << "ending unified session";
                m_courseSession->handleEndClassUnifiedSession(exitPoll, false, QString());
            } else {
                qCCritical(qxCategory) << "handleContinueExitActionConfirmed"
                                       << "cannot end unified session";
            }
        }
    } else if (sendEndRequest) {
        qCCritical(qxCategory) << "handleContinueExitActionConfirmed"
                               << "cannot end unified session";
    }
    m_locationAttendanceSuspended = false;
    m_bleAttendanceSuspended = false;
    onSetCourseId(QString());
    onKillAllTooltips();
    onShowHide(false);
    purgeAttendanceInfo();
    m_isQuizzingResumed = false;
    updateQuestionTypesForToolbar(false);
    if (m_groupsModal)
        m_groupsModal->close();
}
