#pragma once
// Texts that network and thread code builds for requests and log lines.

#include <QNetworkReply>
#include <QString>

#include <string>

class QJsonDocument;
class QJsonObject;
class QUrl;

// The error's enum key ("ContentNotFoundError"), or its number when it has none.
QString networkErrorName(QNetworkReply::NetworkError error);

// The object as compact JSON, as it is (for request bodies).
QString compactJson(const QJsonObject &object);

// The document as compact JSON with every credential removed, each list of
// people (objects that hold a name or an address) told by its size only,
// cut at the bound of text from outside.
QString scrubbedJson(const QJsonDocument &doc);
// The document with each list of people told by its size only.
QJsonDocument withoutRosters(const QJsonDocument &doc);

// A live event's data as a line written for every event holds it: every
// credential removed, each list of people told by its size, each person's
// name or address told by its length, control characters escaped and cut at
// MAX_EVENT_DATA_CHARS, so ten thousand answers never copy their payloads
// or a student's name into the log. Data that is not JSON is cut as text.
constexpr qsizetype MAX_EVENT_DATA_CHARS = 256;
// An event's name and channel, cut the same way.
constexpr qsizetype MAX_EVENT_NAME_CHARS = 128;
QString eventDataForLog(const QByteArray &data);
QString eventDataForLog(const QJsonDocument &doc);

// Text or bytes from the cloud or a peer as a log line may hold them: every
// credential removed, control characters escaped, cut at the bound
// (OutsideText::forLog).
QString loggedOutsideText(const QString &text);
QString loggedOutsideText(const QByteArray &bytes);

// A failed reply's error text: it carries the server's reason phrase, so it
// is outside text too.
QString loggedReplyError(const QNetworkReply &reply);

// What a reply holds without its values: the number of members, their names,
// and the length of each text. For documents whose values name a person or
// carry an e-mail address (a profile), which no log line may hold.
QString jsonShape(const QJsonObject &object);

// The URL's text as sent (fully encoded) with credential values emptied. Log
// URLs through this, not through url.toString(), whose decoded blanks end a
// credential value early.
QString scrubbedUrl(const QUrl &url);

// A library's UTF-8 string as text.
QString fromUtf8(const std::string &text);

// The calling thread's identity in hexadecimal.
QString currentThreadHex();
