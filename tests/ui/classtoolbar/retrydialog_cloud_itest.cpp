// The class toolbar's retry dialog as a question worker asks for it: the
// poll's worker runs on the class session's question thread, the cloud lets
// the poll's creation time out, and the dialog the worker asks for is built
// and shown on the GUI thread; its Retry sends the creation again.

#include "PollingToolbarProbe.h"

#include "support/QtText.h"
#include "support/ToolbarPollingCloud.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QThread>

namespace {

using testcloud::TestCloudActivities;
using testcloud::TestCloudFault;

// The worker's own time-out for the poll activity (30 s) runs out first.
constexpr int kRetryDialogWaitMs = 120000;

class RetryDialogCloud : public ToolbarPollingCloud<PollingToolbarProbe>
{
protected:
    RetryDialogCloud()
        : ToolbarPollingCloud(QStringLiteral("retry-"), Qt::darkMagenta, "7d5c2a40-2222-4abc-8def-00000000c601")
    {
    }

    void SetUp() override
    {
        ToolbarPollingCloud::SetUp();
        if (HasFatalFailure())
            return;
        // The workers find the toolbar through the main window.
        rig.mainWindow.toolbar = toolbar.get();
    }
    void TearDown() override
    {
        rig.mainWindow.toolbar = rig.toolbar.get();
        ToolbarPollingCloud::TearDown();
    }

    std::size_t activityCreations() const
    {
        return rig.cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST).size()
               + rig.cloud.requests("POST", TestCloudActivities::CREATE_ACTIVITY_POST).size();
    }

    // Every retry dialog of the application, wherever it was made.
    static QList<dlgErrorRetryOnTopStartPoll *> retryDialogs()
    {
        QList<dlgErrorRetryOnTopStartPoll *> found;
        for (QWidget *top : QApplication::topLevelWidgets()) {
            if (auto *dialog = qobject_cast<dlgErrorRetryOnTopStartPoll *>(top))
                found << dialog;
        }
        return found;
    }
};

} // namespace

TEST_F(RetryDialogCloud, ATimedOutPollCreationAsksOnTheGuiThreadAndRetrySendsItAgain)
{
    // The first poll creates the class's poll activity; the cloud never
    // finishes its reply.
    rig.cloud.queueFault("POST", TestCloudActivities::CREATE_ACTIVITY_STDZN_POST, TestCloudFault::stalledBody());
    rig.cloud.queueFault("POST", TestCloudActivities::CREATE_ACTIVITY_POST, TestCloudFault::stalledBody());
    toolbar->m_displayMode = IMainToolbarWindow::MODE_POLLING;
    toolbar->handlePollingStartMC();
    ASSERT_TRUE(waitUntil([&] { return activityCreations() == 1; })) << "the poll's creation never reached the cloud";

    dlgErrorRetryOnTopStartPoll *dialog = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            const QList<dlgErrorRetryOnTopStartPoll *> dialogs = retryDialogs();
            dialog = dialogs.isEmpty() ? nullptr : dialogs.first();
            return dialog && dialog->isVisible();
        },
        kRetryDialogWaitMs))
        << "no retry dialog shown";
    EXPECT_EQ(retryDialogs().size(), 1);
    EXPECT_EQ(dialog->thread(), QApplication::instance()->thread());
    EXPECT_EQ(dialog->parentWidget(), toolbar.get());
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Create question failed"));
    auto *context = dialog->findChild<QLabel *>(QStringLiteral("lblContext"));
    ASSERT_TRUE(context);
    EXPECT_EQ(context->text(), QStringLiteral("Could not create question on server"));
    EXPECT_EQ(activityCreations(), 1u);

    auto *retry = dialog->findChild<QPushButton *>(QStringLiteral("btnRetryWait"));
    ASSERT_TRUE(retry);
    retry->click();
    EXPECT_FALSE(dialog->isVisible());
    ASSERT_TRUE(waitUntil([&] { return activityCreations() == 2; })) << "Retry did not send the creation again";
    clsQuestionResults *record = confirmedPoll();
    ASSERT_TRUE(record);
    EXPECT_TRUE(rig.activities.question(s(record->m_questionUuid)));
    // One dialog, reused for the worker's later commands.
    EXPECT_EQ(retryDialogs().size(), 1);
}
