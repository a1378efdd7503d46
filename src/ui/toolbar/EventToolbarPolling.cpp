#include "ui/toolbar/EventToolbar.h"

#include "data/clsQuestionResults.h"
#include "implementations/Controller.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"

// The poll code itself is the toolbar base's; the event toolbar names its
// main buttons, keeps its polls named (never anonymous) and opens its quizzes.

namespace {

// The base's welcome text while a quiz runs.
const QString EventPollingWelcomeQuizzing = QStringLiteral("QUIZZING");
// Index of the polling button among the four main buttons.
constexpr int EventPollingMainPollingButtonIndex = 1;

} // namespace

clsMainToolbarSvgButton *EventToolbar::pollingMainPollingButton() const
{
    return m_svgButtonEvent[EventPollingMainPollingButtonIndex];
}

void EventToolbar::handleCreateQuiz()
{
    qCDebug(qxCategory).noquote() << "handleCreateQuiz";
    show();
    // The event toolbar's quick quiz carries no settings of its own.
    pollingCreateQuiz(0, QString(), 0, 0.0, 0.0, false);
}

void EventToolbar::pollingOpenEventQuiz(const char *functionName, bool isSessionResumed)
{
    qCDebug(qxCategory).noquote() << functionName;
    if (!isSessionResumed)
        pollingHoldQuizStopButton(functionName);
    m_quizStartedForResumedSession = isSessionResumed;
    enterToolbarDisplayMode(MODE_QUIZOPEN, false);
}

void EventToolbar::handleStartQuizzingQuestions(bool isSessionResumed)
{
    pollingOpenEventQuiz("handleStartQuizzingQuestions", isSessionResumed);
    handleBeginQuizzingByType(1, isSessionResumed);
    if (m_controller)
        m_controller->setWelcomeMessage(EventPollingWelcomeQuizzing);
}

void EventToolbar::handlePreAuthoredQuizzingQuestions(bool isSessionResumed, QString activityId)
{
    pollingOpenEventQuiz("handlePreAuthoredQuizzingQuestions", isSessionResumed);
    handleBeginPreAuthoredQuizzingByType(1, isSessionResumed, activityId);
}

void EventToolbar::handleQuizQuestionStopRequested(QString)
{
    // The event toolbar ends its quizzes from the quiz results; the class
    // session's notice needs nothing here.
}

clsQuestionResults *EventToolbar::findQuestionByImageId(QString imageId, int *index)
{
    for (int i = 0; i < m_questions.size(); ++i) {
        clsQuestionResults *record = m_questions.at(i);
        if (record && record->m_imageId == imageId) {
            if (index)
                *index = i;
            return record;
        }
    }
    qCWarning(qxCategory).noquote() << "findQuestionByImageId"
                                    << "no match for" << imageId << "out of:" << m_questions.size();
    return nullptr;
}
