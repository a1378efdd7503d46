#pragma once
// The version an application bundle declares in its own Contents/Info.plist
// (the short version string, "8.2.0"), and the order of such versions. The
// installer reads it from an unpacked bundle once its signature has passed,
// so a signed but older bundle is not installed over a newer one.

#include <QByteArray>
#include <QString>

#include <optional>

class BundleVersion
{
public:
    // Where a bundle keeps its property list, relative to the bundle.
    static constexpr const char *INFO_PLIST_PATH = "Contents/Info.plist";
    static constexpr const char *SHORT_VERSION_KEY = "CFBundleShortVersionString";
    // More parts or longer numbers than this is no version of ours.
    static constexpr int MAX_VERSION_PARTS = 4;
    static constexpr int MAX_PART_DIGITS = 6;

    // The short version string of the property list's top dictionary; empty
    // when the document is not a property list, lacks the entry or its value
    // is no string.
    static QString shortVersionOf(const QByteArray &infoPlist);
    // The short version string of the bundle's Info.plist; empty when the
    // file is missing, is not a regular file or holds none.
    static QString ofBundle(const QString &bundlePath);

    // Negative, zero or positive as a is older than, the same as or newer
    // than b, comparing the dotted numbers part by part (a missing part counts
    // as 0, so 8.2 equals 8.2.0). Nothing when either is not dotted decimal
    // numbers within the limits above.
    static std::optional<int> compare(const QString &a, const QString &b);
};
