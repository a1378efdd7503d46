#pragma once
// What the question list tests share: a recording quiz results window, and
// the toolbar and main window the list reaches (the custom controls' rig).

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QWidget>

#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/results/clsQuizResultsWindow.h"

namespace questionlisttest {

// A classic quiz results window that records what the question list hands
// it. Without Q_OBJECT of its own it keeps the classic window's class, so the
// list finds it as its classic window.
class FakeQuizResultsWindow : public clsQuizResultsWindow
{
public:
    FakeQuizResultsWindow()
        : clsQuizResultsWindow(nullptr, 0, nullptr)
    {
    }
    struct Received
    {
        bool isQuizzing;
        QString activityId;
        QJsonArray questions;
        int questionType;
        QString quizName;
        int numberOfQuestions;
        double pointsPerQuestion;
    };
    void handleAllQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions, int questionType,
                                    QString quizName, int numberOfQuestions, double pointsPerQuestion) override
    {
        received << Received{isQuizzing, activityId,        questions,        questionType,
                             quizName,   numberOfQuestions, pointsPerQuestion};
    }
    QList<Received> received;
};

// The active toolbar with its theme manager and the main window.
using ::ToolbarRig;

} // namespace questionlisttest
