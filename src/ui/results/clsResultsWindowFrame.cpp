/*
 * Static helpers build and paint the frame and keep no state, so the calling window holds the
 * widgets, layouts and colours they work on. Image paths are resolved through the theme current at
 * the time of the call, and a missing theme leads to empty paths or untouched colours rather than
 * a failure. For painting, the colours and a path made for the present size go together into
 * paintFrame(), and the path has to be rebuilt when the size changes. For layout, the grippers
 * must exist before the grid is filled, and the same three pointers later serve the look-up by
 * kind.
 */
#include "ui/results/clsResultsWindowFrame.h"

#include <QBrush>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLayout>
#include <QPainter>
#include <QPen>
#include <QRegion>
#include <QSizePolicy>
#include <QWidget>

#include "platforms/AccessibilityHelper.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/globalAccessibility.h"
#include "util/qxlog.h"

// Nothing is cached, so the next call after a theme switch sees the new theme. Callers must test
// for null.
clsVellTheme *clsResultsWindowFrame::currentTheme()
{
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    clsVellThemeManager *themes = toolbar ? toolbar->getThemeManager() : nullptr;
    return themes ? themes->getCurrent() : nullptr;
}

QString clsResultsWindowFrame::resource(const QString &key)
{
    clsVellTheme *theme = currentTheme();
    return theme ? theme->getResource(key) : QString();
}

// Without a theme nothing is written, so the caller must initialise both colours beforehand.
void clsResultsWindowFrame::readColors(clsVellTheme *theme, QColor &background, QColor &frame)
{
    if (!theme)
        return;
    background = theme->getColor(QStringLiteral("window/results/background"));
    frame = theme->getColor(QStringLiteral("toolbar/window/border"));
}

// The far edges lie at w - 1 and h - 1, leaving room for a one-pixel pen. For 100 x 50 the right
// side runs down to (99, 44), curves around control point (99, 49) to (94, 49), then goes left to
// (5, 49) and curves up to (0, 44). Below a width of 11 or a height of 6 these points would cross.
QPainterPath clsResultsWindowFrame::framePath(QSize size)
{
    const int w = size.width();
    const int h = size.height();
    QPainterPath path;
    path.moveTo(0, 0);
    path.lineTo(w - 1, 0);
    path.lineTo(w - 1, h - 6);
    path.quadTo(w - 1, h - 1, w - 6, h - 1);
    path.lineTo(5, h - 1);
    path.quadTo(0, h - 1, 0, h - 6);
    path.lineTo(0, 0);
    return path;
}

bool clsResultsWindowFrame::applyMask(QWidget *window, QSize size)
{
    if (globalAccessibility)
        return false;
    window->setMask(QRegion(0, 0, size.width(), size.height()));
    return true;
}

void clsResultsWindowFrame::paintFrame(QWidget *window, const QPainterPath &path, const QColor &frame,
                                       const QColor &background)
{
    // A QPainter on a widget works only during that widget's paint event, so this must be called
    // from there.
    QPainter painter(window);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(frame, 1));
    painter.setBrush(QBrush(background, Qt::SolidPattern));
    painter.drawPath(path);
}

clsSvgActionButton *clsResultsWindowFrame::makeButton(const QString &group, const QString &name,
                                                      const QString &normalImage, const QString &disabledImage,
                                                      const QString &hoverImage)
{
    auto *button = new clsSvgActionButton(nullptr, resource(normalImage));
    // The test is on the key, not on the path found: without a theme a non-empty key still sets an
    // empty source.
    if (!disabledImage.isEmpty())
        button->setDisabledSource(resource(disabledImage));
    if (!hoverImage.isEmpty())
        button->setHoverSource(resource(hoverImage));
    if (!group.isEmpty())
        button->m_groupPrefix = group;
    if (!name.isEmpty())
        button->m_prefix = name;
    return button;
}

void clsResultsWindowFrame::setTrayAccessibleText(QWidget *trayHandle, bool expanded)
{
    AccessibilityHelper::setAccessibleText(
        trayHandle,
        expanded ? QCoreApplication::translate("clsResultsWindowFrame", "Question list tray, expanded")
                 : QCoreApplication::translate("clsResultsWindowFrame", "Question list tray, collapsed"),
        QString());
}

void clsResultsWindowFrame::stackToolbarOverGrid(QVBoxLayout &column, QGridLayout &grid, QHBoxLayout &content,
                                                 QWidget *toolbar, int toolbarHeight)
{
    // The casts give the three different layout types one common element type, which the braced
    // list needs.
    for (QLayout *layout :
         {static_cast<QLayout *>(&column), static_cast<QLayout *>(&grid), static_cast<QLayout *>(&content)}) {
        layout->setSpacing(0);
        layout->setContentsMargins(0, 0, 0, 0);
    }
    toolbar->setMinimumHeight(toolbarHeight);
    column.addWidget(toolbar);
    // The content row is not added here; layOutGrid() places it in the grid.
    column.addLayout(&grid);
}

void clsResultsWindowFrame::makeGrippers(QWidget *window, clsVellSizeGripper *&right, clsVellSizeGripper *&bottom,
                                         clsVellSizeGripper *&corner)
{
    right = new clsVellSizeGripper(SizeGripperTypes::GRIPPER_RIGHT, window);
    bottom = new clsVellSizeGripper(SizeGripperTypes::GRIPPER_BOTTOM, window);
    corner = new clsVellSizeGripper(SizeGripperTypes::GRIPPER_CORNER, window);
    right->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    bottom->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    corner->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    if (globalAccessibility) {
        for (clsVellSizeGripper *gripper : {right, bottom, corner})
            gripper->setMinimumSize(8, 8);
    }
}

void clsResultsWindowFrame::layOutGrid(QGridLayout &grid, QLayout *content, QLayout *rowUnderContent,
                                       clsVellSizeGripper *right, clsVellSizeGripper *bottom,
                                       clsVellSizeGripper *corner)
{
    // Without the extra row the bottom grippers sit in row 1 and the right one spans row 0. With
    // it they move to row 2 and the right one spans rows 0 and 1.
    const int gripperRow = rowUnderContent ? 2 : 1;
    grid.addLayout(content, 0, 0);
    if (rowUnderContent)
        grid.addLayout(rowUnderContent, 1, 0);
    grid.addWidget(right, 0, 1, gripperRow, 1);
    grid.addWidget(bottom, gripperRow, 0);
    grid.addWidget(corner, gripperRow, 1);
    grid.setColumnStretch(0, 1);
    grid.setColumnStretch(1, 0);
    grid.setRowStretch(0, 1);
    for (int row = 1; row <= gripperRow; ++row)
        grid.setRowStretch(row, 0);
    // The 8 matches the minimum gripper size set in makeGrippers().
    if (globalAccessibility)
        grid.setRowMinimumHeight(gripperRow, 8);
}

clsVellSizeGripper *clsResultsWindowFrame::gripperOfKind(SizeGripperTypes::_GripperType kind, clsVellSizeGripper *right,
                                                         clsVellSizeGripper *bottom, clsVellSizeGripper *corner)
{
    switch (kind) {
    case SizeGripperTypes::GRIPPER_RIGHT:
        return right;
    case SizeGripperTypes::GRIPPER_BOTTOM:
        return bottom;
    case SizeGripperTypes::GRIPPER_CORNER:
        return corner;
    }
    qCWarning(qxCategory) << "getResultsGripper"
                          << "unexpected value" << int(kind);
    return corner;
}
