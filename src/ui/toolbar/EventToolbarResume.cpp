#include "ui/toolbar/EventToolbar.h"

#include <QSize>

// The resumed class's flow, the network and screen handlers and the socket
// re-open back-off are the toolbar base's; these are the event toolbar's own
// window sizes.

namespace {

const QSize EventResume_kResultsWindowDefaultSize(472, 375);
// The event toolbar's roster is narrower than the class toolbar's.
const QSize EventResume_kRosterWindowMinSize(630, 500);

} // namespace

void EventToolbar::restoreLowerWindowDefaultSizes()
{
    m_lastQuizResultsWindowSize = EventResume_kResultsWindowDefaultSize;
    m_lastResultsWindowSize = EventResume_kResultsWindowDefaultSize;
    m_lastRosterWindowSize = EventResume_kRosterWindowMinSize;
}
