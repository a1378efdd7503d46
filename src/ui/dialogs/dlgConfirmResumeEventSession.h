#pragma once

#include "ui/dialogs/clsResumePrompt.h"

namespace Ui {
class dlgConfirmResumeEventSession;
}

// Asks whether to resume an event meeting that is already running: Resume or
// Cancel. The event toolbar keeps one and shows it again for every
// running-meeting status; each answer hides it after the toolbar has acted on
// it.
class dlgConfirmResumeEventSession : public clsResumePrompt
{
    Q_OBJECT

public:
    explicit dlgConfirmResumeEventSession(QWidget *parent = nullptr);
    ~dlgConfirmResumeEventSession() override;

private:
    Ui::dlgConfirmResumeEventSession *ui = nullptr;
};
