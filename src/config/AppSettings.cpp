/*
 * Opens a QSettings store for the given organization and application and reads the nap preference,
 * which counts as off until stored.
 */
#include "config/AppSettings.h"

const QString AppSettings::AppNapKeyName = QStringLiteral("napApp");

AppSettings::AppSettings(const QString &organization, const QString &application, QObject *parent)
    : QSettings(organization, application, parent)
{
}

bool AppSettings::isNapAppOn()
{
    if (!contains(AppNapKeyName))
        return false;
    return value(AppNapKeyName, false).toBool();
}
