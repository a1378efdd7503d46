#pragma once
// The word-cloud image services: the activity service draws a question's
// cloud from the answers it holds (PNG reply), and the separate word-cloud
// service draws a posted word list (JSON reply with the Base64 PNG and the
// count of words it could not place).
//
//     testcloud::TestCloudWordCloud wordCloud;
//     wordCloud.install(cloud);
//     wordCloud.setSkippedWords(3);
//     ... the client asks ...
//     EXPECT_EQ(wordCloud.received().size(), 1u);
//
// The question route takes the instructor's bearer token with the client tag,
// "Accept: image/png,application/jso", an empty body and either no query or
// exactly filterBlockedWordType=COMMON and =OFFENSIVE. The word-list route
// takes the header "apiKey" with the key set here (401 otherwise), the accept
// type "application/vnd.wordcloud.app-v1+json", a JSON body
// {"words":[{"size":n,"text":"..."}]} with n > 0 and non-empty texts (400
// otherwise). Unless a test sets an image, each reply is a small PNG whose
// colour follows the request, so different requests give different images;
// with a source of question words (the demo's), a drawn cloud of the words.
// Copies share one state, and the installed routes hold it too. Thread-safe.

#include "support/testcloud/TestCloud.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace testcloud {

class TestCloudWordCloud
{
public:
    static const char *const QUESTION_POST;   // "/v1/questions/:questionid/generate-word-cloud"
    static const char *const WORDLIST_POST;   // "/wordcloud/v1/generate"
    static const char *const DEFAULT_API_KEY; // 32 letters and digits

    struct Received
    {
        bool questionMode = false;
        std::string questionId;                               // question mode, decoded
        bool filtered = false;                                // question mode: the blocked-word query was sent
        std::vector<std::pair<std::string, long long>> words; // word-list mode: text, size
    };

    TestCloudWordCloud();

    void install(TestCloud &cloud) const;

    void setApiKey(const std::string &key);
    std::string apiKey() const;
    // The PNG every later reply carries; empty: the generated one.
    void setImage(const std::string &png);
    // "skippedWords" of the word-list replies.
    void setSkippedWords(int count);
    // Requests that passed the checks, in arrival order.
    std::vector<Received> received() const;

    // A width x height PNG of one colour (RGB).
    static std::string solidPng(int width, int height, std::uint32_t rgb);

    // Words with their sizes (how many gave each), as a cloud draws them.
    using Words = std::vector<std::pair<std::string, long long>>;
    // The words of a question's answers, asked on the server thread with no
    // lock of this service held. Once set, replies are drawn clouds of the
    // words (the question's, or the posted list) rather than one colour.
    void setQuestionWords(std::function<Words(const std::string &questionId)> source);
    // A width x height PNG of the words on white, larger for larger sizes,
    // in a block font of the cloud's own (letters, digits, a few signs).
    static std::string cloudPng(const Words &words, int width, int height);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
