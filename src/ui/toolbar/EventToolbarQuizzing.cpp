#include "ui/toolbar/EventToolbar.h"

#include <QLabel>
#include <QString>

#include "api/clsQuestionTypes.h"
#include "api/clsVellCourseSession.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "util/qxlog.h"

// The quiz records, tallies, look-ups, deletion, target grading and the
// compare window are the toolbar base's; these are the event toolbar's own.

void EventToolbar::showTargetGradingCaption(const QString &caption)
{
    m_targetGradingLabel.setText(caption);
}

// The event toolbar holds back no grade redraws: nothing is pending.
void EventToolbar::handleSendGradeChangedSignalFromPusherEvent()
{
}

// A question started from the instructor web application: the toolbar
// starts the same type as if its own start had been pressed. Event polls are
// never anonymous, so the message's flag is only logged.
void EventToolbar::handleSessionQuestionEventReceived(QString sessionId, int questionType, bool isAnonymous)
{
    qCDebug(qxCategory).noquote() << "handleSessionQuestionEventReceived sessionId=" << sessionId
                                  << "questionType=" << questionType << "isAnonymous=" << isAnonymous;
    if (!isForRunningClassSession(sessionId, "handleSessionQuestionEventReceived"))
        return;
    const int inProgress = m_courseSession ? m_courseSession->inProgress() : 0;
    const bool questionOpen = m_courseSession && m_courseSession->inProgressQuestionType() != 0;
    if (inProgress == clsVellCourseSession::ACTIVITY_QUIZ && questionOpen)
        return;
    if (m_questionTypeCombo)
        m_questionTypeCombo->handleSetCurrent(clsQuestionTypes::pollQuestionTypeToKey(questionType));
    const bool pollRunning = inProgress == clsVellCourseSession::ACTIVITY_POLL && questionOpen;
    if (!pollRunning && m_displayMode != MODE_POLLING)
        enterToolbarDisplayMode(MODE_POLLING, false);
    handleToggleStartStopPolling(false, false);
}

