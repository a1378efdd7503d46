#pragma once

#include "api/clsQuestionTypes.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>

struct AnswerBody;
struct QuestionAnswerBucket;
struct ConfidenceRatingSummaryBody;
class clsPollingResults;
class clsQuestionResults;
class clsQuestionGradeSynchronizer;
class clsVellBarData;
class clsVellTargetGradingArea;

// The instructor's grading of one question: which answers are correct, which
// correct answer is the best one, and the instructor's own (other) answer.
// Marks chart bars from that state, rebuilds it from the bars, takes it over
// from the cloud, sorts the question's answer keys for the charts, renders the
// grading request bodies and paces the uploads of grading changes.
// Lives inside its polling results store and reads the store's tallies in
// place. GUI thread only.
class clsQuestionGrade : public QObject
{
    Q_OBJECT

public:
    // Orders of the answer and confidence keys the charts ask for. Any int is
    // a valid value (fixed underlying type): unknown orders are handled.
    enum SORT_t : int {
        SORT_ARRIVAL_DESCENDING = 0,
        SORT_ARRIVAL_ASCENDING = 1,
        SORT_GRADE_THEN_ARRIVAL = 2,
        SORT_RESPONSE_ASCENDING = 3,
        SORT_RESPONSE_DESCENDING = 4,
        SORT_COUNT_DESCENDING = 5,
        SORT_COUNT_ASCENDING = 6,
    };

    // Minimum gap between the starts of two uploads of one grade.
    static constexpr qint64 SYNC_START_PACING_MS = 2000;
    static constexpr qint64 SYNC_START_PACING_MS_QUIZ = 3000;

    // JSON keys of the grade summary and the target area objects.
    static const QString CORRECT_ANSWER_OTHER;
    static const QString CORRECT_ANSWER_DATA;
    static const QString BEST_CORRECT_ANSWER_OTHER;
    static const QString CORRECT_ANSWER_OTHER_RESPONSE;
    static const QString BEST_CORRECT_ANSWER_RESPONSE;
    static const QString ANSWER_SCORING;
    static const QString ANSWER_KEY;
    static const QString ANSWER_SCORE;
    static const QString TARGET_DATA;
    static const QString TARGET_DATA_CORRECT_LOCATIONS;
    static const QString TDCL_GEOMETRY;
    static const QString TDCLG_CLASS_NAME;
    static const QString TDCLG_CLASS_VALUE_POLYGON;
    static const QString TDCLG_COORDINATES;
    static const QString TDCLGCO_INDEX;
    static const QString TDCLGCO_X;
    static const QString TDCLGCO_Y;
    static const QString TARGET_DATA_GRADED_ANSWERS;
    static const QString TDGA_ANSWER_GRADED;
    static const QString TDGA_ANSWER_ID;
    static const QString TDGA_ANSWER_LOCATIONS;
    static const QString TDGAAL_ANSWER_CORRECT;
    static const QString TDGAAL_INDEX;
    static const QString TDGAAL_X;
    static const QString TDGAAL_Y;
    static const QString TDGA_USER_ID;
    static const QString TDCLG_REGION_NAME;
    static const QString TDCLG_REGION_SHAPE;
    static const QString TDCLG_CLASS_VALUE_RECTANGLE;

    // Reads the four records in place; none is owned. The quiz flag is copied
    // from the store (false without one).
    clsQuestionGrade(AnswerBody *body, ConfidenceRatingSummaryBody *summary, clsPollingResults *store,
                     QList<clsVellTargetGradingArea *> *areas);
    // Uploads still waiting for their paced start are started at once and left
    // to finish on their own; every upload is detached from this grade.
    ~clsQuestionGrade() override;

    clsQuestionGrade(const clsQuestionGrade &) = delete;
    clsQuestionGrade &operator=(const clsQuestionGrade &) = delete;

    // Grade elements.
    void resetGradeElements();
    void updateFromQuestionData(clsQuestionResults *question);
    void updateFromBarData(clsVellBarData *bar, int correctBars);
    void updateFromServerForSA(bool otherCorrect, QStringList correctAnswers, QStringList otherResponse,
                               QStringList bestResponse, bool bestOther);
    void updateFromServerForResumedClass(bool otherCorrect, QStringList correctAnswers, QStringList otherResponse);
    void updateFromPusherEvent(bool otherCorrect, QStringList correctAnswers, QStringList otherResponse);
    void updateFromServerForQuizzingAfterReconnection(bool otherCorrect, QStringList correctAnswers,
                                                      QStringList otherResponse);
    void updateToBarData(clsVellBarData *bar, bool caseInsensitive);
    int getCorrectAnswerCount() const;
    int getResponseCount() const;

    // Uploads: one synchronizer per grading change, starts paced.
    void sync(clsQuestionResults *question, QStringList triggerAnswerList, QList<bool> isTriggerCorrectList,
              QString otherAnswer, bool isOtherCorrect, bool isOther, bool targetCorrect, bool isRevert,
              bool isInstructorAnswerDeleteUsingDeleteButton);

    // Sorted keys for the charts.
    QStringList getSortedAnswerKeys(SORT_t sort, bool caseAware, clsQuestionTypes::POLL_QUESTION_TYPE questionType);
    // The buckets (label and count) of those keys, in the same order.
    QList<QuestionAnswerBucket> getSortedAnswerBuckets(SORT_t sort, bool caseAware,
                                                       clsQuestionTypes::POLL_QUESTION_TYPE questionType);
    QStringList getSortedAnswerKeysSecond(SORT_t sort, clsQuestionTypes::POLL_QUESTION_TYPE questionType);
    QStringList getSortedConfidenceRatingKeys(SORT_t sort, clsQuestionTypes::POLL_QUESTION_TYPE questionType);
    // Sort strings ("<sort key>\t<key>") in their sorted order.
    QStringList _rawSortList(SORT_t sort, bool caseAware, bool second);
    QStringList _rawConfidenceRatingSortList(SORT_t sort);
    void _rebuildLabelMap();

    // Grading request bodies. The three result builders remember the correct
    // count they rendered with (m_prevCorrectCount).
    QJsonDocument getGradingOnCreateResult(QString activityId, QString questionId, QString triggerAnswer,
                                           bool triggerCorrect, bool isOther, bool targetCorrect);
    QJsonDocument getGradingOnUpdateResult(QString activityId, QString questionId, QString resultId,
                                           QString triggerAnswer, bool triggerCorrect, bool isOther,
                                           bool targetCorrect);
    QJsonDocument getGradingOnBatchUpdateResult(QString activityId, QString questionId, QStringList resultIds,
                                                QStringList answers, QList<bool> corrects, bool hasOther,
                                                QString otherResultId, QString otherAnswer, bool isOtherCorrect,
                                                bool caseSensitive);
    void addAnswerOrAnswersToResultsObject(QJsonObject &object, QString answer) const;
    QJsonDocument getGrading() const;

    // Starts every upload still waiting for its paced start, now, and logs how
    // many; returns that number. The destructor does this; an owner whose
    // teardown takes away what the bodies read (the target areas) calls it
    // first.
    int startWaitingSyncsNow();

    // Milliseconds of the pacing clock (m_syncTimer); what an upload records
    // as its start time. 0 before the first upload.
    qint64 syncElapsedMs() const;
    // Start time of the upload at `referenceIndex` on the pacing clock; -1
    // while it waits (or for an index this grade never gave out).
    qint64 syncStartedAtMs(int referenceIndex) const;
    int waitingSyncCount() const;

    // Pacing seams: the intervals (poll, quiz, and the gap between follow-up
    // releases), the clock read instead of m_syncTimer, and what arms a
    // deferral (default: a single-shot timer calling handleRetryNextSync after
    // the delay; it must not call back before returning). Empty functions
    // restore the defaults.
    void setSyncStartPacing(qint64 pollMs, qint64 quizMs, qint64 followUpMs);
    void setSyncClock(std::function<qint64()> clock);
    void setSyncDeferral(std::function<void(qint64 delayMs)> deferral);

public slots:
    void handleSyncStatus(int referenceIndex, clsQuestionGradeSynchronizer *syncObject);
    void handleRetryNextSync();

public:
    AnswerBody *m_answerBodyPtr;
    ConfidenceRatingSummaryBody *m_confidenceSummaryPtr;
    QMap<QString, QString> m_labelMap;
    clsPollingResults *m_pollingStore;
    clsQuestionResults *m_statusReceiver = nullptr;
    QElapsedTimer m_syncTimer;
    int m_questionType = clsQuestionTypes::POLL_QUESTION_UNKNOWN;
    QList<clsQuestionGradeSynchronizer *> m_synchronizers;
    QList<clsVellTargetGradingArea *> *m_targetAreasPtr;
    QStringList m_correctAnswerData;
    bool m_correctAnswerOther = false;
    bool m_bestCorrectAnswerOther = false;
    QStringList m_correctAnswerOtherResponse;
    QStringList m_bestCorrectAnswerResponse;
    QMutex m_syncMutex;
    bool m_isQuiz = false;
    int m_prevCorrectCount = 0;
    int m_currentCorrectCount = 0;

private:
    // Short-answer comparisons may be case-sensitive (main window's flag).
    static bool isSaCaseSensitivityFeatureFlag();
    // Best response list of the result bodies (empty for choice questions).
    QStringList bestResponseList() const;
    QJsonObject summaryObject(const QStringList &bestResponse, bool withCorrectLocations) const;
    QJsonValue firstAreaRegion() const;
    bool typeRule(bool correct) const;

    // Pacing helpers.
    qint64 pacingInterval() const;
    void armDeferral(qint64 delayMs);

    // The correct and best answers, as one value.
    struct GradeElements
    {
        QStringList correctAnswerData;
        bool correctAnswerOther = false;
        bool bestCorrectAnswerOther = false;
        QStringList correctAnswerOtherResponse;
        QStringList bestCorrectAnswerResponse;
    };
    GradeElements gradeElements() const;
    void restoreGradeElements(const GradeElements &elements);
    // A grading change an upload carries: the elements it was made from and
    // those it made, the marks its requests write (what changed and every
    // answer it sends), and whether the cloud refused to save it.
    struct UploadedChange
    {
        GradeElements before;
        GradeElements after;
        QStringList marks;
        bool failed = false;
    };
    // The elements upload `referenceIndex` changed take what the cloud holds
    // now, as far as the answers so far tell: what the latest change of each
    // not refused made, else what the first change of it was made from.
    // False when nothing moved.
    bool settleChangesOf(int referenceIndex);
    // The grade's elements are what the cloud told: later changes are
    // measured against them.
    void takeFromCloud();
    // An upload was answered: a refused change is undone, one saved after
    // all is shown again, and the chart follows.
    void followUploadAnswer(int referenceIndex, const clsQuestionGradeSynchronizer &upload);

    // Follows m_statusReceiver: a record that has gone hears nothing.
    QPointer<clsQuestionResults> m_statusReceiverGuard;
    // The elements as the last upload's change or the cloud's word left
    // them: what the next change is made from, however it was made.
    GradeElements m_elementsSynced;
    // Each upload's change by reference index: a change the cloud did not
    // save is undone where no change after it still stands, whatever the
    // order in which the uploads were answered.
    QMap<int, UploadedChange> m_uploadedChanges;
    qint64 m_syncPacingMs = SYNC_START_PACING_MS;
    qint64 m_syncPacingQuizMs = SYNC_START_PACING_MS_QUIZ;
    qint64 m_syncFollowUpMs = SYNC_START_PACING_MS;
    std::function<qint64()> m_syncClock;
    std::function<void(qint64)> m_syncDeferral;
};
