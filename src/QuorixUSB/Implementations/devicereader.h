#pragma once
// One step of the reader thread: waits for an open base, then asks the
// protocol whether it is still there and reports a disconnection.

#include "QuorixUSB/Interfaces/IDeviceReader.h"

#include <atomic>

class DeviceReader : public IDeviceReader
{
public:
    static constexpr int kReadReportBytes = 64;
    static constexpr int kReadTimeOutMs = 3000;

    DeviceReader(IProtocol *protocol, IBaseDataEvents *dataEvents, IBaseManagement *manager, IRawData *rawData);
    ~DeviceReader() override = default;

    void readDevice() override;

    // Makes the next and the current step return without reading; the
    // product never calls it.
    void stop() { m_stopRequested.store(true); }
    // How long one step waits on the base.
    void setReadTimeOutMs(int ms) { m_readTimeOutMs.store(ms); }

private:
    IProtocol *m_protocol;      // not owned
    IBaseManagement *m_manager; // not owned
    std::atomic<bool> m_stopRequested{false};
    std::atomic<int> m_readTimeOutMs{kReadTimeOutMs};
};
