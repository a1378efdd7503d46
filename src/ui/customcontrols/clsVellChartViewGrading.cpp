// Grading on the main chart: grade record updates, "Mark All Correct", the
// best answer, the instructor's answer and the answer keys.

#include "ui/customcontrols/clsVellChartView.h"

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionResults.h"
#include "ui/customcontrols/clsVellTargetViewer.h"
#include "util/qxlog.h"

#include <QMutexLocker>

#include <algorithm>

namespace {

// This key is added after the sorted answer keys in handleChangeAllGrades, so the instructor's
// answer is looked up last and cannot take the best-answer mark from an answer that comes before
// it.
const QString kChartViewOtherKey = QStringLiteral("__other__");
// Label of an instructor's bar that holds no real text yet. handleChangeAllGrades does not fall
// back to a bar that still carries it.
const QString kChartViewOtherPlaceholder = QStringLiteral("Other");

const char *chartViewBoolText(bool b)
{
    return b ? "true" : "false";
}

} // namespace

// Rebuilds the question's grade record from the bars, then tells listeners. The bars must already
// hold their final selection and preferred state when this is called, because the record is filled
// from them. The trigger lists and the other-answer arguments do not alter any bar; they only go
// on to syncGradeInfo.
void clsVellChartView::handleGradingChange(QStringList barsAffected, int totalBars, int correctBars,
                                           QStringList triggerAnswerList, QList<bool> isTriggerCorrectList,
                                           QString otherAnswer, bool isOtherCorrect, bool isOther, bool isRevert,
                                           bool isInstructorAnswerDeleteUsingDeleteButton)
{
    // Emitted ahead of the checks, so listeners get the new totals even when the call then stops
    // for want of affected bars, a question or a chart.
    emit on_gradingChanged(totalBars, correctBars);
    if (barsAffected.isEmpty()) {
        qCWarning(qxCategory) << "handleGradingChange"
                              << "spurious call";
        return;
    }
    if (!m_question || !m_barChart) {
        qCCritical(qxCategory) << "handleGradingChange"
                               << "unexpected null";
        return;
    }
    QStringList correctAnswers;
    int questionNumber = 0;
    {
        // The lock covers the rebuild of the record only. It is released before on_gradedChange is
        // emitted, so slots run by that signal are not called with the mutex held.
        QMutexLocker lock(&m_gradingMutex);
        qCDebug(qxCategory) << "handleGradingChange"
                            << "affected=" << barsAffected << ", triggerAnswerList=" << triggerAnswerList
                            << ", correctCount=" << correctBars << " isInstructorAnswerDeleteUsingDeleteButton: "
                            << chartViewBoolText(isInstructorAnswerDeleteUsingDeleteButton);
        // The record is emptied and refilled from all the bars in the loop, not just those in
        // barsAffected. An answer that lost its grade therefore leaves no old entry behind.
        m_question->resetGradeInfo();
        m_question->m_isGradingFromUI = true;
        int handed = 0;
        for (int i = 0; i < m_barChart->getBarCount(true); ++i) {
            clsVellBarData *bar = m_barChart->getBarData(i);
            if (!bar) {
                qCCritical(qxCategory) << "handleGradingChange"
                                       << "no match:" << i << "/" << m_barChart->getBarCount(true);
                continue;
            }
            // Collected for the header of multiple-answer questions further down. The labels keep
            // the order of the bars on the chart.
            if (bar->isCorrect())
                correctAnswers << bar->getLabel();
            m_question->updateGradeInfo(bar, correctBars);
            ++handed;
        }
        // With no bar handed over there is nothing to sync, so the record stays reset and no
        // connection is made.
        if (handed > 0) {
            qCDebug(qxCategory) << "isTriggerCorrectList=" << isTriggerCorrectList
                                << ", otherAnswer length:" << otherAnswer.size()
                                << ", isOtherCorrect=" << isOtherCorrect << ", isOther=" << isOther;
            m_question->syncGradeInfo(triggerAnswerList, isTriggerCorrectList, otherAnswer, isOtherCorrect, isOther,
                                      isRevert, isInstructorAnswerDeleteUsingDeleteButton);
            const QString questionId = m_question->m_questionUuid;
            // Each question id is connected once. Without the map, every grading change would add
            // another pair of connections, and after three changes one confirmation would reach
            // the handler three times. A question with an empty id is not connected.
            if (!questionId.isEmpty() && !m_questionMap.contains(questionId)) {
                m_questionMap.insert(questionId, questionId);
                qCDebug(qxCategory) << "insert to m_questionMap for questionId:" << questionId
                                    << "m_questionMap.size()=" << m_questionMap.size();
                connect(m_question, &clsQuestionResults::on_gradingApiReqConfirmed, this,
                        &clsVellChartView::handleGradingApiReqConfirmed);
                // The lambda keeps the question it was connected for and compares it with the one
                // now on the chart, so a late failure for an earlier question does not reset the
                // bars of the current one. Passing this as context drops the connection when the
                // view is destroyed.
                connect(m_question, &clsQuestionResults::on_gradingNotSaved, this, [this, question = m_question] {
                    if (m_question == question)
                        handleGradingNotSaved();
                });
            }
        }
        // Read while the lock is still held, for use in the signal emitted after it is released.
        questionNumber = m_question->m_questionIndex;
    }
    // The correct list is set on the header chart first and read back after the header bars are
    // updated, so the question stores the list as the header chart holds it. With no correct
    // answers the stored labels are cleared instead.
    if (m_question->m_questionType == clsQuestionTypes::POLL_QUESTION_MA) {
        m_maCorrectHeaderChart->setCorrectAnswerList(correctAnswers);
        if (!correctAnswers.isEmpty()) {
            updateMAGradedHeaderHorizontalBars(correctAnswers);
            m_question->m_correctAnswerLabels = m_maCorrectHeaderChart->correctAnswerList();
        } else {
            m_question->m_correctAnswerLabels.clear();
        }
    }
    emit on_gradedChange(m_question->hasGrading(), questionNumber, getInstance(), true);
}

// Gives all answers the same grade, then hands the result to handleGradingChange. When marking
// correct, the first answer visited becomes the best answer and the rest are marked as not
// preferred. With three answers chosen 5, 3 and 1 times, the one with 5 gets PREFERRED_YES, the
// other two PREFERRED_NOT, and correctCount ends at 3.
void clsVellChartView::handleChangeAllGrades(clsVellBarData::GRADESELECTION_t gradeSelection)
{
    if (!m_question || !m_barChart) {
        qCWarning(qxCategory) << "handleChangeAllGrades"
                              << "ignoring" << gradeSelection << "(no data)";
        return;
    }
    if (!m_question->canBeGraded()) {
        qCWarning(qxCategory) << "handleChangeAllGrades"
                              << "grading disabled" << gradeSelection << "ignored";
        return;
    }
    const int totalBars = m_barChart->getBarCount(false);
    // The order matters: the first key in this list that gets graded correct receives the
    // best-answer mark.
    QStringList keys = m_question->getSortedAnswerKeys(clsQuestionGrade::SORT_COUNT_DESCENDING, false);
    keys << kChartViewOtherKey;

    QStringList barsAffected;
    QStringList triggerAnswerList;
    QList<bool> isTriggerCorrectList;
    int correctCount = 0;
    bool firstCorrect = true;
    bool otherSeen = false;
    clsVellBarData *chartOther = m_barChart->getOtherBarData();
    for (const QString &key : keys) {
        const QString label = m_question->getAnswerLabel(key);
        clsVellBarData *bar = m_barChart->getBarData(label);
        if (!bar) {
            // A key without a bar of its own falls back to the instructor's bar, provided that bar
            // has not been visited and has real text. Otherwise the key is logged and skipped, and
            // the remaining keys are still graded.
            if (!otherSeen && chartOther && !chartOther->getLabel().isEmpty()
                && chartOther->getLabel() != kChartViewOtherPlaceholder) {
                qCWarning(qxCategory) << "handleChangeAllGrades"
                                      << "got other, continuing";
                bar = chartOther;
            } else {
                qCCritical(qxCategory) << "handleChangeAllGrades"
                                       << "no match:" << label << "/" << totalBars;
                continue;
            }
        }
        if (bar->isOther()) {
            otherSeen = true;
            // An instructor's bar without a defined answer gets no grade and is not counted as
            // correct. It is still listed as affected, and since otherSeen is already set, the
            // check after the loop leaves it alone.
            if (bar->isUndefinedOther()) {
                bar->setPreferred(clsVellBarData::PREFERRED_NA);
                barsAffected << bar->getLabel();
                continue;
            }
        } else {
            triggerAnswerList << bar->getLabel();
            isTriggerCorrectList << true;
        }
        // The preferred state is first set to NA for any grade. Only SELECTION_CORRECT then
        // replaces it, so other grades leave no best-answer mark on the bar.
        bar->setSelection(gradeSelection, clsVellBarData::PREFERRED_NA);
        if (gradeSelection == clsVellBarData::SELECTION_CORRECT) {
            bar->setPreferred(firstCorrect ? clsVellBarData::PREFERRED_YES : clsVellBarData::PREFERRED_NOT);
            firstCorrect = false;
            ++correctCount;
        }
        barsAffected << bar->getLabel();
    }
    // The loop did not reach the instructor's bar. If it is already correct it joins the count,
    // and a missing preferred state becomes NOT because an answer in the loop already holds YES.
    // With two answers marked in the loop, correctCount becomes 3.
    if (!otherSeen) {
        qCWarning(qxCategory) << "handleChangeAllGrades"
                              << "checking other" << chartOther;
        if (chartOther && chartOther->isCorrect() && correctCount > 0) {
            if (chartOther->getPreferred() == clsVellBarData::PREFERRED_NA) {
                qCWarning(qxCategory) << "other data found preferred NA, setting to NOT";
                chartOther->setPreferred(clsVellBarData::PREFERRED_NOT);
            }
            ++correctCount;
        }
    }
    qCDebug(qxCategory) << "handleChangeAllGrades" << totalBars << correctCount;
    // Must come before handleGradingChange, which copies the preferred states of the bars into the
    // question's record.
    clearSinglePreferred(correctCount);
    // An anonymous chart keeps its response type whatever the grades are; other charts switch
    // between graded and ungraded by the count.
    if (m_barChart->responseType() != clsVellBarChart::RESPONSE_ANONYMOUS)
        m_barChart->setResponseType(correctCount > 0 ? clsVellBarChart::RESPONSE_GRADED
                                                     : clsVellBarChart::RESPONSE_UNGRADED);
    QString otherAnswer;
    bool isOtherCorrect = false;
    bool isOther = false;
    // No current bar is passed, since the loop above has already settled the preferred states and
    // they must not be swapped here.
    moveOtherOutOfTriggers(triggerAnswerList, isTriggerCorrectList, otherAnswer, isOtherCorrect, isOther, nullptr);
    handleGradingChange(barsAffected, totalBars, correctCount, triggerAnswerList, isTriggerCorrectList, otherAnswer,
                        isOtherCorrect, isOther, false, false);
}

// A single correct answer on a text chart carries no best-answer mark.
void clsVellChartView::clearSinglePreferred(int correctCount)
{
    // Applies to a count of exactly 1. With 0 or with 2 and more, the marks stay as the caller set
    // them.
    if (correctCount != 1 || m_barChart->displayType() != VellChartKinds::DISPLAY_HORIZONTAL)
        return;
    for (int i = 0; i < m_barChart->getBarCount(true); ++i) {
        clsVellBarData *bar = m_barChart->getBarData(i);
        if (bar && bar->getPreferred() != clsVellBarData::PREFERRED_NA) {
            qCWarning(qxCategory) << "single answer, reset preferred to NA";
            bar->setPreferred(clsVellBarData::PREFERRED_NA);
        }
    }
}

// When the instructor's answer is among the triggers, it travels as the
// instructor-answer change instead; current (when given) hands it its
// preferred state.
void clsVellChartView::moveOtherOutOfTriggers(QStringList &triggerAnswerList, QList<bool> &isTriggerCorrectList,
                                              QString &otherAnswer, bool &isOtherCorrect, bool &isOther,
                                              clsVellBarData *current)
{
    clsVellBarData *other = m_barChart->getOtherBarData();
    if (!other)
        return;
    // When the label is not among the triggers, the output arguments keep what the caller put in
    // them. handlePreferredChanged relies on this, as it may have filled them already.
    const int index = static_cast<int>(triggerAnswerList.indexOf(other->getLabel()));
    if (index < 0)
        return;
    qCDebug(qxCategory) << "Remove stuAnswerIdx, getOtherBarData()->getLabel()=" << other->getLabel();
    // The two lists are parallel, but the flag list may be shorter; a missing flag counts as not
    // correct.
    isOtherCorrect = index < isTriggerCorrectList.size() && isTriggerCorrectList.at(index);
    otherAnswer = other->getLabel();
    // The mark is moved, not copied. If current holds YES, the instructor's bar takes YES and
    // current drops to NOT, so the two do not both end up as best answer.
    if (current) {
        other->setPreferred(current->getPreferred());
        current->setPreferred(clsVellBarData::PREFERRED_NOT);
    }
    // Both lists lose the same index so the remaining pairs stay aligned. Triggers A, B, C with
    // flags true, false, true and an instructor's answer B become A, C with true, true, while
    // otherAnswer is B and isOtherCorrect is false.
    triggerAnswerList.removeAt(index);
    if (index < isTriggerCorrectList.size())
        isTriggerCorrectList.removeAt(index);
    isOther = true;
}

// Decides whether answer text is compared with its case. Case-sensitive short answers and STEM
// questions need an exact match; other questions, or no question at all, ignore case.
bool clsVellChartView::isExactAnswerMatch() const
{
    return m_question
           && (m_question->isCaseSensitiveShortAnswerPollQuestion()
               || m_question->m_questionType == clsQuestionTypes::POLL_QUESTION_STEM);
}

// The caller must have checked m_barChart. The exact flag should come from isExactAnswerMatch, so
// that lookups and text comparisons follow the same rule.
clsVellBarData *clsVellChartView::findBar(const QString &label, bool exact) const
{
    return exact ? m_barChart->getBarData(label) : m_barChart->getBarDataAnyCase(label);
}

// Chooses the best answer by the time of marking: the earliest correct answer gets YES, later ones
// NOT. If B was marked at time 5 and A at time 10, B becomes the best answer. Only the bars change
// and the totals are announced; the question's grade record is not rebuilt here.
void clsVellChartView::handleSetDefaultPreferred()
{
    if (!m_question || !m_barChart) {
        qCWarning(qxCategory) << "handleSetDefaultPreferred"
                              << "ignoring (no data)";
        return;
    }
    if (!m_question->canBeGraded()) {
        qCWarning(qxCategory) << "handleSetDefaultPreferred"
                              << "grading disabled - ignored";
        return;
    }
    const int totalBars = m_barChart->getBarCount(false);
    const bool exact = isExactAnswerMatch();
    const auto sameText = [exact](const QString &a, const QString &b) {
        return a.compare(b, exact ? Qt::CaseSensitive : Qt::CaseInsensitive) == 0;
    };
    clsVellBarData *chartOther = m_barChart->getOtherBarData();
    bool firstCorrect = true;
    bool otherSeen = false;
    int count = 0;
    const QStringList answers = getCorrectAnswersSortedByTimeMarkedCorrect();
    for (const QString &answer : answers) {
        clsVellBarData *bar = findBar(answer, exact);
        if (!bar) {
            // The text may belong to the instructor's bar, which the lookup did not return. That
            // bar is used once, and only when its label matches under the same case rule.
            if (!otherSeen && chartOther && sameText(chartOther->getLabel(), answer)) {
                qCWarning(qxCategory) << "handleSetDefaultPreferred"
                                      << "lookup failed for:" << answer << ". So using other";
                bar = chartOther;
            } else {
                qCCritical(qxCategory) << "handleSetDefaultPreferred"
                                       << "no match:" << answer << "/" << totalBars;
                continue;
            }
        }
        if (bar->isOther())
            otherSeen = true;
        // The lookup goes by label, so the bar found need not be the one that supplied the text. A
        // bar that is not correct loses its mark and is not counted.
        if (!bar->isCorrect()) {
            bar->setPreferred(clsVellBarData::PREFERRED_NA);
            continue;
        }
        bar->setPreferred(firstCorrect ? clsVellBarData::PREFERRED_YES : clsVellBarData::PREFERRED_NOT);
        firstCorrect = false;
        ++count;
    }
    int reported = count;
    bool done = false;
    // The sorted list leaves out a correct instructor's bar whose text the chart also has as a
    // bar, so that case is settled here.
    if (!otherSeen) {
        qCWarning(qxCategory) << "handleSetDefaultPreferred"
                              << "checking other" << chartOther;
        if (chartOther && chartOther->isCorrect() && count > 0) {
            clsVellBarData *twin = findBar(chartOther->getLabel(), exact);
            if (chartOther->getPreferred() == clsVellBarData::PREFERRED_NA) {
                qCWarning(qxCategory) << "other data found preferred NA, setting to NOT";
                chartOther->setPreferred(clsVellBarData::PREFERRED_NOT);
            }
            // Without a matching bar the instructor's answer is one more correct answer. As count
            // is at least 1 here, reported is at least 2 and the single-answer reset is not
            // needed.
            if (!twin) {
                reported = count + 1;
                // Both bars stand for the same answer, so reported stays at count. The mark moves
                // to the instructor's bar: if the student bar held YES, the instructor's bar gets
                // YES and the student bar NOT. A twin that differs only in case keeps its own
                // mark.
                done = true;
            } else if (twin->getLabel() == chartOther->getLabel()) {
                chartOther->setPreferred(twin->getPreferred());
                twin->setPreferred(clsVellBarData::PREFERRED_NOT);
            }
        }
    }
    if (!done)
        clearSinglePreferred(reported);
    emit on_gradingChanged(totalBars, reported);
}

// Returns the labels of the correct bars, earliest marked first, or an empty list without a chart.
// handleSetDefaultPreferred takes the first entry that is still correct as the best answer.
QStringList clsVellChartView::getCorrectAnswersSortedByTimeMarkedCorrect() const
{
    if (!m_barChart)
        return {};
    const bool exact = isExactAnswerMatch();
    QList<clsVellBarData *> correct;
    for (int i = 0; i < m_barChart->getBarCount(false); ++i) {
        clsVellBarData *bar = m_barChart->getBarData(i);
        if (!bar || !bar->isCorrect())
            continue;
        // Skipping the instructor's bar when the chart has a bar with the same text keeps that
        // answer from appearing twice and being counted twice.
        if (bar->isOther()
            && (exact ? m_barChart->hasBar(bar->getLabel()) : m_barChart->hasBarAnyCase(bar->getLabel())))
            continue;
        correct << bar;
    }
    std::sort(correct.begin(), correct.end(), [](const clsVellBarData *a, const clsVellBarData *b) {
        return a->m_timeMarkedCorrect < b->m_timeMarkedCorrect;
    });
    QStringList labels;
    for (const clsVellBarData *bar : correct)
        labels << bar->getLabel();
    qCDebug(qxCategory) << "sortedCorrectAnswersByTime :" << labels.size();
    return labels;
}

// Records a move of the best-answer mark from one bar to another. Either pointer may be null, for
// instance when there was no best answer before.
void clsVellChartView::handlePreferredChanged(clsVellBarData *currentPreferredBarData,
                                              clsVellBarData *previousPreferredBarData)
{
    if (!m_question || !m_barChart) {
        qCCritical(qxCategory) << "handlePreferredChanged"
                               << "unexpected null";
        return;
    }
    qCDebug(qxCategory) << "preferred changed"
                        << ", currentPreferredBarData=" << currentPreferredBarData
                        << ", previousPreferredBarData=" << previousPreferredBarData;
    clsVellBarData *other = m_barChart->getOtherBarData();
    if (other && currentPreferredBarData && !currentPreferredBarData->isOther()) {
        const bool sameAsOther = other->getLabel() == currentPreferredBarData->getLabel();
        qCDebug(qxCategory) << "currentPreferredBarData->getPreferred()=" << currentPreferredBarData->getPreferred()
                            << ", isStudentSameAsOtherLabel=" << sameAsOther;
        // Here the mark went from the instructor's bar to a student bar with the same label. It is
        // put back and the method returns before handleGradingChange, so no grade update is
        // recorded or announced.
        if (sameAsOther && currentPreferredBarData->getPreferred() == clsVellBarData::PREFERRED_YES
            && previousPreferredBarData == other) {
            // The instructor's answer keeps the mark over an identical student answer.
            currentPreferredBarData->setPreferred(clsVellBarData::PREFERRED_NOT);
            other->setPreferred(clsVellBarData::PREFERRED_YES);
            qCDebug(qxCategory) << "return with currentPreferredBarData->getPreferred()="
                                << currentPreferredBarData->getPreferred();
            return;
        }
    }
    QStringList barsAffected;
    QStringList triggerAnswerList;
    QList<bool> isTriggerCorrectList;
    QString otherAnswer;
    bool isOtherCorrect = false;
    bool isOther = false;
    // If both bars are null, barsAffected stays empty and handleGradingChange stops after
    // announcing the totals.
    for (clsVellBarData *bar : {currentPreferredBarData, previousPreferredBarData}) {
        if (!bar)
            continue;
        barsAffected << bar->getLabel();
        if (bar->isOther()) {
            otherAnswer = bar->getLabel();
            isOtherCorrect = bar->isCorrect();
            isOther = true;
        } else {
            triggerAnswerList << bar->getLabel();
            isTriggerCorrectList << bar->isCorrect();
        }
    }
    // Passing the current bar lets the mark follow the answer. If a student bar X takes YES from Y
    // and the instructor's answer is also X, the instructor's bar gets YES, the student bar NOT,
    // and only Y stays among the triggers.
    moveOtherOutOfTriggers(triggerAnswerList, isTriggerCorrectList, otherAnswer, isOtherCorrect, isOther,
                           currentPreferredBarData);
    handleGradingChange(barsAffected, m_question->getResponseCount(), m_question->getCorrectAnswerCount(),
                        triggerAnswerList, isTriggerCorrectList, otherAnswer, isOtherCorrect, isOther, false, false);
}

// The edited text travels as the instructor's answer, so the trigger lists stay empty and the
// totals come from the question.
void clsVellChartView::handleEditTextChanged(clsVellBarData *barData)
{
    if (!m_question || !barData) {
        qCCritical(qxCategory) << "handleEditTextChanged"
                               << "unexpected null";
        return;
    }
    const QStringList barsAffected{barData->getLabel()};
    qCDebug(qxCategory) << "handleEditTextChanged"
                        << "edit text changed" << barsAffected;
    handleGradingChange(barsAffected, m_question->getResponseCount(), m_question->getCorrectAnswerCount(), {}, {},
                        barData->getLabel(), barData->isCorrect(), barData->isOther(), false, false);
    // An instructor's answer on a quiz that was cleared to empty text needs the chart updated,
    // after the grade change has been recorded.
    if (barData->m_isQuiz && barData->isOther() && barData->getLabel().isEmpty())
        updateChart(0, MA_RESPONSE_ALL);
}

// The bars take the grading back from the question, whose grade undid the
// change the cloud did not save.
void clsVellChartView::handleGradingNotSaved()
{
    if (!m_question || !m_barChart)
        return;
    qCDebug(qxCategory) << "handleGradingNotSaved";
    // The signals are emitted here directly, not through handleGradingChange, which would reset
    // the record and sync the grades again.
    reapplyGrades(true, true);
    if (m_barChart->responseType() != clsVellBarChart::RESPONSE_ANONYMOUS)
        m_barChart->setResponseType(m_question->hasGrading() ? clsVellBarChart::RESPONSE_GRADED
                                                             : clsVellBarChart::RESPONSE_UNGRADED);
    m_barChart->update();
    emit on_gradingChanged(m_barChart->getBarCount(false), m_question->getCorrectAnswerCount());
    emit on_gradedChange(m_question->hasGrading(), m_question->m_questionIndex, getInstance(), true);
}

void clsVellChartView::handleGradingApiReqConfirmed(int status)
{
    qCDebug(qxCategory) << "handleGradingApiReqConfirmed" << status;
    emit on_gradingApiReqConfirmed(status);
}

// Swaps the answer key on the chart. The old key is removed first, and an empty new key means
// removal only.
void clsVellChartView::handleAnswerKeyChangedForQuiz(QString oldAnswerKey, QString newAnswerKey)
{
    qCDebug(qxCategory) << "handleAnswerKeyChangedForQuiz"
                        << "newAnswerKey " << newAnswerKey;
    if (!m_barChart) {
        qCCritical(qxCategory) << "handleAnswerKeyChangedForQuiz"
                               << "unexpected null";
        return;
    }
    // This only logs a warning; the key is still changed on charts of other display types.
    if (m_barChart->displayType() != VellChartKinds::DISPLAY_HORIZONTAL)
        qCWarning(qxCategory) << "handleAnswerKeyChangedForQuiz"
                              << "unsupported chart type" << m_barChart->displayType();
    m_barChart->removeOldAnswerKeyForQuiz(oldAnswerKey);
    if (!newAnswerKey.isEmpty())
        m_barChart->addNewAnswerKeyForQuiz(newAnswerKey);
}

void clsVellChartView::handleAnswerKeyChangedForPoll(QString oldAnswerKey, QString newAnswerKey)
{
    qCDebug(qxCategory) << "handleAnswerKeyChangedForPoll"
                        << "newAnswerKey " << newAnswerKey;
    if (!m_barChart) {
        qCCritical(qxCategory) << "handleAnswerKeyChangedForPoll"
                               << "unexpected null";
        return;
    }
    if (m_barChart->displayType() != VellChartKinds::DISPLAY_HORIZONTAL)
        qCWarning(qxCategory) << "handleAnswerKeyChangedForPoll"
                              << "unsupported chart type" << m_barChart->displayType();
    // Same order as for a quiz, except that adding the new key also needs the old one.
    m_barChart->removeOldAnswerKeyForPoll(oldAnswerKey);
    if (!newAnswerKey.isEmpty())
        m_barChart->addNewAnswerKeyForPoll(newAnswerKey, oldAnswerKey);
}

void clsVellChartView::handleQuizOtherCorrectBarClicked()
{
    emit on_quizOtherCorrectBarClicked();
}

// Like the edit and delete handlers below, this passes the chart's button click on as a signal of
// the view and changes no grades itself.
void clsVellChartView::handleAddCorrectAnswerButtonClickedOnPollResults()
{
    qCDebug(qxCategory) << "clsVellChartView::handleAddCorrectAnswerButtonClickedOnPollResults";
    emit on_addCorrectAnswerButtonClickedOnPollResults();
}

void clsVellChartView::handleEditCorrectAnswerButtonClickedOnPollResults(QString &answer)
{
    qCDebug(qxCategory) << "clsVellChartView::handleEditCorrectAnswerButtonClickedOnPollResults";
    emit on_editCorrectAnswerButtonClickedOnPollResults(answer);
}

void clsVellChartView::handleDeleteCorrectAnswerButtonClickedOnPollResults()
{
    qCDebug(qxCategory) << "clsVellChartView::handleDeleteCorrectAnswerButtonClickedOnPollResults";
    emit on_deleteCorrectAnswerButtonClickedOnPollResults();
}

// Starting a question only leaves a log entry; whether the bars can be graded is decided when it
// stops.
void clsVellChartView::handlePollQuestionStart(QString questionId, unsigned int questionType)
{
    qCDebug(qxCategory) << "handlePollQuestionStart" << questionId << questionType;
}

// Turns grading on or off for the chart once the question has stopped.
void clsVellChartView::handlePollQuestionStop(QString questionId)
{
    if (!m_question || !m_barChart) {
        qCCritical(qxCategory) << "handlePollQuestionStop"
                               << "unexpected null";
        return;
    }
    qCDebug(qxCategory) << "handlePollQuestionStop" << questionId;
    // Target questions can be graded only in instance 0. In instance 1, enable is false even if
    // canBeGraded returns true.
    const bool targetOutsideMain =
        m_question->m_questionType == clsQuestionTypes::POLL_QUESTION_TARGET && getInstance() != 0;
    const bool enable = m_question->canBeGraded() && !targetOutsideMain;
    if (enable)
        m_barChart->enableGrading();
    else
        m_barChart->disableGrading();
    // Hovering on the target follows the same decision as the bars, so both accept or refuse
    // grading together. The viewer is optional.
    if (m_targetViewer)
        m_targetViewer->enableHover(enable);
}
