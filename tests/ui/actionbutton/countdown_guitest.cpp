/*
 * Tests a toolbar label that counts a question's time down or up and sends the same time as plain
 * text to the base station display. The label reads time from a clock variable that the tests move
 * by hand, and most ticks are made by calling its timeout handler directly, so results do not
 * depend on real waiting. Each tick passes through the real controller to a recording gateway,
 * while the label's rich text takes its font size from the toolbar. A countdown is first set,
 * which shows no time, and then started, which ticks at once. The last tests cover the style sheet
 * taken from the theme.
 */
#include "api/clsQuestionTypes.h"
#include "implementations/Controller.h"
#include "implementations/IQuorixGateway.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"

#include <QMetaObject>
#include <QSignalSpy>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// Milliseconds, like the offsets added to it. Expected times follow from the distance to this
// start and not from the value itself.
constexpr qint64 kEpochStart = 1'800'000'000'000;

// The base station's display as the controller drives it: the time text of
// every target-question update, in order.
class DisplayRecorder : public IQuorixGateway
{
public:
    void cleanup() override {}
    bool isGatewayConnected() override { return true; }
    bool isUSBBaseUsedByAnotherApplication() override { return false; }
    void sessionStart(int, const char *, const char *, const char *, const char *, const char *, const char *,
                      const char *, const char *, const char *, bool, bool) override
    {
    }
    void sessionStop() override {}
    void setAccessToken(const char *) override {}
    void setAttendanceId(const char *) override {}
    void setAttendanceAsked(bool) override {}
    void setHeldVotesFolder(const char *, const char *) override {}
    void replayHeldVotes(const char *, const char *, const char *, const char *, const char *) override {}
    int heldVoteCount() override { return 0; }
    void classEnded(const char *) override {}
    void pollStart(const char *, const char *, const char *, const char *, const char *, unsigned short, const char *,
                   bool) override
    {
    }
    void pollStop() override {}
    void quizStart(int, const char *, const char *, const char *, const char *, unsigned short, unsigned short,
                   const char *, QMap<int, QString> *, bool) override
    {
    }
    void quizStop() override {}
    void setFrequency(const char *) override {}
    void getFrequency(char *, size_t) override {}
    void checkFrequency(const char *) override {}
    void setDisplay(const char *, const char *) override {}
    void getDisplay(char *, size_t) override {}
    void setWelcomeMessage(const char *) override {}
    void setDisplayMode(int) override {}
    void pollingUpdateDisplayMultipleChoice(int, const char *, short, short, short, short, short) override {}
    void pollingUpdateDisplayShortAnswer(int, const char *, const char *, short) override {}
    void pollingUpdateDisplayNumeric(int, const char *, const char *, short) override {}
    // The one call that is recorded. The text is copied into a QString, so the entry does not
    // depend on the caller's buffer.
    void pollingUpdateDisplayTarget(int, const char *time) override { times << QString::fromUtf8(time); }
    void pollingUpdateDisplayStem(int, const char *) override {}
    void quizzingUpdateDisplay(int, int, const char *) override {}

    QStringList times;
};

// A toolbar that answers the countdown's font size (the second display
// value) and owns a theme manager.
class FontToolbar : public TestToolbar
{
public:
    // The member already exists when the constructor body runs, so its address can be handed to
    // the base class here.
    FontToolbar() { m_themeManager = &manager; }
    // Members are destroyed before the base class, and a QWidget deletes its children in its own
    // destructor. Clearing the pointer keeps that later stage from reaching a manager that no
    // longer exists.
    ~FontToolbar() override { m_themeManager = nullptr; }
    int getDisplayScalingFactorAndUpdateFontSize(int &a0, int &a1, int &a2, int &a3, int &a4, int &a5, int &a6, int &a7,
                                                 int &a8, int &a9, int &a10, int &a11, int &a12) override
    {
        // The base call goes first; otherwise it could overwrite the font size that is set next.
        TestToolbar::getDisplayScalingFactorAndUpdateFontSize(a0, a1, a2, a3, a4, a5, a6, a7, a8, a9, a10, a11, a12);
        a1 = fontSize;
        return 2;
    }
    int fontSize = 17;
    clsVellThemeManager manager;
};

// The markup expected for times below one hour. Minutes and seconds are passed as finished
// strings, so leading zeros are up to the caller.
QString richMs(int size, const QString &m, const QString &s)
{
    // The form of arg that takes several values at once accepts strings only, hence the conversion
    // of the size.
    return QStringLiteral("<span style=\"font-family: 'Open Sans'; font-size: %1pt; font-weight: 500;\">%2:%3</span>")
        .arg(QString::number(size), m, s);
}

QString richHms(int size, const QString &h, const QString &m, const QString &s)
{
    return QStringLiteral(
               "<span style=\"font-family: 'Open Sans'; font-size: %1pt; font-weight: 500;\">%2:%3:%4</span>")
        .arg(QString::number(size), h, m, s);
}

QString noTime(int size)
{
    return QStringLiteral("<span style=\"font-family: 'Open Sans'; font-size: %1pt; font-weight: 500;\">-- : --</span>")
        .arg(size);
}

} // namespace

// Connects a real controller to the recorder and puts the label on a toolbar. Tests move the
// clock, tick, and compare the label's text with what the base station received.
class CountdownTest : public ::testing::Test
{
protected:
    CountdownTest()
    {
        controller.setGateway(&display);
        // Puts the controller into polling for a target question, the kind whose updates the
        // recorder keeps. The list is then emptied, so tests see only what the label sends.
        controller.setPolling(true);
        controller.clearPollingUpdateDisplay(clsQuestionTypes::POLL_QUESTION_TARGET);
        display.times.clear();
        label = new clsVellCountdownWidget(&controller, &toolbar);
        // The lambda reads the member at every call, so changing the clock in a test takes effect
        // at the next tick without telling the label.
        label->setClock([this] { return clock; });
    }

    // One tick of the label's timer; returns the plain texts the base
    // station received during it.
    QStringList tick()
    {
        // Remembering the old length lets the result hold only this tick's updates. An empty list
        // means that nothing was sent, and two entries that the tick sent twice.
        const qsizetype before = display.times.size();
        EXPECT_TRUE(QMetaObject::invokeMethod(label, "handleTimeout", Qt::DirectConnection));
        return display.times.mid(before);
    }
    // Starting already makes one tick, so an update is recorded before the test calls tick itself.
    void startCountdown(int limit)
    {
        label->setCountdown(true, limit);
        label->startTimer();
    }

    qint64 clock = kEpochStart;
    // The order matters on destruction: the toolbar goes first and takes the label with it, while
    // the controller and the recorder that they use still exist.
    DisplayRecorder display;
    Controller controller{nullptr};
    FontToolbar toolbar;
    clsVellCountdownWidget *label = nullptr; // child of the toolbar
};

TEST_F(CountdownTest, CountdownShowsOneSecondLessAndTimesOutUnder2100Ms)
{
    QSignalSpy timeouts(label, &clsVellCountdownWidget::on_countdownTimeout);
    label->setCountdown(true, 60);
    EXPECT_EQ(label->text(), noTime(17));
    EXPECT_FALSE(label->isTicking());
    EXPECT_TRUE(display.times.isEmpty());

    label->startTimer();
    EXPECT_TRUE(label->isTicking());
    EXPECT_EQ(label->text(), richMs(17, "00", "59"));
    EXPECT_EQ(display.times, QStringList{"00:59"}) << "the first tick runs at once";

    // The text is the whole seconds left, less one, and not below zero: 1400 ms after the start
    // 58,600 ms are left, which gives 58 - 1 = 57. The timeout begins below 2100 ms: at 57,899 ms
    // there are 2101 ms left and no signal, at 57,901 ms there are 2099 ms and one signal.
    const struct
    {
        qint64 atMs; // since the start
        const char *plain;
        bool timeout;
    } ticks[] = {{1000, "00:58", false}, {1400, "00:57", false}, {57000, "00:02", false}, {57899, "00:01", false},
                 {57901, "00:01", true}, {58000, "00:01", true}, {59000, "00:00", true},  {61000, "00:00", true}};
    for (const auto &t : ticks) {
        clock = kEpochStart + t.atMs;
        // The signal comes again at every tick below the threshold, so the count is cleared to
        // check one tick at a time.
        timeouts.clear();
        EXPECT_EQ(tick(), QStringList{t.plain}) << "one display update per tick, at " << t.atMs;
        EXPECT_EQ(label->text(), richMs(17, QString(t.plain).left(2), QString(t.plain).right(2))) << t.atMs;
        EXPECT_EQ(timeouts.count(), t.timeout ? 1 : 0) << t.atMs;
    }
}

TEST_F(CountdownTest, TheTimerDrivesTheTicks)
{
    // A short interval lets the real timer fire soon after the clock is moved. Extra ticks do no
    // harm, since the clock then stands still and they give the same text.
    label->setTickInterval(10);
    startCountdown(60);
    clock += 1000;
    EXPECT_TRUE(waitUntil([&] { return display.times.last() == "00:58"; }));
    EXPECT_EQ(label->text(), richMs(17, "00", "58"));
    label->pauseTimer();
}

TEST_F(CountdownTest, HourFormAboveAnHourAndWrapAfterTenHours)
{
    startCountdown(3600);
    EXPECT_EQ(label->text(), richMs(17, "59", "59"));

    // Shows 3699 s, which is 1:01:39 with an hour that is not padded. After 100 s more, 3600 s are
    // left and 3599 are shown, so the text drops back to minutes and seconds.
    startCountdown(3700);
    EXPECT_EQ(label->text(), richHms(17, "1", "01", "39"));
    EXPECT_EQ(display.times.last(), "1:01:39");
    clock += 100'000;
    EXPECT_EQ(tick(), QStringList{"59:59"});

    // Counting up.
    const struct
    {
        qint64 elapsedMs;
        const char *plain;
    } cases[] = {{0, "00:00"},         {500, "00:00"},      {501, "00:01"},        {1500, "00:01"},
                 {1501, "00:02"},      {3599'000, "59:59"}, {3600'000, "1:00:00"}, {35999'000, "9:59:59"},
                 {36000'000, "00:00"}, {36065'000, "01:05"}};
    for (const auto &c : cases) {
        clock = kEpochStart;
        // Setting and starting again for each case moves the start back to the reset clock, so no
        // elapsed time carries over.
        label->setCountdown(false, 30);
        label->startTimer();
        clock = kEpochStart + c.elapsedMs;
        EXPECT_EQ(tick(), QStringList{c.plain}) << c.elapsedMs;
    }
    EXPECT_EQ(label->text(), richMs(17, "01", "05"));
}

TEST_F(CountdownTest, CountUpStartsFromStartTimerWhateverTheSecondsGiven)
{
    label->setCountdown(false, 30);
    EXPECT_EQ(label->text(), noTime(17));
    clock += 5000; // the label waits for the start
    label->startTimer();
    // If time were measured from setCountdown, this would show 00:05.
    EXPECT_EQ(label->text(), richMs(17, "00", "00"));
    clock += 2000;
    EXPECT_EQ(tick(), QStringList{"00:02"});
}

TEST_F(CountdownTest, FontSizeIsTheToolbarsSecondValueAtEveryUpdate)
{
    startCountdown(60);
    EXPECT_EQ(label->text(), richMs(17, "00", "59"));
    // The label is not told of the new size. It has to ask the toolbar again at the next update,
    // and also when setCountdown shows the empty time.
    toolbar.fontSize = 21;
    clock += 1000;
    tick();
    EXPECT_EQ(label->text(), richMs(21, "00", "58"));
    label->setCountdown(true, 60);
    EXPECT_EQ(label->text(), noTime(21));
    EXPECT_GE(toolbar.callCount("getDisplayScalingFactorAndUpdateFontSize"), 3);
}

TEST_F(CountdownTest, AdjustingMovesTheEndAndClampsAtZero)
{
    QSignalSpy timeouts(label, &clsVellCountdownWidget::on_countdownTimeout);
    startCountdown(30);
    {
        LogCapture log;
        // Works on the real time left, not on the text: 30 s + 30 s = 60 s, which is then shown as
        // 59.
        label->adjustCountdownTimeRemaining(30);
        EXPECT_EQ(log.lines(), QStringList{"New remaining seconds: 60"});
    }
    EXPECT_EQ(label->remainingSeconds(), 59);
    EXPECT_EQ(display.times.last(), "00:59");
    EXPECT_EQ(timeouts.count(), 0);

    clock += 30'000; // 30 s remain
    {
        LogCapture log;
        // Only 30 s are left, so no more than 30 s are taken off. The end moves to the present
        // moment, and the tick that follows signals the timeout.
        label->adjustCountdownTimeRemaining(-100);
        EXPECT_EQ(log.lines(), QStringList{"adjustCountdownTimeRemaining( -100 ); using 30"});
    }
    EXPECT_EQ(label->remainingSeconds(), 0);
    EXPECT_EQ(label->endTime(), clock);
    EXPECT_EQ(timeouts.count(), 1) << "times out at once";
    EXPECT_EQ(display.times.last(), "00:00");
}

TEST_F(CountdownTest, AdjustingIsIgnoredUnderOneSecondOrWhenCountingUp)
{
    startCountdown(10);
    // Leaves 900 ms, just under the one second needed for an adjustment. The end, the display and
    // the log must all stay as they are.
    clock += 9'100; // 900 ms left
    const qint64 end = label->endTime();
    const qsizetype updates = display.times.size();
    LogCapture log;
    label->adjustCountdownTimeRemaining(20);
    EXPECT_EQ(label->endTime(), end);
    EXPECT_EQ(display.times.size(), updates);

    label->setCountdown(false, 0);
    label->startTimer();
    const qsizetype upUpdates = display.times.size();
    label->adjustCountdownTimeRemaining(20);
    EXPECT_EQ(display.times.size(), upUpdates);
    // A count-up has no end, which is reported as -1 and not as 0, the value of a countdown that
    // has run out.
    EXPECT_EQ(label->remainingSeconds(), -1);
    EXPECT_TRUE(log.lines().isEmpty()) << log.lines().join('\n').toStdString();
}

TEST_F(CountdownTest, PausingKeepsACountdownButNotACountUp)
{
    startCountdown(60);
    clock += 5000;
    label->pauseTimer();
    EXPECT_FALSE(label->isTicking());
    clock += 10'000;
    // Resuming moves the end by the length of the pause: 55 s were left, so the next tick shows
    // 54. Without the move it would show 44.
    label->resumeTimer();
    EXPECT_TRUE(label->isTicking());
    EXPECT_EQ(tick(), QStringList{"00:54"}) << "the paused 10 s are not counted";

    label->setCountdown(false, 0);
    clock = kEpochStart;
    label->startTimer();
    clock += 5000;
    label->pauseTimer();
    clock += 10'000;
    // A count-up includes the pause: 5 s before it and 10 s during it make 15 s.
    label->resumeTimer();
    EXPECT_EQ(tick(), QStringList{"00:15"}) << "a count-up keeps its start";
}

TEST_F(CountdownTest, AStoppedTickShowsNoTimeButStillFeedsTheBase)
{
    QSignalSpy timeouts(label, &clsVellCountdownWidget::on_countdownTimeout);
    // The toolbar's handler stops the question, which pauses the label.
    QObject::connect(label, &clsVellCountdownWidget::on_countdownTimeout, label, &clsVellCountdownWidget::pauseTimer);
    // The first tick finds no time left and signals, and the handler stops the label. The label
    // then shows dashes, but the base station still receives 00:00 from the same tick.
    startCountdown(0);
    EXPECT_EQ(timeouts.count(), 1) << "a limit of 0 has already run out";
    EXPECT_EQ(label->text(), noTime(17));
    EXPECT_EQ(display.times, QStringList{"00:00"});
}

TEST_F(CountdownTest, HiddenLabelKeepsCountingAndCatchesUpWhenShown)
{
    startCountdown(60);
    label->handleShowHide(false);
    EXPECT_TRUE(label->isHidden());
    // 57 s are left, so the base receives 00:56 while the label's text still dates from the start.
    clock += 3000;
    EXPECT_EQ(tick(), QStringList{"00:56"}) << "the base still gets every tick";
    EXPECT_EQ(label->text(), richMs(17, "00", "59")) << "the hidden label keeps its text";

    clock += 1000;
    tick();
    // Showing the label refreshes its text without waiting for a tick: 56 s are left, shown as 55.
    label->handleShowHide(true);
    EXPECT_FALSE(label->isHidden());
    EXPECT_EQ(label->text(), richMs(17, "00", "55")) << "current at once";

    label->clearTimerValue();
    EXPECT_FALSE(label->isTicking());
    // Once the value is cleared, showing the label again must not bring back the earlier time.
    label->handleShowHide(false);
    label->handleShowHide(true);
    EXPECT_EQ(label->text(), noTime(17));
}

TEST_F(CountdownTest, ResetRestartsFromTheLimit)
{
    startCountdown(60);
    clock += 20'000;
    tick();
    // Sets the end to a full 60 s from now, although 20 s had passed. The stored value stays at 60
    // until the next tick lowers it to the 59 shown.
    label->resetTimer();
    EXPECT_TRUE(label->isTicking());
    EXPECT_EQ(label->remainingSeconds(), 60);
    EXPECT_EQ(tick(), QStringList{"00:59"});
}

TEST_F(CountdownTest, StyleSheetComesFromTheTheme)
{
    EXPECT_EQ(label->styleSheet(), "QLabel {color: #030d1a; }") << "default theme of the toolbar";

    // A background with alpha 0 is left out of the sheet, even when its colour parts are not zero.
    // The text colour is written without its alpha, so #abcdef at half opacity stays #abcdef.
    const struct
    {
        QColor background;
        QColor text;
        const char *sheet;
    } cases[] = {
        {Qt::transparent, QColor("#ffffff"), "QLabel {color: #ffffff; }"},
        {QColor("#0a1b2c"), QColor("#030d1a"), "QLabel {background-color: #0a1b2c; color: #030d1a; }"},
        {QColor(0x0a, 0x1b, 0x2c, 0), QColor(0xab, 0xcd, 0xef, 0x80), "QLabel {color: #abcdef; }"},
    };
    for (const auto &c : cases) {
        clsVellTheme theme("test");
        theme.setColor("countdown/background", c.background);
        theme.setColor("countdown/text", c.text);
        label->handleThemeChange(&theme);
        EXPECT_EQ(label->styleSheet(), c.sheet);
    }
    // Selecting another theme in the manager is not enough for this check; the label gets its new
    // sheet from the handler call that follows.
    toolbar.manager.setCurrent("anonymous");
    label->handleThemeChange(toolbar.manager.getCurrent());
    EXPECT_EQ(label->styleSheet(), "QLabel {color: #ffffff; }");
}

TEST(CountdownThemeTest, TheActiveToolbarsThemeWins)
{
    FontToolbar own;
    FontToolbar active;
    active.manager.setCurrent("anonymous");
    FakeMainWindow mainWindow;
    mainWindow.toolbar = &active;
    // The label looks for the active toolbar while it is being constructed, so the main window is
    // set just before. It is a local object, and the global pointer is cleared straight after, so
    // it cannot outlive it.
    IMainWindow::g_singleton = &mainWindow;
    auto *label = new clsVellCountdownWidget(nullptr, &own);
    IMainWindow::g_singleton = nullptr;
    // White comes from the active toolbar's theme; the parent toolbar's default theme would give
    // #030d1a. The parent is still the toolbar passed in, and it deletes the label.
    EXPECT_EQ(label->styleSheet(), "QLabel {color: #ffffff; }");
    EXPECT_EQ(label->parentWidget(), &own);
}
