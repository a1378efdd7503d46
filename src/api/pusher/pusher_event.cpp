#include "api/pusher/pusher_event.h"

#include <rapidjson/memorystream.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstring>

namespace pusher {

const std::string PING_FRAME = R"({"event":"pusher:ping","data":{}})";

namespace {

const char UTF8_BOM[] = "\xEF\xBB\xBF";
const std::size_t UTF8_BOM_SIZE = 3;

// RapidJSON's writer straight into a std::string.
struct string_output
{
    typedef char Ch;
    std::string *out;
    void Put(char c) { out->push_back(c); }
    void Flush() {}
};

typedef rapidjson::Writer<string_output> data_writer;

// Reads one frame as a stream of SAX events in a single pass: the top-level
// "event", "channel" and "data" are taken (first occurrence of each), every
// other member is skipped. A non-string "data" is re-written compactly as it
// streams by, numbers keeping their received text. The reader and the writer
// both keep their nesting on a heap stack, so deep nesting cannot exhaust the
// call stack.
class frame_handler
{
public:
    explicit frame_handler(event &e)
        : m_event(e)
        , m_output{&e.data}
        , m_writer(m_output)
    {
    }

    bool complete() const { return m_has_event && m_depth == 0 && m_root_seen; }

    bool Null()
    {
        if (m_capturing)
            return m_writer.Null();
        return scalar(kind::literal, "null", 4);
    }
    bool Bool(bool b)
    {
        if (m_capturing)
            return m_writer.Bool(b);
        return b ? scalar(kind::literal, "true", 4) : scalar(kind::literal, "false", 5);
    }
    // Numbers come as their text (kParseNumbersAsStringsFlag).
    bool Int(int) { return false; }
    bool Uint(unsigned) { return false; }
    bool Int64(int64_t) { return false; }
    bool Uint64(uint64_t) { return false; }
    bool Double(double) { return false; }
    bool RawNumber(const char *str, rapidjson::SizeType length, bool) { return scalar(kind::number, str, length); }
    bool String(const char *str, rapidjson::SizeType length, bool) { return scalar(kind::string, str, length); }

    bool StartObject()
    {
        if (!open_container(true))
            return false;
        return !m_capturing || m_writer.StartObject();
    }
    bool Key(const char *str, rapidjson::SizeType length, bool copy)
    {
        if (m_depth == 1) {
            m_slot = slot_for(str, length);
            return true;
        }
        return !m_capturing || m_writer.Key(str, length, copy);
    }
    bool EndObject(rapidjson::SizeType count)
    {
        const bool ok = !m_capturing || m_writer.EndObject(count);
        close_container();
        return ok;
    }
    bool StartArray()
    {
        if (!open_container(false))
            return false;
        return !m_capturing || m_writer.StartArray();
    }
    bool EndArray(rapidjson::SizeType count)
    {
        const bool ok = !m_capturing || m_writer.EndArray(count);
        close_container();
        return ok;
    }

private:
    enum class slot { skip, name, channel, data };
    enum class kind { literal, number, string };

    slot slot_for(const char *str, std::size_t length)
    {
        const auto is = [&](const char *key) {
            return length == std::strlen(key) && std::memcmp(str, key, length) == 0;
        };
        if (is("event") && !m_has_event) {
            m_has_event = true;
            return slot::name;
        }
        if (is("channel") && !m_has_channel) {
            m_has_channel = true;
            return slot::channel;
        }
        if (is("data") && !m_has_data) {
            m_has_data = true;
            return slot::data;
        }
        return slot::skip;
    }

    // A container opens: the root must be an object; a container under a
    // top-level key is captured when it is "data" and refused for "event"
    // and "channel".
    bool open_container(bool object)
    {
        if (m_depth == 0) {
            if (m_root_seen || !object)
                return false;
            m_root_seen = true;
            ++m_depth;
            return true;
        }
        if (m_depth == 1 && m_slot != slot::skip && m_slot != slot::data)
            return false;
        if (m_depth == 1 && m_slot == slot::data)
            m_capturing = true;
        ++m_depth;
        return true;
    }

    void close_container()
    {
        --m_depth;
        if (m_depth == 1)
            m_capturing = false;
    }

    bool scalar(kind k, const char *str, std::size_t length)
    {
        if (m_depth == 0)
            return false; // the root is not an object
        if (m_capturing) {
            if (k == kind::string)
                return m_writer.String(str, static_cast<rapidjson::SizeType>(length));
            return m_writer.RawValue(str, length, rapidjson::kNumberType); // its received text
        }
        if (m_depth > 1)
            return true; // inside a skipped member
        switch (m_slot) {
        case slot::name:
            if (k != kind::string)
                return false;
            m_event.name.assign(str, length);
            return true;
        case slot::channel:
            if (k != kind::string)
                return false;
            m_event.channel.assign(str, length);
            return true;
        case slot::data:
            m_event.data.assign(str, length); // a string gives its characters, anything else its text
            return true;
        case slot::skip:
            return true;
        }
        return true;
    }

    event &m_event;
    string_output m_output;
    data_writer m_writer;
    std::size_t m_depth = 0;
    slot m_slot = slot::skip;
    bool m_root_seen = false;
    bool m_capturing = false;
    bool m_has_event = false;
    bool m_has_channel = false;
    bool m_has_data = false;
};

} // namespace

bool parse_frame(std::string_view frame, event &e)
{
    if (frame.size() >= UTF8_BOM_SIZE && frame.compare(0, UTF8_BOM_SIZE, UTF8_BOM) == 0)
        frame.remove_prefix(UTF8_BOM_SIZE);

    e.channel.clear();
    e.name.clear();
    e.data.clear();

    rapidjson::MemoryStream input(frame.data(), frame.size());
    frame_handler handler(e);
    rapidjson::Reader reader;
    constexpr unsigned flags = rapidjson::kParseIterativeFlag | rapidjson::kParseNumbersAsStringsFlag;
    if (reader.Parse<flags>(input, handler).IsError() || !handler.complete())
        return false;
    // The reader takes a NUL byte for the end of its input: anything after
    // one is trailing garbage.
    if (input.Tell() != frame.size())
        return false;
    e.time = std::chrono::system_clock::now();
    return true;
}

std::string subscribe_frame(const std::string &channel, const std::string &auth)
{
    // RapidJSON escapes exactly \" \\ and the control characters below 0x20
    // (\b \f \n \r \t, else \u00XX with upper-case hex) and copies every
    // other byte, non-ASCII UTF-8 included.
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    writer.Key("event");
    writer.String("pusher:subscribe");
    writer.Key("data");
    writer.StartObject();
    writer.Key("channel");
    writer.String(channel.data(), static_cast<rapidjson::SizeType>(channel.size()));
    writer.Key("auth");
    writer.String(auth.data(), static_cast<rapidjson::SizeType>(auth.size()));
    writer.EndObject();
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

} // namespace pusher
