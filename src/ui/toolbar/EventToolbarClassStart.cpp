#include "ui/toolbar/EventToolbar.h"

#include "api/clsVellCourseSettings.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/dialogs/dlgConfirmResumeEventSession.h"
#include "ui/dialogs/dlgEndEventPrompt.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/qxlog.h"

#include <QDialog>
#include <QString>

// ---- The event toolbar's steps of the shared class start

void EventToolbar::resetForClassStart()
{
    m_fatalErrorOccurred = false;
    m_classStartCancelled = false;
}

void EventToolbar::resetPollSettingsForNewCourse()
{
    // Event polls are never anonymous: only the confidence choice goes back.
    if (m_settingsMenu && m_settingsMenu->isSettingPresent(SETTINGS_MENU_KEY_CONFIDENCE))
        m_settingsMenu->selectItem(SETTINGS_MENU_KEY_CONFIDENCE, SETTINGS_MENU_VALUE_OFF);
}

clsResumePrompt *EventToolbar::resumePrompt()
{
    if (!m_confirmResumeEventDialog) {
        m_confirmResumeEventDialog = new dlgConfirmResumeEventSession(this);
        connect(m_confirmResumeEventDialog, &clsResumePrompt::on_decided, this,
                &EventToolbar::handleDecidedClassResume);
    }
    return m_confirmResumeEventDialog;
}

void EventToolbar::noteClassStartCancelled()
{
    // The main window skips the end-of-event survey for a cancelled start.
    m_classStartCancelled = true;
}

void EventToolbar::showAfterUnexpectedDecision()
{
    m_isShowRequested = true;
    MainToolbarBase::showAfterUnexpectedDecision();
}

clsMainToolbarSvgButton *EventToolbar::activityMainButton(bool polling)
{
    return polling ? m_svgButtonEvent[EVENT_POLLING_BUTTON] : nullptr;
}

void EventToolbar::finishOwnClassEnd()
{
    if (m_eventsQrModal)
        m_eventsQrModal->close();
}

// ---- Exit and end of the event

void EventToolbar::handleExitAction()
{
    runEndPromptFromExitButton(m_svgButtonEvent[EVENT_EXIT_BUTTON], [this] {
        if (!m_endEventPrompt) {
            m_endEventPrompt = new dlgEndEventPrompt(this);
            // Queued: the event ends after the modal prompt has returned.
            connect(m_endEventPrompt, &clsEndSessionPrompt::on_continueExit, this,
                    &EventToolbar::handleExitActionConfirmed, Qt::QueuedConnection);
        }
        m_endEventPrompt->setModal(true);
        m_endEventPrompt->updateUIPerFF();
        hideAllWindowsOnDialogOpen();
        const int result = m_endEventPrompt->exec();
        if (m_endEventPrompt->m_exitChoice == 0) {
            // An end choice keeps the windows hidden: the event is closing.
            restoreAllWindowsOnDialogClose();
            qCDebug(qxCategory) << "handleExitAction" << result;
        }
    });
}

void EventToolbar::handleExitActionConfirmed(bool bExitPoll)
{
    finishClassLocally(bExitPoll, true);
}
