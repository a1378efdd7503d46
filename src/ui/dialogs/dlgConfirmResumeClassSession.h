#pragma once

#include <QString>

#include "ui/dialogs/clsResumePrompt.h"

namespace Ui {
class dlgConfirmResumeClassSession;
}

// Asks what to do with a class meeting that is already running: Resume,
// Start New Class Session or Cancel. The class toolbar keeps one and shows it
// again for every running-meeting status; each answer hides it before the
// toolbar acts on it.
class dlgConfirmResumeClassSession : public clsResumePrompt
{
    Q_OBJECT

public:
    static const QString STYLE_BUTTON_CREATE_NEW;

    explicit dlgConfirmResumeClassSession(QWidget *parent = nullptr);
    ~dlgConfirmResumeClassSession() override;

private slots:
    void on_btnStartNew_clicked();

private:
    Ui::dlgConfirmResumeClassSession *ui = nullptr;
};
