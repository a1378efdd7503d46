#pragma once
// Shared by the log handler's unit and integration tests: puts the logging
// unit's process-wide state back after each test, and reads log files.

#include "util/VellDebugOutput.h"
#include "util/dlgDebugLogging.h"
#include "util/qxlog.h"
#include "util/qxloghandler.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>

namespace qxtest {

// The full line format; captures type, timestamp, message, file, line,
// function and thread id.
inline const QRegularExpression &logLinePattern()
{
    static const QRegularExpression re(
        QStringLiteral("^(Debug|Info|Warning|Critical|Fatal): (\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d:\\d\\d\\.\\d{3}) "
                       "(.*) \\(([^()]*):(\\d+), (.*)\\) ([0-9a-f]+)$"));
    return re;
}

inline QString currentThreadHex()
{
    return QString::number(reinterpret_cast<quintptr>(QThread::currentThreadId()), 16);
}

inline QStringList readLines(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QStringList lines = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

// Snapshot of the handler, switches and files; the destructor restores it so
// the other tests of the executable see the state they started with.
class LogStateGuard
{
public:
    LogStateGuard()
        : m_handler(qInstallMessageHandler(nullptr))
        , m_logFileOn(bLogFileOn)
        , m_imageCapture(bImageCaptureFilePresent)
        , m_logFileName(qxLogFileName)
        , m_logFilePtr(qxDebugLogFilePtr)
        , m_userLogFileOn(dlgDebugLogging::m_userLogFileOn.load())
        , m_userLogFileName(dlgDebugLogging::m_userDebugLogFile.fileName())
        , m_debugWindowConnected(VellDebugOutput::s_handlerConnected.load())
    {
        qInstallMessageHandler(m_handler);
    }

    ~LogStateGuard()
    {
        qInstallMessageHandler(m_handler);
        VellDebugOutput::s_handlerConnected = m_debugWindowConnected;
        QxLogFileLocker lock;
        if (qxDebugLogFilePtr != m_logFilePtr) {
            delete qxDebugLogFilePtr;
            qxDebugLogFilePtr = m_logFilePtr;
        }
        bLogFileOn = m_logFileOn;
        bImageCaptureFilePresent = m_imageCapture;
        qxLogFileName = m_logFileName;
        dlgDebugLogging::m_userDebugLogFile.close();
        dlgDebugLogging::m_userDebugLogFile.setFileName(m_userLogFileName);
        dlgDebugLogging::m_userLogFileOn = m_userLogFileOn;
    }

    LogStateGuard(const LogStateGuard &) = delete;
    LogStateGuard &operator=(const LogStateGuard &) = delete;

private:
    QtMessageHandler m_handler;
    bool m_logFileOn;
    bool m_imageCapture;
    QString m_logFileName;
    QFile *m_logFilePtr;
    bool m_userLogFileOn;
    QString m_userLogFileName;
    bool m_debugWindowConnected;
};

// A clean slate: no file on, no debug window, a fresh temporary folder.
class LogHandlerFixture : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_dir.isValid());
        VellDebugOutput::s_handlerConnected = false;
        bLogFileOn = false;
        bImageCaptureFilePresent = false;
        qxLogFileName.clear();
        qxDebugLogFilePtr = nullptr;
        dlgDebugLogging::m_userLogFileOn = false;
        // As in the product, so that what Qt itself logs meanwhile goes through it too.
        qInstallMessageHandler(myMessageOutputHandler);
    }

    QString path(const QString &name) const { return m_dir.filePath(name); }

    // The file log on, as the start-up check leaves it when the marker exists.
    void switchFileLogOn(const QString &name = QStringLiteral("qxdebuglog.txt"))
    {
        qxLogFileName = path(name);
        bLogFileOn = true;
    }

    // The user diagnostic log on and open, as its dialog leaves it.
    void switchUserLogOn(const QString &name = QStringLiteral("user.log"))
    {
        QxLogFileLocker lock;
        dlgDebugLogging::m_userDebugLogFile.setFileName(path(name));
        ASSERT_TRUE(dlgDebugLogging::m_userDebugLogFile.open(QIODevice::WriteOnly | QIODevice::Append));
        dlgDebugLogging::m_userLogFileOn = true;
    }

    QTemporaryDir m_dir;
    // Declared last so the files are closed before the folder goes.
    LogStateGuard m_guard;
};

} // namespace qxtest
