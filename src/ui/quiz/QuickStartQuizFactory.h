#pragma once
// Makes the two quick-start quiz windows for the pre-authored quiz dialog:
// the QML dialog it displays and the widget variant it only wires.

#include "ui/quiz/IQuickStartQuizWindow.h"

class QuickStartQuizFactory : public IQuickStartQuizFactory
{
public:
    IQuickStartQuizWindow *createQuickStartQuizDialog(IMainToolbarWindow *toolbar) override;
    IQuickStartQuizWindow *createQmlQuickStartQuizSetup(IMainToolbarWindow *toolbar) override;
};
