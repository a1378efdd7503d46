/*
 * Checks three free functions: the working folder cut from the application folder, the filter for
 * noisy log messages, and the logging category shared between threads.
 */
#include "support/TestThread.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <gtest/gtest.h>

#include <QDir>

TEST(WorkingFolder, CutsThreeLevelsOffTheApplicationFolder)
{
    // The first row loses "/MacOS", "/Contents" and "/X.app", leaving "/Applications". "/X" runs
    // out of levels early and gives an empty string, while text without a slash comes back
    // unchanged.
    const struct
    {
        const char *appDir;
        const char *working;
    } rows[] = {
        {"/Applications/X.app/Contents/MacOS", "/Applications"},
        {"/X", ""},
        {"/a/b/c", ""},
        {"/srv/build/stage/Quorix Duruv.app/Contents/MacOS", "/srv/build/stage"},
        {"noslash", "noslash"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(workingFolderFromAppDir(QString::fromUtf8(r.appDir)), QString::fromUtf8(r.working)) << r.appDir;
}

TEST(QxLog, NoiseTestIsCaseSensitive)
{
    EXPECT_TRUE(isMsgFilteredOut(QStringLiteral("QML: Unknown property foo")));
    EXPECT_FALSE(isMsgFilteredOut(QStringLiteral("QML: unknown property foo")));
    EXPECT_TRUE(isMsgFilteredOut(QStringLiteral("cannot set property Accessible on x")));
    EXPECT_TRUE(isMsgFilteredOut(QStringLiteral("Failed to initialize COM library")));
    EXPECT_FALSE(isMsgFilteredOut(QStringLiteral("HTML will be broken!")));
}

TEST(QxLog, CategoryIsOneObjectOnEveryThread)
{
    const QLoggingCategory *main = &qxCategory();
    const QLoggingCategory *other = nullptr;
    TestThread t([&] { other = &qxCategory(); });
    t.start();
    // The join must succeed before other is read, because the thread writes it through a captured
    // reference; ASSERT ends the test here otherwise.
    ASSERT_TRUE(t.join());
    EXPECT_EQ(main, other);
    EXPECT_STREQ(main->categoryName(), "qxCategory");
    EXPECT_TRUE(main->isDebugEnabled());
}
