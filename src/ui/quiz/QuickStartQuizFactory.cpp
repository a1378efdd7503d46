/*
 * Creates either quick-start quiz window without a parent and returns it through the common
 * interface, leaving its deletion to the caller.
 */
#include "ui/quiz/QuickStartQuizFactory.h"

#include "ui/quiz/QMLQuickStartQuizSetup.h"
#include "ui/quiz/QuickStartQuizDialog.h"

IQuickStartQuizWindow *QuickStartQuizFactory::createQuickStartQuizDialog(IMainToolbarWindow *toolbar)
{
    return new QuickStartQuizDialog(toolbar);
}

IQuickStartQuizWindow *QuickStartQuizFactory::createQmlQuickStartQuizSetup(IMainToolbarWindow *toolbar)
{
    return new QMLQuickStartQuizSetup(toolbar, nullptr);
}
