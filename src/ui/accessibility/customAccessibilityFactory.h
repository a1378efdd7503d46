#pragma once
// The accessibility factory for the owner-drawn widgets, installed by start-up
// with QAccessible::installFactory.

#include <QString>

class QAccessibleInterface;
class QObject;

// Asks each widget interface's factory in turn; null leaves the object to
// Qt's own interfaces.
QAccessibleInterface *customAccessibilityFactory(const QString &className, QObject *object);
