/*
 * Drives the roster window on the GUI thread and checks what a user would see: titles, row text,
 * colours, icons, order, selection and drawn pixels. A test sets the rig's flags, builds a window,
 * feeds it attendee JSON through the deliver helpers, then has the table rebuilt by
 * loadRosterTableData or handleShowHide. Contents are read from the source model, display order
 * from the view, since the two differ. Rebuilding by show depends on the dirty flag, which a
 * background worker may set, so tests on that path wait for the flag before they show the window.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QHeaderView>
#include <QImage>
#include <QJsonArray>
#include <QPainter>
#include <QSignalSpy>
#include <QStandardItemModel>
#include <QStyleOptionViewItem>

#include <thread>

#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/roster/clsAttendanceEmptyView.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/roster/RosterRig.h"
#include "ui/roster/clsAccessBadgeDelegate.h"
#include "ui/theme/clsVellTheme.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

namespace {
// Serves as the first name of an attendee with no last name. The row shows the
// nonRegisteredClickerId instead until a check-in, which lacks that field, replaces the attendee.
const QString kRosterClicker = QStringLiteral("0A0B0C0D");
const qint64 kRosterCheckIn = 1700000000000; // a fixed instant; shown in local time

QString rosterLocalTime(qint64 ms)
{
    // The expected text is worked out in the machine's own time zone, so the tests hold in
    // whichever zone they run.
    return QDateTime::fromMSecsSinceEpoch(ms).toLocalTime().toString(QStringLiteral("h:mm AP"));
}

QStringList rosterTitles(const clsRosterWindow &w)
{
    // These are the titles the model holds. The window's headerLabels() is a separate list, which
    // can be ahead of the model until the next rebuild.
    QStringList titles;
    for (int c = 0; c < w.model()->columnCount(); ++c)
        titles << w.model()->headerData(c, Qt::Horizontal).toString();
    return titles;
}

// The source-model row whose name cell shows the given name.
int rosterRowOf(const clsRosterWindow &w, const QString &name)
{
    for (int r = 0; r < w.model()->rowCount(); ++r) {
        // Name cells carry a fixed prefix, so the whole cell text is compared with the prefix put
        // back on.
        if (w.model()->item(r, 0)->text() == clsRosterWindow::FIRST_COLUMN_PREFIX + name)
            return r;
    }
    return -1;
}

class RosterWindowTest : public ::testing::Test
{
protected:
    // Built before the test body and destroyed after it, so it outlives the windows, which are
    // locals of the tests. Tests change its mainWindow flags to steer what a window shows.
    RosterRig rig;
};
} // namespace

TEST_F(RosterWindowTest, NewWindowHasTitlesNoRowsAndShowsTheEmptyView)
{
    for (bool access : {false, true}) {
        // The flag must be set before the window is built, because the constructor already chooses
        // between three and four columns by it.
        rig.mainWindow.accessFlag = access;
        clsRosterWindow window(nullptr);
        QStringList expected{"      Students", "    Status", "     Check In Time"};
        if (access)
            expected << "    Access";
        EXPECT_EQ(rosterTitles(window), expected);
        EXPECT_EQ(window.headerLabels(), expected);
        EXPECT_EQ(window.model()->rowCount(), 0);
        EXPECT_EQ(window.sizeHint(), QSize(750, 500));
        // Column 3 exists only with access on, so the badge delegate must be there in that pass
        // and missing in the other.
        EXPECT_EQ(qobject_cast<clsAccessBadgeDelegate *>(window.table()->itemDelegateForColumn(3)) != nullptr, access);
        window.handleShowHide(true);
        // Rendering the window settles its layout and paints it once before the visibility checks
        // that follow.
        window.grab();
        EXPECT_TRUE(window.emptyView()->isVisibleTo(&window));
        EXPECT_FALSE(window.table()->isVisibleTo(&window));
    }
}

TEST_F(RosterWindowTest, StyleSheetsCarryTheThemeColours)
{
    clsVellTheme *theme = rig.themes.getCurrent();
    ASSERT_NE(theme, nullptr);
    clsRosterWindow window(nullptr);
    const QColor bg = theme->getColor("window/results/background");
    const QColor border = theme->getColor("toolbar/window/border");
    EXPECT_EQ(window.styleSheet(),
              QString::asprintf("background-color: #%02x%02x%02x;", bg.red(), bg.green(), bg.blue()));
    // Only the start is compared, because the table's sheet goes on with a text colour after the
    // border.
    EXPECT_TRUE(window.table()->styleSheet().startsWith(QString::asprintf(
        "QTableView { border: 1px solid #%02x%02x%02x;", border.red(), border.green(), border.blue())));
    EXPECT_EQ(window.emptyView()->styleSheet(),
              QString::asprintf("QLabel#clsAttendanceEmptyView{border: 1px solid #%02x%02x%02x;}", border.red(),
                                border.green(), border.blue()));
}

TEST_F(RosterWindowTest, AccessColumnSwitchAddsOnceAndRemoves)
{
    clsRosterWindow window(nullptr);
    rig.mainWindow.accessFlag = true;
    window.updateRosterTableHeaderLables();
    // The second call finds the Access title already there and must not append another, which
    // would give five labels.
    window.updateRosterTableHeaderLables();
    EXPECT_EQ(window.headerLabels(), (QStringList{"      Students", "    Status", "     Check In Time", "    Access"}));
    EXPECT_EQ(rosterTitles(window).size(), 3); // the model takes them at the next rebuild
    // Clearing also hands the window's current labels to the model, so its title count goes from 3
    // to 4.
    window.clearAll();
    EXPECT_EQ(rosterTitles(window).size(), 4);

    rig.mainWindow.accessFlag = false;
    window.updateRosterTableHeaderLables();
    EXPECT_EQ(window.headerLabels(), (QStringList{"      Students", "    Status", "     Check In Time"}));
}

TEST_F(RosterWindowTest, RowsShowNameStatusTimeAndColour)
{
    // The roster's own status comes out as Present, Absent or, with the late flag on, Late. A
    // check-in's status can also keep its own text, such as "excused", which is then indented and
    // has no icon. An absent check-in depends on what it follows: after "-" it reads as Out of
    // Range in grey, after "checked in" as absent in red.
    struct Case
    {
        const char *what;
        bool lateFlag;
        QJsonObject participant; // first name is the row's key
        QJsonObject checkIn;     // empty: no check-in
        QString status;          // the status cell's text
        QString colour;
        const char *icon; // null: no icon
        bool withTime;
    };
    // It carries a check-in time although its status is "-", so the cases also show that an Absent
    // clicker row hides the time it has.
    QJsonObject clicker = rosterAttendee("c-1", kRosterClicker, "", "-", kRosterCheckIn);
    clicker.insert("nonRegisteredClickerId", "CLICK1");
    // clang-format off
    const Case cases[] = {
        {"checked in", false, rosterAttendee("u", "Ann", "Jones", "checked in", kRosterCheckIn), {}, "Present",
         "#086d41", "present", true},
        {"not attending", false, rosterAttendee("u", "Ann", "Jones", "not attending", kRosterCheckIn), {}, "Absent",
         "#bd1000", "absent", false},
        {"dash", false, rosterAttendee("u", "Ann", "Jones", " - ", kRosterCheckIn), {}, "Absent", "#bd1000", "absent",
         false},
        {"late, flag off", false, rosterAttendee("u", "Ann", "Jones", "late", kRosterCheckIn), {}, "Absent", "#bd1000",
         "absent", false},
        {"late, flag on", true, rosterAttendee("u", "Ann", "Jones", "Late", kRosterCheckIn), {}, "Late", "#70580a",
         "late", true},
        {"check-in absent after dash", false, rosterAttendee("u", "Ann", "Jones", "-"),
         rosterAttendee("u", "Ann", "Jones", "absent", kRosterCheckIn), "    Out of Range", "#a0a0a4", nullptr, true},
        {"check-in absent after checked in", false, rosterAttendee("u", "Ann", "Jones", "checked in"),
         rosterAttendee("u", "Ann", "Jones", "absent", kRosterCheckIn), "absent", "#bd1000", "absent", true},
        {"check-in excused", false, rosterAttendee("u", "Ann", "Jones", "-"),
         rosterAttendee("u", "Ann", "Jones", "excused", kRosterCheckIn), "    excused", "#bd1000", nullptr, true},
        {"check-in late, flag off", false, rosterAttendee("u", "Ann", "Jones", "-"),
         rosterAttendee("u", "Ann", "Jones", "late", kRosterCheckIn), "    late", "#bd1000", nullptr, true},
        {"check-in present", false, rosterAttendee("u", "Ann", "Jones", "-"),
         rosterAttendee("u", "Ann", "Jones", "Present", kRosterCheckIn), "Present", "#086d41", "present", true},
        {"clicker from the information", false, clicker, {}, "Absent", "#bd1000", "absent", false},
        {"clicker check-in absent", false, clicker, rosterAttendee("c-1", kRosterClicker, "", "absent", kRosterCheckIn), "Absent",
         "#bd1000", "absent", false},
        {"clicker check-in late, flag on", true, clicker, rosterAttendee("c-1", kRosterClicker, "", "late", kRosterCheckIn),
         "Late", "#70580a", "late", true},
    };
    // clang-format on
    // A check-in is written into a row already shown as well as into the
    // rows of a roster first written with it.
    for (const bool rowShownFirst : {false, true})
        for (const Case &c : cases) {
            // With no check-in there is nothing to write into a shown row, and the first pass has
            // already covered the case.
            if (rowShownFirst && c.checkIn.isEmpty())
                continue;
            SCOPED_TRACE(std::string(c.what) + (rowShownFirst ? ", into the shown row" : ""));
            // Set on every pass, since the rig is shared by all the cases and would otherwise keep
            // the previous case's flag.
            rig.mainWindow.lateFlag = c.lateFlag;
            clsRosterWindow window(nullptr);
            deliverRosterInfo(window, rosterInfo({c.participant}));
            // Building the row now makes the later check-in update an existing row. Without this
            // call the row is first built with the check-in already stored.
            if (rowShownFirst)
                ASSERT_TRUE(window.loadRosterTableData(false));
            if (!c.checkIn.isEmpty())
                deliverRosterCheckIn(window, rosterCheckInEvent({c.checkIn}));
            ASSERT_TRUE(window.loadRosterTableData(false));
            ASSERT_EQ(window.model()->rowCount(), 1);
            const QStandardItemModel *m = window.model();
            // An empty last name marks the clicker cases. The others show "last, first", so Ann
            // Jones becomes "Jones, Ann".
            const bool clickerRow = c.participant.value("lastName").toString().isEmpty();
            // A check-in replaces the attendee with its own names.
            const QString name = !clickerRow           ? QStringLiteral("Jones, Ann")
                                 : c.checkIn.isEmpty() ? QStringLiteral("CLICK1")
                                                       : kRosterClicker;
            EXPECT_EQ(m->item(0, 0)->text(), clsRosterWindow::FIRST_COLUMN_PREFIX + name);
            EXPECT_EQ(m->item(0, 1)->text(), c.status);
            EXPECT_EQ(m->item(0, 1)->foreground().color().name(), c.colour);
            EXPECT_EQ(m->item(0, 1)->icon().isNull(), c.icon == nullptr);
            if (c.icon) {
                const QIcon expected(QStringLiteral(":/resources/images/%1-status-iconV2.svg").arg(c.icon));
                // QIcon has no equality operator, so both icons are rendered at the same size and
                // their pictures compared.
                EXPECT_EQ(m->item(0, 1)->icon().pixmap(14).toImage(), expected.pixmap(14).toImage());
            }
            // Trimming drops the column's padding. Most cases hold kRosterCheckIn, so a "-" here
            // means the time was held back because of the status, not that it was unknown.
            EXPECT_EQ(m->item(0, 2)->text().trimmed(),
                      c.withTime ? rosterLocalTime(kRosterCheckIn) : QStringLiteral("-"));
            for (int col = 0; col < 3; ++col) {
                EXPECT_EQ(m->item(0, col)->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);
                EXPECT_FALSE(m->item(0, col)->isEditable());
            }
        }
}

TEST_F(RosterWindowTest, StatusIconsAreDistinctPictures)
{
    const QImage absent = QIcon(":/resources/images/absent-status-iconV2.svg").pixmap(18).toImage();
    const QImage late = QIcon(":/resources/images/late-status-iconV2.svg").pixmap(18).toImage();
    const QImage present = QIcon(":/resources/images/present-status-iconV2.svg").pixmap(18).toImage();
    // A missing resource gives a null picture, and two null pictures compare equal. This check and
    // the inequalities below therefore also catch icons that fail to load.
    ASSERT_FALSE(absent.isNull());
    EXPECT_NE(absent, late);
    EXPECT_NE(absent, present);
    EXPECT_NE(late, present);
}

TEST_F(RosterWindowTest, ViewOrdersCommaNamesFirstThenByName)
{
    clsRosterWindow window(nullptr);
    deliverRosterInfo(window,
                      rosterInfo({rosterAttendee("u-1", "Smith", "", "-"), rosterAttendee("u-2", "Ann", "Jones", "-"),
                                  rosterAttendee("u-3", "bob", "smith", "-"), [] {
                                      // The extra field has to be inserted after the attendee is
                                      // made, so a lambda called on the spot builds the object
                                      // inside the list.
                                      QJsonObject o = rosterAttendee("c", kRosterClicker, "", "-");
                                      o.insert("nonRegisteredClickerId", "AAAA");
                                      return o;
                                  }()}));
    ASSERT_TRUE(window.loadRosterTableData(false));
    QStringList names;
    for (const QString &row : rosterViewRows(window))
        names << row.section('|', 0, 0).trimmed();
    // Names with a comma come first, compared without regard to case, then those without one.
    // "AAAA" therefore follows "smith, bob", although plain alphabetical order would put it at the
    // top.
    EXPECT_EQ(names, (QStringList{"Jones, Ann", "smith, bob", "AAAA", "Smith"}));
    EXPECT_TRUE(window.table()->horizontalHeader()->isSortIndicatorShown());
}

// A student the roster does not list checks in while the roster is shown:
// the new row takes its place in the view's order and the shown rows stay.
TEST_F(RosterWindowTest, AnUnlistedStudentsCheckInAddsOneRowInItsPlace)
{
    clsRosterWindow window(nullptr);
    QJsonObject clicker = rosterAttendee("c-1", kRosterClicker, "", "-");
    clicker.insert("nonRegisteredClickerId", "CLICK1");
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "-"), clicker}));
    // The window has to be visible for the check-in to reach the table at once; a hidden one
    // leaves the change for the next show.
    window.show();
    ASSERT_TRUE(window.loadRosterTableData(false));
    ASSERT_EQ(rosterViewRows(window).size(), 2);
    // The item's address is kept to prove later that the row was left in place; a rebuild would
    // have made a new item.
    const QStandardItem *ann = window.model()->item(0, 0);
    QSignalSpy resets(window.model(), &QAbstractItemModel::modelReset);

    deliverRosterCheckIn(window,
                         rosterCheckInEvent({rosterAttendee("u-9", "Bea", "Adams", "present", kRosterCheckIn)}));
    const QStringList rows = rosterViewRows(window);
    // The streamed rows are printed only on failure, to show what the view held.
    ASSERT_EQ(rows.size(), 3) << rows.join(" / ").toStdString();
    EXPECT_EQ(rows.at(0), clsRosterWindow::FIRST_COLUMN_PREFIX + "Adams, Bea|Present|"
                              + clsRosterWindow::THIRD_COLUMN_PREFIX + rosterLocalTime(kRosterCheckIn));
    EXPECT_TRUE(rows.at(1).startsWith(clsRosterWindow::FIRST_COLUMN_PREFIX + "Jones, Ann|"));
    EXPECT_TRUE(rows.at(2).startsWith(clsRosterWindow::FIRST_COLUMN_PREFIX + "CLICK1|"));
    // No model reset means the row was inserted rather than the table refilled, which is what
    // keeps the existing items alive.
    EXPECT_EQ(resets.count(), 0);
    // Adams stands first in the view, yet source row 0 is still Ann's. The order belongs to the
    // view, and the source model is not rearranged for it.
    EXPECT_EQ(window.model()->item(0, 0), ann);
}

TEST_F(RosterWindowTest, AccessCellsFollowTheFlagAndGroup)
{
    rig.mainWindow.accessFlag = true;
    clsRosterWindow window(nullptr);
    QJsonObject ann = rosterAttendee("u-1", "Ann", "Jones", "-");
    // The lower-case "active" is shown as "Active". The second student has no such field and must
    // get an empty cell, not a missing one.
    ann.insert("attendeeAccess", "active");
    deliverRosterInfo(window, rosterInfo({ann, rosterAttendee("u-2", "Bo", "Ray", "-")}));
    ASSERT_TRUE(window.loadRosterTableData(false));
    ASSERT_EQ(window.model()->columnCount(), 4);
    // Rows are looked up by name, so the test does not depend on the order in which the source
    // model holds them.
    EXPECT_EQ(window.model()->item(rosterRowOf(window, "Jones, Ann"), 3)->text(), QStringLiteral("Active"));
    EXPECT_EQ(window.model()->item(rosterRowOf(window, "Ray, Bo"), 3)->text(), QString());
}

TEST_F(RosterWindowTest, ShowRebuildsOnlyAfterAChange)
{
    clsRosterWindow window(nullptr);
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "checked in")}));
    // Showing before the worker has marked the table dirty would find nothing to rebuild and leave
    // it empty.
    ASSERT_TRUE(waitUntil([&] { return window.isTableDirty(); })); // the list-update worker ran
    window.handleShowHide(true);
    ASSERT_EQ(window.model()->rowCount(), 1);
    EXPECT_FALSE(window.isTableDirty());
    QStandardItem *first = window.model()->item(0, 0);

    window.handleShowHide(false);
    EXPECT_FALSE(window.isVisible());
    window.handleShowHide(true);
    // The same address means the same item, so the second show kept the old rows. Comparing text
    // would not tell a rebuild from none.
    EXPECT_EQ(window.model()->item(0, 0), first); // unchanged data: no rebuild

    // A rebuild request while hidden waits for the next show.
    window.handleShowHide(false);
    deliverRosterCheckIn(window, rosterCheckInEvent({rosterAttendee("u-2", "Bo", "Ray", "present")}));
    // The signal asks for a rebuild directly. With the window hidden the row count must stay 1 and
    // the dirty flag stay set, so that the next show brings it to 2.
    emit window.on_loadRosterTableData();
    QCoreApplication::processEvents();
    EXPECT_EQ(window.model()->rowCount(), 1);
    EXPECT_TRUE(window.isTableDirty());
    window.handleShowHide(true);
    EXPECT_EQ(window.model()->rowCount(), 2);
    EXPECT_FALSE(window.isTableDirty());

    // Visible: a GUI-thread check-in rebuilds at once.
    deliverRosterCheckIn(window, rosterCheckInEvent({rosterAttendee("u-3", "Cy", "Lo", "present")}));
    EXPECT_EQ(window.model()->rowCount(), 3);
}

TEST_F(RosterWindowTest, BusyTableLockSkipsTheRebuildButStillShows)
{
    clsRosterWindow window(nullptr);
    // Shortens the wait for the table lock, which this test makes fail on purpose.
    window.setTryLockTimeout(20);
    deliverRosterInfo(window, rosterInfo({rosterAttendee("u-1", "Ann", "Jones", "checked in")}));
    ASSERT_TRUE(waitUntil([&] { return window.isTableDirty(); }));
    QMutex &lock = window.tableMutex();
    // The two flags form a handshake: held tells the test that the lock is taken, release tells
    // the holder to let go. They are atomic because both threads use them without a lock.
    std::atomic<bool> held{false};
    std::atomic<bool> release{false};
    // Another thread has to own the lock for the window's attempt to fail, and a QMutex must be
    // unlocked by the thread that locked it, so the holder does both.
    std::thread holder([&] {
        lock.lock();
        held = true;
        while (!release)
            pauseBetweenPasses();
        lock.unlock();
    });
    // Without this wait the show could get the lock before the holder does and rebuild after all.
    ASSERT_TRUE(waitUntil([&] { return held.load(); }));
    {
        LogCapture log(LogCapture::Warnings);
        window.handleShowHide(true);
        EXPECT_TRUE(log.anyContains(QStringLiteral("bTryLock= false")));
    }
    // Must come before the join, since the holder loops until it sees the flag.
    release = true;
    holder.join();
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(window.model()->rowCount(), 0);
    // The skipped rebuild leaves the flag set. That is what lets the next show, with the lock free
    // again, fill in the missing row.
    EXPECT_TRUE(window.isTableDirty());
    window.handleShowHide(true);
    EXPECT_EQ(window.model()->rowCount(), 1);
}

TEST_F(RosterWindowTest, OutlineHasRoundedBottomCorners)
{
    clsRosterWindow window(nullptr);
    window.resize(750, 500);
    // Works out the outline for the given size, which windowPath() then returns.
    window.updateLayout(QSize(750, 500));
    const QPainterPath path = window.windowPath();
    // The outline is one pixel shorter than the window, so its bottom edge lies at 499 and the
    // points at 498.5 are half a pixel inside it.
    EXPECT_EQ(path.boundingRect(), QRectF(0, 0, 750, 499));
    EXPECT_TRUE(path.contains(QPointF(0.5, 0.5))); // square top corner
    EXPECT_TRUE(path.contains(QPointF(749.5, 0.5)));
    EXPECT_FALSE(path.contains(QPointF(0.5, 498.5))); // rounded bottom corners
    EXPECT_FALSE(path.contains(QPointF(749.5, 498.5)));
    // The middle of the bottom edge is inside, so the two points above fail because of the corners
    // and not because the outline ends too high.
    EXPECT_TRUE(path.contains(QPointF(375, 498.5)));
}

TEST_F(RosterWindowTest, BadgeDelegateDrawsKnownStatesAsBadges)
{
    struct Case
    {
        // Matched exactly, case included: "Expired" gets a badge while "expired" is drawn as plain
        // text.
        QString text;
        QColor fill; // invalid: no badge
    };
    const Case cases[] = {
        {"Active", QColor("#EFF9EB")},  {"Expiring Soon", QColor("#FFFBD7")},
        {"Expired", QColor("#FFE7E5")}, {"Upgrade Required", QColor("#EFF8FF")},
        {"expired", QColor()},          {"", QColor()},
    };
    const QColor allFills[] = {QColor("#EFF9EB"), QColor("#FFFBD7"), QColor("#FFE7E5"), QColor("#EFF8FF")};
    clsAccessBadgeDelegate delegate;
    QStandardItemModel model(1, 1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        model.setItem(0, 0, new QStandardItem(c.text));
        QImage image(160, 33, QImage::Format_ARGB32);
        // On a plain white ground, any other colour found later was put there by the delegate.
        image.fill(Qt::white);
        QStyleOptionViewItem option;
        option.rect = QRect(0, 0, 160, 33);
        option.font = QFont();
        {
            // The inner scope ends the painter before the image's pixels are read.
            QPainter painter(&image);
            delegate.paint(&painter, option, model.index(0, 0));
        }
        int fillPixels = 0;
        int inkPixels = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor px = image.pixelColor(x, y);
                // Counts all four badge colours, so a plain cell must be free of every one of
                // them, while a badge's own colour is checked at a single pixel below.
                for (const QColor &f : allFills)
                    fillPixels += px == f ? 1 : 0;
                // The badge fills are pale, the darkest having a lightness of 235, so a limit of
                // 200 counts the text and leaves the fills out.
                inkPixels += px.lightness() < 200 ? 1 : 0;
            }
        }
        if (c.fill.isValid()) {
            EXPECT_GT(fillPixels, 100);
            // Row 16 is the middle of the 33 pixel high cell.
            EXPECT_EQ(image.pixelColor(10, 16), c.fill); // inside the badge, left of the text
        } else {
            EXPECT_EQ(fillPixels, 0);
        }
        EXPECT_EQ(inkPixels > 0, !c.text.isEmpty()); // plain text drawn; empty cell draws nothing
        // The cell's own rectangle comes back as the size hint, whatever the text.
        EXPECT_EQ(delegate.sizeHint(option, model.index(0, 0)), QSize(160, 33));
    }
}

TEST_F(RosterWindowTest, ActionButtonTakesGroupAndName)
{
    clsRosterWindow window(nullptr);
    // The button comes back without a parent, so no Qt object will delete it and the caller has to
    // own it.
    std::unique_ptr<clsSvgActionButton> button(window.makeActionButton("ROSTER", "close", "", "", ""));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->parent(), nullptr);
    EXPECT_EQ(button->m_groupPrefix, QStringLiteral("ROSTER"));
    EXPECT_EQ(button->m_prefix, QStringLiteral("close"));
}

TEST_F(RosterWindowTest, ThemeChangeRecoloursWindowTableAndEmptyView)
{
    clsRosterWindow window(nullptr);
    clsVellTheme theme(QStringLiteral("roster-test"));
    // Just the two colours that the three style sheets use are set, to values that make each
    // expected string exact.
    theme.setColor("window/results/background", QColor("#102030"));
    theme.setColor("toolbar/window/border", QColor("#a0b0c0"));
    window.handleThemeChange(&theme);
    EXPECT_EQ(window.styleSheet(), QStringLiteral("background-color: #102030;"));
    EXPECT_EQ(window.table()->styleSheet(),
              QStringLiteral("QTableView { border: 1px solid #a0b0c0; color: #000000; }"));
    EXPECT_EQ(window.emptyView()->styleSheet(),
              QStringLiteral("QLabel#clsAttendanceEmptyView{border: 1px solid #a0b0c0;}"));
}
// At the width the toolbar gives it, the roster shows all its columns, the
// Access column too, with no horizontal scroll bar; each column's cells start
// under its title, as read off the window's pixels.
TEST_F(RosterWindowTest, ColumnsFitTheViewAndCellsStartUnderTheirTitles)
{
    rig.mainWindow.accessFlag = true;
    clsRosterWindow window(nullptr);
    QJsonObject ann = rosterAttendee("u-1", "Ann", "Jones", "-");
    ann.insert("attendeeAccess", "active");
    deliverRosterInfo(window, rosterInfo({ann, rosterAttendee("u-2", "Bo", "Ray", "checked in", kRosterCheckIn)}));
    ASSERT_TRUE(window.loadRosterTableData(false));
    // The width is set before the window is shown, so the columns are laid out for 533 pixels from
    // the start.
    window.resize(533, 500);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    auto *table = window.findChild<QTableView *>();
    ASSERT_NE(table, nullptr);
    ASSERT_EQ(window.model()->columnCount(), 4);
    QHeaderView *header = table->horizontalHeader();
    EXPECT_FALSE(table->horizontalScrollBar()->isVisible()) << "a column runs past the view";
    // The last column's right edge, its position plus its width, must not pass the viewport's.
    // This also catches columns that overrun while the scroll bar is merely switched off.
    EXPECT_LE(header->sectionViewportPosition(3) + header->sectionSize(3), table->viewport()->width());

    // The leftmost dark pixel of a rectangle of the window's picture.
    const QImage drawn = window.grab().toImage();
    // Goes through x in the outer loop, so the first dark pixel met is the leftmost in the whole
    // area, whatever its height. Returns -1 for an area without ink.
    const auto inkLeft = [&](const QRect &area) {
        for (int x = area.left(); x <= area.right(); ++x)
            for (int y = area.top(); y <= area.bottom(); ++y)
                if (drawn.pixelColor(x, y).lightness() < 128)
                    return x;
        return -1;
    };
    // Cell and section positions are relative to the viewport and the header, but the picture is
    // of the whole window, so both origins are mapped into it.
    const QPoint origin = table->viewport()->mapTo(&window, QPoint(0, 0));
    const QPoint headerOrigin = header->mapTo(&window, QPoint(0, 0));
    // Names and times are text alone; the status cells can start with an icon and the Access cells
    // with a badge.
    for (int column : {0, 2}) {
        SCOPED_TRACE(column);
        const QRect title(headerOrigin.x() + header->sectionViewportPosition(column), headerOrigin.y(),
                          header->sectionSize(column), header->height());
        // The inset keeps borders and separator lines from being taken for the first letter.
        const int titleLeft = inkLeft(title.adjusted(2, 4, -2, -4));
        ASSERT_GE(titleLeft, 0) << "no title drawn";
        for (int row = 0; row < table->model()->rowCount(); ++row) {
            const QRect cell = table->visualRect(table->model()->index(row, column)).translated(origin);
            const int cellLeft = inkLeft(cell.adjusted(2, 2, -2, -2));
            ASSERT_GE(cellLeft, 0) << "row " << row << " draws nothing";
            // Two pixels of slack allow for differently shaped first letters: with a title
            // starting at 20, a cell may start at 18 but not at 17.
            EXPECT_GE(cellLeft, titleLeft - 2) << "row " << row << " starts left of its title";
        }
    }
}

// The table's keys move through a long roster as a table's do, and the row
// clicked or reached by the keys shows as selected.
TEST_F(RosterWindowTest, KeysMoveThroughTheRosterAndTheRowReachedShowsSelected)
{
    clsRosterWindow window(nullptr);
    QJsonArray students;
    // The number is padded to two digits, S00 to S59, so sorting by name gives the same order as
    // counting and row 58 is student 58.
    for (int i = 0; i < 60; ++i)
        students.append(
            rosterAttendee(QString("u-%1").arg(i), QString("S%1").arg(i, 2, 10, QChar('0')), "Lee", "checked in"));
    deliverRosterInfo(window, rosterInfo(students));
    ASSERT_TRUE(waitUntil([&] { return window.isTableDirty(); }));
    window.resize(420, 300);
    window.handleShowHide(true);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    clsRosterTable *table = window.table();
    ASSERT_EQ(table->model()->rowCount(), 60);
    QScrollBar *bar = table->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the fixture must need scrolling";
    table->setFocus();

    // Gives -1 unless exactly one whole row is selected, so a leftover selection or a lone
    // selected cell fails the comparison.
    const auto selectedRow = [&] {
        const QModelIndexList rows = table->selectionModel()->selectedRows();
        return rows.size() == 1 ? rows.first().row() : -1;
    };
    // The steps build on each other, each starting where the last one ended: Down goes from row 0
    // to 1, and Up from 59 to 58. Neither needs scrolling, so the bar stays at the end it was at.
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int row;       // the row reached
        bool atBottom; // the scroll bar at its end, else at its start
    } steps[] = {
        {Qt::Key_End, Qt::ControlModifier, 59, true}, {Qt::Key_Home, Qt::ControlModifier, 0, false},
        {Qt::Key_Down, Qt::NoModifier, 1, false},     {Qt::Key_End, Qt::ControlModifier, 59, true},
        {Qt::Key_Up, Qt::NoModifier, 58, true},
    };
    for (const auto &step : steps) {
        SCOPED_TRACE(QString("key %1 to row %2").arg(step.key).arg(step.row).toStdString());
        QTest::keyClick(table, step.key, step.modifiers);
        EXPECT_EQ(table->currentIndex().row(), step.row);
        EXPECT_EQ(selectedRow(), step.row);
        EXPECT_EQ(bar->value(), step.atBottom ? bar->maximum() : bar->minimum());
        // The row is reached beside its name, which stays in view.
        EXPECT_EQ(table->currentIndex().column(), 0);
        EXPECT_EQ(table->horizontalScrollBar()->value(), table->horizontalScrollBar()->minimum());
        // The current cell must be wholly inside the viewport; a row cut off at the edge does not
        // count as reached.
        EXPECT_TRUE(table->viewport()->rect().contains(table->visualRect(table->currentIndex())));
    }

    // A click selects the clicked row.
    QTest::keyClick(table, Qt::Key_Home, Qt::ControlModifier);
    // The jump to the top brings row 2 into view and moves the selection off it, so the click has
    // something to change. The rectangle is in viewport coordinates, which is why the click goes
    // to the viewport and not to the table.
    const QRect third = table->visualRect(table->model()->index(2, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, third.center());
    EXPECT_EQ(selectedRow(), 2);
}
