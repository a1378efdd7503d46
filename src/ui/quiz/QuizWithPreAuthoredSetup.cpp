/*
 * Hands QuizSetup a factory function for the configuration panel, so the window itself need not
 * know the concrete panel type.
 */
#include "ui/quiz/QuizWithPreAuthoredSetup.h"

#include "ui/quiz/QuizWithPreAuthoredConfig.h"

namespace {
QuizConfig *makePreAuthoredSetupForm(IDesignStyle *designStyle, IMainToolbarWindow *toolbar, IQuizConfigHost *host)
{
    // No parent is given, so ownership of the panel is up to the caller.
    return new QuizWithPreAuthoredConfig(designStyle, toolbar, host);
}
} // namespace

QuizWithPreAuthoredSetup::QuizWithPreAuthoredSetup(IDesignStyle *designStyle, IMainToolbarWindow *toolbar,
                                                   QWidget *parent)
    : QuizSetup("QuizWithPreAuthoredSetup", "Quorix Duruv Quiz Setup(pre-authored)", &makePreAuthoredSetupForm, false,
                designStyle, toolbar, parent)
{
}
