#include "ui/dialogs/dlgConfirmResumeEventSession.h"

#include "ui/dialogs/clsResumePromptForm.h"

namespace Ui {
class dlgConfirmResumeEventSession : public clsResumePromptForm
{};
} // namespace Ui

dlgConfirmResumeEventSession::dlgConfirmResumeEventSession(QWidget *parent)
    : clsResumePrompt(parent, HideOrder::EmitThenHide)
    , ui(new Ui::dlgConfirmResumeEventSession)
{
    buildPrompt(ui,
                QT_TRANSLATE_NOOP("dlgConfirmResumeEventSession",
                                  "You can resume the session already in progress.\n\nSession in progress"),
                false);
}

dlgConfirmResumeEventSession::~dlgConfirmResumeEventSession()
{
    delete ui;
}
