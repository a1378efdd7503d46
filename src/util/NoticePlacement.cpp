#include "util/NoticePlacement.h"

#include <QApplication>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QRect>
#include <QScreen>
#include <QVariant>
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
        // The notice too: its size as shown can differ from the one it was
        // placed with (its text wraps, its style is applied at the show), and
        // a notice placed above the anchor would then grow over it.
        notice->installEventFilter(this);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        const bool anchorChanged =
            watched == m_anchor && (type == QEvent::Move || type == QEvent::Resize || type == QEvent::Show);
        const bool noticeChanged = watched == m_notice && (type == QEvent::Resize || type == QEvent::Show);
        if ((anchorChanged || noticeChanged) && m_notice && m_anchor && m_notice->isVisible() && !m_placing) {
            // Placing resizes the notice to its content, which comes back here.
            m_placing = true;
            placeNoticeBeside(m_notice, m_anchor);
            m_placing = false;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QPointer<QWidget> m_notice;
    QPointer<QWidget> m_anchor;
    bool m_placing = false;
};

const char *const kNoticeFollowerName = "_qx_noticeBesideAnchor";
// The anchor a notice lies beside, as an address only compared, never followed.
const char *const kNoticeAnchorProperty = "_qx_noticeAnchor";
constexpr int kGapPx = 8;

quintptr anchorKey(const QWidget *anchor)
{
    return reinterpret_cast<quintptr>(anchor);
}

// The other notices showing beside the anchor.
QList<QRect> noticesBesideAnchor(const QWidget *notice, const QWidget *anchor)
{
    QList<QRect> taken;
    const QVariant key = QVariant::fromValue(anchorKey(anchor));
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window != notice && window->isVisible() && window->property(kNoticeAnchorProperty) == key)
            taken << window->frameGeometry();
    }
    return taken;
}

// Moves `spot` past every taken rectangle it meets, downwards or upwards.
QRect pastTaken(QRect spot, const QList<QRect> &taken, bool down)
{
    for (int moved = 0; moved <= taken.size(); ++moved) {
        const auto hit =
            std::find_if(taken.begin(), taken.end(), [&](const QRect &other) { return other.intersects(spot); });
        if (hit == taken.end())
            break;
        if (down)
            spot.moveTop(hit->bottom() + kGapPx);
        else
            spot.moveBottom(hit->top() - kGapPx);
    }
    return spot;
}

} // namespace

void placeNoticeBeside(QWidget *notice, const QWidget *anchor)
{
    if (!notice || !anchor)
        return;
    notice->adjustSize();
    const QRect bar = anchor->frameGeometry();
    const QScreen *screen = anchor->screen();
    const QRect area = screen ? screen->availableGeometry() : QRect();
    // Notices beside one window lie one under another, not over each other.
    const QList<QRect> taken = noticesBesideAnchor(notice, anchor);
    QRect spot = pastTaken(QRect(QPoint(bar.left(), bar.bottom() + kGapPx), notice->size()), taken, true);
    if (area.isValid()) {
        if (spot.bottom() > area.bottom()) {
            spot.moveBottom(bar.top() - kGapPx);
            spot = pastTaken(spot, taken, false);
        }
        spot.moveLeft(std::clamp(spot.left(), area.left(), std::max(area.left(), area.right() - notice->width())));
        spot.moveTop(std::max(spot.top(), area.top()));
    }
    notice->move(spot.topLeft());
}

void markNoticeBeside(QWidget *notice, const QWidget *anchor)
{
    if (notice)
        notice->setProperty(kNoticeAnchorProperty, QVariant::fromValue(anchorKey(anchor)));
}

void placeNoticesBeside(const QWidget *anchor)
{
    if (!anchor)
        return;
    const QVariant key = QVariant::fromValue(anchorKey(anchor));
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->property(kNoticeAnchorProperty) == key
            && window->findChild<QObject *>(QLatin1String(kNoticeFollowerName), Qt::FindDirectChildrenOnly))
            placeNoticeBeside(window, anchor);
    }
}

void keepNoticeBeside(QWidget *notice, QWidget *anchor)
{
    if (!notice || !anchor)
        return;
    markNoticeBeside(notice, anchor);
    placeNoticeBeside(notice, anchor);
    // One follower a notice, of its latest anchor.
    delete notice->findChild<QObject *>(QLatin1String(kNoticeFollowerName), Qt::FindDirectChildrenOnly);
    auto *follower = new NoticeBesideAnchor(notice, anchor);
    follower->setObjectName(QLatin1String(kNoticeFollowerName));
}
