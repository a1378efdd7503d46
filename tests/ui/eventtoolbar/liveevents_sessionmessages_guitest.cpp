// The web application's question end as the cloud relays it down the session
// socket, reaching the event toolbar after its class has ended: nothing is
// left to stop, so the toolbar only logs it and opens no poll controls.

#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudSessionSocket.h"
#include "ui/toolbar/EventToolbar.h"

#include <gtest/gtest.h>

namespace {

class SessionMessagesProbe : public EventToolbar
{
public:
    SessionMessagesProbe()
        : EventToolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
    }
    using EventToolbar::m_displayMode;
};

QByteArray fromWebApp(const std::string &frame)
{
    return QByteArray::fromStdString(frame);
}

TEST(EventSessionMessages, QuestionEndAfterTheClassEndedPressesNothing)
{
    SessionMessagesProbe toolbar;
    toolbar.CourseCreateAndConnect(QStringLiteral("u1"), QStringLiteral("c1"), false);
    const IMainToolbarWindow::MODE_t modeBefore = toolbar.m_displayMode;
    LogCapture log(LogCapture::Typed);

    // The message is handled on a later turn of the event loop; the class
    // ends before that turn comes.
    toolbar.processWebSocketBinaryMessage(
        fromWebApp(testcloud::TestCloudSessionSocket::sessionQuestionEndEvent("web-app-session-5c1e", "instructor-1")));
    toolbar.CourseDisconnectAndDelete();

    ASSERT_TRUE(waitUntil([&] {
        return log.anyContains(QStringLiteral("handleSessionQuestionEndEventReceived sessionId= web-app-session-5c1e"));
    }));
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("no course session")));
    EXPECT_EQ(toolbar.m_displayMode, modeBefore);
}

} // namespace
