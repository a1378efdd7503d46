// The class toolbar's lower-window sizes, its live answer, attendance and
// other-controller handlers, offscreen with a class session of its own.

#include "api/clsVellCourseSession.h"
#include "data/clsQuestionResults.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudSessionSocket.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Calls the toolbar's live-event handlers directly and checks the window sizes, session counts,
// signals, log lines and question records that result. The subclass opens up the state the tests
// set or read, and the builders below make the answer documents. Tests that need a class session
// either install one with startSession, or use CourseCreateAndConnect where a message arrives in
// its binary socket form. Questions adopted during a test stay in the toolbar's list until the
// subclass's destructor deletes them.
class LiveEventsWindowsToolbar : public clsMainToolbarWindow
{
public:
    LiveEventsWindowsToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
    }
    using clsMainToolbarWindow::handleAttendanceSessionGeolocationSuspendChanged;
    ~LiveEventsWindowsToolbar() override
    {
        // The list is emptied after the delete because the base destructor runs next and must not
        // find pointers to freed records.
        qDeleteAll(m_questions);
        m_questions.clear();
    }
    // Installs a session directly, without going through CourseCreateAndConnect, and sets the
    // toolbar's course id to the same c1 the session gets. It overwrites the session pointer, so
    // it is meant for a toolbar that has no session yet.
    clsVellCourseSession *startSession()
    {
        m_courseSession = new clsVellCourseSession(this, QStringLiteral("u1"), QStringLiteral("c1"), true, false);
        m_courseId = QStringLiteral("c1");
        return m_courseSession;
    }
    void setQuizzing(bool quizzing) { m_isQuizzing = quizzing; }
    void setMultiController(bool on) { m_multiControllerFeatureFlag = on; }
    void setRememberedRosterSize(QSize size) { m_lastRosterWindowSize = size; }
    bool locationSuspended() const { return m_locationAttendanceSuspended; }
    clsVellCourseSession *courseSession() const { return m_courseSession; }
    bool resultsAvailable() const { return m_pollResultsAvailable; }
    QList<clsQuestionResults *> &questions() { return m_questions; }
    void adoptQuestion(const QJsonObject &event)
    {
        // Calls the handler by name through Qt's meta-object system. The direct connection makes
        // the call synchronous, so a test can read the questions as soon as adoptQuestion returns.
        QMetaObject::invokeMethod(this, "handleStartPollingQuestionOnPusherEvent", Qt::DirectConnection,
                                  Q_ARG(QJsonDocument, QJsonDocument(event)));
    }
    // The strip in the main view: the main buttons plus the round button.
    int mainModeWidth() const { return m_mainToolsWidth + 81; }
};

// Wraps one question in a questions array, with the response count as the running total rather
// than a step: sending 3 twice means 3 respondents, not 6.
QJsonDocument liveEventsQuizAnswer(const QString &questionId, int responseCount)
{
    const QJsonObject question{{QStringLiteral("questionId"), questionId},
                               {QStringLiteral("answerType"), QStringLiteral("MULTIPLE_ANSWER")},
                               {QStringLiteral("responseCount"), responseCount}};
    return QJsonDocument(QJsonObject{{QStringLiteral("questions"), QJsonArray{question}}});
}

// A numeric question's tally of that many distinct answers, one each.
QJsonDocument liveEventsNumericTally(int answers)
{
    QJsonObject buckets;
    // For 5 answers this makes buckets k1 to k5, labelled 1 to 5 with a count of one each, so the
    // response count equals the number of buckets. The highest label equals the answer count,
    // which the logging test uses to look for the end of the document.
    for (int i = 1; i <= answers; ++i)
        buckets.insert(QStringLiteral("k%1").arg(i), QJsonObject{{QStringLiteral("bucketLabel"), QString::number(i)},
                                                                 {QStringLiteral("countValue"), 1}});
    const QJsonObject question{{QStringLiteral("questionId"), QStringLiteral("q1")},
                               {QStringLiteral("answerType"), QStringLiteral("NUMERIC_ANSWER")},
                               {QStringLiteral("responseCount"), answers},
                               {QStringLiteral("questionAnswerBuckets"), buckets}};
    return QJsonDocument(QJsonObject{{QStringLiteral("questions"), QJsonArray{question}}});
}

} // namespace

// Both roster cases add 15 to the width and 54 to the height of the window shown: 750 x 500 gives
// 765 x 554, and 800 x 600 gives 815 x 654. The participants window keeps the main view's width,
// whatever roster size is remembered.
TEST(LiveEventsWindows, LowerWindowsSizeTheToolbar)
{
    struct Case
    {
        const char *name;
        bool roster;
        QSize remembered;
        QSize expected; // width 0: the main view's mode width
    };
    const Case cases[] = {
        {"participants ignore any remembered size", false, QSize(900, 900), QSize(0, 554)},
        {"roster below its minimum opens at 750 x 500", true, QSize(400, 300), QSize(765, 554)},
        {"roster above its minimum keeps it", true, QSize(800, 600), QSize(815, 654)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new toolbar for each case, so no size set or remembered by the case before carries
        // over.
        LiveEventsWindowsToolbar toolbar;
        toolbar.setRememberedRosterSize(c.remembered);
        const QSize expected(c.expected.width() ? c.expected.width() : toolbar.mainModeWidth(), c.expected.height());
        if (c.roster)
            toolbar.handleShowRosterWindow(true, -1);
        else
            toolbar.handleShowParticipantsWindow(true, -1);
        EXPECT_EQ(toolbar.size(), expected);
        if (c.roster)
            toolbar.handleShowRosterWindow(false, -1);
        else
            toolbar.handleShowParticipantsWindow(false, -1);
        // Hiding either window brings back the main view's strip, 60 high, whatever size the
        // window had opened at.
        EXPECT_EQ(toolbar.size(), QSize(toolbar.mainModeWidth(), 60));
    }
}

TEST(LiveEventsWindows, QuestionListAndResponseAccordionsResizeTheResults)
{
    LiveEventsWindowsToolbar toolbar;
    toolbar.resize(600, 420);
    toolbar.handleQuestionListVisibilityChange(true, 0);
    // Showing the list widens the results by 66, from 600 to 666.
    EXPECT_EQ(toolbar.size(), QSize(666, 420));
    // Hiding the list gives back the width showing it added, also after the
    // window told of the shown list again.
    toolbar.handleQuestionListVisibilityChange(true, 0);
    // The repeated show must not add its width again: were it counted twice, the toolbar would
    // reach 732 and hiding the list would leave it at 666 instead of 600.
    toolbar.handleQuestionListVisibilityChange(false, 0);
    EXPECT_EQ(toolbar.size(), QSize(600, 420));
    toolbar.resize(700, 420);
    toolbar.handleQuestionListVisibilityChange(true, 0);
    // At 700 the toolbar is already wider than the 666 reached above, and showing the list leaves
    // its width alone.
    EXPECT_EQ(toolbar.size(), QSize(700, 420));

    // Only a positive delta shrinks, never below the accordions' minimum.
    toolbar.resize(700, 600);
    toolbar.handleAccordionResponseVisibilityChange(true, 1, -50);
    EXPECT_EQ(toolbar.height(), 600);
    toolbar.handleAccordionResponseVisibilityChange(true, 1, 200);
    // 600 - 200 would be 400, so the height stops at the minimum of 495, which is also set as the
    // widget's own minimum.
    EXPECT_EQ(toolbar.height(), 495);
    EXPECT_EQ(toolbar.minimumHeight(), 495);
}

TEST(LiveEventsWindows, QuizAnswersSetTheRespondentCountAndReachTheResults)
{
    LiveEventsWindowsToolbar toolbar;
    clsVellCourseSession *session = toolbar.startSession();
    toolbar.setQuizzing(true);
    // The two signals differ: one goes out only when the count changes, the other for every answer
    // document that names a question. Both spies are attached before the first answer so that none
    // is missed.
    QSignalSpy countChanged(session, &clsVellCourseSession::on_respondentCountChanged);
    QSignalSpy respondent(session, &clsVellCourseSession::on_respondentChanged);

    // The toolbar holds no question with this id, yet the answer still sets the session's
    // respondent count.
    toolbar.processAnswerEvent(liveEventsQuizAnswer(QStringLiteral("other-question"), 3));
    toolbar.processAnswerEvent(liveEventsQuizAnswer(QStringLiteral("other-question"), 3));
    EXPECT_EQ(session->respondentCount(), 3);
    EXPECT_EQ(countChanged.count(), 1); // the count did not change the second time
    EXPECT_EQ(respondent.count(), 2);
    EXPECT_EQ(countChanged.first().at(0).toInt(), 3);

    // A document without a question names nothing and changes nothing.
    toolbar.processAnswerEvent(QJsonDocument(QJsonObject{{QStringLiteral("questions"), QJsonArray{}}}));
    EXPECT_EQ(respondent.count(), 2);
}

// A lecture's tally comes every second: logged whole, it would hold the GUI
// thread and fill the log.
TEST(LiveEventsWindows, ABigClassTallyIsLoggedByItsCountsAndASmallOneWhole)
{
    LiveEventsWindowsToolbar toolbar;
    toolbar.startSession();
    const struct
    {
        int answers;
        bool whole;
    } cases[] = {{5, true}, {1000, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answers);
        // A capture of its own for each size, so the small tally's lines cannot be found while the
        // big one is checked.
        LogCapture log;
        toolbar.processAnswerEvent(liveEventsNumericTally(c.answers));
        // Looks for the last bucket's label, which is in the log only if the document was written
        // to its end. For 1000 answers it must be missing.
        EXPECT_EQ(log.anyContains(QStringLiteral("\"bucketLabel\":\"%1\"").arg(c.answers)), c.whole);
        // Both %1 markers take the same number, as each answer has its own bucket: the big tally
        // is logged as "answers 1000 entries 1000".
        EXPECT_EQ(log.anyContains(QStringLiteral("answers %1 entries %1").arg(c.answers)), !c.whole);
    }
}

TEST(LiveEventsWindows, GeolocationChangesFromTheSessionSocketTakeAnyIds)
{
    LiveEventsWindowsToolbar toolbar;
    toolbar.CourseCreateAndConnect(QStringLiteral("u1"), QStringLiteral("c1"), false);
    toolbar.courseSession()->setAttendanceId(QStringLiteral("att-1"));
    // The flag has to start off, or the first wait below would succeed without any message having
    // had an effect.
    ASSERT_FALSE(toolbar.locationSuspended());
    // Builds the message as it comes over the socket: the compact JSON body is wrapped with its
    // event name into a binary message and handed to the toolbar's binary entry point, so the
    // unpacking is tested along with the handler.
    const auto fromCloud = [&](const char *attendanceId, const char *classSessionId, bool suspended) {
        const std::string body = QJsonDocument(QJsonObject{{QStringLiteral("attendanceId"), attendanceId},
                                                           {QStringLiteral("classSessionId"), classSessionId},
                                                           {QStringLiteral("geoLocationSuspended"), suspended}})
                                     .toJson(QJsonDocument::Compact)
                                     .toStdString();
        toolbar.processWebSocketBinaryMessage(QByteArray::fromStdString(
            testcloud::TestCloudSessionSocket::message({"attendanceSessionGeolocationSuspendChanged"}, body)));
    };

    // Ids other than the running attendance's and class session's.
    fromCloud("att-2", "class-session-of-the-web-app", true);
    EXPECT_TRUE(waitUntil([&] { return toolbar.locationSuspended(); }));
    // Here the attendance id matches the running one but the class session id is empty, and the
    // change is applied all the same.
    fromCloud("att-1", "", false);
    EXPECT_TRUE(waitUntil([&] { return !toolbar.locationSuspended(); }));
}

// Sends the same signed address along three paths, a quiz submission, a confidence event and an
// adopted question, under one log capture. A signature left in by any of them fails the last
// check.
TEST(LiveEventsWindows, LoggedLiveDocumentsLoseTheirSignatures)
{
    LiveEventsWindowsToolbar toolbar;
    toolbar.startSession();
    const QString signedUrl = QStringLiteral("https://img.example/q.png?Signature=SECRETSIG&Key-Pair-Id=KP");
    LogCapture log;
    toolbar.processSubmitQuizEvent(QJsonDocument(QJsonObject{{QStringLiteral("userId"), QStringLiteral("s1")},
                                                             {QStringLiteral("avatar"), signedUrl},
                                                             {QStringLiteral("totalSubmitted"), 1}}),
                                   true);
    toolbar.processConfidenceEvent(
        QJsonDocument(QJsonArray{
            QJsonObject{{QStringLiteral("questionId"), QStringLiteral("q1")}, {QStringLiteral("image"), signedUrl}}}),
        true);
    toolbar.setMultiController(true);
    toolbar.adoptQuestion(
        QJsonObject{{QStringLiteral("questionId"), QStringLiteral("q9")}, {QStringLiteral("ImageURL"), signedUrl}});
    // These checks come first because a missing signature proves nothing unless the lines were
    // logged. Finding the host name shows that the address itself is still written, without its
    // signature.
    EXPECT_TRUE(log.anyContains(QStringLiteral("submizQuizEvent=")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("confidenceEvent=")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("imageUrl=")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("img.example")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("SECRETSIG")));
}

TEST(LiveEventsWindows, QuestionsStartedElsewhereAreAdoptedOnce)
{
    LiveEventsWindowsToolbar toolbar;
    toolbar.startSession();
    toolbar.setMultiController(true);
    struct Case
    {
        const char *questionId;
        const char *answerType; // null: absent
        bool enableGroups;
        const char *imageUrl;
        int expectedType;
        const char *expectedImageUrl;
    };
    // The expected type depends on the answer type and on groups: a single answer with groups
    // gives 7, a multiple answer with groups 6, and no answer type without groups 1. Web addresses
    // are kept as they are, while the file address must end up as an empty string.
    const Case cases[] = {
        {"q1", "SINGLE_ANSWER", true, "https://img.example/1.png", 7, "https://img.example/1.png"},
        {"q2", "MULTIPLE_ANSWER", true, "file:///etc/passwd", 6, ""},
        {"q3", nullptr, false, "http://img.example/3.png", 1, "http://img.example/3.png"},
    };
    // One toolbar serves all the cases, so this number is both the expected list size and the
    // number in the next caption, from Question 1 to Question 3.
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.questionId);
        QJsonObject event{{QStringLiteral("questionId"), QString::fromLatin1(c.questionId)},
                          {QStringLiteral("ImageURL"), QString::fromLatin1(c.imageUrl)},
                          {QStringLiteral("enableGroups"), c.enableGroups},
                          {QStringLiteral("anonymous"), true}};
        // For a null type the key is left out altogether, which is not the same as sending it with
        // an empty value.
        if (c.answerType)
            event.insert(QStringLiteral("answerType"), QString::fromLatin1(c.answerType));
        toolbar.adoptQuestion(event);
        toolbar.adoptQuestion(event); // a repeat of the same question is not adopted again
        ++number;
        // Checked after both calls, so a repeat that was adopted would show as one record too
        // many. It must stop the test on failure, since last() needs a list that is not empty.
        ASSERT_EQ(toolbar.questions().size(), number);
        const clsQuestionResults *record = toolbar.questions().last();
        EXPECT_EQ(record->m_questionUuid, QString::fromLatin1(c.questionId));
        EXPECT_EQ(record->getQuestionType(), c.expectedType);
        EXPECT_EQ(record->m_imageUrl, QString::fromLatin1(c.expectedImageUrl));
        EXPECT_EQ(record->m_caption, QStringLiteral("Question %1").arg(number));
        EXPECT_TRUE(record->m_isAnonymous);
        EXPECT_EQ(record->m_questionState, clsQuestionResults::STATE_RUNNING);
    }
}

// Follows the flag through the second argument's values: -1 leaves it true, 0 turns it off, and 1
// does not turn it on again. Only adopting another question does that.
TEST(LiveEventsWindows, DisabledResultsStayUnavailableUntilTheNextQuestion)
{
    LiveEventsWindowsToolbar toolbar;
    toolbar.startSession();
    toolbar.setMultiController(true);
    const auto startedElsewhere = [&](const char *questionId) {
        toolbar.adoptQuestion(QJsonObject{{QStringLiteral("questionId"), QString::fromLatin1(questionId)},
                                          {QStringLiteral("answerType"), QStringLiteral("SINGLE_ANSWER")}});
    };
    startedElsewhere("q1");
    // Adopting a question makes results available, and the steps below mean something only from
    // that state.
    ASSERT_TRUE(toolbar.resultsAvailable());

    toolbar.handleShowResultsWindow(false, -1, false);
    EXPECT_TRUE(toolbar.resultsAvailable()) << "-1 leaves the results as they were";
    toolbar.handleShowResultsWindow(false, 0, false);
    EXPECT_FALSE(toolbar.resultsAvailable());
    toolbar.handleShowResultsWindow(true, 1, false);
    EXPECT_FALSE(toolbar.resultsAvailable()) << "enabling the buttons brings no results back";
    // The id has to be a new one, because a repeat of q1 would not be adopted.
    startedElsewhere("q2");
    EXPECT_TRUE(toolbar.resultsAvailable());
}
