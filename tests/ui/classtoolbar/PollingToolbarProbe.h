#pragma once
// The class toolbar's poll probe: the shared one with the class toolbar's
// main buttons, and a placement that never moves it.

#include "support/ToolbarTestFixtures.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include <QApplication>
#include <QMouseEvent>

class PollingToolbarProbe : public ToolbarPollingProbe<clsMainToolbarWindow>
{
public:
    PollingToolbarProbe()
    {
        for (int i = 0; i < MAIN_BUTTON_COUNT; ++i)
            m_svgButton[i] = new clsMainToolbarSvgButton(this, QString(), QString(), QRect(), QRegion(), QString());
    }

    bool assertScreenPlacement(int) override { return true; }
    // A press of an action button that is no mouse click (the shortcut, a
    // key on the focused button), as the button hands it on (the probe's own
    // handleActionButton only records it).
    void pressActionButton(const QString &key) { clsMainToolbarWindow::handleActionButton(key); }
    // A mouse click on the registered action button (its press and release),
    // handed on as the button hands it on (the probe's buttons carry no
    // key of their own); false when the button is missing.
    bool clickActionButton(const QString &key)
    {
        clsSvgActionButton *button = m_actionButtons.value(key, nullptr);
        if (!button)
            return false;
        // The probe lays nothing out: the click needs a place to land.
        if (button->size().isEmpty())
            button->resize(34, 34);
        const QString name = key.section(QLatin1Char('.'), 1);
        const QMetaObject::Connection handOn = connect(
            button, &QAbstractButton::released, this, [this, name] { clsMainToolbarWindow::handleActionButton(name); });
        const QPointF at(button->width() / 2.0, button->height() / 2.0);
        const QPointF global = button->mapToGlobal(at);
        QMouseEvent press(QEvent::MouseButtonPress, at, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(button, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, global, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(button, &release);
        disconnect(handOn);
        return true;
    }

    // The state and operations the tests reach.
    using clsMainToolbarWindow::handleConfidenceCountdownTimedout;
    using clsMainToolbarWindow::handleContinuePollQuestionStopRequested;
    using clsMainToolbarWindow::handlePollQuestionStopRequested;
    using clsMainToolbarWindow::handleQuizQuestionStopRequested;
    using clsMainToolbarWindow::handleGroupsModalClosed;
    using clsMainToolbarWindow::handleMenuSettingChanged;
    using clsMainToolbarWindow::handleQuizzingResultsButtonEnable;
    using clsMainToolbarWindow::handleResultsButtonEnable;
    using clsMainToolbarWindow::pollingCompleteStartedRecord;
    using clsMainToolbarWindow::PollingStartedQuestion;
    using clsMainToolbarWindow::m_actionButtons;
    using clsMainToolbarWindow::m_classInfo;
    using clsMainToolbarWindow::m_confidencePendingQuestionId;
    using clsMainToolbarWindow::m_courseSession;
    using clsMainToolbarWindow::m_displayMode;
    using clsMainToolbarWindow::m_expanded;
    using clsMainToolbarWindow::m_isQuizzing;
    using clsMainToolbarWindow::m_pollAnonymous;
    using clsMainToolbarWindow::m_pollConfidence;
    using clsMainToolbarWindow::m_pollGroupsIconLabel;
    using clsMainToolbarWindow::m_pollHeaderLabel;
    using clsMainToolbarWindow::m_pollImageId;
    using clsMainToolbarWindow::m_pollQuestionType;
    using clsMainToolbarWindow::m_pollStartConfirmed;
    using clsMainToolbarWindow::m_currentQuestionNumber;
    using clsMainToolbarWindow::m_questions;
    using clsMainToolbarWindow::m_quizQuestions;
    using clsMainToolbarWindow::m_respondentCountLabel;
    using clsMainToolbarWindow::m_responsesGroupsIconLabel;
    using clsMainToolbarWindow::m_responsesLabel;
    using clsMainToolbarWindow::m_showScreenShotSelectionDialogPollStart;
    using clsMainToolbarWindow::m_svgButton;
    using clsMainToolbarWindow::m_groupsModal;
    using clsMainToolbarWindow::m_pollCountdownWidget;
    using clsMainToolbarWindow::m_qmlQuizSelectionDialog;
};
