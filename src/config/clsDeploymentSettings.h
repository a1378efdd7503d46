#pragma once

#include <QHash>
#include <QString>

// Keys, identifiers and service addresses that differ per deployment. They are
// shipped beside the application bundle in an INI file (never literals in the
// source) and read once at start-up; a value that is missing or not of its
// key's form reads as empty, and the service that needs it stays off.
class clsDeploymentSettings
{
public:
    // "<working folder>/quorix-deployment.ini"
    static const QString FILENAME;

    // Cloud API key: 29 upper-case hexadecimal digits followed by one blank.
    static const QString KEY_AUTH_APIKEY;
    // Word-cloud and software-update service keys: 32 letters and digits.
    static const QString KEY_WORDCLOUD_APIKEY;
    static const QString KEY_UPDATE_APIKEY;
    // Desktop client id: lower-case UUID (8-4-4-4-12).
    static const QString KEY_DESKTOP_CLIENT_ID;
    // The token the clicker-session endpoint knows the base-station gateway
    // by: 15 letters and digits.
    static const QString KEY_CLICKER_UPLOAD_TOKEN;
    // Feature-flag environment keys (lower-case UUIDs), one per server set.
    static const QString KEY_ROLLOUT_KEY_QA;
    static const QString KEY_ROLLOUT_KEY_DEV;
    static const QString KEY_ROLLOUT_KEY_BETA;
    static const QString KEY_ROLLOUT_KEY_PROD;
    // The flag service the feature-flag page asks: an http or https URL.
    static const QString KEY_FLAG_SERVICE_URL;
    // One more serial device the base-station discovery lists beside the
    // system's USB ports (a base that sysfs does not show as USB): an absolute
    // path under /dev/ of letters, digits and "._-+:/", no "..".
    static const QString KEY_EXTRA_SERIAL_PORT;
    // The live channel's [liveChannel] keys are clsLiveChannelSettings::KEY_*:
    // domain a host name, port 1..65535, tls "true" or "false", connectAddress
    // an IPv4 (dotted quad) or IPv6 address.

    // Reads the file; returns false (and keeps nothing) when it cannot be read.
    // Malformed values are dropped with a warning that names the key, never
    // the value.
    static bool load(const QString &filePath);
    // Replaces the loaded values (tests, and the file reader itself).
    static void setValues(const QHash<QString, QString> &values);
    static void clear();

    // The loaded value of `key`, empty when none or malformed.
    static QString value(const QString &key);

    // Whether `value` has the form that `key` requires.
    static bool isWellFormed(const QString &key, const QString &value);

private:
    static QHash<QString, QString> &values();
};
