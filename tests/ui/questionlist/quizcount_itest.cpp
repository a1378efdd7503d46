// The classic quiz list's question-count update against the loopback cloud:
// the PUT with the new count, the question fetch that follows, the repeat when
// presses came in meanwhile, and the failures that end the sequence.

#include "QuestionListRig.h"
#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/results/clsVellQuestionListView.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkProxy>
#include <QTest>

#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <utility>

#include <gtest/gtest.h>

using questionlisttest::FakeQuizResultsWindow;
using testcloud::TestCloudAuth;
using testcloud::TestCloudReply;
using testcloud::TestCloudRequest;
using VCM = clsVellConnectionManager;

namespace {

const char *const kQuizUpdatePath = "/pelvar/quiz/update";
const char *const kQuestionFetchPath = "/pelvar/v7/question";

QString qs(const std::string &text)
{
    return QString::fromStdString(text);
}

// n question objects as the fetch returns them.
std::string questionsReply(int n)
{
    QJsonArray questions;
    for (int i = 0; i < n; ++i)
        questions.append(QJsonObject{{QStringLiteral("id"), QStringLiteral("q-%1").arg(i + 1)}});
    return QJsonDocument(QJsonObject{{QStringLiteral("questions"), questions}}).toJson().toStdString();
}

class QuizCountUpdate : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        const TestCloudAuth::Policy signedPolicy{TestCloudAuth::Signed | TestCloudAuth::ApiKey, true, {}};
        cloud.addRoute(
            "PUT", kQuizUpdatePath, [](const TestCloudRequest &) { return TestCloudReply::json(200, "{}"); },
            signedPolicy);
        cloud.addRoute(
            "GET", kQuestionFetchPath,
            [this](const TestCloudRequest &) {
                std::lock_guard lock(m_mutex);
                std::string body = questionsReply(0);
                if (!m_fetchReplies.empty()) {
                    body = m_fetchReplies.front();
                    m_fetchReplies.pop_front();
                }
                return TestCloudReply::json(200, body);
            },
            signedPolicy);
        ASSERT_TRUE(cloud.start()) << cloud.lastError();

        m_branch = VCM::BRANCH_SELECTION;
        m_apiUrl = VCM::g_apiUrl;
        m_gatewayUrl = VCM::g_gatewayUrl;
        VCM::BRANCH_SELECTION = 0;
        VCM::g_apiUrl = VCM::g_gatewayUrl = qs(cloud.baseUrl());
        core = std::make_unique<VCM>(&variables);
        cloud.auth().setExpectedClientTag(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        const auto account = cloud.auth().instructor();
        rig.mainWindow.m_connectionManager = core.get();
        core->advanceToAuthState(qs(account.userId), qs(account.secretKey));
        ASSERT_TRUE(waitUntil([this] { return core->state() == VCM::STATE_AUTHENTICATED; }));

        window = std::make_unique<FakeQuizResultsWindow>();
        list = std::make_unique<clsVellQuestionListView>(window.get(), true, window.get(), false, 0);
        for (int i = 0; i < 5; ++i)
            names << nullptr;
        list->setQuestionDataList(&names, 1);
        list->setQuizConfigurations(QStringLiteral("quiz-7"), 3, QStringLiteral("Quiz 7"), 5, 2.5);
        plus = list->getButton(QStringLiteral("QUESTIONLISTVIEW.plus"));
        minus = list->getButton(QStringLiteral("QUESTIONLISTVIEW.minus"));
        ASSERT_TRUE(plus && minus);
    }

    void TearDown() override
    {
        list.reset();
        window.reset();
        rig.mainWindow.m_connectionManager = nullptr;
        core.reset();
        // The fetch route reads members that go before the cloud would stop.
        cloud.stop();
        VCM::BRANCH_SELECTION = m_branch;
        VCM::g_apiUrl = m_apiUrl;
        VCM::g_gatewayUrl = m_gatewayUrl;
    }

    void queueFetch(const std::string &body)
    {
        std::lock_guard lock(m_mutex);
        m_fetchReplies.push_back(body);
    }
    std::vector<TestCloudRequest> puts() const { return cloud.requests("PUT", kQuizUpdatePath); }
    std::vector<TestCloudRequest> gets() const { return cloud.requests("GET", kQuestionFetchPath); }
    static QJsonObject bodyOf(const TestCloudRequest &request)
    {
        return QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
    }
    void press(clsSvgActionButton *button) { emit button->on_buttonPressed(button->m_prefix); }

    questionlisttest::ToolbarRig rig;
    testcloud::TestCloud cloud;
    QuorixVariables variables;
    std::unique_ptr<VCM> core;
    std::unique_ptr<FakeQuizResultsWindow> window;
    std::unique_ptr<clsVellQuestionListView> list;
    QList<clsQuestionResults *> names;
    clsSvgActionButton *plus = nullptr;
    clsSvgActionButton *minus = nullptr;

private:
    std::mutex m_mutex;
    std::deque<std::string> m_fetchReplies;
    int m_branch = 0;
    QString m_apiUrl;
    QString m_gatewayUrl;
};

TEST_F(QuizCountUpdate, PlusSendsTheNewCountThenHandsTheQuestionsOn)
{
    queueFetch(questionsReply(6));
    press(plus);
    EXPECT_FALSE(list->isQuizUpdateReady());
    ASSERT_TRUE(waitUntil([this] { return !window->received.isEmpty(); }));

    ASSERT_EQ(puts().size(), 1u);
    const QJsonObject body = bodyOf(puts()[0]);
    EXPECT_EQ(body, (QJsonObject{{QStringLiteral("activityId"), QStringLiteral("quiz-7")},
                                 {QStringLiteral("defaultQuestionType"), QStringLiteral("3")},
                                 {QStringLiteral("name"), QStringLiteral("Quiz 7")},
                                 {QStringLiteral("numberOfQuestions"), 6},
                                 {QStringLiteral("pointsPerQuestion"), 2.5}}));
    ASSERT_EQ(gets().size(), 1u);
    EXPECT_EQ(gets()[0].query, "sessionId=quiz-7");
    EXPECT_TRUE(gets()[0].body.empty());

    const FakeQuizResultsWindow::Received &got = window->received[0];
    EXPECT_TRUE(got.isQuizzing);
    EXPECT_EQ(got.activityId, QStringLiteral("quiz-7"));
    EXPECT_EQ(got.questions.size(), 6);
    EXPECT_EQ(got.questionType, 3);
    EXPECT_EQ(got.quizName, QStringLiteral("Quiz 7"));
    EXPECT_EQ(got.numberOfQuestions, -1);
    EXPECT_EQ(got.pointsPerQuestion, 2.5);
    EXPECT_TRUE(list->isQuizUpdateReady());
    EXPECT_EQ(list->pendingQuizUpdateCount(), 0);
}

TEST_F(QuizCountUpdate, PressesInFlightAreSentOnceMore)
{
    queueFetch(questionsReply(6));
    queueFetch(questionsReply(3)); // whatever the repeat's fetch returns, the list settles
    press(plus);
    press(plus);
    press(plus);
    EXPECT_EQ(list->pendingQuizUpdateCount(), 3);
    ASSERT_TRUE(waitUntil([this] { return window->received.size() == 2; }));
    ASSERT_EQ(puts().size(), 2u);
    EXPECT_EQ(bodyOf(puts()[0]).value(QStringLiteral("numberOfQuestions")).toInt(), 6);
    EXPECT_EQ(bodyOf(puts()[1]).value(QStringLiteral("numberOfQuestions")).toInt(), 8);
    EXPECT_TRUE(list->isQuizUpdateReady());
    EXPECT_EQ(gets().size(), 2u);
}

TEST_F(QuizCountUpdate, LimitsOnlySetTheButtons)
{
    struct Case
    {
        int start;
        bool pressPlus;
        int sent; // 0: nothing sent
        bool plusEnabled;
        bool minusEnabled;
    };
    const Case cases[] = {{2, false, 1, true, false},
                          {1, false, 0, true, false},
                          {199, true, 200, false, true},
                          {200, true, 0, false, true}};
    int expectedPuts = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.start);
        ASSERT_TRUE(waitUntil([this] { return list->isQuizUpdateReady(); }));
        list->setQuizConfigurations(QStringLiteral("quiz-7"), 3, QStringLiteral("Quiz 7"), c.start, 2.5);
        names.clear();
        for (int i = 0; i < c.start; ++i)
            names << nullptr;
        list->setQuestionDataList(&names, 1);
        if (c.sent != 0)
            queueFetch(questionsReply(c.sent));
        const int before = window->received.size();
        press(c.pressPlus ? plus : minus);
        EXPECT_EQ(plus->isEnabled(), c.plusEnabled);
        EXPECT_EQ(minus->isEnabled(), c.minusEnabled);
        if (c.sent == 0) {
            EXPECT_TRUE(list->isQuizUpdateReady());
            continue;
        }
        ++expectedPuts;
        ASSERT_TRUE(waitUntil([&] { return window->received.size() > before; }));
        ASSERT_EQ(puts().size(), std::size_t(expectedPuts));
        EXPECT_EQ(bodyOf(puts().back()).value(QStringLiteral("numberOfQuestions")).toInt(), c.sent);
    }
    EXPECT_EQ(puts().size(), 2u);
}

TEST_F(QuizCountUpdate, FailedUpdateEndsTheSequenceAndLetsTheNextPressSend)
{
    cloud.queueReply("PUT", kQuizUpdatePath, TestCloudReply::error(500, "down"));
    LogCapture log;
    press(plus);
    ASSERT_TRUE(waitUntil([this] { return list->isQuizUpdateReady(); }));
    EXPECT_TRUE(log.anyContains(QStringLiteral("network request completed failed:")));
    QTest::qWait(50); // a queued fetch would have gone out by now
    EXPECT_TRUE(gets().empty());
    EXPECT_TRUE(window->received.isEmpty());

    queueFetch(questionsReply(7));
    press(plus);
    ASSERT_TRUE(waitUntil([this] { return window->received.size() == 1; }));
    EXPECT_EQ(bodyOf(puts().back()).value(QStringLiteral("numberOfQuestions")).toInt(), 7);
}

TEST_F(QuizCountUpdate, ErrorObjectFromTheFetchIsLoggedAndNotHandedOn)
{
    queueFetch(R"({"error": {"code": 4711, "description": "no such session"}})");
    LogCapture log;
    press(plus);
    ASSERT_TRUE(waitUntil([this] { return gets().size() == 1u && list->isQuizUpdateReady(); }));
    QTest::qWait(50);
    EXPECT_TRUE(window->received.isEmpty());
    EXPECT_TRUE(log.anyContains(QStringLiteral("error code: \"4711\"")));
    EXPECT_TRUE(log.anyContains(QStringLiteral("desc: \"no such session\"")));
}

// A step the cloud never finishes ends the sequence at the time-out, so the
// list takes presses again instead of waiting for good.
TEST_F(QuizCountUpdate, StalledStepEndsTheSequenceAtTheTimeOut)
{
    core->setRequestTimeout(300);
    const std::pair<const char *, const char *> steps[] = {{"PUT", kQuizUpdatePath}, {"GET", kQuestionFetchPath}};
    for (const auto &[method, path] : steps) {
        SCOPED_TRACE(method);
        cloud.clearRequests();
        cloud.queueFault(method, path, testcloud::TestCloudFault::stalledBody());
        press(plus);
        EXPECT_FALSE(list->isQuizUpdateReady());
        ASSERT_TRUE(cloud.waitForRequest(method, path));
        ASSERT_TRUE(waitUntil([this] { return list->isQuizUpdateReady(); }));
        EXPECT_EQ(list->pendingQuizUpdateCount(), 0);
        EXPECT_TRUE(window->received.isEmpty());
    }
}

TEST_F(QuizCountUpdate, QuizIdIsEncodedIntoItsQueryValue)
{
    const std::pair<const char *, const char *> ids[] = {
        {"a/../b", "a%2F..%2Fb"}, {"x?y=1&sessionId=z", "x%3Fy%3D1%26sessionId%3Dz"}, {"..", ".."}};
    for (const auto &[id, encoded] : ids) {
        SCOPED_TRACE(id);
        ASSERT_TRUE(waitUntil([this] { return list->isQuizUpdateReady(); }));
        cloud.clearRequests();
        list->setQuizConfigurations(QString::fromLatin1(id), 3, QStringLiteral("Quiz 7"), 5, 2.5);
        press(plus);
        const auto fetch = cloud.waitForRequest("GET", kQuestionFetchPath);
        ASSERT_TRUE(fetch.has_value());
        EXPECT_EQ(fetch->query, std::string("sessionId=") + encoded);
    }
}

} // namespace
