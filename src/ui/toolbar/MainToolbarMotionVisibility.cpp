#include "ui/toolbar/MainToolbarMotion.h"

#include <QTimer>

#include "api/clsVellCourseSession.h"
#include "platforms/AccessibilityHelper.h"
#include "platforms/AllocatorPolicy.h"
#include "platforms/FocusFrameManager.h"
#include "platforms/PMNotifier.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/toolbar/MainToolbarMotionStates.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

// Showing and hiding the toolbar with its bookkeeping, the attached windows'
// show and hide, and the buttons' keyboard focus.

int MainToolbarMotion::s_justShowHideCount = 0;

MainToolbarMotion::MainToolbarMotion(ActionList *actionList, Controller *controller, IScreenshot *screenshot,
                                     IDesignStyle *designStyle, MainWindow *mainWindow, QWidget *parent)
    : IMainToolbarWindow(actionList, controller, screenshot, designStyle, mainWindow, parent)
{
}

void MainToolbarMotion::setFocusPolicyOnMainToolbarButtons()
{
    qCDebug(qxCategory).noquote() << "Setting focus policy to Qt::StrongFocus for all toolbar buttons";
    const QList<clsMainToolbarSvgButton *> buttons = mainToolbarButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (!buttons.at(i))
            continue;
        buttons.at(i)->setFocusPolicy(Qt::StrongFocus);
        qCDebug(qxCategory).noquote() << "Set focus policy on button[" << i << "]";
    }
}

void MainToolbarMotion::removeFocusPolicyOnMainToolbarButton()
{
    qCDebug(qxCategory).noquote() << "Removing focus policy (setting to Qt::NoFocus) for all toolbar buttons";
    const QList<clsMainToolbarSvgButton *> buttons = mainToolbarButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        if (!buttons.at(i))
            continue;
        buttons.at(i)->setFocusPolicy(Qt::NoFocus);
        qCDebug(qxCategory).noquote() << "Removed focus policy on m_svgButton[" << i << "]";
    }
}

void MainToolbarMotion::handleLowerWindowShown()
{
    m_lowerWindowShown = true;
    m_moveReferencePosition = pos();
    assertScreenPlacement(width());
    // The placement correction is not a move of the instructor's.
    m_moveReferencePosition = pos();
}

void MainToolbarMotion::handleLowerWindowHidden()
{
    m_lowerWindowShown = false;
    // The results' response accordions raise the minimum height; left
    // standing it would keep the toolbar from shrinking back to its strip.
    if (minimumHeight() > kMotionToolbarHeight)
        setMinimumHeight(kMotionToolbarHeight);
    if (m_movedSincePrevPosition)
        return;
    if (m_expanded)
        ++m_codeTriggerMoveCount;
    qCDebug(qxCategory) << "virtual void MainToolbarMotion::handleLowerWindowHidden()"
                        << "calls move()";
    move(m_prevPosition);
    if (m_expanded)
        QTimer::singleShot(m_codeTriggeredMoveResetMs, this, &MainToolbarMotion::handleClearCodeTriggeredMove);
}

void MainToolbarMotion::handleNetworkOperationSuspensionCancelled()
{
    qCCritical(qxCategory) << "handleNetworkOperationSuspensionCancelled";
}

void MainToolbarMotion::hideWithBookkeeping()
{
    saveRestorePosition(true);
    handleDestroyCompareWindow();
    if (!m_deferredCleanupTimer) {
        m_deferredCleanupTimer = new QTimer(this);
        m_deferredCleanupTimer->setSingleShot(true);
        connect(m_deferredCleanupTimer, &QTimer::timeout, this, &MainToolbarMotion::handleDeferredCleanup);
    }
    m_deferredCleanupTimer->start(m_deferredCleanupDelayMs);
    hide();
    m_classSessionStarted = false;
}

void MainToolbarMotion::showWithBookkeeping(int &showCount, const char *who)
{
    show();
    m_classSessionStarted = true;
    qCDebug(qxCategory) << "calls saveRestorePosition(false)";
    saveRestorePosition(false);
    if (showCount == 0)
        handleWorkspaceActiveSpaceDidChange();
    qCDebug(qxCategory) << "clsMainToolbarWindow" << who << pos();
    ++showCount;
}

void MainToolbarMotion::justShowHide(bool bShow)
{
    if (!bShow) {
        hideWithBookkeeping();
        return;
    }
    if (globalAccessibility) {
        QWidget *strip = qobject_cast<QWidget *>(m_svgButtonWindow.object());
        if (strip && strip->isHidden())
            strip->show();
    }
    showWithBookkeeping(motionJustShowHideCount(), "justShowHide");
}

void MainToolbarMotion::handleWorkspaceActiveSpaceDidChange()
{
    if (globalAccessibility)
        return;
    if (!isVisible()) {
        qDebug() << Q_FUNC_INFO << "toolbar not visible";
        return;
    }
    qDebug() << Q_FUNC_INFO << "toolbar visible";
    qDebug() << Q_FUNC_INFO << "Order front:" << winId();
    if (PMNotifier *notifier = PMNotifier::getInstance())
        notifier->_orderFrontRegardless(winId());
}

void MainToolbarMotion::handleDeferredCleanup()
{
    qCDebug(qxCategory) << "handleDeferredCleanup";
    if (m_courseSession)
        CourseDisconnectAndDelete();
    else
        qCWarning(qxCategory) << "handleDeferredCleanup"
                              << "course already deleted";
    // The ended class's questions, their answers and the results' list of
    // them go with its session, not at the next class's start, and what they
    // held goes back to the system.
    resetQuestionData();
    platformReturnFreedMemoryLater(this);
    if (FocusFrameManager *frames = FocusFrameManager::instance())
        frames->unregisterWindow(this);
}
