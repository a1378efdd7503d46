/*
 * Shows a frameless, non-modal error notice with a single Close button. setupForm lays out the
 * widgets, and the constructor copies their texts into members that the setters keep up to date.
 * The retry texts are stored without a widget to show them. Close hides the dialog and emits the
 * cancel signal, and the object remains available for another showing.
 */
#include "ui/dlgErrorRetryOnTopStopPoll.h"

#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"

namespace {
const int POPUP_LEVEL_OFFSET = 2;
const char *const LOGO_RESOURCE = ":/resources/images/Logo-Blk-blu.svg";
} // namespace

dlgErrorRetryOnTopStopPoll::dlgErrorRetryOnTopStopPoll(QWidget *parent)
    : QDialog(parent)
{
    setupForm();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setWindowModality(Qt::NonModal);

    // Copies the starting texts from the widgets. The retry members have no widget to copy from
    // and stay empty until setRetryBtn is called.
    m_title = windowTitle();
    m_context = m_lblContext->text();
    m_details = m_lblDetails->text();
    m_cancelBtnText = m_btnCancel->text();
    m_cancelBtnTooltip = m_btnCancel->toolTip();

    // Done last because winId creates the native window, which should already have its final
    // flags.
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);
}

void dlgErrorRetryOnTopStopPoll::setupForm()
{
    setObjectName(QStringLiteral("dlgErrorRetryOnTopStopPoll"));
    resize(480, 200);
    setWindowTitle(tr("Network Error"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    auto *lblLogo = new QLabel(this);
    lblLogo->setObjectName(QStringLiteral("lblLogo"));
    lblLogo->setPixmap(QIcon(QString::fromLatin1(LOGO_RESOURCE)).pixmap(160, 40));
    verticalLayout->addWidget(lblLogo);
    // An explicitly hidden child stays hidden when the dialog is shown, and the layout gives it no
    // room. The 13 pixel spacer below it still counts.
    lblLogo->hide();
    verticalLayout->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Fixed));

    m_lblContext = new QLabel(tr("An error occurred while ..."), this);
    m_lblContext->setObjectName(QStringLiteral("lblContext"));
    QFont bold = m_lblContext->font();
    bold.setWeight(QFont::Bold);
    m_lblContext->setFont(bold);
    verticalLayout->addWidget(m_lblContext);

    m_lblDetails = new QLabel(tr("TextLabel"), this);
    m_lblDetails->setObjectName(QStringLiteral("lblDetails"));
    m_lblDetails->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    m_lblDetails->setWordWrap(true);
    verticalLayout->addWidget(m_lblDetails);
    // Stretches with the dialog, so Close stays at the bottom edge however short the texts are.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // The only stretch in this row stands before the button, which pushes Close to the right edge.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnCancel = new QPushButton(tr("Close"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setMinimumSize(65, 33);
    horizontalLayout->addWidget(m_btnCancel);
    verticalLayout->addLayout(horizontalLayout);

    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    // The button's own sheet overrides the dialog's sheet where both set the same property.
    m_btnCancel->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET);

    // Connects Close to on_btnCancel_clicked through the object name btnCancel. No child is called
    // btnRetryWait, so nothing is connected to the retry handler.
    QMetaObject::connectSlotsByName(this);
}

void dlgErrorRetryOnTopStopPoll::setTitle(const QString &title)
{
    m_title = title;
    setWindowTitle(title);
}

void dlgErrorRetryOnTopStopPoll::setContext(const QString &context)
{
    m_context = context;
    m_lblContext->setText(context);
}

void dlgErrorRetryOnTopStopPoll::setDetails(const QString &details)
{
    m_details = details;
    m_lblDetails->setText(details);
}

void dlgErrorRetryOnTopStopPoll::setRetryBtn(const QString &text, const QString &tooltip)
{
    // Only stored, as there is no button to update. An empty tooltip keeps the stored one, as in
    // setCancelBtn.
    m_retryBtnText = text;
    if (!tooltip.isEmpty()) {
        m_retryBtnTooltip = tooltip;
    }
}

void dlgErrorRetryOnTopStopPoll::setCancelBtn(const QString &text, const QString &tooltip)
{
    m_cancelBtnText = text;
    m_btnCancel->setText(text);
    // With an empty tooltip only the caption changes. The button starts without a tooltip, so none
    // appears until a call supplies one.
    if (!tooltip.isEmpty()) {
        m_cancelBtnTooltip = tooltip;
        m_btnCancel->setToolTip(tooltip);
    }
}

// Kept with its family's name; no button of this dialog reaches it.
void dlgErrorRetryOnTopStopPoll::on_btnRetryWait_clicked()
{
    hide();
    setResult(QDialog::Accepted);
    emit on_clickedRetry();
}

void dlgErrorRetryOnTopStopPoll::on_btnCancel_clicked()
{
    // Hidden before the signal goes out, so a directly connected slot can set new texts and show
    // the notice again, and it stays visible.
    hide();
    setResult(QDialog::Rejected);
    emit on_clickedCancel();
}
