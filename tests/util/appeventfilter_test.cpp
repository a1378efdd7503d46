#include "util/clsAppEventFilter.h"
#include "util/clsURLLaunchSchemeUpdater.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QFileOpenEvent>
#include <QStringList>

namespace {

// Records the filter's signals in order as "url:<url>", "file:<file>", ...
struct SignalLog
{
    explicit SignalLog(clsAppEventFilter &filter)
    {
        QObject::connect(&filter, &clsAppEventFilter::on_UrlOpen,
                         [this](const QUrl &u) { entries << QStringLiteral("url:") + u.toString(); });
        QObject::connect(&filter, &clsAppEventFilter::on_FileOpen,
                         [this](const QString &f) { entries << QStringLiteral("file:") + f; });
        QObject::connect(&filter, &clsAppEventFilter::on_WindowActivate,
                         [this] { entries << QStringLiteral("activate"); });
        QObject::connect(&filter, &clsAppEventFilter::on_WindowDeactivate,
                         [this] { entries << QStringLiteral("deactivate"); });
    }
    QStringList entries;
};

// An object that remembers which events reached it past the filter.
class EventTarget : public QObject
{
public:
    bool event(QEvent *e) override
    {
        received << e->type();
        return QObject::event(e);
    }
    QList<QEvent::Type> received;
};

} // namespace

TEST(AppEventFilter, ResendEmitsTheLastOfEachKindOnceAndCountsAll)
{
    struct Request
    {
        const char *url;
        const char *file;
    };
    // clang-format off
    const struct
    {
        const char *name;
        std::vector<Request> requests;
        QStringList resent;
        int total;
    } cases[] = {
        {"nothing", {}, {}, 0},
        {"two urls", {{"vell2://login/a/startclass/1", ""}, {"vell2://login/b/startpoll/2", ""}},
         {"url:vell2://login/b/startpoll/2"}, 2},
        {"file then url", {{"", "/tmp/deck.pptx"}, {"vell2://login/a/startclass/1", ""}},
         {"url:vell2://login/a/startclass/1", "file:/tmp/deck.pptx"}, 2},
        {"both in one request", {{"vell2://login/a/startquiz/3", "/tmp/deck.pptx"}},
         {"url:vell2://login/a/startquiz/3"}, 1},
        {"empty request", {{"", ""}}, {}, 0},
    };
    // clang-format on
    for (const auto &c : cases) {
        clsAppEventFilter filter;
        SignalLog log(filter);
        for (const auto &r : c.requests)
            filter.openRequested(QUrl(QString::fromUtf8(r.url)), QString::fromUtf8(r.file));
        log.entries.clear();

        LogCapture capture;
        EXPECT_EQ(filter.resendNotifications(), c.total) << c.name;
        EXPECT_EQ(log.entries, c.resent) << c.name;
        EXPECT_TRUE(capture.anyContains(QStringLiteral("resend total: %1").arg(c.total))) << c.name;

        // The counts start again; the stored values are not re-sent.
        log.entries.clear();
        EXPECT_EQ(filter.resendNotifications(), 0) << c.name;
        EXPECT_TRUE(log.entries.isEmpty()) << c.name;
    }
}

TEST(AppEventFilter, OpenEventsAreSignalledAtOnceAndNotSwallowed)
{
    EventTarget target;
    clsAppEventFilter filter;
    target.installEventFilter(&filter);
    SignalLog log(filter);

    const QUrl launch(QStringLiteral("vell2://login/tok/startclass/c1"));
    QFileOpenEvent urlEvent(launch);
    QCoreApplication::sendEvent(&target, &urlEvent);
    // A file event carries the file's URL as well, so the URL rule takes it.
    QFileOpenEvent fileEvent(QStringLiteral("/tmp/deck.pptx"));
    QCoreApplication::sendEvent(&target, &fileEvent);

    EXPECT_EQ(log.entries,
              (QStringList{QStringLiteral("url:") + launch.toString(), QStringLiteral("url:file:///tmp/deck.pptx")}));
    EXPECT_EQ(target.received.count(QEvent::FileOpen), 2);
    EXPECT_EQ(filter.resendNotifications(), 2);
}

TEST(AppEventFilter, EmptyOpenEventWarnsAndStoresNothing)
{
    EventTarget target;
    clsAppEventFilter filter;
    target.installEventFilter(&filter);
    SignalLog log(filter);

    LogCapture capture;
    QFileOpenEvent empty{QString()};
    QCoreApplication::sendEvent(&target, &empty);

    EXPECT_TRUE(capture.anyContains(QStringLiteral("unknown, empty file and url")));
    EXPECT_TRUE(log.entries.isEmpty());
    EXPECT_EQ(filter.resendNotifications(), 0);
    EXPECT_EQ(target.received.count(QEvent::FileOpen), 1);
}

TEST(AppEventFilter, QuitSetsTheFlagAndActivationsAreSignalled)
{
    EventTarget target;
    clsAppEventFilter filter;
    target.installEventFilter(&filter);
    SignalLog log(filter);

    globalAppQuitEventReceived = false;
    LogCapture capture;
    QEvent quit(QEvent::Quit);
    EXPECT_FALSE(filter.eventFilter(&target, &quit));
    EXPECT_TRUE(globalAppQuitEventReceived);
    EXPECT_TRUE(capture.anyContains(QStringLiteral("QEvent::Quit received")));
    globalAppQuitEventReceived = false;

    QEvent quitAgain(QEvent::Quit);
    QCoreApplication::sendEvent(&target, &quitAgain);
    EXPECT_TRUE(globalAppQuitEventReceived);
    EXPECT_EQ(target.received.count(QEvent::Quit), 1);
    globalAppQuitEventReceived = false;

    QEvent deactivate(QEvent::WindowDeactivate);
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&target, &deactivate);
    QCoreApplication::sendEvent(&target, &activate);
    EXPECT_EQ(log.entries, (QStringList{QStringLiteral("deactivate"), QStringLiteral("activate")}));
    EXPECT_EQ(target.received.count(QEvent::WindowActivate), 1);
    EXPECT_EQ(target.received.count(QEvent::WindowDeactivate), 1);
}

TEST(AppEventFilter, NoLogLineCarriesTheLaunchToken)
{
    const QString token = QStringLiteral("Zx9SecretLoginTok");
    const QUrl launch(QStringLiteral("vell2://staff:pw@login/%1/startclass/course42?sig=abc#frag").arg(token));

    EventTarget target;
    clsAppEventFilter filter;
    target.installEventFilter(&filter);

    LogCapture capture;
    QFileOpenEvent urlEvent(launch);
    QCoreApplication::sendEvent(&target, &urlEvent);
    EXPECT_EQ(filter.resendNotifications(), 1);

    const QStringList lines = capture.lines();
    ASSERT_FALSE(lines.isEmpty());
    for (const QString &line : lines) {
        for (const QString &secret : {token, QStringLiteral("course42"), QStringLiteral("startclass"),
                                      QStringLiteral("sig=abc"), QStringLiteral("staff")})
            EXPECT_FALSE(line.contains(secret)) << qPrintable(line);
    }
    EXPECT_TRUE(capture.anyContains(QStringLiteral("vell2://login")));
}

TEST(AppEventFilter, LoggedFormsKeepSchemeAndAuthorityOnly)
{
    // Each input as a URL and as a program argument; an argument without a
    // scheme cannot be a launch URL and is shown whole.
    const struct
    {
        const char *input;
        const char *asUrl;
        const char *asArgument;
    } rows[] = {
        {"vell2://login/Zx9Tok/startclass/c1", "vell2://login", "vell2://login"},
        {"VELL2://login/Zx9Tok/startclass/c1", "vell2://login", "vell2://login"},
        {"vell2://user:secret@login:8443/tok?x=1#y", "vell2://login:8443", "vell2://login:8443"},
        {"vell2:Zx9Tok/startclass/c1", "vell2:", "vell2:"},
        {"https://example.test/path/with/tok", "https://example.test", "https://example.test"},
        {" vell2://login/Zx9Tok/startclass/c1", "", ""},
        {"vell2://lo gin/Zx9Tok/startclass/c1", "", ""},
        {"--install-launcher", "", "--install-launcher"},
        {"/Users/me/deck.pptx", "", "/Users/me/deck.pptx"},
        {"", "", ""},
    };
    for (const auto &r : rows) {
        const QString input = QString::fromUtf8(r.input);
        EXPECT_EQ(clsAppEventFilter::urlForLog(QUrl(input)), QString::fromUtf8(r.asUrl)) << r.input;
        EXPECT_EQ(clsAppEventFilter::argumentForLog(input), QString::fromUtf8(r.asArgument)) << r.input;
    }
}

TEST(URLLaunchSchemeUpdater, RegistersNothingAndNamesTheExecutable)
{
    LogCapture capture;
    EXPECT_FALSE(clsURLLaunchSchemeUpdater::installLauncher(QStringLiteral("vell2"), QStringLiteral("VELL2 protocol"),
                                                            "/opt/quorix/bin/quorix-duruv"));
    EXPECT_TRUE(capture.anyContains(QStringLiteral("no action for this OS, exe")));
    EXPECT_TRUE(capture.anyContains(QStringLiteral("/opt/quorix/bin/quorix-duruv")));
}
