#pragma once
// What the accessible-widget tests share: the custom factory installed for
// the test, and the interface Qt hands out for a widget.

#include <QAccessible>
#include <QAccessibleInterface>
#include <QObject>

#include "ui/accessibility/customAccessibilityFactory.h"

// Installs the custom factory for one test. Widgets must be created after
// it, since Qt keeps the first interface it made for an object.
class InstalledAccessibilityFactory
{
public:
    InstalledAccessibilityFactory() { QAccessible::installFactory(&customAccessibilityFactory); }
    ~InstalledAccessibilityFactory() { QAccessible::removeFactory(&customAccessibilityFactory); }
};

inline QAccessibleInterface *accessibleOf(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Whether an interface id still names a live interface.
inline bool accessibleAlive(QAccessible::Id id)
{
    return QAccessible::accessibleInterface(id) != nullptr;
}
