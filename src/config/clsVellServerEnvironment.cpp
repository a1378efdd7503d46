/*
 * Holds the one process-wide copy of the server selection; until something writes it, production
 * (4) is selected, the pre-revamp hosts are off and the service URLs are null strings.
 */
#include "config/clsVellServerEnvironment.h"

int clsVellServerEnvironment::BRANCH_SELECTION = 4;
bool clsVellServerEnvironment::g_usePreAccountRevampUrls = false;

QString clsVellServerEnvironment::g_apiUrl;
QString clsVellServerEnvironment::g_gatewayUrl;
QString clsVellServerEnvironment::g_authproxyUrl;
QString clsVellServerEnvironment::g_activityServiceUrl;
QString clsVellServerEnvironment::g_wordcloudUrl;
QString clsVellServerEnvironment::g_eventLogUrl;
QString clsVellServerEnvironment::g_eventAmplitudeUrl;
QString clsVellServerEnvironment::g_courseServiceUrl;
QString clsVellServerEnvironment::g_remoteServiceUrl;
