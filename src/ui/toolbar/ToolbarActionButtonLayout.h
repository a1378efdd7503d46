#pragma once
// The action buttons of the activity groups (POLLING, POLLACT, ATTENDANCEACT,
// QUIZZING, QUIZOPEN, QUIZENDED) as both toolbars lay them out: images,
// rectangles relative to the action-area width, and the adjustments made
// right after each is created (disabled and active images, the roster's
// three states). The toolbar's layout builder adds them group by group,
// between its own steps (the question-type combo follows POLLING).
//
// GUI thread only.

#include <QList>
#include <QString>

#include <functional>

#include "ui/toolbar/ToolbarActionButtonRegistry.h"

struct ToolbarActionButtonLayoutEntry
{
    ToolbarActionButtonSpec spec; // images are theme image keys
    QString disabledImage;        // theme keys; empty: none
    QString activeImage;
    bool startsDisabled = false;
    bool noTooltipWhileActive = false;
    bool rosterTristate = false;
};

class ToolbarActionButtonLayout
{
public:
    // Theme image key to resource path (the current theme's getResource).
    using ImageResolver = std::function<QString(const QString &key)>;

    // The entries of one group ("POLLING", ...) in creation order, or of all
    // groups when group is empty.
    static QList<ToolbarActionButtonLayoutEntry> entries(int actionAreaWidth, const QString &group = QString());

    // Creates one button (images already resolved) and answers it; null when
    // it could not be created, which skips its adjustments.
    using ButtonAdder = std::function<clsSvgActionButton *(const ToolbarActionButtonSpec &spec)>;

    // Adds the entries' buttons through the registry, each adjusted right
    // after it is created. openRosterTooltip is the roster button's tooltip.
    static void addButtons(ToolbarActionButtonRegistry &registry, QWidget *parent,
                           const QList<ToolbarActionButtonLayoutEntry> &entries, const ImageResolver &image,
                           const QString &openRosterTooltip);
    // The adjustments an entry's button gets right after it is created; also
    // what an image-set refresh gives an existing button.
    static void adjust(clsSvgActionButton *button, const ToolbarActionButtonLayoutEntry &entry,
                       const ImageResolver &image, const QString &openRosterTooltip);
    // The same through the toolbar's own addActionButton.
    static void addButtons(const ButtonAdder &add, const QList<ToolbarActionButtonLayoutEntry> &entries,
                           const ImageResolver &image, const QString &openRosterTooltip);
};
