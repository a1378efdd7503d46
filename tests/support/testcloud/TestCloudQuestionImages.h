#pragma once
// The image store that serves question images by URL, as the cloud hands
// them out with a question's data: an unsigned GET of "/question-images/<name>"
// answers the bytes stored under that name as "image/jpeg", 404 for a name
// without bytes.
//
//     testcloud::TestCloudQuestionImages images;
//     images.install(cloud);
//     images.setImage("q1.jpg", jpegBytes);
//     ... the client fetches cloud.baseUrl() + images.path("q1.jpg") ...
//
// Copies share one state, and the installed route holds it too. Thread-safe.

#include "support/testcloud/TestCloud.h"

#include <memory>
#include <string>

namespace testcloud {

class TestCloudQuestionImages
{
public:
    static const char *const IMAGE_GET; // "/question-images/:name"

    TestCloudQuestionImages();

    void install(TestCloud &cloud) const;

    // The path of the named image, to append to a base URL.
    static std::string path(const std::string &name);
    // Bytes served under the name; empty bytes give an empty 200 reply.
    void setImage(const std::string &name, const std::string &bytes);
    void removeImage(const std::string &name);

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
