/*
 * Builds and runs the common part of the network error dialogs. A derived dialog creates its
 * widgets with buildLogoForm() or the single create functions, then calls finishForm(), which
 * connects the buttons and records the built texts. From then on the setters change widget and
 * stored copy together, and restoreFormButtons() goes back to the recorded button texts. The
 * answer leaves as on_clickedRetry() or on_clickedCancel(), with the dialog result set before the
 * signal.
 */
#include "ui/dialogs/clsRetryDialogForm.h"

#include <QFont>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSpacerItem>
#include <QVBoxLayout>

#include "platforms/PMNotifier.h"
#include "ui/dialogs/dlgErrorRetry.h"
#include "ui/dialogs/dlgErrorRetryNetworkRequest.h"
#include "ui/dialogs/dlgErrorRetryOnTop.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"
#include "ui/dialogs/dlgErrorRetryOnTopStopPoll.h"

namespace {
const char *const LOGO_RESOURCE = ":/resources/images/Logo-Blk-blu.svg";
} // namespace

clsRetryDialogForm::clsRetryDialogForm(QWidget *parent)
    : QDialog(parent)
{
}

// Names are compared exactly, case included. qstrcmp() accepts null, so a null name matches
// nothing and gives null as well.
QDialog *clsRetryDialogForm::createRetryDialog(const char *dialogClass, QWidget *parent)
{
    if (qstrcmp(dialogClass, "dlgErrorRetryOnTop") == 0)
        return new dlgErrorRetryOnTop(parent);
    if (qstrcmp(dialogClass, "dlgErrorRetryOnTopStopPoll") == 0)
        return new dlgErrorRetryOnTopStopPoll(parent);
    if (qstrcmp(dialogClass, "dlgErrorRetryOnTopStartPoll") == 0)
        return new dlgErrorRetryOnTopStartPoll(parent);
    if (qstrcmp(dialogClass, "dlgErrorRetry") == 0)
        return new dlgErrorRetry(parent);
    if (qstrcmp(dialogClass, "dlgErrorRetryNetworkRequest") == 0)
        return new dlgErrorRetryNetworkRequest(parent);
    return nullptr;
}

void clsRetryDialogForm::buildLogoForm(const QString &objectName, const QSize &size, RetryButton retry)
{
    const bool withRetry = retry == RetryButton::Shown;
    setObjectName(objectName);
    resize(size);
    setWindowTitle(tr("Network Error"));

    auto *verticalLayout = new QVBoxLayout(this);
    verticalLayout->setObjectName(QStringLiteral("verticalLayout"));

    auto *lblLogo = new QLabel(this);
    lblLogo->setObjectName(QStringLiteral("lblLogo"));
    lblLogo->setPixmap(QIcon(QString::fromLatin1(LOGO_RESOURCE)).pixmap(160, 40));
    verticalLayout->addWidget(lblLogo);
    // A hidden widget takes no room in the layout, so the texts move up; the explicit hide() also
    // holds when the dialog itself is shown.
    if (!withRetry)
        lblLogo->hide();
    verticalLayout->addItem(new QSpacerItem(20, 13, QSizePolicy::Minimum, QSizePolicy::Fixed));

    verticalLayout->addWidget(createContextLabel());
    verticalLayout->addWidget(createDetailsLabel());
    verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));

    auto *horizontalLayout = new QHBoxLayout();
    horizontalLayout->setObjectName(QStringLiteral("horizontalLayout"));
    // This spacer and its twin after Cancel share the spare width and so centre the two buttons.
    horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    if (withRetry) {
        horizontalLayout->addWidget(createRetryButton(tr("Retry")));
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Fixed, QSizePolicy::Minimum));
        horizontalLayout->addWidget(createCancelButton());
        horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    } else {
        // A lone Close button: smaller and without the Cancel tooltip.
        m_btnCancel = new QPushButton(tr("Close"), this);
        // Sharing the name btnCancel lets Close reach on_btnCancel_clicked(). With an expanding
        // spacer on its left and none on its right, it stands at the right edge.
        m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
        m_btnCancel->setMinimumSize(65, 33);
        horizontalLayout->addWidget(m_btnCancel);
    }
    verticalLayout->addLayout(horizontalLayout);
}

QLabel *clsRetryDialogForm::createContextLabel()
{
    m_lblContext = new QLabel(tr("An error occurred while ..."), this);
    m_lblContext->setObjectName(QStringLiteral("lblContext"));
    QFont bold = m_lblContext->font();
    bold.setWeight(QFont::Bold);
    m_lblContext->setFont(bold);
    return m_lblContext;
}

QLabel *clsRetryDialogForm::createDetailsLabel()
{
    m_lblDetails = new QLabel(tr("TextLabel"), this);
    m_lblDetails->setObjectName(QStringLiteral("lblDetails"));
    m_lblDetails->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    m_lblDetails->setWordWrap(true);
    return m_lblDetails;
}

QPushButton *clsRetryDialogForm::createRetryButton(const QString &text)
{
    m_btnRetryWait = new QPushButton(text, this);
    m_btnRetryWait->setObjectName(QStringLiteral("btnRetryWait"));
    m_btnRetryWait->setMinimumSize(80, 30);
    m_btnRetryWait->setToolTip(tr("Try again or wait"));
    m_btnRetryWait->setDefault(true);
    return m_btnRetryWait;
}

QPushButton *clsRetryDialogForm::createCancelButton()
{
    m_btnCancel = new QPushButton(tr("Cancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setMinimumSize(80, 30);
    m_btnCancel->setToolTip(tr("Cancel the requested operation"));
    return m_btnCancel;
}

// Needs the labels and the Cancel or Close button to exist, as they are read without a check; a
// missing retry button is allowed and leaves its texts empty. Slots are matched by object name, so
// children created later stay unconnected.
void clsRetryDialogForm::finishForm(int popupLevelOffset)
{
    QMetaObject::connectSlotsByName(this);

    m_title = windowTitle();
    m_context = m_lblContext->text();
    m_details = m_lblDetails->text();
    if (m_btnRetryWait) {
        m_retryBtnText = m_btnRetryWait->text();
        m_retryBtnTooltip = m_btnRetryWait->toolTip();
    }
    m_cancelBtnText = m_btnCancel->text();
    m_cancelBtnTooltip = m_btnCancel->toolTip();
    // Snapshot for restoreFormButtons(): the setters do not touch these four copies.
    m_formRetryText = m_retryBtnText;
    m_formRetryTooltip = m_retryBtnTooltip;
    m_formCancelText = m_cancelBtnText;
    m_formCancelTooltip = m_cancelBtnTooltip;

    PMNotifier::getInstance()->raisePopupLevel(winId(), popupLevelOffset);
}

void clsRetryDialogForm::setTitle(const QString &title)
{
    m_title = title;
    setWindowTitle(title);
}

void clsRetryDialogForm::setContext(const QString &context)
{
    m_context = context;
    m_lblContext->setText(context);
}

void clsRetryDialogForm::setDetails(const QString &details)
{
    m_details = details;
    m_lblDetails->setText(details);
}

// On a button from createRetryButton(), setRetryBtn("Wait", "") changes the caption to "Wait" and
// leaves the tooltip "Try again or wait". An empty text has no such exception and clears the
// caption.
void clsRetryDialogForm::setRetryBtn(const QString &text, const QString &tooltip)
{
    m_retryBtnText = text;
    if (m_btnRetryWait)
        m_btnRetryWait->setText(text);
    if (!tooltip.isEmpty()) {
        m_retryBtnTooltip = tooltip;
        if (m_btnRetryWait)
            m_btnRetryWait->setToolTip(tooltip);
    }
}

void clsRetryDialogForm::setCancelBtn(const QString &text, const QString &tooltip)
{
    m_cancelBtnText = text;
    m_btnCancel->setText(text);
    if (!tooltip.isEmpty()) {
        m_cancelBtnTooltip = tooltip;
        m_btnCancel->setToolTip(tooltip);
    }
}

// Title, context and details are left as last set.
void clsRetryDialogForm::restoreFormButtons()
{
    m_retryBtnText = m_formRetryText;
    m_retryBtnTooltip = m_formRetryTooltip;
    if (m_btnRetryWait) {
        m_btnRetryWait->setText(m_formRetryText);
        m_btnRetryWait->setToolTip(m_formRetryTooltip);
    }
    m_cancelBtnText = m_formCancelText;
    m_cancelBtnTooltip = m_formCancelTooltip;
    m_btnCancel->setText(m_formCancelText);
    m_btnCancel->setToolTip(m_formCancelTooltip);
}

// The result is set after hide() yet in time for exec(), which reads it once its event loop has
// returned. As neither accept() nor done() runs, accepted() and finished() are not emitted. The
// signal comes last, so nothing here touches the dialog after the handler.
void clsRetryDialogForm::on_btnRetryWait_clicked()
{
    hide();
    setResult(QDialog::Accepted);
    emit on_clickedRetry();
}

void clsRetryDialogForm::on_btnCancel_clicked()
{
    hide();
    setResult(QDialog::Rejected);
    emit on_clickedCancel();
}

// Unlike on_btnCancel_clicked(), this emits before the dialog is hidden and then runs the normal
// reject, so rejected() and finished() follow on_clickedCancel().
void clsRetryDialogForm::rejectAsCancel()
{
    if (m_rejectingAsCancel)
        return;
    m_rejectingAsCancel = true;
    // A Cancel handler, or one of the rejected signals, may delete the dialog.
    const QPointer<clsRetryDialogForm> alive(this);
    setResult(QDialog::Rejected);
    emit on_clickedCancel();
    if (!alive)
        return;
    // The qualified call bypasses an override of reject() that leads back here; the guard would
    // stop such a call and the dialog would stay open.
    QDialog::reject();
    // Cleared so that a reused dialog can be cancelled again.
    if (alive)
        m_rejectingAsCancel = false;
}
