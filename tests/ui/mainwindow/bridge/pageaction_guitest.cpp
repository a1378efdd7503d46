// The web-page bridge on a real window: the page's address is set in the web
// view, the view reports it, and the window acts on its items; the window's
// own items come back into the page's address.

#include "ui/mainwindow/bridge/BridgeViewRig.h"

#include "api/clsFragmentPackedUrl.h"
#include "api/clsVellClassInfo.h"
#include "implementations/QuorixInterface.h"
#include "ui/statemachine/StateMachine.h"

#include "support/LogCapture.h"
#include "support/UpdateOfferRecorders.h"

#include <QAbstractState>
#include <QAction>
#include <QClipboard>
#include <QDesktopServices>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QUrlQuery>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>

#include <algorithm>
#include <functional>

namespace {

// A USB base that only reports its firmware and the letters it is asked to check.
class BridgeBase : public QuorixInterface
{
public:
    explicit BridgeBase(QString firmware)
        : m_firmware(std::move(firmware))
    {
    }
    BaseManagementEventsQt *getBaseManagementEvents() override { return nullptr; }
    void reStart() override {}
    std::string openSession(const QString &, const QString &, const QUuid &, ErrResp &) override { return {}; }
    bool startVotes(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool sendScreenshot(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool stopVotes(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool startCaptureBaseCode(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool stopCaptureBaseCode() override { return true; }
    void closeSession(ErrResp &) override {}
    void printToScreenDevice(const QString &, const int &) override {}
    bool setInstructorId(std::string) override { return true; }
    bool setWelcomeMessage(std::string) override { return true; }
    bool changeFrequencies(unsigned char, unsigned char, std::string) override { return true; }
    void soundFrequencies(unsigned int, unsigned char l1, unsigned char l2, bool, bool) override
    {
        sounded << QString(QChar(l1)) + QChar(l2);
    }
    void login() override {}
    void logout() override {}
    QString getBaseFirmwareVersion() override { return m_firmware; }

    QStringList sounded;

private:
    QString m_firmware;
};

class BridgeRigTest : public BridgeViewRigTest
{
protected:
    QUrl pageUrl(const QString &route, const QString &query) const
    {
        return QUrl(rig.baseUrl() + QStringLiteral("/#") + route + (query.isEmpty() ? QString() : "?" + query));
    }

    // Sets the page's address and waits until the view has reported `count` addresses.
    bool visit(const QUrl &url, int count = 1)
    {
        QSignalSpy reported(rig.webView(), &QWebEngineView::urlChanged);
        rig.webView()->setUrl(url);
        return waitUntil([&] { return reported.count() >= count; });
    }

    // Waits until the window's last address carries the item (optionally with that value).
    bool waitForItem(const QString &name, const QString &value = QString())
    {
        return waitUntil([&] {
            const QUrlQuery query = items(window->m_lastUrl);
            return query.hasQueryItem(name) && (value.isNull() || query.queryItemValue(name) == value);
        });
    }

    static QUrlQuery items(const QUrl &url) { return clsFragmentPackedUrl(url).m_query; }

    // The start-up's in-class set-up starts the state machine, whose first
    // states show the window and write the page's base items again; checks of
    // what is written once wait until that has happened.
    bool startUpSettled()
    {
        window->preUpdateInitContinue();
        if (!rig.waitForUpdateCheck())
            return false;
        window->postUpdateInClassActivitiesInit();
        return waitUntil([&] {
            if (!window->m_stateMachine)
                return false;
            const auto states = window->m_stateMachine->engine()->configuration();
            return std::any_of(states.begin(), states.end(), [](QAbstractState *state) {
                return state->objectName() == QLatin1String("mainWinShownState");
            });
        });
    }

    // Runs the step, lets the writer queued by the last report run, runs it
    // once more, and tells whether the application loaded an address meanwhile.
    // The application's own log is the witness: the view's load signals also
    // come late for loads started before the step.
    template <typename Step>
    bool loadsWhile(Step &&step)
    {
        LogCapture log;
        step();
        bool ran = false;
        QTimer::singleShot(0, [&] { ran = true; });
        if (!waitUntil([&] { return ran; }))
            return true;
        window->setUsbBaseIndicatorAndDisplayResolution();
        return log.anyContains(QStringLiteral("ui->webEngineView->setUrl("));
    }

    bool writerLoads()
    {
        return loadsWhile([] {});
    }

    // A base the controller owns from now on (it outlives the test body).
    BridgeBase *addBase(const QString &firmware)
    {
        auto *base = new BridgeBase(firmware);
        base->setParent(rig.controller.get());
        rig.controller->addBaseInterface(base);
        return base;
    }

    bool actionEnabled(int index) const { return rig.actions.actionList.value(index)->isEnabled(); }
};

// ---------------------------------------------------------------------------
// Page -> application

TEST_F(BridgeRigTest, PageItemsSetSizeTitleAndCourseMenus)
{
    holdWriters();
    const struct
    {
        const char *query;
        const char *title; // expected screen title
        int width;
        int height;
        bool courseMenus;
    } cases[] = {
        {"qt.ui.title=Courses&qt.ui.width=900", "Courses", 900, 0, true},
        {"%20QT.UI.TITLE%20=Courses%20%26%20Events&qt.ui.height=700", "Courses & Events", 0, 700, true},
        {"qt.ui.title=Create%20Course&qt.ui.width=0&qt.ui.height=-5", "Create Course", 0, 0, false},
        {"qt.ui.width=abc&qt.ui.height=99999999999", "", 0, 0, false},
        {"qt.ui.title=%20%20&qt.ui.width=620&qt.ui.width=640", "", 640, 0, false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        // A page with the opposite state first, so each case has to change it.
        rig.actions.actionList.value(ActionList::newCourse)->setEnabled(!c.courseMenus);
        const QUrl url = pageUrl(QStringLiteral("/p%1").arg(++n), QString::fromLatin1(c.query));
        ASSERT_TRUE(visit(url));
        EXPECT_EQ(window->m_lastUrl, url);
        EXPECT_EQ(window->getScreenTitle(), QString::fromUtf8(c.title));
        EXPECT_EQ(window->getMinimumScreenWidth(), c.width);
        EXPECT_EQ(window->getMinimumScreenHeight(), c.height);
        if (*c.title) {
            EXPECT_EQ(actionEnabled(ActionList::newCourse), c.courseMenus);
            EXPECT_EQ(actionEnabled(ActionList::archivedCourses), c.courseMenus);
            EXPECT_EQ(window->m_urlByPageTitle.value(QString::fromUtf8(c.title)), url);
        }
    }
    // A page without a title keeps the last title and files its address under it.
    EXPECT_EQ(window->m_lastPageTitle, QStringLiteral("Create Course"));
    EXPECT_EQ(window->m_urlByPageTitle.value(QStringLiteral("Create Course")), window->m_lastUrl);
}

TEST_F(BridgeRigTest, SignInPageWhileSignedInLogsOutAndDisablesUpdateCheck)
{
    holdWriters();
    window->m_isUserLoggedIn = true;
    rig.actions.actionList.value(ActionList::checkForUpdate)->setEnabled(true);
    window->m_connectionManager->changeState(clsVellConnectionManager::STATE_AUTHENTICATED);

    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/signin"), QStringLiteral("qt.ui.title=Quorix%20Duruv%20Sign%20In"))));
    EXPECT_EQ(window->m_connectionManager->state(), clsVellConnectionManager::STATE_INITIAL_WAIT_FOR_LOGIN_TOKEN);
    EXPECT_FALSE(window->m_isUserLoggedIn);
    EXPECT_FALSE(actionEnabled(ActionList::checkForUpdate));
    EXPECT_FALSE(actionEnabled(ActionList::newCourse));
}

TEST_F(BridgeRigTest, PageLoginTokenIsStoredNeverLoggedAndRequestsAutoLoginOnlyBeforeTheProfile)
{
    holdWriters();
    const struct
    {
        int state;
        const char *token;
        bool consumed;
    } cases[] = {
        {clsVellConnectionManager::STATE_USERID_RECEIVED, "tok-Alpha-7731", true},
        {clsVellConnectionManager::STATE_ATTEMPT_USER_PROFILE, "tok-Bravo-9902", false},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.token);
        window->m_connectionManager->changeState(c.state);
        LogCapture log;
        const QString token = QString::fromLatin1(c.token);
        ASSERT_TRUE(visit(pageUrl(QStringLiteral("/t%1").arg(++n),
                                  QStringLiteral("qt.ui.width=500&qt.app.action.login.token=%20") + token)));
        EXPECT_EQ(window->m_loginToken, token);
        EXPECT_EQ(window->m_pageLoginTokenCount, n);
        EXPECT_TRUE(log.anyContains(QStringLiteral("new login token: <LOGIN_TOKEN> consumed: %1")
                                        .arg(c.consumed ? QStringLiteral("true") : QStringLiteral("false"))))
            << log.lines().join('\n').toStdString();
        EXPECT_FALSE(log.anyContains(token)) << "token logged";
        EXPECT_FALSE(log.anyContains(QStringLiteral("url chg:"))) << "an address with a token was logged";
    }
}

TEST_F(BridgeRigTest, FrequencyCheckStartsOnlyWithBothLettersAndAnActiveRequest)
{
    holdWriters();
    BridgeBase *base = addBase(QStringLiteral("FW"));
    QSignalSpy scans(window, &MainWindow::scanNeededSignal);
    const struct
    {
        const char *query;
        bool starts;
        char letter1; // what the base is then asked to check
        char letter2;
    } cases[] = {
        {"qt.app.checkfrequency=1&qt.app.frequency1=b&qt.app.frequency2=%20c%20", true, 'B', 'C'},
        {"qt.app.frequency1=D&qt.app.frequency2=&qt.app.checkfrequency=1", false, 0, 0},
        {"qt.app.frequency1=A&qt.app.frequency2=E&qt.app.checkfrequency=1&qt.app.checkfrequency=0", false, 0, 0},
        // A blank before the name: the item is skipped and the earlier letter stays.
        {"%20qt.app.frequency1=C&qt.app.frequency2=D&qt.app.checkfrequency=%201%20", true, 'A', 'D'},
        {"qt.app.frequency2=E&qt.app.checkfrequency=1", true, 'A', 0},
    };
    int n = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.query);
        scans.clear();
        base->sounded.clear();
        ASSERT_TRUE(visit(pageUrl(QStringLiteral("/f%1").arg(++n), QString::fromLatin1(c.query))));
        EXPECT_EQ(scans.count(), c.starts ? 1 : 0);
        if (c.starts) {
            rig.controller->scanFrequencies(true);
            ASSERT_EQ(base->sounded.size(), 1);
            EXPECT_EQ(base->sounded.first().at(0).toLatin1(), c.letter1);
            EXPECT_EQ(base->sounded.first().at(1).toLatin1(), c.letter2);
        }
    }
}

TEST_F(BridgeRigTest, LastExternalAddressOpensAndTheAddressIsNotFiledUnderItsTitle)
{
    holdWriters();
    const QUrl url =
        pageUrl(QStringLiteral("/courses"), QStringLiteral("qt.ui.title=Courses&qt.app.action.user.privacypolicy="
                                                           "https%253A%252F%252Fwww.quorix.example%252Fprivacy"
                                                           "&qt.app.action.launchurl="
                                                           "https%253A%252F%252Fwww.quorix.example%252Fa%253Fb%253D1"
                                                           "&qt.app.action.user.termsofuse="));
    ASSERT_TRUE(visit(url));
    EXPECT_EQ(opened, QStringList{QStringLiteral("open https://www.quorix.example/a?b=1")});
    EXPECT_FALSE(window->m_urlByPageTitle.contains(QStringLiteral("Courses")));

    // Launch addresses are never filed either.
    opened.clear();
    const QUrl launch = pageUrl(QStringLiteral("/qtlaunch/abc"), QStringLiteral("qt.ui.title=Courses"));
    ASSERT_TRUE(visit(launch));
    EXPECT_TRUE(opened.isEmpty());
    EXPECT_FALSE(window->m_urlByPageTitle.contains(QStringLiteral("Courses")));
}

TEST_F(BridgeRigTest, JoinAddressGoesToTheClipboardAndEndsTheItems)
{
    holdWriters();
    window->m_rememberMe = QStringLiteral("kept");
    const QUrl url = pageUrl(QStringLiteral("/events"),
                             QStringLiteral("qt.ui.width=700&QT.APP.EVENT.JOINURL="
                                            "https%253A%252F%252Fjoin.quorix.example%252Fe%252F42"
                                            "&qt.ui.height=500&qt.app.action.login.rememberme=TRUE"
                                            "&qt.app.action.launchurl=https%253A%252F%252Fwww.quorix.example"));
    // The view reports the address, then the window's reload without the item.
    ASSERT_TRUE(visit(url, 2));
    // The items after the join address are handled once, in the reload.
    EXPECT_EQ(opened, QStringList{QStringLiteral("open https://www.quorix.example")});
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("https://join.quorix.example/e/42"));
    const QUrlQuery reloaded = items(rig.webView()->url());
    EXPECT_FALSE(reloaded.hasQueryItem(QStringLiteral("QT.APP.EVENT.JOINURL")));
    EXPECT_EQ(reloaded.queryItemValue(QStringLiteral("qt.ui.height")), QStringLiteral("500"));
    // The reload is handled like any page report.
    EXPECT_EQ(window->m_lastUrl, rig.webView()->url());
    EXPECT_EQ(window->getMinimumScreenHeight(), 500);
    EXPECT_EQ(window->getLoginRememberMe(), QStringLiteral("TRUE"));
}

TEST_F(BridgeRigTest, CourseIdStartsThatCourse)
{
    holdWriters();
    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/courses"), QStringLiteral("qt.app.session.courseid=%20course-42%20"))));
    EXPECT_EQ(window->m_courseId, QStringLiteral("course-42"));
}

// The window's own reloads during a class still carry the pick; a base
// unplugged and plugged in again must neither start the course a second time
// nor bring the window up over the class.
TEST_F(BridgeRigTest, CourseIdStartsOnlyWhenThePageNamesItAnew)
{
    holdWriters();
    addBase(QStringLiteral("4.2.1"));
    rig.controller->m_baseConnectionState = 2;
    window->m_isUsbBaseConnected = true;
    window->initUsbGateway();
    const auto courseRequests = [&] {
        const auto all = rig.cloud.requests();
        return std::count_if(all.begin(), all.end(), [](const testcloud::TestCloudRequest &r) {
            return r.method == "GET" && r.path == "/v1/courses/course-42";
        });
    };
    QSignalSpy loads(rig.webView(), &QWebEngineView::loadFinished);
    const QString picked = QStringLiteral("qt.ui.title=Courses&qt.app.session.courseid=course-42");
    // The items in the page's own query: the window's first reload then packs
    // them into the fragment, a new document whose load finishes like any.
    ASSERT_TRUE(visit(QUrl(rig.baseUrl() + QStringLiteral("/?") + picked)));
    ASSERT_TRUE(waitUntil([&] { return window->m_classInfo && courseRequests() == 1 && !loads.isEmpty(); }));
    // The class runs: the course menus are off and the window is hidden.
    window->switchMenu(MainWindow::MENU_COURSES, MainWindow::MENU_SESSION);
    window->hide();

    const auto baseBecomes = [&](int state, void (Controller::*signal)(), const QString &written) {
        return [=] {
            rig.controller->m_baseConnectionState = state;
            emit(rig.controller.get()->*signal)();
            return waitForItem(MainWindow::BASE_PROPERTY_NAME_CONNECTED, written);
        };
    };
    struct Row
    {
        const char *what;
        std::function<bool()> act;
        bool newDocument;
        bool startsAgain;
    };
    const Row rows[] = {
        {"base unplugged",
         baseBecomes(0, &Controller::remoteBaseDisconnectedSignal, MainWindow::BASE_PROPERTY_NAME_NOT_CONNECTED_VALUE),
         true, false},
        {"base plugged in",
         baseBecomes(2, &Controller::remoteBaseConnectedSignal, MainWindow::BASE_PROPERTY_NAME_CONNECTED_VALUE), false,
         false},
        {"class ended, course picked again",
         [&] {
             window->switchMenu(MainWindow::MENU_SESSION, MainWindow::MENU_COURSES);
             return visit(pageUrl(QStringLiteral("/courses"), QStringLiteral("qt.ui.title=Courses")))
                    && visit(pageUrl(QStringLiteral("/courses"), picked));
         },
         false, true},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.what);
        const QPointer<clsVellClassInfo> before = window->m_classInfo;
        const auto requestsBefore = courseRequests();
        const auto loadsBefore = loads.count();
        ASSERT_TRUE(row.act());
        if (row.newDocument) {
            ASSERT_TRUE(waitUntil([&] { return loads.count() > loadsBefore; }));
        }
        if (row.startsAgain) {
            EXPECT_TRUE(waitUntil([&] {
                flushDeferredDeletes();
                return !before && window->m_classInfo && courseRequests() == requestsBefore + 1;
            }));
            EXPECT_TRUE(window->isVisible());
            continue;
        }
        // A start would have read the page's token first: once a later page
        // script has answered, its answer has come.
        bool answered = false;
        rig.webView()->page()->runJavaScript(QStringLiteral("0"), [&](const QVariant &) { answered = true; });
        ASSERT_TRUE(waitUntil([&] { return answered; }));
        flushDeferredDeletes();
        EXPECT_TRUE(before && before == window->m_classInfo);
        EXPECT_EQ(courseRequests(), requestsBefore);
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(BridgeRigTest, SsoLogoutDeletesTheSingleSignOnCookiesFromTheProfile)
{
    holdWriters();
    // The profile's cookie store reports once a page of it is up.
    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/signin"), QString())));
    ASSERT_TRUE(rig.waitForPageLoad());
    QWebEngineCookieStore *store = rig.webView()->page()->profile()->cookieStore();
    QSignalSpy added(store, &QWebEngineCookieStore::cookieAdded);
    QSignalSpy removed(store, &QWebEngineCookieStore::cookieRemoved);
    const QUrl origin(rig.baseUrl());
    store->setCookie(QNetworkCookie(QByteArrayLiteral("_shibsession_1"), QByteArrayLiteral("s")), origin);
    store->setCookie(QNetworkCookie(QByteArrayLiteral("keep"), QByteArrayLiteral("k")), origin);
    const auto cookieNamed = [](const QSignalSpy &spy, const QByteArray &name) -> std::optional<QNetworkCookie> {
        for (const QList<QVariant> &args : spy) {
            const auto cookie = args.at(0).value<QNetworkCookie>();
            if (cookie.name() == name)
                return cookie;
        }
        return std::nullopt;
    };
    ASSERT_TRUE(waitUntil([&] { return cookieNamed(added, "_shibsession_1") && cookieNamed(added, "keep"); }));
    // The window's cookie handler keeps the single sign-on cookie, and only it.
    ASSERT_EQ(window->m_ssoCookies.size(), 1);
    EXPECT_EQ(window->m_ssoCookies.first().name(), QByteArrayLiteral("_shibsession_1"));

    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/signout"),
                              QStringLiteral("qt.app.action.fssologouturl=https%253A%252F%252Fidp.example%252Fout"))));
    EXPECT_TRUE(window->m_ssoCookies.isEmpty());
    EXPECT_TRUE(opened.isEmpty()) << "the sign-out address is not opened";
    EXPECT_TRUE(waitUntil([&] { return cookieNamed(removed, "_shibsession_1").has_value(); }));
    EXPECT_FALSE(cookieNamed(removed, "keep"));
}

TEST_F(BridgeRigTest, SsoLogoutAddressIsLoggedWithoutItsCredentials)
{
    holdWriters();
    LogCapture log;
    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/signout"),
                              QStringLiteral("qt.app.action.fssologouturl=https%253A%252F%252Fidp.example%252Fout"
                                             "%253Fid_token_hint%253Dtok-Mike-6604"))));
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("Got SSO Logout URL from web:")); }));
    EXPECT_TRUE(log.anyContains(QStringLiteral("https://idp.example/out?id_token_hint=")))
        << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines().filter(QStringLiteral("tok-Mike-6604")).isEmpty())
        << log.lines().filter(QStringLiteral("tok-Mike-6604")).join('\n').toStdString();
}

TEST_F(BridgeRigTest, NothingIsHandledWhileARequiredUpdateInstalls)
{
    holdWriters();
    const QUrl before = window->m_lastUrl;
    globalUpdaterRunningOnRequiredUpdate = true;
    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/courses"), QStringLiteral("qt.ui.title=Courses&qt.ui.width=900"))));
    globalUpdaterRunningOnRequiredUpdate = false;
    EXPECT_EQ(window->m_lastUrl, before);
    EXPECT_TRUE(window->getScreenTitle().isEmpty());
    EXPECT_EQ(window->getMinimumScreenWidth(), 0);
}

// ---------------------------------------------------------------------------
// Application -> page

TEST_F(BridgeRigTest, FirstPageGetsDisplayAndVersionOnceWithoutBaseItems)
{
    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/signin"), QStringLiteral("qt.ui.title=Quorix%20Duruv%20Sign%20In"))));
    ASSERT_TRUE(waitForItem(MainWindow::APP_PROPERTY_VERSION, rig.variables.versionString));
    const QRect screen = window->screen()->geometry();
    const QUrlQuery query = items(window->m_lastUrl);
    EXPECT_EQ(query.queryItemValue(MainWindow::DISPLAY_PROPERTY_NAME_RESOLUTION_WIDTH),
              QString::number(screen.width()));
    EXPECT_EQ(query.queryItemValue(MainWindow::DISPLAY_PROPERTY_NAME_RESOLUTION_HEIGHT),
              QString::number(screen.height()));
    EXPECT_FALSE(query.hasQueryItem(MainWindow::BASE_PROPERTY_NAME_CONNECTED));
    EXPECT_EQ(query.queryItemValue(MainWindow::UI_PROPERTY_NAME_SCREEN_TITLE), QStringLiteral("Quorix Duruv Sign In"));

    // The reload reported back queues the writer again; it writes nothing more.
    EXPECT_FALSE(writerLoads());
}

TEST_F(BridgeRigTest, CourseListWithABaseGetsItsStateAndFirmwareOnce)
{
    addBase(QStringLiteral("4.2.1"));
    ASSERT_TRUE(startUpSettled());
    window->m_isUsbBaseConnected = true;

    LogCapture log;
    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/courses"),
                              QStringLiteral("qt.ui.title=Courses&qt.app.action.login.token=tok-Charlie-5511"))));
    // Base part and display part each load; the second address carries both.
    ASSERT_TRUE(waitForItem(MainWindow::APP_PROPERTY_VERSION));
    EXPECT_EQ(log.lines().filter(QStringLiteral("ui->webEngineView->setUrl(")).size(), 2);
    EXPECT_FALSE(log.anyContains(QStringLiteral("tok-Charlie-5511"))) << "token logged";
    QUrlQuery query = items(window->m_lastUrl);
    EXPECT_EQ(query.queryItemValue(MainWindow::BASE_PROPERTY_NAME_CONNECTED), QStringLiteral("1"));
    EXPECT_TRUE(query.hasQueryItem(MainWindow::DISPLAY_PROPERTY_NAME_RESOLUTION_WIDTH));
    EXPECT_EQ(query.queryItemValue(MainWindow::BASE_PROPERTY_NAME_FIRMWARE_VERSION), QStringLiteral("4.2.1"));
    EXPECT_FALSE(query.hasQueryItem(MainWindow::LOGIN_PROPERTY_NAME_ACCESS_TOKEN)) << "token written back";
    EXPECT_EQ(window->getBaseFirmwareVersion(), QStringLiteral("4.2.1"));
    EXPECT_GE(window->m_coursesDisplayedCount, 1);

    // The next course-list address loads nothing more.
    const QUrl next = pageUrl(QStringLiteral("/courses"), QStringLiteral("qt.ui.title=Courses&x=2"));
    ASSERT_TRUE(visit(next));
    EXPECT_FALSE(writerLoads());
    EXPECT_EQ(window->m_lastUrl, next);

    // Unplugged while the list shows: the state handler resets the marks and asks again.
    window->m_isUsbBaseConnected = false;
    window->m_baseIndicatorSent = window->m_baseUrlSent = false;
    window->setUsbBaseIndicator(true);
    ASSERT_TRUE(waitForItem(MainWindow::BASE_PROPERTY_NAME_CONNECTED, QStringLiteral("0")));
    query = items(window->m_lastUrl);
    EXPECT_FALSE(query.hasQueryItem(MainWindow::BASE_PROPERTY_NAME_FIRMWARE_VERSION));
    EXPECT_EQ(query.queryItems().size(), 3) << window->m_lastUrl.toString().toStdString();
}

// After a class the base's idle state asks for the base items again, and the
// next address the page names is the first step of a pick (the class's course
// taken out). That address already holds every item: loading it would reload
// the page and lose the pick's second step.
TEST_F(BridgeRigTest, AnAddressThatHoldsTheItemsIsNotLoadedAgain)
{
    addBase(QStringLiteral("4.2.1"));
    ASSERT_TRUE(startUpSettled());
    window->m_isUsbBaseConnected = true;
    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/courses"), QStringLiteral("qt.ui.title=Courses"))));
    ASSERT_TRUE(waitForItem(MainWindow::APP_PROPERTY_VERSION));
    ASSERT_TRUE(waitForItem(MainWindow::BASE_PROPERTY_NAME_FIRMWARE_VERSION, QStringLiteral("4.2.1")));
    EXPECT_FALSE(writerLoads());

    window->setScanStatus(3);
    QUrlQuery query = items(window->m_lastUrl);
    query.removeAllQueryItems(MainWindow::BASE_PROPERTY_NAME_FIRMWARE_VERSION);
    query.addQueryItem(QStringLiteral("lastAction"), QStringLiteral("classEnd"));
    query.addQueryItem(MainWindow::BASE_PROPERTY_NAME_FIRMWARE_VERSION, QStringLiteral("4.2.1"));
    const QUrl picking = pageUrl(QStringLiteral("/courses"), query.toString(QUrl::FullyEncoded));
    const auto pick = [&] { ASSERT_TRUE(visit(picking)); };
    EXPECT_FALSE(loadsWhile(pick)) << "the page was loaded again";
    EXPECT_EQ(window->m_lastUrl, picking);
}

TEST_F(BridgeRigTest, LeavingACreatePageWritesTheBaseItemsAgain)
{
    window->m_displayInfoSent = true;
    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/courses"), QStringLiteral("qt.ui.title=Courses"))));
    ASSERT_TRUE(waitForItem(MainWindow::BASE_PROPERTY_NAME_CONNECTED, QStringLiteral("0")));
    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/create"), QStringLiteral("qt.ui.title=Create%20Course"))));
    EXPECT_FALSE(writerLoads());

    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/courses"), QStringLiteral("qt.ui.title=Courses&y=1"))));
    EXPECT_TRUE(waitForItem(MainWindow::BASE_PROPERTY_NAME_CONNECTED, QStringLiteral("0")));
}

TEST_F(BridgeRigTest, FrequencyCheckOutcomeGoesToThePage)
{
    holdWriters();
    ASSERT_TRUE(visit(pageUrl(QStringLiteral("/courses"), QStringLiteral("qt.ui.title=Courses"))));
    QSignalSpy refused(window, &MainWindow::riskRefusedSignal);
    const struct
    {
        unsigned int status;
        const char *outcome;
    } cases[] = {{4, "0"}, {5, "2"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.status);
        refused.clear();
        ASSERT_TRUE(window->setProperty("scanStatus", c.status));
        EXPECT_EQ(window->getScanStatus(), c.status);
        EXPECT_EQ(refused.count(), 1);
        EXPECT_TRUE(waitForItem(MainWindow::BASE_PROPERTY_NAME_SCAN_FREQUENCY, QString::fromLatin1(c.outcome)));
    }
    // Other states change nothing on the page.
    const QUrl before = window->m_lastUrl;
    refused.clear();
    window->setScanStatus(2);
    EXPECT_EQ(refused.count(), 0);
    EXPECT_EQ(window->m_lastUrl, before);
    EXPECT_FALSE(window->m_baseUrlSent);
}

TEST_F(BridgeRigTest, WebAddressWithoutUserInfoDropsConfiguredCredentials)
{
    MainWindow::g_webUrl = QStringLiteral("http://admin:secret@127.0.0.1:8123/");
    EXPECT_EQ(window->getCurrentWebUrlWithoutUserInfo(), QUrl(QStringLiteral("http://127.0.0.1:8123/")));
    EXPECT_EQ(MainWindow::getCurrentWebUrl(), MainWindow::g_webUrl);
    MainWindow::BRANCH_SELECTION = 4;
    EXPECT_EQ(window->getCurrentWebUrlWithoutUserInfo(), QUrl(MainWindow::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_PROD));
}

} // namespace
