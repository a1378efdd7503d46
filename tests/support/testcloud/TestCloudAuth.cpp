/*
 * Issues the accounts, keys and tokens of a test cloud and decides whether a request's client tag,
 * authorization and content type are acceptable. A request enters through check, which picks the
 * checker by the prefix of the Authorization header and hands back a verdict carrying either a
 * refusal status and reason, or the scheme and user id. Accounts and token tables are shared state
 * under one mutex; lookups return copies, so callers never hold references into the tables. Tokens
 * map to user ids, not to accounts, and a separate set remembers retired secrets so that
 * issuedSecrets can still list them. The file-local helpers handle hex, base64, HMAC and random
 * bytes, and fail by returning an empty result or by throwing.
 */
#include "support/testcloud/TestCloudAuth.h"

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QString>

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <ctime>
#include <regex>
#include <stdexcept>

namespace testcloud {

// A deployment-style key of this test cloud (the app is configured with it).
const char *const TestCloudAuth::DEFAULT_API_KEY = "7C41E09B3AD2F6518E0C4B7A92D3F ";

namespace {

// These are arrays, not pointers, because the checkers cut the prefix off with sizeof minus one,
// which leaves out the terminating zero: "Bearer " gives 7. The blank belongs to the prefix, so
// "Bearerabc" does not count as a bearer authorization.
const char SIGNED_PREFIX[] = "PLVR ";
const char API_KEY_PREFIX[] = "ApiKey ";
const char BEARER_PREFIX[] = "Bearer ";

// "QUORIX/INSTRUCTOR-DESKTOP/<version>.<build>/MAC_OS/<kernel version>"
const std::regex CLIENT_TAG_FORM(R"(^QUORIX/INSTRUCTOR-DESKTOP/[0-9]+(\.[0-9]+)+/MAC_OS/[^\s/]+$)");

// Case-sensitive. compare clamps the length to what the text has, so a text shorter than the
// prefix compares unequal instead of throwing.
bool startsWith(const std::string &text, std::string_view prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// Strips blanks and tabs only, the optional white space of HTTP headers; line breaks stay. A text
// of nothing but blanks gives an empty string.
std::string trimmed(const std::string &text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos)
        return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

std::string lower(std::string text)
{
    // The parameter is unsigned char because std::tolower is undefined for negative values, which
    // a plain char above 0x7f can have.
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return text;
}

std::string randomBytes(std::size_t n)
{
    std::string bytes(n, '\0');
    // RAND_bytes reports success with exactly 1. Throwing on anything else keeps a buffer still
    // full of zeros from being used as a token or key.
    if (RAND_bytes(reinterpret_cast<unsigned char *>(bytes.data()), int(n)) != 1)
        throw std::runtime_error("no random bytes");
    return bytes;
}

// Two lower-case digits per byte, high half first, so the text is twice as long as the input: the
// 20 bytes of a bearer token become 40 characters.
std::string toHex(const std::string &bytes)
{
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (const char b : bytes) {
        out += digits[(static_cast<unsigned char>(b) >> 4) & 0xf];
        out += digits[static_cast<unsigned char>(b) & 0xf];
    }
    return out;
}

// The bytes a UUID-form text stands for: dashes and other non-digits skipped.
std::string hexBytes(const std::string &text)
{
    std::string out;
    // Holds the first digit of a pair, or -1 while none is waiting. For "4f-a0" the 4 is kept, f
    // completes byte 0x4f, the dash is skipped and a0 follows; a digit left without a partner at
    // the end adds no byte.
    int high = -1;
    for (const char c : text) {
        const int v = hexDigitValue(c);
        if (v < 0)
            continue;
        if (high < 0) {
            high = v;
        } else {
            out += char((high << 4) | v);
            high = -1;
        }
    }
    return out;
}

// Standard alphabet with "=" fill; anything else is refused.
std::optional<std::string> base64Decode(const std::string &text)
{
    // Encoded text comes in groups of four, so any other length is refused, and so is an empty
    // text. Inside the loop, text[i + k] relies on this to stay in range.
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    auto value = [](char c) -> int {
        if (c >= 'A' && c <= 'Z')
            return c - 'A';
        if (c >= 'a' && c <= 'z')
            return c - 'a' + 26;
        if (c >= '0' && c <= '9')
            return c - '0' + 52;
        if (c == '+')
            return 62;
        if (c == '/')
            return 63;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        int v[4];
        int fill = 0;
        for (int k = 0; k < 4; ++k) {
            const char c = text[i + k];
            // Fill is accepted only in the last two places of the last group. Elsewhere "=" falls
            // through to value, which returns -1 and refuses the text.
            if (c == '=' && last && k >= 2) {
                v[k] = 0;
                ++fill;
            } else if (fill > 0 || (v[k] = value(c)) < 0) {
                return std::nullopt;
            }
        }
        // Four 6-bit values form 24 bits, cut into up to three bytes. "TWE=" gives 19, 22, 4 and
        // one fill, so n is 0x4D6100; the first two bytes, "Ma", are kept and the third is left
        // out because fill is 1.
        const unsigned n = (unsigned(v[0]) << 18) | (unsigned(v[1]) << 12) | (unsigned(v[2]) << 6) | unsigned(v[3]);
        out += char((n >> 16) & 0xff);
        if (fill < 2)
            out += char((n >> 8) & 0xff);
        if (fill < 1)
            out += char(n & 0xff);
    }
    return out;
}

// Returns the raw 20-byte digest, or an empty string when HMAC fails. checkSigned compares sizes
// first, so an empty digest cannot match a signature.
std::string hmacSha1(const std::string &key, const std::string &data)
{
    static const unsigned char noKey = 0;
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int outLen = 0;
    // An empty key still passes the address of a real byte, with length 0 telling HMAC to read
    // none of it.
    const auto *k = key.empty() ? &noKey : reinterpret_cast<const unsigned char *>(key.data());
    if (!HMAC(EVP_sha1(), k, int(key.size()), reinterpret_cast<const unsigned char *>(data.data()), data.size(), out,
              &outLen))
        return {};
    return std::string(reinterpret_cast<const char *>(out), outLen);
}

// The scheme and user id keep their defaults, so a refusal names no user.
TestCloudAuth::Verdict refusedVerdict(int status, std::string reason)
{
    TestCloudAuth::Verdict v;
    v.status = status;
    v.reason = std::move(reason);
    return v;
}

// Leaves status and reason at their defaults; only the API-key check passes without a user id,
// since that key belongs to no account.
TestCloudAuth::Verdict pass(TestCloudAuth::Scheme scheme, std::string userId = {})
{
    TestCloudAuth::Verdict v;
    v.scheme = scheme;
    v.userId = std::move(userId);
    return v;
}

} // namespace

// The account created here stays at the front, because later ones are only appended; instructor()
// depends on that.
TestCloudAuth::TestCloudAuth()
    : m_apiKey(DEFAULT_API_KEY)
{
    m_accounts.push_back(makeAccount("ada.instructor@quorix-test.invalid", "Ada", "Instructor"));
}

std::string TestCloudAuth::newUuid()
{
    std::string b = randomBytes(16);
    // Sets the version and variant bits of a random (version 4) UUID: the high half of byte 6
    // becomes 4 and the top two bits of byte 8 become 10. For example 0xAB turns into 0x4B and
    // 0xFF into 0xBF, while the other bits stay random.
    b[6] = char((b[6] & 0x0f) | 0x40);
    b[8] = char((b[8] & 0x3f) | 0x80);
    const std::string h = toHex(b);
    return h.substr(0, 8) + '-' + h.substr(8, 4) + '-' + h.substr(12, 4) + '-' + h.substr(16, 4) + '-' + h.substr(20);
}

// Only builds the account; it is unknown to the lookups until it is put in m_accounts. The user id
// and secret key are both UUID texts, which checkSigned turns back into 16 bytes each with
// hexBytes.
TestCloudAuth::Account TestCloudAuth::makeAccount(const std::string &email, const std::string &firstName,
                                                  const std::string &lastName) const
{
    Account a;
    a.userId = newUuid();
    a.secretKey = newUuid();
    a.loginToken = toHex(randomBytes(20));
    a.email = email;
    a.firstName = firstName;
    a.lastName = lastName;
    a.institutionId = newUuid();
    return a;
}

// 29 digits 0-9 or upper-case A-F and one trailing blank, 30 characters in all. The size test
// comes first, so back() and end() - 1 are never used on an empty key.
bool TestCloudAuth::isApiKeyForm(const std::string &key)
{
    if (key.size() != 30 || key.back() != ' ')
        return false;
    return std::all_of(key.begin(), key.end() - 1,
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}

// A malformed key returns false and leaves the current one in force.
bool TestCloudAuth::setApiKey(const std::string &key)
{
    if (!isApiKeyForm(key))
        return false;
    std::lock_guard lock(m_mutex);
    m_apiKey = key;
    return true;
}

std::string TestCloudAuth::apiKey() const
{
    std::lock_guard lock(m_mutex);
    return m_apiKey;
}

void TestCloudAuth::setExpectedClientTag(const std::string &tag)
{
    std::lock_guard lock(m_mutex);
    m_expectedClientTag = tag;
}

void TestCloudAuth::setMaxClockSkew(std::chrono::seconds skew)
{
    std::lock_guard lock(m_mutex);
    m_maxClockSkew = skew;
}

TestCloudAuth::Account TestCloudAuth::instructor() const
{
    std::lock_guard lock(m_mutex);
    return m_accounts.front();
}

TestCloudAuth::Account TestCloudAuth::addAccount(const std::string &email, const std::string &firstName,
                                                 const std::string &lastName)
{
    // Built before the lock is taken, so the random generation does not hold up other threads.
    Account a = makeAccount(email, firstName, lastName);
    std::lock_guard lock(m_mutex);
    m_accounts.push_back(a);
    return a;
}

// Looks first at the tokens the accounts were created with, then at those from issueLoginToken. A
// token issued for a user id that has no account finds nothing.
std::optional<TestCloudAuth::Account> TestCloudAuth::accountByLoginToken(const std::string &loginToken) const
{
    std::lock_guard lock(m_mutex);
    for (const Account &a : m_accounts) {
        if (!loginToken.empty() && a.loginToken == loginToken)
            return a;
    }
    const auto issued = m_loginTokens.find(loginToken);
    for (const Account &a : m_accounts) {
        if (issued != m_loginTokens.end() && a.userId == issued->second)
            return a;
    }
    return std::nullopt;
}

// Does not check that the user exists. Earlier tokens of the user stay valid, as each token is an
// entry of its own.
std::string TestCloudAuth::issueLoginToken(const std::string &userId)
{
    const std::string token = toHex(randomBytes(24));
    std::lock_guard lock(m_mutex);
    m_loginTokens[token] = userId;
    return token;
}

std::optional<TestCloudAuth::Account> TestCloudAuth::accountByUserId(const std::string &userId) const
{
    std::lock_guard lock(m_mutex);
    for (const Account &a : m_accounts) {
        if (a.userId == userId)
            return a;
    }
    return std::nullopt;
}

bool TestCloudAuth::setKeyboardShortcuts(const std::string &userId, bool enabled)
{
    std::lock_guard lock(m_mutex);
    for (Account &a : m_accounts) {
        if (a.userId == userId) {
            a.keyboardShortcuts = enabled;
            return true;
        }
    }
    return false;
}

// Ignores case and white space around the given address. With several accounts of the same
// address, the oldest wins.
std::optional<TestCloudAuth::Account> TestCloudAuth::accountByEmail(const std::string &email) const
{
    const QString wanted = QString::fromStdString(email).trimmed();
    std::lock_guard lock(m_mutex);
    for (const Account &a : m_accounts) {
        if (wanted.compare(QString::fromStdString(a.email), Qt::CaseInsensitive) == 0)
            return a;
    }
    return std::nullopt;
}

// Takes no lock: the caller must hold m_mutex, and must copy what it needs before releasing it, as
// the pointer leads into m_accounts. The comparison is on bytes because a signed request carries
// the user id as base64 of its bytes, without the dashes.
const TestCloudAuth::Account *TestCloudAuth::findByUserIdBytes(const std::string &bytes) const
{
    for (const Account &a : m_accounts) {
        if (hexBytes(a.userId) == bytes)
            return &a;
    }
    return nullptr;
}

std::string TestCloudAuth::issueExchangeKey(const std::string &userId)
{
    const std::string key = toHex(randomBytes(16));
    std::lock_guard lock(m_mutex);
    m_exchangeKeys[key] = userId;
    return key;
}

// A key works once and only for the user it was issued to. Presenting it with another user id
// returns nothing but leaves the key usable for its owner.
std::optional<TestCloudAuth::Account> TestCloudAuth::redeemExchangeKey(const std::string &userId,
                                                                       const std::string &key)
{
    std::lock_guard lock(m_mutex);
    const auto it = m_exchangeKeys.find(key);
    if (it == m_exchangeKeys.end() || it->second != userId)
        return std::nullopt;
    // The key moves from the live table to the retired set under the same lock, so a second
    // redemption fails while issuedSecrets goes on listing it.
    m_exchangeKeys.erase(it);
    m_retiredSecrets.insert(key);
    for (const Account &a : m_accounts) {
        if (a.userId == userId)
            return a;
    }
    return std::nullopt;
}

std::string TestCloudAuth::issueAutologinToken(const std::string &userId)
{
    const std::string token = toHex(randomBytes(24));
    std::lock_guard lock(m_mutex);
    m_autologinTokens[token] = userId;
    return token;
}

std::vector<std::string> TestCloudAuth::autologinTokens() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out;
    for (const auto &t : m_autologinTokens)
        out.push_back(t.first);
    return out;
}

std::string TestCloudAuth::issueBearerToken(const std::string &userId)
{
    const std::string token = toHex(randomBytes(20));
    std::lock_guard lock(m_mutex);
    m_bearerTokens[token] = userId;
    return token;
}

void TestCloudAuth::revokeBearerToken(const std::string &token)
{
    std::lock_guard lock(m_mutex);
    // Only a token that was really in the table is retired; an unknown one changes nothing.
    if (m_bearerTokens.erase(token))
        m_retiredSecrets.insert(token);
}

void TestCloudAuth::revokeAllBearerTokens()
{
    std::lock_guard lock(m_mutex);
    // The tokens must be copied to the retired set before the clear, or issuedSecrets would lose
    // them.
    for (const auto &issued : m_bearerTokens)
        m_retiredSecrets.insert(issued.first);
    m_bearerTokens.clear();
}

void TestCloudAuth::addIssuedSecret(const std::string &secret)
{
    std::lock_guard lock(m_mutex);
    m_retiredSecrets.insert(secret);
}

// Collects live and retired secrets alike. The API key is listed without its trailing blank, the
// same form checkApiKey compares. The order carries no meaning for validity, and user ids are left
// out.
std::vector<std::string> TestCloudAuth::issuedSecrets() const
{
    std::lock_guard lock(m_mutex);
    std::vector<std::string> out{trimmed(m_apiKey)};
    for (const Account &a : m_accounts) {
        out.push_back(a.secretKey);
        out.push_back(a.loginToken);
    }
    for (const auto *table : {&m_loginTokens, &m_exchangeKeys, &m_autologinTokens, &m_bearerTokens}) {
        for (const auto &entry : *table)
            out.push_back(entry.first);
    }
    out.insert(out.end(), m_retiredSecrets.begin(), m_retiredSecrets.end());
    return out;
}

// A configured tag must match exactly and replaces the pattern. Without one the whole tag must fit
// the pattern: a version such as "2.4.17" fits, a bare "2" does not, since at least one dot is
// required.
bool TestCloudAuth::clientTagAcceptable(const std::string &tag) const
{
    std::lock_guard lock(m_mutex);
    if (!m_expectedClientTag.empty())
        return tag == m_expectedClientTag;
    return std::regex_match(tag, CLIENT_TAG_FORM);
}

TestCloudAuth::Verdict TestCloudAuth::checkApiKey(const std::string &authorization) const
{
    if (!startsWith(authorization, API_KEY_PREFIX))
        return refusedVerdict(401, "not an API-key authorization");
    // The key's own trailing blank may be lost as optional white space of the header.
    const std::string sent = trimmed(authorization.substr(sizeof(API_KEY_PREFIX) - 1));
    // The blank removed by trimming is put back because isApiKeyForm demands it; the comparison
    // below then uses trimmed text on both sides. apiKey() takes the lock itself, so this method
    // holds none.
    if (!isApiKeyForm(sent + ' '))
        return refusedVerdict(401, "malformed API key");
    if (sent != trimmed(apiKey()))
        return refusedVerdict(401, "unknown API key");
    return pass(ApiKey);
}

TestCloudAuth::Verdict TestCloudAuth::checkBearer(const std::string &authorization) const
{
    if (!startsWith(authorization, BEARER_PREFIX))
        return refusedVerdict(401, "not a bearer authorization");
    const std::string token = trimmed(authorization.substr(sizeof(BEARER_PREFIX) - 1));
    std::lock_guard lock(m_mutex);
    const auto it = m_bearerTokens.find(token);
    if (token.empty() || it == m_bearerTokens.end())
        return refusedVerdict(401, "unknown bearer token");
    return pass(Bearer, it->second);
}

// Expects base64 user id bytes, a colon and a base64 HMAC-SHA1 signature after the prefix. The
// form of the credential and the Date are checked before the account lookup, and the signature
// last, when the user's secret key is known.
TestCloudAuth::Verdict TestCloudAuth::checkSigned(const TestCloudRequest &request) const
{
    const std::string authorization = request.header("Authorization");
    if (!startsWith(authorization, SIGNED_PREFIX))
        return refusedVerdict(401, "not a signed authorization");
    const std::string credential = trimmed(authorization.substr(sizeof(SIGNED_PREFIX) - 1));
    const auto colon = credential.find(':');
    if (colon == std::string::npos)
        return refusedVerdict(401, "malformed signed authorization");
    const auto userIdBytes = base64Decode(credential.substr(0, colon));
    const auto signature = base64Decode(credential.substr(colon + 1));
    // 20 bytes is the size of a SHA-1 digest. The optionals are tested first, so the size is read
    // only from a decoded signature.
    if (!userIdBytes || !signature || signature->size() != 20)
        return refusedVerdict(401, "malformed signed authorization");

    if (!request.hasHeader("Date"))
        return refusedVerdict(401, "signed request without Date");
    const std::string date = request.header("Date");
    const auto when = parseDate(date);
    if (!when)
        return refusedVerdict(401, "malformed Date");

    std::string secretKey;
    std::string userId;
    // These copies let the lock end with the block below, so the clock check and the HMAC run
    // without it and do not touch the account again.
    std::chrono::seconds maxSkew;
    {
        std::lock_guard lock(m_mutex);
        const Account *account = findByUserIdBytes(*userIdBytes);
        if (!account)
            return refusedVerdict(401, "unknown user");
        secretKey = account->secretKey;
        userId = account->userId;
        maxSkew = m_maxClockSkew;
    }
    // A limit of zero or less turns the clock check off. The Date header is still required and
    // must still parse, because it is part of the signed text. The difference counts in both
    // directions, so a Date ahead of the clock is refused like an old one.
    if (maxSkew.count() > 0) {
        const auto skew = std::chrono::abs(std::chrono::system_clock::now() - *when);
        if (skew > maxSkew)
            return refusedVerdict(401, "Date too far from the server's clock");
    }

    const std::size_t length = request.body.size();
    // The client must build exactly this text. A PATCH with a 12-byte body signs
    // "PATCH,,application/merge-patch+json,12,Tue, 05 Mar 2024 14:03:09 GMT"; with an empty body
    // the length field is left empty instead of "0". The date goes in as received, not
    // reformatted.
    const std::string toSign = request.method + ",," + request.header("Content-Type") + ","
                               + (length ? std::to_string(length) : std::string()) + "," + date;
    const std::string expected = hmacSha1(hexBytes(secretKey), toSign);
    // The sizes must agree before CRYPTO_memcmp, which reads that many bytes from both sides. Its
    // running time does not depend on where the first difference lies.
    if (expected.size() != signature->size() || CRYPTO_memcmp(expected.data(), signature->data(), expected.size()) != 0)
        return refusedVerdict(401, "signature mismatch");
    return pass(Signed, userId);
}

// The order decides which status a request with several problems gets: client tag (400),
// authorization (401), content type (415), then JSON syntax (400). A policy with NoAuth skips the
// second step and returns the default verdict, with no user.
TestCloudAuth::Verdict TestCloudAuth::check(const TestCloudRequest &request, const Policy &policy) const
{
    if (policy.clientTag) {
        if (!request.hasHeader("Client-Tag"))
            return refusedVerdict(400, "Client-Tag missing");
        if (!clientTagAcceptable(request.header("Client-Tag")))
            return refusedVerdict(400, "Client-Tag malformed");
    }

    Verdict verdict;
    if (policy.schemes != NoAuth) {
        if (!request.hasHeader("Authorization"))
            return refusedVerdict(401, "Authorization missing");
        const std::string authorization = request.header("Authorization");
        // policy.schemes is a bit mask, so a route may accept several schemes. A known prefix
        // whose bit is not set ends in the last branch, and its credential is not examined at all.
        if (startsWith(authorization, API_KEY_PREFIX) && (policy.schemes & ApiKey))
            verdict = checkApiKey(authorization);
        else if (startsWith(authorization, SIGNED_PREFIX) && (policy.schemes & Signed))
            verdict = checkSigned(request);
        else if (startsWith(authorization, BEARER_PREFIX) && (policy.schemes & Bearer))
            verdict = checkBearer(authorization);
        else
            return refusedVerdict(401, "authorization form not accepted here");
        if (!verdict.ok())
            return verdict;
    }

    // A request with neither a body nor a Content-Type passes, so a plain GET is not refused on a
    // route that lists types. An empty list accepts any type and also skips the JSON check.
    if (!policy.contentTypes.empty() && (!request.body.empty() || request.hasHeader("Content-Type"))) {
        const std::string contentType = request.header("Content-Type");
        // Parameters are cut off and case is ignored: "Application/JSON; charset=utf-8" is
        // compared as "application/json". Without a semicolon find returns npos and substr keeps
        // the whole text.
        const std::string media = lower(trimmed(contentType.substr(0, contentType.find(';'))));
        const bool accepted = std::any_of(policy.contentTypes.begin(), policy.contentTypes.end(),
                                          [&](const std::string &t) { return lower(t) == media; });
        if (!accepted)
            return refusedVerdict(415, "content type not accepted: " + contentType);
        // Covers structured types such as "application/merge-patch+json" too. The size test keeps
        // the subtraction from wrapping around and asks for something before "+json".
        const bool json =
            media == "application/json" || (media.size() > 5 && media.compare(media.size() - 5, 5, "+json") == 0);
        // An empty body is left alone, since the parser would report it as an error. Only the
        // syntax is checked here; the parsed document is dropped.
        if (json && !request.body.empty()) {
            QJsonParseError error;
            QJsonDocument::fromJson(QByteArray::fromStdString(request.body), &error);
            if (error.error != QJsonParseError::NoError)
                return refusedVerdict(400, "body is not JSON");
        }
    }
    return verdict;
}

// Accepts just the fixed 29-character GMT form, with English names in exact case, and returns
// nothing for any other text. The names are compared by hand, so the process locale has no
// influence.
std::optional<std::chrono::system_clock::time_point> TestCloudAuth::parseDate(const std::string &text)
{
    static const std::array<const char *, 7> days{"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const std::array<const char *, 12> months{"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                     "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    // "Tue, 05 Mar 2024 14:03:09 GMT"
    if (text.size() != 29 || text.compare(3, 2, ", ") != 0 || text[7] != ' ' || text[11] != ' ' || text[16] != ' '
        || text[19] != ':' || text[22] != ':' || text.compare(25, 4, " GMT") != 0)
        return std::nullopt;
    // Gives -1 when a character is not a digit, which the range checks below refuse. A bad year
    // becomes -1901 and fails the test for a negative tm_year.
    auto number = [&](std::size_t pos, std::size_t len) -> int {
        int v = 0;
        for (std::size_t i = pos; i < pos + len; ++i) {
            if (!std::isdigit(static_cast<unsigned char>(text[i])))
                return -1;
            v = v * 10 + (text[i] - '0');
        }
        return v;
    };
    const auto day = std::find_if(days.begin(), days.end(), [&](const char *d) { return text.compare(0, 3, d) == 0; });
    const auto month =
        std::find_if(months.begin(), months.end(), [&](const char *m) { return text.compare(8, 3, m) == 0; });
    // For "Tue, 05 Mar 2024" tm_mday is 5, tm_year is 124 as years count from 1900, and tm_mon is
    // 2 as months count from 0.
    std::tm tm{};
    tm.tm_mday = number(5, 2);
    tm.tm_year = number(12, 4) - 1900;
    tm.tm_hour = number(17, 2);
    tm.tm_min = number(20, 2);
    tm.tm_sec = number(23, 2);
    if (day == days.end() || month == months.end() || tm.tm_mday < 1 || tm.tm_mday > 31 || tm.tm_year < 0
        || tm.tm_hour < 0 || tm.tm_hour > 23 || tm.tm_min < 0 || tm.tm_min > 59 || tm.tm_sec < 0 || tm.tm_sec > 60)
        return std::nullopt;
    tm.tm_mon = int(month - months.begin());
    // Kept aside because timegm rewrites tm in place; the comparison below needs the day as it was
    // sent.
    const int mday = tm.tm_mday;
    // Reads the fields as UTC, where mktime would apply the local time zone. It also fills in
    // tm_wday, which must agree with the day name: 5 March 2024 gives 2, the index of "Tue", so
    // the same date with "Wed" is refused.
    const std::time_t t = timegm(&tm);
    // timegm normalises 31 Feb into March; such a date is not a date.
    if (t == std::time_t(-1) || tm.tm_mday != mday || tm.tm_wday != int(day - days.begin()))
        return std::nullopt;
    return std::chrono::system_clock::from_time_t(t);
}

} // namespace testcloud
