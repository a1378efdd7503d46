#include "util/NoticePlacement.h"

#include <QEvent>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace {

// Lives with the notice; watches the anchor.
class NoticeBesideAnchor : public QObject
{
public:
    NoticeBesideAnchor(QWidget *notice, QWidget *anchor)
        : QObject(notice)
        , m_notice(notice)
        , m_anchor(anchor)
    {
        anchor->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if (watched == m_anchor && m_notice && m_notice->isVisible()
            && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show))
            placeNoticeBeside(m_notice, m_anchor);
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_notice;
    QPointer<QWidget> m_anchor;
};

const char *const kNoticeFollowerName = "_qx_noticeBesideAnchor";

} // namespace

void placeNoticeBeside(QWidget *notice, const QWidget *anchor)
{
    if (!notice || !anchor)
        return;
    constexpr int gapPx = 8;
    notice->adjustSize();
    const QRect bar = anchor->frameGeometry();
    const QScreen *screen = anchor->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    QPoint at(bar.left(), bar.bottom() + gapPx);
    if (area.isValid()) {
        if (at.y() + notice->height() > area.bottom())
            at.setY(bar.top() - gapPx - notice->height());
        at.setX(std::clamp(at.x(), area.left(), std::max(area.left(), area.right() - notice->width())));
        at.setY(std::max(at.y(), area.top()));
    }
    notice->move(at);
}

void keepNoticeBeside(QWidget *notice, QWidget *anchor)
{
    if (!notice || !anchor)
        return;
    placeNoticeBeside(notice, anchor);
    // One follower a notice, of its latest anchor.
    delete notice->findChild<QObject *>(QLatin1String(kNoticeFollowerName), Qt::FindDirectChildrenOnly);
    auto *follower = new NoticeBesideAnchor(notice, anchor);
    follower->setObjectName(QLatin1String(kNoticeFollowerName));
}
