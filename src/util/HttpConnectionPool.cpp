/*
 * Parks idle sockets in one deque per origin string and hands them out again. giveBack makes the
 * pool the parent of a socket and watches it with signals and a timer, all of which lead to
 * forget; take undoes that watching before the socket leaves. Both check that the socket is
 * connected and has nothing unread, so a connection that went bad is dropped on either side.
 */
#include "util/HttpConnectionPool.h"

#include <QSslSocket>
#include <QTimer>

#include <algorithm>

namespace {
const char kIdleTimerName[] = "qxIdleTimer";
}

HttpConnectionPool::HttpConnectionPool(QObject *parent)
    : QObject(parent)
{
}

HttpConnectionPool::~HttpConnectionPool()
{
    for (auto &origin : m_idle)
        for (QSslSocket *socket : origin.second) {
            // Cut off first: abort() can emit disconnected, which would run forget and erase from
            // the deque being walked.
            socket->disconnect(this);
            socket->abort();
        }
}

QString HttpConnectionPool::originOf(const QString &scheme, const QString &host, int port)
{
    return scheme.toLower() + QStringLiteral("://") + host.toLower() + QLatin1Char(':') + QString::number(port);
}

QSslSocket *HttpConnectionPool::take(const QString &origin)
{
    auto found = m_idle.find(origin);
    while (found != m_idle.end() && !found->second.empty()) {
        // The one given back last goes out first, so the others are left to reach their idle
        // time-out.
        QSslSocket *socket = found->second.back();
        found->second.pop_back();
        socket->disconnect(this);
        // The timer's own connection outlives the disconnect above, and would fire on a socket
        // lent out or given back since.
        delete socket->findChild<QTimer *>(QLatin1String(kIdleTimerName), Qt::FindDirectChildrenOnly);
        socket->setParent(nullptr);
        if (socket->state() == QAbstractSocket::ConnectedState && socket->bytesAvailable() == 0)
            return socket;
        socket->abort();
        socket->deleteLater();
    }
    return nullptr;
}

void HttpConnectionPool::giveBack(const QString &origin, QSslSocket *socket)
{
    std::deque<QSslSocket *> &idle = m_idle[origin];
    if (socket->state() != QAbstractSocket::ConnectedState || socket->bytesAvailable() > 0
        || int(idle.size()) >= IDLE_CONNECTIONS_PER_ORIGIN) {
        socket->abort();
        socket->deleteLater();
        return;
    }
    socket->setParent(this);
    idle.push_back(socket);
    connect(socket, &QAbstractSocket::disconnected, this, [this, socket] { forget(socket); });
    connect(socket, &QAbstractSocket::errorOccurred, this, [this, socket] { forget(socket); });
    // An idle connection has nothing to hear: whatever comes is a close
    // notice or a fault, and would be taken for the next request's answer.
    connect(socket, &QIODevice::readyRead, this, [this, socket] { forget(socket); });
    auto *idleTimer = new QTimer(socket);
    idleTimer->setObjectName(QLatin1String(kIdleTimerName));
    idleTimer->setSingleShot(true);
    connect(idleTimer, &QTimer::timeout, this, [this, socket] { forget(socket); });
    idleTimer->start(m_idleLifetimeMs);
}

void HttpConnectionPool::forget(QSslSocket *socket)
{
    for (auto &origin : m_idle) {
        auto &idle = origin.second;
        const auto at = std::find(idle.begin(), idle.end(), socket);
        if (at == idle.end())
            continue;
        idle.erase(at);
        socket->disconnect(this);
        socket->abort();
        // Deleted later, since forget usually runs inside a signal of this very socket.
        socket->deleteLater();
        return;
    }
}
