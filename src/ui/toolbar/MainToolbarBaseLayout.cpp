/*
 * Shows, hides and adjusts the toolbar's controls as its display mode, countdown and question type
 * change. Mode changes go to the mode object in LayoutParts, which calls back into
 * enterLayoutModeExtras for the shared work of a mode, followed by the toolbar's own hook. The
 * group registry gets its labels, countdowns and selector from registerLayoutGroupWidgets, so the
 * widgets must exist by then. Countdown requests are taken only in the matching active mode, and
 * the settings a group question cannot take are put aside until another type is chosen.
 */
#include "ui/toolbar/MainToolbarBase.h"

#include <QLabel>

#include "api/clsQuestionTypes.h"
#include "ui/animation/clsAnimator.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/MainToolbarBaseLayoutParts.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/ToolbarDisplayModes.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/qxlog.h"

// The toolbar's layout: its display modes, countdowns, action groups and the
// question type chosen in the poll settings.

namespace {

constexpr int kBaseLayoutAttendanceAnimationState = 12;

// A QList of QLabel pointers does not convert to a QList of QWidget pointers, so the pointers are
// copied one by one, null ones included.
QList<QWidget *> baseLayoutWidgets(const QList<QLabel *> &labels)
{
    QList<QWidget *> widgets;
    for (QLabel *label : labels)
        widgets << label;
    return widgets;
}

} // namespace

// Builds the parts on first use and keeps them. Building calls the virtual layoutConfig(), so the
// first call must come after the derived toolbar is constructed: from the base constructor the
// base's default configuration would be read and then kept.
MainToolbarBase::LayoutParts &MainToolbarBase::layoutParts()
{
    if (!d->layoutParts)
        d->layoutParts = std::make_shared<LayoutParts>(*this);
    return *d->layoutParts;
}

ToolbarActionButtonRegistry &MainToolbarBase::layoutGroups()
{
    return layoutParts().groups;
}

QString MainToolbarBase::layoutThemeResource(const QString &key) const
{
    return m_themeManager ? m_themeManager->getCurrent()->getResource(key) : QString();
}

// ---- Display modes

void MainToolbarBase::enterToolbarDisplayMode(IMainToolbarWindow::MODE_t mode, bool force)
{
    layoutParts().modes.enter(mode, force);
}

// An index outside the list yields null and is ignored, so callers may name a button this toolbar
// does not have.
void MainToolbarBase::setLayoutMainButtonEnabled(int index, bool enabled)
{
    clsMainToolbarSvgButton *button = mainToolbarButtons().value(index, nullptr);
    if (button && button->isEnabled() != enabled)
        button->setEnabled(enabled);
}

// Reached through LayoutParts::displayModeEntered. The cases break rather than return, so that
// layoutModeEntered at the end runs for each mode, after the shared work is done.
void MainToolbarBase::enterLayoutModeExtras(IMainToolbarWindow::MODE_t mode)
{
    switch (mode) {
    case MODE_MAIN:
        showMainFourRightButtons();
        break;
    case MODE_POLLING:
        // Storing a mode empties the drag-excluded region, so the combo's area has to be set on
        // each entry, and after that store. Without it a press on the combo could start a drag.
        if (m_questionTypeCombo)
            m_dragExcludedRegion = QRegion(m_questionTypeCombo->geometry());
        break;
    case MODE_POLLACT:
        setSpinnerVisibility();
        adjustPollingActiveLabelsForGroupsQuestion();
        break;
    case MODE_QUIZZING:
        if (m_quizCountdownWidget)
            m_quizCountdownWidget->clearTimerValue();
        break;
    case MODE_QUIZOPEN:
        setSpinnerVisibility();
        break;
    case MODE_QUIZENDED:
        enableMainPollingButton();
        enableMainGroupsButton();
        break;
    case MODE_ATTENDANCEACT:
        d->rosterButtonEnabled = true;
        // The registry is given the same flag that was just set, so the stored state and the
        // button agree.
        layoutParts().groups.setEnabled({ToolbarButtonKeys::attendanceRoster()}, d->rosterButtonEnabled);
        if (hasAttendanceLocationButton()) {
            m_animationState = kBaseLayoutAttendanceAnimationState;
            // The button is drawn from the suspended flag as it stands on entry, which live events
            // may have changed since the mode was last shown.
            ToolbarDisplayModes::applyRequirementButton(layoutParts().groups, ToolbarButtonKeys::attendanceLocation(),
                                                        m_locationAttendanceSuspended, m_locationButtonAnimator,
                                                        TT_LOCATION_ON, TT_LOCATION_OFF);
        }
        break;
    case MODE_TARGET:
    case MODE_COLLAPSED:
        break;
    }
    layoutModeEntered(mode);
}

// Shared by polls and quizzes. A request that arrives outside the running mode is logged and
// dropped before the countdown is touched, so a late menu choice cannot alter a timer that is not
// in use.
void MainToolbarBase::setLayoutCountdownMode(IMainToolbarWindow::MODE_t runningMode, clsVellCountdownWidget *countdown,
                                             bool countdownMode, int seconds, bool start)
{
    const bool quiz = runningMode == MODE_QUIZOPEN;
    if (m_displayMode != runningMode) {
        qCWarning(qxCategory).noquote() << (quiz ? "setCountdownModeForQuizzing" : "setCountdownMode")
                                        << ToolbarLogScrub::flag(countdownMode) << seconds
                                        << (quiz ? "ignored, not in quizzing active mode"
                                                 : "ignored, not in polling active mode");
        return;
    }
    if (countdown) {
        // The mode and seconds are set before the timer starts, so it runs on the new values. With
        // no countdown widget the spinner and the drag region below are still brought up to date.
        countdown->setCountdown(countdownMode, seconds);
        if (start)
            countdown->startTimer();
    }
    setSpinnerVisibility();

    // The spin buttons take presses, so a drag must not start on them.
    const QString prefix = ToolbarDisplayModes::groupPrefix(runningMode);
    const clsSvgActionButton *up = m_actionButtons.value(prefix + QStringLiteral("spinup"), nullptr);
    const clsSvgActionButton *down = m_actionButtons.value(prefix + QStringLiteral("spindown"), nullptr);
    // One rectangle is laid from the up button's top left towards the down button's bottom right,
    // so a gap between the two is covered as well. If either button is missing, the earlier region
    // stays.
    if (up && down) {
        const QRect upRect = up->geometry();
        const QRect downRect = down->geometry();
        m_dragExcludedRegion =
            QRegion(upRect.left(), upRect.top(), downRect.right() - upRect.left(), downRect.bottom() - upRect.top());
    }
}

// A poll's countdown is only configured here; the last argument leaves its timer unstarted.
void MainToolbarBase::setCountdownMode(bool countdown, int seconds)
{
    setLayoutCountdownMode(MODE_POLLACT, m_pollCountdownWidget, countdown, seconds, false);
}

// Unlike the poll's version this also starts the timer, in the same call.
void MainToolbarBase::setCountdownModeForQuizzing(bool countdown, int seconds)
{
    // Where a quiz's timer always counts up from its start, the flag is not read.
    const bool countdownMode = layoutParts().config.quizTimerCountsUp ? false : countdown;
    setLayoutCountdownMode(MODE_QUIZOPEN, m_quizCountdownWidget, countdownMode, seconds, true);
}

void MainToolbarBase::hideMainFourRightButtons()
{
    for (QLabel *label : mainRowLabels()) {
        if (label)
            label->hide();
    }
    const QList<clsMainToolbarSvgButton *> buttons = mainToolbarButtons();
    for (int i = 0; i < buttons.size(); ++i) {
        clsMainToolbarSvgButton *button = buttons.at(i);
        if (!button)
            continue;
        qCDebug(qxCategory).noquote() << "processing button at index" << i;
        // Focus moves to the main button before this one is hidden; otherwise Qt would choose the
        // next focus widget itself. The Tab reason is passed on when the focus came from the
        // keyboard, so the main button can treat it as keyboard focus too.
        if (button->hasFocus() && m_mainButton)
            m_mainButton->setFocus(button->isKeyboardFocused() ? Qt::TabFocusReason : Qt::OtherFocusReason);
        // This keeps the button out of the Tab order while it is hidden; showMainFourRightButtons
        // gives the strong focus policy back.
        button->setFocusPolicy(Qt::NoFocus);
        button->hide();
        qCDebug(qxCategory).noquote() << "done processing button at index" << i;
    }
}

void MainToolbarBase::showMainFourRightButtons()
{
    for (QLabel *label : mainRowLabels()) {
        if (label)
            label->show();
    }
    for (clsMainToolbarSvgButton *button : mainToolbarButtons()) {
        // A placeholder of an absent button has no parent: shown, it would
        // open as a window of its own.
        if (!button || !button->parentWidget())
            continue;
        button->setFocusPolicy(Qt::StrongFocus);
        button->show();
    }
}

// ---- Action groups

void MainToolbarBase::registerLayoutGroupWidgets()
{
    // Widget pointers and label lists are copied here, so a label created or replaced later is not
    // seen until this runs again. The lambdas, in contrast, read the toolbar's state each time
    // they are called, and they capture this, so the registry must not call them once the toolbar
    // is gone.
    ToolbarActionButtonRegistry &groups = layoutParts().groups;
    groups.setFocusFallback(m_mainButton);

    ToolbarActionGroupWidgets polling;
    polling.selector = m_questionTypeCombo;
    groups.setGroupWidgets(QStringLiteral("POLLING"), polling);

    ToolbarActionGroupWidgets pollact;
    pollact.countdown = m_pollCountdownWidget;
    pollact.widgets = baseLayoutWidgets(m_pollingActiveLabels);
    pollact.conditionalWidgets = baseLayoutWidgets(m_groupsQuestionLabels);
    // Asked at the time of the call rather than now, because whether the question is a groups
    // question changes from poll to poll.
    pollact.showConditional = [this] { return isGroupsQuestion(); };
    groups.setGroupWidgets(QStringLiteral("POLLACT"), pollact);

    // Without attendance the row is the participants count alone.
    ToolbarActionGroupWidgets attendance;
    attendance.widgets = baseLayoutWidgets(m_attendanceLabels);
    // The font size fills the lowest-numbered marker of the format and the heading the next, so
    // the order of the two arg calls matters.
    attendance.headerText = [this] {
        return POLLING_LABEL_HEADER_STYLE_FORMAT.arg(m_smallFontSize)
            .arg(m_courseAttendanceEnabled ? QStringLiteral("Attendees") : QStringLiteral("Participants"));
    };
    // Gives -1 with attendance and 2 without. Like the heading, it follows a change of course
    // without a new registration.
    attendance.shownLimit = [this] { return m_courseAttendanceEnabled ? -1 : 2; };
    groups.setGroupWidgets(QStringLiteral("ATTENDANCEACT"), attendance);

    ToolbarActionGroupWidgets target;
    target.widgets = layoutTargetWidgets();
    groups.setGroupWidgets(QStringLiteral("TARGET"), target);

    ToolbarActionGroupWidgets quiz;
    // The three quiz groups get the same countdown and labels, so these widgets belong to
    // whichever of the groups is in view.
    quiz.countdown = m_quizCountdownWidget;
    quiz.widgets = baseLayoutWidgets(m_quizzingLabels);
    for (const char *group : {"QUIZZING", "QUIZOPEN", "QUIZENDED"})
        groups.setGroupWidgets(QString::fromLatin1(group), quiz);
}

void MainToolbarBase::applyToActionButtons(QString prefix, QChar operation)
{
    layoutParts().groups.apply(prefix, operation);
}

// ---- Question type chosen

void MainToolbarBase::handleQuestionTypeComboSelectionChanged(QString questionTypeKey)
{
    // The shared settings are adjusted first, so the toolbar's own hook finds them already held
    // off or given back.
    applyQuestionTypeToPollSettings(questionTypeKey);
    layoutQuestionTypeChosen(questionTypeKey);
}

// For a group question, confidence (and anonymity where the toolbar has it) is read, switched off
// and disabled. With confidence on, choosing the group type stores that value and shows it off;
// choosing another type then selects the stored value and enables the item again.
void MainToolbarBase::applyQuestionTypeToPollSettings(const QString &questionTypeKey)
{
    if (!m_settingsMenu)
        return;
    QStringList heldOff{SETTINGS_MENU_KEY_CONFIDENCE};
    if (layoutParts().config.anonymousPollSetting)
        heldOff << SETTINGS_MENU_KEY_ANONYMOUS;
    if (clsQuestionTypes::keyToPollQuestionType(questionTypeKey) == clsQuestionTypes::POLL_QUESTION_GROUP_MC) {
        // A group question takes no confidence and no anonymity: keep the
        // instructor's choice to give it back for the next type.
        m_questionTypeSelectionMap.clear();
        for (const QString &key : heldOff) {
            QString value;
            if (m_settingsMenu->getSettingValue(key, value))
                m_questionTypeSelectionMap.insert(key, value);
            m_settingsMenu->selectItem(key, SETTINGS_MENU_VALUE_OFF);
            m_settingsMenu->setItemEnabled(key, false);
        }
        return;
    }
    // With nothing put aside the loop does nothing, so moving between two individual types leaves
    // the settings as the instructor has them.
    for (auto it = m_questionTypeSelectionMap.cbegin(); it != m_questionTypeSelectionMap.cend(); ++it) {
        m_settingsMenu->selectItem(it.key(), it.value());
        m_settingsMenu->setItemEnabled(it.key(), true);
    }
    // Emptying the map makes the return happen once. Otherwise each later change of type would
    // overwrite a newer choice with the old one.
    m_questionTypeSelectionMap.clear();
}
