#pragma once

#include <QDialog>

#include <functional>

class IMainToolbarWindow;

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

    // Quizzes longer than this ask first.
    static constexpr int WARNING_TRIGGER_ON_QUESTION_NUMBER = 99;
    // Only clickers on a USB base are limited: the question asks only with a
    // base attached and for a course that is not mobile-only.
    static bool isNeededFor(int numberOfQuestions, IMainToolbarWindow *toolbar);
    // Shows the modal question over `parent`; `onConfirmed` runs on Continue.
    static void ask(int numberOfQuestions, QWidget *parent, std::function<void()> onConfirmed);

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
