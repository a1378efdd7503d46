#include "api/clsVellConnectionManager.h"
#include "checkforupdate/UpdaterGUI.h"
#include "config/AppSettings.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "support/UpdateCheckAim.h"
#include "support/FakeController.h"
#include "support/FakeMainWindow.h"
#include "support/UpdateOfferRecorders.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudUpdate.h"
#include "ui/mainwindow/clsVellSplash.h"
#include "util/WebLinkPolicyPage.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QTemporaryDir>
#include <QWebEnginePage>
#include <QWebEngineProfile>
#include <QWebEngineView>

#include <optional>
#include <memory>
#include <string>

namespace {

using VCM = clsVellConnectionManager;

const std::string kOfferClientId = "6a1d3c2e-0b4f-4e8a-9d7c-2f5e1a3b4c6d";
const QString kOfferRemindKey = QStringLiteral("remindVersion8.2.0");
const QString kOfferSkipKey = QStringLiteral("skipVersion8.2.0");
const std::string kOfferWebPage = "https://www.quorix.example/download";
// Schemes whose opening a test records instead of the desktop.
const char *const kOfferRecordedSchemes[] = {"https", "file", "quorix-probe"};
const std::string kOfferGoodPackageUrl =
    "https://downloads.quorix.example/downloads/update-quorix-cloud-8.2.0-mac.tar.gz";

class UpdateOfferWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        previousFolder = QDir::currentPath();
        ASSERT_TRUE(folder.isValid());
        update.install(cloud.router(), cloud.auth());
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        aim.emplace(cloud.baseUrl(), kOfferClientId);
        connection = std::make_unique<VCM>(&variables);
        connection->setUpdateCheckTimeout(20000);

        actions.createActions();
        settings.clear();
        mainWindow.m_connectionManager = connection.get();
        mainWindow.m_controller = &controller;
        mainWindow.annotate = [this] {
            return QStringLiteral("splash=%1 closed=%2").arg(int(splash.isVisible())).arg(closedSignals);
        };

        updater = std::make_unique<UpdateOfferRecordingUpdater>(&actions, &variables);
        downloader = std::make_unique<UpdateOfferRecordingDownloader>(updater.get(), &variables);
        // Both changed the current folder; the write test runs in this one.
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
    }

    void TearDown() override
    {
        for (const char *scheme : kOfferRecordedSchemes)
            QDesktopServices::unsetUrlHandler(QString::fromLatin1(scheme));
        window.reset();
        downloader.reset();
        updater.reset();
        connection.reset();
        cloud.stop();
        aim.reset();
        settings.clear();
        QDir::setCurrent(previousFolder);
    }

    void makeWindow()
    {
        window = std::make_unique<UpdaterGUI>(&mainWindow, &splash, updater.get(), downloader.get(), &variables,
                                              &actions, &settings);
        QObject::connect(window.get(), &UpdaterGUI::on_closed, [this] { ++closedSignals; });
    }

    // Runs the update check against the cloud's release 8.2.0 and shows the
    // offer for its result, as the check's callers do.
    void offer(const char *supportState, int expectedCode, bool afterStartup,
               const std::string &packageUrl = kOfferGoodPackageUrl, const std::string &webPage = kOfferWebPage)
    {
        testcloud::TestCloudUpdate::Release release;
        release.version = "8.2.0";
        release.released = "2026-11-02";
        release.supportState = supportState;
        release.title = std::string("Title ") + supportState;
        release.description = std::string("Description ") + supportState;
        release.releaseNotesUrl = notesUrl.empty() ? cloud.baseUrl() + "/notes/" + supportState : notesUrl;
        release.macDownloadUrl = packageUrl;
        release.webDownloadUrl = webPage;
        release.updateCheckTypes = {"LAUNCH"};
        update.setRelease(release);
        QString caption;
        QString description;
        const int code =
            connection->handleRequestUpdateInfo(&variables, &settings, false, false, {}, caption, description);
        ASSERT_EQ(code, expectedCode);
        ASSERT_EQ(connection->updateInfo().directDownloadURL.toStdString(), packageUrl);
        mainWindow.m_updateState = code;
        window->showUI(QByteArray(), connection->updateInfo().notesURL, afterStartup);
    }

    // The release notes address the next offer carries; empty: a page of the cloud.
    std::string notesUrl;

    template <typename T>
    T *child(const char *name) const
    {
        T *found = window->findChild<T *>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QPushButton *button(const char *name) const { return child<QPushButton>(name); }
    QSpacerItem *buttonSpacer() const
    {
        QHBoxLayout *row = child<QHBoxLayout>("buttonLayout");
        return row ? row->itemAt(1)->spacerItem() : nullptr;
    }
    QAction *quitAction() { return actions.actionList.value(ActionList::quitApplication); }

    void setAllMarks(bool value)
    {
        mainWindow.m_updaterShowing = value;
        mainWindow.m_updateCheckFailed = value;
        controller.m_updatePending = value;
        controller.m_updateCheckFailed = value;
    }
    bool anyMark() const
    {
        return mainWindow.m_updaterShowing || mainWindow.m_updateCheckFailed || controller.m_updatePending
               || controller.m_updateCheckFailed;
    }

    QString previousFolder;
    QTemporaryDir folder;
    testcloud::TestCloud cloud;
    std::optional<UpdateCheckAim> aim;
    testcloud::TestCloudUpdate update{kOfferClientId};
    QuorixVariables variables;
    std::unique_ptr<VCM> connection;
    ActionList actions{&variables};
    AppSettings settings{QStringLiteral("QuorixTests"), QStringLiteral("updateoffer")};
    clsVellSplash splash{&variables, QPixmap(40, 40), 'T'};
    FakeMainWindow mainWindow;
    FakeController controller;
    std::unique_ptr<UpdateOfferRecordingUpdater> updater;
    std::unique_ptr<UpdateOfferRecordingDownloader> downloader;
    std::unique_ptr<UpdaterGUI> window;
    int closedSignals = 0;
};

TEST_F(UpdateOfferWindow, BuildsItsFormAndRegistersWithInstallerAndDownloader)
{
    makeWindow();
    EXPECT_EQ(window->objectName(), QStringLiteral("UpdaterGUI"));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Software Update"));
    EXPECT_EQ(window->size(), QSize(579, 409));
    const Qt::WindowFlags flags = window->windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowFullscreenButtonHint));
    EXPECT_EQ(window->parentWidget(), nullptr);
    EXPECT_FALSE(window->isVisible());

    const struct
    {
        const char *name;
        const char *text;
        bool bold;
    } labels[] = {
        {"newVersion", "A new version of Quorix Duruv is available", true},
        {"description", "Quorix Duruv....", false},
        {"releaseNote", "Release Notes:", true},
    };
    for (const auto &l : labels) {
        QLabel *label = child<QLabel>(l.name);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), QString::fromUtf8(l.text)) << l.name;
        EXPECT_EQ(label->font().weight() == QFont::Bold, l.bold) << l.name;
    }
    EXPECT_TRUE(child<QLabel>("description")->wordWrap());
    EXPECT_EQ(child<QLabel>("icon")->maximumWidth(), 64);

    QWebEngineView *view = child<QWebEngineView>("webEngineView");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->minimumSize(), QSize(352, 240));
    EXPECT_EQ(view->maximumHeight(), 300);
    // Release notes use a profile of their own that keeps nothing.
    QWebEngineProfile *profile = view->page()->profile();
    EXPECT_NE(profile, QWebEngineProfile::defaultProfile());
    EXPECT_TRUE(profile->isOffTheRecord());
    EXPECT_EQ(profile->httpCacheType(), QWebEngineProfile::NoCache);
    EXPECT_EQ(profile->persistentCookiesPolicy(), QWebEngineProfile::NoPersistentCookies);

    EXPECT_EQ(button("skipButton")->text(), QStringLiteral("Skip This Version"));
    EXPECT_EQ(button("remindButton")->text(), QStringLiteral("Remind Me Later"));
    QPushButton *download = button("downloadButton");
    EXPECT_EQ(download->text(), QStringLiteral("Install and Restart"));
    EXPECT_TRUE(download->isDefault());
    EXPECT_NE(buttonSpacer(), nullptr);

    // The write test leaves nothing behind.
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    EXPECT_EQ(updater->registeredView(), window.get());
    EXPECT_EQ(downloader->registeredView(), window.get());
    EXPECT_TRUE(UpdaterGUI::DEFAULT_TARGET_DIRECTORY.startsWith(QStringLiteral("https://")));
    EXPECT_TRUE(UpdaterGUI::DEFAULT_TARGET_DIRECTORY.endsWith(QStringLiteral("/artifactory/app-downloads/")));
}

TEST_F(UpdateOfferWindow, FillsTheOfferByResultCode)
{
    makeWindow();
    const struct
    {
        const char *supportState;
        int code;
        bool skipShown;
        const char *remindText;
        bool spacerAsWideAsSkip;
    } rows[] = {
        {"NOT_SUPPORTED", 1, false, "Quit", true},
        {"SUPPORTED", 4, true, "Remind Me Later", false},
        {"END_OF_SUPPORT", 5, false, "Remind Me Later", false},
    };
    QPushButton *skip = button("skipButton");
    QPushButton *remind = button("remindButton");
    for (const auto &row : rows) {
        SCOPED_TRACE(row.supportState);
        splash.show();
        mainWindow.calls.clear();
        offer(row.supportState, row.code, false);
        EXPECT_TRUE(window->isVisible());
        EXPECT_FALSE(splash.isVisible());
        EXPECT_EQ(mainWindow.count(QStringLiteral("hide")), 1);
        EXPECT_EQ(child<QLabel>("newVersion")->text(), QStringLiteral("Title ") + row.supportState);
        EXPECT_EQ(child<QLabel>("description")->text(), QStringLiteral("Description ") + row.supportState);
        EXPECT_EQ(child<QWebEngineView>("webEngineView")->url(),
                  QUrl(QString::fromStdString(cloud.baseUrl()) + QStringLiteral("/notes/") + row.supportState));
        EXPECT_EQ(!skip->isHidden(), row.skipShown);
        EXPECT_EQ(remind->text(), QString::fromLatin1(row.remindText));
        EXPECT_TRUE(button("downloadButton")->isVisible());
        QSpacerItem *spacer = buttonSpacer();
        ASSERT_NE(spacer, nullptr);
        EXPECT_EQ(spacer->sizeHint(), QSize(row.spacerAsWideAsSkip ? skip->width() : 100, skip->height()));
        EXPECT_EQ(spacer->sizePolicy().horizontalPolicy(), QSizePolicy::Minimum);
        EXPECT_EQ(spacer->sizePolicy().verticalPolicy(), QSizePolicy::Minimum);
    }

    // Any other code leaves the window as the last offer filled it.
    mainWindow.m_updateState = 0;
    update.setRelease({"8.2.0",
                       "2026-11-02",
                       "SUPPORTED",
                       "Other title",
                       "Other text",
                       "data:text/html,x",
                       kOfferGoodPackageUrl,
                       kOfferWebPage,
                       {"LAUNCH"}});
    QString caption;
    QString description;
    connection->handleRequestUpdateInfo(&variables, &settings, false, false, {}, caption, description);
    window->showUI(QByteArray(), QString(), true);
    EXPECT_EQ(child<QLabel>("newVersion")->text(), QStringLiteral("Title END_OF_SUPPORT"));
    EXPECT_TRUE(skip->isHidden());
    EXPECT_EQ(remind->text(), QStringLiteral("Remind Me Later"));
    EXPECT_EQ(buttonSpacer()->sizeHint().width(), 100);
}

TEST_F(UpdateOfferWindow, ReleaseNotesLoadOnlyFromAWebAddress)
{
    const struct
    {
        const char *name;
        std::string notes;
        bool loaded;
    } rows[] = {
        {"local file", "file:///etc/hostname", false},
        {"inline page", "data:text/html,notes", false},
        {"script", "javascript:alert(1)", false},
        {"https page", "https://notes.example/8.2.0", true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        makeWindow();
        notesUrl = row.notes;
        offer("SUPPORTED", 4, false);
        // What the notes' page then asks for by itself is held to the same policy.
        EXPECT_NE(qobject_cast<WebLinkPolicyPage *>(child<QWebEngineView>("webEngineView")->page()), nullptr);
        const QUrl shown = child<QWebEngineView>("webEngineView")->url();
        EXPECT_EQ(shown == QUrl(QString::fromStdString(row.notes)), row.loaded) << shown.toString().toStdString();
        if (!row.loaded) {
            EXPECT_NE(shown.scheme(), QUrl(QString::fromStdString(row.notes)).scheme());
        }
    }
}

TEST_F(UpdateOfferWindow, RequiredUpdateQuitsWithoutKeysOnQuitAndOnClose)
{
    makeWindow();
    QSignalSpy quits(quitAction(), &QAction::triggered);
    offer("NOT_SUPPORTED", 1, false);
    setAllMarks(true);
    mainWindow.calls.clear();

    button("remindButton")->click();
    EXPECT_EQ(quits.count(), 1);
    window->close();
    EXPECT_EQ(quits.count(), 2);

    EXPECT_TRUE(settings.allKeys().isEmpty());
    EXPECT_TRUE(mainWindow.calls.isEmpty());
    EXPECT_EQ(controller.openConnectionsCalls, 0);
    EXPECT_EQ(closedSignals, 0);
    EXPECT_TRUE(mainWindow.m_updaterShowing && controller.m_updatePending);
}

TEST_F(UpdateOfferWindow, RemindAndSkipStoreTheirKeyOnlyWhenAbsent)
{
    makeWindow();
    QSignalSpy quits(quitAction(), &QAction::triggered);
    mainWindow.inClassInitDone = true;

    // Closing the window counts as Remind Me Later.
    offer("SUPPORTED", 4, true);
    window->close();
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(settings.value(kOfferRemindKey).toString(), QStringLiteral("yes"));
    EXPECT_EQ(mainWindow.count(QStringLiteral("show")), 1);

    settings.setValue(kOfferRemindKey, QStringLiteral("kept"));
    offer("SUPPORTED", 4, true);
    button("remindButton")->click();
    EXPECT_EQ(settings.value(kOfferRemindKey).toString(), QStringLiteral("kept"));

    offer("SUPPORTED", 4, true);
    button("skipButton")->click();
    EXPECT_EQ(settings.value(kOfferSkipKey).toString(), QStringLiteral("yes"));
    EXPECT_EQ(settings.allKeys().size(), 2);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(quits.count(), 0);
}

TEST_F(UpdateOfferWindow, LeavingTheOfferRunsTheHeldBackStartUpOnlyOnce)
{
    makeWindow();
    const QStringList withInit = {
        QStringLiteral("mainWindowInit splash=1 closed=0"),
        QStringLiteral("postUpdateInClassActivitiesInit splash=1 closed=0"),
        QStringLiteral("show splash=0 closed=1"),
    };
    const QStringList showOnly = {QStringLiteral("show splash=0 closed=0")};
    const struct
    {
        bool afterStartup;
        bool initDone;
        bool runsInit;
    } rows[] = {
        {false, false, true},
        {false, true, true},
        {true, false, true},
        {true, true, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(
            QStringLiteral("afterStartup=%1 initDone=%2").arg(row.afterStartup).arg(row.initDone).toStdString());
        mainWindow.inClassInitDone = row.initDone;
        controller.openConnectionsCalls = 0;
        controller.flagsAtOpen = {true, true};
        closedSignals = 0;
        offer("SUPPORTED", 4, row.afterStartup);
        setAllMarks(true);
        mainWindow.calls.clear();

        button("remindButton")->click();
        EXPECT_FALSE(window->isVisible());
        EXPECT_FALSE(anyMark());
        EXPECT_EQ(mainWindow.calls, row.runsInit ? withInit : showOnly);
        EXPECT_EQ(controller.openConnectionsCalls, row.runsInit ? 1 : 0);
        if (row.runsInit) {
            EXPECT_EQ(controller.flagsAtOpen, std::make_pair(false, false));
        }
        EXPECT_EQ(closedSignals, row.runsInit ? 1 : 0);
    }

    // Before the main window records itself, start-up still hears the end of the offer.
    window->setMainWindow(nullptr);
    mainWindow.calls.clear();
    closedSignals = 0;
    window->showUI(QByteArray(), QString(), false);
    button("remindButton")->click();
    EXPECT_EQ(closedSignals, 1);
    EXPECT_FALSE(window->isVisible());
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

TEST_F(UpdateOfferWindow, InstallAndRestartDownloadsThePackageTheUrlNames)
{
    makeWindow();
    const QString fallbackPackage = QStringLiteral("update-quorix-cloud-5-latest-mac.tar.gz");
    const QString fallbackTarget = UpdaterGUI::DEFAULT_TARGET_DIRECTORY + fallbackPackage;
    const struct
    {
        std::string url;
        QString target;
        QString targetDirectory;
        QString package;
    } rows[] = {
        {kOfferGoodPackageUrl, QString::fromStdString(kOfferGoodPackageUrl),
         QStringLiteral("https://downloads.quorix.example/downloads/"),
         QStringLiteral("update-quorix-cloud-8.2.0-mac.tar.gz")},
        {"https://downloads.quorix.example/downloads/update-quorix-cloud-8.2.0-win.zip", fallbackTarget,
         UpdaterGUI::DEFAULT_TARGET_DIRECTORY, fallbackPackage},
        {"https://downloads.quorix.example/downloads/update-quorix-cloud-8.2.0-mac.tar.gz/", fallbackTarget,
         UpdaterGUI::DEFAULT_TARGET_DIRECTORY, fallbackPackage},
        {"", fallbackTarget, UpdaterGUI::DEFAULT_TARGET_DIRECTORY, fallbackPackage},
    };
    int starts = 0;
    for (const auto &row : rows) {
        SCOPED_TRACE(row.url);
        offer("SUPPORTED", 4, true, row.url);
        for (const char *name : {"skipButton", "remindButton", "downloadButton"})
            button(name)->setEnabled(true);

        button("downloadButton")->click();
        EXPECT_EQ(downloader->target, row.target);
        EXPECT_EQ(downloader->targetDirectory, row.targetDirectory);
        EXPECT_EQ(updater->getPackageName(), row.package);
        EXPECT_EQ(downloader->starts, ++starts);
        for (const char *name : {"skipButton", "remindButton", "downloadButton"})
            EXPECT_FALSE(button(name)->isEnabled()) << name;
    }
    EXPECT_TRUE(settings.allKeys().isEmpty());
}

TEST_F(UpdateOfferWindow, FolderThatCannotBeWrittenOffersTheDownloadPage)
{
    // A removed current folder takes no new file, whoever runs the test.
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("gone")));
    ASSERT_TRUE(QDir::setCurrent(folder.filePath(QStringLiteral("gone"))));
    ASSERT_TRUE(QDir(folder.path()).rmdir(QStringLiteral("gone")));
    makeWindow();
    ASSERT_TRUE(QDir::setCurrent(folder.path()));

    QStringList events;
    UpdateOfferUrlRecorder browser(&events);
    for (const char *scheme : kOfferRecordedSchemes)
        QDesktopServices::setUrlHandler(QString::fromLatin1(scheme), &browser, "openUrl");
    QObject::connect(quitAction(), &QAction::triggered, &browser, [&events] { events << QStringLiteral("quit"); });

    QPushButton *download = button("downloadButton");
    EXPECT_EQ(download->text(), QStringLiteral("Download Now"));
    const QString quit = QStringLiteral("quit");
    const struct
    {
        std::string page;
        QStringList events;
    } rows[] = {
        {kOfferWebPage, {QStringLiteral("open ") + QString::fromStdString(kOfferWebPage), quit}},
        // Only a web page is handed to the desktop; the choice still quits.
        {"file:///usr/bin/xterm", {quit}},
        {"quorix-probe://run", {quit}},
        {"", {quit}},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.page);
        events.clear();
        offer("SUPPORTED", 4, true, kOfferGoodPackageUrl, row.page);
        download->click();
        EXPECT_EQ(events, row.events);
    }
    EXPECT_EQ(downloader->starts, 0);
    EXPECT_TRUE(updater->getPackageName().isEmpty());
}

} // namespace
