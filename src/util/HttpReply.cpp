/*
 * Carries out one HTTP/1.1 exchange over a QSslSocket and presents it as a QNetworkReply. Control
 * runs start, connectSocket, sendRequest, then pull, which feeds each piece read from the socket
 * to readHead or readBody until bodyEnded finishes the reply, fails it or follows a redirect by
 * calling start again. m_stage says which step is due, and Done stops all of them. Signals are
 * emitted from deep inside the parsing and a handler may abort or delete the reply, so a QPointer
 * and m_stage are checked after an emit before members are used again.
 */
#include "util/HttpReply.h"

#include "util/HttpConnectionPool.h"

#include <QCoreApplication>
#include <QLocale>
#include <QNetworkCookie>
#include <QNetworkCookieJar>
#include <QSslSocket>
#include <QTimer>

#include <zlib.h>

#include <algorithm>

namespace {

// What the socket holds unread, and so what one read takes from it at most:
// bytes are taken as they are parsed, so an endless answer never gathers.
constexpr qint64 kSocketReadBufferBytes = 256 * 1024;
// Also the step by which decoded output grows between two chances to stop, so it sets how far past
// a bound a body can unpack.
constexpr int kInflatePieceBytes = 64 * 1024;
// A chunk-size line is a hexadecimal number and perhaps an extension.
constexpr int kChunkSizeLineBytes = 1024;

// The contexts passed in, such as QHttp, are Qt's own, so texts that Qt's catalogues translate
// come out translated here too.
QString translated(const char *context, const char *text)
{
    return QCoreApplication::translate(context, text);
}

// 304 is left out on purpose: it answers a conditional request and sends nobody elsewhere.
bool isRedirectStatus(int status)
{
    return status == 301 || status == 302 || status == 303 || status == 305 || status == 307 || status == 308;
}

// Expects the scheme in lower case, as its callers pass it; whatever is not https gets 80.
int defaultPort(const QString &scheme)
{
    return scheme == QLatin1String("https") ? 443 : 80;
}

// Called for statuses from 400 up. Codes without a case of their own fall into two groups: 502
// gives UnknownServerError, 429 gives UnknownContentError.
QNetworkReply::NetworkError errorOfStatus(int status)
{
    switch (status) {
    case 400:
    case 418:
        return QNetworkReply::ProtocolInvalidOperationError;
    case 401:
        return QNetworkReply::AuthenticationRequiredError;
    case 403:
        return QNetworkReply::ContentAccessDenied;
    case 404:
        return QNetworkReply::ContentNotFoundError;
    case 405:
        return QNetworkReply::ContentOperationNotPermittedError;
    case 407:
        return QNetworkReply::ProxyAuthenticationRequiredError;
    case 409:
        return QNetworkReply::ContentConflictError;
    case 410:
        return QNetworkReply::ContentGoneError;
    case 500:
        return QNetworkReply::InternalServerError;
    case 501:
        return QNetworkReply::OperationNotImplementedError;
    case 503:
        return QNetworkReply::ServiceUnavailableError;
    default:
        return status > 500 ? QNetworkReply::UnknownServerError : QNetworkReply::UnknownContentError;
    }
}

QByteArray verbOf(QNetworkAccessManager::Operation op, const QNetworkRequest &request)
{
    switch (op) {
    case QNetworkAccessManager::HeadOperation:
        return QByteArrayLiteral("HEAD");
    case QNetworkAccessManager::GetOperation:
        return QByteArrayLiteral("GET");
    case QNetworkAccessManager::PutOperation:
        return QByteArrayLiteral("PUT");
    case QNetworkAccessManager::PostOperation:
        return QByteArrayLiteral("POST");
    case QNetworkAccessManager::DeleteOperation:
        return QByteArrayLiteral("DELETE");
    default:
        // A custom operation carries its verb as a request attribute.
        return request.attribute(QNetworkRequest::CustomVerbAttribute).toByteArray();
    }
}

// The language header Qt's reply sends.
QByteArray acceptLanguage()
{
    // "de_DE" becomes "de-DE,en,*", while "en_US" becomes "en-US,*", as English need not be named
    // twice.
    const QString locale = QLocale::system().name().replace(QLatin1Char('_'), QLatin1Char('-'));
    if (locale == QLatin1String("C"))
        return QByteArrayLiteral("en,*");
    if (locale.startsWith(QLatin1String("en-")))
        return (locale + QLatin1String(",*")).toLatin1();
    return (locale + QLatin1String(",en,*")).toLatin1();
}

} // namespace

// A gzip or deflate body decoded as it comes, a piece at a time, so a small
// answer that unpacks to gigabytes reaches the bound a piece past it. Each
// piece is decoded into a fresh array of its own that goes to the caller as
// it is, never copied again.
class HttpReply::Inflater
{
public:
    explicit Inflater(bool gzip)
        : m_gzip(gzip)
    {
        // Adding 32 to the window bits lets zlib tell a gzip header from a zlib one by itself, so
        // one set-up serves both encodings.
        m_ok = inflateInit2(&m_stream, 32 + MAX_WBITS) == Z_OK;
    }
    ~Inflater() { inflateEnd(&m_stream); }
    // zlib's internal state belongs to this one z_stream; a copy would end the same state twice.
    Inflater(const Inflater &) = delete;
    Inflater &operator=(const Inflater &) = delete;

    // Gives each decoded piece to `take`, which returns false to stop.
    // False with error() set when the bytes are not what they claim.
    bool feed(const char *in, qsizetype size, const std::function<bool(const QByteArray &)> &take)
    {
        if (!m_ok)
            return false;
        if (!m_gzip && !m_triedRaw && m_stream.total_out == 0)
            m_unwrapped.append(in, size); // until the first byte comes out, in case it must be read again
        m_stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(in));
        m_stream.avail_in = uInt(size);
        while (m_stream.avail_in > 0) {
            if (m_ended) {
                // Another gzip member follows, as some servers send.
                inflateReset(&m_stream);
                // Reset only when more input is there, so a stream that simply ends leaves nothing
                // half begun.
                m_ended = false;
            }
            if (m_out.isEmpty())
                m_out = QByteArray(kInflatePieceBytes, Qt::Uninitialized);
            m_stream.next_out = reinterpret_cast<Bytef *>(m_out.data());
            m_stream.avail_out = uInt(m_out.size());
            const int result = inflate(&m_stream, Z_NO_FLUSH);
            if (result == Z_DATA_ERROR && !m_gzip && !m_triedRaw && m_stream.total_out == 0) {
                // Some servers send "deflate" without its zlib wrapping.
                m_triedRaw = true;
                // These bytes include the current input, appended above, so nothing is lost by
                // starting over. They are moved into a local because the nested feed reads from
                // them while m_unwrapped is free to change.
                const QByteArray all = std::exchange(m_unwrapped, QByteArray());
                inflateEnd(&m_stream);
                m_stream = z_stream{};
                m_ok = inflateInit2(&m_stream, -MAX_WBITS) == Z_OK;
                // Nests once at most: m_triedRaw is set, so a second data error falls through to
                // the failure below.
                return feed(all.constData(), all.size(), take);
            }
            if (result != Z_OK && result != Z_STREAM_END && result != Z_BUF_ERROR) {
                m_error = QString::fromLatin1(m_stream.msg ? m_stream.msg : "invalid data");
                return false;
            }
            const qsizetype produced = m_out.size() - qsizetype(m_stream.avail_out);
            // A stop asked for by `take` returns false as well, with no error text; takeBody tells
            // the two apart by looking at the stage first.
            if (produced > 0 && !take(decoded(produced)))
                return false;
            if (result == Z_STREAM_END)
                m_ended = true;
            else if (result == Z_BUF_ERROR && produced == 0)
                break;
        }
        // Once output has come out or the raw form was chosen, the format is settled and the bytes
        // kept for a second try can go.
        if (m_triedRaw || m_stream.total_out > 0)
            m_unwrapped = QByteArray();
        return true;
    }
    QString error() const { return m_error; }

private:
    // The piece decoded into m_out: a full one is handed on as it is, a
    // small one copied to its size, its array kept for the next.
    QByteArray decoded(qsizetype produced)
    {
        // With pieces of 65536 bytes the line is drawn at 32768: 1000 bytes are copied into an
        // array of 1000, 40000 leave in the full array. An array handed on is thus at least half
        // used, and unread pieces hold at most about twice their bytes.
        if (produced < kInflatePieceBytes / 2)
            return QByteArray(m_out.constData(), produced);
        QByteArray piece = std::exchange(m_out, QByteArray());
        piece.truncate(produced);
        return piece;
    }

    z_stream m_stream{};
    bool m_gzip;
    bool m_ok = false;
    // Set at the end of a compressed member; the next input byte, in this feed or a later one,
    // starts another member.
    bool m_ended = false;
    bool m_triedRaw = false;
    // Input kept while a "deflate" body may still turn out to lack its zlib wrapping; unused for
    // gzip.
    QByteArray m_unwrapped;
    QByteArray m_out; // the array the next piece is decoded into
    QString m_error;
};

// Queues the range [from, to) of an array. An empty range is dropped, and m_size stays the sum of
// the lengths queued.
void HttpReply::Pieces::append(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    if (from >= to)
        return;
    m_pieces.push_back({bytes, from, to});
    m_size += to - from;
}

// Copies across piece borders. With pieces of 10 and 20 bytes, a read of 15 takes the first whole
// and 5 of the second, whose `from` moves on by 5, and leaves m_size at 15.
qint64 HttpReply::Pieces::read(char *data, qint64 maxSize)
{
    qint64 taken = 0;
    while (taken < maxSize && !m_pieces.empty()) {
        Piece &front = m_pieces.front();
        const qsizetype n = qsizetype(std::min<qint64>(maxSize - taken, front.to - front.from));
        std::copy_n(front.bytes.constData() + front.from, n, data + taken);
        front.from += n;
        taken += n;
        // A piece read to its end is let go here, so memory falls as the caller reads.
        if (front.from == front.to)
            m_pieces.pop_front();
    }
    m_size -= taken;
    return taken;
}

void HttpReply::Pieces::clear()
{
    m_pieces.clear();
    m_size = 0;
}

// Also used by followRedirect, which refuses a target of any other scheme.
bool HttpReply::serves(const QUrl &url)
{
    const QString scheme = url.scheme().toLower();
    return scheme == QLatin1String("http") || scheme == QLatin1String("https");
}

// Prepares the exchange but touches no network: the request's own settings win over the manager's,
// the outgoing data is taken, and a zero timer calls start from the event loop. A null manager is
// allowed and leaves built-in defaults.
HttpReply::HttpReply(QNetworkAccessManager *manager, HttpConnectionPool *pool, QNetworkAccessManager::Operation op,
                     const QNetworkRequest &request, QIODevice *outgoingData, Bounds bounds)
    : QNetworkReply(manager)
    , m_manager(manager)
    , m_pool(pool)
    , m_operation(op)
    , m_verb(verbOf(op, request))
    , m_outgoing(outgoingData)
    , m_bounds(std::move(bounds))
    , m_sslConfiguration(request.sslConfiguration())
{
    setRequest(request);
    setOperation(op);
    setUrl(request.url());
    QIODevice::open(QIODevice::ReadOnly);
    const QVariant policy = request.attribute(QNetworkRequest::RedirectPolicyAttribute);
    m_redirectPolicy = policy.isValid() ? QNetworkRequest::RedirectPolicy(policy.toInt())
                       : manager        ? manager->redirectPolicy()
                                        : QNetworkRequest::NoLessSafeRedirectPolicy;
    m_redirectsLeft = request.maximumRedirectsAllowed();
    takeOutgoingData();
    // The request's time-out comes first, then the manager's; 0 means no timer is made at all,
    // which is why m_transferTimer is tested wherever it is used.
    const int transferTimeoutMs = request.transferTimeout() > 0 ? request.transferTimeout()
                                  : manager                     ? manager->transferTimeout()
                                                                : 0;
    if (transferTimeoutMs > 0) {
        m_transferTimer = new QTimer(this);
        m_transferTimer->setSingleShot(true);
        m_transferTimer->setInterval(transferTimeoutMs);
        connect(m_transferTimer, &QTimer::timeout, this, &HttpReply::abort);
        m_transferTimer->start();
    }
    // As Qt's reply: nothing is told before the caller has the reply.
    m_startTimer = new QTimer(this);
    m_startTimer->setSingleShot(true);
    connect(m_startTimer, &QTimer::timeout, this, [this] {
        // When the outgoing data is still arriving, the timer does nothing and takeOutgoingData's
        // handler starts the request instead.
        if (m_outgoingComplete)
            start();
    });
    m_startTimer->start(0);
}

// A reply deleted halfway has a connection with an unfinished answer on it, so that connection is
// dropped and not pooled.
HttpReply::~HttpReply()
{
    releaseSocket(false);
}

// Gathers the whole body in memory before the request starts, because Content-Length is written
// from its size and a retry must be able to send it again.
void HttpReply::takeOutgoingData()
{
    if (!m_outgoing)
        return;
    m_body = m_outgoing->readAll();
    // A device still being written (a pipe) is read until its announced
    // length or its end.
    const QVariant announced = request().header(QNetworkRequest::ContentLengthHeader);
    // One readAll is enough for a random-access device, for one that announced no length, and for
    // one that has already given all it announced.
    if (!m_outgoing->isSequential() || !announced.isValid() || m_body.size() >= announced.toLongLong())
        return;
    m_outgoingComplete = false;
    // With 100 bytes announced and 40 read at first, this runs at each arrival until m_body holds
    // 100 or the device is at its end.
    auto more = [this, total = announced.toLongLong()] {
        if (!m_outgoing || m_outgoingComplete)
            return;
        m_body += m_outgoing->readAll();
        if (m_body.size() >= total || m_outgoing->atEnd()) {
            m_outgoingComplete = true;
            // If the zero timer is still pending it will find the body complete and start;
            // starting here as well would send the request twice.
            if (m_stage == Stage::Waiting && !m_startTimer->isActive())
                start();
        }
    };
    connect(m_outgoing, &QIODevice::readyRead, this, more);
    connect(m_outgoing, &QIODevice::readChannelFinished, this, more);
}

// Runs for the first request, for each redirect followed and for a retry. The latter two release
// the old socket first, so m_socket is null on entry.
void HttpReply::start()
{
    if (m_stage == Stage::Done)
        return;
    m_stage = Stage::Connecting;
    const QUrl address = url();
    // The default port is filled in, so a URL that spells out 443 for https shares its connections
    // with one that leaves it out.
    m_origin = HttpConnectionPool::originOf(address.scheme(), address.host(),
                                            address.port(defaultPort(address.scheme().toLower())));
    m_socketReused = false;
    if (m_pool && (m_socket = m_pool->take(m_origin))) {
        // Remembered because only a reused connection may be retried when it closes without an
        // answer.
        m_socketReused = true;
        m_socket->setParent(this);
    }
    connectSocket();
}

// Wires the socket to this reply. A pooled socket is already connected and encrypted, so the
// request goes out at once; a new one sends it when its connection, or for https its handshake, is
// done.
void HttpReply::connectSocket()
{
    const QUrl address = url();
    const bool tls = address.scheme().toLower() == QLatin1String("https");
    setAttribute(QNetworkRequest::ConnectionEncryptedAttribute, tls);
    const bool fresh = !m_socket;
    if (fresh) {
        m_socket = new QSslSocket(this);
        m_socket->setReadBufferSize(kSocketReadBufferBytes);
        // Must be set before the handshake begins; later it would have no effect on this
        // connection.
        if (tls)
            m_socket->setSslConfiguration(m_sslConfiguration);
    }
    connect(m_socket, &QIODevice::readyRead, this, &HttpReply::onReadyRead);
    connect(m_socket, &QAbstractSocket::errorOccurred, this, &HttpReply::onSocketError);
    connect(m_socket, &QAbstractSocket::disconnected, this, &HttpReply::onDisconnected);
    connect(m_socket, &QIODevice::bytesWritten, this, [this](qint64 written) {
        // Counts down head and body together. For a head of 200 bytes and a body of 1000, 1200 are
        // pending; after 500 are written 700 remain, so 1000 - 700 = 300 bytes of the body have
        // gone. While the head is still going out the difference is negative and is clamped to 0.
        m_writePending -= written;
        if (m_body.isEmpty() || m_stage != Stage::Head)
            return;
        const qint64 sent = std::clamp(qint64(m_body.size()) - m_writePending, qint64(0), qint64(m_body.size()));
        if (sent > m_bodySent) {
            transferred();
            m_bodySent = sent;
            emit uploadProgress(m_bodySent, m_body.size());
        }
    });
    if (!fresh) {
        sendRequest();
        return;
    }
    if (tls) {
        connect(m_socket, &QSslSocket::sslErrors, this, [this](const QList<QSslError> &errors) {
            // A handler of sslErrors may call ignoreSslErrors, abort or delete the reply. The
            // choice is therefore read after the emit, and still inside the socket's own signal,
            // where ignoring the errors takes effect.
            QPointer<HttpReply> self(this);
            emit sslErrors(errors);
            if (!self || !m_socket)
                return;
            if (m_ignoreAllSslErrors)
                m_socket->ignoreSslErrors();
            else if (!m_sslErrorsToIgnore.isEmpty())
                m_socket->ignoreSslErrors(m_sslErrorsToIgnore);
        });
        connect(m_socket, &QSslSocket::encrypted, this, [this] {
            QPointer<HttpReply> self(this);
            emit encrypted();
            if (self)
                sendRequest();
        });
        // The request waits for encrypted, not connected, so none of it is written before the
        // peer's certificate was checked.
        m_socket->connectToHostEncrypted(address.host(), quint16(address.port(443)));
    } else {
        connect(m_socket, &QAbstractSocket::connected, this, &HttpReply::sendRequest);
        m_socket->connectToHost(address.host(), quint16(address.port(80)));
    }
}

// Builds the request line and headers afresh from the current URL, verb and body, so a redirect or
// retry gets a head that fits it. Headers set on the request take the place of the defaults below,
// apart from those that frame the message, which are written here.
QByteArray HttpReply::requestHead() const
{
    const QNetworkRequest &asked = request();
    const QUrl address = url();
    // Only path and query go on the request line: an empty path becomes "/", and "?q=1" becomes
    // "/?q=1".
    QByteArray target = address.toEncoded(QUrl::RemoveScheme | QUrl::RemoveAuthority | QUrl::RemoveFragment);
    if (target.isEmpty() || target.startsWith('?'))
        target.prepend('/');
    QByteArray head = m_verb + ' ' + target + " HTTP/1.1\r\n";
    bool hasContentType = false;
    for (const QByteArray &name : asked.rawHeaderList()) {
        const QByteArray lower = name.toLower();
        // These three describe how this class frames the body and treats the connection, so a
        // caller's values could contradict what is really sent.
        if (lower == "content-length" || lower == "connection" || lower == "transfer-encoding")
            continue;
        if (lower == "content-type") {
            if (m_operation == QNetworkAccessManager::GetOperation
                || m_operation == QNetworkAccessManager::HeadOperation)
                continue; // a redirect that became a GET sends no body
            hasContentType = true;
        }
        head += name + ": " + asked.rawHeader(name) + "\r\n";
    }
    if (!asked.hasRawHeader("Host")) {
        // An IPv6 host needs brackets so that its colons are not read as the port's: "::1" on port
        // 8080 gives "[::1]:8080". A default port is left out.
        QByteArray host = address.host(QUrl::FullyEncoded).toLatin1();
        if (host.contains(':'))
            host = '[' + host + ']';
        const int port = address.port();
        if (port != -1 && port != defaultPort(address.scheme().toLower()))
            host += ':' + QByteArray::number(port);
        head += "Host: " + host + "\r\n";
    }
    if (m_operation == QNetworkAccessManager::PostOperation && !hasContentType)
        head += "Content-Type: application/x-www-form-urlencoded\r\n";
    // POST and PUT state a length even when the body is empty, as "Content-Length: 0", so that the
    // server does not wait for one.
    const bool hasBody = m_outgoing || !m_body.isEmpty() || m_operation == QNetworkAccessManager::PostOperation
                         || m_operation == QNetworkAccessManager::PutOperation;
    if (hasBody)
        head += "Content-Length: " + QByteArray::number(m_body.size()) + "\r\n";
    head += "Connection: Keep-Alive\r\n";
    // Offered only when the caller did not set the header. headEnded tests the same condition, so
    // a caller that asked for an encoding itself gets the body undecoded.
    if (!asked.hasRawHeader("Accept-Encoding"))
        head += "Accept-Encoding: gzip, deflate\r\n";
    if (!asked.hasRawHeader("Accept-Language"))
        head += "Accept-Language: " + acceptLanguage() + "\r\n";
    if (!asked.hasRawHeader("User-Agent"))
        head += "User-Agent: Mozilla/5.0\r\n";
    // An attribute that was not set reads as 0, which is Automatic, so cookies are sent unless the
    // request says Manual.
    if (m_manager && !asked.hasRawHeader("Cookie")
        && asked.attribute(QNetworkRequest::CookieLoadControlAttribute).toInt() != QNetworkRequest::Manual) {
        if (QNetworkCookieJar *jar = m_manager->cookieJar()) {
            QByteArray cookies;
            for (const QNetworkCookie &cookie : jar->cookiesForUrl(address)) {
                if (!cookies.isEmpty())
                    cookies += "; ";
                cookies += cookie.toRawForm(QNetworkCookie::NameAndValueOnly);
            }
            if (!cookies.isEmpty())
                head += "Cookie: " + cookies + "\r\n";
        }
    }
    return head + "\r\n";
}

// Accepts only the Connecting stage, so a late connected or encrypted signal cannot send the
// request again. The parsing state is reset because the same reply may have read an earlier
// answer.
void HttpReply::sendRequest()
{
    if (m_stage != Stage::Connecting || !m_socket)
        return;
    m_stage = Stage::Head;
    m_piece.clear();
    m_pieceAt = 0;
    m_line.clear();
    m_headBytes = 0;
    m_statusSeen = false;
    const QByteArray head = requestHead();
    m_headSent = head.size();
    m_bodySent = 0;
    // Set before write(), as the bytesWritten handler subtracts from it.
    m_writePending = head.size() + m_body.size();
    m_socket->write(head + m_body);
    // Bytes that are already waiting may bring no further readyRead, so a read is queued by hand.
    if (m_socket->bytesAvailable() > 0)
        onReadyRead();
}

void HttpReply::onReadyRead()
{
    // A TLS socket tells of every few kilobytes it decrypts while it goes on
    // decrypting in the same turn: what came is read once the turn is over,
    // as one piece, and a small answer that unpacks to far more than its bound
    // is cut before a reader takes any of it.
    if (m_pullQueued)
        return;
    m_pullQueued = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared before the pull, so that a handler running during it, or a readData it
            // calls, can queue the next one.
            m_pullQueued = false;
            pull(false);
        },
        Qt::QueuedConnection);
}

// Moves the answer from the socket through the parser one piece at a time, taking a new piece only
// when the last is used up. `all` is passed once the connection has failed or closed: the read
// buffer limit is then ignored, as nothing can be left waiting in the socket.
void HttpReply::pull(bool all)
{
    QPointer<HttpReply> self(this);
    while (self && m_socket && (m_stage == Stage::Head || m_stage == Stage::Body)) {
        if (pieceLeft() == 0) {
            m_piece.clear();
            m_pieceAt = 0;
            qint64 wanted = std::min(m_socket->bytesAvailable(), kSocketReadBufferBytes);
            // A caller that takes nothing holds the answer back, as Qt's
            // reply does, the socket and the peer waiting.
            if (!all && readBufferSize() > 0)
                wanted = std::min(wanted, readBufferSize() - unread());
            // With a limit of 1000 and 700 bytes unread, at most 300 are asked for. Decoded data
            // can exceed the limit, which makes this negative; readData queues a new pull once
            // there is room.
            if (wanted <= 0)
                return;
            m_piece = m_socket->read(wanted);
            if (m_piece.isEmpty())
                return;
        }
        // Position and stage are noted to tell progress from waiting: an interim answer or a
        // finished head goes round again, while a parser that moved nothing ends the loop.
        const qsizetype before = m_pieceAt;
        const Stage stage = m_stage;
        if (m_stage == Stage::Head)
            readHead();
        else
            readBody();
        if (self && m_stage == stage && m_pieceAt == before)
            break; // waits for more bytes
    }
}

// Length of the line being read, its line end included, or of what is there so far when the end
// has not come. With 10 bytes kept in m_line and the line end 5 bytes further into the piece it is
// 10 + 6 = 16. Call it before takeLine, which moves what it measures.
qint64 HttpReply::nextLineBytes() const
{
    const qsizetype end = m_piece.indexOf('\n', m_pieceAt);
    return m_line.size() + (end < 0 ? m_piece.size() : end + 1) - m_pieceAt;
}

// Gives one line without its line end. A line cut by the end of a piece is kept in m_line and
// false returned; the next piece completes it.
bool HttpReply::takeLine(QByteArray &line)
{
    const qsizetype end = m_piece.indexOf('\n', m_pieceAt);
    if (end < 0) {
        m_line.append(m_piece.constData() + m_pieceAt, pieceLeft());
        m_pieceAt = m_piece.size();
        return false;
    }
    line = std::exchange(m_line, QByteArray());
    line.append(m_piece.constData() + m_pieceAt, end - m_pieceAt);
    m_pieceAt = end + 1;
    // Tested on the joined line, so a CR at the end of one piece and an LF at the start of the
    // next still count as one line end.
    if (line.endsWith('\r'))
        line.chop(1);
    return true;
}

void HttpReply::readHead()
{
    while (m_stage == Stage::Head && pieceLeft() > 0) {
        // Checked before the line is taken, so a line that never ends is stopped at the bound just
        // like many short ones. A bound of 0 means none.
        const qint64 lineBytes = nextLineBytes();
        if (m_headBytes + lineBytes > m_bounds.headerBytes && m_bounds.headerBytes > 0) {
            QPointer<HttpReply> self(this);
            // The callback may itself abort or delete the reply; the general failure is given only
            // when it did neither.
            if (m_bounds.headPastBound)
                m_bounds.headPastBound(this);
            if (self && m_stage != Stage::Done)
                failWith(ProtocolFailure, translated("QHttp", "Data corrupted"));
            return;
        }
        QByteArray line;
        if (!takeLine(line))
            return;
        m_headBytes += lineBytes;
        if (!readHeadLine(line))
            return;
    }
}

// Handles one line of the head. False tells readHead to stop, because the head has ended or the
// reply has failed.
bool HttpReply::readHeadLine(const QByteArray &line)
{
    if (!m_statusSeen) {
        if (line.isEmpty())
            return true; // a stray line end before the status, as some servers send after a body
        // "HTTP/1.1 200 OK"
        if (!line.startsWith("HTTP/1.") || line.size() < 12 || line.at(8) != ' ') {
            failWith(ProtocolFailure, translated("QHttp", "Data corrupted"));
            return false;
        }
        // In "HTTP/1.1 200 OK" index 7 is the minor version, 9 to 11 the status and 13 onwards the
        // reason. The length test above covers the fixed indexes, and mid() past the end gives an
        // empty reason.
        m_minorVersion = line.at(7) - '0';
        bool ok = false;
        m_status = line.mid(9, 3).toInt(&ok);
        if (!ok || m_status < 100) {
            failWith(ProtocolFailure, translated("QHttp", "Data corrupted"));
            return false;
        }
        m_statusSeen = true;
        // Headers of an interim answer or of a redirect must not show up in the answer that
        // follows.
        clearHeaders();
        setAttribute(QNetworkRequest::HttpStatusCodeAttribute, m_status);
        setAttribute(QNetworkRequest::HttpReasonPhraseAttribute, QString::fromLatin1(line.mid(13)));
        return true;
    }
    if (line.isEmpty()) {
        headEnded();
        return false;
    }
    // The lines are gathered and set on the reply once the head ends: a
    // value joined and set again at each line of a key repeated thousands
    // of times costs the square of the head in copies.
    if ((line.at(0) == ' ' || line.at(0) == '\t') && !m_lastHeaderKey.isEmpty()) {
        // An old-style folded line continues the value of the header before it, joined by one
        // space.
        m_headValues[m_headerIndex.value(m_lastHeaderKey)].second += ' ' + line.trimmed();
        return true;
    }
    const qsizetype colon = line.indexOf(':');
    if (colon <= 0)
        return true; // not a header; Qt passes over it too
    const QByteArray key = line.left(colon).trimmed();
    const QByteArray value = line.mid(colon + 1).trimmed();
    // Lookup ignores case, while the reply keeps the spelling that came first.
    const QByteArray folded = key.toLower();
    const auto known = m_headerIndex.constFind(folded);
    if (known == m_headerIndex.constEnd()) {
        m_headerIndex.insert(folded, m_headValues.size());
        m_headValues.append({key, value});
    } else {
        QByteArray &joined = m_headValues[*known].second;
        // Cookies are joined by line ends because their expiry dates contain commas, and Qt splits
        // the Set-Cookie value at line ends again.
        if (!joined.isEmpty())
            joined += folded == "set-cookie" ? "\n" : ", ";
        joined += value;
    }
    m_lastHeaderKey = folded;
    return true;
}

// Puts each gathered header on the reply once and notes its key, so that clearHeaders can take it
// off again.
void HttpReply::setGatheredHeaders()
{
    for (const auto &[key, value] : std::as_const(m_headValues)) {
        setRawHeader(key, value);
        m_headerKeys.append(key);
    }
    m_headValues.clear();
    m_headerIndex.clear();
    m_lastHeaderKey.clear();
}

void HttpReply::clearHeaders()
{
    for (const QByteArray &key : std::as_const(m_headerKeys))
        setRawHeader(key, QByteArray());
    m_headerKeys.clear();
    m_headValues.clear();
    m_headerIndex.clear();
    m_lastHeaderKey.clear();
}

// Decides from the finished head how the body is delimited, whether it is decoded and whether it
// is a redirect's to be thrown away. The headers must be set first, as everything below reads them
// through rawHeader.
void HttpReply::headEnded()
{
    setGatheredHeaders();
    // Expect a status line next: after an interim answer the real one arrives on the same
    // connection, still in the Head stage.
    m_statusSeen = false;
    m_headBytes = 0;
    if (m_status < 200) {
        // No upgrade was offered, so what follows a 101 could not be read as HTTP.
        if (m_status == 101) {
            failWith(ProtocolFailure, translated("QHttp", "Data corrupted"));
            return;
        }
        return; // an interim answer (100 Continue): the real one follows
    }
    const QByteArray connection = rawHeader("Connection").toLower();
    // HTTP/1.1 keeps the connection unless told "close"; HTTP/1.0 closes it unless told
    // "keep-alive".
    m_peerCloses = connection.contains("close") || (m_minorVersion == 0 && !connection.contains("keep-alive"));
    const QByteArray length = rawHeader("Content-Length");
    bool lengthOk = false;
    const qint64 announced = length.trimmed().toLongLong(&lengthOk);
    m_bodyTotal = -1;
    // The order matters: these answers have no body whatever their headers say, and chunked
    // framing wins over a Content-Length sent beside it. With neither, the body lasts until the
    // peer closes.
    if (m_verb == "HEAD" || m_status == 204 || m_status == 304) {
        m_framing = Framing::None;
    } else if (rawHeader("Transfer-Encoding").toLower().contains("chunked")) {
        m_framing = Framing::Chunked;
        m_chunkStage = ChunkStage::Size;
    } else if (lengthOk && announced >= 0) {
        m_framing = announced > 0 ? Framing::Length : Framing::None;
        m_bodyLeft = announced;
        m_bodyTotal = announced;
    } else {
        m_framing = Framing::UntilClose;
    }
    m_received = 0;
    m_inflater.reset();
    const QByteArray encoding = rawHeader("Content-Encoding").trimmed().toLower();
    if (!request().hasRawHeader("Accept-Encoding") && !encoding.isEmpty() && encoding != "identity") {
        if (encoding != "gzip" && encoding != "x-gzip" && encoding != "deflate") {
            failWith(UnknownContentError,
                     translated("QHttp", "Failed to initialize decompression: %1").arg(QString::fromLatin1(encoding)));
            return;
        }
        m_inflater = std::make_unique<Inflater>(encoding != "deflate");
        // The announced length counts compressed bytes while m_received counts decoded ones, so
        // the total is reported as unknown.
        m_bodyTotal = -1;
    }
    const QByteArray location = rawHeader("Location");
    m_discardBody = false;
    if (isRedirectStatus(m_status) && !location.isEmpty()) {
        setAttribute(QNetworkRequest::RedirectionTargetAttribute, QUrl::fromEncoded(location));
        // For a redirect that is to be followed, metaDataChanged is held back too: the caller
        // hears of the final answer, or of this one if followRedirect refuses.
        m_discardBody = m_redirectPolicy != QNetworkRequest::ManualRedirectPolicy;
    }
    if (!m_discardBody) {
        if (const auto cookies = header(QNetworkRequest::SetCookieHeader);
            cookies.isValid() && m_manager
            && request().attribute(QNetworkRequest::CookieSaveControlAttribute).toInt() != QNetworkRequest::Manual) {
            if (QNetworkCookieJar *jar = m_manager->cookieJar())
                jar->setCookiesFromUrl(cookies.value<QList<QNetworkCookie>>(), url());
        }
    }
    // Set before the emit, so the check after it can tell whether a handler ended the reply.
    m_stage = Stage::Body;
    if (!m_discardBody) {
        QPointer<HttpReply> self(this);
        emit metaDataChanged();
        if (!self || m_stage != Stage::Body)
            return;
    }
    // With no body to wait for, no further bytes would come to bring the reply to its end.
    if (m_framing == Framing::None)
        bodyEnded();
}

// Takes what the current piece holds of the body, according to the framing. The position and
// counters are moved on before takeBody, since a handler it calls may abort and reset them.
void HttpReply::readBody()
{
    switch (m_framing) {
    case Framing::None:
        return;
    case Framing::UntilClose: {
        const qsizetype from = std::exchange(m_pieceAt, m_piece.size());
        takeBody(m_piece, from, m_pieceAt);
        return;
    }
    case Framing::Length: {
        const qsizetype from = m_pieceAt;
        // Bytes past the announced length stay in the piece: with 100 left and 300 there, 200
        // remain, and bodyEnded then does not reuse the connection.
        const qsizetype size = qsizetype(std::min<qint64>(m_bodyLeft, pieceLeft()));
        m_pieceAt += size;
        m_bodyLeft -= size;
        QPointer<HttpReply> self(this);
        takeBody(m_piece, from, from + size);
        if (self && m_stage == Stage::Body && m_bodyLeft == 0)
            bodyEnded();
        return;
    }
    case Framing::Chunked:
        break;
    }
    QPointer<HttpReply> self(this);
    while (self && m_stage == Stage::Body && pieceLeft() > 0) {
        if (m_chunkStage == ChunkStage::Data) {
            // Chunk data may span many pieces. Only when m_bodyLeft reaches 0 is the line end that
            // closes the chunk expected.
            const qsizetype from = m_pieceAt;
            const qsizetype size = qsizetype(std::min<qint64>(m_bodyLeft, pieceLeft()));
            m_pieceAt += size;
            m_bodyLeft -= size;
            if (m_bodyLeft == 0)
                m_chunkStage = ChunkStage::DataEnd;
            takeBody(m_piece, from, from + size);
            continue;
        }
        const qint64 lineBytes = nextLineBytes();
        QByteArray line;
        if (!takeLine(line)) {
            // An unfinished line may not grow past this bound, or a peer could fill memory with a
            // size line that has no end.
            if (m_line.size() > kChunkSizeLineBytes)
                failWith(ProtocolFailure, translated("QHttp", "Data corrupted"));
            return;
        }
        line = line.trimmed();
        if (m_chunkStage == ChunkStage::DataEnd) {
            m_chunkStage = ChunkStage::Size;
            // Anything between a chunk's data and its line end means the size was wrong, and what
            // follows cannot be trusted to be a size line.
            if (!line.isEmpty()) {
                failWith(ProtocolFailure, translated("QHttp", "Data corrupted"));
                return;
            }
        } else if (m_chunkStage == ChunkStage::Size) {
            const qsizetype extension = line.indexOf(';');
            bool ok = false;
            // Hexadecimal, any extension cut off: "1A;x=y" gives 26. The parser accepts a minus
            // sign, hence the test for a negative size.
            m_bodyLeft = line.left(extension < 0 ? line.size() : extension).trimmed().toLongLong(&ok, 16);
            if (!ok || m_bodyLeft < 0) {
                failWith(ProtocolFailure, translated("QHttp", "Data corrupted"));
                return;
            }
            // A chunk of size 0 is the last; only trailer lines and a blank line follow.
            m_chunkStage = m_bodyLeft == 0 ? ChunkStage::Trailer : ChunkStage::Data;
        } else {
            // Trailer lines count against the head's bound.
            m_headBytes += lineBytes;
            if (m_bounds.headerBytes > 0 && m_headBytes > m_bounds.headerBytes) {
                if (m_bounds.headPastBound)
                    m_bounds.headPastBound(this);
                if (self && m_stage != Stage::Done)
                    failWith(ProtocolFailure, translated("QHttp", "Data corrupted"));
                return;
            }
            // The blank line after the trailer is the real end. Stopping at the zero chunk would
            // leave bytes unread and make the connection unfit for reuse.
            if (line.isEmpty()) {
                m_headBytes = 0;
                bodyEnded();
                return;
            }
        }
    }
}

// Hands body bytes to the reader, decoded if need be. The piece is passed by value so its array
// lives on when a handler aborts and clears m_piece. A redirect's discarded body is skipped here,
// after readBody has counted it.
void HttpReply::takeBody(QByteArray piece, qsizetype from, qsizetype to)
{
    if (m_discardBody || from >= to)
        return;
    QPointer<HttpReply> self(this);
    transferred();
    if (!m_inflater) {
        keep(piece, from, to);
        emit readyRead();
        if (self)
            emit downloadProgress(m_received, m_bodyTotal);
        return;
    }
    // What the piece unpacks to is counted a decoded piece at a time, so a
    // bound on the whole answer cuts it a decoded piece past, and is told to
    // the reader once: none of what a bound cut within the piece is read.
    // The inflater is held here while it decodes, as a handler may end the reply.
    std::unique_ptr<Inflater> inflater = std::move(m_inflater);
    const qint64 before = m_received;
    const bool decoded = inflater->feed(piece.constData() + from, to - from, [this, &self](const QByteArray &bytes) {
        keep(bytes, 0, bytes.size());
        emit downloadProgress(m_received, m_bodyTotal);
        // Stops decoding as soon as a downloadProgress handler has ended or deleted the reply; the
        // rest of the piece is not unpacked.
        return self && m_stage == Stage::Body;
    });
    if (!self || m_stage != Stage::Body)
        return;
    // Put back before readyRead is told: the next piece continues the same stream, and a handler
    // that runs an event loop may bring it at once.
    if (decoded)
        m_inflater = std::move(inflater);
    // What was decoded before a fault is offered to the reader first, and the failure is told
    // after it.
    if (m_received > before) {
        emit readyRead();
        if (!self || m_stage != Stage::Body)
            return;
    }
    if (!decoded)
        failWith(ProtocolFailure, translated("QHttp", "Decompression failed: %1").arg(inflater->error()));
}

// Counts bytes as the reader gets them, so for a compressed body m_received grows by the decoded
// size.
void HttpReply::keep(const QByteArray &bytes, qsizetype from, qsizetype to)
{
    m_buffer.append(bytes, from, to);
    m_received += to - from;
}

void HttpReply::bodyEnded()
{
    // A connection goes back only if the body had an end of its own, the peer keeps it open and no
    // byte is left over, which the next request would take for its answer.
    const bool reusable = m_framing != Framing::UntilClose && !m_peerCloses && pieceLeft() == 0;
    // Released before the redirect is followed, so a redirect to the same origin can take this
    // very connection again.
    releaseSocket(reusable);
    if (m_discardBody && followRedirect())
        return;
    if (m_stage == Stage::Done)
        return;
    // An HTTP error is reported only after the whole body was kept, so the caller can still read
    // the server's explanation.
    if (m_status >= 400) {
        const NetworkError code = errorOfStatus(m_status);
        QString text;
        if (m_status == 401)
            text = translated("QHttp", "Host requires authentication");
        else if (m_status == 407)
            text = translated("QHttp", "Proxy requires authentication");
        else
            text = translated("QNetworkReply", "Error transferring %1 - server replied: %2")
                       .arg(url().toString(), attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString());
        failWith(code, text);
        return;
    }
    finishReply();
}

// Either refuses the redirect and fails the reply, or turns the reply towards the target and
// starts again. Reached only when the policy is not Manual, since only then is the body discarded.
bool HttpReply::followRedirect()
{
    // Location may be relative: "c" seen from the path /a/b leads to /a/c.
    const QUrl target = url().resolved(QUrl::fromEncoded(rawHeader("Location")));
    const QUrl from = url();
    const bool lessSafe =
        from.scheme().toLower() == QLatin1String("https") && target.scheme().toLower() == QLatin1String("http");
    const bool otherOrigin =
        from.scheme().toLower() != target.scheme().toLower() || from.host().toLower() != target.host().toLower()
        || from.port(defaultPort(from.scheme().toLower())) != target.port(defaultPort(target.scheme().toLower()));
    NetworkError refused = NoError;
    QString why;
    // With a maximum of 1, the first redirect is followed and lowers the count to 0; the second is
    // refused here.
    if (m_redirectsLeft <= 0) {
        refused = TooManyRedirectsError;
        why = translated("QHttp", "Too many redirects");
    } else if (!serves(target)) {
        refused = ProtocolUnknownError;
        why = translated("QHttp", "Unknown protocol specified");
    } else if ((m_redirectPolicy == QNetworkRequest::SameOriginRedirectPolicy && otherOrigin)
               || (m_redirectPolicy != QNetworkRequest::SameOriginRedirectPolicy && lessSafe)) {
        refused = InsecureRedirectError;
        why = translated("QHttp", "Insecure redirect");
    }
    if (refused != NoError) {
        // The redirect's own headers are the answer the caller gets.
        QPointer<HttpReply> self(this);
        emit metaDataChanged();
        if (self)
            failWith(refused, why);
        return true;
    }
    --m_redirectsLeft;
    // These three turn the request into a GET without its body, except that HEAD stays HEAD. Other
    // redirects, such as 307 and 308, repeat the verb and the body as they were.
    if ((m_status == 301 || m_status == 302 || m_status == 303)
        && m_operation != QNetworkAccessManager::HeadOperation) {
        m_operation = QNetworkAccessManager::GetOperation;
        m_verb = QByteArrayLiteral("GET");
        m_body.clear();
        m_outgoing = nullptr;
        setOperation(m_operation);
    }
    // Set before redirected is emitted, so a handler sees the new address in url().
    setUrl(target);
    QPointer<HttpReply> self(this);
    emit redirected(target);
    if (!self || m_stage == Stage::Done)
        return true;
    // Each hop is a request of its own and may be retried once on a fresh connection.
    m_retried = false;
    start();
    return true;
}

void HttpReply::onSocketError()
{
    if (!m_socket || m_stage == Stage::Done)
        return;
    const QAbstractSocket::SocketError error = m_socket->error();
    if (error == QAbstractSocket::RemoteHostClosedError)
        return; // told by the disconnection, after the last bytes
    // Bytes that came before the fault are read first (their read waits for
    // the event loop): they may end the answer.
    QPointer<HttpReply> self(this);
    // Reading the last bytes may complete the answer and move on to another socket, for a redirect
    // say. The error then belongs to the old socket and must not fail the new request.
    const QSslSocket *const faulty = m_socket;
    pull(true);
    if (!self || m_socket != faulty || m_stage == Stage::Done)
        return;
    if (canRetryOnFreshConnection()) {
        releaseSocket(false);
        m_retried = true;
        start();
        return;
    }
    NetworkError code = UnknownNetworkError;
    switch (error) {
    case QAbstractSocket::HostNotFoundError:
        code = HostNotFoundError;
        break;
    case QAbstractSocket::ConnectionRefusedError:
        code = ConnectionRefusedError;
        break;
    case QAbstractSocket::SocketTimeoutError:
        code = TimeoutError;
        break;
    case QAbstractSocket::SslHandshakeFailedError:
        code = SslHandshakeFailedError;
        break;
    case QAbstractSocket::ProxyAuthenticationRequiredError:
        code = ProxyAuthenticationRequiredError;
        break;
    case QAbstractSocket::ProxyConnectionRefusedError:
        code = ProxyConnectionRefusedError;
        break;
    case QAbstractSocket::ProxyNotFoundError:
        code = ProxyNotFoundError;
        break;
    default:
        break;
    }
    // The text is made before failWith releases the socket, as some of it comes from the socket's
    // errorString().
    failWith(code, socketErrorText(code));
}

QString HttpReply::socketErrorText(NetworkError code) const
{
    switch (code) {
    case HostNotFoundError:
        return translated("QHttp", "Host %1 not found").arg(url().host());
    case ConnectionRefusedError:
        return translated("QHttp", "Connection refused");
    case RemoteHostClosedError:
        return translated("QHttp", "Connection closed");
    case TimeoutError:
        return translated("QAbstractSocket", "Socket operation timed out");
    case ProxyAuthenticationRequiredError:
        return translated("QHttp", "Proxy requires authentication");
    case SslHandshakeFailedError:
        return translated("QHttp", "SSL handshake failed") + (m_socket ? ": " + m_socket->errorString() : QString());
    default:
        return m_socket ? m_socket->errorString() : translated("QHttp", "Unknown error");
    }
}

// A close means different things by stage: the proper end of a body without a stated length, a
// stale pooled connection worth one retry, or an answer cut short, which is an error.
void HttpReply::onDisconnected()
{
    if (!m_socket || m_stage == Stage::Done)
        return;
    // The last bytes the peer sent before it closed are the answer's.
    QPointer<HttpReply> self(this);
    pull(true);
    if (!self || m_stage == Stage::Done)
        return;
    if (m_stage == Stage::Body && m_framing == Framing::UntilClose) {
        bodyEnded();
        return;
    }
    if (canRetryOnFreshConnection()) {
        releaseSocket(false);
        m_retried = true;
        start();
        return;
    }
    failWith(RemoteHostClosedError, socketErrorText(RemoteHostClosedError));
}

bool HttpReply::canRetryOnFreshConnection() const
{
    // A kept connection closed before any byte of the answer (the server let
    // it go as the request went out): Qt's reply sends the request again,
    // once, on a new one, and so does this. A new connection is not tried again.
    return m_socketReused && !m_retried && (m_stage == Stage::Head || m_stage == Stage::Connecting) && !m_statusSeen
           && m_headBytes == 0 && pieceLeft() == 0 && m_line.isEmpty();
}

// Lets go of the socket, to the pool or for good; does nothing when there is none, so it may be
// called repeatedly. m_socket is null before anything else happens.
void HttpReply::releaseSocket(bool reusable)
{
    if (!m_socket)
        return;
    QSslSocket *socket = std::exchange(m_socket, nullptr);
    // Without this, abort() would emit disconnected into onDisconnected and have a deliberate
    // release treated as a lost connection.
    socket->disconnect(this);
    if (reusable && m_pool) {
        m_pool->giveBack(m_origin, socket);
        return;
    }
    socket->abort();
    // Deleted later, because this often runs inside one of the socket's own signals.
    socket->deleteLater();
}

// Ends the reply with an error, told once: a second failure is ignored. Only abort passes
// finishNow, which lets it overtake a failure whose finish is still queued; that queued call then
// finds the reply finished and does nothing.
void HttpReply::failWith(NetworkError code, const QString &text, bool finishNow)
{
    if (isFinished() || (m_stage == Stage::Done && !finishNow))
        return;
    releaseSocket(false);
    m_stage = Stage::Done;
    if (m_transferTimer)
        m_transferTimer->stop();
    setError(code, text);
    QPointer<HttpReply> self(this);
    emit errorOccurred(code);
    if (!self)
        return;
    // A failure the peer caused is told as Qt's reply tells it, the finish
    // an event after the error; an abort finishes at once.
    if (finishNow)
        finishReply();
    else
        QMetaObject::invokeMethod(this, &HttpReply::finishReply, Qt::QueuedConnection);
}

// Restarts the transfer time-out, which thus measures time without progress and not the length of
// the whole exchange.
void HttpReply::transferred()
{
    if (m_transferTimer)
        m_transferTimer->start();
}

void HttpReply::finishReply()
{
    m_stage = Stage::Done;
    if (m_transferTimer)
        m_transferTimer->stop();
    if (isFinished())
        return;
    // Set before the signals, so a handler that calls abort or close finds the reply finished and
    // cannot end it twice.
    setFinished(true);
    QPointer<HttpReply> self(this);
    emit readChannelFinished();
    if (self)
        emit finished();
}

// Cancels at once and synchronously: errorOccurred and finished are emitted before it returns.
// Does nothing on a finished reply.
void HttpReply::abort()
{
    if (isFinished())
        return;
    releaseSocket(false);
    // The base class's version is named because this class's close() calls abort() again while the
    // reply is unfinished.
    QNetworkReply::close();
    // What it held goes at once, not when the caller deletes it.
    m_buffer.clear();
    m_piece.clear();
    m_pieceAt = 0;
    m_line.clear();
    m_inflater.reset();
    failWith(OperationCanceledError, tr("Operation canceled"), true);
}

// Closing early cancels the transfer; after the finish it only closes the device.
void HttpReply::close()
{
    if (!isFinished())
        abort();
    else
        QNetworkReply::close();
}

// Only notes the wish. It is read when the socket reports its errors, and it goes before a list
// given to ignoreSslErrorsImplementation.
void HttpReply::ignoreSslErrors()
{
    m_ignoreAllSslErrors = true;
}

void HttpReply::ignoreSslErrorsImplementation(const QList<QSslError> &errors)
{
    m_sslErrorsToIgnore = errors;
}

// Used for the next new socket; one already connecting keeps the configuration it was given.
void HttpReply::setSslConfigurationImplementation(const QSslConfiguration &configuration)
{
    m_sslConfiguration = configuration;
}

void HttpReply::sslConfigurationImplementation(QSslConfiguration &configuration) const
{
    // A live socket is asked first, as it knows what the handshake produced, such as the peer's
    // certificate.
    configuration = m_socket ? m_socket->sslConfiguration() : m_sslConfiguration;
}

qint64 HttpReply::bytesAvailable() const
{
    // The base class counts what QIODevice has buffered itself; unread() adds what still waits in
    // this class.
    return QNetworkReply::bytesAvailable() + unread();
}

void HttpReply::setReadBufferSize(qint64 size)
{
    // A larger limit makes room, but bytes that already wait in the socket bring no new signal, so
    // the read is queued by hand.
    QNetworkReply::setReadBufferSize(size);
    if (m_socket && m_socket->bytesAvailable() > 0)
        onReadyRead();
}

qint64 HttpReply::readData(char *data, qint64 maxSize)
{
    // 0 means nothing yet, more may come; -1 tells QIODevice that the data has ended.
    if (unread() == 0)
        return m_stage == Stage::Done ? -1 : 0;
    const qint64 taken = m_buffer.read(data, maxSize);
    // Reading made room below the limit, so a transfer that pull had held back goes on. Without
    // this it would stall, as the full socket stays silent.
    if (m_stage == Stage::Body && m_socket && m_socket->bytesAvailable() > 0 && readBufferSize() > 0
        && unread() < readBufferSize())
        onReadyRead();
    return taken;
}
