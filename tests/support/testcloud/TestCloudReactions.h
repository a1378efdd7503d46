#pragma once
// The reactions service of a running class: reactions are switched on and off
// per meeting, the reactions received so far are cleared, the configuration
// (emoji set, pause and hold periods) is served and the state of a meeting is
// reported.
//
//     testcloud::TestCloudReactions reactions;
//     reactions.install(cloud);
//     reactions.setConfig({3000, 5000, {{"thumbs_up", "https://..."}}});
//     ... the client switches on ...
//     EXPECT_TRUE(reactions.isActive(meetingId));
//
// Every route takes the instructor's bearer token with the client tag, the
// "Course-Role-Type: INSTRUCTOR" header and the "Date" the request was signed
// at; JSON bodies only. The on/off routes take {"meetingId", "instructorId"},
// where the instructor must be the account the token was issued to (403
// otherwise); the clear route takes {"meetingId"}; the status route the query
// item "meetingId". A missing or malformed item gets 400 and an error object
// {"error": {"code": ..., "description": ...}}. Copies share one state, and the
// installed routes hold it too. Thread-safe.

#include "support/testcloud/TestCloud.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudReactions
{
public:
    static const char *const TURN_ON_POST;  // "/reactions/on"
    static const char *const TURN_OFF_POST; // "/reactions/off"
    static const char *const CLEAR_POST;    // "/reactions/clear"
    static const char *const CONFIG_GET;    // "/reactions/config"
    static const char *const STATUS_GET;    // "/reactions/status", "?meetingId=..."
    // The pictures of servedConfig()'s emojis, public as a picture host's are.
    static const char *const EMOJI_IMAGE_GET; // "/reactions/emoji/:name"

    struct Emoji
    {
        std::string code;
        std::string url;
    };

    struct Config
    {
        long long submissionPausePeriodMillis = 3000;
        long long displayHoldPeriodMillis = 5000;
        std::vector<Emoji> emojis;
    };

    // The demo configuration: three emojis.
    TestCloudReactions();

    void install(TestCloud &cloud) const;

    void setConfig(const Config &config);
    Config config() const;
    // Whether reactions are on for the meeting; unknown meetings are off.
    void setActive(const std::string &meetingId, bool active);
    bool isActive(const std::string &meetingId) const;
    // How many clear requests the meeting has had.
    int clearCount(const std::string &meetingId) const;

    static Config demoConfig();

    // Emojis whose pictures this cloud serves itself: the codes the desktop
    // knows, each drawn as a disc of a colour of its own, so a screenshot
    // tells which picture was drawn.
    struct ServedEmoji
    {
        std::string code; // "{1F44D}"
        std::string name; // the picture's file name under EMOJI_IMAGE_GET
        unsigned rgb = 0; // the disc's colour, 0xRRGGBB
    };
    static const std::vector<ServedEmoji> &servedEmojis();
    // The configuration of servedEmojis(), their addresses under the cloud's
    // base address (its TLS one: the desktop takes only "https:" pictures).
    static Config servedConfig(const std::string &baseUrl);
    static std::string emojiImage(const ServedEmoji &emoji); // the SVG document

    // Called after each switch the cloud took, with the meeting and the new
    // state: how the cloud's live side learns of it.
    using SwitchHook = std::function<void(const std::string &meetingId, bool on)>;
    void setSwitchHook(SwitchHook hook);
    // Reply documents, compact; the routes answer with these.
    static std::string configDocument(const Config &config);
    static std::string statusDocument(bool active);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
