/*
 * Finds out which user a bearer token belongs to by requesting the user profile with that very
 * token. lookUp() numbers each question and keeps its callback, and finish() judges the reply and
 * hands the result over. The number decides whose answer counts: an older reply is not aborted, it
 * just no longer matches m_lookups. The callback is moved out of m_done before it is called, so it
 * runs at most once and may itself start the next lookup.
 */
#include "api/clsAccessTokenOwnerLookup.h"

#include "api/ICloudMainWindow.h"
#include "api/clsVellConnectionManager.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/qxlog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QUuid>

#include <utility>

using VCM = clsVellConnectionManager;

namespace {
// The REST core's general service kind: its headers with the bearer token.
constexpr int kTokenOwnerServiceKind = 9;
constexpr int kHttpOk = 200;
constexpr int kHttpUnauthorized = 401;
constexpr int kHttpForbidden = 403;
const QString kProfileUserIdKey = QStringLiteral("userid");
// A profile is a few hundred bytes.
constexpr qint64 kMaxProfileBytes = 64 * 1024;
} // namespace

clsAccessTokenOwnerLookup::clsAccessTokenOwnerLookup(QObject *parent)
    : QObject(parent)
    , m_manager(new BoundedNetworkAccessManager(this))
{
}

void clsAccessTokenOwnerLookup::setTimeoutMs(int ms)
{
    m_timeoutMs = ms;
}

// A body that is not a JSON object, or whose id is not a string (a number, say), gives an empty
// id, which finish() treats as no user named.
QString clsAccessTokenOwnerLookup::userIdOfProfile(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QString();
    const QJsonValue id = document.object().value(kProfileUserIdKey);
    return id.isString() ? id.toString().trimmed() : QString();
}

bool clsAccessTokenOwnerLookup::sameUser(const QString &a, const QString &b)
{
    // An unknown user matches nobody, so two empty ids are not the same user.
    if (a.isEmpty() || b.isEmpty())
        return false;
    // When only the left id is a UUID, the right one parses to the null UUID and the two differ.
    const QUuid left = QUuid::fromString(a);
    if (!left.isNull())
        return left == QUuid::fromString(b);
    return a == b;
}

void clsAccessTokenOwnerLookup::lookUp(const QString &accessToken, std::function<void(const QString &, Answer)> done)
{
    const quint64 lookup = ++m_lookups;
    m_done = std::move(done);
    const VCM *core = ICloudMainWindow::registeredConnectionManager();
    if (accessToken.isEmpty() || !core) {
        qCWarning(qxCategory) << "the access token's user cannot be asked" << (core ? "(no token)" : "(no REST core)");
        // Queued, so the callback never runs before lookUp() has returned; a newer lookup started
        // meanwhile silences it.
        QMetaObject::invokeMethod(
            this,
            [this, lookup] {
                if (lookup == m_lookups && m_done)
                    std::exchange(m_done, nullptr)(QString(), Answer::NoAnswer);
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(VCM::StdznVellAPIUrl(VCM::PROFILE_API_RETRIEVE_USER_PROFILE_GET, false, false));
    core->addVellHeadersTo(&request, false, false, QStringLiteral("GET"), 0, VCM::MIME_APPLICATION_JSON, accessToken,
                           kTokenOwnerServiceKind);
    request.setTransferTimeout(m_timeoutMs);
    // An answer past the bound, or one still coming when the time is up,
    // says nothing.
    BoundedNetworkAccessManager::setAnswerLimit(request, kMaxProfileBytes);
    // The transfer timeout restarts whenever bytes move, so a slow trickle needs this limit on the
    // whole answer.
    BoundedNetworkAccessManager::setAnswerDeadline(request, m_timeoutMs);
    qCInfo(qxCategory) << "asking the cloud whose the page's access token is";
    QNetworkReply *reply = m_manager->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, lookup] { finish(reply, lookup); });
}

void clsAccessTokenOwnerLookup::finish(QNetworkReply *reply, quint64 lookup)
{
    // Ahead of the early return, so that a superseded reply is freed too.
    reply->deleteLater();
    if (lookup != m_lookups || !m_done)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString userId;
    if (reply->error() == QNetworkReply::NoError && status == kHttpOk) {
        // One byte past the bound is enough to tell an overlong body from one of exactly 65536
        // bytes.
        const QByteArray body = reply->read(kMaxProfileBytes + 1);
        if (body.size() <= kMaxProfileBytes)
            userId = userIdOfProfile(body);
    }
    Answer answer = Answer::Named;
    if (userId.isEmpty()) {
        // A 200 without a usable id, or a failure without any HTTP status (0), counts as NoAnswer.
        answer = status == kHttpUnauthorized || status == kHttpForbidden ? Answer::TokenRefused : Answer::NoAnswer;
        qCWarning(qxCategory) << "the cloud named no user for the page's access token, HTTP" << status
                              << (answer == Answer::TokenRefused ? "(the token is refused)" : "");
    }
    std::exchange(m_done, nullptr)(userId, answer);
}
