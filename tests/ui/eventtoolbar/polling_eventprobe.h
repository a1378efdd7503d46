/*
 * Turns the event toolbar into a test object by filling its main-button slots and replacing three
 * quiz handlers with recordings. Tests call the toolbar's own start and stop methods, which reach
 * these overrides, and then read the lists and the counter. The using declarations make protected
 * state and operations public without changing them.
 */
#pragma once
// The event toolbar's poll probe: the shared one with the event toolbar's
// main buttons, and recordings of the quiz begins it asks for.

#include "support/ToolbarTestFixtures.h"
#include "ui/toolbar/EventToolbar.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"

#include <QList>
#include <QPair>
#include <QStringList>

class PollingEventProbe : public ToolbarPollingProbe<EventToolbar>
{
public:
    // The buttons get empty rectangles and regions: they exist to be enabled, disabled and
    // queried, not to be clicked.
    PollingEventProbe()
    {
        for (int i = 0; i < MAIN_BUTTON_COUNT; ++i)
            m_svgButtonEvent[i] =
                new clsMainToolbarSvgButton(this, QString(), QString(), QRect(), QRegion(), QString());
    }

    void handleBeginQuizzingByType(int type, bool resumed) override { quizBegins << qMakePair(type, resumed); }
    // Writes to the same list as the plain begin, so a test sees both kinds in call order; the
    // activity id goes into a list of its own.
    void handleBeginPreAuthoredQuizzingByType(int type, bool resumed, QString activityId) override
    {
        quizBegins << qMakePair(type, resumed);
        preAuthoredActivities << activityId;
    }
    // Counted instead of run, so the stop button keeps the state that the quiz start gave it.
    void handleEnableStopQuizButton() override { ++stopQuizButtonReleases; }

    QList<QPair<int, bool>> quizBegins;
    QStringList preAuthoredActivities;
    int stopQuizButtonReleases = 0;

    // The state and operations the tests reach.
    using EventToolbar::handleConfidenceCountdownTimedout;
    using EventToolbar::handlePollQuestionStopRequested;
    using EventToolbar::handleQuizQuestionStopRequested;
    using EventToolbar::pollingCompleteStartedRecord;
    using EventToolbar::PollingStartedQuestion;
    using EventToolbar::m_actionButtons;
    using EventToolbar::m_classInfo;
    using EventToolbar::m_courseSession;
    using EventToolbar::m_currentQuestionNumber;
    using EventToolbar::m_displayMode;
    using EventToolbar::m_expanded;
    using EventToolbar::m_pollAnonymous;
    using EventToolbar::m_pollConfidence;
    using EventToolbar::m_pollCountdownWidget;
    using EventToolbar::m_pollHeaderLabel;
    using EventToolbar::m_pollImageId;
    using EventToolbar::m_pollQuestionType;
    using EventToolbar::m_pollStartConfirmed;
    using EventToolbar::m_questions;
    using EventToolbar::m_quizStartedForResumedSession;
    using EventToolbar::m_selectCapture;
    using EventToolbar::m_showScreenShotSelectionDialogPollStart;
    using EventToolbar::m_svgButtonEvent;
};
