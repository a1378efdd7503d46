/*
 * Sends filled endpoint templates to a local test server and compares the request target that
 * arrives. Each case goes through fillPlaceholders, then StdznVellAPIUrl, then a real GET, so a
 * change made by Qt at any step shows. The fixture points the connection manager's static address
 * at the server and puts the old values back afterwards.
 */
#include "api/clsVellConnectionManager.h"
#include "support/testcloud/TestCloud.h"

#include <gtest/gtest.h>

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <memory>

namespace {

using VCM = clsVellConnectionManager;
using testcloud::TestCloud;

// Filled templates go through a URL operation and Qt's network stack, which
// decode and normalise on their own; what counts is the request line the
// server receives.
class FilledEndpointOnTheWire : public ::testing::Test
{
protected:
    // If the server does not start, the fatal check here makes GoogleTest skip the test body.
    void SetUp() override
    {
        ASSERT_TRUE(m_cloud.start()) << m_cloud.lastError();
        m_savedSelection = VCM::BRANCH_SELECTION;
        m_savedApiUrl = VCM::g_apiUrl;
        VCM::BRANCH_SELECTION = 0;
        VCM::g_apiUrl = QString::fromStdString(m_cloud.baseUrl());
        // A proxy configured on the machine must not stand between the client and the local
        // server.
        m_nam.setProxy(QNetworkProxy::NoProxy);
    }

    void TearDown() override
    {
        VCM::BRANCH_SELECTION = m_savedSelection;
        VCM::g_apiUrl = m_savedApiUrl;
    }

    // The request target as the cloud saw it, empty when none arrived.
    std::string sentTarget(const QUrl &url)
    {
        // The predicate below accepts any request, so earlier ones have to go first or an old
        // target could be returned.
        m_cloud.clearRequests();
        // The reply has to stay alive during the wait, as deleting it aborts the transfer. Its
        // result is not looked at.
        std::unique_ptr<QNetworkReply> reply(m_nam.get(QNetworkRequest(url)));
        const auto seen = m_cloud.waitForRequest([](const testcloud::TestCloudRequest &) { return true; });
        return seen ? seen->target : std::string();
    }

    TestCloud m_cloud;
    QNetworkAccessManager m_nam;
    int m_savedSelection = 0;
    QString m_savedApiUrl;
};

// Qt may decode %2E and then drop the dot segment, so a path value of ".." is sent as %252E%252E,
// with its percent sign encoded too. A slash stays %2F, and an ampersand in a query value stays
// %26.
TEST_F(FilledEndpointOnTheWire, ValuesCannotLeaveTheirSegmentOrQueryItem)
{
    // clang-format off
    const struct
    {
        const char *name;
        QString endpointTemplate;
        QList<QPair<QString, QString>> values;
        const char *target;
    } cases[] = {
        {"plain ids", VCM::ATTACHMENT_API_STORE_QUESTION_ATTACHMENT_PUT,
         {{":attachmentid:", "att-1_v2.png"}, {":questionid:", "q~7"}}, "/pelvar/v1/attachment/att-1_v2.png?questionId=q~7"},
        {"'..'", VCM::ATTENDANCE_API_STDZN_RETRIEVE_ATTENDANCE_ROSTER_GET, {{":attendanceid:", ".."}},
         "/pelvar/v3/course/attendance/info/%252E%252E"},
        {"'.'", VCM::ATTENDANCE_API_STDZN_RETRIEVE_ATTENDANCE_ROSTER_GET, {{":attendanceid:", "."}},
         "/pelvar/v3/course/attendance/info/%252E"},
        {"slashes and dot segments", VCM::ATTENDANCE_API_STDZN_RETRIEVE_ATTENDANCE_ROSTER_GET,
         {{":attendanceid:", "a/../../../v4/profile"}},
         "/pelvar/v3/course/attendance/info/a%2F..%2F..%2F..%2Fv4%2Fprofile"},
        {"query and fragment marks in the path", VCM::ATTENDANCE_API_STDZN_RETRIEVE_ATTENDANCE_ROSTER_GET,
         {{":attendanceid:", "x?y#z"}}, "/pelvar/v3/course/attendance/info/x%3Fy%23z"},
        {"a second query item", VCM::REACTIONS_STATUS_GET, {{":meetingId:", "m&meetingId=other#f"}},
         "/reactions/status?meetingId=m%26meetingId%3Dother%23f"},
        {"e-mail address", VCM::ACCOUNT_API_DELETE_ACCOUNT_DELETE, {{":email:", "a+b@x.org"}},
         "/pelvar/v1/account/delete?email=a%2Bb@x.org"},
    };
    // clang-format on
    for (const auto &c : cases) {
        const QUrl url = VCM::StdznVellAPIUrl(VCM::fillPlaceholders(c.endpointTemplate, c.values), false, false);
        EXPECT_EQ(sentTarget(url), c.target) << c.name;
    }
}

} // namespace
