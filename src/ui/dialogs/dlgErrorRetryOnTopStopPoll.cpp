/*
 * Builds the logo form without a retry button, as a frameless, non-modal notice.
 */
#include "ui/dialogs/dlgErrorRetryOnTopStopPoll.h"

#include <QPushButton>

#include "implementations/clsFontStyles.h"

dlgErrorRetryOnTopStopPoll::dlgErrorRetryOnTopStopPoll(QWidget *parent)
    : clsRetryDialogForm(parent)
{
    buildLogoForm(QStringLiteral("dlgErrorRetryOnTopStopPoll"), QSize(480, 200), RetryButton::None);
    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    // A sheet set on the button itself wins over the dialog's where the two conflict.
    m_btnCancel->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET);

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setWindowModality(Qt::NonModal);
    finishForm(POPUP_LEVEL_OFFSET);
}
