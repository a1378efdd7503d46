#include "config/clsLiveChannelSettings.h"

#include "config/clsDeploymentSettings.h"
#include "util/qxlog.h"

#include <QMutex>
#include <QMutexLocker>

const QString clsLiveChannelSettings::KEY_DOMAIN = QStringLiteral("liveChannel/domain");
const QString clsLiveChannelSettings::KEY_PORT = QStringLiteral("liveChannel/port");
const QString clsLiveChannelSettings::KEY_TLS = QStringLiteral("liveChannel/tls");
const QString clsLiveChannelSettings::KEY_CONNECT_ADDRESS = QStringLiteral("liveChannel/connectAddress");

namespace {
// Read by the live-channel thread, written at start-up and by tests.
QMutex g_mutex;
clsLiveChannelSettings::Values g_values;
// The deployment file asked for plain connections (honoured in local mode).
bool g_deploymentTlsOff = false;
} // namespace

clsLiveChannelSettings::Values clsLiveChannelSettings::values()
{
    QMutexLocker lock(&g_mutex);
    return g_values;
}

void clsLiveChannelSettings::setValues(const Values &values)
{
    QMutexLocker lock(&g_mutex);
    g_values = values;
}

void clsLiveChannelSettings::reset()
{
    setValues(Values());
    QMutexLocker lock(&g_mutex);
    g_deploymentTlsOff = false;
}

void clsLiveChannelSettings::applyLocalMode()
{
    QMutexLocker lock(&g_mutex);
    if (!g_deploymentTlsOff)
        return;
    g_values.tls = false;
    qCInfo(qxCategory).noquote() << "live channel: local mode, tls false";
}

void clsLiveChannelSettings::loadFromDeployment()
{
    // The deployment reader keeps only well-formed values; empty means not given.
    Values loaded;
    const QString domain = clsDeploymentSettings::value(KEY_DOMAIN);
    const QString port = clsDeploymentSettings::value(KEY_PORT);
    const QString tls = clsDeploymentSettings::value(KEY_TLS);
    if (!domain.isEmpty())
        loaded.domain = domain;
    if (!port.isEmpty())
        loaded.port = static_cast<quint16>(port.toUInt());
    // Plain connections only for a local stand-in, never for a hosted
    // environment: the JSON configuration's local mode decides.
    const bool tlsOff = tls == QLatin1String("false");
    if (tlsOff)
        qCWarning(qxCategory).noquote() << "live channel:" << KEY_TLS << "false is taken in local mode only";
    loaded.connectAddress = clsDeploymentSettings::value(KEY_CONNECT_ADDRESS);
    setValues(loaded);
    {
        QMutexLocker lock(&g_mutex);
        g_deploymentTlsOff = tlsOff;
    }
    qCInfo(qxCategory).noquote() << "live channel: domain"
                                 << (loaded.domain.isEmpty() ? QStringLiteral("(none)") : loaded.domain) << "port"
                                 << loaded.port << "tls" << loaded.tls << "connect address"
                                 << (loaded.connectAddress.isEmpty() ? QStringLiteral("(resolved)")
                                                                     : loaded.connectAddress);
}
