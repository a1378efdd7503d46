#pragma once
// Lookups into the quizzing set-up form and a main window that records being
// asked to make the application active.

#include "support/FakeMainWindow.h"
#include "ui/quiz/QuizzingSetup.h"

#include <QDate>
#include <QLineEdit>
#include <QString>

inline QLineEdit *setupField(QuizzingSetup &form, const char *name)
{
    return form.findChild<QLineEdit *>(QString::fromLatin1(name));
}

inline QString proposedQuizName(int number)
{
    return QStringLiteral("Quiz %1 - ").arg(number) + QDate::currentDate().toString(QStringLiteral("MM/dd/yy"));
}

class ActivatingMainWindow : public FakeMainWindow
{
public:
    void makeItselfAsActiveApp() override { ++activations; }
    int activations = 0;
};
