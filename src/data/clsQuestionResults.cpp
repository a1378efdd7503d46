/*
 * Holds the record of one question: its image and caption, its state, the ids the service gave its
 * answers, and a word cloud cache. Tallies and grades live in a separate clsPollingResults store
 * that the record creates and releases, so many methods are null-checked forwards to it. Answer
 * ids are kept in two maps, answer to id and id to answer, which saveResultIds fills from each
 * tally together with a copy of that tally. The copy lets the next tally store just its new
 * answers, so code that changes the maps by another route must call forgetSavedResultIds.
 */
#include "data/clsQuestionResults.h"

#include "data/clsPollingResults.h"
#include "data/clsVellBarData.h"
#include "data/clsVellTargetGradingArea.h"
#include "platforms/AllocatorPolicy.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <cstdlib>

namespace {

// Message of a forward that found no store.
void logMissingStore(const char *operation)
{
    // Written at critical level because these callers expect a store; the operation name is the
    // sole clue to which forward was called. The forwards further down that skip this call treat a
    // missing store as nothing to do.
    qCCritical(qxCategory) << operation << "unexpected null";
}

const char SIG_SAVE_ANSWERS[] = "void clsQuestionResults::saveAnswers(AnswerBody, Answers, Answers, StringToStringMap)";
const char SIG_SAVE_ANSWERS_PUSHER[] =
    "void clsQuestionResults::saveAnswersFromPusherEvent(AnswerBody, Answers, Answers, StringToStringMap)";

} // namespace

// The caption falls back to the number when no name is given, so number 7 without a name shows as
// "Question 7". A null image is accepted and leaves the thumbnail null, with width 0, which
// rescaleThumbnail copes with.
clsQuestionResults::clsQuestionResults(const clsUPixmap &image, int questionNumber, bool isQuiz, QString name,
                                       QObject *parent)
    : QObject(parent)
    , m_questionIndex(questionNumber)
    , m_questionName(name)
    , m_isQuiz(isQuiz)
    , m_wordDuruvInput(nullptr)
{
    // Created without a QObject parent, so nothing deletes the store automatically; the destructor
    // has to release it.
    m_pollingResults = new clsPollingResults(isQuiz, nullptr);

    m_image = image;
    // KeepAspectRatio fits the image inside the thumbnail box, so one side may end up shorter than
    // its constant. rescaleThumbnail later works from the full image again rather than from this
    // reduced copy.
    if (!image.isNull())
        m_thumbnail = image.scaled(THUMBNAIL_WIDTH, THUMBNAIL_HEIGHT, Qt::KeepAspectRatio, Qt::FastTransformation);

    m_caption = name.isEmpty() ? QString::asprintf("Question %d", questionNumber) : name;
    m_imageId = image.m_id;

    // These two members are what the reference-returning getters hand out when there is no store.
    // They must stay empty, and being members they live as long as the record, so such a reference
    // does not dangle while the record exists.
    m_emptyAnswers.clear();
    m_emptyAnswerBody.questionId.clear();
    m_emptyAnswerBody.userAnswers.clear();
    m_emptyAnswerBody.count = 0;
    m_emptyAnswerBody.questionAnswerBuckets.clear();
    m_emptyAnswerBody.targetGradedAnswers.clear();
}

// The order matters. Waiting grading changes are started while the id maps are still filled, then
// the store is detached and released, and only then are the maps moved out. Moving the maps first
// would leave those changes without the ids they look up.
clsQuestionResults::~clsQuestionResults()
{
    if (m_pollingResults) {
        // Grading changes still waiting for their paced start need this
        // record's ids: send them now rather than when the store goes later.
        m_pollingResults->m_grade.startWaitingSyncsNow();
        // Uploads still running must not report to this record once it is gone.
        if (m_pollingResults->m_grade.m_statusReceiver == this)
            m_pollingResults->m_grade.m_statusReceiver = nullptr;
        // Deletion waits for the event loop, so the store outlives this destructor for a while.
        // Clearing the pointer makes a getter called during the rest of the teardown take its
        // no-store path.
        m_pollingResults->deleteLater();
        m_pollingResults = nullptr;
    }
    // A big class's result ids and word counts took the GUI thread 20 to 30
    // ms to free as the ended class's questions went: a pool thread frees them.
    platformFreeOnPoolThread(std::move(m_resultIdMap), std::move(m_answerMap), std::move(m_savedResultIds),
                             std::move(m_wordDuruvInput.m_wordCounts), std::move(m_wordDuruvInput.m_displayForms),
                             std::move(m_wordDuruvSvg));
}

// ---- Image -------------------------------------------------------------

QSize clsQuestionResults::getThumbnailSize() const
{
    return m_thumbnail.size();
}

QSize clsQuestionResults::getFullImageSize() const
{
    return m_image.size();
}

// Returns true when the thumbnail was replaced, so a caller can tell whether its size may have
// changed. A null image gives an empty pixmap and still returns true once the width test is
// passed.
bool clsQuestionResults::rescaleThumbnail(int width)
{
    const int current = m_thumbnail.width();
    // Changes of up to 5 percent of the current width are ignored, computed in integers to avoid
    // rounding. From 200, a width of 210 gives 20 * 10 = 200 and is skipped, while 211 gives 220
    // and rescales. With no thumbnail the current width is 0, so any nonzero width goes through.
    if (20 * std::abs(width - current) <= current)
        return false;
    m_thumbnail = m_image.isNull() ? QPixmap() : m_image.toPixmap().scaledToWidth(width, Qt::FastTransformation);
    return true;
}

// ---- State and classification -----------------------------------------

void clsQuestionResults::setQuestionState(int state)
{
    // The caption changes only on the step into the deleted state, so setting that state twice
    // does no extra work. The text is built from the name or number, not from the old caption, so
    // the suffix cannot pile up: "Warmup" becomes "Warmup (deleted)" however often the state is
    // entered.
    const int previous = m_questionState;
    m_questionState = state;
    if (state == STATE_DELETED && previous != STATE_DELETED) {
        m_caption = m_questionName.isEmpty() ? QString::asprintf("Question %d (deleted)", m_questionIndex)
                                             : QStringLiteral("%1 (deleted)").arg(m_questionName);
    }
}

// Anonymity overrides everything else. Otherwise any state from STATE_CLOSED upward qualifies,
// which relies on the numeric order of the state constants; a new state must be numbered with this
// comparison in mind. Quiz questions may also be graded earlier, while listed or running.
bool clsQuestionResults::canBeGraded() const
{
    if (m_isAnonymous)
        return false;
    if (m_questionState >= STATE_CLOSED)
        return true;
    return m_isQuiz && (m_questionState == STATE_LISTED || m_questionState == STATE_RUNNING);
}

// Target questions are graded by areas and have no correct-answer list to count, hence the
// separate branch. Both counts are 0 without a store, so such a question reads as ungraded, and
// the count getter logs the missing store.
bool clsQuestionResults::hasGrading() const
{
    if (m_questionType == clsQuestionTypes::POLL_QUESTION_TARGET)
        return getTargetAreaCount() > 0;
    return getCorrectAnswerCount() > 0;
}

// Anonymity is tested first, so an anonymous question reports the anonymous type even if correct
// answers are recorded for it.
int clsQuestionResults::getResponseType() const
{
    if (m_isAnonymous)
        return clsQuestionTypes::POLL_RESPONSE_ANONYMOUS;
    if (hasGrading())
        return clsQuestionTypes::POLL_RESPONSE_CORRECT;
    return clsQuestionTypes::POLL_RESPONSE_UNGRADED;
}

// Needs the main window for its feature flag, so the answer is false before that window exists.
// This is narrower than the negation of isCaseFolded: quizzes and other question types are neither
// case sensitive here nor folded there.
bool clsQuestionResults::isCaseSensitiveShortAnswerPollQuestion() const
{
    const IMainWindow *mainWindow = IMainWindow::g_singleton;
    return mainWindow && mainWindow->getSaCaseSensitivityFeatureFlag() && !m_isQuiz
           && m_questionType == clsQuestionTypes::POLL_QUESTION_SA && m_shortAnswerCaseSensitivity == 1;
}

bool clsQuestionResults::hasOtherAnswer() const
{
    return m_pollingResults && !m_pollingResults->m_grade.m_correctAnswerOtherResponse.isEmpty();
}

// Only the first entry of the list is returned. An empty result means no store or no entry, which
// hasOtherAnswer tells apart from an entry whose text is empty.
QString clsQuestionResults::getOtherAnswerText() const
{
    if (!m_pollingResults || m_pollingResults->m_grade.m_correctAnswerOtherResponse.isEmpty())
        return QStringLiteral("");
    return m_pollingResults->m_grade.m_correctAnswerOtherResponse.first();
}

// ---- Answers and result ids -------------------------------------------

bool clsQuestionResults::isCaseFolded() const
{
    // Qt::CaseInsensitive is 0, so a sensitivity of 0 on a short-answer question folds case. The
    // main window's feature flag plays no part, which keeps the map keys independent of it.
    return m_questionType == clsQuestionTypes::POLL_QUESTION_SA && m_shortAnswerCaseSensitivity == Qt::CaseInsensitive;
}

// Every access to m_resultIdMap for a short answer must go through this, or a stored id is missed.
// With folding on, "Paris" and "PARIS" both become "paris" and share one entry. The reverse map
// keeps the spelling as received.
QString clsQuestionResults::resultIdKey(const QString &answer) const
{
    return isCaseFolded() ? answer.toLower() : answer;
}

void clsQuestionResults::traceSave(const char *signature, const char *phase) const
{
    qCDebug(qxCategory) << signature << phase;
    printAllResultIdMaps();
}

// Entries are added or overwritten, never removed, so ids from earlier tallies stay until the maps
// are cleared. In the full pass the last key wins after folding: with "Paris" to r1 and "paris" to
// r2, the key "paris" ends on r2, since capitals sort first, while both r1 and r2 still lead back
// to their own spelling.
void clsQuestionResults::saveResultIds(const StringToStringMap &resultIds)
{
    if (!saveNewResultIds(resultIds)) {
        for (auto it = resultIds.cbegin(); it != resultIds.cend(); ++it) {
            m_resultIdMap.insert(resultIdKey(it.key()), it.value());
            m_answerMap.insert(it.value(), it.key());
        }
    }
    // The tally is remembered with its original keys, along with the folding mode in force. If the
    // mode changes before the next tally, the stored keys were built by another rule, and the
    // mismatch forces a full pass.
    m_savedResultIds = resultIds;
    m_savedResultIdsFolded = isCaseFolded();
    m_savedResultIdsValid = true;
}

// A lecture's tally repeats the result id of every answer so far, ten
// thousand of them: stored again, one by one, they cost a tree search each.
// Walked beside the last tally (both in key order), only the answers new
// since then are stored. False, with nothing stored, where that would not
// leave the maps as storing every id does: an answer gone or changed (a
// case-folded key or a shared id then ends on another answer), or a new one
// meeting a key or an id already held.
bool clsQuestionResults::saveNewResultIds(const StringToStringMap &resultIds)
{
    // A smaller tally must have lost an answer, so it is refused before any walking. The validity
    // flag covers both the first tally and maps changed by other code since the last one.
    if (!m_savedResultIdsValid || m_savedResultIdsFolded != isCaseFolded()
        || resultIds.size() < m_savedResultIds.size())
        return false;
    QList<StringToStringMap::const_iterator> added;
    auto last = m_savedResultIds.cbegin();
    const auto lastEnd = m_savedResultIds.cend();
    for (auto it = resultIds.cbegin(); it != resultIds.cend(); ++it) {
        // Both sides stand on the same answer. An unchanged id needs no work, but a changed one
        // must overwrite an entry, which is left to the full pass.
        if (last != lastEnd && last.key() == it.key()) {
            if (last.value() != it.value())
                return false;
            ++last;
            continue;
        }
        // The old tally holds a key that sorts before the current one and was not met, so that
        // answer is gone. With old keys A, C and new keys A, B, C, the walk matches A, finds B
        // before C and collects it, then matches C, so only B is stored.
        if (last != lastEnd && last.key() < it.key())
            return false;
        if (m_resultIdMap.contains(resultIdKey(it.key())) || m_answerMap.contains(it.value()))
            return false;
        added.append(it);
    }
    // Old entries left over at the end are answers missing from the new tally's tail. Old keys A,
    // C against new keys A, B pass the size test and collect B, and C is then caught here.
    if (last != lastEnd)
        return false;
    // Storing waits until the whole walk has succeeded, because a refusal halfway must leave both
    // maps untouched. The collected iterators stay valid since the tally is not modified
    // meanwhile. Inserting in key order also gives the same winner as a full pass when two new
    // answers fold to one key.
    for (const auto &it : std::as_const(added)) {
        m_resultIdMap.insert(resultIdKey(it.key()), it.value());
        m_answerMap.insert(it.value(), it.key());
    }
    return true;
}

// Clearing the copy alone would not do: an empty but valid copy would make the next tally look
// entirely new. The flag sends it through the full pass, which overwrites whatever is in the maps.
void clsQuestionResults::forgetSavedResultIds() const
{
    m_savedResultIds.clear();
    m_savedResultIdsValid = false;
}

// The ids are stored first and do not depend on the store, so lookups by answer work even when the
// tallies could not be saved. The update counter advances in either case.
void clsQuestionResults::saveAnswers(AnswerBody body, Answers answers, Answers answersSecond,
                                     StringToStringMap resultIds)
{
    traceSave(SIG_SAVE_ANSWERS, " before update.");
    saveResultIds(resultIds);
    traceSave(SIG_SAVE_ANSWERS, " After update.");
    if (m_pollingResults)
        m_pollingResults->saveAnswers(body, answers, answersSecond);
    else
        logMissingStore("saveAnswers");
    ++m_answerUpdateCount;
}

void clsQuestionResults::saveAnswersFromPusherEvent(AnswerBody body, Answers answers, Answers answersSecond,
                                                    StringToStringMap resultIds)
{
    // Another client's grading: only the result ids are news, the tallies stay.
    Q_UNUSED(body);
    Q_UNUSED(answers);
    Q_UNUSED(answersSecond);
    traceSave(SIG_SAVE_ANSWERS_PUSHER, " before update.");
    saveResultIds(resultIds);
    traceSave(SIG_SAVE_ANSWERS_PUSHER, " After update.");
    // Counted like a full update although the tallies are unchanged, so code comparing the counter
    // also notices new ids.
    ++m_answerUpdateCount;
}

// Returns an empty string when no id is known for the answer. The lookup rule depends on the
// question type: choice questions try several spellings, the others use the same key rule as
// storing.
QString clsQuestionResults::getResultIdOnAnswer(QString answer) const
{
    qCDebug(qxCategory) << "QString clsQuestionResults::getResultIdOnAnswer(QString) const"
                        << "answer length: " << answer.size();
    printAllResultIdMaps();

    switch (m_questionType) {
    case clsQuestionTypes::POLL_QUESTION_MC:
    case clsQuestionTypes::POLL_QUESTION_MA:
    case clsQuestionTypes::POLL_QUESTION_GROUP_MC: {
        // Choice letters: exact, then lower case, then upper case.
        for (const QString &key : {answer, answer.toLower(), answer.toUpper()}) {
            // Asked for "b" when the tally was stored under "B", the exact and lower-case tries
            // miss and the upper-case one hits. The exact spelling comes first so that it wins if
            // both cases are present.
            auto found = m_resultIdMap.constFind(key);
            if (found != m_resultIdMap.cend())
                return found.value();
        }
        return QString();
    }
    default:
        return m_resultIdMap.value(resultIdKey(answer));
    }
}

// Tests just the one key built by resultIdKey, without the upper and lower case tries that
// getResultIdOnAnswer makes for choice questions. Use that method when a choice letter may arrive
// in another case.
bool clsQuestionResults::isResultIdMapContain(QString answer)
{
    qCDebug(qxCategory) << "bool clsQuestionResults::isResultIdMapContain(QString)"
                        << " looking for answer answer: " << answer;
    printAllResultIdMaps();
    return m_resultIdMap.contains(resultIdKey(answer));
}

QString clsQuestionResults::getAnswerOnResultId(QString resultId) const
{
    qCDebug(qxCategory) << "QString clsQuestionResults::getAnswerOnResultId(QString) const"
                        << "resultId : " << resultId;
    printAllResultIdMaps();
    return m_answerMap.value(resultId);
}

// Looks in the reverse map, which saveResultIds fills. An id that reached the record only through
// updateResultIdMap is not found here.
bool clsQuestionResults::isStudentResultId(QString resultId) const
{
    return m_answerMap.contains(resultId);
}

// There is a single id for the other answer as a whole, so the text passed in makes no difference.
QString clsQuestionResults::getResultIdOnOtherAnswer(QString answer) const
{
    Q_UNUSED(answer);
    return m_otherResultId;
}

QString clsQuestionResults::getResultIdOnTargetQuestion() const
{
    return m_targetQuestionResultId;
}

// Const although it changes the map, so it can be called through a const record. An existing id
// for the same key is replaced.
void clsQuestionResults::updateResultIdMap(QString resultId, QString answer) const
{
    qCDebug(qxCategory) << "void clsQuestionResults::updateResultIdMap(QString, QString) const"
                        << "before update: ";
    printAllResultIdMaps();
    qCDebug(qxCategory) << "resultId: " << resultId << " answer length: " << answer.size();
    m_resultIdMap.insert(resultIdKey(answer), resultId);
    // Without this, a following tally that repeats the remembered ids would be taken as unchanged
    // and skipped, and the id written here would stay where a full pass would have replaced it.
    forgetSavedResultIds();
    qCDebug(qxCategory) << "After update: ";
    printAllResultIdMaps();
}

// Entries stored under the old folding rule cannot be found by keys built under the new one, so
// both maps are emptied together. The next tally then fills them from scratch.
void clsQuestionResults::clearResultIdAfterChangingSaCaseSensitivity()
{
    static const char signature[] = "void clsQuestionResults::clearResultIdAfterChangingSaCaseSensitivity()";
    qCDebug(qxCategory) << signature;
    printAllResultIdMaps();
    m_resultIdMap.clear();
    m_answerMap.clear();
    forgetSavedResultIds();
    qCDebug(qxCategory) << signature << "after clearing";
    printAllResultIdMaps();
}

void clsQuestionResults::printAllResultIdMaps() const
{
    // The lookups call this each time, so it returns at once when debug output is off. Only sizes
    // are logged for the maps, not their contents.
    if (!qxCategory().isDebugEnabled())
        return;
    qCDebug(qxCategory) << "m_resultIdMap entries: " << m_resultIdMap.size();
    qCDebug(qxCategory) << "m_answerMap entries: " << m_answerMap.size();
    qCDebug(qxCategory) << "m_otherResultId : " << m_otherResultId;
}

// ---- Store forwards, logged without a store ----------------------------

void clsQuestionResults::saveConfidenceRatings(ConfidenceRatingSummaryBody body, ConfidenceRatings ratings)
{
    if (m_pollingResults)
        m_pollingResults->saveConfidenceRatings(body, ratings);
    else
        logMissingStore("saveConfidenceRatings");
    ++m_confidenceRatingUpdateCount;
}

int clsQuestionResults::getTotalConfidenceRatingCount()
{
    if (!m_pollingResults) {
        logMissingStore("getTotalConfidenceRatingCount");
        return 0;
    }
    return m_pollingResults->getTotalConfidenceRatingCount();
}

int clsQuestionResults::getTotalConfidenceRatingCountForConfidentOrVeryConfident()
{
    if (!m_pollingResults) {
        logMissingStore("getTotalConfidenceRatingCountForConfidentOrVeryConfident");
        return 0;
    }
    return m_pollingResults->getTotalConfidenceRatingCountForConfidentOrVeryConfident();
}

bool clsQuestionResults::hasAnswers() const
{
    if (!m_pollingResults) {
        logMissingStore("hasAnswers");
        return false;
    }
    return m_pollingResults->m_hasAnswers;
}

bool clsQuestionResults::hasConfidenceRatings() const
{
    if (!m_pollingResults) {
        logMissingStore("hasConfidenceRatings");
        return false;
    }
    return m_pollingResults->m_hasConfidenceRatings;
}

// The reference points into the store, not at a copy, so it is only good while the store lives.
// Without a store the shared empty body is returned; callers that must tell that case from a
// question without answers can use getAnswerBodyPtr, which returns null.
const AnswerBody &clsQuestionResults::getAnswerBody() const
{
    if (!m_pollingResults) {
        logMissingStore("getAnswerBody");
        return m_emptyAnswerBody;
    }
    return m_pollingResults->m_answerBody;
}

const AnswerBody *clsQuestionResults::getAnswerBodyPtr() const
{
    if (!m_pollingResults) {
        logMissingStore("getAnswerBodyPtr");
        return nullptr;
    }
    return &m_pollingResults->m_answerBody;
}

const ConfidenceRatingSummaryBody *clsQuestionResults::getConfidenceRatingSummaryBodyPtr() const
{
    if (!m_pollingResults) {
        logMissingStore("getConfidenceRatingSummaryBodyPtr");
        return nullptr;
    }
    return &m_pollingResults->m_confidenceRatingSummaryBody;
}

const Answers &clsQuestionResults::getAnswers() const
{
    if (!m_pollingResults) {
        logMissingStore("getAnswers");
        return m_emptyAnswers;
    }
    return m_pollingResults->m_answers;
}

const Answers &clsQuestionResults::getAnswersSecond() const
{
    if (!m_pollingResults) {
        logMissingStore("getAnswersSecond");
        return m_emptyAnswers;
    }
    return m_pollingResults->m_answersSecond;
}

const Answers *clsQuestionResults::getAnswersPtr() const
{
    if (!m_pollingResults) {
        logMissingStore("getAnswersPtr");
        return nullptr;
    }
    return &m_pollingResults->m_answers;
}

int clsQuestionResults::getCorrectAnswerCount() const
{
    if (!m_pollingResults) {
        logMissingStore("getCorrectAnswerCount");
        return 0;
    }
    return m_pollingResults->m_grade.getCorrectAnswerCount();
}

int clsQuestionResults::getResponseCount() const
{
    if (!m_pollingResults) {
        logMissingStore("getResponseCount");
        return 0;
    }
    return m_pollingResults->m_grade.getResponseCount();
}

// Reads the count carried by the answer body, whereas getResponseCount asks the grade for its own
// figure. The two need not be equal, so they are not interchangeable.
int clsQuestionResults::getResponseCountOnlyOneCountPerStudent() const
{
    if (!m_pollingResults) {
        logMissingStore("getResponseCountOnlyOneCountPerStudent");
        return 0;
    }
    return m_pollingResults->m_answerBody.count;
}

int clsQuestionResults::getTargetAreaCount() const
{
    if (!m_pollingResults) {
        logMissingStore("getTargetAreaCount");
        return 0;
    }
    return m_pollingResults->m_targetAreas.size();
}

// Returns null both for a missing store and for a bad index, with a different log line for each.
// Valid indexes run from 0 to count - 1, so with no areas every index is refused. The caller must
// check the result.
clsVellTargetGradingArea *clsQuestionResults::getTargetArea(int index)
{
    if (!m_pollingResults) {
        logMissingStore("getTargetArea");
        return nullptr;
    }
    const int count = m_pollingResults->m_targetAreas.size();
    if (index < 0 || index >= count) {
        qCCritical(qxCategory) << "getTargetArea"
                               << "invalid index" << index << "count" << count;
        return nullptr;
    }
    return m_pollingResults->getTargetArea(index);
}

void clsQuestionResults::resetTargetGradeInfo(bool graded)
{
    if (!m_pollingResults) {
        logMissingStore("resetTargetGradeInfo");
        return;
    }
    m_pollingResults->resetTargetGradeInfo(graded);
}

// The record passes itself along because the store has no parent link back to it. The same holds
// for the two variants below and for syncGradeInfo.
void clsQuestionResults::updateTargetGradeInfo(clsVellTargetGradingArea *area, bool noArea)
{
    if (!m_pollingResults) {
        logMissingStore("updateTargetGradeInfo");
        return;
    }
    m_pollingResults->updateTargetGradeInfo(area, this, noArea);
}

void clsQuestionResults::updateTargetGradeInfoForResumedClass(clsVellTargetGradingArea *area)
{
    if (!m_pollingResults) {
        logMissingStore("updateTargetGradeInfoForResumedClass");
        return;
    }
    m_pollingResults->updateTargetGradeInfoForResumedClass(area, this);
}

void clsQuestionResults::updateTargetGradeInfoFromPusherEvent(clsVellTargetGradingArea *area)
{
    if (!m_pollingResults) {
        logMissingStore("updateTargetGradeInfoFromPusherEvent");
        return;
    }
    m_pollingResults->updateTargetGradeInfoFromPusherEvent(area, this);
}

// ---- Store forwards, silent without a store -----------------------------

void clsQuestionResults::updateGradeInfo(clsVellBarData *bar, int value)
{
    if (m_pollingResults)
        m_pollingResults->updateGradeInfo(bar, value);
}

void clsQuestionResults::updateGradeInfoFromServerForSA(bool otherCorrect, QList<QString> correctAnswers,
                                                        QList<QString> otherResponse, QList<QString> bestResponse,
                                                        bool bestOther)
{
    if (m_pollingResults)
        m_pollingResults->updateGradeInfoFromServerForSA(otherCorrect, correctAnswers, otherResponse, bestResponse,
                                                         bestOther);
}

void clsQuestionResults::updateGradeInfoFromServerForResumedClass(bool otherCorrect, QList<QString> correctAnswers,
                                                                  QList<QString> otherResponse)
{
    if (m_pollingResults)
        m_pollingResults->updateGradeInfoFromServerForResumedClass(otherCorrect, correctAnswers, otherResponse);
}

void clsQuestionResults::updateGradeInfoFromPusherEvent(bool otherCorrect, QList<QString> correctAnswers,
                                                        QList<QString> otherResponse)
{
    // Set before the store is checked, so the flag records that such an event arrived even if
    // there was no store to apply it to.
    m_isGradeUpdatedFromPusherEvent = true;
    if (m_pollingResults)
        m_pollingResults->updateGradeInfoFromPusherEvent(otherCorrect, correctAnswers, otherResponse);
}

void clsQuestionResults::updateGradeInfoFromServerForQuizzingAfterReconnection(bool otherCorrect,
                                                                               QList<QString> correctAnswers,
                                                                               QList<QString> otherResponse)
{
    if (m_pollingResults)
        m_pollingResults->updateGradeInfoFromServerForQuizzingAfterReconnection(otherCorrect, correctAnswers,
                                                                                otherResponse);
}

void clsQuestionResults::updateGradeInfoFromQuestion()
{
    if (m_pollingResults)
        m_pollingResults->updateGradeInfoFromQuestion(this);
}

// Without a store nothing is sent and nothing is logged, so a caller gets no sign here that the
// change was dropped.
void clsQuestionResults::syncGradeInfo(QList<QString> triggerAnswerList, QList<bool> isTriggerCorrectList,
                                       QString otherAnswer, bool isOtherCorrect, bool isOther, bool fourth,
                                       bool isInstructorAnswerDeleteUsingDeleteButton)
{
    if (m_pollingResults)
        m_pollingResults->syncGradeInfo(this, triggerAnswerList, isTriggerCorrectList, otherAnswer, isOtherCorrect,
                                        isOther, fourth, isInstructorAnswerDeleteUsingDeleteButton);
}

void clsQuestionResults::updateBarData(clsVellBarData *bar)
{
    // The second argument is true for case-insensitive matching. It is taken from the sensitivity
    // alone, unlike isCaseFolded, which also requires a short-answer question.
    if (m_pollingResults)
        m_pollingResults->updateBarData(bar, m_shortAnswerCaseSensitivity == 0);
}

void clsQuestionResults::resetGradeInfo()
{
    if (m_pollingResults)
        m_pollingResults->resetGradeInfo();
}

// The question type is kept as an int and cast to the enum for the store, so it has to hold a
// valid enum value. A missing store gives an empty list, the same as a question without keys.
QList<QString> clsQuestionResults::getSortedAnswerKeys(clsQuestionGrade::SORT_t order, bool caseAware) const
{
    if (!m_pollingResults)
        return {};
    return m_pollingResults->getSortedAnswerKeys(order, caseAware,
                                                 static_cast<clsQuestionTypes::POLL_QUESTION_TYPE>(m_questionType));
}

QList<QuestionAnswerBucket> clsQuestionResults::getSortedAnswerBuckets(clsQuestionGrade::SORT_t order,
                                                                       bool caseAware) const
{
    if (!m_pollingResults)
        return {};
    return m_pollingResults->getSortedAnswerBuckets(order, caseAware,
                                                    static_cast<clsQuestionTypes::POLL_QUESTION_TYPE>(m_questionType));
}

QList<QString> clsQuestionResults::getSortedConfidenceRatingKeys(clsQuestionGrade::SORT_t order) const
{
    if (!m_pollingResults)
        return {};
    return m_pollingResults->getSortedConfidenceRatingKeys(
        order, static_cast<clsQuestionTypes::POLL_QUESTION_TYPE>(m_questionType));
}

QList<QString> clsQuestionResults::getSortedAnswerKeysSecond(clsQuestionGrade::SORT_t order) const
{
    if (!m_pollingResults)
        return {};
    return m_pollingResults->getSortedAnswerKeysSecond(
        order, static_cast<clsQuestionTypes::POLL_QUESTION_TYPE>(m_questionType));
}

QString clsQuestionResults::getAnswerLabel(QString key) const
{
    if (!m_pollingResults)
        return QString();
    return m_pollingResults->getAnswerLabel(key);
}

// ---- Word cloud -------------------------------------------------------

void clsQuestionResults::handleWordListRebuilt(clsWordDuruvInput wordList, bool withFilter)
{
    m_wordDuruvInput = wordList;
    m_wordDuruvWithFilter = withFilter;
    m_isWordListRebuilt = true;
    m_wordDuruvSvg.clear();
    m_numberOfWordsDropped = 0;
}

void clsQuestionResults::handleSvgUpdated(QByteArray svgData, int numberOfWordsDropped)
{
    m_wordDuruvSvg = svgData;
    m_numberOfWordsDropped = numberOfWordsDropped;
}

// Returns the filter setting to true along with dropping the results, so a choice to show
// unfiltered words does not survive a clear.
void clsQuestionResults::clearWordDuruvCache()
{
    m_wordDuruvWithFilter = true;
    m_wordDuruvInput.resetResults();
    m_wordDuruvSvg.clear();
    m_numberOfWordsDropped = 0;
}

// ---- Grading confirmation and dumps ------------------------------------

void clsQuestionResults::handleGradingApiReqConfirmed(int status)
{
    qCDebug(qxCategory) << "handleGradingApiReqConfirmed";
    emit on_gradingApiReqConfirmed(status);
}

void clsQuestionResults::handleGradingNotSaved()
{
    emit on_gradingNotSaved();
}

// Produces one line for logs, such as "thumbnail:160x90 questionId:abc number:3 cap:Question 3
// anon:f deleted:f" followed by type, state and the activity and image ids. True is written as T
// and false as f.
QString clsQuestionResults::toString() const
{
    QString text = QString::asprintf("thumbnail:%dx%d", m_thumbnail.width(), m_thumbnail.height());
    text += QStringLiteral(" questionId:") + m_questionUuid;
    text += QString::asprintf(" number:%d", m_questionIndex);
    text += QStringLiteral(" cap:") + m_caption;
    text += QStringLiteral(" anon:") + (m_isAnonymous ? QStringLiteral("T") : QStringLiteral("f"));
    text +=
        QStringLiteral(" deleted:") + (m_questionState == STATE_DELETED ? QStringLiteral("T") : QStringLiteral("f"));
    text += QString::asprintf(" type:%d", m_questionType);
    text += QString::asprintf(" state:%d", m_questionState);
    text += QStringLiteral(" activityId:") + m_activityId;
    text += QStringLiteral(" imageId:") + m_imageId;
    return text;
}

// As a member operator the record stands on the left, so it is written as record << stream.
// QDataStream stores the labels as length-prefixed binary data, not plain text, so a reader must
// take each label and value back in this exact order.
QDataStream &clsQuestionResults::operator<<(QDataStream &stream)
{
    stream << "m_questionUuid: " << m_questionUuid << "\n";
    stream << "m_questionIndex: " << qint32(m_questionIndex) << "\n";
    stream << "m_questionName: " << m_questionName << "\n";
    stream << "m_caption: " << m_caption << "\n";
    stream << "m_quizFeedback: " << m_quizFeedback << "\n";
    return stream;
}
