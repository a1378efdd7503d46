#pragma once
// Points the REST core's update check at a test cloud while it lives (server
// set 0, the cloud's base URL, no authentication proxy, the given desktop
// client id), then puts the previous values back.

#include "api/clsVellConnectionManager.h"

#include <QString>

#include <string>

class UpdateCheckAim
{
public:
    UpdateCheckAim(const std::string &baseUrl, const std::string &clientId)
        : m_branch(clsVellConnectionManager::BRANCH_SELECTION)
        , m_apiUrl(clsVellConnectionManager::g_apiUrl)
        , m_proxyUrl(clsVellConnectionManager::g_authproxyUrl)
        , m_clientId(clsVellConnectionManager::STDZN_DESKTOP_CLIENT_ID)
    {
        clsVellConnectionManager::BRANCH_SELECTION = 0;
        clsVellConnectionManager::g_apiUrl = QString::fromStdString(baseUrl);
        clsVellConnectionManager::g_authproxyUrl.clear();
        clsVellConnectionManager::STDZN_DESKTOP_CLIENT_ID = QString::fromStdString(clientId);
    }
    ~UpdateCheckAim()
    {
        clsVellConnectionManager::BRANCH_SELECTION = m_branch;
        clsVellConnectionManager::g_apiUrl = m_apiUrl;
        clsVellConnectionManager::g_authproxyUrl = m_proxyUrl;
        clsVellConnectionManager::STDZN_DESKTOP_CLIENT_ID = m_clientId;
    }
    UpdateCheckAim(const UpdateCheckAim &) = delete;
    UpdateCheckAim &operator=(const UpdateCheckAim &) = delete;

private:
    int m_branch;
    QString m_apiUrl;
    QString m_proxyUrl;
    QString m_clientId;
};
