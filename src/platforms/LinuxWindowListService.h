#pragma once

#include "platforms/IWindowListService.h"

#include <QByteArray>
#include <QSize>
#include <QtGlobal>

#include <array>

struct xcb_connection_t;

// The window list of an X display, read with the core protocol. When a
// window manager publishes its stacking list of client windows that list is
// used (minimised windows included); otherwise the shown top-level windows of
// the root, without the override-redirect ones (menus, tooltips). X has no
// sharing state, so every window is shareable. Pictures are taken from the
// window itself, never its frame, as far as it lies on the screen; a window
// that is gone or not shown has no picture.
class LinuxWindowListService : public IWindowListService
{
public:
    // displayName as in $DISPLAY; empty: no display, so no window list.
    explicit LinuxWindowListService(QByteArray displayName = qgetenv("DISPLAY"));
    ~LinuxWindowListService() override;
    LinuxWindowListService(const LinuxWindowListService &) = delete;
    LinuxWindowListService &operator=(const LinuxWindowListService &) = delete;

    QList<Window> windowList(quint32 listOptions) override;
    QImage windowImage(const QRectF &bounds, quint32 listOptions, quint32 windowId, quint32 imageOptions) override;

private:
    enum Atom {
        ClientListStacking,
        WmWindowType,
        WmWindowTypeDock,
        WmWindowTypeDesktop,
        WmState,
        WmStateAbove,
        AtomCount
    };

    bool connectDisplay();
    // Client windows bottom to top; false when no window manager publishes them.
    bool stackedClients(QList<quint32> &ids);
    // Shown, not override-redirect children of the root, bottom to top.
    QList<quint32> shownRootChildren();
    void reportUnavailable(const QString &why);
    void reportUnsupported(const QString &what);

    QByteArray m_displayName;
    xcb_connection_t *m_connection = nullptr;
    quint32 m_root = 0;
    QSize m_screenSize;
    std::array<quint32, AtomCount> m_atoms{};
    bool m_unavailableReported = false;
    bool m_unsupportedReported = false;
};
