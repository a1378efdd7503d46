#include "ui/dialogs/dlgErrorRetry.h"

dlgErrorRetry::dlgErrorRetry(QWidget *parent)
    : clsRetryDialogForm(parent)
{
    buildLogoForm(QStringLiteral("dlgErrorRetry"), QSize(400, 300), RetryButton::Shown);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);
    finishForm(POPUP_LEVEL_OFFSET);
}

void dlgErrorRetry::reject()
{
    rejectAsCancel();
}
