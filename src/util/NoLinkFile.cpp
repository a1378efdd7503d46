#include "util/NoLinkFile.h"

#include <QDir>
#include <QFileInfo>
#include <QPixmap>
#include <QStringList>

#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

namespace {

class NoLinkDescriptor
{
public:
    explicit NoLinkDescriptor(int fd = -1)
        : m_fd(fd)
    {
    }
    ~NoLinkDescriptor()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    NoLinkDescriptor(const NoLinkDescriptor &) = delete;
    NoLinkDescriptor &operator=(const NoLinkDescriptor &) = delete;
    void reset(int fd)
    {
        if (m_fd >= 0)
            ::close(m_fd);
        m_fd = fd;
    }
    int get() const { return m_fd; }

private:
    int m_fd;
};

// Opens the plain file of this user's at `path`, walking down from `top`
// without following a link at any step; -1 when anything else is there.
int openWithoutLinks(const QString &top, const QString &path, int accessFlags)
{
    const QString relative = QDir(top).relativeFilePath(path);
    const QStringList parts = relative.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    if (parts.isEmpty() || parts.contains(QStringLiteral("..")))
        return -1;
    // Folders are only walked through: no read access to them is needed.
    NoLinkDescriptor folder(::open(QFile::encodeName(top).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    for (qsizetype i = 0; folder.get() >= 0 && i + 1 < parts.size(); ++i) {
        folder.reset(::openat(folder.get(), QFile::encodeName(parts.at(i)).constData(),
                              O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (folder.get() < 0)
        return -1;
    const int fd = ::openat(folder.get(), QFile::encodeName(parts.last()).constData(),
                            accessFlags | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, S_IRUSR | S_IWUSR);
    struct stat st;
    if (fd >= 0 && (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())) {
        ::close(fd);
        return -1;
    }
    return fd;
}

bool sameFile(int a, int b)
{
    struct stat first;
    struct stat second;
    return ::fstat(a, &first) == 0 && ::fstat(b, &second) == 0 && first.st_dev == second.st_dev
           && first.st_ino == second.st_ino;
}

} // namespace

bool NoLinkFile::open(QFile &file, QIODevice::OpenMode mode, const QString &trustedFolder)
{
    // Without a name the file layer refuses, and says so.
    if (file.fileName().isEmpty())
        return file.open(mode);
    if (!(mode & QIODevice::WriteOnly))
        return false;
    const QString path = QFileInfo(file.fileName()).absoluteFilePath();
    const QString top = trustedFolder.isEmpty() ? QFileInfo(path).absolutePath() : QDir(trustedFolder).absolutePath();
    const bool truncate = (mode & QIODevice::Truncate) || !(mode & (QIODevice::Append | QIODevice::ReadOnly));
    // QFile empties a file it opens write-only: opened read-write, the file is
    // emptied here, once it is known to be the one checked.
    const QIODevice::OpenMode openMode = truncate ? (mode | QIODevice::ReadOnly) & ~QIODevice::Truncate : mode;
    const NoLinkDescriptor checked(openWithoutLinks(top, path, (openMode & QIODevice::ReadOnly) ? O_RDWR : O_WRONLY));
    if (checked.get() < 0)
        return false;
    // The name is a plain file of ours now; what QFile opens must be that
    // very file, or something was swapped in meanwhile.
    if (!file.open(openMode))
        return false;
    if (!sameFile(checked.get(), file.handle()) || (truncate && !file.resize(0))) {
        file.close();
        return false;
    }
    return true;
}

bool NoLinkFile::savePicture(const QPixmap &picture, const QString &path, const char *format,
                             const QString &trustedFolder)
{
    QFile file(path);
    return open(file, QIODevice::WriteOnly | QIODevice::Truncate, trustedFolder) && picture.save(&file, format);
}
