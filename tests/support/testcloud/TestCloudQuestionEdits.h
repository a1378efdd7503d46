#pragma once
// The activity service's edits of an existing question: its deletion, its
// settings (short-answer case sensitivity), the instructor's feedback, and
// the feedback of several questions in one batch.
//
//     testcloud::TestCloudQuestionEdits edits;
//     edits.install(cloud);
//     ... the client edits ...
//     EXPECT_EQ(edits.feedbackOf("q-3"), "Well done");
//
// DELETE "/v2/questions/:questionid" answers {"questionId": id, "deleted": true}.
// PATCH "/v2/questions/:questionid" takes a JSON object with a string
// "feedback" and/or a boolean "enableShortAnswerCaseSensitivity" (400
// otherwise) and answers {"questionId": id, ...the members it took}.
// PATCH "/v2/questions/batch" takes {"questions": [{"questionId": string,
// "feedback": string}, ...]} (400 otherwise) and answers an array with one
// {"question": {"questionId": id, "feedback": text}} per element. Every route
// takes the instructor's bearer token with the client tag. Copies share one
// state, and the installed routes hold it too. Thread-safe.

#include "support/testcloud/TestCloud.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace testcloud {

class TestCloudQuestionEdits
{
public:
    static const char *const QUESTION_DELETE; // "/v2/questions/:questionid"
    static const char *const QUESTION_PATCH;  // "/v2/questions/:questionid"
    static const char *const BATCH_PATCH;     // "/v2/questions/batch"

    TestCloudQuestionEdits();

    void install(TestCloud &cloud) const;

    // Ids of the questions deleted, in arrival order.
    std::vector<std::string> deletedIds() const;
    // The feedback a question holds, as the service stored it.
    std::optional<std::string> feedbackOf(const std::string &questionId) const;
    // The case-sensitivity setting a question was given last.
    std::optional<bool> caseSensitivityOf(const std::string &questionId) const;

private:
    struct State;
    std::shared_ptr<State> m_state;
};

} // namespace testcloud
