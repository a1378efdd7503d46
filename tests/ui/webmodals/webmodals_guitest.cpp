/*
 * Opens the groups, join-code and survey windows against a fake main window and fake toolbars,
 * then checks the URLs they load, their closing signals, log text, window flags and sizes. The
 * fixture installs the fakes as process-wide singletons before a test builds its windows, so a
 * later display() composes its URL from the token, site and course ids set there. Pages are not
 * needed: a test plays a page command by passing a crafted URL to onUrlChanged() and then looks at
 * visibility, the signal spy or the URL sink. Closing a window that was shown leaves its view on
 * about:blank, so a loaded URL has to be read before close().
 */
#include <gtest/gtest.h>

#include <QDesktopServices>
#include <QGuiApplication>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QMutex>
#include <QNetworkCookie>
#include <QScreen>
#include <QSignalSpy>
#include <QStringList>
#include <QStyle>
#include <QTest>
#include <QWebEngineView>

#include <memory>

#include "api/clsVellClassInfo.h"
#include "support/FakeMainWindow.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "ui/events/eventSurveyModal.h"
#include "ui/events/eventsQrModal.h"
#include "ui/groups/groupsModal.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

namespace {

// The fixture hands this to the main window. The expected URLs below spell the same text out, so
// both must change together, and the log test searches for it as the text that must not appear.
const QString kWebModalToken = QStringLiteral("tok.EN-42");

// Replaces the site lookup with a plain field, so a test can move to another site between two
// displays.
class WebModalMainWindow : public FakeMainWindow
{
public:
    QUrl getCurrentWebUrlWithoutUserInfo() const override { return site; }
    // Tests read only the URL given to the view, so nothing has to answer at this address.
    QUrl site = QUrl(QStringLiteral("http://127.0.0.1:1/"));
};

// Receives what the modals hand to the desktop's URL handler.
class WebModalUrlSink : public QObject
{
    Q_OBJECT
public:
    // Kept in order of arrival, so a test can match each entry to the window that asked for it.
    QList<QUrl> opened;
public slots:
    // QDesktopServices calls this by the name given in SetUp(), so it must stay a slot and keep
    // that spelling.
    void openUrl(const QUrl &url) { opened.append(url); }
};

// Qt may call a message handler from any thread, so the append here and the clear and join in the
// log test all take this lock.
QMutex g_webModalLogMutex;
QStringList g_webModalLog;
QtMessageHandler g_webModalPreviousHandler = nullptr;

void webModalLogHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    {
        // The inner block frees the lock before the message is passed on, so the previous handler
        // never runs with the mutex held.
        QMutexLocker lock(&g_webModalLogMutex);
        g_webModalLog.append(message);
    }
    // Null until the log test has stored the result of qInstallMessageHandler(); a message
    // arriving between the install and that assignment is recorded but not passed on.
    if (g_webModalPreviousHandler)
        g_webModalPreviousHandler(type, context, message);
}

// Tests build their windows as locals, so these are destroyed when the test body ends, before
// TearDown() clears the singletons and before the toolbars go.
class WebModals : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mainWindow.m_webLoginAccessToken = kWebModalToken;
        mainWindow.m_eventToolbar = &eventToolbar;
        // Both singletons must be set before a test calls display(), which takes the token, site
        // and course id from them.
        IMainWindow::g_singleton = &mainWindow;
        clsMainToolbarWindowStatics::g_singleton = &classToolbar;
        // The two ids differ so that a URL shows which toolbar it was built from: groups carries
        // class-7, the join code event-3.
        classToolbar.m_courseId = QStringLiteral("class-7");
        eventToolbar.m_courseId = QStringLiteral("event-3");
        // Diverts https only, the scheme of the launch commands used below, so that no real
        // browser opens during the run.
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &sink, "openUrl");
        // A process-wide flag, set here so that a value left by another test does not carry over.
        globalAccessibility = false;
    }
    void TearDown() override
    {
        // The sink is a member of the fixture, so the handler must be removed before the sink is
        // destroyed.
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        IMainWindow::g_singleton = nullptr;
        clsMainToolbarWindowStatics::g_singleton = nullptr;
        // The class information is a local of the test body and is already gone here; the pointer
        // must not outlive it.
        eventToolbar.m_classInfo = nullptr;
    }

    // The URL the view was given last (the page may still be loading).
    static std::string loadedUrl(QWebEngineView *view)
    {
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value. On a timeout the failure is recorded and an empty string comes back.
        // QUrl::toString() shows an encoded blank as a plain one, which is why expected URLs can
        // contain "Gala Night".
        EXPECT_TRUE(waitUntil([view] { return !view->url().isEmpty(); }));
        return view->url().toString().toStdString();
    }

    // The available area leaves out space reserved by the desktop, such as a task bar, so it can
    // be smaller than the screen.
    static QRect available(QWidget *widget) { return widget->screen()->availableGeometry(); }

    // A URL as the page sets it to hand the app a command.
    static QUrl commandUrl(const QString &query)
    {
        // The parameters come after the '#', so for QUrl they are part of the fragment and not the
        // query. The windows therefore have to take commands from the fragment.
        return QUrl(QStringLiteral("http://127.0.0.1:1/#/groups?") + query);
    }

    WebModalMainWindow mainWindow;
    // Reached through the main window's m_eventToolbar, whereas classToolbar is reached through
    // the toolbar singleton.
    TestToolbar eventToolbar;
    TestToolbar classToolbar;
    WebModalUrlSink sink;
};

TEST_F(WebModals, LaunchUrlsCarryTokenStateAndItemsAfterTheSiteQuery)
{
    clsVellClassInfo info;
    // The reply the cloud would give, through the class information's own slot.
    ASSERT_TRUE(QMetaObject::invokeMethod(
        &info, "handleCourseInfoResponse",
        Q_ARG(QJsonDocument, QJsonDocument::fromJson(
                                 R"({"name":"Gala Night","courseDetails":{"courseType":"EVENT","joinCode":"J7"}})"))));
    // Stops here if the reply was not taken in, as every join-code URL below depends on it.
    ASSERT_EQ(info.courseSettings().m_joinCode, QStringLiteral("J7"));
    eventToolbar.m_classInfo = &info;

    struct Case
    {
        const char *site;
        const char *prefix;
    };
    // The site's own parameters move behind the token and its path is dropped: "/app?env=qa" gives
    // "tok.EN-42?env=qa&", and parameters already inside the fragment, as in "#/home?env=qa&x=1",
    // are kept the same way. With none, the prefix ends in the bare '?', so "state=" follows
    // directly.
    const Case cases[] = {
        {"http://127.0.0.1:1/", "http://127.0.0.1:1/#/qtlaunch/tok.EN-42?"},
        {"http://127.0.0.1:1/app?env=qa", "http://127.0.0.1:1/#/qtlaunch/tok.EN-42?env=qa&"},
        {"http://127.0.0.1:1/#/home?env=qa&x=1", "http://127.0.0.1:1/#/qtlaunch/tok.EN-42?env=qa&x=1&"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.site);
        mainWindow.site = QUrl(QString::fromLatin1(c.site));
        const QString prefix = QString::fromLatin1(c.prefix);

        // New windows on every pass: a join-code window that is still shown does not reload, so a
        // reused one could keep the previous site's URL.
        eventsQrModal qr;
        qr.display();
        EXPECT_EQ(loadedUrl(qr.webView()),
                  (prefix + "state=eventQrCode&courseId=event-3&joinCode=J7&eventName=Gala Night").toStdString());

        eventSurveyModal survey;
        // The survey's ids come from the caller, unlike the other two windows, which read theirs
        // from a toolbar.
        survey.display(QStringLiteral("event-3"), QStringLiteral("m-9"), QStringLiteral("u-1"));
        EXPECT_EQ(loadedUrl(survey.webView()),
                  (prefix + "state=endEventSurvey&courseId=event-3&meetingId=m-9&userId=u-1").toStdString());

        groupsModal groups;
        groups.display();
        EXPECT_EQ(loadedUrl(groups.webView()), (prefix + "state=startGroup&courseId=class-7").toStdString());
        groups.close();
        qr.close();
        survey.close();
    }

    // Without class information the join code and name travel empty.
    eventToolbar.m_classInfo = nullptr;
    // The last case left a site with parameters behind; the plain one makes the expected URL start
    // its parameters with "state=".
    mainWindow.site = QUrl(QStringLiteral("http://127.0.0.1:1/"));
    eventsQrModal qr;
    qr.display();
    // The keys stay in the URL with nothing after the '=', rather than being left out.
    EXPECT_EQ(loadedUrl(qr.webView()),
              "http://127.0.0.1:1/#/qtlaunch/tok.EN-42?state=eventQrCode&courseId=event-3&joinCode=&eventName=");
    qr.close();
}

TEST_F(WebModals, NoSiteLoadsNothingButStillShows)
{
    mainWindow.site = QUrl();
    groupsModal groups;
    groups.display();
    EXPECT_TRUE(groups.isVisible());
    // Read at once and not through loadedUrl(), which waits for a URL to appear and would fail
    // here.
    EXPECT_TRUE(groups.webView()->url().isEmpty());
}

TEST_F(WebModals, LogsMaskTheToken)
{
    {
        QMutexLocker lock(&g_webModalLogMutex);
        g_webModalLog.clear();
    }
    // Debug output of this category has to be on before the windows log, or the lines looked for
    // below would not be recorded.
    QLoggingCategory::setFilterRules(QStringLiteral("%1.debug=true").arg(qxCategory().categoryName()));
    g_webModalPreviousHandler = qInstallMessageHandler(webModalLogHandler);
    {
        groupsModal groups;
        groups.display();
        // Called by hand so that the line about a URL change is logged whether or not the page
        // reports one in time.
        groups.onUrlChanged(groups.webView()->url());
        eventsQrModal qr;
        qr.display();
        eventSurveyModal survey;
        survey.display(QStringLiteral("c"), QStringLiteral("m"), QStringLiteral("u"));
    }
    // Restored after the inner block has destroyed the windows, so whatever they log while closing
    // down is searched as well.
    qInstallMessageHandler(g_webModalPreviousHandler);
    QMutexLocker lock(&g_webModalLogMutex);
    const QString all = g_webModalLog.join(QLatin1Char('\n'));
    EXPECT_FALSE(all.contains(kWebModalToken));
    // Shows that the log really was captured. Without these lines an empty log would also pass the
    // check that the token is absent.
    for (const char *line :
         {"Setting the groupsModal url to: http://127.0.0.1:1/#/qtlaunch/<LOGIN_TOKEN>?", "groups page url: ",
          "groupsModal url chg:", "Setting the eventsQrModal url to: http://127.0.0.1:1/#/qtlaunch/<LOGIN_TOKEN>?",
          "Setting the eventSurvey url to: http://127.0.0.1:1/#/qtlaunch/<LOGIN_TOKEN>?"})
        EXPECT_TRUE(all.contains(QString::fromLatin1(line))) << line;
}

TEST_F(WebModals, GroupsPageCommandsCloseWithTheReadyHint)
{
    struct Case
    {
        const char *query;
        bool closes;
        bool hint; // the hint reported, starting from true
    };
    // The key is matched without regard to case or surrounding blanks. Any value under it closes
    // the window, but only the ready value sets the hint and only the close value clears it:
    // "somethingElse" closes and leaves it true. Another key, including the survey's, does
    // nothing.
    const Case cases[] = {
        {"qt.app.group.action=readyToPollGroupModal", true, true},
        {"qt.app.group.action=closeGroupModal", true, false},
        {"%20QT.App.Group.Action%20=%20CLOSEgroupmodal%20", true, false},
        {"qt.app.group.action=somethingElse", true, true},
        {"other=closeGroupModal", false, true},
        {"qt.app.event.action=closeSurveyModal", false, true},
    };
    groupsModal groups;
    QSignalSpy closed(&groups, &groupsModal::on_closed);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        groups.display();
        // Puts the hint to true before the command under test, so a case that expects false proves
        // that its own command cleared it. This closes the window too, hence the one signal
        // checked and thrown away before the next display().
        groups.onUrlChanged(commandUrl(QStringLiteral("qt.app.group.action=readyToPollGroupModal")));
        ASSERT_EQ(closed.count(), 1);
        closed.clear();
        groups.display();
        groups.onUrlChanged(commandUrl(QString::fromLatin1(c.query)));
        EXPECT_EQ(groups.isVisible(), !c.closes);
        // A command that is not recognised leaves the window open. Closing it by hand makes every
        // case end with exactly one signal, whose argument is the hint.
        if (!c.closes)
            groups.close();
        ASSERT_EQ(closed.count(), 1);
        EXPECT_EQ(closed.takeFirst().at(0).toBool(), c.hint);
    }
}

TEST_F(WebModals, GroupsHintOutlivesShowingsAndToolbarClosingSilencesTheSignal)
{
    groupsModal groups;
    QSignalSpy closed(&groups, &groupsModal::on_closed);
    groups.display();
    groups.close();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_FALSE(closed.takeFirst().at(0).toBool()); // no command ever came

    groups.display();
    groups.onUrlChanged(commandUrl(QStringLiteral("qt.app.group.action=readyToPollGroupModal")));
    // Drops the signal of the ready command, so the next count covers only the plain close that
    // follows.
    closed.clear();
    groups.display();
    groups.close();
    ASSERT_EQ(closed.count(), 1);
    EXPECT_TRUE(closed.takeFirst().at(0).toBool()); // the earlier showing's word

    groups.display();
    // From here a close still hides the window and blanks the page, but no longer signals.
    groups.handleMainToolbarClosing();
    groups.close();
    EXPECT_FALSE(groups.isVisible());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(groups.webView()->url(), QUrl(QStringLiteral("about:blank")));

    groups.display(); // the next load clears the flag
    EXPECT_FALSE(groups.isMainToolbarClosing());
    groups.close();
    // Counts from zero, since the silenced close above added nothing.
    EXPECT_EQ(closed.count(), 1);
}

// The class's end closes the groups window whether or not it was opened: a
// window never shown loads no page, which would start the web contents and
// a rendering context kept with the window.
TEST_F(WebModals, AWindowClosedWithoutEverShowingLoadsNoPage)
{
    groupsModal groups;
    eventsQrModal qr;
    eventSurveyModal survey;
    QSignalSpy groupsClosed(&groups, &groupsModal::on_closed);
    const struct
    {
        QWidget *modal;
        QWebEngineView *view;
    } cases[] = {{&groups, groups.webView()}, {&qr, qr.webView()}, {&survey, survey.webView()}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.modal->metaObject()->className());
        c.modal->close();
        // Gives a load that close() might have queued the chance to show up before the URL is
        // checked.
        QCoreApplication::processEvents();
        EXPECT_TRUE(c.view->url().isEmpty()) << c.view->url().toString().toStdString();
    }
    EXPECT_EQ(groupsClosed.count(), 1); // the toolbar still hears of it

    // Once shown, closing blanks the page as before.
    groups.display();
    groups.close();
    EXPECT_EQ(groups.webView()->url(), QUrl(QStringLiteral("about:blank")));
}

TEST_F(WebModals, QrClosesOnAnyGroupActionAndHonoursToolbarClosing)
{
    eventsQrModal qr;
    QSignalSpy closed(&qr, &eventsQrModal::on_closed);
    // Here the key alone decides: an unknown value and an empty one close the window too, as does
    // the key when it is the second parameter. The blanks and mixed case of the second entry are
    // ignored.
    for (const char *query :
         {"qt.app.group.action=closeGroupModal", " qt.app.GROUP.action =whatever", "a=1&qt.app.group.action="}) {
        SCOPED_TRACE(query);
        qr.display();
        qr.onUrlChanged(commandUrl(QString::fromLatin1(query)));
        EXPECT_FALSE(qr.isVisible());
        EXPECT_EQ(closed.count(), 1);
        closed.clear();
    }
    qr.display();
    // The survey's key is not a command for this window, so it stays open for the toolbar check
    // that follows.
    qr.onUrlChanged(commandUrl(QStringLiteral("qt.app.event.action=closeSurveyModal")));
    EXPECT_TRUE(qr.isVisible());

    qr.handleMainToolbarClosing();
    qr.close();
    EXPECT_FALSE(qr.isVisible());
    EXPECT_EQ(closed.count(), 0);
}

TEST_F(WebModals, SurveyClosesOnlyOnItsCloseValueAndAlwaysSignals)
{
    eventSurveyModal survey;
    QSignalSpy ended(&survey, &eventSurveyModal::on_endSurvey);
    struct Case
    {
        const char *query;
        bool closes;
    };
    // Case and a leading blank are ignored in the survey's value too, but unlike the group key,
    // another value such as "submitted" leaves the window open. The launch command is listed
    // because this window does not act on it, which the empty sink at the end confirms.
    const Case cases[] = {
        {"qt.app.event.action=closeSurveyModal", true},
        {"QT.APP.EVENT.ACTION=%20closesurveymodal", true},
        {"qt.app.event.action=submitted", false},
        {"qt.app.group.action=closeGroupModal", false},
        {"qt.app.action.launchurl=https%3A%2F%2Fexample.org%2F", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.query);
        survey.display(QStringLiteral("c"), QStringLiteral("m"), QStringLiteral("u"));
        survey.onUrlChanged(commandUrl(QString::fromLatin1(c.query)));
        EXPECT_EQ(survey.isVisible(), !c.closes);
        EXPECT_EQ(ended.count(), c.closes ? 1 : 0);
        survey.close(); // the title bar's close button
        // Throws away whatever the close by hand signalled, so the next case counts from zero.
        ended.clear();
    }
    EXPECT_TRUE(sink.opened.isEmpty());
}

TEST_F(WebModals, LaunchUrlCommandOpensTheDecodedUrlAndKeepsTheModalOpen)
{
    // Encoded once by the page, with blanks around it.
    const QString encoded =
        QStringLiteral("qt.app.action.launchurl=%20https%3A%2F%2Fhelp.example.org%2Fa%3Fb%3Dc%26d%3De%20");
    // What one round of decoding and trimming gives. The "%26" must still be encoded when the
    // parameters are split, or "d=e" would be cut off as a parameter of its own.
    const QUrl expected(QStringLiteral("https://help.example.org/a?b=c&d=e"));

    groupsModal groups;
    groups.display();
    groups.onUrlChanged(commandUrl(encoded));
    EXPECT_TRUE(groups.isVisible());

    eventsQrModal qr;
    qr.display();
    qr.onUrlChanged(commandUrl(encoded));
    EXPECT_TRUE(qr.isVisible());

    // Fatal, because the two lines after it index into the list.
    ASSERT_EQ(sink.opened.size(), 2);
    EXPECT_EQ(sink.opened.at(0), expected);
    EXPECT_EQ(sink.opened.at(1), expected);
}

TEST_F(WebModals, EscapeClosesTheGroupsAndJoinCodeWindowsButNotTheSurvey)
{
    eventsQrModal qr;
    eventSurveyModal survey;
    groupsModal groups;
    QSignalSpy groupsClosed(&groups, &groupsModal::on_closed);
    QSignalSpy qrClosed(&qr, &eventsQrModal::on_closed);
    QSignalSpy surveyEnded(&survey, &eventSurveyModal::on_endSurvey);
    qr.display();
    survey.display(QStringLiteral("c"), QStringLiteral("m"), QStringLiteral("u"));
    groups.display();
    const struct
    {
        QWidget *modal;
        QWidget *page; // where the key is typed: the page holds the keyboard
        bool closes;
    } cases[] = {{&qr, qr.webView(), true}, {&survey, survey.webView(), false}, {&groups, groups.webView(), true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.modal->metaObject()->className());
        // Sent to the web view and not to the window, so the window has to catch the key on its
        // way to the page.
        QTest::keyClick(c.page, Qt::Key_Escape);
        EXPECT_EQ(c.modal->isVisible(), !c.closes);
    }
    EXPECT_EQ(qrClosed.count(), 1);
    EXPECT_EQ(qr.webView()->url(), QUrl(QStringLiteral("about:blank")));
    EXPECT_EQ(surveyEnded.count(), 0);
    // Closed as by the page's own close: the toolbar hears it with the hint.
    ASSERT_EQ(groupsClosed.count(), 1);
    // False because no ready command came during this window's life.
    EXPECT_FALSE(groupsClosed.takeFirst().at(0).toBool());
    EXPECT_EQ(groups.webView()->url(), QUrl(QStringLiteral("about:blank")));

    // Other keys stay with the page.
    groups.display();
    QTest::keyClick(&groups, Qt::Key_Q);
    EXPECT_TRUE(groups.isVisible());
}

TEST_F(WebModals, QrDisplayWhenShownRestoresWithoutReloading)
{
    eventsQrModal qr;
    qr.display();
    const std::string first = loadedUrl(qr.webView());
    qr.showMinimized();
    ASSERT_TRUE(qr.isMinimized());
    // A reload would now put event-other into the URL, so an unchanged URL proves that the page
    // was left alone.
    eventToolbar.m_courseId = QStringLiteral("event-other");
    qr.display();
    EXPECT_FALSE(qr.isMinimized());
    EXPECT_TRUE(qr.isVisible());
    EXPECT_EQ(qr.webView()->url().toString().toStdString(), first);

    // Survey and groups reload on every display.
    groupsModal groups;
    groups.display();
    EXPECT_TRUE(QString::fromStdString(loadedUrl(groups.webView())).endsWith(QStringLiteral("courseId=class-7")));
    classToolbar.m_courseId = QStringLiteral("class-8");
    groups.display();
    // The view still holds the first URL, so waiting for a non-empty one would prove nothing; the
    // new URL has to be in place when display() returns.
    EXPECT_TRUE(groups.webView()->url().toString().endsWith(QStringLiteral("courseId=class-8")));
}

TEST_F(WebModals, WindowFlagsAndTitles)
{
    eventsQrModal qr;
    eventSurveyModal survey;
    groupsModal groups;
    // testFlags() is true only if all the given flags are set.
    EXPECT_TRUE(qr.windowFlags().testFlags(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint
                                           | Qt::WindowStaysOnTopHint | Qt::WindowCloseButtonHint));
    // Named after what it shows, not after the program.
    EXPECT_EQ(qr.windowTitle(), QStringLiteral("Quorix Duruv Join Code"));
    EXPECT_TRUE(
        survey.windowFlags().testFlags(Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(survey.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_EQ(survey.windowTitle(), QStringLiteral("Quorix Duruv Events"));
    EXPECT_TRUE(groups.windowFlags().testFlags(Qt::CustomizeWindowHint | Qt::WindowStaysOnTopHint));
    // Without a close button, the window is left to the page's commands, Escape or the program to
    // close.
    EXPECT_FALSE(groups.windowFlags().testFlag(Qt::WindowCloseButtonHint));
    EXPECT_EQ(groups.windowTitle(), QStringLiteral("Quorix Duruv Groups"));
    EXPECT_FALSE(qr.isVisible() || survey.isVisible() || groups.isVisible());
}

TEST_F(WebModals, SizesClipToTheScreenAndCentre)
{
    eventsQrModal qr;
    const QRect area = available(&qr);
    EXPECT_EQ(qr.minimumSize(), QSize(255, 146));
    qr.display();
    EXPECT_EQ(qr.size(), QSize(qMin(768, area.width()), qMin(480, area.height())));
    // One pixel of play, as halving an odd width or height rounds.
    EXPECT_LE(qAbs(qr.geometry().center().x() - area.center().x()), 1);
    EXPECT_LE(qAbs(qr.geometry().center().y() - area.center().y()), 1);
    // Larger than the screen in both directions, so moveToCenter() has to shrink the window as
    // well as move it; the result is exactly the available area.
    qr.resize(area.width() + 300, area.height() + 300);
    qr.moveToCenter();
    EXPECT_EQ(qr.geometry(), area);
    qr.close();
    qr.resize(300, 200);
    qr.display(); // back to the default size on each load
    EXPECT_EQ(qr.size(), QSize(qMin(768, area.width()), qMin(480, area.height())));

    eventSurveyModal survey;
    survey.display(QStringLiteral("c"), QStringLiteral("m"), QStringLiteral("u"));
    // Equal limits mean that the user cannot resize the window.
    EXPECT_EQ(survey.minimumSize(), survey.maximumSize());
    EXPECT_EQ(survey.size(), QSize(540, 480));

    groupsModal groups;
    const int t = groups.getTitleBarHeight();
    EXPECT_GE(t, 1);
    struct Case
    {
        int width, height;
        QSize expected;
    };
    // The width is cut to the area, the height to the area less the title bar. With 1920x1040
    // available and a title bar of 30, a request for 1970x1040 gives 1920x1010, while 100x1009,
    // one pixel under the limit, passes unchanged.
    const Case cases[] = {
        {540, 480, QSize(qMin(540, area.width()), qMin(480, area.height() - t))},
        {area.width() + 50, area.height(), QSize(area.width(), area.height() - t)},
        {100, area.height() - t - 1, QSize(100, area.height() - t - 1)},
    };
    for (const Case &c : cases) {
        groups.setFixedSizeForScreen(c.width, c.height);
        EXPECT_EQ(groups.size(), c.expected) << c.width << "x" << c.height;
        EXPECT_EQ(groups.minimumSize(), groups.maximumSize());
    }
    groups.display();
    groups.moveToCenter(); // again, now that the frame is known
    // Read again because the height may differ once the window has a real frame.
    const int shownT = groups.getTitleBarHeight();
    EXPECT_EQ(groups.size(), QSize(qMin(540, area.width()), qMin(480, area.height() - shownT)));
    // Centred below a title-bar strip.
    const QRect below(area.left(), area.top() + shownT, area.width(), area.height() - shownT);
    EXPECT_LE(qAbs(groups.geometry().center().x() - below.center().x()), 1);
    EXPECT_LE(qAbs(groups.geometry().center().y() - below.center().y()), 1);
}

TEST_F(WebModals, GroupsListPageCookiesGiveMoreHeightUntilTheNextDisplay)
{
    groupsModal groups;
    groups.display();
    const QRect area = available(&groups);
    const int t = groups.getTitleBarHeight();
    const QSize normal(qMin(540, area.width()), qMin(480, area.height() - t));
    // Only the height differs from the normal size, 577 against 480, and both are cut to the
    // screen: with 600 available and a title bar of 30, the list page gets 570.
    const QSize list(qMin(540, area.width()), qMin(577, area.height() - t));
    struct Case
    {
        const char *name;
        const char *value;
        bool grows;
    };
    // The cookie's name is compared without regard to case, its value exactly: "PAGE" counts, but
    // "Group-List" and a value with a leading blank do not.
    const Case cases[] = {
        {"page", "group-list", true},   {"PAGE", "manage-group", true}, {"page", "Group-List", false},
        {"page", " group-list", false}, {"pages", "group-list", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + "=" + c.value);
        groups.display();
        // Also proves the reset: after a case that grew the window, display() alone has to bring
        // the normal size back.
        ASSERT_EQ(groups.size(), normal);
        groups.handleCookieAdded(QNetworkCookie(c.name, c.value));
        EXPECT_EQ(groups.size(), c.grows ? list : normal);
    }
}

} // namespace

#include "webmodals_guitest.moc"
