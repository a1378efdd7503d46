#pragma once
// The diagnostic-logging dialog: starts and stops the user diagnostic log that
// the log message handler writes to while it is on, and tells the user where
// the file is and whom to send it to.

#include <QFile>
#include <QString>
#include <QWidget>

#include <atomic>

class QDate;
class QEvent;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QuorixVariables;

class dlgDebugLogging : public QWidget
{
    Q_OBJECT

public:
    // Values of the logging mode.
    static constexpr int LOGGING_STARTED = 0;
    static constexpr int LOGGING_STOPPED = 1;

    // The Help menu command's texts; also the dialog's titles.
    static const QString START_COMMAND_TEXT;
    static const QString STOP_COMMAND_TEXT;
    // Whom the links of the details texts write to.
    static const QString SUPPORT_MAIL_ADDRESS;

    static const QString M_QLABEL_HEADING_STYLESHEET_DL;
    static const QString M_QLABEL_DETAILS_STYLESHEET_DL;
    static const QString M_QLABEL_GREY_STYLESHEET_DL;
    static const QString M_QPUSHBUTTON_PRIMARY_STYLESHEET_DL;
    static const QString M_QPUSHBUTTON_SECONDARY_STYLESHEET_DL;

    explicit dlgDebugLogging(QuorixVariables *appVariables = nullptr, QWidget *parent = nullptr);

    // 0 starts the user diagnostic log, 1 stops it; rebuilds the page for the
    // mode and emits debugLogClicked. Does not show the dialog.
    void setLoggingMode(int mode);
    int loggingMode() const { return m_loggingMode; }

    // The Help menu command's text while the log is in the given mode.
    static QString commandTextForMode(int mode);

    // The diagnostic log's path for a start on the given day.
    static QString diagnosticLogPath(const QDate &day);

    // The file the message handler appends every line to while
    // m_userLogFileOn is set; named, opened and closed only here, under
    // qxLogFileMutex.
    static QFile m_userDebugLogFile;
    // Read by the message handler on every thread, written under qxLogFileMutex.
    static std::atomic<bool> m_userLogFileOn;

    // The widgets, for the window's callers and tests.
    QLabel *startedHeading() const { return m_startedHeading; }
    QLabel *startedDetails() const { return m_startedDetails; }
    QLabel *startedNote() const { return m_startedNote; }
    QLabel *stoppedHeading() const { return m_stoppedHeading; }
    QLabel *stoppedDetails() const { return m_stoppedDetails; }
    QPushButton *logButton() const { return m_logButton; }
    QPushButton *closeButton() const { return m_closeButton; }

signals:
    void debugLogClicked(int loggingMode);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void logButton_clicked();

private:
    void buildLabels();
    void buildButtons();
    void showPageFor(bool started);
    void startLogging();
    void stopLogging();
    void writeHeader() const;
    void writePathHeader() const;
    void writeScreenHeader() const;
    void writeBuildHeader() const;
    void writeSystemHeader() const;
    void writeNetworkHeader() const;

    quint8 m_loggingMode = LOGGING_STOPPED;
    QuorixVariables *m_appVariables = nullptr;
    QVBoxLayout *m_mainLayout = nullptr;
    QLabel *m_startedHeading = nullptr;
    QLabel *m_startedDetails = nullptr;
    QLabel *m_startedNote = nullptr;
    QLabel *m_stoppedHeading = nullptr;
    QLabel *m_stoppedDetails = nullptr;
    QHBoxLayout *m_buttonsRow = nullptr;
    QVBoxLayout *m_filler = nullptr;
    QPushButton *m_logButton = nullptr;
    QPushButton *m_closeButton = nullptr;
};
