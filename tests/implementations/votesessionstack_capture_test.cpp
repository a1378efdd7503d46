// The code-registration (capture) session is the stack's own while it is
// current: whatever takes its place releases it, with the votes it holds.

#include "config/QuorixSettings.h"
#include "config/QuorixVariables.h"
#include "implementations/VoteElement.h"
#include "implementations/VoteEventsQt.h"
#include "implementations/VoteSessionStack.h"
#include "interfaces/IVoteSession.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <functional>

namespace {

// A vote that counts its deletions, so the release of its session shows.
class CaptureStackCountedVote : public VoteElement
{
public:
    // The pointer is only stored here, so the counter must outlive the vote and the session that
    // holds it.
    explicit CaptureStackCountedVote(int *deleted)
        : VoteElement(boost::posix_time::microsec_clock::local_time(), "0A0B0C", "LOGIN", IVoteConstants::MC, 0, false,
                      false, -1, 0)
        , m_deleted(deleted)
    {
    }
    ~CaptureStackCountedVote() override { ++*m_deleted; }

private:
    int *m_deleted;
};

// Hands a vote to the current session, as the base-station listener does.
class CaptureStackInspectable : public VoteSessionStack
{
public:
    using VoteSessionStack::VoteSessionStack;
    // Needs a current session, since the pointer is used without a check. The vote then belongs to
    // that session.
    void voteIntoCurrent(IVoteElement *vote) { m_currentSession->addVote(vote); }
};

} // namespace

TEST(VoteSessionStackCapture, WhateverReplacesTheCaptureSessionReleasesIt)
{
    const struct
    {
        const char *name;
        std::function<void(VoteSessionStack &)> replace;
    } cases[] = {
        {"a poll session", [](VoteSessionStack &s) { s.newVoteSession(IVoteConstants::MC, false, false, 0); }},
        {"a poll session with precision",
         [](VoteSessionStack &s) { s.newVoteSession(IVoteConstants::NU, false, 2u, false, 0); }},
        {"a self-paced quiz session",
         [](VoteSessionStack &s) { s.newSppVoteSession(IVoteConstants::MC, false, 3, 7, nullptr); }},
        {"browsing back to a numbered session", [](VoteSessionStack &s) { s.prevQuestion(); }},
        {"another capture session", [](VoteSessionStack &s) { s.newCaptureBaseCodeSession(); }},
        {"the end of the capture run", [](VoteSessionStack &s) { s.finalizeCaptureBaseCode(); }},
    };
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    QuorixVariables variables;
    QuorixSettings settings(&variables, nullptr);
    settings.setCurrentCoursePath(root.path());
    VoteEventsQt events;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int deleted = 0;
        {
            CaptureStackInspectable stack(&events, &settings, nullptr);
            // A numbered session comes first so that browsing back and ending the capture run have
            // something to return to. Without it the check for a current session could not hold in
            // those cases.
            stack.newVoteSession(IVoteConstants::MC, false, false, 0);
            stack.newCaptureBaseCodeSession();
            stack.voteIntoCurrent(new CaptureStackCountedVote(&deleted));

            c.replace(stack);
            // Checked while the stack is still alive, so a release put off until the stack's
            // destructor would show as 0 here.
            EXPECT_EQ(deleted, 1) << "released when replaced";
            EXPECT_TRUE(stack.hasCurrentSession());
        }
        // The inner block has ended and the stack is gone. The count must still be 1, which shows
        // that the destructor did not release the same vote again.
        EXPECT_EQ(deleted, 1) << "released once";
    }
}
