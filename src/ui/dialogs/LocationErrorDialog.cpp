/*
 * Supplies the shared QML error dialog with the location view and its context property name.
 */
#include "ui/dialogs/LocationErrorDialog.h"

LocationErrorDialog::LocationErrorDialog()
    : clsQmlErrorDialog(QStringLiteral("qrc:/ui/locationError/locationerror.qml"), QStringLiteral("locationError"))
{
}
