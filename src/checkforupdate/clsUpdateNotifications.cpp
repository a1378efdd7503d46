/*
 * Logs each question and answers false, so optional-update notices count as not switched off.
 */
#include "checkforupdate/clsUpdateNotifications.h"

#include "util/qxlog.h"

bool clsUpdateNotifications::getOptionalUpdateSetting()
{
    qCDebug(qxCategory) << "getOptionalUpdateSetting"
                        << "no action for this OS";
    return false;
}
