/*
 * Static helpers that paint, place, populate and log for the prompts. They keep no state of their
 * own and work on the widget passed in.
 */
#include "ui/dialogs/clsPromptFrame.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMetaObject>
#include <QObject>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QWidget>
#include <QWindow>

#include "util/qxlog.h"

void clsPromptFrame::paintRoundedFrame(QWidget *dialog, qreal cornerRadius)
{
    QPainter painter(dialog);
    painter.setRenderHint(QPainter::Antialiasing, true);

    const qreal penWidth = dialog->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, dialog);
    const QPalette &palette = dialog->palette();
    painter.setPen(QPen(palette.brush(palette.currentColorGroup(), dialog->foregroundRole()), penWidth, Qt::SolidLine,
                        Qt::SquareCap, Qt::BevelJoin));
    painter.setBrush(palette.brush(palette.currentColorGroup(), dialog->backgroundRole()));

    // A pen is centred on its path, so half its width falls outside. With a 2 pixel pen the inset
    // is 1, and a 400 by 200 dialog gets a 398 by 198 path whose stroke ends exactly at the window
    // edge.
    const qreal inset = penWidth / 2;
    const QRectF rect = QRectF(0, 0, dialog->width(), dialog->height()).adjusted(inset, inset, -inset, -inset);
    painter.drawRoundedRect(rect, cornerRadius, cornerRadius, Qt::AbsoluteSize);
    painter.end();
}

void clsPromptFrame::centreOnScreen(QWidget *dialog, const QWidget *fallback)
{
    // windowHandle() is null until the dialog has a native window, which is when the fallback's
    // screen counts.
    QScreen *screen = dialog->windowHandle() ? dialog->windowHandle()->screen() : nullptr;
    if (!screen && fallback)
        screen = fallback->screen();
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;

    // move() positions the frame, not the client area, so the frame rectangle is the one centred.
    // The available area leaves out space reserved by the system, such as a taskbar.
    QRect frame = dialog->frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    dialog->move(frame.topLeft());
}

void clsPromptFrame::logAutoDefault(const char *label, const QPushButton *button)
{
    qCDebug(qxCategory).noquote() << label << (button->autoDefault() ? "true" : "false");
}

void clsPromptFrame::logAnswerSlot(const QObject *prompt, const char *slot)
{
    // The class name comes from the meta-object and is therefore that of the concrete prompt, even
    // when the slot is implemented in a base class.
    qCDebug(qxCategory).noquote()
        << QStringLiteral("void %1::%2()").arg(QLatin1String(prompt->metaObject()->className()), QLatin1String(slot));
}

QLabel *clsPromptFrame::createWrappedLabel(QWidget *dialog, const char *objectName, const QRect &geometry)
{
    auto *label = new QLabel(dialog);
    label->setObjectName(QString::fromLatin1(objectName));
    label->setGeometry(geometry);
    label->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    label->setWordWrap(true);
    return label;
}

QPushButton *clsPromptFrame::createButton(QWidget *dialog, const char *objectName, const QRect &geometry)
{
    auto *button = new QPushButton(dialog);
    // Connecting slots by name relies on this object name, so changing it at a caller silently
    // detaches the matching slot.
    button->setObjectName(QString::fromLatin1(objectName));
    button->setGeometry(geometry);
    button->setAutoDefault(false);
    return button;
}
