#pragma once

#include "ui/dialogs/clsRetryDialogForm.h"

// "Network Error" notice with a hidden logo: a failed question stop, with a single Close button.
// There is no retry button: setRetryBtn only keeps the texts.
class dlgErrorRetryOnTopStopPoll : public clsRetryDialogForm
{
    Q_OBJECT

public:
    explicit dlgErrorRetryOnTopStopPoll(QWidget *parent = nullptr);

private:
    // Offset of this dialog's popup level from the class toolbar's.
    static constexpr int POPUP_LEVEL_OFFSET = 2;
};
