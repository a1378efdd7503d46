#include "ui/toolbar/clsMainToolbarWindow.h"

void clsMainToolbarWindow::setNetworkErrorDuringPolling()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleStartSession()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleCreateQuiz()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleStartQuizzingQuestions(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleQuizzingQuestionStartFailure(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleDeferredReturnToQuizzing()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePreAuthoredQuizStarted(int, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePreAuthoredQuizzingQuestions(bool, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleStopSession(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleBeginPolling()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleBeginPollingByType(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleContinuePollingByType()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleEndPolling()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleDeferredReturnToPolling()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePollQuestionStartConfirmation(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePollQuestionStopConfirmation(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePollingStartMC()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePollingStartMA()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePollingStartNumeric()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePollingStartSA()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePollingStartTarget()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePollingStop()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSelectNextQuestionType()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSelectPreviousQuestionType()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSelectNextQuestionOnResultsChart()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSelectPreviousQuestionOnResultsChart()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleHilightNextResponseOnResultsChart()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleHilightPreviousResponseOnResultsChart()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSelectNextCorrectAnswer()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleResultsButtonEnable(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleQuizzingResultsButtonEnable(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handlePollQuestionStopRequested(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleContinuePollQuestionStopRequested()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleQuizQuestionStopRequested(QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleConfidenceCountdownTimedout()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleGroupsModalClosed(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

clsQuestionResults * clsMainToolbarWindow::findQuestionByImageId(QString, int *)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::startPollByType(int)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::makePreviousQuestionInCloseState()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::adjustPollingActiveLabelsForGroupsQuestion()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::enableMainQuizButton()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::enableMainPollingButton()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::enableMainGroupsButton()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleToggleStartStopPolling(bool, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleToggleResultsChart()
{
    QX_TOOLBAR_NOT_BUILT();
}
