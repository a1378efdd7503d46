#include "platforms/CaptureWindowListController.h"

#include <QVariantMap>

const QString kAppNameKey = QStringLiteral("applicationName");
const QString kWindowOriginKey = QStringLiteral("windowOrigin");
const QString kWindowSizeKey = QStringLiteral("windowSize");
const QString kWindowIDKey = QStringLiteral("windowID");
const QString kWindowLevelKey = QStringLiteral("windowLevel");
const QString kWindowOrderKey = QStringLiteral("windowOrder");
const QString kUnknownAppName = QStringLiteral("((unknown))");

CaptureWindowListController::CaptureWindowListController(IWindowListService *service)
    : m_service(service ? service : IWindowListService::instance())
{
}

void CaptureWindowListController::init()
{
    m_listOptions = IWindowListService::ListOnScreenOnly;
    m_singleWindowListOptions = IWindowListService::ListIncludingWindow;
    m_imageOptions = IWindowListService::ImageDefault;
    m_imageBounds = IWindowListService::infiniteBounds();
    m_windowImage = QImage();
    m_windowListData.reset();
}

void CaptureWindowListController::updateWindowList()
{
    // Minimised, hidden and off-screen windows are listed too.
    m_listOptions = IWindowListService::ListExcludeDesktopElements;
    m_imageOptions = IWindowListService::ImageBoundsIgnoreFraming;
    m_imageBounds = QRectF();

    const QList<IWindowListService::Window> windows = m_service->windowList(m_listOptions);
    auto data = std::make_shared<WindowListApplierData>();
    setWindowListData(data);
    for (const IWindowListService::Window &window : windows)
        WindowListApplierFunction(window, *data);
}

QVariantList CaptureWindowListController::getWindowList() const
{
    return m_windowListData ? m_windowListData->outputArray : QVariantList();
}

void CaptureWindowListController::createSingleWindowShot(quint32 windowId)
{
    m_windowImage = QImage();
    m_windowImage = m_service->windowImage(m_imageBounds, m_singleWindowListOptions, windowId, m_imageOptions);
}

const QImage &CaptureWindowListController::getSingleWindowRef() const
{
    return m_windowImage;
}

std::shared_ptr<CaptureWindowListController::WindowListApplierData> CaptureWindowListController::windowListData() const
{
    return m_windowListData;
}

void CaptureWindowListController::setWindowListData(std::shared_ptr<WindowListApplierData> data)
{
    m_windowListData = std::move(data);
}

void CaptureWindowListController::WindowListApplierFunction(const IWindowListService::Window &window,
                                                            WindowListApplierData &data)
{
    if (window.sharingState == IWindowListService::SharingNone || window.level != IWindowListService::NORMAL_LEVEL)
        return;
    QVariantMap entry;
    entry.insert(kAppNameKey, window.ownerName.isEmpty() ? kUnknownAppName : window.ownerName);
    entry.insert(kWindowOriginKey, QString::asprintf("%.0f/%.0f", window.bounds.x(), window.bounds.y()));
    entry.insert(kWindowSizeKey, QString::asprintf("%.0f*%.0f", window.bounds.width(), window.bounds.height()));
    entry.insert(kWindowIDKey, window.id);
    entry.insert(kWindowLevelKey, window.level);
    entry.insert(kWindowOrderKey, data.order);
    ++data.order;
    data.outputArray.append(entry);
}
