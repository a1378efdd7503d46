#include "util/BoundedNetworkAccessManager.h"

#include "util/HttpConnectionPool.h"
#include "util/HttpReply.h"
#include "util/qxlog.h"

#include <QNetworkReply>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

const auto kLimitAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 1);
const auto kDeadlineAttribute = QNetworkRequest::Attribute(QNetworkRequest::User + 2);
const char kCutProperty[] = "qxAnswerCut";
constexpr qint64 kReadBufferSlackBytes = 4 * 1024 * 1024;

// Aborts the reply once; the reply's own finish notice tells its caller.
void cutAnswer(QNetworkReply *reply, BoundedNetworkAccessManager::Cut cut, const QString &why)
{
    if (!reply || reply->isFinished() || reply->property(kCutProperty).isValid())
        return;
    reply->setProperty(kCutProperty, int(cut));
    qCWarning(qxCategory).noquote() << "Answer cut:" << why;
    reply->abort();
}

} // namespace

BoundedNetworkAccessManager::BoundedNetworkAccessManager(QObject *parent)
    : QNetworkAccessManager(parent)
    , m_pool(new HttpConnectionPool(this))
{
    setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

void BoundedNetworkAccessManager::setAnswerLimit(QNetworkRequest &request, qint64 bytes)
{
    request.setAttribute(kLimitAttribute, bytes);
}

void BoundedNetworkAccessManager::setAnswerDeadline(QNetworkRequest &request, int ms)
{
    request.setAttribute(kDeadlineAttribute, ms);
}

BoundedNetworkAccessManager::Cut BoundedNetworkAccessManager::cutOf(const QNetworkReply *reply)
{
    const QVariant cut = reply ? reply->property(kCutProperty) : QVariant();
    return cut.isValid() ? Cut(cut.toInt()) : Cut::None;
}

QNetworkReply *BoundedNetworkAccessManager::createRequest(Operation op, const QNetworkRequest &request,
                                                          QIODevice *outgoingData)
{
    QNetworkRequest bounded = request;
    bounded.setMaximumRedirectsAllowed(std::min(request.maximumRedirectsAllowed(), REDIRECT_LIMIT));
    QNetworkReply *reply = nullptr;
    if (HttpReply::serves(request.url())) {
        HttpReply::Bounds bounds;
        bounds.headerBytes = HEADER_LIMIT_BYTES;
        bounds.headPastBound = [](HttpReply *cut) {
            cutAnswer(cut, Cut::TooLarge, QStringLiteral("headers of more than %1 bytes").arg(HEADER_LIMIT_BYTES));
        };
        reply = new HttpReply(this, m_pool, op, bounded, outgoingData, std::move(bounds));
    } else {
        reply = QNetworkAccessManager::createRequest(op, bounded, outgoingData);
    }
    const QVariant limit = request.attribute(kLimitAttribute);
    const QVariant deadline = request.attribute(kDeadlineAttribute);
    const int deadlineMs =
        deadline.isValid() ? deadline.toInt() : std::max(m_defaultDeadlineMs, request.transferTimeout());
    arm(reply, limit.isValid() ? limit.toLongLong() : m_defaultLimitBytes, deadlineMs);
    return reply;
}

void BoundedNetworkAccessManager::arm(QNetworkReply *reply, qint64 limitBytes, int deadlineMs) const
{
    if (!reply || reply->isFinished())
        return;
    // Without a read buffer bound the network thread reads an endless answer
    // as fast as it comes and never gets to the abort. With one it waits for
    // the bytes to be taken, stopping up to a few of its pieces short of the
    // buffer's size: the slack lets the unread bytes pass the bound, which
    // cuts the answer, before the network thread stops.
    const qint64 slackBytes = std::max(limitBytes, kReadBufferSlackBytes);
    if (limitBytes < std::numeric_limits<qint64>::max() - slackBytes) {
        reply->setReadBufferSize(limitBytes + slackBytes);
        // The network thread hears of the size only from a request already
        // under way there. One with a body starts later, from the event loop
        // (its start is queued before this), and would be read without end:
        // the size goes again once it has started.
        QMetaObject::invokeMethod(
            reply, [reply] { reply->setReadBufferSize(reply->readBufferSize()); }, Qt::QueuedConnection);
    }
    // A followed redirect goes out as a new request of the same reply, whose
    // start signal the network thread's part of the earlier request still
    // hears until that part is deleted: on a busy machine it was started
    // again, sending the request twice and failing the reply (UnknownNetworkError).
    // The new request's part connects itself afresh.
    connect(reply, &QNetworkReply::redirected, reply, [reply] {
        if (reply->metaObject()->indexOfSignal("startHttpRequest()") >= 0)
            QObject::disconnect(reply, SIGNAL(startHttpRequest()), nullptr, nullptr);
    });
    const QString limitText = QStringLiteral("more than %1 bytes").arg(limitBytes);
    // The headers and the announced length: a longer answer is refused
    // before its body.
    connect(reply, &QNetworkReply::metaDataChanged, reply, [reply, limitBytes, limitText] {
        qint64 headerBytes = 0;
        for (const QNetworkReply::RawHeaderPair &header : reply->rawHeaderPairs())
            headerBytes += header.first.size() + header.second.size() + 4; // ": " and the line's end
        if (headerBytes > HEADER_LIMIT_BYTES) {
            cutAnswer(reply, Cut::TooLarge, QStringLiteral("headers of more than %1 bytes").arg(HEADER_LIMIT_BYTES));
            return;
        }
        const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
        if (announced.isValid() && announced.toLongLong() > limitBytes)
            cutAnswer(reply, Cut::TooLarge, limitText + QStringLiteral(" announced"));
    });
    // What waits unread in the reply: checked at every arrival, before the
    // caller's own handlers, so the buffer never passes the bound by more
    // than one arrival.
    connect(reply, &QNetworkReply::readyRead, reply, [reply, limitBytes, limitText] {
        if (reply->bytesAvailable() > limitBytes)
            cutAnswer(reply, Cut::TooLarge, limitText);
    });
    // The whole answer, read as it came or not: a caller that takes the
    // bytes as they come (a package into its file) is bound too.
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, limitBytes, limitText](qint64 received, qint64) {
        if (received > limitBytes)
            cutAnswer(reply, Cut::TooLarge, limitText);
    });
    if (deadlineMs > 0) {
        auto *deadline = new QTimer(reply);
        deadline->setSingleShot(true);
        connect(deadline, &QTimer::timeout, reply, [reply, deadlineMs] {
            cutAnswer(reply, Cut::Deadline, QStringLiteral("not whole within %1 ms").arg(deadlineMs));
        });
        connect(reply, &QNetworkReply::finished, deadline, &QTimer::stop);
        deadline->start(deadlineMs);
    }
}
