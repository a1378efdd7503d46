/*
 * Offers an available update with its release notes and carries out what the user chooses. showUI
 * copies the update details and result code, hides the main window, loads the notes and lets
 * applyOfferLayout arrange the buttons for that code. Whether the folder is writable, tested once
 * in the constructor, binds the download button either to the download and install path or to
 * opening the download page and quitting. An install attempt switches the buttons off until a hook
 * gives them back. Remind and Skip store a key for the version and end in leaveOffer, which
 * resumes held-back start-up work and brings the main window back.
 */
#include "checkforupdate/UpdaterGUI.h"
#include "util/WebLinkPolicy.h"
#include "util/WebLinkPolicyPage.h"

#include "api/clsVellConnectionManager.h"
#include "checkforupdate/IUpdater.h"
#include "checkforupdate/UpdateDownloadManager.h"
#include "config/AppSettings.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "platforms/AccessibilityHelper.h"
#include "ui/mainwindow/clsVellSplash.h"
#include "util/IController.h"
#include "api/ICloudMainWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFile>
#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStringList>
#include <QTime>
#include <QUrl>
#include <QVBoxLayout>
#include <QWebEngineCookieStore>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <algorithm>
#include <iterator>

const QString UpdaterGUI::TEXT_DOWNLOAD = QObject::tr("Download Now");
const QString UpdaterGUI::TEXT_UPDATE_SOFTWARE = QObject::tr("Install and Restart");
const QString UpdaterGUI::FILENAME_TEST_PERMISSION = QObject::tr("testpermission.txt");
// A file name in the direct download address counts as an update package only when it contains
// both this prefix and the postfix below.
const QString UpdaterGUI::UpdateBuildPrefix = QStringLiteral("update-quorix-cloud-");
const QString UpdaterGUI::UpdateBuildMacPostfix = QStringLiteral("-mac.tar.gz");
QString UpdaterGUI::DEFAULT_TARGET_DIRECTORY =
    QStringLiteral("https://artifacts.quorix.example/artifactory/app-downloads/");

namespace {

// Used when the direct download address does not name a recognised package; it is then fetched
// from DEFAULT_TARGET_DIRECTORY.
const QString kUpdaterGuiDefaultPackage = QStringLiteral("update-quorix-cloud-5-latest-mac.tar.gz");
// %1 takes the offered version, so a choice holds for that version alone: version 5.3 gives the
// key remindVersion5.3, and a later 5.4 has a key of its own.
const QString kUpdaterGuiRemindKey = QStringLiteral("remindVersion%1");
const QString kUpdaterGuiSkipKey = QStringLiteral("skipVersion%1");
const QString kUpdaterGuiChoiceValue = QStringLiteral("yes");
const QString kUpdaterGuiIcon = QStringLiteral(":/resources/images/update_icon.png");
// The code for which the Remind button quits the application. It has to agree with the row of
// kUpdaterGuiOfferLayouts whose button text is Quit, or the label and the action would part ways.
constexpr int kUpdaterGuiRequiredCode = 1;
constexpr int kUpdaterGuiOptionalSpacerWidth = 100;

// The offer's arrangement per update result code; other codes change nothing.
struct UpdaterGuiOfferLayout
{
    int code;
    bool spacerAsWideAsSkip; // else kUpdaterGuiOptionalSpacerWidth wide
    bool skipVisible;
    // Kept as source text and translated when applied. QT_TRANSLATE_NOOP must name the UpdaterGUI
    // context, because that is where tr() looks it up.
    const char *remindText;
};

const UpdaterGuiOfferLayout kUpdaterGuiOfferLayouts[] = {
    {1, true, false, QT_TRANSLATE_NOOP("UpdaterGUI", "Quit")},
    {4, false, true, QT_TRANSLATE_NOOP("UpdaterGUI", "Remind Me Later")},
    {5, false, false, QT_TRANSLATE_NOOP("UpdaterGUI", "Remind Me Later")},
};

// What a failed download tells, by its cause: what went wrong and the first
// thing the user can do about it.
struct UpdaterGuiDownloadFailureText
{
    UpdateDownloadFailure failure;
    const char *text;
};

// These sentences have no full stop on purpose: tellDownloadFailed appends the second half, such
// as ", or Quit.", to each of them.
const UpdaterGuiDownloadFailureText kUpdaterGuiDownloadFailureTexts[] = {
    {UpdateDownloadFailure::Network,
     QT_TRANSLATE_NOOP("UpdaterGUI", "The update could not be downloaded. Check your internet connection, then choose "
                                     "Install and Restart to try again")},
    {UpdateDownloadFailure::NotSaved,
     QT_TRANSLATE_NOOP("UpdaterGUI", "The update could not be saved in the folder that holds Quorix Duruv. Make sure "
                                     "that folder can be written and the disk has room, then choose Install and "
                                     "Restart to try again")},
    {UpdateDownloadFailure::NoPackage,
     QT_TRANSLATE_NOOP("UpdaterGUI", "The update server did not send a package that can be installed. Choose Install "
                                     "and Restart to try again later")},
};

// Returns null for a code without a row, which applyOfferLayout takes as a sign to leave the form
// as it is.
const UpdaterGuiOfferLayout *findUpdaterGuiOfferLayout(int code)
{
    const auto *end = std::end(kUpdaterGuiOfferLayouts);
    const auto *row = std::find_if(std::begin(kUpdaterGuiOfferLayouts), end,
                                   [code](const UpdaterGuiOfferLayout &r) { return r.code == code; });
    return row == end ? nullptr : row;
}

} // namespace

// The generated form: widgets by object name.
struct UpdaterGUI::Form
{
    QLabel *icon = nullptr;
    QLabel *newVersion = nullptr;
    QLabel *description = nullptr;
    QLabel *releaseNote = nullptr;
    QWebEngineView *webEngineView = nullptr;
    QPushButton *skipButton = nullptr;
    QPushButton *remindButton = nullptr;
    QPushButton *downloadButton = nullptr;
    QLabel *downloadFailure = nullptr;
    // Kept as a member because applyOfferLayout resizes it; the button row owns it.
    QSpacerItem *buttonSpacer = nullptr;
    QHBoxLayout *buttonRow = nullptr;

    void setupUi(QWidget *window)
    {
        window->setObjectName(QStringLiteral("UpdaterGUI"));
        window->resize(579, 409);

        auto *columns = new QHBoxLayout(window);
        columns->setObjectName(QStringLiteral("horizontalLayout"));

        icon = new QLabel(window);
        icon->setObjectName(QStringLiteral("icon"));
        icon->setMaximumWidth(64);
        icon->setAlignment(Qt::AlignTop | Qt::AlignHCenter);
        columns->addWidget(icon, 0, Qt::AlignTop);

        auto *right = new QVBoxLayout();
        right->setObjectName(QStringLiteral("verticalLayout"));
        columns->addLayout(right);

        QFont bold = window->font();
        bold.setWeight(QFont::Bold);

        newVersion = new QLabel(UpdaterGUI::tr("A new version of Quorix Duruv is available"), window);
        newVersion->setObjectName(QStringLiteral("newVersion"));
        newVersion->setFont(bold);
        right->addWidget(newVersion);

        // This text stands in until applyOfferLayout puts the update's own caption and description
        // into the labels.
        description = new QLabel(UpdaterGUI::tr("Quorix Duruv...."), window);
        description->setObjectName(QStringLiteral("description"));
        description->setWordWrap(true);
        right->addWidget(description);

        releaseNote = new QLabel(UpdaterGUI::tr("Release Notes:"), window);
        releaseNote->setObjectName(QStringLiteral("releaseNote"));
        releaseNote->setFont(bold);
        right->addWidget(releaseNote);

        webEngineView = new QWebEngineView(window);
        webEngineView->setObjectName(QStringLiteral("webEngineView"));
        webEngineView->setMinimumSize(352, 240);
        webEngineView->setMaximumHeight(300);
        right->addWidget(webEngineView);

        // Shown only after a download that failed.
        downloadFailure = new QLabel(window);
        downloadFailure->setObjectName(QStringLiteral("downloadFailure"));
        downloadFailure->setWordWrap(true);
        downloadFailure->hide();
        right->addWidget(downloadFailure);

        buttonRow = new QHBoxLayout();
        buttonRow->setObjectName(QStringLiteral("buttonLayout"));
        skipButton = new QPushButton(UpdaterGUI::tr("Skip This Version"), window);
        skipButton->setObjectName(QStringLiteral("skipButton"));
        buttonRow->addWidget(skipButton);
        // The width and the expanding policy hold only until applyOfferLayout sets a fixed width
        // for a known result code.
        buttonSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum);
        buttonRow->addItem(buttonSpacer);
        remindButton = new QPushButton(UpdaterGUI::tr("Remind Me Later"), window);
        remindButton->setObjectName(QStringLiteral("remindButton"));
        buttonRow->addWidget(remindButton);
        downloadButton = new QPushButton(UpdaterGUI::tr("Download Now"), window);
        downloadButton->setObjectName(QStringLiteral("downloadButton"));
        buttonRow->addWidget(downloadButton);
        right->addLayout(buttonRow);
    }
};

UpdaterGUI::UpdaterGUI(IMainWindow *mainWindow, clsVellSplash *splash, IUpdater *updater,
                       UpdateDownloadManager *downloader, QuorixVariables *variables, ActionList *actions,
                       AppSettings *settings, QWidget *parent)
    : QWidget(parent)
    , ui(new Form)
    , m_mainWindow(mainWindow)
    , m_splash(splash)
    , m_updater(updater)
    , m_downloader(downloader)
    , m_variables(variables)
    , m_actions(actions)
    , m_settings(settings)
{
    // Form, frame and icon.
    ui->setupUi(this);
    // CustomizeWindowHint is needed for the removal of the maximize and full-screen buttons to be
    // taken into account by the window system.
    setWindowFlags((windowFlags() & ~(Qt::WindowMaximizeButtonHint | Qt::WindowFullscreenButtonHint))
                   | Qt::CustomizeWindowHint);
    setWindowTitle(tr("Software Update"));
    ui->icon->setPixmap(QPixmap(kUpdaterGuiIcon));
    ui->icon->setScaledContents(true);

    // The installer and the downloader report to this window.
    if (m_updater)
        m_updater->setView(this);
    // The downloader and the updater are given a plain pointer to this window, so it has to stay
    // alive for as long as they may call its hooks.
    if (m_downloader)
        m_downloader->setViewReference(this);

    // The install path depends on the bundle folder being writable.
    const bool writable = folderIsWritable();

    // Release notes leave nothing behind.
    configureWebProfile();

    ui->downloadButton->setDefault(true);
    ui->downloadButton->setFocus();
    // Text and slot are chosen together and only once. A folder that becomes writable later does
    // not change what the button does in this window.
    if (writable) {
        ui->downloadButton->setText(TEXT_UPDATE_SOFTWARE);
        connect(ui->downloadButton, &QPushButton::clicked, this, &UpdaterGUI::handleDownloadAndUpdateClicked);
    } else {
        ui->downloadButton->setText(TEXT_DOWNLOAD);
        connect(ui->downloadButton, &QPushButton::clicked, this, &UpdaterGUI::handleDownloadClicked);
    }
    connect(ui->remindButton, &QPushButton::clicked, this, &UpdaterGUI::handleRemindClicked);
    connect(ui->skipButton, &QPushButton::clicked, this, &UpdaterGUI::handleSkipClicked);
}

UpdaterGUI::~UpdaterGUI()
{
    // The page (the view's child) must go before the profile it uses.
    delete ui->webEngineView;
    // This frees only the struct with its pointers. The widgets and m_profile are children of this
    // window and go afterwards, in the base class destructor.
    delete ui;
}

// Tests by really creating a file, since permission bits alone do not show a read-only volume or a
// full disk. The name is relative, so the process's current directory is the one tested.
bool UpdaterGUI::folderIsWritable() const
{
    QFile probe(FILENAME_TEST_PERMISSION);
    const bool opened = probe.open(QIODevice::ReadWrite);
    // QFile buffers small writes, so write() can succeed before anything reaches the disk; flush()
    // brings a write error to light.
    const bool written = opened && probe.write(QByteArrayLiteral("this is test")) >= 0 && probe.flush();
    // The probe is removed whenever it was opened, so a failed write leaves no empty file behind.
    if (opened) {
        probe.close();
        probe.remove();
    }
    qCDebug(qxCategory) << "UpdaterGUI writable=" << written;
    return written;
}

void UpdaterGUI::configureWebProfile()
{
    // A profile of its own (off the record), so the other web views' profile
    // keeps its cache and cookies.
    m_profile = new QWebEngineProfile(this);
    m_profile->setHttpCacheType(QWebEngineProfile::NoCache);
    m_profile->setPersistentCookiesPolicy(QWebEngineProfile::NoPersistentCookies);
    m_profile->cookieStore()->deleteAllCookies();
    // The page is made a child of the view, which is what lets the destructor remove it ahead of
    // the profile by deleting the view.
    ui->webEngineView->setPage(new WebLinkPolicyPage(m_profile, ui->webEngineView));
}

void UpdaterGUI::setMainWindow(IMainWindow *mainWindow)
{
    m_mainWindow = mainWindow;
}

// The order matters: the update details are copied first because the address, the texts and the
// stored keys come from them, the main window is hidden before this one shows, and the layout is
// applied last.
void UpdaterGUI::showUI(QByteArray data, QString releaseNotesUrl, bool afterStartup)
{
    Q_UNUSED(data)
    Q_UNUSED(releaseNotesUrl)
    qCDebug(qxCategory) << "showUI";
    // The parameter hides the member of the same name, hence this->. leaveOffer reads the member
    // later to decide whether start-up work is still due.
    this->afterStartup = afterStartup;

    // The details are held as a copy, so the buttons act on the update that was shown even if the
    // connection manager's own record changes meanwhile.
    if (const clsVellConnectionManager *core = ICloudMainWindow::connectionManagerOf(m_mainWindow))
        m_updateInfo = core->updateInfo();
    else
        qCDebug(qxCategory) << "showUI: no main window or REST core, the last update info stays";
    if (m_mainWindow) {
        // Saved so that lastUpdateState still has an answer if the main window pointer is later
        // set to null.
        m_shownUpdateState = m_mainWindow->m_updateState;
        m_mainWindow->hide();
    }

    qCDebug(qxCategory).noquote() << "m_updateInfo.version=" << m_updateInfo.version;
    // Only the filtered form of the address is logged; the unfiltered one is used for loading.
    const QString notesForLog = clsVellConnectionManager::FilterOutSecurityInfo(m_updateInfo.notesURL);
    qCDebug(qxCategory).noquote() << "m_updateInfo.notesURL=" << notesForLog;
    // The notes are a web page; a local file or another scheme is not shown.
    const QUrl notes(m_updateInfo.notesURL, QUrl::TolerantMode);
    if (WebLinkPolicy::isWebAddress(notes))
        ui->webEngineView->setUrl(notes);
    else
        qCWarning(qxCategory).noquote() << "Release notes address is not a web address, not loaded:" << notesForLog;
    qCDebug(qxCategory).noquote() << QStringLiteral("ui->webEngineView->setUrl(%1) at ").arg(notesForLog)
                                         + QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz"));

    // The window shows, then the splash goes once it is exposed; asked before
    // the show, the splash's finish would block for a second waiting for that.
    ui->downloadFailure->hide();
    show();
    if (m_splash)
        m_splash->finish(this);

    // The offer's layout, once shown, so the Skip button has its laid-out size.
    applyOfferLayout(m_shownUpdateState);
}

// Arranges the offer for one result code. If the laid-out Skip button is 120 by 32, code 1 hides
// it and gives the spacer 120 by 32, so the gap replaces the button; code 4 keeps the button and
// makes the spacer 100 by 32; code 5 hides the button and also uses 100. For a code such as 2,
// which has no row, even the caption and description stay as they were.
void UpdaterGUI::applyOfferLayout(int resultCode)
{
    const UpdaterGuiOfferLayout *row = findUpdaterGuiOfferLayout(resultCode);
    if (!row)
        return;
    ui->newVersion->setText(m_updateInfo.messageCaption);
    ui->description->setText(m_updateInfo.messageDesc);
    const QSize skip = ui->skipButton->size();
    const int spacerWidth = row->spacerAsWideAsSkip ? skip.width() : kUpdaterGuiOptionalSpacerWidth;
    ui->buttonSpacer->changeSize(spacerWidth, skip.height(), QSizePolicy::Minimum, QSizePolicy::Minimum);
    // A spacer's changed size has no effect on a layout that has already been worked out until
    // that layout is invalidated.
    ui->buttonRow->invalidate();
    ui->skipButton->setVisible(row->skipVisible);
    ui->remindButton->setText(tr(row->remindText));
}

// The main window's present code takes precedence over the copy made by showUI, which serves only
// when there is no main window.
int UpdaterGUI::lastUpdateState() const
{
    return m_mainWindow ? m_mainWindow->m_updateState : m_shownUpdateState;
}

// Quits through the shared quit action instead of ending the process here. Without an action list
// or that action it only logs, so callers must not rely on the application having gone.
void UpdaterGUI::triggerQuit()
{
    QAction *quit = m_actions ? m_actions->actionList.value(ActionList::quitApplication) : nullptr;
    if (quit)
        quit->trigger();
    else
        qCDebug(qxCategory) << "UpdaterGUI: no quit action";
}

void UpdaterGUI::sendClosedSignal()
{
    emit on_closed();
}

// The three buttons are switched as one, so during an attempt the user can neither start a second
// download nor skip the version being installed. Closing the window still works, as closeEvent
// calls the handler directly.
void UpdaterGUI::setChoicesEnabled(bool enabled)
{
    ui->skipButton->setEnabled(enabled);
    ui->remindButton->setEnabled(enabled);
    ui->downloadButton->setEnabled(enabled);
}

// Also hides the message of a previous failure, so that it does not stay on view beside a new
// attempt.
void UpdaterGUI::setReadyForDownload()
{
    setChoicesEnabled(false);
    ui->downloadFailure->hide();
}

// A hook with no effect here, since the form has no progress bar.
void UpdaterGUI::updateProgressBar(qint64 bytesReceived, qint64 bytesTotal)
{
    Q_UNUSED(bytesReceived)
    Q_UNUSED(bytesTotal)
}

// Nothing changes at this point: the buttons were switched off when the download began and stay
// off until one of the hooks below returns them.
void UpdaterGUI::setReadyForInstall() {}

// Nothing was installed: without its buttons the offer could be neither
// retried nor left except by closing it.
void UpdaterGUI::exitFromInstallation()
{
    qCDebug(qxCategory) << "UpdaterGUI: installation left, choices offered again";
    setChoicesEnabled(true);
}

void UpdaterGUI::reStartUpdateProcess()
{
    qCDebug(qxCategory) << "UpdaterGUI: update can be started again, choices offered again";
    setChoicesEnabled(true);
}

// Builds the message from two parts, the cause and the way out. A Network failure under code 1
// ends with "choose Install and Restart to try again, or Quit."; under code 4 the same text ends
// with ", or Remind Me Later to go on with this version."
void UpdaterGUI::tellDownloadFailed(UpdateDownloadFailure failure)
{
    const auto *end = std::end(kUpdaterGuiDownloadFailureTexts);
    const auto *row = std::find_if(std::begin(kUpdaterGuiDownloadFailureTexts), end,
                                   [failure](const UpdaterGuiDownloadFailureText &r) { return r.failure == failure; });
    // A cause without a row still gets a general sentence, so the user is told of every failure
    // reported here.
    QString text =
        row == end ? tr("The update could not be downloaded. Choose Install and Restart to try again") : tr(row->text);
    // The way out the Remind button offers for this update.
    text += lastUpdateState() == kUpdaterGuiRequiredCode ? tr(", or Quit.")
                                                         : tr(", or Remind Me Later to go on with this version.");
    qCDebug(qxCategory).noquote() << "UpdaterGUI: download failed, told:" << text;
    ui->downloadFailure->setText(text);
    ui->downloadFailure->show();
    setChoicesEnabled(true);
    // The label appears without taking the keyboard focus, so a screen reader might pass over it
    // unless the text is announced.
    AccessibilityHelper::announceToScreenReader(text);
}

// The path for a folder that cannot be written: the user fetches the package in the browser and
// the application quits.
void UpdaterGUI::handleDownloadClicked(bool bClicked)
{
    Q_UNUSED(bClicked)
    // The address comes from the update service: only a web page goes to the
    // desktop, never a local file or another program's scheme.
    const QUrl page(m_updateInfo.downloadURL, QUrl::TolerantMode);
    if (WebLinkPolicy::isWebAddress(page))
        QDesktopServices::openUrl(page);
    else
        qCDebug(qxCategory).noquote() << "Download page is not a web address, not opened:"
                                      << clsVellConnectionManager::FilterOutSecurityInfo(m_updateInfo.downloadURL);
    // Runs whether or not the page was opened, so a refused address still ends in quitting.
    triggerQuit();
}

// Settles which package to fetch, tells the updater its name and starts the download. The buttons
// go off first, so a second click cannot start another one; the hooks bring them back if the
// attempt ends without installing.
void UpdaterGUI::handleDownloadAndUpdateClicked(bool bClicked)
{
    Q_UNUSED(bClicked)
    setReadyForDownload();

    // The package named by the direct URL, when it is one of ours.
    m_target = DEFAULT_TARGET_DIRECTORY + kUpdaterGuiDefaultPackage;
    m_packageName = kUpdaterGuiDefaultPackage;
    // The file name comes from the address's path alone: the query of a
    // signed download holds its signature.
    const QString lastSegment = QUrl(m_updateInfo.directDownloadURL, QUrl::TolerantMode).fileName();
    // Both markers may stand anywhere in the name. An address whose path ends in
    // update-quorix-cloud-5.3-mac.tar.gz, followed by a query, gives exactly that name as the
    // package, while m_target keeps the whole address, query included, so that a signed download
    // still works. A name such as setup.dmg fails the test and the default package stays.
    if (lastSegment.contains(UpdateBuildPrefix) && lastSegment.contains(UpdateBuildMacPostfix)) {
        m_packageName = lastSegment;
        m_target = m_updateInfo.directDownloadURL;
    }

    m_targetDirectory = m_target;
    // Taking the name out of the target leaves the folder part; for the default package this gives
    // DEFAULT_TARGET_DIRECTORY back.
    m_targetDirectory.remove(m_packageName);

    // The updater needs the name before the download starts, because it is the file name it will
    // unpack afterwards.
    if (m_updater)
        m_updater->setPackageName(m_packageName);
    if (!m_downloader) {
        qCDebug(qxCategory) << "UpdaterGUI: no downloader";
        return;
    }
    // The target and its directory are set before the start call, so the download begins with this
    // offer's values and not those of an earlier one.
    m_downloader->setTarget(m_target);
    m_downloader->setTargetDirectory(m_targetDirectory);
    m_downloader->startDownloadUpdate();
}

// Serves both the button and the closing of the window. Under code 1 it quits and stores nothing;
// otherwise it notes the choice for this version and goes on with the application.
void UpdaterGUI::handleRemindClicked(bool bClicked)
{
    Q_UNUSED(bClicked)
    if (lastUpdateState() == kUpdaterGuiRequiredCode) {
        triggerQuit();
        return;
    }
    storeChoiceKey(kUpdaterGuiRemindKey);
    leaveOffer();
}

void UpdaterGUI::handleSkipClicked(bool bClicked)
{
    Q_UNUSED(bClicked)
    storeChoiceKey(kUpdaterGuiSkipKey);
    leaveOffer();
}

// An existing key is left untouched, so repeating a choice does not write the settings again.
// Without settings the choice is not remembered, but the caller still leaves the offer.
void UpdaterGUI::storeChoiceKey(const QString &keyPattern)
{
    const QString key = keyPattern.arg(m_updateInfo.version);
    if (m_settings && !m_settings->contains(key))
        m_settings->setValue(key, kUpdaterGuiChoiceValue);
}

// Ends the offer without an update. The flags are cleared before any start-up work, so that code
// called from there no longer finds an offer showing or an update pending.
void UpdaterGUI::leaveOffer()
{
    hide();

    if (m_mainWindow) {
        m_mainWindow->m_updaterShowing = false;
        m_mainWindow->m_updateCheckFailed = false;
        if (m_mainWindow->m_controller) {
            m_mainWindow->m_controller->m_updatePending = false;
            m_mainWindow->m_controller->m_updateCheckFailed = false;
        }
    } else {
        qCDebug(qxCategory) << "UpdaterGUI: leaving the offer without a main window";
    }

    // The start-up work the offer held back runs once.
    const bool initDone = m_mainWindow && m_mainWindow->isInClassActivitiesInitDone();
    // The block is passed over only when the running application opened the offer and its
    // initialisation is complete; then the main window just reappears. With afterStartup false it
    // runs in any case, and with afterStartup true but initialisation unfinished it runs as well.
    // Without a main window initDone is false, so on_closed is still emitted.
    if (!(afterStartup && initDone)) {
        if (m_splash)
            m_splash->show();
        if (m_mainWindow) {
            // The main window is initialised first, then connections are opened, then the in-class
            // part runs; the splash covers this until on_closed has been emitted.
            m_mainWindow->mainWindowInit();
            if (m_mainWindow->m_controller)
                m_mainWindow->m_controller->openConnections();
            m_mainWindow->postUpdateInClassActivitiesInit();
        }
        emit on_closed();
        if (m_splash)
            m_splash->hide();
    }

    // showUI hid the main window, so it has to be shown again on both paths, with or without the
    // start-up work.
    if (m_mainWindow)
        m_mainWindow->show();
}

// Closing the window counts as pressing Remind: under code 1 it triggers quitting, otherwise it
// stores the key and leaves the offer, so the main window never stays hidden behind a closed
// offer.
void UpdaterGUI::closeEvent(QCloseEvent *event)
{
    handleRemindClicked(false);
    event->accept();
}
