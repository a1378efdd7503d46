#include "config/clsApplicationJSONConfigSettings.h"

#include "config/clsDeploymentSettings.h"
#include "config/clsLiveChannelSettings.h"
#include "config/clsVellServerEnvironment.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QJsonValue>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QUrl>

const QString clsApplicationJSONConfigSettings::JSON_CONFIG_FILENAME = QStringLiteral("/quorix-cloud-config.json");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_API_SERVER = QStringLiteral("targetApiServer");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_API_URL = QStringLiteral("targetApiUrl");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_GATEWAY_URL = QStringLiteral("targetGatewayUrl");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_REMOTE_SERVICE_URL =
    QStringLiteral("targetRemoteServiceUrl");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_COURSE_SERVICE_URL =
    QStringLiteral("targetCourseServiceUrl");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_AUTHPROXY_URL =
    QStringLiteral("targetAuthproxyUrl");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_PYTHON_ACTIVITY_URL =
    QStringLiteral("targetPythonActivityUrl");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_WEB_SERVER = QStringLiteral("targetWebServer");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_WEB_URL = QStringLiteral("targetWebUrl");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_WORDCLOUD_URL =
    QStringLiteral("targetWordcloudUrl");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_EVENT_LOG_URL =
    QStringLiteral("targetEventLogUrl");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_EVENT_AMPLITUDE_URL =
    QStringLiteral("targetEventAmplitudeUrl");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_USE_PRE_ACCOUNT_REVAMP_URLS =
    QStringLiteral("usePreAccountRevampUrls");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_LIVE_CHANNEL_DOMAIN =
    QStringLiteral("targetLiveChannelDomain");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_LIVE_CHANNEL_PORT =
    QStringLiteral("targetLiveChannelPort");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_LIVE_CHANNEL_TLS =
    QStringLiteral("targetLiveChannelTls");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_LIVE_CHANNEL_CONNECT_ADDRESS =
    QStringLiteral("targetLiveChannelConnectAddress");
const QString clsApplicationJSONConfigSettings::JSON_CONFIGKEY_TARGET_TRUSTED_CA_FILE =
    QStringLiteral("targetTrustedCaFile");

namespace {

using Env = clsVellServerEnvironment;

constexpr int kLocalSelection = 0;

struct EnvironmentName
{
    QLatin1String name;
    int value;
};

const EnvironmentName kEnvironmentNames[] = {
    {QLatin1String("localhost"), 0}, {QLatin1String("qa"), 1},   {QLatin1String("dev"), 2},
    {QLatin1String("beta"), 3},      {QLatin1String("prod"), 4},
};

constexpr int kDevelopmentSelection = 2;

// Only a non-empty JSON string counts; any other type is as good as absent.
bool isGiven(const QJsonObject &settings, const QString &key)
{
    const QJsonValue value = settings.value(key);
    return value.isString() && !value.toString().isEmpty();
}

// Configured URLs may carry user:password; only what follows it is logged.
QString urlForLog(const QString &url)
{
    const QUrl parsed(url, QUrl::TolerantMode);
    if (parsed.isValid() && !parsed.host().isEmpty())
        return parsed.toString(QUrl::RemoveUserInfo);
    // QUrl found no host (it reads "user:password@host" as scheme and path,
    // and refuses an unencoded '@' in a password): keep any "scheme://" and
    // what follows the last '@', so no password survives.
    const qsizetype at = url.lastIndexOf(QLatin1Char('@'));
    if (at < 0)
        return url;
    const qsizetype schemeEnd = url.indexOf(QLatin1String("://"));
    const QString scheme = schemeEnd >= 0 && schemeEnd < at ? url.left(schemeEnd + 3) : QString();
    return scheme + url.mid(at + 1);
}

} // namespace

clsApplicationJSONConfigSettings::clsApplicationJSONConfigSettings(QObject *parent)
    : QObject(parent)
{
}

int clsApplicationJSONConfigSettings::ProductReleaseStringToBranchval(const QString &name)
{
    for (const auto &entry : kEnvironmentNames) {
        if (name.compare(entry.name, Qt::CaseInsensitive) == 0)
            return entry.value;
    }
    qCWarning(qxCategory) << "Unrecognized product release type" << name << " - defaulting to dev";
    return kDevelopmentSelection;
}

bool clsApplicationJSONConfigSettings::parseAndApplySettingsFromFile(const QString &path)
{
    m_lastError.clear();

    if (!QFileInfo::exists(path)) {
        m_lastError = QStringLiteral("No config file ") + path;
        return false;
    }

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        m_lastError = QStringLiteral("Failed to open ") + path;
        return false;
    }

    qCDebug(qxCategory) << "Reading:" << path;
    m_jsonDoc = QJsonDocument::fromJson(file.readAll());
    file.close();

    if (m_jsonDoc.isNull() || (!m_jsonDoc.isObject() && !m_jsonDoc.isArray())) {
        m_lastError = QStringLiteral("Empty - failed validation");
        return false;
    }

    applyTestConfigSettings();
    qCInfo(qxCategory) << "Applied settings from" << path;
    return true;
}

bool clsApplicationJSONConfigSettings::applyTestConfigSettings()
{
    // An array (or anything but an object) holds no settings and changes nothing.
    const QJsonObject settings = m_jsonDoc.object();

    applyServerSelections(settings);

    if (isGiven(settings, JSON_CONFIGKEY_TARGET_WEB_URL))
        IMainWindow::g_webUrl = settings.value(JSON_CONFIGKEY_TARGET_WEB_URL).toString();

    applyServiceUrls(settings);
    applyPreAccountRevampFlag(settings);
    applyLocalLiveChannel(settings);
    return true;
}

void clsApplicationJSONConfigSettings::applyServerSelections(const QJsonObject &settings)
{
    if (isGiven(settings, JSON_CONFIGKEY_TARGET_WEB_SERVER)) {
        const QString name = settings.value(JSON_CONFIGKEY_TARGET_WEB_SERVER).toString();
        const int value = ProductReleaseStringToBranchval(name);
        IMainWindow::BRANCH_SELECTION = value;
        // A local web application may still talk to the REST services of a
        // named environment; the REST side goes local only with an API URL.
        if (value != 0 || isGiven(settings, JSON_CONFIGKEY_TARGET_API_URL))
            Env::BRANCH_SELECTION = value;
        qCDebug(qxCategory) << "applyTestConfigSettings" << JSON_CONFIGKEY_TARGET_WEB_SERVER << name
                            << "selection:" << value;
    }

    if (isGiven(settings, JSON_CONFIGKEY_TARGET_API_SERVER)) {
        const QString name = settings.value(JSON_CONFIGKEY_TARGET_API_SERVER).toString();
        Env::BRANCH_SELECTION = ProductReleaseStringToBranchval(name);
        qCDebug(qxCategory) << "applyTestConfigSettings" << JSON_CONFIGKEY_TARGET_API_SERVER << name
                            << "selection:" << Env::BRANCH_SELECTION;
    }
}

void clsApplicationJSONConfigSettings::applyServiceUrls(const QJsonObject &settings)
{
    struct UrlSetting
    {
        const QString &key;
        QString &target;
        const char *label;
    };
    // A custom environment needs all four of these, or none is taken.
    const UrlSetting required[] = {
        {JSON_CONFIGKEY_TARGET_API_URL, Env::g_apiUrl, "apiUrl:"},
        {JSON_CONFIGKEY_TARGET_GATEWAY_URL, Env::g_gatewayUrl, "gatewayUrl:"},
        {JSON_CONFIGKEY_TARGET_REMOTE_SERVICE_URL, Env::g_remoteServiceUrl, "remoteServiceUrl:"},
        {JSON_CONFIGKEY_TARGET_COURSE_SERVICE_URL, Env::g_courseServiceUrl, "courseServiceUrl:"},
    };
    const UrlSetting optional[] = {
        {JSON_CONFIGKEY_TARGET_PYTHON_ACTIVITY_URL, Env::g_activityServiceUrl, "activityServiceUrl:"},
        {JSON_CONFIGKEY_TARGET_WORDCLOUD_URL, Env::g_wordcloudUrl, "wordcloudUrl:"},
        {JSON_CONFIGKEY_TARGET_EVENT_LOG_URL, Env::g_eventLogUrl, "eventLogUrl:"},
        {JSON_CONFIGKEY_TARGET_EVENT_AMPLITUDE_URL, Env::g_eventAmplitudeUrl, "eventAmplitudeUrl:"},
    };

    for (const auto &s : required) {
        if (!isGiven(settings, s.key))
            return;
    }

    const auto take = [&settings](const UrlSetting &s) {
        s.target = settings.value(s.key).toString();
        qCDebug(qxCategory).noquote() << "applyTestConfigSettings" << s.label << urlForLog(s.target);
    };

    for (const auto &s : required)
        take(s);
    // Absent means empty: the URL builders then fall back to the API or gateway URL.
    take({JSON_CONFIGKEY_TARGET_AUTHPROXY_URL, Env::g_authproxyUrl, "authproxyUrl:"});
    for (const auto &s : optional) {
        if (isGiven(settings, s.key))
            take(s);
    }
}

void clsApplicationJSONConfigSettings::applyPreAccountRevampFlag(const QJsonObject &settings)
{
    if (!isGiven(settings, JSON_CONFIGKEY_USE_PRE_ACCOUNT_REVAMP_URLS))
        return;
    const QString value = settings.value(JSON_CONFIGKEY_USE_PRE_ACCOUNT_REVAMP_URLS).toString();
    Env::g_usePreAccountRevampUrls = value.toLower() == QLatin1String("true");
    qCDebug(qxCategory) << "applyTestConfigSettings usePreAccountRevampUrls:" << Env::g_usePreAccountRevampUrls;
}

void clsApplicationJSONConfigSettings::applyLocalLiveChannel(const QJsonObject &settings)
{
    using Values = clsLiveChannelSettings::Values;
    // JSON key, the deployment key whose form it must have, and where it goes.
    struct LiveSetting
    {
        const QString &jsonKey;
        const QString &formKey;
        void (*take)(Values &values, const QString &value);
    };
    const LiveSetting live[] = {
        {JSON_CONFIGKEY_TARGET_LIVE_CHANNEL_DOMAIN, clsLiveChannelSettings::KEY_DOMAIN,
         [](Values &v, const QString &value) { v.domain = value; }},
        {JSON_CONFIGKEY_TARGET_LIVE_CHANNEL_PORT, clsLiveChannelSettings::KEY_PORT,
         [](Values &v, const QString &value) { v.port = static_cast<quint16>(value.toUInt()); }},
        {JSON_CONFIGKEY_TARGET_LIVE_CHANNEL_TLS, clsLiveChannelSettings::KEY_TLS,
         [](Values &v, const QString &value) { v.tls = value == QLatin1String("true"); }},
        {JSON_CONFIGKEY_TARGET_LIVE_CHANNEL_CONNECT_ADDRESS, clsLiveChannelSettings::KEY_CONNECT_ADDRESS,
         [](Values &v, const QString &value) { v.connectAddress = value; }},
    };

    // A configuration file must not redirect a hosted environment's live
    // channel, nor add trusted roots to it.
    if (Env::BRANCH_SELECTION != kLocalSelection) {
        for (const QString &key : {live[0].jsonKey, live[1].jsonKey, live[2].jsonKey, live[3].jsonKey,
                                   JSON_CONFIGKEY_TARGET_TRUSTED_CA_FILE}) {
            if (settings.contains(key))
                qCWarning(qxCategory) << "applyTestConfigSettings" << key << "ignored: local mode only";
        }
        return;
    }

    clsLiveChannelSettings::applyLocalMode();
    Values values = clsLiveChannelSettings::values();
    for (const LiveSetting &s : live) {
        if (!isGiven(settings, s.jsonKey))
            continue;
        const QString value = settings.value(s.jsonKey).toString();
        if (!clsDeploymentSettings::isWellFormed(s.formKey, value)) {
            qCWarning(qxCategory) << "applyTestConfigSettings" << s.jsonKey << "malformed, ignored";
            continue;
        }
        s.take(values, value);
        qCDebug(qxCategory) << "applyTestConfigSettings" << s.jsonKey << value;
    }

    if (isGiven(settings, JSON_CONFIGKEY_TARGET_TRUSTED_CA_FILE)) {
        const QString path = settings.value(JSON_CONFIGKEY_TARGET_TRUSTED_CA_FILE).toString();
        const QList<QSslCertificate> roots =
            QSslCertificate::fromPath(path, QSsl::Pem, QSslCertificate::PatternSyntax::FixedString);
        if (roots.isEmpty()) {
            qCCritical(qxCategory) << "applyTestConfigSettings" << JSON_CONFIGKEY_TARGET_TRUSTED_CA_FILE
                                   << "holds no readable certificate, ignored:" << path;
        } else {
            // Added beside the system's roots; certificate checks stay on.
            QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
            tls.addCaCertificates(roots);
            QSslConfiguration::setDefaultConfiguration(tls);
            values.caFile = path;
            qCDebug(qxCategory) << "applyTestConfigSettings trusted CA file:" << path
                                << "certificates:" << roots.size();
        }
    }
    clsLiveChannelSettings::setValues(values);
}
