#pragma once
// Diagnostic window that shows the application's log live, filters it by
// level and can copy it to standard output and to a log file of the user's
// choice. One global instance per process.

#include <QDialog>
#include <QFile>
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QtGlobal>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

class QCheckBox;
class QStatusBar;

namespace Ui {
class VellDebugOutput;
}

class VellDebugOutput : public QDialog
{
    Q_OBJECT
public:
    explicit VellDebugOutput(QWidget *parent = nullptr);
    ~VellDebugOutput() override;

    // Level filter bits (m_filter).
    static constexpr quint32 FILTER_DEBUG = 1;
    static constexpr quint32 FILTER_INFO = 2;
    static constexpr quint32 FILTER_WARNING = 4;
    static constexpr quint32 FILTER_CRITICAL = 8;
    static constexpr quint32 FILTER_FATAL = 16;
    static constexpr quint32 DEFAULT_FILTER = 254;

    // Option bits (m_options).
    static constexpr quint32 OPT_FILE = 1;
    static constexpr quint32 OPT_LINE = 2;
    static constexpr quint32 OPT_FUNCTION = 4;
    static constexpr quint32 OPT_TYPE = 8;
    static constexpr quint32 OPT_STDOUT = 16;
    static constexpr quint32 OPT_PERSIST = 32;
    static constexpr quint32 OPT_VISIBLE = 64;

    static constexpr int MAX_LINES_PER_TURN = 50;
    static constexpr qint64 AUTO_FLUSH_INTERVAL_MS = 5000;
    static constexpr int STATUS_MESSAGE_MS = 5000;

    static VellDebugOutput *g_s;
    // Read by the file-log handler on every logging thread.
    static std::atomic<bool> s_handlerConnected;
    static const QString SETTINGS_FILTER;
    static const QString SETTINGS_OPTIONS;
    static const QString SETTINGS_LOGFILE;
    // Written by whichever thread logs, hence atomic.
    static std::atomic<qint64> g_lastFlush;
    static bool g_raiseDesktopForScreenCapture;
    static int g_preScreenCaptureDelayMS;
    static int g_preScreenCaptureDelayForScreenSelectionMS;

    static void CreateGlobalInstance(QWidget *parent = nullptr);
    static void DestroyGlobalInstance();
    static void SetGlobalDebugHandler();
    static void _GlobalDebugHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);
    static void _StderrHandler(bool withType, QtMsgType type, const QMessageLogContext &context, const QString &msg);
    static bool WasPersisted();
    static bool HasVisibleUI();
    static bool flushOutputLog();

    void DebugHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg);

    quint32 filter() const { return m_filter.load(); }
    quint32 options() const { return m_options.load(); }

    // Seconds-scale timing and the file dialog are injectable so callers can
    // drive the window without waiting or a modal dialog.
    void setAutoFlushIntervalMs(qint64 ms) { m_autoFlushIntervalMs = ms; }
    using FileChooser =
        std::function<QString(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)>;
    void setFileChooser(FileChooser chooser);

signals:
    void LinkInvoked(QUrl url);

public slots:
    void onFlushQueuedLines();
    bool handleFlushLog();
    void onDisplayCountdownElapsed();

private slots:
    void on_chkFDebug_toggled(bool checked);
    void on_chkFInfo_toggled(bool checked);
    void on_chkFWarn_toggled(bool checked);
    void on_chkFError_toggled(bool checked);
    void on_chkFFatal_toggled(bool checked);
    void on_chkOType_toggled(bool checked);
    void on_chkOFile_toggled(bool checked);
    void on_chkOLine_toggled(bool checked);
    void on_chkOFun_toggled(bool checked);
    void on_chkOPersist_toggled(bool checked);
    void on_chkOStdout_toggled(bool checked);
    void on_chkOVisible_toggled(bool checked);
    void on_btnClose_clicked();
    void on_txtOutput_anchorClicked(const QUrl &url);
    void on_lblLogging_linkActivated(const QString &link);

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    struct CheckBit
    {
        QCheckBox *box;
        quint32 bit;
    };
    QList<CheckBit> filterBoxes() const;
    QList<CheckBit> optionBoxes() const;

    void syncFilter(bool fromUi);
    void syncOptions(bool fromUi);
    void _RebuildLinkMessage(const QString &extra);
    static void _SetBit(quint32 mask, std::atomic<quint32> &value, bool on);

    bool openLogFile();
    bool logFileIsOpen();
    void closeLogFile(const QByteArray &lastWords = QByteArray());
    void writeLogFile(const QByteArray &bytes, bool flush);
    void queueLine(const QString &line);
    bool runCommand(const QString &msg);

    void linkLogToFile();
    void linkFlushFile();
    void linkCloseFile();
    void linkResumeFile();
    void linkRetry();

    std::unique_ptr<Ui::VellDebugOutput> m_ui;
    QStatusBar *m_statusBar = nullptr;
    std::atomic<quint32> m_filter{DEFAULT_FILTER};
    std::atomic<quint32> m_options{0};
    std::atomic<qint32> m_flushEveryLine{0};
    QStringList m_queuedLines;
    std::mutex m_queueMutex;
    bool m_displayReady = false;
    bool m_displayArmed = false;
    std::mutex m_displayMutex;
    QFile m_logFile;
    QString m_logFilePath;
    std::mutex m_logFileMutex;

    // Visibility as seen from logging threads (QWidget state is GUI-thread only).
    std::atomic<bool> m_shown{false};
    std::atomic<qint64> m_autoFlushIntervalMs{AUTO_FLUSH_INTERVAL_MS};
    FileChooser m_fileChooser;
};
