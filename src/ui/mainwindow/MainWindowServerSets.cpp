// The main window's static texts: the query-item vocabulary shared with the
// web application, page and menu titles, the product's web pages, the two
// page-token scripts and the web application's address per server set.

#include "ui/mainwindow/MainWindow.h"

#include "api/clsVellConnectionManager.h"

#include <QLatin1Char>

namespace {

// Web application hosts are deployment configuration of the same form as the
// REST hosts: "https://app.<environment>.<domain>", production without an
// environment part. The basic-authentication credentials of the QA,
// development and beta hosts are deployment secrets, never built into the
// program, so their user-information forms carry none here.
QString webAppHost(const char *environment)
{
    QString url = QStringLiteral("https://app");
    if (*environment)
        url += QLatin1Char('.') + QLatin1String(environment);
    return url + QStringLiteral(".quorix.example");
}

const QString kBridgeProductSite = QStringLiteral("https://www.quorix.example");

} // namespace

// Page -> application and application -> page items.
const QString MainWindowTexts::UI_PROPERTY_NAME_SCREEN_TITLE = QStringLiteral("qt.ui.title");
const QString MainWindowTexts::UI_PROPERTY_NAME_SCREEN_HEIGHT = QStringLiteral("qt.ui.height");
const QString MainWindowTexts::UI_PROPERTY_NAME_SCREEN_WIDTH = QStringLiteral("qt.ui.width");
const QString MainWindowTexts::LOGIN_PROPERTY_NAME_ACCESS_TOKEN = QStringLiteral("qt.app.action.login.token");
const QString MainWindowTexts::LOGIN_PROPERTY_NAME_REMEMBER_ME = QStringLiteral("qt.app.action.login.rememberme");
const QString MainWindowTexts::LOGIN_PROPERTY_NAME_FORGOT_PASSWORD = QStringLiteral("qt.app.action.login.forgotPWD");
const QString MainWindowTexts::BASE_PROPERTY_NAME_FREQUENCY_1 = QStringLiteral("qt.app.frequency1");
const QString MainWindowTexts::BASE_PROPERTY_NAME_FREQUENCY_2 = QStringLiteral("qt.app.frequency2");
const QString MainWindowTexts::BASE_PROPERTY_NAME_SCAN_FREQUENCY = QStringLiteral("qt.app.checkfrequency");
const QString MainWindowTexts::BASE_PROPERTY_NAME_SCAN_FREQUENCY_ACTIVE_VALUE = QStringLiteral("1");
const QString MainWindowTexts::BASE_PROPERTY_NAME_SCAN_FREQUENCY_SKIP_VALUE = QStringLiteral("0");
const QString MainWindowTexts::BASE_PROPERTY_NAME_SCAN_FREQUENCY_CONFLICT_FOUND_VALUE = QStringLiteral("2");
const QString MainWindowTexts::BASE_PROPERTY_NAME_CONNECTED = QStringLiteral("qt.app.base.connected");
const QString MainWindowTexts::BASE_PROPERTY_NAME_CONNECTED_VALUE = QStringLiteral("1");
const QString MainWindowTexts::BASE_PROPERTY_NAME_NOT_CONNECTED_VALUE = QStringLiteral("0");
const QString MainWindowTexts::BASE_PROPERTY_NAME_FIRMWARE_VERSION = QStringLiteral("qt.app.base.version");
const QString MainWindowTexts::COURSE_PROPERTY_NAME_ID = QStringLiteral("qt.app.session.courseid");
const QString MainWindowTexts::COURSE_PROPERTY_NAME_ARCHIVE = QStringLiteral("qt.app.action.courses.archived");
const QString MainWindowTexts::COURSE_PROPERTY_NAME_LASTACTION = QStringLiteral("lastAction");
const QString MainWindowTexts::COURSE_PROPERTY_VALUE_EVENT_END = QStringLiteral("eventEnd");
const QString MainWindowTexts::ACTION_PROPERTY_LAUNCH_URL_PRIVACY_POLICY =
    QStringLiteral("qt.app.action.user.privacypolicy");
const QString MainWindowTexts::ACTION_PROPERTY_LAUNCH_URL_REMOTE_NOTFOUND =
    QStringLiteral("qt.app.action.user.remote.notfound");
const QString MainWindowTexts::ACTION_PROPERTY_LAUNCH_URL_TERMS_OF_USE =
    QStringLiteral("qt.app.action.user.termsofuse");
const QString MainWindowTexts::ACTION_PROPERTY_LAUNCH_URL_GENERAL = QStringLiteral("qt.app.action.launchurl");
const QString MainWindowTexts::ACTION_PROPERTY_LAUNCH_URL_SSOLOGOUT = QStringLiteral("qt.app.action.fssologouturl");
const QString MainWindowTexts::EVENT_PROPERTY_JOIN_URL = QStringLiteral("qt.app.event.joinUrl");
const QString MainWindowTexts::DISPLAY_PROPERTY_NAME_RESOLUTION_WIDTH = QStringLiteral("qt.display.resolution.width");
const QString MainWindowTexts::DISPLAY_PROPERTY_NAME_RESOLUTION_HEIGHT = QStringLiteral("qt.display.resolution.height");
const QString MainWindowTexts::APP_PROPERTY_VERSION = QStringLiteral("qt.app.version");
const QString MainWindowTexts::LOGIN_PROPERTY_NAME_AUTOLOGIN_TARGET = QStringLiteral("/#/qtlaunch/:token:");

const QString MainWindowTexts::PAGE_TITLE_SIGNIN = QStringLiteral("Quorix Duruv Sign In");
const QString MainWindowTexts::PAGE_TITLE_CREATE_ACCOUNT = QStringLiteral("Quorix Duruv Create Account");
const QString MainWindowTexts::PAGE_TITLE_COURSES = QStringLiteral("Courses");
const QString MainWindowTexts::PAGE_TITLE_COURSES_AND_EVENTS = QStringLiteral("Courses & Events");
const QString MainWindowTexts::PAGE_TITLE_COURSE_SETTINGS = QStringLiteral("Quorix Duruv Course Settings");
const QString MainWindowTexts::PAGE_TITLE_EVENT_SETTINGS = QStringLiteral("Quorix Duruv Event Settings");
const QString MainWindowTexts::PAGE_TITLE_CREATE_COURSE = QStringLiteral("Create Course");
const QString MainWindowTexts::PAGE_TITLE_CREATE_EVENT = QStringLiteral("Create Event");

const QString MainWindowTexts::MENU_FILE = QStringLiteral("File");
const QString MainWindowTexts::MENU_WINDOW = QStringLiteral("Window");
const QString MainWindowTexts::MENU_HELP = QStringLiteral("Help");
const QString MainWindowTexts::MENU_COURSES = QStringLiteral("Courses");
const QString MainWindowTexts::MENU_SESSION = QStringLiteral("Session");
const QString MainWindowTexts::URL_WHATS_NEW = kBridgeProductSite + QStringLiteral("/whats-new-for-instructors");
const QString MainWindowTexts::URL_QUORIX_HELP = kBridgeProductSite + QStringLiteral("/support");
const QString MainWindowTexts::URL_VISIT_QUORIX_DOTCOM = kBridgeProductSite;
const QString MainWindowTexts::URL_SEND_QUORIX_FEEDBACK = kBridgeProductSite + QStringLiteral("/send-feedback");
const QString MainWindowTexts::URL_CONTAINS_QUORIX = QStringLiteral(".quorix.example");
const QString MainWindowTexts::URL_CONTAINS_VELLED = QStringLiteral(".duruv.example");

const QString MainWindowTexts::JS_GET_ACCESS_TOKEN = QStringLiteral(
    "try { if (window.sessionStorage) { var db = window.sessionStorage; value = db.getItem('access_token'); } "
    "else { value = ''; } } catch (e) { value = ''; }");

QString MainWindowTexts::jsSetAccessToken(const QString &token)
{
    // Inside a single-quoted script literal: backslashes first, then quotes.
    QString escaped = token;
    escaped.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    escaped.replace(QLatin1Char('\''), QStringLiteral("\\'"));
    return QStringLiteral("try { window.sessionStorage.setItem('access_token', '%1'); 'ok'; } "
                          "catch (e) { e && e.toString ? e.toString() : 'err'; }")
        .arg(escaped);
}

const QString MainWindowTexts::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_QA = webAppHost("qa");
const QString MainWindowTexts::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_DEV = webAppHost("dev");
const QString MainWindowTexts::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_BETA = webAppHost("beta");
const QString MainWindowTexts::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_PROD = webAppHost("");
const QString MainWindowTexts::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_QA_DEPRECATED = webAppHost("qa-legacy");
const QString MainWindowTexts::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_DEV_DEPRECATED = webAppHost("dev-legacy");
const QString MainWindowTexts::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_BETA_DEPRECATED = webAppHost("beta-legacy");
const QString MainWindowTexts::VELL_WEB_SERVER_URL_QA = VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_QA;
const QString MainWindowTexts::VELL_WEB_SERVER_URL_DEV = VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_DEV;
const QString MainWindowTexts::VELL_WEB_SERVER_URL_BETA = VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_BETA;
const QString MainWindowTexts::VELL_WEB_SERVER_URL_PROD = VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_PROD;
const QString MainWindowTexts::VELL_WEB_SERVER_URL_QA_DEPRECATED = VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_QA_DEPRECATED;
const QString MainWindowTexts::VELL_WEB_SERVER_URL_DEV_DEPRECATED =
    VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_DEV_DEPRECATED;
const QString MainWindowTexts::VELL_WEB_SERVER_URL_BETA_DEPRECATED =
    VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_BETA_DEPRECATED;

namespace {

// One server set's two base addresses.
struct WebServerSet
{
    const QString &withUserInfo;
    const QString &withoutUserInfo;
};

// Development (or its older twin) unless the selection names another set;
// selection 0 takes the configured address for both forms.
WebServerSet selectedWebServerSet()
{
    const bool older = clsVellConnectionManager::g_usePreAccountRevampUrls;
    switch (MainWindow::BRANCH_SELECTION) {
    case 0:
        return {MainWindow::g_webUrl, MainWindow::g_webUrl};
    case 1:
        return older ? WebServerSet{MainWindow::VELL_WEB_SERVER_URL_QA_DEPRECATED,
                                    MainWindow::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_QA_DEPRECATED}
                     : WebServerSet{MainWindow::VELL_WEB_SERVER_URL_QA,
                                    MainWindow::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_QA};
    case 3:
        return older ? WebServerSet{MainWindow::VELL_WEB_SERVER_URL_BETA_DEPRECATED,
                                    MainWindow::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_BETA_DEPRECATED}
                     : WebServerSet{MainWindow::VELL_WEB_SERVER_URL_BETA,
                                    MainWindow::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_BETA};
    case 4:
        return {MainWindow::VELL_WEB_SERVER_URL_PROD, MainWindow::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_PROD};
    default:
        return older ? WebServerSet{MainWindow::VELL_WEB_SERVER_URL_DEV_DEPRECATED,
                                    MainWindow::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_DEV_DEPRECATED}
                     : WebServerSet{MainWindow::VELL_WEB_SERVER_URL_DEV,
                                    MainWindow::VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_DEV};
    }
}

} // namespace

QString MainWindowTexts::getCurrentWebUrl()
{
    return selectedWebServerSet().withUserInfo;
}

QUrl MainWindow::getCurrentWebUrlWithoutUserInfo() const
{
    // A configured address may still carry credentials; the page never gets them here.
    QUrl url(selectedWebServerSet().withoutUserInfo);
    url.setUserInfo(QString());
    return url;
}

bool MainWindowTexts::isCoursesListPageTitle(const QString &title)
{
    return title.compare(PAGE_TITLE_COURSES, Qt::CaseInsensitive) == 0
           || title.compare(PAGE_TITLE_COURSES_AND_EVENTS, Qt::CaseInsensitive) == 0;
}
