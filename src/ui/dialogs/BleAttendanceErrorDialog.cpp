/*
 * Supplies the shared QML error dialog with the Bluetooth attendance view and its context property
 * name.
 */
#include "ui/dialogs/BleAttendanceErrorDialog.h"

BleAttendanceErrorDialog::BleAttendanceErrorDialog()
    : clsQmlErrorDialog(QStringLiteral("qrc:/ui/bleAttendanceError/bleattendanceerror.qml"),
                        QStringLiteral("bleAttendanceError"))
{
}
