/*
 * Shows the results of one question as a chart and reports grading and counts to the surrounding
 * pane through signals. updateChart chooses the fill by question type; a fill of the main chart or
 * the target viewer refreshes the grade info from the question, reads the answer tally, and either
 * updates its chart or hands over to an Empty variant when there are no answers. Option, number,
 * text and formula questions share one main bar chart, so its content depends on the last fill.
 * The fills work on the current question pointer, and some read the quiz feedback pointer to tell
 * a quiz pane from a poll pane.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QMargins>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QWidget>

#include "data/clsQuestionGrade.h"
#include "data/clsVellBarData.h"
#include "data/clsWordDuruvInput.h"
#include "util/AnswerBody.h"
#include "ui/customcontrols/VellChartKinds.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"

// These classes appear here only as pointers, so naming them is enough. The bar data, bar chart
// and question grade headers must be included in full, because the signatures below use enums
// nested in those classes, and a nested type cannot be reached through a forward declaration.
class QPaintEvent;
class QVBoxLayout;
class clsExcludedWordMap;
class clsQuestionResults;
class clsVellEmptyResponsesView;
class clsVellQuizAnswerKey;
class clsVellQuizFeedbackBase;
class clsVellTargetViewer;
class clsVellWordDuruv;

// The widget of a results pane that holds every chart one question can need
// and shows one of them: the main bar chart (or the placeholder of a question
// without responses), the multiple-answer charts, the confidence chart, the
// word cloud, the target viewer and the pane's quiz panels. It fills the
// charts from the question's results and turns the main chart's grading into
// updates of the question's grade record. GUI thread only.
class clsVellChartView : public QWidget
{
    Q_OBJECT

public:
    using CHART_t = VellChartKinds::CHART_t;

    // Which multiple-answer charts updateChart fills.
    enum MA_RESPONSE_t : int {
        // Taken by the default branch of updateChart, so a value that is not listed there has the
        // same effect: vertical display, with the overview, the responses chart and the confidence
        // chart all filled.
        MA_RESPONSE_ALL = 0,
        // Refills just the body of the partially correct answers. The overview and the confidence
        // chart keep what an earlier fill gave them; the next value does the same for the
        // incorrect answers.
        MA_RESPONSE_PARTIALLY_CORRECT = 1,
        MA_RESPONSE_INCORRECT = 2,
        // Fills the overview for horizontal display and then shows the multiple-answer charts as
        // graded. The responses chart is filled along with it only while globalAccessibility is
        // set, and the confidence chart is left alone.
        MA_RESPONSE_GRADED_OVERVIEW = 3,
    };

    // The view preference kept on each question record.
    enum VIEW_PREFERENCE_t : int {
        // The numbers count as well as the names: chooseQuizViewChart and switchToPanel take a
        // preference as a plain int, so the compiler will not notice a value that no longer
        // matches after renumbering.
        PREF_BAR_CHART = 0,
        PREF_MA_RESPONSES = 1,
        PREF_MA_GRADED_OVERVIEW = 2,
        PREF_WORD_CLOUD = 3,
        PREF_QUIZ_FEEDBACK = 4,
        PREF_QUIZ_ANSWER_KEY = 5,
    };

    // The multiple-answer header charts stay no taller than this.
    static constexpr int MA_HEADER_CHART_MAX_HEIGHT = 75;

    static const QStringList m_mcCategories;
    static const QString MA_CORRECT_BAR_LABEL;
    static const QString MA_PARTIALLY_CORRECT_BAR_LABEL;
    static const QString MA_INCORRECT_BAR_LABEL;
    static const QString CONFIDENCE_NOT_BAR_LABEL;
    static const QString CONFIDENCE_SOMEWHAT_BAR_LABEL;
    static const QString CONFIDENCE_YES_BAR_LABEL;
    static const QString CONFIDENCE_VERY_BAR_LABEL;
    static const QMargins MARGIN_NONE;
    static const QMargins MARGIN_TARGET_WINDOW;

    clsVellChartView(QWidget *parent, clsVellQuizFeedbackBase *feedback, clsVellQuizAnswerKey *answerKey);
    ~clsVellChartView() override;

    // The instance number of the results pane among the parents; 0 (logged)
    // when the view sits in no pane.
    int getInstance() const;

    void setChartDisplayed(CHART_t chart);

    // Word cloud and multiple-answer queries of the results pane and window.
    bool isWordDuruvFiltered() const;
    bool toggleWordDuruvFilter();
    int numOfBarsIfAccordionExpanded() const;
    QStringList getCorrectAnswersSortedByTimeMarkedCorrect() const;

    // Labels "A", "B", ... run together become "A, B, ...".
    static QString maConvertToCommaSeparateResponse(QString response);
    static bool isPartallyCorrectOnMA(QStringList answers, QStringList correctAnswers);
    static bool isPartallyCorrectOnMA(QString response, QStringList correctAnswers);

    // Read access for the results pane and tests.
    clsQuestionResults *question() const { return m_question; }
    // Reports the main bar chart until something else has been chosen, since that is the initial
    // value of the field.
    CHART_t chartDisplayed() const { return m_chartDisplayed; }
    bool isIgnoringWordDuruvUpdates() const { return m_ignoreWordDuruvUpdates; }
    int maValueSum() const { return m_valueSum; }
    bool isMAAccordionOpen() const { return m_maAccordionOpen; }
    bool isMAPartiallyCorrectResponsesStale() const { return m_maPartiallyCorrectResponsesStale; }
    bool isMAIncorrectResponsesStale() const { return m_maIncorrectResponsesStale; }
    QVBoxLayout *chartLayout() const { return m_layout; }
    clsVellBarChart *barChart() const { return m_barChart; }
    clsVellEmptyResponsesView *emptyView() const { return m_emptyView; }
    clsVellBarChart *maCorrectHeaderChart() const { return m_maCorrectHeaderChart; }
    clsVellBarChart *maPartiallyCorrectHeaderChart() const { return m_maPartiallyCorrectHeaderChart; }
    clsVellBarChart *maPartiallyCorrectResponsesChart() const { return m_maPartiallyCorrectResponsesChart; }
    clsVellBarChart *maIncorrectHeaderChart() const { return m_maIncorrectHeaderChart; }
    clsVellBarChart *maIncorrectResponsesChart() const { return m_maIncorrectResponsesChart; }
    clsVellBarChart *maResponsesChart() const { return m_maResponsesChart; }
    clsVellBarChart *confidenceChart() const { return m_confidenceChart; }
    clsVellWordDuruv *wordDuruv() const { return m_wordDuruv; }
    clsVellTargetViewer *targetViewer() const { return m_targetViewer; }

public slots:
    void handleQuestionData(clsQuestionResults *questionData, int triggerInstance, bool bForceUpdate);
    // The chart type is written with its class name, as in on_chartDisplayed, because Qt compares
    // signatures as text in string-based connections and would not match a shortened name.
    void handleSwitchChart(clsVellChartView::CHART_t chartType, int triggerInstance);

    // Grading, best answers and answer keys.
    void handleChangeAllGrades(clsVellBarData::GRADESELECTION_t gradeSelection);
    void handleGradingApiReqConfirmed(int status);
    void handleGradingNotSaved();
    void handleAnswerKeyChangedForQuiz(QString oldAnswerKey, QString newAnswerKey);
    void handleAnswerKeyChangedForPoll(QString oldAnswerKey, QString newAnswerKey);
    void handleQuizOtherCorrectBarClicked();
    void handleAddCorrectAnswerButtonClickedOnPollResults();
    void handleEditCorrectAnswerButtonClickedOnPollResults(QString &answer);
    void handleDeleteCorrectAnswerButtonClickedOnPollResults();
    void handlePollQuestionStart(QString questionId, unsigned int questionType);
    void handlePollQuestionStop(QString questionId);

    // Word cloud, target grading, navigation and the quiz empty view.
    void handleExcludedWordMapUpdated(const clsExcludedWordMap *excludedWordMap);
    void handleEnableWordDuruvRefresh(bool showButton);
    void handleSelectionAboutToChange();
    void handleTargetGradingChanged();
    void handleHilightNextResponseOnResultsChart();
    void handleHilightPreviousResponseOnResultsChart();
    void handleSelectNextCorrectAnswer();
    void handleBarCountUpdated(int barCount);
    void updateCaseSensitivity(bool isCaseSensitivityOn);

signals:
    // The meaning of isGraded depends on the sender. Number, short-answer and formula fills pass
    // true when at least one bar is correct and set bSignalToSibling; the target fills pass the
    // question's hasGrading() and leave bSignalToSibling false.
    void on_gradedChange(bool isGraded, int questionNumber, int triggerInstance, bool bSignalToSibling);
    // Number, short-answer and formula fills send the count of the answer body first and the
    // number of correct rows second. With 30 responses spread over 4 rows, one of them marked
    // correct, the pair is 30 and 1.
    void on_gradingChanged(int totalBars, int correctBars);
    // updateChart emits this before it fills anything, so a receiver learns the orientation ahead
    // of the grading signals of the same update. A question type that is not supported sends
    // nothing.
    void on_chartTypeDisplayed(clsVellBarChart::DISPLAY_t chartDisplayType);
    void on_chartDisplayed(clsVellChartView::CHART_t chart);
    void on_wordDuruvEnabled(bool show, bool enabled, bool hideSeparator);
    void on_wordDuruvDisplayed(bool shown);
    void on_individualResponsesEnabled(bool show, bool enabled, bool hideSeparator);
    void on_individualResponsesDisplayed(bool shown);
    void on_quizAnswerKeyEnabled(bool show, bool enabled, bool hideSeparator);
    void on_quizAnswerKeyDisplayed();
    void on_quizResponsesDisplayed();
    void on_quizFeedbackEnabled(bool show, bool enabled, bool hideSeparator);
    void on_quizFeedbackDisplayed();
    // For target questions the two numbers can be read only together with the on_gradedChange
    // emitted just before, which tells whether they stand for correct and incorrect or for
    // responses and correct.
    void on_updatedCounts(long correctOrUngraded, long incorrect);
    void on_targetQuestionStart(clsQuestionResults *questionData);
    void on_resultsOverviewClicked(bool checked);
    void on_changedAccordionResponseVisibility(bool responseVisible, int numOfAccordions, int heightDelta);
    void on_quizOtherCorrectBarClicked();
    void on_addCorrectAnswerButtonClickedOnPollResults();
    // The string travels by non-const reference, so a connected slot can change the sender's copy.
    // That needs a direct connection: Qt cannot queue an argument of this kind, and the sender
    // would not see the change in time.
    void on_editCorrectAnswerButtonClickedOnPollResults(QString &answer);
    void on_deleteCorrectAnswerButtonClickedOnPollResults();
    void on_gradingApiReqConfirmed(int status);

protected:
    void paintEvent(QPaintEvent *e) override;

private slots:
    void handleGradingChange(QStringList barsAffected, int totalBars, int correctBars, QStringList triggerAnswerList,
                             QList<bool> isTriggerCorrectList, QString otherAnswer, bool isOtherCorrect, bool isOther,
                             bool isRevert, bool isInstructorAnswerDeleteUsingDeleteButton);
    void handleSetDefaultPreferred();
    void handlePreferredChanged(clsVellBarData *currentPreferredBarData, clsVellBarData *previousPreferredBarData);
    void handleEditTextChanged(clsVellBarData *barData);
    void handleSortOrderChanged(clsQuestionGrade::SORT_t newSortOrder);
    void handleSortOrderChangedOnMAPartiallyCorrectResponseChart(clsQuestionGrade::SORT_t newSortOrder);
    void handleSortOrderChangedOnMAIncorrectResponseChart(clsQuestionGrade::SORT_t newSortOrder);
    void handleWordListRebuilt(clsWordDuruvInput wordList, bool withFilter);
    void handleSvgUpdated(QByteArray svgData, int numberOfWordsDropped);
    void handleShowMAPartiallyCorrectResponses();
    void handleHideMAPartiallyCorrectResponses();
    void handleShowMAIncorrectResponses();
    void handleHideMAIncorrectResponses();
    void handleResultsOverviewClicked(bool checked);
    void handleTargetClicked();

private:
    // Construction.
    void initMAResponsesCharts();
    clsVellBarChart *newMAChart(bool boldHeaderLine);
    void populateMCBars();
    void populateMAVerticalBars();
    void populateConfidenceBars();
    bool populateBars(const char *name, clsVellBarChart *chart, const QStringList &labels, int questionType);
    void connectMainChart();
    void addToLayout(QWidget *widget);

    // Chart selection.
    bool applyQuestionGrading();
    // The result is of the type updateChart takes as its request. It matters for multiple-answer
    // questions alone, since updateChart does not look at the request for the other types.
    MA_RESPONSE_t chooseChartForType(int triggerInstance, bool gradingEnabled);
    void chooseChartForMultipleChoice(int triggerInstance);
    void chooseChartForShortAnswer(int triggerInstance);
    MA_RESPONSE_t chooseChartForMultipleAnswer(int triggerInstance, bool gradingEnabled);
    void chooseChartForStem(int triggerInstance);
    // Being const, this cannot change m_chartDisplayed; the choice goes back through the chart
    // reference and it is up to the caller to act on it.
    bool chooseQuizViewChart(int pref, bool withAnswerKey, CHART_t &chart) const;
    bool isQuizView() const;
    void hideWordDuruvAndIndividualResponsesButtons();
    void emitAnswerKeySignals();
    void emitQuizSignals();
    void applyResponseType(int triggerInstance);
    void reapplyGrades(bool changed, bool bForceUpdate);
    void hideAllExcept(const QList<QWidget *> &keep);
    bool shouldShowEmptyView() const;
    bool switchToBarChart(int ownInstance, int triggerInstance);
    bool switchToMAResponses(int ownInstance, int triggerInstance);
    bool switchToWordDuruv(int ownInstance);
    void rebuildWordsWhenShown();
    bool switchToPanel(QWidget *panel, const char *panelName, CHART_t chart, int pref, int ownInstance);
    bool requireQuestion(const char *name) const;
    void showChart(QWidget *chart, const QMargins &margins);

    // Filling (one member per question type).
    void updateChart(int instance, MA_RESPONSE_t request);
    void updateChartMC(int instance);
    void fillOptionBars(const char *name, int instance, bool multipleAnswer);
    void updateChartConfidence(int instance);
    void updateChartNumeric(int instance);
    void updateChartShortAnswer(int instance);
    void updateChartStem(int instance);
    void updateChartTarget(int instance);
    // A fill calls its Empty member when the question has no answer body or no answers. They check
    // their pointers again and can therefore be called directly. Only the target variant uses the
    // instance, which it passes on with on_gradedChange.
    void updateChartMCEmpty(int instance);
    void updateChartNumericEmpty(int instance);
    void updateChartShortAnswerEmpty(int instance);
    void updateChartStemEmpty(int instance);
    void updateChartTargetEmpty(int instance);
    // Reads m_question and m_barChart without checking them, so call it only after both are known
    // to be set, as the fills do.
    bool isOtherBarWanted() const;
    // The caller gets a record that is in no chart yet and must either add it to the chart or
    // delete it.
    clsVellBarData *newOtherBar(clsVellBarData::DATATYPE_t type, int questionType, bool quizFlag);
    int addTextAnswerBars(const QList<QuestionAnswerBucket> &buckets, clsVellBarData::DATATYPE_t type, int questionType,
                          bool quizFlag, bool formula);
    void setGradingByQuestion(clsVellBarChart *chart);
    void logAnswerBody() const;

    // Multiple-answer charts.
    void updateChartMAOverview(int instance);
    void updateChartMAResponses(int instance);
    void updateChartMAPartiallyCorrectResponses(int instance);
    void updateChartMAIncorrectResponses(int instance);
    void updateChartMAGradedBody(const char *name, clsVellBarChart *chart, bool partiallyCorrect);
    void updateChartMAOverviewEmpty(int instance);
    void updateChartMAResponsesEmpty(int instance);
    void showMAResponsesCharts(bool graded, bool canBeGraded);
    void updateMAGradedHeaderHorizontalBars(QStringList correctAnswers);
    void addMAHeaderBar(clsVellBarChart *chart, const QString &label, clsVellBarData::GRADESELECTION_t grade, int count,
                        bool accordion);
    void updateMAGradedPartiallyCorrectResponseHorizontalBars(QStringList correctAnswers);
    void updateMAGradedIncorrectResponseHorizontalBars(QStringList correctAnswers);
    bool maScrollBarWanted(const clsVellBarChart *chart) const;
    void closeMAResponsesBody(clsVellBarChart *body);
    void hideMAResponsesCharts();
    // The stale flag comes by reference so that one member can serve both bodies, each with a flag
    // of its own.
    void showMAResponsesBody(clsVellBarChart *body, bool &stale, clsVellBarChart *otherBody,
                             clsVellBarChart *otherHeader, bool partiallyCorrect);

    // Grading helpers.
    bool isExactAnswerMatch() const;
    clsVellBarData *findBar(const QString &label, bool exact) const;
    // The lists and the three "other" values are in-out parameters: the caller continues with what
    // this member leaves in them.
    void moveOtherOutOfTriggers(QStringList &triggerAnswerList, QList<bool> &isTriggerCorrectList, QString &otherAnswer,
                                bool &isOtherCorrect, bool &isOther, clsVellBarData *current);
    void clearSinglePreferred(int correctCount);
    void emitTargetCounts(bool graded, int number, int instance, int responses, int correct);

    // Null until a question arrives, which is why the fills test it before anything else. The view
    // does not control its lifetime.
    clsQuestionResults *m_question = nullptr;
    // The id of the question last shown: m_question may be gone by the next
    // call, so another question is told by its id, not through the pointer.
    QString m_questionUuidShown;
    QMap<QString, QString> m_questionMap;
    QVBoxLayout *m_layout = nullptr;
    // Shared by the option, number, short-answer and formula fills and by the multiple-answer
    // overview. Option fills keep the rows and set values by letter, while text and number fills
    // reset the rows and build them from the answers.
    clsVellBarChart *m_barChart = nullptr;
    clsVellEmptyResponsesView *m_emptyView = nullptr;
    clsVellBarChart *m_maCorrectHeaderChart = nullptr;
    clsVellBarChart *m_maPartiallyCorrectHeaderChart = nullptr;
    clsVellBarChart *m_maPartiallyCorrectResponsesChart = nullptr;
    clsVellBarChart *m_maIncorrectHeaderChart = nullptr;
    clsVellBarChart *m_maIncorrectResponsesChart = nullptr;
    clsVellBarChart *m_maResponsesChart = nullptr;
    int m_valueSum = 0;
    bool m_maPartiallyCorrectResponsesStale = false;
    bool m_maIncorrectResponsesStale = false;
    bool m_maAccordionOpen = false;
    // Left untouched for quiz questions, for group multiple choice and for the graded
    // multiple-answer requests. It is never gradable.
    clsVellBarChart *m_confidenceChart = nullptr;
    clsVellWordDuruv *m_wordDuruv = nullptr;
    clsVellTargetViewer *m_targetViewer = nullptr;
    // Besides being a panel, this marks the pane: the fills treat a non-null pointer as "quiz
    // pane" when they flag bars and when they decide whether an empty question without an answer
    // key should leave its chart alone.
    clsVellQuizFeedbackBase *m_quizFeedback = nullptr;
    clsVellQuizAnswerKey *m_quizAnswerKey = nullptr;
    // A plain QMutex is not recursive. Code that holds it must not emit a directly connected
    // signal whose slot locks it again, or the GUI thread waits for itself.
    QMutex m_gradingMutex;
    // Keeps the instructor's own answer off quiz charts. The poll branch of isOtherBarWanted does
    // not look at it.
    bool m_isAnonymous = false;
    CHART_t m_chartDisplayed = VellChartKinds::CHART_BAR;
    QStringList m_maCategories;
    QStringList m_maHeaderLabels;
    // The ratings that have a standing bar. A rating key found here sets the value of that bar; a
    // key that is not here gets a new bar of its own.
    QStringList m_confidenceLabels;
    // Starts true and is cleared by the short-answer and formula fills once the question has
    // answers. Their Empty variants leave it as it is.
    bool m_ignoreWordDuruvUpdates = true;
    // A fill left the hidden word cloud's list as it was: it is rebuilt as
    // the word cloud is shown.
    bool m_wordListBehind = false;
};
