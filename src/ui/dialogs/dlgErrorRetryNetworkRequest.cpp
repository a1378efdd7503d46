#include "ui/dialogs/dlgErrorRetryNetworkRequest.h"

dlgErrorRetryNetworkRequest::dlgErrorRetryNetworkRequest(QWidget *parent)
    : clsRetryDialogForm(parent)
{
    buildLogoForm(QStringLiteral("dlgErrorRetryNetworkRequest"), QSize(400, 300), RetryButton::Shown);
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setWindowModality(Qt::ApplicationModal);
    finishForm(POPUP_LEVEL_OFFSET);
}

void dlgErrorRetryNetworkRequest::reject()
{
    rejectAsCancel();
}
