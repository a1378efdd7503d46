#pragma once

#include <QString>
#include <QWidget>

class IDesignStyle;
class IMainToolbarWindow;
class QCloseEvent;
class QNetworkAccessManager;
class QNetworkReply;

namespace Ui {
class QuizzingSetup;
}

// The older quizzing set-up form: quiz name, number of questions and points
// per question. display() asks the cloud for the course's quiz count first,
// so the proposed name is that of the next quiz.
class QuizzingSetup : public QWidget
{
    Q_OBJECT

public:
    static const QString TEXT_NUMBER_OF_QUESTIONS_TITLE;
    static const QString JSON_KEY_COUNT;
    // From this many questions on, remotes cannot take part: ask first.
    static const int CONFIRM_START_FROM_NUMBER_OF_QUESTIONS;

    QuizzingSetup(IDesignStyle *designStyle, IMainToolbarWindow *toolbar, QWidget *parent = nullptr);
    ~QuizzingSetup() override;

    void display();
    bool handleRequestCourseQuizCount(QString courseId);

    // What the last confirmed start set up.
    int m_quizCount = 1;
    QString m_quizName;
    int m_numberOfQuestions = 1;
    double m_pointsPerQuestion = 0;

signals:
    void on_failedToReceiveQuizCount(QString additionalInfo);
    void on_CancelClicked();

public slots:
    void numOfQuestionsChanged(QString text);
    void handleEditingFinished();
    void handleCancelClicked(bool checked);
    void handleStartClicked(bool checked);
    void handleQuizStartConfirmed();
    void handleShowSetupWindow();
    void handleCourseQuizCountComplete(QNetworkReply *reply);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void updateNumberOfQuestionsTitle();

    Ui::QuizzingSetup *ui = nullptr;
    IDesignStyle *m_designStyle = nullptr;
    IMainToolbarWindow *m_toolbar = nullptr;
    QNetworkAccessManager *m_networkManager = nullptr;
};
