#pragma once

#include <QDialog>

namespace Ui {
class dlgEndQuizSessionPrompt;
}

// Asks whether the running quiz is to end: End Quiz or Don't End. The
// toolbars run it modally and read m_endConfirmed afterwards; both buttons
// close it the same way, so the exec() result carries no decision.
class dlgEndQuizSessionPrompt : public QDialog
{
    Q_OBJECT

public:
    explicit dlgEndQuizSessionPrompt(QWidget *parent = nullptr);
    ~dlgEndQuizSessionPrompt() override;

    bool m_endConfirmed = false;

signals:
    void on_continueExit(bool bExitPoll);
    void on_exitRequestCancelled();

private slots:
    void on_btnNo_clicked();
    void on_btnYes_clicked();

private:
    void logAutoDefaults() const;

    Ui::dlgEndQuizSessionPrompt *ui = nullptr;
};
