#pragma once

#include <QColor>
#include <QFont>
#include <QHash>
#include <QList>
#include <QMap>
#include <QPen>
#include <QPointer>
#include <QScrollBar>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>

#include "data/BarChartGrading.h"
#include "data/clsQuestionGrade.h"
#include "data/clsVellBarData.h"
#include "ui/customcontrols/IVellBarChartHost.h"
#include "ui/customcontrols/VellChartKinds.h"
#include "ui/customcontrols/clsSvgActionButton.h"

class QPaintEvent;
class QResizeEvent;
class QWheelEvent;
class LatexPictureRenderer;
class clsVellBarChartHorizontalBar;
class clsVellBarChartHorizontalBarNoTopLabel;
class clsVellBarChartVerticalBar;
class clsVellThemeManager;

// The painted results chart of one question: vertical option bars, full-width
// answer rows under a header with sort buttons, or compact percentage rows.
// The chart owns its bar widgets and their records, keeps the label maps and
// the value sum every bar divides its count by; it never orders the bars
// itself (the owner refills them in the order the sort buttons ask for).
// What a grading click or an answer key does to the records is BarChartGrading's;
// the chart hands it its rows and keeps the widgets.
class clsVellBarChart : public QWidget, public IVellBarChartHost, private BarChartGrading::Rows
{
    Q_OBJECT

public:
    using DISPLAY_t = VellChartKinds::DISPLAY_t;

    // Layout constants beyond those the bars share through the host (pixels, ms).
    static constexpr int MIN_HORIZONTAL_BARS_TO_SHOW_SCROLLBAR = 3;
    static constexpr int MARGIN_TOP = 52;
    static constexpr int MARGIN_LEFT = 8;
    static constexpr int SIZE_PCT_LABEL_WIDTH = 38;
    static constexpr int SIZE_PCT_LABEL_HEIGHT = 20;
    static constexpr int MARGIN_POST_PCT_LABEL = 6;
    static constexpr int MARGIN_PRE_FIRST_BAR = 0;
    static constexpr int MARGIN_POST_LAST_BAR = 0;
    static constexpr int MARGIN_POST_PCT_LINE = 10;
    static constexpr int SIZE_PCT_LINE_WIDTH = 2;
    static constexpr int MARGIN_HBAR_HEADER_TOP = 9;
    static constexpr int SIZE_HBAR_HEADER_TEXT_HEIGHT = 22;
    static constexpr int SIZE_HBAR_QUIZ_INFO_HEADER_TEXT_HEIGHT = 66;
    static constexpr int MARGIN_HBAR_HEADER_BOTTOM = 5;
    static constexpr int MARGIN_HBAR_HEADER_LEFT_RESPONSE = 24;
    static constexpr int MARGIN_HBAR_HEADER_LEFT_RESPONSE_GRADED = 61;
    static constexpr int MARGIN_HBAR_HEADER_RIGHT = 42;
    static constexpr int MARGIN_HBAR_HEADER_RIGHT_GRADED = 61;
    static constexpr int SIZE_HBAR_HEADER_TEXT_RESPONSE_WIDTH = 72;
    static constexpr int SIZE_HBAR_HEADER_TEXT_COUNT_WIDTH = 68;
    static constexpr int MARGIN_PRE_ANSWER_BADGE = 15;
    static constexpr int MARGIN_POST_ANSWER_BADGE = 15;
    static constexpr int MARGIN_POST_BAR = 24;
    static constexpr int MARGIN_POST_BEST_BADGE = 12;
    static constexpr int SIZE_BAR_HLEGEND_WIDTH = 48;
    static constexpr int MARGIN_SUB_LABEL = 8;
    static constexpr int SIZE_BAR_HEIGHT_SHORT = 10;
    static constexpr int SIZE_SORT_BTN_WIDTH = 9;
    static constexpr int SIZE_SORT_BTN_HEIGHT = 6;
    static constexpr int SIZE_RESULTS_OVERVIEW_BTN_WIDTH = 59;
    static constexpr int SIZE_RESULTS_OVERVIEW_BTN_HEIGHT = 11;
    static constexpr int MARGIN_GRADED_SORT_BTN_LEFT = 30;
    static constexpr int MARGIN_SORT_POST_BTN = 8;
    static constexpr int MARGIN_SORT_BTN_TOP = 4;
    static constexpr int MARGIN_SORT_POST_RESPONSE = 8;
    static constexpr int MARGIN_RESULTS_OVERVIEW_BTN_TOP = 0;
    static constexpr int MARGIN_POST_TO_MARK_CORRECT = 0;
    static constexpr int DELAY_TO_CALL_DELETE_POLL_ANSWER_KEY = 200;
    // Rows and records a fill dropped go this many at a time, with this
    // pause after each slice, in which the event loop waits for input.
    static constexpr int RELEASED_PER_TURN = 100;
    static constexpr int RELEASE_PAUSE_MS = 4;

    clsVellBarChart(QWidget *parent, bool boldHeaderLine, bool isQuizChart);
    ~clsVellBarChart() override;

    // Structure and layouts.
    bool setChartType(DISPLAY_t type);
    void setBackgroundColor(QColor color);
    void recalcSizesVertical(QSize size);
    void recalcSizesHorizontal(QSize size, bool unused);
    void recalcSizesHorizontalNoTopLabel(QSize size, bool unused);
    void paintVertical(QPaintEvent *e);
    void paintHorizontal(QPaintEvent *e);
    void paintHorizontalNoTopLabel(QPaintEvent *e);
    void adjustSortControlPositions();
    void showToMakeCorrectHeader();
    void hideToMakeCorrectHeader();

    // Bars, values and sums. A reset releases the answer rows, but a bar
    // added again with the same label before they go (in the same fill)
    // takes its row back, so a live tally changes only the rows that changed.
    bool addBar(clsVellBarData *barData);
    void resetBars();
    // During a refill, the row the reset released for this label, back at
    // the fill's next place with its record; null when none is kept (or the
    // fill has shown the label already). The record is back in a new
    // record's state but for its label, still the chart's child: the caller
    // gives it its values and does not add it. A fill takes it in place of a
    // new row and record: a record that goes is looked up in the chart's
    // list of children, which holds every row and record, and a row made
    // costs more than the rest of its refill.
    clsVellBarData *takeBackRow(const QString &label, bool isLatex);
    // A new question: every row goes now and the rows start from the top.
    void startFromTop();
    void resetBarValues();
    void setBarValue(QString label, int value);
    int sumBarCounts();
    void recalc(bool unused, int valueSum);
    void setBarValueSum(int valueSum);
    void setResponseType(RESPONSE_t type);
    void setCaseSensitive(bool caseSensitive);
    void enableGrading();
    void disableGrading();
    // Whether the last of the two calls enabled grading (screen readers ask).
    bool isGradingEnabled() const { return m_gradingEnabled; }
    int getBarCount(bool includeUndefinedOther) const;
    bool hasOther() const;
    clsVellBarData *getBarData(int index) const;

    // Sorting.
    clsQuestionGrade::SORT_t rebuildSortValue();
    void deconstructSortValue();
    void updateSortButtonAccessibility();
    static QString sortStateDescription(clsSvgActionButton::TRISTATE_t state);

    // Label look-ups and removal.
    bool hasBar(const QString &label) const override;
    bool hasBarAnyCase(const QString &label) const override;
    clsVellBarData *getBarData(const QString &label) const override;
    clsVellBarData *getBarDataAnyCase(const QString &label) const override;
    clsVellBarChartHorizontalBar *findOtherBar(clsVellBarData *barData) const;
    void updateBarDataMap(clsVellBarData *barData);
    void removeHBar(clsVellBarChartHorizontalBar *horizontalBar);
    void clearHorizontalBars();

    // Read-only views of the chart's state.
    DISPLAY_t displayType() const { return m_displayType; }
    RESPONSE_t responseType() const { return m_responseType; }
    bool isShortAnswerCaseSensitive() const { return m_isShortAnswerCaseSensitive; }
    int valueSum() const { return m_valueSum; }
    clsQuestionGrade::SORT_t sortOrder() const { return m_sortOrder; }
    int firstBarShown() const { return m_firstBarShown; }
    int lastBarShown() const { return m_lastBarShown; }
    int barWidth() const { return m_barWidth; }
    int barHeight() const { return m_barHeight; }
    int chartWidth() const { return m_chartWidth; }
    bool isToMakeCorrectHeaderShown() const { return m_showToMakeCorrectHeader; }
    QScrollBar *scrollBar() { return &m_scrollBar; }
    const QList<clsVellBarChartVerticalBar *> &verticalBars() const { return m_verticalBars; }
    const QList<clsVellBarChartHorizontalBar *> &horizontalBars() const { return m_horizontalBars; }
    const QList<clsVellBarChartHorizontalBarNoTopLabel *> &horizontalBarsNoTopLabel() const
    {
        return m_horizontalBarsNoTopLabel;
    }
    const QMap<QString, int> &barIndexMap() const { return m_barIndexMap; }
    clsSvgActionButton *sortByValueButton() const { return m_sortByValueButton; }
    clsSvgActionButton *sortByVotesButton() const { return m_sortByVotesButton; }
    clsSvgActionButton *resultsOverviewButton() const { return m_resultsOverviewButton; }
    QFont headerFont() const { return m_headerFont; }
    QString answerKey() const { return m_grading.answerKey(); }
    QString oldAnswerKey() const { return m_grading.oldAnswerKey(); }
    clsVellBarChartHorizontalBar *pendingAnswerKeyBar() const { return m_answerKeyHorizontalBar; }
    clsVellBarChartHorizontalBar *deletedAnswerKeyBar() const { return m_deletedAnswerKeyHorizontalBar; }
    QList<QString> correctAnswerList() const { return m_grading.correctAnswerList(); }

    // Grading by clicks: the multiple-answer header charts and the screen reader.
    void handleBarSelection(clsVellBarData::GRADESELECTION_t selection);
    void announceGradingChange(QWidget *widget, bool isCorrect, int correctCount);
    void finishEditing();
    void setCorrectAnswerList(QList<QString> list);
    void closeAccordionOnPartiallyCorrectBar();
    void closeAccordionOnIncorrectBar();

    // Answer keys of quizzes and polls.
    clsVellBarData *getOtherBarData() const;
    void removeOldAnswerKeyForQuiz(QString oldAnswerKey);
    void addNewAnswerKeyForQuiz(QString newAnswerKey);
    void removeOldAnswerKeyForPoll(QString oldAnswerKey);
    void addNewAnswerKeyForPoll(QString newAnswerKey, QString oldAnswerKey);
    // Wait before a deleted poll key is sent again as a change that can be reverted.
    void setDeletePollAnswerKeyDelay(int ms) { m_deletePollAnswerKeyDelayMs = ms; }
    void setReleasePause(int ms) { m_releasePauseMs = ms; }

    // Written directly by the chart view and the results pane before bars are added.
    int m_questionType = 0;
    bool m_showCorrectBadge = true;
    bool m_showAccordion = false;
    bool m_showTopLine = true;
    bool m_showHeader = true;
    bool m_scrollBarEnabled = true;

public slots:
    void handleSetBarBrush(QColor brushColor);
    void handleHilightNextResponseOnResultsChart();
    void handleHilightPreviousResponseOnResultsChart();
    void handleSelectNextCorrectAnswer();
    int getCurrentBarIndex() const { return m_selectedBarIndex; }
    int getTotalBarCount() const;
    void setupBarTabOrder();
    void setupFocusPolicy();
    void scrollToBar(clsVellBarChartHorizontalBar *bar) override;
    LatexPictureRenderer *latexPictures() override;
    void handleHBarClickForPollAnswerKeyBeforeSendingApiReq(clsVellBarChartHorizontalBar *horizontalBar,
                                                            bool isFromUser, bool isIgnoreApiError = false,
                                                            bool isDelete = false);
    void handleHBarClickForPollAnswerKeyAfterApiReqConfirmed(int status);

signals:
    void on_gradingChanged(QStringList barsAffected, int totalBars, int correctBars, QStringList triggerAnswerList,
                           QList<bool> isTriggerCorrectList, QString otherAnswer, bool isOtherCorrect, bool isOther,
                           bool isRevert, bool isDelete);
    void on_hoverVisibilityChanged(bool hoverVisible);
    void on_preferredCorrectNotSet();
    void on_sortOrderChanged(clsQuestionGrade::SORT_t newSortOrder);
    void on_editTextChanged(clsVellBarData *barData);
    void on_preferredChanged(clsVellBarData *currentPreferredBarData, clsVellBarData *previousPreferredBarData);
    void on_accordionOpen();
    void on_accordionClosed();
    void on_resultsOverviewClicked(bool checked);
    void on_quizOtherBarClicked();
    void on_barCountUpdated(int barCount);
    void on_addCorrectAnswerButtonClickedOnPollResults();
    void on_editCorrectAnswerButtonClickedOnPollResults(QString &answer);
    void on_deleteCorrectAnswerButtonClickedOnPollResults();

protected:
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void wheelEvent(QWheelEvent *e) override;

private slots:
    void handleScrollValueChanged(int scrollValue);
    void handleSortByValueClick(bool checked);
    void handleSortByVotesClick(bool checked);
    void handleResultsOverviewClicked(bool checked);
    void handleHoveringOnVerticalBar(clsVellBarChartVerticalBar *verticalBar);
    void handleHoveringOnHorizontalBar(clsVellBarChartHorizontalBar *horizontalBar);

    // Grading and answer keys.
    void handleBarClick(clsVellBarChartVerticalBar *verticalBar);
    void handleHBarClickFromUser(clsVellBarChartHorizontalBar *horizontalBar);
    void handleHBarTogglePreferred(clsVellBarChartHorizontalBar *horizontalBar);
    void handleEditTextChanged(clsVellBarData *barData);
    void handlePreferredChanged(clsVellBarData *barData);
    void handleAddCorrectAnswerClickedOnPollResults();
    void handleEditCorrectAnswerClickedOnPollResults(QString &answer);
    void handleDeleteCorrectAnswerClickedOnPollResults(clsVellBarChartHorizontalBar *horizontalBar);
    void handleDeleteHBarForPollAnswerKey();
    void handleAccordionOpen(clsVellBarChartHorizontalBar *horizontalBar);
    void handleAccordionClosed(clsVellBarChartHorizontalBar *horizontalBar);

private:
    // The rows the grading works on.
    BarChartGrading::Layout gradingLayout() const override;
    BarChartGrading::Settings gradingSettings() const override;
    QList<clsVellBarData *> verticalRecords() const override;
    QList<clsVellBarData *> horizontalRecords() const override;
    int gradedBarCount() const override;
    bool hasLabelBesides(const clsVellBarData *record, const QString &label, Qt::CaseSensitivity cs) const override;
    void setGraded(bool graded) override;
    void addKeyRow(clsVellBarData *record) override;
    void removeRow(clsVellBarData *record) override;
    void regradePollKeyRow(clsVellBarData *keyRecord, bool isIgnoreApiError, bool isDelete) override;
    void connectGrading();
    QWidget *barWidgetOf(const clsVellBarData *record) const;
    void handleHBarClick(clsVellBarChartHorizontalBar *horizontalBar, bool isFromUser);

    void buildButtons();
    void bindRecord(clsVellBarData *barData);
    bool replaceBarRecord(clsVellBarData *barData);
    void addVerticalBar(clsVellBarData *barData);
    void addHorizontalBar(clsVellBarData *barData);
    clsVellBarChartHorizontalBar *takeSpareRow(clsVellBarData *barData);
    int keptRowIndex(const QString &label) const;
    void countRowInPlace(int from);
    void appendRow(clsVellBarChartHorizontalBar *bar, clsVellBarData *barData, bool mapped);
    void resetHorizontalRows();
    void settleLabelMaps(bool everyRowBack = false);
    clsVellBarData *currentRecordAt(const QString &label, int index) const;
    clsVellBarData *currentRecord(const QString &label) const;
    clsVellBarData *findRecord(const QString &label, Qt::CaseSensitivity cs) const;
    void linkTabOrderFrom(int first);
    void connectHorizontalBar(clsVellBarChartHorizontalBar *bar);
    void hearChart(clsVellBarChartHorizontalBar *bar);
    void deafenToChart(clsVellBarChartHorizontalBar *bar);
    // The spare rows of the last reset go.
    void dropSpareRows();
    void releaseSome();
    void releaseSlice(bool deferred);
    void finishRefill();
    void addHorizontalBarNoTopLabel(clsVellBarData *barData);
    void runLayout(QSize size);
    bool isQuizInfoShown() const;
    int rowsTop(bool withQuizInfo) const;
    void placeScrollBar(int width, int height, int top);
    void showScrollBar(bool wanted);
    bool beginRowPass(int n);
    void cycleSortButtons(clsSvgActionButton *clicked, clsSvgActionButton *other);
    QString removeFromBarDataMap(clsVellBarData *barData);

    bool m_boldHeaderLine;
    bool m_isQuizChart;
    clsVellThemeManager *m_themeManager = nullptr;
    bool m_hasBackgroundColor = false;
    QColor m_backgroundColor;
    clsSvgActionButton *m_sortByValueButton = nullptr;
    clsSvgActionButton *m_sortByVotesButton = nullptr;
    clsSvgActionButton *m_resultsOverviewButton = nullptr;
    DISPLAY_t m_displayType = VellChartKinds::DISPLAY_VERTICAL;
    RESPONSE_t m_responseType = RESPONSE_UNGRADED;
    bool m_isShortAnswerCaseSensitive = false;
    QScrollBar m_scrollBar;
    int m_firstBarShown = 0;
    int m_lastBarShown = 0;
    int m_selectedBarIndex = -1;
    int m_barCount = 0;
    int m_barWidth = 32;
    int m_barHeight = 120;
    int m_chartWidth = 180;
    QList<clsVellBarChartVerticalBar *> m_verticalBars;
    QList<clsVellBarChartHorizontalBar *> m_horizontalBars;
    // The answer rows of the last fill, at the places the label map gives
    // them, while a refill may still take them back with their records;
    // "other" rows apart. The label maps are kept through a refill and
    // amended: until they are settled, at the fill's end, an entry is the
    // fill's own only where the fill wrote it for the row at its place.
    QList<QPointer<clsVellBarChartHorizontalBar>> m_spareRows;
    QList<QPointer<clsVellBarChartHorizontalBar>> m_spareOtherRows;
    bool m_refilling = false;
    bool m_labelMapsStale = false;
    // Set when the maps may hold an entry of no row of the last fill (or
    // another record than its row's): settling them then walks them.
    bool m_labelMapsEdited = false;
    // Whether the fill wrote the maps for the row at each place.
    QList<bool> m_rowMapped;
    // How many rows from the top are the last fill's at their places (the
    // focus chain is linked again below them).
    int m_rowsInPlace = 0;
    // Rows and records dropped, waiting for their turn to go; a release
    // runs while it holds any.
    QList<QPointer<QObject>> m_released;
    bool m_releasing = false;
    // Each row's connection to the chart's hover signal.
    QHash<const QObject *, QMetaObject::Connection> m_hoverConnections;
    QList<clsVellBarChartHorizontalBarNoTopLabel *> m_horizontalBarsNoTopLabel;
    QMap<QString, clsVellBarData *> m_barDataMap;
    QMap<QString, int> m_barIndexMap;
    int m_valueSum = 0;
    QPen m_gridPen;
    QPen m_percentLabelPen;
    QFont m_percentLabelFont;
    QFont m_headerFont;
    QFont m_bannerFont;
    QFont m_quizInfoFont;
    int m_responseHeaderTextWidth = 0;
    int m_countHeaderTextWidth = 0;
    int m_markCorrectTextWidth = 0;
    clsQuestionGrade::SORT_t m_sortOrder = clsQuestionGrade::SORT_ARRIVAL_ASCENDING;
    bool m_showToMakeCorrectHeader = false;
    QPointer<clsVellBarChartHorizontalBar> m_answerKeyHorizontalBar;
    QPointer<clsVellBarChartHorizontalBar> m_deletedAnswerKeyHorizontalBar;
    int m_deletePollAnswerKeyDelayMs = DELAY_TO_CALL_DELETE_POLL_ANSWER_KEY;
    int m_releasePauseMs = RELEASE_PAUSE_MS;
    bool m_gradingEnabled = false;
    BarChartGrading m_grading{*this};
    LatexPictureRenderer *m_latexPictures = nullptr; // child, made for the first formula row
};
