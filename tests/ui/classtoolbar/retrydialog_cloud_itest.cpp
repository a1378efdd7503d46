// The class toolbar's retry dialog as a question worker asks for it: the
// poll's worker runs on the class session's question thread, the cloud lets
// the poll's creation time out, and the dialog the worker asks for is built
// and shown on the GUI thread; its Retry sends the creation again.

#include "PollingToolbarProbe.h"

#include "api/clsPollingQuestionWorker.h"
#include "support/QtText.h"
#include "support/ToolbarPollingCloud.h"
#include "support/testcloud/TestCloudServices.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <iterator>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using testcloud::TestCloudActivities;
using testcloud::TestCloudFault;
using testcloud::TestCloudMeeting;

// The worker's own time-out for the poll activity (30 s) runs out first.
constexpr int kRetryDialogWaitMs = 120000;

constexpr const char *kMeetingId = "7d5c2a40-2222-4abc-8def-00000000c601";

class RetryDialogCloud : public ToolbarPollingCloud<PollingToolbarProbe>
{
protected:
    RetryDialogCloud()
        : ToolbarPollingCloud(QStringLiteral("retry-"), Qt::darkMagenta, kMeetingId)
    {
    }

    void SetUp() override
    {
        ToolbarPollingCloud::SetUp();
        if (HasFatalFailure())
            return;
        // The workers find the toolbar through the main window.
        rig.mainWindow.toolbar = toolbar.get();
        // The class's sections list the activities the cloud made for it.
        testcloud::TestCloudServices::linkClassActivities(meetings, rig.activities);
    }
    void TearDown() override
    {
        rig.mainWindow.toolbar = rig.toolbar.get();
        ToolbarPollingCloud::TearDown();
    }

    std::size_t activityCreations() const
    {
        return rig.cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST).size()
               + rig.cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_POST).size();
    }

    // The poll activity's creation, whichever form the session sends.
    void queueActivityCreationFault(const TestCloudFault &fault)
    {
        rig.cloud.queueFault("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST, fault);
        rig.cloud.queueFault("POST", TestCloudActivities::CREATE_ACTIVITY_POST, fault);
    }

    // `count` faults on a route, once the poll activity's creation has
    // reached the cloud (what the class lists before it is left alone).
    void faultAfterTheActivityCreation(const char *method, const char *route, const TestCloudFault &fault, int count)
    {
        auto left = std::make_shared<std::atomic_int>(count);
        const TestCloudActivities activities = rig.activities;
        rig.cloud.setFault(method, route, fault.whileTrue([left, activities] {
            return activities.activityCreations() > 0 && left->fetch_sub(1) > 0;
        }));
    }

    // A poll activity of the class's meeting that is still active, as a
    // killed run of the application leaves one; listed before any the
    // class makes now.
    std::string olderPollActivity()
    {
        TestCloudActivities::Activity older;
        older.courseId = rig.courseId.toStdString();
        older.meetingId = kMeetingId;
        return rig.activities.addActivity(older);
    }

    // The activities the cloud holds beside `older`, in order of creation.
    std::vector<std::string> activitiesBeside(const std::string &older) const
    {
        std::vector<std::string> ids = rig.activities.activityIds();
        ids.erase(std::remove(ids.begin(), ids.end(), older), ids.end());
        return ids;
    }

    // Those of `ids` that have not ended, as `find` tells.
    template <class Find>
    static std::vector<std::string> notEnded(const std::vector<std::string> &ids, Find find)
    {
        std::vector<std::string> open;
        std::copy_if(ids.begin(), ids.end(), std::back_inserter(open),
                     [&](const std::string &id) { return !find(id)->ended; });
        return open;
    }
    std::vector<std::string> openActivities() const
    {
        return notEnded(rig.activities.activityIds(),
                        [this](const std::string &id) { return rig.activities.activity(id); });
    }
    std::vector<std::string> openQuestions() const
    {
        return notEnded(rig.activities.questionIds(),
                        [this](const std::string &id) { return rig.activities.question(id); });
    }

    // The class session is done with the poll it was asked for.
    bool pollTaskOver() const
    {
        return waitUntil([&] { return session && session->inProgress() == clsVellCourseSession::ACTIVITY_NONE; },
                         kRetryDialogWaitMs);
    }

    // The question made by the poll's only question creation.
    std::optional<TestCloudActivities::Question> theQuestionMade() const
    {
        const std::vector<std::string> made = rig.activities.questionIds();
        if (made.size() != 1)
            return std::nullopt;
        return rig.activities.question(made.front());
    }

    // Every retry dialog of the application, wherever it was made.
    static QList<dlgErrorRetryOnTopStartPoll *> retryDialogs()
    {
        QList<dlgErrorRetryOnTopStartPoll *> found;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<dlgErrorRetryOnTopStartPoll *>(top))
                found << dialog;
        }
        return found;
    }

    // Whether any retry dialog is on screen.
    static bool aRetryDialogShown()
    {
        const QList<dlgErrorRetryOnTopStartPoll *> dialogs = retryDialogs();
        return std::any_of(dialogs.begin(), dialogs.end(),
                           [](const dlgErrorRetryOnTopStartPoll *dialog) { return dialog->isVisible(); });
    }

    // A multiple-choice poll started from the toolbar's polling row.
    void startPoll()
    {
        toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLING;
        toolbar->handlePollingStartMC();
    }

    // The retry dialog once the worker shows it; null when none shows.
    static dlgErrorRetryOnTopStartPoll *shownRetryDialog()
    {
        dlgErrorRetryOnTopStartPoll *dialog = nullptr;
        const bool shown = waitUntil(
            [&] {
                const QList<dlgErrorRetryOnTopStartPoll *> dialogs = retryDialogs();
                dialog = dialogs.isEmpty() ? nullptr : dialogs.first();
                return dialog && dialog->isVisible();
            },
            kRetryDialogWaitMs);
        return shown ? dialog : nullptr;
    }

    // A poll started from the toolbar, and the retry dialog it brings
    // answered with the named button; false when no dialog came.
    bool startPollAndAnswerTheDialog(const char *buttonName)
    {
        startPoll();
        dlgErrorRetryOnTopStartPoll *dialog = shownRetryDialog();
        EXPECT_TRUE(dialog) << "no retry dialog shown";
        auto *button = dialog ? dialog->findChild<QPushButton *>(QString::fromLatin1(buttonName)) : nullptr;
        EXPECT_TRUE(button);
        if (!button)
            return false;
        button->click();
        return true;
    }
};

} // namespace

TEST_F(RetryDialogCloud, ATimedOutPollCreationAsksOnTheGuiThreadAndRetrySendsItAgain)
{
    // The first poll creates the class's poll activity; the cloud makes
    // none and answers too late.
    TestCloudFault late = TestCloudFault::withStatus(503);
    late.delay = std::chrono::minutes(3);
    queueActivityCreationFault(late);
    startPoll();
    ASSERT_TRUE(waitUntil([&] { return activityCreations() == 1; })) << "the poll's creation never reached the cloud";

    dlgErrorRetryOnTopStartPoll *dialog = shownRetryDialog();
    ASSERT_TRUE(dialog) << "no retry dialog shown";
    EXPECT_EQ(retryDialogs().size(), 1);
    EXPECT_EQ(dialog->thread(), QApplication::instance()->thread());
    EXPECT_EQ(dialog->parentWidget(), toolbar.get());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Create question failed"));
    auto *context = dialog->findChild<QLabel *>(QStringLiteral("lblContext"));
    ASSERT_TRUE(context);
    EXPECT_EQ(context->text(), QStringLiteral("Could not create question on server"));
    EXPECT_EQ(activityCreations(), 1u);

    auto *retry = dialog->findChild<QPushButton *>(QStringLiteral("btnRetryWait"));
    ASSERT_TRUE(retry);
    retry->click();
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(waitUntil([&] { return activityCreations() == 2; })) << "Retry did not send the creation again";
    clsQuestionResults *record = confirmedPoll();
    ASSERT_TRUE(record);
    EXPECT_TRUE(rig.activities.question(s(record->m_questionUuid)));
    // One dialog, reused for the worker's later commands.
    EXPECT_EQ(retryDialogs().size(), 1);
}

// The cloud made the poll's question, and its answer was lost on the way
// (a gateway gave up waiting): the worker finds the question it made and
// runs the poll on it, with no dialog and no second question.
TEST_F(RetryDialogCloud, AQuestionWhoseAnswerWasLostIsTakenNotMadeAgain)
{
    rig.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST, TestCloudFault::lostAfterActing(504));
    startPoll();

    clsQuestionResults *record = confirmedPoll();
    ASSERT_TRUE(record);
    const std::vector<std::string> made = rig.activities.questionIds();
    ASSERT_EQ(made.size(), 1u) << "the question was made twice";
    EXPECT_EQ(s(record->m_questionUuid), made.front());
    EXPECT_FALSE(rig.activities.question(made.front())->ended);
    EXPECT_FALSE(aRetryDialogShown()) << "a dialog asked about a question the cloud had made";
}

// The cloud made the class's poll activity, and its answer was lost: the
// poll runs in the activity made, with no dialog and no second activity.
TEST_F(RetryDialogCloud, APollActivityWhoseAnswerWasLostIsTakenNotMadeAgain)
{
    queueActivityCreationFault(TestCloudFault::lostAfterActing(504));
    startPoll();

    clsQuestionResults *record = confirmedPoll();
    ASSERT_TRUE(record);
    const std::vector<std::string> made = rig.activities.activityIds();
    ASSERT_EQ(made.size(), 1u) << "the poll activity was made twice";
    EXPECT_EQ(activityCreations(), 1u);
    EXPECT_EQ(rig.activities.questionIds(made.front()).size(), 1u) << "the poll does not run in the activity made";
    EXPECT_FALSE(rig.activities.activity(made.front())->ended);
    EXPECT_FALSE(aRetryDialogShown()) << "a dialog asked about an activity the cloud had made";
}

// The same lost answer while the cloud cannot list the class's activities
// either: the dialog asks; Retry runs the poll in the activity made, Cancel
// ends it. Neither makes a second activity.
// The user's answer to the retry dialog, and whether the poll then runs.
struct DialogAnswer
{
    const char *name;
    const char *button;
    bool pollRuns;
};

class RetryDialogAfterALostActivityAnswer : public RetryDialogCloud, public ::testing::WithParamInterface<DialogAnswer>
{};

TEST_P(RetryDialogAfterALostActivityAnswer, LeavesNoSecondOrOpenActivity)
{
    const DialogAnswer &c = GetParam();
    queueActivityCreationFault(TestCloudFault::lostAfterActing(504));
    faultAfterTheActivityCreation("GET", TestCloudMeeting::CLASS_SECTIONS_GET, TestCloudFault::withStatus(503), 1);
    ASSERT_TRUE(startPollAndAnswerTheDialog(c.button));

    std::vector<std::string> made;
    ASSERT_TRUE(waitUntil([&] {
        made = rig.activities.activityIds();
        if (made.size() != 1)
            return false;
        return c.pollRuns ? rig.activities.questionIds(made.back()).size() == 1
                          : rig.activities.activity(made.back())->ended;
    })) << "the activity made is neither run nor ended";
    EXPECT_EQ(activityCreations(), 1u) << "the creation was sent again";
    if (c.pollRuns) {
        clsQuestionResults *record = confirmedPoll();
        ASSERT_TRUE(record);
        EXPECT_TRUE(rig.activities.question(s(record->m_questionUuid)));
    }
}

const DialogAnswer kDialogAnswers[] = {
    {"Retry", "btnRetryWait", true},
    {"Cancel", "btnCancel", false},
};

static std::string dialogAnswerName(const ::testing::TestParamInfo<DialogAnswer> &info)
{
    return info.param.name;
}

INSTANTIATE_TEST_SUITE_P(Answers, RetryDialogAfterALostActivityAnswer, ::testing::ValuesIn(kDialogAnswers),
                         dialogAnswerName);

// The same lost answer while the cloud cannot list the activity's questions
// either: the dialog asks, and the user's answer is the question's fate.
// Retry takes the question made, Cancel ends it; neither makes a second.
TEST_F(RetryDialogCloud, RetryOrCancelAfterALostAnswerLeaveNoSecondOrOpenQuestion)
{
    for (const DialogAnswer &c : kDialogAnswers) {
        SCOPED_TRACE(c.name);
        const std::size_t madeBefore = rig.activities.questionIds().size();
        const qsizetype confirmsBefore = toolbar->m_questions.size();
        rig.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST, TestCloudFault::lostAfterActing(504));
        rig.cloud.queueFault("GET", TestCloudActivities::QUESTIONS_GET, TestCloudFault::withStatus(503));
        ASSERT_TRUE(startPollAndAnswerTheDialog(c.button));

        std::vector<std::string> made;
        ASSERT_TRUE(waitUntil([&] {
            made = rig.activities.questionIds();
            if (made.size() != madeBefore + 1)
                return false;
            const auto question = rig.activities.question(made.back());
            return c.pollRuns ? toolbar->m_questions.size() > confirmsBefore
                                    && !toolbar->m_questions.last()->m_questionUuid.isEmpty()
                              : question && question->ended;
        })) << "the question made is neither run nor ended";
        EXPECT_EQ(rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_POST).size(), madeBefore + 1)
            << "the creation was sent again";
        if (c.pollRuns) {
            clsQuestionResults *record = toolbar->m_questions.last();
            EXPECT_EQ(s(record->m_questionUuid), made.back());
            // Stopped as the user stops it, so the next case starts anew once
            // the toolbar shows the poll closed: the cloud ends the question
            // before the toolbar hears of it.
            toolbar->handlePollingStop();
            ASSERT_TRUE(waitUntil([&] { return rig.activities.question(made.back())->ended; }))
                << "the question taken was not ended at Stop";
            ASSERT_TRUE(waitUntil([&] { return record->m_questionState == clsQuestionResults::STATE_CLOSED; }))
                << "the toolbar never closed the poll taken";
        }
    }
}

// The cloud refuses the question's creation for the sign-in's token: the
// sign-in notice comes, not the network dialog, and the creation is not
// offered again with the same token.
TEST_F(RetryDialogCloud, ACreationRefusedForTheTokenBringsTheSignInNotice)
{
    int signInsOffered = 0;
    clsVellCourseSession::setSignInAgainHandler([&] { ++signInsOffered; });
    rig.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST,
                         TestCloudFault::withStatus(401, R"({"error":{"code":"UNAUTHORIZED"}})"));
    startPoll();

    EXPECT_TRUE(waitUntil([&] { return session->signInEndedDialog() && session->signInEndedDialog()->isVisible(); },
                          kRetryDialogWaitMs))
        << "no sign-in notice";
    EXPECT_FALSE(aRetryDialogShown()) << "the refusal was told as a network fault";
    EXPECT_EQ(rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_POST).size(), 1u);
    EXPECT_FALSE(toolbar->m_pollStartConfirmed);
    clsVellCourseSession::setSignInAgainHandler({});
}

// An older poll activity of the meeting is still active and listed first:
// the activity the lost creation made is the one the poll runs in, and the
// older one is left as it is.
TEST_F(RetryDialogCloud, APollActivityWhoseAnswerWasLostIsTakenNotAnOlderOneOfTheMeeting)
{
    const std::string older = olderPollActivity();
    queueActivityCreationFault(TestCloudFault::lostAfterActing(504));
    startPoll();

    clsQuestionResults *record = confirmedPoll();
    ASSERT_TRUE(record);
    const std::vector<std::string> made = activitiesBeside(older);
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(activityCreations(), 1u);
    const auto question = rig.activities.question(s(record->m_questionUuid));
    ASSERT_TRUE(question);
    EXPECT_EQ(question->activityId, made.front()) << "the poll runs in the older activity";
    EXPECT_TRUE(rig.activities.questionIds(older).empty());
    EXPECT_FALSE(rig.activities.activity(older)->ended);
    EXPECT_FALSE(aRetryDialogShown()) << "a dialog asked about an activity the cloud had made";
}

// The same while the first look-up fails, so the dialog asks: Retry runs the
// poll in the activity made, Cancel ends that one (not the older one), and
// the next poll runs in a new activity of its own, beside the older one only.
class RetryDialogBesideAnOlderActivity : public RetryDialogCloud, public ::testing::WithParamInterface<DialogAnswer>
{};

TEST_P(RetryDialogBesideAnOlderActivity, RunsOrEndsOnlyTheActivityTheCreationMade)
{
    const DialogAnswer &c = GetParam();
    const std::string older = olderPollActivity();
    queueActivityCreationFault(TestCloudFault::lostAfterActing(504));
    faultAfterTheActivityCreation("GET", TestCloudMeeting::CLASS_SECTIONS_GET, TestCloudFault::withStatus(503), 1);
    ASSERT_TRUE(startPollAndAnswerTheDialog(c.button));

    if (c.pollRuns) {
        clsQuestionResults *record = confirmedPoll();
        ASSERT_TRUE(record);
        const std::vector<std::string> made = activitiesBeside(older);
        ASSERT_EQ(made.size(), 1u);
        EXPECT_EQ(activityCreations(), 1u) << "the creation was sent again";
        const auto question = rig.activities.question(s(record->m_questionUuid));
        ASSERT_TRUE(question);
        EXPECT_EQ(question->activityId, made.front()) << "the poll runs in the older activity";
        EXPECT_TRUE(rig.activities.questionIds(older).empty());
        return;
    }
    std::vector<std::string> made;
    ASSERT_TRUE(waitUntil(
        [&] {
            made = activitiesBeside(older);
            return made.size() == 1 && rig.activities.activity(made.front())->ended;
        },
        kRetryDialogWaitMs))
        << "the activity the lost creation made was not ended";
    EXPECT_FALSE(rig.activities.activity(older)->ended) << "Cancel ended an activity the poll did not make";
    EXPECT_EQ(rig.cloud.requests("POST", TestCloudActivities::END_ACTIVITY_POST).size(), 1u);
    ASSERT_TRUE(pollTaskOver());

    startPoll();
    clsQuestionResults *record = confirmedPoll();
    ASSERT_TRUE(record);
    EXPECT_EQ(activityCreations(), 2u);
    const std::vector<std::string> open = openActivities();
    ASSERT_EQ(open.size(), 2u) << "more than the older and the next poll's activity are open";
    EXPECT_EQ(open.front(), older);
    EXPECT_EQ(rig.activities.question(s(record->m_questionUuid))->activityId, open.back());
}

INSTANTIATE_TEST_SUITE_P(Answers, RetryDialogBesideAnOlderActivity, ::testing::ValuesIn(kDialogAnswers),
                         dialogAnswerName);

// The question's creation answer is lost and the cloud answers the look-up
// with 500 a few times more after Cancel: the application keeps looking,
// finds the question and ends it, so only the next poll's question is open.
TEST_F(RetryDialogCloud, CancelKeepsLookingForTheQuestionMadeAndEndsItOnceTheCloudListsIt)
{
    rig.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST, TestCloudFault::lostAfterActing(504));
    // The look-up that brings the dialog, then two after Cancel.
    for (int i = 0; i < 3; ++i)
        rig.cloud.queueFault("GET", TestCloudActivities::QUESTIONS_GET, TestCloudFault::withStatus(500));
    ASSERT_TRUE(startPollAndAnswerTheDialog("btnCancel"));

    ASSERT_TRUE(waitUntil(
        [&] {
            const auto made = theQuestionMade();
            return made && made->ended;
        },
        kRetryDialogWaitMs))
        << "the question the lost creation made is still open";
    EXPECT_EQ(rig.cloud.requests("GET", TestCloudActivities::QUESTIONS_GET).size(), 4u);
    EXPECT_EQ(rig.cloud.requests("POST", TestCloudActivities::CREATE_QUESTION_POST).size(), 1u);
    ASSERT_TRUE(pollTaskOver());
    EXPECT_FALSE(aRetryDialogShown());

    startPoll();
    clsQuestionResults *record = confirmedPoll();
    ASSERT_TRUE(record);
    EXPECT_EQ(openQuestions(), std::vector<std::string>{s(record->m_questionUuid)});
}

// The look-up keeps failing after Cancel: after its bounded attempts the
// instructor is told the poll may still be open; Retry, once the cloud
// answers again, finds the question and ends it.
TEST_F(RetryDialogCloud, CancelTellsWhatMayStayOpenWhenTheLookUpKeepsFailingAndRetryEndsIt)
{
    rig.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST, TestCloudFault::lostAfterActing(504));
    rig.cloud.setFault("GET", TestCloudActivities::QUESTIONS_GET, TestCloudFault::withStatus(500));
    ASSERT_TRUE(startPollAndAnswerTheDialog("btnCancel"));

    dlgErrorRetryOnTopStartPoll *notice = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            for (dlgErrorRetryOnTopStartPoll *dialog : retryDialogs()) {
                if (dialog->isVisible() && dialog->windowTitle() == QStringLiteral("Poll may still be open"))
                    notice = dialog;
            }
            return notice != nullptr;
        },
        kRetryDialogWaitMs))
        << "the instructor was not told what may stay open";
    EXPECT_EQ(rig.cloud.requests("GET", TestCloudActivities::QUESTIONS_GET).size(),
              1u + clsPollingQuestionWorker::LOST_CREATION_END_ATTEMPTS);
    auto *context = notice->findChild<QLabel *>(QStringLiteral("lblContext"));
    auto *details = notice->findChild<QLabel *>(QStringLiteral("lblDetails"));
    ASSERT_TRUE(context && details);
    EXPECT_EQ(context->text(), QStringLiteral("Could not end the cancelled poll on server"));
    EXPECT_TRUE(details->text().contains(QStringLiteral("students may still be able to answer it")))
        << details->text().toStdString();
    // Cancel leaves the poll open: its tooltip says so, not that it cancels.
    auto *cancel = notice->findChild<QPushButton *>(QStringLiteral("btnCancel"));
    ASSERT_TRUE(cancel);
    EXPECT_EQ(cancel->text().toStdString(), "Cancel");
    EXPECT_EQ(cancel->toolTip().toStdString(), "Leave the poll as it is and end it on the web");
    const auto made = theQuestionMade();
    ASSERT_TRUE(made);
    EXPECT_FALSE(made->ended);
    EXPECT_EQ(session->inProgress(), clsVellCourseSession::ACTIVITY_POLL)
        << "the cancelled poll's task ended before the instructor answered";

    rig.cloud.clearScripts("GET", TestCloudActivities::QUESTIONS_GET);
    auto *retry = notice->findChild<QPushButton *>(QStringLiteral("btnRetryWait"));
    ASSERT_TRUE(retry);
    retry->click();
    EXPECT_TRUE(waitUntil([&] { return theQuestionMade()->ended; }, kRetryDialogWaitMs))
        << "Retry did not end the question";
    EXPECT_TRUE(pollTaskOver());
    EXPECT_FALSE(aRetryDialogShown());
}

// With the creation refused no poll runs: the notice asks the sign-in only
// for the class's end, beside the toolbar and never over its buttons.
TEST_F(RetryDialogCloud, TheSignInNoticeOfARefusedCreationHasNoPollToStopAndLeavesTheToolbarFree)
{
    clsVellCourseSession::setSignInAgainHandler([] {});
    // The class toolbar's strip at the top of the screen.
    toolbar->setGeometry(QRect(300, 0, 420, 62));
    toolbar->show();
    rig.cloud.queueFault("POST", TestCloudActivities::CREATE_QUESTION_POST,
                         TestCloudFault::withStatus(401, R"({"error":{"code":"UNAUTHORIZED"}})"));
    startPoll();

    ASSERT_TRUE(waitUntil([&] { return session->signInEndedDialog() && session->signInEndedDialog()->isVisible(); },
                          kRetryDialogWaitMs))
        << "no sign-in notice";
    QDialog *notice = session->signInEndedDialog();
    const auto *details = notice->findChild<QLabel *>(QStringLiteral("lblDetails"));
    ASSERT_TRUE(details);
    EXPECT_EQ(details->text().toStdString(), "The class goes on. Sign in again to end the class.");
    EXPECT_FALSE(notice->frameGeometry().intersects(toolbar->frameGeometry()))
        << "the notice at " << notice->frameGeometry().left() << ", " << notice->frameGeometry().top()
        << " lies over the toolbar's buttons";
    clsVellCourseSession::setSignInAgainHandler({});
}
