#include "api/clsVellEndpointTable.h"

#include "config/clsDeploymentSettings.h"

#include <QByteArray>
#include <QUrl>

using Table = clsVellEndpointTable;

// clang-format off
// Account, sign-in and profile.
const QString Table::LTI_COURSE_USER_ADD_POST = QStringLiteral("/vell/lti/v1/course/user/add");
const QString Table::LTI_COURSE_EXISTS_POST = QStringLiteral("/vell/lti/v1/course/exists");
const QString Table::LTI_ACCOUNT_AUTOLOGIN_POST = QStringLiteral("/vell/lti/v1/account/autologin");
const QString Table::LTI_ACCOUNT_AUTOLOGINTOKEN_GET = QStringLiteral("/vell/lti/v1/account/autologintoken/:token:");
const QString Table::LTI_ACCOUNT_LMS_LINK_POST = QStringLiteral("/vell/lti/v1/account/lms/link");
const QString Table::ACCOUNT_API_CREATE_AUTOLOGIN_TOKEN_POST = QStringLiteral("/pelvar/v1/account/autologintoken");
const QString Table::ACCOUNT_API_CREATE_FACILITATOR_ACCOUNT_PUT = QStringLiteral("/pelvar/v3/account/create/facilitator");
const QString Table::ACCOUNT_API_CREATE_PARTICIPANT_ACCOUNT_PUT = QStringLiteral("/pelvar/v3/account/create/participant");
const QString Table::ACCOUNT_API_LOGIN_PUT = QStringLiteral("/pelvar/v2/account/login");
const QString Table::ACCOUNT_API_DELETE_ACCOUNT_DELETE = QStringLiteral("/pelvar/v1/account/delete?email=:email:");
const QString Table::ACCOUNT_API_RETRIEVE_USER_PUSH_NOTIFICATION_SETTINGS_GET = QStringLiteral("/pelvar/v1/account/pushNotifications");
const QString Table::ACCOUNT_API_UPDATE_USER_PUSH_NOTIFICATION_SETTINGS_POST = QStringLiteral("/pelvar/v1/account/pushNotifications");
const QString Table::ACCOUNT_API_CHECK_FOR_ACCOUNT_EMAIL_EXISTENCE_POST = QStringLiteral("/pelvar/v1/account/email/check");
const QString Table::PROFILE_API_RETRIEVE_USER_PROFILE_GET = QStringLiteral("/pelvar/v4/profile");

// Meetings, attendance, rosters and class sessions.
const QString Table::MEETING_SERVICE_API_START_POST = QStringLiteral("/v1/courses/:courseid:/start-meeting");
const QString Table::MEETING_SERVICE_API_END_POST = QStringLiteral("/v1/meetings/:meetingid:/end-meeting?cascade=true&createExitPoll=:boolean:");
const QString Table::MEETING_SERVICE_API_MEETING_STATUS_GET = QStringLiteral("/v1/courses/:courseid:/meetings?ended=null");
const QString Table::MEETING_SERVICE_API_PRESENT_GROUP_COUNT_GET = QStringLiteral("/v1/meetings/:meetingId:/views/present-groups-count");
const QString Table::MEETING_SERVICE_API_ATTENDANCES_GET = QStringLiteral("/v1/meetings/:meetingId:/attendances?ended=null");
const QString Table::MEETING_SERVICE_API_ATTENDANCES_PATCH = QStringLiteral("/v1/attendances/:attendanceid:");
const QString Table::MEETING_SERVICE_API_PARTICIPANTS_GET = QStringLiteral("/v1/meetings/:meetingId:/participants");
const QString Table::ATTENDANCE_API_RETRIEVE_ATTENDANCE_ROSTER_GET = QStringLiteral("/pelvar/v2/course/attendance/info/:attendanceid:");
const QString Table::ATTENDANCE_API_STDZN_RETRIEVE_ATTENDANCE_ROSTER_GET = QStringLiteral("/pelvar/v3/course/attendance/info/:attendanceid:");
const QString Table::ATTENDANCE_API_GEOLOCATION_SUSPEND_PUT = QStringLiteral("/pelvar/v1/course/attendance/geolocation/suspend");
const QString Table::ROSTER_API_RETRIEVE_COURSE_ROSTER_GET = QStringLiteral("/pelvar/v4/roster/course/:courseid:");
const QString Table::SESSION_API_CREATE_COURSE_SESSION_GET = QStringLiteral("/pelvar/v2/session/course/create/:sessionid:?courseId=:courseid:&utcOffset=:utcoffset:&scoreUngradedQuestions=:scoreungraded:");
const QString Table::SESSION_API_END_SESSION_PUT = QStringLiteral("/pelvar/v1/session/end/:sessionid:");
const QString Table::SESSION_API_LEAVE_SESSION_PUT = QStringLiteral("/pelvar/v1/session/leave/:sessionid:");
const QString Table::SESSION_API_DELETE_SESSION_DELETE = QStringLiteral("/pelvar/v1/session/delete/:sessionid:");
const QString Table::SESSION_API_RETRIEVE_SESSION_PARTICIPANTS_GET = QStringLiteral("/v1/session/participants/:sessionid:");
const QString Table::SESSION_API_RETRIEVE_SESSION_STATUS_GET = QStringLiteral("/pelvar/v1/session/status/:sessionid:");
const QString Table::SESSION_API_SET_COMBINED_RESULTS_VISIBILITY_POST = QStringLiteral("/pelvar/v1/session/setCombinedResultsVisibility/:sessionid:?viewable=:viewable:");
const QString Table::SESSION_API_SET_QUESTION_SCREENSHOT_VISIBILITY_POST = QStringLiteral("/pelvar/v1/session/setQuestionScreenshotVisibility/:sessionid:?viewable=:viewable:");

// Class, quiz and session web socket of the older API.
const QString Table::ACTIVITY_CLASS_START_POST = QStringLiteral("/pelvar/class/start");
const QString Table::ACTIVITY_CLASS_STOP_POST = QStringLiteral("/pelvar/class/stop");
const QString Table::ACTIVITY_CLASS_STATUS_GET = QStringLiteral("/pelvar/class/status/:courseid:");
const QString Table::ACTIVITY_CLASS_RESUME_POST = QStringLiteral("/pelvar/class/resume");
const QString Table::ACTIVITY_CLASS_ACTIVITY_STATUS_POST = QStringLiteral("/pelvar/class/activity/status");
const QString Table::ACTIVITY_QUIZ_CREATE_PUT = QStringLiteral("/pelvar/quiz/create");
const QString Table::ACTIVITY_QUIZ_START_PUT = QStringLiteral("/pelvar/quiz/start");
const QString Table::ACTIVITY_QUIZ_STOP_PUT = QStringLiteral("/pelvar/quiz/stop");
const QString Table::ACTIVITY_QUIZ_UPDATE_PUT = QStringLiteral("/pelvar/quiz/update");
const QString Table::ACTIVITY_FACILITATOR_SESSION_JOIN_WSGET = QStringLiteral("/pelvar/v1/facilitator/session/join/:courseid:");
const QString Table::QUIZ_API_UPDATE_RESULTS_OPTIONS_POST = QStringLiteral("/pelvar/v1/session/quiz/results/options/:sessionid:");
const QString Table::QUIZ_API_RETRIEVE_COURSE_QUIZ_COUNT_GET = QStringLiteral("/pelvar/v1/course/quiz/count/:courseid:");

// Activities, first version.
const QString Table::ACTIVITIES_ACTIVITY_STOP_PUT = QStringLiteral("/activities/:activityid:");
const QString Table::ACTIVITIES_POST = QStringLiteral("/activities");
const QString Table::ACTIVITIES_QUESTION_START_POST = QStringLiteral("/activities/:activityid:/questions");
const QString Table::ACTIVITIES_QUESTION_DELETE_DELETE = QStringLiteral("/activities/:activityid:/questions/:questionid:");
const QString Table::ACTIVITIES_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET = QStringLiteral("/reporting/courses/:courseid:/activities/:activityid:/questions/view");
const QString Table::ACTIVITIES_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET = QStringLiteral("/reporting/courses/:courseid:/activities/:activityid:/questions/view?question-id=:questionid:");
const QString Table::ACTIVITIES_COURSES_ACTIVITIES_VIEW_GET = QStringLiteral("/activities?courseId=:courseid:&active=1&sort=-created");
const QString Table::ACTIVITIES_COURSES_ACTIVITIES_QUESTIONS_CONFIDENCES_GET = QStringLiteral("/activities/:activityid:/questions/confidence");
const QString Table::ACTIVITIES_COURSES_ACTIVITIES_ONE_QUESTION_CONFIDENCE_GET = QStringLiteral("/activities/:activityid:/questions/confidence?questionId=:questionid:");
const QString Table::ACTIVITIES_QUESTION_RESULTS_POST = QStringLiteral("/activities/:activityid:/questions/:questionid:/results");
const QString Table::ACTIVITIES_QUESTION_RESULTS_PUT = QStringLiteral("/activities/:activityid:/questions/:questionid:/results/:resultid:");
const QString Table::ACTIVITIES_QUESTION_RESULTS_BATCH_PUT = QStringLiteral("/activities/:activityid:/questions/:questionid:/results/batch");
const QString Table::ACTIVITIES_QUESTION_END_PUT = QStringLiteral("/activities/:activityid:/questions/:questionid:");

// Activities, second version and standardized forms.
const QString Table::ACTIVITIES_V2_STDZN_COURSES_CLASS_ACTIVITY_STATUS_GET = QStringLiteral("/v2/courses/:courseid:/class-sections?expandChild=activities&active=1");
const QString Table::ACTIVITIES_V2_POST = QStringLiteral("/v2/activities");
const QString Table::ACTIVITIES_V2_STDZN_POST = QStringLiteral("/v2/courses/:courseid:/activities");
const QString Table::ACTIVITIES_V2_QUESTION_START_POST = QStringLiteral("/v2/activities/:activityid:/questions");
const QString Table::ACTIVITIES_V2_STDZN_QUESTION_START_POST = QStringLiteral("/v2/activities/:activityid:/questions");
const QString Table::ACTIVITIES_V2_QUESTION_BATCH_START_POST = QStringLiteral("/v2/activities/:activityid:/questions/batch");
const QString Table::ACTIVITIES_V2_STDZN_QUESTION_BATCH_START_POST = QStringLiteral("/v2/activities/:activityid:/questions/batch");
const QString Table::ACTIVITIES_V2_ACTIVITY_STOP_PUT = QStringLiteral("/v2/activities/:activityid:");
const QString Table::ACTIVITIES_V2_ACTIVITY_STOP_PATCH = QStringLiteral("/v2/activities/:activityid:");
const QString Table::ACTIVITIES_V2_STDZN_ACTIVITY_STOP_POST = QStringLiteral("/v2/activities/:activityid:/end-activity");
const QString Table::ACTIVITIES_V2_QUESTION_DELETE_DELETE = QStringLiteral("/v2/activities/:activityid:/questions/:questionid:");
const QString Table::ACTIVITIES_V2_STDZN_QUESTION_DELETE_DELETE = QStringLiteral("/v2/questions/:questionid:");
const QString Table::ACTIVITIES_V2_COURSES_ACTIVITIES_VIEW_GET = QStringLiteral("/v2/courses/:courseid:/activities?active=1&sort=-created");
const QString Table::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_VIEW_GET = QStringLiteral("/v2/courses/:courseid:/activities?active=1&sort=-started");
const QString Table::ACTIVITIES_V2_COURSES_ACTIVITIES_QUIZ_DEFAULT_GET = QStringLiteral("/v2/courses/:courseid:/activities/default?activityType=QUIZ");
const QString Table::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUIZ_DEFAULT_GET = QStringLiteral("/v2/courses/:courseid:/activities/default?activityType=QUIZ");
const QString Table::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUIZ_LIST_GET = QStringLiteral("/v2/courses/:courseid:/activities?activityType=QUIZ&meetingId=null");
const QString Table::ACTIVITIES_V2_STDZN_ACTIVITIES_START_PRE_CREATED_QUIZ_PATCH = QStringLiteral("/v2/activities/:activityid:");
const QString Table::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET = QStringLiteral("/v2/reporting/courses/:courseid:/activities/:activityid:/questions/view");
const QString Table::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET = QStringLiteral("/v2/reporting/courses/:courseid:/activities/:activityid:/questions/view?questionId=:questionid:");
const QString Table::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_CONFIDENCES_GET = QStringLiteral("/v2/activities/:activityid:/questions/confidence");
const QString Table::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_CONFIDENCE_GET = QStringLiteral("/v2/activities/:activityid:/questions/confidence?questionId=:questionid:");
const QString Table::ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_GET = QStringLiteral("/v2/activities/:activityid:/questions");
const QString Table::ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_RESULTS_GET = QStringLiteral("/v2/activities/:activityid:/questions/results");
const QString Table::ACTIVITIES_V2_STDZN_QUESTION_RESULTS_POST = QStringLiteral("/v2/activities/:activityid:/questions/:questionid:/results");
const QString Table::ACTIVITIES_V2_QUESTION_RESULTS_PUT = QStringLiteral("/v2/activities/:activityid:/questions/:questionid:/results/:resultid:");
const QString Table::ACTIVITIES_V2_STDZN_QUESTION_RESULTS_PATCH = QStringLiteral("/v2/activities/:activityid:/questions/:questionid:/results/:resultid:");
const QString Table::ACTIVITIES_V2_QUESTION_RESULTS_BATCH_PUT = QStringLiteral("/v2/activities/:activityid:/questions/:questionid:/results/batch");
const QString Table::ACTIVITIES_V2_STDZN_QUESTION_RESULTS_BATCH_PATCH = QStringLiteral("/v2/activities/:activityid:/questions/:questionid:/results/batch");
const QString Table::RESULTS_V2_REMOVE_INSTRUCTOR_ANSWER = QStringLiteral("/v2/results/:resultid:/remove-instructor-answer");
const QString Table::ACTIVITIES_V2_QUESTION_END_PUT = QStringLiteral("/v2/activities/:activityid:/questions/:questionid:");
const QString Table::ACTIVITIES_V2_QUESTION_END_PATCH = QStringLiteral("/v2/activities/:activityid:/questions/:questionid:");
const QString Table::ACTIVITIES_V2_STDZN_QUESTION_END_POST = QStringLiteral("/v2/questions/:questionid:/end-question");
const QString Table::ACTIVITIES_V2_QUESTION_INSTRUCTOR_FEEDBACK_PUT = QStringLiteral("/v2/activities/:activityid:/questions/:questionid:");
const QString Table::ACTIVITIES_V2_QUESTION_INSTRUCTOR_FEEDBACK_PATCH = QStringLiteral("/v2/activities/:activityid:/questions/:questionid:");
const QString Table::ACTIVITIES_V2_STDZN_QUESTION_INSTRUCTOR_FEEDBACK_PATCH = QStringLiteral("/v2/questions/:questionid:");
const QString Table::ACTIVITIES_V2_QUESTION_BATCH_INSTRUCTOR_FEEDBACK_PUT = QStringLiteral("/v2/activities/:activityid:/questions/batch");
const QString Table::ACTIVITIES_V2_QUESTION_BATCH_INSTRUCTOR_FEEDBACK_PATCH = QStringLiteral("/v2/activities/:activityid:/questions/batch");
const QString Table::ACTIVITIES_V2_STDZN_QUESTION_BATCH_INSTRUCTOR_FEEDBACK_PATCH = QStringLiteral("/v2/questions/batch");
const QString Table::ACTIVITIES_V2_STDZN_QUESTION_SETTING_PATCH = QStringLiteral("/v2/questions/:questionid:");

// Questions, attachments and short-answer word filtering.
const QString Table::ATTACHMENT_API_RETRIEVE_ATTACHMENT_GET = QStringLiteral("/pelvar/v1/attachment/:attachmentid:");
const QString Table::ATTACHMENT_API_STORE_QUESTION_ATTACHMENT_PUT = QStringLiteral("/pelvar/v1/attachment/:attachmentid:?questionId=:questionid:");
const QString Table::QUESTION_API_RETRIEVE_GET = QStringLiteral("/pelvar/v8/question/:questionid:");
const QString Table::QUESTION_API_RETRIEVE_ANSWER_COUNTS_GET = QStringLiteral("/v1/question?results=:questionid:");
const QString Table::QUESTION_API_RETRIEVE_TARGET_GRADED_RESULTS_GET = QStringLiteral("/v1/question/target/grade/:questionid:");
const QString Table::QUESTION_API_UPDATE_POST = QStringLiteral("/pelvar/v8/question/update/:questionid:");
const QString Table::QUESTION_API_ADD_INSTRUCTOR_FEEDBACK_POST = QStringLiteral("/pelvar/v1/question/feedback/:questionid:");
const QString Table::QUESTION_API_RETRIEVE_SESSION_LIST_GET = QStringLiteral("/pelvar/v7/question?sessionId=:sessionid:");
const QString Table::QUESTION_API_RETRIEVE_SESSION_INFO_GET = QStringLiteral("/pelvar/v2/session/info/:sessionid:");
const QString Table::QUESTION_API_CREATE_PUT = QStringLiteral("/pelvar/v8/question");
const QString Table::QUESTION_API_GRADE_UPDATE_POST = QStringLiteral("/pelvar/v2/question/grade/update/:questionid:");
const QString Table::QUESTION_API_TARGET_GRADE_UPDATE_POST = QStringLiteral("/pelvar/v1/question/target/grade/:questionid:");
const QString Table::SHORTANSWER_API_WORD_EXCLUDE_GET = QStringLiteral("/pelvar/v2/shortanswer/word/exclude/:sessionid:");

// Courses, institution settings and clicker votes.
const QString Table::COURSE_API_RETRIEVE_SESSIONS_GET = QStringLiteral("/pelvar/v3/course/session/history?id=:courseid:");
const QString Table::COURSE_API_RETRIEVE_COURSE_INFORMATION_GET = QStringLiteral("/pelvar/v12/account/course/:courseid:");
const QString Table::COURSE_API_CREATE_COURSE_PUT = QStringLiteral("/pelvar/v10/account/course/create");
const QString Table::COURSE_API_DELETE_COURSE_DELETE = QStringLiteral("/pelvar/v1/account/course/delete/:courseid:");
const QString Table::COURSE_API_ARCHIVE_COURSE_PUT = QStringLiteral("/pelvar/v7/account/course/archive/:courseid:");
const QString Table::COURSE_API_UNARCHIVE_COURSE_PUT = QStringLiteral("/pelvar/v7/account/course/unarchive/:courseid:");
const QString Table::COURSE_SERVICE_API_RETRIEVE_COURSE_INFORMATION_GET = QStringLiteral("/v1/courses/:courseid:");
const QString Table::COURSE_SERVICE_API_GROUPS_COUNT_GET = QStringLiteral("/v1/courses/:courseid:/groups/count");
const QString Table::INSTITUTION_SERVICE_API_RETRIEVE_PUSHER_CLUSTER_GET = QStringLiteral("/v1/settings/pusher-cluster-primary/value");
const QString Table::REMOTE_SERVICE_API_POST = QStringLiteral("/v1/remote-batch");
const QString Table::CLICKER_API_SEND_VOTE_POST = QStringLiteral("/pelvar/v1/clicker/session/process");

// Live-channel authorisation.
const QString Table::PUSHER_AUTH_TOKEN_POST = QStringLiteral("/authproxy/login");
const QString Table::PUSHER_AUTH_POST = QStringLiteral("/authproxy/pusher/channel/connect");
const QString Table::PUSHER_FAILOVER_AUTH_POST = QStringLiteral("/v1/websockets/authenticate-pusher-channel");

// Reactions.
const QString Table::REACTIONS_TURN_ON_POST = QStringLiteral("/reactions/on");
const QString Table::REACTIONS_TURN_OFF_POST = QStringLiteral("/reactions/off");
const QString Table::REACTIONS_CLEAR_POST = QStringLiteral("/reactions/clear");
const QString Table::REACTIONS_CONFIG_GET = QStringLiteral("/reactions/config");
const QString Table::REACTIONS_STATUS_GET = QStringLiteral("/reactions/status?meetingId=:meetingId:");

// Word cloud.
const QString Table::WORDCLOUD_API_WORDCLOUD_POST = QStringLiteral("/");
const QString Table::WORDCLOUD_API_QUESTION_WITH_QUERY_POST = QStringLiteral("/v1/questions/:questionid:/generate-word-cloud?filterBlockedWordType=COMMON&filterBlockedWordType=OFFENSIVE");
const QString Table::WORDCLOUD_API_QUESTION_WITHOUT_QUERY_POST = QStringLiteral("/v1/questions/:questionid:/generate-word-cloud");

// Analytics.
const QString Table::LOG_EVENT_BEACON_POST = QStringLiteral("/log-event/");
const QString Table::EVENT_AMPLITUDE_POST = QStringLiteral("/v1/meeting-events");

// Software update.
const QString Table::UPDATE_API_RETRIEVE_SOFTWARE_UPDATE_INFO_POST = QStringLiteral("/pelvar/v3/update/check");
const QString Table::STDZN_UPDATE_API_RETRIEVE_SOFTWARE_UPDATE_INFO_POST = QStringLiteral("/v1/clients/:clientid:/check-for-update");

// Content types, sent as content type or accepted type.
const QString Table::MIME_APPLICATION_JSON = QStringLiteral("application/json");
const QString Table::MIME_APPLICATION_CLASS_STARTV1_JSON = QStringLiteral("application/vnd.vell.class-start-request-v1+json");
const QString Table::MIME_APPLICATION_CLASS_STOPV1_JSON = QStringLiteral("application/vnd.vell.class-stop-request-v1+json");
const QString Table::MIME_APPLICATION_CLASS_RESUMEV1_JSON = QStringLiteral("application/vnd.vell.class-resume-request-v1+json");
const QString Table::MIME_APPLICATION_CLASS_ACTIVITY_STATUSV1_JSON = QStringLiteral("application/vnd.vell.class-activity-status-request-v1+json");
const QString Table::MIME_APPLICATION_PUSHER_AUTH_TOKENV1_JSON = QStringLiteral("application/vnd.vell.login-proxy-request-v1+json");
const QString Table::MIME_APPLICATION_PUSHER_AUTH_X = QStringLiteral("application/x-www-form-urlencoded");
const QString Table::MIME_APPLICATION_QUESTION_STARTV1_JSON = QStringLiteral("application/vnd.vell.question-start-v1+json");
const QString Table::MIME_APPLICATION_QUESTION_ADDV1_JSON = QStringLiteral("application/vnd.vell.question-add-v1+json");
const QString Table::MIME_APPLICATION_QUESTION_DELETEV1_JSON = QStringLiteral("application/vnd.vell.question-delete-v1+json");
const QString Table::MIME_APPLICATION_REQUEST_PREFIX = QStringLiteral("application/vnd.vell");
const QString Table::MIME_APPLICATION_RETURN_GENERIC = QStringLiteral("*/*");
const QString Table::MIME_APPLICATION_QUIZ_CREATEV1_JSON = QStringLiteral("application/vnd.vell.quiz-create-v1+json");
const QString Table::MIME_APPLICATION_QUIZ_STARTV1_JSON = QStringLiteral("application/vnd.vell.activity-v1+json");
const QString Table::MIME_APPLICATION_QUIZ_STOPV1_JSON = QStringLiteral("application/vnd.vell.activity-v1+json");
const QString Table::MIME_APPLICATION_QUIZ_UPDATEV1_JSON = QStringLiteral("application/vnd.vell.quiz-update-v1+json");
const QString Table::MIME_APPLICATION_WORLD_CLOUDV1_JSON = QStringLiteral("application/vnd.wordcloud.app-v1+json");
const QString Table::MIME_APPLICATION_WORLD_DURUV_ACCEPT_HEADER = QStringLiteral("image/png,application/jso");
const QString Table::MIME_APPLICATION_MERGE_PATCH_JSON_CONTENT_TYPE = QStringLiteral("application/merge-patch+json");

// Header names and values.
const QString Table::VELL_API_CLIENT_TAG_NAME = QStringLiteral("Client-Tag");
const QString Table::VELL_API_CLIENT_TAG_VALUE = QStringLiteral("QUORIX/INSTRUCTOR-DESKTOP/5.0.0/MAC_OS/");
QString Table::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER;
const QString Table::VELL_API_WS_ACK_HEADER_NAME = QStringLiteral("VELL-WS-ACK");
const QString Table::VELL_API_WS_ACK_HEADER_VALUE = QStringLiteral("false");
const QString Table::VELL_API_WS_VER_HEADER_NAME = QStringLiteral("VELL-WS-VER");
const QString Table::VELL_API_WS_VER_HEADER_VALUE = QStringLiteral("4");
const QString Table::VELL_API_WS_COMPRESS_HEADER_NAME = QStringLiteral("VELL-WS-COMPRESS");
const QString Table::VELL_API_WS_COMPRESS_HEADER_VALUE = QStringLiteral("true");
const QString Table::VELL_API_HEADER_NAME_AUTHORIZATION = QStringLiteral("Authorization");
const QString Table::VELL_API_HEADER_NAME_SECRET = QStringLiteral("secret");
const QString Table::VELL_API_HEADER_NAME_WORDCLOUD_APIKEY = QStringLiteral("apiKey");
const QString Table::VELL_API_HEADER_COURSE_ROLE_TYPE_NAME = QStringLiteral("Course-Role-Type");
const QString Table::VELL_API_HEADER_COURSE_ROLE_TYPE_VALUE_INSTRUCTOR = QStringLiteral("INSTRUCTOR");

// Words removed from logged text.
const QString Table::SECURITY_INFO_AUTOLOGINTOKEN = QStringLiteral("autologintoken");
const QString Table::SECURITY_INFO_AMZ_SECURITY_TOKEN = QStringLiteral("amz-security-token");
const QString Table::SECURITY_INFO_TOKEN = QStringLiteral("token");
const QString Table::SECURITY_INFO_AWSACCESSKEYID = QStringLiteral("AWSAccessKeyId");

// JSON keys and values of the update check.
const QString Table::DirectDownloadURLJsonKey = QStringLiteral("directDownloadURL");
const QString Table::DownloadURLJsonKey = QStringLiteral("downloadURL");
const QString Table::NotesURLJsonKey = QStringLiteral("notesURL");
const QString Table::OptionalJsonKey = QStringLiteral("optional");
const QString Table::PlatformJsonKey = QStringLiteral("platform");
const QString Table::VellWinLauncherHashJsonKey = QStringLiteral("vellWinLauncherHash");
const QString Table::VellWinLauncherURLJsonKey = QStringLiteral("vellWinLauncherURL");
const QString Table::VersionJsonKey = QStringLiteral("version");
const QString Table::VersionCompareJsonKey = QStringLiteral("versionCompare");
const QString Table::NotifyUpdateKey = QStringLiteral("notifyUpdate");
const QString Table::OperatingSystemJsonKey = QStringLiteral("operatingSystem");
const QString Table::UpdateCheckTypeJsonKey = QStringLiteral("updateCheckType");
const QString Table::UserVersionJsonKey = QStringLiteral("userVersion");
const QString Table::UserIdJsonKey = QStringLiteral("userId");
const QString Table::DetailsJsonKey = QStringLiteral("details");
const QString Table::ReleasedJsonKey = QStringLiteral("released");
const QString Table::SupportStateJsonKey = QStringLiteral("supportState");
const QString Table::UpdateCheckTypesJsonKey = QStringLiteral("updateCheckTypes");
const QString Table::TitleJsonKey = QStringLiteral("title");
const QString Table::DescriptionJsonKey = QStringLiteral("description");
const QString Table::ReleaseNotesUrlJsonKey = QStringLiteral("releaseNotesUrl");
const QString Table::DownloadUrlsJsonKey = QStringLiteral("downloadUrls");
const QString Table::MacOSJsonKey = QStringLiteral("MAC_OS");
const QString Table::WindowsJsonKey = QStringLiteral("WINDOWS");
const QString Table::LinuxJsonKey = QStringLiteral("LINUX");
const QString Table::WebJsonKey = QStringLiteral("WEB");
const QString Table::SupportStateNotSupported = QStringLiteral("NOT_SUPPORTED");
const QString Table::SupportStateEndOfSupport = QStringLiteral("END_OF_SUPPORT");
const QString Table::SupportStateSupported = QStringLiteral("SUPPORTED");
const QString Table::UpdateCheckTypeLaunch = QStringLiteral("LAUNCH");
const QString Table::UpdateCheckTypeManual = QStringLiteral("MANUAL");

QString Table::AUTH_APIKEY;
QString Table::WORDCLOUD_APIKEY;
QString Table::UPDATE_APIKEY;
QString Table::STDZN_DESKTOP_CLIENT_ID;
// clang-format on

void Table::applyDeploymentSettings()
{
    AUTH_APIKEY = clsDeploymentSettings::value(clsDeploymentSettings::KEY_AUTH_APIKEY);
    WORDCLOUD_APIKEY = clsDeploymentSettings::value(clsDeploymentSettings::KEY_WORDCLOUD_APIKEY);
    UPDATE_APIKEY = clsDeploymentSettings::value(clsDeploymentSettings::KEY_UPDATE_APIKEY);
    STDZN_DESKTOP_CLIENT_ID = clsDeploymentSettings::value(clsDeploymentSettings::KEY_DESKTOP_CLIENT_ID);
}

namespace {

// Ids, e-mail addresses and flags keep their letters, digits, "-", "_", ".",
// "~" and "@"; everything else (notably "/", "?", "#", "&", "=", "+", "%" and
// blanks) is percent-encoded from UTF-8, so a value stays one path segment or
// one query value.
QString encodeValue(const QString &value, bool inQuery)
{
    // A whole "." or ".." in the path would be a dot segment. "%2E" is no
    // help: QUrl decodes unreserved characters and the network stack then
    // drops the segment, so the dot's "%" is encoded as well and the server
    // sees one segment that names no resource.
    if (!inQuery && (value == QLatin1String(".") || value == QLatin1String("..")))
        return QString(value).replace(QLatin1Char('.'), QLatin1String("%252E"));
    return QString::fromLatin1(QUrl::toPercentEncoding(value, QByteArrayLiteral("@")));
}

} // namespace

QString Table::fillPlaceholders(const QString &endpointTemplate, const QList<QPair<QString, QString>> &values)
{
    // One pass over the template: a value is never searched for placeholders,
    // so an id that looks like ":questionid:" stays that id.
    const qsizetype queryStart = endpointTemplate.indexOf(QLatin1Char('?'));
    QString filled;
    filled.reserve(endpointTemplate.size());
    qsizetype pos = 0;
    while (pos < endpointTemplate.size()) {
        bool replaced = false;
        for (const auto &entry : values) {
            const QString &placeholder = entry.first;
            if (placeholder.isEmpty() || !QStringView(endpointTemplate).mid(pos).startsWith(placeholder))
                continue;
            const bool inQuery = queryStart >= 0 && pos > queryStart;
            filled += encodeValue(entry.second, inQuery);
            pos += placeholder.size();
            replaced = true;
            break;
        }
        if (!replaced)
            filled += endpointTemplate.at(pos++);
    }
    return filled;
}
