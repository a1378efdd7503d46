// What happens in the cloud class reaches the USB base here: course
// settings, session start and end, polls, quizzes and respondent counts go
// on to the base controller. Also the network-error manager's announcements.

#include "ui/mainwindow/MainWindow.h"
#include "ui/mainwindow/MainWindowForm.h"

#include "api/clsVellCourseSettings.h"
#include "implementations/Controller.h"
#include "ui/dialogs/dlgErrorRetryOnTop.h"
#include "util/AnswerBody.h"
#include "util/qxlog.h"

#include <QWebEnginePage>
#include <QWebEngineView>

namespace {
// The toolbars' cloud class session; the only type the poll relays serve.
constexpr int kCloudClassSessionType = 2;
// Multiple answer goes to the base as multiple choice.
constexpr unsigned int kQuestionTypeMultipleAnswer = 6;
constexpr unsigned int kBaseQuestionTypeForMultipleAnswer = 3;
// The base's welcome line and display mode at session start.
const QString kBaseWelcomeMessage = QStringLiteral("WELCOME");
constexpr int kBaseSessionDisplayMode = 2;

// First character of a frequency letter when it is Latin-1, else 0.
char baseFrequencyLetter(const QString &letter)
{
    // The emptiness test comes first because at(0) needs at least one character. "A" and "AB" both
    // give 'A', since only the first character counts; an empty code or one starting with U+0100
    // or above gives 0.
    if (letter.isEmpty() || letter.at(0).unicode() >= 256)
        return 0;
    return static_cast<char>(letter.at(0).unicode());
}
} // namespace

// Hands the course's two frequency codes to the controller in two forms: joined as one string and
// as separate characters. With "A" and "B", setFrequency gets "AB" and updateFrequencySettings
// gets 'A' and 'B'. Without a controller the settings are only logged.
void MainWindow::handleReceivedCourseSettings(QString courseId, const clsVellCourseSettings &courseSettings)
{
    const QString &letter1 = courseSettings.m_baseFrequencyCode1;
    const QString &letter2 = courseSettings.m_baseFrequencyCode2;
    qCDebug(qxCategory).noquote() << "Settings for:" << courseId << letter1 << letter2;
    Controller *controller = m_baseController;
    if (!controller)
        return;
    // The joined string takes both codes whole, while the next call reduces each to one character
    // or 0. With "A" and an empty second code the calls get "A", then 'A' and 0.
    controller->setFrequency(letter1 + letter2);
    controller->updateFrequencySettings(baseFrequencyLetter(letter1), baseFrequencyLetter(letter2));
}

// Starts the controller's session with or without a USB base, using the same sessionStart
// arguments. Held clicker votes are kept before the start and replayed after it in both cases; a
// connected base also gets its welcome line, display mode and cleared counts.
void MainWindow::handleSessionStarting(int sessiontype, QString sessionID, QString sessionOther, QString freq,
                                       QString serverURL, QString remoteServiceUrl, QString accessToken,
                                       QString remoteID)
{
    // Stored before the controller check and before the count reset at the end, because the
    // question and respondent handlers compare this member with the cloud class type. With the
    // previous session's type still in place, they would judge the new session by the old one.
    m_sessionType = sessiontype;
    Controller *controller = m_baseController;
    if (!controller)
        return;
    // The session's uploader keeps what it holds as this instructor's.
    keepHeldClickerVotes();
    if (!m_isUsbBaseConnected) {
        controller->sessionStart(sessiontype, sessionID, sessionOther, freq, serverURL, remoteID, m_clientType,
                                 m_clientTag, remoteServiceUrl, accessToken, true, true);
        replayHeldClickerVotes();
        return;
    }
    qCDebug(qxCategory).noquote() << "handleSessionStarting"
                                  << "USB base detected" << sessiontype << sessionID << sessionOther << freq;
    controller->setWelcomeMessage(kBaseWelcomeMessage);
    controller->sessionStart(sessiontype, sessionID, sessionOther, freq, serverURL, remoteID, m_clientType, m_clientTag,
                             remoteServiceUrl, accessToken, true, true);
    replayHeldClickerVotes();
    // Display set-up follows sessionStart. The zero counts then go through the ordinary respondent
    // handler, so for a session type other than 2 they are dropped there with a warning.
    controller->setDisplayMode(kBaseSessionDisplayMode);
    // Clears the counts on the base display.
    handleQuestionRespondentChanged(0, 0, AnswerBody(), Answers(), Answers());
}

// Settles the sign-in state held for the class first, and that part runs even without a
// controller. A held sign-out comes before sessionStop.
void MainWindow::handleSessionEnded()
{
    // The page signed out during the class and not in again: the sign-out
    // held for the class happens now.
    m_shownForSignInDuringClass = false;
    // Another instructor's sign-in is no longer kept from a class.
    m_otherInstructorPageTokens.clear();
    // A QPointer, so it reads as null once the notice has been destroyed.
    if (m_classSignInNotice)
        m_classSignInNotice->hide();
    if (m_signOutHeldForClass)
        signOutNow();
    if (Controller *controller = m_baseController)
        controller->sessionStop();
}

void MainWindow::handleQuestionStarting(QString courseId, QString meetingId, QString activityId, QString attendanceId,
                                        QString questionId, unsigned int questionType, QString sessionId)
{
    // The member starts at 0, so a question that arrives before any session start is turned away
    // here too.
    if (m_sessionType != kCloudClassSessionType) {
        qCWarning(qxCategory).noquote() << "question notification for session" << m_sessionType
                                        << "unknown or unsupported";
        return;
    }
    // Type 6 goes on as 3; any other value, such as 1, passes unchanged.
    const unsigned int baseType =
        questionType == kQuestionTypeMultipleAnswer ? kBaseQuestionTypeForMultipleAnswer : questionType;
    // No test for a connected base here, unlike the quiz handlers: a poll start reaches the
    // controller without one.
    if (Controller *controller = m_baseController)
        controller->pollStart(courseId, meetingId, activityId, attendanceId, questionId, baseType, sessionId, true);
}

// Passed on for any session type, with or without a connected base.
void MainWindow::handleAttendanceIdKnown(QString attendanceId)
{
    if (Controller *controller = m_baseController)
        controller->attendanceKnown(attendanceId);
}

void MainWindow::handleAttendanceIdAsked(bool asked)
{
    if (Controller *controller = m_baseController)
        controller->attendanceAsked(asked);
}

void MainWindow::handleQuestionEnded()
{
    // The same test as at the question's start, so a question refused there for its session type
    // is not stopped here while that type stands.
    if (m_sessionType != kCloudClassSessionType) {
        qCWarning(qxCategory).noquote() << "question end for session" << m_sessionType << "unknown or unsupported";
        return;
    }
    if (Controller *controller = m_baseController)
        controller->pollStop();
}

// Relays a quiz only while a base is connected, without looking at the session type. The question
// type is not mapped as for polls: 6 stays 6. The two unnamed parameters are received but not
// used.
void MainWindow::handleQuizzingStarting(int quizType, QString courseId, QString meetingId, QString activityId,
                                        QString attendanceId, QMap<int, QString> quizQuestionMap, QString sessionId,
                                        int questionType, QString, int numberOfQuestions, double)
{
    if (!m_isUsbBaseConnected)
        return;
    if (Controller *controller = m_baseController)
        controller->quizStart(quizType, courseId, meetingId, activityId, attendanceId, quizQuestionMap,
                              static_cast<unsigned int>(questionType), static_cast<unsigned int>(numberOfQuestions),
                              sessionId);
}

void MainWindow::handleQuizzingEnded()
{
    // The connection is read afresh, so what counts is whether a base is connected when the quiz
    // ends, not when it started.
    if (!m_isUsbBaseConnected)
        return;
    if (Controller *controller = m_baseController)
        controller->quizStop();
}

// Updates the polling display from the vote counts. Without a base it returns silently; with one,
// a session type other than 2 is logged and ignored. handleSessionStarting also calls it, with
// zeros and empty answers, to reset the display.
void MainWindow::handleQuestionRespondentChanged(int respondentCount, int questionType, AnswerBody answerBody,
                                                 QMap<QString, int> answers, QMap<QString, int> answersSecond)
{
    if (!m_isUsbBaseConnected)
        return;
    qCDebug(qxCategory).noquote() << "questionType=" << questionType
                                  << ", answerBody.questionId=" << answerBody.questionId;
    if (m_sessionType != kCloudClassSessionType) {
        qCWarning(qxCategory).noquote() << "Ignoring respondent count change:" << respondentCount;
        return;
    }
    if (Controller *controller = m_baseController)
        controller->feedVoteToPollingUpdateDisplay(respondentCount, questionType, answerBody, answers, answersSecond);
}

void MainWindow::handleUsbBaseFirmwareAndNetworkPassed()
{
    qCDebug(qxCategory).noquote() << "handleUsbBaseFirmwareAndNetworkPassed";
}

// Only records the change in the log; the page is reloaded by handleNetworkRetrySuggestion.
void MainWindow::handleNetworkErrorStateChanged(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t newState,
                                                QString stateChangeText, QDateTime changeTime)
{
    qCDebug(qxCategory).noquote() << "mainwindow: new network error state:" << static_cast<int>(newState) << "at"
                                  << changeTime.toString() << stateChangeText;
}

// The state is only logged: a suggestion reloads the current page whatever its value. Needs ui,
// which releaseOnDestroy deletes and sets to null.
void MainWindow::handleNetworkRetrySuggestion(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t newState)
{
    qCDebug(qxCategory).noquote() << "mainwindow: retry suggested, new state:" << static_cast<int>(newState);
    // Also while the window is hidden during a class.
    ui->webEngineView->reload();
}
