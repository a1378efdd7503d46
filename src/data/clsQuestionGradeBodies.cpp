/*
 * Turns the grade's current state into JSON: request bodies for creating, updating and batch
 * updating results, and a summary of the whole grading. The request builders first settle which
 * answer is the best one, then write the fields, and finally copy m_currentCorrectCount into
 * m_prevCorrectCount. The create body reads both counts, so its best flag can depend on which body
 * was rendered before it. The summary is what getGrading returns; the create and update builders
 * only log it. Target questions take a separate path throughout, with regions in place of answers.
 */
#include "data/clsQuestionGrade.h"

#include "api/clsQuestionV8.h"
#include "api/clsVellCourseSettings.h"
#include "api/globalLogText.h"
#include "data/clsQuestionGradeSynchronizer.h"
#include "data/clsVellTargetGradingArea.h"
#include "util/AnswerBody.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

#include <QDebug>
#include <QJsonArray>

// These texts become keys and values of the JSON written below, so changing one changes the
// output. "index", "x" and "y" each stand behind two constants because they occur in two different
// kinds of object.
const QString clsQuestionGrade::CORRECT_ANSWER_OTHER = QStringLiteral("correctAnswerOther");
const QString clsQuestionGrade::CORRECT_ANSWER_DATA = QStringLiteral("correctAnswerData");
const QString clsQuestionGrade::BEST_CORRECT_ANSWER_OTHER = QStringLiteral("bestCorrectAnswerOther");
const QString clsQuestionGrade::CORRECT_ANSWER_OTHER_RESPONSE = QStringLiteral("correctAnswerOtherResponse");
const QString clsQuestionGrade::BEST_CORRECT_ANSWER_RESPONSE = QStringLiteral("bestCorrectAnswerResponse");
const QString clsQuestionGrade::ANSWER_SCORING = QStringLiteral("answerScoring");
const QString clsQuestionGrade::ANSWER_KEY = QStringLiteral("answerKey");
const QString clsQuestionGrade::ANSWER_SCORE = QStringLiteral("answerScore");
const QString clsQuestionGrade::TARGET_DATA = QStringLiteral("targetData");
const QString clsQuestionGrade::TARGET_DATA_CORRECT_LOCATIONS = QStringLiteral("correctLocations");
const QString clsQuestionGrade::TDCL_GEOMETRY = QStringLiteral("geometry");
const QString clsQuestionGrade::TDCLG_CLASS_NAME = QStringLiteral("className");
const QString clsQuestionGrade::TDCLG_CLASS_VALUE_POLYGON = QStringLiteral("VELL_Polygon");
const QString clsQuestionGrade::TDCLG_COORDINATES = QStringLiteral("coordinates");
const QString clsQuestionGrade::TDCLGCO_INDEX = QStringLiteral("index");
const QString clsQuestionGrade::TDCLGCO_X = QStringLiteral("x");
const QString clsQuestionGrade::TDCLGCO_Y = QStringLiteral("y");
const QString clsQuestionGrade::TARGET_DATA_GRADED_ANSWERS = QStringLiteral("gradedAnswers");
const QString clsQuestionGrade::TDGA_ANSWER_GRADED = QStringLiteral("answerGraded");
const QString clsQuestionGrade::TDGA_ANSWER_ID = QStringLiteral("answerId");
const QString clsQuestionGrade::TDGA_ANSWER_LOCATIONS = QStringLiteral("answerLocations");
const QString clsQuestionGrade::TDGAAL_ANSWER_CORRECT = QStringLiteral("answerCorrect");
const QString clsQuestionGrade::TDGAAL_INDEX = QStringLiteral("index");
const QString clsQuestionGrade::TDGAAL_X = QStringLiteral("x");
const QString clsQuestionGrade::TDGAAL_Y = QStringLiteral("y");
const QString clsQuestionGrade::TDGA_USER_ID = QStringLiteral("userId");
const QString clsQuestionGrade::TDCLG_REGION_NAME = QStringLiteral("name");
const QString clsQuestionGrade::TDCLG_REGION_SHAPE = QStringLiteral("shape");
const QString clsQuestionGrade::TDCLG_CLASS_VALUE_RECTANGLE = QStringLiteral("RECTANGLE");

namespace {

// Multiple-answer questions (POLL_QUESTION_MA) do not count as choice questions here, so they can
// still carry a best response.
bool isChoiceType(int type)
{
    return type == clsQuestionTypes::POLL_QUESTION_MC || type == clsQuestionTypes::POLL_QUESTION_GROUP_MC;
}

QJsonArray toJsonArray(const QStringList &list)
{
    QJsonArray array;
    for (const QString &item : list)
        array.append(item);
    return array;
}

// Limits a list to one entry while keeping the array form: ["x", "y"] gives ["x"], and an empty
// list gives an empty array rather than a missing value.
QJsonArray firstOf(const QStringList &list)
{
    QJsonArray array;
    if (!list.isEmpty())
        array.append(list.first());
    return array;
}

} // namespace

// Yields at most one entry. An explicitly chosen best response wins over the instructor's own
// answer, and an empty result tells the create and update builders to fall back on their other
// rules.
QStringList clsQuestionGrade::bestResponseList() const
{
    if (isChoiceType(m_questionType))
        return {};
    if (!m_bestCorrectAnswerResponse.isEmpty())
        return {m_bestCorrectAnswerResponse.first()};
    // With no best response named but the own answer marked best, its first text stands in:
    // m_correctAnswerOtherResponse ["x", "y"] gives ["x"].
    if (m_bestCorrectAnswerOther && !m_correctAnswerOtherResponse.isEmpty())
        return {m_correctAnswerOtherResponse.first()};
    return {};
}

// The default when no explicit best answer settles the matter: a correct answer counts as best if
// the question type supports the best flag, and a wrong one never does.
bool clsQuestionGrade::typeRule(bool correct) const
{
    return clsQuestionGradeSynchronizer::isQuestionTypeSupportBestFlag(m_questionType) && correct;
}

// Undefined means there is no first area to describe (no list, an empty list or a null entry), and
// callers then leave the region key out. Only the first area is used, whereas summaryObject goes
// through the whole list.
QJsonValue clsQuestionGrade::firstAreaRegion() const
{
    if (!m_targetAreasPtr || m_targetAreasPtr->isEmpty() || !m_targetAreasPtr->first())
        return QJsonValue(QJsonValue::Undefined);
    const QJsonObject region = m_targetAreasPtr->first()->getRegionJson();
    // The region travels wrapped in its geometry object.
    if (region.contains(TDCL_GEOMETRY))
        return region;
    // Reached when the area returned its region without the wrapper, so callers get the same shape
    // either way.
    return QJsonObject{{TDCL_GEOMETRY, region}};
}

// The best response is passed in because callers choose it differently: the result builders accept
// the fallback to the instructor's own answer, getGrading does not. withCorrectLocations matters
// for target questions only; without it their summary is an empty object.
QJsonObject clsQuestionGrade::summaryObject(const QStringList &bestResponse, bool withCorrectLocations) const
{
    QJsonObject root;
    if (m_questionType == clsQuestionTypes::POLL_QUESTION_TARGET) {
        if (withCorrectLocations) {
            QJsonArray locations;
            if (m_targetAreasPtr) {
                for (const clsVellTargetGradingArea *area : std::as_const(*m_targetAreasPtr)) {
                    if (area)
                        locations.append(area->getJson());
                }
            }
            // Inserted even when there are no areas, so the key is then present with an empty
            // array.
            root.insert(TARGET_DATA_CORRECT_LOCATIONS, locations);
        }
        return root;
    }

    root.insert(CORRECT_ANSWER_DATA, toJsonArray(m_correctAnswerData));
    root.insert(CORRECT_ANSWER_OTHER, m_correctAnswerOther);
    root.insert(CORRECT_ANSWER_OTHER_RESPONSE, firstOf(m_correctAnswerOtherResponse));
    root.insert(BEST_CORRECT_ANSWER_RESPONSE, toJsonArray(bestResponse));
    // The own answer is best if flagged so, or if it is correct and no other correct answers
    // exist. With m_correctAnswerOther true and the flag false, correct answers ["A"] give false
    // and an empty list gives true.
    bool bestOther = m_correctAnswerOther;
    if (m_bestCorrectAnswerOther)
        bestOther = true;
    else if (!m_correctAnswerData.isEmpty())
        bestOther = false;
    root.insert(BEST_CORRECT_ANSWER_OTHER, bestOther);

    // In a quiz otherPoints stays 0, so a wrong answer earns nothing. In a poll the points for any
    // response are part of both scores: with 3 for correct and 1 for any, a correct bucket gets 4
    // and the others get 1.
    double correctPoints = 0.0;
    double otherPoints = 0.0;
    if (m_isQuiz) {
        correctPoints = clsVellCourseSettings::g_lastQuizPointsPerQuestion;
    } else {
        correctPoints =
            clsVellCourseSettings::g_lastPointsCorrectResponse + clsVellCourseSettings::g_lastPointsAnyResponse;
        otherPoints = clsVellCourseSettings::g_lastPointsAnyResponse;
    }
    QJsonArray scoring;
    if (m_answerBodyPtr) {
        for (const QuestionAnswerBucket &bucket : m_answerBodyPtr->questionAnswerBuckets) {
            // Case is ignored here, so a bucket labelled "paris" scores as correct when the
            // correct answer is "Paris".
            const bool correct = m_correctAnswerData.contains(bucket.bucketLabel, Qt::CaseInsensitive);
            scoring.append(
                QJsonObject{{ANSWER_KEY, bucket.bucketLabel}, {ANSWER_SCORE, correct ? correctPoints : otherPoints}});
        }
    }
    root.insert(ANSWER_SCORING, scoring);
    return root;
}

void clsQuestionGrade::addAnswerOrAnswersToResultsObject(QJsonObject &object, QString answer) const
{
    // A multiple-answer string holds one character per chosen answer: "ACD" is sent as ["A", "C",
    // "D"] under the plural key. Other types send the text unchanged under the singular key.
    if (m_questionType == clsQuestionTypes::POLL_QUESTION_MA) {
        QJsonArray letters;
        for (const QChar unit : std::as_const(answer))
            letters.append(QString(unit));
        object.insert(clsQuestionV8::JSON_KEY_ANSWERS, letters);
        return;
    }
    object.insert(clsQuestionV8::JSON_KEY_ANSWER, answer);
}

// The new result has no id yet, so the body names the activity and question itself. Rendering it
// twice may give different best flags, because the call updates m_prevCorrectCount.
QJsonDocument clsQuestionGrade::getGradingOnCreateResult(QString activityId, QString questionId, QString triggerAnswer,
                                                         bool triggerCorrect, bool isOther, bool targetCorrect)
{
    const QStringList bestResponse = bestResponseList();
    QJsonObject result;
    result.insert(clsQuestionV8::JSON_ACTIVITY_ID, activityId);
    result.insert(clsQuestionV8::JSON_QUESTION_ID, questionId);

    if (m_questionType == clsQuestionTypes::POLL_QUESTION_TARGET) {
        result.insert(clsQuestionV8::JSON_KEY_CORRECT, targetCorrect);
        result.insert(clsQuestionV8::JSON_KEY_INSTRUCTOR_ANSWER, isOther);
        const QJsonValue region = firstAreaRegion();
        if (!region.isUndefined())
            result.insert(clsQuestionV8::JSON_KEY_REGION, region);
    } else {
        addAnswerOrAnswersToResultsObject(result, triggerAnswer);
        result.insert(clsQuestionV8::JSON_KEY_CORRECT, triggerCorrect);
        result.insert(clsQuestionV8::JSON_KEY_INSTRUCTOR_ANSWER, isOther);

        bool best = false;
        // The match is exact, including case. Choice questions always have an empty list here, so
        // the rules below decide for them.
        if (bestResponse.contains(triggerAnswer)) {
            best = true;
        } else if (!isOther) {
            // An answer that is not the instructor's own is best only when named in the list
            // above.
            best = false;
        } else if (m_correctAnswerData.isEmpty()) {
            best = typeRule(triggerCorrect);
        } else if (m_currentCorrectCount == 1
                   && (m_correctAnswerData.contains(triggerAnswer) || m_prevCorrectCount != 1)) {
            // Example with an empty best list: correct answers ["A"], own answer "B", one correct
            // now and none before. The counts differ, so the type rule decides. Rendered again,
            // the previous count is 1 and "B" is not in the list, so best stays false.
            best = typeRule(triggerCorrect);
        }
        qDebug() << "getGradingOnCreateResult"
                 << "isSaCaseSensitivityFeatureFlag=" << isSaCaseSensitivityFeatureFlag() << ", isOther=" << isOther
                 << ", m_currentCorrectCount=" << m_currentCorrectCount << ", m_prevCorrectCount=" << m_prevCorrectCount
                 << ", isBest=" << best;
        result.insert(clsQuestionV8::JSON_KEY_BEST, best);
    }

    qDebug().noquote() << "root=" << compactJson(summaryObject(bestResponse, false));
    qDebug().noquote() << "rootCreateResult=" << compactJson(result);
    // Must follow the best decision above, which compares the old count with the current one.
    m_prevCorrectCount = m_currentCorrectCount;
    return QJsonDocument(result);
}

// Unlike the create body, this one ignores the correct counts. A named best response excludes
// every other answer; with none named, the type rule applies to the instructor's own answer and to
// the others alike.
QJsonDocument clsQuestionGrade::getGradingOnUpdateResult(QString activityId, QString questionId, QString resultId,
                                                         QString triggerAnswer, bool triggerCorrect, bool isOther,
                                                         bool targetCorrect)
{
    // The request's address carries the ids.
    Q_UNUSED(activityId)
    Q_UNUSED(questionId)
    Q_UNUSED(resultId)
    const QStringList bestResponse = bestResponseList();
    QJsonObject result;

    if (m_questionType == clsQuestionTypes::POLL_QUESTION_TARGET) {
        result.insert(clsQuestionV8::JSON_KEY_CORRECT, targetCorrect);
        result.insert(clsQuestionV8::JSON_KEY_INSTRUCTOR_ANSWER, isOther);
        const QJsonValue region = firstAreaRegion();
        if (!region.isUndefined())
            result.insert(clsQuestionV8::JSON_KEY_REGION, region);
    } else {
        // The text is sent only for the instructor's own answer; for other results the body
        // carries just the grading flags.
        if (isOther)
            result.insert(clsQuestionV8::JSON_KEY_ANSWER, triggerAnswer);
        result.insert(clsQuestionV8::JSON_KEY_CORRECT, triggerCorrect);
        result.insert(clsQuestionV8::JSON_KEY_INSTRUCTOR_ANSWER, isOther);
        bool best = false;
        if (bestResponse.contains(triggerAnswer))
            best = true;
        else if (!bestResponse.isEmpty())
            best = false;
        else
            best = typeRule(triggerCorrect);
        qDebug() << "getGradingOnUpdateResult"
                 << "isSaCaseSensitivityFeatureFlag=" << isSaCaseSensitivityFeatureFlag() << ", isOther=" << isOther
                 << ", isBest=" << best;
        result.insert(clsQuestionV8::JSON_KEY_BEST, best);
    }

    qDebug().noquote() << "root=" << compactJson(summaryObject(bestResponse, true));
    qDebug().noquote() << "rootUpdateResult=" << compactJson(result);
    m_prevCorrectCount = m_currentCorrectCount;
    return QJsonDocument(result);
}

// Writes one entry per item of answers, whose length drives the loop, plus an optional last entry
// for the instructor's own answer. It checks the full m_bestCorrectAnswerResponse with the
// caller's case rule instead of using bestResponseList, so several entries can be best, and choice
// questions are not exempt.
QJsonDocument clsQuestionGrade::getGradingOnBatchUpdateResult(QString activityId, QString questionId,
                                                              QStringList resultIds, QStringList answers,
                                                              QList<bool> corrects, bool hasOther,
                                                              QString otherResultId, QString otherAnswer,
                                                              bool isOtherCorrect, bool caseSensitive)
{
    // The request's address carries the ids.
    Q_UNUSED(activityId)
    Q_UNUSED(questionId)
    const Qt::CaseSensitivity cs = caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QJsonArray results;
    bool anyBest = false;
    for (int i = 0; i < answers.size(); ++i) {
        const QString &answer = answers.at(i);
        // The caller builds the three lists together; a short one reads as empty.
        const QString resultId = resultIds.value(i);
        const bool correct = corrects.value(i, false);
        bool best = false;
        // With best response "Paris", the answer "paris" is best when caseSensitive is false. When
        // it is true, the non-empty list rules it out, and the type rule is not consulted.
        if (m_bestCorrectAnswerResponse.contains(answer, cs))
            best = true;
        else if (!m_bestCorrectAnswerResponse.isEmpty() || m_bestCorrectAnswerOther)
            best = false;
        else
            best = typeRule(correct);
        // Remembered for the instructor's own entry, which is why that entry is built after the
        // loop.
        anyBest = anyBest || best;
        qDebug().noquote() << "getGradingOnBatchUpdateResult"
                           << "caseSensitive=" << caseSensitive << ", answer=" << answer << ", isBest=" << best;
        // Only logged: the entry is still appended, so the array keeps one entry per answer.
        if (resultId.isEmpty())
            qWarning().noquote().nospace() << "answer has empty result id: " << answer;
        results.append(QJsonObject{{clsQuestionV8::JSON_KEY_RESULT_ID, resultId},
                                   {clsQuestionV8::JSON_KEY_CORRECT, correct},
                                   {clsQuestionV8::JSON_KEY_INSTRUCTOR_ANSWER, false},
                                   {clsQuestionV8::JSON_KEY_BEST, best}});
    }

    // Either condition is enough, so an own answer that already has a result id is written even
    // when hasOther is false.
    if (hasOther || !otherResultId.isEmpty()) {
        // An explicit flag makes the own answer best whatever its correctness. Otherwise only a
        // short answer can be: if it is correct and no entry above took the flag. One best entry
        // in the loop therefore leaves it false.
        bool best = false;
        if (m_bestCorrectAnswerOther)
            best = true;
        else if (m_questionType == clsQuestionTypes::POLL_QUESTION_SA)
            best = isOtherCorrect && !anyBest;
        qDebug().noquote() << "getGradingOnBatchUpdateResult"
                           << "other" << otherAnswer << ", isBest=" << best;
        results.append(QJsonObject{{clsQuestionV8::JSON_KEY_RESULT_ID, otherResultId},
                                   {clsQuestionV8::JSON_KEY_ANSWER, otherAnswer},
                                   {clsQuestionV8::JSON_KEY_CORRECT, isOtherCorrect},
                                   {clsQuestionV8::JSON_KEY_INSTRUCTOR_ANSWER, true},
                                   {clsQuestionV8::JSON_KEY_BEST, best}});
    }

    // Keeps the previous count in step, so that a later create body compares against what this
    // batch was rendered with.
    m_prevCorrectCount = m_currentCorrectCount;
    return QJsonDocument(QJsonObject{{clsQuestionV8::JSON_KEY_RESULTS, results}});
}

// Leaves m_prevCorrectCount alone, so it can be called between request builders without affecting
// their best flags. Only an explicitly named best response is listed; an own answer that is best
// shows through the BEST_CORRECT_ANSWER_OTHER value instead.
QJsonDocument clsQuestionGrade::getGrading() const
{
    QStringList best;
    if (!isChoiceType(m_questionType) && !m_bestCorrectAnswerResponse.isEmpty())
        best << m_bestCorrectAnswerResponse.first();
    return QJsonDocument(summaryObject(best, true));
}
