/*
 * Checks how a URL's path and query are packed into its fragment and unpacked again. Table rows
 * run through one round trip: parse the text, compare the decoded parts, rebuild, compare the
 * encoded result. The separate tests cover what a row cannot show: edits of m_query between
 * parsing and rebuilding, assignment, the static conversion of a normal URL, and the serial
 * counter that the objects share.
 */
#include "api/clsFragmentPackedUrl.h"

#include <gtest/gtest.h>

#include <QUrl>
#include <QUrlQuery>

namespace {

struct PackedCase
{
    const char *name;
    const char *url;
    const char *path;    // unpacked, decoded
    const char *query;   // unpacked items, pretty-decoded
    const char *rebuilt; // getRebuilt(), encoded as the web view loads it
};

// Rebuilding gives one fixed form, so the result may differ from the source:
// "?own=1#/course/5?x=2&y=3" comes back as "#/course/5?own=1&x=2&y=3". In "x=1?kept=2" the item x
// has the value "1?kept=2", and the equals sign inside that value comes out as %3D.
const PackedCase kPackedCases[] = {
    {"no fragment: own path and query move behind the hash", "https://web.quorix.example/courses/list?a=1&b=2",
     "/courses/list", "a=1&b=2", "https://web.quorix.example/#/courses/list?a=1&b=2"},
    {"inner path and query", "https://web.quorix.example/#/course/5/start?res=1920x1080&ver=8.1", "/course/5/start",
     "res=1920x1080&ver=8.1", "https://web.quorix.example/#/course/5/start?res=1920x1080&ver=8.1"},
    {"own items come before the inner ones", "https://web.quorix.example/?own=1#/course/5?x=2&y=3", "/course/5",
     "own=1&x=2&y=3", "https://web.quorix.example/#/course/5?own=1&x=2&y=3"},
    {"a second question mark stays in the value", "https://web.quorix.example/#/a?x=1?kept=2", "/a", "x=1?kept%3D2",
     "https://web.quorix.example/#/a?x=1?kept%3D2"},
    {"no items: no question mark", "https://web.quorix.example/#/home", "/home", "",
     "https://web.quorix.example/#/home"},
    {"user, port and local host kept", "http://teacher@127.0.0.1:8443/#/p?q=1", "/p", "q=1",
     "http://teacher@127.0.0.1:8443/#/p?q=1"},
    {"encoded characters survive the trip", "https://web.quorix.example/#/course%20list?name=Ann%20Lee&t=a%26b",
     "/course list", "name=Ann Lee&t=a%26b", "https://web.quorix.example/#/course%20list?name=Ann%20Lee&t=a%26b"},
    {"percent signs and plus signs stay as they were", "https://web.quorix.example/#/a%25b?x=1%252&q=a+b&r=%2B",
     "/a%25b", "x=1%252&q=a+b&r=%2B", "https://web.quorix.example/#/a%25b?x=1%252&q=a+b&r=%2B"},
};

class FragmentPackedRoundTrip : public ::testing::TestWithParam<PackedCase>
{};

} // namespace

TEST_P(FragmentPackedRoundTrip, UnpacksAndPacksBack)
{
    const PackedCase &c = GetParam();
    clsFragmentPackedUrl url(QUrl(QString::fromUtf8(c.url)));

    EXPECT_EQ(url.path().toStdString(), c.path) << c.name;
    EXPECT_EQ(url.m_query.query(QUrl::PrettyDecoded).toStdString(), c.query) << c.name;
    // The fragment's content has moved to path and query by now; getRebuilt() is what puts it
    // behind the hash again.
    EXPECT_TRUE(url.fragment().isEmpty()) << c.name;
    EXPECT_EQ(url.sourceUrl(), QUrl(QString::fromUtf8(c.url))) << c.name;
    EXPECT_EQ(url.getRebuilt().toEncoded().toStdString(), c.rebuilt) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, FragmentPackedRoundTrip, ::testing::ValuesIn(kPackedCases),
                         [](const ::testing::TestParamInfo<PackedCase> &info) {
                             // GoogleTest allows only letters, digits and underscores in these
                             // names, so the rows' free-text names cannot serve. The index counts
                             // from zero: "case3" is the row with the second question mark.
                             return "case" + std::to_string(info.index);
                         });

TEST(FragmentPackedUrl, FragmentStartingWithQuestionMarkBecomesThePath)
{
    // Empty parts are dropped, so the inner query text is the first part.
    clsFragmentPackedUrl url(QUrl(QStringLiteral("https://web.quorix.example/p?own=1#?x=2")));
    EXPECT_EQ(url.path(), QStringLiteral("x=2"));
    EXPECT_EQ(url.m_query.query(), QStringLiteral("own=1"));
    // The URL's own path "/p" is gone, and no slash is put before the new path.
    EXPECT_EQ(url.getRebuilt().toEncoded(), QByteArray("https://web.quorix.example/#x=2?own=1"));
}

TEST(FragmentPackedUrl, QueryChangesReachTheRebuiltUrl)
{
    // Two items share the name qtaction, so a removal that took both would show in the first
    // check.
    clsFragmentPackedUrl url(
        QUrl(QStringLiteral("https://web.quorix.example/#/course/5?qtaction=stop&x=1&qtaction=again")));

    EXPECT_TRUE(url.removeNormalizedQueryItem(QStringLiteral("qtaction")));
    EXPECT_EQ(url.m_query.query(), QStringLiteral("x=1&qtaction=again")) << "only the first one goes";
    EXPECT_FALSE(url.removeNormalizedQueryItem(QStringLiteral("missing")));
    EXPECT_EQ(url.m_query.query(), QStringLiteral("x=1&qtaction=again"));

    // m_query is edited directly. getRebuilt() has to read it at the time of the call, since a
    // result stored while parsing would miss the new item.
    url.m_query.addQueryItem(QStringLiteral("baseStation"), QStringLiteral("connected"));
    EXPECT_EQ(url.getRebuilt().toString(),
              QStringLiteral("https://web.quorix.example/#/course/5?x=1&qtaction=again&baseStation=connected"));

    url.m_query.clear();
    EXPECT_EQ(url.getRebuilt().toString(), QStringLiteral("https://web.quorix.example/#/course/5"));
}

TEST(FragmentPackedUrl, AssignmentReplacesEverythingAndReturnsTheSource)
{
    clsFragmentPackedUrl url(QUrl(QStringLiteral("https://a.quorix.example/#/one?x=1")));
    const QUrl next(QStringLiteral("https://b.quorix.example/#/two?y=2"));

    const QUrl &stored = (url = next);

    // Compares addresses: the assignment hands out the object's stored source URL, not a reference
    // to next.
    EXPECT_EQ(&stored, &url.sourceUrl());
    EXPECT_EQ(stored, next);
    EXPECT_EQ(url.authority(), QStringLiteral("b.quorix.example"));
    EXPECT_EQ(url.path(), QStringLiteral("/two"));
    EXPECT_EQ(url.m_query.query(), QStringLiteral("y=2")) << "the earlier items are gone";
    // rebuiltUrl() has path and query in their normal places, while getRebuilt() has them behind
    // the hash.
    EXPECT_EQ(url.rebuiltUrl().toString(), QStringLiteral("https://b.quorix.example/two?y=2"));
}

TEST(FragmentPackedUrl, NormalUrlsFragmentIsNotCarriedOver)
{
    const QUrl packed =
        clsFragmentPackedUrl::normalToFragmentPacked(QUrl(QStringLiteral("https://web.quorix.example/inner?k=v#old")));
    EXPECT_EQ(packed.toString(), QStringLiteral("https://web.quorix.example/#/inner?k=v"));
}

TEST(FragmentPackedUrl, DefaultIsEmptyAndSerialNumbersCount)
{
    clsFragmentPackedUrl first;
    clsFragmentPackedUrl second(QUrl(QStringLiteral("https://web.quorix.example/")));
    EXPECT_TRUE(first.sourceUrl().isEmpty());
    EXPECT_TRUE(first.rebuiltUrl().isEmpty());
    EXPECT_TRUE(first.path().isEmpty());
    EXPECT_TRUE(first.m_query.isEmpty());
    EXPECT_GE(first.serialNumber(), 1);
    // Only differences are checked, because the counter is static and earlier tests of the same
    // program have already raised it. g_nextSerialNumber holds the number that the next object
    // will get.
    EXPECT_EQ(second.serialNumber(), first.serialNumber() + 1);
    EXPECT_EQ(clsFragmentPackedUrl::g_nextSerialNumber, second.serialNumber() + 1);
    EXPECT_EQ(first.parent(), nullptr);
}
