// The retry-dialog commands of the question workers as the toolbar carries
// them out: texts kept across commands, the stop-button rescue, Retry and
// Cancel reaching the worker on its thread, bad commands, a worker gone
// before its command arrives, and the fatal-error dialog.
#include "ui/toolbar/ToolbarRetryCommands.h"

#include "api/clsPollingQuestionWorker.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/WidgetEvents.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"
#include "ui/dialogs/dlgFatalError.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

namespace {

// This command sets every text, including both buttons' labels and tooltips, so later commands can
// show which of them survive.
const QString kWaitCommand = QStringLiteral(
    R"({"cmd":"show","title":"Timeout waiting for connection","context":"A timeout has occurred waiting for a connection",)"
    R"("details":"The course connection has not responded.","retrytext":"Wait","retrytooltip":"Continue waiting for connection",)"
    R"("canceltext":"Cancel","canceltooltip":"Cancel this operation"})");
// Without a title this counts as an update of the notice already shown, so the texts it leaves out
// stay.
const QString kStillWaiting = QStringLiteral(R"({"cmd":"show", "context":"Still waiting for a connection"})");
// The title and context together are what triggers the stop-button rescue. The command names no
// button texts, so the form's own must appear.
const QString kCreateFailed = QStringLiteral(
    R"({"cmd":"show","title":"Create question failed","context":"Could not create question on server",)"
    R"("details":"Failed to create question. If the network connection has been restored, try again."})");
const QString kHide = QStringLiteral(R"({"cmd":"hide"})");

// A worker whose dialog slots only count, and note the thread they ran on.
class RetryCommandsWorker : public clsPollingQuestionWorker
{
public:
    void handleWaitErrorCancelled() override
    {
        // The thread is stored before the counter is raised, so a test that has seen the new count
        // reads the thread of that same call.
        thread = QThread::currentThread();
        ++cancelled;
    }
    // The Retry button ends up here, whatever the slot's name suggests, which is why it raises the
    // retried counter.
    void handleWaitErrorHide() override
    {
        thread = QThread::currentThread();
        ++retried;
    }
    // The members are atomic because the slots may write them on a worker thread while the test
    // polls them from the GUI thread.
    std::atomic<int> cancelled{0};
    std::atomic<int> retried{0};
    std::atomic<QThread *> thread{nullptr};
};

// The fixture gives each test a visible toolbar with a stop button, a counting worker that lives
// on the GUI thread, and the command handler tying them together. No dialog exists until the first
// valid "show" command.
class RetryCommandsTest : public ::testing::Test
{
protected:
    RetryCommandsTest()
    {
        toolbar.resize(300, 80);
        toolbar.show();
        // The toolbar owns the button as its parent; the QPointer only watches it and turns null
        // if the button goes.
        stop = new clsSvgActionButton(&toolbar, QString());
        stop->m_groupPrefix = QStringLiteral("POLLACT");
        stop->m_prefix = QStringLiteral("stop");
        // The handler gets the button through a callback, so the pointer is looked up when it is
        // needed and not kept from construction.
        commands = std::make_unique<ToolbarRetryCommands>(&toolbar, [this] { return stop.data(); });
    }
    ~RetryCommandsTest() override
    {
        // The handler goes first, while the toolbar, button and worker it deals with are still
        // alive.
        commands.reset();
        // Override cursors form one stack for the whole application, so a cursor left by a failed
        // test would carry over into the next one.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }

    QString title() const { return commands->dialog()->windowTitle(); }
    // The lookup is dereferenced unchecked: call this only once a dialog exists, and with an
    // object name that is present in its form.
    QString label(const char *name) const { return commands->dialog()->findChild<QLabel *>(name)->text(); }
    QPushButton *button(const char *name) const { return commands->dialog()->findChild<QPushButton *>(name); }

    QWidget toolbar;
    QPointer<clsSvgActionButton> stop;
    RetryCommandsWorker worker;
    std::unique_ptr<ToolbarRetryCommands> commands;
};

TEST_F(RetryCommandsTest, AbsentKeysKeepTheTextsOfTheDialogAlreadyShown)
{
    commands->execute(&worker, kWaitCommand);
    ASSERT_NE(commands->dialog(), nullptr);
    EXPECT_TRUE(commands->dialog()->isVisible());
    EXPECT_EQ(commands->dialog()->parentWidget(), &toolbar);
    EXPECT_EQ(button("btnRetryWait")->text(), "Wait");
    EXPECT_EQ(button("btnRetryWait")->toolTip(), "Continue waiting for connection");
    EXPECT_EQ(button("btnCancel")->toolTip(), "Cancel this operation");

    // Only the context is in this command, so title and details must still be those of the first
    // one.
    commands->execute(&worker, kStillWaiting);
    EXPECT_EQ(title(), "Timeout waiting for connection");
    EXPECT_EQ(label("lblContext"), "Still waiting for a connection");
    EXPECT_EQ(label("lblDetails"), "The course connection has not responded.");

    // The pointer is kept to prove that "hide" only hides the dialog and the next "show" brings
    // back the same object.
    dlgErrorRetryOnTopStartPoll *const first = commands->dialog();
    commands->execute(&worker, kHide);
    EXPECT_FALSE(first->isVisible());
    commands->execute(&worker, kCreateFailed);
    EXPECT_EQ(commands->dialog(), first) << "one dialog, reused";
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(title(), "Create question failed");
    EXPECT_EQ(label("lblContext"), "Could not create question on server");
    // A notice of its own title is a new one: no "Wait" of the wait before.
    EXPECT_EQ(button("btnRetryWait")->text(), "Retry");
    EXPECT_EQ(button("btnCancel")->text(), "Cancel");
}

// The worker's own notices one after another on the reused dialog: one that
// names no buttons shows the form's, whatever the notice before it said.
TEST_F(RetryCommandsTest, ANoticeNamingNoButtonsKeepsNoneOfTheNoticeBefore)
{
    // The using lines make the base class's static command builders callable from this test, so it
    // runs on the worker's real texts and not on copies of them.
    struct Worker : RetryCommandsWorker
    {
        using clsPollingQuestionWorker::createFailedDialogCommand;
        using clsPollingQuestionWorker::leftOpenDialogCommand;
        using clsPollingQuestionWorker::uploadFailedDialogCommand;
        using clsPollingQuestionWorker::waitTimeoutDialogCommand;
    };
    const struct
    {
        const char *what;
        QString before;
        QString after;
    } cases[] = {
        {"create failure after a connection's wait", Worker::waitTimeoutDialogCommand(),
         Worker::createFailedDialogCommand()},
        {"create failure after a poll left open", Worker::leftOpenDialogCommand(), Worker::createFailedDialogCommand()},
        {"upload failure after a poll left open", Worker::leftOpenDialogCommand(), Worker::uploadFailedDialogCommand()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        commands->execute(&worker, c.before);
        // The dialog is hidden but not destroyed between the two notices, so button texts from the
        // first could still be there when the second is shown.
        commands->execute(&worker, kHide);
        commands->execute(&worker, c.after);
        ASSERT_TRUE(commands->dialog() && commands->dialog()->isVisible());
        EXPECT_EQ(button("btnRetryWait")->text(), "Retry");
        // These tooltips are in neither the fixture nor the case table; they are the form's
        // defaults.
        EXPECT_EQ(button("btnRetryWait")->toolTip(), "Try again or wait");
        EXPECT_EQ(button("btnCancel")->text(), "Cancel");
        EXPECT_EQ(button("btnCancel")->toolTip(), "Cancel the requested operation");
        commands->execute(&worker, kHide);
    }
}

// The worker's failure dialogs open beside the toolbar, never over it: its
// End Class stays within reach while one shows, and they follow the toolbar.
TEST_F(RetryCommandsTest, AFailureDialogOpensBesideTheToolbarAndFollowsIt)
{
    const QString mayStayOpen = QStringLiteral(
        R"({"cmd":"show","title":"Poll may still be open","context":"Could not end the cancelled poll on server"})");
    // A fixed starting place is set before any dialog opens; the move further down then leads to a
    // different one.
    toolbar.move(200, 40);
    for (const QString &command : {kCreateFailed, mayStayOpen}) {
        SCOPED_TRACE(command.toStdString());
        commands->execute(&worker, command);
        ASSERT_TRUE(commands->dialog() && commands->dialog()->isVisible());
        // Frame geometry includes the window's title bar and borders, so even an overlap of the
        // frames alone fails.
        EXPECT_FALSE(commands->dialog()->frameGeometry().intersects(toolbar.frameGeometry()))
            << "the dialog covers the toolbar";
        commands->execute(&worker, kHide);
    }
    commands->execute(&worker, kCreateFailed);
    // No command follows this move, so the open dialog has to react to the toolbar's move itself,
    // and it must have done so by the time the next line reads its geometry.
    toolbar.move(260, 120);
    EXPECT_FALSE(commands->dialog()->frameGeometry().intersects(toolbar.frameGeometry()))
        << "the dialog stayed where the toolbar moved to";
}

TEST_F(RetryCommandsTest, OnlyTheCreateQuestionFailureRescuesADisabledStopButton)
{
    const struct
    {
        const char *what;
        QString command;
        bool stopEnabledBefore;
        bool stopEnabledAfter;
        // Tells a button the rescue enabled from one that was enabled anyway; the enabled state
        // alone cannot separate the first two cases.
        bool rescued;
    } cases[] = {
        {"create failure, stop disabled", kCreateFailed, false, true, true},
        {"create failure, stop already enabled", kCreateFailed, true, true, false},
        {"same title, other context",
         QStringLiteral(R"({"cmd":"show","title":"Create question failed","context":"Could not upload"})"), false,
         false, false},
        {"quiz start failure",
         QStringLiteral(R"({"cmd":"show","title":"Start quiz failed","context":"Could not start quiz on server"})"),
         false, false, false},
        {"title case differs",
         QStringLiteral(
             R"({"cmd":"show","title":"create question failed","context":"Could not create question on server"})"),
         false, false, false},
        // The rescue does not depend on the command being valid.
        {"rescue pair without cmd",
         QStringLiteral(R"({"title":"Create question failed","context":"Could not create question on server"})"), false,
         true, true},
    };
    for (const auto &c : cases) {
        // A new handler for each case keeps the dialog and the rescue flag of the previous case
        // out of this one.
        commands = std::make_unique<ToolbarRetryCommands>(&toolbar, [this] { return stop.data(); });
        stop->setEnabled(c.stopEnabledBefore);
        commands->execute(&worker, c.command);
        EXPECT_EQ(stop->isEnabled(), c.stopEnabledAfter) << c.what;
        EXPECT_EQ(commands->stopButtonReenabled(), c.rescued) << c.what;
        // Retry disables only a button the rescue enabled.
        commands->disableStopButtonAfterRetry();
        // In the first case the button was rescued, so true && !true expects it disabled again. In
        // the second it was enabled beforehand, so true && !false expects it untouched.
        EXPECT_EQ(stop->isEnabled(), c.stopEnabledAfter && !c.rescued) << c.what;
        // The call above uses the flag up, so a later Retry without a new rescue would not disable
        // the button.
        EXPECT_FALSE(commands->stopButtonReenabled()) << c.what;
    }
}

TEST_F(RetryCommandsTest, RescueRestoresTheWaitCursorTheStopButtonSet)
{
    stop->setEnabled(false);
    // Hovering over the disabled button makes it set an application-wide wait cursor, which is the
    // state the rescue has to undo.
    sendHoverEvent(stop, QEvent::HoverEnter);
    ASSERT_TRUE(stop->waitCursorSet());
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    commands->execute(&worker, kCreateFailed);
    // Both sides are checked, the button's own flag and the application's cursor stack, because
    // they have to stay in step.
    EXPECT_FALSE(stop->waitCursorSet());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

TEST_F(RetryCommandsTest, RetryAndCancelReachTheWorkerOnItsThreadOnceEachUntilHidden)
{
    QThread thread;
    thread.start();
    RetryCommandsWorker threaded;
    // From here on the worker's slots belong to the other thread, so a press on the GUI thread can
    // reach them only through that thread's event loop.
    threaded.moveToThread(&thread);
    stop->setEnabled(false);

    // Shown twice for the same worker: still one delivery per press.
    commands->execute(&threaded, kCreateFailed);
    // If the second command connected the buttons again without dropping the first connections,
    // one press would count twice.
    commands->execute(&threaded, kCreateFailed);
    ASSERT_TRUE(stop->isEnabled());
    button("btnRetryWait")->click();
    // The dialog closes within the click itself, without waiting for the worker's thread to
    // answer.
    EXPECT_FALSE(commands->dialog()->isVisible());
    ASSERT_TRUE(waitUntil([&] { return threaded.retried == 1; }));
    EXPECT_EQ(threaded.thread.load(), &thread);
    // The toolbar's side of Retry arrives queued, on the GUI thread.
    ASSERT_TRUE(waitUntil([&] { return !stop->isEnabled(); }));

    // Retry has closed the dialog and disabled the button, so the failure is sent again to get a
    // fresh rescue before Cancel is tried.
    commands->execute(&threaded, kCreateFailed);
    ASSERT_TRUE(stop->isEnabled());
    button("btnCancel")->click();
    ASSERT_TRUE(waitUntil([&] { return threaded.cancelled == 1; }));
    // Retry's toolbar side arrives as a queued call. Running the queue here gives a mistaken one
    // for Cancel the chance to show itself before the button is checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(stop->isEnabled()) << "Cancel leaves the stop button usable";

    // After "hide" the dialog no longer reaches the worker.
    commands->execute(&threaded, kHide);
    // The dialog is shown directly and not by a command, so nothing wires it to the worker again.
    commands->dialog()->show();
    button("btnRetryWait")->click();
    button("btnCancel")->click();
    QCoreApplication::processEvents();
    // Anything still queued for the worker runs before it comes back.
    QThread *const gui = QThread::currentThread();
    // An object can be moved only from the thread it lives in, so the worker pushes itself back.
    // The blocking call returns after everything queued earlier has run, which makes the final
    // counts reliable and lets the worker be destroyed on this thread.
    QMetaObject::invokeMethod(
        &threaded, [&threaded, gui] { threaded.moveToThread(gui); }, Qt::BlockingQueuedConnection);
    // The event loop must have ended before the QThread object goes out of scope, as destroying a
    // running QThread aborts the program.
    thread.quit();
    thread.wait();
    EXPECT_EQ(threaded.retried, 1);
    EXPECT_EQ(threaded.cancelled, 1);
}

TEST_F(RetryCommandsTest, BadCommandsAreLoggedAndLeaveTheDialogAlone)
{
    const struct
    {
        const char *what;
        bool withWorker;
        QString data;
        // A null pointer means the command must be ignored without any warning. That holds for an
        // unknown cmd, which is compared with case ("Show" is not "show"), and for "hide" with no
        // dialog yet.
        const char *warning;
    } cases[] = {
        {"no worker", false, kWaitCommand, "handleUIRetryDialog() invalid worker"},
        {"empty data", true, QString(), "handleUIRetryDialog() invalid worker"},
        {"not JSON", true, QStringLiteral("{show"), "Failed to parse json doc from:"},
        {"no cmd", true, QStringLiteral(R"({"title":"x"})"), "cmd not specified in:"},
        {"empty cmd", true, QStringLiteral(R"({"cmd":""})"), "cmd not specified in:"},
        {"other cmd", true, QStringLiteral(R"({"cmd":"Show","title":"x"})"), nullptr},
        {"hide before show", true, kHide, nullptr},
    };
    for (const auto &c : cases) {
        // The capture is new for each case, so a warning from an earlier command cannot satisfy or
        // spoil this one.
        LogCapture log(LogCapture::Warnings);
        commands->execute(c.withWorker ? &worker : nullptr, c.data);
        // This holds across the whole loop because no case creates a dialog; a single stray one
        // would make all later cases fail too.
        EXPECT_EQ(commands->dialog(), nullptr) << c.what << ": no dialog created";
        if (c.warning)
            EXPECT_TRUE(log.anyContains(QString::fromUtf8(c.warning))) << c.what;
        else
            EXPECT_TRUE(log.lines().isEmpty()) << c.what;
    }

    // Shown, then a bad command: still shown with its texts.
    commands->execute(&worker, kWaitCommand);
    // The unknown cmd carries a title, so this also shows that texts are not applied before cmd
    // has been accepted.
    commands->execute(&worker, QStringLiteral(R"({"cmd":"Show","title":"x"})"));
    commands->execute(&worker, QStringLiteral("{show"));
    EXPECT_TRUE(commands->dialog()->isVisible());
    EXPECT_EQ(title(), "Timeout waiting for connection");
}

TEST_F(RetryCommandsTest, PostedCommandsArriveOnTheGuiThreadInOrder)
{
    QStringList arrived;
    QList<QThread *> threads;
    // The delivery function replaces the handler's own step on arrival, so it has to call execute
    // itself for the dialog to change.
    commands->setDelivery([&](clsPollingQuestionWorker *w, const QString &data) {
        EXPECT_EQ(w, &worker);
        arrived << data;
        threads << QThread::currentThread();
        commands->execute(w, data);
    });
    std::thread sender([&] {
        commands->post(&worker, kWaitCommand);
        commands->post(&worker, kStillWaiting);
        commands->post(&worker, kHide);
    });
    // Joining first means all three commands are already posted while the GUI thread has not yet
    // run its queue, so the list must still be empty. It needs no lock, as it is filled on the GUI
    // thread.
    sender.join();
    EXPECT_TRUE(arrived.isEmpty()) << "nothing runs on the worker's thread";
    ASSERT_TRUE(waitUntil([&] { return arrived.size() == 3; }));
    EXPECT_EQ(arrived, (QStringList{kWaitCommand, kStillWaiting, kHide}));
    for (QThread *t : threads)
        EXPECT_EQ(t, QThread::currentThread());
    // The last command was "hide", so a dialog still visible would mean the order was lost.
    EXPECT_FALSE(commands->dialog()->isVisible());
}

TEST_F(RetryCommandsTest, AWorkerGoneBeforeItsCommandArrivesIsNeverWired)
{
    auto gone = std::make_unique<RetryCommandsWorker>();
    stop->setEnabled(false);
    commands->post(gone.get(), kCreateFailed);
    // The worker is destroyed before the GUI thread has processed the posted command, which then
    // arrives with a null worker and takes the "invalid worker" path.
    gone.reset();
    // Starting the capture after the post loses nothing, since the command is carried out only
    // once waitUntil runs the event loop.
    LogCapture log(LogCapture::Warnings);
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("handleUIRetryDialog() invalid worker")); }));
    EXPECT_EQ(commands->dialog(), nullptr);
    EXPECT_TRUE(stop->isEnabled()) << "the stop button is rescued all the same";

    // A live worker's later command still works.
    commands->post(&worker, kWaitCommand);
    // The dialog is null until the command arrives, so it is tested before its visibility.
    ASSERT_TRUE(waitUntil([&] { return commands->dialog() && commands->dialog()->isVisible(); }));
}

// The worker's thread lets it go while the GUI thread carries out its
// command: the worker lives until the command has been carried out (its
// dialog wired to it), and goes once it has.
TEST_F(RetryCommandsTest, AWorkerOutlivesTheCommandBeingCarriedOutForIt)
{
    // The three flags order the two threads: delivered lets the worker's thread start its delete,
    // deleting tells the GUI thread that the delete is about to begin, and deleted records that
    // the worker is gone.
    std::atomic<bool> delivered{false};
    std::atomic<bool> deleting{false};
    std::atomic<bool> deleted{false};
    bool deletedDuringDelivery = false;
    commands->setDelivery([&](clsPollingQuestionWorker *w, const QString &data) {
        ASSERT_TRUE(w);
        delivered = true;
        while (!deleting.load())
            pauseBetweenPasses();
        // Give the worker's thread time to get through its delete.
        for (int i = 0; i < 30 && !deleted.load(); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        // The wait above gives the delete up to 30 times 10 ms, about 300 ms, to get through. The
        // result is saved while the delivery is still running, because the worker is expected to
        // go soon after it.
        deletedDuringDelivery = deleted.load();
        // If the worker did go too early, its pointer is dangling; skipping execute turns that
        // into a failed check and not a crash.
        if (!deletedDuringDelivery)
            commands->execute(w, data);
    });
    std::thread workerThread([&] {
        auto *own = new RetryCommandsWorker;
        // A connection without a context object calls the lambda directly in the deleting thread,
        // so the flag is set without any event loop there.
        QObject::connect(own, &QObject::destroyed, [&] { deleted = true; });
        commands->post(own, kWaitCommand);
        while (!delivered.load())
            pauseBetweenPasses();
        // This must be set before the delete, which is held up until the delivery ends. The
        // delivery in turn waits for this flag, so setting it afterwards would leave both threads
        // waiting for each other.
        deleting = true;
        delete own;
    });
    // This is an EXPECT so that a timeout still reaches the join below; leaving the test with a
    // joinable std::thread would terminate the program.
    EXPECT_TRUE(waitUntil([&] { return deleted.load(); }));
    workerThread.join();
    EXPECT_FALSE(deletedDuringDelivery) << "the worker went while its command was carried out";
    ASSERT_TRUE(commands->dialog());
    // Its Wait reaches nobody now, and breaks nothing.
    button("btnRetryWait")->click();
    QCoreApplication::processEvents();
}

TEST_F(RetryCommandsTest, FatalErrorRestoresTheBusyCursorThenShowsTheDialogAndHidesTheToolbar)
{
    dlgFatalError dialog;
    // The flag is handed to showFatalError, which clears it after taking the wait cursor down.
    bool busy = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    bool cursorGoneWhenShown = false;
    // The order of events cannot be seen after the call has returned, so this filter looks at the
    // cursor at the very moment the dialog gets its Show event.
    struct ShowWatch : QObject
    {
        std::function<void()> onShow;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Show)
                onShow();
            // Returning false passes the event on, so the dialog is still shown normally.
            return false;
        }
    } watch;
    watch.onShow = [&] { cursorGoneWhenShown = QApplication::overrideCursor() == nullptr; };
    dialog.installEventFilter(&watch);

    commands->showFatalError(&dialog, QStringLiteral("Fatal Error"),
                             QStringLiteral("Quorix Duruv was unable to retrieve class status.\nUnable to continue."),
                             busy);
    EXPECT_FALSE(busy);
    EXPECT_TRUE(cursorGoneWhenShown);
    EXPECT_TRUE(dialog.isVisible());
    // The toolbar was shown by the fixture, so its being hidden is the work of showFatalError.
    EXPECT_FALSE(toolbar.isVisible());
    const QList<QLabel *> labels = dialog.findChildren<QLabel *>();
    QStringList texts;
    for (QLabel *l : labels)
        texts << l->text();
    EXPECT_TRUE(texts.contains("Fatal Error")) << texts.join('|').toStdString();
    EXPECT_TRUE(texts.contains("Quorix Duruv was unable to retrieve class status.\nUnable to continue."));

    // Without the busy cursor nothing is restored.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // The first call left busy false, so this one must not touch the wait cursor the test has just
    // set.
    commands->showFatalError(&dialog, QStringLiteral("Fatal Error"), QStringLiteral("b"), busy);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    // The test takes down its own cursor, since the call rightly left it in place.
    QApplication::restoreOverrideCursor();
}

} // namespace
