/*
 * Releases the widgets, timers, menus and dialogs that the toolbars share. tearDownToolbar drives
 * the sequence: it ends calls from other threads, stops the timers, cuts the class information's
 * signals, and only then lets the widgets and windows go. Deletion mostly goes through
 * deleteLater, so an object lives on until the event loop runs again, while the member pointing to
 * it is nulled at once and later code sees it as gone.
 */
#include "ui/toolbar/MainToolbarBase.h"

#include "api/clsVellClassInfo.h"
#include "ui/animation/clsAnimator.h"
#include "ui/toolbar/clsMouseTracker.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"
#include "ui/dialogs/dlgFatalError.h"
#include "ui/mainwindow/MainWindow.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsResultContents.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/qxlog.h"

#include <QTimer>

// Teardown both toolbars share: the widgets, menus and dialogs they release.

MainToolbarBase::~MainToolbarBase()
{
    // The toolbars' teardown has stopped the listeners already; they belong
    // to the layer below, which outlives this class's state, so none may
    // still run when it goes.
    stopLiveEventPipelines();
}

// mainButtons points to the caller's own array of mainButtonCount pointers. Released entries are
// nulled in place, so a second call finds nothing left to release.
void MainToolbarBase::releaseSharedToolbarWidgets(clsMainToolbarSvgButton **mainButtons, int mainButtonCount)
{
    if (m_mainButton) {
        // Called by name through the meta-object system. It runs at once when the button lives in
        // the calling thread, so the tooltip is dealt with before the deferred deletion.
        QMetaObject::invokeMethod(m_mainButton, "handleKillTooltip");
        m_mainButton->deleteLater();
        m_mainButton = nullptr;
    }
    for (int i = 0; i < mainButtonCount; ++i) {
        // A reference to the array slot: nulling it below clears the caller's pointer, not a copy.
        clsMainToolbarSvgButton *&button = mainButtons[i];
        if (!button)
            continue;
        QMetaObject::invokeMethod(button, "handleKillTooltip");
        button->deleteLater();
        button = nullptr;
    }
    // The tracker sleeps between reports; it must have finished before the
    // toolbar it reports to is gone.
    if (m_mouseTracker) {
        // Disconnecting first keeps new reports from reaching the toolbar while it waits.
        // requestInterruption only sets a flag the thread has to poll and quit only ends an event
        // loop, so both are requested; wait then blocks without a time limit. Destroying a QThread
        // that still runs would abort the program.
        disconnect(m_mouseTracker, nullptr, this, nullptr);
        m_mouseTracker->requestInterruption();
        m_mouseTracker->quit();
        m_mouseTracker->wait();
        m_mouseTracker->deleteLater();
        m_mouseTracker = nullptr;
    }
    for (auto it = m_actionButtons.begin(); it != m_actionButtons.end(); ++it) {
        if (it.value())
            it.value()->deleteLater();
        it.value() = nullptr;
    }
    // With the keys gone too, a later lookup by "section.name" yields null.
    m_actionButtons.clear();
    if (m_pollCountdownWidget) {
        // The widget outlives this call until its deferred deletion, so its timer is paused first.
        m_pollCountdownWidget->pauseTimer();
        m_pollCountdownWidget->deleteLater();
        m_pollCountdownWidget = nullptr;
    }
}

void MainToolbarBase::releaseSharedMenusAndDialogs()
{
    for (QObject **owned :
         {reinterpret_cast<QObject **>(&m_settingsMenu), reinterpret_cast<QObject **>(&m_mainMoreMenu),
          reinterpret_cast<QObject **>(&m_themeManager)}) {
        if (*owned)
            (*owned)->deleteLater();
        *owned = nullptr;
    }
    // A dialog still on screen is kept, pointer included; only a hidden one is released.
    if (m_retryDialog && m_retryDialog->isVisible()) {
        qCWarning(qxCategory).noquote() << "Retry dialog still shown";
    } else if (m_retryDialog) {
        m_retryDialog->deleteLater();
        m_retryDialog = nullptr;
    }
    if (m_fatalErrorDialog) {
        m_fatalErrorDialog->deleteLater();
        m_fatalErrorDialog = nullptr;
    }
    handleDestroyCompareWindow();
}

void MainToolbarBase::tearDownToolbar(const Teardown &own)
{
    stopCallersBeforeTeardown();
    QList<QTimer **> timers = own.ownTimers;
    // The list holds addresses of the timer members, so the loop nulls the members themselves
    // although the list is a copy.
    timers << &m_animationTimer;
    for (QTimer **timer : std::as_const(timers)) {
        if (*timer) {
            (*timer)->stop();
            (*timer)->deleteLater();
            *timer = nullptr;
        }
    }
    // The first disconnect covers only connections received by this toolbar. The main window and
    // the results window are connected to the class information directly, so each needs its own,
    // made while m_resultsWindow is still set.
    if (m_classInfo) {
        disconnect(m_classInfo, nullptr, this, nullptr);
        if (m_mainWindow)
            disconnect(m_classInfo, &clsVellClassInfo::on_receivedUserProfile, m_mainWindow,
                       &MainWindow::handleUpdatedUserProfile);
        if (m_resultsWindow)
            disconnect(m_classInfo, &clsVellClassInfo::on_receivedExcludedWords, m_resultsWindow,
                       &clsResultsWindow::handleExcludedWordMapUpdate);
    }

    releaseSharedToolbarWidgets(own.mainButtons, own.mainButtonCount);
    m_pollHeaderLabel = nullptr;
    m_responsesLabel = nullptr;
    for (QList<QWidget *> *row : {&m_pollingRowWidgets, &m_quizzingRowWidgets}) {
        for (QWidget *widget : std::as_const(*row)) {
            if (widget)
                widget->deleteLater();
        }
        row->clear();
    }
    for (QLabel *label : std::as_const(m_attendanceLabels)) {
        if (label)
            label->deleteLater();
    }
    m_attendanceLabels.clear();
    for (clsAnimator **animator : {&m_mainButtonAnimator, &m_pollingButtonAnimator, &m_quizzingButtonAnimator,
                                   &m_locationButtonAnimator, &m_bluetoothButtonAnimator}) {
        if (*animator)
            (*animator)->deleteLater();
        *animator = nullptr;
    }
    releaseSharedMenusAndDialogs();
    if (m_resultsWindow) {
        m_resultsWindow->deleteLater();
        m_resultsWindow = nullptr;
    }
    // Optional step of the concrete toolbar. Shared members such as m_mainButton and
    // m_settingsMenu are already null here, so it cannot rely on them.
    if (own.releaseOwn)
        own.releaseOwn();
    Teardown::closeAndForget(m_groupsModal);
    releaseCaptureObjects();
}
