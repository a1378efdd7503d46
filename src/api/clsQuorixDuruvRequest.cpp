#include "api/clsQuorixDuruvRequest.h"

#include "api/clsVellEndpointTable.h"

const QString clsQuorixDuruvRequest::JSON_CONTENT_MD5 = QStringLiteral("Content-MD5");
const QString clsQuorixDuruvRequest::JSON_CONTENT_TYPE = QStringLiteral("Content-Type");
const QString clsQuorixDuruvRequest::JSON_CONTENT_LENGTH = QStringLiteral("Content-Length");
const QString clsQuorixDuruvRequest::JSON_DATEMS = QStringLiteral("datems");
const QString clsQuorixDuruvRequest::JSON_METHOD = QStringLiteral("method");
const QString clsQuorixDuruvRequest::JSON_REQUEST_ID = QStringLiteral("request-id");
const QString clsQuorixDuruvRequest::JSON_RESOURCE = QStringLiteral("resource");
const QString clsQuorixDuruvRequest::JSON_STATUS = QStringLiteral("status");
const QString clsQuorixDuruvRequest::JSON_WS_VERSION = QStringLiteral("ws-version");

clsQuorixDuruvRequest::clsQuorixDuruvRequest()
{
    m_envelope.insert(JSON_WS_VERSION, clsVellEndpointTable::VELL_API_WS_VER_HEADER_VALUE);
}

void clsQuorixDuruvRequest::setContentMD5(const QString &contentMD5)
{
    m_envelope.insert(JSON_CONTENT_MD5, contentMD5);
}

void clsQuorixDuruvRequest::setContentType(const QString &contentType)
{
    m_envelope.insert(JSON_CONTENT_TYPE, contentType);
}

void clsQuorixDuruvRequest::setContentLength(int contentLength)
{
    m_envelope.insert(JSON_CONTENT_LENGTH, QString::number(contentLength));
}

void clsQuorixDuruvRequest::setDateMS(const QString &dateMS)
{
    m_envelope.insert(JSON_DATEMS, dateMS);
}

void clsQuorixDuruvRequest::setMethod(const QString &method)
{
    m_envelope.insert(JSON_METHOD, method);
}

void clsQuorixDuruvRequest::setRequestId(const QString &requestId)
{
    m_envelope.insert(JSON_REQUEST_ID, requestId);
}

void clsQuorixDuruvRequest::setResource(const QJsonArray &resource)
{
    m_envelope.insert(JSON_RESOURCE, resource);
}

void clsQuorixDuruvRequest::setStatus(const QString &status)
{
    m_envelope.insert(JSON_STATUS, status);
}

QByteArray clsQuorixDuruvRequest::toJson(QJsonDocument::JsonFormat format) const
{
    return QJsonDocument(m_envelope).toJson(format);
}
