#pragma once

#include <QObject>

#include <functional>

class QPixmap;
class QScreen;
class QWidget;

// The one service that turns a screen into a picture; shared by both
// toolbars, the capture chooser and the vote engine's state machine.
class IScreenshot : public QObject
{
    Q_OBJECT

public:
    // The kind of a saved picture: 0 a question, 2 a demographics question,
    // anything else a chart. The fixed underlying type makes any number a
    // valid value, so an unknown one arriving from a caller is well defined.
    enum ShotType : int { QuestionShot = 0, ChartShot = 1, DemographicsShot = 2 };
    Q_ENUM(ShotType)

    using QObject::QObject;
    ~IScreenshot() override;

    using Grabbed = std::function<void(bool ok, const QPixmap &picture)>;
    // GUI thread: the answer and picture of takeScreenShotOfScreen(screen),
    // or for a null screen of takeScreenshot(window), handed to `done` on
    // the GUI thread. Here at once; a service that grabs off the GUI thread
    // answers later through context's event queue, and never once context
    // is gone.
    virtual void grabInBackground(QScreen *screen, QWidget *window, QObject *context, Grabbed done);

public slots:
    // A grab of the whole screen the window lies on; true in every case, a
    // failed grab leaves a null picture.
    virtual bool takeScreenshot(QWidget *window, QPixmap &screenshotPicture) = 0;
    // Grabs the window's screen and saves it from the stored values on a
    // thread of its own.
    virtual void takeScreenshotOnStartFromStoredData(QWidget *window) = 0;
    // A grab of the whole screen; false, picture untouched, for a null screen.
    virtual bool takeScreenShotOfScreen(QScreen *screen, QPixmap &screenshotPicture) = 0;
};
