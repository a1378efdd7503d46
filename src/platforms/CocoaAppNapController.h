#pragma once

#include <QString>

#include <memory>

class CocoaAppNapControllerPrivate;

// Switches the system's idle throttling (App Nap) off for the process by
// holding one process activity, and on again by ending it. Touches nothing on
// a system older than 10.9 or whose version cannot be read.
class CocoaAppNapController
{
public:
    CocoaAppNapController();
    // true: begins the activity unless one is held; false: ends a held one.
    explicit CocoaAppNapController(bool preventAppNap);
    // Leaves a held activity running: it is meant to last until exit.
    ~CocoaAppNapController();
    CocoaAppNapController(const CocoaAppNapController &) = delete;
    CocoaAppNapController &operator=(const CocoaAppNapController &) = delete;

    void preventAppNapOption();
    void resume(bool unused = false);
    void suspend();

    QString osVersion() const { return m_osVersion; }
    int majorVersion() const { return m_majorVersion; }
    int minorVersion() const { return m_minorVersion; }

private:
    void readOsVersion();
    bool systemHasAppNap() const;
    void turnOff();
    void turnOn();

    std::unique_ptr<CocoaAppNapControllerPrivate> d;
    QString m_osVersion;
    int m_majorVersion = 0;
    int m_minorVersion = 0;
};
