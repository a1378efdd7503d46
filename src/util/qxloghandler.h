#pragma once
// The process message handler that writes the log files, and the start-up
// check that switches the file log on.

#include <QIODevice>
#include <QString>
#include <QtGlobal>

class QDateTime;
class QFile;
class QMessageLogContext;

// The process message handler: hands every message to the debug window when
// its handler is connected, then appends one line per message to the file log
// and the user diagnostic log that are on.
void myMessageOutputHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

// Run once by start-up after the working folder is set: records the log file's
// name, switches file logging on when "qxdebuglog.txt" exists there (emptying
// it at 1 GiB), installs myMessageOutputHandler and prepares image capture.
void qxLogFileStartupCheck(const QString &workingFolder);

// Opens a log file with the mode given. Logs hold names and answers, so a
// file it creates is its owner's only, and one that was open to others is
// made so; what someone laid at the name (a link, a FIFO, another user's
// file) is never opened (NoLinkFile).
bool qxOpenLogFile(QFile &file, QIODevice::OpenMode mode);

// Characters of a message a log file keeps; the rest is told by its count.
// The writers bound what they log from outside far below this; this bounds
// the line whatever its writer forgot.
constexpr qsizetype QX_MAX_LOGGED_MESSAGE_CHARS = 32768;

// One log line without its line feed, e.g.
// "Debug: 01/02/2026 15:04:05.006 hello (main:12, f()) 1a2b".
QString qxFormatLogLine(QtMsgType type, const QMessageLogContext &context, const QString &msg, const QDateTime &when,
                        quintptr threadId);

// Holds qxLogFileMutex for the calling thread. Every change of a log file goes
// through it: a message logged on this thread while it is held (for instance a
// warning of the file layer) is kept and written when it is released, instead
// of making the handler wait on a lock its own thread holds.
class QxLogFileLocker
{
public:
    QxLogFileLocker();
    ~QxLogFileLocker();

    QxLogFileLocker(const QxLogFileLocker &) = delete;
    QxLogFileLocker &operator=(const QxLogFileLocker &) = delete;

private:
    bool m_outermost;
};
