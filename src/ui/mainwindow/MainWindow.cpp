// Construction and the start-up steps of the main window.

#include "ui/mainwindow/MainWindow.h"

#include "api/clsToolbarSinkGate.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellEndpointTable.h"
#include "checkforupdate/UpdaterGUI.h"
#include "config/QuorixVariables.h"
#include "config/clsSettings.h"
#include "featureflags/ReadFeatureFlags.h"
#include "implementations/ActionList.h"
#include "implementations/Controller.h"
#include "platforms/PMNotifier.h"
#include "ui/mainwindow/MainWindowForm.h"
#include "util/BridgeNavigationPage.h"
#include "util/VellDebugOutput.h"
#include "util/clsAppEventFilter.h"
#include "util/clsNetworkErrorManager.h"
#include "util/dlgDebugLogging.h"
#include "util/qxlog.h"

#include <QAction>
#include <QApplication>
#include <QCoreApplication>
#include <QFile>
#include <QMenuBar>
#include <QScreen>
#include <QStyle>
#include <QTextStream>
#include <QTimer>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

MainWindow *MainWindow::g_singleton = nullptr;
const QString MainWindow::CLIENT_TYPE = QStringLiteral("DESKTOP");
bool globalUpdaterRunningOnRequiredUpdate = false;

namespace {

// Update-check results that need nothing further at launch.
bool mainWindowUpdateResultIsSettled(int result)
{
    return result == 0 || result == 2 || result == 4 || result == 5;
}

const int kMainWindowUpdateServerError = -1;

} // namespace

MainWindow::MainWindow(QApplication *application, AboutApp *aboutApp, Controller *controller,
                       NoConnection *noConnection, UpdaterGUI *updaterWindow, IScreenshot *screenshot,
                       IDesignStyle *designStyle, ActionList *actionList, QuorixVariables *appVariables,
                       AppSettings *appSettings, ReadFeatureFlags *featureFlags, const QString &programPath,
                       QWidget *parent)
    : QMainWindow(parent)
    , ui(new MainWindowForm)
{
    // The arguments.
    m_application = application;
    m_aboutApp = aboutApp;
    m_baseController = controller;
    m_controller = controller;
    m_noConnection = noConnection;
    m_updaterGui = updaterWindow;
    m_screenshot = screenshot;
    m_designStyle = designStyle;
    m_actionList = actionList;
    m_appVariables = appVariables;
    m_appSettings = appSettings;
    m_readFeatureFlags = featureFlags;
    m_programPath = programPath;
    m_splashValuesPending = true;
    m_courseMenuEnabled = true;
    m_clientType = CLIENT_TYPE;

    setWindowFlags(windowFlags() & ~Qt::CustomizeWindowHint);
    // The feature-flag page starts loading with this window as owner.
    initFeatureFlags();
    // The form, the window's own profile and page.
    ui->setupUi(this);
    createWebProfileAndPage();
    ui->webLogin->hide();
    ui->webEngineView->show();
    setMinimumSize(540, 337);
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size(), availableScreenGeometry()));

    m_menuBar = new QMenuBar(nullptr);
    setMenuBar(m_menuBar);
    ui->verticalLayout->setContentsMargins(0, 0, 0, 0);
    m_settings = new clsSettings(QString(), nullptr);
    g_singleton = this;
    IMainWindow::g_singleton = this;

    // Launch URL, start-address override and JSON configuration.
    readLaunchArguments();
    const QString workingFolder = getWorkingFolderPath();
    m_urlAddFile = workingFolder + QStringLiteral("/url-add.txt");
    m_urlAdd = getUrlAddress(m_urlAddFile);
    qCDebug(qxCategory) << "url-add.txt:" << m_urlAdd;
    if (!m_jsonConfig.parseAndApplySettingsFromFile(workingFolder
                                                    + clsApplicationJSONConfigSettings::JSON_CONFIG_FILENAME))
        qCWarning(qxCategory) << "Failed to get settings:" << m_jsonConfig.lastError();

    loadAllFonts();
    PMNotifier::getInstance()->switchToForeground();
    PMNotifier::getInstance()->platformInitMainWindow(winId());

    // The REST core.
    connectRestCore();
    m_clientTag = clsVellEndpointTable::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER;

    preUpdateInit();
    if (m_updaterGui)
        m_updaterGui->setMainWindow(this);
    QTimer::singleShot(m_preUpdateInitContinueTimeoutMs, Qt::CoarseTimer, this, &MainWindow::preUpdateInitContinue);
    if (m_actionList) {
        if (QAction *quit = m_actionList->actionList.value(ActionList::quitApplication))
            connect(quit, &QAction::triggered, this, &MainWindow::handleExitApplication);
    }
    qCDebug(qxCategory) << "MainWindow"
                        << "ended";
}

MainWindow::~MainWindow()
{
    m_destroying = true;
    while (m_pageTokenWaitCursors > 0)
        setPageTokenWaitCursor(false);
    if (m_readFeatureFlags)
        m_readFeatureFlags->forgetMainWindow(this);
    releaseOnDestroy();
    {
        // From here other threads find no toolbar; the toolbars go with the
        // window's children, after their threads.
        clsToolbarSinkGate::Closed closed;
        m_mainToolbar = nullptr;
        m_eventToolbar = nullptr;
        if (g_singleton == this)
            g_singleton = nullptr;
        if (IMainWindow::g_singleton == this)
            IMainWindow::g_singleton = nullptr;
    }
    delete ui;
}

void MainWindow::runPageScript(QWebEnginePage *page, const QString &script,
                               const std::function<void(MainWindow *, const QVariant &)> &done)
{
    QPointer<MainWindow> self(this);
    page->runJavaScript(script, [self, done](const QVariant &answer) {
        if (self && !self->m_destroying)
            done(self.data(), answer);
    });
}

QRect MainWindow::availableScreenGeometry() const
{
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    return s ? s->availableGeometry() : QRect(QPoint(0, 0), size());
}

void MainWindow::createWebProfileAndPage()
{
    const auto logStorage = [](const char *format, QWebEngineProfile *profile) {
        qCDebug(qxCategory) << QString::fromLatin1(format).arg(profile->storageName(), profile->cachePath());
    };
    logStorage("loginStorageName=%1, loginCacheName=%2", ui->webLogin->page()->profile());
    logStorage("storageName=%1, cacheName=%2", ui->webEngineView->page()->profile());

    const QString profileName =
        QStringLiteral("%1-%2").arg(m_appVariables ? m_appVariables->ApplicationName : QString(), objectName());
    m_webEngineProfile = new QWebEngineProfile(profileName, this);
    auto *bridgePage = new BridgeNavigationPage(m_webEngineProfile, this);
    m_webEnginePage = bridgePage;
    ui->webEngineView->setPage(m_webEnginePage);
    // What the web application's own document tells of its changes, from its
    // first document on.
    connect(bridgePage, &BridgeNavigationPage::ownDocumentChanging, this,
            [this](const QUrl &url) { m_addressJudge.ownChangeTold(url); });
    connect(bridgePage, &BridgeNavigationPage::ownDocumentChangeWithdrawn, this,
            [this](const QUrl &url) { m_addressJudge.ownChangeWithdrawn(url); });
    connect(bridgePage, &BridgeNavigationPage::ownHistoryMoving, this,
            [this](const QUrl &url) { m_addressJudge.ownHistoryMoveTold(url); });
    connect(bridgePage, &BridgeNavigationPage::windowHistoryMoving, this,
            [this](const QUrl &url) { m_addressJudge.windowHistoryMoveTold(url); });
    bridgePage->watchOwnChanges(webApplicationOriginsScript());
    logStorage("storageName=%1, cacheName=%2", ui->webEngineView->page()->profile());
    if (QWebEngineCookieStore *cookies = m_webEngineProfile->cookieStore())
        connect(cookies, &QWebEngineCookieStore::cookieAdded, this, &MainWindow::handleCookieAdded);
}

void MainWindow::readLaunchArguments()
{
    const QStringList args = QCoreApplication::arguments();
    QStringList shown;
    for (const QString &arg : args)
        shown << clsAppEventFilter::argumentForLog(arg);
    qCDebug(qxCategory) << "args:" << shown << "len:" << args.size();
    if (args.size() < 2)
        return;
    parseLaunchUrl(QUrl(args.at(1)));
}

void MainWindow::parseLaunchUrl(const QUrl &url)
{
    m_launchUrl = url;
    qCDebug(qxCategory) << "launchUrl:" << clsAppEventFilter::urlForLog(url) << "scheme:" << url.scheme();
    if (url.scheme() != QLatin1String("vell2"))
        return;
    m_launchedByUrl = true;
    const QStringList parts = url.path(QUrl::FullyDecoded).split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // The path's first part is the login token: only the counts are logged.
    qCDebug(qxCategory) << "got vell url, authority:" << url.host() << "len:" << parts.size();
    if (url.authority() == QLatin1String("login") && parts.size() > 2) {
        m_launchToken = parts.at(0);
        m_launchDirective = parts.at(1);
        m_launchCourseId = parts.at(2);
        qCDebug(qxCategory) << "directive:" << m_launchDirective << "courseid:" << m_launchCourseId;
    } else {
        qCDebug(qxCategory) << "Unexpected authority or length < 3";
    }
}

void MainWindow::connectRestCore()
{
    m_connectionManager = new clsVellConnectionManager(m_appVariables, nullptr);
    connect(this, &MainWindow::loginTokenChanged, m_connectionManager, &clsVellConnectionManager::onLoginTokenChanged);
    connect(this, &MainWindow::emitLoginTokenReplaced, m_connectionManager,
            &clsVellConnectionManager::onResetLoginToken);
    connect(m_connectionManager, &clsVellConnectionManager::gotUserId, this, &MainWindow::onReceivedUserId);
    connect(m_connectionManager, &clsVellConnectionManager::gotSecretKey, this, &MainWindow::onReceivedSecretKey);
    connect(m_connectionManager, &clsVellConnectionManager::asyncRequestComplete, this,
            &MainWindow::onReceivedAutologinToken);
    connect(this, &MainWindow::ready, this, &MainWindow::onReadyReceived);
    connect(ui->webEngineView->page()->profile(), &QWebEngineProfile::downloadRequested, this,
            &MainWindow::handleDownloadRequested);
}

QString MainWindow::getUrlAddress(const QString &filePath)
{
    QFile file(filePath);
    if (!file.exists() || !file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    QTextStream in(&file);
    const QString line = in.readLine();
    file.close();
    return line;
}

void MainWindow::preUpdateInit()
{
    if (m_preUpdateInitDone)
        return;
    m_preUpdateInitDone = true;
    m_splashValuesPending = true;
    if (!VellDebugOutput::g_s)
        VellDebugOutput::CreateGlobalInstance(this);
    if (clsNetworkErrorManager *errors = clsNetworkErrorManager::g_singleton) {
        connect(errors, &clsNetworkErrorManager::on_stateChange, this, &MainWindow::handleNetworkErrorStateChanged);
        connect(errors, &clsNetworkErrorManager::on_suggestRetry, this, &MainWindow::handleNetworkRetrySuggestion);
    }
    qCDebug(qxCategory) << "preUpdateInit"
                        << "window size:" << size();
    platformInit();
}

void MainWindow::preUpdateInitContinue()
{
    qCDebug(qxCategory) << "preUpdateInitContinue";
    if (m_preUpdateInitContinueDone)
        return;
    m_preUpdateInitContinueDone = true;

    qCDebug(qxCategory) << "Continue";
    m_dlgDebugLogging = new dlgDebugLogging(m_appVariables, nullptr);
    connect(m_dlgDebugLogging, &dlgDebugLogging::debugLogClicked, this, &MainWindow::onDebugLogClicked);
    connect(m_connectionManager, &clsVellConnectionManager::on_updateResponseReceived, this,
            &MainWindow::handleUpdateInfo);

    const UpdateTestValues test = updateTestValues();
    QString caption;
    QString description;
    m_updateState = m_connectionManager->handleRequestUpdateInfo(
        m_appVariables, m_appSettings, test.testUpdates, test.isRequired, test.updateVersion, caption, description);
    if (m_controller) {
        m_controller->m_updatePending = m_updaterShowing;
        m_controller->m_updateCheckFailed = m_updateCheckFailed;
    }

    if (mainWindowUpdateResultIsSettled(m_updateState))
        return;
    if (m_updateState == kMainWindowUpdateServerError) {
        qCDebug(qxCategory) << "There is connection error with software update server";
        m_updateCheckFailed = true;
        if (m_controller)
            m_controller->m_updateCheckFailed = true;
    } else {
        globalUpdaterRunningOnRequiredUpdate = true;
        m_updaterShowing = true;
        qCDebug(qxCategory) << "Detected software update:" << m_updateState;
        if (m_controller)
            m_controller->m_updatePending = true;
    }
    emit ready(this);
}

void MainWindow::mainWindowInit()
{
    qCDebug(qxCategory) << "entry:"
                        << "mainWindowInit";
    postUpdateOutOfClassActivitiesInit();
    qCDebug(qxCategory) << "exit"
                        << "mainWindowInit"
                        << "vis:" << (isVisible() ? "true" : "false");
}

void MainWindow::postUpdateOutOfClassActivitiesInit()
{
    if (m_postUpdateOutOfClassActivitiesInitDone) {
        qCDebug(qxCategory) << "postUpdateOutOfClassActivitiesInit"
                            << "already done";
        return;
    }
    m_postUpdateOutOfClassActivitiesInitDone = true;
    qCDebug(qxCategory) << "postUpdateOutOfClassActivitiesInit"
                        << "entry";
    initWebEngineView();
    initWebLogin();
    webViewSetInitialUrl();
    qCDebug(qxCategory) << "postUpdateOutOfClassActivitiesInit"
                        << "exit";
}

void MainWindow::moveToCenter()
{
    qCDebug(qxCategory) << "moveToCenter";
    QSize target = size();
    const QRect available = availableScreenGeometry();
    if (available.width() < target.width()) {
        target.setWidth(available.width());
        qCDebug(qxCategory) << "width is more than available screen width. Setting to avaialble screen width";
    }
    if (available.height() < target.height()) {
        target.setHeight(available.height());
        qCDebug(qxCategory) << "Height is more than available screen height. Setting to avaialble screen height";
    }
    qCDebug(qxCategory) << "size :" << target;
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, target, available));
}
