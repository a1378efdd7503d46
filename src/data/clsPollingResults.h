#pragma once

#include <QElapsedTimer>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QtGlobal>

#include <functional>

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionGrade.h"
#include "util/AnswerBody.h"
#include "util/ConfidenceRatingSummaryBody.h"

class clsQuestionResults;
class clsVellBarData;
class clsVellTargetGradingArea;

// What the class answered to one question: the latest tallies and count maps,
// the confidence ratings, when each answer bucket first appeared, the correct
// areas of a target question and the question's grade model, which works on
// these members directly. Owned by its question record; GUI thread only.
class clsPollingResults : public QObject
{
public:
    // First-arrival time of a bucket that never arrived (one hour).
    static constexpr qint64 ARRIVAL_TIME_NEVER_MS = 3600000;

    clsPollingResults(bool isQuiz, QObject *parent = nullptr);
    ~clsPollingResults() override;

    // Answers and confidence ratings.
    void saveAnswers(AnswerBody body, Answers answers, Answers answersSecond);
    void saveConfidenceRatings(ConfidenceRatingSummaryBody body, ConfidenceRatings ratings);
    int getTotalConfidenceRatingCount();
    int getTotalConfidenceRatingCountForConfidentOrVeryConfident();
    qint64 getBucketArrivalTime(QString key) const;
    // The same for a bucket of the second answer map (a multiple-answer
    // question's combinations), whose keys may spell an option's.
    qint64 getSecondBucketArrivalTime(QString key) const;
    // Those arrival times of every key of `buckets`, in the map's order.
    QList<qint64> bucketArrivalTimesOf(const QMap<QString, QuestionAnswerBucket> &buckets, bool second) const;
    QString getAnswerLabel(QString key) const;

    // Target areas.
    void freeTargetAreas();
    void resetTargetGradeInfo(bool graded);
    void updateTargetGradeInfo(clsVellTargetGradingArea *area, clsQuestionResults *question, bool noArea);
    void updateTargetGradeInfoForResumedClass(clsVellTargetGradingArea *area, clsQuestionResults *question);
    void updateTargetGradeInfoFromPusherEvent(clsVellTargetGradingArea *area, clsQuestionResults *question);
    clsVellTargetGradingArea *getTargetArea(int index);

    // Forwards to the grade.
    void updateGradeInfo(clsVellBarData *bar, int value);
    void updateGradeInfoFromServerForSA(bool otherCorrect, QList<QString> correctAnswers, QList<QString> otherResponse,
                                        QList<QString> bestResponse, bool bestOther);
    void updateGradeInfoFromServerForResumedClass(bool otherCorrect, QList<QString> correctAnswers,
                                                  QList<QString> otherResponse);
    void updateGradeInfoFromPusherEvent(bool otherCorrect, QList<QString> correctAnswers, QList<QString> otherResponse);
    void updateGradeInfoFromServerForQuizzingAfterReconnection(bool otherCorrect, QList<QString> correctAnswers,
                                                               QList<QString> otherResponse);
    void updateGradeInfoFromQuestion(clsQuestionResults *question);
    void syncGradeInfo(clsQuestionResults *question, QList<QString> triggerAnswerList, QList<bool> isTriggerCorrectList,
                       QString otherAnswer, bool isOtherCorrect, bool isOther, bool fourth,
                       bool isInstructorAnswerDeleteUsingDeleteButton);
    void updateBarData(clsVellBarData *bar, bool caseInsensitive);
    void resetGradeInfo();
    QList<QString> getSortedAnswerKeys(clsQuestionGrade::SORT_t order, bool caseAware,
                                       clsQuestionTypes::POLL_QUESTION_TYPE type);
    QList<QuestionAnswerBucket> getSortedAnswerBuckets(clsQuestionGrade::SORT_t order, bool caseAware,
                                                       clsQuestionTypes::POLL_QUESTION_TYPE type);
    QList<QString> getSortedConfidenceRatingKeys(clsQuestionGrade::SORT_t order,
                                                 clsQuestionTypes::POLL_QUESTION_TYPE type);
    QList<QString> getSortedAnswerKeysSecond(clsQuestionGrade::SORT_t order, clsQuestionTypes::POLL_QUESTION_TYPE type);

    // Clock of the first-arrival times, in milliseconds; null restores the
    // store's own elapsed timer.
    void setArrivalClock(std::function<qint64()> clock);

    bool m_isQuiz = false;
    bool m_hasAnswers = false;
    AnswerBody m_answerBody;
    Answers m_answers;
    Answers m_answersSecond;
    bool m_hasConfidenceRatings = false;
    ConfidenceRatingSummaryBody m_confidenceRatingSummaryBody;
    ConfidenceRatings m_confidenceRatings;
    QList<clsVellTargetGradingArea *> m_targetAreas;
    clsQuestionGrade m_grade;
    QElapsedTimer m_arrivalTimer;
    QMap<QString, qint64> m_bucketArrivalTimes;
    QMap<QString, qint64> m_secondBucketArrivalTimes;

private:
    qint64 arrivalClockNow() const;
    void recordArrivals(const QMap<QString, QuestionAnswerBucket> &buckets, QMap<QString, qint64> &times);
    qint64 arrivalTime(const QMap<QString, QuestionAnswerBucket> &buckets, const QMap<QString, qint64> &times,
                       const QString &key) const;
    void markLocationsInArea(const clsVellTargetGradingArea *area);
    clsVellTargetGradingArea *addAreaCopy(const clsVellTargetGradingArea *area);
    std::function<qint64()> m_arrivalClock;
};
