#pragma once

#include <QObject>
#include <QString>

// The application's identity texts, fixed at build time, and what the
// in-class start-up measures of the machine.
class QuorixVariables : public QObject
{
    Q_OBJECT
public:
    explicit QuorixVariables(QObject *parent = nullptr);

    QString ApplicationName;
    QString ApplicationDisplayName;
    QString ApplicationReserved1;
    QString ApplicationReserved2;
    QString ApplicationFolderName;
    QString ApplicationBundleName;
    QString OrganizationName;
    QString OrganizationIdentifier;
    QString ApplicationDomainURL;
    QString ApplicationMarketURL;
    QString VersionMajor;
    QString VersionMajorMinor;
    QString VersionNumber;
    QString BuildDate;
    QString ReleaseYear;
    QString BuildNumber;
    QString QtVersion;
    QString versionString;
    QString DisplayVersion;
    QString UpdateIdentifier;
    QString Environment;
    QString PlatformShortName;
    QString PlatformName;

    // Space left to the user in the working folder at the in-class start-up,
    // in kilobytes of 1000 bytes; 0 until measured.
    qint64 FreeDiskSpace = 0;
};
