#pragma once

#include "ui/dialogs/clsRetryDialogForm.h"

// "Network Error" dialog with the logo, shown for one failure and destroyed after it.
// The raising code sets the texts and decides what Retry and Cancel mean.
class dlgErrorRetry : public clsRetryDialogForm
{
    Q_OBJECT

public:
    explicit dlgErrorRetry(QWidget *parent = nullptr);

public slots:
    // Escape and close requests count as Cancel.
    void reject() override;

private:
    // Offset of this dialog's popup level from the class toolbar's.
    static constexpr int POPUP_LEVEL_OFFSET = 0;
};
