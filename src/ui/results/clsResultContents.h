#pragma once

#include <QFont>
#include <QList>
#include <QMap>
#include <QNetworkReply>
#include <QPen>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

#include "data/clsVellBarData.h"
#include "ui/customcontrols/IChartViewHost.h"
#include "ui/customcontrols/VellChartKinds.h"

class QGridLayout;
class QHBoxLayout;
class QLabel;
class QNetworkAccessManager;
class QNetworkRequest;
class QPaintEvent;
class QResizeEvent;
class QSpacerItem;
class QVBoxLayout;
class ClsDataTable;
class IResultContentsOwner;
class clsExcludedWordMap;
class clsQuestionResults;
class clsSvgActionButton;
class clsVellBarChart;
class clsVellChartView;
class clsVellCustomCombo;
class clsVellCustomList;
class clsVellPairedCounter;
class clsVellPollAnswerEdit;
class clsVellQuizAnswerKey;
class clsVellQuizFeedbackBase;
class clsVellSeparator;
class clsVellSizeGripper;
class dlgErrorRetryOnTop;

// The content pane of a results window: for the question that the window's
// list selects it shows the header (title, question menu, badges, view
// buttons, target counters, subtitle), the chart view, a data table that can
// stand in for the chart, the confidence rows, the short-answer
// case-sensitivity row and, in quiz windows, the feedback and answer-key
// panels. It relays the chart view's reports to its window. GUI thread only.
class clsResultContents : public QWidget, public IChartViewHost
{
    Q_OBJECT

public:
    // Header layout.
    static constexpr int MARGIN_LAYOUT_LEFT_HEADER = 20;
    static constexpr int MARGIN_LAYOUT_ABOVE_HEADER = 10;
    static constexpr int MARGIN_LAYOUT_RIGHT_HEADER = 12;
    static constexpr int MARGIN_LAYOUT_BELOW_ROW1 = 0;
    static constexpr int MARGIN_LAYOUT_BELOW_HEADER = 8;
    static const QRect RECT_MENU;
    static const QRect RECT_ANON_BADGE;
    static const QRect RECT_GROUP_BADGE;
    static const QRect RECT_GRADED_BADGE;
    static constexpr int SIZE_BARGRAPH_WIDTH = 69;
    static constexpr int SIZE_BARGRAPH_HEIGHT = 24;
    static constexpr int SIZE_WORDCLOUD_WIDTH = 78;
    static constexpr int SIZE_WORDCLOUD_HEIGHT = 24;
    static constexpr int SIZE_OVERVIEW_WIDTH = 61;
    static constexpr int SIZE_OVERVIEW_HEIGHT = 24;
    static constexpr int SIZE_INDIVIDUAL_RESPONSES_WIDTH = 69;
    static constexpr int SIZE_INDIVIDUAL_RESPONSES_HEIGHT = 24;
    static constexpr int SIZE_QUIZ_RESPONSES_WIDTH = 69;
    static constexpr int SIZE_QUIZ_RESPONSES_HEIGHT = 24;
    static constexpr int SIZE_QUIZ_FEEDBACK_WIDTH = 60;
    static constexpr int SIZE_QUIZ_FEEDBACK_HEIGHT = 24;
    static constexpr int SIZE_QUIZ_ANSWER_KEY_WIDTH = 72;
    static constexpr int SIZE_QUIZ_ANSWER_KEY_HEIGHT = 24;
    static constexpr int SIZE_CONFIDENCE_DETAILS_WIDTH = 64;
    static constexpr int SIZE_CONFIDENCE_DETAILS_HEIGHT = 18;
    static constexpr int SIZE_CONFIDENCE_QUESTION_WIDTH = 79;
    static constexpr int SIZE_CONFIDENCE_QUESTION_HEIGHT = 18;
    static constexpr int SIZE_BTN_SEPARATOR_HEIGHT = 25;
    static constexpr int SIZE_BTN_SEPARATOR_WIDTH = 24;
    static constexpr int LABEL_CAPTION_MAXWIDTH = 240;
    static constexpr int CASE_SENSITIVITY_CUSTOM_COMBO_WIDTH = 80;
    static constexpr int CASE_SENSITIVITY_CUSTOM_COMBO_HEIGHT = 32;
    static constexpr int CASE_SENSITIVITY_DISTANCE_BW_LBL_AND_COMBO = 10;
    static constexpr int CONFIDENCE_COUNTDOWN_INITIAL_VALUE = 5;
    static constexpr int CONFIDENCE_COUNTDOWN_TIMER_INTERVAL = 1000;

    // Question menu placement.
    static constexpr int DELETE_MENU_LEFT_OFFSET = 24;
    static constexpr int DELETE_MENU_TOP_OFFSET = 4;
    static constexpr int DELETE_MENU_WIDTH_INCREMENT = 124;
    static constexpr int DELETE_MENU_HEIGHT_INCREMENT = 32;

    // Question menu keys and labels.
    static const QString MENU_DELETE_QUESTION_KEY;
    static const QString MENU_DELETE_QUESTION_LABEL;
    static const QString MENU_SELECT_ALL_KEY;
    static const QString MENU_SELECT_ALL_LABEL;
    static const QString MENU_SHOW_FILTERED_LABEL;
    static const QString MENU_HIDE_FILTERED_LABEL;
    static const QString MENU_VIEW_DATA_TABLE_KEY;
    static const QString MENU_VIEW_DATA_TABLE_LABEL;
    static const QString MENU_VIEW_CHART_LABEL;

    static const QString STEM_CASE_SENSITIVITY_SETTING_LABEL;
    static const QString STEM_CASE_SENSITIVITY_KEY_NO;
    static const QString STEM_CASE_SENSITIVITY_TEXT_NO;
    static const QString STEM_CASE_SENSITIVITY_KEY_YES;
    static const QString STEM_CASE_SENSITIVITY_TEXT_YES;
    static const QString TOOLTIP_EMPTY_TEXT;
    static const QString TOOLTIP_BTN_INDIVIDUALRESPONSES;
    static const QString SETTING_RESPONSES_TOOLTIP_SHOWN;

    // Confidence rows.
    static const QString CONFIDENCE_BAR_LABEL;
    static const QString CONFIDENCE_POLL_RUNNING_DESC;
    static const QString CONFIDENCE_GRACE_PERIOD_DESC;
    static const QString CONFIDENCE_AFTER_GRACE_PERIOD_DESC;
    static const QString CONFIDENCE_DETAILS_DESC;
    static const QString CONFIDENCE_DETAILS_DESC_ONE_STUDENT;
    static const QString CONFIDENCE_DETAILS_DESC_EVENT;
    static const QString CONFIDENCE_DETAILS_DESC_ONE_STUDENT_EVENT;

    // resultsWindow and quizResultsWindow are cast to IResultContentsOwner;
    // isQuizV2 only chooses the quiz window kind; quizFeatureType 1 is the
    // pre-authored quiz window.
    clsResultContents(QWidget *resultsWindow, QWidget *parent, bool isQuiz, QWidget *quizResultsWindow, bool isQuizV2,
                      int quizFeatureType);
    ~clsResultContents() override;

    // IChartViewHost: the instance number of the owning window.
    int getInstance() const override;

    static QString questionContentSubtitle(clsQuestionResults *questionData);
    QString contentSubtitle() const;

    void rebuildContentMenu();
    void setContentMenuItemEnableState();
    void refresh();
    void populateDataTable();
    void updateCaseSensitivityRow();
    void updateConfidenceRows(clsQuestionResults *questionData, int unusedInstance, bool unusedFlag,
                              bool isConfidenceEnabled);
    void setQuestionResultsToNull(clsQuestionResults *questionData);
    void connectGripperToChartView(clsVellSizeGripper *gripper);
    void setCorrectAnswerEditorViewForPoll(clsVellPollAnswerEdit *editorView);
    clsVellSizeGripper *getGripper(int gripperType) const;
    // Builds the case-sensitivity combo anew for the current accessibility mode.
    void setupBarChartFocusPolicy();

    // Quiz feedback uploads: one question, or several in one batch whose
    // texts come from the pane's feedback map. Quiz panes only.
    void sendQuestionFeedback(QString feedback, QString questionId);
    void sendBatchQuestionFeedback(QList<QString> questionIds);

    // Read access for the owning windows and tests.
    clsQuestionResults *questionData() const { return m_questionData; }
    clsVellChartView *chartView() const { return m_chartView; }
    ClsDataTable *dataTable() const { return m_dataTable; }
    clsVellCustomList *contentMenu() const { return m_listMenu; }
    bool isShowingDataTable() const { return m_isShowingDataTable; }
    clsVellQuizFeedbackBase *quizFeedback() const { return m_quizFeedback; }
    clsVellQuizAnswerKey *quizAnswerKey() const { return m_quizAnswerKey; }
    clsVellPollAnswerEdit *pollAnswerEdit() const { return m_pollAnswerEdit; }
    int totalBars() const { return m_totalBars; }
    int correctBars() const { return m_correctBars; }
    bool isPollRunning() const { return m_isPollRunning; }
    int confidenceCountdown() const { return m_confidenceCountdown; }
    clsVellCustomCombo *caseSensitivityCombo() const { return m_comboCaseSensitivity; }
    QWidget *caseSensitivityRow() const { return m_widgetCaseSensitivity; }
    dlgErrorRetryOnTop *questionSettingRetryDialog() const;
    dlgErrorRetryOnTop *feedbackRetryDialog() const;
    QList<QString> pendingFeedbackQuestionIds() const { return m_feedbackQuestionIdSendingList; }
    // Step of the pane's own confidence countdown (tests shorten it).
    void setConfidenceCountdownInterval(int ms) { m_confidenceCountdownIntervalMs = ms; }

signals:
    void on_questionDeleteRequested(clsQuestionResults *questionData);
    void on_questionDeleteCompleted(clsQuestionResults *questionData, bool wasSuccessful);
    void on_questionGradedChanged(bool isGraded, int questionNumber, int triggerInstance);
    void on_targetQuestionStart(clsQuestionResults *questionData);
    void on_targetGradingChanged();
    void on_changedAccordionResponseVisibility(bool responseVisible, int numOfBars, int heightDelta);
    void on_addCorrectAnswerButtonClickedOnPollResults();
    void on_editCorrectAnswerButtonClickedOnPollResults();
    void on_deleteCorrectAnswerButtonClickedOnPollResults();

public slots:
    void handleCurrentQuestionData();
    void handleQuestionData(clsQuestionResults *questionData, int triggerInstance, bool bForceUpdate);
    void handleQuestionData(clsQuestionResults *questionData, int triggerInstance);
    void handleCancelledAction();
    void handlePollQuestionStart(QString questionId, unsigned int questionType);
    void handlePollQuestionStop(QString questionId);
    void handlePollQuestionSuccessfullyStopped(QString questionId);
    void handleExcludedWordMapUpdate(const clsExcludedWordMap *excludedWordMap);
    void handleSelectionAboutToChange();
    void handleTargetGradingChanged();
    void handleHilightNextResponseOnResultsChart();
    void handleHilightPreviousResponseOnResultsChart();
    void handleSelectNextCorrectAnswer();
    void handleCheckAndSendQuestionFeedback();
    void handleMenuLostFocus();
    void handleMenuTabPressed(bool isBacktab);
    void handleQuizOtherCorrectBarClicked();
    void handleAddCorrectAnswerButtonClickedOnPollResults();
    void handleEditCorrectAnswerButtonClickedOnPollResults(QString &answer);
    void handleDeleteCorrectAnswerButtonClickedOnPollResults();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    // Question menu and data table.
    void handleMenuClicked(bool toggleValue);
    void handleMenuItemSelected(int menuItemIndex);
    void handleViewDataTableToggle();

    // View buttons and the chart view's reports.
    void handleBarChartClicked(bool checked);
    void handleOverviewClicked(bool checked);
    void handleQuizAnswerKeyClicked(bool checked);
    void handleQuizResponsesClicked(bool checked);
    void handleWordDuruvClicked(bool checked);
    void handleIndividualResponsesClicked(bool checked);
    void handleQuizFeedbackClicked(bool checked);
    void handleEnableWordDuruv(bool show, bool enabled, bool hideSeparator);
    void handleWordDuruvDisplayed(bool shown);
    void handleEnableIndividualResponses(bool show, bool enabled, bool hideSeparator);
    void handleIndividualResponsesDisplayed(bool shown);
    void handleEnableQuizAnswerKey(bool show, bool enabled, bool hideSeparator);
    void handleEnableQuizFeedback(bool show, bool enabled, bool hideSeparator);
    void handleQuizAnswerKeyDisplayed();
    void handleQuizResponsesDisplayed();
    void handleQuizFeedbackDisplayed();
    void handleResultsOverviewClicked(bool checked);
    void handleGradingChanged(int totalBars, int correctBars);
    void handleGradingApiReqConfirmed(int apiReqStatus);
    void handleUpdatedCounts(long correctOrUngraded, long incorrect);
    void handleTargetQuestionStart(clsQuestionResults *questionData);
    void handleAccordionResponseVisibilityChange(bool responseVisiblity, int numOfAccordions, int heightDelta);
    void handleAnswerKeyChangedForQuiz(QString oldAnswerKey, QString newAnswerKey);
    void handleAnswerKeyChangedForPoll(QString oldAnswerKey, QString newAnswerKey);
    void handleGradedChange(bool isGraded, int questionNumber, int triggerInstance, bool bSignalToSibling);

    // Question deletion and the replies of the question requests.
    void handleQuestionDeleteConfirmed();
    void handleNetworkRequestCompleted(QNetworkReply *networkReply);
    void handleDeleteRequestFinished();
    void handleDeleteRequestError(QNetworkReply::NetworkError errorCode);

    // Case sensitivity.
    void handleQuestionCaseSensitivitySelectionChanged(QString caseSensitivityValue);
    void handleQuestionCaseSensitivityComboSelectionChanged(QString caseSensitivityValue);
    void handleEnableShortAnswerCaseSensitivityRequestFinished();
    void handleEnableShortAnswerCaseSensitivityRequestError(QNetworkReply::NetworkError errorCode);
    void handleQuestionSettingRetryClikced();
    void handleQuestionSettingRetryCancelClicked();

    // Quiz feedback.
    void handleAddQuestionFeedback(QString text);
    void handleFeedbackNetworkRequestCompleted(QNetworkReply *networkReply);
    void handleAddQuestionFeedbackRequestFinished();
    void handleAddQuestionFeedbackRequestError(QNetworkReply::NetworkError errorCode);
    void handleFeedbackRetryClikced();
    void handleFeedbackRetryCancelClicked();

    // Confidence.
    void handleConfidenceDetailsClicked(bool checked);
    void handleConfidenceQuestionClicked(bool checked);
    void handleConfidenceCountdownTimedout();
    void handleConfidenceResponsesDisplayed(bool shown);
    void handleSendConfidenceDetailsClickedBeacon();

private:
    // Construction (one step each).
    void buildFonts();
    void buildHeaderRows();
    void buildQuestionMenu();
    void buildChartView();
    void buildCaseSensitivityRow();
    void buildAddCorrectAnswerRow();
    void buildDataTable();
    void buildConfidenceRows();
    void initConfidenceHeaderBarChart();
    clsSvgActionButton *newViewButton(const QString &image, const QString &key, const QString &accessibleName,
                                      int width, int height, bool withDisabledImage, bool compareTooltips);
    clsSvgActionButton *newBadge(const QString &resource, const QString &accessibleName, const QRect &rect);
    QLabel *newRowLabel(const QFont &font, const QString &styleSheet);
    clsVellSeparator *newSeparator();

    // Question display.
    void flushPendingFeedback(clsQuestionResults *questionData);
    void applyViewButtonVisibility(int type);
    bool hasDifference(clsQuestionResults *questionData) const;
    void applyFullUpdate(clsQuestionResults *questionData);
    void applyTargetCounters(clsQuestionResults *questionData, int triggerInstance);
    void applyChart(clsQuestionResults *questionData, int triggerInstance, bool bForceUpdate, bool quiet);

    // Menu and view helpers.
    bool isWordDuruvShown() const;
    static bool isButtonActive(const clsSvgActionButton *button);
    void hideMenuPopup();
    void switchChart(VellChartKinds::CHART_t chart);
    void applyConfidenceButtonsRule(int type);
    void applyCaseSensitivityRowForBarGraph();
    // The combo can be changed only once the question is closed.
    void enableCaseSensitivityComboByState();
    bool isEventCourse() const;
    void followPairDisplayed(clsSvgActionButton *first, clsSvgActionButton *second, bool secondShown);
    void enableButtonGroup(clsSvgActionButton *first, clsSvgActionButton *second, clsVellSeparator *separator,
                           bool show, bool enabled, bool hideSeparator);
    void activateQuizButton(clsSvgActionButton *active);
    bool beginViewClick(clsSvgActionButton *button, const char *name);
    static QString percentText(int part, int whole);
    void setConfidenceBar(clsVellBarChart *chart, int confident, int rated);

    // Question requests.
    void openQuestionDeleteDialog();
    void handleQuestionDeleteDialogFinished();
    void createCaseSensitivityCombo();
    void sendEnableShortAnswerCaseSensitivityReq(bool enable, QString questionId);
    void showQuestionSettingRetryDialog();
    void showFeedbackRetryDialog();
    // Applies the combo's current item; false without a question.
    bool applyCaseSensitivityChoice(const char *slotName, const QString &caseSensitivityValue);
    // Sends a prepared request with its body and logs the sending.
    // Prepares, sends and connects one feedback PATCH.
    void sendFeedbackPatch(QNetworkRequest &request, const QByteArray &body);
    static QNetworkReply *sendQuestionRequest(QNetworkAccessManager *manager, const QNetworkRequest &request,
                                              const QByteArray &method, const QByteArray &body);
    // Fills in the cloud headers for a PATCH or DELETE on the activity
    // service and logs them; false while there is no REST core to sign it.
    static bool prepareQuestionRequest(QNetworkRequest &request, const QString &method, const QByteArray &body,
                                       bool jsonBody);
    QString shownQuestionIdForLog() const;

    IResultContentsOwner *m_resultsWindow = nullptr;
    IResultContentsOwner *m_quizResultsWindow = nullptr;
    clsQuestionResults *m_questionData = nullptr;
    // The question whose DELETE was sent last; the toolbar deletes the
    // record once the cloud confirms, so it is tracked, not held.
    QPointer<clsQuestionResults> m_questionDataBeingDeleted;
    // The question each DELETE in flight was sent for.
    QMap<QNetworkReply *, QPointer<clsQuestionResults>> m_deleteReplies;
    ClsDataTable *m_dataTable = nullptr;
    bool m_isShowingDataTable = false;
    QVBoxLayout *m_layoutContent = nullptr;
    QHBoxLayout *m_layoutHeaderRow1 = nullptr;
    QHBoxLayout *m_layoutHeaderRow2 = nullptr;
    QWidget *m_widgetCaseSensitivity = nullptr;
    QHBoxLayout *m_layoutCaseSensitivity = nullptr;
    QWidget *m_widgetConfidenceHeader = nullptr;
    QHBoxLayout *m_layoutConfidenceHeader = nullptr;
    QWidget *m_widgetAddCorrectAnswer = nullptr;
    QHBoxLayout *m_layoutAddCorrectAnswer = nullptr;
    QWidget *m_widgetConfidenceRows = nullptr;
    QHBoxLayout *m_layoutConfidenceRows = nullptr;
    QGridLayout *m_layoutGrid = nullptr;
    QSpacerItem *m_spacerBeforeGradedBadge = nullptr;
    QSpacerItem *m_spacerAfterGradedBadge = nullptr;
    QFont m_fontTitle;
    QFont m_fontSubtitle;
    QFont m_fontBold;
    QFont m_fontRegular;
    QFont m_fontSemiBold;
    QLabel *m_labelTitle = nullptr;
    clsSvgActionButton *m_btnMenu = nullptr;
    clsVellCustomList *m_listMenu = nullptr;
    clsSvgActionButton *m_btnAnonymous = nullptr;
    clsSvgActionButton *m_btnGroup = nullptr;
    clsSvgActionButton *m_btnGraded = nullptr;
    clsSvgActionButton *m_btnBarChart = nullptr;
    clsSvgActionButton *m_btnWordDuruv = nullptr;
    clsSvgActionButton *m_btnOverview = nullptr;
    clsSvgActionButton *m_btnIndividualResponses = nullptr;
    clsSvgActionButton *m_btnQuizAnswerKey = nullptr;
    clsSvgActionButton *m_btnQuizResponses = nullptr;
    clsSvgActionButton *m_btnQuizFeedback = nullptr;
    bool m_responsesTooltipShown = false;
    QLabel *m_labelSubtitle = nullptr;
    clsVellChartView *m_chartView = nullptr;
    bool m_isQuiz = false;
    bool m_isQuizV2 = false;
    int m_quizFeatureType = 0;
    bool m_questionFeedbackChanged = false;
    clsVellQuizFeedbackBase *m_quizFeedback = nullptr;
    clsVellSeparator *m_separatorAfterAnswerKey = nullptr;
    clsVellQuizAnswerKey *m_quizAnswerKey = nullptr;
    clsVellSeparator *m_separatorBeforeViews = nullptr;
    QNetworkAccessManager *m_networkManager = nullptr;
    // Kind of the last question request: 1 delete, 2 case sensitivity. Each
    // reply also carries its own kind, so replies of both kinds in flight
    // together are told apart.
    int m_pendingRequestType = 0;
    QNetworkAccessManager *m_feedbackNetworkManager = nullptr;
    // Parented to the course toolbar, which may go first: tracked, not held.
    QPointer<dlgErrorRetryOnTop> m_dlgFeedbackRetry;
    QList<QString> m_feedbackQuestionIdSendingList;
    QMap<QString, QString> m_feedbackByQuestionId;
    QPointer<dlgErrorRetryOnTop> m_dlgQuestionSettingRetry;
    bool m_enableShortAnswerCaseSensitivity = false;
    int m_totalBars = 0;
    int m_correctBars = 0;
    bool m_isPollRunning = false;
    clsVellPairedCounter *m_counterFirst = nullptr;
    clsVellPairedCounter *m_counterSecond = nullptr;
    QLabel *m_labelCounterFirst = nullptr;
    QLabel *m_labelCounterSecond = nullptr;
    QLabel *m_labelCaseSensitivity = nullptr;
    clsVellCustomCombo *m_comboCaseSensitivity = nullptr;
    QSpacerItem *m_spacerCaseSensitivity = nullptr;
    clsSvgActionButton *m_btnAddCorrectAnswer = nullptr;
    QSpacerItem *m_spacerAddCorrectAnswer = nullptr;
    clsVellBarChart *m_chartConfidenceHeader = nullptr;
    QLabel *m_labelConfidenceHeaderValue = nullptr;
    QLabel *m_labelConfidenceHeaderDesc = nullptr;
    QSpacerItem *m_spacerConfidenceHeader = nullptr;
    clsVellBarChart *m_chartConfidence = nullptr;
    QLabel *m_labelConfidenceValue = nullptr;
    QLabel *m_labelConfidenceDesc = nullptr;
    QLabel *m_labelConfidenceCountdown = nullptr;
    QLabel *m_labelConfidenceNoAnswer = nullptr;
    QSpacerItem *m_spacerConfidenceRows = nullptr;
    clsSvgActionButton *m_btnConfidenceDetails = nullptr;
    clsSvgActionButton *m_btnConfidenceQuestion = nullptr;
    int m_confidenceCountdown = CONFIDENCE_COUNTDOWN_INITIAL_VALUE;
    int m_confidenceCountdownIntervalMs = CONFIDENCE_COUNTDOWN_TIMER_INTERVAL;
    QPen m_penDivider;
    clsVellPollAnswerEdit *m_pollAnswerEdit = nullptr;
};
