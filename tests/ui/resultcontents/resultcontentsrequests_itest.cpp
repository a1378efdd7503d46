// The result contents pane's question requests against the loopback cloud:
// deleting the shown question, its short-answer case sensitivity, and the
// quiz feedback uploads with their replies and retry dialogs.

#include <gtest/gtest.h>

#include "ResultContentsRig.h"
#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudQuestionEdits.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellQuizFeedback.h"
#include "ui/dialogs/dlgErrorRetryOnTop.h"
#include "ui/results/dlgConfirmQuestionDelete.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>
#include <memory>
#include <utility>

using namespace resultcontentstest;
using Q = clsQuestionTypes;
using VCM = clsVellConnectionManager;
using testcloud::TestCloudQuestionEdits;
using testcloud::TestCloudReply;

namespace {

// The click runs directly connected slots before it returns, so their effects can be checked on
// the next line. ASSERT_NE leaves only this helper when the button is missing; the calling test
// goes on.
void pressButton(QWidget *dialog, const char *objectName)
{
    auto *button = dialog->findChild<QPushButton *>(QString::fromLatin1(objectName));
    ASSERT_NE(button, nullptr) << objectName;
    button->click();
}

// Runs a pane against a test cloud in the same process. The pane is not built in SetUp because the
// derived fixtures need different kinds; they call makePane once the cloud and the connection
// manager stand.
class ResultContentsRequests : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A proxy set on the machine must not come between the requests and the loopback address.
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        edits.install(cloud);
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        // Both values are static and outlive the test, so they are kept here and put back in
        // TearDown; otherwise later tests in the process would talk to a cloud that is gone.
        m_branch = VCM::BRANCH_SELECTION;
        m_activityUrl = VCM::g_activityServiceUrl;
        VCM::BRANCH_SELECTION = 0;
        VCM::g_activityServiceUrl = QString::fromStdString(cloud.baseUrl());
        core = std::make_unique<VCM>(&variables);
        cloud.auth().setExpectedClientTag(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        // Issued by the cloud itself, so that it accepts the pane's requests. makePane hands it to
        // the main window, and the deletion test finds it again in the Authorization header.
        token = QString::fromStdString(cloud.auth().issueBearerToken(cloud.auth().instructor().userId));
    }

    void TearDown() override
    {
        // The rig goes first: its main window holds a bare pointer to the connection manager, and
        // the pane should not outlive the address it sends to.
        rig.reset();
        VCM::BRANCH_SELECTION = m_branch;
        VCM::g_activityServiceUrl = m_activityUrl;
    }

    void makePane(PaneKind kind)
    {
        rig = std::make_unique<ResultContentsRig>(kind);
        // Only lent to the main window; the fixture keeps ownership.
        rig->toolbars.mainWindow.m_connectionManager = core.get();
        rig->toolbars.mainWindow.m_webLoginAccessToken = token;
    }

    // Returns a copy of what the cloud has taken so far. Requests that arrive later do not show up
    // in it, so wait before calling.
    std::vector<testcloud::TestCloudRequest> requests(const char *method, const char *pattern) const
    {
        return cloud.requests(method, pattern);
    }
    // Waits until the route has taken n requests; true when it did.
    bool waitForCount(const char *method, const char *pattern, std::size_t n) const
    {
        // At least n, so a surplus request does not fail here. Tests that care about the exact
        // number compare the size afterwards.
        return waitUntil([&] { return cloud.requests(method, pattern).size() >= n; });
    }

    // Members are destroyed in reverse order, so the cloud outlasts the connection manager and the
    // rig, and the variables outlast the manager that was given their address.
    testcloud::TestCloud cloud;
    TestCloudQuestionEdits edits;
    QuorixVariables variables;
    std::unique_ptr<VCM> core;
    QString token;
    std::unique_ptr<ResultContentsRig> rig;

private:
    int m_branch = 0;
    QString m_activityUrl;
};

// ---- Question deletion

class QuestionDeletion : public ResultContentsRequests
{
protected:
    void SetUp() override
    {
        ResultContentsRequests::SetUp();
        makePane(PaneKind::Results);
        // The last argument ends up in the question id: 3 gives "q-3" and 4 gives "q-4". Both
        // records exist in each test, but a test decides itself which of them the window lists.
        first = record(Q::POLL_QUESTION_MC, {{"A", 2}}, -1, {}, 3);
        second = record(Q::POLL_QUESTION_MC, {{"B", 1}}, -1, {}, 4);
        first->m_activityId = QStringLiteral("act-1");
        rig->pane->handleQuestionData(first.get(), 0, false);
        // What the results window hears, and its question list's state.
        QObject::connect(rig->pane, &clsResultContents::on_questionDeleteRequested,
                         [this](clsQuestionResults *question) {
                             requested << question;
                             listEnabled = false;
                         });
        // Both outcomes free the list, because this signal also reports failures. The two handlers
        // capture the fixture and end with the pane, which the base TearDown destroys while the
        // fixture is still alive.
        QObject::connect(rig->pane, &clsResultContents::on_questionDeleteCompleted,
                         [this](clsQuestionResults *question, bool ok) {
                             completed << qMakePair(question, ok);
                             listEnabled = true;
                         });
    }
    void TearDown() override
    {
        // Has to come before the base TearDown, which destroys the rig and with it the pane used
        // here.
        rig->pane->setQuestionResultsToNull(first.get());
        ResultContentsRequests::TearDown();
    }

    // Chooses "delete" and answers the dialog with the button.
    QPointer<dlgConfirmQuestionDelete> chooseDeleteAndPress(const char *button)
    {
        rig->chooseMenuItem(clsResultContents::MENU_DELETE_QUESTION_KEY);
        // A guarded pointer, because the dialog deletes itself once answered. Callers wait for it
        // to become null instead of touching a dead dialog.
        QPointer<dlgConfirmQuestionDelete> dialog = rig->pane->findChild<dlgConfirmQuestionDelete *>();
        // ASSERT cannot be used in a function that returns a value, so the check goes on and the
        // if below keeps a missing dialog from being used.
        EXPECT_NE(dialog, nullptr);
        if (dialog) {
            EXPECT_TRUE(dialog->isVisible());
            pressButton(dialog, button);
        }
        return dialog;
    }

    std::unique_ptr<clsQuestionResults> first;
    std::unique_ptr<clsQuestionResults> second;
    QList<clsQuestionResults *> requested;
    QList<QPair<clsQuestionResults *, bool>> completed;
    bool listEnabled = true;
};

TEST_F(QuestionDeletion, ConfirmSendsDeleteMarksTheQuestionAndDropsItOnSuccess)
{
    // A second, undeleted question is in the window, so the list is repainted once after the mark.
    // The failure test lists only the deleted one and expects no repaint.
    rig->window.questions = {first.get(), second.get()};

    QPointer<dlgConfirmQuestionDelete> dialog = chooseDeleteAndPress("btnDelete");

    // Marked at once, before the cloud answers.
    EXPECT_EQ(requested, QList<clsQuestionResults *>{first.get()});
    EXPECT_FALSE(listEnabled);
    EXPECT_EQ(first->m_questionState, clsQuestionResults::STATE_DELETED);
    EXPECT_EQ(first->m_caption, QStringLiteral("q (deleted)"));
    EXPECT_EQ(rig->window.listRefreshes, 1);

    // From here the event loop runs and the reply can arrive. The checks above see the state the
    // click itself left.
    ASSERT_TRUE(waitUntil([&] { return completed.size() == 1; }));
    EXPECT_TRUE(listEnabled);
    EXPECT_EQ(completed.front(), qMakePair(first.get(), true));
    // Success takes the question out of the pane; after a failure the pane still holds it.
    EXPECT_EQ(rig->pane->questionData(), nullptr);

    const auto sent = requests("DELETE", TestCloudQuestionEdits::QUESTION_DELETE);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent.front().path, "/v2/questions/q-3");
    EXPECT_EQ(sent.front().body, "{}");
    EXPECT_EQ(sent.front().header("Authorization"), "Bearer " + token.toStdString());
    EXPECT_EQ(edits.deletedIds(), std::vector<std::string>{"q-3"});
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); })) << "the answered dialog deletes itself";
}

TEST_F(QuestionDeletion, FailedDeleteKeepsTheMarkAndReportsFailure)
{
    // The only undeleted question: the list is not repainted.
    rig->window.questions = {first.get()};
    // Queued before the click, so that it is the answer to this deletion. It replaces the route's
    // own handling, which is why no deleted id is recorded at the end.
    cloud.queueReply("DELETE", TestCloudQuestionEdits::QUESTION_DELETE, TestCloudReply::error(404, "NOT_FOUND"));
    chooseDeleteAndPress("btnDelete");
    EXPECT_EQ(rig->window.listRefreshes, 0);

    ASSERT_TRUE(waitUntil([&] { return completed.size() == 1; }));
    EXPECT_EQ(completed.front(), qMakePair(first.get(), false));
    EXPECT_TRUE(listEnabled);
    EXPECT_EQ(first->m_caption, QStringLiteral("q (deleted)"));
    EXPECT_EQ(rig->pane->questionData(), first.get());
    EXPECT_TRUE(edits.deletedIds().empty());
}

// Runs the same cancel twice, with the results window under the toolbar and then without a parent.
// Only the first may ask the toolbar to restore its windows.
TEST_F(QuestionDeletion, CancelSendsNothingAndRestoresTheToolbarOnlyOutsideTheCompareWindow)
{
    struct Case
    {
        const char *name;
        bool underToolbar;
        int restores;
    };
    for (const Case &c : {Case{"main results window", true, 1}, Case{"compare window", false, 0}}) {
        SCOPED_TRACE(c.name);
        // The recorder keeps its calls between rounds; cleared, the count below belongs to this
        // round alone.
        rig->toolbars.toolbar.clearCalls();
        rig->window.setParent(c.underToolbar ? static_cast<QWidget *>(&rig->toolbars.toolbar) : nullptr);
        // Setting a parent hides a widget in Qt, so the window has to be shown again in each
        // round.
        rig->window.show();

        QPointer<dlgConfirmQuestionDelete> dialog = chooseDeleteAndPress("btnCancel");
        ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
        EXPECT_EQ(rig->toolbars.toolbar.callCount(QStringLiteral("restoreAllWindowsOnDialogClose")), c.restores);
        EXPECT_EQ(first->m_questionState, clsQuestionResults::STATE_CLOSED);
    }
    // The window is a member of the rig. It must not remain a child of the toolbar, since a Qt
    // parent deletes its children.
    rig->window.setParent(nullptr);
    // Gives a request that is still queued the chance to go out, so the empty list below means
    // something.
    QCoreApplication::processEvents();
    EXPECT_TRUE(requests("DELETE", TestCloudQuestionEdits::QUESTION_DELETE).empty());
}

TEST_F(QuestionDeletion, StalledDeleteFailsAfterTheTimeOutAndFreesTheList)
{
    // Lowered so that the time-out comes while the test is still waiting. The stalled reply never
    // finishes, so nothing but the time-out can end the request and free the list.
    core->setRequestTimeout(300);
    rig->window.questions = {first.get(), second.get()};
    cloud.queueFault("DELETE", TestCloudQuestionEdits::QUESTION_DELETE, testcloud::TestCloudFault::stalledBody());
    chooseDeleteAndPress("btnDelete");
    EXPECT_FALSE(listEnabled);

    ASSERT_TRUE(waitUntil([&] { return completed.size() == 1; }));
    EXPECT_EQ(completed.front(), qMakePair(first.get(), false));
    EXPECT_TRUE(listEnabled);
    EXPECT_EQ(rig->pane->questionData(), first.get());
}

// ---- Short-answer case sensitivity

class CaseSensitivity : public ResultContentsRequests
{
protected:
    void SetUp() override
    {
        ResultContentsRequests::SetUp();
        makePane(PaneKind::Results);
        // Two spellings that differ only in case, so that the setting matters for this question.
        question = record(Q::POLL_QUESTION_SA, {{"Paris", 2}, {"paris", 1}});
        rig->pane->handleQuestionData(question.get(), 0, false);
        rig->pane->updateCaseSensitivityRow();
    }
    void TearDown() override
    {
        rig->pane->setQuestionResultsToNull(question.get());
        ResultContentsRequests::TearDown();
    }
    // The instructor picks an item in the combo's list.
    void pick(int index) { rig->pane->caseSensitivityCombo()->handleComboSelection(index); }
    // Gives a placeholder text when fewer than n + 1 requests came, so the comparison fails with a
    // readable message instead of at throwing.
    std::string patchBody(std::size_t n) const
    {
        const auto sent = requests("PATCH", TestCloudQuestionEdits::QUESTION_PATCH);
        return n < sent.size() ? sent.at(n).body : std::string("<none>");
    }

    std::unique_ptr<clsQuestionResults> question;
};

TEST_F(CaseSensitivity, PickingSendsThePatchAppliesItAndRefetchesVotes)
{
    ASSERT_TRUE(rig->pane->caseSensitivityRow()->isVisibleTo(rig->pane));
    ASSERT_TRUE(rig->pane->caseSensitivityCombo()->isEnabled());

    pick(1);
    EXPECT_EQ(question->m_shortAnswerCaseSensitivity, 1);
    EXPECT_TRUE(rig->pane->chartView()->barChart()->isShortAnswerCaseSensitive()) << "applied before the reply";
    // The vote update follows the successful reply, so waiting for it also waits for the PATCH to
    // be complete. In the failure tests its count stays 0.
    ASSERT_TRUE(rig->toolbars.toolbar.waitForCalls(QStringLiteral("updateVotes"), 1, 10000));
    EXPECT_EQ(patchBody(0), R"({"enableShortAnswerCaseSensitivity":true})");
    EXPECT_EQ(requests("PATCH", TestCloudQuestionEdits::QUESTION_PATCH).front().path, "/v2/questions/q-3");
    EXPECT_EQ(rig->toolbars.toolbar.callsTo(QStringLiteral("updateVotes")).front().args,
              (QVariantList{QStringLiteral("q-3"), true}));
    EXPECT_EQ(edits.caseSensitivityOf("q-3"), true);

    // The item already current sends nothing; the other one sends false.
    pick(1);
    pick(0);
    ASSERT_TRUE(rig->toolbars.toolbar.waitForCalls(QStringLiteral("updateVotes"), 2, 10000));
    // Three picks so far, 1, 1 and 0, but two requests: the repeated 1 changed nothing. So the
    // second body is the one with false.
    EXPECT_EQ(requests("PATCH", TestCloudQuestionEdits::QUESTION_PATCH).size(), 2u);
    EXPECT_EQ(patchBody(1), R"({"enableShortAnswerCaseSensitivity":false})");
    EXPECT_FALSE(rig->pane->chartView()->barChart()->isShortAnswerCaseSensitive());
}

TEST_F(CaseSensitivity, FailureShowsTheRetryDialogWhoseButtonsResendOrRevert)
{
    // One error for the pick and one for Try Again. Both must wait in the queue before the first
    // pick, or the route would answer normally.
    cloud.queueReply("PATCH", TestCloudQuestionEdits::QUESTION_PATCH, TestCloudReply::error(500, "DOWN"));
    cloud.queueReply("PATCH", TestCloudQuestionEdits::QUESTION_PATCH, TestCloudReply::error(500, "DOWN"));
    // The dialog exists before anything fails and is shown again for each failure, so one pointer
    // serves for the whole test.
    dlgErrorRetryOnTop *retry = rig->pane->questionSettingRetryDialog();
    ASSERT_NE(retry, nullptr);

    pick(1);
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
    EXPECT_EQ(rig->toolbars.toolbar.callCount(QStringLiteral("updateVotes")), 0);

    // Try Again resends the same choice; it fails again and the dialog returns.
    pressButton(retry, "btnRetryWait");
    // Awaited before the dialog is checked, because a visible dialog alone does not tell the first
    // failure from the second.
    ASSERT_TRUE(waitForCount("PATCH", TestCloudQuestionEdits::QUESTION_PATCH, 2));
    EXPECT_EQ(patchBody(1), R"({"enableShortAnswerCaseSensitivity":true})");
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));

    // Cancel puts the combo back to "No" and stores it; nothing is sent.
    pressButton(retry, "btnCancel");
    EXPECT_FALSE(retry->isVisible());
    EXPECT_EQ(rig->pane->caseSensitivityCombo()->currentIndex(), 0);
    EXPECT_EQ(question->m_shortAnswerCaseSensitivity, 0);
    EXPECT_FALSE(rig->pane->chartView()->barChart()->isShortAnswerCaseSensitive());
    QCoreApplication::processEvents();
    // Still the two failed requests: moving the combo back from code must not count as a pick and
    // send the old value.
    EXPECT_EQ(requests("PATCH", TestCloudQuestionEdits::QUESTION_PATCH).size(), 2u);
}

TEST_F(CaseSensitivity, StalledPatchRaisesTheRetryDialogAfterTheTimeOut)
{
    // Short, so that the time-out of the stalled PATCH falls within the wait below. A time-out has
    // to end in the same dialog as an error reply.
    core->setRequestTimeout(300);
    cloud.queueFault("PATCH", TestCloudQuestionEdits::QUESTION_PATCH, testcloud::TestCloudFault::stalledBody());
    pick(1);
    ASSERT_TRUE(waitUntil([&] { return rig->pane->questionSettingRetryDialog()->isVisible(); }));
    EXPECT_EQ(rig->toolbars.toolbar.callCount(QStringLiteral("updateVotes")), 0);
}

TEST_F(CaseSensitivity, RebuiltComboStartsAtNoAndStillSends)
{
    // Written into the record directly; updating the row then moves the combo to it without a
    // pick.
    question->m_shortAnswerCaseSensitivity = 1;
    rig->pane->updateCaseSensitivityRow();
    QPointer<clsVellCustomCombo> old = rig->pane->caseSensitivityCombo();
    ASSERT_EQ(old->currentIndex(), 1);

    // This call also replaces the combo with a new one. A pointer to the combo taken earlier must
    // therefore not be kept across it, which is why the old one is held in a QPointer.
    rig->pane->setupBarChartFocusPolicy();
    clsVellCustomCombo *combo = rig->pane->caseSensitivityCombo();
    ASSERT_NE(combo, old.data());
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(combo->parentWidget(), rig->pane->caseSensitivityRow());
    EXPECT_EQ(question->m_shortAnswerCaseSensitivity, 1) << "the new combo's first item is not applied";
    // The old combo is deleted later, not at once. processEvents does not carry out such
    // deletions, so the event is sent explicitly.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(old.isNull());

    // Needed before the pick: the new combo stands at 0, and picking the current item sends
    // nothing. The update moves it to the stored 1, so picking 0 is a change.
    rig->pane->updateCaseSensitivityRow();
    EXPECT_EQ(combo->currentIndex(), 1);
    pick(0);
    ASSERT_TRUE(waitForCount("PATCH", TestCloudQuestionEdits::QUESTION_PATCH, 1));
    // The first body already holds false, which shows that neither the two row updates nor the
    // rebuilt combo sent anything before the pick.
    EXPECT_EQ(patchBody(0), R"({"enableShortAnswerCaseSensitivity":false})");
}

// ---- Quiz feedback

class QuestionFeedback : public ResultContentsRequests
{
protected:
    void SetUp() override
    {
        ResultContentsRequests::SetUp();
        makePane(PaneKind::ClassicQuiz);
        a = record(Q::POLL_QUESTION_MC, {{"A", 1}}, -1, {}, 3);
        b = record(Q::POLL_QUESTION_MC, {{"B", 1}}, -1, {}, 4);
        a->m_isQuiz = true;
        b->m_isQuiz = true;
        feedback = dynamic_cast<clsVellQuizFeedback *>(rig->pane->quizFeedback());
        ASSERT_NE(feedback, nullptr);
        editor = feedback->findChild<QPlainTextEdit *>();
        ASSERT_NE(editor, nullptr);
        // A short interval lets the panel report an edit soon after typing. Tests that want
        // leaving the question to be the trigger raise it to an hour.
        feedback->setUpdateInterval(20);
        rig->pane->handleQuestionData(a.get(), 0, false);
    }
    void TearDown() override
    {
        // Either question may be the one shown when a test ends, so both are released before the
        // records go.
        rig->pane->setQuestionResultsToNull(a.get());
        rig->pane->setQuestionResultsToNull(b.get());
        ResultContentsRequests::TearDown();
    }
    // Inserts at the cursor and replaces a selection. Two calls in a row append; after selectAll
    // the new text takes the place of the old.
    void type(const QString &text) { editor->insertPlainText(text); }
    std::vector<std::string> bodies(const char *pattern) const
    {
        std::vector<std::string> out;
        for (const auto &r : requests("PATCH", pattern))
            out.push_back(r.body);
        return out;
    }
    // The route has taken n requests and every pending id was confirmed.
    bool confirmed(const char *pattern, std::size_t n)
    {
        // The count comes first because the pending list is also empty before anything was sent;
        // on its own an empty list would prove nothing.
        return waitForCount("PATCH", pattern, n)
               && waitUntil([&] { return rig->pane->pendingFeedbackQuestionIds().isEmpty(); });
    }

    std::unique_ptr<clsQuestionResults> a;
    std::unique_ptr<clsQuestionResults> b;
    clsVellQuizFeedback *feedback = nullptr;
    QPlainTextEdit *editor = nullptr;
};

// The two routes feedback can take: one question by its id, or several in a batch.
const char *const kFeedbackPatch = TestCloudQuestionEdits::QUESTION_PATCH;
const char *const kFeedbackBatch = TestCloudQuestionEdits::BATCH_PATCH;

TEST_F(QuestionFeedback, TypingSendsOneSinglePatchWithTheLastTextThatTheReplyConfirms)
{
    // The event loop does not run between the two inserts, so no timer can fire there and the
    // first text is never sent alone.
    type(QStringLiteral("Well"));
    type(QStringLiteral(" done\n\tat last"));
    ASSERT_TRUE(confirmed(kFeedbackPatch, 1));
    // In the raw string the backslashes are real characters, so this is the JSON escape on the
    // wire. The cloud decodes it, and the stored text below has a true line feed and tab.
    EXPECT_EQ(bodies(kFeedbackPatch), std::vector<std::string>{R"({"feedback":"Well done\n\tat last"})"});
    EXPECT_EQ(requests("PATCH", kFeedbackPatch).front().path, "/v2/questions/q-3");
    EXPECT_EQ(edits.feedbackOf("q-3"), std::string("Well done\n\tat last")) << "line feed and tab unchanged";
    EXPECT_EQ(a->m_quizFeedback, QStringLiteral("Well done\n\tat last"));
    QCoreApplication::processEvents();
    EXPECT_EQ(requests("PATCH", kFeedbackPatch).size(), 1u);
}

TEST_F(QuestionFeedback, LeavingAnEditedQuestionSendsItUnderItsOwnId)
{
    // An hour keeps the panel's own timer out of the test, so the request can only come from the
    // change of question.
    feedback->setUpdateInterval(60 * 60 * 1000);
    type(QStringLiteral("For A"));
    // By the time of the send b is the new question, yet the text belongs to a. The path must name
    // q-3, and q-4 must stay without feedback.
    rig->pane->handleQuestionData(b.get(), 0, false);
    ASSERT_TRUE(confirmed(kFeedbackPatch, 1));
    EXPECT_EQ(requests("PATCH", kFeedbackPatch).front().path, "/v2/questions/q-3");
    EXPECT_EQ(edits.feedbackOf("q-3"), std::string("For A"));
    EXPECT_FALSE(edits.feedbackOf("q-4").has_value());
    // Coming back without an edit sends nothing more.
    rig->pane->handleQuestionData(a.get(), 0, false);
    QCoreApplication::processEvents();
    EXPECT_EQ(requests("PATCH", kFeedbackPatch).size(), 1u);
}

TEST_F(QuestionFeedback, LeavingWhileAnEarlierSendIsPendingBatchesEachIdOnce)
{
    cloud.queueReply("PATCH", kFeedbackPatch, TestCloudReply::error(500, "DOWN"));
    dlgErrorRetryOnTop *retry = rig->pane->feedbackRetryDialog();
    type(QStringLiteral("first"));
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
    // Cancel closes the dialog but does not give up the text: the id stays pending and goes along
    // with a later send.
    pressButton(retry, "btnCancel");
    ASSERT_EQ(rig->pane->pendingFeedbackQuestionIds(), QList<QString>{QStringLiteral("q-3")});

    // Edited again, then left before the panel asks for an update.
    feedback->setUpdateInterval(60 * 60 * 1000);
    editor->selectAll();
    type(QStringLiteral("second"));
    rig->pane->handleQuestionData(b.get(), 0, false);
    // q-3 is now both pending and the question being left. The batch must carry it once, with the
    // newer text.
    ASSERT_TRUE(confirmed(kFeedbackBatch, 1));
    EXPECT_EQ(bodies(kFeedbackBatch),
              std::vector<std::string>{R"({"questions":[{"feedback":"second","questionId":"q-3"}]})"});
    EXPECT_EQ(requests("PATCH", kFeedbackPatch).size(), 1u) << "only the failed single send";
    EXPECT_EQ(edits.feedbackOf("q-3"), std::string("second"));
}

TEST_F(QuestionFeedback, FailedIdsStayPendingAndTravelInTheNextBatch)
{
    cloud.queueReply("PATCH", kFeedbackPatch, TestCloudReply::error(500, "DOWN"));
    dlgErrorRetryOnTop *retry = rig->pane->feedbackRetryDialog();
    ASSERT_NE(retry, nullptr);

    type(QStringLiteral("For A"));
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
    pressButton(retry, "btnCancel");
    EXPECT_EQ(rig->pane->pendingFeedbackQuestionIds(), QList<QString>{QStringLiteral("q-3")});

    // The next edit, of another question, goes as a batch with the pending one;
    // the batch writes line feeds and tabs as backslash escapes.
    rig->pane->handleQuestionData(b.get(), 0, false);
    // q-3 is still pending when b is edited, so the panel's update goes to the batch route with
    // q-3 first and q-4 after it.
    type(QStringLiteral("Line1\nLine2\tx"));
    ASSERT_TRUE(confirmed(kFeedbackBatch, 1));
    EXPECT_EQ(
        bodies(kFeedbackBatch),
        std::vector<std::string>{
            R"({"questions":[{"feedback":"For A","questionId":"q-3"},{"feedback":"Line1\\nLine2\\tx","questionId":"q-4"}]})"});
    EXPECT_EQ(edits.feedbackOf("q-4"), std::string("Line1\\nLine2\\tx"));
    EXPECT_EQ(edits.feedbackOf("q-3"), std::string("For A"));
}

TEST_F(QuestionFeedback, RepeatedEditOfAPendingQuestionIsBatchedOnceAndRetryResendsIt)
{
    // One error for each route: the first edit fails as a single send, the second as a batch.
    cloud.queueReply("PATCH", kFeedbackPatch, TestCloudReply::error(500, "DOWN"));
    cloud.queueReply("PATCH", kFeedbackBatch, TestCloudReply::error(500, "DOWN"));
    dlgErrorRetryOnTop *retry = rig->pane->feedbackRetryDialog();

    type(QStringLiteral("first"));
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));
    pressButton(retry, "btnCancel");

    editor->selectAll();
    type(QStringLiteral("second"));
    // Even one question goes to the batch route while an id is pending from before, and with its
    // latest text only.
    ASSERT_TRUE(waitForCount("PATCH", kFeedbackBatch, 1));
    EXPECT_EQ(bodies(kFeedbackBatch).front(), R"({"questions":[{"feedback":"second","questionId":"q-3"}]})");
    ASSERT_TRUE(waitUntil([&] { return retry->isVisible(); }));

    // Try Again with one pending id sends the single form with its newest text.
    pressButton(retry, "btnRetryWait");
    // Two in all: the failed "first" and this retry. The last body is therefore the retry's.
    ASSERT_TRUE(confirmed(kFeedbackPatch, 2));
    EXPECT_EQ(bodies(kFeedbackPatch).back(), R"({"feedback":"second"})");

    // With nothing pending, Try Again sends nothing.
    pressButton(retry, "btnRetryWait");
    QCoreApplication::processEvents();
    EXPECT_EQ(requests("PATCH", kFeedbackPatch).size(), 2u);
    EXPECT_EQ(requests("PATCH", kFeedbackBatch).size(), 1u);
}

// A reply with status 200 is not enough: an id leaves the pending list only when the reply names
// it in the expected form.
TEST_F(QuestionFeedback, RepliesThatNameNoPendingIdConfirmNothing)
{
    cloud.queueReply("PATCH", kFeedbackPatch, TestCloudReply::error(500, "DOWN"));
    type(QStringLiteral("For A"));
    ASSERT_TRUE(waitUntil([&] { return rig->pane->feedbackRetryDialog()->isVisible(); }));
    pressButton(rig->pane->feedbackRetryDialog(), "btnCancel");
    const QList<QString> pending{QStringLiteral("q-3")};
    ASSERT_EQ(rig->pane->pendingFeedbackQuestionIds(), pending);

    struct Case
    {
        const char *name;
        std::string body;
    };
    for (const Case &c :
         {Case{"empty body", ""}, Case{"not JSON", "accepted"}, Case{"another question", R"({"questionId":"q-9"})"},
          Case{"array without question objects", R"([{"questionId":"q-3"}])"}}) {
        SCOPED_TRACE(c.name);
        // The requests add up over the rounds, so each round waits for one more than it found.
        const std::size_t before = requests("PATCH", kFeedbackPatch).size();
        cloud.queueReply("PATCH", kFeedbackPatch, TestCloudReply::json(200, c.body));
        // The manager is found by position, as the last one directly under the pane. If the pane
        // gets another after it, the spy watches the wrong one and the wait below fails.
        QSignalSpy replies(
            rig->pane->findChildren<QNetworkAccessManager *>(QString(), Qt::FindDirectChildrenOnly).last(),
            &QNetworkAccessManager::finished);
        // Called directly, past the editor and its timer, so each round sends exactly when its
        // reply is queued.
        rig->pane->sendQuestionFeedback(QStringLiteral("x"), QStringLiteral("q-3"));
        ASSERT_TRUE(waitForCount("PATCH", kFeedbackPatch, before + 1));
        // The cloud having the request does not mean that the pane has the answer. Without this
        // wait the id could still be pending just because the reply was not yet in.
        ASSERT_TRUE(waitUntil([&] { return replies.size() == 1; }));
        QCoreApplication::processEvents();
        EXPECT_EQ(rig->pane->pendingFeedbackQuestionIds(), pending);
        // An unusable reply is no failed request, so the user is not asked to retry.
        EXPECT_FALSE(rig->pane->feedbackRetryDialog()->isVisible());
    }
}

TEST_F(QuestionFeedback, EmptyBatchSendsAnEmptyQuestionsArray)
{
    // An empty list is not skipped: the request still goes out, with an empty array.
    rig->pane->sendBatchQuestionFeedback({});
    ASSERT_TRUE(waitForCount("PATCH", kFeedbackBatch, 1));
    EXPECT_EQ(bodies(kFeedbackBatch).front(), R"({"questions":[]})");
}

TEST_F(QuestionFeedback, StalledFeedbackRaisesTheRetryDialogAfterTheTimeOutAndStaysPending)
{
    core->setRequestTimeout(300);
    cloud.queueFault("PATCH", kFeedbackPatch, testcloud::TestCloudFault::stalledBody());
    type(QStringLiteral("For A"));
    ASSERT_TRUE(waitUntil([&] { return rig->pane->feedbackRetryDialog()->isVisible(); }));
    // A time-out counts like an error reply: the text was not confirmed, so its id is kept for the
    // next send.
    EXPECT_EQ(rig->pane->pendingFeedbackQuestionIds(), QList<QString>{QStringLiteral("q-3")});
}

// A question id that holds URL syntax stays one path segment of the question
// it names, whichever request carries it.
TEST_F(QuestionFeedback, QuestionIdsAreEncodedIntoOneSegment)
{
    // The method is kept beside the call so that the loop can pick out the request the call
    // caused.
    struct Request
    {
        const char *name;
        const char *method;
        std::function<void()> send;
    };
    // The last two are slots called by name. The strings must match the slots letter by letter: a
    // wrong name is noticed only at run time, where no request comes and the wait below fails.
    const Request kinds[] = {
        {"feedback", "PATCH", [&] { rig->pane->sendQuestionFeedback(QStringLiteral("x"), a->m_questionUuid); }},
        {"case sensitivity", "PATCH",
         [&] { QMetaObject::invokeMethod(rig->pane, "handleQuestionSettingRetryClikced"); }},
        {"deletion", "DELETE", [&] { QMetaObject::invokeMethod(rig->pane, "handleQuestionDeleteConfirmed"); }},
    };
    // Slash, question mark and equals sign become %2F, %3F and %3D, and the dots between the
    // slashes may stay. An id of only ".." is different: %2E%2E can be read as ".." again, so its
    // percent signs are encoded once more, as %25.
    const std::pair<const char *, const char *> ids[] = {
        {"a/../b", "a%2F..%2Fb"}, {"x?y=1", "x%3Fy%3D1"}, {"..", "%252E%252E"}};
    for (const auto &[id, encoded] : ids) {
        for (const Request &kind : kinds) {
            SCOPED_TRACE(std::string(kind.name) + " of " + id);
            a->m_questionUuid = QString::fromLatin1(id);
            // Repeated for each request, not once for each id, because a successful deletion takes
            // the question out of the pane.
            rig->pane->handleQuestionData(a.get(), 0, false);
            // Cleared after the hand-over, so that the first request in the list is the one sent
            // next; the check of its reply below relies on that.
            cloud.clearRequests();
            kind.send();
            const std::string method = kind.method;
            const auto seen =
                cloud.waitForRequest([&](const testcloud::TestCloudRequest &r) { return r.method == method; });
            ASSERT_TRUE(seen.has_value());
            // The target is compared because it still has the escapes as they were sent.
            EXPECT_EQ(seen->target, std::string("/v2/questions/") + encoded);
            // The reply is in before the next request goes.
            ASSERT_TRUE(waitUntil([&] { return cloud.requests().front().replyStatus != 0; }));
        }
    }
}

} // namespace
