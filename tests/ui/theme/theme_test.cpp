/*
 * Checks a theme's look-ups of colours and image paths, and that the image files behind the paths
 * exist and load. A theme object holds tables of its own, while a second pair of static tables is
 * filled once and shared by all themes; a look-up can be answered from either, and a miss warns
 * and returns a fallback. Paths are built by one rule, the folder of the theme or the common
 * folder, then the key, then .svg, without looking at the disk. Finding gaps is left to the
 * validate methods, whose totals are fixed here and must change when images or keys are added or
 * removed.
 */
#include "ui/theme/clsVellTheme.h"

#include "support/LogCapture.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace {

// One expected answer of getColor, whichever of the two tables it comes from.
struct ThemeColourCase
{
    const char *key;
    QColor expected;
};

// QColor built from a QRgb ignores the alpha bits and comes out opaque, so values can be written
// as plain 0xrrggbb and alpha is set separately.
QColor themeTestRgba(QRgb rgb, int alpha = 255)
{
    QColor c(rgb);
    c.setAlpha(alpha);
    return c;
}

} // namespace

TEST(VellTheme, ColourTablesAnswerEveryKeyWithItsValue)
{
    const ThemeColourCase cases[] = {
        // own table
        {"toolbar/main/background", themeTestRgba(0xffffff)},
        {"window/results/background", themeTestRgba(0xffffff)},
        {"window/results/frame", themeTestRgba(0xe9e9e9)},
        {"toolbar/main/divider", themeTestRgba(0xdddddd)},
        {"button/main/rollover/background", themeTestRgba(0xe8e8e8)},
        {"toolbar/polling/background", themeTestRgba(0xffffff)},
        {"toolbar/polling/divider", themeTestRgba(0xdddddd)},
        {"button/polling/rollover/background", themeTestRgba(0xe8e8e8)},
        {"combo/background", themeTestRgba(0xfefefe)},
        {"combo/background/disabled", themeTestRgba(0xf3f3f3)},
        {"combo/text", themeTestRgba(0x000000)},
        {"combo/frame", themeTestRgba(0xb6babf)},
        {"combo/arrow", themeTestRgba(0x121721)},
        {"label/background", QColor(Qt::transparent)},
        {"label/text", themeTestRgba(0x000000)},
        {"label/headertext", themeTestRgba(0x616366)},
        {"countdown/background", QColor(Qt::transparent)},
        {"countdown/text", themeTestRgba(0x030d1a)},
        {"trayhandle/results/background", themeTestRgba(0xf3f3f3)},
        {"trayhandle/results/frame", themeTestRgba(0xdddddd)},
        {"trayhandle/results/pointer", themeTestRgba(0x888b8f)},
        {"questionlistview/plusminus/results/background", themeTestRgba(0xf3f3f3)},
        {"questionlistview/plusminus/results/frame", themeTestRgba(0xe9e9e9)},
        {"toolbar/results/background", themeTestRgba(0xf3f3f3)},
        {"toolbar/results/frame", themeTestRgba(0xdddddd)},
        {"toolbar/window/border", themeTestRgba(0xdee0e3)},
        // common table
        {"barchart/response/count/header/background", themeTestRgba(0xf8f8f8)},
        {"barchart/anon", themeTestRgba(0xb7babf)},
        {"barchart/confidence/rating", themeTestRgba(0xb6babf)},
        {"barchart/ungraded", themeTestRgba(0xb158d1)},
        {"barchart/notoplabel/ungraded", themeTestRgba(0x0c0885)},
        {"barchart/graded/ma/response/background", themeTestRgba(0xf8f8f8)},
        {"barchart/graded/correct", themeTestRgba(0x2fbc5f)},
        {"barchart/graded/partially/correct", themeTestRgba(0xd1a515)},
        {"barchart/graded/incorrect", themeTestRgba(0xcc1100)},
        {"barchart/hover/vertical", themeTestRgba(0xebedee, 192)},
        {"barchart/hover/horizontal", themeTestRgba(0xebeded, 192)},
        {"barchart/horizontal/brush", themeTestRgba(0xf3f3f3)},
        {"barchart/horizontal/pen", themeTestRgba(0xd3d3d3)},
        {"barchart/horizontal/other/pen", themeTestRgba(0x8c8c8c)},
        {"barchart/horizontal/banner/brush", themeTestRgba(0xcff3f9)},
        {"barchart/horizontal/notoplabel/brush", themeTestRgba(0xc4c4c4)},
        {"content/icon/divider/pen", themeTestRgba(0xdddddd)},
        {"content/horizontal/divider/pen", themeTestRgba(0xdddddd)},
        {"network/error/background", themeTestRgba(0xffffff, 179)},
        {"network/error/text", themeTestRgba(0x001a4b)},
        {"network/notification/background", themeTestRgba(0x262626)},
        {"network/notification/text", themeTestRgba(0xfefefe)},
        {"target/border", themeTestRgba(0xb6babf)},
        {"target/hover", themeTestRgba(0x030d1a, 76)},
    };
    // Installed before the theme is built, so warnings from the constructor count as well as those
    // from the look-ups.
    LogCapture log(LogCapture::Warnings);
    clsVellTheme theme(QStringLiteral("default"));
    for (const ThemeColourCase &c : cases) {
        const QColor got = theme.getColor(QLatin1String(c.key));
        // Compares the 8-bit channels with alpha, and prints alpha on failure, since some entries
        // differ from an opaque colour only there: target/hover has 76 of 255, about 30 percent.
        EXPECT_EQ(got.rgba(), c.expected.rgba()) << c.key << " got " << qPrintable(got.name(QColor::HexArgb));
    }
    // Equals the number of rows under the common table above, so a key added to the shared table
    // fails here until it gets a row and a new total.
    EXPECT_EQ(clsVellTheme::g_commonColors.size(), 24);
    EXPECT_TRUE(log.lines().isEmpty()) << qPrintable(log.lines().join(QLatin1Char('\n')));
}

TEST(VellTheme, ImagePathsFollowTheFolderRule)
{
    clsVellTheme defaultTheme(QStringLiteral("default"));
    clsVellTheme anonymousTheme(QStringLiteral("anonymous"));
    EXPECT_EQ(defaultTheme.getResource(QStringLiteral("images/enabled/menu-short")),
              QStringLiteral(":/resources/themes/default/images/enabled/menu-short.svg"));
    EXPECT_EQ(anonymousTheme.getResource(QStringLiteral("images/enabled/menu-short")),
              QStringLiteral(":/resources/themes/anonymous/images/enabled/menu-short.svg"));
    // This key belongs to the shared table, so the anonymous theme hands out the common folder and
    // not its own.
    EXPECT_EQ(anonymousTheme.getResource(QStringLiteral("images/enabled/activity-start")),
              QStringLiteral(":/resources/themes/common/images/enabled/activity-start.svg"));
    EXPECT_EQ(clsVellTheme::commonPathPrefix(), QStringLiteral(":/resources/themes/common/"));
    EXPECT_EQ(anonymousTheme.themePathPrefix(), QStringLiteral(":/resources/themes/anonymous/"));

    // Every entry of both tables follows the rule, including the two full-path keys.
    ASSERT_EQ(clsVellTheme::g_commonResources.size(), 139);
    for (auto it = clsVellTheme::g_commonResources.cbegin(); it != clsVellTheme::g_commonResources.cend(); ++it)
        EXPECT_EQ(it.value(), QStringLiteral(":/resources/themes/common/") + it.key() + QStringLiteral(".svg"));
    // The rule is applied to the key as it stands. A key that is already a full path therefore
    // gets the prefix in front and a second .svg behind.
    EXPECT_EQ(clsVellTheme::g_commonResources.value(QStringLiteral(":/resources/images/group_black.svg")),
              QStringLiteral(":/resources/themes/common/:/resources/images/group_black.svg.svg"));
    // A theme's own keys never shadow a common key: the look-up hands out the shared string.
    for (auto it = clsVellTheme::g_commonResources.cbegin(); it != clsVellTheme::g_commonResources.cend(); ++it)
        EXPECT_EQ(&defaultTheme.getResource(it.key()), &it.value()) << qPrintable(it.key());
    // Samples of a theme's own keys, one for each state folder named here; these resolve to the
    // theme's folder.
    for (const char *key : {"images/inactivated/roster-button-v2", "images/hover/location-button-off",
                            "images/activated/location-button-off-v3", "images/disabled/bluetooth-button"}) {
        EXPECT_EQ(defaultTheme.getResource(QLatin1String(key)),
                  QStringLiteral(":/resources/themes/default/") + QLatin1String(key) + QStringLiteral(".svg"));
    }
}

TEST(VellTheme, LookUpMissesWarnAndFallBack)
{
    clsVellTheme theme(QStringLiteral("anonymous"));
    LogCapture log(LogCapture::Warnings);

    // Differs from the existing key combo/text only in the capital C, so this also shows that
    // colour keys are case-sensitive.
    const QColor missingColour = theme.getColor(QStringLiteral("Combo/text"));
    EXPECT_EQ(missingColour, QColor(Qt::transparent));
    EXPECT_EQ(missingColour.alpha(), 0);

    // Both results are kept as references so that their addresses can be compared: each miss
    // returns the same fallback string, not a new one.
    const QString &first = theme.getResource(QStringLiteral("images/enabled/no-such-button"));
    const QString &second = theme.getResource(QStringLiteral("images/hover/other-missing"));
    EXPECT_EQ(first, QStringLiteral(":/resources/images/error-resource-not-found.svg"));
    EXPECT_EQ(&first, &second);
    // The fallback has to be a real image, so that a button with a wrong key still draws
    // something.
    QSvgRenderer placeholder(first);
    ASSERT_TRUE(placeholder.isValid());
    EXPECT_EQ(placeholder.defaultSize(), QSize(60, 60));

    // One warning for each miss, in the order of the look-ups, with the key as it was asked for.
    EXPECT_EQ(log.lines(), QStringList({QStringLiteral("getColor failed: Combo/text"),
                                        QStringLiteral("no resource: images/enabled/no-such-button"),
                                        QStringLiteral("no resource: images/hover/other-missing")}));

    // A known key whose file does not exist still yields its path, silently.
    LogCapture quiet(LogCapture::Warnings);
    // The look-up reads only the table. This path is one of the ten that the resource check
    // reports as missing for the anonymous theme.
    const QString &roster = theme.getResource(QStringLiteral("images/enabled/roster-button"));
    EXPECT_EQ(roster, QStringLiteral(":/resources/themes/anonymous/images/enabled/roster-button.svg"));
    EXPECT_FALSE(QFile::exists(roster));
    EXPECT_TRUE(quiet.lines().isEmpty());
}

TEST(VellTheme, SetColorChangesOnlyThatTheme)
{
    clsVellTheme first(QStringLiteral("default"));
    clsVellTheme second(QStringLiteral("default"));
    const QColor red(Qt::red);

    // The result tells whether the theme's own table already held the key: false for the first
    // insert, true for the overwrite that follows.
    EXPECT_FALSE(first.setColor(QStringLiteral("toolbar/new/key"), red));
    EXPECT_EQ(first.getColor(QStringLiteral("toolbar/new/key")), red);
    EXPECT_TRUE(first.setColor(QStringLiteral("toolbar/new/key"), Qt::blue));
    EXPECT_EQ(first.getColor(QStringLiteral("toolbar/new/key")), QColor(Qt::blue));
    EXPECT_TRUE(first.setColor(QStringLiteral("combo/text"), red));
    EXPECT_EQ(first.getColor(QStringLiteral("combo/text")), red);

    // A common key set on one theme shadows the shared value for that theme only.
    EXPECT_FALSE(first.setColor(QStringLiteral("barchart/graded/correct"), red));
    EXPECT_EQ(first.getColor(QStringLiteral("barchart/graded/correct")), red);
    EXPECT_EQ(second.getColor(QStringLiteral("barchart/graded/correct")), themeTestRgba(0x2fbc5f));
    EXPECT_EQ(clsVellTheme::g_commonColors.value(QStringLiteral("barchart/graded/correct")), themeTestRgba(0x2fbc5f));
    EXPECT_EQ(second.getColor(QStringLiteral("combo/text")), themeTestRgba(0x000000));
}

TEST(VellTheme, CommonTablesAreFilledOnce)
{
    // Snapshots to compare with afterwards. QMap shares its data until one side is written, so a
    // later change to the static tables would not reach them.
    const QMap<QString, QString> resources = clsVellTheme::g_commonResources;
    const QMap<QString, QColor> colours = clsVellTheme::g_commonColors;
    EXPECT_EQ(clsVellTheme::g_staticInitComplete, 1);
    // A second call reports the same result and leaves both tables unchanged.
    EXPECT_EQ(clsVellTheme::initializeCommon(), 1);
    EXPECT_EQ(clsVellTheme::g_commonResources, resources);
    EXPECT_EQ(clsVellTheme::g_commonColors, colours);
    EXPECT_EQ(clsVellTheme::g_basePathPrefix, QStringLiteral(":/resources/themes"));
}

TEST(VellTheme, TransformMovesOwnPathsOnce)
{
    clsVellTheme theme(QStringLiteral("default"));
    // Returns how many paths it moved. All 53 own paths change on the first call; on the second
    // they already point to the target folder, so the count is 0.
    EXPECT_EQ(theme.transform(QStringLiteral("anonymous")), 53);
    EXPECT_EQ(theme.transform(QStringLiteral("anonymous")), 0);
    // Only the paths move: the theme keeps its name, so the name no longer tells which folder its
    // images come from.
    EXPECT_EQ(theme.getName(), QStringLiteral("default"));
    EXPECT_EQ(theme.getResource(QStringLiteral("images/activated/bluetooth-button-off")),
              QStringLiteral(":/resources/themes/anonymous/images/activated/bluetooth-button-off.svg"));
    // Common paths and colours stay.
    EXPECT_EQ(theme.getResource(QStringLiteral("images/enabled/emoji")),
              QStringLiteral(":/resources/themes/common/images/enabled/emoji.svg"));
    EXPECT_EQ(theme.getColor(QStringLiteral("label/text")), themeTestRgba(0x000000));
}

TEST(VellTheme, ResourceCheckCountsFilesAndNamesTheMissingOnes)
{
    struct Case
    {
        const char *theme;
        int verified;
        int missing;
    };
    // Both themes have the same number of own paths: 53 + 0 and 43 + 10.
    for (const Case &c : {Case{"default", 53, 0}, Case{"anonymous", 43, 10}}) {
        clsVellTheme theme(QLatin1String(c.theme));
        // Starting at -1 shows that the method sets its outputs and does not add to them: adding
        // to -1 would give 52 instead of 53.
        int verified = -1;
        int missing = -1;
        LogCapture log(LogCapture::Typed);
        EXPECT_EQ(theme.validateResources(verified, missing), c.missing == 0) << c.theme;
        EXPECT_EQ(verified, c.verified) << c.theme;
        EXPECT_EQ(missing, c.missing) << c.theme;
        // The first arg fills both %1 places and the second fills %2. The size is read from the
        // resource itself, so editing the picture does not break the test.
        const QString infoLine =
            QStringLiteral(
                "info %1 images/enabled/menu-short :/resources/themes/%1/images/enabled/menu-short.svg size: %2")
                .arg(QLatin1String(c.theme))
                .arg(QFile(theme.themePath(QStringLiteral("images/enabled/menu-short"))).size());
        EXPECT_TRUE(log.lines().contains(infoLine)) << qPrintable(infoLine);
    }

    clsVellTheme anonymous(QStringLiteral("anonymous"));
    int verified = 0;
    int missing = 0;
    LogCapture log(LogCapture::Warnings);
    anonymous.validateResources(verified, missing);
    QStringList expectedMissing;
    // Five names in two states make the ten missing files.
    for (const char *name :
         {"bluetooth-button", "location-button", "location-button-v2", "roster-button", "roster-button-v2"}) {
        for (const char *state : {"disabled", "enabled"})
            expectedMissing << QStringLiteral("anonymous missing: :/resources/themes/anonymous/images/%1/%2.svg")
                                   .arg(QLatin1String(state), QLatin1String(name));
    }
    QStringList got = log.lines();
    // Both lists are sorted, so the test does not depend on the order in which the theme checks
    // its files.
    got.sort();
    expectedMissing.sort();
    EXPECT_EQ(got, expectedMissing);
}

TEST(VellTheme, CommonResourceFilesExistExceptTheListedThree)
{
    int verified = 0;
    int missing = 0;
    LogCapture log(LogCapture::Warnings);
    EXPECT_FALSE(clsVellTheme::validateCommonResources(verified, missing));
    // 136 + 3 accounts for all 139 entries of the shared table.
    EXPECT_EQ(verified, 136);
    EXPECT_EQ(missing, 3);
    // Compared unsorted: a QMap runs in key order, and the keys starting with a colon sort before
    // those starting with images.
    EXPECT_EQ(
        log.lines(),
        QStringList(
            {QStringLiteral("common missing: :/resources/themes/common/:/resources/images/group_black.svg.svg"),
             QStringLiteral("common missing: :/resources/themes/common/:/resources/images/group_dark_grey.svg.svg"),
             QStringLiteral("common missing: :/resources/themes/common/images/disabled/event-toolbar-join-qr.svg")}));
    // The two full-path keys name images that exist where the toolbars load them.
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/resources/images/group_black.svg")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/resources/images/group_dark_grey.svg")));
}

TEST(VellTheme, EveryThemeImageIsAValidSvg)
{
    // The total also guards the loop: if the resource folder were absent, no file would be visited
    // and the validity checks would pass without testing anything.
    int files = 0;
    // Walks the files and not the tables, so pictures without a key are checked and counted too.
    QDirIterator it(QStringLiteral(":/resources/themes"), {QStringLiteral("*.svg")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QSvgRenderer renderer(path);
        EXPECT_TRUE(renderer.isValid()) << qPrintable(path);
        ++files;
    }
    // 136 common, 53 default, 43 anonymous, and the add-answer and
    // add-feedback pictures the answer panels load by their paths.
    EXPECT_EQ(files, 234);
}

TEST(VellTheme, TheClosedRosterButtonIsInkedAsAnEnabledButtonNotAsADisabledOne)
{
    // The roster button shows its "inactivated" picture whenever the roster
    // is closed, which is when a click opens it.
    const auto headColour = [](const char *image) {
        QImage canvas(24, 24, QImage::Format_ARGB32);
        // A new QImage has undefined pixels, so without the fill an unpainted point could return
        // any colour.
        canvas.fill(Qt::transparent);
        QPainter painter(&canvas);
        QSvgRenderer(QStringLiteral(":/resources/themes/default/images/%1.svg").arg(QLatin1String(image)))
            .render(&painter);
        // Painting is finished before the canvas is read.
        painter.end();
        return canvas.pixelColor(8, 8);
    };
    const QColor closed = headColour("inactivated/roster-button-v2");
    EXPECT_EQ(closed, headColour("enabled/roster-button-v2"));
    // Also keeps the equality above from being empty: if (8, 8) were blank in all three pictures,
    // they would match and this would fail.
    EXPECT_NE(closed, headColour("disabled/roster-button-v2"));
}
