#pragma once
// The system's opener the application starts (xdg-open on PATH) made one that
// writes what it is given into a file of the case, so a case sees every
// address handed to the desktop.

#include <QDir>
#include <QFile>
#include <QProcessEnvironment>
#include <QString>

// Puts the recording opener first on `environment`'s PATH; returns the file
// it writes into (empty when it could not be made). The file exists only once
// the desktop was given an address.
inline QString recordDesktopOpener(const QString &caseFolder, QProcessEnvironment &environment)
{
    const QString bin = caseFolder + QStringLiteral("/bin");
    const QString openedFile = caseFolder + QStringLiteral("/desktop-opened.txt");
    QFile opener(bin + QStringLiteral("/xdg-open"));
    if (!QDir().mkpath(bin) || !opener.open(QIODevice::WriteOnly))
        return QString();
    opener.write(QStringLiteral("#!/bin/sh\nprintf '%s\\n' \"$*\" >> '%1'\n").arg(openedFile).toUtf8());
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    environment.insert(QStringLiteral("PATH"), bin + QLatin1Char(':') + qEnvironmentVariable("PATH"));
    return openedFile;
}
