// The about box: its form, texts from the application identity, the links
// that open the maker's pages in the browser, and closing that only hides it
// until the application quits.
#include "config/QuorixVariables.h"
#include "implementations/StyleSheet.h"
#include "support/UpdateOfferRecorders.h"
#include "support/TestWait.h"
#include "ui/about/AboutApp.h"
#include "ui/customcontrols/WindowCloseCorner.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBrush>
#include <QDesktopServices>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QSvgRenderer>
#include <QSvgWidget>
#include <QTest>

#include <functional>

namespace {

class AboutBox : public ::testing::Test
{
protected:
    void SetUp() override
    {
        globalApplicationQuit = false;
        QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "openUrl");
    }
    void TearDown() override
    {
        QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
        globalApplicationQuit = false;
    }

    QLabel *label(AboutApp &box, const char *name) { return box.findChild<QLabel *>(QString::fromLatin1(name)); }

    QuorixVariables variables;
    StyleSheet style;
    QStringList opened;
    UpdateOfferUrlRecorder browser{&opened};
};

TEST_F(AboutBox, BuildsTheFormWithItsLabelsAtTheirPlaces)
{
    AboutApp box(&style, &variables);

    EXPECT_EQ(box.objectName(), QStringLiteral("AboutApp"));
    EXPECT_EQ(box.size(), QSize(400, 330));
    const struct
    {
        const char *name;
        QRect geometry;
        bool opensLinks;
    } expected[] = {
        {"copyright", QRect(30, 290, 321, 22), false}, {"privacy", QRect(30, 250, 104, 20), true},
        {"terms", QRect(150, 250, 91, 20), true},      {"support", QRect(260, 250, 59, 20), true},
        {"credits", QRect(330, 250, 59, 20), true},    {"version", QRect(160, 170, 181, 16), false},
    };
    for (const auto &e : expected) {
        SCOPED_TRACE(e.name);
        QLabel *l = label(box, e.name);
        ASSERT_NE(l, nullptr);
        EXPECT_EQ(l->geometry(), e.geometry);
        EXPECT_EQ(l->openExternalLinks(), e.opensLinks);
    }
    EXPECT_EQ(label(box, "copyright")->alignment(), Qt::AlignHCenter | Qt::AlignVCenter);

    // The logo keeps its picture's natural size, above the labels.
    auto *logo = box.findChild<QSvgWidget *>();
    ASSERT_NE(logo, nullptr);
    EXPECT_TRUE(logo->renderer()->isValid());
    EXPECT_EQ(logo->geometry(), QRect(35, 100, 329, 61));
    for (const auto &e : expected)
        EXPECT_GT(box.children().indexOf(logo), box.children().indexOf(label(box, e.name))) << e.name;

    // The background picture fills the whole box as the window brush.
    const QBrush brush = box.palette().brush(QPalette::Active, QPalette::Window);
    EXPECT_FALSE(brush.texture().isNull());
    EXPECT_EQ(brush.texture().size(), QSize(400, 330));
    EXPECT_EQ(box.palette().brush(QPalette::Inactive, QPalette::Window).texture().cacheKey(),
              brush.texture().cacheKey());

    EXPECT_EQ(box.styleSheet(), style.getAboutAppStyleSheet());
    EXPECT_FALSE(box.styleSheet().isEmpty());
}

TEST_F(AboutBox, TakesItsTextsFromTheApplicationIdentity)
{
    // Versions of any form are shown unchanged.
    const struct
    {
        const char *version;
        const char *build;
        const char *year;
        const char *shown;
    } cases[] = {
        {"8.1.0", "17", "2026", "Version 8.1.0.17"},
        {"10.0.0-beta", "1234", "2031", "Version 10.0.0-beta.1234"},
        {"", "", "", "Version ."},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shown);
        variables.versionString = QString::fromLatin1(c.version);
        variables.BuildNumber = QString::fromLatin1(c.build);
        variables.ReleaseYear = QString::fromLatin1(c.year);
        AboutApp box(&style, &variables);

        EXPECT_EQ(label(box, "version")->text(), QString::fromLatin1(c.shown));
        EXPECT_EQ(box.windowTitle(), QStringLiteral("About Quorix Duruv"));
        EXPECT_EQ(label(box, "copyright")->text(), AboutApp::COPYRIGHT.arg(QString::fromLatin1(c.year)));
        EXPECT_EQ(label(box, "version")->styleSheet(), QStringLiteral("QLabel {color: #000000;}"));
        EXPECT_EQ(label(box, "copyright")->styleSheet(), QStringLiteral("QLabel {color: #000000;}"));
    }
    EXPECT_EQ(AboutApp::COPYRIGHT.count(QStringLiteral("%1")), 1);

    AboutApp box(&style, &variables);
    const struct
    {
        const char *name;
        const QString &url;
        const char *text;
    } links[] = {
        {"privacy", AboutApp::PRIVACY_NOTICE_URL, "Privacy Notice"},
        {"terms", AboutApp::TERMS_OF_USE_URL, "Terms of Use"},
        {"support", AboutApp::SUPPORT_URL, "Support"},
        {"credits", AboutApp::CREDITS_URL, "Credits"},
    };
    for (const auto &link : links) {
        SCOPED_TRACE(link.name);
        EXPECT_TRUE(link.url.startsWith(QStringLiteral("https://")));
        EXPECT_EQ(label(box, link.name)->text(), QStringLiteral("<a href='%1' style='color: #1565C0;'>%2</a>")
                                                     .arg(link.url, QString::fromLatin1(link.text)));
    }
}

TEST_F(AboutBox, CannotBeResizedMinimisedMaximisedOrPutIntoFullScreen)
{
    AboutApp box(&style, &variables);
    EXPECT_EQ(box.minimumSize(), QSize(400, 330));
    EXPECT_EQ(box.maximumSize(), QSize(400, 330));
    const Qt::WindowFlags flags = box.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowFullscreenButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowContextHelpButtonHint));
    EXPECT_TRUE(box.isWindow());
}

// Where no window manager draws a title bar (as here, offscreen), Escape,
// the close shortcut and the box's own close button close it, which then is
// hidden as by a title bar's close.
TEST_F(AboutBox, EscapeCtrlWAndItsCloseButtonCloseTheBox)
{
    const struct
    {
        const char *way;
        std::function<void(AboutApp *)> close;
    } ways[] = {
        {"Escape", [](AboutApp *box) { QTest::keyClick(box, Qt::Key_Escape); }},
        {"Ctrl+W", [](AboutApp *box) { QTest::keyClick(box, Qt::Key_W, Qt::ControlModifier); }},
        {"its close button",
         [](AboutApp *box) {
             auto *button = box->findChild<QAbstractButton *>(QStringLiteral("windowCloseCorner"));
             ASSERT_NE(button, nullptr);
             ASSERT_TRUE(button->isVisible());
             // In the top-right corner, clear of the links and the version.
             EXPECT_EQ(button->geometry().right(), box->width() - 1 - WindowCloseCorner::BUTTON_MARGIN);
             EXPECT_LT(button->geometry().bottom(), 100);
             QTest::mouseClick(button, Qt::LeftButton);
         }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        QPointer<AboutApp> box = new AboutApp(&style, &variables);
        box->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(box.data()));
        way.close(box.data());
        EXPECT_FALSE(box->isVisible());
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(box.isNull()) << "the box went with its close";
        delete box.data();
    }
}

// The first time it comes centred over the main window; after that where it was.
TEST_F(AboutBox, ComesOverTheWindowItIsShownOverThenStaysWhereItWas)
{
    QWidget main;
    main.setGeometry(500, 300, 900, 600);
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    AboutApp box(&style, &variables);
    box.showOver(&main);
    EXPECT_TRUE(box.isVisible());
    // Centres agree to the pixel QRect rounds away.
    EXPECT_LE((box.frameGeometry().center() - main.frameGeometry().center()).manhattanLength(), 2)
        << box.frameGeometry().x() << "," << box.frameGeometry().y();

    const QPoint placed = box.pos();
    box.hide();
    main.move(100, 100);
    box.showOver(&main);
    EXPECT_EQ(box.pos(), placed);
}

TEST_F(AboutBox, ClosingOnlyHidesItUntilTheApplicationQuits)
{
    QPointer<AboutApp> box = new AboutApp(&style, &variables);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->move(120, 80);
    box->show();
    const QString versionText = label(*box, "version")->text();

    // Refused: the box is only hidden and stays for the next about command.
    EXPECT_FALSE(box->close());
    EXPECT_FALSE(box->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(box.isNull());

    box->show();
    EXPECT_TRUE(box->isVisible());
    EXPECT_EQ(box->pos(), QPoint(120, 80));
    EXPECT_EQ(label(*box, "version")->text(), versionText);

    // While quitting the close is accepted, so it does not hold up shutdown.
    globalApplicationQuit = true;
    EXPECT_TRUE(box->close());
    EXPECT_FALSE(box->isVisible());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(box.isNull());
    delete box.data();
}

TEST_F(AboutBox, ALinkOpensItsPageInTheBrowserAndLeavesTheBoxOpen)
{
    AboutApp box(&style, &variables);
    box.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&box));

    QLabel *terms = label(box, "terms");
    const QPoint onText(10, terms->height() / 2);
    QTest::mouseClick(terms, Qt::LeftButton, Qt::NoModifier, onText);

    ASSERT_TRUE(waitUntil([&] { return !opened.isEmpty(); }));
    EXPECT_EQ(opened, QStringList{QStringLiteral("open ") + AboutApp::TERMS_OF_USE_URL});
    EXPECT_TRUE(box.isVisible());
}

} // namespace
