#pragma once
// The USB layer's connect loop: waits for a base, opens it and waits while it
// stays present.

class IConnectBase
{
public:
    virtual ~IConnectBase() = default;

    virtual void connectLoop() = 0;
    virtual void connectOnce() = 0;
    virtual void baseIsPresent() = 0;
    virtual bool testBaseIsPresent() = 0;
    virtual void waitForABase() = 0;
    virtual void waitForOpenBase() = 0;
};
