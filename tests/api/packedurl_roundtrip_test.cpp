// Query items set by the application or by the web page must survive packing
// into the fragment and unpacking again, whatever their values hold.

#include "api/clsFragmentPackedUrl.h"

#include <gtest/gtest.h>

#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUrlQuery>

#include <string>

namespace {

using PackedItems = QList<QPair<QString, QString>>;

struct PackedItemsCase
{
    const char *name;
    PackedItems items;
};

void PrintTo(const PackedItemsCase &c, std::ostream *os)
{
    *os << c.name;
}

PackedItems decodedItems(const clsFragmentPackedUrl &url)
{
    return url.m_query.queryItems(QUrl::FullyDecoded);
}

std::string describeItems(const PackedItems &items)
{
    std::string out;
    for (const auto &item : items)
        out += "[" + item.first.toStdString() + "]=[" + item.second.toStdString() + "] ";
    return out;
}

class PackedUrlRoundTrip : public ::testing::TestWithParam<PackedItemsCase>
{};

} // namespace

TEST_P(PackedUrlRoundTrip, ItemsComeBackUnchanged)
{
    const PackedItemsCase &c = GetParam();
    clsFragmentPackedUrl source(QUrl(QStringLiteral("https://web.quorix.example/#/course/5/start")));
    // QUrlQuery takes "%" as the start of an escape, so a literal one goes in escaped.
    for (const auto &item : c.items)
        source.m_query.addQueryItem(item.first, QString(item.second).replace(QLatin1Char('%'), QStringLiteral("%25")));
    ASSERT_EQ(describeItems(decodedItems(source)), describeItems(c.items)) << "the items as set";

    const QUrl packed = source.getRebuilt();
    const clsFragmentPackedUrl unpacked(packed);
    EXPECT_EQ(unpacked.path().toStdString(), "/course/5/start") << packed.toEncoded().toStdString();
    EXPECT_EQ(describeItems(decodedItems(unpacked)), describeItems(c.items)) << packed.toEncoded().toStdString();

    // Packing what was unpacked gives the same URL: nothing drifts on later trips.
    clsFragmentPackedUrl again(packed);
    EXPECT_EQ(again.getRebuilt().toEncoded().toStdString(), packed.toEncoded().toStdString());
}

INSTANTIATE_TEST_SUITE_P(
    Values, PackedUrlRoundTrip,
    ::testing::Values(PackedItemsCase{"plain", {{"res", "1920x1080"}, {"ver", "8.1"}}},
                      PackedItemsCase{"question mark", {{"next", "/course/5?tab=grades"}, {"after", "kept"}}},
                      PackedItemsCase{"question marks only and at the ends", {{"q", "?"}, {"r", "??a?"}, {"s", "b?"}}},
                      PackedItemsCase{"ampersand", {{"title", "Q&A"}, {"x", "1"}}},
                      PackedItemsCase{"equals sign", {{"filter", "a=b=c"}, {"y", "="}}},
                      PackedItemsCase{"hash", {{"anchor", "#top"}, {"tag", "a#b"}}},
                      PackedItemsCase{"percent", {{"score", "50%"}, {"raw", "%41%2"}, {"pct", "%25"}}},
                      PackedItemsCase{"everything at once", {{"mix", "a?b&c=d#e%f+g h"}, {"last", "?&=#%"}}},
                      PackedItemsCase{"empty value beside a question mark", {{"empty", ""}, {"q", "x?y"}}}),
    [](const ::testing::TestParamInfo<PackedItemsCase> &info) { return "case" + std::to_string(info.index); });

TEST(PackedUrlFromThePage, QuestionMarksInTheInnerQueryAreKept)
{
    // The page may put an unencoded "?" into a value; unpacking the URL and
    // packing it again must hand the page the same items back.
    const QUrl fromPage(QStringLiteral("https://web.quorix.example/?own=1#/a?x=1?y=2&z=?"));
    clsFragmentPackedUrl url(fromPage);

    EXPECT_EQ(url.path().toStdString(), "/a");
    EXPECT_EQ(describeItems(decodedItems(url)), describeItems({{"own", "1"}, {"x", "1?y=2"}, {"z", "?"}}));
    EXPECT_TRUE(url.removeNormalizedQueryItem(QStringLiteral("own")));
    // Qt escapes a second "=" in a value; the page reads the same value.
    EXPECT_EQ(url.getRebuilt().toString().toStdString(), "https://web.quorix.example/#/a?x=1?y%3D2&z=?");
}
