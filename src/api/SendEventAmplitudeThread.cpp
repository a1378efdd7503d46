#include "api/SendEventAmplitudeThread.h"

#include "api/clsEventLoop.h"
#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "api/ICloudMainWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/clsWebLoginAccessToken.h"
#include "util/qxlog.h"

#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QUrl>

#include <utility>

const QString SendEventAmplitudeThread::EVENT_TYPE_DESKTOP_TIMER_SHOWN = QStringLiteral("DESKTOP_TIMER_SHOWN");
const QString SendEventAmplitudeThread::EventTypeJsonKey = QStringLiteral("eventType");
const QString SendEventAmplitudeThread::MeetingIdJsonKey = QStringLiteral("meetingId");
const QString SendEventAmplitudeThread::CourseIdJsonKey = QStringLiteral("courseId");
const QString SendEventAmplitudeThread::ActorIdJsonKey = QStringLiteral("actorId");

namespace {

// The meeting-events service's header set (full set, bearer token).
constexpr int AMPLITUDE_API_SERVICE_TYPE = 8;
constexpr int TYPE_DESKTOP_TIMER_SHOWN = 0;

} // namespace

SendEventAmplitudeThread::SendEventAmplitudeThread(int eventType, QString meetingId, QString courseId, QString actorId,
                                                   QString extraText1, int questionNumber, QString extraText2,
                                                   IController *controller, QObject *parent)
    : QThread(parent)
    , m_amplitudeEventType(eventType)
    , m_meetingId(std::move(meetingId))
    , m_courseId(std::move(courseId))
    , m_actorId(std::move(actorId))
    , m_extraText1(std::move(extraText1))
    , m_questionNumber(questionNumber)
    , m_extraText2(std::move(extraText2))
    , m_controller(controller)
{
    // Copied here, on the GUI thread, so run() reads no main-window state;
    // the token is read when the request is made.
    m_vellConnectionManager = ICloudMainWindow::registeredConnectionManager();
    qCDebug(qxCategory).noquote() << QStringLiteral("it's thread=%1").arg(currentThreadHex());
}

SendEventAmplitudeThread::~SendEventAmplitudeThread()
{
    // The owner deletes after finished(), while Qt may still be finishing the
    // thread; wait() makes the worker's last accesses precede the delete, and
    // the acquire pairs with the worker's release. Without a thread, or on the
    // worker itself, wait() returns at once.
    wait();
    (void)m_workerDone.load(std::memory_order_acquire);
    // run() has released the network objects on its own thread already.
    qCDebug(qxCategory).noquote() << QStringLiteral("it's thread=%1").arg(currentThreadHex());
}

void SendEventAmplitudeThread::run()
{
    qCDebug(qxCategory).noquote()
        << QStringLiteral("it's thread=%1, m_amplitudeEventType=%2").arg(currentThreadHex()).arg(m_amplitudeEventType);

    m_threadEventLoop = new clsEventLoop();

    if (!prepareRequestJson()) {
        qCWarning(qxCategory).noquote() << "unsupported event type: " << m_amplitudeEventType;
    } else if (!m_vellConnectionManager) {
        qCWarning(qxCategory).noquote() << "encountered NULL pointer on m_vellConnectionManager";
    } else {
        postRequest();
        const int returnCode = m_threadEventLoop->exec();
        qCDebug(qxCategory).noquote() << QStringLiteral("m_threadEventLoop->exec() returned=%1").arg(returnCode);
    }

    // These objects belong to this thread; once it has ended nothing could
    // process their deferred deletion any more.
    releaseNetworkObjects();

    // Qt still reads this object on this thread while emitting finished()
    // (for queued connections made earlier). Connected last, this runs after
    // those reads and publishes everything the worker did to the destructor.
    connect(
        this, &QThread::finished, this, [this] { m_workerDone.store(true, std::memory_order_release); },
        Qt::DirectConnection);
}

void SendEventAmplitudeThread::postRequest()
{
    using VCM = clsVellConnectionManager;
    const QUrl url(VCM::VellEventAmplitudeAuthorityPrefix(VCM::BRANCH_SELECTION) + VCM::EVENT_AMPLITUDE_POST);
    const QJsonDocument requestDoc(m_requestJson);
    const QByteArray requestBody = requestDoc.toJson(QJsonDocument::Compact);

    m_networkAccessManager = new BoundedNetworkAccessManager();
    m_request = new QNetworkRequest(url);
    m_request->setTransferTimeout(m_transferTimeoutMs);
    qCDebug(qxCategory).noquote() << "Amplitude event url:" << scrubbedUrl(url);
    qCDebug(qxCategory).noquote() << "requestbody=" << VCM::FilterOutSecurityInfo(requestBody);
    qCDebug(qxCategory).noquote() << "requestDoc=" << VCM::FilterOutSecurityInfo(requestDoc);

    m_vellConnectionManager->addVellHeadersTo(
        m_request, true, false, QStringLiteral("POST"), static_cast<unsigned long>(requestBody.size()),
        VCM::MIME_APPLICATION_JSON, clsWebLoginAccessToken::current(), AMPLITUDE_API_SERVICE_TYPE);

    m_reply = m_networkAccessManager->post(*m_request, requestBody);
    // The event loop is the context: it lives on this thread, so the reply is
    // handled here, by the thread that owns it, and not queued to the GUI thread.
    connect(m_reply, &QNetworkReply::finished, m_threadEventLoop, [this] { handleEventRequestCompleted(); });
    connect(m_reply, &QNetworkReply::errorOccurred, m_threadEventLoop,
            [this](QNetworkReply::NetworkError networkError) { handleEventRequestFailure(networkError); });
}

void SendEventAmplitudeThread::handleEventRequestCompleted()
{
    qCDebug(qxCategory).noquote() << QStringLiteral("it's thread=%1").arg(currentThreadHex());
    QByteArray replyData;
    if (m_reply && m_reply->bytesAvailable() > 0)
        replyData = m_reply->readAll();
    const QJsonDocument jsonDoc = QJsonDocument::fromJson(replyData);
    qCDebug(qxCategory).noquote() << " replyData's jsonDoc="
                                  << clsVellConnectionManager::FilterOutSecurityInfo(jsonDoc);
    if (m_threadEventLoop)
        m_threadEventLoop->exit(0);
}

void SendEventAmplitudeThread::handleEventRequestFailure(QNetworkReply::NetworkError networkError)
{
    qCDebug(qxCategory).noquote()
        << QStringLiteral("it's thread=%1, networkError=%2").arg(currentThreadHex()).arg(int(networkError));
    // finished() always follows an error, at times only on a later pass of
    // the loop; ending the loop here would cut the reply off before it is done.
}

bool SendEventAmplitudeThread::prepareRequestJson()
{
    switch (m_amplitudeEventType) {
    case TYPE_DESKTOP_TIMER_SHOWN:
        prepareDesktopTimerShownRequestJson();
        return true;
    default:
        qCWarning(qxCategory).noquote() << "unknown event type :" << m_amplitudeEventType;
        return false;
    }
}

void SendEventAmplitudeThread::prepareDesktopTimerShownRequestJson()
{
    QJsonObject json;
    json.insert(EventTypeJsonKey, EVENT_TYPE_DESKTOP_TIMER_SHOWN);
    prepareCommonRequestData(json);
    m_requestJson = json;
}

void SendEventAmplitudeThread::prepareCommonRequestData(QJsonObject &json) const
{
    json.insert(MeetingIdJsonKey, m_meetingId);
    json.insert(CourseIdJsonKey, m_courseId);
    json.insert(ActorIdJsonKey, m_actorId);
}

void SendEventAmplitudeThread::releaseNetworkObjects()
{
    if (m_reply) {
        QObject::disconnect(m_reply, nullptr, m_threadEventLoop, nullptr);
        if (m_reply->isRunning())
            m_reply->abort();
        delete m_reply;
        m_reply = nullptr;
    }
    delete m_request;
    m_request = nullptr;
    delete m_networkAccessManager;
    m_networkAccessManager = nullptr;
    delete m_threadEventLoop;
    m_threadEventLoop = nullptr;
}
