// Saving the target grader's area: the question's result data marks the
// clicks inside it correct and the grading reaches the loopback cloud.

#include "ui/target/TargetRig.h"

#include "data/clsQuestionGradeSynchronizer.h"
#include "data/clsVellTargetGradingArea.h"
#include "support/GuiCourseSessionRig.h"
#include "support/DeferredDeletes.h"
#include "support/TestWait.h"
#include "ui/customcontrols/clsVellTargetGrader.h"

#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>

#include <algorithm>

using namespace targetrig;
using Kind = testcloud::TestCloudResults::Kind;

namespace {

// Text that is not a JSON object yields an empty object, so later look-ups return their default
// values instead of failing here.
QJsonObject bodyOf(const std::string &text)
{
    return QJsonDocument::fromJson(QByteArray::fromStdString(text)).object();
}

TEST(TargetGraderSave, AreaMarksClicksAndTheCloudGetsItsRegion)
{
    GuiCourseSessionRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    clsVellThemeManager themes;
    rig.toolbar->setResult(QStringLiteral("getThemeManager"), TestToolbar::address(&themes));
    rig.mainWindow.toolbar = rig.toolbar.get();

    // Clicks at (100, 100), (400, 400) and (150, 150) of a 500 x 500 grader.
    auto question =
        makeQuestion(QSize(500, 500), {{false, {click(0.2, 0.2), click(0.8, 0.8)}}, {false, {click(0.3, 0.3)}}});
    // Both ids are expected again in the create request that the first save sends.
    question->m_activityId = QStringLiteral("act-t");
    question->m_questionUuid = QStringLiteral("q-t");
    question->updateGradeInfoFromQuestion();
    question->m_pollingResults->m_grade.setSyncStartPacing(50, 50, 50);

    clsVellTargetGrader grader(nullptr);
    grader.resize(500, 500);
    grader.setQuestionData(question.get());
    grader.show();
    // Nothing is stored in the question yet, so the grader starts with no area and the press below
    // can draw one.
    ASSERT_EQ(grader.restoreFromQuestionData(), 0);
    drag(&grader, QPoint(80, 80), {}, QPoint(160, 160)); // (80, 80)-(175, 175)
    ASSERT_EQ(grader.getTargetAreaCount(), 1);

    // The id is queued before the save because the save starts the upload that this id answers.
    rig.results.queueResultId("r-target");
    EXPECT_EQ(grader.saveToQuestionData(), 1);
    // Clearing the grader after the save shows that the checks below read what the question itself
    // holds.
    grader.resetAll();

    ASSERT_EQ(question->getTargetAreaCount(), 1);
    // The area runs from 80 to 160 + 15 = 175, so 80 / 500 = 0.16 and 96 / 500 = 0.192.
    EXPECT_EQ(question->getTargetArea(0)->m_apiRect, QRectF(0.16, 0.16, 0.192, 0.192));
    const AnswerBody *body = question->getAnswerBodyPtr();
    ASSERT_NE(body, nullptr);
    EXPECT_TRUE(body->targetGradedAnswers[0].answerGraded);
    EXPECT_TRUE(body->targetGradedAnswers[1].answerGraded);
    // Each click is judged alone: the first answer has one click inside the area, at 100, and one
    // outside, at 400.
    EXPECT_TRUE(body->targetGradedAnswers[0].answerLocations[0].answerCorrect);
    EXPECT_FALSE(body->targetGradedAnswers[0].answerLocations[1].answerCorrect);
    EXPECT_TRUE(body->targetGradedAnswers[1].answerLocations[0].answerCorrect);

    ASSERT_TRUE(waitUntil([&] { return rig.results.received(Kind::Create).size() == 1; }));
    const auto creates = rig.results.received(Kind::Create);
    EXPECT_EQ(creates[0].status, 200) << creates[0].body;
    EXPECT_EQ(creates[0].activityId, "act-t");
    EXPECT_EQ(creates[0].questionId, "q-t");
    const QJsonObject created = bodyOf(creates[0].body);
    EXPECT_TRUE(created.value("correct").toBool());
    // The grade sends the region wrapped in its geometry object.
    EXPECT_EQ(created.value("region").toObject().value("geometry").toObject(),
              question->getTargetArea(0)->getRegionJson());
    // The id must have arrived before the next save, which is expected to update this result
    // instead of creating another.
    ASSERT_TRUE(waitUntil([&] { return question->m_targetQuestionResultId == "r-target"; }));

    // Saving without an area ungrades every click and updates the result.
    ASSERT_EQ(grader.restoreFromQuestionData(), 1);
    grader.grab();
    QSignalSpy selected(&grader, &clsVellTargetGrader::on_selectedAreaChanged);
    // A press and release without movement select the restored area; with nothing selected,
    // handleDeleteSelected() would remove nothing.
    sendToChild(grader.getTargetArea(0), QEvent::MouseButtonPress, QPoint(120, 120));
    sendToChild(grader.getTargetArea(0), QEvent::MouseButtonRelease, QPoint(120, 120));
    ASSERT_EQ(selected.count(), 1);
    grader.handleDeleteSelected();
    EXPECT_EQ(grader.saveToQuestionData(), 0);
    EXPECT_EQ(question->getTargetAreaCount(), 0);
    // The body pointer fetched after the first save still refers to the question's current
    // answers.
    EXPECT_FALSE(body->targetGradedAnswers[0].answerGraded);
    EXPECT_FALSE(body->targetGradedAnswers[0].answerLocations[0].answerCorrect);
    ASSERT_TRUE(waitUntil([&] { return rig.results.received(Kind::Update).size() == 1; }));
    const auto updates = rig.results.received(Kind::Update);
    EXPECT_EQ(updates[0].status, 200) << updates[0].body;
    EXPECT_EQ(updates[0].resultId, "r-target");
    // The default of true makes a missing "correct" key fail the check as well.
    EXPECT_FALSE(bodyOf(updates[0].body).value("correct").toBool(true));
    EXPECT_EQ(rig.results.received(Kind::Create).size(), 1u);

    // Both uploads succeeded; they go with the question once done.
    QList<QPointer<clsQuestionGradeSynchronizer>> uploads;
    for (clsQuestionGradeSynchronizer *upload : question->m_pollingResults->m_grade.m_synchronizers) {
        EXPECT_TRUE(waitUntil([&] { return upload->m_status == clsQuestionGradeSynchronizer::SYNC_STATUS_SUCCEEDED; }));
        // A QPointer becomes null when its object is deleted, so the uploads can still be checked
        // after the question is gone.
        uploads.append(upload);
    }
    EXPECT_EQ(uploads.size(), 2);
    // The grader lets go of the question before it is destroyed.
    grader.setQuestionData(nullptr);
    question.reset();
    EXPECT_TRUE(waitUntil([&] {
        // Objects released through deleteLater() disappear only when their deferred deletion runs,
        // so each poll flushes those first.
        flushDeferredDeletes();
        return std::all_of(uploads.begin(), uploads.end(), [](const auto &upload) { return upload.isNull(); });
    }));
    // Cleared while the rig's toolbar still exists, so the main window is not left with a pointer
    // to a destroyed one.
    rig.mainWindow.toolbar = nullptr;
}

} // namespace
