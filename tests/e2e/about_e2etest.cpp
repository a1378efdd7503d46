// The main window's menus as the instructor uses them, with a window manager
// and without one: the about box, opened from the Help menu, comes over the
// main window with the keyboard, so Escape closes it at once; Ctrl+Q quits
// as the window's close button does.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QColor>

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

const QString kAboutTitle = QStringLiteral("^About Quorix Duruv$");

// The menu bar's titles ("File", "Window", "Help") are the dark words of the
// band at the top of the main window; a gap wider than the one between a
// word's letters parts two titles.
const int kMenuBarTextTop = 4;
const int kMenuBarTextHeight = 16;
const int kMenuBarScanWidth = 400;
const int kMenuTitleGap = 8;
const int kDarkInk = 110;
const std::size_t kHelpTitle = 2;

// The horizontal spans of the dark words in a band of the screen.
std::vector<std::pair<int, int>> aboutDarkWords(const QImage &screen, const QRect &band)
{
    std::vector<std::pair<int, int>> words;
    int gap = kMenuTitleGap;
    for (int x = band.left(); x <= band.right(); ++x) {
        bool ink = false;
        for (int y = band.top(); y <= band.bottom() && !ink; ++y)
            ink = screen.rect().contains(x, y) && QColor(screen.pixel(x, y)).lightness() < kDarkInk;
        if (ink) {
            if (gap >= kMenuTitleGap)
                words.emplace_back(x, x);
            words.back().second = x;
            gap = 0;
        } else {
            ++gap;
        }
    }
    return words;
}

TEST_F(E2e, TheAboutBoxClosesOnEscapeAndCtrlQQuitsAlsoWithoutAWindowManager)
{
    signIn();
    ASSERT_FALSE(HasFatalFailure());
    const auto main = waitForWindow(kCoursesTitle);
    ASSERT_TRUE(main);

    // The Help menu's title on the screen.
    const auto helpTitle = [&]() -> std::optional<QPoint> {
        const auto area = display.clientGeometry(*main);
        if (!area)
            return std::nullopt;
        const QRect band(area->left(), area->top() + kMenuBarTextTop, kMenuBarScanWidth, kMenuBarTextHeight);
        const auto words = aboutDarkWords(display.screenshot(), band);
        if (words.size() <= kHelpTitle)
            return std::nullopt;
        const auto &[left, right] = words.at(kHelpTitle);
        return QPoint((left + right) / 2, band.center().y());
    };

    const auto openAndEscape = [&](const std::string &where) {
        step(where + ": Help, then its last entry, About, opens the about box");
        std::optional<QPoint> help;
        ASSERT_TRUE(waitFor("the menu bar's Help", [&] { return (help = helpTitle()).has_value(); }));
        ASSERT_TRUE(display.click(*help));
        // The open menu has the keyboard: Up reaches its last entry.
        ASSERT_TRUE(display.keys({QStringLiteral("Up"), QStringLiteral("Return")}));
        const auto about = waitForWindow(kAboutTitle);
        ASSERT_TRUE(about);
        screenshot(where + "-about");
        // Mapped a moment after it is listed: the box must come out on top.
        QStringList stacked;
        EXPECT_TRUE(waitFor("the about box above the main window",
                            [&] {
                                stacked = display.visibleWindows(QStringLiteral("^(Courses|About Quorix Duruv)$"));
                                return stacked.size() == 2 && stacked.indexOf(*about) == 1;
                            }))
            << "stacked: " << stacked.join(QLatin1Char(',')).toStdString();

        step(where + ": Escape closes it");
        ASSERT_TRUE(display.keys({QStringLiteral("Escape")}));
        EXPECT_TRUE(waitForNoWindow(kAboutTitle))
            << "Escape left the about box open; the keyboard is with " << display.focusedWindow().toStdString();
        screenshot(where + "-after-escape");
    };

    openAndEscape("01-with-a-window-manager");
    if (HasFatalFailure())
        return;

    step("the window manager ends; the main window keeps the keyboard");
    ASSERT_TRUE(display.stopWindowManager());
    ASSERT_TRUE(display.focus(*main));
    openAndEscape("02-without-a-window-manager");
    if (HasFatalFailure())
        return;

    step("Ctrl+Q on the main window quits");
    ASSERT_TRUE(display.focus(*main));
    ASSERT_TRUE(waitFor("the main window has the keyboard", [&] { return display.focusedWindow() == *main; }));
    ASSERT_TRUE(display.keys({QStringLiteral("ctrl+q")}));
    ASSERT_TRUE(app->waitForEnd(WAIT_MS)) << "the application did not end after Ctrl+Q";
    // The close button's road: the window's close, then the clean-up.
    EXPECT_TRUE(app->log().contains(QStringLiteral("Exiting app, current page: Courses")));
    EXPECT_TRUE(app->log().contains(QStringLiteral("calls handleCloseWindow()")));
}

} // namespace
