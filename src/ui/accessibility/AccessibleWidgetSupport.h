#pragma once
// Helpers the accessibility interfaces of the owner-drawn widgets share.

#include <QRect>
#include <QString>

#include <initializer_list>

class QObject;
class QWidget;

namespace AccessibleWidgetSupport {

// The first non-empty of the widget's accessible description, what's-this
// help, status tip and tool tip; empty without a widget.
QString describeWidget(const QWidget *widget);

// The widget's rectangle in global coordinates while it is visible; a null
// rectangle when it is hidden or gone.
QRect globalRectWhileVisible(const QWidget *widget);

// Whether the class name holds one of the words, in any letter case.
bool classNameMentions(const QString &className, std::initializer_list<const char *> words);

// Whether the widget's class is exactly one of the two answer bars that
// report no children (the bars without top label are not among them).
bool isAnswerBarWidget(const QWidget *widget);

// True the first time a site asks for the class in the object's window: the
// factories and the interfaces log once per class of widget and window, not
// once per bar of a chart of ten thousand answers. A window that goes takes
// its record with it. GUI thread.
bool isFirstLogOfClass(const char *site, const QString &className, const QObject *object);
// The same for the widget's own class ("null" without a widget).
bool isFirstLogOfClass(const char *site, const QWidget *widget);

// The widget's object name for the log, "null" without a widget.
QString objectNameForLog(const QWidget *widget);

} // namespace AccessibleWidgetSupport
