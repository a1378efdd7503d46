#pragma once

#include <QColor>
#include <QPainterPath>
#include <QSize>
#include <QString>

#include "ui/customcontrols/clsVellSizeGripper.h"

class QGridLayout;
class QHBoxLayout;
class QLayout;
class QVBoxLayout;
class QPaintEvent;
class QWidget;
class clsSvgActionButton;
class clsVellTheme;

// What the poll and the quiz results windows share of their frame: theme
// look-ups through the active toolbar, the outline with square top and
// rounded bottom corners, its painting and mask, the toolbar buttons built
// from theme images and the gripper chosen by kind.
class clsResultsWindowFrame
{
public:
    // The active toolbar's current theme; null without a toolbar or theme.
    static clsVellTheme *currentTheme();
    // The current theme's resource path of an image key; empty without a theme.
    static QString resource(const QString &key);
    // "window/results/background" and "toolbar/window/border" of the theme;
    // both are left alone without a theme.
    static void readColors(clsVellTheme *theme, QColor &background, QColor &frame);

    static QPainterPath framePath(QSize size);
    // Masks the window to its rectangle, except in accessibility mode (a mask
    // would clip the focus frame); returns whether it did.
    static bool applyMask(QWidget *window, QSize size);
    static void paintFrame(QWidget *window, const QPainterPath &path, const QColor &frame, const QColor &background);

    // A toolbar button with the theme's images; no parent until the toolbar
    // takes it. Empty images, group or name are left unset.
    static clsSvgActionButton *makeButton(const QString &group, const QString &name, const QString &normalImage,
                                          const QString &disabledImage, const QString &hoverImage);

    // The tray handle's accessible name for its state.
    static void setTrayAccessibleText(QWidget *trayHandle, bool expanded);

    // The window's column: the mini toolbar of the given height over the grid;
    // no spacing or margins in it, the grid or the content row.
    static void stackToolbarOverGrid(QVBoxLayout &column, QGridLayout &grid, QHBoxLayout &content, QWidget *toolbar,
                                     int toolbarHeight);

    // The right, bottom and corner grippers of the window, larger in
    // accessibility mode.
    static void makeGrippers(QWidget *window, clsVellSizeGripper *&right, clsVellSizeGripper *&bottom,
                             clsVellSizeGripper *&corner);
    // The content top left, an optional row under it, and the grippers along
    // the right and bottom edges; only the content stretches.
    static void layOutGrid(QGridLayout &grid, QLayout *content, QLayout *rowUnderContent, clsVellSizeGripper *right,
                           clsVellSizeGripper *bottom, clsVellSizeGripper *corner);

    // The gripper of the kind; any other value is logged and gives the corner.
    static clsVellSizeGripper *gripperOfKind(SizeGripperTypes::_GripperType kind, clsVellSizeGripper *right,
                                             clsVellSizeGripper *bottom, clsVellSizeGripper *corner);
};
