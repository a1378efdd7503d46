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

    // How the cloud answered: it named the token's user, it refused the
    // token itself (the answer will not change), or the answer said nothing
    // (failed, malformed, timed out: asking again may name the user).
    enum class Answer { Named, TokenRefused, NoAnswer };

    // `done` runs once on this object's thread with the token's user id, or
    // an empty one when the cloud did not name it, and how it answered. A
    // lookup started later drops an earlier one's answer: only the latest
    // question is answered.
    void lookUp(const QString &accessToken, std::function<void(const QString &userId, Answer answer)> done);

    // The user id of a profile answer, empty when it names none.
    static QString userIdOfProfile(const QByteArray &body);

    // Whether two user ids name the same user as the cloud compares them: a
    // UUID in any letter case, any other id exactly.
    static bool sameUser(const QString &a, const QString &b);

private:
    void finish(QNetworkReply *reply, quint64 lookup);

    QNetworkAccessManager *m_manager = nullptr;
    int m_timeoutMs = LOOKUP_TIMEOUT_MS;
    quint64 m_lookups = 0;
    std::function<void(const QString &, Answer)> m_done;
};
