#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QSize>

#include "util/qxlog.h"

// The resumed class's flow itself is the toolbar base's; these are the class
// toolbar's own parts of it.

void clsMainToolbarWindow::handleQuestoinImageDownloadedForQuestionFromPusherEvent()
{
    qCDebug(qxCategory) << "handleQuestoinImageDownloadedForQuestionFromPusherEvent";
    handleAllQuestoinImagesDownloadedForResumedSession();
}

void clsMainToolbarWindow::restoreLowerWindowDefaultSizes()
{
    m_lastResultsWindowSize = QSize(RESULTS_WINDOW_DEFAULT_WIDTH, RESULTS_WINDOW_DEFAULT_HEIGHT);
    m_lastQuizResultsWindowSize = QSize(RESULTS_WINDOW_DEFAULT_WIDTH, RESULTS_WINDOW_DEFAULT_HEIGHT);
    m_lastRosterWindowSize = QSize(ROSTER_WINDOW_MIN_WIDTH, ROSTER_WINDOW_MIN_HEIGHT);
}
