// The window as the constructor leaves it, and the start-up steps that follow.
#include "ui/mainwindow/MainWindowRig.h"

#include "support/LogCapture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontInfo>
#include <QRawFont>

#include <iterator>
#include <QScreen>
#include <QTemporaryDir>

#include <QMenuBar>
#include <QVBoxLayout>
#include <QWebEngineProfile>

namespace {

using ConstructionTest = MainWindowRigTest;

// The window is checked straight after construction, before mainWindowInit has run, so everything
// asserted here is the constructor's own work. Both singleton pointers must lead to this one
// object, once under its own type and once under its interface.
TEST_F(ConstructionTest, BuildsTheFormAndPublishesItselfWithoutShowing)
{
    MainWindow *w = rig.window.get();
    EXPECT_EQ(MainWindow::g_singleton, w);
    EXPECT_EQ(IMainWindow::g_singleton, static_cast<IMainWindow *>(w));
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->objectName(), QStringLiteral("MainWindow"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorix Duruv Sign In"));
    EXPECT_EQ(w->minimumSize(), QSize(540, 337));
    EXPECT_FALSE(w->windowFlags().testFlag(Qt::CustomizeWindowHint));

    ASSERT_NE(w->ui->centralWidget, nullptr);
    EXPECT_EQ(w->centralWidget(), w->ui->centralWidget);
    EXPECT_EQ(w->ui->verticalLayout->spacing(), 6);
    EXPECT_EQ(w->ui->verticalLayout->contentsMargins(), QMargins(0, 0, 0, 0));
    // A fatal check, because itemAt returns null past the end and the next two lines dereference
    // its result. The order matters too: the login widget sits above the web view.
    ASSERT_EQ(w->ui->verticalLayout->count(), 2);
    EXPECT_EQ(w->ui->verticalLayout->itemAt(0)->widget(), w->ui->webLogin);
    EXPECT_EQ(w->ui->verticalLayout->itemAt(1)->widget(), w->ui->webEngineView);
    // isHidden rather than isVisible: the window itself is not shown, so isVisible would be false
    // for both children and could not tell them apart.
    EXPECT_TRUE(w->ui->webLogin->isHidden());
    EXPECT_FALSE(w->ui->webEngineView->isHidden());
    EXPECT_EQ(w->menuBar(), w->m_menuBar);

    // The view runs on the window's own persistent profile.
    ASSERT_NE(w->m_webEngineProfile, nullptr);
    EXPECT_EQ(w->ui->webEngineView->page(), w->m_webEnginePage);
    EXPECT_EQ(w->m_webEnginePage->profile(), w->m_webEngineProfile);
    // A profile with a storage name keeps its data on disk, while one without a name is off the
    // record. The name is built from the application name, so it follows the rig's variables.
    EXPECT_EQ(w->m_webEngineProfile->storageName(), rig.variables.ApplicationName + QStringLiteral("-MainWindow"));
    EXPECT_FALSE(w->m_webEngineProfile->isOffTheRecord());

    EXPECT_NE(w->m_settings, nullptr);
    ASSERT_NE(w->m_connectionManager, nullptr);
    EXPECT_EQ(w->m_clientType, QStringLiteral("DESKTOP"));
    EXPECT_EQ(w->m_clientTag, clsVellConnectionManager::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER);
    EXPECT_FALSE(w->m_clientTag.isEmpty());
}

} // namespace

namespace {

TEST_F(ConstructionTest, WithoutSavedSignInTheStartAddressLoadsAtOnce)
{
    rig.window->mainWindowInit();
    EXPECT_TRUE(rig.window->m_startUrlLoaded);
    EXPECT_EQ(rig.window->m_startUrl, rig.baseUrl());
    // The load has to finish before the second start-up call, so that the one request counted at
    // the end is known to have reached the server.
    ASSERT_TRUE(rig.waitForPageLoad());
    // A second start-up call finds the step done.
    rig.window->mainWindowInit();
    EXPECT_EQ(rig.cloud.requests("GET", "/").size(), 1u);
}

} // namespace

namespace {

// A launch URL as the event filter hands it over, and what it leaves recorded.
TEST_F(ConstructionTest, LaunchUrlsAreRecordedByTheirGrammarAndTheTokenIsNeverLogged)
{
    // The rows run in order on one window, so each depends on what the earlier ones left. Empty
    // path segments are dropped: "//Tk2//startpoll///c2/" yields Tk2, startpoll and c2. Segments
    // after the third are ignored, and percent encoding is decoded, so "T%2Bk4" is recorded as
    // "T+k4". The last two rows therefore expect the values of the fourth.
    const struct
    {
        const char *url;
        bool launched;
        const char *token;
        const char *directive;
        const char *course;
    } cases[] = {
        {"vell2://login/Tk1/startclass/c1", true, "Tk1", "startclass", "c1"},
        {"vell2://login//Tk2//startpoll///c2/", true, "Tk2", "startpoll", "c2"},
        {"vell2://login/Tk3/startquiz/c3/extra", true, "Tk3", "startquiz", "c3"},
        {"vell2://login/T%2Bk4/startclass/c4", true, "T+k4", "startclass", "c4"},
        // Rejected: the earlier record stays.
        {"vell2://login/Tk5/startclass", true, "T+k4", "startclass", "c4"},
        {"vell2://other/Tk6/startclass/c6", true, "T+k4", "startclass", "c4"},
    };
    MainWindow *w = rig.window.get();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.url);
        // A new capture for each row keeps the rejection message of one address from being counted
        // against another.
        LogCapture log;
        w->handleUrlOpen(QUrl(QString::fromLatin1(c.url)));
        // The address itself is recorded even when its parts are rejected; only token, directive
        // and course keep their earlier values.
        EXPECT_EQ(w->m_launchUrl, QUrl(QString::fromLatin1(c.url)));
        EXPECT_EQ(w->m_launchedByUrl, c.launched);
        EXPECT_EQ(w->m_launchToken, QString::fromLatin1(c.token));
        EXPECT_EQ(w->m_launchDirective, QString::fromLatin1(c.directive));
        EXPECT_EQ(w->m_launchCourseId, QString::fromLatin1(c.course));
        const QString text = log.lines().join(QLatin1Char('\n'));
        EXPECT_TRUE(text.contains(QStringLiteral("launchUrl:"))) << qPrintable(text);
        // The fourth token is looked for both encoded and decoded, since either form in the log
        // would give it away.
        for (const char *secret : {"Tk1", "Tk2", "Tk3", "T%2Bk4", "T+k4", "Tk5", "Tk6"})
            EXPECT_FALSE(text.contains(QString::fromLatin1(secret))) << secret;
        // The Tk5 address has only two path segments and the "other" address has the wrong
        // authority. These two rows must log the rejection, and the other four must not.
        const bool rejected = QString::fromLatin1(c.url).contains(QStringLiteral("Tk5"))
                              || QString::fromLatin1(c.url).contains(QStringLiteral("other"));
        EXPECT_EQ(text.contains(QStringLiteral("Unexpected authority or length < 3")), rejected) << qPrintable(text);
    }
}

TEST_F(ConstructionTest, AUrlOfAnotherSchemeIsRecordedButDoesNotLaunch)
{
    MainWindow *w = rig.window.get();
    // The authority and the three segments would pass the launch grammar, so the scheme alone
    // makes the difference. The window is new to this test, which is why the token is expected
    // empty rather than left from an earlier launch.
    w->handleUrlOpen(QUrl(QStringLiteral("https://login/Tk/startclass/c")));
    EXPECT_EQ(w->m_launchUrl, QUrl(QStringLiteral("https://login/Tk/startclass/c")));
    EXPECT_FALSE(w->m_launchedByUrl);
    EXPECT_TRUE(w->m_launchToken.isEmpty());

    LogCapture log;
    w->handleFileOpen(QStringLiteral("/tmp/a file.txt"));
    EXPECT_TRUE(log.has("MainWindow::handleFileOpen file: /tmp/a file.txt")) << qPrintable(log.lines().join('\n'));
}

TEST(MainWindowUrlAddress, ReadsTheFirstLineOnly)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // The file is closed when `f` goes out of scope, so its bytes are written out before
    // getUrlAddress opens it. The open is checked with EXPECT because a fatal assertion cannot be
    // used in a lambda that returns a value.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(dir.filePath(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The line break is cut off but the spaces around the address stay; trimming is left to the
    // caller.
    EXPECT_EQ(MainWindow::getUrlAddress(write("two.txt", " https://a.example/x \nhttps://b.example\n")),
              QStringLiteral(" https://a.example/x "));
    // An empty file and a missing one give the same empty result, so a caller cannot tell them
    // apart by it.
    EXPECT_EQ(MainWindow::getUrlAddress(write("empty.txt", "")), QString());
    EXPECT_EQ(MainWindow::getUrlAddress(dir.filePath(QStringLiteral("missing.txt"))), QString());
}

TEST_F(ConstructionTest, MoveToCenterShrinksAnOversizedWindowToTheScreen)
{
    MainWindow *w = rig.window.get();
    const QRect available = w->screen()->availableGeometry();
    w->resize(available.width() + 300, available.height() + 200);
    w->moveToCenter();
    EXPECT_EQ(w->geometry(), available);

    // This size is above the window's minimum of 540 by 337, so resize takes it as given and
    // moveToCenter should change only the position.
    w->resize(600, 400);
    w->moveToCenter();
    EXPECT_EQ(w->size(), QSize(600, 400));
    EXPECT_EQ(w->geometry().center(), available.center());
}

TEST_F(ConstructionTest, FontsAreRegisteredInOrderAndAMissingOneIsSkipped)
{
    const QStringList files = MainWindow::fontFiles();
    ASSERT_EQ(files.size(), 27);
    EXPECT_EQ(files.first(), QStringLiteral("Montserrat/Montserrat-Bold.ttf"));
    EXPECT_EQ(files.last(), QStringLiteral("Open_Sans/OpenSans-LightItalic.ttf"));
    EXPECT_FALSE(files.contains(QStringLiteral("Montserrat/Montserrat-ExtraLightItalic.ttf")));

    // Every file a real font except the tenth, which is missing.
    QFile source(QStringLiteral("/usr/share/fonts/truetype/open-sans/OpenSans-Regular.ttf"));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    const QByteArray font = source.readAll();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (int i = 0; i < files.size(); ++i) {
        // The index counts from zero, so 9 is the tenth entry.
        if (i == 9)
            continue;
        // The listed names include a family folder, which has to exist before the file can be
        // created.
        ASSERT_TRUE(QDir().mkpath(QFileInfo(dir.filePath(files.at(i))).path()));
        QFile f(dir.filePath(files.at(i)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(font);
    }
    // The folder is used as a plain prefix of the listed names, as FONT_RESOURCE_PREFIX is, hence
    // the closing slash.
    rig.window->setFontFolder(dir.path() + QLatin1Char('/'));
    LogCapture log;
    // One failure makes the whole result -1 but does not end the loop: 27 files less the missing
    // one leave 26 success lines. All of them say Open Sans, even for Montserrat file names,
    // because every file holds the same font.
    EXPECT_EQ(rig.window->loadAllFonts(), -1);
    const QStringList lines = log.lines();
    EXPECT_EQ(lines.filter(QStringLiteral("fontFamily=Open Sans for ")).size(), 26);
    const QStringList failed = lines.filter(QStringLiteral("Failed to load (res:-1) "));
    ASSERT_EQ(failed.size(), 1);
    EXPECT_TRUE(failed.first().endsWith(files.at(9))) << qPrintable(failed.first());
}

} // namespace

namespace {

// The application's own resources carry every face the window registers.
TEST_F(ConstructionTest, EveryEmbeddedFaceLoadsFromTheResources)
{
    ASSERT_EQ(rig.window->fontFolder(), MainWindow::FONT_RESOURCE_PREFIX);
    LogCapture log;
    EXPECT_EQ(rig.window->loadAllFonts(), 0) << qPrintable(log.lines().join(QLatin1Char('\n')));
    const QStringList lines = log.lines();
    // The two counts, 10 and 17, add up to the 27 listed files.
    EXPECT_EQ(lines.filter(QStringLiteral("fontFamily=Open Sans for :/resources/fonts/Open_Sans/")).size(), 10);
    EXPECT_EQ(lines.filter(QStringLiteral("fontFamily=Montserrat for :/resources/fonts/Montserrat/")).size(), 17);
}

// Each Montserrat file is the face its name says, and once registered the
// face is there under its family and style.
TEST_F(ConstructionTest, TheMontserratFacesCarryTheirFamilyAndStyleNames)
{
    // The style name is not always the file name: "MediumItalic" becomes "Medium Italic", while
    // "ExtraBold" stays one word.
    const struct
    {
        const char *file;
        const char *style;
    } faces[] = {
        {"Bold", "Bold"},
        {"Medium", "Medium"},
        {"MediumItalic", "Medium Italic"},
        {"Regular", "Regular"},
        {"Black", "Black"},
        {"BlackItalic", "Black Italic"},
        {"BoldItalic", "Bold Italic"},
        {"ExtraBold", "ExtraBold"},
        {"ExtraBoldItalic", "ExtraBold Italic"},
        {"ExtraLight", "ExtraLight"},
        {"Italic", "Italic"},
        {"Light", "Light"},
        {"LightItalic", "Light Italic"},
        {"SemiBold", "SemiBold"},
        {"SemiBoldItalic", "SemiBold Italic"},
        {"Thin", "Thin"},
        {"ThinItalic", "Thin Italic"},
    };
    const QStringList registered = MainWindow::fontFiles().filter(QStringLiteral("Montserrat/"));
    // Equal counts here, together with the lookup of each file below, show that the list and this
    // table hold the same Montserrat files, with none left over on either side.
    ASSERT_EQ(registered.size(), int(std::size(faces)));
    rig.window->loadAllFonts();
    const QStringList styles = QFontDatabase::styles(QStringLiteral("Montserrat"));
    for (const auto &face : faces) {
        SCOPED_TRACE(face.file);
        const QString file = QStringLiteral("Montserrat/Montserrat-%1.ttf").arg(QLatin1String(face.file));
        EXPECT_TRUE(registered.contains(file));
        // QRawFont reads the file directly, without the font database, so this part tests the
        // file's own names whatever has been registered.
        const QRawFont raw(MainWindow::FONT_RESOURCE_PREFIX + file, 12);
        ASSERT_TRUE(raw.isValid());
        EXPECT_EQ(raw.familyName(), QStringLiteral("Montserrat"));
        EXPECT_EQ(raw.styleName(), QLatin1String(face.style));

        EXPECT_TRUE(styles.contains(QLatin1String(face.style))) << qPrintable(styles.join(QLatin1Char(',')));
        // QFontInfo describes the font actually matched, not the one asked for, so a silent
        // fallback to another family or style would show here.
        const QFontInfo found(QFontDatabase::font(QStringLiteral("Montserrat"), QLatin1String(face.style), 12));
        EXPECT_EQ(found.family(), QStringLiteral("Montserrat"));
        EXPECT_EQ(found.styleName(), QLatin1String(face.style));
    }
}

// The faces' licence asks to travel with them.
TEST_F(ConstructionTest, TheMontserratLicenceShipsWithTheFaces)
{
    // The licence is read through the same resource prefix as the faces, so it must be embedded
    // with them and not merely lie in the source tree.
    QFile licence(MainWindow::FONT_RESOURCE_PREFIX + QStringLiteral("Montserrat/OFL.txt"));
    ASSERT_TRUE(licence.open(QIODevice::ReadOnly));
    EXPECT_TRUE(licence.readAll().contains("SIL OPEN FONT LICENSE Version 1.1"));
}

} // namespace
