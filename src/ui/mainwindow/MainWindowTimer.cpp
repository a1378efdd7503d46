// The desktop timer and moving reactions windows: the main window owns them
// for the whole run and the toolbars reach them only through these calls.

#include "ui/mainwindow/MainWindow.h"

#include "api/SendEventAmplitudeThread.h"
#include "api/clsVellClassInfo.h"
#include "api/clsVellConnectionManager.h"
#include "ui/reactions/MovingReactionDialog.h"
#include "ui/timer/DesktopTimerSettingState.h"
#include "ui/timer/timerDisplayDialog.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/qxlog.h"

#include <QMetaObject>
#include <QThread>

namespace {
// Event type of the desktop-timer-shown analytics event.
constexpr int kAmplitudeEventDesktopTimerShown = 0;

const char *timerBoolText(bool value)
{
    return value ? "true" : "false";
}
} // namespace

// False both when the window is hidden and when it does not exist yet, so callers need no null
// check of their own.
bool MainWindow::checkIfReactionsVisible() const
{
    return m_reactionsWindow && m_reactionsWindow->isVisible();
}

// Only records the caller's answer and shows or hides nothing. The hide and show calls below
// neither set nor read this flag, so it has to be stored before hiding, or the earlier visibility
// is lost.
void MainWindow::setReactionsVisibleDuringCapture(bool visible)
{
    m_reactionsVisibleBeforeCapture = visible;
}

bool MainWindow::ifReactionsVisibleBeforeCapture() const
{
    return m_reactionsVisibleBeforeCapture;
}

// Uses a plain hide rather than the stopDisplay() that handleHideReactionWindow() uses to end the
// display.
void MainWindow::hideReactionsWindowDuringCapture()
{
    if (m_reactionsWindow)
        m_reactionsWindow->hide();
}

// Shows the window whatever the flag says; a caller that wants the earlier state back must ask
// ifReactionsVisibleBeforeCapture() first. Unlike handleShowReactionWindow(), it leaves the paused
// reactions state alone.
void MainWindow::showReactionsWindowDuringCapture()
{
    if (m_reactionsWindow)
        m_reactionsWindow->display();
}

bool MainWindow::checkIfTimerVisible() const
{
    return m_timerDisplayDlg && m_timerDisplayDlg->isVisible();
}

// The timer's counterpart of the reactions flag, kept separately so that each window can be
// restored on its own.
void MainWindow::setTimerVisibleDuringCapture(bool visible)
{
    m_timerVisibleBeforeCapture = visible;
}

bool MainWindow::ifTimerVisibleBeforeCapture() const
{
    return m_timerVisibleBeforeCapture;
}

void MainWindow::hideTimerWindowDuringCapture()
{
    if (m_timerDisplayDlg)
        m_timerDisplayDlg->hide();
}

void MainWindow::showTimerWindowDuringCapture()
{
    // A plain show: no raise and no change to the saved show state.
    if (m_timerDisplayDlg)
        m_timerDisplayDlg->QWidget::show();
}

// Reads the saved setting, not what is on screen: it can be true while the window is hidden, which
// is the case handleResumeDesktopTimer() depends on. A missing dialog or setting state counts as
// not shown.
bool MainWindow::getTimerUIShowState() const
{
    return m_timerDisplayDlg && m_timerDisplayDlg->settingState() && m_timerDisplayDlg->settingState()->getShowState();
}

void MainWindow::setReactionsSubscriptionAsSucceded()
{
    if (m_reactionsWindow)
        m_reactionsWindow->setReactionsSubscriptionSuccessful();
}

void MainWindow::resetReactionQMLValues()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (m_reactionsWindow)
        m_reactionsWindow->resetQMLValues();
}

void MainWindow::processStudentReactions(const QStringList &codes, const QStringList &counts)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (QThread::currentThread() != thread()) {
        // The live channel calls from its own thread; the window is touched
        // on the GUI thread only, with copies of the batch.
        const QStringList codesCopy = codes;
        const QStringList countsCopy = counts;
        // Queued, so the calling thread does not wait, and the second pass finds itself on the
        // window's thread and takes the direct path below. Having this as context drops the call
        // if the window is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, codesCopy, countsCopy] { processStudentReactions(codesCopy, countsCopy); },
            Qt::QueuedConnection);
        return;
    }
    if (m_reactionsWindow)
        m_reactionsWindow->processStudentReactions(codes, counts);
}

void MainWindow::handleShowReactionWindow()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // The reset is a static call; m_classInfo only decides whether it is made. It comes before
    // display(), so the window appears with the paused state already cleared.
    if (m_classInfo)
        clsVellClassInfo::resetPausedReactionsState();
    if (m_reactionsWindow)
        m_reactionsWindow->display();
}

void MainWindow::handleHideReactionWindow()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (m_reactionsWindow)
        m_reactionsWindow->stopDisplay();
}

void MainWindow::handleReactionsReceivngState(bool receivingStudentReactions)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO
                                  << "receivingStudentReactions: " << timerBoolText(receivingStudentReactions);
    if (m_reactionsWindow)
        m_reactionsWindow->setReactionsReceivingState(receivingStudentReactions);
}

void MainWindow::handleClearAllReceivedReactions()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (m_reactionsWindow)
        m_reactionsWindow->clearAllReactionsFromUi();
}

void MainWindow::handleReactionsConfigRequestParameters(QList<QStringList> parameters)
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (m_reactionsWindow)
        m_reactionsWindow->setConfigRequestParameters(parameters);
}

void MainWindow::handleShowTimerWindow()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // An already visible timer is left as it is, so the analytics event goes out once per change
    // from hidden to shown, not once per request.
    if (!m_timerDisplayDlg || m_timerDisplayDlg->isVisible())
        return;
    m_timerDisplayDlg->display();
    handleSendDesktopTimerShownEvent();
}

void MainWindow::handleHideTimerWindow()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    if (m_timerDisplayDlg)
        m_timerDisplayDlg->stopDisplay(false);
}

void MainWindow::handleSendDesktopTimerShownEvent()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // The class toolbar's meeting and course, also during an event.
    IMainToolbarWindow *classToolbar = clsMainToolbarWindowStatics::g_singleton;
    // A missing toolbar or connection manager gives empty ids, and the event is still sent.
    const QString meetingId = classToolbar ? classToolbar->meetingId() : QString();
    const QString courseId = classToolbar ? classToolbar->getCourseId() : QString();
    const QString actorId = m_connectionManager ? m_connectionManager->userId() : QString();
    qCDebug(qxCategory).noquote() << QStringLiteral("amplitudeEventType=%1, meetingId=%2, courseId=%3, actorId=%4")
                                         .arg(kAmplitudeEventDesktopTimerShown)
                                         .arg(meetingId, courseId, actorId);

    auto *sender = new SendEventAmplitudeThread(kAmplitudeEventDesktopTimerShown, meetingId, courseId, actorId,
                                                QString(), 0, QString(), nullptr, nullptr);
    // The sender has no other owner: it deletes itself once its thread finishes. The connection is
    // made before start(), so even a very short run cannot finish unnoticed.
    connect(sender, &QThread::finished, sender, &QObject::deleteLater);
    sender->start(QThread::InheritPriority);
}

void MainWindow::handleResumeDesktopTimer()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // Created on demand, because the saved show state can only be read through the dialog. It
    // stays in place even if the check below ends the resume.
    if (!m_timerDisplayDlg) {
        qCDebug(qxCategory).noquote() << "calling new timerDisplayDialog()";
        m_timerDisplayDlg = new timerDisplayDialog(nullptr, m_settings, m_userId, m_application);
    }
    if (!getTimerUIShowState())
        return;
    qCDebug(qxCategory).noquote() << "m_timerDisplayDlg->getShowState()=" << timerBoolText(true);
    // Set before the restore calls, so that they already run with the dialog marked as resuming.
    m_timerDisplayDlg->m_ifSessionResume = true;

    IMainToolbarWindow *toolbar = getToolbar();
    if (toolbar)
        toolbar->changeToolsMenuTimerSettingToShow();

    // Dimensions are restored first, then the timer settings.
    m_timerDisplayDlg->restoreDimensionsOnResumeSession();
    m_timerDisplayDlg->restoreTimerSettingsFromSavedState();
}

// Only logs the call; no state changes here.
void MainWindow::handleReadyToPoll()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
}
