/*
 * Switches diagnostic logging on and off through dlgDebugLogging, by setLoggingMode() or its Log
 * button, and reads back what reached the log of the day in the Downloads folder. Messages sent
 * with qCDebug between the two switches go through the installed message handler, and
 * loggedMessages() strips each line to its text for comparison. Whether logging is on, and the
 * open file, are static members of the dialog class and outlive any one dialog, so a test that
 * starts logging also stops it before it ends. The fixture empties the Downloads folder around
 * each test and puts back the current folder, which writing the header changes.
 */
#include "loghandler_testutil.h"

#include "config/QuorixVariables.h"
#include "util/IMainWindow.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QLibraryInfo>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSysInfo>

#include <sys/stat.h>

using qxtest::LogHandlerFixture;
using qxtest::logLinePattern;
using qxtest::readLines;

namespace {

// Whole messages are compared, so the trailing dashes belong to the text. The header line below
// opens the header and serves as the sign of whether one was written.
const QString kLoggingStarted = QStringLiteral("Debug Logging Started---------------------------");
const QString kLoggingStopped = QStringLiteral("Debug Logging Stopped---------------------------");
const QString kHeaderFirstLine = QStringLiteral("Path Informations---------------------------");

// The message of every line of a log file.
QStringList loggedMessages(const QString &path)
{
    // One entry per line, so positions in the list are line positions in the file.
    QStringList messages;
    for (const QString &line : readLines(path)) {
        const auto m = logLinePattern().match(line);
        // Group 3 of the pattern is the message. A line that doesn't fit is kept under a mark
        // instead of dropped: it then fails an exact comparison and doesn't shift the lines after
        // it.
        messages << (m.hasMatch() ? m.captured(3) : QStringLiteral("<malformed> ") + line);
    }
    return messages;
}

class DiagnosticLogDialog : public LogHandlerFixture
{
protected:
    void SetUp() override
    {
        LogHandlerFixture::SetUp();
        // Taken before any dialog runs, because the header makes another folder current and that
        // setting belongs to the whole process.
        m_cwd = QDir::currentPath();
        m_downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
        // The test main gives every executable its own home folder.
        ASSERT_TRUE(m_downloads.startsWith(QDir::homePath()));
        // A log left in place would be continued as an existing file, without the header several
        // tests look for.
        clearDownloads();
    }
    void TearDown() override
    {
        clearDownloads();
        QDir::setCurrent(m_cwd);
    }

    // The folder, or the plain file one case puts in its place.
    void clearDownloads() const
    {
        // The first call clears a folder and the second a plain file of the same name. Whichever
        // does not apply finds nothing to remove, so the results are not looked at.
        QDir(m_downloads).removeRecursively();
        QFile::remove(m_downloads);
    }

    // Month, day and two-digit year, so starts on the same day share one file and the next day
    // gets a new one.
    QString todaysLog() const
    {
        return m_downloads + QStringLiteral("/Quorix_DiagnosticLog_")
               + QDate::currentDate().toString(QStringLiteral("MM-dd-yy")) + QStringLiteral(".log");
    }

    // The dialog is handed a pointer to this. As a fixture member it outlives the dialogs, which
    // are locals of the tests.
    QuorixVariables m_variables;
    QString m_downloads;
    QString m_cwd;
};

TEST_F(DiagnosticLogDialog, NewFileGetsTheHeaderOnceAndRestartsAppendToIt)
{
    // No Downloads folder yet: the file the dialog names is made in one.
    ASSERT_FALSE(QFileInfo::exists(m_downloads));
    // Building the dialog starts nothing; the mode is LOGGING_STOPPED until it is set.
    dlgDebugLogging dialog(&m_variables);
    EXPECT_EQ(dialog.loggingMode(), dlgDebugLogging::LOGGING_STOPPED);

    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STARTED);
    EXPECT_TRUE(dlgDebugLogging::m_userLogFileOn);
    EXPECT_EQ(dlgDebugLogging::m_userDebugLogFile.fileName(), todaysLog());
    EXPECT_TRUE(dlgDebugLogging::m_userDebugLogFile.isOpen());
    qCDebug(qxCategory) << "while on";
    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STOPPED);
    EXPECT_FALSE(dlgDebugLogging::m_userLogFileOn);
    EXPECT_FALSE(dlgDebugLogging::m_userDebugLogFile.isOpen());
    qCDebug(qxCategory) << "while off";
    // The second start finds the file of the first and must append to it without another header.
    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STARTED);
    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STOPPED);

    const QStringList messages = loggedMessages(todaysLog());
    ASSERT_GE(messages.size(), 3);
    // The line telling that the file was created is itself in that file, so the file is open and
    // taking messages before the first of these is logged.
    EXPECT_EQ(messages.mid(0, 3),
              QStringList({QStringLiteral("isDebugLogFileCreated= true"), kLoggingStarted, kHeaderFirstLine}));
    EXPECT_EQ(messages.count(kHeaderFirstLine), 1);
    EXPECT_FALSE(messages.contains(QStringLiteral("while off")));
    // After the header: the lines of the session, then the second start without a header.
    const int headerEnd = messages.indexOf(QStringLiteral("Connected Network Informations---------------------------"));
    // indexOf() gives -1 for a missing line, so this also checks that the header got as far as its
    // network section, and the next check that the session's lines follow it.
    ASSERT_GT(headerEnd, 0);
    const int tail = messages.indexOf(QStringLiteral("while on"));
    ASSERT_GT(tail, headerEnd);
    // Everything from "while on" to the end of the file, five messages. The stop line is there
    // both times, so it is logged before the file closes.
    EXPECT_EQ(messages.mid(tail),
              QStringList({QStringLiteral("while on"), kLoggingStopped, QStringLiteral("isDebugLogFileCreated= true"),
                           kLoggingStarted, kLoggingStopped}));
}

TEST_F(DiagnosticLogDialog, HeaderDescribesFoldersScreensBuildSystemAndNetworkInOrder)
{
    ASSERT_TRUE(QDir().mkpath(m_downloads));
    // Set before logging starts, as the header is written then. Version and build number are
    // joined by a dot: 8.1.0 and 17 give 8.1.0.17.
    m_variables.PlatformName = QStringLiteral("Linux");
    m_variables.versionString = QStringLiteral("8.1.0");
    m_variables.BuildNumber = QStringLiteral("17");
    dlgDebugLogging dialog(&m_variables);
    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STARTED);
    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STOPPED);

    const QStringList messages = loggedMessages(todaysLog());
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString bundleFolder = workingFolderFromAppDir(appDir);
    // The header makes the folder that holds the bundle the current one.
    EXPECT_EQ(QDir::currentPath(), bundleFolder);

    const QString separator = QStringLiteral("---------------------------");
    const int path = messages.indexOf(kHeaderFirstLine);
    ASSERT_GE(path, 0);
    // Seven messages follow the opening line: five quoted paths, the line for appDirPath and the
    // separator. That puts the screen section at path + 8.
    EXPECT_EQ(messages.mid(path + 1, 7),
              QStringList({QLatin1Char('"') + appDir + QLatin1Char('"'),
                           QLatin1Char('"') + QLibraryInfo::path(QLibraryInfo::PluginsPath) + QLatin1Char('"'),
                           QLatin1Char('"') + QLibraryInfo::path(QLibraryInfo::LibrariesPath) + QLatin1Char('"'),
                           QLatin1Char('"') + QDir(bundleFolder).absolutePath() + QLatin1Char('"'),
                           QLatin1Char('"') + todaysLog() + QLatin1Char('"'),
                           QStringLiteral("appDirPath= \"%1\"").arg(bundleFolder), separator}));

    const int screens = messages.indexOf(QStringLiteral("Screen Information---------------------------"));
    ASSERT_EQ(screens, path + 8);
    const QList<QScreen *> all = QGuiApplication::screens();
    ASSERT_FALSE(all.isEmpty());
    // value() gives an empty string past the end of the list, so a header cut short fails the
    // comparisons instead of stopping the program.
    EXPECT_EQ(messages.value(screens + 1), QStringLiteral("Number of screens: %1").arg(all.size()));
    EXPECT_EQ(messages.value(screens + 2),
              QStringLiteral("Primary screen: \"%1\"").arg(QGuiApplication::primaryScreen()->name()));
    EXPECT_EQ(messages.value(screens + 3), QStringLiteral("Screen name: \"%1\"").arg(all.first()->name()));
    const QSize size = all.first()->size();
    // Found by its text and not by its place in the block; the first match is compared with the
    // first screen.
    EXPECT_EQ(messages.filter(QStringLiteral("  Size:")).value(0),
              QStringLiteral("  Size: %1 x %2").arg(size.width()).arg(size.height()));
    // 22 lines per screen.
    const int build = screens + 3 + 22 * int(all.size()) + 1;
    // With one screen the block fills screens + 3 to screens + 24, the separator is at screens +
    // 25 and the build line at screens + 26. A line added per screen changes the 22 above.
    EXPECT_EQ(messages.value(build - 1), separator);
    EXPECT_EQ(messages.value(build), QStringLiteral("Application Build : Quorix Duruv.Linux, Version 8.1.0.17"));
    EXPECT_EQ(messages.value(build + 1), separator);
    EXPECT_EQ(messages.value(build + 2), QStringLiteral("System Informations---------------------------"));
    EXPECT_EQ(messages.value(build + 3), QStringLiteral("CPU Architecture :  ") + QSysInfo::currentCpuArchitecture());
    // The three system lines from build + 4 to build + 6 are not compared here.
    EXPECT_EQ(messages.value(build + 7), QStringLiteral("Machine ID :  ") + QSysInfo::machineHostName());
    EXPECT_EQ(messages.value(build + 8), separator);
    EXPECT_EQ(messages.value(build + 9), QStringLiteral("Connected Network Informations---------------------------"));
    // Interfaces come in threes (name, IPv4 address, hardware address), then the closing separator.
    const int networkEnd = messages.indexOf(separator, build + 10);
    // The search begins at build + 10, past the separator at build + 8, and matches whole
    // messages, so section titles that end in the same dashes are passed over.
    ASSERT_GT(networkEnd, 0);
    // Two interfaces put the closing separator at build + 16, and 6 divides by 3. With no
    // interface it stands at build + 10 and the loop does not run.
    EXPECT_EQ((networkEnd - build - 10) % 3, 0);
    for (int i = build + 10; i < networkEnd; i += 3) {
        EXPECT_TRUE(messages.value(i).startsWith(QStringLiteral("Interface: ")));
        EXPECT_TRUE(messages.value(i + 1).startsWith(QStringLiteral("IP: ")));
        EXPECT_TRUE(messages.value(i + 1).contains(QLatin1Char('.')));
        // The loopback interface is left out of the list.
        EXPECT_FALSE(messages.value(i + 1).contains(QStringLiteral("127.0.0.1")));
        EXPECT_TRUE(messages.value(i + 2).startsWith(QStringLiteral("MAC: ")));
    }
}

TEST_F(DiagnosticLogDialog, ExistingFileOfTheDayIsContinuedWithoutHeader)
{
    ASSERT_TRUE(QDir().mkpath(m_downloads));
    {
        // The inner block closes the file, so its line is on disk before the dialog opens the same
        // path.
        QFile earlier(todaysLog());
        ASSERT_TRUE(earlier.open(QIODevice::WriteOnly));
        earlier.write("earlier run\n");
    }
    dlgDebugLogging dialog(&m_variables);
    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STARTED);
    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STOPPED);

    const QStringList lines = readLines(todaysLog());
    ASSERT_FALSE(lines.isEmpty());
    EXPECT_EQ(lines.first(), QStringLiteral("earlier run"));
    // The earlier line does not have the log's format and comes back marked as malformed at index
    // 0, which mid(1) skips. No header follows, because the file was already there.
    EXPECT_EQ(loggedMessages(todaysLog()).mid(1),
              QStringList({QStringLiteral("isDebugLogFileCreated= true"), kLoggingStarted, kLoggingStopped}));
}

TEST_F(DiagnosticLogDialog, FailedOpenStillSwitchesOnAndLooksStarted)
{
    // A plain file where the Downloads folder should be: no log can be opened.
    {
        QFile blocker(m_downloads);
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    // With no diagnostic file to write to, the messages of this test can be read from the file
    // log, qxLogFileName.
    switchFileLogOn();
    dlgDebugLogging dialog(&m_variables);
    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STARTED);
    // The flag and the open file are separate: after a failed open the flag is on while the file
    // is closed, and the dialog shows its started page all the same.
    EXPECT_TRUE(dlgDebugLogging::m_userLogFileOn);
    EXPECT_FALSE(dlgDebugLogging::m_userDebugLogFile.isOpen());
    EXPECT_TRUE(dialog.startedHeading()->isVisibleTo(&dialog));
    EXPECT_FALSE(dialog.stoppedHeading()->isVisibleTo(&dialog));
    qCDebug(qxCategory) << "after a failed start";
    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STOPPED);

    EXPECT_FALSE(QFileInfo::exists(todaysLog()));
    const QStringList messages = loggedMessages(qxLogFileName);
    ASSERT_GE(messages.size(), 3);
    // The first message now says false, and the header is still written, into the file log.
    EXPECT_EQ(messages.mid(0, 3),
              QStringList({QStringLiteral("isDebugLogFileCreated= false"), kLoggingStarted, kHeaderFirstLine}));
    EXPECT_EQ(messages.mid(messages.size() - 2),
              QStringList({QStringLiteral("after a failed start"), kLoggingStopped}));
}

TEST_F(DiagnosticLogDialog, EachModeShowsItsPageAndAnnouncesTheMode)
{
    ASSERT_TRUE(QDir().mkpath(m_downloads));
    dlgDebugLogging dialog(&m_variables);
    QSignalSpy clicked(&dialog, &dlgDebugLogging::debugLogClicked);
    // Mode 0 is started and 1 is stopped. The title names what was just done, the menu text what
    // can be done next, so the two are opposites in each row. The third row repeats the first to
    // show that the started page comes back whole after the stopped one.
    const struct
    {
        int mode;
        const char *title;
        int height;
        const char *button;
        int buttonWidth;
        bool started;
        const char *menuText;
    } rows[] = {
        {0, "Start Diagnostic Logging", 283, "Stop Logging", 117, true, "Stop Diagnostic Logging"},
        {1, "Stop Diagnostic Logging", 226, "Restart Logging", 135, false, "Start Diagnostic Logging"},
        {0, "Start Diagnostic Logging", 283, "Stop Logging", 117, true, "Stop Diagnostic Logging"},
    };
    for (const auto &r : rows) {
        SCOPED_TRACE(r.title);
        dialog.setLoggingMode(r.mode);
        EXPECT_EQ(dialog.loggingMode(), r.mode);
        EXPECT_EQ(dialog.windowTitle(), QLatin1String(r.title));
        // Equal minimum and maximum heights fix the height for the mode.
        EXPECT_EQ(dialog.minimumHeight(), r.height);
        EXPECT_EQ(dialog.maximumHeight(), r.height);
        EXPECT_EQ(dialog.logButton()->text(), QLatin1String(r.button));
        EXPECT_EQ(dialog.logButton()->width(), r.buttonWidth);
        // isVisibleTo() tells whether a label would show if the dialog did. isVisible() would be
        // false for all of them, as this dialog is never shown.
        for (QLabel *label : {dialog.startedHeading(), dialog.startedDetails(), dialog.startedNote()})
            EXPECT_EQ(label->isVisibleTo(&dialog), r.started);
        for (QLabel *label : {dialog.stoppedHeading(), dialog.stoppedDetails()})
            EXPECT_EQ(label->isVisibleTo(&dialog), !r.started);
        EXPECT_EQ(dialog.focusWidget(), dialog.closeButton());
        EXPECT_EQ(dlgDebugLogging::commandTextForMode(r.mode), QLatin1String(r.menuText));
        ASSERT_FALSE(clicked.isEmpty());
        // Taking the signal out leaves the spy empty, so the next line proves one signal per mode
        // change and the next row starts from nothing.
        EXPECT_EQ(clicked.takeFirst().at(0).toInt(), r.mode);
        EXPECT_TRUE(clicked.isEmpty());
    }
    // Not shown by a mode change.
    EXPECT_FALSE(dialog.isVisible());
    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STOPPED);
}

// Both logs of the message handler hold names and answers.
TEST_F(DiagnosticLogDialog, LogFilesAreReadableByTheirOwnerOnly)
{
    // Every permission of group and others. Under the mask below a plain new file gets 0644, which
    // leaves read bits in this set; 0600 leaves none.
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The usual mask, under which a plain new file is readable by everyone.
    const mode_t previousMask = ::umask(022);

    // The diagnostic log the Log button creates.
    ASSERT_TRUE(QDir().mkpath(m_downloads));
    {
        dlgDebugLogging dialog(&m_variables);
        dialog.show();
        dialog.logButton()->click();
        ASSERT_EQ(dialog.loggingMode(), dlgDebugLogging::LOGGING_STARTED);
        qCDebug(qxCategory) << "while on";
        dialog.logButton()->click();
    }
    // The file log, which the user made with the usual mode to switch it on.
    const QString fileLog = m_dir.filePath(QStringLiteral("qxdebuglog.txt"));
    {
        QFile marker(fileLog);
        ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    }
    // Read before the start-up check runs. If the marker were private from the start, the check on
    // the file log further down would prove nothing.
    const bool userMadeItOpen = QFileInfo(fileLog).permissions() & QFileDevice::ReadOther;
    qxLogFileStartupCheck(m_dir.path());
    qCDebug(qxCategory) << "after start-up";
    ::umask(previousMask);

    ASSERT_TRUE(userMadeItOpen);
    for (const QString &log : {todaysLog(), fileLog}) {
        SCOPED_TRACE(log.toStdString());
        // An empty log would pass the permission checks without a message ever having been written
        // to it.
        ASSERT_FALSE(readLines(log).isEmpty());
        const QFileDevice::Permissions permissions = QFileInfo(log).permissions();
        EXPECT_EQ(permissions & others, QFileDevice::Permissions()) << std::hex << int(permissions);
        EXPECT_TRUE(permissions.testFlag(QFileDevice::WriteOwner));
    }
}

TEST_F(DiagnosticLogDialog, LogButtonTogglesAndCloseKeepsLoggingOn)
{
    ASSERT_TRUE(QDir().mkpath(m_downloads));
    dlgDebugLogging dialog(&m_variables);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.width(), 480);
    EXPECT_EQ(dialog.closeButton()->text(), QStringLiteral("Close"));
    EXPECT_TRUE(dialog.closeButton()->isDefault());
    EXPECT_EQ(dialog.closeButton()->width(), 67);
    EXPECT_EQ(dialog.closeButton()->nextInFocusChain(), dialog.logButton());

    // Started first, so the first click stops logging and the second starts it again.
    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STARTED);
    dialog.show();
    dialog.logButton()->click();
    EXPECT_EQ(dialog.loggingMode(), dlgDebugLogging::LOGGING_STOPPED);
    EXPECT_FALSE(dlgDebugLogging::m_userLogFileOn);
    dialog.logButton()->click();
    EXPECT_EQ(dialog.loggingMode(), dlgDebugLogging::LOGGING_STARTED);
    EXPECT_TRUE(dlgDebugLogging::m_userLogFileOn);

    dialog.closeButton()->click();
    EXPECT_FALSE(dialog.isVisible());
    // Closing only hides the dialog: the flag stays on and the file stays open, so logging goes on
    // until the mode is set to stopped.
    EXPECT_TRUE(dlgDebugLogging::m_userLogFileOn);
    EXPECT_TRUE(dlgDebugLogging::m_userDebugLogFile.isOpen());
    dialog.setLoggingMode(dlgDebugLogging::LOGGING_STOPPED);
}

TEST_F(DiagnosticLogDialog, FocusOnADetailsTextLandsOnItsSupportLink)
{
    dlgDebugLogging dialog(&m_variables);
    for (QLabel *details : {dialog.startedDetails(), dialog.stoppedDetails()}) {
        EXPECT_TRUE(details->text().contains(QStringLiteral("mailto:") + dlgDebugLogging::SUPPORT_MAIL_ADDRESS));
        EXPECT_TRUE(details->openExternalLinks());
        EXPECT_TRUE(details->selectedText().isEmpty());
        // Sent straight to the label, so the test needs neither a shown window nor real keyboard
        // focus. sendEvent() returns after the event is handled, and the selection can be read at
        // once.
        QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
        QCoreApplication::sendEvent(details, &focusIn);
        EXPECT_EQ(details->selectedText(), QStringLiteral("Quorix Support"));
    }
    // Other labels are left alone.
    QFocusEvent focusIn(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(dialog.startedNote(), &focusIn);
    EXPECT_TRUE(dialog.startedNote()->selectedText().isEmpty());
}

} // namespace
