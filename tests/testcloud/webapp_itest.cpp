// The stand-in instructor web application in a real web page against the
// loopback cloud: what it writes into its own address (the items the desktop
// reads), what it keeps in session storage, and its two ways of signing in.

#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudSignIn.h"
#include "support/testcloud/TestCloudWebApp.h"
#include "testcloud_testutil.h"
#include "ui/mainwindow/MainWindow.h"

#include <gtest/gtest.h>

#include <cstring>

#include <QJsonDocument>
#include <QJsonObject>
#include <QList>
#include <QTest>
#include <QUrl>
#include <QUrlQuery>
#include <QVariant>
#include <QWebEnginePage>

#include <functional>
#include <memory>

using testcloud::TestCloud;
using testcloud::TestCloudAuth;
using testcloud::TestCloudWebApp;

namespace {

// Generous: only a hang reaches it.
constexpr int kWebAppWaitMs = 30000;

bool webAppWaitUntil(const std::function<bool()> &condition)
{
    return QTest::qWaitFor(condition, kWebAppWaitMs);
}

// Route and items of an address as the desktop unpacks its fragment.
struct WebAppAddress
{
    QString route;
    QUrlQuery items;

    explicit WebAppAddress(const QUrl &url)
    {
        const QString fragment = url.fragment(QUrl::FullyEncoded);
        const qsizetype mark = fragment.indexOf(QLatin1Char('?'));
        route = mark < 0 ? fragment : fragment.left(mark);
        if (mark >= 0)
            items.setQuery(fragment.mid(mark + 1));
    }
    QString item(const char *name) const { return items.queryItemValue(QLatin1String(name), QUrl::FullyDecoded); }
    bool has(const char *name) const { return items.hasQueryItem(QLatin1String(name)); }
};

// One page of the default profile, every address it reported kept in order.
class WebAppPageUnderTest
{
public:
    WebAppPageUnderTest()
    {
        QObject::connect(&page, &QWebEnginePage::urlChanged, &page, [this](const QUrl &url) { addresses << url; });
    }

    // The script's answer; an invalid value when the page never answered.
    QVariant run(const QString &script)
    {
        auto answer = std::make_shared<std::pair<bool, QVariant>>();
        page.runJavaScript(script, [answer](const QVariant &value) { *answer = {true, value}; });
        webAppWaitUntil([&] { return answer->first; });
        return answer->second;
    }

    // The first reported address, from `from` on, that satisfies the test.
    int waitForAddress(const std::function<bool(const WebAppAddress &)> &test, int from = 0)
    {
        int found = -1;
        webAppWaitUntil([&] {
            for (int i = from; i < addresses.size(); ++i) {
                if (test(WebAppAddress(addresses[i]))) {
                    found = i;
                    return true;
                }
            }
            return false;
        });
        return found;
    }

    int waitForTitle(const char *title, int from = 0)
    {
        return waitForAddress([title](const WebAppAddress &a) { return a.item("qt.ui.title") == QLatin1String(title); },
                              from);
    }

    QWebEnginePage page;
    QList<QUrl> addresses;
};

class WebAppStandIn : public ::testing::Test
{
protected:
    void SetUp() override
    {
        webApp.install(cloud);
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        instructor = cloud.auth().instructor();
        base = QString::fromStdString(cloud.baseUrl());
    }

    TestCloud cloud;
    TestCloudWebApp webApp;
    TestCloudAuth::Account instructor;
    QString base;
};

TEST_F(WebAppStandIn, SignInReportsTheLoginTokenThenListsBothDemoCoursesAndPicksOne)
{
    WebAppPageUnderTest web;
    web.page.load(QUrl(base));

    // The bare start address becomes the sign-in screen with its title and size.
    const int signIn = web.waitForTitle(TestCloudWebApp::TITLE_SIGNIN);
    ASSERT_GE(signIn, 0);
    const WebAppAddress signInAddress(web.addresses[signIn]);
    EXPECT_EQ(signInAddress.route, "/signin");
    EXPECT_GT(signInAddress.item("qt.ui.width").toInt(), 0);
    EXPECT_GT(signInAddress.item("qt.ui.height").toInt(), 0);
    EXPECT_EQ(web.run(QStringLiteral("document.getElementById('email').value")).toString(),
              QString::fromStdString(instructor.email));

    web.run(QStringLiteral("document.getElementById('password').value = '%1';"
                           "document.getElementById('remember').checked = true;"
                           "document.getElementById('signin').click(); 1")
                .arg(QLatin1String(TestCloudWebApp::DEMO_PASSWORD)));

    // The login token the desktop exchanges, with the remember-me choice.
    const int tokenAt = web.waitForAddress([](const WebAppAddress &a) { return a.has("qt.app.action.login.token"); });
    ASSERT_GE(tokenAt, 0);
    const WebAppAddress tokenAddress(web.addresses[tokenAt]);
    // A new login token of the instructor at each sign-in.
    const QString loginToken = tokenAddress.item("qt.app.action.login.token");
    const auto owner = cloud.auth().accountByLoginToken(loginToken.toStdString());
    ASSERT_TRUE(owner.has_value());
    EXPECT_EQ(owner->userId, instructor.userId);
    EXPECT_NE(loginToken, QString::fromStdString(instructor.loginToken));
    EXPECT_EQ(tokenAddress.item("qt.app.action.login.rememberme"), "true");

    // Then the course list, without the token.
    const int list = web.waitForTitle(TestCloudWebApp::TITLE_COURSES, tokenAt);
    ASSERT_GE(list, 0);
    EXPECT_EQ(WebAppAddress(web.addresses[list]).route, "/courses");
    EXPECT_FALSE(WebAppAddress(web.addresses[list]).has("qt.app.action.login.token"));
    ASSERT_TRUE(webAppWaitUntil(
        [&] { return web.run(QStringLiteral("document.querySelectorAll('[data-course-id]').length")).toInt() > 0; }));
    EXPECT_EQ(
        web.run(QStringLiteral("Array.from(document.querySelectorAll('[data-course-id]'))"
                               ".map(function (b) { return b.getAttribute('data-course-id') + '|' + b.textContent; })"
                               ".join(',')"))
            .toString(),
        QStringLiteral("%1|%2,%3|%4")
            .arg(QLatin1String(TestCloudWebApp::DEMO_COURSE_ID), QLatin1String(TestCloudWebApp::DEMO_COURSE_NAME),
                 QLatin1String(TestCloudWebApp::DEMO_EVENT_ID), QLatin1String(TestCloudWebApp::DEMO_EVENT_NAME)));

    // The desktop's own script reads a bearer token of this instructor, once
    // the page's first renewal has stored it.
    QString accessToken;
    ASSERT_TRUE(webAppWaitUntil([&] {
        accessToken = web.run(MainWindow::JS_GET_ACCESS_TOKEN).toString();
        return !accessToken.isEmpty();
    }));
    const TestCloudAuth::Verdict bearer = cloud.auth().checkBearer("Bearer " + accessToken.toStdString());
    EXPECT_TRUE(bearer.ok()) << bearer.reason;
    EXPECT_EQ(bearer.userId, instructor.userId);

    // A pick names the course in the address, on the course list.
    const auto picked = [](const WebAppAddress &a) {
        return a.item("qt.app.session.courseid") == QLatin1String(TestCloudWebApp::DEMO_COURSE_ID)
               && a.item("qt.ui.title") == QLatin1String(TestCloudWebApp::TITLE_COURSES);
    };
    const auto clickCourse = QStringLiteral("document.querySelector('[data-course-id]').click(); 1");
    const int before = int(web.addresses.size());
    web.run(clickCourse);
    const int first = web.waitForAddress(picked, before);
    ASSERT_GE(first, 0);

    // Picking it again must change the address once more, or the desktop would not hear it.
    web.run(clickCourse);
    const int cleared =
        web.waitForAddress([](const WebAppAddress &a) { return !a.has("qt.app.session.courseid"); }, first + 1);
    ASSERT_GE(cleared, 0);
    EXPECT_GE(web.waitForAddress(picked, cleared + 1), 0);
}

// While the cloud holds its renewals back, a signed-in page lists its courses
// but keeps the token out of its storage, where the desktop reads it.
TEST_F(WebAppStandIn, ASignedInPageStoresItsTokenOnlyOnceARenewalIsAnswered)
{
    webApp.holdRenewals(true);
    WebAppPageUnderTest web;
    web.page.load(QUrl(base));
    ASSERT_GE(web.waitForTitle(TestCloudWebApp::TITLE_SIGNIN), 0);
    web.run(QStringLiteral("document.getElementById('password').value = '%1';"
                           "document.getElementById('signin').click(); 1")
                .arg(QLatin1String(TestCloudWebApp::DEMO_PASSWORD)));
    ASSERT_GE(web.waitForTitle(TestCloudWebApp::TITLE_COURSES), 0);
    ASSERT_TRUE(webAppWaitUntil([&] { return cloud.requests("POST", TestCloudWebApp::REFRESH_POST).size() >= 2; }));
    EXPECT_EQ(web.run(MainWindow::JS_GET_ACCESS_TOKEN).toString(), QString());

    webApp.holdRenewals(false);
    QString accessToken;
    ASSERT_TRUE(webAppWaitUntil([&] {
        accessToken = web.run(MainWindow::JS_GET_ACCESS_TOKEN).toString();
        return !accessToken.isEmpty();
    }));
    EXPECT_TRUE(cloud.auth().checkBearer("Bearer " + accessToken.toStdString()).ok());
}

TEST_F(WebAppStandIn, AWrongPasswordStaysOnTheSignInScreenWithoutAToken)
{
    WebAppPageUnderTest web;
    web.page.load(QUrl(base));
    ASSERT_GE(web.waitForTitle(TestCloudWebApp::TITLE_SIGNIN), 0);

    web.run(QStringLiteral("document.getElementById('password').value = 'not-the-password';"
                           "document.getElementById('signin').click(); 1"));
    ASSERT_TRUE(cloud.waitForRequest("POST", TestCloudWebApp::SIGNIN_POST).has_value());
    ASSERT_TRUE(webAppWaitUntil([&] {
        return !web.run(QStringLiteral("document.getElementById('signin-error').textContent")).toString().isEmpty();
    }));

    EXPECT_EQ(cloud.requests("POST", TestCloudWebApp::SIGNIN_POST).front().replyStatus, 401);
    for (const QUrl &address : web.addresses)
        EXPECT_FALSE(WebAppAddress(address).has("qt.app.action.login.token")) << address.toString().toStdString();
    EXPECT_TRUE(web.run(MainWindow::JS_GET_ACCESS_TOKEN).toString().isEmpty());
}

// The launch route signs in with what the desktop puts there: a login token,
// the auto-login token the desktop obtained, or the page's access token.
TEST_F(WebAppStandIn, TheLaunchRouteSignsInWithTheTokensTheDesktopHolds)
{
    using namespace testcloudtest;
    QNetworkAccessManager nam;
    noProxy(nam);
    const QString date = httpDate(QDateTime::currentDateTimeUtc());
    QNetworkRequest create(QUrl(base + QLatin1String(testcloud::TestCloudSignIn::CREATE_AUTOLOGIN_TOKEN_POST)));
    create.setRawHeader("Accept", "application/json");
    create.setRawHeader("Date", date.toUtf8());
    create.setRawHeader("Content-Type", "application/json");
    create.setRawHeader("Authorization", signedAuthorization(QStringLiteral("POST"), QStringLiteral("application/json"),
                                                             2, date, QString::fromStdString(instructor.userId),
                                                             QString::fromStdString(instructor.secretKey)));
    create.setRawHeader("Client-Tag", CLIENT_TAG);
    const HttpResult created = send(nam, create, "POST", "{}");
    ASSERT_EQ(created.status, 200) << created.body.constData();
    const QString autologinToken = QJsonDocument::fromJson(created.body).object().value("token").toString();
    ASSERT_FALSE(autologinToken.isEmpty());

    struct LaunchCase
    {
        const char *name;
        QString token;
        const char *title;
    };
    const LaunchCase cases[] = {
        {"login token", QString::fromStdString(instructor.loginToken), TestCloudWebApp::TITLE_COURSES},
        {"auto-login token", autologinToken, TestCloudWebApp::TITLE_COURSES},
        {"access token", QString::fromStdString(cloud.auth().issueBearerToken(instructor.userId)),
         TestCloudWebApp::TITLE_COURSES},
        {"unknown token", QStringLiteral("0badc0de0badc0de"), TestCloudWebApp::TITLE_SIGNIN},
    };
    for (const LaunchCase &c : cases) {
        SCOPED_TRACE(c.name);
        WebAppPageUnderTest web;
        web.page.load(QUrl(base + QStringLiteral("/#/qtlaunch/") + c.token + QStringLiteral("?state=active")));
        const int shown = web.waitForTitle(c.title);
        ASSERT_GE(shown, 0);
        // The launch address itself reports no page.
        for (int i = 0; i < shown; ++i)
            EXPECT_FALSE(WebAppAddress(web.addresses[i]).has("qt.ui.title"));
        const bool signedIn = !web.run(MainWindow::JS_GET_ACCESS_TOKEN).toString().isEmpty();
        EXPECT_EQ(signedIn, c.title == TestCloudWebApp::TITLE_COURSES);
    }
}

} // namespace

// With a base connected the course list asks once for a check of the demo
// course's frequencies and shows the outcome the desktop writes back; without
// one it asks nothing.
TEST_F(WebAppStandIn, TheCourseListAsksOnceForAFrequencyCheckWhileABaseIsConnected)
{
    const QString launch = base + QStringLiteral("/#/qtlaunch/") + QString::fromStdString(instructor.loginToken);
    const auto asksCheck = [](const WebAppAddress &a) { return a.has("qt.app.checkfrequency"); };

    WebAppPageUnderTest unplugged;
    unplugged.page.load(QUrl(launch + QStringLiteral("?qt.app.base.connected=0")));
    ASSERT_GE(unplugged.waitForTitle(TestCloudWebApp::TITLE_COURSES), 0);
    for (const QUrl &address : unplugged.addresses)
        EXPECT_FALSE(asksCheck(WebAppAddress(address))) << address.toString().toStdString();

    WebAppPageUnderTest web;
    web.page.load(QUrl(launch + QStringLiteral("?qt.app.base.connected=1")));
    const int asked = web.waitForAddress(asksCheck);
    ASSERT_GE(asked, 0);
    const WebAppAddress request(web.addresses[asked]);
    EXPECT_EQ(request.item("qt.app.checkfrequency"), "1");
    EXPECT_EQ(request.item("qt.app.frequency1"), "A");
    EXPECT_EQ(request.item("qt.app.frequency2"), "A");
    EXPECT_EQ(request.item("qt.app.base.connected"), "1") << "the desktop's items stay";

    // The desktop's answers, as it writes them into the address.
    const auto outcomeText = [&] {
        return web.run(QStringLiteral("document.getElementById('frequency-check').textContent")).toString();
    };
    const struct
    {
        const char *answer;
        const char *shown;
    } answers[] = {{"2", "Base frequencies A A: used by another base"}, {"0", "Base frequencies A A: free"}};
    for (const auto &answer : answers) {
        QUrl reply = web.addresses[asked];
        QUrlQuery items(reply.fragment(QUrl::FullyEncoded).section(QLatin1Char('?'), 1));
        items.removeAllQueryItems(QStringLiteral("qt.app.checkfrequency"));
        items.addQueryItem(QStringLiteral("qt.app.checkfrequency"), QLatin1String(answer.answer));
        reply.setFragment(QStringLiteral("/courses?") + items.query(QUrl::FullyEncoded), QUrl::TolerantMode);
        web.page.load(reply);
        EXPECT_TRUE(webAppWaitUntil([&] { return outcomeText() == QLatin1String(answer.shown); })) << answer.answer;
    }
    // Asked once: no later address asks again.
    for (int i = asked + 1; i < web.addresses.size(); ++i)
        EXPECT_NE(WebAppAddress(web.addresses[i]).item("qt.app.checkfrequency"), "1");
}

// Signing out clears the typed password; signed in again, the course list
// still shows the base and frequency lines the desktop wrote before, though
// the address it comes back to no longer carries them.
TEST_F(WebAppStandIn, SignedOutAndInAgainThePasswordIsGoneAndTheBaseLinesStay)
{
    WebAppPageUnderTest web;
    web.page.load(QUrl(base + QStringLiteral("/#/signin?qt.app.base.connected=1")));
    const auto text = [&](const char *id) {
        return web
            .run(QStringLiteral("document.getElementById('%1').%2")
                     .arg(QLatin1String(id), QLatin1String(std::strcmp(id, "password") ? "textContent" : "value")))
            .toString();
    };
    const auto signIn = [&] {
        web.run(QStringLiteral("document.getElementById('password').value = '%1';"
                               "document.getElementById('signin').click(); 1")
                    .arg(QLatin1String(TestCloudWebApp::DEMO_PASSWORD)));
        return webAppWaitUntil([&] { return web.page.title() == QLatin1String(TestCloudWebApp::TITLE_COURSES); });
    };
    ASSERT_GE(web.waitForTitle(TestCloudWebApp::TITLE_SIGNIN), 0);
    ASSERT_TRUE(signIn());
    // The desktop answers the page's frequency check.
    web.page.load(QUrl(base + QStringLiteral("/#/courses?qt.app.base.connected=1&qt.app.checkfrequency=0")));
    ASSERT_TRUE(webAppWaitUntil([&] { return !text("frequency-check").isEmpty(); }));

    web.page.load(QUrl(base + QStringLiteral("/#/courses"))); // an address without the desktop's items
    ASSERT_TRUE(webAppWaitUntil([&] { return !text("frequency-check").isEmpty(); }));
    web.run(QStringLiteral("document.getElementById('signout').click(); 1"));
    ASSERT_TRUE(webAppWaitUntil([&] { return web.page.title() == QLatin1String(TestCloudWebApp::TITLE_SIGNIN); }));
    EXPECT_EQ(text("password"), QString());

    ASSERT_TRUE(signIn());
    ASSERT_TRUE(webAppWaitUntil([&] { return !text("base-state").isEmpty(); }));
    EXPECT_EQ(text("base-state"), QStringLiteral("Base station connected"));
    EXPECT_EQ(text("frequency-check"), QStringLiteral("Base frequencies A A: free"));
}

// The pick's note stands while the desktop takes the course up and goes when
// the desktop shows the course list again after the class, though the
// picked course stays in the address (the desktop leaves it there).
TEST_F(WebAppStandIn, ThePickNoteGoesWhenTheCourseListIsShownAgainAfterTheClass)
{
    WebAppPageUnderTest web;
    web.page.setVisible(true);
    web.page.load(QUrl(base + QStringLiteral("/#/qtlaunch/") + QString::fromStdString(instructor.loginToken)));
    ASSERT_GE(web.waitForTitle(TestCloudWebApp::TITLE_COURSES), 0);
    ASSERT_TRUE(webAppWaitUntil(
        [&] { return web.run(QStringLiteral("document.querySelectorAll('[data-course-id]').length")).toInt() > 0; }));
    const auto note = [&] {
        return web.run(QStringLiteral("document.getElementById('course-picked').textContent")).toString();
    };

    const int before = int(web.addresses.size());
    web.run(QStringLiteral("document.querySelector('[data-course-id]').click(); 1"));
    const int picked =
        web.waitForAddress([](const WebAppAddress &a) { return a.has("qt.app.session.courseid"); }, before);
    ASSERT_GE(picked, 0);
    EXPECT_TRUE(webAppWaitUntil([&] {
        return note()
               == QStringLiteral("Starting %1 in Quorix Duruv").arg(QLatin1String(TestCloudWebApp::DEMO_COURSE_NAME));
    })) << note().toStdString();

    // The desktop hides its window while the class runs, and shows it once the class has ended.
    web.page.setVisible(false);
    ASSERT_TRUE(
        webAppWaitUntil([&] { return web.run(QStringLiteral("document.visibilityState")).toString() == "hidden"; }));
    EXPECT_FALSE(note().isEmpty()) << "the note went while the class ran";
    web.page.setVisible(true);
    EXPECT_TRUE(webAppWaitUntil([&] { return note().isEmpty(); })) << note().toStdString();
    EXPECT_TRUE(WebAppAddress(web.page.url()).has("qt.app.session.courseid"));
}

// The pages the desktop's own windows open through the launch route: the
// groups page lists the course's groups and closes with the word of the
// button pressed; the join page shows the event's code and closes.
TEST_F(WebAppStandIn, TheGroupsAndJoinPagesShowTheirContentAndCloseOnTheirButtons)
{
    webApp.setGroups("course-1", {{"Group 1", {"Nadia Brennan", "Tomas Varga"}}});
    const QString launch = base + QStringLiteral("/#/qtlaunch/") + QString::fromStdString(instructor.loginToken);
    const struct
    {
        const char *items;
        const char *shown;  // the text the page shows
        const char *button; // pressed to close
        const char *action; // what the address then says
    } pages[] = {
        {"?state=startGroup&courseId=course-1", "Group 1Nadia BrennanTomas Varga", "groups-ready",
         "readyToPollGroupModal"},
        {"?state=startGroup&courseId=course-1", "Group 1Nadia BrennanTomas Varga", "groups-close", "closeGroupModal"},
        {"?state=eventQrCode&courseId=e-1&joinCode=EVENT7&eventName=Demo%20event", "EVENT7", "join-close",
         "closeGroupModal"},
    };
    for (const auto &page : pages) {
        SCOPED_TRACE(page.button);
        WebAppPageUnderTest web;
        web.page.load(QUrl(launch + QLatin1String(page.items)));
        const QString where = QLatin1String(page.button).startsWith(QLatin1String("join"))
                                  ? QStringLiteral("join-code")
                                  : QStringLiteral("group-list");
        EXPECT_TRUE(webAppWaitUntil([&] {
            return web.run(QStringLiteral("document.getElementById('%1').textContent").arg(where)).toString()
                   == QLatin1String(page.shown);
        })) << web.run(QStringLiteral("document.getElementById('%1').textContent").arg(where)).toString().toStdString();
        const int before = int(web.addresses.size());
        web.run(QStringLiteral("document.getElementById('%1').click(); 1").arg(QLatin1String(page.button)));
        EXPECT_GE(
            web.waitForAddress(
                [&](const WebAppAddress &a) { return a.item("qt.app.group.action") == QLatin1String(page.action); },
                before),
            0);
    }
}
