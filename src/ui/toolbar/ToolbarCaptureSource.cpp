/*
 * Keeps what the next poll will capture and decides when the instructor must be asked for it.
 * settleBeforePoll() is the entry point: it discards a closed window, then runs the chooser if
 * asking is due and there is more than one option. runChooser() copies a confirmed choice into the
 * members, from which the capture sequence later reads the screen, the window id and the
 * just-shown flag. reset() and screenRemoved() forget a choice and turn asking on again, so the
 * next poll start passes through the chooser.
 */
#include "ui/toolbar/ToolbarCaptureSource.h"

#include "capturecode/IApplicationWindowList.h"
#include "capturecode/clsSelectCapture.h"
#include "implementations/ActionList.h"
#include "util/qxlog.h"

#include <QAction>
#include <QGuiApplication>

namespace {

// The application's actions that drive the chooser while it is open.
const struct
{
    int action;
    void (clsSelectCapture::*slot)();
} kCaptureSourceChooserActions[] = {
    {ActionList::startStopPolling, &clsSelectCapture::handleSelectButtonClicked},
    {ActionList::showHideChart, &clsSelectCapture::handleToggleThumbnailPreviewCheckbox},
    {ActionList::next, &clsSelectCapture::handleNextKeyClicked},
    {ActionList::prev, &clsSelectCapture::handlePreviousKeyClicked},
    {ActionList::selectNextAnswer, &clsSelectCapture::handleCancelButtonClicked},
    {ActionList::rightArrow, &clsSelectCapture::handleNextKeyClicked},
    {ActionList::leftArrow, &clsSelectCapture::handlePreviousKeyClicked},
};

} // namespace

ToolbarCaptureSource::ToolbarCaptureSource(clsSelectCapture *chooser, ActionList *actions,
                                           IApplicationWindowList *windows, std::function<void()> hideForChooser)
    : m_chooser(chooser)
    , m_actions(actions)
    , m_windows(windows)
    , m_hideForChooser(std::move(hideForChooser))
{
}

// The closed-window check has to precede the test of m_askAtPollStart, because reset() sets that
// flag: a poll whose window has gone asks again even if asking was off.
bool ToolbarCaptureSource::settleBeforePoll()
{
    if (isSelectedWindowClosed())
        reset();
    qCDebug(qxCategory).noquote() << "m_showScreenShotSelectionDialogPollStart=" << m_askAtPollStart;
    if (!m_askAtPollStart)
        return true;
    if (!multipleOptionsAvailable()) {
        // With a single option there is nothing to ask. value(0) yields null for an empty screen
        // list, which reads as no choice.
        m_selectedScreen = QGuiApplication::screens().value(0);
        return true;
    }
    if (!runChooser())
        return false;
    // The window may have closed while the chooser was open. The choice is dropped and no poll
    // starts; the next start asks again.
    if (isSelectedWindowClosed()) {
        reset();
        return false;
    }
    return true;
}

void ToolbarCaptureSource::bindActions(bool bind)
{
    if (!m_actions || !m_chooser)
        return;
    // Connecting and disconnecting name the same action, signal, receiver and slot, so unbinding
    // removes just these links and leaves the action's other receivers connected. An id without an
    // action is skipped.
    for (const auto &entry : kCaptureSourceChooserActions) {
        QAction *action = m_actions->actionList.value(entry.action);
        if (!action)
            continue;
        if (bind)
            QObject::connect(action, &QAction::triggered, m_chooser, entry.slot);
        else
            QObject::disconnect(action, &QAction::triggered, m_chooser, entry.slot);
    }
}

bool ToolbarCaptureSource::runChooser()
{
    qCDebug(qxCategory).noquote() << "showScreenShotSelectionDlg";
    // Set before the outcome is known, so a cancelled chooser also leaves the flag raised until
    // takeJustShown() reads it.
    m_justShown = true;
    if (m_hideForChooser)
        m_hideForChooser();
    if (!m_chooser)
        return false;
    m_chooser->setShowScreenCaptureIndicator(m_showIndicator);
    m_chooser->updateImages();

    // The actions are bound only around showExec(), so outside the dialog they do not reach the
    // chooser's slots.
    bindActions(true);
    m_chooser->m_isExecuting = true;
    m_chooser->showExec();
    m_chooser->m_isExecuting = false;
    bindActions(false);

    // Without a confirmation the earlier choice, the indicator setting and m_askAtPollStart stay
    // as they were, so a poll that was due to ask still is.
    if (!m_chooser->m_selectionAccepted)
        return false;
    m_askAtPollStart = false;
    m_selectedScreen = m_chooser->getSelectedScreenForScreenShot();
    m_selectedWindowId = m_chooser->getSelectedApplicationWindowId();
    m_showIndicator = m_chooser->getShowScreenCaptureIndicator();
    return true;
}

// Counts screens and windows together: one screen and one window make 2 and are a choice, one
// screen without a window list is not.
bool ToolbarCaptureSource::multipleOptionsAvailable() const
{
    const int screens = int(QGuiApplication::screens().size());
    // Two screens are a choice already: the window list is a round trip to the window system.
    if (screens >= 2)
        return true;
    int windows = 0;
    if (m_windows) {
        m_windows->updateApplicationWindowList();
        windows = int(m_windows->getAppWindowInfoList().size());
    }
    return windows + screens >= 2;
}

bool ToolbarCaptureSource::isSelectedWindowClosed() const
{
    if (m_selectedWindowId == 0)
        return false;
    // Without a window list the chosen window cannot be confirmed as open, so it counts as closed.
    if (!m_windows)
        return true;
    // The list is refreshed first; otherwise a window closed since the last refresh would still be
    // found in it.
    m_windows->updateApplicationWindowList();
    const QList<AppWindowInfo> list = m_windows->getAppWindowInfoList();
    for (const AppWindowInfo &info : list) {
        if (info.windowId == m_selectedWindowId)
            return false;
    }
    return true;
}

void ToolbarCaptureSource::reset()
{
    qCDebug(qxCategory).noquote() << "resetScreenShotSelections";
    m_askAtPollStart = true;
    m_selectedScreen = nullptr;
    m_selectedWindowId = 0;
    m_showIndicator = true;
    // The chooser keeps its own selection and indicator state, so it is reset along with the
    // members; otherwise it would open with the old choice.
    if (m_chooser) {
        m_chooser->setShowScreenCaptureIndicator(true);
        m_chooser->resetAllSelections();
    }
}

void ToolbarCaptureSource::screenRemoved(QScreen *screen)
{
    qCDebug(qxCategory).noquote() << "handleScreenRemoved"
                                  << ", screen removed: screen->name()=" << (screen ? screen->name() : QString());
    // The guarded pointer may already read null if the screen was deleted earlier, in which case
    // nothing happens here. Unlike reset(), the rest leaves the indicator setting alone.
    if (!screen || !m_selectedScreen || m_selectedScreen->name() != screen->name())
        return;
    qCDebug(qxCategory).noquote() << "handleScreenRemoved"
                                  << "selected screen is removed";
    m_selectedScreen = nullptr;
    m_askAtPollStart = true;
    if (m_chooser)
        m_chooser->resetAllSelections();
}

QString ToolbarCaptureSource::selectedWindowName() const
{
    return m_chooser ? m_chooser->getSelectApplicationName() : QString();
}

// Reading uses the flag up: the first call after the chooser returns true, the next false.
// justShown() looks without clearing.
bool ToolbarCaptureSource::takeJustShown()
{
    const bool shown = m_justShown;
    m_justShown = false;
    return shown;
}
