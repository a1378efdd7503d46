// The classic quiz results window's share box against the loopback cloud:
// the signed POST of the sharing choice, the replies that fail, and the
// unsent quiz feedback that goes out after every reply.

#include <QCheckBox>
#include <QNetworkProxy>
#include <QPlainTextEdit>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "QuizFlowRig.h"
#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudQuestionEdits.h"
#include "support/testcloud/TestCloudQuizShare.h"
#include "ui/customcontrols/clsVellQuizFeedback.h"

using quizflowtest::QuizWindowRig;
using testcloud::TestCloudQuizShare;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;
using VCM = clsVellConnectionManager;

namespace {

const std::string kSharePrefix = "/pelvar/v1/session/quiz/results/options/";

std::string shareBody(bool viewable)
{
    return std::string("{\n    \"resultsViewable\": ") + (viewable ? "true" : "false") + "\n}\n";
}

class QuizShare : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        share.install(cloud);
        edits.install(cloud);
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        m_branch = VCM::BRANCH_SELECTION;
        m_apiUrl = VCM::g_apiUrl;
        m_activityUrl = VCM::g_activityServiceUrl;
        VCM::BRANCH_SELECTION = 0;
        VCM::g_apiUrl = VCM::g_activityServiceUrl = QString::fromStdString(cloud.baseUrl());
        core = std::make_unique<VCM>(&variables);
        cloud.auth().setExpectedClientTag(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        const auto account = cloud.auth().instructor();
        core->advanceToAuthState(QString::fromStdString(account.userId), QString::fromStdString(account.secretKey));
        ASSERT_TRUE(waitUntil([this] { return core->state() == VCM::STATE_AUTHENTICATED; }));

        m_token = QString::fromStdString(cloud.auth().issueBearerToken(account.userId));
        makeWindow();
    }

    // A fresh window showing the first of two questions.
    void makeWindow()
    {
        rig.reset();
        rig = std::make_unique<QuizWindowRig>();
        rig->toolbars.mainWindow.m_connectionManager = core.get();
        rig->toolbars.mainWindow.m_webLoginAccessToken = m_token;
        rig->window->showContentsView(true);
        rig->load(2);
        for (clsQuestionResults *question : rig->list)
            question->m_activityId = QStringLiteral("act-1");
    }

    void TearDown() override
    {
        rig.reset();
        core.reset();
        VCM::BRANCH_SELECTION = m_branch;
        VCM::g_apiUrl = m_apiUrl;
        VCM::g_activityServiceUrl = m_activityUrl;
    }

    // Grades both questions of a quiz of that session, which opens the box.
    void gradeAll(const QString &sessionId)
    {
        rig->startQuiz(sessionId, 2);
        for (int number : {1, 2})
            emit rig->window->resultContents()->on_questionGradedChanged(true, number, 0);
        ASSERT_TRUE(box()->isEnabled());
    }
    QCheckBox *box() const { return rig->window->shareCheckBox(); }
    std::vector<TestCloudRequest> shareRequests() const
    {
        std::vector<TestCloudRequest> out;
        for (const TestCloudRequest &request : cloud.requests()) {
            if (request.method == "POST" && request.path.rfind(kSharePrefix, 0) == 0)
                out.push_back(request);
        }
        return out;
    }
    // Waits until n share requests were answered; true when they were.
    bool waitForShares(std::size_t n) const
    {
        return waitUntil([&] {
            const auto all = shareRequests();
            return all.size() >= n && all.back().replyStatus != 0;
        });
    }
    std::vector<std::string> shareBodies() const
    {
        std::vector<std::string> out;
        for (const TestCloudRequest &request : shareRequests())
            out.push_back(request.body);
        return out;
    }

    testcloud::TestCloud cloud;
    TestCloudQuizShare share;
    testcloud::TestCloudQuestionEdits edits;
    QuorixVariables variables;
    std::unique_ptr<VCM> core;
    std::unique_ptr<QuizWindowRig> rig;

private:
    QString m_token;
    int m_branch = 0;
    QString m_apiUrl;
    QString m_activityUrl;
};

} // namespace

TEST_F(QuizShare, TickingAndUntickingPostTheChoiceForTheSession)
{
    gradeAll(QStringLiteral("sess-7"));
    box()->setChecked(true);
    ASSERT_TRUE(waitForShares(1));
    TestCloudRequest first = shareRequests().at(0);
    EXPECT_EQ(first.path, kSharePrefix + "sess-7");
    EXPECT_EQ(first.body, shareBody(true));
    EXPECT_EQ(first.replyStatus, 200) << "signed, tagged and typed as the service checks";
    EXPECT_EQ(share.resultsViewableOf("sess-7"), std::optional<bool>(true));

    box()->setChecked(false);
    ASSERT_TRUE(waitForShares(2));
    EXPECT_EQ(shareRequests().at(1).body, shareBody(false));
    EXPECT_EQ(share.resultsViewableOf("sess-7"), std::optional<bool>(false));
}

TEST_F(QuizShare, EveryReplyIsFollowedByUnsentFeedbackAndFailuresKeepTheTick)
{
    struct Case
    {
        const char *name;
        QString sessionId;
        bool serverError;
        int status;
        bool stalled = false; // the body never ends: the request fails at the time-out
    };
    const Case cases[] = {
        {"accepted", QStringLiteral("sess-7"), false, 200},
        {"server error", QStringLiteral("sess-7"), true, 500},
        {"no session id yet", QString(), false, 404},
        {"stalled reply", QStringLiteral("sess-7"), false, 200, true},
    };
    core->setRequestTimeout(300);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        makeWindow();
        const std::size_t before = shareRequests().size();
        if (c.serverError)
            cloud.queueReply("POST", TestCloudQuizShare::OPTIONS_POST, TestCloudReply::error(500, "DOWN"));
        if (c.stalled)
            cloud.queueFault("POST", TestCloudQuizShare::OPTIONS_POST, testcloud::TestCloudFault::stalledBody());
        gradeAll(c.sessionId);
        auto *feedback = dynamic_cast<clsVellQuizFeedback *>(rig->window->resultContents()->quizFeedback());
        ASSERT_NE(feedback, nullptr);
        // Only the reply may send the edit, not the box's own pause.
        feedback->setUpdateInterval(600000);
        auto *editor = feedback->findChild<QPlainTextEdit *>();
        ASSERT_NE(editor, nullptr);
        const std::string text = std::string("Noted: ") + c.name;
        editor->insertPlainText(QString::fromStdString(text));

        LogCapture log(LogCapture::Typed);
        box()->setChecked(true);
        ASSERT_TRUE(waitForShares(before + 1));
        EXPECT_EQ(shareRequests().back().path, kSharePrefix + c.sessionId.toStdString());
        EXPECT_EQ(shareRequests().back().replyStatus, c.status);
        ASSERT_TRUE(waitUntil([&] { return edits.feedbackOf("q-1") == std::optional<std::string>(text); }));

        const bool failed = c.status != 200 || c.stalled;
        EXPECT_EQ(log.contains(QtCriticalMsg, QStringLiteral("network request completed failed:")), failed);
        EXPECT_EQ(log.contains(QtWarningMsg, QStringLiteral("handleQuizShareRequestError")), failed);
        EXPECT_TRUE(box()->isChecked());
    }
}

TEST_F(QuizShare, SessionIdIsEncodedIntoOneSegment)
{
    const std::pair<const char *, const char *> ids[] = {
        {"a/../b", "a%2F..%2Fb"}, {"x?y=1", "x%3Fy%3D1"}, {"..", "%252E%252E"}};
    for (const auto &[id, encoded] : ids) {
        SCOPED_TRACE(id);
        makeWindow();
        gradeAll(QString::fromLatin1(id));
        cloud.clearRequests();
        box()->setChecked(true);
        const auto seen = cloud.waitForRequest([](const TestCloudRequest &r) { return r.method == "POST"; });
        ASSERT_TRUE(seen.has_value());
        EXPECT_EQ(seen->target, kSharePrefix + encoded);
        ASSERT_TRUE(waitUntil([&] { return cloud.requests().front().replyStatus != 0; }));
    }
}

TEST_F(QuizShare, ResetSendsNothingAndTurningOffSendsOnlyWhenTicked)
{
    gradeAll(QStringLiteral("sess-7"));
    box()->setChecked(true);
    ASSERT_TRUE(waitForShares(1));

    rig->window->resetToInitialState();
    EXPECT_FALSE(box()->isChecked());
    box()->setChecked(true);
    ASSERT_TRUE(waitForShares(2));

    rig->window->turnOffQuizShareIfOn();
    EXPECT_FALSE(box()->isChecked());
    ASSERT_TRUE(waitForShares(3));
    rig->window->turnOffQuizShareIfOn();
    box()->setChecked(true);
    ASSERT_TRUE(waitForShares(4));

    EXPECT_EQ(shareBodies(),
              (std::vector<std::string>{shareBody(true), shareBody(true), shareBody(false), shareBody(true)}));
    EXPECT_EQ(share.resultsViewableOf("sess-7"), std::optional<bool>(true));
}
