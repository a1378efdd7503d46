/*
 * Shows a frameless, non-modal error with Cancel and Try Again, and reports a click on either
 * through a signal. The constructor builds the widgets, sets the window up, styles it and copies
 * the starting texts into members, which the setters then keep in step with the widgets. Because
 * the window is translucent, paintEvent has to draw both its background and its rounded border.
 * The handlers hide the dialog and leave it allocated for the next failure.
 */
#include "ui/dlgErrorRetryOnTop.h"

#include <QFont>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyle>
#include <QStyleOption>

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"

namespace {
const int POPUP_LEVEL_OFFSET = 2;
const qreal FRAME_CORNER_RADIUS = 6;
} // namespace

dlgErrorRetryOnTop::dlgErrorRetryOnTop(QWidget *parent)
    : QDialog(parent)
{
    // Has to come first: the styling and copying below dereference the labels and buttons it
    // creates.
    setupForm();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    // Outside the rounded frame the window stays transparent.
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowModality(Qt::NonModal);

    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    m_lblContext->setStyleSheet(clsFontStyles::QLABEL_HEADING_STYLESHEET);
    m_lblDetails->setStyleSheet(clsFontStyles::QLABEL_DETAILS_STYLESHEET);
    m_btnRetryWait->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET);
    m_btnCancel->setStyleSheet(clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET_V2);

    // Takes the starting texts from the widgets, so the members match the screen even if no setter
    // is ever called.
    m_title = windowTitle();
    m_context = m_lblContext->text();
    m_details = m_lblDetails->text();
    m_retryBtnText = m_btnRetryWait->text();
    m_retryBtnTooltip = m_btnRetryWait->toolTip();
    m_cancelBtnText = m_btnCancel->text();
    m_cancelBtnTooltip = m_btnCancel->toolTip();

    // Comes after flags and attributes, since winId creates the native window and translucency has
    // to be requested before that.
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);
}

void dlgErrorRetryOnTop::setupForm()
{
    setObjectName(QStringLiteral("dlgErrorRetryOnTop"));
    resize(513, 200);
    setWindowTitle(tr("Network Error"));

    m_lblContext = new QLabel(tr("An error occurred while ..."), this);
    m_lblContext->setObjectName(QStringLiteral("lblContext"));
    m_lblContext->setGeometry(20, 20, 473, 20);
    // Works on a copy of the label's font, so family and size stay and only the weight changes.
    QFont bold = m_lblContext->font();
    bold.setWeight(QFont::Bold);
    m_lblContext->setFont(bold);

    m_lblDetails = new QLabel(tr("TextLabel"), this);
    m_lblDetails->setObjectName(QStringLiteral("lblDetails"));
    m_lblDetails->setGeometry(20, 50, 473, 41);
    m_lblDetails->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    m_lblDetails->setWordWrap(true);

    // Creation order is tab order, so Cancel precedes Try Again, matching their places from left
    // to right. Try Again is still the default button.
    m_btnCancel = new QPushButton(tr("Cancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setGeometry(300, 144, 80, 36);
    m_btnCancel->setMinimumSize(80, 30);
    m_btnCancel->setToolTip(tr("Cancel the requested operation"));

    m_btnRetryWait = new QPushButton(tr("Try Again"), this);
    m_btnRetryWait->setObjectName(QStringLiteral("btnRetryWait"));
    m_btnRetryWait->setGeometry(409, 144, 91, 36);
    m_btnRetryWait->setMinimumSize(80, 30);
    m_btnRetryWait->setToolTip(tr("Try again or wait"));
    m_btnRetryWait->setDefault(true);

    // Finds the buttons by object name and connects the matching on_..._clicked slots, so it must
    // follow their creation and naming.
    QMetaObject::connectSlotsByName(this);
}

void dlgErrorRetryOnTop::setTitle(const QString &title)
{
    m_title = title;
    setWindowTitle(title);
}

void dlgErrorRetryOnTop::setContext(const QString &context)
{
    m_context = context;
    m_lblContext->setText(context);
}

void dlgErrorRetryOnTop::setDetails(const QString &details)
{
    m_details = details;
    m_lblDetails->setText(details);
}

void dlgErrorRetryOnTop::setRetryBtn(const QString &text, const QString &tooltip)
{
    m_retryBtnText = text;
    m_btnRetryWait->setText(text);
    // An empty tooltip leaves both the member and the button's current tooltip alone, while the
    // caption is replaced in either case.
    if (!tooltip.isEmpty()) {
        m_retryBtnTooltip = tooltip;
        m_btnRetryWait->setToolTip(tooltip);
    }
}

void dlgErrorRetryOnTop::setCancelBtn(const QString &text, const QString &tooltip)
{
    m_cancelBtnText = text;
    m_btnCancel->setText(text);
    // The same rule as for the retry button: setCancelBtn("Close", "") keeps the tooltip "Cancel
    // the requested operation".
    if (!tooltip.isEmpty()) {
        m_cancelBtnTooltip = tooltip;
        m_btnCancel->setToolTip(tooltip);
    }
}

void dlgErrorRetryOnTop::on_btnRetryWait_clicked()
{
    // Hiding first lets a slot that retries at once and fails again show the dialog anew without
    // this handler hiding it afterwards.
    hide();
    setResult(QDialog::Accepted);
    emit on_clickedRetry();
}

void dlgErrorRetryOnTop::on_btnCancel_clicked()
{
    // hide leaves the result untouched, so it is set explicitly, before the signal, for slots that
    // read it.
    hide();
    setResult(QDialog::Rejected);
    emit on_clickedCancel();
}

void dlgErrorRetryOnTop::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QStyleOption option;
    option.initFrom(this);
    const int frameWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, this);
    // The stroke straddles the rectangle's edge, so the rectangle is moved in by half the pen
    // width. At 513 by 200 with a frame width of 1, it starts at (0.5, 0.5) and measures 512 by
    // 199, and the border ends exactly at the window's edge.
    const qreal inset = frameWidth / 2.0;

    painter.setPen(QPen(palette().brush(foregroundRole()), frameWidth));
    painter.setBrush(palette().brush(backgroundRole()));
    // One call fills the background with the brush and strokes the border with the pen; the
    // corners outside the curve stay unpainted.
    painter.drawRoundedRect(QRectF(inset, inset, width() - frameWidth, height() - frameWidth), FRAME_CORNER_RADIUS,
                            FRAME_CORNER_RADIUS);
}
