// The event toolbar's class start, resume decision, End Event and dialogs,
// through the real toolbar without a cloud.

#include <gtest/gtest.h>

#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "api/clsPollingQuestionWorker.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "support/ToolbarTestFixtures.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/dialogs/dlgConfirmResumeEventSession.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"
#include "ui/dialogs/dlgEndEventPrompt.h"
#include "ui/dialogs/dlgFatalError.h"
#include "ui/toolbar/EventToolbar.h"
#include "util/Decision.h"

#include <QApplication>
#include <QCoreApplication>
#include <QJsonDocument>
#include <QPointer>
#include <QSignalSpy>
#include <QTimer>

namespace {

// Runs a real EventToolbar, built with null collaborators, through starting, resuming, cancelling
// and ending an event. Status replies go in as JSON text, and the tests read back the decision,
// the start option, the session and the dialogs that result. A course has to be taken before a
// status, a failure or an answer means anything, so those tests start with takeCourse or
// handleStartClass. Work the toolbar queues runs only once a test or an open dialog processes
// events. The override cursor belongs to the whole application, so a start that is left without a
// result is followed by showAndRaise, which takes the cursor down.
class ClassStartEventToolbar : public EventToolbar
{
public:
    ClassStartEventToolbar()
        : EventToolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        // Set in the constructor, so the 10 ms delay is in place before a test can take a course.
        setCourseSessionCleanupDelayMs(10);
    }

    using EventToolbar::handleDecidedClassResume;
    using EventToolbar::handleExitAction;
    using EventToolbar::handleFailedClassStatus;
    using EventToolbar::handleFailedClassStatusDueToTimeout;
    using EventToolbar::handleReceivedClassStatus;
    using EventToolbar::handleReceivedUserProfile;
    using IMainToolbarWindow::m_actionButtons;
    using IMainToolbarWindow::m_classStartCancelled;
    using IMainToolbarWindow::m_retryDialog;
    using IMainToolbarWindow::m_courseId;
    using IMainToolbarWindow::m_courseSession;
    using IMainToolbarWindow::m_courseStartDecision;
    using IMainToolbarWindow::m_fatalErrorDialog;
    using IMainToolbarWindow::m_fatalErrorOccurred;
    using IMainToolbarWindow::m_launchDirective;
    using IMainToolbarWindow::m_overrideCursorSet;
    using IMainToolbarWindow::m_startClassOption;
    using IMainToolbarWindow::m_userId;
    using EventToolbar::m_confirmResumeEventDialog;
    using EventToolbar::m_endEventPrompt;
    using EventToolbar::m_isShowRequested;
    using EventToolbar::m_instructorRemoteId;
    using EventToolbar::m_reopenBackoff;
    using EventToolbar::handleSessionStartStop;
    using EventToolbar::onShowHide;

    // Plain widget event handling, so queued calls reach the toolbar here
    // whatever the toolbar's own event() does with other events.
    bool event(QEvent *e) override { return QWidget::event(e); }

    // Hands the parsed reply straight to the handler, then drains the event queue, so whatever the
    // handler queued has run when the caller starts checking.
    void receiveStatus(const char *json)
    {
        handleReceivedClassStatus(QJsonDocument::fromJson(json));
        QCoreApplication::processEvents();
    }
    // The course taken as handleStartClass takes it, the toolbar then shown.
    void takeCourse(const QString &courseId, clsVellClassInfo *classInfo)
    {
        // The start sets the override cursor and showing the toolbar removes it. Tests that need
        // the cursor still set call handleStartClass alone.
        handleStartClass(courseId, classInfo);
        showAndRaise();
    }
};

// An array with exactly one meeting counts as an open meeting. The bare object and the two-element
// array in the first test's table do not, although they carry meeting ids too.
const char *const EventClassStart_kOpenClass = R"([{"meetingId":"m1","started":"2024-01-01T10:00:00.000Z"}])";

} // namespace

// Every case gets a fresh toolbar, since the decision, the option and the session stay on it. In
// the table, 7 goes with the cases that begin at once and 3 with the one that waits for the
// instructor.
TEST(EventClassStart, TheStatusDecidesBetweenANewEventTheResumePromptAndAnUnaskedResume)
{
    struct Case
    {
        const char *name;
        const char *directive;
        const char *status;
        bool prompt;
        int decision;
        IMainToolbarWindow::START_CLASS_t option;
    };
    // The second and third cases receive the same status and differ only in the directive:
    // "startclass" turns prompt, 3 and NONE into no prompt, 7 and RESUME.
    const Case cases[] = {
        {"no open meeting", "", "[]", false, 7, IMainToolbarWindow::START_CLASS_NEW},
        {"one open meeting", "", EventClassStart_kOpenClass, true, 3, IMainToolbarWindow::START_CLASS_NONE},
        {"launch directive resumes unasked", "startclass", EventClassStart_kOpenClass, false, 7,
         IMainToolbarWindow::START_CLASS_RESUME},
        {"an object is no open meeting", "", R"({"meetingId":"m1"})", false, 7, IMainToolbarWindow::START_CLASS_NEW},
        {"two meetings are no open meeting", "", R"([{"meetingId":"m1"},{"meetingId":"m2"}])", false, 7,
         IMainToolbarWindow::START_CLASS_NEW},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClassStartEventToolbar toolbar;
        clsVellClassInfo classInfo;
        // Set before the start, so it is in place whether the start or the status handler reads
        // it.
        toolbar.m_launchDirective = QString::fromLatin1(c.directive);
        toolbar.handleStartClass(QStringLiteral("e1"), &classInfo);
        // Proves the cursor was set at all; otherwise the later check that the prompt took it down
        // would pass for nothing.
        ASSERT_TRUE(toolbar.m_overrideCursorSet);
        toolbar.receiveStatus(c.status);
        EXPECT_EQ(toolbar.m_courseStartDecision, c.decision);
        EXPECT_EQ(toolbar.m_startClassOption, c.option);
        // The pointer is tested first, because a case without a prompt need not have created the
        // dialog.
        const bool promptShown = toolbar.m_confirmResumeEventDialog && toolbar.m_confirmResumeEventDialog->isVisible();
        EXPECT_EQ(promptShown, c.prompt);
        // Nothing begins while the instructor is asked.
        EXPECT_EQ(toolbar.m_courseSession != nullptr, !c.prompt);
        // The cursor must be gone by the time the prompt is up, and the toolbar stays hidden
        // behind the question. The dialog is hidden by hand because no answer is given here.
        if (c.prompt) {
            EXPECT_FALSE(toolbar.m_overrideCursorSet);
            EXPECT_FALSE(toolbar.isVisible());
            toolbar.m_confirmResumeEventDialog->hide();
        } else {
            EXPECT_EQ(toolbar.m_courseSession->courseId(), QStringLiteral("e1"));
        }
        // A cursor left on the application's stack would carry over into the next case and the
        // next test.
        toolbar.showAndRaise();
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
}

// Showing the event toolbar only notes "startquiz": the instructor is asked.
TEST(EventClassStart, ADirectiveTheShowActedOnResumesTheOpenMeetingUnasked)
{
    // The second argument says whether the resume prompt is expected: false for "startclass", true
    // for "startquiz".
    expectShownDirectiveDecidesTheResume<ClassStartEventToolbar>("startclass", false);
    expectShownDirectiveDecidesTheResume<ClassStartEventToolbar>("startquiz", true);
}

// The first answer goes through the dialog's signal, which covers the connection as well as the
// handler. The second calls the handler directly once the decision is 7, and must be logged and
// otherwise ignored.
TEST(EventClassStart, ThePromptsAnswersResumeOrCancelAndALateAnswerChangesNothing)
{
    ClassStartEventToolbar toolbar;
    clsVellClassInfo classInfo;
    toolbar.takeCourse(QStringLiteral("e1"), &classInfo);
    toolbar.receiveStatus(EventClassStart_kOpenClass);
    ASSERT_TRUE(toolbar.m_confirmResumeEventDialog);
    // The prompt's own signal carries the answer.
    emit toolbar.m_confirmResumeEventDialog->on_decided(Decision::DECIDED_RESUME_SESSION);
    EXPECT_EQ(toolbar.m_courseStartDecision, 7);
    EXPECT_EQ(toolbar.m_startClassOption, IMainToolbarWindow::START_CLASS_RESUME);
    ASSERT_TRUE(toolbar.m_courseSession);

    // Created after the resume, so the line looked for can only come from the late answer.
    LogCapture log;
    // Kept to compare identity: a new session for the same event would have the same course id but
    // fail this check.
    clsVellCourseSession *session = toolbar.m_courseSession;
    toolbar.handleDecidedClassResume(Decision::DECIDED_CANCEL);
    EXPECT_TRUE(log.anyContains(QStringLiteral("unexpected call with course already started")));
    EXPECT_EQ(toolbar.m_courseSession, session);
    EXPECT_EQ(toolbar.m_courseId, QStringLiteral("e1"));
}

TEST(EventClassStart, CancelClosesTheToolbarBeforeTheSessionAndLeavesNoCourse)
{
    ClassStartEventToolbar toolbar;
    clsVellClassInfo classInfo;
    toolbar.takeCourse(QStringLiteral("e1"), &classInfo);
    toolbar.receiveStatus(EventClassStart_kOpenClass);
    // Both signals append to one list, which shows their relative order; two separate spies would
    // only show that each was emitted.
    QStringList order;
    QObject::connect(&toolbar, &IMainToolbarWindow::emitToolbarClosing, [&] { order << "closing"; });
    QObject::connect(&toolbar, &IMainToolbarWindow::on_finishedWithCourseSession, [&] { order << "finished"; });
    toolbar.handleDecidedClassResume(Decision::DECIDED_CANCEL);
    EXPECT_EQ(order, (QStringList{"closing", "finished"}));
    EXPECT_TRUE(toolbar.m_classStartCancelled);
    EXPECT_TRUE(toolbar.m_courseId.isEmpty());
    EXPECT_FALSE(toolbar.isVisible());

    // The next start of an event clears the cancellation.
    toolbar.handleStartClass(QStringLiteral("e2"), &classInfo);
    // The start itself clears the flag; no status has arrived for e2 yet.
    EXPECT_FALSE(toolbar.m_classStartCancelled);
    toolbar.showAndRaise();
}

// The meeting id remembered from a status is good only for the event that status was about.
// Whatever happens to the old meeting, each case must finish with a new event started.
TEST(EventClassStart, AFailedStatusEndsOnlyAMeetingThisEventsStatusNamed)
{
    struct Case
    {
        const char *name;
        // Null means that the failure is the first thing heard about the event.
        const char *firstStatus;
        bool switchCourse;
        bool endRequested;
    };
    // In the second case m1 arrives for e1, then e2 is taken and its status fails. Ending m1 there
    // would close a meeting of another event, so no end line may be logged.
    const Case cases[] = {
        {"same event's open meeting", EventClassStart_kOpenClass, false, true},
        {"open meeting of the previous event", EventClassStart_kOpenClass, true, false},
        {"no meeting id known", nullptr, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClassStartEventToolbar toolbar;
        clsVellClassInfo classInfo;
        toolbar.takeCourse(QStringLiteral("e1"), &classInfo);
        if (c.firstStatus)
            toolbar.receiveStatus(c.firstStatus);
        if (c.switchCourse)
            toolbar.takeCourse(QStringLiteral("e2"), &classInfo);
        LogCapture log;
        const QString endLine = QStringLiteral("ending an existing meeting before starting new meeting");
        // The new event begins only after the end request (its failed reply
        // may call back at once without a cloud).
        bool begunBeforeEnd = false;
        // Looks at the log at the moment a session starts. The flag stays true once set, so an end
        // line logged later cannot cover up a start that came too early.
        QObject::connect(&toolbar, &IMainToolbarWindow::on_startingCourseSession, &toolbar,
                         [&] { begunBeforeEnd = begunBeforeEnd || !log.anyContains(endLine); });
        toolbar.handleFailedClassStatus(QStringLiteral("503"));
        EXPECT_EQ(log.anyContains(endLine), c.endRequested);
        if (c.endRequested) {
            EXPECT_FALSE(begunBeforeEnd);
            // If the end request has already failed and called back, the decision is 7 and nothing
            // is left to do. Otherwise the test delivers that answer itself, so both routes reach
            // the same final checks.
            if (toolbar.m_courseStartDecision != 7)
                toolbar.handleDecidedClassResume(Decision::DECIDED_START_NEW_SESSION_AFTER_END_EXISTING_MEETING);
        }
        EXPECT_EQ(toolbar.m_courseStartDecision, 7);
        EXPECT_EQ(toolbar.m_startClassOption, IMainToolbarWindow::START_CLASS_NEW);
    }
}

TEST(EventClassStart, OnlyTheSignedInUsersProfileNamesTheInstructorRemote)
{
    expectInstructorRemoteFromOwnProfileOnly<ClassStartEventToolbar>();
}

TEST(EventClassStart, AFatalErrorHidesTheToolbarAndItsDismissalLeavesTheEvent)
{
    ClassStartEventToolbar toolbar;
    clsVellClassInfo classInfo;
    toolbar.takeCourse(QStringLiteral("e1"), &classInfo);
    // A second start without showing again leaves the toolbar visible from e1 with the cursor set
    // for e2, so the failure has both a toolbar to hide and a cursor to remove.
    toolbar.handleStartClass(QStringLiteral("e2"), &classInfo);
    ASSERT_TRUE(toolbar.m_overrideCursorSet);

    // Unlike the plain failed status, which goes on to a new event, a timeout is fatal.
    toolbar.handleFailedClassStatusDueToTimeout(QStringLiteral("timeout"));
    EXPECT_TRUE(toolbar.m_fatalErrorOccurred);
    EXPECT_FALSE(toolbar.m_overrideCursorSet);
    // The member flag and the application's cursor are checked separately, since clearing the flag
    // alone would leave the cursor up.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    ASSERT_TRUE(toolbar.m_fatalErrorDialog);
    EXPECT_TRUE(toolbar.m_fatalErrorDialog->isVisible());
    EXPECT_FALSE(toolbar.isVisible());

    // OK leaves the event without its survey.
    emit toolbar.m_fatalErrorDialog->on_fatalErrorDialogDismissed(false);
    EXPECT_TRUE(toolbar.m_courseId.isEmpty());
    // Emitting the signal by hand does not press the dialog's button, so the dialog is hidden
    // explicitly.
    toolbar.m_fatalErrorDialog->hide();

    toolbar.handleStartClass(QStringLiteral("e3"), &classInfo);
    EXPECT_FALSE(toolbar.m_fatalErrorOccurred);
    toolbar.showAndRaise();
}

// handleExitAction does not return until the modal prompt is answered, so the answer has to come
// from a timer that fires inside the prompt's own event loop.
TEST(EventClassStart, EndEventAsksAndOnlyAnEndChoiceEndsTheEvent)
{
    struct Case
    {
        const char *name;
        const char *button; // the prompt's button slot
        bool ended;
    };
    const Case cases[] = {
        {"Do Not End", "on_btnNo_clicked", false},
        {"End Event", "on_btnYes_clicked", true},
        {"End Event with Feedback", "on_btnEndWithExit_clicked", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ClassStartEventToolbar toolbar;
        clsVellClassInfo classInfo;
        toolbar.takeCourse(QStringLiteral("e1"), &classInfo);
        bool answered = false;
        // Answers the prompt once it is up, whatever ran before it showed.
        QTimer answerer;
        answerer.setInterval(10);
        QObject::connect(&answerer, &QTimer::timeout, [&] {
            // The cast gives null when no modal widget is up or when it is another kind of dialog;
            // the tick then does nothing and the timer tries again 10 ms later.
            auto *prompt = qobject_cast<dlgEndEventPrompt *>(QApplication::activeModalWidget());
            if (!prompt || !prompt->isVisible())
                return;
            // Stopped before the click, so no further tick can answer a second time while the slot
            // runs.
            answerer.stop();
            // invokeMethod returns false when the prompt has no slot of that name, which the
            // assertion after the exit action then reports.
            answered = QMetaObject::invokeMethod(prompt, c.button);
            // A prompt still open after its slot ran would keep handleExitAction waiting, so it is
            // rejected.
            if (prompt->isVisible())
                prompt->reject();
        });
        answerer.start();
        QSignalSpy closing(&toolbar, &IMainToolbarWindow::emitToolbarClosing);
        toolbar.handleExitAction();
        ASSERT_TRUE(answered);
        // The end runs from the event queue, after the prompt returned.
        EXPECT_EQ(closing.count(), 0);
        QCoreApplication::processEvents();
        EXPECT_EQ(closing.count(), c.ended ? 1 : 0);
        EXPECT_EQ(toolbar.m_courseId.isEmpty(), c.ended);
    }
}

// One toolbar goes through all the steps, so the error count and the delay carry over from one
// step to the next and the order of the table matters.
TEST(EventClassStart, ASessionStopReopensTheSocketOnlyAfterErrorsAndAStartClearsThem)
{
    ClassStartEventToolbar toolbar;
    struct Step
    {
        int socketErrors; // noted before the report
        int report;       // the course session's start/stop value
        const char *line;
    };
    // Steps two and three each add an error and cause a reopen. The report of 1 in step four
    // clears the errors, so the 0 in step five counts as intentional again, just as in step one.
    const Step steps[] = {
        {0, 0, "no errors, assuming intentional closure"},      {1, 0, "attempting re-open of socket in, error count"},
        {1, 0, "attempting re-open of socket in, error count"}, {0, 1, "resolved"},
        {0, 0, "no errors, assuming intentional closure"},      {0, -1, "unexpected negative start"},
    };
    for (const Step &step : steps) {
        SCOPED_TRACE(step.line);
        for (int i = 0; i < step.socketErrors; ++i)
            toolbar.m_reopenBackoff.noteSocketError();
        // A new capture per step, because two of the expected lines occur twice in the table and
        // an earlier one would satisfy the later check.
        LogCapture log;
        toolbar.handleSessionStartStop(step.report);
        EXPECT_TRUE(log.anyContains(QString::fromLatin1(step.line)));
    }
    // The delays went on along the sequence: 1 ms, then 2 ms.
    EXPECT_EQ(toolbar.m_reopenBackoff.currentDelayMs(), 2);
    // The start cleared the count but not the delay, which still stands at 2 ms.
    EXPECT_EQ(toolbar.m_reopenBackoff.socketErrorCount(), 0);
}

namespace {

// A worker whose dialog slots only count.
class EventClassStartWorker : public clsPollingQuestionWorker
{
public:
    void handleWaitErrorCancelled() override { ++cancelled; }
    // Counted as a retry because this is the slot that the dialog's Retry signal reaches.
    void handleWaitErrorHide() override { ++retried; }
    int cancelled = 0;
    int retried = 0;
};

const char *const EventClassStart_kCreateFailed =
    R"({"cmd":"show","title":"Create question failed","context":"Could not create question on server"})";

} // namespace

// handleRetryDialog passes its command on through the event queue, so the results are waited for
// and not read straight after the call.
TEST(EventClassStart, TheRetryDialogIsWiredOncePerWorkerAndAGoneWorkerIsSkipped)
{
    ClassStartEventToolbar toolbar;
    auto *stop = new clsSvgActionButton(&toolbar, QString());
    // Disabled first, so that finding it enabled later proves the dialog's appearance did it.
    stop->setEnabled(false);
    toolbar.m_actionButtons.insert(QStringLiteral("POLLACT.stop"), stop);
    EventClassStartWorker worker;

    // Shown twice for one worker: the stop button comes back, and one Retry
    // reaches the worker once.
    toolbar.handleRetryDialog(&worker, QString::fromLatin1(EventClassStart_kCreateFailed));
    toolbar.handleRetryDialog(&worker, QString::fromLatin1(EventClassStart_kCreateFailed));
    ASSERT_TRUE(waitUntil([&] { return toolbar.m_retryDialog && toolbar.m_retryDialog->isVisible(); }));
    EXPECT_TRUE(stop->isEnabled());
    emit toolbar.m_retryDialog->on_clickedRetry();
    ASSERT_TRUE(waitUntil([&] { return worker.retried > 0 && !stop->isEnabled(); }));
    // Gives a duplicate delivery time to arrive. Without this, a worker wired twice could still
    // show a count of 1 at the check below.
    QCoreApplication::processEvents();
    EXPECT_EQ(worker.retried, 1);

    // A worker deleted before its command reaches the GUI thread is not wired.
    auto *gone = new EventClassStartWorker;
    LogCapture log;
    toolbar.handleRetryDialog(gone, QStringLiteral(R"({"cmd":"show","context":"Still waiting for a connection"})"));
    // No events are processed between the call and this delete, so the queued command finds its
    // worker already gone.
    delete gone;
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("handleUIRetryDialog() invalid worker")); }));
    toolbar.m_retryDialog->hide();
}
