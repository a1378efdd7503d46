#pragma once
// Changes the loopback cloud's mind between two rounds of a held batch, never
// inside one: a task given to it runs on the server thread at the first post
// of the uploader's next round (the one post of a round that carries the
// whole batch), before the clicker service answers that post. A test that
// switched the cloud from its own thread could land in the middle of a
// round's split on a loaded machine, and the round would cost what a change
// part way costs.
//
//     AtNextRound atNextRound(rig.cloud); // after the clicker's routes, before any script of them
//     atNextRound.run(64, [&] { rig.clicker.setRefusedRemotes({}); });
//
// Installed once a test: it wraps the remote-batch route's handler as it
// stands. Once run() or the destructor returns, the task it replaced neither
// runs nor is running, so a task may use what ends after that call.

#include "RemoteBatchVotes.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudClicker.h"

#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>

class AtNextRound
{
public:
    explicit AtNextRound(testcloud::TestCloud &cloud)
        : m_state(std::make_shared<State>())
    {
        const char *const route = testcloud::TestCloudClicker::REMOTE_BATCH_POST;
        const testcloud::TestCloudRouter::Match service = cloud.router().take("POST", route);
        cloud.addRoute(
            "POST", route,
            [state = m_state, answer = service.handler](const testcloud::TestCloudRequest &request) {
                std::function<void()> task;
                {
                    std::lock_guard<std::mutex> lock(state->mutex);
                    if (state->task && votesTaken({request}).size() == state->batchVotes) {
                        task.swap(state->task);
                        state->running = true;
                    }
                }
                if (task) {
                    task();
                    {
                        std::lock_guard<std::mutex> lock(state->mutex);
                        state->running = false;
                    }
                    state->ran.notify_all();
                }
                return answer(request);
            },
            service.policy);
    }

    // Runs `task` at the next post of `batchVotes` votes, once; replaces a
    // task not yet run (an empty one cancels it).
    void run(size_t batchVotes, std::function<void()> task)
    {
        std::unique_lock<std::mutex> lock(m_state->mutex);
        m_state->ran.wait(lock, [this] { return !m_state->running; });
        m_state->batchVotes = batchVotes;
        m_state->task = std::move(task);
    }
    ~AtNextRound() { run(0, {}); }
    AtNextRound(const AtNextRound &) = delete;
    AtNextRound &operator=(const AtNextRound &) = delete;

private:
    struct State
    {
        std::mutex mutex;
        size_t batchVotes = 0;
        std::function<void()> task;
        bool running = false; // a task taken is running on the server thread
        std::condition_variable ran;
    };
    std::shared_ptr<State> m_state;
};
