#pragma once
// A reply to an http: or https: request, read over HTTP/1.1 on the thread
// that asked for it. Qt's own reader takes the status line and headers in
// its network thread without any bound and tells nothing until they end; an
// endless header block then grows memory at link speed, and over plain HTTP
// its thread never comes back to hear an abort. Here the head is read as it
// comes, counted against a bound, and a deadline or an abort on the caller's
// thread ends the reply at once, headers or body.
//
// It behaves as Qt's reply does for what the application uses: the same
// request headers (Host, User-Agent, Accept-Language, Accept-Encoding with
// transparent gzip and deflate), the same errors and error texts for a status
// and for a failed connection, the same signals in the same order, redirects
// followed under the redirect policy and the request's redirect limit, and
// connections kept alive between requests to the same origin (a pool).
// Cookies go through the manager's cookie jar as Qt's reply sends them.
//
// Everything runs on the thread of the manager that made it, through its
// event loop: no signal is emitted from within the call that made it.

#include <QHash>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QSslConfiguration>
#include <QSslError>

#include <deque>
#include <functional>
#include <memory>

class HttpConnectionPool;
class QSslSocket;
class QTimer;

class HttpReply : public QNetworkReply
{
    Q_OBJECT
public:
    struct Bounds
    {
        qint64 headerBytes = 0; // status line and header lines, their line ends included
        // Called when the head passes its bound; expected to abort the reply.
        std::function<void(HttpReply *)> headPastBound;
    };

    // Whether this reply serves a request of that scheme.
    static bool serves(const QUrl &url);

    HttpReply(QNetworkAccessManager *manager, HttpConnectionPool *pool, QNetworkAccessManager::Operation op,
              const QNetworkRequest &request, QIODevice *outgoingData, Bounds bounds);
    ~HttpReply() override;

    void abort() override;
    void close() override;
    void ignoreSslErrors() override;
    qint64 bytesAvailable() const override;
    bool isSequential() const override { return true; }
    void setReadBufferSize(qint64 size) override;

protected:
    qint64 readData(char *data, qint64 maxSize) override;
    void ignoreSslErrorsImplementation(const QList<QSslError> &errors) override;
    void setSslConfigurationImplementation(const QSslConfiguration &configuration) override;
    void sslConfigurationImplementation(QSslConfiguration &configuration) const override;

private:
    class Inflater;
    enum class Stage { Waiting, Connecting, Head, Body, Done };
    enum class Framing { None, Length, Chunked, UntilClose };
    enum class ChunkStage { Size, Data, DataEnd, Trailer };

    // Bytes in the pieces they came in, read front to back: a piece goes in
    // shared, not copied, and reading the front moves nothing.
    class Pieces
    {
    public:
        void append(const QByteArray &bytes, qsizetype from, qsizetype to);
        qint64 read(char *data, qint64 maxSize);
        qint64 size() const { return m_size; }
        void clear();

    private:
        struct Piece
        {
            QByteArray bytes;
            qsizetype from;
            qsizetype to;
        };
        std::deque<Piece> m_pieces;
        qint64 m_size = 0;
    };

    void takeOutgoingData();
    void start();
    void connectSocket();
    void sendRequest();
    QByteArray requestHead() const;
    void onReadyRead();
    // Takes what the socket holds and parses it; `all` even past the read buffer.
    void pull(bool all);
    qsizetype pieceLeft() const { return m_piece.size() - m_pieceAt; }
    // Bytes of the next line so far, its end included when the piece holds
    // it: what earlier pieces left unfinished and this piece up to the end.
    qint64 nextLineBytes() const;
    // The next line without its line end, or false when the piece ends first
    // (what it held is kept for the next piece).
    bool takeLine(QByteArray &line);
    void readHead();
    bool readHeadLine(const QByteArray &line);
    void headEnded();
    void readBody();
    // Bytes `from` to `to` of the piece, the body's; the piece is held by value
    // as a caller's handler may drop the reply's own.
    void takeBody(QByteArray piece, qsizetype from, qsizetype to);
    void keep(const QByteArray &bytes, qsizetype from, qsizetype to);
    void bodyEnded();
    bool followRedirect();
    void onSocketError();
    void onDisconnected();
    void failWith(NetworkError code, const QString &text, bool finishNow = false);
    void finishReply();
    void transferred();
    void releaseSocket(bool reusable);
    bool canRetryOnFreshConnection() const;
    void clearHeaders();
    void setGatheredHeaders();
    QString socketErrorText(NetworkError code) const;
    qint64 unread() const { return m_buffer.size(); }

    QPointer<QNetworkAccessManager> m_manager;
    QPointer<HttpConnectionPool> m_pool;
    QNetworkAccessManager::Operation m_operation;
    QByteArray m_verb;
    QByteArray m_body;
    QPointer<QIODevice> m_outgoing;
    bool m_outgoingComplete = true;
    Bounds m_bounds;
    QNetworkRequest::RedirectPolicy m_redirectPolicy;
    int m_redirectsLeft = 0;
    QSslConfiguration m_sslConfiguration;
    bool m_ignoreAllSslErrors = false;
    QList<QSslError> m_sslErrorsToIgnore;

    QSslSocket *m_socket = nullptr;
    QString m_origin;
    bool m_socketReused = false;
    bool m_retried = false;
    Stage m_stage = Stage::Waiting;
    qint64 m_headSent = 0;
    qint64 m_bodySent = 0;
    qint64 m_writePending = 0;
    bool m_pullQueued = false; // a read of the socket waits for the event loop

    QByteArray m_piece;        // the last read from the socket, parsed in place
    qsizetype m_pieceAt = 0;   // where its parsing is
    QByteArray m_line;         // a head or chunk line the last pieces left unfinished
    qint64 m_headBytes = 0;    // of this answer's head so far
    bool m_statusSeen = false; // of this answer (a 1xx answer starts another)
    int m_status = 0;
    int m_minorVersion = 1;
    QList<QByteArray> m_headerKeys;                    // set on the reply, cleared for the next answer
    QList<QPair<QByteArray, QByteArray>> m_headValues; // of the head being read, each key once
    QHash<QByteArray, qsizetype> m_headerIndex;        // a key, lower case, to its place in m_headValues
    QByteArray m_lastHeaderKey;                        // lower case, of a folded continuation line
    bool m_peerCloses = false;
    Framing m_framing = Framing::None;
    qint64 m_bodyLeft = 0; // Length: of the body; Chunked: of the chunk
    ChunkStage m_chunkStage = ChunkStage::Size;
    std::unique_ptr<Inflater> m_inflater;
    bool m_discardBody = false; // a redirect's body, or the first answer of an authentication challenge
    qint64 m_bodyTotal = -1;    // announced (decoded length unknown when compressed)
    qint64 m_received = 0;      // decoded body bytes
    Pieces m_buffer;            // decoded, for the caller
    QTimer *m_startTimer = nullptr;
    // The request's transfer time-out, as Qt's reply keeps it: restarted by
    // every byte of the body either way, not by the head.
    QTimer *m_transferTimer = nullptr;
};
