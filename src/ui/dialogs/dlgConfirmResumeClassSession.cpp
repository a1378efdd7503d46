#include "ui/dialogs/dlgConfirmResumeClassSession.h"

#include "ui/dialogs/clsPromptFrame.h"
#include "ui/dialogs/clsResumePromptForm.h"

const QString dlgConfirmResumeClassSession::STYLE_BUTTON_CREATE_NEW =
    QString::fromLatin1(clsResumePromptForm::STYLE_BUTTON_CREATE_NEW);

namespace Ui {
class dlgConfirmResumeClassSession : public clsResumePromptForm
{};
} // namespace Ui

dlgConfirmResumeClassSession::dlgConfirmResumeClassSession(QWidget *parent)
    : clsResumePrompt(parent, HideOrder::HideThenEmit)
    , ui(new Ui::dlgConfirmResumeClassSession)
{
    buildPrompt(ui,
                QT_TRANSLATE_NOOP("dlgConfirmResumeClassSession",
                                  "You can resume the session already in progress or start a new one.\nStarting a "
                                  "new session will end the one currently running. \n\nSession in progress"),
                true);
}

dlgConfirmResumeClassSession::~dlgConfirmResumeClassSession()
{
    delete ui;
}

void dlgConfirmResumeClassSession::on_btnStartNew_clicked()
{
    clsPromptFrame::logAnswerSlot(this, "on_btnStartNew_clicked");
    answer(Decision::DECIDED_START_NEW_SESSION);
}
