/*
 * Shows a frameless alert with two buttons and records the choice in m_decision.
 * Ui::dlgUsbBaseAlert creates the widgets and their first texts; the constructor then replaces
 * several styles, fills in the explanation and connects the click handlers. Each handler stores
 * its decision before it ends the dialog, so a caller waiting in exec finds the value ready when
 * exec returns.
 */
#include "ui/dialogs/dlgUsbBaseAlert.h"

#include <QCoreApplication>
#include <QFont>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"
#include "util/qxlog.h"

namespace {
const char *const USB_ALERT_EXPLAIN_HTML =
    "<html><head/><body>"
    "<p style=\"font-family:'Open Sans'; font-size:14px; color:#616366;\">To use your base with Quorix Duruv, you must "
    "close the other application.</p>"
    "<p style=\"font-family:'Open Sans'; font-size:14px; color:#616366;\">If you continue and do not close the "
    "application, <span style=\"font-weight:600;\">Quorix remotes will not be supported.</span></p>"
    "</body></html>";

// Builds an 11 point font of normal weight. An empty family skips setFamilies and so keeps the
// application's default family; only the explanation label names one.
QFont usbAlertFont(const QString &family)
{
    QFont font;
    if (!family.isEmpty())
        font.setFamilies({family});
    font.setPointSize(11);
    font.setWeight(QFont::Normal);
    return font;
}
} // namespace

namespace Ui {
class dlgUsbBaseAlert
{
public:
    QLabel *lblPrompt = nullptr;
    QPushButton *btnContinueWithoutUSB = nullptr;
    QPushButton *btnCancel = nullptr;
    QLabel *lblPrompt_explain = nullptr;

    void setupUi(QDialog *dialog)
    {
        // A name the caller has already given the dialog is kept.
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("dlgUsbBaseAlert"));
        dialog->resize(570, 240);

        lblPrompt = new QLabel(dialog);
        lblPrompt->setObjectName(QStringLiteral("lblPrompt"));
        lblPrompt->setGeometry(20, 22, 541, 22);
        lblPrompt->setFont(usbAlertFont(QString()));
        lblPrompt->setStyleSheet(QStringLiteral("color: #080808"));
        lblPrompt->setTextFormat(Qt::AutoText);
        lblPrompt->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        lblPrompt->setWordWrap(false);

        btnContinueWithoutUSB = new QPushButton(dialog);
        btnContinueWithoutUSB->setObjectName(QStringLiteral("btnContinueWithoutUSB"));
        // Positions are absolute, with no layout, so a longer translated caption moves and widens
        // nothing: this button ends at x 356 and Cancel starts at 377.
        btnContinueWithoutUSB->setGeometry(210, 180, 146, 36);
        btnContinueWithoutUSB->setFont(usbAlertFont(QString()));
        // Neither button takes keyboard focus, and with autoDefault off on both, Enter presses
        // neither of them. The choice has to be made by a click.
        btnContinueWithoutUSB->setFocusPolicy(Qt::NoFocus);
        btnContinueWithoutUSB->setAutoDefault(false);
        btnContinueWithoutUSB->setDefault(false);

        btnCancel = new QPushButton(dialog);
        btnCancel->setObjectName(QStringLiteral("btnCancel"));
        btnCancel->setGeometry(377, 180, 162, 36);
        btnCancel->setFont(usbAlertFont(QString()));
        btnCancel->setFocusPolicy(Qt::NoFocus);
        btnCancel->setAutoDefault(false);

        lblPrompt_explain = new QLabel(dialog);
        lblPrompt_explain->setObjectName(QStringLiteral("lblPrompt_explain"));
        lblPrompt_explain->setGeometry(20, 64, 541, 101);
        lblPrompt_explain->setFont(usbAlertFont(QStringLiteral("Open Sans")));
        lblPrompt_explain->setTextFormat(Qt::AutoText);
        lblPrompt_explain->setAlignment(Qt::AlignLeading | Qt::AlignLeft | Qt::AlignTop);
        lblPrompt_explain->setWordWrap(true);

        // This plain class has no tr of its own, so it names the context itself. It has to equal
        // the dialog's class name to share a context with the tr calls in the constructor.
        const char *context = "dlgUsbBaseAlert";
        dialog->setWindowTitle(QCoreApplication::translate(context, "Dialog"));
        lblPrompt->setText(QCoreApplication::translate(
            context, "The attached base is currently in use by another Quorix application."));
        btnContinueWithoutUSB->setText(QCoreApplication::translate(context, "Continue Anyway"));
        btnCancel->setText(QCoreApplication::translate(context, "Cancel Start Class"));
        lblPrompt_explain->setText(QString());
    }
};
} // namespace Ui

dlgUsbBaseAlert::dlgUsbBaseAlert(Controller *controller, QWidget *parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::FramelessWindowHint)
    , ui(new Ui::dlgUsbBaseAlert)
    , m_controller(controller)
{
    // Creates the widgets that the lines below reach through ui, so it has to run first.
    ui->setupUi(this);

    ui->btnContinueWithoutUSB->setToolTip(tr("Continue without USB base"));
    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    ui->lblPrompt->setStyleSheet(clsFontStyles::QLABEL_HEADING_STYLESHEET);
    ui->btnCancel->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET);
    ui->btnContinueWithoutUSB->setStyleSheet(clsFontStyles::QPUSHBUTTON_SECONDARY_STYLESHEET);
    ui->lblPrompt_explain->setText(tr(USB_ALERT_EXPLAIN_HTML));

    // Replaces the flags given to the QDialog constructor instead of adding to them:
    // CustomizeWindowHint is dropped and the window now stays on top.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    // Locks the 570 by 240 size that setupUi gave the dialog.
    setFixedSize(size());

    // Asking for winId creates the native window, so this follows the flag change, which could
    // otherwise replace the window whose id was passed on.
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);

    connect(ui->btnContinueWithoutUSB, &QPushButton::clicked, this,
            &dlgUsbBaseAlert::handleBtnContinueWithoutUSBClicked);
    connect(ui->btnCancel, &QPushButton::clicked, this, &dlgUsbBaseAlert::handleBtnCancelClicked);
}

dlgUsbBaseAlert::~dlgUsbBaseAlert()
{
    // Frees only the struct of pointers. The widgets are children of the dialog, and Qt deletes
    // them with it.
    delete ui;
}

// Passes each key on unchanged, so Escape still rejects the dialog. If no button was clicked,
// m_decision then keeps its initial cancel value.
void dlgUsbBaseAlert::keyPressEvent(QKeyEvent *event)
{
    QDialog::keyPressEvent(event);
}

void dlgUsbBaseAlert::handleBtnContinueWithoutUSBClicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    m_decision = DecisionOnErr::DECIDED_ON_ERR_CONTINUE;
    // Hides the dialog and ends a running exec with Accepted.
    accept();
}

void dlgUsbBaseAlert::handleBtnCancelClicked()
{
    qCDebug(qxCategory).noquote() << Q_FUNC_INFO;
    m_decision = DecisionOnErr::DECIDED_ON_ERR_CANCEL;
    reject();
}
