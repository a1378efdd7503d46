#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "config/QuorixVariables.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/qxlog.h"
#include "util/OutsideText.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkRequest>
#include <QStringList>

#include <algorithm>
#include <limits>

// The update check: a blocking POST on its own network access manager, without
// the REST core's login gate or headers, waiting in a local event loop bounded
// by one single-shot timer.

using VCM = clsVellConnectionManager;

namespace {

const QByteArray kContentTypeValue = QByteArrayLiteral("application/json; charset=UTF-8");
const QString kClientIdPlaceholder = QStringLiteral(":clientid:");
const QString kTimedOutText = QStringLiteral("Network connection timed out");
constexpr int kTimedOutCode = 701;

// Result of a newer version, by its support state (compared case-sensitively).
struct SupportStateResult
{
    const QString *state;
    int result;
};
const SupportStateResult kSupportStateResults[] = {
    {&VCM::SupportStateSupported, 4},
    {&VCM::SupportStateEndOfSupport, 5},
    {&VCM::SupportStateNotSupported, 1},
};
constexpr int kResultNoNewerVersion = 0;
constexpr int kResultFailed = -1;
constexpr int kResultBadRunningVersion = -2;

// Text members of "details", in the order they are read, with the field each fills.
struct DetailsField
{
    const QString *key;
    QString UpdateInfo::*field;
    const char *loggedName;
};
const DetailsField kDownloadUrlFields[] = {
    {&VCM::MacOSJsonKey, &UpdateInfo::directDownloadURL, "directDownloadURL"},
    {&VCM::WebJsonKey, &UpdateInfo::downloadURL, "downloadURL"},
};
const DetailsField kFieldsBeforeCheckTypes[] = {
    {&VCM::VersionJsonKey, &UpdateInfo::version, "version"},
    {&VCM::ReleasedJsonKey, &UpdateInfo::releasedDate, "releasedDate"},
    {&VCM::SupportStateJsonKey, &UpdateInfo::supportState, "supportState"},
};
const DetailsField kFieldsAfterCheckTypes[] = {
    {&VCM::TitleJsonKey, &UpdateInfo::messageCaption, "messageCaption"},
    {&VCM::DescriptionJsonKey, &UpdateInfo::messageDesc, "messageDesc"},
    {&VCM::ReleaseNotesUrlJsonKey, &UpdateInfo::notesURL, "notesURL"},
};

// The client id is deployment configuration: logged text shows the placeholder.
QString maskClientId(QString text)
{
    if (!VCM::STDZN_DESKTOP_CLIENT_ID.isEmpty())
        text.replace(VCM::STDZN_DESKTOP_CLIENT_ID, kClientIdPlaceholder, Qt::CaseInsensitive);
    return VCM::FilterOutSecurityInfo(text);
}

void logField(const char *name, const QString &value)
{
    qCDebug(qxCategory).noquote() << QStringLiteral("m_updateInfo.%1=").arg(QLatin1String(name))
                                  << VCM::FilterOutSecurityInfo(value);
}

// Absent: the field keeps its value. Present but not text: it becomes empty.
bool readTextField(const QJsonObject &object, const DetailsField &entry, UpdateInfo &info)
{
    const QJsonValue value = object.value(*entry.key);
    if (value.isUndefined())
        return false;
    info.*entry.field = value.isString() ? value.toString() : QString();
    logField(entry.loggedName, info.*entry.field);
    return true;
}

bool isCredentialHeader(const QByteArray &name)
{
    return name.compare(QByteArrayLiteral("Authorization"), Qt::CaseInsensitive) == 0
           || VCM::isCredentialName(QString::fromLatin1(name));
}

// Clears the running mark on every way out of a check.
class RunningMark
{
public:
    explicit RunningMark(bool &flag)
        : m_flag(flag)
    {
        m_flag = true;
    }
    ~RunningMark() { m_flag = false; }
    RunningMark(const RunningMark &) = delete;
    RunningMark &operator=(const RunningMark &) = delete;

private:
    bool &m_flag;
};

} // namespace

void VCM::initUpdateCheck()
{
    // No parent: the destructor deletes it after disconnecting, so no reply
    // in flight calls back into a half-destroyed object.
    m_updateInfoManager = new BoundedNetworkAccessManager();
    connect(m_updateInfoManager, &QNetworkAccessManager::finished, this, &VCM::handleUpdateReplyFinished);

    m_updateTimer = new QTimer(this);
    m_updateTimer->setSingleShot(true);
    m_updateTimer->setInterval(UPDATE_CHECK_TIMEOUT_MS);
    connect(m_updateTimer, &QTimer::timeout, this, &VCM::handleTimeouted);

    m_updateEventLoop = new QEventLoop(this);
}

void VCM::setUpdateCheckTimeout(int ms)
{
    m_updateTimer->setInterval(ms);
}

int VCM::handleRequestUpdateInfo(QuorixVariables *m_quorixVariables, AppSettings *appSettings, bool isTestUpdate,
                                 bool isRequiredUpdate, QString updateVersion, QString &messageCaption,
                                 QString &messageDesc, bool isSelectedFromMenu)
{
    qCDebug(qxCategory) << "handleRequestUpdateInfo";
    return handleApiStdznRequestUpdateInfo(m_quorixVariables, appSettings, isTestUpdate, isRequiredUpdate,
                                           updateVersion, messageCaption, messageDesc, isSelectedFromMenu);
}

int VCM::handleApiStdznRequestUpdateInfo(QuorixVariables *m_quorixVariables, AppSettings *appSettings,
                                         bool isTestUpdate, bool isRequiredUpdate, QString updateVersion,
                                         QString &messageCaption, QString &messageDesc, bool isSelectedFromMenu)
{
    Q_UNUSED(appSettings)
    Q_UNUSED(isRequiredUpdate)

    qCDebug(qxCategory) << "handleApiStdznRequestUpdateInfo";
    const QString runningVersion = m_quorixVariables ? m_quorixVariables->versionString : QString();
    const QStringList parts = runningVersion.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    if (parts.size() < 3) {
        qCCritical(qxCategory) << "ERROR: cannot request update info, 3 version parts required, received:" << parts
                               << "from:" << runningVersion;
        return kResultBadRunningVersion;
    }

    // The local loop lets events run, so a second caller can arrive while a
    // check waits; it must not re-enter the loop or share the reply state.
    if (m_updateCheckRunning) {
        qCWarning(qxCategory) << "Update check already running; request not sent";
        return kResultFailed;
    }
    if (STDZN_DESKTOP_CLIENT_ID.isEmpty()) {
        qCWarning(qxCategory) << "Update check not sent: no desktop client id configured";
        return kResultFailed;
    }
    RunningMark running(m_updateCheckRunning);

    QJsonObject postBodyObj;
    postBodyObj.insert(OperatingSystemJsonKey, MacOSJsonKey);
    postBodyObj.insert(UpdateCheckTypeJsonKey, isSelectedFromMenu ? UpdateCheckTypeManual : UpdateCheckTypeLaunch);
    const QString signedInUserId = userId();
    if (!signedInUserId.isEmpty())
        postBodyObj.insert(UserIdJsonKey, signedInUserId);
    postBodyObj.insert(UserVersionJsonKey, runningVersion);
    // QJsonObject keeps its keys sorted, so the members go out alphabetically.
    const QByteArray postBody = QJsonDocument(postBodyObj).toJson(QJsonDocument::Indented);

    const QString path = fillPlaceholders(STDZN_UPDATE_API_RETRIEVE_SOFTWARE_UPDATE_INFO_POST,
                                          {{kClientIdPlaceholder, STDZN_DESKTOP_CLIENT_ID}});
    QNetworkRequest updateRequest(StdznVellAPIUrl(path, false, false));
    updateRequest.setRawHeader(QByteArrayLiteral("Content-Type"), kContentTypeValue);

    const QString loggedUrl = maskClientId(updateRequest.url().toString());
    qCDebug(qxCategory).noquote() << "updateRequest.url()=" << loggedUrl;
    for (const QByteArray &name : updateRequest.rawHeaderList()) {
        if (isCredentialHeader(name))
            continue;
        qCDebug(qxCategory).noquote() << QString::fromLatin1(name) + QStringLiteral(": ")
                                             + FilterOutSecurityInfo(updateRequest.rawHeader(name));
    }

    m_updateFailed = false;
    m_updateErrorCode = -1;
    m_updateErrorString.clear();
    QNetworkReply *reply = m_updateInfoManager->post(updateRequest, postBody);
    m_updateReply = reply;

    qCDebug(qxCategory) << "m_updateInfoManager->post(updateRequest, postBody): postBodyObj="
                        << FilterOutSecurityInfo(QJsonDocument(postBodyObj)).object();
    if (reply && reply->isRunning())
        qCDebug(qxCategory).noquote() << "Sent update info request" << loggedUrl;
    else
        qCDebug(qxCategory) << "Update info request not yet started";

    m_updateTimer->start();
    m_updateEventLoop->exec(QEventLoop::AllEvents);
    m_updateTimer->stop();
    // Still pending: the loop was ended from outside (the application
    // quitting), so there is no answer to read.
    if (QNetworkReply *pending = m_updateReply.data()) {
        m_updateReply = nullptr;
        m_updateFailed = true;
        pending->abort();
    }

    qCDebug(qxCategory).noquote() << "m_respByteArray=" << OutsideText::forLog(FilterOutSecurityInfo(m_respByteArray));
    if (m_updateFailed)
        return kResultFailed;

    const QJsonDocument updateInfoJsonDoc = QJsonDocument::fromJson(m_respByteArray);
    qCDebug(qxCategory).noquote() << "updateInfoJsonDoc=" << scrubbedJson(updateInfoJsonDoc);
    m_updateInfo.version.clear();

    const QJsonValue details =
        updateInfoJsonDoc.isObject() ? updateInfoJsonDoc.object().value(DetailsJsonKey) : QJsonValue();
    if (details.isObject()) {
        const QJsonObject detailsObj = details.toObject();
        const QJsonValue downloadUrls = detailsObj.value(DownloadUrlsJsonKey);
        if (downloadUrls.isObject()) {
            for (const DetailsField &entry : kDownloadUrlFields)
                readTextField(downloadUrls.toObject(), entry, m_updateInfo);
        }
        for (const DetailsField &entry : kFieldsBeforeCheckTypes)
            readTextField(detailsObj, entry, m_updateInfo);
        const QJsonArray checkTypes = detailsObj.value(UpdateCheckTypesJsonKey).toArray();
        if (!checkTypes.isEmpty() && checkTypes.first().isString()) {
            m_updateInfo.updateCheckType = checkTypes.first().toString();
            logField("updateCheckType", m_updateInfo.updateCheckType);
        }
        for (const DetailsField &entry : kFieldsAfterCheckTypes)
            readTextField(detailsObj, entry, m_updateInfo);
        if (detailsObj.contains(TitleJsonKey))
            messageCaption = m_updateInfo.messageCaption;
        if (detailsObj.contains(DescriptionJsonKey))
            messageDesc = m_updateInfo.messageDesc;
    }

    qCDebug(qxCategory).noquote() << "m_quorixVariables->versionString=" << runningVersion;
    qCDebug(qxCategory).noquote() << "m_updateInfo.version=" << m_updateInfo.version;

    const QString comparedVersion = isTestUpdate ? updateVersion : m_updateInfo.version;
    if (computeVersionCompare(runningVersion) >= computeVersionCompare(comparedVersion))
        return kResultNoNewerVersion;

    const auto found =
        std::find_if(std::begin(kSupportStateResults), std::end(kSupportStateResults),
                     [this](const SupportStateResult &entry) { return *entry.state == m_updateInfo.supportState; });
    return found != std::end(kSupportStateResults) ? found->result : kResultFailed;
}

// Major, minor and patch packed into bit fields, highest first, so the number
// orders versions as their parts do (8.10.0 > 8.9.0, 8.1.1000 < 8.2.0). A part
// beyond its field's range is clamped to the field's largest value. Versions
// with fewer than three parts, and parts that are not plain decimal digits,
// keep their old meaning: 0.
quint32 VCM::computeVersionCompare(const QString &version)
{
    constexpr int kMajorBits = 10;
    constexpr int kMinorBits = 10;
    constexpr int kPatchBits = 12;
    static_assert(kMajorBits + kMinorBits + kPatchBits == 32, "the fields fill 32 bits");
    constexpr int kFieldBits[] = {kMajorBits, kMinorBits, kPatchBits};

    if (version.isEmpty())
        return 0;

    const QStringList parts = version.split(QLatin1Char('.'), Qt::KeepEmptyParts);
    if (parts.size() < 3)
        return 0;

    quint32 packed = 0;
    for (int i = 0; i < 3; ++i) {
        const QString &part = parts.at(i);
        const quint32 fieldMax = (quint32(1) << kFieldBits[i]) - 1;
        const bool digitsOnly = !part.isEmpty() && std::all_of(part.cbegin(), part.cend(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        });
        quint32 value = 0;
        if (digitsOnly) {
            bool fits = false;
            const qulonglong number = part.toULongLong(&fits);
            value = fits ? quint32(std::min<qulonglong>(number, fieldMax)) : fieldMax;
        }
        packed = (packed << kFieldBits[i]) | value;
    }
    return packed;
}

void VCM::handleUpdateReplyFinished(QNetworkReply *reply)
{
    qCDebug(qxCategory) << "handleUpdateReplyFinished";
    if (!reply)
        return;
    reply->deleteLater();
    // A reply of an earlier check (timed out and aborted) decides nothing.
    if (reply != m_updateReply.data()) {
        qCDebug(qxCategory) << "Update info reply of an earlier check ignored";
        return;
    }
    m_updateReply = nullptr;
    m_updateFailed = true;
    m_updateErrorCode = -1;
    m_updateErrorString.clear();

    if (reply->error() != QNetworkReply::NoError) {
        m_updateErrorCode = reply->error();
        m_updateErrorString = maskClientId(reply->errorString());
        qCDebug(qxCategory).noquote() << QStringLiteral("errCode=%1, errStr=%2")
                                             .arg(m_updateErrorCode)
                                             .arg(OutsideText::forLog(m_updateErrorString));
        m_updateTimer->stop();
        emit on_updateResponseFailed(m_updateErrorString);
        m_updateEventLoop->quit();
        return;
    }

    m_updateFailed = false;
    if (reply->bytesAvailable() > 0) {
        m_respByteArray = reply->readAll();
        qCDebug(qxCategory) << "Update info reply length:" << m_respByteArray.size();
        m_updateTimer->stop();
        emit on_updateResponseReceived(QJsonDocument::fromJson(m_respByteArray));
        m_updateEventLoop->quit();
        return;
    }

    // The wait goes on until the time-out; nothing of this reply may be
    // read as an answer should the wait end otherwise.
    m_updateFailed = true;
    qCWarning(qxCategory) << "No response to update info request";
}

void VCM::handleTimeouted()
{
    if (!m_updateCheckRunning)
        return;
    m_updateFailed = true;
    m_updateErrorCode = kTimedOutCode;
    m_updateErrorString = kTimedOutText;
    // Detached first, so the abort's own finished signal is ignored.
    QNetworkReply *reply = m_updateReply.data();
    m_updateReply = nullptr;
    if (reply && reply->isRunning())
        reply->abort();
    emit on_updateResponseFailed(m_updateErrorString);
    m_updateEventLoop->quit();
}
