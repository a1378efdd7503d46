#include "config/clsDeploymentSettings.h"

#include "config/clsLiveChannelSettings.h"

#include "util/qxlog.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QStringList>
#include <QUrl>

const QString clsDeploymentSettings::FILENAME = QStringLiteral("quorix-deployment.ini");

const QString clsDeploymentSettings::KEY_AUTH_APIKEY = QStringLiteral("cloud/authApiKey");
const QString clsDeploymentSettings::KEY_WORDCLOUD_APIKEY = QStringLiteral("cloud/wordcloudApiKey");
const QString clsDeploymentSettings::KEY_UPDATE_APIKEY = QStringLiteral("cloud/updateApiKey");
const QString clsDeploymentSettings::KEY_DESKTOP_CLIENT_ID = QStringLiteral("cloud/desktopClientId");
const QString clsDeploymentSettings::KEY_CLICKER_UPLOAD_TOKEN = QStringLiteral("cloud/clickerUploadToken");
const QString clsDeploymentSettings::KEY_ROLLOUT_KEY_QA = QStringLiteral("featureFlags/rolloutKeyQA");
const QString clsDeploymentSettings::KEY_ROLLOUT_KEY_DEV = QStringLiteral("featureFlags/rolloutKeyDEV");
const QString clsDeploymentSettings::KEY_ROLLOUT_KEY_BETA = QStringLiteral("featureFlags/rolloutKeyBETA");
const QString clsDeploymentSettings::KEY_ROLLOUT_KEY_PROD = QStringLiteral("featureFlags/rolloutKeyPROD");
const QString clsDeploymentSettings::KEY_FLAG_SERVICE_URL = QStringLiteral("featureFlags/serviceUrl");
const QString clsDeploymentSettings::KEY_EXTRA_SERIAL_PORT = QStringLiteral("baseStation/extraSerialPort");

namespace {

QMutex g_valuesMutex;

bool matches(const char *pattern, const QString &value)
{
    const QRegularExpression re{QString::fromLatin1(pattern)};
    return re.match(value).hasMatch();
}

// Labels of letters, digits and inner hyphens, up to 63 characters each and
// 253 in all.
bool isHostName(const QString &value)
{
    return value.size() <= 253
           && matches("^[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?(\\.[A-Za-z0-9]([A-Za-z0-9-]{0,61}[A-Za-z0-9])?)*$",
                      value);
}

bool isPort(const QString &value)
{
    return matches("^[1-9][0-9]{0,4}$", value) && value.toUInt() <= 65535;
}

// A literal address only: no host name, no short IPv4 forms ("127.1"), no scope.
bool isIpAddress(const QString &value)
{
    const QHostAddress address(value);
    if (address.isNull())
        return false;
    if (address.protocol() == QAbstractSocket::IPv4Protocol)
        return matches("^[0-9]{1,3}(\\.[0-9]{1,3}){3}$", value);
    return address.protocol() == QAbstractSocket::IPv6Protocol && !value.contains(QLatin1Char('%'));
}

// A path that stays under /dev: no "." or ".." step, no empty step.
bool isDevicePath(const QString &value)
{
    if (!matches("^/dev(/[A-Za-z0-9_+:.-]+)+$", value))
        return false;
    const QStringList steps = value.split(QLatin1Char('/'));
    return !steps.contains(QStringLiteral(".")) && !steps.contains(QStringLiteral(".."));
}

} // namespace

QHash<QString, QString> &clsDeploymentSettings::values()
{
    static QHash<QString, QString> s_values;
    return s_values;
}

bool clsDeploymentSettings::isWellFormed(const QString &key, const QString &value)
{
    if (key == KEY_AUTH_APIKEY)
        return matches("^[0-9A-F]{29} $", value);
    if (key == KEY_WORDCLOUD_APIKEY || key == KEY_UPDATE_APIKEY)
        return matches("^[A-Za-z0-9]{32}$", value);
    if (key == KEY_CLICKER_UPLOAD_TOKEN)
        return matches("^[A-Za-z0-9]{15}$", value);
    if (key == KEY_DESKTOP_CLIENT_ID || key == KEY_ROLLOUT_KEY_QA || key == KEY_ROLLOUT_KEY_DEV
        || key == KEY_ROLLOUT_KEY_BETA || key == KEY_ROLLOUT_KEY_PROD)
        return matches("^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$", value);
    if (key == clsLiveChannelSettings::KEY_DOMAIN)
        return isHostName(value);
    if (key == clsLiveChannelSettings::KEY_PORT)
        return isPort(value);
    if (key == clsLiveChannelSettings::KEY_TLS)
        return value == QLatin1String("true") || value == QLatin1String("false");
    if (key == clsLiveChannelSettings::KEY_CONNECT_ADDRESS)
        return isIpAddress(value);
    if (key == KEY_EXTRA_SERIAL_PORT)
        return isDevicePath(value);
    if (key == KEY_FLAG_SERVICE_URL) {
        const QUrl url(value, QUrl::StrictMode);
        return url.isValid() && !url.host().isEmpty()
               && (url.scheme() == QLatin1String("http") || url.scheme() == QLatin1String("https"));
    }
    return false;
}

bool clsDeploymentSettings::load(const QString &filePath)
{
    if (!QFileInfo(filePath).isReadable()) {
        qCWarning(qxCategory) << "deployment settings not found:" << filePath;
        return false;
    }
    QSettings file(filePath, QSettings::IniFormat);
    if (file.status() != QSettings::NoError) {
        qCWarning(qxCategory) << "deployment settings unreadable:" << filePath;
        return false;
    }
    QHash<QString, QString> read;
    for (const QString &key :
         {KEY_AUTH_APIKEY, KEY_WORDCLOUD_APIKEY, KEY_UPDATE_APIKEY, KEY_DESKTOP_CLIENT_ID, KEY_CLICKER_UPLOAD_TOKEN,
          KEY_ROLLOUT_KEY_QA, KEY_ROLLOUT_KEY_DEV, KEY_ROLLOUT_KEY_BETA, KEY_ROLLOUT_KEY_PROD, KEY_FLAG_SERVICE_URL,
          KEY_EXTRA_SERIAL_PORT, clsLiveChannelSettings::KEY_DOMAIN, clsLiveChannelSettings::KEY_PORT,
          clsLiveChannelSettings::KEY_TLS, clsLiveChannelSettings::KEY_CONNECT_ADDRESS}) {
        if (!file.contains(key))
            continue;
        const QString value = file.value(key).toString();
        if (isWellFormed(key, value))
            read.insert(key, value);
        else
            qCWarning(qxCategory) << "deployment setting malformed, ignored:" << key;
    }
    setValues(read);
    return true;
}

void clsDeploymentSettings::setValues(const QHash<QString, QString> &newValues)
{
    QMutexLocker lock(&g_valuesMutex);
    values() = newValues;
}

void clsDeploymentSettings::clear()
{
    setValues({});
}

QString clsDeploymentSettings::value(const QString &key)
{
    QMutexLocker lock(&g_valuesMutex);
    return values().value(key);
}
