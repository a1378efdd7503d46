/*
 * Shows why a class with Bluetooth attendance cannot start and records whether the user wants the
 * settings. The constructor builds the widgets through the Ui class, styles them, prepares the
 * native window and puts in default texts, which the setReason functions can replace. Showing the
 * dialog centres it, painting draws the rounded frame, and a button stores the choice in
 * m_reviewSettingsChosen before it ends the dialog.
 */
#include "ui/dialogs/dlgBleAttendanceUnavailable.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QShowEvent>

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"
#include "ui/dialogs/clsPromptFrame.h"
#include "util/qxlog.h"

const QString dlgBleAttendanceUnavailable::TEXT_HEADING_DEFAULT =
    QStringLiteral("Bluetooth isn't enabled on your device.");
const QString dlgBleAttendanceUnavailable::TEXT_DETAILS_DEFAULT =
    QStringLiteral("Make sure your device's Bluetooth is turned on so students can check in.");
const QString dlgBleAttendanceUnavailable::URL_BLE_ATTENDANCE_FAQ =
    QStringLiteral("https://help.quorix.example/bluetooth-attendance");
const QString dlgBleAttendanceUnavailable::TEXT_FAQ_HTML =
    QStringLiteral("<html><head/><body><p>Not sure how Bluetooth attendance works? <a href=\"%1\"><span style=\" "
                   "text-decoration: none; color:#1565c0;\">See FAQs</span></a></p></body></html>");
const int dlgBleAttendanceUnavailable::WINDOW_BORDER_CORNER_RADIUS = 5;

namespace Ui {
class dlgBleAttendanceUnavailable
{
public:
    QLabel *lblHeading = nullptr;
    QLabel *lblDetails = nullptr;
    QLabel *lblFaq = nullptr;
    QPushButton *btnCancel = nullptr;
    QPushButton *btnReviewSettings = nullptr;

    // Positions are fixed for 519 by 175. The buttons keep 20 pixel margins: Review Settings ends
    // at 363 + 136 = 499 across and 120 + 35 = 155 down. Cancel ends at 353, 10 pixels before it.
    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("dlgBleAttendanceUnavailable"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(519, 175);

        lblHeading = clsPromptFrame::createWrappedLabel(dialog, "lblHeading", QRect(20, 20, 479, 30));
        lblDetails = clsPromptFrame::createWrappedLabel(dialog, "lblDetails", QRect(20, 60, 479, 20));
        lblFaq = clsPromptFrame::createWrappedLabel(dialog, "lblFaq", QRect(20, 80, 479, 20));
        lblFaq->setTextFormat(Qt::RichText);
        lblFaq->setOpenExternalLinks(true);

        btnCancel = new QPushButton(dialog);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnCancel->setGeometry(273, 120, 80, 35);
        btnCancel->setAutoDefault(true);

        btnReviewSettings = new QPushButton(dialog);
        btnReviewSettings->setObjectName(QStringLiteral("btnReviewSettings"));
        btnReviewSettings->setGeometry(363, 120, 136, 35);
        btnReviewSettings->setAutoDefault(true);

        const char *context = "dlgBleAttendanceUnavailable";
        dialog->setWindowTitle(QCoreApplication::translate(context, "Bluetooth Attendance Unavailable"));
        lblHeading->setText(QCoreApplication::translate(context, "Bluetooth isn't enabled on your device."));
        lblDetails->setText(QCoreApplication::translate(
            context, "Make sure your device's Bluetooth is turned on so students can check in."));
        btnCancel->setToolTip(
            QCoreApplication::translate(context, "Do not start the class. Fix the Bluetooth issue and try again."));
        btnCancel->setText(QCoreApplication::translate(context, "Cancel"));
        btnReviewSettings->setToolTip(QCoreApplication::translate(
            context, "Open this course's settings (e.g. to turn off Bluetooth attendance)."));
        btnReviewSettings->setText(QCoreApplication::translate(context, "Review Settings"));

        // Enter chooses Review Settings unless Cancel has the focus, since both are auto-default.
        btnReviewSettings->setDefault(true);
        QMetaObject::connectSlotsByName(dialog);
    }
};
} // namespace Ui

// The base gets a null parent, so Qt will not delete the dialog along with the given widget; the
// creator has to. The widget is held in a QPointer, which becomes null if it is destroyed first.
dlgBleAttendanceUnavailable::dlgBleAttendanceUnavailable(QWidget *parent)
    : QDialog(nullptr, Qt::CustomizeWindowHint | Qt::FramelessWindowHint)
    , ui(new Ui::dlgBleAttendanceUnavailable)
    , m_parentWidget(parent)
{
    ui->setupUi(this);

    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    ui->lblHeading->setStyleSheet(clsFontStyles::QLABEL_CLASS_HEADING_STYLESHEET);
    ui->lblDetails->setStyleSheet(clsFontStyles::QLABEL_DETAILS_STYLESHEET);
    ui->lblFaq->setStyleSheet(clsFontStyles::QLABEL_DETAILS_STYLESHEET);

    ui->lblFaq->setText(TEXT_FAQ_HTML.arg(URL_BLE_ATTENDANCE_FAQ));
    ui->lblFaq->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse
                                        | Qt::LinksAccessibleByKeyboard);
    ui->lblFaq->setOpenExternalLinks(true);

    // Lets the corners outside the painted frame show what lies behind. It is set before winId()
    // creates the native window, and on Windows it depends on the frameless flag.
    setAttribute(Qt::WA_TranslucentBackground);
    setFixedSize(size());

    PMNotifier::getInstance()->setBecomesKeyOnlyIfNeeded(winId());
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);

    // The same texts an empty reason gives, so the dialog is complete even if neither setter is
    // called.
    ui->lblHeading->setText(TEXT_HEADING_DEFAULT);
    ui->lblDetails->setText(TEXT_DETAILS_DEFAULT);

    ui->btnReviewSettings->setAutoDefault(true);
    ui->btnReviewSettings->setDefault(true);
    ui->btnCancel->setAutoDefault(true);
    // The extra rules come after the shared style, so they win over its rules of equal weight.
    ui->btnReviewSettings->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET
                                         + QStringLiteral("QPushButton {padding: 1px;}")
                                         + QStringLiteral("QPushButton:focus {border: 2px solid #0565C0;}"));
    ui->btnCancel->setStyleSheet(
        clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET + QStringLiteral("QPushButton {min-width:80px; padding: 1px;}")
        + QStringLiteral("QPushButton:focus {background-color: #FFFFFF; border: 2px solid #0565C0;}"));
}

dlgBleAttendanceUnavailable::~dlgBleAttendanceUnavailable()
{
    // Frees the struct of pointers; the buttons are children of the dialog and are deleted later
    // by its base destructor.
    delete ui;
}

void dlgBleAttendanceUnavailable::setReasonHeading(const QString &reasonHeading)
{
    qCDebug(qxCategory).noquote() << "reasonHeading=" << reasonHeading;
    // The label keeps no earlier reason: an empty text after a specific one brings the default
    // back.
    ui->lblHeading->setText(reasonHeading.isEmpty() ? TEXT_HEADING_DEFAULT : reasonHeading);
}

void dlgBleAttendanceUnavailable::setReasonMessage(const QString &reasonMessage)
{
    qCDebug(qxCategory).noquote() << "reasonMessage=" << reasonMessage;
    ui->lblDetails->setText(reasonMessage.isEmpty() ? TEXT_DETAILS_DEFAULT : reasonMessage);
}

void dlgBleAttendanceUnavailable::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // Repeated on each show event, after the base handling. A widget destroyed in the meantime is
    // passed as null.
    clsPromptFrame::centreOnScreen(this, m_parentWidget.data());
}

// The window background is translucent, so the frame drawn here gives the dialog its shape; the
// base paintEvent() is not called.
void dlgBleAttendanceUnavailable::paintEvent(QPaintEvent *)
{
    clsPromptFrame::paintRoundedFrame(this, WINDOW_BORDER_CORNER_RADIUS);
}

void dlgBleAttendanceUnavailable::on_btnCancel_clicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // Stored before reject(), which emits finished() and ends exec(), so the caller's read sees
    // it. Escape goes to reject() directly and leaves the flag as it is, which is false on a
    // dialog's first run.
    m_reviewSettingsChosen = false;
    reject();
}

void dlgBleAttendanceUnavailable::on_btnReviewSettings_clicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    // Has to be set first, as directly connected handlers of accepted() run inside the next call.
    m_reviewSettingsChosen = true;
    accept();
}
