#pragma once
// The quiz set-up window of the pre-authored path: the same window around
// the pre-authored variant of the configuration panel. It keeps its size
// free and offers no compacting for short screens.

#include "ui/quiz/QuizSetup.h"

class QuizWithPreAuthoredSetup : public QuizSetup
{
    Q_OBJECT

public:
    QuizWithPreAuthoredSetup(IDesignStyle *designStyle, IMainToolbarWindow *toolbar, QWidget *parent = nullptr);

private:
    using QuizSetup::adjustSizeIfNeeded;
};
