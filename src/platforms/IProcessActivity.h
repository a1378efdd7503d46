#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What the process-info service of the operating system offers the App Nap
// controller: the system's version text and process activities that keep the
// system from throttling the application. One implementation is selected for
// the whole process; tests install a recording one.
class IProcessActivity
{
public:
    // An activity's handle, given back to end it.
    using Token = quint64;

    // Activity option bits as the controller passes them.
    static constexpr quint64 LATENCY_CRITICAL = 0xFF00000000ULL;
    static constexpr quint64 IDLE_DISPLAY_SLEEP_DISABLED = 0x10000000000ULL;

    virtual ~IProcessActivity() = default;

    // "Version <x.y> (<build>)".
    virtual QString operatingSystemVersionString() const = 0;
    // Begins an activity; no token when the system cannot hold one.
    virtual std::optional<Token> beginActivity(quint64 options, const QString &reason) = 0;
    // Ends the activity the token was given for.
    virtual void endActivity(Token token) = 0;

    // The process-wide service: the one installed with setInstance, else the
    // Linux session-bus implementation (created on first use, kept until exit).
    static IProcessActivity *instance();
    // Installs a service (not owned); null goes back to the Linux one.
    static void setInstance(IProcessActivity *activity);
};
