#include "util/qxloghandler.h"

#include "util/NoLinkFile.h"
#include "util/OutsideText.h"
#include "util/VellDebugOutput.h"
#include "util/dlgDebugLogging.h"
#include "util/qxlog.h"

#include <QByteArray>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <cstdlib>
#include <vector>

namespace {

const QLatin1String kLogFileBaseName("qxdebuglog.txt");
const QLatin1String kImageCaptureMarkerName("qximagecapture.txt");
// A file log this large at start-up is emptied before the run's first line.
constexpr qint64 kLogFileTruncateSize = Q_INT64_C(1073741824);
const QLatin1String kBrokenHtmlText("HTML will be broken!");
const QLatin1String kTimestampFormat("MM/dd/yyyy hh:mm:ss.zzz");

constexpr QFileDevice::Permissions kOthersAccess = QFileDevice::ReadGroup | QFileDevice::WriteGroup
                                                   | QFileDevice::ExeGroup | QFileDevice::ReadOther
                                                   | QFileDevice::WriteOther | QFileDevice::ExeOther;

struct LineFormat
{
    QtMsgType type;
    QLatin1String format;
};

const LineFormat kLineFormats[] = {
    {QtDebugMsg, QLatin1String("Debug: %1 %2 (%3:%4, %5) %6")},
    {QtInfoMsg, QLatin1String("Info: %1 %2 (%3:%4, %5) %6")},
    {QtWarningMsg, QLatin1String("Warning: %1 %2 (%3:%4, %5) %6")},
    {QtCriticalMsg, QLatin1String("Critical: %1 %2 (%3:%4, %5) %6")},
    {QtFatalMsg, QLatin1String("Fatal: %1 %2 (%3:%4, %5) %6")},
};

// A message logged on a thread while that thread holds qxLogFileMutex.
struct DeferredMessage
{
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString msg;
    QByteArray bytes; // the line to write with its line feed; empty when dropped
};

// Rounds of deferred lines written per release of the lock; bounds a file
// layer that warns again on every line it writes.
constexpr int kMaxDeferredRounds = 4;

thread_local int t_handlerDepth = 0;
thread_local bool t_holdsFileLock = false;
thread_local QFile *t_busyFile = nullptr;
thread_local std::vector<DeferredMessage> t_deferred;

struct HandlerDepth
{
    HandlerDepth() { ++t_handlerDepth; }
    ~HandlerDepth() { --t_handlerDepth; }
};

QLatin1String formatFor(QtMsgType type)
{
    for (const auto &f : kLineFormats) {
        if (f.type == type)
            return f.format;
    }
    return kLineFormats[0].format;
}

// The local time of a line. Asking the zone for each line reads its file each
// time; its offset is taken again at each new minute, when the clocks change.
QDateTime logLineTime()
{
    thread_local qint64 offsetMinute = -1;
    thread_local int offsetSeconds = 0;
    const QDateTime utc = QDateTime::currentDateTimeUtc();
    const qint64 minute = utc.toSecsSinceEpoch() / 60;
    if (minute != offsetMinute) {
        offsetMinute = minute;
        offsetSeconds = utc.toLocalTime().offsetFromUtc();
    }
    return utc.toOffsetFromUtc(offsetSeconds);
}

// The handler's UTF-8 line with its line feed, or nothing
// when no file is on, the message is noise or the line is never written.
QByteArray lineToWrite(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (!bLogFileOn && !dlgDebugLogging::m_userLogFileOn.load(std::memory_order_relaxed))
        return {};
    if (isMsgFilteredOut(msg))
        return {};
    const QString line = qxFormatLogLine(type, context, OutsideText::cut(msg, QX_MAX_LOGGED_MESSAGE_CHARS),
                                         logLineTime(), reinterpret_cast<quintptr>(QThread::currentThreadId()));
    if (line.contains(kBrokenHtmlText))
        return {};
    QByteArray bytes = line.toUtf8();
    bytes.append('\n');
    return bytes;
}

void writeToFile(QFile *file, const QByteArray &bytes)
{
    // The thread's own call into this file may be what raised the message.
    if (file == t_busyFile || !file->isOpen())
        return;
    QFile *const outer = t_busyFile;
    t_busyFile = file;
    file->write(bytes);
    file->flush();
    t_busyFile = outer;
}

// Writes the line to the log file and the user's log file, each when on; the
// caller holds qxLogFileMutex.
void writeLineLocked(const QByteArray &bytes)
{
    if (bLogFileOn) {
        if (!qxDebugLogFilePtr) {
            qxDebugLogFilePtr = new QFile(qxLogFileName);
            QFile *const outer = t_busyFile;
            t_busyFile = qxDebugLogFilePtr;
            qxOpenLogFile(*qxDebugLogFilePtr, QIODevice::WriteOnly | QIODevice::Append);
            t_busyFile = outer;
        }
        writeToFile(qxDebugLogFilePtr, bytes);
    }
    if (dlgDebugLogging::m_userLogFileOn.load(std::memory_order_relaxed))
        writeToFile(&dlgDebugLogging::m_userDebugLogFile, bytes);
}

// Writes the lines of messages raised while this thread held the lock; returns
// the messages for the debug window.
std::vector<DeferredMessage> drainDeferredLocked()
{
    std::vector<DeferredMessage> drained;
    for (int round = 0; round < kMaxDeferredRounds && !t_deferred.empty(); ++round) {
        std::vector<DeferredMessage> batch;
        batch.swap(t_deferred);
        for (auto &m : batch) {
            if (!m.bytes.isEmpty())
                writeLineLocked(m.bytes);
            drained.push_back(std::move(m));
        }
    }
    t_deferred.clear();
    return drained;
}

// A message raised on a thread that already holds qxLogFileMutex: waiting on
// the lock would never return, so the line is kept for the lock's release.
void deferMessage(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    t_deferred.push_back(DeferredMessage{type, QByteArray(context.file), context.line, QByteArray(context.function),
                                         QByteArray(context.category), msg, lineToWrite(type, context, msg)});
    if (type == QtFatalMsg) {
        // Nothing runs after this one: write what is kept while the lock is still ours.
        drainDeferredLocked();
        std::abort();
    }
}

void passToDebugWindow(const std::vector<DeferredMessage> &messages)
{
    if (!VellDebugOutput::s_handlerConnected.load())
        return;
    for (const auto &m : messages) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        VellDebugOutput::_GlobalDebugHandler(m.type, context, m.msg);
    }
}

// Start-up: image capture is on when its marker file is in the working folder.
void prepareImageCapture(const QString &workingFolder)
{
    if (!QFileInfo::exists(workingFolder + QLatin1Char('/') + kImageCaptureMarkerName))
        return;
    qCDebug(qxCategory) << "Image Capture File Exists";
    const QDir folder(workingFolder);
    const QString capturePath = folder.filePath(QX_IMAGECAPTUREFOLDER_NAME);
    if (!QFileInfo(capturePath).isDir())
        folder.mkdir(QX_IMAGECAPTUREFOLDER_NAME);
    if (QFileInfo(capturePath).isDir()) {
        qCDebug(qxCategory).noquote() << QStringLiteral(
                                             "Image Capture Folder exists and image captured will be stored in ")
                                             + QX_IMAGECAPTUREFOLDER_NAME;
        bImageCaptureFilePresent = true;
    } else {
        qCDebug(qxCategory) << "Image Capture Folder creation failed!!!";
    }
}

} // namespace

bool qxOpenLogFile(QFile &file, QIODevice::OpenMode mode)
{
    // Never through a link, FIFO or another user's file laid at the name.
    if (!NoLinkFile::open(file, mode))
        return false;
    // An existing file keeps its mode through the open.
    const QFileDevice::Permissions permissions = file.permissions();
    if (permissions & kOthersAccess)
        file.setPermissions(permissions & ~kOthersAccess);
    return true;
}

QString qxFormatLogLine(QtMsgType type, const QMessageLogContext &context, const QString &msg, const QDateTime &when,
                        quintptr threadId)
{
    // One pass over the format: "%" sequences in the message or the file name stay as they are.
    return QString(formatFor(type))
        .arg(when.toString(kTimestampFormat), msg, QString::fromUtf8(context.file), QString::number(context.line),
             QString::fromUtf8(context.function), QString::number(threadId, 16));
}

QxLogFileLocker::QxLogFileLocker()
    : m_outermost(!t_holdsFileLock)
{
    if (!m_outermost)
        return;
    qxLogFileMutex.lock();
    t_holdsFileLock = true;
}

QxLogFileLocker::~QxLogFileLocker()
{
    if (!m_outermost)
        return;
    const std::vector<DeferredMessage> drained = drainDeferredLocked();
    t_holdsFileLock = false;
    qxLogFileMutex.unlock();
    // The debug window guards its own state; it is never called under this lock.
    passToDebugWindow(drained);
}

void myMessageOutputHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (t_holdsFileLock) {
        deferMessage(type, context, msg);
        return;
    }
    // A message raised by the debug window's handler is not handed back to it.
    const bool nested = t_handlerDepth > 0;
    const HandlerDepth depth;

    if (!nested && VellDebugOutput::s_handlerConnected.load())
        VellDebugOutput::_GlobalDebugHandler(type, context, msg);

    const QByteArray bytes = lineToWrite(type, context, msg);
    if (!bytes.isEmpty()) {
        QxLogFileLocker lock;
        writeLineLocked(bytes);
        if (type == QtFatalMsg) {
            // Ended while the lock is held, so no other thread's line follows this one.
            drainDeferredLocked();
            std::abort();
        }
    }
    if (type == QtFatalMsg)
        std::abort();
}

void qxLogFileStartupCheck(const QString &workingFolder)
{
    qxLogFileName = workingFolder + QLatin1Char('/') + kLogFileBaseName;

    // Looked at, never opened: an open of a FIFO laid there would wait.
    const QFileInfo marker(qxLogFileName);
    if (!marker.isFile()) {
        bLogFileOn = false;
        bImageCaptureFilePresent = false;
        qInstallMessageHandler(myMessageOutputHandler);
        return;
    }

    if (marker.size() >= kLogFileTruncateSize) {
        QFile logFile(qxLogFileName);
        qxOpenLogFile(logFile, QIODevice::WriteOnly | QIODevice::Truncate);
    }

    bLogFileOn = true;
    qInstallMessageHandler(myMessageOutputHandler);
    qCDebug(qxCategory).noquote() << QDateTime::currentDateTime().toString()
                                         + QStringLiteral(" started a debug message logging...");

    prepareImageCapture(workingFolder);
}
