#pragma once

#include "ui/dialogs/clsQmlErrorDialog.h"

// Shown without blocking when the request that changes the course's
// location attendance setting during a class failed.
class LocationErrorDialog : public clsQmlErrorDialog
{
    Q_OBJECT

public:
    LocationErrorDialog();
};
