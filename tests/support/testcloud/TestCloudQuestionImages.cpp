/*
 * Serves question images from an in-memory map that a test fills and changes while the route is
 * live. The route handler and the setters share one mutex-guarded state, so a change shows from
 * the next request on.
 */
#include "support/testcloud/TestCloudQuestionImages.h"

#include <map>
#include <mutex>

namespace testcloud {

const char *const TestCloudQuestionImages::IMAGE_GET = "/question-images/:name";

struct TestCloudQuestionImages::State
{
    mutable std::mutex mutex;
    std::map<std::string, std::string> images;
};

TestCloudQuestionImages::TestCloudQuestionImages()
    : m_state(std::make_shared<State>())
{
}

void TestCloudQuestionImages::install(TestCloud &cloud) const
{
    const std::shared_ptr<State> state = m_state;
    cloud.addRoute("GET", IMAGE_GET, [state](const TestCloudRequest &request) {
        const auto name = request.params.find("name");
        std::lock_guard<std::mutex> lock(state->mutex);
        // A missing route parameter and an unknown name both end up as end(), so one test covers
        // both with a 404. An image stored with no bytes is still found and answered with 200.
        const auto found = name == request.params.end() ? state->images.end() : state->images.find(name->second);
        if (found == state->images.end())
            return TestCloudReply::error(404, "no such image");
        TestCloudReply reply;
        reply.status = 200;
        reply.contentType = "image/jpeg";
        reply.body = found->second;
        return reply;
    });
}

std::string TestCloudQuestionImages::path(const std::string &name)
{
    // Must keep the same prefix as IMAGE_GET: "a.jpg" gives "/question-images/a.jpg".
    return std::string("/question-images/") + name;
}

void TestCloudQuestionImages::setImage(const std::string &name, const std::string &bytes)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->images[name] = bytes;
}

void TestCloudQuestionImages::removeImage(const std::string &name)
{
    std::lock_guard<std::mutex> lock(m_state->mutex);
    m_state->images.erase(name);
}

} // namespace testcloud
