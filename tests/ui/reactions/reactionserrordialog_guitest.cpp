// The dialog shown when switching reactions on or off failed: its title per
// direction, one signal per button, and the toolbar hidden while it is up.

#include "ui/reactions/ReactionsErrorDialog.h"

#include "support/FakeMainWindow.h"
#include "support/TestToolbar.h"
#include "ui/toolbar/IMainToolbarWindow.h"

#include <gtest/gtest.h>

#include <QMetaObject>
#include <QQuickItem>
#include <QQuickWidget>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>
#include <ostream>

namespace {

QQuickItem *errorDialogItem(ReactionsErrorDialog &dialog, const char *objectName)
{
    QQuickItem *root = dialog.quickWidget()->rootObject();
    return root ? root->findChild<QQuickItem *>(QString::fromLatin1(objectName)) : nullptr;
}

class ReactionsErrorDialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        mainWindow.toolbar = &toolbar;
        IMainWindow::g_singleton = &mainWindow;
        clsMainToolbarWindowStatics::g_singleton = &toolbar;
    }
    void TearDown() override
    {
        IMainWindow::g_singleton = nullptr;
        clsMainToolbarWindowStatics::g_singleton = nullptr;
    }

    TestToolbar toolbar;
    FakeMainWindow mainWindow;
};

TEST_F(ReactionsErrorDialogTest, TitleNamesTheDirectionThatFailed)
{
    struct Row
    {
        bool turningOn;
        const char *title;
    };
    for (const Row row : {Row{true, "Unable to turn Reactions on"}, Row{false, "Unable to turn Reactions off"}}) {
        ReactionsErrorDialog dialog(row.turningOn);
        ASSERT_EQ(dialog.quickWidget()->status(), QQuickWidget::Ready);
        EXPECT_EQ(dialog.size(), QSize(500, 150));
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        QQuickItem *title = errorDialogItem(dialog, "txtTitle");
        QQuickItem *message = errorDialogItem(dialog, "txtMessage");
        ASSERT_TRUE(title && message);
        EXPECT_EQ(title->property("text").toString(), QString::fromLatin1(row.title));
        EXPECT_EQ(message->property("text").toString(), QStringLiteral("You can try again, or cancel."));
    }
}

struct ButtonRow
{
    const char *button;
    const char *label;
    bool retry;
};

void PrintTo(const ButtonRow &row, std::ostream *os)
{
    *os << row.button;
}

class ReactionsErrorDialogButtons : public ReactionsErrorDialogTest, public ::testing::WithParamInterface<ButtonRow>
{};

TEST_P(ReactionsErrorDialogButtons, EachButtonEmitsOnlyItsSignalThenClosesAndRestoresTheToolbar)
{
    const ButtonRow &row = GetParam();
    ReactionsErrorDialog dialog(true);
    QSignalSpy retry(&dialog, &ReactionsErrorDialog::on_retryClicked);
    QSignalSpy cancel(&dialog, &ReactionsErrorDialog::on_cancelClicked);
    // What the toolbar was told when the choice arrived.
    QStringList toolbarCallsAtSignal;
    auto snapshot = [&] { toolbarCallsAtSignal = toolbar.callNames(); };
    QObject::connect(&dialog, &ReactionsErrorDialog::on_retryClicked, snapshot);
    QObject::connect(&dialog, &ReactionsErrorDialog::on_cancelClicked, snapshot);

    dialog.show();
    EXPECT_EQ(toolbar.callNames(), QStringList{"hideAllWindowsOnDialogOpen"});

    QQuickItem *button = errorDialogItem(dialog, row.button);
    ASSERT_NE(button, nullptr);
    QQuickItem *label = button->property("contentItem").value<QQuickItem *>();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->property("text").toString(), QString::fromLatin1(row.label));
    ASSERT_TRUE(QMetaObject::invokeMethod(button, "clicked"));

    EXPECT_EQ(retry.count(), row.retry ? 1 : 0);
    EXPECT_EQ(cancel.count(), row.retry ? 0 : 1);
    EXPECT_EQ(toolbarCallsAtSignal, QStringList{"hideAllWindowsOnDialogOpen"});
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(toolbar.callNames(), (QStringList{"hideAllWindowsOnDialogOpen", "restoreAllWindowsOnDialogClose"}));
}

INSTANTIATE_TEST_SUITE_P(Buttons, ReactionsErrorDialogButtons,
                         ::testing::Values(ButtonRow{"btnRetry", "Try Again", true},
                                           ButtonRow{"btnCancel", "Cancel", false}));

TEST_F(ReactionsErrorDialogTest, EscapeAnswersAsCancel)
{
    ReactionsErrorDialog dialog(false);
    QSignalSpy retry(&dialog, &ReactionsErrorDialog::on_retryClicked);
    QSignalSpy cancel(&dialog, &ReactionsErrorDialog::on_cancelClicked);
    dialog.show();
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_EQ(retry.count(), 0);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(toolbar.callNames(), (QStringList{"hideAllWindowsOnDialogOpen", "restoreAllWindowsOnDialogClose"}));
}

TEST_F(ReactionsErrorDialogTest, WithoutAToolbarShowingAndClosingOnlyLog)
{
    mainWindow.toolbar = nullptr;
    ReactionsErrorDialog dialog(false);
    QSignalSpy cancel(&dialog, &ReactionsErrorDialog::on_cancelClicked);
    dialog.show();
    dialog.handleCancelClicked();
    EXPECT_EQ(cancel.count(), 1);
    EXPECT_FALSE(dialog.isVisible());

    IMainWindow::g_singleton = nullptr;
    ReactionsErrorDialog second(true);
    second.show();
    second.handleRetryClicked();
    EXPECT_FALSE(second.isVisible());
    EXPECT_TRUE(toolbar.callNames().isEmpty());
}

} // namespace
