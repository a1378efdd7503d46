#pragma once

#include <QJsonArray>
#include <QList>
#include <QNetworkReply>
#include <QSize>
#include <QString>

#include "ui/results/IClsQuizResultsWindow.h"

// The classic quiz results window: mini toolbar with the question total and
// previous/next, the question list in a pull-out tray, the contents pane of the
// selected question behind a cover screen, the target grader, the results
// sharing check box and three resize grippers. The pre-authored and the
// second-generation windows derive from it and change what the protected
// constructor's variant and their overrides say.
class clsQuizResultsWindow : public IClsQuizResultsWindow
{
    Q_OBJECT

public:
    // The class toolbar sizes its windows with these; it is not built yet, so
    // the quiz window's height lives here until it is (the width and the
    // pre-authored window's height are the poll results window's).
    static constexpr int RESULTS_QUIZ_WINDOW_DEFAULT_HEIGHT = 520;

    clsQuizResultsWindow(QWidget *parent, int instance, clsResultsCompare *compare);
    ~clsQuizResultsWindow() override;

    QSize sizeHint() const override;

    bool isQuizV2ResultsWindow() override;
    bool isPreAuthoredResultsWindow() override;

    clsVellSizeGripper *getResultsGripper(SizeGripperTypes::_GripperType kind) override;
    bool isQuestionListVisible() const override;
    void closeTrayAndHideQuestionView() override;

    void setupToolbar() override;
    void updateLayout(QSize newSize) override;
    clsSvgActionButton *makeActionButton(QString group, QString name, QString normalImage, QString disabledImage,
                                         QString hoverImage) override;
    void enableContentsView(bool enable) override;
    void applyThemeChange(clsVellTheme *newTheme) override;

signals:
    void on_changedSelectedQuestion(clsQuestionResults *questionData, int triggerInstance, bool bForceUpdate);
    void on_cancelChildActions();
    void on_questionDeletionCompleted(clsQuestionResults *questionData, bool wasSuccessful);
    void on_changedQuestionListVisibility(bool questionListVisible, int newWidth);
    void on_enterLeaveTargetGrading(bool entering, clsQuestionResults *questionData);
    void on_targetGradingChanged();
    void on_showCompareWindow(int questionNumber, bool isQuestionListViewVisible);
    void on_questionGradedChanged(int questionNumber, bool isGraded, int triggerInstance);
    void on_allQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions, int questionType,
                                 QString quizName, int numberOfQuestions, double pointsPerQuestion);

public slots:
    void handleShowHide(bool showResults, bool isQuizzing) override;
    void handleThemeChange(clsVellTheme *newTheme) override;

protected slots:
    void handleTrayClicked(bool toggleValue) override;

protected:
    // What sets the members of the family apart. The derived windows pass
    // their own to the protected constructor.
    struct Variant
    {
        const char *className;        // in log lines
        bool secondGeneration;        // told to the panes
        int kind;                     // told to the panes: 1 pre-authored, else 0
        bool placesShareRow;          // the share check box gets its own grid row
        bool labelShowsQuestionTotal; // "Total Questions: n", else "Quiz Results"
        bool listFollowsQuizType;     // the list takes the quiz type's layout (thumbnails
                                      // for pre-created quizzes), else compact rows
        QSize sizeHint;
    };
    static Variant classicVariant();

    // Builds nothing: a derived window calls build() first in its own
    // constructor, so that the panes, which look their window up by its
    // class, and the virtual calls of the building see the derived window.
    clsQuizResultsWindow(QWidget *parent, int instance, clsResultsCompare *compare, const Variant &variant);
    void build();

    const Variant &variant() const { return m_variant; }
    const char *logClassName() const { return m_variant.className; }
    // The mini toolbar label: the question total with the given count, or
    // "Quiz Results" for the windows that show no total.
    QString toolbarLabelText(const QString &count) const;
    // Writes the text into "label1" when the toolbar has it.
    void setToolbarLabel(const QString &text);
    void showGrippers();
    // Back to the results from the cover or from target grading: the tray
    // handle, the label's question total, the "RESULTS" buttons in place of
    // the "TARGET" ones, and the grippers.
    void showResultsChrome();

    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void setTrayAccessibleText(bool expanded);

    Variant m_variant;

    // --- question list, navigation and quiz flow ---
public:
    void resetToInitialState() override;
    void setQuizConfigurations(QString sessionId, int questionType, QString quizName, int numberOfQuestions,
                               double pointsPerQuestion) override;
    void enableQuestionListViewQuizButtons() override;
    void disableQuestionListViewQuizButtons() override;
    void setLeftRightNavEnabled(int n) override;
    void setLeftRightNavDisabled() override;
    void updateTotalQuestionNumber(int n) override;
    using IClsQuizResultsWindow::handleQuizzingStarting;

public slots:
    void handleQuestionListUpdate(QList<clsQuestionResults *> *questionList, int quizType = 0) override;
    void handleQuestionListUpdateAndSetCurrentQuestion(QList<clsQuestionResults *> *questionList, int questionNumber,
                                                       bool isQuestionListViewVisible) override;
    void handleQuestionListReset() override;
    void handlePollQuestionDataPreUpload(int questionNumber, QString questionId, int questionType,
                                         QString imageId) override;
    void handleChangedQuestionData(clsQuestionResults *questionData) override;
    void handleCancelledAction() override;
    int handleGetIndex(clsQuestionResults *questionData) override;
    int handleGetLast(bool includeDeleted) override;
    int handleGetQuestionCount(bool includeDeleted) override;
    void handleSelectLastQuestion() override;
    void handleSelectNextQuestion() override;
    void handleSelectPreviousQuestion() override;
    void handleRefreshQuestionListView() override;
    void handleQuizzingStarting(int quizType, QString courseId, QString meetingId, QString activityId,
                                QString attendanceId, IntToStringMap quizQuestionMap, QString sessionId,
                                int questionType, QString quizName, int numberOfQuestions,
                                double pointsPerQuestion) override;
    void handlePollQuestionStop(QString questionId) override;
    void handleQuizQuestionStop(QString questionId) override;
    void handleExcludedWordMapUpdate(const clsExcludedWordMap *excludedWordMap) override;
    void handleHilightNextResponseOnResultsChart() override;
    void handleHilightPreviousResponseOnResultsChart() override;
    void handleSelectNextCorrectAnswer() override;
    void handleAllQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions, int questionType,
                                    QString quizName, int numberOfQuestions, double pointsPerQuestion) override;

protected slots:
    void handleToolbarButton(QString buttonName) override;
    void handleQuestionSelectionChanged(int newQuestionNumber, bool bForceUpdate = false) override;
    void handleQuestionDeleteStarted(clsQuestionResults *questionData) override;
    void handleQuestionDeleteCompleted(clsQuestionResults *questionData, bool wasSuccessful) override;
    void handleKeyDownArrow() override;
    void handleKeyUpArrow() override;

private:
    // Keeps the list and hands it to the mini toolbar and the list view.
    void takeQuestionList(QList<clsQuestionResults *> *questionList, const char *operation, int displayMode);
    // The list view's layout for a list of the quiz type.
    int listDisplayMode(int quizType) const;
    // Unticks and disables the share box without a request; empties the graded set.
    void clearQuizShare();
    // --- end of question list, navigation and quiz flow ---

    // --- grading, target grading and results sharing ---
public:
    void turnOffQuizShareIfOn() override;
    void enableTargetGrading(bool enable) override;

public slots:
    void handleSaveTargetGrading() override;
    void handleCancelTargetGrading() override;
    void handleStartTargetGrading(clsQuestionResults *questionData) override;

protected slots:
    // The share request's error is logged by the family's own handler.
    void handleQuestionGradedChanged(bool isGraded, int questionNumber, int triggerInstance) override;
    void handleTargetAreaSelectionChanged(int targetAreaIndex) override;
    void handleQuestionGradedChangedFromSibling(int questionNumber, bool isGraded, int triggerInstance) override;
    void handleQuizShare(bool isShare) override;
    void handleNetworkRequestCompleted(QNetworkReply *networkReply) override;
    void handleQuizShareRequestFinished() override;

private:
    // --- end of grading, target grading and results sharing ---
};
