#include "ui/toolbar/EventToolbar.h"

#include <QLabel>
#include <QString>

#include "util/qxlog.h"

// The quiz records, tallies, look-ups, deletion, target grading and the
// compare window are the toolbar base's; these are the event toolbar's own.

void EventToolbar::showTargetGradingCaption(const QString &caption)
{
    m_targetGradingLabel.setText(caption);
}

// The event toolbar holds back no grade redraws: nothing is pending.
void EventToolbar::handleSendGradeChangedSignalFromPusherEvent()
{
}

bool EventToolbar::updateVotes(QString, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
    return {};
}

void EventToolbar::handleBeginQuizzingByType(int, bool)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}

void EventToolbar::handleBeginPreAuthoredQuizzingByType(int, bool, QString)
{
    QX_EVENT_TOOLBAR_NOT_BUILT();
}
