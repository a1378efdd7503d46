// Reading the word-cloud services' replies.

#include "api/clsVellWordDuruvExchange.h"

#include <gtest/gtest.h>

TEST(WordDuruvReply, ImageAndSkippedCountAreTakenOnlyInTheirForms)
{
    struct Case
    {
        const char *name;
        bool questionMode;
        QByteArray body;
        QByteArray image;
        int skipped;
    };
    const QByteArray png("\x89PNG-bytes", 10);
    const Case cases[] = {
        {"question body is the image", true, png, png, 0},
        {"question JSON is not read", true, R"({"image":"AAAA","skippedWords":4})",
         R"({"image":"AAAA","skippedWords":4})", 0},
        {"list image and count", false, R"({"image":")" + png.toBase64() + R"(","skippedWords":3})", png, 3},
        {"list image not a string", false, R"({"image":7,"skippedWords":1})", {}, 1},
        {"list image not Base64", false, R"({"image":"@@not base64@@"})", {}, 0},
        {"list count not a number", false, R"({"image":")" + png.toBase64() + R"(","skippedWords":"3"})", png, 0},
        {"list body not JSON", false, "<html>", {}, 0},
        {"list body an array", false, R"([{"image":"AAAA"}])", {}, 0},
    };
    for (const Case &c : cases) {
        const auto reply = clsVellWordDuruvExchange::parseReply(c.questionMode, c.body);
        EXPECT_EQ(reply.image, c.image) << c.name;
        EXPECT_EQ(reply.skippedWords, c.skipped) << c.name;
    }
}

TEST(WordDuruvReply, QuestionIdStaysOnePathSegment)
{
    EXPECT_EQ(clsVellWordDuruvExchange::questionPath(QStringLiteral("q-17"), false),
              QStringLiteral("/v1/questions/q-17/generate-word-cloud"));
    EXPECT_EQ(clsVellWordDuruvExchange::questionPath(QStringLiteral("a/../b?x=1"), true),
              QStringLiteral("/v1/questions/a%2F..%2Fb%3Fx%3D1/generate-word-cloud"
                             "?filterBlockedWordType=COMMON&filterBlockedWordType=OFFENSIVE"));
}
