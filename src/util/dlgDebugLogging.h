#pragma once
// The diagnostic-logging dialog: starts and stops the user diagnostic log that
// the log message handler writes to while it is on.

#include <QDialog>
#include <QFile>
#include <QString>

#include <atomic>

class QDate;

class dlgDebugLogging : public QDialog
{
    Q_OBJECT

public:
    // Values of the logging mode.
    static constexpr int LOGGING_STARTED = 0;
    static constexpr int LOGGING_STOPPED = 1;

    explicit dlgDebugLogging(QWidget *parent = nullptr);

    // 0 starts the user diagnostic log, 1 stops it.
    void setLoggingMode(int mode);
    int loggingMode() const { return m_loggingMode; }

    // The diagnostic log's path for a start on the given day.
    static QString diagnosticLogPath(const QDate &day);

    // The file the message handler appends every line to while
    // m_userLogFileOn is set; named, opened and closed only here, under
    // qxLogFileMutex.
    static QFile m_userDebugLogFile;
    // Read by the message handler on every thread, written under qxLogFileMutex.
    static std::atomic<bool> m_userLogFileOn;

private:
    void startLogging();
    void stopLogging();

    quint8 m_loggingMode = LOGGING_STOPPED;
};
