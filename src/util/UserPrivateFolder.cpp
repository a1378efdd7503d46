/*
 * Finds a folder that only this user may enter, trying the runtime folder first and then one below
 * the state folder, which it makes when missing. UserPrivateFolder::locate() runs the steps and
 * puts both candidates to the same isPrivate() test; fallback() only works out a path and makes
 * nothing.
 */
#include "util/UserPrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSysInfo>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString privateFolderText(const char *text)
{
    return QCoreApplication::translate("UserPrivateFolder", text);
}

QString stateHome()
{
    const QString state = QFile::decodeName(qgetenv("XDG_STATE_HOME"));
    // An unset or relative value is passed over.
    if (QDir::isAbsolutePath(state))
        return QDir::cleanPath(state);
    const QString home = QDir::homePath();
    // Qt gives the root folder when no home is known.
    if (home.isEmpty() || home == QDir::rootPath())
        return QString();
    return QDir(home).filePath(QStringLiteral(".local/state"));
}

// Makes the folder and each missing folder above it owner-only; one that
// exists is left as it is. False with errno set when one cannot be made.
bool makeOwnerOnlyPath(const QString &path)
{
    QString made;
    for (const QString &part : QDir::cleanPath(path).split(QLatin1Char('/'))) {
        made += part + QLatin1Char('/');
        // The part before the leading slash is empty. For "/a/b" the folders tried are "/a/" and
        // "/a/b/".
        if (part.isEmpty())
            continue;
        // A plain file in the way also gives EEXIST; the next mkdir or the caller's isPrivate()
        // then refuses it.
        if (::mkdir(QFile::encodeName(made).constData(), S_IRWXU) != 0 && errno != EEXIST)
            return false;
    }
    return true;
}

} // namespace

bool UserPrivateFolder::isPrivate(const QString &path)
{
    struct stat st;
    // Any group or other bit fails: 0700 passes, 0750 does not.
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString UserPrivateFolder::fallback()
{
    const QString state = stateHome();
    if (state.isEmpty())
        return QString();
    QString machine = QString::fromLatin1(QSysInfo::machineUniqueId().toHex().left(16));
    if (machine.isEmpty())
        machine = QStringLiteral("local");
    return QDir(state).filePath(QStringLiteral("quorix-duruv/locks-%1").arg(machine));
}

QString UserPrivateFolder::locate(QString *problem)
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(runtime) && isPrivate(runtime))
        return QDir::cleanPath(runtime);

    const QString folder = fallback();
    if (folder.isEmpty()) {
        if (problem)
            *problem = privateFolderText("you have no home folder");
        return QString();
    }
    if (!makeOwnerOnlyPath(folder)) {
        // Saved at once, since building the message may change errno.
        const int error = errno;
        if (problem)
            *problem =
                privateFolderText("%1 cannot be made (%2)").arg(folder, QString::fromLocal8Bit(std::strerror(error)));
        return QString();
    }
    // Loosened since, or not a folder: never used.
    if (!isPrivate(folder)) {
        if (problem)
            *problem = privateFolderText("%1 is not a folder of your own that only you may enter").arg(folder);
        return QString();
    }
    return folder;
}
