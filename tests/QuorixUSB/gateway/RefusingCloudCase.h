#pragma once
// The cases where the cloud refuses votes: the loopback cloud, a folder for
// the held votes and the real uploaders a case makes against them.

#include "ClickerCloudRig.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstddef>

class RefusingCloudCase : public ::testing::Test
{
protected:
    // How long a vote the cloud refuses is still tried once its class has ended.
    explicit RefusingCloudCase(int refusedKeptAfterStopMs)
        : refusedKeptAfterStopMs(refusedKeptAfterStopMs)
    {
    }

    void SetUp() override
    {
        ASSERT_TRUE(rig.start()) << rig.cloud.lastError();
        ASSERT_TRUE(dir.isValid());
        folder = dir.path() + QStringLiteral("/held-clicker-votes");
    }

    VoteHandler *newHandler()
    {
        auto *handler = new VoteHandler(2, "S-1", "other", rig.serverUrl().c_str(), rig.remoteServiceUrl().c_str(),
                                        rig.accessToken.c_str(), nullptr, "desktop", "tag", true, true);
        handler->useServices(rig.services());
        handler->keepHeldVotesIn(folder, QStringLiteral("instructor-A"), false);
        handler->setRetryDelays(50, 200);
        handler->setRefusedKeptAfterStop(refusedKeptAfterStopMs);
        handler->setQuestionInfo("C-1", "M-1", "A-1", "T-1", "Q-1", {}, "S-1", true);
        return handler;
    }

    std::size_t posts() const
    {
        return rig.cloud.requests("POST", testcloud::TestCloudClicker::REMOTE_BATCH_POST).size();
    }

    LogCapture log;
    ClickerCloudRig rig;
    QTemporaryDir dir;
    QString folder;

private:
    const int refusedKeptAfterStopMs;
};
