#include "ui/roster/clsRosterSortProxyModel.h"

#include <QAbstractItemModel>
#include <QModelIndex>
#include <QString>
#include <QVariant>

namespace {

constexpr int kRosterStudentsColumn = 0;
constexpr int kRosterStatusColumn = 1;
constexpr int kRosterCheckInColumn = 2;

// Shown in the check-in column for a student who has not checked in.
const QString &rosterNoCheckInText()
{
    static const QString text = QStringLiteral("-");
    return text;
}

} // namespace

clsRosterSortProxyModel::clsRosterSortProxyModel(QAbstractItemModel *source)
    : QSortFilterProxyModel(nullptr)
{
    setSourceModel(source);
}

bool clsRosterSortProxyModel::isStudentName(const QString &text)
{
    return !text.isEmpty() && text.contains(QLatin1Char(','));
}

bool clsRosterSortProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    if (left.column() != right.column())
        return false;

    const int column = left.column();
    if (column != kRosterStudentsColumn && column != kRosterStatusColumn && column != kRosterCheckInColumn)
        return QSortFilterProxyModel::lessThan(left, right);

    const QAbstractItemModel *source = sourceModel();
    const QString leftText = source->data(left, Qt::DisplayRole).toString().trimmed().toLower();
    const QString rightText = source->data(right, Qt::DisplayRole).toString().trimmed().toLower();

    if (column == kRosterStudentsColumn)
        return studentsLessThan(leftText, rightText);
    if (column == kRosterCheckInColumn)
        return checkInTimeLessThan(leftText, rightText);
    return leftText < rightText;
}

bool clsRosterSortProxyModel::studentsLessThan(const QString &left, const QString &right) const
{
    if (left == right)
        return false;
    const bool leftIsStudent = isStudentName(left);
    if (leftIsStudent != isStudentName(right)) {
        // The view reverses the comparison when descending; answering the
        // other way round keeps student names on top in both directions.
        return sortOrder() == Qt::AscendingOrder ? leftIsStudent : !leftIsStudent;
    }
    return left < right;
}

bool clsRosterSortProxyModel::checkInTimeLessThan(const QString &left, const QString &right)
{
    if (left == right)
        return false;
    if (left == rosterNoCheckInText())
        return false;
    if (right == rosterNoCheckInText())
        return true;
    // Times compare as the texts shown, not as clock times.
    return left < right;
}
