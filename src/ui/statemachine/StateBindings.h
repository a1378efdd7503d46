#pragma once
// Connections a state holds while it is active (or for its whole life).
// Cleared on exit, and in any case when the holder goes, so no binding
// outlives the state that made it.

#include <QList>
#include <QMetaObject>
#include <QObject>

class StateBindings
{
public:
    StateBindings() = default;
    ~StateBindings() { clear(); }
    StateBindings(const StateBindings &) = delete;
    StateBindings &operator=(const StateBindings &) = delete;

    void add(const QMetaObject::Connection &connection) { m_connections << connection; }
    void clear()
    {
        for (const QMetaObject::Connection &connection : std::as_const(m_connections))
            QObject::disconnect(connection);
        m_connections.clear();
    }

private:
    QList<QMetaObject::Connection> m_connections;
};
