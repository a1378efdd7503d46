#pragma once
// The quick-start quiz configuration panel of the quiz set-up window: name,
// number of questions, points and results sharing. It checks the values as
// they change and switches its host's start button accordingly.

#include "ui/quiz/QuizFormRules.h"

#include <QString>
#include <QWidget>

class IDesignStyle;
class IMainToolbarWindow;
class IQuizConfigHost;
class QCloseEvent;
class QNetworkReply;
struct QuizConfigUi;

class QuizConfig : public QWidget
{
    Q_OBJECT

public:
    static const double MAX_PERFORMANCE_POINTS_SUM_PER_Q;
    static const QString JSON_KEY_COUNT;
    static const QString TOTAL_MAX_POINTS_WARNING;

    // Shows the long-quiz confirmation for a quiz of the given number of
    // questions over parent; calls onConfirmed when the instructor continues.
    // The default shows dlgConfirmQuizStart.
    using LongQuizConfirmation = QuizFormRules::LongQuizConfirmation;

    QuizConfig(IDesignStyle *designStyle, IMainToolbarWindow *mainToolbarWindow, IQuizConfigHost *quizSetup,
               QWidget *parent = nullptr);
    ~QuizConfig() override;

    QString getQuizName();
    int getNumberOfQuestions();
    double getPointsForCorrectResp();
    double getPointsPerQuestion();
    bool getShareResults();

    void setQuizName(const QString &name);
    void setNumberQString(const QString &number);
    void setPointsForCorrectRespString(const QString &points);
    void setPointsPerQString(const QString &points);
    void setShareResults(bool share);
    void setFocusOnNumberQ();

    bool updateTotalPoints(double pointsForCorrectResp, double pointsPerQuestion);
    bool areValuesValid(bool &totalWithinLimit);

    void display();
    bool handleRequestCourseQuizCount(QString courseId);

    void setLongQuizConfirmation(LongQuizConfirmation confirmation);

signals:
    void on_failedToReceiveQuizCount(QString additionalInfo);
    void on_CancelClicked();

protected:
    // objectName is also the translation context of the texts.
    QuizConfig(const char *objectName, IDesignStyle *designStyle, IMainToolbarWindow *mainToolbarWindow,
               IQuizConfigHost *quizSetup, QWidget *parent);

    void closeEvent(QCloseEvent *event) override;

private slots:
    void handleQuizNameChanged(const QString &text);
    void handleNumOfQuestionsChanged(const QString &text);
    void handleEditingFinished();
    void handlePointsForCorrectRespChanged(const QString &text);
    void handlePointsForCorrectRespEditingFinished();
    void handlePointsPerQChanged(const QString &text);
    void handlePointsPerQEditingFinished();
    void handleCancelClicked(bool checked);
    void handleStartClicked(bool checked);
    void handleQuizStartConfirmed();
    void handleShowSetupWindow();
    void handleCourseQuizCountComplete(QNetworkReply *courseQuizCountReply);

private:
    friend class QuizFormRules;

    QString translated(const char *text) const;
    void buildWidgets();
    void enableStartButton(bool enable);

    QuizConfigUi *ui;
    IDesignStyle *m_designStyle;
    IQuizConfigHost *m_quizSetup;
    QuizFormRules m_rules;
};
