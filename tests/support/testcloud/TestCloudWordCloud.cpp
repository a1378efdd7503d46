#include "support/testcloud/TestCloudWordCloud.h"
#include "support/testcloud/TestCloudJson.h"
#include "support/testcloud/TestCloudRequestChecks.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <algorithm>
#include <array>
#include <cctype>
#include <functional>
#include <map>
#include <mutex>
#include <vector>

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
    std::function<TestCloudWordCloud::Words(const std::string &)> questionWords;

    // The image a test set, else the generated one.
    std::string reply(const std::string &generated) const
    {
        std::lock_guard lock(mutex);
        return image.empty() ? generated : image;
    }
};

namespace {

const char *const kWordCloudQuestionAccept = "image/png,application/jso";
const char *const kWordCloudListAccept = "application/vnd.wordcloud.app-v1+json";
// A drawn cloud's size: about the results pane's.
const int kWordCloudWidth = 480;
const int kWordCloudHeight = 240;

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

// RGB pixels, row by row, as a PNG.
std::string wordCloudPng(int width, int height, const std::vector<std::uint32_t> &pixels)
{
    std::string header;
    appendWordCloudU32(header, static_cast<std::uint32_t>(width));
    appendWordCloudU32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5); // 8 bits, RGB, deflate, no filter, no interlace

    QByteArray raw;
    raw.reserve(int(pixels.size() * 3 + std::size_t(height)));
    for (int y = 0; y < height; ++y) {
        raw.append('\0');
        for (int x = 0; x < width; ++x) {
            const std::uint32_t rgb = pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)];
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

// The cloud's block font: 5 x 7 dots a glyph, '#' inked. Lower case is drawn
// as upper case; a character it lacks as a box.
constexpr int kWordCloudGlyphWidth = 5;
constexpr int kWordCloudGlyphHeight = 7;
const std::map<char, std::array<const char *, kWordCloudGlyphHeight>> &wordCloudGlyphs()
{
    static const std::map<char, std::array<const char *, kWordCloudGlyphHeight>> glyphs{
        {'A', {" ### ", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {'B', {"#### ", "#   #", "#   #", "#### ", "#   #", "#   #", "#### "}},
        {'C', {" ### ", "#   #", "#    ", "#    ", "#    ", "#   #", " ### "}},
        {'D', {"#### ", "#   #", "#   #", "#   #", "#   #", "#   #", "#### "}},
        {'E', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#####"}},
        {'F', {"#####", "#    ", "#    ", "#### ", "#    ", "#    ", "#    "}},
        {'G', {" ### ", "#   #", "#    ", "# ###", "#   #", "#   #", " ####"}},
        {'H', {"#   #", "#   #", "#   #", "#####", "#   #", "#   #", "#   #"}},
        {'I', {" ### ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
        {'J', {"  ###", "   # ", "   # ", "   # ", "   # ", "#  # ", " ##  "}},
        {'K', {"#   #", "#  # ", "# #  ", "##   ", "# #  ", "#  # ", "#   #"}},
        {'L', {"#    ", "#    ", "#    ", "#    ", "#    ", "#    ", "#####"}},
        {'M', {"#   #", "## ##", "# # #", "# # #", "#   #", "#   #", "#   #"}},
        {'N', {"#   #", "##  #", "# # #", "#  ##", "#   #", "#   #", "#   #"}},
        {'O', {" ### ", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
        {'P', {"#### ", "#   #", "#   #", "#### ", "#    ", "#    ", "#    "}},
        {'Q', {" ### ", "#   #", "#   #", "#   #", "# # #", "#  # ", " ## #"}},
        {'R', {"#### ", "#   #", "#   #", "#### ", "# #  ", "#  # ", "#   #"}},
        {'S', {" ####", "#    ", "#    ", " ### ", "    #", "    #", "#### "}},
        {'T', {"#####", "  #  ", "  #  ", "  #  ", "  #  ", "  #  ", "  #  "}},
        {'U', {"#   #", "#   #", "#   #", "#   #", "#   #", "#   #", " ### "}},
        {'V', {"#   #", "#   #", "#   #", "#   #", "#   #", " # # ", "  #  "}},
        {'W', {"#   #", "#   #", "#   #", "# # #", "# # #", "# # #", " # # "}},
        {'X', {"#   #", "#   #", " # # ", "  #  ", " # # ", "#   #", "#   #"}},
        {'Y', {"#   #", "#   #", " # # ", "  #  ", "  #  ", "  #  ", "  #  "}},
        {'Z', {"#####", "    #", "   # ", "  #  ", " #   ", "#    ", "#####"}},
        {'0', {" ### ", "#   #", "#  ##", "# # #", "##  #", "#   #", " ### "}},
        {'1', {"  #  ", " ##  ", "  #  ", "  #  ", "  #  ", "  #  ", " ### "}},
        {'2', {" ### ", "#   #", "    #", "   # ", "  #  ", " #   ", "#####"}},
        {'3', {"#####", "   # ", "  #  ", "   # ", "    #", "#   #", " ### "}},
        {'4', {"   # ", "  ## ", " # # ", "#  # ", "#####", "   # ", "   # "}},
        {'5', {"#####", "#    ", "#### ", "    #", "    #", "#   #", " ### "}},
        {'6', {"  ## ", " #   ", "#    ", "#### ", "#   #", "#   #", " ### "}},
        {'7', {"#####", "    #", "   # ", "  #  ", " #   ", " #   ", " #   "}},
        {'8', {" ### ", "#   #", "#   #", " ### ", "#   #", "#   #", " ### "}},
        {'9', {" ### ", "#   #", "#   #", " ####", "    #", "   # ", " ##  "}},
        {'^', {"  #  ", " # # ", "#   #", "     ", "     ", "     ", "     "}},
        {'-', {"     ", "     ", "     ", "#####", "     ", "     ", "     "}},
        {'+', {"     ", "  #  ", "  #  ", "#####", "  #  ", "  #  ", "     "}},
        {'.', {"     ", "     ", "     ", "     ", "     ", " ##  ", " ##  "}},
        {' ', {"     ", "     ", "     ", "     ", "     ", "     ", "     "}},
    };
    return glyphs;
}

const std::uint32_t kWordCloudColours[] = {0x1f5fa8, 0xc0392b, 0x27864a, 0x8e44ad, 0xd35400, 0x16a085};

void drawWordCloudWord(std::vector<std::uint32_t> &pixels, int width, int height, const std::string &text, int left,
                       int top, int scale, std::uint32_t rgb)
{
    static const std::array<const char *, kWordCloudGlyphHeight> box{"#####", "#   #", "#   #", "#   #",
                                                                     "#   #", "#   #", "#####"};
    int x0 = left;
    for (char c : text) {
        const auto found = wordCloudGlyphs().find(char(std::toupper(static_cast<unsigned char>(c))));
        const auto &rows = found == wordCloudGlyphs().end() ? box : found->second;
        for (int gy = 0; gy < kWordCloudGlyphHeight; ++gy) {
            for (int gx = 0; gx < kWordCloudGlyphWidth; ++gx) {
                if (rows[std::size_t(gy)][gx] != '#')
                    continue;
                for (int dy = 0; dy < scale; ++dy) {
                    for (int dx = 0; dx < scale; ++dx) {
                        const int x = x0 + gx * scale + dx;
                        const int y = top + gy * scale + dy;
                        if (x >= 0 && x < width && y >= 0 && y < height)
                            pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)] = rgb;
                    }
                }
            }
        }
        x0 += (kWordCloudGlyphWidth + 1) * scale;
    }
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
    return wordCloudPng(width, height, std::vector<std::uint32_t>(std::size_t(width) * std::size_t(height), rgb));
}

std::string TestCloudWordCloud::cloudPng(const Words &words, int width, int height)
{
    std::vector<std::uint32_t> pixels(std::size_t(width) * std::size_t(height), 0xFFFFFFu);
    Words sorted = words;
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto &a, const auto &b) { return a.second > b.second; });
    long long most = 1;
    for (const auto &word : sorted)
        most = std::max(most, word.second);

    // Lines of words, each word's scale (pixels per font dot) by its size.
    struct Placed
    {
        std::string text;
        int scale;
        int width;
    };
    std::vector<std::vector<Placed>> lines(1);
    std::vector<int> lineWidths(1, 0);
    const int margin = 10;
    for (const auto &[text, size] : sorted) {
        const int scale = 2 + int(4 * size / most);
        const int wordWidth = int(text.size()) * (kWordCloudGlyphWidth + 1) * scale - scale;
        const int gap = lines.back().empty() ? 0 : 3 * scale;
        if (!lines.back().empty() && lineWidths.back() + gap + wordWidth > width - 2 * margin) {
            lines.emplace_back();
            lineWidths.push_back(0);
        }
        lineWidths.back() += (lines.back().empty() ? 0 : 3 * scale) + wordWidth;
        lines.back().push_back({text, scale, wordWidth});
    }
    std::vector<int> lineHeights;
    int total = 0;
    for (const auto &line : lines) {
        int scale = 0;
        for (const Placed &word : line)
            scale = std::max(scale, word.scale);
        lineHeights.push_back((kWordCloudGlyphHeight + 3) * scale);
        total += lineHeights.back();
    }
    int y = std::max(margin, (height - total) / 2);
    std::size_t colour = 0;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        int x = std::max(margin, (width - lineWidths[l]) / 2);
        for (const Placed &word : lines[l]) {
            const int top = y + lineHeights[l] - (kWordCloudGlyphHeight + 2) * word.scale; // words share a baseline
            drawWordCloudWord(pixels, width, height, word.text, x, top, word.scale,
                              kWordCloudColours[colour++ % (sizeof kWordCloudColours / sizeof kWordCloudColours[0])]);
            x += word.width + 3 * word.scale;
        }
        y += lineHeights[l];
    }
    return wordCloudPng(width, height, pixels);
}

TestCloudWordCloud::TestCloudWordCloud()
    : m_state(std::make_shared<State>())
{
}

void TestCloudWordCloud::install(TestCloud &cloud) const
{
    const std::shared_ptr<State> state = m_state;

    cloud.addRoute("POST", QUESTION_POST,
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
                       std::function<Words(const std::string &)> source;
                       {
                           std::lock_guard lock(state->mutex);
                           state->received.push_back(seen);
                           source = state->questionWords;
                       }
                       TestCloudReply reply;
                       reply.status = 200;
                       reply.contentType = "image/png";
                       reply.body =
                           state->reply(source ? cloudPng(source(seen.questionId), kWordCloudWidth, kWordCloudHeight)
                                               : solidPng(24, 12, wordCloudColour(request.target)));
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
            bool drawn = false;
            {
                std::lock_guard lock(state->mutex);
                state->received.push_back(seen);
                drawn = bool(state->questionWords);
            }
            const std::string png = state->reply(drawn ? cloudPng(seen.words, kWordCloudWidth, kWordCloudHeight)
                                                       : solidPng(24, 12, wordCloudColour(request.body)));
            std::lock_guard lock(state->mutex);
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

void TestCloudWordCloud::setQuestionWords(std::function<Words(const std::string &questionId)> source)
{
    std::lock_guard lock(m_state->mutex);
    m_state->questionWords = std::move(source);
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
