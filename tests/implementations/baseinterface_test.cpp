// The base interface's type and id, and the adapters of base events to Qt
// signals.
#include "implementations/BaseDataEventsQt.h"
#include "implementations/BaseManagementEventsQt.h"
#include "implementations/QuorixInterface.h"

#include "support/TestWait.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QTest>
#include <QThread>

#include <functional>
#include <memory>
#include <thread>
#include <vector>

namespace {

// A base of any type that does nothing but report its adapter.
class StubBase : public QuorixInterface
{
public:
    // The id is left alone, so a new stub shows the default that QuorixInterface gives it.
    explicit StubBase(int type = REAL_BASE_TYPE, BaseManagementEventsQt *events = nullptr)
        : m_events(events)
    {
        m_baseType = type;
    }
    BaseManagementEventsQt *getBaseManagementEvents() override { return m_events; }
    void reStart() override {}
    std::string openSession(const QString &, const QString &, const QUuid &, ErrResp &) override { return {}; }
    bool startVotes(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return false; }
    bool sendScreenshot(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return false; }
    bool stopVotes(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return false; }
    bool startCaptureBaseCode(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return false; }
    bool stopCaptureBaseCode() override { return false; }
    void closeSession(ErrResp &) override {}
    void printToScreenDevice(const QString &, const int &) override {}
    bool setInstructorId(std::string) override { return false; }
    bool setWelcomeMessage(std::string) override { return false; }
    bool changeFrequencies(unsigned char, unsigned char, std::string) override { return false; }
    void soundFrequencies(unsigned int, unsigned char, unsigned char, bool, bool) override {}
    void login() override {}
    void logout() override {}
    QString getBaseFirmwareVersion() override { return {}; }

private:
    // Not owned, and null unless a test passes an adapter, which then has to outlive the stub.
    BaseManagementEventsQt *m_events;
};

// Spies on every signal the adapter declares, in declaration order.
std::vector<std::pair<QMetaMethod, std::unique_ptr<QSignalSpy>>> spyOnAllSignals(BaseManagementQtSignals *object)
{
    // The spies sit behind pointers because a QObject can be neither copied nor moved, which a
    // growing vector would need.
    std::vector<std::pair<QMetaMethod, std::unique_ptr<QSignalSpy>>> spies;
    const QMetaObject &meta = BaseManagementQtSignals::staticMetaObject;
    // Starting at the offset leaves out the signals inherited from QObject, such as destroyed. An
    // index into the result is then an index into the adapter's own signals.
    for (int i = meta.methodOffset(); i < meta.methodCount(); ++i) {
        const QMetaMethod method = meta.method(i);
        // The method table also lists slots and invokable methods, which would shift the
        // positions.
        if (method.methodType() == QMetaMethod::Signal)
            spies.emplace_back(method, std::make_unique<QSignalSpy>(object, method));
    }
    return spies;
}

// One shared document, so that what arrives with the signal can be compared with what was sent.
const QJsonDocument kCheckIn(QJsonObject{{"studentId", "s-17"}, {"status", "present"}});

// Ties one event to its effects: operation is the name expected in the log, call triggers the
// event through the interface, and signal is the one that must be emitted.
struct EventRow
{
    const char *operation;
    std::function<void(IBaseManagementEvents &)> call;
    QMetaMethod signal;
};

// The event operations and their signals, in the order both are declared.
std::vector<EventRow> eventRows()
{
    using S = BaseManagementQtSignals;
    using E = IBaseManagementEvents;
    // The position of a row matters, because the test compares row r with spy r. A new event needs
    // its row at the place where its signal is declared. Events without arguments are given as
    // member pointers, and the two that take arguments are wrapped in lambdas that supply fixed
    // values.
    return {
        {"baseOpening", &E::baseOpening, QMetaMethod::fromSignal(&S::baseOpeningSignal)},
        {"baseIsOpen", &E::baseIsOpen, QMetaMethod::fromSignal(&S::baseIsOpenSignal)},
        {"baseDisconnected", &E::baseDisconnected, QMetaMethod::fromSignal(&S::baseDisconnectedSignal)},
        {"basePingFailed", &E::basePingFailed, QMetaMethod::fromSignal(&S::basePingFailedSignal)},
        {"frequenciesAreFree", &E::frequenciesAreFree, QMetaMethod::fromSignal(&S::frequenciesAreFreeSignal)},
        {"frequenciesAreOccupied", &E::frequenciesAreOccupied,
         QMetaMethod::fromSignal(&S::frequenciesAreOccupiedSignal)},
        {"sendAttendanceEventSignal", [](E &e) { e.sendAttendanceEventSignal(kCheckIn); },
         QMetaMethod::fromSignal(&S::on_attendanceSessionCheckedInEventSignal)},
        {"instructorRemoteCommandReceived", [](E &e) { e.instructorRemoteCommandReceived("1A2B3C07", "LOGIN"); },
         QMetaMethod::fromSignal(&S::instructorRemoteCommandReceivedSignal)},
        {"instructorRemoteCommandStartStopSelect", &E::instructorRemoteCommandStartStopSelect,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandStartStopSelectSignal)},
        {"instructorRemoteCommandShowResults", &E::instructorRemoteCommandShowResults,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandShowResultsSignal)},
        {"instructorRemoteCommandNext", &E::instructorRemoteCommandNext,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandNextSignal)},
        {"instructorRemoteCommandPrev", &E::instructorRemoteCommandPrev,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandPrevSignal)},
        {"instructorRemoteCommandSelectAnswer", &E::instructorRemoteCommandSelectAnswer,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandSelectAnswerSignal)},
        {"instructorRemoteCommandLeft", &E::instructorRemoteCommandLeft,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandLeftSignal)},
        {"instructorRemoteCommandRight", &E::instructorRemoteCommandRight,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandRightSignal)},
        {"instructorRemoteCommandUp", &E::instructorRemoteCommandUp,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandUpSignal)},
        {"instructorRemoteCommandDown", &E::instructorRemoteCommandDown,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandDownSignal)},
        {"instructorRemoteCommandPrevBis", &E::instructorRemoteCommandPrevBis,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandPrevBisSignal)},
        {"instructorRemoteCommandNextBis", &E::instructorRemoteCommandNextBis,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandNextBisSignal)},
        {"instructorRemoteCommandUnrecognized", &E::instructorRemoteCommandUnrecognized,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandUnrecognizedSignal)},
        {"instructorRemoteCommandPressedTwice", &E::instructorRemoteCommandPressedTwice,
         QMetaMethod::fromSignal(&S::instructorRemoteCommandPressedTwiceSignal)},
    };
}

} // namespace

// Runs each row against all the spies, so a signal sent in place of another, sent twice or sent in
// addition fails as surely as one that is missing.
TEST(BaseManagementEventsQt, EachEventEmitsExactlyItsSignalAndLogsItself)
{
    const std::vector<EventRow> rows = eventRows();
    // Counted by index because r also selects the spy.
    for (size_t r = 0; r < rows.size(); ++r) {
        const EventRow &row = rows[r];
        SCOPED_TRACE(row.operation);
        // A new adapter for each row starts with all spies at zero, so no row sees the signals of
        // the one before.
        BaseManagementEventsQt adapter;
        EXPECT_EQ(adapter.parent(), nullptr);
        auto spies = spyOnAllSignals(&adapter);
        // The signals are declared in the order of the events.
        ASSERT_EQ(spies.size(), rows.size());
        // Checks the order as well as the number: with two signals swapped in the declaration the
        // sizes would still agree.
        EXPECT_EQ(spies[r].first, row.signal);

        // Created just before the call, so a line logged for an earlier row cannot satisfy the
        // check below.
        LogCapture log;
        IBaseManagementEvents &events = adapter;
        row.call(events);

        // Exactly one emission for the row's own signal and none for the others. The spies record
        // at once, because the event is raised on this thread.
        for (const auto &[method, spy] : spies)
            EXPECT_EQ(spy->count(), method == row.signal ? 1 : 0) << method.methodSignature().constData();
        // The log must name the operation, not the signal, and the two can differ:
        // sendAttendanceEventSignal emits on_attendanceSessionCheckedInEventSignal.
        EXPECT_TRUE(log.has(QByteArray("BaseManagementEventsQt::").append(row.operation).constData()))
            << log.lines().join('\n').toStdString();
    }
}

TEST(BaseManagementEventsQt, AttendanceDocumentIsPassedOnAndRemoteCommandDropsItsTexts)
{
    BaseManagementEventsQt adapter;
    QSignalSpy attendance(&adapter, &BaseManagementQtSignals::on_attendanceSessionCheckedInEventSignal);
    QSignalSpy received(&adapter, &BaseManagementQtSignals::instructorRemoteCommandReceivedSignal);

    adapter.sendAttendanceEventSignal(kCheckIn);
    adapter.instructorRemoteCommandReceived("1A2B3C07", "A");

    // Has to be an ASSERT: with no recorded emission, reading entry 0 on the next line would be
    // out of range.
    ASSERT_EQ(attendance.count(), 1);
    EXPECT_EQ(attendance.at(0).at(0).value<QJsonDocument>(), kCheckIn);
    ASSERT_EQ(received.count(), 1);
    // The remote id and the command text passed above are not carried on, so the signal has no
    // arguments at all.
    EXPECT_TRUE(received.at(0).isEmpty());
}

// The USB layer calls the adapter on its own threads; receivers on the GUI
// thread run there, queued.
TEST(BaseManagementEventsQt, EventsFromAWorkerThreadReachGuiReceiversOnTheGuiThread)
{
    // The adapter and the receiver both belong to the thread running the test, which stands in for
    // the GUI thread.
    BaseManagementEventsQt adapter;
    QObject receiver;
    // Needs no lock, since both lambdas append to it on the receiver's thread.
    QList<QThread *> threads;
    // The receiver given as context is what decides the thread. The default connection type
    // compares its thread with the emitting one at each emission and queues the call if they
    // differ. Without a context the lambda would run directly on the worker.
    QObject::connect(&adapter, &BaseManagementQtSignals::baseIsOpenSignal, &receiver,
                     [&threads] { threads.append(QThread::currentThread()); });
    QObject::connect(&adapter, &BaseManagementQtSignals::on_attendanceSessionCheckedInEventSignal, &receiver,
                     [&threads](const QJsonDocument &) { threads.append(QThread::currentThread()); });

    std::thread worker([&adapter] {
        adapter.baseIsOpen();
        // The document is copied into the queued event, so the receiver does not depend on the
        // caller's arguments.
        adapter.sendAttendanceEventSignal(kCheckIn);
    });
    // After the join both events have been raised, so an empty list shows that delivery was put
    // off and not that the worker was slow.
    worker.join();
    // Queued: nothing ran during the calls.
    EXPECT_TRUE(threads.isEmpty());
    // Queued calls run once this thread processes its events, so the wait has to let them through.
    // It is an ASSERT because the lines below read two entries.
    ASSERT_TRUE(waitUntil([&] { return threads.size() == 2; })) << threads.size();
    EXPECT_EQ(threads.at(0), QThread::currentThread());
    EXPECT_EQ(threads.at(1), QThread::currentThread());
}

// Calls the event through its interface and expects neither the arrival signal nor the error
// signal to follow.
TEST(BaseDataEventsQt, ReportArrivalIsNotForwarded)
{
    BaseDataEventsQt events;
    QSignalSpy arrived(&events, &BaseDataEventsQtSignals::inputReportReceivedSignal);
    QSignalSpy failed(&events, &BaseDataEventsQtSignals::errorReadingSignal);
    IBaseDataEvents &dataEvents = events;
    dataEvents.inputReportReceived();
    EXPECT_EQ(arrived.count(), 0);
    EXPECT_EQ(failed.count(), 0);
}

// A real base has type 0 and a mock base type 1, and the id is -1 until it is set. Setting the id
// must leave the type as it was.
TEST(QuorixInterface, TypeAndIdDefaultsAndSetter)
{
    BaseManagementEventsQt adapter;
    StubBase real(QuorixInterface::REAL_BASE_TYPE, &adapter);
    EXPECT_EQ(real.getType(), 0);
    EXPECT_EQ(real.getId(), -1);
    EXPECT_EQ(real.getBaseManagementEvents(), &adapter);

    const int id = 3;
    real.setId(id);
    EXPECT_EQ(real.getId(), 3);
    EXPECT_EQ(real.getType(), 0);

    // A second object keeps the default id, which shows that the 3 set above belongs to the first
    // one alone.
    StubBase mock(QuorixInterface::MOCK_BASE_TYPE);
    EXPECT_EQ(mock.getType(), 1);
    EXPECT_EQ(mock.getId(), -1);
}
