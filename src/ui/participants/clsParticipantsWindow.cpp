/*
 * Keeps the participants panel in step with roster and class session events, showing either a
 * table or an explanatory empty state. Event handlers store counts and documents, then
 * loadParticipantsTableData picks the view by m_participantCount: zero shows the empty texts,
 * otherwise the groups are rebuilt and the item model refilled, which the table reads through the
 * sorting proxy. Four groups hold the entries, split by source (class info or join) and by kind
 * (student or clicker). Joins arriving while the panel is hidden leave m_reloadPending set, and
 * handleShowHide loads before showing.
 */
#include "ui/participants/clsParticipantsWindow.h"

#include "implementations/clickerID/quorixRemoteIDValidator.h"
#include "ui/participants/TableSortFilterProxyModel.h"
#include "ui/participants/clsParticipantsTableView.h"
#include "ui/roster/TableWidgetItem.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QAbstractItemView>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QMutexLocker>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QResizeEvent>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QStandardItemModel>
#include <QVBoxLayout>

#include <algorithm>

const QString clsParticipantsWindow::JSON_OBJECT_USERID_KEY = QStringLiteral("userId");
const QString clsParticipantsWindow::JSON_OBJECT_NAME_KEY = QStringLiteral("name");
// Put before the header label and every cell text alike, so it indents the column without
// affecting how two cells compare.
const QString clsParticipantsWindow::FIRST_COLUMN_PREFIX = QStringLiteral("      ");
const QString clsParticipantsWindow::NO_STUDENT_EMPTY_TITLE =
    QStringLiteral("No students have joined this course yet.");
const QString clsParticipantsWindow::NO_STUDENT_EMPTY_DESC =
    QStringLiteral("Your course is available in Quorix Student, but no one has joined yet. Let your students "
                   "know that this course is ready to join.");
const QString clsParticipantsWindow::NO_PARTICIPANT_EMPTY_TITLE = QStringLiteral("Waiting on students");
const QString clsParticipantsWindow::NO_PARTICIPANT_EMPTY_DESC =
    QStringLiteral("Once a student participates in your class activities, they will be seen in this student "
                   "list.");

namespace {

// The class toolbar's minimum size for this panel.
constexpr int kParticipantsWindowMinWidth = 500;
constexpr int kParticipantsWindowMinHeight = 500;
constexpr int kParticipantsCornerRadius = 5;

// Gives null when there is no active toolbar, no theme manager or no current theme, so callers
// must check the result.
clsVellTheme *participantsCurrentTheme()
{
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    clsVellThemeManager *themes = toolbar ? toolbar->getThemeManager() : nullptr;
    return themes ? themes->getCurrent() : nullptr;
}

// Writes two hex digits per channel and leaves out alpha: red 255, green 0, blue 128 becomes
// "#ff0080".
QString participantsHexColor(const QColor &color)
{
    return QString::asprintf("#%02x%02x%02x", color.red(), color.green(), color.blue());
}

const QString kParticipantsTitleSheet =
    QStringLiteral("QLabel { font-size: 24px;font-family: Montserrat;color: #030D1A 100%;opacity: 100%; }");
const QString kParticipantsDescriptionSheet =
    QStringLiteral("QLabel { font-size: 16px;font-family: Open Sans;color: #030D1A 100%;opacity: 100%; }");

} // namespace

void clsParticipantsWindow::ParticipantGroup::clear()
{
    entries.clear();
    indexOfUser.clear();
}

void clsParticipantsWindow::ParticipantGroup::append(const LMSEntry &entry)
{
    // The size before the append is the new entry's index, so this line must come first: the third
    // entry is stored under 2. If a user id is appended twice, both entries stay and the index
    // points to the later one.
    indexOfUser.insert(entry.m_nickname, int(entries.size()));
    entries.append(entry);
}

clsParticipantsWindow::clsParticipantsWindow(QWidget *parent)
    : QWidget(parent)
{
    // Colours and the window's sheet.
    clsVellTheme *theme = participantsCurrentTheme();
    if (theme)
        readThemeColors(theme);
    else
        qCWarning(qxCategory) << "clsParticipantsWindow"
                              << "no theme, default colours";

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    // Created without a parent; adding it to m_layout in assembleLayouts makes it a child of this
    // window.
    m_tableView = new clsParticipantsTableView();
    m_proxyModel = new TableSortFilterProxyModel(this);
    m_itemModel = new QStandardItemModel(this);
    m_titleLabel = new QLabel(this);
    m_descriptionLabel = new QLabel(this);
    m_emptyLayout = new QVBoxLayout();
    m_topSpacer = new QSpacerItem(40, 2, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_bottomSpacer = new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_headerLabels << FIRST_COLUMN_PREFIX + QStringLiteral("Students");

    // The table.
    setupTable();
    applyStyleSheets();

    // The empty-state labels.
    setupEmptyLabels();

    // Layouts, content and outline.
    assembleLayouts();
    clearGroups();
    loadParticipantsTableData();
    setMouseTracking(true);
    // Gives paintEvent an outline of the hinted size before the first resize event arrives.
    updateLayout(sizeHint());
}

clsParticipantsWindow::~clsParticipantsWindow() = default;

void clsParticipantsWindow::readThemeColors(clsVellTheme *theme)
{
    m_backgroundColor = theme->getColor(QStringLiteral("window/results/background"));
    m_frameColor = theme->getColor(QStringLiteral("toolbar/window/border"));
}

void clsParticipantsWindow::applyStyleSheets()
{
    // Without a valid background colour, the sheets already in place stay as they are.
    if (!m_backgroundColor.isValid())
        return;
    m_styleSheet = QStringLiteral("background-color: %1;").arg(participantsHexColor(m_backgroundColor));
    setStyleSheet(m_styleSheet);
    m_tableView->setStyleSheet(
        QStringLiteral("QTableView { border: 1px solid %1; }").arg(participantsHexColor(m_frameColor)));
}

void clsParticipantsWindow::setupTable()
{
    m_tableView->setModel(m_proxyModel);
    m_tableView->setSelectionMode(QAbstractItemView::NoSelection);
    m_tableView->setShowGrid(false);
    m_tableView->setAlternatingRowColors(true);
    m_tableView->verticalHeader()->hide();
    m_tableView->setSortingEnabled(true);
    // The view sits on the proxy, so the order on screen comes from the proxy's lessThan, not from
    // the row order in m_itemModel.
    m_tableView->sortByColumn(0, Qt::AscendingOrder);
    m_tableView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // Tab moves the focus out of the table instead of stepping through its cells.
    m_tableView->setTabKeyNavigation(false);
    QHeaderView *header = m_tableView->horizontalHeader();
    header->setStyleSheet(QStringLiteral("QHeaderView { color: #000000; }"));
    header->setDefaultSectionSize(194);
    header->setDefaultAlignment(Qt::AlignLeft);
    header->setStretchLastSection(true);
    m_proxyModel->setSourceModel(m_itemModel);
}

void clsParticipantsWindow::setupEmptyLabels()
{
    m_titleLabel->setText(NO_PARTICIPANT_EMPTY_TITLE);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setStyleSheet(kParticipantsTitleSheet);
    m_descriptionLabel->setText(NO_PARTICIPANT_EMPTY_DESC);
    m_descriptionLabel->setWordWrap(true);
    m_descriptionLabel->setAlignment(Qt::AlignCenter);
    m_descriptionLabel->setStyleSheet(kParticipantsDescriptionSheet);
}

void clsParticipantsWindow::assembleLayouts()
{
    // The layout takes ownership of the spacers; the member pointers remain only so that the two
    // state methods can resize them.
    m_emptyLayout->addItem(m_topSpacer);
    m_emptyLayout->addWidget(m_titleLabel);
    m_emptyLayout->addWidget(m_descriptionLabel);
    m_emptyLayout->addItem(m_bottomSpacer);
    m_layout->addWidget(m_tableView);
    m_layout->addLayout(m_emptyLayout);
}

QSize clsParticipantsWindow::sizeHint() const
{
    return QSize(kParticipantsWindowMinWidth, kParticipantsWindowMinHeight);
}

// ---- Live events ----------------------------------------------------------

void clsParticipantsWindow::handleCourseRosterReceived(QString courseId, QJsonDocument rosterJsonDoc)
{
    Q_UNUSED(courseId);
    const QJsonArray entries = rosterJsonDoc.object().value(QStringLiteral("rosterEntries")).toArray();
    qCDebug(qxCategory) << "handleCourseRosterReceived"
                        << "rosterEntries:" << entries.size();
    // Only the number of roster entries is kept, and it selects the empty-state wording. A
    // document without "rosterEntries" yields an empty array and so counts as 0.
    m_rosterEntryCount = int(entries.size());
    loadWithReloadMark();
}

void clsParticipantsWindow::handleClassSessionJoined(QJsonDocument jsonDoc)
{
    qCDebug(qxCategory) << "handleClassSessionJoined"
                        << "classSessionJoined entries:" << jsonDoc.array().size();
    // A join implies at least one enrolled student, so a later empty state says "Waiting on
    // students" rather than that nobody has joined the course.
    if (m_rosterEntryCount == 0)
        m_rosterEntryCount = 1;

    const QJsonArray students = jsonDoc.array();
    for (const QJsonValue &value : students) {
        if (!value.isObject())
            continue;
        const QJsonObject student = value.toObject();
        const QString userId = student.value(JSON_OBJECT_USERID_KEY).toString();
        // This lookup has to run before the load or merge below lists the id. A first join of "u7"
        // takes the count from 0 to 1; a second join finds "u7" listed and leaves it at 1.
        if (!groupListing(userId))
            ++m_participantCount;
        emit on_participantsCountsReceived(m_participantCount);
        m_joinedDocuments.append(QJsonDocument(student));

        m_reloadPending = true;
        // A visible panel is refreshed for each joined student. When hidden, the mark stays set,
        // and handleShowHide does one load for all the joins that have gathered.
        if (isVisible()) {
            m_reloadPending = false;
            loadParticipantsTableData();
        } else {
            // Known at once for the count of the next join; the table waits
            // for the next showing.
            QMutexLocker lock(&m_groupsMutex);
            // mergeJoinedObject takes no lock itself, so the caller holds m_groupsMutex. The later
            // load replays this document from m_joinedDocuments, which replaces the entry instead
            // of adding it again.
            mergeJoinedObject(student);
        }
    }
}

void clsParticipantsWindow::handleClassSessionLeft(QJsonDocument jsonDoc)
{
    qCDebug(qxCategory) << "handleClassSessionLeft"
                        << "classSessionLeft object:" << jsonDoc.isObject();
    if (!jsonDoc.isObject())
        return;
    // A student who leaves stays listed.
    const QJsonObject student = jsonDoc.object();
    qCDebug(qxCategory) << "handleClassSessionLeft" << student.value(JSON_OBJECT_USERID_KEY).toString();
}

void clsParticipantsWindow::handleClassInfoReceived(QString classSessionId, QJsonDocument classInfoDoc)
{
    // Marks the document as waiting. With a participant count of 0 the load stops at the empty
    // state, so the document is read only once a join has raised the count.
    m_classInfoUnread = true;
    clearGroups();
    m_classSessionId = classSessionId;
    m_classInfoDoc = classInfoDoc;
    loadWithReloadMark();
    m_participantCount = 0;
    emit on_participantsCountsReceived(0);
}

void clsParticipantsWindow::handleClassSessionStarted(QString classSessionId)
{
    clearGroups();
    m_classSessionId = classSessionId;
    // Has to be zero before the load, which chooses the empty state by this count.
    m_participantCount = 0;
    loadWithReloadMark();
    emit on_participantsCountsReceived(m_participantCount);
}

void clsParticipantsWindow::clearAll()
{
    // Drops a class info document still waiting to be read, so that a later join cannot bring back
    // its participants. The roster count is kept and still decides the empty-state text.
    m_classInfoUnread = false;
    clearGroups();
    m_participantCount = 0;
    loadWithReloadMark();
}

void clsParticipantsWindow::clearGroups()
{
    m_classInfoStudents.clear();
    m_joinedStudents.clear();
    m_classInfoClickers.clear();
    m_joinedClickers.clear();
    m_joinedDocuments.clear();
}

void clsParticipantsWindow::loadWithReloadMark()
{
    // Loads at once even when the panel is hidden. Since the load is synchronous, clearing the
    // mark afterwards also settles any reload left over from earlier hidden joins.
    m_reloadPending = true;
    loadParticipantsTableData();
    m_reloadPending = false;
}

// ---- Records --------------------------------------------------------------

LMSEntry clsParticipantsWindow::entryFor(const QString &userId, const QString &name)
{
    // Split at every single blank; words after the second are dropped.
    const QStringList parts = name.split(QLatin1Char(' '), Qt::KeepEmptyParts);
    LMSEntry entry;
    entry.m_updatedByCheckIn = false;
    // "Ann Lee Smith" gives first name "Ann" and last name "Lee". Two blanks in a row produce an
    // empty second part, so "Ann  Lee" ends up with no last name.
    entry.m_firstName = parts.value(0);
    entry.m_lastName = parts.size() > 1 ? parts.at(1) : QString();
    entry.m_nickname = userId;
    return entry;
}

// Recognises an entry whose name is really a clicker id: there must be no second word, and the
// first must pass the checksum after normalisation. A single-word name that fails the checksum
// remains a student.
bool clsParticipantsWindow::isClickerOnly(const LMSEntry &entry)
{
    if (!entry.m_lastName.isEmpty())
        return false;
    // No name at all passes too: the padded empty id checks out.
    return quorixRemoteIDValidator::checkSum(quorixRemoteIDValidator::normalizeClicker(entry.m_firstName));
}

QString clsParticipantsWindow::cellTextOf(const LMSEntry &entry)
{
    if (entry.m_lastName.isEmpty())
        return entry.m_firstName;
    if (entry.m_firstName.isEmpty())
        return entry.m_lastName;
    // The separator must match the one the proxy's lessThan splits at: last name "Lee" and first
    // name "Ann" give "Lee, Ann", which is taken apart again for sorting. A lone name is returned
    // without a separator, so it sorts as a last name.
    return entry.m_lastName + QStringLiteral(", ") + entry.m_firstName;
}

clsParticipantsWindow::ParticipantGroup *clsParticipantsWindow::groupListing(const QString &userId)
{
    // Class info groups are searched before the joined ones, and the first match wins. The result
    // points to a member group, so callers can change its entries in place.
    ParticipantGroup *const order[] = {&m_classInfoStudents, &m_classInfoClickers, &m_joinedStudents,
                                       &m_joinedClickers};
    for (ParticipantGroup *group : order) {
        if (group->indexOfUser.contains(userId))
            return group;
    }
    return nullptr;
}

void clsParticipantsWindow::mergeJoinedObject(const QJsonObject &student)
{
    const QString userId = student.value(JSON_OBJECT_USERID_KEY).toString();
    const LMSEntry entry = entryFor(userId, student.value(JSON_OBJECT_NAME_KEY).toString());
    qCDebug(qxCategory) << "mergeJoinedObject" << userId;

    if (ParticipantGroup *group = groupListing(userId)) {
        // Overwriting in place keeps the entry's position, so indexOfUser stays correct. The entry
        // also stays in its present group, even if the new name would be classified differently.
        group->entries[group->indexOfUser.value(userId)] = entry;
        return;
    }
    (isClickerOnly(entry) ? m_joinedClickers : m_joinedStudents).append(entry);
}

void clsParticipantsWindow::readClassInfoParticipants()
{
    const QJsonArray participants = m_classInfoDoc.object().value(QStringLiteral("participants")).toArray();
    qCDebug(qxCategory) << "rebuildGroups"
                        << "participantSize=" << participants.size();
    for (const QJsonValue &value : participants) {
        const QJsonObject student = value.toObject();
        LMSEntry entry =
            entryFor(student.value(JSON_OBJECT_USERID_KEY).toString(), student.value(JSON_OBJECT_NAME_KEY).toString());
        if (isClickerOnly(entry)) {
            // The id moves to the surname, the first field the list sort compares; cellTextOf
            // prints a lone name the same from either field.
            entry.m_lastName = entry.m_firstName;
            entry.m_firstName.clear();
            m_classInfoClickers.append(entry);
        } else {
            m_classInfoStudents.append(entry);
        }
    }
}

void clsParticipantsWindow::rebuildGroups()
{
    // Covers both the class info read and the replay of joins; neither helper locks, so neither
    // may be called without the mutex.
    QMutexLocker lock(&m_groupsMutex);
    // The document is read once per arrival. readClassInfoParticipants appends without looking for
    // listed ids, so reading it on every load would repeat each participant.
    if (m_classInfoUnread) {
        m_classInfoUnread = false;
        readClassInfoParticipants();
    }
    // Runs after the class info so that a join updates the entry listed there. Replaying all the
    // joins on each load is harmless, because a known id is replaced, not appended.
    for (const QJsonDocument &joined : std::as_const(m_joinedDocuments))
        mergeJoinedObject(joined.object());
}

// ---- Table ----------------------------------------------------------------

bool clsParticipantsWindow::loadParticipantsTableData()
{
    // The count alone decides, not the contents of the groups. This early return leaves the item
    // model, the groups and m_classInfoUnread untouched.
    if (m_participantCount == 0) {
        showEmptyState();
        return true;
    }
    showTableState();
    m_itemModel->clear(); // deletes the previous cells
    // clear() removes the header labels along with the rows, so they are set again on each load.
    m_itemModel->setHorizontalHeaderLabels(m_headerLabels);
    rebuildGroups();
    fillTableRows();
    return true;
}

void clsParticipantsWindow::showEmptyState()
{
    m_tableView->hide();
    m_emptyLayout->setContentsMargins(26, 26, 26, 26);
    m_emptyLayout->setSpacing(10);
    m_topSpacer->changeSize(1, 60, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_bottomSpacer->changeSize(0, 0, QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_titleLabel->show();
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setWordWrap(true);
    m_descriptionLabel->show();
    // Zero roster entries means that nobody has joined the course; otherwise students are enrolled
    // but none has taken part yet.
    const bool noRoster = m_rosterEntryCount == 0;
    m_titleLabel->setText(noRoster ? NO_STUDENT_EMPTY_TITLE : NO_PARTICIPANT_EMPTY_TITLE);
    m_descriptionLabel->setText(noRoster ? NO_STUDENT_EMPTY_DESC : NO_PARTICIPANT_EMPTY_DESC);
    // A spacer's changed size takes effect only after its layout is invalidated.
    m_emptyLayout->invalidate();
}

void clsParticipantsWindow::showTableState()
{
    m_tableView->show();
    m_emptyLayout->setContentsMargins(0, 0, 0, 0);
    m_emptyLayout->setSpacing(0);
    // With the labels hidden and the spacers, margins and spacing at zero, the empty-state layout
    // takes no room from the table.
    m_topSpacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_bottomSpacer->changeSize(0, 0, QSizePolicy::Fixed, QSizePolicy::Fixed);
    m_titleLabel->hide();
    m_descriptionLabel->hide();
    m_emptyLayout->invalidate();
}

void clsParticipantsWindow::fillTableRows()
{
    // These are joined copies. Sorting the groups' own lists would break the positions stored in
    // indexOfUser.
    QList<LMSEntry> students = m_classInfoStudents.entries + m_joinedStudents.entries;
    QList<LMSEntry> clickers = m_classInfoClickers.entries + m_joinedClickers.entries;
    std::sort(students.begin(), students.end(), LMSEntry::sortCaseInsensitiveBySurnameThenByFirstname);
    std::sort(clickers.begin(), clickers.end(), LMSEntry::sortCaseInsensitiveBySurnameThenByFirstname);

    int row = 0;
    // Students fill the first source rows and clickers follow: three students and two clickers
    // occupy rows 0 to 2 and 3 to 4.
    for (const QList<LMSEntry> *list : {&students, &clickers}) {
        for (const LMSEntry &entry : *list) {
            auto *item = new TableWidgetItem(FIRST_COLUMN_PREFIX + cellTextOf(entry));
            item->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            item->setEditable(false);
            // The model takes ownership of the item, so it must not be deleted here.
            m_itemModel->setItem(row, 0, item);
            ++row;
        }
    }
    m_itemModel->setRowCount(row);
    // A count, not the names: a lecture's roster would fill the log.
    qCDebug(qxCategory) << "loadParticipantsTableData" << students.size() << "students" << clickers.size()
                        << "clickers";
}

// ---- Showing, theme, painting ---------------------------------------------

void clsParticipantsWindow::handleShowHide(bool show)
{
    qCDebug(qxCategory) << "handleShowHide"
                        << "showParticipants=" << show;
    if (!show) {
        hide();
        return;
    }
    // Joins received while hidden are loaded before show(), so the panel does not appear with old
    // rows.
    if (m_reloadPending) {
        m_reloadPending = false;
        loadParticipantsTableData();
    }
    this->show();
    repaint();
    qCDebug(qxCategory) << "handleShowHide"
                        << "currentSize=" << size() << ", currentPos=" << pos();
}

void clsParticipantsWindow::handleThemeChange(clsVellTheme *newTheme)
{
    if (!newTheme) {
        qCWarning(qxCategory) << "handleThemeChange"
                              << "no theme";
        return;
    }
    // The colours must be read first: applyStyleSheets builds the sheets from them, and paintEvent
    // uses them in the repaint.
    readThemeColors(newTheme);
    qCDebug(qxCategory) << "handleThemeChange"
                        << "backgroundColor=" << participantsHexColor(m_backgroundColor) + QLatin1Char(';')
                        << "frameColor=" << participantsHexColor(m_frameColor) + QLatin1Char(';');
    applyStyleSheets();
    repaint();
}

void clsParticipantsWindow::updateLayout(const QSize &size)
{
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal r = kParticipantsCornerRadius;
    // The top corners are square and the bottom ones curve with a radius of 5. At 500 by 500 the
    // right edge runs down x = 499 to y = 494, then bends to (494, 499); subtracting 1 keeps the
    // outline within the widget's pixels.
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w - 1, 0);
    path.lineTo(w - 1, h - 1 - r);
    path.quadTo(w - 1, h - 1, w - 1 - r, h - 1);
    path.lineTo(r, h - 1);
    path.quadTo(0, h - 1, 0, h - 1 - r);
    path.closeSubpath();
    m_outline = path;

    // The mask is the full rectangle, so the rounded corners come from the painted path, not from
    // clipping. No mask is set while globalAccessibility is on.
    if (globalAccessibility)
        qCDebug(qxCategory) << "updateLayout"
                            << "do not call setMask if globalAccessibility as ON";
    else
        setMask(QRegion(0, 0, size.width(), size.height()));
    repaint();
}

void clsParticipantsWindow::paintEvent(QPaintEvent *event)
{
    {
        // The inner block ends this painter before the base class handles the event.
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(m_frameColor));
        painter.setBrush(QBrush(m_backgroundColor, Qt::SolidPattern));
        painter.drawPath(m_outline);
    }
    QWidget::paintEvent(event);
}

void clsParticipantsWindow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The outline does not scale by itself, so it is rebuilt from the new size on every resize.
    updateLayout(event->size());
}

void clsParticipantsWindow::keyPressEvent(QKeyEvent *event)
{
    qCDebug(qxCategory) << "keyPressEvent"
                        << "event=" << event << QStringLiteral("event->key()=%1").arg(event->key());
    // The toolbars close this panel on Escape.
    if (event->key() == Qt::Key_Escape)
        emit on_escapeKeyPressed();
    // Escape is passed on as well, so the signal does not stop the base class from handling the
    // key.
    QWidget::keyPressEvent(event);
}

void clsParticipantsWindow::mouseMoveEvent(QMouseEvent *event)
{
    QWidget::mouseMoveEvent(event);
}
