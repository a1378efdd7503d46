// The single-instance lock against what may lie in a temporary folder: its
// own files, those a crashed copy left, and names taken by other users or
// other programs.
#include "util/SingleInstanceLock.h"
#include "util/UserPrivateFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/file.h>
#include <sys/stat.h>

#include <chrono>
#include <fcntl.h>
#include <future>
#include <functional>
#include <iostream>
#include <memory>
#include <unistd.h>

namespace {

using Outcome = SingleInstanceLock::Outcome;

const QString kKey = QStringLiteral("8.1.0");
constexpr uid_t kOtherUser = 4242;

// A file of another user, locked as their running copy would hold it.
class OtherUsersFile
{
public:
    explicit OtherUsersFile(const QString &path)
    {
        const QByteArray name = QFile::encodeName(path);
        m_fd = ::open(name.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        m_made = m_fd >= 0 && ::fchown(m_fd, kOtherUser, kOtherUser) == 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    ~OtherUsersFile()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    bool made() const { return m_made; }

private:
    int m_fd = -1;
    bool m_made = false;
};

class SingleInstanceLockTest : public ::testing::Test
{
protected:
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }
    QString folder() const { return m_dir.path(); }
    QString form(int n) const { return SingleInstanceLock::lockFilePath(folder(), kKey, n); }
    // Another user's files can be made only by root.
    static bool canMakeOtherUsersFiles() { return ::geteuid() == 0; }

    QTemporaryDir m_dir;
};

TEST_F(SingleInstanceLockTest, OneCopyPerUserKeyAndFolderAndALockLetGoIsTakenAgain)
{
    auto first = std::make_unique<SingleInstanceLock>();
    ASSERT_EQ(first->acquire(kKey, folder()), Outcome::Acquired) << first->problem().toStdString();
    EXPECT_TRUE(first->isHeld());
    EXPECT_EQ(first->acquire(kKey, folder()), Outcome::Acquired) << "a second call changes nothing";

    SingleInstanceLock second;
    EXPECT_EQ(second.acquire(kKey, folder()), Outcome::AlreadyRunning);
    EXPECT_FALSE(second.isHeld());

    // Another version, or another temporary folder, is another copy.
    SingleInstanceLock otherVersion;
    EXPECT_EQ(otherVersion.acquire(QStringLiteral("8.2.0"), folder()), Outcome::Acquired);
    QTemporaryDir otherFolder;
    ASSERT_TRUE(otherFolder.isValid());
    SingleInstanceLock elsewhere;
    EXPECT_EQ(elsewhere.acquire(kKey, otherFolder.path()), Outcome::Acquired);

    // The files a copy leaves when it ends (or dies) lock nobody out.
    first.reset();
    EXPECT_TRUE(QFile::exists(form(0)));
    SingleInstanceLock next;
    EXPECT_EQ(next.acquire(kKey, folder()), Outcome::Acquired) << next.problem().toStdString();
}

TEST_F(SingleInstanceLockTest, ANameTakenBySomeoneElseIsPassedOverAndACopyStillRefusesTheNext)
{
    const struct
    {
        const char *name;
        bool needsRoot;
        std::function<bool(const QString &path, std::unique_ptr<OtherUsersFile> &held)> take;
    } cases[] = {
        {"another user's file, locked by their copy", true,
         [](const QString &path, std::unique_ptr<OtherUsersFile> &held) {
             held = std::make_unique<OtherUsersFile>(path);
             return held->made();
         }},
        {"a link to a file", false,
         [](const QString &path, std::unique_ptr<OtherUsersFile> &) {
             return QFile::link(path + QStringLiteral(".elsewhere"), path);
         }},
        {"a folder", false, [](const QString &path, std::unique_ptr<OtherUsersFile> &) { return QDir().mkdir(path); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && !canMakeOtherUsersFiles()) {
            std::cout << "[ skipped  ] " << c.name << ": only root makes another user's files" << std::endl;
            continue;
        }
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        const QString name = SingleInstanceLock::lockFilePath(dir.path(), kKey, 0);
        std::unique_ptr<OtherUsersFile> held;
        ASSERT_TRUE(c.take(name, held));
        {
            SingleInstanceLock first;
            ASSERT_EQ(first.acquire(kKey, dir.path()), Outcome::Acquired) << first.problem().toStdString();
            SingleInstanceLock second;
            EXPECT_EQ(second.acquire(kKey, dir.path()), Outcome::AlreadyRunning);
            // What was in the way goes while the first copy runs: the next
            // start finds the name free and still refuses.
            held.reset();
            ASSERT_TRUE(QFile::remove(name) || QDir().rmdir(name));
            SingleInstanceLock third;
            EXPECT_EQ(third.acquire(kKey, dir.path()), Outcome::AlreadyRunning);
        }
        SingleInstanceLock afterwards;
        EXPECT_EQ(afterwards.acquire(kKey, dir.path()), Outcome::Acquired) << afterwards.problem().toStdString();
    }
}

TEST_F(SingleInstanceLockTest, AFifoAtANameIsPassedOverWithoutWaitingForAWriter)
{
    // FIFOs at the first and the third name; nobody ever writes to them.
    const QByteArray fifos[] = {QFile::encodeName(form(0)), QFile::encodeName(form(2))};
    for (const QByteArray &fifo : fifos)
        ASSERT_EQ(::mkfifo(fifo.constData(), 0666), 0);
    SingleInstanceLock first;
    auto outcome = std::async(std::launch::async, [&] { return first.acquire(kKey, folder()); });
    // An open that waits for a writer would never return: after a wait far
    // past any start, the test lets it go by writing, and fails.
    if (outcome.wait_for(std::chrono::seconds(30)) != std::future_status::ready) {
        while (outcome.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
            for (const QByteArray &fifo : fifos) {
                const int writer = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0)
                    ::close(writer);
            }
        }
        FAIL() << "the lock waited opening a FIFO";
    }
    ASSERT_EQ(outcome.get(), Outcome::Acquired) << first.problem().toStdString();
    SingleInstanceLock second;
    EXPECT_EQ(second.acquire(kKey, folder()), Outcome::AlreadyRunning);
    struct stat st;
    for (const QByteArray &fifo : fifos) {
        ASSERT_EQ(::lstat(fifo.constData(), &st), 0);
        EXPECT_TRUE(S_ISFIFO(st.st_mode)) << "left as it was";
    }
}

// Without a folder given, the lock goes to the user's private folder, never
// to the shared temporary folder.
TEST_F(SingleInstanceLockTest, WithoutAFolderTheLockLivesInTheUsersPrivateFolder)
{
    QTemporaryDir runtime;
    QTemporaryDir state;
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(state.isValid());
    const QByteArray savedRuntime = qgetenv("XDG_RUNTIME_DIR");
    const QByteArray savedState = qgetenv("XDG_STATE_HOME");
    const bool hadTmp = qEnvironmentVariableIsSet("TMPDIR");
    const QByteArray savedTmp = qgetenv("TMPDIR");
    qputenv("XDG_RUNTIME_DIR", QFile::encodeName(runtime.path()));
    qputenv("XDG_STATE_HOME", QFile::encodeName(state.path()));
    qputenv("TMPDIR", QFile::encodeName(folder()));
    {
        SingleInstanceLock lock;
        EXPECT_EQ(lock.acquire(kKey), Outcome::Acquired) << lock.problem().toStdString();
        EXPECT_TRUE(QFileInfo::exists(SingleInstanceLock::lockFilePath(runtime.path(), kKey, 0)));
        EXPECT_FALSE(QFileInfo::exists(form(0)));
    }
    // Without a runtime folder: the private folder under the state folder,
    // and when that is not the user's alone, the instructor reads where.
    qunsetenv("XDG_RUNTIME_DIR");
    const QString fallback = UserPrivateFolder::fallback();
    EXPECT_TRUE(fallback.startsWith(state.path() + QLatin1Char('/'))) << fallback.toStdString();
    {
        SingleInstanceLock lock;
        EXPECT_EQ(lock.acquire(kKey), Outcome::Acquired) << lock.problem().toStdString();
        EXPECT_TRUE(QFileInfo::exists(SingleInstanceLock::lockFilePath(fallback, kKey, 0)));
        EXPECT_TRUE(QDir(folder()).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden));
    }
    ASSERT_TRUE(QFile::setPermissions(fallback, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner
                                                    | QFileDevice::ReadOther | QFileDevice::WriteOther
                                                    | QFileDevice::ExeOther));
    {
        SingleInstanceLock lock;
        EXPECT_EQ(lock.acquire(kKey), Outcome::CannotCheck);
        EXPECT_TRUE(lock.cannotCheckText().contains(fallback)) << lock.cannotCheckText().toStdString();
    }
    qputenv("XDG_RUNTIME_DIR", savedRuntime);
    qputenv("XDG_STATE_HOME", savedState);
    if (hadTmp)
        qputenv("TMPDIR", savedTmp);
    else
        qunsetenv("TMPDIR");
}

TEST_F(SingleInstanceLockTest, WhereNoLockFileCanBeUsedTheInstructorReadsWhatToDo)
{
    // Every form of the name taken, or a folder that does not exist.
    for (int n = 0; n < SingleInstanceLock::NAME_FORMS; ++n)
        ASSERT_TRUE(QDir().mkdir(form(n)));
    const QString missing = folder() + QStringLiteral("/gone");
    for (const QString &where : {folder(), missing}) {
        SCOPED_TRACE(where.toStdString());
        SingleInstanceLock lock;
        EXPECT_EQ(lock.acquire(kKey, where), Outcome::CannotCheck);
        EXPECT_FALSE(lock.isHeld());
        const QString text = lock.cannotCheckText();
        EXPECT_TRUE(text.startsWith(
            QStringLiteral("An Internal error has occurred. \nNot able to check if multiple instance are used")));
        EXPECT_TRUE(text.contains(where)) << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("XDG_STATE_HOME"))) << text.toStdString();
        EXPECT_TRUE(text.contains(lock.problem())) << text.toStdString();
        EXPECT_TRUE(lock.problem().contains(where == missing ? QStringLiteral("cannot be opened")
                                                             : QStringLiteral("belong to another user")))
            << lock.problem().toStdString();
    }
}

} // namespace
