// The grade synchronizer against the loopback cloud, driven directly.

#include "data/gradesync/GradeSyncFixture.h"
#include "support/LogCapture.h"
#include "support/RecordingToolbarSink.h"
#include "data/clsVellTargetGradingArea.h"

using namespace gradesync;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using testcloud::TestCloudResults;

namespace {

class GradeSyncTest : public GradeSyncFixture
{};

// Answers A and B of a multiple-choice question change together; only the
// lower-case a has a result id: b is created, a goes in the batch.
TEST_F(GradeSyncTest, MixedChangeCreatesUnknownAnswersAndBatchesKnownOnes)
{
    question->updateResultIdMap(QStringLiteral("r-a"), QStringLiteral("a"));
    question->m_answerMap.insert(QStringLiteral("r-a"), QStringLiteral("a"));
    addResult("r-a", "a");
    rig.results.queueResultId("r-b");

    clsQuestionGradeSynchronizer *sync = makeSync({"A", "B"}, {true, false});
    sync->start();
    ASSERT_TRUE(waitForReports(2));

    EXPECT_EQ(reports[0].referenceIndex, 0);
    EXPECT_EQ(reports[1].referenceIndex, 0);
    EXPECT_EQ(reports[1].status, clsQuestionGradeSynchronizer::SYNC_STATUS_SUCCEEDED);
    EXPECT_EQ(sync->m_status, clsQuestionGradeSynchronizer::SYNC_STATUS_SUCCEEDED);
    EXPECT_EQ(sync->m_triggerAnswerList, QStringList({"a", "b"}));

    const auto creates = rig.results.received(Kind::Create);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].status, 200) << creates[0].body;
    const QJsonObject created = jsonObject(creates[0].body);
    EXPECT_EQ(created.value("answer").toString(), "b");
    EXPECT_FALSE(created.value("correct").toBool());
    EXPECT_FALSE(created.value("instructorAnswer").toBool());
    EXPECT_EQ(creates[0].activityId, "act-1");
    EXPECT_EQ(creates[0].questionId, "q-1");

    const auto batches = rig.results.received(Kind::Batch);
    ASSERT_EQ(batches.size(), 1u);
    EXPECT_EQ(batches[0].status, 200) << batches[0].body;
    const QJsonArray entries = jsonObject(batches[0].body).value("results").toArray();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].toObject().value("resultId").toString(), "r-a");
    EXPECT_TRUE(entries[0].toObject().value("correct").toBool());
    EXPECT_TRUE(rig.results.result("r-a")->correct);
    EXPECT_EQ(rig.results.received(Kind::Update).size(), 0u);

    // The created result's id is written back both ways.
    EXPECT_EQ(question->getResultIdOnAnswer(QStringLiteral("b")), "r-b");
    EXPECT_EQ(question->m_answerMap.value(QStringLiteral("r-b")), "b");
}

// Removing the instructor's answer of a short-answer question with the delete
// button: the removal goes to an id that needs escaping, the other answer's
// id is cleared, the answer map re-keyed and the votes collected again on
// the next event-loop turn.
TEST_F(GradeSyncTest, RemovingInstructorAnswerClearsIdsAndCollectsVotesAgain)
{
    question->m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
    const std::string otherId = "r/other ?#%1";
    addResult(otherId, "Paris", true);
    question->m_otherResultId = QString::fromStdString(otherId);
    question->updateResultIdMap(QStringLiteral("r-lyon"), QStringLiteral("Lyon"));
    question->m_answerMap.insert(QStringLiteral("r-lyon"), QStringLiteral("Lyon"));

    int updateVotesAtReport = -1;
    clsQuestionGradeSynchronizer *sync = makeSync({}, {}, "Paris", false, true, false, false, true);
    QObject::connect(sync, &clsQuestionGradeSynchronizer::on_syncStatus,
                     [&] { updateVotesAtReport = rig.toolbar->callCount("updateVotes"); });
    sync->start();
    ASSERT_TRUE(waitForReports(1));
    ASSERT_TRUE(rig.toolbar->waitForCalls("updateVotes", 1, kWaitMs));

    const auto removals = rig.results.received(Kind::RemoveInstructorAnswer);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].resultId, otherId);
    EXPECT_TRUE(removals[0].body.empty());
    EXPECT_EQ(removals[0].status, 200);
    EXPECT_TRUE(rig.results.result(otherId)->removed);
    EXPECT_EQ(rig.results.received(Kind::Create).size() + rig.results.received(Kind::Update).size(), 0u);

    EXPECT_EQ(reports[0].status, clsQuestionGradeSynchronizer::SYNC_STATUS_SUCCEEDED);
    EXPECT_TRUE(question->m_otherResultId.isEmpty());
    EXPECT_TRUE(question->m_resultIdMap.isEmpty());
    EXPECT_TRUE(question->m_answerMap.isEmpty());
    EXPECT_EQ(updateVotesAtReport, 0);
    const auto calls = rig.toolbar->callsTo("updateVotes");
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].args.value(0).toString(), "q-1");
    EXPECT_TRUE(calls[0].args.value(1).toBool());
}

// Without the delete button (or for another type) the maps stay and no votes
// are collected; a quiz never removes, it marks the answer incorrect.
TEST_F(GradeSyncTest, RemovalVariants)
{
    struct Case
    {
        const char *name;
        int type;
        bool quiz;
        bool deleteButton;
        Kind expected;
        bool mapsCleared;
    };
    const Case cases[] = {
        {"poll, unmarked", clsQuestionTypes::POLL_QUESTION_SA, false, false, Kind::RemoveInstructorAnswer, false},
        {"numeric, delete button", clsQuestionTypes::POLL_QUESTION_NUMERIC, false, true, Kind::RemoveInstructorAnswer,
         false},
        {"quiz, delete button", clsQuestionTypes::POLL_QUESTION_SA, true, true, Kind::Update, false},
    };
    int resultNumber = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        reports.clear();
        rig.results.clearReceived();
        rig.toolbar->clearCalls();
        const std::string otherId = "r-other-" + std::to_string(++resultNumber);
        addResult(otherId, "42", true);
        question->m_questionType = c.type;
        question->m_otherResultId = QString::fromStdString(otherId);
        question->updateResultIdMap(QStringLiteral("r-x"), QStringLiteral("x"));

        clsQuestionGradeSynchronizer *sync = makeSync({}, {}, "42", false, true, false, c.quiz, c.deleteButton);
        sync->start();
        ASSERT_TRUE(waitForReports(1));
        QCoreApplication::processEvents(); // the zero-delay turn a vote collection would take

        const auto seen = rig.results.received();
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].kind, c.expected);
        EXPECT_EQ(seen[0].resultId, otherId);
        EXPECT_EQ(seen[0].status, 200) << seen[0].body;
        if (c.expected == Kind::Update) {
            const QJsonObject body = jsonObject(seen[0].body);
            EXPECT_FALSE(body.value("correct").toBool(true));
            EXPECT_TRUE(body.value("instructorAnswer").toBool());
            EXPECT_EQ(question->m_otherResultId.toStdString(), otherId);
        } else {
            EXPECT_TRUE(question->m_otherResultId.isEmpty());
        }
        EXPECT_EQ(question->m_resultIdMap.isEmpty(), c.mapsCleared);
        EXPECT_EQ(rig.toolbar->callCount("updateVotes"), 0);
    }
}

// The other answer without a result id is created as the instructor's
// answer even when marked incorrect, and the reply's id becomes its id.
TEST_F(GradeSyncTest, OtherAnswerWithoutIdIsCreatedAsInstructorAnswer)
{
    question->m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
    rig.results.queueResultId("r-paris");

    clsQuestionGradeSynchronizer *sync = makeSync({}, {}, "Paris", false, true);
    sync->start();
    ASSERT_TRUE(waitForReports(1));

    const auto creates = rig.results.received(Kind::Create);
    ASSERT_EQ(creates.size(), 1u);
    const QJsonObject body = jsonObject(creates[0].body);
    EXPECT_TRUE(body.value("instructorAnswer").toBool());
    EXPECT_FALSE(body.value("correct").toBool(true));
    EXPECT_EQ(body.value("answer").toString(), "Paris");
    EXPECT_EQ(question->m_otherResultId, "r-paris");
    EXPECT_TRUE(question->m_answerMap.isEmpty());
    EXPECT_EQ(QJsonDocument::fromJson(sync->m_payload).object(), body);
}

// The other answer together with trigger answers goes through the batch path:
// without an id it is created and the change stops being an other-answer
// change, so a retry does not create it again.
TEST_F(GradeSyncTest, BatchWithOtherAnswerCreatesItOnce)
{
    question->m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
    question->updateResultIdMap(QStringLiteral("r-lyon"), QStringLiteral("Lyon"));
    addResult("r-lyon", "Lyon");
    rig.results.queueResultId("r-paris");

    clsQuestionGradeSynchronizer *sync = makeSync({"Lyon"}, {true}, "Paris", true, true);
    sync->start();
    ASSERT_TRUE(waitForReports(2));
    EXPECT_FALSE(sync->m_isOther);

    const auto creates = rig.results.received(Kind::Create);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_TRUE(jsonObject(creates[0].body).value("instructorAnswer").toBool());
    const auto batches = rig.results.received(Kind::Batch);
    ASSERT_EQ(batches.size(), 1u);
    const QJsonArray entries = jsonObject(batches[0].body).value("results").toArray();
    ASSERT_GE(entries.size(), 1);
    EXPECT_EQ(entries[0].toObject().value("resultId").toString(), "r-lyon");
    EXPECT_EQ(question->m_otherResultId, "r-paris");

    // A resubmission no longer treats the change as an other-answer change:
    // the one trigger answer is updated on its own, nothing is created again.
    rig.results.clearReceived();
    sync->submitNetworkRequest();
    ASSERT_TRUE(waitForReports(3));
    const auto seen = rig.results.received();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, Kind::Update);
    EXPECT_EQ(seen[0].resultId, "r-lyon");
    EXPECT_EQ(rig.results.resultIds().size(), 2u);
}

// A target question: a first saving without an area sends nothing; with an
// area the result is created with its region, and later changes update the
// result whose id the first reply gave. A quiz always creates.
TEST_F(GradeSyncTest, TargetQuestion)
{
    question->m_questionType = clsQuestionTypes::POLL_QUESTION_TARGET;
    grade->m_questionType = clsQuestionTypes::POLL_QUESTION_TARGET;
    clsQuestionGradeSynchronizer *empty = makeSync({}, {}, {}, false, false, false);
    empty->start();

    auto area = std::make_unique<clsVellTargetGradingArea>(nullptr, QRect(0, 0, 40, 40));
    area->setAPIRect(QRectF(0.1, 0.2, 0.3, 0.25));
    areas.append(area.get());
    rig.results.queueResultId("r-target");
    clsQuestionGradeSynchronizer *first = makeSync({}, {}, {}, false, false, true);
    first->start();
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports[0].referenceIndex, 1);
    EXPECT_EQ(empty->m_status, clsQuestionGradeSynchronizer::SYNC_STATUS_NONE);

    auto creates = rig.results.received(Kind::Create);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(creates[0].status, 200) << creates[0].body;
    const QJsonObject created = jsonObject(creates[0].body);
    EXPECT_TRUE(created.value("correct").toBool());
    EXPECT_TRUE(created.value("region").isObject());
    EXPECT_FALSE(created.contains("answer"));
    EXPECT_EQ(question->m_targetQuestionResultId, "r-target");

    clsQuestionGradeSynchronizer *later = makeSync({}, {}, {}, false, false, true);
    later->start();
    ASSERT_TRUE(waitForReports(2));
    const auto updates = rig.results.received(Kind::Update);
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].resultId, "r-target");
    EXPECT_EQ(updates[0].status, 200) << updates[0].body;
    EXPECT_TRUE(jsonObject(updates[0].body).value("region").isObject());
    EXPECT_EQ(question->m_targetQuestionResultId, "r-target");

    // The quiz form creates even without an area.
    areas.clear();
    question->m_targetQuestionResultId.clear();
    clsQuestionGradeSynchronizer *quiz = makeSync({}, {}, {}, false, false, false, true);
    quiz->start();
    ASSERT_TRUE(waitForReports(3));
    creates = rig.results.received(Kind::Create);
    ASSERT_EQ(creates.size(), 2u);
    EXPECT_FALSE(jsonObject(creates[1].body).value("correct").toBool(true));
    EXPECT_FALSE(jsonObject(creates[1].body).contains("region"));
}

// Changes that have nothing to send send nothing and report nothing.
TEST_F(GradeSyncTest, NothingToSend)
{
    LogCapture log;
    clsQuestionGradeSynchronizer *empty = makeSync({}, {});
    empty->start();
    auto *noQuestion =
        new clsQuestionGradeSynchronizer(grade.get(), 1, nullptr, {"a"}, {true}, {}, false, false, false, false, false);
    noQuestion->start();
    // A request, had one gone out, would be answered before this one.
    question->m_questionType = clsQuestionTypes::POLL_QUESTION_MC;
    clsQuestionGradeSynchronizer *probe = makeSync({"C"}, {true});
    probe->start();
    ASSERT_TRUE(waitForReports(1));

    EXPECT_EQ(rig.results.received().size(), 1u);
    EXPECT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].referenceIndex, 1);
    EXPECT_EQ(empty->m_status, clsQuestionGradeSynchronizer::SYNC_STATUS_NONE);
    EXPECT_EQ(noQuestion->m_status, clsQuestionGradeSynchronizer::SYNC_STATUS_NONE);
    EXPECT_TRUE(log.anyContains(QStringLiteral("return since m_questionResults=")));
    EXPECT_LT(empty->m_serialNumber, noQuestion->m_serialNumber);
    EXPECT_LT(noQuestion->m_serialNumber, probe->m_serialNumber);
    delete noQuestion;
}

// Result ids written back from the reply, per form of reply.
TEST_F(GradeSyncTest, ResultIdWriteBack)
{
    struct Case
    {
        const char *name;
        int type;
        const char *answer;    // the trigger answer, created
        const char *reply;     // scripted reply body
        const char *premapped; // id already mapped for the answer, or null
        QString mappedAnswer;  // answer the question maps to r1 afterwards; empty: none
        bool otherIdSet;
    };
    // clang-format off
    const Case cases[] = {
        {"answer", clsQuestionTypes::POLL_QUESTION_SA, "b", R"({"resultId":"r1","answer":"b"})", nullptr, "b", false},
        {"mapped already", clsQuestionTypes::POLL_QUESTION_SA, "b", R"({"resultId":"r1","answer":"b"})", "r0", {},
         false},
        {"answers of a multiple answer", clsQuestionTypes::POLL_QUESTION_MA, "ac",
         R"({"resultId":"r1","answers":["a","c"]})", nullptr, "ac", false},
        {"answers of another type", clsQuestionTypes::POLL_QUESTION_SA, "ac",
         R"({"resultId":"r1","answers":["a","c"]})", nullptr, {}, false},
        {"instructor answer", clsQuestionTypes::POLL_QUESTION_SA, "b",
         R"({"resultId":"r1","answer":"b","instructorAnswer":true})", nullptr, {}, true},
        {"no result id", clsQuestionTypes::POLL_QUESTION_SA, "b", R"({"answer":"b"})", nullptr, {}, false},
        {"no answer", clsQuestionTypes::POLL_QUESTION_SA, "b", R"({"resultId":"r1"})", nullptr, {}, false},
        {"array", clsQuestionTypes::POLL_QUESTION_SA, "b", R"([{"resultId":"r1","answer":"b"}])", nullptr, {}, false},
        {"not JSON", clsQuestionTypes::POLL_QUESTION_SA, "b", "created", nullptr, {}, false},
        {"empty", clsQuestionTypes::POLL_QUESTION_SA, "b", "", nullptr, {}, false},
    };
    // clang-format on
    int number = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        question = std::make_unique<clsQuestionResults>(clsUPixmap(), ++number, false, QStringLiteral("Q"));
        question->m_activityId = QStringLiteral("act-1");
        question->m_questionUuid = QStringLiteral("q-1");
        question->m_questionType = c.type;
        question->m_shortAnswerCaseSensitivity = 1;
        reports.clear();
        if (c.premapped) {
            question->updateResultIdMap(QString::fromLatin1(c.premapped), QString::fromLatin1(c.answer));
            question->m_answerMap.insert(QString::fromLatin1(c.premapped), QString::fromLatin1(c.answer));
        }
        rig.cloud.queueReply("POST", TestCloudResults::CREATE_RESULT_POST, TestCloudReply::json(200, c.reply));

        // Premapped answers go to an update; script that route as well.
        rig.cloud.queueReply("PATCH", TestCloudResults::UPDATE_RESULT_PATCH, TestCloudReply::json(200, c.reply));
        clsQuestionGradeSynchronizer *sync = makeSync({QString::fromLatin1(c.answer)}, {true});
        sync->start();
        ASSERT_TRUE(waitForReports(1));
        rig.cloud.clearScripts("POST", TestCloudResults::CREATE_RESULT_POST);
        rig.cloud.clearScripts("PATCH", TestCloudResults::UPDATE_RESULT_PATCH);

        EXPECT_EQ(reports[0].status, clsQuestionGradeSynchronizer::SYNC_STATUS_SUCCEEDED);
        if (!c.mappedAnswer.isEmpty()) {
            EXPECT_EQ(question->getResultIdOnAnswer(c.mappedAnswer), "r1");
            EXPECT_EQ(question->m_answerMap.value(QStringLiteral("r1")), c.mappedAnswer);
        } else {
            EXPECT_FALSE(question->m_answerMap.contains(QStringLiteral("r1")));
        }
        if (c.premapped) {
            EXPECT_EQ(question->getResultIdOnAnswer(QString::fromLatin1(c.answer)), c.premapped);
        }
        EXPECT_EQ(question->m_otherResultId == "r1", c.otherIdSet);
    }
}

// A failure offers the retry dialog once, however many requests of the change
// fail; Cancel reports the failure, Retry resubmits the whole change.
TEST_F(GradeSyncTest, FailureOffersRetryDialogOnce)
{
    rig.cloud.queueFault("POST", TestCloudResults::CREATE_RESULT_POST, TestCloudFault::withStatus(500));
    rig.cloud.queueFault("POST", TestCloudResults::CREATE_RESULT_POST, TestCloudFault::withStatus(503));
    rig.results.queueResultId("r-c");
    rig.results.queueResultId("r-d");

    clsQuestionGradeSynchronizer *sync = makeSync({"C", "D"}, {true, false});
    QDialog *dialog = sync->retryDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->parentWidget(), rig.toolbar.get());
    EXPECT_EQ(dialog->windowTitle(), "Unable to Save Your Grading Changes");
    ShowCounter counter(dialog);

    sync->start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return rig.cloud.requests("POST", TestCloudResults::CREATE_RESULT_POST).size() >= 2
                   && sync->requestsInFlight() == 0;
        },
        kWaitMs));
    EXPECT_EQ(sync->m_status, clsQuestionGradeSynchronizer::SYNC_STATUS_FAILED);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(counter.shows, 1);
    EXPECT_TRUE(reports.isEmpty());

    click(dialog, "btnCancel");
    ASSERT_EQ(reports.size(), 1);
    EXPECT_EQ(reports[0].status, clsQuestionGradeSynchronizer::SYNC_STATUS_FAILED);
    EXPECT_FALSE(dialog->isVisible());

    // The answers failed to be created; the retry creates both again.
    click(dialog, "btnRetryWait");
    ASSERT_TRUE(waitForReports(3));
    EXPECT_EQ(reports[1].status, clsQuestionGradeSynchronizer::SYNC_STATUS_SUCCEEDED);
    EXPECT_EQ(reports[2].status, clsQuestionGradeSynchronizer::SYNC_STATUS_SUCCEEDED);
    EXPECT_EQ(rig.results.received(Kind::Create).size(), 2u);
    EXPECT_EQ(counter.shows, 1);
    EXPECT_EQ(question->getResultIdOnAnswer(QStringLiteral("c")), "r-c");
    EXPECT_EQ(question->getResultIdOnAnswer(QStringLiteral("d")), "r-d");
}

// A grade sent under an activity that is not its question's (a stale quiz's)
// is refused by the cloud and takes the failure path, whatever its request.
TEST_F(GradeSyncTest, AGradeUnderAnotherActivityIsRefused)
{
    struct Case
    {
        const char *name;
        QStringList answers;
        QList<bool> corrects;
        Kind kind;
    };
    const std::vector<Case> cases = {
        {"update", {QStringLiteral("A")}, {true}, Kind::Update},
        {"batch", {QStringLiteral("A"), QStringLiteral("B")}, {true, false}, Kind::Batch},
        {"create", {QStringLiteral("C")}, {true}, Kind::Create},
    };
    addResult("r-a", "a");
    addResult("r-b", "b");
    question->updateResultIdMap(QStringLiteral("r-a"), QStringLiteral("a"));
    question->updateResultIdMap(QStringLiteral("r-b"), QStringLiteral("b"));
    question->m_activityId = QStringLiteral("act-stale");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        rig.results.clearReceived();
        clsQuestionGradeSynchronizer *sync = makeSync(c.answers, c.corrects);
        sync->start();
        ASSERT_TRUE(waitForReceived(c.kind, 1));
        ASSERT_TRUE(QTest::qWaitFor([&] { return sync->requestsInFlight() == 0; }, kWaitMs));
        EXPECT_EQ(rig.results.received(c.kind).front().activityId, "act-stale");
        EXPECT_EQ(rig.results.received(c.kind).front().status, 404);
        EXPECT_EQ(sync->m_status, clsQuestionGradeSynchronizer::SYNC_STATUS_FAILED);
        EXPECT_TRUE(sync->retryDialog()->isVisible());
        click(sync->retryDialog(), "btnCancel");
    }
    EXPECT_FALSE(rig.results.result("r-a")->correct) << "no grade reached the question's results";
}

// A retry after a partial success updates what was created in the meantime
// and creates only the rest.
TEST_F(GradeSyncTest, RetryAfterPartialSuccessUpdatesWhatWasCreated)
{
    rig.results.queueResultId("r-c");
    rig.results.queueResultId("r-d");
    // The first create succeeds, the second fails.
    rig.cloud.queueFault("POST", TestCloudResults::CREATE_RESULT_POST,
                         TestCloudFault::delayed(std::chrono::milliseconds(0)));
    rig.cloud.queueFault("POST", TestCloudResults::CREATE_RESULT_POST, TestCloudFault::withStatus(500));

    clsQuestionGradeSynchronizer *sync = makeSync({"C", "D"}, {true, true});
    sync->start();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return sync->requestsInFlight() == 0 && sync->retryDialog() && sync->retryDialog()->isVisible(); },
        kWaitMs));
    ASSERT_EQ(rig.results.received(Kind::Create).size(), 1u);
    const QString created = jsonObject(rig.results.received(Kind::Create)[0].body).value("answer").toString();
    const QString missing = created == "c" ? QStringLiteral("d") : QStringLiteral("c");

    rig.results.clearReceived();
    const int before = reports.size();
    click(sync->retryDialog(), "btnRetryWait");
    ASSERT_TRUE(waitForReports(before + 2));
    const auto creates = rig.results.received(Kind::Create);
    ASSERT_EQ(creates.size(), 1u);
    EXPECT_EQ(jsonObject(creates[0].body).value("answer").toString(), missing);
    const auto batches = rig.results.received(Kind::Batch);
    ASSERT_EQ(batches.size(), 1u);
    const QJsonArray entries = jsonObject(batches[0].body).value("results").toArray();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].toObject().value("resultId").toString(), question->getResultIdOnAnswer(created));
}

// A request that stalls runs out after the transfer time-out and takes the
// failure path.
TEST_F(GradeSyncTest, StalledRequestTimesOutIntoRetryDialog)
{
    clsQuestionGradeSynchronizer::setTransferTimeoutMs(400);
    EXPECT_EQ(clsQuestionGradeSynchronizer::transferTimeoutMs(), 400);
    rig.cloud.queueFault("POST", TestCloudResults::CREATE_RESULT_POST, TestCloudFault::stalledBody());
    LogCapture log;

    clsQuestionGradeSynchronizer *sync = makeSync({"E"}, {true});
    sync->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync->retryDialog() && sync->retryDialog()->isVisible(); }, kWaitMs));
    EXPECT_EQ(sync->m_status, clsQuestionGradeSynchronizer::SYNC_STATUS_FAILED);
    EXPECT_TRUE(reports.isEmpty());
    EXPECT_TRUE(log.anyContains(QStringLiteral("OperationCanceledError")));

    click(sync->retryDialog(), "btnRetryWait");
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports[0].status, clsQuestionGradeSynchronizer::SYNC_STATUS_SUCCEEDED);

    clsQuestionGradeSynchronizer::setTransferTimeoutMs(0);
    EXPECT_EQ(clsQuestionGradeSynchronizer::transferTimeoutMs(), 30000);
}

// Credentials never reach the log; the request carries them.
TEST_F(GradeSyncTest, AuthorizationIsSentButNotLogged)
{
    LogCapture log;
    clsQuestionGradeSynchronizer *sync = makeSync({"F"}, {true});
    sync->start();
    ASSERT_TRUE(waitForReports(1));

    const auto requests = rig.cloud.requests("POST", TestCloudResults::CREATE_RESULT_POST);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].header("Authorization"), "Bearer " + rig.bearerToken.toStdString());
    EXPECT_TRUE(log.anyContains(QStringLiteral("POST gradeUpdateRequest->url()=")));
    EXPECT_FALSE(log.anyContains(rig.bearerToken));
}

// Logged reply bodies pass the scrubber: a credential the cloud echoes in a
// reply stays out of the log, the rest of the reply is still logged.
TEST_F(GradeSyncTest, LoggedRepliesAreScrubbed)
{
    const QString secret = QStringLiteral("reply-secret-0123456789abcdef");
    rig.cloud.queueReply(
        "POST", TestCloudResults::CREATE_RESULT_POST,
        TestCloudReply::json(200, R"({"resultId":"r1","answer":"f","accessToken":")" + secret.toStdString() + R"("})"));
    LogCapture log;
    clsQuestionGradeSynchronizer *sync = makeSync({"F"}, {true});
    sync->start();
    ASSERT_TRUE(waitForReports(1));

    EXPECT_TRUE(log.anyContains(QStringLiteral("reply(networkReply->readAll())=")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("r1")));
    EXPECT_FALSE(log.anyContains(secret)) << log.lines().join('\n').toStdString();
    EXPECT_EQ(question->getResultIdOnAnswer(QStringLiteral("f")), "r1");
}

// The results service checks the bearer token: a refused request takes the
// failure path like any other error status.
TEST_F(GradeSyncTest, RefusedCredentialsTakeFailurePath)
{
    rig.mainWindow.m_webLoginAccessToken = QStringLiteral("0123456789abcdef0123456789abcdef01234567");
    clsQuestionGradeSynchronizer *sync = makeSync({"N"}, {true});
    sync->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync->retryDialog() && sync->retryDialog()->isVisible(); }, kWaitMs));
    rig.mainWindow.m_webLoginAccessToken = rig.bearerToken;
    const auto requests = rig.cloud.requests("POST", TestCloudResults::CREATE_RESULT_POST);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].replyStatus, 401);
    EXPECT_EQ(sync->m_status, clsQuestionGradeSynchronizer::SYNC_STATUS_FAILED);
    EXPECT_TRUE(rig.results.resultIds().empty());
}

// A released synchronizer finishes the request in flight, then goes; a
// failure after its release offers no dialog.
TEST_F(GradeSyncTest, ReleasedSynchronizerFinishesThenDeletesItself)
{
    rig.cloud.queueFault("POST", TestCloudResults::CREATE_RESULT_POST,
                         TestCloudFault::delayed(std::chrono::milliseconds(200)));
    QPointer<clsQuestionGradeSynchronizer> finishing = makeSync({"G"}, {true});
    finishing->start();
    finishing->releaseWhenDone();
    ASSERT_FALSE(finishing.isNull());
    ASSERT_TRUE(QTest::qWaitFor([&] { return finishing.isNull(); }, kWaitMs));
    ASSERT_EQ(rig.results.received(Kind::Create).size(), 1u);
    EXPECT_EQ(rig.results.received(Kind::Create)[0].status, 200);
    ASSERT_EQ(reports.size(), 1); // the reply was handled before the synchronizer went
    EXPECT_EQ(reports[0].status, clsQuestionGradeSynchronizer::SYNC_STATUS_SUCCEEDED);
    EXPECT_FALSE(question->getResultIdOnAnswer(QStringLiteral("g")).isEmpty());

    rig.cloud.queueFault("POST", TestCloudResults::CREATE_RESULT_POST, TestCloudFault::withStatus(500));
    QPointer<clsQuestionGradeSynchronizer> failing = makeSync({"H"}, {true});
    QPointer<QDialog> dialog = failing->retryDialog();
    failing->start();
    failing->releaseWhenDone();
    ASSERT_TRUE(QTest::qWaitFor([&] { return failing.isNull(); }, kWaitMs));
    EXPECT_TRUE(dialog.isNull());

    QPointer<clsQuestionGradeSynchronizer> idle = makeSync({}, {});
    idle->releaseWhenDone();
    ASSERT_TRUE(QTest::qWaitFor([&] { return idle.isNull(); }, kWaitMs));
}

// A question record deleted while its upload is in flight is not written to.
TEST_F(GradeSyncTest, QuestionGoneBeforeReply)
{
    rig.cloud.queueFault("POST", TestCloudResults::CREATE_RESULT_POST,
                         TestCloudFault::delayed(std::chrono::milliseconds(200)));
    clsQuestionGradeSynchronizer *sync = makeSync({"J"}, {true});
    sync->start();
    question.reset();
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports[0].status, clsQuestionGradeSynchronizer::SYNC_STATUS_SUCCEEDED);
    EXPECT_EQ(rig.results.received(Kind::Create).size(), 1u);
}

// The dialog belongs to the synchronizer but sits on the toolbar: a toolbar
// destroyed first takes the dialog with it, and neither the synchronizer nor
// a later failure deletes or uses it again.
TEST_F(GradeSyncTest, ToolbarDestroyedBeforeSynchronizer)
{
    auto toolbar = std::make_unique<RecordingToolbarWidget>();
    rig.mainWindow.toolbar = toolbar.get();
    clsQuestionGradeSynchronizer *sync = makeSync({"K"}, {true});
    QPointer<QDialog> first = sync->retryDialog();
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first->parentWidget(), toolbar.get());

    toolbar.reset();
    rig.mainWindow.toolbar = rig.toolbar.get();
    EXPECT_TRUE(first.isNull());
    EXPECT_EQ(sync->retryDialog(), nullptr);

    // A failure now gets a dialog on the toolbar active now.
    rig.cloud.queueFault("POST", TestCloudResults::CREATE_RESULT_POST, TestCloudFault::withStatus(500));
    sync->start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sync->retryDialog() && sync->retryDialog()->isVisible(); }, kWaitMs));
    EXPECT_EQ(sync->retryDialog()->parentWidget(), rig.toolbar.get());
    QPointer<QDialog> second = sync->retryDialog();
    click(second, "btnCancel");
    ASSERT_EQ(reports.size(), 1);

    // Deleting the synchronizer deletes the dialog it owns, once.
    auto *other = new clsQuestionGradeSynchronizer(grade.get(), 9, question.get(), {"L"}, {true}, {}, false, false,
                                                   false, false, false);
    QPointer<QDialog> owned = other->retryDialog();
    ASSERT_FALSE(owned.isNull());
    delete other;
    EXPECT_TRUE(owned.isNull());
}

// Without a dialog factory a failure is reported at once rather than lost.
TEST_F(GradeSyncTest, FailureWithoutDialogIsReported)
{
    clsQuestionGradeSynchronizer::setRetryDialogFactory({});
    rig.cloud.queueFault("POST", TestCloudResults::CREATE_RESULT_POST, TestCloudFault::withStatus(500));
    clsQuestionGradeSynchronizer *sync = makeSync({"M"}, {true});
    EXPECT_EQ(sync->retryDialog(), nullptr);
    sync->start();
    ASSERT_TRUE(waitForReports(1));
    EXPECT_EQ(reports[0].status, clsQuestionGradeSynchronizer::SYNC_STATUS_FAILED);
}

} // namespace
