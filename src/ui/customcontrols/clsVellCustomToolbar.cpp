/*
 * Keeps named buttons and widgets in maps of guarded pointers beside parallel maps of their
 * rectangles, and lays them out on each resize. Registration fills the maps, parents the item and,
 * for a button, wires its press to the toolbar's own signal. A resize first moves the
 * right-anchored buttons and then refits the labels, because a label's room is measured up to the
 * buttons' current positions. Lookups by an unknown name log a warning and return null, zero or an
 * empty rectangle, so callers must check what they get.
 */
#include "ui/customcontrols/clsVellCustomToolbar.h"

#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QResizeEvent>

#include <algorithm>

namespace {

// Puts the item under the name (a name in use points at the new item and
// leaves the earlier one alone), parents and places it.
template <class Item>
bool customToolbarRegister(QWidget *toolbar, QMap<QString, QPointer<Item>> &items, QMap<QString, QRect> &rects,
                           const QString &name, Item *item, QRect rect, const char *adding, const char *replacing)
{
    // Refused before either map is touched, so a null item leaves no entry behind.
    if (!item) {
        qCWarning(qxCategory).noquote() << adding << "without an item:" << name;
        return false;
    }
    if (items.contains(name))
        qCWarning(qxCategory).noquote() << replacing << name;
    else
        qCDebug(qxCategory).noquote() << adding << name << "@" << rect;
    items.insert(name, item);
    rects.insert(name, rect);
    // The geometry has to come after the parent: setParent moves the widget to (0, 0) of its new
    // parent, and the rectangle is in toolbar coordinates. It also leaves the widget hidden if the
    // toolbar is already on screen, so the caller must show such a late item.
    item->setParent(toolbar);
    item->setGeometry(rect);
    return true;
}

template <class Item>
void customToolbarShowGroup(const QMap<QString, QPointer<Item>> &items, const QString &prefix, bool visible,
                            int &members, int &others)
{
    for (auto it = items.cbegin(); it != items.cend(); ++it) {
        if (!it.key().startsWith(prefix, Qt::CaseInsensitive)) {
            ++others;
            continue;
        }
        // An entry whose item has been deleted still counts as a member; it just has nothing to
        // show or hide.
        ++members;
        if (it.value())
            it.value()->setVisible(visible);
    }
}

// Room kept between a fitted label and the button after it.
constexpr int kFittedLabelGapPx = 6;
// A fitted label's font shrinks in these steps down to this size.
constexpr qreal kFittedLabelFontStepPt = 0.5;
constexpr qreal kFittedLabelMinFontPt = 9.0;

} // namespace

clsVellCustomToolbar::clsVellCustomToolbar(QWidget *parent)
    : QWidget(parent)
{
    // Read once: a later theme change leaves the strip as it is.
    IMainToolbarWindow *toolbar = IMainToolbarWindow::active();
    // Without an active toolbar, manager or theme both colours keep their transparent defaults.
    clsVellThemeManager *themes = toolbar ? toolbar->getThemeManager() : nullptr;
    clsVellTheme *theme = themes ? themes->getCurrent() : nullptr;
    if (theme) {
        m_backgroundColor = theme->getColor(QStringLiteral("toolbar/results/background"));
        m_frameColor = theme->getColor(QStringLiteral("toolbar/results/frame"));
    }
}

clsVellCustomToolbar::~clsVellCustomToolbar()
{
    // Items still parented to the strip are destroyed by the QWidget base right after this body,
    // which also drops their pending deferred delete. The deleteLater calls therefore matter for
    // registered items that have since moved to another parent.
    for (const QPointer<clsSvgActionButton> &button : qAsConst(m_buttons)) {
        if (button)
            button->deleteLater();
    }
    for (const QPointer<QWidget> &widget : qAsConst(m_widgets)) {
        if (widget)
            widget->deleteLater();
    }
    m_buttons.clear();
    m_buttonRects.clear();
    m_widgets.clear();
    m_widgetRects.clear();
    m_floatRight.clear();
}

void clsVellCustomToolbar::addActionButton(QString name, clsSvgActionButton *button, QRect rect)
{
    if (!customToolbarRegister(this, m_buttons, m_buttonRects, name, button, rect, "Adding button", "replacing"))
        return;
    // The unique connection keeps one press from being reported twice when the same button is
    // registered again, for instance under a second name.
    connect(button, &clsSvgActionButton::on_buttonPressed, this, &clsVellCustomToolbar::handleActionButton,
            Qt::UniqueConnection);
}

void clsVellCustomToolbar::addWidget(QString name, QWidget *widget, QRect rect)
{
    customToolbarRegister(this, m_widgets, m_widgetRects, name, widget, rect, "Adding widget", "replacing widget");
}

// The name need not be registered yet: an offset without a button is kept, and the layout skips it
// until the button exists.
void clsVellCustomToolbar::setFloatRight(QString name, int offset)
{
    m_floatRight.insert(name, offset);
}

int clsVellCustomToolbar::getFloatRight(QString name)
{
    const auto it = m_floatRight.constFind(name);
    if (it == m_floatRight.constEnd()) {
        qCWarning(qxCategory).noquote() << "no such floatright:" << name;
        // Zero is also a valid offset, so only the log tells the two cases apart.
        return 0;
    }
    return it.value();
}

clsSvgActionButton *clsVellCustomToolbar::getButton(QString name)
{
    // The result is null both for an unknown name and for a button deleted elsewhere, as the
    // guarded pointer clears itself.
    clsSvgActionButton *button = m_buttons.value(name);
    if (!button)
        qCWarning(qxCategory).noquote() << "no such button:" << name;
    return button;
}

QWidget *clsVellCustomToolbar::getWidget(QString name)
{
    QWidget *widget = m_widgets.value(name);
    if (!widget)
        qCWarning(qxCategory).noquote() << "no such widget:" << name;
    return widget;
}

// Answers from the stored rectangle, not from the button; updateLayout writes moved positions back
// so that the two agree for right-anchored buttons.
QRect clsVellCustomToolbar::getButtonRect(QString name) const
{
    const auto it = m_buttonRects.constFind(name);
    if (it == m_buttonRects.constEnd()) {
        qCWarning(qxCategory).noquote() << "no such button rc:" << name;
        return QRect();
    }
    return it.value();
}

void clsVellCustomToolbar::setGroupVisibility(QString prefix, bool visible)
{
    int members = 0;
    int others = 0;
    // Widgets first, then buttons; both maps iterate in name order.
    customToolbarShowGroup(m_widgets, prefix, visible, members, others);
    customToolbarShowGroup(m_buttons, prefix, visible, members, others);
    qCDebug(qxCategory).noquote() << "setGroupVisibility" << prefix << (visible ? "true" : "false") << members << "/"
                                  << others;
}

// The joined name must match exactly, including case, whereas setGroupVisibility ignores case.
void clsVellCustomToolbar::setButtonVisible(QString group, QString name, bool visible)
{
    const QString fullName = group + QLatin1Char('.') + name;
    clsSvgActionButton *button = m_buttons.value(fullName);
    if (!button) {
        qCWarning(qxCategory).noquote() << "no such button:" << fullName;
        return;
    }
    button->setVisible(visible);
}

// Only the pointer is kept, so the list has to live as long as anyone reads it through
// questionList().
void clsVellCustomToolbar::handleUpdateQuestionList(QList<clsQuestionResults *> *questionList)
{
    m_questionList = questionList;
    qCDebug(qxCategory) << "clsVellCustomToolbar::"
                           "handleUpdateQuestionList";
    update();
}

void clsVellCustomToolbar::handleActionButton(QString buttonName)
{
    emit on_actionButton(buttonName);
}

// The inner block ends the painter before the base handler runs, since a widget can have only one
// active painter at a time.
void clsVellCustomToolbar::paintEvent(QPaintEvent *event)
{
    {
        // The own area: owners place the strip at their top-left corner, so
        // it is also where the strip sits in its window.
        QPainter painter(this);
        const QRect area = rect();
        painter.fillRect(area, m_backgroundColor);
        painter.setPen(QPen(m_frameColor));
        painter.drawLine(area.left(), area.bottom(), area.right(), area.bottom());
    }
    QWidget::paintEvent(event);
}

void clsVellCustomToolbar::resizeEvent(QResizeEvent *event)
{
    updateLayout(event->size());
    QWidget::resizeEvent(event);
}

void clsVellCustomToolbar::fitLabel(QString name)
{
    auto *label = qobject_cast<QLabel *>(m_widgets.value(name).data());
    if (!label) {
        qCWarning(qxCategory).noquote() << "no such label:" << name;
        return;
    }
    // Stored on the first call only. By a later call the label may already carry a shrunken font,
    // and starting from that would keep the text from growing back when room returns.
    if (!m_fittedLabelFonts.contains(name))
        m_fittedLabelFonts.insert(name, label->font());
    fitLabelNow(name);
}

void clsVellCustomToolbar::fitLabelNow(const QString &name)
{
    auto *label = qobject_cast<QLabel *>(m_widgets.value(name).data());
    if (!label)
        return;
    const QRect registered = m_widgetRects.value(name);
    int limit = width();
    for (const QPointer<clsSvgActionButton> &button : qAsConst(m_buttons)) {
        // isHidden() asks whether the button itself was hidden, so the fit also works before the
        // toolbar is on screen, when isVisible() would be false for all of them.
        if (button && !button->isHidden() && button->geometry().left() > registered.left())
            limit = std::min(limit, button->geometry().left() - kFittedLabelGapPx);
    }
    // With the label at 10, a strip 300 wide and the nearest button at 200, the limit is 194 and
    // the room 184. The registered width is the floor even if a button overlaps it.
    const int room = std::max(registered.width(), limit - registered.left());
    QFont font = m_fittedLabelFonts.value(name);
    // The last step is clamped: 10.2 goes to 9.7, 9.2 and then 9.0, where the loop ends even if
    // the text is still too wide. A font sized in pixels reports a point size of -1 and is left as
    // it is.
    while (QFontMetrics(font).horizontalAdvance(label->text()) > room && font.pointSizeF() > kFittedLabelMinFontPt)
        font.setPointSizeF(std::max(kFittedLabelMinFontPt, font.pointSizeF() - kFittedLabelFontStepPt));
    label->setFont(font);
    const int textWidth = QFontMetrics(font).horizontalAdvance(label->text());
    label->setGeometry(registered.left(), registered.top(), std::max(registered.width(), std::min(room, textWidth)),
                       registered.height());
}

void clsVellCustomToolbar::updateLayout(QSize newSize)
{
    for (auto it = m_floatRight.cbegin(); it != m_floatRight.cend(); ++it) {
        clsSvgActionButton *button = m_buttons.value(it.key());
        if (!button)
            continue;
        QRect rect = m_buttonRects.value(it.key());
        // Only the left edge moves; at a width of 800 an offset of 120 puts it at 680, with top
        // and size unchanged.
        rect.moveLeft(newSize.width() - it.value());
        m_buttonRects.insert(it.key(), rect);
        button->setGeometry(rect);
    }
    for (auto it = m_fittedLabelFonts.cbegin(); it != m_fittedLabelFonts.cend(); ++it)
        fitLabelNow(it.key());
}
