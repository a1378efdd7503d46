/*
 * Declares a widget that gathers the members and virtual entry points of the results windows and
 * also implements two owner interfaces. Calls arrive through public methods and slots and are
 * dispatched to the concrete class, which fills the protected members that the getters expose. Two
 * type queries stay pure, so the class cannot be created by itself. Part pointers start null, so a
 * getter's result needs a test until the subclass has built that part.
 */
#pragma once
// The base of the three quiz results windows (classic, pre-authored and
// second-generation). Toolbars and panes address the windows through it; the
// toolbars connect to its slots and to the concrete window's signals by
// signature text.

#include <QColor>
#include <QFont>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QPainterPath>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVBoxLayout>
#include <QWidget>

#include "ui/customcontrols/clsVellSizeGripper.h"
#include "ui/results/IQuizCoverOwner.h"
#include "ui/results/IResultContentsOwner.h"
#include "ui/results/clsResultsCompare.h"

// Forward declarations are enough because these types appear here just as pointers; code that uses
// the objects has to include their headers.
class QCheckBox;
class QMouseEvent;
class QNetworkAccessManager;
class QPaintEvent;
class QResizeEvent;
class clsExcludedWordMap;
class clsQuestionImageWindow;
class clsQuestionResults;
class clsQuizCoverScreen;
class clsResultContents;
class clsSvgActionButton;
class clsVellCustomToolbar;
class clsVellCustomTrayHandle;
class clsVellQuestionListView;
class clsVellTargetGrader;
class clsVellTheme;

// Question number to question id of a started quiz (the class session's type).
typedef QMap<int, QString> IntToStringMap;

// QWidget has to come first among the bases, because moc requires the QObject side of a multiple
// inheritance to lead.
class IClsQuizResultsWindow : public QWidget, public IResultContentsOwner, public IQuizCoverOwner
{
    Q_OBJECT

public:
    static constexpr int TOOLBAR_HEIGHT = 42;
    static constexpr int TRAY_TOP = 21;
    static const QRect RECT_TOOLBAR_LABEL;
    static constexpr int SIZE_TARGET_BUTTON_WIDTH = 24;
    static constexpr int SIZE_TARGET_BUTTON_HEIGHT = 24;
    static constexpr int MARGIN_TARGET_BUTTON_RIGHT = 0;
    static constexpr int MARGIN_TARGET_BUTTON_TOP = 10;

    // These strings are built during static initialisation in the source file. The order between
    // source files is not fixed, so another file's static initialiser must not read them.
    static const QString TEXT_TOOLBAR_LABEL;
    static const QString TEXT_TOOLBAR_QUIZ_RESULTS_LABEL;
    static const QString TEXT_TOOLBAR_TARGET;
    static const QString TEXT_SHARE_RESULTS_CHECKBOX;

    // compare is kept as a plain pointer and is not cleared when its object dies, so it has to
    // outlive every use through getCompareWindow.
    IClsQuizResultsWindow(QWidget *parent, int instance, clsResultsCompare *compare);
    ~IClsQuizResultsWindow() override;

    QSize sizeHint() const override;

    // The widget as the window named by the two values a pane was given:
    // kind 1 the pre-authored window, otherwise the second-generation window
    // when the flag is set, otherwise the classic window. The class must match
    // exactly; anything else, or no widget, gives null.
    static IClsQuizResultsWindow *dynamicCastQuizResultsWindow(QWidget *widget, bool secondGeneration, int kind);

    // Answered by the result pane, while getResultsGripper is answered by the window itself and
    // gives null unless overridden.
    virtual QWidget *getGripper(SizeGripperTypes::_GripperType kind);
    virtual clsVellSizeGripper *getResultsGripper(SizeGripperTypes::_GripperType kind);
    virtual bool isQuestionListVisible() const;
    int getInstance() const override;
    clsResultsCompare *getCompareWindow() const override;
    // The base destructor does not delete this window, so whoever sets it also has to see to its
    // release.
    virtual clsQuestionImageWindow *getQuestionImageWindow();
    virtual void setQuestionImageWindow(clsQuestionImageWindow *window);
    virtual void resetToInitialState();
    // The result pane and the target grader let go of a record about to be
    // released, so no later paint reads it.
    void setResultContentsQuestionResultsToNull(clsQuestionResults *questionData);
    virtual void closeTrayAndHideQuestionView();
    // Forwards to enableContentsView, which is the method to override for a different way of
    // showing the contents.
    void showContentsView(bool show) override;
    virtual void setupBarChartFocusPolicy();
    // Takes the same five values in the same order as the shorter handleQuizzingStarting.
    virtual void setQuizConfigurations(QString sessionId, int questionType, QString quizName, int numberOfQuestions,
                                       double pointsPerQuestion);
    virtual void enableQuestionListViewQuizButtons();
    virtual void disableQuestionListViewQuizButtons();
    void turnOffQuizShareIfOn() override;
    // This and the next query are made pure again, which forces each concrete window to state its
    // own kind.
    bool isQuizV2ResultsWindow() override = 0;
    bool isPreAuthoredResultsWindow() override = 0;

    // Read access for owners and tests.
    clsVellCustomToolbar *toolbar() const { return m_toolbar; }
    // The pointer getters pass on no ownership: a caller must not delete the result, and may get
    // null.
    clsVellCustomTrayHandle *trayHandle() const { return m_trayHandle; }
    clsVellQuestionListView *questionListView() const { return m_questionListView; }
    // Gives the list itself, not a copy, so a change made through this pointer is seen by everyone
    // who holds the list.
    QList<clsQuestionResults *> *questionList() const { return m_questionList; }
    clsResultContents *resultContents() const { return m_resultContents; }
    clsQuizCoverScreen *quizCoverScreen() const { return m_quizCoverScreen; }
    clsVellTargetGrader *targetGrader() const { return m_targetGrader; }
    QCheckBox *shareCheckBox() const { return m_shareCheckBox; }
    QNetworkAccessManager *networkManager() const { return m_networkManager; }
    QString sessionId() const { return m_sessionId; }
    int questionType() const { return m_questionType; }
    QString quizName() const { return m_quizName; }
    int numberOfQuestions() const { return m_numberOfQuestions; }
    double pointsPerQuestion() const { return m_pointsPerQuestion; }
    // A reference into the window: it is valid while the window lives and shows later changes.
    // Copy the map to keep a fixed state.
    const QMap<int, bool> &gradedQuestions() const { return m_gradedQuestions; }
    const QPainterPath &framePath() const { return m_framePath; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QColor frameColor() const { return m_frameColor; }

signals:
    // The concrete windows declare and emit their own signals of these names;
    // these are never emitted.
    void on_changedSelectedQuestion(clsQuestionResults *questionData, int triggerInstance, bool bForceUpdate);
    // A connect by signature text searches from the most derived class upwards and so finds the
    // concrete window's signal. A connect by member pointer to the signal declared here would
    // compile but never fire.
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
    // moc registers a slot with a default argument in two forms, with and without it, so a signal
    // carrying just the list can connect too. Default arguments follow the static type, so
    // overrides should repeat the same value.
    virtual void handleQuestionListUpdate(QList<clsQuestionResults *> *questionList, int quizType = 0);
    virtual void handleStartRetrieveQuestionImagesForPreAuthoredQuiz(QList<clsQuestionResults *> *questionList);
    virtual void handleContinueRetrieveQuestionImagesForPreAuthoredQuiz();
    virtual void handleQuestionListUpdateAndSetCurrentQuestion(QList<clsQuestionResults *> *questionList,
                                                               int questionNumber, bool isQuestionListViewVisible);
    virtual void handleQuestionListReset();
    virtual void handleShowHide(bool showResults, bool isQuizzing);
    virtual void handlePollQuestionDataPreUpload(int questionNumber, QString questionId, int questionType,
                                                 QString imageId);
    virtual void handleChangedQuestionData(clsQuestionResults *questionData);
    virtual void handleCancelledAction();
    // An interface method and a slot at once: an owner's pane can call it directly for the result.
    int handleGetIndex(clsQuestionResults *questionData) override;
    int handleGetLast(bool includeDeleted) override;
    int handleGetQuestionCount(bool includeDeleted) override;
    virtual void handleSelectLastQuestion();
    virtual void handleSelectNextQuestion();
    virtual void handleSelectPreviousQuestion();
    void handleRefreshQuestionListView() override;
    // The overloads differ in their argument lists, so a connect by text has to spell out the full
    // list, and one by member pointer needs a cast or qOverload.
    virtual void handleQuizzingStarting(QString sessionId, int questionType, QString quizName, int numberOfQuestions,
                                        double pointsPerQuestion);
    // Text connects compare type names, so the signal must also write IntToStringMap and not the
    // QMap it stands for.
    virtual void handleQuizzingStarting(int quizType, QString courseId, QString meetingId, QString activityId,
                                        QString attendanceId, IntToStringMap quizQuestionMap, QString sessionId,
                                        int questionType, QString quizName, int numberOfQuestions,
                                        double pointsPerQuestion);
    virtual void handlePollQuestionStop(QString questionId);
    virtual void handleQuizQuestionStop(QString questionId);
    virtual void handleExcludedWordMapUpdate(const clsExcludedWordMap *excludedWordMap);
    virtual void handleSaveTargetGrading();
    virtual void handleCancelTargetGrading();
    virtual void handleStartTargetGrading(clsQuestionResults *questionData);
    virtual void handleThemeChange(clsVellTheme *newTheme);
    virtual void handleHilightNextResponseOnResultsChart();
    virtual void handleHilightPreviousResponseOnResultsChart();
    virtual void handleSelectNextCorrectAnswer();
    virtual void handleAllQuestionsReceived(bool isQuizzing, QString activityId, QJsonArray questions, int questionType,
                                            QString quizName, int numberOfQuestions, double pointsPerQuestion);
    virtual void handleDestroyQuestionImageWindow();

protected slots:
    // Protected access limits direct calls and member pointers, but a connect by signature text
    // still reaches these slots from outside.
    virtual void handleTrayClicked(bool toggleValue);
    virtual void handleToolbarButton(QString buttonName);
    // A signal that carries just the question number arrives with bForceUpdate false.
    virtual void handleQuestionSelectionChanged(int newQuestionNumber, bool bForceUpdate = false);
    virtual void handleQuestionDeleteStarted(clsQuestionResults *questionData);
    virtual void handleQuestionDeleteCompleted(clsQuestionResults *questionData, bool wasSuccessful);
    // Here the flag comes first and the question number second.
    virtual void handleQuestionGradedChanged(bool isGraded, int questionNumber, int triggerInstance);
    virtual void handleTargetAreaSelectionChanged(int targetAreaIndex);
    // The question number comes first here, unlike in handleQuestionGradedChanged; this order
    // matches the on_questionGradedChanged signal. Since bool and int convert silently, swapped
    // arguments would compile.
    virtual void handleQuestionGradedChangedFromSibling(int questionNumber, bool isGraded, int triggerInstance);
    virtual void handleKeyDownArrow();
    virtual void handleKeyUpArrow();
    virtual void handleQuizShare(bool isShare);
    virtual void handleNetworkRequestCompleted(QNetworkReply *networkReply);
    virtual void handleQuizShareRequestFinished();
    // The nested error enum cannot be forward-declared, which is why this header includes
    // QNetworkReply in full.
    virtual void handleQuizShareRequestError(QNetworkReply::NetworkError errorCode);

public:
    // The base constructor does not call this: during base construction a virtual call would reach
    // the empty version here. A concrete window has to call it itself.
    virtual void setupToolbar();
    virtual void updateLayout(QSize newSize);
    // All five arguments are strings, so the compiler does not notice a wrong order: group, name,
    // then the normal, disabled and hover images.
    virtual clsSvgActionButton *makeActionButton(QString group, QString name, QString normalImage,
                                                 QString disabledImage, QString hoverImage);
    virtual void setLeftRightNavEnabled(int n);
    virtual void setLeftRightNavDisabled();
    virtual void enableContentsView(bool enable);
    virtual void enableTargetGrading(bool enable);
    virtual void updateTotalQuestionNumber(int n);
    virtual void applyThemeChange(clsVellTheme *newTheme);

protected:
    void mouseMoveEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    int m_instance = 0;
    QNetworkAccessManager *m_networkManager = nullptr;
    // The destructor schedules this manager and the reply below for deletion. Code that releases
    // either one earlier has to set its pointer to null, or the destructor would use a dead
    // object.
    QNetworkAccessManager *m_imageNetworkManager = nullptr;
    QNetworkReply *m_imageReply = nullptr;
    clsResultsCompare *m_compareWindow = nullptr; // not owned
    // From here on, a part that a window does not build simply stays null, and shared code must
    // test for that.
    clsVellCustomTrayHandle *m_trayHandle = nullptr;
    clsVellQuestionListView *m_questionListView = nullptr;
    QList<clsQuestionResults *> *m_questionList = nullptr; // not owned
    clsResultContents *m_resultContents = nullptr;
    clsQuizCoverScreen *m_quizCoverScreen = nullptr;
    // The quiz values start as no session, one question and 1.0 point, and stay so until a
    // subclass stores others.
    QString m_sessionId;
    int m_questionType = 1;
    QString m_quizName;
    int m_imageDownloadIndex = 0;
    int m_numberOfQuestions = 1;
    double m_pointsPerQuestion = 1.0;
    // Reading a missing number with [] would insert a false entry, so look it up with value() or
    // contains().
    QMap<int, bool> m_gradedQuestions;
    // Created in the base constructor as a child of the window, so subclasses can place it in a
    // layout without making it.
    QCheckBox *m_shareCheckBox = nullptr;
    QFont m_checkBoxFont;
    QFont m_labelFont;
    clsVellCustomToolbar *m_toolbar = nullptr;
    QPainterPath m_framePath;
    // A default QColor is invalid, so both colours have to be set before they are used for
    // painting.
    QColor m_backgroundColor;
    QColor m_frameColor;
    bool m_listVisibleBeforeTargetGrading = false;
    clsVellTargetGrader *m_targetGrader = nullptr;
    clsQuestionImageWindow *m_questionImageWindow = nullptr;
    // Held by value, so Qt must never delete these four. The destructor unhooks the content and
    // share layouts from the grid, and the grid from the main layout; a different nesting needs a
    // matching change there.
    QVBoxLayout m_mainLayout;
    QHBoxLayout m_contentLayout;
    QGridLayout m_gridLayout;
    QHBoxLayout m_shareLayout;
    // The base getResultsGripper does not look at these three pointers, so a window that creates
    // grippers has to override it to hand them out.
    clsVellSizeGripper *m_rightGripper = nullptr;
    clsVellSizeGripper *m_bottomGripper = nullptr;
    clsVellSizeGripper *m_cornerGripper = nullptr;
};
