#pragma once
// The windows the class toolbar opens in its place: the stand-in groups page
// and the pre-authored quiz selection, where their controls are from the
// window's own corner (E2eDisplay::clientGeometry, which holds with a window
// manager's frame and without one), and a click there.

#include "E2eDisplay.h"
#include "E2eSideWindows.h"

#include "support/testcloud/TestCloudAttendance.h"
#include "support/testcloud/TestCloudDemo.h"

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QRgb>
#include <QString>
#include <QStringList>

#include <string>

namespace toolbarwindows {

// From the class toolbar's top-left corner: the groups button of its main row.
inline const QPoint kGroupsButton(248, 30);
inline const QString kGroupsTitle = QStringLiteral("^Quorix Duruv Groups$");
inline const QString kSelectQuizTitle = QStringLiteral("^Quorix Duruv - Select Quiz$");

// The stand-in groups page: its heading, the demo group's members, the new
// group's field and button, where the first added group's name shows, and
// the buttons that close the page.
namespace groupspage {
inline const QPoint kHeading(68, 69);
inline const QRect kMembers(31, 120, 270, 170);
inline const QPoint kNewGroupField(110, 305);
inline const QPoint kAddGroup(262, 305);
inline const QRect kAddedGroupName(30, 282, 270, 32);
inline const QPoint kReadyToPoll(85, 356);
inline const QPoint kClose(190, 356);
} // namespace groupspage

// The quiz selection: the quizzes' names, the first quiz's choice (a thick
// blue ring once chosen), and Cancel, at a point it covers whether or not a
// quiz is chosen (the button beside it widens to "Start Quiz").
namespace quizselection {
inline const QRect kQuizNames(81, 330, 200, 300);
inline const QRect kFirstQuizChoice(49, 352, 20, 20);
inline const QRgb kChosenBlue = 0x1565c0;
inline const int kChosenInk = 60;
inline const QPoint kCancel(372, 686);
// The button right of Cancel: "Next" to the quick start, "Start Quiz" once a quiz is chosen.
inline const QPoint kNextOrStart(478, 686);
} // namespace quizselection

// The stand-in web pages' font.
inline QFont pageFont(bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setBold(bold);
    return font;
}

// The quiz selection's names, bold.
inline QFont quizNameFont()
{
    QFont font(QStringLiteral("Open Sans"));
    font.setBold(true);
    return font;
}

// The demo group's members as its page lists them, "First Last".
inline QStringList demoGroupMembers()
{
    QStringList names;
    for (const auto &student : testcloud::TestCloudAttendance::demoStudents())
        names << QString::fromStdString(student.firstName + " " + student.lastName);
    return names;
}

inline QStringList demoQuizNames()
{
    QStringList names;
    for (const std::string &name : testcloud::TestCloudDemo::quizNames())
        names << QString::fromStdString(name);
    return names;
}

// Whether every wanted text is read in the region, from the window's own
// corner, one a row, each row read against the candidates; what was read
// goes to `seen`.
inline bool windowShowsTexts(const E2eDisplay &display, const QString &window, const QRect &region,
                             const QStringList &wanted, const QStringList &candidates, const QFont &font,
                             int minPixelSize, int maxPixelSize, std::string &seen)
{
    const auto area = display.clientGeometry(window);
    return area
           && e2eside::allNamesShown(e2eside::namesShown(display.screenshot(), region.translated(area->topLeft()),
                                                         candidates, font, minPixelSize, maxPixelSize),
                                     wanted, seen);
}

// The chosen blue drawn on the selection's first quiz choice; 0 when the
// window has no geometry.
inline int firstQuizChoiceInk(const E2eDisplay &display, const QString &selection)
{
    const auto area = display.clientGeometry(selection);
    return area ? e2eside::pixelsOf(display.screenshot(), quizselection::kFirstQuizChoice.translated(area->topLeft()),
                                    quizselection::kChosenBlue)
                : 0;
}

// A click at the offset from the window's own corner; false when the window
// has no geometry or the click could not be made.
inline bool clickInWindow(const E2eDisplay &display, const QString &window, QPoint offset)
{
    const auto area = display.clientGeometry(window);
    return area && display.click(area->topLeft() + offset);
}

} // namespace toolbarwindows
