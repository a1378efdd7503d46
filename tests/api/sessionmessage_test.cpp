// Binary session messages: leader, blank line, body; every check of the
// leader and the body, and what the parser keeps after success and failure.
#include "api/clsVellSocketJsonParser.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonObject>

namespace {

// The default body of the frame helpers, 49 bytes long. Tests look up questionId and count in it,
// so a changed value here needs changed expectations there.
const QByteArray kBody = QByteArrayLiteral(R"({"sessionId":"s-17","questionId":"q-4","count":3})");

// toHex gives lower-case digits, the form the parser compares with; the DigestUpperCase row
// depends on that.
QByteArray md5Hex(const QByteArray &body)
{
    return QCryptographicHash::hash(body, QCryptographicHash::Md5).toHex();
}

// Builds a leader that passes the parser's checks for this body. Length and digest come from the
// same bytes, so a test can spoil one key and know that the rest still fits.
QJsonObject leaderFor(const QByteArray &body, const QJsonArray &resource = {QStringLiteral("sessionJoin")})
{
    return QJsonObject{{"content-type", "text/json"},
                       {"Content-Length", body.size()},
                       {"Content-MD5", QString::fromLatin1(md5Hex(body))},
                       {"resource", resource}};
}

// Compact JSON contains no line breaks, so the first blank line in the frame is the separator
// added here.
QByteArray frame(const QJsonObject &leader, const QByteArray &body)
{
    return QJsonDocument(leader).toJson(QJsonDocument::Compact) + "\n\n" + body;
}

// insert replaces a key that is already there, so the leader differs from a sound one in this
// value alone. The body is sent unchanged.
QByteArray frameWith(const char *key, const QJsonValue &value, const QByteArray &body = kBody)
{
    QJsonObject leader = leaderFor(body);
    leader.insert(QString::fromLatin1(key), value);
    return frame(leader, body);
}

// Gives a sound frame that lacks one key, to show that the parser insists on it.
QByteArray frameWithout(const char *key)
{
    QJsonObject leader = leaderFor(kBody);
    leader.remove(QString::fromLatin1(key));
    return frame(leader, kBody);
}

} // namespace

TEST(SessionMessageParse, SoundMessageKeepsResourcesAndBody)
{
    LogCapture log(LogCapture::Typed);
    clsVellSocketJsonParser parser;
    const QByteArray message = frame(leaderFor(kBody, {"sessionJoin", "classSessionJoin"}), kBody);

    ASSERT_TRUE(parser.parse(message));
    EXPECT_EQ(parser.resources(), (QStringList{"sessionJoin", "classSessionJoin"}));
    EXPECT_EQ(parser.doc(), QJsonDocument::fromJson(kBody));
    EXPECT_EQ(parser.value("questionId").toString(), "q-4");
    EXPECT_EQ(parser.value("count").toInt(), 3);
    EXPECT_TRUE(parser.value("absent").isUndefined());
    // Comparing the whole list also proves that a sound message logs no warning. Typed puts the
    // level before the text.
    EXPECT_EQ(log.lines(), QStringList{"info Valid socket json"});
}

TEST(SessionMessageParse, ValueBeforeAnyParseIsNullNotUndefined)
{
    clsVellSocketJsonParser parser;
    // There are two kinds of missing value: Null while no document is held, and Undefined when a
    // held document lacks the key, as with "absent" in the test above. Code that checks just one
    // of them misses the other.
    const QJsonValue v = parser.value("questionId");
    EXPECT_TRUE(v.isNull());
    EXPECT_FALSE(v.isUndefined());
    EXPECT_TRUE(parser.doc().isNull());
    EXPECT_TRUE(parser.resources().isEmpty());
}

TEST(SessionMessageParse, TrailingBodyBytesAreCountedAndHashed)
{
    // The newline makes the body 50 bytes. JSON allows trailing white space, so the parse succeeds
    // as long as the leader counts and hashes that byte too.
    const QByteArray body = kBody + "\n";
    clsVellSocketJsonParser counted;
    EXPECT_TRUE(counted.parse(frame(leaderFor(body), body)));

    // A leader describing only the JSON text does not match the bytes sent.
    LogCapture log(LogCapture::Warnings);
    clsVellSocketJsonParser uncounted;
    EXPECT_FALSE(uncounted.parse(frame(leaderFor(kBody), body)));
    // The size received comes first and the leader's claim second, here 50 and 49. Warnings
    // captures the bare text, without the level that Typed adds.
    EXPECT_EQ(log.lines(),
              QStringList{QStringLiteral("Content-length mismatch: %1 %2").arg(body.size()).arg(kBody.size())});
}

TEST(SessionMessageParse, BodyThatIsNotJsonPassesChecksButFails)
{
    const QByteArray body = "not json at all";
    LogCapture log(LogCapture::Typed);
    clsVellSocketJsonParser parser;
    EXPECT_FALSE(parser.parse(frame(leaderFor(body), body)));
    // The info line is written once length and digest agree, before the body is known to be JSON.
    // It therefore does not mean that parse succeeds.
    EXPECT_EQ(log.lines(), QStringList{"info Valid socket json"});
    EXPECT_TRUE(parser.doc().isNull());
    EXPECT_TRUE(parser.value("questionId").isNull());
    // The names come from the leader, so they are kept although the body was refused.
    EXPECT_EQ(parser.resources(), QStringList{"sessionJoin"});
}

TEST(SessionMessageParse, NonTextResourceBecomesEmptyName)
{
    clsVellSocketJsonParser parser;
    ASSERT_TRUE(parser.parse(frame(leaderFor(kBody, {"submitQuiz", 7, QJsonObject()}), kBody)));
    // 7 and the object keep their places as empty names, so the list stays as long as the array in
    // the leader.
    EXPECT_EQ(parser.resources(), (QStringList{"submitQuiz", "", ""}));
}

// One refused message and its warning. The name becomes part of the test's name through the lambda
// at the end of the suite, so it must be unique and made of letters, digits or underscores.
struct RejectCase
{
    const char *name;
    QByteArray message;
    QString warning; // the one warning line expected, exactly
};

class SessionMessageReject : public ::testing::TestWithParam<RejectCase>
{};

TEST_P(SessionMessageReject, LogsOneWarningAndFails)
{
    const RejectCase &c = GetParam();
    LogCapture log(LogCapture::Typed);
    clsVellSocketJsonParser parser;
    EXPECT_FALSE(parser.parse(c.message));
    // The exact list rules out a second warning as well as the "Valid socket json" line, which
    // would mean that the checks had passed.
    EXPECT_EQ(log.lines(), QStringList{"warning " + c.warning});
    EXPECT_TRUE(parser.doc().isNull());
}

// Has to stay below kBody: globals of one source file are initialised in the order of their
// definition, and this one reads kBody.
const QByteArray kUpperMd5 = md5Hex(kBody).toUpper();

// The rows go from the separator through the leader's keys to the body's length and digest.
// Lengths are read as integers, and what is not a whole number counts as 0: the text "49" and the
// number 49.5 both end in "mismatch: 49 0", while -1 is kept and reported as -1. A digest that is
// not text is reported as an empty one. Hashes are compared by case, so the upper-case form of the
// right digest fails.
INSTANTIATE_TEST_SUITE_P(
    Checks, SessionMessageReject,
    ::testing::Values(
        RejectCase{"SeparatorAtStart", "\n\n" + kBody, "Bad separator index: 0 in: \\n\\n" + QString::fromUtf8(kBody)},
        RejectCase{"NoSeparator", "{\"a\":1}\n" + kBody,
                   "Bad separator index: -1 in: {\"a\":1}\\n" + QString::fromUtf8(kBody)},
        RejectCase{"EmptyFrame", QByteArray(), "Bad separator index: -1 in: "},
        RejectCase{"LeaderNotJson", "not json\n\n" + kBody, "Failed to parse leader from: not json"},
        RejectCase{"LeaderEmptyObject", "{}\n\n" + kBody, "Failed to parse leader from: {}"},
        RejectCase{"LeaderEmptyArray", "[]\n\n" + kBody, "Failed to parse leader from: []"},
        RejectCase{"LeaderArray", "[1]\n\n" + kBody, "No content-type or not text/json: "},
        RejectCase{"ContentTypeCase", frameWith("content-type", "Text/JSON"),
                   "No content-type or not text/json: Text/JSON"},
        RejectCase{"ContentTypeParameters", frameWith("content-type", "text/json; charset=utf-8"),
                   "No content-type or not text/json: text/json; charset=utf-8"},
        RejectCase{"ContentTypeNotText", frameWith("content-type", 1), "No content-type or not text/json: "},
        RejectCase{"ContentTypeCapitalKey",
                   [] {
                       QJsonObject l = leaderFor(kBody);
                       // QJsonObject keys are case-sensitive, so the lower-case key would stay
                       // beside the new one and let the message pass.
                       l.remove("content-type");
                       l.insert("Content-Type", "text/json");
                       return frame(l, kBody);
                   }(),
                   "No content-type or not text/json: "},
        RejectCase{"NoLength", frameWithout("Content-Length"),
                   "Failed to get Content-Length, Content-MD5 and resource"},
        RejectCase{"NoDigest", frameWithout("Content-MD5"), "Failed to get Content-Length, Content-MD5 and resource"},
        RejectCase{"NoResource", frameWithout("resource"), "Failed to get Content-Length, Content-MD5 and resource"},
        RejectCase{"ResourceNotArray", frameWith("resource", "sessionJoin"),
                   "Failed to get Content-Length, Content-MD5 and resource"},
        RejectCase{"ResourceEmpty", frameWith("resource", QJsonArray()), "resource type is empty"},
        RejectCase{"LengthShort", frameWith("Content-Length", kBody.size() - 1),
                   QStringLiteral("Content-length mismatch: %1 %2").arg(kBody.size()).arg(kBody.size() - 1)},
        RejectCase{"LengthAsDigitText", frameWith("Content-Length", QString::number(kBody.size())),
                   QStringLiteral("Content-length mismatch: %1 0").arg(kBody.size())},
        RejectCase{"LengthFractional", frameWith("Content-Length", kBody.size() + 0.5),
                   QStringLiteral("Content-length mismatch: %1 0").arg(kBody.size())},
        RejectCase{"LengthNegative", frameWith("Content-Length", -1),
                   QStringLiteral("Content-length mismatch: %1 -1").arg(kBody.size())},
        RejectCase{"DigestUpperCase", frameWith("Content-MD5", QString::fromLatin1(kUpperMd5)),
                   "Hash mismatch: " + QString::fromLatin1(md5Hex(kBody)) + " " + QString::fromLatin1(kUpperMd5)},
        RejectCase{"DigestOfOtherBody", frameWith("Content-MD5", QString::fromLatin1(md5Hex("{}"))),
                   "Hash mismatch: " + QString::fromLatin1(md5Hex(kBody)) + " " + QString::fromLatin1(md5Hex("{}"))},
        RejectCase{"DigestNotText", frameWith("Content-MD5", 12),
                   "Hash mismatch: " + QString::fromLatin1(md5Hex(kBody)) + " "}),
    [](const ::testing::TestParamInfo<RejectCase> &info) { return std::string(info.param.name); });

TEST(SessionMessageParse, LengthAsTextPassesOnlyForEmptyBody)
{
    QJsonObject leader = leaderFor(QByteArray());
    // The text "0" is no number and so counts as 0, which happens to equal the size of the empty
    // body. With the 49 bytes of kBody the same reading is a mismatch, as the LengthAsDigitText
    // row shows.
    leader.insert("Content-Length", "0");
    LogCapture log(LogCapture::Warnings);
    clsVellSocketJsonParser parser;
    // Length and digest pass; an empty body is no JSON.
    EXPECT_FALSE(parser.parse(frame(leader, QByteArray())));
    // The parse fails without a warning, so the return value is the caller's sign of a body that
    // is not JSON.
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('|').toStdString();
}

TEST(SessionMessageParse, FailureKeepsEarlierBodyAndTakesNewResources)
{
    // One parser takes all three messages, since the test is about what a failed parse leaves
    // behind for the next reader.
    clsVellSocketJsonParser parser;
    ASSERT_TRUE(parser.parse(frame(leaderFor(kBody), kBody)));

    // Fails at the digest, after the resource names were taken.
    QJsonObject leader = leaderFor(kBody, {"sessionLeave"});
    leader.insert("Content-MD5", QString(32, QLatin1Char('0')));
    LogCapture log(LogCapture::Warnings);
    EXPECT_FALSE(parser.parse(frame(leader, kBody)));
    EXPECT_EQ(parser.resources(), QStringList{"sessionLeave"});
    // Names and body now belong to different messages: "sessionLeave" is from the refused one,
    // "q-4" from the one before. After a failed parse the two must not be read as a pair.
    EXPECT_EQ(parser.value("questionId").toString(), "q-4");

    // Fails before the resource names: the earlier ones stay.
    EXPECT_FALSE(parser.parse("{}\n\n{}"));
    // An empty object is refused as a leader, so the parser does not get as far as the names.
    EXPECT_EQ(parser.resources(), QStringList{"sessionLeave"});
}

TEST(SessionMessageParse, RejectedFrameIsLoggedWithoutCredentials)
{
    const QByteArray message = R"({"content-type":"text/json","password":"hunter2-secret"}\n\n{})";
    const QByteArray noSeparator = R"({"password":"hunter2-secret"})";
    LogCapture log(LogCapture::Warnings);
    clsVellSocketJsonParser parser;
    EXPECT_FALSE(parser.parse(noSeparator));
    EXPECT_FALSE(parser.parse(QByteArray(R"({"content-type":"TEXT","password":"hunter2-secret"})") + "\n\n{}"));
    // One warning for each refusal: the first frame has no separator, the second has a content
    // type other than text/json. Both kinds of warning quote part of the message, which is how a
    // password could get into the log.
    ASSERT_EQ(log.lines().size(), 2);
    EXPECT_TRUE(log.lines().at(0).startsWith("Bad separator index: -1 in:"));
    EXPECT_FALSE(log.anyContains("hunter2-secret")) << log.lines().join('|').toStdString();
    Q_UNUSED(message)
}
