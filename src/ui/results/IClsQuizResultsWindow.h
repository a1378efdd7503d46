#pragma once
// What the question list needs of the quiz results window that owns it. The
// three quiz results windows implement it; until they exist, only their
// owners (and tests) do.

#include <QJsonArray>
#include <QString>

class QWidget;

class IClsQuizResultsWindow
{
public:
    virtual ~IClsQuizResultsWindow() = default;

    // True only in the pre-authored quiz results window.
    virtual bool isPreAuthoredQuizResultsWindow() const = 0;
    // True only in the V2 quiz results window.
    virtual bool isQuizV2ResultsWindow() const = 0;

    virtual void handleAllQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions,
                                            int questionType, QString quizName, int numberOfQuestions,
                                            double pointsPerQuestion) = 0;

    // The widget as the quiz results window of the given kind: kind 1 the
    // pre-authored window, else isV2 the V2 window, else the classic one;
    // null when it is none or another kind.
    static IClsQuizResultsWindow *dynamicCastQuizResultsWindow(QWidget *widget, bool isV2, int kind);
};
