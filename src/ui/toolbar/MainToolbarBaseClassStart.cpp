/*
 * Brings a class from the chosen course to a wired course session. Setting the course id connects
 * the class information's answers and requests the user profile; a second step requests the class
 * status, and the start decision turns that answer into calls on this toolbar through an actions
 * object. Beginning the session creates it, connects it and starts a timed wait that shows the
 * toolbar disabled when the start takes long. The decision object holds the real state, of which
 * two toolbar members are copies that need refreshing. Failures lead to a fatal-error dialog or
 * back into the decision.
 */
#include "ui/toolbar/MainToolbarBase.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "api/clsVellCourseSettings.h"
#include "api/reactions/clsVellReactions.h"
#include "capturecode/clsSelectCapture.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/IGlobalKeyPressEventTracker.h"
#include "platforms/PMNotifier.h"
#include "ui/dialogs/clsResumePrompt.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/dialogs/dlgConfirmResumeClassSession.h"
#include "ui/dialogs/dlgFatalError.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/ToolbarRetryCommands.h"
#include "ui/toolbar/ToolbarWiring.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/clsNetworkErrorManager.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QJsonObject>
#include <QMutexLocker>
#include <QPointer>
#include <QTimer>

namespace {

// Put back in onSetCourseId whenever another, non-empty course id is set and the current theme
// differs.
const QString BaseClassStart_kDefaultTheme = QStringLiteral("default");
// A white veil of a little over half strength over the whole toolbar.
const char kClassStartWaitVeilStyle[] = "background-color: rgba(255, 255, 255, 150);";

} // namespace

// The class-start decision's steps, carried out on this toolbar.
class MainToolbarBase::StartDecisionActions : public ToolbarStartDecision::Actions
{
public:
    // Instances live on the stack for one call into the start decision, so the decision must not
    // keep a reference to them beyond that call.
    explicit StartDecisionActions(MainToolbarBase &toolbar)
        : m_toolbar(toolbar)
    {
    }

    void connectLiveChannel(bool withReactions, bool resumedClass, const QString &meetingId) override
    {
        // Without class information there is no live channel, which is logged; the start itself is
        // not stopped here.
        if (m_toolbar.m_classInfo)
            m_toolbar.m_classInfo->handleConnectPusher(withReactions, resumedClass, meetingId);
        else
            qCWarning(qxCategory) << "continueHandleReceivedClassStatus"
                                  << "m_classInfo is NULL";
    }
    void beginSession() override
    {
        // The copies have to be fresh before the session is made: CourseCreateAndConnect hands
        // m_startClassOption to it. The callers' own refresh comes only after the decision has
        // returned, which would be too late for that.
        m_toolbar.syncStartDecisionMembers();
        m_toolbar.beginClassSession();
    }
    void askToResume(const QString &startedText, const QDateTime &startedUtc) override
    {
        // handleStartClass left a busy cursor on; the start now waits for the user, not for the
        // cloud, so it goes before the prompt appears.
        m_toolbar.restoreClassStartCursor();
        qCDebug(qxCategory) << "meetingStartedDate" << startedText << "sessionStartDateTime" << startedUtc
                            << "toDateTime" << startedUtc.toLocalTime();
        if (m_toolbar.isVisible())
            m_toolbar.hide();
        clsResumePrompt *dialog = m_toolbar.resumePrompt();
        // With no prompt to show, the method ends here with the toolbar hidden.
        if (!dialog)
            return;
        // Set before show, so that the prompt opens with the start time of the class in question.
        dialog->setStartTimeUTC(startedUtc);
        dialog->show();
        if (globalAccessibility)
            dialog->activateWindow();
        dialog->raise();
    }
    void endMeetingBeforeNewClass(const QString &meetingId) override
    {
        // Ending a meeting goes through a course session, and at this point of a start there may
        // be none yet. The session made here is kept: beginClassSession finds it and goes on with
        // it.
        m_toolbar.CourseAssertExistence();
        if (!m_toolbar.m_courseSession) {
            qCCritical(qxCategory) << "continueHandleDecidedClassResume"
                                   << "cannot end an existing meeting due to m_courseSession is null";
            return;
        }
        qCDebug(qxCategory) << "ending an existing meeting before starting new meeting";
        // The id names the meeting to end. finishClassLocally makes the same call with an empty id
        // and the second flag off.
        m_toolbar.m_courseSession->handleEndClassUnifiedSession(false, true, meetingId);
        // The new class goes on whatever the old one's end; that end is
        // tried again meanwhile, without a notice over the starting class.
        m_toolbar.d->classEnds.adopt(m_toolbar.m_courseSession->takeClassEnd(), false, nullptr);
    }
    void offerQuestionTypes(bool groupsActive) override { m_toolbar.updateQuestionTypesForToolbar(groupsActive); }
    void cancelClassStart() override
    {
        // Noted first, before the signals below run their slots. The closing signal reaches the
        // class information's handleEndPusherRun, and the finished signal closes a session that is
        // wired. Clearing the course id last lets a new start of the same course count as a change
        // again.
        m_toolbar.noteClassStartCancelled();
        emit m_toolbar.emitToolbarClosing();
        emit m_toolbar.on_finishedWithCourseSession();
        m_toolbar.onSetCourseId(QString());
        m_toolbar.onShowHide(false);
    }
    // The decision's number is not passed on: the toolbar is shown in the same way for each
    // unexpected value.
    void showAfterUnexpectedDecision(int) override { m_toolbar.showAfterUnexpectedDecision(); }

private:
    MainToolbarBase &m_toolbar;
};

// ---- Hooks' defaults

void MainToolbarBase::gateClassStart(std::function<void(bool)> onResult)
{
    // The default gate lets every start through and answers before it returns. Callers must not
    // count on that, as another gate may answer later; this is why they guard the toolbar with a
    // QPointer. An empty function is accepted and ignored.
    if (onResult)
        onResult(true);
}

clsResumePrompt *MainToolbarBase::resumePrompt()
{
    return m_confirmResumeDialog;
}

void MainToolbarBase::showAfterUnexpectedDecision()
{
    setVisible(true);
    show();
}

// ---- Bringing the toolbar to the front

void MainToolbarBase::showAndRaise()
{
    // One flag for the whole process, not one for each toolbar, and separate from the flag in the
    // accessibility variant below. The focus frame is therefore set up at most once by each of the
    // two ways in.
    static bool focusFrameInitialized = false;
    raiseToFront(false, focusFrameInitialized);
}

void MainToolbarBase::showAndRaiseTriggeredBySelectCaptureInAccessibilityMode()
{
    static bool focusFrameInitialized = false;
    raiseToFront(true, focusFrameInitialized);
}

// Common part of both ways to the front. plainShow selects show() instead of justShowHide(true),
// and the flag is a reference to the caller's static, so setting it here lasts for later calls.
void MainToolbarBase::raiseToFront(bool plainShow, bool &focusFrameInitialized)
{
    qCDebug(qxCategory) << (plainShow ? "showAndRaiseTriggeredBySelectCaptureInAccessibilityMode" : "showAndRaise");
    // Has to come before the focus steps: a long wait leaves the toolbar disabled, and Qt gives no
    // focus to a disabled widget. The busy cursor goes at the same time, as the start is over once
    // the toolbar is raised.
    endClassStartWait();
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
    // The saved focus has priority; the toolbar itself takes the focus only when there is no
    // manager or nothing could be restored.
    if (!focusFrames || !focusFrames->restoreSavedFocus())
        setFocus(Qt::OtherFocusReason);
    if (focusFrames)
        focusFrames->registerWindow(this);
    if (!focusFrameInitialized) {
        // Set before the call, so that coming back here during the set-up does not start it a
        // second time.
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

// Shows the toolbar in its waiting state only when the start outlasts the delay; a quick start
// ends the wait first and nothing is seen of it.
void MainToolbarBase::beginClassStartWait()
{
    d->classStartWaiting = true;
    // The number ties the timer to its own wait. Say wait 1 ends and wait 2 begins before the
    // first timer fires: that timer holds 1, finds the count at 2 and does nothing, while the
    // second timer holds 2 and shows the toolbar if wait 2 is still on.
    const int wait = ++d->classStartWaitCount;
    QTimer::singleShot(d->classStartWaitShowDelayMs, this, [this, wait] {
        if (d->classStartWaiting && d->classStartWaitCount == wait)
            showWhileClassStartWaits();
    });
}

void MainToolbarBase::showWhileClassStartWaits()
{
    // A toolbar already on the screen is left as it is. classStartWaitShown then stays false, so
    // the end of the wait changes neither its enabled state nor the veil.
    if (isVisible())
        return;
    qCInfo(qxCategory) << "the class start still waits for the cloud: the toolbar shows it waiting";
    // Remembers that the disabling below is this wait's doing, which endClassStartWait needs in
    // order to undo it.
    d->classStartWaitShown = true;
    setEnabled(false);
    // Made at the first long wait and used again for later ones; as a child of the toolbar it is
    // deleted with it.
    if (!d->classStartWaitVeil) {
        d->classStartWaitVeil = new QWidget(this);
        d->classStartWaitVeil->setObjectName(QStringLiteral("classStartWaitVeil"));
        // Mouse events pass through the veil to the toolbar, which is disabled and does not act on
        // them. WA_StyledBackground has the plain widget paint the background from its style
        // sheet.
        d->classStartWaitVeil->setAttribute(Qt::WA_TransparentForMouseEvents);
        d->classStartWaitVeil->setAttribute(Qt::WA_StyledBackground);
        d->classStartWaitVeil->setStyleSheet(QString::fromLatin1(kClassStartWaitVeilStyle));
    }
    // Taken anew at each showing, as the toolbar's size may differ from the last wait's. Raising
    // the veil puts it above child widgets added since it was made.
    d->classStartWaitVeil->setGeometry(rect());
    d->classStartWaitVeil->show();
    d->classStartWaitVeil->raise();
    // Qt keeps override cursors on a stack. The flag allows one entry at a time, so a cursor
    // already set by handleStartClass is not pushed again and a single restore is enough.
    if (!m_overrideCursorSet) {
        m_overrideCursorSet = true;
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    }
    justShowHide(true);
    raise();
}

// May be called at any time, also with no wait going on; raising the toolbar, a fatal error and
// the end of a class all come through here.
void MainToolbarBase::endClassStartWait()
{
    // Enough to stop a timer still pending, which tests this flag when it fires.
    d->classStartWaiting = false;
    // Only a wait that was shown has disabled the toolbar. Without this test the call could enable
    // a toolbar that was disabled for another reason.
    if (!d->classStartWaitShown)
        return;
    d->classStartWaitShown = false;
    setEnabled(true);
    if (d->classStartWaitVeil)
        d->classStartWaitVeil->hide();
}

// Counterpart of the places that push the busy cursor. The flag makes sure that one entry is
// popped for one pushed, so a second call cannot take away an override cursor set by other code.
void MainToolbarBase::restoreClassStartCursor()
{
    if (!m_overrideCursorSet)
        return;
    m_overrideCursorSet = false;
    QApplication::restoreOverrideCursor();
}

// ---- Class start

void MainToolbarBase::handleStartClass(QString courseId, clsVellClassInfo *classInfo)
{
    qCDebug(qxCategory) << "courseId=" << courseId << "classInfo=" << classInfo;
    // Another class-information object is a new start, also of the same
    // course: the page may name the course again, and the main window then
    // replaces the object this toolbar held. Its answers must reach us.
    if (classInfo != m_classInfo)
        m_courseId.clear();
    // The last class's clean-up, still due, runs now: this class would
    // otherwise take over that class's session, and then lose it to the
    // clean-up.
    if (m_deferredCleanupTimer && m_deferredCleanupTimer->isActive()) {
        // Stopped first, so that the clean-up run by hand on the next line is not run once more by
        // the timer.
        m_deferredCleanupTimer->stop();
        handleDeferredCleanup();
    }
    resetForClassStart();
    m_classInfo = classInfo;
    followCourseKind(classInfo);
    // The same object can come in with several starts; the unique connection keeps one signal from
    // reaching its slot more than once.
    if (classInfo)
        connect(this, &IMainToolbarWindow::on_groupsStateUpdateToActive, classInfo,
                &clsVellClassInfo::handleGroupsStateUpdateToActive, Qt::UniqueConnection);
    // Also carries out a pending launch directive, which is emptied there and so counts for this
    // start only.
    resetCourseStartDecision();
    {
        // A remote's vote in the class before counts for no question of this one.
        QMutexLocker lock(&m_courseSessionMutex);
        m_remoteVotesByQuestion.clear();
    }
    // From here the start goes on through signals: onSetCourseId connects the answers and sends
    // the first request. The number it returns tells only how far that got.
    const int validity = onSetCourseId(courseId);
    qCDebug(qxCategory) << "validity=" << validity;
    switch (validity) {
    // A new course whose profile request has been made. The toolbar is not shown here:
    // raiseToFront does that later, and takes the cursor away.
    case 0:
        // Hidden with a busy cursor until the class session shows the toolbar.
        if (!m_overrideCursorSet) {
            m_overrideCursorSet = true;
            QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        }
        return;
    // The id is the one already set, so no new request went out and the toolbar is left as it is.
    case 1:
        return;
    case 3:
        showAndRaise();
        return;
    // Also takes the -1 returned when there is no class information, so the toolbar is shown
    // instead of staying hidden without a class.
    default:
        qCCritical(qxCategory) << "Critical error: Invalid course id " << courseId;
        showAndRaise();
        return;
    }
}

// Second step of a start, with the id the caller was working on. The result is dropped, since
// continueOnSetCourseId logs each case in which it requests nothing.
void MainToolbarBase::handleContinueStartClass(QString courseId)
{
    continueOnSetCourseId(courseId);
}

// Returns 0 for a new course now being loaded, 1 for the id already set, 3 for an id cleared and
// -1 without class information. Also used with an empty id to let go of a course when a class ends
// or its start is cancelled.
int MainToolbarBase::onSetCourseId(QString pVarCourseId)
{
    qCDebug(qxCategory) << "pVarCourseId=" << pVarCourseId;
    if (!m_classInfo) {
        qCDebug(qxCategory) << "No classInfo";
        return -1;
    }
    // Compared before the test for an empty id: clearing an id that is already empty gives 1,
    // while clearing a course that was set gives 3.
    if (pVarCourseId == m_courseId) {
        qCDebug(qxCategory) << "No change to course id:" << pVarCourseId;
        return 1;
    }
    m_courseId = pVarCourseId;
    // No status is owed until the new course's requests are prepared below, so a continuation
    // arriving in between does not ask for one.
    d->classStatusAwaited = false;
    forgetCourseResults();
    // The open class of the previous course is forgotten with it.
    d->startDecision.adoptCourse(m_courseId);
    // A cleared id ends here, after the old course's results and decision are gone but before any
    // connection or request, since there is no course to ask about.
    if (m_courseId.isEmpty()) {
        qCDebug(qxCategory) << "course id cleared";
        return 3;
    }
    // A class of this course the cloud has not ended yet is now the resume
    // prompt's to end or resume: no late try ends it under a resumed class.
    d->classEnds.dropForCourse(m_courseId);

    if (m_themeManager && m_themeManager->getCurrentName() != BaseClassStart_kDefaultTheme) {
        qCDebug(qxCategory) << "Asserting theme:" << BaseClassStart_kDefaultTheme
                            << "was:" << m_themeManager->getCurrentName();
        m_themeManager->setCurrent(BaseClassStart_kDefaultTheme);
    }
    // What follows puts settings back to their starting values, so that choices made for the last
    // course do not carry over. The new course's own settings arrive later, in
    // handleUpdatedCourseSettings.
    resetPollSettingsForNewCourse();
    resetToolsMenuSettings();
    if (m_mainMoreMenu) {
        m_mainMoreMenu->selectItem(SETTINGS_MENU_KEY_ANONYMOUS, SETTINGS_MENU_VALUE_OFF);
        // The confidence entry is not in every menu, so its presence is tested before it is
        // selected.
        if (m_mainMoreMenu->isSettingPresent(SETTINGS_MENU_KEY_CONFIDENCE))
            m_mainMoreMenu->selectItem(SETTINGS_MENU_KEY_CONFIDENCE, SETTINGS_MENU_VALUE_OFF);
    }
    resetScreenShotSelections();
    qCDebug(qxCategory) << "Fetching status for course:" << m_courseId << "course start decision"
                        << m_courseStartDecision;

    // The answers are connected before the request goes out, so one given during the request call
    // itself is not lost. The failure signals are connected too: without them a failed request
    // would leave the start waiting with a busy cursor.
    connect(m_classInfo, &clsVellClassInfo::on_receivedUserProfile, this, &MainToolbarBase::handleUpdatedUserProfile);
    if (m_mainWindow)
        connect(m_classInfo, &clsVellClassInfo::on_receivedUserProfile, m_mainWindow,
                &MainWindow::handleUpdatedUserProfile);
    connect(m_classInfo, &clsVellClassInfo::on_failedToReceiveUserProfile, this,
            &MainToolbarBase::handleFailedUserProfile);
    connect(m_classInfo, &clsVellClassInfo::on_receivedSettings, this, &MainToolbarBase::handleUpdatedCourseSettings);
    connect(m_classInfo, &clsVellClassInfo::on_failedToReceiveSettings, this,
            &MainToolbarBase::handleFailedCourseSettings);
    connect(m_classInfo, &clsVellClassInfo::on_receivedClassSessionStatus, this,
            &MainToolbarBase::handleReceivedClassStatus);
    connect(m_classInfo, &clsVellClassInfo::on_failedToReceiveClassStatus, this,
            &MainToolbarBase::handleFailedClassStatus);
    connect(m_classInfo, &clsVellClassInfo::on_failedToReceiveClassStatusDueToTimeout, this,
            &MainToolbarBase::handleFailedClassStatusDueToTimeout);
    connect(m_classInfo, &clsVellClassInfo::on_liveChannelDown, this, &MainToolbarBase::handleLiveChannelDown,
            Qt::UniqueConnection);

    // Set before the request, so that a continuation reached while the call below is still running
    // finds the status owed and asks for it.
    d->classStatusAwaited = true;
    // A request that cannot be submitted is logged only; the method still returns 0.
    if (!m_classInfo->handleRequestUserProfile(m_courseId, m_userId))
        qCCritical(qxCategory) << "Failed to submit course info:" << m_courseId;
    if (m_questionTypeCombo)
        m_questionTypeCombo->handleSetCurrent(clsQuestionTypes::QUESTION_TYPE_KEY_MC);
    if (m_resultsWindow)
        connect(m_classInfo, &clsVellClassInfo::on_receivedExcludedWords, m_resultsWindow,
                &clsResultsWindow::handleExcludedWordMapUpdate);
    // Ends the class information's live run when the toolbar closes; cancelClassStart and
    // finishClassLocally emit this signal.
    ToolbarWiring::linkByName(true, this, SIGNAL(emitToolbarClosing()), m_classInfo, SLOT(handleEndPusherRun()));
    return 0;
}

// Uses the same numbers as onSetCourseId, plus 2 for an id that is no longer the current one.
int MainToolbarBase::continueOnSetCourseId(QString pVarCourseId)
{
    // The continuation may arrive after the user has moved to another course; requesting the
    // status then would answer for the wrong class.
    if (pVarCourseId != m_courseId) {
        qCCritical(qxCategory) << "Different course id: m_courseId=" << m_courseId << ", pVarCourseId=" << pVarCourseId;
        return 2;
    }
    if (m_courseId.isEmpty()) {
        qCDebug(qxCategory) << "course id cleared";
        return 3;
    }
    // One status request for each course set. After onSetCourseId has set the flag, the first call
    // here clears it, sends the request and returns 0; a second call for the same course finds it
    // cleared and returns 1.
    if (!d->classStatusAwaited) {
        qCDebug(qxCategory) << "Class status already requested for:" << m_courseId;
        return 1;
    }
    d->classStatusAwaited = false;
    // Missing class information and a refused request are logged alike, and 0 is returned in both
    // cases.
    if (!m_classInfo || !m_classInfo->handleRequestCourseStatus(m_courseId))
        qCCritical(qxCategory) << "Failed to submit course info:" << m_courseId;
    return 0;
}

void MainToolbarBase::resetCourseStartDecision()
{
    processLaunchDirective("resetCourseStartDecision", true);
}

// Starts the decision afresh and then applies the launch directive, if there is one. The name is
// used for the log alone; quizOpensSetup tells whether a quiz directive is acted on here.
void MainToolbarBase::processLaunchDirective(const char *who, bool quizOpensSetup)
{
    // Done before the test for an empty directive, so that a start without one also begins with a
    // fresh decision and fresh copies of it.
    d->startDecision.reset();
    syncStartDecisionMembers();
    if (m_launchDirective.isEmpty()) {
        qCDebug(qxCategory) << who << "course start decision" << m_courseStartDecision;
        return;
    }
    qCDebug(qxCategory) << who << "processing launch directive" << m_launchDirective;
    switch (ToolbarStartDecision::readLaunchDirective(m_launchDirective)) {
    // An ordinary class start needs no change of display, but the decision still has to be settled
    // so that it knows the directive has spoken.
    case ToolbarStartDecision::LaunchDirective::StartClass:
        qCDebug(qxCategory) << m_launchDirective << "requires no action";
        d->startDecision.settleByLaunchDirective();
        break;
    case ToolbarStartDecision::LaunchDirective::StartPoll:
        qCDebug(qxCategory) << "switching to polling";
        enterToolbarDisplayMode(MODE_POLLING, false);
        d->startDecision.settleByLaunchDirective();
        break;
    case ToolbarStartDecision::LaunchDirective::StartQuiz:
        qCDebug(qxCategory) << "switching to quizzing";
        // With quizOpensSetup false neither the setup is opened nor the decision settled, yet the
        // directive is used up below like the others.
        if (quizOpensSetup) {
            showQuizzingSetup();
            d->startDecision.settleByLaunchDirective();
        }
        break;
    // The decision stays as the reset left it, so the start continues as if no directive had been
    // given.
    case ToolbarStartDecision::LaunchDirective::None:
    case ToolbarStartDecision::LaunchDirective::Unrecognized:
        qCCritical(qxCategory) << "unrecognized directive" << m_launchDirective;
        break;
    }
    // The copies taken after the reset are out of date once a case above has settled the decision.
    // Emptying the directive keeps it from applying to the next class as well.
    syncStartDecisionMembers();
    m_launchDirective.clear();
}

// Copies in one direction, from the decision object to the members. A change made in
// d->startDecision is not seen by code that reads these members until this has run.
void MainToolbarBase::syncStartDecisionMembers()
{
    m_courseStartDecision = d->startDecision.state();
    m_startClassOption = d->startDecision.startOption();
}

void MainToolbarBase::handleReceivedUserProfile(QString userId, QJsonDocument userProfile)
{
    // The profile decides which clicker acts as the instructor remote: one of
    // another user must not be taken.
    if (userId != m_userId) {
        qCWarning(qxCategory) << "handleReceivedUserProfile" << userId << "!=last:" << m_userId;
        return;
    }
    m_userProfile = userProfile;
    const QJsonObject profile = userProfile.object();
    // A profile without the key leaves the remote id known so far in place.
    if (profile.contains(InstructorRemoteJsonKey))
        m_instructorRemoteId = profile.value(InstructorRemoteJsonKey).toString();
}

// Does the same as handleReceivedUserProfile, but gets no user id and so makes no such check, and
// it also applies the keyboard shortcut setting.
void MainToolbarBase::handleUpdatedUserProfile(QJsonDocument userProfile)
{
    m_userProfile = userProfile;
    const QJsonObject profile = userProfile.object();
    if (profile.contains(InstructorRemoteJsonKey))
        m_instructorRemoteId = profile.value(InstructorRemoteJsonKey).toString();
    // Without this key neither the tracker nor the global flag is touched. A value that is not a
    // boolean reads as off.
    if (profile.contains(EnableKeyboardShortcutsJsonKey)) {
        const bool enabled = profile.value(EnableKeyboardShortcutsJsonKey).toBool(false);
        if (IGlobalKeyPressEventTracker *tracker = IGlobalKeyPressEventTracker::getSingleton())
            tracker->enableKeyboardShotcuts(enabled);
        // Follows the profile even when there is no key tracker. The flag has effects well beyond
        // shortcuts: it decides how the toolbar is raised, whether the resume prompt is activated
        // and how the toolbar returns after the capture chooser.
        globalAccessibility = enabled;
        qCDebug(qxCategory) << "keyboardShortcutsEnabled: " << ToolbarLogScrub::flag(enabled)
                            << "globalAccessibility: " << ToolbarLogScrub::flag(globalAccessibility);
    }
}

void MainToolbarBase::handleUpdatedCourseSettings(clsVellCourseSettings const &courseSettings)
{
    qCDebug(qxCategory) << "handleUpdatedCourseSettings"
                        << "New course settings:" << courseSettings.toString();
    if (m_settingsMenu) {
        const QString timerType = courseSettings.getPollingTimerType();
        qCDebug(qxCategory) << "class info tt:" << timerType;
        m_settingsMenu->selectItem(SETTINGS_MENU_KEY_COUNTDOWN, timerType);
        // Kept in step with the menu entry selected just above: true for the count-down type,
        // false for any other. Without a settings menu the old value stays.
        d->countdownMenuOn = timerType == clsVellCourseSettings::DOWN;
    } else {
        qCWarning(qxCategory) << "no settings menu";
    }
    m_baseFrequency = courseSettings.getBaseFrequency();
    m_courseAttendanceEnabled = courseSettings.getCourseAttendanceEnabled();
    m_courseAttendanceGeolocation = courseSettings.getCourseAttendanceGeolocation();
    m_courseAttendanceRequireLocation = courseSettings.getCourseAttendanceRequireLocation();
    adoptOwnCourseSettings(courseSettings);
    // At most one requirement button, in one place: Bluetooth before location.
    const bool bluetooth = layoutHasBluetoothButton();
    // Location gets its button only when Bluetooth does not. If both are available, bluetooth is
    // true and location becomes false, so the location button is deleted and the Bluetooth one is
    // set.
    const bool location = !bluetooth && hasAttendanceLocationButton();
    // The removal comes before anything is added, so the two buttons are not in the layout
    // together even for a moment.
    if (!location)
        deleteAttendanceLocationButton();
    layoutSetBluetoothButton(bluetooth);
    if (location)
        addAttendanceLocationButton();
    if (m_selectCapture)
        m_selectCapture->setScreenShotVisibilitySetting(courseSettings.m_screenshotVisibility);
    // Setting the members is enough: pushCaptureChoice carries both to the capture source before
    // the next capture starts.
    m_showScreenShotSelectionDialogPollStart = courseSettings.askCaptureSelection();
    m_showScreenCaptureIndicator = courseSettings.m_pollingShowThumbnailOnQuestionStart;
    qCDebug(qxCategory) << "m_showScreenShotSelectionDialogPollStart: "
                        << ToolbarLogScrub::flag(m_showScreenShotSelectionDialogPollStart)
                        << "m_showScreenCaptureIndicator: " << ToolbarLogScrub::flag(m_showScreenCaptureIndicator);
    // Emitted last, so that a listener which asks the toolbar finds it already working with the
    // new settings.
    emit on_receivedCourseSettings(m_courseId, courseSettings);
}

void MainToolbarBase::handleResumeReactions()
{
    qCDebug(qxCategory) << "handleResumeReactions";
    // An existing reactions object is kept and only pointed at the resumed meeting; otherwise one
    // is built, which may still leave the pointer null, hence the second test.
    if (m_reactions)
        m_reactions->setMeetingId(meetingId());
    else
        constructReactions();
    if (!m_reactions)
        return;
    // Once, however often a class is resumed.
    disconnect(m_reactions, &clsVellReactions::on_reactionsStatusRequestComplete, this,
               &MainToolbarBase::handleReactionsStatusReceivedForResume);
    // Connected before the status is requested, so that an answer given at once is also handled.
    // Removing the old connection first keeps it to a single one.
    connect(m_reactions, &clsVellReactions::on_reactionsStatusRequestComplete, this,
            &MainToolbarBase::handleReactionsStatusReceivedForResume);
    m_reactions->getReactionsStatus();
}

void MainToolbarBase::emit_onGroupsStatusChangedToActive()
{
    // Reaches the class information's handleGroupsStateUpdateToActive, connected in
    // handleStartClass.
    emit on_groupsStateUpdateToActive(m_courseId);
}

// ---- Class status and the resume decision

void MainToolbarBase::handleReceivedClassStatus(QJsonDocument classStatusDoc)
{
    qCDebug(qxCategory).noquote() << "classStatusDoc=" << ToolbarLogScrub::document(classStatusDoc);
    // The gate may answer long after this method has returned, when the toolbar could be gone. The
    // guarded pointer is then null and the answer is dropped. The lambda holds its own copy of the
    // document for the same reason.
    QPointer<MainToolbarBase> self(this);
    gateClassStart([self, classStatusDoc](bool go) {
        if (go && self)
            self->continueHandleReceivedClassStatus(classStatusDoc);
    });
}

// Lets the decision act on the status. Depending on the answer, the calls back through the actions
// object may begin a session, ask the user or cancel the start before evaluateClassStatus returns.
void MainToolbarBase::continueHandleReceivedClassStatus(QJsonDocument classStatusDoc)
{
    StartDecisionActions actions(*this);
    d->startDecision.evaluateClassStatus(m_courseId, classStatusDoc, actions);
    // beginSession has already refreshed the copies on its way; this covers the outcomes that do
    // not pass through it.
    syncStartDecisionMembers();
}

void MainToolbarBase::handleDecidedClassResume(Decision::DECIDED_t decision)
{
    // Drops an answer the start is not waiting for, such as a second one after the first has been
    // taken, so that one start is not carried out twice.
    if (!d->startDecision.acceptsDecision())
        return;
    // Decisions that need no gate are carried out right away, on the caller's stack; the others
    // wait for the gate, as the class status does.
    if (!ToolbarStartDecision::decisionNeedsGate(decision)) {
        continueHandleDecidedClassResume(decision);
        return;
    }
    QPointer<MainToolbarBase> self(this);
    gateClassStart([self, decision](bool go) {
        if (go && self)
            self->continueHandleDecidedClassResume(decision);
    });
}

// Second half of the resume decision, with the same pattern as the class status: the decision
// calls back through a short-lived actions object, and the copies are refreshed afterwards.
void MainToolbarBase::continueHandleDecidedClassResume(Decision::DECIDED_t decision)
{
    StartDecisionActions actions(*this);
    d->startDecision.carryOutDecision(decision, actions);
    syncStartDecisionMembers();
}

void MainToolbarBase::beginClassSession()
{
    qCDebug(qxCategory) << "beginClassSession"
                        << "asserting course" << m_courseSession;
    // The last class may have left these two buttons disabled. A key without a button gives a null
    // pointer, which is passed over.
    for (const QString &key : {ToolbarButtonKeys::pollActStop(), ToolbarButtonKeys::pollingStart()}) {
        if (clsSvgActionButton *button = m_actionButtons.value(key))
            button->setEnabled(true);
    }
    // How the last class's question was stopped must not be taken for the reason of a stop in this
    // one.
    m_isCountdownTimerTriggeredStop = false;
    m_isButtonTriggeredStop = false;
    // Has to come before the signal below: the session hears on_startingCourseSession only through
    // the connection made when it is created. Without a session the signal would not start one.
    CourseAssertExistence();
    // Begun before the signal, so that a start completed while the signal is being handled can
    // already end the wait.
    beginClassStartWait();
    emit on_startingCourseSession();
    qCDebug(qxCategory) << "beginClassSession"
                        << "class started";
    qCDebug(qxCategory) << ".flush";
}

void MainToolbarBase::handleReceivedClassSessionId(QString classSessionId)
{
    // The id passed on is the one the session holds, which is empty without a session; the
    // argument appears in the log only.
    const QString sessionId = m_courseSession ? m_courseSession->classSessionId() : QString();
    qCDebug(qxCategory) << "handleReceivedClassSessionId" << classSessionId << sessionId;
    const MainWindow::ClickerUploadAddresses addresses = MainWindow::clickerUploadAddresses();
    const QString &serverUrl = addresses.serverUrl;
    const QString &remoteServiceUrl = addresses.remoteServiceUrl;
    qCDebug(qxCategory) << "emitting startCourseSession freq:" << m_baseFrequency << "url:" << serverUrl
                        << "remoteID:" << m_instructorRemoteId;
    // Empty without a main window; the signal is still emitted then.
    const QString accessToken = m_mainWindow ? m_mainWindow->m_webLoginAccessToken : QString();
    emit on_startCourseSession(2, sessionId, m_courseId, m_baseFrequency, serverUrl, remoteServiceUrl, accessToken,
                               m_instructorRemoteId);
    // Comes after the start signal, so a directly connected listener of this one runs when the
    // start data has been given out.
    emit on_readyToPoll();
}

// Without a profile the class cannot go on, so the failure ends in the fatal-error dialog. Failed
// course settings and a timed-out class status, below, are treated in the same way.
void MainToolbarBase::handleFailedUserProfile(QString failureInfo)
{
    qCCritical(qxCategory) << "handleFailedUserProfile" << failureInfo;
    handleFatalError(tr("Fatal Error"), tr("Quorix Duruv was unable to retrieve user profile.\nUnable to continue."));
}

void MainToolbarBase::handleFailedCourseSettings(QString failureInfo)
{
    qCCritical(qxCategory) << "handleFailedCourseSettings" << failureInfo;
    handleFatalError(tr("Fatal Error"),
                     tr("Quorix Duruv was unable to retrieve course information.\nUnable to continue."));
}

void MainToolbarBase::handleFailedClassStatusDueToTimeout(QString failureInfo)
{
    qCCritical(qxCategory) << "handleFailedClassStatusDueToTimeout" << failureInfo;
    handleFatalError(tr("Fatal Error"), tr("Quorix Duruv was unable to retrieve class status.\nUnable to continue."));
}

// Unlike a timeout, this failure does not stop the start. It is turned into a decision and takes
// the same path as a user's answer to the resume prompt, so it is dropped if no decision is being
// waited for, and it passes the gate if it needs one.
void MainToolbarBase::handleFailedClassStatus(QString failureInfo)
{
    qCCritical(qxCategory) << "handleFailedClassStatus" << failureInfo;
    // Ends an open class first only when this course's own status named it.
    handleDecidedClassResume(d->startDecision.decisionOnClassStatusFailure(m_courseId));
}

// ---- Retry and fatal-error dialogs

// Built with the toolbar, on the GUI thread: the first command comes from a
// question worker's thread, and an object made there would live there, with
// every dialog command after it.
void MainToolbarBase::createRetryCommands()
{
    // The stop button is given as a function, so it is looked up when it is needed; a button added
    // or replaced after this point is still found.
    d->retryCommands = new ToolbarRetryCommands(
        this, [this]() { return m_actionButtons.value(ToolbarButtonKeys::pollActStop()); }, this);
    // Leads posted commands back to handleUIRetryDialog. Both this and the button function use the
    // toolbar directly, which holds because the command object is made with the toolbar as its
    // parent.
    d->retryCommands->setDelivery(
        [this](clsPollingQuestionWorker *worker, const QString &jsonData) { handleUIRetryDialog(worker, jsonData); });
}

ToolbarRetryCommands *MainToolbarBase::retryCommands()
{
    return d->retryCommands;
}

// Here and in the methods below the command object is used without a test, so createRetryCommands
// has to run before the first of them.
void MainToolbarBase::handleRetryDialog(clsPollingQuestionWorker *worker, QString jsonData)
{
    // Any thread: the command crosses to the GUI thread with the worker guarded.
    retryCommands()->post(worker, jsonData);
}

void MainToolbarBase::handleUIRetryDialog(clsPollingQuestionWorker *worker, QString jsonData)
{
    retryCommands()->execute(worker, jsonData);
    // Carrying out a command may create or change the dialog, so the toolbar's own pointer to it
    // is read again afterwards.
    m_retryDialog = retryCommands()->dialog();
}

void MainToolbarBase::AssertDialog(clsPollingQuestionWorker *worker)
{
    retryCommands()->assertDialog(worker);
    m_retryDialog = retryCommands()->dialog();
}

void MainToolbarBase::DeassertDialog(clsPollingQuestionWorker *worker)
{
    // Unlike assertDialog above, this leaves m_retryDialog as it was.
    retryCommands()->deassertDialog(worker);
}

void MainToolbarBase::handleDisableStopButton()
{
    retryCommands()->disableStopButtonAfterRetry();
}

void MainToolbarBase::handleFatalError(QString header, QString body)
{
    m_fatalErrorOccurred = true;
    // A wait still pending would otherwise bring up the toolbar as waiting for a start that has
    // already failed.
    endClassStartWait();
    // One dialog serves all fatal errors. It is made and connected once, so a dismissal ends the
    // class through handleExitActionConfirmed a single time, however many errors came before.
    if (!m_fatalErrorDialog) {
        m_fatalErrorDialog = new dlgFatalError(this);
        connect(m_fatalErrorDialog, &dlgFatalError::on_fatalErrorDialogDismissed, this,
                &MainToolbarBase::handleExitActionConfirmed);
    }
    retryCommands()->showFatalError(m_fatalErrorDialog, header, body, m_overrideCursorSet);
}

// Arrives through a queued connection from the session, so the class is ended from the event loop
// and not from inside the session's own code.
void MainToolbarBase::handleResumeAbandoned()
{
    qCInfo(qxCategory) << "handleResumeAbandoned"
                       << "the resume was cancelled: the class ends";
    restoreClassStartCursor();
    handleExitActionConfirmed(false);
}

// ---- Course session wiring

void MainToolbarBase::CourseAssertExistence()
{
    if (m_courseSession) {
        qCDebug(qxCategory) << "CourseAssertExistence"
                            << "already created";
        return;
    }
    CourseCreateAndConnect(m_userId, m_courseId, m_courseAttendanceEnabled);
}

// Replaces whatever session there is with a new one and connects it. The steps depend on their
// order: the old session goes first, then the quiz results window is settled, and only then is the
// new session wired to it.
void MainToolbarBase::CourseCreateAndConnect(QString userId, QString courseId, bool bCourseAttendance)
{
    // Disconnecting has to happen while the windows the old session was wired to are still in
    // place, so it comes before the quiz results window is rebuilt.
    if (m_courseSession)
        CourseDisconnectAndDelete();
    // An ordinary quiz results window is built anew for each session, a pre-authored one is kept,
    // and a missing one is created. This has to be finished before the wiring, which reads the
    // pointer.
    if (m_quizResultsWindow && !m_quizResultsWindow->isPreAuthoredResultsWindow()) {
        cleanUpQuizResultWindow();
        initQuizResultWindow();
    } else if (!m_quizResultsWindow) {
        initQuizResultWindow();
    }
    qCDebug(qxCategory) << "CourseCreateAndConnect"
                        << "bCourseAttendance=" << ToolbarLogScrub::flag(bCourseAttendance);
    auto *session = new clsVellCourseSession(this, userId, courseId, bCourseAttendance, courseSessionAnnouncesStart());
    session->setScreenShotQueues(m_pollScreenShotQueue, m_quizScreenShotQueue);
    // The session has to know whether it starts a class or resumes the running meeting before the
    // starting signal reaches it, so the option and the meeting id are set right after its
    // creation.
    session->setStartClassOption(m_startClassOption, d->startDecision.runningMeetingId());
    m_resumedMeetingId = d->startDecision.runningMeetingId();
    publishReactionSetting();
    {
        // The lock covers the change of the pointer only and is released before the wiring, so
        // other code that takes it is not held up by the connections being made.
        QMutexLocker lock(&m_courseSessionMutex);
        m_courseSession = session;
    }
    // The question data is reset between the two halves, so a signal the reset causes finds the
    // first half connected and the second not yet.
    wireCourseSession(session, true, true);
    resetQuestionData();
    wireCourseSession(session, true, false);
}

// Detaches the session from the toolbar now and leaves its deletion for later, so that work it
// still has under way can come to an end.
void MainToolbarBase::CourseDisconnectAndDelete()
{
    qCDebug(qxCategory) << "CourseDisconnectAndDelete";
    clsVellCourseSession *session = m_courseSession;
    if (!session)
        return;
    // Done while the session is still wired, so that signals it sends on stopping still reach the
    // toolbar and the windows.
    session->onHandleStopPolling();
    wireCourseSession(session, false, true);
    wireCourseSession(session, false, false);
    // Let go for good: its threads end and it no longer calls this toolbar,
    // which may be gone before the session deletes itself.
    session->releaseToolbar();
    // Deleted with the application at the latest, should the event loop end
    // before its deferred clean-up runs.
    session->setParent(QCoreApplication::instance());
    // The session is also the timer's context: if it is deleted before the delay is over, the call
    // is dropped. The toolbar plays no part in it and may be gone by then.
    QTimer::singleShot(d->courseSessionCleanupDelayMs, Qt::CoarseTimer, session,
                       &clsVellCourseSession::handleDeferredCleanup);
    // The pointer, the question number and the counters change under one lock, so a thread that
    // takes it sees either the old session with its counters or none with cleared ones.
    QMutexLocker lock(&m_courseSessionMutex);
    m_courseSession = nullptr;
    m_currentQuestionNumber = 0;
    resetQuestionCountersLocked();
}

// Connects the session when on is true and disconnects it when false. One list serves both, so a
// connection added here is also taken down. The windows are read from the members at each call,
// and thus a window must not be replaced between the two, or the old one's connections are not the
// ones taken down.
void MainToolbarBase::wireCourseSession(clsVellCourseSession *s, bool on, bool firstHalf)
{
    using T = MainToolbarBase;
    using C = clsVellCourseSession;
    MainWindow *mw = m_mainWindow;
    clsResultsWindow *rw = m_resultsWindow;
    clsQuizResultsWindow *qw = m_quizResultsWindow;
    if (firstHalf) {
        // The toolbar does not call the session for these requests: it emits a signal, and the
        // connection decides which session acts on it. A toolbar without a session can therefore
        // emit them to no effect.
        ToolbarWiring::link(on, this, &T::on_StartPolling, s, &C::handleStartPollingQuestion);
        ToolbarWiring::link(on, this, &T::on_StopPolling, s, &C::handleStopPollingQuestion);
        ToolbarWiring::link(on, this, &T::on_CreateQuiz, s, &C::handleCreateQuiz);
        ToolbarWiring::link(on, this, &T::on_StartQuizzing, s, &C::handleStartQuizzingQuestion);
        ToolbarWiring::link(on, this, &T::on_StartPreAuthoredQuizzing, s, &C::handleStartPreAuthoredQuizzingQuestion);
        ToolbarWiring::link(on, this, &T::on_StopQuizzing, s, &C::handleStopQuizzingQuestion);
        ToolbarWiring::link(on, this, &T::on_startingCourseSession, s, &C::handleStartCourseSession);
        ToolbarWiring::link(on, this, &T::on_finishedWithCourseSession, s, &C::onHandleCloseCourseSession);
        ToolbarWiring::link(on, this, &T::on_recentlyAwakened, s, &C::handleRestartHeartbeatTimer);
        ToolbarWiring::link(on, s, &C::on_respondentCountChanged, this, &T::handleRespondentCountChanged);
        ToolbarWiring::link(on, s, &C::on_presentGroupsCountChanged, this, &T::handlePresentGroupsCountChanged);
        ToolbarWiring::link(on, s, &C::on_submitQuiz, this, &T::handleSubmitQuizMap);
        ToolbarWiring::link(on, s, &C::on_respondentCountReset, this, &T::handleRespondentCountReset);
        ToolbarWiring::link(on, s, &C::on_pollQuestionConfirm, this, &T::handlePollQuestionStartConfirmation);
        ToolbarWiring::link(on, s, &C::on_pollQuestionStopConfirm, this, &T::handlePollQuestionStopConfirmation);
        ToolbarWiring::link(on, s, &C::on_quizzingQuestionConfirm, this, &T::handleQuizzingQuestionStartConfirmation);
        ToolbarWiring::link(on, s, &C::on_startPollingQuestion, mw, &MainWindow::handleQuestionStarting);
        ToolbarWiring::link(on, s, &C::on_attendanceIdKnown, mw, &MainWindow::handleAttendanceIdKnown);
        ToolbarWiring::link(on, s, &C::on_attendanceIdAsked, mw, &MainWindow::handleAttendanceIdAsked);
        ToolbarWiring::link(on, s, &C::on_startQuizzingQuestion, mw, &MainWindow::handleQuizzingStarting);
        ToolbarWiring::link(on, s, &C::on_respondentChanged, mw, &MainWindow::handleQuestionRespondentChanged);
        ToolbarWiring::link(on, s, &C::on_respondentChanged, this, &T::handleRespondentChanged);
        // Carries the socket's starts and stops; a stop may schedule a new opening of the socket.
        ToolbarWiring::link(on, s, &C::on_sessionStartStop, this, &T::handleSessionStartStop);
        ToolbarWiring::link(on, s, &C::on_pollQuestionSuccessfullyStopped, this, &T::handlePollQuestionStopRequested);
        ToolbarWiring::link(on, s, &C::on_pollQuestionSuccessfullyStopped, rw,
                            &clsResultsWindow::handlePollQuestionSuccessfullyStopped);
        ToolbarWiring::link(on, s, &C::on_quizQuestionStopRequested, this, &T::handleQuizQuestionStopRequested);
        ToolbarWiring::link(on, s, &C::on_answersReceived, this, &T::handleAnswersReceived);
        ToolbarWiring::link(on, s, &C::on_confidenceRatingSummaryReceived, this,
                            &T::handleConfidenceRatingSummaryReceived);
        ToolbarWiring::link(on, s, &C::on_allQuestionsReceivedForResumedClass, this,
                            &T::handleAllQuestionsReceivedForResumedClass);
        ToolbarWiring::link(on, s, &C::on_allQuestionsReceivedForQuizzingAfterReconnection, this,
                            &T::handleAllQuestionsReceivedForQuizzingAfterReconnection);
        ToolbarWiring::link(on, s, &C::on_activityAllQuestionsReceivedForQuizzingAfterReconnection, this,
                            &T::handleActivityAllQuestionsReceivedForQuizzingAfterReconnection);
        ToolbarWiring::link(on, s, &C::on_allParticipantsReceivedForResumedClass, this,
                            &T::handleAllParticipantsReceivedForResumedClass);
        ToolbarWiring::link(on, s, &C::on_activityAllQuestionsReceivedForResumedClass, this,
                            &T::handleActivityAllQuestionsReceivedForResumedClass);
        ToolbarWiring::link(on, s, &C::on_activityAllQuestionsConfidencesReceivedForResumedClass, this,
                            &T::handleActivityAllQuestionsConfidencesReceivedForResumedClass);
        ToolbarWiring::link(on, s, &C::on_allQuestionsReceived, this, &T::handleAllQuestionsReceived);
        ToolbarWiring::link(on, s, &C::on_allQuestionsStarted, this, &T::handleAllQuestionsStarted);
        // The results windows' question lists reach the toolbar's slot with
        // its defaulted arguments.
        ToolbarWiring::linkByName(
            on, rw, SIGNAL(on_allQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double)), this,
            SLOT(handleAllQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double)));
        ToolbarWiring::linkByName(
            on, qw, SIGNAL(on_allQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double)), this,
            SLOT(handleAllQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double)));
        ToolbarWiring::link(on, this, &T::on_presentGroupsCountUpdateNeeded, s, &C::handleRequestPresentGroupsCount);
        ToolbarWiring::link(on, this, &T::on_confidenceRatingSummaryUpdateNeeded, s,
                            &C::sendConfidenceRatingSummaryRequest);
        // Only the class toolbar declares on_votesUpdateNeeded.
        if (metaObject()->indexOfSignal("on_votesUpdateNeeded(QString)") >= 0)
            ToolbarWiring::linkByName(on, this, SIGNAL(on_votesUpdateNeeded(QString)), s,
                                      SLOT(sendVotesRequest(QString)));
        // The session has its id: the handler passes on the start data and reports that polling
        // can begin.
        ToolbarWiring::link(on, s, &C::on_gotClassSessionId, this, &T::handleReceivedClassSessionId);
        ToolbarWiring::link(on, s, &C::on_socketDisconnectError, this, &T::handleSocketDisconnectError);
        // Queued: the class ends once the retry dialog's click is over.
        ToolbarWiring::link(on, s, &C::on_resumeAbandoned, this, &T::handleResumeAbandoned, Qt::QueuedConnection);
        // The same error goes to the toolbar in the connection above and to the class information
        // here, each reacting for itself.
        ToolbarWiring::linkByName(on, s, SIGNAL(on_socketDisconnectError()), m_classInfo,
                                  SLOT(handleSocketDisconnectError()));
        // Not a signal of the session, but wired along with it, so attendance counts reach the
        // toolbar only while a session is connected.
        ToolbarWiring::link(on, m_rosterWindow, &clsRosterWindow::on_attendanceCountsReceived, this,
                            &T::handleAttendanceCountsReceived);
        // data() gives the plain pointer the templated link works with. The list of excluded words
        // is requested once the activity has an id.
        ToolbarWiring::link(on, s, &C::on_gotActivityId, m_classInfo.data(),
                            &clsVellClassInfo::handleRequestExcludeList);
        // Queued: its handler runs after the dispatch of the message is over.
        ToolbarWiring::link(on, s, &C::on_attendanceSessionGeolocationSuspendChanged, this,
                            &T::handleAttendanceSessionGeolocationSuspendChanged, Qt::QueuedConnection);
        // Keeps the two halves apart: a call for the first half makes or removes none of the
        // connections below.
        return;
    }
    // The second half mainly feeds the results, roster and participants windows, and takes the
    // session's events for questions, slides and results.
    ToolbarWiring::link(on, s, &C::on_pollQuestionDataPreUpload, rw,
                        &clsResultsWindow::handlePollQuestionDataPreUpload);
    ToolbarWiring::link(on, s, &C::on_startPollingQuestion, rw, &clsResultsWindow::handlePollQuestionStart);
    ToolbarWiring::link(on, s, &C::on_startQuizzingQuestion, rw, &clsResultsWindow::handleQuizzingStarting);
    // Connected by its text signature, which Qt checks when the program runs. A change to the
    // argument list of either side has to be repeated here, since the compiler does not report a
    // mismatch.
    ToolbarWiring::linkByName(on, s,
                              SIGNAL(on_startQuizzingQuestion(int, QString, QString, QString, QString, IntToStringMap,
                                                              QString, int, QString, int, double)),
                              qw,
                              SLOT(handleQuizzingStarting(int, QString, QString, QString, QString, IntToStringMap,
                                                          QString, int, QString, int, double)));
    ToolbarWiring::link(on, s, &C::on_pollQuestionStopRequested, rw, &clsResultsWindow::handlePollQuestionStop);
    ToolbarWiring::link(on, s, &C::on_quizQuestionStopRequested, rw, &clsResultsWindow::handleQuizQuestionStop);
    ToolbarWiring::link(on, s, &C::on_quizQuestionStopRequested, qw, &clsQuizResultsWindow::handleQuizQuestionStop);
    ToolbarWiring::linkByName(on, s, SIGNAL(on_attendanceInfoReceived(QString, QJsonDocument)), m_rosterWindow,
                              SLOT(handleAttendanceInfoReceived(QString, QJsonDocument)));
    ToolbarWiring::linkByName(on, s, SIGNAL(on_attendanceInfoFailed()), m_rosterWindow,
                              SLOT(handleAttendanceInfoFailed()));
    ToolbarWiring::link(on, s, &C::on_courseRosterReceived, m_participantsWindow,
                        &clsParticipantsWindow::handleCourseRosterReceived);
    ToolbarWiring::link(on, s, &C::on_classSessionJoined, m_participantsWindow,
                        &clsParticipantsWindow::handleClassSessionJoined);
    ToolbarWiring::link(on, s, &C::on_classSessionLeft, m_participantsWindow,
                        &clsParticipantsWindow::handleClassSessionLeft);
    ToolbarWiring::link(on, s, &C::on_createQuizCompleted, this, &T::handleCreateQuizCompleted);
    // The session messages' handlers take m_courseSessionMutex to check the
    // session id: queued, so that they run after the dispatch of the message.
    const Qt::ConnectionType queued = Qt::QueuedConnection;
    // Queued delivery stores copies of the arguments until the event loop runs the slot, so their
    // types have to be known to Qt's meta-type system.
    ToolbarWiring::link(on, s, &C::on_sessionQuestionEventReceived, this, &T::handleSessionQuestionEventReceived,
                        queued);
    ToolbarWiring::link(on, s, &C::on_sessionQuestionEndEventReceived, this, &T::handleSessionQuestionEndEventReceived,
                        queued);
    ToolbarWiring::link(on, s, &C::on_sessionSlideEventReceived, this, &T::handleSessionSlideEventReceived, queued);
    ToolbarWiring::link(on, s, &C::on_sessionToggleResultsEventReceived, this,
                        &T::handleSessionToggleResultsEventReceived, queued);
    ToolbarWiring::link(on, s, &C::on_sessionEndInstructorEventReceived, this,
                        &T::handleSessionEndInstructorEventReceived, queued);
    // Comes at the end of the second half, so it runs once for each complete wiring or unwiring,
    // after the common connections have been dealt with.
    wireOwnCourseSession(s, on);
}

// Takes effect at the next CourseDisconnectAndDelete; a clean-up already scheduled keeps the delay
// it was started with.
void MainToolbarBase::setCourseSessionCleanupDelayMs(int ms)
{
    d->courseSessionCleanupDelayMs = ms;
}

// Read when a wait begins, so a wait already running keeps its earlier delay.
void MainToolbarBase::setClassStartWaitShowDelayMs(int ms)
{
    d->classStartWaitShowDelayMs = ms;
}
