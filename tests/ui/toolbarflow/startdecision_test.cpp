/*
 * Checks the logic that decides at class start whether to resume an open class, begin a new one or
 * ask the user first. ToolbarStartDecision reads the server's class status reply, moves its state
 * by a table and calls out through an Actions interface. The tests plug in a recorder that turns
 * the calls into text, so one list comparison covers calls, arguments and order. After a prompt,
 * the user's answer comes in through carryOutDecision. State, start option and the last reported
 * class stay in the decision between replies, so the order in which a test feeds them matters.
 */
#include "ui/toolbar/ToolbarStartDecision.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStringList>

namespace {

using StartDecisionSD = ToolbarStartDecision;

// Records every action in order, with the decision and option the toolbar
// would read when it begins the class session.
class StartDecisionRecorder : public StartDecisionSD::Actions
{
public:
    explicit StartDecisionRecorder(const StartDecisionSD &decision)
        : m_decision(decision)
    {
    }

    void connectLiveChannel(bool withReactions, bool resumedClass, const QString &meetingId) override
    {
        // A bool is written as 1 or 0: connect(1,1,m-1) is the resume of meeting m-1 with
        // reactions, connect(0,0,) a new class that has no meeting id yet.
        calls << QStringLiteral("connect(%1,%2,%3)").arg(withReactions).arg(resumedClass).arg(meetingId);
    }
    void beginSession() override
    {
        // Read during the call and not after it: a resume must begin while the state is still 6,
        // although the state is 7 once the evaluation returns.
        calls << QStringLiteral("begin(state %1,option %2,meeting %3)")
                     .arg(m_decision.state())
                     .arg(int(m_decision.startOption()))
                     .arg(m_decision.runningMeetingId());
    }
    void askToResume(const QString &startedText, const QDateTime &startedUtc) override
    {
        calls << QStringLiteral("ask(%1)").arg(startedText);
        askedTime = startedUtc;
    }
    void endMeetingBeforeNewClass(const QString &meetingId) override
    {
        calls << QStringLiteral("end(%1)").arg(meetingId);
    }
    void offerQuestionTypes(bool groupsActive) override { calls << QStringLiteral("types(%1)").arg(groupsActive); }
    void cancelClassStart() override { calls << QStringLiteral("cancel"); }
    void showAfterUnexpectedDecision(int decision) override { calls << QStringLiteral("reshow(%1)").arg(decision); }

    QStringList calls;
    QDateTime askedTime;

private:
    // A reference, so that each begin call sees the values of that moment. The decision must
    // outlive the recorder, so the tests declare it first.
    const StartDecisionSD &m_decision;
};

const QString StartDecision_kCourse = QStringLiteral("course-1");
const QString StartDecision_kStarted = QStringLiteral("2024-03-05T14:07:09.123Z");

// One array element is the reply for an open class. Groups are active unless a test passes another
// groupsState.
QJsonDocument StartDecision_openClass(const QString &meetingId = QStringLiteral("m-1"),
                                      const QString &groups = QStringLiteral("ACTIVE"))
{
    return QJsonDocument(QJsonArray{QJsonObject{
        {QStringLiteral("meetingId"), meetingId},
        {QStringLiteral("started"), StartDecision_kStarted},
        {QStringLiteral("groupsState"), groups},
    }});
}

QJsonDocument StartDecision_noClass()
{
    return QJsonDocument(QJsonArray());
}

// Text that does not parse gives a null document, so an empty string serves as a reply without any
// content.
QJsonDocument StartDecision_fromJson(const char *json)
{
    return QJsonDocument::fromJson(json);
}

} // namespace

TEST(ToolbarStartDecisionTest, NextStateOnClassStatusFollowsTheTable)
{
    struct Row
    {
        int current;
        int open;   // next with a class open
        int closed; // next with none
        // The flag comes in addition to the next state: an unknown current state still leads on.
        bool unknown;
    };
    // From 0 the next state is 3 with a class open and 4 without, from 1 it is 6 or 5. In 5, 6 and
    // 7 a reply changes nothing. The other values, 3 and 4 among them, move as 0 does but are
    // flagged, so a second reply that arrives while the user is being asked (3) can still lead to
    // a new class.
    const Row rows[] = {
        {0, 3, 4, false}, {1, 6, 5, false}, {5, 5, 5, false}, {6, 6, 6, false}, {7, 7, 7, false},
        {3, 3, 4, true},  {4, 3, 4, true},  {2, 3, 4, true},  {-1, 3, 4, true}, {8, 3, 4, true},
    };
    for (const Row &row : rows) {
        const StartDecisionSD::Transition open = StartDecisionSD::nextOnClassStatus(row.current, true);
        const StartDecisionSD::Transition closed = StartDecisionSD::nextOnClassStatus(row.current, false);
        EXPECT_EQ(open.next, row.open) << "from " << row.current;
        EXPECT_EQ(closed.next, row.closed) << "from " << row.current;
        EXPECT_EQ(open.unknownCurrent, row.unknown) << "from " << row.current;
        EXPECT_EQ(closed.unknownCurrent, row.unknown) << "from " << row.current;
    }
}

TEST(ToolbarStartDecisionTest, ReadsTheClassStatusReply)
{
    struct Row
    {
        const char *json;
        StartDecisionSD::ClassStatus::Kind kind;
        const char *meetingId;
        const char *started;
        bool groupsActive;
    };
    // The kind depends on the shape alone: one element is ONE_CLASS_OPEN, even the bare number 5,
    // whose fields then read as empty. Two elements, a top-level object or an empty document are
    // UNEXPECTED, and no meeting id is passed on from them. groupsState must be exactly ACTIVE;
    // lower case does not count.
    const Row rows[] = {
        {"[]", StartDecisionSD::ClassStatus::NO_CLASS_OPEN, "", "", false},
        {R"([{"meetingId":"m-1","started":"2024-03-05T14:07:09.123Z","groupsState":"ACTIVE"}])",
         StartDecisionSD::ClassStatus::ONE_CLASS_OPEN, "m-1", "2024-03-05T14:07:09.123Z", true},
        {R"([{"meetingId":"m-1","groupsState":"active"}])", StartDecisionSD::ClassStatus::ONE_CLASS_OPEN, "m-1", "",
         false},
        {R"([{"meetingId":7,"started":null}])", StartDecisionSD::ClassStatus::ONE_CLASS_OPEN, "", "", false},
        {R"([5])", StartDecisionSD::ClassStatus::ONE_CLASS_OPEN, "", "", false},
        {R"([{"meetingId":"a"},{"meetingId":"b"}])", StartDecisionSD::ClassStatus::UNEXPECTED, "", "", false},
        {R"({"meetingId":"m-1"})", StartDecisionSD::ClassStatus::UNEXPECTED, "", "", false},
        {"", StartDecisionSD::ClassStatus::UNEXPECTED, "", "", false},
    };
    for (const Row &row : rows) {
        const StartDecisionSD::ClassStatus status = StartDecisionSD::readClassStatus(StartDecision_fromJson(row.json));
        EXPECT_EQ(status.kind, row.kind) << row.json;
        EXPECT_EQ(status.meetingId, QString::fromUtf8(row.meetingId)) << row.json;
        EXPECT_EQ(status.started, QString::fromUtf8(row.started)) << row.json;
        EXPECT_EQ(status.groupsActive, row.groupsActive) << row.json;
    }
}

TEST(ToolbarStartDecisionTest, ClassStatusActsByDecisionAndReply)
{
    struct Row
    {
        const char *name;
        bool launchDirective;
        QList<QJsonDocument> before; // replies that bring the decision to its start value
        QJsonDocument reply;
        QStringList calls;
        int state;
        int option;
    };
    // Filled per row with the state at the begin call, 4 from an undecided start or 5 after a
    // launch directive, and with the meeting id held at that time.
    const QString begin2 = QStringLiteral("begin(state %1,option 2,meeting %2)");
    // The order in the lists counts: connect comes before begin, and types comes last. Nothing is
    // connected while the user is being asked. When a second reply finds the class closed, begin
    // still carries m-1, because a reply without a class does not clear the meeting id reported
    // before.
    const Row rows[] = {
        {"no class, undecided: connect and begin a new class",
         false,
         {},
         StartDecision_noClass(),
         {"connect(0,0,)", begin2.arg(4).arg(QString())},
         7,
         2},
        {"one class, undecided: ask, live channel not yet",
         false,
         {},
         StartDecision_openClass(),
         {"ask(" + StartDecision_kStarted + ")"},
         3,
         0},
        {"one class, launch directive: resume with channel and group types",
         true,
         {},
         StartDecision_openClass(),
         {"connect(1,1,m-1)", "begin(state 6,option 1,meeting m-1)", "types(1)"},
         7,
         1},
        {"no class, launch directive: begin new",
         true,
         {},
         StartDecision_noClass(),
         {"connect(0,0,)", begin2.arg(5).arg(QString())},
         7,
         2},
        {"not an array: as no class",
         false,
         {},
         StartDecision_fromJson(R"({"a":1})"),
         {"connect(0,0,)", begin2.arg(4).arg(QString())},
         7,
         2},
        {"two classes: as no class, nothing ended",
         false,
         {},
         StartDecision_fromJson(R"([{"meetingId":"a"},{"meetingId":"b"}])"),
         {"connect(0,0,)", begin2.arg(4).arg(QString())},
         7,
         2},
        {"second reply while asking, still open: ask again",
         false,
         {StartDecision_openClass()},
         StartDecision_openClass(),
         {"ask(" + StartDecision_kStarted + ")"},
         3,
         0},
        {"second reply while asking, now closed: begin new",
         false,
         {StartDecision_openClass()},
         StartDecision_noClass(),
         {"connect(0,0,)", begin2.arg(4).arg(QStringLiteral("m-1"))},
         7,
         2},
        {"reply after the class began: nothing but the channel",
         false,
         {StartDecision_noClass()},
         StartDecision_noClass(),
         {"connect(0,0,)"},
         7,
         2},
        {"open reply after the class began: nothing",
         false,
         {StartDecision_noClass()},
         StartDecision_openClass(),
         {},
         7,
         2},
    };
    for (const Row &row : rows) {
        StartDecisionSD decision;
        // Must come before the launch directive, since a reset returns the state to undecided and
        // would undo it.
        decision.reset();
        if (row.launchDirective)
            decision.settleByLaunchDirective();
        StartDecisionRecorder actions(decision);
        for (const QJsonDocument &doc : row.before)
            decision.evaluateClassStatus(StartDecision_kCourse, doc, actions);
        actions.calls.clear();

        decision.evaluateClassStatus(StartDecision_kCourse, row.reply, actions);
        EXPECT_EQ(actions.calls, row.calls) << row.name;
        EXPECT_EQ(decision.state(), row.state) << row.name;
        EXPECT_EQ(int(decision.startOption()), row.option) << row.name;
    }
}

TEST(ToolbarStartDecisionTest, ClassStatusLogsWarningsAndTransitions)
{
    // One decision runs through all three blocks, so their order matters: the first leaves state
    // 3, the second begins a class from there, and the third finds 7. Each block has its own
    // capture, so an earlier message cannot satisfy a later check.
    StartDecisionSD decision;
    StartDecisionRecorder actions(decision);
    {
        LogCapture log(LogCapture::Typed);
        decision.evaluateClassStatus(StartDecision_kCourse, StartDecision_openClass(), actions);
        EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("change from 0 to 3")));
        EXPECT_FALSE(log.contains(QtWarningMsg, QStringLiteral("unknown state")));
    }
    {
        LogCapture log(LogCapture::Typed);
        // Two elements make the reply unexpected, and it meets state 3, which the table flags as
        // unknown. Both are only warnings: the decision goes on and begins a new class.
        decision.evaluateClassStatus(StartDecision_kCourse, StartDecision_fromJson("[1,2]"), actions);
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Should not get here")));
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("unknown state 3")));
    }
    {
        LogCapture log(LogCapture::Typed);
        decision.evaluateClassStatus(StartDecision_kCourse, StartDecision_noClass(), actions);
        EXPECT_TRUE(log.contains(QtDebugMsg, QStringLiteral("no state change from 7")));
    }
}

TEST(ToolbarStartDecisionTest, PromptGetsTheStartTimeAsUtc)
{
    StartDecisionSD decision;
    StartDecisionRecorder actions(decision);
    decision.evaluateClassStatus(StartDecision_kCourse, StartDecision_openClass(), actions);
    ASSERT_TRUE(actions.askedTime.isValid());
    // Compared to the millisecond, so a shift by the machine's time zone would fail the test.
    EXPECT_EQ(actions.askedTime.toUTC(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 123), Qt::UTC));
}

TEST(ToolbarStartDecisionTest, DecisionsWhileAskingAreCarriedOut)
{
    struct Row
    {
        int decision;
        bool gated;
        QStringList calls;
        int state;
    };
    // All rows start in state 3 with m-1 open. A resume passes through 6 and a new start through
    // 5, and both end in 7. DECIDED_START_NEW_SESSION only asks for the end of m-1 and stays in 3;
    // the class begins with the separate decision for after that end. Cancel and the unexpected 9
    // leave the state alone too.
    const Row rows[] = {
        {Decision::DECIDED_RESUME_SESSION,
         true,
         {"connect(1,1,m-1)", "begin(state 6,option 1,meeting m-1)", "types(0)"},
         7},
        {Decision::DECIDED_START_NEW_SESSION, true, {"end(m-1)"}, 3},
        {Decision::DECIDED_START_NEW_SESSION_AFTER_END_EXISTING_MEETING,
         true,
         {"connect(0,0,)", "begin(state 5,option 2,meeting m-1)"},
         7},
        {Decision::DECIDED_CANCEL, false, {"cancel"}, 3},
        {9, true, {"reshow(9)"}, 3},
    };
    for (const Row &row : rows) {
        StartDecisionSD decision;
        StartDecisionRecorder actions(decision);
        // With groups not active, the resume row must still offer the question types, but with 0
        // as the argument.
        decision.evaluateClassStatus(StartDecision_kCourse,
                                     StartDecision_openClass(QStringLiteral("m-1"), QStringLiteral("NONE")), actions);
        actions.calls.clear();

        const auto value = Decision::DECIDED_t(row.decision);
        EXPECT_EQ(StartDecisionSD::decisionNeedsGate(value), row.gated) << row.decision;
        LogCapture log(LogCapture::Typed);
        ASSERT_TRUE(decision.acceptsDecision());
        decision.carryOutDecision(value, actions);
        EXPECT_EQ(actions.calls, row.calls) << row.decision;
        EXPECT_EQ(decision.state(), row.state) << row.decision;
        // Checks both directions: the critical message must appear for 9 and must not appear for
        // the four other decisions.
        EXPECT_EQ(log.contains(QtCriticalMsg, QStringLiteral("Critical error: unexpected value")), row.decision == 9);
    }
}

TEST(ToolbarStartDecisionTest, DecisionAfterTheClassBeganIsIgnored)
{
    // The prompt is still open when a second reply begins the class; a
    // decision that was waiting (for instance at the class-start gate) must
    // not begin it twice.
    StartDecisionSD decision;
    StartDecisionRecorder actions(decision);
    decision.evaluateClassStatus(StartDecision_kCourse, StartDecision_openClass(), actions);
    decision.evaluateClassStatus(StartDecision_kCourse, StartDecision_noClass(), actions);
    ASSERT_EQ(decision.state(), StartDecisionSD::STATE_STARTED);
    actions.calls.clear();

    LogCapture log(LogCapture::Typed);
    EXPECT_FALSE(decision.acceptsDecision());
    // carryOutDecision checks the state itself and does not rely on the caller having asked
    // acceptsDecision, so neither a resume nor a new start gets through.
    decision.carryOutDecision(Decision::DECIDED_RESUME_SESSION, actions);
    decision.carryOutDecision(Decision::DECIDED_START_NEW_SESSION, actions);
    EXPECT_TRUE(actions.calls.isEmpty()) << actions.calls.join(' ').toStdString();
    EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("unexpected call with course already started")));
    EXPECT_EQ(decision.state(), StartDecisionSD::STATE_STARTED);
}

TEST(ToolbarStartDecisionTest, FailedStatusEndsOnlyThisCoursesOpenClass)
{
    struct Row
    {
        const char *name;
        const char *statusCourse; // whose reply reported m-1; empty: none did
        const char *failedCourse;
        bool adopted; // the toolbar told the decision of the failed course first
        Decision::DECIDED_t expected;
        QStringList calls; // carrying out the decision
    };
    const QString beginNew = QStringLiteral("begin(state 5,option 2,meeting %1)");
    // An open class is ended only if the failed course is the one that reported it. In the second
    // row adoptCourse has already dropped m-1, so begin carries an empty id. In the last row m-1
    // is still held, as begin shows, and only the comparison of the course ids keeps it from being
    // ended.
    const Row rows[] = {
        {"this course reported the class: end it first",
         "course-1",
         "course-1",
         true,
         Decision::DECIDED_START_NEW_SESSION,
         {"end(m-1)"}},
        {"another course reported it: start new, end nothing",
         "course-0",
         "course-1",
         true,
         Decision::DECIDED_START_NEW_SESSION_AFTER_END_EXISTING_MEETING,
         {"connect(0,0,)", beginNew.arg(QString())}},
        {"no reply reported a class: start new, end nothing",
         "",
         "course-1",
         true,
         Decision::DECIDED_START_NEW_SESSION_AFTER_END_EXISTING_MEETING,
         {"connect(0,0,)", beginNew.arg(QString())}},
        {"another course reported it, new course not adopted: still nothing ended",
         "course-0",
         "course-1",
         false,
         Decision::DECIDED_START_NEW_SESSION_AFTER_END_EXISTING_MEETING,
         {"connect(0,0,)", beginNew.arg(QStringLiteral("m-1"))}},
    };
    for (const Row &row : rows) {
        StartDecisionSD decision;
        StartDecisionRecorder actions(decision);
        const QString statusCourse = QString::fromUtf8(row.statusCourse);
        if (!statusCourse.isEmpty())
            decision.evaluateClassStatus(statusCourse, StartDecision_openClass(), actions);
        // Resets the state but keeps the course and its meeting; the first row needs m-1
        // afterwards to be able to end it.
        decision.reset(); // the toolbar is shown again for the next start
        const QString failedCourse = QString::fromUtf8(row.failedCourse);
        if (row.adopted)
            decision.adoptCourse(failedCourse);
        actions.calls.clear();

        const Decision::DECIDED_t onFailure = decision.decisionOnClassStatusFailure(failedCourse);
        EXPECT_EQ(onFailure, row.expected) << row.name;
        decision.carryOutDecision(onFailure, actions);
        EXPECT_EQ(actions.calls, row.calls) << row.name;
    }
}

TEST(ToolbarStartDecisionTest, StartNewWithoutAnOpenClassEndsNothing)
{
    // The dialog's answer can only follow an open class; the guard covers a
    // caller that asks for an end with no class of this course to name.
    StartDecisionSD decision;
    StartDecisionRecorder actions(decision);
    decision.adoptCourse(StartDecision_kCourse);
    decision.carryOutDecision(Decision::DECIDED_START_NEW_SESSION, actions);
    // With a meeting id this decision would record an end and wait in state 3. Without one it acts
    // as the decision for after the end and begins the class at once, so the start does not wait
    // for an end that was not requested.
    EXPECT_EQ(actions.calls, QStringList({"connect(0,0,)", "begin(state 5,option 2,meeting )"}));
    EXPECT_EQ(decision.state(), StartDecisionSD::STATE_STARTED);
}

TEST(ToolbarStartDecisionTest, NewCourseForgetsTheOpenClass)
{
    StartDecisionSD decision;
    StartDecisionRecorder actions(decision);
    decision.evaluateClassStatus(StartDecision_kCourse, StartDecision_openClass(), actions);
    decision.adoptCourse(StartDecision_kCourse); // same course: kept
    EXPECT_EQ(decision.runningMeetingId(), QStringLiteral("m-1"));
    EXPECT_TRUE(decision.isGroupsActive());

    // Meeting id and group flag must go together, or the new course would work with half of the
    // old course's class.
    decision.adoptCourse(QStringLiteral("course-2"));
    EXPECT_TRUE(decision.runningMeetingId().isEmpty());
    EXPECT_FALSE(decision.isGroupsActive());

    // A reply without an open class keeps what the course's last one reported.
    decision.evaluateClassStatus(QStringLiteral("course-2"), StartDecision_openClass(QStringLiteral("m-2")), actions);
    decision.reset();
    decision.evaluateClassStatus(QStringLiteral("course-2"), StartDecision_noClass(), actions);
    EXPECT_EQ(decision.runningMeetingId(), QStringLiteral("m-2"));
}

TEST(ToolbarStartDecisionTest, ResetAndLaunchDirectives)
{
    StartDecisionSD decision;
    StartDecisionRecorder actions(decision);
    // Begins a class first, so that the reset has a started state and a set option to undo.
    decision.evaluateClassStatus(StartDecision_kCourse, StartDecision_noClass(), actions);
    decision.reset();
    EXPECT_EQ(decision.state(), StartDecisionSD::STATE_UNDECIDED);
    EXPECT_EQ(decision.startOption(), IMainToolbarWindow::START_CLASS_NONE);
    decision.settleByLaunchDirective();
    EXPECT_EQ(decision.state(), StartDecisionSD::STATE_BY_LAUNCH_DIRECTIVE);

    struct Row
    {
        const char *text;
        StartDecisionSD::LaunchDirective directive;
    };
    // Case is ignored, but the whole text must match: one letter more or a leading space gives
    // Unrecognized. Empty text is None, which keeps a launch without a directive apart from one
    // whose directive is not understood.
    const Row rows[] = {
        {"", StartDecisionSD::LaunchDirective::None},
        {"startclass", StartDecisionSD::LaunchDirective::StartClass},
        {"StartPoll", StartDecisionSD::LaunchDirective::StartPoll},
        {"STARTQUIZ", StartDecisionSD::LaunchDirective::StartQuiz},
        {"startpolls", StartDecisionSD::LaunchDirective::Unrecognized},
        {" startclass", StartDecisionSD::LaunchDirective::Unrecognized},
    };
    for (const Row &row : rows)
        EXPECT_EQ(StartDecisionSD::readLaunchDirective(QString::fromUtf8(row.text)), row.directive) << row.text;
}
