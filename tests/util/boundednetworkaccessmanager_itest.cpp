// The manager every request goes through, against the loopback cloud: an
// answer past its bound or its deadline, headers included, is aborted as a
// failed request, an
// answer at the bound is read whole, and a redirect to another origin is not
// followed; an endless answer waits in the read buffer while the reply's thread
// is busy; on a worker thread the reply is cut and told there.

#include "support/LongAnswerCases.h"
#include "support/testcloud/TestCloud.h"
#include "util/BoundedNetworkAccessManager.h"

#include <gtest/gtest.h>

#include <QNetworkReply>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <atomic>
#include <chrono>
#include <memory>
#include <string>
#include <thread>

namespace {

using testcloud::TestCloud;
using testcloud::TestCloudFault;
using testcloud::TestCloudReply;
using Cut = BoundedNetworkAccessManager::Cut;

constexpr int kAnswerWaitMs = 60000; // a guard against a hang only
constexpr qint64 kLimitBytes = 64 * 1024;
const char kPath[] = "/answers/a";
// A few times the read buffer of kLimitBytes (the bound and its slack of a
// few megabytes), coarse as memory figures are.
constexpr qint64 kBusyGrowthBoundBytes = 32 * 1024 * 1024;

struct Outcome
{
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    Cut cut = Cut::None;
    qint64 bodyBytes = 0;
};

class BoundedAnswers : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cloud.setReply("GET", kPath, TestCloudReply::json(200, std::string(kLimitBytes, ' ') + "{}"));
        ASSERT_TRUE(cloud.start()) << cloud.lastError();
        manager.setDefaultAnswerLimit(kLimitBytes + 2);
        manager.setDefaultAnswerDeadline(kAnswerWaitMs);
    }

    QUrl url(const TestCloud &where) const { return QUrl(QString::fromStdString(where.baseUrl() + kPath)); }

    static Outcome fetch(QNetworkAccessManager &through, const QNetworkRequest &request)
    {
        std::unique_ptr<QNetworkReply> reply(through.get(request));
        if (!reply->isFinished())
            QSignalSpy(reply.get(), &QNetworkReply::finished).wait(kAnswerWaitMs * 2);
        EXPECT_TRUE(reply->isFinished());
        Outcome out;
        out.error = reply->error();
        out.cut = BoundedNetworkAccessManager::cutOf(reply.get());
        out.bodyBytes = reply->readAll().size();
        return out;
    }

    TestCloud cloud;
    BoundedNetworkAccessManager manager;
};

TEST_F(BoundedAnswers, AnAnswerPastItsBoundOrDeadlineIsCutAndTheNextGoesOn)
{
    const struct
    {
        const char *name;
        TestCloudFault fault;
        int deadlineMs; // 0: the manager's default
        QNetworkReply::NetworkError error;
        Cut cut;
    } rows[] = {
        {"at the bound", TestCloudFault::delayed(std::chrono::milliseconds(0)), 0, QNetworkReply::NoError, Cut::None},
        {"announced past the bound", TestCloudFault::oversizedBody(kLimitBytes + 3), 0,
         QNetworkReply::OperationCanceledError, Cut::TooLarge},
        {"endless, no length", TestCloudFault::endlessBody(), 0, QNetworkReply::OperationCanceledError, Cut::TooLarge},
        {"never whole", TestCloudFault::stalledBody(), 300, QNetworkReply::OperationCanceledError, Cut::Deadline},
        {"headers past their bound",
         TestCloudFault::longHeaders(BoundedNetworkAccessManager::HEADER_LIMIT_BYTES + 2048), 0,
         QNetworkReply::OperationCanceledError, Cut::TooLarge},
        {"headers a byte at a time, never whole", TestCloudFault::endlessHeaders(1, std::chrono::milliseconds(20)), 300,
         QNetworkReply::OperationCanceledError, Cut::Deadline},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        cloud.queueFault("GET", kPath, row.fault);
        QNetworkRequest request(url(cloud));
        if (row.deadlineMs > 0)
            BoundedNetworkAccessManager::setAnswerDeadline(request, row.deadlineMs);
        const Outcome cut = fetch(manager, request);
        EXPECT_EQ(cut.error, row.error);
        EXPECT_EQ(cut.cut, row.cut);
        if (row.cut == Cut::None) {
            EXPECT_EQ(cut.bodyBytes, kLimitBytes + 2);
        }

        const Outcome next = fetch(manager, QNetworkRequest(url(cloud)));
        EXPECT_EQ(next.error, QNetworkReply::NoError);
        EXPECT_EQ(next.bodyBytes, kLimitBytes + 2);
    }
}

// While the reply's thread is busy elsewhere and takes nothing, the network
// thread holds no more of an endless answer than the reply's read buffer,
// whether the request starts at once (GET) or, having a body, from the event
// loop (POST); the answer is cut once the thread is back.
TEST_F(BoundedAnswers, AnEndlessAnswerWaitsInTheReadBufferWhileTheRepliesThreadIsBusy)
{
    for (const char *method : {"GET", "POST"}) {
        SCOPED_TRACE(method);
        cloud.setReply(method, kPath, TestCloudReply::json(200, "{}"));
        cloud.queueFault(method, kPath, TestCloudFault::endlessBody());
        const auto memory = watchMemoryDroppingConnectionsOf(cloud);
        QNetworkRequest request(url(cloud));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
        std::unique_ptr<QNetworkReply> reply(std::string(method) == "GET" ? manager.get(request)
                                                                          : manager.post(request, "{}"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !cloud.requests(method, kPath).empty(); }, kAnswerWaitMs));
        // Busy: no event is handled until the memory has passed the bound, or
        // long enough for a network thread reading without end to pass it.
        const auto busyUntil = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (memory->peakGrowthBytes() < kBusyGrowthBoundBytes && std::chrono::steady_clock::now() < busyUntil)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        EXPECT_LT(memory->peakGrowthBytes(), kBusyGrowthBoundBytes);

        if (!reply->isFinished())
            QSignalSpy(reply.get(), &QNetworkReply::finished).wait(kAnswerWaitMs);
        EXPECT_EQ(BoundedNetworkAccessManager::cutOf(reply.get()), Cut::TooLarge);
    }
}

// A request's own bound replaces the manager's: a download's allowed size.
TEST_F(BoundedAnswers, ARequestsOwnBoundReplacesTheDefault)
{
    QNetworkRequest request(url(cloud));
    BoundedNetworkAccessManager::setAnswerLimit(request, kLimitBytes);
    EXPECT_EQ(fetch(manager, request).cut, Cut::TooLarge);
    BoundedNetworkAccessManager::setAnswerLimit(request, 4 * kLimitBytes);
    manager.setDefaultAnswerLimit(kLimitBytes);
    EXPECT_EQ(fetch(manager, request).error, QNetworkReply::NoError);
}

TEST_F(BoundedAnswers, ARedirectToAnotherOriginIsNotFollowed)
{
    TestCloud other;
    other.setReply("GET", kPath, TestCloudReply::json(200, "{}"));
    ASSERT_TRUE(other.start()) << other.lastError();

    cloud.queueFault("GET", kPath, TestCloudFault::redirectTo(url(other).toString().toStdString()));
    EXPECT_EQ(fetch(manager, QNetworkRequest(url(cloud))).error, QNetworkReply::InsecureRedirectError);
    EXPECT_TRUE(other.requests().empty()) << "the other origin was asked";

    cloud.queueFault("GET", kPath, TestCloudFault::redirectTo(url(cloud).toString().toStdString()));
    const Outcome followed = fetch(manager, QNetworkRequest(url(cloud)));
    EXPECT_EQ(followed.error, QNetworkReply::NoError);
    EXPECT_EQ(followed.bodyBytes, kLimitBytes + 2);
    other.stop();
}

// A manager made on a worker thread arms its replies there: the endless
// answer is cut and its finish told on that thread.
TEST_F(BoundedAnswers, AReplyOfAWorkerThreadIsCutOnThatThread)
{
    cloud.queueFault("GET", kPath, TestCloudFault::endlessBody());
    QThread worker;
    auto *context = new QObject;
    context->moveToThread(&worker);
    QObject::connect(&worker, &QThread::finished, context, &QObject::deleteLater);
    worker.start();
    // Written on the worker before `done`, read here after it.
    Outcome outcome;
    QThread *finishedOn = nullptr;
    std::atomic_bool done{false};
    const QUrl address = url(cloud);
    QMetaObject::invokeMethod(context, [&, context] {
        auto *threadManager = new BoundedNetworkAccessManager(context);
        threadManager->setDefaultAnswerLimit(kLimitBytes);
        QNetworkReply *reply = threadManager->get(QNetworkRequest(address));
        QObject::connect(reply, &QNetworkReply::finished, reply, [&, reply] {
            outcome.error = reply->error();
            outcome.cut = BoundedNetworkAccessManager::cutOf(reply);
            finishedOn = QThread::currentThread();
            reply->deleteLater();
            done = true;
        });
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return done.load(); }, kAnswerWaitMs));
    worker.quit();
    worker.wait();
    EXPECT_EQ(outcome.error, QNetworkReply::OperationCanceledError);
    EXPECT_EQ(outcome.cut, Cut::TooLarge);
    EXPECT_EQ(finishedOn, &worker);
}

} // namespace
