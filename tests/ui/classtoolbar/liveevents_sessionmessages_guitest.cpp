// Session messages of the instructor web application dispatched on the GUI
// thread: the course session emits them under the course-session mutex and
// the toolbar's handlers, which read the course session, take it again.

#include "api/clsVellCourseSession.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QJsonObject>

#include <gtest/gtest.h>

namespace {

QJsonDocument sessionMessagesEvent(const char *kind, const QJsonObject &data)
{
    return QJsonDocument(QJsonObject{{QString::fromUtf8(kind), data}});
}

} // namespace

TEST(SessionMessagesOnGuiThread, EachReachesItsHandlerWithoutLockingTheToolbarUp)
{
    clsMainToolbarWindow toolbar(nullptr, nullptr, nullptr, nullptr, nullptr);
    toolbar.CourseCreateAndConnect(QStringLiteral("u1"), QStringLiteral("c1"), false);

    struct Case
    {
        const char *kind;
        QJsonObject data;
        const char *handler;
    };
    const Case cases[] = {
        {"sessionQuestionEndEvent", {{"sessionId", "s1"}}, "handleSessionQuestionEndEventReceived"},
        {"sessionToggleResultsEvent", {{"sessionId", "s1"}}, "handleSessionToggleResultsEventReceived"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.kind);
        LogCapture log;
        toolbar.processWebSocketJsonDocument(sessionMessagesEvent(c.kind, c.data));
        EXPECT_TRUE(waitUntil([&] { return log.anyContains(QString::fromUtf8(c.handler)); }));
    }
}
