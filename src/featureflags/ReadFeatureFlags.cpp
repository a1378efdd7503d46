/*
 * Runs script calls in a hosted page and receives the answers as slot calls on this object, which
 * is registered on the page's web channel. A finished page load leads to initRollout(), and a
 * course start sends its own call with the stored user. Each expected evaluation is entered in a
 * queue with a timer, and either its BLE answer or the time-out removes the entry and lets the
 * main window continue. Flags are stored as the answers arrive, so a continuation after a time-out
 * works with the values held at that moment.
 */
#include "featureflags/ReadFeatureFlags.h"
#include "ui_ReadFeatureFlags.h"

#include "config/QuorixVariables.h"
#include "config/clsDeploymentSettings.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QShowEvent>
#include <QTimer>
#include <QWebChannel>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineScript>
#include <QWebEngineView>

#include <algorithm>

const QString ReadFeatureFlags::FF_LATE_ATTENDANCE_KEY = QStringLiteral("v1LateAttendance");
const QString ReadFeatureFlags::FF_ROSTER_ACCESS_KEY = QStringLiteral("v1RosterAccess");
const QString ReadFeatureFlags::FF_BLE_KEY = QStringLiteral("v1BLE");
const QString ReadFeatureFlags::FF_TRUE_VALUE = QStringLiteral("true");
const QString ReadFeatureFlags::FF_PAGE_URL = QStringLiteral("qrc:/featureflags/html/featureflags-unify.html");

QString ReadFeatureFlags::g_flagServiceUrl;

// The address reaches the page only when initRollout() runs, so a later change takes effect at the
// next call of that method.
void ReadFeatureFlags::applyDeploymentSettings()
{
    g_flagServiceUrl = clsDeploymentSettings::value(clsDeploymentSettings::KEY_FLAG_SERVICE_URL);
    if (g_flagServiceUrl.isEmpty())
        qCInfo(qxCategory) << "no feature flag service configured, flags keep their defaults";
}

namespace {

// The name under which scripts in the page find this object on the channel.
const QString kCallbackObjectName = QStringLiteral("callback");

// Characters a JSON string escapes, plus the two line separators that older
// script engines treat as line breaks.
const struct
{
    ushort ch;
    const char *escaped;
} kScriptEscapes[] = {
    {'\\', "\\\\"}, {'"', "\\\""}, {'\n', "\\n"},       {'\r', "\\r"},       {'\t', "\\t"},
    {'\b', "\\b"},  {'\f', "\\f"}, {0x2028, "\\u2028"}, {0x2029, "\\u2029"},
};

// A double-quoted script string literal holding the text unchanged, so no
// value can alter the script it is written into.
QString scriptStringLiteral(const QString &text)
{
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (const QChar c : text) {
        const char *escaped = nullptr;
        for (const auto &e : kScriptEscapes) {
            if (c.unicode() == e.ch) {
                escaped = e.escaped;
                break;
            }
        }
        if (escaped)
            out += QLatin1String(escaped);
        else if (c.unicode() < 0x20)
            out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

QString describe(const QWebEngineProfile *profile)
{
    return QStringLiteral("storageName=%1, cacheName=%2").arg(profile->storageName(), profile->cachePath());
}

} // namespace

ReadFeatureFlags::ReadFeatureFlags(QuorixVariables *variables, QWidget *parent)
    : QWidget(parent)
    , ui(new Ui::ReadFeatureFlags)
    , m_variables(variables)
{
    ui->setupUi(this);

    m_webChannel = new QWebChannel(this);

    qCDebug(qxCategory).noquote() << describe(ui->webEngineView->page()->profile());
    // Read after setupUi(), which gives the widget its object name if it has none. The storage
    // name keeps this profile's data apart from that of the default profile.
    const QString storageName =
        QStringLiteral("%1-%2").arg(m_variables ? m_variables->ApplicationName : QString(), objectName());
    m_webProfile = new QWebEngineProfile(storageName, this);
    // A page is tied to its profile when it is constructed, so the view needs a new page to leave
    // the default profile.
    m_webPage = new QWebEnginePage(m_webProfile, this);
    ui->webEngineView->setPage(m_webPage);
    qCDebug(qxCategory).noquote() << describe(ui->webEngineView->page()->profile());
    qCDebug(qxCategory).noquote() << QStringLiteral("name=%1").arg(m_webProfile->storageName());

    // Connected before init() loads anything, so the first load is not missed.
    connect(ui->webEngineView, &QWebEngineView::loadFinished, this, &ReadFeatureFlags::handleLoadFinished);
    connect(ui->webEngineView, &QWebEngineView::loadStarted, this, &ReadFeatureFlags::handleLoadStarted);

    // The channel must live in the same script world as the page's own code, which is also the
    // world runScript() uses.
    m_webPage->setWebChannel(m_webChannel, QWebEngineScript::MainWorld);
    m_webChannel->registerObject(kCallbackObjectName, this);

    setWindowTitle(tr("Feature Flags"));
    setFixedSize(500, 700);
}

ReadFeatureFlags::~ReadFeatureFlags()
{
    qCDebug(qxCategory) << "begin";
    m_webChannel->deregisterObject(this);
    // Frees only the structure of pointers; the view is a child widget and is destroyed with this
    // one.
    delete ui;
    // The page must go before its profile; as children they would go the
    // other way round.
    delete m_webPage;
    // Page and profile are held in QPointers, so if cleanUpWebEngine() has already led to their
    // deletion, these deletes act on null and do nothing.
    delete m_webProfile;
    qCDebug(qxCategory) << "ended";
}

// The window is stored before the load starts, because the finished load begins an evaluation
// whose continuation calls it.
void ReadFeatureFlags::init(IMainWindow *mainWindow)
{
    m_mainWindow = mainWindow;
    ui->webEngineView->load(QUrl(FF_PAGE_URL));
}

void ReadFeatureFlags::initRollout()
{
    IMainWindow *mainWindow = IMainWindow::g_singleton;
    if (!mainWindow)
        qCWarning(qxCategory) << "initRollout: no main window, no environment key";
    const QString key = mainWindow ? mainWindow->getCurrentRolloutKey() : QString();

    // The page skips an initialisation it has already finished for this key;
    // anything else is an evaluation that ends in one continuation.
    const bool pageWillEvaluate = !m_initRolloutDone || key != m_rolloutKey;
    // Stored only after the comparison above, which needs the previous key.
    m_rolloutKey = key;

    // The page's initRollout() takes no arguments, so the service address and the key have to be
    // handed over by calls that come before it.
    runScript(QStringLiteral("setFlagServiceUrl(%1);").arg(scriptStringLiteral(g_flagServiceUrl)),
              QStringLiteral("setFlagServiceUrl"));
    runScript(QStringLiteral("setRolloutKey(%1);").arg(scriptStringLiteral(m_rolloutKey)),
              QStringLiteral("setRolloutKey"));
    runScript(QStringLiteral("initRollout();"), QStringLiteral("initRollout"));

    // A call with an unchanged key after callbackInitRolloutDone() adds no entry: with no answer
    // to remove it, it would time out and continue the start-up a second time.
    if (pageWillEvaluate)
        beginEvaluation(Evaluation::Init);
}

void ReadFeatureFlags::setUser(const RolloutUser &user)
{
    m_rolloutUser = user;
}

void ReadFeatureFlags::triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(IMainWindow *mainWindow)
{
    m_mainWindow = mainWindow;
    // All five values go into one arg() call, which replaces the markers in a single pass. With
    // chained calls, a name containing "%2" would itself be filled in.
    const QString script =
        QStringLiteral("rolloutReadMultipleAnswerFeatureFlagForStartCourse(%1, %2, %3, %4, %5);")
            .arg(scriptStringLiteral(m_rolloutUser.userId), scriptStringLiteral(m_rolloutUser.email),
                 scriptStringLiteral(m_rolloutUser.firstName), scriptStringLiteral(m_rolloutUser.lastName),
                 scriptStringLiteral(m_rolloutUser.institutionId));
    // The call names the instructor and carries their e-mail address: the log
    // shows only whose id it is.
    runScript(script, QStringLiteral("rolloutReadMultipleAnswerFeatureFlagForStartCourse(%1, ...)")
                          .arg(scriptStringLiteral(m_rolloutUser.userId)));
    // Entered even if runScript() found no page to run in; the course start then goes on through
    // the time-out.
    beginEvaluation(Evaluation::StartCourse);
}

void ReadFeatureFlags::triggerrolloutReadOptionalUpdateFeatureFlagAfterLogin(IMainWindow *mainWindow)
{
    m_mainWindow = mainWindow;
}

// Compares first, so a window that goes away late does not detach a newer one that has taken its
// place.
void ReadFeatureFlags::forgetMainWindow(const IMainWindow *mainWindow)
{
    if (m_mainWindow == mainWindow)
        m_mainWindow = nullptr;
}

// The reload passes through handleLoadStarted() and handleLoadFinished(), so the flags are
// evaluated again.
void ReadFeatureFlags::reloadPage()
{
    ui->webEngineView->reload();
}

// The page is queued for deletion before its profile, matching the order in the destructor. Once
// the event loop has deleted them, both QPointers are null and runScript() returns without doing
// anything.
void ReadFeatureFlags::cleanUpWebEngine()
{
    qCDebug(qxCategory) << "cleanUpWebEngine";
    if (m_webPage)
        m_webPage->deleteLater();
    if (m_webProfile)
        m_webProfile->deleteLater();
}

void ReadFeatureFlags::showEvent(QShowEvent *event)
{
    const QString script = QStringLiteral("showOverrides();");
    qCDebug(qxCategory).noquote() << " running script: " + script;
    // The empty log text stops runScript() from logging the call a second time.
    runScript(script, QString());
    QWidget::showEvent(event);
}

// A newly loaded document has lost the script state of the old one, so initRollout() must again
// count on a full evaluation, even for the same key.
void ReadFeatureFlags::handleLoadStarted()
{
    m_pageLoaded = false;
    m_initRolloutDone = false;
}

// The evaluation is begun after a failed load too; if no answer comes, the time-out still lets the
// start-up go on.
void ReadFeatureFlags::handleLoadFinished(bool ok)
{
    qCDebug(qxCategory).noquote() << QStringLiteral(", WebEngineView: ok=%1").arg(ok);
    m_pageLoaded = true;
    emit loadDone(ok);
    if (!m_initRolloutDone)
        initRollout();
}

// The script texts may hold the environment key: only their names are logged.
void ReadFeatureFlags::runScript(const QString &script, const QString &logText)
{
    if (!logText.isEmpty())
        qCDebug(qxCategory).noquote() << "running script: " + logText;
    if (!m_webPage)
        return;
    // Returns before the script has run; results come back later through the callback slots.
    m_webPage->runJavaScript(script, QWebEngineScript::MainWorld);
}

// An answer for another key leaves the flag as it was. For the matching key only the exact text
// "true" sets it; "True", "1" or an empty value clears it.
void ReadFeatureFlags::applyFlagRule(bool &flag, const QString &flagConstant, const QString &flagKey,
                                     const QString &flagValue)
{
    if (flagKey == flagConstant)
        flag = (flagValue == FF_TRUE_VALUE);
}

std::deque<quint64> &ReadFeatureFlags::pendingFor(Evaluation evaluation)
{
    return evaluation == Evaluation::Init ? m_pendingInit : m_pendingStartCourse;
}

// Ids are not reused, so a timer can only find the entry it was started for. The time-out is read
// here, so a new setting affects later evaluations only. With this object as context, the timer
// does not fire after its destruction.
void ReadFeatureFlags::beginEvaluation(Evaluation evaluation)
{
    const quint64 id = m_nextEvaluationId++;
    pendingFor(evaluation).push_back(id);
    QTimer::singleShot(m_answerTimeoutMs, this, [this, evaluation, id] { handleEvaluationTimedOut(evaluation, id); });
}

// Answers carry no id and are matched to the oldest entry of their kind. With 5 and 6 waiting, an
// answer removes 5; the timer of 5 then finds nothing, while 6 keeps waiting.
bool ReadFeatureFlags::finishOldestEvaluation(Evaluation evaluation)
{
    auto &pending = pendingFor(evaluation);
    if (pending.empty())
        return false;
    pending.pop_front();
    return true;
}

void ReadFeatureFlags::handleEvaluationTimedOut(Evaluation evaluation, quint64 id)
{
    auto &pending = pendingFor(evaluation);
    const auto it = std::find(pending.begin(), pending.end(), id);
    if (it == pending.end())
        return; // answered in time
    // Removed before the continuation runs, so this entry cannot trigger a second one.
    pending.erase(it);
    qCWarning(qxCategory).noquote() << QStringLiteral(
                                           "no feature flag answer within %1 ms, continuing with the stored flags")
                                           .arg(m_answerTimeoutMs);
    continueAfter(evaluation);
}

// Without a main window the evaluation ends silently. Only the BLE flag is passed on; the other
// flags are read from the public members.
void ReadFeatureFlags::continueAfter(Evaluation evaluation)
{
    if (!m_mainWindow)
        return;
    if (evaluation == Evaluation::Init)
        m_mainWindow->preUpdateInitContinue();
    else
        m_mainWindow->callbackFromRolloutReadBLEFeatureFlagForStartCourse(m_bleFeatureFlag);
}

void ReadFeatureFlags::callbackRolloutFeatureFlagWhenInitRollout(const QString &flagKey, const QString &flagValue)
{
    qCDebug(qxCategory).noquote() << QStringLiteral("firstArg=%1, secondArg=%2").arg(flagKey, flagValue);
}

void ReadFeatureFlags::callbackRolloutFeatureFlagForStartCourse(const QString &userId, const QString &email,
                                                                const QString &firstName, const QString &lastName,
                                                                const QString &institutionId)
{
    // The e-mail address and the names are kept out of the log; this slot changes no state.
    Q_UNUSED(email)
    Q_UNUSED(firstName)
    Q_UNUSED(lastName)
    qCDebug(qxCategory).noquote() << QStringLiteral("userId=%1, institutionId=%2").arg(userId, institutionId);
}

// Stores the flag without ending the evaluation, as do the roster access slots. Such an answer has
// to arrive before the BLE answer if the continuation is to see it.
void ReadFeatureFlags::callbackReadFeatureFlagLateAttendanceDone(const QString &flagKey, const QString &flagValue)
{
    qCDebug(qxCategory).noquote()
        << QStringLiteral("callbackReadFeatureFlagLateAttendanceDone(%1, %2)").arg(flagKey, flagValue);
    applyFlagRule(m_lateAttendanceFeatureFlag, FF_LATE_ATTENDANCE_KEY, flagKey, flagValue);
}

void ReadFeatureFlags::callbackReadFeatureFlagLateAttendanceDoneForStartCourse(const QString &flagKey,
                                                                               const QString &flagValue)
{
    qCDebug(qxCategory).noquote()
        << QStringLiteral("callbackReadFeatureFlagLateAttendanceDoneForStartCourse(%1, %2)").arg(flagKey, flagValue);
    applyFlagRule(m_lateAttendanceFeatureFlag, FF_LATE_ATTENDANCE_KEY, flagKey, flagValue);
}

void ReadFeatureFlags::callbackReadFeatureFlagRosterAccessDone(const QString &flagKey, const QString &flagValue)
{
    qCDebug(qxCategory).noquote()
        << QStringLiteral("callbackReadFeatureFlagRosterAccessDone(%1, %2)").arg(flagKey, flagValue);
    applyFlagRule(m_rosterAccessFeatureFlag, FF_ROSTER_ACCESS_KEY, flagKey, flagValue);
}

void ReadFeatureFlags::callbackReadFeatureFlagRosterAccessDoneForStartCourse(const QString &flagKey,
                                                                             const QString &flagValue)
{
    qCDebug(qxCategory).noquote()
        << QStringLiteral("callbackReadFeatureFlagRosterAccessDoneForStartCourse(%1, %2)").arg(flagKey, flagValue);
    applyFlagRule(m_rosterAccessFeatureFlag, FF_ROSTER_ACCESS_KEY, flagKey, flagValue);
}

// The BLE answer is the last of an evaluation and ends it: its continuation
// runs unless the evaluation already timed out (a late answer is only stored).
void ReadFeatureFlags::callbackReadFeatureFlagBLEDone(const QString &flagKey, const QString &flagValue)
{
    qCDebug(qxCategory).noquote() << QStringLiteral("callbackReadFeatureFlagBLEDone(%1, %2)").arg(flagKey, flagValue);
    // Stored before the continuation, so code that runs from there already reads the new value.
    applyFlagRule(m_bleFeatureFlag, FF_BLE_KEY, flagKey, flagValue);
    if (finishOldestEvaluation(Evaluation::Init))
        continueAfter(Evaluation::Init);
}

void ReadFeatureFlags::callbackReadFeatureFlagBLEDoneForStartCourse(const QString &flagKey, const QString &flagValue)
{
    qCDebug(qxCategory).noquote()
        << QStringLiteral("callbackReadFeatureFlagBLEDoneForStartCourse(%1, %2)").arg(flagKey, flagValue);
    applyFlagRule(m_bleFeatureFlag, FF_BLE_KEY, flagKey, flagValue);
    // Course starts have their own queue, so an answer to the start-up evaluation cannot end one
    // of them.
    if (finishOldestEvaluation(Evaluation::StartCourse))
        continueAfter(Evaluation::StartCourse);
}

void ReadFeatureFlags::callbackInitRolloutDone()
{
    // Set before the signal, so its receivers already see the finished state. From here until the
    // next page load, initRollout() with the same key expects no new evaluation.
    m_initRolloutDone = true;
    emit on_initRolloutDone();
}
