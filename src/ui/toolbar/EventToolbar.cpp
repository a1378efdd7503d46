#include "ui/toolbar/EventToolbar.h"

#include "api/clsVellClassInfo.h"
#include "api/clsVellCourseSession.h"
#include "capturecode/CaptureController.h"
#include "capturecode/ScreenCaptureIndicator.h"
#include "capturecode/ScreenFlash.h"
#include "capturecode/clsSelectCapture.h"
#include "data/clsQuestionResults.h"
#include "implementations/Controller.h"
#include "implementations/screenshot/IScreenshot.h"
#include "platforms/PMNotifier.h"
#include "ui/clsAnimator.h"
#include "ui/clsMouseTracker.h"
#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/customcontrols/clsVellSizeGripper.h"
#include "ui/customcontrols/clsVellSvgButtonToolbar.h"
#include "ui/dlgConfirmResumeClassSession.h"
#include "ui/dlgEndClassSessionPrompt.h"
#include "ui/dlgErrorRetryOnTopStartPoll.h"
#include "ui/dlgFatalError.h"
#include "ui/groups/groupsModal.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/quiz/PreAuthoredQuizDialog.h"
#include "ui/quiz/PreAuthoredQuizSelection.h"
#include "ui/quiz/QuizSetup.h"
#include "ui/quiz/QuizWithPreAuthoredSetup.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsQuizV2ResultsWindow.h"
#include "ui/results/clsQuizWithPreAuthoredResultsWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsCompare.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/ToolbarCaptureIndicator.h"
#include "ui/toolbar/ToolbarCaptureSequence.h"
#include "ui/toolbar/ToolbarCaptureSource.h"
#include "ui/toolbar/ToolbarDisplayScaling.h"
#include "util/AnswerBody.h"
#include "util/ConfidenceRatingSummaryBody.h"
#include "util/clsLoggerLoggly.h"
#include "util/clsNetworkErrorManager.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"
#include "util/globalAccessibility.h"
#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QScreen>
#include <QVBoxLayout>

EventToolbar::EventToolbar(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                           IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent)
    : MainToolbarBase(actionList, controller, screenshot, designStyle, mainWindow, parent)
{
}

EventToolbar::~EventToolbar()
{
    // The session-message listener calls into this toolbar on its own thread.
    stopLiveEventPipelines();
}

bool EventToolbar::eventFilter(QObject *, QEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::keyPressEvent(QKeyEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::paintEvent(QPaintEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::resizeEvent(QResizeEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::closeEvent(QCloseEvent *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::init()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::initQuizResultWindow()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::cleanUpQuizResultWindow()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::cleanUp()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::cleanUpGroups()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::cleanUpEventsQr()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

int EventToolbar::getDisplayScalingFactorAndUpdateFontSize(int &, int &, int &, int &, int &, int &, int &, int &, int &, int &, int &, int &, int &)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::updateDisplayScalingFactorAndFontSize()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

clsUPixmap EventToolbar::dequeuePixmap()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::onSetUserId(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleTriggerScreenCaptureWarning()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleThemeChange(clsVellTheme *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePreScreenCapture(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleScreenCaptureAgain()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleScreenCapture(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handlePostScreenCapture(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleGripperMouseDown(SizeGripperTypes::_GripperType)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleGripperMouseMove(SizeGripperTypes::_GripperType, QPoint)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleGripperMouseUp(SizeGripperTypes::_GripperType, QPoint)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleContinueShowScreenShotIndicatorDlg()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::modifyActionButton(QString, QString, clsVellTheme *, QString, QString, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::applyTheme(clsVellTheme *)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::drawDivider(QPainter &, int, int)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

QString EventToolbar::captureCurrentScreen(bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

int EventToolbar::dumpCapturedScreens()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::resetQuestionData()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::resetQuizQuestionDataOnly()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::setPreAuthoredQuizActivityId(QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::showScreenShotIndicatorDlg(QPixmap const &)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::showScreenShotSelectionDlg()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

bool EventToolbar::multipleOptionsAvailableForScreenShot()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

bool EventToolbar::isSelectedAppWindowClosed()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::resetScreenShotSelections()
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::scaleScreenShotToMinimumWidth(QPixmap &)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}
