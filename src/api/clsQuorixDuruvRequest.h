#pragma once

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// The envelope of one cloud request (method, resource, content type, length
// and digest, time, request id, status) as a JSON object. Its member names
// follow the leader of the session socket's binary messages. It computes
// nothing: every value comes from its user. The QJsonDocument base stays empty.
class clsQuorixDuruvRequest : public QJsonDocument
{
public:
    static const QString JSON_CONTENT_MD5;
    static const QString JSON_CONTENT_TYPE;
    static const QString JSON_CONTENT_LENGTH;
    static const QString JSON_DATEMS;
    static const QString JSON_METHOD;
    static const QString JSON_REQUEST_ID;
    static const QString JSON_RESOURCE;
    static const QString JSON_STATUS;
    static const QString JSON_WS_VERSION;

    // Starts with the one member "ws-version", the socket protocol version.
    clsQuorixDuruvRequest();

    // Each setter inserts its member, replacing an earlier value.
    void setContentMD5(const QString &contentMD5);
    void setContentType(const QString &contentType);
    // Stored as decimal text, not as a JSON number.
    void setContentLength(int contentLength);
    void setDateMS(const QString &dateMS);
    void setMethod(const QString &method);
    void setRequestId(const QString &requestId);
    void setResource(const QJsonArray &resource);
    void setStatus(const QString &status);

    // UTF-8 JSON text of the envelope, members in key order.
    QByteArray toJson(QJsonDocument::JsonFormat format = QJsonDocument::Indented) const;

private:
    QJsonObject m_envelope;
};
