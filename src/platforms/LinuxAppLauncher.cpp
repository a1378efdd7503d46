#include "platforms/LinuxAppLauncher.h"

#include <QProcess>

bool LinuxAppLauncher::startDetached(const QString &program, const QStringList &arguments, const QString &workingFolder)
{
    return QProcess::startDetached(program, arguments, workingFolder);
}
