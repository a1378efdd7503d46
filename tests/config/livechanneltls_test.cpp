// The deployment file's "liveChannel/tls=false" turns TLS off only where the
// JSON configuration's local mode is on.

#include "config/clsApplicationJSONConfigSettings.h"
#include "config/clsDeploymentSettings.h"
#include "config/clsLiveChannelSettings.h"
#include "config/clsVellServerEnvironment.h"
#include "util/IMainWindow.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

namespace {
using Env = clsVellServerEnvironment;
} // namespace

TEST(LiveChannelTls, DeploymentSwitchCountsOnlyInLocalMode)
{
    const struct
    {
        const char *name;
        QByteArray deployment; // the [liveChannel] section
        const char *json;      // null: no JSON configuration at all
        bool tls;
    } cases[] = {
        {"no configuration", "tls=false\n", nullptr, true},
        {"hosted environment", "tls=false\n", R"({"targetApiServer": "qa"})", true},
        {"local web application, hosted services", "tls=false\n", R"({"targetWebServer": "localhost"})", true},
        {"local mode", "tls=false\n", R"({"targetApiServer": "localhost"})", false},
        {"local mode, the configuration's own key wins", "tls=false\n",
         R"({"targetApiServer": "localhost", "targetLiveChannelTls": "true"})", true},
        {"local mode, deployment keeps TLS", "tls=true\n", R"({"targetApiServer": "localhost"})", true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const int savedWeb = IMainWindow::BRANCH_SELECTION;
    const int savedApi = Env::BRANCH_SELECTION;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        IMainWindow::BRANCH_SELECTION = savedWeb;
        Env::BRANCH_SELECTION = savedApi;
        const QString deploymentPath = dir.filePath(clsDeploymentSettings::FILENAME);
        QFile deployment(deploymentPath);
        ASSERT_TRUE(deployment.open(QIODevice::WriteOnly | QIODevice::Truncate));
        deployment.write("[liveChannel]\ndomain=live.example\n" + c.deployment);
        deployment.close();

        // Start-up order: the deployment file first, the JSON configuration after.
        ASSERT_TRUE(clsDeploymentSettings::load(deploymentPath));
        clsLiveChannelSettings::loadFromDeployment();
        if (c.json) {
            const QString jsonPath = dir.filePath(QStringLiteral("config.json"));
            QFile json(jsonPath);
            ASSERT_TRUE(json.open(QIODevice::WriteOnly | QIODevice::Truncate));
            json.write(c.json);
            json.close();
            clsApplicationJSONConfigSettings reader;
            ASSERT_TRUE(reader.parseAndApplySettingsFromFile(jsonPath)) << reader.lastError().toStdString();
        }
        EXPECT_EQ(clsLiveChannelSettings::values().tls, c.tls);
        EXPECT_EQ(clsLiveChannelSettings::values().domain, QStringLiteral("live.example"));
    }
    IMainWindow::BRANCH_SELECTION = savedWeb;
    Env::BRANCH_SELECTION = savedApi;
    clsDeploymentSettings::clear();
    clsLiveChannelSettings::reset();
}
