#include "ui/toolbar/MainToolbarBase.h"

#include "ui/customcontrols/clsErrorMask.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/participants/clsParticipantsWindow.h"
#include "ui/results/clsQuizResultsWindow.h"
#include "ui/results/clsResultsWindow.h"
#include "ui/roster/clsRosterWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/MainToolbarBasePrivate.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

#include <QPainter>
#include <QResizeEvent>

// The window's shape and paint: the mask follows what the paint covers.

ToolbarWindowShape::State MainToolbarBase::windowShapeState()
{
    ToolbarWindowShape::State state;
    state.mode = m_displayMode;
    state.lower = ToolbarWindowShape::attachedLowerWindow(m_resultsVisible, m_quizResultsVisible, m_rosterVisible,
                                                          m_participantsVisible);
    state.pollingToolsWidth = m_pollingToolsWidth;
    state.attendance = attendanceStrip();
    state.targetLabelWidth = m_targetLabel.width();
    state.mainToolsWidth = m_mainToolsWidth;
    return state;
}

ToolbarWindowShape::Widgets MainToolbarBase::windowShapeWidgets()
{
    using Lower = ToolbarWindowShape::LowerWindow;
    ToolbarWindowShape::Widgets widgets;
    widgets.lowerWindows.insert(Lower::Results, m_resultsWindow);
    widgets.lowerWindows.insert(Lower::QuizResults, m_quizResultsWindow);
    widgets.lowerWindows.insert(Lower::Roster, m_rosterWindow);
    widgets.lowerWindows.insert(Lower::Participants, m_participantsWindow);
    widgets.actionButton = [this](const QString &key) -> QWidget * { return m_actionButtons.value(key, nullptr); };
    widgets.targetLabel = &m_targetLabel;
    widgets.targetCancel = &m_targetCancelButton;
    widgets.targetSave = &m_targetSaveButton;
    return widgets;
}

void MainToolbarBase::applyWindowShape(QSize size, bool accessibleResize)
{
    if (accessibleResize) {
        ToolbarWindowShape::apply(d->windowShape.accessibleLayout(size, windowShapeState()), windowShapeWidgets());
        return;
    }
    const ToolbarWindowShape::State state = windowShapeState();
    const ToolbarWindowShape::Layout layout = d->windowShape.layout(size, state);
    if (accessibleLayout())
        qCDebug(qxCategory).noquote() << "do not call setMask if globalAccessibility as ON";
    else
        setMask(d->windowShape.paintedMask(layout, state));
    if (layout.handleOnly)
        return;
    m_windowPath = layout.outline;
    ToolbarWindowShape::apply(layout, windowShapeWidgets());
}

void MainToolbarBase::resizeEvent(QResizeEvent *event)
{
    const QSize size = event->size();
    qCDebug(qxCategory).noquote() << "resizeEvent"
                                  << "pVarEventPtr->size()" << size;
    if (!accessibleLayout()) {
        qCDebug(qxCategory).noquote() << "globalAccessibility as OFF: resize=" << size;
        if (m_errorMask)
            m_errorMask->setGeometry(0, 0, width(), height());
        applyWindowShape(size, false);
        return;
    }
    qCDebug(qxCategory).noquote() << "globalAccessibility as ON: pVarEventPtr->size()" << size;
    QDialog::resizeEvent(event);
    applyWindowShape(size, true);
}

void MainToolbarBase::paintEvent(QPaintEvent *event)
{
    if (!ToolbarWindowShape::shouldPaint(isVisible(), accessibleLayout(), event->region()))
        return;
    QPainter painter(this);
    if (!accessibleLayout()) {
        // Nothing fills the window before this paint: what it leaves
        // unpainted would keep an earlier row's pixels.
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(event->rect(), Qt::transparent);
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setRenderHint(QPainter::Antialiasing);

    ToolbarWindowShape::PaintState state;
    state.mode = m_displayMode;
    state.expanded = m_expanded;
    state.animationState = m_animationState;
    state.savedDisplayMode = m_savedDisplayMode;
    state.accessibility = accessibleLayout();
    state.width = width();
    state.mainToolsWidth = m_mainToolsWidth;
    state.attendance = attendanceStrip();
    const ToolbarWindowShape::FramePlan plan = d->windowShape.plan(state);

    const auto colour = [this](const ToolbarWindowShape::ColourRef &ref) -> QColor {
        using C = ToolbarWindowShape::ColourRef;
        switch (ref.source) {
        case C::Transparent:
            return QColor(Qt::transparent);
        case C::MainBackground:
            return m_mainBackgroundColor;
        case C::Divider:
            return m_dividerColor;
        case C::DefaultTheme:
            if (clsVellTheme *theme = m_themeManager ? m_themeManager->getTheme(QStringLiteral("default")) : nullptr)
                return theme->getColor(ref.key);
            return QColor();
        case C::CurrentTheme:
            if (clsVellTheme *theme = m_themeManager ? m_themeManager->getCurrent() : nullptr)
                return theme->getColor(ref.key);
            return QColor();
        case C::None:
            break;
        }
        return QColor();
    };
    if (plan.buttonWindowColour.source != ToolbarWindowShape::ColourRef::None)
        updateSvgButtonWindowIfNeeded(colour(plan.buttonWindowColour));
    ToolbarWindowShape::paintFrame(painter, plan, m_windowPath, colour, [this](QPainter &p) {
        for (const ThemedMainButton &main : themedMainButtons()) {
            if (main.button)
                main.button->paintSeparatorAndAnimator(p);
        }
    });
}

void MainToolbarBase::drawDivider(QPainter &painter, int x, int y)
{
    ToolbarWindowShape::drawDivider(painter, x, y);
}

// ---- The window mask and the compare window

void MainToolbarBase::ReconstructWindowMask(QSize size)
{
    applyWindowShape(size, false);
}
