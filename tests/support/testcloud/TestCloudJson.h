/*
 * Carries JSON between the std::string bodies of requests and replies and Qt's JSON types.
 * parseObject() reads a request's body, the compact() overloads write a reply's without extra
 * white space, and badBody() goes through refuse(), which is defined in TestCloudMeeting.cpp.
 */
#pragma once
// Small JSON helpers the test cloud's services share.

#include "support/testcloud/TestCloudReply.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QString>

#include <string>

namespace testcloud {

inline QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

inline std::string compact(const QJsonDocument &doc)
{
    return doc.toJson(QJsonDocument::Compact).toStdString();
}

inline std::string compact(const QJsonObject &object)
{
    return compact(QJsonDocument(object));
}

inline std::string compact(const QJsonArray &array)
{
    return compact(QJsonDocument(array));
}

// A refusal carrying the cloud's error document.
TestCloudReply refuse(int status, const std::string &code, const std::string &description);

inline TestCloudReply badBody(const std::string &description)
{
    return refuse(400, "BAD_REQUEST", description);
}

// Returns false for text that does not parse and for a top-level value that is not an object, such
// as [1]; `object` is then left untouched.
inline bool parseObject(const std::string &body, QJsonObject &object)
{
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(body), &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return false;
    object = doc.object();
    return true;
}

} // namespace testcloud
