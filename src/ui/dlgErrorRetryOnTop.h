#pragma once

#include "ui/clsRetryDialogForm.h"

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
};
