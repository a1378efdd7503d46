/*
 * Serves a flat list of quizzes to item views through named roles, with a checked flag beside each
 * row. m_rows and m_checked run in parallel: fillSampleRows() and setQuizzes() append to both
 * together, and reads rely on equal sizes. A new model holds the sample rows until setQuizzes()
 * replaces them. Flag changes are announced through dataChanged for IsCheckedRole, so views know
 * what to refresh. A subclass can pass its own class name and the verbose switch to the protected
 * constructor.
 */
#include "ui/quiz/TableModel.h"

#include <QDebug>
#include <QString>

namespace {
struct TableModelSampleRow
{
    const char *name;
    const char *questions;
    const char *points;
};

const TableModelSampleRow kTableModelSampleRows[] = {
    {"Quiz 1 - DNA & RNA", "3 Questions", "6.00"},
    {"Quiz 2 - Animal Movement", "4 Questions", "8.00"},
    {"Quiz 3 - Plant Cells", "5 Questions", "10.00"},
    {"Quiz 4 - Animal Cells", "4 Questions", "8.00"},
    {"Quiz 5 - DNA & RNA-2", "3 Questions", "6.00"},
    {"Quiz 6 - Animal Movement-2", "4 Questions", "8.00"},
    {"Quiz 7 - Plant Cells-2", "5 Questions", "10.00"},
    {"Quiz 8 - Animal Cells-2", "4 Questions", "8.00"},
    {"Quiz 9 - DNA & RNA-3", "3 Questions", "6.00"},
    {"Quiz 10 - Animal Movement-3", "4 Questions", "8.00"},
    {"Quiz 11 - Plant Cells-3", "5 Questions", "10.00"},
    {"Quiz 12 - Animal Cells-3", "4 Questions", "8.00"},
    {"Test - 1", "2 questions", "2.00"},
    {"Test - 2", "2 questions", "2.00"},
    {"Test - 3", "2 questions", "2.00"},
    {"Test - 4", "2 questions", "2.00"},
};

const int kTableModelColumnCount = 3;
} // namespace

TableModel::TableModel(QObject *parent)
    : TableModel("TableModel", false, parent)
{
}

TableModel::TableModel(const char *traceName, bool verbose, QObject *parent)
    : QAbstractTableModel(parent)
    , m_traceName(traceName)
    , m_verbose(verbose)
{
    // No view can be attached during construction, so the rows are added without insert
    // notifications.
    fillSampleRows();
}

void TableModel::fillSampleRows()
{
    // Positions are texts counted from 1, so row 0 carries position "1".
    int position = 1;
    for (const TableModelSampleRow &sample : kTableModelSampleRows) {
        m_rows.append(QStringList{QString::number(position++), QString::fromUtf8(sample.name),
                                  QString::fromUtf8(sample.questions), QString::fromUtf8(sample.points)});
        m_checked.append(false);
    }
}

// QDebug writes its line when the last copy is destroyed, so callers can go on streaming values
// into the returned object until their statement ends.
QDebug TableModel::traceLine(const char *signatureFormat) const
{
    QDebug line = qDebug().noquote();
    line << QString::fromLatin1(signatureFormat).arg(QLatin1String(m_traceName));
    return line;
}

// The list is flat, and parent serves the trace alone.
int TableModel::rowCount(const QModelIndex &parent) const
{
    if (m_verbose)
        traceLine("virtual int %1::rowCount(const QModelIndex &) const") << "index.row(): " << parent.row();
    return m_rows.size();
}

int TableModel::columnCount(const QModelIndex &parent) const
{
    if (m_verbose)
        traceLine("virtual int %1::columnCount(const QModelIndex &) const") << "index.row(): " << parent.row();
    return kTableModelColumnCount;
}

// The role alone picks the value; the column plays no part. For sample row 0, PointsRole gives
// "6.00" in any column.
QVariant TableModel::data(const QModelIndex &index, int role) const
{
    if (m_verbose)
        traceLine("virtual QVariant %1::data(const QModelIndex &, int) const") << "index.row(): " << index.row();
    const int row = index.row();
    // Callers pass indexes of this model; guard anyway so a stale index from a
    // view cannot read past the list.
    if (row < 0 || row >= m_rows.size())
        return QVariant();
    const QStringList &quiz = m_rows.at(row);
    switch (role) {
    // Entry 0 of a row is its position, which no role returns, so the texts start at entry 1.
    case QuizNameRole:
        return quiz.value(1);
    case QuestionsRole:
        return quiz.value(2);
    case PointsRole:
        return quiz.value(3);
    case IsCheckedRole:
        return m_checked.at(row);
    default:
        return QVariant();
    }
}

// Changes the flag of the indexed row and leaves the other rows alone, unlike the two-argument
// setRowChecked(). False means that nothing changed, which includes setting a flag to the value it
// already has; no signal goes out then.
bool TableModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    traceLine("virtual bool %1::setData(const QModelIndex &, const QVariant &, int)") << "index.row(): " << index.row();
    if (!index.isValid() || role != IsCheckedRole || index.row() >= m_checked.size())
        return false;
    const bool checked = value.toBool();
    if (m_checked.at(index.row()) == checked)
        return false;
    m_checked[index.row()] = checked;
    emit dataChanged(index, index, {IsCheckedRole});
    return true;
}

QVariant TableModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    Q_UNUSED(orientation)
    if (m_verbose)
        traceLine("virtual QVariant %1::headerData(int, Qt::Orientation, int) const")
            << "section: " << section << ", role: " << role;
    if (role == Qt::DisplayRole) {
        if (section == 1)
            return QStringLiteral("Name");
        if (section == 2)
            return QStringLiteral("Points Possible");
    }
    // Section 0 and roles other than the display role end here with an empty text.
    return QString();
}

// QML delegates reach the roles by these names, so renaming one breaks the delegates that use it.
// The table replaces that of the base class, which is why "display" is listed again.
QHash<int, QByteArray> TableModel::roleNames() const
{
    return {
        {Qt::DisplayRole, "display"}, {QuizNameRole, "quizName"},   {QuestionsRole, "questions"},
        {PointsRole, "points"},       {IsCheckedRole, "isChecked"},
    };
}

void TableModel::setQuizzes(QList<QStringList> rows)
{
    // An empty range is never announced: views reject first > last.
    const bool hadRows = !m_rows.isEmpty();
    // The old rows are announced and removed in full before new ones go in. With the 16 sample
    // rows the range is 0 to 15.
    if (hadRows)
        beginRemoveRows(QModelIndex(), 0, m_rows.size() - 1);
    m_rows.clear();
    m_checked.clear();
    if (hadRows)
        endRemoveRows();

    if (rows.isEmpty())
        return;
    beginInsertRows(QModelIndex(), 0, rows.size() - 1);
    for (QStringList &quiz : rows) {
        // Every row carries four strings; pad a short one so reads stay in range.
        while (quiz.size() < 4)
            quiz.append(QString());
        m_rows.append(quiz);
        m_checked.append(false);
    }
    endInsertRows();
}

// Gives -1 when no flag is set, and the lowest such row when setData() has set several.
int TableModel::firstCheckedRow() const
{
    return m_checked.indexOf(true);
}

void TableModel::setRowChecked(int row)
{
    traceLine("void %1::setRowChecked(int)") << "row: " << row;
    const int checkedRow = firstCheckedRow();
    if (checkedRow < 0)
        return;
    m_checked[checkedRow] = false;
    const QModelIndex cell = index(checkedRow, 0);
    emit dataChanged(cell, cell, {IsCheckedRole});
}

void TableModel::setRowChecked(const QModelIndex &index, int row)
{
    const char *signature = "void %1::setRowChecked(const QModelIndex &, int)";
    traceLine(signature) << "index.row(): " << index.row();
    traceLine(signature) << "index.column(): " << index.column();
    traceLine(signature) << "row: " << row;

    // Read before the loop, which overwrites the flags and would lose the previous choice.
    const int previousRow = firstCheckedRow();
    // A row within range ends up as the one checked row; a value outside it, such as -1, clears
    // all flags.
    for (int i = 0; i < m_checked.size(); ++i)
        m_checked[i] = (i == row);
    emit dataChanged(index, index, {IsCheckedRole});
    // Row -1 gives an invalid index when nothing was chosen before.
    const QModelIndex previous = this->index(previousRow, index.column());
    emit dataChanged(previous, previous, {IsCheckedRole});
}

// Rows and flags stay as they are; the reset makes attached views read everything again.
void TableModel::resetModel()
{
    traceLine("void %1::resetModel()");
    beginResetModel();
    endResetModel();
}
