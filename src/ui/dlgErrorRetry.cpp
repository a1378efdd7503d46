/*
 * Shows an application-modal error with Retry and Cancel, and reports the answer through two
 * signals. setupForm creates the widgets with placeholder texts, which the constructor copies into
 * members; from then on each setter updates the member and its widget together. The button
 * handlers hide the dialog before they emit, whereas reject emits first and hides afterwards. None
 * of these paths deletes the dialog, so it can be shown again with new texts.
 */
#include "ui/dlgErrorRetry.h"

#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "platforms/PMNotifier.h"

namespace {
const int POPUP_LEVEL_OFFSET = 0;
const char *const LOGO_RESOURCE = ":/resources/images/Logo-Blk-blu.svg";
} // namespace

dlgErrorRetry::dlgErrorRetry(QWidget *parent)
    : QDialog(parent)
{
    setupForm();
    // Adds to the flags QDialog already has, so the dialog stays a top-level window.
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setWindowModality(Qt::ApplicationModal);

    // Starts the members from what the widgets show, so both agree before the first setter call.
    // This needs setupForm to have run.
    m_title = windowTitle();
    m_context = m_lblContext->text();
    m_details = m_lblDetails->text();
    m_retryBtnText = m_btnRetryWait->text();
    m_retryBtnTooltip = m_btnRetryWait->toolTip();
    m_cancelBtnText = m_btnCancel->text();
    m_cancelBtnTooltip = m_btnCancel->toolTip();

    // winId creates the native window if needed, so flags and modality are set before it.
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);
}

void dlgErrorRetry::setupForm()
{
    setObjectName(QStringLiteral("dlgErrorRetry"));
    resize(400, 300);
    setWindowTitle(tr("Network Error"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    auto *lblLogo = new QLabel(this);
    lblLogo->setObjectName(QStringLiteral("lblLogo"));
    // Going through QIcon renders the resource for a 160 by 40 area, whatever its own size.
    lblLogo->setPixmap(QIcon(QString::fromLatin1(LOGO_RESOURCE)).pixmap(160, 40));
    verticalLayout->addWidget(lblLogo);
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
    // Takes up spare height, which keeps the texts at the top and the buttons at the bottom.
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    // Has no parent yet; addLayout below hands it to the vertical layout. The expanding spacers at
    // both ends centre the buttons, with a fixed gap of 40 between them.
    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    m_btnRetryWait = new QPushButton(tr("Retry"), this);
    m_btnRetryWait->setObjectName(QStringLiteral("btnRetryWait"));
    m_btnRetryWait->setMinimumSize(80, 30);
    m_btnRetryWait->setToolTip(tr("Try again or wait"));
    m_btnRetryWait->setDefault(true);
    horizontalLayout->addWidget(m_btnRetryWait);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
    m_btnCancel = new QPushButton(tr("Cancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setMinimumSize(80, 30);
    m_btnCancel->setToolTip(tr("Cancel the requested operation"));
    horizontalLayout->addWidget(m_btnCancel);
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    verticalLayout->addLayout(horizontalLayout);

    // Links the on_..._clicked slots by object name, so renaming btnRetryWait or btnCancel without
    // its slot would silently cut the connection.
    QMetaObject::connectSlotsByName(this);
}

void dlgErrorRetry::setTitle(const QString &title)
{
    m_title = title;
    setWindowTitle(title);
}

void dlgErrorRetry::setContext(const QString &context)
{
    m_context = context;
    m_lblContext->setText(context);
}

void dlgErrorRetry::setDetails(const QString &details)
{
    m_details = details;
    m_lblDetails->setText(details);
}

void dlgErrorRetry::setRetryBtn(const QString &text, const QString &tooltip)
{
    m_retryBtnText = text;
    m_btnRetryWait->setText(text);
    // An empty tooltip means no change: setRetryBtn("Wait", "") changes the caption and keeps "Try
    // again or wait". An empty text isn't filtered and blanks the caption.
    if (!tooltip.isEmpty()) {
        m_retryBtnTooltip = tooltip;
        m_btnRetryWait->setToolTip(tooltip);
    }
}

void dlgErrorRetry::setCancelBtn(const QString &text, const QString &tooltip)
{
    m_cancelBtnText = text;
    m_btnCancel->setText(text);
    if (!tooltip.isEmpty()) {
        m_cancelBtnTooltip = tooltip;
        m_btnCancel->setToolTip(tooltip);
    }
}

void dlgErrorRetry::on_btnRetryWait_clicked()
{
    // Hidden before the signal, so a directly connected slot may show the dialog again for the
    // next failure; hiding afterwards would undo that. Unlike accept, hide emits neither accepted
    // nor finished.
    hide();
    setResult(QDialog::Accepted);
    emit on_clickedRetry();
}

void dlgErrorRetry::on_btnCancel_clicked()
{
    // Doesn't go through reject, so one click emits the cancel signal once.
    hide();
    setResult(QDialog::Rejected);
    emit on_clickedCancel();
}

// Reached by Escape and by closing a visible dialog, which thus count as Cancel.
void dlgErrorRetry::reject()
{
    setResult(QDialog::Rejected);
    emit on_clickedCancel();
    // Hides the dialog and ends a running exec; a directly connected slot has already run by now,
    // with the dialog still visible.
    QDialog::reject();
}
