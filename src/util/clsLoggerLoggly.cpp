#include "util/clsLoggerLoggly.h"

#include "config/QuorixVariables.h"
#include "util/IMainWindow.h"
#include "util/OutsideText.h"
#include "util/qxlog.h"
#include "util/qxloghandler.h"

#include <QDateTime>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMetaObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRecursiveMutex>
#include <QRegularExpression>
#include <QSettings>
#include <QThread>
#include <QUrl>

#include <limits>

clsLoggerLoggly *clsLoggerLoggly::g_singleton = nullptr;
QString clsLoggerLoggly::LOGGLY_ENDPOINT;
const QString clsLoggerLoggly::LOGGLY_CONTENT_TYPE = QStringLiteral("application/json");
QString clsLoggerLoggly::VELL_TOKEN;
QString clsLoggerLoggly::VELL_SUBDOMAIN;
const QString clsLoggerLoggly::DTIME_FORMAT = QStringLiteral("yyyy-MM-dd hh:mm:ss.zzz t");

const QString clsLoggerLoggly::LOGGLY_SCHEME = QStringLiteral("https");
const QString clsLoggerLoggly::LOGGLY_PATH = QStringLiteral("/inputs/:token:/tag/tier_dev/product_duruv/");
const QString clsLoggerLoggly::SETTINGS_HOST_KEY = QStringLiteral("logCollection/host");
const QString clsLoggerLoggly::SETTINGS_TOKEN_KEY = QStringLiteral("logCollection/token");
const QString clsLoggerLoggly::SETTINGS_SUBDOMAIN_KEY = QStringLiteral("logCollection/subdomain");

namespace {

const QString kTokenPlaceholder = QStringLiteral(":token:");
const char *const kFixedTags[] = {"tier_dev", "product_duruv", "qt-MAC_OS"};
const QByteArray kLineEnd = QByteArrayLiteral("\r\n");

// Held while a message is handed to g_singleton and while the instance goes
// away; recursive because a handler may be re-entered by a message the post
// itself raises.
QRecursiveMutex &singletonMutex()
{
    static QRecursiveMutex mutex;
    return mutex;
}

bool isUuidToken(const QString &token)
{
    static const QRegularExpression re(
        QStringLiteral("\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z"));
    return re.match(token).hasMatch();
}

bool isSubdomain(const QString &subdomain)
{
    static const QRegularExpression re(QStringLiteral("\\A[a-z0-9][a-z0-9-]*\\z"));
    return re.match(subdomain).hasMatch();
}

// A host name with an optional port, nothing else.
bool isCollectionHost(const QString &host)
{
    if (host.isEmpty() || host.contains(QLatin1Char('/')) || host.contains(QLatin1Char('@'))
        || host.contains(QLatin1Char('?')) || host.contains(QLatin1Char('#')))
        return false;
    const QUrl url(QStringLiteral("https://") + host, QUrl::StrictMode);
    return url.isValid() && !url.host().isEmpty() && url.path().isEmpty();
}

int severityOf(QtMsgType type)
{
    switch (type) {
    case QtCriticalMsg:
        return 2;
    case QtFatalMsg:
        return 3;
    default:
        return 0;
    }
}

} // namespace

clsLoggerLoggly::clsLoggerLoggly()
    : QObject(nullptr)
    , m_scheme(LOGGLY_SCHEME)
{
    // Manager, tags and local copy are members; the count starts at 0.
    readConfiguration();

    m_endpoint = LOGGLY_ENDPOINT;
    m_endpoint.replace(kTokenPlaceholder, VELL_TOKEN);

    {
        QMutexLocker singletonLock(&singletonMutex());
        g_singleton = this;
    }
    {
        QMutexLocker lock(&m_stateMutex);
        for (const char *tag : kFixedTags)
            m_tags.append(QString::fromLatin1(tag));
    }

    m_localCopy.setFileName(IMainWindow::getWorkingFolderPath() + QStringLiteral("/loggly-")
                            + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd_hhmm"))
                            + QStringLiteral(".txt"));

    diagnosticLog(QDateTime::currentDateTime().toString(DTIME_FORMAT));

    connect(&m_networkManager, &QNetworkAccessManager::finished, this,
            &clsLoggerLoggly::handleNetworkRequestCompletion);
}

clsLoggerLoggly::~clsLoggerLoggly()
{
    {
        QMutexLocker singletonLock(&singletonMutex());
        if (g_singleton == this)
            g_singleton = nullptr;
    }
    // Replies aborted while the manager goes away must not reach a half-destroyed object.
    disconnect(&m_networkManager, nullptr, this, nullptr);
}

void clsLoggerLoggly::readConfiguration()
{
    const QuorixVariables identity;
    const QSettings settings(QSettings::NativeFormat, QSettings::UserScope, identity.OrganizationIdentifier,
                             identity.ApplicationFolderName);
    const QString host = settings.value(SETTINGS_HOST_KEY).toString().trimmed();
    const QString token = settings.value(SETTINGS_TOKEN_KEY).toString().trimmed();
    const QString subdomain = settings.value(SETTINGS_SUBDOMAIN_KEY).toString().trimmed();

    m_shipping = isCollectionHost(host) && isUuidToken(token) && isSubdomain(subdomain);
    if (!m_shipping) {
        m_host.clear();
        LOGGLY_ENDPOINT.clear();
        VELL_TOKEN.clear();
        VELL_SUBDOMAIN.clear();
        // Said once, here: never from inside the message handler.
        qCInfo(qxCategory) << "remote log shipping off: collection host, token or subdomain missing or malformed";
        return;
    }
    m_host = host;
    LOGGLY_ENDPOINT = LOGGLY_SCHEME + QStringLiteral("://") + host + LOGGLY_PATH;
    VELL_TOKEN = token;
    VELL_SUBDOMAIN = subdomain;
}

bool clsLoggerLoggly::setEndpointScheme(const QString &scheme)
{
    if (scheme != QLatin1String("https") && scheme != QLatin1String("http"))
        return false;
    m_scheme = scheme;
    if (m_shipping) {
        m_endpoint = m_scheme + QStringLiteral("://") + m_host + LOGGLY_PATH;
        m_endpoint.replace(kTokenPlaceholder, VELL_TOKEN);
    }
    return true;
}

bool clsLoggerLoggly::isShipping() const
{
    return m_shipping;
}

qint32 clsLoggerLoggly::messageCount() const
{
    QMutexLocker lock(&m_stateMutex);
    return m_messageCount;
}

void clsLoggerLoggly::debugHandler(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (type != QtCriticalMsg && type != QtFatalMsg)
        return;
    QMutexLocker singletonLock(&singletonMutex());
    if (g_singleton)
        g_singleton->_debugHandlerPrivate(type, context, msg);
}

void clsLoggerLoggly::_debugHandlerPrivate(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    // Every message that reaches the shipper counts, sent or not.
    QJsonArray tags;
    {
        QMutexLocker lock(&m_stateMutex);
        const qint32 before = m_messageCount;
        // Saturates, so a long-running process never wraps round and ships again.
        if (m_messageCount < std::numeric_limits<qint32>::max())
            ++m_messageCount;
        if (before >= MAX_MESSAGES) {
            lock.unlock();
            appendToLocalCopy(QByteArrayLiteral("Maximum messages exceeded"));
            return;
        }
        tags = m_tags;
    }
    // Without a complete configuration nothing leaves the computer.
    if (!m_shipping)
        return;

    QJsonObject record{
        {QStringLiteral("token"), VELL_TOKEN},
        {QStringLiteral("subdomain"), VELL_SUBDOMAIN},
        {QStringLiteral("json"), true},
        {QStringLiteral("tags"), tags},
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(DTIME_FORMAT)},
        {QStringLiteral("message"), msg},
        {QStringLiteral("context"), QString::fromUtf8(context.category)},
        {QStringLiteral("file"), QString::fromUtf8(context.file)},
        {QStringLiteral("function"), QString::fromUtf8(context.function)},
        {QStringLiteral("line"), context.line},
        {QStringLiteral("severity"), severityOf(type)},
    };

    // The manager lives on its own thread; other threads hand the record over.
    const QByteArray body = QJsonDocument(record).toJson(QJsonDocument::Compact);
    if (QThread::currentThread() == thread())
        post(body);
    else
        QMetaObject::invokeMethod(
            this, [this, body] { post(body); }, Qt::QueuedConnection);
}

void clsLoggerLoggly::post(const QByteArray &body)
{
    QNetworkRequest request{QUrl(m_endpoint)};
    request.setHeader(QNetworkRequest::ContentTypeHeader, LOGGLY_CONTENT_TYPE);
    request.setHeader(QNetworkRequest::ContentLengthHeader, body.size());
    request.setRawHeader(QByteArrayLiteral("Accept"), QByteArrayLiteral("*/*"));
    request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("node-loggly 2.0.2"));
    m_networkManager.post(request, body);

    if (m_localCopy.isOpen()) {
        QJsonObject copy = QJsonDocument::fromJson(body).object();
        copy.remove(QStringLiteral("token"));
        appendToLocalCopy(QJsonDocument(copy).toJson(QJsonDocument::Compact));
    }
}

void clsLoggerLoggly::setUserId(const QString &userId)
{
    QMutexLocker singletonLock(&singletonMutex());
    if (g_singleton)
        g_singleton->_setUserIdPrivate(userId);
}

void clsLoggerLoggly::_setUserIdPrivate(const QString &userId)
{
    if (userId.isEmpty())
        return;
    QMutexLocker lock(&m_stateMutex);
    m_tags.append(userId);
}

void clsLoggerLoggly::diagnosticLog(const QString &text)
{
    appendToLocalCopy(text.toLocal8Bit());
}

void clsLoggerLoggly::diagnosticLog(const QByteArray &text)
{
    appendToLocalCopy(text);
}

bool clsLoggerLoggly::openLocalCopy(const QString &filePath)
{
    QMutexLocker lock(&m_localCopyMutex);
    if (m_localCopy.isOpen())
        m_localCopy.close();
    m_localCopy.setFileName(filePath);
    return qxOpenLogFile(m_localCopy, QIODevice::WriteOnly | QIODevice::Append);
}

QString clsLoggerLoggly::localCopyFileName() const
{
    return m_localCopy.fileName();
}

void clsLoggerLoggly::appendToLocalCopy(const QByteArray &bytes)
{
    QMutexLocker lock(&m_localCopyMutex);
    if (!m_localCopy.isOpen())
        return;
    m_localCopy.write(scrubbed(bytes));
    m_localCopy.write(kLineEnd);
    m_localCopy.flush();
}

// Network error texts quote the request address, which carries the token.
QByteArray clsLoggerLoggly::scrubbed(QByteArray bytes) const
{
    if (!VELL_TOKEN.isEmpty())
        bytes.replace(VELL_TOKEN.toUtf8(), QByteArray());
    return bytes;
}

QString clsLoggerLoggly::endpointWithoutToken() const
{
    QString path = LOGGLY_PATH;
    path.remove(kTokenPlaceholder + QLatin1Char('/'));
    return m_scheme + QStringLiteral("://") + m_host + path;
}

void clsLoggerLoggly::handleNetworkRequestCompletion(QNetworkReply *reply)
{
    // The service's reason phrase and answer are outside text.
    if (reply->error() != QNetworkReply::NoError) {
        diagnosticLog(OutsideText::forLog(reply->errorString()));
    } else {
        appendToLocalCopy(OutsideText::forLog(QString::fromUtf8(reply->readAll())).toUtf8());
        diagnosticLog(endpointWithoutToken());
    }
    reply->deleteLater();
}
