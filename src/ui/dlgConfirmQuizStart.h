#pragma once

#include <QDialog>

namespace Ui {
class dlgConfirmQuizStart;
}

// Asks before a quiz with more questions than remotes can answer is started:
// Continue or Cancel. Either answer deletes the dialog once the click has
// been handled; Escape only hides it.
class dlgConfirmQuizStart : public QDialog
{
    Q_OBJECT

public:
    explicit dlgConfirmQuizStart(int numberOfQuestions, QWidget *parent = nullptr);
    ~dlgConfirmQuizStart() override;

signals:
    void on_cancelled();
    void on_confirmed();

private slots:
    void on_btnYes_clicked();
    void on_btnNo_clicked();

private:
    void closeLater();

    Ui::dlgConfirmQuizStart *ui = nullptr;
};
