// The class toolbar's quizzes, question look-ups and tallies, quiz question
// lists, grades from live events, poll settings rows, question deletion and
// target grading, driven through the real toolbar offscreen.

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "data/clsVellTargetGradingArea.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/clsScreenShotQueue.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Reaches the toolbar's protected state. The display-mode switch and the
// capture step belong to other parts of the toolbar: here they only record
// what they were asked, with the capture step's documented effect on a quiz.
class QuizzingProbe : public clsMainToolbarWindow
{
public:
    QuizzingProbe()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        // The queue belongs to the probe, so a test can read the image ids that a toolbar handler
        // puts into it.
        m_quizScreenShotQueue = &queue;
    }
    ~QuizzingProbe() override
    {
        // This body runs before the members are destroyed, and the base destructor runs after
        // them. The pointer is cleared here so that the base never holds the address of a queue
        // that is already gone.
        m_quizScreenShotQueue = nullptr;
        // Records from addRecord are made with a null parent, so nothing else frees the ones still
        // listed when a test ends. A record that a deletion handler has taken out of its list is
        // no longer reached here.
        qDeleteAll(m_questions);
        qDeleteAll(m_quizQuestions);
        // Emptying the lists keeps the base destructor from finding pointers to the records just
        // freed.
        m_questions.clear();
        m_quizQuestions.clear();
    }

    // Requests are kept in call order, so a test can compare the whole path of modes. The new mode
    // is also stored as the current one, because handlers that run later may read it.
    void enterToolbarDisplayMode(IMainToolbarWindow::MODE_t mode, bool) override
    {
        modes << mode;
        m_displayMode = mode;
    }
    QString captureCurrentScreen(bool) override
    {
        // The index becomes one more than the number of quiz records: with no records the next
        // question is 1, with three it is 4. The quiz begin test reads this number back from the
        // signal it spies on.
        m_quizQuestionIndex = m_quizQuestions.size() + 1;
        return QStringLiteral("image-7");
    }

    // Appends a record to the end of the poll or quiz list, so the order of calls decides the
    // index a look-up reports. The returned pointer is borrowed: the probe frees the record unless
    // a deletion handler releases it first.
    clsQuestionResults *addRecord(bool quiz, const QString &questionId, const QString &imageId = QString())
    {
        clsUPixmap image;
        image.m_id = imageId;
        auto *record = new clsQuestionResults(image, 1, quiz, QStringLiteral("Q"), nullptr);
        record->m_questionUuid = questionId;
        // Each record starts as multiple choice; a test that needs another type has to change it
        // afterwards.
        record->m_questionType = clsQuestionTypes::POLL_QUESTION_MC;
        (quiz ? m_quizQuestions : m_questions).append(record);
        return record;
    }

    using clsMainToolbarWindow::handleAllQuestionsReceived;
    using clsMainToolbarWindow::handleAllQuestionsStarted;
    using clsMainToolbarWindow::handleAnswersReceived;
    using clsMainToolbarWindow::handleConfidenceRatingSummaryReceived;
    using clsMainToolbarWindow::handleEnableStopQuizButton;
    using clsMainToolbarWindow::handleEnterLeaveTargetGrading;
    using clsMainToolbarWindow::handleQuestionDeletionCompleted;
    using clsMainToolbarWindow::handleShowCompareWindow;
    using clsMainToolbarWindow::m_actionButtons;
    using clsMainToolbarWindow::m_courseSession;
    using clsMainToolbarWindow::m_displayMode;
    using clsMainToolbarWindow::m_pollConfidence;
    using clsMainToolbarWindow::m_pollQuestionType;
    using clsMainToolbarWindow::m_questionMapForGradePusherEvent;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_quizQuestions;
    using clsMainToolbarWindow::m_quizResultsWindow;
    using clsMainToolbarWindow::m_quizStartConfirmed;
    using clsMainToolbarWindow::m_resultsWindow;
    using clsMainToolbarWindow::m_settingsMenu;
    using clsMainToolbarWindow::m_targetLabel;

    // Gives read access only, so tests must open and drop the compare window through the toolbar's
    // own handlers. Null means that no window is held.
    clsResultsCompare *compareWindow() const { return m_compareWindow; }

    // Declared in the derived class, so it is destroyed before the base part of the toolbar; the
    // destructor above depends on this order.
    clsScreenShotQueue queue;
    QList<IMainToolbarWindow::MODE_t> modes;
};

QJsonDocument quizzingGradeEvent(const QString &questionId, const QJsonValue &answerType)
{
    // The event names one correct answer, B, with the result id r-b. Tests can look for that id in
    // a record to see that the event's data arrived there.
    QJsonObject event{{QStringLiteral("questionId"), questionId},
                      {QStringLiteral("correctAnswers"),
                       QJsonArray{QJsonObject{{QStringLiteral("answer"), QStringLiteral("B")},
                                              {QStringLiteral("correct"), true},
                                              {QStringLiteral("resultId"), QStringLiteral("r-b")}}}}};
    if (!answerType.isUndefined())
        event.insert(QStringLiteral("answerType"), answerType);
    return QJsonDocument(event);
}

// The records on_changedQuestionData named, in order.
struct QuizzingChanged
{
    // The connection has no receiver object of its own and the lambda keeps this object's address.
    // The collector must therefore stay in place while the toolbar can still emit, and a copy
    // would not receive anything. The lambda runs inside the emit, so the list is already filled
    // when a handler returns.
    explicit QuizzingChanged(clsMainToolbarWindow &toolbar)
    {
        QObject::connect(&toolbar, &IMainToolbarWindow::on_changedQuestionData,
                         [this](clsQuestionResults *record) { records << record; });
    }
    QList<clsQuestionResults *> records;
};

} // namespace

TEST(QuizzingToolbar, LookUpsReturnTheFirstExactMatchAndWarnOtherwise)
{
    QuizzingProbe toolbar;
    toolbar.addRecord(false, QStringLiteral("q-1"), QStringLiteral("img-a"));
    toolbar.addRecord(false, QStringLiteral("q-2"), QStringLiteral("img-a"));
    toolbar.addRecord(true, QStringLiteral("z-1"), QStringLiteral("img-z"));

    // One table drives three look-ups through a member function pointer, since they share the same
    // signature and the same contract: a record and its index on a match, or null and a warning.
    struct Case
    {
        const char *name;
        clsQuestionResults *(clsMainToolbarWindow::*find)(QString, int *);
        QString key;
        int index; // -1: no match
        // Null means the look-up must match and must log no warning at all.
        const char *warning;
    };
    // The misses are near misses on purpose. "Q-2" differs from a stored id in case alone, "q-1"
    // exists but among the poll records, and "img-a" belongs to two poll records but to no quiz
    // record. Each warning also gives the size of the list that was searched, 2 for polls and 1
    // for quizzes.
    const std::vector<Case> cases = {
        {"poll id", &clsMainToolbarWindow::findQuestionByQuestionId, QStringLiteral("q-2"), 1, nullptr},
        {"poll id, other case", &clsMainToolbarWindow::findQuestionByQuestionId, QStringLiteral("Q-2"), -1,
         "findQuestionByQuestionId No match for \"Q-2\" out of: 2"},
        {"quiz id", &clsMainToolbarWindow::findQuizQuestionByQuestionId, QStringLiteral("z-1"), 0, nullptr},
        {"poll id among quiz records", &clsMainToolbarWindow::findQuizQuestionByQuestionId, QStringLiteral("q-1"), -1,
         "findQuizQuestionByQuestionId No match for \"q-1\" out of: 1"},
        {"quiz image", &clsMainToolbarWindow::findQuizQuestionByImageId, QStringLiteral("img-z"), 0, nullptr},
        {"quiz image missing", &clsMainToolbarWindow::findQuizQuestionByImageId, QStringLiteral("img-a"), -1,
         "findQuizQuestionByImageId no match for \"img-a\" out of: 1"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Made anew for each row, so a warning from an earlier miss cannot satisfy or spoil a
        // later check.
        LogCapture log(LogCapture::Warnings);
        // No look-up can return -7 as an index, so finding it afterwards proves that a miss wrote
        // nothing, not even -1.
        int index = -7;
        clsQuestionResults *found = (toolbar.*c.find)(c.key, &index);
        if (c.index < 0) {
            EXPECT_EQ(found, nullptr);
            EXPECT_EQ(index, -7) << "the caller's index stays";
            EXPECT_TRUE(log.has(c.warning)) << log.lines().join('\n').toStdString();
        } else {
            ASSERT_NE(found, nullptr);
            EXPECT_EQ(index, c.index);
            // An image key is not a question id, so for those rows the comparison is of the id
            // with itself and the index above carries the check. For the other rows the id must
            // equal the key.
            EXPECT_EQ(found->m_questionUuid, c.key.startsWith("img") ? found->m_questionUuid : c.key);
            EXPECT_TRUE(log.lines().isEmpty());
        }
    }
}

TEST(QuizzingToolbar, TalliesAndConfidenceSummariesGoToTheirRecordOnce)
{
    QuizzingProbe toolbar;
    clsQuestionResults *poll = toolbar.addRecord(false, QStringLiteral("p-1"));
    clsQuestionResults *quiz = toolbar.addRecord(true, QStringLiteral("z-1"));
    // Connected after the records are added, so it collects what the handlers under test announce.
    QuizzingChanged changed(toolbar);

    struct Case
    {
        const char *name;
        QString questionId;
        clsQuestionResults *record;
        // Chooses which of the two handlers receives the row: confidence summaries or answer
        // tallies.
        bool confidence;
    };
    const std::vector<Case> cases = {
        {"poll tallies", QStringLiteral("p-1"), poll, false},
        {"quiz tallies", QStringLiteral("z-1"), quiz, false},
        {"poll confidence", QStringLiteral("p-1"), poll, true},
        {"unknown id", QStringLiteral("nope"), nullptr, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        changed.records.clear();
        // The poll record appears in two rows, so its counters are not fixed numbers. They are
        // read before each call and the checks below ask for a rise of exactly one.
        const int answerUpdates = c.record ? c.record->getAnswerUpdateCount() : 0;
        const int confidenceUpdates = c.record ? c.record->getConfidenceRatingUpdateCount() : 0;
        if (c.confidence) {
            toolbar.handleConfidenceRatingSummaryReceived(c.questionId, ConfidenceRatingSummaryBody(),
                                                          {{QStringLiteral("HIGH"), 3u}});
        } else {
            // The body repeats the question id that is also passed as the first argument, so both
            // name the same record.
            AnswerBody body;
            body.questionId = c.questionId;
            toolbar.handleAnswersReceived(c.questionId, body, {{QStringLiteral("A"), 2}}, {}, {});
        }
        if (!c.record) {
            // An id found in neither list must not lead to a signal, since there is no record to
            // hand to the receivers.
            EXPECT_EQ(changed.records.size(), 0);
            continue;
        }
        // Exactly one signal per message: a second would make receivers redraw twice for the same
        // data.
        ASSERT_EQ(changed.records.size(), 1);
        EXPECT_EQ(changed.records[0], c.record);
        if (c.confidence) {
            EXPECT_EQ(c.record->getConfidenceRatingUpdateCount(), confidenceUpdates + 1);
        } else {
            // Both the counter and the stored tally are checked, because a handler could count an
            // update without keeping its values. Here two votes for A must be readable from the
            // record.
            EXPECT_EQ(c.record->getAnswerUpdateCount(), answerUpdates + 1);
            EXPECT_EQ(c.record->getAnswers().value(QStringLiteral("A")), 2);
        }
    }
}

TEST(QuizzingToolbar, QuizBeginSendsWhatTheSessionNeeds)
{
    struct Case
    {
        const char *name;
        bool preAuthored;
        bool resumed;
        int records;
        int questionNumber;
        int quizNumberOfQuestions;
    };
    // The question number is the count of existing quiz records plus one, resumed or not. The
    // number of questions is that count when resuming and 0 otherwise. Three records give 4 and 3
    // for a resumed quiz, but 4 and 0 for a new one.
    const std::vector<Case> cases = {
        {"new quick-start quiz", false, false, 0, 1, 0},
        {"resumed quiz of three", false, true, 3, 4, 3},
        {"new pre-authored quiz", true, false, 3, 4, 0},
        {"resumed pre-authored quiz", true, true, 2, 3, 2},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QuizzingProbe toolbar;
        // The class session exists before the quiz: making it resets the lists.
        toolbar.CourseAssertExistence();
        for (int i = 0; i < c.records; ++i)
            toolbar.addRecord(true, QStringLiteral("z-%1").arg(i));
        clsVellCustomSettingsList menu(&toolbar);
        // The menu offers the anonymous setting, yet the signal must still carry false for it, as
        // checked below.
        menu.addItem(clsMainToolbarWindow::SETTINGS_MENU_KEY_ANONYMOUS, QStringLiteral("Anonymous"),
                     {QStringLiteral("ON"), QStringLiteral("OFF")});
        toolbar.m_settingsMenu = &menu;
        // Switched on beforehand so that the checks for false below show that beginning a quiz
        // clears it, rather than that it was never set.
        toolbar.m_pollConfidence = true;
        // Both start signals are watched, because the chosen path must send its own signal once
        // and must leave the other silent.
        QSignalSpy quick(&toolbar, &IMainToolbarWindow::on_StartQuizzing);
        QSignalSpy preAuthored(&toolbar, &IMainToolbarWindow::on_StartPreAuthoredQuizzing);

        LogCapture log;
        if (c.preAuthored)
            toolbar.handleBeginPreAuthoredQuizzingByType(1, c.resumed, QStringLiteral("act-9"));
        else
            toolbar.handleBeginQuizzingByType(1, c.resumed);
        // The menu is local to this loop pass and is destroyed before the toolbar, so the toolbar
        // must let go of its address first.
        toolbar.m_settingsMenu = nullptr;

        // Picks the spy for the path taken; the other one has to be empty.
        QSignalSpy &sent = c.preAuthored ? preAuthored : quick;
        EXPECT_EQ((c.preAuthored ? quick : preAuthored).size(), 0);
        ASSERT_EQ(sent.size(), 1);
        const QList<QVariant> args = sent[0];
        EXPECT_EQ(args[0].toInt(), 1);
        EXPECT_FALSE(args[1].toBool()) << "no class info: no countdown";
        EXPECT_FALSE(args[3].toBool()) << "never anonymous";
        EXPECT_FALSE(args[4].toBool()) << "never confidence";
        EXPECT_EQ(args[5].toInt(), c.questionNumber);
        // This id comes from the probe's capture override, so it proves that the quiz start made a
        // capture and passed the result on.
        EXPECT_EQ(args[6].toString(), QStringLiteral("image-7"));
        EXPECT_EQ(args[7].toInt(), c.quizNumberOfQuestions);
        EXPECT_EQ(args[8].toBool(), c.resumed);
        // The toolbar's own flag has to be cleared too, not just the value in the signal, since
        // later confidence updates depend on it.
        EXPECT_FALSE(toolbar.m_pollConfidence);
        EXPECT_EQ(toolbar.m_pollQuestionType, 1);
        EXPECT_TRUE(log.has("No class info"));
    }
}

TEST(QuizzingToolbar, StopButtonIsReleasedWhateverTheMode)
{
    QuizzingProbe toolbar;
    // The toolbar is the button's parent and deletes it, so the test does not.
    auto *stop = new clsSvgActionButton(&toolbar, QString());
    toolbar.m_actionButtons.insert(QStringLiteral("QUIZOPEN.stop"), stop);
    // Starts disabled, so that the enabled state checked below can only come from the handler.
    stop->setEnabled(false);
    // In this mode the handler logs that the mode is not the quizzing one, but it must enable the
    // button all the same; otherwise the quiz could not be stopped from it.
    toolbar.m_displayMode = IMainToolbarWindow::MODE_MAIN;
    LogCapture log;
    toolbar.handleEnableStopQuizButton();
    EXPECT_TRUE(stop->isEnabled());
    EXPECT_TRUE(log.has("handleEnableStopQuizButton  stop button disabled mode MODE_QUIZZING"));

    // A stop request has to go out exactly once as a signal, here without any quiz records in the
    // list.
    QSignalSpy stops(&toolbar, &IMainToolbarWindow::on_StopQuizzing);
    toolbar.handleStopQuizzingQuestions();
    EXPECT_EQ(stops.size(), 1);
}

TEST(QuizzingToolbar, CreatedQuizQuestionsBecomeNumberedRecords)
{
    // Builds one created question as JSON. A number of 0 leaves out the questionNumber key
    // altogether, which is how the row without numbers is made.
    const auto question = [](int number, const char *id) {
        QJsonObject object{{QStringLiteral("name"), QStringLiteral("Question %1").arg(number)},
                           {QStringLiteral("sessionId"), QStringLiteral("s-1")},
                           {QStringLiteral("correctAnswerData"), QJsonArray{QStringLiteral("A")}}};
        if (number > 0)
            object.insert(QStringLiteral("questionNumber"), number);
        if (id)
            object.insert(QStringLiteral("id"), QString::fromLatin1(id));
        return object;
    };
    struct Case
    {
        const char *name;
        QJsonArray questions;
        int numberOfQuestions;
        QStringList ids; // per record, in list order
        // What the results window must report: the number of questions that arrived, not the
        // number asked for.
        int configuredCount;
    };
    // Questions are matched to records by their number, not by their place in the array: 2, 1
    // still gives a, b. Without numbers the records are still made, but their ids stay empty
    // although the JSON has ids. When 5 were asked for and 3 came, there are 3 records and the
    // window is set to 3.
    const std::vector<Case> cases = {
        {"three in order", {question(1, "a"), question(2, "b"), question(3, "c")}, 3, {"a", "b", "c"}, 3},
        {"ordered 2, 1", {question(2, "b"), question(1, "a")}, 2, {"a", "b"}, 2},
        {"no numbers", {question(0, "a"), question(0, "b")}, 2, {"", ""}, 2},
        {"asked for 5, got 3", {question(1, "a"), question(2, "b"), question(3, "c")}, 5, {"a", "b", "c"}, 3},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QuizzingProbe toolbar;
        clsQuizResultsWindow window(nullptr, 0, nullptr);
        toolbar.m_quizResultsWindow = &window;

        toolbar.handleAllQuestionsReceived(true, QStringLiteral("act-1"), c.questions, 1, QStringLiteral("Quiz"),
                                           c.numberOfQuestions, 2.0);

        ASSERT_EQ(toolbar.m_quizQuestions.size(), c.questions.size());
        // Each record gets one entry in the queue, and the loop below checks that both lists run
        // in the same order.
        EXPECT_EQ(toolbar.queue.m_queue.size(), c.questions.size());
        for (int i = 0; i < toolbar.m_quizQuestions.size(); ++i) {
            clsQuestionResults *record = toolbar.m_quizQuestions.at(i);
            // Question indexes count from 1 while list positions count from 0, so the record at
            // position 0 has index 1.
            EXPECT_EQ(record->m_questionIndex, i + 1);
            EXPECT_TRUE(record->m_isQuiz);
            EXPECT_EQ(record->m_questionUuid, c.ids.at(i));
            // The record and the queue entry share one id, which is what ties a screenshot to its
            // question later. It must not be empty, or different questions could not be told apart
            // by image.
            EXPECT_EQ(record->m_imageId, toolbar.queue.m_queue.at(i).m_id);
            EXPECT_FALSE(record->m_imageId.isEmpty());
            EXPECT_EQ(record->m_sessionId, QStringLiteral("s-1"));
            EXPECT_EQ(record->m_questionState, clsQuestionResults::STATE_LISTED);
        }
        EXPECT_EQ(window.numberOfQuestions(), c.configuredCount);
        EXPECT_EQ(window.sessionId(), QStringLiteral("act-1"));
        // The addresses are compared: the window works on the toolbar's own list and not on a
        // copy, so changes to the list show in both.
        EXPECT_EQ(window.questionList(), &toolbar.m_quizQuestions);
        // The window is declared after the toolbar and so dies first; its address must not stay
        // behind in the toolbar.
        toolbar.m_quizResultsWindow = nullptr;
    }

    // With the first argument false the questions are ignored even though the array holds a valid
    // one: neither a record nor a queue entry may appear.
    QuizzingProbe toolbar;
    toolbar.handleAllQuestionsReceived(false, QStringLiteral("act-1"), {question(1, "a")}, 1, QString(), 1, 1.0);
    EXPECT_TRUE(toolbar.m_quizQuestions.isEmpty());
    EXPECT_TRUE(toolbar.queue.m_queue.isEmpty());
}

TEST(QuizzingToolbar, StartedQuizQuestionsCarryTheirTypesAndGrades)
{
    // Builds one started question, wrapped in a "question" object. A null answer type leaves the
    // key out, so the handler has to find a type by other means.
    const auto started = [](const char *id, const char *answerType) {
        QJsonObject inner{{QStringLiteral("questionId"), QString::fromLatin1(id)},
                          {QStringLiteral("name"), QString::fromLatin1(id)},
                          {QStringLiteral("imageUrl"), QStringLiteral("https://img.example/q.png?sig=secret")},
                          {QStringLiteral("activityId"), QStringLiteral("act-2")}};
        if (answerType)
            inner.insert(QStringLiteral("answerType"), QString::fromLatin1(answerType));
        return QJsonObject{{QStringLiteral("question"), inner}};
    };
    // A result with an answer type and one correct answer, but with no question id in it.
    const auto choiceResult = [](const char *answerType) {
        return QJsonObject{{QStringLiteral("answerType"), QString::fromLatin1(answerType)},
                           {QStringLiteral("correctAnswers"), QJsonArray{QStringLiteral("A")}}};
    };

    {
        SCOPED_TRACE("a question without answer type keeps the one before; no window");
        QuizzingProbe toolbar;
        LogCapture log;
        // The second question has no type and no results are passed, so it takes over NUMERIC from
        // the first. The order of the array therefore matters to the types.
        toolbar.handleAllQuestionsStarted(0, true, QStringLiteral("act-2"),
                                          {started("q1", "NUMERIC_ANSWER"), started("q2", nullptr)}, {}, 1,
                                          QStringLiteral("Quiz"), 2, 1.0);
        ASSERT_EQ(toolbar.m_quizQuestions.size(), 2);
        EXPECT_EQ(toolbar.m_quizQuestions[0]->m_questionType, clsQuestionTypes::POLL_QUESTION_NUMERIC);
        EXPECT_EQ(toolbar.m_quizQuestions[1]->m_questionType, clsQuestionTypes::POLL_QUESTION_NUMERIC);
        EXPECT_EQ(toolbar.m_quizQuestions[1]->m_questionUuid, QStringLiteral("q2"));
        EXPECT_EQ(toolbar.m_quizQuestions[1]->m_activityId, QStringLiteral("act-2"));
        // The session id is filled with the activity id, since the started question carries no
        // session id of its own.
        EXPECT_EQ(toolbar.m_quizQuestions[1]->m_sessionId, QStringLiteral("act-2"));
        // A missing results window is logged and does not stop the records from being made, as the
        // checks above show.
        EXPECT_TRUE(log.has("handleAllQuestionsStarted results window not present"));
        EXPECT_FALSE(log.anyContains(QStringLiteral("secret"))) << "signed URLs are logged without their query";
    }
    {
        SCOPED_TRACE("four questions, three results: no grades at all");
        QuizzingProbe toolbar;
        const QJsonObject result = choiceResult("MULTIPLE_ANSWER");
        // There is one result fewer than there are questions. No record may be graded then, not
        // even the first three, because a result could end up on the wrong question.
        toolbar.handleAllQuestionsStarted(0, true, QStringLiteral("act-2"),
                                          {started("q1", "MULTIPLE_ANSWER"), started("q2", "MULTIPLE_ANSWER"),
                                           started("q3", "MULTIPLE_ANSWER"), started("q4", "MULTIPLE_ANSWER")},
                                          {result, result, result}, 6, QStringLiteral("Quiz"), 4, 1.0);
        ASSERT_EQ(toolbar.m_quizQuestions.size(), 4);
        for (clsQuestionResults *record : std::as_const(toolbar.m_quizQuestions))
            EXPECT_TRUE(record->m_correctAnswerLabels.isEmpty());
    }
    {
        SCOPED_TRACE("target areas from points 0 and 2");
        QuizzingProbe toolbar;
        clsResultsWindow results(nullptr, 0, nullptr, nullptr);
        // Unlike the first block, this one attaches a results window while the questions are
        // handled.
        toolbar.m_resultsWindow = &results;
        // Corners run around the rectangle, so points 0 and 2 are opposite each other: (10, 20)
        // and (110, 70). That makes a rectangle at 10, 20 with width 110 - 10 = 100 and height 70
        // - 20 = 50.
        const QJsonArray corners{QJsonObject{{"x", 10}, {"y", 20}}, QJsonObject{{"x", 110}, {"y", 20}},
                                 QJsonObject{{"x", 110}, {"y", 70}}, QJsonObject{{"x", 10}, {"y", 70}}};
        const QJsonObject correct{{QStringLiteral("correct"), true},
                                  {QStringLiteral("region"), QJsonObject{{QStringLiteral("coordinates"), corners}}}};
        // Two correct results with the same region must give two areas; equal ones are not merged.
        const QJsonObject target{{QStringLiteral("questionId"), QStringLiteral("t1")},
                                 {QStringLiteral("answerType"), QStringLiteral("TARGET_ANSWER")},
                                 {QStringLiteral("results"), QJsonArray{correct, correct}}};
        toolbar.handleAllQuestionsStarted(0, true, QStringLiteral("act-2"), {started("t1", "TARGET_ANSWER")}, {target},
                                          5, QStringLiteral("Quiz"), 1, 1.0);
        toolbar.m_resultsWindow = nullptr;
        ASSERT_EQ(toolbar.m_quizQuestions.size(), 1);
        clsQuestionResults *record = toolbar.m_quizQuestions[0];
        ASSERT_EQ(record->getTargetAreaCount(), 2);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(record->getTargetArea(i)->m_apiRect, QRectF(10, 20, 100, 50));
    }
}

TEST(QuizzingToolbar, GradeEventsReplaceAnswersAndHoldBackRedrawsWhileGrading)
{
    QuizzingProbe toolbar;
    // Shortens the hold on redraws so that the wait at the end of the test is brief.
    toolbar.setGradeChangedDelayMs(30);
    clsQuestionResults *a = toolbar.addRecord(false, QStringLiteral("q-a"));
    clsQuestionResults *b = toolbar.addRecord(true, QStringLiteral("q-b"));
    QuizzingChanged changed(toolbar);

    // Not being graded: replaced and redrawn at once; absent type is single answer.
    toolbar.handleSelectCorrectAnswerFromPusherEvent(quizzingGradeEvent(QStringLiteral("q-b"), QJsonValue()));
    // The question is not being graded in the chart and nothing else is held, so the signal must
    // have been sent before the handler returned.
    ASSERT_EQ(changed.records.size(), 1);
    EXPECT_EQ(changed.records[0], b);

    // A signed URL in the event is logged without its signature.
    {
        LogCapture log;
        // The object is a copy taken from the event document, so the address can be added before a
        // new document is made from it.
        QJsonObject signedEvent = quizzingGradeEvent(QStringLiteral("q-b"), QJsonValue()).object();
        signedEvent.insert(QStringLiteral("imageUrl"), QStringLiteral("https://img.example/q.png?sig=secret"));
        toolbar.handleSelectCorrectAnswerFromPusherEvent(QJsonDocument(signedEvent));
        // First shows that the event was logged at all. Without this, the check for the missing
        // signature would also pass if nothing had been written.
        EXPECT_TRUE(log.anyContains(QStringLiteral("pusherDoc=")));
        EXPECT_FALSE(log.anyContains(QStringLiteral("secret")));
    }

    // Types other than single answer change nothing.
    for (const char *type : {"TARGET_ANSWER", "NUMERIC_ANSWER", "MULTIPLE_ANSWER"}) {
        SCOPED_TRACE(type);
        changed.records.clear();
        toolbar.handleSelectCorrectAnswerFromPusherEvent(quizzingGradeEvent(QStringLiteral("q-a"), QString(type)));
        // Neither a redraw now nor an entry for a later one: such an event has to leave no trace
        // in either place.
        EXPECT_EQ(changed.records.size(), 0);
        EXPECT_TRUE(toolbar.m_questionMapForGradePusherEvent.isEmpty());
    }

    // Being graded in the chart: held back, twice in a row is one entry.
    changed.records.clear();
    for (int i = 0; i < 2; ++i) {
        // Set again on each pass because the handler clears the flag while it takes the event.
        // Without that, the second event would not count as arriving during grading.
        a->m_isGradingFromUI = true;
        toolbar.handleSelectCorrectAnswerFromPusherEvent(
            quizzingGradeEvent(QStringLiteral("q-a"), QStringLiteral("SINGLE_ANSWER")));
    }
    EXPECT_FALSE(a->isGradingFromUI());
    // Held redraws are keyed by question id, so the second event for q-a falls onto the first
    // entry and leads to one redraw, not two.
    EXPECT_EQ(toolbar.m_questionMapForGradePusherEvent.keys(), QStringList{QStringLiteral("q-a")});
    // Meanwhile another question's event replaces its data without a redraw.
    toolbar.handleSelectCorrectAnswerFromPusherEvent(
        quizzingGradeEvent(QStringLiteral("q-b"), QStringLiteral("SINGLE_ANSWER")));
    // While any question is held back, a redraw for a different one is suppressed as well, though
    // its new answers are stored at once.
    EXPECT_EQ(changed.records.size(), 0);
    EXPECT_EQ(b->getResultIdOnAnswer(QStringLiteral("B")), QStringLiteral("r-b"));

    ASSERT_TRUE(waitUntil([&] { return toolbar.m_questionMapForGradePusherEvent.isEmpty(); }));
    // After the hold, only the held question is announced. The event for q-b that came in between
    // is not announced later on its own.
    ASSERT_EQ(changed.records.size(), 1);
    EXPECT_EQ(changed.records[0], a);
}

TEST(QuizzingToolbar, HeldBackGradeOfADeletedQuestionIsDropped)
{
    QuizzingProbe toolbar;
    toolbar.setGradeChangedDelayMs(30);
    clsQuestionResults *a = toolbar.addRecord(false, QStringLiteral("q-a"));
    clsQuestionResults *b = toolbar.addRecord(false, QStringLiteral("q-b"));
    QuizzingChanged changed(toolbar);
    // Both questions are held back, so that deleting one can be told apart from clearing all the
    // holds.
    for (clsQuestionResults *record : {a, b}) {
        record->m_isGradingFromUI = true;
        toolbar.handleSelectCorrectAnswerFromPusherEvent(quizzingGradeEvent(record->m_questionUuid, QJsonValue()));
    }
    ASSERT_EQ(toolbar.m_questionMapForGradePusherEvent.size(), 2);

    // This pointer turns null by itself when the object is destroyed, which makes the deletion
    // visible without touching freed memory.
    QPointer<clsQuestionResults> gone(a);
    // Has to remove the question's hold along with its list entry. A hold left behind would make
    // the delayed redraw use a record that no longer exists.
    toolbar.handleQuestionDeletionCompleted(a, true);
    // The record is deleted through a posted event and no event loop is running here, so the event
    // is delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(gone.isNull());
    EXPECT_EQ(toolbar.m_questionMapForGradePusherEvent.keys(), QStringList{QStringLiteral("q-b")});

    ASSERT_TRUE(waitUntil([&] { return toolbar.m_questionMapForGradePusherEvent.isEmpty(); }));
    // The remaining hold still runs out normally, and the deleted question gets no signal.
    ASSERT_EQ(changed.records.size(), 1);
    EXPECT_EQ(changed.records[0], b);
}

TEST(QuizzingToolbar, HeldBackRedrawsSurviveReceiversThatChangeTheHolds)
{
    {
        SCOPED_TRACE("the redraw's receiver deletes the question it was given");
        QuizzingProbe toolbar;
        toolbar.setGradeChangedDelayMs(30);
        clsQuestionResults *a = toolbar.addRecord(false, QStringLiteral("q-a"));
        clsQuestionResults *b = toolbar.addRecord(false, QStringLiteral("q-b"));
        for (clsQuestionResults *record : {a, b}) {
            record->m_isGradingFromUI = true;
            toolbar.handleSelectCorrectAnswerFromPusherEvent(quizzingGradeEvent(record->m_questionUuid, QJsonValue()));
        }
        // Ids are stored instead of pointers, because one of the records is deleted during the
        // signal that names it.
        QStringList redrawn;
        QObject::connect(&toolbar, &IMainToolbarWindow::on_changedQuestionData, [&](clsQuestionResults *record) {
            redrawn << record->m_questionUuid;
            // This removes an entry from the toolbar's lists while the toolbar is still working
            // through its held redraws, so that walk must not rely on the lists staying unchanged.
            if (record == a)
                toolbar.handleQuestionDeletionCompleted(a, true);
        });
        ASSERT_TRUE(waitUntil([&] { return toolbar.m_questionMapForGradePusherEvent.isEmpty(); }));
        // The order is that of the ids. The redraw of q-b must still come although q-a was removed
        // in the middle of the walk.
        EXPECT_EQ(redrawn, (QStringList{QStringLiteral("q-a"), QStringLiteral("q-b")}));
        ASSERT_EQ(toolbar.m_questions.size(), 1);
        EXPECT_EQ(toolbar.m_questions[0], b);
    }
    {
        SCOPED_TRACE("a grade of a question being graded arrives during the redraw");
        QuizzingProbe toolbar;
        toolbar.setGradeChangedDelayMs(30);
        clsQuestionResults *a = toolbar.addRecord(false, QStringLiteral("q-a"));
        // Ahead of q-a in the walk's order, so the walk has passed it.
        clsQuestionResults *early = toolbar.addRecord(false, QStringLiteral("q-0"));
        a->m_isGradingFromUI = true;
        toolbar.handleSelectCorrectAnswerFromPusherEvent(quizzingGradeEvent(QStringLiteral("q-a"), QJsonValue()));
        QList<clsQuestionResults *> redrawn;
        // Lets the nested grade happen once only, so a further redraw of q-a could not start
        // another hold.
        bool gradedMeanwhile = false;
        QObject::connect(&toolbar, &IMainToolbarWindow::on_changedQuestionData, [&](clsQuestionResults *record) {
            redrawn << record;
            if (record == a && !gradedMeanwhile) {
                gradedMeanwhile = true;
                // Marked as being graded, so the nested event has to be held back instead of
                // redrawn at once.
                early->m_isGradingFromUI = true;
                toolbar.handleSelectCorrectAnswerFromPusherEvent(
                    quizzingGradeEvent(QStringLiteral("q-0"), QJsonValue()));
            }
        });
        // Waits for the redraw itself and not for an empty map, because a map cleared at the end
        // of the walk would look empty even if the new hold had been thrown away.
        ASSERT_TRUE(waitUntil([&] { return redrawn.contains(early); })) << "the grade held back meanwhile was lost";
        EXPECT_EQ(redrawn.first(), a);
        EXPECT_TRUE(waitUntil([&] { return toolbar.m_questionMapForGradePusherEvent.isEmpty(); }));
    }
}

TEST(QuizzingToolbar, DeletionLeavesEveryListBeforeTheRecordGoes)
{
    QuizzingProbe toolbar;
    clsResultsWindow results(nullptr, 0, nullptr, nullptr);
    toolbar.m_resultsWindow = &results;
    clsQuestionResults *first = toolbar.addRecord(false, QStringLiteral("q-1"));
    toolbar.addRecord(false, QStringLiteral("q-2"));
    clsQuestionResults *quiz = toolbar.addRecord(true, QStringLiteral("z-1"));

    LogCapture log(LogCapture::Warnings);
    // Three calls that must leave the lists alone: the deletion failed, the record is in the quiz
    // list and not among the polls, and there is no record at all.
    toolbar.handleQuestionDeletionCompleted(first, false);
    toolbar.handleQuestionDeletionCompleted(quiz, true);
    toolbar.handleQuestionDeletionCompleted(nullptr, true);
    EXPECT_EQ(toolbar.m_questions.size(), 2) << "refused, quiz and null deletions change nothing";
    EXPECT_EQ(toolbar.m_quizQuestions.size(), 1);
    EXPECT_TRUE(log.has("handleQuestionDeletionCompleted failed to find in list: \"z-1\""));

    // Watches the record across the next two steps: out of the list at once, but destroyed later.
    QPointer<clsQuestionResults> record(first);
    toolbar.handleQuestionDeletionCompleted(first, true);
    ASSERT_EQ(toolbar.m_questions.size(), 1);
    EXPECT_EQ(toolbar.m_questions[0]->m_questionUuid, QStringLiteral("q-2"));
    // Code further up the call chain may still use the record after the handler returns, so it
    // must not be destroyed inside the handler.
    EXPECT_FALSE(record.isNull()) << "released only after the slot returned";
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(record.isNull());
    toolbar.m_resultsWindow = nullptr;
}

TEST(QuizzingToolbar, TargetGradingReturnsToTheModeItCameFrom)
{
    QuizzingProbe toolbar;
    clsQuestionResults *record = toolbar.addRecord(false, QStringLiteral("q-1"));
    record->m_caption = QStringLiteral("Question 3");
    // This is the mode that leaving target grading has to bring back.
    toolbar.m_displayMode = IMainToolbarWindow::MODE_POLLACT;

    LogCapture log(LogCapture::Warnings);
    toolbar.handleEnterLeaveTargetGrading(true, record);
    EXPECT_EQ(toolbar.m_targetLabel.text(), QStringLiteral("Question 3"));
    // A second entry must be refused before anything is saved. Otherwise the target mode itself
    // would be stored as the mode to return to, and leaving would never get out of it.
    toolbar.handleEnterLeaveTargetGrading(true, nullptr);
    toolbar.handleEnterLeaveTargetGrading(false, record);
    // The first leave used up the saved mode, so the second has nothing to restore. Of the four
    // calls, two change the mode: one into target grading and one back to MODE_POLLACT.
    toolbar.handleEnterLeaveTargetGrading(false, record);
    EXPECT_EQ(toolbar.modes,
              (QList<IMainToolbarWindow::MODE_t>{IMainToolbarWindow::MODE_TARGET, IMainToolbarWindow::MODE_POLLACT}));
    EXPECT_TRUE(log.has("handleEnterLeaveTargetGrading already in target grading mode"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("already exited target grading, disregarding saved state")));

    // Entering again works after a complete round, and without a record the label falls back to a
    // question mark instead of keeping the old caption.
    toolbar.handleEnterLeaveTargetGrading(true, nullptr);
    EXPECT_EQ(toolbar.m_targetLabel.text(), QStringLiteral("Question ?"));
}

TEST(QuizzingToolbar, FeatureFlagAddsConfidenceAndSelectScreenRowsOnce)
{
    QuizzingProbe toolbar;
    {
        LogCapture log(LogCapture::Warnings);
        // With no settings menu there is nowhere to add rows, so the call logs a warning and
        // returns.
        toolbar.handleSelectCaptureOrSecondFeatureFlagChanged(true, false);
        EXPECT_TRUE(log.has("handleSelectCaptureOrSecondFeatureFlagChanged m_settingsMeu is NULL"));
    }
    clsVellCustomSettingsList menu(&toolbar);
    toolbar.m_settingsMenu = &menu;

    // The first argument is the feature state and it is off here, yet the Confidence row appears,
    // set to OFF.
    toolbar.handleSelectCaptureOrSecondFeatureFlagChanged(false, true);
    EXPECT_EQ(menu.menuItemCount(), 1) << "Confidence even with the feature off";
    EXPECT_EQ(menu.menuItemLabel(0), QStringLiteral("Confidence"));
    EXPECT_EQ(menu.menuItemValue(0), QStringLiteral("OFF"));

    // The feature is reported as on twice in a row. The menu goes from one row to two and stays
    // there, so repeated reports add no duplicates.
    toolbar.handleSelectCaptureOrSecondFeatureFlagChanged(true, false);
    toolbar.handleSelectCaptureOrSecondFeatureFlagChanged(true, false);
    ASSERT_EQ(menu.menuItemCount(), 2);
    EXPECT_EQ(menu.menuItemValue(1), QStringLiteral("Select Screen..."));

    // Turning the feature off again does not take rows away; both remain.
    toolbar.handleSelectCaptureOrSecondFeatureFlagChanged(false, false);
    EXPECT_EQ(menu.menuItemCount(), 2);
    toolbar.m_settingsMenu = nullptr;
}

TEST(QuizzingToolbar, LiveCountsAreRefusedOutsideTheirPollOrClass)
{
    QuizzingProbe toolbar;
    QSignalSpy votes(&toolbar, &clsMainToolbarWindow::on_votesUpdateNeeded);
    QSignalSpy confidence(&toolbar, &IMainToolbarWindow::on_confidenceRatingSummaryUpdateNeeded);
    QSignalSpy groups(&toolbar, &IMainToolbarWindow::on_presentGroupsCountUpdateNeeded);

    struct Case
    {
        const char *name;
        bool confidenceAsked;
        int questionType;
        // Wraps calls with different arguments into one form. All rows act on the same toolbar, so
        // the loop sets the two poll fields before each call.
        std::function<bool()> call;
        const char *critical; // null: refused without a line
    };
    // No class session is made in this test. Where the poll does ask for the figure, the missing
    // session is a critical error. Where it does not, as with confidence switched off or a
    // question type without groups, the refusal is expected and stays silent.
    const std::vector<Case> cases = {
        {"votes, no class", false, 1, [&] { return toolbar.updateVotes(QStringLiteral("q"), true); },
         "updateVotes m_courseSession is NULL."},
        {"confidence not asked", false, 1, [&] { return toolbar.updateConfidenceRatingSummary("q"); }, nullptr},
        {"confidence, no class", true, 1, [&] { return toolbar.updateConfidenceRatingSummary("q"); },
         "updateConfidenceRatingSummary m_courseSession is NULL."},
        {"groups, not a groups question", false, 1, [&] { return toolbar.updatePresentGroupsCount(); }, nullptr},
        {"groups, no class", false, clsQuestionTypes::POLL_QUESTION_GROUP_MC,
         [&] { return toolbar.updatePresentGroupsCount(); }, "updatePresentGroupsCount m_courseSession is NULL."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Both fields are written for every row, so that no row inherits a setting from the one
        // before.
        toolbar.m_pollConfidence = c.confidenceAsked;
        toolbar.m_pollQuestionType = c.questionType;
        LogCapture log(LogCapture::Typed);
        EXPECT_FALSE(c.call());
        if (c.critical) {
            // In this capture mode each line starts with its severity, so the prefix checks that
            // the message was critical and not just a warning.
            EXPECT_TRUE(log.has((QByteArray("critical ") + c.critical).constData()))
                << log.lines().join('\n').toStdString();
        } else {
            EXPECT_TRUE(log.lines().isEmpty());
        }
    }
    // The three counts are added up because none of the refused calls may send any of the signals.
    EXPECT_EQ(votes.size() + confidence.size() + groups.size(), 0);
}

TEST(QuizzingToolbar, ResultsWindowRelayOfQuizQuestionsReachesTheToolbar)
{
    QuizzingProbe toolbar;
    clsResultsWindow results(nullptr, 0, nullptr, nullptr);
    // The toolbar's connection names the seven-argument form.
    ASSERT_TRUE(QObject::connect(
        &results, SIGNAL(on_allQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double)), &toolbar,
        SLOT(handleAllQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double))));
    // Calls the window and not the toolbar, so a record can reach the toolbar only through the
    // signal connected above. That connection is matched by its text at run time, which is why its
    // result is asserted.
    results.handleAllQuestionsReceived(
        true, QStringLiteral("act-3"),
        {QJsonObject{{QStringLiteral("id"), QStringLiteral("x")}, {QStringLiteral("questionNumber"), 1}}}, 1,
        QStringLiteral("Quiz"), 1, 1.0);
    ASSERT_EQ(toolbar.m_quizQuestions.size(), 1);
    EXPECT_EQ(toolbar.m_quizQuestions[0]->m_questionUuid, QStringLiteral("x"));
}

TEST(QuizzingToolbar, CompareWindowIsMadeOnceAndLetGoWhenClosed)
{
    QuizzingProbe toolbar;
    clsResultsWindow results(nullptr, 0, nullptr, nullptr);
    toolbar.m_resultsWindow = &results;
    toolbar.addRecord(false, QStringLiteral("q-1"));
    clsQuestionResults *second = toolbar.addRecord(false, QStringLiteral("q-2"));

    // The first request creates the window, which must also be showing when the call returns.
    toolbar.handleShowCompareWindow(1, false);
    QPointer<clsResultsCompare> compare(toolbar.compareWindow());
    ASSERT_FALSE(compare.isNull());
    EXPECT_TRUE(compare->isVisible());
    // Called with different arguments while the window is open: the existing window has to be
    // kept, whatever was asked for.
    toolbar.handleShowCompareWindow(2, true);
    EXPECT_EQ(toolbar.compareWindow(), compare.data()) << "a second request makes no second window";

    // While it is open, its deletions and selections reach the toolbar.
    clsResultsWindow *inner = compare->resultsWindow();
    ASSERT_NE(inner, nullptr);
    {
        LogCapture log(LogCapture::Typed);
        // Emitted from outside on the window's behalf. No question is selected in the toolbar, so
        // its handler logs a critical line, and that line proves that the signal arrived.
        emit inner->on_questionDeletionStarted(second);
        EXPECT_TRUE(log.has("critical handleQuestionDeletionStarted Unexpcted NULL. currentSelectedQuestionData"));
    }
    // The toolbar had two questions; one is left if the deletion was passed on from the inner
    // window.
    emit inner->on_questionDeletionCompleted(second, true);
    ASSERT_EQ(toolbar.m_questions.size(), 1);

    // Closed by the instructor: dropped at once, deleted once the close is done,
    // and nothing it still sends meanwhile reaches the toolbar.
    compare->close();
    EXPECT_EQ(toolbar.compareWindow(), nullptr);
    // The toolbar has already let go of the window, but the object must outlive its own close,
    // since it is still in use while the close event is handled.
    ASSERT_FALSE(compare.isNull());
    // Names the last remaining question with success set to true, so the list would become empty
    // if the old connection still worked.
    emit compare->resultsWindow()->on_questionDeletionCompleted(toolbar.m_questions[0], true);
    EXPECT_EQ(toolbar.m_questions.size(), 1);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(compare.isNull());

    toolbar.handleShowCompareWindow(1, false);
    EXPECT_NE(toolbar.compareWindow(), nullptr) << "the next request makes a new one";
    // The new window is dropped as well and its posted deletion delivered, so it does not outlive
    // the toolbar and results window it works with.
    toolbar.dropCompareWindow(true);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    toolbar.m_resultsWindow = nullptr;
}

TEST(QuizzingToolbar, QuizSetUpAnswersLeadIntoQuizModeOrBack)
{
    struct Case
    {
        const char *name;
        // Takes the toolbar as a parameter because each row gets a fresh one, which does not exist
        // yet when the table is built.
        std::function<void(QuizzingProbe &)> answer;
        QList<IMainToolbarWindow::MODE_t> modes;
        // How many log lines with a time stamp the answer must leave. Only the successful
        // pre-authored start writes two; the other rows write one.
        int timeStampLines;
    };
    // clang-format off
    const std::vector<Case> cases = {
        {"quick-start quiz created", [](QuizzingProbe &t) { t.handleCreateQuizCompleted(false); },
         {IMainToolbarWindow::MODE_QUIZZING, IMainToolbarWindow::MODE_QUIZOPEN}, 1},
        {"quick-start creation failed", [](QuizzingProbe &t) { t.handleCreateQuizCompleted(true); }, {}, 1},
        {"pre-authored quiz started", [](QuizzingProbe &t) { t.handleStartPreAuthoredQuizCompleted(false, "a"); },
         {IMainToolbarWindow::MODE_QUIZZING, IMainToolbarWindow::MODE_QUIZOPEN}, 2},
        {"pre-authored start failed", [](QuizzingProbe &t) { t.handleStartPreAuthoredQuizCompleted(true, "a"); },
         {}, 1},
    };
    // clang-format on
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QuizzingProbe toolbar;
        LogCapture log;
        c.answer(toolbar);
        // Success passes through the quizzing mode before the open quiz mode, in that order. A
        // failure asks for no mode at all, so its list is empty.
        EXPECT_EQ(toolbar.modes, c.modes);
        EXPECT_EQ(log.lines().filter(QStringLiteral("timeStamp=")).size(), c.timeStampLines);
    }

    // Every cancelled set-up form brings the toolbar back.
    const std::vector<void (clsMainToolbarWindow::*)()> cancels = {
        &clsMainToolbarWindow::handleQuizzingSetupCancelClicked,
        &clsMainToolbarWindow::handleQuizzingV2SetupCancelClicked,
        &clsMainToolbarWindow::handleQuizzingWithPreAuthoredSetupCancelClicked,
    };
    // All three handlers share a signature, so one loop can call them through member pointers,
    // each on its own toolbar.
    for (auto cancel : cancels) {
        QuizzingProbe toolbar;
        LogCapture log;
        (toolbar.*cancel)();
        EXPECT_TRUE(toolbar.isVisible());
        // Only the pre-authored form logs its own name. The comparison demands the line for that
        // handler and its absence for the other two.
        EXPECT_EQ(log.has("handleQuizzingWithPreAuthoredSetupCancelClicked"),
                  cancel == &clsMainToolbarWindow::handleQuizzingWithPreAuthoredSetupCancelClicked);
    }

    for (bool started : {true, false}) {
        QuizzingProbe toolbar;
        // The field is first set to the opposite value, so the check passes only if the handler
        // writes it, for a confirmed start as well as for a refused one.
        toolbar.m_quizStartConfirmed = !started;
        toolbar.handleQuizzingQuestionStartConfirmation(started);
        EXPECT_EQ(toolbar.m_quizStartConfirmed, started);
    }
}
