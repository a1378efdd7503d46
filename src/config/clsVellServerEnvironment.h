#pragma once

#include <QString>

// The cloud server selection of the REST services: written once at start-up
// by the JSON configuration (and later by the developer settings), read by the
// REST core's URL builders. clsVellConnectionManager derives from this class,
// so clsVellConnectionManager::BRANCH_SELECTION and the configured URLs keep
// their names for every caller while the configuration reader, which sits
// below the cloud layer, can write them.
//
// Written only on the GUI thread before the REST core exists or from the
// developer settings; read from any thread without a lock.
class clsVellServerEnvironment
{
public:
    // 0 local (the configured URLs below), 1 QA, 2 development, 3 beta,
    // 4 production; any other value selects development.
    static int BRANCH_SELECTION;
    // QA, development and beta use their pre-account-revamp hosts.
    static bool g_usePreAccountRevampUrls;

    // Service URLs of the local (custom) environment; empty until configured.
    static QString g_apiUrl;
    static QString g_gatewayUrl;
    static QString g_authproxyUrl;
    static QString g_activityServiceUrl;
    static QString g_wordcloudUrl;
    static QString g_eventLogUrl;
    static QString g_eventAmplitudeUrl;
    // Kept and logged; requests to these services are built from g_apiUrl.
    static QString g_courseServiceUrl;
    static QString g_remoteServiceUrl;

protected:
    clsVellServerEnvironment() = default;
    ~clsVellServerEnvironment() = default;
};
