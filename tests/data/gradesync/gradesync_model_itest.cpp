// Grading changes made through the question grade, uploaded to the loopback
// cloud by the synchronizers the grade creates.

#include "data/gradesync/GradeSyncFixture.h"
#include "data/clsPollingResults.h"
#include "data/clsVellBarData.h"
#include "support/RecordingToolbarSink.h"

#include <QSignalSpy>

#include <algorithm>
#include <chrono>
#include <iostream>
#include <map>

using namespace gradesync;
using testcloud::TestCloudFault;
using testcloud::TestCloudResults;

namespace {

class GradeModelSyncTest : public GradeSyncFixture
{
protected:
    // A grading change of answer bars (no other answer).
    void gradeAnswers(QStringList answers, QList<bool> corrects)
    {
        grade->sync(question.get(), answers, corrects, QString(), false, false, false, false, false);
    }

    QList<QPointer<clsQuestionGradeSynchronizer>> uploads() const { return uploadsOf(*grade); }

    static QList<QPointer<clsQuestionGradeSynchronizer>> uploadsOf(const clsQuestionGrade &of)
    {
        QList<QPointer<clsQuestionGradeSynchronizer>> list;
        for (clsQuestionGradeSynchronizer *upload : of.m_synchronizers)
            list.append(upload);
        return list;
    }

    // Every upload of the list has deleted itself.
    static bool waitUntilAllGone(const QList<QPointer<clsQuestionGradeSynchronizer>> &list)
    {
        return QTest::qWaitFor(
            [&] { return std::all_of(list.begin(), list.end(), [](const auto &upload) { return upload.isNull(); }); },
            kWaitMs);
    }
};

long long msBetween(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to)
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(to - from).count();
}

// Three changes in quick succession: the first goes at once; the second
// waits out the pacing interval after the first, and the third, deferred by
// the full interval when it was made, starts when its own deferral fires,
// right after the second. The server's receive times show that schedule.
TEST_F(GradeModelSyncTest, QuickChangesArriveOnThePacingSchedule)
{
    gradeAnswers({"A"}, {true});
    gradeAnswers({"B"}, {true});
    gradeAnswers({"C"}, {false});
    ASSERT_EQ(grade->m_synchronizers.size(), 3);
    EXPECT_TRUE(grade->m_synchronizers[0]->isStarted());
    EXPECT_FALSE(grade->m_synchronizers[1]->isStarted());
    EXPECT_FALSE(grade->m_synchronizers[2]->isStarted());

    ASSERT_TRUE(waitForReceived(Kind::Create, 3));
    std::map<QString, std::chrono::steady_clock::time_point> arrived;
    for (const auto &create : rig.results.received(Kind::Create))
        arrived[jsonObject(create.body).value("answer").toString()] = create.receivedSteady;
    ASSERT_EQ(arrived.size(), 3u);
    ASSERT_EQ(arrived.count("a") + arrived.count("b") + arrived.count("c"), 3u);

    // Generous bounds: timers may fire a little early or late on a loaded machine.
    const long long second = msBetween(arrived["a"], arrived["b"]);
    const long long third = msBetween(arrived["a"], arrived["c"]);
    std::cout << "pacing: second create " << second << " ms and third " << third << " ms after the first\n";
    EXPECT_GE(second, 1500);
    EXPECT_LE(second, 8000);
    EXPECT_GE(third, 1500);
    EXPECT_LE(third, 8000);

    const auto &syncs = grade->m_synchronizers;
    EXPECT_LT(syncs[0]->m_startedElapsedMs, 1000);
    EXPECT_GE(syncs[1]->m_startedElapsedMs - syncs[0]->m_startedElapsedMs, 1500);
    EXPECT_GE(syncs[2]->m_startedElapsedMs, syncs[1]->m_startedElapsedMs);
    EXPECT_EQ(grade->waitingSyncCount(), 0);
}

// The batch path through the grade: b is created, a (known) batched, and the
// grade hears both replies.
TEST_F(GradeModelSyncTest, BatchPath)
{
    question->updateResultIdMap(QStringLiteral("r-a"), QStringLiteral("a"));
    addResult("r-a", "a");
    rig.results.queueResultId("r-b");
    grade->m_correctAnswerData = QStringList({"A", "B"});
    grade->m_currentCorrectCount = 2;

    gradeAnswers({"A", "B"}, {true, true});
    ASSERT_TRUE(waitForReceived(Kind::Create, 1));
    ASSERT_TRUE(waitForReceived(Kind::Batch, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return question->getResultIdOnAnswer(QStringLiteral("b")) == "r-b"; }, kWaitMs));

    const auto batch = rig.results.received(Kind::Batch)[0];
    EXPECT_EQ(batch.status, 200) << batch.body;
    const QJsonArray entries = jsonObject(batch.body).value("results").toArray();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].toObject().value("resultId").toString(), "r-a");
    EXPECT_TRUE(entries[0].toObject().value("correct").toBool());
    EXPECT_EQ(rig.results.received(Kind::Create)[0].status, 200);
    EXPECT_TRUE(rig.results.result("r-b")->correct);
    EXPECT_TRUE(rig.results.result("r-a")->correct);
}

// Removing the instructor's answer of a short-answer question through the
// grade: the question hears the confirmation, its ids are cleared and the
// class toolbar collects the question's votes again.
TEST_F(GradeModelSyncTest, RemovePathCollectsShortAnswersAgain)
{
    question->m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
    addResult("r-paris", "Paris", true);
    question->m_otherResultId = QStringLiteral("r-paris");
    question->updateResultIdMap(QStringLiteral("r-lyon"), QStringLiteral("Lyon"));
    QSignalSpy confirmed(question.get(), &clsQuestionResults::on_gradingApiReqConfirmed);

    grade->sync(question.get(), {}, {}, QStringLiteral("Paris"), false, true, false, false, true);
    ASSERT_TRUE(rig.toolbar->waitForCalls("updateVotes", 1, kWaitMs));

    const auto removals = rig.results.received(Kind::RemoveInstructorAnswer);
    ASSERT_EQ(removals.size(), 1u);
    EXPECT_EQ(removals[0].resultId, "r-paris");
    EXPECT_TRUE(rig.results.result("r-paris")->removed);
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed[0].value(0).toInt(), 4);
    EXPECT_TRUE(question->m_otherResultId.isEmpty());
    EXPECT_TRUE(question->m_resultIdMap.isEmpty());
    EXPECT_EQ(rig.toolbar->callsTo("updateVotes")[0].args.value(0).toString(), "q-1");
}

// A failed upload offers the dialog once; Cancel passes the failure to the
// question, a later change retried succeeds.
TEST_F(GradeModelSyncTest, FailureOffersRetryOnceAndCancelReachesQuestion)
{
    question->m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
    QSignalSpy confirmed(question.get(), &clsQuestionResults::on_gradingApiReqConfirmed);
    rig.cloud.setFault("POST", TestCloudResults::CREATE_RESULT_POST, TestCloudFault::withStatus(500));

    grade->sync(question.get(), {}, {}, QStringLiteral("Paris"), true, true, false, false, false);
    ASSERT_EQ(grade->m_synchronizers.size(), 1);
    clsQuestionGradeSynchronizer *upload = grade->m_synchronizers[0];
    QDialog *dialog = upload->retryDialog();
    ASSERT_NE(dialog, nullptr);
    ShowCounter counter(dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, kWaitMs));

    // Retry fails again while the dialog comes back once per failure.
    click(dialog, "btnRetryWait");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return rig.cloud.requests("POST", TestCloudResults::CREATE_RESULT_POST).size() >= 2 && dialog->isVisible();
        },
        kWaitMs));
    EXPECT_EQ(counter.shows, 2);
    EXPECT_EQ(confirmed.size(), 0);

    click(dialog, "btnCancel");
    ASSERT_EQ(confirmed.size(), 1);
    EXPECT_EQ(confirmed[0].value(0).toInt(), 3);

    rig.cloud.clearScripts("POST", TestCloudResults::CREATE_RESULT_POST);
    rig.results.queueResultId("r-paris");
    click(dialog, "btnRetryWait");
    ASSERT_TRUE(QTest::qWaitFor([&] { return confirmed.size() >= 2; }, kWaitMs));
    EXPECT_EQ(confirmed[1].value(0).toInt(), 4);
    EXPECT_EQ(question->m_otherResultId, "r-paris");
}

// A change that reaches its upload without the grade being rebuilt first
// (an answer marked on top of the grading the cloud gave) and that the cloud
// refuses is undone to what the cloud holds: its own grading, not an older one.
TEST_F(GradeModelSyncTest, ARefusedChangeMadeWithoutARebuildIsUndoneToWhatTheCloudGave)
{
    question->m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
    rig.cloud.setFault("POST", TestCloudResults::CREATE_RESULT_POST, TestCloudFault::withStatus(500));
    rig.cloud.setFault("PATCH", TestCloudResults::BATCH_UPDATE_PATCH, TestCloudFault::withStatus(500));
    rig.cloud.setFault("PATCH", TestCloudResults::UPDATE_RESULT_PATCH, TestCloudFault::withStatus(500));
    // The grading of a resumed class, as the cloud holds it.
    grade->updateFromServerForSA(false, {QStringLiteral("Paris")}, {}, {}, false);

    clsVellBarData lyon(false);
    lyon.m_label = QStringLiteral("Lyon");
    lyon.m_selection = clsVellBarData::SELECTION_CORRECT;
    grade->updateFromBarData(&lyon, 2);
    ASSERT_EQ(grade->m_correctAnswerData, (QStringList{QStringLiteral("Paris"), QStringLiteral("Lyon")}));
    gradeAnswers({QStringLiteral("Lyon")}, {true});
    ASSERT_EQ(grade->m_synchronizers.size(), 1);
    QDialog *dialog = grade->m_synchronizers[0]->retryDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog->isVisible(); }, kWaitMs)) << "the refusal was not told";
    click(dialog, "btnCancel");

    EXPECT_EQ(grade->m_correctAnswerData, QStringList{QStringLiteral("Paris")});
}

// The toolbar that holds a failed upload's dialog goes before the grade:
// the dialog goes with the toolbar, the upload and the grade go later
// without deleting it again.
TEST_F(GradeModelSyncTest, ToolbarDestroyedBeforeGrade)
{
    auto toolbar = std::make_unique<RecordingToolbarWidget>();
    rig.mainWindow.toolbar = toolbar.get();
    rig.cloud.queueFault("POST", TestCloudResults::CREATE_RESULT_POST, TestCloudFault::withStatus(500));

    gradeAnswers({"A"}, {true});
    const QList<QPointer<clsQuestionGradeSynchronizer>> list = uploads();
    ASSERT_EQ(list.size(), 1);
    QPointer<QDialog> dialog = list[0]->retryDialog();
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(dialog->parentWidget(), toolbar.get());
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog && dialog->isVisible(); }, kWaitMs));

    toolbar.reset();
    rig.mainWindow.toolbar = rig.toolbar.get();
    EXPECT_TRUE(dialog.isNull());
    ASSERT_FALSE(list[0].isNull());

    grade.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return list[0].isNull(); }, kWaitMs));
}

// A grade destroyed with uploads still waiting for their paced start starts
// them at once; they finish after the grade has gone.
TEST_F(GradeModelSyncTest, WaitingUploadsOutliveTheGrade)
{
    rig.results.queueResultId("r-a");
    rig.results.queueResultId("r-b");
    rig.results.queueResultId("r-c");
    gradeAnswers({"A"}, {true});
    gradeAnswers({"B"}, {true});
    gradeAnswers({"C"}, {true});
    const QList<QPointer<clsQuestionGradeSynchronizer>> list = uploads();
    ASSERT_EQ(list.size(), 3);

    grade.reset();
    ASSERT_TRUE(waitForReceived(Kind::Create, 3));
    ASSERT_TRUE(waitUntilAllGone(list));
    for (const auto &create : rig.results.received(Kind::Create))
        EXPECT_EQ(create.status, 200) << create.body;
    // Their replies were still written back to the question.
    EXPECT_EQ(question->getResultIdOnAnswer(QStringLiteral("c")).isEmpty(), false);
}

// The question record closed while its grade still holds paced uploads: they
// go out while the record can still give them their ids, and finish after
// the record and its store have gone.
TEST_F(GradeModelSyncTest, ClosingTheQuestionSendsItsWaitingUploads)
{
    clsQuestionGrade &ownGrade = question->m_pollingResults->m_grade;
    question->syncGradeInfo({"A"}, {true}, QString(), false, false, false, false);
    question->syncGradeInfo({"B"}, {true}, QString(), false, false, false, false);
    question->syncGradeInfo({"C"}, {false}, QString(), false, false, false, false);
    const QList<QPointer<clsQuestionGradeSynchronizer>> list = uploadsOf(ownGrade);
    ASSERT_EQ(list.size(), 3);
    ASSERT_EQ(ownGrade.waitingSyncCount(), 2);

    question.reset();
    ASSERT_TRUE(waitForReceived(Kind::Create, 3));
    ASSERT_TRUE(waitUntilAllGone(list));
    QStringList answers;
    for (const auto &create : rig.results.received(Kind::Create)) {
        EXPECT_EQ(create.status, 200) << create.body;
        const QJsonObject body = jsonObject(create.body);
        EXPECT_EQ(body.value("activityId").toString(), "act-1");
        EXPECT_EQ(body.value("questionId").toString(), "q-1");
        answers << body.value("answer").toString();
    }
    answers.sort();
    EXPECT_EQ(answers, QStringList({"a", "b", "c"}));
}

} // namespace
