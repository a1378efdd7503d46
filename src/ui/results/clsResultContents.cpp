/*
 * Builds and paints the pane that shows the results of one question, for polls and quizzes alike.
 * The constructor runs the build steps in a fixed order: each adds its widgets to m_layoutContent
 * from top to bottom, and later steps use fonts, layouts and buttons made by earlier ones.
 * m_isQuiz and m_quizFeatureType decide which feedback panels, spacers and network managers exist.
 * Afterwards the chart view's signals and the header buttons drive the pane through its slots,
 * while paintEvent() draws divider lines from the geometry of the same rows.
 */
#include "ui/results/clsResultContents.h"

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/ClsDataTable.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellBarChart.h"
#include "ui/customcontrols/clsVellBarChartBarSupport.h"
#include "ui/customcontrols/clsVellChartView.h"
#include "ui/customcontrols/clsVellCustomCombo.h"
#include "ui/customcontrols/clsVellCustomList.h"
#include "ui/customcontrols/clsVellPairedCounter.h"
#include "ui/customcontrols/clsVellQuizAnswerKey.h"
#include "ui/customcontrols/clsVellQuizFeedback.h"
#include "ui/customcontrols/clsVellQuizWithPreAuthoredFeedback.h"
#include "ui/customcontrols/clsVellSeparator.h"
#include "ui/dialogs/dlgErrorRetryOnTop.h"
#include "ui/results/IResultContentsOwner.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>
#include <QSizePolicy>
#include <QSpacerItem>
#include <QTimer>
#include <QVBoxLayout>

#include <array>

// Each rect serves twice, as the drawing area of its button and, through size(), as the fixed
// widget size, so the two cannot drift apart.
const QRect clsResultContents::RECT_MENU(0, 0, 50, 12);
const QRect clsResultContents::RECT_ANON_BADGE(0, 0, 20, 17);
const QRect clsResultContents::RECT_GROUP_BADGE(0, 0, 17, 11);
const QRect clsResultContents::RECT_GRADED_BADGE(0, 0, 50, 20);

// The menu calls addItem() and setItemEnabled() name an entry by its key; the label is the text
// shown for it.
const QString clsResultContents::MENU_DELETE_QUESTION_KEY = QStringLiteral("delete");
const QString clsResultContents::MENU_DELETE_QUESTION_LABEL = QStringLiteral("Delete Question");
const QString clsResultContents::MENU_SELECT_ALL_KEY = QStringLiteral("allcorrect");
const QString clsResultContents::MENU_SELECT_ALL_LABEL = QStringLiteral("Mark All Correct");
const QString clsResultContents::MENU_SHOW_FILTERED_LABEL = QStringLiteral("Show filtered words");
const QString clsResultContents::MENU_HIDE_FILTERED_LABEL = QStringLiteral("Hide filtered words");
const QString clsResultContents::MENU_VIEW_DATA_TABLE_KEY = QStringLiteral("viewdatatable");
const QString clsResultContents::MENU_VIEW_DATA_TABLE_LABEL = QStringLiteral("Show Data Table");
const QString clsResultContents::MENU_VIEW_CHART_LABEL = QStringLiteral("Show Chart");

const QString clsResultContents::STEM_CASE_SENSITIVITY_SETTING_LABEL = QStringLiteral("Case-Sensitive:");
const QString clsResultContents::STEM_CASE_SENSITIVITY_KEY_NO = QStringLiteral("no");
const QString clsResultContents::STEM_CASE_SENSITIVITY_TEXT_NO = QStringLiteral("No");
const QString clsResultContents::STEM_CASE_SENSITIVITY_KEY_YES = QStringLiteral("yes");
const QString clsResultContents::STEM_CASE_SENSITIVITY_TEXT_YES = QStringLiteral("Yes");
const QString clsResultContents::TOOLTIP_EMPTY_TEXT;
const QString clsResultContents::TOOLTIP_BTN_INDIVIDUALRESPONSES =
    QStringLiteral("View correct,\npartially correct, and\n incorrect responses.");
const QString clsResultContents::SETTING_RESPONSES_TOOLTIP_SHOWN =
    QStringLiteral("UI/Resultswindow/Responsestooltipshown/");

const QString clsResultContents::CONFIDENCE_BAR_LABEL = QStringLiteral("ConfidencePercentBar");
// The leading space parts this text from a number placed before it, since the confidence rows are
// laid out with a spacing of 0.
const QString clsResultContents::CONFIDENCE_POLL_RUNNING_DESC = QStringLiteral(" responses include confidence rating");
// The %1 takes the seconds and the s after it is literal: with 5 the text reads "Confidence
// results in 5s ...".
const QString clsResultContents::CONFIDENCE_GRACE_PERIOD_DESC = QStringLiteral("Confidence results in %1s ...");
const QString clsResultContents::CONFIDENCE_AFTER_GRACE_PERIOD_DESC =
    QStringLiteral(" are confident or very confident");
// Four whole phrases instead of one with parts filled in: one or several people, and students or
// the participants of an event.
const QString clsResultContents::CONFIDENCE_DETAILS_DESC = QStringLiteral("students did not answer");
const QString clsResultContents::CONFIDENCE_DETAILS_DESC_ONE_STUDENT = QStringLiteral("student did not answer");
const QString clsResultContents::CONFIDENCE_DETAILS_DESC_EVENT = QStringLiteral("participants did not answer");
const QString clsResultContents::CONFIDENCE_DETAILS_DESC_ONE_STUDENT_EVENT =
    QStringLiteral("participant did not answer");

namespace {

const QString kResultContentsBlackLabel = QStringLiteral("QLabel {color: #000000;}");
const QString kResultContentsGreyLabel = QStringLiteral("QLabel { color: #6d6d6d; }");
const QString kResultContentsGroupBadge = QStringLiteral(":/resources/images/group_dark_grey.svg");

// The class toolbar, which gives the font sizes and parents the combo and
// the retry dialogs.
IMainToolbarWindow *resultContentsCourseToolbar()
{
    // Can be null when there is no toolbar. buildFonts() tests for that; the dialogs and the combo
    // are handed the pointer as it is.
    return clsMainToolbarWindowStatics::g_singleton;
}

} // namespace

// The dynamic_casts cross from QWidget to the owner interface and give null for a null window or
// one that does not implement it, so either owner must be tested before use. The spacers are
// created up front and belong to no one until a build step adds them to a layout.
clsResultContents::clsResultContents(QWidget *resultsWindow, QWidget *parent, bool isQuiz, QWidget *quizResultsWindow,
                                     bool isQuizV2, int quizFeatureType)
    : QWidget(parent)
    , m_resultsWindow(dynamic_cast<IResultContentsOwner *>(resultsWindow))
    , m_quizResultsWindow(dynamic_cast<IResultContentsOwner *>(quizResultsWindow))
    , m_spacerBeforeGradedBadge(new QSpacerItem(16, 0, QSizePolicy::Fixed, QSizePolicy::Fixed))
    , m_spacerAfterGradedBadge(new QSpacerItem(30, 0, QSizePolicy::Minimum, QSizePolicy::Fixed))
    , m_isQuiz(isQuiz)
    , m_isQuizV2(isQuizV2)
    , m_quizFeatureType(quizFeatureType)
    , m_spacerCaseSensitivity(
          new QSpacerItem(CASE_SENSITIVITY_DISTANCE_BW_LBL_AND_COMBO, 0, QSizePolicy::Fixed, QSizePolicy::Fixed))
    , m_spacerAddCorrectAnswer(new QSpacerItem(2, 0, QSizePolicy::Expanding, QSizePolicy::Fixed))
    , m_spacerConfidenceHeader(new QSpacerItem(2, 0, QSizePolicy::Expanding, QSizePolicy::Fixed))
    , m_spacerConfidenceRows(new QSpacerItem(2, 0, QSizePolicy::Expanding, QSizePolicy::Fixed))
{
    // Retry dialogs and the divider pen.
    auto *toolbar = resultContentsCourseToolbar();
    // Both dialogs are children of the toolbar and not of the pane, so the toolbar may delete them
    // first. The guarded pointers turn null in that case, and the destructor relies on it.
    m_dlgFeedbackRetry = new dlgErrorRetryOnTop(toolbar);
    m_dlgQuestionSettingRetry = new dlgErrorRetryOnTop(toolbar);
    // Looked up once and kept, so paintEvent() does not ask the theme for the colour on each
    // repaint.
    m_penDivider = QPen(clsVellBarChartBarSupport::themeColor(QStringLiteral("content/horizontal/divider/pen")), 1);

    // Quiz panels.
    if (m_isQuiz) {
        // Has to come before buildChartView(), which hands these panels to the chart view for
        // feature type 1. In the other quizzes there is no answer key panel, and in polls neither
        // panel is made, hence the null tests further down.
        if (m_quizFeatureType == 1) {
            m_quizFeedback = new clsVellQuizWithPreAuthoredFeedback(this, true);
            m_quizAnswerKey = new clsVellQuizAnswerKey(this);
        } else {
            m_quizFeedback = new clsVellQuizFeedback(this, true);
        }
    }

    // Fonts, grid, content column and the header rows.
    buildFonts();
    m_layoutGrid = new QGridLayout();
    m_layoutGrid->setSpacing(0);
    m_layoutGrid->setContentsMargins(0, 0, 0, 0);
    m_layoutContent = new QVBoxLayout();
    m_layoutContent->setSpacing(0);
    m_layoutContent->setContentsMargins(0, 0, 0, 0);
    // With an alignment given, the content column keeps its own preferred size in the top left
    // corner instead of filling the cell. The stretch factors below give spare width and height to
    // that cell, so the rows stay together at the top.
    m_layoutGrid->addLayout(m_layoutContent, 0, 0, Qt::AlignLeft | Qt::AlignTop);
    m_layoutGrid->setColumnStretch(0, 1);
    m_layoutGrid->setColumnStretch(1, 0);
    m_layoutGrid->setRowStretch(0, 1);
    m_layoutGrid->setRowStretch(1, 0);
    buildHeaderRows();

    // Menu, chart view, case and confidence header rows, the hidden
    // add-correct-answer row, the chart view and the data table.
    buildQuestionMenu();
    // The view is only created and connected here; its place in the column follows after the rows
    // that belong above it.
    buildChartView();
    buildCaseSensitivityRow();
    // Makes the row without placing it. It joins the column later, below the quiz feedback panel.
    buildAddCorrectAnswerRow();
    // The order of adding is the order on screen: header rows, case-sensitivity row and confidence
    // header come above the chart view, the data table and the remaining rows below it.
    m_layoutContent->addWidget(m_chartView);
    buildDataTable();

    // Quiz panel wiring.
    if (m_quizFeedback) {
        connect(m_quizFeedback, &clsVellQuizFeedbackBase::on_textChanged, this,
                &clsResultContents::handleAddQuestionFeedback);
        // The quiz window calls this same slot after each reply to a share request, so feedback
        // may be checked without any signal from the panel.
        connect(m_quizFeedback, &clsVellQuizFeedbackBase::on_updateNeeded, this,
                &clsResultContents::handleCheckAndSendQuestionFeedback);
        // For feature type 1 the chart view was given this panel, so it must not join the pane's
        // own column as well. It stays hidden until it is shown from elsewhere.
        if (m_quizFeatureType == 1)
            m_quizFeedback->hide();
        else
            m_layoutContent->addWidget(m_quizFeedback);
    }
    // Set for feature type 1 only.
    if (m_quizAnswerKey) {
        connect(m_quizAnswerKey, &clsVellQuizAnswerKey::on_answerKeyChanged, this,
                &clsResultContents::handleAnswerKeyChangedForQuiz);
    }

    // Add-correct-answer row, then the confidence rows.
    m_layoutContent->addWidget(m_widgetAddCorrectAnswer);
    // Also fills the confidence header row, whose widget and layout come from
    // buildCaseSensitivityRow(), so it cannot run before that step.
    buildConfidenceRows();

    // Layout and request managers.
    setLayout(m_layoutGrid);
    // QNetworkAccessManager::finished fires for each reply of its manager. Keeping feedback on a
    // manager of its own sends those replies to their own slot, so neither slot has to work out
    // which kind of request was answered.
    m_networkManager = new BoundedNetworkAccessManager(this);
    connect(m_networkManager, &QNetworkAccessManager::finished, this,
            &clsResultContents::handleNetworkRequestCompleted);
    if (m_isQuiz) {
        m_feedbackNetworkManager = new BoundedNetworkAccessManager(this);
        connect(m_feedbackNetworkManager, &QNetworkAccessManager::finished, this,
                &clsResultContents::handleFeedbackNetworkRequestCompleted);
        // The dialog exists in polls too, but only a quiz gives it texts and connects its buttons,
        // as only a quiz sends feedback through the second manager.
        m_dlgFeedbackRetry->setTitle(QStringLiteral("Feedback update failed"));
        m_dlgFeedbackRetry->setContext(QStringLiteral("Could not update feedback with server"));
        m_dlgFeedbackRetry->setDetails(
            QStringLiteral("Failed to update feedback. If the network connection has been restored, try again."));
        connect(m_dlgFeedbackRetry, &dlgErrorRetryOnTop::on_clickedRetry, this,
                &clsResultContents::handleFeedbackRetryClikced);
        connect(m_dlgFeedbackRetry, &dlgErrorRetryOnTop::on_clickedCancel, this,
                &clsResultContents::handleFeedbackRetryCancelClicked);
    }
}

clsResultContents::~clsResultContents()
{
    // Quiz-only spacers that a results-window pane never placed.
    if (!m_isQuiz) {
        // A QSpacerItem is no QObject and has no parent to free it; the layout it was added to
        // does that. buildHeaderRows() adds these two only for a quiz, where deleting them here
        // would free them twice.
        delete m_spacerBeforeGradedBadge;
        delete m_spacerAfterGradedBadge;
    }
    delete m_listMenu;
    // data() is null if the toolbar has already deleted the dialog, and deleting null does
    // nothing.
    delete m_dlgFeedbackRetry.data();
    delete m_dlgQuestionSettingRetry.data();
}

int clsResultContents::getInstance() const
{
    // The results window is asked before the quiz window, the same preference as in
    // newViewButton(). Without an owner the answer is 0, which that method treats as a window
    // outside a comparison.
    if (m_resultsWindow)
        return m_resultsWindow->getInstance();
    if (m_quizResultsWindow)
        return m_quizResultsWindow->getInstance();
    return 0;
}

// Has to run before the header rows are built, because labels are given their fonts as they are
// created.
void clsResultContents::buildFonts()
{
    // Fixed sizes first, then the class toolbar's display-scaled ones.
    std::array<int, 13> sizes;
    // The fallback when no toolbar exists: slot 8, the title, is 16 and the body size in slot 9 is
    // 12. The toolbar call takes the thirteen values together, though only these two are read
    // afterwards.
    sizes.fill(12);
    sizes[8] = 16;
    if (IMainToolbarWindow *toolbar = resultContentsCourseToolbar()) {
        toolbar->getDisplayScalingFactorAndUpdateFontSize(sizes[0], sizes[1], sizes[2], sizes[3], sizes[4], sizes[5],
                                                          sizes[6], sizes[7], sizes[8], sizes[9], sizes[10], sizes[11],
                                                          sizes[12]);
    }
    const int titleSize = sizes[8];
    const int bodySize = sizes[9];
    // The arguments are family, point size, weight and italic. The title alone uses the larger
    // size, and the subtitle alone is italic.
    m_fontTitle = QFont(QStringLiteral("Montserrat"), titleSize, 600, false);
    m_fontSubtitle = QFont(QStringLiteral("Montserrat"), bodySize, 500, true);
    m_fontBold = QFont(QStringLiteral("Open Sans"), bodySize, 700, false);
    m_fontRegular = QFont(QStringLiteral("Open Sans"), bodySize, 400, false);
    m_fontSemiBold = QFont(QStringLiteral("Open Sans"), bodySize, 600, false);
}

// The image name is completed with a folder for each state: "bar-graph" becomes
// images/enabled/bar-graph, images/activated/bar-graph and images/hover/bar-graph, plus
// images/disabled/bar-graph when withDisabledImage is set. A new button therefore needs its
// picture in each of these folders. The button comes back hidden and in no layout; the caller
// places it and connects its click.
clsSvgActionButton *clsResultContents::newViewButton(const QString &image, const QString &key,
                                                     const QString &accessibleName, int width, int height,
                                                     bool withDisabledImage, bool compareTooltips)
{
    // Chart buttons of a compare window place their tooltips through it.
    QWidget *placement = nullptr;
    if (compareTooltips) {
        IResultContentsOwner *owner = m_resultsWindow ? m_resultsWindow : m_quizResultsWindow;
        // For instance 0, or without an owner, placement stays null and the button gets no compare
        // window.
        if (owner && owner->getInstance() != 0)
            placement = owner->getCompareWindow();
    }
    auto *button = new clsSvgActionButton(
        this, clsVellBarChartBarSupport::themeResource(QStringLiteral("images/enabled/") + image), placement);
    button->setActiveSource(clsVellBarChartBarSupport::themeResource(QStringLiteral("images/activated/") + image));
    if (withDisabledImage)
        button->setDisabledSource(clsVellBarChartBarSupport::themeResource(QStringLiteral("images/disabled/") + image));
    button->setHoverSource(clsVellBarChartBarSupport::themeResource(QStringLiteral("images/hover/") + image));
    button->setRect(QRect(0, 0, width, height));
    button->setFixedSize(width, height);
    // The view icons are square; the buttons are wider.
    button->setKeepImageAspect(true);
    // Not unique within the pane: the overview, add-correct-answer and confidence-details buttons
    // share "overview". A handler that has to tell them apart cannot go by this key alone.
    button->m_prefix = key;
    button->setAccessibleName(accessibleName);
    button->setCustomTooltip(TOOLTIP_EMPTY_TEXT);
    // An explicit hide() outlasts the showing of the pane. A child that was merely never shown
    // would appear together with its parent.
    button->hide();
    return button;
}

clsSvgActionButton *clsResultContents::newBadge(const QString &resource, const QString &accessibleName,
                                                const QRect &rect)
{
    auto *badge = new clsSvgActionButton(this, resource);
    badge->setRect(rect);
    badge->setFixedSize(rect.size());
    // A badge only informs, although it is drawn by a button class, so the Tab key must pass over
    // it.
    badge->setFocusPolicy(Qt::NoFocus);
    badge->setAccessibleName(accessibleName);
    badge->hide();
    return badge;
}

QLabel *clsResultContents::newRowLabel(const QFont &font, const QString &styleSheet)
{
    auto *label = new QLabel(this);
    label->setFont(font);
    label->setStyleSheet(styleSheet);
    label->setAlignment(Qt::AlignLeft | Qt::AlignBottom);
    // The fixed width policy keeps a label as wide as its text, so a value and the description
    // after it read as one phrase. The spare width of the row goes to its spacer.
    label->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    return label;
}

clsVellSeparator *clsResultContents::newSeparator()
{
    auto *separator = new clsVellSeparator(this);
    separator->setHeight(SIZE_BTN_SEPARATOR_HEIGHT);
    separator->setWidth(SIZE_BTN_SEPARATOR_WIDTH);
    separator->setPen(QPen(clsVellBarChartBarSupport::themeColor(QStringLiteral("content/icon/divider/pen")), 1));
    separator->hide();
    return separator;
}

void clsResultContents::buildHeaderRows()
{
    m_layoutHeaderRow1 = new QHBoxLayout();
    m_layoutHeaderRow1->setSpacing(0);
    m_layoutHeaderRow1->setContentsMargins(MARGIN_LAYOUT_LEFT_HEADER, MARGIN_LAYOUT_ABOVE_HEADER,
                                           MARGIN_LAYOUT_RIGHT_HEADER, MARGIN_LAYOUT_BELOW_ROW1);
    m_layoutHeaderRow2 = new QHBoxLayout();
    m_layoutHeaderRow2->setSpacing(0);
    // No top margin: the gap between the two rows is MARGIN_LAYOUT_BELOW_ROW1 alone. Left and
    // right margins equal those of row 1, so the rows line up.
    m_layoutHeaderRow2->setContentsMargins(MARGIN_LAYOUT_LEFT_HEADER, 0, MARGIN_LAYOUT_RIGHT_HEADER,
                                           MARGIN_LAYOUT_BELOW_HEADER);
    m_layoutContent->addLayout(m_layoutHeaderRow1);
    m_layoutContent->addLayout(m_layoutHeaderRow2);

    // Row 1: title, menu, graded badge, view buttons, counters.
    m_labelTitle = new QLabel(this);
    m_labelTitle->setFont(m_fontTitle);
    m_labelTitle->setStyleSheet(kResultContentsBlackLabel);
    m_layoutHeaderRow1->addWidget(m_labelTitle);

    m_btnMenu = new clsSvgActionButton(
        this, clsVellBarChartBarSupport::themeResource(QStringLiteral("images/enabled/menu-short")));
    m_btnMenu->setRect(RECT_MENU);
    m_btnMenu->setFixedSize(RECT_MENU.size());
    m_btnMenu->m_groupPrefix = QStringLiteral("CONTENT");
    m_btnMenu->m_prefix = QStringLiteral("menu");
    m_btnMenu->setAccessibleName(QStringLiteral("Question Menu"));
    // A quiz pane shows no menu button, yet buildQuestionMenu() still creates the list behind it,
    // so m_listMenu exists in both kinds of pane.
    m_btnMenu->setVisible(!m_isQuiz);
    connect(m_btnMenu, &QAbstractButton::clicked, this, &clsResultContents::handleMenuClicked);
    m_layoutHeaderRow1->addWidget(m_btnMenu);

    // The destructor frees the two graded-badge spacers on the opposite of this test. Both
    // conditions have to change together, or a spacer is leaked or freed twice.
    if (m_isQuiz)
        m_layoutHeaderRow1->addSpacerItem(m_spacerBeforeGradedBadge);
    m_btnGraded = newBadge(clsVellBarChartBarSupport::themeResource(QStringLiteral("images/graded")),
                           QStringLiteral("Graded"), RECT_GRADED_BADGE);
    m_layoutHeaderRow1->addWidget(m_btnGraded, 0, Qt::AlignLeft | Qt::AlignVCenter);
    if (m_isQuiz)
        m_layoutHeaderRow1->addSpacerItem(m_spacerAfterGradedBadge);
    // Pushes the view buttons and counters to the right edge, away from the title and badges.
    m_layoutHeaderRow1->addStretch();

    m_btnBarChart = newViewButton(QStringLiteral("bar-graph"), QStringLiteral("bargraph"), QStringLiteral("Responses"),
                                  SIZE_BARGRAPH_WIDTH, SIZE_BARGRAPH_HEIGHT, true, true);
    // The chart, overview and quiz responses buttons start active. Answer key, word, individual
    // responses and feedback start disabled, and buildChartView() connects the chart view's
    // enabling signals to the slots for those four.
    m_btnBarChart->setActive(true);
    m_btnOverview = newViewButton(QStringLiteral("overview"), QStringLiteral("overview"), QStringLiteral("Overview"),
                                  SIZE_OVERVIEW_WIDTH, SIZE_OVERVIEW_HEIGHT, true, true);
    m_btnOverview->setActive(true);
    m_btnQuizAnswerKey = newViewButton(QStringLiteral("quiz-answer-key"), QStringLiteral("quizanswerkey"),
                                       QStringLiteral("Quiz Answer Key"), SIZE_QUIZ_ANSWER_KEY_WIDTH,
                                       SIZE_QUIZ_ANSWER_KEY_HEIGHT, false, false);
    m_btnQuizAnswerKey->setEnabled(false);
    m_separatorAfterAnswerKey = newSeparator();
    m_btnQuizResponses = newViewButton(QStringLiteral("quiz-responses"), QStringLiteral("quizresponses"),
                                       QStringLiteral("Quiz Responses"), SIZE_QUIZ_RESPONSES_WIDTH,
                                       SIZE_QUIZ_RESPONSES_HEIGHT, true, false);
    m_btnQuizResponses->setActive(true);
    m_separatorBeforeViews = newSeparator();
    m_btnWordDuruv =
        newViewButton(QStringLiteral("word-cloud"), QStringLiteral("wordcloud"), QStringLiteral("Word Duruv"),
                      SIZE_WORDCLOUD_WIDTH, SIZE_WORDCLOUD_HEIGHT, true, true);
    m_btnWordDuruv->setEnabled(false);
    m_btnIndividualResponses =
        newViewButton(QStringLiteral("individual-responses"), QStringLiteral("individualresponses"),
                      QStringLiteral("Individual Responses"), SIZE_INDIVIDUAL_RESPONSES_WIDTH,
                      SIZE_INDIVIDUAL_RESPONSES_HEIGHT, true, true);
    m_btnIndividualResponses->setEnabled(false);
    m_btnQuizFeedback =
        newViewButton(QStringLiteral("quiz-feedback"), QStringLiteral("quizfeedback"), QStringLiteral("Quiz Feedback"),
                      SIZE_QUIZ_FEEDBACK_WIDTH, SIZE_QUIZ_FEEDBACK_HEIGHT, false, false);
    m_btnQuizFeedback->setEnabled(false);
    connect(m_btnBarChart, &QAbstractButton::clicked, this, &clsResultContents::handleBarChartClicked);
    connect(m_btnOverview, &QAbstractButton::clicked, this, &clsResultContents::handleOverviewClicked);
    connect(m_btnQuizAnswerKey, &QAbstractButton::clicked, this, &clsResultContents::handleQuizAnswerKeyClicked);
    connect(m_btnQuizResponses, &QAbstractButton::clicked, this, &clsResultContents::handleQuizResponsesClicked);
    connect(m_btnWordDuruv, &QAbstractButton::clicked, this, &clsResultContents::handleWordDuruvClicked);
    connect(m_btnIndividualResponses, &QAbstractButton::clicked, this,
            &clsResultContents::handleIndividualResponsesClicked);
    connect(m_btnQuizFeedback, &QAbstractButton::clicked, this, &clsResultContents::handleQuizFeedbackClicked);
    // The order of this array is the order on screen, with the separators among the buttons. The
    // size is written out: one more widget needs a larger number to compile, and one fewer would
    // leave a null pointer at the end for addWidget().
    for (QWidget *w : std::array<QWidget *, 9>{m_btnBarChart, m_btnOverview, m_btnQuizAnswerKey,
                                               m_separatorAfterAnswerKey, m_btnQuizResponses, m_separatorBeforeViews,
                                               m_btnWordDuruv, m_btnIndividualResponses, m_btnQuizFeedback})
        m_layoutHeaderRow1->addWidget(w);

    m_counterFirst = new clsVellPairedCounter(this, this);
    m_counterSecond = new clsVellPairedCounter(this, this);
    m_counterSecond->setLeadSpace(clsVellPairedCounter::MARGIN_PRE_SECOND_COUNTER);
    // Only the second counter is given a type here; the first keeps the one it was constructed
    // with.
    m_counterSecond->handleUpdateResponseType(clsQuestionTypes::POLL_RESPONSE_INCORRECT);
    for (clsVellPairedCounter *counter : {m_counterFirst, m_counterSecond}) {
        // Equal to the minimum width of the legends in row 2, so that each legend sits under its
        // counter. Change both numbers together.
        counter->setFixedWidth(90);
        counter->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        counter->handleUpdateCount(0);
        counter->hide();
        m_layoutHeaderRow1->addWidget(counter);
    }
    // Keeps row 1 at least 25 pixels high. The rows below would otherwise move up and down as
    // buttons and counters are hidden and shown.
    m_layoutHeaderRow1->addStrut(25);

    // Row 2: badges, subtitle, counter legends.
    m_btnAnonymous = newBadge(clsVellBarChartBarSupport::themeResource(QStringLiteral("images/anonymous")),
                              QStringLiteral("Anonymous"), RECT_ANON_BADGE);
    m_layoutHeaderRow2->addWidget(m_btnAnonymous, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_btnGroup = newBadge(kResultContentsGroupBadge, QStringLiteral("Group"), RECT_GROUP_BADGE);
    m_layoutHeaderRow2->addWidget(m_btnGroup, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_labelSubtitle = new QLabel(this);
    m_labelSubtitle->setFont(m_fontSubtitle);
    // With the Maximum policy the subtitle can shrink but does not grow beyond its text, and the
    // limit below caps long captions so that the legends keep their room.
    m_labelSubtitle->setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Expanding);
    m_labelSubtitle->setAlignment(Qt::AlignLeft);
    m_labelSubtitle->setMaximumWidth(LABEL_CAPTION_MAXWIDTH);
    m_labelSubtitle->setStyleSheet(kResultContentsGreyLabel);
    m_layoutHeaderRow2->addWidget(m_labelSubtitle, 0, Qt::AlignLeft | Qt::AlignTop);
    m_layoutHeaderRow2->addStretch();
    m_labelCounterFirst = new QLabel(this);
    m_labelCounterSecond = new QLabel(this);
    for (QLabel *legend : {m_labelCounterFirst, m_labelCounterSecond}) {
        legend->setAlignment(Qt::AlignRight | Qt::AlignBottom);
        legend->setFont(m_fontSubtitle);
        legend->setStyleSheet(kResultContentsGreyLabel);
        legend->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
        legend->setMinimumWidth(90);
        legend->hide();
        m_layoutHeaderRow2->addWidget(legend);
    }
    // Done last because it joins the two rows: the counters are made for row 1, while their
    // legends exist only once row 2 is built.
    m_counterFirst->setBuddy(m_labelCounterFirst, true);
    m_counterSecond->setBuddy(m_labelCounterSecond, true);
}

void clsResultContents::buildQuestionMenu()
{
    // A popup window of its own; the pane deletes it.
    m_listMenu = new clsVellCustomList(this, nullptr);
    m_listMenu->setWindowTitle(QStringLiteral("Question Menu"));
    m_listMenu->setAccessibleName(QStringLiteral("Question Menu"));
    m_listMenu->setAccessibleDescription(QStringLiteral("Menu with options for the current question"));
    m_listMenu->setTopmost(true);
    // The accessibility call waits until control is back in the event loop, after the constructor
    // has finished. Passing this as context drops the call if the pane goes first, and the
    // QPointer covers a menu deleted on its own.
    QPointer<clsVellCustomList> menu(m_listMenu);
    QTimer::singleShot(0, this, [menu]() {
        if (menu)
            menu->overrideDialogAccessibility();
    });
    m_listMenu->hide();
    m_listMenu->clearList();
    m_listMenu->addItem(MENU_DELETE_QUESTION_KEY, MENU_DELETE_QUESTION_LABEL, false, QString());
    // Delete is the only entry at build time and starts disabled, so opening the menu early offers
    // nothing that could be chosen.
    m_listMenu->setItemEnabled(MENU_DELETE_QUESTION_KEY, false);
    connect(m_listMenu, &clsVellCustomList::on_itemSelected, this, &clsResultContents::handleMenuItemSelected);
    connect(m_listMenu, &clsVellCustomListBase::on_lostFocus, this, &clsResultContents::handleMenuLostFocus);
    connect(m_listMenu, &clsVellCustomList::on_tabPressed, this, &clsResultContents::handleMenuTabPressed);
}

void clsResultContents::buildChartView()
{
    // Only feature type 1 lets the chart view hold the quiz panels. For the other quizzes the
    // feedback panel goes into the pane's own column, and the view is given null for both.
    const bool handPanels = m_quizFeatureType == 1;
    m_chartView =
        new clsVellChartView(this, handPanels ? m_quizFeedback : nullptr, handPanels ? m_quizAnswerKey : nullptr);
    auto *view = m_chartView;
    // The view reports to the pane through signals, each connected to a slot of its own. The pane
    // holds the header buttons and counters and the view does not, so a change in the view has to
    // travel this way to reach them.
    connect(view, &clsVellChartView::on_gradedChange, this, &clsResultContents::handleGradedChange);
    connect(view, &clsVellChartView::on_gradingChanged, this, &clsResultContents::handleGradingChanged);
    connect(view, &clsVellChartView::on_gradingApiReqConfirmed, this, &clsResultContents::handleGradingApiReqConfirmed);
    connect(view, &clsVellChartView::on_wordDuruvEnabled, this, &clsResultContents::handleEnableWordDuruv);
    connect(view, &clsVellChartView::on_wordDuruvDisplayed, this, &clsResultContents::handleWordDuruvDisplayed);
    connect(view, &clsVellChartView::on_individualResponsesEnabled, this,
            &clsResultContents::handleEnableIndividualResponses);
    connect(view, &clsVellChartView::on_individualResponsesDisplayed, this,
            &clsResultContents::handleIndividualResponsesDisplayed);
    connect(view, &clsVellChartView::on_quizAnswerKeyEnabled, this, &clsResultContents::handleEnableQuizAnswerKey);
    connect(view, &clsVellChartView::on_quizFeedbackEnabled, this, &clsResultContents::handleEnableQuizFeedback);
    connect(view, &clsVellChartView::on_quizAnswerKeyDisplayed, this, &clsResultContents::handleQuizAnswerKeyDisplayed);
    connect(view, &clsVellChartView::on_quizResponsesDisplayed, this, &clsResultContents::handleQuizResponsesDisplayed);
    connect(view, &clsVellChartView::on_quizFeedbackDisplayed, this, &clsResultContents::handleQuizFeedbackDisplayed);
    connect(view, &clsVellChartView::on_updatedCounts, this, &clsResultContents::handleUpdatedCounts);
    connect(view, &clsVellChartView::on_targetQuestionStart, this, &clsResultContents::handleTargetQuestionStart);
    connect(view, &clsVellChartView::on_resultsOverviewClicked, this, &clsResultContents::handleResultsOverviewClicked);
    connect(view, &clsVellChartView::on_changedAccordionResponseVisibility, this,
            &clsResultContents::handleAccordionResponseVisibilityChange);
    connect(view, &clsVellChartView::on_quizOtherCorrectBarClicked, this,
            &clsResultContents::handleQuizOtherCorrectBarClicked);
    connect(view, &clsVellChartView::on_addCorrectAnswerButtonClickedOnPollResults, this,
            &clsResultContents::handleAddCorrectAnswerButtonClickedOnPollResults);
    connect(view, &clsVellChartView::on_editCorrectAnswerButtonClickedOnPollResults, this,
            &clsResultContents::handleEditCorrectAnswerButtonClickedOnPollResults);
    connect(view, &clsVellChartView::on_deleteCorrectAnswerButtonClickedOnPollResults, this,
            &clsResultContents::handleDeleteCorrectAnswerButtonClickedOnPollResults);
    // The one connection in the other direction: the pane tells the view that target grading has
    // changed.
    connect(this, &clsResultContents::on_targetGradingChanged, view, &clsVellChartView::handleTargetGradingChanged);
}

void clsResultContents::buildCaseSensitivityRow()
{
    m_widgetCaseSensitivity = new QWidget(this);
    m_layoutCaseSensitivity = new QHBoxLayout(m_widgetCaseSensitivity);
    // The confidence header is created here, ahead of the other confidence widgets, because its
    // place is above the chart view. buildConfidenceRows() puts the contents in later.
    m_widgetConfidenceHeader = new QWidget(this);
    m_layoutConfidenceHeader = new QHBoxLayout(m_widgetConfidenceHeader);
    for (QHBoxLayout *row : {m_layoutCaseSensitivity, m_layoutConfidenceHeader}) {
        row->setSpacing(0);
        row->setContentsMargins(MARGIN_LAYOUT_LEFT_HEADER, MARGIN_LAYOUT_ABOVE_HEADER, MARGIN_LAYOUT_RIGHT_HEADER,
                                MARGIN_LAYOUT_BELOW_HEADER);
    }
    m_widgetCaseSensitivity->hide();
    m_layoutContent->addWidget(m_widgetCaseSensitivity);
    m_layoutContent->addWidget(m_widgetConfidenceHeader);

    // The label is a child of the row widget, so isVisible() on it is false while the row is
    // hidden. paintEvent() uses this to decide on the divider line.
    m_labelCaseSensitivity = new QLabel(STEM_CASE_SENSITIVITY_SETTING_LABEL, m_widgetCaseSensitivity);
    m_labelCaseSensitivity->setFont(m_fontSemiBold);
    m_labelCaseSensitivity->setStyleSheet(kResultContentsBlackLabel);
    m_labelCaseSensitivity->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
    m_labelCaseSensitivity->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_layoutCaseSensitivity->addWidget(m_labelCaseSensitivity, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_layoutCaseSensitivity->addSpacerItem(m_spacerCaseSensitivity);
    createCaseSensitivityCombo();
    m_layoutCaseSensitivity->addWidget(m_comboCaseSensitivity, 0, Qt::AlignLeft | Qt::AlignVCenter);
    m_layoutCaseSensitivity->addStretch();

    // Set up for polls and quizzes alike, unlike the feedback dialog, which the constructor
    // completes for a quiz only.
    m_dlgQuestionSettingRetry->setTitle(QStringLiteral("Unable to Change"));
    m_dlgQuestionSettingRetry->setContext(QStringLiteral("Unable to Change"));
    m_dlgQuestionSettingRetry->setDetails(QStringLiteral("You can try again."));
    connect(m_dlgQuestionSettingRetry, &dlgErrorRetryOnTop::on_clickedRetry, this,
            &clsResultContents::handleQuestionSettingRetryClikced);
    connect(m_dlgQuestionSettingRetry, &dlgErrorRetryOnTop::on_clickedCancel, this,
            &clsResultContents::handleQuestionSettingRetryCancelClicked);
}

void clsResultContents::createCaseSensitivityCombo()
{
    // Item 0 is made current before the signals are connected: nothing is applied.
    m_comboCaseSensitivity = new clsVellCustomCombo(resultContentsCourseToolbar(), false, m_widgetCaseSensitivity);
    m_comboCaseSensitivity->m_sizeHint =
        QSize(CASE_SENSITIVITY_CUSTOM_COMBO_WIDTH, CASE_SENSITIVITY_CUSTOM_COMBO_HEIGHT);
    // The order of adding fixes the index: No is item 0 and Yes is item 1. The call below that
    // selects 0 therefore starts the combo at No, and swapping these two lines would change the
    // default.
    m_comboCaseSensitivity->handleAddItem(STEM_CASE_SENSITIVITY_KEY_NO, STEM_CASE_SENSITIVITY_TEXT_NO);
    m_comboCaseSensitivity->handleAddItem(STEM_CASE_SENSITIVITY_KEY_YES, STEM_CASE_SENSITIVITY_TEXT_YES);
    m_comboCaseSensitivity->handleSetCurrent(0);
    m_comboCaseSensitivity->setAccessibleName(QStringLiteral("Case Sensitivity Selector"));
    m_comboCaseSensitivity->setListWidgetAccessibleName(QStringLiteral("Case Sensitivity"));
    // Tab moves from the word button in row 1 to this combo. The button must exist already, which
    // is one reason why the header rows are built first.
    setTabOrder(m_btnWordDuruv, m_comboCaseSensitivity);
    connect(m_comboCaseSensitivity, &clsVellCustomCombo::onSelectionChanged, this,
            &clsResultContents::handleQuestionCaseSensitivitySelectionChanged);
    connect(m_comboCaseSensitivity, &clsVellCustomCombo::onComboSelectionChanged, this,
            &clsResultContents::handleQuestionCaseSensitivityComboSelectionChanged);
}

void clsResultContents::buildAddCorrectAnswerRow()
{
    m_widgetAddCorrectAnswer = new QWidget(this);
    m_layoutAddCorrectAnswer = new QHBoxLayout(m_widgetAddCorrectAnswer);
    m_layoutAddCorrectAnswer->setSpacing(0);
    m_layoutAddCorrectAnswer->setContentsMargins(MARGIN_LAYOUT_LEFT_HEADER, MARGIN_LAYOUT_ABOVE_HEADER,
                                                 MARGIN_LAYOUT_RIGHT_HEADER, MARGIN_LAYOUT_BELOW_HEADER);
    m_btnAddCorrectAnswer = newViewButton(QStringLiteral("confidence-details"), QStringLiteral("overview"),
                                          QStringLiteral("Add Correct Answer"), SIZE_CONFIDENCE_DETAILS_WIDTH,
                                          SIZE_CONFIDENCE_DETAILS_HEIGHT, true, false);
    // newViewButton() makes the button a child of the pane; moving it to the row widget lets it be
    // shown and hidden with the row.
    m_btnAddCorrectAnswer->setParent(m_widgetAddCorrectAnswer);
    m_btnAddCorrectAnswer->setActive(true);
    // newViewButton() hides its buttons and setParent() hides a widget too, so the button needs
    // its own show(). The row itself is hidden below, which still keeps the button off the screen
    // until the row appears.
    m_btnAddCorrectAnswer->show();
    m_layoutAddCorrectAnswer->addWidget(m_btnAddCorrectAnswer);
    m_layoutAddCorrectAnswer->addSpacerItem(m_spacerAddCorrectAnswer);
    m_widgetAddCorrectAnswer->hide();
}

void clsResultContents::buildDataTable()
{
    m_dataTable = new ClsDataTable(this);
    m_dataTable->setHeaders({QStringLiteral("Answer"), QStringLiteral("Responses"), QStringLiteral("Percentage"),
                             QStringLiteral("Correct")});
    // Column 0 is "Answer", so the table starts in ascending order of the answers. The headers are
    // set first; reordering them would change which column this number means.
    m_dataTable->sortByColumn(0, Qt::AscendingOrder);
    m_dataTable->setAccessibleName(QStringLiteral("Question Results Data Table"));
    m_dataTable->setAccessibleDescription(
        QStringLiteral("Tab or arrow keys navigate Answer, Responses, Percentage, and Correct columns. Press Enter on "
                       "a column header to sort."));
    // A hidden widget takes no room in a layout, so the table can stay in the column below the
    // chart view without leaving a gap.
    m_dataTable->hide();
    m_layoutContent->addWidget(m_dataTable);
}

void clsResultContents::buildConfidenceRows()
{
    m_widgetConfidenceRows = new QWidget(this);
    m_layoutConfidenceRows = new QHBoxLayout(m_widgetConfidenceRows);
    m_layoutConfidenceRows->setSpacing(0);
    m_layoutConfidenceRows->setContentsMargins(MARGIN_LAYOUT_LEFT_HEADER, MARGIN_LAYOUT_ABOVE_HEADER,
                                               MARGIN_LAYOUT_RIGHT_HEADER, MARGIN_LAYOUT_BELOW_HEADER);
    m_layoutContent->addWidget(m_widgetConfidenceRows);

    // Created with the pane as parent; adding them to the row layouts below moves each one to the
    // widget of its row.
    m_chartConfidenceHeader = new clsVellBarChart(this, false, false);
    m_chartConfidence = new clsVellBarChart(this, false, false);
    // Sets up both charts in spite of its name, so both must have been created by now.
    initConfidenceHeaderBarChart();

    // Header row: chart, value, description, spacer, back-to-question button.
    m_labelConfidenceHeaderValue = newRowLabel(m_fontBold, kResultContentsBlackLabel);
    m_labelConfidenceHeaderDesc = newRowLabel(m_fontRegular, kResultContentsBlackLabel);
    m_btnConfidenceQuestion =
        newViewButton(QStringLiteral("confidence-question"), QStringLiteral("individualresponses"),
                      QStringLiteral("Confidence Question"), SIZE_CONFIDENCE_QUESTION_WIDTH,
                      SIZE_CONFIDENCE_QUESTION_HEIGHT, true, false);
    m_btnConfidenceQuestion->setActive(true);
    connect(m_btnConfidenceQuestion, &QAbstractButton::clicked, this,
            &clsResultContents::handleConfidenceQuestionClicked);
    // This layout belongs to the header row above the chart view, while the layout filled further
    // down belongs to the last row of the column.
    m_layoutConfidenceHeader->addWidget(m_chartConfidenceHeader);
    m_layoutConfidenceHeader->addWidget(m_labelConfidenceHeaderValue);
    m_layoutConfidenceHeader->addWidget(m_labelConfidenceHeaderDesc);
    // The expanding spacer takes the free width and holds the button at the right edge. From here
    // on the layout owns the spacer, which is why the destructor leaves it alone.
    m_layoutConfidenceHeader->addSpacerItem(m_spacerConfidenceHeader);
    m_layoutConfidenceHeader->addWidget(m_btnConfidenceQuestion);

    // Rows: chart, value, description, countdown, no-answer, spacer, details.
    m_labelConfidenceValue = newRowLabel(m_fontBold, kResultContentsBlackLabel);
    m_labelConfidenceDesc = newRowLabel(m_fontRegular, kResultContentsBlackLabel);
    m_labelConfidenceCountdown = newRowLabel(m_fontSubtitle, kResultContentsBlackLabel);
    m_labelConfidenceNoAnswer = newRowLabel(m_fontSubtitle, kResultContentsGreyLabel);
    m_btnConfidenceDetails = newViewButton(QStringLiteral("confidence-details"), QStringLiteral("overview"),
                                           QStringLiteral("Confidence Details"), SIZE_CONFIDENCE_DETAILS_WIDTH,
                                           SIZE_CONFIDENCE_DETAILS_HEIGHT, true, false);
    m_btnConfidenceDetails->setActive(true);
    connect(m_btnConfidenceDetails, &QAbstractButton::clicked, this,
            &clsResultContents::handleConfidenceDetailsClicked);
    m_layoutConfidenceRows->addWidget(m_chartConfidence);
    // The labels follow each other without spacing, so any gap between them has to come from the
    // texts themselves.
    for (QLabel *label :
         {m_labelConfidenceValue, m_labelConfidenceDesc, m_labelConfidenceCountdown, m_labelConfidenceNoAnswer})
        m_layoutConfidenceRows->addWidget(label);
    m_layoutConfidenceRows->addSpacerItem(m_spacerConfidenceRows);
    m_layoutConfidenceRows->addWidget(m_btnConfidenceDetails);
}

void clsResultContents::initConfidenceHeaderBarChart()
{
    // The header chart and the row chart get identical settings, so that both look the same
    // wherever the confidence value appears.
    for (clsVellBarChart *chart : {m_chartConfidenceHeader, m_chartConfidence}) {
        chart->setMaximumHeight(30);
        chart->setMinimumWidth(67);
        // Fixed in both directions: the row cannot stretch the chart, and extra width goes to the
        // spacer instead.
        chart->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        chart->setChartType(VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL);
        chart->hide();
        // Header, top line, scroll bar and correct badge are switched off, which leaves little
        // more than the one bar in a space 30 pixels high.
        chart->m_showHeader = false;
        chart->hideToMakeCorrectHeader();
        chart->m_scrollBarEnabled = false;
        chart->m_showTopLine = false;
        chart->m_showCorrectBadge = false;
        // Made inside the loop so that each chart has a bar of its own; a count set on one bar
        // leaves the other chart as it was.
        auto *bar = new clsVellBarData(false, this);
        bar->setDatatype(clsVellBarData::DATATYPE_COUNT);
        bar->setSelection(clsVellBarData::SELECTION_UNGRADED, clsVellBarData::PREFERRED_NA);
        bar->m_label = CONFIDENCE_BAR_LABEL;
        bar->setCount(0);
        chart->addBar(bar);
        // The sum is set by hand and not derived from the single bar, whose count is 0 at this
        // point.
        chart->setBarValueSum(3);
        chart->disableGrading();
    }
}

void clsResultContents::paintEvent(QPaintEvent *event)
{
    // Painting can come before a question is set. The pane then draws no divider lines, and the
    // question type below is never read through a null pointer.
    if (!m_questionData) {
        qCWarning(qxCategory) << "clsResultContents::"
                              << "paintEvent"
                              << "paint w/o question data";
        QWidget::paintEvent(event);
        return;
    }
    const int type = m_questionData->getQuestionType();
    const bool confidence = m_questionData->m_isConfidenceRatingEnabled;
    // Without a main window the feature counts as switched on.
    const bool stem = !IMainWindow::g_singleton || IMainWindow::g_singleton->getStemSupportFeatureFlag();
    QPainter painter(this);
    painter.setPen(m_penDivider);
    const int right = width();
    // Three cases call for a line under the header rows: a confidence question whose header row is
    // visible, a POLL_QUESTION_SA question whose case-sensitivity label is visible while the
    // feature is on, and any target question. With the feature off, such an SA question gets the
    // line only through the confidence case.
    if ((confidence && m_widgetConfidenceHeader->isVisible())
        || (stem && type == clsQuestionTypes::POLL_QUESTION_SA && m_labelCaseSensitivity->isVisible())
        || type == clsQuestionTypes::POLL_QUESTION_TARGET) {
        // QRect::bottom() is the last pixel row inside the rect, not the one after it: a row
        // starting at 40 with a height of 20 gives 59. The line runs across the full width and
        // ignores the layout margins.
        const int y = m_layoutHeaderRow2->geometry().bottom();
        painter.drawLine(0, y, right, y);
    }
    if (confidence) {
        // Depends on the question alone, so unlike the line above it is drawn even while the
        // confidence header row is hidden.
        const int y = m_chartView->geometry().bottom();
        painter.drawLine(0, y, right, y);
    }
    if (m_isQuiz && m_quizFeatureType == 1) {
        // Sets the header rows apart from the chart view, which holds the quiz panels for this
        // feature type.
        const int y = m_chartView->geometry().top();
        painter.drawLine(0, y, right, y);
    }
    // The painter has to be ended before the base class runs, because only one painter may be
    // active on a widget at a time.
    painter.end();
    QWidget::paintEvent(event);
}

// pos() is relative to the parent, and mapToParent() carries it one level further up: a pane at
// (10, 40) inside a parent at (5, 30) gets the offset (15, 70). Without a parent, pos() is used as
// it is.
void clsResultContents::resizeEvent(QResizeEvent *event)
{
    // The view buttons place their tooltips relative to the window that holds the pane.
    const QPoint offset = parentWidget() ? parentWidget()->mapToParent(pos()) : pos();
    // The seven view buttons of row 1. Menu, badges and the buttons of the lower rows are left
    // out; another view button in the header has to be added here to get its offset.
    for (clsSvgActionButton *button : {m_btnBarChart, m_btnWordDuruv, m_btnOverview, m_btnIndividualResponses,
                                       m_btnQuizAnswerKey, m_btnQuizResponses, m_btnQuizFeedback})
        button->m_tooltipOffset = offset;
    QWidget::resizeEvent(event);
}
