#include "util/UserPrivateFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace {

QString privateFolderText(const char *text)
{
    return QCoreApplication::translate("UserPrivateFolder", text);
}

} // namespace

bool UserPrivateFolder::isPrivate(const QString &path)
{
    struct stat st;
    return !path.isEmpty() && ::lstat(QFile::encodeName(path).constData(), &st) == 0 && S_ISDIR(st.st_mode)
           && st.st_uid == ::geteuid() && (st.st_mode & (S_IRWXG | S_IRWXO)) == 0;
}

QString UserPrivateFolder::fallbackIn(const QString &tempFolder)
{
    return QDir(tempFolder).filePath(QStringLiteral("quorix-duruv-%1").arg(::geteuid()));
}

QString UserPrivateFolder::locate(QString *problem)
{
    const QString runtime = QFile::decodeName(qgetenv("XDG_RUNTIME_DIR"));
    if (QDir::isAbsolutePath(runtime) && isPrivate(runtime))
        return QDir::cleanPath(runtime);

    const QString fallback = fallbackIn(QDir::tempPath());
    if (::mkdir(QFile::encodeName(fallback).constData(), S_IRWXU) != 0 && errno != EEXIST) {
        const int error = errno;
        if (problem)
            *problem =
                privateFolderText("%1 cannot be made (%2)").arg(fallback, QString::fromLocal8Bit(std::strerror(error)));
        return QString();
    }
    // Made by someone else before us, or loosened since: never used.
    if (!isPrivate(fallback)) {
        if (problem)
            *problem = privateFolderText("%1 is not a folder of your own that only you may enter").arg(fallback);
        return QString();
    }
    return fallback;
}
