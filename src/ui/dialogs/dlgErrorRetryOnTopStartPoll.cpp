/*
 * Builds the 400 by 300 logo form with a retry button as a frameless, non-modal dialog, and hands
 * reject to the base class's rejectAsCancel.
 */
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"

dlgErrorRetryOnTopStartPoll::dlgErrorRetryOnTopStartPoll(QWidget *parent)
    : clsRetryDialogForm(parent)
{
    buildLogoForm(QStringLiteral("dlgErrorRetryOnTopStartPoll"), QSize(400, 300), RetryButton::Shown);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setWindowModality(Qt::NonModal);
    finishForm(POPUP_LEVEL_OFFSET);
}

void dlgErrorRetryOnTopStartPoll::reject()
{
    rejectAsCancel();
}
