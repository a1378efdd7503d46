#include "ui/toolbar/ToolbarDisplayModes.h"

#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "util/qxlog.h"

using Mode = IMainToolbarWindow::MODE_t;

namespace {

const QList<ToolbarLowerWindow> kToolbarDisplayModesAllWindows = {
    ToolbarLowerWindow::PollResults, ToolbarLowerWindow::QuizResults, ToolbarLowerWindow::Roster,
    ToolbarLowerWindow::Participants};

bool toolbarDisplayModesIsQuiz(Mode mode)
{
    return mode == IMainToolbarWindow::MODE_QUIZZING || mode == IMainToolbarWindow::MODE_QUIZOPEN
           || mode == IMainToolbarWindow::MODE_QUIZENDED;
}

bool toolbarDisplayModesIsPoll(Mode mode)
{
    return mode == IMainToolbarWindow::MODE_POLLING || mode == IMainToolbarWindow::MODE_POLLACT;
}

} // namespace

ToolbarDisplayModeConfig ToolbarDisplayModeConfig::classToolbar()
{
    ToolbarDisplayModeConfig c;
    c.metrics = ToolbarLayoutMetrics::classToolbar();
    c.closedOnEntry[IMainToolbarWindow::MODE_MAIN] = kToolbarDisplayModesAllWindows;
    c.closedOnEntry[IMainToolbarWindow::MODE_COLLAPSED] = kToolbarDisplayModesAllWindows;
    // A running poll or quiz takes the strip: the other activity's windows go.
    c.closedOnEntry[IMainToolbarWindow::MODE_POLLACT] = {ToolbarLowerWindow::Roster, ToolbarLowerWindow::Participants,
                                                         ToolbarLowerWindow::QuizResults};
    c.closedOnEntry[IMainToolbarWindow::MODE_QUIZOPEN] = {ToolbarLowerWindow::Roster, ToolbarLowerWindow::Participants,
                                                          ToolbarLowerWindow::PollResults};
    return c;
}

ToolbarDisplayModeConfig ToolbarDisplayModeConfig::eventToolbar()
{
    ToolbarDisplayModeConfig c;
    c.metrics = ToolbarLayoutMetrics::eventToolbar();
    c.closedOnEntry[IMainToolbarWindow::MODE_MAIN] = kToolbarDisplayModesAllWindows;
    c.closedOnEntry[IMainToolbarWindow::MODE_COLLAPSED] = kToolbarDisplayModesAllWindows;
    return c;
}

ToolbarDisplayModes::ToolbarDisplayModes(ToolbarDisplayModeHost &host, ToolbarActionButtonRegistry &buttons,
                                         ToolbarDisplayModeConfig config)
    : m_host(host)
    , m_buttons(buttons)
    , m_config(std::move(config))
{
}

bool ToolbarDisplayModes::inRange(Mode mode)
{
    return mode >= IMainToolbarWindow::MODE_MAIN && mode <= IMainToolbarWindow::MODE_COLLAPSED;
}

QString ToolbarDisplayModes::groupPrefix(Mode mode)
{
    // By mode value; the main view and the collapsed strip have no group.
    static const char *const prefixes[] = {"",           "POLLING.",       "POLLACT.", "QUIZZING.", "QUIZOPEN.",
                                           "QUIZENDED.", "ATTENDANCEACT.", "TARGET",   ""};
    if (!inRange(mode))
        return QString();
    return QString::fromLatin1(prefixes[mode]);
}

int ToolbarDisplayModes::modeWidth(Mode mode, const ToolbarDisplayModeState &state) const
{
    const ToolbarLayoutMetrics &m = m_config.metrics;
    const int reopenMargin = state.accessibility ? 0 : m.resultsReopenMargin;
    if (mode == IMainToolbarWindow::MODE_MAIN)
        return state.sizeHintWidth;
    if (toolbarDisplayModesIsPoll(mode)) {
        return state.resultsVisible ? state.lastResultsWindowSize.width() + reopenMargin
                                    : state.actionAreaWidth + m.modeWidthExtra;
    }
    if (toolbarDisplayModesIsQuiz(mode)) {
        return state.quizResultsVisible ? state.lastQuizResultsWindowSize.width() + reopenMargin : m.quizModeWidth;
    }
    if (mode == IMainToolbarWindow::MODE_ATTENDANCEACT) {
        // An open roster keeps the width of the remembered results size, as
        // both toolbars have always done.
        if (state.attendanceEnabled && state.rosterVisible)
            return state.lastResultsWindowSize.width() + reopenMargin;
        return m.attendanceWidth(state.locationButton, state.bluetoothButton);
    }
    // Collapsed strip, target grading and unknown values keep the width.
    return state.currentWidth;
}

bool ToolbarDisplayModes::enter(Mode mode, bool force)
{
    const Mode old = m_host.currentDisplayMode();
    if (mode == old && !force) {
        qCWarning(qxCategory).noquote() << "No change in mode, ignoring" << int(mode);
        return false;
    }
    const int oldWidth = m_host.toolbarSize().width();
    const QList<ToolbarLowerWindow> wereOpen = leave(old);
    m_host.storeDisplayMode(mode);
    if (!inRange(mode)) {
        m_host.repaintToolbar();
        return true;
    }

    closeWindows(mode, wereOpen);
    const ToolbarDisplayModeState state = m_host.displayModeState();
    enterMode(mode, state);
    if (mode == IMainToolbarWindow::MODE_TARGET) {
        m_host.repaintToolbar();
        return true;
    }

    const int newWidth = modeWidth(mode, state);
    if (newWidth != oldWidth) {
        qCDebug(qxCategory).noquote() << "Resizing from w=" << oldWidth << "to" << newWidth;
        qCDebug(qxCategory).noquote() << Q_FUNC_INFO << "calls resize()";
        m_host.applyToolbarSize(QSize(newWidth, m_host.toolbarSize().height()));
    }
    m_host.repaintToolbar();
    return true;
}

QList<ToolbarLowerWindow> ToolbarDisplayModes::leave(Mode mode)
{
    QList<ToolbarLowerWindow> wereOpen;
    if (mode == IMainToolbarWindow::MODE_MAIN || mode == IMainToolbarWindow::MODE_COLLAPSED) {
        m_host.leaveMainView();
        return wereOpen;
    }
    if (!inRange(mode))
        return wereOpen;

    m_buttons.apply(groupPrefix(mode), QLatin1Char('h'));
    const ToolbarDisplayModeState state = m_host.displayModeState();
    if (toolbarDisplayModesIsPoll(mode) && state.resultsVisible) {
        wereOpen << ToolbarLowerWindow::PollResults;
        m_host.rememberResultsWindowSize(false);
    } else if (toolbarDisplayModesIsQuiz(mode) && state.quizResultsVisible) {
        wereOpen << ToolbarLowerWindow::QuizResults;
        m_host.rememberResultsWindowSize(true);
    } else if (mode == IMainToolbarWindow::MODE_ATTENDANCEACT) {
        if (state.rosterVisible)
            wereOpen << ToolbarLowerWindow::Roster;
        if (state.participantsVisible)
            wereOpen << ToolbarLowerWindow::Participants;
    }
    return wereOpen;
}

void ToolbarDisplayModes::closeWindows(Mode mode, const QList<ToolbarLowerWindow> &wereOpen)
{
    const QList<ToolbarLowerWindow> order = m_config.closedOnEntry.value(mode);
    for (ToolbarLowerWindow window : order) {
        if (wereOpen.contains(window))
            m_host.closeLowerWindow(window);
    }
}

void ToolbarDisplayModes::enterMode(Mode mode, const ToolbarDisplayModeState &state)
{
    const QString prefix = groupPrefix(mode);
    switch (mode) {
    case IMainToolbarWindow::MODE_POLLING:
    case IMainToolbarWindow::MODE_POLLACT: {
        const bool polling = mode == IMainToolbarWindow::MODE_POLLING;
        const QString results = prefix + QStringLiteral("results");
        setResultsButton(results, state.resultsVisible, !polling);
        m_buttons.apply(groupPrefix(polling ? IMainToolbarWindow::MODE_POLLACT : IMainToolbarWindow::MODE_POLLING),
                        QLatin1Char('h'));
        m_buttons.apply(prefix, QLatin1Char('s'));
        m_buttons.setEnabled({results}, true);
        break;
    }
    case IMainToolbarWindow::MODE_QUIZZING:
    case IMainToolbarWindow::MODE_QUIZOPEN:
    case IMainToolbarWindow::MODE_QUIZENDED:
        setResultsButton(prefix + QStringLiteral("results"), state.quizResultsVisible, false);
        m_buttons.apply(prefix, QLatin1Char('s'));
        break;
    case IMainToolbarWindow::MODE_ATTENDANCEACT:
        setRosterButton(state);
        m_buttons.apply(prefix, QLatin1Char('s'));
        break;
    case IMainToolbarWindow::MODE_TARGET:
        m_buttons.apply(prefix, QLatin1Char('s'));
        break;
    case IMainToolbarWindow::MODE_MAIN:
    case IMainToolbarWindow::MODE_COLLAPSED:
        break;
    }
    m_host.displayModeEntered(mode);
}

void ToolbarDisplayModes::setResultsButton(const QString &key, bool open, bool enableWhenClosed)
{
    const ToolbarDisplayModeTexts &t = m_config.texts;
    if (open) {
        m_buttons.setActive({key}, true);
        m_buttons.setTooltip({key}, t.closeResults);
        return;
    }
    m_buttons.setTooltip({key}, t.openResults);
    if (enableWhenClosed)
        m_buttons.setEnabled({key}, true);
}

void ToolbarDisplayModes::setRosterButton(const ToolbarDisplayModeState &state)
{
    const ToolbarDisplayModeTexts &t = m_config.texts;
    const QStringList roster{ToolbarButtonKeys::attendanceRoster()};
    if (state.attendanceEnabled)
        m_buttons.setTooltip(roster, state.rosterVisible ? t.closeRoster : t.openRoster);
    else
        m_buttons.setTooltip(roster, state.participantsVisible ? t.closeStudentList : t.openStudentList);
}

bool ToolbarDisplayModes::applyRequirementButton(ToolbarActionButtonRegistry &buttons, const QString &key,
                                                 bool suspended, clsAnimator *animator, const QString &onTooltip,
                                                 const QString &offTooltip)
{
    clsSvgActionButton *button = buttons.button(key);
    if (!button)
        return false;
    if (suspended) {
        button->handleStopAnimation();
        button->setTristate(clsSvgActionButton::TRISTATE_DISABLED);
        button->setCustomTooltip(offTooltip);
    } else {
        button->handleStartAnimation(animator);
        button->setTristate(clsSvgActionButton::TRISTATE_ACTIVE);
        button->setCustomTooltip(onTooltip);
    }
    return true;
}

bool ToolbarDisplayModes::applySpinnerVisibility(ToolbarActionButtonRegistry &buttons, Mode mode,
                                                 const clsVellCountdownWidget *pollCountdown)
{
    bool visible = false;
    if (mode == IMainToolbarWindow::MODE_POLLACT) {
        if (!pollCountdown) {
            qCWarning(qxCategory).noquote() << "setSpinnerVisibility: no countdown widget!";
            return false;
        }
        visible = pollCountdown->isCountdown();
    } else if (mode != IMainToolbarWindow::MODE_QUIZOPEN) {
        qCDebug(qxCategory).noquote() << "setSpinnerVisibility(): ignoring, display mode=" << int(mode);
        return false;
    }
    const QString prefix = groupPrefix(mode);
    buttons.setVisibility(prefix + QStringLiteral("spinup"), visible);
    buttons.setVisibility(prefix + QStringLiteral("spindown"), visible);
    return true;
}
