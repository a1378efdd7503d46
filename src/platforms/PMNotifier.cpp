#include "platforms/PMNotifier.h"

#include <QMutexLocker>

PMNotifier *PMNotifier::getInstance()
{
    static PMNotifier instance;
    return &instance;
}

void PMNotifier::raisePopupLevel(WId windowId, int offset)
{
    QMutexLocker lock(&m_levelsMutex);
    m_levels.insert(windowId, POPUP_BASE_LEVEL + offset);
}

int PMNotifier::showLevel(WId windowId) const
{
    QMutexLocker lock(&m_levelsMutex);
    return m_levels.value(windowId, NORMAL_LEVEL);
}

void PMNotifier::setBecomesKeyOnlyIfNeeded(WId windowId)
{
    QMutexLocker lock(&m_levelsMutex);
    m_keyOnlyIfNeeded.insert(windowId);
}

bool PMNotifier::becomesKeyOnlyIfNeeded(WId windowId) const
{
    QMutexLocker lock(&m_levelsMutex);
    return m_keyOnlyIfNeeded.contains(windowId);
}
