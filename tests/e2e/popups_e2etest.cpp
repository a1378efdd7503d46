// The toolbars' popups and side windows as the instructor meets them, with
// a window manager and without one: the results' question menu closes on
// Escape and on a click beside it, that click grading nothing, while the
// presentation keeps its keyboard; the poll settings button of a running
// poll either opens its menu or is drawn disabled, in the class's first
// poll, in a later one and in an event's poll; over the open results the
// question-type list and the settings menu show on the screen; without a
// compositor none of the popups, nor the capture notice, has black corners.

#include "E2eClassSteps.h"
#include "E2ePresentation.h"
#include "E2eSideWindows.h"
#include "E2eTextMatch.h"

#include "support/testcloud/TestCloudResults.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDeadlineTimer>
#include <QFont>
#include <QImage>
#include <QThread>

#include <cstdlib>
#include <functional>
#include <optional>
#include <string>

namespace {

// The results pane's question menu button (≡), right of the question's
// title, from the toolbar's corner; the popup's window title.
const QPoint kQuestionMenuButton(188, 119);
const QString kQuestionMenuTitle = QStringLiteral("^Question Menu$");

// The poll settings button (…) is the toolbar's last, 44 × 48 at y 6; its
// menu opens left of and below it, over the desktop while the results are
// closed.
const int kSettingsButtonWidth = 44;
const int kSettingsButtonTop = 6;
const int kSettingsButtonHeight = 48;
const int kSettingsMenuWidth = 169;
const int kSettingsMenuTop = 41;
const int kSettingsRowHeight = 33;
// A row's value read well enough to tell UP from DOWN.
const double kMenuValueMismatch = 0.35;
// The polling row's question-type combo; its list opens with the current
// type over the combo and the next type's row under it.
const QPoint kQuestionTypeCombo(212, 30);
const QRect kSecondTypeRow(150, 51, 130, 26);
// A type row read well enough to tell the types and the results' header apart.
const double kTypeRowMismatch = 0.5;

constexpr xcb_keysym_t kEscapeKey = 0xff1b; // XK_Escape

// How long a click or key is given to take effect where nothing is to
// happen; only a late effect could slip past it, and the later checks of
// the cloud's record would still see a grade.
const int kSettleMs = 3000;
// A menu the click opens shows well within this.
const int kMenuOpensMs = 15000;

// A desktop colour none of the windows uses, so a corner that shows the
// desktop is not taken for black.
const QString kCornersBackdrop = QStringLiteral("#2e7d32");
// The capture notice that shows once a poll's screenshot is taken.
const QSize kCaptureNoticeSize(190, 188);
const QPoint kCaptureNoticeClose(170, 20);

int countPixels(const QImage &screen, const QRect &area, const std::function<bool(const QColor &)> &matches)
{
    int count = 0;
    const QRect box = area.intersected(screen.rect());
    for (int y = box.top(); y <= box.bottom(); ++y)
        for (int x = box.left(); x <= box.right(); ++x)
            count += matches(QColor(screen.pixel(x, y)));
    return count;
}

// The settings button's rectangle on the screen.
std::optional<QRect> settingsButton(const E2eDisplay &display, const QString &toolbar)
{
    const auto frame = display.geometry(toolbar);
    if (!frame)
        return std::nullopt;
    return QRect(frame->left() + frame->width() - kSettingsButtonWidth, frame->top() + kSettingsButtonTop,
                 kSettingsButtonWidth, kSettingsButtonHeight);
}

// Whether the settings menu's white rows cover the place it opens at.
bool settingsMenuShown(const E2eDisplay &display, const QString &toolbar)
{
    const auto button = settingsButton(display, toolbar);
    if (!button)
        return false;
    const QRect inside(button->center().x() - kSettingsMenuWidth + 12,
                       button->top() - kSettingsButtonTop + kSettingsMenuTop + 12, kSettingsMenuWidth - 24, 60);
    const int white = countPixels(display.screenshot(), inside, [](const QColor &c) { return c.lightness() > 235; });
    return white > inside.width() * inside.height() / 2;
}

TEST_F(E2e, TheQuestionMenuClosesOnEscapeAndOnAClickBesideItThatGradesNothing)
{
    const auto gradesSent = [&] {
        return requestsTo("PATCH", testcloud::TestCloudResults::UPDATE_RESULT_PATCH).size();
    };
    const auto openQuestionMenu = [&](const QString &toolbar) -> std::optional<QString> {
        if (!clickIn(toolbar, kQuestionMenuButton))
            return std::nullopt;
        return waitForWindow(kQuestionMenuTitle);
    };

    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    ASSERT_FALSE(stoppedPollWithResultsOpen(toolbar).empty());

    step("the instructor presents, the slides have the keyboard");
    E2ePresentation slides;
    ASSERT_TRUE(slides.openInFront(display, WAIT_MS)) << "the slides did not come up with the keyboard";

    const auto escapeAndClickBeside = [&](const std::string &where) {
        step(where + ": Escape closes the question menu and goes no further");
        slides.forgetKeys();
        ASSERT_TRUE(openQuestionMenu(toolbar));
        screenshot(where + "-question-menu");
        ASSERT_TRUE(display.keys({QStringLiteral("Escape")}));
        EXPECT_TRUE(waitForNoWindow(kQuestionMenuTitle)) << "Escape left the menu open";
        EXPECT_FALSE(slides.wasPressed(kEscapeKey)) << "the menu's Escape reached the slides";

        step(where + ": a click on the chart's B beside the menu closes it and grades nothing");
        ASSERT_TRUE(openQuestionMenu(toolbar));
        const std::size_t before = gradesSent();
        ASSERT_TRUE(clickIn(toolbar, QPoint(pollrow::kChoiceCentres[1], pollrow::kChoiceLabelY)));
        EXPECT_TRUE(waitForNoWindow(kQuestionMenuTitle)) << "the click beside the menu left it open";
        QThread::msleep(kSettleMs);
        screenshot(where + "-after-the-dismissing-click");
        EXPECT_EQ(gradesSent(), before) << "the click that closed the menu graded the chart";

        step(where + ": the slides still have the keyboard");
        ASSERT_TRUE(display.keys({QStringLiteral("Next")}));
        EXPECT_TRUE(waitFor("the next slide (Page Down) in the slides",
                            [&] { return slides.wasPressed(E2ePresentation::PAGE_DOWN); }));
    };

    escapeAndClickBeside("02-with-a-window-manager");

    step("the window manager ends; the slides keep the keyboard");
    ASSERT_TRUE(display.stopWindowManager());
    ASSERT_TRUE(display.focus(slides.windowId()));
    escapeAndClickBeside("03-without-a-window-manager");

    step("with the menu closed the same click grades B");
    ASSERT_TRUE(markCorrect(toolbar, 'B'));
}

TEST_F(E2e, ThePollSettingsButtonOpensItsMenuOrIsDrawnDisabledInEveryPoll)
{
    // While a poll runs: drawn with its dark dots the button must open its
    // menu on a click; otherwise its dots are the light grey of the
    // disabled image and the click opens nothing.
    const auto settingsButtonOpensOrIsDrawnDisabled = [&](const QString &toolbar, const std::string &shot) {
        step(shot + ": the poll settings button");
        ASSERT_TRUE(waitForRow(toolbar, true));
        const auto frame = display.geometry(toolbar);
        const auto button = settingsButton(display, toolbar);
        ASSERT_TRUE(frame && button);
        QThread::msleep(kSettleMs); // the row is drawn
        const QImage before = screenshot(shot + "-button");
        const int dark = countPixels(before, *button, [](const QColor &c) { return c.lightness() < 90; });
        const int grey = countPixels(before, *button, [](const QColor &c) {
            return std::abs(c.red() - 0xb6) < 24 && std::abs(c.green() - 0xba) < 24 && std::abs(c.blue() - 0xbf) < 24;
        });
        const bool drawnEnabled = dark > 20;
        const bool drawnDisabled = !drawnEnabled && grey > 20;
        EXPECT_TRUE(drawnEnabled || drawnDisabled) << "dark " << dark << ", grey " << grey;

        ASSERT_TRUE(clickIn(toolbar, button->center() - frame->topLeft()));
        bool opened = false;
        QDeadlineTimer deadline(drawnEnabled ? kMenuOpensMs : kSettleMs);
        while (!deadline.hasExpired() && !opened) {
            opened = settingsMenuShown(display, toolbar);
            QThread::msleep(250);
        }
        screenshot(shot + "-clicked");
        if (drawnEnabled)
            EXPECT_TRUE(opened) << "the button is drawn enabled, and its click opened no menu";
        else
            EXPECT_FALSE(opened) << "the button is drawn disabled, and its click opened the menu";
        if (opened) {
            display.keys({QStringLiteral("Escape")});
            EXPECT_TRUE(
                waitFor("the settings menu closed by Escape", [&] { return !settingsMenuShown(display, toolbar); }));
        }
    };

    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    const std::string first = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(first.empty());
    settingsButtonOpensOrIsDrawnDisabled(toolbar, "02-first-class-poll");
    ASSERT_TRUE(stopPoll(toolbar, first));

    step("back to the main row for a second poll");
    ASSERT_TRUE(waitForLogAfter(QStringLiteral("handleStopPollingQuestion"), QStringLiteral("refreshed at")));
    ASSERT_TRUE(clickIn(toolbar, pollrow::kBack));
    ASSERT_TRUE(waitForRow(toolbar, false));
    const std::string second = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(second.empty());
    settingsButtonOpensOrIsDrawnDisabled(toolbar, "03-later-class-poll");
    ASSERT_TRUE(stopPoll(toolbar, second));
    ASSERT_TRUE(endClass(toolbar));

    const QString eventToolbar = pickAndStartCourse(1, TestCloudWebApp::DEMO_EVENT_ID, "04-event-toolbar");
    ASSERT_FALSE(eventToolbar.isEmpty());
    const std::string eventPoll = startPoll(eventToolbar, eventbar::kPolling);
    ASSERT_FALSE(eventPoll.empty());
    settingsButtonOpensOrIsDrawnDisabled(eventToolbar, "05-event-poll");
    ASSERT_TRUE(stopPoll(eventToolbar, eventPoll));
}

// The toolbar's popups open over the open results, above the toolbar that
// holds them, with a window manager and after it has ended (its last click
// on the toolbar having raised the toolbar): the question-type list shows
// its rows where it opens; the poll settings menu's Timer Count row shows
// its value, and a click on the row reaches the menu and turns the value
// over.
TEST_F(E2e, TheToolbarsPopupsOpenAboveTheOpenResultsAlsoWithoutAWindowManager)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());
    ASSERT_FALSE(stoppedPollWithResultsOpen(toolbar).empty());

    const auto frame = display.geometry(toolbar);
    const auto button = settingsButton(display, toolbar);
    ASSERT_TRUE(frame && button);
    // The Timer Count row, the menu's second: its value at the right end.
    const int rowCentreY = frame->top() + kSettingsMenuTop + kSettingsRowHeight + kSettingsRowHeight / 2;
    const QRect timerValue(button->center().x() - 80, rowCentreY - 13, 76, 26);
    const auto timerShown = [&](const QImage &screen) {
        const E2eTextMatch match =
            e2eBestTextMatch(screen.copy(timerValue), {QStringLiteral("UP"), QStringLiteral("DOWN")},
                             QStringLiteral("Open Sans"), QFont::Bold, 10, 20);
        return match.mismatch < kMenuValueMismatch ? match.text : QString();
    };
    E2eTextMatch typeRow;
    const auto secondTypeShown = [&](const QImage &screen) {
        typeRow = e2eBestTextMatch(
            screen.copy(kSecondTypeRow.translated(frame->topLeft())),
            {QStringLiteral("Short Answer"), QStringLiteral("Multiple Choice"), QStringLiteral("Poll Results")},
            QStringLiteral("Open Sans"), QFont::Normal, 12, 22);
        return typeRow.mismatch < kTypeRowMismatch ? typeRow.text : QString();
    };

    const auto popupsOverTheResults = [&](const std::string &where) {
        step(where + ": the question-type list opens over the results");
        ASSERT_TRUE(clickIn(toolbar, kQuestionTypeCombo));
        EXPECT_TRUE(waitFor("the list's Short Answer row",
                            [&] { return secondTypeShown(display.screenshot()) == "Short Answer"; }))
            << "the row reads " << typeRow.text.toStdString() << " (mismatch " << typeRow.mismatch << ")";
        screenshot(where + "-question-types");
        ASSERT_TRUE(display.keys({QStringLiteral("Escape")}));
        ASSERT_TRUE(waitFor("the list closed by Escape",
                            [&] { return secondTypeShown(display.screenshot()) != "Short Answer"; }));

        step(where + ": the poll settings button opens its menu over the results");
        ASSERT_TRUE(clickIn(toolbar, button->center() - frame->topLeft()));
        EXPECT_TRUE(waitFor("the Timer Count row's UP", [&] { return timerShown(display.screenshot()) == "UP"; }));
        screenshot(where + "-settings-menu");
    };

    popupsOverTheResults("02-with-a-window-manager");
    ASSERT_TRUE(display.keys({QStringLiteral("Escape")}));
    ASSERT_TRUE(waitFor("the menu closed by Escape", [&] { return timerShown(display.screenshot()).isEmpty(); }));

    step("the window manager ends");
    ASSERT_TRUE(display.stopWindowManager());
    popupsOverTheResults("03-without-a-window-manager");

    step("a click on the Timer Count row turns its value over");
    ASSERT_TRUE(clickIn(toolbar, QPoint(button->center().x() - 100, rowCentreY) - frame->topLeft()));
    EXPECT_TRUE(waitFor("the Timer Count row's DOWN", [&] { return timerShown(display.screenshot()) == "DOWN"; }));
    screenshot("04-timer-count-clicked");
}

// The smallest visible window, other than those given, that holds the point.
std::optional<QString> popupAt(const E2eDisplay &display, QPoint at, const QStringList &besides)
{
    std::optional<QString> found;
    int foundArea = 0;
    for (const QString &id : display.visibleWindows(QStringLiteral(".*"))) {
        const auto frame = display.geometry(id);
        if (besides.contains(id) || !frame || !frame->contains(at))
            continue;
        const int area = frame->width() * frame->height();
        if (!found || area < foundArea) {
            found = id;
            foundArea = area;
        }
    }
    return found;
}

// The window's four corner pixels, none black; what they show goes to `seen`.
bool noBlackCorners(const E2eDisplay &display, const QString &window, std::string &seen)
{
    const auto frame = display.geometry(window);
    const QImage screen = display.screenshot();
    if (!frame || screen.isNull())
        return false;
    seen.clear();
    int black = 0;
    for (const QPoint &corner : {frame->topLeft(), frame->topRight(), frame->bottomLeft(), frame->bottomRight()}) {
        const QRgb pixel = screen.pixel(corner);
        seen += QColor(pixel).name().toStdString() + " ";
        black += qRed(pixel) < 16 && qGreen(pixel) < 16 && qBlue(pixel) < 16;
    }
    return black == 0;
}

TEST_F(E2e, ThePopupsAndTheCaptureNoticeShowNoBlackCornersWithoutACompositor)
{
    ASSERT_TRUE(display.setBackdrop(kCornersBackdrop));
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    const auto cornersClear = [&](const std::string &what, const std::optional<QString> &window) {
        ASSERT_TRUE(window) << "no " << what;
        std::string seen;
        const bool clear =
            waitFor("no black in the corners of the " + what, [&] { return noBlackCorners(display, *window, seen); });
        screenshot("corners-" + what);
        EXPECT_TRUE(clear) << "the " << what << "'s corners show " << seen;
    };

    step("the tools menu");
    const auto frame = display.geometry(toolbar);
    ASSERT_TRUE(frame);
    ASSERT_TRUE(clickIn(toolbar, e2eside::kToolsButton));
    cornersClear("tools menu", e2eside::waitForWindowSized(display, e2eside::kToolsMenuSize, kMenuOpensMs));
    ASSERT_TRUE(display.keys({QStringLiteral("Escape")}));

    const std::string questionId = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(questionId.empty());
    const auto notice = e2eside::waitForWindowSized(display, kCaptureNoticeSize, kMenuOpensMs);
    cornersClear("capture notice", notice);
    const auto noticeFrame = display.geometry(*notice);
    ASSERT_TRUE(noticeFrame);
    ASSERT_TRUE(display.click(noticeFrame->topLeft() + kCaptureNoticeClose));
    ASSERT_TRUE(waitFor("the capture notice closed",
                        [&] { return !display.visibleWindows(QStringLiteral(".*")).contains(*notice); }));

    step("the results' question menu");
    ASSERT_TRUE(answerPoll(questionId, {"B", "A", "B"}, {}));
    waitForCount(toolbar, 3);
    ASSERT_TRUE(clickIn(toolbar, pollrow::kResults));
    waitForBars(toolbar, {{'A', 1}, {'B', 2}}, "bars of 1 and 2 answers");
    ASSERT_TRUE(stopPoll(toolbar, questionId));
    ASSERT_TRUE(waitForLogAfter(QStringLiteral("handleStopPollingQuestion"), QStringLiteral("refreshed at")));
    ASSERT_TRUE(clickIn(toolbar, kQuestionMenuButton));
    cornersClear("question menu", waitForWindow(kQuestionMenuTitle));
    ASSERT_TRUE(display.keys({QStringLiteral("Escape")}));
    ASSERT_TRUE(waitForNoWindow(kQuestionMenuTitle));

    step("the question-type list");
    // The toolbar makes room for the results beside it.
    const auto moved = display.geometry(toolbar);
    ASSERT_TRUE(moved);
    const QPoint secondType = moved->topLeft() + kSecondTypeRow.center();
    const auto typeListShown = [&] {
        const E2eTextMatch row =
            e2eBestTextMatch(display.screenshot().copy(kSecondTypeRow.translated(moved->topLeft())),
                             {QStringLiteral("Short Answer"), QStringLiteral("Multiple Choice")},
                             QStringLiteral("Open Sans"), QFont::Normal, 12, 22);
        return row.mismatch < kTypeRowMismatch && row.text == QStringLiteral("Short Answer");
    };
    ASSERT_TRUE(clickIn(toolbar, kQuestionTypeCombo));
    ASSERT_TRUE(waitFor("the list's Short Answer row", typeListShown));
    const auto list = popupAt(display, secondType, {toolbar});
    cornersClear("question-type list", list);
    ASSERT_TRUE(display.keys({QStringLiteral("Escape")}));
    ASSERT_TRUE(waitFor("the list closed by Escape", [&] { return !typeListShown(); }));

    step("the poll settings menu");
    const auto button = settingsButton(display, toolbar);
    ASSERT_TRUE(button);
    ASSERT_TRUE(clickIn(toolbar, button->center() - moved->topLeft()));
    ASSERT_TRUE(waitFor("the settings menu", [&] { return settingsMenuShown(display, toolbar); }));
    const QPoint menuRow(button->center().x() - 80, moved->top() + kSettingsMenuTop + kSettingsRowHeight / 2);
    cornersClear("settings menu", popupAt(display, menuRow, {toolbar}));
    ASSERT_TRUE(display.keys({QStringLiteral("Escape")}));
}

} // namespace
