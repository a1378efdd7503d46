/*
 * Shows a fixed-size, frameless message with a header, a body and an OK button. The constructor
 * builds the widgets before styling them, and the setters replace the label texts at any later
 * time. OK emits the dismissal signal and hides the dialog without deleting it, so the owner can
 * show it again.
 */
#include "ui/dialogs/dlgFatalError.h"

#include <QLabel>
#include <QPushButton>

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"

dlgFatalError::dlgFatalError(QWidget *parent)
    : QDialog(parent)
{
    setupForm();
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::CustomizeWindowHint);
    setWindowModality(Qt::NonModal);

    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    m_lblHeader->setStyleSheet(clsFontStyles::QLABEL_HEADING_STYLESHEET);
    m_lblBody->setStyleSheet(clsFontStyles::QLABEL_DETAILS_STYLESHEET);
    m_btnOK->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET);

    // winId creates the native window if there is none yet, so the window flags are settled first.
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);
}

void dlgFatalError::setupForm()
{
    setObjectName(QStringLiteral("dlgFatalError"));
    resize(400, 300);
    setFixedSize(400, 300);
    setWindowTitle(tr("Fatal Error"));

    m_lblHeader = new QLabel(this);
    m_lblHeader->setObjectName(QStringLiteral("lblHeader"));
    m_lblHeader->setGeometry(40, 30, 321, 31);

    m_lblBody = new QLabel(this);
    m_lblBody->setObjectName(QStringLiteral("lblBody"));
    m_lblBody->setGeometry(40, 80, 321, 101);
    m_lblBody->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
    m_lblBody->setWordWrap(true);

    m_btnOK = new QPushButton(tr("OK"), this);
    m_btnOK->setObjectName(QStringLiteral("btnOK"));
    m_btnOK->setGeometry(140, 230, 131, 51);

    // Connects on_btnOK_clicked by matching the object name btnOK, so the button must already
    // exist and carry that name.
    QMetaObject::connectSlotsByName(this);
}

void dlgFatalError::setHeader(const QString &header)
{
    m_lblHeader->setText(header);
}

void dlgFatalError::setBody(const QString &body)
{
    m_lblBody->setText(body);
}

void dlgFatalError::on_btnOK_clicked()
{
    // Directly connected slots run while the dialog is still visible.
    emit on_fatalErrorDialogDismissed(false);
    hide();
}
