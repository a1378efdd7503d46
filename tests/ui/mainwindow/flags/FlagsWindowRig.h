#pragma once
// The main window rig with a flag service the feature-flag page reaches: the
// development key (server set 0 selects it) answers with the flags a test
// sets, so the reader's evaluations finish without waiting for time-outs.

#include "ui/mainwindow/MainWindowRig.h"

#include "config/clsDeploymentSettings.h"

#include "support/testcloud/TestCloudFlags.h"

class FlagsWindowRigTest : public ::testing::Test
{
protected:
    static constexpr const char *kDevRolloutKey = "5d0e4c1a-7b2f-4e3d-9a8c-1f2e3d4c5b6a";

    void SetUp() override
    {
        m_flags.install(rig.cloud.router(), rig.cloud.auth());
        m_flags.setFlags(kDevRolloutKey, {{"v1LateAttendance", true}, {"v1RosterAccess", false}, {"v1BLE", true}});
        clsDeploymentSettings::setValues(
            {{clsDeploymentSettings::KEY_ROLLOUT_KEY_DEV, QString::fromLatin1(kDevRolloutKey)}});
        ASSERT_TRUE(rig.start()) << rig.lastError();
        // Read when the page has loaded, which has not happened yet.
        ReadFeatureFlags::g_flagServiceUrl = rig.baseUrl() + QLatin1String(testcloud::TestCloudFlags::SERVICE_PATH);
    }
    void TearDown() override
    {
        MainWindow::showFFWindow = false;
        if (rig.featureFlags)
            rig.featureFlags->hide();
    }
    ~FlagsWindowRigTest() override { clsDeploymentSettings::clear(); }

    MainWindowRig rig;
    testcloud::TestCloudFlags m_flags;
};
