#include "ui/roster/clsRosterSortProxyModel.h"
#include "ui/participants/TableSortFilterProxyModel.h"

#include <QList>
#include <QModelIndex>
#include <QStandardItem>
#include <QStandardItemModel>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A one-row-per-text source model; the texts go to the given column.
void fillColumn(QStandardItemModel &model, int column, const QStringList &texts)
{
    model.setColumnCount(column + 1);
    model.setRowCount(texts.size());
    for (int row = 0; row < texts.size(); ++row)
        model.setItem(row, column, new QStandardItem(texts.at(row)));
}

QStringList proxyColumn(const QAbstractItemModel &proxy, int column)
{
    QStringList out;
    for (int row = 0; row < proxy.rowCount(); ++row)
        out << proxy.data(proxy.index(row, column)).toString();
    return out;
}

class RosterProxyProbe : public clsRosterSortProxyModel
{
public:
    using clsRosterSortProxyModel::clsRosterSortProxyModel;
    using clsRosterSortProxyModel::lessThan;
};

class ParticipantsProxyProbe : public TableSortFilterProxyModel
{
public:
    using TableSortFilterProxyModel::lessThan;
    ParticipantsProxyProbe()
        : TableSortFilterProxyModel(nullptr)
    {
    }
};

struct RosterSortCase
{
    const char *name;
    int column;
    Qt::SortOrder order;
    QStringList texts;
    QStringList expected;
};

} // namespace

TEST(RosterSortProxyModel, SortsEachColumnByItsRule)
{
    // clang-format off
    const QList<RosterSortCase> cases = {
        {"students before other entries, ascending", 0, Qt::AscendingOrder,
         {"Guest", "Zed, Ann", "another row", "Abe, Bo"},
         {"Abe, Bo", "Zed, Ann", "another row", "Guest"}},
        {"students before other entries, descending", 0, Qt::DescendingOrder,
         {"Guest", "Abe, Bo", "another row", "Zed, Ann"},
         {"Zed, Ann", "Abe, Bo", "Guest", "another row"}},
        {"students compare trimmed and lower-cased", 0, Qt::AscendingOrder,
         {"  smith, bob", "Adams, Zoe", "SMITH, Amy"},
         {"Adams, Zoe", "SMITH, Amy", "  smith, bob"}},
        {"status in lower-case order", 1, Qt::AscendingOrder,
         {"Present", "absent", "Excused", "late"},
         {"absent", "Excused", "late", "Present"}},
        {"no check-in last ascending, times as text", 2, Qt::AscendingOrder,
         {"-", "9:30 AM", "-", "10:05 AM"},
         {"10:05 AM", "9:30 AM", "-", "-"}},
        {"no check-in first descending", 2, Qt::DescendingOrder,
         {"9:30 AM", "-", "10:05 AM"},
         {"-", "9:30 AM", "10:05 AM"}},
        {"access column as the base proxy", 3, Qt::AscendingOrder,
         {"b", "A", "a"},
         {"A", "a", "b"}},
    };
    // clang-format on
    for (const RosterSortCase &c : cases) {
        QStandardItemModel source;
        fillColumn(source, c.column, c.texts);
        clsRosterSortProxyModel proxy(&source);
        EXPECT_EQ(proxy.sourceModel(), &source) << c.name;
        EXPECT_EQ(proxy.parent(), nullptr) << c.name;
        proxy.sort(c.column, c.order);
        EXPECT_EQ(proxyColumn(proxy, c.column), c.expected) << c.name;
    }
}

TEST(RosterSortProxyModel, EqualTextsAndMixedColumnsAreNeverLess)
{
    QStandardItemModel source(2, 3);
    const QStringList row0 = {"Smith, Bob", "Present", "-"};
    const QStringList row1 = {"  smith, BOB ", "present", "-"};
    for (int col = 0; col < 3; ++col) {
        source.setItem(0, col, new QStandardItem(row0.at(col)));
        source.setItem(1, col, new QStandardItem(row1.at(col)));
    }
    RosterProxyProbe proxy(&source);
    for (int col = 0; col < 3; ++col) {
        EXPECT_FALSE(proxy.lessThan(source.index(0, col), source.index(1, col))) << col;
        EXPECT_FALSE(proxy.lessThan(source.index(1, col), source.index(0, col))) << col;
    }
    source.setItem(1, 1, new QStandardItem("zzz"));
    EXPECT_FALSE(proxy.lessThan(source.index(0, 0), source.index(1, 1)));
    EXPECT_FALSE(proxy.lessThan(source.index(1, 1), source.index(0, 0)));
}

TEST(RosterSortProxyModel, StudentNameNeedsAComma)
{
    EXPECT_TRUE(clsRosterSortProxyModel::isStudentName("Doe, Jane"));
    EXPECT_TRUE(clsRosterSortProxyModel::isStudentName(","));
    EXPECT_FALSE(clsRosterSortProxyModel::isStudentName(""));
    EXPECT_FALSE(clsRosterSortProxyModel::isStudentName("Jane Doe"));
}

TEST(ParticipantsSortProxyModel, OrdersByLastThenFirstName)
{
    struct Case
    {
        const char *name;
        QStringList texts;
        QStringList expected;
    };
    const QList<Case> cases = {
        {"last names decide before first names", {"Taylor, Al", "Smith, Zoe"}, {"Smith, Zoe", "Taylor, Al"}},
        {"equal last names: first names decide",
         {"Smith, zoe", "smith, Al", "SMITH, bob"},
         {"smith, Al", "SMITH, bob", "Smith, zoe"}},
        {"last name only before the same last name with a first name", {"Smith, Al", "Smith"}, {"Smith", "Smith, Al"}},
        {"text after a second separator is ignored", {"Lee, b, a", "Lee, a, z"}, {"Lee, a, z", "Lee, b, a"}},
    };
    for (const Case &c : cases) {
        QStandardItemModel source;
        fillColumn(source, 0, c.texts);
        TableSortFilterProxyModel proxy(nullptr);
        proxy.setSourceModel(&source);
        proxy.sort(0, Qt::AscendingOrder);
        EXPECT_EQ(proxyColumn(proxy, 0), c.expected) << c.name;
        proxy.sort(0, Qt::DescendingOrder);
        QStringList reversed(c.expected.rbegin(), c.expected.rend());
        EXPECT_EQ(proxyColumn(proxy, 0), reversed) << c.name;
    }
}

TEST(ParticipantsSortProxyModel, NamesDifferingInCaseAreEqual)
{
    QStandardItemModel source;
    fillColumn(source, 0, {"Smith, Bob", "SMITH, bob"});
    ParticipantsProxyProbe proxy;
    proxy.setSourceModel(&source);
    EXPECT_FALSE(proxy.lessThan(source.index(0, 0), source.index(1, 0)));
    EXPECT_FALSE(proxy.lessThan(source.index(1, 0), source.index(0, 0)));
}
