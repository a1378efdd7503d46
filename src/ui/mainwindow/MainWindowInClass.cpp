// The in-class set-up: screen capture, the survey dialog, the native menus,
// the USB base objects and the application state machine.

#include "ui/mainwindow/MainWindow.h"

#include "QuorixUSB/Implementations/quorixapi.h"
#include "QuorixUSB/Implementations/settingsapi.h"
#include "QuorixUSB/gateway/QuorixGateway.h"
#include "config/QuorixVariables.h"
#include "capturecode/clsSelectCapture.h"
#include "implementations/ActionList.h"
#include "implementations/BaseManagementEventsQt.h"
#include "implementations/Controller.h"
#include "implementations/ISendKeys.h"
#include "implementations/QuorixHID.h"
#include "implementations/SendKeysCrossPlatform.h"
#include "implementations/screenshot/Screenshot.h"
#include "ui/about/AboutApp.h"
#include "ui/events/eventSurveyModal.h"
#include "ui/statemachine/StateMachine.h"
#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "api/clsToolbarSinkGate.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellCourseSession.h"
#include "data/clsQuestionGradeSynchronizer.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/qxlog.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QStorageInfo>
#include <QTimer>
#include <QWindow>

#include <initializer_list>
#include <memory>

namespace {

// What the in-class set-up creates, released with the window in the reverse
// order of creation (the state machine first, the USB stack's threads joined
// before the objects they report to).
class InClassObjects : public QObject
{
public:
    using QObject::QObject;
    ~InClassObjects() override
    {
        stateMachine.reset();
        // The toolbars go after their threads and their course session have
        // let go of them, and before the objects they report to.
        for (const QPointer<IMainToolbarWindow> &toolbar : toolbars)
            retireToolbar(toolbar.data());
        // The window's close may already have released these two.
        delete eventSurvey.data();
        delete aboutApp.data();
        // The controller outlives the window: it must not call a deleted base.
        if (controller)
            controller->removeBaseInterface(hid.get());
        hid.reset();
        api.reset();
        baseEvents.reset();
        settingsApi.reset();
        sendKeys.reset();
        screenshot.reset();
    }

    std::unique_ptr<IScreenshot> screenshot;
    std::unique_ptr<ISendKeys> sendKeys;
    std::unique_ptr<SettingsAPI> settingsApi;
    std::unique_ptr<BaseManagementEventsQt> baseEvents;
    std::unique_ptr<QuorixAPI> api;
    std::unique_ptr<QuorixHID> hid;
    QPointer<Controller> controller; // where hid is registered
    QPointer<AboutApp> aboutApp;
    std::unique_ptr<StateMachine> stateMachine;
    QPointer<eventSurveyModal> eventSurvey;
    QList<QPointer<IMainToolbarWindow>> toolbars;

    // Stops the toolbar's threads, lets its course session go (which stops
    // the session's calls into it) and cuts every connection before it is
    // deleted.
    static void retireToolbar(IMainToolbarWindow *toolbar)
    {
        if (!toolbar)
            return;
        toolbar->cleanUp();
        toolbar->CourseDisconnectAndDelete();
        toolbar->hide();
        QObject::disconnect(toolbar, nullptr, nullptr, nullptr);
        delete toolbar;
    }
};

// The native menus: title and action indexes in order, -1 for a separator.
struct InClassMenu
{
    const QString *title;
    std::initializer_list<int> entries;
};

const InClassMenu kInClassMenus[] = {
    {&MainWindow::MENU_FILE, {ActionList::newCourse, ActionList::archivedCourses, -1, ActionList::closeMainWindow}},
    {&MainWindow::MENU_WINDOW, {ActionList::miniMaximizeMainWindow}},
    {&MainWindow::MENU_HELP,
     {ActionList::whatsNew, ActionList::checkForUpdate, ActionList::QuorixHelp, ActionList::debugLogging,
      ActionList::visitQuorixDotCom, ActionList::sendQuorixFeedback, ActionList::aboutApplication}},
};

// Tells the window once its native window is first exposed. The exposure
// paints the window before the queued call runs.
class FirstPaintWatch : public QObject
{
public:
    FirstPaintWatch(MainWindow *window, QWindow *native)
        : QObject(window)
        , m_window(window)
    {
        native->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && static_cast<QWindow *>(watched)->isExposed()) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(m_window, &MainWindow::runHeldInClassSetUp, Qt::QueuedConnection);
        }
        return false;
    }

private:
    MainWindow *m_window;
};

InClassObjects *inClassObjectsOf(QObject *&holder, QObject *window)
{
    if (!holder)
        holder = new InClassObjects(window);
    return static_cast<InClassObjects *>(holder);
}

} // namespace

void MainWindow::runInClassSetUpOncePainted()
{
    QWindow *native = windowHandle();
    const bool waitsForPaint = !m_postUpdateInClassActivitiesInitDone && isVisible() && native && !native->isExposed();
    if (!waitsForPaint) {
        postUpdateInClassActivitiesInit();
        return;
    }
    if (m_inClassSetUpHeld)
        return;
    m_inClassSetUpHeld = true;
    qCDebug(qxCategory) << "postUpdateInClassActivitiesInit"
                        << "after the first paint";
    m_inClassSetUpPaintWatch = new FirstPaintWatch(this, native);
    QTimer::singleShot(m_inClassSetUpPaintWaitMs, this, &MainWindow::runHeldInClassSetUp);
}

void MainWindow::runHeldInClassSetUp()
{
    if (!m_inClassSetUpHeld)
        return;
    m_inClassSetUpHeld = false;
    delete m_inClassSetUpPaintWatch;
    m_inClassSetUpPaintWatch = nullptr;
    postUpdateInClassActivitiesInit();
}

void MainWindow::postUpdateInClassActivitiesInit()
{
    if (m_postUpdateInClassActivitiesInitDone)
        return;
    m_postUpdateInClassActivitiesInitDone = true;
    InClassObjects *owned = inClassObjectsOf(m_inClassObjects, this);

    if (!m_screenshot) {
        owned->screenshot = std::make_unique<Screenshot>();
        m_screenshot = owned->screenshot.get();
        qCDebug(qxCategory) << "new Screenshot() is done";
    }

    initUsbGateway();
    initToolbar();
    initEasterEgg();
    initAppMenu();
    initFeatureFlagsContinue();

    const qint64 freeSpaceKb = QStorageInfo(QDir::currentPath()).bytesAvailable() / 1000;
    if (m_appVariables)
        m_appVariables->FreeDiskSpace = freeSpaceKb;
    qCDebug(qxCategory) << "free space of the working folder (KB):" << freeSpaceKb;

    clsSelectCapture *chooser = m_mainToolbar ? mainToolbar()->getSelectCapture() : nullptr;
    owned->sendKeys.reset(SendKeysCrossPlatform(chooser).factory());

    owned->settingsApi = std::make_unique<SettingsAPI>();
    owned->baseEvents = std::make_unique<BaseManagementEventsQt>();
    owned->api = std::make_unique<QuorixAPI>(owned->baseEvents.get(), owned->settingsApi.get());
    owned->hid =
        std::make_unique<QuorixHID>(owned->api.get(), owned->baseEvents.get(), owned->baseEvents.get(), nullptr);
    if (m_baseController) {
        m_baseController->addBaseInterface(owned->hid.get());
        owned->controller = m_baseController;
    }
    qCDebug(qxCategory) << "new Controller() is done";

    if (!m_aboutApp) {
        owned->aboutApp = new AboutApp(m_designStyle, m_appVariables);
        m_aboutApp = owned->aboutApp.data();
        qCDebug(qxCategory) << "new AboutApp() is done";
    }

    // The machine follows both toolbars' results windows.
    if (m_mainToolbar && m_eventToolbar) {
        owned->stateMachine = std::make_unique<StateMachine>(
            m_application, m_actionList, m_baseController, owned->baseEvents.get(), owned->settingsApi.get(),
            m_noConnection, m_updaterGui, this, owned->sendKeys.get(), m_screenshot, m_appVariables, m_appSettings);
        m_stateMachine = owned->stateMachine.get();
        if (m_baseController) {
            connect(m_stateMachine->engine(), &QStateMachine::started, m_baseController, &Controller::openConnections,
                    Qt::QueuedConnection);
        }
    } else {
        qCWarning(qxCategory) << "postUpdateInClassActivitiesInit: no toolbars, the state machine is not created";
    }

    if (m_mainToolbar)
        mainToolbar()->handleTriggerScreenCaptureWarning();
    qCDebug(qxCategory) << "postUpdateInClassActivitiesInit"
                        << "exit";
}

bool MainWindow::isInClassActivitiesInitDone() const
{
    return m_postUpdateInClassActivitiesInitDone;
}

bool MainWindow::isWebPageLoaded() const
{
    // The good-page handling is the one caller that adds this bit.
    return (m_splashCloseFlags & SPLASH_PAGE_LOADED) != 0;
}

void MainWindow::initUsbGateway()
{
    if (!m_baseController)
        return;
    Controller *controller = m_baseController;
    connect(controller, &Controller::remoteBaseConnectedSignal, this, &MainWindow::onUsbBaseStatusChanged);
    connect(controller, &Controller::remoteBaseDisconnectedSignal, this, &MainWindow::onUsbBaseStatusChanged);
    connect(controller, &Controller::remoteBaseFoundSignal, this, &MainWindow::onUsbBaseStatusChanged);
    connect(controller, &Controller::remoteBaseFrequenciesFreeSignal, this, &MainWindow::onUsbBaseFrequenciesChecked);
    connect(controller, &Controller::remoteBaseFrequenciesOccupiedSignal, this,
            &MainWindow::onUsbBaseFrequenciesChecked);
    connect(controller, &Controller::checkBaseFirmwareAndNetworkPassed, this,
            &MainWindow::handleUsbBaseFirmwareAndNetworkPassed);
    connect(controller, &Controller::uploadCredentialsChanged, this, &MainWindow::handleUploadCredentialsChanged);
    API_registerUploaderServices(quorixApplicationUploaderServices(m_connectionManager));
    keepHeldClickerVotes();
}

void MainWindow::initToolbar()
{
    if (m_initToolbarDone)
        return;
    m_initToolbarDone = true;
    qCDebug(qxCategory) << "called initToolbar()";

    InClassObjects *owned = inClassObjectsOf(m_inClassObjects, this);
    // The toolbar's notice that the sign-in ended offers this window's page.
    clsVellCourseSession::setSignInAgainHandler([window = QPointer<MainWindow>(this)] {
        if (window)
            window->showForSignInDuringClass();
    });
    clsVellCourseSession::setSignInEndedHandler([window = QPointer<MainWindow>(this)](const QString &refusedToken) {
        if (window)
            window->watchRefusedClassToken(refusedToken);
    });
    clsQuestionGradeSynchronizer::setSignInEndedTeller(
        [window = QPointer<MainWindow>(this)] { return window && window->tellSignInEnded("grading"); });
    // A toolbar handed in from outside (a test's) is kept.
    if (!m_mainToolbar)
        createClassToolbar();
    if (!m_eventToolbar)
        createEventToolbar();

    if (owned->eventSurvey)
        owned->eventSurvey->deleteLater();
    owned->eventSurvey = new eventSurveyModal();
    m_eventSurveyModal = owned->eventSurvey.data();
    // The instructor spent the wait on the survey: the course list comes back
    // at once, where the delay left the screen empty for three seconds more.
    connect(m_eventSurveyModal, &eventSurveyModal::on_endSurvey, this, &MainWindow::showAndModifyUrl);
}

void MainWindow::createClassToolbar()
{
    auto *toolbar = new clsMainToolbarWindow(m_actionList, m_baseController, m_screenshot, m_designStyle, this);
    {
        clsToolbarSinkGate::Closed closed; // other threads read it through the gate
        m_mainToolbar = toolbar;
    }
    // Only the class toolbar opens the course settings from the window.
    connect(toolbar, &clsMainToolbarWindow::on_requestOpenCourseSettings, this,
            &MainWindow::handleRequestOpenCourseSettings);
    setUpInClassToolbar(toolbar);
}

void MainWindow::createEventToolbar()
{
    auto *toolbar = new EventToolbar(m_actionList, m_baseController, m_screenshot, m_designStyle, this);
    {
        clsToolbarSinkGate::Closed closed; // other threads read it through the gate
        m_eventToolbar = toolbar;
    }
    setUpInClassToolbar(toolbar);
}

void MainWindow::setUpInClassToolbar(IMainToolbarWindow *toolbar)
{
    inClassObjectsOf(m_inClassObjects, this)->toolbars.append(toolbar);
    toolbar->init();
    toolbar->hide();
    if (!m_userId.isEmpty())
        toolbar->onSetUserId(m_userId);
    connect(toolbar, &IMainToolbarWindow::emitToolbarClosing, this, &MainWindow::onCloseCourse);
    connect(toolbar, &IMainToolbarWindow::on_classEndAnswered, this, &MainWindow::handleClassEndAnswered);
    if (m_connectionManager) {
        connect(m_connectionManager, &clsVellConnectionManager::gotUserId, toolbar, &IMainToolbarWindow::onSetUserId);
        // The profile slot is the toolbar's own (protected), reached by signature.
        connect(m_connectionManager, SIGNAL(on_receivedUserProfile(QString, QJsonDocument)), toolbar,
                SLOT(handleReceivedUserProfile(QString, QJsonDocument)));
    }
    connect(toolbar, &IMainToolbarWindow::on_receivedCourseSettings, this, &MainWindow::handleReceivedCourseSettings);
    connect(toolbar, &IMainToolbarWindow::on_startCourseSession, this, &MainWindow::handleSessionStarting);
    connect(toolbar, &IMainToolbarWindow::on_finishedWithCourseSession, this, &MainWindow::handleSessionEnded);
    connect(toolbar, &IMainToolbarWindow::on_readyToPoll, this, &MainWindow::handleReadyToPoll);
    connect(toolbar, &IMainToolbarWindow::on_closePollingQuestion, this, &MainWindow::handleQuestionEnded);
    connect(toolbar, &IMainToolbarWindow::on_closeQuizzingQuestion, this, &MainWindow::handleQuizzingEnded);
    if (m_application)
        connect(m_application, &QGuiApplication::screenRemoved, toolbar, &IMainToolbarWindow::handleScreenRemoved);
    toolbar->handleUpdateButtonImageFeatureFlagChanged(true);
    toolbar->show();
    toolbar->hide();
}

void MainWindow::initAppMenu()
{
    qCDebug(qxCategory) << "initAppMenu";
    if (!m_actionList)
        return;
    for (const InClassMenu &entry : kInClassMenus) {
        auto *menu = new QMenu(*entry.title, this);
        for (int index : entry.entries) {
            if (index < 0)
                menu->addSeparator();
            else
                menu->addAction(m_actionList->actionList.value(index));
        }
        addToCommonTopLevelMenu(menu);
    }
}
