#pragma once
// What the tests that read an accessibility tree share: the place of the
// first node of a role and name in a list of nodes in tree order.

#include <QList>
#include <QString>

// Nodes have `role` and `name`; -1 when no node matches.
template <class Node, class Role>
int accessibleNodeIndex(const QList<Node> &nodes, const Role &role, const QString &name)
{
    for (int i = 0; i < nodes.size(); ++i) {
        if (nodes.at(i).role == role && nodes.at(i).name == name)
            return i;
    }
    return -1;
}
