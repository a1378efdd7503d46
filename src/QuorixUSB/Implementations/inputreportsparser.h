#pragma once
// Takes base-station events off the raw-data queue: vote events become votes
// of the current vote session, or commands when they come from the
// instructor remote; management events become base-management calls.

#include "QuorixUSB/Interfaces/IInputReportsParser.h"
#include "QuorixUSB/Interfaces/VoteAnswer.h"
#include "interfaces/IVoteConstants.h"

#include <boost/asio/deadline_timer.hpp>
#include <boost/date_time/posix_time/posix_time_types.hpp>
#include <boost/system/error_code.hpp>

#include <atomic>
#include <cstdint>
#include <memory>

class IEventLoop;
class IRawData;
class IRawDataElement;
class IBaseDataEvents;
class IBaseManagement;
class ISettingsAPI;
struct QuorixEventData;

using RawDataReport = unsigned char;

class InputReportsParser : public IInputReportsParser
{
public:
    static constexpr int64_t kFinishedStatusDelayMicroseconds = 3000000;

    InputReportsParser(IEventLoop *eventLoop, IRawData *rawData, IBaseDataEvents *dataEvents,
                       IBaseManagement *baseManagement, ISettingsAPI *settings);
    ~InputReportsParser() override;
    InputReportsParser(const InputReportsParser &) = delete;
    InputReportsParser &operator=(const InputReportsParser &) = delete;

    void listenWait() override;
    void initializeParser() override;
    virtual void listenLoop();
    virtual bool voteResult(IRawDataElement *element);
    virtual bool voteAnswer(IRawDataElement *element, unsigned int &cursor, unsigned int length);
    virtual bool managementReport(IRawDataElement *element);
    virtual void prepareTimerForFinishedStatus();
    virtual void fireTimedFinishedStatus(const boost::system::error_code &error);

    ClickerID extractClickerID(const QuorixEventData *eventData);
    ClickerID extractClickerID(const RawDataReport *report, unsigned int cursor);
    unsigned char extractVoteType(unsigned int code);
    bool checkSequence(unsigned int &previous, unsigned int current, bool &firstTimeCheck);
    VoteAnswer convertNumericAnswer(const RawDataReport *report, unsigned int length);
    VoteAnswer convertAlphaNumericAnswer(const RawDataReport *report, unsigned int length);
    static IVoteConstants::VoteMode convertVoteTypeToVoteMode(unsigned char code);

    // Tests shorten the finished-status delay.
    void setFinishedStatusDelay(boost::posix_time::time_duration delay) { m_finishedStatusDelay = delay; }

    // Makes listenWait return after its current pass; the product never
    // calls it.
    void stopListening();

private:
    bool isStopRequested() const { return m_stopRequested.load(); }

    IEventLoop *m_eventLoop;           // not owned
    IRawData *m_rawData;               // not owned
    IBaseDataEvents *m_dataEvents;     // not owned
    IBaseManagement *m_baseManagement; // not owned
    ISettingsAPI *m_settings;          // not owned
    bool m_firstReport = true;
    bool m_firstVoteReport = true;
    boost::posix_time::time_duration m_finishedStatusDelay =
        boost::posix_time::microseconds(kFinishedStatusDelayMicroseconds);
    std::unique_ptr<boost::asio::deadline_timer> m_finishedStatusTimer;
    std::atomic<bool> m_stopRequested{false};
};
