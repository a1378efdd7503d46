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

} // namespace
