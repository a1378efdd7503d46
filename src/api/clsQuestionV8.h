#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QMetaType>
#include <QObject>
#include <QString>

// One poll question as the application creates it in the cloud, the bodies of
// that creation, and the vocabulary (type names, JSON keys) of the question API.
// A plain data holder: members are public and unguarded.
class clsQuestionV8 : public QObject
{
    Q_OBJECT

public:
    explicit clsQuestionV8(QObject *parent = nullptr);

    // Answer-length rules of the question API.
    static constexpr qint16 QUESTION_SHORT_ANSWER_LENGTH_LIMIT_UNKNOWN = 16;
    static constexpr qint16 QUESTION_SHORT_ANSWER_LENGTH_LIMIT_QUORIX = 16;
    static constexpr qint16 QUESTION_SHORT_ANSWER_LENGTH_LIMIT_WEB = 140;
    static constexpr qint16 QUESTION_NUMERIC_ANSWER_LENGTH_LIMIT_WEB = 8;
    static constexpr qint16 QUESTION_ANSWER_MAX_SIGNIFICANT = 8;

    // The cloud's answer-type names.
    static const QString QUESTION_ANSWER_TYPE_SINGLE_ANSWER;
    static const QString QUESTION_ANSWER_TYPE_NUMERIC_ANSWER;
    static const QString QUESTION_ANSWER_TYPE_SHORT_ANSWER;
    static const QString QUESTION_ANSWER_TYPE_TARGET_ANSWER;
    static const QString QUESTION_ANSWER_TYPE_MULTIPLE_ANSWER;
    static const QString QUESTION_ANSWER_TYPE_STEM_ANSWER;

    // One-word type names.
    static const QString QUESTION_ALPHATYPE_MULTIPLE_CHOICE;
    static const QString QUESTION_ALPHATYPE_NUMERIC;
    static const QString QUESTION_ALPHATYPE_SHORT_TEXT;
    static const QString QUESTION_ALPHATYPE_TARGET;
    static const QString QUESTION_ALPHATYPE_MULTIPLE_ANSWER;
    static const QString QUESTION_ALPHATYPE_STEM;

    // Display names for the result views.
    static const QString QUESTION_DISPLAY_MULTIPLE_CHOICE;
    static const QString QUESTION_DISPLAY_NUMERIC;
    static const QString QUESTION_DISPLAY_SHORT_TEXT;
    static const QString QUESTION_DISPLAY_TARGET;
    static const QString QUESTION_DISPLAY_MULTIPLE_ANSWER;
    static const QString QUESTION_DISPLAY_GROUP_MC;
    static const QString QUESTION_DISPLAY_STEM;

    // JSON keys of the question API.
    static const QString JSON_CLASS_SESSION_ID;
    static const QString JSON_TYPE;
    static const QString JSON_ANONYMOUS;
    static const QString JSON_ENABLE_CONFIDENCE_RATING;
    static const QString JSON_ENABLE_GROUPS;
    static const QString JSON_ACTIVITY_ID;
    static const QString JSON_QUESTION_ID;
    static const QString JSON_QUESTION_NAME;
    static const QString JSON_KEY_DATA;
    static const QString JSON_KEY_COURSE_ID;
    static const QString JSON_KEY_ACTIVITY_TYPE;
    static const QString JSON_KEY_NAME;
    static const QString JSON_KEY_ANSWER_POINTS;
    static const QString JSON_KEY_CORRECT_ANSWER_POINTS;
    static const QString JSON_KEY_SHARE_RESULTS;
    static const QString JSON_KEY_NUMBER_OF_QUESTIONS;
    static const QString JSON_KEY_QUIZ_SETTINGS;
    static const QString JSON_KEY_QUIZ_TYPE;
    static const QString JSON_KEY_QUESTION;
    static const QString JSON_KEY_ANSWER_TYPE;
    static const QString JSON_KEY_ATTACHMENT;
    static const QString JSON_KEY_STARTED;
    static const QString JSON_KEY_GRADED;
    static const QString JSON_KEY_CLASS_SECTION_ID;
    static const QString JSON_KEY_MEETING_ID;
    static const QString JSON_KEY_RESULT_ID;
    static const QString JSON_KEY_ANSWER;
    static const QString JSON_KEY_ANSWERS;
    static const QString JSON_KEY_REGION;
    static const QString JSON_KEY_COORDINATES;
    static const QString JSON_KEY_RADIUS;
    static const QString JSON_KEY_CORRECT;
    static const QString JSON_KEY_BEST;
    static const QString JSON_KEY_INSTRUCTOR_ANSWER;
    static const QString JSON_KEY_RESULTS;
    static const QString JSON_KEY_PERFORMANCE_POINTS;
    static const QString JSON_KEY_INSTRUCTOR_FEEDBACK;

    qint16 m_shortAnswerLengthLimit = QUESTION_SHORT_ANSWER_LENGTH_LIMIT_WEB;
    qint16 m_numericAnswerLengthLimit = QUESTION_NUMERIC_ANSWER_LENGTH_LIMIT_WEB;
    QString m_questionId;
    QString m_sessionId;
    QString m_activityId;
    QString m_classSessionId;
    qint32 m_questionNumber = 0;
    qint32 m_questionType = 0;
    QString m_questionName = QStringLiteral("");
    bool m_hasQuestionName = false;
    bool m_anonymous = false;
    bool m_enableConfidenceRating = false;

    // Bodies of the standardised API (and the older one where the flag says so).
    QJsonDocument toStdznActivitiesPollActivityJsonDoc(const QString &courseId, const QString &classSectionId,
                                                       double correctAnswerPoints, double answerPoints,
                                                       bool standardizedApi) const;
    QJsonDocument toStdznActivitiesQuestionJsonDoc(const QByteArray &image, bool standardizedApi) const;
    QJsonDocument toActivitiesGroupQuestionJsonDoc(const QByteArray &image) const;
    // Summary in the older question format, for the log.
    QJsonDocument toJsonDoc() const;
    // Bodies of the older API.
    QJsonDocument toActivitiesPollActivityJsonDoc(const QString &courseId, const QString &classSectionId) const;
    QJsonDocument toActivitiesQuestionJsonDoc(const QByteArray &image) const;

    QString getQuestionAnswerTypeString() const;
    QString getQuestionTypeAlpha() const;
    void setQuestionTypeAlpha(const QString &alpha);
    static QString getQuestionTypeDisplay(int type);

    // The "started" text of the bodies: now, UTC, ISO 8601 with milliseconds and Z.
    static QString startedNow();
};

Q_DECLARE_METATYPE(clsQuestionV8 *)
