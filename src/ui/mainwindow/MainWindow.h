#pragma once
// The application's one top-level window: hosts the instructor web
// application, signs the instructor in, owns the REST core, the floating
// toolbars, the USB base objects and the application state machine, and
// carries the native menus. Its operations live in one source file per
// concern beside this header.

#include "api/ICloudMainWindow.h"
#include "capturecode/IApplicationWindowList.h"
#include "ui/mainwindow/MainWindowState.h"
#include "ui/mainwindow/MainWindowTexts.h"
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

// What the window holds is in MainWindowState.h, one base per concern, and
// the page's and sites' vocabulary in MainWindowTexts.h; this class declares
// the operations, grouped as their source files.
class MainWindow : public QMainWindow,
                   public ICloudMainWindow,
                   public IApplicationWindowList,
                   public MainWindowTexts,
                   public MainWindowState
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

private:
    // Loads the start address into the visible view and arms the not-shown check.
    void loadInitialUrlAndArmNotShownTimer();

    // ---- Web-page bridge, server sets, base status for the page ----
    // Written by the application state machine as the frequency check proceeds.
    Q_PROPERTY(unsigned int scanStatus READ getScanStatus WRITE setScanStatus)

public:
    QUrl getCurrentWebUrlWithoutUserInfo() const override;
    // getCurrentPusherKey / getCurrentPusherCluster: IMainWindow's selection.

    // What an item of the page's address asks for; None for any other name.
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

private:
    void setMenuActionEnabled(int index, bool enabled);
    void openSitePage(const QString &address);
    void logIfNowVisible(bool wasVisible);
    // Reads the page's access token and hands it to next.
    void withPageAccessToken(const char *caller, void (MainWindow::*next)(QString));
    // Loads the launch route; returns the address as logged.
    QString loadLaunchRoute(const QString &loginToken, const QString &state, const char *logText);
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
    void renewWebLoginAccessToken(QObject *context, std::function<void()> done) override;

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

    // The window's ready runs the set-up after the window's first paint: the
    // set-up takes long enough that a window shown but not yet painted would
    // stand empty meanwhile. A course picked while it waits runs it at once;
    // so does the end of this wait when no paint has come.
    void runInClassSetUpOncePainted();
    // Runs a set-up that waits for the first paint, now; nothing otherwise.
    void runHeldInClassSetUp();
    bool isInClassSetUpHeld() const { return m_inClassSetUpHeld; }

    // ---- A sign-in that ends while a class runs (MainWindowLogin.cpp)
public:
    // A class of a toolbar here is open in the cloud.
    bool classKeepsSignIn() const;
    // The instructor chose to sign in again from the toolbar's notice: the
    // window shows its page until the page hands the new sign-in.
    void showForSignInDuringClass();
    // The owner look-up's waits between tries, first and longest.
    void setClassSignInCheckRetryMs(int firstMs, int longestMs);
    // The owner look-up's own bound for one answer.
    void setClassSignInCheckTimeoutMs(int ms);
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
    // The class told its instructor that the cloud refused the token it runs with.
    bool classSignInEnded();
    void tellEndTheRunningClassFirst();
    // A request of no class refused for its token (a course's start): the
    // notice of the ended sign-in, whose Sign In leads to the page's sign-in.
    void tellSignInEndedOutsideClass();
    // The page holds the token the cloud refused: loaded again it meets the
    // refusal itself and offers its sign-in.
    void reloadPageForSignIn();
    clsAccessTokenOwnerLookup *tokenOwnerLookup();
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
