#include "ui/toolbar/MainToolbarBase.h"

#include <QTimer>

#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/toolbar/MainToolbarBaseLayoutParts.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"
#include "ui/toolbar/ToolbarButtonKeys.h"
#include "ui/toolbar/ToolbarLogScrub.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

// The results windows below the strip: opening and closing them, and the
// sizes the toolbar takes and remembers with them.

ToolbarLowerWindowState MainToolbarBase::layoutLowerWindowState()
{
    ToolbarLowerWindowState s;
    s.displayMode = m_displayMode;
    s.mainButtonsWidth = m_mainToolsWidth;
    s.actionAreaWidth = m_pollingToolsWidth;
    s.locationButton = hasAttendanceLocationButton();
    s.bluetoothButton = layoutHasBluetoothButton();
    s.accessibility = accessibleLayout();
    s.measuredStripHeight = m_heightAboveLowerWindow;
    return s;
}

// ---- The results windows below the strip

void MainToolbarBase::handleShowResultsWindow(bool showResults, int enableResults, bool isQuizzing)
{
    m_isQuizzing = isQuizzing;
    (isQuizzing ? m_quizResultsVisible : m_resultsVisible) = showResults;
    ToolbarActionButtonRegistry &groups = layoutGroups();
    const ToolbarLowerWindow window = isQuizzing ? ToolbarLowerWindow::QuizResults : ToolbarLowerWindow::PollResults;
    const ToolbarLowerWindowState state = layoutLowerWindowState();
    const QStringList resultsKeys = isQuizzing ? ToolbarButtonKeys::quizResults() : ToolbarButtonKeys::pollResults();
    const QStringList menuKeys = ToolbarButtonKeys::pollMenus();
    QWidget *resultsWindow = isQuizzing ? static_cast<QWidget *>(m_quizResultsWindow) : m_resultsWindow;
    QSize &remembered = isQuizzing ? m_lastQuizResultsWindowSize : m_lastResultsWindowSize;
    // The poll menus show that the results are open while they are.
    const auto setMenuActiveImage = [&](const char *key) {
        for (const QString &menuKey : menuKeys) {
            if (clsSvgActionButton *menu = m_actionButtons.value(menuKey, nullptr)) {
                menu->setActiveSource(layoutThemeResource(QString::fromLatin1(key)));
                menu->setHoverSource(QString());
            }
        }
    };

    if (showResults) {
        // The accordions' height, measured while the results were open, holds again.
        if (!isQuizzing && accessibleLayout())
            setMinimumHeight(m_minimumHeight);
        if (!isQuizzing) {
            remembered = layoutParts().sizer.raisedRememberedSize(window, remembered);
            setMenuActiveImage("images/activated/menu-ellipses-results-v2");
        }
        groups.setTooltip(resultsKeys, TT_CLOSE_RESULTS);
        if (!isQuizzing && accessibleLayout() && layoutParts().config.accessibleResultsMinimumWidth && m_resultsWindow)
            setMinimumWidth(layoutParts().sizer.questionListMinimumWidth(m_resultsWindow->isTrayHandlePulledOut()));
        const QSize size = layoutParts().sizer.openSize(window, remembered, state);
        // The attached window widens the strip, and the strip's results
        // button moves with its right end: the toolbar moves the other way,
        // so that the button stays under the pointer that opened the window.
        int buttonShift = 0;
        if (!accessibleLayout()) {
            ToolbarWindowShape::State opened = windowShapeState();
            opened.lower =
                isQuizzing ? ToolbarWindowShape::LowerWindow::QuizResults : ToolbarWindowShape::LowerWindow::Results;
            for (const ToolbarWindowShape::ButtonSpot &spot : d->windowShape.layout(size, opened).buttons) {
                clsSvgActionButton *button = m_actionButtons.value(spot.key, nullptr);
                if (button && button->isVisible() && resultsKeys.contains(spot.key))
                    buttonShift = spot.topLeft.x() - button->x();
            }
        }
        saveNewSize(size);
        resize(size);
        if (resultsWindow && resultsWindow->isVisible()) {
            qCWarning(qxCategory).noquote() << "handleShowResultsWindow"
                                            << "results already visible";
        } else if (resultsWindow) {
            m_prevPosition = pos();
            m_movedSincePrevPosition = false;
            if (buttonShift != 0) {
                ++m_codeTriggerMoveCount;
                move(pos() - QPoint(buttonShift, 0));
                QTimer::singleShot(m_codeTriggeredMoveResetMs, this, &MainToolbarBase::handleClearCodeTriggeredMove);
            }
            if (isQuizzing) {
                m_quizResultsWindow->handleShowHide(true, true);
                emit on_quizResultsWindowShown();
            } else {
                m_resultsWindow->handleShowHide(true, false);
                emit on_resultsWindowShown();
            }
        }
    } else {
        // The toolbar can shrink back to its strip once the results are gone.
        if (accessibleLayout() && !isQuizzing) {
            setMinimumHeight(layoutParts().sizer.metrics().closedHeight);
            if (layoutParts().config.accessibleResultsMinimumWidth)
                setMinimumWidth(kBaseLayoutMainButtonSize);
        }
        if (resultsWindow && resultsWindow->isVisible()) {
            rememberLayoutLowerWindowSize(resultsWindow, remembered);
            if (isQuizzing) {
                m_quizResultsWindow->handleShowHide(false, true);
                m_quizResultsWindow->handleDestroyQuestionImageWindow();
                // The toolbar goes back to where it stood before the window.
                emit on_quizResultsWindowHidden();
            } else {
                m_resultsWindow->handleShowHide(false, false);
                // The compare window still shows the question's image.
                if (!m_compareWindow)
                    m_resultsWindow->handleDestroyQuestionImageWindow();
                emit on_resultsWindowHidden();
            }
        } else {
            qCWarning(qxCategory).noquote() << "handleShowResultsWindow"
                                            << "results already hidden";
        }
        if (!isQuizzing)
            setMenuActiveImage("images/activated/menu-ellipses-v2");
        groups.setTooltip(resultsKeys, TT_OPEN_RESULTS);
        applyLayoutClosedSize(layoutParts().sizer.closedSize(window, state));
    }

    if (!isQuizzing)
        groups.setActive(menuKeys, false);
    groups.setActive(resultsKeys, showResults);
    if (enableResults != -1) {
        groups.setEnabled(resultsKeys, enableResults >= 1);
        // Disabled results stay unavailable until a new question starts.
        m_pollResultsAvailable = enableResults >= 1 && m_pollResultsAvailable;
        if (!isQuizzing)
            announcePollResultsAvailability(enableResults >= 1);
    }
}

void MainToolbarBase::rememberLayoutLowerWindowSize(QWidget *window, QSize &remembered)
{
    if (!accessibleLayout()) {
        remembered = window->frameSize();
        return;
    }
    // Mid-collapse the window is already shrinking with the strip.
    const int collapsing = 2;
    if (m_animationState == collapsing)
        return;
    remembered = window->geometry().size();
    m_heightAboveLowerWindow = height() - remembered.height();
}

void MainToolbarBase::applyLayoutClosedSize(QSize size)
{
    if (!accessibleLayout()) {
        saveNewSize(size);
        resize(size);
        return;
    }
    // The stacked layout settles its own geometry first.
    m_newResize = size;
    QTimer::singleShot(1, this, [this] {
        saveNewSize(m_newResize);
        resize(m_newResize);
    });
}
