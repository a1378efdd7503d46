#include "ui/toolbar/EventToolbar.h"

#include "api/clsQuestionTypes.h"
#include "api/clsQuestionV8.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "capturecode/clsSelectCapture.h"
#include "data/clsQuestionResults.h"
#include "implementations/Controller.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/quiz/IQuickStartQuizWindow.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/quiz/QuickStartQuizCore.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/clsTopmostCustomTooltipWindow.h"
#include "ui/toolbar/ToolbarCountText.h"
#include "ui/toolbar/ToolbarPollingDecisions.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"
#include <QTimer>

void EventToolbar::setNetworkErrorDuringPolling()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleStartSession()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleCreateQuiz()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleStartQuizzingQuestions(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleQuizzingQuestionStartFailure(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleDeferredReturnToQuizzing()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePreAuthoredQuizStarted(int, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePreAuthoredQuizzingQuestions(bool, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleStopSession(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleBeginPolling()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleBeginPollingByType(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleContinuePollingByType()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleEndPolling()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleDeferredReturnToPolling()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePollQuestionStartConfirmation(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePollQuestionStopConfirmation(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePollingStartMC()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePollingStartMA()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePollingStartNumeric()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePollingStartSA()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePollingStartTarget()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePollingStop()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSelectNextQuestionType()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSelectPreviousQuestionType()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSelectNextQuestionOnResultsChart()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSelectPreviousQuestionOnResultsChart()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleHilightNextResponseOnResultsChart()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleHilightPreviousResponseOnResultsChart()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSelectNextCorrectAnswer()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleResultsButtonEnable(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleQuizzingResultsButtonEnable(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePollQuestionStopRequested(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleContinuePollQuestionStopRequested()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleQuizQuestionStopRequested(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleConfidenceCountdownTimedout()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleGroupsModalClosed(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

clsQuestionResults * EventToolbar::findQuestionByImageId(QString, int *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::startPollByType(int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::makePreviousQuestionInCloseState()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::adjustPollingActiveLabelsForGroupsQuestion()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::enableMainQuizButton()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::enableMainPollingButton()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::enableMainGroupsButton()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleToggleStartStopPolling(bool, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleToggleResultsChart()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}
