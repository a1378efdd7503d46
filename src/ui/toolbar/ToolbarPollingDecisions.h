#pragma once
// The two decisions a poll start takes from outside values, shared by every
// poll start of the class toolbar (own start, a poll started elsewhere) and
// open to the event toolbar: the countdown of the poll and the question
// number the cloud put in a question's name.

#include <QString>

#include <optional>

class clsVellCourseSettings;

class ToolbarPollingDecisions
{
public:
    // Seconds of a countdown whose course gives none.
    static constexpr int DEFAULT_COUNTDOWN_SECONDS = 30;

    struct Countdown
    {
        bool on = false;
        int seconds = 0;
    };

    // The settings menu's countdown option decides; the course's timer type
    // only changes the log. Without course settings (no class information)
    // the countdown is off. Logs the lines of the decision.
    static Countdown pollCountdown(const clsVellCourseSettings *courseSettings, bool menuCountdownOn);

    // N of a server name "Question N" (the first word "Question" in any case,
    // "Question " present with its case, N decimal); nothing otherwise.
    // The number may be below 1: the caller decides what such a number does.
    static std::optional<int> serverQuestionNumber(const QString &serverName);
};
