#include "support/testcloud/TestCloudWordCloud.h"
#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudRequestChecks.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <array>
#include <functional>
#include <mutex>

namespace testcloud {

const char *const TestCloudWordCloud::QUESTION_POST = "/v1/questions/:questionid/generate-word-cloud";
const char *const TestCloudWordCloud::WORDLIST_POST = "/wordcloud/v1/generate";
const char *const TestCloudWordCloud::DEFAULT_API_KEY = "WcTestKey0123456789abcdefGHIJKLM";

struct TestCloudWordCloud::State
{
    mutable std::mutex mutex;
    std::string apiKey = TestCloudWordCloud::DEFAULT_API_KEY;
    std::string image;
    int skippedWords = 0;
    std::vector<Received> received;
};

namespace {

const char *const kWordCloudQuestionAccept = "image/png,application/jso";
const char *const kWordCloudListAccept = "application/vnd.wordcloud.app-v1+json";

std::uint32_t wordCloudCrc(const std::string &bytes)
{
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1u) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (unsigned char byte : bytes)
        crc = table[(crc ^ byte) & 0xFFu] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

void appendWordCloudU32(std::string &out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFFu));
}

void appendWordCloudChunk(std::string &out, const char *type, const std::string &data)
{
    appendWordCloudU32(out, static_cast<std::uint32_t>(data.size()));
    const std::string typed = std::string(type, 4) + data;
    out += typed;
    appendWordCloudU32(out, wordCloudCrc(typed));
}

// The colour of a generated reply: follows the request.
std::uint32_t wordCloudColour(const std::string &seed)
{
    return static_cast<std::uint32_t>(std::hash<std::string>{}(seed)) & 0xFFFFFFu;
}

// The query is absent, or names exactly the two blocked-word kinds.
bool wordCloudQueryFiltered(const std::string &query, bool &valid)
{
    valid = true;
    if (query.empty())
        return false;
    valid = query == "filterBlockedWordType=COMMON&filterBlockedWordType=OFFENSIVE"
            || query == "filterBlockedWordType=OFFENSIVE&filterBlockedWordType=COMMON";
    return true;
}

} // namespace

std::string TestCloudWordCloud::solidPng(int width, int height, std::uint32_t rgb)
{
    std::string header;
    appendWordCloudU32(header, static_cast<std::uint32_t>(width));
    appendWordCloudU32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace

    QByteArray raw;
    for (int y = 0; y < height; ++y) {
        raw.append('\0');
        for (int x = 0; x < width; ++x) {
            raw.append(static_cast<char>((rgb >> 16) & 0xFFu));
            raw.append(static_cast<char>((rgb >> 8) & 0xFFu));
            raw.append(static_cast<char>(rgb & 0xFFu));
        }
    }
    const QByteArray zlib = qCompress(raw).mid(4); // without Qt's length prefix

    std::string png("\x89PNG\r\n\x1a\n", 8);
    appendWordCloudChunk(png, "IHDR", header);
    appendWordCloudChunk(png, "IDAT", zlib.toStdString());
    appendWordCloudChunk(png, "IEND", std::string());
    return png;
}

TestCloudWordCloud::TestCloudWordCloud()
    : m_state(std::make_shared<State>())
{
}

void TestCloudWordCloud::install(TestCloud &cloud) const
{
    const std::shared_ptr<State> state = m_state;

    cloud.addRoute(
        "POST", QUESTION_POST,
        [state](const TestCloudRequest &request) {
            if (request.header("Accept") != kWordCloudQuestionAccept)
                return refuse(406, "BAD_ACCEPT", std::string("Accept must be ") + kWordCloudQuestionAccept);
            if (!request.body.empty())
                return badBody("the body must be empty");
            bool validQuery = true;
            Received seen;
            seen.questionMode = true;
            seen.questionId = param(request, "questionid");
            seen.filtered = wordCloudQueryFiltered(request.query, validQuery);
            if (!validQuery)
                return refuse(400, "BAD_QUERY", "unexpected query " + request.query);
            std::lock_guard lock(state->mutex);
            state->received.push_back(seen);
            TestCloudReply reply;
            reply.status = 200;
            reply.contentType = "image/png";
            reply.body = state->image.empty()
                             ? solidPng(24, 12, wordCloudColour(request.target))
                             : state->image;
            return reply;
        },
        {TestCloudAuth::Bearer, true, {}});

    cloud.addRoute(
        "POST", WORDLIST_POST,
        [state](const TestCloudRequest &request) {
            {
                std::lock_guard lock(state->mutex);
                if (!request.hasHeader("apiKey") || request.header("apiKey") != state->apiKey)
                    return refuse(401, "BAD_API_KEY", "apiKey missing or wrong");
            }
            if (request.header("Accept") != kWordCloudListAccept)
                return refuse(406, "BAD_ACCEPT", std::string("Accept must be ") + kWordCloudListAccept);
            QJsonObject body;
            if (!parseObject(request.body, body) || !body.value("words").isArray())
                return badBody("the body must be {\"words\":[...]}");
            Received seen;
            for (const QJsonValue &entry : body.value("words").toArray()) {
                const QJsonObject word = entry.toObject();
                const QJsonValue size = word.value("size");
                const QJsonValue text = word.value("text");
                if (!size.isDouble() || size.toDouble() < 1 || !text.isString() || text.toString().isEmpty())
                    return badBody("each word needs a size of 1 or more and a text");
                seen.words.emplace_back(text.toString().toStdString(), static_cast<long long>(size.toDouble()));
            }
            std::lock_guard lock(state->mutex);
            state->received.push_back(seen);
            const std::string png =
                state->image.empty() ? solidPng(24, 12, wordCloudColour(request.body)) : state->image;
            QJsonObject reply;
            reply.insert("image", QString::fromLatin1(QByteArray::fromStdString(png).toBase64()));
            reply.insert("skippedWords", state->skippedWords);
            return TestCloudReply::json(200, compact(reply));
        },
        {TestCloudAuth::NoAuth, false, {"application/json"}});
}

void TestCloudWordCloud::setApiKey(const std::string &key)
{
    std::lock_guard lock(m_state->mutex);
    m_state->apiKey = key;
}

std::string TestCloudWordCloud::apiKey() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->apiKey;
}

void TestCloudWordCloud::setImage(const std::string &png)
{
    std::lock_guard lock(m_state->mutex);
    m_state->image = png;
}

void TestCloudWordCloud::setSkippedWords(int count)
{
    std::lock_guard lock(m_state->mutex);
    m_state->skippedWords = count;
}

std::vector<TestCloudWordCloud::Received> TestCloudWordCloud::received() const
{
    std::lock_guard lock(m_state->mutex);
    return m_state->received;
}

} // namespace testcloud
