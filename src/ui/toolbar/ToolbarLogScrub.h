#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QString>

// The log form of what the toolbars log: flags read "true" or "false", and
// what the live events carry (documents, session frames and URLs) loses its
// credentials through the connection layer's scrubbing, lists of people are
// told by their size, and every http(s) URL in it loses its query string and
// fragment, where signed URLs keep their signatures. Stateless; any thread.
class ToolbarLogScrub
{
public:
    static QString text(const QString &text);
    static QString bytes(const QByteArray &bytes);
    // Compact JSON; "null" for a null document.
    static QString document(const QJsonDocument &doc);
    static QString value(const QJsonValue &value);
    static const char *flag(bool value) { return value ? "true" : "false"; }

    ToolbarLogScrub() = delete;
};
