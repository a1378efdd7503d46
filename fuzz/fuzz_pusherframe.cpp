// Feeds arbitrary bytes as one live-channel message: parse_frame is checked
// against a RapidJSON document read of the same bytes, the message is
// dispatched through a client's channel and name dispatchers, and the
// subscribe frame built from what was read must read back unchanged.
#include "api/pusher/pusher_client.h"
#include "api/pusher/pusher_event.h"

#include <QString>
#include <QtGlobal>

#include <rapidjson/document.h>
#include <rapidjson/memorystream.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

static void quiet(QtMsgType, const QMessageLogContext &, const QString &) {}

namespace {

constexpr unsigned READ_FLAGS = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
typedef rapidjson::GenericDocument<rapidjson::UTF8<>> document;

void check(bool condition)
{
    if (!condition)
        abort();
}

std::string text_of(const rapidjson::Value &value)
{
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string string_of(const rapidjson::Value &value)
{
    return std::string(value.GetString(), value.GetStringLength());
}

// No whitespace outside strings.
bool compact(const std::string &json)
{
    bool in_string = false;
    for (std::size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (in_string) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                in_string = false;
        } else if (c == '"') {
            in_string = true;
        } else if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            return false;
        }
    }
    return true;
}

// The first member of that name, as a reader that keeps duplicates sees it.
const rapidjson::Value *member(const rapidjson::Value &object, const char *name)
{
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// parse_frame against a plain document read. Numbers are kept as text in
// both, so they compare as strings.
void compare_with_document(std::string_view frame)
{
    pusher::event e;
    const bool accepted = pusher::parse_frame(frame, e);

    std::string_view body = frame;
    if (body.substr(0, 3) == "\xEF\xBB\xBF")
        body.remove_prefix(3);
    if (body.find('\0') != std::string_view::npos) {
        check(!accepted); // a string never holds a raw NUL, and nothing may follow the document
        return;
    }
    std::size_t opened = 0;
    for (const char c : body)
        opened += c == '[' || c == '{';
    if (opened > 500)
        return; // the reference's writer recurses; parse_frame itself has no depth limit

    // Straight from memory: Parse(str, length) would skip a second BOM.
    document doc;
    rapidjson::MemoryStream input(body.data(), body.size());
    doc.ParseStream<READ_FLAGS>(input);
    const rapidjson::Value *name = !doc.HasParseError() && doc.IsObject() ? member(doc, "event") : nullptr;
    const rapidjson::Value *channel = name ? member(doc, "channel") : nullptr;
    // Read with numbers as text, a number looks like a string: whether "event"
    // and "channel" really are strings comes from a typed read.
    document typed;
    rapidjson::MemoryStream typed_input(body.data(), body.size());
    typed.ParseStream<rapidjson::kParseIterativeFlag>(typed_input);
    if (!doc.HasParseError() && typed.HasParseError())
        return; // a number beyond a double: only the text read takes it
    const rapidjson::Value *typed_name = name ? member(typed, "event") : nullptr;
    const rapidjson::Value *typed_channel = name ? member(typed, "channel") : nullptr;
    const bool expected = name && typed_name->IsString() && (!channel || typed_channel->IsString());
    check(accepted == expected);
    if (!accepted)
        return;

    check(e.name == string_of(*name));
    check(e.channel == (channel ? string_of(*channel) : std::string()));
    const rapidjson::Value *data = member(doc, "data");
    if (!data) {
        check(e.data.empty());
    } else if (data->IsString()) {
        check(e.data == string_of(*data)); // a string's characters, or a number's text
    } else if (data->IsBool() || data->IsNull()) {
        check(e.data == text_of(*data));
    } else {
        // Compact, in received order: reading it back and writing both gives the same text.
        document again;
        again.Parse<READ_FLAGS>(e.data.data(), e.data.size());
        check(!again.HasParseError());
        check(text_of(again) == text_of(*data));
        check(compact(e.data));
    }

    // The subscribe frame carries any bytes through its escaping.
    const std::string frame_out = pusher::subscribe_frame(e.channel, e.name);
    document sub;
    sub.Parse(frame_out.data(), frame_out.size());
    check(!sub.HasParseError() && sub.IsObject());
    check(string_of(sub["event"]) == "pusher:subscribe");
    check(string_of(sub["data"]["channel"]) == e.channel);
    check(string_of(sub["data"]["auth"]) == e.name);
}

// A client without a socket: messages go straight to its dispatchers.
class fuzz_client : public pusher::basic_client
{
public:
    fuzz_client()
        : basic_client("key", "cluster", "fuzz.localhost")
    {
        connect_dispatchers();
        bind_all([this](const pusher::event &e) { m_seen += e.data.size(); });
        subscribe("private-c1", "").bind("answer", [this](const pusher::event &e) {
            // Subscribing from a handler, as the application does.
            if (e.data.size() < 8 && m_subscriptions < 64) {
                ++m_subscriptions;
                subscribe(e.data, "a").bind(e.name, [this](const pusher::event &) { ++m_seen; });
            }
        });
    }

    void connect() override {}
    pusher::detail::client::signal_filter &subscribe(const std::string &channel, const std::string &) override
    {
        bool inserted = false;
        return channel_dispatcher(channel, inserted);
    }
    void ping() override {}
    void disconnect() override {}

    void feed(std::string_view message) { dispatch_message(message.data(), message.size()); }

private:
    std::size_t m_seen = 0;
    int m_subscriptions = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    static const bool installed = [] {
        qInstallMessageHandler(quiet);
        return true;
    }();
    Q_UNUSED(installed)

    const std::string_view frame(reinterpret_cast<const char *>(data), size);
    compare_with_document(frame);

    static fuzz_client client;
    client.feed(frame);
    client.feed(R"({"event":"answer","channel":"private-c1","data":"x"})");
    return 0;
}
