/*
 * Turns clicks on chart rows and changes of an instructor's answer key into a consistent grading
 * of the whole chart, and reports the outcome in a gradingChanged signal. The records come from
 * m_rows and are edited in place; m_rows also supplies layout, settings and label lookups. A pass
 * changes the touched record first, then counts the correct rows, then either resets the chart to
 * ungraded or marks the remaining rows incorrect. A poll key is handled in two stages,
 * regradeBeforeSave and settleAfterSave, which share m_answerKey and m_oldAnswerKey so that a key
 * the cloud did not store can be taken back.
 */
#include "data/BarChartGrading.h"

#include "api/clsQuestionTypes.h"
#include "data/clsVellBarData.h"
#include "util/qxlog.h"

#include <algorithm>

// These texts also identify the summary rows of a multiple-answer question: handleMAHBarClick and
// setCorrectAnswerList look for them in a row's label, so a new wording must match the labels
// those rows are given.
const QString BarChartGrading::MA_CORRECT_LABEL = QStringLiteral("Correct");
const QString BarChartGrading::MA_PARTIALLY_CORRECT_LABEL = QStringLiteral("Partially Correct");
const QString BarChartGrading::MA_INCORRECT_LABEL = QStringLiteral("Incorrect");

namespace {

// The status of a grade upload the cloud stored.
constexpr int kSaveConfirmedStatus = 4;

// Keeps each label once, in the order of first change, since one pass can touch the same row
// twice: the click itself and then the walk over all rows.
void gradingAppendOnce(QStringList &list, const QString &label)
{
    if (!list.contains(label))
        list.append(label);
}

// A bar that is not correct becomes incorrect; true when it was re-set.
bool gradingMarkIncorrectUnlessCorrect(clsVellBarData *data, QStringList &barsAffected)
{
    if (data->isCorrect())
        return false;
    data->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
    gradingAppendOnce(barsAffected, data->getLabel());
    return true;
}

// Unlike the marking of incorrect rows, this also clears rows that are correct. The list may hold
// null entries, which are skipped.
void gradingSetAllUngraded(const QList<clsVellBarData *> &records, QStringList &barsAffected)
{
    for (clsVellBarData *data : records) {
        if (!data)
            continue;
        data->setSelection(clsVellBarData::SELECTION_UNGRADED, clsVellBarData::PREFERRED_NA);
        gradingAppendOnce(barsAffected, data->getLabel());
    }
}

// A correct answer sent again: a student answer not listed yet, else as the instructor answer.
void gradingResendCorrect(const clsVellBarData *data, QStringList &triggers, QList<bool> &corrects,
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

clsVellBarData *gradingFirstRecord(const QList<clsVellBarData *> &records)
{
    return records.isEmpty() ? nullptr : records.first();
}

} // namespace

BarChartGrading::BarChartGrading(Rows &rows, QObject *parent)
    : QObject(parent)
    , m_rows(rows)
{
}

// The signal's arguments are positional and several neighbours share a type, so a reordering here
// would still compile. Entry i of isTriggerCorrectList belongs to entry i of triggerAnswerList.
void BarChartGrading::emitChange(const Change &c)
{
    emit gradingChanged(c.barsAffected, c.totalBars, c.correctBars, c.triggerAnswerList, c.isTriggerCorrectList,
                        c.otherAnswer, c.isOtherCorrect, c.isOther, c.isRevert, c.isDelete);
}

// Used when no correct row is left: a chart without a right answer counts as ungraded, not as one
// where every answer is wrong. Any layout other than Vertical is treated as horizontal.
void BarChartGrading::normaliseToUngraded(QStringList &barsAffected)
{
    m_rows.setGraded(false);
    if (m_rows.gradingLayout() == Layout::Vertical)
        gradingSetAllUngraded(m_rows.verticalRecords(), barsAffected);
    else
        gradingSetAllUngraded(m_rows.horizontalRecords(), barsAffected);
}

// Joins the labels without a separator in record order, not click order: with A and C correct the
// result is "AC" whichever was clicked first. It is empty when nothing is correct.
QString BarChartGrading::joinedCorrectLabels() const
{
    QString joined;
    for (clsVellBarData *data : m_rows.verticalRecords()) {
        if (data && data->isCorrect())
            joined += data->getLabel();
    }
    return joined;
}

// Counts every correct row, including an instructor row that repeats a student answer; tallyRows
// is the count that can leave such a duplicate out. preferredYes may be null when the caller needs
// only the total.
int BarChartGrading::countCorrectRows(int *preferredYes) const
{
    int correct = 0;
    int preferred = 0;
    for (clsVellBarData *data : m_rows.horizontalRecords()) {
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

// An instructor answer equal to a student answer counts once: by its own label
// for a click, by the key being placed for the poll key pass.
BarChartGrading::Tally BarChartGrading::tallyRows(OtherRule rule, const QString &keyLabel) const
{
    const Settings settings = m_rows.gradingSettings();
    // A click and a key placement use different rules for exact matching: here the case
    // sensitivity setting counts for any question type, while isAnswerMatchExact applies it to
    // short answers only.
    const bool exactForClick =
        settings.shortAnswerCaseSensitive || settings.questionType == clsQuestionTypes::POLL_QUESTION_STEM;
    const auto otherCounts = [&](const clsVellBarData *d) {
        switch (rule) {
        case OtherRule::UnlessLabelled:
            return !m_rows.hasLabelBesides(d, d->getLabel(), exactForClick ? Qt::CaseSensitive : Qt::CaseInsensitive);
        case OtherRule::UnlessKeyLabelled:
            return !m_rows.hasLabelBesides(d, keyLabel, isAnswerMatchExact() ? Qt::CaseSensitive : Qt::CaseInsensitive);
        case OtherRule::CountAlways:
            break;
        }
        return true;
    };
    Tally tally;
    // Example: four graded bars, of which "Paris" is correct, two are wrong and the instructor row
    // is still blank, give totalBars 3 and correctBars 1.
    tally.totalBars = m_rows.gradedBarCount();
    const QList<clsVellBarData *> records = m_rows.horizontalRecords();
    for (int i = 0; i < records.size(); ++i) {
        clsVellBarData *data = records[i];
        if (!data)
            continue;
        // A blank instructor row is a placeholder without an answer, so it is taken out of the
        // total. One marked correct is logged and goes on to be counted like the others.
        if (data->isOther() && data->getLabel().isEmpty()) {
            if (!data->isCorrect()) {
                --tally.totalBars;
                continue;
            }
            qCWarning(qxCategory) << "tallyHorizontalBars"
                                  << "undefined other marked correct";
        }
        // An instructor row left out as a duplicate also has no say in preferredIndex, which
        // walkGradedRows relies on.
        if (!data->isCorrect() || (data->isOther() && !otherCounts(data)))
            continue;
        ++tally.correctBars;
        // Keeps the position of the first preferred row in the record list; a negative value
        // afterwards means that no counted row is preferred.
        if (tally.preferredIndex < 0 && data->getPreferred() == clsVellBarData::PREFERRED_YES)
            tally.preferredIndex = i;
    }
    return tally;
}

// Toggles one bar of a vertical chart and regrades the others. For multiple-answer questions the
// graded answer is the combination of all correct bars, so a click reports the old combination as
// wrong and the new one as correct: with B correct, a click on C sends "B" false and "BC" true.
// Returns false when nothing was changed.
bool BarChartGrading::clickVertical(clsVellBarData *data)
{
    if (!data) {
        qCCritical(qxCategory) << "handleBarClick"
                               << "null data";
        return false;
    }
    const Settings settings = m_rows.gradingSettings();
    const QString label = data->getLabel();
    const bool wasCorrect = data->isCorrect();
    const bool isMultipleAnswer = settings.questionType == clsQuestionTypes::POLL_QUESTION_MA;
    Change change;
    change.isOther = data->isOther();
    if (data->isOther()) {
        change.otherAnswer = label;
        change.isOtherCorrect = !wasCorrect;
    } else if (isMultipleAnswer) {
        // The combination graded so far stops being the correct one.
        const QString before = joinedCorrectLabels();
        // An empty combination means nothing was graded before, so there is no earlier answer to
        // withdraw. This must be read before the bar is toggled.
        if (!before.isEmpty()) {
            change.triggerAnswerList << before;
            change.isTriggerCorrectList << false;
        }
    } else {
        change.triggerAnswerList << label;
        change.isTriggerCorrectList << !wasCorrect;
    }
    // Up to here only the local change has been filled, so leaving now keeps the records as they
    // were and sends no signal.
    if (settings.anonymous) {
        qCWarning(qxCategory) << "handleBarClick"
                              << "ignoring click, anon";
        return false;
    }

    if (wasCorrect) {
        data->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
    } else {
        data->setCorrect();
        data->setPreferred(clsVellBarData::PREFERRED_NA);
    }
    change.barsAffected << label;

    const QList<clsVellBarData *> records = m_rows.verticalRecords();
    change.correctBars = static_cast<int>(
        std::count_if(records.cbegin(), records.cend(), [](clsVellBarData *d) { return d && d->isCorrect(); }));
    // Announced before the other bars are settled, so a receiver sees the clicked bar in its new
    // state while the rest still have their old one.
    emit gradeAnnounced(data, !wasCorrect, change.correctBars);
    // Taking back the last correct bar ungrades the whole chart. Otherwise the first click on B in
    // an ungraded A, B, C makes B correct and A and C incorrect, with barsAffected B, A, C.
    if (change.correctBars == 0) {
        normaliseToUngraded(change.barsAffected);
    } else {
        m_rows.setGraded(true);
        for (clsVellBarData *d : records) {
            if (d)
                gradingMarkIncorrectUnlessCorrect(d, change.barsAffected);
        }
    }
    emit repaintWanted();

    if (isMultipleAnswer) {
        const QString after = joinedCorrectLabels();
        if (!after.isEmpty()) {
            change.triggerAnswerList << after;
            change.isTriggerCorrectList << true;
        }
    }
    change.totalBars = m_rows.gradedBarCount();
    emitChange(change);
    return true;
}

// A user click on the key of a poll removes the key; true when nothing else is to be done.
bool BarChartGrading::handleUserClickOnAnswerKey(clsVellBarData *barData)
{
    // A quiz key click is only announced; the false return lets clickRow go on and toggle the row
    // as usual.
    if (barData->m_isQuiz) {
        if (barData->isOther() && barData->isCorrect())
            emit quizOtherBarClicked();
        return false;
    }
    if (!barData->isCorrect())
        return false;
    clsVellBarData *other = getOtherBarData();
    if (!other)
        return false;
    // The clicked row need not be the key row itself: with the key "Paris" and case ignored, a
    // click on a correct student row "paris" removes the key as well.
    const Qt::CaseSensitivity cs = isAnswerMatchExact() ? Qt::CaseSensitive : Qt::CaseInsensitive;
    if (QString::compare(barData->getLabel(), other->getLabel(), cs) != 0)
        return false;
    removeOldAnswerKeyForPoll(other->getLabel());
    return true;
}

// Toggles the clicked row; true when a quiz key row nobody chose is to be removed afterwards.
bool BarChartGrading::toggleClickedRow(clsVellBarData *barData, Change &change)
{
    bool removeAfter = false;
    if (barData->isCorrect()) {
        barData->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
        if (barData->isOther()) {
            // A poll keeps its instructor row for the next key and only blanks the label. A quiz
            // row that students chose (m_count above 0) lives on as a plain student row, and one
            // that nobody chose has no reason to stay.
            if (!barData->m_isQuiz) {
                qCDebug(qxCategory) << "handleHBarClick"
                                    << "blanking other as it is marked incorrect";
                barData->m_label.clear();
            } else if (barData->m_count > 0) {
                barData->m_isOther = false;
            } else {
                removeAfter = true;
            }
        }
    } else {
        int preferredYes = 0;
        // Counted before the clicked row becomes correct, so the row does not count itself.
        const int correct = countCorrectRows(&preferredYes);
        barData->setCorrect();
        // When a best answer already exists, the new correct row joins as a non-preferred one.
        // Without one it stays at PREFERRED_NA, and beginGradedWalk signals the lack of a choice
        // if several rows are correct.
        if (correct >= 1 && preferredYes >= 1) {
            barData->setPreferred(clsVellBarData::PREFERRED_NOT);
            emit preferredChanged(barData, nullptr);
        } else {
            barData->setPreferred(clsVellBarData::PREFERRED_NA);
        }
    }
    change.barsAffected << barData->getLabel();
    return removeAfter;
}

// Settles every row after a click, using the totals counted beforehand. Rows that are not correct
// become incorrect and are done; the rest of the loop sees correct rows only.
void BarChartGrading::walkGradedRows(const Tally &tally, Change &c)
{
    const Settings settings = m_rows.gradingSettings();
    const bool saCaseSensitivity =
        settings.saCaseSensitivityFeature && settings.questionType == clsQuestionTypes::POLL_QUESTION_SA;
    for (clsVellBarData *d : m_rows.horizontalRecords()) {
        if (!d || gradingMarkIncorrectUnlessCorrect(d, c.barsAffected))
            continue;
        // A count of 1 can still bring two rows through here, a student row and the instructor row
        // equal to it. With a single correct answer there is nothing to prefer, so the mark goes
        // back to PREFERRED_NA, and a row that was the best answer is sent again as correct.
        if (tally.correctBars == 1) {
            if (d->getPreferred() == clsVellBarData::PREFERRED_YES) {
                gradingResendCorrect(d, c.triggerAnswerList, c.isTriggerCorrectList, c.otherAnswer, c.isOther,
                                     c.isOtherCorrect);
            } else if (saCaseSensitivity) {
                // Unlike a re-send, a student answer already listed stays as it is.
                if (!d->isOther()) {
                    if (!c.triggerAnswerList.contains(d->getLabel())) {
                        c.triggerAnswerList << d->getLabel();
                        c.isTriggerCorrectList << true;
                    }
                } else {
                    // The instructor's row goes into the separate answer fields, which hold one
                    // answer only, so a later row of this kind overwrites an earlier one.
                    c.otherAnswer = d->getLabel();
                    c.isOther = true;
                    c.isOtherCorrect = true;
                }
            }
            d->setPreferred(clsVellBarData::PREFERRED_NA);
        } else if (tally.preferredIndex < 0 && d->getPreferred() == clsVellBarData::PREFERRED_YES) {
            gradingResendCorrect(d, c.triggerAnswerList, c.isTriggerCorrectList, c.otherAnswer, c.isOther,
                                 c.isOtherCorrect);
        }
    }
}

// The instructor answer travels as otherAnswer, never among the student answers.
void BarChartGrading::moveInstructorAnswerOutOfTriggers(bool isQuiz, Change &c)
{
    QString key;
    if (!isQuiz) {
        clsVellBarData *other = getOtherBarData();
        if (other)
            key = other->getLabel();
    } else {
        key = m_answerKey;
    }
    // The lookup is exact, and an empty key is ruled out first so that a blank student label
    // cannot be taken for the instructor answer.
    const qsizetype index = key.isEmpty() ? -1 : c.triggerAnswerList.indexOf(key);
    if (index < 0)
        return;
    qCDebug(qxCategory) << "handleHBarClick"
                        << "Remove stuAnswerIdx, getOtherBarData()->getLabel()=" << key;
    // The flag has to be read before the lists are cut. Example for a quiz key "42": triggers
    // ["42"] with [true] become two empty lists, otherAnswer "42" and isOtherCorrect true.
    c.isOtherCorrect = c.isTriggerCorrectList.value(index);
    c.otherAnswer = m_answerKey;
    // Both lists lose the same position, or the remaining answers would be paired with the wrong
    // flags.
    c.triggerAnswerList.removeAt(index);
    if (index < c.isTriggerCorrectList.size())
        c.isTriggerCorrectList.removeAt(index);
    c.isOther = true;
}

// Toggles a row of a horizontal chart and regrades the rest. Calls made by this class pass
// isFromUser false, which skips the key check and so keeps a quiz key change from being announced
// as a user's click. Returns false when no regrading took place here.
bool BarChartGrading::clickRow(clsVellBarData *data, bool isFromUser)
{
    if (!data) {
        qCCritical(qxCategory) << "handleHBarClick"
                               << "null data";
        return false;
    }
    if (isFromUser && handleUserClickOnAnswerKey(data))
        return false;
    const Settings settings = m_rows.gradingSettings();
    const bool wasCorrect = data->isCorrect();
    qCDebug(qxCategory) << "handleHBarClick" << data->getLabel() << "correct" << wasCorrect << "isFromUser"
                        << isFromUser;
    if (settings.anonymous) {
        qCWarning(qxCategory) << "handleHBarClick"
                              << "ignoring click, anon";
        return false;
    }
    // The rows of a multiple-answer question are summaries and not answers, so a click folds or
    // unfolds them and never changes the grade.
    if (settings.questionType == clsQuestionTypes::POLL_QUESTION_MA) {
        handleMAHBarClick(data);
        return false;
    }

    Change change;
    // Filled before the toggle, because toggling can blank the label of a poll key row or turn a
    // quiz key row into a student row, and the change must name the answer as it was when clicked.
    if (data->isOther()) {
        change.otherAnswer = data->getLabel();
        change.isOtherCorrect = !wasCorrect;
    } else {
        change.triggerAnswerList << data->getLabel();
        change.isTriggerCorrectList << !wasCorrect;
    }
    change.isOther = data->isOther();
    const bool removeAfter = toggleClickedRow(data, change);

    // The count needs the toggled state, and the walk needs the count, so these steps cannot
    // change places.
    const Tally tally = tallyRows(OtherRule::UnlessLabelled, QString());
    emit gradeAnnounced(data, !wasCorrect, tally.correctBars);
    if (beginGradedWalk(tally, change)) {
        walkGradedRows(tally, change);
        moveInstructorAnswerOutOfTriggers(data->m_isQuiz, change);
    }
    emit repaintWanted();
    emitChange(change);

    // Removed last, since the walk, the signals and the m_isQuiz test above still use the record.
    if (removeAfter)
        m_rows.removeRow(data);
    return true;
}

void BarChartGrading::handleMAHBarClick(clsVellBarData *data)
{
    const QString label = data->getLabel();
    if (label == MA_CORRECT_LABEL) {
        emit repaintWanted();
        return;
    }
    if (label != MA_PARTIALLY_CORRECT_LABEL && label != MA_INCORRECT_LABEL)
        return;
    // The signal names the state the row is about to take, so it is sent before the flag is
    // flipped.
    if (data->m_accordionClosed)
        emit accordionOpen();
    else
        emit accordionClosed();
    data->m_accordionClosed = !data->m_accordionClosed;
    emit repaintWanted();
}

// Makes a correct but non-preferred row the best answer. Rows at PREFERRED_NA do not react, and no
// gradingChanged follows, since the set of correct rows stays the same.
void BarChartGrading::togglePreferred(clsVellBarData *data)
{
    if (!data) {
        qCCritical(qxCategory) << "handleHBarTogglePreferred"
                               << "unexpected null";
        return;
    }
    switch (data->getPreferred()) {
    case clsVellBarData::PREFERRED_NOT: {
        data->setPreferred(clsVellBarData::PREFERRED_YES);
        clsVellBarData *previous = nullptr;
        // At most one row may be preferred, so the former one steps back to PREFERRED_NOT and is
        // passed along in the signal; previous stays null when there was none.
        for (clsVellBarData *d : m_rows.horizontalRecords()) {
            if (!d || d == data || d->getPreferred() != clsVellBarData::PREFERRED_YES)
                continue;
            d->setPreferred(clsVellBarData::PREFERRED_NOT);
            previous = d;
        }
        emit preferredChanged(data, previous);
        emit repaintWanted();
        break;
    }
    // The choice can only be moved by picking another row, so several correct answers never lose
    // their best one through this method.
    case clsVellBarData::PREFERRED_YES:
        qCWarning(qxCategory) << "handleHBarTogglePreferred"
                              << "cannot unselect preferred";
        break;
    default:
        break;
    }
}

// Shows the correct letters in the first summary row: the list a, c gives "Correct (A, C)". The
// list is kept even when that row is absent or has another label.
void BarChartGrading::setCorrectAnswerList(const QList<QString> &list)
{
    m_correctAnswerList = list;
    clsVellBarData *data = gradingFirstRecord(m_rows.horizontalRecords());
    // Tests with contains, so a label that was already extended is found again; the text is then
    // rebuilt from the constant and does not grow with each call.
    if (!data || !data->getLabel().contains(MA_CORRECT_LABEL))
        return;
    QStringList upper;
    for (const QString &answer : list)
        upper << answer.toUpper();
    data->m_label = MA_CORRECT_LABEL + QStringLiteral(" (") + upper.join(QStringLiteral(", ")) + QLatin1Char(')');
    emit repaintWanted();
}

// Looks at the first row only and does nothing when its label lacks the given text. No accordion
// signal is sent, just a repaint.
void BarChartGrading::closeAccordionOn(const QString &label)
{
    clsVellBarData *data = gradingFirstRecord(m_rows.horizontalRecords());
    if (!data || !data->getLabel().contains(label))
        return;
    data->m_accordionClosed = true;
    emit repaintWanted();
}

// ---- Answer keys

clsVellBarData *BarChartGrading::getOtherBarData() const
{
    // Only the Horizontal layout has an instructor row; the others log and give null, so callers
    // must check the result.
    switch (m_rows.gradingLayout()) {
    case Layout::Horizontal: {
        const QList<clsVellBarData *> records = m_rows.horizontalRecords();
        // The search covers the graded bars only and is also capped by the list's size, as the two
        // numbers come from separate calls.
        const int n = std::min(m_rows.gradedBarCount(), static_cast<int>(records.size()));
        for (int i = 0; i < n; ++i) {
            if (records[i] && records[i]->isOther())
                return records[i];
        }
        qCCritical(qxCategory) << "getOtherBarData"
                               << "no other bar found";
        return nullptr;
    }
    case Layout::Vertical:
        qCWarning(qxCategory) << "getOtherBarData"
                              << "no other bar for vertical";
        return nullptr;
    case Layout::HorizontalNoTopLabel:
        qCWarning(qxCategory) << "getOtherBarData"
                              << "no other bar for horizontal without top label";
        return nullptr;
    case Layout::Unknown:
        break;
    }
    qCCritical(qxCategory) << "getOtherBarData"
                           << "unexpected display";
    return nullptr;
}

// Formula answers, and short answers while their case sensitivity is on, match exactly.
bool BarChartGrading::isAnswerMatchExact() const
{
    const Settings settings = m_rows.gradingSettings();
    return settings.questionType == clsQuestionTypes::POLL_QUESTION_STEM
           || (settings.questionType == clsQuestionTypes::POLL_QUESTION_SA && settings.shortAnswerCaseSensitive);
}

// Finds the student row that gave this answer, under the same case rule that decides whether it
// equals the key. Null means that no student row matches.
clsVellBarData *BarChartGrading::matchStudentBar(const QString &answer) const
{
    if (isAnswerMatchExact())
        return m_rows.hasBar(answer) ? m_rows.getBarData(answer) : nullptr;
    return m_rows.hasBarAnyCase(answer) ? m_rows.getBarDataAnyCase(answer) : nullptr;
}

// Compares pointers, not labels: the record itself must be among the rows. Null is never shown.
bool BarChartGrading::isShown(const clsVellBarData *record) const
{
    return record && m_rows.horizontalRecords().contains(record);
}

// The student row of the key, else the key row the chart made itself (kept out of the label map).
clsVellBarData *BarChartGrading::findQuizAnswerKeyData(const QString &answerKey) const
{
    if (m_rows.hasBarAnyCase(answerKey))
        return m_rows.getBarDataAnyCase(answerKey);
    // Quiz keys are compared without regard to case, whereas poll keys follow isAnswerMatchExact.
    for (clsVellBarData *data : m_rows.horizontalRecords()) {
        if (data && data->isOther() && QString::compare(data->getLabel(), answerKey, Qt::CaseInsensitive) == 0)
            return data;
    }
    return nullptr;
}

void BarChartGrading::removeOldAnswerKeyForQuiz(const QString &oldAnswerKey)
{
    qCDebug(qxCategory) << "removeOldAnswerKeyForQuiz"
                        << "oldAnswerKey: " << oldAnswerKey;
    clsVellBarData *data = oldAnswerKey.isEmpty() ? nullptr : findQuizAnswerKeyData(oldAnswerKey);
    // The removal is done by a simulated click, which toggles. The test for correct is therefore
    // essential: a click on a row that is not correct would make it the right answer.
    if (data && data->isCorrect()) {
        if (isShown(data))
            clickRow(data, false);
        else
            qCDebug(qxCategory) << "removeOldAnswerKeyForQuiz"
                                << " Unexpected NULL bar";
    }
}

bool BarChartGrading::addNewAnswerKeyForQuiz(const QString &newAnswerKey)
{
    qCDebug(qxCategory) << "addNewAnswerKeyForQuiz"
                        << "newAnswerKey: " << newAnswerKey;
    if (newAnswerKey.isEmpty()) {
        qCDebug(qxCategory) << "addNewAnswerKeyForQuiz"
                            << "Not adding empty answer key";
        return false;
    }
    // Set before the click below, because moveInstructorAnswerOutOfTriggers reads it to recognise
    // the quiz key.
    m_answerKey = newAnswerKey;
    if (m_rows.hasBarAnyCase(newAnswerKey)) {
        qCDebug(qxCategory) << "addNewAnswerKeyForQuiz"
                            << "Found existing bar which has answer: " << newAnswerKey;
        clsVellBarData *data = m_rows.getBarDataAnyCase(newAnswerKey);
        if (!data) {
            qCDebug(qxCategory) << "addNewAnswerKeyForQuiz"
                                << " Unexpected NULL barData";
            return false;
        }
        if (!isShown(data)) {
            qCDebug(qxCategory) << "addNewAnswerKeyForQuiz"
                                << " Unexpected NULL bar";
            return false;
        }
        // Flagged before the click so that the answer travels as the instructor's and not as a
        // student's.
        data->m_isOther = true;
        // A click would turn a row that is already correct off again. The records are thus left
        // alone and only the change is sent, telling receivers that this answer is now the key.
        if (data->isCorrect()) {
            Change change;
            change.barsAffected << newAnswerKey;
            change.totalBars = m_rows.gradedBarCount();
            change.correctBars = countCorrectRows(nullptr);
            change.otherAnswer = newAnswerKey;
            change.isOtherCorrect = true;
            change.isOther = true;
            emitChange(change);
        } else {
            clickRow(data, false);
        }
        return true;
    }
    qCDebug(qxCategory) << "addNewAnswerKeyForQuiz"
                        << "No existing bar with answer: " << newAnswerKey;
    // No student gave this answer, so the key gets a row of its own, which toggleClickedRow can
    // later mark for removal if it still has no votes.
    auto *data = new clsVellBarData(true);
    data->m_isQuiz = true;
    data->m_label = newAnswerKey;
    const int questionType = m_rows.gradingSettings().questionType;
    // Numeric keys are typed as float and short answers as text; for other question types the
    // record keeps what its constructor set.
    if (questionType == clsQuestionTypes::POLL_QUESTION_NUMERIC) {
        data->setQuestionType(clsQuestionTypes::POLL_QUESTION_NUMERIC);
        data->setDatatype(clsVellBarData::DATATYPE_FLOAT);
    } else if (questionType == clsQuestionTypes::POLL_QUESTION_SA) {
        data->setQuestionType(clsQuestionTypes::POLL_QUESTION_SA);
        data->setDatatype(clsVellBarData::DATATYPE_TEXT);
    }
    // The row has to be added before the click, since isShown searches the chart's records.
    m_rows.addKeyRow(data);
    if (isShown(data))
        clickRow(data, false);
    else
        qCDebug(qxCategory) << "handleHBarClick"
                            << "Unexpected NULL horizontalBar";
    return true;
}

// The argument only tells whether there is anything to remove; the key that is remembered comes
// from the row itself.
void BarChartGrading::removeOldAnswerKeyForPoll(const QString &oldAnswerKey)
{
    qCDebug(qxCategory) << "removeOldAnswerKeyForPoll" << oldAnswerKey;
    if (oldAnswerKey.isEmpty()) {
        qCDebug(qxCategory) << "removeOldAnswerKeyForPoll"
                            << "Old answerkey is empty. Nothing to do.";
        return;
    }
    clsVellBarData *other = getOtherBarData();
    if (!other) {
        qCDebug(qxCategory) << "removeOldAnswerKeyForPoll"
                            << " Unexpected NULL";
        return;
    }
    // Saved before the label is cleared: regradeBeforeSave needs it to find the matching student
    // row and to name the removed answer, and settleAfterSave to restore the key.
    m_oldAnswerKey = other->getLabel();
    m_answerKey.clear();
    other->m_label.clear();
    m_rows.regradePollKeyRow(other, true, false);
}

void BarChartGrading::addNewAnswerKeyForPoll(const QString &newAnswerKey, const QString &oldAnswerKey)
{
    qCDebug(qxCategory) << "addNewAnswerKeyForPoll"
                        << "newAnswerKey: " << newAnswerKey;
    if (newAnswerKey.isEmpty()) {
        qCDebug(qxCategory) << "addNewAnswerKeyForPoll"
                            << "Deleting answer key as new answer key is empty";
        return;
    }
    clsVellBarData *other = getOtherBarData();
    if (!other) {
        qCDebug(qxCategory) << "addNewAnswerKeyForPoll"
                            << " Unexpected NULL";
        return;
    }
    // Both keys are stored before regrading starts, because the stages that follow read them. An
    // empty new key returned earlier and left the current key untouched.
    m_answerKey = newAnswerKey;
    m_oldAnswerKey = oldAnswerKey;
    other->m_label = newAnswerKey;
    m_rows.regradePollKeyRow(other, false, false);
}

// Does the same bookkeeping as removeOldAnswerKeyForPoll but starts no regrading. False means
// there is no key row and nothing was changed.
bool BarChartGrading::deletePollKey()
{
    clsVellBarData *other = getOtherBarData();
    if (!other) {
        qCDebug(qxCategory) << "handleDeleteCorrectAnswerClickedOnPollResults"
                            << " Unexpected NULL";
        return false;
    }
    m_oldAnswerKey = other->getLabel();
    m_answerKey.clear();
    other->m_label.clear();
    return true;
}

// True only for the instructor row of a poll; each refusal logs its own reason.
bool BarChartGrading::isPollKeyRecord(const clsVellBarData *data)
{
    if (!data) {
        qCWarning(qxCategory) << "isPollAnswerKeyBar"
                              << "null data";
        return false;
    }
    if (!data->isOther()) {
        qCWarning(qxCategory) << "isPollAnswerKeyBar"
                              << "it is not other";
        return false;
    }
    if (data->m_isQuiz) {
        qCWarning(qxCategory) << "isPollAnswerKeyBar"
                              << "it is not poll";
        return false;
    }
    return true;
}

// The key was removed: its row and the student answer it named stop being correct.
void BarChartGrading::blankAnswerKeyRow(clsVellBarData *other, const QString &studentAnswer)
{
    qCDebug(qxCategory) << "blankAnswerKeyRow"
                        << "blanking other as it is marked incorrect";
    other->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
    if (clsVellBarData *student = matchStudentBar(studentAnswer))
        student->setSelection(clsVellBarData::SELECTION_INCORRECT, clsVellBarData::PREFERRED_NA);
}

// Marks the key row and the student answer equal to it correct; whether a best answer was already chosen.
bool BarChartGrading::markAnswerKeyRowCorrect(clsVellBarData *other, clsVellBarData **student)
{
    // Taken before the key row turns correct, so the answer tells whether a best answer existed
    // without it.
    int preferredYes = 0;
    const int correct = countCorrectRows(&preferredYes);
    other->setCorrect();
    *student = matchStudentBar(other->getLabel());
    if (*student)
        (*student)->setCorrect();
    return correct >= 1 && preferredYes >= 1;
}

// Totals of the counting pass; false (after normalising to ungraded) when nothing is correct.
bool BarChartGrading::beginGradedWalk(const Tally &tally, Change &c)
{
    // The totals are copied first so that they are reported even when the chart falls back to
    // ungraded.
    c.totalBars = tally.totalBars;
    c.correctBars = tally.correctBars;
    if (tally.correctBars == 0) {
        normaliseToUngraded(c.barsAffected);
        return false;
    }
    m_rows.setGraded(true);
    // Example: two correct rows and no preferred one raise the signal; a single correct row needs
    // no choice.
    if (tally.correctBars > 1 && tally.preferredIndex < 0)
        emit preferredCorrectNotSet();
    return true;
}

// A change of the key row: its label, correct unless it was removed.
BarChartGrading::Change BarChartGrading::keyRowChange(const QString &label)
{
    Change c;
    c.otherAnswer = label;
    c.isOtherCorrect = !label.isEmpty();
    c.isOther = true;
    return c;
}

// First stage of a poll key change: grades the chart with the label now on the key row, blank
// meaning removed, and reports the change before the save is confirmed. Returns false only for an
// anonymous poll, where nothing is touched.
bool BarChartGrading::regradeBeforeSave(clsVellBarData *other, bool isDelete)
{
    const QString label = other->getLabel();
    qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyBeforeSendingApiReq" << label << "correct"
                        << other->isCorrect();
    const Settings settings = m_rows.gradingSettings();
    if (settings.anonymous) {
        qCWarning(qxCategory) << "handleHBarClickForPollAnswerKeyBeforeSendingApiReq"
                              << "ignoring click, anon";
        return false;
    }

    Change c = keyRowChange(label);
    c.isDelete = isDelete;
    if (label.isEmpty()) {
        blankAnswerKeyRow(other, m_oldAnswerKey);
    } else {
        clsVellBarData *student = nullptr;
        // The key row and the student row equal to it stand for one answer, so both get the same
        // preference; an existing best answer keeps its place.
        const auto preferred =
            markAnswerKeyRowCorrect(other, &student) ? clsVellBarData::PREFERRED_NOT : clsVellBarData::PREFERRED_NA;
        other->setPreferred(preferred);
        if (student)
            student->setPreferred(preferred);
        if (preferred == clsVellBarData::PREFERRED_NOT)
            emit preferredChanged(other, nullptr);
    }
    c.barsAffected << label;

    // A key "4" beside a correct student row "4" counts as one correct answer, not two.
    const Tally tally = tallyRows(OtherRule::UnlessKeyLabelled, label);
    if (beginGradedWalk(tally, c)) {
        const bool saCaseSensitivity =
            settings.saCaseSensitivityFeature && settings.questionType == clsQuestionTypes::POLL_QUESTION_SA;
        for (clsVellBarData *d : m_rows.horizontalRecords()) {
            if (!d || gradingMarkIncorrectUnlessCorrect(d, c.barsAffected))
                continue;
            const bool isYes = d->getPreferred() == clsVellBarData::PREFERRED_YES;
            // With one correct answer left, its preference is dropped. Only a deletion sends a
            // student row again here, each label once.
            if (tally.correctBars == 1) {
                // The remaining student answer goes out as correct, and the deleted key again later.
                if ((isYes || saCaseSensitivity) && isDelete && !d->isOther()
                    && !c.triggerAnswerList.contains(d->getLabel())) {
                    c.triggerAnswerList << d->getLabel();
                    c.isTriggerCorrectList << true;
                    emit deletedKeyResendDue();
                } else {
                    qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyBeforeSendingApiReq"
                                        << "single correct" << d->getLabel();
                }
                d->setPreferred(clsVellBarData::PREFERRED_NA);
            } else if (tally.preferredIndex < 0 && isYes) {
                gradingResendCorrect(d, c.triggerAnswerList, c.isTriggerCorrectList, c.otherAnswer, c.isOther,
                                     c.isOtherCorrect);
            }
        }
    }
    emit repaintWanted();
    // After a deletion the field is blank, so the removed key is named instead: deleting "Paris"
    // reports "Paris" with isOtherCorrect false.
    if (c.otherAnswer.isEmpty())
        c.otherAnswer = m_oldAnswerKey;
    emitChange(c);
    return true;
}

// Second stage of a poll key change, run with the upload's status. True means the new key was
// stored and the grading stands; otherwise the old key is put back, the chart regraded and the
// change sent with isRevert set.
bool BarChartGrading::settleAfterSave(clsVellBarData *other, int status)
{
    qCDebug(qxCategory) << "handleHBarClickForPollAnswerKeyAfterApiReqConfirmed" << other->getLabel() << "correct"
                        << other->isCorrect() << "status" << status;
    if (status == kSaveConfirmedStatus)
        return true;
    if (m_rows.gradingSettings().anonymous) {
        qCWarning(qxCategory) << "handleHBarClickForPollAnswerKeyAfterApiReqConfirmed"
                              << "ignoring click, anon";
        return false;
    }

    // The save was not stored: the previous key goes back on the row.
    other->m_label = m_oldAnswerKey;
    const QString label = other->getLabel();
    Change c = keyRowChange(label);
    c.isRevert = true;
    // A blank old key means there was none before, so the student row that matched the rejected
    // key loses its mark.
    if (label.isEmpty()) {
        blankAnswerKeyRow(other, m_answerKey);
    } else {
        clsVellBarData *student = nullptr;
        if (markAnswerKeyRowCorrect(other, &student)) {
            other->setPreferred(clsVellBarData::PREFERRED_NOT);
            emit preferredChanged(student ? student : other, nullptr);
        } else {
            other->setPreferred(clsVellBarData::PREFERRED_NA);
        }
    }
    c.barsAffected << label;

    // Here the key row counts even beside an equal student row, so a key "4" and a correct student
    // row "4" give correctBars 2.
    const Tally tally = tallyRows(OtherRule::CountAlways, QString());
    if (beginGradedWalk(tally, c)) {
        for (clsVellBarData *d : m_rows.horizontalRecords()) {
            // The marking runs for each non-null row, as it stands in the condition; only a
            // preferred row goes on to be sent again.
            if (!d || gradingMarkIncorrectUnlessCorrect(d, c.barsAffected)
                || d->getPreferred() != clsVellBarData::PREFERRED_YES)
                continue;
            if (tally.correctBars == 1) {
                gradingResendCorrect(d, c.triggerAnswerList, c.isTriggerCorrectList, c.otherAnswer, c.isOther,
                                     c.isOtherCorrect);
                d->setPreferred(clsVellBarData::PREFERRED_NA);
            } else if (tally.preferredIndex < 0) {
                c.otherAnswer = d->getLabel();
                c.isOther = true;
                c.isOtherCorrect = true;
            }
        }
    }
    emit repaintWanted();
    emitChange(c);
    // False tells the caller that the save did not stand, even though the rollback itself ran to
    // its end.
    return false;
}
