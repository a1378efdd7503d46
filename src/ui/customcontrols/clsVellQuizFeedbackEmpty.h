#pragma once
// The view of a quiz question without feedback yet; its button opens the editor.

#include "ui/customcontrols/clsVellQuizEmptyView.h"

class QPushButton;

class clsVellQuizFeedbackEmpty : public clsVellQuizEmptyView
{
    Q_OBJECT
public:
    explicit clsVellQuizFeedbackEmpty(QWidget *parent = nullptr);

    QPushButton *pushButtonAddFeedback = nullptr;

signals:
    void addFeedbackButtonClicked();
};
