/*
 * Delivers the requests that end a class and repeats them until they are taken or refused for
 * good. addRequest() stores a request and send() posts it; each reply comes back through
 * handleFinished(), which judges it, emits the signals and lets scheduleRetry() arm the single
 * timer whose retryDue() sends again. A request's state lies in three fields: taken,
 * refusedForGood, and reply, which is set only while a try is in flight. Requests are never erased
 * from the list, so references to them outlive the signals as long as this object does.
 */
#include "api/clsClassEndRequests.h"

#include "api/globalLogText.h"
#include "util/qxlog.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const char *kindName(clsClassEndRequests::Kind kind)
{
    switch (kind) {
    case clsClassEndRequests::Kind::MeetingEnd:
        return "end-meeting";
    case clsClassEndRequests::Kind::QuestionEnd:
        return "end-question";
    case clsClassEndRequests::Kind::ActivityEnd:
        break;
    }
    return "end-activity";
}

// Statuses that a second try may change: a refused sign-in (the page hands
// over a newer token), a forbidden request under that sign-in, a time-out and
// a rate limit. Any other 4xx refuses the request itself.
constexpr int kRetriedClientStatuses[] = {401, 403, 408, 429};

} // namespace

clsClassEndRequests::clsClassEndRequests(QString courseId, QString meetingId, QObject *parent)
    : QObject(parent)
    , m_courseId(std::move(courseId))
    , m_meetingId(std::move(meetingId))
{
    m_retryTimer.setSingleShot(true);
    connect(&m_retryTimer, &QTimer::timeout, this, &clsClassEndRequests::retryDue);
    connect(&m_networkManager, &QNetworkAccessManager::finished, this, &clsClassEndRequests::handleFinished);
}

clsClassEndRequests::~clsClassEndRequests()
{
    abandon();
}

void clsClassEndRequests::abandon()
{
    m_retryTimer.stop();
    for (const auto &request : m_requests) {
        // Marking the untaken ones refused brings pendingCount() to 0, so scheduleRetry() arms
        // nothing more; only retryNow() revives them.
        request->refusedForGood = !request->taken;
        if (!request->reply)
            continue;
        // Forgotten first: the abort's answer is then no request's.
        QNetworkReply *reply = request->reply;
        request->reply.clear();
        reply->abort();
    }
}

void clsClassEndRequests::addRequest(Kind kind, const QByteArray &method, const QByteArray &body, RequestBuilder build)
{
    auto request = std::make_unique<Request>();
    request->kind = kind;
    request->method = method;
    request->body = body;
    request->build = std::move(build);
    // The age that givenUp() checks counts from here, so time spent held is included.
    request->added.start();
    // A question's end goes out ahead of the activities' ends: once its
    // activity has ended the cloud refuses it.
    const auto at = kind == Kind::QuestionEnd ? m_requests.begin() : m_requests.end();
    // The list holds pointers, so this reference stays valid when a later insertion moves the
    // elements.
    Request &added = **m_requests.insert(at, std::move(request));
    if (m_held) {
        qCDebug(qxCategory).noquote() << "clsClassEndRequests" << kindName(kind) << "held";
        return;
    }
    send(added);
}

void clsClassEndRequests::hold()
{
    m_held = true;
}

void clsClassEndRequests::releaseHold()
{
    if (!m_held)
        return;
    m_held = false;
    // List order puts question ends first. Requests sent before the hold and still in flight are
    // skipped, so none goes out twice.
    for (const auto &request : m_requests) {
        if (!request->taken && !request->reply && !request->refusedForGood)
            send(*request);
    }
}

// Starts over with the shortest delay and leaves tries in flight alone. The age of a request is
// not reset: with a give-up time set, one already past it gets this try but no timed one after it.
void clsClassEndRequests::retryNow()
{
    m_reportNextFailure = true;
    m_retryTimer.stop();
    m_retryDelayMs = m_retryDelayFirstMs;
    for (const auto &request : m_requests) {
        if (request->taken || request->reply)
            continue;
        request->refusedForGood = false;
        send(*request);
    }
}

// Also true while no request has been added.
bool clsClassEndRequests::isEnded() const
{
    return std::all_of(m_requests.begin(), m_requests.end(), [](const auto &request) { return request->taken; });
}

bool clsClassEndRequests::hasMeetingEnd() const
{
    return std::any_of(m_requests.begin(), m_requests.end(),
                       [](const auto &request) { return request->kind == Kind::MeetingEnd; });
}

bool clsClassEndRequests::isMeetingEnded() const
{
    if (!hasMeetingEnd())
        return isEnded();
    return std::any_of(m_requests.begin(), m_requests.end(),
                       [](const auto &request) { return request->kind == Kind::MeetingEnd && request->taken; });
}

bool clsClassEndRequests::failureIsTheClassEnds(const Request &request) const
{
    return request.kind == Kind::MeetingEnd || !hasMeetingEnd();
}

// Counts requests in flight and held ones as well as those waiting for the timer.
int clsClassEndRequests::pendingCount() const
{
    return int(std::count_if(m_requests.begin(), m_requests.end(),
                             [](const auto &request) { return !request->taken && !request->refusedForGood; }));
}

void clsClassEndRequests::setRetryDelays(int firstMs, int maxMs)
{
    m_retryDelayFirstMs = m_retryDelayMs = firstMs;
    m_retryDelayMaxMs = maxMs;
}

// Makes one try. Without a built request there is no reply to wait for, so the failure is dealt
// with here instead of in handleFinished().
void clsClassEndRequests::send(Request &request)
{
    std::unique_ptr<QNetworkRequest> built = request.build ? request.build() : nullptr;
    if (!built) {
        qCWarning(qxCategory).noquote() << "clsClassEndRequests" << kindName(request.kind) << "cannot be built now";
        // Told for the meeting's end only: the meeting's own request may
        // still be added after this one.
        if (m_reportNextFailure && request.kind == Kind::MeetingEnd) {
            m_reportNextFailure = false;
            m_failedForSignIn = false;
            emit on_classEndFailed(tr("The cloud cannot be reached."));
        }
        scheduleRetry();
        return;
    }
    built->setTransferTimeout(m_transferTimeoutMs);
    request.reply = m_networkManager.sendCustomRequest(*built, request.method, request.body);
    qCDebug(qxCategory).noquote() << "clsClassEndRequests" << kindName(request.kind) << "sent"
                                  << scrubbedUrl(built->url());
}

// Judges one reply and updates the request before any signal goes out, so that slots see the new
// state.
void clsClassEndRequests::handleFinished(QNetworkReply *reply)
{
    reply->deleteLater();
    const auto found = std::find_if(m_requests.begin(), m_requests.end(),
                                    [reply](const auto &request) { return request->reply == reply; });
    // Replies that abandon() has let go of end here.
    if (found == m_requests.end())
        return;
    Request &request = **found;
    // Cleared before the signals, so that a slot calling retryNow() finds the request free to be
    // sent again.
    request.reply.clear();

    const QNetworkReply::NetworkError error = reply->error();
    const int httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    request.taken = takenBy(request.kind, error, body);
    if (request.taken) {
        qCInfo(qxCategory).noquote() << "clsClassEndRequests" << kindName(request.kind) << "taken";
    } else {
        request.refusedForGood = refusedForGood(httpStatus);
        qCWarning(qxCategory).noquote() << "clsClassEndRequests" << kindName(request.kind) << "failed"
                                        << networkErrorName(error) << httpStatus
                                        << (request.refusedForGood ? "refused, not tried again" : "tried again later");
    }

    // A slot may delete this object, hence the check after each signal before a member is touched
    // again.
    QPointer<clsClassEndRequests> self(this);
    emit on_requestAnswered(request.kind, request.taken, error, httpStatus, body);
    if (!self)
        return;
    if (const QString token = refusedToken(reply); !token.isEmpty()) {
        emit on_refusedForToken(token);
        if (!self)
            return;
    }
    if (!request.taken && m_reportNextFailure && failureIsTheClassEnds(request)) {
        // Both flags are set before the signal: the slot can then read failedForSignIn() for this
        // failure, and a retryNow() it calls can ask for the next report without that being
        // overwritten here.
        m_reportNextFailure = false;
        m_failedForSignIn = httpStatus == 401;
        emit on_classEndFailed(failureText(error, httpStatus));
        if (!self)
            return;
    }
    if (!m_meetingEndTold && isMeetingEnded()) {
        m_meetingEndTold = true;
        emit on_meetingEnded();
        if (!self)
            return;
    }
    if (!request.taken)
        scheduleRetry();
    // A meeting end taken and an activity end refused with 404 leave nothing pending, so the class
    // counts as ended although isEnded() is false. A meeting end refused for good does not get
    // here.
    if (pendingCount() == 0 && isMeetingEnded()) {
        m_retryTimer.stop();
        emit on_classEnded();
    }
}

// Several failures in one round share the running timer, so the delay doubles once per round and
// not once per request. With the defaults the waits are 1, 2, 4, 8, 16 and then 30 seconds; a
// success does not shorten them again.
void clsClassEndRequests::scheduleRetry()
{
    if (m_retryTimer.isActive() || pendingCount() == 0)
        return;
    m_retryTimer.start(m_retryDelayMs);
    qCDebug(qxCategory).noquote() << "clsClassEndRequests"
                                  << "next try in" << m_retryDelayMs << "ms";
    m_retryDelayMs = std::min(m_retryDelayMs * 2, m_retryDelayMaxMs);
}

void clsClassEndRequests::retryDue()
{
    for (const auto &request : m_requests) {
        // givenUp() stands last because it changes the request: one in flight must not be given up
        // while its answer may still come.
        if (!request->taken && !request->refusedForGood && !request->reply && !givenUp(*request))
            send(*request);
    }
}

bool clsClassEndRequests::givenUp(Request &request) const
{
    // The age is looked at only when a retry is due, so a request may outlive the limit by up to
    // one delay.
    if (m_giveUpAfterMs <= 0 || !request.added.hasExpired(m_giveUpAfterMs))
        return false;
    request.refusedForGood = true;
    qCCritical(qxCategory).noquote() << "clsClassEndRequests" << kindName(request.kind) << "not taken in"
                                     << m_giveUpAfterMs << "ms, given up";
    return true;
}

// An error-free reply can still be a refusal, when its JSON holds an "error" object. An empty body
// is enough for an activity or question end, but does not confirm a meeting end.
bool clsClassEndRequests::takenBy(Kind kind, QNetworkReply::NetworkError error, const QByteArray &body)
{
    if (error != QNetworkReply::NoError)
        return false;
    if (kind == Kind::MeetingEnd && body.isEmpty())
        return false;
    const QJsonDocument document = QJsonDocument::fromJson(body);
    return !document.object().value(QStringLiteral("error")).isObject();
}

// Reads the token from the request that was sent, not from the current sign-in, which may have
// changed since. "Bearer abc" gives "abc".
QString clsClassEndRequests::refusedToken(const QNetworkReply *reply)
{
    if (!reply || reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() != 401)
        return {};
    const QByteArray authorization = reply->request().rawHeader(QByteArrayLiteral("Authorization"));
    const QByteArray scheme = QByteArrayLiteral("Bearer ");
    if (!authorization.startsWith(scheme))
        return {};
    return QString::fromUtf8(authorization.mid(scheme.size()));
}

// 404 is final; 429 is in the list and is tried again, as are 503 and 0, the status when no HTTP
// answer came.
bool clsClassEndRequests::refusedForGood(int httpStatus)
{
    if (httpStatus < 400 || httpStatus >= 500)
        return false;
    return std::find(std::begin(kRetriedClientStatuses), std::end(kRetriedClientStatuses), httpStatus)
           == std::end(kRetriedClientStatuses);
}

// The order matters: 401 has its own advice, NoError means that takenBy() turned the body down,
// and the network error decides only when there is no HTTP status. Qt reports a transfer timeout
// as OperationCanceledError.
QString clsClassEndRequests::failureText(QNetworkReply::NetworkError error, int httpStatus)
{
    if (httpStatus == 401)
        return tr("Your sign-in has ended: sign in again for the end to go through.");
    if (error == QNetworkReply::NoError)
        return tr("The cloud's answer did not confirm the end.");
    if (httpStatus != 0)
        return tr("The cloud answered %1.").arg(httpStatus);
    if (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError)
        return tr("The cloud did not answer in time.");
    return tr("The cloud cannot be reached.");
}
