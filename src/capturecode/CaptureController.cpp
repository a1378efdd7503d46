#include "capturecode/CaptureController.h"

#include "platforms/CaptureWindowListController.h"
#include "util/NoLinkFile.h"
#include "util/qxlog.h"

#include <QDebug>
#include <QImage>
#include <QVariantMap>

class CaptureControllerPrivate
{};

namespace {

// The application name comes from other programs: keep it to one file name.
QString captureFileNamePart(const QString &applicationName)
{
    QString part = applicationName;
    part.replace(QLatin1Char('/'), QLatin1Char('_'));
    part.replace(QLatin1Char('\\'), QLatin1Char('_'));
    part.replace(QChar(u'\0'), QLatin1Char('_'));
    return part;
}

QString captureFileName(const AppWindowInfo &info, int number)
{
    // One arg() call, so a "%" in the name is never filled in.
    return QStringLiteral("%1_%2_%3.%4")
        .arg(captureFileNamePart(info.applicationName), QString::number(info.windowId), QString::number(number),
             QStringLiteral("png"));
}

} // namespace

CaptureController::CaptureController(IMainWindow *mainWindow, QString folder)
    : m_mainWindow(mainWindow)
    , m_folder(std::move(folder))
    , d(std::make_unique<CaptureControllerPrivate>())
    , m_controller(std::make_unique<CaptureWindowListController>())
{
    m_controller->init();
}

CaptureController::~CaptureController() = default;

void CaptureController::updateWindowList()
{
    m_controller->updateWindowList();
    m_lastPicture = QPixmap();
    m_appWindowInfoList.clear();

    const QVariantList entries = m_controller->getWindowList();
    qCDebug(qxCategory) << "count=" << entries.size();
    if (entries.isEmpty())
        return;
    for (int i = 0; i < entries.size(); ++i) {
        const QVariantMap entry = entries.at(i).toMap();
        AppWindowInfo info;
        info.applicationName = entry.value(kAppNameKey).toString();
        info.windowId = entry.value(kWindowIDKey).toUInt();
        qCDebug(qxCategory) << "appName=" << info.applicationName;
        qCDebug(qxCategory) << "windowID=" << info.windowId;

        m_lastPicture = takeWindowPicture(info.windowId);
        info.image = m_lastPicture;
        qDebug() << "app image capture size:" << m_lastPicture.size();

        if (m_lastPicture.width() >= MIN_WINDOW_PICTURE_WIDTH && m_lastPicture.height() >= MIN_WINDOW_PICTURE_HEIGHT) {
            if (bLogFileOn && bImageCaptureFilePresent)
                saveApplicationWindowImage(i, info);
            m_appWindowInfoList.append(info);
        } else {
            qCDebug(qxCategory) << "skipping this app";
        }
    }
}

QPixmap CaptureController::captureImageByWindowId(unsigned int windowId)
{
    return takeWindowPicture(windowId);
}

QPixmap CaptureController::takeWindowPicture(unsigned int windowId)
{
    // The shot and the read of the kept picture stay back to back.
    m_controller->createSingleWindowShot(windowId);
    return QPixmap::fromImage(m_controller->getSingleWindowRef());
}

void CaptureController::saveApplicationWindowImage(const int index, const AppWindowInfo &info)
{
    const QString path =
        m_folder + QLatin1Char('/') + QX_IMAGECAPTUREFOLDER_NAME + QLatin1Char('/') + captureFileName(info, index);
    qDebug() << "fileName=" << path;
    if (!NoLinkFile::savePicture(info.image, path, "PNG", m_folder))
        qDebug() << "saveApplicationWindowImage() failed to save application window image";
}

QStringList CaptureController::getCaptureImageFileNameList() const
{
    QStringList names;
    for (int p = 0; p < m_appWindowInfoList.size(); ++p) {
        const QString name = m_folder + QLatin1Char('/') + captureFileName(m_appWindowInfoList.at(p), p);
        qCDebug(qxCategory) << "fileName=" << name;
        names.append(name);
    }
    return names;
}

QList<QPixmap> CaptureController::getCaptureImageList() const
{
    QList<QPixmap> images;
    for (const AppWindowInfo &info : m_appWindowInfoList)
        images.append(info.image);
    return images;
}

QStringList CaptureController::getCaptureAppNameList() const
{
    QStringList names;
    for (const AppWindowInfo &info : m_appWindowInfoList)
        names.append(info.applicationName);
    return names;
}

QList<unsigned int> CaptureController::getCaptureAppWindowIdList() const
{
    QList<unsigned int> ids;
    for (const AppWindowInfo &info : m_appWindowInfoList)
        ids.append(info.windowId);
    return ids;
}
