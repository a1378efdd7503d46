#pragma once
// The quiz list behind the pre-authored quiz selection screen: one row per
// quiz (position, name, question-count text, points text) and one checked
// flag per row marking the chosen quiz.

#include <QAbstractTableModel>
#include <QDebug>
#include <QHash>
#include <QList>
#include <QStringList>

class TableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Roles {
        QuizNameRole = Qt::UserRole + 1,
        QuestionsRole,
        PointsRole,
        IsCheckedRole,
    };

    explicit TableModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Replaces every row; no row is chosen afterwards.
    void setQuizzes(QList<QStringList> rows);

    Q_INVOKABLE void setRowChecked(int row);
    Q_INVOKABLE void setRowChecked(const QModelIndex &index, int row);
    Q_INVOKABLE void resetModel();

protected:
    // traceName: the class name the trace lines carry; verbose: also trace
    // the read operations.
    TableModel(const char *traceName, bool verbose, QObject *parent);

    // Starts one trace line with the operation's signature; %1 in the
    // format stands for the class name.
    QDebug traceLine(const char *signatureFormat) const;

private:
    void fillSampleRows();
    int firstCheckedRow() const;

    const char *m_traceName;
    bool m_verbose;
    QList<QStringList> m_rows;
    QList<bool> m_checked;
};
