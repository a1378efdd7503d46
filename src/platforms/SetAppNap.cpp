/*
 * Begins a process activity and keeps its token under a mutex until the activity is ended; an
 * empty token means none is held.
 */
#include "platforms/SetAppNap.h"

#include <QMutexLocker>

SetAppNap *setAppNap = nullptr;

SetAppNap::Activity SetAppNap::activity() const
{
    // The token is copied out under the lock, so the caller goes on with its own copy once the
    // lock is released.
    QMutexLocker lock(&m_mutex);
    return m_activity;
}

void SetAppNap::setActivity(Activity activity)
{
    QMutexLocker lock(&m_mutex);
    m_activity = activity;
}

void SetAppNap::turnOffAppNap()
{
    setActivity(IProcessActivity::instance()->beginActivity(ACTIVITY_OPTIONS, QLatin1String(ACTIVITY_REASON)));
}

void SetAppNap::turnOnAppNap()
{
    // Without a token nothing was begun; a token is ended once only.
    const Activity held = activity();
    if (!held)
        return;
    IProcessActivity::instance()->endActivity(*held);
    setActivity(std::nullopt);
}

SetAppNap &SetAppNap::initWithAppNapOff()
{
    turnOffAppNap();
    return *this;
}

SetAppNap &SetAppNap::initWithAppNapOn()
{
    turnOnAppNap();
    return *this;
}
