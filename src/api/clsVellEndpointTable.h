#pragma once

#include <QList>
#include <QPair>
#include <QString>

// The cloud's REST vocabulary: endpoint templates, content types, header names
// and values, deployment keys, logged-text words and the update check's JSON
// keys. clsVellConnectionManager derives from this class, so every caller
// names these as clsVellConnectionManager members.
//
// Endpoint members end in the HTTP method they are sent with (WSGET opens the
// class session web socket; RESULTS_V2_REMOVE_INSTRUCTOR_ANSWER is a POST).
// Variable parts are placeholders between colons, filled in by
// fillPlaceholders() before a URL operation puts an authority in front.
//
// Everything is set during static initialisation and only read afterwards,
// from any thread; the exceptions are VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER
// (set by the REST core's constructor) and the four deployment keys (set by
// applyDeploymentSettings() at start-up).
class clsVellEndpointTable
{
public:
    // Time-out of a REST request, in milliseconds.
    static constexpr int HTTP_REQ_TIMEOUT_VALUE = 30000;

    // Account, sign-in and profile.
    static const QString LTI_COURSE_USER_ADD_POST;
    static const QString LTI_COURSE_EXISTS_POST;
    static const QString LTI_ACCOUNT_AUTOLOGIN_POST;
    static const QString LTI_ACCOUNT_AUTOLOGINTOKEN_GET;
    static const QString LTI_ACCOUNT_LMS_LINK_POST;
    static const QString ACCOUNT_API_CREATE_AUTOLOGIN_TOKEN_POST;
    static const QString ACCOUNT_API_CREATE_FACILITATOR_ACCOUNT_PUT;
    static const QString ACCOUNT_API_CREATE_PARTICIPANT_ACCOUNT_PUT;
    static const QString ACCOUNT_API_LOGIN_PUT;
    static const QString ACCOUNT_API_DELETE_ACCOUNT_DELETE;
    static const QString ACCOUNT_API_RETRIEVE_USER_PUSH_NOTIFICATION_SETTINGS_GET;
    static const QString ACCOUNT_API_UPDATE_USER_PUSH_NOTIFICATION_SETTINGS_POST;
    static const QString ACCOUNT_API_CHECK_FOR_ACCOUNT_EMAIL_EXISTENCE_POST;
    static const QString PROFILE_API_RETRIEVE_USER_PROFILE_GET;

    // Meetings, attendance, rosters and class sessions.
    static const QString MEETING_SERVICE_API_START_POST;
    static const QString MEETING_SERVICE_API_END_POST;
    static const QString MEETING_SERVICE_API_MEETING_STATUS_GET;
    static const QString MEETING_SERVICE_API_PRESENT_GROUP_COUNT_GET;
    static const QString MEETING_SERVICE_API_ATTENDANCES_GET;
    static const QString MEETING_SERVICE_API_ATTENDANCES_PATCH;
    static const QString MEETING_SERVICE_API_PARTICIPANTS_GET;
    static const QString ATTENDANCE_API_RETRIEVE_ATTENDANCE_ROSTER_GET;
    static const QString ATTENDANCE_API_STDZN_RETRIEVE_ATTENDANCE_ROSTER_GET;
    static const QString ATTENDANCE_API_GEOLOCATION_SUSPEND_PUT;
    static const QString ROSTER_API_RETRIEVE_COURSE_ROSTER_GET;
    static const QString SESSION_API_CREATE_COURSE_SESSION_GET;
    static const QString SESSION_API_END_SESSION_PUT;
    static const QString SESSION_API_LEAVE_SESSION_PUT;
    static const QString SESSION_API_DELETE_SESSION_DELETE;
    static const QString SESSION_API_RETRIEVE_SESSION_PARTICIPANTS_GET;
    static const QString SESSION_API_RETRIEVE_SESSION_STATUS_GET;
    static const QString SESSION_API_SET_COMBINED_RESULTS_VISIBILITY_POST;
    static const QString SESSION_API_SET_QUESTION_SCREENSHOT_VISIBILITY_POST;

    // Class, quiz and session web socket of the older API.
    static const QString ACTIVITY_CLASS_START_POST;
    static const QString ACTIVITY_CLASS_STOP_POST;
    static const QString ACTIVITY_CLASS_STATUS_GET;
    static const QString ACTIVITY_CLASS_RESUME_POST;
    static const QString ACTIVITY_CLASS_ACTIVITY_STATUS_POST;
    static const QString ACTIVITY_QUIZ_CREATE_PUT;
    static const QString ACTIVITY_QUIZ_START_PUT;
    static const QString ACTIVITY_QUIZ_STOP_PUT;
    static const QString ACTIVITY_QUIZ_UPDATE_PUT;
    static const QString ACTIVITY_FACILITATOR_SESSION_JOIN_WSGET;
    static const QString QUIZ_API_UPDATE_RESULTS_OPTIONS_POST;
    static const QString QUIZ_API_RETRIEVE_COURSE_QUIZ_COUNT_GET;

    // Activities, first version.
    static const QString ACTIVITIES_ACTIVITY_STOP_PUT;
    static const QString ACTIVITIES_POST;
    static const QString ACTIVITIES_QUESTION_START_POST;
    static const QString ACTIVITIES_QUESTION_DELETE_DELETE;
    static const QString ACTIVITIES_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET;
    static const QString ACTIVITIES_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET;
    static const QString ACTIVITIES_COURSES_ACTIVITIES_VIEW_GET;
    static const QString ACTIVITIES_COURSES_ACTIVITIES_QUESTIONS_CONFIDENCES_GET;
    static const QString ACTIVITIES_COURSES_ACTIVITIES_ONE_QUESTION_CONFIDENCE_GET;
    static const QString ACTIVITIES_QUESTION_RESULTS_POST;
    static const QString ACTIVITIES_QUESTION_RESULTS_PUT;
    static const QString ACTIVITIES_QUESTION_RESULTS_BATCH_PUT;
    static const QString ACTIVITIES_QUESTION_END_PUT;

    // Activities, second version and standardized forms.
    static const QString ACTIVITIES_V2_STDZN_COURSES_CLASS_ACTIVITY_STATUS_GET;
    static const QString ACTIVITIES_V2_POST;
    static const QString ACTIVITIES_V2_STDZN_POST;
    static const QString ACTIVITIES_V2_QUESTION_START_POST;
    static const QString ACTIVITIES_V2_STDZN_QUESTION_START_POST;
    static const QString ACTIVITIES_V2_QUESTION_BATCH_START_POST;
    static const QString ACTIVITIES_V2_STDZN_QUESTION_BATCH_START_POST;
    static const QString ACTIVITIES_V2_ACTIVITY_STOP_PUT;
    static const QString ACTIVITIES_V2_ACTIVITY_STOP_PATCH;
    static const QString ACTIVITIES_V2_STDZN_ACTIVITY_STOP_POST;
    static const QString ACTIVITIES_V2_QUESTION_DELETE_DELETE;
    static const QString ACTIVITIES_V2_STDZN_QUESTION_DELETE_DELETE;
    static const QString ACTIVITIES_V2_COURSES_ACTIVITIES_VIEW_GET;
    static const QString ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_VIEW_GET;
    static const QString ACTIVITIES_V2_COURSES_ACTIVITIES_QUIZ_DEFAULT_GET;
    static const QString ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUIZ_DEFAULT_GET;
    static const QString ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUIZ_LIST_GET;
    static const QString ACTIVITIES_V2_STDZN_ACTIVITIES_START_PRE_CREATED_QUIZ_PATCH;
    static const QString ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET;
    static const QString ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET;
    static const QString ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_CONFIDENCES_GET;
    static const QString ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_CONFIDENCE_GET;
    static const QString ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_GET;
    static const QString ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_RESULTS_GET;
    static const QString ACTIVITIES_V2_STDZN_QUESTION_RESULTS_POST;
    static const QString ACTIVITIES_V2_QUESTION_RESULTS_PUT;
    static const QString ACTIVITIES_V2_STDZN_QUESTION_RESULTS_PATCH;
    static const QString ACTIVITIES_V2_QUESTION_RESULTS_BATCH_PUT;
    static const QString ACTIVITIES_V2_STDZN_QUESTION_RESULTS_BATCH_PATCH;
    static const QString RESULTS_V2_REMOVE_INSTRUCTOR_ANSWER;
    static const QString ACTIVITIES_V2_QUESTION_END_PUT;
    static const QString ACTIVITIES_V2_QUESTION_END_PATCH;
    static const QString ACTIVITIES_V2_STDZN_QUESTION_END_POST;
    static const QString ACTIVITIES_V2_QUESTION_INSTRUCTOR_FEEDBACK_PUT;
    static const QString ACTIVITIES_V2_QUESTION_INSTRUCTOR_FEEDBACK_PATCH;
    static const QString ACTIVITIES_V2_STDZN_QUESTION_INSTRUCTOR_FEEDBACK_PATCH;
    static const QString ACTIVITIES_V2_QUESTION_BATCH_INSTRUCTOR_FEEDBACK_PUT;
    static const QString ACTIVITIES_V2_QUESTION_BATCH_INSTRUCTOR_FEEDBACK_PATCH;
    static const QString ACTIVITIES_V2_STDZN_QUESTION_BATCH_INSTRUCTOR_FEEDBACK_PATCH;
    static const QString ACTIVITIES_V2_STDZN_QUESTION_SETTING_PATCH;

    // Questions, attachments and short-answer word filtering.
    static const QString ATTACHMENT_API_RETRIEVE_ATTACHMENT_GET;
    static const QString ATTACHMENT_API_STORE_QUESTION_ATTACHMENT_PUT;
    static const QString QUESTION_API_RETRIEVE_GET;
    static const QString QUESTION_API_RETRIEVE_ANSWER_COUNTS_GET;
    static const QString QUESTION_API_RETRIEVE_TARGET_GRADED_RESULTS_GET;
    static const QString QUESTION_API_UPDATE_POST;
    static const QString QUESTION_API_ADD_INSTRUCTOR_FEEDBACK_POST;
    static const QString QUESTION_API_RETRIEVE_SESSION_LIST_GET;
    static const QString QUESTION_API_RETRIEVE_SESSION_INFO_GET;
    static const QString QUESTION_API_CREATE_PUT;
    static const QString QUESTION_API_GRADE_UPDATE_POST;
    static const QString QUESTION_API_TARGET_GRADE_UPDATE_POST;
    static const QString SHORTANSWER_API_WORD_EXCLUDE_GET;

    // Courses, institution settings and clicker votes.
    static const QString COURSE_API_RETRIEVE_SESSIONS_GET;
    static const QString COURSE_API_RETRIEVE_COURSE_INFORMATION_GET;
    static const QString COURSE_API_CREATE_COURSE_PUT;
    static const QString COURSE_API_DELETE_COURSE_DELETE;
    static const QString COURSE_API_ARCHIVE_COURSE_PUT;
    static const QString COURSE_API_UNARCHIVE_COURSE_PUT;
    static const QString COURSE_SERVICE_API_RETRIEVE_COURSE_INFORMATION_GET;
    static const QString COURSE_SERVICE_API_GROUPS_COUNT_GET;
    static const QString INSTITUTION_SERVICE_API_RETRIEVE_PUSHER_CLUSTER_GET;
    static const QString REMOTE_SERVICE_API_POST;
    static const QString CLICKER_API_SEND_VOTE_POST;

    // Live-channel authorisation.
    static const QString PUSHER_AUTH_TOKEN_POST;
    static const QString PUSHER_AUTH_POST;
    static const QString PUSHER_FAILOVER_AUTH_POST;

    // Reactions.
    static const QString REACTIONS_TURN_ON_POST;
    static const QString REACTIONS_TURN_OFF_POST;
    static const QString REACTIONS_CLEAR_POST;
    static const QString REACTIONS_CONFIG_GET;
    static const QString REACTIONS_STATUS_GET;

    // Word cloud.
    static const QString WORDCLOUD_API_WORDCLOUD_POST;
    static const QString WORDCLOUD_API_QUESTION_WITH_QUERY_POST;
    static const QString WORDCLOUD_API_QUESTION_WITHOUT_QUERY_POST;

    // Analytics.
    static const QString LOG_EVENT_BEACON_POST;
    static const QString EVENT_AMPLITUDE_POST;

    // Software update.
    static const QString UPDATE_API_RETRIEVE_SOFTWARE_UPDATE_INFO_POST;
    static const QString STDZN_UPDATE_API_RETRIEVE_SOFTWARE_UPDATE_INFO_POST;

    // Content types, sent as content type or accepted type.
    static const QString MIME_APPLICATION_JSON;
    static const QString MIME_APPLICATION_CLASS_STARTV1_JSON;
    static const QString MIME_APPLICATION_CLASS_STOPV1_JSON;
    static const QString MIME_APPLICATION_CLASS_RESUMEV1_JSON;
    static const QString MIME_APPLICATION_CLASS_ACTIVITY_STATUSV1_JSON;
    static const QString MIME_APPLICATION_PUSHER_AUTH_TOKENV1_JSON;
    static const QString MIME_APPLICATION_PUSHER_AUTH_X;
    static const QString MIME_APPLICATION_QUESTION_STARTV1_JSON;
    static const QString MIME_APPLICATION_QUESTION_ADDV1_JSON;
    static const QString MIME_APPLICATION_QUESTION_DELETEV1_JSON;
    static const QString MIME_APPLICATION_REQUEST_PREFIX;
    static const QString MIME_APPLICATION_RETURN_GENERIC;
    static const QString MIME_APPLICATION_QUIZ_CREATEV1_JSON;
    static const QString MIME_APPLICATION_QUIZ_STARTV1_JSON;
    static const QString MIME_APPLICATION_QUIZ_STOPV1_JSON;
    static const QString MIME_APPLICATION_QUIZ_UPDATEV1_JSON;
    static const QString MIME_APPLICATION_WORLD_CLOUDV1_JSON;
    static const QString MIME_APPLICATION_WORLD_DURUV_ACCEPT_HEADER;
    static const QString MIME_APPLICATION_MERGE_PATCH_JSON_CONTENT_TYPE;

    // Header names and values.
    static const QString VELL_API_CLIENT_TAG_NAME;
    static const QString VELL_API_CLIENT_TAG_VALUE;
    // The complete client tag; empty until the REST core's constructor
    // appends the operating system version to VELL_API_CLIENT_TAG_VALUE.
    static QString VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER;
    static const QString VELL_API_WS_ACK_HEADER_NAME;
    static const QString VELL_API_WS_ACK_HEADER_VALUE;
    static const QString VELL_API_WS_VER_HEADER_NAME;
    static const QString VELL_API_WS_VER_HEADER_VALUE;
    static const QString VELL_API_WS_COMPRESS_HEADER_NAME;
    static const QString VELL_API_WS_COMPRESS_HEADER_VALUE;
    static const QString VELL_API_HEADER_NAME_AUTHORIZATION;
    static const QString VELL_API_HEADER_NAME_SECRET;
    static const QString VELL_API_HEADER_NAME_WORDCLOUD_APIKEY;
    static const QString VELL_API_HEADER_COURSE_ROLE_TYPE_NAME;
    static const QString VELL_API_HEADER_COURSE_ROLE_TYPE_VALUE_INSTRUCTOR;

    // Words removed from logged text.
    static const QString SECURITY_INFO_AUTOLOGINTOKEN;
    static const QString SECURITY_INFO_AMZ_SECURITY_TOKEN;
    static const QString SECURITY_INFO_TOKEN;
    static const QString SECURITY_INFO_AWSACCESSKEYID;

    // JSON keys and values of the update check.
    static const QString DirectDownloadURLJsonKey;
    static const QString DownloadURLJsonKey;
    static const QString NotesURLJsonKey;
    static const QString OptionalJsonKey;
    static const QString PlatformJsonKey;
    static const QString VellWinLauncherHashJsonKey;
    static const QString VellWinLauncherURLJsonKey;
    static const QString VersionJsonKey;
    static const QString VersionCompareJsonKey;
    static const QString NotifyUpdateKey;
    static const QString OperatingSystemJsonKey;
    static const QString UpdateCheckTypeJsonKey;
    static const QString UserVersionJsonKey;
    static const QString UserIdJsonKey;
    static const QString DetailsJsonKey;
    static const QString ReleasedJsonKey;
    static const QString SupportStateJsonKey;
    static const QString UpdateCheckTypesJsonKey;
    static const QString TitleJsonKey;
    static const QString DescriptionJsonKey;
    static const QString ReleaseNotesUrlJsonKey;
    static const QString DownloadUrlsJsonKey;
    static const QString MacOSJsonKey;
    static const QString WindowsJsonKey;
    static const QString LinuxJsonKey;
    static const QString WebJsonKey;
    static const QString SupportStateNotSupported;
    static const QString SupportStateEndOfSupport;
    static const QString SupportStateSupported;
    static const QString UpdateCheckTypeLaunch;
    static const QString UpdateCheckTypeManual;

    // Deployment keys and identifiers: never literals in the source, read from
    // the deployment settings file. Empty until applyDeploymentSettings() runs,
    // and empty when the file lacks the key or holds a malformed value.
    // Cloud API key of the request headers.
    static QString AUTH_APIKEY;
    // Word-cloud service key, sent in the "apiKey" header.
    static QString WORDCLOUD_APIKEY;
    // Software-update service key; no request sends it.
    static QString UPDATE_APIKEY;
    // Desktop client id that replaces ":clientid:" in the update check.
    static QString STDZN_DESKTOP_CLIENT_ID;

    // Copies the four keys above from clsDeploymentSettings. Start-up calls it
    // after loading the deployment file.
    static void applyDeploymentSettings();

    // Replaces each placeholder of `endpointTemplate` (the first of each pair,
    // for example ":courseid:", matched case-sensitively) by its value,
    // percent-encoded as a path segment before the "?" and as a query value
    // after it, so an id can never reach another resource.
    static QString fillPlaceholders(const QString &endpointTemplate, const QList<QPair<QString, QString>> &values);

protected:
    clsVellEndpointTable() = default;
    ~clsVellEndpointTable() = default;
};
