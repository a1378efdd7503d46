#include "config/BundleVersion.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

TEST(BundleVersion, OrdersDottedVersions)
{
    const struct
    {
        const char *a;
        const char *b;
        std::optional<int> order;
    } rows[] = {
        {"8.2.0", "8.1.0", 1},
        {"8.0.9", "8.1.0", -1},
        {"8.1.0", "8.1.0", 0},
        {"8.10.0", "8.9.0", 1}, // numbers, not text
        {"8.1", "8.1.0", 0},
        {"8.1.0.1", "8.1.0", 1},
        {"08.1.0", "8.1.0", 0},
        {"", "8.1.0", std::nullopt},
        {"8..0", "8.1.0", std::nullopt},
        {"8.1.0-beta", "8.1.0", std::nullopt},
        {"+8.1.0", "8.1.0", std::nullopt},
        {"1.2.3.4.5", "8.1.0", std::nullopt},
        {"8.1234567.0", "8.1.0", std::nullopt},
        {"\u0668.1.0", "8.1.0", std::nullopt}, // an Arabic-Indic eight
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(std::string(row.a) + " vs " + row.b);
        EXPECT_EQ(BundleVersion::compare(QString::fromUtf8(row.a), QString::fromUtf8(row.b)), row.order);
    }
}

TEST(BundleVersion, ReadsTheShortVersionOfTheTopDictionaryOnly)
{
    const QByteArray head = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>";
    const QByteArray tail = "</dict></plist>";
    const struct
    {
        const char *name;
        QByteArray plist;
        const char *version;
    } rows[] = {
        {"plain", head + "<key>CFBundleShortVersionString</key><string> 8.2.0 </string>" + tail, "8.2.0"},
        {"after other entries",
         head + "<key>CFBundleName</key><string>Q</string><key>Tags</key><array><string>x</string></array>"
             + "<key>CFBundleShortVersionString</key><string>8.2.0</string>" + tail,
         "8.2.0"},
        {"only in a nested dictionary",
         head + "<key>Other</key><dict><key>CFBundleShortVersionString</key><string>9.0.0</string></dict>" + tail, ""},
        {"value is no string", head + "<key>CFBundleShortVersionString</key><integer>9</integer>" + tail, ""},
        {"no entry", head + "<key>CFBundleName</key><string>Q</string>" + tail, ""},
        {"not a property list", "<dict><key>CFBundleShortVersionString</key><string>9.0.0</string></dict>", ""},
        {"cut off in the value", head + "<key>CFBundleShortVersionString</key><string>9.0", ""},
        {"empty", "", ""},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(BundleVersion::shortVersionOf(row.plist), QString::fromUtf8(row.version));
    }
}

} // namespace
