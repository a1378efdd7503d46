#include "ui/toolbar/EventToolbar.h"

#include <QLabel>
#include <QString>

// The quiz records, tallies, look-ups, deletion, target grading and the
// compare window are the toolbar base's; these are the event toolbar's own.

void EventToolbar::showTargetGradingCaption(const QString &caption)
{
    m_targetGradingLabel.setText(caption);
}

// The event toolbar holds back no grade redraws: nothing is pending.
void EventToolbar::handleSendGradeChangedSignalFromPusherEvent() {}
