// The course settings read from course-information replies: the reader's
// rules over a table of replies, the API-version gate, values kept across
// replies and the log summary.

#include "api/clsVellCourseSettings.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QJsonDocument>
#include <QVariant>

#include <cctype>
#include <functional>
#include <map>
#include <vector>

namespace {

using Settings = clsVellCourseSettings;

// A parse error is recorded as a failure together with the offending text, but the test goes on:
// the function returns a value, so it cannot use a fatal assertion. The document is then null.
QJsonDocument doc(const char *json)
{
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(json), &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << json;
    return document;
}

// Version 9 stands for a reply that is read in full: m_apiVersion becomes 4 for it, and 3 for the
// versions that are turned away. The reader gets a pointer to a local document, which is valid
// just for the duration of the call.
void read(Settings &settings, const char *json, int version = 9)
{
    const QJsonDocument document = doc(json);
    settings.handleCourseInfoResponse(version, &document, true);
}

// What a row may check, by name.
const std::map<std::string, std::function<QVariant(const Settings &)>> &fields()
{
    // Built on the first call and shared by later ones. Wrapping the results in QVariant lets one
    // loop compare strings, numbers, booleans and lists. The entries lastAny and lastCorrect
    // ignore the object passed in, because they read static members that outlive a single Settings
    // object.
    static const std::map<std::string, std::function<QVariant(const Settings &)>> table{
        {"apiVersion", [](const Settings &s) { return QVariant(s.m_apiVersion); }},
        {"code1", [](const Settings &s) { return QVariant(s.m_baseFrequencyCode1); }},
        {"code2", [](const Settings &s) { return QVariant(s.m_baseFrequencyCode2); }},
        {"baseFrequency", [](const Settings &s) { return QVariant(s.getBaseFrequency()); }},
        {"deviceTypes", [](const Settings &s) { return QVariant(s.m_deviceTypes); }},
        {"mobileOnly", [](const Settings &s) { return QVariant(s.isMobileOnly()); }},
        {"remoteOnly", [](const Settings &s) { return QVariant(s.isRemoteOnly()); }},
        {"timerType", [](const Settings &s) { return QVariant(s.m_pollingTimerType); }},
        {"timerKind", [](const Settings &s) { return QVariant(s.getPollingTimerType()); }},
        {"timerSecs", [](const Settings &s) { return QVariant(s.m_pollingTimerSecs); }},
        {"modules", [](const Settings &s) { return QVariant(s.m_courseModules); }},
        {"event", [](const Settings &s) { return QVariant(s.m_isCourseTypeEvent); }},
        {"attendanceOnly", [](const Settings &s) { return QVariant(s.isAttendanceOnly()); }},
        {"joinCode", [](const Settings &s) { return QVariant(s.m_joinCode); }},
        {"eventName", [](const Settings &s) { return QVariant(s.m_eventName); }},
        {"caseSensitive", [](const Settings &s) { return QVariant(s.m_pollingEnableShortAnswerCaseSensitivity); }},
        {"thumbnail", [](const Settings &s) { return QVariant(s.m_pollingShowThumbnailOnQuestionStart); }},
        {"askCapture", [](const Settings &s) { return QVariant(s.askCaptureSelection()); }},
        {"answerPoints", [](const Settings &s) { return QVariant(s.m_pollingAnswerPoints); }},
        {"correctPoints", [](const Settings &s) { return QVariant(s.m_pollingCorrectAnswerPoints); }},
        {"lastAny", [](const Settings &) { return QVariant(Settings::g_lastPointsAnyResponse); }},
        {"lastCorrect", [](const Settings &) { return QVariant(Settings::g_lastPointsCorrectResponse); }},
        {"resultsViewable", [](const Settings &s) { return QVariant(s.m_resultsViewable); }},
        {"attendanceEnabled", [](const Settings &s) { return QVariant(s.getCourseAttendanceEnabled()); }},
        {"requireLocation", [](const Settings &s) { return QVariant(s.getCourseAttendanceRequireLocation()); }},
        {"ble", [](const Settings &s) { return QVariant(s.getCourseBLEAttendanceEnabled()); }},
        {"geo",
         [](const Settings &s) {
             // Compact text lets a row state the expected object as a literal. An empty object
             // gives "{}", and Qt writes members in key order, so lat comes before radius whatever
             // their order in the reply.
             return QVariant(
                 QString::fromUtf8(QJsonDocument(s.getCourseAttendanceGeolocation()).toJson(QJsonDocument::Compact)));
         }},
    };
    return table;
}

// A row checks just the fields it lists, under the names used in fields(); anything else the reply
// changes goes unchecked.
struct Row
{
    const char *name;
    const char *json;
    std::vector<std::pair<std::string, QVariant>> expected;
};

// Has to stay above kRows. Both are initialised at run time in the order of their definitions, and
// the rows copy this value.
const QVariant A(QStringLiteral("A"));

// Base frequency codes come as a pair: with only B for the first, both fall back to A and the
// result is AA, not BA. Text is matched with its letter case, so devices_only is not mobile-only,
// and count_down is stored as received yet counts UP. Timer seconds must be a whole JSON number:
// 30.5 and "30" both give 0, not 30. Likewise the string "true" is no boolean and reads as false.
// A section of the wrong type, such as an array for pollSettings, reads like a missing one.
const Row kRows[] = {
    {"device settings missing",
     R"({"pollSettings":{}})",
     {{"code1", A}, {"code2", A}, {"deviceTypes", QString()}, {"mobileOnly", false}, {"remoteOnly", false}}},
    {"one frequency code missing",
     R"({"deviceSettings":{"baseStationFrequency1":"B"}})",
     {{"code1", A}, {"code2", A}, {"baseFrequency", QStringLiteral("AA")}}},
    {"both codes and devices only",
     R"({"deviceSettings":{"baseStationFrequency1":"B","baseStationFrequency2":"C","deviceTypes":"DEVICES_ONLY"}})",
     {{"baseFrequency", QStringLiteral("BC")}, {"mobileOnly", true}, {"remoteOnly", false}}},
    {"remotes only",
     R"({"deviceSettings":{"baseStationFrequency1":"B","baseStationFrequency2":"C","deviceTypes":"REMOTES_ONLY"}})",
     {{"mobileOnly", false}, {"remoteOnly", true}}},
    {"device types in lower case", R"({"deviceSettings":{"deviceTypes":"devices_only"}})", {{"mobileOnly", false}}},
    {"timer type missing",
     R"({"pollSettings":{"timerInSeconds":45}})",
     {{"timerType", QStringLiteral("COUNT_UP")}, {"timerKind", QStringLiteral("UP")}, {"timerSecs", 45}}},
    {"timer type empty",
     R"({"pollSettings":{"timerType":""}})",
     {{"timerType", QStringLiteral("COUNT_UP")}, {"timerKind", QStringLiteral("UP")}}},
    {"timer type count down",
     R"({"pollSettings":{"timerType":"COUNT_DOWN"}})",
     {{"timerType", QStringLiteral("COUNT_DOWN")}, {"timerKind", QStringLiteral("DOWN")}}},
    {"timer type in lower case",
     R"({"pollSettings":{"timerType":"count_down"}})",
     {{"timerType", QStringLiteral("count_down")}, {"timerKind", QStringLiteral("UP")}}},
    {"fractional timer seconds", R"({"pollSettings":{"timerInSeconds":30.5}})", {{"timerSecs", 0}}},
    {"timer seconds as a string", R"({"pollSettings":{"timerInSeconds":"30"}})", {{"timerSecs", 0}}},
    {"attendance-only course",
     R"({"courseDetails":{"courseType":"ATTENDANCE_ONLY","joinCode":"J1"},"name":"Bio"})",
     {{"modules", QStringList{QStringLiteral("ATTENDANCE")}},
      {"attendanceOnly", true},
      {"event", false},
      {"joinCode", QStringLiteral("J1")},
      {"eventName", QStringLiteral("Bio")}}},
    {"event course",
     R"({"courseDetails":{"courseType":"EVENT"}})",
     {{"modules", QStringList()}, {"event", true}, {"attendanceOnly", false}}},
    {"full course",
     R"({"courseDetails":{"courseType":"FULL_COURSE"}})",
     {{"modules", QStringList()}, {"event", false}}},
    {"case sensitivity as a string",
     R"({"pollSettings":{"enableShortAnswerCaseSensitivity":"true"}})",
     {{"caseSensitive", false}}},
    {"case sensitivity as a boolean",
     R"({"pollSettings":{"enableShortAnswerCaseSensitivity":true}})",
     {{"caseSensitive", true}}},
    {"thumbnail and capture missing", R"({"pollSettings":{}})", {{"thumbnail", false}, {"askCapture", false}}},
    {"capture ask",
     R"({"pollSettings":{"captureSetting":"ASK","showThumbnailOnQuestionStart":true}})",
     {{"thumbnail", true}, {"askCapture", true}}},
    {"poll points reach the last values",
     R"({"pollSettings":{"answerPoints":1.5,"correctAnswerPoints":3,"shareResultsOption":"NEVER"}})",
     {{"answerPoints", 1.5},
      {"correctPoints", 3.0},
      {"lastAny", 1.5},
      {"lastCorrect", 3.0},
      {"resultsViewable", QStringLiteral("NEVER")}}},
    {"poll settings not an object",
     R"({"pollSettings":[1],"deviceSettings":"x"})",
     {{"answerPoints", 0.0}, {"timerType", QStringLiteral("COUNT_UP")}, {"code1", A}}},
    {"attendance without location and bluetooth",
     R"({"attendanceSettings":{"enableAttendance":true,"requireLocation":true}})",
     {{"attendanceEnabled", true}, {"requireLocation", true}, {"ble", false}, {"geo", QStringLiteral("{}")}}},
    {"attendance with location",
     R"({"attendanceSettings":{"requireBluetooth":true,"location":{"lat":1.5,"radius":20}}})",
     {{"ble", true}, {"geo", QStringLiteral(R"({"lat":1.5,"radius":20})")}}},
    {"supported version", R"({})", {{"apiVersion", 4}}},
};

class CourseSettingsReader : public ::testing::TestWithParam<Row>
{};

TEST_P(CourseSettingsReader, ReadsTheRow)
{
    const Row &row = GetParam();
    // A new object per row keeps rows independent, except for the static last values. A row that
    // checks those has to send the points itself, as the one with 1.5 and 3 does.
    Settings settings;
    read(settings, row.json);
    for (const auto &[field, value] : row.expected) {
        // A misspelt field name ends the test here with that name in the message; without this
        // check at() would throw std::out_of_range.
        ASSERT_TRUE(fields().count(field)) << field;
        EXPECT_EQ(fields().at(field)(settings), value) << row.name << ": " << field;
    }
}

// GoogleTest takes only ASCII letters, digits and underscores in a parameter name, so
// "attendance-only course" becomes attendance_only_course. Names must also be unique, so two rows
// may not differ in punctuation alone.
INSTANTIATE_TEST_SUITE_P(Replies, CourseSettingsReader, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<Row> &info) {
                             std::string name = info.param.name;
                             // The cast to unsigned char is needed because std::isalnum is
                             // undefined for negative values, which a plain char can hold.
                             for (char &c : name)
                                 c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                             return name;
                         });

// The values differ from what a missing key gives, so a kept value can be told from a reset one:
// COUNT_DOWN against COUNT_UP, DE against AA, 20 seconds against 0. It also fills the quiz and
// attendance sections, which a later reply may leave out.
const char *const kFullReply =
    R"({"name":"Chem","pollSettings":{"timerType":"COUNT_DOWN","timerInSeconds":20,"answerPoints":1},)"
    R"("deviceSettings":{"baseStationFrequency1":"D","baseStationFrequency2":"E"},)"
    R"("courseDetails":{"courseType":"EVENT"},)"
    R"("quizSettings":{"correctAnswerPoints":4,"answerPoints":2,"shareResults":true},)"
    R"("attendanceSettings":{"enableAttendance":true,"requireBluetooth":true}})";

// Each round first reads the full reply at version 9, which sets the format to 4, and then a
// second reply at the version under test. The format must drop to 3 while the contents of the
// second reply are ignored.
TEST(CourseSettings, DeprecatedAndUnknownVersionsOnlyMarkTheFormat)
{
    struct Case
    {
        int version;
        bool unknownLogged;
    };
    // Version 5 is deprecated but known, 0 and 12 are unknown. As 12 lies above the accepted 9 and
    // is still turned away, the gate is not a simple minimum.
    for (const Case c : {Case{5, false}, Case{12, true}, Case{0, true}}) {
        Settings settings;
        read(settings, kFullReply);
        // Created after the full reply was read, so the warnings counted below come from the
        // second read alone.
        LogCapture log(LogCapture::Warnings);
        read(settings, R"({"pollSettings":{"timerType":"COUNT_UP"},"courseDetails":{"courseType":"FULL_COURSE"}})",
             c.version);
        EXPECT_EQ(settings.m_apiVersion, 3) << c.version;
        EXPECT_EQ(log.anyContains(QStringLiteral("Unknown course info API version")), c.unknownLogged) << c.version;
        EXPECT_TRUE(log.anyContains(QStringLiteral("Got deprecated api version %1").arg(c.version))) << c.version;
        if (c.unknownLogged) {
            // An unknown version logs two warnings, the unknown one first and the deprecated one
            // after it. The fatal check also keeps first() from being called on an empty list.
            ASSERT_EQ(log.lines().size(), 2);
            EXPECT_TRUE(log.lines().first().contains(QStringLiteral("Unknown course info API version")));
        }
        // Nothing else was read.
        EXPECT_EQ(settings.m_pollingTimerType, QStringLiteral("COUNT_DOWN"));
        EXPECT_TRUE(settings.m_isCourseTypeEvent);
        EXPECT_EQ(settings.getBaseFrequency(), QStringLiteral("DE"));
    }
}

TEST(CourseSettings, SecondReplyWithoutQuizOrAttendanceKeepsThemAndResetsTheRest)
{
    Settings settings;
    read(settings, kFullReply);
    // Fatal, because "kept" proves nothing unless the first reply really set the value.
    ASSERT_EQ(settings.m_quizSettings_defaultPointsForCorrectResp, 4.0);
    read(settings, R"({"pollSettings":{}})");

    EXPECT_EQ(settings.m_quizSettings_defaultPointsForCorrectResp, 4.0);
    EXPECT_EQ(settings.m_quizSettings_defaultPointsPerQuestion, 2.0);
    EXPECT_TRUE(settings.m_quizSettings_defaultResultsSharing);
    // The g_last members are static copies of the quiz defaults, shared by all Settings objects,
    // and a reply without quizSettings must leave them alone too.
    EXPECT_EQ(Settings::g_lastQuizDefaultPointsForCorrectResp, 4.0);
    EXPECT_EQ(Settings::g_lastQuizDefaultPointsPerQuestion, 2.0);
    EXPECT_TRUE(Settings::g_lastQuizDefaultResultsSharing);
    EXPECT_TRUE(settings.getCourseAttendanceEnabled());
    EXPECT_TRUE(settings.getCourseBLEAttendanceEnabled());
    // Poll, device and course settings are read afresh.
    EXPECT_EQ(settings.m_pollingTimerType, QStringLiteral("COUNT_UP"));
    // The first reply set 20 seconds, so 0 shows that a missing key overwrites the old value
    // instead of leaving it.
    EXPECT_EQ(settings.m_pollingTimerSecs, 0);
    EXPECT_EQ(settings.getBaseFrequency(), QStringLiteral("AA"));
    EXPECT_FALSE(settings.m_isCourseTypeEvent);
    EXPECT_EQ(settings.m_eventName, QString());

    // A quiz object replaces them, missing keys read as empty.
    read(settings, R"({"quizSettings":{"answerPoints":7}})");
    // Quiz settings are replaced as a whole, not merged: correctAnswerPoints is absent from this
    // reply, so 4 becomes 0 while answerPoints goes from 2 to 7.
    EXPECT_EQ(settings.m_quizSettings_defaultPointsForCorrectResp, 0.0);
    EXPECT_EQ(settings.m_quizSettings_defaultPointsPerQuestion, 7.0);
    EXPECT_FALSE(Settings::g_lastQuizDefaultResultsSharing);
}

TEST(CourseSettings, FreshObjectDefaultsAndSummary)
{
    Settings settings;
    EXPECT_EQ(settings.m_apiVersion, 0);
    // Capture and thumbnail start as true, yet reading a reply whose pollSettings lacks their keys
    // turns both to false. A fresh object is therefore not the same as one that has read an empty
    // reply.
    EXPECT_TRUE(settings.askCaptureSelection());
    EXPECT_TRUE(settings.m_pollingShowThumbnailOnQuestionStart);
    // The stored timer type is still empty at this point, as the summary below shows; the getter
    // answers UP for it.
    EXPECT_EQ(settings.getPollingTimerType(), QStringLiteral("UP"));
    EXPECT_TRUE(settings.getCourseAttendanceGeolocation().isEmpty());
    // The frequency codes are empty here too. The fallback to A is applied while a reply is read,
    // not at construction.
    EXPECT_EQ(settings.toString(),
              QStringLiteral("{api_ver: 0; doScreenCapture: F; baseDisplayMode: 0; baseFrequencyCode1: ; "
                             "baseFrequencyCode2: ; pollingTimerType: ; pollingTimerSecs: 0; resultsViewable: ; "
                             "screenshotVisibility: ; courseModules: }"));
}

TEST(CourseSettings, SummaryOfARead)
{
    Settings settings;
    // No reply of this form captures the screen, whatever keys it carries.
    read(settings, R"({"pollSettings":{"timerType":"COUNT_DOWN","timerInSeconds":20,"shareResultsOption":"ALWAYS",)"
                   R"("shareScreenOption":"SHOW","doScreenCapture":true},"doScreenCapture":true,)"
                   R"("deviceSettings":{"baseStationFrequency1":"D",)"
                   R"("baseStationFrequency2":"E"},"courseDetails":{"courseType":"ATTENDANCE_ONLY"}})");
    // The course type yields the single module ATTENDANCE. A second one is appended by hand so
    // that the ", " separator shows in the summary.
    settings.m_courseModules << QStringLiteral("POLLS");
    EXPECT_EQ(settings.toString(),
              QStringLiteral("{api_ver: 4; doScreenCapture: F; baseDisplayMode: 0; baseFrequencyCode1: D; "
                             "baseFrequencyCode2: E; pollingTimerType: COUNT_DOWN; pollingTimerSecs: 20; "
                             "resultsViewable: ALWAYS; screenshotVisibility: SHOW; courseModules: ATTENDANCE, POLLS}"));
}

// A null pointer is accepted and has the same effect as an empty object: the format is set to 4
// and the defaults are filled in.
TEST(CourseSettings, NullDocumentReadsAsEmpty)
{
    Settings settings;
    settings.handleCourseInfoResponse(9, nullptr, true);
    EXPECT_EQ(settings.m_apiVersion, 4);
    EXPECT_EQ(settings.getBaseFrequency(), QStringLiteral("AA"));
    EXPECT_EQ(settings.m_pollingTimerType, QStringLiteral("COUNT_UP"));
}

TEST(CourseSettings, TravelsByConstReferenceInSignals)
{
    // The lookup by name finds a type only if it is registered under exactly this text.
    EXPECT_TRUE(QMetaType::fromName("clsVellCourseSettings").isValid());
    // indexOfSlot compares normalised signatures, so the text has no blank after a comma or before
    // the star. It returns -1 when nothing matches, for example after a parameter type has
    // changed.
    const int slot = Settings::staticMetaObject.indexOfSlot("handleCourseInfoResponse(int,const QJsonDocument*,bool)");
    EXPECT_GE(slot, 0);
}

} // namespace
