/*
 * Turns a course-info reply in JSON into typed course settings: polling, devices, course type,
 * quiz defaults and attendance. handleCourseInfoResponse is the entry point; it checks the format
 * version, then hands the reply's root object to five readers, which fetch values by the key
 * constants through lenient helpers. A value that is absent or of the wrong type thus becomes an
 * empty value or a fallback, not an error. Poll, device and course details are overwritten by each
 * accepted reply, while quiz and attendance values survive a reply that lacks their object. Some
 * point values are also copied into static members shared by all instances. JSON taken from the
 * reply goes through the scrubber before whole sections are logged.
 */
#include "api/clsVellCourseSettings.h"

#include "api/clsVellLogScrubber.h"
#include "util/qxlog.h"

#include <QJsonArray>
#include <QJsonValue>

#include <cmath>
#include <limits>

// Keys and values are matched exactly, including case, so a changed letter here makes the lookup
// miss and the helper return its empty value. These QString objects are set up during static
// initialization, so a static initializer in another source file can't count on them being ready.
const QString clsVellCourseSettings::POLL_SETTINGS = QStringLiteral("pollSettings");
const QString clsVellCourseSettings::POLL_SETTINGS_ANSWER_POINTS = QStringLiteral("answerPoints");
const QString clsVellCourseSettings::POLL_SETTINGS_CORRECT_ANSWER_POINTS = QStringLiteral("correctAnswerPoints");
const QString clsVellCourseSettings::POLL_SETTINGS_PARTICIPATION_POINTS = QStringLiteral("participationPoints");
const QString clsVellCourseSettings::POLL_SETTINGS_PARTICIPATION_THRESHOLD = QStringLiteral("participationThreshold");
const QString clsVellCourseSettings::POLL_SETTINGS_SHARE_RESULTS_OPTION = QStringLiteral("shareResultsOption");
const QString clsVellCourseSettings::POLL_SETTINGS_SHARE_SCREEN_OPTION = QStringLiteral("shareScreenOption");
const QString clsVellCourseSettings::POLL_SETTINGS_CAPTURE_SETTING = QStringLiteral("captureSetting");
// This and the other constants with VALUE in their name are texts compared with or stored as a
// setting, not keys to look up.
const QString clsVellCourseSettings::POLL_SETTINGS_CAPTURE_SETTING_VALUE_ASK = QStringLiteral("ASK");
const QString clsVellCourseSettings::POLL_SETTINGS_CAPTURE_SETTING_VALUE_TOOLBAR_SCREEN =
    QStringLiteral("TOOLBAR_SCREEN");
const QString clsVellCourseSettings::POLL_SETTINGS_ENABLE_SHORT_ANSWER_CASE_SENSITIVITY =
    QStringLiteral("enableShortAnswerCaseSensitivity");
const QString clsVellCourseSettings::POLL_SETTINGS_SHOW_THUMBNAIL_ON_QUESTION_START =
    QStringLiteral("showThumbnailOnQuestionStart");
const QString clsVellCourseSettings::POLL_SETTINGS_TIMER_IN_SECONDS = QStringLiteral("timerInSeconds");
const QString clsVellCourseSettings::POLL_SETTINGS_TIMER_TYPE = QStringLiteral("timerType");
const QString clsVellCourseSettings::POLL_SETTINGS_TIMER_TYPE_VALUE_COUNT_UP = QStringLiteral("COUNT_UP");
const QString clsVellCourseSettings::POLL_SETTINGS_TIMER_TYPE_VALUE_COUNT_DOWN = QStringLiteral("COUNT_DOWN");
const QString clsVellCourseSettings::DEVICE_SETTINGS = QStringLiteral("deviceSettings");
const QString clsVellCourseSettings::DEVICE_SETTINGS_BASE_STATION_FREQUENCY1 = QStringLiteral("baseStationFrequency1");
const QString clsVellCourseSettings::DEVICE_SETTINGS_BASE_STATION_FREQUENCY2 = QStringLiteral("baseStationFrequency2");
const QString clsVellCourseSettings::DEVICE_SETTINGS_DEVICE_TYPE = QStringLiteral("deviceTypes");
const QString clsVellCourseSettings::DEVICE_SETTINGS_DEVICE_TYPE_VALUE_DEVICES_ONLY = QStringLiteral("DEVICES_ONLY");
const QString clsVellCourseSettings::DEVICE_SETTINGS_DEVICE_TYPE_VALUE_REMOTES_ONLY = QStringLiteral("REMOTES_ONLY");
const QString clsVellCourseSettings::COURSE_DETAILS = QStringLiteral("courseDetails");
const QString clsVellCourseSettings::COURSE_DETAILS_COURSE_TYPE = QStringLiteral("courseType");
const QString clsVellCourseSettings::COURSE_DETAILS_COURSE_TYPE_VALUE_ATTENDANCE_ONLY =
    QStringLiteral("ATTENDANCE_ONLY");
const QString clsVellCourseSettings::COURSE_DETAILS_COURSE_TYPE_VALUE_FULL_COURSE = QStringLiteral("FULL_COURSE");
const QString clsVellCourseSettings::COURSE_DETAILS_COURSE_TYPE_VALUE_EVENT = QStringLiteral("EVENT");
const QString clsVellCourseSettings::COURSE_DETAILS_JOIN_CODE = QStringLiteral("joinCode");
// Not a key in the reply: this is the entry readCourseDetails puts in the module list when the
// course type is ATTENDANCE_ONLY.
const QString clsVellCourseSettings::COURSE_MODULE_ATTENDANCE = QStringLiteral("ATTENDANCE");
// Looked up at the root of the reply, not inside courseDetails.
const QString clsVellCourseSettings::NAME = QStringLiteral("name");
const QString clsVellCourseSettings::QUIZ_SETTINGS = QStringLiteral("quizSettings");
// The quiz keys have the same text as two poll keys. They don't clash because each is looked up in
// its own nested object, quizSettings or pollSettings.
const QString clsVellCourseSettings::QUIZ_SETTINGS_CORRECT_ANSWER_POINTS = QStringLiteral("correctAnswerPoints");
const QString clsVellCourseSettings::QUIZ_SETTINGS_ANSWER_POINTS = QStringLiteral("answerPoints");
const QString clsVellCourseSettings::QUIZ_SETTINGS_SHARE_RESULTS = QStringLiteral("shareResults");
const QString clsVellCourseSettings::ATTENDANCE_SETTINGS = QStringLiteral("attendanceSettings");
const QString clsVellCourseSettings::ATTENDANCE_SETTINGS_REQUIRE_LOCATION = QStringLiteral("requireLocation");
// The key text is "location", and its value is expected to be a nested object, unlike the boolean
// requireLocation.
const QString clsVellCourseSettings::ATTENDANCE_SETTINGS_STDZN_GEO = QStringLiteral("location");
const QString clsVellCourseSettings::ATTENDANCE_SETTINGS_STDZN_ENABLED = QStringLiteral("enableAttendance");
const QString clsVellCourseSettings::ATTENDANCE_SETTINGS_REQUIRE_BLUETOOTH = QStringLiteral("requireBluetooth");
const QString clsVellCourseSettings::DATE_ADDED = QStringLiteral("dateAdded");
const QString clsVellCourseSettings::DATE_ARCHIVED = QStringLiteral("dateArchived");
const QString clsVellCourseSettings::DISCIPLINE = QStringLiteral("discipline");
const QString clsVellCourseSettings::END_DATE = QStringLiteral("endDate");
const QString clsVellCourseSettings::ID = QStringLiteral("id");
const QString clsVellCourseSettings::INSTITUTION_ID = QStringLiteral("institutionId");
const QString clsVellCourseSettings::INSTITUTION_NAME = QStringLiteral("institutionName");
const QString clsVellCourseSettings::MEETING_TIMES = QStringLiteral("meetingTimes");
const QString clsVellCourseSettings::MNV_GATEWAY_DATA = QStringLiteral("mnvGatewayData");
const QString clsVellCourseSettings::ROUND_NUMERIC_ANSWERS = QStringLiteral("roundNumericAnswers");
const QString clsVellCourseSettings::SETTINGS_GRADE_SYNC_ENABLED = QStringLiteral("gradeSyncEnabled");
const QString clsVellCourseSettings::SETTINGS_GRADE_SYNC_SCORING_TYPE = QStringLiteral("gradeSyncScoringType");
const QString clsVellCourseSettings::SETTINGS_GRADE_SYNC_TYPE = QStringLiteral("gradeSyncType");
const QString clsVellCourseSettings::SETTINGS_LMS_ID = QStringLiteral("lmsId");
const QString clsVellCourseSettings::DOWN = QStringLiteral("DOWN");
const QString clsVellCourseSettings::UP = QStringLiteral("UP");

// Static, so one copy serves all instances and holds the values of whichever instance parsed a
// reply last. readPollSettings writes these two together with the matching members.
double clsVellCourseSettings::g_lastPointsCorrectResponse = 0;
double clsVellCourseSettings::g_lastPointsAnyResponse = 0;
// Written by readQuizSettings only when the reply has a quizSettings object, so otherwise they
// keep the values of an earlier reply.
double clsVellCourseSettings::g_lastQuizDefaultPointsForCorrectResp = 0;
double clsVellCourseSettings::g_lastQuizDefaultPointsPerQuestion = 0;
bool clsVellCourseSettings::g_lastQuizDefaultResultsSharing = false;
// Parsing a reply leaves these three alone; readQuizSettings writes only the Default trio above.
double clsVellCourseSettings::g_lastQuizPointsForCorrectResp = 0;
double clsVellCourseSettings::g_lastQuizPointsPerQuestion = 0;
bool clsVellCourseSettings::g_lastQuizResultsSharing = false;

namespace {

// Lenient reads: a missing key or a value of another JSON type gives the
// type's empty value.
QString readString(const QJsonObject &object, const QString &key)
{
    // value() yields an undefined value for a missing key, so the single type test covers both a
    // missing key and a wrong type. The caller can't tell either case from a real empty string.
    const QJsonValue value = object.value(key);
    return value.isString() ? value.toString() : QString();
}

// JSON has a single number type, so 5 and 5.0 both pass isDouble. A number sent as text, such as
// "5", does not and gives 0.
double readNumber(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isDouble() ? value.toDouble() : 0.0;
}

// A fractional or out-of-range number is not a whole number: 0.
qint32 readWholeNumber(const QJsonObject &object, const QString &key)
{
    const double number = readNumber(object, key);
    // The range test has to come before the cast, because converting a double that doesn't fit in
    // qint32 is undefined behaviour. So 30.0 gives 30, 30.5 fails the floor test and gives 0, and
    // 3000000000 exceeds 2147483647 and gives 0. Negative whole numbers in range pass unchanged.
    if (!std::isfinite(number) || std::floor(number) != number || number < std::numeric_limits<qint32>::min()
        || number > std::numeric_limits<qint32>::max())
        return 0;
    return static_cast<qint32>(number);
}

// Only a JSON true gives true; the text "true" or the number 1 gives false.
bool readBool(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isBool() && value.toBool();
}

QJsonObject readObject(const QJsonObject &object, const QString &key)
{
    const QJsonValue value = object.value(key);
    return value.isObject() ? value.toObject() : QJsonObject();
}

QString trueFalse(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}

// Scrubs the parsed document first and serializes afterwards, in compact form so that the log
// entry has no added line breaks.
QString scrubbedText(const QJsonDocument &document)
{
    return QString::fromUtf8(clsVellLogScrubber::FilterOutSecurityInfo(document).toJson(QJsonDocument::Compact));
}

// A JSON value as compact text for the log, scrubbed of credentials.
QString scrubbedText(const QJsonValue &value)
{
    // QJsonDocument can only wrap an object or an array, so these two take the document overload
    // and the scalar types are turned into text one by one below.
    if (value.isObject())
        return scrubbedText(QJsonDocument(value.toObject()));
    if (value.isArray())
        return scrubbedText(QJsonDocument(value.toArray()));
    if (value.isString())
        return clsVellLogScrubber::FilterOutSecurityInfo(value.toString());
    if (value.isBool())
        return trueFalse(value.toBool());
    // QString::number keeps six significant digits by default, so 1234567 is logged as
    // 1.23457e+06. This affects the log text only, not the stored setting.
    if (value.isDouble())
        return QString::number(value.toDouble());
    // "undefined" is what a missing key produces, which lets the log tell an absent section from
    // one sent as null.
    return value.isNull() ? QStringLiteral("null") : QStringLiteral("undefined");
}

// The lambda runs once, during static initialization, and registers the class with Qt's meta-type
// system under the given name. The bool exists only to give that call a place to run.
const bool g_courseSettingsRegistered = [] {
    qRegisterMetaType<clsVellCourseSettings>("clsVellCourseSettings");
    return true;
}();

} // namespace

// The capture setting starts as ASK, but that holds only until a reply is accepted:
// readPollSettings then replaces it with the text from the reply, which is empty if the key is
// missing.
clsVellCourseSettings::clsVellCourseSettings(QObject *parent)
    : QObject(parent)
    , m_pollingCaptureSetting(QStringLiteral("ASK"))
{
    // Has no effect at run time; it marks the registration constant as used so that the compiler
    // doesn't warn about it.
    Q_UNUSED(g_courseSettingsRegistered);
}

clsVellCourseSettings::~clsVellCourseSettings() = default;

// Builds a one-line summary of selected settings. Points, quiz, attendance and join code are not
// part of it. With no modules the text ends in "courseModules: }".
QString clsVellCourseSettings::toString() const
{
    const auto local = [](const QString &text) { return text.toLocal8Bit(); };
    // The varargs call can't take a QString, so each text is passed as a char pointer into a
    // temporary QByteArray. Those temporaries live until the end of the full expression, so the
    // pointers stay valid during the call; storing a constData() pointer in a variable first would
    // leave it dangling. The arguments must keep the order and types of the format string, since
    // the compiler doesn't convert them.
    return QString::asprintf("{api_ver: %d; doScreenCapture: %c; baseDisplayMode: %d; baseFrequencyCode1: %s; "
                             "baseFrequencyCode2: %s; pollingTimerType: %s; pollingTimerSecs: %d; "
                             "resultsViewable: %s; screenshotVisibility: %s; courseModules: %s}",
                             m_apiVersion, m_doScreenCapture ? 'T' : 'F', m_baseDisplayMode,
                             local(m_baseFrequencyCode1).constData(), local(m_baseFrequencyCode2).constData(),
                             local(m_pollingTimerType).constData(), m_pollingTimerSecs,
                             local(m_resultsViewable).constData(), local(m_screenshotVisibility).constData(),
                             local(m_courseModules.join(QStringLiteral(", "))).constData());
}

// Accepts versions 6 to 9 and refreshes the settings from the document. The pointer may be null
// and isn't kept after the call. No result is returned: the outcome shows in m_apiVersion, which
// becomes 4 for an accepted version and 3 for any other.
void clsVellCourseSettings::handleCourseInfoResponse(int courseInfoAPIVersion,
                                                     const QJsonDocument *retrieveCourseInfoResponse, bool isApiStdzn)
{
    // Only versions 6 to 9 carry the format read below.
    if (courseInfoAPIVersion < 6 || courseInfoAPIVersion > 9) {
        // Version 5 gets the deprecation warning alone, while any other rejected number, such as 4
        // or 10, gets both warnings.
        if (courseInfoAPIVersion != 5)
            qCWarning(qxCategory).noquote() << "handleCourseInfoResponse"
                                            << "Unknown course info API version" << courseInfoAPIVersion;
        qCWarning(qxCategory).noquote() << "handleCourseInfoResponse"
                                        << "Got deprecated api version" << courseInfoAPIVersion;
        // Returning here leaves every other member and the shared static values as they were, so
        // settings from an earlier reply remain in place beside version 3.
        m_apiVersion = 3;
        return;
    }

    // A null pointer becomes an empty document and goes through the same path as an empty reply.
    // Copying a QJsonDocument is cheap because its data is implicitly shared.
    const QJsonDocument document = retrieveCourseInfoResponse ? *retrieveCourseInfoResponse : QJsonDocument();
    // Set from the version number alone, before the content is looked at, so 4 doesn't tell
    // whether the reply held any usable settings.
    m_apiVersion = 4;
    qCDebug(qxCategory).noquote() << "handleCourseInfoResponse"
                                  << "Got valid course info:" << scrubbedText(document);

    // Every caller passes the standardized form, the only one there is.
    if (!isApiStdzn)
        qCWarning(qxCategory).noquote() << "handleCourseInfoResponse"
                                        << "isApiStdzn=false, reading the standardized form";
    // object() gives an empty object when the document is empty or its root is an array. The
    // readers then still run: poll, device and course details fall back to their empty values or
    // defaults, while quiz and attendance settings stay as they were.
    const QJsonObject reply = document.object();
    readPollSettings(reply);
    readDeviceSettings(reply);
    readCourseDetails(reply);
    readQuizSettings(reply);
    readAttendanceSettings(reply);
}

// Refreshes all polling members, even without a pollSettings object. Unlike the quiz and
// attendance readers it doesn't return early, so nothing from the previous course's polling
// settings is left behind.
void clsVellCourseSettings::readPollSettings(const QJsonObject &reply)
{
    const QJsonValue pollValue = reply.value(POLL_SETTINGS);
    if (!pollValue.isObject())
        qCCritical(qxCategory).noquote() << "handleCourseInfoResponse"
                                         << "Settings is empty or non-object:" << scrubbedText(pollValue);
    qCDebug(qxCategory).noquote() << "handleCourseInfoResponse"
                                  << "pollSettings=" << scrubbedText(pollValue);
    // toObject() on a value that isn't an object gives an empty object, so after the error is
    // logged each read below yields 0, false or empty text.
    const QJsonObject poll = pollValue.toObject();

    m_pollingAnswerPoints = readNumber(poll, POLL_SETTINGS_ANSWER_POINTS);
    // The static copy is taken from the member just read, so it also drops to 0 when the key is
    // missing. Fractions are kept: an answerPoints of 0.5 sets both to 0.5.
    g_lastPointsAnyResponse = m_pollingAnswerPoints;
    m_pollingCorrectAnswerPoints = readNumber(poll, POLL_SETTINGS_CORRECT_ANSWER_POINTS);
    g_lastPointsCorrectResponse = m_pollingCorrectAnswerPoints;
    m_pollingParticipationPoints = readNumber(poll, POLL_SETTINGS_PARTICIPATION_POINTS);
    m_pollingParticipationThreshold = readString(poll, POLL_SETTINGS_PARTICIPATION_THRESHOLD);
    m_resultsViewable = readString(poll, POLL_SETTINGS_SHARE_RESULTS_OPTION);
    m_screenshotVisibility = readString(poll, POLL_SETTINGS_SHARE_SCREEN_OPTION);
    m_pollingCaptureSetting = readString(poll, POLL_SETTINGS_CAPTURE_SETTING);

    // Gives the same result as readBool would, but the type is tested here so that the log can
    // tell a missing or non-boolean value from an explicit false.
    const QJsonValue caseSensitivity = poll.value(POLL_SETTINGS_ENABLE_SHORT_ANSWER_CASE_SENSITIVITY);
    if (caseSensitivity.isBool()) {
        m_pollingEnableShortAnswerCaseSensitivity = caseSensitivity.toBool();
    } else {
        m_pollingEnableShortAnswerCaseSensitivity = false;
        qCDebug(qxCategory).noquote()
            << "handleCourseInfoResponse"
            << "pollSettings[POLL_SETTINGS_ENABLE_SHORT_ANSWER_CASE_SENSITIVITY].isBool()=false";
    }
    m_pollingShowThumbnailOnQuestionStart = readBool(poll, POLL_SETTINGS_SHOW_THUMBNAIL_ON_QUESTION_START);
    qCDebug(qxCategory).noquote() << "handleCourseInfoResponse"
                                  << "m_pollingCaptureSetting=" + m_pollingCaptureSetting
                                         + " , m_pollingEnableShortAnswerCaseSensitivity="
                                         + trueFalse(m_pollingEnableShortAnswerCaseSensitivity)
                                         + " , m_pollingShowThumbnailOnQuestionStart="
                                         + trueFalse(m_pollingShowThumbnailOnQuestionStart);

    // 0 stands for a missing, fractional or out-of-range value as well as for a real 0. The timer
    // type is read separately, so COUNT_DOWN can occur together with 0 seconds.
    m_pollingTimerSecs = readWholeNumber(poll, POLL_SETTINGS_TIMER_IN_SECONDS);
    m_pollingTimerType = readString(poll, POLL_SETTINGS_TIMER_TYPE);
    if (m_pollingTimerType.isEmpty()) {
        qCCritical(qxCategory).noquote() << "handleCourseInfoResponse"
                                         << "m_pollingTimerType is empty or non-object:" << m_pollingTimerType;
        // Only an empty type is replaced. A non-empty text other than COUNT_UP or COUNT_DOWN is
        // stored as received, so code that tests the type has to allow for other values.
        m_pollingTimerType = POLL_SETTINGS_TIMER_TYPE_VALUE_COUNT_UP;
    }
}

// Like the poll reader, it goes on with an empty object when the section is missing. That leaves
// the device type empty and sends both frequency codes to the fallback.
void clsVellCourseSettings::readDeviceSettings(const QJsonObject &reply)
{
    const QJsonValue deviceValue = reply.value(DEVICE_SETTINGS);
    if (!deviceValue.isObject())
        qCCritical(qxCategory).noquote() << "handleCourseInfoResponse"
                                         << "deviceSettings is empty or non-object:" << scrubbedText(deviceValue);
    qCDebug(qxCategory).noquote() << "handleCourseInfoResponse"
                                  << "deviceSettings=" << scrubbedText(deviceValue);
    const QJsonObject device = deviceValue.toObject();

    m_baseFrequencyCode1 = readString(device, DEVICE_SETTINGS_BASE_STATION_FREQUENCY1);
    m_baseFrequencyCode2 = readString(device, DEVICE_SETTINGS_BASE_STATION_FREQUENCY2);
    m_deviceTypes = readString(device, DEVICE_SETTINGS_DEVICE_TYPE);

    // The pair only works together: one missing code resets both.
    if (m_baseFrequencyCode1.isEmpty() || m_baseFrequencyCode2.isEmpty()) {
        qCCritical(qxCategory).noquote() << "handleCourseInfoResponse"
                                         << "m_baseFrequencyCode1 and m_baseFrequencyCode2 are empty"
                                         << m_baseFrequencyCode1 << m_baseFrequencyCode2;
        // With codes "C" and a missing second one, the result is A and A, not C and A. The device
        // type read above isn't affected by this fallback.
        m_baseFrequencyCode1 = QStringLiteral("A");
        m_baseFrequencyCode2 = QStringLiteral("A");
    }
}

// Derives the module list and the event flag from the course type. A missing courseDetails object
// isn't reported as an error; it gives an empty type, an empty join code, no modules and a false
// flag.
void clsVellCourseSettings::readCourseDetails(const QJsonObject &reply)
{
    // The list is only ever appended to below, so without this a second ATTENDANCE_ONLY reply
    // would leave ATTENDANCE in it twice, and a later FULL_COURSE reply would still show it.
    m_courseModules.clear();
    const QJsonObject details = readObject(reply, COURSE_DETAILS);
    m_courseType = readString(details, COURSE_DETAILS_COURSE_TYPE);
    m_joinCode = readString(details, COURSE_DETAILS_JOIN_CODE);
    // Stored for every course type, so a non-empty event name doesn't mean the course is an event;
    // m_isCourseTypeEvent tells that.
    m_eventName = readString(reply, NAME);

    // Reset first because only the EVENT branch sets it. FULL_COURSE and unknown types match
    // neither branch and end with no modules and a false flag.
    m_isCourseTypeEvent = false;
    if (m_courseType == COURSE_DETAILS_COURSE_TYPE_VALUE_ATTENDANCE_ONLY)
        m_courseModules.append(COURSE_MODULE_ATTENDANCE);
    else if (m_courseType == COURSE_DETAILS_COURSE_TYPE_VALUE_EVENT)
        m_isCourseTypeEvent = true;
    qCDebug(qxCategory).noquote() << "handleCourseInfoResponse"
                                  << "m_courseType=" + m_courseType
                                         + " , m_isCourseTypeEvent=" + trueFalse(m_isCourseTypeEvent)
                                         + " , Join Code=" + m_joinCode + " , Event Name=" + m_eventName;
}

// Without an object the previous course's quiz defaults stay.
void clsVellCourseSettings::readQuizSettings(const QJsonObject &reply)
{
    const QJsonValue quizValue = reply.value(QUIZ_SETTINGS);
    // Logged before the type check so that the log shows what came in even when the section is
    // skipped.
    qCDebug(qxCategory).noquote() << "handleCourseInfoResponse"
                                  << "quizSettings=" << scrubbedText(quizValue);
    if (!quizValue.isObject())
        return;
    const QJsonObject quiz = quizValue.toObject();

    // Once the object exists, each key in it counts, and a missing one overwrites the old value.
    // An object holding only answerPoints 2 gives 2 points per question, 0 for a correct response
    // and no sharing of results.
    m_quizSettings_defaultPointsForCorrectResp = readNumber(quiz, QUIZ_SETTINGS_CORRECT_ANSWER_POINTS);
    g_lastQuizDefaultPointsForCorrectResp = m_quizSettings_defaultPointsForCorrectResp;
    m_quizSettings_defaultPointsPerQuestion = readNumber(quiz, QUIZ_SETTINGS_ANSWER_POINTS);
    g_lastQuizDefaultPointsPerQuestion = m_quizSettings_defaultPointsPerQuestion;
    m_quizSettings_defaultResultsSharing = readBool(quiz, QUIZ_SETTINGS_SHARE_RESULTS);
    g_lastQuizDefaultResultsSharing = m_quizSettings_defaultResultsSharing;

    qCDebug(qxCategory).noquote() << "m_quizSettings_defaultPointsForCorrectResp="
                                  << m_quizSettings_defaultPointsForCorrectResp;
    qCDebug(qxCategory).noquote() << "m_quizSettings_defaultPointsPerQuestion="
                                  << m_quizSettings_defaultPointsPerQuestion;
    qCDebug(qxCategory).noquote() << "m_quizSettings_defaultResultsSharing="
                                  << trueFalse(m_quizSettings_defaultResultsSharing);
    qCDebug(qxCategory).noquote() << "g_lastQuizDefaultPointsForCorrectResp=" << g_lastQuizDefaultPointsForCorrectResp;
    qCDebug(qxCategory).noquote() << "g_lastQuizDefaultPointsPerQuestion=" << g_lastQuizDefaultPointsPerQuestion;
    qCDebug(qxCategory).noquote() << "g_lastQuizDefaultResultsSharing=" << trueFalse(g_lastQuizDefaultResultsSharing);
}

// Without an object the previous course's attendance settings stay.
void clsVellCourseSettings::readAttendanceSettings(const QJsonObject &reply)
{
    const QJsonValue attendanceValue = reply.value(ATTENDANCE_SETTINGS);
    qCDebug(qxCategory).noquote() << "handleCourseInfoResponse"
                                  << "attendanceSettings=" << scrubbedText(attendanceValue);
    if (!attendanceValue.isObject())
        return;
    const QJsonObject attendance = attendanceValue.toObject();

    // As with the quiz values, a key missing from an existing object turns its setting off instead
    // of keeping the old one.
    m_attendanceSettings_requireLocation = readBool(attendance, ATTENDANCE_SETTINGS_REQUIRE_LOCATION);
    // Kept as a raw JSON object without checking its fields. It is empty when the key is missing
    // or isn't an object, even if requireLocation is true, so check for that before reading from
    // it.
    m_attendanceSettings_geo = readObject(attendance, ATTENDANCE_SETTINGS_STDZN_GEO);
    m_attendanceSettings_enabled = readBool(attendance, ATTENDANCE_SETTINGS_STDZN_ENABLED);
    m_attendanceSettings_requireBluetooth = readBool(attendance, ATTENDANCE_SETTINGS_REQUIRE_BLUETOOTH);

    qCDebug(qxCategory).noquote() << "m_attendanceSettings_requireLocation="
                                  << trueFalse(m_attendanceSettings_requireLocation);
    qCDebug(qxCategory).noquote() << "m_attendanceSettings_geo=" << scrubbedText(QJsonValue(m_attendanceSettings_geo));
    qCDebug(qxCategory).noquote() << "m_attendanceSettings_geo.isEmpty()="
                                  << trueFalse(m_attendanceSettings_geo.isEmpty());
    qCDebug(qxCategory).noquote() << "m_attendanceSettings_enabled=" << trueFalse(m_attendanceSettings_enabled);
    qCDebug(qxCategory).noquote() << "m_attendanceSettings_requireBluetooth="
                                  << trueFalse(m_attendanceSettings_requireBluetooth);
}
