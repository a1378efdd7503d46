#pragma once
// A quiz set-up window with a recording toolbar and a main window that counts
// activations, and lookups into the window and its panel.

#include "ui/quiz/QuizConfig.h"
#include "ui/quiz/QuizSetup.h"

#include "support/TestToolbar.h"
#include "ui/quickquiz/QuickQuizTestSupport.h"
#include "ui/quizprompts/QuizzingSetupTestSupport.h"

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QString>

template <class T>
T *quizSetupChild(QWidget *window, const char *name)
{
    return window->findChild<T *>(QString::fromLatin1(name));
}

inline QString quizSetupField(QWidget *window, const char *name)
{
    auto *field = quizSetupChild<QLineEdit>(window, name);
    return field ? field->text() : QStringLiteral("<missing %1>").arg(name);
}

inline QPushButton *quizSetupStart(QWidget *window)
{
    return quizSetupChild<QPushButton>(window, "start");
}
