#pragma once

#include "ui/dialogs/clsRetryDialogForm.h"

// "Network Error" dialog without the logo, in a painted rounded frame; owners
// create it once and show it again after each failure. Escape closes it
// without a signal.
class dlgErrorRetryOnTop : public clsRetryDialogForm
{
    Q_OBJECT

public:
    explicit dlgErrorRetryOnTop(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Offset of this dialog's popup level from the class toolbar's.
    static constexpr int POPUP_LEVEL_OFFSET = 2;
};
