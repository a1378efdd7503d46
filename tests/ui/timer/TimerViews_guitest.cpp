// The timer's QML views on their own, hosted as the timer window hosts them,
// with a host that records every call the views make.

#include "ui/timer/timerDisplayDialog.h"

#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QObject>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWidget>
#include <QQuickWindow>
#include <QStringList>
#include <QVariant>
#include <QtTest/QTest>

#include <memory>

namespace {

// Takes the place of the timer window object that the views call by name. Each invokable method
// only records its name and arguments and changes nothing, so whatever a test sees in the views is
// their own doing. Q_INVOKABLE makes the methods callable from QML, and Q_OBJECT in a source file
// is why the moc output is included at the end.
class RecordingTimerHost : public QObject
{
    Q_OBJECT

public:
    struct Call
    {
        QString name;
        QVariantList args;
    };
    // Oldest call first. Tests clear it just before a step, so that the list then holds only what
    // that step reported.
    QList<Call> calls;

    QStringList names() const
    {
        QStringList out;
        for (const Call &c : calls)
            out << c.name;
        return out;
    }
    int count(const QString &name) const { return int(names().count(name)); }
    // Searches from the newest call backwards. If there was no such call it returns an empty Call,
    // and args.value(0) on that is an invalid QVariant, which converts to false, 0 or empty text.
    Call last(const QString &name) const
    {
        for (int i = calls.size() - 1; i >= 0; --i) {
            if (calls.at(i).name == name)
                return calls.at(i);
        }
        return {};
    }

    Q_INVOKABLE void handleCloseButtonOnAnchorClicked() { calls << Call{"handleCloseButtonOnAnchorClicked", {}}; }
    Q_INVOKABLE void handleExpandedStateChanged(bool e) { calls << Call{"handleExpandedStateChanged", {e}}; }
    Q_INVOKABLE void handleEndActiveTimerRequested(bool c) { calls << Call{"handleEndActiveTimerRequested", {c}}; }
    Q_INVOKABLE void handleTimerFinished(bool s) { calls << Call{"handleTimerFinished", {s}}; }
    Q_INVOKABLE void handleTimeSettingChanged(QString t) { calls << Call{"handleTimeSettingChanged", {t}}; }
    Q_INVOKABLE void handleSoundSettingChanged(bool s) { calls << Call{"handleSoundSettingChanged", {s}}; }
    Q_INVOKABLE void handleTimerRunStateChanged(bool r) { calls << Call{"handleTimerRunStateChanged", {r}}; }
    // The value is in milliseconds; a one second countdown reports 1000.
    Q_INVOKABLE void saveOriginalTimerValue(int v, QDateTime t) { calls << Call{"saveOriginalTimerValue", {v, t}}; }
    Q_INVOKABLE void saveCurrentTimerValue(int v, QDateTime t) { calls << Call{"saveCurrentTimerValue", {v, t}}; }
    // Takes the remaining milliseconds and the progress of the ring, which lies between 0 and 1.
    Q_INVOKABLE void handleTimerPaused(int r, double p) { calls << Call{"handleTimerPaused", {r, p}}; }
    Q_INVOKABLE void handleTimerResumedFromPause() { calls << Call{"handleTimerResumedFromPause", {}}; }
};

class TimerViews : public ::testing::Test
{
protected:
    // Can also be called again within a test to get new views: assigning view destroys the
    // previous widget, and root is then fetched again. The host is kept, so its recorded calls
    // have to be cleared separately.
    void SetUp() override
    {
        view = std::make_unique<QQuickWidget>();
        // Has to be set before the source is loaded, so that the name already resolves when the
        // views are created.
        view->rootContext()->setContextProperty("timerDisplayDialog", &host);
        // The widget takes its size from the root item, so it follows when the panel collapses or
        // expands.
        view->setResizeMode(QQuickWidget::SizeViewToRootObject);
        view->setSource(QUrl(timerDisplayDialog::QML_SOURCE));
        // A fatal failure here keeps the test body from running on views that did not load.
        ASSERT_EQ(view->status(), QQuickWidget::Ready);
        root = view->rootObject();
        ASSERT_NE(root, nullptr);
    }

    // Searches all levels below the root by objectName and gives null if there is none. Renaming
    // an objectName in the QML therefore breaks these tests.
    QQuickItem *item(const char *name) const { return root->findChild<QQuickItem *>(name); }
    QVariant prop(const char *name) const { return root->property(name); }
    // An unknown object gives an invalid QVariant instead of a crash, and that reads as false or
    // 0.
    QVariant prop(const char *object, const char *name) const
    {
        QQuickItem *i = item(object);
        return i ? i->property(name) : QVariant();
    }
    // Functions written in QML take and return QVariant, so every argument is wrapped as one. At
    // most four are passed on and further ones are dropped; a function with more parameters needs
    // a direct invokeMethod.
    QVariant call(QObject *target, const char *function, const QVariantList &args = {})
    {
        QVariant result;
        // Entries left unset end the argument list. Q_ARG keeps only a pointer to its value, which
        // is fine here because args outlives the call.
        QGenericArgument a[4];
        for (int i = 0; i < args.size() && i < 4; ++i)
            a[i] = Q_ARG(QVariant, args.at(i));
        QMetaObject::invokeMethod(target, function, Q_RETURN_ARG(QVariant, result), a[0], a[1], a[2], a[3]);
        return result;
    }
    QVariant call(const char *function, const QVariantList &args = {}) { return call(root, function, args); }
    // The flags are tested in a fixed order and the first one set wins; "none" means that no view
    // is active.
    QString currentView() const
    {
        if (prop("timerSetupUIActive").toBool())
            return "setup";
        if (prop("timerActiveUIActive").toBool())
            return "active";
        return prop("timerUpUIActive").toBool() ? "up" : "none";
    }
    // Writes the texts as properties rather than by typing, then calls recompute once all three
    // are in place, so that the total and the Start button match the complete input.
    void setInputs(const char *h, const char *m, const char *s)
    {
        item("hoursInput")->setProperty("text", h);
        item("minutesInput")->setProperty("text", m);
        item("secondsInput")->setProperty("text", s);
        call(item("timerSettingsWindow"), "recompute");
    }
    // Starts a countdown of the given inputs as the Start button does.
    void start(const char *h = "0", const char *m = "02", const char *s = "00")
    {
        // The defaults give two minutes, the 120000 ms that many tests below count on. Invoking
        // startClicked directly works without showing the widget.
        setInputs(h, m, s);
        QMetaObject::invokeMethod(item("timerSettingsWindow"), "startClicked");
    }

    // Declared before view so that it is destroyed after it: the QML context holds a plain pointer
    // to the host.
    RecordingTimerHost host;
    std::unique_ptr<QQuickWidget> view;
    // Owned by view and valid only until the next SetUp.
    QQuickItem *root = nullptr;
};

// Seconds round up, but 60 shows as 59 in the minute below; nothing below zero.
TEST_F(TimerViews, DigitsOfTheRemainingTime)
{
    // 119500 ms is one minute and 59.5 s; rounding up gives 60, which is shown as 59, hence
    // 0:01:59. 60500 ms is one minute and 0.5 s, which rounds up to 0:01:01. The -16 row covers a
    // countdown that has run past its end.
    const struct
    {
        int remainingMs;
        const char *digits;
    } rows[] = {
        {120000, "0:02:00"},   {119500, "0:01:59"},  {60500, "0:01:01"}, {59500, "0:00:59"},
        {35999000, "9:59:59"}, {3600000, "1:00:00"}, {0, "0:00:00"},     {-16, "0:00:00"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.remainingMs);
        root->setProperty("remainingDuration", row.remainingMs);
        // No countdown runs in this test, so the digits have to be asked for.
        call("writeDigits");
        EXPECT_EQ(prop("timerProgressWindow", "digitsText").toString(), row.digits);
        EXPECT_EQ(prop("remainingText").toString(), row.digits);
    }
}

TEST_F(TimerViews, StartNeedsCompleteNonZeroInput)
{
    // A total of -1 means that it is not checked, as the input is incomplete. Otherwise the total
    // is hours * 3600 + minutes * 60 + seconds, so 9:59:59 gives 35999 and a single digit 5 in the
    // minutes gives 300.
    const struct
    {
        const char *h, *m, *s;
        bool enabled;
        int totalSeconds;
    } rows[] = {
        {"0", "00", "01", true, 1}, {"0", "00", "00", false, 0},    {"", "02", "00", false, -1},
        {"0", "", "00", false, -1}, {"9", "59", "59", true, 35999}, {"0", "5", "0", true, 300},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(QString("%1:%2:%3").arg(row.h, row.m, row.s).toStdString());
        setInputs(row.h, row.m, row.s);
        EXPECT_EQ(prop("timerSettingsWindow", "startEnabled").toBool(), row.enabled);
        if (row.totalSeconds >= 0) {
            EXPECT_EQ(prop("timerSettingsWindow", "totalTimeInSeconds").toInt(), row.totalSeconds);
        }
    }
    // Reads what the last row left in the inputs, so that row has to stay last. The digits come
    // back as entered, without leading zeros.
    EXPECT_EQ(call(item("timerSettingsWindow"), "getTimeSetting").toString(), "0:5:0");

    // A shortcut fills the inputs, enables Start and reports the setting.
    setInputs("0", "00", "00");
    QQuickItem *shortcut = item("shortcut10");
    ASSERT_NE(shortcut, nullptr);
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // The point (30, 30) is in the shortcut's own coordinates and is mapped to the scene, which
    // the widget's mouse positions share.
    const QPoint centre = shortcut->mapToScene(QPointF(30, 30)).toPoint();
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(prop("timerSettingsWindow", "minutesText").toString(), "10");
    EXPECT_TRUE(prop("timerSettingsWindow", "startEnabled").toBool());
    EXPECT_EQ(host.last("handleTimeSettingChanged").args.value(0).toString(), "0:10:00");
}

// Typing goes through the inputs' limits: one hour digit, minutes up to 59.
TEST_F(TimerViews, InputsRefuseOutOfRangeDigits)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // For "12" the hour field keeps the 1 and has no room for the 2. For "65" the minute field
    // takes the 6, then refuses the 5 because 65 is above 59.
    const struct
    {
        const char *input;
        const char *typed;
        const char *kept;
    } rows[] = {{"hoursInput", "12", "1"}, {"minutesInput", "65", "6"}, {"secondsInput", "59", "59"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.input);
        QQuickItem *input = item(row.input);
        input->setProperty("text", "");
        input->forceActiveFocus();
        // Key presses go to the item with the focus, so typing must wait until it has arrived.
        ASSERT_TRUE(waitUntil([&] { return input->hasActiveFocus(); }));
        QTest::keyClicks(view.get(), row.typed);
        EXPECT_EQ(input->property("text").toString(), row.kept);
        // Every edit reports the setting as it stands.
        EXPECT_EQ(host.last("handleTimeSettingChanged").args.value(0).toString(),
                  call(item("timerSettingsWindow"), "getTimeSetting").toString());
    }
    // An input left empty gets its default back when it loses focus.
    QQuickItem *minutes = item("minutesInput");
    minutes->setProperty("text", "");
    minutes->forceActiveFocus();
    // Moving the focus away is what triggers the refill with the default.
    item("hoursInput")->forceActiveFocus();
    EXPECT_EQ(minutes->property("text").toString(), "00");
}

// One click into a field and what is typed replaces its digits; a single
// digit reads with its leading zero once Start is pressed, and still after End.
TEST_F(TimerViews, AClickIntoAnInputTakesWhatIsTypedThere)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    // Clicks the centre of the named item. The ASSERT inside only leaves the lambda, which has to
    // return void for it to compile; the test itself goes on.
    const auto clickOn = [&](const char *name) {
        QQuickItem *target = item(name);
        ASSERT_NE(target, nullptr) << name;
        const QPointF centre(target->width() / 2, target->height() / 2);
        QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, target->mapToScene(centre).toPoint());
    };
    // Each row starts from 0:02:00 and changes one field: 7 in the seconds gives 120000 + 7000 =
    // 127000 ms, and 1 in the hours gives 3600000 + 120000 = 3720000 ms. The hour field holds one
    // digit, so it gets no leading zero.
    const struct
    {
        const char *input;
        const char *typed;
        const char *whileTyping;
        const char *afterEnd;
        int startedMs;
    } rows[] = {
        {"minutesInput", "5", "5", "05", 300000}, {"minutesInput", "05", "05", "05", 300000},
        {"minutesInput", "1", "1", "01", 60000},  {"secondsInput", "7", "7", "07", 127000},
        {"hoursInput", "1", "1", "1", 3720000},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(QString("%1 %2").arg(row.input, row.typed).toStdString());
        setInputs("0", "02", "00");
        clickOn(row.input);
        ASSERT_TRUE(waitUntil([&] { return item(row.input)->hasActiveFocus(); }));
        QTest::keyClicks(view.get(), row.typed);
        EXPECT_EQ(item(row.input)->property("text").toString(), row.whileTyping);

        host.calls.clear();
        clickOn("startButton");
        EXPECT_EQ(host.last("saveOriginalTimerValue").args.value(0).toInt(), row.startedMs);
        EXPECT_EQ(currentView(), "active");
        clickOn("endButton");
        EXPECT_EQ(currentView(), "setup");
        EXPECT_EQ(item(row.input)->property("text").toString(), row.afterEnd);
        // After End, the last setting reported must match the inputs with their leading zeros, not
        // the text as it was typed.
        EXPECT_EQ(host.last("handleTimeSettingChanged").args.value(0).toString(),
                  call(item("timerSettingsWindow"), "getTimeSetting").toString());
    }

    // A second click into the field that still has the focus selects its
    // digits too: "12" typed after "7" replaces it.
    setInputs("0", "02", "00");
    clickOn("minutesInput");
    ASSERT_TRUE(waitUntil([&] { return item("minutesInput")->hasActiveFocus(); }));
    QTest::keyClicks(view.get(), "7");
    clickOn("minutesInput");
    // Without the selection the 7 would stay in the field and limit what can follow it, since
    // minutes stop at 59.
    QTest::keyClicks(view.get(), "12");
    EXPECT_EQ(item("minutesInput")->property("text").toString(), "12");
    host.calls.clear();
    clickOn("startButton");
    EXPECT_EQ(host.last("saveOriginalTimerValue").args.value(0).toInt(), 12 * 60000);
}

TEST_F(TimerViews, ShortCountdownEndsInTimesUpWithTheSound)
{
    start("0", "00", "01");
    EXPECT_EQ(currentView(), "active");
    // Guards the index size() - 2 used just below.
    ASSERT_GE(host.calls.size(), 2);
    // The run state is the second to last report, so exactly one further call follows it on
    // starting.
    EXPECT_EQ(host.calls.at(host.calls.size() - 2).name, "handleTimerRunStateChanged");
    EXPECT_EQ(host.calls.at(host.calls.size() - 2).args.value(0).toBool(), true);
    const auto original = host.last("saveOriginalTimerValue");
    EXPECT_EQ(original.args.value(0).toInt(), 1000);
    EXPECT_TRUE(original.args.value(1).toDateTime().isValid());

    // The one second countdown really runs here; waiting lets the event loop tick it down.
    ASSERT_TRUE(waitUntil([&] { return currentView() == "up"; }));
    EXPECT_EQ(host.count("handleTimerFinished"), 1);
    EXPECT_EQ(host.last("handleTimerFinished").args.value(0).toBool(), true);
    EXPECT_FALSE(prop("countdownActive").toBool());
    EXPECT_TRUE(prop("isTimeUpExpanded").toBool());
    EXPECT_TRUE(prop("timerUpWindow", "animating").toBool());

    // Done goes back to set-up and reports nothing.
    const int before = int(host.calls.size());
    QMetaObject::invokeMethod(item("timerUpWindow"), "doneButtonClicked");
    EXPECT_EQ(currentView(), "setup");
    EXPECT_FALSE(prop("isTimeUpExpanded").toBool());
    // Compares the total number of calls, so a report of any kind on Done would be noticed.
    EXPECT_EQ(host.calls.size(), before);
}

TEST_F(TimerViews, SoundSwitchSilencesTheEnd)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QQuickItem *sound = item("soundSwitch");
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, sound->mapToScene(QPointF(12, 12)).toPoint());
    EXPECT_FALSE(prop("soundSetting").toBool());
    EXPECT_EQ(host.last("handleSoundSettingChanged").args.value(0).toBool(), false);

    start();
    // Cuts the two minutes down to a single 16 ms tick, so the end comes almost at once.
    root->setProperty("remainingDuration", 16);
    ASSERT_TRUE(waitUntil([&] { return currentView() == "up"; }));
    // The argument tells the host whether to sound the end, and it follows the switch.
    EXPECT_EQ(host.last("handleTimerFinished").args.value(0).toBool(), false);
}

// A counting ring is drawn each time it has visibly moved, not at every
// tick: a frame every 16 ms kept a core busy on a computer without a GPU.
TEST_F(TimerViews, ACountingRingIsDrawnAsItMovesNotAtEveryTick)
{
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    start();
    int frames = 0;
    // The direct connection counts each frame at the moment it is rendered. QQuickWidget renders
    // on the GUI thread, so a plain int is enough.
    QObject::connect(
        view->quickWindow(), &QQuickWindow::afterRendering, view.get(), [&] { ++frames; }, Qt::DirectConnection);
    const int from = prop("remainingDuration").toInt();
    const double ringFrom = prop("circularLoader", "progress").toDouble();
    ASSERT_TRUE(waitUntil([&] { return from - prop("remainingDuration").toInt() >= 3000; }));
    // At least 3000 ms have passed, which makes 187 ticks or more. With 187 ticks the limit below
    // is 46 frames, where drawing at every tick would give about 187.
    const int ticks = (from - prop("remainingDuration").toInt()) / 16;
    EXPECT_LT(prop("circularLoader", "progress").toDouble(), ringFrom);
    EXPECT_GT(frames, 0) << "the moving ring was never drawn";
    EXPECT_LT(frames, ticks / 4) << frames << " frames in " << ticks << " ticks";
}

// Pause, play, restart, End and close, each with what it reports.
TEST_F(TimerViews, CountdownTransitionsAndTheirReports)
{
    start();
    // Drops the reports made by starting, so that the lists below name only what each step adds.
    host.calls.clear();

    QMetaObject::invokeMethod(item("timerProgressWindow"), "pauseButtonClicked");
    EXPECT_TRUE(prop("countdownPaused").toBool());
    EXPECT_FALSE(prop("countdownRunning").toBool());
    EXPECT_TRUE(prop("timerProgressWindow", "paused").toBool());
    ASSERT_EQ(host.names(), QStringList{"handleTimerPaused"});
    // The countdown stands still while paused, so this value can be compared with the reported
    // one.
    const int pausedAt = prop("remainingDuration").toInt();
    EXPECT_EQ(host.calls.at(0).args.value(0).toInt(), pausedAt);
    EXPECT_GT(host.calls.at(0).args.value(1).toDouble(), 0.0);
    EXPECT_LE(host.calls.at(0).args.value(1).toDouble(), 1.0);

    host.calls.clear();
    QMetaObject::invokeMethod(item("timerProgressWindow"), "playButtonClicked");
    EXPECT_TRUE(prop("countdownRunning").toBool());
    EXPECT_EQ(host.names(), QStringList{"handleTimerResumedFromPause"});

    // Restart while paused: full length, running, and no longer paused;
    // a second restart straight after is ignored.
    QMetaObject::invokeMethod(item("timerProgressWindow"), "pauseButtonClicked");
    // Moves the remaining time away from the full length, so that the restart visibly brings back
    // 120000.
    root->setProperty("remainingDuration", 50000);
    host.calls.clear();
    QMetaObject::invokeMethod(item("timerProgressWindow"), "restartButtonClicked");
    QMetaObject::invokeMethod(item("timerProgressWindow"), "restartButtonClicked");
    // Two restarts give only one saved value, and the pause is reported as resumed after that
    // value is saved.
    EXPECT_EQ(host.names(), (QStringList{"saveCurrentTimerValue", "handleTimerResumedFromPause"}));
    EXPECT_EQ(host.calls.at(0).args.value(0).toInt(), 120000);
    EXPECT_EQ(prop("remainingDuration").toInt(), 120000);
    EXPECT_TRUE(prop("countdownRunning").toBool());
    EXPECT_FALSE(prop("timerProgressWindow", "paused").toBool());

    // The close button with an active countdown asks first.
    host.calls.clear();
    call("handleXClicked");
    EXPECT_EQ(host.names(), QStringList{"handleEndActiveTimerRequested"});
    // The view only asks. The countdown keeps running while the question is open.
    EXPECT_TRUE(prop("countdownRunning").toBool());

    // End: back to set-up with the inputs as they were, no sound.
    host.calls.clear();
    setInputs("0", "02", "00");
    QMetaObject::invokeMethod(item("timerProgressWindow"), "endButtonClicked");
    EXPECT_EQ(currentView(), "setup");
    EXPECT_FALSE(prop("countdownActive").toBool());
    EXPECT_EQ(host.names(), QStringList{"handleTimerFinished"});
    EXPECT_EQ(host.calls.at(0).args.value(0).toBool(), false);
    EXPECT_EQ(prop("timerSettingsWindow", "minutesText").toString(), "02");

    // Without an active countdown the close button closes at once.
    host.calls.clear();
    call("handleXClicked");
    EXPECT_EQ(host.names(), (QStringList{"handleCloseButtonOnAnchorClicked", "handleTimerRunStateChanged"}));
    // Closing also reports the run state as false, although no countdown was active.
    EXPECT_EQ(host.calls.at(1).args.value(0).toBool(), false);
}

TEST_F(TimerViews, AddingTimeRoundsUpAndStopsAtTheLimit)
{
    // The remaining time is first rounded up to a full second: 60400 becomes 61000, plus 30 s
    // gives 91000. A sum of 36000000 ms, ten hours, is already refused, as the digits end at
    // 9:59:59. So 35700000 + 300000 is turned down, while 35960000 + 30000 = 35990000 is accepted.
    const struct
    {
        int remainingMs;
        int seconds;
        int expectedMs; // -1: refused
    } rows[] = {
        {60400, 30, 91000},  {35960000, 30, 35990000}, {35980000, 30, -1},
        {35700000, 300, -1}, {1000, 60, 61000},        {59001, 300, 360000},
    };
    start();
    for (const auto &row : rows) {
        SCOPED_TRACE(row.remainingMs);
        // The countdown is active, but no events are processed between this line and the checks,
        // so no tick can alter the exact values.
        root->setProperty("remainingDuration", row.remainingMs);
        host.calls.clear();
        call("addSeconds", {row.seconds});
        if (row.expectedMs < 0) {
            EXPECT_EQ(prop("remainingDuration").toInt(), row.remainingMs);
            EXPECT_TRUE(host.calls.isEmpty());
        } else {
            EXPECT_EQ(prop("remainingDuration").toInt(), row.expectedMs);
            ASSERT_EQ(host.names(), QStringList{"saveCurrentTimerValue"});
            EXPECT_EQ(host.calls.at(0).args.value(0).toInt(), row.expectedMs);
            // Added time leaves the initial duration alone.
            EXPECT_EQ(prop("initialDuration").toInt(), 120000);
        }
    }
    // Through the button, on a paused countdown: it runs again.
    QMetaObject::invokeMethod(item("timerProgressWindow"), "pauseButtonClicked");
    // Set while paused, so the value still stands at 60400 after the wait for the window to
    // appear.
    root->setProperty("remainingDuration", 60400);
    host.calls.clear();
    view->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view.get()));
    QQuickItem *add30 = item("add30");
    QTest::mouseClick(view.get(), Qt::LeftButton, Qt::NoModifier, add30->mapToScene(QPointF(28, 14)).toPoint());
    EXPECT_EQ(host.names(), (QStringList{"saveCurrentTimerValue", "handleTimerResumedFromPause"}));
    EXPECT_EQ(host.calls.value(0).args.value(0).toInt(), 91000);
    EXPECT_TRUE(prop("countdownRunning").toBool());
}

// The anchor shows the remaining time while collapsed with an active
// countdown, the alarm clock otherwise, and keeps animating at time's up
// until the panel is expanded.
TEST_F(TimerViews, CollapsedAnchor)
{
    // handleClicked toggles the panel. The views start expanded, so this first call collapses it.
    call("handleClicked");
    EXPECT_FALSE(prop("expanded").toBool());
    EXPECT_EQ(root->size(), QSizeF(60, 60));
    EXPECT_EQ(host.last("handleExpandedStateChanged").args.value(0).toBool(), false);
    EXPECT_TRUE(prop("anchorIcon", "visible").toBool());
    EXPECT_FALSE(prop("collapsedDigits", "visible").toBool());
    EXPECT_FALSE(prop("timerSettingsWindow", "visible").toBool());

    start();
    EXPECT_TRUE(prop("collapsedDigits", "visible").toBool());
    EXPECT_FALSE(prop("anchorIcon", "visible").toBool());
    EXPECT_FALSE(prop("timerProgressWindow", "visible").toBool());
    EXPECT_EQ(prop("collapsedDigits", "text").toString(), "0:02:00");

    // Shortens the time's-up animation of the view itself. It is set before the countdown ends so
    // that it already applies when the animation starts.
    root->setProperty("timeUpAnimationInterval", 1);
    root->setProperty("remainingDuration", 16);
    ASSERT_TRUE(waitUntil([&] { return currentView() == "up"; }));
    // The view's own animation ends; the anchor's goes on.
    ASSERT_TRUE(waitUntil([&] { return !prop("timerUpWindow", "animating").toBool(); }));
    // Looked up as a plain QObject, because item() finds only objects that are QQuickItems.
    QObject *pulse = root->findChild<QObject *>("anchorPulse");
    ASSERT_NE(pulse, nullptr);
    EXPECT_TRUE(pulse->property("running").toBool());
    EXPECT_TRUE(prop("anchorAnimation", "visible").toBool());
    EXPECT_FALSE(prop("anchorIcon", "visible").toBool());

    call("handleClicked");
    EXPECT_TRUE(prop("expanded").toBool());
    EXPECT_EQ(root->size(), QSizeF(271, 308));
    // Expanding the panel stops the pulse, while the time's-up view stays until it is dismissed.
    EXPECT_FALSE(pulse->property("running").toBool());
    EXPECT_TRUE(prop("isTimeUpExpanded").toBool());
    EXPECT_TRUE(prop("timerUpWindow", "visible").toBool());
    EXPECT_TRUE(prop("timesUpMessage", "visible").toBool());
}

TEST_F(TimerViews, ShowingFromTheMenuOpensTheSetUp)
{
    // Expanded already: nothing to report.
    call("showTimerSetupUI");
    EXPECT_EQ(host.count("handleExpandedStateChanged"), 0);
    EXPECT_EQ(currentView(), "setup");

    // Collapsed in the time's-up view: expanded into set-up, and reported.
    call("handleClicked");
    start();
    root->setProperty("remainingDuration", 16);
    ASSERT_TRUE(waitUntil([&] { return currentView() == "up"; }));
    // Clears the reports of collapsing, starting and finishing, so that the single expansion
    // report stands alone.
    host.calls.clear();
    call("showTimerSetupUI");
    EXPECT_EQ(currentView(), "setup");
    EXPECT_TRUE(prop("expanded").toBool());
    EXPECT_TRUE(prop("timerSettingsWindow", "visible").toBool());
    EXPECT_EQ(host.names(), QStringList{"handleExpandedStateChanged"});
    EXPECT_EQ(host.calls.at(0).args.value(0).toBool(), true);
}

TEST_F(TimerViews, SessionResumeRestoresTheCountdown)
{
    // A remaining value of -1 skips the checks on time and ring. The running row gives 120000 -
    // 30000 = 90000 ms, a ring of 90000 / 120000 = 0.75. The paused row ignores the elapsed 500000
    // and takes the saved 45000 and 0.4. An elapsed time equal to the current value already counts
    // as ended.
    const struct
    {
        const char *what;
        bool running, paused;
        int current, elapsed, remainingWhenPaused;
        double progressWhenPaused;
        const char *view;
        int remaining;
        double ringProgress;
        bool counting;
        bool reportsStopped;
    } rows[] = {
        {"ended in the background", true, false, 120000, 120000, 0, 0.0, "up", -1, -1, false, true},
        {"still running", true, false, 120000, 30000, 0, 0.0, "active", 90000, 0.75, true, false},
        {"paused", true, true, 120000, 500000, 45000, 0.4, "active", 45000, 0.4, false, false},
        {"not running", false, false, 120000, 30000, 0, 0.0, "setup", -1, -1, false, false},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        SetUp(); // fresh views for each row
        host.calls.clear();
        // Invoked directly because it takes ten arguments, more than call() passes on. The second
        // one, false, is the sound setting that is checked below.
        QMetaObject::invokeMethod(root, "handleResumeTimerForResumeSession", Q_ARG(QVariant, true),
                                  Q_ARG(QVariant, false), Q_ARG(QVariant, row.running), Q_ARG(QVariant, row.paused),
                                  Q_ARG(QVariant, 120000), Q_ARG(QVariant, row.current), Q_ARG(QVariant, row.elapsed),
                                  Q_ARG(QVariant, row.remainingWhenPaused), Q_ARG(QVariant, 0),
                                  Q_ARG(QVariant, row.progressWhenPaused));
        EXPECT_EQ(currentView(), row.view);
        EXPECT_FALSE(prop("soundSetting").toBool());
        EXPECT_EQ(prop("countdownRunning").toBool(), row.counting);
        if (row.remaining >= 0) {
            EXPECT_EQ(prop("remainingDuration").toInt(), row.remaining);
            // For the paused row, 45000 / 120000 would be 0.375. That is 0.025 away from 0.4 and
            // outside the tolerance of 0.02, so the ring must come from the saved progress and not
            // from the remaining time.
            EXPECT_NEAR(call(item("timerProgressWindow"), "getProgressOnCircularLoader").toDouble(), row.ringProgress,
                        0.02);
            EXPECT_EQ(prop("initialDuration").toInt(), 120000);
        }
        if (row.paused) {
            EXPECT_TRUE(prop("timerProgressWindow", "paused").toBool());
            EXPECT_EQ(prop("timerProgressWindow", "digitsText").toString(), "0:00:45");
        }
        if (QString(row.view) == "up") {
            EXPECT_TRUE(prop("timesUpMessage", "visible").toBool());
        }
        // Only a countdown that ended in the meantime has to tell the host that it no longer runs.
        EXPECT_EQ(host.count("handleTimerRunStateChanged"), row.reportsStopped ? 1 : 0);
    }
}

TEST_F(TimerViews, SavedTimeSettingGoesBackIntoTheInputs)
{
    call("handleTimeDisplayOnSessionResume", {"1:05:30"});
    EXPECT_EQ(prop("timerSettingsWindow", "hoursText").toString(), "1");
    EXPECT_EQ(prop("timerSettingsWindow", "minutesText").toString(), "05");
    EXPECT_EQ(prop("timerSettingsWindow", "secondsText").toString(), "30");
    // Text that does not have exactly three parts is not applied in pieces; all inputs go to the
    // default of two minutes.
    for (const char *bad : {"", "5:00", "1:2:3:4"}) {
        SCOPED_TRACE(bad);
        call("handleTimeDisplayOnSessionResume", {bad});
        EXPECT_EQ(call(item("timerSettingsWindow"), "getTimeSetting").toString(), "00:02:00");
        // Puts a different valid setting back, so that the next bad text has to produce the
        // default itself rather than find it there.
        call("handleTimeDisplayOnSessionResume", {"1:05:30"});
    }
}

} // namespace

#include "TimerViews_guitest.moc"
