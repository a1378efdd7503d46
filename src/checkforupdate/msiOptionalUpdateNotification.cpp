/*
 * Logs the exe text it is given and answers false, whatever that text holds.
 */
#include "checkforupdate/msiOptionalUpdateNotification.h"

#include "util/qxlog.h"

bool msiOptionalUpdateNotification::isToDisableShowOptionalUpdate(const char *exe)
{
    qCDebug(qxCategory) << "isToDisableShowOptionalUpdate"
                        << "no action for this OS, exe" << exe;
    return false;
}
