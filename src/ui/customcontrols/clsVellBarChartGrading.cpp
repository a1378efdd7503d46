#include "ui/customcontrols/clsVellBarChart.h"

#include "platforms/AccessibilityHelper.h"
#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"
#include "ui/customcontrols/clsVellBarChartVerticalBar.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QAccessible>
#include <QTimer>

#include <algorithm>

// Grading by clicks, the best answer, the multiple-answer header charts and
// the answer keys of quizzes and polls.

namespace {

const char *chartBoolText(bool b)
{
    return b ? "true" : "false";
}

} // namespace

void clsVellBarChart::setCaseSensitive(bool caseSensitive)
{
    m_isShortAnswerCaseSensitive = caseSensitive;
    qCDebug(qxCategory) << "setCaseSensitive" << "after update. m_isShortAnswerCaseSensitive: "
                        << chartBoolText(m_isShortAnswerCaseSensitive);
}

// ---- Grading and answer keys

void clsVellBarChart::handleAddCorrectAnswerClickedOnPollResults()
{
    qCDebug(qxCategory) << "handleAddCorrectAnswerClickedOnPollResults";
    emit on_addCorrectAnswerButtonClickedOnPollResults();
}

void clsVellBarChart::handleEditCorrectAnswerClickedOnPollResults(QString &answer)
{
    qCDebug(qxCategory) << "handleEditCorrectAnswerClickedOnPollResults" << answer;
    emit on_editCorrectAnswerButtonClickedOnPollResults(answer);
}

// ---- Grading by clicks

namespace {

// Labels of the chart view's three multiple-answer header charts.
const QString kChartMaCorrectLabel = QStringLiteral("Correct");
const QString kChartMaPartiallyCorrectLabel = QStringLiteral("Partially Correct");
const QString kChartMaIncorrectLabel = QStringLiteral("Incorrect");

void chartAppendOnce(QStringList &list, const QString &label)
{
    if (!list.contains(label))
        list.append(label);
}

// A bar that is not correct becomes incorrect; true when it was re-set.
bool chartMarkIncorrectUnlessCorrect(clsVellBarData *data, QStringList &barsAffected)
{
    if (data->isCorrect())
        return false;
    data->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
    chartAppendOnce(barsAffected, data->getLabel());
    return true;
}

template <class Bar>
void chartSetAllUngraded(const QList<Bar *> &bars, QStringList &barsAffected)
{
    for (Bar *bar : bars) {
        clsVellBarData *data = bar ? bar->data() : nullptr;
        if (!data)
            continue;
        data->setSelection(clsVellBarData::SELECTION_UNGRADED, clsVellBarData::PREFERRED_NA);
        chartAppendOnce(barsAffected, data->getLabel());
    }
}

bool chartSaCaseSensitivityFlag()
{
    return IMainWindow::g_singleton ? IMainWindow::g_singleton->getSaCaseSensitivityFeatureFlag() : true;
}

} // namespace

void clsVellBarChart::emitGradingChange(const GradingChange &c)
{
    emit on_gradingChanged(c.barsAffected, c.totalBars, c.correctBars, c.triggerAnswerList, c.isTriggerCorrectList,
                           c.otherAnswer, c.isOtherCorrect, c.isOther, c.isRevert, c.isDelete);
}

void clsVellBarChart::normaliseToUngraded(QStringList &barsAffected)
{
    setResponseType(RESPONSE_UNGRADED);
    if (m_displayType == VellChartKinds::DISPLAY_VERTICAL)
        chartSetAllUngraded(m_verticalBars, barsAffected);
    else
        chartSetAllUngraded(m_horizontalBars, barsAffected);
}

QString clsVellBarChart::joinedCorrectVerticalLabels() const
{
    QString joined;
    for (clsVellBarChartVerticalBar *bar : m_verticalBars) {
        if (bar && bar->data() && bar->data()->isCorrect())
            joined += bar->data()->getLabel();
    }
    return joined;
}

int clsVellBarChart::countCorrectHBars(int *preferredYes) const
{
    int correct = 0;
    int preferred = 0;
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        clsVellBarData *data = bar ? bar->data() : nullptr;
        if (!data || !data->isCorrect())
            continue;
        ++correct;
        if (data->getPreferred() == clsVellBarData::PREFERRED_YES)
            ++preferred;
    }
    if (preferredYes)
        *preferredYes = preferred;
    return correct;
}

clsVellBarChart::HBarTally
clsVellBarChart::tallyHorizontalBars(const std::function<bool(const clsVellBarData *)> &otherCounts) const
{
    HBarTally tally;
    tally.totalBars = m_barCount;
    for (int i = 0; i < m_horizontalBars.size(); ++i) {
        clsVellBarData *data = m_horizontalBars[i] ? m_horizontalBars[i]->data() : nullptr;
        if (!data)
            continue;
        if (data->isOther() && data->getLabel().isEmpty()) {
            if (!data->isCorrect()) {
                --tally.totalBars;
                continue;
            }
            qCWarning(qxCategory) << "tallyHorizontalBars" << "undefined other marked correct";
        }
        if (!data->isCorrect() || (data->isOther() && !otherCounts(data)))
            continue;
        ++tally.correctBars;
        if (tally.preferredIndex < 0 && data->getPreferred() == clsVellBarData::PREFERRED_YES)
            tally.preferredIndex = i;
    }
    return tally;
}

void clsVellBarChart::announceGradingChange(QWidget *widget, bool isCorrect, int correctCount)
{
    if (!widget || !QAccessible::isActive())
        return;
    const QString &text = isCorrect          ? TEXT_ANNOUNCE_MARKED_CORRECT
                          : correctCount > 0 ? TEXT_ANNOUNCE_MARKED_INCORRECT
                                             : TEXT_ANNOUNCE_MARKED_UNGRADED;
    qCDebug(qxCategory) << "announceGradingChange" << "Announcing:" << text;
    AccessibilityHelper::announceToScreenReader(text);
}

void clsVellBarChart::handleBarSelection(clsVellBarData::GRADESELECTION_t selection)
{
    qCDebug(qxCategory) << "handleBarSelection" << selection;
}

void clsVellBarChart::handleBarClick(clsVellBarChartVerticalBar *verticalBar)
{
    clsVellBarData *data = verticalBar ? verticalBar->data() : nullptr;
    if (!data) {
        qCCritical(qxCategory) << "handleBarClick" << "null data";
        return;
    }
    const QString label = data->getLabel();
    const bool wasCorrect = data->isCorrect();
    const bool isMultipleAnswer = m_questionType == clsQuestionTypes::POLL_QUESTION_MA;
    GradingChange change;
    change.isOther = data->isOther();
    if (data->isOther()) {
        change.otherAnswer = label;
        change.isOtherCorrect = !wasCorrect;
    } else if (isMultipleAnswer) {
        // The combination graded so far stops being the correct one.
        const QString before = joinedCorrectVerticalLabels();
        if (!before.isEmpty()) {
            change.triggerAnswerList << before;
            change.isTriggerCorrectList << false;
        }
    } else {
        change.triggerAnswerList << label;
        change.isTriggerCorrectList << !wasCorrect;
    }
    if (m_responseType == RESPONSE_ANONYMOUS) {
        qCWarning(qxCategory) << "handleBarClick" << "ignoring click, anon";
        return;
    }

    if (wasCorrect) {
        data->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
    } else {
        data->setCorrect();
        data->setPreferred(clsVellBarData::PREFERRED_NA);
    }
    change.barsAffected << label;

    change.correctBars = static_cast<int>(std::count_if(m_verticalBars.cbegin(), m_verticalBars.cend(),
                                                        [](clsVellBarChartVerticalBar *bar) {
                                                            return bar && bar->data() && bar->data()->isCorrect();
                                                        }));
    announceGradingChange(verticalBar, !wasCorrect, change.correctBars);
    if (change.correctBars == 0) {
        normaliseToUngraded(change.barsAffected);
    } else {
        setResponseType(RESPONSE_GRADED);
        for (clsVellBarChartVerticalBar *bar : m_verticalBars) {
            if (bar && bar->data())
                chartMarkIncorrectUnlessCorrect(bar->data(), change.barsAffected);
        }
    }
    update();

    if (isMultipleAnswer) {
        const QString after = joinedCorrectVerticalLabels();
        if (!after.isEmpty()) {
            change.triggerAnswerList << after;
            change.isTriggerCorrectList << true;
        }
    }
    change.totalBars = m_barCount;
    emitGradingChange(change);
}

void clsVellBarChart::handleHBarClickFromUser(clsVellBarChartHorizontalBar *horizontalBar)
{
    handleHBarClick(horizontalBar, true);
}

// A user click on the key of a poll removes the key; true when nothing else is to be done.
bool clsVellBarChart::handleUserClickOnAnswerKey(clsVellBarData *barData)
{
    if (barData->m_isQuiz) {
        if (barData->isOther() && barData->isCorrect())
            emit on_quizOtherBarClicked();
        return false;
    }
    if (!barData->isCorrect())
        return false;
    clsVellBarData *other = getOtherBarData();
    if (!other)
        return false;
    const Qt::CaseSensitivity cs = isAnswerMatchExact() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (QString::compare(barData->getLabel(), other->getLabel(), cs) != 0)
        return false;
    removeOldAnswerKeyForPoll(other->getLabel());
    return true;
}

// Toggles the clicked row; true when a quiz key row nobody chose is to be removed afterwards.
bool clsVellBarChart::toggleClickedHBar(clsVellBarData *barData, GradingChange &change)
{
    bool removeAfter = false;
    if (barData->isCorrect()) {
        barData->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
        if (barData->isOther()) {
            if (!barData->m_isQuiz) {
                qCDebug(qxCategory) << "handleHBarClick" << "blanking other as it is marked incorrect";
                barData->m_label.clear();
            } else if (barData->m_count > 0) {
                barData->m_isOther = false;
            } else {
                removeAfter = true;
            }
        }
    } else {
        int preferredYes = 0;
        const int correct = countCorrectHBars(&preferredYes);
        barData->setCorrect();
        if (correct >= 1 && preferredYes >= 1) {
            barData->setPreferred(clsVellBarData::PREFERRED_NOT);
            emit on_preferredChanged(barData, nullptr);
        } else {
            barData->setPreferred(clsVellBarData::PREFERRED_NA);
        }
    }
    change.barsAffected << barData->getLabel();
    return removeAfter;
}

namespace {

// A correct answer sent again: a student answer not listed yet, else as the instructor answer.
void chartResendCorrect(const clsVellBarData *data, QStringList &triggers, QList<bool> &corrects,
                        QString &otherAnswer, bool &isOther, bool &isOtherCorrect)
{
    if (!data->isOther() && !triggers.contains(data->getLabel())) {
        triggers << data->getLabel();
        corrects << true;
        return;
    }
    otherAnswer = data->getLabel();
    isOther = true;
    isOtherCorrect = true;
}

} // namespace

void clsVellBarChart::walkGradedHBars(const HBarTally &tally, GradingChange &c)
{
    const bool saCaseSensitivity = chartSaCaseSensitivityFlag() && m_questionType == clsQuestionTypes::POLL_QUESTION_SA;
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        clsVellBarData *d = bar ? bar->data() : nullptr;
        if (!d || chartMarkIncorrectUnlessCorrect(d, c.barsAffected))
            continue;
        if (tally.correctBars == 1) {
            if (d->getPreferred() == clsVellBarData::PREFERRED_YES) {
                chartResendCorrect(d, c.triggerAnswerList, c.isTriggerCorrectList, c.otherAnswer, c.isOther,
                                   c.isOtherCorrect);
            } else if (saCaseSensitivity) {
                if (!d->isOther()) {
                    if (!c.triggerAnswerList.contains(d->getLabel())) {
                        c.triggerAnswerList << d->getLabel();
                        c.isTriggerCorrectList << true;
                    }
                } else {
                    c.otherAnswer = d->getLabel();
                    c.isOther = true;
                    c.isOtherCorrect = true;
                }
            }
            d->setPreferred(clsVellBarData::PREFERRED_NA);
        } else if (tally.preferredIndex < 0 && d->getPreferred() == clsVellBarData::PREFERRED_YES) {
            chartResendCorrect(d, c.triggerAnswerList, c.isTriggerCorrectList, c.otherAnswer, c.isOther,
                               c.isOtherCorrect);
        }
    }
}

// The instructor answer travels as otherAnswer, never among the student answers.
void clsVellBarChart::moveInstructorAnswerOutOfTriggers(bool isQuiz, GradingChange &c)
{
    QString key;
    if (!isQuiz) {
        clsVellBarData *other = getOtherBarData();
        if (other)
            key = other->getLabel();
    } else {
        key = m_answerKey;
    }
    const qsizetype index = key.isEmpty() ? -1 : c.triggerAnswerList.indexOf(key);
    if (index < 0)
        return;
    qCDebug(qxCategory) << "handleHBarClick" << "Remove stuAnswerIdx, getOtherBarData()->getLabel()=" << key;
    c.isOtherCorrect = c.isTriggerCorrectList.value(index);
    c.otherAnswer = m_answerKey;
    c.triggerAnswerList.removeAt(index);
    if (index < c.isTriggerCorrectList.size())
        c.isTriggerCorrectList.removeAt(index);
    c.isOther = true;
}

void clsVellBarChart::handleHBarClick(clsVellBarChartHorizontalBar *horizontalBar, bool isFromUser)
{
    if (!horizontalBar) {
        qCDebug(qxCategory) << "handleHBarClick" << "Unexpected NULL horizontalBar";
        return;
    }
    clsVellBarData *data = horizontalBar->data();
    if (!data) {
        qCCritical(qxCategory) << "handleHBarClick" << "null data";
        return;
    }
    if (isFromUser && handleUserClickOnAnswerKey(data))
        return;
    const bool wasCorrect = data->isCorrect();
    qCDebug(qxCategory) << "handleHBarClick" << data->getLabel() << "correct" << chartBoolText(wasCorrect)
                        << "isFromUser" << chartBoolText(isFromUser);
    if (m_responseType == RESPONSE_ANONYMOUS) {
        qCWarning(qxCategory) << "handleHBarClick" << "ignoring click, anon";
        return;
    }
    if (m_questionType == clsQuestionTypes::POLL_QUESTION_MA) {
        handleMAHBarClick(horizontalBar);
        return;
    }

    GradingChange change;
    if (data->isOther()) {
        change.otherAnswer = data->getLabel();
        change.isOtherCorrect = !wasCorrect;
    } else {
        change.triggerAnswerList << data->getLabel();
        change.isTriggerCorrectList << !wasCorrect;
    }
    change.isOther = data->isOther();
    const bool removeAfter = toggleClickedHBar(data, change);

    // An instructor answer equal to a student answer counts once; formula answers compare exactly.
    const bool exact = m_isShortAnswerCaseSensitive || m_questionType == clsQuestionTypes::POLL_QUESTION_STEM;
    const HBarTally tally = tallyHorizontalBars([this, exact](const clsVellBarData *d) {
        return !hasStudentBarFor(d, d->getLabel(), exact);
    });
    announceGradingChange(horizontalBar, !wasCorrect, tally.correctBars);
    if (beginGradedWalk(tally, change)) {
        walkGradedHBars(tally, change);
        moveInstructorAnswerOutOfTriggers(data->m_isQuiz, change);
    }
    update();
    emitGradingChange(change);

    if (removeAfter)
        removeHBar(horizontalBar);
    recalcSizesHorizontal(size(), false);
}

void clsVellBarChart::handleMAHBarClick(clsVellBarChartHorizontalBar *horizontalBar)
{
    clsVellBarData *data = horizontalBar ? horizontalBar->data() : nullptr;
    if (!data) {
        qCCritical(qxCategory) << "handleMAHBarClick" << "null data";
        return;
    }
    const QString label = data->getLabel();
    if (label == kChartMaCorrectLabel) {
        update();
        return;
    }
    if (label != kChartMaPartiallyCorrectLabel && label != kChartMaIncorrectLabel)
        return;
    if (data->m_accordionClosed)
        emit on_accordionOpen();
    else
        emit on_accordionClosed();
    data->m_accordionClosed = !data->m_accordionClosed;
    update();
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
    clsVellBarData *data = horizontalBar ? horizontalBar->data() : nullptr;
    if (!data) {
        qCCritical(qxCategory) << "handleHBarTogglePreferred" << "unexpected null";
        return;
    }
    switch (data->getPreferred()) {
    case clsVellBarData::PREFERRED_NOT: {
        data->setPreferred(clsVellBarData::PREFERRED_YES);
        clsVellBarData *previous = nullptr;
        for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
            clsVellBarData *d = bar ? bar->data() : nullptr;
            if (!d || d == data || d->getPreferred() != clsVellBarData::PREFERRED_YES)
                continue;
            d->setPreferred(clsVellBarData::PREFERRED_NOT);
            previous = d;
        }
        emit on_preferredChanged(data, previous);
        update();
        break;
    }
    case clsVellBarData::PREFERRED_YES:
        qCWarning(qxCategory) << "handleHBarTogglePreferred" << "cannot unselect preferred";
        break;
    default: break;
    }
}

void clsVellBarChart::handlePreferredChanged(clsVellBarData *barData)
{
    emit on_preferredChanged(barData, nullptr);
}

void clsVellBarChart::handleEditTextChanged(clsVellBarData *barData)
{
    if (!barData) {
        qCCritical(qxCategory) << "handleEditTextChanged" << "unexpected null";
        return;
    }
    qCDebug(qxCategory) << "handleEditTextChanged" << "recalculating sizes for" << barData->getLabel();
    recalcSizesHorizontal(size(), false);
    emit on_editTextChanged(barData);
    updateBarDataMap(barData);
    if (barData->getLabel().isEmpty())
        return;
    clsVellBarChartHorizontalBar *bar = findOtherBar(barData);
    if (!bar) {
        qCCritical(qxCategory) << "handleEditTextChanged" << "failed to find" << barData->getLabel();
        return;
    }
    if (!barData->isCorrect())
        handleHBarClick(bar, false);
}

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
    m_correctAnswerList = list;
    clsVellBarData *data = m_horizontalBars.isEmpty() || !m_horizontalBars.first() ? nullptr
                                                                                   : m_horizontalBars.first()->data();
    if (!data || !data->getLabel().contains(kChartMaCorrectLabel))
        return;
    QStringList upper;
    for (const QString &answer : list)
        upper << answer.toUpper();
    data->m_label = kChartMaCorrectLabel + QStringLiteral(" (") + upper.join(QStringLiteral(", ")) + QLatin1Char(')');
    update();
}

namespace {

template <class Bar>
clsVellBarData *chartFirstRecord(const QList<Bar *> &bars)
{
    return bars.isEmpty() || !bars.first() ? nullptr : bars.first()->data();
}

} // namespace

void clsVellBarChart::closeAccordionOnPartiallyCorrectBar()
{
    clsVellBarData *data = chartFirstRecord(m_horizontalBars);
    if (!data || !data->getLabel().contains(kChartMaPartiallyCorrectLabel))
        return;
    data->m_accordionClosed = true;
    update();
}

void clsVellBarChart::closeAccordionOnIncorrectBar()
{
    clsVellBarData *data = chartFirstRecord(m_horizontalBars);
    if (!data || !data->getLabel().contains(kChartMaIncorrectLabel))
        return;
    data->m_accordionClosed = true;
    update();
}

// ---- Answer keys

clsVellBarData *clsVellBarChart::getOtherBarData() const
{
    switch (m_displayType) {
    case VellChartKinds::DISPLAY_HORIZONTAL: {
        const int n = std::min(m_barCount, static_cast<int>(m_horizontalBars.size()));
        for (int i = 0; i < n; ++i) {
            clsVellBarData *data = m_horizontalBars[i] ? m_horizontalBars[i]->data() : nullptr;
            if (data && data->isOther())
                return data;
        }
        qCCritical(qxCategory) << "getOtherBarData" << "no other bar found";
        return nullptr;
    }
    case VellChartKinds::DISPLAY_VERTICAL:
        qCWarning(qxCategory) << "getOtherBarData" << "no other bar for vertical";
        return nullptr;
    case VellChartKinds::DISPLAY_HORIZONTAL_NO_TOP_LABEL:
        qCWarning(qxCategory) << "getOtherBarData" << "no other bar for horizontal without top label";
        return nullptr;
    default: qCCritical(qxCategory) << "getOtherBarData" << "unexpected display" << m_displayType; return nullptr;
    }
}

// Formula answers, and short answers while their case sensitivity is on, match exactly.
bool clsVellBarChart::isAnswerMatchExact() const
{
    return m_questionType == clsQuestionTypes::POLL_QUESTION_STEM
        || (m_questionType == clsQuestionTypes::POLL_QUESTION_SA && m_isShortAnswerCaseSensitive);
}

bool clsVellBarChart::hasAnswerKeyMatch(const QString &answer) const
{
    return isAnswerMatchExact() ? hasBar(answer) : hasBarAnyCase(answer);
}

// Another record under the answer; the edited key row itself may sit in the map too.
bool clsVellBarChart::hasStudentBarFor(const clsVellBarData *other, const QString &answer, bool exact) const
{
    const Qt::CaseSensitivity cs = exact ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (auto it = m_barDataMap.cbegin(); it != m_barDataMap.cend(); ++it) {
        if (it.value() != other && QString::compare(it.key(), answer, cs) == 0)
            return true;
    }
    return false;
}

clsVellBarData *clsVellBarChart::matchStudentBar(const QString &answer) const
{
    if (!hasAnswerKeyMatch(answer))
        return nullptr;
    return isAnswerMatchExact() ? getBarData(answer) : getBarDataAnyCase(answer);
}

// The student row of the key, else the key row the chart made itself (kept out of the label map).
clsVellBarData *clsVellBarChart::findQuizAnswerKeyData(const QString &answerKey) const
{
    if (hasBarAnyCase(answerKey))
        return getBarDataAnyCase(answerKey);
    for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
        clsVellBarData *data = bar ? bar->data() : nullptr;
        if (data && data->isOther() && QString::compare(data->getLabel(), answerKey, Qt::CaseInsensitive) == 0)
            return data;
    }
    return nullptr;
}

void clsVellBarChart::removeOldAnswerKeyForQuiz(QString oldAnswerKey)
{
    qCDebug(qxCategory) << "removeOldAnswerKeyForQuiz" << "oldAnswerKey: " << oldAnswerKey;
    clsVellBarData *data = oldAnswerKey.isEmpty() ? nullptr : findQuizAnswerKeyData(oldAnswerKey);
    if (data && data->isCorrect()) {
        if (clsVellBarChartHorizontalBar *bar = findOtherBar(data))
            handleHBarClick(bar, false);
        else
            qCDebug(qxCategory) << "removeOldAnswerKeyForQuiz" << " Unexpected NULL bar";
    }
    recalcSizesHorizontal(size(), false);
}

void clsVellBarChart::addNewAnswerKeyForQuiz(QString newAnswerKey)
{
    qCDebug(qxCategory) << "addNewAnswerKeyForQuiz" << "newAnswerKey: " << newAnswerKey;
    if (newAnswerKey.isEmpty()) {
        qCDebug(qxCategory) << "addNewAnswerKeyForQuiz" << "Not adding empty answer key";
        return;
    }
    m_answerKey = newAnswerKey;
    if (hasBarAnyCase(newAnswerKey)) {
        qCDebug(qxCategory) << "addNewAnswerKeyForQuiz" << "Found existing bar which has answer: " << newAnswerKey;
        clsVellBarData *data = getBarDataAnyCase(newAnswerKey);
        if (!data) {
            qCDebug(qxCategory) << "addNewAnswerKeyForQuiz" << " Unexpected NULL barData";
            return;
        }
        clsVellBarChartHorizontalBar *bar = findOtherBar(data);
        if (!bar) {
            qCDebug(qxCategory) << "addNewAnswerKeyForQuiz" << " Unexpected NULL bar";
            return;
        }
        data->m_isOther = true;
        if (data->isCorrect()) {
            GradingChange change;
            change.barsAffected << newAnswerKey;
            change.totalBars = m_barCount;
            change.correctBars = countCorrectHBars(nullptr);
            change.otherAnswer = newAnswerKey;
            change.isOtherCorrect = true;
            change.isOther = true;
            emitGradingChange(change);
        } else {
            handleHBarClick(bar, false);
        }
    } else {
        qCDebug(qxCategory) << "addNewAnswerKeyForQuiz" << "No existing bar with answer: " << newAnswerKey;
        auto *data = new clsVellBarData(true, this);
        data->m_isQuiz = true;
        data->m_label = newAnswerKey;
        if (m_questionType == clsQuestionTypes::POLL_QUESTION_NUMERIC) {
            data->setQuestionType(clsQuestionTypes::POLL_QUESTION_NUMERIC);
            data->setDatatype(clsVellBarData::DATATYPE_FLOAT);
        } else if (m_questionType == clsQuestionTypes::POLL_QUESTION_SA) {
            data->setQuestionType(clsQuestionTypes::POLL_QUESTION_SA);
            data->setDatatype(clsVellBarData::DATATYPE_TEXT);
        }
        addBar(data);
        handleHBarClick(findOtherBar(data), false);
    }
    recalcSizesHorizontal(size(), false);
}

void clsVellBarChart::removeOldAnswerKeyForPoll(QString oldAnswerKey)
{
    qCDebug(qxCategory) << "removeOldAnswerKeyForPoll" << oldAnswerKey;
    if (oldAnswerKey.isEmpty()) {
        qCDebug(qxCategory) << "removeOldAnswerKeyForPoll" << "Old answerkey is empty. Nothing to do.";
        return;
    }
    clsVellBarData *other = getOtherBarData();
    if (!other) {
        qCDebug(qxCategory) << "removeOldAnswerKeyForPoll" << " Unexpected NULL";
        return;
    }
    m_oldAnswerKey = other->getLabel();
    m_answerKey.clear();
    other->m_label.clear();
    handleHBarClickForPollAnswerKeyBeforeSendingApiReq(findOtherBar(other), false, true, false);
}

void clsVellBarChart::addNewAnswerKeyForPoll(QString newAnswerKey, QString oldAnswerKey)
{
    qCDebug(qxCategory) << "addNewAnswerKeyForPoll" << "newAnswerKey: " << newAnswerKey;
    if (newAnswerKey.isEmpty()) {
        qCDebug(qxCategory) << "addNewAnswerKeyForPoll" << "Deleting answer key as new answer key is empty";
        return;
    }
    clsVellBarData *other = getOtherBarData();
    if (!other) {
        qCDebug(qxCategory) << "addNewAnswerKeyForPoll" << " Unexpected NULL";
        return;
    }
    m_answerKey = newAnswerKey;
    m_oldAnswerKey = oldAnswerKey;
    other->m_label = newAnswerKey;
    handleHBarClickForPollAnswerKeyBeforeSendingApiReq(findOtherBar(other), false, false, false);
}

// The poll's key row with its record; false (and a warning) otherwise.
bool clsVellBarChart::isPollAnswerKeyBar(clsVellBarChartHorizontalBar *horizontalBar) const
{
    clsVellBarData *data = horizontalBar->data();
    if (!data) {
        qCWarning(qxCategory) << "isPollAnswerKeyBar" << "null data";
        return false;
    }
    if (!data->isOther()) {
        qCWarning(qxCategory) << "isPollAnswerKeyBar" << "it is not other";
        return false;
    }
    if (data->m_isQuiz) {
        qCWarning(qxCategory) << "isPollAnswerKeyBar" << "it is not poll";
        return false;
    }
    return true;
}

// The key was removed: its row and the student answer it named stop being correct.
void clsVellBarChart::blankAnswerKeyRow(clsVellBarData *other, const QString &studentAnswer)
{
    qCDebug(qxCategory) << "blankAnswerKeyRow" << "blanking other as it is marked incorrect";
    other->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
    if (clsVellBarData *student = matchStudentBar(studentAnswer))
        student->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
}

// Marks the key row and the student answer equal to it correct; whether a best answer was already chosen.
bool clsVellBarChart::markAnswerKeyRowCorrect(clsVellBarData *other, clsVellBarData **student)
{
    int preferredYes = 0;
    const int correct = countCorrectHBars(&preferredYes);
    other->setCorrect();
    *student = matchStudentBar(other->getLabel());
    if (*student)
        (*student)->setCorrect();
    return correct >= 1 && preferredYes >= 1;
}

// Totals of the counting pass; false (after normalising to ungraded) when nothing is correct.
bool clsVellBarChart::beginGradedWalk(const HBarTally &tally, GradingChange &c)
{
    c.totalBars = tally.totalBars;
    c.correctBars = tally.correctBars;
    if (tally.correctBars == 0) {
        normaliseToUngraded(c.barsAffected);
        return false;
    }
    setResponseType(RESPONSE_GRADED);
    if (tally.correctBars > 1 && tally.preferredIndex < 0)
        emit on_preferredCorrectNotSet();
    return true;
}

void clsVellBarChart::handleHBarClickForPollAnswerKeyBeforeSendingApiReq(clsVellBarChartHorizontalBar *horizontalBar,
                                                                         bool, bool isIgnoreApiError, bool isDelete)
{
    if (!horizontalBar) {
        qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyBeforeSendingApiReq" << "Unexpected NULL horizontalBar";
        return;
    }
    m_answerKeyHorizontalBar = isIgnoreApiError ? nullptr : horizontalBar;
    if (!isPollAnswerKeyBar(horizontalBar))
        return;
    clsVellBarData *other = horizontalBar->data();
    const QString label = other->getLabel();
    qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyBeforeSendingApiReq" << label << "correct"
                        << chartBoolText(other->isCorrect());
    if (m_responseType == RESPONSE_ANONYMOUS) {
        qCWarning(qxCategory) << "handleHBarClickForPollAnswerKeyBeforeSendingApiReq" << "ignoring click, anon";
        return;
    }
    if (isDelete)
        m_deletedAnswerKeyHorizontalBar = horizontalBar;

    GradingChange c;
    c.otherAnswer = label;
    c.isOtherCorrect = !label.isEmpty();
    c.isOther = true;
    c.isDelete = isDelete;
    if (label.isEmpty()) {
        blankAnswerKeyRow(other, m_oldAnswerKey);
    } else {
        clsVellBarData *student = nullptr;
        const auto preferred =
            markAnswerKeyRowCorrect(other, &student) ? clsVellBarData::PREFERRED_NOT : clsVellBarData::PREFERRED_NA;
        other->setPreferred(preferred);
        if (student)
            student->setPreferred(preferred);
        if (preferred == clsVellBarData::PREFERRED_NOT)
            emit on_preferredChanged(other, nullptr);
    }
    c.barsAffected << label;

    const HBarTally tally = tallyHorizontalBars([this, &label](const clsVellBarData *d) {
        return !hasStudentBarFor(d, label, isAnswerMatchExact());
    });
    if (beginGradedWalk(tally, c)) {
        const bool saCaseSensitivity =
            chartSaCaseSensitivityFlag() && m_questionType == clsQuestionTypes::POLL_QUESTION_SA;
        for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
            clsVellBarData *d = bar ? bar->data() : nullptr;
            if (!d || chartMarkIncorrectUnlessCorrect(d, c.barsAffected))
                continue;
            const bool isYes = d->getPreferred() == clsVellBarData::PREFERRED_YES;
            if (tally.correctBars == 1) {
                // The remaining student answer goes out as correct, and the deleted key again later.
                if ((isYes || saCaseSensitivity) && isDelete && !d->isOther()
                    && !c.triggerAnswerList.contains(d->getLabel())) {
                    c.triggerAnswerList << d->getLabel();
                    c.isTriggerCorrectList << true;
                    QTimer::singleShot(m_deletePollAnswerKeyDelayMs, this,
                                       &clsVellBarChart::handleDeleteHBarForPollAnswerKey);
                } else {
                    qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyBeforeSendingApiReq" << "single correct"
                                        << d->getLabel();
                }
                d->setPreferred(clsVellBarData::PREFERRED_NA);
            } else if (tally.preferredIndex < 0 && isYes) {
                chartResendCorrect(d, c.triggerAnswerList, c.isTriggerCorrectList, c.otherAnswer, c.isOther,
                                   c.isOtherCorrect);
            }
        }
    }
    update();
    if (c.otherAnswer.isEmpty())
        c.otherAnswer = m_oldAnswerKey;
    emitGradingChange(c);
}

void clsVellBarChart::handleDeleteHBarForPollAnswerKey()
{
    if (!m_deletedAnswerKeyHorizontalBar)
        return;
    qCDebug(qxCategory) << "handleDeleteHBarForPollAnswerKey" << "sending the deleted key again";
    handleHBarClickForPollAnswerKeyBeforeSendingApiReq(m_deletedAnswerKeyHorizontalBar, false, false, false);
}

void clsVellBarChart::handleHBarClickForPollAnswerKeyAfterApiReqConfirmed(int status)
{
    clsVellBarChartHorizontalBar *pending = m_answerKeyHorizontalBar;
    if (!pending) {
        qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyAfterApiReqConfirmed" << "NULL m_answerKeyHorizontalBar";
        return;
    }
    if (!isPollAnswerKeyBar(pending))
        return;
    clsVellBarData *other = pending->data();
    qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyAfterApiReqConfirmed" << other->getLabel() << "correct"
                        << chartBoolText(other->isCorrect()) << "status" << status;
    if (status == 4) {
        m_answerKeyHorizontalBar = nullptr;
        return;
    }
    if (m_responseType == RESPONSE_ANONYMOUS) {
        qCWarning(qxCategory) << "handleHBarClickForPollAnswerKeyAfterApiReqConfirmed" << "ignoring click, anon";
        return;
    }

    // The save was not stored: the previous key goes back on the row.
    other->m_label = m_oldAnswerKey;
    const QString label = other->getLabel();
    GradingChange c;
    c.otherAnswer = label;
    c.isOtherCorrect = !label.isEmpty();
    c.isOther = true;
    c.isRevert = true;
    if (label.isEmpty()) {
        blankAnswerKeyRow(other, m_answerKey);
    } else {
        clsVellBarData *student = nullptr;
        if (markAnswerKeyRowCorrect(other, &student)) {
            other->setPreferred(clsVellBarData::PREFERRED_NOT);
            emit on_preferredChanged(student ? student : other, nullptr);
        } else {
            other->setPreferred(clsVellBarData::PREFERRED_NA);
        }
    }
    c.barsAffected << label;

    const HBarTally tally = tallyHorizontalBars([](const clsVellBarData *) { return true; });
    if (beginGradedWalk(tally, c)) {
        for (clsVellBarChartHorizontalBar *bar : m_horizontalBars) {
            clsVellBarData *d = bar ? bar->data() : nullptr;
            if (!d || chartMarkIncorrectUnlessCorrect(d, c.barsAffected)
                || d->getPreferred() != clsVellBarData::PREFERRED_YES)
                continue;
            if (tally.correctBars == 1) {
                chartResendCorrect(d, c.triggerAnswerList, c.isTriggerCorrectList, c.otherAnswer, c.isOther,
                                   c.isOtherCorrect);
                d->setPreferred(clsVellBarData::PREFERRED_NA);
            } else if (tally.preferredIndex < 0) {
                c.otherAnswer = d->getLabel();
                c.isOther = true;
                c.isOtherCorrect = true;
            }
        }
    }
    update();
    emitGradingChange(c);
}

void clsVellBarChart::handleDeleteCorrectAnswerClickedOnPollResults(clsVellBarChartHorizontalBar *horizontalBar)
{
    qCDebug(qxCategory) << "handleDeleteCorrectAnswerClickedOnPollResults";
    clsVellBarData *other = getOtherBarData();
    if (!other) {
        qCDebug(qxCategory) << "handleDeleteCorrectAnswerClickedOnPollResults" << " Unexpected NULL";
        return;
    }
    m_oldAnswerKey = other->getLabel();
    m_answerKey.clear();
    other->m_label.clear();
    handleHBarClickForPollAnswerKeyBeforeSendingApiReq(horizontalBar, false, false, true);
    emit on_deleteCorrectAnswerButtonClickedOnPollResults();
}
