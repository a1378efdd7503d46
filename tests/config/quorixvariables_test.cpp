#include "config/QuorixVariables.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

TEST(QuorixVariables, DerivedTextsFollowTheirParts)
{
    QuorixVariables v;
    EXPECT_EQ(v.UpdateIdentifier, v.ApplicationFolderName + QStringLiteral("-PROD-17"));
    EXPECT_EQ(v.UpdateIdentifier, QStringLiteral("quorix-cloud-PROD-17"));
    EXPECT_EQ(v.ApplicationMarketURL, QStringLiteral("http://") + v.ApplicationDomainURL);
    EXPECT_FALSE(v.ApplicationDomainURL.isEmpty());
    EXPECT_EQ(QStringLiteral("%1.%2").arg(v.versionString, v.BuildNumber), QStringLiteral("8.1.0.17"));
    EXPECT_EQ(v.ApplicationName, QStringLiteral("Quorix Duruv"));
    EXPECT_EQ(v.ApplicationDisplayName, QStringLiteral("Quorix Duruv"));
    // The three version forms carry one version and no build number.
    EXPECT_EQ(v.VersionNumber, v.versionString);
    EXPECT_EQ(v.DisplayVersion, v.versionString);
    EXPECT_TRUE(v.VersionNumber.startsWith(v.VersionMajorMinor + QLatin1Char('.')));
    EXPECT_TRUE(v.VersionMajorMinor.startsWith(v.VersionMajor + QLatin1Char('.')));
    // The organisation identifier names the settings store: one lower-case word.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]+$")).match(v.OrganizationIdentifier).hasMatch());
}
