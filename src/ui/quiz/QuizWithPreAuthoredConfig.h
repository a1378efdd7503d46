#pragma once
// The quiz configuration panel of the pre-authored path's set-up window:
// the same fields and rules as QuizConfig under its own object name.

#include "ui/quiz/QuizConfig.h"

class QuizWithPreAuthoredConfig : public QuizConfig
{
    Q_OBJECT

public:
    QuizWithPreAuthoredConfig(IDesignStyle *designStyle, IMainToolbarWindow *mainToolbarWindow,
                              IQuizConfigHost *quizSetup, QWidget *parent = nullptr);
};
