/*
 * Builds the panel by passing its arguments on to QuizConfig, together with the object name that
 * sets it apart.
 */
#include "ui/quiz/QuizWithPreAuthoredConfig.h"

QuizWithPreAuthoredConfig::QuizWithPreAuthoredConfig(IDesignStyle *designStyle, IMainToolbarWindow *mainToolbarWindow,
                                                     IQuizConfigHost *quizSetup, QWidget *parent)
    : QuizConfig("QuizWithPreAuthoredConfig", designStyle, mainToolbarWindow, quizSetup, parent)
{
}
