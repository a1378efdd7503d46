#pragma once

#include "platforms/IProcessActivity.h"

#include <QMutex>

#include <optional>

// Holds the process activity that keeps the system from napping the
// application. At most one exists in the process (CocoaAppNapController keeps
// it in setAppNap).
class SetAppNap
{
public:
    using Activity = std::optional<IProcessActivity::Token>;

    // "Good reason" is what the system shows as the cause of the activity.
    static constexpr quint64 ACTIVITY_OPTIONS =
        IProcessActivity::LATENCY_CRITICAL | IProcessActivity::IDLE_DISPLAY_SLEEP_DISABLED;
    static constexpr const char *ACTIVITY_REASON = "Good reason";

    SetAppNap() = default;
    SetAppNap(const SetAppNap &) = delete;
    SetAppNap &operator=(const SetAppNap &) = delete;

    Activity activity() const;
    void setActivity(Activity activity);

    // Begins the activity and keeps its token (none when the system could not
    // hold one).
    void turnOffAppNap();
    // Ends the kept activity.
    void turnOnAppNap();
    SetAppNap &initWithAppNapOff();
    SetAppNap &initWithAppNapOn();

private:
    mutable QMutex m_mutex;
    Activity m_activity;
};

// The one SetAppNap of the process, or null.
extern SetAppNap *setAppNap;
