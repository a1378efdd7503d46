#include "util/IMainWindow.h"

#include "util/qxlog.h"

#include <QCoreApplication>
#include <QDir>

int IMainWindow::BRANCH_SELECTION = 4;
QString IMainWindow::g_webUrl;
IMainWindow *IMainWindow::g_singleton = nullptr;

QString workingFolderFromAppDir(const QString &appDir)
{
    QString path = appDir;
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
    QDir::setCurrent(working);
    return working;
}
