#include "ui/toolbar/EventToolbar.h"

#include "data/clsQuestionResults.h"
#include "implementations/Controller.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"

// The poll code itself is the toolbar base's; the event toolbar names its
// main buttons, keeps its polls named (never anonymous) and opens its quizzes.

namespace {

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

void EventToolbar::pollingQuizDisplayOpening(bool isSessionResumed)
{
    m_quizStartedForResumedSession = isSessionResumed;
}

void EventToolbar::handleQuizQuestionStopRequested(QString)
{
    // The event toolbar ends its quizzes from the quiz results; the class
    // session's notice needs nothing here.
}
