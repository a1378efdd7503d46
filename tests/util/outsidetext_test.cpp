// The logged form of text from outside: every character that acts on a
// terminal or a viewer becomes a visible escape, printable text stays, and
// the text is cut at its bound.
#include "util/OutsideText.h"

#include <gtest/gtest.h>

namespace {

TEST(OutsideText, ControlCharactersBecomeVisibleEscapesAndPrintableTextStays)
{
    const struct
    {
        QString text;
        QString logged;
    } cases[] = {
        {QStringLiteral("plain {\"a\":\"b\\n\"} ünï 😀"), QStringLiteral("plain {\"a\":\"b\\n\"} ünï 😀")},
        {QStringLiteral("a\nDebug: forged"), QStringLiteral("a\\nDebug: forged")},
        {QStringLiteral("\r\t"), QStringLiteral("\\r\\t")},
        {QStringLiteral("\x1b[2J\x07"), QStringLiteral("\\x1b[2J\\x07")},
        {QString(QChar(0)) + QStringLiteral("\x7f"), QStringLiteral("\\x00\\x7f")},
        // C1 controls (a terminal's one-character CSI), line separators and
        // direction overrides that reorder what a reader sees.
        {QString(QChar(0x9b)) + QChar(0x85), QStringLiteral("\\u009b\\u0085")},
        {QString(QChar(0x2028)) + QChar(0x202e) + QChar(0x2066), QStringLiteral("\\u2028\\u202e\\u2066")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        EXPECT_EQ(OutsideText::forLog(c.text), c.logged);
    }
}

TEST(OutsideText, LongTextIsCutAtItsBoundAndTellsWhatWasLeft)
{
    const QString exact(OutsideText::MAX_LOGGED_CHARS, QLatin1Char('x'));
    EXPECT_EQ(OutsideText::forLog(exact), exact);
    const QString longer = exact + QStringLiteral("\nyz");
    EXPECT_EQ(OutsideText::forLog(longer), exact + QStringLiteral("... (3 characters more)"));
    // The bound counts what came, not the escapes it turns into.
    EXPECT_EQ(OutsideText::forLog(QStringLiteral("\n\n\nabc"), 4), QStringLiteral("\\n\\n\\na... (2 characters more)"));
    // A pair of surrogates is kept whole or left whole.
    const QString emoji = QStringLiteral("ab😀");
    EXPECT_EQ(OutsideText::forLog(emoji, 3), QStringLiteral("ab... (2 characters more)"));
    EXPECT_EQ(OutsideText::forLog(emoji, 4), emoji);
}

TEST(OutsideText, AListIsLoggedAsItsCountAndItsFirstFewItems)
{
    const QString longItem(200, QLatin1Char('n'));
    const struct
    {
        QStringList items;
        QString logged;
    } cases[] = {
        {{}, QStringLiteral("0 items")},
        {{QStringLiteral("a"), QStringLiteral("b\nc")}, QStringLiteral("2 items: a, b\\nc")},
        {{QStringLiteral("a\nDebug: x")}, QStringLiteral("1 items: a\\nDebug: x")},
        {{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
          QStringLiteral("6")},
         QStringLiteral("6 items: 1, 2, 3, 4, 5, ...")},
        {{longItem}, QStringLiteral("1 items: ") + OutsideText::forLog(longItem, OutsideText::MAX_LISTED_ITEM_CHARS)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.items.join(QLatin1Char('|')).toStdString());
        EXPECT_EQ(OutsideText::listForLog(c.items), c.logged);
    }
    QStringList lecture;
    for (int i = 0; i < 10000; ++i)
        lecture << QStringLiteral("answer number %1 of a student").arg(i);
    EXPECT_LT(OutsideText::listForLog(lecture).size(), 400);
}

TEST(OutsideText, CutKeepsTheCharactersAsTheyAre)
{
    EXPECT_EQ(OutsideText::cut(QStringLiteral("a\nb"), 8), QStringLiteral("a\nb"));
    EXPECT_EQ(OutsideText::cut(QStringLiteral("a\nbcd"), 3), QStringLiteral("a\nb... (2 characters more)"));
    EXPECT_EQ(OutsideText::cut(QStringLiteral("ab😀"), 3), QStringLiteral("ab... (2 characters more)"));
}

} // namespace
