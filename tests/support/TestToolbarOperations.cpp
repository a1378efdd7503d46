/*
 * Stands in for the main toolbar in tests: an operation logs its name and arguments through
 * record, and most do no more than that. Methods with a return value log first, then ask result or
 * resultOr for the answer under the same name; resultOr is also handed a callable that runs the
 * IMainToolbarWindow version. Three void methods go on to run their base version after logging. No
 * operation calls another, so a sequence such as queueing an event and then processing it has to
 * be driven call by call. Each name string must stay equal to its method's name, since it ties the
 * log entry to the answer.
 */
#include "TestToolbar.h"

// The recording bodies of the toolbar operations: here once, instead of in
// every test program that includes the header.

// ---- Life cycle and display scaling
void TestToolbar::init()
{
    // Operations without parameters pass an empty braced list, so the entry carries a name and no
    // arguments. The name is a plain string: renaming the method does not change it, and the
    // compiler does not notice a mismatch.
    record("init", {});
}

void TestToolbar::initQuizResultWindow()
{
    record("initQuizResultWindow", {});
}

void TestToolbar::cleanUpQuizResultWindow()
{
    record("cleanUpQuizResultWindow", {});
}

// Does not pass on to cleanUpGroups, cleanUpEventsQr or cleanUpQuizResultWindow. A test that
// expects the narrower clean-ups has to see them called separately.
void TestToolbar::cleanUp()
{
    record("cleanUp", {});
}

void TestToolbar::cleanUpGroups()
{
    record("cleanUpGroups", {});
}

void TestToolbar::cleanUpEventsQr()
{
    record("cleanUpEventsQr", {});
}

// The thirteen int references are not assigned in this body. A caller that passes a0 holding 5
// still has 5 in it afterwards, so the variables need a sensible value before the call.
int TestToolbar::getDisplayScalingFactorAndUpdateFontSize(int &a0, int &a1, int &a2, int &a3, int &a4, int &a5, int &a6,
                                                          int &a7, int &a8, int &a9, int &a10, int &a11, int &a12)
{
    // A braced list is evaluated from left to right, so position 0 is a0 and position 12 is a12.
    // Keep the list in parameter order: all thirteen are int, so a swapped pair would compile and
    // log values in the wrong places.
    record("getDisplayScalingFactorAndUpdateFontSize", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5), arg(a6),
                                                        arg(a7), arg(a8), arg(a9), arg(a10), arg(a11), arg(a12)});
    // Answered by name alone: result gets neither the arguments nor a base version. If this string
    // differed from the one given to record, the answer would be asked for under another name than
    // the call was logged under.
    return result<int>("getDisplayScalingFactorAndUpdateFontSize");
}

// Does not go through getDisplayScalingFactorAndUpdateFontSize, so a call here logs nothing under
// that name.
void TestToolbar::updateDisplayScalingFactorAndFontSize()
{
    record("updateDisplayScalingFactorAndFontSize", {});
}

// ---- Live-event intake: queueing and per-event handlers
void TestToolbar::addWebSocketBinaryMessageIntoQueue(QByteArray a0)
{
    // No queue is filled here. The bytes go to the log and no later step hands them to
    // processWebSocketBinaryMessage, so a test sees that second name only if the code under test
    // makes that call too.
    record("addWebSocketBinaryMessageIntoQueue", {arg(a0)});
}

// The two flags have the same type, so their order in the list matters: a call with (doc, true,
// false) logs the document, then true, then false. Exchanging a1 and a2 would still compile.
void TestToolbar::addAnswerEventIntoQueue(QJsonDocument a0, bool a1, bool a2)
{
    record("addAnswerEventIntoQueue", {arg(a0), arg(a1), arg(a2)});
}

// The document is not parsed or checked, so an empty QJsonDocument takes the same path as a full
// one. The flag is logged too, but nothing branches on it.
void TestToolbar::processConfidenceEvent(QJsonDocument a0, bool a1)
{
    record("processConfidenceEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processSubmitQuizEvent(QJsonDocument a0, bool a1)
{
    record("processSubmitQuizEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processGroupAnswerEvent(QJsonDocument a0, bool a1)
{
    record("processGroupAnswerEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processGroupsStateUpdatedEvent(QJsonDocument a0, bool a1)
{
    record("processGroupsStateUpdatedEvent", {arg(a0), arg(a1)});
}

// Queueing and handling are separate names: this method does not lead to
// processParticipantJoinedEvent, whichever way the flag is set.
void TestToolbar::addParticipantJoinedEventIntoQueue(QJsonDocument a0, bool a1)
{
    record("addParticipantJoinedEventIntoQueue", {arg(a0), arg(a1)});
}

void TestToolbar::processParticipantJoinedEvent(QJsonDocument a0, bool a1)
{
    record("processParticipantJoinedEvent", {arg(a0), arg(a1)});
}

// Start and end are not matched with each other. An end event without an earlier start is logged
// like any other call.
void TestToolbar::processMeetingStartedEvent(QJsonDocument a0, bool a1)
{
    record("processMeetingStartedEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processMeetingEndedEvent(QJsonDocument a0, bool a1)
{
    record("processMeetingEndedEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processAttendanceStartedEvent(QJsonDocument a0, bool a1)
{
    record("processAttendanceStartedEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processAttendanceEndedEvent(QJsonDocument a0, bool a1)
{
    record("processAttendanceEndedEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processCourseChannelSubscriptionSucceededEvent(QJsonDocument a0, bool a1)
{
    record("processCourseChannelSubscriptionSucceededEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processReactionsChannelSubscriptionSucceededEvent(QJsonDocument a0, bool a1)
{
    record("processReactionsChannelSubscriptionSucceededEvent", {arg(a0), arg(a1)});
}

// Unlike the neighbouring handlers, which take the document by value, this one binds to the
// caller's object. Const and reference are part of the signature and must match the declaration,
// or the definition does not belong to the class.
void TestToolbar::processReactionsEvent(QJsonDocument const &a0, bool a1)
{
    record("processReactionsEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processQuestionStartEvent(QJsonDocument a0, bool a1)
{
    record("processQuestionStartEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processQuestionEndEvent(QJsonDocument a0, bool a1)
{
    record("processQuestionEndEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processQuestionUpdateEvent(QJsonDocument a0, bool a1)
{
    record("processQuestionUpdateEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processQuestionGradeEvent(QJsonDocument a0, bool a1)
{
    record("processQuestionGradeEvent", {arg(a0), arg(a1)});
}

// Keeps no quiz state, so a quiz start or end processed here gives isQuizDisplayMode nothing to go
// by.
void TestToolbar::processQuizStartEvent(QJsonDocument a0, bool a1)
{
    record("processQuizStartEvent", {arg(a0), arg(a1)});
}

void TestToolbar::processQuizEndEvent(QJsonDocument a0, bool a1)
{
    record("processQuizEndEvent", {arg(a0), arg(a1)});
}

// Takes no flag, so the entry has one argument where addParticipantJoinedEventIntoQueue logs two.
void TestToolbar::addAttendanceEventIntoQueue(QJsonDocument a0)
{
    record("addAttendanceEventIntoQueue", {arg(a0)});
}

// The string comes first here: position 0 is a0 and position 1 is the document. The other queueing
// methods that take a document put it at position 0.
void TestToolbar::addPusherEventIntoQueue(QString a0, QJsonDocument a1)
{
    record("addPusherEventIntoQueue", {arg(a0), arg(a1)});
}

// ---- Small accessors
QString TestToolbar::getCourseId()
{
    record("getCourseId", {});
    // The callable is handed over, not run, at this point; using it is up to resultOr. The
    // IMainToolbarWindow:: qualifier is essential: a plain getCourseId() would find this method
    // again, log once more and could recurse without end.
    return resultOr<QString>("getCourseId", [&] { return IMainToolbarWindow::getCourseId(); });
}

// Uses result, not resultOr, so no base version is on offer. What the caller receives depends on
// what result yields for this name.
QString TestToolbar::meetingId()
{
    record("meetingId", {});
    return result<QString>("meetingId");
}

QString TestToolbar::getUserId()
{
    record("getUserId", {});
    // The [&] capture brings in the this pointer, which the base call needs. There are no locals
    // to capture, so the callable depends on nothing but the toolbar object staying alive.
    return resultOr<QString>("getUserId", [&] { return IMainToolbarWindow::getUserId(); });
}

// The pointer is passed through as it comes, null included. Nothing is created or deleted here.
clsVellThemeManager *TestToolbar::getThemeManager()
{
    record("getThemeManager", {});
    return resultOr<clsVellThemeManager *>("getThemeManager", [&] { return IMainToolbarWindow::getThemeManager(); });
}

// No queue is shortened in this body. Two calls in a row ask result twice under the same name, and
// the log entries are alike because there are no arguments.
clsUPixmap TestToolbar::dequeuePixmap()
{
    record("dequeuePixmap", {});
    return result<clsUPixmap>("dequeuePixmap");
}

bool TestToolbar::usesUnifiedClassSession()
{
    record("usesUnifiedClassSession", {});
    return resultOr<bool>("usesUnifiedClassSession", [&] { return IMainToolbarWindow::usesUnifiedClassSession(); });
}

void TestToolbar::setLaunchDirective(QString a0)
{
    // Logged before the base call, so record has already run if the base version throws, and calls
    // that the base makes back into this object are logged after this one.
    record("setLaunchDirective", {arg(a0)});
    // Runs the base version as well, so whatever it does with the directive still happens, with
    // the same a0 that was logged.
    IMainToolbarWindow::setLaunchDirective(a0);
}

QColor TestToolbar::getDividerColor()
{
    record("getDividerColor", {});
    // The template argument, the method's return type and what the base version returns have to
    // fit together, here all as QColor. A change of type has to be made in each place.
    return resultOr<QColor>("getDividerColor", [&] { return IMainToolbarWindow::getDividerColor(); });
}

// beginClassSession and handleStartClass end at their log entry and run no base code, so calling
// them does not by itself change the base answer offered here.
bool TestToolbar::isClassSessionStarted()
{
    record("isClassSessionStarted", {});
    return resultOr<bool>("isClassSessionStarted", [&] { return IMainToolbarWindow::isClassSessionStarted(); });
}

// Works together with getClassEndedTime: this method hands the time to the base, and the getter
// offers the base version as a source for its answer. Dropping the base call would cut that path
// while the log still looked the same.
void TestToolbar::setClassEndedTime(qint64 a0)
{
    record("setClassEndedTime", {arg(a0)});
    IMainToolbarWindow::setClassEndedTime(a0);
}

qint64 TestToolbar::getClassEndedTime()
{
    record("getClassEndedTime", {});
    return resultOr<qint64>("getClassEndedTime", [&] { return IMainToolbarWindow::getClassEndedTime(); });
}

// ---- Live-event core processing, pending-event counters and error flags
void TestToolbar::processWebSocketBinaryMessage(QByteArray a0)
{
    // Does not decode the bytes or go on to processWebSocketJsonDocument, so one message makes one
    // record call whatever it contains.
    record("processWebSocketBinaryMessage", {arg(a0)});
}

void TestToolbar::processWebSocketJsonDocument(QJsonDocument a0)
{
    record("processWebSocketJsonDocument", {arg(a0)});
}

void TestToolbar::processAnswerEvent(QJsonDocument a0)
{
    record("processAnswerEvent", {arg(a0)});
}

// Has the same single argument as processAnswerEvent and does not decide between the two. The
// caller's choice of method is what the log shows.
void TestToolbar::processAnswerEventOnQuiz(QJsonDocument a0)
{
    record("processAnswerEventOnQuiz", {arg(a0)});
}

// Keeps no count. Two calls here and one to decrementAnswerEventCount make three record calls, but
// no number goes 1, 2, 1 in these bodies; getAnswerEventCount takes its answer from result.
void TestToolbar::incrementAnswerEventCount(QString a0)
{
    record("incrementAnswerEventCount", {arg(a0)});
}

void TestToolbar::decrementAnswerEventCount()
{
    record("decrementAnswerEventCount", {});
}

void TestToolbar::resetAnswerEventCount()
{
    record("resetAnswerEventCount", {});
    // The increment, decrement and get operations for answer events do not run their base
    // versions, but the reset does, so base code that belongs to the reset still takes effect.
    IMainToolbarWindow::resetAnswerEventCount();
}

// The references are logged but not assigned. A caller that reads them afterwards gets back what
// it passed: a flag that was false stays false, whatever int result supplies.
int TestToolbar::getAnswerEventCount(bool &a0, bool &a1, bool &a2, QString &a3)
{
    record("getAnswerEventCount", {arg(a0), arg(a1), arg(a2), arg(a3)});
    return result<int>("getAnswerEventCount");
}

// Clearing and setting are logged under two names and no flag is kept, so the order of the entries
// is what tells which came last.
void TestToolbar::clearNetworkErrorDuringPolling()
{
    record("clearNetworkErrorDuringPolling", {});
}

void TestToolbar::setNetworkErrorDuringPolling()
{
    record("setNetworkErrorDuringPolling", {});
}

void TestToolbar::clearPusherError()
{
    record("clearPusherError", {});
}

void TestToolbar::setPusherError()
{
    record("setPusherError", {});
}

void TestToolbar::incrementParticipantJoinedEventCount(QString a0, QString a1)
{
    record("incrementParticipantJoinedEventCount", {arg(a0), arg(a1)});
}

void TestToolbar::decrementParticipantJoinedEventCount()
{
    record("decrementParticipantJoinedEventCount", {});
}

// Stops at the log entry, whereas resetAnswerEventCount also runs its base version. The two
// counters are therefore not handled alike.
void TestToolbar::clearParticipantJoinedEventCount()
{
    record("clearParticipantJoinedEventCount", {});
}

// As with getAnswerEventCount, the reference parameters come back unchanged, and code that treats
// them as outputs sees its own starting values.
int TestToolbar::getParticipantJoinedEventCount(bool &a0, bool &a1, QString &a2)
{
    record("getParticipantJoinedEventCount", {arg(a0), arg(a1), arg(a2)});
    return result<int>("getParticipantJoinedEventCount");
}

void TestToolbar::updateParticipantCount(QJsonDocument a0)
{
    record("updateParticipantCount", {arg(a0)});
}

// ---- Model updates and course kind
void TestToolbar::updateQuestionTypesForToolbar(bool a0)
{
    record("updateQuestionTypesForToolbar", {arg(a0)});
}

// Counts nothing. The bool comes from result, and a true answer does not cause a call to
// handlePresentGroupsCountChanged.
bool TestToolbar::updatePresentGroupsCount()
{
    record("updatePresentGroupsCount", {});
    return result<bool>("updatePresentGroupsCount");
}

bool TestToolbar::updateConfidenceRatingSummary(QString a0)
{
    record("updateConfidenceRatingSummary", {arg(a0)});
    return result<bool>("updateConfidenceRatingSummary");
}

// The name reaches result, but a0 and a1 do not, so calls with two different strings draw on the
// same named answer. The logged arguments are what tells such calls apart.
bool TestToolbar::updateVotes(QString a0, bool a1)
{
    record("updateVotes", {arg(a0), arg(a1)});
    return result<bool>("updateVotes");
}

clsSelectCapture *TestToolbar::getSelectCapture()
{
    record("getSelectCapture", {});
    return resultOr<clsSelectCapture *>("getSelectCapture", [&] { return IMainToolbarWindow::getSelectCapture(); });
}

// isMobileOnly, isRemoteOnly and isAttendanceOnly are asked under three names, and nothing here
// keeps their answers consistent. A test can end up with two of them true.
bool TestToolbar::isMobileOnly()
{
    record("isMobileOnly", {});
    return resultOr<bool>("isMobileOnly", [&] { return IMainToolbarWindow::isMobileOnly(); });
}

bool TestToolbar::isRemoteOnly()
{
    record("isRemoteOnly", {});
    return resultOr<bool>("isRemoteOnly", [&] { return IMainToolbarWindow::isRemoteOnly(); });
}

bool TestToolbar::isAttendanceOnly()
{
    record("isAttendanceOnly", {});
    return resultOr<bool>("isAttendanceOnly", [&] { return IMainToolbarWindow::isAttendanceOnly(); });
}

// Not tied to onExpandToolbar or setExpansionState. The width comes from result by name, with no
// base version on offer.
int TestToolbar::getExpandedWidth()
{
    record("getExpandedWidth", {});
    return result<int>("getExpandedWidth");
}

// handleFatalError logs its strings and runs no base code, so it does not by itself make this
// answer true.
bool TestToolbar::hadFatalError()
{
    record("hadFatalError", {});
    return resultOr<bool>("hadFatalError", [&] { return IMainToolbarWindow::hadFatalError(); });
}

bool TestToolbar::wasClassStartCancelled()
{
    record("wasClassStartCancelled", {});
    return resultOr<bool>("wasClassStartCancelled", [&] { return IMainToolbarWindow::wasClassStartCancelled(); });
}

// ---- Tools menu, menus, compare window and window hiding
bool TestToolbar::isToolsMenuReactionSettingOn(QString &a0)
{
    record("isToolsMenuReactionSettingOn", {arg(a0)});
    // The string a0 is not filled in. A caller that expects text in it next to the returned bool
    // keeps the string it passed.
    return result<bool>("isToolsMenuReactionSettingOn");
}

// Does not feed isToolsMenuReactionSettingOn, which takes its answer from result. A test that
// needs the setting to change has to change that answer as well.
void TestToolbar::changeToolsMenuReactionSettingToOff()
{
    record("changeToolsMenuReactionSettingToOff", {});
}

void TestToolbar::changeToolsMenuReactionSettingToOn()
{
    record("changeToolsMenuReactionSettingToOn", {});
}

void TestToolbar::changeToolsMenuTimerSettingToHide()
{
    record("changeToolsMenuTimerSettingToHide", {});
}

void TestToolbar::changeToolsMenuTimerSettingToShow()
{
    record("changeToolsMenuTimerSettingToShow", {});
}

void TestToolbar::hideToolsMenu()
{
    record("hideToolsMenu", {});
}

void TestToolbar::hidePollSettingsMenu()
{
    record("hidePollSettingsMenu", {});
}

void TestToolbar::hideMainMoreMenu()
{
    record("hideMainMoreMenu", {});
}

// Not linked to showCompareWindow: after showCompareWindow(true) the answer is still what result
// gives for this name, which need not be true.
bool TestToolbar::isCompareWindowVisible()
{
    record("isCompareWindowVisible", {});
    return result<bool>("isCompareWindowVisible");
}

void TestToolbar::showCompareWindow(bool a0)
{
    record("showCompareWindow", {arg(a0)});
}

// constructReactions creates nothing here, so a pointer returned from this method is not the
// product of that call.
clsVellReactions *TestToolbar::getReactions()
{
    record("getReactions", {});
    return resultOr<clsVellReactions *>("getReactions", [&] { return IMainToolbarWindow::getReactions(); });
}

// Hiding and restoring are not balanced by a counter. Two hides and one restore are three record
// calls, and no window changes its visibility.
void TestToolbar::hideAllWindowsOnDialogOpen()
{
    record("hideAllWindowsOnDialogOpen", {});
}

void TestToolbar::restoreAllWindowsOnDialogClose()
{
    record("restoreAllWindowsOnDialogClose", {});
}

// ---- UI re-initialisation
void TestToolbar::reInitializeUIs()
{
    record("reInitializeUIs", {});
}

// reInitializeUIs runs no base code, so calling it does not alter the base answer offered here.
bool TestToolbar::isUIBuiltForAccessibility()
{
    record("isUIBuiltForAccessibility", {});
    return resultOr<bool>("isUIBuiltForAccessibility", [&] { return IMainToolbarWindow::isUIBuiltForAccessibility(); });
}

QWidget *TestToolbar::getSvgButtonWindow()
{
    record("getSvgButtonWindow", {});
    return resultOr<QWidget *>("getSvgButtonWindow", [&] { return IMainToolbarWindow::getSvgButtonWindow(); });
}

// ---- Toolbar and course handlers
void TestToolbar::showAndRaise()
{
    record("showAndRaise", {});
}

// Logs its own name and does not pass on to showAndRaise, so an exact search for showAndRaise does
// not find this call.
void TestToolbar::showAndRaiseTriggeredBySelectCaptureInAccessibilityMode()
{
    record("showAndRaiseTriggeredBySelectCaptureInAccessibilityMode", {});
}

// The string is logged but not passed to the base, so a getUserId answer that comes from the base
// does not learn of it through this call.
void TestToolbar::onSetUserId(QString a0)
{
    record("onSetUserId", {arg(a0)});
}

// The body does not dereference a1, so a null pointer takes the same path as a real one.
void TestToolbar::handleStartClass(QString a0, clsVellClassInfo *a1)
{
    record("handleStartClass", {arg(a0), arg(a1)});
}

// handleStartClass does not lead here. Both names appear only if the caller makes both calls.
void TestToolbar::handleContinueStartClass(QString a0)
{
    record("handleContinueStartClass", {arg(a0)});
}

void TestToolbar::handleRespondentCountReset(int a0)
{
    record("handleRespondentCountReset", {arg(a0)});
}

// Has the same five parameter types as handleRespondentChanged, so the logged name is what
// separates the two. a3 and a4 are also of one type and are told apart by position alone.
void TestToolbar::handleRespondentCountChanged(int a0, int a1, AnswerBody a2, QMap<QString, int> a3,
                                               QMap<QString, int> a4)
{
    record("handleRespondentCountChanged", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
}

void TestToolbar::handleRespondentChanged(int a0, int a1, AnswerBody a2, QMap<QString, int> a3, QMap<QString, int> a4)
{
    record("handleRespondentChanged", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
}

// Three values of one type: a call with (4, 2, 6) logs 4, 2, 6, and the position is the sole clue
// to which is which.
void TestToolbar::handlePresentGroupsCountChanged(int a0, int a1, int a2)
{
    record("handlePresentGroupsCountChanged", {arg(a0), arg(a1), arg(a2)});
}

// The int is not checked against the map's size. A map with 3 entries and a1 equal to 5 is logged
// as given.
void TestToolbar::handleSubmitQuizMap(QMap<QString, QString> a0, int a1)
{
    record("handleSubmitQuizMap", {arg(a0), arg(a1)});
}

void TestToolbar::handleSubmitQuizCount(int a0)
{
    record("handleSubmitQuizCount", {arg(a0)});
}

void TestToolbar::handleStartSession()
{
    record("handleStartSession", {});
}

void TestToolbar::handleCreateQuiz()
{
    record("handleCreateQuiz", {});
}

void TestToolbar::handleStartQuizzingQuestions(bool a0)
{
    record("handleStartQuizzingQuestions", {arg(a0)});
}

void TestToolbar::handleQuizzingQuestionStartFailure(int a0)
{
    record("handleQuizzingQuestionStartFailure", {arg(a0)});
}

// No timer or queued call is involved. record runs during the call itself, so no event loop has to
// turn before a test can look for the entry.
void TestToolbar::handleDeferredReturnToQuizzing()
{
    record("handleDeferredReturnToQuizzing", {});
}

void TestToolbar::handlePreAuthoredQuizStarted(int a0, QString a1)
{
    record("handlePreAuthoredQuizStarted", {arg(a0), arg(a1)});
}

// Differs from handlePreAuthoredQuizStarted in taking bool where that one takes int. The two types
// convert silently, so calling the wrong one compiles and shows up only as a different name in the
// log.
void TestToolbar::handlePreAuthoredQuizzingQuestions(bool a0, QString a1)
{
    record("handlePreAuthoredQuizzingQuestions", {arg(a0), arg(a1)});
}

void TestToolbar::handleStopSession(int a0)
{
    record("handleStopSession", {arg(a0)});
}

void TestToolbar::handleBeginPolling()
{
    record("handleBeginPolling", {});
}

// The range of a0 is not checked and nothing branches on it, so a negative or unknown value is
// logged like a known one. startPollByType is not called.
void TestToolbar::handleBeginPollingByType(int a0)
{
    record("handleBeginPollingByType", {arg(a0)});
}

void TestToolbar::handleContinuePollingByType()
{
    record("handleContinuePollingByType", {});
}

void TestToolbar::handleBeginQuizzingByType(int a0, bool a1)
{
    record("handleBeginQuizzingByType", {arg(a0), arg(a1)});
}

// The added string a2 comes last, so positions 0 and 1 line up with handleBeginQuizzingByType.
void TestToolbar::handleBeginPreAuthoredQuizzingByType(int a0, bool a1, QString a2)
{
    record("handleBeginPreAuthoredQuizzingByType", {arg(a0), arg(a1), arg(a2)});
}

void TestToolbar::handleEndPolling()
{
    record("handleEndPolling", {});
}

void TestToolbar::handleStopQuizzingQuestions()
{
    record("handleStopQuizzingQuestions", {});
}

void TestToolbar::handleDeferredReturnToPolling()
{
    record("handleDeferredReturnToPolling", {});
}

// Logs three arguments, where handleShowRosterWindow and handleShowParticipantsWindow log two. The
// extra flag sits at position 2.
void TestToolbar::handleShowResultsWindow(bool a0, int a1, bool a2)
{
    record("handleShowResultsWindow", {arg(a0), arg(a1), arg(a2)});
}

void TestToolbar::handleShowRosterWindow(bool a0, int a1)
{
    record("handleShowRosterWindow", {arg(a0), arg(a1)});
}

void TestToolbar::handleShowParticipantsWindow(bool a0, int a1)
{
    record("handleShowParticipantsWindow", {arg(a0), arg(a1)});
}

void TestToolbar::handleSetLocation(bool a0, int a1)
{
    record("handleSetLocation", {arg(a0), arg(a1)});
}

void TestToolbar::handleWorkspaceActiveSpaceDidChange()
{
    record("handleWorkspaceActiveSpaceDidChange", {});
}

// A confirmation of true starts nothing and false cancels nothing; a0 goes to the log in both
// cases.
void TestToolbar::handlePollQuestionStartConfirmation(bool a0)
{
    record("handlePollQuestionStartConfirmation", {arg(a0)});
}

void TestToolbar::handlePollQuestionStopConfirmation(bool a0)
{
    record("handlePollQuestionStopConfirmation", {arg(a0)});
}

void TestToolbar::handleQuizzingQuestionStartConfirmation(bool a0)
{
    record("handleQuizzingQuestionStartConfirmation", {arg(a0)});
}

void TestToolbar::handleQuizzingQuestionStopConfirmation(bool a0)
{
    record("handleQuizzingQuestionStopConfirmation", {arg(a0)});
}

// Takes the same types as handleUIRetryDialog, but neither calls the other, so a test has to look
// for the right one of the two names.
void TestToolbar::handleRetryDialog(clsPollingQuestionWorker *a0, QString a1)
{
    record("handleRetryDialog", {arg(a0), arg(a1)});
}

void TestToolbar::handleDeferredCleanup()
{
    record("handleDeferredCleanup", {});
}

void TestToolbar::handleFatalError(QString a0, QString a1)
{
    record("handleFatalError", {arg(a0), arg(a1)});
}

void TestToolbar::handleQuestionListVisibilityChange(bool a0, int a1)
{
    record("handleQuestionListVisibilityChange", {arg(a0), arg(a1)});
}

void TestToolbar::handleAccordionResponseVisibilityChange(bool a0, int a1, int a2)
{
    record("handleAccordionResponseVisibilityChange", {arg(a0), arg(a1), arg(a2)});
}

void TestToolbar::handleClickSequenceCompleteQuiet()
{
    record("handleClickSequenceCompleteQuiet", {});
}

// Sends no signal: the call ends with its log entry, so code that waits for a signal is not woken
// by it.
void TestToolbar::handleSendGradeChangedSignalFromPusherEvent()
{
    record("handleSendGradeChangedSignalFromPusherEvent", {});
}

void TestToolbar::handleCompareWindowClosed()
{
    record("handleCompareWindowClosed", {});
}

// Deletes nothing. A compare window that a test has made is still there afterwards.
void TestToolbar::handleDestroyCompareWindow()
{
    record("handleDestroyCompareWindow", {});
}

void TestToolbar::handleTriggerScreenCaptureWarning()
{
    record("handleTriggerScreenCaptureWarning", {});
}

// The five start operations for the question kinds have no arguments, so the kind is in the name
// alone. MC and MA differ by one letter, and none of the five goes through startPollByType.
void TestToolbar::handlePollingStartMC()
{
    record("handlePollingStartMC", {});
}

void TestToolbar::handlePollingStartMA()
{
    record("handlePollingStartMA", {});
}

void TestToolbar::handlePollingStartNumeric()
{
    record("handlePollingStartNumeric", {});
}

void TestToolbar::handlePollingStartSA()
{
    record("handlePollingStartSA", {});
}

void TestToolbar::handlePollingStartTarget()
{
    record("handlePollingStartTarget", {});
}

void TestToolbar::handlePollingStop()
{
    record("handlePollingStop", {});
}

// No polling state is looked at to choose between start and stop. The flags are logged as passed,
// and neither handlePollingStop nor a start operation follows.
void TestToolbar::handleToggleStartStopPolling(bool a0, bool a1)
{
    record("handleToggleStartStopPolling", {arg(a0), arg(a1)});
}

void TestToolbar::handleToggleResultsChart()
{
    record("handleToggleResultsChart", {});
}

// Next and previous keep no position, so there is no end at which to stop or wrap. Four calls in a
// row log four equal entries.
void TestToolbar::handleSelectNextQuestionType()
{
    record("handleSelectNextQuestionType", {});
}

void TestToolbar::handleSelectPreviousQuestionType()
{
    record("handleSelectPreviousQuestionType", {});
}

void TestToolbar::handleSelectNextQuestionOnResultsChart()
{
    record("handleSelectNextQuestionOnResultsChart", {});
}

void TestToolbar::handleSelectPreviousQuestionOnResultsChart()
{
    record("handleSelectPreviousQuestionOnResultsChart", {});
}

// The string repeats the identifier's spelling, Hilight, letter for letter. A test that searches
// for the name has to use the same spelling.
void TestToolbar::handleHilightNextResponseOnResultsChart()
{
    record("handleHilightNextResponseOnResultsChart", {});
}

void TestToolbar::handleHilightPreviousResponseOnResultsChart()
{
    record("handleHilightPreviousResponseOnResultsChart", {});
}

void TestToolbar::handleSelectNextCorrectAnswer()
{
    record("handleSelectNextCorrectAnswer", {});
}

void TestToolbar::handleSelectExpandToolbar()
{
    record("handleSelectExpandToolbar", {});
}

void TestToolbar::handleSelectCollapseToolbar()
{
    record("handleSelectCollapseToolbar", {});
}

// Keeps no expanded state, so two toggles in a row look the same, and neither turns into
// handleSelectExpandToolbar or handleSelectCollapseToolbar.
void TestToolbar::handleToggleToolbarExpandedState()
{
    record("handleToggleToolbarExpandedState", {});
}

// The three setup-cancel operations log under three names and share no path. A check that some
// setup was cancelled has to look for each of them.
void TestToolbar::handleQuizzingSetupCancelClicked()
{
    record("handleQuizzingSetupCancelClicked", {});
}

void TestToolbar::handleQuizzingV2SetupCancelClicked()
{
    record("handleQuizzingV2SetupCancelClicked", {});
}

void TestToolbar::handleQuizzingWithPreAuthoredSetupCancelClicked()
{
    record("handleQuizzingWithPreAuthoredSetupCancelClicked", {});
}

void TestToolbar::handleCreateQuizCompleted(bool a0)
{
    record("handleCreateQuizCompleted", {arg(a0)});
}

void TestToolbar::handleStartPreAuthoredQuizCompleted(bool a0, QString a1)
{
    record("handleStartPreAuthoredQuizCompleted", {arg(a0), arg(a1)});
}

// The start of a question and its end are not matched here. Both this method and
// handleSessionQuestionEndEventReceived log their string at position 0, which is where a test can
// compare them.
void TestToolbar::handleSessionQuestionEventReceived(QString a0, int a1, bool a2)
{
    record("handleSessionQuestionEventReceived", {arg(a0), arg(a1), arg(a2)});
}

void TestToolbar::handleSessionQuestionEndEventReceived(QString a0)
{
    record("handleSessionQuestionEndEventReceived", {arg(a0)});
}

void TestToolbar::handleSessionSlideEventReceived(QString a0, QString a1)
{
    record("handleSessionSlideEventReceived", {arg(a0), arg(a1)});
}

void TestToolbar::handleSessionToggleResultsEventReceived(QString a0)
{
    record("handleSessionToggleResultsEventReceived", {arg(a0)});
}

void TestToolbar::handleSessionEndInstructorEventReceived(QString a0, bool a1)
{
    record("handleSessionEndInstructorEventReceived", {arg(a0), arg(a1)});
}

// Identifier and string share the spelling Questoin. They have to change together, along with the
// tests that look for the name.
void TestToolbar::handleAllQuestoinImagesDownloadedForResumedSession()
{
    record("handleAllQuestoinImagesDownloadedForResumedSession", {});
}

// ---- Menu focus, screens, feature-flag changes, reactions switching, focus frame and tools menu
void TestToolbar::handleMenuLostFocus()
{
    record("handleMenuLostFocus", {});
}

void TestToolbar::handleMainMoreMenuLostFocus()
{
    record("handleMainMoreMenuLostFocus", {});
}

void TestToolbar::handleMenuTabPressed(bool a0)
{
    record("handleMenuTabPressed", {arg(a0)});
}

void TestToolbar::handleToolsMenuLostFocus()
{
    record("handleToolsMenuLostFocus", {});
}

void TestToolbar::handleToolsMenuTabPressed(bool a0)
{
    record("handleToolsMenuTabPressed", {arg(a0)});
}

// Calling showToolsMenu or hideToolsMenu does not produce the shown and hidden notices; those are
// logged only when they are called themselves.
void TestToolbar::handleToolsMenuShown()
{
    record("handleToolsMenuShown", {});
}

void TestToolbar::handleToolsMenuHidden()
{
    record("handleToolsMenuHidden", {});
}

// Separate from handleApplicationScreenRemoved, which takes the same pointer type. The screen is
// not dereferenced in this body.
void TestToolbar::handleScreenRemoved(QScreen *a0)
{
    record("handleScreenRemoved", {arg(a0)});
}

void TestToolbar::handleSelectCaptureOrSecondFeatureFlagChanged(bool a0, bool a1)
{
    record("handleSelectCaptureOrSecondFeatureFlagChanged", {arg(a0), arg(a1)});
}

void TestToolbar::handleUpdateButtonImageFeatureFlagChanged(bool a0)
{
    record("handleUpdateButtonImageFeatureFlagChanged", {arg(a0)});
}

void TestToolbar::handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(bool a0)
{
    record("handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange", {arg(a0)});
}

void TestToolbar::handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(bool a0)
{
    record("handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange", {arg(a0)});
}

// updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange, the same name without the leading
// handle, is an operation of its own and is not called from here.
void TestToolbar::handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange()
{
    record("handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange", {});
}

void TestToolbar::updateMultiControllerFeatureFlag()
{
    record("updateMultiControllerFeatureFlag", {});
}

void TestToolbar::handleUpdateRosterAccessColumn()
{
    record("handleUpdateRosterAccessColumn", {});
}

void TestToolbar::handleQuestionTypeComboSelectionChanged(QString a0)
{
    record("handleQuestionTypeComboSelectionChanged", {arg(a0)});
}

void TestToolbar::handleCancelReactionsStateSwitch()
{
    record("handleCancelReactionsStateSwitch", {});
}

void TestToolbar::handleRetryReactionsStateSwitch()
{
    record("handleRetryReactionsStateSwitch", {});
}

// The decision is logged without a switch on its value, so a further enumerator needs no new
// branch in this body.
void TestToolbar::handleDecidedClassResume(Decision::DECIDED_t a0)
{
    record("handleDecidedClassResume", {arg(a0)});
}

void TestToolbar::handleResumeReactions()
{
    record("handleResumeReactions", {});
}

// Logs under the same name as the overload below. The argument list tells them apart:
// updateFocusFrame() gives an empty list, while updateFocusFrame(nullptr) picks the pointer
// overload and gives a list of one.
void TestToolbar::updateFocusFrame()
{
    record("updateFocusFrame", {});
}

void TestToolbar::updateFocusFrame(QWidget *a0)
{
    record("updateFocusFrame", {arg(a0)});
}

void TestToolbar::hideFocusFrame()
{
    record("hideFocusFrame", {});
}

void TestToolbar::addMainToolbarToolsActionButton()
{
    record("addMainToolbarToolsActionButton", {});
}

// The rectangle is not measured from the button that getMainToolsButton returns. The two answers
// are supplied separately, so a test that needs them to agree has to set them up that way.
QRect TestToolbar::getToolsButtonRect()
{
    record("getToolsButtonRect", {});
    return result<QRect>("getToolsButtonRect");
}

clsMainToolbarSvgButton *TestToolbar::getMainToolsButton()
{
    record("getMainToolsButton", {});
    return result<clsMainToolbarSvgButton *>("getMainToolsButton");
}

void TestToolbar::addToolsMenuOnMainToolbar()
{
    record("addToolsMenuOnMainToolbar", {});
}

void TestToolbar::reInitializeToolsMenuOnMainToolbar()
{
    record("reInitializeToolsMenuOnMainToolbar", {});
}

void TestToolbar::reInitializeCustomCombos()
{
    record("reInitializeCustomCombos", {});
}

void TestToolbar::resetToolsMenuSettings()
{
    record("resetToolsMenuSettings", {});
}

void TestToolbar::updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange()
{
    record("updateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange", {});
}

// ---- Course id, show and hide, animation, buttons, application and screen events
int TestToolbar::onSetCourseId(QString a0)
{
    record("onSetCourseId", {arg(a0)});
    // The int does not depend on a0, so an empty id is answered like any other. getCourseId learns
    // nothing from this call either, because no base code runs.
    return result<int>("onSetCourseId");
}

// Not reached from onSetCourseId. A caller that continues makes this call itself and gets an
// answer under a second name.
int TestToolbar::continueOnSetCourseId(QString a0)
{
    record("continueOnSetCourseId", {arg(a0)});
    return result<int>("continueOnSetCourseId");
}

void TestToolbar::onShowHide(bool a0)
{
    record("onShowHide", {arg(a0)});
}

void TestToolbar::justShowHide(bool a0)
{
    record("justShowHide", {arg(a0)});
}

void TestToolbar::resetCourseStartDecision()
{
    record("resetCourseStartDecision", {});
}

// Schedules no further frame, so one call makes one record call and no chain of frames starts.
void TestToolbar::onAnimationFrame()
{
    record("onAnimationFrame", {});
}

void TestToolbar::onExpandToolbar(bool a0)
{
    record("onExpandToolbar", {arg(a0)});
}

void TestToolbar::onCollapseToolbar()
{
    record("onCollapseToolbar", {});
}

void TestToolbar::onGlobalCursor(QPoint a0)
{
    record("onGlobalCursor", {arg(a0)});
}

void TestToolbar::onKillAllTooltips()
{
    record("onKillAllTooltips", {});
}

// The string is not matched with a button, so an unknown or empty one is logged in the same way as
// a real one.
void TestToolbar::handleActionButton(QString a0)
{
    record("handleActionButton", {arg(a0)});
}

void TestToolbar::handleApplicationStateChange(Qt::ApplicationState a0)
{
    record("handleApplicationStateChange", {arg(a0)});
}

void TestToolbar::handleApplicationScreenAdded(QScreen *a0)
{
    record("handleApplicationScreenAdded", {arg(a0)});
}

void TestToolbar::handleApplicationScreenRemoved(QScreen *a0)
{
    record("handleApplicationScreenRemoved", {arg(a0)});
}

void TestToolbar::handleApplicationPrimaryScreenChange(QScreen *a0)
{
    record("handleApplicationPrimaryScreenChange", {arg(a0)});
}

// The count is not compared with the calls to handleApplicationScreenAdded and
// handleApplicationScreenRemoved. Two additions followed by a count of 1 are logged as they come.
void TestToolbar::handleDesktopWidgetScreenCountChange(int a0)
{
    record("handleDesktopWidgetScreenCountChange", {arg(a0)});
}

void TestToolbar::handleCountdownTimeout()
{
    record("handleCountdownTimeout", {});
}

void TestToolbar::handleMainDuruvButtonClick(bool a0, bool a1)
{
    record("handleMainDuruvButtonClick", {arg(a0), arg(a1)});
}

void TestToolbar::handleMainPollingButtonClick()
{
    record("handleMainPollingButtonClick", {});
}

void TestToolbar::handleMainQuizzingButtonClick()
{
    record("handleMainQuizzingButtonClick", {});
}

void TestToolbar::handleMainAttendeesButtonClick()
{
    record("handleMainAttendeesButtonClick", {});
}

void TestToolbar::handleMainExitButtonClick()
{
    record("handleMainExitButtonClick", {});
}

void TestToolbar::handleMainGroupsButtonClick()
{
    record("handleMainGroupsButtonClick", {});
}

void TestToolbar::handleMainToolsButtonClick()
{
    record("handleMainToolsButtonClick", {});
}

void TestToolbar::handleMainMoreButtonClick()
{
    record("handleMainMoreButtonClick", {});
}

// The int is not translated into one of the named button operations: handleMainButtonClicked(2)
// logs this name with the argument 2 and nothing like handleMainPollingButtonClick.
void TestToolbar::handleMainButtonClicked(int a0)
{
    record("handleMainButtonClicked", {arg(a0)});
}

// The event is neither accepted nor ignored here, so the body leaves its accepted state as the
// sender set it. Qt events often live no longer than their dispatch, so a test should not count on
// reading one after the call.
void TestToolbar::handleForwardedMouseMove(QMouseEvent *a0)
{
    record("handleForwardedMouseMove", {arg(a0)});
}

void TestToolbar::handleForwardedMousePress(QMouseEvent *a0)
{
    record("handleForwardedMousePress", {arg(a0)});
}

void TestToolbar::handleForwardedMouseRelease(QMouseEvent *a0)
{
    record("handleForwardedMouseRelease", {arg(a0)});
}

// Three menus report a changed setting with the same pair of strings, and the logged name tells
// which menu it was. That is why the three names must stay distinct.
void TestToolbar::handleMenuSettingChanged(QString a0, QString a1)
{
    record("handleMenuSettingChanged", {arg(a0), arg(a1)});
}

void TestToolbar::handleMainToolsSettingChanged(QString a0, QString a1)
{
    record("handleMainToolsSettingChanged", {arg(a0), arg(a1)});
}

void TestToolbar::handleMainMoreMenuSettingChanged(QString a0, QString a1)
{
    record("handleMainMoreMenuSettingChanged", {arg(a0), arg(a1)});
}

// Does not lead to applyTheme, and the theme is not read in this body.
void TestToolbar::handleThemeChange(clsVellTheme *a0)
{
    record("handleThemeChange", {arg(a0)});
}

void TestToolbar::handleReceivedUserProfile(QString a0, QJsonDocument a1)
{
    record("handleReceivedUserProfile", {arg(a0), arg(a1)});
}

void TestToolbar::handleNetworkOperationSuspensionCancelled()
{
    record("handleNetworkOperationSuspensionCancelled", {});
}

// A call with (12, 30, true, false) logs those four values in that order. The two numbers are not
// checked against each other, so (30, 12, true, false) passes as well.
void TestToolbar::handleAttendanceCountsReceived(int a0, int a1, bool a2, bool a3)
{
    record("handleAttendanceCountsReceived", {arg(a0), arg(a1), arg(a2), arg(a3)});
}

void TestToolbar::handleAttendanceSessionGeolocationSuspendChanged(QString a0, QString a1, bool a2)
{
    record("handleAttendanceSessionGeolocationSuspendChanged", {arg(a0), arg(a1), arg(a2)});
}

void TestToolbar::handleParticipantsCountsReceived(int a0)
{
    record("handleParticipantsCountsReceived", {arg(a0)});
}

void TestToolbar::handleLowerWindowShown()
{
    record("handleLowerWindowShown", {});
}

void TestToolbar::handleLowerWindowHidden()
{
    record("handleLowerWindowHidden", {});
}

void TestToolbar::handleAssertScreenPlacement()
{
    record("handleAssertScreenPlacement", {});
}

void TestToolbar::handleBackToPrevCollapsedPosition()
{
    record("handleBackToPrevCollapsedPosition", {});
}

void TestToolbar::handleToolbarExpansionEmitted()
{
    record("handleToolbarExpansionEmitted", {});
}

void TestToolbar::handleSetToolbarExpansionDone()
{
    record("handleSetToolbarExpansionDone", {});
}

void TestToolbar::handleClearCodeTriggeredMove()
{
    record("handleClearCodeTriggeredMove", {});
}

void TestToolbar::handleUIRetryDialog(clsPollingQuestionWorker *a0, QString a1)
{
    record("handleUIRetryDialog", {arg(a0), arg(a1)});
}

void TestToolbar::handleDisableStopButton()
{
    record("handleDisableStopButton", {});
}

// The steps before, during and after a capture are separate calls that no body here links or puts
// in order. The order of the log entries is what shows whether the caller kept the sequence.
void TestToolbar::handlePreScreenCapture(bool a0)
{
    record("handlePreScreenCapture", {arg(a0)});
}

void TestToolbar::handleScreenCaptureAgain()
{
    record("handleScreenCaptureAgain", {});
}

void TestToolbar::handleScreenCapture(bool a0)
{
    record("handleScreenCapture", {arg(a0)});
}

void TestToolbar::handlePostScreenCapture(bool a0)
{
    record("handlePostScreenCapture", {arg(a0)});
}

// ---- Course actions and session control
void TestToolbar::handleExitAction()
{
    record("handleExitAction", {});
}

// handleExitAction does not come here by itself, and a0 false is logged in the same way as true,
// with no exit in either case.
void TestToolbar::handleExitActionConfirmed(bool a0)
{
    record("handleExitActionConfirmed", {arg(a0)});
}

void TestToolbar::handleResultsButtonEnable(bool a0)
{
    record("handleResultsButtonEnable", {arg(a0)});
}

void TestToolbar::handleQuizzingResultsButtonEnable(bool a0)
{
    record("handleQuizzingResultsButtonEnable", {arg(a0)});
}

// Start and stop share one name, so the logged int is all a test has for telling calls apart.
void TestToolbar::handleSessionStartStop(int a0)
{
    record("handleSessionStartStop", {arg(a0)});
}

void TestToolbar::handleSocketDisconnectError()
{
    record("handleSocketDisconnectError", {});
}

void TestToolbar::handleSystemSleep()
{
    record("handleSystemSleep", {});
}

void TestToolbar::handleSystemWake()
{
    record("handleSystemWake", {});
}

// Does not go on to handleContinuePollQuestionStopRequested. That one has no parameters, so the
// string can be checked in this entry but not in that one.
void TestToolbar::handlePollQuestionStopRequested(QString a0)
{
    record("handlePollQuestionStopRequested", {arg(a0)});
}

void TestToolbar::handleContinuePollQuestionStopRequested()
{
    record("handleContinuePollQuestionStopRequested", {});
}

void TestToolbar::handleQuizQuestionStopRequested(QString a0)
{
    record("handleQuizQuestionStopRequested", {arg(a0)});
}

// a2 and a3 are both QMap<QString, int>, so swapping them in the list would compile, whereas a4
// maps to QString.
void TestToolbar::handleAnswersReceived(QString a0, AnswerBody a1, QMap<QString, int> a2, QMap<QString, int> a3,
                                        QMap<QString, QString> a4)
{
    record("handleAnswersReceived", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
}

// The map holds unsigned values, unlike the int maps of handleAnswersReceived, so arg has to
// accept both map types.
void TestToolbar::handleConfidenceRatingSummaryReceived(QString a0, ConfidenceRatingSummaryBody a1,
                                                        QMap<QString, unsigned int> a2)
{
    record("handleConfidenceRatingSummaryReceived", {arg(a0), arg(a1), arg(a2)});
}

// Shares its five parameter types with handleAllQuestionsReceivedForQuizzingAfterReconnection, so
// the name separates the two. The JSON is not opened here, and an empty object or array is logged
// as it is.
void TestToolbar::handleAllQuestionsReceivedForResumedClass(QString a0, int a1, QJsonObject a2, QString a3,
                                                            QJsonArray a4)
{
    record("handleAllQuestionsReceivedForResumedClass", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
}

void TestToolbar::handleAllQuestionsReceivedForQuizzingAfterReconnection(QString a0, int a1, QJsonObject a2, QString a3,
                                                                         QJsonArray a4)
{
    record("handleAllQuestionsReceivedForQuizzingAfterReconnection", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
}

// Logs six arguments, not five. The extra int comes last, so positions 0 to 4 have the same types
// as in handleAllQuestionsReceivedForResumedClass.
void TestToolbar::handleAllParticipantsReceivedForResumedClass(QString a0, int a1, QJsonObject a2, QString a3,
                                                               QJsonArray a4, int a5)
{
    record("handleAllParticipantsReceivedForResumedClass", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5)});
}

// Of the four activity operations, this is the one with a trailing int a5; the other three end at
// a4.
void TestToolbar::handleActivityAllQuestionsReceivedForResumedClass(QString a0, int a1, QJsonObject a2, QString a3,
                                                                    QJsonArray a4, int a5)
{
    record("handleActivityAllQuestionsReceivedForResumedClass", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5)});
}

void TestToolbar::handleActivityAllQuestionsReceivedForQuizzingAfterReconnection(QString a0, int a1, QJsonObject a2,
                                                                                 QString a3, QJsonArray a4)
{
    record("handleActivityAllQuestionsReceivedForQuizzingAfterReconnection",
           {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
}

// The other activity operations do not route through this one. Each logs itself directly, so this
// name appears only when it is called.
void TestToolbar::handleActivityAllQuestionsReceivedForCommonPart(QString a0, int a1, QJsonObject a2, QString a3,
                                                                  QJsonArray a4)
{
    record("handleActivityAllQuestionsReceivedForCommonPart", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
}

void TestToolbar::handleActivityAllQuestionsConfidencesReceivedForResumedClass(QString a0, int a1, QJsonObject a2,
                                                                               QString a3, QJsonArray a4)
{
    record("handleActivityAllQuestionsConfidencesReceivedForResumedClass",
           {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4)});
}

void TestToolbar::handleAllQuestionsReceived(bool a0, QString a1, QJsonArray a2, int a3, QString a4, int a5, double a6,
                                             double a7, bool a8)
{
    record("handleAllQuestionsReceived",
           {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5), arg(a6), arg(a7), arg(a8)});
}

void TestToolbar::handleAllQuestionsStarted(int a0, bool a1, QString a2, QJsonArray a3, QJsonArray a4, int a5,
                                            QString a6, int a7, double a8, double a9, bool a10)
{
    // By type this is the list of handleAllQuestionsReceived with an int added in front and a
    // second QJsonArray added at position 4. The first double, at position 6 there, is therefore
    // at position 8 here, and the last flag moves from 8 to 10.
    record("handleAllQuestionsStarted",
           {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5), arg(a6), arg(a7), arg(a8), arg(a9), arg(a10)});
}

void TestToolbar::handleReceivedClassSessionId(QString a0)
{
    record("handleReceivedClassSessionId", {arg(a0)});
}

// The document is at position 0 here, but at position 1 in handleReceivedUserProfile, which logs a
// string before it.
void TestToolbar::handleUpdatedUserProfile(QJsonDocument a0)
{
    record("handleUpdatedUserProfile", {arg(a0)});
}

void TestToolbar::handleUpdatedCourseSettings(clsVellCourseSettings const &a0)
{
    record("handleUpdatedCourseSettings", {arg(a0)});
}

void TestToolbar::handleReceivedClassStatus(QJsonDocument a0)
{
    record("handleReceivedClassStatus", {arg(a0)});
}

void TestToolbar::handleFailedUserProfile(QString a0)
{
    record("handleFailedUserProfile", {arg(a0)});
}

void TestToolbar::handleFailedCourseSettings(QString a0)
{
    record("handleFailedCourseSettings", {arg(a0)});
}

void TestToolbar::handleFailedClassStatus(QString a0)
{
    record("handleFailedClassStatus", {arg(a0)});
}

// A timeout is logged under its own name and not under handleFailedClassStatus as well. A test
// that counts failures has to add up both names.
void TestToolbar::handleFailedClassStatusDueToTimeout(QString a0)
{
    record("handleFailedClassStatusDueToTimeout", {arg(a0)});
}

void TestToolbar::handleQuestionDeletionStarted(clsQuestionResults *a0)
{
    record("handleQuestionDeletionStarted", {arg(a0)});
}

// Neither deletion operation deletes the object behind a0, so a completed deletion leaves the
// object in place whatever a1 says.
void TestToolbar::handleQuestionDeletionCompleted(clsQuestionResults *a0, bool a1)
{
    record("handleQuestionDeletionCompleted", {arg(a0), arg(a1)});
}

// The flag comes first and the pointer second, the reverse of handleQuestionDeletionCompleted.
// Position 0 therefore means something different in the two entries.
void TestToolbar::handleEnterLeaveTargetGrading(bool a0, clsQuestionResults *a1)
{
    record("handleEnterLeaveTargetGrading", {arg(a0), arg(a1)});
}

void TestToolbar::handleShowCompareWindow(int a0, bool a1)
{
    record("handleShowCompareWindow", {arg(a0), arg(a1)});
}

void TestToolbar::handleGripperMouseDown(SizeGripperTypes::_GripperType a0)
{
    record("handleGripperMouseDown", {arg(a0)});
}

// Pressing logs the gripper type alone, while moving and releasing add a point. No drag state is
// kept, so a move without an earlier press is logged too.
void TestToolbar::handleGripperMouseMove(SizeGripperTypes::_GripperType a0, QPoint a1)
{
    record("handleGripperMouseMove", {arg(a0), arg(a1)});
}

void TestToolbar::handleGripperMouseUp(SizeGripperTypes::_GripperType a0, QPoint a1)
{
    record("handleGripperMouseUp", {arg(a0), arg(a1)});
}

// The time is logged as given and no clock is read, so the caller decides its value and a test can
// work with a fixed one.
void TestToolbar::handleNetworkStateChange(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t a0, QString a1, QDateTime a2)
{
    record("handleNetworkStateChange", {arg(a0), arg(a1), arg(a2)});
}

void TestToolbar::handleScreenChange()
{
    record("handleScreenChange", {});
}

void TestToolbar::handleRestoreToolbarSavedDisplayMode()
{
    record("handleRestoreToolbarSavedDisplayMode", {});
}

void TestToolbar::handleRestoreToolbarDefaultDisplayMode()
{
    record("handleRestoreToolbarDefaultDisplayMode", {});
}

void TestToolbar::handleConfidenceCountdownTimedout()
{
    record("handleConfidenceCountdownTimedout", {});
}

void TestToolbar::handleGroupsModalClosed(bool a0)
{
    record("handleGroupsModalClosed", {arg(a0)});
}

// An ordinary call that ends with its log entry; nothing is emitted in the body.
void TestToolbar::emit_onGroupsStatusChangedToActive()
{
    record("emit_onGroupsStatusChangedToActive", {});
}

void TestToolbar::handleContinueShowScreenShotIndicatorDlg()
{
    record("handleContinueShowScreenShotIndicatorDlg", {});
}

void TestToolbar::handleEnableStopQuizButton()
{
    record("handleEnableStopQuizButton", {});
}

void TestToolbar::handleReactionsStateSwitchRequestComplete(bool a0, bool a1)
{
    record("handleReactionsStateSwitchRequestComplete", {arg(a0), arg(a1)});
}

void TestToolbar::handleReactionsStatusReceivedForResume(bool a0)
{
    record("handleReactionsStatusReceivedForResume", {arg(a0)});
}

// The nested list goes in as one argument, so the entry has a single position however many rows a0
// has, even none.
void TestToolbar::handleReactionsConfigRequestComplete(QList<QList<QString>> a0)
{
    record("handleReactionsConfigRequestComplete", {arg(a0)});
}

void TestToolbar::handleReactionsSubscriptionSucceeded()
{
    record("handleReactionsSubscriptionSucceeded", {});
}

void TestToolbar::handleEscapeKeyPressedOnRosterWindow()
{
    record("handleEscapeKeyPressedOnRosterWindow", {});
}

void TestToolbar::handleEscapeKeyPressedOnParticipantsWindow()
{
    record("handleEscapeKeyPressedOnParticipantsWindow", {});
}

// ---- Parser threads
void TestToolbar::stopWebSocketBinaryMessageParser()
{
    record("stopWebSocketBinaryMessageParser", {});
}

// Starts no thread, and neither do the other launch operations, so they leave nothing running that
// must be stopped or joined before the object goes away.
void TestToolbar::launchWebSocketBinaryMessageParser()
{
    record("launchWebSocketBinaryMessageParser", {});
}

// The partner of this call is launchAnswerEventsParser, whose name ends differently. Stopping
// without an earlier launch is just another entry, since no thread is involved.
void TestToolbar::stopAnswerEventsThread()
{
    record("stopAnswerEventsThread", {});
}

void TestToolbar::launchAnswerEventsParser()
{
    record("launchAnswerEventsParser", {});
}

void TestToolbar::stopParticipantJoinedEventsThread()
{
    record("stopParticipantJoinedEventsThread", {});
}

void TestToolbar::launchParticipantJoinedEventsParser()
{
    record("launchParticipantJoinedEventsParser", {});
}

void TestToolbar::stopAttendanceEventsThread()
{
    record("stopAttendanceEventsThread", {});
}

void TestToolbar::launchAttendanceEventsParser()
{
    record("launchAttendanceEventsParser", {});
}

// ---- Window shell and UI building operations
bool TestToolbar::assertScreenPlacement(int a0)
{
    record("assertScreenPlacement", {arg(a0)});
    return result<bool>("assertScreenPlacement");
}

void TestToolbar::setExpansionState(bool a0, bool a1)
{
    record("setExpansionState", {arg(a0), arg(a1)});
}

bool TestToolbar::saveRestorePosition(bool a0)
{
    record("saveRestorePosition", {arg(a0)});
    // The flag does not reach result, so saveRestorePosition(true) and saveRestorePosition(false)
    // draw on the same named answer.
    return result<bool>("saveRestorePosition");
}

void TestToolbar::CourseAssertExistence()
{
    record("CourseAssertExistence", {});
}

// Creates no course object and makes no connection, so there is nothing for
// CourseDisconnectAndDelete to undo.
void TestToolbar::CourseCreateAndConnect(QString a0, QString a1, bool a2)
{
    record("CourseCreateAndConnect", {arg(a0), arg(a1), arg(a2)});
}

void TestToolbar::CourseDisconnectAndDelete()
{
    record("CourseDisconnectAndDelete", {});
}

void TestToolbar::UpdateLastMouseEvent()
{
    record("UpdateLastMouseEvent", {});
}

void TestToolbar::ReconstructWindowMask(QSize a0)
{
    record("ReconstructWindowMask", {arg(a0)});
}

void TestToolbar::captureMouse(int a0)
{
    record("captureMouse", {arg(a0)});
}

void TestToolbar::releaseMouse()
{
    record("releaseMouse", {});
}

bool TestToolbar::isMouseCaptured()
{
    record("isMouseCaptured", {});
    // captureMouse and releaseMouse run no base code, so a capture logged before this call does
    // not show in the base answer offered here.
    return resultOr<bool>("isMouseCaptured", [&] { return IMainToolbarWindow::isMouseCaptured(); });
}

void TestToolbar::setEnabledAllButtons(bool a0)
{
    record("setEnabledAllButtons", {arg(a0)});
}

// The mode is logged but not stored or passed to the base, so isQuizDisplayMode does not follow
// from it.
void TestToolbar::enterToolbarDisplayMode(IMainToolbarWindow::MODE_t a0, bool a1)
{
    record("enterToolbarDisplayMode", {arg(a0), arg(a1)});
}

void TestToolbar::applyToActionButtons(QString a0, QChar a1)
{
    record("applyToActionButtons", {arg(a0), arg(a1)});
}

// Nine arguments: strings at positions 0 to 4, the rectangle at 5, the colours at 6 and 7 and a
// last string at 8. No button is created, and later modify or delete calls are not checked against
// this one.
void TestToolbar::addActionButton(QString a0, QString a1, QString a2, QString a3, QString a4, QRect a5, QColor a6,
                                  QColor a7, QString a8)
{
    record("addActionButton", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5), arg(a6), arg(a7), arg(a8)});
}

void TestToolbar::deleteActionButton(QString a0, QString a1)
{
    record("deleteActionButton", {arg(a0), arg(a1)});
}

// The theme pointer stands at position 2, in the middle of the strings.
void TestToolbar::modifyActionButton(QString a0, QString a1, clsVellTheme *a2, QString a3, QString a4, QString a5)
{
    record("modifyActionButton", {arg(a0), arg(a1), arg(a2), arg(a3), arg(a4), arg(a5)});
}

void TestToolbar::setupUIElementsForToolbar()
{
    record("setupUIElementsForToolbar", {});
}

void TestToolbar::setupMainToolbarButtons()
{
    record("setupMainToolbarButtons", {});
}

void TestToolbar::setupUIElementsForToolbarWithNewImage()
{
    record("setupUIElementsForToolbarWithNewImage", {});
}

void TestToolbar::updateUIElementsForToolbarOnImageChange()
{
    record("updateUIElementsForToolbarOnImageChange", {});
}

// Close in name to handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange, but neither calls
// the other, and this one carries no flag value.
void TestToolbar::updateUIElementsForToolbarOnGroupsFlagChange()
{
    record("updateUIElementsForToolbarOnGroupsFlagChange", {});
}

void TestToolbar::updateUIElementsForToolbarOnScreenCaptureFlagChange()
{
    record("updateUIElementsForToolbarOnScreenCaptureFlagChange", {});
}

void TestToolbar::addAttendanceLocationButton()
{
    record("addAttendanceLocationButton", {});
}

void TestToolbar::deleteAttendanceLocationButton()
{
    record("deleteAttendanceLocationButton", {});
}

// Has no parameter, unlike setButtonVisibility, so the entry shows that the call was made but not
// whether a spinner was to be shown.
void TestToolbar::setSpinnerVisibility()
{
    record("setSpinnerVisibility", {});
}

void TestToolbar::setButtonVisibility(QString a0, bool a1)
{
    record("setButtonVisibility", {arg(a0), arg(a1)});
}

void TestToolbar::adjustCountdownRemaining(int a0)
{
    record("adjustCountdownRemaining", {arg(a0)});
}

void TestToolbar::applyTheme(clsVellTheme *a0)
{
    record("applyTheme", {arg(a0)});
}

// Nothing is drawn, so the painter and its target stay as the caller left them. QPainter cannot be
// copied, so arg has to cope with a reference to it.
void TestToolbar::drawDivider(QPainter &a0, int a1, int a2)
{
    record("drawDivider", {arg(a0), arg(a1), arg(a2)});
}

void TestToolbar::changeResizeMode(int a0)
{
    record("changeResizeMode", {arg(a0)});
}

void TestToolbar::setCountdownMode(bool a0, int a1)
{
    record("setCountdownMode", {arg(a0), arg(a1)});
}

void TestToolbar::setCountdownModeForQuizzing(bool a0, int a1)
{
    record("setCountdownModeForQuizzing", {arg(a0), arg(a1)});
}

void TestToolbar::clearExpandedStateFlags()
{
    record("clearExpandedStateFlags", {});
}

void TestToolbar::saveExpandedState()
{
    record("saveExpandedState", {});
}

bool TestToolbar::saveExpandedDisplayMode()
{
    record("saveExpandedDisplayMode", {});
    return result<bool>("saveExpandedDisplayMode");
}

// saveExpandedState stores nothing here, so a save followed by a restore is not a round trip. The
// bool is what result gives for this name.
bool TestToolbar::restoreExpandedState()
{
    record("restoreExpandedState", {});
    return result<bool>("restoreExpandedState");
}

bool TestToolbar::restoreExpandedDisplayMode()
{
    record("restoreExpandedDisplayMode", {});
    return result<bool>("restoreExpandedDisplayMode");
}

void TestToolbar::adjustNetworkNotificationBox(QPoint a0)
{
    record("adjustNetworkNotificationBox", {arg(a0)});
}

void TestToolbar::resetOpenRetryDelay()
{
    record("resetOpenRetryDelay", {});
}

// Keeps no delay. A reset followed by two advances is three record calls, with no grown value to
// read afterwards.
void TestToolbar::advanceOpenRetryDelay()
{
    record("advanceOpenRetryDelay", {});
}

// Not balanced against DeassertDialog: no count or worker is remembered, so a test has to compare
// the logged arguments to see that the calls pair up.
void TestToolbar::AssertDialog(clsPollingQuestionWorker *a0)
{
    record("AssertDialog", {arg(a0)});
}

void TestToolbar::DeassertDialog(clsPollingQuestionWorker *a0)
{
    record("DeassertDialog", {arg(a0)});
}

// Takes no picture. The string comes from result, which does not see the flag.
QString TestToolbar::captureCurrentScreen(bool a0)
{
    record("captureCurrentScreen", {arg(a0)});
    return result<QString>("captureCurrentScreen");
}

// The int is not tied to earlier captures: after three calls to captureCurrentScreen it is still
// what result supplies.
int TestToolbar::dumpCapturedScreens()
{
    record("dumpCapturedScreens", {});
    return result<int>("dumpCapturedScreens");
}

void TestToolbar::resetQuestionData()
{
    record("resetQuestionData", {});
}

void TestToolbar::resetQuizQuestionDataOnly()
{
    record("resetQuizQuestionDataOnly", {});
}

// The int behind a1 is not written, so null passes through this body and a caller's index keeps
// its old value. If it held -1 it still holds -1, even when the returned pointer is not null.
clsQuestionResults *TestToolbar::findQuestionByImageId(QString a0, int *a1)
{
    record("findQuestionByImageId", {arg(a0), arg(a1)});
    return result<clsQuestionResults *>("findQuestionByImageId");
}

clsQuestionResults *TestToolbar::findQuestionByQuestionId(QString a0, int *a1)
{
    record("findQuestionByQuestionId", {arg(a0), arg(a1)});
    return result<clsQuestionResults *>("findQuestionByQuestionId");
}

// Asked for under another name than findQuestionByImageId, so an answer arranged for that lookup
// is not the one requested here.
clsQuestionResults *TestToolbar::findQuizQuestionByImageId(QString a0, int *a1)
{
    record("findQuizQuestionByImageId", {arg(a0), arg(a1)});
    return result<clsQuestionResults *>("findQuizQuestionByImageId");
}

clsQuestionResults *TestToolbar::findQuizQuestionByQuestionId(QString a0, int *a1)
{
    record("findQuizQuestionByQuestionId", {arg(a0), arg(a1)});
    return result<clsQuestionResults *>("findQuizQuestionByQuestionId");
}

bool TestToolbar::isQuizDisplayMode()
{
    record("isQuizDisplayMode", {});
    // enterToolbarDisplayMode and handleCreateQuiz leave the base untouched, so a change of this
    // answer has to come by another way than those calls.
    return resultOr<bool>("isQuizDisplayMode", [&] { return IMainToolbarWindow::isQuizDisplayMode(); });
}

// ---- Session start, polls, menus, screenshots, feature flags, reactions and focus
void TestToolbar::beginClassSession()
{
    record("beginClassSession", {});
}

void TestToolbar::startPollByType(int a0)
{
    record("startPollByType", {arg(a0)});
}

void TestToolbar::purgeAttendanceInfo()
{
    record("purgeAttendanceInfo", {});
}

void TestToolbar::hideMainFourRightButtons()
{
    record("hideMainFourRightButtons", {});
}

void TestToolbar::showMainFourRightButtons()
{
    record("showMainFourRightButtons", {});
}

// No distance is worked out, and the points do not reach result. Two equal points and two points
// 100 apart draw on the same named answer.
bool TestToolbar::isPositionMovedEnough(QPoint a0, QPoint a1)
{
    record("isPositionMovedEnough", {arg(a0), arg(a1)});
    return result<bool>("isPositionMovedEnough");
}

void TestToolbar::showQuizzingSetup()
{
    record("showQuizzingSetup", {});
}

// The string is logged and not kept. handleBeginPreAuthoredQuizzingByType logs the string it is
// given and does not look for this one.
void TestToolbar::setPreAuthoredQuizActivityId(QString a0)
{
    record("setPreAuthoredQuizActivityId", {arg(a0)});
}

void TestToolbar::showGroupsWindow()
{
    record("showGroupsWindow", {});
}

void TestToolbar::showMainMoreMenu()
{
    record("showMainMoreMenu", {});
}

void TestToolbar::showToolsMenu()
{
    record("showToolsMenu", {});
}

void TestToolbar::startPollingForResumedSession()
{
    record("startPollingForResumedSession", {});
}

void TestToolbar::checkScreenChange()
{
    record("checkScreenChange", {});
}

// Returns nothing, and the two QString references are not assigned, so a caller that uses them as
// style sheets gets the text it passed in.
void TestToolbar::getLabelStyleSheetForTheme(clsVellTheme *a0, QString &a1, QString &a2)
{
    record("getLabelStyleSheetForTheme", {arg(a0), arg(a1), arg(a2)});
}

void TestToolbar::makePreviousQuestionInCloseState()
{
    record("makePreviousQuestionInCloseState", {});
}

// Opens no dialog, so a test does not wait for one, and handleContinueShowScreenShotIndicatorDlg
// does not follow.
void TestToolbar::showScreenShotIndicatorDlg(QPixmap const &a0)
{
    record("showScreenShotIndicatorDlg", {arg(a0)});
}

void TestToolbar::showScreenShotSelectionDlg()
{
    record("showScreenShotSelectionDlg", {});
}

bool TestToolbar::multipleOptionsAvailableForScreenShot()
{
    record("multipleOptionsAvailableForScreenShot", {});
    return result<bool>("multipleOptionsAvailableForScreenShot");
}

bool TestToolbar::isSelectedAppWindowClosed()
{
    record("isSelectedAppWindowClosed", {});
    return result<bool>("isSelectedAppWindowClosed");
}

void TestToolbar::resetScreenShotSelections()
{
    record("resetScreenShotSelections", {});
}

// Takes the pixmap by non-const reference but does not resize it: one that is 100 pixels wide is
// still 100 wide afterwards.
void TestToolbar::scaleScreenShotToMinimumWidth(QPixmap &a0)
{
    record("scaleScreenShotToMinimumWidth", {arg(a0)});
}

bool TestToolbar::isGroupsQuestion()
{
    record("isGroupsQuestion", {});
    return result<bool>("isGroupsQuestion");
}

void TestToolbar::adjustPollingActiveLabelsForGroupsQuestion()
{
    record("adjustPollingActiveLabelsForGroupsQuestion", {});
}

// Does not follow from addAttendanceLocationButton or deleteAttendanceLocationButton. After an
// add, the answer is still the one result gives.
bool TestToolbar::hasAttendanceLocationButton()
{
    record("hasAttendanceLocationButton", {});
    return result<bool>("hasAttendanceLocationButton");
}

void TestToolbar::enableMainQuizButton()
{
    record("enableMainQuizButton", {});
}

void TestToolbar::enableMainPollingButton()
{
    record("enableMainPollingButton", {});
}

void TestToolbar::enableMainGroupsButton()
{
    record("enableMainGroupsButton", {});
}

// Not worked out from isTimerFeatureFlagOn and isReactionFeatureFlagOn. The three answers are
// supplied separately, so this one can be true while both of the others are false.
bool TestToolbar::featureFlagSupportForMainTools()
{
    record("featureFlagSupportForMainTools", {});
    return result<bool>("featureFlagSupportForMainTools");
}

bool TestToolbar::isTimerFeatureFlagOn()
{
    record("isTimerFeatureFlagOn", {});
    return result<bool>("isTimerFeatureFlagOn");
}

bool TestToolbar::isReactionFeatureFlagOn()
{
    record("isReactionFeatureFlagOn", {});
    return result<bool>("isReactionFeatureFlagOn");
}

void TestToolbar::updateMainToolbarToolsIcon(bool a0)
{
    record("updateMainToolbarToolsIcon", {arg(a0)});
}

// Does not call hideToolsMenu, hidePollSettingsMenu or hideMainMoreMenu, so their names do not
// appear in the log because of this call.
void TestToolbar::hideAllMenus()
{
    record("hideAllMenus", {});
}

void TestToolbar::constructReactions()
{
    record("constructReactions", {});
}

// Both this name and enableReceivingReacions are logged with the spelling Reacions, which a search
// has to match. No switch is kept between the two calls.
void TestToolbar::disableReceivingReacions()
{
    record("disableReceivingReacions", {});
}

void TestToolbar::enableReceivingReacions()
{
    record("enableReceivingReacions", {});
}

// Not called by handlePreScreenCapture or captureCurrentScreen, so a test of the capture sequence
// sees this name only if the code under test calls it directly.
void TestToolbar::hideWindowsBeforeCapture()
{
    record("hideWindowsBeforeCapture", {});
}

void TestToolbar::showWindowsAfterCapture()
{
    record("showWindowsAfterCapture", {});
}

void TestToolbar::initializeFocusFrame()
{
    record("initializeFocusFrame", {});
}

// The size is logged as passed, so an empty or invalid QSize is not filtered out, and
// getExpandedWidth does not read it back.
void TestToolbar::saveNewSize(QSize a0)
{
    record("saveNewSize", {arg(a0)});
}
