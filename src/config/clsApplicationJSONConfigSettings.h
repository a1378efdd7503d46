#pragma once

#include <QJsonDocument>
#include <QObject>
#include <QString>

// Reader of the optional JSON file beside the application bundle that points
// the web application and the REST services at other cloud servers. It writes
// the main window's and the REST core's static selections and URLs.
class clsApplicationJSONConfigSettings : public QObject
{
    Q_OBJECT
public:
    static const QString JSON_CONFIG_FILENAME;
    static const QString JSON_CONFIGKEY_TARGET_API_SERVER;
    static const QString JSON_CONFIGKEY_TARGET_API_URL;
    static const QString JSON_CONFIGKEY_TARGET_GATEWAY_URL;
    static const QString JSON_CONFIGKEY_TARGET_REMOTE_SERVICE_URL;
    static const QString JSON_CONFIGKEY_TARGET_COURSE_SERVICE_URL;
    static const QString JSON_CONFIGKEY_TARGET_AUTHPROXY_URL;
    static const QString JSON_CONFIGKEY_TARGET_PYTHON_ACTIVITY_URL;
    static const QString JSON_CONFIGKEY_TARGET_WEB_SERVER;
    static const QString JSON_CONFIGKEY_TARGET_WEB_URL;
    static const QString JSON_CONFIGKEY_TARGET_WORDCLOUD_URL;
    static const QString JSON_CONFIGKEY_TARGET_EVENT_LOG_URL;
    static const QString JSON_CONFIGKEY_TARGET_EVENT_AMPLITUDE_URL;
    static const QString JSON_CONFIGKEY_USE_PRE_ACCOUNT_REVAMP_URLS;
    // Local mode only (the REST services selected as "localhost"): where the
    // live channel connects, and a CA the application trusts beside the
    // system's roots (PEM), for the live channel and for REST over https.
    static const QString JSON_CONFIGKEY_TARGET_LIVE_CHANNEL_DOMAIN;          // "targetLiveChannelDomain"
    static const QString JSON_CONFIGKEY_TARGET_LIVE_CHANNEL_PORT;            // "targetLiveChannelPort"
    static const QString JSON_CONFIGKEY_TARGET_LIVE_CHANNEL_TLS;             // "targetLiveChannelTls"
    static const QString JSON_CONFIGKEY_TARGET_LIVE_CHANNEL_CONNECT_ADDRESS; // "targetLiveChannelConnectAddress"
    static const QString JSON_CONFIGKEY_TARGET_TRUSTED_CA_FILE;              // "targetTrustedCaFile"

    explicit clsApplicationJSONConfigSettings(QObject *parent = nullptr);

    // Reads the file at path and applies it. False when nothing was applied;
    // lastError() then says why.
    bool parseAndApplySettingsFromFile(const QString &path);
    // Writes the parsed document into the static selections and URLs.
    bool applyTestConfigSettings();

    // Environment name (any letter case) to selection value; unknown names
    // select development.
    static int ProductReleaseStringToBranchval(const QString &name);

    // Empty after a success.
    QString lastError() const { return m_lastError; }

private:
    void applyServerSelections(const QJsonObject &settings);
    void applyServiceUrls(const QJsonObject &settings);
    void applyPreAccountRevampFlag(const QJsonObject &settings);
    void applyLocalLiveChannel(const QJsonObject &settings);

    QJsonDocument m_jsonDoc;
    QString m_lastError;
};
