// The end of a course brings the main window back on the course list (an
// event after its survey or a pause); the class toolbar can ask for a
// course's settings page; the sign-in can hand over a course-list launch.

#include "ui/mainwindow/MainWindow.h"
#include "ui/mainwindow/MainWindowForm.h"

#include "api/clsFragmentPackedUrl.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellLogScrubber.h"
#include "ui/dialogs/dlgErrorRetryOnTop.h"
#include "platforms/AllocatorPolicy.h"
#include "platforms/PMNotifier.h"
#include "ui/events/eventSurveyModal.h"
#include "ui/reactions/MovingReactionDialog.h"
#include "ui/timer/timerDisplayDialog.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/qxlog.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QPointer>
#include <QRegularExpression>
#include <QTime>
#include <QTimer>
#include <QUrlQuery>
#include <QVariant>
#include <QVariantList>
#include <QWebEnginePage>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <utility>

namespace {

// Route and items of the course settings page.
const QString kCourseSettingsRoute = QStringLiteral("/courses/edit/");
const QString kCourseSettingsWidth = QStringLiteral("620");
const QString kCourseSettingsHeight = QStringLiteral("800");
const QString kUiAnimatedItem = QStringLiteral("qt.ui.animated");
const QString kUiAnimatedValue = QStringLiteral("1");
const QString kActiveTabItem = QStringLiteral("active_tab");
const QString kActiveTabAttendance = QStringLiteral("attendance_details");
// The course-list launch route and its screen.
const QString kQtLaunchRoute = QStringLiteral("/qtlaunch/");
const QString kLaunchStateItem = QStringLiteral("state");
const QString kLaunchStateActive = QStringLiteral("active");
const QString kLoginTokenPlaceholder = QStringLiteral("<LOGIN_TOKEN>");

// The unpacked address on another route, packed again.
QUrl packedOnRoute(const clsFragmentPackedUrl &unpacked, const QString &route)
{
    QUrl normal;
    normal.setScheme(unpacked.scheme());
    normal.setAuthority(unpacked.authority(), QUrl::TolerantMode);
    normal.setPath(route, QUrl::DecodedMode);
    if (!unpacked.m_query.isEmpty())
        normal.setQuery(unpacked.m_query);
    return clsFragmentPackedUrl::normalToFragmentPacked(normal);
}

// An address as it may be logged: no user information, no launch token,
// no credential-named items.
QString closeUrlForLog(const QUrl &url)
{
    QString text = url.toString(QUrl::RemoveUserInfo);
    static const QRegularExpression launchToken(QStringLiteral("(/qtlaunch/)[^/?&#]+"));
    text.replace(launchToken, QStringLiteral("\\1") + kLoginTokenPlaceholder);
    return clsVellLogScrubber::FilterOutSecurityInfo(text);
}

// The settings page of the course, keeping the page's other items.
QUrl courseSettingsUrl(const QUrl &liveUrl, const QString &courseId)
{
    clsFragmentPackedUrl packed(liveUrl);
    QUrlQuery &query = packed.m_query;
    for (const QString &name : {MainWindow::COURSE_PROPERTY_NAME_ID, MainWindow::UI_PROPERTY_NAME_SCREEN_WIDTH,
                                MainWindow::UI_PROPERTY_NAME_SCREEN_HEIGHT})
        query.removeAllQueryItems(name);
    query.addQueryItem(MainWindow::UI_PROPERTY_NAME_SCREEN_WIDTH, kCourseSettingsWidth);
    query.addQueryItem(MainWindow::UI_PROPERTY_NAME_SCREEN_HEIGHT, kCourseSettingsHeight);
    query.addQueryItem(MainWindow::UI_PROPERTY_NAME_SCREEN_TITLE, MainWindow::PAGE_TITLE_COURSE_SETTINGS);
    query.addQueryItem(kUiAnimatedItem, kUiAnimatedValue);
    query.removeAllQueryItems(kActiveTabItem);
    query.addQueryItem(kActiveTabItem, kActiveTabAttendance);
    return packedOnRoute(packed, kCourseSettingsRoute + courseId);
}
} // namespace

// The toolbar announced its end.
void MainWindow::onCloseCourse()
{
    IMainToolbarWindow *toolbar = getToolbar();
    const QString toolbarCourseId = toolbar ? toolbar->getCourseId() : QString();
    qCInfo(qxCategory).noquote() << "Done with course" << toolbarCourseId;
    m_courseOfRunningClass.clear();
    if (m_endClassFirstNotice)
        m_endClassFirstNotice->hide();
    if (!clsVellClassInfo::isCourseTypeEventStatic) {
        showAfterCourseClose();
        return;
    }
    const QString courseId = m_classInfo ? m_classInfo->courseId() : QString();
    const QString meetingId = toolbar ? toolbar->meetingId() : QString();
    const QString userId = toolbar ? toolbar->getUserId() : QString();
    qCDebug(qxCategory).noquote() << "is course type event="
                                  << "true"
                                  << ", courseId=" << courseId << ", meetingId=" << meetingId << ", userId=" << userId;
    qCDebug(qxCategory).noquote() << "getToolbar()->courseId()=" << toolbarCourseId;
    onCloseEventTypeCourse(courseId, meetingId, userId);
}

void MainWindow::onCloseEventTypeCourse(QString eventCourseId, QString eventMeetingId, QString eventUserId)
{
    qCDebug(qxCategory).noquote() << "onCloseEventTypeCourse"
                                  << "eventCourseId: " << eventCourseId;
    const bool toolbarFailed = m_eventToolbar && eventToolbar()->hadFatalError();
    const bool startCancelled = m_eventToolbar && eventToolbar()->wasClassStartCancelled();
    // An event whose start failed before its toolbar took it never ran: no survey.
    if (getHideEventSurveyFeatureFlag() || toolbarFailed || startCancelled || m_courseStartFailed
        || !m_eventSurveyModal) {
        showAfterEventCloseWithDelay();
        return;
    }
    m_eventSurveyModal->display(eventCourseId, eventMeetingId, eventUserId);
    m_surveyAwaitsEventEnd = true;
    m_surveyHeldForEventEnd = false;
    m_endedEventSurvey = {eventCourseId, eventMeetingId, eventUserId};
}

// Only an event the cloud ended shows its survey. One it refused brings the
// course list back at once, under the notice that says so; the window comes
// first, so that the application never stands without one. Once the cloud
// takes a retry of that end the survey comes back, as after an end taken at
// once, unless another course runs by then.
void MainWindow::handleClassEndAnswered(bool ended)
{
    qCDebug(qxCategory).noquote() << "handleClassEndAnswered"
                                  << "event ended:" << (ended ? "true" : "false");
    if (std::exchange(m_surveyHeldForEventEnd, false)) {
        if (ended && m_eventSurveyModal && !classKeepsSignIn()) {
            const EndedEventSurvey &survey = m_endedEventSurvey;
            m_eventSurveyModal->display(survey.courseId, survey.meetingId, survey.userId);
        }
        return;
    }
    if (!std::exchange(m_surveyAwaitsEventEnd, false))
        return;
    if (ended || !m_eventSurveyModal || !m_eventSurveyModal->isVisible())
        return;
    m_surveyHeldForEventEnd = true;
    // Closed as its own Skip closes it: the course list comes back as the
    // survey ends, and the survey's page goes until it shows again.
    m_eventSurveyModal->close();
}

void MainWindow::showAfterEventCloseWithDelay()
{
    qCDebug(qxCategory).noquote() << "showAfterEventCloseWithDelay";
    QTimer::singleShot(m_eventEndShowDelayMs, Qt::CoarseTimer, this, &MainWindow::showAndModifyUrl);
}

// Tells the page the event ended, then brings the window back.
void MainWindow::showAndModifyUrl()
{
    const QUrl before = ui->webEngineView->url();
    qCDebug(qxCategory).noquote() << "showAndModifyUrl"
                                  << "url before modifying: " << closeUrlForLog(before);
    clsFragmentPackedUrl packed(before);
    packed.m_query.removeAllQueryItems(COURSE_PROPERTY_NAME_ID);
    packed.m_query.addQueryItem(COURSE_PROPERTY_NAME_LASTACTION, COURSE_PROPERTY_VALUE_EVENT_END);
    const QUrl after = packed.getRebuilt();
    qCDebug(qxCategory).noquote() << "url after modifying: " << closeUrlForLog(after);
    ui->webEngineView->setUrl(after);
    showAfterCourseClose();
}

void MainWindow::showAfterCourseClose()
{
    m_surveyAwaitsEventEnd = false;
    PMNotifier::getInstance()->switchToForeground();
    switchMenu(MENU_SESSION, MENU_COURSES);
    // The page may have named another screen while the window was hidden
    // for the class (a sign-in during it): its title and size come now.
    if (!m_screenTitle.trimmed().isEmpty() && windowTitle().trimmed() != m_screenTitle.trimmed())
        refreshUi();
    showNormal();
    PMNotifier::getInstance()->_becomeMainWindow(winId());
    raise();

    if (!m_deferredInitialUrl.isEmpty()) {
        // Held back by the automatic sign-in; loaded once.
        const QUrl deferred(m_deferredInitialUrl);
        qCDebug(qxCategory).noquote() << "Loading return url" << closeUrlForLog(deferred);
        ui->webEngineView->setUrl(deferred);
        qCDebug(qxCategory).noquote()
            << "showAfterCourseClose"
            << QStringLiteral("ui->webEngineView->setUrl(QUrl(%1) at ").arg(closeUrlForLog(deferred))
            << QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
        m_deferredInitialUrl.clear();
    }

    if (m_reactionsWindow)
        m_reactionsWindow->stopDisplay();
    if (m_timerDisplayDlg)
        m_timerDisplayDlg->stopDisplay(true);
    platformReturnFreedMemoryAfter(this, ALLOCATOR_TRIM_AFTER_SHOW_MS);
}

void MainWindow::handleRequestOpenCourseSettings(QString courseId)
{
    qCInfo(qxCategory).noquote() << "handleRequestOpenCourseSettings"
                                 << "courseId=" << courseId;
    if (!ui || !ui->webEngineView) {
        qCWarning(qxCategory).noquote() << "handleRequestOpenCourseSettings"
                                        << "webEngineView gone; skip";
        return;
    }
    if (courseId.isEmpty()) {
        qCWarning(qxCategory).noquote() << "handleRequestOpenCourseSettings"
                                        << "empty courseId; skip";
        return;
    }
    if (m_startCourseAccessToken.isEmpty()) {
        qCWarning(qxCategory).noquote() << "handleRequestOpenCourseSettings"
                                        << "empty access token; aborting Review Settings nav";
        return;
    }

    // The token goes only into a document of the web application, checked
    // by the document that runs the store, apart from the page's own scripts.
    const QString store =
        QStringLiteral("(function () { var own = %1; if (own.indexOf(location.origin) < 0) "
                       "return ['', '']; return [String(location.href), String(eval(%2))]; })()")
            .arg(webApplicationOriginsScript(),
                 QString::fromUtf8(QJsonDocument(QJsonArray{jsSetAccessToken(m_startCourseAccessToken)})
                                       .toJson(QJsonDocument::Compact))
                     .mid(1)
                     .chopped(1));
    QPointer<MainWindow> guard(this);
    const QString courseIdCopy = courseId;
    ui->webEngineView->page()->runJavaScript(
        store, QWebEngineScript::ApplicationWorld, [guard, courseIdCopy](const QVariant &answer) {
            MainWindow *window = guard.data();
            if (!window || window->m_destroying)
                return;
            if (!window->ui || !window->ui->webEngineView) {
                qCWarning(qxCategory).noquote() << "handleRequestOpenCourseSettings cb: webEngineView gone; skip";
                return;
            }
            const QVariantList parts = answer.toList();
            const QUrl liveUrl =
                parts.size() == 2 ? QUrl(parts.at(0).toString()).adjusted(QUrl::RemoveUserInfo) : QUrl();
            if (!window->isWebApplicationAddress(liveUrl)) {
                qCWarning(qxCategory).noquote()
                    << "handleRequestOpenCourseSettings cb: the page shown is not the web application's; skip";
                return;
            }
            qCDebug(qxCategory).noquote()
                << "handleRequestOpenCourseSettings cb: sessionStorage.setItem result =" << parts.at(1).toString();

            // The page's own items, on the configured web address.
            const QUrl base = window->getCurrentWebUrlWithoutUserInfo();
            QUrl onBase = liveUrl;
            onBase.setScheme(base.scheme());
            onBase.setAuthority(base.authority());
            const QUrl target = courseSettingsUrl(onBase, courseIdCopy);
            qCInfo(qxCategory).noquote() << "handleRequestOpenCourseSettings cb: liveUrl=" << closeUrlForLog(liveUrl)
                                         << "navigating to" << closeUrlForLog(target);
            window->ui->webEngineView->setUrl(target);
        });
}

void MainWindow::continueShowCourseList()
{
    // Starts from the hidden sign-in view, which nothing loads: its address
    // is empty and the launch ends here.
    const QUrl source = ui->webLogin ? ui->webLogin->url() : QUrl();
    if (source.isEmpty())
        return;
    clsFragmentPackedUrl packed(source);
    for (const QString &name :
         {BASE_PROPERTY_NAME_SCAN_FREQUENCY, LOGIN_PROPERTY_NAME_AUTOLOGIN_TARGET, LOGIN_PROPERTY_NAME_ACCESS_TOKEN,
          LOGIN_PROPERTY_NAME_REMEMBER_ME, COURSE_PROPERTY_NAME_ID, BASE_PROPERTY_NAME_CONNECTED,
          BASE_PROPERTY_NAME_FREQUENCY_1, BASE_PROPERTY_NAME_FREQUENCY_2, DISPLAY_PROPERTY_NAME_RESOLUTION_WIDTH,
          DISPLAY_PROPERTY_NAME_RESOLUTION_HEIGHT, EVENT_PROPERTY_JOIN_URL})
        packed.m_query.removeAllQueryItems(name);
    packed.m_query.addQueryItem(kLaunchStateItem, kLaunchStateActive);
    const QUrl launch = packedOnRoute(packed, kQtLaunchRoute + m_webLoginAccessToken);
    ui->webEngineView->setUrl(launch);
    qCDebug(qxCategory).noquote() << "continueShowCourseList"
                                  << QStringLiteral("m_webEngineView->setUrl(%1) at ").arg(closeUrlForLog(launch))
                                  << QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));
    qCDebug(qxCategory).noquote() << "Set webEngineView's url to: " << closeUrlForLog(launch);
}
