#include "ui/roster/clsRosterWindow.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QHash>
#include <QHeaderView>
#include <QMutexLocker>
#include <QStandardItemModel>
#include <QSortFilterProxyModel>

#include <algorithm>
#include <iterator>
#include <numeric>
#include <vector>

#include "ui/roster/RosterWindowShared.h"
#include "ui/roster/TableWidgetItem.h"
#include "ui/roster/clsRosterSortProxyModel.h"
#include "ui/roster/clsRosterTable.h"
#include "util/qxlog.h"

using namespace rosterwindow;

QString clsRosterWindow::attendanceStatusMappingFromServerToUI(QString status)
{
    QString result = STATUS_ABSENT_UI;
    const QString s = status.trimmed().toLower();
    if (rosterLateFlag() && s == ATTENDANCE_STATUS_LATE_LOWERCASE)
        result = STATUS_LATE_UI;
    else if (s == QLatin1String("checked in"))
        result = STATUS_PRESENT_UI;
    return result;
}

QBrush clsRosterWindow::getBrush(QString status, bool &isAbsent, bool &isLate, bool &isPresent)
{
    const QString s = status.toLower();
    if (s == ATTENDANCE_STATUS_PRESENT_LOWERCASE) {
        isPresent = true;
        return QBrush(QColor(QStringLiteral("#086D41")));
    }
    if (rosterLateFlag() && s == ATTENDANCE_STATUS_LATE_LOWERCASE) {
        isLate = true;
        return QBrush(QColor(QStringLiteral("#70580A")));
    }
    if (s == QLatin1String("out of range"))
        return QBrush(Qt::gray);
    if (s == ATTENDANCE_STATUS_ABSENT_LOWERCASE) {
        isAbsent = true;
        return QBrush(QColor(QStringLiteral("#BD1000")));
    }
    return QBrush(QColor(QStringLiteral("#BD1000")));
}

QString clsRosterWindow::firstGroupStatus(const LMSEntry &e, bool lateFlag) const
{
    if (!e.m_updatedByCheckIn)
        return attendanceStatusMappingFromServerToUI(e.m_attendanceStatus);
    const QString s = e.m_attendanceStatus.toLower();
    if (lateFlag && s == ATTENDANCE_STATUS_LATE_LOWERCASE)
        return STATUS_LATE_UI;
    if (s == ATTENDANCE_STATUS_PRESENT_LOWERCASE)
        return STATUS_PRESENT_UI;
    if (s == ATTENDANCE_STATUS_ABSENT_LOWERCASE) {
        if (isNonRegisteredClicker(e.m_firstName, e.m_lastName))
            return STATUS_ABSENT_UI;
        if (e.m_initialAttendanceStatus == QLatin1String("-") || e.m_initialAttendanceStatus.isEmpty())
            return QStringLiteral("Out of Range");
        qCDebug(qxCategory) << "initialAttendanceStatus is neither -(dash) nor empty";
    }
    return e.m_attendanceStatus;
}

QString clsRosterWindow::secondGroupStatus(const LMSEntry &e, bool lateFlag) const
{
    if (!e.m_updatedByCheckIn)
        return attendanceStatusMappingFromServerToUI(e.m_attendanceStatus);
    qCDebug(qxCategory) << "attendanceStatus=" << e.m_attendanceStatus;
    const QString s = e.m_attendanceStatus.toLower();
    if (s == ATTENDANCE_STATUS_PRESENT_LOWERCASE)
        return STATUS_PRESENT_UI;
    if (lateFlag && s == ATTENDANCE_STATUS_LATE_LOWERCASE)
        return STATUS_LATE_UI;
    if (s == ATTENDANCE_STATUS_ABSENT_LOWERCASE)
        return STATUS_ABSENT_UI;
    return e.m_attendanceStatus;
}

QList<QStandardItem *> clsRosterWindow::newRowCells() const
{
    QList<QStandardItem *> cells;
    for (int c = 0; c < m_headerLabels.size(); ++c) {
        auto *item = new TableWidgetItem();
        item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        item->setEditable(false);
        cells << item;
    }
    return cells;
}

// Writes an attendee's texts, brush and icon into the cells of its row, new
// or shown: a cell whose value stays tells the view nothing.
void clsRosterWindow::fillRowCells(const QList<QStandardItem *> &cells, const LMSEntry &e, int row, bool firstGroup,
                                   bool lateFlag, bool accessFlag) const
{
    QString name;
    if (e.m_lastName.isEmpty())
        name = e.m_firstName;
    else if (e.m_firstName.isEmpty())
        name = e.m_lastName;
    else
        name = e.m_lastName + QStringLiteral(", ") + e.m_firstName;

    const QString status = firstGroup ? firstGroupStatus(e, lateFlag) : secondGroupStatus(e, lateFlag);

    QString checkInTime;
    if (status == STATUS_ABSENT_UI) {
        checkInTime = QStringLiteral("-");
    } else {
        checkInTime = QDateTime::fromMSecsSinceEpoch(e.m_checkInDate).toLocalTime().toString(QStringLiteral("h:mm AP"));
    }

    QString access;
    if (!firstGroup)
        access = e.m_attendeeAccess;
    else if (accessFlag)
        access = e.m_attendeeAccess.isEmpty() ? ACCESS_STATUS_NONE_UI : e.m_attendeeAccess;

    for (int c = 0; c < cells.size(); ++c) {
        QStandardItem *item = cells.at(c);
        switch (c) {
        case 0:
            item->setText(FIRST_COLUMN_PREFIX + name);
            break;
        case 1: {
            bool isAbsent = false;
            bool isLate = false;
            bool isPresent = false;
            const QBrush brush = getBrush(status, isAbsent, isLate, isPresent);
            item->setForeground(brush);
            if (isAbsent)
                item->setIcon(rosterStatusIcon(RosterStatusIcon::Absent));
            else if (isLate)
                item->setIcon(rosterStatusIcon(RosterStatusIcon::Late));
            else if (isPresent)
                item->setIcon(rosterStatusIcon(RosterStatusIcon::Present));
            else if (!item->icon().isNull())
                item->setIcon(QIcon());
            item->setText(isAbsent || isLate || isPresent ? status : SECOND_COLUMN_PREFIX_NON_ABSCENT + status);
            break;
        }
        case 2:
            // Under its title, which starts after the same blanks.
            item->setText(THIRD_COLUMN_PREFIX + checkInTime);
            break;
        case 3:
            item->setText(access);
            if (firstGroup)
                qCDebug(qxCategory).noquote()
                    << "Check before setting item. The Row: " << row << " and Col: 3, Text:" << access;
            break;
        default:
            break;
        }
    }
}

int clsRosterWindow::writeRows(const std::vector<KeyedEntry> &entries, int row, bool firstGroup, bool lateFlag,
                               bool accessFlag)
{
    std::vector<std::size_t> order(entries.size());
    std::iota(order.begin(), order.end(), std::size_t(0));
    std::sort(order.begin(), order.end(), [&entries](std::size_t a, std::size_t b) {
        return LMSEntry::sortCaseInsensitiveBySurnameThenByFirstname(entries[a].entry, entries[b].entry);
    });
    qCDebug(qxCategory) << "students.size()=" << entries.size();
    for (const std::size_t i : order) {
        const QList<QStandardItem *> cells = newRowCells();
        fillRowCells(cells, entries[i].entry, row, firstGroup, lateFlag, accessFlag);
        for (int c = 0; c < cells.size(); ++c)
            setItem(row, c, static_cast<TableWidgetItem *>(cells.at(c)));
        if (!cells.isEmpty())
            m_rowCells.insert(entries[i].key, cells.first());
        ++row;
    }
    return row;
}

void clsRosterWindow::rebuildAllRows(bool lateFlag, bool accessFlag)
{
    m_model->clear();
    m_rowCells.clear();
    m_model->setHorizontalHeaderLabels(m_headerLabels);
    m_table->setSortingEnabled(false);

    std::vector<KeyedEntry> firstGroup;
    std::vector<KeyedEntry> secondGroup;
    {
        QMutexLocker locker(&m_dataMutex);
        const std::pair<RosterList, const QList<LMSEntry> *> lists[] = {
            {RosterList::Students, &m_students},
            {RosterList::UnlistedStudents, &m_unlistedStudents},
            {RosterList::NonRegisteredClickers, &m_nonRegisteredClickers},
            {RosterList::UnlistedClickers, &m_unlistedClickers},
        };
        for (const auto &[which, list] : lists) {
            std::vector<KeyedEntry> &group =
                which == RosterList::Students || which == RosterList::UnlistedStudents ? firstGroup : secondGroup;
            for (qsizetype i = 0; i < list->size(); ++i)
                group.push_back(KeyedEntry{rowKey(which, i), list->at(i)});
        }
        m_listsRefilled = false;
        m_changedEntries.clear();
    }
    m_rowsLateFlag = lateFlag;
    m_rowsAccessFlag = accessFlag;

    // The rows are written with the sorting proxy let go of the model: it
    // re-sorted every row after each cell, seconds at a lecture's size. Taken
    // back, it sorts them once.
    m_proxyModel->setSourceModel(nullptr);
    m_model->setRowCount(static_cast<int>(firstGroup.size() + secondGroup.size()));
    int row = writeRows(firstGroup, 0, true, lateFlag, accessFlag);
    m_firstGroupRows = row;
    qCDebug(qxCategory) << "row=" << row;
    row = writeRows(secondGroup, row, false, lateFlag, accessFlag);
    qCDebug(qxCategory) << "row=" << row;
    m_proxyModel->setSourceModel(m_model);

    m_table->setSortingEnabled(true);
    fitRowHeights();
    m_table->horizontalHeader()->setSortIndicatorShown(true);
    m_table->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
}

// Rows of one line share one height, measured once; only a row whose texts
// may need a second line is measured on its own. Measuring every row of a
// lecture held the GUI thread for tens of milliseconds at the first open.
void clsRosterWindow::fitRowHeights()
{
    const int rows = m_model->rowCount();
    const int columns = m_model->columnCount();
    const QFontMetrics metrics = m_table->fontMetrics();
    const int iconRoom = m_table->iconSize().width() + 2 * metrics.averageCharWidth();
    // The rows are read from the model's own items, and a text is measured
    // once however many rows carry it: most columns hold a handful of texts.
    std::vector<QHash<QString, bool>> tooWide(std::size_t(std::max(columns, 0)));
    const auto mayWrap = [&](int row) {
        for (int c = 0; c < columns; ++c) {
            const QStandardItem *item = m_model->item(row, c);
            if (!item)
                continue;
            const QString text = item->text();
            auto known = tooWide[std::size_t(c)].constFind(text);
            if (known == tooWide[std::size_t(c)].constEnd())
                known = tooWide[std::size_t(c)].insert(text, metrics.horizontalAdvance(text) + iconRoom
                                                                 > m_table->columnWidth(c));
            if (*known)
                return true;
        }
        return false;
    };
    bool measuredOneLine = false;
    for (int row = 0; row < rows; ++row) {
        const bool wraps = mayWrap(row);
        if (!wraps && measuredOneLine)
            continue;
        const int shown = m_proxyModel->mapFromSource(m_model->index(row, 0)).row();
        if (shown < 0)
            continue;
        m_table->resizeRowToContents(shown);
        if (!wraps) {
            m_table->verticalHeader()->setDefaultSectionSize(m_table->rowHeight(shown));
            measuredOneLine = true;
        }
    }
}

// Check-ins change their attendees' rows alone: at a lecture's size writing
// every row again held the GUI thread for tens of milliseconds per check-in.
// The proxy places a changed or new row where the view's sort and filter put
// it; a student first known from a check-in gets a row at the end of its group.
void clsRosterWindow::updateChangedRows(const std::vector<KeyedEntry> &changed, bool lateFlag, bool accessFlag)
{
    for (const KeyedEntry &keyed : changed) {
        const auto list = RosterList(keyed.key >> 32);
        const bool firstGroup = list == RosterList::Students || list == RosterList::UnlistedStudents;
        QStandardItem *first = m_rowCells.value(keyed.key);
        int row = 0;
        if (first) {
            row = first->row();
            QList<QStandardItem *> cells;
            for (int c = 0; c < m_model->columnCount(); ++c)
                cells << m_model->item(row, c);
            fillRowCells(cells, keyed.entry, row, firstGroup, lateFlag, accessFlag);
        } else {
            row = firstGroup ? m_firstGroupRows : m_model->rowCount();
            const QList<QStandardItem *> cells = newRowCells();
            fillRowCells(cells, keyed.entry, row, firstGroup, lateFlag, accessFlag);
            m_model->insertRow(row, cells);
            if (firstGroup)
                ++m_firstGroupRows;
            if (!cells.isEmpty())
                m_rowCells.insert(keyed.key, cells.first());
        }
        const QModelIndex shown = m_proxyModel->mapFromSource(m_model->index(row, 0));
        if (shown.isValid())
            m_table->resizeRowToContents(shown.row());
    }
}

bool clsRosterWindow::loadRosterTableData(bool force)
{
    qCDebug(qxCategory) << "loadRosterTableData";
    const bool lateFlag = rosterLateFlag();
    const bool accessFlag = rosterAccessFlag();

    if (!updateStudentsList() && !force)
        return true;

    std::vector<KeyedEntry> changed;
    bool all = force || lateFlag != m_rowsLateFlag || accessFlag != m_rowsAccessFlag
               || m_model->columnCount() != m_headerLabels.size();
    {
        QMutexLocker locker(&m_dataMutex);
        all = all || m_listsRefilled;
        if (!all) {
            // By RosterList.
            const QList<LMSEntry> *const lists[] = {&m_students, &m_nonRegisteredClickers, &m_unlistedStudents,
                                                    &m_unlistedClickers};
            for (const quint64 key : std::as_const(m_changedEntries)) {
                const quint64 which = key >> 32;
                const QList<LMSEntry> *list = which < std::size(lists) ? lists[which] : nullptr;
                const qsizetype position = qsizetype(quint32(key));
                if (list && position < list->size())
                    changed.push_back(KeyedEntry{key, list->at(position)});
            }
            m_changedEntries.clear();
        }
    }
    if (all)
        rebuildAllRows(lateFlag, accessFlag);
    else
        updateChangedRows(changed, lateFlag, accessFlag);
    // An open window shows the rows at once, not at its next paint.
    showTableOrEmptyView();
    return true;
}
