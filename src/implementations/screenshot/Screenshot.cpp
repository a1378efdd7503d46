#include "implementations/screenshot/Screenshot.h"

#include "util/qxlog.h"

#include <QGuiApplication>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <thread>

namespace {

// The window's screen, with its place among the application's screens
// written to the debug log.
QScreen *screenshotScreenOfWindow(QWidget *window)
{
    QScreen *screen = window ? window->screen() : nullptr;
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int index = screens.indexOf(screen);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "screen index=" << (index < 0 ? 0 : index)
                                  << "screens count=" << screens.size();
    return screen;
}

} // namespace

Screenshot::Screenshot(QObject *parent)
    : IScreenshot(parent)
{
}

Screenshot::~Screenshot() = default;

QPixmap Screenshot::grabScreen(QScreen *screen)
{
    if (!screen)
        return QPixmap();
    const QRect screenRect = screen->geometry();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "screenRect=" << screenRect;
    return screen->grabWindow(0, screenRect.x(), screenRect.y(), screenRect.right() - screenRect.left() + 1,
                              screenRect.bottom() - screenRect.top() + 1);
}

bool Screenshot::takeScreenshot(QWidget *window, QPixmap &screenshotPicture)
{
    screenshotPicture = grabScreen(screenshotScreenOfWindow(window));
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "takeScreenshot() " << screenshotPicture;
    return true;
}

bool Screenshot::takeScreenShotOfScreen(QScreen *screen, QPixmap &screenshotPicture)
{
    if (!screen)
        return false;
    screenshotPicture = grabScreen(screen);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "takeScreenShotOfScreen() " << screenshotPicture;
    return true;
}

void Screenshot::takeScreenshotOnStartFromStoredData(QWidget *window)
{
    m_storedPicture = grabScreen(screenshotScreenOfWindow(window));
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "takeScreenshotOnStart() " << m_storedPicture;

    // Pixmaps belong to the GUI thread: the thread gets an image of its own.
    const QImage image = m_storedPicture.toImage();
    std::thread(&Screenshot::saveScreenshotImage, m_storedFolder, m_storedPrefix, image, QuestionShot, m_storedNumber,
                0, DemographicsQuestion())
        .detach();
}

void Screenshot::setStoredData(const QString &folder, const QString &prefix, quint32 number)
{
    m_storedFolder = folder;
    m_storedPrefix = prefix;
    m_storedNumber = number;
}

QString Screenshot::screenshotFileName(const QString &folder, const QString &prefix, IScreenshot::ShotType shot,
                                       unsigned int number, int demographicsNumber,
                                       const DemographicsQuestion &question)
{
    if (folder.isEmpty())
        return QString();
    const QString letter = shot == QuestionShot ? QStringLiteral("Q") : QStringLiteral("C");
    const QString extension = QStringLiteral("jpg");
    // One arg() call each, so a "%" in the prefix or the id is never filled in.
    const QString name = shot == DemographicsShot
                             ? QStringLiteral("%1_%2%3_D%4_ID%5.%6")
                                   .arg(prefix, letter, QString::number(number), QString::number(demographicsNumber),
                                        question.id(), extension)
                             : QStringLiteral("%1_%2%3.%4").arg(prefix, letter, QString::number(number), extension);
    return folder + QStringLiteral("/Images/") + name;
}

void Screenshot::saveScreenshot(const QString &folder, const QString &prefix, QPixmap &picture,
                                IScreenshot::ShotType shot, unsigned int number, int demographicsNumber,
                                DemographicsQuestion question)
{
    saveScreenshotImage(folder, prefix, picture.toImage(), shot, number, demographicsNumber, question);
}

void Screenshot::saveScreenshotImage(const QString &folder, const QString &prefix, const QImage &image,
                                     IScreenshot::ShotType shot, unsigned int number, int demographicsNumber,
                                     const DemographicsQuestion &question)
{
    if (folder.isEmpty()) {
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "Session Mode";
        return;
    }
    const QString fileName = screenshotFileName(folder, prefix, shot, number, demographicsNumber, question);
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "saveScreenshot() fileName=" << fileName;
    if (image.save(fileName, "jpg"))
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "saveScreenshot() succeeded to save screen shot picture";
    else
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "saveScreenshot() failed to save screen shot picture";
}
