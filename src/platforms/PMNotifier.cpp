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
