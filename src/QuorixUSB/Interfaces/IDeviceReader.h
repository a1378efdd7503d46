#pragma once
// One step of the USB layer's reader thread.

class IProtocol;
class IBaseDataEvents;
class IBaseManagement;
class IRawData;

class IDeviceReader
{
public:
    // The implementation keeps what it needs of the four.
    IDeviceReader(IProtocol *, IBaseDataEvents *, IBaseManagement *, IRawData *) {}
    virtual ~IDeviceReader() = default;

    virtual void readDevice() = 0;
};
