// The pre-authored quiz results window: its identity towards the panes, the
// "Quiz Results" label, the missing share row, thumbnails for pre-created
// quizzes, the question image downloads of a resumed quiz and the question
// image window.

#include <QCheckBox>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPixmap>
#include <QPointer>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include "QuizWindowRig.h"
#include "support/DeferredDeletes.h"
#include "support/JpegBytes.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloudQuestionImages.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/customcontrols/clsVellCustomTrayHandle.h"
#include "ui/results/clsQuestionImageDownloader.h"
#include "ui/results/clsQuestionImageWindow.h"
#include "ui/results/clsQuizWithPreAuthoredResultsWindow.h"
#include "ui/results/clsVellQuestionListView.h"

using namespace quizwindowtest;
using Images = testcloud::TestCloudQuestionImages;
using PreAuthoredRig = QuizWindowRig<clsQuizWithPreAuthoredResultsWindow>;

namespace {

// A missing or non-label widget makes the cast null; the placeholder text then fails the
// comparison readably instead of crashing on a null pointer.
QString labelText(const IClsQuizResultsWindow &window)
{
    auto *label = qobject_cast<QLabel *>(window.toolbar()->getWidget(QStringLiteral("label1")));
    return label ? label->text() : QStringLiteral("<no label>");
}

} // namespace

TEST(QuizPreAuthoredWindow, PresentsItselfAsPreAuthoredWithQuizResultsLabel)
{
    PreAuthoredRig rig;
    clsQuizWithPreAuthoredResultsWindow &w = *rig.window;
    // Kind 1 names this window whatever the flag; kind 0 never does.
    expectWindowIdentity(w, false, true, QSize(472, 375), {{false, 1}, {true, 1}});

    EXPECT_EQ(labelText(w), QStringLiteral("Quiz Results"));
    // The count is kept, since 12 is read back, but must not reach the label.
    w.updateTotalQuestionNumber(12);
    EXPECT_EQ(w.numberOfQuestions(), 12);
    EXPECT_EQ(labelText(w), QStringLiteral("Quiz Results"));
    w.enableTargetGrading(true);
    EXPECT_EQ(labelText(w), QStringLiteral("Select the region you want to mark as correct."));
    auto *caption = qobject_cast<QLabel *>(w.toolbar()->getWidget(QStringLiteral("label1")));
    // The hint is much longer than the title, so its width in the label's own font is measured to
    // show that it isn't cut off.
    EXPECT_LE(caption->fontMetrics().horizontalAdvance(caption->text()), caption->width());
    w.enableTargetGrading(false);
    EXPECT_EQ(labelText(w), QStringLiteral("Quiz Results"));
    // Hiding and showing the contents may not leave another text in the label.
    w.enableContentsView(false);
    w.enableContentsView(true);
    EXPECT_EQ(labelText(w), QStringLiteral("Quiz Results"));
}

TEST(QuizPreAuthoredWindow, PreCreatedQuizShowsThumbnailsOthersCompactRows)
{
    PreAuthoredRig rig;
    clsQuizWithPreAuthoredResultsWindow &w = *rig.window;
    for (int i = 0; i < 3; ++i)
        rig.addQuestion();

    // The second argument chooses the layout: 1 gives thumbnails, 0 compact rows. The first update
    // also selects row 0.
    w.handleQuestionListUpdate(&rig.list, 1);
    EXPECT_TRUE(w.questionListView()->usesThumbnailLayout());
    EXPECT_EQ(w.questionListView()->selectedIndex(), 0);
    EXPECT_EQ(labelText(w), QStringLiteral("Quiz Results"));
    w.handleQuestionListReset();
    EXPECT_FALSE(w.questionListView()->usesThumbnailLayout());

    // Without a reset in between, the layout must still follow the latest call, so 1 followed by 0
    // ends in compact rows.
    w.handleQuestionListUpdate(&rig.list, 1);
    w.handleQuestionListUpdate(&rig.list, 0);
    EXPECT_FALSE(w.questionListView()->usesThumbnailLayout());

    // A question added after the selected last one takes the selection along.
    w.handleQuestionListUpdate(&rig.list, 1);
    // Three questions put the selection on index 2. The fourth question makes the last index 3,
    // and the next update must move the selection there.
    w.handleSelectLastQuestion();
    rig.addQuestion();
    w.handleQuestionListUpdate(&rig.list, 1);
    EXPECT_EQ(w.questionListView()->selectedIndex(), 3);
    EXPECT_TRUE(w.questionListView()->usesThumbnailLayout());
}

TEST(QuizPreAuthoredWindow, ShareBoxHasNoRowAndSendsNothing)
{
    ShareCloudRig share;
    ASSERT_TRUE(share.started) << share.cloud.lastError();
    PreAuthoredRig rig;
    // A raw pointer into the share rig, which keeps ownership. The share rig is declared first and
    // so destroyed last, which keeps the core alive as long as the window.
    rig.toolbars.mainWindow.m_connectionManager = share.core.get();
    clsQuizWithPreAuthoredResultsWindow &w = *rig.window;

    expectGridWithoutShareRow(w, rig.grid());

    // On, off and on again gives a sharing window several occasions to send, and leaves the box
    // ticked so that turning it off below has something to do.
    w.shareCheckBox()->setChecked(true);
    w.shareCheckBox()->setChecked(false);
    w.shareCheckBox()->setChecked(true);
    w.turnOffQuizShareIfOn();
    EXPECT_FALSE(w.shareCheckBox()->isChecked());
    // Replies are children of the network manager that made them, so an empty search means that
    // none is pending here.
    EXPECT_TRUE(w.networkManager()->findChildren<QNetworkReply *>().isEmpty());

    // Silence alone would also be seen with a cloud that can't be reached. Two requests from the
    // classic window prove the path works, and a total of exactly two proves this window added
    // none.
    share.expectOnlyClassicShareRequests();
}

// ---- Question images of a resumed pre-created quiz

class QuizPreAuthoredImages : public ::testing::Test
{
protected:
    // The cloud is already running when this is called, because the share rig starts it in its
    // constructor. The fixed version makes the User-Agent header predictable, and a failed
    // assertion here keeps the test body from running.
    void SetUp() override
    {
        images.install(share.cloud);
        ASSERT_TRUE(share.started) << share.cloud.lastError();
        rig.window->setImageVersionSource([] { return QStringLiteral("9.4.2"); });
    }

    // The question only gets the address of its image. Whether the cloud can serve it depends on a
    // setImage call with the same name, so a name that was never set stands for a failing
    // download.
    clsQuestionResults *addQuestion(const std::string &imageName)
    {
        clsQuestionResults *question = rig.addQuestion();
        question->m_imageUrl = QString::fromStdString(share.cloud.baseUrl() + Images::path(imageName));
        return question;
    }
    // Names come in the order in which the cloud recorded the requests, so comparing the whole
    // vector checks order, repeats and omissions at once.
    std::vector<std::string> requestedNames() const
    {
        std::vector<std::string> names;
        for (const testcloud::TestCloudRequest &request : share.cloud.requests("GET", Images::IMAGE_GET))
            names.push_back(request.params.at("name"));
        return names;
    }
    // Null when the window has no such child, hence the assertions before its use.
    clsQuestionImageDownloader *downloader() const { return rig.window->findChild<clsQuestionImageDownloader *>(); }
    // Lets queued follow-ups run.
    static void settle()
    {
        // Follow-ups may queue further events, so one pass isn't enough. Twenty passes of about 5
        // ms at most keep the wait near 100 ms, and a pass ends early when nothing is pending.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // The order matters: the window rig is built last, when the cloud and core are up, and
    // destroyed first, before the cloud that its downloads talk to.
    ShareCloudRig share;
    Images images;
    PreAuthoredRig rig;
};

TEST_F(QuizPreAuthoredImages, FetchesEachImageInListOrderThenSignalsOnce)
{
    images.setImage("a.jpg", jpegBytes(240, 100));
    images.setImage("b.jpg", jpegBytes(60, 60));
    images.setImage("c.jpg", jpegBytes(300, 300));
    clsQuestionResults *a = addQuestion("a.jpg");
    clsQuestionResults *b = addQuestion("b.jpg");
    clsQuestionResults *c = addQuestion("c.jpg");
    // A question that has its image keeps it.
    QPixmap own(10, 10);
    own.fill(Qt::red);
    // At 10x10 it can't be mistaken for the 60x60 picture the cloud serves under b.jpg, so the
    // size checked at the end tells which one was kept.
    b->m_image = own;
    clsQuizWithPreAuthoredResultsWindow &w = *rig.window;
    QSignalSpy allDone(&w, &clsQuizWithPreAuthoredResultsWindow::on_allQuestoinImagesDownloaded);

    w.handleStartRetrieveQuestionImagesForPreAuthoredQuiz(&rig.list);
    EXPECT_EQ(w.questionList(), &rig.list);
    ASSERT_TRUE(waitUntil([&] { return allDone.size() == 1; }));
    // A second signal would come late, so the count is taken again after the queue has run.
    settle();
    EXPECT_EQ(allDone.size(), 1);

    // The image of b is requested although the question has one already; the answer just doesn't
    // replace it.
    EXPECT_EQ(requestedNames(), (std::vector<std::string>{"a.jpg", "b.jpg", "c.jpg"}));
    for (const testcloud::TestCloudRequest &request : share.cloud.requests("GET", Images::IMAGE_GET)) {
        EXPECT_EQ(request.header("User-Agent"), "Quorix Duruv 9.4.2");
        // Image requests must carry no authorization.
        EXPECT_EQ(request.header("Authorization"), "");
    }
    EXPECT_EQ(a->m_image.size(), QSize(240, 100));
    // Thumbnails keep the aspect ratio: 240x100 is halved to 120x50, and 300x300 below is
    // quartered to 75x75. Both fit a box of 120x75, the first limited by width, the second by
    // height.
    EXPECT_EQ(a->m_thumbnail.size(), QSize(120, 50));
    EXPECT_EQ(b->m_image.size(), QSize(10, 10));
    EXPECT_EQ(c->m_thumbnail.size(), QSize(75, 75));
}

TEST_F(QuizPreAuthoredImages, EmptyListFetchesAndSignalsNothing)
{
    QSignalSpy allDone(rig.window.get(), &clsQuizWithPreAuthoredResultsWindow::on_allQuestoinImagesDownloaded);
    // A run with nothing to fetch ends silently for an empty list and for null alike, so a caller
    // can't count on the signal in those cases.
    rig.window->handleStartRetrieveQuestionImagesForPreAuthoredQuiz(&rig.list);
    rig.window->handleStartRetrieveQuestionImagesForPreAuthoredQuiz(nullptr);
    settle();
    EXPECT_EQ(allDone.size(), 0);
    EXPECT_EQ(share.cloud.requestCount(), 0u);
}

TEST_F(QuizPreAuthoredImages, FailedImageEndsTheRunWithoutSignal)
{
    images.setImage("one.jpg", jpegBytes(40, 40));
    images.setImage("three.jpg", jpegBytes(40, 40));
    clsQuestionResults *first = addQuestion("one.jpg");
    clsQuestionResults *second = addQuestion("missing.jpg"); // 404 with a text body
    clsQuestionResults *third = addQuestion("three.jpg");
    QSignalSpy allDone(rig.window.get(), &clsQuizWithPreAuthoredResultsWindow::on_allQuestoinImagesDownloaded);
    // Has to exist before the run starts, because the logged failure is what the test waits for.
    LogCapture log;

    rig.window->handleStartRetrieveQuestionImagesForPreAuthoredQuiz(&rig.list);
    // No signal marks the end of a failed run, so the log line serves as the event to wait for.
    ASSERT_TRUE(
        waitUntil([&] { return log.contains(QtCriticalMsg, QStringLiteral("network request completed failed:")); }));
    settle();

    // The run stops at the failure: three.jpg is never requested, while the image that came in
    // before it stays with its question.
    EXPECT_EQ(requestedNames(), (std::vector<std::string>{"one.jpg", "missing.jpg"}));
    EXPECT_FALSE(first->m_image.isNull());
    EXPECT_TRUE(second->m_image.isNull());
    EXPECT_TRUE(third->m_image.isNull());
    EXPECT_EQ(allDone.size(), 0);
}

// The run goes on to the end of the list as it is when each image is in:
// false drops the last question once the first image is in, true adds one.
class QuizPreAuthoredImagesListChange : public QuizPreAuthoredImages, public ::testing::WithParamInterface<bool>
{};

TEST_P(QuizPreAuthoredImagesListChange, RunEndsAtTheListsNewEnd)
{
    images.setImage("p.jpg", jpegBytes(30, 30));
    images.setImage("q.jpg", jpegBytes(30, 30));
    images.setImage("r.jpg", jpegBytes(30, 30));
    images.setImage("s.jpg", jpegBytes(30, 30));
    addQuestion("p.jpg");
    clsQuestionResults *second = addQuestion("q.jpg");
    clsQuestionResults *third = addQuestion("r.jpg");
    QSignalSpy allDone(rig.window.get(), &clsQuizWithPreAuthoredResultsWindow::on_allQuestoinImagesDownloaded);
    const bool grows = GetParam();

    rig.window->handleStartRetrieveQuestionImagesForPreAuthoredQuiz(&rig.list);
    ASSERT_NE(downloader(), nullptr);
    auto *manager = downloader()->findChild<QNetworkAccessManager *>();
    ASSERT_NE(manager, nullptr);
    clsQuestionResults *added = nullptr;
    bool changed = false;
    // Connecting after the start is still in time, as replies are delivered through the event
    // loop, which runs in the wait below. The flag limits the change to the first reply, since the
    // signal comes once per reply.
    QObject::connect(manager, &QNetworkAccessManager::finished, manager, [&] {
        if (changed)
            return;
        changed = true;
        // Starting from p, q, r, growing makes the run fetch p, q, r, s, and shrinking ends it
        // after p, q. A run that fixed its length at the start would fetch three images in both
        // cases.
        if (grows)
            added = addQuestion("s.jpg");
        else
            rig.list.removeLast();
    });
    ASSERT_TRUE(waitUntil([&] { return allDone.size() == 1; }));
    settle();

    EXPECT_EQ(allDone.size(), 1);
    EXPECT_FALSE(second->m_image.isNull());
    if (grows) {
        EXPECT_EQ(requestedNames(), (std::vector<std::string>{"p.jpg", "q.jpg", "r.jpg", "s.jpg"}));
        ASSERT_NE(added, nullptr);
        EXPECT_FALSE(added->m_image.isNull());
    } else {
        EXPECT_EQ(requestedNames(), (std::vector<std::string>{"p.jpg", "q.jpg"}));
        // Still valid to read: dropping the question from the list removed only a pointer, and the
        // rig's records own the object.
        EXPECT_TRUE(third->m_image.isNull());
    }
}

INSTANTIATE_TEST_SUITE_P(ShrinkOrGrow, QuizPreAuthoredImagesListChange, ::testing::Bool());

TEST_F(QuizPreAuthoredImages, NewRunWhileAReplyIsOutstandingStartsOverWithTheNewList)
{
    images.setImage("old1.jpg", jpegBytes(20, 20));
    images.setImage("old2.jpg", jpegBytes(20, 20));
    images.setImage("new1.jpg", jpegBytes(50, 25));
    images.setImage("new2.jpg", jpegBytes(25, 50));
    clsQuestionResults *old1 = addQuestion("old1.jpg");
    addQuestion("old2.jpg");
    // A separate list with the same two pointers. Clearing the rig's list leaves it intact, and
    // the questions stay alive in the rig's records.
    QList<clsQuestionResults *> earlier = rig.list;
    rig.list.clear();
    clsQuestionResults *new1 = addQuestion("new1.jpg");
    clsQuestionResults *new2 = addQuestion("new2.jpg");
    QSignalSpy allDone(rig.window.get(), &clsQuizWithPreAuthoredResultsWindow::on_allQuestoinImagesDownloaded);

    // The first image of the earlier run never completes.
    share.cloud.queueFault("GET", Images::IMAGE_GET, testcloud::TestCloudFault::stalledBody());
    rig.window->handleStartRetrieveQuestionImagesForPreAuthoredQuiz(&earlier);
    // Without this wait the second start could come before old1.jpg reached the cloud, and the
    // list of requested names would vary from run to run.
    ASSERT_TRUE(share.cloud.waitForRequest("GET", Images::IMAGE_GET).has_value());
    ASSERT_NE(downloader(), nullptr);
    // The reply may be deleted or merely aborted by the new start. A QPointer can tell both apart
    // from a reply that is still running.
    QPointer<QNetworkReply> earlierReply = downloader()->findChild<QNetworkReply *>();
    ASSERT_FALSE(earlierReply.isNull());

    rig.window->handleStartRetrieveQuestionImagesForPreAuthoredQuiz(&rig.list);
    EXPECT_TRUE(earlierReply.isNull() || !earlierReply->isRunning()) << "the earlier run's reply is dropped";
    EXPECT_EQ(rig.window->questionList(), &rig.list);
    ASSERT_TRUE(waitUntil([&] { return allDone.size() == 1; }));
    settle();

    EXPECT_EQ(allDone.size(), 1);
    // The abandoned run got as far as old1.jpg, so old2.jpg must not show up, and the signal must
    // come once, for the new list only.
    EXPECT_EQ(requestedNames(), (std::vector<std::string>{"old1.jpg", "new1.jpg", "new2.jpg"}));
    EXPECT_EQ(new1->m_image.size(), QSize(50, 25));
    EXPECT_EQ(new2->m_image.size(), QSize(25, 50));
    EXPECT_TRUE(old1->m_image.isNull());
}

TEST_F(QuizPreAuthoredImages, BodyThatIsNoImageLeavesTheQuestionWithoutOneAndTheRunGoesOn)
{
    images.setImage("first.jpg", jpegBytes(40, 40));
    // Set like any picture, so the request itself succeeds and only the decoding fails. That is
    // why the run continues here but stops on a failed request.
    images.setImage("junk.jpg", "plain text, no picture");
    images.setImage("last.jpg", jpegBytes(30, 60));
    clsQuestionResults *first = addQuestion("first.jpg");
    clsQuestionResults *junk = addQuestion("junk.jpg");
    clsQuizWithPreAuthoredResultsWindow &w = *rig.window;
    w.handleQuestionListUpdate(&rig.list, 1);
    w.trayHandle()->click();
    clsVellQuestionListView *view = w.questionListView();
    ASSERT_TRUE(view->isVisible());
    // The list view counts a third row but has not laid it out yet.
    clsQuestionResults *last = addQuestion("last.jpg");
    view->handleCompressList(false);
    view->adjustListSize();
    ASSERT_EQ(view->rowCount(), 3);
    // Two rectangles before the run give the final count of 3 its meaning: the third can only come
    // from a layout done after this point.
    ASSERT_EQ(view->hitRects().size(), 2);
    QSignalSpy allDone(&w, &clsQuizWithPreAuthoredResultsWindow::on_allQuestoinImagesDownloaded);

    w.handleStartRetrieveQuestionImagesForPreAuthoredQuiz(&rig.list);
    ASSERT_TRUE(waitUntil([&] { return allDone.size() == 1; }));
    settle();

    EXPECT_EQ(requestedNames(), (std::vector<std::string>{"first.jpg", "junk.jpg", "last.jpg"}));
    EXPECT_EQ(first->m_image.size(), QSize(40, 40));
    // Neither a picture nor a thumbnail may be left behind by the bad body.
    EXPECT_TRUE(junk->m_image.isNull());
    EXPECT_TRUE(junk->m_thumbnail.isNull());
    EXPECT_EQ(last->m_image.size(), QSize(30, 60));
    // An arrived image has the visible list lay its rows out again.
    EXPECT_EQ(view->hitRects().size(), 3);
}

// ---- Question image window

TEST(QuizPreAuthoredWindow, DoubleClickOpensOneImageWindowThatClosesWithTheQuizWindow)
{
    // Held by pointer so that the test can destroy the quiz window midway.
    auto rig = std::make_unique<PreAuthoredRig>();
    clsQuizWithPreAuthoredResultsWindow &w = *rig->window;
    rig->addQuestion(); // no image
    // The two sizes are each other's transpose, so the size alone shows which question's picture
    // is on display.
    rig->addQuestion()->m_image = QPixmap(40, 30);
    rig->addQuestion()->m_image = QPixmap(30, 40);
    w.handleQuestionListUpdate(&rig->list, 1);
    clsVellQuestionListView *view = w.questionListView();

    // The signal counts questions from 1. Question 1 has no image, and 0 and 4 lie just outside
    // the range 1 to 3.
    for (int ignored : {1, 0, 4}) {
        emit view->on_currentSelectionDoubleClicked(ignored);
        EXPECT_EQ(w.getQuestionImageWindow(), nullptr) << ignored;
    }
    emit view->on_currentSelectionDoubleClicked(2);
    QPointer<clsQuestionImageWindow> first = w.getQuestionImageWindow();
    ASSERT_FALSE(first.isNull());
    EXPECT_TRUE(first->isVisible());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Question 2 - Image"));
    emit view->on_currentSelectionDoubleClicked(3);
    // The open window is reused: same object, new title and picture.
    EXPECT_EQ(w.getQuestionImageWindow(), first.data());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Question 3 - Image"));
    EXPECT_EQ(first->image().size(), QSize(30, 40));
    // A question without an image leaves the open window as it was, rather than closing or
    // emptying it.
    emit view->on_currentSelectionDoubleClicked(1);
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Question 3 - Image"));

    // Closed by the user: forgotten and gone; the next double-click opens a new one.
    first->close();
    // The quiz window forgets the pointer at once, while the object itself goes only when deferred
    // deletes are flushed.
    EXPECT_EQ(w.getQuestionImageWindow(), nullptr);
    flushDeferredDeletes();
    EXPECT_TRUE(first.isNull());
    emit view->on_currentSelectionDoubleClicked(2);
    QPointer<clsQuestionImageWindow> second = w.getQuestionImageWindow();
    ASSERT_FALSE(second.isNull());
    w.handleDestroyQuestionImageWindow();
    EXPECT_EQ(w.getQuestionImageWindow(), nullptr);
    EXPECT_FALSE(second->isVisible());
    flushDeferredDeletes();
    EXPECT_TRUE(second.isNull());

    // Only the toolbar's own window (instance 0) opens one.
    {
        // Instance 1 shows the same questions, so question 2 has an image and only the instance
        // number can explain the refusal.
        clsQuizWithPreAuthoredResultsWindow compare(nullptr, 1, nullptr);
        compare.handleQuestionListUpdate(&rig->list, 1);
        LogCapture log;
        emit compare.questionListView()->on_currentSelectionDoubleClicked(2);
        EXPECT_EQ(compare.getQuestionImageWindow(), nullptr);
        EXPECT_TRUE(log.contains(QtWarningMsg, QStringLiteral("Should not get here!")));
    }

    // Destroying the quiz window closes its image window.
    emit view->on_currentSelectionDoubleClicked(3);
    QPointer<clsQuestionImageWindow> third = w.getQuestionImageWindow();
    ASSERT_FALSE(third.isNull());
    // From here on w and view refer to destroyed objects; only the QPointer may still be read.
    rig.reset();
    flushDeferredDeletes();
    EXPECT_TRUE(third.isNull());
}
