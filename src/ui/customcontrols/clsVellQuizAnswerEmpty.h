#pragma once
// The view of a quiz question without a correct answer yet; its button opens the editor.

#include "ui/customcontrols/clsVellQuizEmptyView.h"

class QPushButton;

class clsVellQuizAnswerEmpty : public clsVellQuizEmptyView
{
    Q_OBJECT
public:
    explicit clsVellQuizAnswerEmpty(QWidget *parent = nullptr);

    QPushButton *pushButtonAddAnswer = nullptr;

signals:
    void addAnswerButtonClicked();
};
