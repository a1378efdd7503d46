/*
 * Only logs the call and returns false; the scheme and description are ignored, and the path
 * serves the log line alone.
 */
#include "util/clsURLLaunchSchemeUpdater.h"

#include "util/qxlog.h"

bool clsURLLaunchSchemeUpdater::installLauncher(const QString &scheme, const QString &protocolDescription,
                                                char const *exePath)
{
    Q_UNUSED(scheme);
    Q_UNUSED(protocolDescription);
    qCDebug(qxCategory) << "installLauncher"
                        << "no action for this OS, exe" << exePath;
    return false;
}
