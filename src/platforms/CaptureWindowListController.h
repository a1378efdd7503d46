#pragma once

#include "platforms/IWindowListService.h"

#include <QImage>
#include <QRectF>
#include <QString>
#include <QVariantList>

#include <memory>

// Keys of one window entry of the list.
extern const QString kAppNameKey;
extern const QString kWindowOriginKey;
extern const QString kWindowSizeKey;
extern const QString kWindowIDKey;
extern const QString kWindowLevelKey;
extern const QString kWindowOrderKey;
// The application name of a window without owner name.
extern const QString kUnknownAppName;

// Lists the windows another application may picture at the normal level, and
// pictures one window at a time. Keeps its options and the last picture.
class CaptureWindowListController
{
public:
    // The collector of one enumeration.
    struct WindowListApplierData
    {
        // One QVariantMap per kept window.
        QVariantList outputArray;
        // The position the next kept window gets.
        int order = 0;
    };

    // service null: the process's window-list service.
    explicit CaptureWindowListController(IWindowListService *service = nullptr);

    // Options for the first listing: shown windows only, unframed bounds.
    void init();
    // Lists the windows afresh (all of them, shown or not, without the desktop).
    void updateWindowList();
    // The entries of the last listing.
    QVariantList getWindowList() const;
    // Replaces the kept picture with one of the window (null when none can be taken).
    void createSingleWindowShot(quint32 windowId);
    // The kept picture; valid until the next shot.
    const QImage &getSingleWindowRef() const;

    std::shared_ptr<WindowListApplierData> windowListData() const;
    void setWindowListData(std::shared_ptr<WindowListApplierData> data);

    // Keeps the window in the collector when it is shareable and at the normal level.
    static void WindowListApplierFunction(const IWindowListService::Window &window, WindowListApplierData &data);

private:
    IWindowListService *m_service;
    quint32 m_listOptions = IWindowListService::ListAllWindows;
    quint32 m_singleWindowListOptions = IWindowListService::ListAllWindows;
    quint32 m_imageOptions = IWindowListService::ImageDefault;
    QRectF m_imageBounds;
    QImage m_windowImage;
    std::shared_ptr<WindowListApplierData> m_windowListData;
};
