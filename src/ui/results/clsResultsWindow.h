/*
 * Declares a widget that sits between a poll session and the controls showing its results. Outside
 * events enter through the public slots, and what happens inside leaves as signals, so the owning
 * windows need not know the panes. The contents pane and the image downloader call back through
 * the two owner interfaces the class implements. The methods share the borrowed question list, the
 * target grading flag and the cached frame path. The child widgets exist from the end of the
 * constructor until the destructor, which is why many methods use them unchecked.
 */
#pragma once

#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QPainterPath>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/customcontrols/clsVellSizeGripper.h"
#include "ui/results/IQuestionImageOwner.h"
#include "ui/results/IResultContentsOwner.h"

// Names are enough for classes used only through pointers or references. The base classes, the
// member objects and the gripper kind in getResultsGripper need their full headers above.
class QMouseEvent;
class QNetworkAccessManager;
class QNetworkReply;
class QPaintEvent;
class QResizeEvent;
class clsEmptyPollingResultsView;
class clsExcludedWordMap;
class clsQuestionImageWindow;
class clsQuestionImageDownloader;
class clsQuestionResults;
class clsResultContents;
class clsResultsCompare;
class clsSvgActionButton;
class clsVellCustomToolbar;
class clsVellCustomTrayHandle;
class clsVellPollAnswerEdit;
class clsVellQuestionListView;
class clsVellTargetGrader;
class clsVellTheme;

// The poll results window: toolbar on top, the question list in a pull-out
// tray on the left and, to its right, one pane at a time (result contents,
// empty session, correct-answer editor or target grader). Instance 0 is the
// main window; compare windows embed further instances.
class clsResultsWindow : public QWidget, public IResultContentsOwner, public IQuestionImageOwner
{
    Q_OBJECT

public:
    // Equal to the button height below, so a button placed at y 0 fills the toolbar from top to
    // bottom.
    static constexpr int TOOLBAR_HEIGHT = 42;
    // Starting y of the tray handle and the question list, set in the constructor before the
    // layout places them.
    static constexpr int TRAY_TOP = 21;
    // The button table in setupToolbar writes its positions out as numbers that agree with these:
    // right is offset by 42 + 20 = 62, left by 2 * 42 + 20 = 104, compare by 3 * 42 + 20 = 146. A
    // change here has to be repeated there.
    static constexpr int TOOLBAR_BUTTON_WIDTH = 42;
    static constexpr int TOOLBAR_BUTTON_HEIGHT = 42;
    static constexpr int TOOLBAR_BUTTON_RIGHT_MARGIN = 20;
    // Size of the select and delete buttons of target grading. With the top margin of 10 they span
    // y 10 to 29, as the table in setupToolbar has it.
    static constexpr int SIZE_TARGET_BUTTON_WIDTH = 20;
    static constexpr int SIZE_TARGET_BUTTON_HEIGHT = 20;
    static constexpr int MARGIN_TARGET_BUTTON_RIGHT = 0;
    static constexpr int MARGIN_TARGET_BUTTON_TOP = 10;
    static const QRect RECT_TOOLBAR_LABEL;
    // Untranslated source texts; pass them through tr() before showing them.
    static const char *const TEXT_TOOLBAR_LABEL;
    static const char *const TEXT_TOOLBAR_TARGET;

    // The class toolbar sizes the window with these; it is not built yet, so
    // the values live here until it is.
    static constexpr int RESULTS_WINDOW_DEFAULT_WIDTH = 472;
    static constexpr int RESULTS_WINDOW_DEFAULT_HEIGHT = 375;
    // Returned by minimumSizeHint. Keep both minimums at or below the defaults (470 against 472,
    // 341 against 375), because the constructor lays the window out at the default size.
    static constexpr int RESULTS_WINDOW_MIN_WIDTH = 470;
    static constexpr int RESULTS_WINDOW_MIN_HEIGHT = 341;
    // Width the class toolbar keeps for laying out its windows once built.
    static constexpr int TOOLBAR_REFERENCE_WIDTH = 360;

    // Instance 0 gets the compare button, any other the collapse button. When compare is not null,
    // parent must be that same window.
    clsResultsWindow(QWidget *parent, int instance, clsResultsCompare *compare, clsResultsWindow *sibling);
    ~clsResultsWindow() override;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

    // IResultContentsOwner
    int getInstance() const override { return m_instance; }
    int handleGetQuestionCount(bool includeDeleted) override;
    int handleGetIndex(clsQuestionResults *questionData) override;
    int handleGetLast(bool includeDeleted) override;
    void handleRefreshQuestionListView() override;
    QWidget *getCompareWindow() const override;

    // IQuestionImageOwner
    void setQuestionList(QList<clsQuestionResults *> *questionList) override { m_questionList = questionList; }
    // Null once the destructor has deleted the list view.
    clsVellQuestionListView *getQuestionListView() const override { return m_questionListView; }

    // Downloads of the images of questions this computer did not capture: a
    // resumed class's questions one at a time, and a question started
    // elsewhere. The downloader announces each end through this window.
    void handleStartRetrieveQuestionImagesForResumedClass(QList<clsQuestionResults *> *questionList);
    void handleStartRetrieveQuestionImageForQuestionFromPusherEvent(clsQuestionResults *question);

    // Question list.
    void handleQuestionListUpdate(QList<clsQuestionResults *> *questionList);
    void handleQuestionListUpdateAndSetCurrentQuestion(QList<clsQuestionResults *> *questionList, int questionNumber,
                                                       bool isQuestionListViewVisible);
    void handleQuestionListReset();
    void handleChangedQuestionData(clsQuestionResults *questionData);
    void handlePollQuestionDataPreUpload(int questionNumber, QString questionId, int questionType, QString imageId);

    // Navigation.
    void handleSelectLastQuestion();
    void handleSelectNextQuestion();
    void handleSelectPreviousQuestion();
    void handleKeyDownArrow();
    void handleKeyUpArrow();
    QPair<int, clsQuestionResults *> getCurrentlySelectedQuestionNumber();

    // Window.
    bool isQuestionListVisible() const;
    // Reports the tray's own state, which does not depend on whether the window is on screen.
    bool isTrayHandlePulledOut() const;
    void closeTrayAndHideQuestionView();
    clsVellSizeGripper *getResultsGripper(SizeGripperTypes::_GripperType kind);
    int numOfBarsIfAccordionExpanded();
    void setResultContentsQuestionResultsToNull(clsQuestionResults *questionData);
    void handleDestroyQuestionImageWindow();

    // Forwarders to the contents pane.
    void handleHilightNextResponseOnResultsChart();
    void handleHilightPreviousResponseOnResultsChart();
    void handleSelectNextCorrectAnswer();
    void setupBarChartFocusPolicy();
    void handleExcludedWordMapUpdate(const clsExcludedWordMap *excludedWordMap);

    // Correct-answer editor and target grading.
    void showCorrectAnswerEditorViewForPoll();
    void hideCorrectAnswerEditorViewForPoll();
    void cancelTargetGrading();
    void enableTargetGrading(bool on);

    // Read-only access for the owning windows and tests.
    clsVellCustomToolbar *toolbar() const { return m_toolbar; }
    clsVellCustomTrayHandle *trayHandle() const { return m_trayHandle; }
    clsVellQuestionListView *questionListView() const { return m_questionListView; }
    clsResultContents *resultContents() const { return m_resultContents; }
    clsEmptyPollingResultsView *emptyResultsView() const { return m_emptyResultsView; }
    clsVellPollAnswerEdit *pollAnswerEditor() const { return m_pollAnswerEditor; }
    clsVellTargetGrader *targetGrader() const { return m_targetGrader; }
    clsQuestionImageWindow *questionImageWindow() const { return m_questionImageWindow; }
    bool isTargetGradingEnabled() const { return m_targetGradingEnabled; }
    const QPainterPath &framePath() const { return m_framePath; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QColor frameColor() const { return m_frameColor; }
    QString quizSessionId() const { return m_quizSessionId; }

signals:
    // Drives the contents pane, which the constructor connects to it. The question travels as a
    // bare pointer, so a listener that keeps it has to drop it through
    // setResultContentsQuestionResultsToNull or a similar call.
    void on_changedSelectedQuestion(clsQuestionResults *questionData, int triggerInstance, bool bForceUpdate);
    // Sent before the window hides and before the tray moves, so that panes can end what they are
    // doing while the old layout still stands.
    void on_cancelChildActions();
    void on_questionDeletionStarted(clsQuestionResults *questionData);
    void on_questionDeletionCompleted(clsQuestionResults *questionData, bool wasSuccessful);
    // newWidth is the window width less the list's when the list closes, and the unchanged current
    // width when it opens.
    void on_changedQuestionListVisibility(bool questionListVisible, int newWidth);
    void on_changedAccordionResponseVisibility(bool responseVisible, int numOfAccordions, int heightDelta);
    void on_enterLeaveTargetGrading(bool entering, clsQuestionResults *questionData);
    void on_targetGradingChanged();
    void on_showCompareWindow(int questionNumber, bool isQuestionListViewVisible);
    void on_collapseCompareWindow();
    void on_questionGradedChanged(int questionNumber, bool isGraded, int triggerInstance);
    // Passes on the arguments of handleAllQuestionsReceived unchanged; the window keeps none of
    // them.
    void on_allQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions, int questionType,
                                 QString quizName, int numberOfQuestions, double pointsPerQuestion);
    // This and the next signal are relayed straight from the image downloader. They carry no
    // arguments, so a listener has to look at its questions to see what arrived.
    void on_allQuestoinImagesDownloadedForResumedSession();
    void on_questionImageDownloadedForQuestionFromPusherEvent();

public slots:
    void handlePollQuestionStart(QString courseId, QString meetingId, QString activityId, QString attendanceId,
                                 QString questionId, unsigned int questionType, QString sessionId);
    void handlePollQuestionStop(QString questionId);
    void handlePollQuestionSuccessfullyStopped(QString questionId);
    void handleQuizQuestionStop(QString questionId);
    void handleQuizzingStarting(int quizType, QString courseId, QString meetingId, QString activityId,
                                QString attendanceId, QMap<int, QString> quizQuestionMap, QString sessionId,
                                int questionType, QString quizName, int numberOfQuestions, double pointsPerQuestion);
    void handleAllQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions, int questionType,
                                    QString quizName, int numberOfQuestions, double pointsPerQuestion);
    // isQuizzing has no effect here; showResults alone decides.
    void handleShowHide(bool showResults, bool isQuizzing);
    void handleThemeChange(clsVellTheme *newTheme);
    void handleCancelledAction();
    void handleQuestionGradedChangedFromSibling(int questionNumber, bool isGraded, int triggerInstance);
    void handleAccordionResponseVisibilityChange(bool responseVisibility, int numOfAccordions, int heightDelta);

    void handleAddCorrectAnswerButtonClickedOnPollResults();
    void handleEditCorrectAnswerButtonClickedOnPollResults();
    void handleDeleteCorrectAnswerButtonClickedOnPollResults();
    void handleAnswerSavedOnEditor();
    void handleAnswerEditCancelledOnEditor();
    void handleStartTargetGrading(clsQuestionResults *questionData);
    void handleSaveTargetGrading();
    void handleCancelTargetGrading();

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void handleTrayClicked(bool toggleValue);
    void handleToolbarButton(QString buttonName);
    // The default serves direct calls only. A connection by member pointer cannot use it, which is
    // why the constructor connects through a lambda.
    void handleQuestionSelectionChanged(int newQuestionNumber, bool bForceUpdate = false);
    void handleQuestionSelectionClicked(int newQuestionNumber);
    void handleQuestionSelectionDoubleClicked(int newQuestionNumber);
    void handleQuestionImageWindowClosed();
    void handleQuestionDeleteStarted(clsQuestionResults *questionData);
    void handleQuestionDeleteCompleted(clsQuestionResults *questionData, bool wasSuccessful);
    // Takes isGraded first, while on_questionGradedChanged and
    // handleQuestionGradedChangedFromSibling take the question number first. int and bool convert
    // to each other silently, so swapped arguments would still compile.
    void handleQuestionGradedChanged(bool isGraded, int questionNumber, int triggerInstance);
    void handleNetworkRequestCompleted(QNetworkReply *networkReply);
    void handleTargetAreaSelectionChanged(int targetAreaIndex);

private:
    void setupToolbar();
    clsSvgActionButton *makeActionButton(QString group, QString name, QString enabledImage, QString disabledImage,
                                         QString hoverImage);
    // Must run for every new size; otherwise the frame would be painted from the path of the old
    // one.
    void updateLayout(QSize newSize);
    void setLeftRightNavEnabled(int n);
    void handleShowHideEmptyPollingResults(bool noQuestions);
    void setQuestionListAndEmptyView(QList<clsQuestionResults *> *questionList);
    clsQuestionResults *questionAtNumber(int questionNumber) const;
    void moveSelection(int offset);
    void showQuestionPane();
    void setTrayAccessibleText(bool expanded);

    // Set by the constructor. Decides between the compare and collapse buttons and is what the
    // contents pane gets from getInstance.
    int m_instance = 0;
    QNetworkAccessManager *m_networkManager = nullptr;
    clsQuestionImageDownloader *m_imageDownloader = nullptr;
    // Used by getCompareWindow only to tell whether there is a compare window. Not deleted by this
    // class.
    clsResultsCompare *m_compareWindow = nullptr;
    clsResultsWindow *m_siblingWindow = nullptr;
    clsVellCustomTrayHandle *m_trayHandle = nullptr;
    clsVellQuestionListView *m_questionListView = nullptr;
    // Borrowed: the destructor does not delete it. setQuestionList replaces the pointer alone and
    // tells neither the list view nor the panes.
    QList<clsQuestionResults *> *m_questionList = nullptr;
    clsResultContents *m_resultContents = nullptr;
    clsEmptyPollingResultsView *m_emptyResultsView = nullptr;
    clsVellPollAnswerEdit *m_pollAnswerEditor = nullptr;
    // The quiz settings keep their defaults until handleQuizzingStarting overwrites all five and
    // copies them to the list view.
    QString m_quizSessionId;
    int m_quizQuestionType = 1;
    QString m_quizName;
    int m_quizNumberOfQuestions = 1;
    double m_quizPointsPerQuestion = 1.0;
    // Both fonts start at the default size and are replaced in setupToolbar once the scaled size
    // is known.
    QFont m_toolbarFont;
    QFont m_toolbarBoldFont;
    clsVellCustomToolbar *m_toolbar = nullptr;
    // Outline for the latest size, written by updateLayout and drawn by paintEvent.
    QPainterPath m_framePath;
    QColor m_backgroundColor;
    QColor m_frameColor;
    bool m_listVisibleBeforeTargetGrading = false;
    // Chooses in showQuestionPane whether the grader or the contents pane appears when the window
    // is shown again.
    bool m_targetGradingEnabled = false;
    clsVellTargetGrader *m_targetGrader = nullptr;
    clsQuestionImageWindow *m_questionImageWindow = nullptr;
    // The layouts are members, not heap objects, although Qt layouts delete the items they hold.
    // They are nested vertical, grid, horizontal, and the destructor takes them apart; a further
    // nested member layout would need the same treatment there.
    QVBoxLayout m_vLayout1;
    QHBoxLayout m_hLayout1;
    QGridLayout m_gridLayout1;
    // Created by makeGrippers and connected to the contents pane's chart view; the destructor
    // deletes them after that pane.
    clsVellSizeGripper *m_rightGripper = nullptr;
    clsVellSizeGripper *m_bottomGripper = nullptr;
    clsVellSizeGripper *m_cornerGripper = nullptr;
};
