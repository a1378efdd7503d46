// The countdown of a poll start and the number a server question name
// carries.

#include "api/clsVellCourseSettings.h"
#include "support/LogCapture.h"
#include "ui/toolbar/ToolbarPollingDecisions.h"

#include <gtest/gtest.h>

namespace {

// One row of the countdown table. The first three fields are the input; on and seconds are
// compared with the returned result, overrideLine and defaultWarning with the captured log.
struct PollingCountdownCase
{
    const char *timerType; // the course's raw timer setting
    int timerSeconds;
    bool menuOn;
    bool on;
    int seconds;
    const char *overrideLine; // empty: none
    bool defaultWarning;
};

TEST(PollingCountdown, MenuDecidesCourseOnlyChangesTheLog)
{
    // The menu alone decides on and off. With it on, 45 passes through, while 0 and -5 become 30
    // with a warning. With it off the seconds are 0, and a course value of 0 draws no warning
    // because no length is needed.
    const PollingCountdownCase cases[] = {
        {"COUNT_DOWN", 45, true, true, 45, "", false},
        {"COUNT_UP", 45, true, true, 45, "Menu setting countdown= true overrides course setting", false},
        {"COUNT_DOWN", 45, false, false, 0, "Menu setting countdown= false overrides course setting", false},
        {"COUNT_UP", 45, false, false, 0, "", false},
        {"COUNT_DOWN", 0, true, true, 30, "", true},
        {"COUNT_DOWN", -5, true, true, 30, "", true},
        {"COUNT_UP", 0, false, false, 0, "", false},
    };
    for (const PollingCountdownCase &c : cases) {
        SCOPED_TRACE(std::string(c.timerType) + " " + std::to_string(c.timerSeconds) + " menu "
                     + (c.menuOn ? "on" : "off"));
        clsVellCourseSettings settings;
        settings.m_pollingTimerType = QString::fromLatin1(c.timerType);
        settings.m_pollingTimerSecs = c.timerSeconds;
        LogCapture log(LogCapture::Typed);
        const auto result = ToolbarPollingDecisions::pollCountdown(&settings, c.menuOn);
        EXPECT_EQ(result.on, c.on);
        EXPECT_EQ(result.seconds, c.seconds);
        // The test looks at the first character, so an empty overrideLine means that neither form
        // of the override line may appear. The row "COUNT_UP" with the menu off is such a case:
        // both settings agree.
        EXPECT_EQ(log.anyContains(QStringLiteral("overrides course setting")), *c.overrideLine != '\0');
        if (*c.overrideLine) {
            EXPECT_TRUE(log.anyContains(QString::fromLatin1(c.overrideLine))) << log.lines().join('\n').toStdString();
        }
        EXPECT_EQ(log.contains(QtWarningMsg, QStringLiteral("No countdown set, using 30")), c.defaultWarning);
        // This line is expected in each row and carries the final values, not the raw setting: the
        // -5 row must log "true 30".
        EXPECT_TRUE(log.anyContains(
            QStringLiteral("Course timer countdown: %1 %2").arg(c.on ? "true" : "false").arg(c.seconds)));
    }
}

TEST(PollingCountdown, WithoutClassInfoItIsOffAndCritical)
{
    LogCapture log(LogCapture::Typed);
    // The menu asks for a countdown here, yet the null settings win: off, 0 seconds, and a
    // critical message where a missing length gives just a warning.
    const auto result = ToolbarPollingDecisions::pollCountdown(nullptr, true);
    EXPECT_FALSE(result.on);
    EXPECT_EQ(result.seconds, 0);
    EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("No class info")));
}

TEST(PollingServerQuestionNumber, ReadsOnlyTheQuestionNForm)
{
    // The optional keeps "no number" apart from numbers that are merely unusual: 0 and -1 are
    // returned as read, and judging them is left to the caller.
    const struct
    {
        const char *name;
        std::optional<int> number;
    } cases[] = {
        {"Question 3", 3},
        {"Question 12 extra words", 12},
        {"Question 0", 0},
        {"Question -1", -1},
        {"QUESTION Question 4", std::nullopt}, // second part is not a number
        {"MyQuestion 7", 7},                   // first part contains the word
        {"question 5", std::nullopt},          // "Question " is searched with its case
        {"Question", std::nullopt},
        {"Question five", std::nullopt},
        {"Question  5", std::nullopt}, // empty parts are kept
        {"Poll 5", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ToolbarPollingDecisions::serverQuestionNumber(QString::fromLatin1(c.name)), c.number);
    }
}

} // namespace
