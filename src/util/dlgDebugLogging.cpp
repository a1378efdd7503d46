#include "util/dlgDebugLogging.h"

#include "util/qxlog.h"
#include "util/qxloghandler.h"

#include <QDate>
#include <QStandardPaths>

QFile dlgDebugLogging::m_userDebugLogFile;
std::atomic<bool> dlgDebugLogging::m_userLogFileOn{false};

namespace {
const QLatin1String kDiagnosticLogPrefix("/Quorix_DiagnosticLog_");
const QLatin1String kDiagnosticLogDateFormat("MM-dd-yy");
const QLatin1String kDiagnosticLogSuffix(".log");
} // namespace

dlgDebugLogging::dlgDebugLogging(QWidget *parent)
    : QDialog(parent)
{
}

QString dlgDebugLogging::diagnosticLogPath(const QDate &day)
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + kDiagnosticLogPrefix
        + day.toString(kDiagnosticLogDateFormat) + kDiagnosticLogSuffix;
}

void dlgDebugLogging::setLoggingMode(int mode)
{
    m_loggingMode = static_cast<quint8>(mode);
    if (m_loggingMode == LOGGING_STARTED)
        startLogging();
    else if (m_loggingMode == LOGGING_STOPPED)
        stopLogging();
}

void dlgDebugLogging::startLogging()
{
    const QString path = diagnosticLogPath(QDate::currentDate());
    bool opened = false;
    {
        // No log line may be written while the file changes.
        QxLogFileLocker lock;
        if (m_userDebugLogFile.isOpen())
            m_userDebugLogFile.close();
        m_userDebugLogFile.setFileName(path);
        opened = m_userDebugLogFile.open(QIODevice::WriteOnly | QIODevice::Append);
        // On even when the open failed; the handler then writes to no file.
        m_userLogFileOn = true;
    }
    // Logged only after the lock is released: the handler takes it for every line.
    qCDebug(qxCategory) << "isDebugLogFileCreated=" << opened;
    qCDebug(qxCategory) << "Debug Logging Started---------------------------";
}

void dlgDebugLogging::stopLogging()
{
    // Still reaches the diagnostic log.
    qCDebug(qxCategory) << "Debug Logging Stopped---------------------------";
    QxLogFileLocker lock;
    m_userLogFileOn = false;
    m_userDebugLogFile.close();
}
