// Both floating toolbars built whole (shown, a course session running a poll,
// the four listeners started), fed from several producer threads through all
// four live-event queues, destroyed and built again, three times in a row.
// Written to run under the address and thread sanitizers: a toolbar that
// leaves a listener behind, or hands an element to itself once gone, shows
// there; the thread count and the released companions show it here too.

#include "api/clsQuestionTypes.h"
#include "api/clsVellCourseSession.h"
#include "data/clsQuestionResults.h"
#include "support/DeferredDeletes.h"
#include "support/TestWait.h"
#include "ui/toolbar/clsMouseTracker.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/clsUPixmap.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <thread>
#include <vector>

namespace {

constexpr int kSanRebuildProducers = 4;
constexpr int kSanRebuildEach = 40;
const QString kSanRebuildQuestionId = QStringLiteral("q-san-rebuild");

// The names of the process's threads but Qt's pooled workers and the web
// engine's, whose lifetimes are theirs: on a loaded machine the engine's
// worker pool grows a thread late and keeps it.
QStringList sanRebuildThreadNames()
{
    static const char *const kEngineThreads[] = {"Chrome_",    "ThreadPool",   "NetworkService", "Viz",
                                                 "Compositor", "VideoCapture", "sandbox_ipc",    "inotify_reader"};
    const QDir tasks(QStringLiteral("/proc/self/task"));
    QStringList names;
    for (const QString &task : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        QFile file(tasks.filePath(task) + QStringLiteral("/comm"));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QString name = QString::fromUtf8(file.readAll().trimmed());
        bool theirs = name == QLatin1String("Thread (pooled)");
        for (const char *prefix : kEngineThreads)
            theirs = theirs || name.startsWith(QLatin1String(prefix));
        if (!theirs)
            names << name;
    }
    names.sort();
    return names;
}

int sanRebuildThreads()
{
    return int(sanRebuildThreadNames().size());
}

// A fetched tally of the running question with `count` answers.
QJsonDocument sanRebuildTally(int count)
{
    const QJsonArray buckets{QJsonObject{{"answer", "A"},
                                         {"answers", QJsonArray{"A"}},
                                         {"count", count},
                                         {"correct", false},
                                         {"resultId", kSanRebuildQuestionId + "-A"}}};
    const QJsonObject question{
        {"questionId", kSanRebuildQuestionId},
        {"activityId", "a-san"},
        {"questionNumber", 1},
        {"answerType", "SINGLE_ANSWER"},
        {"responseCount", count},
        {"answerBuckets",
         QJsonObject{{"allAnswers", buckets}, {"correctAnswers", QJsonArray()}, {"incorrectAnswers", buckets}}}};
    return QJsonDocument(QJsonObject{{"questions", QJsonArray{question}}});
}

// A toolbar as the main window makes it, then as a poll start leaves it.
template <class Toolbar>
class SanRebuildToolbar : public Toolbar
{
public:
    SanRebuildToolbar()
        : Toolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        this->init();
        this->handleUpdateButtonImageFeatureFlagChanged(true);
        this->show();
        this->setCourseSessionCleanupDelayMs(50);
        this->CourseCreateAndConnect(QStringLiteral("u-san"), QStringLiteral("c-san"), false);
        this->m_courseSession->setVoteCollectionPassInterval(600000);
        this->clearPusherError();
        auto *record = new clsQuestionResults(clsUPixmap(), 1, false, QString());
        record->m_questionUuid = kSanRebuildQuestionId;
        record->m_questionType = clsQuestionTypes::POLL_QUESTION_MC;
        record->setQuestionState(clsQuestionResults::STATE_RUNNING);
        this->m_questions.append(record);
        this->m_courseSession->handlePollStartedForResumedSession(
            QStringLiteral("s-san"), clsQuestionTypes::POLL_QUESTION_MC, 1, kSanRebuildQuestionId);
        this->enterToolbarDisplayMode(IMainToolbarWindow::MODE_POLLACT, false);
    }
    ~SanRebuildToolbar() override
    {
        // A subclass goes first: the listeners that call into the toolbar
        // stop before its type unwinds, as the event toolbar's own does.
        this->stopLiveEventPipelines();
        // The records are the toolbar's callers', as a class start's are.
        this->CourseDisconnectAndDelete();
        qDeleteAll(this->m_questions);
        this->m_questions.clear();
    }

    int respondentCount() const { return this->m_courseSession ? this->m_courseSession->respondentCount() : -1; }

    // What must be gone once the toolbar is.
    QList<QPointer<QObject>> companions() const
    {
        return {this->m_courseSession, this->m_resultsWindow, this->m_rosterWindow, this->m_participantsWindow,
                this->m_mouseTracker};
    }

    // Every producer puts each of its elements through every queue: an answer
    // tally, a session frame, a named live-channel event, a participant join
    // and an attendance check-in.
    void produce(int producer, int index)
    {
        this->addAnswerEventIntoQueue(sanRebuildTally(1 + index), false, false);
        this->addWebSocketBinaryMessageIntoQueue(QByteArray::number(producer) + '-' + QByteArray::number(index));
        this->addPusherEventIntoQueue(QStringLiteral("san-unknown-event"),
                                      QJsonDocument(QJsonObject{{"p", producer}, {"i", index}}));
        const QString participant = QStringLiteral("p%1-%2").arg(producer).arg(index);
        this->addParticipantJoinedEventIntoQueue(
            QJsonDocument(QJsonObject{{"participantId", participant}, {"enrollmentId", "e-" + participant}}), true);
        this->addAttendanceEventIntoQueue(QJsonDocument(QJsonObject{{"attendanceId", "a-other"}}));
    }
};

// A toolbar that has made its companion windows and started its listeners.
template <class Toolbar>
class SanInitialisedToolbar : public Toolbar
{
public:
    SanInitialisedToolbar()
        : Toolbar(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        this->init();
    }
    clsRosterWindow *roster() const { return this->m_rosterWindow; }
};

template <class Toolbar>
class SanRebuild : public ::testing::Test
{
};

using SanRebuildToolbars = ::testing::Types<EventToolbar, clsMainToolbarWindow>;
TYPED_TEST_SUITE(SanRebuild, SanRebuildToolbars);

TYPED_TEST(SanRebuild, BuiltWholeFedFromSeveralThreadsDestroyedAndRebuiltTwice)
{
    int baseline = -1;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        auto toolbar = std::make_unique<SanRebuildToolbar<TypeParam>>();
        const QList<QPointer<QObject>> companions = toolbar->companions();
        for (const QPointer<QObject> &companion : companions)
            ASSERT_TRUE(companion);
        if (baseline >= 0) {
            EXPECT_GT(sanRebuildThreads(), baseline) << "the built toolbar runs no thread of its own";
        }

        std::vector<std::thread> producers;
        for (int p = 0; p < kSanRebuildProducers; ++p) {
            producers.emplace_back([&toolbar, p] {
                for (int i = 0; i < kSanRebuildEach; ++i)
                    toolbar->produce(p, i);
            });
        }
        for (std::thread &producer : producers)
            producer.join();
        // Queued after every producer's tallies: the answer queue keeps its
        // order, so this one is the count the session ends with.
        const int last = kSanRebuildEach + 1;
        toolbar->addAnswerEventIntoQueue(sanRebuildTally(last), false, false);
        // The middle round goes with its queues still full.
        if (round != 1) {
            EXPECT_TRUE(waitUntil([&] { return toolbar->respondentCount() == last; }))
                << "the count is " << toolbar->respondentCount();
        }

        toolbar.reset();
        // The session is let go after a short delay, the rest deferred.
        const auto remaining = [&] {
            flushDeferredDeletes();
            QStringList left;
            for (const QPointer<QObject> &companion : companions) {
                if (companion)
                    left << QString::fromLatin1(companion->metaObject()->className());
            }
            return left;
        };
        // Under the thread sanitizer the session's delayed release was seen
        // to take longer than the usual bound.
        EXPECT_TRUE(waitUntil([&] { return remaining().isEmpty(); }, 3 * kWaitMs))
            << remaining().join(", ").toStdString();
        // Qt starts threads of its own on the first toolbar (and keeps them):
        // the count after the first round is the one the others return to.
        if (baseline < 0)
            baseline = sanRebuildThreads();
        EXPECT_TRUE(waitUntil([&] { return sanRebuildThreads() <= baseline; }))
            << sanRebuildThreads() << " threads after the toolbar went, " << baseline
            << " before: " << sanRebuildThreadNames().join(QStringLiteral(", ")).toStdString();
    }
}

// The roster waits for its lists only on a listener thread; a check-in
// handed to the GUI thread before the roster loaded is counted at once.
TYPED_TEST(SanRebuild, CheckInBeforeTheRosterLoadedDoesNotHoldTheGuiThread)
{
    SanInitialisedToolbar<TypeParam> toolbar;
    ASSERT_NE(toolbar.roster(), nullptr);
    QSignalSpy counts(toolbar.roster(), &clsRosterWindow::on_attendanceCountsReceived);
    const QJsonObject checkIn{{"userId", "u-1"}, {"attendanceStatus", "PRESENT"}};
    QElapsedTimer clock;
    clock.start();
    toolbar.addAttendanceEventIntoQueue(
        QJsonDocument(QJsonObject{{"attendanceId", "a-1"}, {"attendanceSessionCheckIns", QJsonArray{checkIn}}}));
    ASSERT_TRUE(waitUntil([&] { return !counts.isEmpty(); }));
    // Waiting for the roster would take its whole minute of one-second waits.
    EXPECT_LT(clock.elapsed(), 30000);
    EXPECT_EQ(counts.first(), (QList<QVariant>{1, 0, false, false}));
}

} // namespace
