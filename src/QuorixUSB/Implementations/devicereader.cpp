#include "QuorixUSB/Implementations/devicereader.h"

#include "QuorixUSB/Interfaces/IBaseManagement.h"
#include "QuorixUSB/Interfaces/IProtocol.h"

DeviceReader::DeviceReader(IProtocol *protocol, IBaseDataEvents *dataEvents, IBaseManagement *manager,
                           IRawData *rawData)
    : IDeviceReader(protocol, dataEvents, manager, rawData)
    , m_protocol(protocol)
    , m_manager(manager)
{
}

void DeviceReader::readDevice()
{
    if (!m_protocol || !m_manager || m_stopRequested.load())
        return;
    m_manager->blockUntilBaseConnected();
    if (m_stopRequested.load())
        return;
    bool timedOut = false;
    // With the gateway behind the protocol this pauses for the time-out and
    // then tells whether the gateway still holds a base.
    if (!m_protocol->readDeviceTimeOut(nullptr, kReadReportBytes, nullptr, &timedOut, m_readTimeOutMs.load())
        && !m_stopRequested.load())
        m_manager->baseDisconnected();
}
