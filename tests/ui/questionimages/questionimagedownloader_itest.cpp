// Question-image downloads against the loopback cloud: the requests on the
// wire with their User-Agent, one at a time over a resumed class, the images
// stored on the questions they were asked for, and the end signals.

#include "data/clsQuestionResults.h"
#include "support/JpegBytes.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "support/testcloud/TestCloud.h"
#include "support/testcloud/TestCloudQuestionImages.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/results/IQuestionImageOwner.h"
#include "ui/results/clsQuestionImageDownloader.h"

#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

namespace {

using Images = testcloud::TestCloudQuestionImages;

class RecordingImageOwner : public IQuestionImageOwner
{
public:
    void setQuestionList(QList<clsQuestionResults *> *questionList) override { list = questionList; }
    clsVellQuestionListView *getQuestionListView() const override { return nullptr; }
    QList<clsQuestionResults *> *list = nullptr;
};

class QuestionImageDownloads : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
        images.install(cloud);
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        downloader =
            std::make_unique<clsQuestionImageDownloader>(&owner, nullptr, [] { return QStringLiteral("9.4.2"); });
    }

    void TearDown() override
    {
        downloader.reset();
        qDeleteAll(questions);
    }

    clsQuestionResults *addQuestion(const std::string &imageName, const clsUPixmap &image = clsUPixmap())
    {
        auto *question = new clsQuestionResults(image, int(questions.size()) + 1, false, QString());
        question->m_imageUrl = QString::fromStdString(cloud.baseUrl() + Images::path(imageName));
        questions << question;
        return question;
    }

    std::vector<testcloud::TestCloudRequest> imageRequests() const { return cloud.requests("GET", Images::IMAGE_GET); }

    // Waits until the downloader's access manager has handed on `count` replies.
    bool waitForReplies(int count)
    {
        if (!waitUntil([&] { return downloader->findChild<QNetworkAccessManager *>() != nullptr; }))
            return false;
        if (!finished)
            finished = std::make_unique<QSignalSpy>(downloader->findChild<QNetworkAccessManager *>(),
                                                    &QNetworkAccessManager::finished);
        return waitUntil([&] { return finished->size() >= count; });
    }

    // Lets queued follow-ups run.
    static void settle()
    {
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    testcloud::TestCloud cloud;
    Images images;
    RecordingImageOwner owner;
    std::unique_ptr<clsQuestionImageDownloader> downloader;
    std::unique_ptr<QSignalSpy> finished;
    QList<clsQuestionResults *> questions;
};

TEST_F(QuestionImageDownloads, ResumedClassFetchesEachImageInTurnThenSignalsOnce)
{
    images.setImage("a.jpg", jpegBytes(240, 100));
    images.setImage("b.jpg", jpegBytes(60, 60));
    images.setImage("c.jpg", jpegBytes(300, 300));
    addQuestion("a.jpg");
    addQuestion("b.jpg");
    addQuestion("c.jpg");
    QSignalSpy allDone(downloader.get(), &clsQuestionImageDownloader::on_allQuestoinImagesDownloadedForResumedSession);

    downloader->handleStartRetrieveQuestionImagesForResumedClass(&questions);
    EXPECT_EQ(owner.list, &questions);
    // When each reply was handed on; the next request must arrive after it.
    auto *manager = downloader->findChild<QNetworkAccessManager *>();
    ASSERT_NE(manager, nullptr);
    std::vector<std::chrono::steady_clock::time_point> completedAt;
    QObject::connect(manager, &QNetworkAccessManager::finished, manager,
                     [&] { completedAt.push_back(std::chrono::steady_clock::now()); });
    ASSERT_TRUE(waitUntil([&] { return allDone.size() == 1; }));
    settle();
    EXPECT_EQ(allDone.size(), 1);

    const auto requests = imageRequests();
    ASSERT_EQ(requests.size(), 3u);
    ASSERT_EQ(completedAt.size(), 3u);
    const char *names[] = {"a.jpg", "b.jpg", "c.jpg"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(requests[i].params.at("name"), names[i]);
        EXPECT_EQ(requests[i].header("User-Agent"), "Quorix Duruv 5.0.4");
        if (i > 0) {
            EXPECT_GT(requests[i].receivedSteady, completedAt[i - 1]) << "request " << i << " before reply " << i - 1;
        }
    }
    EXPECT_EQ(questions[0]->m_image.size(), QSize(240, 100));
    EXPECT_EQ(questions[0]->m_thumbnail.size(), QSize(120, 50));
    EXPECT_EQ(questions[1]->m_thumbnail.size(), QSize(75, 75));
    EXPECT_EQ(questions[2]->m_image.size(), QSize(300, 300));
}

TEST_F(QuestionImageDownloads, ResumedClassWithoutQuestionsSendsAndSignalsNothing)
{
    QSignalSpy allDone(downloader.get(), &clsQuestionImageDownloader::on_allQuestoinImagesDownloadedForResumedSession);
    downloader->handleStartRetrieveQuestionImagesForResumedClass(&questions);
    downloader->handleStartRetrieveQuestionImagesForResumedClass(nullptr);
    settle();
    EXPECT_EQ(downloader->resumedImageCount(), 0);
    EXPECT_EQ(allDone.size(), 0);
    EXPECT_EQ(cloud.requestCount(), 0u);
    EXPECT_EQ(downloader->findChild<QNetworkAccessManager *>(), nullptr);
}

TEST_F(QuestionImageDownloads, KeepsExistingImagesAndPassesOverUnusableReplies)
{
    images.setImage("own.jpg", jpegBytes(200, 200));
    images.setImage("garbage.jpg", "this is not a picture");
    images.setImage("empty.jpg", "");
    images.setImage("good.jpg", jpegBytes(100, 50));
    QPixmap own(10, 10);
    own.fill(Qt::red);
    clsQuestionResults *captured = addQuestion("own.jpg", clsUPixmap(own));
    const qint64 ownKey = captured->m_image.cacheKey();
    clsQuestionResults *garbage = addQuestion("garbage.jpg");
    clsQuestionResults *empty = addQuestion("empty.jpg");
    clsQuestionResults *good = addQuestion("good.jpg");
    QSignalSpy allDone(downloader.get(), &clsQuestionImageDownloader::on_allQuestoinImagesDownloadedForResumedSession);

    downloader->handleStartRetrieveQuestionImagesForResumedClass(&questions);
    ASSERT_TRUE(waitUntil([&] { return allDone.size() == 1; }));

    EXPECT_EQ(imageRequests().size(), 4u);
    EXPECT_EQ(captured->m_image.cacheKey(), ownKey);
    EXPECT_EQ(captured->m_image.size(), QSize(10, 10));
    EXPECT_TRUE(garbage->m_image.isNull());
    EXPECT_TRUE(garbage->m_thumbnail.isNull());
    EXPECT_TRUE(empty->m_image.isNull());
    EXPECT_EQ(good->m_image.size(), QSize(100, 50));
}

TEST_F(QuestionImageDownloads, AQuestionWithoutAnImageAddressIsPassedOverAndTheLaterImagesStillLoad)
{
    images.setImage("first.jpg", jpegBytes(40, 40));
    images.setImage("last.jpg", jpegBytes(80, 40));
    clsQuestionResults *first = addQuestion("first.jpg");
    for (const QString &address : {QString(), QStringLiteral("  ")})
        addQuestion(std::string())->m_imageUrl = address;
    clsQuestionResults *last = addQuestion("last.jpg");
    QSignalSpy allDone(downloader.get(), &clsQuestionImageDownloader::on_allQuestoinImagesDownloadedForResumedSession);

    downloader->handleStartRetrieveQuestionImagesForResumedClass(&questions);
    ASSERT_TRUE(waitUntil([&] { return allDone.size() == 1; }))
        << "the run stopped at question " << downloader->resumedImageIndex() + 1;
    settle();

    EXPECT_EQ(allDone.size(), 1);
    EXPECT_EQ(imageRequests().size(), 2u);
    EXPECT_EQ(first->m_image.size(), QSize(40, 40));
    EXPECT_EQ(last->m_image.size(), QSize(80, 40));
    EXPECT_TRUE(questions[1]->m_image.isNull());
    EXPECT_TRUE(questions[2]->m_image.isNull());
}

TEST_F(QuestionImageDownloads, NetworkErrorEndsResumedSequenceWithoutSignal)
{
    images.setImage("one.jpg", jpegBytes(40, 40));
    images.setImage("three.jpg", jpegBytes(40, 40));
    addQuestion("one.jpg");
    addQuestion("missing.jpg"); // 404
    clsQuestionResults *third = addQuestion("three.jpg");
    QSignalSpy allDone(downloader.get(), &clsQuestionImageDownloader::on_allQuestoinImagesDownloadedForResumedSession);
    LogCapture log;

    downloader->handleStartRetrieveQuestionImagesForResumedClass(&questions);
    ASSERT_TRUE(waitForReplies(2));
    settle();

    EXPECT_EQ(imageRequests().size(), 2u);
    EXPECT_EQ(downloader->resumedImageIndex(), 1);
    EXPECT_TRUE(third->m_image.isNull());
    EXPECT_EQ(allDone.size(), 0);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("network request completed failed:")));
}

TEST_F(QuestionImageDownloads, PusherEventDownloadCarriesVersionAndAlwaysSignals)
{
    struct Case
    {
        const char *name;
        bool served;
    };
    for (const Case &c : {Case{"pushed.jpg", true}, Case{"gone.jpg", false}}) {
        SCOPED_TRACE(c.name);
        cloud.clearRequests();
        if (c.served) {
            images.setImage(c.name, jpegBytes(90, 30));
        }
        clsQuestionResults *question = addQuestion(c.name);
        QSignalSpy done(downloader.get(),
                        &clsQuestionImageDownloader::on_questionImageDownloadedForQuestionFromPusherEvent);

        downloader->handleStartRetrieveQuestionImageForQuestionFromPusherEvent(question);
        EXPECT_TRUE(downloader->isPusherImagePending());
        ASSERT_TRUE(waitUntil([&] { return done.size() == 1; }));

        EXPECT_FALSE(downloader->isPusherImagePending());
        const auto requests = imageRequests();
        ASSERT_EQ(requests.size(), 1u);
        EXPECT_EQ(requests[0].header("User-Agent"), "Quorix Duruv 9.4.2");
        if (c.served) {
            EXPECT_EQ(question->m_image.size(), QSize(90, 30));
            EXPECT_EQ(question->m_thumbnail.size(), QSize(120, 40));
        } else {
            EXPECT_TRUE(question->m_image.isNull());
        }
    }
}

TEST_F(QuestionImageDownloads, StalledImageFailsAtTheTransferTimeOut)
{
    EXPECT_EQ(downloader->transferTimeout(), 30000);
    downloader->setTransferTimeout(300);
    images.setImage("stalled.jpg", jpegBytes(40, 40));
    images.setImage("next.jpg", jpegBytes(50, 25));
    clsQuestionResults *stalled = addQuestion("stalled.jpg");
    clsQuestionResults *next = addQuestion("next.jpg");
    QSignalSpy done(downloader.get(),
                    &clsQuestionImageDownloader::on_questionImageDownloadedForQuestionFromPusherEvent);
    LogCapture log;

    // A pushed image that never arrives still ends with the signal, and the
    // next one is fetched and stored.
    cloud.queueFault("GET", Images::IMAGE_GET, testcloud::TestCloudFault::stalledBody());
    downloader->handleStartRetrieveQuestionImageForQuestionFromPusherEvent(stalled);
    ASSERT_TRUE(waitUntil([&] { return done.size() == 1; }));
    EXPECT_FALSE(downloader->isPusherImagePending());
    EXPECT_TRUE(stalled->m_image.isNull());
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("network request completed failed:")));

    downloader->handleStartRetrieveQuestionImageForQuestionFromPusherEvent(next);
    ASSERT_TRUE(waitUntil([&] { return done.size() == 2; }));
    EXPECT_EQ(next->m_image.size(), QSize(50, 25));
    EXPECT_EQ(imageRequests().size(), 2u);
}

TEST_F(QuestionImageDownloads, NullPusherQuestionIsLoggedAndIgnored)
{
    QSignalSpy done(downloader.get(),
                    &clsQuestionImageDownloader::on_questionImageDownloadedForQuestionFromPusherEvent);
    LogCapture log;
    downloader->handleStartRetrieveQuestionImageForQuestionFromPusherEvent(nullptr);
    settle();
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("Encountered NULL. question is null.")));
    EXPECT_FALSE(downloader->isPusherImagePending());
    EXPECT_EQ(done.size(), 0);
    EXPECT_EQ(cloud.requestCount(), 0u);
}

TEST_F(QuestionImageDownloads, PusherDownloadBesideResumedSequenceGoesToItsOwnQuestion)
{
    images.setImage("r1.jpg", jpegBytes(20, 20));
    images.setImage("r2.jpg", jpegBytes(30, 30));
    images.setImage("p.jpg", jpegBytes(50, 25));
    clsQuestionResults *r1 = addQuestion("r1.jpg");
    clsQuestionResults *r2 = addQuestion("r2.jpg");
    QList<clsQuestionResults *> resumed = questions;
    clsQuestionResults *pushed = addQuestion("p.jpg");
    QSignalSpy allDone(downloader.get(), &clsQuestionImageDownloader::on_allQuestoinImagesDownloadedForResumedSession);
    QSignalSpy pushDone(downloader.get(),
                        &clsQuestionImageDownloader::on_questionImageDownloadedForQuestionFromPusherEvent);

    downloader->handleStartRetrieveQuestionImagesForResumedClass(&resumed);
    downloader->handleStartRetrieveQuestionImageForQuestionFromPusherEvent(pushed);
    ASSERT_TRUE(waitUntil([&] { return allDone.size() == 1 && pushDone.size() == 1; }));

    EXPECT_EQ(r1->m_image.size(), QSize(20, 20));
    EXPECT_EQ(r2->m_image.size(), QSize(30, 30));
    EXPECT_EQ(pushed->m_image.size(), QSize(50, 25));
}

TEST_F(QuestionImageDownloads, NewRunDropsTheEarlierOneAndEndsOnce)
{
    // Where the earlier run stands when the new one starts: its reply stalled
    // on the wire, or just answered with its next request about to go out.
    for (const bool stalled : {true, false}) {
        SCOPED_TRACE(stalled ? "earlier reply stalled" : "earlier reply answered");
        cloud.clearRequests();
        downloader =
            std::make_unique<clsQuestionImageDownloader>(&owner, nullptr, [] { return QStringLiteral("9.4.2"); });
        for (const char *name : {"old1.jpg", "old2.jpg", "new1.jpg", "new2.jpg"})
            images.setImage(name, jpegBytes(20, 20));
        qDeleteAll(questions);
        questions.clear();
        clsQuestionResults *old1 = addQuestion("old1.jpg");
        addQuestion("old2.jpg");
        QList<clsQuestionResults *> earlier = questions;
        questions.clear();
        clsQuestionResults *new1 = addQuestion("new1.jpg");
        clsQuestionResults *new2 = addQuestion("new2.jpg");
        questions << earlier;
        QList<clsQuestionResults *> later{new1, new2};
        QSignalSpy allDone(downloader.get(),
                           &clsQuestionImageDownloader::on_allQuestoinImagesDownloadedForResumedSession);

        if (stalled)
            cloud.queueFault("GET", Images::IMAGE_GET, testcloud::TestCloudFault::stalledBody());
        downloader->handleStartRetrieveQuestionImagesForResumedClass(&earlier);
        auto *manager = downloader->findChild<QNetworkAccessManager *>();
        ASSERT_NE(manager, nullptr);
        if (stalled) {
            ASSERT_TRUE(cloud.waitForRequest("GET", Images::IMAGE_GET).has_value());
            downloader->handleStartRetrieveQuestionImagesForResumedClass(&later);
        } else {
            // Runs after the downloader has taken the answer in.
            QObject::connect(manager, &QNetworkAccessManager::finished, manager, [&] {
                if (owner.list == &earlier)
                    downloader->handleStartRetrieveQuestionImagesForResumedClass(&later);
            });
        }
        EXPECT_EQ(owner.list, stalled ? &later : &earlier);
        ASSERT_TRUE(waitUntil([&] { return allDone.size() >= 1; }));
        // Every reply handed on, then their follow-ups run.
        ASSERT_TRUE(waitUntil([&] {
            const auto replies = manager->findChildren<QNetworkReply *>();
            return std::all_of(replies.begin(), replies.end(), [](QNetworkReply *r) { return r->isFinished(); });
        }));
        settle();

        EXPECT_EQ(allDone.size(), 1);
        std::vector<std::string> names;
        for (const testcloud::TestCloudRequest &request : imageRequests())
            names.push_back(request.params.at("name"));
        EXPECT_EQ(names, (std::vector<std::string>{"old1.jpg", "new1.jpg", "new2.jpg"}));
        EXPECT_EQ(old1->m_image.isNull(), stalled);
        EXPECT_EQ(new1->m_image.size(), QSize(20, 20));
        EXPECT_EQ(new2->m_image.size(), QSize(20, 20));
    }
}

TEST(QuestionImageUserAgent, FallsBackWithoutMainWindowOrVersion)
{
    ASSERT_EQ(MainWindow::g_singleton, nullptr);
    EXPECT_EQ(clsQuestionImageDownloader::versionFromMainWindow(), QString());
    clsQuestionImageDownloader fromMainWindow(nullptr);
    EXPECT_EQ(fromMainWindow.pusherUserAgent(), QStringLiteral("Quorix Duruv 7.2.0"));
    clsQuestionImageDownloader withVersion(nullptr, nullptr, [] { return QStringLiteral("8.1.0"); });
    EXPECT_EQ(withVersion.pusherUserAgent(), QStringLiteral("Quorix Duruv 8.1.0"));
}

} // namespace
