/*
 * Holds the process-wide server selection and window pointer, picks the live-channel defaults by
 * that selection, and derives the working folder from the executable's place.
 */
#include "util/IMainWindow.h"

#include "util/qxlog.h"

#include <QCoreApplication>
#include <QDir>

int IMainWindow::BRANCH_SELECTION = 4;
QString IMainWindow::g_webUrl;
clsPublishedPointer<IMainWindow> IMainWindow::g_singleton;

const QString IMainWindow::PUSHER_KEY_DEV;
const QString IMainWindow::PUSHER_KEY_PROD;
const QString IMainWindow::PUSHER_CLUSTER_DEV;
const QString IMainWindow::PUSHER_CLUSTER_PROD;

namespace {
// Selections 1 to 4 (QA, development, beta, production); any other selection
// takes the development value.
const QString &serverSetValue(const QString &dev, const QString &prod)
{
    // Read at each call, so a changed selection takes effect on the next one.
    return IMainWindow::BRANCH_SELECTION == 4 ? prod : dev;
}
} // namespace

QString IMainWindow::getCurrentPusherKey() const
{
    return serverSetValue(PUSHER_KEY_DEV, PUSHER_KEY_PROD);
}

QString IMainWindow::getCurrentPusherCluster() const
{
    return serverSetValue(PUSHER_CLUSTER_DEV, PUSHER_CLUSTER_PROD);
}

QString workingFolderFromAppDir(const QString &appDir)
{
    QString path = appDir;
    // "/Apps/X.app/Contents/MacOS" ends as "/Apps"; a shallow "/a/b" becomes "/a", then empty,
    // where the missing slash stops the loop.
    for (int i = 0; i < 3; ++i) {
        const int cut = path.lastIndexOf(QLatin1Char('/'));
        if (cut < 0)
            break;
        path.truncate(cut);
    }
    return path;
}

QString IMainWindow::getWorkingFolderPath()
{
    const QString appDir = QCoreApplication::applicationDirPath();
    qCDebug(qxCategory) << "getWorkingFolderPath() appdir=" << appDir;
    const QString working = workingFolderFromAppDir(appDir);
    // Process-wide: after each call, relative paths anywhere resolve against this folder.
    QDir::setCurrent(working);
    return working;
}
