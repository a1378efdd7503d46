#pragma once
// Small stand-ins around the USB base stack: a vote session that only
// answers its mode, and a recorder of the gateway's frequency results.

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "interfaces/IVoteSessionMutators.h"

#include <mutex>
#include <vector>

// A vote session the base stack may be handed; it takes no votes.
class FixedVoteSession : public IVoteSessionMutators
{
public:
    explicit FixedVoteSession(IVoteConstants::VoteMode mode = IVoteConstants::MC)
        : m_mode(mode)
    {
    }
    void addVote(IVoteElement *) override {}
    void setVoteStatus(VoteStatus) override {}
    VoteStatus getVoteStatus() const override { return Running; }
    bool isVoteFinished() const override { return false; }
    void aVoteIsLostSlot() override {}
    void aReportIsLostSlot() override {}
    IVoteConstants::VoteMode getVoteMode() const override { return m_mode; }
    int getSppQuestionCount() const override { return 0; }
    int getSppQuizId() const override { return 0; }

private:
    IVoteConstants::VoteMode m_mode;
};

// The gateway's frequency callback while it lives: the codes it received, in
// order. They arrive on the station's threads.
class GatewayFrequencyCodes
{
public:
    GatewayFrequencyCodes()
    {
        {
            std::lock_guard<std::mutex> lock(mutex());
            store().clear();
        }
        API_registerFrequencyCallback(&GatewayFrequencyCodes::record);
    }
    ~GatewayFrequencyCodes() { API_registerFrequencyCallback(nullptr); }
    GatewayFrequencyCodes(const GatewayFrequencyCodes &) = delete;
    GatewayFrequencyCodes &operator=(const GatewayFrequencyCodes &) = delete;

    std::vector<int> codes() const
    {
        std::lock_guard<std::mutex> lock(mutex());
        return store();
    }

private:
    static std::mutex &mutex()
    {
        static std::mutex m;
        return m;
    }
    static std::vector<int> &store()
    {
        static std::vector<int> codes;
        return codes;
    }
    static void record(int code)
    {
        std::lock_guard<std::mutex> lock(mutex());
        store().push_back(code);
    }
};
