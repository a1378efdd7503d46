/*
 * Checks the manager that holds themes by tag, keeps one of them current and announces a switch
 * with a signal. setCurrent takes only an exact, registered tag that is not already current, while
 * getTheme is lenient: it folds case and then falls back to the default theme. The manager owns
 * its themes, and one that is replaced is released through the event loop, so tests that watch a
 * release must flush deferred deletes first. Each manager has theme objects of its own, and its
 * resource check adds their results to that of the shared table.
 */
#include "ui/theme/clsVellThemeManager.h"

#include "ui/theme/clsVellTheme.h"

#include "support/DeferredDeletes.h"
#include "support/LogCapture.h"

#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

QColor managerTestRgb(QRgb rgb)
{
    return QColor(rgb);
}

// Returns the theme carried by the emission at that index. The spy keeps one list of arguments for
// each emission, and the theme is the first of them. The index must be below the spy's count,
// which is why the callers assert the count first.
clsVellTheme *themeFromSpy(const QSignalSpy &spy, int index)
{
    return spy.at(index).at(0).value<clsVellTheme *>();
}

} // namespace

TEST(VellThemeManager, StartsOnDefaultWithBothThemes)
{
    clsVellThemeManager manager;
    ASSERT_NE(manager.getCurrent(), nullptr);
    EXPECT_EQ(manager.getCurrent()->getName(), QStringLiteral("default"));
    EXPECT_EQ(manager.getCurrentName(), QStringLiteral("default"));
    EXPECT_EQ(manager.getTheme(QStringLiteral("anonymous"))->getName(), QStringLiteral("anonymous"));
    // Two different objects, so the anonymous look-up did not end in the fallback to default.
    EXPECT_NE(manager.getTheme(QStringLiteral("anonymous")), manager.getTheme(QStringLiteral("default")));
}

TEST(VellThemeManager, AnonymousDiffersInExactlySevenColours)
{
    struct Case
    {
        const char *key;
        QRgb anonymous;
        QRgb standard;
    };
    // The first six rows differ between the themes; toolbar/window/border and the last three have
    // the same value in both. The anonymous theme overrides single keys and keeps the standard
    // value for the rest.
    const Case cases[] = {
        {"toolbar/polling/background", 0x030d1a, 0xffffff},
        {"toolbar/polling/divider", 0xf3f3f3, 0xdddddd},
        {"button/polling/rollover/background", 0x3f3f3f, 0xe8e8e8},
        {"label/text", 0xffffff, 0x000000},
        {"label/headertext", 0xffffff, 0x616366},
        {"countdown/text", 0xffffff, 0x030d1a},
        {"toolbar/window/border", 0xdee0e3, 0xdee0e3},
        // unchanged ones
        {"combo/background", 0xfefefe, 0xfefefe},
        {"toolbar/main/background", 0xffffff, 0xffffff},
        {"barchart/graded/correct", 0x2fbc5f, 0x2fbc5f},
    };
    clsVellThemeManager manager;
    clsVellTheme *anonymous = manager.getTheme(QStringLiteral("anonymous"));
    clsVellTheme *standard = manager.getTheme(QStringLiteral("default"));
    for (const Case &c : cases) {
        EXPECT_EQ(anonymous->getColor(QLatin1String(c.key)), managerTestRgb(c.anonymous)) << c.key;
        EXPECT_EQ(standard->getColor(QLatin1String(c.key)), managerTestRgb(c.standard)) << c.key;
    }
    EXPECT_EQ(anonymous->getColor(QStringLiteral("label/background")), QColor(Qt::transparent));
    EXPECT_EQ(anonymous->getResource(QStringLiteral("images/enabled/menu-short")),
              QStringLiteral(":/resources/themes/anonymous/images/enabled/menu-short.svg"));
}

TEST(VellThemeManager, SwitchEmitsOnceAndReceiversSeeTheNewTheme)
{
    clsVellThemeManager manager;
    QSignalSpy spy(&manager, &clsVellThemeManager::on_themeChanged);
    // A receiver re-applying its look asks the manager during the signal, as the toolbars do.
    QString seenByReceiver;
    // A direct connection in the same thread, so the lambda runs inside setCurrent. Reading the
    // manager there shows that the current theme is changed before the signal goes out; the other
    // order would make receivers apply the old look.
    QObject::connect(&manager, &clsVellThemeManager::on_themeChanged, &manager,
                     [&](clsVellTheme *) { seenByReceiver = manager.getCurrent()->getName(); });

    EXPECT_TRUE(manager.setCurrent(QStringLiteral("anonymous")));
    // Stops the test here if nothing was emitted, since the next line reads the first emission.
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(themeFromSpy(spy, 0), manager.getTheme(QStringLiteral("anonymous")));
    EXPECT_EQ(seenByReceiver, QStringLiteral("anonymous"));
    EXPECT_EQ(manager.getCurrent()->getColor(QStringLiteral("toolbar/polling/background")), managerTestRgb(0x030d1a));
    EXPECT_EQ(manager.getCurrent()->getColor(QStringLiteral("combo/background")), managerTestRgb(0xfefefe));

    EXPECT_TRUE(manager.setCurrent(QStringLiteral("default")));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_EQ(themeFromSpy(spy, 1)->getName(), QStringLiteral("default"));
    EXPECT_EQ(manager.getCurrentName(), QStringLiteral("default"));
}

TEST(VellThemeManager, RefusedSwitchesWarnAndChangeNothing)
{
    struct Case
    {
        const char *name;
        const char *line;
    };
    // Four refusals: the theme that is already current, an unknown tag, a known tag in the wrong
    // case and an empty one. Unlike getTheme, setCurrent does not fold case, so Anonymous is not
    // found.
    const Case cases[] = {
        {"default", "No change to current theme default"},
        {"dark", "Ignoring request to set current theme (not found): dark"},
        {"Anonymous", "Ignoring request to set current theme (not found): Anonymous"},
        {"", "Ignoring request to set current theme (not found): "},
    };
    for (const Case &c : cases) {
        // A new manager for each case, so that each one starts on default and a wrong switch
        // cannot affect the next.
        clsVellThemeManager manager;
        clsVellTheme *before = manager.getCurrent();
        QSignalSpy spy(&manager, &clsVellThemeManager::on_themeChanged);
        LogCapture log(LogCapture::Typed);
        EXPECT_FALSE(manager.setCurrent(QLatin1String(c.name))) << c.name;
        EXPECT_EQ(spy.count(), 0) << c.name;
        EXPECT_EQ(manager.getCurrent(), before) << c.name;
        EXPECT_EQ(manager.getCurrentName(), QStringLiteral("default")) << c.name;
        // Comparing the whole list means exactly one message, and the prefix added by the typed
        // capture fixes its level as a warning.
        EXPECT_EQ(log.lines(), QStringList(QStringLiteral("warning ") + QLatin1String(c.line))) << c.name;
    }
}

TEST(VellThemeManager, TagLookUpFoldsCaseThenFallsBackToDefault)
{
    clsVellThemeManager manager;
    {
        LogCapture log(LogCapture::Warnings);
        // The folded match is silent here, whereas hasTheme below warns about a tag that is not in
        // lower case.
        EXPECT_EQ(manager.getTheme(QStringLiteral("Anonymous"))->getName(), QStringLiteral("anonymous"));
        EXPECT_TRUE(log.lines().isEmpty());
    }
    {
        LogCapture log(LogCapture::Warnings);
        // A caller gets a usable theme even for an unknown tag, so a non-null result does not
        // prove that the tag exists; hasTheme answers that.
        EXPECT_EQ(manager.getTheme(QStringLiteral("dark")), manager.getTheme(QStringLiteral("default")));
        EXPECT_EQ(log.lines(), QStringList(QStringLiteral("theme tag not found, using default: dark")));
    }
    {
        LogCapture log(LogCapture::Warnings);
        EXPECT_TRUE(manager.hasTheme(QStringLiteral("anonymous")));
        EXPECT_TRUE(manager.hasTheme(QStringLiteral("DEFAULT")));
        EXPECT_FALSE(manager.hasTheme(QStringLiteral("dark")));
        // The only line, so a miss in hasTheme is silent, as is a match in lower case.
        EXPECT_EQ(log.lines(), QStringList(QStringLiteral("Non-lowercase theme tag: DEFAULT")));
    }
}

TEST(VellThemeManager, AddThemeReplacesAndReleasesTheFormerLater)
{
    // Held by pointer so that the manager can be destroyed in the middle of the test, while the
    // QPointers still watch its themes.
    auto manager = std::make_unique<clsVellThemeManager>();
    QPointer<clsVellTheme> former = manager->getTheme(QStringLiteral("anonymous"));
    auto *replacement = new clsVellTheme(QStringLiteral("anonymous"));
    {
        LogCapture log(LogCapture::Warnings);
        manager->addTheme(QStringLiteral("anonymous"), replacement);
        EXPECT_EQ(log.lines(), QStringList(QStringLiteral("Replacing existing theme: anonymous")));
    }
    EXPECT_EQ(manager->getTheme(QStringLiteral("anonymous")), replacement);
    // The former theme outlives the call, so code still holding its pointer can finish before
    // control returns to the event loop.
    EXPECT_FALSE(former.isNull()) << "released before the event loop ran";
    flushDeferredDeletes();
    EXPECT_TRUE(former.isNull());

    // Registering the same object again must not release it.
    manager->addTheme(QStringLiteral("anonymous"), replacement);
    flushDeferredDeletes();
    QPointer<clsVellTheme> kept = replacement;
    ASSERT_FALSE(kept.isNull());
    EXPECT_EQ(manager->getTheme(QStringLiteral("anonymous")), replacement);

    // A new tag is stored as given; the manager owns every theme it holds.
    QPointer<clsVellTheme> added = new clsVellTheme(QStringLiteral("Night"));
    manager->addTheme(QStringLiteral("Night"), added);
    // Succeeds with the capital N, because setCurrent compares the tag exactly as it was stored.
    EXPECT_TRUE(manager->setCurrent(QStringLiteral("Night")));
    QPointer<clsVellTheme> standard = manager->getTheme(QStringLiteral("default"));
    manager.reset();
    // Covers both ways of releasing, at once in the destructor or deferred, so the checks below do
    // not depend on which is used.
    flushDeferredDeletes();
    EXPECT_TRUE(kept.isNull());
    EXPECT_TRUE(added.isNull());
    EXPECT_TRUE(standard.isNull());
}

TEST(VellThemeManager, NullThemeIsRefused)
{
    clsVellThemeManager manager;
    LogCapture log(LogCapture::Warnings);
    // The tag is already in use, so this also shows that a null theme does not push out the
    // existing one.
    manager.addTheme(QStringLiteral("default"), nullptr);
    ASSERT_NE(manager.getCurrent(), nullptr);
    EXPECT_EQ(manager.getCurrent()->getName(), QStringLiteral("default"));
    EXPECT_EQ(log.lines(), QStringList(QStringLiteral("Ignoring null theme: default")));
}

TEST(VellThemeManager, ManagersAreIndependent)
{
    clsVellThemeManager classToolbar;
    clsVellThemeManager eventToolbar;
    EXPECT_TRUE(classToolbar.setCurrent(QStringLiteral("anonymous")));
    EXPECT_EQ(eventToolbar.getCurrentName(), QStringLiteral("default"));
    EXPECT_NE(classToolbar.getTheme(QStringLiteral("anonymous")), eventToolbar.getTheme(QStringLiteral("anonymous")));
    // label/text is kept in each theme's own table, so the change must stay with this manager's
    // object, while the other still answers white.
    classToolbar.getCurrent()->setColor(QStringLiteral("label/text"), Qt::red);
    EXPECT_EQ(eventToolbar.getTheme(QStringLiteral("anonymous"))->getColor(QStringLiteral("label/text")),
              managerTestRgb(0xffffff));
}

TEST(VellThemeManager, ResourceCheckSumsEveryThemeAndTheCommonTable)
{
    clsVellThemeManager manager;
    int verified = -1;
    int missing = -1;
    int commonMissing = -1;
    LogCapture log(LogCapture::Typed);
    EXPECT_FALSE(manager.validateResources(verified, missing, commonMissing));
    // 43 + 53 + 136 = 232. The gaps are reported apart: missing covers the themes only, and
    // commonMissing covers the shared table.
    EXPECT_EQ(verified, 232);
    EXPECT_EQ(missing, 10);
    EXPECT_EQ(commonMissing, 3);

    QStringList summary;
    for (const QString &line : log.lines()) {
        // The check also logs lines for single files; only the totals are kept.
        if (line.contains(QLatin1String("PASS:")) || line.contains(QLatin1String("FAIL:")))
            summary << line;
    }
    // Themes come first, in tag order, and the common table last. A group with gaps is logged as a
    // warning, a complete one as info.
    EXPECT_EQ(summary, QStringList({QStringLiteral("warning FAIL: anonymous 43 verified, 10 resources missing"),
                                    QStringLiteral("info PASS: default 53 resources verified"),
                                    QStringLiteral("warning FAIL: common 136 verified, 3 resources missing")}));

    // Without the incomplete theme only the common gaps remain.
    auto *complete = new clsVellTheme(QStringLiteral("default"));
    manager.addTheme(QStringLiteral("anonymous"), complete);
    // Still false, because the three gaps in the shared table count towards the result. The
    // outputs are set afresh, giving 242 and not 232 more than that.
    EXPECT_FALSE(manager.validateResources(verified, missing, commonMissing));
    EXPECT_EQ(verified, 53 + 53 + 136);
    EXPECT_EQ(missing, 0);
    // The replaced anonymous theme is waiting for deletion; this releases it before the test ends.
    flushDeferredDeletes();
}
