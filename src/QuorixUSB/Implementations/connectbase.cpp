/*
 * Runs the cycle of polling for a base, opening it and waiting while it stays open. The open flag
 * and the presence mutex and condition belong to the manager, through which other threads end the
 * wait.
 */
#include "QuorixUSB/Implementations/connectbase.h"

#include "QuorixUSB/Implementations/sleeperboost.h"
#include "QuorixUSB/Interfaces/IBaseManagement.h"
#include "QuorixUSB/Interfaces/IInputReportsParser.h"
#include "QuorixUSB/Interfaces/IProtocol.h"
#include "QuorixUSB/Interfaces/ISleeper.h"

ConnectBase::ConnectBase() = default;

// m_ownSleeper is declared before m_sleeper in the class, so it is already built when its pointer
// is taken.
ConnectBase::ConnectBase(IProtocol *protocol, IBaseManagement *manager)
    : m_ownSleeper(std::make_unique<SleeperBoost>())
    , m_sleeper(m_ownSleeper.get())
    , m_manager(manager)
    , m_protocol(protocol)
{
}

ConnectBase::ConnectBase(ISleeper *sleeper, IProtocol *protocol, IBaseManagement *manager, IInputReportsParser *parser)
    : m_sleeper(sleeper)
    , m_manager(manager)
    , m_protocol(protocol)
    , m_parser(parser)
{
}

ConnectBase::~ConnectBase() = default;

void ConnectBase::connectLoop()
{
    if (!m_protocol || !m_manager || !m_sleeper)
        return;
    while (!stopRequested()) {
        connectOnce();
        baseIsPresent();
    }
}

void ConnectBase::connectOnce()
{
    waitForABase();
    if (stopRequested())
        return;
    waitForOpenBase();
}

void ConnectBase::waitForABase()
{
    while (!stopRequested()) {
        if (m_protocol->pingBasePlug())
            break;
        m_manager->baseNotPluggedIn();
        m_sleeper->longSleep();
    }
    if (stopRequested())
        return;
    m_manager->basePluggedIn();
}

void ConnectBase::waitForOpenBase()
{
    m_manager->baseOpening();
    // When opening fails the manager is not told, and with its flag still false baseIsPresent
    // returns at once and the loop polls again.
    if (m_protocol->openBase())
        m_manager->baseIsOpen();
    if (m_parser)
        m_parser->initializeParser();
}

void ConnectBase::baseIsPresent()
{
    std::unique_lock<std::mutex> lock(m_manager->m_presenceMutex);
    // Rechecked after every wake-up, since a notification alone does not mean the base is gone.
    while (testBaseIsPresent() && !stopRequested())
        m_manager->m_presenceCondition.wait(lock);
}

bool ConnectBase::testBaseIsPresent()
{
    return m_manager->isBaseOpen();
}

void ConnectBase::stop()
{
    m_stopRequested.store(true);
    if (!m_manager)
        return;
    // Locking after setting the flag keeps the notification from falling between baseIsPresent's
    // test and its wait.
    std::lock_guard<std::mutex> lock(m_manager->m_presenceMutex);
    m_manager->m_presenceCondition.notify_all();
}
