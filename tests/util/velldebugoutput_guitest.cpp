/*
 * Drives real debug windows through their widgets, stored settings and message handler, and checks
 * what reaches the pane, the standard streams and the log file. Settings have to be stored before
 * a window is made, since it takes them up at construction. Lines for the pane wait in a queue
 * that the tests move on by hand, one turn at a time or until it is empty. Lines for the file may
 * wait in a buffer, so reading the file back shows whether a flush has happened. The later tests
 * use the process-wide instance, with worker threads logging while it shows lines or is destroyed.
 */
#include "util/VellDebugOutput.h"
#include "util/clsNetworkErrorManager.h"

#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextDocument>
#include <QThread>

#include <memory>
#include <vector>

#include <sys/stat.h>

using VDO = VellDebugOutput;

// Readable failure output for Qt strings.
void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Passed in each context that send() builds, and expected back as the "qxCategory" in front of the
// tab on standard output and in the log file. The context keeps only the pointer, so the text must
// be static.
const char kCategory[] = "qxCategory";

// Opens the file afresh, so it sees only what has left the window's buffer. A file that cannot be
// opened reads as empty, which makes a contains() check on it false.
QString readFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    return QString::fromUtf8(f.readAll());
}

// Owns the windows, the temporary folder and the settings scope of one test. The window class
// keeps part of its state in static members, so that state is set back before each test.
class DebugWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_org = QCoreApplication::organizationName();
        m_app = QCoreApplication::applicationName();
        // These two names decide which store a plain QSettings() opens. They are switched before
        // the clear() below, which would otherwise empty the store of the previous names.
        QCoreApplication::setOrganizationName(QStringLiteral("QuorixTest"));
        QCoreApplication::setApplicationName(QStringLiteral("velldebugoutput_guitest"));
        QSettings().clear();
        // A global window left over from another test would take part in this one, so the test
        // stops here unless there is none.
        ASSERT_EQ(VDO::g_s, nullptr);
        ASSERT_TRUE(m_dir.isValid());
        // Static values outlive the windows; without this reset, what one test sets would carry
        // over into the next.
        VDO::g_lastFlush = 0;
        VDO::g_raiseDesktopForScreenCapture = false;
        VDO::g_preScreenCaptureDelayMS = 150;
    }

    void TearDown() override
    {
        // The order matters: windows go first, while their settings and log folder still exist,
        // then objects waiting for deleteLater(), which no running event loop would collect here.
        // The store is cleared before the old names return, so that it is the test store that gets
        // emptied.
        m_windows.clear();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QSettings().clear();
        QCoreApplication::setOrganizationName(m_org);
        QCoreApplication::setApplicationName(m_app);
    }

    // The fixture keeps ownership; the returned pointer is good until m_windows is cleared. Values
    // meant for the window must be passed to setStored() before this call.
    VDO *make()
    {
        m_windows.push_back(std::make_unique<VDO>());
        return m_windows.back().get();
    }

    // A window that collects lines for its pane and shows them at once.
    VDO *makeShowing()
    {
        VDO *w = make();
        w->show();
        // Called directly, after show(), so that the pane is ready at once and no test has to wait
        // for the countdown.
        w->onDisplayCountdownElapsed();
        return w;
    }

    static void setStored(const QString &key, const QVariant &value) { QSettings().setValue(key, value); }

    template <typename T>
    static T *child(VDO *w, const char *name)
    {
        // Looks the widget up by object name. A missing one is recorded with EXPECT, because
        // ASSERT cannot be used in a function that returns a value.
        T *c = w->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }

    static QStringList pane(VDO *w)
    {
        // Empty parts are skipped, so an empty pane gives an empty list and not a list with one
        // empty string.
        return child<QTextBrowser>(w, "txtOutput")->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

    // Runs the window's queued calls until none is left.
    static void drain(VDO *w)
    {
        // One pass may not be enough, because showing lines can queue a further call. At fifty
        // lines a turn, a thousand passes leave room for 50000 lines.
        for (int i = 0; i < 1000; ++i)
            QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
    }

    // Hands the message straight to the window's handler on the calling thread, so the result does
    // not depend on which handler the process has installed. The defaults for file, line and
    // function turn up again in expected texts such as "x(:42)".
    static void send(VDO *w, QtMsgType type, const QString &msg, const char *file = "store", int line = 42,
                     const char *function = "f")
    {
        const QMessageLogContext context(file, line, function, kCategory);
        w->DebugHandler(type, context, msg);
    }

    static void check(VDO *w, const char *box, bool on) { child<QCheckBox>(w, box)->setChecked(on); }

    QString path(const char *name) const { return m_dir.filePath(QString::fromLatin1(name)); }

    // Declared before the windows and so destroyed after them: a window writes a last line to its
    // log file when it closes.
    QTemporaryDir m_dir;
    std::vector<std::unique_ptr<VDO>> m_windows;
    QString m_org;
    QString m_app;
};

} // namespace

// --- output pane --------------------------------------------------------------------

TEST_F(DebugWindowTest, QueuedLinesReachThePaneFiftyPerTurn)
{
    // The visible bit makes the window collect lines for the pane even before it is shown.
    setStored(VDO::SETTINGS_OPTIONS, VDO::OPT_VISIBLE);
    VDO *w = make();
    for (int i = 0; i < 120; ++i)
        send(w, QtInfoMsg, QStringLiteral("line %1").arg(i));
    w->show();
    w->onDisplayCountdownElapsed();
    EXPECT_TRUE(pane(w).isEmpty());

    // The direct call moves the first fifty of the 120 lines; the rest is left to queued calls.
    w->onFlushQueuedLines();
    EXPECT_EQ(pane(w).size(), 50);
    // One turn brings 50 to 100, the next adds the remaining 20, and a further turn finds nothing
    // to add.
    const int expected[] = {100, 120, 120};
    for (int count : expected) {
        QCoreApplication::sendPostedEvents(w, QEvent::MetaCall); // one turn
        EXPECT_EQ(pane(w).size(), count);
    }
    const QStringList lines = pane(w);
    EXPECT_EQ(lines.first(), QStringLiteral("line 0"));
    EXPECT_EQ(lines.last(), QStringLiteral("line 119"));
}

TEST_F(DebugWindowTest, PaneTurnsReadyOnTheFirstLineWhileShown)
{
    setStored(VDO::SETTINGS_OPTIONS, VDO::OPT_VISIBLE);
    VDO *w = make();
    // Collected, because the visible bit is stored, but not yet scheduled for showing.
    send(w, QtInfoMsg, QStringLiteral("before show"));
    w->show();
    send(w, QtInfoMsg, QStringLiteral("arms"));
    drain(w);
    // The first line that arrives while the window is shown only makes the pane ready. It takes
    // another line to schedule the showing, and that brings all three in the order they were sent.
    EXPECT_TRUE(pane(w).isEmpty());

    send(w, QtInfoMsg, QStringLiteral("schedules"));
    drain(w);
    EXPECT_EQ(pane(w), (QStringList{"before show", "arms", "schedules"}));

    // Hidden: lines are not collected at all.
    w->hide();
    // Hiding clears the option bit and its check box together, and the bit is what decides whether
    // lines are collected.
    EXPECT_FALSE(w->options() & VDO::OPT_VISIBLE);
    EXPECT_FALSE(child<QCheckBox>(w, "chkOVisible")->isChecked());
    send(w, QtInfoMsg, QStringLiteral("while hidden"));
    w->show();
    // One line is enough this time, so the pane has stayed ready. The line sent while hidden is
    // gone for good and does not turn up late.
    send(w, QtInfoMsg, QStringLiteral("shown again"));
    drain(w);
    EXPECT_EQ(pane(w), (QStringList{"before show", "arms", "schedules", "shown again"}));
}

TEST_F(DebugWindowTest, LevelFilterDecidesWhatIsShownPrintedAndWritten)
{
    const struct
    {
        // Bits by type: debug 1, info 2, warning 4, critical 8, fatal 16. So 31 passes them all,
        // and FILTER_INFO | FILTER_CRITICAL is 10, which lets "i" and "c" through.
        quint32 filter;
        const char *shown; // one letter per passing type: d i w c
    } rows[] = {
        {VDO::DEFAULT_FILTER, "iwc"},
        {VDO::FILTER_DEBUG, "d"},
        {VDO::FILTER_INFO | VDO::FILTER_CRITICAL, "ic"},
        {VDO::FILTER_WARNING | VDO::FILTER_FATAL, "w"},
        {0, ""},
        {31, "diwc"},
    };
    const struct
    {
        QtMsgType type;
        char letter;
    } types[] = {{QtDebugMsg, 'd'}, {QtInfoMsg, 'i'}, {QtWarningMsg, 'w'}, {QtCriticalMsg, 'c'}};

    for (const auto &r : rows) {
        // Each row starts from empty settings and without the old file, as logging appends and
        // lines of an earlier row would still be found.
        QSettings().clear();
        const QString log = path("filter.log");
        QFile::remove(log);
        setStored(VDO::SETTINGS_FILTER, r.filter);
        setStored(VDO::SETTINGS_OPTIONS, VDO::OPT_STDOUT);
        setStored(VDO::SETTINGS_LOGFILE, log);
        VDO *w = makeShowing();
        EXPECT_EQ(w->filter(), r.filter);

        QString expected;
        // Empties the stdio buffer before the capture begins; text printed earlier would otherwise
        // end up in the captured output.
        fflush(stdout);
        testing::internal::CaptureStdout();
        for (const auto &t : types) {
            send(w, t.type, QStringLiteral("msg-%1").arg(QLatin1Char(t.letter)));
            if (QByteArray(r.shown).contains(t.letter))
                expected += QLatin1Char(t.letter);
        }
        // A fatal message whose bit is clear is dropped before it can end the process.
        if (!(r.filter & VDO::FILTER_FATAL))
            send(w, QtFatalMsg, QStringLiteral("msg-f"));
        const QString out = QString::fromStdString(testing::internal::GetCapturedStdout());
        w->onFlushQueuedLines();
        drain(w);
        ASSERT_TRUE(w->handleFlushLog());
        const QString written = readFile(log);

        // The window's own note about its log file heads the pane in each row, even with filter 0.
        // It is not expected on standard output, where the capture started only after the window
        // was made.
        QStringList paneExpected{QStringLiteral("-- logging to %1 --").arg(log)};
        QString outExpected;
        for (QChar c : expected) {
            paneExpected << QStringLiteral("msg-%1").arg(c);
            outExpected += QStringLiteral("qxCategory\tmsg-%1\n").arg(c);
        }
        EXPECT_EQ(pane(w), paneExpected) << r.filter;
        EXPECT_EQ(out, outExpected) << r.filter;
        for (const auto &t : types) {
            // The tab before and the newline after make this match the whole text of a line and
            // not a part of one.
            const QString line = QStringLiteral("\tmsg-%1\n").arg(QLatin1Char(t.letter));
            EXPECT_EQ(written.contains(line), expected.contains(QLatin1Char(t.letter))) << r.filter << " " << t.letter;
        }
        EXPECT_FALSE(written.contains(QStringLiteral("msg-f")));
        // Destroying the window closes its log file before the next row removes and reopens that
        // path.
        m_windows.clear();
    }
}

TEST_F(DebugWindowTest, EmptyMessagesAndUnknownTypesAreIgnored)
{
    setStored(VDO::SETTINGS_FILTER, 31u);
    VDO *w = makeShowing();
    send(w, QtInfoMsg, QString());
    // Qt's message type has values up to 7; a number past them would be
    // undefined before it ever reached the handler.
    send(w, static_cast<QtMsgType>(7), QStringLiteral("odd type"));
    // Two ordinary lines after the ignored ones show that the window still works, and that neither
    // message left even an empty line between them. Note that pane() drops empty lines.
    send(w, QtInfoMsg, QStringLiteral("x"));
    send(w, QtInfoMsg, QStringLiteral("y"));
    drain(w);
    EXPECT_EQ(pane(w), (QStringList{"x", "y"}));
}

TEST_F(DebugWindowTest, OptionBitsShapeTheLine)
{
    const struct
    {
        const char *boxes; // check boxes to switch on, comma separated
        QtMsgType type;
        const char *file;
        int line;
        const char *function;
        const char *expected;
    } rows[] = {
        {"", QtInfoMsg, "store", 42, "f", "x"},
        {"chkOLine", QtInfoMsg, "store", 42, "f", "x(:42)"},
        {"chkOType,chkOFile,chkOFun", QtWarningMsg, "store", 42, "f", "Warning: x(storef)"},
        {"chkOFile,chkOLine,chkOFun", QtInfoMsg, "store", 7, "g()", "x(store:7g())"},
        {"chkOType", QtCriticalMsg, "store", 42, "f", "Error: x"},
        {"chkOType", QtDebugMsg, "store", 42, "f", "Debug: x"},
        {"chkOType", QtInfoMsg, "store", 42, "f", "Info: x"},
        {"chkOType,chkOLine,chkOFile,chkOFun", QtInfoMsg, nullptr, 0, nullptr, "Info: x(:0)"},
    };
    for (const auto &r : rows) {
        setStored(VDO::SETTINGS_FILTER, 31u);
        VDO *w = makeShowing();
        const QString boxes = QString::fromLatin1(r.boxes);
        for (const QString &b : boxes.split(QLatin1Char(','), Qt::SkipEmptyParts))
            check(w, b.toLatin1().constData(), true);
        // Switched on for each row and left out of the table, because this option adds an output
        // and does not change the text.
        check(w, "chkOStdout", true);

        fflush(stdout);
        testing::internal::CaptureStdout();
        // The same message goes out twice, and both copies must arrive: equal lines are not
        // merged.
        send(w, r.type, QStringLiteral("x"), r.file, r.line, r.function);
        send(w, r.type, QStringLiteral("x"), r.file, r.line, r.function);
        const std::string out = testing::internal::GetCapturedStdout();
        drain(w);

        const QString expected = QString::fromLatin1(r.expected);
        EXPECT_EQ(pane(w), (QStringList{expected, expected})) << r.boxes;
        // Standard output puts the category and a tab in front of the shaped text; the pane shows
        // the text alone.
        EXPECT_EQ(QString::fromStdString(out), QStringLiteral("qxCategory\t%1\n").arg(expected).repeated(2)) << r.boxes;
        m_windows.clear();
    }
}

TEST_F(DebugWindowTest, LogFileLinesCarryTimeAndCategory)
{
    const QString log = path("lines.log");
    setStored(VDO::SETTINGS_LOGFILE, log);
    // Never shown: writing to the log file does not depend on a visible window.
    VDO *w = make();
    check(w, "chkOType", true);
    check(w, "chkOLine", true);
    send(w, QtWarningMsg, QStringLiteral("disk low"));
    ASSERT_TRUE(w->handleFlushLog());
    const QStringList lines = readFile(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 2);
    // Shows opt 0 although two boxes are on by now, because this line was written at construction,
    // before they were checked.
    EXPECT_EQ(lines.at(0), QStringLiteral("--- Resuming logging on startup from settings opt 0 filt 254 ---"));
    const QRegularExpression re(
        QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d\\.\\d{3} qxCategory\tWarning: disk low\\(:42\\)$"));
    EXPECT_TRUE(re.match(lines.at(1)).hasMatch()) << lines.at(1).toStdString();
}

// --- commands and flushing ------------------------------------------------------------

TEST_F(DebugWindowTest, FlushCommands)
{
    const QString log = path("commands.log");
    // All five types pass. The commands below are sent as debug messages, which the default
    // filter, 254, would drop.
    setStored(VDO::SETTINGS_FILTER, 31u);
    setStored(VDO::SETTINGS_LOGFILE, log);
    VDO *w = makeShowing();
    // With a day between timed flushes and the last one set to now, no timed flush falls due
    // during the test. What gets to disk got there through a command.
    w->setAutoFlushIntervalMs(24LL * 3600 * 1000);
    VDO::g_lastFlush = QDateTime::currentMSecsSinceEpoch();
    // Brings the note about the log file into the pane first, as the fixed start of the list
    // compared at the end.
    w->onFlushQueuedLines();
    const QStringList startLines = pane(w);
    ASSERT_EQ(startLines, QStringList{QStringLiteral("-- logging to %1 --").arg(log)});

    // Written but not yet on disk; ".flush" puts it there.
    send(w, QtDebugMsg, QStringLiteral("pending one"));
    EXPECT_FALSE(readFile(log).contains(QStringLiteral("pending one")));
    send(w, QtDebugMsg, QStringLiteral(".flush"));
    EXPECT_TRUE(readFile(log).contains(QStringLiteral("pending one")));

    // Flush after every line, through a queued call.
    send(w, QtDebugMsg, QStringLiteral(".flush=1"));
    // The confirming line is on disk at once, without any event being processed.
    EXPECT_TRUE(readFile(log).endsWith(QStringLiteral(".flush=1 - flush after every line on\n")));
    send(w, QtDebugMsg, QStringLiteral("each line"));
    // The flush after a line is a queued call, so the text is still missing here and appears only
    // after the next turn.
    EXPECT_FALSE(readFile(log).contains(QStringLiteral("each line")));
    QCoreApplication::sendPostedEvents(w, QEvent::MetaCall);
    EXPECT_TRUE(readFile(log).contains(QStringLiteral("each line")));

    // Back to the timed flush.
    send(w, QtDebugMsg, QStringLiteral(".flush=0"));
    EXPECT_TRUE(readFile(log).endsWith(QStringLiteral(".flush=0 - resuming auto-flush\n")));
    send(w, QtDebugMsg, QStringLiteral("held back"));
    drain(w);
    // Even with the queue emptied the line stays in the buffer, so no flush per line is being
    // queued any more.
    EXPECT_FALSE(readFile(log).contains(QStringLiteral("held back")));

    // Near misses are ordinary lines.
    const char *ordinary[] = {".flush ", ".flushx", ".Flush", ".flush=2", ".other", " .flush"};
    for (const char *o : ordinary)
        send(w, QtDebugMsg, QString::fromLatin1(o));
    drain(w);
    QStringList expected = startLines;
    expected << "pending one"
             << "each line"
             << "held back";
    for (const char *o : ordinary)
        expected << QString::fromLatin1(o);
    // The commands are missing from the list because the window consumes them, while the near
    // misses, which differ by a space, a letter's case or a value, are all shown.
    EXPECT_EQ(pane(w), expected);
    // No command reached the file as a line.
    EXPECT_TRUE(w->handleFlushLog());
    // The tab and newline tie the search to a line whose whole text is the command. The confirming
    // line for ".flush=1" has more text after it and does not match.
    EXPECT_FALSE(readFile(log).contains(QStringLiteral("\t.flush\n")));
    EXPECT_FALSE(readFile(log).contains(QStringLiteral("\t.flush=1\n")));
}

TEST_F(DebugWindowTest, FlushCommandWithoutFileIsSilent)
{
    setStored(VDO::SETTINGS_FILTER, 31u);
    VDO *w = makeShowing();
    send(w, QtDebugMsg, QStringLiteral(".flush"));
    send(w, QtDebugMsg, QStringLiteral(".flush=1"));
    send(w, QtDebugMsg, QStringLiteral("after"));
    send(w, QtDebugMsg, QStringLiteral("after 2"));
    drain(w);
    EXPECT_EQ(pane(w), (QStringList{"after", "after 2"}));
    // With no log file open there is nothing to flush, which is reported as false. Neither command
    // before it left a message in the pane.
    EXPECT_FALSE(w->handleFlushLog());
}

TEST_F(DebugWindowTest, TimedFlushWaitsForTheInterval)
{
    const QString log = path("timed.log");
    setStored(VDO::SETTINGS_LOGFILE, log);
    VDO *w = make();
    w->setAutoFlushIntervalMs(3600LL * 1000);
    const qint64 longAgo = QDateTime::currentMSecsSinceEpoch() - 2 * 3600LL * 1000;
    // Two hours back against an interval of one hour, so the next line is due. It is set after the
    // window is made, so that nothing done at start-up can move it.
    VDO::g_lastFlush = longAgo;

    send(w, QtInfoMsg, QStringLiteral("due"));
    EXPECT_TRUE(readFile(log).contains(QStringLiteral("due")));
    // The flush also moves the time stamp to about now. The second line therefore falls well
    // inside the hour and stays in the buffer.
    EXPECT_GT(VDO::g_lastFlush.load(), longAgo);
    send(w, QtInfoMsg, QStringLiteral("not due"));
    EXPECT_FALSE(readFile(log).contains(QStringLiteral("not due")));
    // The static call reaches this window's file although the window came from make() and not from
    // CreateGlobalInstance().
    EXPECT_TRUE(VDO::flushOutputLog());
    EXPECT_TRUE(readFile(log).contains(QStringLiteral("not due")));
}

// --- the user's log file ----------------------------------------------------------------

TEST_F(DebugWindowTest, StoredLogFileResumesAtConstruction)
{
    const QString log = path("resume.log");
    setStored(VDO::SETTINGS_LOGFILE, log);
    // The two bits are 64 and 32, together the "opt 96" in the line expected below.
    setStored(VDO::SETTINGS_OPTIONS, VDO::OPT_VISIBLE | VDO::OPT_PERSIST);
    VDO *w = makeShowing();
    EXPECT_EQ(child<QLabel>(w, "lblLogging")->text(),
              QStringLiteral("<a href=\"flushfile\">Flush</a> or <a href=\"closefile\">close</a> logging on %1 "
                             " <a href=\"retry\" title=\"Retry failed network connection\">retry</a> (from settings)")
                  .arg(log));
    EXPECT_TRUE(w->handleFlushLog());
    EXPECT_EQ(readFile(log), QStringLiteral("--- Resuming logging on startup from settings opt 96 filt 254 ---\n"));
    send(w, QtInfoMsg, QStringLiteral("first"));
    drain(w);
    EXPECT_EQ(pane(w), (QStringList{QStringLiteral("-- logging to %1 --").arg(log), "first"}));

    // The closing line is written when the window is destroyed, so the file can be checked for it
    // only after this.
    m_windows.clear();
    EXPECT_TRUE(readFile(log).endsWith(QStringLiteral("\tfirst\n--- Closing logging to file on shutdown ---\n")));
}

TEST_F(DebugWindowTest, StoredLogFileThatCannotOpenIsReported)
{
    // The folder "missing" is never created, so opening the file must fail.
    const QString log = path("missing/folder.log");
    setStored(VDO::SETTINGS_LOGFILE, log);
    VDO *w = makeShowing();
    const QString failed = QStringLiteral("Failed to append to ") + log;
    EXPECT_EQ(
        child<QLabel>(w, "lblLogging")->text(),
        QStringLiteral("<a href=\"logtofile\">Start logging</a> to file or <a href=\"resumefile\">resume "
                       "logging</a> to %1 <a href=\"retry\" title=\"Retry failed network connection\">retry</a> %2")
            .arg(log, failed));
    send(w, QtInfoMsg, QStringLiteral("x"));
    drain(w);
    // The failure takes the place of the usual note about the log file. Lines go on being shown
    // without a file.
    EXPECT_EQ(pane(w), (QStringList{failed, "x"}));
    EXPECT_FALSE(w->handleFlushLog());
}

TEST_F(DebugWindowTest, LogFileLinks)
{
    // The ampersand tells the two uses of the path apart: the label holds markup and needs it
    // escaped, while messages, settings and the file dialog carry it as it is.
    const QString log = path("user & co.log");
    VDO *w = make();
    auto *label = child<QLabel>(w, "lblLogging");
    auto *status = child<QStatusBar>(w, "statusBar");
    QStringList chooserCalls;
    QString answer = log;
    // Takes the place of the file dialog and records its arguments, joined by bars. The answer is
    // captured by reference, so changing it later in the test changes what the next call returns.
    w->setFileChooser([&](QWidget *, const QString &caption, const QString &dir, const QString &filter) {
        chooserCalls << caption + QLatin1Char('|') + dir + QLatin1Char('|') + filter;
        return answer;
    });
    const QString escaped = log.toHtmlEscaped();
    const QString retry = QStringLiteral(" <a href=\"retry\" title=\"Retry failed network connection\">retry</a> ");
    const QString openText =
        QStringLiteral("<a href=\"flushfile\">Flush</a> or <a href=\"closefile\">close</a> logging on %1 ").arg(escaped)
        + retry;
    const QString closedText =
        QStringLiteral(
            "<a href=\"logtofile\">Start logging</a> to file or <a href=\"resumefile\">resume logging</a> to %1")
            .arg(escaped)
        + retry;

    {
        LogCapture cap(LogCapture::Typed);
        emit label->linkActivated(QStringLiteral("logtofile"));
        EXPECT_TRUE(cap.has(qPrintable(QStringLiteral("info -- logging to %1 --").arg(log))));
    }
    // Nothing has been chosen before, so the middle part, the suggested name, is empty.
    EXPECT_EQ(chooserCalls, QStringList{"Append to logfile||Log files (*.txt *.log)"});
    EXPECT_EQ(label->text(), openText);
    EXPECT_EQ(QSettings().value(VDO::SETTINGS_LOGFILE).toString(), log);

    VDO::g_lastFlush = 0;
    w->setAutoFlushIntervalMs(3600LL * 1000);
    // The last flush is set to now, with an hour to the next, so only the link can bring the
    // coming line to disk.
    VDO::g_lastFlush = QDateTime::currentMSecsSinceEpoch();
    send(w, QtInfoMsg, QStringLiteral("to be flushed"));
    EXPECT_FALSE(readFile(log).contains(QStringLiteral("to be flushed")));
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    emit label->linkActivated(QStringLiteral("flushfile"));
    EXPECT_TRUE(readFile(log).contains(QStringLiteral("to be flushed")));
    EXPECT_EQ(status->currentMessage(), QStringLiteral("File flushed to disk"));
    EXPECT_GE(VDO::g_lastFlush.load(), before);

    {
        LogCapture cap(LogCapture::Typed);
        // Three clicks, three messages: the first closes the file, and the other two find it
        // closed and only warn.
        emit label->linkActivated(QStringLiteral("closefile"));
        emit label->linkActivated(QStringLiteral("closefile"));
        emit label->linkActivated(QStringLiteral("flushfile"));
        EXPECT_EQ(cap.lines(), (QStringList{"info == closed log file ==", "warning Cannot close, log file is not open",
                                            "warning Cannot flush, logfile is not open"}));
    }
    EXPECT_EQ(label->text(), closedText);
    send(w, QtInfoMsg, QStringLiteral("while closed"));

    {
        LogCapture cap(LogCapture::Typed);
        // Three clicks but two messages are expected: the first resumes without a word, the second
        // finds the file open, and the third is a link the window does not know.
        emit label->linkActivated(QStringLiteral("resumefile"));
        emit label->linkActivated(QStringLiteral("resumefile"));
        emit label->linkActivated(QStringLiteral("nonsense"));
        EXPECT_EQ(cap.lines(),
                  (QStringList{"warning Cannot reopen, already open", "warning Unrecognized link value nonsense"}));
    }
    EXPECT_EQ(label->text(), openText);
    send(w, QtInfoMsg, QStringLiteral("after resume"));
    EXPECT_TRUE(w->handleFlushLog());
    const QString content = readFile(log);
    EXPECT_TRUE(content.contains(QStringLiteral("after resume")));
    // Lines sent while the file was closed are not kept for later; resuming goes on with new lines
    // only.
    EXPECT_FALSE(content.contains(QStringLiteral("while closed")));

    // Cancelling the dialog: logging off, no resume link, stored path kept.
    answer.clear();
    emit label->linkActivated(QStringLiteral("logtofile"));
    // After an earlier choice the dialog is offered that file's name, without its folder.
    EXPECT_EQ(chooserCalls.last(), QStringLiteral("Append to logfile|user & co.log|Log files (*.txt *.log)"));
    EXPECT_EQ(label->text(), QStringLiteral("<a href=\"logtofile\">Start logging</a> to file") + retry);
    EXPECT_EQ(QSettings().value(VDO::SETTINGS_LOGFILE).toString(), log);
    EXPECT_FALSE(w->handleFlushLog());
    {
        LogCapture cap(LogCapture::Typed);
        emit label->linkActivated(QStringLiteral("resumefile"));
        // Cancelling makes the window forget the path it could resume, even though the settings
        // still hold it.
        EXPECT_EQ(cap.lines(), QStringList{"warning Cannot reopen, no previous logfile path"});
    }
}

TEST_F(DebugWindowTest, ChosenLogFileIsReadableByItsOwnerOnly)
{
    const QString log = path("chosen.log");
    VDO *w = make();
    w->setFileChooser([&](QWidget *, const QString &, const QString &, const QString &) { return log; });
    // The usual mask, under which a plain new file is readable by everyone.
    const mode_t previousMask = ::umask(022);
    // The file is created inside this call, so the mask needs to be in force only here. It belongs
    // to the whole process and is put back straight after.
    emit child<QLabel>(w, "lblLogging")->linkActivated(QStringLiteral("logtofile"));
    ::umask(previousMask);
    send(w, QtWarningMsg, QStringLiteral("a line for the file"));
    drain(w);

    ASSERT_TRUE(QFileInfo::exists(log));
    const QFileDevice::Permissions permissions = QFileInfo(log).permissions();
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup
                                            | QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // No bit for group or others may be left. Under mask 022 a file created with the usual mode
    // has 0644, which would leave both read bits set here.
    EXPECT_EQ(permissions & others, QFileDevice::Permissions()) << std::hex << int(permissions);
    EXPECT_TRUE(permissions.testFlag(QFileDevice::WriteOwner));
}

TEST_F(DebugWindowTest, ChosenFileThatCannotOpenIsStillStored)
{
    // The folder does not exist, so both the choice and the later resume fail to open the file.
    const QString log = path("nowhere/x.log");
    VDO *w = make();
    w->setFileChooser([&](QWidget *, const QString &, const QString &, const QString &) { return log; });
    auto *label = child<QLabel>(w, "lblLogging");
    LogCapture cap(LogCapture::Typed);
    emit label->linkActivated(QStringLiteral("logtofile"));
    EXPECT_TRUE(cap.has(qPrintable(QStringLiteral("warning Failed to append to ") + log)));
    // The path is stored in spite of the failure, and the label below offers to resume it.
    EXPECT_EQ(QSettings().value(VDO::SETTINGS_LOGFILE).toString(), log);
    EXPECT_FALSE(w->handleFlushLog());

    const QString closedText =
        QStringLiteral("<a href=\"logtofile\">Start logging</a> to file or <a href=\"resumefile\">resume logging</a> "
                       "to %1 <a href=\"retry\" title=\"Retry failed network connection\">retry</a> ")
            .arg(log);
    EXPECT_EQ(label->text(), closedText);
    emit label->linkActivated(QStringLiteral("resumefile"));
    // A failed resume adds its reason to the label, while the failed first choice above left the
    // label without one.
    EXPECT_EQ(label->text(), closedText + QStringLiteral("Failed to resume logging to ") + log);
    EXPECT_FALSE(w->handleFlushLog());
}

TEST_F(DebugWindowTest, RetryLinkAsksTheNetworkErrorManager)
{
    // The window is never handed this object, so the link has to find the manager by itself. The
    // manager must exist before the click.
    clsNetworkErrorManager manager;
    manager.recordEvent(clsNetworkErrorEvent::NEM_STATE_SOCKET_DISCONNECTED, QStringLiteral("Socket disconnected"));
    QSignalSpy retries(&manager, &clsNetworkErrorManager::on_suggestRetry);
    VDO *w = make();
    LogCapture cap(LogCapture::Typed);
    emit child<QLabel>(w, "lblLogging")->linkActivated(QStringLiteral("retry"));
    ASSERT_EQ(retries.count(), 1);
    // The state recorded above comes back as the signal's argument, which shows that the retry is
    // for that event and not a general one.
    EXPECT_EQ(retries.at(0).at(0).value<clsNetworkErrorEvent::NETWORK_ERROR_STATE_t>(),
              clsNetworkErrorEvent::NEM_STATE_SOCKET_DISCONNECTED);
    EXPECT_TRUE(cap.has("debug Retrying network connection"));
}

TEST_F(DebugWindowTest, PaneLinksOfTheSessionSchemeArePassedOn)
{
    VDO *w = make();
    QSignalSpy links(w, &VDO::LinkInvoked);
    auto *browser = child<QTextBrowser>(w, "txtOutput");
    LogCapture cap(LogCapture::Typed);
    // Emitting the browser's signal has the effect of a click, with no layout or mouse position
    // needed. Only the first address leaves the window as LinkInvoked; the other ends as a debug
    // line.
    emit browser->anchorClicked(QUrl(QStringLiteral("session:abc")));
    emit browser->anchorClicked(QUrl(QStringLiteral("https://example.invalid/")));
    ASSERT_EQ(links.count(), 1);
    EXPECT_EQ(links.at(0).at(0).toUrl(), QUrl(QStringLiteral("session:abc")));
    EXPECT_TRUE(cap.has("debug unrecognized scheme: https"));
}

// --- check boxes, close button and persistence --------------------------------------------

TEST_F(DebugWindowTest, EachCheckBoxOwnsOneBit)
{
    // Filter and options are two separate sets of bits, so the same number occurs in both: 1 is
    // chkFDebug in one and chkOFile in the other.
    const struct
    {
        const char *box;
        bool isFilter;
        quint32 bit;
    } rows[] = {
        {"chkFDebug", true, 1},  {"chkFInfo", true, 2},     {"chkFWarn", true, 4},      {"chkFError", true, 8},
        {"chkFFatal", true, 16}, {"chkOFile", false, 1},    {"chkOLine", false, 2},     {"chkOFun", false, 4},
        {"chkOType", false, 8},  {"chkOStdout", false, 16}, {"chkOPersist", false, 32}, {"chkOVisible", false, 64},
    };
    VDO *w = make();
    // The default 254 has every low bit set except 1, which is why the debug box starts out
    // unchecked and the info box checked.
    EXPECT_EQ(w->filter(), 254u);
    EXPECT_EQ(w->options(), 0u);
    EXPECT_FALSE(child<QCheckBox>(w, "chkFDebug")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w, "chkFInfo")->isChecked());
    for (const auto &r : rows) {
        auto value = [&] { return r.isFilter ? w->filter() : w->options(); };
        const quint32 before = value();
        // Each box is switched to its opposite and back, so it works from either state. With
        // filter 254, chkFInfo gives 252 and then 254 again, while chkFDebug gives 255 first.
        check(w, r.box, !(before & r.bit));
        EXPECT_EQ(value(), before ^ r.bit) << r.box;
        check(w, r.box, (before & r.bit) != 0);
        EXPECT_EQ(value(), before) << r.box;
    }
}

TEST_F(DebugWindowTest, CloseButtonStoresOptionsAndTuning)
{
    const struct
    {
        // Text that is not a number, an empty field and a value too large for an int all give 0,
        // not the 77 set before.
        const char *delay;
        int expected;
    } rows[] = {{"250", 250}, {"abc", 0}, {"", 0}, {"99999999999", 0}, {"0", 0}};
    for (const auto &r : rows) {
        QSettings().clear();
        VDO *w = make();
        // Set before show(), because showing the window is what fills the field from this value.
        VDO::g_preScreenCaptureDelayMS = 77;
        w->show();
        EXPECT_EQ(child<QLineEdit>(w, "txtSCDelay")->text(), QStringLiteral("77"));
        EXPECT_TRUE(w->options() & VDO::OPT_VISIBLE);
        check(w, "chkFDebug", true);
        check(w, "chkOType", true);
        check(w, "chkOPersist", true);
        check(w, "chkSCRaise", true);
        child<QLineEdit>(w, "txtSCDelay")->setText(QString::fromLatin1(r.delay));
        // Toggling alone stores nothing.
        EXPECT_FALSE(QSettings().contains(VDO::SETTINGS_OPTIONS));

        child<QPushButton>(w, "btnClose")->click();

        EXPECT_FALSE(w->isVisible());
        EXPECT_EQ(QSettings().value(VDO::SETTINGS_FILTER).toUInt(), 255u);
        // 8, 32 and 64, so 104 is stored. The visible bit is in it although the window itself has
        // lost that bit a moment later: the options are saved as they were before hiding.
        EXPECT_EQ(QSettings().value(VDO::SETTINGS_OPTIONS).toUInt(),
                  VDO::OPT_TYPE | VDO::OPT_PERSIST | VDO::OPT_VISIBLE);
        EXPECT_FALSE(w->options() & VDO::OPT_VISIBLE);
        EXPECT_TRUE(VDO::g_raiseDesktopForScreenCapture);
        EXPECT_EQ(VDO::g_preScreenCaptureDelayMS, r.expected) << r.delay;
        // The settings are cleared at the start of a row and not here, so those of the last row
        // are still there for the window made after the loop.
        m_windows.clear();
    }

    // A new window restores what was stored, and shows the stored switch.
    VDO *w = make();
    EXPECT_EQ(w->filter(), 255u);
    EXPECT_TRUE(child<QCheckBox>(w, "chkFDebug")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w, "chkOType")->isChecked());
    EXPECT_TRUE(child<QCheckBox>(w, "chkOVisible")->isChecked());
    w->show();
    EXPECT_TRUE(child<QCheckBox>(w, "chkSCRaise")->isChecked());
}

TEST_F(DebugWindowTest, PersistBitDecidesStartUp)
{
    const struct
    {
        // Only bit 32 counts: 96 is 64 + 32 and so persisted, while 64 alone and 31, with all the
        // lower bits, are not. An invalid value means that nothing is stored, which counts as not
        // persisted.
        QVariant stored;
        bool persisted;
    } rows[] = {{QVariant(), false}, {32u, true}, {64u, false}, {96u, true}, {31u, false}};
    for (const auto &r : rows) {
        QSettings().clear();
        if (r.stored.isValid())
            setStored(VDO::SETTINGS_OPTIONS, r.stored);
        EXPECT_EQ(VDO::WasPersisted(), r.persisted) << r.stored.toUInt();
    }
}

// --- global instance and handler ----------------------------------------------------------

TEST_F(DebugWindowTest, GlobalInstanceLifecycle)
{
    const QString log = path("global.log");
    setStored(VDO::SETTINGS_LOGFILE, log);
    setStored(VDO::SETTINGS_OPTIONS, VDO::OPT_VISIBLE);
    EXPECT_FALSE(VDO::HasVisibleUI());
    // With no window at all there is no file to flush, and the static call says so by returning
    // false.
    EXPECT_FALSE(VDO::flushOutputLog());

    VDO::CreateGlobalInstance();
    // A QPointer turns null once the window is deleted, which lets the end of the test see the
    // deletion without touching freed memory.
    QPointer<VDO> first = VDO::g_s;
    ASSERT_TRUE(first);
    QWidget parent;
    VDO::CreateGlobalInstance(&parent);
    // The second call changes nothing: the first window stays, and the parent passed later is not
    // adopted.
    EXPECT_EQ(VDO::g_s, first.data());
    EXPECT_EQ(first->parentWidget(), nullptr);
    // True before show() has been called, so it does not depend on the widget being on screen; the
    // stored visible bit is enough.
    EXPECT_TRUE(VDO::HasVisibleUI());
    EXPECT_TRUE(VDO::flushOutputLog());

    // A second window never replaces the global one.
    VDO *other = make();
    EXPECT_EQ(VDO::g_s, first.data());
    // Destroys only the second window. The global pointer must not be cleared by a window it does
    // not point to.
    m_windows.clear();
    (void)other;
    EXPECT_EQ(VDO::g_s, first.data());

    first->show();
    VDO::DestroyGlobalInstance();
    // The pointer is cleared at once, but the window itself goes only as posted events are
    // handled. The two calls below deliver the queued calls first and then the deferred deletion.
    EXPECT_EQ(VDO::g_s, nullptr);
    EXPECT_FALSE(VDO::HasVisibleUI());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(first.isNull());
    EXPECT_TRUE(readFile(log).endsWith(QStringLiteral("--- Closing logging to file on shutdown ---\n")));
    VDO::DestroyGlobalInstance(); // nothing left: no effect
}

TEST_F(DebugWindowTest, WithoutInstanceMessagesGoToStandardError)
{
    const struct
    {
        QtMsgType type;
        const char *expected;
    } rows[] = {
        {QtCriticalMsg, "Critical: boom (store:42, f)\n"},
        {QtWarningMsg, "Warning: boom (store:42, f)\n"},
        {QtInfoMsg, "Info: boom (store:42, f)\n"},
        {QtDebugMsg, "Debug: boom (store:42, f)\n"},
    };
    for (const auto &r : rows) {
        testing::internal::CaptureStderr();
        // No window exists, so the handler writes the line itself, with the type in front and the
        // place in brackets. The category does not appear.
        VDO::_GlobalDebugHandler(r.type, QMessageLogContext("store", 42, "f", kCategory), QStringLiteral("boom"));
        EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string(r.expected));
    }
    testing::internal::CaptureStderr();
    VDO::_StderrHandler(false, QtCriticalMsg, QMessageLogContext(), QStringLiteral("bare"));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), std::string("bare (:0, )\n"));

    // The call ends the process, so it runs in a child process and this one carries on. The
    // expected text is a regular expression, hence the escaped brackets.
    EXPECT_DEATH(VDO::_GlobalDebugHandler(QtFatalMsg, QMessageLogContext("store", 1, "f", kCategory),
                                          QStringLiteral("last words")),
                 "Fatal: last words \\(store:1, f\\)");
}

TEST_F(DebugWindowTest, FatalMessageKeepsItsLineAndEnds)
{
    const QString log = path("fatal.log");
    setStored(VDO::SETTINGS_LOGFILE, log);
    VDO *w = make();
    check(w, "chkOType", true);
    w->setAutoFlushIntervalMs(3600LL * 1000);
    // Puts the start-up line on disk first, so that no buffered text is pending when the child
    // process starts.
    EXPECT_TRUE(w->handleFlushLog());
    // No timed flush is due now, so the fatal line can be on disk only if it is flushed before the
    // process ends.
    VDO::g_lastFlush = QDateTime::currentMSecsSinceEpoch();
    EXPECT_DEATH(send(w, QtFatalMsg, QStringLiteral("giving up")), "");
    // The child wrote the line and ended; this process reads it from the shared file.
    EXPECT_TRUE(readFile(log).endsWith(QStringLiteral("qxCategory\tFatal: giving up\n")));
}

TEST_F(DebugWindowTest, LinesFromFourThreadsArriveOnceOnTheGuiThread)
{
    const QString log = path("threads.log");
    setStored(VDO::SETTINGS_LOGFILE, log);
    VDO::CreateGlobalInstance();
    QPointer<VDO> w = VDO::g_s;
    ASSERT_TRUE(w);
    w->show();
    w->onDisplayCountdownElapsed();

    QThread *gui = QThread::currentThread();
    int changesOffGui = 0;
    // A direct connection runs the lambda on the thread that changes the document, so a change
    // made by a worker would be counted. A queued one would move the call to the window's thread
    // and hide it.
    QObject::connect(
        child<QTextBrowser>(w, "txtOutput")->document(), &QTextDocument::contentsChange, w.data(),
        [&](int, int, int) {
            if (QThread::currentThread() != gui)
                ++changesOffGui;
        },
        Qt::DirectConnection);

    // Qt returns the current handler only when another is installed, so it is taken out and put
    // straight back to learn what to restore later.
    QtMessageHandler previous = qInstallMessageHandler(nullptr);
    qInstallMessageHandler(previous);
    ASSERT_FALSE(VDO::s_handlerConnected);
    VDO::SetGlobalDebugHandler();
    EXPECT_TRUE(VDO::s_handlerConnected);
    // Now the process handler: the second of its two lines went through it.
    EXPECT_EQ(qInstallMessageHandler(&VDO::_GlobalDebugHandler), &VDO::_GlobalDebugHandler);

    constexpr int kThreads = 4;
    constexpr int kLines = 250;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The number is captured by value because the loop variable changes. Together with the
        // line number it makes each of the 4 * 250 messages unique.
        threads.emplace_back(QThread::create([t] {
            for (int i = 0; i < kLines; ++i)
                qInfo("worker %d line %d", t, i);
        }));
    }
    for (auto &t : threads)
        t->start();
    // The GUI thread keeps showing lines while the workers log.
    bool running = true;
    while (running) {
        // Lines reach the pane only through this thread's events, so they must be handled while
        // the workers run. Each round then waits up to a millisecond for a worker and ends the
        // loop once all have finished.
        QCoreApplication::processEvents();
        running = false;
        for (auto &t : threads)
            running = running || !t->wait(1);
    }
    const auto workerLines = [](const QStringList &lines) {
        static const QRegularExpression re(QStringLiteral("worker (\\d) line (\\d+)"));
        // Counts by message text, so a lost line makes the map smaller and a line that came twice
        // shows a count of 2.
        QMap<QString, int> seen;
        for (const QString &l : lines) {
            const auto m = re.match(l);
            if (m.hasMatch())
                ++seen[m.captured(0)];
        }
        return seen;
    };
    // Workers may have finished with lines still queued for the pane, so wait until every one has
    // been shown.
    EXPECT_TRUE(waitUntil([&] { return workerLines(pane(w)).size() >= kThreads * kLines; }));

    // The earlier handler comes back and the flag is reset by hand, since both belong to the
    // process and would affect later tests.
    qInstallMessageHandler(previous);
    VDO::s_handlerConnected = false;

    const QMap<QString, int> shown = workerLines(pane(w));
    ASSERT_TRUE(w->handleFlushLog());
    const QMap<QString, int> written = workerLines(readFile(log).split(QLatin1Char('\n')));
    EXPECT_EQ(shown.size(), kThreads * kLines);
    EXPECT_EQ(written.size(), kThreads * kLines);
    for (auto it = shown.cbegin(); it != shown.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    for (auto it = written.cbegin(); it != written.cend(); ++it)
        EXPECT_EQ(it.value(), 1) << it.key().toStdString();
    // Every file line is whole: time, category, text.
    const QRegularExpression whole(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT[0-9:.]{12} default\tworker \\d line \\d+$"));
    // The window's own notes in the file have another form, so only worker lines are held against
    // the pattern. Its twelve characters after the T are a time such as 12:34:56.789, and
    // "default" is the category of a plain qInfo().
    for (const QString &l : readFile(log).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        if (l.contains(QStringLiteral("worker "))) {
            EXPECT_TRUE(whole.match(l).hasMatch()) << l.toStdString();
        }
    }
    EXPECT_EQ(changesOffGui, 0);
    EXPECT_TRUE(readFile(log).contains(QStringLiteral(" default\tGlobal handler installed\n")));

    VDO::DestroyGlobalInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
}

TEST_F(DebugWindowTest, DestroyingTheWindowWhileThreadsLogFallsBackToStandardError)
{
    VDO::CreateGlobalInstance();
    QPointer<VDO> w = VDO::g_s;
    ASSERT_TRUE(w);

    std::atomic<int> logged{0};
    std::atomic<int> budget{600}; // bounds the pane's work on a loaded machine
    std::atomic<bool> stop{false};
    constexpr int kThreads = 3;
    std::vector<std::unique_ptr<QThread>> threads;
    for (int t = 0; t < kThreads; ++t) {
        // The workers use the counters and the flag by reference, so they must all have ended
        // before this test returns.
        threads.emplace_back(QThread::create([&] {
            while (!stop.load()) {
                // Testing and counting are two steps, so the limit is not exact: three workers
                // that all see 599 bring the count to 602. At the limit they idle until it is
                // raised or they are told to stop.
                if (logged.load() >= budget.load()) {
                    pauseBetweenPasses();
                    continue;
                }
                VDO::_GlobalDebugHandler(QtInfoMsg, QMessageLogContext("store", 1, "f", kCategory),
                                         QStringLiteral("busy"));
                ++logged;
            }
        }));
    }
    fflush(stderr);
    // Started before the threads, so the lines written once the window is gone are caught.
    testing::internal::CaptureStderr();
    for (auto &t : threads)
        t->start();
    // At least 200 messages go through the window first, so that it is destroyed after real use
    // with the workers still running.
    while (logged.load() < 200)
        pauseBetweenPasses();

    VDO::DestroyGlobalInstance();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(w.isNull());
    const int atDestroy = logged.load();
    // Lets workers that have reached the old limit go on. With 450 logged so far the limit becomes
    // 1050, and the loop below waits for 650, so at least 200 more calls end after the window is
    // gone.
    budget = atDestroy + 600;
    while (logged.load() < atDestroy + 200)
        pauseBetweenPasses();
    // The workers are stopped and waited for before the captured text is read, so that nothing is
    // still writing to it.
    stop = true;
    for (auto &t : threads)
        t->wait();
    const std::string err = testing::internal::GetCapturedStderr();
    // The same form as a message sent with no window at all, which shows that the handler switched
    // over while it was in use.
    EXPECT_NE(err.find("Info: busy (store:1, f)\n"), std::string::npos);
}
