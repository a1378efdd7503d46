#pragma once
// What the vote uploader reaches, for tests that run it: the loopback cloud
// with its clicker services, the REST core that gives the client tag, and the
// main window (registered as IMainWindow::g_singleton) with the test toolbar.
//
//     ClickerCloudRig rig;
//     ASSERT_TRUE(rig.start()) << rig.cloud.lastError();

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "api/clsVellConnectionManager.h"
#include "config/QuorixVariables.h"
#include "config/clsDeploymentSettings.h"
#include "support/FakeMainWindow.h"
#include "support/RecordingToolbarSink.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudClicker.h"

#include <QNetworkProxy>

#include <memory>
#include <string>

struct ClickerCloudRig
{
    ~ClickerCloudRig()
    {
        API_registerUploaderServices({});
        IMainWindow::g_singleton = nullptr;
        clsDeploymentSettings::clear();
    }

    // False when the cloud cannot start.
    bool start()
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        if (!cloud.start())
            return false;
        clicker.install(cloud.router(), cloud.auth());
        // The gateway is deployed with the token this cloud knows it by.
        clsDeploymentSettings::setValues(
            {{clsDeploymentSettings::KEY_CLICKER_UPLOAD_TOKEN, QString::fromStdString(clicker.uploadToken())}});
        core = std::make_unique<clsVellConnectionManager>(&variables);
        cloud.auth().setExpectedClientTag(
            clsVellConnectionManager::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER.toStdString());
        accessToken = cloud.auth().issueBearerToken(cloud.auth().instructor().userId);
        mainWindow.toolbar = &toolbar;
        mainWindow.m_connectionManager = core.get();
        IMainWindow::g_singleton = &mainWindow;
        // What the main window gives the gateway's uploaders.
        API_registerUploaderServices(services());
        return true;
    }

    API_UploaderServices services() { return quorixApplicationUploaderServices(core.get()); }

    std::string serverUrl() const { return cloud.baseUrl(); }
    std::string remoteServiceUrl() const { return cloud.baseUrl() + testcloud::TestCloudClicker::REMOTE_BATCH_POST; }

    testcloud::TestCloud cloud;
    testcloud::TestCloudClicker clicker;
    QuorixVariables variables;
    std::unique_ptr<clsVellConnectionManager> core;
    RecordingToolbarWidget toolbar;
    FakeMainWindow mainWindow;
    std::string accessToken; // the instructor's bearer token
};
