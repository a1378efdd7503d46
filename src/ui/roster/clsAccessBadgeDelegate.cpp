#include "ui/roster/clsAccessBadgeDelegate.h"

#include <QApplication>
#include <QColor>
#include <QFontMetrics>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace {
struct AccessBadgeColors
{
    const char *text;
    const char *ink;
    const char *fill;
};

const AccessBadgeColors kAccessBadgeColors[] = {
    {"Active", "#09824E", "#EFF9EB"},
    {"Expiring Soon", "#A28010", "#FFFBD7"},
    {"Expired", "#CC1100", "#FFE7E5"},
    {"Upgrade Required", "#064D9E", "#EFF8FF"},
};
} // namespace

void clsAccessBadgeDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option,
                                   const QModelIndex &index) const
{
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    opt.text.clear();
    QStyle *style = opt.widget ? opt.widget->style() : QApplication::style();
    style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, opt.widget);

    const QString text = index.data(Qt::DisplayRole).toString();
    if (text.isEmpty())
        return;

    const AccessBadgeColors *colors = nullptr;
    for (const AccessBadgeColors &c : kAccessBadgeColors) {
        if (text == QLatin1String(c.text))
            colors = &c;
    }
    if (!colors) {
        painter->save();
        painter->setFont(option.font);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter, text);
        painter->restore();
        return;
    }

    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, true);
    const QFontMetrics metrics(option.font);
    const int advance = metrics.horizontalAdvance(text);
    const int lineHeight = metrics.height();
    const QRect cell = option.rect;
    const int top = cell.top() + (cell.bottom() - cell.top() - lineHeight - 5) / 2;
    const QRect badge(cell.left() + 6, top, advance + 16, lineHeight + 6);

    QPainterPath path;
    path.addRoundedRect(badge, 4, 4);
    painter->fillPath(path, QColor(QLatin1String(colors->fill)));
    painter->setPen(QPen(QColor(QLatin1String(colors->ink)), 1));
    painter->setBrush(Qt::NoBrush);
    painter->drawPath(path);
    painter->setFont(option.font);
    painter->drawText(badge, Qt::AlignCenter, text);
    painter->restore();
}

QSize clsAccessBadgeDelegate::sizeHint(const QStyleOptionViewItem &, const QModelIndex &) const
{
    return QSize(160, 33);
}
