/*
 * Keeps a set of charts and panels in one vertical layout and shows what suits the current
 * question. handleQuestionData is the way in: it stores the question, sets grading, picks a chart
 * from the question's type and stored preference, then sets the response type, updates the chart
 * and reapplies grades to the bars. The pick goes through handleSwitchChart, which records it in
 * m_chartDisplayed before a helper hides the other widgets and shows the wanted one. Several
 * helpers write the preference back into the question, so a later call picks the same chart again.
 */
#include "ui/customcontrols/clsVellChartView.h"

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/IChartViewHost.h"
#include "ui/customcontrols/clsVellBarChartBarSupport.h"
#include "ui/customcontrols/clsVellEmptyResponsesView.h"
#include "ui/customcontrols/clsVellQuizAnswerKey.h"
#include "ui/customcontrols/clsVellQuizFeedbackBase.h"
#include "ui/customcontrols/clsVellTargetViewer.h"
#include "ui/customcontrols/clsVellWordDuruv.h"
#include "util/ConfidenceRatingSummaryBody.h"
#include "util/qxlog.h"

#include <QMetaType>
#include <QPaintEvent>
#include <QSizePolicy>
#include <QVBoxLayout>

#include <initializer_list>

// The constructor copies this list for multiple-answer questions, so both kinds start with the
// same five bars, A to E.
const QStringList clsVellChartView::m_mcCategories = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                                      QStringLiteral("D"), QStringLiteral("E")};
const QString clsVellChartView::MA_CORRECT_BAR_LABEL = QStringLiteral("Correct");
const QString clsVellChartView::MA_PARTIALLY_CORRECT_BAR_LABEL = QStringLiteral("Partially Correct");
const QString clsVellChartView::MA_INCORRECT_BAR_LABEL = QStringLiteral("Incorrect");
const QString clsVellChartView::CONFIDENCE_NOT_BAR_LABEL =
    QString::fromLatin1(ConfidenceBarLabels::CONFIDENCE_NOT_BAR_LABEL);
const QString clsVellChartView::CONFIDENCE_SOMEWHAT_BAR_LABEL =
    QString::fromLatin1(ConfidenceBarLabels::CONFIDENCE_SOMEWHAT_BAR_LABEL);
const QString clsVellChartView::CONFIDENCE_YES_BAR_LABEL =
    QString::fromLatin1(ConfidenceBarLabels::CONFIDENCE_YES_BAR_LABEL);
const QString clsVellChartView::CONFIDENCE_VERY_BAR_LABEL =
    QString::fromLatin1(ConfidenceBarLabels::CONFIDENCE_VERY_BAR_LABEL);
const QMargins clsVellChartView::MARGIN_NONE(0, 0, 0, 0);
// Margins belong to the one shared layout, not to a chart. A switch that shows another chart
// therefore sets its own margins, or the target's 24 and 36 pixels would stay around it.
const QMargins clsVellChartView::MARGIN_TARGET_WINDOW(24, 36, 24, 36);

namespace {

// Shown as far as the view is concerned: not hidden itself (the pane may not
// be on screen yet).
bool chartViewShows(const QWidget *widget)
{
    // A null widget counts as not shown, so callers can pass the optional quiz panels without a
    // check of their own.
    return widget && !widget->isHidden();
}

} // namespace

// ---- Construction

clsVellChartView::clsVellChartView(QWidget *parent, clsVellQuizFeedbackBase *feedback, clsVellQuizAnswerKey *answerKey)
    : QWidget(parent)
    , m_quizFeedback(feedback)
    , m_quizAnswerKey(answerKey)
{
    // Queued connections look up argument types by the name spelled in the signal, so both enums
    // are registered under these qualified names as well as being known as VellChartKinds types.
    qRegisterMetaType<VellChartKinds::CHART_t>("clsVellChartView::CHART_t");
    qRegisterMetaType<VellChartKinds::DISPLAY_t>("clsVellBarChart::DISPLAY_t");

    // Passing this installs the layout on the view, so every widget added to it becomes a child of
    // the view. That is why the charts can be created with a null parent.
    m_layout = new QVBoxLayout(this);

    m_maCategories = m_mcCategories;
    m_maHeaderLabels = {MA_CORRECT_BAR_LABEL, MA_PARTIALLY_CORRECT_BAR_LABEL, MA_INCORRECT_BAR_LABEL};
    m_confidenceLabels = {CONFIDENCE_NOT_BAR_LABEL, CONFIDENCE_SOMEWHAT_BAR_LABEL, CONFIDENCE_YES_BAR_LABEL,
                          CONFIDENCE_VERY_BAR_LABEL};

    m_barChart = new clsVellBarChart(nullptr, false, feedback != nullptr);
    m_barChart->setChartType(VellChartKinds::DISPLAY_VERTICAL);

    // Has to run before connectMainChart, which connects signals of the multiple-answer charts.
    // With those pointers still null, connect() would fail with no more than a warning and the
    // sort handlers would never run.
    initMAResponsesCharts();
    populateMCBars();
    connectMainChart();

    m_layout->setContentsMargins(MARGIN_NONE);
    m_layout->setSpacing(0);
    addToLayout(m_barChart);
    m_emptyView = new clsVellEmptyResponsesView(this);
    addToLayout(m_emptyView);
    // The order here is the order on screen from top to bottom: each responses chart sits directly
    // below the header chart that opens and closes it.
    for (clsVellBarChart *chart :
         {m_maCorrectHeaderChart, m_maPartiallyCorrectHeaderChart, m_maPartiallyCorrectResponsesChart,
          m_maIncorrectHeaderChart, m_maIncorrectResponsesChart, m_maResponsesChart})
        addToLayout(chart);
    // addToLayout gives every widget an expanding size policy. Without this cap the header charts
    // would take a share of the height as large as the lists below them.
    for (clsVellBarChart *header : {m_maCorrectHeaderChart, m_maPartiallyCorrectHeaderChart, m_maIncorrectHeaderChart})
        header->setMaximumHeight(MA_HEADER_CHART_MAX_HEIGHT);
    connect(m_maResponsesChart, &clsVellBarChart::on_resultsOverviewClicked, this,
            &clsVellChartView::handleResultsOverviewClicked);

    m_confidenceChart = new clsVellBarChart(nullptr, false, false);
    m_confidenceChart->setResponseType(clsVellBarChart::RESPONSE_CONFIDENCE);
    m_confidenceChart->setChartType(VellChartKinds::DISPLAY_HORIZONTAL);
    m_confidenceChart->hide();
    m_confidenceChart->m_showHeader = true;
    populateConfidenceBars();
    addToLayout(m_confidenceChart);
    // Connected here and not in connectMainChart, because the confidence chart does not exist yet
    // when that method runs.
    connect(m_confidenceChart, &clsVellBarChart::on_sortOrderChanged, this, &clsVellChartView::handleSortOrderChanged);

    m_wordDuruv = new clsVellWordDuruv(nullptr);
    m_wordDuruv->hide();
    addToLayout(m_wordDuruv);
    connect(m_wordDuruv, &clsVellWordDuruv::on_wordListRebuilt, this, &clsVellChartView::handleWordListRebuilt);
    connect(m_wordDuruv, &clsVellWordDuruv::on_svgReceived, this, &clsVellChartView::handleSvgUpdated);

    m_targetViewer = new clsVellTargetViewer(this);
    m_targetViewer->hide();
    connect(m_targetViewer, &clsVellTargetViewer::on_clicked, this, &clsVellChartView::handleTargetClicked);
    addToLayout(m_targetViewer);

    // Both panels are optional and come from the caller. Adding them to the layout makes the view
    // their parent, which the destructor has to undo.
    for (QWidget *panel : {static_cast<QWidget *>(m_quizFeedback), static_cast<QWidget *>(m_quizAnswerKey)}) {
        if (!panel)
            continue;
        panel->hide();
        addToLayout(panel);
    }
}

clsVellChartView::~clsVellChartView()
{
    // deleteLater keeps a chart whose own signal is being delivered alive
    // until that returns; none of them reaches the view any more.
    for (QObject *owned : std::initializer_list<QObject *>{
             m_barChart, m_maCorrectHeaderChart, m_maPartiallyCorrectHeaderChart, m_maPartiallyCorrectResponsesChart,
             m_maIncorrectHeaderChart, m_maIncorrectResponsesChart, m_maResponsesChart, m_confidenceChart, m_wordDuruv,
             m_emptyView}) {
        if (!owned)
            continue;
        // Cuts only the connections from this object to the view; its connections to other
        // receivers stay.
        QObject::disconnect(owned, nullptr, this, nullptr);
        if (auto *widget = qobject_cast<QWidget *>(owned)) {
            widget->hide();
            // As a child, the widget would be deleted at once by the QWidget destructor, which
            // would defeat deleteLater. Hiding it first keeps it from turning into a window of its
            // own once it has no parent.
            widget->setParent(nullptr);
        }
        owned->deleteLater();
    }
    // The target viewer stays a child and is deleted with the view, so only its signals are cut
    // here.
    if (m_targetViewer)
        QObject::disconnect(m_targetViewer, nullptr, this, nullptr);
    // The layout made the pane's quiz panels our children; they stay the pane's.
    for (QWidget *panel : {static_cast<QWidget *>(m_quizFeedback), static_cast<QWidget *>(m_quizAnswerKey)}) {
        // A panel that has been given another parent in the meantime is left alone. One that is
        // still a child must be released, or the QWidget destructor would delete a panel the view
        // does not own.
        if (panel && panel->parentWidget() == this) {
            panel->hide();
            panel->setParent(nullptr);
        }
    }
}

void clsVellChartView::addToLayout(QWidget *widget)
{
    widget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    m_layout->addWidget(widget);
}

// Builds the common base of the multiple-answer charts: horizontal, hidden and with the
// make-correct header off. The chart has no parent until the constructor adds it to the layout.
clsVellBarChart *clsVellChartView::newMAChart(bool boldHeaderLine)
{
    auto *chart = new clsVellBarChart(nullptr, boldHeaderLine, false);
    chart->setChartType(VellChartKinds::DISPLAY_HORIZONTAL);
    chart->m_questionType = clsQuestionTypes::POLL_QUESTION_MA;
    // An explicit hide() also keeps the chart hidden when the view is shown later; Qt shows
    // children that were never hidden by a call.
    chart->hide();
    chart->hideToMakeCorrectHeader();
    return chart;
}

void clsVellChartView::initMAResponsesCharts()
{
    // The correct, partially correct and incorrect header charts have neither a header row nor a
    // scroll bar, as they only title their group. The last two also act as accordions: their open
    // and close signals show and hide the responses chart below.
    m_maCorrectHeaderChart = newMAChart(false);
    m_maCorrectHeaderChart->m_showHeader = false;
    m_maCorrectHeaderChart->m_scrollBarEnabled = false;

    m_maPartiallyCorrectHeaderChart = newMAChart(false);
    m_maPartiallyCorrectHeaderChart->m_showHeader = false;
    m_maPartiallyCorrectHeaderChart->m_scrollBarEnabled = false;
    connect(m_maPartiallyCorrectHeaderChart, &clsVellBarChart::on_accordionOpen, this,
            &clsVellChartView::handleShowMAPartiallyCorrectResponses);
    connect(m_maPartiallyCorrectHeaderChart, &clsVellBarChart::on_accordionClosed, this,
            &clsVellChartView::handleHideMAPartiallyCorrectResponses);

    const QColor bodyBackground =
        clsVellBarChartBarSupport::themeColor(QStringLiteral("barchart/graded/ma/response/background"));
    m_maPartiallyCorrectResponsesChart = newMAChart(true);
    m_maPartiallyCorrectResponsesChart->m_showHeader = true;
    m_maPartiallyCorrectResponsesChart->setBackgroundColor(bodyBackground);

    m_maIncorrectHeaderChart = newMAChart(false);
    m_maIncorrectHeaderChart->m_showHeader = false;
    m_maIncorrectHeaderChart->m_scrollBarEnabled = false;
    connect(m_maIncorrectHeaderChart, &clsVellBarChart::on_accordionOpen, this,
            &clsVellChartView::handleShowMAIncorrectResponses);
    connect(m_maIncorrectHeaderChart, &clsVellBarChart::on_accordionClosed, this,
            &clsVellChartView::handleHideMAIncorrectResponses);

    m_maIncorrectResponsesChart = newMAChart(true);
    m_maIncorrectResponsesChart->m_showHeader = true;
    m_maIncorrectResponsesChart->setBackgroundColor(bodyBackground);

    m_maResponsesChart = newMAChart(false);
    m_maResponsesChart->m_showHeader = true;
}

void clsVellChartView::connectMainChart()
{
    connect(m_barChart, &clsVellBarChart::on_gradingChanged, this, &clsVellChartView::handleGradingChange);
    // This connection runs the other way: the view's own signal drives the bar chart, which
    // finishes a click on an answer key bar only once the request has been confirmed.
    connect(this, &clsVellChartView::on_gradingApiReqConfirmed, m_barChart,
            &clsVellBarChart::handleHBarClickForPollAnswerKeyAfterApiReqConfirmed);
    connect(m_barChart, &clsVellBarChart::on_sortOrderChanged, this, &clsVellChartView::handleSortOrderChanged);
    connect(m_barChart, &clsVellBarChart::on_preferredCorrectNotSet, this,
            &clsVellChartView::handleSetDefaultPreferred);
    connect(m_barChart, &clsVellBarChart::on_editTextChanged, this, &clsVellChartView::handleEditTextChanged);
    connect(m_barChart, &clsVellBarChart::on_preferredChanged, this, &clsVellChartView::handlePreferredChanged);
    connect(m_barChart, &clsVellBarChart::on_quizOtherBarClicked, this,
            &clsVellChartView::handleQuizOtherCorrectBarClicked);
    connect(m_barChart, &clsVellBarChart::on_barCountUpdated, this, &clsVellChartView::handleBarCountUpdated);
    connect(m_barChart, &clsVellBarChart::on_addCorrectAnswerButtonClickedOnPollResults, this,
            &clsVellChartView::handleAddCorrectAnswerButtonClickedOnPollResults);
    connect(m_barChart, &clsVellBarChart::on_editCorrectAnswerButtonClickedOnPollResults, this,
            &clsVellChartView::handleEditCorrectAnswerButtonClickedOnPollResults);
    connect(m_barChart, &clsVellBarChart::on_deleteCorrectAnswerButtonClickedOnPollResults, this,
            &clsVellChartView::handleDeleteCorrectAnswerButtonClickedOnPollResults);
    // The list of all responses shares its sort handler with the main and confidence charts, while
    // the two accordion lists each have a handler of their own.
    connect(m_maResponsesChart, &clsVellBarChart::on_sortOrderChanged, this, &clsVellChartView::handleSortOrderChanged);
    connect(m_maPartiallyCorrectResponsesChart, &clsVellBarChart::on_sortOrderChanged, this,
            &clsVellChartView::handleSortOrderChangedOnMAPartiallyCorrectResponseChart);
    connect(m_maIncorrectResponsesChart, &clsVellBarChart::on_sortOrderChanged, this,
            &clsVellChartView::handleSortOrderChangedOnMAIncorrectResponseChart);
}

// Adds one count bar per label and leaves bars already in the chart alone. A caller that may run
// more than once has to clear the chart first or know that it is empty, or A to E would be added a
// second time. An empty label list adds nothing and still returns true.
bool clsVellChartView::populateBars(const char *name, clsVellBarChart *chart, const QStringList &labels,
                                    int questionType)
{
    if (!chart) {
        qCCritical(qxCategory) << name << "unexpected null";
        return false;
    }
    for (const QString &label : labels) {
        auto *bar = new clsVellBarData(false, this);
        bar->setDatatype(clsVellBarData::DATATYPE_COUNT);
        // POLL_QUESTION_UNKNOWN means that the caller has no type to give, as with the confidence
        // bars, and the bar then keeps the type it was created with.
        if (questionType != clsQuestionTypes::POLL_QUESTION_UNKNOWN)
            bar->setQuestionType(static_cast<clsQuestionTypes::POLL_QUESTION_TYPE>(questionType));
        bar->m_label = label;
        chart->addBar(bar);
    }
    return true;
}

void clsVellChartView::populateMCBars()
{
    populateBars("populateMCBars", m_barChart, m_mcCategories, clsQuestionTypes::POLL_QUESTION_MC);
}

void clsVellChartView::populateMAVerticalBars()
{
    populateBars("populateMAVerticalBars", m_barChart, m_maCategories, clsQuestionTypes::POLL_QUESTION_MA);
}

void clsVellChartView::populateConfidenceBars()
{
    populateBars("populateConfidenceBars", m_confidenceChart, m_confidenceLabels,
                 clsQuestionTypes::POLL_QUESTION_UNKNOWN);
}

// Walks up the parents until one of them implements IChartViewHost. The search is repeated on each
// call, so it stays right when the view is moved to another parent.
int clsVellChartView::getInstance() const
{
    for (const QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        if (const auto *host = dynamic_cast<const IChartViewHost *>(w))
            return host->getInstance();
    }
    qCCritical(qxCategory) << "getInstance"
                           << "unexpected null";
    // 0 is also the number of the main instance, so a view without a host is treated as the main
    // one and may store chart preferences.
    return 0;
}

// Emits even when the chart is the same as before. handleSwitchChart calls this ahead of the
// switch itself, so listeners hear of the choice even if the switch is then ignored because the
// chart is already shown.
void clsVellChartView::setChartDisplayed(CHART_t chart)
{
    m_chartDisplayed = chart;
    emit on_chartDisplayed(chart);
}

void clsVellChartView::paintEvent(QPaintEvent *e)
{
    QWidget::paintEvent(e);
}

// ---- Chart selection

void clsVellChartView::handleQuestionData(clsQuestionResults *questionData, int triggerInstance, bool bForceUpdate)
{
    // A null question leaves the former question and its chart in place.
    if (!questionData) {
        qCCritical(qxCategory) << "handleQuestionData"
                               << "unexpected null";
        return;
    }
    // Word cloud updates are ignored from here on; switchToWordDuruv clears the flag again if this
    // question ends up showing its word cloud.
    m_ignoreWordDuruvUpdates = true;
    // Compares objects, while the test below compares ids, and both must run before m_question is
    // replaced. When the same question is loaded again as a new object, changed is true and
    // another is false: its grades are applied again, but the list keeps its scroll position.
    const bool changed = questionData != m_question;
    if (changed)
        m_wordListBehind = false;
    const bool another = !m_question || questionData->m_questionUuid != m_questionUuidShown;
    m_question = questionData;
    m_questionUuidShown = questionData->m_questionUuid;
    m_isAnonymous = questionData->m_isAnonymous;
    if (!m_barChart) {
        qCCritical(qxCategory) << "handleQuestionData"
                               << "unexpected null";
        return;
    }
    // Another question's answers are read from their top, however far the last ones were scrolled.
    if (another)
        m_barChart->startFromTop();
    // The order of these steps matters. The grading result decides the header of the
    // multiple-answer list, choosing the chart may clear the bars, and only after updateChart does
    // reapplyGrades go over the bars that are there.
    const bool gradingEnabled = applyQuestionGrading();
    const MA_RESPONSE_t request = chooseChartForType(triggerInstance, gradingEnabled);
    applyResponseType(triggerInstance);
    updateChart(triggerInstance, request);
    reapplyGrades(changed, bForceUpdate);

    // A target question is not shown as bars, so its total is the number of responses instead of
    // the number of bars.
    const int total = m_question->m_questionType == clsQuestionTypes::POLL_QUESTION_TARGET
                          ? m_question->getResponseCount()
                          : m_barChart->getBarCount(false);
    emit on_gradingChanged(total, m_question->getCorrectAnswerCount());
}

bool clsVellChartView::applyQuestionGrading()
{
    // Target questions can be graded only in the main instance. A gradable target question in
    // instance 2 gives enabled = false, while the same question in instance 0 gives true.
    const bool targetOutsideMain =
        m_question->m_questionType == clsQuestionTypes::POLL_QUESTION_TARGET && getInstance() != 0;
    const bool enabled = m_question->canBeGraded() && !targetOutsideMain;
    if (enabled)
        m_barChart->enableGrading();
    else
        m_barChart->disableGrading();
    if (m_targetViewer)
        m_targetViewer->enableHover(enabled);
    return enabled;
}

// A quiz question in a view without a feedback panel is handled like an ordinary poll question
// when its chart is chosen, although the quiz signals, which test m_isQuiz alone, are still sent.
bool clsVellChartView::isQuizView() const
{
    return m_question && m_question->m_isQuiz && m_quizFeedback;
}

// The chart of a quiz question in quiz results: false (logged) for a
// preference quiz results do not offer.
bool clsVellChartView::chooseQuizViewChart(int pref, bool withAnswerKey, CHART_t &chart) const
{
    if (pref == PREF_BAR_CHART) {
        chart = VellChartKinds::CHART_BAR;
        return true;
    }
    if (pref == PREF_QUIZ_FEEDBACK) {
        chart = VellChartKinds::CHART_QUIZ_FEEDBACK;
        return true;
    }
    // Multiple-choice questions pass false for withAnswerKey, so for them this preference ends in
    // the error below. On false the chart argument is left as the caller set it.
    if (withAnswerKey && pref == PREF_QUIZ_ANSWER_KEY) {
        chart = VellChartKinds::CHART_QUIZ_ANSWER_KEY;
        return true;
    }
    qCCritical(qxCategory).noquote().nospace() << "Unexpected view preference " << pref << " for Quiz";
    return false;
}

// Picks and prepares the chart for the question's type. The returned request goes on to
// updateChart, and only multiple-answer questions can ask for something other than
// MA_RESPONSE_ALL. An unknown type is logged and leaves the displayed chart as it was.
clsVellChartView::MA_RESPONSE_t clsVellChartView::chooseChartForType(int triggerInstance, bool gradingEnabled)
{
    const int type = m_question->m_questionType;
    switch (type) {
    case clsQuestionTypes::POLL_QUESTION_MC:
    case clsQuestionTypes::POLL_QUESTION_GROUP_MC:
        chooseChartForMultipleChoice(triggerInstance);
        break;
    case clsQuestionTypes::POLL_QUESTION_NUMERIC:
        handleSwitchChart(VellChartKinds::CHART_BAR, triggerInstance);
        hideWordDuruvAndIndividualResponsesButtons();
        m_barChart->setChartType(VellChartKinds::DISPLAY_HORIZONTAL);
        m_barChart->m_questionType = clsQuestionTypes::POLL_QUESTION_NUMERIC;
        m_barChart->resetBars();
        break;
    case clsQuestionTypes::POLL_QUESTION_SA:
        chooseChartForShortAnswer(triggerInstance);
        break;
    case clsQuestionTypes::POLL_QUESTION_TARGET:
        // The viewer receives its question before the switch makes it visible, so it does not
        // appear with the previous question's target.
        if (m_targetViewer)
            m_targetViewer->setQuestionData(m_question);
        handleSwitchChart(VellChartKinds::CHART_TARGET, triggerInstance);
        hideWordDuruvAndIndividualResponsesButtons();
        break;
    case clsQuestionTypes::POLL_QUESTION_MA:
        return chooseChartForMultipleAnswer(triggerInstance, gradingEnabled);
    case clsQuestionTypes::POLL_QUESTION_STEM:
        chooseChartForStem(triggerInstance);
        break;
    default:
        qCCritical(qxCategory) << "handleQuestionData"
                               << "unhandled question type" << type << "id:" << m_question->m_questionUuid;
        break;
    }
    return MA_RESPONSE_ALL;
}

void clsVellChartView::chooseChartForMultipleChoice(int triggerInstance)
{
    const int pref = m_question->m_chartType;
    CHART_t chart = VellChartKinds::CHART_BAR;
    bool doSwitch = true;
    if (isQuizView()) {
        // An unexpected preference in quiz results keeps the chart already on screen. Outside quiz
        // results it is only logged, and the bar chart is shown all the same.
        doSwitch = chooseQuizViewChart(pref, false, chart);
    } else if (pref != PREF_BAR_CHART) {
        qCWarning(qxCategory) << "handleQuestionData"
                              << "should not get here";
    }
    if (doSwitch)
        handleSwitchChart(chart, triggerInstance);
    // The option bars are needed whichever chart is shown: the instructor can
    // switch to them from the feedback panel at any time.
    if (m_barChart->setChartType(VellChartKinds::DISPLAY_VERTICAL))
        populateMCBars();
    hideWordDuruvAndIndividualResponsesButtons();
    if (m_question->m_isQuiz)
        emitQuizSignals();
    // Grouped multiple-choice questions come through here too and are marked as plain multiple
    // choice in the bar chart.
    m_barChart->m_questionType = clsQuestionTypes::POLL_QUESTION_MC;
}

void clsVellChartView::chooseChartForShortAnswer(int triggerInstance)
{
    const int pref = m_question->m_chartType;
    CHART_t chart = VellChartKinds::CHART_BAR;
    if (isQuizView()) {
        if (chooseQuizViewChart(pref, true, chart))
            handleSwitchChart(chart, triggerInstance);
    } else {
        // Any other preference switches nothing; only the word cloud signals below are sent.
        if (pref == PREF_BAR_CHART)
            handleSwitchChart(VellChartKinds::CHART_BAR, triggerInstance);
        else if (pref == PREF_WORD_CLOUD)
            handleSwitchChart(VellChartKinds::CHART_WORD_CLOUD, triggerInstance);
        emit on_wordDuruvEnabled(true, true, false);
        // m_chartDisplayed was set by the switch just above, so this also reports the word cloud
        // when it is the chosen chart but its widget is still hidden.
        emit on_wordDuruvDisplayed(chartViewShows(m_wordDuruv) || m_chartDisplayed == VellChartKinds::CHART_WORD_CLOUD);
    }
    if (m_question->m_isQuiz) {
        emitAnswerKeySignals();
        emitQuizSignals();
    }
    m_barChart->setChartType(VellChartKinds::DISPLAY_HORIZONTAL);
    m_barChart->m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
    // Has to be set before handleQuestionData goes on to updateChart, so that answers are filled
    // in under this question's rule for upper and lower case.
    m_barChart->setCaseSensitive(m_question->isCaseSensitiveShortAnswerPollQuestion());
    m_barChart->resetBars();
}

clsVellChartView::MA_RESPONSE_t clsVellChartView::chooseChartForMultipleAnswer(int triggerInstance, bool gradingEnabled)
{
    MA_RESPONSE_t request = MA_RESPONSE_ALL;
    const bool graded = m_question->hasGrading();
    // A reference, so a corrected preference is stored in the question itself and the next call
    // starts from it.
    int &pref = m_question->m_chartType;
    // Keeps the preference in step with the grading. A question that was last shown as plain
    // responses and has since been graded moves to the graded overview, and once its grading is
    // removed the next branch takes it back. A bar chart preference is kept in both cases.
    if (graded && pref == PREF_MA_RESPONSES) {
        pref = PREF_MA_GRADED_OVERVIEW;
        handleSwitchChart(VellChartKinds::CHART_MULTIPLE_ANSWER, triggerInstance);
        request = MA_RESPONSE_GRADED_OVERVIEW;
    } else if (!graded && pref == PREF_MA_GRADED_OVERVIEW) {
        pref = PREF_MA_RESPONSES;
        handleSwitchChart(VellChartKinds::CHART_MULTIPLE_ANSWER, triggerInstance);
    } else if (pref == PREF_BAR_CHART) {
        handleSwitchChart(VellChartKinds::CHART_BAR, triggerInstance);
    } else if (pref == PREF_MA_RESPONSES) {
        handleSwitchChart(VellChartKinds::CHART_MULTIPLE_ANSWER, triggerInstance);
    } else if (pref == PREF_MA_GRADED_OVERVIEW) {
        handleSwitchChart(VellChartKinds::CHART_MULTIPLE_ANSWER, triggerInstance);
        request = MA_RESPONSE_GRADED_OVERVIEW;
    }

    emit on_wordDuruvEnabled(false, false, false);
    emit on_individualResponsesEnabled(true, true, false);
    emit on_individualResponsesDisplayed(chartViewShows(m_maResponsesChart)
                                         || m_chartDisplayed == VellChartKinds::CHART_MULTIPLE_ANSWER);
    m_barChart->setChartType(VellChartKinds::DISPLAY_VERTICAL);
    m_barChart->m_questionType = clsQuestionTypes::POLL_QUESTION_MA;
    // The bars are cleared first because populateMAVerticalBars only adds; without this, each new
    // call would put five more bars behind the old ones.
    m_barChart->resetBars();
    populateMAVerticalBars();
    m_maResponsesChart->setChartType(VellChartKinds::DISPLAY_HORIZONTAL);
    m_maResponsesChart->resetBars();
    // The make-correct header is offered only while the question can be graded in this view, so it
    // has to be set again for each question.
    if (gradingEnabled)
        m_maResponsesChart->showToMakeCorrectHeader();
    else
        m_maResponsesChart->hideToMakeCorrectHeader();
    return request;
}

void clsVellChartView::chooseChartForStem(int triggerInstance)
{
    const int pref = m_question->m_chartType;
    CHART_t chart = VellChartKinds::CHART_BAR;
    if (isQuizView()) {
        if (chooseQuizViewChart(pref, true, chart))
            handleSwitchChart(chart, triggerInstance);
    } else if (pref == PREF_BAR_CHART) {
        // Outside quiz results the bar chart is the only view for this type. Any other preference
        // is logged and the chart on screen stays.
        handleSwitchChart(VellChartKinds::CHART_BAR, triggerInstance);
    } else {
        qCCritical(qxCategory).noquote().nospace() << "Unexpected view preference " << pref << " for STEM question";
    }
    if (m_question->m_isQuiz) {
        emitAnswerKeySignals();
        emitQuizSignals();
    }
    m_barChart->setChartType(VellChartKinds::DISPLAY_HORIZONTAL);
    m_barChart->m_questionType = clsQuestionTypes::POLL_QUESTION_STEM;
    m_barChart->resetBars();
}

void clsVellChartView::hideWordDuruvAndIndividualResponsesButtons()
{
    emit on_wordDuruvEnabled(false, false, true);
    emit on_individualResponsesEnabled(false, false, true);
}

// Must run after the switch, because it reports the answer key as displayed when m_chartDisplayed
// names it, even if the panel is still hidden. Without an answer key panel nothing is sent.
void clsVellChartView::emitAnswerKeySignals()
{
    if (!m_quizAnswerKey)
        return;
    emit on_quizAnswerKeyEnabled(true, true, false);
    if (chartViewShows(m_quizAnswerKey) || m_chartDisplayed == VellChartKinds::CHART_QUIZ_ANSWER_KEY)
        emit on_quizAnswerKeyDisplayed();
}

void clsVellChartView::emitQuizSignals()
{
    // Sent before the check for a feedback panel, so a view without that panel still reports that
    // the responses are on display.
    if (chartViewShows(m_barChart) || m_chartDisplayed == VellChartKinds::CHART_BAR)
        emit on_quizResponsesDisplayed();
    if (!m_quizFeedback)
        return;
    emit on_quizFeedbackEnabled(true, true, false);
    if (chartViewShows(m_quizFeedback) || m_chartDisplayed == VellChartKinds::CHART_QUIZ_FEEDBACK)
        emit on_quizFeedbackDisplayed();
}

void clsVellChartView::applyResponseType(int triggerInstance)
{
    // Anonymity comes before grading: an anonymous question is never drawn as graded, and no
    // on_gradedChange is sent for it.
    if (m_isAnonymous) {
        m_barChart->setResponseType(clsVellBarChart::RESPONSE_ANONYMOUS);
        return;
    }
    if (m_question->hasGrading()) {
        m_barChart->setResponseType(clsVellBarChart::RESPONSE_GRADED);
        qCDebug(qxCategory) << "graded, count:" << m_question->getCorrectAnswerCount();
        emit on_gradedChange(true, m_question->m_questionIndex, triggerInstance, true);
        return;
    }
    m_barChart->setResponseType(clsVellBarChart::RESPONSE_UNGRADED);
    emit on_gradedChange(false, m_question->m_questionIndex, triggerInstance, true);
}

void clsVellChartView::reapplyGrades(bool changed, bool bForceUpdate)
{
    const int barCount = m_barChart->getBarCount(true);
    qCDebug(qxCategory) << "handleQuestionData"
                        << "changed:" << (changed ? "true" : "false") << barCount;
    const bool pushedGrades =
        m_question->m_questionType == clsQuestionTypes::POLL_QUESTION_MC && m_question->m_isGradeUpdatedFromPusherEvent;
    // A repeated call with the same question object leaves the bars alone, unless the caller
    // forces it or new grades were pushed. Pushed grades count only for plain multiple choice, so
    // a grouped question needs one of the other two reasons.
    if (!changed && !pushedGrades && !bForceUpdate)
        return;
    for (int i = 0; i < barCount; ++i) {
        if (clsVellBarData *bar = m_barChart->getBarData(i))
            m_question->updateBarData(bar);
    }
}

// ---- Switching

bool clsVellChartView::requireQuestion(const char *name) const
{
    if (m_question)
        return true;
    qCCritical(qxCategory) << name << "unexpected null";
    return false;
}

// Every switch leaves one chart shown; the quiz panels go too, or a panel
// would stay beside the multiple-answer charts or the word cloud.
void clsVellChartView::hideAllExcept(const QList<QWidget *> &keep)
{
    // m_maResponsesChart stands for the whole multiple-answer group: keeping it spares the header
    // charts and accordion lists too, and leaving it out hides them all.
    if (!keep.contains(m_maResponsesChart))
        hideMAResponsesCharts();
    // The empty view is in this list but is never passed in keep, so each switch hides it and
    // switchToBarChart has to show it again when it is still needed.
    const QList<QWidget *> all{m_barChart,     m_emptyView,    m_confidenceChart, m_wordDuruv,
                               m_targetViewer, m_quizFeedback, m_quizAnswerKey};
    for (QWidget *widget : all) {
        if (widget && !keep.contains(widget))
            widget->hide();
    }
}

// The chart must not be null. switchToPanel checks its optional panel before it calls this.
void clsVellChartView::showChart(QWidget *chart, const QMargins &margins)
{
    m_layout->setContentsMargins(margins);
    chart->show();
    chart->update();
}

void clsVellChartView::handleSwitchChart(clsVellChartView::CHART_t chartType, int triggerInstance)
{
    const int ownInstance = getInstance();
    // Becomes false when a helper finds its chart already shown, shows the empty view instead or
    // has no question. The word cloud signal at the end is then skipped.
    bool done = true;
    switch (chartType) {
    case VellChartKinds::CHART_BAR:
        setChartDisplayed(chartType);
        done = switchToBarChart(ownInstance, triggerInstance);
        break;
    case VellChartKinds::CHART_MULTIPLE_ANSWER:
        setChartDisplayed(chartType);
        done = switchToMAResponses(ownInstance, triggerInstance);
        break;
    case VellChartKinds::CHART_WORD_CLOUD:
        setChartDisplayed(chartType);
        done = switchToWordDuruv(ownInstance);
        break;
    case VellChartKinds::CHART_TARGET:
        setChartDisplayed(chartType);
        hideAllExcept({m_targetViewer});
        if (chartViewShows(m_targetViewer)) {
            qCDebug(qxCategory) << "handleSwitchChart"
                                << "ignoring, target visible";
            done = false;
        } else {
            showChart(m_targetViewer, MARGIN_TARGET_WINDOW);
        }
        break;
    // The confidence chart is shown again on every request, without a test for being visible
    // already, and no preference is stored for it.
    case VellChartKinds::CHART_CONFIDENCE:
        setChartDisplayed(chartType);
        hideAllExcept({m_confidenceChart});
        showChart(m_confidenceChart, MARGIN_NONE);
        break;
    case VellChartKinds::CHART_QUIZ_FEEDBACK:
        setChartDisplayed(chartType);
        done = switchToPanel(m_quizFeedback, "m_quizFeedback", chartType, PREF_QUIZ_FEEDBACK, ownInstance);
        break;
    case VellChartKinds::CHART_QUIZ_ANSWER_KEY:
        setChartDisplayed(chartType);
        done = switchToPanel(m_quizAnswerKey, "m_quizAnswerKey", chartType, PREF_QUIZ_ANSWER_KEY, ownInstance);
        break;
    default:
        break;
    }
    if (!done)
        return;
    qCDebug(qxCategory) << "handleSwitchChart" << chartType;
    // Sent for the other charts as well, with false, so that listeners learn that the word cloud
    // is gone.
    emit on_wordDuruvDisplayed(chartType == VellChartKinds::CHART_WORD_CLOUD);
}

// True only for a numeric or short-answer quiz question with no answer buckets and no other
// answer; a missing answer body counts as having no buckets. One bucket is enough to bring the bar
// chart back. Other question types never use the empty view.
bool clsVellChartView::shouldShowEmptyView() const
{
    if (!m_question)
        return false;
    const AnswerBody *answerBody = m_question->getAnswerBodyPtr();
    const int type = m_question->m_questionType;
    const bool noBuckets = !answerBody || answerBody->questionAnswerBuckets.isEmpty();
    const bool show = m_question->m_isQuiz
                      && (type == clsQuestionTypes::POLL_QUESTION_NUMERIC || type == clsQuestionTypes::POLL_QUESTION_SA)
                      && !m_question->hasOtherAnswer() && noBuckets;
    qCDebug(qxCategory) << "answerBody == Q_NULLPTR: " << (answerBody == nullptr);
    if (answerBody)
        qCDebug(qxCategory) << "answerBody->questionAnswerBuckets.isEmpty(): "
                            << answerBody->questionAnswerBuckets.isEmpty();
    qCDebug(qxCategory) << "m_question->isQuiz() : " << m_question->m_isQuiz;
    qCDebug(qxCategory) << "questionType: " << type;
    qCDebug(qxCategory) << "m_question->hasAnswers(): " << m_question->hasAnswers();
    qCDebug(qxCategory) << " m_question->hasOtherAnswer(): " << m_question->hasOtherAnswer();
    qCDebug(qxCategory) << "showEmptyView: " << show;
    return show;
}

bool clsVellChartView::switchToBarChart(int ownInstance, int triggerInstance)
{
    hideAllExcept({m_barChart});
    if (shouldShowEmptyView()) {
        // Hiding the bar chart matters for later: once answers arrive, the next switch finds it
        // hidden and shows it, instead of ignoring the request because it is already visible.
        m_barChart->hide();
        m_emptyView->show();
        m_question->m_chartType = PREF_BAR_CHART;
        return false;
    }
    if (chartViewShows(m_barChart)) {
        qCDebug(qxCategory) << "handleSwitchChart"
                            << "ignoring, chart visible";
        return false;
    }
    showChart(m_barChart, MARGIN_NONE);
    // The preference is stored only when the main instance switches itself. A switch triggered by
    // instance 0 in a view of instance 1 changes what that view shows, and so does one that
    // instance 2 triggers in itself, but neither touches the question.
    if (triggerInstance == ownInstance && ownInstance == 0) {
        if (!requireQuestion("handleSwitchChart"))
            return false;
        m_question->m_chartType = PREF_BAR_CHART;
    }
    return true;
}

bool clsVellChartView::switchToMAResponses(int ownInstance, int triggerInstance)
{
    // The multiple-answer charts stay as they are until showMAResponsesCharts.
    hideAllExcept({m_maResponsesChart});
    // A request from another instance goes on even when the list is already shown, so this view
    // rebuilds its charts to match.
    if (chartViewShows(m_maResponsesChart) && triggerInstance == ownInstance) {
        qCDebug(qxCategory) << "handleSwitchChart"
                            << "ignoring, chart visible.";
        return false;
    }
    if (!requireQuestion("handleSwitchChart"))
        return false;
    m_layout->setContentsMargins(MARGIN_NONE);
    const bool graded = m_question->hasGrading();
    showMAResponsesCharts(graded, m_question->canBeGraded());
    // Stores the preference that fits the grading, which is the pair chooseChartForMultipleAnswer
    // expects and so does not have to correct next time.
    if (triggerInstance == ownInstance && ownInstance == 0)
        m_question->m_chartType = graded ? PREF_MA_GRADED_OVERVIEW : PREF_MA_RESPONSES;
    // A graded question needs the overview, the responses and the header bars built from the
    // correct labels; an ungraded one needs only the responses.
    if (graded) {
        updateChartMAOverview(ownInstance);
        updateChartMAResponses(ownInstance);
        updateMAGradedHeaderHorizontalBars(m_question->m_correctAnswerLabels);
    } else {
        updateChartMAResponses(ownInstance);
    }
    return true;
}

bool clsVellChartView::switchToWordDuruv(int ownInstance)
{
    hideAllExcept({m_wordDuruv});
    // Cleared before the early returns below, so word cloud updates are accepted again even if the
    // cloud is already visible.
    m_ignoreWordDuruvUpdates = false;
    if (!requireQuestion("handleSwitchChart"))
        return false;
    if (chartViewShows(m_wordDuruv)) {
        qCDebug(qxCategory) << "q:" << m_question->m_questionIndex << "ignoring, wc visible"
                            << VellChartKinds::CHART_WORD_CLOUD << "cache" << !m_question->m_wordDuruvSvg.isEmpty();
        // The cloud may still hold the previous question's words, so it is reset to this
        // question's stored words and image even though nothing has to be shown.
        m_wordDuruv->resetTo(m_question->m_wordDuruvInput, m_question->m_wordDuruvSvg,
                             m_question->m_wordDuruvWithFilter, m_question->m_numberOfWordsDropped);
        return false;
    }
    m_layout->setContentsMargins(MARGIN_NONE);
    m_wordDuruv->show();
    m_wordDuruv->resetTo(m_question->m_wordDuruvInput, m_question->m_wordDuruvSvg, m_question->m_wordDuruvWithFilter,
                         m_question->m_numberOfWordsDropped);
    // A list with words whose image never came, or one the fills left
    // behind while hidden: rebuilt as it is shown, asking only when it changed.
    const bool imageMissing = m_question->m_isWordListRebuilt && m_question->m_wordDuruvSvg.isEmpty()
                              && !m_question->m_wordDuruvInput.m_wordCounts.isEmpty();
    if (m_wordListBehind || imageMissing) {
        // Cleared before the rebuild, so one missed update causes one rebuild and not another each
        // time the cloud is shown.
        m_wordListBehind = false;
        m_wordDuruv->handleRebuildWords(m_question);
    }
    m_wordDuruv->update();
    // The triggering instance plays no part here: the main instance stores the word cloud
    // preference whoever asked for the switch.
    if (ownInstance == 0)
        m_question->m_chartType = PREF_WORD_CLOUD;
    return true;
}

// Serves both quiz panels. The chart and pref arguments must name the same panel, since chart
// selects the log text and the handling of a missing panel, while pref is what gets stored in the
// question.
bool clsVellChartView::switchToPanel(QWidget *panel, const char *panelName, CHART_t chart, int pref, int ownInstance)
{
    hideAllExcept({panel});
    // A null panel counts as not shown, so it passes this test and is logged further down.
    if (chartViewShows(panel)) {
        if (m_question)
            qCDebug(qxCategory) << "q:" << m_question->m_questionIndex
                                << (chart == VellChartKinds::CHART_QUIZ_FEEDBACK ? "ignoring, quiz feedback visible"
                                                                                 : "ignoring, quiz answer key visible")
                                << chart;
        return false;
    }
    if (panel)
        showChart(panel, MARGIN_NONE);
    else
        qCCritical(qxCategory).noquote() << panelName << "is NULL";
    // Without a feedback panel there is nothing the preference could bring back.
    if (!panel && chart == VellChartKinds::CHART_QUIZ_FEEDBACK)
        return true;
    if (ownInstance == 0) {
        // The panel is already on screen at this point. Without a question there is nowhere to
        // store the preference, so the switch is reported as not done.
        if (!requireQuestion("handleSwitchChart"))
            return false;
        m_question->m_chartType = pref;
    }
    return true;
}
