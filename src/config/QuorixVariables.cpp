/*
 * Fills in the application's identity texts once, at construction; two of them are put together
 * from others, so the order of assignments matters.
 */
#include "config/QuorixVariables.h"

QuorixVariables::QuorixVariables(QObject *parent)
    : QObject(parent)
{
    ApplicationName = tr("Quorix Duruv");
    ApplicationDisplayName = tr("Quorix Duruv");
    ApplicationFolderName = QStringLiteral("quorix-cloud");
    ApplicationBundleName = QStringLiteral("Quorix Duruv.app");
    OrganizationName = QStringLiteral("Quorix Learning");
    OrganizationIdentifier = QStringLiteral("quorix");
    ApplicationDomainURL = tr("www.quorix.example");
    // Needs ApplicationDomainURL, set just above; earlier, it would hold only the scheme.
    ApplicationMarketURL = tr("http://%1").arg(ApplicationDomainURL);
    VersionMajor = QStringLiteral("8");
    VersionMajorMinor = QStringLiteral("8.1");
    VersionNumber = QStringLiteral("8.1.0");
    BuildDate = QStringLiteral("Mon Jun 22 14:55:31 2026");
    ReleaseYear = QStringLiteral("2026");
    BuildNumber = QStringLiteral("17");
    QtVersion = QStringLiteral("6.8.4");
    versionString = QStringLiteral("8.1.0");
    DisplayVersion = QStringLiteral("8.1.0");
    Environment = QStringLiteral("PROD");
    // Joins three texts assigned above, here to "quorix-cloud-PROD-17"; moved before any of them,
    // it would contain an empty part.
    UpdateIdentifier = QStringLiteral("%1-%2-%3").arg(ApplicationFolderName, Environment, BuildNumber);
    PlatformShortName = QStringLiteral("mac");
    PlatformName = QStringLiteral("Macintosh");
}
