/*
 * Puts the log handler under load from several threads and judges it by the files it leaves.
 * Writers send numbered messages through the logging category, the test joins them, and then the
 * logs are read back, split by the line pattern and counted by message text. One test expects two
 * open logs to agree line for line, the other expects the file log to lose nothing while a dialog
 * switches the user log on and off. Joining comes before reading, since a running writer could
 * still add lines.
 */
#include "loghandler_testutil.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <atomic>
#include <thread>
#include <vector>

using qxtest::LogHandlerFixture;
using qxtest::logLinePattern;
using qxtest::readLines;

namespace {

constexpr int kThreads = 8;
constexpr int kLinesPerThread = 2000;

// Every message of every writer, counted by text; each line must be whole.
QHash<QString, int> countMessages(const QStringList &lines, int *tornLines)
{
    // A line that fails the pattern counts as torn and stays out of the hash, so its text also
    // looks missing to the caller. The counter is zeroed first, which lets one variable serve
    // several files.
    QHash<QString, int> seen;
    *tornLines = 0;
    for (const QString &line : lines) {
        const auto m = logLinePattern().match(line);
        if (!m.hasMatch()) {
            ++*tornLines;
            continue;
        }
        ++seen[m.captured(3)];
    }
    return seen;
}

} // namespace

TEST_F(LogHandlerFixture, EightThreadsWriteEveryLineOnceAndWhole)
{
    switchFileLogOn();
    switchUserLogOn();

    std::atomic<bool> go{false};
    std::vector<std::thread> writers;
    for (int t = 0; t < kThreads; ++t) {
        writers.emplace_back([t, &go] {
            // Holds the writers until all eight exist, so their writes overlap and none ends
            // before the last is created. Eight threads alive together must have eight different
            // ids, which the check on the set of ids relies on.
            while (!go.load())
                std::this_thread::yield();
            for (int i = 0; i < kLinesPerThread; ++i) {
                const QString text = QStringLiteral("writer %1 line %2 padding-to-make-lines-longer-%3")
                                         .arg(t)
                                         .arg(i)
                                         .arg(QString(40, QLatin1Char('x')));
                // Without noquote() QDebug would wrap the QString in quotation marks, and the
                // logged text would not equal the key looked up later.
                qCInfo(qxCategory).noquote() << text;
            }
        });
    }
    go = true;
    for (auto &w : writers)
        w.join();

    const QStringList fileLog = readLines(qxLogFileName);
    int torn = 0;
    const QHash<QString, int> seen = countMessages(fileLog, &torn);
    EXPECT_EQ(torn, 0);
    EXPECT_EQ(fileLog.size(), kThreads * kLinesPerThread);
    int missingOrRepeated = 0;
    for (int t = 0; t < kThreads; ++t) {
        for (int i = 0; i < kLinesPerThread; ++i) {
            const QString text = QStringLiteral("writer %1 line %2 padding-to-make-lines-longer-%3")
                                     .arg(t)
                                     .arg(i)
                                     .arg(QString(40, QLatin1Char('x')));
            // An absent text gives 0, so a lost message and one written twice both count here.
            if (seen.value(text) != 1)
                ++missingOrRepeated;
        }
    }
    EXPECT_EQ(missingOrRepeated, 0);

    // Each writer's lines carry its own thread id and keep its order.
    static const QRegularExpression writerText(QStringLiteral("^writer (\\d+) line (\\d+) "));
    QHash<int, QString> threadOfWriter;
    QHash<int, int> lastLineOfWriter;
    int outOfOrder = 0;
    int wrongThread = 0;
    for (const QString &line : fileLog) {
        const auto m = logLinePattern().match(line);
        const auto w = writerText.match(m.captured(3));
        ASSERT_TRUE(w.hasMatch()) << line.toStdString();
        const int writer = w.captured(1).toInt();
        const int index = w.captured(2).toInt();
        if (!threadOfWriter.contains(writer))
            threadOfWriter.insert(writer, m.captured(7));
        if (m.captured(7) != threadOfWriter.value(writer))
            ++wrongThread;
        // The default of -1 lets a writer's first index, 0, pass. After index 5, a 4 or a second 5
        // counts as out of order.
        if (index <= lastLineOfWriter.value(writer, -1))
            ++outOfOrder;
        lastLineOfWriter.insert(writer, index);
    }
    EXPECT_EQ(outOfOrder, 0);
    EXPECT_EQ(wrongThread, 0);
    const QList<QString> ids = threadOfWriter.values();
    EXPECT_EQ(QSet<QString>(ids.cbegin(), ids.cend()).size(), kThreads);
    EXPECT_FALSE(ids.contains(qxtest::currentThreadHex()));

    // Both files are written under one lock, so they hold the same lines in the same order.
    EXPECT_EQ(readLines(dlgDebugLogging::m_userDebugLogFile.fileName()), fileLog);
}

TEST_F(LogHandlerFixture, UserLogSwitchedWhileThreadsLog)
{
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    ASSERT_TRUE(downloads.startsWith(QDir::homePath()));
    ASSERT_TRUE(QDir().mkpath(downloads));
    switchFileLogOn();

    std::atomic<bool> stop{false};
    std::atomic<int> written{0};
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
        writers.emplace_back([t, &stop, &written] {
            for (int i = 0; !stop.load(); ++i) {
                qCDebug(qxCategory).noquote() << QStringLiteral("busy %1 %2").arg(t).arg(i);
                // Raised after the log call returns, so once the threads are joined it equals the
                // number of messages sent.
                ++written;
            }
        });
    }
    dlgDebugLogging dialog;
    for (int round = 0; round < 20; ++round) {
        dialog.setLoggingMode(dlgDebugLogging::LOGGING_STARTED);
        // Keeps the user log on for at least 50 more messages: from 130 written, the round stops
        // no sooner than 180.
        const int target = written.load() + 50;
        while (written.load() < target)
            pauseBetweenPasses();
        dialog.setLoggingMode(dlgDebugLogging::LOGGING_STOPPED);
    }
    stop = true;
    for (auto &w : writers)
        w.join();

    const QString userLogPath = dlgDebugLogging::m_userDebugLogFile.fileName();
    const QStringList userLog = readLines(userLogPath);
    int torn = 0;
    const QHash<QString, int> userSeen = countMessages(userLog, &torn);
    EXPECT_EQ(torn, 0);
    // Twenty of each in one file means that a later start adds to what earlier rounds wrote.
    EXPECT_EQ(userSeen.value(QStringLiteral("Debug Logging Started---------------------------")), 20);
    EXPECT_EQ(userSeen.value(QStringLiteral("Debug Logging Stopped---------------------------")), 20);

    // The file log got every line, whatever the user log was doing.
    const QHash<QString, int> fileSeen = countMessages(readLines(qxLogFileName), &torn);
    EXPECT_EQ(torn, 0);
    int busyLines = 0;
    for (auto it = fileSeen.cbegin(); it != fileSeen.cend(); ++it) {
        if (it.key().startsWith(QStringLiteral("busy "))) {
            EXPECT_EQ(it.value(), 1) << it.key().toStdString();
            ++busyLines;
        }
    }
    EXPECT_EQ(busyLines, written.load());
    QDir(downloads).removeRecursively();
}
