/*
 * Shows a dialog with two pages, logging started and logging stopped, and opens or closes the
 * diagnostic file to match. setLoggingMode drives both: it calls startLogging or stopLogging,
 * which switch the page and the file, and then emits debugLogClicked; the toggle button comes back
 * through it. The file and its on flag are static and shared with the log handler, so they change
 * under QxLogFileLocker. The header sections are ordinary debug messages, written once that lock
 * is released.
 */
#include "util/dlgDebugLogging.h"

#include "config/QuorixVariables.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"
#include "util/qxloghandler.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QEvent>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLibraryInfo>
#include <QNetworkInterface>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QSysInfo>
#include <QVBoxLayout>

// Static, so logging goes on after the dialog is closed or destroyed, until stopLogging closes the
// file or the process ends.
QFile dlgDebugLogging::m_userDebugLogFile;
std::atomic<bool> dlgDebugLogging::m_userLogFileOn{false};

const QString dlgDebugLogging::START_COMMAND_TEXT = QStringLiteral("Start Diagnostic Logging");
const QString dlgDebugLogging::STOP_COMMAND_TEXT = QStringLiteral("Stop Diagnostic Logging");
const QString dlgDebugLogging::SUPPORT_MAIL_ADDRESS = QStringLiteral("support@quorix.example");

const QString dlgDebugLogging::M_QLABEL_HEADING_STYLESHEET_DL =
    QStringLiteral("QLabel { font-family: 'Montserrat Semibold'; font-weight: 600; font-size: 20px; color: #080808; "
                   "line-height: 30px; }");
const QString dlgDebugLogging::M_QLABEL_DETAILS_STYLESHEET_DL =
    QStringLiteral("QLabel { font-family: 'Open Sans'; font-size: 14px; color: #080808; line-height: 20px; }");
const QString dlgDebugLogging::M_QLABEL_GREY_STYLESHEET_DL =
    QStringLiteral("QLabel { font-family: 'Open Sans'; font-size: 12px; color: #666666; line-height: 18px; }");
const QString dlgDebugLogging::M_QPUSHBUTTON_PRIMARY_STYLESHEET_DL = QStringLiteral(
    "QPushButton { font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; height: 35px; "
    "background: #2e66ba; text-align: center; cursor: pointer; transition: all 0.1s ease-out; line-height: 19px; "
    "color: white; border-radius: 6px; border: 1px solid #0C4691; border-bottom: 2px solid #0C4691; "
    "margin-top: 20px; }"
    "QPushButton:hover { background: #001A4B; border: 1px solid #001A4B; border-bottom: 2px solid #001A4B; }"
    "QPushButton:focus { background: #001A4B; border: 1px solid #001A4B; border-bottom: 2px solid #001A4B; "
    "box-shadow: 0px 0px 5px #1565C0; }");
const QString dlgDebugLogging::M_QPUSHBUTTON_SECONDARY_STYLESHEET_DL =
    QStringLiteral("QPushButton { font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; height: 35px; "
                   "background: #FFFFFF; text-align: center; line-height: 19px; color: #1565C0; border-radius: 6px; "
                   "border: 1px solid #1565C0; border-bottom: 2px solid #1565C0; margin-top: 20px; }"
                   "QPushButton:hover { color: #001A4B; border: 1px solid #001A4B; border-bottom: 2px solid #001A4B; }"
                   "QPushButton:focus { color: #001A4B; border: 1px solid #001A4B; border-bottom: 2px solid #001A4B; "
                   "box-shadow: 0px 0px 5px #1565C0, inset 0px -2px 0px #001A4B; }");

namespace {
// The leading slash joins the name to the Downloads path, which comes without a trailing one.
const QLatin1String kDiagnosticLogPrefix("/Quorix_DiagnosticLog_");
// Month, day and year with two digits each and no time, so all starts on one day share one file.
const QLatin1String kDiagnosticLogDateFormat("MM-dd-yy");
const QLatin1String kDiagnosticLogSuffix(".log");
const char kDebugLogSeparator[] = "---------------------------";

// The heights are fixed per page and go with the line breaks written into the texts: the started
// page has three labels and gets 283, the stopped page has two and gets 226. A longer text does
// not make the dialog grow, so change them together.
constexpr int kDebugLogWidth = 480;
constexpr int kStartedHeight = 283;
constexpr int kStoppedHeight = 226;
constexpr int kStopButtonWidth = 117;
constexpr int kRestartButtonWidth = 135;
constexpr int kCloseButtonWidth = 67;

QString supportLink()
{
    // Both values go into one arg() call, which fills the places in a single pass, so a percent
    // sign in a translated name is not taken for a place marker.
    return QStringLiteral("<a href=\"mailto:%1\">%2</a>")
        .arg(dlgDebugLogging::SUPPORT_MAIL_ADDRESS, QCoreApplication::translate("dlgDebugLogging", "Quorix Support"));
}

QLabel *makeDebugLogLabel(const QString &text, const QString &styleSheet, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    // Set explicitly, so the markup in the headings, breaks and links is rendered whatever Qt
    // would detect from the text.
    label->setTextFormat(Qt::RichText);
    label->setAlignment(Qt::AlignCenter);
    label->setStyleSheet(styleSheet);
    return label;
}
} // namespace

dlgDebugLogging::dlgDebugLogging(QuorixVariables *appVariables, QWidget *parent)
    : QWidget(parent)
    , m_appVariables(appVariables)
{
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
    setFixedWidth(kDebugLogWidth);
    setWindowModality(Qt::ApplicationModal);
    setStyleSheet(QStringLiteral("background-color : #E5E5E5;"));

    m_mainLayout = new QVBoxLayout(this);
    m_mainLayout->setSpacing(15);
    m_mainLayout->setContentsMargins(15, 25, 15, 25);
    // Creates the labels of both pages at once. Title, height and the choice of visible labels
    // come only with showPageFor, so setLoggingMode has to run before the dialog is shown.
    buildLabels();
    buildButtons();
}

void dlgDebugLogging::buildLabels()
{
    m_startedHeading =
        makeDebugLogLabel(tr("<b><big>Logging has Started!</big></b>"), M_QLABEL_HEADING_STYLESHEET_DL, this);
    m_startedDetails = makeDebugLogLabel(
        tr("We'll log diagnostics while you use Quorix Duruv. A file will be<br>created in your Downloads folder "
           "with the log. Please send the file<br>to %1 after experiencing any issues.")
            .arg(supportLink()),
        M_QLABEL_DETAILS_STYLESHEET_DL, this);
    // Quotes the command constant instead of repeating its words, so the note keeps naming the
    // same command that commandTextForMode returns while logging runs.
    m_startedNote = makeDebugLogLabel(tr("<small>Closing out of Quorix will automatically stop logging. To manually "
                                         "stop<br>logging, Select \"%1\" in the app Help Menu</small>")
                                          .arg(STOP_COMMAND_TEXT),
                                      M_QLABEL_GREY_STYLESHEET_DL, this);
    m_stoppedHeading =
        makeDebugLogLabel(tr("<b><big>Logging has Stopped.</big></b>"), M_QLABEL_HEADING_STYLESHEET_DL, this);
    m_stoppedDetails = makeDebugLogLabel(
        tr("A file has been created in your Downloads folder with your<br>diagnostic log. Please send the file to "
           "%1 to help<br>troubleshoot any issues")
            .arg(supportLink()),
        M_QLABEL_DETAILS_STYLESHEET_DL, this);

    // Tabbing into a details text lands on its link, which opens the mail client.
    for (QLabel *details : {m_startedDetails, m_stoppedDetails}) {
        details->setOpenExternalLinks(true);
        // Keyboard access to links also makes the label accept focus by Tab, without which
        // eventFilter would see no focus-in from tabbing.
        details->setTextInteractionFlags(Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);
        details->installEventFilter(this);
    }
    // Both pages share one column. Hidden widgets take no room in a layout, so the visible page
    // closes up as if the other were not there.
    for (QLabel *label : {m_startedHeading, m_startedDetails, m_startedNote, m_stoppedHeading, m_stoppedDetails})
        m_mainLayout->addWidget(label);
}

void dlgDebugLogging::buildButtons()
{
    m_buttonsRow = new QHBoxLayout;
    m_filler = new QVBoxLayout;
    m_logButton = new QPushButton(tr("Stop Logging"), this);
    m_logButton->setStyleSheet(M_QPUSHBUTTON_SECONDARY_STYLESHEET_DL);
    m_closeButton = new QPushButton(tr("Close"), this);
    m_closeButton->setDefault(true);
    m_closeButton->setStyleSheet(M_QPUSHBUTTON_PRIMARY_STYLESHEET_DL);
    m_closeButton->setFixedWidth(kCloseButtonWidth);
    m_buttonsRow->addLayout(m_filler, 1);
    m_buttonsRow->addWidget(m_logButton, 2);
    m_buttonsRow->addWidget(m_closeButton, 2);
    m_mainLayout->addLayout(m_buttonsRow);
    // Close comes first in the tab order although it stands to the right, because setLoggingMode
    // puts the focus there.
    setTabOrder(m_closeButton, m_logButton);

    connect(m_logButton, &QPushButton::clicked, this, &dlgDebugLogging::logButton_clicked);
    // Closing only dismisses the window; a running log is left running.
    connect(m_closeButton, &QPushButton::clicked, this, &QWidget::close);
}

// Returns the command that can be given next, not the one in force: LOGGING_STARTED gives the stop
// text, and any other value gives the start text.
QString dlgDebugLogging::commandTextForMode(int mode)
{
    return mode == LOGGING_STARTED ? STOP_COMMAND_TEXT : START_COMMAND_TEXT;
}

QString dlgDebugLogging::diagnosticLogPath(const QDate &day)
{
    // Works from the day passed in. startLogging asks once per start, so a log that runs past
    // midnight stays in the file of the day it began.
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation) + kDiagnosticLogPrefix
           + day.toString(kDiagnosticLogDateFormat) + kDiagnosticLogSuffix;
}

// Switches page and file first and emits last, so a directly connected listener finds the change
// complete. A value that is neither started nor stopped is still stored and emitted, but leaves
// the page and file as they are. Calling it with LOGGING_STARTED while logging runs closes and
// reopens the file, which picks up a new day's name.
void dlgDebugLogging::setLoggingMode(int mode)
{
    m_loggingMode = static_cast<quint8>(mode);
    if (m_loggingMode == LOGGING_STARTED)
        startLogging();
    else if (m_loggingMode == LOGGING_STOPPED)
        stopLogging();

    // The hover look of the last click must not stay on the Close button.
    m_closeButton->setAttribute(Qt::WA_UnderMouse, false);
    m_closeButton->update();
    // With the focus on Close, pressing Space dismisses the dialog instead of toggling the logging
    // again.
    m_closeButton->setFocus();
    emit debugLogClicked(m_loggingMode);
}

// Toggles through setLoggingMode, so a click updates the file, page and signal just as a call from
// outside does.
void dlgDebugLogging::logButton_clicked()
{
    if (m_loggingMode == LOGGING_STARTED)
        setLoggingMode(LOGGING_STOPPED);
    else if (m_loggingMode == LOGGING_STOPPED)
        setLoggingMode(LOGGING_STARTED);
}

// The title names the command just carried out, while the button offers the opposite one: after a
// start the title reads "Start Diagnostic Logging" and the button "Stop Logging".
void dlgDebugLogging::showPageFor(bool started)
{
    setWindowTitle(started ? START_COMMAND_TEXT : STOP_COMMAND_TEXT);
    setFixedHeight(started ? kStartedHeight : kStoppedHeight);
    for (QLabel *label : {m_startedHeading, m_startedDetails, m_startedNote})
        label->setVisible(started);
    for (QLabel *label : {m_stoppedHeading, m_stoppedDetails})
        label->setVisible(!started);
    m_logButton->setText(started ? tr("Stop Logging") : tr("Restart Logging"));
    m_logButton->setFixedWidth(started ? kStopButtonWidth : kRestartButtonWidth);
}

void dlgDebugLogging::startLogging()
{
    showPageFor(true);
    const QString path = diagnosticLogPath(QDate::currentDate());
    // Must be asked before the open below, which creates a missing file; afterwards the answer
    // would be true in either case and a new log would get no header.
    const bool existed = QFileInfo(path).isFile();
    // The dialog tells the user the file is in the Downloads folder, which a
    // fresh account may not have yet.
    QDir().mkpath(QFileInfo(path).absolutePath());
    bool opened = false;
    {
        // No log line may be written while the file changes.
        QxLogFileLocker lock;
        // A restart without a stop finds the file still open, and a QFile must be closed before it
        // is given another name.
        if (m_userDebugLogFile.isOpen())
            m_userDebugLogFile.close();
        m_userDebugLogFile.setFileName(path);
        // Append keeps what earlier runs of the same day wrote; write-only access alone would
        // truncate the file.
        opened = qxOpenLogFile(m_userDebugLogFile, QIODevice::WriteOnly | QIODevice::Append);
        // On even when the open failed; the handler then writes to no file.
        m_userLogFileOn = true;
    }
    // Logged only after the lock is released: the handler takes it for every line.
    qCDebug(qxCategory) << "isDebugLogFileCreated=" << opened;
    qCDebug(qxCategory) << "Debug Logging Started---------------------------";
    // Only a file that was not there before gets the header, so stopping and restarting on one day
    // does not repeat it.
    if (!existed)
        writeHeader();
}

void dlgDebugLogging::stopLogging()
{
    showPageFor(false);
    // Still reaches the diagnostic log.
    qCDebug(qxCategory) << "Debug Logging Stopped---------------------------";
    // Taken only after the last message, since the handler needs the same lock for that line. Flag
    // and file then change within one hold, so no other thread's line falls between the two steps.
    QxLogFileLocker lock;
    m_userLogFileOn = false;
    m_userDebugLogFile.close();
}

// Makes the link itself take the focus when a details label gets it, by sending the label a
// made-up Tab key press. Both inner deliveries avoid an endless loop: event() is called directly
// and so passes no filters, and the key press comes back through this filter but is not a
// focus-in.
bool dlgDebugLogging::eventFilter(QObject *watched, QEvent *event)
{
    if ((watched == m_startedDetails || watched == m_stoppedDetails) && event->type() == QEvent::FocusIn) {
        // The label's text control moves to a link on Tab only once it has
        // taken the focus itself, so it sees the focus-in first.
        watched->event(event);
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier, QString(), false, 1);
        QCoreApplication::sendEvent(watched, &tab);
    }
    // The base filter returns false, so the label still receives the original event in the normal
    // way.
    return QWidget::eventFilter(watched, event);
}

// Runs after startLogging has opened the file and set the flag; earlier, the lines would miss the
// diagnostic file. The sections are independent, and each ends with a separator line.
void dlgDebugLogging::writeHeader() const
{
    writePathHeader();
    writeScreenHeader();
    writeBuildHeader();
    writeSystemHeader();
    writeNetworkHeader();
}

// Does more than report: it also moves the working directory of the whole process, so relative
// paths used anywhere afterwards resolve against the new folder.
void dlgDebugLogging::writePathHeader() const
{
    qCDebug(qxCategory) << "Path Informations---------------------------";
    const QString appDir = QCoreApplication::applicationDirPath();
    const QString bundleFolder = workingFolderFromAppDir(appDir);
    QDir::setCurrent(bundleFolder);
    qCDebug(qxCategory) << appDir;
    qCDebug(qxCategory) << QLibraryInfo::path(QLibraryInfo::PluginsPath);
    qCDebug(qxCategory) << QLibraryInfo::path(QLibraryInfo::LibrariesPath);
    // Read back after the change above, so comparing it with the appDirPath line below shows
    // whether the change took effect.
    qCDebug(qxCategory) << QDir::current().absolutePath();
    qCDebug(qxCategory) << m_userDebugLogFile.fileName();
    qCDebug(qxCategory) << "appDirPath=" << bundleFolder;
    qCDebug(qxCategory) << kDebugLogSeparator;
}

// Logs one block per screen. Positions are printed as x and y, then the size: the right one of two
// 1920 by 1080 screens side by side gives "1920 0 1920 x 1080" as geometry, and "0 0 3840 x 1080"
// as virtual geometry, which spans both.
void dlgDebugLogging::writeScreenHeader() const
{
    qCDebug(qxCategory) << "Screen Information---------------------------";
    const QList<QScreen *> screens = QGuiApplication::screens();
    qCDebug(qxCategory) << "Number of screens:" << screens.size();
    QScreen *primary = QGuiApplication::primaryScreen();
    // There is no primary screen when no screen is connected; an empty name is logged then, and
    // the loop below does not run.
    qCDebug(qxCategory) << "Primary screen:" << (primary ? primary->name() : QString());
    for (QScreen *screen : screens) {
        // The available area leaves out panels and docks where the window system reports them, so
        // it may be smaller than the geometry.
        const QRect avail = screen->availableGeometry();
        const QRect availVirtual = screen->availableVirtualGeometry();
        const QRect geometry = screen->geometry();
        const QRect virtualGeometry = screen->virtualGeometry();
        qCDebug(qxCategory) << "Screen name:" << screen->name();
        qCDebug(qxCategory) << "Screen manufacturer:" << screen->manufacturer();
        qCDebug(qxCategory) << "Screen model:" << screen->model();
        qCDebug(qxCategory) << "Information for screen:" << screen->name();
        qCDebug(qxCategory) << "  Available geometry:" << avail.x() << avail.y() << avail.width() << "x"
                            << avail.height();
        qCDebug(qxCategory) << "  Available size:" << screen->availableSize().width() << "x"
                            << screen->availableSize().height();
        qCDebug(qxCategory) << "  Available virtual geometry:" << availVirtual.x() << availVirtual.y()
                            << availVirtual.width() << "x" << availVirtual.height();
        qCDebug(qxCategory) << "  Available virtual size:" << screen->availableVirtualSize().width() << "x"
                            << screen->availableVirtualSize().height();
        qCDebug(qxCategory) << "  Depth:" << screen->depth() << "bits";
        qCDebug(qxCategory) << "  Geometry:" << geometry.x() << geometry.y() << geometry.width() << "x"
                            << geometry.height();
        // Logical DPI is what font sizes are scaled by, while physical DPI follows from the
        // panel's size: 1920 pixels over 508 mm, or 20 inches, give 96.
        qCDebug(qxCategory) << "  Logical DPI:" << screen->logicalDotsPerInch();
        qCDebug(qxCategory) << "  Logical DPI X:" << screen->logicalDotsPerInchX();
        qCDebug(qxCategory) << "  Logical DPI Y:" << screen->logicalDotsPerInchY();
        qCDebug(qxCategory) << "  Physical DPI:" << screen->physicalDotsPerInch();
        qCDebug(qxCategory) << "  Physical DPI X:" << screen->physicalDotsPerInchX();
        qCDebug(qxCategory) << "  Physical DPI Y:" << screen->physicalDotsPerInchY();
        qCDebug(qxCategory) << "  Physical size:" << screen->physicalSize().width() << "x"
                            << screen->physicalSize().height() << "mm";
        qCDebug(qxCategory) << "  Refresh rate:" << screen->refreshRate() << "Hz";
        qCDebug(qxCategory) << "  Size:" << screen->size().width() << "x" << screen->size().height();
        qCDebug(qxCategory) << "  Virtual geometry:" << virtualGeometry.x() << virtualGeometry.y()
                            << virtualGeometry.width() << "x" << virtualGeometry.height();
        qCDebug(qxCategory) << "  Virtual size:" << screen->virtualSize().width() << "x"
                            << screen->virtualSize().height();
        // The sizes above are in device-independent pixels: with a ratio of 2, a size of 1920 x
        // 1080 stands for 3840 x 2160 real ones.
        qCDebug(qxCategory) << "  DevicePixelRatio screen->devicePixelRatio():" << screen->devicePixelRatio();
    }
    qCDebug(qxCategory) << kDebugLogSeparator;
}

void dlgDebugLogging::writeBuildHeader() const
{
    const QuorixVariables *v = m_appVariables;
    // Tolerates a null m_appVariables: all four fields are then empty and the line reads
    // "Application Build : ., Version .". noquote() drops the quotation marks that QDebug puts
    // around a QString.
    qCDebug(qxCategory).noquote() << QStringLiteral("Application Build : %1.%2, Version %3.%4")
                                         .arg(v ? v->ApplicationDisplayName : QString(),
                                              v ? v->PlatformName : QString(), v ? v->versionString : QString(),
                                              v ? v->BuildNumber : QString());
    qCDebug(qxCategory) << kDebugLogSeparator;
}

void dlgDebugLogging::writeSystemHeader() const
{
    qCDebug(qxCategory) << "System Informations---------------------------";
    qCDebug(qxCategory).noquote() << "CPU Architecture : " << QSysInfo::currentCpuArchitecture();
    qCDebug(qxCategory).noquote() << "Product Type : " << QSysInfo::prettyProductName();
    qCDebug(qxCategory).noquote() << "Kernel Type : " << QSysInfo::kernelType();
    qCDebug(qxCategory).noquote() << "Kernel Version : " << QSysInfo::kernelVersion();
    // The value logged under "Machine ID" is the host name.
    qCDebug(qxCategory).noquote() << "Machine ID : " << QSysInfo::machineHostName();
    qCDebug(qxCategory) << kDebugLogSeparator;
}

// Logs name, IP and MAC once per IPv4 address, so an interface with two such addresses appears
// twice, and one with none does not appear. With no match at all, only the heading and the
// separator are written.
void dlgDebugLogging::writeNetworkHeader() const
{
    qCDebug(qxCategory) << "Connected Network Informations---------------------------";
    const QList<QNetworkInterface> interfaces = QNetworkInterface::allInterfaces();
    for (const QNetworkInterface &iface : interfaces) {
        const auto flags = iface.flags();
        // Interfaces that are down and the loopback are skipped.
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry &entry : iface.addressEntries()) {
            const QString ip = entry.ip().toString();
            // Tells IPv4 from IPv6 by the text: plain IPv6 addresses are written with colons and
            // no dot, so they are passed over.
            if (!ip.contains(QLatin1Char('.')))
                continue;
            qCDebug(qxCategory).noquote() << "Interface:" << iface.name();
            qCDebug(qxCategory).noquote() << "IP:" << ip;
            qCDebug(qxCategory).noquote() << "MAC:" << iface.hardwareAddress();
        }
    }
    qCDebug(qxCategory) << kDebugLogSeparator;
}
