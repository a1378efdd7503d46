/*
 * Shows and withdraws a single notice as reports on the live channel come in. Each report enters
 * through follow(), which leaves a visible notice alone and otherwise discards the old dialog
 * before building a new one. The dialog is held by a QPointer, so one deleted elsewhere, for
 * instance along with its parent widget, reads as no notice.
 */
#include "ui/toolbar/ToolbarLiveChannelNotice.h"

#include "ui/dialogs/dlgErrorRetryOnTopStopPoll.h"
#include "ui/toolbar/ToolbarNoticeDismiss.h"
#include "util/NoticePlacement.h"
#include "util/qxlog.h"

#include <QWidget>

ToolbarLiveChannelNotice::~ToolbarLiveChannelNotice()
{
    close();
}

QString ToolbarLiveChannelNotice::noticeTitle()
{
    return tr("Live Updates Unavailable");
}

QString ToolbarLiveChannelNotice::noticeContext()
{
    return tr("The live connection to the cloud could not be set up.");
}

QString ToolbarLiveChannelNotice::noticeDetails()
{
    return tr("Responses are still counted: Quorix Duruv asks the cloud for them every few seconds, and keeps "
              "trying to connect.");
}

void ToolbarLiveChannelNotice::follow(bool down, QWidget *parent)
{
    qCDebug(qxCategory) << "ToolbarLiveChannelNotice" << (down ? "live channel down" : "live channel up");
    if (!down) {
        close();
        return;
    }
    if (notice())
        return;
    // A dialog that exists but is hidden still occupies m_notice, so it is dismissed before the
    // pointer is overwritten.
    close();
    auto *dialog = new dlgErrorRetryOnTopStopPoll(parent);
    dialog->setTitle(noticeTitle());
    // The frameless notice draws no window title: its heading says it.
    dialog->setContext(noticeTitle());
    dialog->setDetails(noticeContext() + QLatin1Char(' ') + noticeDetails());
    dialog->setCancelBtn(tr("Close"), tr("Close this notice; the class goes on"));
    m_notice = dialog;
    // With the dialog as context object, the connection ends when the dialog is destroyed.
    QObject::connect(dialog, &clsRetryDialogForm::on_clickedCancel, dialog, [this] { close(); });
    keepNoticeBeside(dialog, parent);
    dialog->show();
    dialog->raise();
}

QDialog *ToolbarLiveChannelNotice::notice() const
{
    return m_notice && m_notice->isVisible() ? m_notice.data() : nullptr;
}

void ToolbarLiveChannelNotice::close()
{
    toolbarDismissNotice(m_notice);
}
