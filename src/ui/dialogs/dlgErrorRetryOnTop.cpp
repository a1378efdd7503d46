/*
 * Builds a frameless, non-modal retry dialog at fixed coordinates and paints its own rounded
 * background. The constructor has the base class create the labels and buttons, styles them
 * through the member pointers, and calls finishForm once flags, modality and styles are in place.
 * paintEvent supplies the visible frame that the translucent window lacks.
 */
#include "ui/dialogs/dlgErrorRetryOnTop.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

#include "implementations/clsFontStyles.h"

namespace {
const qreal FRAME_CORNER_RADIUS = 6;
} // namespace

dlgErrorRetryOnTop::dlgErrorRetryOnTop(QWidget *parent)
    : clsRetryDialogForm(parent)
{
    setObjectName(QStringLiteral("dlgErrorRetryOnTop"));
    resize(513, 200);
    setWindowTitle(tr("Network Error"));

    createContextLabel()->setGeometry(20, 20, 473, 20);
    createDetailsLabel()->setGeometry(20, 50, 473, 41);
    // Cancel comes first in the focus chain.
    createCancelButton()->setGeometry(300, 144, 80, 36);
    createRetryButton(tr("Try Again"))->setGeometry(409, 144, 91, 36);

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // Outside the rounded frame the window stays transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::NonModal);

    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    m_lblContext->setStyleSheet(clsFontStyles::QLABEL_HEADING_STYLESHEET);
    m_lblDetails->setStyleSheet(clsFontStyles::QLABEL_DETAILS_STYLESHEET);
    m_btnRetryWait->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET);
    m_btnCancel->setStyleSheet(clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET_V2);

    finishForm(POPUP_LEVEL_OFFSET);
}

void dlgErrorRetryOnTop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QStyleOption option;
    option.initFrom(this);
    const int frameWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    // A pen is centred on the outline, so half its width would fall outside the window. Insetting
    // by that half keeps the stroke whole: with a frame width of 2 at 513 by 200, the rectangle
    // starts at (1, 1) and measures 511 by 198.
    const qreal inset = frameWidth / 2.0;

    painter.setPen(QPen(palette().brush(foregroundRole()), frameWidth));
    painter.setBrush(palette().brush(backgroundRole()));
    painter.drawRoundedRect(QRectF(inset, inset, width() - frameWidth, height() - frameWidth), FRAME_CORNER_RADIUS,
                            FRAME_CORNER_RADIUS);
}
