// The course-start chain: the course chosen in the web application becomes a
// class on the toolbar of the course's kind, one asynchronous step at a time.
// Every step checks its preconditions again and stops with an "ignoring"
// line when one fails.

#include "ui/mainwindow/MainWindow.h"
#include "ui/mainwindow/MainWindowForm.h"

#include "api/clsVellClassInfo.h"
#include "featureflags/ReadFeatureFlags.h"
#include "implementations/Controller.h"
#include "platforms/IGlobalKeyPressEventTracker.h"
#include "platforms/PMNotifier.h"
#include "ui/dialogs/dlgUsbBaseAlert.h"
#include "ui/reactions/MovingReactionDialog.h"
#include "ui/timer/timerDisplayDialog.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QApplication>
#include <QCursor>
#include <QJsonObject>
#include <QJsonValue>
#include <QPointer>
#include <QTimer>
#include <QVariant>
#include <QVariantList>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

namespace {
// User-profile key of the keyboard-shortcut (accessibility) mode.
const QString kEnableKeyboardShortcutsKey = QStringLiteral("enableKeyboardShortcuts");

const char *courseBoolText(bool value)
{
    return value ? "true" : "false";
}
} // namespace

IMainToolbarWindow *MainWindow::getToolbar()
{
    // Reached from worker threads as well; it only reads the two pointers.
    // Asked for by every row a results list makes: it logs nothing.
    MainWindow *window = MainWindow::g_singleton ? MainWindow::g_singleton : this;
    if (clsVellClassInfo::isCourseTypeEventStatic)
        return window->eventToolbar();
    return window->mainToolbar();
}

// The page's access token, read in the page. A page still on its way to its
// token (its sign-in or refresh not answered yet) is asked again: a course
// started with no token would go out unauthorised and fail.
void MainWindow::onStartCourse(QString courseId)
{
    if (courseId.isEmpty()) {
        qCCritical(qxCategory).noquote() << "ignoring empty course id";
        return;
    }
    // The page's course list stays reachable during a class (its sign-in
    // page shows it): a pick there never starts the class a second time.
    if (courseIsPickedDuringClass(courseId))
        return;
    m_courseId = courseId;
    m_courseStartFailed = false;
    // An earlier event's survey no longer comes once its end is taken.
    m_surveyHeldForEventEnd = false;
    // The course goes to a toolbar the set-up builds.
    runHeldInClassSetUp();
    const quint64 start = ++m_courseStarts;
    awaitPageAccessToken([start](MainWindow *self, const QString &token) {
        if (start != self->m_courseStarts) {
            qCDebug(qxCategory) << "onStartCourse"
                                << "page token for an earlier course start, dropped";
            return;
        }
        self->continueStartCourseAfterReceivingLoginAccessToken(token);
    });
}

// One wait for the page's token: it ends once, by the page's answer or by
// its bound, whichever comes first.
struct MainWindow::PageTokenWait
{
    std::function<void(MainWindow *, const QString &)> done;
    QString stale;
    int waitMs = 0;
    bool busyCursor = true;
    bool waitLogged = false; // and the busy cursor set, for an instructor's wait
    bool finished = false;
    bool foreignLogged = false;
};

void MainWindow::awaitPageAccessToken(const std::function<void(MainWindow *, const QString &)> &done,
                                      const QString &stale, PageTokenWaiter waiter)
{
    if (waiter == PageTokenWaiter::ClickerUploader) {
        // One wait serves every uploader's ask, with the latest ask's answer
        // (a token stored since an earlier ask ends that one's answer) and
        // any token refused since counting as none.
        if (const std::shared_ptr<PageTokenWait> running = m_uploaderTokenWait.lock(); running && !running->finished) {
            running->done = done;
            if (!stale.isEmpty())
                running->stale = stale;
            return;
        }
    }
    auto wait = std::make_shared<PageTokenWait>();
    wait->done = done;
    wait->stale = stale;
    wait->busyCursor = waiter == PageTokenWaiter::Instructor;
    if (!wait->busyCursor)
        m_uploaderTokenWait = wait;
    wait->waitMs = wait->busyCursor ? m_pageAccessTokenWaitMs : PAGE_ACCESS_TOKEN_QUIET_WAIT_MS;
    // The bound holds though the page never answers (a renderer that hangs
    // or has died runs no script).
    QTimer::singleShot(wait->waitMs, this, [this, wait] {
        if (wait->finished)
            return;
        qCWarning(qxCategory) << "the page stored no access token in" << wait->waitMs << "ms";
        finishPageTokenWait(wait, QString());
    });
    readPageAccessToken(wait);
}

void MainWindow::finishPageTokenWait(const std::shared_ptr<PageTokenWait> &wait, const QString &token)
{
    if (wait->finished)
        return;
    wait->finished = true;
    if (wait->busyCursor && wait->waitLogged)
        setPageTokenWaitCursor(false);
    wait->done(this, token);
}

void MainWindow::readWebApplicationPageToken(const std::function<void(MainWindow *, const QString &, bool)> &done)
{
    if (!ui || !ui->webEngineView) {
        done(this, QString(), false);
        return;
    }
    // Run apart from the page's own scripts, and answered with the address
    // of the document that ran it: the view may show another host's page by
    // the time the script runs, whatever its address was when it was asked.
    static const QString script =
        QStringLiteral("(function () { var value = ''; try { if (window.sessionStorage) "
                       "value = window.sessionStorage.getItem('access_token') || ''; } catch (e) { value = ''; } "
                       "return [String(location.href), String(value)]; })()");
    QPointer<MainWindow> self(this);
    ui->webEngineView->page()->runJavaScript(
        script, QWebEngineScript::ApplicationWorld, [self, done](const QVariant &answer) {
            if (!self || self->m_destroying)
                return;
            const QVariantList parts = answer.toList();
            const bool webApplications =
                parts.size() == 2 && self->isWebApplicationAddress(QUrl(parts.at(0).toString()));
            done(self.data(), webApplications ? parts.at(1).toString() : QString(), webApplications);
        });
}

// The page holds the token the cloud refused and shows what it showed
// with it: loaded again, it meets the refusal itself and offers its sign-in.
void MainWindow::reloadPageForSignIn()
{
    qCInfo(qxCategory) << "the page holds the refused sign-in: loading it again for a new sign-in";
    if (ui && ui->webEngineView)
        ui->webEngineView->reload();
}

void MainWindow::readPageAccessToken(const std::shared_ptr<PageTokenWait> &wait)
{
    readWebApplicationPageToken([wait](MainWindow *self, const QString &read, bool webApplications) {
        if (wait->finished)
            return;
        // Another instructor's token, held by the page during the class, is
        // none for the class.
        const QString token =
            read == wait->stale || self->m_otherInstructorPageTokens.contains(read) ? QString() : read;
        if (!webApplications && !wait->foreignLogged) {
            wait->foreignLogged = true;
            qCInfo(qxCategory) << "the page shown is not the web application's: no access token read from it";
        }
        if (!token.isEmpty()) {
            self->finishPageTokenWait(wait, token);
            return;
        }
        if (!wait->waitLogged) {
            qCInfo(qxCategory) << "the page has no access token yet, waiting for it";
            wait->waitLogged = true;
            if (wait->busyCursor)
                self->setPageTokenWaitCursor(true);
        }
    });
    // Read again whether or not this read answers: a document replaced
    // while the script waited to run may never answer it.
    QTimer::singleShot(m_pageAccessTokenPollMs, this, [this, wait] {
        if (!wait->finished)
            readPageAccessToken(wait);
    });
}

// The busy cursor the toolbar also shows while a class starts; the window
// gives back what it still holds when it goes.
void MainWindow::setPageTokenWaitCursor(bool on)
{
    if (on) {
        ++m_pageTokenWaitCursors;
        QApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
    } else if (m_pageTokenWaitCursors > 0) {
        --m_pageTokenWaitCursors;
        QApplication::restoreOverrideCursor();
    }
}

void MainWindow::storePageAccessToken(const QString &token)
{
    if (token.isEmpty() || pageTokenWaitsForClassSignIn(token))
        return;
    adoptPageAccessToken(token);
}

void MainWindow::adoptPageAccessToken(const QString &token)
{
    if (token.isEmpty())
        return;
    // The token the class runs with from now on, also for its course
    // settings: a renewal after the cloud refused the start's replaces it.
    m_startCourseAccessToken = token;
    m_webLoginAccessToken = token;
    ++m_pageTokensStored;
    publishWebLoginAccessToken();
    // The clicker uploaders' wait for a token of the page has its answer.
    if (const std::shared_ptr<PageTokenWait> uploaders = m_uploaderTokenWait.lock())
        finishPageTokenWait(uploaders, token);
}

void MainWindow::renewWebLoginAccessToken(QObject *context, std::function<void()> done)
{
    QPointer<QObject> receiver(context);
    awaitPageAccessToken([receiver, done](MainWindow *self, const QString &token) {
        self->storePageAccessToken(token);
        if (receiver)
            done();
    });
}

// The token is kept for the course settings and never logged. It is
// also the bearer token every cloud client of the class reads from the
// window; the hidden sign-in view that would otherwise supply it loads no
// page, so without this every request of the class went out unauthorised.
bool MainWindow::continueStartCourseAfterReceivingLoginAccessToken(QString accessToken)
{
    m_startCourseAccessToken = accessToken;
    storePageAccessToken(accessToken);
    return continueStartCourse();
}

// A fresh class-information object asks for the course configuration.
bool MainWindow::continueStartCourse()
{
    if (m_courseId.isEmpty()) {
        qCCritical(qxCategory).noquote() << "ignoring empty course id";
        return false;
    }
    if (m_classInfo) {
        // Answers meant for the previous start must not reach this window.
        disconnect(m_classInfo, nullptr, nullptr, nullptr);
        m_classInfo->deleteLater();
    }
    m_classInfo = new clsVellClassInfo(this);
    connect(m_classInfo, &clsVellClassInfo::on_receivedSettingsPriorClass, this,
            &MainWindow::handleUpdatedCourseSettingsPriorClass);
    connect(m_classInfo, &clsVellClassInfo::on_failedToReceiveSettings, this, &MainWindow::handleFailedCourseSettings);

    if (!m_classInfo->handleRequestCourseConfigurations(m_courseId))
        qCCritical(qxCategory).noquote() << "Failed to submit getting course info request:" << m_courseId;
    return true;
}

// The configuration is in; the user profile comes next.
bool MainWindow::continueStartCourseAfterGettingCourseConfigurations()
{
    if (m_courseId.isEmpty()) {
        qCCritical(qxCategory).noquote() << "ignoring empty course id";
        return false;
    }
    if (!m_classInfo) {
        qCCritical(qxCategory).noquote() << "ignoring null m_classInfo";
        return false;
    }
    // The profile hands the course over once: the toolbar asks the same class
    // information for the profile again when the class starts.
    connect(m_classInfo, &clsVellClassInfo::on_receivedUserProfile, this, &MainWindow::handleReceivedUserProfile,
            Qt::SingleShotConnection);
    connect(m_classInfo, &clsVellClassInfo::on_failedToReceiveUserProfile, this, &MainWindow::handleFailedUserProfile);
    if (!m_classInfo->handleRequestUserProfile(m_courseId, m_classInfo->userId())) {
        qCCritical(qxCategory).noquote() << "Failed to submit getting user profile request:" << m_courseId;
        return false;
    }
    return true;
}

// The profile sets the keyboard-shortcut (accessibility) mode.
void MainWindow::handleReceivedUserProfile(QJsonDocument profile)
{
    const bool accessibilityBefore = globalAccessibility;
    const QJsonObject object = profile.object();
    if (object.contains(kEnableKeyboardShortcutsKey)) {
        const bool enabled = object.value(kEnableKeyboardShortcutsKey).toBool(false);
        IGlobalKeyPressEventTracker::getSingleton()->enableKeyboardShotcuts(enabled);
        globalAccessibility = enabled;
        qCDebug(qxCategory).noquote() << "keyboardShortcutsEnabled: " << courseBoolText(enabled);
        qCDebug(qxCategory).noquote() << "globalAccessibility: " << courseBoolText(globalAccessibility);
    }
    if (globalAccessibility != accessibilityBefore && MainWindow::g_singleton)
        MainWindow::g_singleton->reInitializeInClassUIs();
    continueStartCourseAfterGettingUserProfile();
}

// Base check, menus, hide, and the course goes to its toolbar.
bool MainWindow::continueStartCourseAfterGettingUserProfile()
{
    if (m_courseId.isEmpty()) {
        qCCritical(qxCategory).noquote() << "ignoring empty course id";
        return false;
    }
    if (!m_classInfo) {
        qCCritical(qxCategory).noquote() << "ignoring without current course configuration";
        return false;
    }

    Controller *controller = m_baseController;
    if (m_isUsbBaseConnected && controller && controller->isUSBBaseUsedByAnotherApplication()) {
        dlgUsbBaseAlert alert(controller, nullptr);
        alert.exec();
        if (alert.m_decision != DecisionOnErr::DECIDED_ON_ERR_CONTINUE)
            return false;
    }

    // Without a toolbar to take the course, hiding the window would leave
    // nothing on screen: the course list stays.
    IMainToolbarWindow *toolbar = getToolbar();
    if (!toolbar) {
        qCCritical(qxCategory).noquote() << "ignoring without a toolbar for the course";
        return false;
    }

    qCInfo(qxCategory).noquote() << "Starting course" << m_courseId;
    switchMenu(MENU_COURSES, MENU_SESSION);
    PMNotifier::getInstance()->switchToBackground();
    hide();
    m_courseOfRunningClass = m_courseId;
    toolbar->handleStartClass(m_courseId, m_classInfo);

    if (!m_reactionsWindow) {
        m_reactionsWindow = new MovingReactionDialog(m_settings);
        m_reactionsWindow->onSetUserId(m_classInfo->userId());
    }
    if (!m_timerDisplayDlg) {
        qCDebug(qxCategory).noquote() << "calling new timerDisplayDialog()";
        m_timerDisplayDlg = new timerDisplayDialog(nullptr, m_settings, m_userId, m_application);
    }
    return true;
}

void MainWindow::triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(MainWindow *window)
{
    if (m_readFeatureFlags)
        m_readFeatureFlags->triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(window);
}

// The start-course flags are read; the toolbar refreshes what they drive.
void MainWindow::callbackFromRolloutReadBLEFeatureFlagForStartCourse(bool)
{
    if (m_courseId.isEmpty()) {
        qCCritical(qxCategory).noquote() << "callbackFromRolloutReadBLEFeatureFlagForStartCourse"
                                         << "do not start a course due to empty course id";
        return;
    }
    if (!m_classInfo) {
        qCCritical(qxCategory).noquote() << "ignoring without current course configuration";
        return;
    }
    const bool isEvent = clsVellClassInfo::isCourseTypeEventStatic;
    IMainToolbarWindow *toolbar = isEvent ? eventToolbar() : mainToolbar();
    if (toolbar) {
        toolbar->updateQuestionTypesForToolbar(false);
        toolbar->handleUpdateUIElementsForToolbarOnGroupsFeatureFlagChange(true);
        toolbar->handleUpdateUIElementsForToolbarOnScreenCaptureFeatureFlagChange(false);
        toolbar->handleUpdateUIElementsForToolbarOnTimerOrReactionsFeatureFlagChange();
        if (!isEvent) {
            toolbar->updateMultiControllerFeatureFlag();
            toolbar->handleUpdateRosterAccessColumn();
        }
    }
    continueStartCourseAfterGettingFeatueFlags();
}

// The toolbar fetches the class status and runs the class.
bool MainWindow::continueStartCourseAfterGettingFeatueFlags()
{
    qCInfo(qxCategory).noquote() << "continueStartCourseAfterGettingFeatueFlags() " << m_courseId;
    if (!m_classInfo) {
        qCCritical(qxCategory).noquote() << "ignoring without current course configuration";
        return false;
    }
    IMainToolbarWindow *toolbar = getToolbar();
    if (toolbar)
        toolbar->handleContinueStartClass(m_courseId);
    return true;
}

// A new accessibility mode: each toolbar rebuilds in place what it built for
// the mode it had (focus, selector, menus, tab order), so a class that runs
// on it, or that it has just been handed, goes on.
void MainWindow::reInitializeInClassUIs()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    const struct
    {
        IMainToolbarWindow *toolbar;
        const char *line;
    } toolbars[] = {{mainToolbar(), "m_mainToolbar is not null"}, {eventToolbar(), "m_eventToolbar is not null"}};
    for (const auto &entry : toolbars) {
        if (!entry.toolbar)
            continue;
        qCDebug(qxCategory).noquote() << entry.line;
        if (entry.toolbar->isUIBuiltForAccessibility() != globalAccessibility)
            entry.toolbar->reInitializeUIs();
    }
}
