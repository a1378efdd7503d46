#pragma once
// A window-list service with a scripted list of windows and pictures, which
// records every call. It installs itself as the process's service while it
// lives.

#include "platforms/IWindowListService.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QList>
#include <QRectF>
#include <QSize>
#include <QString>

class WindowListRecorder : public IWindowListService
{
public:
    struct Shot
    {
        QRectF bounds;
        quint32 listOptions;
        quint32 windowId;
        quint32 imageOptions;
    };

    WindowListRecorder() { IWindowListService::setInstance(this); }
    ~WindowListRecorder() override { IWindowListService::setInstance(nullptr); }
    WindowListRecorder(const WindowListRecorder &) = delete;
    WindowListRecorder &operator=(const WindowListRecorder &) = delete;

    // Appends a window (behind the ones added before) whose picture has the
    // given size (an empty size: no picture) and colour.
    void addWindow(const QString &owner, quint32 id, QSize picture, int level = NORMAL_LEVEL,
                   int sharing = SharingReadOnly, QColor colour = Qt::darkCyan)
    {
        windows.append({owner, id, level, sharing, QRectF(QPointF(10 * id, 20 * id), QSizeF(picture))});
        if (!picture.isEmpty()) {
            QImage image(picture, QImage::Format_RGB32);
            image.fill(colour);
            pictures.insert(id, image);
        }
    }

    QList<Window> windowList(quint32 listOptions) override
    {
        listCalls.append(listOptions);
        return windows;
    }
    QImage windowImage(const QRectF &bounds, quint32 listOptions, quint32 windowId, quint32 imageOptions) override
    {
        shots.append({bounds, listOptions, windowId, imageOptions});
        return pictures.value(windowId);
    }

    QList<Window> windows;
    QHash<quint32, QImage> pictures;
    QList<quint32> listCalls;
    QList<Shot> shots;
};
