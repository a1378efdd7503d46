/*
 * Takes the program's Qt messages once SetGlobalDebugHandler() has run and sends them to an output
 * pane, standard output and an appended log file, as the filter and option bits ask. Messages may
 * come on any thread, so DebugHandler() only queues lines for the pane and posts
 * onFlushQueuedLines(), which appends them on the window's own thread. The bits are atomics; the
 * instance pointer, the line queue, the display flags and the log file each have a lock. While no
 * instance exists, messages go to standard error.
 */
#include "util/VellDebugOutput.h"

#include "ui_VellDebugOutput.h"
#include "util/clsNetworkErrorManager.h"
#include "util/qxloghandler.h"

#include <QDateTime>
#include <QDebug>
#include <QFileDialog>
#include <QFileInfo>
#include <QHideEvent>
#include <QMetaObject>
#include <QSettings>
#include <QShowEvent>
#include <QStatusBar>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <shared_mutex>

// The first window constructed registers itself here; later ones leave it as it is.
VellDebugOutput *VellDebugOutput::g_s = nullptr;
std::atomic<bool> VellDebugOutput::s_handlerConnected{false};
const QString VellDebugOutput::SETTINGS_FILTER = QStringLiteral("DebugWindowFilter");
const QString VellDebugOutput::SETTINGS_OPTIONS = QStringLiteral("DebugWindowOptions");
const QString VellDebugOutput::SETTINGS_LOGFILE = QStringLiteral("DebugWindowLogfile");
// Milliseconds since the epoch. Starting at zero makes the first logged line look long overdue, so
// it is flushed at once.
std::atomic<qint64> VellDebugOutput::g_lastFlush{0};
bool VellDebugOutput::g_raiseDesktopForScreenCapture = false;
int VellDebugOutput::g_preScreenCaptureDelayMS = 150;
int VellDebugOutput::g_preScreenCaptureDelayForScreenSelectionMS = 500;

namespace {

struct MsgTypeInfo
{
    QtMsgType type;
    quint32 filterBit;
    const char *windowPrefix; // type prefix of a window line
    const char *stderrPrefix; // type prefix of the standard-error fallback
};

// DebugHandler() drops a message whose type has no row here; the standard-error fallback writes it
// without a prefix.
const MsgTypeInfo kMsgTypes[] = {
    {QtDebugMsg, VellDebugOutput::FILTER_DEBUG, "Debug: ", "Debug: "},
    {QtInfoMsg, VellDebugOutput::FILTER_INFO, "Info: ", "Info: "},
    {QtWarningMsg, VellDebugOutput::FILTER_WARNING, "Warning: ", "Warning: "},
    {QtCriticalMsg, VellDebugOutput::FILTER_CRITICAL, "Error: ", "Critical: "},
    {QtFatalMsg, VellDebugOutput::FILTER_FATAL, "Fatal: ", "Fatal: "},
};

const MsgTypeInfo *typeInfo(QtMsgType type)
{
    for (const auto &t : kMsgTypes) {
        if (t.type == type)
            return &t;
    }
    return nullptr;
}

// Qt leaves the context strings null when a build carries no message context, and printing a null
// string is undefined.
const char *orEmpty(const char *s)
{
    return s ? s : "";
}

// Guards g_s against a window being destroyed while another thread is inside
// its handler: handlers hold it for reading, whoever clears g_s or destroys
// the instance holds it for writing.
std::shared_mutex &instanceLock()
{
    // Made on first use, so a message raised during static initialisation already finds it.
    static std::shared_mutex lock;
    return lock;
}

// A message raised while this thread is already inside the handler (from the
// file layer, say) must not wait on the handler's own locks.
thread_local bool t_inHandler = false;

const QByteArray kFlushEveryLineOn = QByteArrayLiteral(".flush=1 - flush after every line on\n");
const QByteArray kFlushEveryLineOff = QByteArrayLiteral(".flush=0 - resuming auto-flush\n");
const QByteArray kClosingOnShutdown = QByteArrayLiteral("--- Closing logging to file on shutdown ---\n");

QString defaultFileChooser(QWidget *parent, const QString &caption, const QString &dir, const QString &filter)
{
    // Lines are appended, so picking an existing file must not ask to replace it.
    return QFileDialog::getSaveFileName(parent, caption, dir, filter, nullptr, QFileDialog::DontConfirmOverwrite);
}

} // namespace

// --- construction ---------------------------------------------------------

VellDebugOutput::VellDebugOutput(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowMaximizeButtonHint
                          | Qt::WindowCloseButtonHint)
    , m_ui(std::make_unique<Ui::VellDebugOutput>())
    , m_fileChooser(defaultFileChooser)
{
    // Form, global instance, initial values.
    m_ui->setupUi(this);
    {
        // Held for the pointer alone. A message raised on this thread while the lock is held for
        // writing would wait for it in the handler for ever.
        std::unique_lock<std::shared_mutex> lock(instanceLock());
        if (!g_s)
            g_s = this;
    }
    m_flushEveryLine = 0;
    m_displayReady = false;
    m_displayArmed = false;
    m_filter = DEFAULT_FILTER;
    m_options = 0;

    // Stored settings.
    {
        QSettings settings;
        m_options = settings.value(SETTINGS_OPTIONS, m_options.load()).toUInt();
        m_filter = settings.value(SETTINGS_FILTER, m_filter.load()).toUInt();
        m_logFilePath = settings.value(SETTINGS_LOGFILE, QString()).toString();
    }

    // Status bar.
    m_statusBar = new QStatusBar(this);
    m_statusBar->setObjectName(QStringLiteral("statusBar"));
    m_ui->verticalLayout->addWidget(m_statusBar);
    setSizeGripEnabled(true);

    // Resume logging to the stored file.
    if (!m_logFilePath.isEmpty()) {
        if (openLogFile()) {
            // Only queued: the pane gets it with the first flush after the window has been shown.
            queueLine(QStringLiteral("-- logging to %1 --").arg(m_logFilePath));
            writeLogFile(QString::asprintf("--- Resuming logging on startup from settings opt %d filt %d ---\n",
                                           int(m_options.load()), int(m_filter.load()))
                             .toUtf8(),
                         false);
            _RebuildLinkMessage(QStringLiteral("(from settings)"));
        } else {
            // The path is kept after a failure, so the label can still offer to resume logging to
            // it.
            const QString failed = QStringLiteral("Failed to append to ") + m_logFilePath;
            queueLine(failed);
            _RebuildLinkMessage(failed);
        }
    }

    // Check boxes from the bits.
    syncFilter(false);
    // Ticking a box runs its toggled slot, which writes back the bit the box was just set from, so
    // the options stay the same.
    syncOptions(false);
}

VellDebugOutput::~VellDebugOutput()
{
    // Wait for handlers running on other threads before the members go.
    {
        // The lock is let go again before the file is closed. With g_s cleared, a message raised
        // while closing goes to standard error instead of waiting on a lock this thread holds.
        std::unique_lock<std::shared_mutex> lock(instanceLock());
        if (g_s == this)
            g_s = nullptr;
    }
    m_ui.reset();
    closeLogFile(kClosingOnShutdown);
}

void VellDebugOutput::setFileChooser(FileChooser chooser)
{
    // An empty chooser brings back the standard dialog, so m_fileChooser can be called without a
    // test.
    m_fileChooser = chooser ? std::move(chooser) : FileChooser(defaultFileChooser);
}

// --- static operations ------------------------------------------------------

void VellDebugOutput::CreateGlobalInstance(QWidget *parent)
{
    // The new window is not stored here because its constructor sets g_s.
    if (!g_s)
        new VellDebugOutput(parent);
}

void VellDebugOutput::DestroyGlobalInstance()
{
    VellDebugOutput *window = nullptr;
    {
        // The pointer is cleared first, so later messages go to standard error, while the window
        // lives on until the event loop deletes it. The close is posted before the deletion so
        // that it runs first.
        std::unique_lock<std::shared_mutex> lock(instanceLock());
        window = g_s;
        g_s = nullptr;
    }
    if (!window)
        return;
    if (window->isVisible())
        QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
    window->deleteLater();
}

void VellDebugOutput::SetGlobalDebugHandler()
{
    // Still goes to the handler installed before; the second message already comes through this
    // class.
    qInfo("Installing global handler");
    qInstallMessageHandler(_GlobalDebugHandler);
    s_handlerConnected = true;
    qInfo("Global handler installed");
}

void VellDebugOutput::_GlobalDebugHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // The outer call holds the instance lock and perhaps the file's, so a nested message skips the
    // pane and the log file and is written straight to standard error.
    if (t_inHandler) {
        _StderrHandler(true, type, context, msg);
        return;
    }
    t_inHandler = true;
    {
        // Shared, so several threads can be inside DebugHandler() at once; the queue and the file
        // therefore need locks of their own.
        std::shared_lock<std::shared_mutex> lock(instanceLock());
        if (g_s)
            g_s->DebugHandler(type, context, msg);
        else
            _StderrHandler(true, type, context, msg);
    }
    t_inHandler = false;
}

void VellDebugOutput::_StderrHandler(bool withType, QtMsgType type, const QMessageLogContext &context,
                                     const QString &msg)
{
    if (withType) {
        if (const MsgTypeInfo *info = typeInfo(type))
            fputs(info->stderrPrefix, stderr);
    }
    fprintf(stderr, "%s (%s:%u, %s)\n", msg.toLocal8Bit().constData(), orEmpty(context.file), unsigned(context.line),
            orEmpty(context.function));
    if (type == QtFatalMsg) {
        // abort() need not flush open streams, so the last message could be lost without this.
        fflush(stderr);
        abort();
    }
}

bool VellDebugOutput::WasPersisted()
{
    // Reads the stored options, not the live ones: a box ticked since the last save does not count
    // yet.
    return (QSettings().value(SETTINGS_OPTIONS, 0u).toUInt() & OPT_PERSIST) != 0;
}

bool VellDebugOutput::HasVisibleUI()
{
    return g_s && (g_s->m_options.load() & OPT_VISIBLE) != 0;
}

bool VellDebugOutput::flushOutputLog()
{
    std::shared_lock<std::shared_mutex> lock(instanceLock());
    if (!g_s)
        return false;
    // Taken after the instance lock, in the same order as a message takes them. Keep that order
    // elsewhere, or two threads could block each other.
    std::lock_guard<std::mutex> fileLock(g_s->m_logFileMutex);
    return g_s->m_logFile.isOpen() && g_s->m_logFile.flush();
}

// --- one message --------------------------------------------------------------

void VellDebugOutput::DebugHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // Empty text or unknown type.
    const MsgTypeInfo *info = typeInfo(type);
    if (msg.isEmpty() || !info)
        return;
    // Read once, so a box toggled halfway through does not change how this message is handled.
    const quint32 options = m_options.load();

    // Type prefix.
    QString line;
    if (options & OPT_TYPE)
        line = QLatin1String(info->windowPrefix);

    // Level filter.
    if (!(m_filter.load() & info->filterBit))
        return;

    // Commands.
    if (msg.startsWith(QLatin1Char('.')) && runCommand(msg))
        return;

    // Text and context.
    line += msg;
    if (options & (OPT_FILE | OPT_LINE | OPT_FUNCTION)) {
        line += QLatin1Char('(');
        if (options & OPT_FILE)
            line += QString::fromUtf8(orEmpty(context.file));
        if (options & OPT_LINE)
            line += QString::asprintf(":%d", context.line);
        if (options & OPT_FUNCTION)
            line += QString::fromUtf8(orEmpty(context.function));
        line += QLatin1Char(')');
    }

    // Output pane, through the queue.
    if (options & OPT_VISIBLE) {
        queueLine(line);
        bool ready = false;
        {
            std::lock_guard<std::mutex> lock(m_displayMutex);
            ready = m_displayReady;
            // Lines only gather until the window has been shown. The first line after that sets
            // m_displayReady, and the one after it posts the flush that brings out the waiting
            // lines in order. m_displayArmed lets this happen once.
            if (!ready && m_shown.load() && !m_displayArmed) {
                m_displayArmed = true;
                m_displayReady = true;
            }
        }
        if (ready)
            QMetaObject::invokeMethod(this, &VellDebugOutput::onFlushQueuedLines, Qt::QueuedConnection);
    }

    const char *category = orEmpty(context.category);

    // Standard output.
    if (options & OPT_STDOUT)
        fprintf(stdout, "%s\t%s\n", category, line.toLocal8Bit().constData());

    // Log file.
    bool queueFlush = false;
    {
        // The lock covers both the stamp and the write, so lines from different threads neither
        // mix nor swap places between the two.
        std::lock_guard<std::mutex> lock(m_logFileMutex);
        if (m_logFile.isOpen()) {
            const QString stamp = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss.zzz"));
            m_logFile.write(
                (stamp + QLatin1Char(' ') + QString::fromUtf8(category) + QLatin1Char('\t') + line + QLatin1Char('\n'))
                    .toUtf8());
            // The flush is posted to the window's thread, so the thread that logs does not wait
            // for it.
            if (m_flushEveryLine.load() == 1) {
                queueFlush = true;
            } else {
                const qint64 now = QDateTime::currentMSecsSinceEpoch();
                // With an interval of 1000 and a last flush at 5000, a line at 5600 stays in the
                // buffer and one at 6000 flushes both. No timer is involved here: a buffered line
                // waits for a later line, a flush request or the closing of the file.
                if (now - g_lastFlush.load() >= m_autoFlushIntervalMs.load()) {
                    m_logFile.flush();
                    g_lastFlush = now;
                }
            }
        }
    }
    if (queueFlush)
        QMetaObject::invokeMethod(this, &VellDebugOutput::handleFlushLog, Qt::QueuedConnection);

    // Fatal: keep what was written, then end.
    if (type == QtFatalMsg) {
        // Closing writes out the buffer; a flush posted above would never run, as the process ends
        // here. It must stay outside the block above, because closeLogFile() takes the same lock,
        // which is not recursive.
        closeLogFile();
        abort();
    }
}

// Returns true when the text was a command, which then appears in no output itself. Commands get
// here only after the level filter, so ".flush=1" sent as a debug message does nothing while debug
// messages are filtered out. Other texts starting with a dot are logged as usual.
bool VellDebugOutput::runCommand(const QString &msg)
{
    if (msg == QLatin1String(".flush")) {
        handleFlushLog();
        return true;
    }
    if (msg == QLatin1String(".flush=1")) {
        // From now on each logged line posts a flush, whatever the interval says.
        m_flushEveryLine = 1;
        writeLogFile(kFlushEveryLineOn, true);
        return true;
    }
    if (msg == QLatin1String(".flush=0")) {
        m_flushEveryLine = 0;
        writeLogFile(kFlushEveryLineOff, true);
        return true;
    }
    return false;
}

void VellDebugOutput::queueLine(const QString &line)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    m_queuedLines.append(line);
}

// --- slots ----------------------------------------------------------------------

void VellDebugOutput::onFlushQueuedLines()
{
    {
        std::lock_guard<std::mutex> lock(m_displayMutex);
        if (!m_displayReady)
            return;
    }
    // Queued lines are kept while the pane is switched off and come out with a later flush.
    if (!(m_options.load() & OPT_VISIBLE))
        return;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (m_queuedLines.isEmpty())
            return;
    }
    // A bounded batch per turn keeps the interface responsive during bursts.
    for (int i = 0; i < MAX_LINES_PER_TURN; ++i) {
        QString line;
        {
            // Locked for one line at a time and let go before the append: a message raised by the
            // widget would come back to queueLine() and wait on this lock.
            std::lock_guard<std::mutex> lock(m_queueMutex);
            if (m_queuedLines.isEmpty())
                break;
            line = m_queuedLines.takeFirst();
        }
        m_ui->txtOutput->append(line);
    }
    bool more = false;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        more = !m_queuedLines.isEmpty();
    }
    // The rest gets a turn of its own, so input and painting come in between. If the limit were
    // 100, 250 waiting lines would take three turns.
    if (more)
        QMetaObject::invokeMethod(this, &VellDebugOutput::onFlushQueuedLines, Qt::QueuedConnection);
}

// False when no file is open as well as when the flush fails; linkFlushFile() tells the two apart
// by asking first. A posted call drops the result.
bool VellDebugOutput::handleFlushLog()
{
    std::lock_guard<std::mutex> lock(m_logFileMutex);
    if (!m_logFile.isOpen())
        return false;
    return m_logFile.flush();
}

void VellDebugOutput::onDisplayCountdownElapsed()
{
    std::lock_guard<std::mutex> lock(m_displayMutex);
    m_displayReady = true;
}

// This slot and the ones below are connected by name when the form is set up, so renaming a box or
// its slot silently breaks the link. A change counts from the next message on but is stored only
// by the close button.
void VellDebugOutput::on_chkFDebug_toggled(bool checked)
{
    _SetBit(FILTER_DEBUG, m_filter, checked);
}
void VellDebugOutput::on_chkFInfo_toggled(bool checked)
{
    _SetBit(FILTER_INFO, m_filter, checked);
}
void VellDebugOutput::on_chkFWarn_toggled(bool checked)
{
    _SetBit(FILTER_WARNING, m_filter, checked);
}
void VellDebugOutput::on_chkFError_toggled(bool checked)
{
    _SetBit(FILTER_CRITICAL, m_filter, checked);
}
void VellDebugOutput::on_chkFFatal_toggled(bool checked)
{
    _SetBit(FILTER_FATAL, m_filter, checked);
}
void VellDebugOutput::on_chkOType_toggled(bool checked)
{
    _SetBit(OPT_TYPE, m_options, checked);
}
void VellDebugOutput::on_chkOFile_toggled(bool checked)
{
    _SetBit(OPT_FILE, m_options, checked);
}
void VellDebugOutput::on_chkOLine_toggled(bool checked)
{
    _SetBit(OPT_LINE, m_options, checked);
}
void VellDebugOutput::on_chkOFun_toggled(bool checked)
{
    _SetBit(OPT_FUNCTION, m_options, checked);
}
void VellDebugOutput::on_chkOPersist_toggled(bool checked)
{
    _SetBit(OPT_PERSIST, m_options, checked);
}
void VellDebugOutput::on_chkOStdout_toggled(bool checked)
{
    _SetBit(OPT_STDOUT, m_options, checked);
}
// Changes only whether lines are queued for the pane; the window itself stays open.
void VellDebugOutput::on_chkOVisible_toggled(bool checked)
{
    _SetBit(OPT_VISIBLE, m_options, checked);
}

void VellDebugOutput::on_btnClose_clicked()
{
    {
        // Saved before the visible bit is cleared below, so the stored options still say that the
        // window was open. Closing by the title bar does not come through here and stores nothing.
        QSettings settings;
        settings.setValue(SETTINGS_FILTER, m_filter.load());
        settings.setValue(SETTINGS_OPTIONS, m_options.load());
    }
    // With the bit already cleared, hideEvent() leaves the check box alone.
    _SetBit(OPT_VISIBLE, m_options, false);
    g_raiseDesktopForScreenCapture = m_ui->chkSCRaise->isChecked();
    bool ok = false;
    const int delay = m_ui->txtSCDelay->text().toInt(&ok, 10);
    // Text that is not a number gives no delay at all, not the earlier value.
    g_preScreenCaptureDelayMS = ok ? delay : 0;
    close();
}

void VellDebugOutput::on_txtOutput_anchorClicked(const QUrl &url)
{
    if (url.scheme() == QLatin1String("session"))
        emit LinkInvoked(url);
    else
        qDebug().noquote() << "unrecognized scheme:" << url.scheme();
}

void VellDebugOutput::on_lblLogging_linkActivated(const QString &link)
{
    static const struct
    {
        // These names must match the link targets that _RebuildLinkMessage() writes; one without a
        // row only logs a warning.
        const char *link;
        void (VellDebugOutput::*action)();
    } kActions[] = {
        {"logtofile", &VellDebugOutput::linkLogToFile}, {"flushfile", &VellDebugOutput::linkFlushFile},
        {"closefile", &VellDebugOutput::linkCloseFile}, {"resumefile", &VellDebugOutput::linkResumeFile},
        {"retry", &VellDebugOutput::linkRetry},
    };
    for (const auto &a : kActions) {
        if (link == QLatin1String(a.link)) {
            (this->*a.action)();
            return;
        }
    }
    qWarning().noquote() << "Unrecognized link value" << link;
}

// --- link actions ---------------------------------------------------------------

void VellDebugOutput::linkLogToFile()
{
    // The current file is closed before the user chooses. Cancelling therefore leaves logging off
    // and the path empty, while the stored path stays and is used again at the next start.
    closeLogFile();
    m_logFilePath = m_fileChooser(this, tr("Append to logfile"), QFileInfo(m_logFilePath).fileName(),
                                  tr("Log files (*.txt *.log)"));
    if (!m_logFilePath.isEmpty()) {
        qInfo("-- logging to %s --", qUtf8Printable(m_logFilePath));
        if (!openLogFile())
            qWarning().noquote() << "Failed to append to" << m_logFilePath;
        // Stored even when the file could not be opened, so the next start tries it again.
        QSettings().setValue(SETTINGS_LOGFILE, m_logFilePath);
    }
    _RebuildLinkMessage(QString());
}

void VellDebugOutput::linkFlushFile()
{
    if (!logFileIsOpen()) {
        qWarning("Cannot flush, logfile is not open");
        return;
    }
    if (handleFlushLog()) {
        m_statusBar->showMessage(tr("File flushed to disk"), STATUS_MESSAGE_MS);
        // Starts the automatic interval afresh, as the buffer has just been emptied.
        g_lastFlush = QDateTime::currentMSecsSinceEpoch();
    } else {
        qWarning("Flush failed");
    }
}

void VellDebugOutput::linkCloseFile()
{
    if (!logFileIsOpen()) {
        qWarning("Cannot close, log file is not open");
        return;
    }
    // The path is kept for linkResumeFile(). The message below comes after the closing and so does
    // not reach the file.
    closeLogFile();
    qInfo("== closed log file ==");
    _RebuildLinkMessage(QString());
}

void VellDebugOutput::linkResumeFile()
{
    if (logFileIsOpen()) {
        qWarning("Cannot reopen, already open");
        return;
    }
    if (m_logFilePath.isEmpty()) {
        qWarning("Cannot reopen, no previous logfile path");
        return;
    }
    if (openLogFile())
        _RebuildLinkMessage(QString());
    else
        _RebuildLinkMessage(QStringLiteral("Failed to resume logging to ") + m_logFilePath);
}

void VellDebugOutput::linkRetry()
{
    qDebug("Retrying network connection");
    if (clsNetworkErrorManager::g_singleton)
        clsNetworkErrorManager::g_singleton->handleRetryRequest();
    else
        qWarning("No network-error manager to retry");
}

// --- showing and hiding ---------------------------------------------------------

void VellDebugOutput::showEvent(QShowEvent *event)
{
    // Set directly because ticking the box may change nothing: the close button clears the bit but
    // leaves the box ticked, and a box that is already ticked sends no signal.
    _SetBit(OPT_VISIBLE, m_options, true);
    m_ui->chkOVisible->setChecked(true);
    m_ui->chkSCRaise->setChecked(g_raiseDesktopForScreenCapture);
    m_ui->txtSCDelay->setText(QString::asprintf("%d", g_preScreenCaptureDelayMS));
    // Allows the next message to make the display ready.
    m_shown = true;
    QDialog::showEvent(event);
}

void VellDebugOutput::hideEvent(QHideEvent *event)
{
    m_shown = false;
    // Skipped after the close button, which has cleared the bit already. Otherwise bit and box are
    // cleared together, and new lines are no longer queued for a pane nobody sees.
    if (m_options.load() & OPT_VISIBLE) {
        _SetBit(OPT_VISIBLE, m_options, false);
        m_ui->chkOVisible->setChecked(false);
    }
    QDialog::hideEvent(event);
}

// --- helpers --------------------------------------------------------------------

QList<VellDebugOutput::CheckBit> VellDebugOutput::filterBoxes() const
{
    // Ties each box to its bit for both directions of syncFilter(). A new level needs a row here,
    // a toggled slot and a row in kMsgTypes.
    return {
        {m_ui->chkFDebug, FILTER_DEBUG},    {m_ui->chkFInfo, FILTER_INFO},   {m_ui->chkFWarn, FILTER_WARNING},
        {m_ui->chkFError, FILTER_CRITICAL}, {m_ui->chkFFatal, FILTER_FATAL},
    };
}

QList<VellDebugOutput::CheckBit> VellDebugOutput::optionBoxes() const
{
    return {
        {m_ui->chkOFile, OPT_FILE},       {m_ui->chkOLine, OPT_LINE},     {m_ui->chkOFun, OPT_FUNCTION},
        {m_ui->chkOType, OPT_TYPE},       {m_ui->chkOStdout, OPT_STDOUT}, {m_ui->chkOPersist, OPT_PERSIST},
        {m_ui->chkOVisible, OPT_VISIBLE},
    };
}

void VellDebugOutput::syncFilter(bool fromUi)
{
    const auto boxes = filterBoxes();
    if (fromUi) {
        // Starts from the current value so that bits without a box survive: 12 with the box for
        // bit 4 unticked becomes 8.
        quint32 value = m_filter.load();
        for (const auto &b : boxes)
            value = b.box->isChecked() ? (value | b.bit) : (value & ~b.bit);
        m_filter = value;
    } else {
        const quint32 value = m_filter.load();
        for (const auto &b : boxes)
            b.box->setChecked((value & b.bit) != 0);
    }
}

void VellDebugOutput::syncOptions(bool fromUi)
{
    const auto boxes = optionBoxes();
    if (fromUi) {
        // As in syncFilter(), option bits that have no box keep their value.
        quint32 value = m_options.load();
        for (const auto &b : boxes)
            value = b.box->isChecked() ? (value | b.bit) : (value & ~b.bit);
        m_options = value;
    } else {
        const quint32 value = m_options.load();
        for (const auto &b : boxes)
            b.box->setChecked((value & b.bit) != 0);
    }
}

void VellDebugOutput::_RebuildLinkMessage(const QString &extra)
{
    // Paths are user text inside rich text.
    const QString path = m_logFilePath.toHtmlEscaped();
    QString text;
    // This takes the file lock, so the label must not be rebuilt by code that already holds it.
    if (logFileIsOpen()) {
        text = QStringLiteral("<a href=\"flushfile\">Flush</a> or <a href=\"closefile\">close</a> logging on %1 ")
                   .arg(path);
    } else {
        text = QStringLiteral("<a href=\"logtofile\">Start logging</a> to file");
        // Resuming is offered only when a path is known, since linkResumeFile() refuses an empty
        // one.
        if (!m_logFilePath.isEmpty())
            text += QStringLiteral(" or <a href=\"resumefile\">resume logging</a> to %1").arg(path);
    }
    text += QStringLiteral(" <a href=\"retry\" title=\"Retry failed network connection\">retry</a> ");
    // Escaped too, because the extra text may contain a path.
    text += extra.toHtmlEscaped();
    m_ui->lblLogging->setText(text);
}

void VellDebugOutput::_SetBit(quint32 mask, std::atomic<quint32> &value, bool on)
{
    // One atomic step each way, so two bits changed at the same time on different threads are both
    // kept. Clearing mask 4 in 5 leaves 1.
    if (on)
        value.fetch_or(mask);
    else
        value.fetch_and(~mask);
}

bool VellDebugOutput::openLogFile()
{
    std::lock_guard<std::mutex> lock(m_logFileMutex);
    // A file's name can only be changed while it is closed.
    if (m_logFile.isOpen())
        m_logFile.close();
    m_logFile.setFileName(m_logFilePath);
    return qxOpenLogFile(m_logFile, QIODevice::WriteOnly | QIODevice::Append);
}

bool VellDebugOutput::logFileIsOpen()
{
    std::lock_guard<std::mutex> lock(m_logFileMutex);
    return m_logFile.isOpen();
}

// The last words are written only if a file is open, and closing flushes them. Calling this
// without an open file does nothing.
void VellDebugOutput::closeLogFile(const QByteArray &lastWords)
{
    std::lock_guard<std::mutex> lock(m_logFileMutex);
    if (!m_logFile.isOpen())
        return;
    if (!lastWords.isEmpty())
        m_logFile.write(lastWords);
    m_logFile.close();
}

// Writes the bytes as they are, with no stamp or line end, so callers bring their own newline.
// Without an open file the bytes are dropped.
void VellDebugOutput::writeLogFile(const QByteArray &bytes, bool flush)
{
    std::lock_guard<std::mutex> lock(m_logFileMutex);
    if (!m_logFile.isOpen())
        return;
    m_logFile.write(bytes);
    if (flush)
        m_logFile.flush();
}
