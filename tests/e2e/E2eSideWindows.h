#pragma once
// What the cases of the windows beside the toolbar read and pick: the tools
// menu's rows, the roster's names, a picture's colour on screen.

#include "E2eDisplay.h"
#include "E2eScreenGrab.h"
#include "E2eTextMatch.h"

#include "support/testcloud/TestCloudAttendance.h"

#include <QDeadlineTimer>
#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QThread>

#include <optional>
#include <string>
#include <vector>

namespace e2eside {

using testcloud::TestCloudAttendance;

// The class toolbar's roster button on its main row, and the attendance
// row's button that opens the roster (or, for a course without attendance,
// the student list).
inline const QPoint kAttendeesButton(201, 30);
inline const QPoint kRosterButton(318, 30);
// The names' column of the lower window below the toolbar's strip.
inline const QRect kNameColumn(20, 60, 190, 400);

// The class toolbar's tools button, on its main row.
inline const QPoint kToolsButton(297, 30);
// The tools menu: a popup of its own below the tools button, by its size;
// its rows from its top-left corner.
inline const QSize kToolsMenuSize(210, 70);
inline const QPoint kTimerRow(100, 18);
inline const QPoint kReactionsRow(100, 51);

// Pixels of the region within a small distance of the colour.
inline int pixelsOf(const QImage &image, const QRect &region, QRgb colour)
{
    const QRect inside = region & image.rect();
    int count = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (e2eNearColour(image.pixel(x, y), colour))
                ++count;
        }
    }
    return count;
}

// A visible window of exactly that size (the popups and side windows carry
// no title of their own), waiting up to the time given.
inline std::optional<QString> waitForWindowSized(const E2eDisplay &display, QSize size, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    do {
        for (const QString &id : display.visibleWindows(QStringLiteral(".*"))) {
            const auto frame = display.geometry(id);
            if (frame && frame->size() == size)
                return id;
        }
        QThread::msleep(250);
    } while (!deadline.hasExpired());
    return std::nullopt;
}

// Opens the tools menu from the class toolbar and picks a row of it; the menu.
inline std::optional<QString> pickToolsRow(const E2eDisplay &display, const QString &toolbar, QPoint row, int timeoutMs)
{
    const auto frame = display.geometry(toolbar);
    if (!frame || !display.click(frame->topLeft() + kToolsButton))
        return std::nullopt;
    const auto menu = waitForWindowSized(display, kToolsMenuSize, timeoutMs);
    const auto menuFrame = menu ? display.geometry(*menu) : std::nullopt;
    if (!menuFrame || !display.click(menuFrame->topLeft() + row))
        return std::nullopt;
    return menu;
}

// The rows of a table: bands of lines that hold dark text, from the region.
// A line dark most of its width is a rule, not text.
inline std::vector<QRect> textRows(const QImage &image, const QRect &region)
{
    std::vector<QRect> rows;
    const QRect inside = region & image.rect();
    int top = -1;
    for (int y = inside.top(); y <= inside.bottom() + 1; ++y) {
        int darkPixels = 0;
        for (int x = inside.left(); y <= inside.bottom() && x <= inside.right(); ++x)
            darkPixels += qGray(image.pixel(x, y)) < 110;
        const bool dark = darkPixels > 0 && darkPixels < inside.width() * 3 / 5;
        if (dark && top < 0)
            top = y;
        if (!dark && top >= 0) {
            rows.push_back(QRect(inside.left(), top - 2, inside.width(), y - top + 4));
            top = -1;
        }
    }
    return rows;
}

// The names a table (or a list) shows, one a row, read against the names
// expected; each with how well it matched. The tables draw in the
// application's default font, as this process's is.
inline std::vector<E2eTextMatch> namesShown(const QImage &screen, const QRect &table, const QStringList &names,
                                            const QFont &font = QFont(), int minPixelSize = 10, int maxPixelSize = 16)
{
    std::vector<E2eTextMatch> shown;
    for (const QRect &row : textRows(screen, table)) {
        const E2eTextMatch match = e2eBestTextMatch(screen.copy(row), names, font, minPixelSize, maxPixelSize);
        if (!match.text.isEmpty())
            shown.push_back(match);
    }
    return shown;
}

// Whether every name is read off the table, each well.
inline bool allNamesShown(const std::vector<E2eTextMatch> &shown, const QStringList &names, std::string &seen)
{
    seen.clear();
    QStringList found;
    for (const E2eTextMatch &match : shown) {
        seen += match.text.toStdString() + " (" + std::to_string(match.mismatch) + ") ";
        if (match.mismatch < 0.55)
            found << match.text;
    }
    for (const QString &name : names) {
        if (!found.contains(name))
            return false;
    }
    return true;
}

// The demo students as a table lists them: "Last, First".
inline QStringList demoStudentCells()
{
    QStringList cells;
    for (const auto &student : TestCloudAttendance::demoStudents())
        cells << QString::fromStdString(student.lastName + ", " + student.firstName);
    return cells;
}

// Whether the lower window below the toolbar names every demo student, as
// "Last, First" in its first column; what was read goes to `seen`.
inline bool demoStudentsListed(const E2eDisplay &display, const QString &toolbar, std::string &seen)
{
    const auto frame = display.geometry(toolbar);
    if (!frame)
        return false;
    const QStringList names = demoStudentCells();
    return allNamesShown(namesShown(display.screenshot(), kNameColumn.translated(frame->topLeft()), names), names,
                         seen);
}

} // namespace e2eside
