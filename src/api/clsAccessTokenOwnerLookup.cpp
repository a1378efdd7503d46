#include "api/clsAccessTokenOwnerLookup.h"

#include "api/ICloudMainWindow.h"
#include "api/clsVellConnectionManager.h"
#include "util/qxlog.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <utility>

using VCM = clsVellConnectionManager;

namespace {
// The REST core's general service kind: its headers with the bearer token.
constexpr int kTokenOwnerServiceKind = 9;
constexpr int kHttpOk = 200;
const QString kProfileUserIdKey = QStringLiteral("userid");
} // namespace

clsAccessTokenOwnerLookup::clsAccessTokenOwnerLookup(QObject *parent)
    : QObject(parent)
    , m_manager(new QNetworkAccessManager(this))
{
}

void clsAccessTokenOwnerLookup::setTimeoutMs(int ms)
{
    m_timeoutMs = ms;
}

QString clsAccessTokenOwnerLookup::userIdOfProfile(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return QString();
    const QJsonValue id = document.object().value(kProfileUserIdKey);
    return id.isString() ? id.toString().trimmed() : QString();
}

void clsAccessTokenOwnerLookup::lookUp(const QString &accessToken, std::function<void(const QString &)> done)
{
    const quint64 lookup = ++m_lookups;
    m_done = std::move(done);
    const VCM *core = ICloudMainWindow::registeredConnectionManager();
    if (accessToken.isEmpty() || !core) {
        qCWarning(qxCategory) << "the access token's user cannot be asked" << (core ? "(no token)" : "(no REST core)");
        QMetaObject::invokeMethod(
            this,
            [this, lookup] {
                if (lookup == m_lookups && m_done)
                    std::exchange(m_done, nullptr)(QString());
            },
            Qt::QueuedConnection);
        return;
    }
    QNetworkRequest request(VCM::StdznVellAPIUrl(VCM::PROFILE_API_RETRIEVE_USER_PROFILE_GET, false, false));
    core->addVellHeadersTo(&request, false, false, QStringLiteral("GET"), 0, VCM::MIME_APPLICATION_JSON, accessToken,
                           kTokenOwnerServiceKind);
    request.setTransferTimeout(m_timeoutMs);
    qCInfo(qxCategory) << "asking the cloud whose the page's access token is";
    QNetworkReply *reply = m_manager->get(request);
    connect(reply, &QNetworkReply::finished, this, [this, reply, lookup] { finish(reply, lookup); });
}

void clsAccessTokenOwnerLookup::finish(QNetworkReply *reply, quint64 lookup)
{
    reply->deleteLater();
    if (lookup != m_lookups || !m_done)
        return;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    QString userId;
    if (reply->error() == QNetworkReply::NoError && status == kHttpOk)
        userId = userIdOfProfile(reply->readAll());
    if (userId.isEmpty())
        qCWarning(qxCategory) << "the cloud named no user for the page's access token, HTTP" << status;
    std::exchange(m_done, nullptr)(userId);
}
