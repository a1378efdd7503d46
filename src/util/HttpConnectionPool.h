#pragma once
// Idle HTTP/1.1 connections kept open for the next request to the same
// scheme, host and port, so requests asked every second (the tally) do not
// each pay a connection and a TLS handshake. A connection is lent to one
// reply at a time and comes back only when its answer ended cleanly and
// neither side asked to close it. An idle connection the peer closes, or
// that speaks while nobody asked, or that has idled past IDLE_LIFETIME_MS,
// is closed and forgotten.
//
// Lives on, and is called from, the thread of the manager that owns it.

#include <QObject>
#include <QString>

#include <deque>
#include <map>

class QSslSocket;

class HttpConnectionPool : public QObject
{
    Q_OBJECT
public:
    static constexpr int IDLE_CONNECTIONS_PER_ORIGIN = 6;
    // Shorter than the idle time-outs servers and proxies commonly keep.
    static constexpr int IDLE_LIFETIME_MS = 30000;

    explicit HttpConnectionPool(QObject *parent = nullptr);
    ~HttpConnectionPool() override;

    // "scheme://host:port" of a URL's origin.
    static QString originOf(const QString &scheme, const QString &host, int port);

    // An idle open connection to the origin, the caller's to own; null when none.
    QSslSocket *take(const QString &origin);
    // Keeps a connection whose answer ended cleanly for the next request.
    void giveBack(const QString &origin, QSslSocket *socket);

    void setIdleLifetime(int ms) { m_idleLifetimeMs = ms; }

private:
    void forget(QSslSocket *socket);

    std::map<QString, std::deque<QSslSocket *>> m_idle;
    int m_idleLifetimeMs = IDLE_LIFETIME_MS;
};
