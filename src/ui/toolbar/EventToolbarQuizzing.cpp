#include "ui/toolbar/EventToolbar.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "api/clsVellCourseSettings.h"
#include "api/clsVellSocketJsonParser.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/customcontrols/clsVellTargetGrader.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/ToolbarQuestionRecordBuilder.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"
#include "util/clsUuid.h"
#include "util/globalAccessibility.h"
#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutexLocker>

bool EventToolbar::updatePresentGroupsCount()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

bool EventToolbar::updateConfidenceRatingSummary(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

bool EventToolbar::updateVotes(QString, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::handleBeginQuizzingByType(int, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleBeginPreAuthoredQuizzingByType(int, bool, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleStopQuizzingQuestions()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleQuizzingQuestionStartConfirmation(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleQuizzingQuestionStopConfirmation(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSendGradeChangedSignalFromPusherEvent()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleCompareWindowClosed()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleQuizzingSetupCancelClicked()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleQuizzingV2SetupCancelClicked()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleQuizzingWithPreAuthoredSetupCancelClicked()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleCreateQuizCompleted(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleStartPreAuthoredQuizCompleted(bool, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleSelectCaptureOrSecondFeatureFlagChanged(bool, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleAnswersReceived(QString, AnswerBody, QMap<QString, int>, QMap<QString, int>, QMap<QString, QString>)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleConfidenceRatingSummaryReceived(QString, ConfidenceRatingSummaryBody, QMap<QString, unsigned int>)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleAllQuestionsReceived(bool, QString, QJsonArray, int, QString, int, double, double, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleAllQuestionsStarted(int, bool, QString, QJsonArray, QJsonArray, int, QString, int, double, double, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleQuestionDeletionStarted(clsQuestionResults *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleQuestionDeletionCompleted(clsQuestionResults *, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleEnterLeaveTargetGrading(bool, clsQuestionResults *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleShowCompareWindow(int, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleEnableStopQuizButton()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

clsQuestionResults * EventToolbar::findQuestionByQuestionId(QString, int *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

clsQuestionResults * EventToolbar::findQuizQuestionByImageId(QString, int *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

clsQuestionResults * EventToolbar::findQuizQuestionByQuestionId(QString, int *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

bool EventToolbar::isGroupsQuestion()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}
