#include "ui/toolbar/ToolbarLiveChannelNotice.h"

#include "ui/dialogs/dlgErrorRetryOnTopStopPoll.h"
#include "ui/toolbar/ToolbarNoticeDismiss.h"
#include "util/qxlog.h"

#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Beside the toolbar, never over it: the class goes on from its buttons.
void placeBeside(QWidget *dialog, const QWidget *toolbar)
{
    if (!toolbar)
        return;
    constexpr int gapPx = 8;
    dialog->adjustSize();
    const QRect bar = toolbar->frameGeometry();
    const QScreen *screen = toolbar->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QPoint at(bar.left(), bar.bottom() + gapPx);
    if (area.isValid()) {
        if (at.y() + dialog->height() > area.bottom())
            at.setY(bar.top() - gapPx - dialog->height());
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - dialog->width())));
        at.setY(std::max(at.y(), area.top()));
    }
    dialog->move(at);
}

} // namespace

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
    close();
    auto *dialog = new dlgErrorRetryOnTopStopPoll(parent);
    dialog->setTitle(noticeTitle());
    dialog->setContext(noticeContext());
    dialog->setDetails(noticeDetails());
    dialog->setCancelBtn(tr("Close"), tr("Close this notice; the class goes on"));
    m_notice = dialog;
    QObject::connect(dialog, &clsRetryDialogForm::on_clickedCancel, dialog, [this] { close(); });
    placeBeside(dialog, parent);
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
