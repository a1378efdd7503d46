#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QNetworkRequest>
#include <QString>
#include <QStringList>

class clsVellConnectionManager;

// The two forms of the word-cloud image request and the reading of their
// replies: question mode asks the activity service to draw the question's
// cloud (PNG body); word-list mode posts our own word list to the word-cloud
// service (JSON with a Base64 image and the count of words it could not place).
class clsVellWordDuruvExchange
{
public:
    struct Reply
    {
        QByteArray image;     // PNG bytes; empty when the reply carried none
        int skippedWords = 0; // words the service could not place
        QJsonDocument doc;    // the parsed word-list reply; null in question mode
    };

    // The activity-service path of the question's cloud; the id is
    // percent-encoded so it always stays one path segment.
    static QString questionPath(const QString &questionId, bool withFilter);
    // POST, empty body: bearer token, image accept header and the client tag
    // (when a REST core is given).
    static QNetworkRequest questionRequest(const QString &questionId, bool withFilter, const QString &accessToken,
                                           const clsVellConnectionManager *core);
    // POST of a JSON word list of bodyLength bytes to the word-cloud service.
    static QNetworkRequest wordListRequest(qsizetype bodyLength);

    static Reply parseReply(bool questionMode, const QByteArray &body);

    // "name: value" of every header, credential headers by name only.
    static QStringList headerLogLines(const QNetworkRequest &request);
};
