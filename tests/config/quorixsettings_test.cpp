#include "config/QuorixSettings.h"
#include "config/QuorixVariables.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <sys/resource.h>
#include <csignal>

#include <functional>
#include <ostream>

void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace {

// A course folder "Course101" with its "SessionData" folder.
class CourseFolder
{
public:
    explicit CourseFolder(bool withSessionData = true)
    {
        m_path = m_root.path() + QStringLiteral("/Course101");
        QDir().mkpath(m_path);
        if (withSessionData)
            QDir().mkpath(m_path + QStringLiteral("/SessionData"));
    }
    QString path() const { return m_path; }
    QString configPath() const { return m_path + QStringLiteral("/SessionData/config.csv"); }

    void writeConfig(const QStringList &lines, const char *eol = "\n") const
    {
        QFile f(configPath());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        for (const QString &line : lines) {
            f.write(line.toUtf8());
            f.write(eol);
        }
    }
    QString readConfig() const
    {
        QFile f(configPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

private:
    QTemporaryDir m_root;
    QString m_path;
};

// The text form of a named setting, as the store would write it; null when absent.
QString textOf(const QuorixSettings &s, const QString &name)
{
    const QString prefix = QLatin1Char('"') + name + QStringLiteral("\",\"");
    const QStringList lines = s.exportCSVconfigFile().split(QLatin1Char('\n'));
    for (const QString &line : lines) {
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).chopped(1);
    }
    return QString();
}

// Every getter of the store, by name.
QMap<QString, QVariant> snapshot(const QuorixSettings &s)
{
    return {
        {"getTimerTime", s.getTimerTime()},
        {"getInstructorRemoteId", s.getInstructorRemoteId()},
        {"getFrequency1", s.getFrequency(1)},
        {"getFrequency2", s.getFrequency(2)},
        {"getFreqAlert", s.getFreqAlert()},
        {"getSessionPoints", s.getSessionPoints()},
        {"getMaxPoints", s.getMaxPoints()},
        {"getParticipationScore", s.getParticipationScore()},
        {"getPerformanceParticipation", s.getPerformanceParticipation()},
        {"getPerformanceScore", s.getPerformanceScore()},
        {"getParticipationRequirement", s.getParticipationRequirement()},
        {"getParticipationRequirementSett", s.getParticipationRequirementSett()},
        {"getMcBaseDisplay", s.getMcBaseDisplay()},
        {"getMcDetail", s.getMcDetail()},
        {"getNumBaseDisplay", s.getNumBaseDisplay()},
        {"getNumBaseDisplayIdx", s.getNumBaseDisplayIdx()},
        {"getNumSec", s.getNumSec()},
        {"getNumSecIdx", s.getNumSecIdx()},
        {"getNumTop", s.getNumTop()},
        {"getNumTopIdx", s.getNumTopIdx()},
        {"getAlphaBaseDisplay", s.getAlphaBaseDisplay()},
        {"getAlphaBaseDisplayIdx", s.getAlphaBaseDisplayIdx()},
        {"getAlphaSec", s.getAlphaSec()},
        {"getAlphaSecIdx", s.getAlphaSecIdx()},
        {"getAlphaTop", s.getAlphaTop()},
        {"getAlphaTopIdx", s.getAlphaTopIdx()},
        {"getToolBarTop", s.getToolBarTop()},
        {"getToolBarLeft", s.getToolBarLeft()},
        {"getBarChartWidth", s.getBarChartWidth()},
        {"getBarChartHeight", s.getBarChartHeight()},
        {"getBarChartTop", s.getBarChartTop()},
        {"getBarChartLeft", s.getBarChartLeft()},
        {"getToolBarSize", s.getToolBarSize()},
        {"getChartColor", s.getChartColor()},
        {"getWelcome", s.getWelcome()},
        {"getChartType", s.getChartType()},
        {"getNumericPrecision", s.getNumericPrecision()},
        {"getNumBins", s.getNumBins()},
        {"getShowMeanAndStd", s.getShowMeanAndStd()},
        {"getAlphaPrecision", s.getAlphaPrecision()},
        {"getChartShowRegisteredRemoteOnly", s.getChartShowRegisteredRemoteOnly()},
        {"getNumSort", s.getNumSort()},
        {"isNumSortByPopular", s.isNumSortByPopular()},
        {"isNumSortInNumeric", s.isNumSortInNumeric()},
        {"getLMSType", s.getLMSType()},
        {"getLMSWebAddress", s.getLMSWebAddress()},
        {"getLMSOnlyRegistered", s.getLMSOnlyRegistered()},
        {"getLMSAdminWizardIndex", s.getLMSAdminWizardIndex()},
        {"getLMSRegStudentsDetails", s.getLMSRegStudentsDetails()},
        {"getLMSRegSeconds", s.getLMSRegSeconds()},
        {"getLMSRegStudentsDrop", s.getLMSRegStudentsDrop()},
        {"getCourseId", s.getCourseId()},
        {"getUploadZeroAsZero", s.getUploadZeroAsZero()},
        {"getUploadAbsentAsZero", s.getUploadAbsentAsZero()},
        {"getSkipNationalRegistrationSync", s.getSkipNationalRegistrationSync()},
        {"getBaseFirmwareVersion", s.getBaseFirmwareVersion()},
        {"getLanguage", s.getLanguage()},
        {"getShowLanguageSelection", s.getShowLanguageSelection()},
        {"getPreventAppNap", s.getPreventAppNap()},
        {"getNetworkCheckDuringPolling", s.getNetworkCheckDuringPolling()},
        {"getIgnoreRegSslError", s.getIgnoreRegSslError()},
        {"getLongAnswerPolling", s.getLongAnswerPolling()},
        {"getMcPollingOnly", s.getMcPollingOnly()},
        {"getMobileTab", s.getMobileTab()},
        {"getCheckFreqInUse", s.getCheckFreqInUse()},
        {"getSelfPacedProgressAlertShow", s.getSelfPacedProgressAlertShow()},
        {"getCourseName", s.getCourseName()},
        {"getCurrentCoursePath", s.getCurrentCoursePath()},
        {"getDefaultGridNumber", s.getDefaultGridNumber()},
        {"getScanFrequenciesTimeOut", s.getScanFrequenciesTimeOut()},
    };
}

QString withoutSessionName(const QString &csv)
{
    QStringList lines = csv.split(QLatin1Char('\n'));
    lines.removeIf([](const QString &l) { return l.startsWith(QStringLiteral("\"SESSIONNAME\"")); });
    return lines.join(QLatin1Char('\n'));
}

class QuorixSettingsTest : public ::testing::Test
{
protected:
    QuorixVariables variables;
};

} // namespace

TEST_F(QuorixSettingsTest, NewStoreHoldsItsDefaultsAndNoCourse)
{
    QuorixSettings s(&variables, nullptr);
    EXPECT_EQ(s.getTimerTime(), 0u);
    EXPECT_EQ(textOf(s, "TimerMode"), "Up");
    EXPECT_EQ(s.getFrequency(1), QChar('A'));
    EXPECT_EQ(s.getFrequency(2), QChar('A'));
    EXPECT_TRUE(s.getFrequency(3).isNull());
    EXPECT_EQ(s.getBarChartTop(), 0);
    EXPECT_TRUE(s.getPreventAppNap());
    EXPECT_TRUE(s.getCourseName().isEmpty());
    EXPECT_TRUE(s.getCurrentCoursePath().isEmpty());
    EXPECT_TRUE(QRegularExpression("^L\\d{10}$").match(s.getSessionName()).hasMatch())
        << qPrintable(s.getSessionName());
    EXPECT_EQ(s.getDefaultGridNumber(), 0u);
    EXPECT_EQ(s.getScanFrequenciesTimeOut(), 3u);
    EXPECT_EQ(s.getBaseFirmwareVersion(), 0u);
    EXPECT_TRUE(s.isSet(QuorixSettings::BASE_LCDSCREEN_DEFAULTPERIODUPDATE));
    EXPECT_TRUE(s.isSet(QuorixSettings::BASE_LCDSCREEN_VOTEPERIODUPDATE));
    EXPECT_FALSE(s.isSet(QuorixSettings::CURRENT_COURSE_PATH));
    EXPECT_EQ(s.allKeys().size(), 55);
    EXPECT_EQ(s.allKeys().first(), "AlphaSig");
    EXPECT_TRUE(s.exportCSVGlobalConfigFile().isEmpty());
    s.defaultGlobalSettingsValues();
    EXPECT_EQ(s.exportCSVGlobalConfigFile(), "\"BaseFirmwareVersion\",\"0\"\n");
}

TEST_F(QuorixSettingsTest, NewStoreGettersReadTheDefaultsAndTheDumpIsWritten)
{
    LogCapture messages;
    QuorixSettings s(&variables, nullptr);

    // clang-format off
    const QMap<QString, QVariant> expected = {
        {"getTimerTime", 0u}, {"getInstructorRemoteId", QString()}, {"getFrequency1", QChar('A')},
        {"getFrequency2", QChar('A')}, {"getFreqAlert", 0u}, {"getSessionPoints", false},
        {"getMaxPoints", 1.0f}, {"getParticipationScore", 1.0f}, {"getPerformanceParticipation", 0.0f},
        {"getPerformanceScore", 1.0f}, {"getParticipationRequirement", 1u},
        {"getParticipationRequirementSett", 2u}, {"getMcBaseDisplay", 0u}, {"getMcDetail", 2u},
        {"getNumBaseDisplay", false}, {"getNumBaseDisplayIdx", 0u}, {"getNumSec", 2u}, {"getNumSecIdx", 0u},
        {"getNumTop", 2u}, {"getNumTopIdx", 1u}, {"getAlphaBaseDisplay", false}, {"getAlphaBaseDisplayIdx", 0u},
        {"getAlphaSec", 2u}, {"getAlphaSecIdx", 0u}, {"getAlphaTop", 2u}, {"getAlphaTopIdx", 1u},
        {"getToolBarTop", 100}, {"getToolBarLeft", 200}, {"getBarChartWidth", 700}, {"getBarChartHeight", 400},
        {"getBarChartTop", 0}, {"getBarChartLeft", 0}, {"getToolBarSize", true}, {"getChartColor", true},
        {"getWelcome", QString()}, {"getChartType", true}, {"getNumericPrecision", 8u}, {"getNumBins", 5u},
        {"getShowMeanAndStd", false}, {"getAlphaPrecision", 16u}, {"getChartShowRegisteredRemoteOnly", false},
        {"getNumSort", 0u}, {"isNumSortByPopular", true}, {"isNumSortInNumeric", false}, {"getLMSType", 0u},
        {"getLMSWebAddress", QString()}, {"getLMSOnlyRegistered", false}, {"getLMSAdminWizardIndex", 0u},
        {"getLMSRegStudentsDetails", 3}, {"getLMSRegSeconds", 30}, {"getLMSRegStudentsDrop", false},
        {"getCourseId", QString()}, {"getUploadZeroAsZero", false}, {"getUploadAbsentAsZero", false},
        {"getSkipNationalRegistrationSync", false}, {"getBaseFirmwareVersion", 0u}, {"getLanguage", QString()},
        {"getShowLanguageSelection", false}, {"getPreventAppNap", true}, {"getNetworkCheckDuringPolling", false},
        {"getIgnoreRegSslError", false}, {"getLongAnswerPolling", false}, {"getMcPollingOnly", false},
        {"getMobileTab", false}, {"getCheckFreqInUse", false}, {"getSelfPacedProgressAlertShow", false},
        {"getCourseName", QString()}, {"getCurrentCoursePath", QString()}, {"getDefaultGridNumber", 0u},
        {"getScanFrequenciesTimeOut", 3u},
    };
    // clang-format on
    const auto got = snapshot(s);
    EXPECT_EQ(got.keys(), expected.keys());
    for (auto it = expected.constBegin(); it != expected.constEnd(); ++it)
        EXPECT_EQ(got.value(it.key()), it.value()) << qPrintable(it.key());

    // The dump of the construction, in order. Linking runs after it, so the
    // private values it puts there are not listed yet.
    const QStringList dumpLines = {
        "****** Settings dump ******************", "#### PUBLIC ####",
        "SESSIONNAME: " + s.getSessionName(),      "#### PRIVATE ####",
        "***************************************",
    };
    const QString log = messages.lines().join(QLatin1Char('\n'));
    qsizetype from = 0;
    for (const QString &line : dumpLines) {
        const qsizetype at = log.indexOf(line, from);
        EXPECT_GE(at, from) << "missing or out of order: " << qPrintable(line);
        from = qMax(from, at);
    }
    EXPECT_FALSE(log.contains(QuorixSettings::BASE_LCDSCREEN_DEFAULTPERIODUPDATE));
}

TEST_F(QuorixSettingsTest, DefaultExportIs51LinesInKeyOrder)
{
    CourseFolder course(false);
    QuorixSettings s(&variables, nullptr);
    s.setCurrentCoursePath(course.path());
    s.setSessionName("L2412151030");

    const QStringList expected = {
        R"("TimerMode","Up")",
        R"("Timer","")",
        R"("InstructorRemote","")",
        R"("Frequency1","A")",
        R"("Frequency2","A")",
        R"("FrequencyAlert","0")",
        R"("SessionPoints","Sum")",
        R"("PerformanceMaxPoints","1.00")",
        R"("ParticipationPoints","1.00")",
        R"("PerformanceAnyChoice","0.00")",
        R"("PerformanceCorrectChoice","1.00")",
        R"("ResultsMC","Color")",
        R"("ParticipationRequirement","1")",
        R"("basemc","num")",
        R"("BaseMultiple","0")",
        R"("basenum","num")",
        R"("BaseNum2","0")",
        R"("BaseNum1","1")",
        R"("basealpha","num")",
        R"("BaseAlpha2","0")",
        R"("BaseAlpha1","1")",
        R"("CommandBarTop","100")",
        R"("CommandBarLeft","200")",
        R"("GraphWidth","700")",
        R"("GraphHeight","400")",
        R"("WelcomeMessage","")",
        R"("ResultsNum","categorized")",
        R"("NumSig","7")",
        R"("NumBins","2")",
        R"("ShowStandardDeviation","false")",
        R"("AlphaSig","15")",
        R"("WebCode","")",
        R"("OnlyRegistered","false")",
        R"("LMSAdminWizardIndex","0")",
        R"("CLASSREGISTRATIONDetails","NameAndID")",
        R"("CLASSREGISTRATIONSeconds","30")",
        R"("CLASSREGISTRATIONStudents","Hold")",
        R"("CommandBarSize","normal")",
        R"("Language","")",
        R"("ShowLanguageSelection","false")",
        R"("PreventAppNap","true")",
        R"("IgnoreRegSslError","false")",
        R"("LongAnswerPolling","false")",
        R"("CourseId","")",
        R"("ShowRegisteredRemoteOnly","false")",
        R"("ResultsNumSort","SortByPopular")",
        R"("UploadZeroAsZero","false")",
        R"("UploadAbsentAsZero","false")",
        R"("SkipNationalSync","false")",
        R"("COURSENAME","Course101")",
        R"("SESSIONNAME","L2412151030")",
    };
    ASSERT_EQ(expected.size(), 51);
    EXPECT_EQ(s.exportCSVconfigFile(), expected.join('\n') + '\n');

    // The bar chart position joins in key order once it has been set; the
    // settings without a file name never do.
    s.setBarChartTop(12);
    s.setMobileTab(true);
    const QStringList lines = s.exportCSVconfigFile().split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 52);
    EXPECT_EQ(lines.at(25), R"("GraphTop","12")");
}

TEST_F(QuorixSettingsTest, DefaultsRoundTripThroughTheCourseFile)
{
    CourseFolder course;
    QuorixSettings written(&variables, nullptr);
    written.setCurrentCoursePath(course.path()); // no file yet: defaults
    ASSERT_FALSE(QFile::exists(course.configPath()));
    ASSERT_TRUE(written.savePersistence(course.path()));
    EXPECT_EQ(course.readConfig(), written.exportCSVconfigFile());

    QuorixSettings read(&variables, nullptr);
    QSignalSpy updated(&read, &QuorixSettings::settingsUpdatedSignal);
    LogCapture messages;
    read.setCurrentCoursePath(course.path());

    EXPECT_TRUE(messages.anyContains("Configuration file found!"));
    EXPECT_EQ(updated.count(), 1);
    // Empty texts of Timer, InstructorRemote, WebCode and Language are
    // refused; everything else is applied.
    EXPECT_EQ(messages.count("Validation KO"), 4) << qPrintable(messages.lines().join(QLatin1Char('\n')));

    const auto before = snapshot(written);
    const auto after = snapshot(read);
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(it.key());
    EXPECT_EQ(withoutSessionName(read.exportCSVconfigFile()), withoutSessionName(written.exportCSVconfigFile()));
}

TEST_F(QuorixSettingsTest, EverySavedSettingReadsBackIntoAFreshStore)
{
    CourseFolder course;
    QuorixSettings written(&variables, nullptr);
    written.setCurrentCoursePath(course.path());
    written.setTimerTime(75u);
    written.setInstructorRemoteId("ab12cd34");
    written.setFrequencies('c', 'd');
    written.setFreqAlert(3);
    written.setSessionPoints(true);
    written.setMaxPoints(2.5f);
    written.setParticipationScore(0.25f);
    written.setPerformanceParticipation(0.5f);
    written.setPerformanceScore(3.75f);
    written.setChartColor(false);
    written.setParticipationRequirement(4);
    written.setMcBaseDisplay(2);
    written.setMcDetail(10);
    written.setNumBaseDisplayIdx(1);
    written.setNumSecVal(5);
    written.setNumTopVal(4);
    written.setAlphaBaseDisplayIdx(1);
    written.setAlphaSecVal(10);
    written.setAlphaTopVal(5);
    written.setToolBarTop(11);
    written.setToolBarLeft(-1500);
    written.setBarChartWidth(800);
    written.setBarChartHeight(500);
    written.setBarChartTop(-13);
    written.setBarChartLeft(14);
    written.setWelcome("HI 2 ALL");
    written.setChartType(false);
    written.setNumericPrecision(5);
    written.setNumBins(7);
    written.setShowMeanAndStd(true);
    written.setAlphaPrecision(10);
    written.setLMSWebAddress(QString::fromUtf8("https://lms.example/cours\xc3\xa9"));
    written.setLMSOnlyRegistered(true);
    written.setLMSAdminWizardIndex(3);
    written.setLMSRegFlags(1);
    written.setLMSRegSeconds(45);
    written.setLMSRegStudentsDrop(true);
    written.setToolBarSize(false);
    written.setLanguage("Portuguese");
    written.setShowLanguageSelection(true);
    written.setPreventAppNap(false, true);
    written.setIgnoreRegSslError(true);
    written.setLongAnswerPolling(true);
    written.setCourseId(QString::fromUtf8("K\xc3\xbcrs-1"));
    written.setChartShowRegisteredRemoteOnly(true);
    written.setNumSort(1);
    written.setUploadZeroAsZero(true);
    written.setUploadAbsentAsZero(true);
    written.setSkipNationalRegistrationSync(true);
    ASSERT_TRUE(written.savePersistence(course.path()));

    // Every getter of a file setting must have left its default, or reading
    // it back would prove nothing.
    const QStringList notInTheFile = {
        "getLMSType",
        "getNetworkCheckDuringPolling",
        "getSelfPacedProgressAlertShow",
        "getBaseFirmwareVersion",
        "getMcPollingOnly",
        "getMobileTab",
        "getCheckFreqInUse",
        "getCourseName",
        "getCurrentCoursePath",
        "getDefaultGridNumber",
        "getScanFrequenciesTimeOut",
    };
    const auto defaults = snapshot(QuorixSettings(&variables, nullptr));
    const auto before = snapshot(written);
    for (auto it = before.constBegin(); it != before.constEnd(); ++it) {
        if (!notInTheFile.contains(it.key())) {
            EXPECT_NE(it.value(), defaults.value(it.key())) << "still at its default: " << qPrintable(it.key());
        }
    }

    QuorixSettings read(&variables, nullptr);
    LogCapture messages;
    read.setCurrentCoursePath(course.path());
    EXPECT_FALSE(messages.anyContains("Validation KO")) << qPrintable(messages.lines().join(QLatin1Char('\n')));
    EXPECT_FALSE(messages.anyContains("line not matched"));
    const auto after = snapshot(read);
    for (auto it = before.constBegin(); it != before.constEnd(); ++it)
        EXPECT_EQ(after.value(it.key()), it.value()) << qPrintable(it.key());
    EXPECT_EQ(withoutSessionName(read.exportCSVconfigFile()), withoutSessionName(written.exportCSVconfigFile()));
}

namespace {

struct ImportRow
{
    const char *label;
    QStringList lines;
    std::function<void(QuorixSettings &)> check;
    QStringList expectedMessages = {};
    QStringList absentMessages = {};
    std::function<void(QuorixSettings &)> before = {};
    const char *eol = "\n";
    bool trailingSlash = false;
};

} // namespace

TEST_F(QuorixSettingsTest, FileImportEdgeCases)
{
    const QString kNotMatched = "line not matched";
    const QString kRefused = "Validation KO";
    const QString kBadAlert = "convertion to int not successfully";

    const std::vector<ImportRow> rows = {
        {"lower-case Timer is unrecognised and written back after the named settings",
         {R"("timer","01:15")"},
         [](QuorixSettings &s) {
             EXPECT_EQ(s.getTimerTime(), 0u);
             s.saveToDisk();
             QFile f(s.getCurrentCoursePath() + "/SessionData/config.csv");
             ASSERT_TRUE(f.open(QIODevice::ReadOnly));
             const QStringList lines = QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
             ASSERT_EQ(lines.size(), 52);
             EXPECT_EQ(lines.at(48), R"("SkipNationalSync","false")");
             EXPECT_TRUE(lines.at(49).startsWith(R"("COURSENAME")"));
             EXPECT_TRUE(lines.at(50).startsWith(R"("SESSIONNAME")"));
             EXPECT_EQ(lines.at(51), R"("timer","01:15")");
         },
         {"setting not recognized", R"(setting "timer" not in parse)"}},
        {"COURSENAME and SESSIONNAME lines change nothing",
         {R"("COURSENAME","Other")", R"("SESSIONNAME","L0000000000")"},
         [](QuorixSettings &s) {
             EXPECT_EQ(s.getCourseName(), "Course101");
             EXPECT_NE(s.getSessionName(), "L0000000000");
         },
         {"setting not recognized"}},
        {"a timer of 100 minutes or more reads back",
         {R"("Timer","100:00")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getTimerTime(), 6000u); },
         {"MATCHED!"}},
        {"the saved sort order reads back",
         {R"("ResultsNumSort","SortInNumeric")"},
         [](QuorixSettings &s) { EXPECT_TRUE(s.isNumSortInNumeric()); },
         {"MATCHED!"}},
        {"an unknown sort order is refused",
         {R"("ResultsNumSort","SortByName")"},
         [](QuorixSettings &s) { EXPECT_TRUE(s.isNumSortByPopular()); },
         {kRefused}},
        {"ShowLanguageSelection TRUE is accepted in its lower-cased form",
         {R"("ShowLanguageSelection","TRUE")"},
         [](QuorixSettings &s) { EXPECT_TRUE(s.getShowLanguageSelection()); },
         {"MATCHED!"},
         {kRefused}},
        {"TimerMode UP is refused",
         {R"("Timer","01:15")", R"("TimerMode","UP")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getTimerTime(), 75u); },
         {kRefused}},
        {"TimerMode Up resets the timer",
         {R"("Timer","01:15")", R"("TimerMode","Up")"},
         [](QuorixSettings &s) {
             EXPECT_EQ(s.getTimerTime(), 0u);
             EXPECT_EQ(textOf(s, "TimerMode"), "Up");
         }},
        {"TimerMode Down changes nothing",
         {R"("TimerMode","Down")"},
         [](QuorixSettings &s) {
             EXPECT_EQ(s.getTimerTime(), 0u);
             EXPECT_EQ(textOf(s, "TimerMode"), "Up");
         },
         {},
         {kRefused}},
        {"unquoted name",
         {R"(Timer,"01:15")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getTimerTime(), 0u); },
         {kNotMatched},
         {"MATCHED!"}},
        {"empty line is skipped, the next line still read",
         {"", R"("Frequency1","c")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getFrequency(1), QChar('C')); },
         {kNotMatched}},
        {"missing text after the comma",
         {R"("WebCode",)"},
         [](QuorixSettings &s) { EXPECT_TRUE(s.getLMSWebAddress().isEmpty()); },
         {kNotMatched},
         {"MATCHED!"}},
        {"a text is cut at its first comma",
         {R"("WebCode","abc,def")"},
         [](QuorixSettings &s) {
             EXPECT_EQ(s.getLMSWebAddress(), "abc");
             EXPECT_EQ(textOf(s, "WebCode"), "abc");
         }},
        {"quotation marks inside a text are removed",
         {R"("CourseId","a"b"c")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getCourseId(), "abc"); }},
        {"carriage return and line feed end a line",
         {R"("CommandBarTop","5")", R"("Language","English")"},
         [](QuorixSettings &s) {
             EXPECT_EQ(s.getToolBarTop(), 5);
             EXPECT_EQ(s.getLanguage(), "English");
         },
         {},
         {kNotMatched, kRefused},
         {},
         "\r\n"},
        {"FrequencyAlert -1 gives 4",
         {R"("FrequencyAlert","-1")"},
         [](QuorixSettings &s) {
             EXPECT_EQ(s.getFreqAlert(), 4u);
             EXPECT_EQ(textOf(s, "FrequencyAlert"), "-1");
         }},
        {"FrequencyAlert 0 gives 0",
         {R"("FrequencyAlert","2")", R"("FrequencyAlert","0")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getFreqAlert(), 0u); }},
        {"FrequencyAlert 1 gives 3",
         {R"("FrequencyAlert","1")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getFreqAlert(), 3u); }},
        {"FrequencyAlert 2 gives 2",
         {R"("FrequencyAlert","2")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getFreqAlert(), 2u); }},
        {"FrequencyAlert 3 gives 1",
         {R"("FrequencyAlert","3")"},
         [](QuorixSettings &s) {
             EXPECT_EQ(s.getFreqAlert(), 1u);
             EXPECT_EQ(textOf(s, "FrequencyAlert"), "3"); // written back as read
         }},
        {"FrequencyAlert 5 is skipped",
         {R"("FrequencyAlert","1")", R"("FrequencyAlert","5")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getFreqAlert(), 3u); },
         {kBadAlert}},
        {"AlphaSig 15 gives 16",
         {R"("AlphaSig","0")", R"("AlphaSig","15")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getAlphaPrecision(), 16u); }},
        {"AlphaSig 16 gives 8",
         {R"("AlphaSig","16")"},
         [](QuorixSettings &s) {
             EXPECT_EQ(s.getAlphaPrecision(), 8u);
             EXPECT_EQ(textOf(s, "AlphaSig"), "7");
         }},
        {"AlphaSig too long for an int gives 1",
         {R"("AlphaSig","99999999999")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getAlphaPrecision(), 1u); }},
        {"NumSig 7 gives 8",
         {R"("NumSig","0")", R"("NumSig","7")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getNumericPrecision(), 8u); }},
        {"NumSig 0 gives 1", {R"("NumSig","0")"}, [](QuorixSettings &s) { EXPECT_EQ(s.getNumericPrecision(), 1u); }},
        {"NumBins 2 gives 5",
         {R"("NumBins","7")", R"("NumBins","2")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getNumBins(), 5u); }},
        {"NumBins 7 gives 10", {R"("NumBins","7")"}, [](QuorixSettings &s) { EXPECT_EQ(s.getNumBins(), 10u); }},
        {"path ending in / gives an empty course name and still finds the file",
         {R"("GraphLeft","33")"},
         [](QuorixSettings &s) {
             EXPECT_TRUE(s.getCourseName().isEmpty());
             EXPECT_TRUE(s.getCurrentCoursePath().endsWith("Course101/"));
             EXPECT_EQ(s.getBarChartLeft(), 33);
         },
         {"Configuration file found!"},
         {},
         {},
         "\n",
         true},
        {"two lines for one setting: the later wins",
         {R"("CommandBarTop","5")", R"("CommandBarTop","7")"},
         [](QuorixSettings &s) { EXPECT_EQ(s.getToolBarTop(), 7); }},
        {"a file only with refused lines still completes the read",
         {"garbage", R"("InstructorRemote","xyz")"},
         [](QuorixSettings &s) { EXPECT_TRUE(s.getInstructorRemoteId().isEmpty()); },
         {kNotMatched, kRefused}},
        {"values the file lacks keep their current value",
         {R"("Frequency2","d")"},
         [](QuorixSettings &s) {
             EXPECT_EQ(s.getToolBarLeft(), 9);
             EXPECT_EQ(s.getFrequency(2), QChar('D'));
         },
         {},
         {},
         [](QuorixSettings &s) { s.setToolBarLeft(9); }},
        {"firmware version and network check lines are not applied",
         {R"("BaseFirmwareVersion","7")", R"("CheckNetworkInPolling","true")"},
         [](QuorixSettings &s) {
             EXPECT_EQ(s.getBaseFirmwareVersion(), 0u);
             EXPECT_FALSE(s.getNetworkCheckDuringPolling());
         },
         {"Setting 2.0 not in enum"}},
        {"IgnoreRegSslError is stored and read back",
         {R"("IgnoreRegSslError","true")"},
         [](QuorixSettings &s) {
             EXPECT_TRUE(s.getIgnoreRegSslError());
             EXPECT_EQ(textOf(s, "IgnoreRegSslError"), "true");
         }},
        {"keyword settings read their lower-cased text",
         {R"("SessionPoints","MAX")", R"("ResultsMC","monochrome")", R"("basemc","numandperc")",
          R"("CLASSREGISTRATIONDetails","ID")", R"("CLASSREGISTRATIONStudents","Drop")", R"("CommandBarSize","small")",
          R"("ResultsNum","Distributed")", R"("BaseMultiple","1")", R"("basenum","perc")", R"("BaseAlpha1","4")",
          R"("PerformanceMaxPoints","2.5")"},
         [](QuorixSettings &s) {
             EXPECT_TRUE(s.getSessionPoints());
             EXPECT_FALSE(s.getChartColor());
             EXPECT_EQ(s.getMcBaseDisplay(), 2u);
             EXPECT_EQ(s.getLMSRegStudentsDetails(), 2);
             EXPECT_TRUE(s.getLMSRegStudentsDrop());
             EXPECT_FALSE(s.getToolBarSize());
             EXPECT_FALSE(s.getChartType());
             EXPECT_EQ(s.getMcDetail(), 5u);
             EXPECT_TRUE(s.getNumBaseDisplay());
             EXPECT_EQ(s.getAlphaTop(), 5u);
             EXPECT_FLOAT_EQ(s.getMaxPoints(), 2.5f);
         },
         {},
         {kRefused}},
    };

    for (const ImportRow &row : rows) {
        SCOPED_TRACE(row.label);
        CourseFolder course;
        course.writeConfig(row.lines, row.eol);
        QuorixSettings s(&variables, nullptr);
        if (row.before)
            row.before(s);
        QSignalSpy updated(&s, &QuorixSettings::settingsUpdatedSignal);
        {
            LogCapture messages;
            s.setCurrentCoursePath(course.path() + (row.trailingSlash ? "/" : ""));
            for (const QString &m : row.expectedMessages)
                EXPECT_TRUE(messages.anyContains(m)) << "missing: " << qPrintable(m);
            for (const QString &m : row.absentMessages)
                EXPECT_FALSE(messages.anyContains(m)) << "unexpected: " << qPrintable(m);
            EXPECT_TRUE(messages.anyContains("END PARSING CONFIG.CSV FILE"));
        }
        ASSERT_EQ(updated.count(), 1);
        EXPECT_EQ(updated.at(0).at(0).toBool(), true);
        EXPECT_EQ(updated.at(0).at(1).toBool(), false);
        row.check(s);
    }
}

TEST_F(QuorixSettingsTest, MissingCourseFolderKeepsTheCurrentCourse)
{
    CourseFolder course;
    course.writeConfig({R"("CommandBarTop","5")"});
    QuorixSettings s(&variables, nullptr);
    s.setCurrentCoursePath(course.path());
    s.setToolBarLeft(9);
    QSignalSpy updated(&s, &QuorixSettings::settingsUpdatedSignal);

    const QString notAFolder = course.configPath();
    for (const QString &missing : {course.path() + "/NoSuchCourse", notAFolder, QString()}) {
        SCOPED_TRACE(qPrintable(missing));
        LogCapture messages;
        s.setCurrentCoursePath(missing);
        EXPECT_TRUE(messages.anyContains("Ops: it seems that the selected folder doesn't exist!"));
        EXPECT_EQ(s.getCurrentCoursePath(), course.path());
        EXPECT_EQ(s.getCourseName(), "Course101");
        EXPECT_EQ(s.getToolBarTop(), 5);
        EXPECT_EQ(s.getToolBarLeft(), 9); // the defaults were not applied again
    }
    EXPECT_EQ(updated.count(), 0);
}

TEST_F(QuorixSettingsTest, CourseWithoutFileGetsTheDefaultsAgain)
{
    CourseFolder first;
    first.writeConfig({R"("CommandBarTop","5")"});
    CourseFolder second;
    QuorixSettings s(&variables, nullptr);
    s.setCurrentCoursePath(first.path());
    ASSERT_EQ(s.getToolBarTop(), 5);
    QSignalSpy updated(&s, &QuorixSettings::settingsUpdatedSignal);
    s.setCurrentCoursePath(second.path());
    EXPECT_EQ(s.getToolBarTop(), 100);
    EXPECT_EQ(updated.count(), 0);
}

TEST_F(QuorixSettingsTest, SavingNeedsACoursePathAndAnExistingSessionDataFolder)
{
    QuorixSettings s(&variables, nullptr);
    const bool rootFileExisted = QFile::exists("/SessionData/config.csv");
    {
        LogCapture messages;
        EXPECT_FALSE(s.savePersistence(QString()));
        s.saveToDisk();
        EXPECT_EQ(messages.count("no course path: course settings not saved"), 2);
    }
    EXPECT_EQ(QFile::exists("/SessionData/config.csv"), rootFileExisted);

    CourseFolder noSessionData(false);
    EXPECT_FALSE(s.savePersistence(noSessionData.path()));
    EXPECT_FALSE(QDir(noSessionData.path() + "/SessionData").exists());

    CourseFolder course;
    course.writeConfig({"old content that must go", "second old line", "third old line", "fourth", "fifth"});
    s.setCurrentCoursePath(course.path());
    s.setToolBarTop(42);
    s.saveToDisk();
    EXPECT_EQ(course.readConfig(), s.exportCSVconfigFile());
    EXPECT_TRUE(course.readConfig().contains(R"("CommandBarTop","42")"));
}

TEST_F(QuorixSettingsTest, FailedSaveLeavesThePreviousFileWhole)
{
    CourseFolder course;
    QuorixSettings s(&variables, nullptr);
    s.setCurrentCoursePath(course.path());
    s.setToolBarTop(42);
    ASSERT_TRUE(s.savePersistence(course.path()));
    const QString saved = course.readConfig();

    // A file-size limit below the settings text makes the write fail part-way, as a full disk would.
    s.setToolBarTop(43);
    struct rlimit old
    {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &old), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = old;
    small.rlim_cur = 64;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    LogCapture messages;
    const bool result = s.savePersistence(course.path());
    setrlimit(RLIMIT_FSIZE, &old);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(result);
    EXPECT_TRUE(messages.anyContains("course settings not fully written:"))
        << qPrintable(messages.lines().join(QLatin1Char('\n')));
    EXPECT_EQ(course.readConfig(), saved);
    EXPECT_EQ(QDir(course.path() + "/SessionData").entryList(QDir::Files), QStringList{"config.csv"});
}

TEST_F(QuorixSettingsTest, UnreadableFileReportsFalseWithoutSignal)
{
    QuorixSettings s(&variables, nullptr);
    QSignalSpy updated(&s, &QuorixSettings::settingsUpdatedSignal);
    QFile missing(QDir::tempPath() + "/qx-no-such-config.csv");
    EXPECT_FALSE(s.loadConfig(missing));
    EXPECT_EQ(updated.count(), 0);

    // A settings file that exists but cannot be read: the course is taken,
    // nothing is read and the current values stay (no defaults either).
    CourseFolder course;
    ASSERT_TRUE(QDir().mkpath(course.configPath()));
    s.setToolBarLeft(9);
    LogCapture messages;
    s.setCurrentCoursePath(course.path());
    EXPECT_TRUE(messages.anyContains("Configuration file found!"));
    EXPECT_FALSE(messages.anyContains("END PARSING CONFIG.CSV FILE"));
    EXPECT_EQ(s.getCurrentCoursePath(), course.path());
    EXPECT_EQ(s.getCourseName(), "Course101");
    EXPECT_EQ(s.getToolBarLeft(), 9);
    EXPECT_EQ(updated.count(), 0);
}

TEST_F(QuorixSettingsTest, ValidationRules)
{
    using S = QuorixSettings;
    const struct
    {
        int key;
        const char *text;
        bool accepted;
    } cases[] = {
        {S::KeyCourseId, "", true},
        {S::KeyWebCode, "", false},
        {S::KeySessionPoints, "sum", true},
        {S::KeySessionPoints, "MAX", true},
        {S::KeySessionPoints, "Maxi", false},
        {S::KeyShowLanguageSelection, "TRUE", false},
        {S::KeyShowLanguageSelection, "true", true},
        {S::KeyWelcomeMessage, "", true},
        {S::KeyWelcomeMessage, "AB 12 +?", true},
        {S::KeyWelcomeMessage, "=_-Z9", true},
        {S::KeyWelcomeMessage, "abc", false},
        {S::KeyWelcomeMessage, "ABCDEFGHI", false},
        {S::KeyWelcomeMessage, "A.B", false},
        {S::KeyMcPollingOnly, "true", false},
        {S::KeyMobileTab, "", false},
        {40, "anything", false},
        {S::KeyTimer, "01:15", true},
        {S::KeyTimer, "1:15", false},
        {S::KeyTimer, "100:00", true},
        {S::KeyTimer, "5:00", false},
        {S::KeyTimerMode, "Up", true},
        {S::KeyTimerMode, "up", false},
        {S::KeyInstructorRemote, "abcDEF12", true},
        {S::KeyInstructorRemote, "ABCDEF1", false},
        {S::KeyInstructorRemote, "ABCDEF123", false},
        {S::KeyFrequency1, "d", true},
        {S::KeyFrequency1, "E", false},
        {S::KeyFrequencyAlert, "-1", true},
        {S::KeyFrequencyAlert, "10", false},
        {S::KeyPerformanceMaxPoints, ".5", true},
        {S::KeyPerformanceMaxPoints, "+1.25", true},
        {S::KeyPerformanceMaxPoints, "1.", false},
        {S::KeyResultsMC, "MONOCHROME", true},
        {S::KeyBaseMc, "numandperc", true},
        {S::KeyBaseMc, "NUM", false},
        {S::KeyBaseNum, "numandperc", false},
        {S::KeyBaseNum1, "5", false},
        {S::KeyBaseMultiple, "2", true},
        {S::KeyNumBins, "8", false},
        {S::KeyResultsNum, "CATEGORIZED", true},
        {S::KeyCMS, "BB80", true},
        {S::KeyCMS, "canvas", false},
        {S::KeyClassRegistrationDetails, "NameAndID", true},
        {S::KeyClassRegistrationDetails, "name", false},
        {S::KeyClassRegistrationSeconds, "999", true},
        {S::KeyClassRegistrationSeconds, "1000", false},
        {S::KeyLanguage, "Portuguese", true},
        {S::KeyLanguage, "english", false},
        {S::KeyCommandBarSize, "small", true},
        {S::KeyGraphTop, "-5", true},
        {S::KeyGraphTop, "--5", false},
        {S::KeyCommandBarLeft, "-1920", true},
        {S::KeyGraphWidth, "-5", false},
        {S::KeyResultsNumSort, "SortByPopular", true},
        {S::KeyResultsNumSort, "sortbypopular", false},
    };
    QuorixSettings s(&variables, nullptr);
    for (const auto &c : cases)
        EXPECT_EQ(s.validate(c.key, c.text), c.accepted) << "key " << c.key << " text '" << c.text << "'";
}

TEST_F(QuorixSettingsTest, TimerTextForms)
{
    const struct
    {
        unsigned int seconds;
        const char *timer;
        const char *mode;
    } forms[] = {
        {0, "", "Up"},          {9, "00:09", "Down"},    {75, "01:15", "Down"},    {599, "09:59", "Down"},
        {600, "10:00", "Down"}, {3599, "59:59", "Down"}, {6000, "100:00", "Down"},
    };
    QuorixSettings s(&variables, nullptr);
    for (const auto &f : forms) {
        s.setTimerTime(f.seconds);
        EXPECT_EQ(s.getTimerTime(), f.seconds);
        EXPECT_EQ(textOf(s, "Timer"), f.timer) << f.seconds;
        EXPECT_EQ(textOf(s, "TimerMode"), f.mode) << f.seconds;
    }

    const struct
    {
        const char *text;
        unsigned int seconds;
    } parsed[] = {
        {"01:15", 75},
        {"99:99", 6039},
        {"00:00", 0},
        {"5", 300},
        {"ab:cd", 0},
        {"-5:00", 0},
        {"99999999:99", 0xFFFFFFFFu},
    };
    for (const auto &p : parsed) {
        s.setTimerTime(QString(p.text));
        EXPECT_EQ(s.getTimerTime(), p.seconds) << p.text;
    }
}

TEST_F(QuorixSettingsTest, FrequencyLettersAndAlertTexts)
{
    QuorixSettings s(&variables, nullptr);
    EXPECT_FALSE(s.setFrequency1('e'));
    EXPECT_EQ(s.getFrequency(1), QChar('A'));
    EXPECT_TRUE(s.setFrequency1('c'));
    EXPECT_EQ(s.getFrequency(1), QChar('C'));
    EXPECT_EQ(textOf(s, "Frequency1"), "C");
    EXPECT_FALSE(s.setFrequencies('b', '1'));
    EXPECT_EQ(s.getFrequency(1), QChar('B'));
    EXPECT_EQ(s.getFrequency(2), QChar('A'));

    const char *alertTexts[] = {"0", "3", "2", "1", "-1"};
    for (unsigned int a = 0; a < 5; ++a) {
        s.setFreqAlert(a);
        EXPECT_EQ(s.getFreqAlert(), a);
        EXPECT_EQ(textOf(s, "FrequencyAlert"), alertTexts[a]) << a;
    }
    s.setFreqAlert(2);
    LogCapture messages;
    s.setFreqAlert(7);
    EXPECT_EQ(s.getFreqAlert(), 7u);
    EXPECT_EQ(textOf(s, "FrequencyAlert"), "2");
    EXPECT_EQ(messages.count("Should never go here. QuorixSettings setFreqAlert 7"), 1);
}

TEST_F(QuorixSettingsTest, KeywordSetterTextForms)
{
    QuorixSettings s(&variables, nullptr);
    // clang-format off
    const struct {
        const char *setting;
        std::function<void()> set;
        std::function<QVariant()> get;
        QVariant value;
        const char *text;
    } cases[] = {
        {"basemc", [&] { s.setMcBaseDisplay(0); }, [&] { return s.getMcBaseDisplay(); }, 0u, "num"},
        {"basemc", [&] { s.setMcBaseDisplay(1); }, [&] { return s.getMcBaseDisplay(); }, 1u, "perc"},
        {"basemc", [&] { s.setMcBaseDisplay(2); }, [&] { return s.getMcBaseDisplay(); }, 2u, "numandperc"},
        {"basemc", [&] { s.setMcBaseDisplay(5); }, [&] { return s.getMcBaseDisplay(); }, 5u, "num"},
        {"BaseMultiple", [&] { s.setMcDetail(10); }, [&] { return s.getMcDetail(); }, 10u, "2"},
        {"BaseMultiple", [&] { s.setMcDetail(5); }, [&] { return s.getMcDetail(); }, 5u, "1"},
        {"BaseMultiple", [&] { s.setMcDetail(3); }, [&] { return s.getMcDetail(); }, 2u, "0"},
        {"BaseMultiple", [&] { s.setMcDetailParse(2); }, [&] { return s.getMcDetail(); }, 10u, "2"},
        {"BaseMultiple", [&] { s.setMcDetailParse(1); }, [&] { return s.getMcDetail(); }, 5u, "1"},
        {"BaseMultiple", [&] { s.setMcDetailParse(7); }, [&] { return s.getMcDetail(); }, 2u, "0"},
        {"CLASSREGISTRATIONDetails", [&] { s.setLMSRegFlags(1); }, [&] { return s.getLMSRegStudentsDetails(); }, 1, "Name"},
        {"CLASSREGISTRATIONDetails", [&] { s.setLMSRegFlags(2); }, [&] { return s.getLMSRegStudentsDetails(); }, 2, "ID"},
        {"CLASSREGISTRATIONDetails", [&] { s.setLMSRegFlags(3); }, [&] { return s.getLMSRegStudentsDetails(); }, 3, "NameAndID"},
        {"CLASSREGISTRATIONDetails", [&] { s.setLMSRegFlags(7); }, [&] { return s.getLMSRegStudentsDetails(); }, 7, "NameAndID"},
        {"ResultsNumSort", [&] { s.setNumSort(0); }, [&] { return QVariantList{s.isNumSortByPopular(), s.isNumSortInNumeric()}; }, QVariantList{true, false}, "SortByPopular"},
        {"ResultsNumSort", [&] { s.setNumSort(1); }, [&] { return QVariantList{s.isNumSortByPopular(), s.isNumSortInNumeric()}; }, QVariantList{false, true}, "SortInNumeric"},
        {"ResultsNumSort", [&] { s.setNumSort(4); }, [&] { return QVariantList{s.isNumSortByPopular(), s.isNumSortInNumeric(), s.getNumSort()}; }, QVariantList{false, false, 4u}, "SortByPopular"},
        {"basenum", [&] { s.setNumBaseDisplayVal("PERC"); }, [&] { return QVariantList{s.getNumBaseDisplayIdx(), s.getNumBaseDisplay()}; }, QVariantList{1u, true}, "perc"},
        {"basenum", [&] { s.setNumBaseDisplayVal("other"); }, [&] { return QVariantList{s.getNumBaseDisplayIdx(), s.getNumBaseDisplay()}; }, QVariantList{0u, false}, "num"},
        {"basealpha", [&] { s.setAlphaBaseDisplayIdx(3); }, [&] { return QVariantList{s.getAlphaBaseDisplayIdx(), s.getAlphaBaseDisplay()}; }, QVariantList{3u, true}, "num"},
        {"BaseNum2", [&] { s.setNumSecIdx(2); }, [&] { return QVariantList{s.getNumSec(), s.getNumSecIdx()}; }, QVariantList{10u, 2u}, "2"},
        {"BaseNum2", [&] { s.setNumSecVal(5); }, [&] { return QVariantList{s.getNumSec(), s.getNumSecIdx()}; }, QVariantList{5u, 1u}, "1"},
        {"BaseAlpha2", [&] { s.setAlphaSecVal(7); }, [&] { return QVariantList{s.getAlphaSec(), s.getAlphaSecIdx()}; }, QVariantList{2u, 0u}, "0"},
        {"BaseNum1", [&] { s.setNumTopIdx(7); }, [&] { return QVariantList{s.getNumTop(), s.getNumTopIdx()}; }, QVariantList{8u, 1u}, "1"},
        {"BaseNum1", [&] { s.setNumTopIdx(3); }, [&] { return QVariantList{s.getNumTop(), s.getNumTopIdx()}; }, QVariantList{4u, 3u}, "3"},
        {"BaseNum1", [&] { s.setNumTopVal(9); }, [&] { return QVariantList{s.getNumTop(), s.getNumTopIdx()}; }, QVariantList{2u, 1u}, "1"},
        {"BaseAlpha1", [&] { s.setAlphaTopVal(5); }, [&] { return QVariantList{s.getAlphaTop(), s.getAlphaTopIdx()}; }, QVariantList{5u, 4u}, "4"},
        {"ParticipationRequirement", [&] { s.setParticipationRequirementFromSett(0); }, [&] { return QVariantList{s.getParticipationRequirement(), s.getParticipationRequirementSett()}; }, QVariantList{3u, 0u}, "3"},
        {"ParticipationRequirement", [&] { s.setParticipationRequirementFromSett(1); }, [&] { return QVariantList{s.getParticipationRequirement(), s.getParticipationRequirementSett()}; }, QVariantList{0u, 1u}, "0"},
        {"ParticipationRequirement", [&] { s.setParticipationRequirementFromSett(3); }, [&] { return QVariantList{s.getParticipationRequirement(), s.getParticipationRequirementSett()}; }, QVariantList{2u, 3u}, "2"},
        {"ParticipationRequirement", [&] { s.setParticipationRequirementFromSett(4); }, [&] { return QVariantList{s.getParticipationRequirement(), s.getParticipationRequirementSett()}; }, QVariantList{4u, 4u}, "4"},
        {"ParticipationRequirement", [&] { s.setParticipationRequirementFromSett(9); }, [&] { return QVariantList{s.getParticipationRequirement(), s.getParticipationRequirementSett()}; }, QVariantList{3u, 0u}, "3"},
        {"ParticipationRequirement", [&] { s.setParticipationRequirement(7); }, [&] { return s.getParticipationRequirementSett(); }, 0u, "7"},
        {"InstructorRemote", [&] { s.setInstructorRemoteId("ab12cd34"); }, [&] { return s.getInstructorRemoteId(); }, QString("AB12CD34"), "AB12CD34"},
        {"PerformanceMaxPoints", [&] { s.setMaxPoints(2.5f); }, [&] { return s.getMaxPoints(); }, 2.5f, "2.50"},
        {"SessionPoints", [&] { s.setSessionPoints(true); }, [&] { return s.getSessionPoints(); }, true, "Max"},
        {"ResultsMC", [&] { s.setChartColor(false); }, [&] { return s.getChartColor(); }, false, "MonoChrome"},
        {"ResultsNum", [&] { s.setChartType(false); }, [&] { return s.getChartType(); }, false, "distributed"},
        {"CLASSREGISTRATIONStudents", [&] { s.setLMSRegStudentsDrop(true); }, [&] { return s.getLMSRegStudentsDrop(); }, true, "Drop"},
        {"CommandBarSize", [&] { s.setToolBarSize(false); }, [&] { return s.getToolBarSize(); }, false, "small"},
        {"NumSig", [&] { s.setNumericPrecision(3); }, [&] { return s.getNumericPrecision(); }, 3u, "2"},
        {"NumBins", [&] { s.setNumBins(10); }, [&] { return s.getNumBins(); }, 10u, "7"},
        {"AlphaSig", [&] { s.setAlphaPrecision(1); }, [&] { return s.getAlphaPrecision(); }, 1u, "0"},
    };
    // clang-format on
    for (const auto &c : cases) {
        c.set();
        const QVariant got = c.get();
        EXPECT_EQ(got, c.value) << c.setting << " value " << qPrintable(got.toString()) << " text " << c.text;
        EXPECT_EQ(textOf(s, c.setting), c.text) << c.setting;
    }
}

TEST_F(QuorixSettingsTest, GeometryOnlyUnderItsFourNames)
{
    QuorixSettings s(&variables, nullptr);
    s.setGeometry(QuorixSettings::WIDGET_STATUS_GEOMETRY, QByteArray("\x01\x02", 2));
    EXPECT_EQ(s.getGeometry(QuorixSettings::WIDGET_STATUS_GEOMETRY), QByteArray("\x01\x02", 2));
    s.setGeometry("widget/other/geometry", QByteArray("x"));
    EXPECT_FALSE(s.isSet("widget/other/geometry"));
    EXPECT_TRUE(s.getGeometry("widget/other/geometry").isEmpty());
}

TEST_F(QuorixSettingsTest, SignalSlotsPassTheirArgumentsOn)
{
    QuorixSettings s(&variables, nullptr);
    QSignalSpy updated(&s, &QuorixSettings::settingsUpdatedSignal);
    QSignalSpy reset(&s, &QuorixSettings::resetLocationSignal);
    QSignalSpy renamed(&s, &QuorixSettings::onCourseNameEditedSignal);

    s.settingsUpdated(false, true);
    s.emitSignalToMoveToolBar();
    s.emitCourseNameEditedSignal("Physics 2");

    ASSERT_EQ(updated.count(), 1);
    EXPECT_EQ(updated.at(0), (QVariantList{false, true}));
    EXPECT_EQ(reset.count(), 1);
    ASSERT_EQ(renamed.count(), 1);
    EXPECT_EQ(renamed.at(0).at(0).toString(), "Physics 2");
}
