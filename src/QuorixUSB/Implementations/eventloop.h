#pragma once
// An owned io context kept running by a work guard while it has no work.

#include "QuorixUSB/Interfaces/IEventLoop.h"

#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <memory>

class EventLoop : public IEventLoop
{
public:
    EventLoop();
    // A new, independent io context; nothing is shared with the source.
    EventLoop(const EventLoop &);
    EventLoop &operator=(const EventLoop &) = delete;
    ~EventLoop() override;

    // Throws boost::system::system_error when the io context reports one.
    void run() override;
    boost::asio::io_context &getClickIoService() override;
    void operator()() override;

private:
    using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;

    std::unique_ptr<boost::asio::io_context> m_io;
    std::shared_ptr<WorkGuard> m_work;
};
