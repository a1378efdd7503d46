// The live channel's frames without a socket: reading inbound frames into
// events, the subscribe and ping frames byte for byte, the dispatchers, and
// the host and request target a client is built with.

#include "api/pusher/pusher_client.h"
#include "api/pusher/pusher_event.h"
#include "config/clsLiveChannelSettings.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include <chrono>
#include <string>
#include <vector>

namespace {

using pusher::event;
using pusher::parse_frame;
using pusher::subscribe_frame;
using pusher::detail::client::by_channel;
using pusher::detail::client::by_name;
using pusher::detail::client::signal_filter;

// Taking the size keeps zero bytes that a plain literal would lose: bytes("a\0b", 3) holds three
// bytes, while std::string("a\0b") stops at the zero and holds one. The size is counted by hand,
// so it has to change with the text.
std::string bytes(const char *text, std::size_t size)
{
    return std::string(text, size);
}

// ---- parse_frame: accepted frames

struct ParsedCase
{
    // Becomes the test's name through the generator at the end of the list, so it must be unique
    // within the list and made of letters, digits and underscores.
    const char *label;
    std::string frame;
    std::string channel;
    std::string name;
    // The text handlers get: a JSON string is given decoded, and any other value is given as
    // compact JSON text. Absent data and an empty string both give "".
    std::string data;
};

class ParseFrameAccepts : public ::testing::TestWithParam<ParsedCase>
{};

TEST_P(ParseFrameAccepts, GivesChannelNameAndDataText)
{
    const ParsedCase &c = GetParam();
    // The event is filled with old values first, so a frame that lacks a channel or data must
    // clear them. The case "true" has no channel and expects "", which "stale" would fail. The
    // name is left alone, since a frame without one is refused.
    event e;
    e.channel = "stale";
    e.data = "stale";
    // The event's time is the moment of parsing, not something read from the frame, so it has to
    // lie between two readings of the same clock.
    const auto before = std::chrono::system_clock::now();
    ASSERT_TRUE(parse_frame(c.frame, e)) << c.frame;
    EXPECT_EQ(e.channel, c.channel);
    EXPECT_EQ(e.name, c.name);
    EXPECT_EQ(e.data, c.data);
    EXPECT_GE(e.time, before);
    EXPECT_LE(e.time, std::chrono::system_clock::now());
}

INSTANTIATE_TEST_SUITE_P(
    Frames, ParseFrameAccepts,
    ::testing::Values(
        ParsedCase{
            "string_holding_object_text",
            R"({"event":"answer","channel":"private-c1","data":"{\"questionId\":\"q1\",\"text\":\"a\\\"b\\\\c\"}"})",
            "private-c1", "answer", R"({"questionId":"q1","text":"a\"b\\c"})"},
        ParsedCase{
            "object_compact_in_received_order",
            "{ \"data\" : { \"z\" : [ 1 , 2.50 , -3e2 , true , false , null ] ,\n \"a\" : { } , \"s\" : \"x\\ny\" } ,"
            " \"event\" : \"e\" }",
            "", "e", R"({"z":[1,2.50,-3e2,true,false,null],"a":{},"s":"x\ny"})"},
        ParsedCase{"array", R"({"event":"e","data":[ "a" , [ ] , { } ]})", "", "e", R"(["a",[],{}])"},
        ParsedCase{"true", R"({"event":"e","data":true})", "", "e", "true"},
        ParsedCase{"false", R"({"event":"e","data":false})", "", "e", "false"},
        ParsedCase{"null", R"({"event":"e","data":null})", "", "e", "null"},
        ParsedCase{"number_keeps_its_text", R"({"event":"e","data":-12.50e+3})", "", "e", "-12.50e+3"},
        ParsedCase{"absent_data", R"({"event":"pusher:pong","channel":"c"})", "c", "pusher:pong", ""},
        ParsedCase{"empty_string_data", R"({"event":"e","data":""})", "", "e", ""},
        ParsedCase{"escapes_decoded_utf8_kept", R"({"event":"e","data":"\u00e9\t\/ é"})", "", "e",
                   "\xC3\xA9\t/ \xC3\xA9"},
        ParsedCase{"object_string_reescaped", "{\"event\":\"e\",\"data\":{\"k\":\"q\\\"\\u0001\\u00e9/\"}}", "", "e",
                   "{\"k\":\"q\\\"\\u0001\xC3\xA9/\"}"},
        ParsedCase{"nul_inside_strings", R"({"event":"a\u0000b","data":"x\u0000"})", "", bytes("a\0b", 3),
                   bytes("x\0", 2)},
        ParsedCase{"leading_bom", "\xEF\xBB\xBF{\"event\":\"e\",\"channel\":\"c\",\"data\":\"d\"}", "c", "e", "d"},
        ParsedCase{"other_keys_ignored", R"({"x":{"event":"no","data":[1]},"event":"e","y":[{"channel":"no"}]})", "",
                   "e", ""},
        ParsedCase{"first_occurrence_wins",
                   R"({"event":"a","channel":"c1","data":1,"event":"b","channel":2,"data":[2]})", "c1", "a", "1"},
        ParsedCase{"surrounding_whitespace", " \r\n\t{\"event\":\"e\"} \n", "", "e", ""}),
    [](const ::testing::TestParamInfo<ParsedCase> &info) { return std::string(info.param.label); });

// ---- parse_frame: refused frames

class ParseFrameRefuses : public ::testing::TestWithParam<std::string>
{};

// Only the return value is checked here, so callers should not count on what the event holds after
// a refusal.
TEST_P(ParseFrameRefuses, NotAnEvent)
{
    event e;
    EXPECT_FALSE(parse_frame(GetParam(), e)) << GetParam();
}

// The groups are: no object at the top, no string under "event", a channel that is present but not
// a string, text after the object, and malformed JSON. The frame made with bytes() is 13
// characters of good JSON, a zero byte and an x, 15 in all; a parser that stopped at the zero
// would accept it. The last frame holds half of a surrogate pair, which stands for no character.
INSTANTIATE_TEST_SUITE_P(
    Frames, ParseFrameRefuses,
    ::testing::Values(std::string(), std::string("\xEF\xBB\xBF"), std::string("   "), std::string("[]"),
                      std::string(R"(["event","e"])"), std::string(R"("event")"), std::string("42"),
                      std::string("null"), std::string(R"({"channel":"c","data":"d"})"), std::string(R"({"event":1})"),
                      std::string(R"({"event":null})"), std::string(R"({"event":["e"]})"),
                      std::string(R"({"event":{}})"), std::string(R"({"event":"e","channel":null})"),
                      std::string(R"({"event":"e","channel":7})"), std::string(R"({"event":"e","channel":{"a":"b"}})"),
                      std::string(R"({"event":"e"} {"event":"f"})"), std::string(R"({"event":"e"} x)"),
                      bytes("{\"event\":\"e\"}\0x", 15), std::string(R"({"event":"e")"),
                      std::string(R"({"event":"e","data":{"a":1,}})"), std::string(R"({"event":"e","data":NaN})"),
                      std::string(R"({"event":"e","data":01})"), std::string("\xEF\xBB{\"event\":\"e\"}"),
                      std::string("{\"event\":\"a\nb\"}"), std::string(R"({"event":"\ud800"})")));

TEST(ParseFrame, DeepNestingIsReadWithoutRecursion)
{
    // A frame nested far deeper than any call stack would allow.
    const std::size_t depth = 200000;
    // 200000 opening and as many closing brackets make 400000 bytes of data, which must come back
    // unchanged. The second parse adds one closing bracket too many, so the reader also has to
    // keep the depth right down to the last character.
    const std::string nested = std::string(depth, '[') + std::string(depth, ']');
    event e;
    ASSERT_TRUE(parse_frame("{\"event\":\"e\",\"data\":" + nested + "}", e));
    EXPECT_EQ(e.data, nested);
    EXPECT_FALSE(parse_frame("{\"event\":\"e\",\"data\":" + nested + "]}", e));
}

// ---- Frames sent

struct SubscribeCase
{
    // Used as the test's name, under the same limits as the label of ParsedCase.
    const char *label;
    std::string channel;
    std::string auth;
    std::string frame;
};

class SubscribeFrame : public ::testing::TestWithParam<SubscribeCase>
{};

// The whole text is compared rather than parsed JSON, so key order, spacing and the choice of
// escapes are all part of what is fixed.
TEST_P(SubscribeFrame, IsByteExact)
{
    const SubscribeCase &c = GetParam();
    EXPECT_EQ(subscribe_frame(c.channel, c.auth), c.frame);
}

INSTANTIATE_TEST_SUITE_P(
    Frames, SubscribeFrame,
    ::testing::Values(
        SubscribeCase{
            "private_with_auth", "private-course-c1", "qx-live-key:0f3a",
            R"({"event":"pusher:subscribe","data":{"channel":"private-course-c1","auth":"qx-live-key:0f3a"}})"},
        SubscribeCase{"empty_auth", "public-c1", "",
                      R"({"event":"pusher:subscribe","data":{"channel":"public-c1","auth":""}})"},
        SubscribeCase{"quote_and_backslash", "a\"b\\c", "\\\"",
                      R"({"event":"pusher:subscribe","data":{"channel":"a\"b\\c","auth":"\\\""}})"},
        SubscribeCase{"control_characters", "\b\f\n\r\t", bytes("\x01\x1f\0", 3),
                      R"({"event":"pusher:subscribe","data":{"channel":"\b\f\n\r\t","auth":"\u0001\u001F\u0000"}})"},
        SubscribeCase{
            "other_bytes_unchanged", "caf\xC3\xA9/~\x7f", "\xE2\x82\xAC \xFF",
            "{\"event\":\"pusher:subscribe\",\"data\":{\"channel\":\"caf\xC3\xA9/~\x7f\",\"auth\":\"\xE2\x82\xAC "
            "\xFF\"}}"}),
    [](const ::testing::TestParamInfo<SubscribeCase> &info) { return std::string(info.param.label); });

TEST(PingFrame, IsTheThirtyThreeByteConstant)
{
    EXPECT_EQ(pusher::PING_FRAME, R"({"event":"pusher:ping","data":{}})");
    // Counted out: the braces take 2, "event" 7, "pusher:ping" 13, "data" 6, the empty object 2,
    // and the two colons and one comma 3, which makes 33.
    EXPECT_EQ(pusher::PING_FRAME.size(), 33u);
}

// ---- Dispatchers

event make_event(const std::string &channel, const std::string &name)
{
    // Data and time stay as a new event has them; the dispatchers tested below choose handlers by
    // channel or name.
    event e;
    e.channel = channel;
    e.name = name;
    return e;
}

// Comparing addresses shows that the key functions return a reference to the event's own string
// and not a copy.
TEST(SignalFilter, KeyFunctionsTakeChannelAndName)
{
    const event e = make_event("private-c1", "answer");
    EXPECT_EQ(&by_channel(e), &e.channel);
    EXPECT_EQ(&by_name(e), &e.name);
}

// The filter hangs on a source signal and passes each event to the handlers bound under the key
// that its function picks, here the name.
TEST(SignalFilter, DispatchesByteExactKeysInBindOrder)
{
    pusher::event_signal source;
    signal_filter filter(&by_name);
    filter.connect_source(source);
    std::vector<std::string> calls;
    filter.bind("answer", [&](const event &e) { calls.push_back("first " + e.name); });
    filter.bind("answer", [&](const event &e) { calls.push_back("second " + e.name); });
    filter.bind("quiz", [&](const event &e) { calls.push_back("quiz " + e.name); });
    filter.bind("", [&](const event &) { calls.push_back("empty key"); });

    // Six events give three calls: "answer" reaches its two handlers in the order they were bound
    // and "quiz" its one. A capital letter or a trailing space makes another key, and an event
    // with an empty name reaches nobody, not even the handler bound to "".
    for (const char *name : {"answer", "Answer", "answer ", "", "quiz", "other"})
        source(make_event("c", name));

    EXPECT_EQ(calls, (std::vector<std::string>{"first answer", "second answer", "quiz quiz"}));
    EXPECT_TRUE(filter.contains("answer"));
    EXPECT_FALSE(filter.contains("Answer"));
}

TEST(SignalFilter, EntryIsCreatedOnceAndReported)
{
    signal_filter filter(&by_channel);
    bool inserted = false;
    // The caller learns through the flag whether the key is new, so work needed once per key can
    // hang on it. Both calls must give the same signal, or handlers connected through the first
    // reference would be missed. Binding a handler creates the entry as well, which is why "c2" is
    // not new afterwards.
    pusher::event_signal &first = filter.entry("c1", &inserted);
    EXPECT_TRUE(inserted);
    pusher::event_signal &again = filter.entry("c1", &inserted);
    EXPECT_FALSE(inserted);
    EXPECT_EQ(&first, &again);
    filter.bind("c2", [](const event &) {});
    filter.entry("c2", &inserted);
    EXPECT_FALSE(inserted);
}

TEST(SignalFilter, HandlerBoundDuringDispatchRunsFromTheNextEvent)
{
    pusher::event_signal source;
    signal_filter filter(&by_name);
    filter.connect_source(source);
    std::vector<std::string> calls;
    // The size test lets the outer handler bind the inner one on its first run alone; without it
    // each event would add another. The first event leaves one call, and the second adds "outer"
    // and then "inner", three in all.
    filter.bind("e", [&](const event &) {
        calls.push_back("outer");
        if (calls.size() == 1)
            filter.bind("e", [&](const event &) { calls.push_back("inner"); });
    });
    source(make_event("", "e"));
    EXPECT_EQ(calls, (std::vector<std::string>{"outer"}));
    source(make_event("", "e"));
    EXPECT_EQ(calls, (std::vector<std::string>{"outer", "outer", "inner"}));
}

// ---- Construction

TEST(Client, HostAndTargetFromClusterKeyAndDomain)
{
    // The host and target must come out the same with and without TLS.
    for (const bool tls : {true, false}) {
        clsLiveChannelSettings::Values values;
        values.domain = QStringLiteral("live.example.test");
        values.tls = tls;
        clsLiveChannelSettings::setValues(values);
        boost::asio::io_context ios;
        // The settings are shared by the whole process and are read while the client is built.
        // They are put back at once, before the checks, so the client has to keep its own host:
        // "ws-", the cluster, a dot and the domain.
        const auto client = pusher::make_client(ios, "k3y-1", "mt1");
        clsLiveChannelSettings::reset();
        EXPECT_EQ(client->host(), "ws-mt1.live.example.test");
        EXPECT_EQ(client->target(), "/app/k3y-1?client=pusher++&version=0.01&protocol=7");
        // poll() runs whatever handlers are ready and returns how many, so zero means that
        // building a client has not begun to connect.
        EXPECT_EQ(ios.poll(), 0u) << "construction puts nothing on the I/O service";
    }
}

} // namespace
