// Application entry point: builds the application in its fixed order, runs the
// event loop and tears down what it holds.

#include "api/clsVellCourseSession.h"
#include "api/clsVellEndpointTable.h"
#include "capturecode/CaptureController.h"
#include "checkforupdate/NoConnection.h"
#include "checkforupdate/UpdateDownloadManager.h"
#include "checkforupdate/UpdaterGUI.h"
#include "checkforupdate/UpdaterMac.h"
#include "config/AppSettings.h"
#include "config/clsDeploymentSettings.h"
#include "config/clsLiveChannelSettings.h"
#include "featureflags/ReadFeatureFlags.h"
#include "config/QuorixVariables.h"
#include "data/clsQuestionGradeSynchronizer.h"
#include "implementations/ActionList.h"
#include "implementations/Controller.h"
#include "implementations/StyleSheet.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/AllocatorPolicy.h"
#include "platforms/PMNotifier.h"
#include "platforms/PlatformEnvironment.h"
#include "ui/dialogs/clsQmlErrorDialog.h"
#include "ui/dialogs/clsRetryDialogForm.h"
#include "ui/accessibility/customAccessibilityFactory.h"
#include "ui/mainwindow/clsVellSplash.h"
#include "ui/mainwindow/MainWindow.h"
#include "util/IMainWindow.h"
#include "util/SingleInstanceLock.h"
#include "util/VellDebugOutput.h"
#include "util/clsAppEventFilter.h"
#include "util/clsLoggerLoggly.h"
#include "util/clsNetworkErrorManager.h"
#include "util/clsTerminationSignal.h"
#include "util/clsURLLaunchSchemeUpdater.h"
#include "util/qxloghandler.h"
#include "util/qxlog.h"
#include "util/qxsystem.h"

#include <QAccessible>
#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QNetworkInterface>
#include <QPixmap>
#include <QQuickWindow>
#include <QScreen>
#include <QSslSocket>
#include <QStandardPaths>
#include <QSysInfo>
#include <QThread>
#include <QTimer>
#include <QWebEngineUrlScheme>

#include <memory>

namespace {

const char *const kInstallLauncherOption = "--install-launcher";
const int kDebugWindowShowDelayMs = 100;
// The clean-up of an installed update runs this long after start-up.
const int kPostInstallationDelayMs = 500;
// How long start-up lets the main window handle re-sent launch events.
const int kQueuedNotificationsMs = 150;

QString sizeText(const QSize &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

QString sizeText(const QSizeF &s)
{
    return QStringLiteral("%1x%2").arg(s.width()).arg(s.height());
}

QString geometryText(const QRect &r)
{
    return QStringLiteral("%1, %2, %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

void registerQrcScheme(QWebEngineUrlScheme &scheme)
{
    scheme.setFlags(QWebEngineUrlScheme::SecureScheme | QWebEngineUrlScheme::LocalAccessAllowed
                    | QWebEngineUrlScheme::ViewSourceAllowed | QWebEngineUrlScheme::CorsEnabled);
    QWebEngineUrlScheme::registerScheme(scheme);
}

// Where the application runs from and where it logs.
void logFolders(const QString &workingFolderAbs)
{
    const QString appDir = QCoreApplication::applicationDirPath();
    qCDebug(qxCategory) << appDir;
    qCDebug(qxCategory) << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    qCDebug(qxCategory) << QLibraryInfo::path(QLibraryInfo::LibrariesPath);
    qCDebug(qxCategory) << workingFolderAbs;
    qCDebug(qxCategory) << qxLogFileName;
    qCDebug(qxCategory) << "appDirPath=" << appDir;
    qCDebug(qxCategory) << "downloadsFolder=" << QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

void logScreen(const QScreen *screen)
{
    qCDebug(qxCategory) << "Screen name:" << screen->name();
    qCDebug(qxCategory) << "Screen manufacturer:" << screen->manufacturer();
    qCDebug(qxCategory) << "Screen model:" << screen->model();
    qCDebug(qxCategory) << "Information for screen:" << screen->name();
    qCDebug(qxCategory) << "  Available geometry:" << geometryText(screen->availableGeometry());
    qCDebug(qxCategory) << "  Available size:" << sizeText(screen->availableSize());
    qCDebug(qxCategory) << "  Available virtual geometry:" << geometryText(screen->availableVirtualGeometry());
    qCDebug(qxCategory) << "  Available virtual size:" << sizeText(screen->availableVirtualSize());
    qCDebug(qxCategory) << "  Depth:" << screen->depth() << "bits";
    qCDebug(qxCategory) << "  Geometry:" << geometryText(screen->geometry());
    qCDebug(qxCategory) << "  Logical DPI:" << screen->logicalDotsPerInch();
    qCDebug(qxCategory) << "  Logical DPI X:" << screen->logicalDotsPerInchX();
    qCDebug(qxCategory) << "  Logical DPI Y:" << screen->logicalDotsPerInchY();
    qCDebug(qxCategory) << "  Orientation:" << Orientation(screen->orientation());
    qCDebug(qxCategory) << "  Physical DPI:" << screen->physicalDotsPerInch();
    qCDebug(qxCategory) << "  Physical DPI X:" << screen->physicalDotsPerInchX();
    qCDebug(qxCategory) << "  Physical DPI Y:" << screen->physicalDotsPerInchY();
    qCDebug(qxCategory) << "  Physical size:" << sizeText(screen->physicalSize()) << "mm";
    qCDebug(qxCategory) << "  Primary orientation:" << Orientation(screen->primaryOrientation());
    qCDebug(qxCategory) << "  Refresh rate:" << screen->refreshRate() << "Hz";
    qCDebug(qxCategory) << "  Size:" << sizeText(screen->size());
    qCDebug(qxCategory) << "  Virtual geometry:" << geometryText(screen->virtualGeometry());
    qCDebug(qxCategory) << "  Virtual size:" << sizeText(screen->virtualSize());
    qCDebug(qxCategory) << "  DevicePixelRatio screen->devicePixelRatio():" << screen->devicePixelRatio();
}

// Thread, screens, system and (with the file log on) network.
void logDiagnostics()
{
    qCDebug(qxCategory) << "main()'s thread="
                        << QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
    const QList<QScreen *> screens = QGuiApplication::screens();
    qCDebug(qxCategory) << "Number of screens:" << screens.size();
    if (QScreen *primary = QGuiApplication::primaryScreen())
        qCDebug(qxCategory) << "Primary screen:" << primary->name();
    if (bLogFileOn) {
        for (const QScreen *screen : screens)
            logScreen(screen);
    }

    qCDebug(qxCategory) << "System Informations---------------------------";
    qCDebug(qxCategory) << "CPU Architecture : " << QSysInfo::currentCpuArchitecture();
    qCDebug(qxCategory) << "Product Type : " << QSysInfo::productType();
    qCDebug(qxCategory) << "Kernel Type : " << QSysInfo::kernelType();
    qCDebug(qxCategory) << "Kernel Version : " << QSysInfo::kernelVersion();
    qCDebug(qxCategory) << "Machine ID : " << QSysInfo::machineHostName();
    qCDebug(qxCategory) << "---------------------------";

    if (!bLogFileOn)
        return;
    qCDebug(qxCategory) << "Connected Network Informations---------------------------";
    const auto interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &nif : interfaces) {
        const auto flags = nif.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        const auto entries = nif.addressEntries();
        for (const QNetworkAddressEntry &entry : entries) {
            if (!entry.ip().toString().contains(QLatin1Char('.')))
                continue;
            qCDebug(qxCategory) << "Interface:" << nif.name();
            qCDebug(qxCategory) << "IP:" << entry.ip().toString();
            qCDebug(qxCategory) << "MAC:" << nif.hardwareAddress();
        }
    }
    qCDebug(qxCategory) << "---------------------------";
}

// The splash shows the window's lines and closes when the window
// shows; the event filter's events reach the window.
void connectMainWindow(MainWindow &w, clsVellSplash &splash, clsAppEventFilter &eventFilter)
{
    QObject::connect(&w, qOverload<const QString &, int, const QColor &>(&MainWindow::setSplashMsg), &splash,
                     qOverload<const QString &, int, const QColor &>(&clsVellSplash::showMessage));
    QObject::connect(&w, qOverload<int, const QString &, int, const QColor &>(&MainWindow::setSplashMsg), &splash,
                     qOverload<int, const QString &, int, const QColor &>(&clsVellSplash::showMessage));
    QObject::connect(&w, &MainWindow::ready, &splash, &clsVellSplash::finish);
    QObject::connect(&splash, &clsVellSplash::linkInvoked, &w, &MainWindow::onDebugLinkActivated);
    QObject::connect(&eventFilter, &clsAppEventFilter::on_UrlOpen, &w, &MainWindow::handleUrlOpen);
    QObject::connect(&eventFilter, &clsAppEventFilter::on_FileOpen, &w, &MainWindow::handleFileOpen);
    QObject::connect(&eventFilter, &clsAppEventFilter::on_WindowActivate, &w, &MainWindow::handleWindowActivate);
    QObject::connect(&eventFilter, &clsAppEventFilter::on_WindowDeactivate, &w, &MainWindow::handleWindowDeactivate);
}

// The main window stays hidden while the box is up and the process ends.
void showInstanceMessage(clsVellSplash &splash, MainWindow &mainWindow, const QString &text)
{
    mainWindow.m_updaterShowing = true;
    QMessageBox neverShown;
    splash.finish(&neverShown);
    QMessageBox::information(nullptr, QString(), text, QMessageBox::Ok);
}

// Sets the single-instance guard; false, with the exit code, when this copy
// must end.
bool guardSingleInstance(SingleInstanceLock &instanceGuard, const QString &key, clsVellSplash &splash,
                         MainWindow &mainWindow, int &exitCode)
{
    switch (instanceGuard.acquire(key)) {
    case SingleInstanceLock::Outcome::Acquired:
        return true;
    case SingleInstanceLock::Outcome::AlreadyRunning: {
        const QString text = SingleInstanceLock::alreadyRunningText();
        qCDebug(qxCategory) << Q_FUNC_INFO << text;
        showInstanceMessage(splash, mainWindow, text);
        exitCode = 0;
        return false;
    }
    case SingleInstanceLock::Outcome::CannotCheck:
        break;
    }
    qCDebug(qxCategory) << Q_FUNC_INFO << QStringLiteral("Instance lock error: %1").arg(instanceGuard.problem());
    showInstanceMessage(splash, mainWindow, instanceGuard.cannotCheckText());
    exitCode = -2;
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    platformFixAllocatorThresholds();
    // Before the application object.
    QT_WARNING_PUSH
    QT_WARNING_DISABLE_DEPRECATED
    QCoreApplication::setAttribute(Qt::AA_UseHighDpiPixmaps, true);
    QT_WARNING_POP
    QAccessible::installFactory(customAccessibilityFactory);
    qCDebug(qxCategory) << "Custom accessibility factory installed (buttons + combo boxes + custom lists + settings "
                           "lists + answer bars + data table cells + bar charts)";
    QGuiApplication::setHighDpiScaleFactorRoundingPolicy(Qt::HighDpiScaleFactorRoundingPolicy::Round);
    // The web engine reads its environment once, when it starts.
    platformPrepareEnvironment();
    QWebEngineUrlScheme qrcScheme("qrc");
    registerQrcScheme(qrcScheme);

    bool firstOptionPresent = false;
    qCDebug(qxCategory) << QStringLiteral("argc=%1").arg(argc);
    if (argc >= 1)
        qCDebug(qxCategory) << "exePath=" << argv[0];
    if (argc >= 2) {
        // The first argument can be a launch URL that carries a login token.
        qCDebug(qxCategory)
            << QStringLiteral("argv[1]=%1").arg(clsAppEventFilter::argumentForLog(QString::fromLocal8Bit(argv[1])));
        firstOptionPresent = true;
    }

    // The application object.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    qCDebug(qxCategory) << QStringLiteral("graphicsApi=%1").arg(static_cast<int>(QQuickWindow::graphicsApi()));
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath());
    QCoreApplication::addLibraryPath(QCoreApplication::applicationDirPath() + QStringLiteral("/plugins"));

    // Working folder and file log.
    clsLoggerLoggly logger;
    const QString workingFolder = IMainWindow::getWorkingFolderPath();
    QDir::setCurrent(workingFolder);
    qxLogFileStartupCheck(workingFolder);
    const QString workingFolderAbs = QDir(workingFolder).absolutePath();
    logFolders(workingFolderAbs);
    // Keys and service addresses of the deployment, shipped beside the bundle.
    clsDeploymentSettings::load(workingFolderAbs + QLatin1Char('/') + clsDeploymentSettings::FILENAME);
    clsLiveChannelSettings::loadFromDeployment();
    clsVellEndpointTable::applyDeploymentSettings();
    ReadFeatureFlags::applyDeploymentSettings();
    // The class session shows these when an attendance switch fails.
    clsVellCourseSession::setSwitchErrorDialogFactory(&clsQmlErrorDialog::createSwitchErrorDialog);
    clsVellCourseSession::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);
    clsQuestionGradeSynchronizer::setRetryDialogFactory(&clsRetryDialogForm::createRetryDialog);

    auto *identity = new QuorixVariables(&app);
    QCoreApplication::setOrganizationName(identity->OrganizationName);

    int exitCode = 0;

    // Long-lived services. The action table, the installer and
    // the update windows live until the end.
    auto *actionList = new ActionList(identity);
    auto *updaterModel = new UpdaterMac(actionList, identity);
    const bool updateToFinish = updaterModel->updating();
    qCDebug(qxCategory) << "updaterModel->updating()=" << (updateToFinish ? "true" : "false");
    ReadFeatureFlags featureFlagReader(identity);
    clsNetworkErrorManager networkErrorManager;
    const bool debugWindowPersisted = VellDebugOutput::WasPersisted();
    if (debugWindowPersisted) {
        VellDebugOutput::CreateGlobalInstance(nullptr);
        VellDebugOutput::SetGlobalDebugHandler();
    }
    clsAppEventFilter eventFilter(&app);
    app.installEventFilter(&eventFilter);
    clsURLLaunchSchemeUpdater::installLauncher(QStringLiteral("vell2"), QStringLiteral("VELL2 protocol"), argv[0]);

    if (firstOptionPresent) {
        const QString option = QString::fromLocal8Bit(argv[1]);
        if (option == QLatin1String(kInstallLauncherOption)) {
            qCritical() << "Started with" << option << "- exiting";
            QCoreApplication::processEvents();
            QCoreApplication::quit();
            return 0;
        }
        qCInfo(qxCategory) << "Started with argc" << argc << "argv[1]" << clsAppEventFilter::argumentForLog(option);
    }
    qDebug() << "macOS platformInitApp";
    PMNotifier::getInstance()->platformInitApp();

    // Splash, diagnostics and windows.
    const QPixmap splashImage(QStringLiteral(":/resources/images/splash_screen.png"));
    clsVellSplash splash(identity, splashImage, 'T');
    splash.setWindowFlags(splash.windowFlags() | Qt::WindowStaysOnTopHint);
    logDiagnostics();

    qInstallMessageHandler(nullptr);
    qCDebug(qxCategory) << "qInstallMessageHandler(0) is done";
    qInstallMessageHandler(myMessageOutputHandler);
    qCDebug(qxCategory) << "qInstallMessageHandler(myMessageOutputHandler) is done";

    auto *styleSheet = new StyleSheet();
    auto *noConnection = new NoConnection(&splash, styleSheet, nullptr);
    qCDebug(qxCategory) << "new NoConnection() is done";
    auto *appSettings = new AppSettings(identity->OrganizationIdentifier, identity->ApplicationFolderName, nullptr);
    qCDebug(qxCategory) << "appSettings->fileName()=" << appSettings->fileName();
    // The base controller registers the gateway's callbacks and the global
    // key combinations now; the main window hands it the base later.
    auto *controller = new Controller(actionList, nullptr);
    auto *downloadManager = new UpdateDownloadManager(updaterModel, identity, nullptr);
    auto *updaterWindow =
        new UpdaterGUI(nullptr, &splash, updaterModel, downloadManager, identity, actionList, appSettings, nullptr);
    qCDebug(qxCategory) << "new UpdaterGUI() is done";

    // The main window, built without showing.
    MainWindow w(&app, nullptr, controller, noConnection, updaterWindow, nullptr, styleSheet, actionList, identity,
                 appSettings, &featureFlagReader, QString::fromLocal8Bit(argv[0]), nullptr);

    // The splash, then the window's connections.
    splash.displaySplash();
    QCoreApplication::processEvents();
    connectMainWindow(w, splash, eventFilter);

    // Launch URLs and files that arrived before the window existed.
    const int queued = eventFilter.resendNotifications();
    if (queued > 0) {
        qDebug() << "queued notifications sent:" << queued;
        QCoreApplication::processEvents(QEventLoop::AllEvents, kQueuedNotificationsMs);
    }

    // The web view and the sign-in, unless an update comes first.
    qCDebug(qxCategory) << "MainWindow w() is done";
    if (!w.m_updaterShowing)
        w.mainWindowInit();
    w.connectSplashValues();
    qCDebug(qxCategory) << "MainWindow w.connectSplashValues() is done";

    // One running copy per version, unless this start finishes an
    // update (the old copy is quitting while the new one starts).
    SingleInstanceLock instanceGuard;
    if (updateToFinish) {
        updaterModel->registerCallbackPostInstall(nullptr);
        qCDebug(qxCategory) << "QTimer::singleShot(500, updaterModel, SLOT(postInstallation()))";
        QTimer::singleShot(kPostInstallationDelayMs, Qt::PreciseTimer, updaterModel, &IUpdater::postInstallation);
    } else if (!guardSingleInstance(instanceGuard, identity->VersionNumber, splash, w, exitCode)) {
        return exitCode;
    }

    // Running.
    if (debugWindowPersisted && VellDebugOutput::HasVisibleUI()) {
        QTimer::singleShot(kDebugWindowShowDelayMs, Qt::PreciseTimer, [] {
            if (VellDebugOutput::g_s)
                VellDebugOutput::g_s->show();
        });
    }
    qCDebug(qxCategory) << "pid:" << QCoreApplication::applicationPid();
    qInfo() << "Starting" << QGuiApplication::applicationDisplayName() << " pid:" << QCoreApplication::applicationPid();

    // The window-capture controller reads the window list once now.
    auto *captureController = new CaptureController(&w, workingFolderAbs);
    w.m_captureController = captureController;
    captureController->updateWindowList();

    QSslSocket tlsSocket;
    qCDebug(qxCategory) << "sslLibraryBuildVersionString()=" << QSslSocket::sslLibraryBuildVersionString();
    qCDebug(qxCategory) << "sslLibraryVersionString()=" << QSslSocket::sslLibraryVersionString();

    // A logout's SIGTERM ends the application as File → Quit does.
    clsTerminationSignal terminationSignal;
    QObject::connect(&terminationSignal, &clsTerminationSignal::requested, &w, &MainWindow::handleSessionEnd);

    FocusFrameManager::initialize();
    exitCode = app.exec();
    FocusFrameManager::cleanup();
    return exitCode;
}
