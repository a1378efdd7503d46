#pragma once
// Client-side helpers for the test cloud's own tests: a plain Qt HTTP client
// and the desktop client's request signature, computed here with Qt's own
// primitives so the cloud's verifier is checked against a second implementation.

#include <QByteArray>
#include <QCryptographicHash>
#include <QDateTime>
#include <QList>
#include <QLocale>
#include <QMap>
#include <QMessageAuthenticationCode>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSignalSpy>
#include <QSslError>
#include <QString>

namespace testcloudtest {

inline const QByteArray CLIENT_TAG = "QUORIX/INSTRUCTOR-DESKTOP/8.1.0.17/MAC_OS/23.4.0";

inline QByteArray uuidBytes(const QString &uuid)
{
    return QByteArray::fromHex(QString(uuid).remove(QLatin1Char('-')).toUtf8());
}

// "Tue, 05 Mar 2024 14:03:09 GMT"
inline QString httpDate(const QDateTime &when)
{
    return QLocale(QLocale::English).toString(when.toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
           + QStringLiteral(" GMT");
}

// "PLVR " base64(user id bytes) ":" base64(HMAC-SHA1 over
// "method,,content type,length,date" keyed with the secret key's bytes).
inline QByteArray signedAuthorization(const QString &method, const QString &contentType, qint64 length,
                                      const QString &date, const QString &userId, const QString &secretKey)
{
    const QString toSign = method + QStringLiteral(",,") + contentType + QLatin1Char(',')
                           + (length ? QString::number(length) : QString()) + QLatin1Char(',') + date;
    const QByteArray mac =
        QMessageAuthenticationCode::hash(toSign.toUtf8(), uuidBytes(secretKey), QCryptographicHash::Sha1);
    return QByteArrayLiteral("PLVR ") + uuidBytes(userId).toBase64() + ':' + mac.toBase64();
}

struct HttpResult
{
    bool finished = false;
    QNetworkReply::NetworkError error = QNetworkReply::NoError;
    int status = 0; // 0 when no status line arrived
    QByteArray body;
    QMap<QByteArray, QByteArray> headers;
    QList<QSslError> sslErrors;
};

inline void noProxy(QNetworkAccessManager &nam)
{
    nam.setProxy(QNetworkProxy(QNetworkProxy::NoProxy));
}

// Sends and waits for the reply; the bound only guards against a hang.
inline HttpResult send(QNetworkAccessManager &nam, const QNetworkRequest &request, const QByteArray &verb,
                       const QByteArray &body = {})
{
    HttpResult result;
    QNetworkReply *reply = body.isEmpty() && verb != "POST" ? nam.sendCustomRequest(request, verb)
                                                            : nam.sendCustomRequest(request, verb, body);
    QObject::connect(reply, &QNetworkReply::sslErrors,
                     [&result](const QList<QSslError> &errors) { result.sslErrors += errors; });
    QSignalSpy done(reply, &QNetworkReply::finished);
    result.finished = reply->isFinished() || done.wait(60000);
    result.error = reply->error();
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    result.status = status.isValid() ? status.toInt() : 0;
    if (reply->isOpen())
        result.body = reply->readAll();
    for (const auto &pair : reply->rawHeaderPairs())
        result.headers.insert(pair.first.toLower(), pair.second);
    delete reply;
    return result;
}

} // namespace testcloudtest
