/*
 * Checks the log handler one behaviour at a time: the line format, the noise filters, the length
 * bound, files that cannot be opened, messages raised under the lock, a fatal end and the start-up
 * check. A test first sets the process-wide switches through the fixture, then sends messages,
 * either straight into the handler with a chosen context or through Qt's logging macros, and
 * finally compares the files with what it expects. The start-up tests instead lay out a folder and
 * let the check set the switches. Code here that changes the shared file objects while the handler
 * may run takes the log file lock.
 */
#include "loghandler_testutil.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <atomic>
#include <csignal>
#include <thread>

using qxtest::LogHandlerFixture;
using qxtest::logLinePattern;
using qxtest::readLines;

namespace {

// Serves both to print and to parse, so a stamp cut out of a log line can be turned back into a
// QDateTime and compared.
const QString kTimestampFormat = QStringLiteral("MM/dd/yyyy hh:mm:ss.zzz");

// Calls the handler directly, which gives the test control over file, line and function and
// bypasses Qt's own dispatch and category rules. The context keeps only the pointers, so the
// strings must outlive the call.
void logAt(QtMsgType type, const char *file, int line, const char *function, const QString &msg)
{
    const QMessageLogContext context(file, line, function, "qxCategory");
    myMessageOutputHandler(type, context, msg);
}

// Sends the current time through the same text form as a logged stamp, so that both sides of a
// later comparison were parsed in the same way.
QDateTime nowToTheMillisecond()
{
    const QDateTime now = QDateTime::currentDateTime();
    return QDateTime::fromString(now.toString(kTimestampFormat), kTimestampFormat);
}

} // namespace

// Several rows carry text that looks like a placeholder. Filling the fields one after another
// would replace the %1 in "50%1 done" or the %2 in "a%2b" with a later value; the expected lines
// keep them as they came. The rows also fix the zero padding (65 ms becomes .065), the lower-case
// hex thread id without prefix (0xABCDEF becomes abcdef) and the empty fields for a null file or
// function.
TEST(LogLineFormat, FillsEveryPlaceholderInOnePass)
{
    const struct
    {
        QtMsgType type;
        const char *file;
        int line;
        const char *function;
        const char *msg;
        QDateTime when;
        quintptr thread;
        const char *expected;
    } rows[] = {
        {QtDebugMsg, "main", 12, "f()", "hello", QDateTime(QDate(2026, 1, 2), QTime(15, 4, 5, 6)), 0x1a2b,
         "Debug: 01/02/2026 15:04:05.006 hello (main:12, f()) 1a2b"},
        {QtWarningMsg, "store", 7, "g()", "disk low", QDateTime(QDate(2025, 12, 31), QTime(9, 8, 7, 65)), 0x2f,
         "Warning: 12/31/2025 09:08:07.065 disk low (store:7, g()) 2f"},
        {QtInfoMsg, "a%2b", 3, "h(%3)", "50%1 done", QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999)), 0xABCDEF,
         "Info: 02/29/2024 23:59:59.999 50%1 done (a%2b:3, h(%3)) abcdef"},
        {QtCriticalMsg, nullptr, 0, nullptr, "no context", QDateTime(QDate(2025, 7, 1), QTime(0, 0, 0, 0)), 1,
         "Critical: 07/01/2025 00:00:00.000 no context (:0, ) 1"},
        {QtFatalMsg, "m.cpp", 99, "void k()", "%6%5", QDateTime(QDate(2025, 7, 1), QTime(13, 1, 2, 30)), 0x10,
         "Fatal: 07/01/2025 13:01:02.030 %6%5 (m.cpp:99, void k()) 10"},
    };
    for (const auto &r : rows) {
        const QMessageLogContext context(r.file, r.line, r.function, nullptr);
        EXPECT_EQ(qxFormatLogLine(r.type, context, QString::fromUtf8(r.msg), r.when, r.thread),
                  QString::fromUtf8(r.expected));
    }
}

// The row order matters, because written rows are matched to file lines by position. The two
// "nknown property" rows differ only in the capital U: the lower-case one is kept and the other
// dropped, so the filter must be case-sensitive.
TEST_F(LogHandlerFixture, WritesOneLinePerMessageAndDropsNoise)
{
    switchFileLogOn();
    const struct
    {
        QtMsgType type;
        const char *file;
        int line;
        const char *function;
        const char *msg;
        bool written;
        // Left empty in the rows that are not written, where it is not read.
        const char *typeWord;
    } rows[] = {
        {QtDebugMsg, "main", 12, "f()", "hello", true, "Debug"},
        {QtInfoMsg, "net", 5, "i()", "connected", true, "Info"},
        {QtWarningMsg, "store", 7, "g()", "disk low", true, "Warning"},
        {QtCriticalMsg, "usb", 9, "c()", "base lost", true, "Critical"},
        {QtDebugMsg, "q", 1, "p()", "50%1 done", true, "Debug"},
        {QtDebugMsg, nullptr, 0, nullptr, "without context", true, "Debug"},
        {QtWarningMsg, "qml", 2, "w()", "QML: unknown property width", true, "Warning"},
        {QtWarningMsg, "qml", 2, "w()", "QML: Unknown property width", false, ""},
        {QtWarningMsg, "qml", 2, "w()", "cannot set property Accessible here", false, ""},
        {QtWarningMsg, "qml", 2, "w()", "Failed to initialize COM library", false, ""},
        {QtDebugMsg, "web", 3, "v()", "page: HTML will be broken! now", false, ""},
        // The test applies to the finished line, not only to the message.
        {QtDebugMsg, "HTML will be broken!", 4, "v()", "innocent", false, ""},
    };
    const QDateTime before = nowToTheMillisecond();
    for (const auto &r : rows)
        logAt(r.type, r.file, r.line, r.function, QString::fromUtf8(r.msg));
    const QDateTime after = QDateTime::currentDateTime();

    const QStringList lines = readLines(qxLogFileName);
    // Advances for written rows only, so it is the index of the next expected line. With seven
    // written rows it ends at 7, whatever number of dropped rows lies between them.
    int next = 0;
    for (const auto &r : rows) {
        if (!r.written)
            continue;
        // Has to be an ASSERT: lines.at() with an index past the end would abort the whole test
        // program.
        ASSERT_LT(next, lines.size()) << "missing line for " << r.msg;
        const QString &line = lines.at(next++);
        const auto m = logLinePattern().match(line);
        ASSERT_TRUE(m.hasMatch()) << line.toStdString();
        EXPECT_EQ(m.captured(1), QLatin1String(r.typeWord));
        const QDateTime stamp = QDateTime::fromString(m.captured(2), kTimestampFormat);
        // The stamp must lie between the times taken around the whole batch, both ends included,
        // since a message can be logged within the same millisecond.
        EXPECT_TRUE(stamp >= before && stamp <= after) << m.captured(2).toStdString();
        EXPECT_EQ(m.captured(3), QString::fromUtf8(r.msg));
        // For the row with a null file this compares two empty strings, as fromUtf8 turns a null
        // pointer into a null QString, which equals an empty one.
        EXPECT_EQ(m.captured(4), QString::fromUtf8(r.file));
        EXPECT_EQ(m.captured(5).toInt(), r.line);
        EXPECT_EQ(m.captured(6), QString::fromUtf8(r.function));
        EXPECT_EQ(m.captured(7), qxtest::currentThreadHex());
    }
    // Catches the opposite error to the loop: a line left over here belongs to a message that
    // should have been dropped.
    EXPECT_EQ(lines.size(), next) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(lines.filter(QStringLiteral(" without context (:0, ) ")).size(), 1);
}

TEST_F(LogHandlerFixture, BothFilesGetTheSameLines)
{
    switchFileLogOn();
    switchUserLogOn();
    logAt(QtDebugMsg, "a", 1, "f()", QStringLiteral("one"));
    // Dropped by the noise filter, hence two lines for three messages. The comparison at the end
    // shows that the user log leaves it out as well.
    logAt(QtWarningMsg, "b", 2, "g()", QStringLiteral("Unknown property dropped"));
    logAt(QtCriticalMsg, "c", 3, "h()", QStringLiteral("two ünïcode"));

    const QStringList fileLog = readLines(qxLogFileName);
    ASSERT_EQ(fileLog.size(), 2);
    EXPECT_TRUE(fileLog.at(1).contains(QStringLiteral("two ünïcode")));
    EXPECT_EQ(readLines(dlgDebugLogging::m_userDebugLogFile.fileName()), fileLog);
}

// Whatever a writer hands over, a line in either file stays within its bound
// and says how much was left out.
TEST_F(LogHandlerFixture, AMessagePastTheBoundIsCutInEachFile)
{
    switchFileLogOn();
    switchUserLogOn();
    // A message of exactly the bound must come through untouched. The second one exceeds it by 15
    // * 1024 * 1024 = 15728640 characters, so its line must end in "... (15728640 characters
    // more)".
    const QString exact(QX_MAX_LOGGED_MESSAGE_CHARS, QLatin1Char('x'));
    logAt(QtDebugMsg, "a", 1, "f()", exact);
    logAt(QtDebugMsg, "a", 2, "f()", exact + QString(15 * 1024 * 1024, QLatin1Char('y')));

    for (const QString &file : {qxLogFileName, dlgDebugLogging::m_userDebugLogFile.fileName()}) {
        SCOPED_TRACE(file.toStdString());
        const QStringList lines = readLines(file);
        ASSERT_EQ(lines.size(), 2);
        // Compared inside EXPECT_TRUE rather than EXPECT_EQ, so that a failure does not print both
        // huge strings.
        EXPECT_TRUE(logLinePattern().match(lines.at(0)).captured(3) == exact);
        const QString cut = logLinePattern().match(lines.at(1)).captured(3);
        const QString told = QStringLiteral("... (%1 characters more)").arg(15 * 1024 * 1024);
        // The notice comes on top of the bound: the kept part has the full permitted length and
        // the 30 characters of the notice follow it.
        EXPECT_EQ(cut.size(), exact.size() + told.size());
        EXPECT_TRUE(cut.startsWith(exact) && cut.endsWith(told)) << cut.right(40).toStdString();
    }
}

TEST_F(LogHandlerFixture, NothingIsOpenedWhileNoFileIsOn)
{
    // Only the name is set and the switch stays off, so a message must neither create the file
    // object nor the file.
    qxLogFileName = path(QStringLiteral("qxdebuglog.txt"));
    logAt(QtWarningMsg, "a", 1, "f()", QStringLiteral("nowhere"));
    EXPECT_EQ(qxDebugLogFilePtr, nullptr);
    EXPECT_FALSE(QFileInfo::exists(qxLogFileName));
}

TEST_F(LogHandlerFixture, DebugWindowGetsEveryMessageBeforeTheFilters)
{
    switchFileLogOn();
    VellDebugOutput::s_handlerConnected = true;
    // Capturing starts before the messages and must be ended by GetCapturedStderr(), or the error
    // output of later tests would be swallowed too.
    testing::internal::CaptureStderr();
    logAt(QtWarningMsg, "qml", 2, "w()", QStringLiteral("Unknown property seen-by-window"));
    logAt(QtDebugMsg, "web", 3, "v()", QStringLiteral("HTML will be broken! seen-by-window"));
    const std::string err = testing::internal::GetCapturedStderr();
    VellDebugOutput::s_handlerConnected = false;

    // Without a window instance the debug window's handler writes to standard error.
    EXPECT_NE(err.find("Unknown property seen-by-window"), std::string::npos) << err;
    EXPECT_NE(err.find("HTML will be broken! seen-by-window"), std::string::npos) << err;
    // Both messages match a noise filter, so the window output above and the empty file together
    // show that the window is served first.
    EXPECT_TRUE(readLines(qxLogFileName).isEmpty());
}

TEST_F(LogHandlerFixture, FileLogThatCannotBeOpenedIsNeverWritten)
{
    // A folder in place of the log file: readable, but never opened for appending.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("qxdebuglog.txt")));
    switchFileLogOn();
    switchUserLogOn();
    logAt(QtDebugMsg, "a", 1, "f()", QStringLiteral("first"));
    logAt(QtDebugMsg, "a", 2, "f()", QStringLiteral("second"));

    // The file object exists although opening failed, so a non-null pointer alone does not mean
    // that the log can be written.
    ASSERT_NE(qxDebugLogFilePtr, nullptr);
    EXPECT_FALSE(qxDebugLogFilePtr->isOpen());
    // A write to the closed file would raise "device not open", which would land here.
    const QStringList user = readLines(dlgDebugLogging::m_userDebugLogFile.fileName());
    ASSERT_EQ(user.size(), 2) << user.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(user.at(0).contains(QStringLiteral(" first (a:1, f()) ")));
    EXPECT_TRUE(user.at(1).contains(QStringLiteral(" second (a:2, f()) ")));
}

TEST_F(LogHandlerFixture, UserLogSwitchedOnButNotOpenIsNeverWritten)
{
    switchFileLogOn();
    {
        // The name, the open state and the switch change together under the lock, as the handler
        // reads them too. The block ends before the message is logged, so that the line is written
        // at once and not held back.
        QxLogFileLocker lock;
        // The folder "missing" does not exist and QFile creates no folders, so the open below must
        // fail.
        dlgDebugLogging::m_userDebugLogFile.setFileName(path(QStringLiteral("missing/user.log")));
        EXPECT_FALSE(dlgDebugLogging::m_userDebugLogFile.open(QIODevice::WriteOnly | QIODevice::Append));
        dlgDebugLogging::m_userLogFileOn = true;
    }
    logAt(QtDebugMsg, "a", 1, "f()", QStringLiteral("only line"));

    const QStringList lines = readLines(qxLogFileName);
    // A write to the unopened user log would make Qt warn, and that warning would arrive here as a
    // second line.
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.at(0).contains(QStringLiteral(" only line ")));
}

TEST_F(LogHandlerFixture, MessageLoggedWhileThisThreadHoldsTheLockIsWrittenOnRelease)
{
    switchFileLogOn();
    switchUserLogOn();
    // Opens the file log and gives it its first line, the one counted while the lock is held.
    qCDebug(qxCategory) << "before";
    {
        QxLogFileLocker lock;
        // Renaming the open file makes the file layer warn on this thread, under the lock.
        dlgDebugLogging::m_userDebugLogFile.setFileName(path(QStringLiteral("other.log")));
        // Still one line: the warning just raised is kept back until the lock is released. Waiting
        // for the lock at that point would hang, since this thread already owns it.
        EXPECT_EQ(readLines(qxLogFileName).size(), 1);
    }
    const QStringList lines = readLines(qxLogFileName);
    ASSERT_EQ(lines.size(), 2) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.at(1).startsWith(QStringLiteral("Warning: "))) << lines.at(1).toStdString();
    EXPECT_TRUE(lines.at(1).contains(QStringLiteral("already open"))) << lines.at(1).toStdString();
    // A line written late still carries the id of the thread that raised it.
    EXPECT_EQ(logLinePattern().match(lines.at(1)).captured(7), qxtest::currentThreadHex());
}

TEST_F(LogHandlerFixture, MessageOfTheFileLayerInsideTheHandlerIsKeptNotDeadlocked)
{
    // An empty file name makes the file layer warn from inside the handler's
    // own write, while this thread holds the log file lock. (Qt keeps messages
    // raised inside the process handler away from it, so the handler is called
    // directly here, as a chaining handler would.)
    bLogFileOn = true;
    qxLogFileName.clear();
    switchUserLogOn();

    logAt(QtDebugMsg, "a", 1, "f()", QStringLiteral("first"));
    logAt(QtDebugMsg, "a", 2, "f()", QStringLiteral("second"));

    const QStringList user = readLines(dlgDebugLogging::m_userDebugLogFile.fileName());
    // Three lines: "first", the warning raised while it was being handled, then "second". The
    // warning follows the message that caused it, and another attempt to open the file for
    // "second" would add a fourth line.
    ASSERT_EQ(user.size(), 3) << user.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(user.at(0).contains(QStringLiteral(" first ")));
    EXPECT_TRUE(user.at(1).startsWith(QStringLiteral("Warning: ")));
    EXPECT_TRUE(user.at(1).contains(QStringLiteral("No file name specified")));
    EXPECT_TRUE(logLinePattern().match(user.at(1)).hasMatch()) << user.at(1).toStdString();
    // The log file is opened once, not again for every line.
    EXPECT_TRUE(user.at(2).contains(QStringLiteral(" second ")));
}

TEST_F(LogHandlerFixture, FatalLineIsTheLastLineOfEachFile)
{
#if defined(__SANITIZE_THREAD__)
    // The sanitizer's runtime in the forked child does not survive threads
    // started there ("dup thread with used id", exit 66): it ends the child
    // before the fatal line, a limit of the tool, not of the handler.
    GTEST_SKIP() << "the thread sanitizer's runtime ends a forked child that starts threads";
#endif
    // The fast style forks here, so the child inherits the switches and the temporary folder, and
    // the parent can read what the child wrote. The thread-safe style would run the test again
    // from its start in a new process, with a different folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    switchFileLogOn();
    switchUserLogOn();
    EXPECT_EXIT(
        {
            std::atomic<int> written{0};
            // Other threads keep logging until the process ends.
            for (int t = 0; t < 3; ++t) {
                // The threads are detached and hold a reference to the counter in the enclosing
                // block. It stays valid because qFatal ends the process and the block is never
                // left.
                std::thread([&written] {
                    for (;;) {
                        qCDebug(qxCategory) << "chatter" << written.load();
                        ++written;
                    }
                }).detach();
            }
            while (written.load() < 50)
                pauseBetweenPasses();
            qFatal("fatal end %d", 42);
        },
        testing::KilledBySignal(SIGABRT), "");

    for (const QString &file : {qxLogFileName, dlgDebugLogging::m_userDebugLogFile.fileName()}) {
        const QStringList lines = readLines(file);
        // At least 50 chatter lines, as the counter rises only after a log call returns, and the
        // fatal line: 50 + 1 = 51.
        ASSERT_GE(lines.size(), 51) << file.toStdString();
        for (const QString &line : lines)
            ASSERT_TRUE(logLinePattern().match(line).hasMatch()) << line.toStdString();
        // The chatter threads do not stop by themselves, so a fatal line in last place means that
        // nothing was written after it.
        EXPECT_TRUE(lines.last().startsWith(QStringLiteral("Fatal: "))) << lines.last().toStdString();
        EXPECT_TRUE(lines.last().contains(QStringLiteral(" fatal end 42 ("))) << lines.last().toStdString();
    }
}

// The start-up check against a working folder laid out per row.
class LogFileStartupCheck : public LogHandlerFixture
{
protected:
    // The base runs first because it installs the handler, which is then taken out again. With the
    // order reversed the handler would already be in place, and the tests could not tell whether
    // the start-up check installs it.
    void SetUp() override
    {
        LogHandlerFixture::SetUp();
        // Start-up installs the handler itself.
        qInstallMessageHandler(nullptr);
    }

    // Opening for writing creates the file even when the content is empty, which is enough for a
    // marker. The data is flushed when the QFile goes out of scope, before the start-up check
    // looks at the folder.
    void writeFile(const QString &name, const QByteArray &content)
    {
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
};

TEST_F(LogFileStartupCheck, WithoutMarkerFileLoggingStaysOffAndHandlerIsInstalled)
{
    // Only the image capture marker is there. Without the log marker it has no effect: the flag
    // stays false and no capture folder is made.
    writeFile(QStringLiteral("qximagecapture.txt"), "");
    qxLogFileStartupCheck(m_dir.path());

    EXPECT_EQ(qxLogFileName, m_dir.path() + QStringLiteral("/qxdebuglog.txt"));
    EXPECT_FALSE(bLogFileOn);
    EXPECT_FALSE(bImageCaptureFilePresent);
    EXPECT_FALSE(QFileInfo::exists(path(QX_IMAGECAPTUREFOLDER_NAME)));
    // qInstallMessageHandler returns the handler it replaces, so this reads what start-up
    // installed and puts the same one back.
    EXPECT_EQ(qInstallMessageHandler(myMessageOutputHandler), &myMessageOutputHandler);

    // The user diagnostic log is served all the same, and is the only file written.
    switchUserLogOn();
    qCWarning(qxCategory) << "for the user log only";
    const QStringList user = readLines(dlgDebugLogging::m_userDebugLogFile.fileName());
    ASSERT_EQ(user.size(), 1);
    EXPECT_TRUE(user.at(0).startsWith(QStringLiteral("Warning: ")));
    EXPECT_TRUE(user.at(0).contains(QStringLiteral(" for the user log only (")));
    EXPECT_FALSE(QFileInfo::exists(qxLogFileName));
    EXPECT_EQ(qxDebugLogFilePtr, nullptr);
}

TEST_F(LogFileStartupCheck, MarkerFileSwitchesLoggingOnAndPreparesImageCapture)
{
    // What already occupies the path of the capture folder before start-up. FileInTheWay puts a
    // plain file there, so that the folder cannot be created.
    enum Folder { NoFolder, FolderExists, FileInTheWay };
    const struct
    {
        const char *name;
        bool captureMarker;
        Folder folder;
        bool imageCapture;
        const char *captureLine; // expected after "Image Capture File Exists", or null
    } rows[] = {
        {"marker only", false, NoFolder, false, nullptr},
        {"capture marker, folder created", true, NoFolder, true,
         "Image Capture Folder exists and image captured will be stored in qxImageCaptures"},
        {"capture marker, folder there", true, FolderExists, true,
         "Image Capture Folder exists and image captured will be stored in qxImageCaptures"},
        {"capture marker, file in the way", true, FileInTheWay, false, "Image Capture Folder creation failed!!!"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.name);
        // A folder for each row, so that markers and capture folders of one row do not reach the
        // next.
        QTemporaryDir dir;
        ASSERT_TRUE(dir.isValid());
        {
            QFile marker(dir.filePath(QStringLiteral("qxdebuglog.txt")));
            ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
            // Must survive as the first line, which shows that start-up appends to an existing log
            // instead of replacing it.
            marker.write("earlier run\n");
        }
        if (r.captureMarker) {
            ASSERT_TRUE(QFile(dir.filePath(QStringLiteral("qximagecapture.txt"))).open(QIODevice::WriteOnly));
        }
        if (r.folder == FolderExists) {
            ASSERT_TRUE(QDir(dir.path()).mkdir(QX_IMAGECAPTUREFOLDER_NAME));
        }
        if (r.folder == FileInTheWay) {
            ASSERT_TRUE(QFile(dir.filePath(QX_IMAGECAPTUREFOLDER_NAME)).open(QIODevice::WriteOnly));
        }

        const QDateTime before = nowToTheMillisecond();
        qxLogFileStartupCheck(dir.path());

        EXPECT_TRUE(bLogFileOn);
        EXPECT_EQ(bImageCaptureFilePresent, r.imageCapture);
        // True only for the two rows with a capture marker and a free or existing folder path. In
        // the last row the path exists but is still a plain file.
        EXPECT_EQ(QFileInfo(dir.filePath(QX_IMAGECAPTUREFOLDER_NAME)).isDir(),
                  r.folder != FileInTheWay && r.captureMarker);

        const QStringList lines = readLines(qxLogFileName);
        ASSERT_GE(lines.size(), 2);
        EXPECT_EQ(lines.at(0), QStringLiteral("earlier run"));
        const auto started = logLinePattern().match(lines.at(1));
        ASSERT_TRUE(started.hasMatch()) << lines.at(1).toStdString();
        EXPECT_EQ(started.captured(1), QStringLiteral("Debug"));
        EXPECT_GE(QDateTime::fromString(started.captured(2), kTimestampFormat), before);
        EXPECT_TRUE(started.captured(3).endsWith(QStringLiteral(" started a debug message logging...")));
        // Together with the check above: some text must stand before " started", not just the
        // fixed ending.
        EXPECT_FALSE(started.captured(3).startsWith(QStringLiteral(" started")));

        QStringList rest;
        // Skips the earlier line and the start line. The row without a capture marker then leaves
        // an empty list, the others exactly two messages.
        for (int i = 2; i < lines.size(); ++i)
            rest << logLinePattern().match(lines.at(i)).captured(3);
        const QStringList expectedRest =
            r.captureLine ? QStringList({QStringLiteral("Image Capture File Exists"), QString::fromUtf8(r.captureLine)})
                          : QStringList();
        EXPECT_EQ(rest, expectedRest);

        // The next row starts from a fresh file object and switches.
        QxLogFileLocker lock;
        // Deleting the object closes the log before the row's temporary folder is removed. The
        // pointer must then be cleared, or the state guard would delete the same object again
        // after the test.
        delete qxDebugLogFilePtr;
        qxDebugLogFilePtr = nullptr;
        bLogFileOn = false;
        bImageCaptureFilePresent = false;
    }
}

// The limit is 1024 * 1024 * 1024 = 1073741824 bytes. A file of exactly that size is emptied and
// one a single byte shorter is kept, so the rows pin the comparison as "at or above".
TEST_F(LogFileStartupCheck, LogFileIsEmptiedAtOneGibibyte)
{
    const struct
    {
        qint64 size;
        bool emptied;
    } rows[] = {
        {Q_INT64_C(1073741824), true},
        {Q_INT64_C(1073741823), false},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.size);
        const QString logPath = path(QStringLiteral("qxdebuglog.txt"));
        {
            // Sparse: the size is there, the disk blocks are not.
            QFile f(logPath);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("MARK\n");
            // Extends the file behind the five bytes of "MARK\n", which later tell a kept file
            // from an emptied one.
            ASSERT_TRUE(f.resize(r.size));
        }
        qxLogFileStartupCheck(m_dir.path());
        ASSERT_TRUE(bLogFileOn);

        QFile f(logPath);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const qint64 size = f.size();
        if (r.emptied) {
            // A loose bound that leaves room for the start line, whose length varies, but not for
            // old content.
            EXPECT_LT(size, 4096);
            const QStringList lines = readLines(logPath);
            ASSERT_EQ(lines.size(), 1);
            EXPECT_TRUE(lines.at(0).contains(QStringLiteral(" started a debug message logging...")));
        } else {
            EXPECT_GT(size, r.size);
            // Reads the first five bytes and then only what follows the old end, so the gibibyte
            // between them is not loaded into memory as readLines() would do.
            EXPECT_EQ(f.read(5), QByteArray("MARK\n"));
            f.seek(r.size);
            EXPECT_TRUE(f.readAll().contains(" started a debug message logging..."));
        }
        f.close();

        QxLogFileLocker lock;
        // The log is closed before its file is removed below, and the next row creates it again
        // under the same name.
        delete qxDebugLogFilePtr;
        qxDebugLogFilePtr = nullptr;
        bLogFileOn = false;
        QFile::remove(logPath);
    }
}
