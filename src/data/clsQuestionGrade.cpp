/*
 * Holds one question's grading, paints it on the chart's bars and sends its changes to the cloud
 * in paced uploads. Marks are replaced from the bars or from the server; sync then compares them
 * with m_elementsSynced, the last grading sent or received, and files the difference under the
 * upload's index. The upload starts at once or waits for a deferral, which starts waiting uploads
 * one at a time in order. Each outcome comes back through handleSyncStatus, and a refusal sets the
 * affected marks back to what the cloud holds. An upload's place in m_synchronizers is also its
 * key in m_uploadedChanges, so that list must not be reordered while uploads run.
 */
#include "data/clsQuestionGrade.h"

#include "data/clsPollingResults.h"
#include "data/clsQuestionGradeSynchronizer.h"
#include "data/clsQuestionResults.h"
#include "data/clsVellBarData.h"
#include "util/AnswerBody.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QDebug>
#include <QMutexLocker>
#include <QTimer>

#include <chrono>

namespace {

// The marks of a grading an upload may change, each by its own key: every
// answer's correctness ("c:" and the answer), the instructor's answer, and
// the best answer.
const QString kGradeMarkInstructorAnswer = QStringLiteral("other");
const QString kGradeMarkBest = QStringLiteral("best");
// The prefix keeps answers apart from the two fixed keys: an answer spelled "best" becomes
// "c:best".
const QString kGradeMarkCorrectPrefix = QStringLiteral("c:");

// For these types updateToBarData gives the instructor's own bar a second pass that sets its label
// and best marking from the stored flags.
bool isBestCapableType(int type)
{
    return type == clsQuestionTypes::POLL_QUESTION_NUMERIC || type == clsQuestionTypes::POLL_QUESTION_SA
           || type == clsQuestionTypes::POLL_QUESTION_STEM;
}

// Code handed to the question record for an upload's status.
int statusCodeFor(int status, bool *known)
{
    // Indexed by status, so 1 gives 2 and 3 gives 3. The range test comes before the look-up: -1
    // or 4 gives 5 and sets `known` to false.
    static const int codes[] = {0, 2, 4, 3};
    *known = status >= 0 && status < 4;
    return *known ? codes[status] : 5;
}

} // namespace

// The pointers are borrowed and must outlive the grade. The quiz flag is copied here, so the store
// must have set its own before it builds the grade; without a store it is false.
clsQuestionGrade::clsQuestionGrade(AnswerBody *body, ConfidenceRatingSummaryBody *summary, clsPollingResults *store,
                                   QList<clsVellTargetGradingArea *> *areas)
    : QObject(nullptr)
    , m_answerBodyPtr(body)
    , m_confidenceSummaryPtr(summary)
    , m_pollingStore(store)
    , m_targetAreasPtr(areas)
    , m_isQuiz(store ? store->m_isQuiz : false)
{
    resetGradeElements();
}

clsQuestionGrade::~clsQuestionGrade()
{
    // Uploads that still wait for their paced start would otherwise be lost
    // with the grade: start them now (their bodies are rendered right here,
    // while the grade is whole) and let every upload finish on its own.
    startWaitingSyncsNow();
    // startWaitingSyncsNow takes this same mutex, so it has to be finished before the lock is
    // taken here.
    QMutexLocker lock(&m_syncMutex);
    for (int i = 0; i < m_synchronizers.size(); ++i) {
        clsQuestionGradeSynchronizer *upload = m_synchronizers[i];
        // The slot is emptied before the upload is released, so that a walk through the list,
        // which skips null entries, cannot reach an object that may already be gone.
        m_synchronizers[i] = nullptr;
        if (!upload)
            continue;
        upload->stop();
        upload->releaseWhenDone();
    }
    m_synchronizers.clear();
}

// Starts the waiting uploads in list order without regard to the pacing. A deferral that is still
// pending later finds nothing to start and simply ends the chain, and a second call returns 0.
int clsQuestionGrade::startWaitingSyncsNow()
{
    int started = 0;
    {
        QMutexLocker lock(&m_syncMutex);
        for (clsQuestionGradeSynchronizer *upload : std::as_const(m_synchronizers)) {
            if (upload && !upload->isStarted()) {
                upload->start();
                ++started;
            }
        }
    }
    if (started > 0)
        qWarning() << "startWaitingSyncsNow"
                   << "started" << started << "waiting grading uploads at once";
    return started;
}

bool clsQuestionGrade::isSaCaseSensitivityFeatureFlag()
{
    // The flag is on in this system; without a main window it stays on.
    return IMainWindow::g_singleton ? IMainWindow::g_singleton->getSaCaseSensitivityFeatureFlag() : true;
}

// ---------------------------------------------------------------------------
// Grade elements

clsQuestionGrade::GradeElements clsQuestionGrade::gradeElements() const
{
    // The values go to the fields by position, so their order has to match the declaration of
    // GradeElements.
    return {m_correctAnswerData, m_correctAnswerOther, m_bestCorrectAnswerOther, m_correctAnswerOtherResponse,
            m_bestCorrectAnswerResponse};
}

void clsQuestionGrade::restoreGradeElements(const GradeElements &elements)
{
    // Puts back the five marks only; the question type, the label map and the counters are not
    // part of a snapshot.
    m_correctAnswerData = elements.correctAnswerData;
    m_correctAnswerOther = elements.correctAnswerOther;
    m_bestCorrectAnswerOther = elements.bestCorrectAnswerOther;
    m_correctAnswerOtherResponse = elements.correctAnswerOtherResponse;
    m_bestCorrectAnswerResponse = elements.bestCorrectAnswerResponse;
}

namespace {

// The keys of the marks that differ between two gradings.
template <typename Elements>
QStringList changedGradeMarks(const Elements &before, const Elements &after)
{
    // Labels from both sides are compared as a set: before A and B, after B and C gives "c:A" and
    // "c:C". Order and repeats do not matter, but case does, so a change from "cat" to "Cat" gives
    // two keys.
    QStringList keys;
    QStringList labels = before.correctAnswerData;
    labels.append(after.correctAnswerData);
    labels.removeDuplicates();
    for (const QString &label : std::as_const(labels)) {
        if (before.correctAnswerData.contains(label) != after.correctAnswerData.contains(label))
            keys << kGradeMarkCorrectPrefix + label;
    }
    // Flag and text form one mark, so they are always taken over together and cannot end up from
    // different gradings.
    if (before.correctAnswerOther != after.correctAnswerOther
        || before.correctAnswerOtherResponse != after.correctAnswerOtherResponse)
        keys << kGradeMarkInstructorAnswer;
    if (before.bestCorrectAnswerOther != after.bestCorrectAnswerOther
        || before.bestCorrectAnswerResponse != after.bestCorrectAnswerResponse)
        keys << kGradeMarkBest;
    return keys;
}

// Gives `into` the mark `key` as `from` has it.
template <typename Elements>
void takeGradeMark(Elements &into, const Elements &from, const QString &key)
{
    if (key == kGradeMarkInstructorAnswer) {
        into.correctAnswerOther = from.correctAnswerOther;
        into.correctAnswerOtherResponse = from.correctAnswerOtherResponse;
    } else if (key == kGradeMarkBest) {
        into.bestCorrectAnswerOther = from.bestCorrectAnswerOther;
        into.bestCorrectAnswerResponse = from.bestCorrectAnswerResponse;
    } else {
        // "c:B" yields the label B. Only that label is added or removed, which leaves the marks of
        // other answers in `into` as they are.
        const QString label = key.mid(kGradeMarkCorrectPrefix.size());
        if (!from.correctAnswerData.contains(label))
            into.correctAnswerData.removeAll(label);
        else if (!into.correctAnswerData.contains(label))
            into.correctAnswerData.append(label);
    }
}

} // namespace

bool clsQuestionGrade::settleChangesOf(int referenceIndex)
{
    // An index without a recorded change has nothing to settle.
    const auto settled = m_uploadedChanges.constFind(referenceIndex);
    if (settled == m_uploadedChanges.constEnd())
        return false;
    // Kept for the comparison at the end, while `held` is altered mark by mark.
    const GradeElements shown = gradeElements();
    GradeElements held = shown;
    for (const QString &key : settled->marks) {
        // In the order the uploads were made, which is the order the cloud
        // took them in.
        const UploadedChange *first = nullptr;
        const UploadedChange *standing = nullptr;
        // If upload 0 marks A correct and upload 1 clears it again, a refusal of 1 leaves 0
        // standing and A becomes correct. If both are refused, A returns to its state before
        // upload 0. Marks that the settled change did not touch are not visited at all.
        for (const UploadedChange &change : std::as_const(m_uploadedChanges)) {
            if (!change.marks.contains(key))
                continue;
            if (!first)
                first = &change;
            // The last change that was not refused wins. One still waiting for its answer counts
            // as standing, because `failed` is set only when a refusal arrives.
            if (!change.failed)
                standing = &change;
        }
        // `first` cannot be null here: the change being settled is itself in the map and contains
        // this key.
        takeGradeMark(held, standing ? standing->after : first->before, key);
    }
    // Shown and synced grading both take the result, so that the next sync does not record the
    // undoing as a new change.
    restoreGradeElements(held);
    m_elementsSynced = held;
    // True only if a visible mark changed, which decides whether the question has to be told.
    return !changedGradeMarks(shown, held).isEmpty();
}

void clsQuestionGrade::takeFromCloud()
{
    // Must follow the assignment of the new marks. Without it, the next sync would count a grading
    // that came from the cloud as a change made here.
    m_elementsSynced = gradeElements();
}

void clsQuestionGrade::resetGradeElements()
{
    // m_elementsSynced is deliberately not among the cleared members: the marks can be emptied and
    // rebuilt from the bars, and sync still sees only the real difference. With A synced and A and
    // B rebuilt, only "c:B" has changed.
    m_correctAnswerData.clear();
    m_correctAnswerOtherResponse.clear();
    m_bestCorrectAnswerResponse.clear();
    m_labelMap.clear();
    m_correctAnswerOther = false;
    m_bestCorrectAnswerOther = false;
}

void clsQuestionGrade::updateFromQuestionData(clsQuestionResults *question)
{
    if (!question) {
        qCritical() << "updateFromQuestionData"
                    << "unexpected null";
        return;
    }
    // This is a copy, so a later change of the question's type needs another call.
    m_questionType = question->m_questionType;
}

void clsQuestionGrade::updateFromBarData(clsVellBarData *bar, int correctBars)
{
    if (!bar) {
        qCritical() << "updateFromBarData"
                    << "unexpected null";
        return;
    }
    // The counters are updated for every bar passed in, correct or not, before the selection is
    // looked at.
    m_currentCorrectCount = correctBars;
    qDebug() << Q_FUNC_INFO << "m_currentCorrectCount=" << m_currentCorrectCount
             << "m_prevCorrectCount=" << m_prevCorrectCount;
    if (m_currentCorrectCount == 0) {
        m_prevCorrectCount = 0;
        qDebug() << Q_FUNC_INFO << "m_prevCorrectCount=" << m_prevCorrectCount;
    }

    // Only correct bars are recorded. A bar that lost its mark therefore leaves the grading by not
    // being added again after resetGradeElements.
    if (bar->m_selection != clsVellBarData::SELECTION_CORRECT)
        return;

    // Labels are appended below without a check for repeats, so a pass over the bars has to begin
    // with emptied marks; otherwise an answer is listed, and counted, twice.
    QString label = bar->getLabel();
    // An instructor's bar without text is stored as "Other", so that updateToBarData has something
    // to match and show.
    if (bar->isOther() && label.isEmpty())
        label = QStringLiteral("Other");

    const bool best = bar->getPreferred() == clsVellBarData::PREFERRED_YES;
    if (bar->isOther()) {
        // At most one instructor's answer is kept: the list is emptied before the label goes in.
        m_correctAnswerOtherResponse.clear();
        m_correctAnswerOtherResponse.append(label);
        m_correctAnswerOther = true;
        m_bestCorrectAnswerOther = best;
        // The instructor's answer being best displaces any other answer that was marked best.
        if (best)
            m_bestCorrectAnswerResponse.clear();
    } else {
        m_correctAnswerData.append(label);
        if (best)
            m_bestCorrectAnswerResponse = QStringList{label};
    }
}

void clsQuestionGrade::updateFromServerForSA(bool otherCorrect, QStringList correctAnswers, QStringList otherResponse,
                                             QStringList bestResponse, bool bestOther)
{
    qDebug().noquote() << "before m_correctAnswerData=" << m_correctAnswerData
                       << "m_correctAnswerOther=" << m_correctAnswerOther
                       << "m_correctAnswerOtherResponse=" << m_correctAnswerOtherResponse
                       << "m_bestCorrectAnswerResponse=" << m_bestCorrectAnswerResponse
                       << "m_bestCorrectAnswerOther=" << m_bestCorrectAnswerOther;
    // All five marks are replaced, not merged, so an empty list from the server clears what was
    // held here.
    m_correctAnswerOther = otherCorrect;
    m_correctAnswerData = correctAnswers;
    m_correctAnswerOtherResponse = otherResponse;
    m_bestCorrectAnswerResponse = bestResponse;
    m_bestCorrectAnswerOther = bestOther;
    // Comes last, because it takes a snapshot of the members just assigned.
    takeFromCloud();
    qDebug().noquote() << "after m_correctAnswerData=" << m_correctAnswerData
                       << "m_correctAnswerOther=" << m_correctAnswerOther
                       << "m_correctAnswerOtherResponse=" << m_correctAnswerOtherResponse
                       << "m_bestCorrectAnswerResponse=" << m_bestCorrectAnswerResponse
                       << "m_bestCorrectAnswerOther=" << m_bestCorrectAnswerOther;
}

void clsQuestionGrade::updateFromServerForResumedClass(bool otherCorrect, QStringList correctAnswers,
                                                       QStringList otherResponse)
{
    // The best-answer marks are not among the arguments and keep their values.
    m_correctAnswerOther = otherCorrect;
    m_correctAnswerData = correctAnswers;
    m_correctAnswerOtherResponse = otherResponse;
    takeFromCloud();
}

void clsQuestionGrade::updateFromPusherEvent(bool otherCorrect, QStringList correctAnswers, QStringList otherResponse)
{
    qCDebug(qxCategory) << Q_FUNC_INFO;
    // Taking the event in as the synced state, with no upload, keeps a grading that arrived from
    // outside from being recorded as a local change.
    m_correctAnswerOther = otherCorrect;
    m_correctAnswerData = correctAnswers;
    m_correctAnswerOtherResponse = otherResponse;
    takeFromCloud();
}

void clsQuestionGrade::updateFromServerForQuizzingAfterReconnection(bool otherCorrect, QStringList correctAnswers,
                                                                    QStringList otherResponse)
{
    // An answer graded here but absent from the incoming list loses its mark.
    m_correctAnswerOther = otherCorrect;
    m_correctAnswerData = correctAnswers;
    m_correctAnswerOtherResponse = otherResponse;
    takeFromCloud();
}

void clsQuestionGrade::updateToBarData(clsVellBarData *bar, bool caseInsensitive)
{
    if (!bar) {
        qCritical() << "updateToBarData"
                    << "unexpected null";
        return;
    }

    QString label = bar->getLabel();
    // The stored text replaces the bar's label before any comparison, so the instructor's bar is
    // matched by what was graded and not by what it happened to show.
    if (bar->isOther() && !m_correctAnswerOtherResponse.isEmpty()) {
        label = m_correctAnswerOtherResponse.first();
        bar->m_label = label;
    }
    // Taken once for the whole question. It decides whether best markings are shown and what an
    // incorrect bar is told.
    const int n = getCorrectAnswerCount();

    const bool featureFlag = isSaCaseSensitivityFeatureFlag();
    const bool isShortAnswer = m_questionType == clsQuestionTypes::POLL_QUESTION_SA;
    // Only a short-answer question with the feature on and no request to ignore case tells "Paris"
    // from "paris"; for every other combination the two are the same answer.
    const bool caseSensitive = featureFlag && !caseInsensitive && isShortAnswer;
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    bool correct = m_correctAnswerData.contains(label, cs);
    // A quiz bar also counts as correct when it matches the instructor's answer, and this
    // comparison ignores case even where the one above did not.
    if (!correct && bar->m_isQuiz)
        correct = m_correctAnswerOtherResponse.contains(label, Qt::CaseInsensitive);

    // For the instructor's own bar the flag is enough, even if its label matches nothing.
    if (!correct && bar->isOther() && m_correctAnswerOther) {
        qDebug().noquote() << "adjusted correct (other)" << label;
        correct = true;
    }

    if (correct) {
        if (featureFlag && isShortAnswer)
            qDebug() << "clsQuestionTypes::POLL_QUESTION_SA: isSaCaseSensitivityFeatureFlag="
                     << "true"
                     << ", isSaCaseNotSensitive=" << caseInsensitive;
        clsVellBarData::PREFERRED_t preferred = clsVellBarData::PREFERRED_NOT;
        // Uses the same case rule as the correctness test, so a label cannot be best under a
        // looser comparison than it was correct.
        if (m_bestCorrectAnswerResponse.contains(label, cs)) {
            preferred = clsVellBarData::PREFERRED_YES;
        } else if (bar->isOther() && m_bestCorrectAnswerOther) {
            qDebug() << "adjusted preferred (other)";
            preferred = clsVellBarData::PREFERRED_YES;
        }
        bar->setCorrect();
        qDebug() << "correct, count" << n << "question" << m_questionType;
        // A question with a single correct answer shows no best marking.
        bar->setPreferred(n >= 2 ? preferred : clsVellBarData::PREFERRED_NA);
    } else {
        // The argument is true only when the question has no correct answer at all, and false when
        // some other answer is the correct one.
        bar->setIncorrect(n < 1);
    }

    // Runs after the general marking and overrides it for this bar. Here the best flag applies
    // whatever the count is; without it, two or more correct answers give PREFERRED_NOT and fewer
    // give PREFERRED_NA.
    if (bar->isOther() && isBestCapableType(m_questionType)) {
        qDebug() << "other sa" << m_correctAnswerOther << m_correctAnswerOtherResponse << m_bestCorrectAnswerOther
                 << m_bestCorrectAnswerResponse;
        if (!m_correctAnswerOtherResponse.isEmpty() && !m_correctAnswerOtherResponse.first().isEmpty())
            bar->m_label = m_correctAnswerOtherResponse.first();
        else
            qDebug().noquote() << "normal label" << bar->getLabel();
        // Can only raise the bar to correct; a cleared flag leaves the result from above.
        if (m_correctAnswerOther)
            bar->setCorrect();
        if (m_bestCorrectAnswerOther)
            bar->setPreferred(clsVellBarData::PREFERRED_YES);
        else
            bar->setPreferred(n >= 2 ? clsVellBarData::PREFERRED_NOT : clsVellBarData::PREFERRED_NA);
    }
}

int clsQuestionGrade::getCorrectAnswerCount() const
{
    // Target questions are counted by location, not by answer: one answer with three locations,
    // two of them inside a correct area, adds 2.
    if (m_questionType == clsQuestionTypes::POLL_QUESTION_TARGET) {
        if (!m_answerBodyPtr)
            return 0;
        int count = 0;
        for (const TargetGradedAnswerData &answer : m_answerBodyPtr->targetGradedAnswers) {
            for (const TargetAnswerLocation &location : answer.answerLocations)
                count += location.answerCorrect ? 1 : 0;
        }
        return count;
    }
    // The instructor's answer adds one only if it is not already listed, ignoring case: "Paris"
    // with the instructor's "paris" gives 1, with "Lyon" it gives 2.
    int count = m_correctAnswerData.size();
    if (m_correctAnswerOther && !m_correctAnswerOtherResponse.isEmpty()
        && !m_correctAnswerData.contains(m_correctAnswerOtherResponse.first(), Qt::CaseInsensitive))
        ++count;
    return count;
}

int clsQuestionGrade::getResponseCount() const
{
    if (!m_answerBodyPtr)
        return 0;
    int count = 0;
    // Here too each location counts as a response. For other types the bucket counts are added, so
    // buckets of 4 and 3 give 7; the second bucket map is not included.
    if (m_questionType == clsQuestionTypes::POLL_QUESTION_TARGET) {
        for (const TargetGradedAnswerData &answer : m_answerBodyPtr->targetGradedAnswers)
            count += answer.answerLocations.size();
        return count;
    }
    for (const QuestionAnswerBucket &bucket : m_answerBodyPtr->questionAnswerBuckets)
        count += bucket.countValue;
    return count;
}

// ---------------------------------------------------------------------------
// Uploads and their pacing

qint64 clsQuestionGrade::syncElapsedMs() const
{
    // The result is compared with the start times stored in the uploads, so both have to be on the
    // same clock. Before the first sync has started the timer, it reads 0.
    if (m_syncClock)
        return m_syncClock();
    return m_syncTimer.isValid() ? m_syncTimer.elapsed() : 0;
}

qint64 clsQuestionGrade::syncStartedAtMs(int referenceIndex) const
{
    // -1 covers an index out of range, an emptied slot and an upload that still waits, which
    // leaves 0 free as a real start time.
    if (referenceIndex < 0 || referenceIndex >= m_synchronizers.size())
        return -1;
    const clsQuestionGradeSynchronizer *upload = m_synchronizers.at(referenceIndex);
    return upload && upload->isStarted() ? upload->m_startedElapsedMs : -1;
}

int clsQuestionGrade::waitingSyncCount() const
{
    int waiting = 0;
    for (const clsQuestionGradeSynchronizer *upload : m_synchronizers)
        waiting += upload && !upload->isStarted() ? 1 : 0;
    return waiting;
}

void clsQuestionGrade::setSyncStartPacing(qint64 pollMs, qint64 quizMs, qint64 followUpMs)
{
    // The values are read when a delay is next worked out; a deferral already armed keeps the one
    // it was given.
    m_syncPacingMs = pollMs;
    m_syncPacingQuizMs = quizMs;
    m_syncFollowUpMs = followUpMs;
}

void clsQuestionGrade::setSyncClock(std::function<qint64()> clock)
{
    m_syncClock = std::move(clock);
}

void clsQuestionGrade::setSyncDeferral(std::function<void(qint64)> deferral)
{
    m_syncDeferral = std::move(deferral);
}

qint64 clsQuestionGrade::pacingInterval() const
{
    return m_isQuiz ? m_syncPacingQuizMs : m_syncPacingMs;
}

void clsQuestionGrade::armDeferral(qint64 delayMs)
{
    // A deferral set from outside replaces the timer entirely, so its owner has to call
    // handleRetryNextSync, or the waiting uploads stay where they are.
    if (m_syncDeferral) {
        m_syncDeferral(delayMs);
        return;
    }
    // Tied to the grade, so a pending deferral dies with it.
    QTimer::singleShot(std::chrono::milliseconds(delayMs), this, &clsQuestionGrade::handleRetryNextSync);
}

void clsQuestionGrade::sync(clsQuestionResults *question, QStringList triggerAnswerList,
                            QList<bool> isTriggerCorrectList, QString otherAnswer, bool isOtherCorrect, bool isOther,
                            bool targetCorrect, bool isRevert, bool isInstructorAnswerDeleteUsingDeleteButton)
{
    if (!question) {
        qCritical() << "sync"
                    << "unexpected null";
        return;
    }
    // Only an upload of the instructor's answer sets the receiver, which then stays in place and
    // also gets the codes of later uploads.
    if (isOther) {
        m_statusReceiver = question;
        m_statusReceiverGuard = question;
    }
    // Leaves before an upload is created, so a revert takes no place in the list and does not
    // affect the pacing.
    if (isOther && isRevert) {
        qDebug() << "sync"
                 << "revert back to previous value without sending the api request for other(answer key)";
        // The chart put back what the cloud holds.
        takeFromCloud();
        return;
    }
    qDebug().noquote() << "sync"
                       << "start" << question->m_questionUuid;

    // Started once and left running: a restart would move the zero point under the start times
    // that earlier uploads have stored.
    if (!m_syncTimer.isValid()) {
        qDebug() << "sync"
                 << "Started elapsed timer";
        m_syncTimer.start();
    }

    // -1 means start now; any other value is the time to wait.
    qint64 delay = -1;
    {
        QMutexLocker lock(&m_syncMutex);
        // The index handed over is the list size before the append, which equals the key used for
        // m_uploadedChanges below.
        auto *upload = new clsQuestionGradeSynchronizer(
            this, m_synchronizers.size(), question, triggerAnswerList, isTriggerCorrectList, otherAnswer,
            isOtherCorrect, isOther, targetCorrect, m_isQuiz, isInstructorAnswerDeleteUsingDeleteButton);
        m_synchronizers.append(upload);
        // The change is what the grading became since the last one, however
        // it was made (rebuilt from the bars or not), and what its requests
        // send: each answer it names, as it stands now.
        const GradeElements after = gradeElements();
        QStringList marks = changedGradeMarks(m_elementsSynced, after);
        // An answer named in the request is filed even if its mark is unchanged, because the
        // request sends it and a refusal then concerns it. If it was or is the best answer, the
        // best mark goes with it.
        for (const QString &answer : std::as_const(triggerAnswerList)) {
            marks << kGradeMarkCorrectPrefix + answer;
            if (m_elementsSynced.bestCorrectAnswerResponse.contains(answer)
                || after.bestCorrectAnswerResponse.contains(answer))
                marks << kGradeMarkBest;
        }
        if (isOther)
            marks << kGradeMarkInstructorAnswer;
        marks.removeDuplicates();
        // Filed before the upload can start, so that its outcome always finds the change it
        // belongs to.
        m_uploadedChanges.insert(int(m_synchronizers.size()) - 1,
                                 UploadedChange{m_elementsSynced, after, marks, false});
        // Moved on before the cloud has answered, so the next sync records only its own
        // difference; settleChangesOf corrects this after a refusal.
        m_elementsSynced = after;

        const int count = m_synchronizers.size();
        const clsQuestionGradeSynchronizer *previous = count > 1 ? m_synchronizers.at(count - 2) : nullptr;
        const qint64 interval = pacingInterval();
        // Behind an upload that still waits, this one must wait as well, or it would overtake it
        // and the cloud would take the changes in the wrong order.
        if (previous && !previous->isStarted()) {
            delay = interval;
        } else if (previous) {
            // With an interval of 1000 ms and the previous start 300 ms ago, the wait is 700 ms;
            // from 1000 ms on, the upload starts at once.
            const qint64 sincePrevious = syncElapsedMs() - previous->m_startedElapsedMs;
            if (sincePrevious < interval)
                delay = interval - sincePrevious;
        }
        if (delay < 0)
            upload->start();
    }
    // Armed outside the lock so a deferral can never re-enter it.
    if (delay >= 0) {
        qDebug() << "sync"
                 << "defer start by" << delay;
        armDeferral(delay);
    }
}

void clsQuestionGrade::handleRetryNextSync()
{
    int waiting = 0;
    {
        // The lock ends with this block, before the next deferral is armed.
        QMutexLocker lock(&m_syncMutex);
        clsQuestionGradeSynchronizer *first = nullptr;
        // Finds the oldest waiting upload and counts all of them in the same pass.
        for (clsQuestionGradeSynchronizer *upload : std::as_const(m_synchronizers)) {
            if (upload && !upload->isStarted()) {
                ++waiting;
                if (!first)
                    first = upload;
            }
        }
        if (first) {
            first->start();
            --waiting;
        }
    }
    // With three waiting, the first call starts one and arms a follow-up for the other two; the
    // call that starts the last one arms nothing, and the chain ends.
    if (waiting > 0)
        armDeferral(m_syncFollowUpMs);
    else
        qDebug() << "handleRetryNextSync"
                 << "finished spate of deferrals";
}

void clsQuestionGrade::handleSyncStatus(int referenceIndex, clsQuestionGradeSynchronizer *syncObject)
{
    // The code for an unknown status also serves when there is no upload object to ask.
    int code = 5;
    if (!syncObject) {
        qCritical() << "handleSyncStatus"
                    << "unexpected null";
    } else {
        qDebug() << "handleSyncStatus"
                 << "ref:" << referenceIndex << "status:" << syncObject->m_status
                 << "serial:" << syncObject->m_serialNumber;
        bool known = false;
        code = statusCodeFor(syncObject->m_status, &known);
        if (!known)
            qWarning() << "handleSyncStatus"
                       << "unexpected sync:" << syncObject->m_status;
    }
    // Two tests, because the raw pointer only tells that a receiver was once set, while the guard
    // tells whether it still exists.
    if (m_statusReceiver && m_statusReceiverGuard)
        m_statusReceiver->handleGradingApiReqConfirmed(code);
    else if (m_statusReceiver)
        qWarning() << "handleSyncStatus"
                   << "question gone, code not delivered:" << code;
    // Comes after the code has been delivered, so the receiver learns the outcome before any mark
    // is put back.
    if (syncObject)
        followUploadAnswer(referenceIndex, *syncObject);
}

void clsQuestionGrade::followUploadAnswer(int referenceIndex, const clsQuestionGradeSynchronizer &upload)
{
    const auto change = m_uploadedChanges.find(referenceIndex);
    if (change == m_uploadedChanges.end())
        return;
    const bool failed = upload.m_status == clsQuestionGradeSynchronizer::SYNC_STATUS_FAILED;
    // Only a refusal, or a save after one (a retry after Cancel), changes
    // what the cloud holds from what is shown.
    if (!failed && !(change->failed && upload.m_status == clsQuestionGradeSynchronizer::SYNC_STATUS_SUCCEEDED))
        return;
    // Set before settling, which reads it. A refusal makes the change drop out and its marks go
    // back; when a retry then succeeds, the flag is cleared and the same call brings the marks in
    // again. The flag is kept even when the next test returns, so later settlements pass over a
    // refused change.
    change->failed = failed;
    // A change of the instructor's answer alone is the chart's to revert.
    if (upload.m_isOther && upload.m_triggerAnswerList.isEmpty())
        return;
    // Nothing shows as saved that the cloud does not hold, and nothing the
    // cloud holds is wiped by another change's refusal.
    if (!settleChangesOf(referenceIndex))
        return;
    qWarning() << "handleSyncStatus"
               << (failed ? "grading change not saved, undone; serial:" : "grading change saved after all; serial:")
               << upload.m_serialNumber;
    // The marks are already settled at this point, so the question reads the corrected grading; if
    // it is gone, only the log entry remains.
    if (clsQuestionResults *question = upload.question())
        question->handleGradingNotSaved();
}
