/*
 * Turns drags on the size grippers into new sizes for the whole toolbar window. A press records
 * which dimensions the drag may change for the results window in view, each move adds the
 * pointer's travel to the current size within a minimum and the screen area, and the release
 * applies a last move and clears the modes. The handlers share the move count, last point and
 * screen area kept in the private data, so they depend on the order press, move, release;
 * connectGrippers ties them to the grippers' signals.
 */
#include "ui/toolbar/MainToolbarBase.h"

#include "ui/customcontrols/clsVellSizeGripper.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QScreen>

// Resizing the attached windows by their size grippers.

namespace {

// The smallest size a gripper drag leaves a results window: its left offset
// and widths without and with the question list; its heights with no, one or
// two response accordions open.
constexpr int RESULTS_WINDOW_LEFT_OFFSET = 16;
constexpr int RESULTS_WINDOW_MIN_WIDTH = 470;
constexpr int RESULTS_WINDOW_MIN_WIDTH_QLIST = 650;
constexpr int RESULTS_WINDOW_MIN_HEIGHT = 341;
constexpr int RESULTS_WINDOW_MIN_HEIGHT_ACCORDION_EXPANSION_WITH_ONE_BAR = 441;
constexpr int RESULTS_WINDOW_MIN_HEIGHT_ACCORDION_EXPANSION_WITH_TWO_BAR = 521;

} // namespace

// ---- Resizing by the grippers

void MainToolbarBase::handleGripperMouseDown(SizeGripperTypes::_GripperType whichGripper)
{
    // The same test opens the move and release handlers, so a drag ignored here is ignored to its
    // end.
    if (d->grippersOffInAccessibility && accessibleLayout()) {
        qCDebug(qxCategory).noquote() << "handleGripperMouseDown"
                                      << "ignored in accessibility mode";
        return;
    }
    // The press brings no position. Zeroing the count makes the next move serve as the reference
    // point instead.
    d->gripperMoveCount = 0;
    // Without a screen the area stored by an earlier drag stays in use as the maximum.
    if (QScreen *toolbarScreen = screen())
        d->gripperScreenArea = toolbarScreen->availableGeometry();
    else
        qCWarning(qxCategory).noquote() << "handleGripperMouseDown"
                                        << "QGuiApplication::screens().at(desktop.screenNumber(this)) is null";
    // The resize mode is the gripper's number plus one: 0 gives 1 (width), 1 gives 2 (height), 2
    // gives 3 (both). That leaves mode 0 to mean that no drag is under way.
    const int kind = int(whichGripper);
    const bool knownKind = kind >= 0 && kind <= 2;
    // The poll results are asked before the quiz results, in the same order as in the move
    // handler, so the mode is written for the window whose mode the moves will read.
    if (knownKind && m_resultsWindow && m_resultsWindow->isVisible()) {
        m_resultsResizeMode = kind + 1;
        return;
    }
    if (knownKind && m_quizResultsWindow && m_quizResultsWindow->isVisible()) {
        m_quizResultsResizeMode = kind + 1;
        return;
    }
    qCWarning(qxCategory).noquote() << "handleGripperMouseDown"
                                    << "ignoring" << kind;
}

void MainToolbarBase::handleGripperMouseMove(SizeGripperTypes::_GripperType, QPoint mousePosition)
{
    if (d->grippersOffInAccessibility && accessibleLayout())
        return;
    // The first move after a press only stores its point. With moves at x 500, 510 and 515, the
    // first changes nothing, the second gives dx 10 and the third dx 5.
    if (d->gripperMoveCount++ == 0) {
        d->gripperLastPoint = mousePosition;
        return;
    }
    const QSize current = accessibleLayout() ? geometry().size() : frameSize();
    QSize wanted = current;
    const int dx = mousePosition.x() - d->gripperLastPoint.x();
    const int dy = mousePosition.y() - d->gripperLastPoint.y();

    int mode = 0;
    int minWidth = 0;
    int minHeight = 0;
    bool paneVisible = true;
    if (m_resultsWindow && m_resultsWindow->isVisible()) {
        mode = m_resultsResizeMode;
        // With the question list shown the minimum is 16 + 650 = 666, without it 16 + 470 = 486.
        minWidth =
            RESULTS_WINDOW_LEFT_OFFSET
            + (m_resultsWindow->isQuestionListVisible() ? RESULTS_WINDOW_MIN_WIDTH_QLIST : RESULTS_WINDOW_MIN_WIDTH);
        const int bars = m_resultsWindow->numOfBarsIfAccordionExpanded();
        // No open accordion gives 54 + 341 = 395, one gives 54 + 441 = 495, two or more give 54 +
        // 521 = 575.
        minHeight = 54
                    + (bars == 1   ? RESULTS_WINDOW_MIN_HEIGHT_ACCORDION_EXPANSION_WITH_ONE_BAR
                       : bars >= 2 ? RESULTS_WINDOW_MIN_HEIGHT_ACCORDION_EXPANSION_WITH_TWO_BAR
                                   : RESULTS_WINDOW_MIN_HEIGHT);
    } else if (m_quizResultsWindow && m_quizResultsWindow->isVisible()) {
        mode = m_quizResultsResizeMode;
        minWidth = RESULTS_WINDOW_LEFT_OFFSET
                   + (m_quizResultsWindow->isQuestionListVisible() ? RESULTS_WINDOW_MIN_WIDTH_QLIST
                                                                   : RESULTS_WINDOW_MIN_WIDTH);
        minHeight = 54 + RESULTS_WINDOW_MIN_HEIGHT;
    } else {
        paneVisible = false;
    }

    if (paneVisible) {
        // The minimum wins over the maximum on a screen smaller than it.
        const auto clamp = [](int value, int minimum, int maximum) {
            // The minimum is tested first on purpose: std::clamp is undefined when the minimum
            // exceeds the maximum, while this gives 666 for a minimum of 666 on a screen 600 wide.
            return value < minimum ? minimum : (value > maximum ? maximum : value);
        };
        const bool widthMoves = mode == 1 || mode == 3;
        const bool heightMoves = mode == 2 || mode == 3;
        // Mode 0 ends here too: a move that no press prepared must not resize the toolbar.
        if (!widthMoves && !heightMoves) {
            qCWarning(qxCategory).noquote() << "Ignoring unsupported resizing mode" << mode;
            return;
        }
        if ((!widthMoves || dx == 0) && (!heightMoves || dy == 0))
            return;
        if (widthMoves)
            wanted.setWidth(clamp(current.width() + dx, minWidth, d->gripperScreenArea.width()));
        if (heightMoves)
            wanted.setHeight(clamp(current.height() + dy, minHeight, d->gripperScreenArea.height()));
        // The last point is left alone when the limits swallow the whole move. At the minimum
        // width, going from x 300 to 280 changes nothing, and the width grows again only once the
        // pointer is back beyond 300.
        if (wanted == current)
            return;
    }
    d->gripperLastPoint = mousePosition;
    qCDebug(qxCategory).noquote() << "calls resize()";
    saveNewSize(wanted);
    resize(wanted);
}

void MainToolbarBase::handleGripperMouseUp(SizeGripperTypes::_GripperType whichGripper, QPoint mousePosition)
{
    if (d->grippersOffInAccessibility && accessibleLayout())
        return;
    // The last move needs the modes, so it runs before they are cleared. After a press with no
    // move in between it merely stores the point, and the size stays.
    handleGripperMouseMove(whichGripper, mousePosition);
    m_resultsResizeMode = 0;
    m_quizResultsResizeMode = 0;
}

// ---- Initialisation

void MainToolbarBase::connectGrippers(const QList<clsVellSizeGripper *> &grippers, bool wire)
{
    using T = MainToolbarBase;
    for (clsVellSizeGripper *gripper : grippers) {
        if (!gripper)
            continue;
        // Qt does not merge repeated connections made this way: wiring a gripper twice without
        // unwiring it would run each handler twice per signal and count every step of a drag
        // double.
        if (wire) {
            connect(gripper, &clsVellSizeGripper::on_beginResizeDrag, this, &T::handleGripperMouseDown);
            connect(gripper, &clsVellSizeGripper::on_resizeDrag, this, &T::handleGripperMouseMove);
            connect(gripper, &clsVellSizeGripper::on_endResizeDrag, this, &T::handleGripperMouseUp);
        } else {
            disconnect(gripper, &clsVellSizeGripper::on_beginResizeDrag, this, &T::handleGripperMouseDown);
            disconnect(gripper, &clsVellSizeGripper::on_resizeDrag, this, &T::handleGripperMouseMove);
            disconnect(gripper, &clsVellSizeGripper::on_endResizeDrag, this, &T::handleGripperMouseUp);
        }
    }
}
