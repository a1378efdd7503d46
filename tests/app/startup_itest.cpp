// Starts the real executable from a private bundle-shaped folder and checks
// what start-up does: options, the file log and the single-instance guard.
#include "config/QuorixVariables.h"
#include "util/SingleInstanceLock.h"

#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QProcess>
#include <QSharedMemory>
#include <QTemporaryDir>
#include <QThread>

#include <sys/ipc.h>
#include <sys/shm.h>
#include <sys/stat.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <set>
#include <vector>

#ifndef QX_APP_EXE
#error QX_APP_EXE must name the built application
#endif

namespace {

const int kStartTimeoutMs = 60000;
constexpr QFileDevice::Permissions kOwnerOnly =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

class StagedApp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_root.isValid());
        const QString macos = m_root.path() + QStringLiteral("/Quorix Duruv.app/Contents/MacOS");
        ASSERT_TRUE(QDir().mkpath(macos));
        m_exe = macos + QStringLiteral("/quorix-duruv");
        ASSERT_TRUE(QFile::copy(QStringLiteral(QX_APP_EXE), m_exe));
        ASSERT_TRUE(freshLog());
    }

    QString tempPath() const { return m_root.path() + QStringLiteral("/tmp"); }
    QString runtimePath() const { return m_root.path() + QStringLiteral("/runtime"); }
    QString logPath() const { return m_root.path() + QStringLiteral("/qxdebuglog.txt"); }

    // An empty log for the next copy: the marker file switches the file log on.
    bool freshLog() const
    {
        QFile::remove(logPath());
        QFile marker(logPath());
        return marker.open(QIODevice::WriteOnly);
    }

    QString log() const
    {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    void start(QProcess &p, const QStringList &args)
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        // The single-instance guard's lock lives in the runtime folder (in a
        // folder under the private home's state folder without one): the
        // copies of one test share theirs, and no other copy on this machine
        // (another test, someone's running application) sees it.
        ASSERT_TRUE(QDir().mkpath(tempPath()));
        env.insert(QStringLiteral("TMPDIR"), tempPath());
        ASSERT_TRUE(QDir().mkpath(runtimePath()));
        ASSERT_TRUE(QFile::setPermissions(runtimePath(), kOwnerOnly));
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimePath());
        for (auto it = m_environment.cbegin(); it != m_environment.cend(); ++it) {
            if (it.value().isNull())
                env.remove(it.key());
            else
                env.insert(it.key(), it.value());
        }
        if (geteuid() == 0)
            env.insert(QStringLiteral("QTWEBENGINE_DISABLE_SANDBOX"), QStringLiteral("1"));
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(QDir::tempPath());
        p.start(m_exe, args);
        ASSERT_TRUE(p.waitForStarted(kStartTimeoutMs));
    }

    bool waitForLog(const QString &text, QProcess *alive = nullptr)
    {
        QDeadlineTimer deadline(kStartTimeoutMs);
        while (!deadline.hasExpired()) {
            if (log().contains(text))
                return true;
            if (alive && alive->state() == QProcess::NotRunning)
                return log().contains(text);
            QThread::msleep(50);
        }
        return false;
    }

    static void stop(QProcess &p)
    {
        if (p.state() != QProcess::NotRunning) {
            p.kill();
            p.waitForFinished(kStartTimeoutMs);
        }
    }

    QTemporaryDir m_root;
    QString m_exe;
    // What the next starts' environment has otherwise; a null value unsets.
    QHash<QString, QString> m_environment;
};

// System V segments as others left them in the machine, removed with the
// object; the process holds those it attached.
class LeftSegments
{
public:
    ~LeftSegments()
    {
        for (const void *at : m_attached)
            ::shmdt(at);
        for (const int id : m_ids)
            ::shmctl(id, IPC_RMID, nullptr);
    }

    // A segment of the key, with nobody attached; false when the key is
    // taken already.
    bool leave(key_t key, int mode = 0600)
    {
        const int id = key == -1 ? -1 : ::shmget(key, 1, IPC_CREAT | IPC_EXCL | mode);
        if (id == -1)
            return false;
        m_ids.push_back(id);
        return true;
    }
    // The last one left now belongs to the user and is in use.
    bool giveLastTo(uid_t user)
    {
        struct shmid_ds ds;
        if (m_ids.empty() || ::shmctl(m_ids.back(), IPC_STAT, &ds) != 0)
            return false;
        ds.shm_perm.uid = user;
        if (::shmctl(m_ids.back(), IPC_SET, &ds) != 0)
            return false;
        void *at = ::shmat(m_ids.back(), nullptr, SHM_RDONLY);
        if (at == reinterpret_cast<void *>(-1))
            return false;
        m_attached.push_back(at);
        return true;
    }
    std::size_t count() const { return m_ids.size(); }

private:
    std::vector<int> m_ids;
    std::vector<const void *> m_attached;
};

// The key file a shared memory of Qt names for the application's version in
// the folder.
QString qtKeyFileIn(const QString &folder)
{
    const QByteArray saved = qgetenv("TMPDIR");
    qputenv("TMPDIR", QFile::encodeName(folder));
    QSharedMemory probe;
    probe.setKey(QuorixVariables().VersionNumber);
    const QString path = probe.nativeKey();
    qputenv("TMPDIR", saved);
    return path;
}

TEST_F(StagedApp, InstallLauncherOptionExitsWithZeroBeforeAnyWindow)
{
    QProcess p;
    start(p, {QStringLiteral("--install-launcher")});
    ASSERT_TRUE(p.waitForFinished(kStartTimeoutMs));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 0);

    // Lines before the message handler exists go to standard error.
    const QString early = QString::fromLocal8Bit(p.readAllStandardError());
    EXPECT_TRUE(early.contains(QStringLiteral("argc=2"))) << early.toStdString();
    EXPECT_TRUE(early.contains(QStringLiteral("argv[1]=--install-launcher")));
    // The widgets' accessibility factory is in place before the arguments are read.
    const qsizetype factory = early.indexOf(QStringLiteral("Custom accessibility factory installed (buttons + combo "
                                                           "boxes + custom lists + settings lists + answer bars + "
                                                           "data table cells + bar charts)"));
    EXPECT_GE(factory, 0) << early.toStdString();
    EXPECT_LT(factory, early.indexOf(QStringLiteral("argc=2")));

    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral(" started a debug message logging...")));
    // The launcher hook runs before the option is looked at.
    const qsizetype hook = text.indexOf(QStringLiteral("installLauncher no action for this OS, exe"));
    EXPECT_GE(hook, 0);
    EXPECT_LT(hook, text.indexOf(QStringLiteral("\"--install-launcher\" - exiting")));
    EXPECT_TRUE(text.contains(QStringLiteral("Critical: ")));
    EXPECT_FALSE(text.contains(QStringLiteral("System Informations")));
    EXPECT_FALSE(text.contains(QStringLiteral("Starting")));
}

TEST_F(StagedApp, SecondCopyOfTheSameVersionIsRefusedAndACrashedCopyDoesNotLockOut)
{
    QProcess first;
    // The launcher option is recognised only as the first option; a launch URL
    // there shows its scheme and authority only, never its token.
    const QString token = QStringLiteral("Zx9LaunchTok");
    start(first, {QStringLiteral("vell2://login/%1/startclass/c77").arg(token), QStringLiteral("--install-launcher")});
    ASSERT_TRUE(waitForLog(QStringLiteral("Starting"), &first)) << log().toStdString();
    const QString firstLog = log();
    EXPECT_TRUE(firstLog.contains(QStringLiteral("Started with argc 3 argv[1] \"vell2://login\"")))
        << firstLog.toStdString();
    EXPECT_FALSE(firstLog.contains(token));
    // The main window reads the same argument as its launch URL: directive
    // and course id are logged, the token is not.
    EXPECT_TRUE(firstLog.contains(QStringLiteral("launchUrl: \"vell2://login\" scheme: \"vell2\"")))
        << firstLog.toStdString();
    EXPECT_TRUE(firstLog.contains(QStringLiteral("directive: \"startclass\" courseid: \"c77\"")));
    EXPECT_TRUE(firstLog.contains(QStringLiteral("System Informations---------------------------")));
    EXPECT_TRUE(firstLog.contains(QStringLiteral("qInstallMessageHandler(myMessageOutputHandler) is done")));
    // The application is brought forward before the splash and the diagnostics.
    const qsizetype initApp = firstLog.indexOf(QStringLiteral("macOS platformInitApp"));
    EXPECT_GE(initApp, 0);
    EXPECT_LT(initApp, firstLog.indexOf(QStringLiteral("System Informations")));
    // The window list is read once after the start-up log line.
    EXPECT_TRUE(waitForLog(QStringLiteral("count="), &first)) << log().toStdString();
    EXPECT_LT(log().indexOf(QStringLiteral("Starting")), log().indexOf(QStringLiteral("count=")));
    // The focus frame manager exists once the event loop is about to run.
    EXPECT_TRUE(waitForLog(QStringLiteral("FocusFrameManager initialized"), &first)) << log().toStdString();

    QProcess second;
    start(second, {});
    // The second copy shows its information box and waits for the user.
    EXPECT_TRUE(waitForLog(QStringLiteral("Quorix Duruv is already running."), &second));
    stop(second);

    // A copy that dies without cleaning up leaves its lock files behind; the
    // next start must not take them for a running copy.
    stop(first);
    const QString firstEarly = QString::fromLocal8Bit(first.readAllStandardError());
    EXPECT_TRUE(firstEarly.contains(QStringLiteral("argv[1]=vell2://login"))) << firstEarly.toStdString();
    EXPECT_FALSE(firstEarly.contains(token)) << firstEarly.toStdString();
    ASSERT_TRUE(freshLog());
    QProcess third;
    start(third, {});
    EXPECT_TRUE(waitForLog(QStringLiteral("Starting"), &third)) << log().toStdString();
    EXPECT_FALSE(log().contains(QStringLiteral("already running")));
    EXPECT_FALSE(log().contains(QStringLiteral("Started with")));
    stop(third);
    // Only the program path: its count and path are logged, no option.
    const QString thirdEarly = QString::fromLocal8Bit(third.readAllStandardError());
    EXPECT_TRUE(thirdEarly.contains(QStringLiteral("argc=1"))) << thirdEarly.toStdString();
    EXPECT_TRUE(thirdEarly.contains(QStringLiteral("exePath= ") + m_exe)) << thirdEarly.toStdString();
    EXPECT_FALSE(thirdEarly.contains(QStringLiteral("argv[1]")));
}

// What a killed copy, another program or another user left in the machine
// is no running copy of this user with this temporary folder.
TEST_F(StagedApp, WhatCrashedCopiesAndOtherUsersLeftLetTheNextCopyStart)
{
    constexpr uid_t kOtherUser = 4242;
    const struct
    {
        const char *name;
        bool needsRoot;
        std::function<bool(const QString &tempFolder, LeftSegments &left)> leave;
    } cases[] = {
        // A killed copy leaves its segment with nobody attached; once its key
        // file is gone, a new key file whose inode has the same low 16 bits
        // gets the dead segment's key. The folder takes the lowest free
        // inodes of its group, leaving those just freed for a while: files
        // kept there fill the free ones below, and segments under the keys
        // of the inodes just above them stand for those copies.
        {"segments of dead copies under the keys of the next key files", false,
         [](const QString &tempFolder, LeftSegments &left) {
             std::set<ino_t> kept;
             struct stat st;
             for (int i = 0; i < 256; ++i) {
                 const QByteArray fill = QFile::encodeName(tempFolder + QStringLiteral("/fill-%1").arg(i));
                 const int fd = ::open(fill.constData(), O_RDONLY | O_CREAT | O_EXCL, 0600);
                 const bool seen = fd >= 0 && ::fstat(fd, &st) == 0;
                 if (fd >= 0)
                     ::close(fd);
                 if (!seen)
                     return false;
                 kept.insert(st.st_ino);
             }
             // What ftok makes of a key file of that inode.
             const auto keyOf = [&st](ino_t inode) {
                 return key_t((key_t('Q') << 24) | key_t((st.st_dev & 0xff) << 16) | key_t(inode & 0xffff));
             };
             const ino_t highest = *kept.rbegin();
             for (ino_t inode = highest > 256 ? highest - 256 : 1; inode <= highest + 768; ++inode) {
                 if (!kept.count(inode))
                     left.leave(keyOf(inode));
             }
             return left.count() > 0;
         }},
        // Another user's copy in a shared temporary folder: their key file
        // and a segment of theirs others may read, in use.
        {"another user's key file and segment", true,
         [kOtherUser](const QString &tempFolder, LeftSegments &left) {
             const QByteArray keyFile = QFile::encodeName(qtKeyFileIn(tempFolder));
             // A key some other segment of the machine has already is made
             // again from a new file; the old one stays aside, so its inode
             // is not the new one's.
             for (int attempt = 0; attempt < 16; ++attempt) {
                 if (attempt > 0
                     && ::rename(keyFile.constData(), keyFile + "-taken-" + QByteArray::number(attempt)) != 0)
                     return false;
                 const int fd = ::open(keyFile.constData(), O_RDONLY | O_CREAT | O_EXCL, 0644);
                 const bool made = fd >= 0 && ::fchown(fd, kOtherUser, kOtherUser) == 0;
                 if (fd >= 0)
                     ::close(fd);
                 if (!made)
                     return false;
                 if (left.leave(::ftok(keyFile.constData(), 'Q'), 0644))
                     return left.giveLastTo(kOtherUser);
             }
             return false;
         }},
    };
    ASSERT_TRUE(QDir().mkpath(tempPath()));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "[ skipped  ] " << c.name << ": only root makes another user's files" << std::endl;
            continue;
        }
        QDir(tempPath()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(tempPath()));
        LeftSegments left;
        ASSERT_TRUE(c.leave(tempPath(), left));
        ASSERT_TRUE(freshLog());

        QProcess p;
        start(p, {});
        EXPECT_TRUE(waitForLog(QStringLiteral("Starting"), &p)) << log().toStdString();
        EXPECT_FALSE(log().contains(QStringLiteral("already running"))) << log().toStdString();
        EXPECT_FALSE(log().contains(QStringLiteral("Not able to check"))) << log().toStdString();
        EXPECT_EQ(p.state(), QProcess::Running);
        stop(p);
    }
}

// Another user of the machine can lay anything under the lock's names in a
// shared temporary folder, and the user himself may have left a FIFO in his
// own folder: no start waits on it or is refused by it, and a real second
// copy is still told apart.
TEST_F(StagedApp, WhatIsLaidAtTheLockNamesNeitherHoldsNorRefusesAStart)
{
    constexpr uid_t kNobody = 65534;
    const QString key = QuorixVariables().VersionNumber;
    enum class Where { TempFolder, RuntimeFolder, OtherUsersRuntimeFolder };
    enum class What { Fifo, PlainFile, Folder };
    const struct
    {
        const char *name;
        Where where;
        What what;
        int forms;    // how many of the names, from the first
        bool owner;   // laid by another user
        bool runtime; // XDG_RUNTIME_DIR is set
    } cases[] = {
        {"another user's FIFOs at every name in the temporary folder", Where::TempFolder, What::Fifo,
         SingleInstanceLock::NAME_FORMS, true, true},
        {"another user's plain files at every name in the temporary folder", Where::TempFolder, What::PlainFile,
         SingleInstanceLock::NAME_FORMS, true, true},
        {"the same without a runtime folder", Where::TempFolder, What::Fifo, SingleInstanceLock::NAME_FORMS, true,
         false},
        // The name a lock folder of the user's own once had there.
        {"another user's folder anyone may enter at the user's name in the temporary folder, without a runtime "
         "folder",
         Where::TempFolder, What::Folder, 0, true, false},
        {"a FIFO of the user's own at the first name in the runtime folder", Where::RuntimeFolder, What::Fifo, 1, false,
         true},
        {"FIFOs at every name in another user's runtime folder", Where::OtherUsersRuntimeFolder, What::Fifo,
         SingleInstanceLock::NAME_FORMS, true, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (c.owner && ::geteuid() != 0) {
            std::cout << "[ skipped  ] " << c.name << ": only root makes another user's files" << std::endl;
            continue;
        }
        for (const QString &folder : {tempPath(), runtimePath()}) {
            QDir(folder).removeRecursively();
            ASSERT_TRUE(QDir().mkpath(folder));
        }
        ASSERT_TRUE(QFile::setPermissions(runtimePath(), kOwnerOnly));
        if (c.where == Where::OtherUsersRuntimeFolder) {
            ASSERT_EQ(::chown(QFile::encodeName(runtimePath()).constData(), kNobody, kNobody), 0);
        }
        m_environment.clear();
        if (!c.runtime)
            m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), QString());
        const QString folder = c.where == Where::TempFolder ? tempPath() : runtimePath();
        if (c.what == What::Folder) {
            const QByteArray path = QFile::encodeName(folder + QStringLiteral("/quorix-duruv-%1").arg(::geteuid()));
            ASSERT_EQ(::mkdir(path.constData(), 0777), 0);
            ASSERT_EQ(::chmod(path.constData(), 0777), 0);
            ASSERT_EQ(::chown(path.constData(), kNobody, kNobody), 0);
        }
        for (int form = 0; form < c.forms; ++form) {
            const QByteArray path = QFile::encodeName(SingleInstanceLock::lockFilePath(folder, key, form));
            if (c.what == What::Fifo) {
                ASSERT_EQ(::mkfifo(path.constData(), 0666), 0) << path.constData();
                ASSERT_EQ(::chmod(path.constData(), 0666), 0);
            } else {
                const int fd = ::open(path.constData(), O_RDONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
                ASSERT_GE(fd, 0) << path.constData();
                ::close(fd);
            }
            if (c.owner) {
                ASSERT_EQ(::chown(path.constData(), kNobody, kNobody), 0);
            }
        }
        ASSERT_TRUE(freshLog());

        QProcess first;
        start(first, {});
        const bool started = waitForLog(QStringLiteral("Starting"), &first);
        EXPECT_TRUE(started) << log().toStdString();
        EXPECT_FALSE(log().contains(QStringLiteral("Not able to check"))) << log().toStdString();
        EXPECT_EQ(first.state(), QProcess::Running);
        if (!started) {
            stop(first);
            continue;
        }
        QProcess second;
        start(second, {});
        EXPECT_TRUE(waitForLog(QStringLiteral("Quorix Duruv is already running."), &second)) << log().toStdString();
        stop(second);
        stop(first);
    }
    m_environment.clear();
}

TEST_F(StagedApp, TheMainWindowIsBuiltConnectedAndStartedBeforeTheInstanceCheck)
{
    // The start-address override beside the bundle; no JSON configuration there.
    const QString overrideUrl = QStringLiteral("http://127.0.0.1:9/override");
    QFile urlAdd(m_root.path() + QStringLiteral("/url-add.txt"));
    ASSERT_TRUE(urlAdd.open(QIODevice::WriteOnly));
    urlAdd.write((overrideUrl + QStringLiteral("\nsecond line ignored\n")).toUtf8());
    urlAdd.close();

    QProcess p;
    start(p, {});
    ASSERT_TRUE(waitForLog(QStringLiteral("Starting"), &p)) << log().toStdString();
    const QString text = log();
    stop(p);

    // The start-up's late stages in their order.
    const QStringList order = {
        QStringLiteral("new UpdaterGUI() is done"),
        QStringLiteral("MainWindow ended"),
        QStringLiteral("MainWindow w() is done"),
        QStringLiteral("entry: mainWindowInit"),
        QStringLiteral("initWebLogin"),
        QStringLiteral("exit mainWindowInit"),
        QStringLiteral("connectSplashValues() initial complete"),
        QStringLiteral("MainWindow w.connectSplashValues() is done"),
        QStringLiteral("Starting"),
    };
    qsizetype previous = -1;
    for (const QString &line : order) {
        const qsizetype at = text.indexOf(line, previous + 1);
        EXPECT_GT(at, previous) << line.toStdString() << "\n" << text.toStdString();
        previous = std::max(previous, at);
    }
    // Nothing was held by the event filter, so nothing was re-sent.
    EXPECT_FALSE(text.contains(QStringLiteral("queued notifications sent:")));

    // The working folder is the one that holds the bundle: the override is
    // read from there and loaded at once, the configuration is looked for there.
    EXPECT_TRUE(text.contains(QStringLiteral("url-add.txt: \"") + overrideUrl + QLatin1Char('"')))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("non-default url:")));
    EXPECT_TRUE(text.contains(QStringLiteral("Immediately starting web engine:")));
    EXPECT_FALSE(text.contains(QStringLiteral("second line ignored")));
    const qsizetype failed = text.indexOf(QStringLiteral("Failed to get settings:"));
    ASSERT_GE(failed, 0) << text.toStdString();
    const QString failedLine = text.mid(failed, text.indexOf(QLatin1Char('\n'), failed) - failed);
    EXPECT_TRUE(failedLine.contains(QStringLiteral("No config file")) && failedLine.contains(m_root.path()))
        << failedLine.toStdString();
}

TEST_F(StagedApp, AStartThatFindsTheUpdateFlagCleansUpAndSkipsTheInstanceCheck)
{
    // A copy of this version is already running.
    QProcess running;
    start(running, {});
    ASSERT_TRUE(waitForLog(QStringLiteral("Starting"), &running)) << log().toStdString();

    // What an installed update leaves for the new instance.
    const QString w = m_root.path();
    const auto write = [](const QString &path) {
        QFile f(path);
        return f.open(QIODevice::WriteOnly) && f.write("x\n") == 2;
    };
    ASSERT_TRUE(QDir().mkpath(w + QStringLiteral("/Archive/newVersion")));
    ASSERT_TRUE(QDir().mkpath(w + QStringLiteral("/Archive/Version_8.0.0_b9")));
    ASSERT_TRUE(write(w + QStringLiteral("/Archive/newVersion/deleteAfter")));
    ASSERT_TRUE(write(w + QStringLiteral("/Archive/Version_8.0.0_b9/kept.txt")));
    ASSERT_TRUE(write(w + QStringLiteral("/updateFlag")));
    ASSERT_TRUE(write(w + QStringLiteral("/update-quorix-cloud-8.1.0-mac.tar.gz")));
    ASSERT_TRUE(write(w + QStringLiteral("/notes.zip")));
    ASSERT_TRUE(freshLog());

    QProcess updated;
    start(updated, {});
    ASSERT_TRUE(waitForLog(QStringLiteral("IUpdater::postInstallation() done"), &updated)) << log().toStdString();
    const QString text = log();
    EXPECT_TRUE(text.contains(QStringLiteral("updaterModel->updating()= true"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("QTimer::singleShot(500, updaterModel, SLOT(postInstallation()))")));
    EXPECT_FALSE(text.contains(QStringLiteral("already running")));
    // The services of the update windows exist before the splash shows.
    EXPECT_LT(text.indexOf(QStringLiteral("new NoConnection() is done")),
              text.indexOf(QStringLiteral("new UpdaterGUI() is done")));
    EXPECT_FALSE(QFile::exists(w + QStringLiteral("/updateFlag")));
    EXPECT_FALSE(QFile::exists(w + QStringLiteral("/update-quorix-cloud-8.1.0-mac.tar.gz")));
    EXPECT_TRUE(QFile::exists(w + QStringLiteral("/notes.zip")));
    // The archive, with the replaced version in it, went to the trash.
    EXPECT_FALSE(QFile::exists(w + QStringLiteral("/Archive")));
    const QString trash = QFile::decodeName(qgetenv("XDG_DATA_HOME")) + QStringLiteral("/Trash/files");
    bool archived = false;
    for (const QString &name : QDir(trash).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        archived = archived
                   || (name.startsWith(QStringLiteral("Archive"))
                       && QFile::exists(trash + QLatin1Char('/') + name + QStringLiteral("/Version_8.0.0_b9/kept.txt"))
                       && !QFile::exists(trash + QLatin1Char('/') + name + QStringLiteral("/newVersion")));
    }
    EXPECT_TRUE(archived) << trash.toStdString();
    EXPECT_TRUE(updated.state() == QProcess::Running);
    stop(updated);
    stop(running);
}

} // namespace
