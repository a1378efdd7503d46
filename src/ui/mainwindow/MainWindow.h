#pragma once
// The application's one top-level window: hosts the instructor web
// application, signs the instructor in, owns the REST core, the floating
// toolbars, the USB base objects and the application state machine, and
// carries the native menus. Its operations live in one source file per
// concern beside this header.

#include "api/ICloudMainWindow.h"
#include "capturecode/IApplicationWindowList.h"
#include "config/clsApplicationJSONConfigSettings.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/BridgeAddressJudge.h"
#include "util/clsNetworkErrorEvent.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QVariant>
#include <QJsonDocument>
#include <QMainWindow>
#include <QMap>
#include <QHash>
#include <QNetworkCookie>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QUrl>

#include <functional>
#include <memory>
#include <QWebEnginePage>

class QApplication;
class QMenu;
class QMenuBar;
class QNetworkAccessManager;
class QNetworkReply;
class QShortcut;
class QuorixVariables;
class QVBoxLayout;
class QWebEngineDownloadRequest;
class QWebEngineLoadingInfo;
class QWebEnginePage;
class QWebEngineProfile;
class QWebEngineView;
class AboutApp;
class ActionList;
struct AnswerBody;
class AppSettings;
struct AppWindowInfo;
class CaptureController;
class clsAccessTokenOwnerLookup;
class clsFragmentPackedUrl;
class clsSettings;
class clsVellClassInfo;
class clsVellConnectionManager;
class clsVellCourseSettings;
class Controller;
class dlgDebugLogging;
class dlgErrorRetryOnTop;
class dlgEasterEgg;
class eventSurveyModal;
class IDesignStyle;
class IScreenshot;
class MainWindowForm;
class MovingReactionDialog;
class NoConnection;
class ReadFeatureFlags;
struct RolloutUser;
class StateMachine;
class timerDisplayDialog;
class UpdaterGUI;
class UpToDate;

// Set by the launch update check when an update must be installed first.
extern bool globalUpdaterRunningOnRequiredUpdate;

class MainWindow : public QMainWindow, public ICloudMainWindow, public IApplicationWindowList
{
    Q_OBJECT

public:
    MainWindow(QApplication *application, AboutApp *aboutApp, Controller *controller, NoConnection *noConnection,
               UpdaterGUI *updaterWindow, IScreenshot *screenshot, IDesignStyle *designStyle, ActionList *actionList,
               QuorixVariables *appVariables, AppSettings *appSettings, ReadFeatureFlags *featureFlags,
               const QString &programPath, QWidget *parent = nullptr);
    ~MainWindow() override;

    // The one main window (null before it is constructed).
    static MainWindow *g_singleton;
    static const QString CLIENT_TYPE;

    // ---- Construction, start-up, web view and page life cycle ----
public:
    // The first line of a text file; empty when it cannot be read.
    static QString getUrlAddress(const QString &filePath);
    // Start-up steps; each runs its body once.
    void preUpdateInit();
    void mainWindowInit() override;
    void postUpdateOutOfClassActivitiesInit();
    // Centres the window on its screen, shrunk to the available area.
    void moveToCenter();
    void initWebEngineView();
    void initWebLogin();
    // The start address with ":token:" replaced by the preferred login token.
    QString getInitialWebEngineUrl() const;
    void loadWebViewWithInitialUrl() override;
    // The URL text lies in one of the web application's two domains (judges
    // failed loads only; it grants nothing).
    bool checkIfQuorixDomain(const QString &url) const;
    // A page of that origin gets the browser feature the web application
    // uses: notifications for an https origin in one of the web
    // application's two domains, the camera and the microphone for the
    // configured web application's origin only.
    bool mayGrantFeature(const QUrl &securityOrigin, QWebEnginePage::Feature feature) const;
    // The page title reports an error page (empty or "bad gateway").
    bool isErrorTitle(const QString &title) const;
    // Registers the embedded fonts; 0 when all registered, else the sum of failures.
    int loadAllFonts();
    static const QString FONT_RESOURCE_PREFIX;
    // The font files in registration order, relative to the font folder.
    static QStringList fontFiles();
    // Where loadAllFonts looks: the embedded resources unless pointed elsewhere.
    void setFontFolder(const QString &folder) { m_fontFolder = folder; }
    QString fontFolder() const { return m_fontFolder; }
    QString m_fontFolder = FONT_RESOURCE_PREFIX;
    bool event(QEvent *event) override;
    // A web address as a log line may show it: no user information, no token.
    static QString webUrlForLog(const QString &url);

public slots:
    void preUpdateInitContinue() override;
    void webViewSetInitialUrl();
    void onWebEngineViewLoadFinished(bool ok);
    void onWebViewLoadProgress(int progress);
    void onWebViewRenderProcessTerminated(QWebEnginePage::RenderProcessTerminationStatus terminationStatus,
                                          int exitCode);
    void onTimeoutMainWindowNotShown();
    void onDebugLogClicked(int loggingMode);
    void onFeaturePermissionRequested(const QUrl &securityOrigin, QWebEnginePage::Feature feature);
    void handleWebPageLoadingChanged(const QWebEngineLoadingInfo &loadingInfo);
    // A download the web application's own page starts goes where the
    // instructor picks in a save dialog that names the page's host (cancelled
    // with the dialog); one any other page starts is refused.
    void handleDownloadRequested(QWebEngineDownloadRequest *download);
    void handleUrlOpen(const QUrl &url);
    void handleFileOpen(const QString &file);
    void handleWindowActivate();
    void handleWindowDeactivate();
    void onDebugLinkActivated(const QString &link);

public:
    // The form: centralWidget, verticalLayout, webLogin (hidden), webEngineView.
    MainWindowForm *ui = nullptr;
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

private:
    void parseLaunchUrl(const QUrl &url);
    void readLaunchArguments();
    void createWebProfileAndPage();
    void connectRestCore();
    QRect availableScreenGeometry() const;
    void deferStartUrl(const QString &uid, const QString &secretKey, bool useSecretKey);
    void armAutologinWaitTimers();
    void startWebEngineImmediately();
    void handleFailedPageLoad();
    void handleGoodPageLoad(const QString &title);
public:
    // Runs a script in a page. Its answer reaches `done` only while this window
    // lives and is not being torn down: the page's destructor still delivers
    // pending answers, after the window's own members are gone.
    void runPageScript(QWebEnginePage *page, const QString &script,
                       const std::function<void(MainWindow *, const QVariant &)> &done);

private:
    bool m_destroying = false;

    // ---- Sign-in, tokens, splash and first show ----
public:
    void checkAndShowOptionalUpdateNotificationAfterLogin(QJsonDocument profile) override;

    // Login token store: the one place that feeds the REST core its token.
    void setLoginToken(const QString &loginToken);
    void signOutOfTheRestCore();
    // The auto-login token while it is newer than the login token, else the login token.
    QString getLoginToken() const;
    // The auto-login token whenever there is one (the start address uses it).
    QString getPreferredLoginToken() const;
    void setupAutologinTokenRequest();
    // Publishes m_webLoginAccessToken to the threads that send it (the live
    // channel, the clicker uploader, the workers); after each change of it.
    void publishWebLoginAccessToken();
    // The working folder's folder for clicker votes kept across a quit.
    static const QString HELD_CLICKER_VOTES_FOLDER;
    void keepHeldClickerVotes();
    // Sends what an earlier run left for the cloud, with the token held now;
    // at sign-in and when a class session starts or resumes.
    void replayHeldClickerVotes();
    // Where the clicker uploader posts, for the environment in use.
    struct ClickerUploadAddresses
    {
        QString serverUrl;
        QString remoteServiceUrl;
    };
    static ClickerUploadAddresses clickerUploadAddresses();
    // Asks before quitting while clicker votes are held; true when the
    // instructor chose to wait.
    bool heldClickerVotesKeepTheWindow();
    // Writes the remember-me choice and the access token of the signed-in user.
    void synchronizeRememberme();
    // Window title and size as the current page asks, geometry kept per page.
    void refreshUi();
    // Effective update state and the notice after sign-in.
    int showOptionalUpdateNotification();
    int getSoftwareUpdateStateBasedOnUserChoice();

public slots:
    void show() override;
    void hide() override;
    void connectSplashValues();
    void onMinimumSplashElapsed();
    void closeSplash(unsigned int addedFlags);
    void onReceivedUserId(QString userId);
    void onReceivedSecretKey(QString secretKey);
    void onReceivedAutologinToken(QJsonDocument autologinTokenDoc);
    void onTimeoutAutologinTokenWait();
    void onReadyReceived(QWidget *widget);
    void handleCookieAdded(const QNetworkCookie &cookie);
    void getWebLoginAccessToken();
    bool updateWebLoginAccessToken(QString accessToken);
    // The cloud refused the clicker uploader's credentials (the HTTP status),
    // or took its votes again (0): the network-error state, and the page's
    // newer token for the uploader.
    void handleUploadCredentialsChanged(int status);
    void handleUpdateInfo(QJsonDocument updateInfo);
    void onUsbBaseStatusChanged();
    void onUsbBaseFrequenciesChecked();

public:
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

private:
    // Loads the start address into the visible view and arms the not-shown check.
    void loadInitialUrlAndArmNotShownTimer();

    // ---- Web-page bridge, server sets, base status for the page ----
    // Written by the application state machine as the frequency check proceeds.
    Q_PROPERTY(unsigned int scanStatus READ getScanStatus WRITE setScanStatus)

public:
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
    QUrl getCurrentWebUrlWithoutUserInfo() const override;
    // getCurrentPusherKey / getCurrentPusherCluster: IMainWindow's selection.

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
    static PageItem pageItemOf(const QString &name);
    // The address lies on the web application's own origin (scheme, host and
    // port of the configured web address, or of the start-address override):
    // only such a page drives the window through its items.
    bool isWebApplicationAddress(const QUrl &url) const;
    // The items of the address that act rather than describe the page, as
    // (item, what it does) pairs, in every way the web application may read
    // the address: as the window reads it, and with the query's '+' read as
    // a space (which it then writes back percent-encoded). What an item does
    // is its trimmed value, an address to open or copy decoded as it is
    // opened or copied, so any form it is written in compares the same.
    static QList<QPair<PageItem, QString>> pageActionItemsOf(const QUrl &url);
    static QString pageActionEffect(PageItem item, const QString &value);
    // Which reported addresses come from the web application's own document.
    BridgeAddressJudge m_addressJudge{[this](const QUrl &url) { return isWebApplicationAddress(url); }};
    // The once-per-address items the last address brought or still carried,
    // and the action items of an address a page sent the view to, refused
    // while the web application's document carries them on.
    QList<QPair<PageItem, QString>> m_pageActionsDone;
    QList<QPair<PageItem, QString>> m_pageActionsRefused;
    // Addresses refused (or carrying refused items) by the index of the
    // history entry shown then: going back or forward to one refuses it again.
    QMultiHash<int, QUrl> m_refusedHistoryEntries;
    // The view's scripts reach the clipboard without the instructor's copy
    // only while it shows the web application's documents: off as another
    // host's navigation starts, and again as the view shows each document.
    void allowPageClipboard(bool allowed);
    // The origins ("scheme://host[:port]") of the web application's
    // addresses as a script's array literal.
    QString webApplicationOriginsScript() const;
    // The script that confines every frame of the web application's
    // documents, with the web application's origins as they are now.
    void installFrameSandbox();
    // Reads the access token of the page the view shows, in a world of the
    // application's own; `done` gets the token only when the document that
    // answered is the web application's (empty otherwise) and whether it was.
    void readWebApplicationPageToken(const std::function<void(MainWindow *, const QString &, bool)> &done);
    // "A"-"D" (trimmed, any case) as that letter, anything else as 0.
    static char getConvertFrequencyToChar(QString frequency);

    void setMinimumScreenHeight(const int &height);
    void setMinimumScreenWidth(const int &width);
    int getMinimumScreenHeight() const;
    int getMinimumScreenWidth() const;
    void setScreenTitle(const QString &title);
    QString getScreenTitle() const;
    void setLoginRememberMe(const QString &rememberMe);
    QString getLoginRememberMe() const;
    void setFrequency1(const QString &frequency);
    void setFrequency2(const QString &frequency);
    QString getFrequency1() const;
    QString getFrequency2() const;
    void setBaseFirmwareVersion(const QString &version);
    QString getBaseFirmwareVersion() const;

    void setScanStatus(unsigned int status);
    unsigned int getScanStatus() const;
    void handleScanConflicts(bool conflictFound);
    void scanFrequency(char letter1, char letter2);
    // The size of the screen that shows the window (left as given without one).
    void getDisplayResolution(int &width, int &height);

    // Shown to the page when no screen can be measured.
    static constexpr int DEFAULT_DISPLAY_WIDTH = 2736;
    static constexpr int DEFAULT_DISPLAY_HEIGHT = 1824;

public slots:
    void setUsbBaseIndicatorAndDisplayResolution(bool baseDetectionChanged);
    void setUsbBaseIndicatorAndDisplayResolution();
    void setUsbBaseIndicator(bool baseDetectionChanged);
    void setUsbBaseIndicator();
    void setDisplayResolution();

private slots:
    void onUrlChanged(const QUrl &url);

public:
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

private:
    void loadBridgeUrl(clsFragmentPackedUrl &packed);
    void writeBaseItems(clsFragmentPackedUrl &packed, bool baseDetectionChanged, const char *decisionName,
                        const char *otherName);
    void writeDisplayItems(clsFragmentPackedUrl &packed, bool withVersion, const char *logName);
    void appendFirmwareVersionItem(clsFragmentPackedUrl &packed);
    void handlePageTitle(const QString &title);
    void handlePageLoginToken(const QString &token);
    void handleJoinUrl(clsFragmentPackedUrl &packed, const QString &itemName, const QString &value);
    void handleSsoLogout(const QString &value);
    void showAfterPageTitle();
    // The course menus are off while a class or event toolbar is up: what the
    // page does then (titles, finished loads) leaves the window hidden behind it.
    bool pageMayShowWindow() const { return m_courseMenuEnabled; }

    // ---- Feature flags, hidden settings, diagnostic logging ----
public:
    // The feature-flag service's environment key of the selected server set.
    QString getCurrentRolloutKey() const override;
    // One getter per feature. Most are settled here; late attendance, roster
    // access and BLE are the reader's last answers (false until it answers).
    bool getSelectCaptureScreenFeatureFlag() const;
    bool getV2ScreenCaptureFeatureFlag() const;
    bool getHideEventSurveyFeatureFlag() const;
    bool getRemoteOnlyFeatureFlag() const;
    bool getResultsDeleteApiFeatureFlag() const;
    bool getUpdatePollSaAnswersAfterDeleteFeatureFlag() const;
    bool getTimerFeatureFlag() const;
    bool getReactionsFeatureFlag() const;
    bool getReactionsForEventsFeatureFlag() const;
    bool getMultiControllerFeatureFlag() const override;
    bool getTimerForEventsFeatureFlag() const;
    bool getRemovePelvarApiFeatureFlag() const;
    bool getLateAttendanceFeatureFlag() const override;
    bool getRosterAccessFeatureFlag() const override;
    bool getBLEFeatureFlag() const override;

    // Starts the reader's page (construction) / the profile request and the
    // override shortcut (in-class start-up).
    void initFeatureFlags();
    void initFeatureFlagsContinue();
    // Sends the user-profile request; false without a REST core.
    bool requestUserProfile();
    void handleUserProfileComplete(QNetworkReply *reply);
    void handleUserProfileResponse(QJsonDocument userProfile);
    // The reader's user from a user profile; missing or non-text entries stay empty.
    static RolloutUser rolloutUserFromProfile(const QJsonDocument &userProfile);
    // Course-start chain: the course settings arrived (argument type only declared here).
    void handleUpdatedCourseSettingsPriorClass(const clsVellCourseSettings &courseSettings);

    // Hidden developer settings.
    void initEasterEgg();
    void openEasterEggWindow();
    UpdateTestValues updateTestValues() const override;

public slots:
    void handleFFoverrideShortcutActivated();
    void proceedAfterInitToShowOverrideWindow();
    void handleUpdatedUserProfile(QJsonDocument userProfile);
    void handleFailedCourseSettings(QString failure);
    void handleFailedUserProfile(QString failure);

private slots:
    void handleEasterEggShortCutActivated();
    void handleDlgEasterEggClose(bool isConfigurationChanged);

public:
    // The next user-profile reply shows the reader's override window.
    static bool showFFWindow;
    QNetworkAccessManager *m_profileNetworkManager = nullptr;
    // Ctrl+Shift+Comma, enabled on the course list only.
    QShortcut *m_ffOverrideShortcut = nullptr;
    // The hidden settings (no parent, deleted with the window) and its
    // Ctrl+Shift+Period shortcut, whose signals pass on the sign-in page only.
    dlgEasterEgg *m_dlgEasterEgg = nullptr;
    QShortcut *m_easterEggKeyShortcut = nullptr;

    // ---- Menus, menu actions, shutdown, about box ----
public:
    // The destructor calls releaseOnDestroy() first (MainWindowShutdown.cpp).
    void releaseOnDestroy();
    void handleCloseApplication() override;

    // Native menus and their in-class / out-of-class states.
    QMenu *addToCommonTopLevelMenu(QMenu *menu);
    void switchMenu(const QString &fromDisable, const QString &toEnable);
    void disableCourseMenu();
    void enableCourseMenu();
    // Platform hooks.
    void makeItselfAsActiveAppForAddingMenu();
    void makeItselfAsActiveApp() override;
    void platformInit();
    // The capture chooser's list of other applications' windows.
    void updateApplicationWindowList() override;
    QList<AppWindowInfo> getAppWindowInfoList() override;
    // Shows and hides the about box once per run.
    void toggleAboutUIShowState();
    // The web application's launch route with the screen named by state.
    QUrl launchRouteUrl(const QString &loginToken, const QString &state) const;

    // A quit this soon after the end of a class is postponed by
    // QUIT_DELAY_AFTER_CLASS_END_MS; tests shorten the postponement.
    static constexpr qint64 QUIT_GUARD_AFTER_CLASS_END_MS = 2999;
    static constexpr int QUIT_DELAY_AFTER_CLASS_END_MS = 3000;
    void setQuitDelayAfterClassEnd(int ms) { m_quitDelayAfterClassEndMs = ms; }
    // How a session's end leaves the event loop once the window is closed.
    void setSessionEndExit(std::function<void()> exit) { m_sessionEndExit = std::move(exit); }

public slots:
    void newCourse();
    void archivedCourses();
    void continueNewCourseAfterReceivingLoginAccessToken(QString authProxyLoginAccessTokenFromWebSessionStorage);
    void continueArchivedCoursesAfterReceivingLoginAccessToken(QString authProxyLoginAccessTokenFromWebSessionStorage);
    void closeMainWindow();
    void toggleMiniMaximizeMainWindow();
    // False on an X display without a window manager, where a minimized
    // window would stay on the screen.
    bool windowsCanBeMinimized() const;
    void whatsNew();
    void checkForUpdate();
    void QuorixHelp();
    void debugLogging();
    void visitQuorixDotCom();
    void sendQuorixFeedback();
    void aboutApplication();
    void handleExitApplication();
    void handleCloseWindow();
    // The session ends the application (a logout's SIGTERM): as File → Quit,
    // with no question nobody is there to answer.
    void handleSessionEnd();
    // From the session's end on: no window asks anything before it closes.
    bool sessionEnding() const { return m_sessionEnding; }
    bool classEndedJustNow();

protected:
    void closeEvent(QCloseEvent *event) override;
    // What a quit lets go of before the window closes (its web pages before
    // their profiles, the update window, the debug log's recording).
    void releaseBeforeQuit();
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

public:
    // Runs of handleCloseWindow in this process; the first saves the geometry.
    static qint32 g_closeWindowPasses;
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

private:
    void setMenuActionEnabled(int index, bool enabled);
    void openSitePage(const QString &address);
    void logIfNowVisible(bool wasVisible);
    // Reads the page's access token and hands it to next.
    void withPageAccessToken(const char *caller, void (MainWindow::*next)(QString));
    // Loads the launch route; returns the address as logged.
    QString loadLaunchRoute(const QString &loginToken, const QString &state, const char *logText);
    int m_quitDelayAfterClassEndMs = QUIT_DELAY_AFTER_CLASS_END_MS;
    // The File menu's last entry, Quit with its key.
    void addQuitEntry(QMenu *file);

    // ---- Course start and close, timer and reactions, session events ----
public:
    // Desktop timer and reactions windows; each call does nothing (false)
    // while its window does not exist.
    bool checkIfReactionsVisible() const;
    void setReactionsVisibleDuringCapture(bool visible);
    bool ifReactionsVisibleBeforeCapture() const;
    void hideReactionsWindowDuringCapture();
    void showReactionsWindowDuringCapture();
    bool checkIfTimerVisible() const;
    void setTimerVisibleDuringCapture(bool visible);
    bool ifTimerVisibleBeforeCapture() const;
    void hideTimerWindowDuringCapture();
    void showTimerWindowDuringCapture();
    bool getTimerUIShowState() const;
    void setReactionsSubscriptionAsSucceded();
    void resetReactionQMLValues();
    // Any thread: the batch is handed to the GUI thread before the window sees it.
    void processStudentReactions(const QStringList &codes, const QStringList &counts);
    void handleResumeDesktopTimer() override;

    // Course start.
    void callbackFromRolloutReadBLEFeatureFlagForStartCourse(bool bleFeatureFlag) override;
    IMainToolbarWindow *getToolbar() override;
    // The class and the event toolbar with their full interface, or null.
    IMainToolbarWindow *mainToolbar() const { return IMainToolbarWindow::fromSink(m_mainToolbar); }
    IMainToolbarWindow *eventToolbar() const { return IMainToolbarWindow::fromSink(m_eventToolbar); }
    void triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(MainWindow *window);
    void reInitializeInClassUIs();

    // Base-controller relays whose argument types this header only declares.
    void handleReceivedCourseSettings(QString courseId, const clsVellCourseSettings &courseSettings);
    void handleQuizzingStarting(int quizType, QString courseId, QString meetingId, QString activityId,
                                QString attendanceId, QMap<int, QString> quizQuestionMap, QString sessionId,
                                int questionType, QString quizName, int numberOfQuestions, double pointsPerQuestion);
    void handleQuestionRespondentChanged(int respondentCount, int questionType, AnswerBody answerBody,
                                         QMap<QString, int> answers, QMap<QString, int> answersSecond);

    // Wait before the main window returns after an event ended (ms).
    static constexpr int MAIN_WINDOW_SHOW_DELAY_AFTER_EVENT_END_CONFIRMATION = 3000;
    // Tests shorten the wait.
    void setEventEndShowDelay(int ms) { m_eventEndShowDelayMs = ms; }

public slots:
    void handleShowReactionWindow();
    void handleHideReactionWindow();
    void handleReactionsReceivngState(bool receivingStudentReactions);
    void handleClearAllReceivedReactions();
    void handleReactionsConfigRequestParameters(QList<QStringList> parameters);
    void handleShowTimerWindow();
    void handleHideTimerWindow();
    void handleSendDesktopTimerShownEvent();
    void handleReadyToPoll();

    void onStartCourse(QString courseId);
    bool continueStartCourseAfterReceivingLoginAccessToken(QString accessToken);
    bool continueStartCourse();
    bool continueStartCourseAfterGettingCourseConfigurations();
    void handleReceivedUserProfile(QJsonDocument profile);
    bool continueStartCourseAfterGettingUserProfile();
    bool continueStartCourseAfterGettingFeatueFlags();

    void onCloseCourse();
    void onCloseEventTypeCourse(QString eventCourseId, QString eventMeetingId, QString eventUserId);
    // The cloud's first answer to the end of the class or event.
    void handleClassEndAnswered(bool ended);
    void showAfterEventCloseWithDelay();
    void showAndModifyUrl();
    void showAfterCourseClose();
    void handleRequestOpenCourseSettings(QString courseId);
    void continueShowCourseList();

    void handleSessionStarting(int sessiontype, QString sessionID, QString sessionOther, QString freq,
                               QString serverURL, QString remoteServiceUrl, QString accessToken, QString remoteID);
    void handleSessionEnded();
    void handleQuestionEnded();
    void handleQuizzingEnded();
    void handleAttendanceIdKnown(QString attendanceId);
    void handleAttendanceIdAsked(bool asked);
    void handleQuestionStarting(QString courseId, QString meetingId, QString activityId, QString attendanceId,
                                QString questionId, unsigned int questionType, QString sessionId);
    void handleUsbBaseFirmwareAndNetworkPassed();
    void handleNetworkErrorStateChanged(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t newState, QString stateChangeText,
                                        QDateTime changeTime);
    void handleNetworkRetrySuggestion(clsNetworkErrorEvent::NETWORK_ERROR_STATE_t newState);
    void handleSystemSleep();
    void handleSystemWakeup();

public:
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
    void renewWebLoginAccessToken(QObject *context, std::function<void()> done) override;
    bool m_heldVotesQuitAnswered = false;       // quit chosen with clicker votes held
    bool m_sessionEndWaitedForClassEnd = false; // a SIGTERM waited for the class end's requests
    bool m_sessionEnding = false;               // a SIGTERM came
    std::function<void()> m_sessionEndExit = [] { QCoreApplication::exit(0); };
    // The course configuration or profile of the latest course start failed.
    bool m_courseStartFailed = false;

private:
    // Reads the visible page's access token until it has one or the wait
    // ends, with the busy cursor while it waits; `done` gets the token (empty
    // when the page never stored one) unless the window goes first.
    // A token equal to `stale` (the one the cloud refused, still in the
    // page's storage until its new sign-in stores the next) counts as none.
    // A wait of the uploader's shows no busy cursor and has a longer bound.
    enum class PageTokenWaiter { Instructor, ClickerUploader };
    void awaitPageAccessToken(const std::function<void(MainWindow *, const QString &)> &done,
                              const QString &stale = QString(), PageTokenWaiter waiter = PageTokenWaiter::Instructor);
    struct PageTokenWait;
    std::weak_ptr<PageTokenWait> m_uploaderTokenWait;
    void readPageAccessToken(const std::shared_ptr<PageTokenWait> &wait);
    void finishPageTokenWait(const std::shared_ptr<PageTokenWait> &wait, const QString &token);
    // Stores a token read from the page as every sender's bearer; an empty
    // one changes nothing, nor does one while the class's sign-in is held.
    void storePageAccessToken(const QString &token);
    void adoptPageAccessToken(const QString &token);
    void setPageTokenWaitCursor(bool on);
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

    // ---- In-class set-up ----
    // A good page of the web application has loaded (start-up state of the
    // state machine reads it by name).
    Q_PROPERTY(bool webPageLoaded READ isWebPageLoaded)

public:
    // Runs its body once: screen capture, toolbars, hidden settings, menus,
    // the feature-flag follow-up, the USB base objects and the state machine.
    void postUpdateInClassActivitiesInit() override;
    bool isInClassActivitiesInitDone() const override;
    void initUsbGateway();
    // Guarded by m_initToolbarDone; the in-class re-initialisation clears the
    // guard and calls it again.
    void initToolbar();
    // Create the class / event toolbar, initialised, wired and hidden.
    void createClassToolbar();
    void createEventToolbar();
    // What both toolbars get alike: init, the user id and the window's wiring.
    void setUpInClassToolbar(IMainToolbarWindow *toolbar);
    void initAppMenu();
    bool isWebPageLoaded() const;

    // The application state machine; null until the in-class set-up has run
    // with both toolbars present.
    StateMachine *m_stateMachine = nullptr;
    eventSurveyModal *m_eventSurveyModal = nullptr;
    bool m_postUpdateInClassActivitiesInitDone = false;
    bool m_initToolbarDone = false;

    // The window's ready runs the set-up after the window's first paint: the
    // set-up takes long enough that a window shown but not yet painted would
    // stand empty meanwhile. A course picked while it waits runs it at once;
    // so does the end of this wait when no paint has come.
    void runInClassSetUpOncePainted();
    // Runs a set-up that waits for the first paint, now; nothing otherwise.
    void runHeldInClassSetUp();
    bool isInClassSetUpHeld() const { return m_inClassSetUpHeld; }
    static constexpr int IN_CLASS_SET_UP_PAINT_WAIT_MS = 2000;
    void setInClassSetUpPaintWaitMs(int ms) { m_inClassSetUpPaintWaitMs = ms; }

private:
    // Owns what the in-class set-up creates (a child of the window, so it
    // goes with it); defined in MainWindowInClass.cpp.
    QObject *m_inClassObjects = nullptr;
    bool m_inClassSetUpHeld = false;
    int m_inClassSetUpPaintWaitMs = IN_CLASS_SET_UP_PAINT_WAIT_MS;
    // Watches the window's first exposure while the set-up waits.
    QObject *m_inClassSetUpPaintWatch = nullptr;

    // ---- A sign-in that ends while a class runs (MainWindowLogin.cpp)
public:
    // A class of a toolbar here is open in the cloud.
    bool classKeepsSignIn() const;
    // The instructor chose to sign in again from the toolbar's notice: the
    // window shows its page until the page hands the new sign-in.
    void showForSignInDuringClass();
    // The owner look-up of a sign-in during the class is asked again while
    // the cloud gives no answer, after a wait that doubles from the first up
    // to the longest.
    static constexpr int CLASS_SIGN_IN_CHECK_RETRY_MS = 1000;
    static constexpr int CLASS_SIGN_IN_CHECK_RETRY_MAX_MS = 8000;
    void setClassSignInCheckRetryMs(int firstMs, int longestMs);
    // The owner look-up's own bound for one answer.
    void setClassSignInCheckTimeoutMs(int ms);
    // A class token the cloud refused is asked about again after a wait that
    // doubles from the first up to the longest, while the refusal stands.
    static constexpr int REFUSED_CLASS_TOKEN_RECHECK_MS = 2000;
    static constexpr int REFUSED_CLASS_TOKEN_RECHECK_MAX_MS = 30000;
    // The cloud refused the class's token, as the class told its instructor.
    void watchRefusedClassToken(const QString &token);
    // A request refused for its token (401), by its name: the running
    // class's notice of the ended sign-in shows, or without a class the
    // window's own; true when told.
    bool tellSignInEnded(const char *requestName);
    // A class end refused for its token: the page offers a sign-in, and once
    // its token is here `signedIn` runs.
    void signInForClassEnd(std::function<void()> signedIn);

private:
    // The REST core signs out and the tokens go, whatever runs.
    void signOutNow();
    // The page signed in again during the class: the class takes the page's
    // new access token only once the cloud has named its user the class's
    // instructor, and the window shown for it hides again.
    void checkPageSignInForClass(const QString &loginToken);
    void askWhoseClassSignIn(quint64 check, const QString &accessToken, int retries);
    void decidePageSignInForClass(const QString &accessToken, const QString &owner);
    void takePageSignInForClass(const QString &accessToken);
    void showClassAfterSignIn();
    void giveTheClassItsToolbarBack();
    // The login token's store once it may be kept for the signed-in user.
    void applyLoginToken(const QString &loginToken);
    // While the class's sign-in is held no token of the page reaches the
    // class (its requests, its uploaders, the saved sign-in).
    bool pageSignInHeldFromClass() const { return m_signOutHeldForClass || m_shownForSignInDuringClass; }
    bool pageTokenWaitsForClassSignIn(const QString &token) const;
    // What the instructor is told while the page's sign-in has not gone to the class.
    enum class ClassSignInNotice { OtherInstructor, OwnerUnknown, BeingChecked };
    void tellClassSignIn(ClassSignInNotice notice);
    // A course picked on the page while a class runs: the running class's
    // course gives the class its toolbar back, another asks to end the class
    // first. False when no class runs.
    bool courseIsPickedDuringClass(const QString &courseId);
    void returnToRunningClass();
    // A sign-in the page holds goes to the class once the cloud names the
    // class's instructor; the class's own token, refused still, leaves the
    // class waiting for the page's next sign-in.
    void askAboutThePagesSignIn();
    // The refused class token asked about again while the class sends it
    // and the refusal stands; taken again, what waited for it goes on.
    void askAgainAboutRefusedClassToken(quint64 watch, const QString &token, int tries);
    bool refusedClassTokenWatched(quint64 watch, const QString &token);
    void takeClassTokenAgain(const QString &token);
    quint64 m_refusedClassTokenWatches = 0;
    QString m_watchedRefusedClassToken;
    clsAccessTokenOwnerLookup *m_refusedClassTokenLookup = nullptr;
    // The class told its instructor that the cloud refused the token it runs with.
    bool classSignInEnded();
    void tellEndTheRunningClassFirst();
    // A request of no class refused for its token (a course's start): the
    // notice of the ended sign-in, whose Sign In leads to the page's sign-in.
    void tellSignInEndedOutsideClass();
    // The page holds the token the cloud refused: loaded again it meets the
    // refusal itself and offers its sign-in.
    void reloadPageForSignIn();
    QPointer<dlgErrorRetryOnTop> m_signInEndedNotice;
    std::function<void()> m_classEndAwaitsSignIn;
    clsAccessTokenOwnerLookup *tokenOwnerLookup();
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
    // ---- end of the sign-in block

signals:
    void ready(QWidget *mainWindow);
    void loginTokenChanged(QString loginToken);
    void emitLoginTokenReplaced(QString pVarLoginToken);
    void setSplashMsg(int slot, const QString &message, int alignment, const QColor &color);
    void setSplashMsg(const QString &message, int alignment, const QColor &color);
    // Start a base frequency check / the check's outcome has gone to the page.
    void scanNeededSignal();
    void riskRefusedSignal();
    void on_systemSleep();
    void on_systemWake();
};
