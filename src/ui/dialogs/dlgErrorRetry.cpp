#include "ui/dialogs/dlgErrorRetry.h"

dlgErrorRetry::dlgErrorRetry(QWidget *parent)
    : clsRetryDialogForm(parent)
{
    buildLogoForm(QStringLiteral("dlgErrorRetry"), QSize(400, 300), RetryButton::Shown);
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Not modal: while it shows, the class toolbar and the course list
    // still take clicks (End Class among them).
    finishForm(POPUP_LEVEL_OFFSET);
}

void dlgErrorRetry::reject()
{
    rejectAsCancel();
}
