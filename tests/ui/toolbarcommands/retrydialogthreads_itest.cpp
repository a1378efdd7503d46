// The retry dialog and the question workers it answers die on different
// threads: the dialog with its toolbar on the GUI thread, a worker on its
// executor thread whenever its task is over. What goes first is never read
// by the other (these suites also run under the thread sanitizer).
#include "ui/toolbar/ToolbarRetryCommands.h"

#include "api/clsPollingQuestionWorker.h"
#include "support/TestWait.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <QThread>
#include <QWidget>

#include <atomic>
#include <memory>

namespace {

const QString kCreateFailed = QStringLiteral(
    R"({"cmd":"show","title":"Create question failed","context":"Could not create question on server",)"
    R"("details":"Failed to create question. If the network connection has been restored, try again."})");

class CountingWorker : public clsPollingQuestionWorker
{
public:
    void handleWaitErrorCancelled() override { ++cancelled; }
    void handleWaitErrorHide() override { ++retried; }
    std::atomic<int> cancelled{0};
    std::atomic<int> retried{0};
};

// As the executor thread lets a worker go: deleted there, its end reaching
// the GUI thread queued, as a worker's reports do.
bool letGo(clsPollingQuestionWorker *worker)
{
    QObject gui;
    bool gone = false;
    QObject::connect(
        worker, &QObject::destroyed, &gui, [&gone] { gone = true; }, Qt::QueuedConnection);
    clsPollingQuestionWorker::toExecutor().publish();
    worker->deleteLater();
    return waitUntil([&] { return gone; });
}

// A worker is let go while its notice shows, then the class's toolbar goes
// with the notice, then the worker still running: the notice answers the
// running worker until it goes.
TEST(RetryDialogAcrossThreads, WorkersLetGoOnTheirThreadAndANoticeGoneWithItsToolbarTouchNothingOfEachOther)
{
    QThread executor;
    executor.start();
    auto *finished = new CountingWorker;
    auto *running = new CountingWorker;
    finished->moveToThread(&executor);
    running->moveToThread(&executor);
    auto toolbar = std::make_unique<QWidget>();
    ToolbarRetryCommands commands(toolbar.get(), [] { return nullptr; });
    commands.execute(finished, kCreateFailed);
    commands.execute(running, kCreateFailed);
    ASSERT_TRUE(commands.dialog() && commands.dialog()->isVisible());

    ASSERT_TRUE(letGo(finished));
    commands.dialog()->findChild<QPushButton *>("btnRetryWait")->click();
    toolbar.reset();
    EXPECT_TRUE(waitUntil([&] { return running->retried.load() == 1; }));
    EXPECT_EQ(running->cancelled.load(), 0);
    ASSERT_TRUE(letGo(running));
    executor.quit();
    executor.wait();
}

} // namespace
