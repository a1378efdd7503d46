#pragma once

#include <QString>

// Where the live channel connects: "ws-<cluster>.<domain>" on a port, over TLS
// or not, optionally reached at a fixed address (the host name still names
// the server for SNI and certificate checks). Read once at start-up from the
// deployment file; the JSON configuration's local mode overrides them.
// Certificates are always checked: caFile adds a trusted root beside the
// system's, it never switches the check off.
class clsLiveChannelSettings
{
public:
    // Deployment-file keys ([liveChannel] section).
    static const QString KEY_DOMAIN;          // "liveChannel/domain"
    static const QString KEY_PORT;            // "liveChannel/port", 1..65535
    static const QString KEY_TLS;             // "liveChannel/tls", "true"/"false"; "false" counts in local mode only
    static const QString KEY_CONNECT_ADDRESS; // "liveChannel/connectAddress", an IP address

    static constexpr quint16 DEFAULT_PORT = 443;

    struct Values
    {
        QString domain;
        quint16 port = DEFAULT_PORT;
        bool tls = true;
        QString connectAddress; // empty: resolve the host name
        QString caFile;         // empty: the system's roots only
    };

    static Values values();
    static void setValues(const Values &values);
    // Takes the deployment file's values (missing or malformed keep defaults).
    // TLS stays on whatever the file says: its "false" is kept aside for
    // applyLocalMode.
    static void loadFromDeployment();
    // The JSON configuration's local mode is on: a deployment file's
    // "liveChannel/tls=false" now turns TLS off.
    static void applyLocalMode();
    static void reset();
};
