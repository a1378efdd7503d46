#include "api/clsVellConnectionManager.h"

#include "util/qxlog.h"

#include <QCryptographicHash>
#include <QLocale>
#include <QMessageAuthenticationCode>
#include <QMutexLocker>

// The headers each request carries, by service and content type, and the
// signature of a signed request.

using VCM = clsVellConnectionManager;

namespace {

const QString kJsonUtf8ContentType = QStringLiteral("application/json; charset=UTF-8");
const QString kApiKeyScheme = QStringLiteral("ApiKey ");
const QString kBearerScheme = QStringLiteral("Bearer ");

// Standard header names the builder sets besides the cloud's own.
const QByteArray kAcceptHeader = QByteArrayLiteral("Accept");
const QByteArray kContentTypeHeader = QByteArrayLiteral("Content-Type");
const QByteArray kContentLengthHeader = QByteArrayLiteral("Content-Length");
const QByteArray kDateHeader = QByteArrayLiteral("Date");

QByteArray local8(const QString &text)
{
    return text.toLocal8Bit();
}

QByteArray hexToBytes(const QString &text)
{
    return QByteArray::fromHex(QString(text).remove(QLatin1Char('-')).toUtf8());
}

} // namespace

QString VCM::jsToUTCString() const
{
    return QLocale(QLocale::English).toString(m_clock().toUTC(), QStringLiteral("ddd, dd MMM yyyy HH:mm:ss"))
           + QStringLiteral(" GMT");
}

void VCM::addCommonHeadersToNewApiService(QNetworkRequest *pVarNetRequestPtr, bool, bool, QString, unsigned long,
                                          QString, QString, int) const
{
    if (pVarNetRequestPtr)
        pVarNetRequestPtr->setRawHeader(local8(VELL_API_CLIENT_TAG_NAME),
                                        local8(VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
}

void VCM::addVellHeadersTo(QNetworkRequest *pVarNetRequestPtr, bool withContent, bool withSecretKey, QString method,
                           unsigned long bodyLength, QString contentType, QString token, int apiServiceType) const
{
    qCDebug(qxCategory) << Q_FUNC_INFO << "apiServiceType=" << apiServiceType;
    if (!pVarNetRequestPtr) {
        qCCritical(qxCategory) << Q_FUNC_INFO << "pVarNetRequestPtr is NULL.";
        return;
    }
    QNetworkRequest &request = *pVarNetRequestPtr;
    const auto setClientTag = [&request] {
        request.setRawHeader(local8(VELL_API_CLIENT_TAG_NAME), local8(VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
    };
    const QByteArray authorization = local8(VELL_API_HEADER_NAME_AUTHORIZATION);

    // Services 0 to 3 carry their own bearer authorisation; negative
    // types take the full set.
    if (apiServiceType >= 0 && apiServiceType < 4) {
        setClientTag();
        return;
    }
    if (apiServiceType == 7)
        request.setRawHeader(local8(VELL_API_HEADER_COURSE_ROLE_TYPE_NAME),
                             local8(VELL_API_HEADER_COURSE_ROLE_TYPE_VALUE_INSTRUCTOR));
    // The authentication proxy's login: no authorisation at all.
    if (contentType == MIME_APPLICATION_PUSHER_AUTH_TOKENV1_JSON) {
        request.setRawHeader(kContentTypeHeader, local8(contentType));
        setClientTag();
        return;
    }
    if (contentType == MIME_APPLICATION_PUSHER_AUTH_X) {
        request.setRawHeader(kContentTypeHeader, local8(contentType));
        request.setRawHeader(authorization, local8(kBearerScheme + token));
        setClientTag();
        return;
    }
    if (!contentType.isEmpty()) {
        const QString accept = contentType.startsWith(MIME_APPLICATION_REQUEST_PREFIX, Qt::CaseSensitive)
                                   ? MIME_APPLICATION_RETURN_GENERIC
                                   : contentType;
        request.setRawHeader(kAcceptHeader, local8(accept));
        qCDebug(qxCategory).noquote() << "addVellHeadersTo: Accept=" << accept;
    }
    request.setRawHeader(authorization, local8(token.isEmpty() ? kApiKeyScheme + AUTH_APIKEY : kBearerScheme + token));
    if (withContent) {
        request.setRawHeader(kContentTypeHeader, local8(kJsonUtf8ContentType));
        qCDebug(qxCategory).noquote() << "addVellHeadersTo: Content-Type=" << kJsonUtf8ContentType;
    }
    if (withSecretKey)
        signRequest(pVarNetRequestPtr, method, bodyLength, contentType, token);
    else
        setClientTag();

    // Credential headers stay out of the listing.
    const QList<QByteArray> names = request.rawHeaderList();
    for (int i = 0; i < names.size(); ++i) {
        if (isCredentialName(QString::fromLatin1(names.at(i))))
            continue;
        qCDebug(qxCategory).noquote() << QStringLiteral("%1:%2:%3")
                                             .arg(i)
                                             .arg(QString::fromLatin1(names.at(i)),
                                                  QString::fromLocal8Bit(request.rawHeader(names.at(i))));
    }
}

void VCM::signRequest(QNetworkRequest *request, const QString &method, unsigned long bodyLength,
                      const QString &contentType, const QString &token) const
{
    QString userId;
    QString secretKey;
    {
        QMutexLocker lock(&m_credentialMutex);
        userId = m_userId;
        secretKey = m_secretKey;
    }

    const QString date = jsToUTCString();
    request->setRawHeader(kDateHeader, local8(date));
    const QString toSign = method + QStringLiteral(",,") + contentType + QLatin1Char(',')
                           + (bodyLength ? QString::number(bodyLength) : QString()) + QLatin1Char(',') + date;
    qCDebug(qxCategory).noquote() << "authStr=" << toSign;
    const QByteArray key = hexToBytes(secretKey);
    const QByteArray userIdBytes = hexToBytes(userId);
    qCDebug(qxCategory).noquote() << "Userid:" << QString::fromLatin1(userIdBytes.toHex());
    const QByteArray mac = QMessageAuthenticationCode::hash(toSign.toUtf8(), key, QCryptographicHash::Sha1);
    const QString signedValue = m_authSchemePrefix + QString::fromLatin1(userIdBytes.toBase64()) + QLatin1Char(':')
                                + QString::fromLatin1(mac.toBase64());
    if (bodyLength != 0)
        request->setRawHeader(kContentLengthHeader, QByteArray::number(qulonglong(bodyLength)));
    if (!contentType.isEmpty())
        request->setRawHeader(kContentTypeHeader, local8(contentType));
    // With a token the bearer authorisation stays.
    if (token.isEmpty())
        request->setRawHeader(local8(VELL_API_HEADER_NAME_AUTHORIZATION), local8(signedValue));
    if (request->url().scheme().startsWith(QLatin1String("wss"), Qt::CaseSensitive)) {
        request->setRawHeader(local8(VELL_API_WS_ACK_HEADER_NAME), local8(VELL_API_WS_ACK_HEADER_VALUE));
        request->setRawHeader(local8(VELL_API_WS_VER_HEADER_NAME), local8(VELL_API_WS_VER_HEADER_VALUE));
    }
    request->setRawHeader(local8(VELL_API_CLIENT_TAG_NAME), local8(VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER));
}
