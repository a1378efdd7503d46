#include "ui/toolbar/ToolbarActionButtonLayout.h"

#include "ui/customcontrols/clsSvgActionButton.h"
#include "util/qxlog.h"

namespace {

const QString kToolbarLayoutClose = QStringLiteral("images/enabled/left-arrow-backtomain-v2");
const QString kToolbarLayoutStart = QStringLiteral("images/enabled/activity-start-v2");
const QString kToolbarLayoutStop = QStringLiteral("images/enabled/activity-stop-v2");
const QString kToolbarLayoutResults = QStringLiteral("images/enabled/results-button-v2");
const QString kToolbarLayoutMenu = QStringLiteral("images/enabled/menu-ellipses-v2");
const QString kToolbarLayoutSpinUp = QStringLiteral("images/enabled/countdown-up-arrow-v2");
const QString kToolbarLayoutSpinDown = QStringLiteral("images/enabled/countdown-down-arrow-v2");
const QString kToolbarLayoutRosterOff = QStringLiteral("images/inactivated/roster-button-v2");
const QString kToolbarLayoutRosterOn = QStringLiteral("images/activated/roster-button-v2");

ToolbarActionButtonLayoutEntry toolbarLayoutEntry(const char *group, const char *name, const QString &image, QRect rect)
{
    ToolbarActionButtonLayoutEntry e;
    e.spec = {QString::fromLatin1(group), QString::fromLatin1(name), image, QString(), QString(), rect};
    return e;
}

ToolbarActionButtonLayoutEntry toolbarLayoutResults(const char *group, QRect rect)
{
    ToolbarActionButtonLayoutEntry e = toolbarLayoutEntry(group, "results", kToolbarLayoutResults, rect);
    e.disabledImage = QStringLiteral("images/disabled/results-button-v2");
    e.activeImage = QStringLiteral("images/activated/results-button-v2");
    return e;
}

ToolbarActionButtonLayoutEntry toolbarLayoutMenu(const char *group, int w, bool disabled)
{
    ToolbarActionButtonLayoutEntry e = toolbarLayoutEntry(group, "menu", kToolbarLayoutMenu, QRect(w + 37, 6, 44, 48));
    e.activeImage = QStringLiteral("images/activated/menu-ellipses-v2");
    // The running poll's button starts disabled, and is drawn so from the
    // start, not only once a theme change has given it its disabled image.
    e.disabledImage = QStringLiteral("images/disabled/menu-ellipses-v2");
    e.noTooltipWhileActive = true;
    e.startsDisabled = disabled;
    return e;
}

} // namespace

QList<ToolbarActionButtonLayoutEntry> ToolbarActionButtonLayout::entries(int w, const QString &group)
{
    const QRect close(43, 6, 38, 48);
    const QRect startStop(91, 13, 34, 34);
    const QRect spinUp(137, 20, 15, 11);
    const QRect spinDown(137, 39, 15, 11);
    const QRect pollResults(w - 8, 6, 44, 48);
    const QRect quizResults(w - 16, 6, 48, 48);

    ToolbarActionButtonLayoutEntry pollingStart =
        toolbarLayoutEntry("POLLING", "start", kToolbarLayoutStart, startStop);
    pollingStart.disabledImage = QStringLiteral("images/disabled/activity-polling-start-v2");
    ToolbarActionButtonLayoutEntry pollactStop = toolbarLayoutEntry("POLLACT", "stop", kToolbarLayoutStop, startStop);
    pollactStop.disabledImage = QStringLiteral("images/disabled/activity-polling-stop-v2");
    ToolbarActionButtonLayoutEntry roster =
        toolbarLayoutEntry("ATTENDANCEACT", "roster", kToolbarLayoutRosterOff, QRect(296, 6, 48, 48));
    roster.rosterTristate = true;

    const QList<ToolbarActionButtonLayoutEntry> all = {
        toolbarLayoutEntry("POLLING", "close", kToolbarLayoutClose, close),
        pollingStart,
        toolbarLayoutResults("POLLING", pollResults),
        toolbarLayoutMenu("POLLING", w, false),
        toolbarLayoutEntry("POLLACT", "close", kToolbarLayoutClose, close),
        pollactStop,
        toolbarLayoutEntry("POLLACT", "spinup", kToolbarLayoutSpinUp, spinUp),
        toolbarLayoutEntry("POLLACT", "spindown", kToolbarLayoutSpinDown, spinDown),
        toolbarLayoutResults("POLLACT", pollResults),
        toolbarLayoutMenu("POLLACT", w, true),
        toolbarLayoutEntry("ATTENDANCEACT", "close", kToolbarLayoutClose, close),
        roster,
        toolbarLayoutEntry("QUIZZING", "close", kToolbarLayoutClose, close),
        toolbarLayoutEntry("QUIZZING", "start", kToolbarLayoutStart, startStop),
        toolbarLayoutResults("QUIZZING", quizResults),
        toolbarLayoutEntry("QUIZOPEN", "close", kToolbarLayoutClose, close),
        toolbarLayoutEntry("QUIZOPEN", "stop", kToolbarLayoutStop, startStop),
        toolbarLayoutEntry("QUIZOPEN", "spinup", kToolbarLayoutSpinUp, spinUp),
        toolbarLayoutEntry("QUIZOPEN", "spindown", kToolbarLayoutSpinDown, spinDown),
        toolbarLayoutResults("QUIZOPEN", quizResults),
        toolbarLayoutEntry("QUIZENDED", "close", kToolbarLayoutClose, close),
        // The ended quiz shows a stop button that can no longer be pressed.
        toolbarLayoutEntry("QUIZENDED", "stop", QStringLiteral("images/disabled/activity-stop-v2"), startStop),
        toolbarLayoutResults("QUIZENDED", quizResults),
    };
    if (group.isEmpty())
        return all;
    QList<ToolbarActionButtonLayoutEntry> out;
    for (const ToolbarActionButtonLayoutEntry &e : all) {
        if (e.spec.section == group)
            out << e;
    }
    return out;
}

void ToolbarActionButtonLayout::addButtons(ToolbarActionButtonRegistry &registry, QWidget *parent,
                                           const QList<ToolbarActionButtonLayoutEntry> &entries,
                                           const ImageResolver &image, const QString &openRosterTooltip)
{
    addButtons([&registry, parent](const ToolbarActionButtonSpec &spec) { return registry.add(parent, spec); }, entries,
               image, openRosterTooltip);
}

void ToolbarActionButtonLayout::addButtons(const ButtonAdder &add, const QList<ToolbarActionButtonLayoutEntry> &entries,
                                           const ImageResolver &image, const QString &openRosterTooltip)
{
    for (const ToolbarActionButtonLayoutEntry &e : entries) {
        ToolbarActionButtonSpec spec = e.spec;
        spec.normalImage = image(spec.normalImage);
        clsSvgActionButton *button = add(spec);
        if (button)
            adjust(button, e, image, openRosterTooltip);
    }
}

void ToolbarActionButtonLayout::adjust(clsSvgActionButton *button, const ToolbarActionButtonLayoutEntry &e,
                                       const ImageResolver &image, const QString &openRosterTooltip)
{
    const ToolbarActionButtonSpec &spec = e.spec;
    if (!e.disabledImage.isEmpty())
        button->setDisabledSource(image(e.disabledImage));
    if (!e.activeImage.isEmpty())
        button->setActiveSource(image(e.activeImage));
    if (e.noTooltipWhileActive) {
        qCDebug(qxCategory).noquote() << ToolbarActionButtonRegistry::key(spec.section, spec.name) + ":"
                                      << button->frameGeometry();
        button->m_tooltipWhenActive = false;
    }
    if (e.startsDisabled)
        button->setEnabled(false);
    if (e.rosterTristate) {
        button->setHoverSource(QString());
        button->setTristate(clsSvgActionButton::TRISTATE_DISABLED);
        button->setCustomTooltip(openRosterTooltip);
        button->setTristateSource(clsSvgActionButton::TRISTATE_NORMAL, image(kToolbarLayoutRosterOff));
        button->setTristateSource(clsSvgActionButton::TRISTATE_ACTIVE, image(kToolbarLayoutRosterOn));
        button->setTristateSource(clsSvgActionButton::TRISTATE_DISABLED, image(kToolbarLayoutRosterOff));
    }
}
