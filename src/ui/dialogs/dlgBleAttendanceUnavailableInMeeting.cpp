#include "ui/dialogs/dlgBleAttendanceUnavailableInMeeting.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QShowEvent>

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"
#include "ui/dialogs/clsPromptFrame.h"
#include "util/qxlog.h"

const int dlgBleAttendanceUnavailableInMeeting::WINDOW_BORDER_CORNER_RADIUS = 5;

namespace Ui {
class dlgBleAttendanceUnavailableInMeeting
{
public:
    QLabel *lblHeading = nullptr;
    QLabel *lblBody1 = nullptr;
    QLabel *lblBody2 = nullptr;
    QPushButton *btnOk = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("dlgBleAttendanceUnavailableInMeeting"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(519, 225);

        lblHeading = clsPromptFrame::createWrappedLabel(dialog, "lblHeading", QRect(20, 20, 479, 30));
        lblBody1 = clsPromptFrame::createWrappedLabel(dialog, "lblBody1", QRect(20, 60, 479, 40));
        lblBody2 = clsPromptFrame::createWrappedLabel(dialog, "lblBody2", QRect(20, 110, 479, 40));

        btnOk = new QPushButton(dialog);
        btnOk->setObjectName(QStringLiteral("btnOk"));
        btnOk->setGeometry(439, 170, 60, 35);
        btnOk->setAutoDefault(true);

        const char *context = "dlgBleAttendanceUnavailableInMeeting";
        dialog->setWindowTitle(QCoreApplication::translate(context, "Unable to turn on Bluetooth proximity"));
        lblHeading->setText(QCoreApplication::translate(context, "Unable to turn on Bluetooth proximity"));
        lblBody1->setText(QCoreApplication::translate(
            context,
            "An issue prevented Bluetooth proximity from being turned on. Check your Bluetooth settings and try again."));
        lblBody2->setText(QCoreApplication::translate(
            context,
            "If the issue persists, you can continue taking attendance without Bluetooth proximity for this class."));
        btnOk->setToolTip(QCoreApplication::translate(context, "Acknowledge the message and return to the meeting."));
        btnOk->setText(QCoreApplication::translate(context, "OK"));

        btnOk->setDefault(true);
        QMetaObject::connectSlotsByName(dialog);
    }
};
} // namespace Ui

dlgBleAttendanceUnavailableInMeeting::dlgBleAttendanceUnavailableInMeeting(QWidget *parent)
    : QDialog(nullptr, Qt::CustomizeWindowHint | Qt::FramelessWindowHint)
    , ui(new Ui::dlgBleAttendanceUnavailableInMeeting)
    , m_parentWidget(parent)
{
    ui->setupUi(this);
    // Shown without blocking; its owner only keeps a guarded pointer.
    setAttribute(Qt::WA_DeleteOnClose);

    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    ui->lblHeading->setStyleSheet(clsFontStyles::QLABEL_CLASS_HEADING_STYLESHEET);
    ui->lblBody1->setStyleSheet(clsFontStyles::QLABEL_DETAILS_STYLESHEET);
    ui->lblBody2->setStyleSheet(clsFontStyles::QLABEL_DETAILS_STYLESHEET);

    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(size());

    PMNotifier::getInstance()->setBecomesKeyOnlyIfNeeded(winId());
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);

    ui->btnOk->setAutoDefault(true);
    ui->btnOk->setDefault(true);
    ui->btnOk->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET
                             + QStringLiteral("QPushButton {padding: 1px;}"));
}

dlgBleAttendanceUnavailableInMeeting::~dlgBleAttendanceUnavailableInMeeting()
{
    delete ui;
}

void dlgBleAttendanceUnavailableInMeeting::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    clsPromptFrame::centreOnScreen(this, m_parentWidget.data());
}

void dlgBleAttendanceUnavailableInMeeting::paintEvent(QPaintEvent *)
{
    clsPromptFrame::paintRoundedFrame(this, WINDOW_BORDER_CORNER_RADIUS);
}

void dlgBleAttendanceUnavailableInMeeting::on_btnOk_clicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    accept();
}
