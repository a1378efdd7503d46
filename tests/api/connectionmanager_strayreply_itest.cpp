// The login machine against the loopback cloud when a reply lands in a state
// that waits for another request: a duplicate auto-login reply or a late
// asynchronous reply must never be announced as the instructor's profile.

#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/UpdateCheckAim.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudSignIn.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QNetworkProxy>

#include <chrono>
#include <memory>
#include <string>

namespace {

using VCM = clsVellConnectionManager;
using testcloud::TestCloudAuth;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using namespace std::chrono_literals;

class StrayReplyCloud : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        ASSERT_TRUE(m_cloud.start()) << m_cloud.lastError();
        m_aim = std::make_unique<UpdateCheckAim>(m_cloud.baseUrl(), VCM::STDZN_DESKTOP_CLIENT_ID.toStdString());
        m_savedApiKey = VCM::AUTH_APIKEY;
        VCM::AUTH_APIKEY = QString::fromLatin1(TestCloudAuth::DEFAULT_API_KEY);
        IMainWindow::g_singleton = &m_mainWindow;

        m_manager = std::make_unique<VCM>(&m_variables);
        m_cloud.auth().setExpectedClientTag(VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        m_ada = m_cloud.auth().instructor();
        QObject::connect(m_manager.get(), &VCM::gotUserId, [this] { m_events << "gotUserId"; });
        QObject::connect(m_manager.get(), &VCM::gotSecretKey, [this] { m_events << "gotSecretKey"; });
        QObject::connect(m_manager.get(), &VCM::on_receivedUserProfile,
                         [this](const QString &id, const QJsonDocument &profile) {
                             m_events << "profile " + id + ' ' + profile.object().value("email").toString();
                         });
        QObject::connect(m_manager.get(), &VCM::asyncRequestComplete, [this](const QJsonDocument &doc) {
            m_events << "async " + QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
        });
    }

    void TearDown() override
    {
        m_manager.reset();
        IMainWindow::g_singleton = nullptr;
        if (m_aim)
            VCM::AUTH_APIKEY = m_savedApiKey;
        m_aim.reset();
    }

    // Replies the REST core has taken from its manager, whatever it made of them.
    static int repliesTaken(const LogCapture &log)
    {
        int n = 0;
        for (const QString &line : log.lines())
            n += line.contains(QStringLiteral("Reply finished, length:")) ? 1 : 0;
        return n;
    }

    std::string adaProfileEvent() const { return "profile " + m_ada.userId + ' ' + m_ada.email; }
    std::string eventsText() const { return m_events.join(QStringLiteral(" | ")).toStdString(); }

    testcloud::TestCloud m_cloud;
    QuorixVariables m_variables;
    FakeMainWindow m_mainWindow;
    std::unique_ptr<VCM> m_manager;
    TestCloudAuth::Account m_ada;
    QStringList m_events;

    std::unique_ptr<UpdateCheckAim> m_aim; // the REST core's hosts point at the cloud
    QString m_savedApiKey;
};

TEST_F(StrayReplyCloud, DuplicateAutoLoginReplyIsNotReadAsTheProfile)
{
    // Both auto-login requests succeed; the first answer is held back so the
    // second token arrives while the machine still waits in 3, and the first
    // profile request hangs so the machine still waits in 6 for the late one.
    const std::string seckeyReply = "{\"userId\":\"" + m_ada.userId + "\",\"seckey\":\"" + m_ada.secretKey + "\"}";
    m_cloud.setReply("POST", testcloud::TestCloudSignIn::AUTOLOGIN_POST, TestCloudReply::json(200, seckeyReply));
    m_cloud.queueFault("POST", testcloud::TestCloudSignIn::AUTOLOGIN_POST, TestCloudFault::delayed(1500ms));
    m_cloud.queueFault("GET", testcloud::TestCloudSignIn::PROFILE_GET, TestCloudFault::stalledBody());

    LogCapture log;
    m_manager->onLoginTokenChanged(q(m_ada.loginToken));
    ASSERT_TRUE(waitUntil([&] { return m_manager->state() == VCM::STATE_ATTEMPT_AUTOLOGIN; }));
    m_manager->onLoginTokenChanged(q(m_ada.loginToken));
    ASSERT_TRUE(waitUntil([&] { return repliesTaken(log) >= 3; })) << eventsText();
    ASSERT_EQ(m_cloud.requests("POST", testcloud::TestCloudSignIn::AUTOLOGIN_POST).size(), 2u);

    EXPECT_EQ(m_manager->state(), VCM::STATE_ATTEMPT_USER_PROFILE);
    EXPECT_EQ(eventsText(), "gotUserId | gotSecretKey");
    EXPECT_EQ(m_mainWindow.count(QStringLiteral("checkAndShowOptionalUpdateNotificationAfterLogin")), 0);

    // Running 6 again asks for the profile anew, and its reply is the one announced.
    m_manager->onLoginTokenChanged(q(m_ada.loginToken));
    ASSERT_TRUE(waitUntil([&] { return m_manager->state() == VCM::STATE_AUTHENTICATED; })) << eventsText();
    EXPECT_EQ(eventsText(), "gotUserId | gotSecretKey | " + adaProfileEvent());
}

TEST_F(StrayReplyCloud, AsynchronousRequestSentWhileTheProfileIsAwaitedKeepsItsOwnReply)
{
    // Whichever reply comes first, the asynchronous one is announced as such
    // and the profile announced is the cloud's profile.
    const std::string path = "/pelvar/v1/echo";
    m_cloud.setReply("GET", path, TestCloudReply::json(200, R"({"echo":1})"));
    m_cloud.queueFault("GET", path, TestCloudFault::delayed(1500ms));

    LogCapture log;
    m_manager->advanceToAuthState(q(m_ada.userId), q(m_ada.secretKey));
    ASSERT_EQ(m_manager->state(), VCM::STATE_ATTEMPT_USER_PROFILE);
    ASSERT_TRUE(m_manager->asyncWebRequest(QUrl(q(m_cloud.baseUrl() + path))));
    ASSERT_TRUE(waitUntil([&] { return repliesTaken(log) >= 3; })) << eventsText();

    EXPECT_EQ(m_manager->state(), VCM::STATE_AUTHENTICATED);
    EXPECT_TRUE(m_manager->stateStack().isEmpty());
    EXPECT_EQ(eventsText(), "async {\"echo\":1} | " + adaProfileEvent());
    EXPECT_EQ(m_mainWindow.lastProfile.object().value("email").toString(), q(m_ada.email));
}

} // namespace
