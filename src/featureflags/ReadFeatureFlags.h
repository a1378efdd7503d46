#pragma once

#include "featureflags/RolloutUser.h"

#include <QPointer>
#include <QString>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWidget>

#include <deque>

class IMainWindow;
class QuorixVariables;
class QShowEvent;
class QWebChannel;

namespace Ui {
class ReadFeatureFlags;
}

// Evaluates the remotely controlled feature flags through the application's
// own feature-flag page, hosted in a hidden web view and reached over a web
// channel. Evaluated once at start-up and again at every course start.
class ReadFeatureFlags : public QWidget
{
    Q_OBJECT

public:
    static const QString FF_LATE_ATTENDANCE_KEY;
    static const QString FF_ROSTER_ACCESS_KEY;
    static const QString FF_BLE_KEY;
    static const QString FF_TRUE_VALUE;

    // The feature-flag page in the application's resources.
    static const QString FF_PAGE_URL;

    // How long an evaluation may stay unanswered before the reader continues
    // with the flags it has stored (a page that never answers must not hold
    // the start-up or a course start forever).
    static constexpr int FF_ANSWER_TIMEOUT_MS = 20000;

    // The flag service the page asks; empty means none is reachable.
    static QString g_flagServiceUrl;
    // Takes the flag service from the deployment settings; start-up calls it
    // once they are loaded, before the page is.
    static void applyDeploymentSettings();

    explicit ReadFeatureFlags(QuorixVariables *variables, QWidget *parent = nullptr);
    ~ReadFeatureFlags() override;

    void init(IMainWindow *mainWindow);
    void initRollout();
    void setUser(const RolloutUser &user);
    void triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(IMainWindow *mainWindow);
    void triggerrolloutReadOptionalUpdateFeatureFlagAfterLogin(IMainWindow *mainWindow);
    // A main window that goes away before the reader tells it so: the page can
    // still answer (or a time-out fire) afterwards.
    void forgetMainWindow(const IMainWindow *mainWindow);
    void reloadPage();
    void cleanUpWebEngine();

    void setAnswerTimeout(int ms) { m_answerTimeoutMs = ms; }
    int answerTimeout() const { return m_answerTimeoutMs; }

    bool isPageLoaded() const { return m_pageLoaded; }
    bool isInitRolloutDone() const { return m_initRolloutDone; }
    const RolloutUser &rolloutUser() const { return m_rolloutUser; }
    QWebEngineProfile *webProfile() const { return m_webProfile; }
    QWebEnginePage *webPage() const { return m_webPage; }

    // Read directly by the main window's flag getters; they keep the last
    // answered value, false until the first answer.
    bool m_lateAttendanceFeatureFlag = false;
    bool m_rosterAccessFeatureFlag = false;
    bool m_bleFeatureFlag = false;

signals:
    void on_initRolloutDone();
    void loadDone(bool ok);

public slots:
    // Called by the page over the web channel.
    void callbackRolloutFeatureFlagWhenInitRollout(const QString &flagKey, const QString &flagValue);
    void callbackRolloutFeatureFlagForStartCourse(const QString &userId, const QString &email, const QString &firstName,
                                                  const QString &lastName, const QString &institutionId);
    void callbackReadFeatureFlagLateAttendanceDone(const QString &flagKey, const QString &flagValue);
    void callbackReadFeatureFlagLateAttendanceDoneForStartCourse(const QString &flagKey, const QString &flagValue);
    void callbackReadFeatureFlagRosterAccessDone(const QString &flagKey, const QString &flagValue);
    void callbackReadFeatureFlagRosterAccessDoneForStartCourse(const QString &flagKey, const QString &flagValue);
    void callbackReadFeatureFlagBLEDone(const QString &flagKey, const QString &flagValue);
    void callbackReadFeatureFlagBLEDoneForStartCourse(const QString &flagKey, const QString &flagValue);
    void callbackInitRolloutDone();

protected:
    void showEvent(QShowEvent *event) override;

private slots:
    void handleLoadStarted();
    void handleLoadFinished(bool ok);

private:
    enum class Evaluation { Init, StartCourse };

    static void applyFlagRule(bool &flag, const QString &flagConstant, const QString &flagKey,
                              const QString &flagValue);
    void runScript(const QString &script, const QString &logText);

    // One entry per evaluation still waiting for its BLE answer, oldest first.
    // Exactly one continuation runs per entry: from the answer or the time-out.
    std::deque<quint64> &pendingFor(Evaluation evaluation);
    void beginEvaluation(Evaluation evaluation);
    bool finishOldestEvaluation(Evaluation evaluation);
    void handleEvaluationTimedOut(Evaluation evaluation, quint64 id);
    void continueAfter(Evaluation evaluation);

    Ui::ReadFeatureFlags *ui;
    QuorixVariables *m_variables = nullptr;
    QPointer<QWebEngineProfile> m_webProfile;
    QPointer<QWebEnginePage> m_webPage;
    QWebChannel *m_webChannel = nullptr;
    IMainWindow *m_mainWindow = nullptr;
    QString m_rolloutKey;
    bool m_initRolloutDone = false;
    RolloutUser m_rolloutUser;
    bool m_pageLoaded = false;

    int m_answerTimeoutMs = FF_ANSWER_TIMEOUT_MS;
    quint64 m_nextEvaluationId = 1;
    std::deque<quint64> m_pendingInit;
    std::deque<quint64> m_pendingStartCourse;
};
