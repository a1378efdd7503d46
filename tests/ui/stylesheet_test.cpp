/*
 * Checks the application's style sheets in two ways: through the getters of a constructed provider
 * and through the static loader behind a path. The getter tests search the returned texts for
 * selectors and an image path, so they need the real resources in the test binary. The loader
 * tests pass in paths of their own, either files written to a temporary directory or a resource
 * that does not exist, and compare the returned text. The tests share no state, so they can run in
 * any order.
 */
#include "implementations/StyleSheet.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace {

} // namespace

TEST(StyleSheetProvider, LoadsTheFiveResourceSheetsAndLeavesTheRestEmpty)
{
    const std::unique_ptr<IDesignStyle> style = std::make_unique<StyleSheet>();

    // The two selectors catch swapped sheets. If getQuizConfigStyleSheet() returned the quizzing
    // setup sheet, "#QuizConfig" would be missing and "#quizzingTitle" would be found.
    const struct
    {
        const char *name;
        QString sheet;
        const char *owns;    // a selector only this sheet has
        const char *notHere; // one that belongs to another sheet
    } loaded[] = {
        {"noConnection", style->getNoConnectionStyleSheet(), "#tryAgainPushButton", "#copyright"},
        {"aboutApp", style->getAboutAppStyleSheet(), "#copyright", "#couldntLabel"},
        {"quizzingSetup", style->getQuizzingSetupStyleSheet(), "#quizzingTitle", "#questionsGroupBox"},
        {"quizzingV2Setup", style->getQuizzingV2SetupStyleSheet(), "#resultsSharingGroupBox", "#QuizConfig"},
        {"quizConfig", style->getQuizConfigStyleSheet(), "#QuizConfig", "#quizzingTitle"},
    };
    for (const auto &l : loaded) {
        EXPECT_TRUE(l.sheet.contains(QLatin1String(l.owns))) << l.name;
        EXPECT_FALSE(l.sheet.contains(QLatin1String(l.notHere))) << l.name;
        EXPECT_FALSE(l.sheet.contains(QLatin1String("<stylePath>"))) << l.name;
    }

    const struct
    {
        const char *name;
        QString sheet;
    } empty[] = {
        {"normal", style->getNormalStyleSheet()},       {"small", style->getSmallStyleSheet()},
        {"sppNormal", style->getSppNormalStyleSheet()}, {"sppSmall", style->getSppSmallStyleSheet()},
        {"main", style->getMainStyleSheet()},
    };
    for (const auto &e : empty)
        EXPECT_TRUE(e.sheet.isEmpty()) << e.name;
}

TEST(StyleSheetProvider, QuizSheetsPointAtTheEmbeddedRadioIndicator)
{
    const StyleSheet style;
    const QString indicator = QStringLiteral(":/resources/images/radio-button-selected-quiz.svg");
    EXPECT_TRUE(style.getQuizzingV2SetupStyleSheet().contains(indicator));
    EXPECT_TRUE(style.getQuizConfigStyleSheet().contains(indicator));
    // The sheets could name a path that resolves to nothing, so the resource itself is looked up
    // as well.
    EXPECT_TRUE(QFile::exists(indicator));
}

TEST(StyleSheetProvider, LoaderResolvesTheStylePathPlaceholder)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const struct
    {
        const char *name;
        // In the "utf-8" row the two bytes C3 A9 must come back as the one character U+00E9;
        // decoding byte by byte would give two characters.
        QByteArray content; // UTF-8 on disk
        // A null QString compares equal to an empty one, so the "empty file" row accepts either.
        QString expected;
    } rows[] = {
        {"placeholder",
         "QLabel { image: url(<stylePath>tick.png); } QFrame { border-image: url(<stylePath>edge.svg); }",
         QStringLiteral("QLabel { image: url(:/styles/tick.png); } QFrame { border-image: url(:/styles/edge.svg); }")},
        {"no placeholder", "#version { color: #000000; }", QStringLiteral("#version { color: #000000; }")},
        {"utf-8", "/* caf\xC3\xA9 */ QLabel { }", QStringLiteral("/* caf\u00E9 */ QLabel { }")},
        {"empty file", "", QString()},
    };
    for (const auto &r : rows) {
        const QString path = dir.filePath(QString::fromLatin1(r.name) + QStringLiteral(".qss"));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(r.content);
        // Closing flushes the buffered bytes; without it the loader could read a file that is
        // still empty.
        file.close();

        // A new capture for each row keeps the count at exactly the two lines of this one load.
        LogCapture capture;
        EXPECT_EQ(StyleSheet::loadStyleSheet(path, "m_aboutAppStyleSheet="), r.expected) << r.name;
        // Logged as read, then as resolved.
        const QStringList lines = capture.lines();
        ASSERT_EQ(lines.size(), 2) << r.name;
        EXPECT_TRUE(lines[0].startsWith(QLatin1String("m_aboutAppStyleSheet="))) << r.name;
        EXPECT_TRUE(lines[1].startsWith(QLatin1String("m_aboutAppStyleSheet="))) << r.name;
        // The first line shows the placeholder only if the file had it, while the second must
        // never show it.
        EXPECT_EQ(lines[0].contains(QLatin1String("<stylePath>")), r.content.contains("<stylePath>")) << r.name;
        EXPECT_FALSE(lines[1].contains(QLatin1String("<stylePath>"))) << r.name;
    }
}

TEST(StyleSheetProvider, MissingSheetIsEmpty)
{
    EXPECT_TRUE(StyleSheet::loadStyleSheet(QStringLiteral(":/styles/noSuchSheet.qss"), "m_mainStyleSheet=").isEmpty());
}
