/*
 * Checks how the timer's saved state is turned into stored text and back, and where the timer
 * window is placed from a saved point. Values go in through the state object's setters or as raw
 * text planted under the same user key, and come out through the getters or the raw text, so
 * writing and reading are tested apart as well as together. Every test builds its own state object
 * under a fresh random user id, so it starts with no stored values of its own. Writes that must
 * not happen are proved by unchanged text or by the captured log.
 */
#include "config/clsSettings.h"
#include "ui/timer/DesktopTimerSettingState.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDialog>
#include <QGuiApplication>
#include <QScreen>
#include <QUuid>

#include <functional>
#include <memory>

namespace {

class TimerSavedState : public ::testing::Test
{
protected:
    // The members are initialised in the order they are declared, so window, settings and userId
    // exist before state is built from them. Keep state last: it is also destroyed first, while
    // the objects whose addresses it was given are still alive.
    TimerSavedState()
        : userId(QUuid::createUuid().toString(QUuid::WithoutBraces))
        , state(std::make_unique<DesktopTimerSettingState>(&window, &settings, userId))
    {
    }

    // The stored text under a key template for this test's user.
    QString raw(const QString &keyTemplate) { return settings.getValue(clsSettings::userKey(keyTemplate, userId)); }
    // Bypasses the setters, so a test can plant text that no setter would write, such as " true"
    // or "abc".
    void store(const QString &keyTemplate, const QString &text)
    {
        settings.setValue(clsSettings::userKey(keyTemplate, userId), text);
    }

    // The available geometry leaves out space reserved by the desktop, such as a task bar, so its
    // top left corner need not be (0, 0). Expected positions are therefore always built from this
    // rectangle.
    static QRect area() { return QGuiApplication::primaryScreen()->availableGeometry(); }

    QDialog window;
    clsSettings settings;
    const QString userId;
    std::unique_ptr<DesktopTimerSettingState> state;
};

// The new user id has no entries yet, so every getter falls back. Expand and sound fall back to
// true, the other switches to false, and the time stamp to an invalid QDateTime.
TEST_F(TimerSavedState, MissingValuesReadAsTheirDefaults)
{
    EXPECT_EQ(state->getTimeSetting(), QString());
    EXPECT_FALSE(state->getShowState());
    EXPECT_TRUE(state->getExpandState());
    EXPECT_FALSE(state->getRunState());
    EXPECT_FALSE(state->getPauseState());
    EXPECT_TRUE(state->getSoundSetting());
    EXPECT_EQ(state->getOriginalTimerStartValue(), 0);
    EXPECT_EQ(state->getCurrentTimerStartValue(), 0);
    EXPECT_EQ(state->getRemainingTimeWhenPaused(), 0);
    EXPECT_FALSE(state->getStartTimeStamp().isValid());
    EXPECT_EQ(state->getCircualrLoaderProgressWhenPaused(), 0.0);
}

// Each setter's stored form and what its getter reads back.
TEST_F(TimerSavedState, SettersStoreTheirFormAndReadBack)
{
    // The 345 ms part is there so that a stored form without the fraction would fail the
    // comparison.
    const QDateTime stamp(QDate(2026, 3, 4), QTime(10, 11, 12, 345));
    // QVariant lets one column hold text, bool, int, double and date values. Off is stored as
    // empty text for show, but as FALSE for expand and sound, whose value is true when nothing is
    // stored. The progress row loses precision: 0.123456789 is stored as 0.123457, and that
    // rounded number is what comes back.
    const struct
    {
        const char *what;
        std::function<void(DesktopTimerSettingState &)> set;
        QString keyTemplate;
        QString storedText;
        std::function<QVariant(DesktopTimerSettingState &)> get;
        QVariant readBack;
    } rows[] = {
        {"time setting", [](auto &s) { s.setTimeSetting("0:05:00"); }, clsSettings::DESKTOPTIMER_TIMESETTING, "0:05:00",
         [](auto &s) { return QVariant(s.getTimeSetting()); }, QString("0:05:00")},
        {"show on", [](auto &s) { s.setShowState(true); }, clsSettings::DESKTOPTIMER_SHOWSTATE, "TRUE",
         [](auto &s) { return QVariant(s.getShowState()); }, true},
        {"show off is empty", [](auto &s) { s.setShowState(false); }, clsSettings::DESKTOPTIMER_SHOWSTATE, "",
         [](auto &s) { return QVariant(s.getShowState()); }, false},
        {"run on", [](auto &s) { s.setRunState(true); }, clsSettings::DESKTOPTIMER_RUNSTATE, "TRUE",
         [](auto &s) { return QVariant(s.getRunState()); }, true},
        {"pause on", [](auto &s) { s.setPauseState(true); }, clsSettings::DESKTOPTIMER_PAUSESTATE, "TRUE",
         [](auto &s) { return QVariant(s.getPauseState()); }, true},
        {"expand off", [](auto &s) { s.setExpandState(false); }, clsSettings::DESKTOPTIMER_EXPANDSTATE, "FALSE",
         [](auto &s) { return QVariant(s.getExpandState()); }, false},
        {"sound off", [](auto &s) { s.setSoundSetting(false); }, clsSettings::DESKTOPTIMER_SOUND_SETTING_STATE, "FALSE",
         [](auto &s) { return QVariant(s.getSoundSetting()); }, false},
        {"original value", [](auto &s) { s.setOriginalTimerStartValue(120000); },
         clsSettings::DESKTOPTIMER_ORIGINAL_TIMER_START_VALUE, "120000",
         [](auto &s) { return QVariant(s.getOriginalTimerStartValue()); }, 120000},
        {"current value", [](auto &s) { s.setCurrentTimerStartValue(-30); },
         clsSettings::DESKTOPTIMER_CURRENT_TIMER_START_VALUE, "-30",
         [](auto &s) { return QVariant(s.getCurrentTimerStartValue()); }, -30},
        {"remaining when paused", [](auto &s) { s.setRemainingTimeWhenPaused(45016); },
         clsSettings::DESKTOPTIMER_REMAININGTIME_WHEN_PAUSED, "45016",
         [](auto &s) { return QVariant(s.getRemainingTimeWhenPaused()); }, 45016},
        {"progress, six digits", [](auto &s) { s.setCircualrLoaderProgressWhenPaused(0.123456789); },
         clsSettings::DESKTOPTIMER_CIRCULAR_LOADER_PROGRESS_WHEN_PAUSED, "0.123457",
         [](auto &s) { return QVariant(s.getCircualrLoaderProgressWhenPaused()); }, 0.123457},
        {"time stamp keeps milliseconds", [stamp](auto &s) { s.setStartTimeStamp(stamp); },
         clsSettings::DESKTOPTIMER_START_TIMESTAMP, stamp.toString(Qt::ISODateWithMs),
         [](auto &s) { return QVariant(s.getStartTimeStamp()); }, stamp},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Show, run and pause start from true so that false is a change.
        store(clsSettings::DESKTOPTIMER_SHOWSTATE, "TRUE");
        row.set(*state);
        // Text and getter are both checked, since a setter and getter that agreed on a wrong form
        // would still pass the second check alone.
        EXPECT_EQ(raw(row.keyTemplate), row.storedText);
        EXPECT_EQ(row.get(*state), row.readBack);
    }
}

// Booleans ignore case and surrounding blanks, and other text reads as false even where a missing
// value reads as true, as "yes" does for expand. Numbers that do not parse read as 0: 2147483647
// still fits an int, while 2147483648 is one too large and gives 0.
TEST_F(TimerSavedState, StoredTextIsReadLeniently)
{
    const struct
    {
        QString keyTemplate;
        QString stored;
        std::function<QVariant(DesktopTimerSettingState &)> get;
        QVariant expected;
    } rows[] = {
        {clsSettings::DESKTOPTIMER_SHOWSTATE, " true ", [](auto &s) { return QVariant(s.getShowState()); }, true},
        {clsSettings::DESKTOPTIMER_RUNSTATE, "FALSE", [](auto &s) { return QVariant(s.getRunState()); }, false},
        {clsSettings::DESKTOPTIMER_EXPANDSTATE, "yes", [](auto &s) { return QVariant(s.getExpandState()); }, false},
        {clsSettings::DESKTOPTIMER_EXPANDSTATE, " True", [](auto &s) { return QVariant(s.getExpandState()); }, true},
        {clsSettings::DESKTOPTIMER_SOUND_SETTING_STATE, "0", [](auto &s) { return QVariant(s.getSoundSetting()); },
         false},
        {clsSettings::DESKTOPTIMER_ORIGINAL_TIMER_START_VALUE, "abc",
         [](auto &s) { return QVariant(s.getOriginalTimerStartValue()); }, 0},
        {clsSettings::DESKTOPTIMER_ORIGINAL_TIMER_START_VALUE, "2147483648",
         [](auto &s) { return QVariant(s.getOriginalTimerStartValue()); }, 0},
        {clsSettings::DESKTOPTIMER_CURRENT_TIMER_START_VALUE, "2147483647",
         [](auto &s) { return QVariant(s.getCurrentTimerStartValue()); }, 2147483647},
        {clsSettings::DESKTOPTIMER_CIRCULAR_LOADER_PROGRESS_WHEN_PAUSED, "half",
         [](auto &s) { return QVariant(s.getCircualrLoaderProgressWhenPaused()); }, 0.0},
        {clsSettings::DESKTOPTIMER_START_TIMESTAMP, "2026-13-40T99:00:00.000",
         [](auto &s) { return QVariant(s.getStartTimeStamp().isValid()); }, false},
    };
    for (const auto &row : rows) {
        // The trace copies its message at once, so the temporary string behind qPrintable only has
        // to live for this statement.
        SCOPED_TRACE(qPrintable(row.keyTemplate + " = '" + row.stored + "'"));
        store(row.keyTemplate, row.stored);
        EXPECT_EQ(row.get(*state), row.expected);
    }
}

// Booleans and the time setting are compared before they are written.
TEST_F(TimerSavedState, UnchangedValuesAreNotWrittenAgain)
{
    // A missing expand state reads true but is written out the first time.
    state->setExpandState(true);
    EXPECT_EQ(raw(clsSettings::DESKTOPTIMER_EXPANDSTATE), "TRUE");
    // A stored text that already reads as the value is left as it stands.
    store(clsSettings::DESKTOPTIMER_EXPANDSTATE, " true");
    // Had the setter written, the text would now be "TRUE"; the surviving leading blank proves
    // that it did not.
    state->setExpandState(true);
    EXPECT_EQ(raw(clsSettings::DESKTOPTIMER_EXPANDSTATE), " true");
    store(clsSettings::DESKTOPTIMER_SHOWSTATE, "true ");
    state->setShowState(true);
    EXPECT_EQ(raw(clsSettings::DESKTOPTIMER_SHOWSTATE), "true ");

    // The capture starts only here, so that messages from the boolean setters above cannot be
    // counted.
    LogCapture log;
    state->setTimeSetting("0:10:00");
    state->setTimeSetting("0:10:00");
    int writes = 0;
    // The stored text would be the same after one write or two, so the writes are counted by their
    // log message. Changing that message's wording breaks this count.
    for (const QString &line : log.lines())
        writes += line.contains("there is a difference") ? 1 : 0;
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(raw(clsSettings::DESKTOPTIMER_TIMESETTING), "0:10:00");
}

TEST_F(TimerSavedState, WithoutUserIdNothingIsWritten)
{
    // Uses the same window and settings as the fixture's state, but has an empty user id.
    DesktopTimerSettingState anonymous(&window, &settings, QString());
    LogCapture log(LogCapture::Typed);
    anonymous.setShowState(true);
    anonymous.setTimeSetting("1:00:00");
    anonymous.setOriginalTimerStartValue(5000);
    anonymous.setWindowPos(QPoint(40, 50));

    EXPECT_TRUE(log.contains(QtWarningMsg, "setShowState deferring a change until userid received"));
    EXPECT_TRUE(log.contains(QtWarningMsg, "Failing to save, no userid"));
    // These keys end at the slash where the user id would follow, which is where a write with an
    // empty id would show up.
    EXPECT_EQ(settings.getValue("DesktopTimer/ShowState/"), QString());
    EXPECT_EQ(settings.getValue("DesktopTimer/TimeSetting/"), QString());
    EXPECT_FALSE(settings.getDirectValue("DesktopTimer/Window/Position/").isValid());
    // The refused change is not visible through the getter either; it still gives the default.
    EXPECT_FALSE(anonymous.getShowState());
    EXPECT_TRUE(anonymous.getExpandState());
    EXPECT_TRUE(anonymous.getSoundSetting());
    // Top centre of the timer window's screen for the expanded size.
    const QRect a = area();
    // On an area 1920 wide that starts at x = 0, this is (1920 - 271) / 2 = 824 with integer
    // division. The y stays at the top edge, unlike the fully centred point used when a user id is
    // present but no position is saved.
    EXPECT_EQ(anonymous.getWindowPos(), QPoint(a.left() + (a.width() - 271) / 2, a.top()));
}

TEST_F(TimerSavedState, InvalidTimeStampIsRefused)
{
    const QDateTime stamp = QDateTime::currentDateTime();
    // A valid stamp goes in first, so that the last check shows the old value being kept rather
    // than just a missing one.
    state->setStartTimeStamp(stamp);
    LogCapture log(LogCapture::Typed);
    state->setStartTimeStamp(QDateTime());
    EXPECT_TRUE(log.contains(QtWarningMsg, "time stamp is not valid"));
    EXPECT_EQ(state->getStartTimeStamp(), stamp);
}

// The saved position is kept only while the window's rectangle (expanded or
// collapsed) lies strictly inside a screen's available area.
TEST_F(TimerSavedState, SavedPositionIsCheckedAgainstTheScreen)
{
    const QRect a = area();
    const QPoint centre(a.left() + (a.width() - 271) / 2, a.top() + (a.height() - 308) / 2);
    // A rejected saved rectangle runs from the point to the point plus the
    // size, both corners inclusive, and is centred at that size.
    const QPoint rejected(a.left() + (a.width() - 272) / 2, a.top() + (a.height() - 309) / 2);
    // On an area of 1920 by 1040 at (0, 0), centre is (824, 366) and rejected is (824, 365). There
    // a.right() is 1919: a window saved at x = 1648 reaches 1648 + 271 = 1919, touches the edge
    // and is rejected, while 1647 ends at 1918 and is kept. QPoint(0, 0) counts as nothing saved,
    // which is why that row expects centre and not rejected.
    const struct
    {
        const char *what;
        QPoint saved;
        bool expanded;
        QPoint expected;
    } rows[] = {
        {"nothing saved", QPoint(0, 0), true, centre},
        {"well inside", a.topLeft() + QPoint(10, 10), true, a.topLeft() + QPoint(10, 10)},
        {"touches the right edge", QPoint(a.right() - 271, a.top() + 10), true, rejected},
        {"one pixel short of it", QPoint(a.right() - 272, a.top() + 10), true, QPoint(a.right() - 272, a.top() + 10)},
        {"past the bottom", QPoint(a.left() + 10, a.bottom() - 100), true, rejected},
        {"collapsed near the edge", QPoint(a.right() - 100, a.top() + 10), false,
         QPoint(a.right() - 100, a.top() + 10)},
        {"the same point expanded", QPoint(a.right() - 100, a.top() + 10), true, rejected},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // Must come before getWindowPos, because the size checked against the screen depends on
        // whether the window is expanded.
        state->setExpandState(row.expanded);
        state->setWindowPos(row.saved);
        // The point is stored as given even when it will be rejected; the check against the screen
        // happens on reading.
        EXPECT_EQ(settings.getDirectValue(clsSettings::DESKTOPTIMER_WINODW_POSITION + userId).toPoint(), row.saved);
        EXPECT_EQ(state->getWindowPos(), row.expected);
    }
}

} // namespace
