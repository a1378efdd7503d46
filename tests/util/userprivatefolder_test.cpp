// Which folder the user's lock files go to: the runtime folder only when it is
// the user's alone, else a folder of the user's own under the state folder,
// never one someone else made or can reach, and never one by a name in the
// temporary folder, where anyone may lay something first.
#include "util/UserPrivateFolder.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <fcntl.h>
#include <functional>
#include <iostream>
#include <unistd.h>
#include <vector>

namespace {

constexpr uid_t kNobody = 65534;

// Sets an environment variable for the scope; a null value unsets it.
class ScopedEnv
{
public:
    ScopedEnv(const char *name, const QByteArray &value)
        : m_name(name)
        , m_had(qEnvironmentVariableIsSet(name))
        , m_saved(qgetenv(name))
    {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
    ~ScopedEnv()
    {
        if (m_had)
            qputenv(m_name, m_saved);
        else
            qunsetenv(m_name);
    }

private:
    const char *m_name;
    bool m_had;
    QByteArray m_saved;
};

bool makeFolder(const QString &path, mode_t mode, bool otherOwner = false)
{
    const QByteArray name = QFile::encodeName(path);
    return ::mkdir(name.constData(), mode) == 0 && ::chmod(name.constData(), mode) == 0
           && (!otherOwner || ::chown(name.constData(), kNobody, kNobody) == 0);
}

// Another user's folders can be made only by root.
bool skipped(const char *name, bool needsRoot)
{
    if (!needsRoot || ::geteuid() == 0)
        return false;
    std::cout << "[ skipped  ] " << name << ": only root makes another user's folders" << std::endl;
    return true;
}

TEST(UserPrivateFolder, TheRuntimeFolderOnlyWhenItIsTheUsersAloneAndElseAPrivateFolderUnderTheStateFolder)
{
    const struct
    {
        const char *name;
        bool needsRoot;
        // Makes the runtime folder under `root`; returns what XDG_RUNTIME_DIR
        // says (null: unset).
        std::function<QByteArray(const QString &root)> runtime;
        bool runtimeUsed;
    } cases[] = {
        {"the user's own, mode 0700", false,
         [](const QString &root) {
             return makeFolder(root + "/run", 0700) ? QFile::encodeName(root + "/run") : QByteArray("x");
         },
         true},
        {"unset", false, [](const QString &) { return QByteArray(); }, false},
        {"a relative path", false, [](const QString &) { return QByteArray("run"); }, false},
        {"missing", false, [](const QString &root) { return QFile::encodeName(root + "/none"); }, false},
        {"open to others", false,
         [](const QString &root) {
             return makeFolder(root + "/run", 0755) ? QFile::encodeName(root + "/run") : QByteArray("x");
         },
         false},
        {"a link to a folder of the user's own", false,
         [](const QString &root) {
             return makeFolder(root + "/real", 0700) && QFile::link(root + "/real", root + "/run")
                        ? QFile::encodeName(root + "/run")
                        : QByteArray("x");
         },
         false},
        {"another user's, mode 0700", true,
         [](const QString &root) {
             return makeFolder(root + "/run", 0700, true) ? QFile::encodeName(root + "/run") : QByteArray("x");
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        if (skipped(c.name, c.needsRoot))
            continue;
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const QByteArray runtime = c.runtime(root.path());
        ASSERT_NE(runtime, QByteArray("x"));
        // The state folder does not exist yet.
        const ScopedEnv stateEnv("XDG_STATE_HOME", QFile::encodeName(root.path() + "/home/.local/state"));
        const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", runtime);

        QString problem = QStringLiteral("unchanged");
        const QString found = UserPrivateFolder::locate(&problem);
        const QString fallback = UserPrivateFolder::fallback();
        EXPECT_TRUE(fallback.startsWith(root.path() + "/home/.local/state/")) << fallback.toStdString();
        EXPECT_EQ(found, c.runtimeUsed ? QFile::decodeName(runtime) : fallback);
        EXPECT_EQ(problem, QStringLiteral("unchanged"));
        EXPECT_TRUE(UserPrivateFolder::isPrivate(found));
        EXPECT_EQ(QFileInfo::exists(fallback), !c.runtimeUsed);
        // The folders made on the way are the user's alone too.
        if (!c.runtimeUsed) {
            for (QString up = fallback; up != root.path() + "/home"; up = QFileInfo(up).path())
                EXPECT_TRUE(UserPrivateFolder::isPrivate(up)) << up.toStdString();
        }
        // Every copy finds the same folder.
        EXPECT_EQ(UserPrivateFolder::locate(), found);
    }
}

struct Laid
{
    const char *name;
    bool needsRoot;
    std::function<bool(const QString &path)> lay;
};

// What may lie at a name: each is never taken for the user's own folder.
std::vector<Laid> laidThings()
{
    return {
        {"another user's folder", true, [](const QString &path) { return makeFolder(path, 0700, true); }},
        {"another user's folder anyone may write", true,
         [](const QString &path) { return makeFolder(path, 01777, true); }},
        {"a folder of the user's own open to others", false,
         [](const QString &path) { return makeFolder(path, 0755); }},
        {"a link to a folder of the user's own", false,
         [](const QString &path) { return makeFolder(path + ".real", 0700) && QFile::link(path + ".real", path); }},
        {"a dangling link", false, [](const QString &path) { return QFile::link(path + ".gone", path); }},
        {"a plain file", false,
         [](const QString &path) {
             QFile file(path);
             return file.open(QIODevice::WriteOnly);
         }},
        {"a FIFO", false, [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0600) == 0; }},
    };
}

// Runs `check` for each thing that may be laid, each in a new folder `root`,
// with no runtime folder and the state folder at root/state; a fatal failure
// ends the round.
void forEachLaidThing(const std::function<void(const Laid &laid, const QString &root)> &check)
{
    for (const Laid &c : laidThings()) {
        SCOPED_TRACE(c.name);
        if (skipped(c.name, c.needsRoot))
            continue;
        QTemporaryDir root;
        ASSERT_TRUE(root.isValid());
        const ScopedEnv runtimeEnv("XDG_RUNTIME_DIR", QByteArray());
        const ScopedEnv stateEnv("XDG_STATE_HOME", QFile::encodeName(root.path() + "/state"));
        check(c, root.path());
        if (::testing::Test::HasFatalFailure())
            return;
    }
}

// Whatever another user lays in the temporary folder, at the name a folder of
// the user's own once had there, the folder is found elsewhere and what was
// laid stays as it was.
TEST(UserPrivateFolder, WhatIsLaidInTheTemporaryFolderChangesNothing)
{
    forEachLaidThing([](const Laid &c, const QString &root) {
        const QString tmp = root + "/tmp";
        ASSERT_TRUE(makeFolder(tmp, 01777));
        const QString laid = tmp + QStringLiteral("/quorix-duruv-%1").arg(::geteuid());
        ASSERT_TRUE(c.lay(laid));
        struct stat before;
        ASSERT_EQ(::lstat(QFile::encodeName(laid).constData(), &before), 0);
        const auto entries = [&tmp] {
            return QDir(tmp).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System | QDir::Hidden);
        };
        const QStringList laidEntries = entries();
        const ScopedEnv tmpEnv("TMPDIR", QFile::encodeName(tmp));

        QString problem;
        const QString found = UserPrivateFolder::locate(&problem);
        EXPECT_EQ(problem, QString()) << problem.toStdString();
        EXPECT_EQ(found, UserPrivateFolder::fallback());
        EXPECT_TRUE(found.startsWith(root + "/state/")) << found.toStdString();
        EXPECT_TRUE(UserPrivateFolder::isPrivate(found));
        EXPECT_EQ(entries(), laidEntries) << "nothing made in the temporary folder";
        struct stat after;
        ASSERT_EQ(::lstat(QFile::encodeName(laid).constData(), &after), 0);
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_mode, before.st_mode);
        EXPECT_EQ(after.st_uid, before.st_uid);
    });
}

// The user's own state folder's copy, when it is not a folder only the user
// may enter, is never used.
TEST(UserPrivateFolder, AFolderAtTheFallbacksNameThatIsNotTheUsersAloneIsNeverUsed)
{
    forEachLaidThing([](const Laid &c, const QString &) {
        const QString fallback = UserPrivateFolder::fallback();
        ASSERT_TRUE(QDir().mkpath(QFileInfo(fallback).path()));
        ASSERT_TRUE(c.lay(fallback));

        QString problem;
        EXPECT_EQ(UserPrivateFolder::locate(&problem), QString());
        EXPECT_TRUE(problem.contains(fallback)) << problem.toStdString();
        EXPECT_FALSE(UserPrivateFolder::isPrivate(fallback));
        // What was laid there stays as it was.
        struct stat st;
        ASSERT_EQ(::lstat(QFile::encodeName(fallback).constData(), &st), 0);
    });
}

} // namespace
