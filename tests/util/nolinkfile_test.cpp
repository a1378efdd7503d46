// What the application writes beside its bundle goes to a plain file of the
// user's own at that name, never through what someone laid there.
#include "util/NoLinkFile.h"
#include "util/qxloghandler.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <sys/stat.h>

#include <fcntl.h>
#include <functional>
#include <iostream>
#include <unistd.h>

namespace {

// Known contents for the file that links lead to; any write or truncation through a link changes
// them.
const QByteArray kTheirs("a file of the user's elsewhere\n");

// Returns a marker when the file cannot be opened, so that an unreadable file is not mistaken for
// an emptied one.
QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// Each test gets its own temporary folder, with the file to be protected in a subfolder of it, so
// a link can point out of the place being written to.
class NoLinkFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(QDir().mkpath(elsewhere()));
        ASSERT_TRUE(writeFile(target(), kTheirs));
    }
    QString folder() const { return m_dir.path(); }
    QString elsewhere() const { return m_dir.path() + QStringLiteral("/elsewhere"); }
    QString target() const { return elsewhere() + QStringLiteral("/precious.txt"); }

    QTemporaryDir m_dir;
};

TEST_F(NoLinkFileTest, APlainFileOfTheUsersIsCreatedOwnerOnlyAppendedToOrEmptied)
{
    const QString path = folder() + QStringLiteral("/qxdebuglog.txt");
    {
        // The inner scope closes the file, which flushes the text before its mode and contents are
        // looked at.
        QFile file(path);
        ASSERT_TRUE(NoLinkFile::open(file, QIODevice::WriteOnly | QIODevice::Append));
        EXPECT_EQ(file.fileName(), path);
        file.write("one\n");
    }
    struct stat st;
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // The mask leaves only the permission bits: read and write for the owner, nothing for group or
    // others.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    {
        QFile file(path);
        ASSERT_TRUE(NoLinkFile::open(file, QIODevice::WriteOnly | QIODevice::Append));
        file.write("two\n");
    }
    EXPECT_EQ(contents(path), QByteArray("one\ntwo\n"));
    // WriteOnly without Append empties the file too, as with a plain QFile. Without truncation the
    // first pass would leave "new\ntwo\n", the old text with its first three bytes overwritten.
    for (const QIODevice::OpenMode mode :
         {QIODevice::OpenMode(QIODevice::WriteOnly | QIODevice::Truncate), QIODevice::OpenMode(QIODevice::WriteOnly)}) {
        QFile file(path);
        ASSERT_TRUE(NoLinkFile::open(file, mode));
        file.write("new");
        file.close();
        EXPECT_EQ(contents(path), QByteArray("new"));
    }
}

TEST_F(NoLinkFileTest, WhatIsLaidAtTheNameIsNeitherWrittenThroughNorWaitedOn)
{
    // Each lay() puts one obstacle at the path and returns whether it managed to, so a failed
    // set-up is not taken for a refusal.
    const struct
    {
        const char *name;
        bool needsRoot;
        std::function<bool(const QString &path)> lay;
    } cases[] = {
        {"a link to a file of the user's", false, [this](const QString &path) { return QFile::link(target(), path); }},
        {"a dangling link", false,
         [this](const QString &path) { return QFile::link(elsewhere() + QStringLiteral("/new.txt"), path); }},
        {"a FIFO nobody reads", false,
         [](const QString &path) { return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0; }},
        {"a folder", false, [](const QString &path) { return QDir().mkdir(path); }},
        {"another user's file anyone may write", true,
         [](const QString &path) {
             const QByteArray name = QFile::encodeName(path);
             // Anyone may write this file, so a refusal has to come from its owner and not from
             // its permission bits.
             return writeFile(path, kTheirs) && ::chmod(name.constData(), 0666) == 0
                    && ::chown(name.constData(), 65534, 65534) == 0;
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Skips this case alone; GTEST_SKIP would leave the test and lose the remaining ones.
        if (c.needsRoot && ::geteuid() != 0) {
            std::cout << "[ skipped  ] " << c.name << ": only root makes another user's files" << std::endl;
            continue;
        }
        const QString path = folder() + QStringLiteral("/png_1_20300101-000000.png");
        ASSERT_TRUE(c.lay(path));
        struct stat before;
        // lstat looks at the link itself; stat would follow it, and would fail on the dangling
        // one.
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &before), 0);
        // Both modes count: truncating could empty a file during the open itself, and a blocking
        // write-only open of a FIFO without a reader would hang the test.
        for (const QIODevice::OpenMode mode :
             {QIODevice::WriteOnly | QIODevice::Truncate, QIODevice::WriteOnly | QIODevice::Append}) {
            QFile file(path);
            EXPECT_FALSE(NoLinkFile::open(file, mode));
            EXPECT_FALSE(file.isOpen());
            // The log files' open, which every log writer uses.
            QFile log(path);
            EXPECT_FALSE(qxOpenLogFile(log, mode));
        }
        EXPECT_EQ(contents(target()), kTheirs);
        // Creating through the dangling link would have made this file.
        EXPECT_FALSE(QFile::exists(elsewhere() + QStringLiteral("/new.txt")));
        struct stat after;
        ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &after), 0);
        // The same inode shows that the obstacle was not deleted and replaced by a new file.
        EXPECT_EQ(after.st_ino, before.st_ino);
        EXPECT_EQ(after.st_size, before.st_size) << "emptied";
        // The name is reused by the next case, so it must be free. remove() takes the link and not
        // its target; a folder needs rmdir().
        ASSERT_TRUE(QFile::remove(path) || QDir().rmdir(path));
    }
}

TEST_F(NoLinkFileTest, BelowATrustedFolderNoFolderOfThePathIsALinkEither)
{
    // The capture folder beside the bundle, made a link to a folder elsewhere.
    const QString captures = folder() + QStringLiteral("/qxImageCaptures");
    ASSERT_TRUE(QFile::link(elsewhere(), captures));
    const QString path = captures + QStringLiteral("/precious.txt");
    QFile file(path);
    // The last part of this path is a plain file, so checking that name alone would let the open
    // through. The third argument names the folder below which the folders on the way are checked
    // too.
    EXPECT_FALSE(NoLinkFile::open(file, QIODevice::WriteOnly | QIODevice::Truncate, folder()));
    EXPECT_EQ(contents(target()), kTheirs);

    // A real folder there is written into.
    ASSERT_TRUE(QFile::remove(captures));
    ASSERT_TRUE(QDir().mkdir(captures));
    // The same path text as before, now leading to a new file in a real folder, which is why the
    // protected file keeps its contents.
    QFile inside(path);
    ASSERT_TRUE(NoLinkFile::open(inside, QIODevice::WriteOnly | QIODevice::Truncate, folder()));
    inside.write("picture");
    inside.close();
    EXPECT_EQ(contents(path), QByteArray("picture"));
    EXPECT_EQ(contents(target()), kTheirs);
}

} // namespace
