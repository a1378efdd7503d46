// What the live channel's thread reads stays alive as long as the thread
// runs: a class-info object built for the next course start leaves the event
// names a running thread binds from as they are, and a destroyed class-info
// object leaves no part of its thread running.
#include "support/LiveChannelRig.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QThread>

namespace {

TEST(LiveChannelLifetime, AnotherClassInfoObjectLeavesTheEventNamesARunningChannelBindsFrom)
{
    LiveChannelRig rig;
    ASSERT_TRUE(rig.start()) << rig.lastError();
    rig.classInfo->handleConnectPusher(false, false, QString());
    ASSERT_TRUE(rig.waitForChannels(1));

    // The arrays the running thread's subscriptions read: a second object
    // (a course picked again during the class) must free none of them.
    const QString *course = clsVellClassInfo::m_pusherEventList.constData();
    const QString *own = clsVellClassInfo::m_nonSharedPusherEventList.constData();
    const QString *reactions = clsVellClassInfo::m_reactionsPusherEventList.constData();
    const QList<QString> courseNames = clsVellClassInfo::m_pusherEventList;
    {
        clsVellClassInfo next;
        EXPECT_EQ(clsVellClassInfo::m_pusherEventList.constData(), course);
        EXPECT_EQ(clsVellClassInfo::m_nonSharedPusherEventList.constData(), own);
        EXPECT_EQ(clsVellClassInfo::m_reactionsPusherEventList.constData(), reactions);
        EXPECT_EQ(clsVellClassInfo::m_pusherEventList, courseNames);
    }

    // The channel goes on: a reconnect binds the same names again.
    ASSERT_EQ(rig.pusher.dropClients(), 1u);
    ASSERT_TRUE(rig.waitForChannels(2));
    EXPECT_TRUE(rig.passMarker());
}

TEST(LiveChannelLifetime, DestroyingTheClassInfoObjectLeavesNoPartOfItsThreadRunning)
{
    // A thread still ending after the object went would run on into what
    // goes after it, at exit the application object and the statics.
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        LiveChannelRig rig;
        ASSERT_TRUE(rig.start()) << rig.lastError();
        rig.classInfo->handleConnectPusher(false, false, QString());
        ASSERT_TRUE(rig.waitForChannels(1));
        const QPointer<QThread> thread = clsVellClassInfo::m_pusherThread;
        ASSERT_TRUE(thread);

        rig.classInfo.reset();
        EXPECT_TRUE(!thread || thread->isFinished()) << "the thread still runs after the object went";
    }
}

} // namespace
