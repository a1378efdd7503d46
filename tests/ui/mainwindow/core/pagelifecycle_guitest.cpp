// How the window judges the pages its web view loads, and what it answers
// the page's permission and download requests.
#include "ui/mainwindow/MainWindowRig.h"

#include "support/LogCapture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPointer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QWebEngineDownloadRequest>
#include <QWebEngineProfile>

namespace {

using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using State = clsNetworkErrorEvent::NETWORK_ERROR_STATE_t;

testcloud::TestCloudReply pageWithTitle(const std::string &title, const std::string &body = {})
{
    return TestCloudReply{
        200, "text/html", "<html><head><title>" + title + "</title></head><body>" + body + "</body></html>", {}};
}

bool holdsNothing(const QTemporaryDir &folder)
{
    return QDir(folder.path()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// Answers each save dialog that comes up while it lives: records its title and
// the file it proposes, then saves to `saveAs`, or cancels when that is empty.
// The dialog runs a loop of its own, so a timer answers it.
class SaveDialogAnswerer
{
public:
    explicit SaveDialogAnswerer(const QString &saveAs)
        : m_saveAs(saveAs)
    {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { answer(); });
        m_timer.start(50);
    }

    QStringList titles;
    QStringList proposed;

private:
    void answer()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || dialog == m_answered)
            return;
        m_answered = dialog;
        titles << dialog->windowTitle();
        proposed << dialog->selectedFiles().value(0);
        if (m_saveAs.isEmpty()) {
            dialog->reject();
            return;
        }
        // Typed as the instructor would: a selection made from code may be
        // replaced by the one the dialog still applies once its folder loads.
        auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        if (!name) {
            titles << QStringLiteral("(no file name field)");
            dialog->reject();
            return;
        }
        name->setText(m_saveAs);
        static_cast<QDialog *>(dialog)->accept(); // what its Save button runs
    }

    QString m_saveAs;
    QTimer m_timer;
    QPointer<QFileDialog> m_answered;
};

class PageLifeCycleTest : public MainWindowRigTest
{
protected:
    void SetUp() override
    {
        rig.cloud.setReply("GET", "/gateway", pageWithTitle("Bad Gateway"));
        rig.cloud.setReply("GET", "/gateway-error", pageWithTitle("bad gateway error"));
        rig.cloud.setReply("GET", "/courses", pageWithTitle("Courses"));
        rig.cloud.setFault("GET", "/down", TestCloudFault::dropConnection());
        MainWindowRigTest::SetUp();
        rig.window->initWebEngineView();
        // The page bridge has written its one-time items already, so it
        // leaves the addresses these tests load as they are.
        rig.window->m_displayInfoSent = true;
        rig.window->m_baseIndicatorSent = true;
        rig.window->m_baseUrlSent = true;
    }

    // The web application's own domain: Chromium takes any name below
    // "localhost" for the loopback host, where the cloud listens.
    QString inDomain(const char *path) const
    {
        return QStringLiteral("http://app%1.localhost:%2%3")
            .arg(MainWindow::URL_CONTAINS_QUORIX)
            .arg(rig.cloud.port())
            .arg(QLatin1String(path));
    }
    QString outside(const char *path) const { return rig.baseUrl() + QLatin1String(path); }

    // Opens the cloud's offer page under that host name (any name below
    // "localhost" is the loopback host) and lets its script start the download
    // of a report; the request, once the window has answered it.
    QPointer<QWebEngineDownloadRequest> pageStartsDownload(const QString &host)
    {
        // The user's download folder, where a download is first proposed.
        rig.webView()->page()->profile()->setDownloadPath(downloadFolder.path());
        rig.cloud.setReply(
            "GET", "/report.csv",
            TestCloudReply{
                200, "text/csv", "a,b\n1,2\n", {{"Content-Disposition", "attachment; filename=\"report.csv\""}}});
        rig.cloud.setReply("GET", "/offer", pageWithTitle("offer", "<a id='report' href='/report.csv'>report</a>"));
        load(QStringLiteral("http://%1:%2/offer").arg(host).arg(rig.cloud.port()));
        QPointer<QWebEngineDownloadRequest> download;
        // Connected after the window's own slot, so it sees the request answered.
        const QMetaObject::Connection seen =
            QObject::connect(rig.webView()->page()->profile(), &QWebEngineProfile::downloadRequested, rig.webView(),
                             [&](QWebEngineDownloadRequest *request) { download = request; });
        rig.webView()->page()->runJavaScript(QStringLiteral("document.getElementById('report').click()"));
        waitUntil([&] { return !download.isNull(); });
        QObject::disconnect(seen);
        return download;
    }

    QTemporaryDir downloadFolder;

    // Loads the address and waits for the window's judgement of it.
    void load(const QString &url)
    {
        const int before = rig.loadsFinished;
        rig.webView()->setUrl(QUrl(url));
        ASSERT_TRUE(waitUntil([&] { return rig.loadsFinished > before; })) << qPrintable(url);
    }

    QList<int> states(const QSignalSpy &spy) const
    {
        QList<int> out;
        for (const QList<QVariant> &args : spy)
            out << args.at(0).toInt();
        return out;
    }
};

TEST_F(PageLifeCycleTest, AFailedLoadOfTheWebApplicationBeforeSignInRaisesTheNoConnectionWindowOnce)
{
    QSignalSpy changes(rig.networkErrors.get(), &clsNetworkErrorManager::on_stateChange);
    load(inDomain("/down"));
    EXPECT_FALSE(rig.lastLoadOk);
    EXPECT_TRUE(rig.window->m_noConnectionShownForWebView);
    EXPECT_TRUE(rig.noConnection->isVisible());
    EXPECT_FALSE(rig.window->isVisible());
    ASSERT_EQ(states(changes), QList<int>{State::NEM_STATE_WEBVIEW_LOAD_FAILED});
    EXPECT_TRUE(changes.first().at(1).toString().startsWith(QStringLiteral("Webview load failed: http://app")));

    // While it is up a second failure is recorded but raises nothing.
    rig.noConnection->hide();
    load(inDomain("/down"));
    EXPECT_FALSE(rig.noConnection->isVisible());
    EXPECT_EQ(rig.networkErrors->getCurrentState(), State::NEM_STATE_WEBVIEW_LOAD_FAILED);

    // A good page takes the flag down and shows the window.
    load(inDomain("/courses"));
    EXPECT_TRUE(rig.lastLoadOk);
    EXPECT_FALSE(rig.window->m_noConnectionShownForWebView);
    EXPECT_EQ(rig.networkErrors->getCurrentState(), State::NEM_STATE_NORMAL);
    EXPECT_TRUE(rig.window->m_splashCloseFlags & MainWindow::SPLASH_PAGE_LOADED);
}

TEST_F(PageLifeCycleTest, FailedLoadsOutsideTheDomainsOrAfterSignInRaiseNoWindow)
{
    QSignalSpy changes(rig.networkErrors.get(), &clsNetworkErrorManager::on_stateChange);
    load(outside("/down"));
    EXPECT_FALSE(rig.lastLoadOk);
    EXPECT_FALSE(rig.noConnection->isVisible());
    EXPECT_FALSE(rig.window->m_noConnectionShownForWebView);

    rig.window->m_wasUserLoggedIn = true;
    load(inDomain("/down"));
    EXPECT_FALSE(rig.noConnection->isVisible());
    EXPECT_FALSE(rig.window->m_noConnectionShownForWebView);
    EXPECT_EQ(rig.networkErrors->getCurrentState(), State::NEM_STATE_WEBVIEW_LOAD_FAILED);
    EXPECT_FALSE(changes.isEmpty());
}

TEST_F(PageLifeCycleTest, AnErrorTitleIsRecordedAndEveryGoodPageShowsTheWindow)
{
    QSignalSpy changes(rig.networkErrors.get(), &clsNetworkErrorManager::on_stateChange);
    load(outside("/gateway"));
    EXPECT_TRUE(rig.lastLoadOk);
    ASSERT_EQ(states(changes), QList<int>{State::NEM_STATE_ERROR_TITLE});
    EXPECT_EQ(changes.first().at(1).toString(), QStringLiteral("Error indicated by title"));
    // Neither the splash nor the window were touched.
    EXPECT_FALSE(rig.window->m_splashCloseFlags & MainWindow::SPLASH_PAGE_LOADED);
    EXPECT_TRUE(rig.window->m_splashValuesPending);

    // More words make a good page; its show only settles the splash values.
    load(outside("/gateway-error"));
    EXPECT_EQ(rig.networkErrors->getCurrentState(), State::NEM_STATE_NORMAL);
    EXPECT_TRUE(rig.window->m_splashCloseFlags & MainWindow::SPLASH_PAGE_LOADED);
    EXPECT_FALSE(rig.window->m_splashValuesPending);
    EXPECT_FALSE(rig.window->isVisible());
    // The next good page shows the window.
    load(outside("/courses"));
    EXPECT_TRUE(rig.window->isVisible());
}

TEST_F(PageLifeCycleTest, ThePageAfterCreateCourseIsNotJudged)
{
    QSignalSpy changes(rig.networkErrors.get(), &clsNetworkErrorManager::on_stateChange);
    rig.window->m_ignoreNextWebviewLoadError = true;
    load(inDomain("/down"));
    EXPECT_FALSE(rig.window->m_ignoreNextWebviewLoadError);
    EXPECT_TRUE(changes.isEmpty());
    EXPECT_FALSE(rig.noConnection->isVisible());
    // The one after is judged again.
    load(inDomain("/down"));
    EXPECT_EQ(states(changes), QList<int>{State::NEM_STATE_WEBVIEW_LOAD_FAILED});
    EXPECT_TRUE(rig.noConnection->isVisible());
}

TEST_F(PageLifeCycleTest, TitleAndDomainRules)
{
    const struct
    {
        const char *title;
        bool error;
    } titles[] = {
        {"", true},
        {"bad gateway", true},
        {"BAD GATEWAY", true},
        {"Bad Gateway", true},
        {" bad gateway", false},
        {"bad gateway error", false},
        {"Sign In", false},
    };
    for (const auto &t : titles)
        EXPECT_EQ(rig.window->isErrorTitle(QString::fromLatin1(t.title)), t.error) << t.title;

    EXPECT_TRUE(rig.window->checkIfQuorixDomain(QStringLiteral("https://app") + MainWindow::URL_CONTAINS_QUORIX));
    EXPECT_TRUE(
        rig.window->checkIfQuorixDomain(QStringLiteral("https://www") + MainWindow::URL_CONTAINS_VELLED + "/x"));
    EXPECT_FALSE(
        rig.window->checkIfQuorixDomain(QStringLiteral("https://app") + MainWindow::URL_CONTAINS_QUORIX.toUpper()));
    EXPECT_FALSE(rig.window->checkIfQuorixDomain(rig.baseUrl()));
}

TEST_F(PageLifeCycleTest, ProgressIsLoggedAtTheEdgesOnly)
{
    LogCapture log;
    for (int value : {0, 1, 2, 3, 50, 89, 90, 100})
        rig.window->onWebViewLoadProgress(value);
    EXPECT_EQ(log.lines().filter(QStringLiteral("Progress:")),
              (QStringList{"Progress: 0", "Progress: 1", "Progress: 2", "Progress: 90", "Progress: 100"}));
}

// A page of each origin asks for notifications and shows the answer; setHtml
// gives the page its base address's origin, so no name needs to resolve. (The
// engine here has no capture devices: media requests never reach the window,
// so the kinds of feature are checked on the rule itself below.)
TEST_F(PageLifeCycleTest, FeaturesGoToTheWebApplicationsHttpsOriginsOnly)
{
    const struct
    {
        QString origin;
        const char *answer;
    } cases[] = {
        {QStringLiteral("https://app.quorix.example/"), "granted"},
        {QStringLiteral("https://quorix.example/"), "granted"},
        {QStringLiteral("https://WWW.Duruv.Example/"), "granted"},
        {QStringLiteral("https://www.quorix.example.attacker.net/"), "denied"},
        // Plain http, yet a secure context (a name below "localhost"): the
        // refusal is the window's, not the browser's.
        {inDomain("/"), "denied"},
    };
    const QString html = QStringLiteral("<html><head><title>asking</title></head><body><script>"
                                        "Notification.requestPermission().then(function (p) {"
                                        " document.title = 'answer:' + p; });</script></body></html>");
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.origin));
        const int before = rig.loadsFinished;
        rig.webView()->setHtml(html, QUrl(c.origin));
        EXPECT_TRUE(waitUntil(
            [&] { return rig.loadsFinished > before && rig.webView()->title().startsWith(QLatin1String("answer:")); }));
        EXPECT_EQ(rig.webView()->title(), QStringLiteral("answer:") + QLatin1String(c.answer));
    }
}

// Notifications go to the two domains over https; the camera and the
// microphone to the configured web application's origin only (here the
// cloud's), not to every host of the domains.
TEST_F(PageLifeCycleTest, OnlyTheWebApplicationsFeaturesAreGrantedAndOnlyToItsOrigins)
{
    using F = QWebEnginePage::Feature;
    const struct
    {
        const char *origin;
        F feature;
        bool granted;
    } cases[] = {
        {"https://quorix.example", F::Notifications, true},
        {"https://app.quorix.example:8443", F::Notifications, true},
        {"https://APP.QUORIX.EXAMPLE", F::Notifications, true},
        {"https://a.b.duruv.example", F::Notifications, true},
        {"https://app.quorix.example:8443", F::MediaVideoCapture, false},
        {"https://APP.QUORIX.EXAMPLE", F::MediaAudioCapture, false},
        {"https://a.b.duruv.example", F::MediaAudioVideoCapture, false},
        {"https://www.quorix.example.attacker.net", F::Notifications, false},
        {"https://evilquorix.example", F::Notifications, false},
        {"https://app.quorix.example.", F::Notifications, false},
        {"http://app.quorix.example", F::Notifications, false},
        {"wss://app.quorix.example", F::Notifications, false},
        {"https://app.quorix.example", F::DesktopVideoCapture, false},
        {"https://app.quorix.example", F::DesktopAudioVideoCapture, false},
        {"https://app.quorix.example", F::MouseLock, false},
        {"https://app.quorix.example", F::Geolocation, false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(rig.window->mayGrantFeature(QUrl(QString::fromLatin1(c.origin)), c.feature), c.granted)
            << c.origin << " feature " << int(c.feature);

    const QString cloudHttps = QStringLiteral("https://127.0.0.1:%1").arg(rig.cloud.port());
    const struct
    {
        QString origin;
        F feature;
        bool granted;
    } configured[] = {
        {rig.baseUrl(), F::MediaVideoCapture, true},
        {rig.baseUrl(), F::MediaAudioCapture, true},
        {rig.baseUrl(), F::MediaAudioVideoCapture, true},
        {rig.baseUrl(), F::DesktopVideoCapture, false},
        {QStringLiteral("http://127.0.0.1:1"), F::MediaVideoCapture, false},
        {cloudHttps, F::MediaAudioCapture, false},
        {QStringLiteral("http://localhost:%1").arg(rig.cloud.port()), F::MediaAudioCapture, false},
    };
    for (const auto &c : configured)
        EXPECT_EQ(rig.window->mayGrantFeature(QUrl(c.origin), c.feature), c.granted)
            << c.origin.toStdString() << " feature " << int(c.feature);
}

TEST_F(PageLifeCycleTest, ADownloadTheWebApplicationStartsGoesWhereTheInstructorSavesIt)
{
    QTemporaryDir chosenFolder;
    ASSERT_TRUE(chosenFolder.isValid());
    const QString chosen = chosenFolder.filePath(QStringLiteral("kept.csv"));
    const struct
    {
        QString saveAs; // empty: the instructor cancels
        QWebEngineDownloadRequest::DownloadState state;
    } cases[] = {
        {QString(), QWebEngineDownloadRequest::DownloadCancelled},
        {chosen, QWebEngineDownloadRequest::DownloadCompleted},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(qPrintable(c.saveAs));
        SaveDialogAnswerer dialogs(c.saveAs);
        QPointer<QWebEngineDownloadRequest> download = pageStartsDownload(QStringLiteral("127.0.0.1"));
        ASSERT_TRUE(download);
        ASSERT_TRUE(waitUntil([&] { return download && download->isFinished(); }));
        EXPECT_EQ(download->state(), c.state);
        EXPECT_EQ(dialogs.titles, QStringList{QStringLiteral("Save a file from ") + rig.baseUrl()});
        EXPECT_EQ(dialogs.proposed, QStringList{downloadFolder.filePath(QStringLiteral("report.csv"))});
        EXPECT_TRUE(holdsNothing(downloadFolder));
        const QStringList kept = QDir(chosenFolder.path()).entryList(QDir::Files | QDir::Hidden);
        if (c.saveAs.isEmpty()) {
            EXPECT_TRUE(kept.isEmpty()) << qPrintable(kept.join(QLatin1Char(',')));
            continue;
        }
        EXPECT_EQ(kept, QStringList{QStringLiteral("kept.csv")});
        QFile saved(chosen);
        ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
        EXPECT_EQ(saved.readAll(), QByteArray("a,b\n1,2\n"));
    }
}

// The save dialog names where the file comes from, which need not be the
// web application's page that offers it, and proposes its name without the
// characters that would make it read as another.
TEST_F(PageLifeCycleTest, TheSaveDialogNamesTheFilesOwnOriginAndAPlainName)
{
    rig.webView()->page()->profile()->setDownloadPath(downloadFolder.path());
    const QString files = QStringLiteral("http://files.localhost:%1").arg(rig.cloud.port());
    rig.cloud.setReply(
        "GET", "/invoice",
        TestCloudReply{200,
                       "application/octet-stream",
                       "MZ",
                       {{"Content-Disposition", "attachment; filename*=UTF-8''invoice%E2%80%AEfdp.exe"}}});
    rig.cloud.setReply("GET", "/offer-elsewhere",
                       pageWithTitle("offer", "<a id='file' href='" + files.toStdString() + "/invoice'>file</a>"));
    load(rig.baseUrl() + QStringLiteral("/offer-elsewhere"));
    SaveDialogAnswerer dialogs{QString()};
    QPointer<QWebEngineDownloadRequest> download;
    const QMetaObject::Connection seen =
        QObject::connect(rig.webView()->page()->profile(), &QWebEngineProfile::downloadRequested, rig.webView(),
                         [&](QWebEngineDownloadRequest *request) { download = request; });
    rig.webView()->page()->runJavaScript(QStringLiteral("document.getElementById('file').click()"));
    ASSERT_TRUE(waitUntil([&] { return download && download->isFinished(); }));
    QObject::disconnect(seen);
    EXPECT_EQ(dialogs.titles, QStringList{QStringLiteral("Save a file from ") + files});
    EXPECT_EQ(dialogs.proposed, QStringList{downloadFolder.filePath(QStringLiteral("invoicefdp.exe"))});
    EXPECT_TRUE(holdsNothing(downloadFolder));
}

TEST_F(PageLifeCycleTest, ADownloadAnotherHostsPageStartsIsRefusedUnasked)
{
    QTemporaryDir chosenFolder;
    ASSERT_TRUE(chosenFolder.isValid());
    SaveDialogAnswerer dialogs(chosenFolder.filePath(QStringLiteral("kept.csv")));
    LogCapture log;
    QPointer<QWebEngineDownloadRequest> download = pageStartsDownload(QStringLiteral("elsewhere.localhost"));
    ASSERT_TRUE(download);
    ASSERT_TRUE(waitUntil([&] { return download && download->isFinished(); }));
    EXPECT_EQ(download->state(), QWebEngineDownloadRequest::DownloadCancelled);
    EXPECT_TRUE(dialogs.titles.isEmpty()) << qPrintable(dialogs.titles.join(QLatin1Char(',')));
    EXPECT_TRUE(holdsNothing(downloadFolder));
    EXPECT_TRUE(holdsNothing(chosenFolder));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Download refused: report.csv")));
}

TEST_F(PageLifeCycleTest, WindowActivationSwitchesTheWindowCommands)
{
    QAction *close = rig.actions.actionList.value(ActionList::closeMainWindow);
    QAction *minimize = rig.actions.actionList.value(ActionList::miniMaximizeMainWindow);
    QAction *update = rig.actions.actionList.value(ActionList::checkForUpdate);
    ASSERT_TRUE(close && minimize && update);
    const auto enabled = [&] { return QList<bool>{close->isEnabled(), minimize->isEnabled(), update->isEnabled()}; };
    MainWindow *w = rig.window.get();

    w->handleWindowDeactivate();
    EXPECT_EQ(enabled(), (QList<bool>{false, false, false}));
    w->m_isUserLoggedIn = false;
    w->handleWindowActivate();
    EXPECT_EQ(enabled(), (QList<bool>{true, true, false}));
    w->m_isUserLoggedIn = true;
    w->handleWindowActivate();
    EXPECT_EQ(enabled(), (QList<bool>{true, true, true}));

    // During a class activation enables nothing.
    w->handleWindowDeactivate();
    w->m_courseMenuEnabled = false;
    w->handleWindowActivate();
    EXPECT_EQ(enabled(), (QList<bool>{false, false, false}));
}

TEST_F(PageLifeCycleTest, LoggedAddressesCarryNoTokenAndNoUserInformation)
{
    const struct
    {
        const char *url;
        const char *shown;
    } cases[] = {
        {"https://qa:pw@app.quorix.example/#/qtlaunch/Tok123", "https://app.quorix.example/#/qtlaunch/<LOGIN_TOKEN>"},
        {"https://app.quorix.example/qtlaunch/Tok123?state=active",
         "https://app.quorix.example/qtlaunch/<LOGIN_TOKEN>?state=active"},
        {"https://app.quorix.example/#?qt.app.action.login.token=Tok123", "(address with login token not logged)"},
        {"https://app.quorix.example/#/courses", "https://app.quorix.example/#/courses"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MainWindow::webUrlForLog(QString::fromLatin1(c.url)), QString::fromLatin1(c.shown)) << c.url;

    LogCapture log;
    for (QEvent::Type type :
         {QEvent::ApplicationActivate, QEvent::ApplicationDeactivate, QEvent::ApplicationStateChange}) {
        QEvent e(type);
        rig.window->event(&e);
    }
    EXPECT_TRUE(log.has("appact") && log.has("appdeact") && log.has("appsc"));
}

} // namespace
