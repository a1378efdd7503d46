#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/participants/TableSortFilterProxyModel.h"
#include "ui/participants/clsParticipantsTableView.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/theme/clsVellTheme.h"

#include <QColor>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QList>
#include <QLoggingCategory>
#include <QPair>
#include <QRegion>
#include <QSignalSpy>
#include <QSpacerItem>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>
#include <QVBoxLayout>
#include <QVariant>
#include <QWidget>

#include <gtest/gtest.h>

#include <memory>

namespace {

using Student = QPair<QString, QString>; // user id, name

// A valid clicker id: its first three bytes XOR to the fourth.
const QString kValidClickerId = QStringLiteral("12345670");

QJsonObject studentObject(const Student &s)
{
    return QJsonObject{{"userId", s.first}, {"name", s.second}};
}

QJsonDocument joinDoc(const QList<Student> &students)
{
    QJsonArray array;
    for (const Student &s : students)
        array.append(studentObject(s));
    return QJsonDocument(array);
}

QJsonDocument rosterDoc(int entries)
{
    QJsonArray array;
    for (int i = 0; i < entries; ++i)
        array.append(QJsonObject{{"userId", QString::number(i)}});
    return QJsonDocument(QJsonObject{{"rosterEntries", array}});
}

// Cell texts without the column prefix, in the order given by the model.
QStringList columnOf(const QAbstractItemModel *model)
{
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row) {
        QString text = model->data(model->index(row, 0)).toString();
        EXPECT_TRUE(text.startsWith(clsParticipantsWindow::FIRST_COLUMN_PREFIX)) << text.toStdString();
        out << text.mid(clsParticipantsWindow::FIRST_COLUMN_PREFIX.size());
    }
    return out;
}

QList<int> countsOf(const QSignalSpy &spy)
{
    QList<int> out;
    for (const QList<QVariant> &args : spy)
        out << args.at(0).toInt();
    return out;
}

class ParticipantsWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        parent = std::make_unique<QWidget>();
        window = new clsParticipantsWindow(parent.get());
        window->hide();
        parent->show();
    }

    QStringList shownRows() const { return columnOf(window->proxyModel()); }
    bool showsEmptyState() const
    {
        return !window->tableView()->isVisibleTo(window) && window->emptyTitleLabel()->isVisibleTo(window)
               && window->emptyDescriptionLabel()->isVisibleTo(window);
    }

    ToolbarRig rig;
    std::unique_ptr<QWidget> parent;
    clsParticipantsWindow *window = nullptr;
};

} // namespace

TEST_F(ParticipantsWindowTest, EmptyStateTextsDependOnTheRoster)
{
    struct Case
    {
        int rosterEntries;
        QString title;
        QString description;
    };
    const QList<Case> cases = {
        {0, "No students have joined this course yet.",
         "Your course is available in Quorix Student, but no one has joined yet. Let your students know that "
         "this course is ready to join."},
        {3, "Waiting on students",
         "Once a student participates in your class activities, they will be seen in this student list."},
    };
    window->handleShowHide(true);
    for (const Case &c : cases) {
        window->handleCourseRosterReceived("course-1", rosterDoc(c.rosterEntries));
        EXPECT_EQ(window->rosterEntryCount(), c.rosterEntries);
        EXPECT_TRUE(showsEmptyState()) << c.rosterEntries;
        EXPECT_EQ(window->emptyTitleLabel()->text(), c.title);
        EXPECT_EQ(window->emptyDescriptionLabel()->text(), c.description);
        EXPECT_EQ(window->emptyTopSpacer()->sizeHint(), QSize(1, 60));
        EXPECT_EQ(window->emptyStateLayout()->contentsMargins(), QMargins(26, 26, 26, 26));
    }
}

TEST_F(ParticipantsWindowTest, VisibleJoinCountsEachNewStudentAndShowsRows)
{
    QSignalSpy counts(window, &clsParticipantsWindow::on_participantsCountsReceived);
    window->handleShowHide(true);
    window->handleClassSessionJoined(joinDoc({{"u2", "Bo Zed"}, {"u1", "Ann Lee"}}));

    EXPECT_EQ(countsOf(counts), (QList<int>{1, 2}));
    EXPECT_FALSE(showsEmptyState());
    EXPECT_EQ(shownRows(), (QStringList{"Lee, Ann", "Zed, Bo"}));
    EXPECT_EQ(window->itemModel()->headerData(0, Qt::Horizontal).toString(),
              clsParticipantsWindow::FIRST_COLUMN_PREFIX + "Students");
    const QStandardItem *cell = window->itemModel()->item(0, 0);
    ASSERT_NE(cell, nullptr);
    EXPECT_FALSE(cell->isEditable());
    EXPECT_EQ(cell->textAlignment(), Qt::AlignLeft | Qt::AlignVCenter);

    // Joining again: not counted, latest name shown, both documents kept.
    window->handleClassSessionJoined(joinDoc({{"u1", "Anna Lee-Smith"}}));
    EXPECT_EQ(countsOf(counts), (QList<int>{1, 2, 2}));
    EXPECT_EQ(window->joinedDocumentCount(), 3);
    EXPECT_EQ(shownRows(), (QStringList{"Lee-Smith, Anna", "Zed, Bo"}));

    // Non-object elements are skipped.
    window->handleClassSessionJoined(QJsonDocument(QJsonArray{42, "text"}));
    EXPECT_EQ(countsOf(counts).size(), 3);
}

TEST_F(ParticipantsWindowTest, NamesBecomeCellsAndClickersFollowStudentsInTheModel)
{
    window->handleShowHide(true);
    window->handleClassSessionJoined(joinDoc({
        {"u1", "Ann Doe Third"}, // third word dropped
        {"u2", kValidClickerId}, // a clicker id alone
        {"u3", "Bo Adams"},
        {"u4", "cher"}, // one word, not a clicker id
        {"u5", ""},     // no name at all: with the clickers
    }));
    EXPECT_EQ(window->participantCount(), 5);
    // The model lists the students, then the clicker-only rows.
    EXPECT_EQ(columnOf(window->itemModel()), (QStringList{"cher", "Adams, Bo", "Doe, Ann", "", kValidClickerId}));
    // The view orders all rows together by last name, then first name.
    EXPECT_EQ(shownRows(), (QStringList{"", kValidClickerId, "Adams, Bo", "cher", "Doe, Ann"}));
}

TEST_F(ParticipantsWindowTest, JoinWhileHiddenWaitsForTheNextShowing)
{
    QSignalSpy counts(window, &clsParticipantsWindow::on_participantsCountsReceived);
    window->handleClassSessionJoined(joinDoc({{"u1", "Ann Lee"}}));
    window->handleClassSessionJoined(joinDoc({{"u1", "Ann Lee"}}));

    EXPECT_EQ(countsOf(counts), (QList<int>{1, 1}));
    EXPECT_TRUE(window->isReloadPending());
    EXPECT_EQ(window->itemModel()->rowCount(), 0);

    window->handleShowHide(true);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isReloadPending());
    EXPECT_EQ(shownRows(), (QStringList{"Lee, Ann"}));

    window->handleShowHide(false);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(ParticipantsWindowTest, LeaveChangesNothing)
{
    window->handleShowHide(true);
    window->handleClassSessionJoined(joinDoc({{"u1", "Ann Lee"}}));
    QSignalSpy counts(window, &clsParticipantsWindow::on_participantsCountsReceived);

    window->handleClassSessionLeft(QJsonDocument(studentObject({"u1", "Ann Lee"})));
    window->handleClassSessionLeft(QJsonDocument(QJsonArray{1}));

    EXPECT_EQ(counts.count(), 0);
    EXPECT_EQ(window->participantCount(), 1);
    EXPECT_EQ(shownRows(), (QStringList{"Lee, Ann"}));
}

TEST_F(ParticipantsWindowTest, StudentsNamesStayOutOfTheDebugLines)
{
    QLoggingCategory::setFilterRules(QStringLiteral("qxCategory.debug=true"));
    LogCapture log;
    window->handleShowHide(true);
    window->handleClassSessionJoined(joinDoc({{"u1", "Ann Lee"}}));
    window->handleClassSessionLeft(QJsonDocument(studentObject({"u1", "Ann Lee"})));

    EXPECT_EQ(shownRows(), (QStringList{"Lee, Ann"}));
    EXPECT_FALSE(log.lines().filter(QStringLiteral("u1")).isEmpty()) << "the student is logged by id";
    EXPECT_TRUE(log.lines().filter(QStringLiteral("Ann")).isEmpty()) << log.lines().join('\n').toStdString();
    EXPECT_TRUE(log.lines().filter(QStringLiteral("Lee")).isEmpty()) << log.lines().join('\n').toStdString();
}

TEST_F(ParticipantsWindowTest, ClearAllAndNewSessionEmptyTheList)
{
    window->handleShowHide(true);
    window->handleCourseRosterReceived("course-1", rosterDoc(2));
    window->handleClassSessionJoined(joinDoc({{"u1", "Ann Lee"}}));
    QSignalSpy counts(window, &clsParticipantsWindow::on_participantsCountsReceived);

    window->clearAll();
    EXPECT_EQ(counts.count(), 0);
    EXPECT_TRUE(showsEmptyState());
    EXPECT_EQ(window->emptyTitleLabel()->text(), clsParticipantsWindow::NO_PARTICIPANT_EMPTY_TITLE);
    EXPECT_EQ(window->participantCount(), 0);
    EXPECT_EQ(window->joinedDocumentCount(), 0);

    // A student seen before the clearing counts again.
    window->handleClassSessionJoined(joinDoc({{"u1", "Ann Lee"}}));
    EXPECT_EQ(countsOf(counts), (QList<int>{1}));
    EXPECT_EQ(shownRows(), (QStringList{"Lee, Ann"}));

    window->handleClassSessionStarted("session-2");
    EXPECT_EQ(countsOf(counts), (QList<int>{1, 0}));
    EXPECT_EQ(window->classSessionId(), "session-2");
    EXPECT_TRUE(showsEmptyState());
}

TEST_F(ParticipantsWindowTest, ClassInfoParticipantsAreListedAndKnown)
{
    window->handleShowHide(true);
    window->handleClassSessionJoined(joinDoc({{"u9", "Zoe Young"}}));
    QSignalSpy counts(window, &clsParticipantsWindow::on_participantsCountsReceived);

    const QJsonArray participants{studentObject({"u1", "Ann Lee"}), studentObject({"c1", kValidClickerId})};
    window->handleClassInfoReceived("session-1", QJsonDocument(QJsonObject{{"participants", participants}}));

    EXPECT_EQ(countsOf(counts), (QList<int>{0}));
    EXPECT_EQ(window->classSessionId(), "session-1");
    // The earlier join is forgotten; a clicker from the class information
    // carries its id as the last name.
    EXPECT_EQ(columnOf(window->itemModel()), (QStringList{"Lee, Ann", kValidClickerId}));

    // Known from the class information: not counted.
    window->handleClassSessionJoined(joinDoc({{"u1", "Annie Lee"}}));
    EXPECT_EQ(countsOf(counts), (QList<int>{0, 0}));
}

TEST_F(ParticipantsWindowTest, EscapeIsReportedOtherKeysAreNot)
{
    QSignalSpy escapes(window, &clsParticipantsWindow::on_escapeKeyPressed);
    sendKey(window, Qt::Key_A);
    EXPECT_EQ(escapes.count(), 0);
    sendKey(window, Qt::Key_Escape);
    EXPECT_EQ(escapes.count(), 1);
}

TEST_F(ParticipantsWindowTest, ThemeColoursReachTheSheetsAndOutline)
{
    clsVellTheme *current = rig.themes.getCurrent();
    EXPECT_EQ(window->backgroundColor(), current->getColor("window/results/background"));
    EXPECT_EQ(window->frameColor(), current->getColor("toolbar/window/border"));

    clsVellTheme changed("changed");
    changed.setColor("window/results/background", QColor(0x12, 0x34, 0x56));
    changed.setColor("toolbar/window/border", QColor(0xab, 0xcd, 0xef));
    window->handleThemeChange(&changed);
    EXPECT_EQ(window->styleSheet(), "background-color: #123456;");
    EXPECT_EQ(window->tableView()->styleSheet(), "QTableView { border: 1px solid #abcdef; }");

    window->handleShowHide(true);
    window->resize(300, 200);
    ASSERT_TRUE(waitUntil([&] { return window->size() == QSize(300, 200); }));
    EXPECT_EQ(window->outline().boundingRect(), QRectF(0, 0, 299, 199));
    EXPECT_EQ(window->mask(), QRegion(0, 0, 300, 200));
    // Square top corners, rounded bottom ones.
    EXPECT_TRUE(window->outline().contains(QPointF(0.5, 0.5)));
    EXPECT_FALSE(window->outline().contains(QPointF(0.5, 198.5)));

    AccessibilitySwitch accessibility(true);
    window->clearMask();
    window->resize(320, 220);
    ASSERT_TRUE(waitUntil([&] { return window->size() == QSize(320, 220); }));
    EXPECT_EQ(window->outline().boundingRect(), QRectF(0, 0, 319, 219));
    EXPECT_TRUE(window->mask().isEmpty());
}
