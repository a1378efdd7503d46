/*
 * Stands in for the main window in two ways. Getters answer straight from public fields that a
 * test sets beforehand and leave no trace, while the action methods append an entry to `calls`,
 * through record(). A few actions also change state that the test can read back, such as the last
 * profile or the in-class init flag, and they do so before recording. Tests then compare `calls`
 * directly or ask count().
 */
#pragma once

#include "api/ICloudMainWindow.h"
#include "api/IToolbarEventSink.h"

#include <QJsonDocument>
#include <QStringList>

#include <functional>

// The main window as the layers below the GUI see it: records every call by
// name, in order. Tests register it as IMainWindow::g_singleton themselves.
class FakeMainWindow : public ICloudMainWindow
{
public:
    QString getCurrentRolloutKey() const override { return rolloutKey; }
    void preUpdateInitContinue() override { record(QStringLiteral("preUpdateInitContinue")); }
    // Recorded under a shorter name than the method's, with the flag as a digit: true gives
    // "startCourse(1)", false "startCourse(0)".
    void callbackFromRolloutReadBLEFeatureFlagForStartCourse(bool ble) override
    {
        record(QStringLiteral("startCourse(%1)").arg(ble));
    }
    void checkAndShowOptionalUpdateNotificationAfterLogin(QJsonDocument profile) override
    {
        lastProfile = profile;
        record(QStringLiteral("checkAndShowOptionalUpdateNotificationAfterLogin"));
    }

    IToolbarEventSink *getToolbar() override { return toolbar; }
    QString getCurrentPusherKey() const override { return pusherKey; }
    QString getCurrentPusherCluster() const override { return pusherCluster; }
    bool getPusherFailoverFeatureFlag() const override { return pusherFailover; }
    bool getBLEFeatureFlag() const override { return bleFeatureFlag; }
    bool getLateAttendanceFeatureFlag() const override { return lateAttendanceFlag; }
    void handleResumeDesktopTimer() override { record(QStringLiteral("handleResumeDesktopTimer")); }
    void show() override { record(QStringLiteral("show")); }
    void hide() override { record(QStringLiteral("hide")); }
    void mainWindowInit() override { record(QStringLiteral("mainWindowInit")); }
    void postUpdateInClassActivitiesInit() override
    {
        // Set before the call is recorded, so an `annotate` that reads this flag already sees
        // true.
        inClassInitDone = true;
        record(QStringLiteral("postUpdateInClassActivitiesInit"));
    }
    bool isInClassActivitiesInitDone() const override { return inClassInitDone; }
    void loadWebViewWithInitialUrl() override { record(QStringLiteral("loadWebViewWithInitialUrl")); }
    void handleCloseApplication() override { record(QStringLiteral("handleCloseApplication")); }
    UpdateTestValues updateTestValues() const override { return testValues; }
    // The page's token as a new read finds it: `pageToken`, when not empty.
    void renewWebLoginAccessToken(QObject *, std::function<void()> done) override
    {
        // `done` runs before this method returns, and also when `pageToken` is empty, in which
        // case the old token stays. The token is replaced first so that `done` finds the new one.
        record(QStringLiteral("renewWebLoginAccessToken"));
        if (!pageToken.isEmpty())
            m_webLoginAccessToken = pageToken;
        done();
    }

    // Matches by prefix because entries may carry arguments or an annotation: after
    // "startCourse(1)" and "startCourse(0)", count("startCourse") is 2 and count("startCourse(1")
    // is 1.
    int count(const QString &prefix) const
    {
        int n = 0;
        for (const QString &c : calls)
            n += c.startsWith(prefix) ? 1 : 0;
        return n;
    }

    QString rolloutKey;
    QString pusherKey;
    QString pusherCluster;
    bool pusherFailover = true;
    bool bleFeatureFlag = false;
    bool lateAttendanceFlag = false;
    bool inClassInitDone = false;
    UpdateTestValues testValues;
    QString pageToken;
    // Not owned: the test keeps the toolbar alive for as long as it is set here.
    IToolbarEventSink *toolbar = nullptr;
    QJsonDocument lastProfile;
    QStringList calls;
    // Appended to each recorded call (e.g. the state a test wants to see with it).
    std::function<QString()> annotate;

private:
    // `annotate` is evaluated at the moment of the call, so the entry keeps the state of that
    // time: "hide" with an annotation "x" is stored as "hide x".
    void record(const QString &call) { calls << (annotate ? call + QLatin1Char(' ') + annotate() : call); }
};
