// Feature flags: the getters, the reader's start and its user, the flag
// override window, the user-profile request and the course-start chain's
// failure handlers.
#include "ui/mainwindow/MainWindow.h"

#include "api/clsVellClassInfo.h"
#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "config/clsDeploymentSettings.h"
#include "featureflags/ReadFeatureFlags.h"
#include "featureflags/RolloutUser.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/qxlog.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QKeySequence>
#include <QMetaEnum>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QShortcut>

// Carries the wish to see the override window across the asynchronous steps from the shortcut to
// the profile's arrival. handleFFoverrideShortcutActivated sets it, and handleUpdatedUserProfile
// clears it once the window is shown.
bool MainWindow::showFFWindow = false;

namespace {

// The flag service's environment key per server set; any other selection
// takes the development key.
const struct
{
    int branch;
    // A reference, so building this table reads no string from another translation unit, whose
    // statics may not be constructed yet. The key's text is first read when getCurrentRolloutKey
    // runs.
    const QString &settingsKey;
} kRolloutKeyByBranch[] = {
    {1, clsDeploymentSettings::KEY_ROLLOUT_KEY_QA},
    {2, clsDeploymentSettings::KEY_ROLLOUT_KEY_DEV},
    {3, clsDeploymentSettings::KEY_ROLLOUT_KEY_BETA},
    {4, clsDeploymentSettings::KEY_ROLLOUT_KEY_PROD},
};

const QKeySequence kFFOverrideKeys(Qt::CTRL | Qt::SHIFT | Qt::Key_Comma);

QString profileText(const QJsonObject &profile, const char *key)
{
    // A missing key or a value that is not a string gives an empty text: a userid sent as the
    // number 12 comes out empty, not as "12".
    return profile.value(QLatin1String(key)).toString();
}

// A profile as the log may show it: its shape only, since its values name the
// instructor and carry their e-mail address.
QString profileForLog(const QJsonDocument &profile)
{
    if (profile.isObject())
        return jsonShape(profile.object());
    // A list of three profiles is logged as "an array of 3". A body that failed to parse leaves a
    // null document, logged as "no document".
    return profile.isArray() ? QStringLiteral("an array of %1").arg(profile.array().size())
                             : QStringLiteral("no document");
}

} // namespace

QString MainWindow::getCurrentRolloutKey() const
{
    // Looked up afresh on each call, so a server set chosen in the hidden settings counts from the
    // next call. Selection 3 finds the beta entry; a selection of 7 matches no row and falls
    // through to the last line.
    for (const auto &entry : kRolloutKeyByBranch) {
        if (entry.branch == MainWindow::BRANCH_SELECTION)
            return clsDeploymentSettings::value(entry.settingsKey);
    }
    return clsDeploymentSettings::value(clsDeploymentSettings::KEY_ROLLOUT_KEY_DEV);
}

// This getter and those after it down to getRemovePelvarApiFeatureFlag return fixed answers. They
// do not consult the flag reader, so they give the same result before the flags have been read and
// after.
bool MainWindow::getSelectCaptureScreenFeatureFlag() const
{
    return true;
}
bool MainWindow::getV2ScreenCaptureFeatureFlag() const
{
    return false;
}
bool MainWindow::getHideEventSurveyFeatureFlag() const
{
    return false;
}
bool MainWindow::getRemoteOnlyFeatureFlag() const
{
    return true;
}
bool MainWindow::getResultsDeleteApiFeatureFlag() const
{
    return true;
}
bool MainWindow::getUpdatePollSaAnswersAfterDeleteFeatureFlag() const
{
    return true;
}
bool MainWindow::getTimerFeatureFlag() const
{
    return true;
}
bool MainWindow::getReactionsFeatureFlag() const
{
    return true;
}
bool MainWindow::getReactionsForEventsFeatureFlag() const
{
    return true;
}
bool MainWindow::getMultiControllerFeatureFlag() const
{
    return true;
}
bool MainWindow::getTimerForEventsFeatureFlag() const
{
    return true;
}
bool MainWindow::getRemovePelvarApiFeatureFlag() const
{
    return true;
}

// This getter and the two below read the reader's current value on each call. Without a reader
// they answer false, so the feature counts as off.
bool MainWindow::getLateAttendanceFeatureFlag() const
{
    return m_readFeatureFlags && m_readFeatureFlags->m_lateAttendanceFeatureFlag;
}

bool MainWindow::getRosterAccessFeatureFlag() const
{
    return m_readFeatureFlags && m_readFeatureFlags->m_rosterAccessFeatureFlag;
}

bool MainWindow::getBLEFeatureFlag() const
{
    return m_readFeatureFlags && m_readFeatureFlags->m_bleFeatureFlag;
}

void MainWindow::initFeatureFlags()
{
    if (!m_readFeatureFlags) {
        qCCritical(qxCategory) << "initFeatureFlags"
                               << "no feature flag reader";
        return;
    }
    m_readFeatureFlags->init(this);
}

void MainWindow::initFeatureFlagsContinue()
{
    // Made and connected once, so a reply is handled once. The connection is to the manager, not
    // to a single reply: any request sent through this manager ends in handleUserProfileComplete.
    if (!m_profileNetworkManager) {
        m_profileNetworkManager = new BoundedNetworkAccessManager(this);
        connect(m_profileNetworkManager, &QNetworkAccessManager::finished, this,
                &MainWindow::handleUserProfileComplete);
    }
    if (!m_ffOverrideShortcut) {
        m_ffOverrideShortcut = new QShortcut(kFFOverrideKeys, this);
        connect(m_ffOverrideShortcut, &QShortcut::activated, this, &MainWindow::handleFFoverrideShortcutActivated);
    }
    // Outside the creation branch on purpose of effect: each call sets the state again from the
    // last page title, and the shortcut works only while that title is the course list's.
    m_ffOverrideShortcut->setEnabled(isCoursesListPageTitle(m_lastPageTitle));
}

void MainWindow::handleFFoverrideShortcutActivated()
{
    if (!m_readFeatureFlags)
        return;
    // Starts a chain: the reader reloads, its done signal leads to
    // proceedAfterInitToShowOverrideWindow, that requests the profile, and
    // handleUpdatedUserProfile finally shows the window.
    showFFWindow = true;
    // Connected before reloadPage(), so a signal sent during that call is not missed.
    // UniqueConnection keeps a second key press, made before the first has finished, from causing
    // two profile requests.
    connect(m_readFeatureFlags, &ReadFeatureFlags::on_initRolloutDone, this,
            &MainWindow::proceedAfterInitToShowOverrideWindow, Qt::UniqueConnection);
    m_readFeatureFlags->reloadPage();
}

void MainWindow::proceedAfterInitToShowOverrideWindow()
{
    // The connection serves one key press. Left in place, every later on_initRolloutDone would
    // request the profile again.
    if (m_readFeatureFlags)
        disconnect(m_readFeatureFlags, &ReadFeatureFlags::on_initRolloutDone, this,
                   &MainWindow::proceedAfterInitToShowOverrideWindow);
    if (!requestUserProfile())
        qCDebug(qxCategory) << "proceedAfterInitToShowOverrideWindow"
                            << " Critical error. requestUserProfile failed.";
}

// True means the request was sent, not that it succeeded; the answer arrives later in
// handleUserProfileComplete. False means that one of the two managers is missing and nothing was
// sent.
bool MainWindow::requestUserProfile()
{
    qCDebug(qxCategory) << "bool MainWindow::requestUserProfile()";
    if (!m_connectionManager) {
        qCCritical(qxCategory) << "No connection manager";
        return false;
    }
    if (!m_profileNetworkManager) {
        qCCritical(qxCategory) << "requestUserProfile"
                               << "no profile network manager";
        return false;
    }
    const QString method = QStringLiteral("GET");
    QNetworkRequest request(clsVellConnectionManager::StdznVellAPIUrl(
        clsVellConnectionManager::PROFILE_API_RETRIEVE_USER_PROFILE_GET, false, false));
    // The verb passed here and the one sent below come from the same string, so the headers and
    // the request cannot disagree.
    m_connectionManager->addVellHeadersTo(&request, false, true, method, 0,
                                          clsVellConnectionManager::MIME_APPLICATION_JSON, QString(), 9);
    qCDebug(qxCategory).noquote() << "userProfileRequest->url()="
                                  << clsVellConnectionManager::FilterOutSecurityInfo(request.url().toString());
    m_profileNetworkManager->sendCustomRequest(request, method.toLatin1());
    return true;
}

void MainWindow::handleUserProfileComplete(QNetworkReply *reply)
{
    if (!reply)
        return;
    // Scheduled before the checks so that every return below frees the reply. The object stays
    // usable here, because the deletion waits until control is back in the event loop.
    reply->deleteLater();
    if (reply->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory) << "handleUserProfileComplete"
                               << QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(reply->error());
        return;
    }
    const QByteArray body = reply->readAll();
    if (body.isEmpty())
        return;
    QJsonParseError parseError;
    const QJsonDocument profile = QJsonDocument::fromJson(body, &parseError);
    // Logged before the parse result is tested, so an unreadable body leaves a trace too.
    qCDebug(qxCategory).noquote() << "user profile:" << profileForLog(profile);
    if (parseError.error == QJsonParseError::NoError)
        handleUserProfileResponse(profile);
}

void MainWindow::handleUserProfileResponse(QJsonDocument userProfile)
{
    // Valid JSON may still be an array, which cannot describe one user; it is logged by its shape
    // and dropped, and the flag user stays as it was.
    if (userProfile.isObject()) {
        handleUpdatedUserProfile(userProfile);
        return;
    }
    qCCritical(qxCategory).noquote() << "handleUserProfileResponse"
                                     << "ignoring userProfileResponse:" << profileForLog(userProfile);
}

RolloutUser MainWindow::rolloutUserFromProfile(const QJsonDocument &userProfile)
{
    const QJsonObject profile = userProfile.object();
    RolloutUser user;
    // Key names are matched exactly, case included: "userid" is all lower case, unlike the names
    // below. A field the profile lacks becomes empty and does not stop the others.
    user.userId = profileText(profile, "userid");
    user.email = profileText(profile, "email");
    user.firstName = profileText(profile, "firstName");
    user.lastName = profileText(profile, "lastName");
    user.institutionId = profileText(profile, "institutionId");
    return user;
}

void MainWindow::handleUpdatedUserProfile(QJsonDocument userProfile)
{
    if (!m_readFeatureFlags)
        return;
    // The user is set first, so that the flag read triggered next and the override window both
    // come after the reader knows whom the flags are for.
    m_readFeatureFlags->setUser(rolloutUserFromProfile(userProfile));
    triggerRolloutReadMultipleAnswerFeatureFlagForStartCourse(this);
    // Profiles also arrive without the shortcut having been pressed, and those must not open the
    // window; clearing the flag keeps the next profile from opening it again.
    if (showFFWindow) {
        m_readFeatureFlags->show();
        showFFWindow = false;
    }
}

void MainWindow::handleUpdatedCourseSettingsPriorClass(const clsVellCourseSettings &)
{
    qCDebug(qxCategory) << "handleUpdatedCourseSettingsPriorClass";
    // The settings are not read here; their arrival is what lets the course start go on.
    continueStartCourseAfterGettingCourseConfigurations();
}

void MainWindow::handleFailedCourseSettings(QString failure)
{
    qCCritical(qxCategory).noquote() << "handleFailedCourseSettings" << failure;
    // Set before the branches, so the start counts as failed whichever message the user gets.
    m_courseStartFailed = true;
    // A refusal for sign-in has its own message. Returning here keeps the fatal error from being
    // shown on top of it.
    if (m_classInfo && m_classInfo->refusedForSignIn()) {
        tellSignInEndedOutsideClass();
        return;
    }
    if (m_mainToolbar)
        m_mainToolbar->handleFatalError(tr("Fatal Error"),
                                        tr("Quorix Duruv was unable to retrieve course information.\n"
                                           "Unable to continue."));
}

void MainWindow::handleFailedUserProfile(QString failure)
{
    qCCritical(qxCategory).noquote() << "handleFailedUserProfile" << failure;
    m_courseStartFailed = true;
    // The same order as in handleFailedCourseSettings: the failure is noted first, then an ended
    // sign-in is told apart from a fatal error. A change to one of the two handlers usually
    // concerns the other.
    if (m_classInfo && m_classInfo->refusedForSignIn()) {
        tellSignInEndedOutsideClass();
        return;
    }
    if (m_mainToolbar)
        m_mainToolbar->handleFatalError(tr("Fatal Error"),
                                        tr("Quorix Duruv was unable to retrieve user profile.\nUnable to continue."));
}
