/*
 * Turns a screen into a pixmap through Qt on the calling thread, or reads the same area as an
 * image on a one-thread pool, and saves pictures as JPEG files. A background grab goes from
 * grabInBackground to the pool, then through ScreenshotDelivery::post to the context's event
 * queue, where the image becomes a pixmap and the callback runs. Both threads share the delivery
 * object, whose mutex guards the context pointer. For the stored-data path setStoredData has to
 * come first, since an empty folder makes the saving thread return without writing.
 */
#include "implementations/screenshot/Screenshot.h"

#include "platforms/X11Connection.h"
#include "util/PoolTask.h"
#include "util/postGatedCall.h"
#include "util/qxlog.h"

#include <QGuiApplication>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <memory>
#include <mutex>
#include <thread>

namespace {

// The window's screen, with its place among the application's screens
// written to the debug log.
QScreen *screenshotScreenOfWindow(QWidget *window)
{
    QScreen *screen = window ? window->screen() : nullptr;
    const QList<QScreen *> screens = QGuiApplication::screens();
    const int index = screens.indexOf(screen);
    // A screen missing from the list has index -1 and is logged as 0, so 0 can mean the first
    // screen or none.
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "screen index=" << (index < 0 ? 0 : index)
                                  << "screens count=" << screens.size();
    return screen;
}

// A background grab's way back: the grabbing thread posts its image to the
// caller's context only while the context lives; what the image is handed
// to stays on the GUI thread.
struct ScreenshotDelivery
{
    std::mutex lock;
    QObject *context = nullptr;               // under lock; cleared as the context goes
    QMetaObject::Connection watch;            // GUI thread
    std::function<void(const QImage &)> then; // GUI thread

    // The grabbing thread.
    void post(const std::shared_ptr<ScreenshotDelivery> &self, const QImage &image)
    {
        // Held across the posting as well: the destroyed handler takes the same lock, so the
        // context cannot go between the check and the post.
        const std::lock_guard<std::mutex> held(lock);
        if (!context)
            return;
        postGatedCall(context, [self, image] {
            QObject::disconnect(self->watch);
            self->watch = QMetaObject::Connection();
            // Moved to a local, so the callback and what it captured are released on the GUI
            // thread when this call ends.
            const auto then = std::move(self->then);
            self->then = nullptr;
            if (then)
                then(image);
        });
    }
};

} // namespace

Screenshot::Screenshot(QObject *parent, QByteArray grabDisplay)
    : IScreenshot(parent)
    , m_grabDisplay(std::move(grabDisplay))
{
    m_grabs.setMaxThreadCount(1);
}

QByteArray Screenshot::windowSystemDisplay()
{
    // An empty name, from another platform or an unset DISPLAY, sends grabInBackground down the
    // synchronous path.
    return QGuiApplication::platformName() == QLatin1String("xcb") ? qgetenv("DISPLAY") : QByteArray();
}

Screenshot::~Screenshot() = default;

QPixmap Screenshot::grabScreen(QScreen *screen)
{
    if (!screen)
        return QPixmap();
    const QRect screenRect = screen->geometry();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "screenRect=" << screenRect;
    // QRect::right() is left + width - 1, hence the + 1: a screen 1920 wide at x = 1920 has right
    // 3839, and 3839 - 1920 + 1 = 1920.
    return screen->grabWindow(0, screenRect.x(), screenRect.y(), screenRect.right() - screenRect.left() + 1,
                              screenRect.bottom() - screenRect.top() + 1);
}

bool Screenshot::takeScreenshot(QWidget *window, QPixmap &screenshotPicture)
{
    // Without a screen this replaces the caller's picture with a null one, where
    // takeScreenShotOfScreen leaves it alone.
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

void Screenshot::grabInBackground(QScreen *screen, QWidget *window, QObject *context, Grabbed done)
{
    QScreen *target = screen ? screen : screenshotScreenOfWindow(window);
    const QByteArray display = m_grabDisplay;
    // The pool path needs a screen, a context to post to and a display name. It also needs ratio
    // 1.0, because the geometry is in Qt's device-independent units: at ratio 2.0 a width of 960
    // stands for 1920 real pixels.
    if (!target || !context || display.isEmpty() || target->devicePixelRatio() != 1.0) {
        // Passes the caller's screen, not target, so a null one still takes the window path with
        // its own result.
        IScreenshot::grabInBackground(screen, window, context, std::move(done));
        return;
    }
    const QRect area = target->geometry();
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "screenRect=" << area;
    auto delivery = std::make_shared<ScreenshotDelivery>();
    delivery->context = context;
    // A strong pointer in the slot would keep the delivery and its callback alive until the slot
    // is disconnected.
    const std::weak_ptr<ScreenshotDelivery> watched = delivery;
    delivery->watch = QObject::connect(context, &QObject::destroyed, [watched] {
        const auto gone = watched.lock();
        if (!gone)
            return;
        // Waits out a post in progress. Later posts then find no context, and a call already
        // queued finds no callback.
        const std::lock_guard<std::mutex> held(gone->lock);
        gone->context = nullptr;
        // What the GUI thread holds goes here, not with the grabbing thread.
        gone->then = nullptr;
        gone->watch = QMetaObject::Connection();
    });
    // Becomes null if the screen is deleted before the image arrives. Whether the caller chose it
    // is kept as a bool, since the raw pointer may dangle by then.
    const QPointer<QScreen> grabbed(target);
    const bool ofChosenScreen = screen != nullptr;
    delivery->then = [grabbed, ofChosenScreen, done = std::move(done)](const QImage &image) {
        // Stays null when the image is null and the screen is gone; a grab by window still reports
        // true then, as takeScreenshot does.
        QPixmap picture;
        if (!image.isNull())
            picture = QPixmap::fromImage(image);
        else if (grabbed)
            picture = grabScreen(grabbed); // a layout of the display's own: Qt converts it
        qCDebug(qxCategory).noquote() << "grabInBackground() " << picture;
        // A chosen screen unplugged meanwhile fails as a missing one does.
        done(!ofChosenScreen || grabbed, picture);
    };
    // The task's own shared pointer keeps the delivery alive after this method returns. Display
    // and area are copies, so the task touches neither the QScreen nor a member.
    startOnPool(m_grabs,
                [delivery, display, area] { delivery->post(delivery, X11Connection::grabArea(display, area)); });
}

void Screenshot::takeScreenshotOnStartFromStoredData(QWidget *window)
{
    m_storedPicture = grabScreen(screenshotScreenOfWindow(window));
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "takeScreenshotOnStart() " << m_storedPicture;

    // Pixmaps belong to the GUI thread: the thread gets an image of its own.
    const QImage image = m_storedPicture.toImage();
    // The saving method is static and std::thread copies its arguments, so the detached thread
    // does not touch this object and may outlive it. Nothing waits for the file.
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
    // A demographics shot gets the letter C too: prefix "S1", number 3, demographics number 2 and
    // id "7" give S1_C3_D2_ID7.jpg, while question 3 gives S1_Q3.jpg.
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
    // Encodes and writes on the calling thread, which waits for both.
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
    // QImage::save creates no directories, so a missing Images folder makes it fail, as does a
    // null image. The result goes to the log alone.
    if (image.save(fileName, "jpg"))
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "saveScreenshot() succeeded to save screen shot picture";
    else
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "saveScreenshot() failed to save screen shot picture";
}
