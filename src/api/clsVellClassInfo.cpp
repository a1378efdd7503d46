// The class-info object: construction, the course requests and their replies.
// The live channel's half of the class lives in the clsVellClassInfoLive*
// sources.

#include "api/clsVellClassInfo.h"

#include "api/clsVellClassInfoLiveState.h"
#include "api/clsVellConnectionManager.h"
#include "api/globalLogText.h"
#include "api/ICloudMainWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"
#include "util/OutsideText.h"

#include <QJsonObject>
#include <QJsonParseError>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <QTimer>

#include <limits>
#include <mutex>

using VCM = clsVellConnectionManager;

// ---- Class-wide state
clsVellClassInfo *clsVellClassInfo::g_singleton = nullptr;
// Read once by the constructor, which turns seconds into milliseconds: 30 becomes a timer interval
// of 30000. Changing it later affects only objects built afterwards; for an existing object use
// setNetworkTimeout, which takes milliseconds.
int clsVellClassInfo::NETWORK_TIMEOUT_SECONDS = 30;
// Goes back to false at the start of each configuration request and takes the real value only when
// a course-info reply has been parsed, so false means either "not an event course" or "not known
// yet". Atomic, so it can be read without the state mutex.
std::atomic<bool> clsVellClassInfo::isCourseTypeEventStatic{false};

// The constructor copies some of these names into the three lists below. Defining a name here does
// not put it in a list: sessionJoin, for example, is in none of them.
const QString clsVellClassInfo::ANSWER_EVENT_NAME = QStringLiteral("answer");
const QString clsVellClassInfo::SESSION_JOIN_EVENT_NAME = QStringLiteral("sessionJoin");
const QString clsVellClassInfo::CLASS_SESSION_JOIN_EVENT_NAME = QStringLiteral("classSessionJoin");
const QString clsVellClassInfo::ATTENDANCE_SESSION_CHECK_IN_EVENT_NAME = QStringLiteral("attendanceSessionCheckIn");
const QString clsVellClassInfo::ATTENDANCE_SESSION_END_EVENT_NAME = QStringLiteral("attendanceSessionEnd");
const QString clsVellClassInfo::SESSION_LEAVE_EVENT_NAME = QStringLiteral("sessionLeave");
const QString clsVellClassInfo::CLASS_SESSION_LEAVE_EVENT_NAME = QStringLiteral("classSessionLeave");
const QString clsVellClassInfo::SESSION_EVENT_NAME = QStringLiteral("session");
const QString clsVellClassInfo::ATTENDANCE_SESSION_GEOLOCATION_SUSPEND_CHANGED_EVENT_NAME =
    QStringLiteral("attendanceSessionGeolocationSuspendChanged");
const QString clsVellClassInfo::SUBMIT_QUIZ_EVENT_NAME = QStringLiteral("submitQuiz");
const QString clsVellClassInfo::CONFIDENCE_EVENT_NAME = QStringLiteral("confidenceSummary");
const QString clsVellClassInfo::PARTICIPANT_JOINED_EVENT_NAME = QStringLiteral("PARTICIPANT_JOINED");
const QString clsVellClassInfo::REACTIONS_EVENT_NAME = QStringLiteral("reactionsCount");
const QString clsVellClassInfo::ICM_SESSION_QUESTION_EVENT_NAME = QStringLiteral("sessionQuestionEvent");
const QString clsVellClassInfo::ICM_SESSION_QUESTION_END_EVENT_NAME = QStringLiteral("sessionQuestionEndEvent");
const QString clsVellClassInfo::ICM_SESSION_SLIDE_EVENT_NAME = QStringLiteral("sessionSlideEvent");
const QString clsVellClassInfo::ICM_SESSION_TOGGLE_RESULTS_EVENT_NAME = QStringLiteral("sessionToggleResultsEvent");
const QString clsVellClassInfo::ICM_SESSION_END_INSTRUCTOR_EVENT_NAME = QStringLiteral("sessionEndInstructorEvent");
const QString clsVellClassInfo::GROUP_ANSWER_EVENT_NAME = QStringLiteral("groupAnswer");
const QString clsVellClassInfo::GROUPS_STATE_UPDATED_EVENT_NAME = QStringLiteral("GROUPS_STATE_UPDATED");
const QString clsVellClassInfo::MEETING_STARTED_EVENT_NAME = QStringLiteral("MEETING_STARTED");
const QString clsVellClassInfo::MEETING_ENDED_EVENT_NAME = QStringLiteral("MEETING_ENDED");
const QString clsVellClassInfo::REACTIONS_ON_EVENT_NAME = QStringLiteral("reactionsOn");
const QString clsVellClassInfo::ATTENDANCE_STARTED_EVENT_NAME = QStringLiteral("ATTENDANCE_STARTED");
const QString clsVellClassInfo::ATTENDANCE_ENDED_EVENT_NAME = QStringLiteral("ATTENDANCE_ENDED");
const QString clsVellClassInfo::QUESTION_STARTED_EVENT_NAME = QStringLiteral("question");
const QString clsVellClassInfo::QUESTION_ENDED_EVENT_NAME = QStringLiteral("endQuestion");
const QString clsVellClassInfo::QUESTION_UPDATED_EVENT_NAME = QStringLiteral("update");
const QString clsVellClassInfo::QUESTION_GRADED_EVENT_NAME = QStringLiteral("grade");
const QString clsVellClassInfo::QUIZ_STARTED_EVENT_NAME = QStringLiteral("startQuiz");
const QString clsVellClassInfo::QUIZ_ENDED_EVENT_NAME = QStringLiteral("endQuiz");
// This event belongs to the Pusher protocol itself and reports that a channel subscription was
// accepted. Its prefix is part of the name and has to stay exactly as it is.
const QString clsVellClassInfo::SUBSCRIPTION_SUCCEEDED_EVENT_NAME =
    QStringLiteral("pusher_internal:subscription_succeeded");
// Used both to read the cluster reply and to find the value to mask when that reply is logged, so
// the two cannot drift apart.
const QString clsVellClassInfo::JSON_KEY_KEY = QStringLiteral("key");
const QString clsVellClassInfo::JSON_KEY_CLUSTER = QStringLiteral("cluster");

// Shared by all objects of the class and empty until the first constructor has run.
QList<QString> clsVellClassInfo::m_pusherEventList;
QList<QString> clsVellClassInfo::m_nonSharedPusherEventList;
QList<QString> clsVellClassInfo::m_reactionsPusherEventList;

namespace {

// Goes into the header building as well as into sendCustomRequest, so the method the headers are
// made for and the method sent stay the same.
const QString kGetMethod = QStringLiteral("GET");

// Kinds of request the time-out timer guards.
constexpr qint32 TIMED_NONE = 0;
// One timer and one m_timedRequestType serve both timed requests, so the kind stored last decides
// which signal a time-out raises.
constexpr qint32 TIMED_COURSE_STATUS = 2;
constexpr qint32 TIMED_USER_PROFILE = 3;

// "Bearer" + token, "Accept", then the REST core's client tag.
void setBearerHeaders(QNetworkRequest &request, clsVellConnectionManager *manager, const QString &token,
                      int serviceType)
{
    // The scheme and the token are joined with one space: token "abc" gives "Bearer abc".
    request.setRawHeader(VCM::VELL_API_HEADER_NAME_AUTHORIZATION.toUtf8(), QByteArray("Bearer ") + token.toUtf8());
    request.setRawHeader("Accept", VCM::MIME_APPLICATION_JSON.toUtf8());
    // The callers choose the service type: 0 for course information and the groups count, 1 for
    // the meeting status, 2 for the key and cluster.
    manager->addVellHeadersTo(&request, false, false, kGetMethod, 0, QString(), token, serviceType);
}

// The signed form of the signed-in user, done by the REST core.
void setSignedHeaders(QNetworkRequest &request, clsVellConnectionManager *manager)
{
    // Differs from the bearer form in three ways: the third argument is true, the token is left
    // empty and no "Authorization" header is set here beforehand.
    manager->addVellHeadersTo(&request, false, true, kGetMethod, 0, VCM::MIME_APPLICATION_JSON, QString(), 9);
}

// A URL as it goes on the wire, ids percent-encoded.
QString sentForm(const QUrl &url)
{
    // toEncoded gives pure ASCII, so the conversion loses nothing: a space in an id shows up as
    // %20, just as the server receives it.
    return QString::fromUtf8(url.toEncoded());
}

// URL and headers; the "Authorization" header never reaches the log.
void logRequest(const char *function, const QNetworkRequest &request)
{
    // Leaves before the header loop, so a build with debug logging switched off does not pay for
    // filtering each header. Callers set the headers first, as only those already on the request
    // can be listed.
    if (!qxCategory().isDebugEnabled())
        return;
    qCDebug(qxCategory).noquote() << function << "url=" << VCM::FilterOutSecurityInfo(sentForm(request.url()));
    const QByteArray authorization = VCM::VELL_API_HEADER_NAME_AUTHORIZATION.toUtf8();
    for (const QByteArray &name : request.rawHeaderList()) {
        // HTTP header names ignore case, so "authorization" has to be skipped just like
        // "Authorization"; compare returns 0 for equal names.
        if (name.compare(authorization, Qt::CaseInsensitive) == 0)
            continue;
        qCDebug(qxCategory).noquote() << function
                                      << "header - " + QString::fromUtf8(name) + " : "
                                             + VCM::FilterOutSecurityInfo(request.rawHeader(name));
    }
}

QString forLog(const QJsonDocument &document)
{
    return scrubbedJson(document);
}

// A credential as the log may show it: whether there was one, not what.
QString starred(const QString &secret)
{
    // The mask has a fixed length, so it does not give away how long the secret is. An empty
    // secret stays empty, which lets the log show that none was there.
    return secret.isEmpty() ? QString() : QStringLiteral("****");
}

// The key-and-cluster reply for the log, its key masked.
QString clusterReplyForLog(const QByteArray &body)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    // Without a JSON object there is no field to mask, so the body is logged as outside text
    // instead.
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return loggedOutsideText(body);
    QJsonObject object = document.object();
    // insert would add the field if it were absent, and the log would then show a key the reply
    // did not have. With {"key":"k1","cluster":"c1"} the log shows "****" and "c1"; a key that is
    // not a string is logged as empty.
    if (object.contains(clsVellClassInfo::JSON_KEY_KEY))
        object.insert(clsVellClassInfo::JSON_KEY_KEY, starred(object.value(clsVellClassInfo::JSON_KEY_KEY).toString()));
    return forLog(QJsonDocument(object));
}

// A reply body as JSON; `valid` is false when it does not parse.
QJsonDocument parseBody(const QByteArray &body, bool &valid)
{
    // On a parse error fromJson returns a null document, whose object() is an empty object. An
    // empty body counts as a parse error too, which is why the reply handlers test for it before
    // they look at `valid`.
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(body, &error);
    valid = error.error == QJsonParseError::NoError;
    return document;
}

// The groups-count body: a plain non-negative decimal number, else 0.
qint32 readDecimalCount(const QByteArray &body)
{
    // Surrounding white space is allowed: "12\n" reads as 12.
    const QByteArray text = body.trimmed();
    if (text.isEmpty())
        return 0;
    // Accepts digits only, so a sign, a decimal point or any other text makes the whole body count
    // as 0: "+5", "-1" and "1.5" all give 0.
    for (const char c : text) {
        if (c < '0' || c > '9')
            return 0;
    }
    bool ok = false;
    const qulonglong value = text.toULongLong(&ok);
    // Too large a number becomes 0 and is not clamped. 2147483647 is returned as it is, 2147483648
    // gives 0, and a number beyond 64 bits gives 0 because `ok` is false.
    return ok && value <= qulonglong(std::numeric_limits<qint32>::max()) ? qint32(value) : 0;
}

// The key becomes part of the live channel's request target and the cluster
// part of its host name, both unescaped: a reply may only give characters
// those carry as they are.
bool isWellFormedLiveChannelKeyAndCluster(const QString &key, const QString &cluster)
{
    // The anchoring makes the pattern cover the whole string; without it "ab/cd" would pass
    // because "ab" matches. Being static, both expressions are built once, on the first call.
    static const QRegularExpression keyPattern(QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9._~-]+")));
    static const QRegularExpression clusterPattern(
        QRegularExpression::anchoredPattern(QStringLiteral("[A-Za-z0-9.-]+")));
    // Both must match, and the "+" in each pattern demands at least one character, so an empty
    // value fails as well. A cluster such as "a_b" is refused although the same text would do as a
    // key.
    return keyPattern.match(key).hasMatch() && clusterPattern.match(cluster).hasMatch();
}

} // namespace

// ---------------------------------------------------------------------------
// Construction and destruction
// ---------------------------------------------------------------------------

clsVellClassInfo::clsVellClassInfo(QObject *parent)
    : QObject(parent)
{
    // Members start empty and zeroed (their initialisers).
    m_networkTimer = new QTimer(this);
    // While the constructor runs, metaObject() gives this class, even when an object of a derived
    // class is being built.
    qCDebug(qxCategory).noquote() << "clsVellClassInfo" << metaObject()->className();

    // Handed to the settings parser with each course-info reply, so it has to fit the form of
    // reply that the course request brings back.
    m_courseInfoApiVersion = 9;
    // The timer repeats by default; handleNetworkTimeout stops it so that one time-out is reported
    // once.
    m_networkTimer->setInterval(NETWORK_TIMEOUT_SECONDS * 1000);
    connect(m_networkTimer, &QTimer::timeout, this, &clsVellClassInfo::handleNetworkTimeout);

    // Each kind of request gets a manager of its own. The finished signal of a manager therefore
    // leads to exactly one handler, and no handler has to work out which request a reply belongs
    // to.
    m_userProfileManager = new BoundedNetworkAccessManager(this);
    connect(m_userProfileManager, &QNetworkAccessManager::finished, this, &clsVellClassInfo::handleUserProfileComplete);
    m_classInfoManager = new BoundedNetworkAccessManager(this);
    connect(m_classInfoManager, &QNetworkAccessManager::finished, this, &clsVellClassInfo::handleClassInfoComplete);
    m_classStatusManager = new BoundedNetworkAccessManager(this);
    connect(m_classStatusManager, &QNetworkAccessManager::finished, this, &clsVellClassInfo::handleClassStatusComplete);
    m_groupsCountManager = new BoundedNetworkAccessManager(this);
    connect(m_groupsCountManager, &QNetworkAccessManager::finished, this,
            &clsVellClassInfo::handleClassGroupsCountComplete);
    m_pusherClusterManager = new BoundedNetworkAccessManager(this);
    connect(m_pusherClusterManager, &QNetworkAccessManager::finished, this,
            &clsVellClassInfo::handlePusherClusterComplete);
    // The object listens to its own signal. The connection type is the automatic one, so an emit
    // from another thread is queued and the slot runs in this object's thread.
    connect(this, &clsVellClassInfo::on_receivedPusherChannelAuth, this,
            &clsVellClassInfo::handlePusherChannelSubscribe);
    m_excludeWordsManager = new BoundedNetworkAccessManager(this);
    connect(m_excludeWordsManager, &QNetworkAccessManager::finished, this,
            &clsVellClassInfo::handleExcludeWordsComplete);

    // Filled by the first object; a later one finds the same names and
    // leaves the lists as they are: a live-channel thread still running for
    // an earlier object may be binding its channels from them.
    const auto fill = [](QList<QString> &list, const QList<QString> &names) {
        if (list != names)
            list = names;
    };
    // The order matters to the comparison in `fill`: QList compares element by element, so the
    // same names in another order would count as a change and be assigned.
    fill(m_pusherEventList,
         {ANSWER_EVENT_NAME, CONFIDENCE_EVENT_NAME, SUBMIT_QUIZ_EVENT_NAME, GROUPS_STATE_UPDATED_EVENT_NAME,
          PARTICIPANT_JOINED_EVENT_NAME, MEETING_STARTED_EVENT_NAME, MEETING_ENDED_EVENT_NAME, REACTIONS_ON_EVENT_NAME,
          ATTENDANCE_STARTED_EVENT_NAME, ATTENDANCE_ENDED_EVENT_NAME, QUESTION_STARTED_EVENT_NAME,
          QUESTION_ENDED_EVENT_NAME, QUESTION_UPDATED_EVENT_NAME, QUIZ_STARTED_EVENT_NAME, QUIZ_ENDED_EVENT_NAME,
          SUBSCRIPTION_SUCCEEDED_EVENT_NAME});
    // PARTICIPANT_JOINED is in the shared list as well, while the "grade" event is only in this
    // one.
    fill(m_nonSharedPusherEventList, {PARTICIPANT_JOINED_EVENT_NAME, QUESTION_GRADED_EVENT_NAME});
    fill(m_reactionsPusherEventList, {REACTIONS_EVENT_NAME, SUBSCRIPTION_SUCCEEDED_EVENT_NAME});

    // Set last, so whoever comes in through the pointer finds the timer, the managers and the
    // lists ready. The newest object takes the place of an earlier one, which is not deleted by
    // this.
    g_singleton = this;
}

// The order is live channel, class-wide pointer, managers, timer: first whatever could still call
// in is cut off, then the things such a call would use are destroyed.
clsVellClassInfo::~clsVellClassInfo()
{
    // Comes first because the live channel's thread works with this object's state, which has to
    // be whole until the channel has been stopped.
    stopLiveChannelFor(this);
    qCDebug(qxCategory).noquote() << "~clsVellClassInfo" << metaObject()->className();

    // Nobody may reach a destroyed object through the class-wide pointer.
    if (g_singleton == this)
        g_singleton = nullptr;

    // Replies still pending are aborted with their managers; their finished
    // signals must not reach this half-destroyed object.
    for (QNetworkAccessManager *manager :
         {m_userProfileManager, m_classInfoManager, m_classStatusManager, m_groupsCountManager, m_pusherClusterManager,
          m_excludeWordsManager, m_reactionsChannelAuthManager}) {
        // The constructor does not create m_reactionsChannelAuthManager, so that pointer may still
        // be null here.
        if (!manager)
            continue;
        // Cuts every connection from this manager to this object, whatever the signal.
        disconnect(manager, nullptr, this, nullptr);
        // The errorOccurred connections run from the reply straight to this object, so
        // disconnecting the manager does not cover them. Replies are children of their manager,
        // which is how they are found here.
        for (QNetworkReply *reply : manager->findChildren<QNetworkReply *>())
            disconnect(reply, nullptr, this, nullptr);
        // Deleted here and not left to the parent: QObject deletes its children only after this
        // class's members are gone. The pending replies go with their manager.
        delete manager;
    }
    m_userProfileManager = m_classInfoManager = m_classStatusManager = m_groupsCountManager = m_pusherClusterManager =
        m_excludeWordsManager = m_reactionsChannelAuthManager = nullptr;
    // A child deleted early takes itself off its parent's list, so QObject does not delete the
    // timer a second time.
    delete m_networkTimer;
    m_networkTimer = nullptr;
}

// ---------------------------------------------------------------------------
// Accessors
// ---------------------------------------------------------------------------

QString clsVellClassInfo::courseId() const
{
    // The copy to return is made before the lock is released, so the caller gets a whole string
    // even while another thread replaces the id. The mutex is not recursive: do not call this with
    // it held.
    std::lock_guard<std::mutex> lock(ClassInfoLive::stateMutex());
    return m_courseId;
}

// Gives the id passed to the last profile request until a profile reply brings a non-empty one,
// which then takes its place. The same locking rule as for courseId() applies.
QString clsVellClassInfo::userId() const
{
    std::lock_guard<std::mutex> lock(ClassInfoLive::stateMutex());
    return m_userId;
}

// Looked up afresh on each call and not kept. The result can be null, so each request method
// checks it before building a request.
clsVellConnectionManager *clsVellClassInfo::connectionManager() const
{
    return ICloudMainWindow::registeredConnectionManager();
}

// Takes milliseconds, unlike NETWORK_TIMEOUT_SECONDS. If the timer is running, the wait begins
// anew with the new length.
void clsVellClassInfo::setNetworkTimeout(int ms)
{
    m_networkTimer->setInterval(ms);
}

// ---------------------------------------------------------------------------
// Requests
// ---------------------------------------------------------------------------

bool clsVellClassInfo::handleRequestUserProfile(QString courseId, QString userId)
{
    qCDebug(qxCategory).noquote() << "handleRequestUserProfile"
                                  << "courseId=" << courseId << "userId=" << userId;
    {
        // The lock covers just the two assignments, which keeps the pair consistent, and is gone
        // before the manager is looked up and the request is sent. The ids stay stored even if the
        // method then returns false.
        std::lock_guard<std::mutex> lock(ClassInfoLive::stateMutex());
        m_courseId = courseId;
        m_userId = userId;
    }
    clsVellConnectionManager *manager = connectionManager();
    if (!manager) {
        qCCritical(qxCategory).noquote() << "handleRequestUserProfile"
                                         << "No connection manager";
        return false;
    }

    // Neither id goes into this URL: whose profile is fetched depends on the signed headers.
    QNetworkRequest request(VCM::StdznVellAPIUrl(VCM::PROFILE_API_RETRIEVE_USER_PROFILE_GET, false, false));
    setSignedHeaders(request, manager);
    logRequest("handleRequestUserProfile", request);
    QNetworkReply *reply = m_userProfileManager->sendCustomRequest(request, kGetMethod.toLatin1());
    // This handler only logs. The failure itself is reported by handleUserProfileComplete, which
    // the manager's finished signal calls for failed replies too.
    connect(reply, &QNetworkReply::errorOccurred, this, &clsVellClassInfo::handleUserProfileFailure);

    // The kind is stored before the timer starts, so a time-out finds the right one. True as the
    // return value means only that the request was sent; the outcome arrives through a signal.
    m_timedRequestType = TIMED_USER_PROFILE;
    m_networkTimer->stop();
    m_networkTimer->start();
    return true;
}

bool clsVellClassInfo::handleRequestCourseConfigurations(QString courseId)
{
    // Reset before any check, so the value of the previous course is not taken for the new one
    // while its settings load. If the request fails, it stays false.
    isCourseTypeEventStatic = false;
    qCDebug(qxCategory).noquote() << "handleRequestCourseConfigurations"
                                  << "courseId=" << courseId;
    // Tested before the id is stored, so a call with an empty id leaves the current course as it
    // was.
    if (courseId.isEmpty()) {
        qCCritical(qxCategory).noquote() << "handleRequestCourseConfigurations() called with empty courseId";
        return false;
    }
    {
        std::lock_guard<std::mutex> lock(ClassInfoLive::stateMutex());
        m_courseId = courseId;
    }
    clsVellConnectionManager *manager = connectionManager();
    if (!manager) {
        qCCritical(qxCategory).noquote() << "handleRequestCourseConfigurations"
                                         << "No connection manager";
        return false;
    }

    const QString path = VCM::fillPlaceholders(VCM::COURSE_SERVICE_API_RETRIEVE_COURSE_INFORMATION_GET,
                                               {{QStringLiteral(":courseid:"), courseId}});
    QNetworkRequest request(VCM::CourseServiceAPIUrl(path, false, true));
    // refreshAccessToken also stores the token in m_accessToken, so the kept copy and the one sent
    // are the same.
    setBearerHeaders(request, manager, refreshAccessToken(), 0);
    logRequest("handleRequestCourseConfigurations", request);
    // This request is not watched by m_networkTimer. A transfer that stalls for this long is
    // aborted by Qt, and the reply then finishes with an error and takes the normal failure path.
    // The value has to be set before sending, because the reply works from its own copy of the
    // request.
    request.setTransferTimeout(VCM::HTTP_REQ_TIMEOUT_VALUE);
    QNetworkReply *reply = m_classInfoManager->sendCustomRequest(request, kGetMethod.toLatin1());
    connect(reply, &QNetworkReply::errorOccurred, this, &clsVellClassInfo::handleConfigFailure);
    return true;
}

bool clsVellClassInfo::handleRequestCourseStatus(QString courseId)
{
    qCDebug(qxCategory).noquote() << "handleRequestCourseStatus"
                                  << "courseId=" << courseId;
    // Has to come before the emit: with an empty id neither the settings signal nor the request
    // goes out.
    if (courseId.isEmpty()) {
        qCCritical(qxCategory).noquote() << "handleRequestCourseStatus() called with empty argument";
        return false;
    }
    // The settings fetched at course start go to the toolbar first.
    emit on_receivedSettings(m_courseSettings);
    {
        std::lock_guard<std::mutex> lock(ClassInfoLive::stateMutex());
        m_courseId = courseId;
    }
    clsVellConnectionManager *manager = connectionManager();
    // At this point the settings signal has been sent and the course id stored, so false here does
    // not mean that nothing happened.
    if (!manager) {
        qCCritical(qxCategory).noquote() << "handleRequestCourseStatus"
                                         << "No connection manager";
        return false;
    }

    const QString path =
        VCM::fillPlaceholders(VCM::MEETING_SERVICE_API_MEETING_STATUS_GET, {{QStringLiteral(":courseid:"), courseId}});
    QNetworkRequest request(VCM::MeetingServiceAPIUrl(path, false, true));
    // The main window's current token; m_accessToken is not refreshed here.
    setBearerHeaders(request, manager, ClassInfoLive::mainWindowToken(), 1);
    logRequest("handleRequestCourseStatus", request);
    m_classStatusManager->sendCustomRequest(request, kGetMethod.toLatin1());

    // Puts the shared timer on this request, with a full interval counted from now. Whatever it
    // was timing before is no longer watched by it.
    m_timedRequestType = TIMED_COURSE_STATUS;
    m_networkTimer->stop();
    m_networkTimer->start();
    return true;
}

void clsVellClassInfo::handleRequestGroupsCount(QString courseId)
{
    // The argument is only logged: the course is the one of the last request.
    qCDebug(qxCategory).noquote() << "handleRequestGroupsCount"
                                  << "courseId=" << courseId;
    clsVellConnectionManager *manager = connectionManager();
    // With no return value, a caller cannot tell this case from a request that was sent; only the
    // log shows it.
    if (!manager) {
        qCCritical(qxCategory).noquote() << "handleRequestGroupsCount"
                                         << "No connection manager";
        return;
    }

    const QString path =
        VCM::fillPlaceholders(VCM::COURSE_SERVICE_API_GROUPS_COUNT_GET, {{QStringLiteral(":courseid:"), m_courseId}});
    QNetworkRequest request(VCM::CourseServiceAPIUrl(path, false, true));
    setBearerHeaders(request, manager, refreshAccessToken(), 0);
    logRequest("handleRequestGroupsCount", request);
    request.setTransferTimeout(VCM::HTTP_REQ_TIMEOUT_VALUE);
    // The result ends up in m_groupsCount without a signal, so the new count is there only once
    // handleClassGroupsCountComplete has run.
    m_groupsCountManager->sendCustomRequest(request, kGetMethod.toLatin1());
}

// The new count is fetched from the server and not taken from the update.
void clsVellClassInfo::handleGroupsStateUpdateToActive(QString courseId)
{
    handleRequestGroupsCount(courseId);
}

void clsVellClassInfo::handleRequestExcludeList(QString activityId)
{
    qCDebug(qxCategory).noquote() << "handleRequestExcludeList"
                                  << "activityId=" << activityId;
    if (activityId.isEmpty()) {
        qCCritical(qxCategory).noquote() << "handleRequestExcludeList"
                                         << "empty" << activityId;
        return;
    }
    // Only the last activity is remembered: the calls A, A, B, A send three requests, the second
    // being dropped as a repeat.
    if (activityId == m_excludeListActivityId) {
        qCDebug(qxCategory).noquote() << "handleRequestExcludeList"
                                      << "no change" << activityId;
        return;
    }
    // The earlier request is not awaited; its late reply is handled as well.
    if (!m_excludeListActivityId.isEmpty())
        qCWarning(qxCategory).noquote() << "handleRequestExcludeList"
                                        << "ignoring previous" << m_excludeListActivityId << "new" << activityId;
    m_excludeListActivityId = activityId;
    clsVellConnectionManager *manager = connectionManager();
    if (!manager) {
        qCCritical(qxCategory).noquote() << "handleRequestExcludeList"
                                         << "No connection manager";
        return;
    }

    // The activity id fills the placeholder named ":sessionid:". Unlike the course requests, this
    // one uses the signed headers and no bearer token.
    const QString path =
        VCM::fillPlaceholders(VCM::SHORTANSWER_API_WORD_EXCLUDE_GET, {{QStringLiteral(":sessionid:"), activityId}});
    QNetworkRequest request(VCM::StdznVellAPIUrl(path, false, false));
    setSignedHeaders(request, manager);
    request.setTransferTimeout(VCM::HTTP_REQ_TIMEOUT_VALUE);
    m_excludeWordsManager->sendCustomRequest(request, kGetMethod.toLatin1());
}

bool clsVellClassInfo::handleRequestPusherCluster()
{
    qCDebug(qxCategory).noquote() << "handleRequestPusherCluster";
    // The id only has to be set; it does not go into the request. Read through the accessor, so
    // the state mutex is taken for the check and released at once.
    if (courseId().isEmpty()) {
        qCCritical(qxCategory).noquote() << "handleRequestPusherCluster() called with empty courseId";
        return false;
    }
    clsVellConnectionManager *manager = connectionManager();
    if (!manager) {
        qCCritical(qxCategory).noquote() << "handleRequestPusherCluster"
                                         << "No connection manager";
        return false;
    }

    QNetworkRequest request(
        VCM::CourseServiceAPIUrl(VCM::INSTITUTION_SERVICE_API_RETRIEVE_PUSHER_CLUSTER_GET, false, true));
    setBearerHeaders(request, manager, refreshAccessToken(), 2);
    logRequest("handleRequestPusherCluster", request);
    request.setTransferTimeout(VCM::HTTP_REQ_TIMEOUT_VALUE);
    // Success or failure, the reply ends in handlePusherClusterComplete, which stores the values
    // and raises the flag the live-channel thread looks at.
    m_pusherClusterManager->sendCustomRequest(request, kGetMethod.toLatin1());
    return true;
}

QString clsVellClassInfo::refreshAccessToken()
{
    // Fetched before the lock is taken, so the call out to the main window does not run with the
    // state mutex held. Returning the local copy gives the caller exactly the token stored here,
    // even if another thread changes the member right after.
    const QString token = ClassInfoLive::mainWindowToken();
    std::lock_guard<std::mutex> lock(ClassInfoLive::stateMutex());
    m_accessToken = token;
    return token;
}

// ---------------------------------------------------------------------------
// Time-out
// ---------------------------------------------------------------------------

void clsVellClassInfo::handleNetworkTimeout()
{
    // Without this the repeating timer would fire again after another interval. The request itself
    // is not aborted, so a reply that comes later still passes through its handler.
    m_networkTimer->stop();
    if (m_timedRequestType == TIMED_COURSE_STATUS) {
        const QString text = tr("Class status request failed due to a network timed out");
        qCCritical(qxCategory).noquote() << "handleNetworkTimeout" << text;
        // The class status has a signal of its own for time-outs, apart from the one for other
        // failures. The user profile uses one signal for both.
        emit on_failedToReceiveClassStatusDueToTimeout(text);
    } else if (m_timedRequestType == TIMED_USER_PROFILE) {
        const QString text = tr("User profile request failed due to a network timed out");
        qCCritical(qxCategory).noquote() << "handleNetworkTimeout" << text;
        emit on_failedToReceiveUserProfile(text);
    }
    // With no kind set, a further time-out would raise no signal.
    m_timedRequestType = TIMED_NONE;
}

// ---------------------------------------------------------------------------
// Replies
// ---------------------------------------------------------------------------

void clsVellClassInfo::handleUserProfileComplete(QNetworkReply *reply)
{
    // Stopped before anything else, so that no time-out is reported for a request that has been
    // answered or has already failed.
    m_networkTimer->stop();
    // Listeners get the text as it is; only the logged copy goes through the filters.
    const auto fail = [this](const QString &text) {
        qCCritical(qxCategory).noquote() << "handleUserProfileComplete"
                                         << OutsideText::forLog(VCM::FilterOutSecurityInfo(text));
        emit on_failedToReceiveUserProfile(text);
    };

    // Without an HTTP answer the attribute is invalid and toInt() gives 0, so a lost connection
    // does not count as a refused sign-in. Written for each reply, so a later success clears it.
    m_refusedForSignIn = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 401;
    if (reply->error() != QNetworkReply::NoError) {
        fail(tr("User profile request failed due to a network error: ") + reply->errorString());
    } else {
        const QByteArray body = reply->readAll();
        bool valid = false;
        const QJsonDocument document = parseBody(body, valid);
        // An empty body is also invalid JSON, so this test has to come first or the more exact
        // message would not be reached.
        if (body.isEmpty()) {
            fail(tr("Empty reply from user profile query"));
        } else if (!valid) {
            fail(tr("Invalid data from user profile query"));
        } else {
            qCDebug(qxCategory).noquote() << "handleUserProfileComplete"
                                          << "user profile:" << jsonShape(document.object());
            handleUserProfileResponse(document);
        }
    }
    // The reply is still emitting finished while this slot runs, so it must not be deleted
    // directly; deleteLater waits until control is back in the event loop.
    reply->deleteLater();
}

void clsVellClassInfo::handleUserProfileResponse(QJsonDocument userProfileResponse)
{
    // A body that is a JSON array parses well and gets this far, but has no fields to read.
    if (!userProfileResponse.isObject()) {
        qCCritical(qxCategory).noquote() << "handleUserProfileResponse"
                                         << "ignoring userProfileResponse:" << forLog(userProfileResponse);
        emit on_failedToReceiveUserProfile(tr("Server error: no json object data received"));
        return;
    }
    const QJsonValue idValue = userProfileResponse.object().value(QStringLiteral("userid"));
    const QString userIdFromProfile = idValue.isString() ? idValue.toString() : QString();
    // A "userid" that is absent, empty or not a string leaves the requested id in place. The
    // profile is still passed on.
    if (!userIdFromProfile.isEmpty()) {
        std::lock_guard<std::mutex> lock(ClassInfoLive::stateMutex());
        if (userIdFromProfile != m_userId)
            qCDebug(qxCategory).noquote() << "handleUserProfileResponse"
                                          << "userIdFromProfile is different from m_userId"
                                          << "userIdFromProfile=" << userIdFromProfile << "m_userId=" << m_userId;
        m_userId = userIdFromProfile;
    }
    // Emitted after the lock's block has ended: a directly connected slot that calls userId() or
    // courseId() takes the same mutex and would otherwise deadlock.
    emit on_receivedUserProfile(userProfileResponse);
}

// Does not stop m_networkTimer, since the configuration request relies on its transfer time-out
// and the timer may be watching another request.
void clsVellClassInfo::handleClassInfoComplete(QNetworkReply *reply)
{
    const auto fail = [this](const QString &text) {
        qCCritical(qxCategory).noquote() << "handleClassInfoComplete"
                                         << OutsideText::forLog(VCM::FilterOutSecurityInfo(text));
        emit on_failedToReceiveSettings(text);
    };

    // The same flag that the profile handler writes, so it tells about whichever of the two
    // replies came last.
    m_refusedForSignIn = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() == 401;
    if (reply->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory).noquote() << "handleClassInfoComplete"
                                         << VCM::FilterOutSecurityInfo(sentForm(reply->url()));
        fail(tr("Class info request failed due to a network error: ") + reply->errorString());
    } else {
        const QByteArray body = reply->readAll();
        bool valid = false;
        const QJsonDocument document = parseBody(body, valid);
        if (body.isEmpty()) {
            fail(tr("Empty reply from class settings query"));
        } else if (!valid) {
            fail(tr("Invalid data from class settings query"));
        } else {
            qCDebug(qxCategory).noquote() << "handleClassInfoComplete"
                                          << "class info:" << forLog(document);
            handleCourseInfoResponse(document);
        }
    }
    reply->deleteLater();
}

void clsVellClassInfo::handleCourseInfoResponse(QJsonDocument courseInfoResponse)
{
    if (!courseInfoResponse.isObject()) {
        qCCritical(qxCategory).noquote() << "handleCourseInfoResponse"
                                         << "ignoring courseInfoResponse, no settings:" << forLog(courseInfoResponse);
        emit on_failedToReceiveSettings(tr("Server error: no data received"));
        return;
    }
    // The parsed settings stay in m_courseSettings: handleRequestCourseStatus sends them out again
    // later, with on_receivedSettings.
    m_courseSettings.handleCourseInfoResponse(m_courseInfoApiVersion, &courseInfoResponse, true);
    // Updated before the signal, so the slots it calls directly already see the value of the new
    // course.
    isCourseTypeEventStatic = m_courseSettings.m_isCourseTypeEvent;
    emit on_receivedSettingsPriorClass(m_courseSettings);
}

void clsVellClassInfo::handleClassStatusComplete(QNetworkReply *reply)
{
    // The status request is timed by the shared timer, so its reply ends the wait whether it
    // succeeded or not.
    m_networkTimer->stop();
    const auto fail = [this](const QString &text) {
        qCCritical(qxCategory).noquote() << "handleClassStatusComplete"
                                         << OutsideText::forLog(VCM::FilterOutSecurityInfo(text));
        emit on_failedToReceiveClassStatus(text);
    };

    if (reply->error() != QNetworkReply::NoError) {
        fail(tr("Class status request failed due to network error: ") + reply->errorString());
    } else {
        const QByteArray body = reply->readAll();
        bool valid = false;
        const QJsonDocument document = parseBody(body, valid);
        if (body.isEmpty()) {
            fail(tr("Empty reply from class status query"));
        } else if (!valid || document.isNull()) {
            fail(tr("Missing or invalid response from meeting/class status query"));
        } else {
            // Not an array still reaches the toolbar, after the failure.
            if (!document.isArray()) {
                // A body of {} therefore raises two signals, first the failure and then the status
                // with the same document. A body of [] raises only the second.
                qCCritical(qxCategory).noquote() << "handleClassStatusComplete" << forLog(document);
                fail(tr("Response is not array  from meeting status query"));
            }
            qCDebug(qxCategory).noquote() << "handleClassStatusComplete" << forLog(document);
            emit on_receivedClassSessionStatus(document);
        }
    }
    reply->deleteLater();
}

// Raises no signal in any case. After a network error or an empty body m_groupsCount keeps its
// former value.
void clsVellClassInfo::handleClassGroupsCountComplete(QNetworkReply *reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory).noquote() << "handleClassGroupsCountComplete"
                                         << "Groups Count request failed due to network error: "
                                                + loggedReplyError(*reply);
    } else {
        const QByteArray body = reply->readAll();
        if (body.isEmpty()) {
            qCCritical(qxCategory).noquote() << "handleClassGroupsCountComplete"
                                             << "Empty reply from class Groups Count";
        } else {
            // Unlike an empty body, one that is not a plain number overwrites the count, with 0.
            m_groupsCount = readDecimalCount(body);
            qCDebug(qxCategory).noquote() << "handleClassGroupsCountComplete"
                                          << "body=" << loggedOutsideText(body) << "m_groupsCount=" << m_groupsCount;
        }
    }
    reply->deleteLater();
}

// Gets a key and cluster from the reply, falls back to the main window's pair if the reply has
// none to use, stores the pair under the mutex and raises the flag last. The flag goes up after a
// failure too, so a thread waiting for it is not kept waiting by a lost request.
void clsVellClassInfo::handlePusherClusterComplete(QNetworkReply *reply)
{
    QString key;
    QString cluster;
    if (reply->error() != QNetworkReply::NoError) {
        qCCritical(qxCategory).noquote() << "handlePusherClusterComplete"
                                         << "Pusher cluster request failed due to network error: "
                                                + loggedReplyError(*reply);
    } else {
        const QByteArray body = reply->readAll();
        if (body.isEmpty()) {
            qCCritical(qxCategory).noquote() << "handlePusherClusterComplete"
                                             << "Empty reply from Pusher cluster query";
        } else {
            qCDebug(qxCategory).noquote()
                << "handlePusherClusterComplete" << VCM::FilterOutSecurityInfo(sentForm(reply->url()))
                << clusterReplyForLog(body);
            bool valid = false;
            // `valid` needs no check here: a body that does not parse gives an empty object, so
            // both values come out empty and the next test catches it.
            const QJsonObject object = parseBody(body, valid).object();
            const QJsonValue keyValue = object.value(JSON_KEY_KEY);
            const QJsonValue clusterValue = object.value(JSON_KEY_CLUSTER);
            // A value of another type, such as a number, is treated like a missing one.
            key = keyValue.isString() ? keyValue.toString() : QString();
            cluster = clusterValue.isString() ? clusterValue.toString() : QString();
            if (key.isEmpty() || cluster.isEmpty()) {
                qCCritical(qxCategory).noquote() << "handlePusherClusterComplete"
                                                 << "either key or cluster is empty";
                // Both are cleared, even if only one was empty. A reply with key "k1" and no
                // cluster must not leave "k1" behind, because the fallback looks at the key alone.
                key.clear();
                cluster.clear();
            } else if (!isWellFormedLiveChannelKeyAndCluster(key, cluster)) {
                qCCritical(qxCategory).noquote() << "handlePusherClusterComplete"
                                                 << "key or cluster is not well-formed";
                // Cleared as a pair for the same reason, so the fallback replaces both.
                key.clear();
                cluster.clear();
            }
        }
    }

    ClassInfoLive::noteRefusedForSignIn(reply);
    // Answered, yet without a key and cluster to use: a refusal, not a lost
    // connection.
    ClassInfoLive::clusterRefusedByCloud =
        key.isEmpty() && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() > 0;
    // Fallback: both values of the selected server set.
    if (key.isEmpty()) {
        // The refusal flag had to be worked out before this, as it depends on the key still being
        // empty. A 200 reply with {} or a 403 sets it to true; with no HTTP answer the status is 0
        // and it is false.
        IMainWindow *mainWindow = IMainWindow::g_singleton;
        // With no main window both values stay empty, and they are stored like that.
        key = mainWindow ? mainWindow->getCurrentPusherKey() : QString();
        cluster = mainWindow ? mainWindow->getCurrentPusherCluster() : QString();
    }
    {
        // Both are written under one lock, so a reader that holds the mutex does not see the key
        // of one server set with the cluster of another.
        std::lock_guard<std::mutex> lock(ClassInfoLive::stateMutex());
        ClassInfoLive::globalPusherKey = key.toStdString();
        ClassInfoLive::globalPusherCluster = cluster.toStdString();
    }
    qCDebug(qxCategory).noquote() << "handlePusherClusterComplete"
                                  << "key=" << starred(key) << "cluster=" << cluster;
    // Last: the live-channel thread reads the values once it sees the flag.
    m_isPusherClusterReceived = true;
    reply->deleteLater();
}

// The reply is not matched against m_excludeListActivityId, so the list kept is that of the reply
// handled last.
void clsVellClassInfo::handleExcludeWordsComplete(QNetworkReply *reply)
{
    if (reply->error() != QNetworkReply::NoError) {
        const QString text = tr("Word exclusion list request failed due to network error: ") + reply->errorString();
        qCCritical(qxCategory).noquote() << "handleExcludeWordsComplete"
                                         << OutsideText::forLog(VCM::FilterOutSecurityInfo(text));
        emit on_failedToReceiveExcludeWords(text);
    } else {
        const QByteArray body = reply->readAll();
        qCDebug(qxCategory).noquote() << "handleExcludeWordsComplete"
                                      << "size=" << body.size();
        // An empty body is no failure here: neither signal is raised and the list received before
        // stays in use.
        if (!body.isEmpty()) {
            m_isExcludedWordsReceived = true;
            m_excludedWordMap.parseFromJson(body);
            // Hands out the address of the member, not a copy. The object keeps ownership, and the
            // next reply is parsed into the same map, so a receiver that keeps the pointer sees
            // its content change and must not use it after this object is gone.
            emit on_receivedExcludedWords(&m_excludedWordMap);
        }
    }
    reply->deleteLater();
}

// Logs the error code and nothing more. The finished signal follows an error as well, and
// handleUserProfileComplete then reports it; a signal from here would tell listeners twice.
void clsVellClassInfo::handleUserProfileFailure(QNetworkReply::NetworkError error)
{
    qCDebug(qxCategory).noquote() << "handleUserProfileFailure" << error;
}

// The same division of work for the course settings: on_failedToReceiveSettings comes from
// handleClassInfoComplete.
void clsVellClassInfo::handleConfigFailure(QNetworkReply::NetworkError error)
{
    qCDebug(qxCategory).noquote() << "handleConfigFailure" << error;
}
