#pragma once

#include <QImage>
#include <QList>
#include <QRectF>
#include <QString>
#include <QtGlobal>

// What the window-capture controller asks of the desktop's window services:
// the top-level windows front to back, and a picture of one window by its id.
// One implementation is selected for the whole process; tests install a
// recording one.
class IWindowListService
{
public:
    // Listing options (bits).
    enum ListOption : quint32 {
        ListAllWindows = 0,
        // Only windows currently shown.
        ListOnScreenOnly = 1u << 0,
        // Only the window named by id (pictures).
        ListIncludingWindow = 1u << 3,
        // Leave out the desktop itself (background and icon windows).
        ListExcludeDesktopElements = 1u << 4,
    };
    // Picture options (bits).
    enum ImageOption : quint32 {
        ImageDefault = 0,
        // The window alone, without frame or shadow.
        ImageBoundsIgnoreFraming = 1u << 0,
    };
    // Whether another application may picture the window.
    enum SharingState { SharingNone = 0, SharingReadOnly = 1, SharingReadWrite = 2 };

    // Window levels: only NORMAL_LEVEL is an ordinary application window.
    static constexpr int DESKTOP_LEVEL = -1000;
    static constexpr int NORMAL_LEVEL = 0;
    static constexpr int FLOATING_LEVEL = 3;
    static constexpr int DOCK_LEVEL = 20;
    static constexpr int POPUP_LEVEL = 101;

    struct Window
    {
        // The owning application's name; empty when the window has none.
        QString ownerName;
        quint32 id = 0;
        int level = NORMAL_LEVEL;
        int sharingState = SharingReadOnly;
        // In desktop coordinates.
        QRectF bounds;
    };

    virtual ~IWindowListService() = default;

    // The top-level windows, front to back; empty when no window list is
    // available.
    virtual QList<Window> windowList(quint32 listOptions) = 0;
    // A picture of the window; bounds null means the window's own bounds.
    // A null image when the window is gone, not shown or cannot be pictured.
    virtual QImage windowImage(const QRectF &bounds, quint32 listOptions, quint32 windowId, quint32 imageOptions) = 0;

    // Bounds that stand for "everything".
    static QRectF infiniteBounds();

    // The process-wide service: the one installed with setInstance, else the
    // Linux one on $DISPLAY (created on first use, kept until exit).
    static IWindowListService *instance();
    // Installs a service (not owned); null goes back to the Linux one.
    static void setInstance(IWindowListService *service);
};
