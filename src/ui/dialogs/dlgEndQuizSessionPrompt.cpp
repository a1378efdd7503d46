#include "ui/dialogs/dlgEndQuizSessionPrompt.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QRect>
#include <QSize>
#include <QString>

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"
#include "ui/dialogs/clsPromptFrame.h"

namespace Ui {
class dlgEndQuizSessionPrompt
{
public:
    QLabel *lblHeading = nullptr;
    QPushButton *btnYes = nullptr;
    QPushButton *btnNo = nullptr;
    QLabel *lblDetails = nullptr;

    void setupUi(QDialog *dialog)
    {
        if (dialog->objectName().isEmpty())
            dialog->setObjectName(QStringLiteral("dlgEndQuizSessionPrompt"));
        dialog->setWindowModality(Qt::ApplicationModal);
        dialog->resize(519, 186);

        lblHeading = clsPromptFrame::createWrappedLabel(dialog, "lblHeading", QRect(20, 20, 479, 20));
        btnYes = clsPromptFrame::createButton(dialog, "btnYes", QRect(404, 130, 95, 36));
        btnNo = clsPromptFrame::createButton(dialog, "btnNo", QRect(322, 130, 65, 36));
        lblDetails = clsPromptFrame::createWrappedLabel(dialog, "lblDetails", QRect(20, 50, 479, 51));

        const auto tr = [](const char *text) { return QCoreApplication::translate("dlgEndQuizSessionPrompt", text); };
        dialog->setWindowTitle(tr("Confirm End Quiz"));
        lblHeading->setText(tr("Are you sure you want to end this quiz?"));
        btnYes->setToolTip(QString());
        btnYes->setText(tr("End Quiz"));
        btnNo->setToolTip(QString());
        btnNo->setText(tr("Don't End"));
        lblDetails->setText(tr("All responses are saved (even if students did not complete the quiz). You cannot "
                               "resume this quiz once ended."));

        btnYes->setDefault(true);
        QMetaObject::connectSlotsByName(dialog);
    }
};
} // namespace Ui

namespace {
// Above the floating toolbars it is opened from.
constexpr int END_QUIZ_PROMPT_POPUP_OFFSET = 2;
} // namespace

dlgEndQuizSessionPrompt::dlgEndQuizSessionPrompt(QWidget *parent)
    : QDialog(parent, Qt::CustomizeWindowHint | Qt::FramelessWindowHint)
    , ui(new Ui::dlgEndQuizSessionPrompt)
{
    m_endConfirmed = false;
    ui->setupUi(this);

    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    ui->lblHeading->setStyleSheet(clsFontStyles::QLABEL_HEADING_STYLESHEET);
    ui->lblDetails->setStyleSheet(clsFontStyles::QLABEL_DETAILS_STYLESHEET);
    ui->btnYes->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET);
    ui->btnNo->setStyleSheet(clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET);

    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setFixedSize(size());
    PMNotifier::getInstance()->raisePopupLevel(winId(), END_QUIZ_PROMPT_POPUP_OFFSET);

    logAutoDefaults();
    // Return answers with whichever button holds the focus.
    ui->btnYes->setAutoDefault(true);
    ui->btnNo->setAutoDefault(true);
    ui->btnYes->setStyleSheet(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET
                              + QStringLiteral("QPushButton:focus { border:2px solid #0565C0; border-radius: 6px; "
                                               "padding: 1px;}"));
    ui->btnNo->setStyleSheet(clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET
                             + QStringLiteral("QPushButton {min-width:75px;}")
                             + QStringLiteral("QPushButton:focus { background-color: #FFFFFF; border: 2px solid "
                                              "#0565C0; padding: 1px;}"));
    logAutoDefaults();
}

dlgEndQuizSessionPrompt::~dlgEndQuizSessionPrompt()
{
    delete ui;
}

void dlgEndQuizSessionPrompt::logAutoDefaults() const
{
    clsPromptFrame::logAutoDefault(
        "dlgEndQuizSessionPrompt::dlgEndQuizSessionPrompt(QWidget *) ui->btnYes->autoDefault()=", ui->btnYes);
    clsPromptFrame::logAutoDefault(
        "dlgEndQuizSessionPrompt::dlgEndQuizSessionPrompt(QWidget *) ui->btnNo->autoDefault()=", ui->btnNo);
}

// The flag first, the signal next; close() leaves the exec() result alone.
void dlgEndQuizSessionPrompt::on_btnNo_clicked()
{
    clsPromptFrame::logAnswerSlot(this, "on_btnNo_clicked");
    m_endConfirmed = false;
    emit on_exitRequestCancelled();
    close();
}

void dlgEndQuizSessionPrompt::on_btnYes_clicked()
{
    clsPromptFrame::logAnswerSlot(this, "on_btnYes_clicked");
    m_endConfirmed = true;
    emit on_continueExit(false);
    close();
}
