/*
 * Checks the texts that a default-constructed QuorixVariables carries. The first test rebuilds the
 * derived texts from their parts, so a part changed without the text built on it fails there. The
 * second compares single fields with literals, so a new version or build number has to be entered
 * in both tests.
 */
#include "config/QuorixVariables.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

TEST(QuorixVariables, DerivedTextsFollowTheirParts)
{
    QuorixVariables v;
    // Checked against the folder name and then as a literal: the first keeps the two fields in
    // step, the second catches a change made to both.
    EXPECT_EQ(v.UpdateIdentifier, v.ApplicationFolderName + QStringLiteral("-PROD-17"));
    EXPECT_EQ(v.UpdateIdentifier, QStringLiteral("quorix-cloud-PROD-17"));
    EXPECT_EQ(v.ApplicationMarketURL, QStringLiteral("http://") + v.ApplicationDomainURL);
    EXPECT_FALSE(v.ApplicationDomainURL.isEmpty());
    // The two-argument arg() fills both markers in one pass: 8.1.0 and 17 give 8.1.0.17.
    EXPECT_EQ(QStringLiteral("%1.%2").arg(v.versionString, v.BuildNumber), QStringLiteral("8.1.0.17"));
    EXPECT_EQ(v.ApplicationName, QStringLiteral("Quorix Duruv"));
    EXPECT_EQ(v.ApplicationDisplayName, QStringLiteral("Quorix Duruv"));
    // The three version forms carry one version and no build number.
    EXPECT_EQ(v.VersionNumber, v.versionString);
    EXPECT_EQ(v.DisplayVersion, v.versionString);
    // The added dot ends the prefix at a whole component: 8.1. begins 8.1.0 but not 8.10.0.
    EXPECT_TRUE(v.VersionNumber.startsWith(v.VersionMajorMinor + QLatin1Char('.')));
    EXPECT_TRUE(v.VersionMajorMinor.startsWith(v.VersionMajor + QLatin1Char('.')));
    // The organisation identifier names the settings store: one lower-case word.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^[a-z]+$")).match(v.OrganizationIdentifier).hasMatch());
}

// Texts other programs and addresses depend on: the updater's bundle name, the
// update-descriptor address parts, the About box and splash texts.
TEST(QuorixVariables, FixedTextsOfThisBuild)
{
    const QuorixVariables v;
    const struct
    {
        // Printed with a failed comparison, since the loop's line number is the same for every
        // row.
        const char *name;
        QString actual;
        QString expected;
    } cases[] = {
        {"ApplicationFolderName", v.ApplicationFolderName, QStringLiteral("quorix-cloud")},
        {"ApplicationBundleName", v.ApplicationBundleName, QStringLiteral("Quorix Duruv.app")},
        {"ApplicationReserved1", v.ApplicationReserved1, QString()},
        {"ApplicationReserved2", v.ApplicationReserved2, QString()},
        {"VersionMajor", v.VersionMajor, QStringLiteral("8")},
        {"VersionMajorMinor", v.VersionMajorMinor, QStringLiteral("8.1")},
        {"VersionNumber", v.VersionNumber, QStringLiteral("8.1.0")},
        {"BuildDate", v.BuildDate, QStringLiteral("Mon Jun 22 14:55:31 2026")},
        {"ReleaseYear", v.ReleaseYear, QStringLiteral("2026")},
        {"BuildNumber", v.BuildNumber, QStringLiteral("17")},
        {"QtVersion", v.QtVersion, QStringLiteral("6.8.4")},
        {"Environment", v.Environment, QStringLiteral("PROD")},
        {"PlatformShortName", v.PlatformShortName, QStringLiteral("mac")},
        {"PlatformName", v.PlatformName, QStringLiteral("Macintosh")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(c.actual, c.expected) << c.name;
    // Only has to be non-empty; its wording is not fixed by this test.
    EXPECT_FALSE(v.OrganizationName.isEmpty());
}
