#include "platforms/IWindowListService.h"

#include "platforms/LinuxWindowListService.h"

#include <limits>

namespace {
IWindowListService *g_installedWindowListService = nullptr;
} // namespace

QRectF IWindowListService::infiniteBounds()
{
    const qreal half = std::numeric_limits<qreal>::max() / 2;
    return QRectF(-half, -half, std::numeric_limits<qreal>::max(), std::numeric_limits<qreal>::max());
}

IWindowListService *IWindowListService::instance()
{
    if (g_installedWindowListService)
        return g_installedWindowListService;
    static IWindowListService *const displayService = new LinuxWindowListService();
    return displayService;
}

void IWindowListService::setInstance(IWindowListService *service)
{
    g_installedWindowListService = service;
}
