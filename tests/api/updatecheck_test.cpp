#include "api/clsVellConnectionManager.h"

#include <gtest/gtest.h>

namespace {

using VCM = clsVellConnectionManager;

struct Ordered
{
    const char *lower;
    const char *higher;
};

// Each pair must order lower < higher: parts compare as numbers, major first.
TEST(VersionCompare, OrdersVersionsByTheirParts)
{
    const Ordered cases[] = {
        {"8.1.0", "8.2.0"},
        {"8.1.0", "8.1.1"},
        {"8.0.9", "8.1.0"},
        {"8.9.0", "8.10.0"}, // minor past one digit
        {"8.10.0", "9.0.0"},
        {"8.1.999", "8.1.1000"}, // patch past three digits
        {"8.1.1000", "8.2.0"},
        {"8.99.99", "9.0.0"},
        {"0.0.0", "0.0.1"},
        {"1.2.3", "10.0.0"},
        // oversized parts are clamped, never wrapped into the next part
        {"8.1.5000", "8.2.0"},
        {"8.1.99999999999999999999", "8.2.0"},
        {"8.5000.0", "9.0.0"},
        {"8.1.0", "8.1.99999999999999999999"},
    };
    for (const Ordered &c : cases) {
        SCOPED_TRACE(std::string(c.lower) + " < " + c.higher);
        EXPECT_LT(VCM::computeVersionCompare(QString::fromLatin1(c.lower)),
                  VCM::computeVersionCompare(QString::fromLatin1(c.higher)));
    }
}

struct Same
{
    const char *version;
    const char *sameAs;
};

// Malformed versions keep their rules: a part that is not a number counts as
// 0, further parts are ignored, fewer than three parts give 0.
TEST(VersionCompare, MalformedPartsCountAsZero)
{
    const Same cases[] = {
        {"8.1a.0", "8.0.0"}, {"8..0", "8.0.0"},   {"8.1.", "8.1.0"},    {"x.1.2", "0.1.2"},   {"8.+1.0", "8.0.0"},
        {"8.-1.0", "8.0.0"}, {"8. 1.0", "8.0.0"}, {"8.1.0.7", "8.1.0"}, {"8.1.0.x", "8.1.0"}, {"08.01.00", "8.1.0"},
    };
    for (const Same &c : cases) {
        SCOPED_TRACE(std::string(c.version) + " == " + c.sameAs);
        EXPECT_EQ(VCM::computeVersionCompare(QString::fromLatin1(c.version)),
                  VCM::computeVersionCompare(QString::fromLatin1(c.sameAs)));
    }
    EXPECT_NE(VCM::computeVersionCompare(QStringLiteral("8.1.1000")),
              VCM::computeVersionCompare(QStringLiteral("8.2.0")));
}

TEST(VersionCompare, TooFewPartsOrEmptyGiveZero)
{
    for (const char *version : {"", "9", "9.0", ".", "9.", "a.b.c", "0.0.0"}) {
        SCOPED_TRACE(version);
        EXPECT_EQ(VCM::computeVersionCompare(QString::fromLatin1(version)), 0u);
    }
    EXPECT_GT(VCM::computeVersionCompare(QStringLiteral("0.0.1")), 0u);
}

} // namespace
