#include "platforms/PlatformEnvironment.h"

#include <QByteArray>
#include <QtGlobal>

const char *const WEB_ENGINE_LINUX_ACCESSIBILITY_VARIABLE = "QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY";

void platformPrepareEnvironment()
{
    // The engine asks only whether the variable is set, not for its value.
    if (!qEnvironmentVariableIsSet(WEB_ENGINE_LINUX_ACCESSIBILITY_VARIABLE))
        qputenv(WEB_ENGINE_LINUX_ACCESSIBILITY_VARIABLE, "1");
}
