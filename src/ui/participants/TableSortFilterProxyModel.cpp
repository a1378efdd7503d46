/*
 * Splits the display text of both cells at ", " on each comparison, so "Lee, Ann" and "Lee, Bob"
 * tie on "lee" and are settled by "ann" before "bob". Nothing is cached, so the result follows the
 * source model's current data.
 */
#include "ui/participants/TableSortFilterProxyModel.h"

#include <QAbstractItemModel>
#include <QModelIndex>
#include <QString>
#include <QStringList>
#include <QVariant>

namespace {

struct ParticipantSortKey
{
    QString lastName;
    QString firstName;
};

// Text after a second ", " plays no part; a text without one is a last name.
ParticipantSortKey participantSortKeyOf(const QString &displayText)
{
    const QStringList parts = displayText.split(QStringLiteral(", "), Qt::KeepEmptyParts);
    ParticipantSortKey key;
    key.lastName = parts.value(0).toLower();
    // An empty first name collates first, which puts "Lee" ahead of "Lee, Ann".
    key.firstName = parts.size() > 1 ? parts.at(1).toLower() : QString();
    return key;
}

} // namespace

TableSortFilterProxyModel::TableSortFilterProxyModel(QObject *parent)
    : QSortFilterProxyModel(parent)
{
}

bool TableSortFilterProxyModel::lessThan(const QModelIndex &left, const QModelIndex &right) const
{
    const QAbstractItemModel *source = sourceModel();
    if (!source)
        return false;
    const ParticipantSortKey a = participantSortKeyOf(source->data(left, Qt::DisplayRole).toString());
    const ParticipantSortKey b = participantSortKeyOf(source->data(right, Qt::DisplayRole).toString());

    const int byLastName = QString::localeAwareCompare(a.lastName, b.lastName);
    if (byLastName != 0)
        return byLastName < 0;
    // Equal names give false in both directions, as a sort's less-than requires.
    return QString::localeAwareCompare(a.firstName, b.firstName) < 0;
}
