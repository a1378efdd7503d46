/*
 * Keeps one question's tallies, confidence counts, arrival stamps and target areas, and passes
 * grading work on to the embedded grade, which reads and writes these members through pointers.
 * Each save replaces the tallies and stamps the bucket keys it has not met before; the arrival
 * readers then match the current tally against those stamps. Target areas are copied in and mark
 * the answer locations they contain, and only the local grading path goes on to start an upload.
 * Teardown follows a strict order: waiting uploads, then areas, then the large maps.
 */
#include "data/clsPollingResults.h"

#include "api/clsVellSocketJsonParser.h"
#include "data/clsQuestionResults.h"
#include "data/clsVellBarData.h"
#include "data/clsVellTargetGradingArea.h"
#include "platforms/AllocatorPolicy.h"
#include "util/qxlog.h"

// Members are initialised in the order the class declares them. The grade's constructor reads
// m_isQuiz from this store and keeps the addresses of the bodies and the area list, so all of
// these must stay declared before m_grade.
clsPollingResults::clsPollingResults(bool isQuiz, QObject *parent)
    : QObject(parent)
    , m_isQuiz(isQuiz)
    , m_grade(&m_answerBody, &m_confidenceRatingSummaryBody, this, &m_targetAreas)
{
    // Without a clock of its own set, arrival times count from this moment: a bucket first saved
    // 1200 ms after construction is stamped 1200.
    m_arrivalTimer.invalidate();
    m_arrivalTimer.start();
}

clsPollingResults::~clsPollingResults()
{
    // Waiting uploads go out now, while the target areas their bodies read
    // still exist.
    m_grade.startWaitingSyncsNow();
    freeTargetAreas();
    // A big class's answer maps took the GUI thread 15 to 30 ms to free: they
    // go on a pool thread. The uploads started above carry bodies of their
    // own, and the grade's teardown starts none that would read them.
    platformFreeOnPoolThread(std::move(m_answerBody), std::move(m_answers), std::move(m_answersSecond),
                             std::move(m_confidenceRatingSummaryBody), std::move(m_confidenceRatings),
                             std::move(m_bucketArrivalTimes), std::move(m_secondBucketArrivalTimes));
}

void clsPollingResults::setArrivalClock(std::function<qint64()> clock)
{
    // Stamps already taken are not converted, so after a change to a clock with another zero
    // point, old and new arrival times can no longer be compared.
    m_arrivalClock = std::move(clock);
}

qint64 clsPollingResults::arrivalClockNow() const
{
    return m_arrivalClock ? m_arrivalClock() : m_arrivalTimer.elapsed();
}

void clsPollingResults::saveAnswers(AnswerBody body, Answers answers, Answers answersSecond)
{
    // The body is assigned in place because the grade holds its address. Correctness marks set on
    // the old body's target locations go with it; from here on those of the incoming body count.
    m_answerBody = body;
    m_answers = answers;
    m_answersSecond = answersSecond;
    m_hasAnswers = true;

    // Runs after the assignment, since it reads the new buckets. If A came with a save at 1200 ms
    // and a save at 5000 ms brings A and B, A keeps 1200 and B gets 5000.
    recordArrivals(m_answerBody.questionAnswerBuckets, m_bucketArrivalTimes);
    recordArrivals(m_answerBody.answerBuckets, m_secondBucketArrivalTimes);
}

// Both maps in key order, walked together: a new key goes in where the walk
// stands, with no look-up of its own.
void clsPollingResults::recordArrivals(const QMap<QString, QuestionAnswerBucket> &buckets, QMap<QString, qint64> &times)
{
    auto time = times.begin();
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) {
        // Passes stamps whose bucket is not in this tally. They are left in the map, so a bucket
        // that disappears and comes back keeps its first arrival time.
        while (time != times.end() && time.key() < it.key())
            ++time;
        // With stamps for A and C and buckets A, B and C, A matches and the walk moves to C; B is
        // then inserted in front of C, and the walk still stands on C when that bucket's turn
        // comes.
        if (time != times.end() && time.key() == it.key())
            ++time;
        else
            times.insert(time, it.key(), arrivalClockNow());
    }
}

void clsPollingResults::saveConfidenceRatings(ConfidenceRatingSummaryBody body, ConfidenceRatings ratings)
{
    m_confidenceRatingSummaryBody = body;
    m_confidenceRatings = ratings;
    m_hasConfidenceRatings = true;
}

int clsPollingResults::getTotalConfidenceRatingCount()
{
    // The counts are added up from the map alone, for example 3, 0 and 5 give 8, and an empty map
    // gives 0.
    quint32 total = 0;
    for (quint32 count : std::as_const(m_confidenceRatings))
        total += count;
    return static_cast<int>(total);
}

int clsPollingResults::getTotalConfidenceRatingCountForConfidentOrVeryConfident()
{
    // A rating that is not in the map counts as 0, so 4 confident answers with no entry for very
    // confident give 4.
    return static_cast<int>(
        m_confidenceRatings.value(clsVellSocketJsonParser::JSON_KEY_CONFIDENCE_RATING_CONFIDENT, 0)
        + m_confidenceRatings.value(clsVellSocketJsonParser::JSON_KEY_CONFIDENCE_RATING_VERY_CONFIDENT, 0));
}

qint64 clsPollingResults::getBucketArrivalTime(QString key) const
{
    return arrivalTime(m_answerBody.questionAnswerBuckets, m_bucketArrivalTimes, key);
}

qint64 clsPollingResults::getSecondBucketArrivalTime(QString key) const
{
    return arrivalTime(m_answerBody.answerBuckets, m_secondBucketArrivalTimes, key);
}

qint64 clsPollingResults::arrivalTime(const QMap<QString, QuestionAnswerBucket> &buckets,
                                      const QMap<QString, qint64> &times, const QString &key) const
{
    // A stamp alone is not enough, because stamps outlive their buckets: the key must also be in
    // the current tally.
    if (!m_hasAnswers || !buckets.contains(key))
        return ARRIVAL_TIME_NEVER_MS;
    return times.value(key, ARRIVAL_TIME_NEVER_MS);
}

// The buckets of this tally are walked with their arrival times, both in key
// order: a lecture's tally sorted by arrival looked both maps up for each of
// its thousands of keys.
QList<qint64> clsPollingResults::bucketArrivalTimesOf(const QMap<QString, QuestionAnswerBucket> &buckets,
                                                      bool second) const
{
    const QMap<QString, QuestionAnswerBucket> &own =
        second ? m_answerBody.answerBuckets : m_answerBody.questionAnswerBuckets;
    const QMap<QString, qint64> &times = second ? m_secondBucketArrivalTimes : m_bucketArrivalTimes;
    QList<qint64> out;
    out.reserve(buckets.size());
    // The addresses are compared, not the contents. Only the store's own map may take the single
    // walk below; a copy or a filtered map is looked up key by key, and a key that the store's
    // tally lacks gets the never value.
    if (&buckets != &own || !m_hasAnswers) {
        for (auto it = buckets.cbegin(); it != buckets.cend(); ++it)
            out << arrivalTime(own, times, it.key());
        return out;
    }
    // Buckets A and C with stamps A=10, B=20 and C=30 give 10 and 30: B is stepped over. One value
    // is written for each bucket, so the result can be indexed in step with the map.
    auto time = times.cbegin();
    for (auto it = buckets.cbegin(); it != buckets.cend(); ++it) {
        while (time != times.cend() && time.key() < it.key())
            ++time;
        out << (time != times.cend() && time.key() == it.key() ? time.value() : ARRIVAL_TIME_NEVER_MS);
    }
    return out;
}

QString clsPollingResults::getAnswerLabel(QString key) const
{
    // Only the first bucket map is searched. A key known only to the second one ends in the
    // warning and an empty label.
    auto bucket = m_answerBody.questionAnswerBuckets.constFind(key);
    if (bucket == m_answerBody.questionAnswerBuckets.cend()) {
        qCWarning(qxCategory).noquote() << "getAnswerLabel"
                                        << "failed lookup answer bucket key" << key;
        return QString();
    }
    return bucket.value().bucketLabel;
}

void clsPollingResults::freeTargetAreas()
{
    // Deletion is left to the event loop, so an area that is still handling an event is not
    // destroyed under its own call.
    for (clsVellTargetGradingArea *area : std::as_const(m_targetAreas)) {
        if (area)
            area->deleteLater();
    }
    // Emptied at once, so getTargetArea stops handing out these pointers and the next area added
    // gets index 0.
    m_targetAreas.clear();
}

void clsPollingResults::resetTargetGradeInfo(bool graded)
{
    // Marks and areas are cleared together because the marks are derived from the areas. No upload
    // is started here.
    for (TargetGradedAnswerData &answer : m_answerBody.targetGradedAnswers) {
        answer.answerGraded = graded;
        for (TargetAnswerLocation &location : answer.answerLocations)
            location.answerCorrect = false;
    }
    freeTargetAreas();
}

clsVellTargetGradingArea *clsPollingResults::addAreaCopy(const clsVellTargetGradingArea *area)
{
    auto *copy = new clsVellTargetGradingArea(*area);
    // The copy belongs to this store alone: no widget may delete it.
    copy->setParent(nullptr);
    // The copy serves as a record of the area, hidden so that it does not show beside the one it
    // was taken from.
    copy->hide();
    m_targetAreas.append(copy);
    return copy;
}

void clsPollingResults::markLocationsInArea(const clsVellTargetGradingArea *area)
{
    // Marks are only ever switched on here. A location outside the first area but inside the
    // second ends up correct, and a third area that misses it changes nothing; starting over takes
    // resetTargetGradeInfo.
    for (TargetGradedAnswerData &answer : m_answerBody.targetGradedAnswers) {
        for (TargetAnswerLocation &location : answer.answerLocations) {
            if (area->apiContains(QPointF(location.x, location.y)))
                location.answerCorrect = true;
        }
    }
}

void clsPollingResults::updateTargetGradeInfo(clsVellTargetGradingArea *area, clsQuestionResults *question, bool noArea)
{
    // With noArea set, `area` is not looked at and may be null: nothing is marked, but the upload
    // below still goes out.
    if (!noArea) {
        if (!area) {
            // Nothing to add, and no upload: an upload without an area would
            // tell the cloud the question has none.
            qCCritical(qxCategory) << "updateTargetGradeInfo"
                                   << "unexpected null area";
            return;
        }
        addAreaCopy(area);
        markLocationsInArea(area);
    }
    // Without a question the area is still kept and marked, only not uploaded.
    if (question) {
        // The target-correct flag tells the upload whether an area was added.
        m_grade.sync(question, QStringList(), QList<bool>(), QString(), false, false, !noArea, false, false);
    }
}

void clsPollingResults::updateTargetGradeInfoForResumedClass(clsVellTargetGradingArea *area,
                                                             clsQuestionResults *question)
{
    // Takes the area over locally and starts no upload, unlike updateTargetGradeInfo, so the
    // question is not needed.
    Q_UNUSED(question);
    if (!area) {
        qCCritical(qxCategory) << "updateTargetGradeInfoForResumedClass"
                               << "unexpected null area";
        return;
    }
    addAreaCopy(area);
    markLocationsInArea(area);
}

void clsPollingResults::updateTargetGradeInfoFromPusherEvent(clsVellTargetGradingArea *area,
                                                             clsQuestionResults *question)
{
    Q_UNUSED(question);
    // Checked before anything is added, so a null area leaves list and marks as they were.
    if (!area) {
        qCCritical(qxCategory) << "updateTargetGradeInfoFromPusherEvent"
                               << "unexpected null area";
        return;
    }
    addAreaCopy(area);
    markLocationsInArea(area);
}

clsVellTargetGradingArea *clsPollingResults::getTargetArea(int index)
{
    // The returned area still belongs to this store and must not be kept beyond the next
    // freeTargetAreas.
    if (index < 0 || index >= m_targetAreas.size()) {
        qCCritical(qxCategory) << "getTargetArea"
                               << "invalid index" << index;
        return nullptr;
    }
    return m_targetAreas.at(index);
}

void clsPollingResults::updateGradeInfo(clsVellBarData *bar, int value)
{
    // The value is the number of correct bars, not something about this bar.
    m_grade.updateFromBarData(bar, value);
}

void clsPollingResults::updateGradeInfoFromServerForSA(bool otherCorrect, QList<QString> correctAnswers,
                                                       QList<QString> otherResponse, QList<QString> bestResponse,
                                                       bool bestOther)
{
    // Of the server updates this one also replaces the best-answer marks; the three below leave
    // them alone.
    m_grade.updateFromServerForSA(otherCorrect, correctAnswers, otherResponse, bestResponse, bestOther);
}

void clsPollingResults::updateGradeInfoFromServerForResumedClass(bool otherCorrect, QList<QString> correctAnswers,
                                                                 QList<QString> otherResponse)
{
    m_grade.updateFromServerForResumedClass(otherCorrect, correctAnswers, otherResponse);
}

void clsPollingResults::updateGradeInfoFromPusherEvent(bool otherCorrect, QList<QString> correctAnswers,
                                                       QList<QString> otherResponse)
{
    m_grade.updateFromPusherEvent(otherCorrect, correctAnswers, otherResponse);
}

void clsPollingResults::updateGradeInfoFromServerForQuizzingAfterReconnection(bool otherCorrect,
                                                                              QList<QString> correctAnswers,
                                                                              QList<QString> otherResponse)
{
    m_grade.updateFromServerForQuizzingAfterReconnection(otherCorrect, correctAnswers, otherResponse);
}

void clsPollingResults::updateGradeInfoFromQuestion(clsQuestionResults *question)
{
    // Copies the question type, which updateBarData depends on for its case rule and its count, so
    // it has to come first.
    m_grade.updateFromQuestionData(question);
}

// `fourth` arrives in the grade as its revert flag: together with isOther it makes the call accept
// the present grading as the cloud's and send nothing.
void clsPollingResults::syncGradeInfo(clsQuestionResults *question, QList<QString> triggerAnswerList,
                                      QList<bool> isTriggerCorrectList, QString otherAnswer, bool isOtherCorrect,
                                      bool isOther, bool fourth, bool isInstructorAnswerDeleteUsingDeleteButton)
{
    // Bar grading never carries the target-correct flag.
    m_grade.sync(question, triggerAnswerList, isTriggerCorrectList, otherAnswer, isOtherCorrect, isOther, false, fourth,
                 isInstructorAnswerDeleteUsingDeleteButton);
}

void clsPollingResults::updateBarData(clsVellBarData *bar, bool caseInsensitive)
{
    m_grade.updateToBarData(bar, caseInsensitive);
}

void clsPollingResults::resetGradeInfo()
{
    // Clears the answer marks only; target areas and location marks need resetTargetGradeInfo.
    m_grade.resetGradeElements();
}

QList<QString> clsPollingResults::getSortedAnswerKeys(clsQuestionGrade::SORT_t order, bool caseAware,
                                                      clsQuestionTypes::POLL_QUESTION_TYPE type)
{
    return m_grade.getSortedAnswerKeys(order, caseAware, type);
}

QList<QuestionAnswerBucket> clsPollingResults::getSortedAnswerBuckets(clsQuestionGrade::SORT_t order, bool caseAware,
                                                                      clsQuestionTypes::POLL_QUESTION_TYPE type)
{
    return m_grade.getSortedAnswerBuckets(order, caseAware, type);
}

QList<QString> clsPollingResults::getSortedConfidenceRatingKeys(clsQuestionGrade::SORT_t order,
                                                                clsQuestionTypes::POLL_QUESTION_TYPE type)
{
    return m_grade.getSortedConfidenceRatingKeys(order, type);
}

QList<QString> clsPollingResults::getSortedAnswerKeysSecond(clsQuestionGrade::SORT_t order,
                                                            clsQuestionTypes::POLL_QUESTION_TYPE type)
{
    return m_grade.getSortedAnswerKeysSecond(order, type);
}
