#include "ui/toolbar/clsMainToolbarWindow.h"

bool clsMainToolbarWindow::updatePresentGroupsCount()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

bool clsMainToolbarWindow::updateConfidenceRatingSummary(QString)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

bool clsMainToolbarWindow::updateVotes(QString, bool)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

void clsMainToolbarWindow::handleBeginQuizzingByType(int, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleBeginPreAuthoredQuizzingByType(int, bool, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleStopQuizzingQuestions()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleQuizzingQuestionStartConfirmation(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleQuizzingQuestionStopConfirmation(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSendGradeChangedSignalFromPusherEvent()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleCompareWindowClosed()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleQuizzingSetupCancelClicked()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleQuizzingV2SetupCancelClicked()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleQuizzingWithPreAuthoredSetupCancelClicked()
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleCreateQuizCompleted(bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleStartPreAuthoredQuizCompleted(bool, QString)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleSelectCaptureOrSecondFeatureFlagChanged(bool, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleAnswersReceived(QString, AnswerBody, QMap<QString, int>, QMap<QString, int>, QMap<QString, QString>)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleConfidenceRatingSummaryReceived(QString, ConfidenceRatingSummaryBody, QMap<QString, unsigned int>)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleAllQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double, double, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleAllQuestionsStarted(int, bool, QString, QJsonArray, QJsonArray, int, QString, int, double, double, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleQuestionDeletionStarted(clsQuestionResults *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleQuestionDeletionCompleted(clsQuestionResults *, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleEnterLeaveTargetGrading(bool, clsQuestionResults *)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleShowCompareWindow(int, bool)
{
    QX_TOOLBAR_NOT_BUILT();
}

void clsMainToolbarWindow::handleEnableStopQuizButton()
{
    QX_TOOLBAR_NOT_BUILT();
}

clsQuestionResults * clsMainToolbarWindow::findQuestionByQuestionId(QString, int *)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

clsQuestionResults * clsMainToolbarWindow::findQuizQuestionByImageId(QString, int *)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

clsQuestionResults * clsMainToolbarWindow::findQuizQuestionByQuestionId(QString, int *)
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}

bool clsMainToolbarWindow::isGroupsQuestion()
{
    QX_TOOLBAR_NOT_BUILT();
    return {};
}
