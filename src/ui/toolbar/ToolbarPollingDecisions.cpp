#include "ui/toolbar/ToolbarPollingDecisions.h"

#include "api/clsVellCourseSettings.h"
#include "util/qxlog.h"

#include <QStringList>

ToolbarPollingDecisions::Countdown ToolbarPollingDecisions::pollCountdown(const clsVellCourseSettings *courseSettings,
                                                                          bool menuCountdownOn)
{
    Countdown result;
    if (!courseSettings) {
        qCCritical(qxCategory).noquote() << "No class info";
        return result;
    }
    const bool courseDown =
        courseSettings->getPollingTimerType().compare(QStringLiteral("DOWN"), Qt::CaseInsensitive) == 0;
    if (courseDown != menuCountdownOn)
        qCDebug(qxCategory).noquote() << "Menu setting countdown=" << (menuCountdownOn ? "true" : "false")
                                      << "overrides course setting";
    result.on = menuCountdownOn;
    if (result.on) {
        result.seconds = courseSettings->m_pollingTimerSecs;
        if (result.seconds < 1) {
            qCWarning(qxCategory).noquote() << "No countdown set, using" << DEFAULT_COUNTDOWN_SECONDS;
            result.seconds = DEFAULT_COUNTDOWN_SECONDS;
        }
    }
    qCDebug(qxCategory).noquote() << "Course timer countdown:" << (result.on ? "true" : "false") << result.seconds;
    return result;
}

std::optional<int> ToolbarPollingDecisions::serverQuestionNumber(const QString &serverName)
{
    const QStringList parts = serverName.split(QLatin1Char(' '));
    if (!serverName.contains(QStringLiteral("Question ")) || parts.size() < 2
        || !parts.at(0).contains(QStringLiteral("Question"), Qt::CaseInsensitive))
        return std::nullopt;
    bool ok = false;
    const int number = parts.at(1).toInt(&ok, 10);
    if (!ok)
        return std::nullopt;
    return number;
}
