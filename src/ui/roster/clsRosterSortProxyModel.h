#pragma once

#include <QSortFilterProxyModel>

class QAbstractItemModel;
class QModelIndex;
class QString;

// Orders the roster table: column 0 students (student names, "last, first",
// before other entries in both directions), 1 status, 2 check-in time ("-"
// last when ascending), any further column as the base proxy does.
class clsRosterSortProxyModel : public QSortFilterProxyModel
{
public:
    explicit clsRosterSortProxyModel(QAbstractItemModel *source);

    // A roster entry is a student name when it holds a comma.
    static bool isStudentName(const QString &text);

protected:
    bool lessThan(const QModelIndex &left, const QModelIndex &right) const override;

private:
    bool studentsLessThan(const QString &left, const QString &right) const;
    static bool checkInTimeLessThan(const QString &left, const QString &right);
};
