/*
 * Gathers the factories of the owner-drawn widgets behind one function, so that a single installed
 * factory serves them all; the first one to return an interface ends the search.
 */
#include "ui/accessibility/customAccessibilityFactory.h"

#include <QAccessible>
#include <QObject>

#include "ui/accessibility/AnswerBarAccessible.h"
#include "ui/accessibility/BarChartAccessible.h"
#include "ui/accessibility/ComboBoxAccessible.h"
#include "ui/accessibility/CustomListAccessible.h"
#include "ui/accessibility/CustomSettingsListAccessible.h"
#include "ui/accessibility/DataTableCellAccessible.h"
#include "ui/accessibility/SvgButtonAccessible.h"

QAccessibleInterface *customAccessibilityFactory(const QString &className, QObject *object)
{
    // The order is the precedence: were two of these factories to accept the same object, the
    // earlier one would win. A factory absent from this table is not asked here.
    static constexpr QAccessible::InterfaceFactory chain[] = {
        &SvgButtonAccessible::factory,          &ComboBoxAccessible::factory,  &CustomListAccessible::factory,
        &CustomSettingsListAccessible::factory, &AnswerBarAccessible::factory, &DataTableCellAccessible::factory,
        &BarChartAccessible::factory,
    };
    for (QAccessible::InterfaceFactory factory : chain) {
        if (QAccessibleInterface *iface = factory(className, object))
            return iface;
    }
    return nullptr;
}
