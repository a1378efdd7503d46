#pragma once

#include "implementations/DemographicsQuestion.h"
#include "implementations/screenshot/IScreenshot.h"

#include <QByteArray>
#include <QImage>
#include <QPixmap>
#include <QString>
#include <QThreadPool>
#include <QtGlobal>

// Grabs screens with QScreen::grabWindow, or on an X display off the GUI
// thread (grabInBackground). Where the platform cannot grab
// (no window system, or nothing on the offscreen screen), the picture
// stays null and callers see the failure through isNull().
class Screenshot : public IScreenshot
{
    Q_OBJECT

public:
    // grabDisplay: the X display the background grabs read, empty for none
    // (they then grab through Qt at once); by default the window system's
    // own when it is X.
    explicit Screenshot(QObject *parent = nullptr, QByteArray grabDisplay = windowSystemDisplay());
    static QByteArray windowSystemDisplay();
    ~Screenshot() override;

    bool takeScreenshot(QWidget *window, QPixmap &screenshotPicture) override;
    void takeScreenshotOnStartFromStoredData(QWidget *window) override;
    bool takeScreenShotOfScreen(QScreen *screen, QPixmap &screenshotPicture) override;
    // On an X display the screen's pixels are read on a thread of its own,
    // over a connection of its own: the whole screen's image takes the
    // server tens of milliseconds, which the GUI thread would wait out.
    void grabInBackground(QScreen *screen, QWidget *window, QObject *context, Grabbed done) override;

    // Writes the picture as a JPEG file below folder/Images; the body of the
    // saving thread.
    void saveScreenshot(const QString &folder, const QString &prefix, QPixmap &picture, IScreenshot::ShotType shot,
                        unsigned int number, int demographicsNumber, DemographicsQuestion question);
    // The file saveScreenshot writes; empty when the folder is empty.
    static QString screenshotFileName(const QString &folder, const QString &prefix, IScreenshot::ShotType shot,
                                      unsigned int number, int demographicsNumber,
                                      const DemographicsQuestion &question);

    // What the saving of takeScreenshotOnStartFromStoredData uses.
    void setStoredData(const QString &folder, const QString &prefix, quint32 number);
    QPixmap storedPicture() const { return m_storedPicture; }

private:
    static QPixmap grabScreen(QScreen *screen);
    static void saveScreenshotImage(const QString &folder, const QString &prefix, const QImage &image,
                                    IScreenshot::ShotType shot, unsigned int number, int demographicsNumber,
                                    const DemographicsQuestion &question);

    QPixmap m_storedPicture;
    // One grab at a time; a grab still running when the service goes is
    // waited for.
    QThreadPool m_grabs;
    const QByteArray m_grabDisplay;
    quint32 m_storedNumber = 0;
    QString m_storedFolder;
    QString m_storedPrefix;
};
