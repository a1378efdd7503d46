#include "QuorixUSB/Implementations/eventloop.h"

#include "util/qxlog.h"

EventLoop::EventLoop()
    : m_io(std::make_unique<boost::asio::io_context>())
    , m_work(std::make_shared<WorkGuard>(m_io->get_executor()))
{
}

EventLoop::EventLoop(const EventLoop &)
    : EventLoop()
{
}

EventLoop::~EventLoop()
{
    // The guard refers to the io context, so it goes first.
    m_work.reset();
    m_io.reset();
}

void EventLoop::run()
{
    qCDebug(qxCategory) << "EventLoop: going to io.run()";
    m_io->run(); // throws boost::system::system_error on an error of the io context
    qCDebug(qxCategory) << "EventLoop: finished io.run()";
}

boost::asio::io_context &EventLoop::getClickIoService()
{
    return *m_io;
}

void EventLoop::operator()()
{
    run();
}
