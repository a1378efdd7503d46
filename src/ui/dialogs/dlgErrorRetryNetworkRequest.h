#pragma once

#include "ui/dialogs/clsRetryDialogForm.h"

// "Network Error" dialog with the logo: a failed request of the pre-authored quiz dialog.
class dlgErrorRetryNetworkRequest : public clsRetryDialogForm
{
    Q_OBJECT

public:
    explicit dlgErrorRetryNetworkRequest(QWidget *parent = nullptr);

public slots:
    // Escape and close requests count as Cancel.
    void reject() override;

private:
    // Offset of this dialog's popup level from the class toolbar's.
    static constexpr int POPUP_LEVEL_OFFSET = 2;
};
