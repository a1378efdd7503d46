#pragma once
// The stand-alone widget window of a quick-start quiz: name, number of
// questions, points and results sharing under a title band, with its own
// Cancel and Start Quiz buttons. Start Quiz is enabled only while the values
// are valid; starting hands the quiz to the toolbar. The window is reused:
// Start Quiz and Cancel only hide it.

#include "ui/quiz/IQuickStartQuizWindow.h"
#include "ui/quiz/QuizFormRules.h"

#include <QString>
#include <QWidget>

class IMainToolbarWindow;
class QCloseEvent;
class QLabel;
class QLineEdit;
class QNetworkReply;
class QPushButton;
class QRadioButton;
struct QuickStartQuizSetupForm;

class QuickStartQuizSetup : public QWidget, public IQuickStartQuizWindow
{
    Q_OBJECT

public:
    static const double MAX_PERFORMANCE_POINTS_SUM_PER_Q;
    static const QString JSON_KEY_COUNT;
    static const QString TOTAL_MAX_POINTS_WARNING;
    static const QString M_QPUSHBUTTON_PRIMARY_STYLESHEET_DL;
    static const QString M_QPUSHBUTTON_SECONDARY_STYLESHEET_DL;
    static const QString M_QRADIOBUTTON_STYLESHEET;
    static const QString M_QWIDGET_STYLESHEET;

    // Shows the long-quiz confirmation over parent and calls onConfirmed when
    // the instructor continues; the default shows dlgConfirmQuizStart.
    using LongQuizConfirmation = QuizFormRules::LongQuizConfirmation;

    explicit QuickStartQuizSetup(IMainToolbarWindow *mainToolbarWindow, QWidget *parent = nullptr);
    ~QuickStartQuizSetup() override;

    void display() override;
    QWidget *quickStartWindow() override { return this; }
    int getNumberOfQuestions() const override { return m_rules.lastNumberOfQuestions(); }
    bool handleRequestCourseQuizCount(QString courseId);

    void setLongQuizConfirmation(LongQuizConfirmation confirmation);

    // The window's fields, for the widget tests.
    QLineEdit *quizNameField() const;
    QLineEdit *numberField() const;
    QLineEdit *pointsForCorrectRespField() const;
    QLineEdit *pointsPerQField() const;
    QLabel *totalLabel() const;
    QLabel *warningLabel() const;
    QRadioButton *shareRadioButton() const;
    QRadioButton *dontShareRadioButton() const;
    QPushButton *startButton() const;
    QPushButton *cancelButton() const;

signals:
    void on_CancelClicked();
    void on_failedToReceiveQuizCount(QString additionalInfo);

protected:
    void closeEvent(QCloseEvent *event) override;

private slots:
    void handleCancelClicked();
    void handleStartClicked();
    void handleQuizNameChanged(const QString &text);
    void handleNumOfQuestionsChanged(const QString &text);
    void handleEditingFinished();
    void handlePointsForCorrectRespChanged(const QString &text);
    void handlePointsForCorrectRespEditingFinished();
    void handlePointsPerQChanged(const QString &text);
    void handlePointsPerQEditingFinished();
    void handleQuizStartConfirmed();
    void handleShowSetupWindow();
    void handleCourseQuizCountComplete(QNetworkReply *courseQuizCountReply);

private:
    friend class QuizFormRules;

    void buildWidgets();
    bool updateTotalPoints(double pointsForCorrectResp, double pointsPerQuestion);
    bool areValuesValid(bool &totalWithinLimit);

    QuickStartQuizSetupForm *ui;
    QuizFormRules m_rules;
};
