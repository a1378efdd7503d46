/*
 * Turns open windows and the current display mode into one-letter codes on collapse, and turns the
 * codes back into actions on expansion. Windows form a stack, handled one per call: the caller
 * runs the returned action and asks again. The display mode is a single slot, where 0 means
 * nothing saved, and is looked up in the mode table given at construction. Nothing here opens or
 * closes a window itself.
 */
#include "ui/toolbar/ToolbarExpandedState.h"

#include "util/qxlog.h"

using Mode = IMainToolbarWindow::MODE_t;

namespace {

struct ToolbarExpandedStateWindow
{
    char code;
    // A pointer to member lets saveWindow() test each flag in one loop, so a new window needs a
    // flag and a table row.
    bool ToolbarExpandedState::OpenWindows::*open;
    const char *action;
};

// Tried in this order; the action toggles the window, so it both closes and
// reopens it.
const ToolbarExpandedStateWindow kToolbarExpandedStateWindows[] = {
    {'R', &ToolbarExpandedState::OpenWindows::pollResults, "results"},
    {'Z', &ToolbarExpandedState::OpenWindows::quizResults, "results"},
    {'O', &ToolbarExpandedState::OpenWindows::roster, "roster"},
    {'T', &ToolbarExpandedState::OpenWindows::participants, "roster"},
};

// The modes both toolbars share; only the polling button's index differs. A mode without a row
// cannot be saved, and saveDisplayMode() answers false for it.
QList<ToolbarSavedDisplayMode> toolbarExpandedStateModes(int pollingButton)
{
    using S = ToolbarSavedDisplayMode;
    return {
        {IMainToolbarWindow::MODE_POLLING, 'P', S::ClickMainButton, pollingButton},
        {IMainToolbarWindow::MODE_POLLACT, 'A', S::ClickMainButton, pollingButton},
        {IMainToolbarWindow::MODE_QUIZZING, 'Q', S::EnterMode},
        {IMainToolbarWindow::MODE_QUIZOPEN, 'U', S::EnterMode},
        {IMainToolbarWindow::MODE_QUIZENDED, 'I', S::EnterMode},
        {IMainToolbarWindow::MODE_TARGET, 'G', S::EnterMode},
    };
}

} // namespace

ToolbarExpandedState::ToolbarExpandedState(QString &windowStack, char &savedDisplayMode,
                                           QList<ToolbarSavedDisplayMode> modes)
    : m_windowStack(windowStack)
    , m_savedDisplayMode(savedDisplayMode)
    , m_modes(std::move(modes))
{
}

QList<ToolbarSavedDisplayMode> ToolbarExpandedState::classToolbarModes()
{
    // The class toolbar's polling button is main button 0, attendees 2.
    QList<ToolbarSavedDisplayMode> modes = toolbarExpandedStateModes(0);
    modes.append({IMainToolbarWindow::MODE_ATTENDANCEACT, 'E', ToolbarSavedDisplayMode::ClickMainButton, 2});
    return modes;
}

QList<ToolbarSavedDisplayMode> ToolbarExpandedState::eventToolbarModes()
{
    // The event toolbar's polling button is main button 1. Its attendance
    // mode is saved as 'E' but has no way back, so it restores as unexpected.
    QList<ToolbarSavedDisplayMode> modes = toolbarExpandedStateModes(1);
    // The row is still needed: without it the mode would not be saved at all, and the expansion
    // would find nothing instead of an unexpected mode.
    modes.append({IMainToolbarWindow::MODE_ATTENDANCEACT, 'E', ToolbarSavedDisplayMode::Unrestorable});
    return modes;
}

void ToolbarExpandedState::clear()
{
    m_savedDisplayMode = 0;
    if (!m_windowStack.isEmpty())
        m_windowStack = QString();
}

// The flags must be refreshed between calls, or the same code is pushed again. With poll results
// and roster open, the first call pushes 'R' and, once the results are closed, the second pushes
// 'O'. The stack "RO" then reopens the roster first.
std::optional<QString> ToolbarExpandedState::saveWindow(const OpenWindows &open)
{
    for (const ToolbarExpandedStateWindow &w : kToolbarExpandedStateWindows) {
        if (open.*(w.open)) {
            m_windowStack.append(QLatin1Char(w.code));
            return QString::fromLatin1(w.action);
        }
    }
    return std::nullopt;
}

bool ToolbarExpandedState::saveDisplayMode(Mode mode)
{
    // The first mode saved wins until restoreDisplayMode() or clear() empties the slot.
    if (m_savedDisplayMode != 0) {
        qCDebug(qxCategory).noquote() << "Already saved display mode";
        return false;
    }
    for (const ToolbarSavedDisplayMode &m : qAsConst(m_modes)) {
        if (m.mode == mode) {
            m_savedDisplayMode = m.code;
            return true;
        }
    }
    m_savedDisplayMode = 0;
    return false;
}

std::optional<QString> ToolbarExpandedState::restoreWindow()
{
    if (m_windowStack.isEmpty())
        return std::nullopt;
    const QChar code = m_windowStack.back();
    // The code is removed before it is looked up, so an unknown one cannot block the codes beneath
    // it.
    m_windowStack.chop(1);
    for (const ToolbarExpandedStateWindow &w : kToolbarExpandedStateWindows) {
        if (code == QLatin1Char(w.code))
            return QString::fromLatin1(w.action);
    }
    qCCritical(qxCategory).noquote() << "restoreExpandedState"
                                     << "unexpected state flag" << code.unicode() << "from" << m_windowStack;
    // An empty string differs from nullopt: a code was consumed but names no action, and more
    // codes may remain.
    return QString();
}

ToolbarExpandedState::DisplayModeRestore ToolbarExpandedState::restoreDisplayMode()
{
    DisplayModeRestore r;
    if (m_savedDisplayMode == 0) {
        qCDebug(qxCategory).noquote() << "No saved display mode available";
        return r;
    }
    r.code = m_savedDisplayMode;
    // Emptied before the lookup, so an unexpected code is reported once and the next collapse can
    // save again.
    m_savedDisplayMode = 0;
    for (const ToolbarSavedDisplayMode &m : qAsConst(m_modes)) {
        // Skipping an Unrestorable row lets the loop run out, which leads to the Unexpected answer
        // below.
        if (m.code != r.code || m.restore == ToolbarSavedDisplayMode::Unrestorable)
            continue;
        r.kind = m.restore == ToolbarSavedDisplayMode::ClickMainButton ? DisplayModeRestore::ClickMainButton
                                                                       : DisplayModeRestore::EnterMode;
        r.mainButtonIndex = m.mainButtonIndex;
        r.mode = m.mode;
        return r;
    }
    qCCritical(qxCategory).noquote() << "restoreExpandedDisplayMode"
                                     << "unexpected display mode" << int(r.code);
    r.kind = DisplayModeRestore::Unexpected;
    return r;
}
