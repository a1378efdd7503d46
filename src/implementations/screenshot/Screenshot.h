#pragma once

#include "implementations/DemographicsQuestion.h"
#include "implementations/screenshot/IScreenshot.h"

#include <QImage>
#include <QPixmap>
#include <QString>
#include <QtGlobal>

// Grabs screens with QScreen::grabWindow. Where the platform cannot grab
// (no window system, or nothing on the offscreen screen), the picture
// stays null and callers see the failure through isNull().
class Screenshot : public IScreenshot
{
    Q_OBJECT

public:
    explicit Screenshot(QObject *parent = nullptr);
    ~Screenshot() override;

    bool takeScreenshot(QWidget *window, QPixmap &screenshotPicture) override;
    void takeScreenshotOnStartFromStoredData(QWidget *window) override;
    bool takeScreenShotOfScreen(QScreen *screen, QPixmap &screenshotPicture) override;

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
    quint32 m_storedNumber = 0;
    QString m_storedFolder;
    QString m_storedPrefix;
};
