#pragma once
// What the loopback cloud checks before it serves a request, and the
// credentials it issues: accounts with their user id, secret key and login
// token, the one-time key of the auto-login exchange, the web application's
// auto-login tokens and bearer tokens. Signed requests are verified by
// recomputing the signature from the secret key issued to the account.
//
// Thread-safe: the server thread checks while a test issues and reads.

#include "support/testcloud/TestCloudRequest.h"

#include <chrono>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudAuth
{
public:
    // Forms of the "Authorization" header a route accepts (bit set).
    enum Scheme : unsigned {
        NoAuth = 0,
        ApiKey = 1u << 0, // "ApiKey " and the deployment's key
        Signed = 1u << 1, // "PLVR " user id and HMAC-SHA1 signature, with "Date"
        Bearer = 1u << 2, // "Bearer " and a token this cloud issued
    };

    struct Policy
    {
        unsigned schemes = NoAuth;             // NoAuth: "Authorization" is not looked at
        bool clientTag = false;                // a "Client-Tag" of the desktop client's form is required
        std::vector<std::string> contentTypes; // media types accepted with a body; empty: any
    };

    struct Account
    {
        std::string userId;     // UUID form, lower-case hexadecimal
        std::string secretKey;  // UUID form, lower-case hexadecimal
        std::string loginToken; // what the web sign-in hands the application
        std::string email;
        std::string firstName;
        std::string lastName;
        std::string institutionId;
        // The profile's "enableKeyboardShortcuts"; unset: the profile leaves it out.
        std::optional<bool> keyboardShortcuts;
    };

    struct Verdict
    {
        int status = 200; // 200 passes; 400 bad client tag or body, 401 credentials, 415 content type
        std::string reason;
        Scheme scheme = NoAuth;
        std::string userId; // account the credentials belong to (signed and bearer forms)
        bool ok() const { return status == 200; }
    };

    static const char *const DEFAULT_API_KEY;
    static constexpr std::chrono::seconds DEFAULT_MAX_CLOCK_SKEW{15 * 60};

    TestCloudAuth(); // issues the demo instructor

    // Key form: 29 upper-case hexadecimal digits followed by one blank.
    static bool isApiKeyForm(const std::string &key);
    bool setApiKey(const std::string &key); // false, key unchanged, when not of the form
    std::string apiKey() const;
    void setExpectedClientTag(const std::string &tag); // exact tag required; empty: any of the form
    void setMaxClockSkew(std::chrono::seconds skew);   // 0: the date is not compared with the clock

    Account instructor() const;
    Account addAccount(const std::string &email, const std::string &firstName, const std::string &lastName);
    // The account's own login token, or one issueLoginToken handed out.
    std::optional<Account> accountByLoginToken(const std::string &loginToken) const;
    // A new login token of the account, as each web sign-in hands one.
    std::string issueLoginToken(const std::string &userId);
    std::optional<Account> accountByUserId(const std::string &userId) const;
    // The account of the address, compared without case and outer blanks.
    std::optional<Account> accountByEmail(const std::string &email) const;
    // The account's profile switches the keyboard shortcuts on or off from
    // its next profile request; false for an unknown user.
    bool setKeyboardShortcuts(const std::string &userId, bool enabled);

    // The auto-login exchange: the key handed out with the user id, taken back once.
    std::string issueExchangeKey(const std::string &userId);
    std::optional<Account> redeemExchangeKey(const std::string &userId, const std::string &key);
    std::string issueAutologinToken(const std::string &userId);
    std::vector<std::string> autologinTokens() const;
    std::string issueBearerToken(const std::string &userId);
    void revokeBearerToken(const std::string &token);
    // Every web sign-in so far ends: the cloud refuses their tokens.
    void revokeAllBearerTokens();

    // Every credential this cloud issued or holds (API key, secret keys, login,
    // exchange, auto-login and bearer tokens), for asserting none reaches a log.
    std::vector<std::string> issuedSecrets() const;
    // A credential issued by another service of this cloud (a channel
    // authorisation, an app secret), listed by issuedSecrets() from then on.
    void addIssuedSecret(const std::string &secret);

    Verdict check(const TestCloudRequest &request, const Policy &policy) const;
    Verdict checkApiKey(const std::string &authorization) const;
    Verdict checkBearer(const std::string &authorization) const;
    Verdict checkSigned(const TestCloudRequest &request) const;
    bool clientTagAcceptable(const std::string &tag) const;

    // "Tue, 05 Mar 2024 14:03:09 GMT"; strict, the weekday must match the date.
    static std::optional<std::chrono::system_clock::time_point> parseDate(const std::string &text);

    static std::string newUuid();

private:
    Account makeAccount(const std::string &email, const std::string &firstName, const std::string &lastName) const;
    const Account *findByUserIdBytes(const std::string &bytes) const; // caller holds m_mutex

    mutable std::mutex m_mutex;
    std::string m_apiKey;
    std::string m_expectedClientTag;
    std::chrono::seconds m_maxClockSkew = DEFAULT_MAX_CLOCK_SKEW;
    std::vector<Account> m_accounts;                      // the first is the demo instructor
    std::map<std::string, std::string> m_loginTokens;     // token -> user id, besides the accounts' own
    std::map<std::string, std::string> m_exchangeKeys;    // key -> user id
    std::map<std::string, std::string> m_autologinTokens; // token -> user id
    std::map<std::string, std::string> m_bearerTokens;    // token -> user id
    std::set<std::string> m_retiredSecrets;               // redeemed, revoked or issued elsewhere: still secret
};

} // namespace testcloud
