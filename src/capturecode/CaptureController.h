#pragma once

#include "capturecode/AppWindowInfo.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include <memory>

class CaptureControllerPrivate;
class CaptureWindowListController;
class IMainWindow;

// The list of application windows the instructor may capture, and the
// capture of one of them by its window id. GUI thread only.
class CaptureController
{
public:
    // Pictures smaller than this in either direction are not listed.
    static constexpr int MIN_WINDOW_PICTURE_WIDTH = 100;
    static constexpr int MIN_WINDOW_PICTURE_HEIGHT = 100;

    // folder: the folder that holds the application; window pictures are
    // saved below it when image capture logging is on.
    CaptureController(IMainWindow *mainWindow, QString folder);
    ~CaptureController();
    CaptureController(const CaptureController &) = delete;
    CaptureController &operator=(const CaptureController &) = delete;

    // Rebuilds the window list, front to back.
    void updateWindowList();
    // A picture of the window; null when it is closed or unknown.
    QPixmap captureImageByWindowId(unsigned int windowId);
    // Saves the record's picture as a PNG file in the image capture folder.
    void saveApplicationWindowImage(const int index, const AppWindowInfo &info);

    QStringList getCaptureImageFileNameList() const;
    QList<QPixmap> getCaptureImageList() const;
    QStringList getCaptureAppNameList() const;
    QList<unsigned int> getCaptureAppWindowIdList() const;
    // The list as the last updateWindowList built it.
    const QList<AppWindowInfo> &appWindowInfoList() const { return m_appWindowInfoList; }

private:
    QPixmap takeWindowPicture(unsigned int windowId);

    [[maybe_unused]] IMainWindow *m_mainWindow;
    QString m_folder;
    std::unique_ptr<CaptureControllerPrivate> d;
    std::unique_ptr<CaptureWindowListController> m_controller;
    QList<AppWindowInfo> m_appWindowInfoList;
    QPixmap m_lastPicture;
};
