/*
 * Pins how TableModel and its preview subclass TestTableModel behave through the item-model
 * interface: sample rows, role names, header texts, the single choice, setData, replacing the
 * rows, resetting and debug traces. Changes to the checked flag are recorded by CheckNotices, row
 * and reset signals by QSignalSpy, and the stored state is read back through checkedRows, so what
 * is announced and what is kept are checked separately. The tests build their own models; the
 * trace test also shares a global list with a message handler that it installs around each call.
 */
#include "ui/quiz/TableModel.h"
#include "ui/quiz/TestTableModel.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include <functional>
#include <memory>

namespace {

// Every check-state notice as (top-left row, column, roles); row -1 marks
// an invalid index.
struct CheckNotices
{
    // The connection has no context object, so it lasts as long as the model, and the lambda holds
    // this. The recorder therefore must not move, and the model must emit nothing once it is gone;
    // declaring it right after the model keeps that order.
    explicit CheckNotices(TableModel &model)
    {
        QObject::connect(&model, &QAbstractItemModel::dataChanged,
                         [this](const QModelIndex &tl, const QModelIndex &br, const QList<int> &roles) {
                             // A notice must cover exactly one cell and name just the checked
                             // role. An empty role list, which Qt reads as "everything may have
                             // changed", fails here.
                             EXPECT_EQ(tl, br);
                             EXPECT_EQ(roles, QList<int>{TableModel::IsCheckedRole});
                             cells.append({tl.isValid() ? tl.row() : -1, tl.isValid() ? tl.column() : -1});
                         });
    }
    // Empties the list as it hands it over, so the next expectation starts from nothing.
    QList<QPair<int, int>> take()
    {
        auto out = cells;
        cells.clear();
        return out;
    }
    QList<QPair<int, int>> cells;
};

// Reads column 0 only. The flag belongs to the row, so one set through column 2 shows up here too.
QList<int> checkedRows(const TableModel &model)
{
    QList<int> rows;
    for (int r = 0; r < model.rowCount(); ++r)
        if (model.data(model.index(r, 0), TableModel::IsCheckedRole).toBool())
            rows.append(r);
    return rows;
}

} // namespace

TEST(TableModel, FreshModelHoldsTheSixteenSampleRowsInEveryColumn)
{
    for (bool preview : {false, true}) {
        std::unique_ptr<TableModel> model(preview ? new TestTableModel : new TableModel);
        // Stops the test on a mismatch, because the rows read below go up to 15.
        ASSERT_EQ(model->rowCount(), 16);
        EXPECT_EQ(model->columnCount(), 3);
        // The parent is ignored: a cell as parent gives the same counts as the root.
        EXPECT_EQ(model->rowCount(model->index(3, 1)), 16);
        EXPECT_EQ(model->columnCount(model->index(3, 1)), 3);
        EXPECT_TRUE(checkedRows(*model).isEmpty());
        struct Expect
        {
            int row;
            const char *name, *questions, *points;
        };
        for (const Expect &e :
             {Expect{0, "Quiz 1 - DNA & RNA", "3 Questions", "6.00"},
              Expect{9, "Quiz 10 - Animal Movement-3", "4 Questions", "8.00"},
              Expect{12, "Test - 1", "2 questions", "2.00"}, Expect{15, "Test - 4", "2 questions", "2.00"}}) {
            // The role picks the text, not the column, so all three columns of a row must answer
            // alike.
            for (int column = 0; column < 3; ++column) {
                const QModelIndex cell = model->index(e.row, column);
                EXPECT_EQ(model->data(cell, TableModel::QuizNameRole).toString(), e.name);
                EXPECT_EQ(model->data(cell, TableModel::QuestionsRole).toString(), e.questions);
                EXPECT_EQ(model->data(cell, TableModel::PointsRole).toString(), e.points);
                // Compared as a QVariant, since an invalid value would also pass as false through
                // toBool.
                EXPECT_EQ(model->data(cell, TableModel::IsCheckedRole), QVariant(false));
                // Roles the model does not serve give an invalid value. Qt::UserRole is 256, right
                // below quizName at 257, so both edges of the model's own range are probed.
                EXPECT_FALSE(model->data(cell, Qt::DisplayRole).isValid());
                EXPECT_FALSE(model->data(cell, Qt::UserRole).isValid());
                EXPECT_FALSE(model->data(cell, TableModel::IsCheckedRole + 1).isValid());
            }
        }
        EXPECT_FALSE(model->flags(model->index(0, 0)).testFlag(Qt::ItemIsEditable));
    }
}

TEST(TableModel, RoleNamesAndHeaderTexts)
{
    TableModel model;
    // Written as numbers, so renumbering the roles fails here; comparing the whole hash catches an
    // added or dropped role as well.
    const QHash<int, QByteArray> expected{
        {0, "display"}, {257, "quizName"}, {258, "questions"}, {259, "points"}, {260, "isChecked"}};
    EXPECT_EQ(model.roleNames(), expected);

    struct Case
    {
        int section;
        int role;
        const char *text;
    };
    for (Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        // Role 0 is Qt::DisplayRole. Sections -1 and 3 lie just outside the three columns, and the
        // last two cases ask a valid section under another role.
        for (const Case &c : {Case{1, 0, "Name"}, Case{2, 0, "Points Possible"}, Case{0, 0, ""}, Case{3, 0, ""},
                              Case{-1, 0, ""}, Case{1, 257, ""}, Case{2, Qt::ToolTipRole, ""}}) {
            const QVariant header = model.headerData(c.section, orientation, c.role);
            // The text alone could not tell an invalid QVariant from an empty string, so the type
            // is checked too.
            EXPECT_EQ(header.typeId(), QMetaType::QString) << c.section << " " << c.role;
            EXPECT_EQ(header.toString(), c.text) << c.section << " " << c.role;
        }
    }
}

TEST(TableModel, ChoosingAndClearingRowsAnnouncesTheCellsInOrder)
{
    TableModel model;
    CheckNotices notices(model);

    model.setRowChecked(model.index(2, 0), 2);
    EXPECT_EQ(checkedRows(model), QList<int>{2});
    // The first notice is for the cell passed in, the second for the row checked before. Nothing
    // was checked yet, so the second carries an invalid index.
    EXPECT_EQ(notices.take(), (QList<QPair<int, int>>{{2, 0}, {-1, -1}}));

    model.setRowChecked(model.index(5, 0), 5);
    EXPECT_EQ(checkedRows(model), QList<int>{5});
    // Row 5 is announced first, then row 2, which lost its check.
    EXPECT_EQ(notices.take(), (QList<QPair<int, int>>{{5, 0}, {2, 0}}));

    // The one-argument form only clears; its argument selects nothing.
    model.setRowChecked(7);
    EXPECT_TRUE(checkedRows(model).isEmpty());
    EXPECT_EQ(notices.take(), (QList<QPair<int, int>>{{5, 0}}));
    model.setRowChecked(-1);
    // With nothing checked there is nothing to clear, so no notice goes out.
    EXPECT_TRUE(notices.take().isEmpty());

    // A row out of range chooses nothing but still announces both cells.
    model.setRowChecked(model.index(4, 0), 4);
    // Drops the notices of the preparing call.
    notices.take();
    model.setRowChecked(model.index(3, 0), 99);
    EXPECT_TRUE(checkedRows(model).isEmpty());
    // The index and the row argument are used apart: the notice follows the index to row 3, while
    // 99 decides the choice. Row 4 is announced because it was cleared.
    EXPECT_EQ(notices.take(), (QList<QPair<int, int>>{{3, 0}, {4, 0}}));
}

TEST(TableModel, SetDataChangesOnlyTheCheckedFlag)
{
    TableModel model;
    CheckNotices notices(model);
    const QModelIndex cell = model.index(3, 0);

    struct Case
    {
        QModelIndex index;
        QVariant value;
        int role;
        bool changes;
    };
    // The cases build on one model. The first sets the flag; the second repeats the value, so it
    // returns false and stays silent. The next two offer false under other roles and must leave
    // the flag set.
    for (const Case &c :
         {Case{cell, true, TableModel::IsCheckedRole, true}, Case{cell, true, TableModel::IsCheckedRole, false},
          Case{cell, false, TableModel::QuizNameRole, false}, Case{cell, false, Qt::EditRole, false},
          Case{QModelIndex(), true, TableModel::IsCheckedRole, false}}) {
        EXPECT_EQ(model.setData(c.index, c.value, c.role), c.changes);
        EXPECT_EQ(notices.take().size(), c.changes ? 1 : 0);
    }
    EXPECT_EQ(model.data(cell, TableModel::QuizNameRole).toString(), "Quiz 4 - Animal Cells");

    // setData may set several rows, unlike the choice operations.
    EXPECT_TRUE(model.setData(model.index(8, 2), 1, TableModel::IsCheckedRole));
    // Row 3 is still checked from the first case, and the int 1 counted as true for row 8.
    EXPECT_EQ(checkedRows(model), (QList<int>{3, 8}));
    // The notice names the very cell passed in, column 2, although the flag is the row's.
    EXPECT_EQ(notices.take(), (QList<QPair<int, int>>{{8, 2}}));
    EXPECT_TRUE(model.setData(cell, QString(), TableModel::IsCheckedRole));
    EXPECT_EQ(checkedRows(model), QList<int>{8});
}

TEST(TableModel, SetQuizzesReplacesRowsAndClearsTheChoice)
{
    TableModel model;
    model.setRowChecked(model.index(1, 0), 1);
    // Attached after the choice was made, so the spies see only what setQuizzes sends.
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);

    model.setQuizzes({{"1", "Cells", "1 Question", "2.00"},
                      {"2", "Genes", "4 Questions", "8.50"},
                      {"3", "Short"}}); // malformed: missing texts
    ASSERT_EQ(removed.size(), 1);
    EXPECT_EQ(removed.at(0).at(1).toInt(), 0);
    // First and last are inclusive: 16 old rows leave as 0 to 15, and the three new ones arrive as
    // 0 to 2.
    EXPECT_EQ(removed.at(0).at(2).toInt(), 15);
    ASSERT_EQ(inserted.size(), 1);
    EXPECT_EQ(inserted.at(0).at(1).toInt(), 0);
    EXPECT_EQ(inserted.at(0).at(2).toInt(), 2);

    ASSERT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(checkedRows(model).isEmpty());
    EXPECT_EQ(model.data(model.index(1, 1), TableModel::QuizNameRole).toString(), "Genes");
    EXPECT_EQ(model.data(model.index(1, 2), TableModel::PointsRole).toString(), "8.50");
    EXPECT_EQ(model.data(model.index(0, 0), TableModel::QuestionsRole).toString(), "1 Question");
    EXPECT_EQ(model.data(model.index(2, 0), TableModel::QuizNameRole).toString(), "Short");
    // A list that is too short still makes a row; the text it lacks reads as empty.
    EXPECT_EQ(model.data(model.index(2, 0), TableModel::PointsRole).toString(), "");

    // An empty list, and then a list into an empty model, announce no empty range.
    removed.clear();
    inserted.clear();
    model.setQuizzes({});
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(inserted.size(), 0);
    model.setQuizzes({{"1", "Only", "2 Questions", "4.00"}});
    // Still the one removal from the step before, because the model was empty when this list came
    // in.
    EXPECT_EQ(removed.size(), 1);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(model.rowCount(), 1);
}

TEST(TableModel, ResetKeepsRowsAndChoice)
{
    TableModel model;
    model.setRowChecked(model.index(6, 0), 6);
    QSignalSpy aboutToReset(&model, &QAbstractItemModel::modelAboutToBeReset);
    QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
    // Makes views read everything again, but neither brings the sample rows back nor clears the
    // choice.
    model.resetModel();
    EXPECT_EQ(aboutToReset.size(), 1);
    EXPECT_EQ(reset.size(), 1);
    EXPECT_EQ(model.rowCount(), 16);
    EXPECT_EQ(checkedRows(model), QList<int>{6});
}

namespace {
// Global because qInstallMessageHandler takes a plain function pointer, which can carry no state.
QStringList g_tableModelTraces;
void tableModelTraceHandler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    // Warnings and messages of named logging categories are left out, so they cannot upset the
    // comparison.
    if (type == QtDebugMsg && QString::fromLatin1(context.category) == QLatin1String("default"))
        g_tableModelTraces.append(message);
}
} // namespace

TEST(TableModel, TracesNameTheOperationAndItsArguments)
{
    struct Case
    {
        bool testModel;
        int cellRow;
        std::function<void(TableModel &, const QModelIndex &)> call;
        // Compared whole and in order. The lines contain the method's signature, so changing a
        // parameter type means changing them too.
        QStringList lines;
    };
    // clang-format off
    const QList<Case> cases{
        {false, 4, [](TableModel &m, const QModelIndex &cell) { m.setRowChecked(cell, 9); },
         {"void TableModel::setRowChecked(const QModelIndex &, int) index.row():  4",
          "void TableModel::setRowChecked(const QModelIndex &, int) index.column():  0",
          "void TableModel::setRowChecked(const QModelIndex &, int) row:  9"}},
        {false, 0, [](TableModel &m, const QModelIndex &) { m.setRowChecked(-1); }, {"void TableModel::setRowChecked(int) row:  -1"}},
        {false, 2, [](TableModel &m, const QModelIndex &cell) { m.setData(cell, true, TableModel::IsCheckedRole); },
         {"virtual bool TableModel::setData(const QModelIndex &, const QVariant &, int) index.row():  2"}},
        {false, 0, [](TableModel &m, const QModelIndex &) { m.resetModel(); }, {"void TableModel::resetModel()"}},
        // Reads are silent in the live model and traced in the preview's.
        {false, 1,
         [](TableModel &m, const QModelIndex &cell) {
             // One call to each reading method, so a trace in any of the three would show.
             m.data(cell, 257);
             m.headerData(1, Qt::Horizontal, 0);
             m.rowCount();
         },
         {}},
        {true, 0, [](TableModel &m, const QModelIndex &) { m.resetModel(); }, {"void TestTableModel::resetModel()"}},
        {true, 1, [](TableModel &m, const QModelIndex &cell) { m.data(cell, 257); },
         {"virtual QVariant TestTableModel::data(const QModelIndex &, int) const index.row():  1"}},
        {true, 0, [](TableModel &m, const QModelIndex &) { m.headerData(2, Qt::Horizontal, 0); },
         {"virtual QVariant TestTableModel::headerData(int, Qt::Orientation, int) const section:  2 , role:  0"}},
        {true, 0, [](TableModel &m, const QModelIndex &) { m.rowCount(); },
         {"virtual int TestTableModel::rowCount(const QModelIndex &) const index.row():  -1"}},
    };
    // clang-format on
    for (const Case &c : cases) {
        std::unique_ptr<TableModel> model(c.testModel ? new TestTableModel : new TableModel);
        // Made before the handler goes in, so anything logged while building the model and the
        // cell stays out of the list.
        const QModelIndex cell = model->index(c.cellRow, 0);
        g_tableModelTraces.clear();
        QtMessageHandler previous = qInstallMessageHandler(tableModelTraceHandler);
        c.call(*model, cell);
        // The handler is process-wide; it is put back before the check so that later output goes
        // where it did before.
        qInstallMessageHandler(previous);
        EXPECT_EQ(g_tableModelTraces, c.lines);
    }
}
