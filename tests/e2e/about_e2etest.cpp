// The main window's menus as the instructor uses them, with a window manager
// and without one: the about box, opened from the Help menu, comes centred
// over the main window with the keyboard, so Escape or Ctrl+W closes it at
// once, and without a window manager its own close button shows and closes
// it; Ctrl+Q quits as the window's close button does.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QColor>

#include <functional>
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
// How far the box's centre may lie from the main window's: the frame the
// window manager adds around either.
const int kCentreSlack = 40;
// The box's own close button, from its client area's top-right corner.
const QPoint kCloseCornerFromTopRight(-6 - 12, 6 + 12);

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

TEST_F(E2e, TheAboutBoxComesOverTheMainWindowAndClosesByKeyOrItsCloseAndCtrlQQuitsAlsoWithoutAWindowManager)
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

    // Help, then its last entry, About: the box comes over the main window.
    const auto openAbout = [&](const std::string &where) -> std::optional<QString> {
        step(where + ": Help, then its last entry, About, opens the about box");
        std::optional<QPoint> help;
        if (!waitFor("the menu bar's Help", [&] { return (help = helpTitle()).has_value(); }))
            return std::nullopt;
        if (!display.click(*help))
            return std::nullopt;
        // The open menu has the keyboard: Up reaches its last entry.
        if (!display.keys({QStringLiteral("Up"), QStringLiteral("Return")}))
            return std::nullopt;
        const auto about = waitForWindow(kAboutTitle);
        if (!about)
            return std::nullopt;
        screenshot(where + "-about");
        // Mapped a moment after it is listed: the box must come out on top.
        QStringList stacked;
        EXPECT_TRUE(waitFor("the about box above the main window",
                            [&] {
                                stacked = display.visibleWindows(QStringLiteral("^(Courses|About Quorix Duruv)$"));
                                return stacked.size() == 2 && stacked.indexOf(*about) == 1;
                            }))
            << "stacked: " << stacked.join(QLatin1Char(',')).toStdString();
        std::optional<QRect> box, under;
        EXPECT_TRUE(waitFor("the about box centred over the main window",
                            [&] {
                                box = display.clientGeometry(*about);
                                under = display.geometry(*main);
                                return box && under
                                       && (box->center() - under->center()).manhattanLength() <= kCentreSlack;
                            }))
            << "the box at " << (box ? box->x() : -1) << "," << (box ? box->y() : -1) << ", the main window's centre "
            << (under ? under->center().x() : -1) << "," << (under ? under->center().y() : -1);
        return about;
    };
    const auto closeBy = [&](const std::string &where, const QString &about, const std::string &how,
                             const std::function<bool()> &close) {
        step(where + ": " + how + " closes it");
        ASSERT_TRUE(close());
        EXPECT_TRUE(waitForNoWindow(kAboutTitle))
            << how << " left the about box open; the keyboard is with " << display.focusedWindow().toStdString()
            << " (the box is " << about.toStdString() << ")";
        screenshot(where + "-after-" + how);
    };
    const auto byKeys = [&](const QString &keys) {
        return [&display = display, keys] { return display.keys({keys}); };
    };

    const auto openAndClose = [&](const std::string &where) {
        auto about = openAbout(where + "-a");
        ASSERT_TRUE(about);
        closeBy(where + "-a", *about, "Escape", byKeys(QStringLiteral("Escape")));
        about = openAbout(where + "-b");
        ASSERT_TRUE(about);
        closeBy(where + "-b", *about, "ctrl+w", byKeys(QStringLiteral("ctrl+w")));
    };

    openAndClose("01-with-a-window-manager");
    if (HasFatalFailure())
        return;

    step("the window manager ends; the main window keeps the keyboard");
    ASSERT_TRUE(display.stopWindowManager());
    ASSERT_TRUE(display.focus(*main));
    openAndClose("02-without-a-window-manager");
    if (HasFatalFailure())
        return;
    {
        const auto about = openAbout("03-without-a-window-manager");
        ASSERT_TRUE(about);
        closeBy("03-without-a-window-manager", *about, "its close button", [&] {
            const auto box = display.clientGeometry(*about);
            return box && display.click(box->topRight() + kCloseCornerFromTopRight);
        });
        if (HasFatalFailure())
            return;
    }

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
