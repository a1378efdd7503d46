#include "api/clsVellConnectionManager.h"
#include "checkforupdate/NoConnection.h"
#include "checkforupdate/UpToDate.h"
#include "checkforupdate/UpdateFailCritical.h"
#include "checkforupdate/UpdateFailWarning.h"
#include "config/QuorixVariables.h"
#include "implementations/StyleSheet.h"
#include "support/ActivateWindow.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/QtText.h"
#include "support/TestWait.h"
#include "support/UpdateCheckAim.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudUpdate.h"
#include "ui/mainwindow/clsVellSplash.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QEvent>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLayout>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QtTest/QTest>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// Stands in for the browser: records every address the desktop services hand over.
class UpdateStatusUrlRecorder : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> opened;
public slots:
    void openUrl(const QUrl &url) { opened << url; }
};

namespace {

// Notes, when the watched widget is closed, whether `other` was visible then.
class UpdateStatusCloseProbe : public QObject
{
public:
    explicit UpdateStatusCloseProbe(const QWidget *other)
        : m_other(other)
    {
    }
    std::vector<bool> otherVisibleAtClose;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Close)
            otherVisibleAtClose.push_back(m_other->isVisible());
        return QObject::eventFilter(watched, event);
    }

private:
    const QWidget *m_other;
};

using testcloud::TestCloud;
using testcloud::TestCloudFault;
using testcloud::TestCloudUpdate;

const std::string kWClientId = "6b1d2e3f-4a5b-4c6d-8e7f-9a0b1c2d3e4f";
const char kWUpdateRoute[] = "/v1/clients/:clientid/check-for-update";

template <typename T>
T *wChild(QWidget &parent, const char *name)
{
    return parent.findChild<T *>(QString::fromLatin1(name));
}

// ---------------------------------------------------------------- NoConnection

// Start-up builds the window before the main window's first paint: its style
// and pictures wait for its first showing.
TEST(NoConnectionForm, BuildsTheFixedFormAndPutsItsStyleAndPicturesOnWhenFirstShown)
{
    StyleSheet style;
    NoConnection window(nullptr, &style);
    EXPECT_TRUE(window.styleSheet().isEmpty());
    ASSERT_NE(wChild<QLabel>(window, "icon"), nullptr);
    EXPECT_TRUE(wChild<QLabel>(window, "icon")->pixmap().isNull());
    // The form's own weight, before the style sheet has its say.
    ASSERT_NE(wChild<QLabel>(window, "couldntLabel"), nullptr);
    EXPECT_EQ(wChild<QLabel>(window, "couldntLabel")->font().weight(), QFont::Normal);
    window.resize(100, 100);
    window.showUI(nullptr, nullptr, nullptr, false, true);
    ASSERT_TRUE(window.isVisible());

    EXPECT_EQ(window.objectName(), QStringLiteral("NoConnection"));
    EXPECT_EQ(window.size(), QSize(540, 337));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Quorix Duruv"));
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowFullscreenButtonHint));

    struct Placed
    {
        const char *name;
        QRect geometry;
        const char *text; // nullptr: not compared
    };
    const Placed placed[] = {
        {"icon", {213, 61, 115, 81}, nullptr},
        {"couldntLabel", {114, 170, 320, 34}, "Couldn't connect to Quorix"},
        {"pleaseLabel", {134, 203, 278, 19}, "Please check your internet connection"},
        {"tryAgainPushButton", {224, 240, 100, 36}, "Try Again"},
    };
    for (const Placed &p : placed) {
        SCOPED_TRACE(p.name);
        QWidget *w = wChild<QWidget>(window, p.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->geometry(), p.geometry);
        if (p.text) {
            EXPECT_EQ(w->property("text").toString(), QString::fromUtf8(p.text));
        }
    }
    auto *couldnt = wChild<QLabel>(window, "couldntLabel");
    EXPECT_EQ(couldnt->alignment(), Qt::AlignCenter);
    EXPECT_EQ(wChild<QLabel>(window, "pleaseLabel")->alignment(), Qt::AlignCenter);

    auto *icon = wChild<QLabel>(window, "icon");
    EXPECT_FALSE(icon->pixmap().isNull());
    EXPECT_TRUE(icon->hasScaledContents());

    ASSERT_FALSE(style.getNoConnectionStyleSheet().isEmpty());
    EXPECT_EQ(window.styleSheet(), style.getNoConnectionStyleSheet());

    // The background picture, scaled to the window, in every colour group.
    for (QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        SCOPED_TRACE(group);
        const QBrush brush = window.palette().brush(group, QPalette::Window);
        EXPECT_FALSE(brush.texture().isNull());
        EXPECT_EQ(brush.texture().size(), QSize(540, 337));
    }
}

TEST(NoConnectionForm, ShowingFinishesTheSplashAndClosingQuitsTheApplication)
{
    QuorixVariables variables;
    clsVellSplash splash(&variables, QPixmap(QStringLiteral(":/resources/images/splash_screen.png")), 'T');
    splash.show();
    NoConnection window(&splash, nullptr);
    FakeMainWindow mainWindow;
    UpdateStatusCloseProbe probe(&window);
    splash.installEventFilter(&probe);

    window.resize(100, 100);
    window.showUI(&mainWindow, &variables, nullptr, true, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.size(), QSize(540, 337));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !splash.isVisible(); }, kWaitMs));
    // The splash gives way to the window, never to an empty screen.
    EXPECT_EQ(probe.otherVisibleAtClose, std::vector<bool>{true});

    EXPECT_TRUE(window.close());
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(mainWindow.calls, QStringList{QStringLiteral("handleCloseApplication")});
}

// "Try Again" against the loopback update service.
class NoConnectionTryAgain : public ::testing::Test
{
protected:
    void SetUp() override
    {
        update.install(cloud.router(), cloud.auth());
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        aim.emplace(cloud.baseUrl(), kWClientId);
        manager = std::make_unique<clsVellConnectionManager>(&variables);
        manager->setUpdateCheckTimeout(kWaitMs);
        mainWindow.m_connectionManager = manager.get();
        mainWindow.m_updateState = -1;
        button = wChild<QPushButton>(window, "tryAgainPushButton");
        ASSERT_NE(button, nullptr);
    }

    void TearDown() override
    {
        window.hide();
        manager.reset();
        cloud.stop();
        aim.reset();
    }

    std::vector<testcloud::TestCloudRequest> checks() const { return cloud.requests("POST", kWUpdateRoute); }

    TestCloud cloud;
    TestCloudUpdate update{kWClientId};
    QuorixVariables variables;
    std::unique_ptr<clsVellConnectionManager> manager;
    FakeMainWindow mainWindow;
    NoConnection window{nullptr, nullptr};
    QPushButton *button = nullptr;
    std::optional<UpdateCheckAim> aim;
};

TEST_F(NoConnectionTryAgain, UpdateCheckModeStaysWhileUnreachableAndClosesOnAnAnswer)
{
    // The hidden developer settings ask for a test version above ours: the
    // answer (our own version) then reads as an optional update, 4.
    mainWindow.testValues.testUpdates = true;
    mainWindow.testValues.updateVersion = QStringLiteral("99.0.0");
    window.showUI(&mainWindow, &variables, nullptr, true, false);
    QSignalSpy closed(&window, &NoConnection::on_closed);

    std::vector<bool> enabledDuringCheck;
    auto recordButton = [&] { enabledDuringCheck.push_back(button->isEnabled()); };
    QObject::connect(manager.get(), &clsVellConnectionManager::on_updateResponseFailed, &window, recordButton);
    QObject::connect(manager.get(), &clsVellConnectionManager::on_updateResponseReceived, &window, recordButton);

    // The service is unavailable for one check.
    cloud.queueFault("POST", kWUpdateRoute, TestCloudFault::withStatus(503));
    {
        LogCapture log;
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_TRUE(log.has("There is still connection error with software update server"));
    }
    EXPECT_EQ(enabledDuringCheck, std::vector<bool>{false});
    EXPECT_TRUE(button->isEnabled());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(mainWindow.m_updateState, -1);

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(enabledDuringCheck, (std::vector<bool>{false, false}));
    EXPECT_EQ(mainWindow.m_updateState, 4);
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(mainWindow.calls.isEmpty()) << s(mainWindow.calls.join(", "));

    const auto sent = checks();
    ASSERT_EQ(sent.size(), 2u);
    for (const auto &request : sent) {
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(request.body)).object();
        EXPECT_EQ(body.value(QLatin1String(TestCloudUpdate::KEY_UPDATE_CHECK_TYPE)).toString(),
                  QStringLiteral("LAUNCH"));
    }
}

TEST_F(NoConnectionTryAgain, WebViewModeOnlyReloadsTheWebApplication)
{
    // Before any showing neither mode is on: the button does nothing.
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_TRUE(button->isEnabled());

    window.showUI(&mainWindow, &variables, nullptr, false, true);
    QSignalSpy closed(&window, &NoConnection::on_closed);
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(button->isEnabled());
    EXPECT_EQ(mainWindow.calls, QStringList{QStringLiteral("loadWebViewWithInitialUrl")});

    window.enableTryAgainButton();
    EXPECT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_EQ(mainWindow.count(QStringLiteral("loadWebViewWithInitialUrl")), 2);

    // A check runs to its end inside the click, so none can still be on its way.
    EXPECT_TRUE(checks().empty());
    EXPECT_EQ(closed.count(), 0);
    EXPECT_EQ(mainWindow.m_updateState, -1);
    EXPECT_TRUE(window.isVisible());
}

// -------------------------------------------------------------------- UpToDate

TEST(UpToDateWindow, ShowsDefaultsOrTheServiceTextsAndHidesOnOk)
{
    QuorixVariables variables;
    FakeMainWindow mainWindow;
    UpToDate window(&mainWindow, &variables);

    EXPECT_EQ(window.objectName(), QStringLiteral("UpToDate"));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Software Update"));
    EXPECT_EQ(window.windowModality(), Qt::ApplicationModal);
    EXPECT_TRUE(window.windowFlags().testFlag(Qt::CustomizeWindowHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(window.windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    for (const char *layout : {"verticalLayout_2", "horizontalLayout", "verticalLayout", "horizontalLayout_2"})
        EXPECT_NE(window.findChild<QLayout *>(QString::fromLatin1(layout)), nullptr) << layout;

    auto *heading = wChild<QLabel>(window, "heading");
    auto *description = wChild<QLabel>(window, "description");
    auto *ok = wChild<QPushButton>(window, "okButton");
    ASSERT_TRUE(heading && description && ok);
    EXPECT_FALSE(wChild<QLabel>(window, "icon")->pixmap().isNull());
    EXPECT_EQ(heading->font().weight(), QFont::Bold);
    EXPECT_TRUE(description->wordWrap());
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_TRUE(ok->isDefault());

    const QString defaultHeading = QStringLiteral("You're up-to-date!");
    const QString defaultDescription = QStringLiteral("Quorix Duruv 8.1.0 is currently the newest version available.");
    EXPECT_EQ(description->text(), defaultDescription);

    struct Shown
    {
        const char *heading;
        const char *description;
        QString expectedHeading;
        QString expectedDescription;
    };
    const Shown cases[] = {
        {"Up to date", "Nothing newer for your Mac.", QStringLiteral("Up to date"),
         QStringLiteral("Nothing newer for your Mac.")},
        {"", "", defaultHeading, defaultDescription},
        {"", "Service text", defaultHeading, QStringLiteral("Service text")},
        {"Service title", "", QStringLiteral("Service title"), defaultDescription},
    };
    for (const Shown &c : cases) {
        SCOPED_TRACE(c.heading + std::string(" / ") + c.description);
        window.resize(500, 500);
        window.showUI(QString::fromUtf8(c.heading), QString::fromUtf8(c.description));
        EXPECT_TRUE(window.isVisible());
        EXPECT_EQ(window.size(), QSize(396, 200));
        EXPECT_EQ(heading->text(), c.expectedHeading);
        EXPECT_EQ(description->text(), c.expectedDescription);
        window.hide();
    }

    window.showUI();
    ASSERT_TRUE(activate(&window));
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == ok; }, kWaitMs));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(window.isVisible());
    EXPECT_TRUE(mainWindow.calls.isEmpty());
}

// ---------------------------------------------------------- failure dialogs

struct FailButton
{
    const char *text;
    QDialogButtonBox::ButtonRole role;
};

struct FailDialogCase
{
    const char *objectName;
    std::function<QDialog *(QuorixVariables *)> create;
    const char *title;
    const char *boldName;
    const char *boldText;
    bool boldWraps;
    const char *textName;
    const char *text;
    std::vector<FailButton> buttons; // in the order added
};

const FailDialogCase kFailDialogs[] = {
    {"UpdateFailWarning",
     [](QuorixVariables *v) { return new UpdateFailWarning(v); },
     "Update error",
     "label_warnBold",
     "An error occurred during the update process.",
     false,
     "label_warn",
     "You can choose to try again to update, cancel updating, or quit and download Quorix Duruv manually.",
     {{"Try Again", QDialogButtonBox::AcceptRole},
      {"Cancel", QDialogButtonBox::RejectRole},
      {"Download Manually", QDialogButtonBox::RejectRole}}},
    {"UpdateFailCritical",
     [](QuorixVariables *v) { return new UpdateFailCritical(v); },
     "Restore error",
     "label_failBold",
     "An error occurred while restoring Quorix Duruv to a previous version.",
     true,
     "label_fail",
     "You can choose to try restore again or quit and manually download Quorix Duruv from "
     "<a href='http://www.quorix.example'>www.quorix.example</a>.",
     {{"Try restore again", QDialogButtonBox::AcceptRole}, {"Download Manually", QDialogButtonBox::RejectRole}}},
};

class UpdateFailDialogs : public ::testing::Test
{
protected:
    void SetUp() override { QDesktopServices::setUrlHandler(QStringLiteral("http"), &browser, "openUrl"); }
    void TearDown() override { QDesktopServices::unsetUrlHandler(QStringLiteral("http")); }

    // Runs the dialog modally; `act` runs once the modal loop has started.
    static int runModal(QDialog &dialog, const std::function<void()> &act)
    {
        QTimer::singleShot(0, &dialog, act);
        // Only a hang reaches this; the distinct code makes it visible.
        QTimer::singleShot(kWaitMs, &dialog, [&dialog] { dialog.done(-7); });
        return dialog.exec();
    }

    QuorixVariables variables;
    UpdateStatusUrlRecorder browser;
};

TEST_F(UpdateFailDialogs, FormTextsAndButtons)
{
    for (const FailDialogCase &c : kFailDialogs) {
        SCOPED_TRACE(c.objectName);
        std::unique_ptr<QDialog> dialog(c.create(&variables));
        EXPECT_EQ(dialog->objectName(), QString::fromLatin1(c.objectName));
        EXPECT_EQ(dialog->windowTitle(), QString::fromLatin1(c.title));
        EXPECT_EQ(dialog->size(), QSize(400, 200));
        EXPECT_EQ(dialog->minimumSize(), QSize(400, 200));
        EXPECT_EQ(dialog->maximumSize(), QSize(400, 200));
        EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
        EXPECT_NE(dialog->findChild<QLayout *>(QStringLiteral("verticalLayout")), nullptr);

        auto *bold = wChild<QLabel>(*dialog, c.boldName);
        auto *text = wChild<QLabel>(*dialog, c.textName);
        ASSERT_TRUE(bold && text);
        EXPECT_EQ(bold->text(), QString::fromUtf8(c.boldText));
        EXPECT_EQ(bold->font().weight(), QFont::Bold);
        EXPECT_EQ(bold->wordWrap(), c.boldWraps);
        EXPECT_EQ(text->text(), QString::fromUtf8(c.text));
        EXPECT_TRUE(text->wordWrap());

        auto *box = wChild<QDialogButtonBox>(*dialog, "buttonBox");
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->orientation(), Qt::Horizontal);
        const QList<QAbstractButton *> buttons = box->buttons();
        ASSERT_EQ(buttons.size(), int(c.buttons.size()));
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            SCOPED_TRACE(c.buttons[i].text);
            EXPECT_EQ(buttons[int(i)]->text().remove(QLatin1Char('&')), QString::fromUtf8(c.buttons[i].text));
            EXPECT_EQ(box->buttonRole(buttons[int(i)]), c.buttons[i].role);
        }
    }
}

TEST_F(UpdateFailDialogs, EachButtonAndEscapeEndTheRunWithItsResult)
{
    for (const FailDialogCase &c : kFailDialogs) {
        // Each button, then Escape (index == number of buttons).
        for (size_t i = 0; i <= c.buttons.size(); ++i) {
            const bool escape = i == c.buttons.size();
            const char *what = escape ? "Escape" : c.buttons[i].text;
            SCOPED_TRACE(std::string(c.objectName) + " " + what);
            browser.opened.clear();
            std::unique_ptr<QDialog> dialog(c.create(&variables));
            auto *box = wChild<QDialogButtonBox>(*dialog, "buttonBox");
            ASSERT_NE(box, nullptr);
            QAbstractButton *button = escape ? nullptr : box->buttons().at(int(i));

            const int result = runModal(*dialog, [&] {
                if (escape)
                    QTest::keyClick(dialog.get(), Qt::Key_Escape);
                else
                    QTest::mouseClick(button, Qt::LeftButton);
            });

            const bool accepts = !escape && c.buttons[i].role == QDialogButtonBox::AcceptRole;
            EXPECT_EQ(result, accepts ? 1 : 0);
            const bool downloads = !escape && std::string(what) == "Download Manually";
            EXPECT_EQ(browser.opened,
                      downloads ? QList<QUrl>{QUrl(QStringLiteral("http://www.quorix.example"))} : QList<QUrl>{});
        }
    }
}

} // namespace

#include "updatestatus_guitest.moc"
