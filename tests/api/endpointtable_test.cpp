/*
 * Holds the texts, run-time keys and placeholder filling of clsVellConnectionManager against
 * literal expectations. A table pairs each fixed member with its text, so an accidental edit of a
 * path, header or JSON key fails under that member's name. Keys that must not be built in are
 * captured during static initialisation, then followed through loading and clearing of the
 * deployment settings. The last test feeds templates from the same class to fillPlaceholders and
 * checks how values are encoded. The settings tests change static state, which their fixture
 * resets after each test.
 */
#include "api/clsVellConnectionManager.h"
#include "config/clsDeploymentSettings.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include <iterator>

namespace {

using VCM = clsVellConnectionManager;

// Taken before main runs: nothing may fill these during static initialisation
// (all five are constant-initialised empty strings, so reading them here is safe).
const QString g_clientTagAtStart = VCM::VELL_API_CLIENT_TAG_VALUE_WITH_OS_VER;
// The four texts are joined, so the result is empty only if each of them is. Taking the copy here
// records their state before any test can load deployment settings.
const QString g_keysAtStart =
    VCM::AUTH_APIKEY + VCM::WORDCLOUD_APIKEY + VCM::UPDATE_APIKEY + VCM::STDZN_DESKTOP_CLIENT_ID;

// ROW builds these from one identifier: the name is the identifier as text and the pointer is the
// address of the static member, so the two cannot drift apart. Several members share one text,
// such as ACTIVITIES_V2_QUESTION_START_POST and its STDZN form, so a row is identified by its name
// and not by its path.
struct TableRow
{
    const char *name;
    // A pointer and not a copy, so the comparison reads the member when the test runs, not when
    // the table is built.
    const QString *member;
    // Letter case matters inside placeholders too. MEETING_SERVICE_API_END_POST uses :meetingid:
    // while MEETING_SERVICE_API_PARTICIPANTS_GET uses :meetingId:, and fillPlaceholders treats
    // them as different. Changing the case in a template therefore means changing each caller that
    // fills it.
    const char *value;
};

// clang-format off
#define ROW(member, value) TableRow{#member, &VCM::member, value}

// Every fixed text of the table, reached through the REST core as callers do.
const TableRow kTable[] = {
    // Account, sign-in and profile.
    ROW(LTI_COURSE_USER_ADD_POST, "/vell/lti/v1/course/user/add"),
    ROW(LTI_COURSE_EXISTS_POST, "/vell/lti/v1/course/exists"),
    ROW(LTI_ACCOUNT_AUTOLOGIN_POST, "/vell/lti/v1/account/autologin"),
    ROW(LTI_ACCOUNT_AUTOLOGINTOKEN_GET, "/vell/lti/v1/account/autologintoken/:token:"),
    ROW(LTI_ACCOUNT_LMS_LINK_POST, "/vell/lti/v1/account/lms/link"),
    ROW(ACCOUNT_API_CREATE_AUTOLOGIN_TOKEN_POST, "/pelvar/v1/account/autologintoken"),
    ROW(ACCOUNT_API_CREATE_FACILITATOR_ACCOUNT_PUT, "/pelvar/v3/account/create/facilitator"),
    ROW(ACCOUNT_API_CREATE_PARTICIPANT_ACCOUNT_PUT, "/pelvar/v3/account/create/participant"),
    ROW(ACCOUNT_API_LOGIN_PUT, "/pelvar/v2/account/login"),
    ROW(ACCOUNT_API_DELETE_ACCOUNT_DELETE, "/pelvar/v1/account/delete?email=:email:"),
    ROW(ACCOUNT_API_RETRIEVE_USER_PUSH_NOTIFICATION_SETTINGS_GET, "/pelvar/v1/account/pushNotifications"),
    ROW(ACCOUNT_API_UPDATE_USER_PUSH_NOTIFICATION_SETTINGS_POST, "/pelvar/v1/account/pushNotifications"),
    ROW(ACCOUNT_API_CHECK_FOR_ACCOUNT_EMAIL_EXISTENCE_POST, "/pelvar/v1/account/email/check"),
    ROW(PROFILE_API_RETRIEVE_USER_PROFILE_GET, "/pelvar/v4/profile"),
    // Meetings, attendance, rosters and class sessions.
    ROW(MEETING_SERVICE_API_START_POST, "/v1/courses/:courseid:/start-meeting"),
    ROW(MEETING_SERVICE_API_END_POST, "/v1/meetings/:meetingid:/end-meeting?cascade=true&createExitPoll=:boolean:"),
    ROW(MEETING_SERVICE_API_MEETING_STATUS_GET, "/v1/courses/:courseid:/meetings?ended=null"),
    ROW(MEETING_SERVICE_API_PRESENT_GROUP_COUNT_GET, "/v1/meetings/:meetingId:/views/present-groups-count"),
    ROW(MEETING_SERVICE_API_ATTENDANCES_GET, "/v1/meetings/:meetingId:/attendances?ended=null"),
    ROW(MEETING_SERVICE_API_ATTENDANCES_PATCH, "/v1/attendances/:attendanceid:"),
    ROW(MEETING_SERVICE_API_PARTICIPANTS_GET, "/v1/meetings/:meetingId:/participants"),
    ROW(ATTENDANCE_API_RETRIEVE_ATTENDANCE_ROSTER_GET, "/pelvar/v2/course/attendance/info/:attendanceid:"),
    ROW(ATTENDANCE_API_STDZN_RETRIEVE_ATTENDANCE_ROSTER_GET, "/pelvar/v3/course/attendance/info/:attendanceid:"),
    ROW(ATTENDANCE_API_GEOLOCATION_SUSPEND_PUT, "/pelvar/v1/course/attendance/geolocation/suspend"),
    ROW(ROSTER_API_RETRIEVE_COURSE_ROSTER_GET, "/pelvar/v4/roster/course/:courseid:"),
    ROW(SESSION_API_CREATE_COURSE_SESSION_GET, "/pelvar/v2/session/course/create/:sessionid:?courseId=:courseid:&utcOffset=:utcoffset:&scoreUngradedQuestions=:scoreungraded:"),
    ROW(SESSION_API_END_SESSION_PUT, "/pelvar/v1/session/end/:sessionid:"),
    ROW(SESSION_API_LEAVE_SESSION_PUT, "/pelvar/v1/session/leave/:sessionid:"),
    ROW(SESSION_API_DELETE_SESSION_DELETE, "/pelvar/v1/session/delete/:sessionid:"),
    ROW(SESSION_API_RETRIEVE_SESSION_PARTICIPANTS_GET, "/v1/session/participants/:sessionid:"),
    ROW(SESSION_API_RETRIEVE_SESSION_STATUS_GET, "/pelvar/v1/session/status/:sessionid:"),
    ROW(SESSION_API_SET_COMBINED_RESULTS_VISIBILITY_POST, "/pelvar/v1/session/setCombinedResultsVisibility/:sessionid:?viewable=:viewable:"),
    ROW(SESSION_API_SET_QUESTION_SCREENSHOT_VISIBILITY_POST, "/pelvar/v1/session/setQuestionScreenshotVisibility/:sessionid:?viewable=:viewable:"),
    // Class, quiz and session web socket of the older API.
    ROW(ACTIVITY_CLASS_START_POST, "/pelvar/class/start"),
    ROW(ACTIVITY_CLASS_STOP_POST, "/pelvar/class/stop"),
    ROW(ACTIVITY_CLASS_STATUS_GET, "/pelvar/class/status/:courseid:"),
    ROW(ACTIVITY_CLASS_RESUME_POST, "/pelvar/class/resume"),
    ROW(ACTIVITY_CLASS_ACTIVITY_STATUS_POST, "/pelvar/class/activity/status"),
    ROW(ACTIVITY_QUIZ_CREATE_PUT, "/pelvar/quiz/create"),
    ROW(ACTIVITY_QUIZ_START_PUT, "/pelvar/quiz/start"),
    ROW(ACTIVITY_QUIZ_STOP_PUT, "/pelvar/quiz/stop"),
    ROW(ACTIVITY_QUIZ_UPDATE_PUT, "/pelvar/quiz/update"),
    ROW(ACTIVITY_FACILITATOR_SESSION_JOIN_WSGET, "/pelvar/v1/facilitator/session/join/:courseid:"),
    ROW(QUIZ_API_UPDATE_RESULTS_OPTIONS_POST, "/pelvar/v1/session/quiz/results/options/:sessionid:"),
    ROW(QUIZ_API_RETRIEVE_COURSE_QUIZ_COUNT_GET, "/pelvar/v1/course/quiz/count/:courseid:"),
    // Activities, first version.
    ROW(ACTIVITIES_ACTIVITY_STOP_PUT, "/activities/:activityid:"),
    ROW(ACTIVITIES_POST, "/activities"),
    ROW(ACTIVITIES_QUESTION_START_POST, "/activities/:activityid:/questions"),
    ROW(ACTIVITIES_QUESTION_DELETE_DELETE, "/activities/:activityid:/questions/:questionid:"),
    ROW(ACTIVITIES_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET, "/reporting/courses/:courseid:/activities/:activityid:/questions/view"),
    ROW(ACTIVITIES_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET, "/reporting/courses/:courseid:/activities/:activityid:/questions/view?question-id=:questionid:"),
    ROW(ACTIVITIES_COURSES_ACTIVITIES_VIEW_GET, "/activities?courseId=:courseid:&active=1&sort=-created"),
    ROW(ACTIVITIES_COURSES_ACTIVITIES_QUESTIONS_CONFIDENCES_GET, "/activities/:activityid:/questions/confidence"),
    ROW(ACTIVITIES_COURSES_ACTIVITIES_ONE_QUESTION_CONFIDENCE_GET, "/activities/:activityid:/questions/confidence?questionId=:questionid:"),
    ROW(ACTIVITIES_QUESTION_RESULTS_POST, "/activities/:activityid:/questions/:questionid:/results"),
    ROW(ACTIVITIES_QUESTION_RESULTS_PUT, "/activities/:activityid:/questions/:questionid:/results/:resultid:"),
    ROW(ACTIVITIES_QUESTION_RESULTS_BATCH_PUT, "/activities/:activityid:/questions/:questionid:/results/batch"),
    ROW(ACTIVITIES_QUESTION_END_PUT, "/activities/:activityid:/questions/:questionid:"),
    // Activities, second version and standardized forms.
    ROW(ACTIVITIES_V2_STDZN_COURSES_CLASS_ACTIVITY_STATUS_GET, "/v2/courses/:courseid:/class-sections?expandChild=activities&active=1"),
    ROW(ACTIVITIES_V2_POST, "/v2/activities"),
    ROW(ACTIVITIES_V2_STDZN_POST, "/v2/courses/:courseid:/activities"),
    ROW(ACTIVITIES_V2_QUESTION_START_POST, "/v2/activities/:activityid:/questions"),
    ROW(ACTIVITIES_V2_STDZN_QUESTION_START_POST, "/v2/activities/:activityid:/questions"),
    ROW(ACTIVITIES_V2_QUESTION_BATCH_START_POST, "/v2/activities/:activityid:/questions/batch"),
    ROW(ACTIVITIES_V2_STDZN_QUESTION_BATCH_START_POST, "/v2/activities/:activityid:/questions/batch"),
    ROW(ACTIVITIES_V2_ACTIVITY_STOP_PUT, "/v2/activities/:activityid:"),
    ROW(ACTIVITIES_V2_ACTIVITY_STOP_PATCH, "/v2/activities/:activityid:"),
    ROW(ACTIVITIES_V2_STDZN_ACTIVITY_STOP_POST, "/v2/activities/:activityid:/end-activity"),
    ROW(ACTIVITIES_V2_QUESTION_DELETE_DELETE, "/v2/activities/:activityid:/questions/:questionid:"),
    ROW(ACTIVITIES_V2_STDZN_QUESTION_DELETE_DELETE, "/v2/questions/:questionid:"),
    ROW(ACTIVITIES_V2_COURSES_ACTIVITIES_VIEW_GET, "/v2/courses/:courseid:/activities?active=1&sort=-created"),
    ROW(ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_VIEW_GET, "/v2/courses/:courseid:/activities?active=1&sort=-started"),
    ROW(ACTIVITIES_V2_COURSES_ACTIVITIES_QUIZ_DEFAULT_GET, "/v2/courses/:courseid:/activities/default?activityType=QUIZ"),
    ROW(ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUIZ_DEFAULT_GET, "/v2/courses/:courseid:/activities/default?activityType=QUIZ"),
    ROW(ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUIZ_LIST_GET, "/v2/courses/:courseid:/activities?activityType=QUIZ&meetingId=null"),
    ROW(ACTIVITIES_V2_STDZN_ACTIVITIES_START_PRE_CREATED_QUIZ_PATCH, "/v2/activities/:activityid:"),
    ROW(ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_VIEW_GET, "/v2/reporting/courses/:courseid:/activities/:activityid:/questions/view"),
    ROW(ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET, "/v2/reporting/courses/:courseid:/activities/:activityid:/questions/view?questionId=:questionid:"),
    ROW(ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_QUESTIONS_CONFIDENCES_GET, "/v2/activities/:activityid:/questions/confidence"),
    ROW(ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_CONFIDENCE_GET, "/v2/activities/:activityid:/questions/confidence?questionId=:questionid:"),
    ROW(ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_GET, "/v2/activities/:activityid:/questions"),
    ROW(ACTIVITIES_V2_STDZN_ACTIVITIES_QUESTIONS_RESULTS_GET, "/v2/activities/:activityid:/questions/results"),
    ROW(ACTIVITIES_V2_STDZN_QUESTION_RESULTS_POST, "/v2/activities/:activityid:/questions/:questionid:/results"),
    ROW(ACTIVITIES_V2_QUESTION_RESULTS_PUT, "/v2/activities/:activityid:/questions/:questionid:/results/:resultid:"),
    ROW(ACTIVITIES_V2_STDZN_QUESTION_RESULTS_PATCH, "/v2/activities/:activityid:/questions/:questionid:/results/:resultid:"),
    ROW(ACTIVITIES_V2_QUESTION_RESULTS_BATCH_PUT, "/v2/activities/:activityid:/questions/:questionid:/results/batch"),
    ROW(ACTIVITIES_V2_STDZN_QUESTION_RESULTS_BATCH_PATCH, "/v2/activities/:activityid:/questions/:questionid:/results/batch"),
    ROW(RESULTS_V2_REMOVE_INSTRUCTOR_ANSWER, "/v2/results/:resultid:/remove-instructor-answer"),
    ROW(ACTIVITIES_V2_QUESTION_END_PUT, "/v2/activities/:activityid:/questions/:questionid:"),
    ROW(ACTIVITIES_V2_QUESTION_END_PATCH, "/v2/activities/:activityid:/questions/:questionid:"),
    ROW(ACTIVITIES_V2_STDZN_QUESTION_END_POST, "/v2/questions/:questionid:/end-question"),
    ROW(ACTIVITIES_V2_QUESTION_INSTRUCTOR_FEEDBACK_PUT, "/v2/activities/:activityid:/questions/:questionid:"),
    ROW(ACTIVITIES_V2_QUESTION_INSTRUCTOR_FEEDBACK_PATCH, "/v2/activities/:activityid:/questions/:questionid:"),
    ROW(ACTIVITIES_V2_STDZN_QUESTION_INSTRUCTOR_FEEDBACK_PATCH, "/v2/questions/:questionid:"),
    ROW(ACTIVITIES_V2_QUESTION_BATCH_INSTRUCTOR_FEEDBACK_PUT, "/v2/activities/:activityid:/questions/batch"),
    ROW(ACTIVITIES_V2_QUESTION_BATCH_INSTRUCTOR_FEEDBACK_PATCH, "/v2/activities/:activityid:/questions/batch"),
    ROW(ACTIVITIES_V2_STDZN_QUESTION_BATCH_INSTRUCTOR_FEEDBACK_PATCH, "/v2/questions/batch"),
    ROW(ACTIVITIES_V2_STDZN_QUESTION_SETTING_PATCH, "/v2/questions/:questionid:"),
    // Questions, attachments and short-answer word filtering.
    ROW(ATTACHMENT_API_RETRIEVE_ATTACHMENT_GET, "/pelvar/v1/attachment/:attachmentid:"),
    ROW(ATTACHMENT_API_STORE_QUESTION_ATTACHMENT_PUT, "/pelvar/v1/attachment/:attachmentid:?questionId=:questionid:"),
    ROW(QUESTION_API_RETRIEVE_GET, "/pelvar/v8/question/:questionid:"),
    ROW(QUESTION_API_RETRIEVE_ANSWER_COUNTS_GET, "/v1/question?results=:questionid:"),
    ROW(QUESTION_API_RETRIEVE_TARGET_GRADED_RESULTS_GET, "/v1/question/target/grade/:questionid:"),
    ROW(QUESTION_API_UPDATE_POST, "/pelvar/v8/question/update/:questionid:"),
    ROW(QUESTION_API_ADD_INSTRUCTOR_FEEDBACK_POST, "/pelvar/v1/question/feedback/:questionid:"),
    ROW(QUESTION_API_RETRIEVE_SESSION_LIST_GET, "/pelvar/v7/question?sessionId=:sessionid:"),
    ROW(QUESTION_API_RETRIEVE_SESSION_INFO_GET, "/pelvar/v2/session/info/:sessionid:"),
    ROW(QUESTION_API_CREATE_PUT, "/pelvar/v8/question"),
    ROW(QUESTION_API_GRADE_UPDATE_POST, "/pelvar/v2/question/grade/update/:questionid:"),
    ROW(QUESTION_API_TARGET_GRADE_UPDATE_POST, "/pelvar/v1/question/target/grade/:questionid:"),
    ROW(SHORTANSWER_API_WORD_EXCLUDE_GET, "/pelvar/v2/shortanswer/word/exclude/:sessionid:"),
    // Courses, institution settings and clicker votes.
    ROW(COURSE_API_RETRIEVE_SESSIONS_GET, "/pelvar/v3/course/session/history?id=:courseid:"),
    ROW(COURSE_API_RETRIEVE_COURSE_INFORMATION_GET, "/pelvar/v12/account/course/:courseid:"),
    ROW(COURSE_API_CREATE_COURSE_PUT, "/pelvar/v10/account/course/create"),
    ROW(COURSE_API_DELETE_COURSE_DELETE, "/pelvar/v1/account/course/delete/:courseid:"),
    ROW(COURSE_API_ARCHIVE_COURSE_PUT, "/pelvar/v7/account/course/archive/:courseid:"),
    ROW(COURSE_API_UNARCHIVE_COURSE_PUT, "/pelvar/v7/account/course/unarchive/:courseid:"),
    ROW(COURSE_SERVICE_API_RETRIEVE_COURSE_INFORMATION_GET, "/v1/courses/:courseid:"),
    ROW(COURSE_SERVICE_API_GROUPS_COUNT_GET, "/v1/courses/:courseid:/groups/count"),
    ROW(INSTITUTION_SERVICE_API_RETRIEVE_PUSHER_CLUSTER_GET, "/v1/settings/pusher-cluster-primary/value"),
    ROW(REMOTE_SERVICE_API_POST, "/v1/remote-batch"),
    ROW(CLICKER_API_SEND_VOTE_POST, "/pelvar/v1/clicker/session/process"),
    // Live-channel authorisation.
    ROW(PUSHER_AUTH_TOKEN_POST, "/authproxy/login"),
    ROW(PUSHER_AUTH_POST, "/authproxy/pusher/channel/connect"),
    ROW(PUSHER_FAILOVER_AUTH_POST, "/v1/websockets/authenticate-pusher-channel"),
    // Reactions.
    ROW(REACTIONS_TURN_ON_POST, "/reactions/on"),
    ROW(REACTIONS_TURN_OFF_POST, "/reactions/off"),
    ROW(REACTIONS_CLEAR_POST, "/reactions/clear"),
    ROW(REACTIONS_CONFIG_GET, "/reactions/config"),
    ROW(REACTIONS_STATUS_GET, "/reactions/status?meetingId=:meetingId:"),
    // Word cloud.
    ROW(WORDCLOUD_API_WORDCLOUD_POST, "/"),
    ROW(WORDCLOUD_API_QUESTION_WITH_QUERY_POST, "/v1/questions/:questionid:/generate-word-cloud?filterBlockedWordType=COMMON&filterBlockedWordType=OFFENSIVE"),
    ROW(WORDCLOUD_API_QUESTION_WITHOUT_QUERY_POST, "/v1/questions/:questionid:/generate-word-cloud"),
    // Analytics.
    ROW(LOG_EVENT_BEACON_POST, "/log-event/"),
    ROW(EVENT_AMPLITUDE_POST, "/v1/meeting-events"),
    // Software update.
    ROW(UPDATE_API_RETRIEVE_SOFTWARE_UPDATE_INFO_POST, "/pelvar/v3/update/check"),
    ROW(STDZN_UPDATE_API_RETRIEVE_SOFTWARE_UPDATE_INFO_POST, "/v1/clients/:clientid:/check-for-update"),
    // Content types.
    ROW(MIME_APPLICATION_JSON, "application/json"),
    ROW(MIME_APPLICATION_CLASS_STARTV1_JSON, "application/vnd.vell.class-start-request-v1+json"),
    ROW(MIME_APPLICATION_CLASS_STOPV1_JSON, "application/vnd.vell.class-stop-request-v1+json"),
    ROW(MIME_APPLICATION_CLASS_RESUMEV1_JSON, "application/vnd.vell.class-resume-request-v1+json"),
    ROW(MIME_APPLICATION_CLASS_ACTIVITY_STATUSV1_JSON, "application/vnd.vell.class-activity-status-request-v1+json"),
    ROW(MIME_APPLICATION_PUSHER_AUTH_TOKENV1_JSON, "application/vnd.vell.login-proxy-request-v1+json"),
    ROW(MIME_APPLICATION_PUSHER_AUTH_X, "application/x-www-form-urlencoded"),
    ROW(MIME_APPLICATION_QUESTION_STARTV1_JSON, "application/vnd.vell.question-start-v1+json"),
    ROW(MIME_APPLICATION_QUESTION_ADDV1_JSON, "application/vnd.vell.question-add-v1+json"),
    ROW(MIME_APPLICATION_QUESTION_DELETEV1_JSON, "application/vnd.vell.question-delete-v1+json"),
    ROW(MIME_APPLICATION_REQUEST_PREFIX, "application/vnd.vell"),
    ROW(MIME_APPLICATION_RETURN_GENERIC, "*/*"),
    ROW(MIME_APPLICATION_QUIZ_CREATEV1_JSON, "application/vnd.vell.quiz-create-v1+json"),
    ROW(MIME_APPLICATION_QUIZ_STARTV1_JSON, "application/vnd.vell.activity-v1+json"),
    ROW(MIME_APPLICATION_QUIZ_STOPV1_JSON, "application/vnd.vell.activity-v1+json"),
    ROW(MIME_APPLICATION_QUIZ_UPDATEV1_JSON, "application/vnd.vell.quiz-update-v1+json"),
    ROW(MIME_APPLICATION_WORLD_CLOUDV1_JSON, "application/vnd.wordcloud.app-v1+json"),
    ROW(MIME_APPLICATION_WORLD_DURUV_ACCEPT_HEADER, "image/png,application/jso"),
    ROW(MIME_APPLICATION_MERGE_PATCH_JSON_CONTENT_TYPE, "application/merge-patch+json"),
    // Header names and values.
    ROW(VELL_API_CLIENT_TAG_NAME, "Client-Tag"),
    ROW(VELL_API_CLIENT_TAG_VALUE, "QUORIX/INSTRUCTOR-DESKTOP/5.0.0/MAC_OS/"),
    ROW(VELL_API_WS_ACK_HEADER_NAME, "VELL-WS-ACK"),
    ROW(VELL_API_WS_ACK_HEADER_VALUE, "false"),
    ROW(VELL_API_WS_VER_HEADER_NAME, "VELL-WS-VER"),
    ROW(VELL_API_WS_VER_HEADER_VALUE, "4"),
    ROW(VELL_API_WS_COMPRESS_HEADER_NAME, "VELL-WS-COMPRESS"),
    ROW(VELL_API_WS_COMPRESS_HEADER_VALUE, "true"),
    ROW(VELL_API_HEADER_NAME_AUTHORIZATION, "Authorization"),
    ROW(VELL_API_HEADER_NAME_SECRET, "secret"),
    ROW(VELL_API_HEADER_NAME_WORDCLOUD_APIKEY, "apiKey"),
    ROW(VELL_API_HEADER_COURSE_ROLE_TYPE_NAME, "Course-Role-Type"),
    ROW(VELL_API_HEADER_COURSE_ROLE_TYPE_VALUE_INSTRUCTOR, "INSTRUCTOR"),
    // Words removed from logged text.
    ROW(SECURITY_INFO_AUTOLOGINTOKEN, "autologintoken"),
    ROW(SECURITY_INFO_AMZ_SECURITY_TOKEN, "amz-security-token"),
    ROW(SECURITY_INFO_TOKEN, "token"),
    ROW(SECURITY_INFO_AWSACCESSKEYID, "AWSAccessKeyId"),
    // JSON keys and values of the update check.
    ROW(DirectDownloadURLJsonKey, "directDownloadURL"),
    ROW(DownloadURLJsonKey, "downloadURL"),
    ROW(NotesURLJsonKey, "notesURL"),
    ROW(OptionalJsonKey, "optional"),
    ROW(PlatformJsonKey, "platform"),
    ROW(VellWinLauncherHashJsonKey, "vellWinLauncherHash"),
    ROW(VellWinLauncherURLJsonKey, "vellWinLauncherURL"),
    ROW(VersionJsonKey, "version"),
    ROW(VersionCompareJsonKey, "versionCompare"),
    ROW(NotifyUpdateKey, "notifyUpdate"),
    ROW(OperatingSystemJsonKey, "operatingSystem"),
    ROW(UpdateCheckTypeJsonKey, "updateCheckType"),
    ROW(UserVersionJsonKey, "userVersion"),
    ROW(UserIdJsonKey, "userId"),
    ROW(DetailsJsonKey, "details"),
    ROW(ReleasedJsonKey, "released"),
    ROW(SupportStateJsonKey, "supportState"),
    ROW(UpdateCheckTypesJsonKey, "updateCheckTypes"),
    ROW(TitleJsonKey, "title"),
    ROW(DescriptionJsonKey, "description"),
    ROW(ReleaseNotesUrlJsonKey, "releaseNotesUrl"),
    ROW(DownloadUrlsJsonKey, "downloadUrls"),
    ROW(MacOSJsonKey, "MAC_OS"),
    ROW(WindowsJsonKey, "WINDOWS"),
    ROW(LinuxJsonKey, "LINUX"),
    ROW(WebJsonKey, "WEB"),
    ROW(SupportStateNotSupported, "NOT_SUPPORTED"),
    ROW(SupportStateEndOfSupport, "END_OF_SUPPORT"),
    ROW(SupportStateSupported, "SUPPORTED"),
    ROW(UpdateCheckTypeLaunch, "LAUNCH"),
    ROW(UpdateCheckTypeManual, "MANUAL"),
};
// clang-format on

#undef ROW

// The count catches a row that was dropped or added by mistake. To cover a new member, add its row
// under the matching heading and raise both the total and the group's figure; the groups add up as
// 137 + 19 + 13 + 4 + 31 = 204.
TEST(EndpointTable, EveryMemberHoldsItsTextUnderItsName)
{
    // 137 endpoints, 19 content types, 13 fixed header texts, 4 logged-text
    // words, 31 update-check keys.
    ASSERT_EQ(std::size(kTable), 204u);
    // A mismatch does not end the loop, so one run reports all rows that differ, each under its
    // member name.
    for (const auto &row : kTable)
        EXPECT_EQ(*row.member, QString::fromUtf8(row.value)) << row.name;
}

// The emptiness checks use the copies taken before main and not the members themselves. The
// deployment test below fills those members, so reading them here would make the outcome depend on
// what ran earlier in the same process.
TEST(EndpointTable, RunTimeMembersStartEmpty)
{
    EXPECT_TRUE(g_clientTagAtStart.isEmpty()) << qPrintable(g_clientTagAtStart);
    // Covers all four keys at once through the joined text. The message does not print it, unlike
    // the check of the client tag above.
    EXPECT_TRUE(g_keysAtStart.isEmpty());
    EXPECT_EQ(VCM::HTTP_REQ_TIMEOUT_VALUE, 30000);
}

// Settings and keys are both static and would otherwise pass from one test to the next. The reset
// sits in TearDown so that it also runs when a test stops early at a failed fatal check.
class DeploymentKeys : public ::testing::Test
{
protected:
    void TearDown() override
    {
        clsDeploymentSettings::clear();
        // Clearing the settings is not enough, because the connection manager holds its own copies
        // of the keys. Applying the now empty settings empties those as well, so the order of the
        // two calls matters.
        VCM::applyDeploymentSettings();
    }
};

// Goes through three states: no settings, all four keys set, and settings cleared again. The first
// shows that there is no built-in fallback, the second that each key reaches its own member, and
// the third that applying settings without a key empties the member instead of keeping the old
// value.
TEST_F(DeploymentKeys, ComeFromTheDeploymentSettingsOnly)
{
    // Starts from a known state, whatever an earlier test or the start of the program may have
    // loaded.
    clsDeploymentSettings::clear();
    VCM::applyDeploymentSettings();
    EXPECT_TRUE(VCM::AUTH_APIKEY.isEmpty());
    EXPECT_TRUE(VCM::WORDCLOUD_APIKEY.isEmpty());
    EXPECT_TRUE(VCM::UPDATE_APIKEY.isEmpty());
    EXPECT_TRUE(VCM::STDZN_DESKTOP_CLIENT_ID.isEmpty());

    // Distinct values, so a key copied into the wrong member shows.
    const struct
    {
        QString settingsKey;
        // Points at the live member. The array is built while the keys are still empty, so a copy
        // taken here would stay empty after the settings are applied.
        const QString *member;
        // The first value ends in a blank on purpose: 29 hexadecimal digits and the blank make 30
        // characters. The blank belongs to the key and has to survive loading, so trimming the
        // value anywhere on the way would fail the comparison.
        QString value;
        // The shape a key must have, anchored at both ends so that length and alphabet are both
        // checked. The two 32-character keys share one pattern, so the pattern alone could not
        // reveal that they were swapped; the comparison of values does that.
        const char *form;
    } keys[] = {
        {clsDeploymentSettings::KEY_AUTH_APIKEY, &VCM::AUTH_APIKEY, QStringLiteral("0123456789ABCDEF0123456789ABC "),
         "^[0-9A-F]{29} $"},
        {clsDeploymentSettings::KEY_WORDCLOUD_APIKEY, &VCM::WORDCLOUD_APIKEY,
         QStringLiteral("wordcloudTestKey0123456789abcdef"), "^[A-Za-z0-9]{32}$"},
        {clsDeploymentSettings::KEY_UPDATE_APIKEY, &VCM::UPDATE_APIKEY,
         QStringLiteral("updateTestKey0123456789abcdefABC"), "^[A-Za-z0-9]{32}$"},
        {clsDeploymentSettings::KEY_DESKTOP_CLIENT_ID, &VCM::STDZN_DESKTOP_CLIENT_ID,
         QStringLiteral("0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9"),
         "^[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}$"},
    };
    QHash<QString, QString> settings;
    // All four are collected first and handed over in one call, so the keys are loaded together,
    // as from a single set of settings.
    for (const auto &k : keys)
        settings.insert(k.settingsKey, k.value);
    clsDeploymentSettings::setValues(settings);
    // Setting the values does not change the connection manager by itself; this call carries them
    // over to its members.
    VCM::applyDeploymentSettings();
    for (const auto &k : keys) {
        // Names the settings key on failure, which tells a swapped pair apart: two rows fail, each
        // under its own key.
        EXPECT_EQ(*k.member, k.value) << qPrintable(k.settingsKey);
        EXPECT_TRUE(QRegularExpression(QString::fromLatin1(k.form)).match(*k.member).hasMatch())
            << qPrintable(k.settingsKey);
    }

    // Settings read again without the keys leave none behind.
    clsDeploymentSettings::clear();
    // Without this second call the members would still hold the values applied above, and the loop
    // below would fail.
    VCM::applyDeploymentSettings();
    for (const auto &k : keys)
        EXPECT_TRUE(k.member->isEmpty()) << qPrintable(k.settingsKey);
}

using Values = QList<QPair<QString, QString>>;

// Values are percent-encoded before they go in, while the text of the template is left as it is.
// Letters, digits, '-', '.', '_', '~' and '@' stay readable in these cases; '+', ':', '/', '?',
// '#', '&', '=', '%' and the blank are encoded. A plus sign must become %2B because many servers
// read a bare one in a query as a blank: the offset +05:30 is sent as %2B05%3A30.
TEST(FillPlaceholders, ReplacesEachPlaceholderWithItsEncodedValue)
{
    // clang-format off
    const struct
    {
        // States the rule a row stands for and is printed on failure. Each rule has its own row,
        // so a failing name tells which part of the encoding changed.
        const char *name;
        // Mostly taken from the class itself, so the rows also depend on the spelling of its
        // placeholders. A placeholder without a matching value stays in the text and nothing is
        // reported: filling :meetingId: in a template that has :meetingid: returns it unchanged,
        // and the request would go out with the raw placeholder. The literal template with :id:
        // three times shows that one pair fills each place it occurs, in the path and in the query
        // alike.
        QString endpointTemplate;
        // Pairs may come in any order: the reporting row gives the question id first although it
        // is last in the template. A value that looks like a placeholder is not filled in turn.
        // With :activityid: set to ":questionid:" and :questionid: set to "q1", the colons of the
        // first value become %3A, so the result is /activities/%3Aquestionid%3A/questions/q1. A
        // pair whose placeholder is absent is ignored, as with the template "/".
        Values values;
        // A value that is exactly "." or ".." in the path gets special care, because URL code
        // treats %2E like a dot and would remove the segment. Its percent sign is encoded as well,
        // giving %252E or %252E%252E. The special case is narrow: "..." stays as it is, and so
        // does ".." in a query, where dots have no such meaning. Other text is encoded by its
        // UTF-8 bytes, so an e with an acute accent becomes %C3%A9 and "50%" becomes 50%25.
        QString expected;
    } cases[] = {
        {"':meetingId:' is not ':meetingid:'", VCM::MEETING_SERVICE_API_END_POST, {{":meetingId:", "m-1"}},
         VCM::MEETING_SERVICE_API_END_POST},
        {"':meetingid:' is not ':meetingId:'", VCM::MEETING_SERVICE_API_PRESENT_GROUP_COUNT_GET,
         {{":meetingid:", "m-1"}}, VCM::MEETING_SERVICE_API_PRESENT_GROUP_COUNT_GET},
        {"path and query placeholders", VCM::MEETING_SERVICE_API_END_POST,
         {{":meetingid:", "m-1"}, {":boolean:", "false"}},
         "/v1/meetings/m-1/end-meeting?cascade=true&createExitPoll=false"},
        {"query only", VCM::REACTIONS_STATUS_GET, {{":meetingId:", "5f3a-B_c.d~e"}},
         "/reactions/status?meetingId=5f3a-B_c.d~e"},
        {"three placeholders, one in the query", VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET,
         {{":questionid:", "q-3"}, {":courseid:", "c-1"}, {":activityid:", "a-2"}},
         "/v2/reporting/courses/c-1/activities/a-2/questions/view?questionId=q-3"},
        {"e-mail address unchanged", VCM::ACCOUNT_API_DELETE_ACCOUNT_DELETE, {{":email:", "first.last@school.edu"}},
         "/pelvar/v1/account/delete?email=first.last@school.edu"},
        {"'+' of an e-mail address is not a blank", VCM::ACCOUNT_API_DELETE_ACCOUNT_DELETE,
         {{":email:", "a+b@x.org"}}, "/pelvar/v1/account/delete?email=a%2Bb@x.org"},
        {"every query item of the session template", VCM::SESSION_API_CREATE_COURSE_SESSION_GET,
         {{":sessionid:", "s1"}, {":courseid:", "c1"}, {":utcoffset:", "+05:30"}, {":scoreungraded:", "true"}},
         "/pelvar/v2/session/course/create/s1?courseId=c1&utcOffset=%2B05%3A30&scoreUngradedQuestions=true"},
        {"client id", VCM::STDZN_UPDATE_API_RETRIEVE_SOFTWARE_UPDATE_INFO_POST,
         {{":clientid:", "0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9"}},
         "/v1/clients/0f1e2d3c-4b5a-4978-8695-a4b3c2d1e0f9/check-for-update"},
        {"'/' stays inside its segment", VCM::MEETING_SERVICE_API_START_POST, {{":courseid:", "c1/../../admin"}},
         "/v1/courses/c1%2F..%2F..%2Fadmin/start-meeting"},
        {"'..' is no dot segment", VCM::ATTENDANCE_API_STDZN_RETRIEVE_ATTENDANCE_ROSTER_GET,
         {{":attendanceid:", ".."}}, "/pelvar/v3/course/attendance/info/%252E%252E"},
        {"'.' is no dot segment", VCM::ACTIVITIES_V2_STDZN_QUESTION_DELETE_DELETE, {{":questionid:", "."}},
         "/v2/questions/%252E"},
        {"dots within an id stay", VCM::ACTIVITIES_V2_STDZN_QUESTION_DELETE_DELETE, {{":questionid:", "..."}},
         "/v2/questions/..."},
        {"'..' as a query value is harmless", VCM::REACTIONS_STATUS_GET, {{":meetingId:", ".."}},
         "/reactions/status?meetingId=.."},
        {"'?' and '#' in the path", VCM::QUESTION_API_RETRIEVE_SESSION_INFO_GET, {{":sessionid:", "s?x=1#f"}},
         "/pelvar/v2/session/info/s%3Fx%3D1%23f"},
        {"'&' and '=' in the query", VCM::SESSION_API_SET_COMBINED_RESULTS_VISIBILITY_POST,
         {{":sessionid:", "s1"}, {":viewable:", "true&viewable=false"}},
         "/pelvar/v1/session/setCombinedResultsVisibility/s1?viewable=true%26viewable%3Dfalse"},
        {"a value cannot name the sign-in proxy", VCM::ROSTER_API_RETRIEVE_COURSE_ROSTER_GET,
         {{":courseid:", "authproxy/login"}}, "/pelvar/v4/roster/course/authproxy%2Flogin"},
        {"non-ASCII, blank and '%'", VCM::COURSE_SERVICE_API_RETRIEVE_COURSE_INFORMATION_GET,
         {{":courseid:", QString::fromUtf8("\xC3\xA9 50%")}}, "/v1/courses/%C3%A9%2050%25"},
        {"a value is not searched for placeholders", VCM::ACTIVITIES_QUESTION_DELETE_DELETE,
         {{":activityid:", ":questionid:"}, {":questionid:", "q1"}}, "/activities/%3Aquestionid%3A/questions/q1"},
        {"placeholders without a value stay", VCM::ACTIVITIES_QUESTION_RESULTS_PUT, {{":activityid:", "a1"}},
         "/activities/a1/questions/:questionid:/results/:resultid:"},
        {"every occurrence is replaced", "/:id:/x/:id:?v=:id:", {{":id:", "a/b"}}, "/a%2Fb/x/a%2Fb?v=a%2Fb"},
        {"the one-character path", VCM::WORDCLOUD_API_WORDCLOUD_POST, {{":questionid:", "q1"}}, "/"},
    };
    // clang-format on
    for (const auto &c : cases)
        EXPECT_EQ(VCM::fillPlaceholders(c.endpointTemplate, c.values), c.expected) << c.name;
}

} // namespace
