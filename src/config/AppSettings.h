#pragma once
// The application settings store: application-wide choices (skipped and
// postponed software updates, the App Nap preference), in a store of its own.

#include <QSettings>
#include <QString>

class AppSettings : public QSettings
{
    Q_OBJECT
public:
    static const QString AppNapKeyName;

    AppSettings(const QString &organization, const QString &application, QObject *parent = nullptr);

    bool isNapAppOn();
};
