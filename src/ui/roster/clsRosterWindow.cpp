/*
 * Merges attendance infos and check-ins that arrive as JSON into four attendee lists and two
 * counters, and shows them in a sorted table or, with no rows, an empty view. An info is stored
 * and counted at once; a worker thread then refills the lists from it, lays the kept check-ins
 * over them and emits a queued signal that brings the table rebuild back to the window's own
 * thread. A hidden window puts its rebuild off: a dirty flag stays up until the window is shown.
 * m_dataMutex guards lists, counters and kept check-ins, m_tableMutex the rebuild; where code here
 * takes both, the table lock comes first. Check-ins stay kept until the data is reset, since a
 * later info replays them over its own figures.
 */
#include "ui/roster/clsRosterWindow.h"

#include <QDateTime>
#include <QDeadlineTimer>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonValue>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QStandardItemModel>
#include <QThread>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>

#include "implementations/clickerID/quorixRemoteIDValidator.h"
#include "platforms/AllocatorPolicy.h"
#include "ui/roster/clsAttendanceEmptyView.h"
#include "ui/roster/clsRosterSortProxyModel.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/roster/TableWidgetItem.h"
#include "ui/roster/clsAccessBadgeDelegate.h"
#include "ui/roster/clsRosterTable.h"
#include "ui/roster/RosterWindowShared.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

// The blanks become part of the header title itself, so code that compares titles has to include
// them: the first title is six blanks followed by "Students".
const QString clsRosterWindow::FIRST_COLUMN_PREFIX = QStringLiteral("      ");
const QString clsRosterWindow::SECOND_COLUMN_PREFIX_NON_ABSCENT = QStringLiteral("    ");
const QString clsRosterWindow::THIRD_COLUMN_PREFIX = QStringLiteral("     ");
const QString clsRosterWindow::FOURTH_COLUMN_PREFIX = QStringLiteral("    ");
const QString clsRosterWindow::STATUS_LATE_UI = QStringLiteral("Late");
const QString clsRosterWindow::STATUS_PRESENT_UI = QStringLiteral("Present");
const QString clsRosterWindow::STATUS_ABSENT_UI = QStringLiteral("Absent");
// countCheckIns() lowers the server's status before it compares it with these spellings, so they
// have to stay in lower case to match at all.
const QString clsRosterWindow::ATTENDANCE_STATUS_LATE_LOWERCASE = QStringLiteral("late");
const QString clsRosterWindow::ATTENDANCE_STATUS_PRESENT_LOWERCASE = QStringLiteral("present");
const QString clsRosterWindow::ATTENDANCE_STATUS_ABSENT_LOWERCASE = QStringLiteral("absent");
const QString clsRosterWindow::ACCESS_STATUS_NONE_UI = QString();
const QString clsRosterWindow::JSON_KEY_ATTENDEE_ACCESS = QStringLiteral("attendeeAccess");
const QString clsRosterWindow::ACCESS_ACTIVE = QStringLiteral("Active");
const QString clsRosterWindow::ACCESS_EXPIRING_SOON = QStringLiteral("Expiring Soon");
const QString clsRosterWindow::ACCESS_EXPIRED = QStringLiteral("Expired");
const QString clsRosterWindow::ACCESS_UPGRADE = QStringLiteral("Upgrade Required");
const int clsRosterWindow::TRY_LOCK_TIMEOUT_VALUE = 30000;
const int clsRosterWindow::ROSTER_WAIT_INTERVAL_MS = 1000;
// Bounds the sleeps a listener thread makes while it waits for the roster: with an interval of
// 1000 ms, 60 cycles come to one minute.
const int clsRosterWindow::ROSTER_WAIT_CYCLES = 60;

namespace rosterwindow {
bool rosterLateFlag()
{
    // Reads as off while there is no main window, so callers need no null check of their own.
    return IMainWindow::g_singleton && IMainWindow::g_singleton->getLateAttendanceFeatureFlag();
}

bool rosterAccessFlag()
{
    // As with the late flag, a missing main window reads as off. The header and the access mapping
    // ask again at each call, so a flag that changes is picked up later.
    return IMainWindow::g_singleton && IMainWindow::g_singleton->getRosterAccessFeatureFlag();
}

// One icon per status, shared by every row: an icon of its own per row read
// and drew its picture again for each of a lecture's rows at every rebuild.
const QIcon &rosterStatusIcon(RosterStatusIcon status)
{
    // All three icons are made on the first call, whichever status it asks for, and live until the
    // program ends; that is why a reference can be returned. Any status other than Absent and Late
    // gets the present icon.
    static const QIcon absent(QStringLiteral(":/resources/images/absent-status-iconV2.svg"));
    static const QIcon late(QStringLiteral(":/resources/images/late-status-iconV2.svg"));
    static const QIcon present(QStringLiteral(":/resources/images/present-status-iconV2.svg"));
    switch (status) {
    case RosterStatusIcon::Absent:
        return absent;
    case RosterStatusIcon::Late:
        return late;
    default:
        return present;
    }
}

} // namespace rosterwindow

using namespace rosterwindow;

namespace {
clsVellTheme *rosterCurrentTheme()
{
    // Null when there is no active toolbar, no theme manager or no current theme. Callers have to
    // expect it: readThemeColors() then keeps its colours and makeActionButton() uses empty
    // picture paths.
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    clsVellThemeManager *themes = toolbar ? toolbar->getThemeManager() : nullptr;
    return themes ? themes->getCurrent() : nullptr;
}

QString rosterHexColor(const char *pattern, const QColor &color)
{
    // The pattern must hold exactly three integer conversions, filled in the order red, green,
    // blue. "#%02x%02x%02x" with 255, 0, 10 gives "#ff000a"; without the 02 padding the same
    // colour would lose digits. A literal percent sign in a pattern would have to be doubled.
    return QString::asprintf(pattern, color.red(), color.green(), color.blue());
}

const char *rosterBool(bool value)
{
    return value ? "true" : "false";
}

// Milliseconds with the fraction cut off; a value no date can have reads as 0.
qint64 rosterCheckInMs(const QJsonValue &value)
{
    // A value that is no JSON number, a string of digits included, reads as 0 here.
    const double ms = value.toDouble(0);
    // Casting a double outside the range of qint64 is undefined, so such values are stopped first.
    // The limit of 9.2e18 lies just inside the type's end at about 9.22e18. An ordinary value such
    // as 1700000000123.9 passes and becomes 1700000000123.
    if (!std::isfinite(ms) || ms >= 9.2e18 || ms <= -9.2e18)
        return 0;
    return static_cast<qint64>(ms);
}

const char *const kRosterTableSheet =
    "QTableView { border: 1px solid #%02x%02x%02x; color: #000000; background-color : #FFFFFF; "
    "alternate-background-color: #F8F8F8;};";
const char *const kRosterTableThemeSheet = "QTableView { border: 1px solid #%02x%02x%02x; color: #000000; }";
} // namespace

clsRosterWindow::clsRosterWindow(QWidget *parent)
    : QWidget(parent)
{
    // Comes before the style sheet is put together, which takes m_backgroundColor. Without a theme
    // the colours stay as the members were initialised.
    readThemeColors(rosterCurrentTheme());
    m_styleSheet = rosterHexColor("background-color: #%02x%02x%02x;", m_backgroundColor);
    setStyleSheet(m_styleSheet);

    // The order matters: the proxy is built on the model and the table on the proxy, and
    // initRosterTable() styles both the table and the empty view, so both must exist by then.
    // Proxy and table take no parent in their constructors; setParent() makes the window their
    // owner.
    m_layout = new QVBoxLayout(this);
    m_emptyView = new clsAttendanceEmptyView(this);
    m_model = new QStandardItemModel(this);
    m_proxyModel = new clsRosterSortProxyModel(m_model);
    m_proxyModel->setParent(this);
    m_table = new clsRosterTable(m_proxyModel);
    m_table->setParent(this);
    initRosterTable();

    m_layout->addWidget(m_table);
    m_layout->addWidget(m_emptyView);
    m_layout->setContentsMargins(0, 0, 0, 0);

    {
        // resetAttendeeData() takes no lock itself and relies on its caller to hold m_dataMutex.
        // The lock ends before the table is loaded.
        QMutexLocker locker(&m_dataMutex);
        resetAttendeeData();
    }
    m_bTableDirty = true;
    loadRosterTableData(true);
    m_bTableDirty = false;

    setMouseTracking(true);
    updateLayout(sizeHint());

    // Workers and listener threads emit this signal. The queued connection runs the handler later
    // from the window's own event loop, where widgets may be touched, and not inside the emit.
    // Several queued signals cost little: after the first rebuild the dirty flag is down and the
    // rest find nothing to do.
    connect(this, &clsRosterWindow::on_loadRosterTableData, this, &clsRosterWindow::handleLoadRosterTableData,
            Qt::QueuedConnection);
}

clsRosterWindow::~clsRosterWindow()
{
    // A worker still uses the window's lists and mutexes, so it has to finish before the members
    // are destroyed. wait() does not rethrow what a worker threw, as get() would.
    for (std::future<void> &worker : m_workers)
        worker.wait();
}

QSize clsRosterWindow::sizeHint() const
{
    // Also gives the constructor the size for the first background path, before a resize event has
    // come.
    return QSize(750, 500);
}

void clsRosterWindow::readThemeColors(clsVellTheme *theme)
{
    // A null theme keeps the colours read last, so the style sheets built afterwards still hold
    // usable values.
    if (!theme)
        return;
    m_backgroundColor = theme->getColor(QStringLiteral("window/results/background"));
    m_borderColor = theme->getColor(QStringLiteral("toolbar/window/border"));
}

QString clsRosterWindow::emptyViewStyleSheet() const
{
    // The selector names the empty view by its object name, so the border does not spread to other
    // labels inside it. The name is read at each call; renaming the view calls for setting the
    // sheet again.
    return QStringLiteral("QLabel#") + m_emptyView->objectName()
           + rosterHexColor("{border: 1px solid #%02x%02x%02x;}", m_borderColor);
}

void clsRosterWindow::initRosterTable()
{
    // The length of this list also records whether the Access column is on: three titles without
    // it, four with it. updateRosterTableHeaderLables() relies on that.
    m_headerLabels = QStringList{FIRST_COLUMN_PREFIX + QStringLiteral("Students"),
                                 SECOND_COLUMN_PREFIX_NON_ABSCENT + QStringLiteral("Status"),
                                 THIRD_COLUMN_PREFIX + QStringLiteral("Check In Time")};
    if (rosterAccessFlag()) {
        m_headerLabels << FOURTH_COLUMN_PREFIX + QStringLiteral("Access");
        // A view does not take ownership of its delegates, so the table is made the delegate's
        // parent and frees it.
        m_table->setItemDelegateForColumn(3, new clsAccessBadgeDelegate(m_table));
    }

    // Keyboard users move through the roster by its rows: a view without a
    // selection moves no current row on a key.
    m_table->setSelectionMode(QAbstractItemView::SingleSelection);
    // A click or a key marks the whole row, while the current cell keeps its column, which the
    // table's own cursor handling uses.
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setShowGrid(false);
    m_table->setAlternatingRowColors(true);
    m_table->verticalHeader()->hide();

    // Turning sorting on sorts at once by the column the header has as its sort indicator; the
    // next call then sets the wanted start, students ascending.
    m_table->setSortingEnabled(true);
    m_table->sortByColumn(0, Qt::AscendingOrder);

    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab then leaves the table for the next widget instead of walking through its cells.
    m_table->setTabKeyNavigation(false);

    m_table->setStyleSheet(rosterHexColor(kRosterTableSheet, m_borderColor));
    m_emptyView->setStyleSheet(emptyViewStyleSheet());

    QHeaderView *header = m_table->horizontalHeader();
    header->setStyleSheet(QStringLiteral("QHeaderView::section{color: #000000; background-color : #E8E8E8; "
                                         "border-top: 0px; border-bottom: 0px; border-right: 0px;};"));
    // The same constant that the table's fitColumns() aims for, so the starting width and the
    // fitted one agree in a view wide enough. The last section, stretched below, takes the rest.
    header->setDefaultSectionSize(clsRosterTable::COLUMN_WIDTH);
    header->setFixedHeight(40);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setStretchLastSection(true);
}

// Brings the titles in line with the access flag as it stands now. It changes the title list and
// the column's delegate but not the model, and does nothing when the number of titles already fits
// the flag.
void clsRosterWindow::updateRosterTableHeaderLables()
{
    qCDebug(qxCategory) << "updateRosterTableHeaderLables";
    const bool accessFlag = rosterAccessFlag();
    if (!accessFlag && m_headerLabels.size() == 4) {
        qCDebug(qxCategory) << "Remove the Access column";
        m_headerLabels.clear();
        m_headerLabels << FIRST_COLUMN_PREFIX + QStringLiteral("Students")
                       << SECOND_COLUMN_PREFIX_NON_ABSCENT + QStringLiteral("Status")
                       << THIRD_COLUMN_PREFIX + QStringLiteral("Check In Time");
    } else if (accessFlag && m_headerLabels.size() < 4) {
        qCDebug(qxCategory) << "Add the Access column";
        m_headerLabels << FOURTH_COLUMN_PREFIX + QStringLiteral("Access");
        m_table->setItemDelegateForColumn(3, new clsAccessBadgeDelegate(m_table));
    }
}

// Builds the shape paintEvent() fills: square corners at the top, rounded ones of 5 pixels at the
// bottom. For 750 by 500 the right edge runs down to (750, 494), curves to (745, 499), and the
// bottom line goes on to (5, 499) before it curves up to (0, 494).
void clsRosterWindow::updateLayout(QSize size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w, 0);
    path.lineTo(w, h - 6);
    path.quadTo(w, h - 1, w - 5, h - 1);
    path.lineTo(5, h - 1);
    path.quadTo(0, h - 1, 0, h - 6);
    path.lineTo(0, 0);
    path.closeSubpath();
    m_windowPath = path;
    update();
}

// With a null theme the colours stay and the sheets are built again from them. Each
// setStyleSheet() call replaces the former sheet whole, so a rule that should outlast a theme
// change must be in the sheets set here.
void clsRosterWindow::applyThemeChange(clsVellTheme *theme)
{
    readThemeColors(theme);
    m_styleSheet = rosterHexColor("background-color: #%02x%02x%02x;", m_backgroundColor);
    setStyleSheet(m_styleSheet);
    m_table->setStyleSheet(rosterHexColor(kRosterTableThemeSheet, m_borderColor));
    m_emptyView->setStyleSheet(emptyViewStyleSheet());
}

void clsRosterWindow::handleThemeChange(clsVellTheme *newTheme)
{
    applyThemeChange(newTheme);
    update();
}

void clsRosterWindow::setItem(int row, int column, TableWidgetItem *item)
{
    // The model takes ownership of the item and deletes the one it replaces, so callers must not
    // keep pointers to replaced items. The row is one of the source model, not the row the sorted
    // view shows.
    m_model->setItem(row, column, item);
}

// The button is made without a parent: it belongs to the caller until a layout or parent takes it.
// Empty keys and names are skipped and leave the button's own defaults, while a key with no theme
// to look it up in sets an empty path.
clsSvgActionButton *clsRosterWindow::makeActionButton(QString group, QString name, QString imageKey,
                                                      QString disabledImageKey, QString hoverImageKey)
{
    clsVellTheme *theme = rosterCurrentTheme();
    auto resource = [theme](const QString &key) { return theme ? theme->getResource(key) : QString(); };
    auto *button = new clsSvgActionButton(nullptr, resource(imageKey));
    if (!disabledImageKey.isEmpty())
        button->setDisabledSource(resource(disabledImageKey));
    if (!hoverImageKey.isEmpty())
        button->setHoverSource(resource(hoverImageKey));
    if (!group.isEmpty())
        button->m_groupPrefix = group;
    if (!name.isEmpty())
        button->m_prefix = name;
    return button;
}

void clsRosterWindow::rebuildIfDirtyUnderTableLock()
{
    // Waits for at most m_tryLockTimeout. On failure the dirty flag stays up, so the rebuild is
    // put off to a later call and not lost.
    if (!m_tableMutex.tryLock(m_tryLockTimeout)) {
        qCWarning(qxCategory) << "bTryLock=" << rosterBool(false);
        return;
    }
    // The flag is tested and lowered under the table lock. processAttendanceSessionCheckedIn()
    // raises it under the same lock, so its change cannot fall between the rebuild and the
    // lowering.
    if (m_bTableDirty) {
        loadRosterTableData(false);
        m_bTableDirty = false;
    }
    m_tableMutex.unlock();
}

void clsRosterWindow::handleShowHide(bool showRoster)
{
    qCDebug(qxCategory) << "showRoster=" << rosterBool(showRoster);
    if (!showRoster) {
        hide();
        return;
    }
    // The rebuild comes before show(), so that the window opens with current rows. Changes that
    // came in while it was hidden are met here in one rebuild.
    rebuildIfDirtyUnderTableLock();
    show();
    update();
    qCDebug(qxCategory) << "currentSize=" << width() << height() << ", currentPos=" << pos();
}

void clsRosterWindow::handleLoadRosterTableData()
{
    qCDebug(qxCategory) << "handleLoadRosterTableData start";
    // A hidden window leaves the flag up and the work to handleShowHide(), so a class with the
    // roster closed does not pay for rebuilds.
    if (isVisible())
        rebuildIfDirtyUnderTableLock();
    qCDebug(qxCategory) << "handleLoadRosterTableData end";
}

void clsRosterWindow::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}

void clsRosterWindow::keyPressEvent(QKeyEvent *event)
{
    qCDebug(qxCategory) << "event=" << event << QStringLiteral("event->key()=%1").arg(event->key());
    QWidget::keyPressEvent(event);
}

void clsRosterWindow::paintEvent(QPaintEvent *event)
{
    {
        // The inner scope ends the painter before the visibility of the child views is changed
        // below.
        QPainter painter(this);
        painter.fillPath(m_windowPath, QBrush(m_backgroundColor, Qt::SolidPattern));
    }
    showTableOrEmptyView();
    QWidget::paintEvent(event);
}

void clsRosterWindow::showTableOrEmptyView()
{
    // Asks the source model, not the proxy. As this runs at each paint, a rebuild that empties or
    // fills the model switches the view at the next one; setVisible() with an unchanged value does
    // nothing, so painting does not set off further paints.
    const bool empty = m_model->rowCount() == 0;
    m_emptyView->setVisible(empty);
    m_table->setVisible(!empty);
}

void clsRosterWindow::resizeEvent(QResizeEvent *event)
{
    updateLayout(event->size());
    QWidget::resizeEvent(event);
}

// ---------------------------------------------------------------------------
// Attendee data

QString clsRosterWindow::getUserIdFromJsonObject(QJsonObject object)
{
    // The result is the key that joins an info's participants with later check-ins in the indexes
    // and the presence maps, so both must go through here. The first field that is present and not
    // null wins: {"userId": null, "remoteIdentifier": "A1"} gives "A1". A userId that is present
    // but no string ends the search with an empty key.
    const QJsonValue userId = object.value(QStringLiteral("userId"));
    if (!userId.isNull() && !userId.isUndefined())
        return userId.toString();
    for (const QString &key : {QStringLiteral("nonRegisteredClickerId"), QStringLiteral("remoteIdentifier")}) {
        const QJsonValue value = object.value(key);
        if (!value.isNull() && !value.isUndefined())
            return value.toString();
    }
    return QString();
}

QString clsRosterWindow::attendeeAccessStatusMappingForUI(const QString &status)
{
    if (!rosterAccessFlag())
        return ACCESS_STATUS_NONE_UI;
    // Holds addresses of the shared strings, not copies. Server spellings must be in lower case
    // here, since the key is lowered before the comparison.
    static const struct
    {
        const char *server;
        const QString *ui;
    } kAccessMapping[] = {
        {"active", &ACCESS_ACTIVE},
        {"expired", &ACCESS_EXPIRED},
        {"expiring_soon", &ACCESS_EXPIRING_SOON},
        {"upgrade_required", &ACCESS_UPGRADE},
    };
    // Blanks around the status and its case do not matter: " Expiring_Soon " shows as "Expiring
    // Soon". A status missing from the table shows as no access text.
    const QString key = status.trimmed().toLower();
    for (const auto &m : kAccessMapping) {
        if (key == QLatin1String(m.server))
            return *m.ui;
    }
    return QString();
}

QString clsRosterWindow::accessStateOf(const QJsonObject &object, const QString &userId) const
{
    // A key that is present decides, even when its value is null or unknown. When it is absent,
    // the state is taken from the attendee's existing entry: applyCheckIn() replaces entries
    // whole, and a check-in that says nothing of access would otherwise wipe the badge. The search
    // reads all four lists, so m_dataMutex must be held.
    if (object.contains(JSON_KEY_ATTENDEE_ACCESS))
        return attendeeAccessStatusMappingForUI(object.value(JSON_KEY_ATTENDEE_ACCESS).toString());
    for (const QList<LMSEntry> *list :
         {&m_students, &m_nonRegisteredClickers, &m_unlistedStudents, &m_unlistedClickers}) {
        for (const LMSEntry &e : *list) {
            if (e.m_nickname == userId)
                return e.m_attendeeAccess;
        }
    }
    return QString();
}

LMSEntry clsRosterWindow::entryFromJson(const QJsonObject &object, bool fromCheckIn) const
{
    LMSEntry e;
    e.m_updatedByCheckIn = fromCheckIn;
    e.m_firstName = object.value(QStringLiteral("firstName")).toString();
    e.m_lastName = object.value(QStringLiteral("lastName")).toString();
    e.m_nickname = getUserIdFromJsonObject(object);
    e.m_clickerId = object.value(QStringLiteral("nonRegisteredClickerId")).toString();
    e.m_checkInDate = rosterCheckInMs(object.value(QStringLiteral("checkInDate")));
    e.m_attendanceStatus = object.value(QStringLiteral("attendanceStatus")).toString();
    // Only an info sets the initial status. For a check-in it stays at its default until
    // applyCheckIn() copies it from the entry being replaced.
    if (!fromCheckIn)
        e.m_initialAttendanceStatus = e.m_attendanceStatus;
    // Needs the nickname filled in above, as the lookup of an earlier entry goes by it.
    e.m_attendeeAccess = accessStateOf(object, e.m_nickname);
    return e;
}

bool clsRosterWindow::isNonRegisteredClicker(QString firstName, QString lastName)
{
    // A last name settles it: such an attendee is a person, and the first name is not checked.
    if (!lastName.isEmpty())
        return false;
    return quorixRemoteIDValidator::checkSum(quorixRemoteIDValidator::normalizeClicker(firstName));
}

namespace {
bool rosterClickerOnly(const LMSEntry &e)
{
    // True in two cases: no name at all, or a first name alone that passes the clicker checksum.
    // "Ann" with the last name "Lee" is a student whatever the first name looks like.
    return (e.m_firstName.isEmpty() && e.m_lastName.isEmpty())
           || (!e.m_firstName.isEmpty() && clsRosterWindow::isNonRegisteredClicker(e.m_firstName, e.m_lastName));
}
} // namespace

void clsRosterWindow::loadParticipants()
{
    const QJsonObject info = m_attendanceInfo.object();
    qCDebug(qxCategory) << "id=" << info.value(QStringLiteral("id")).toString()
                        << "checkedInCount=" << info.value(QStringLiteral("checkedInCount")).toInt()
                        << "notAttendingCount=" << info.value(QStringLiteral("notAttendingCount")).toInt()
                        << "notCheckedInCount=" << info.value(QStringLiteral("notCheckedInCount")).toInt()
                        << "participants=" << info.value(QStringLiteral("participants")).toArray().size()
                        << "active=" << info.value(QStringLiteral("active")).toBool()
                        << "geoLocationSuspended=" << info.value(QStringLiteral("geoLocationSuspended")).toBool();

    const QJsonArray participants = info.value(QStringLiteral("participants")).toArray();
    qCDebug(qxCategory) << "participantSize=" << participants.size();
    // An info without participants keeps the lists met before. The unlisted lists are not touched
    // in either case. The caller holds m_dataMutex.
    if (!participants.isEmpty()) {
        m_nonRegisteredClickers.clear();
        m_nonRegisteredClickerIndex.clear();
        m_students.clear();
        m_studentIndex.clear();
    }
    // These numbers stand for list positions. They may start at 0 because the loop below runs only
    // when the lists have just been cleared, and each must grow with exactly one append.
    int studentNumber = 0;
    int clickerNumber = 0;
    for (const QJsonValue &value : participants) {
        LMSEntry e = entryFromJson(value.toObject(), false);
        if (rosterClickerOnly(e)) {
            // The clicker's ID moves into the last name and the first is emptied, so a first name
            // that was itself a clicker ID is not kept beside it.
            e.m_firstName.clear();
            e.m_lastName = e.m_clickerId;
            m_nonRegisteredClickers.append(e);
            m_nonRegisteredClickerIndex.insert(e.m_nickname, clickerNumber++);
        } else {
            m_students.append(e);
            // When two participants share a key, the later one replaces the index entry: both stay
            // in the list, but check-ins reach the later.
            m_studentIndex.insert(e.m_nickname, studentNumber++);
        }
    }
    qCDebug(qxCategory) << "m_students.size()=" << m_students.size()
                        << "m_nonRegisteredClickers.size()=" << m_nonRegisteredClickers.size();
    // Releases listener threads waiting in processAttendanceSessionCheckedIn() and lets
    // updateStudentsList() apply the kept check-ins.
    m_bRosterLoaded = true;
}

quint64 clsRosterWindow::rowKey(RosterList list, qsizetype position)
{
    // Packs list and position into one number, the list in the upper 32 bits: position 5 in a list
    // numbered 2 gives 2 * 4294967296 + 5 = 8589934597. The cast to quint32 keeps the position out
    // of the upper half.
    return (quint64(list) << 32) | quint64(quint32(position));
}

quint64 clsRosterWindow::applyCheckIn(const QJsonObject &checkIn)
{
    // Has to be built before an entry is replaced, because it may read the attendee's access state
    // from that old entry.
    LMSEntry e = entryFromJson(checkIn, true);
    const std::tuple<RosterList, const QMap<QString, int> *, QList<LMSEntry> *> lists[] = {
        {RosterList::Students, &m_studentIndex, &m_students},
        {RosterList::NonRegisteredClickers, &m_nonRegisteredClickerIndex, &m_nonRegisteredClickers},
        {RosterList::UnlistedStudents, &m_unlistedStudentIndex, &m_unlistedStudents},
        {RosterList::UnlistedClickers, &m_unlistedClickerIndex, &m_unlistedClickers},
    };
    // The first list that knows the key takes the check-in, listed students before the others, and
    // the search ends there. The returned key tells which row has changed.
    for (const auto &[which, index, list] : lists) {
        const auto it = index->constFind(e.m_nickname);
        if (it == index->constEnd())
            continue;
        // A stale position (the list was refilled shorter) must not write
        // past the end; such an attendee is treated as not found here.
        if (it.value() < 0 || it.value() >= list->size())
            continue;
        // Must be read before the next line overwrites the entry; a check-in carries no initial
        // status, and the one from the info would be lost.
        e.m_initialAttendanceStatus = (*list)[it.value()].m_initialAttendanceStatus;
        (*list)[it.value()] = e;
        return rowKey(which, it.value());
    }
    // The attendee is in none of the lists and joins one of the unlisted ones. The index entry is
    // written after the append, so that size() - 1 is the new entry's position; a second check-in
    // then replaces that entry instead of adding another.
    if (rosterClickerOnly(e)) {
        m_unlistedClickers.append(e);
        m_unlistedClickerIndex.insert(e.m_nickname, m_unlistedClickers.size() - 1);
        return rowKey(RosterList::UnlistedClickers, m_unlistedClickers.size() - 1);
    }
    m_unlistedStudents.append(e);
    m_unlistedStudentIndex.insert(e.m_nickname, m_unlistedStudents.size() - 1);
    return rowKey(RosterList::UnlistedStudents, m_unlistedStudents.size() - 1);
}

void clsRosterWindow::refillFromNewInfo()
{
    if (!m_bNewAttendanceInfo)
        return;
    // Lowered before loading, so one info refills the lists once, however many updates follow.
    // Caller holds m_dataMutex.
    m_bNewAttendanceInfo = false;
    loadParticipants();
    // Refilled lists take every kept check-in again, and the table all
    // its rows.
    m_appliedCheckIns = 0;
    m_listsRefilled = true;
}

bool clsRosterWindow::updateStudentsList()
{
    // Held for the whole pass, so the views and counters never meet half-refilled lists.
    QMutexLocker locker(&m_dataMutex);
    qCDebug(qxCategory) << "updateStudentsList"
                        << " start";
    refillFromNewInfo();
    if (m_bRosterLoaded) {
        // The lists already hold the check-ins applied before: each replaces
        // its attendee's entry whole, so applying them again would leave the
        // same lists.
        for (qsizetype i = m_appliedCheckIns; i < m_pendingCheckIns.size(); ++i) {
            // Starts where the last pass stopped: with five events kept and three applied, this
            // pass takes those at positions 3 and 4.
            const QJsonObject event = m_pendingCheckIns.at(i).object();
            const QJsonArray checkIns = event.value(QStringLiteral("attendanceSessionCheckIns")).toArray();
            qCDebug(qxCategory) << "attendanceId=" << event.value(QStringLiteral("attendanceId")).toString()
                                << "checkIns:" << checkIns.size();
            for (const QJsonValue &value : checkIns)
                m_changedEntries.insert(applyCheckIn(value.toObject()));
        }
        // Marks all kept events as applied. The lock has been held since the loop began, so none
        // can have been added in between.
        m_appliedCheckIns = m_pendingCheckIns.size();
        m_bTableDirty = true;
    }
    qCDebug(qxCategory) << "updateStudentsList"
                        << " end";
    // False means that no info has been loaded yet; the check-ins then stay kept and unapplied.
    return m_bRosterLoaded;
}

void clsRosterWindow::startListUpdateWorker()
{
    // Drops the futures of finished workers, which would otherwise pile up with each info. The
    // zero wait only asks for the state, and destroying a finished future does not block.
    m_workers.erase(std::remove_if(m_workers.begin(), m_workers.end(),
                                   [](const std::future<void> &f) {
                                       return f.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                                   }),
                    m_workers.end());
    // The lists are rebuilt on the GUI thread, so an open window shows a
    // roster that arrives while it is open.
    m_workers.push_back(std::async(std::launch::async, [this] {
        // The signal has to follow the update, or the queued rebuild could run on the old lists.
        updateStudentsList();
        emit on_loadRosterTableData();
    }));
}

void clsRosterWindow::handleAttendanceInfoFailed()
{
    qCDebug(qxCategory) << "handleAttendanceInfoFailed";
    // A roster had once stays shown; without one, the empty form says why.
    if (!m_rosterInfoReceived)
        m_emptyView->setRosterUnavailable(true);
}

void clsRosterWindow::handleAttendanceInfoReceived(QString attendanceId, QJsonDocument jsonDoc)
{
    qCDebug(qxCategory) << "handleAttendanceInfoReceived";
    m_rosterInfoReceived = true;
    m_emptyView->setRosterUnavailable(false);
    const bool lateFlag = rosterLateFlag();
    const QJsonObject info = jsonDoc.object();
    int checkedIn = 0;
    int notCheckedIn = 0;
    {
        QMutexLocker locker(&m_dataMutex);
        // Both flags change together with the info itself. With m_bRosterLoaded down, listener
        // threads wait again until the worker has loaded the new roster.
        m_bNewAttendanceInfo = true;
        m_bRosterLoaded = false;
        m_attendanceId = attendanceId;
        m_attendanceInfo = jsonDoc;
        qCDebug(qxCategory) << "m_attendanceInfo set for" << attendanceId;
        if (m_checkedInCount > 0)
            qCDebug(qxCategory) << QStringLiteral("%1 students joined earlier than the app received attendance info")
                                       .arg(m_checkedInCount);
        // With the info and the check-ins kept so far under one lock, no
        // check-in is counted both in the info's figures and on top of them.
        countFromInfo(info, lateFlag);
        // Copied so that the signal below can go out without the lock: a slot may call
        // checkedInCount(), which takes the same one.
        checkedIn = m_checkedInCount;
        notCheckedIn = m_notCheckedInCount;
    }
    // Follows the locked block because the worker reads the info stored there and needs the same
    // lock to begin.
    startListUpdateWorker();

    qCDebug(qxCategory) << "checkedInCount=" << info.value(QStringLiteral("checkedInCount")).toInt()
                        << "notAttendingCount=" << info.value(QStringLiteral("notAttendingCount")).toInt()
                        << "notCheckedInCount=" << info.value(QStringLiteral("notCheckedInCount")).toInt()
                        << "geoLocationSuspended=" << info.value(QStringLiteral("geoLocationSuspended")).toBool()
                        << "participants=" << info.value(QStringLiteral("participants")).toArray().size();
    // Two values tell "not suspended" from "not mentioned": a missing key gives false for both, a
    // key with the value false gives false and true.
    const bool geolocationSet = info.keys().contains(QStringLiteral("geoLocationSuspended"));
    const bool geolocationSuspended = info.value(QStringLiteral("geoLocationSuspended")).toBool(false);
    emit on_attendanceCountsReceived(checkedIn, notCheckedIn, geolocationSuspended, geolocationSet);
}

void clsRosterWindow::countFromInfo(const QJsonObject &info, bool lateFlag)
{
    // Replaces the counters rather than adding to them; the kept check-ins are then counted on
    // top. With figures of 10 and 5, a kept check-in that turns one absent participant present
    // ends at 11 and 4.
    m_checkedInCount = info.value(QStringLiteral("checkedInCount")).toInt(0);
    m_notCheckedInCount = info.value(QStringLiteral("notCheckedInCount")).toInt(0);
    // The info's figures hold its participants as it lists them. Like the
    // lists, an info without participants keeps the roster met before.
    const QJsonArray participants = info.value(QStringLiteral("participants")).toArray();
    if (!participants.isEmpty()) {
        m_infoPresence.clear();
        for (const QJsonValue &value : participants) {
            const QJsonObject participant = value.toObject();
            const QString shown =
                attendanceStatusMappingFromServerToUI(participant.value(QStringLiteral("attendanceStatus")).toString());
            // Any status not shown as absent counts as present here. With a repeated key the last
            // participant decides.
            m_infoPresence.insert(getUserIdFromJsonObject(participant), shown != STATUS_ABSENT_UI);
        }
    }
    // The lists show every kept check-in over the info's statuses; the
    // counters follow the same statuses.
    m_countedPresence = m_infoPresence;
    // Goes through the events in the order they came, so an attendee's latest status decides.
    // std::as_const keeps the loop from detaching a shared list.
    for (const QJsonDocument &event : std::as_const(m_pendingCheckIns))
        countCheckIns(event.object().value(QStringLiteral("attendanceSessionCheckIns")).toArray(), lateFlag);
}

void clsRosterWindow::countCheckIns(const QJsonArray &checkIns, bool lateFlag)
{
    // A check-in moves an attendee the counters already hold only when it
    // changes whether they are present: heard again, or heard after an info
    // that already counts it, it changes nothing. An attendee in neither
    // counter yet (the info does not list them) joins one.
    for (const QJsonValue &value : checkIns) {
        const QJsonObject checkIn = value.toObject();
        const QString status = checkIn.value(QStringLiteral("attendanceStatus")).toString().toLower();
        // "late" counts as present only while the late flag is on. With it off, "late" falls to
        // the not checked in side, as does an unknown or missing status.
        const bool present =
            status == ATTENDANCE_STATUS_PRESENT_LOWERCASE || (lateFlag && status == ATTENDANCE_STATUS_LATE_LOWERCASE);
        const QString userId = getUserIdFromJsonObject(checkIn);
        const auto counted = m_countedPresence.find(userId);
        // A new key raises one counter and lowers none, since the attendee was in neither.
        if (counted == m_countedPresence.end()) {
            m_countedPresence.insert(userId, present);
            ++(present ? m_checkedInCount : m_notCheckedInCount);
            continue;
        }
        if (counted.value() == present)
            continue;
        // Writes through the iterator into the map, so the next check-in is compared with this
        // state. With counters at 4 and 3, absent to present gives 5 and 2; the same check-in
        // again stops at the test above.
        counted.value() = present;
        qint32 &joined = present ? m_checkedInCount : m_notCheckedInCount;
        qint32 &left = present ? m_notCheckedInCount : m_checkedInCount;
        ++joined;
        // The info's figure can be smaller than its participants suggest, so the counter is held
        // at zero rather than going negative.
        if (left > 0)
            --left;
    }
}

void clsRosterWindow::reportCheckInCounts()
{
    int checkedIn = 0;
    int notCheckedIn = 0;
    {
        // Both counters are read under one lock, so the pair belongs to one moment; the signal
        // goes out after the lock is released.
        QMutexLocker locker(&m_dataMutex);
        checkedIn = m_checkedInCount;
        notCheckedIn = m_notCheckedInCount;
    }
    // The two false values say that this report carries no geolocation state, unlike the one sent
    // for an info.
    emit on_attendanceCountsReceived(checkedIn, notCheckedIn, false, false);
}

void clsRosterWindow::processAttendanceSessionCheckedIn(QJsonDocument jsonDoc)
{
    qCDebug(qxCategory) << "processAttendanceSessionCheckedIn"
                        << " start";
    const bool lateFlag = rosterLateFlag();

    // Only a listener thread may wait for the roster: the toolbars hand
    // check-ins to this window's own thread, where each wait would freeze
    // the GUI for up to a minute. The kept check-in is replayed over the
    // lists once they load.
    if (!m_bRosterLoaded && QThread::currentThread() != thread()) {
        // The wait ends when the roster is loaded or the cycles are used up. Either way the
        // check-in is counted and kept below, so a roster that never comes does not lose it.
        int sleeps = 0;
        while (sleeps < ROSTER_WAIT_CYCLES && !m_bRosterLoaded) {
            QThread::msleep(static_cast<unsigned long>(m_rosterWaitInterval));
            ++sleeps;
        }
        // Logs the cycles left: 59 when no sleep was needed, -1 when all 60 ran out.
        qCDebug(qxCategory) << "waitCycle=" << (ROSTER_WAIT_CYCLES - 1 - sleeps);
    }

    const QJsonObject event = jsonDoc.object();
    const QJsonArray checkIns = event.value(QStringLiteral("attendanceSessionCheckIns")).toArray();
    qCDebug(qxCategory) << "attendanceId=" << event.value(QStringLiteral("attendanceId")).toString()
                        << "checkIns:" << checkIns.size();

    {
        // Table lock first, then data lock. Code that needs both must keep this order, or two
        // threads could each hold the lock the other waits for. It also makes this thread wait for
        // a rebuild in progress.
        QMutexLocker tableLocker(&m_tableMutex);
        QMutexLocker dataLocker(&m_dataMutex);
        countCheckIns(checkIns, lateFlag);
        m_pendingCheckIns.append(jsonDoc);
        m_bTableDirty = true;
    }
    // The counters are read where the toolbar takes them: figures read on
    // this thread could reach it after the newer ones an attendance info
    // sent meanwhile.
    QMetaObject::invokeMethod(this, [this] { reportCheckInCounts(); });
    // Sent after both locks are released; the handler rebuilds later on the window's thread, and
    // only if the window is visible.
    emit on_loadRosterTableData();
    qCDebug(qxCategory) << "processAttendanceSessionCheckedIn"
                        << " end";
}

// The direct way in for a check-in: it does not wait for the roster and may rebuild the table
// itself, so it has to be called on the window's own thread.
void clsRosterWindow::handleAttendanceSessionCheckedIn(QJsonDocument jsonDoc)
{
    const bool lateFlag = rosterLateFlag();
    const QJsonObject event = jsonDoc.object();
    const QJsonArray checkIns = event.value(QStringLiteral("attendanceSessionCheckIns")).toArray();
    qCDebug(qxCategory) << "attendanceId=" << event.value(QStringLiteral("attendanceId")).toString()
                        << "checkIns:" << checkIns.size();

    {
        // Counted and kept together, so an info's replay meets it once.
        QMutexLocker locker(&m_dataMutex);
        countCheckIns(checkIns, lateFlag);
        m_pendingCheckIns.append(jsonDoc);
        m_bTableDirty = true;
    }
    // Takes m_dataMutex itself, hence the call after the block above has released it.
    reportCheckInCounts();
    if (isVisible())
        rebuildIfDirtyUnderTableLock();
}

void clsRosterWindow::resetAttendeeData()
{
    // The caller must hold m_dataMutex. The flags go down with the data, so a check-in arriving
    // before the next info is kept but not applied to the lists.
    m_bNewAttendanceInfo = false;
    m_bRosterLoaded = false;
    m_checkedInCount = 0;
    m_notCheckedInCount = 0;
    // A big class's lists took the GUI thread 10 to 20 ms to free as it
    // ended: they go on a pool thread (the entries are parentless values
    // without connections, which the list worker makes and drops off the
    // GUI thread as well). Views hold copies of their own.
    platformFreeOnPoolThread(
        std::move(m_infoPresence), std::move(m_countedPresence), std::move(m_students), std::move(m_studentIndex),
        std::move(m_unlistedStudents), std::move(m_unlistedStudentIndex), std::move(m_nonRegisteredClickers),
        std::move(m_nonRegisteredClickerIndex), std::move(m_unlistedClickers), std::move(m_unlistedClickerIndex),
        std::move(m_pendingCheckIns), std::move(m_changedEntries));
    // Has to go back together with the kept check-ins: a mark left at 7 would make
    // updateStudentsList() pass over the first seven of the next class.
    m_appliedCheckIns = 0;
    // Row keys collected so far point into lists that are gone, so the next load must take all
    // rows and not just changed ones.
    m_listsRefilled = true;
}

void clsRosterWindow::clearAll()
{
    qCDebug(qxCategory) << "clearAll";
    // Forgets that a roster was had, so a failed request from now on shows the unavailable text
    // again.
    m_rosterInfoReceived = false;
    m_emptyView->setRosterUnavailable(false);
    {
        // Released before the table is loaded below, so the data lock is not held through the
        // rebuild.
        QMutexLocker locker(&m_dataMutex);
        resetAttendeeData();
    }
    m_bTableDirty = true;
    loadRosterTableData(true);
    m_bTableDirty = false;
}

void clsRosterWindow::handleClassSessionStarted(QString classSessionId)
{
    qCDebug(qxCategory) << "handleClassSessionStarted" << classSessionId;
    m_rosterInfoReceived = false;
    m_emptyView->setRosterUnavailable(false);
    {
        // As in clearAll(), the old class's data goes under the lock and the table is loaded after
        // it, so the new class does not start with the former rows.
        QMutexLocker locker(&m_dataMutex);
        resetAttendeeData();
    }
    m_bTableDirty = true;
    loadRosterTableData(false);
    m_bTableDirty = false;
}

namespace {
// The worker rewrites list entries in place once it sees a list unshared, and
// that test of the share count synchronises with nothing: a copy that still
// shares storage would be copied on its first write outside the lock, while
// the worker writes the same entries. The views therefore hand out copies
// made whole under the data lock.
template <typename Container>
Container rosterSnapshot(const Container &live)
{
    // This copy still shares its storage with the live list; only detach() makes it separate, and
    // the caller's lock must cover both steps.
    Container copy = live;
    copy.detach();
    return copy;
}
} // namespace

QList<LMSEntry> clsRosterWindow::students() const
{
    QMutexLocker locker(&m_dataMutex);
    // The return value is complete before the locker is destroyed, so the copying is done under
    // the lock.
    return rosterSnapshot(m_students);
}

QList<LMSEntry> clsRosterWindow::unlistedStudents() const
{
    QMutexLocker locker(&m_dataMutex);
    return rosterSnapshot(m_unlistedStudents);
}

QList<LMSEntry> clsRosterWindow::nonRegisteredClickers() const
{
    QMutexLocker locker(&m_dataMutex);
    return rosterSnapshot(m_nonRegisteredClickers);
}

QList<LMSEntry> clsRosterWindow::unlistedClickers() const
{
    QMutexLocker locker(&m_dataMutex);
    return rosterSnapshot(m_unlistedClickers);
}

QMap<QString, int> clsRosterWindow::studentIndex() const
{
    QMutexLocker locker(&m_dataMutex);
    // The positions belong to the list as it is at this moment. A list fetched in a separate call
    // may have been refilled in between, so check a position against its size before use.
    return rosterSnapshot(m_studentIndex);
}

QMap<QString, int> clsRosterWindow::nonRegisteredClickerIndex() const
{
    QMutexLocker locker(&m_dataMutex);
    return rosterSnapshot(m_nonRegisteredClickerIndex);
}

int clsRosterWindow::checkedInCount() const
{
    QMutexLocker locker(&m_dataMutex);
    // Read on its own: an update may fall between this call and notCheckedInCount(). Where the two
    // must match, take them under one lock as reportCheckInCounts() does.
    return m_checkedInCount;
}

int clsRosterWindow::notCheckedInCount() const
{
    QMutexLocker locker(&m_dataMutex);
    return m_notCheckedInCount;
}
