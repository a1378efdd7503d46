#pragma once
// An event loop with its own io context, on which timers are created.

#include <boost/asio/io_context.hpp>

class IEventLoop
{
public:
    virtual ~IEventLoop() = default;

    // Runs the io context until it is stopped.
    virtual void run() = 0;
    virtual boost::asio::io_context &getClickIoService() = 0;
    // Runs run(), so the loop can be a thread's body.
    virtual void operator()() = 0;
};
