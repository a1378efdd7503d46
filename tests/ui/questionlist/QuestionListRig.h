#pragma once
// What the question list tests share: a quiz results window stand-in, and
// the toolbar and main window the list reaches (the custom controls' rig).

#include <QJsonArray>
#include <QList>
#include <QString>
#include <QWidget>

#include "ui/customcontrols/CustomControlsRig.h"
#include "ui/results/IClsQuizResultsWindow.h"

namespace questionlisttest {

// A stand-in quiz results window of one kind.
class FakeQuizResultsWindow : public QWidget, public IClsQuizResultsWindow
{
public:
    FakeQuizResultsWindow(bool preAuthored, bool v2)
        : m_preAuthored(preAuthored)
        , m_v2(v2)
    {
    }
    bool isPreAuthoredQuizResultsWindow() const override { return m_preAuthored; }
    bool isQuizV2ResultsWindow() const override { return m_v2; }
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
        received << Received{isQuizzing, activityId, questions, questionType, quizName, numberOfQuestions,
                             pointsPerQuestion};
    }
    QList<Received> received;

private:
    bool m_preAuthored;
    bool m_v2;
};

// The active toolbar with its theme manager and the main window.
using ::ToolbarRig;

} // namespace questionlisttest
