// Pacing of the grade's uploads on a test clock: which change starts at once,
// which waits and for how long, what each deferral releases, the reports the
// question record hears, and what a grade destroyed with waiting uploads does.
// The changes carry no answers, so starting one sends nothing.

#include "data/clsQuestionGrade.h"
#include "data/clsQuestionGradeSynchronizer.h"
#include "data/clsQuestionResults.h"
#include "support/LogCapture.h"
#include "util/clsUPixmap.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <memory>
#include <vector>

namespace {

using QT = clsQuestionTypes;

class GradePacing : public ::testing::Test
{
protected:
    void SetUp() override { useGrade(std::make_unique<clsQuestionGrade>(nullptr, nullptr, nullptr, nullptr)); }
    void TearDown() override
    {
        // The released uploads go with the next turn of the event loop.
        grade.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void useGrade(std::unique_ptr<clsQuestionGrade> g)
    {
        grade = std::move(g);
        grade->setSyncClock([this] { return now; });
        grade->setSyncDeferral([this](qint64 delay) { deferrals.push_back({now + delay, delay}); });
    }

    // One grading change with nothing to send.
    void change(bool isOther = false, bool isRevert = false)
    {
        grade->sync(question.get(), {}, {}, QString(), false, isOther, false, isRevert, false);
    }

    // Moves the clock to the earliest armed deferral and lets it fire.
    void fireNext()
    {
        ASSERT_FALSE(deferrals.empty());
        auto earliest = std::min_element(deferrals.begin(), deferrals.end(),
                                         [](const Deferral &a, const Deferral &b) { return a.due < b.due; });
        const Deferral d = *earliest;
        deferrals.erase(earliest);
        now = d.due;
        grade->handleRetryNextSync();
    }

    std::vector<qint64> startTimes() const
    {
        std::vector<qint64> times;
        for (int i = 0; i < grade->m_synchronizers.size(); ++i)
            times.push_back(grade->syncStartedAtMs(i));
        return times;
    }

    std::vector<qint64> delays() const
    {
        std::vector<qint64> out;
        for (const Deferral &d : deferrals)
            out.push_back(d.delay);
        return out;
    }

    struct Deferral
    {
        qint64 due;
        qint64 delay;
    };

    std::unique_ptr<clsQuestionResults> question =
        std::make_unique<clsQuestionResults>(clsUPixmap(), 1, false, QStringLiteral("Question 1"), nullptr);
    std::unique_ptr<clsQuestionGrade> grade;
    qint64 now = 0;
    std::vector<Deferral> deferrals;
};

TEST_F(GradePacing, TheFirstChangeStartsAtOnceAndTheNextWaitsTheRestOfTheInterval)
{
    change();
    ASSERT_EQ(grade->m_synchronizers.size(), 1);
    EXPECT_TRUE(grade->m_syncTimer.isValid());
    EXPECT_EQ(grade->m_synchronizers[0]->m_referenceIndex, 0);
    EXPECT_EQ(startTimes(), std::vector<qint64>({0}));

    now = 500;
    change();
    EXPECT_EQ(grade->m_synchronizers[1]->m_referenceIndex, 1);
    EXPECT_EQ(startTimes(), std::vector<qint64>({0, -1}));
    EXPECT_EQ(delays(), std::vector<qint64>({1500}));

    LogCapture log(LogCapture::Warnings);
    fireNext();
    EXPECT_EQ(startTimes(), std::vector<qint64>({0, 2000}));
    EXPECT_TRUE(deferrals.empty());
    // The first upload, started at 0 ms, is not started again.
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

TEST_F(GradePacing, AChangeAfterTheIntervalStartsAtOnce)
{
    change();
    now = 2000;
    change();
    now = 2500;
    change();
    EXPECT_EQ(startTimes(), std::vector<qint64>({0, 2000, -1}));
    EXPECT_EQ(delays(), std::vector<qint64>({1500}));
}

TEST_F(GradePacing, QuizQuestionsPaceByThreeSeconds)
{
    useGrade(std::make_unique<clsQuestionGrade>(nullptr, nullptr, nullptr, nullptr));
    grade->m_isQuiz = true;
    change();
    now = 1200;
    change();
    EXPECT_EQ(delays(), std::vector<qint64>({1800}));
    fireNext();
    EXPECT_EQ(startTimes(), std::vector<qint64>({0, 3000}));
    now = 6000;
    change();
    EXPECT_EQ(startTimes(), std::vector<qint64>({0, 3000, 6000}));
}

TEST_F(GradePacing, ThreeQuickChangesAreReleasedOneByOne)
{
    change();
    now = 3;
    change();
    now = 5;
    change();
    EXPECT_EQ(startTimes(), std::vector<qint64>({0, -1, -1}));
    EXPECT_EQ(delays(), std::vector<qint64>({1997, 2000}));
    EXPECT_EQ(grade->waitingSyncCount(), 2);

    // The second's deferral releases the second and arms a follow-up.
    fireNext();
    EXPECT_EQ(now, 2000);
    EXPECT_EQ(startTimes(), std::vector<qint64>({0, 2000, -1}));
    EXPECT_EQ(delays(), std::vector<qint64>({2000, 2000}));

    // The third's own deferral releases it; nothing is left waiting.
    LogCapture log;
    fireNext();
    EXPECT_EQ(now, 2005);
    EXPECT_EQ(startTimes(), std::vector<qint64>({0, 2000, 2005}));
    EXPECT_TRUE(log.has("handleRetryNextSync finished spate of deferrals"));

    // The follow-up finds nothing to do.
    fireNext();
    EXPECT_EQ(startTimes(), std::vector<qint64>({0, 2000, 2005}));
    EXPECT_TRUE(deferrals.empty());
    EXPECT_EQ(grade->waitingSyncCount(), 0);
}

TEST_F(GradePacing, FollowUpsUseTheFollowUpInterval)
{
    grade->setSyncStartPacing(100, 300, 40);
    change();
    change();
    change();
    EXPECT_EQ(delays(), std::vector<qint64>({100, 100}));
    fireNext();
    EXPECT_EQ(delays(), std::vector<qint64>({100, 40}));
}

TEST_F(GradePacing, ARevertOfTheOtherAnswerOnlyNamesTheReceiver)
{
    change(true, true);
    EXPECT_TRUE(grade->m_synchronizers.isEmpty());
    EXPECT_EQ(grade->m_statusReceiver, question.get());
    EXPECT_FALSE(grade->m_syncTimer.isValid());

    change(false, true); // a revert without the other answer is an ordinary change
    EXPECT_EQ(grade->m_synchronizers.size(), 1);

    LogCapture log(LogCapture::Typed);
    grade->sync(nullptr, {}, {}, QString(), false, true, false, false, false);
    EXPECT_EQ(grade->m_synchronizers.size(), 1);
    EXPECT_TRUE(log.has("critical sync unexpected null"));
}

TEST_F(GradePacing, ReportsReachTheReceiverAsCodes)
{
    QSignalSpy codes(question.get(), &clsQuestionResults::on_gradingApiReqConfirmed);
    change();
    clsQuestionGradeSynchronizer *upload = grade->m_synchronizers[0];

    // No change with the other answer yet: nobody hears the report.
    upload->m_status = 2;
    grade->handleSyncStatus(0, upload);
    EXPECT_EQ(codes.count(), 0);

    change(true);
    struct Row
    {
        int status;
        int code;
    };
    const std::vector<Row> rows{{0, 0}, {1, 2}, {2, 4}, {3, 3}, {7, 5}, {-1, 5}};
    for (const Row &r : rows) {
        upload->m_status = r.status;
        grade->handleSyncStatus(0, upload);
        ASSERT_FALSE(codes.isEmpty());
        EXPECT_EQ(codes.takeLast().at(0).toInt(), r.code) << r.status;
    }

    LogCapture log(LogCapture::Typed);
    grade->handleSyncStatus(3, nullptr);
    EXPECT_EQ(codes.takeLast().at(0).toInt(), 5);
    EXPECT_TRUE(log.has("critical handleSyncStatus unexpected null"));
    upload->m_status = 9;
    grade->handleSyncStatus(0, upload);
    EXPECT_TRUE(log.has("warning handleSyncStatus unexpected sync: 9"));
}

TEST_F(GradePacing, AReportAfterTheReceiverHasGoneIsNotDelivered)
{
    auto receiver = std::make_unique<clsQuestionResults>(clsUPixmap(), 2, false, QStringLiteral("Question 2"), nullptr);
    grade->sync(receiver.get(), {}, {}, QStringLiteral("Lyon"), true, true, false, true, false);
    ASSERT_EQ(grade->m_statusReceiver, receiver.get());
    change();
    clsQuestionGradeSynchronizer *upload = grade->m_synchronizers[0];
    upload->m_status = 2;

    receiver.reset();
    LogCapture log(LogCapture::Warnings);
    grade->handleSyncStatus(0, upload);
    EXPECT_TRUE(log.has("handleSyncStatus question gone, code not delivered: 4"));
}

TEST_F(GradePacing, ADestroyedGradeStartsItsWaitingUploadsAndReleasesAll)
{
    change();
    change();
    change();
    QList<QPointer<clsQuestionGradeSynchronizer>> uploads;
    for (clsQuestionGradeSynchronizer *upload : grade->m_synchronizers)
        uploads << upload;
    ASSERT_EQ(grade->waitingSyncCount(), 2);

    {
        LogCapture log(LogCapture::Warnings);
        grade.reset();
        EXPECT_TRUE(log.has("startWaitingSyncsNow started 2 waiting grading uploads at once"));
    }
    for (const auto &upload : uploads) {
        ASSERT_FALSE(upload.isNull());
        EXPECT_TRUE(upload->isStarted());
        EXPECT_EQ(upload->m_startedElapsedMs, 0);
    }
    // With nothing in flight they go at the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    for (const auto &upload : uploads)
        EXPECT_TRUE(upload.isNull());
}

TEST_F(GradePacing, WaitingUploadsCanBeStartedBeforeTheGradeGoes)
{
    change();
    change();
    EXPECT_EQ(grade->startWaitingSyncsNow(), 1);
    EXPECT_EQ(grade->waitingSyncCount(), 0);
    // Nothing is left for the destructor, which then logs nothing.
    LogCapture log(LogCapture::Warnings);
    EXPECT_EQ(grade->startWaitingSyncsNow(), 0);
    grade.reset();
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

// The default deferral is a real timer: a shortened interval releases the
// waiting change from the event loop.
TEST_F(GradePacing, TheDefaultDeferralReleasesFromTheEventLoop)
{
    grade = std::make_unique<clsQuestionGrade>(nullptr, nullptr, nullptr, nullptr);
    grade->setSyncStartPacing(30, 30, 30);
    change();
    change();
    change();
    EXPECT_EQ(grade->waitingSyncCount(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grade->waitingSyncCount() == 0; }, 20000));
    EXPECT_GE(grade->syncStartedAtMs(2), grade->syncStartedAtMs(1));
}

} // namespace
