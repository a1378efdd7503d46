// The reactions client without a network: reading the configuration and
// status replies (malformed bodies included), the meeting id it keeps and the
// switches it refuses before anything is sent.

#include "api/reactions/clsVellReactions.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <string>
#include <vector>

static void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

namespace {

struct ConfigCase
{
    const char *name;
    const char *body;
    std::vector<QStringList> rows;
};

const QString kThumbUrl = QStringLiteral("https://cdn.example.test/thumbs_up.png");
const QString kClapUrl = QStringLiteral("https://cdn.example.test/clap.png");

TEST(ReactionsReplies, ConfigurationRowsFollowTheEmojiArray)
{
    const std::vector<ConfigCase> cases = {
        {"two emojis in array order",
         R"({"submissionPausePeriodMillis":3000,"displayHoldPeriodMillis":5000,"reactionsEmojis":[)"
         R"({"code":"thumbs_up","url":"https://cdn.example.test/thumbs_up.png"},)"
         R"({"code":"clap","url":"https://cdn.example.test/clap.png"}]})",
         {{"3000", "5000", "thumbs_up", kThumbUrl}, {"3000", "5000", "clap", kClapUrl}}},
        {"array missing", R"({"submissionPausePeriodMillis":3000,"displayHoldPeriodMillis":5000})", {}},
        {"array empty", R"({"submissionPausePeriodMillis":1,"displayHoldPeriodMillis":2,"reactionsEmojis":[]})", {}},
        {"array of another type", R"({"reactionsEmojis":{"code":"clap"}})", {}},
        {"periods missing", R"({"reactionsEmojis":[{"code":"clap","url":"u"}]})", {{"0", "0", "clap", "u"}}},
        {"periods not integers",
         R"({"submissionPausePeriodMillis":"3000","displayHoldPeriodMillis":2.5,"reactionsEmojis":[{"code":"c","url":"u"}]})",
         {{"0", "0", "c", "u"}}},
        {"periods beyond 32 bits",
         R"({"submissionPausePeriodMillis":4294967296,"displayHoldPeriodMillis":-1,"reactionsEmojis":[{"code":"c","url":"u"}]})",
         {{"4294967296", "-1", "c", "u"}}},
        {"emoji fields missing or of another type",
         R"({"submissionPausePeriodMillis":1,"displayHoldPeriodMillis":2,"reactionsEmojis":[{"url":"u"},{"code":7},"x",null]})",
         {{"1", "2", "", "u"}, {"1", "2", "", ""}, {"1", "2", "", ""}, {"1", "2", "", ""}}},
        {"not JSON", "<html>gateway timeout</html>", {}},
        {"truncated", R"({"submissionPausePeriodMillis":3000,"reactionsEmojis":[{"code":"c")", {}},
        {"a top-level array", R"([{"code":"c","url":"u"}])", {}},
        {"empty body", "", {}},
    };
    for (const ConfigCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QList<QStringList> rows = clsVellReactions::parseReactionsConfig(QByteArray(c.body));
        ASSERT_EQ(rows.size(), qsizetype(c.rows.size()));
        for (qsizetype i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(rows.at(i).size(), 4);
            EXPECT_EQ(rows.at(i), c.rows.at(std::size_t(i))) << "row " << i;
        }
    }
}

TEST(ReactionsReplies, StatusIsTrueOnlyForABooleanTrue)
{
    const struct
    {
        const char *body;
        bool active;
    } cases[] = {
        {R"({"isReactionsActive":true})", true},
        {R"({"isReactionsActive":false})", false},
        {R"({"meetingId":"m","isReactionsActive":true,"extra":[1,2]})", true},
        {R"({})", false},
        {R"({"isReactionsActive":"true"})", false},
        {R"({"isReactionsActive":1})", false},
        {R"({"isReactionsActive":null})", false},
        {R"([true])", false},
        {"true", false},
        {"not json", false},
        {"", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(clsVellReactions::parseReactionsStatus(QByteArray(c.body)), c.active) << c.body;
}

TEST(ReactionsClient, EmptyMeetingIdIsRefusedAndTheStoredOneKept)
{
    clsVellReactions client;
    EXPECT_TRUE(client.meetingId().isNull());

    LogCapture capture(LogCapture::Typed);
    client.setMeetingId(QString());
    EXPECT_TRUE(capture.has("critical meeting id is empty."));
    EXPECT_TRUE(client.meetingId().isNull());

    client.setMeetingId(QStringLiteral("meeting-1"));
    client.setMeetingId(QStringLiteral(""));
    EXPECT_EQ(client.meetingId(), QStringLiteral("meeting-1"));
    client.setMeetingId(QStringLiteral("meeting-2"));
    EXPECT_EQ(client.meetingId(), QStringLiteral("meeting-2"));
}

TEST(ReactionsClient, SwitchOffWhileOffIsRefusedWithoutASignal)
{
    clsVellReactions client;
    client.setMeetingId(QStringLiteral("meeting-1"));
    QSignalSpy switched(&client, &clsVellReactions::on_reactionsStateSwitchRequestComplete);

    LogCapture capture(LogCapture::Typed);
    client.turnReactionsOnOff(false, false);
    EXPECT_TRUE(capture.has("debug Reactions are already off. Not trying to turn off again."));
    EXPECT_FALSE(client.isSwitchInProgress());
    EXPECT_EQ(client.reactionsState(), 0);

    client.reset();
    client.turnReactionsOnOff(false, false);
    EXPECT_FALSE(client.isSwitchInProgress());
    EXPECT_EQ(switched.count(), 0);
}

} // namespace
