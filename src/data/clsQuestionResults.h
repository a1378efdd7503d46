/*
 * Holds one question's own data, mostly as public fields, beside a raw pointer to the polling
 * results store that the forwarding methods work on. Saving answers also takes a map of result
 * ids, and the lookups translate between answers and those ids. Grading outcomes come in through
 * two handler methods and have two signals of the same shape to go out again. The word cloud's
 * inputs and picture come in through the public slots. Since the fields are public, other code can
 * change them without going through any method here.
 */
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QList>
#include <QObject>
#include <QPixmap>
#include <QSize>
#include <QString>

#include "api/clsQuestionTypes.h"
#include "data/clsQuestionGrade.h"
#include "data/clsWordDuruvInput.h"
#include "util/AnswerBody.h"
#include "util/ConfidenceRatingSummaryBody.h"
#include "util/EncodedPixmap.h"
#include "util/clsUPixmap.h"

// Only pointers to these types appear below, so forward declarations are enough. Code that uses
// what the pointers point to must include the full headers itself.
class clsPollingResults;
class clsVellBarData;
class clsVellTargetGradingArea;

// The record of one question asked in a class session: picture, number and
// names, ids on the cloud, type and flags, place in the question's life, the
// maps between answers and result ids, the results view's caches and the
// polling results store. GUI thread only.
class clsQuestionResults : public QObject
{
    Q_OBJECT

public:
    // m_questionState values.
    static constexpr int STATE_LISTED = 0;
    // The numbers don't follow the order of a question's life: deleted is 2, below stop requested
    // at 3 and closed at 4. A range test such as "at least STATE_RUNNING" would therefore take in
    // deleted questions too, so compare with the named values.
    static constexpr int STATE_RUNNING = 1;
    static constexpr int STATE_DELETED = 2;
    static constexpr int STATE_STOP_REQUESTED = 3;
    static constexpr int STATE_CLOSED = 4;

    // The two sizes give a ratio of 8 to 5 (120 / 75 = 1.6). Change them together to keep that
    // shape.
    static constexpr int THUMBNAIL_WIDTH = 120;
    static constexpr int THUMBNAIL_HEIGHT = 75;

    // With a parent given, the usual QObject ownership applies and the parent deletes this record.
    // With the default null parent, whoever created it has to.
    clsQuestionResults(const clsUPixmap &image, int questionNumber, bool isQuiz, QString name,
                       QObject *parent = nullptr);
    ~clsQuestionResults() override;

    int getQuestionType() const { return m_questionType; }
    int getAnswerUpdateCount() const { return m_answerUpdateCount; }
    int getConfidenceRatingUpdateCount() const { return m_confidenceRatingUpdateCount; }
    bool isGradingFromUI() const { return m_isGradingFromUI; }

    // Image.
    QSize getThumbnailSize() const;
    QSize getFullImageSize() const;
    bool rescaleThumbnail(int width);

    // State and classification.
    void setQuestionState(int state);
    bool canBeGraded() const;
    bool hasGrading() const;
    int getResponseType() const;
    bool isCaseSensitiveShortAnswerPollQuestion() const;
    bool hasOtherAnswer() const;
    QString getOtherAnswerText() const;

    // Answers and result ids.
    void saveAnswers(AnswerBody body, Answers answers, Answers answersSecond, StringToStringMap resultIds);
    void saveAnswersFromPusherEvent(AnswerBody body, Answers answers, Answers answersSecond,
                                    StringToStringMap resultIds);
    QString getResultIdOnAnswer(QString answer) const;
    // Not const, unlike the lookups around it, so it can't be called through a const reference to
    // the record.
    bool isResultIdMapContain(QString answer);
    QString getAnswerOnResultId(QString resultId) const;
    bool isStudentResultId(QString resultId) const;
    QString getResultIdOnOtherAnswer(QString answer) const;
    QString getResultIdOnTargetQuestion() const;
    // Declared const although it updates: m_resultIdMap and the saved copy are mutable, so ids can
    // be recorded through a const record. m_answerMap is not mutable, so a const method can't
    // write to it directly.
    void updateResultIdMap(QString resultId, QString answer) const;
    void clearResultIdAfterChangingSaCaseSensitivity();
    void printAllResultIdMaps() const;

    // Store forwards, logged when the store is missing.
    void saveConfidenceRatings(ConfidenceRatingSummaryBody body, ConfidenceRatings ratings);
    int getTotalConfidenceRatingCount();
    int getTotalConfidenceRatingCountForConfidentOrVeryConfident();
    bool hasAnswers() const;
    bool hasConfidenceRatings() const;
    // The reference getters need a live object to refer to even when there is nothing to show,
    // whereas the pointer getters can express that with null. Test the pointer before use, and
    // don't keep either beyond the life of the data behind it.
    const AnswerBody &getAnswerBody() const;
    const AnswerBody *getAnswerBodyPtr() const;
    const ConfidenceRatingSummaryBody *getConfidenceRatingSummaryBodyPtr() const;
    const Answers &getAnswers() const;
    const Answers &getAnswersSecond() const;
    const Answers *getAnswersPtr() const;
    int getCorrectAnswerCount() const;
    int getResponseCount() const;
    int getResponseCountOnlyOneCountPerStudent() const;
    int getTargetAreaCount() const;
    clsVellTargetGradingArea *getTargetArea(int index);
    void resetTargetGradeInfo(bool graded);
    void updateTargetGradeInfo(clsVellTargetGradingArea *area, bool noArea);
    void updateTargetGradeInfoForResumedClass(clsVellTargetGradingArea *area);
    void updateTargetGradeInfoFromPusherEvent(clsVellTargetGradingArea *area);

    // Store forwards, silent when the store is missing.
    void updateGradeInfo(clsVellBarData *bar, int value);
    void updateGradeInfoFromServerForSA(bool otherCorrect, QList<QString> correctAnswers, QList<QString> otherResponse,
                                        QList<QString> bestResponse, bool bestOther);
    void updateGradeInfoFromServerForResumedClass(bool otherCorrect, QList<QString> correctAnswers,
                                                  QList<QString> otherResponse);
    void updateGradeInfoFromPusherEvent(bool otherCorrect, QList<QString> correctAnswers, QList<QString> otherResponse);
    void updateGradeInfoFromServerForQuizzingAfterReconnection(bool otherCorrect, QList<QString> correctAnswers,
                                                               QList<QString> otherResponse);
    void updateGradeInfoFromQuestion();
    void syncGradeInfo(QList<QString> triggerAnswerList, QList<bool> isTriggerCorrectList, QString otherAnswer,
                       bool isOtherCorrect, bool isOther, bool fourth, bool isInstructorAnswerDeleteUsingDeleteButton);
    void updateBarData(clsVellBarData *bar);
    void resetGradeInfo();
    QList<QString> getSortedAnswerKeys(clsQuestionGrade::SORT_t order, bool caseAware) const;
    // Their buckets (label and count), in the same order.
    QList<QuestionAnswerBucket> getSortedAnswerBuckets(clsQuestionGrade::SORT_t order, bool caseAware) const;
    QList<QString> getSortedConfidenceRatingKeys(clsQuestionGrade::SORT_t order) const;
    QList<QString> getSortedAnswerKeysSecond(clsQuestionGrade::SORT_t order) const;
    QString getAnswerLabel(QString key) const;

    // Word cloud cache.
    void clearWordDuruvCache();

    // The grade reports the status of a grading upload of this question.
    void handleGradingApiReqConfirmed(int status);
    // The grade undid a grading change the cloud did not save.
    void handleGradingNotSaved();

    QString toString() const;
    // As a member operator it takes the record as its left operand, so a call reads "results <<
    // stream" and not the other way round.
    QDataStream &operator<<(QDataStream &stream);

    // Starts null, which is the missing store the two groups of forwards above allow for. Code
    // that uses this field directly has to test it first.
    clsPollingResults *m_pollingResults = nullptr;
    // Both update counts start at 1, so a new record reports 1 before anything has been updated.
    int m_answerUpdateCount = 1;
    int m_confidenceRatingUpdateCount = 1;
    QString m_imageUrl;
    QString m_smallThumbnailImageUrl;
    QString m_largeThumbnailImageUrl;
    // Held decoded and ready to draw, in contrast to the full image below. QPixmap belongs to the
    // GUI thread.
    QPixmap m_thumbnail;
    // Kept encoded: decoded only by the windows that show it.
    EncodedPixmap m_image;
    int m_questionIndex = 0;
    QString m_questionName;
    QString m_caption;
    bool m_hasQuestionName = false;
    // An int holding a Qt::CaseSensitivity value. By default upper and lower case are not told
    // apart.
    int m_shortAnswerCaseSensitivity = Qt::CaseInsensitive;
    QString m_imageId;
    QString m_questionUuid;
    QString m_activityId;
    QString m_sessionId;
    QString m_classSessionId;
    // Kept as an int, so it compares directly with the enum's values, but handing it to something
    // that takes the enum type needs a cast.
    int m_questionType = clsQuestionTypes::POLL_QUESTION_UNKNOWN;
    bool m_isAnonymous = false;
    bool m_isConfidenceRatingEnabled = false;
    int m_confidenceCountdown = 0;
    bool m_isQuiz = false;
    QString m_quizFeedback;
    // Writing this field directly skips whatever setQuestionState() does with a change.
    int m_questionState = STATE_LISTED;
    clsWordDuruvInput m_wordDuruvInput;
    QByteArray m_wordDuruvSvg;
    int m_numberOfWordsDropped = 0;
    bool m_wordDuruvWithFilter = true;
    int m_chartType = 0;
    QList<QString> m_correctAnswerLabels;
    bool m_isWordListRebuilt = false;
    Answers m_emptyAnswers;
    AnswerBody m_emptyAnswerBody;
    mutable StringToStringMap m_resultIdMap;
    StringToStringMap m_answerMap;
    QString m_otherResultId;
    QString m_targetQuestionResultId;
    // The last tally's result ids as stored, while the maps hold nothing
    // written since: the next tally stores only what it adds.
    mutable StringToStringMap m_savedResultIds;
    // A separate flag is needed because an empty map can itself be a valid saved copy. Mutable
    // like the copy, so that forgetSavedResultIds() can drop it from const methods.
    mutable bool m_savedResultIdsValid = false;
    // Not mutable, unlike the two members before it, so a const method leaves it as it was and its
    // value can outlast the copy it describes.
    bool m_savedResultIdsFolded = false;
    bool m_isGradeUpdatedFromPusherEvent = false;
    bool m_isGradingFromUI = false;

signals:
    void on_gradingApiReqConfirmed(int status);
    void on_gradingNotSaved();

public slots:
    // Both slots take their data by value, so what they work on can't change when the sender later
    // alters its own.
    void handleWordListRebuilt(clsWordDuruvInput wordList, bool withFilter);
    void handleSvgUpdated(QByteArray svgData, int numberOfWordsDropped);

private:
    bool isCaseFolded() const;
    QString resultIdKey(const QString &answer) const;
    void saveResultIds(const StringToStringMap &resultIds);
    bool saveNewResultIds(const StringToStringMap &resultIds);
    void forgetSavedResultIds() const;
    void traceSave(const char *signature, const char *phase) const;
};
