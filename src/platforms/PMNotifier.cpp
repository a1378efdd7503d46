#include "platforms/PMNotifier.h"

#include "platforms/ApplicationActivation.h"
#include "platforms/CocoaAppNapController.h"

#include <QFile>
#include <QFileInfo>
#include <QMutexLocker>
#include <QWidget>

CocoaAppNapController *PMNotifier::appNapController = nullptr;

PMNotifier *PMNotifier::getInstance()
{
    static PMNotifier instance;
    return &instance;
}

void PMNotifier::raisePopupLevel(WId windowId, int offset)
{
    // A null id names no window: nothing to change, nothing for showLevel.
    if (windowId == 0)
        return;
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
    if (windowId == 0)
        return;
    QMutexLocker lock(&m_levelsMutex);
    m_levels.insert(windowId, FLOATING_LEVEL);
    m_keyOnlyIfNeeded.insert(windowId);
}

bool PMNotifier::becomesKeyOnlyIfNeeded(WId windowId) const
{
    QMutexLocker lock(&m_levelsMutex);
    return m_keyOnlyIfNeeded.contains(windowId);
}

PMNotifier::~PMNotifier()
{
    delete appNapController;
    appNapController = nullptr;
}

void PMNotifier::platformInitApp()
{
    activateApplication();
    if (!appNapController)
        appNapController = new CocoaAppNapController(true);
}

void PMNotifier::_orderFrontRegardless(WId windowId)
{
    raisePopupLevel(windowId, 0);
    if (QWidget *view = QWidget::find(windowId))
        view->window()->raise();
}

void PMNotifier::makePanelKeyWithoutActivating(WId windowId)
{
    if (windowId == 0)
        return;
    QWidget *view = QWidget::find(windowId);
    if (!view)
        return;
    // A Linux window system gives the keyboard only to an active window, so
    // the window is activated; the guards keep it from taking focus it could
    // not take on its own.
    QWidget *window = view->window();
    if (!window->isVisible() || window->isActiveWindow()
        || window->windowFlags().testFlag(Qt::WindowDoesNotAcceptFocus))
        return;
    window->activateWindow();
}

bool PMNotifier::platformMoveToTrash(QString path)
{
    const QFileInfo source(path);
    if (path.isEmpty() || (!source.exists() && !source.isSymLink()))
        return false;
    QString pathInTrash;
    if (!QFile::moveToTrash(path, &pathInTrash))
        return false;
    const QFileInfo trashed(pathInTrash);
    return !pathInTrash.isEmpty() && (trashed.exists() || trashed.isSymLink());
}
