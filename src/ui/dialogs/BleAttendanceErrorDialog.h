#pragma once

#include "ui/dialogs/clsQmlErrorDialog.h"

// Shown without blocking when the request that changes the course's
// Bluetooth attendance setting during a class failed.
class BleAttendanceErrorDialog : public clsQmlErrorDialog
{
    Q_OBJECT

public:
    BleAttendanceErrorDialog();
};
