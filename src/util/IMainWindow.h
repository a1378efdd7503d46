#pragma once

#include "util/clsPublishedPointer.h"

#include <QJsonDocument>
#include <QString>
#include <QUrl>

#include <functional>

class IController;
class QObject;

// The main window's services that layers below the GUI call. MainWindow
// derives from this class, so MainWindow::getWorkingFolderPath() and the
// static selections keep their names for every caller.
class IMainWindow
{
public:
    virtual ~IMainWindow() = default;

    // The folder that holds the application bundle (the executable's folder
    // with its last three path components removed); also made the current
    // folder of the process.
    static QString getWorkingFolderPath();

    // The web application's server-environment index (0 local, 1 QA, 3 beta,
    // 4 production, any other value development).
    static int BRANCH_SELECTION;
    // The web application URL of the custom server set (selection 0).
    static QString g_webUrl;

    // The one main window once it exists (null before); the main window
    // registers itself here when it publishes itself, tests register a fake.
    // Any thread may read the pointer; the services it reaches say their own
    // threads.
    static clsPublishedPointer<IMainWindow> g_singleton;

    // Feature flags: the environment key of the selected server set.
    virtual QString getCurrentRolloutKey() const = 0;
    // Continues start-up after the first flag evaluation (runs its work once).
    virtual void preUpdateInitContinue() = 0;
    // Continues a course start once its flag evaluation has answered.
    virtual void callbackFromRolloutReadBLEFeatureFlagForStartCourse(bool bleFeatureFlag) = 0;

    // Sign-in reached the user profile: mark the user signed in and run the
    // optional-update check. Called by the REST core before it announces the
    // profile.
    virtual void checkAndShowOptionalUpdateNotificationAfterLogin(QJsonDocument profile) = 0;

    // Restores the desktop timer window of a resumed class.
    virtual void handleResumeDesktopTimer() = 0;
    // Makes the application the active one without leaving the main window
    // up; nothing to do while there is no main window on screen.
    virtual void makeItselfAsActiveApp() {}

    // The web application's site of the selected server set, without user
    // name or password; empty until the main window knows it.
    virtual QUrl getCurrentWebUrlWithoutUserInfo() const { return QUrl(); }
    // The live channel's application key and cluster of the selected server
    // set: the default of every live-channel run and the fallback when the
    // cloud's answer is unusable.
    virtual QString getCurrentPusherKey() const;
    virtual QString getCurrentPusherCluster() const;
    // Course-channel authorisation goes to the meeting service; always true.
    virtual bool getPusherFailoverFeatureFlag() const { return true; }
    // Short answers may be compared case-sensitively; always true.
    virtual bool getSaCaseSensitivityFeatureFlag() const { return true; }
    // LaTeX answer labels may be typeset; always true.
    virtual bool getStemSupportFeatureFlag() const { return true; }
    // The word cloud asks the activity service for the question's image; always true.
    virtual bool getV2WordDuruvFeatureFlag() const { return true; }
    // Events end with the attendee-feedback choice; always true.
    virtual bool getEventFeedbackFeatureFlag() const { return true; }
    // Late check-ins shown as "Late" and counted as present; off until read.
    virtual bool getLateAttendanceFeatureFlag() const { return false; }
    // The roster shows its "Access" column and access states; off until read.
    virtual bool getRosterAccessFeatureFlag() const { return false; }
    // Bluetooth attendance may be taken; off until read.
    virtual bool getBLEFeatureFlag() const { return false; }
    // The class toolbar acts on the questions and quizzes other controllers
    // start and end; always true.
    virtual bool getMultiControllerFeatureFlag() const { return true; }

    // Software update. The window's own show (which also settles the
    // no-connection window) and hide.
    virtual void show() = 0;
    virtual void hide() = 0;
    // Start-up steps the update windows run once the update question is settled.
    virtual void mainWindowInit() = 0;
    virtual void postUpdateInClassActivitiesInit() = 0;
    // Whether postUpdateInClassActivitiesInit has run its body.
    virtual bool isInClassActivitiesInitDone() const = 0;
    // Loads the web application's first page again (no-connection window).
    virtual void loadWebViewWithInitialUrl() = 0;
    // Ends the application (the no-connection window was closed).
    virtual void handleCloseApplication() = 0;
    // The hidden developer settings' update-test values as last stored; the
    // defaults stand while that dialog does not exist.
    struct UpdateTestValues
    {
        bool testUpdates = false;
        bool isRequired = false;
        QString updateVersion;
    };
    virtual UpdateTestValues updateTestValues() const { return {}; }

    // Live-channel fallbacks per server family; all empty, so the live channel
    // depends on the cloud's answer.
    static const QString PUSHER_KEY_DEV;
    static const QString PUSHER_KEY_PROD;
    static const QString PUSHER_CLUSTER_DEV;
    static const QString PUSHER_CLUSTER_PROD;

    // Reads the web application's access token from its page again, waiting a
    // bounded time while the page has none yet, and stores it in
    // m_webLoginAccessToken; `done` then runs, in `context`, unless `context`
    // is gone. Without a page it runs at once. GUI thread.
    virtual void renewWebLoginAccessToken(QObject *context, std::function<void()> done)
    {
        (void)context;
        done();
    }

    // The web application's access token as last read from the page.
    QString m_webLoginAccessToken;
    // The base controller, created at start-up and handed to the window.
    IController *m_controller = nullptr;
    // Result of the last update check (the REST core's codes).
    int m_updateState = 0;
    // An update window is up.
    bool m_updaterShowing = false;
    // The launch update check could not reach the update service.
    bool m_updateCheckFailed = false;
    // A USB base station is attached and reported connected.
    bool m_isUsbBaseConnected = false;
};

// Cuts a folder path at its last "/" three times; what getWorkingFolderPath
// applies to the application's folder.
QString workingFolderFromAppDir(const QString &appDir);
