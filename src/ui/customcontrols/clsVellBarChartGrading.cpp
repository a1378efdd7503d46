/*
 * Passes clicks, edits and answer-key changes from the bar widgets on to m_grading, and turns that
 * object's signals back into the chart's own signals, repaints and screen-reader announcements.
 * The grading works on records, so a widget is reduced to its record on the way in and looked up
 * again by record on the way back. Handlers that can change what the horizontal rows show follow
 * up with recalcSizesHorizontal. A poll key change takes two steps: the row is regraded and kept
 * in m_answerKeyHorizontalBar, and the later status of the request settles it.
 */
#include "ui/customcontrols/clsVellBarChart.h"

#include "platforms/AccessibilityHelper.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"
#include "ui/customcontrols/clsVellBarChartVerticalBar.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QAccessible>
#include <QTimer>

// The chart's side of grading by clicks and of the answer keys: its bar
// widgets' slots, the screen-reader announcement, the rows the grading works
// on, and the rows of a poll key change awaiting the cloud's confirmation.
// What a click grades is BarChartGrading's.

void clsVellBarChart::setCaseSensitive(bool caseSensitive)
{
    // Stored only: rows already graded stay as they are, and the new value reaches the grading
    // through the next gradingSettings().
    m_isShortAnswerCaseSensitive = caseSensitive;
    qCDebug(qxCategory) << "setCaseSensitive"
                        << "after update. m_isShortAnswerCaseSensitive: " << m_isShortAnswerCaseSensitive;
}

// Run this once per chart. The connections are made without Qt::UniqueConnection, so a second run
// would deliver every grading signal twice.
void clsVellBarChart::connectGrading()
{
    connect(&m_grading, &BarChartGrading::gradingChanged, this, &clsVellBarChart::on_gradingChanged);
    connect(&m_grading, &BarChartGrading::preferredChanged, this, &clsVellBarChart::on_preferredChanged);
    connect(&m_grading, &BarChartGrading::preferredCorrectNotSet, this, &clsVellBarChart::on_preferredCorrectNotSet);
    connect(&m_grading, &BarChartGrading::quizOtherBarClicked, this, &clsVellBarChart::on_quizOtherBarClicked);
    connect(&m_grading, &BarChartGrading::accordionOpen, this, &clsVellBarChart::on_accordionOpen);
    connect(&m_grading, &BarChartGrading::accordionClosed, this, &clsVellBarChart::on_accordionClosed);
    // qOverload<> picks the update() without arguments among QWidget's overloads.
    connect(&m_grading, &BarChartGrading::repaintWanted, this, qOverload<>(&QWidget::update));
    // The signal carries a record, so its bar is looked up when the signal arrives; if no bar
    // shows the record, announceGradingChange gets null and says nothing.
    connect(&m_grading, &BarChartGrading::gradeAnnounced, this,
            [this](clsVellBarData *record, bool isCorrect, int correctCount) {
                announceGradingChange(barWidgetOf(record), isCorrect, correctCount);
            });
    // The chart is the timer's context object, so a resend still waiting when the chart is
    // destroyed is dropped. The handler looks at m_deletedAnswerKeyHorizontalBar when the timer
    // fires, not when it is set.
    connect(&m_grading, &BarChartGrading::deletedKeyResendDue, this, [this] {
        QTimer::singleShot(m_deletePollAnswerKeyDelayMs, this, &clsVellBarChart::handleDeleteHBarForPollAnswerKey);
    });
}

// ---- The rows the grading works on

BarChartGrading::Layout clsVellBarChart::gradingLayout() const
{
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_VERTICAL:
        return BarChartGrading::Layout::Vertical;
    case VellChartKinds::DISPLAY_HORIZONTAL:
        return BarChartGrading::Layout::Horizontal;
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        return BarChartGrading::Layout::HorizontalNoTopLabel;
    default:
        return BarChartGrading::Layout::Unknown;
    }
}

// A snapshot of the chart's members at the time of the call; a later change to the question type
// or response type needs a fresh one.
BarChartGrading::Settings clsVellBarChart::gradingSettings() const
{
    BarChartGrading::Settings settings;
    settings.questionType = m_questionType;
    settings.shortAnswerCaseSensitive = m_isShortAnswerCaseSensitive;
    settings.anonymous = m_responseType == RESPONSE_ANONYMOUS;
    // Without a main window the feature counts as switched on.
    settings.saCaseSensitivityFeature =
        IMainWindow::g_singleton ? IMainWindow::g_singleton->getSaCaseSensitivityFeatureFlag() : true;
    return settings;
}

namespace {

// Keeps positions: entry i belongs to bar i, and a null bar gives a null entry instead of being
// skipped. Users of the list have to expect nulls.
template <class Bar>
QList<clsVellBarData *> chartRecordsOf(const QList<Bar *> &bars)
{
    QList<clsVellBarData *> records;
    records.reserve(bars.size());
    for (Bar *bar : bars)
        records << (bar ? bar->data() : nullptr);
    return records;
}

} // namespace

QList<clsVellBarData *> clsVellBarChart::verticalRecords() const
{
    return chartRecordsOf(m_verticalBars);
}

QList<clsVellBarData *> clsVellBarChart::horizontalRecords() const
{
    return chartRecordsOf(m_horizontalBars);
}

int clsVellBarChart::gradedBarCount() const
{
    return m_barCount;
}

// Another record under the answer; the edited key row itself may sit in the map too.
bool clsVellBarChart::hasLabelBesides(const clsVellBarData *record, const QString &label, Qt::CaseSensitivity cs) const
{
    // Walks the whole map because a lookup by key cannot ignore case: with Qt::CaseInsensitive,
    // "Paris" is found under "paris". The text compared is the map's key, not the label in the
    // record.
    for (auto it = m_barDataMap.cbegin(); it != m_barDataMap.cend(); ++it) {
        if (it.value() != record && QString::compare(it.key(), label, cs) == 0)
            return true;
    }
    return false;
}

void clsVellBarChart::setGraded(bool graded)
{
    setResponseType(graded ? RESPONSE_GRADED : RESPONSE_UNGRADED);
}

void clsVellBarChart::addKeyRow(clsVellBarData *record)
{
    addBar(record);
}

void clsVellBarChart::removeRow(clsVellBarData *record)
{
    removeHBar(findOtherBar(record));
}

// The false fills a parameter the callee does not read. A record without a row gives a null bar,
// which the callee logs and drops.
void clsVellBarChart::regradePollKeyRow(clsVellBarData *keyRecord, bool isIgnoreApiError, bool isDelete)
{
    handleHBarClickForPollAnswerKeyBeforeSendingApiReq(findOtherBar(keyRecord), false, isIgnoreApiError, isDelete);
}

// Searches the vertical bars first, then the horizontal ones. Pass a real record: null would match
// the first bar that has none.
QWidget *clsVellBarChart::barWidgetOf(const clsVellBarData *record) const
{
    for (clsVellBarChartVerticalBar *bar : m_verticalBars) {
        if (bar && bar->data() == record)
            return bar;
    }
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        if (bar && bar->data() == record)
            return bar;
    }
    return nullptr;
}

// ---- Grading by clicks

void clsVellBarChart::announceGradingChange(QWidget *widget, bool isCorrect, int correctCount)
{
    // Without an active accessibility client there is nobody to announce to, so the text is not
    // even chosen.
    if (!widget || !QAccessible::isActive())
        return;
    // A row that is no longer correct counts as incorrect only while other correct answers remain:
    // correctCount 1 announces "incorrect", correctCount 0 announces "ungraded".
    const QString &text = isCorrect          ? TEXT_ANNOUNCE_MARKED_CORRECT
                          : correctCount > 0 ? TEXT_ANNOUNCE_MARKED_INCORRECT
                                             : TEXT_ANNOUNCE_MARKED_UNGRADED;
    qCDebug(qxCategory) << "announceGradingChange"
                        << "Announcing:" << text;
    AccessibilityHelper::announceToScreenReader(text);
}

void clsVellBarChart::handleBarSelection(clsVellBarData::GRADESELECTION_t selection)
{
    qCDebug(qxCategory) << "handleBarSelection" << selection;
}

void clsVellBarChart::handleBarClick(clsVellBarChartVerticalBar *verticalBar)
{
    m_grading.clickVertical(verticalBar ? verticalBar->data() : nullptr);
}

void clsVellBarChart::handleHBarClickFromUser(clsVellBarChartHorizontalBar *horizontalBar)
{
    handleHBarClick(horizontalBar, true);
}

// isFromUser tells the grading a real click (true) from the one handleEditTextChanged makes after
// typing (false). Rows are measured again only when clickRow returns true.
void clsVellBarChart::handleHBarClick(clsVellBarChartHorizontalBar *horizontalBar, bool isFromUser)
{
    if (!horizontalBar) {
        qCDebug(qxCategory) << "handleHBarClick"
                            << "Unexpected NULL horizontalBar";
        return;
    }
    if (m_grading.clickRow(horizontalBar->data(), isFromUser))
        recalcSizesHorizontal(size(), false);
}

void clsVellBarChart::handleAccordionOpen(clsVellBarChartHorizontalBar *)
{
    emit on_accordionOpen();
}

void clsVellBarChart::handleAccordionClosed(clsVellBarChartHorizontalBar *)
{
    emit on_accordionClosed();
}

void clsVellBarChart::handleHBarTogglePreferred(clsVellBarChartHorizontalBar *horizontalBar)
{
    m_grading.togglePreferred(horizontalBar ? horizontalBar->data() : nullptr);
}

void clsVellBarChart::handlePreferredChanged(clsVellBarData *barData)
{
    emit on_preferredChanged(barData, nullptr);
}

// Runs in a fixed order: sizes, signal, label map, grading. The grading comes last so that it
// meets a map that already knows the edited text.
void clsVellBarChart::handleEditTextChanged(clsVellBarData *barData)
{
    if (!barData) {
        qCCritical(qxCategory) << "handleEditTextChanged"
                               << "unexpected null";
        return;
    }
    qCDebug(qxCategory) << "handleEditTextChanged"
                        << "recalculating sizes for" << barData->getLabel();
    recalcSizesHorizontal(size(), false);
    emit on_editTextChanged(barData);
    updateBarDataMap(barData);
    // An emptied answer has nothing to grade, so it stops here, after the signal and the map
    // update.
    if (barData->getLabel().isEmpty())
        return;
    clsVellBarChartHorizontalBar *bar = findOtherBar(barData);
    if (!bar) {
        qCCritical(qxCategory) << "handleEditTextChanged"
                               << "failed to find" << barData->getLabel();
        return;
    }
    // A typed answer is graded as if its row had been clicked; a row that is already correct is
    // left alone.
    if (!barData->isCorrect())
        handleHBarClick(bar, false);
}

// Ends editing on the "Other" rows of the plain horizontal display; other display types return at
// once. A row whose editor was never made ignores the call.
void clsVellBarChart::finishEditing()
{
    if (m_displayType != VellChartKinds::DISPLAY_HORIZONTAL)
        return;
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        if (bar && bar->data() && bar->data()->isOther())
            bar->finishEditing(false);
    }
}

void clsVellBarChart::setCorrectAnswerList(QList<QString> list)
{
    m_grading.setCorrectAnswerList(list);
}

void clsVellBarChart::closeAccordionOnPartiallyCorrectBar()
{
    m_grading.closeAccordionOn(BarChartGrading::MA_PARTIALLY_CORRECT_LABEL);
}

void clsVellBarChart::closeAccordionOnIncorrectBar()
{
    m_grading.closeAccordionOn(BarChartGrading::MA_INCORRECT_LABEL);
}

// ---- Answer keys

void clsVellBarChart::handleAddCorrectAnswerClickedOnPollResults()
{
    qCDebug(qxCategory) << "handleAddCorrectAnswerClickedOnPollResults";
    emit on_addCorrectAnswerButtonClickedOnPollResults();
}

// The answer is passed on by reference, so a directly connected slot can alter the caller's
// string. Only its length is logged.
void clsVellBarChart::handleEditCorrectAnswerClickedOnPollResults(QString &answer)
{
    qCDebug(qxCategory) << "handleEditCorrectAnswerClickedOnPollResults, answer length" << answer.size();
    emit on_editCorrectAnswerButtonClickedOnPollResults(answer);
}

clsVellBarData *clsVellBarChart::getOtherBarData() const
{
    return m_grading.getOtherBarData();
}

void clsVellBarChart::removeOldAnswerKeyForQuiz(QString oldAnswerKey)
{
    m_grading.removeOldAnswerKeyForQuiz(oldAnswerKey);
    recalcSizesHorizontal(size(), false);
}

// Sizes follow only when the grading returns true, whereas removeOldAnswerKeyForQuiz measures the
// rows again each time.
void clsVellBarChart::addNewAnswerKeyForQuiz(QString newAnswerKey)
{
    if (m_grading.addNewAnswerKeyForQuiz(newAnswerKey))
        recalcSizesHorizontal(size(), false);
}

void clsVellBarChart::removeOldAnswerKeyForPoll(QString oldAnswerKey)
{
    m_grading.removeOldAnswerKeyForPoll(oldAnswerKey);
}

void clsVellBarChart::addNewAnswerKeyForPoll(QString newAnswerKey, QString oldAnswerKey)
{
    m_grading.addNewAnswerKeyForPoll(newAnswerKey, oldAnswerKey);
}

// First step of a poll key change: notes which row awaits the result, then regrades it ahead of
// the request. The record has to be a poll key's, or the grading is left untouched.
void clsVellBarChart::handleHBarClickForPollAnswerKeyBeforeSendingApiReq(clsVellBarChartHorizontalBar *horizontalBar,
                                                                         bool, bool isIgnoreApiError, bool isDelete)
{
    if (!horizontalBar) {
        qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyBeforeSendingApiReq"
                            << "Unexpected NULL horizontalBar";
        return;
    }
    // With isIgnoreApiError nothing is left pending, so a status that arrives later finds null and
    // is ignored.
    m_answerKeyHorizontalBar = isIgnoreApiError ? nullptr : horizontalBar;
    if (!BarChartGrading::isPollKeyRecord(horizontalBar->data()))
        return;
    // Remembers the deleted row for handleDeleteHBarForPollAnswerKey; in an anonymous poll nothing
    // is remembered, so this deletion sets up no resend.
    if (isDelete && m_responseType != RESPONSE_ANONYMOUS)
        m_deletedAnswerKeyHorizontalBar = horizontalBar;
    m_grading.regradeBeforeSave(horizontalBar->data(), isDelete);
}

void clsVellBarChart::handleDeleteHBarForPollAnswerKey()
{
    if (!m_deletedAnswerKeyHorizontalBar)
        return;
    qCDebug(qxCategory) << "handleDeleteHBarForPollAnswerKey"
                        << "sending the deleted key again";
    // Goes out with isDelete false, as an ordinary change, and makes the row pending again so that
    // the next status settles it.
    handleHBarClickForPollAnswerKeyBeforeSendingApiReq(m_deletedAnswerKeyHorizontalBar, false, false, false);
}

// Second step of a poll key change. When settleAfterSave returns false the row stays pending, and
// a later status can still settle it.
void clsVellBarChart::handleHBarClickForPollAnswerKeyAfterApiReqConfirmed(int status)
{
    clsVellBarChartHorizontalBar *pending = m_answerKeyHorizontalBar;
    if (!pending) {
        qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyAfterApiReqConfirmed"
                            << "NULL m_answerKeyHorizontalBar";
        return;
    }
    if (!BarChartGrading::isPollKeyRecord(pending->data()))
        return;
    if (m_grading.settleAfterSave(pending->data(), status))
        m_answerKeyHorizontalBar = nullptr;
}

// The grading can refuse by returning false, and then neither the row nor the listeners hear of
// it. The signal comes last, so a listener that reports a status at once already finds the row
// pending.
void clsVellBarChart::handleDeleteCorrectAnswerClickedOnPollResults(clsVellBarChartHorizontalBar *horizontalBar)
{
    qCDebug(qxCategory) << "handleDeleteCorrectAnswerClickedOnPollResults";
    if (!m_grading.deletePollKey())
        return;
    handleHBarClickForPollAnswerKeyBeforeSendingApiReq(horizontalBar, false, false, true);
    emit on_deleteCorrectAnswerButtonClickedOnPollResults();
}
