/*
 * Keeps a course's settings in memory and in a CSV file inside the course folder. A keyed setting
 * is held twice, as a typed value for callers and as the text for the file. Reading runs from
 * setCurrentCoursePath() through loadConfig() and parseLine(), which checks name and rule before
 * importTable() calls the setter; saving joins the texts into lines and replaces the file. The
 * text is often an index or an offset, not the value, so the setter, the rule in linking() and the
 * import entry of a key must change together.
 */
#include "config/QuorixSettings.h"

#include "config/QuorixVariables.h"
#include "util/qxlog.h"

#include <QDateTime>
#include <QFileInfo>
#include <QSaveFile>

#include <climits>
#include <iterator>

// linking() ties the names from here down to the session name to keys, and they stand in the first
// column of the settings file. Changing a literal turns the line in files already saved into an
// unknown setting, whose text is then no longer applied.
const QString QuorixSettings::SESSION_SETTING_QUORIX_TIMER_MODE = QStringLiteral("TimerMode");
const QString QuorixSettings::SESSION_SETTING_QUORIX_TIMER_TIME = QStringLiteral("Timer");
const QString QuorixSettings::GENERAL_SETTING_INSTRUCTOR_QUORIX_ID = QStringLiteral("InstructorRemote");
const QString QuorixSettings::GENERAL_SETTING_FREQUENCY1 = QStringLiteral("Frequency1");
const QString QuorixSettings::GENERAL_SETTING_FREQUENCY2 = QStringLiteral("Frequency2");
const QString QuorixSettings::GENERAL_SETTING_FREQUENCY_ALERT = QStringLiteral("FrequencyAlert");
const QString QuorixSettings::SESSION_SETTING_QUORIX_PERFORMANCE_SESSIONPOINTS = QStringLiteral("SessionPoints");
const QString QuorixSettings::SESSION_SETTING_QUORIX_PERFORMANCE_MAXPOINTS = QStringLiteral("PerformanceMaxPoints");
const QString QuorixSettings::SESSION_SETTING_QUORIX_PARTICIPATION_SCORE = QStringLiteral("ParticipationPoints");
const QString QuorixSettings::SESSION_SETTING_QUORIX_PERFORMANCE_ANYCHOICE = QStringLiteral("PerformanceAnyChoice");
const QString QuorixSettings::SESSION_SETTING_QUORIX_PERFORMANCE_CORRECTCHOICE =
    QStringLiteral("PerformanceCorrectChoice");
const QString QuorixSettings::WIDGET_BARCHART_COLOR = QStringLiteral("ResultsMC");
const QString QuorixSettings::SESSION_SETTING_QUORIX_PARTICIPATION_REQUIREMENT =
    QStringLiteral("ParticipationRequirement");
const QString QuorixSettings::SESSION_SETTING_QUORIX_BASEDISPLAY_MC = QStringLiteral("basemc");
const QString QuorixSettings::SESSION_SETTING_QUORIX_BASEDISPLAY_MC_DETAIL = QStringLiteral("BaseMultiple");
const QString QuorixSettings::SESSION_SETTING_QUORIX_BASEDISPLAY_NUM = QStringLiteral("basenum");
const QString QuorixSettings::SESSION_SETTING_QUORIX_BASEDISPLAY_NUM_SEC = QStringLiteral("BaseNum2");
const QString QuorixSettings::SESSION_SETTING_QUORIX_BASEDISPLAY_NUM_TOP = QStringLiteral("BaseNum1");
const QString QuorixSettings::SESSION_SETTING_QUORIX_BASEDISPLAY_ALPHA = QStringLiteral("basealpha");
const QString QuorixSettings::SESSION_SETTING_QUORIX_BASEDISPLAY_ALPHA_SEC = QStringLiteral("BaseAlpha2");
const QString QuorixSettings::SESSION_SETTING_QUORIX_BASEDISPLAY_ALPHA_TOP = QStringLiteral("BaseAlpha1");
const QString QuorixSettings::WIDGET_QUORIX_TOP = QStringLiteral("CommandBarTop");
const QString QuorixSettings::WIDGET_QUORIX_LEFT = QStringLiteral("CommandBarLeft");
const QString QuorixSettings::WIDGET_CHART_WIDTH = QStringLiteral("GraphWidth");
const QString QuorixSettings::WIDGET_CHART_HEIGHT = QStringLiteral("GraphHeight");
const QString QuorixSettings::WIDGET_CHART_TOP = QStringLiteral("GraphTop");
const QString QuorixSettings::WIDGET_CHART_LEFT = QStringLiteral("GraphLeft");
const QString QuorixSettings::GENERAL_SETTING_WELCOME = QStringLiteral("WelcomeMessage");
const QString QuorixSettings::WIDGET_BARCHART_TYPE = QStringLiteral("ResultsNum");
const QString QuorixSettings::WIDGET_BARCHART_BARDETAIL = QStringLiteral("NumSig");
const QString QuorixSettings::WIDGET_BARCHART_HISTODETAIL = QStringLiteral("NumBins");
const QString QuorixSettings::WIDGET_BARCHART_MEAN = QStringLiteral("ShowStandardDeviation");
const QString QuorixSettings::WIDGET_BARCHART_ALPHASIG = QStringLiteral("AlphaSig");
const QString QuorixSettings::LMS_TYPE = QStringLiteral("CMS");
const QString QuorixSettings::LMS_WEB = QStringLiteral("WebCode");
const QString QuorixSettings::LMS_ONLY_REG = QStringLiteral("OnlyRegistered");
const QString QuorixSettings::LMS_ADMIN_WIZARD_INDEX = QStringLiteral("LMSAdminWizardIndex");
const QString QuorixSettings::LMS_REG = QStringLiteral("CLASSREGISTRATIONDetails");
const QString QuorixSettings::LMS_REG_SECONDS = QStringLiteral("CLASSREGISTRATIONSeconds");
const QString QuorixSettings::LMS_REG_STUDENTS = QStringLiteral("CLASSREGISTRATIONStudents");
const QString QuorixSettings::WIDGET_COMMANDBARSIZE = QStringLiteral("CommandBarSize");
const QString QuorixSettings::BASEFIRMWAREVERSION = QStringLiteral("BaseFirmwareVersion");
const QString QuorixSettings::GENERAL_SETTING_LANGUAGE = QStringLiteral("Language");
const QString QuorixSettings::GENERAL_SETTING_SHOW_LANGUAGE_SELECTION = QStringLiteral("ShowLanguageSelection");
const QString QuorixSettings::GENERAL_SETTING_PREVENT_APP_NAP = QStringLiteral("PreventAppNap");
const QString QuorixSettings::CHECK_NETWORK_IN_POLLING = QStringLiteral("CheckNetworkInPolling");
const QString QuorixSettings::IGNORE_REG_SSL_ERROR = QStringLiteral("IgnoreRegSslError");
const QString QuorixSettings::LONG_ANSWER_POLLING = QStringLiteral("LongAnswerPolling");
const QString QuorixSettings::GENERAL_SETTING_COURSE_ID = QStringLiteral("CourseId");
const QString QuorixSettings::WIDGET_BARCHART_SHOW_REGISTERED_REMOTE_ONLY = QStringLiteral("ShowRegisteredRemoteOnly");
const QString QuorixSettings::WIDGET_BARCHART_NUM_SORT = QStringLiteral("ResultsNumSort");
const QString QuorixSettings::UPLOAD_ZERO_AS_ZERO = QStringLiteral("UploadZeroAsZero");
const QString QuorixSettings::UPLOAD_ABSENT_AS_ZERO = QStringLiteral("UploadAbsentAsZero");
const QString QuorixSettings::SPP_SETTING_PROGRESS_ALERT_SHOW = QStringLiteral("SelfPacedProgressAlertShow");
const QString QuorixSettings::LMS_SKIP_NATIONAL_SYNC_FOR_LEFT_OVER_CLICKERS = QStringLiteral("SkipNationalSync");

// Both of these are written with the course, but parseLine() skips them on reading: the course
// name is taken from the folder and the session name from the clock.
const QString QuorixSettings::SESSION_NAME = QStringLiteral("SESSIONNAME");
const QString QuorixSettings::GENERAL_SETTING_COURSE_NAME = QStringLiteral("COURSENAME");
// The names with slashes index m_privateValues, which neither CSV export writes. They could not be
// read from a file either, since the line rule allows only word characters in a name.
const QString QuorixSettings::CURRENT_COURSE_PATH = QStringLiteral("quorix/session/current_course_path");
const QString QuorixSettings::BASE_LCDSCREEN_DEFAULTPERIODUPDATE =
    QStringLiteral("quorix/base/lcdscreen/defaultUpdatePeriod");
const QString QuorixSettings::BASE_LCDSCREEN_VOTEPERIODUPDATE =
    QStringLiteral("quorix/base/lcdscreen/voteUpdatePeriod");
const QString QuorixSettings::WIDGET_BARCHART_DEFAULT_NUMBER_OF_GRIDS =
    QStringLiteral("widget/barchart/default/number_of_grids");
const QString QuorixSettings::WIDGET_QUORIX_GEOMETRY = QStringLiteral("widget/quorix/geometry");
const QString QuorixSettings::WIDGET_SETTINGS_GEOMETRY = QStringLiteral("widget/settings/geometry");
const QString QuorixSettings::WIDGET_STATUS_GEOMETRY = QStringLiteral("widget/status/geometry");
const QString QuorixSettings::WIDGET_BARCHART_GEOMETRY = QStringLiteral("widget/barchart/geometry");

// Takes an optional sign and digits with or without a point, but the text must end in a digit:
// "1.50", ".5" and "-2" pass, "5." and the empty text do not. The score setters write two
// decimals, which fits.
const QRegExp QuorixSettings::decimalRegExp(QStringLiteral("^[-+]?[0-9]*\\.?[0-9]+$"), Qt::CaseSensitive,
                                            QRegExp::RegExp);

namespace {

constexpr unsigned int kScanFrequenciesTimeOut = 3;
constexpr int kDefaultLcdUpdatePeriodMs = 3000;
constexpr int kVoteLcdUpdatePeriodMs = 500;

// Both words must stay in lower case: the import entries lower the file's text before comparing it
// with kTrueText, and the matching rule in linking() knows only the lower-case spelling.
const QString kTrueText = QStringLiteral("true");
const QString kFalseText = QStringLiteral("false");

QString boolText(bool b)
{
    return b ? kTrueText : kFalseText;
}

// Frequency-alert value -> text form.
const QString kFreqAlertTexts[] = {
    QStringLiteral("0"), QStringLiteral("3"), QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("-1"),
};

// Takes A to D in either case, the same set as the frequency rule in linking(). Widening one
// without the other would let a letter be set that is refused when the file is read.
bool isFrequencyLetter(QChar c)
{
    const QChar u = c.toUpper();
    return u >= QLatin1Char('A') && u <= QLatin1Char('D');
}

} // namespace

// ---------------------------------------------------------------------------
// Construction

QuorixSettings::QuorixSettings(QuorixVariables *variables, QObject *parent)
    : QObject(parent)
    , m_variables(variables)
    , m_fileName(QStringLiteral("config.csv"))
    , m_folderName(QStringLiteral("SessionData"))
    , m_scanFrequenciesTimeOut(kScanFrequenciesTimeOut)
    , m_lineRule(QStringLiteral("\"\\w+\",\"?.+\"?"), Qt::CaseSensitive, QRegExp::RegExp)
{
    // The session name goes in first because defaultSettingsValues() ends with a dump of the named
    // values. linking() may come last, since the setters do not consult the rules, but it has to
    // run before a file is parsed: without it no name is known and no setting would be applied.
    m_publicValues.insert(SESSION_NAME, computeSessionName());
    defaultSettingsValues();
    linking();
}

// Builds the name from the local time to the minute, with a 24-hour clock: 5 March 2024, 14:07
// gives L2403051407. Two calls within the same minute give the same name.
QString QuorixSettings::computeSessionName()
{
    return QStringLiteral("L") + QDateTime::currentDateTime().toString(QStringLiteral("yyMMddhhmm"));
}

// ---------------------------------------------------------------------------
// Storage helpers

void QuorixSettings::store(Key key, const QVariant &value, const QString &text)
{
    // Fill both maps together: typed getters read m_values, while the export of the course file
    // walks m_texts alone. A value stored without a text would work in memory and be missing from
    // the file.
    m_values.insert(key, value);
    m_texts.insert(key, text);
}

QVariant QuorixSettings::value(Key key) const
{
    // A key that has not been stored gives an invalid QVariant, which the getters turn into 0,
    // false or an empty text, so reading early does not fail.
    return m_values.value(key);
}

QString QuorixSettings::text(Key key) const
{
    // The index getters, such as getNumSecIdx(), convert this text to a number. A key without a
    // text gives an empty one, which toUInt() reads as 0.
    return m_texts.value(key);
}

// ---------------------------------------------------------------------------
// Timer

unsigned int QuorixSettings::getTimerTime() const
{
    return value(KeyTimer).toUInt();
}

// The timer mode follows from the time: a time above zero means counting down from it, zero means
// counting up. Both keys are set here, so they cannot contradict each other after a call.
void QuorixSettings::setTimerTime(unsigned int seconds)
{
    QString timerText;
    if (seconds != 0) {
        store(KeyTimerMode, QStringLiteral("Down"), QStringLiteral("Down"));
        const unsigned int minutes = seconds / 60;
        const unsigned int secs = seconds % 60;
        // Minutes get a leading zero below 600 seconds, and seconds below 10: 65 gives 01:05, 600
        // gives 10:00 and 6000 gives 100:00. The timer rule needs this form, at least two minute
        // digits and exactly two for the seconds.
        timerText = (seconds < 600 ? QStringLiteral("0") : QString()) + QString::number(minutes) + QLatin1Char(':')
                    + (secs <= 9 ? QStringLiteral("0") : QString()) + QString::number(secs);
    } else {
        // The timer text stays empty here, and the timer rule refuses an empty text on reading. A
        // zero timer therefore comes back through the TimerMode line with "Up", not through the
        // Timer line.
        store(KeyTimerMode, QStringLiteral("Up"), QStringLiteral("Up"));
    }
    store(KeyTimer, seconds, timerText);
}

void QuorixSettings::setTimerTime(QString minutesAndSeconds)
{
    // A text without ":" is read as whole minutes.
    const QStringList parts = minutesAndSeconds.split(QLatin1Char(':'));
    // A missing part is an empty text, and toInt() gives 0 for that and for anything that is no
    // number. "90" becomes 5400 seconds, "01:30" becomes 90, "abc" becomes 0, and "-1:30" adds up
    // to -30, which the clamp raises to 0.
    const qint64 minutes = parts.value(0).toInt();
    const qint64 seconds = parts.value(1).toInt();
    // Computed wide and clamped so that no text can overflow or wrap around.
    const qint64 total = qBound<qint64>(0, minutes * 60 + seconds, UINT_MAX);
    setTimerTime(static_cast<unsigned int>(total));
}

// ---------------------------------------------------------------------------
// Instructor remote and frequencies

QString QuorixSettings::getInstructorRemoteId() const
{
    return value(KeyInstructorRemote).toString().toUpper();
}

void QuorixSettings::setInstructorRemoteId(QString id)
{
    // Capitals go into both maps, so memory and file agree whatever case came in. The length is
    // not checked here; the rule of eight hexadecimal digits is applied to text read from a file.
    const QString upper = id.toUpper();
    store(KeyInstructorRemote, upper, upper);
}

// Only 1 and 2 name a frequency. Another number gives a null QChar instead of a default letter, so
// a caller can tell it from a real setting.
QChar QuorixSettings::getFrequency(unsigned int which) const
{
    if (which == 1)
        return value(KeyFrequency1).toChar().toUpper();
    if (which == 2)
        return value(KeyFrequency2).toChar().toUpper();
    return QChar();
}

// A letter outside A to D returns false and leaves the earlier frequency in place, in memory and
// in the text for the file.
bool QuorixSettings::setFrequency1(QChar letter)
{
    if (!isFrequencyLetter(letter))
        return false;
    const QChar upper = letter.toUpper();
    store(KeyFrequency1, upper, QString(upper));
    return true;
}

bool QuorixSettings::setFrequency2(QChar letter)
{
    if (!isFrequencyLetter(letter))
        return false;
    const QChar upper = letter.toUpper();
    store(KeyFrequency2, upper, QString(upper));
    return true;
}

// Both setters run before the results are joined; writing them directly into the && would skip the
// second when the first fails. With 'B' and 'Z' the first frequency becomes B, the second keeps
// its old letter and the result is false.
bool QuorixSettings::setFrequencies(QChar first, QChar second)
{
    const bool firstOk = setFrequency1(first);
    const bool secondOk = setFrequency2(second);
    return firstOk && secondOk;
}

unsigned int QuorixSettings::getFreqAlert() const
{
    return value(KeyFrequencyAlert).toUInt();
}

// The texts do not follow the values: alert 0 is written as 0, 1 as 3, 2 as 2, 3 as 1 and 4 as -1.
// The KeyFrequencyAlert entry in importTable() holds the inverse mapping, so a change here needs
// the same change there.
void QuorixSettings::setFreqAlert(unsigned int alert)
{
    m_values.insert(KeyFrequencyAlert, alert);
    if (alert < std::size(kFreqAlertTexts))
        m_texts.insert(KeyFrequencyAlert, kFreqAlertTexts[alert]);
    else
        qCDebug(qxCategory) << "Should never go here. QuorixSettings setFreqAlert" << alert;
}

// ---------------------------------------------------------------------------
// Scoring

bool QuorixSettings::getSessionPoints() const
{
    return value(KeySessionPoints).toBool();
}

// True is written as Max and false as Sum. The import entry compares in lower case, matching the
// rule that ignores case.
void QuorixSettings::setSessionPoints(bool max)
{
    store(KeySessionPoints, max, max ? QStringLiteral("Max") : QStringLiteral("Sum"));
}

float QuorixSettings::getMaxPoints() const
{
    return value(KeyPerformanceMaxPoints).toFloat();
}

void QuorixSettings::setMaxPoints(float points)
{
    store(KeyPerformanceMaxPoints, points, QString::number(points, 'f', 2));
}

float QuorixSettings::getParticipationScore() const
{
    return value(KeyParticipationPoints).toFloat();
}

void QuorixSettings::setParticipationScore(float points)
{
    store(KeyParticipationPoints, points, QString::number(points, 'f', 2));
}

float QuorixSettings::getPerformanceParticipation() const
{
    return value(KeyPerformanceAnyChoice).toFloat();
}

void QuorixSettings::setPerformanceParticipation(float points)
{
    store(KeyPerformanceAnyChoice, points, QString::number(points, 'f', 2));
}

float QuorixSettings::getPerformanceScore() const
{
    return value(KeyPerformanceCorrectChoice).toFloat();
}

void QuorixSettings::setPerformanceScore(float points)
{
    store(KeyPerformanceCorrectChoice, points, QString::number(points, 'f', 2));
}

unsigned int QuorixSettings::getParticipationRequirement() const
{
    return value(KeyParticipationRequirement).toUInt();
}

// Translates the stored index into the numbering of the dialog: 0, 1 and 2 become 1, 2 and 3,
// index 3 becomes 0, and 4 stays 4. setParticipationRequirementFromSett() is the way back, and the
// two must stay inverse.
unsigned int QuorixSettings::getParticipationRequirementSett() const
{
    // Stored index -> number in the settings dialog.
    static const unsigned int dialogNumbers[] = {1, 2, 3, 0, 4};
    const unsigned int index = getParticipationRequirement();
    // The file rule accepts any single digit, so an index from 5 to 9 can arrive here. The size
    // check keeps it from reading past the table and shows it as 0, like index 3.
    return index < std::size(dialogNumbers) ? dialogNumbers[index] : 0;
}

void QuorixSettings::setParticipationRequirement(unsigned int index)
{
    // Takes the stored index, which is also what the file holds. A number from the dialog has to
    // go through setParticipationRequirementFromSett() first, or it would select a different
    // entry.
    store(KeyParticipationRequirement, index, QString::number(index));
}

void QuorixSettings::setParticipationRequirementFromSett(unsigned int dialogNumber)
{
    // Index 3 is the start value because it belongs to dialog number 0, and a number above 4 ends
    // up there too. Dialog number 2 gives index 1, and 4 gives 4.
    unsigned int index = 3;
    if (dialogNumber >= 1 && dialogNumber <= 3)
        index = dialogNumber - 1;
    else if (dialogNumber == 4)
        index = 4;
    setParticipationRequirement(index);
}

// ---------------------------------------------------------------------------
// Base-station display

unsigned int QuorixSettings::getMcBaseDisplay() const
{
    return value(KeyBaseMc).toUInt();
}

void QuorixSettings::setMcBaseDisplay(unsigned int mode)
{
    static const QString texts[] = {QStringLiteral("num"), QStringLiteral("perc"), QStringLiteral("numandperc")};
    // Modes 0, 1 and 2 are written as num, perc and numandperc. For a higher mode the first text
    // is used, which keeps the array access in range and the line readable under its rule.
    store(KeyBaseMc, mode, mode < std::size(texts) ? texts[mode] : texts[0]);
}

unsigned int QuorixSettings::getMcDetail() const
{
    return value(KeyBaseMultiple).toUInt();
}

// Takes the number itself and writes its position in the list 2, 5, 10 as the text: 5 is stored
// with text "1". A number outside the list becomes 2 with text "0", so value and text stay a valid
// pair.
void QuorixSettings::setMcDetail(unsigned int value)
{
    if (value == 10)
        store(KeyBaseMultiple, 10u, QStringLiteral("2"));
    else if (value == 5)
        store(KeyBaseMultiple, 5u, QStringLiteral("1"));
    else
        store(KeyBaseMultiple, 2u, QStringLiteral("0"));
}

// The counterpart of setMcDetail() for the index found in the file: 2 stands for 10, 1 for 5 and
// anything else for 2. Passing an index to setMcDetail() would be wrong, as index 1 would end as 2
// instead of 5.
void QuorixSettings::setMcDetailParse(unsigned int const &index)
{
    if (index == 2)
        store(KeyBaseMultiple, 10u, QStringLiteral("2"));
    else if (index == 1)
        store(KeyBaseMultiple, 5u, QStringLiteral("1"));
    else
        store(KeyBaseMultiple, 2u, QStringLiteral("0"));
}

// Serves the numeric and the alphanumeric display alike. Only index 1 is written as perc; the
// index itself is stored unchanged, and the boolean getters count any index other than 0 as true.
void QuorixSettings::helperBaseDisplayNumAlphaIdx(Key const &key, unsigned int index)
{
    store(key, index, index == 1 ? QStringLiteral("perc") : QStringLiteral("num"));
}

void QuorixSettings::helperBaseDisplayNumAlphaVal(Key const &key, QString const &text)
{
    // Compares in lower case, so "PERC" counts as perc. Any other text, the empty one included,
    // selects index 0 and is written as num.
    const QString lower = text.toLower();
    helperBaseDisplayNumAlphaIdx(key, lower == QLatin1String("perc") ? 1u : 0u);
}

// Index 0, 1 or 2 stands for the value 2, 5 or 10, and the text keeps the index. An index above 2
// is treated as 0, so the text always fits the rule of 0 to 2 used on reading.
void QuorixSettings::helperSecNumAlphaIdx(Key const &key, unsigned int index)
{
    if (index == 2)
        store(key, 10u, QStringLiteral("2"));
    else if (index == 1)
        store(key, 5u, QStringLiteral("1"));
    else
        store(key, 2u, QStringLiteral("0"));
}

// The way in for callers that hold the value, not the index. It produces the same three pairs as
// helperSecNumAlphaIdx(), so 10 saved as "2" is 10 again after loading; a value other than 5 or 10
// becomes 2.
void QuorixSettings::helperSecNumAlphaVal(Key const &key, unsigned int value)
{
    if (value == 10)
        store(key, 10u, QStringLiteral("2"));
    else if (value == 5)
        store(key, 5u, QStringLiteral("1"));
    else
        store(key, 2u, QStringLiteral("0"));
}

// Here the text is the index itself and the value is one more: index 3 is stored as 4 with text
// "3". The file rule admits 0 to 4, so a larger index gets the text "1", which still passes when
// read.
void QuorixSettings::helperTopNumAlphaIdx(Key const &key, unsigned int index)
{
    // The value is index + 1, computed wide so the largest index cannot wrap to 0.
    const QVariant stored = QVariant::fromValue<unsigned int>(index < UINT_MAX ? index + 1 : UINT_MAX);
    store(key, stored, index > 4 ? QStringLiteral("1") : QString::number(index));
}

void QuorixSettings::helperTopNumAlphaVal(Key const &key, unsigned int value)
{
    // Values outside 1 to 5 are replaced by 2 before anything is stored, which also keeps the
    // subtraction for the text from wrapping at 0. Value 5 gets the text "4", and
    // helperTopNumAlphaIdx() turns that into 5 again.
    const unsigned int stored = (value >= 1 && value <= 5) ? value : 2u;
    store(key, stored, QString::number(stored - 1));
}

bool QuorixSettings::getNumBaseDisplay() const
{
    return getNumBaseDisplayIdx() != 0;
}

unsigned int QuorixSettings::getNumBaseDisplayIdx() const
{
    return value(KeyBaseNum).toUInt();
}

void QuorixSettings::setNumBaseDisplayIdx(unsigned int index)
{
    helperBaseDisplayNumAlphaIdx(KeyBaseNum, index);
}

void QuorixSettings::setNumBaseDisplayVal(QString text)
{
    helperBaseDisplayNumAlphaVal(KeyBaseNum, text);
}

unsigned int QuorixSettings::getNumSec() const
{
    return value(KeyBaseNum2).toUInt();
}

// Reads the index from the text, because the value map holds the number the index stands for.
// After setNumSecVal(10), getNumSec() returns 10 and this returns 2.
unsigned int QuorixSettings::getNumSecIdx() const
{
    return text(KeyBaseNum2).toUInt();
}

void QuorixSettings::setNumSecIdx(unsigned int index)
{
    helperSecNumAlphaIdx(KeyBaseNum2, index);
}

void QuorixSettings::setNumSecVal(unsigned int value)
{
    helperSecNumAlphaVal(KeyBaseNum2, value);
}

unsigned int QuorixSettings::getNumTop() const
{
    return value(KeyBaseNum1).toUInt();
}

// Also taken from the text, which counts from 0 where getNumTop() counts from 1: the default value
// 2 has the index 1.
unsigned int QuorixSettings::getNumTopIdx() const
{
    return text(KeyBaseNum1).toUInt();
}

void QuorixSettings::setNumTopIdx(unsigned int index)
{
    helperTopNumAlphaIdx(KeyBaseNum1, index);
}

void QuorixSettings::setNumTopVal(unsigned int value)
{
    helperTopNumAlphaVal(KeyBaseNum1, value);
}

bool QuorixSettings::getAlphaBaseDisplay() const
{
    return getAlphaBaseDisplayIdx() != 0;
}

unsigned int QuorixSettings::getAlphaBaseDisplayIdx() const
{
    return value(KeyBaseAlpha).toUInt();
}

// The alphanumeric settings use the same helpers as the numeric ones, under keys and file names of
// their own. A change to the mapping in a helper therefore alters both groups and the meaning of
// the files already saved for them.
void QuorixSettings::setAlphaBaseDisplayIdx(unsigned int index)
{
    helperBaseDisplayNumAlphaIdx(KeyBaseAlpha, index);
}

void QuorixSettings::setAlphaBaseDisplayVal(QString text)
{
    helperBaseDisplayNumAlphaVal(KeyBaseAlpha, text);
}

unsigned int QuorixSettings::getAlphaSec() const
{
    return value(KeyBaseAlpha2).toUInt();
}

// Like getNumSecIdx(), this depends on the text and not on the value: value 5 has the text "1" and
// so the index 1.
unsigned int QuorixSettings::getAlphaSecIdx() const
{
    return text(KeyBaseAlpha2).toUInt();
}

void QuorixSettings::setAlphaSecIdx(unsigned int index)
{
    helperSecNumAlphaIdx(KeyBaseAlpha2, index);
}

void QuorixSettings::setAlphaSecVal(unsigned int value)
{
    helperSecNumAlphaVal(KeyBaseAlpha2, value);
}

unsigned int QuorixSettings::getAlphaTop() const
{
    return value(KeyBaseAlpha1).toUInt();
}

unsigned int QuorixSettings::getAlphaTopIdx() const
{
    return text(KeyBaseAlpha1).toUInt();
}

void QuorixSettings::setAlphaTopIdx(unsigned int index)
{
    helperTopNumAlphaIdx(KeyBaseAlpha1, index);
}

void QuorixSettings::setAlphaTopVal(unsigned int value)
{
    helperTopNumAlphaVal(KeyBaseAlpha1, value);
}

// ---------------------------------------------------------------------------
// Window positions and sizes

int QuorixSettings::getToolBarTop() const
{
    return value(KeyCommandBarTop).toInt();
}

void QuorixSettings::setToolBarTop(int top)
{
    // The position is written with its sign. The toolbar and the chart use a rule that accepts a
    // minus for top and left.
    store(KeyCommandBarTop, top, QString::number(top));
}

int QuorixSettings::getToolBarLeft() const
{
    return value(KeyCommandBarLeft).toInt();
}

void QuorixSettings::setToolBarLeft(int left)
{
    store(KeyCommandBarLeft, left, QString::number(left));
}

int QuorixSettings::getBarChartWidth() const
{
    return value(KeyGraphWidth).toInt();
}

void QuorixSettings::setBarChartWidth(int width)
{
    // Width and height are read back under a rule of digits alone, without the minus sign that
    // positions may carry.
    store(KeyGraphWidth, width, QString::number(width));
}

int QuorixSettings::getBarChartHeight() const
{
    return value(KeyGraphHeight).toInt();
}

void QuorixSettings::setBarChartHeight(int height)
{
    store(KeyGraphHeight, height, QString::number(height));
}

int QuorixSettings::getBarChartTop() const
{
    return value(KeyGraphTop).toInt();
}

void QuorixSettings::setBarChartTop(int top)
{
    store(KeyGraphTop, top, QString::number(top));
}

int QuorixSettings::getBarChartLeft() const
{
    return value(KeyGraphLeft).toInt();
}

void QuorixSettings::setBarChartLeft(int left)
{
    store(KeyGraphLeft, left, QString::number(left));
}

bool QuorixSettings::getToolBarSize() const
{
    return value(KeyCommandBarSize).toBool();
}

void QuorixSettings::setToolBarSize(bool const &normal)
{
    // True is written as normal and false as small, the only two words the rule for this line
    // accepts.
    store(KeyCommandBarSize, normal, normal ? QStringLiteral("normal") : QStringLiteral("small"));
}

// ---------------------------------------------------------------------------
// Chart

bool QuorixSettings::getChartColor() const
{
    return value(KeyResultsMC).toBool();
}

void QuorixSettings::setChartColor(bool color)
{
    // True is written as Color. The rule ignores case, and the import entry lowers the text before
    // comparing, so "COLOR" in a file works as well.
    store(KeyResultsMC, color, color ? QStringLiteral("Color") : QStringLiteral("MonoChrome"));
}

QString QuorixSettings::getWelcome() const
{
    return value(KeyWelcomeMessage).toString();
}

void QuorixSettings::setWelcome(QString welcome)
{
    store(KeyWelcomeMessage, welcome, welcome);
}

bool QuorixSettings::getChartType() const
{
    return value(KeyResultsNum).toBool();
}

void QuorixSettings::setChartType(bool const &categorized)
{
    store(KeyResultsNum, categorized, categorized ? QStringLiteral("categorized") : QStringLiteral("distributed"));
}

unsigned int QuorixSettings::getNumericPrecision() const
{
    return value(KeyNumSig).toUInt();
}

void QuorixSettings::setNumericPrecision(unsigned int precision)
{
    // The text is one less than the precision, so 8 is written as 7, and the import entry adds the
    // 1 again. The subtraction is done in qint64 because an unsigned 0 would otherwise wrap to
    // 4294967295 in the file.
    store(KeyNumSig, precision, QString::number(qint64(precision) - 1));
}

unsigned int QuorixSettings::getNumBins() const
{
    return value(KeyNumBins).toUInt();
}

void QuorixSettings::setNumBins(unsigned int bins)
{
    // The text counts from 0 and the number of bins from 3: 5 bins are written as 2. The import
    // entry adds 3, so its rule of 0 to 7 covers 3 to 10 bins. The wide type keeps fewer than 3
    // from wrapping around.
    store(KeyNumBins, bins, QString::number(qint64(bins) - 3));
}

bool QuorixSettings::getShowMeanAndStd() const
{
    return value(KeyShowStandardDeviation).toBool();
}

void QuorixSettings::setShowMeanAndStd(bool show)
{
    store(KeyShowStandardDeviation, show, boolText(show));
}

unsigned int QuorixSettings::getAlphaPrecision() const
{
    return value(KeyAlphaSig).toUInt();
}

void QuorixSettings::setAlphaPrecision(unsigned int precision)
{
    // Uses the same offset of 1 as the numeric precision: 16 is written as 15. The wider range is
    // checked in the import entry and not by the rule, which accepts any run of digits.
    store(KeyAlphaSig, precision, QString::number(qint64(precision) - 1));
}

bool QuorixSettings::getChartShowRegisteredRemoteOnly() const
{
    return value(KeyShowRegisteredRemoteOnly).toBool();
}

void QuorixSettings::setChartShowRegisteredRemoteOnly(bool registeredOnly)
{
    store(KeyShowRegisteredRemoteOnly, registeredOnly, boolText(registeredOnly));
}

unsigned int QuorixSettings::getNumSort() const
{
    return value(KeyResultsNumSort).toUInt();
}

bool QuorixSettings::isNumSortByPopular() const
{
    return getNumSort() == 0;
}

bool QuorixSettings::isNumSortInNumeric() const
{
    return getNumSort() == 1;
}

void QuorixSettings::setNumSort(unsigned int sort)
{
    // Only 1 is written as SortInNumeric. The two query methods above compare with 0 and 1
    // exactly, so for another number both return false until the setting is read back from a file
    // as 0.
    store(KeyResultsNumSort, sort, sort == 1 ? QStringLiteral("SortInNumeric") : QStringLiteral("SortByPopular"));
}

// ---------------------------------------------------------------------------
// Course and learning management

unsigned int QuorixSettings::getLMSType() const
{
    return value(KeyCMS).toUInt();
}

QString QuorixSettings::getLMSWebAddress() const
{
    return value(KeyWebCode).toString();
}

void QuorixSettings::setLMSWebAddress(QString const &address)
{
    store(KeyWebCode, address, address);
}

bool QuorixSettings::getLMSOnlyRegistered() const
{
    return value(KeyOnlyRegistered).toBool();
}

void QuorixSettings::setLMSOnlyRegistered(bool const &registeredOnly)
{
    store(KeyOnlyRegistered, registeredOnly, boolText(registeredOnly));
}

unsigned int QuorixSettings::getLMSAdminWizardIndex() const
{
    return value(KeyLMSAdminWizardIndex).toUInt();
}

void QuorixSettings::setLMSAdminWizardIndex(unsigned int index)
{
    store(KeyLMSAdminWizardIndex, index, QString::number(index));
}

int QuorixSettings::getLMSRegStudentsDetails() const
{
    return value(KeyClassRegistrationDetails).toInt();
}

void QuorixSettings::setLMSRegFlags(int const &flags)
{
    // Flag 1 is written as Name and 2 as ID; any other number, among them the default 3, is
    // written as NameAndID. The import entry turns these words into 1, 2 and 3 again.
    QString flagText = QStringLiteral("NameAndID");
    if (flags == 1)
        flagText = QStringLiteral("Name");
    else if (flags == 2)
        flagText = QStringLiteral("ID");
    store(KeyClassRegistrationDetails, flags, flagText);
}

int QuorixSettings::getLMSRegSeconds() const
{
    return value(KeyClassRegistrationSeconds).toInt();
}

void QuorixSettings::setLMSRegSeconds(int const &seconds)
{
    store(KeyClassRegistrationSeconds, seconds, QString::number(seconds));
}

bool QuorixSettings::getLMSRegStudentsDrop() const
{
    return value(KeyClassRegistrationStudents).toBool();
}

void QuorixSettings::setLMSRegStudentsDrop(bool const &drop)
{
    // True is written as Drop and false as Hold. The rule for this line matches these two
    // spellings exactly, capitals included.
    store(KeyClassRegistrationStudents, drop, drop ? QStringLiteral("Drop") : QStringLiteral("Hold"));
}

QString QuorixSettings::getCourseId() const
{
    return value(KeyCourseId).toString();
}

void QuorixSettings::setCourseId(QString courseId)
{
    store(KeyCourseId, courseId, courseId);
}

bool QuorixSettings::getUploadZeroAsZero() const
{
    return value(KeyUploadZeroAsZero).toBool();
}

void QuorixSettings::setUploadZeroAsZero(bool const &zeroAsZero)
{
    store(KeyUploadZeroAsZero, zeroAsZero, boolText(zeroAsZero));
}

bool QuorixSettings::getUploadAbsentAsZero() const
{
    return value(KeyUploadAbsentAsZero).toBool();
}

void QuorixSettings::setUploadAbsentAsZero(bool const &absentAsZero)
{
    store(KeyUploadAbsentAsZero, absentAsZero, boolText(absentAsZero));
}

bool QuorixSettings::getSkipNationalRegistrationSync() const
{
    return value(KeySkipNationalSync).toBool();
}

void QuorixSettings::setSkipNationalRegistrationSync(bool const &skip)
{
    store(KeySkipNationalSync, skip, boolText(skip));
}

// ---------------------------------------------------------------------------
// Flags

unsigned int QuorixSettings::getBaseFirmwareVersion() const
{
    // Read from the global map, which the constructor leaves empty, so the answer is 0 until a
    // version has been set.
    return m_globalValues.value(KeyBaseFirmwareVersion).toUInt();
}

void QuorixSettings::setBaseFirmwareVersion(unsigned int version)
{
    // Goes into the global maps instead of through store(). The version therefore appears in no
    // course file, and neither loading another course nor resetting the defaults changes it.
    m_globalValues.insert(KeyBaseFirmwareVersion, version);
    m_globalTexts.insert(KeyBaseFirmwareVersion, QString::number(version));
}

QString QuorixSettings::getLanguage() const
{
    return value(KeyLanguage).toString();
}

void QuorixSettings::setLanguage(QString const &language)
{
    store(KeyLanguage, language, language);
}

bool QuorixSettings::getShowLanguageSelection() const
{
    return value(KeyShowLanguageSelection).toBool();
}

void QuorixSettings::setShowLanguageSelection(bool show)
{
    store(KeyShowLanguageSelection, show, boolText(show));
}

bool QuorixSettings::getPreventAppNap() const
{
    return value(KeyPreventAppNap).toBool();
}

void QuorixSettings::setPreventAppNap(bool prevent, bool /*unused*/)
{
    // Only the first argument has an effect; the second is accepted and ignored, so passing true
    // or false there makes no difference.
    store(KeyPreventAppNap, prevent, boolText(prevent));
}

bool QuorixSettings::getNetworkCheckDuringPolling() const
{
    return value(KeyCheckNetworkInPolling).toBool();
}

bool QuorixSettings::getIgnoreRegSslError() const
{
    return value(KeyIgnoreRegSslError).toBool();
}

void QuorixSettings::setIgnoreRegSslError(bool const &ignore)
{
    store(KeyIgnoreRegSslError, ignore, boolText(ignore));
}

bool QuorixSettings::getLongAnswerPolling() const
{
    return value(KeyLongAnswerPolling).toBool();
}

void QuorixSettings::setLongAnswerPolling(bool const &longAnswer)
{
    store(KeyLongAnswerPolling, longAnswer, boolText(longAnswer));
}

bool QuorixSettings::getMcPollingOnly() const
{
    return value(KeyMcPollingOnly).toBool();
}

void QuorixSettings::setMcPollingOnly(bool const &mcOnly)
{
    // This flag, the mobile tab and the frequency check below have no name in linking(), so
    // exportCSVconfigFile() passes over their texts and they last only as long as this object.
    // defaultSettingsValues() does not touch them either, so a change of course keeps them.
    store(KeyMcPollingOnly, mcOnly, boolText(mcOnly));
}

bool QuorixSettings::getMobileTab() const
{
    return value(KeyMobileTab).toBool();
}

void QuorixSettings::setMobileTab(bool const &mobileTab)
{
    store(KeyMobileTab, mobileTab, boolText(mobileTab));
}

bool QuorixSettings::getCheckFreqInUse() const
{
    return value(KeyCheckFreqInUse).toBool();
}

void QuorixSettings::setCheckFreqInUse(bool const &check)
{
    store(KeyCheckFreqInUse, check, boolText(check));
}

bool QuorixSettings::getSelfPacedProgressAlertShow() const
{
    return value(KeySelfPacedProgressAlertShow).toBool();
}

// ---------------------------------------------------------------------------
// Named values

QString QuorixSettings::getCourseName() const
{
    // Empty until a course folder has been accepted, because the name is derived from the folder
    // in setCurrentCoursePath().
    return m_publicValues.value(GENERAL_SETTING_COURSE_NAME);
}

QString QuorixSettings::getSessionName() const
{
    return m_publicValues.value(SESSION_NAME);
}

void QuorixSettings::setSessionName(QString const &name)
{
    m_publicValues.insert(SESSION_NAME, name);
}

void QuorixSettings::reInit()
{
    // Renews the session name alone; the settings and the current course stay as they are.
    setSessionName(computeSessionName());
}

QString QuorixSettings::getCurrentCoursePath() const
{
    // Empty until setCurrentCoursePath() has accepted a folder. savePersistence() recognises the
    // missing course by this empty text.
    return m_privateValues.value(CURRENT_COURSE_PATH).toString();
}

// Looks only among the private named values, such as the window geometries and the course path.
// The name of a setting from the file, for example Timer, gives false even when that setting has a
// value.
bool QuorixSettings::isSet(QString const &name) const
{
    return m_privateValues.contains(name);
}

QByteArray QuorixSettings::getGeometry(QString name) const
{
    // A name without an entry gives an empty array; isSet() tells that apart from a geometry that
    // was stored empty.
    return m_privateValues.value(name).toByteArray();
}

void QuorixSettings::setGeometry(QString name, QByteArray geometry)
{
    // Only the four window names are accepted and any other is dropped silently. The map also
    // holds the course path and the display periods, which a wrong name could otherwise overwrite.
    if (name == WIDGET_QUORIX_GEOMETRY || name == WIDGET_SETTINGS_GEOMETRY || name == WIDGET_STATUS_GEOMETRY
        || name == WIDGET_BARCHART_GEOMETRY)
        m_privateValues.insert(name, geometry);
}

unsigned int QuorixSettings::getDefaultGridNumber() const
{
    return m_privateValues.value(WIDGET_BARCHART_DEFAULT_NUMBER_OF_GRIDS).toUInt();
}

unsigned int QuorixSettings::getScanFrequenciesTimeOut() const
{
    return m_scanFrequenciesTimeOut;
}

// ---------------------------------------------------------------------------
// Defaults, rules and names

void QuorixSettings::defaultSettingsValues()
{
    // Nearly everything goes through the setters, so that value and text are produced as a pair
    // and the timer mode follows the timer. A new course setting needs a line here, or it keeps
    // the value of the course before when a folder without a settings file is opened.
    setTimerTime(0u);
    setInstructorRemoteId(QString());
    setFrequencies(QLatin1Char('A'), QLatin1Char('A'));
    setFreqAlert(0);
    setSessionPoints(false);
    setMaxPoints(1.0f);
    setParticipationScore(1.0f);
    setPerformanceParticipation(0.0f);
    setPerformanceScore(1.0f);
    setChartColor(true);
    // This is the stored index, which the dialog shows as number 2.
    setParticipationRequirement(1);
    setMcBaseDisplay(0);
    setMcDetail(2);
    setNumBaseDisplayIdx(0);
    setNumSecVal(2);
    setNumTopVal(2);
    setAlphaBaseDisplayIdx(0);
    setAlphaSecVal(2);
    setAlphaTopVal(2);
    setToolBarTop(100);
    setToolBarLeft(200);
    setBarChartWidth(700);
    setBarChartHeight(400);
    store(KeyWelcomeMessage, QString(), QString());
    setChartType(true);
    // The three precision and bin defaults are written with their offsets, 8 as 7, 5 as 2 and 16
    // as 15, and each of these texts is accepted when read back.
    setNumericPrecision(8);
    setNumBins(5);
    setShowMeanAndStd(false);
    setAlphaPrecision(16);
    store(KeyWebCode, QString(), QString());
    setLMSOnlyRegistered(false);
    setLMSAdminWizardIndex(0);
    // Any flag other than 1 and 2 stands for name and ID together; 3 is also the number the import
    // entry uses for that text.
    setLMSRegFlags(3);
    setLMSRegSeconds(30);
    setLMSRegStudentsDrop(false);
    setToolBarSize(true);
    store(KeyLanguage, QString(), QString());
    setShowLanguageSelection(false);
    setPreventAppNap(true, false);
    setIgnoreRegSslError(false);
    setLongAnswerPolling(false);
    store(KeyCourseId, QString(), QString());
    setChartShowRegisteredRemoteOnly(false);
    setNumSort(0);
    setUploadZeroAsZero(false);
    setUploadAbsentAsZero(false);
    setSkipNationalRegistrationSync(false);

    inspect();
}

void QuorixSettings::defaultGlobalSettingsValues()
{
    setBaseFirmwareVersion(0);
}

// Connects key, file name and rule for each setting that may stand in a file. A key left out here
// is held in memory but is neither exported nor recognised on reading. The rules are local objects
// and the rows only point at them, which is enough because initialize() copies each rule into
// m_rules before this method returns.
void QuorixSettings::linking()
{
    m_privateValues.insert(BASE_LCDSCREEN_DEFAULTPERIODUPDATE, kDefaultLcdUpdatePeriodMs);
    m_privateValues.insert(BASE_LCDSCREEN_VOTEPERIODUPDATE, kVoteLcdUpdatePeriodMs);

    // The patterns need no anchors, since validate() uses exactMatch() and the whole text has to
    // fit. It also tries the text in lower case, so "TRUE" passes the rule for true and false,
    // while words with capitals in a case-sensitive rule, such as Up or English, must be spelled
    // exactly.
    const auto rx = [](const QString &pattern, Qt::CaseSensitivity cs = Qt::CaseSensitive) {
        return QRegExp(pattern, cs, QRegExp::RegExp);
    };
    const QRegExp timerMode = rx(QStringLiteral("Up|Down"));
    // Two or more minute digits: a timer of 100 minutes or more reads back too.
    const QRegExp timer = rx(QStringLiteral("\\d\\d+:\\d\\d"));
    // Exactly eight hexadecimal digits in either case; setInstructorRemoteId() turns the letters
    // into capitals.
    const QRegExp remote = rx(QStringLiteral("[0-9A-Fa-f]{8,8}"));
    const QRegExp frequency = rx(QStringLiteral("[a-dA-D]"));
    // One digit with an optional minus. This is wider than the alerts that exist, so the import
    // entry looks the number up again and turns down one such as 7.
    const QRegExp freqAlert = rx(QStringLiteral("-?\\d"));
    const QRegExp sessionPoints = rx(QStringLiteral("(Max|Sum)"), Qt::CaseInsensitive);
    const QRegExp resultsMc = rx(QStringLiteral("(Color|MonoChrome)"), Qt::CaseInsensitive);
    const QRegExp oneDigit = rx(QStringLiteral("\\d"));
    const QRegExp baseMc = rx(QStringLiteral("(num|perc|numandperc)"));
    const QRegExp zeroToTwo = rx(QStringLiteral("[0-2]"));
    const QRegExp numOrPerc = rx(QStringLiteral("(num|perc)"));
    const QRegExp zeroToFour = rx(QStringLiteral("[0-4]"));
    const QRegExp digits = rx(QStringLiteral("\\d+"));
    // Positions may be negative (a screen left of or above the primary one) and must read back.
    const QRegExp position = rx(QStringLiteral("-?\\d+"));
    // escape() guards characters such as + and ? but leaves the minus alone, so 0-9 and A-Z remain
    // ranges, while the last minus stands for itself. Up to eight of these characters pass, and so
    // does an empty text, which lets a file clear the message.
    const QRegExp welcome =
        rx(QStringLiteral("[") + QRegExp::escape(QStringLiteral("0-9A-Z +=?_-")) + QStringLiteral("]{0,8}"));
    const QRegExp numSort = rx(QStringLiteral("(SortByPopular|SortInNumeric)"));
    const QRegExp resultsNum = rx(QStringLiteral("(distributed|categorized)"), Qt::CaseInsensitive);
    // These are precisions less one, so the range stands for 1 to 8.
    const QRegExp numSig = rx(QStringLiteral("[0-7]"));
    const QRegExp numBins = rx(QStringLiteral("([0-7])"));
    const QRegExp trueFalse = rx(QStringLiteral("(true|false)"));
    const QRegExp anyText = rx(QStringLiteral(".+"));
    const QRegExp cms = rx(QStringLiteral("(General|ANGEL|CANVAS|D2L|MOODLE|SAKAI|BB80|BB73|BB)"));
    const QRegExp regDetails = rx(QStringLiteral("(Name|ID|NameAndID)"));
    // One to three digits without a sign, hence 0 to 999.
    const QRegExp regSeconds = rx(QStringLiteral("\\d{1,3}"));
    const QRegExp regStudents = rx(QStringLiteral("(Hold|Drop)"));
    const QRegExp language = rx(QStringLiteral("(English|Portuguese)"));
    const QRegExp commandBarSize = rx(QStringLiteral("(normal|small)"));

    // Each row pairs a key with the name in the file and the rule its text must pass. The names
    // are references to the static constants, so a row follows a changed constant without being
    // edited.
    const struct
    {
        Key key;
        const QString &name;
        const QRegExp *rule;
    } links[] = {
        {KeyTimerMode, SESSION_SETTING_QUORIX_TIMER_MODE, &timerMode},
        {KeyTimer, SESSION_SETTING_QUORIX_TIMER_TIME, &timer},
        {KeyInstructorRemote, GENERAL_SETTING_INSTRUCTOR_QUORIX_ID, &remote},
        {KeyFrequency1, GENERAL_SETTING_FREQUENCY1, &frequency},
        {KeyFrequency2, GENERAL_SETTING_FREQUENCY2, &frequency},
        {KeyFrequencyAlert, GENERAL_SETTING_FREQUENCY_ALERT, &freqAlert},
        {KeySessionPoints, SESSION_SETTING_QUORIX_PERFORMANCE_SESSIONPOINTS, &sessionPoints},
        {KeyPerformanceMaxPoints, SESSION_SETTING_QUORIX_PERFORMANCE_MAXPOINTS, &decimalRegExp},
        {KeyParticipationPoints, SESSION_SETTING_QUORIX_PARTICIPATION_SCORE, &decimalRegExp},
        {KeyPerformanceAnyChoice, SESSION_SETTING_QUORIX_PERFORMANCE_ANYCHOICE, &decimalRegExp},
        {KeyPerformanceCorrectChoice, SESSION_SETTING_QUORIX_PERFORMANCE_CORRECTCHOICE, &decimalRegExp},
        {KeyResultsMC, WIDGET_BARCHART_COLOR, &resultsMc},
        {KeyParticipationRequirement, SESSION_SETTING_QUORIX_PARTICIPATION_REQUIREMENT, &oneDigit},
        {KeyBaseMc, SESSION_SETTING_QUORIX_BASEDISPLAY_MC, &baseMc},
        {KeyBaseMultiple, SESSION_SETTING_QUORIX_BASEDISPLAY_MC_DETAIL, &zeroToTwo},
        {KeyBaseNum, SESSION_SETTING_QUORIX_BASEDISPLAY_NUM, &numOrPerc},
        {KeyBaseNum2, SESSION_SETTING_QUORIX_BASEDISPLAY_NUM_SEC, &zeroToTwo},
        {KeyBaseNum1, SESSION_SETTING_QUORIX_BASEDISPLAY_NUM_TOP, &zeroToFour},
        {KeyBaseAlpha, SESSION_SETTING_QUORIX_BASEDISPLAY_ALPHA, &numOrPerc},
        {KeyBaseAlpha2, SESSION_SETTING_QUORIX_BASEDISPLAY_ALPHA_SEC, &zeroToTwo},
        {KeyBaseAlpha1, SESSION_SETTING_QUORIX_BASEDISPLAY_ALPHA_TOP, &zeroToFour},
        {KeyCommandBarTop, WIDGET_QUORIX_TOP, &position},
        {KeyCommandBarLeft, WIDGET_QUORIX_LEFT, &position},
        {KeyGraphWidth, WIDGET_CHART_WIDTH, &digits},
        {KeyGraphHeight, WIDGET_CHART_HEIGHT, &digits},
        {KeyGraphTop, WIDGET_CHART_TOP, &position},
        {KeyGraphLeft, WIDGET_CHART_LEFT, &position},
        {KeyWelcomeMessage, GENERAL_SETTING_WELCOME, &welcome},
        {KeyResultsNum, WIDGET_BARCHART_TYPE, &resultsNum},
        {KeyNumSig, WIDGET_BARCHART_BARDETAIL, &numSig},
        {KeyNumBins, WIDGET_BARCHART_HISTODETAIL, &numBins},
        {KeyShowStandardDeviation, WIDGET_BARCHART_MEAN, &trueFalse},
        {KeyAlphaSig, WIDGET_BARCHART_ALPHASIG, &digits},
        {KeyCMS, LMS_TYPE, &cms},
        {KeyWebCode, LMS_WEB, &anyText},
        {KeyOnlyRegistered, LMS_ONLY_REG, &trueFalse},
        {KeyLMSAdminWizardIndex, LMS_ADMIN_WIZARD_INDEX, &digits},
        {KeyClassRegistrationDetails, LMS_REG, &regDetails},
        {KeyClassRegistrationSeconds, LMS_REG_SECONDS, &regSeconds},
        {KeyClassRegistrationStudents, LMS_REG_STUDENTS, &regStudents},
        {KeyCommandBarSize, WIDGET_COMMANDBARSIZE, &commandBarSize},
        {KeyBaseFirmwareVersion, BASEFIRMWAREVERSION, &digits},
        {KeyLanguage, GENERAL_SETTING_LANGUAGE, &language},
        {KeyShowLanguageSelection, GENERAL_SETTING_SHOW_LANGUAGE_SELECTION, &trueFalse},
        {KeyPreventAppNap, GENERAL_SETTING_PREVENT_APP_NAP, &trueFalse},
        {KeyCheckNetworkInPolling, CHECK_NETWORK_IN_POLLING, &trueFalse},
        {KeyIgnoreRegSslError, IGNORE_REG_SSL_ERROR, &trueFalse},
        {KeyLongAnswerPolling, LONG_ANSWER_POLLING, &trueFalse},
        {KeyCourseId, GENERAL_SETTING_COURSE_ID, &anyText},
        {KeyShowRegisteredRemoteOnly, WIDGET_BARCHART_SHOW_REGISTERED_REMOTE_ONLY, &trueFalse},
        // The sort order is written to the file, so it is read back as well.
        {KeyResultsNumSort, WIDGET_BARCHART_NUM_SORT, &numSort},
        {KeyUploadZeroAsZero, UPLOAD_ZERO_AS_ZERO, &trueFalse},
        {KeyUploadAbsentAsZero, UPLOAD_ABSENT_AS_ZERO, &trueFalse},
        {KeySelfPacedProgressAlertShow, SPP_SETTING_PROGRESS_ALERT_SHOW, &trueFalse},
        {KeySkipNationalSync, LMS_SKIP_NATIONAL_SYNC_FOR_LEFT_OVER_CLICKERS, &trueFalse},
    };
    for (const auto &link : links) {
        if (link.rule) {
            initialize(link.key, link.name, *link.rule);
        } else {
            m_keyToName.insert(link.key, link.name);
            m_nameToKey.insert(link.name, link.key);
        }
    }
}

void QuorixSettings::initialize(int const &key, QString const &name, QRegExp const &rule)
{
    // The three maps must be filled in step: the rule serves validate(), key to name serves the
    // exports, and name to key serves parseLine(). With one of them missing, a setting could be
    // written but not read, or the reverse.
    m_rules.insert(key, rule);
    m_keyToName.insert(key, name);
    m_nameToKey.insert(name, key);
}

bool QuorixSettings::validate(int key, QString const &text) const
{
    qCDebug(qxCategory) << key;
    qCDebug(qxCategory) << text;
    // A key without a rule is refused, so an unchecked text cannot reach an import entry.
    const auto rule = m_rules.constFind(key);
    if (rule == m_rules.constEnd())
        return false;
    // The course ID is accepted whatever it contains. Unlike its rule, this includes the empty
    // text, so a file with an empty ID clears the one from the course before.
    if (key == KeyCourseId)
        return true;
    return rule->exactMatch(text);
}

QStringList QuorixSettings::allKeys() const
{
    // Returns the names known from linking(), whether or not a value is stored for them. The
    // firmware version is among them although it is kept outside the course file; unknown names
    // picked up from a file are not.
    return m_nameToKey.keys();
}

// Writes the two maps that are indexed by name to the debug log. The keyed settings are not part
// of it, so a setting such as the timer will not be found in this dump.
void QuorixSettings::inspect() const
{
    qCDebug(qxCategory) << "****** Settings dump ******************";
    qCDebug(qxCategory) << "#### PUBLIC ####";
    qCDebug(qxCategory) << m_publicValues.keys();
    for (auto it = m_publicValues.constBegin(); it != m_publicValues.constEnd(); ++it)
        qCDebug(qxCategory).noquote() << it.key() + QStringLiteral(": ") + it.value();
    qCDebug(qxCategory) << "#### PRIVATE ####";
    qCDebug(qxCategory) << m_privateValues.keys();
    for (auto it = m_privateValues.constBegin(); it != m_privateValues.constEnd(); ++it)
        qCDebug(qxCategory).noquote() << it.key() + QStringLiteral(":") << it.value();
    qCDebug(qxCategory) << "***************************************";
}

// ---------------------------------------------------------------------------
// Settings file

QString QuorixSettings::settingsFilePath(const QString &coursePath) const
{
    // For the course folder /courses/Biology this gives /courses/Biology/SessionData/config.csv.
    // The SessionData folder has to exist already, as neither loading nor saving creates it.
    return coursePath + QLatin1Char('/') + m_folderName + QLatin1Char('/') + m_fileName;
}

QString QuorixSettings::csvLine(const QString &name, const QString &text)
{
    // Makes one line of the form that the line rule expects, for example "NumBins","2" followed by
    // a newline. An empty text gives two quotes, which still counts as a line with a value part.
    return QLatin1Char('"') + name + QStringLiteral("\",\"") + text + QStringLiteral("\"\n");
}

void QuorixSettings::setCurrentCoursePath(QString const &path)
{
    qCDebug(qxCategory) << "course path:" << path;

    // A missing folder keeps the current course; ending the whole application
    // over a wrong folder would lose the running session.
    if (path.isEmpty() || !QFileInfo(path).isDir()) {
        qCDebug(qxCategory) << "Ops: it seems that the selected folder doesn't exist!";
        return;
    }

    // Path and course name are set before the file is read. loadConfig() emits
    // settingsUpdatedSignal at its end, and a receiver that asks for the course then must already
    // get the new one.
    m_privateValues.insert(CURRENT_COURSE_PATH, path);

    // Takes what follows the last slash: /courses/Biology gives Biology. Without a slash
    // lastIndexOf() returns -1, so the cut starts at 0 and the whole text is the name.
    const QString courseName = path.mid(path.lastIndexOf(QLatin1Char('/')) + 1);
    qCDebug(qxCategory) << "course name:" << courseName;
    m_publicValues.insert(GENERAL_SETTING_COURSE_NAME, courseName);

    // The file is only named here; loadConfig() opens and closes it.
    QFile file(settingsFilePath(path));
    if (file.exists()) {
        qCDebug(qxCategory) << "Configuration file found!";
        loadConfig(file);
    } else {
        // A course without a file starts from the defaults, and no update signal is sent on this
        // path. The file comes into being with the first successful save.
        defaultSettingsValues();
    }
}

bool QuorixSettings::loadConfig(QFile &file)
{
    // If the file cannot be opened, nothing is changed and no signal is sent, so the settings in
    // force stay valid.
    if (!file.open(QIODevice::ReadOnly))
        return false;

    while (!file.atEnd()) {
        // The file is read as bytes without newline translation, so both line endings are removed
        // by hand, first the newline and then a carriage return. With the carriage return left in,
        // the text would fail its rule. A last line without a newline works too.
        QByteArray raw = file.readLine();
        if (raw.endsWith('\n'))
            raw.chop(1);
        if (raw.endsWith('\r'))
            raw.chop(1);
        // Lines take effect one by one, in file order and on top of the values in force. A refused
        // line does not stop the rest, and of two valid lines for one setting the later wins.
        parseLine(QString::fromUtf8(raw));
    }

    qCDebug(qxCategory) << "END PARSING CONFIG.CSV FILE";
    file.close();
    // Sent once after the last line, so receivers see the complete set and not a half-loaded one.
    // It is sent even when some lines were refused.
    emit settingsUpdatedSignal(true, false);
    return true;
}

void QuorixSettings::parseLine(const QString &line)
{
    qCDebug(qxCategory) << line;
    // The name must be in quotes and consist of word characters; the quotes around the value are
    // optional, so "NumBins",2 is accepted as well. Blank lines and lines without a value part end
    // here.
    if (!m_lineRule.exactMatch(line)) {
        qCDebug(qxCategory) << "line not matched";
        return;
    }
    qCDebug(qxCategory) << "MATCHED!";

    // "NumBins","2" is split at the comma into two parts, and removing the quotes leaves NumBins
    // and 2. value() is used instead of an index because it gives an empty text for a part that is
    // not there.
    QStringList parts = line.split(QLatin1Char(','), Qt::KeepEmptyParts);
    for (QString &part : parts)
        part.remove(QLatin1Char('"'));
    const QString name = parts.value(0);
    const QString text = parts.value(1);

    const auto known = m_nameToKey.constFind(name);
    if (known == m_nameToKey.constEnd()) {
        qCDebug(qxCategory) << "setting not recognized";
        qCDebug(qxCategory) << "setting" << name << "not in parse";
        // An unknown setting is kept as a named value and so goes back into the file on the next
        // save instead of being lost. The course and session names are left out, because a file
        // copied from another course would otherwise replace the current ones.
        if (name != GENERAL_SETTING_COURSE_NAME && name != SESSION_NAME)
            m_publicValues.insert(name, text);
        return;
    }

    const int key = known.value();
    // The second try in lower case is only a test: the import entry receives the text as it was
    // written. That is why the entries for flags and words lower the text themselves before
    // comparing.
    if (!validate(key, text) && !validate(key, text.toLower())) {
        qCDebug(qxCategory) << "Validation KO";
        return;
    }

    // The entry calls the setter, which builds the text anew, so "TRUE" in a file becomes "true"
    // at the next save. A key with a rule but no entry would be accepted here and have no effect.
    const auto applier = importTable().constFind(key);
    if (applier != importTable().constEnd())
        (*applier)(*this, text);
}

// How an accepted text from the file is applied to its setting.
const QMap<int, QuorixSettings::Applier> &QuorixSettings::importTable()
{
    // Built once, on the first call, and shared by all objects; each entry therefore gets the
    // object to change as an argument. The entries rely on validate() having passed and do not
    // repeat its checks.
    static const QMap<int, Applier> table = [] {
        QMap<int, Applier> t;
        // Only "Up" acts, by setting the timer to zero. "Down" needs nothing, since the Timer line
        // carries the time and setting it selects the mode as well.
        t[KeyTimerMode] = [](QuorixSettings &s, const QString &v) {
            if (v == QLatin1String("Up"))
                s.setTimerTime(0u);
        };
        t[KeyTimer] = [](QuorixSettings &s, const QString &v) { s.setTimerTime(v); };
        t[KeyInstructorRemote] = [](QuorixSettings &s, const QString &v) { s.setInstructorRemoteId(v); };
        // Reading the first character without a length check is possible because the frequency
        // rule lets through exactly one letter.
        t[KeyFrequency1] = [](QuorixSettings &s, const QString &v) { s.setFrequency1(v.at(0)); };
        t[KeyFrequency2] = [](QuorixSettings &s, const QString &v) { s.setFrequency2(v.at(0)); };
        t[KeyFrequencyAlert] = [](QuorixSettings &s, const QString &v) {
            // File number -> stored alert.
            static const QMap<int, unsigned int> alerts = {{-1, 4}, {0, 0}, {1, 3}, {2, 2}, {3, 1}};
            bool ok = false;
            const int n = v.toInt(&ok);
            // Looks up the inverse of the texts in setFreqAlert(): 3 in the file is alert 1, and
            // -1 is alert 4. A digit that passes the rule but stands for no alert leaves the
            // setting unchanged.
            const auto alert = alerts.constFind(n);
            if (!ok || alert == alerts.constEnd()) {
                qCDebug(qxCategory) << "convertion to int not successfully";
                return;
            }
            s.setFreqAlert(alert.value());
        };
        t[KeySessionPoints] = [](QuorixSettings &s, const QString &v) {
            s.setSessionPoints(v.toLower() == QLatin1String("max"));
        };
        t[KeyPerformanceMaxPoints] = [](QuorixSettings &s, const QString &v) { s.setMaxPoints(v.toFloat()); };
        t[KeyParticipationPoints] = [](QuorixSettings &s, const QString &v) { s.setParticipationScore(v.toFloat()); };
        t[KeyPerformanceAnyChoice] = [](QuorixSettings &s, const QString &v) {
            s.setPerformanceParticipation(v.toFloat());
        };
        t[KeyPerformanceCorrectChoice] = [](QuorixSettings &s, const QString &v) {
            s.setPerformanceScore(v.toFloat());
        };
        t[KeyResultsMC] = [](QuorixSettings &s, const QString &v) {
            s.setChartColor(v.toLower() == QLatin1String("color"));
        };
        // The file holds the stored index and not the number from the dialog, so the plain setter
        // is the right one here.
        t[KeyParticipationRequirement] = [](QuorixSettings &s, const QString &v) {
            s.setParticipationRequirement(v.toUInt());
        };
        t[KeyBaseMc] = [](QuorixSettings &s, const QString &v) {
            const QString l = v.toLower();
            // The rule admits just three words, so what is neither num nor perc is numandperc,
            // mode 2.
            s.setMcBaseDisplay(l == QLatin1String("num") ? 0u : l == QLatin1String("perc") ? 1u : 2u);
        };
        // From here to the top settings the file holds an index, hence the setters that take one.
        // The same text "2" means 10 for the detail and 3 for BaseNum1; a setter that takes the
        // value would store something else.
        t[KeyBaseMultiple] = [](QuorixSettings &s, const QString &v) { s.setMcDetailParse(v.toUInt()); };
        t[KeyBaseNum] = [](QuorixSettings &s, const QString &v) { s.setNumBaseDisplayVal(v); };
        t[KeyBaseAlpha] = [](QuorixSettings &s, const QString &v) { s.setAlphaBaseDisplayVal(v); };
        t[KeyBaseNum2] = [](QuorixSettings &s, const QString &v) { s.setNumSecIdx(v.toUInt()); };
        t[KeyBaseAlpha2] = [](QuorixSettings &s, const QString &v) { s.setAlphaSecIdx(v.toUInt()); };
        t[KeyBaseNum1] = [](QuorixSettings &s, const QString &v) { s.setNumTopIdx(v.toUInt()); };
        t[KeyBaseAlpha1] = [](QuorixSettings &s, const QString &v) { s.setAlphaTopIdx(v.toUInt()); };
        t[KeyCommandBarTop] = [](QuorixSettings &s, const QString &v) { s.setToolBarTop(v.toInt()); };
        t[KeyCommandBarLeft] = [](QuorixSettings &s, const QString &v) { s.setToolBarLeft(v.toInt()); };
        t[KeyGraphWidth] = [](QuorixSettings &s, const QString &v) { s.setBarChartWidth(v.toInt()); };
        t[KeyGraphHeight] = [](QuorixSettings &s, const QString &v) { s.setBarChartHeight(v.toInt()); };
        t[KeyGraphTop] = [](QuorixSettings &s, const QString &v) { s.setBarChartTop(v.toInt()); };
        t[KeyGraphLeft] = [](QuorixSettings &s, const QString &v) { s.setBarChartLeft(v.toInt()); };
        // The free texts are stored as they came, with the same text for the value and for the
        // file.
        t[KeyWelcomeMessage] = [](QuorixSettings &s, const QString &v) { s.store(KeyWelcomeMessage, v, v); };
        t[KeyWebCode] = [](QuorixSettings &s, const QString &v) { s.store(KeyWebCode, v, v); };
        t[KeyLanguage] = [](QuorixSettings &s, const QString &v) { s.store(KeyLanguage, v, v); };
        t[KeyCourseId] = [](QuorixSettings &s, const QString &v) { s.store(KeyCourseId, v, v); };
        t[KeyResultsNum] = [](QuorixSettings &s, const QString &v) {
            s.setChartType(v.toLower() == QLatin1String("categorized"));
        };
        // Adds the 1 that setNumericPrecision() took off, so "7" gives precision 8.
        t[KeyNumSig] = [](QuorixSettings &s, const QString &v) { s.setNumericPrecision(unsigned(v.toInt() + 1)); };
        t[KeyNumBins] = [](QuorixSettings &s, const QString &v) {
            const int n = v.toInt();
            // Adds the 3 that setNumBins() took off: "2" gives 5 bins and "7" gives 10.
            s.setNumBins(n >= 0 && n <= 7 ? unsigned(n + 3) : 5u);
        };
        t[KeyAlphaSig] = [](QuorixSettings &s, const QString &v) {
            // A text too long for an int reads as 0, hence precision 1.
            const int n = v.toInt();
            // "15" gives precision 16. A larger number, which the rule of plain digits lets
            // through, falls back to 8: "20" is read as precision 8.
            s.setAlphaPrecision(n >= 0 && n <= 15 ? unsigned(n + 1) : 8u);
        };
        t[KeyShowStandardDeviation] = [](QuorixSettings &s, const QString &v) {
            s.setShowMeanAndStd(v.toLower() == kTrueText);
        };
        t[KeyShowLanguageSelection] = [](QuorixSettings &s, const QString &v) {
            s.setShowLanguageSelection(v.toLower() == kTrueText);
        };
        t[KeyPreventAppNap] = [](QuorixSettings &s, const QString &v) {
            s.setPreventAppNap(v.toLower() == kTrueText, false);
        };
        t[KeyOnlyRegistered] = [](QuorixSettings &s, const QString &v) {
            s.setLMSOnlyRegistered(v.toLower() == kTrueText);
        };
        t[KeyIgnoreRegSslError] = [](QuorixSettings &s, const QString &v) {
            s.setIgnoreRegSslError(v.toLower() == kTrueText);
        };
        t[KeyLongAnswerPolling] = [](QuorixSettings &s, const QString &v) {
            s.setLongAnswerPolling(v.toLower() == kTrueText);
        };
        t[KeyShowRegisteredRemoteOnly] = [](QuorixSettings &s, const QString &v) {
            s.setChartShowRegisteredRemoteOnly(v.toLower() == kTrueText);
        };
        t[KeyResultsNumSort] = [](QuorixSettings &s, const QString &v) {
            // Compared without lowering the text, since the rule for the sort order accepts only
            // the exact spelling.
            s.setNumSort(v == QLatin1String("SortInNumeric") ? 1u : 0u);
        };
        t[KeyUploadZeroAsZero] = [](QuorixSettings &s, const QString &v) {
            s.setUploadZeroAsZero(v.toLower() == kTrueText);
        };
        t[KeyUploadAbsentAsZero] = [](QuorixSettings &s, const QString &v) {
            s.setUploadAbsentAsZero(v.toLower() == kTrueText);
        };
        t[KeySkipNationalSync] = [](QuorixSettings &s, const QString &v) {
            s.setSkipNationalRegistrationSync(v.toLower() == kTrueText);
        };
        t[KeyLMSAdminWizardIndex] = [](QuorixSettings &s, const QString &v) { s.setLMSAdminWizardIndex(v.toUInt()); };
        t[KeyClassRegistrationDetails] = [](QuorixSettings &s, const QString &v) {
            const QString l = v.toLower();
            // NameAndID is neither of the two short words and so becomes 3, the number that
            // setLMSRegFlags() writes as NameAndID.
            s.setLMSRegFlags(l == QLatin1String("name") ? 1 : l == QLatin1String("id") ? 2 : 3);
        };
        t[KeyClassRegistrationSeconds] = [](QuorixSettings &s, const QString &v) { s.setLMSRegSeconds(v.toInt()); };
        t[KeyClassRegistrationStudents] = [](QuorixSettings &s, const QString &v) {
            // The rule leaves only Hold and Drop, so whatever is not hold means drop.
            s.setLMSRegStudentsDrop(v.toLower() != QLatin1String("hold"));
        };
        t[KeyCommandBarSize] = [](QuorixSettings &s, const QString &v) {
            s.setToolBarSize(v.toLower() != QLatin1String("small"));
        };
        // These names are known, so their lines are not kept as unknown settings, but reading one
        // changes no setting. The firmware version belongs to the global maps and is not taken
        // from a course file.
        t[KeyCMS] = [](QuorixSettings &, const QString &) {};
        t[KeySelfPacedProgressAlertShow] = [](QuorixSettings &, const QString &) {};
        t[KeyBaseFirmwareVersion] = [](QuorixSettings &, const QString &) {
            qCDebug(qxCategory) << "Setting 2.0 not in enum";
        };
        t[KeyCheckNetworkInPolling] = [](QuorixSettings &, const QString &) {
            qCDebug(qxCategory) << "Setting 2.0 not in enum";
        };
        return t;
    }();
    return table;
}

QString QuorixSettings::exportCSVconfigFile() const
{
    QString csv;
    for (auto it = m_texts.constBegin(); it != m_texts.constEnd(); ++it) {
        // A text whose key has no name in linking() is passed over, so settings meant for memory
        // only stay out of the file.
        const auto name = m_keyToName.constFind(it.key());
        if (name != m_keyToName.constEnd())
            csv += csvLine(name.value(), it.value());
    }
    // Adds the named values after the keyed ones: the course name, the session name and any
    // unknown settings kept by parseLine(). The first two are for whoever reads the file, as
    // loading skips them.
    for (auto it = m_publicValues.constBegin(); it != m_publicValues.constEnd(); ++it)
        csv += csvLine(it.key(), it.value());
    qCDebug(qxCategory) << csv;
    return csv;
}

bool QuorixSettings::savePersistence(QString const &coursePath)
{
    // Without a course the path would point at the root of the file system.
    if (coursePath.isEmpty()) {
        qCDebug(qxCategory) << "no course path: course settings not saved";
        return false;
    }

    // Written beside the old file and renamed over it, so a crash or a full disk mid-write
    // leaves the previous settings in place instead of an empty or cut-off file.
    QSaveFile file(settingsFilePath(coursePath));
    // In a folder where no temporary file can be created, this allows writing straight into the
    // settings file. Saving then still works, but the protection by renaming does not apply in
    // that case.
    file.setDirectWriteFallback(true);
    // Opening fails when the SessionData folder does not exist. Nothing has been written by then,
    // so false is returned without further clean-up.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Text))
        return false;
    // The whole content is built as UTF-8 first, the encoding loadConfig() expects, so that the
    // number of bytes written can be compared with its size.
    const QByteArray bytes = exportCSVconfigFile().toUtf8();
    // commit() does not report a failed flush of the buffered text, so flush first and check.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        qCDebug(qxCategory) << "course settings not fully written:" << file.errorString();
        // Gives up the new content, so the incomplete text is not renamed over the earlier file.
        file.cancelWriting();
        return false;
    }
    // The new file takes the place of the old one only here. Leaving out this call would drop
    // everything written, although the writes themselves succeeded.
    if (!file.commit()) {
        qCDebug(qxCategory) << "course settings not fully written:" << file.errorString();
        return false;
    }
    return true;
}

void QuorixSettings::saveToDisk()
{
    // Saves to the course opened last and drops the result. Without a course the path is empty and
    // nothing is written; a caller that has to know about a failure should use savePersistence().
    savePersistence(getCurrentCoursePath());
}

QString QuorixSettings::exportCSVGlobalConfigFile() const
{
    QString csv;
    // Uses the same line form as the course file, with the names from linking(). The text is empty
    // until a global value has been set.
    for (auto it = m_globalTexts.constBegin(); it != m_globalTexts.constEnd(); ++it)
        csv += csvLine(m_keyToName.value(it.key()), it.value());
    return csv;
}

bool QuorixSettings::saveGlobalPersistence(QString const & /*coursePath*/)
{
    return true;
}

// ---------------------------------------------------------------------------
// Signals

void QuorixSettings::settingsUpdated(bool bUpdateWebEnabled, bool bSaveButtonClicked)
{
    // Passes both flags on unchanged. loadConfig() emits the same signal itself, with true and
    // false.
    emit settingsUpdatedSignal(bUpdateWebEnabled, bSaveButtonClicked);
}

void QuorixSettings::emitSignalToMoveToolBar()
{
    emit resetLocationSignal();
}

void QuorixSettings::emitCourseNameEditedSignal(QString courseName)
{
    // Only announces the name. The stored course name does not change here; it follows the folder
    // in setCurrentCoursePath().
    emit onCourseNameEditedSignal(courseName);
}
