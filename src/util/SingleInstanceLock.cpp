/*
 * Tells whether another instance runs by taking exclusive flock locks on files named after the
 * user and a key. acquire() goes through the name forms in order, lockForm() opens, checks and
 * locks one file, and the descriptors in m_held keep the locks until release(). A file that is not
 * the user's own is passed over, so one lock is enough for success, while a single form locked
 * elsewhere means already running. On CannotCheck, m_folder and m_problem hold what
 * cannotCheckText() then shows.
 */
#include "util/SingleInstanceLock.h"

#include "util/UserPrivateFolder.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QStringList>

#include <sys/file.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("SingleInstanceLock", text);
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

bool isOurs(const struct stat &st)
{
    return S_ISREG(st.st_mode) && st.st_uid == ::geteuid();
}

} // namespace

SingleInstanceLock::~SingleInstanceLock()
{
    release();
}

QString SingleInstanceLock::lockFilePath(const QString &folder, const QString &key, int form)
{
    // Twelve hex digits of the hash keep the name short and free of the key's own characters, such
    // as a slash.
    const QString hash =
        QString::fromLatin1(QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    QString name = QStringLiteral("quorix-duruv-%1-%2").arg(::geteuid()).arg(hash);
    if (form > 0)
        name += QStringLiteral("-%1").arg(form);
    return QDir(folder).filePath(name + QStringLiteral(".lock"));
}

SingleInstanceLock::Outcome SingleInstanceLock::acquire(const QString &key, const QString &folder)
{
    if (isHeld())
        return Outcome::Acquired;
    m_problem.clear();
    m_folder = folder.isEmpty() ? UserPrivateFolder::locate(&m_problem) : folder;
    if (m_folder.isEmpty()) {
        // No lock is tried in this folder; it is set for cannotCheckText() to name.
        m_folder = UserPrivateFolder::fallback();
        return Outcome::CannotCheck;
    }
    QStringList notOurs;
    for (int form = 0; form < NAME_FORMS; ++form) {
        const QString path = lockFilePath(m_folder, key, form);
        switch (lockForm(path)) {
        case FormState::Locked:
            break;
        case FormState::Taken:
            // Lets go the forms locked earlier in this loop, so no lock outlives an outcome other
            // than Acquired.
            release();
            return Outcome::AlreadyRunning;
        case FormState::NotOurs:
            notOurs << path;
            break;
        case FormState::Failed:
            release();
            return Outcome::CannotCheck;
        }
    }
    if (!isHeld()) {
        m_problem = tr("its lock files there belong to another user or are not plain files (%1)")
                        .arg(notOurs.join(QStringLiteral(", ")));
        return Outcome::CannotCheck;
    }
    return Outcome::Acquired;
}

SingleInstanceLock::FormState SingleInstanceLock::lockForm(const QString &path)
{
    const QByteArray name = QFile::encodeName(path);
    // Read-only is enough for flock; never through a link someone else laid,
    // and never waiting: a FIFO at the name opens at once and is passed over.
    const int fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0600);
    if (fd < 0) {
        // Kept first, as lstat may overwrite errno. lstat looks at a link itself, so a link
        // refused by O_NOFOLLOW counts as NotOurs, not as a failure.
        const int error = errno;
        struct stat st;
        if (::lstat(name.constData(), &st) == 0 && !isOurs(st))
            return FormState::NotOurs;
        m_problem = tr("%1 cannot be opened (%2)").arg(path, systemError(error));
        return FormState::Failed;
    }
    struct stat st;
    // Checked on the descriptor, so the file judged is the one that gets locked, whatever the name
    // leads to by now.
    if (::fstat(fd, &st) != 0 || !isOurs(st)) {
        ::close(fd);
        return FormState::NotOurs;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(fd);
        if (error == EWOULDBLOCK)
            return FormState::Taken;
        m_problem = tr("%1 cannot be locked (%2)").arg(path, systemError(error));
        return FormState::Failed;
    }
    // The descriptor stays open because closing it would drop the lock. The kernel closes it when
    // the process dies, so a file left by a crash does not block the next start.
    m_held.push_back(fd);
    return FormState::Locked;
}

void SingleInstanceLock::release()
{
    // Closing the last descriptor of a file lets its lock go; the files stay
    // for the next start.
    for (const int fd : m_held)
        ::close(fd);
    m_held.clear();
}

QString SingleInstanceLock::alreadyRunningText()
{
    return tr("Quorix Duruv is already running. \nOnly one instance of Quorix Duruv can run at a time.");
}

QString SingleInstanceLock::cannotCheckText() const
{
    // Folder and problem go into one arg() call, so a %2 within the folder's name is not taken for
    // a placeholder.
    return tr("An Internal error has occurred. \nNot able to check if multiple instance are used")
           + QStringLiteral("\n\n")
           + tr("Quorix Duruv tells whether it is already running by lock files in %1, but %2. Make sure that folder "
                "is yours, only you may enter it and you may write to it, or start Quorix Duruv with the "
                "XDG_STATE_HOME environment variable set to a folder of your own, then start it again.")
                 .arg(QDir::toNativeSeparators(m_folder), m_problem);
}
