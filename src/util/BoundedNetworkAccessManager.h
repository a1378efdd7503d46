#pragma once
// The network access manager every request of the application goes through.
// Each answer is read within a size bound and an overall deadline: an answer
// whose announced length or whose bytes pass the bound, whose headers pass
// the header bound, or that has not ended by the deadline, is aborted at once,
// so its caller sees the failed request it handles already
// (QNetworkReply::OperationCanceledError) and memory never grows with an
// answer's length. The deadline runs from the request's start, headers
// included, and, unlike QNetworkRequest::setTransferTimeout, no byte restarts
// it. http: and https: requests are read by a reply of our own (HttpReply) on
// the manager's thread, which counts the status line and headers as they come:
// Qt's own reads a header block in its network thread without a bound and,
// over plain HTTP, without ever hearing an abort. Other schemes stay Qt's.
// Requests follow no redirect to another origin (scheme, host and port)
// unless they name a redirect policy of their own, and a few redirects at
// most; a refused redirect ends the request with
// QNetworkReply::InsecureRedirectError, one too many with
// QNetworkReply::TooManyRedirectsError.
//
// A request may carry its own bound and deadline (a download of a package);
// otherwise the manager's defaults apply, and the deadline is never shorter
// than the request's own transfer time-out. The reply is armed on the
// manager's thread when the request is made, and handled on that thread.

#include <QNetworkAccessManager>
#include <QNetworkRequest>

class HttpConnectionPool;
class QNetworkReply;

class BoundedNetworkAccessManager : public QNetworkAccessManager
{
    Q_OBJECT
public:
    // A JSON document of a lecture-sized class fits with room to spare.
    static constexpr qint64 DEFAULT_ANSWER_LIMIT_BYTES = Q_INT64_C(16) * 1024 * 1024;
    static constexpr int DEFAULT_ANSWER_DEADLINE_MS = 120000;
    // The cloud moves an address once, maybe twice; a loop of redirects
    // ends here instead of after Qt's fifty.
    static constexpr int REDIRECT_LIMIT = 5;
    // The cloud's headers take a few hundred bytes; a cookie or two more.
    static constexpr qint64 HEADER_LIMIT_BYTES = 64 * 1024;

    explicit BoundedNetworkAccessManager(QObject *parent = nullptr);

    // Bound and deadline of the requests that carry none of their own.
    void setDefaultAnswerLimit(qint64 bytes) { m_defaultLimitBytes = bytes; }
    void setDefaultAnswerDeadline(int ms) { m_defaultDeadlineMs = ms; }
    qint64 defaultAnswerLimit() const { return m_defaultLimitBytes; }
    int defaultAnswerDeadline() const { return m_defaultDeadlineMs; }

    // A bound and a deadline for this one request.
    static void setAnswerLimit(QNetworkRequest &request, qint64 bytes);
    static void setAnswerDeadline(QNetworkRequest &request, int ms);

    enum class Cut {
        None,     // not cut (it may have failed otherwise)
        TooLarge, // its announced length, its bytes or its headers passed their bound
        Deadline, // not whole by its deadline
    };
    // Why the reply was aborted here, if it was.
    static Cut cutOf(const QNetworkReply *reply);

protected:
    QNetworkReply *createRequest(Operation op, const QNetworkRequest &request, QIODevice *outgoingData) override;

private:
    void arm(QNetworkReply *reply, qint64 limitBytes, int deadlineMs) const;

    HttpConnectionPool *m_pool;
    qint64 m_defaultLimitBytes = DEFAULT_ANSWER_LIMIT_BYTES;
    int m_defaultDeadlineMs = DEFAULT_ANSWER_DEADLINE_MS;
};
