/*
 * Tables of short texts drive the static helpers for clicker ids and the input validator built for
 * them. An id is eight hexadecimal digits, four bytes, of which the last is the XOR of the other
 * three. The helpers pad, shorten and verify such texts. The validator judges a text as it is
 * typed, so an unfinished id is Intermediate and not an error.
 */
#include "implementations/clickerID/QuorixIdValidator.h"
#include "implementations/clickerID/quorixRemoteIDValidator.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QString>

namespace {

struct ClickerIdTextCase
{
    const char *input;
    const char *expected;
};

TEST(ClickerIdText, NormalizeKeepsEightDigitsWithLeadingZeros)
{
    // Hashes go first, wherever they stand, then zeros fill up on the left: "#0A#1B" becomes 0A1B
    // and then 00000A1B. Letter case is kept, and nine digits are not cut.
    const ClickerIdTextCase cases[] = {
        {"#1B2C3D", "001B2C3D"},  {"123456789", "123456789"}, {"", "00000000"},
        {"0A1B2C3D", "0A1B2C3D"}, {"#0A#1B", "00000A1B"},     {"ab", "000000ab"},
    };
    for (const ClickerIdTextCase &c : cases)
        EXPECT_EQ(quorixRemoteIDValidator::normalizeClicker(QString::fromLatin1(c.input)), QLatin1String(c.expected))
            << c.input;
}

TEST(ClickerIdText, DeNormalizeDropsHashAndLeadingZeros)
{
    // Zeros are dropped at the front only, so "0A1B2C30" keeps its last one, and a text of nothing
    // but zeros ends up empty.
    const ClickerIdTextCase cases[] = {
        {"#001B2C3D", "1B2C3D"}, {"00000000", ""}, {"0A1B2C30", "A1B2C30"}, {"1B0", "1B0"}, {"#", ""},
    };
    for (const ClickerIdTextCase &c : cases)
        EXPECT_EQ(quorixRemoteIDValidator::deNormalizeClickerID(QString::fromLatin1(c.input)),
                  QLatin1String(c.expected))
            << c.input;
}

struct ClickerCheckSumCase
{
    const char *text;
    bool valid;
    bool sizeMessage;
};

TEST(ClickerIdText, CheckSumIsTheXorOfTheThreeIdentifierBytes)
{
    // sizeMessage tells the two refusals apart: a wrong byte count is logged, a wrong check byte
    // just returns false.
    const ClickerCheckSumCase cases[] = {
        {"0A0B0C0D", true, false},  // 0A ^ 0B ^ 0C = 0D
        {"0A0B0C0E", false, false}, // wrong check byte
        {"0A0B0C0d", true, false},  // either case
        {"0a0b0c0d", true, false},   {"00000000", true, false},  {"FF00FF00", true, false},
        {"FF00FF01", false, false},  {"#0A0B0C0D", true, false}, // non-digits are skipped
        {"A0B0C0D", true, false},                                // odd leading digit forms a byte of its own
        {"0A0B0C", false, true},                                 // 3 bytes
        {"0A0B0C0D0E", false, true},                             // 5 bytes
        {"", false, true},
    };
    for (const ClickerCheckSumCase &c : cases) {
        // A new capture for each row keeps an earlier row's size message out of this check.
        LogCapture log;
        EXPECT_EQ(quorixRemoteIDValidator::checkSum(QString::fromLatin1(c.text)), c.valid) << c.text;
        EXPECT_EQ(log.anyContains(QStringLiteral("data size is not correct and unexpected")), c.sizeMessage) << c.text;
    }
}

struct IdValidatorStateCase
{
    const char *text;
    QValidator::State state;
};

TEST(QuorixIdValidatorState, CompleteIdentifierIsAcceptableOnlyWithItsCheckByte)
{
    // All pointers null, as the meta-type system creates one.
    QuorixIdValidator validator;
    const IdValidatorStateCase cases[] = {
        {"", QValidator::Intermediate},         {"0A0B", QValidator::Intermediate},
        {"0A0B0C0D", QValidator::Acceptable},   {"0a0b0c0d", QValidator::Acceptable},
        {"0A0B0C0E", QValidator::Intermediate}, // eight digits, wrong check byte
        {"0A0B0C0D0", QValidator::Invalid},     // ninth digit
        {"0A0G", QValidator::Invalid},          // letter outside A-F
        {"#0A0B0C0", QValidator::Invalid},
    };
    for (const IdValidatorStateCase &c : cases) {
        QString text = QString::fromLatin1(c.text);
        // The cursor starts behind the last character. validate() takes both arguments by
        // reference, so the checks below make sure that it corrects neither.
        int pos = text.size();
        EXPECT_EQ(validator.validate(text, pos), c.state) << c.text;
        EXPECT_EQ(text, QLatin1String(c.text));
        EXPECT_EQ(pos, text.size());
    }
}

} // namespace
