#pragma once

#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>

class QNetworkAccessManager;
class QNetworkReply;

// Whose an access token is, as the cloud tells it: the profile of the user
// the token signs in, asked with that token. A token is handed to a class's
// senders only once this has named its user; an answer that is not a
// profile with a user id names nobody.
class clsAccessTokenOwnerLookup : public QObject
{
    Q_OBJECT

public:
    static constexpr int LOOKUP_TIMEOUT_MS = 15000;

    explicit clsAccessTokenOwnerLookup(QObject *parent = nullptr);

    void setTimeoutMs(int ms);

    // `done` runs once on this object's thread with the token's user id, or
    // an empty one when the cloud did not name it (refused, failed,
    // malformed, timed out). A lookup started later drops an earlier one's
    // answer: only the latest question is answered.
    void lookUp(const QString &accessToken, std::function<void(const QString &userId)> done);

    // The user id of a profile answer, empty when it names none.
    static QString userIdOfProfile(const QByteArray &body);

private:
    void finish(QNetworkReply *reply, quint64 lookup);

    QNetworkAccessManager *m_manager = nullptr;
    int m_timeoutMs = LOOKUP_TIMEOUT_MS;
    quint64 m_lookups = 0;
    std::function<void(const QString &)> m_done;
};
