// A class run from the real class toolbar while the cloud answers its results
// requests badly: a tally the cloud could not give (an error status, a body of
// the wrong shape, a body cut short) never shows as counts, the last good
// counts stay, and the failed fetch is made again when the question ends; a
// word cloud whose image did not come says so and is asked for again.

#include "ClassToolbarCloudStart.h"

#include "api/clsVellCourseSession.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellWordDuruv.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsWindow.h"
#include "util/AnswerBody.h"
#include "util/VellDebugOutput.h"

#include "support/LabelText.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudActivities.h"
#include "support/testcloud/TestCloudFault.h"
#include "support/testcloud/TestCloudWordCloud.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <string>

namespace {

using testcloud::TestCloudActivities;
using testcloud::TestCloudFault;
using testcloud::TestCloudWordCloud;

class BadRepliesToolbar : public CloudClassToolbar
{
public:
    using CloudClassToolbar::CloudClassToolbar;

    using clsMainToolbarWindow::handlePollingStop;
    using clsMainToolbarWindow::m_pollStartConfirmed;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_respondentCountLabel;
    using clsMainToolbarWindow::m_resultsWindow;
};

class BadRepliesCloud : public ClassToolbarCloudStart<BadRepliesToolbar>
{
protected:
    void SetUp() override
    {
        m_savedCaptureDelay = VellDebugOutput::g_preScreenCaptureDelayMS;
        VellDebugOutput::g_preScreenCaptureDelayMS = 0;
        wordCloud.install(rig.base.cloud);
        screenshot = &screenshots;
        ClassToolbarCloudStart::SetUp();
        if (HasFatalFailure())
            return;
        rig.base.activities.install(rig.base.cloud.router(), rig.base.cloud.auth(), meetings);
        toolbar->handleUpdateButtonImageFeatureFlagChanged(true);

        startClass();
        ASSERT_TRUE(waitUntil([&] {
            return toolbar->m_courseSession && !toolbar->m_courseSession->meetingId().isEmpty();
        })) << "no class session with a meeting";
        session = toolbar->m_courseSession;
        session->setHeartbeatInterval(600000);
        session->setVoteCollectionPassInterval(50);
        ASSERT_TRUE(rig.waitUntil([&] { return rig.isSubscribed(rig.courseChannel()); }))
            << "the live channel was not connected";
    }

    void TearDown() override
    {
        ClassToolbarCloudStart::TearDown();
        VellDebugOutput::g_preScreenCaptureDelayMS = m_savedCaptureDelay;
    }

    // The poll just started from the toolbar once the cloud confirmed it.
    clsQuestionResults *startPoll(void (BadRepliesToolbar::*start)())
    {
        const int before = toolbar->m_questions.size();
        (toolbar.get()->*start)();
        if (!waitUntil([&] {
                return toolbar->m_pollStartConfirmed && toolbar->m_questions.size() == before + 1
                       && !toolbar->m_questions.last()->m_questionUuid.isEmpty();
            })) {
            ADD_FAILURE() << "the poll start was not confirmed";
            return nullptr;
        }
        return toolbar->m_questions.last();
    }

    // A student answers in the cloud, and the live channel says so.
    void answer(const std::string &questionId, const std::string &student, const std::string &choice)
    {
        rig.base.activities.addAnswer(questionId, student, choice);
        EXPECT_EQ(rig.pusher.trigger(rig.courseChannel(), "answer", R"({"questionId":")" + questionId + R"("})"), 1u);
    }

    std::size_t viewRequests() const
    {
        return rig.base.cloud.requests("GET", TestCloudActivities::QUESTIONS_VIEW_GET).size();
    }

    // Nothing asks the vote collection for a fetch: no answer event waits,
    // and neither error flag (set around the live channel's subscription) is up.
    bool loopIdle() const
    {
        bool netError = false;
        bool pusherError = false;
        bool quizzing = false;
        QString quizQuestionId;
        return toolbar->getAnswerEventCount(netError, pusherError, quizzing, quizQuestionId) == 0 && !netError
               && !pusherError;
    }

    QString countLabel() const { return labelPlainText(toolbar->m_respondentCountLabel); }

    TestCloudWordCloud wordCloud;
    ClassToolbarPlainScreenshots screenshots{Qt::darkCyan};
    clsVellCourseSession *session = nullptr;

private:
    int m_savedCaptureDelay = 0;
};

// The questions view of one question as a cloud that lost its values sends it.
std::string badRepliesNullTally(const std::string &questionId)
{
    return R"({"activityId":null,"activityType":null,"questions":[{"questionId":")" + questionId
           + R"(","answerType":null,"responseCount":null,"answerOverview":null,"answerBuckets":null,)"
             R"("results":null,"userAnswers":null}]})";
}

std::string badRepliesTextCount(const std::string &questionId)
{
    return R"({"questions":[{"questionId":")" + questionId + R"(","answerType":"SINGLE_ANSWER","responseCount":"5"}]})";
}

TEST_F(BadRepliesCloud, ATallyTheCloudCouldNotGiveKeepsTheLastCountsAndIsFetchedAgainAtTheQuestionsEnd)
{
    const struct
    {
        const char *name;
        std::function<TestCloudFault(const std::string &questionId)> fault;
    } cases[] = {
        {"counts of null",
         [](const std::string &id) { return TestCloudFault::malformedBody(badRepliesNullTally(id)); }},
        {"count as text", [](const std::string &id) { return TestCloudFault::malformedBody(badRepliesTextCount(id)); }},
        {"body cut short", [](const std::string &) { return TestCloudFault::truncatedBody(); }},
        {"server unavailable", [](const std::string &) { return TestCloudFault::withStatus(503); }},
    };
    int poll = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::string student = "case" + std::to_string(++poll) + "-student-";
        clsQuestionResults *record = startPoll(&BadRepliesToolbar::handlePollingStartMC);
        ASSERT_TRUE(record);
        const std::string questionId = s(record->m_questionUuid);
        QSignalSpy counts(session, &clsVellCourseSession::on_respondentCountChanged);
        // Nothing but answer events makes the loop fetch from here on.
        ASSERT_TRUE(waitUntil([&] { return loopIdle(); }));

        // Two answers and one event: one fetch, whose tally the toolbar shows.
        rig.base.activities.addAnswer(questionId, student + "1", "A");
        answer(questionId, student + "2", "B");
        ASSERT_TRUE(waitUntil([&] { return countLabel() == QStringLiteral("2") && loopIdle(); }))
            << "count label: " << s(countLabel());

        // Three more answers while the question runs and every tally the
        // cloud sends is unusable.
        rig.base.cloud.setFault("GET", TestCloudActivities::QUESTIONS_VIEW_GET,
                                c.fault(questionId).whileTrue([activities = rig.base.activities, questionId] {
                                    const auto question = activities.question(questionId);
                                    return question && !question->ended;
                                }));
        rig.base.cloud.clearRequests();
        for (int i = 3; i <= 5; ++i)
            answer(questionId, student + std::to_string(i), "C");
        ASSERT_TRUE(waitUntil([&] { return viewRequests() == 3 && loopIdle(); }))
            << viewRequests() << " tally requests";
        EXPECT_EQ(s(countLabel()), "2");

        // Once the question has ended the cloud answers again, but no answer
        // is left to ask for the tally: the question's end fetches it once more.
        toolbar->handlePollingStop();
        ASSERT_TRUE(waitUntil([&] { return record->m_questionState == clsQuestionResults::STATE_CLOSED; }));
        EXPECT_TRUE(waitUntil([&] { return record->getResponseCount() == 5; }))
            << "responses: " << record->getResponseCount();
        EXPECT_EQ(viewRequests(), 4u);
        ASSERT_FALSE(counts.isEmpty());
        for (const QList<QVariant> &change : counts)
            EXPECT_GT(change.at(0).toInt(), 0) << "a count of no answers was shown";
        EXPECT_EQ(counts.last().at(0).toInt(), 5);
        rig.base.cloud.clearScripts("GET", TestCloudActivities::QUESTIONS_VIEW_GET);
    }
}

// The pane's view button of this accessible name.
clsSvgActionButton *badRepliesViewButton(clsResultContents *pane, const QString &name)
{
    for (clsSvgActionButton *button : pane->findChildren<clsSvgActionButton *>()) {
        if (button->accessibleName() == name)
            return button;
    }
    return nullptr;
}

TEST_F(BadRepliesCloud, AWordCloudThatCouldNotBeLoadedSaysSoAndIsAskedForAgainOnTheNextView)
{
    // Every cloud image comes cut short until the cloud recovers.
    rig.base.cloud.setFault("POST", TestCloudWordCloud::QUESTION_POST, TestCloudFault::truncatedBody());
    clsQuestionResults *record = startPoll(&BadRepliesToolbar::handlePollingStartSA);
    ASSERT_TRUE(record);
    const std::string questionId = s(record->m_questionUuid);
    answer(questionId, "student-1", "blue sky");
    answer(questionId, "student-2", "green sea");
    ASSERT_TRUE(waitUntil([&] { return record->getResponseCount() == 2; }));
    toolbar->handlePollingStop();
    ASSERT_TRUE(waitUntil([&] { return record->m_questionState == clsQuestionResults::STATE_CLOSED; }));

    clsResultsWindow *results = toolbar->m_resultsWindow;
    ASSERT_TRUE(results);
    results->handleSelectLastQuestion();
    clsResultContents *pane = results->resultContents();
    ASSERT_TRUE(pane && pane->chartView());
    ASSERT_TRUE(waitUntil([&] { return pane->questionData() == record; })) << "the pane shows another question";
    clsSvgActionButton *wordCloudButton = badRepliesViewButton(pane, QStringLiteral("Word Duruv"));
    clsSvgActionButton *responsesButton = badRepliesViewButton(pane, QStringLiteral("Responses"));
    ASSERT_TRUE(wordCloudButton && responsesButton);
    ASSERT_TRUE(waitUntil([&] { return wordCloudButton->isEnabled(); }));
    wordCloudButton->click();
    clsVellWordDuruv *view = pane->chartView()->wordDuruv();
    ASSERT_TRUE(view);
    const auto cloudRequests = [&] {
        return rig.base.cloud.requests("POST", TestCloudWordCloud::QUESTION_POST).size();
    };
    ASSERT_TRUE(waitUntil([&] {
        return cloudRequests() > 0 && view->centerText() == clsVellWordDuruv::TEXT_LOAD_FAILED;
    })) << "pane text: "
        << s(view->centerText());
    EXPECT_TRUE(view->isVisibleTo(pane));
    EXPECT_FALSE(view->hasImage());
    EXPECT_TRUE(record->m_wordDuruvSvg.isEmpty()) << "a cut image was kept for the question";

    // The cloud recovers; no answer is left to come, and the next view of
    // the word cloud asks for it again.
    rig.base.cloud.clearScripts("POST", TestCloudWordCloud::QUESTION_POST);
    const std::size_t failedRequests = cloudRequests();
    responsesButton->click();
    wordCloudButton->click();
    ASSERT_TRUE(waitUntil([&] { return cloudRequests() > failedRequests && view->hasImage(); }))
        << cloudRequests() << " cloud requests, pane text: " << s(view->centerText());
    EXPECT_EQ(wordCloud.received().back().questionId, questionId);
    EXPECT_EQ(record->m_wordDuruvSvg, view->imageBytes());
}

} // namespace
