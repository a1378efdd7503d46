#pragma once
// What the main window holds, one struct per concern in the order of
// MainWindow.h's blocks. Each is a base of MainWindow through
// MainWindowState, so the window's operations read and write the members as
// their own; what only the window touches is protected. Plain data and the
// intervals tests shorten: no behaviour here. GUI thread only.

#include "config/clsApplicationJSONConfigSettings.h"
#include "ui/mainwindow/MainWindowTexts.h"

#include <QCoreApplication>
#include <QHash>
#include <QList>
#include <QMap>
#include <QNetworkCookie>
#include <QPair>
#include <QPointer>
#include <QRect>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>

class AboutApp;
class ActionList;
class AppSettings;
class CaptureController;
class clsAccessTokenOwnerLookup;
class clsSettings;
class clsVellClassInfo;
class Controller;
class dlgDebugLogging;
class dlgErrorRetryOnTop;
class eventSurveyModal;
class IDesignStyle;
class IScreenshot;
class MovingReactionDialog;
class NoConnection;
class QApplication;
class QMenuBar;
class QuorixVariables;
class QWebEnginePage;
class QWebEngineProfile;
class ReadFeatureFlags;
class StateMachine;
class timerDisplayDialog;
class UpdaterGUI;
class UpToDate;

// Construction, start-up and the web view: what the window was handed, its
// web profiles and pages, the launch record, the start-up steps' guards.
struct MainWindowStartUpState
{
    QApplication *m_application = nullptr;
    AboutApp *m_aboutApp = nullptr;
    // The base controller with its signals (the same object as m_controller).
    Controller *m_baseController = nullptr;
    NoConnection *m_noConnection = nullptr;
    UpdaterGUI *m_updaterGui = nullptr;
    IScreenshot *m_screenshot = nullptr;
    IDesignStyle *m_designStyle = nullptr;
    ActionList *m_actionList = nullptr;
    QuorixVariables *m_appVariables = nullptr;
    AppSettings *m_appSettings = nullptr;
    ReadFeatureFlags *m_readFeatureFlags = nullptr;
    QString m_programPath;
    // The user settings store, created by the constructor, kept for the run.
    clsSettings *m_settings = nullptr;
    // The window's own persistent web profile and page (children of the window).
    QWebEngineProfile *m_webEngineProfile = nullptr;
    QWebEnginePage *m_webEnginePage = nullptr;
    QWebEngineProfile *m_webLoginProfile = nullptr;
    QWebEnginePage *m_webLoginPage = nullptr;
    QMenuBar *m_menuBar = nullptr;
    clsApplicationJSONConfigSettings m_jsonConfig;
    QString m_urlAddFile;
    QString m_urlAdd;
    // The launch record (first argument or a launch URL event).
    QUrl m_launchUrl;
    bool m_launchedByUrl = false;
    QString m_launchToken;
    QString m_launchDirective;
    QString m_launchCourseId;
    QString m_clientType;
    QString m_clientTag;
    int m_sessionType = 0;
    dlgDebugLogging *m_dlgDebugLogging = nullptr;
    // The start address (":token:" still in it) and whether it was loaded at once.
    QString m_startUrl;
    bool m_startUrlLoaded = false;
    // Web view life cycle.
    bool m_ignoreNextWebviewLoadError = false;
    bool m_noConnectionShownForWebView = false;
    // Once-guards of the start-up steps.
    bool m_preUpdateInitDone = false;
    bool m_preUpdateInitContinueDone = false;
    bool m_postUpdateOutOfClassActivitiesInitDone = false;
    // The launch update check's fallback and the sign-in waits; tests shorten them.
    static constexpr int PRE_UPDATE_INIT_CONTINUE_TIMEOUT_MS = 20000;
    static constexpr int AUTOLOGIN_TOKEN_WAIT_MS = 4000;
    static constexpr int MINIMUM_SPLASH_MS = 2000;
    int m_autologinTokenWaitMs = AUTOLOGIN_TOKEN_WAIT_MS;
    void setAutologinTokenWaitMs(int ms) { m_autologinTokenWaitMs = ms; }
    int m_minimumSplashMs = MINIMUM_SPLASH_MS;

    int m_preUpdateInitContinueTimeoutMs = PRE_UPDATE_INIT_CONTINUE_TIMEOUT_MS;
};

// Sign-in, tokens, splash and first show.
struct MainWindowSignInState
{
    // Splash completion bits.
    static constexpr unsigned int SPLASH_MAIN_PAGE_UP = 1;
    static constexpr unsigned int SPLASH_MINIMUM_TIME = 2;
    static constexpr unsigned int SPLASH_PAGE_LOADED = 4;

    QString m_loginToken;
    qint64 m_loginTokenTime = 0;
    QString m_autologinToken;
    qint64 m_autologinTokenTime = 0;
    // 0 waiting for an auto-login token, 1 one was taken, -1 the wait was given up.
    int m_autologinTokenWaitState = 0;
    // Login tokens of this run: each new one the page reports, each accepted auto-login token.
    int m_loginTokenCount = 0;
    QString m_userId;
    // Remember-me value last reported by the page.
    QString m_rememberMe;
    // Signed in to the web application; the second is never cleared.
    bool m_isUserLoggedIn = false;
    bool m_wasUserLoggedIn = false;
    // The start address held back while a launch directive starts its course.
    QString m_deferredInitialUrl;
    // Set by moves and resizes not flagged spontaneous; cleared when refreshUi places the window.
    bool m_windowPositionSet = false;
    // How long a loaded start address may go without the window showing; tests shorten it.
    static constexpr int MAIN_WINDOW_NOT_SHOWN_MS = 10000;
    int m_mainWindowNotShownMs = MAIN_WINDOW_NOT_SHOWN_MS;
    // Single-sign-on session cookies (name holds "shib"), removed at single-sign-on logout.
    QList<QNetworkCookie> m_ssoCookies;
    unsigned int m_splashCloseFlags = 0;
    bool m_splashDone = false;
    // The next show only connects the splash values.
    bool m_splashValuesPending = true;
    // Window geometry per page, keyed by the page title trimmed and upper-cased.
    QMap<QString, QRect> m_geometryByPageTitle;
};

// The web-page bridge: the page's address items acted on or refused, what
// the page reported and what was written to it.
struct MainWindowPageState
{
    // The once-per-address items the last address brought or still carried,
    // and the action items of an address a page sent the view to, refused
    // while the web application's document carries them on.
    QList<QPair<MainWindowTexts::PageItem, QString>> m_pageActionsDone;
    QList<QPair<MainWindowTexts::PageItem, QString>> m_pageActionsRefused;
    // Addresses refused (or carrying refused items) by the index of the
    // history entry shown then: going back or forward to one refuses it again.
    QMultiHash<int, QUrl> m_refusedHistoryEntries;
    // What the page last reported.
    QUrl m_lastUrl;
    QMap<QString, QUrl> m_urlByPageTitle;
    QString m_lastPageTitle;
    QString m_screenTitle;
    int m_minimumScreenWidth = 0;
    int m_minimumScreenHeight = 0;
    QString m_frequency1;
    QString m_frequency2;
    int m_pageLoginTokenCount = 0;
    // What has been written to the page since the last reset.
    int m_usbBaseStatusChangeCount = 0;
    bool m_baseIndicatorSent = false;
    bool m_baseUrlSent = false;
    bool m_displayInfoSent = false;
    bool m_frequenciesChecked = false;
    QString m_baseFirmwareVersion;
    unsigned int m_scanStatus = 0;
    int m_coursesDisplayedCount = 0;
};

// Menus, menu actions, shutdown and the about box.
struct MainWindowMenuState
{
    // A quit this soon after the end of a class is postponed by
    // QUIT_DELAY_AFTER_CLASS_END_MS; tests shorten the postponement.
    static constexpr qint64 QUIT_GUARD_AFTER_CLASS_END_MS = 2999;
    static constexpr int QUIT_DELAY_AFTER_CLASS_END_MS = 3000;
    void setQuitDelayAfterClassEnd(int ms) { m_quitDelayAfterClassEndMs = ms; }
    // Created at the first manual check that finds nothing newer.
    UpToDate *m_upToDateWindow = nullptr;
    bool m_aboutToggled = false;
    // The menus are in their out-of-class state.
    bool m_courseMenuEnabled = false;
    // The one-time clean-up has started.
    bool m_closing = false;
    // Coming move events to swallow (the page handling sets it).
    int m_ignoreMoveEventCount = 0;
    // Keeps the list of other applications' windows; not owned.
    CaptureController *m_captureController = nullptr;

protected:
    int m_quitDelayAfterClassEndMs = QUIT_DELAY_AFTER_CLASS_END_MS;
};

// Course start and close, the timer and reactions windows, the page's
// token read for a course, a session's end, an event's survey.
struct MainWindowClassState
{
    // Wait before the main window returns after an event ended (ms).
    static constexpr int MAIN_WINDOW_SHOW_DELAY_AFTER_EVENT_END_CONFIRMATION = 3000;
    // Tests shorten the wait.
    void setEventEndShowDelay(int ms) { m_eventEndShowDelayMs = ms; }
    timerDisplayDialog *m_timerDisplayDlg = nullptr;
    MovingReactionDialog *m_reactionsWindow = nullptr;
    bool m_reactionsVisibleBeforeCapture = false;
    bool m_timerVisibleBeforeCapture = false;
    // Class info of the latest course start; a new one at every start.
    clsVellClassInfo *m_classInfo = nullptr;
    QString m_courseId;
    // The page's access token as read at course start; never logged.
    QString m_startCourseAccessToken;
    // Page tokens course starts have stored as the bearer: a web-login read
    // issued before one of them answers too late to replace it.
    quint64 m_pageTokensStored = 0;
    // A page that has not stored its access token yet (its sign-in or refresh
    // still on the way) is read again this often, for at most this long,
    // before a course start or a class start goes on without a new one.
    static constexpr int PAGE_ACCESS_TOKEN_WAIT_MS = 10000;
    static constexpr int PAGE_ACCESS_TOKEN_POLL_MS = 250;
    // A clicker uploader that asks for the token keeps no one waiting: the
    // page's sign-in may take its time.
    static constexpr int PAGE_ACCESS_TOKEN_QUIET_WAIT_MS = 60000;
    void setPageAccessTokenWaitMs(int waitMs, int pollMs)
    {
        m_pageAccessTokenWaitMs = waitMs;
        m_pageAccessTokenPollMs = pollMs;
    }
    bool m_heldVotesQuitAnswered = false;       // quit chosen with clicker votes held
    bool m_sessionEndWaitedForClassEnd = false; // a SIGTERM waited for the class end's requests
    bool m_sessionEnding = false;               // a SIGTERM came
    std::function<void()> m_sessionEndExit = [] { QCoreApplication::exit(0); };
    // The course configuration or profile of the latest course start failed.
    bool m_courseStartFailed = false;

protected:
    int m_pageTokenWaitCursors = 0;
    int m_pageAccessTokenWaitMs = PAGE_ACCESS_TOKEN_WAIT_MS;
    int m_pageAccessTokenPollMs = PAGE_ACCESS_TOKEN_POLL_MS;
    // Course starts so far: a page read for an earlier one answers too late.
    quint64 m_courseStarts = 0;
    int m_eventEndShowDelayMs = MAIN_WINDOW_SHOW_DELAY_AFTER_EVENT_END_CONFIRMATION;
    // The event's survey is up while the cloud has not answered its end yet:
    // an end the cloud refuses takes it down.
    bool m_surveyAwaitsEventEnd = false;
    // The survey an end the cloud refused took down, shown again once a
    // retry of that end is taken.
    bool m_surveyHeldForEventEnd = false;
    struct EndedEventSurvey
    {
        QString courseId, meetingId, userId;
    };
    EndedEventSurvey m_endedEventSurvey;
};

// The in-class set-up: the state machine, the toolbars' guard, the wait for
// the window's first paint.
struct MainWindowInClassState
{
    StateMachine *m_stateMachine = nullptr;
    eventSurveyModal *m_eventSurveyModal = nullptr;
    bool m_postUpdateInClassActivitiesInitDone = false;
    bool m_initToolbarDone = false;
    static constexpr int IN_CLASS_SET_UP_PAINT_WAIT_MS = 2000;
    void setInClassSetUpPaintWaitMs(int ms) { m_inClassSetUpPaintWaitMs = ms; }

protected:
    // Owns what the in-class set-up creates (a child of the window, so it
    // goes with it); defined in MainWindowInClass.cpp.
    QObject *m_inClassObjects = nullptr;
    bool m_inClassSetUpHeld = false;
    int m_inClassSetUpPaintWaitMs = IN_CLASS_SET_UP_PAINT_WAIT_MS;
    // Watches the window's first exposure while the set-up waits.
    QObject *m_inClassSetUpPaintWatch = nullptr;
};

// A sign-in that ends while a class runs (MainWindowLogin.cpp).
struct MainWindowClassSignInState
{
    // The owner look-up of a sign-in during the class is asked again while
    // the cloud gives no answer, after a wait that doubles from the first up
    // to the longest.
    static constexpr int CLASS_SIGN_IN_CHECK_RETRY_MS = 1000;
    static constexpr int CLASS_SIGN_IN_CHECK_RETRY_MAX_MS = 8000;
    // A class token the cloud refused is asked about again after a wait that
    // doubles from the first up to the longest, while the refusal stands.
    static constexpr int REFUSED_CLASS_TOKEN_RECHECK_MS = 2000;
    static constexpr int REFUSED_CLASS_TOKEN_RECHECK_MAX_MS = 30000;

protected:
    quint64 m_refusedClassTokenWatches = 0;
    QString m_watchedRefusedClassToken;
    clsAccessTokenOwnerLookup *m_refusedClassTokenLookup = nullptr;
    QPointer<dlgErrorRetryOnTop> m_signInEndedNotice;
    std::function<void()> m_classEndAwaitsSignIn;
    // The page signed out during the class; the sign-out waits for its end.
    bool m_signOutHeldForClass = false;
    bool m_shownForSignInDuringClass = false;
    // The login token of the sign-in being checked, and the checks so far:
    // only the latest sign-in's answer decides.
    QString m_pendingClassLoginToken;
    quint64 m_classSignInChecks = 0;
    // Access tokens of other instructors the page held during this class:
    // every read of the page takes them for none until the class ends.
    QSet<QString> m_otherInstructorPageTokens;
    clsAccessTokenOwnerLookup *m_tokenOwnerLookup = nullptr;
    QPointer<dlgErrorRetryOnTop> m_classSignInNotice;
    int m_classSignInCheckRetryMs = CLASS_SIGN_IN_CHECK_RETRY_MS;
    int m_classSignInCheckRetryMaxMs = CLASS_SIGN_IN_CHECK_RETRY_MAX_MS;
    int m_classSignInCheckTimeoutMs = 0; // 0: the look-up's own
    // The course handed to a toolbar, until the toolbar closes it.
    QString m_courseOfRunningClass;
    QPointer<dlgErrorRetryOnTop> m_endClassFirstNotice;
};

struct MainWindowState : MainWindowStartUpState,
                         MainWindowSignInState,
                         MainWindowPageState,
                         MainWindowMenuState,
                         MainWindowClassState,
                         MainWindowInClassState,
                         MainWindowClassSignInState
{};
