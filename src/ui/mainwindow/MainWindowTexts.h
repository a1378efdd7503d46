#pragma once
// The vocabulary the main window shares with the web application's page and
// the product's sites: the items of the page's address, the page and menu
// titles, the site's pages, the two page-token scripts and the web
// application's address per server set (MainWindowServerSets.cpp).
// MainWindow derives from it, so its callers name these as MainWindow's.

#include <QString>

struct MainWindowTexts
{
    // Query items the page and the application exchange through the page's address.
    static const QString UI_PROPERTY_NAME_SCREEN_TITLE;
    static const QString UI_PROPERTY_NAME_SCREEN_HEIGHT;
    static const QString UI_PROPERTY_NAME_SCREEN_WIDTH;
    static const QString LOGIN_PROPERTY_NAME_ACCESS_TOKEN;
    static const QString LOGIN_PROPERTY_NAME_REMEMBER_ME;
    static const QString LOGIN_PROPERTY_NAME_FORGOT_PASSWORD;
    static const QString BASE_PROPERTY_NAME_FREQUENCY_1;
    static const QString BASE_PROPERTY_NAME_FREQUENCY_2;
    static const QString BASE_PROPERTY_NAME_SCAN_FREQUENCY;
    static const QString BASE_PROPERTY_NAME_SCAN_FREQUENCY_ACTIVE_VALUE;
    static const QString BASE_PROPERTY_NAME_SCAN_FREQUENCY_SKIP_VALUE;
    static const QString BASE_PROPERTY_NAME_SCAN_FREQUENCY_CONFLICT_FOUND_VALUE;
    static const QString BASE_PROPERTY_NAME_CONNECTED;
    static const QString BASE_PROPERTY_NAME_CONNECTED_VALUE;
    static const QString BASE_PROPERTY_NAME_NOT_CONNECTED_VALUE;
    static const QString BASE_PROPERTY_NAME_FIRMWARE_VERSION;
    static const QString COURSE_PROPERTY_NAME_ID;
    static const QString COURSE_PROPERTY_NAME_ARCHIVE;
    static const QString COURSE_PROPERTY_NAME_LASTACTION;
    static const QString COURSE_PROPERTY_VALUE_EVENT_END;
    static const QString ACTION_PROPERTY_LAUNCH_URL_PRIVACY_POLICY;
    static const QString ACTION_PROPERTY_LAUNCH_URL_REMOTE_NOTFOUND;
    static const QString ACTION_PROPERTY_LAUNCH_URL_TERMS_OF_USE;
    static const QString ACTION_PROPERTY_LAUNCH_URL_GENERAL;
    static const QString ACTION_PROPERTY_LAUNCH_URL_SSOLOGOUT;
    static const QString EVENT_PROPERTY_JOIN_URL;
    static const QString DISPLAY_PROPERTY_NAME_RESOLUTION_WIDTH;
    static const QString DISPLAY_PROPERTY_NAME_RESOLUTION_HEIGHT;
    static const QString APP_PROPERTY_VERSION;
    // "/#/qtlaunch/:token:", appended to the web application's base address.
    static const QString LOGIN_PROPERTY_NAME_AUTOLOGIN_TARGET;

    // Page titles the page reports in "qt.ui.title".
    static const QString PAGE_TITLE_SIGNIN;
    static const QString PAGE_TITLE_CREATE_ACCOUNT;
    static const QString PAGE_TITLE_COURSES;
    static const QString PAGE_TITLE_COURSES_AND_EVENTS;
    static const QString PAGE_TITLE_COURSE_SETTINGS;
    static const QString PAGE_TITLE_EVENT_SETTINGS;
    static const QString PAGE_TITLE_CREATE_COURSE;
    static const QString PAGE_TITLE_CREATE_EVENT;

    // Menu titles, the product site's pages, the two web domains.
    static const QString MENU_FILE;
    static const QString MENU_WINDOW;
    static const QString MENU_HELP;
    static const QString MENU_COURSES;
    static const QString MENU_SESSION;
    static const QString URL_WHATS_NEW;
    static const QString URL_QUORIX_HELP;
    static const QString URL_VISIT_QUORIX_DOTCOM;
    static const QString URL_SEND_QUORIX_FEEDBACK;
    static const QString URL_CONTAINS_QUORIX;
    static const QString URL_CONTAINS_VELLED;

    // The page's access token in its session storage: the read script yields
    // the token or an empty text; the store script yields "ok" or the error.
    static const QString JS_GET_ACCESS_TOKEN;
    static QString jsSetAccessToken(const QString &token);

    // Web application base addresses per server set: with the credentials
    // the web engine presents, and without them; _DEPRECATED are the
    // pre-account-revamp hosts.
    static const QString VELL_WEB_SERVER_URL_QA;
    static const QString VELL_WEB_SERVER_URL_DEV;
    static const QString VELL_WEB_SERVER_URL_BETA;
    static const QString VELL_WEB_SERVER_URL_PROD;
    static const QString VELL_WEB_SERVER_URL_QA_DEPRECATED;
    static const QString VELL_WEB_SERVER_URL_DEV_DEPRECATED;
    static const QString VELL_WEB_SERVER_URL_BETA_DEPRECATED;
    static const QString VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_QA;
    static const QString VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_DEV;
    static const QString VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_BETA;
    static const QString VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_PROD;
    static const QString VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_QA_DEPRECATED;
    static const QString VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_DEV_DEPRECATED;
    static const QString VELL_WEB_SERVER_URL_WIHTOUT_USER_INFO_BETA_DEPRECATED;
    // Base address of the selected server set, with user information.
    static QString getCurrentWebUrl();

    // "Courses" or "Courses & Events", any letter case.
    static bool isCoursesListPageTitle(const QString &title);
    // What an item of the page's address asks for; None for any other name.
    enum class PageItem {
        None,
        ScreenHeight,
        ScreenWidth,
        ScreenTitle,
        LoginToken,
        RememberMe,
        Frequency1,
        Frequency2,
        CheckFrequency,
        CourseId,
        OpenUrl,
        JoinUrl,
        SsoLogout
    };
};
