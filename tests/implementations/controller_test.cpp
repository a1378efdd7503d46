/*
 * Drives a Controller through its methods, signals and static callbacks and checks what comes out
 * on each side. RecordingBase objects write their noted calls into one shared list, so the order
 * across bases shows. The second fixture adds a strict MockGateway for sessions, polls, quizzes
 * and display updates. SignalLog and QSignalSpy catch what the controller emits, and triggered
 * actions are kept as a list of indexes. Callbacks made on other threads are queued for the
 * controller's thread, so those tests have to let events run before they look at the result.
 */
#include "implementations/Controller.h"

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "config/QuorixVariables.h"
#include "implementations/ActionList.h"
#include "implementations/BaseManagementEventsQt.h"
#include "implementations/IQuorixGateway.h"
#include "implementations/QuorixInterface.h"
#include "implementations/SignalsTriggerActions.h"
#include "support/LogCapture.h"
#include "support/RecordingGlobalKeyTracker.h"
#include "support/TestWait.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QAction>
#include <QMetaMethod>
#include <QSignalSpy>
#include <QStringList>
#include <QThread>

#include <cstring>
#include <functional>
#include <thread>

using ::testing::_;
using ::testing::InSequence;
using ::testing::Pointee;
using ::testing::Return;
using ::testing::StrEq;
using ::testing::StrictMock;

namespace {

// A base that writes every call it gets into a shared log as "<id>:<call>".
class RecordingBase : public QuorixInterface
{
public:
    // The log belongs to the caller and must outlive the base. The type is assigned in the body
    // because it is a member of the base class, which an initializer list cannot set.
    RecordingBase(QStringList *log, int type, QString firmware = QString())
        : m_log(log)
        , m_firmware(std::move(firmware))
    {
        m_baseType = type;
    }

    // Public, so that a test can raise a base's events itself, as a real device would.
    BaseManagementEventsQt events;

    BaseManagementEventsQt *getBaseManagementEvents() override { return &events; }
    void reStart() override { note("reStart"); }
    std::string openSession(const QString &, const QString &, const QUuid &, ErrResp &) override { return {}; }
    // This and the similar stubs below report success and write nothing, so an empty log does not
    // prove that they were not called.
    bool startVotes(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool sendScreenshot(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool stopVotes(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool startCaptureBaseCode(IVoteSessionMutators *, const BaseIdx &, SessionsParameters *) override { return true; }
    bool stopCaptureBaseCode() override { return true; }
    void closeSession(ErrResp &resp) override
    {
        // "fresh=1" means that the record came in reset, with no failure and code -1. The lines
        // after it spoil the record, so a record shared between bases would make the second one
        // log "fresh=0".
        note(QStringLiteral("closeSession fresh=%1").arg(!resp.failure && resp.code == -1));
        resp.failure = true; // a later base must still get a fresh record
        resp.code = 5;
    }
    void printToScreenDevice(const QString &text, const int &line) override
    {
        note(QStringLiteral("print %1 %2").arg(text).arg(line));
    }
    bool setInstructorId(std::string) override { return true; }
    bool setWelcomeMessage(std::string) override { return true; }
    bool changeFrequencies(unsigned char l1, unsigned char l2, std::string text) override
    {
        // Without the QChar conversion an unsigned char would be formatted as a number, and 'C'
        // would appear in the log as 67.
        note(QStringLiteral("change %1%2 %3").arg(QChar(l1)).arg(QChar(l2)).arg(QString::fromStdString(text)));
        return true;
    }
    void soundFrequencies(unsigned int time, unsigned char l1, unsigned char l2, bool firmwareEmpty, bool scan) override
    {
        // The fields are the time, the two letters, the empty-firmware flag and the scan flag.
        // Booleans print as 0 or 1, so "sound 3 BC 0 0" has both flags off.
        note(
            QStringLiteral("sound %1 %2%3 %4 %5").arg(time).arg(QChar(l1)).arg(QChar(l2)).arg(firmwareEmpty).arg(scan));
    }
    void login() override { note("login"); }
    void logout() override { note("logout"); }
    QString getBaseFirmwareVersion() override { return m_firmware; }

private:
    // The id is read at the time of the call. It is the one the controller gave on registration,
    // so the prefixes also show the order of registration.
    void note(const QString &call) { m_log->append(QStringLiteral("%1:%2").arg(m_baseId).arg(call)); }

    QStringList *m_log;
    QString m_firmware;
};

// Records the names of the controller's argument-less signals in the order
// they are emitted.
class SignalLog : public QObject
{
    Q_OBJECT
public:
    // Connects by meta-object instead of by name, so a new signal without arguments is recorded
    // with no change here.
    explicit SignalLog(QObject *source)
    {
        const QMetaObject *meta = source->metaObject();
        // The slot is looked up by its signature text. Renaming record() or giving it a parameter
        // means changing this text too, or no connection is made.
        const QMetaMethod record = metaObject()->method(metaObject()->indexOfSlot("record()"));
        // Starting at methodOffset() leaves out what QObject itself declares, such as destroyed().
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod m = meta->method(i);
            // Signals with arguments are skipped. That is why on_toggledStartStopPolling has a spy
            // of its own in the fixture and does not show up in names.
            if (m.methodType() == QMetaMethod::Signal && m.parameterCount() == 0)
                connect(source, m, this, record);
        }
    }
    QStringList names;

public slots:
    // sender() and senderSignalIndex() have meaning only while a signal is calling this slot, so
    // record() must not be called directly.
    void record() { names << QString::fromLatin1(sender()->metaObject()->method(senderSignalIndex()).name()); }
};

// The main window as SignalsTriggerActions sees it.
class ScanRequester : public QObject
{
    Q_OBJECT
signals:
    // The body of the signal is generated by moc. The include at the end of the file brings it in,
    // which a Q_OBJECT class defined in a .cpp file needs.
    void scanNeededSignal();
};

class MockGateway : public IQuorixGateway
{
public:
    MOCK_METHOD(void, cleanup, (), (override));
    MOCK_METHOD(bool, isGatewayConnected, (), (override));
    MOCK_METHOD(bool, isUSBBaseUsedByAnotherApplication, (), (override));
    MOCK_METHOD(void, sessionStart,
                (int, const char *, const char *, const char *, const char *, const char *, const char *, const char *,
                 const char *, const char *, bool, bool),
                (override));
    MOCK_METHOD(void, sessionStop, (), (override));
    MOCK_METHOD(void, setAccessToken, (const char *), (override));
    MOCK_METHOD(void, setAttendanceId, (const char *), (override));
    MOCK_METHOD(void, setAttendanceAsked, (bool), (override));
    MOCK_METHOD(void, setHeldVotesFolder, (const char *, const char *), (override));
    MOCK_METHOD(void, replayHeldVotes, (const char *, const char *, const char *, const char *, const char *),
                (override));
    MOCK_METHOD(int, heldVoteCount, (), (override));
    MOCK_METHOD(void, classEnded, (const char *), (override));
    MOCK_METHOD(void, pollStart,
                (const char *, const char *, const char *, const char *, const char *, unsigned short, const char *,
                 bool),
                (override));
    MOCK_METHOD(void, pollStop, (), (override));
    // The map type stands in its own parentheses because the comma inside it would otherwise split
    // the macro's argument list.
    MOCK_METHOD(void, quizStart,
                (int, const char *, const char *, const char *, const char *, unsigned short, unsigned short,
                 const char *, (QMap<int, QString> *), bool),
                (override));
    MOCK_METHOD(void, quizStop, (), (override));
    MOCK_METHOD(void, setFrequency, (const char *), (override));
    MOCK_METHOD(void, getFrequency, (char *, size_t), (override));
    MOCK_METHOD(void, checkFrequency, (const char *), (override));
    MOCK_METHOD(void, setDisplay, (const char *, const char *), (override));
    MOCK_METHOD(void, getDisplay, (char *, size_t), (override));
    MOCK_METHOD(void, setWelcomeMessage, (const char *), (override));
    MOCK_METHOD(void, setDisplayMode, (int), (override));
    MOCK_METHOD(void, pollingUpdateDisplayMultipleChoice, (int, const char *, short, short, short, short, short),
                (override));
    MOCK_METHOD(void, pollingUpdateDisplayShortAnswer, (int, const char *, const char *, short), (override));
    MOCK_METHOD(void, pollingUpdateDisplayNumeric, (int, const char *, const char *, short), (override));
    MOCK_METHOD(void, pollingUpdateDisplayTarget, (int, const char *), (override));
    MOCK_METHOD(void, pollingUpdateDisplayStem, (int, const char *), (override));
    MOCK_METHOD(void, quizzingUpdateDisplay, (int, int, const char *), (override));
};

// Builds a controller with all its actions and records what it does. No gateway is set here, so
// tests on this fixture run with the one the controller has from its construction.
class ControllerTest : public ::testing::Test
{
protected:
    ControllerTest()
    {
        // Every action reports its own index, so a test sees at once which actions fired, in what
        // order, and whether one fired that should not have.
        for (auto it = actions.actionList.cbegin(); it != actions.actionList.cend(); ++it) {
            const int index = it.key();
            QObject::connect(it.value(), &QAction::triggered, [this, index]() { triggered << index; });
        }
    }

    // An index that is not in the list gives a null pointer, so callers pass only indexes that
    // ActionList defines.
    QAction *action(int index) { return actions.actionList.value(index); }

    QuorixVariables variables;
    ActionList actions{&variables};
    RecordingGlobalKeyTracker tracker; // installed before the controller connects to it
    Controller controller{&actions};
    // This log and the spy below connect to the controller while they are being constructed, so
    // both must be declared after it.
    SignalLog signalLog{&controller};
    QSignalSpy toggled{&controller, &Controller::on_toggledStartStopPolling};
    QList<int> triggered;
    // One list for all bases of a test: the order of calls between bases can be seen only because
    // they share it.
    QStringList baseLog;
};

// ---------------------------------------------------------------------------
// Construction and the gateway callbacks

TEST_F(ControllerTest, ConstructionPublishesTheInstanceAndRegistersTheErrorCallback)
{
    // The static callbacks have no object of their own and find the controller through this
    // pointer.
    EXPECT_EQ(Controller::controllerObject.load(), &controller);
    LogCapture log(LogCapture::Typed);
    // A null buffer of size 0 is refused, which is the simplest way to make the gateway report an
    // error without any base.
    API_getFrequency(nullptr, 0); // the gateway reports the refusal through the error callback
    EXPECT_TRUE(log.has("critical Physical remote gateway log=API_getFrequency : Invalid Parameter"))
        << log.lines().join('\n').toStdString();
}

TEST(ControllerLifetimeTest, CallbacksWithoutAControllerAreDropped)
{
    QuorixVariables variables;
    ActionList actions(&variables);
    RecordingGlobalKeyTracker tracker;
    // Held by pointer so that the test can end the controller in the middle and go on calling the
    // static callbacks.
    auto controller = std::make_unique<Controller>(&actions);
    QSignalSpy occupied(controller.get(), &Controller::oneBaseFrequenciesOccupied);
    // Made on the controller's own thread and still only queued; the count of 0 at the end depends
    // on that.
    Controller::handleFrequencyCheckCallback(1001);
    // Destroying the controller clears the published pointer. Qt also discards calls still queued
    // for an object that goes away, so the pending result is lost with it.
    controller.reset();
    EXPECT_EQ(Controller::controllerObject.load(), nullptr);
    // Neither the call queued before the end nor one after it reaches anything.
    Controller::handleFrequencyCheckCallback(1001);
    Controller::handleInstructorCallback(0, QStringLiteral("A"));
    // Delivers whatever might still be queued. Without this step the count would be 0 even if a
    // callback had got through.
    QCoreApplication::processEvents();
    EXPECT_EQ(occupied.count(), 0);
}

TEST_F(ControllerTest, ErrorAndClickerMessageCallbacksLogAtTheirLevels)
{
    struct Case
    {
        const char *text;
        const char *line;
    };
    // The level follows from the text. The duplicate-result name makes a message debug wherever it
    // stands, but only in its exact case. The firmware version reports are info, and the rest, a
    // failed firmware query included, is critical.
    const Case cases[] = {
        {"QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_DUPLICATE(do nothing (drop the packet)): AAE=",
         "debug error=QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_DUPLICATE(do nothing (drop the packet)): AAE="},
        {"prefix QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_DUPLICATE",
         "debug error=prefix QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_DUPLICATE"},
        {"quorix_event_data_error_pkt_poll_result_duplicate",
         "critical Physical remote gateway log=quorix_event_data_error_pkt_poll_result_duplicate"},
        {"QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_MALFORMED: AQI=",
         "critical Physical remote gateway log=QUORIX_EVENT_DATA_ERROR_PKT_POLL_RESULT_MALFORMED: AQI="},
        {"API_sessionStart : Invalid Parameter",
         "critical Physical remote gateway log=API_sessionStart : Invalid Parameter"},
        {"Quorix Firmware <2.4GHZ> : [3.05]", "info Physical remote gateway log=Quorix Firmware <2.4GHZ> : [3.05]"},
        {"Quorix Firmware <900MHZ> : usb [1.02] baseband [3.04]",
         "info Physical remote gateway log=Quorix Firmware <900MHZ> : usb [1.02] baseband [3.04]"},
        {"Failed to get firmware version : err = 7",
         "critical Physical remote gateway log=Failed to get firmware version : err = 7"},
    };
    for (const Case &c : cases) {
        // One capture per row, compared as a whole list, so a message logged twice or at two
        // levels fails as well.
        LogCapture log(LogCapture::Typed);
        Controller::handleErrorCallback(c.text);
        EXPECT_EQ(log.lines(), QStringList{QString::fromUtf8(c.line)}) << c.text;
    }
    LogCapture log(LogCapture::Typed);
    Controller::handleClickerMessageCallback("Upload OK: 12 votes");
    EXPECT_EQ(log.lines(), QStringList{"debug message=Upload OK: 12 votes"});
}

TEST_F(ControllerTest, FrequencyResultsFromAnotherThreadBecomeSignalsOnTheControllersThread)
{
    struct Case
    {
        int code;
        QStringList signalNames;
    };
    // Codes other than 1000 and 1002 count as occupied, even an unknown one such as 77. In doubt a
    // channel is not offered as free.
    const QStringList occupied{"oneBaseFrequenciesOccupied", "remoteBaseFrequenciesOccupiedSignal"};
    const Case cases[] = {
        {1000, {"oneBaseFrequenciesFree", "remoteBaseFrequenciesFreeSignal"}},
        {1001, occupied},
        {1002, {}},
        {1003, occupied},
        {1004, occupied},
        {77, occupied},
    };
    // The lambdas below are connected without a receiver object, so they run on the thread that
    // emits, which is exactly what is to be recorded.
    QList<QThread *> emittingThreads;
    QObject::connect(&controller, &Controller::remoteBaseFrequenciesFreeSignal,
                     [&]() { emittingThreads << QThread::currentThread(); });
    QObject::connect(&controller, &Controller::remoteBaseFrequenciesOccupiedSignal,
                     [&]() { emittingThreads << QThread::currentThread(); });
    for (const Case &c : cases) {
        signalLog.names.clear();
        // Code 1002 gives no signal at all. Waiting for nothing cannot be told from not having
        // waited long enough, so a second result with a known outcome follows it.
        std::thread reader([&c]() {
            Controller::handleFrequencyCheckCallback(c.code);
            // A marker behind it: once its signals arrive, the result before it was handled.
            Controller::handleFrequencyCheckCallback(1000);
        });
        reader.join();
        // The reader has finished, but this thread has not processed events yet. A name in the log
        // at this point would mean that the signal was emitted on the reader's thread.
        EXPECT_TRUE(signalLog.names.isEmpty()) << "handed over, not run on the caller's thread";
        ASSERT_TRUE(waitUntil([&]() { return signalLog.names.endsWith("remoteBaseFrequenciesFreeSignal"); }));
        QStringList expected = c.signalNames;
        // The marker's two signals come after those of the row, so for 1002 they are the whole
        // list.
        expected << "oneBaseFrequenciesFree"
                 << "remoteBaseFrequenciesFreeSignal";
        EXPECT_EQ(signalLog.names, expected) << c.code;
    }
    // For both the free and the occupied results the emitting thread must be this one, the thread
    // the controller was created on.
    for (QThread *thread : emittingThreads)
        EXPECT_EQ(thread, QThread::currentThread());
}

// ---------------------------------------------------------------------------
// Registry, fan-out and life cycle

TEST_F(ControllerTest, BasesGetIdsInOrderAndAreFiledByType)
{
    RecordingBase mock(&baseLog, QuorixInterface::MOCK_BASE_TYPE, "mock-fw");
    RecordingBase real(&baseLog, QuorixInterface::REAL_BASE_TYPE, "3.05");
    // A type that is neither mock nor real. It is logged as unsupported but still gets an id and
    // stays registered.
    RecordingBase odd(&baseLog, 5);
    LogCapture log(LogCapture::Typed);
    controller.addBaseInterface(&mock);
    controller.addBaseInterface(&real);
    controller.addBaseInterface(&odd);
    EXPECT_EQ(mock.getId(), 0);
    EXPECT_EQ(real.getId(), 1);
    EXPECT_EQ(odd.getId(), 2);
    EXPECT_TRUE(log.has("critical Unsupported BaseType: 5"));

    // Only the real base counts as real and is wired to the life cycle.
    EXPECT_EQ(controller.getBaseFirmwareVersionString(), "3.05");
    // Signals on the same thread are delivered at once, so the empty log below already shows that
    // these two bases are not connected.
    emit mock.events.baseIsOpenSignal();
    emit odd.events.baseIsOpenSignal();
    EXPECT_TRUE(signalLog.names.isEmpty());
    emit real.events.baseIsOpenSignal();
    // State 2 stands for an open base; 1 means found and 0 gone, as the life cycle test below
    // walks through.
    EXPECT_EQ(controller.m_baseConnectionState, 2);

    // The unsupported base is still reached by the fan-out.
    controller.reInitiate();
    EXPECT_EQ(baseLog, (QStringList{"0:reStart", "1:reStart", "2:reStart"}));
}

TEST_F(ControllerTest, FanOutCallsEveryBaseInIdOrder)
{
    // The types are mixed on purpose. Calling the bases grouped by type would give 0, 2, 1 and
    // fail, so the order must come from the ids.
    RecordingBase b0(&baseLog, QuorixInterface::MOCK_BASE_TYPE);
    RecordingBase b1(&baseLog, QuorixInterface::REAL_BASE_TYPE);
    RecordingBase b2(&baseLog, QuorixInterface::MOCK_BASE_TYPE);
    controller.addBaseInterface(&b0);
    controller.addBaseInterface(&b1);
    controller.addBaseInterface(&b2);

    struct Case
    {
        std::function<void()> run;
        QString call;
    };
    // Each row pairs an operation of the controller with the text that each of the three bases
    // must log for it, once and in id order.
    const Case cases[] = {
        {[&]() { controller.openConnections(); }, "login"},
        {[&]() { controller.reInitiate(); }, "reStart"},
        {[&]() { controller.closeBaseActivities(); }, "logout"},
        {[&]() { controller.closeSession(); }, "closeSession fresh=1"},
        {[&]() { controller.sendInfoToBases("Hello", 2); }, "print Hello 2"},
        {[&]() { controller.changeFrequencies('C', 'D', "room"); }, "change CD room"},
    };
    for (const Case &c : cases) {
        // The bases stay registered from row to row; only the log starts again.
        baseLog.clear();
        c.run();
        EXPECT_EQ(baseLog, (QStringList{"0:" + c.call, "1:" + c.call, "2:" + c.call}));
    }
}

TEST_F(ControllerTest, OpenConnectionsWaitsForBothUpdateFlagsToClear)
{
    RecordingBase base(&baseLog, QuorixInterface::REAL_BASE_TYPE);
    controller.addBaseInterface(&base);
    // The three combinations in which at least one flag is set; a single one is enough to hold the
    // login back.
    const std::pair<bool, bool> blocked[] = {{true, false}, {false, true}, {true, true}};
    for (auto [pending, failed] : blocked) {
        controller.m_updatePending = pending;
        controller.m_updateCheckFailed = failed;
        controller.openConnections();
    }
    EXPECT_TRUE(baseLog.isEmpty());
    controller.m_updatePending = false;
    controller.m_updateCheckFailed = false;
    controller.openConnections();
    // One login, not four: the blocked attempts are dropped and not caught up once the flags are
    // clear, so the caller has to ask again.
    EXPECT_EQ(baseLog, QStringList{"0:login"});
}

TEST_F(ControllerTest, LifeCycleEventsOfARealBaseBecomeSignalsAndState)
{
    RecordingBase base(&baseLog, QuorixInterface::REAL_BASE_TYPE);
    controller.addBaseInterface(&base);
    // The rows form one story on one controller: opened, gone, found, opened again. Moving or
    // removing a row changes the state that the next one starts from.
    struct Case
    {
        std::function<void()> run;
        int state; // -1: unchanged
        QStringList signalNames;
        const char *line;
    };
    // clang-format off
    const Case cases[] = {
        // Open without a prior found report still reports found first.
        {[&]() { emit base.events.baseIsOpenSignal(); }, 2,
         {"oneBaseFound", "oneBaseConnected", "remoteBaseConnectedSignal"}, "debug emit(oneBaseConnected())"},
        {[&]() { emit base.events.baseDisconnectedSignal(); }, 0,
         {"oneBaseDisconnected", "remoteBaseDisconnectedSignal"}, "debug emit(oneBaseDisconnected())"},
        {[&]() { emit base.events.baseOpeningSignal(); }, 1, {"oneBaseFound", "remoteBaseFoundSignal"},
         "debug emit(oneBaseFound())"},
        {[&]() { emit base.events.baseIsOpenSignal(); }, 2,
         {"oneBaseFound", "oneBaseConnected", "remoteBaseConnectedSignal"}, "debug emit(oneBaseConnected())"},
        {[&]() { emit base.events.frequenciesAreFreeSignal(); }, -1,
         {"oneBaseFrequenciesFree", "remoteBaseFrequenciesFreeSignal"}, nullptr},
        {[&]() { emit base.events.frequenciesAreOccupiedSignal(); }, -1,
         {"oneBaseFrequenciesOccupied", "remoteBaseFrequenciesOccupiedSignal"}, nullptr},
        {[&]() { controller.remoteBaseFirmwareNotSupported(); }, -1,
         {"oneBaseFirmwareNotSupported", "remoteBaseFirmwareNotSupportedSignal"}, nullptr},
        {[&]() { controller.passBaseFirmwareAndNetworkChecking(); }, -1, {"checkBaseFirmwareAndNetworkPassed"},
         nullptr},
    };
    // clang-format on
    int step = 0;
    for (const Case &c : cases) {
        // Read before the step, because rows with state -1 expect whatever the previous step left.
        const int before = controller.m_baseConnectionState;
        signalLog.names.clear();
        LogCapture log(LogCapture::Typed);
        c.run();
        EXPECT_EQ(signalLog.names, c.signalNames) << "step " << step;
        EXPECT_EQ(controller.m_baseConnectionState, c.state < 0 ? before : c.state) << "step " << step;
        // A null line means that the row makes no claim about the log; it does not mean that
        // nothing is logged.
        if (c.line) {
            // value(0) gives an empty text if nothing was logged, so a missing line fails the
            // comparison and does not stop the run.
            EXPECT_EQ(log.lines().value(0), QString::fromLatin1(c.line)) << "step " << step;
        }
        ++step;
    }
}

TEST_F(ControllerTest, LifeCycleEventsFromAWorkerThreadAreHandledOnTheControllersThread)
{
    RecordingBase base(&baseLog, QuorixInterface::REAL_BASE_TYPE);
    controller.addBaseInterface(&base);
    // Doubles as the flag that the signal has arrived: it stays null until the lambda has run.
    QThread *handledOn = nullptr;
    QObject::connect(&controller, &Controller::remoteBaseFoundSignal, [&]() { handledOn = QThread::currentThread(); });
    // baseOpening() is called as a base's own thread would call it. The thread ends before
    // anything is checked, so the handling cannot depend on it still running.
    std::thread worker([&]() { base.events.baseOpening(); });
    worker.join();
    ASSERT_TRUE(waitUntil([&]() { return handledOn != nullptr; }));
    EXPECT_EQ(handledOn, QThread::currentThread());
    EXPECT_EQ(controller.m_baseConnectionState, 1);
}

TEST_F(ControllerTest, ScanTimeAndFirmwareFlagFollowTheRealBases)
{
    RecordingBase mock(&baseLog, QuorixInterface::MOCK_BASE_TYPE, "mock-fw");
    controller.addBaseInterface(&mock);
    // With no real base registered the scan goes out with time 0 and the empty-firmware flag set,
    // although the mock has a firmware text. AA are the letters in force before any are set.
    controller.scanFrequencies(true);
    EXPECT_EQ(controller.getBaseFirmwareVersionString(), "");
    EXPECT_EQ(baseLog, QStringList{"0:sound 0 AA 1 1"});

    RecordingBase real(&baseLog, QuorixInterface::REAL_BASE_TYPE, "3.05");
    // Two real bases with different texts show which one counts: the first registered, so "3.05"
    // and not "9.99".
    RecordingBase laterReal(&baseLog, QuorixInterface::REAL_BASE_TYPE, "9.99");
    controller.addBaseInterface(&real);
    controller.addBaseInterface(&laterReal);
    EXPECT_EQ(controller.getBaseFirmwareVersionString(), "3.05");
    baseLog.clear();
    // Stores the letters for later scans. The scan with one argument uses them, while the one with
    // three brings its own.
    controller.updateFrequencySettings('B', 'C');
    controller.scanFrequencies(false);
    controller.scanFrequencies('D', 'A', true);
    // With a real base present the time is 3, and the firmware flag is 0 because "3.05" is not
    // empty. The mock with id 0 gets the same values as the others.
    EXPECT_EQ(baseLog, (QStringList{"0:sound 3 BC 0 0", "1:sound 3 BC 0 0", "2:sound 3 BC 0 0", "0:sound 3 DA 0 1",
                                    "1:sound 3 DA 0 1", "2:sound 3 DA 0 1"}));

    // A base that reports no firmware text raises the flag.
    RecordingBase blank(&baseLog, QuorixInterface::REAL_BASE_TYPE, "");
    // A second controller starts with its own registry and letters, so the base gets id 0 and the
    // letters are AA again, not the BC stored above.
    Controller other(&actions);
    other.addBaseInterface(&blank);
    baseLog.clear();
    other.scanFrequencies(true);
    EXPECT_EQ(baseLog, QStringList{"0:sound 3 AA 1 1"});
}

TEST_F(ControllerTest, QuestionNumbersAreCountedPerBase)
{
    // -1 says that no question has been numbered yet, and the first new number is one above it, 0.
    EXPECT_EQ(controller.getLastBaseQuestionNumber(0), -1);
    EXPECT_EQ(controller.getNewBaseQuestionNumber(0), 0);
    EXPECT_EQ(controller.getNewBaseQuestionNumber(0), 1);
    // Base 3 starts at 0 although base 0 has already reached 1, and its counting leaves base 0
    // untouched.
    EXPECT_EQ(controller.getNewBaseQuestionNumber(3), 0);
    EXPECT_EQ(controller.getLastBaseQuestionNumber(0), 1);
    // The number comes first and the base second: base 3 is set to 7, so its next question is 8.
    // Both are plain numbers, so swapping them would go unnoticed by the compiler.
    controller.setLastBaseQuestionNumber(7, 3);
    EXPECT_EQ(controller.getNewBaseQuestionNumber(3), 8);
    EXPECT_EQ(controller.getLastBaseQuestionNumber(3), 8);
    EXPECT_EQ(controller.getLastBaseQuestionNumber(0), 1);
}

TEST_F(ControllerTest, ParseErrorResponseTable)
{
    struct Case
    {
        const char *response;
        // The caller's own failure flag. It decides the result when the response carries no error
        // of its own.
        bool failure;
        bool result;
        int code;
        const char *desc;
    };
    // An "error" entry that is not null makes the result false, whatever its type. Its fields are
    // read leniently: a code that is a text gives 0 and a null description gives an empty text.
    // Text that is not JSON counts as a response without an error, and an object under "result" is
    // not looked at.
    const Case cases[] = {
        {R"({"error":{"code":7,"desc":"Session closed"}})", false, false, 7, "Session closed"},
        {"{}", false, true, 0, ""},
        {"{}", true, false, 0, ""},
        {"not json at all", false, true, 0, ""},
        {"not json at all", true, false, 0, ""},
        {R"({"error":null})", false, true, 0, ""},
        {R"({"error":{"code":"seven","desc":null}})", false, false, 0, ""},
        {R"({"error":{}})", false, false, 0, ""},
        {R"({"error":"boom"})", false, false, 0, ""},
        {R"({"result":{"code":3,"desc":"fine"}})", false, true, 0, ""},
    };
    for (const Case &c : cases) {
        // Leftovers of an earlier parse must not survive.
        controller.parseErrorResponse(R"({"error":{"code":99,"desc":"old"}})", ErrResp());
        ErrResp resp;
        resp.failure = c.failure;
        EXPECT_EQ(controller.parseErrorResponse(QString::fromUtf8(c.response), resp), c.result) << c.response;
        EXPECT_EQ(controller.lastErrorCode(), c.code) << c.response;
        EXPECT_EQ(controller.lastErrorDescription(), QString::fromUtf8(c.desc)) << c.response;
    }
}

TEST_F(ControllerTest, OpenSessionResetsTheRecordAndSendScreenshotOnlyLogs)
{
    // All five fields start with values that a reset does not leave behind, so each check below
    // can fail if its field is missed.
    ErrResp resp{true, 4, "x", 5, "y"};
    controller.openSession(resp);
    EXPECT_FALSE(resp.failure);
    EXPECT_EQ(resp.code, -1);
    EXPECT_EQ(resp.secondCode, -1);
    EXPECT_TRUE(resp.text.isEmpty() && resp.secondText.isEmpty());

    RecordingBase bases[5] = {{&baseLog, 1}, {&baseLog, 1}, {&baseLog, 1}, {&baseLog, 1}, {&baseLog, 1}};
    for (RecordingBase &b : bases)
        controller.addBaseInterface(&b);
    LogCapture log;
    controller.sendScreenshot(nullptr);
    EXPECT_EQ(log.lines(), (QStringList{"i= 0", "i= 1", "i= 2", "i= 3"}));
    EXPECT_TRUE(baseLog.isEmpty());
}

// ---------------------------------------------------------------------------
// Instructor remote, global keys and mobile slide commands

TEST_F(ControllerTest, RemoteKeysTriggerTheirActions)
{
    struct Case
    {
        const char *name;
        int code;
        int action; // -1: none
        const char *signal;
    };
    // The name decides and the code is only logged: "a" with code 0 does nothing, although "A"
    // with the same code starts or stops polling. An empty name is treated like an unknown one.
    const Case cases[] = {
        {"A", 0, ActionList::startStopPolling, nullptr},
        {"B", 11, ActionList::showHideChart, "on_toggledResultsChart"},
        {"C", 8, ActionList::next, nullptr},
        {"D", 2, ActionList::prev, nullptr},
        {"E", 14, ActionList::selectNextAnswer, nullptr},
        {"PRESENTATION_PREV", 121, ActionList::presentationPrev, nullptr},
        {"PRESENTATION_NEXT", 116, ActionList::presentationNext, nullptr},
        {"ARROW_RIGHT", 124, ActionList::rightArrow, nullptr},
        {"ARROW_LEFT", 123, ActionList::leftArrow, nullptr},
        {"ARROW_UP", 126, ActionList::upArrow, nullptr},
        {"ARROW_DOWN", 125, ActionList::downArrow, nullptr},
        {"a", 0, -1, nullptr},
        {"F", 128, -1, nullptr},
        {"", 3, -1, nullptr},
    };
    for (const Case &c : cases) {
        triggered.clear();
        signalLog.names.clear();
        LogCapture log;
        controller.instructorRemoteTriggerAction(c.code, QString::fromLatin1(c.name));
        // The line that every key press logs first. For an unknown name the second line repeats it
        // with an addition.
        const QString first = QStringLiteral("key=%1, keyName=%2").arg(c.code).arg(QLatin1String(c.name));
        EXPECT_EQ(log.lines().value(0), first) << c.name;
        if (c.action < 0) {
            EXPECT_TRUE(triggered.isEmpty()) << c.name;
            EXPECT_EQ(log.lines(), (QStringList{first, first + " which is not associated with QAction yet"}));
        } else {
            // The whole list is compared, so a key that fires its action twice, or another one as
            // well, fails.
            EXPECT_EQ(triggered, QList<int>{c.action}) << c.name;
        }
        // Only "B" has a signal here. The toggle sent for "A" carries two values, so SignalLog
        // does not record it and the spy is checked after the loop.
        EXPECT_EQ(signalLog.names, c.signal ? QStringList{c.signal} : QStringList()) << c.name;
    }
    // "A" was the one start/stop toggle, from the remote.
    ASSERT_EQ(toggled.count(), 1);
    // The first value is the polling state when the toggle was made, the second is true if it came
    // from the keyboard.
    EXPECT_EQ(toggled.at(0), (QVariantList{false, false}));
}

TEST_F(ControllerTest, DisabledActionsAreOnlyLoggedButTheirSignalsStillGo)
{
    // Disabling an action stops its trigger but not the signals that go with the key. Listeners of
    // the toggle and chart signals must therefore not take them as proof that the action ran.
    action(ActionList::startStopPolling)->setEnabled(false);
    action(ActionList::showHideChart)->setEnabled(false);
    action(ActionList::next)->setEnabled(false);
    // Makes the first value of the toggle true, which shows that it follows the polling state and
    // is not fixed.
    controller.setPolling(true);
    LogCapture log;
    controller.instructorRemoteTriggerAction(0, "A");
    controller.instructorRemoteTriggerAction(11, "B");
    controller.instructorRemoteTriggerAction(8, "C");
    EXPECT_TRUE(triggered.isEmpty());
    EXPECT_EQ(log.lines(), (QStringList{"key=0, keyName=A", "Action not available", "key=11, keyName=B",
                                        "Action not available", "key=8, keyName=C", "Action not available"}));
    ASSERT_EQ(toggled.count(), 1);
    EXPECT_EQ(toggled.at(0), (QVariantList{true, false}));
    EXPECT_EQ(signalLog.names, QStringList{"on_toggledResultsChart"});

    action(ActionList::startStopPolling)->setEnabled(true);
    // A capture of its own for the two direct calls, whose lines have no "key=" part because they
    // do not pass through the key lookup.
    LogCapture enabled;
    controller.triggerActionStartStopPolling(false);
    controller.triggerActionDownArrow();
    EXPECT_EQ(enabled.lines(), (QStringList{"Trigger action for start/stop", "Trigger action"}));
    EXPECT_EQ(triggered, (QList<int>{ActionList::startStopPolling, ActionList::downArrow}));
}

TEST_F(ControllerTest, RemoteKeysFromTheGatewayThreadAreHandledOnTheControllersThread)
{
    QThread *ranOn = nullptr;
    // Connected without a receiver object, so the lambda runs on whichever thread triggers the
    // action and can record it.
    QObject::connect(action(ActionList::next), &QAction::triggered, [&]() { ranOn = QThread::currentThread(); });
    std::thread reader([]() { Controller::handleInstructorCallback(8, QStringLiteral("C")); });
    reader.join();
    // The reader has ended but this thread has not yet processed events, so an action already
    // triggered would have run on the wrong thread.
    EXPECT_TRUE(triggered.isEmpty());
    ASSERT_TRUE(waitUntil([&]() { return !triggered.isEmpty(); }));
    EXPECT_EQ(triggered, QList<int>{ActionList::next});
    EXPECT_EQ(ranOn, QThread::currentThread());
}

TEST_F(ControllerTest, GlobalKeyCombinationsReachTheirActionsAndSignals)
{
    struct Case
    {
        // A pointer to a method of the tracker interface. Calling it stands for the key press, and
        // the controller reacts through the connections it made when it was constructed.
        void (IGlobalKeyPressEventTracker::*press)();
        QList<int> actions;
        QStringList signalNames;
        const char *firstLine;
    };
    using T = IGlobalKeyPressEventTracker;
    // B to E take the same way as the remote's keys, with the letter's character code as key code:
    // 66 for B. Start/stop sits on Y and has a log line of its own, and the remaining keys emit a
    // signal without triggering an action.
    const Case cases[] = {
        {&T::handleKeyCombinationForYKey, {ActionList::startStopPolling}, {}, "Trigger action for start/stop"},
        {&T::handleKeyCombinationForBKey, {ActionList::showHideChart}, {"on_toggledResultsChart"}, "key=66, keyName=B"},
        {&T::handleKeyCombinationForCKey, {ActionList::next}, {}, "key=67, keyName=C"},
        {&T::handleKeyCombinationForDKey, {ActionList::prev}, {}, "key=68, keyName=D"},
        {&T::handleKeyCombinationForEKey, {ActionList::selectNextAnswer}, {}, "key=69, keyName=E"},
        {&T::handleKeyCombinationForKKey,
         {},
         {"on_selectedPreviousQuestionOnResultsChart"},
         "selectPreviousQuestionOnResultsChart()"},
        {&T::handleKeyCombinationForLKey,
         {},
         {"on_selectedNextQuestionOnResultsChart"},
         "selectNextQuestionOnResultsChart()"},
        {&T::handleKeyCombinationForNKey, {}, {"on_selectedNextQuestionType"}, "selectNextQuestionType()"},
        {&T::handleKeyCombinationForOpenSquareBraceKey,
         {},
         {"on_toggleToolbarExpandedState"},
         "toggleToolbarExpandedState()"},
    };
    for (const Case &c : cases) {
        triggered.clear();
        signalLog.names.clear();
        LogCapture log;
        (tracker.*c.press)();
        EXPECT_EQ(triggered, c.actions) << c.firstLine;
        EXPECT_EQ(signalLog.names, c.signalNames) << c.firstLine;
        EXPECT_EQ(log.lines().value(0), QString::fromLatin1(c.firstLine));
    }
    // Only Y toggled start/stop, from the keyboard.
    ASSERT_EQ(toggled.count(), 1);
    // The second value is true here, where the same toggle from the remote gave false; the first
    // is false because no poll is running.
    EXPECT_EQ(toggled.at(0), (QVariantList{false, true}));
}

TEST_F(ControllerTest, UserInterfaceSlotsLogAndEmit)
{
    struct Case
    {
        void (Controller::*slot)();
        const char *line;
        const char *signal;
    };
    // The last column is compared with the names in the meta-object, so it must be spelled exactly
    // as the signals are declared in Controller.
    const Case cases[] = {
        {&Controller::selectNextQuestionType, "selectNextQuestionType()", "on_selectedNextQuestionType"},
        {&Controller::selectPreviousQuestionType, "selectPreviousQuestionType()", "on_selectedPreviousQuestionType"},
        {&Controller::selectNextQuestionOnResultsChart, "selectNextQuestionOnResultsChart()",
         "on_selectedNextQuestionOnResultsChart"},
        {&Controller::selectPreviousQuestionOnResultsChart, "selectPreviousQuestionOnResultsChart()",
         "on_selectedPreviousQuestionOnResultsChart"},
        {&Controller::highlightNextResponseOnResultsChart, "highlightNextResponseOnResultsChart()",
         "on_highlightNextReponseOnResultsChart"},
        {&Controller::highlightPreviousResponseOnResultsChart, "highlightPreviousResponseOnResultsChart()",
         "on_highlightPreviousReponseOnResultsChart"},
        {&Controller::selectNextCorrectAnswer, "selectNextCorrectAnswer()", "on_selectNextCorrectAnswer"},
        {&Controller::selectExpandToolbar, "selectExpandToolbar()", "on_selectedExpandToolbar"},
        {&Controller::selectCollapseToolbar, "selectCollapseToolbar()", "on_selectedCollapseToolbar"},
        {&Controller::toggleToolbarExpandedState, "toggleToolbarExpandedState()", "on_toggleToolbarExpandedState"},
    };
    for (const Case &c : cases) {
        signalLog.names.clear();
        LogCapture log;
        (controller.*c.slot)();
        // Both lists must hold exactly one entry, so a slot that calls another one, and thereby
        // logs or emits twice, fails.
        EXPECT_EQ(log.lines(), QStringList{c.line});
        EXPECT_EQ(signalLog.names, QStringList{c.signal});
    }
    // These slots only announce a wish to the user interface; none of them goes through an action.
    EXPECT_TRUE(triggered.isEmpty());
}

TEST_F(ControllerTest, MobileSlideCommandsMoveOnlyNextAndPrev)
{
    struct Case
    {
        const char *name;
        QList<int> actions;
        const char *secondLine;
    };
    // The mobile path knows fewer names than the remote: ARROW_RIGHT has an action there and none
    // here. The comparison is case-sensitive, so "c" is unknown too.
    const Case cases[] = {
        {"C", {ActionList::next}, "Trigger action"},
        {"D", {ActionList::prev}, "Trigger action"},
        {"ARROW_RIGHT", {}, "instuctor mobile keyName=ARROW_RIGHT which is not associated with QAction yet"},
        {"c", {}, "instuctor mobile keyName=c which is not associated with QAction yet"},
    };
    for (const Case &c : cases) {
        triggered.clear();
        LogCapture log;
        controller.instructorMobileTriggerAction(QString::fromLatin1(c.name));
        EXPECT_EQ(triggered, c.actions) << c.name;
        EXPECT_EQ(log.lines(), (QStringList{QStringLiteral("keyName=%1").arg(QLatin1String(c.name)), c.secondLine}));
    }
}

TEST_F(ControllerTest, OlderRemoteSignalsTriggerTheirActionsWhenEnabled)
{
    // A separate events object that is not registered with the controller, so anything triggered
    // below comes from the older class alone.
    BaseManagementEventsQt events;
    ScanRequester mainWindow;
    SignalsTriggerActions older(&actions, &events, nullptr, &mainWindow);
    emit mainWindow.scanNeededSignal();
    emit events.instructorRemoteCommandStartStopSelectSignal();
    emit events.instructorRemoteCommandShowResultsSignal();
    // The three signals were emitted in this order, and each triggered its action before the next
    // was sent.
    EXPECT_EQ(triggered,
              (QList<int>{ActionList::scanFrequency, ActionList::startStopPolling, ActionList::showHideChart}));
    action(ActionList::showHideChart)->setEnabled(false);
    triggered.clear();
    LogCapture log;
    emit events.instructorRemoteCommandShowResultsSignal();
    EXPECT_TRUE(triggered.isEmpty());
    EXPECT_EQ(log.lines(), QStringList{"Action not available"});
    // Unlike the remote's "A", which also emits the toggle, this path triggers the action and
    // nothing more.
    EXPECT_TRUE(toggled.isEmpty()) << "the older path emits no controller signal";
}

// ---------------------------------------------------------------------------
// Sessions, polls, quizzes and the base display

class ControllerGatewayTest : public ControllerTest
{
protected:
    // The mock belongs to this class and the controller to its base class. The mock is therefore
    // destroyed first, and the controller must not call the gateway while it is being destroyed.
    ControllerGatewayTest() { controller.setGateway(&gateway); }

    void startSession()
    {
        // The helper checks and clears its own expectation, so a test that goes on from here
        // starts with none and any further call must be expected anew.
        EXPECT_CALL(gateway, sessionStart(_, _, _, _, _, _, _, _, _, _, _, _));
        controller.sessionStart(2, "sess", "", "AB", "", "", "", "", "", "", true, true);
        ::testing::Mock::VerifyAndClearExpectations(&gateway);
    }
    void startPoll(unsigned int type)
    {
        EXPECT_CALL(gateway, pollStart(_, _, _, _, _, _, _, _));
        // Which layout the cleared display uses depends on the question type. All are allowed any
        // number of times here, because the strict mock would fail on a call that nobody expects.
        EXPECT_CALL(gateway, pollingUpdateDisplayMultipleChoice(_, _, _, _, _, _, _)).Times(::testing::AnyNumber());
        EXPECT_CALL(gateway, pollingUpdateDisplayNumeric(_, _, _, _)).Times(::testing::AnyNumber());
        EXPECT_CALL(gateway, pollingUpdateDisplayShortAnswer(_, _, _, _)).Times(::testing::AnyNumber());
        EXPECT_CALL(gateway, pollingUpdateDisplayTarget(_, _)).Times(::testing::AnyNumber());
        EXPECT_CALL(gateway, pollingUpdateDisplayStem(_, _)).Times(::testing::AnyNumber());
        controller.pollStart("c", "m", "a", "t", "q", type, "sess", true);
        ::testing::Mock::VerifyAndClearExpectations(&gateway);
    }

    // Strict means that a call without an expectation is a failure. The checks that nothing
    // reaches the gateway rest on this alone, so a plain mock would make them pass without testing
    // anything.
    StrictMock<MockGateway> gateway;
    AnswerBody body;
};

TEST_F(ControllerGatewayTest, SessionStartHandsTheTextsInTheGatewaysOrder)
{
    QSignalSpy started(&controller, &Controller::on_receivedStartSession);
    QSignalSpy stopped(&controller, &Controller::on_receivedStopSession);
    // The two sides order the texts differently. The controller takes the remote id, device, tag,
    // batch address and token after the server address; the gateway wants batch address and token
    // first, then the id. All values differ, so a swap of two of them is noticed.
    EXPECT_CALL(gateway, sessionStart(2, StrEq("sid-1"), StrEq("other"), StrEq("AB"), StrEq("https://api.test"),
                                      StrEq("https://api.test/remote/batch"), StrEq("tok-xyz"), StrEq("0A1B2C3D"),
                                      StrEq("DESKTOP"), StrEq("client-tag"), true, false));
    LogCapture log(LogCapture::Typed);
    controller.sessionStart(2, "sid-1", "other", "AB", "https://api.test", "0A1B2C3D", "DESKTOP", "client-tag",
                            "https://api.test/remote/batch", "tok-xyz", true, false);
    EXPECT_EQ(started.count(), 1);
    // The token goes to the gateway but must not appear in the log at any level.
    EXPECT_FALSE(log.anyContains("tok-xyz"));

    EXPECT_CALL(gateway, sessionStop());
    controller.sessionStop();
    EXPECT_EQ(stopped.count(), 1);

    // An empty session id is reported and the session starts anyway.
    EXPECT_CALL(gateway, sessionStart(2, StrEq(""), _, _, _, _, _, _, _, _, true, true));
    LogCapture empty(LogCapture::Typed);
    controller.sessionStart(2, "", "", "AB", "", "", "", "", "", "", true, true);
    // The empty id is an error for the log only. The gateway is still called and the start signal
    // still sent, as the count of 2 shows.
    EXPECT_TRUE(empty.has("critical Controller::sessionStart() - m_sessionId is empty"));
    EXPECT_EQ(started.count(), 2);
}

TEST_F(ControllerGatewayTest, PollStartShowsTheClearedDisplayBeforeVotingAndPollStopEndsUpdates)
{
    QSignalSpy pollStarted(&controller, &Controller::on_receivedStartPolling);
    QSignalSpy pollStopped(&controller, &Controller::on_receivedStopPolling);
    // Before any poll nothing reaches the gateway (the mock is strict).
    controller.pollingUpdateDisplay("00:01");
    controller.clearPollingUpdateDisplay(1);
    {
        // Ties the two expectations together: voting that starts before the display is cleared
        // would leave the previous poll's counts on the base for a moment.
        InSequence order;
        // Type 7 uses the multiple choice layout, so its cleared display is a total of 0, no time
        // and five zero counts.
        EXPECT_CALL(gateway, pollingUpdateDisplayMultipleChoice(0, StrEq(""), 0, 0, 0, 0, 0));
        EXPECT_CALL(gateway, pollStart(StrEq("course"), StrEq("meeting"), StrEq("activity"), StrEq("attendance"),
                                       StrEq("question"), 7, StrEq("sess-2"), true));
    }
    controller.pollStart("course", "meeting", "activity", "attendance", "question", 7, "sess-2", true);
    EXPECT_TRUE(controller.polling());
    EXPECT_EQ(pollStarted.count(), 1);

    EXPECT_CALL(gateway, pollStop());
    LogCapture log;
    controller.pollStop();
    EXPECT_EQ(log.lines(), QStringList{"pollStop()"});
    EXPECT_FALSE(controller.polling());
    EXPECT_EQ(pollStopped.count(), 1);
    // Neither this feed nor the tick after it has an expectation, so the strict mock fails the
    // test if an ended poll still updates the display.
    controller.feedVoteToPollingUpdateDisplay(4, 1, body, {{"a", 4}}, {});
    controller.pollingUpdateDisplay("00:09");
}

TEST_F(ControllerGatewayTest, DisplayLayoutsByQuestionType)
{
    startPoll(1);
    // Only the lower-case letters a to e have a column: a=3 and c=1 give 3, 0, 1, 0, 0. The 9
    // under "A" and the 2 under "f" are left out and not added to another column.
    const QMap<QString, int> answers{{"a", 3}, {"c", 1}, {"A", 9}, {"f", 2}};
    // Types 1 and 7 share one layout. The differing totals and times let the mock tell the two
    // calls apart.
    EXPECT_CALL(gateway, pollingUpdateDisplayMultipleChoice(5, StrEq("00:07"), 3, 0, 1, 0, 0));
    EXPECT_CALL(gateway, pollingUpdateDisplayMultipleChoice(6, StrEq("00:08"), 3, 0, 1, 0, 0));
    controller.pollingUpdateDisplay(5, "00:07", 1, nullptr, answers);
    controller.pollingUpdateDisplay(6, "00:08", 7, nullptr, answers);
    ::testing::Mock::VerifyAndClearExpectations(&gateway);

    // Target and stem questions send only the total and the time, even when answers are given.
    EXPECT_CALL(gateway, pollingUpdateDisplayTarget(2, StrEq("01:00")));
    EXPECT_CALL(gateway, pollingUpdateDisplayStem(3, StrEq("01:01")));
    controller.pollingUpdateDisplay(2, "01:00", 5, nullptr, answers);
    controller.pollingUpdateDisplay(3, "01:01", 8, nullptr, answers);
    // Long answer and unknown types leave the display alone.
    controller.pollingUpdateDisplay(3, "01:02", 4, nullptr, answers);
    controller.pollingUpdateDisplay(3, "01:02", 0, nullptr, answers);
    controller.pollingUpdateDisplay(3, "01:02", 9, nullptr, answers);
    ::testing::Mock::VerifyAndClearExpectations(&gateway);

    // No answers yet: "No Votes" for numeric and short answer.
    EXPECT_CALL(gateway, pollingUpdateDisplayNumeric(0, StrEq("00:00"), StrEq("No Votes"), 0));
    // Twice, because types 3 and 6 both use the short answer layout.
    EXPECT_CALL(gateway, pollingUpdateDisplayShortAnswer(0, StrEq("00:00"), StrEq("No Votes"), 0)).Times(2);
    controller.pollingUpdateDisplay(0, "00:00", 2, nullptr, {});
    controller.pollingUpdateDisplay(0, "00:00", 3, nullptr, {});
    controller.pollingUpdateDisplay(0, "00:00", 6, nullptr, {});
}

TEST_F(ControllerGatewayTest, NumericAnswersRotateOnEveryTickAndRestartOnANewAnswer)
{
    startPoll(2);
    // The last argument holds a second set of counts. Its only entry is expected nowhere below, so
    // it must not reach a numeric display.
    controller.feedVoteToPollingUpdateDisplay(7, 2, body, {{"10", 2}, {"7", 5}}, {{"ignored", 1}});
    {
        InSequence order;
        // Answers are sorted as text, "10" before "7", and each tick moves on by one and wraps at
        // the end.
        EXPECT_CALL(gateway, pollingUpdateDisplayNumeric(7, StrEq("00:01"), StrEq("10"), 2));
        EXPECT_CALL(gateway, pollingUpdateDisplayNumeric(7, StrEq("00:02"), StrEq("7"), 5));
        EXPECT_CALL(gateway, pollingUpdateDisplayNumeric(7, StrEq("00:03"), StrEq("10"), 2));
        // A new answer has arrived, so the rotation starts again at "10". The next one is now "3",
        // which sorts between "10" and "7".
        EXPECT_CALL(gateway, pollingUpdateDisplayNumeric(8, StrEq("00:04"), StrEq("10"), 2));
        EXPECT_CALL(gateway, pollingUpdateDisplayNumeric(8, StrEq("00:05"), StrEq("3"), 1));
        // Short answer shares the rotation.
        EXPECT_CALL(gateway, pollingUpdateDisplayShortAnswer(8, StrEq("00:06"), StrEq("7"), 5));
    }
    controller.pollingUpdateDisplay("00:01");
    controller.pollingUpdateDisplay("00:02");
    controller.pollingUpdateDisplay("00:03");
    controller.feedVoteToPollingUpdateDisplay(8, 2, body, {{"10", 2}, {"7", 5}, {"3", 1}}, {});
    controller.pollingUpdateDisplay("00:04");
    controller.pollingUpdateDisplay("00:05");
    // The type changes but the answers do not, so the rotation is not restarted: after "10" and
    // "3" the next tick shows "7", now in the short answer layout.
    controller.feedVoteToPollingUpdateDisplay(8, 3, body, {{"10", 2}, {"7", 5}, {"3", 1}}, {});
    controller.pollingUpdateDisplay("00:06");
}

TEST_F(ControllerGatewayTest, QuizzesNeedASessionAndCapTheQuestionCount)
{
    const QMap<int, QString> questions{{1, "q-1"}, {2, "q-2"}};
    LogCapture refused(LogCapture::Typed);
    // No session has been started, and no expectation is set: the calls must end in the controller
    // with a critical line each.
    controller.quizStart(2, "c", "m", "a", "t", questions, 1, 10, "s");
    controller.quizStop();
    EXPECT_TRUE(refused.has("critical Controller::quizStart() - no class session is running"));
    EXPECT_TRUE(refused.has("critical Controller::quizStop() - no class session is running"));

    startSession();
    // The limit is 99: 150 is cut, 99 and 98 pass unchanged, and 0 is passed on as 0 and not
    // refused.
    const std::pair<unsigned int, unsigned short> counts[] = {{150, 99}, {99, 99}, {98, 98}, {0, 0}};
    for (auto [given, passed] : counts) {
        InSequence order;
        // The gateway gets the questions by pointer. Pointee compares the map behind it, as the
        // address itself is the controller's affair.
        EXPECT_CALL(gateway, quizStart(2, StrEq("course"), StrEq("meeting"), StrEq("activity"), StrEq("attendance"), 1,
                                       passed, StrEq("sess-q"), Pointee(questions), true));
        // The display update follows the start within the same call, with 0 and no time text. The
        // sequence would fail if it came first.
        EXPECT_CALL(gateway, quizzingUpdateDisplay(2, 0, nullptr));
        controller.quizStart(2, "course", "meeting", "activity", "attendance", questions, 1, given, "sess-q");
        ::testing::Mock::VerifyAndClearExpectations(&gateway);
    }
    EXPECT_CALL(gateway, quizStop());
    controller.quizStop();
    ::testing::Mock::VerifyAndClearExpectations(&gateway);

    EXPECT_CALL(gateway, sessionStop());
    controller.sessionStop();
    // Ending the session closes the way for quizzes again; the strict mock would report this call
    // if it were forwarded.
    controller.quizStop(); // refused again after the session ended
}

TEST_F(ControllerGatewayTest, TextsAndFrequencyOperationsPassThrough)
{
    EXPECT_CALL(gateway, setWelcomeMessage(StrEq("QUIZZING")));
    EXPECT_CALL(gateway, setDisplayMode(2));
    EXPECT_CALL(gateway, setDisplay(StrEq("Line one"), StrEq("")));
    // quizzingUpdateDisplay() is called below with one argument only, and these are the values
    // used for the other two.
    EXPECT_CALL(gateway, quizzingUpdateDisplay(1, 0, nullptr));
    EXPECT_CALL(gateway, setFrequency(StrEq("CD")));
    EXPECT_CALL(gateway, checkFrequency(StrEq("BA")));
    EXPECT_CALL(gateway, isUSBBaseUsedByAnotherApplication()).WillOnce(Return(true));
    controller.setWelcomeMessage("QUIZZING");
    controller.setDisplayMode(2);
    controller.setDisplay("Line one", "");
    controller.quizzingUpdateDisplay(1);
    controller.setFrequency("CD");
    controller.checkFrequency("BA");
    EXPECT_TRUE(controller.isUSBBaseUsedByAnotherApplication());

    {
        // The cleanup has to come before the question whether a base is connected, since the
        // answer returned is meant to describe the state after it.
        InSequence order;
        EXPECT_CALL(gateway, cleanup());
        EXPECT_CALL(gateway, isGatewayConnected()).WillOnce(Return(false));
    }
    EXPECT_FALSE(controller.cleanupForCheckFrequency());

    // The buffers start empty: a gateway that writes nothing gives an empty text.
    QString out = "stale";
    // The first call leaves the buffer untouched, so the old "stale" must give way to an empty
    // text. The second writes a short one.
    EXPECT_CALL(gateway, getFrequency(_, Controller::GATEWAY_TEXT_BUFFER_SIZE))
        .WillOnce([](char *, size_t) {})
        .WillOnce([](char *buffer, size_t) { std::strcpy(buffer, "??"); });
    controller.getFrequency(out);
    EXPECT_EQ(out, "");
    controller.getFrequency(out);
    EXPECT_EQ(out, "??");
    // Fills the buffer to its last byte. The text must then end at the buffer's size and must not
    // be read on in search of a terminator.
    EXPECT_CALL(gateway, getDisplay(_, Controller::GATEWAY_TEXT_BUFFER_SIZE)).WillOnce([](char *buffer, size_t size) {
        std::memset(buffer, 'x', size); // no terminator at all
    });
    controller.getDisplay(out);
    EXPECT_EQ(out, QString(int(Controller::GATEWAY_TEXT_BUFFER_SIZE), 'x'));
}

} // namespace

#include "controller_test.moc"
