/*
 * Supplies the synchronous fallback grab: it calls one of the two virtual grabs and runs the
 * callback before returning.
 */
#include "implementations/screenshot/IScreenshot.h"

#include <QPixmap>

IScreenshot::~IScreenshot() = default;

void IScreenshot::grabInBackground(QScreen *screen, QWidget *window, QObject *context, Grabbed done)
{
    Q_UNUSED(context);
    QPixmap picture;
    const bool ok = screen ? takeScreenShotOfScreen(screen, picture) : takeScreenshot(window, picture);
    done(ok, picture);
}
