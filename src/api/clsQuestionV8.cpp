/*
 * Turns the public members of one question into the JSON bodies that start a poll activity and its
 * question, and translates the type number into the cloud's answer-type names, one-word names and
 * display names. The body builders are const and read the members at the moment of the call, so
 * type, flags and ids must be set beforehand. Two dialects exist side by side, the standardised
 * API and the older one, which differ in wrapping and in a few keys. The group form of multiple
 * choice is split on output into a plain answer type and, in most bodies, a separate group flag.
 */
#include "api/clsQuestionV8.h"

#include <QDateTime>
#include <QJsonObject>

#include "api/clsQuestionTypes.h"
#include "util/qxlog.h"

const QString clsQuestionV8::QUESTION_ANSWER_TYPE_SINGLE_ANSWER = QStringLiteral("SINGLE_ANSWER");
const QString clsQuestionV8::QUESTION_ANSWER_TYPE_NUMERIC_ANSWER = QStringLiteral("NUMERIC_ANSWER");
const QString clsQuestionV8::QUESTION_ANSWER_TYPE_SHORT_ANSWER = QStringLiteral("SHORT_ANSWER");
const QString clsQuestionV8::QUESTION_ANSWER_TYPE_TARGET_ANSWER = QStringLiteral("TARGET_ANSWER");
const QString clsQuestionV8::QUESTION_ANSWER_TYPE_MULTIPLE_ANSWER = QStringLiteral("MULTIPLE_ANSWER");
const QString clsQuestionV8::QUESTION_ANSWER_TYPE_STEM_ANSWER = QStringLiteral("STEM_ANSWER");

// Used in both directions, by getQuestionTypeAlpha and setQuestionTypeAlpha, so a changed text
// alters what is written and what is recognised.
const QString clsQuestionV8::QUESTION_ALPHATYPE_MULTIPLE_CHOICE = QStringLiteral("MULTIPLE_CHOICE");
const QString clsQuestionV8::QUESTION_ALPHATYPE_NUMERIC = QStringLiteral("NUMERIC");
const QString clsQuestionV8::QUESTION_ALPHATYPE_SHORT_TEXT = QStringLiteral("SHORT_TEXT");
const QString clsQuestionV8::QUESTION_ALPHATYPE_TARGET = QStringLiteral("TARGET");
// The one name both vocabularies share; the others differ, for example NUMERIC here against
// NUMERIC_ANSWER as the answer type.
const QString clsQuestionV8::QUESTION_ALPHATYPE_MULTIPLE_ANSWER = QStringLiteral("MULTIPLE_ANSWER");
const QString clsQuestionV8::QUESTION_ALPHATYPE_STEM = QStringLiteral("STEM");

const QString clsQuestionV8::QUESTION_DISPLAY_MULTIPLE_CHOICE = QStringLiteral("Multiple Choice");
const QString clsQuestionV8::QUESTION_DISPLAY_NUMERIC = QStringLiteral("Numeric");
const QString clsQuestionV8::QUESTION_DISPLAY_SHORT_TEXT = QStringLiteral("Short Answer");
const QString clsQuestionV8::QUESTION_DISPLAY_TARGET = QStringLiteral("Target");
const QString clsQuestionV8::QUESTION_DISPLAY_MULTIPLE_ANSWER = QStringLiteral("Multiple Answer");
// Names the group form outright, whereas clsQuestionTypes::QUESTION_TYPE_TEXT_GROUP_MC reads just
// "Multiple Choice" and relies on the heading above it.
const QString clsQuestionV8::QUESTION_DISPLAY_GROUP_MC = QStringLiteral("Group Multiple Choice");
const QString clsQuestionV8::QUESTION_DISPLAY_STEM = QStringLiteral("Formula/Symbol");

const QString clsQuestionV8::JSON_CLASS_SESSION_ID = QStringLiteral("classSessionId");
const QString clsQuestionV8::JSON_TYPE = QStringLiteral("type");
const QString clsQuestionV8::JSON_ANONYMOUS = QStringLiteral("anonymous");
const QString clsQuestionV8::JSON_ENABLE_CONFIDENCE_RATING = QStringLiteral("enableConfidenceRating");
const QString clsQuestionV8::JSON_ENABLE_GROUPS = QStringLiteral("enableGroups");
const QString clsQuestionV8::JSON_ACTIVITY_ID = QStringLiteral("activityId");
const QString clsQuestionV8::JSON_QUESTION_ID = QStringLiteral("questionId");
const QString clsQuestionV8::JSON_QUESTION_NAME = QStringLiteral("name");
const QString clsQuestionV8::JSON_KEY_DATA = QStringLiteral("data");
const QString clsQuestionV8::JSON_KEY_COURSE_ID = QStringLiteral("courseId");
const QString clsQuestionV8::JSON_KEY_ACTIVITY_TYPE = QStringLiteral("activityType");
// Same key text as JSON_QUESTION_NAME, so in one object the two constants address the same member.
const QString clsQuestionV8::JSON_KEY_NAME = QStringLiteral("name");
const QString clsQuestionV8::JSON_KEY_ANSWER_POINTS = QStringLiteral("answerPoints");
const QString clsQuestionV8::JSON_KEY_CORRECT_ANSWER_POINTS = QStringLiteral("correctAnswerPoints");
const QString clsQuestionV8::JSON_KEY_SHARE_RESULTS = QStringLiteral("shareResults");
const QString clsQuestionV8::JSON_KEY_NUMBER_OF_QUESTIONS = QStringLiteral("numberOfQuestions");
const QString clsQuestionV8::JSON_KEY_QUIZ_SETTINGS = QStringLiteral("quizSettings");
const QString clsQuestionV8::JSON_KEY_QUIZ_TYPE = QStringLiteral("quizType");
const QString clsQuestionV8::JSON_KEY_QUESTION = QStringLiteral("question");
const QString clsQuestionV8::JSON_KEY_ANSWER_TYPE = QStringLiteral("answerType");
const QString clsQuestionV8::JSON_KEY_ATTACHMENT = QStringLiteral("attachment");
const QString clsQuestionV8::JSON_KEY_STARTED = QStringLiteral("started");
const QString clsQuestionV8::JSON_KEY_GRADED = QStringLiteral("graded");
const QString clsQuestionV8::JSON_KEY_CLASS_SECTION_ID = QStringLiteral("classSectionId");
const QString clsQuestionV8::JSON_KEY_MEETING_ID = QStringLiteral("meetingId");
const QString clsQuestionV8::JSON_KEY_RESULT_ID = QStringLiteral("resultId");
const QString clsQuestionV8::JSON_KEY_ANSWER = QStringLiteral("answer");
const QString clsQuestionV8::JSON_KEY_ANSWERS = QStringLiteral("answers");
const QString clsQuestionV8::JSON_KEY_REGION = QStringLiteral("region");
const QString clsQuestionV8::JSON_KEY_COORDINATES = QStringLiteral("coordinates");
const QString clsQuestionV8::JSON_KEY_RADIUS = QStringLiteral("radius");
const QString clsQuestionV8::JSON_KEY_CORRECT = QStringLiteral("correct");
const QString clsQuestionV8::JSON_KEY_BEST = QStringLiteral("best");
const QString clsQuestionV8::JSON_KEY_INSTRUCTOR_ANSWER = QStringLiteral("instructorAnswer");
const QString clsQuestionV8::JSON_KEY_RESULTS = QStringLiteral("results");
const QString clsQuestionV8::JSON_KEY_PERFORMANCE_POINTS = QStringLiteral("performancePoints");
// The key text is "feedback", shorter than the constant's name suggests.
const QString clsQuestionV8::JSON_KEY_INSTRUCTOR_FEEDBACK = QStringLiteral("feedback");

namespace {
// Registers the pointer type with Qt's meta-object system, which queued signals need in order to
// carry it. Such a signal transports only the address, so the question must still exist when the
// receiver runs.
[[maybe_unused]] const int s_questionPtrRegistered = qRegisterMetaType<clsQuestionV8 *>();

// toJsonDoc writes its flags as the strings "true" and "false"; the other bodies use real JSON
// booleans, so the two are not interchangeable.
QString textBool(bool value)
{
    return value ? QStringLiteral("true") : QStringLiteral("false");
}
} // namespace

clsQuestionV8::clsQuestionV8(QObject *parent)
    : QObject(parent)
{
}

// Reads the clock on each call. Where several questions must carry the same start time, take one
// value and pass it on, as the quick-start batch does.
QString clsQuestionV8::startedNow()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Uses only its arguments and the clock, no member of the question. The correct-answer points come
// before the answer points; both are doubles, so swapped arguments would still compile.
QJsonDocument clsQuestionV8::toStdznActivitiesPollActivityJsonDoc(const QString &courseId,
                                                                  const QString &classSectionId,
                                                                  double correctAnswerPoints, double answerPoints,
                                                                  bool standardizedApi) const
{
    QJsonObject obj;
    obj.insert(JSON_KEY_COURSE_ID, courseId);
    obj.insert(JSON_KEY_ACTIVITY_TYPE, QStringLiteral("POLL"));
    // The standardised API addresses the class section as the meeting.
    if (standardizedApi)
        obj.insert(JSON_KEY_MEETING_ID, classSectionId);
    else
        obj.insert(JSON_KEY_CLASS_SECTION_ID, classSectionId);
    obj.insert(JSON_KEY_STARTED, startedNow());
    // The points go out as JSON numbers, not as text.
    obj.insert(JSON_KEY_ANSWER_POINTS, answerPoints);
    obj.insert(JSON_KEY_CORRECT_ANSWER_POINTS, correctAnswerPoints);
    return QJsonDocument(obj);
}

// Builds the question body for either API from the same fields; the flag decides only the last
// step. True gives a bare object with "graded" added, false gives the same fields without it under
// a "question" member.
QJsonDocument clsQuestionV8::toStdznActivitiesQuestionJsonDoc(const QByteArray &image, bool standardizedApi) const
{
    // Lets the log writer empty its queue before the long encoding.
    qCDebug(qxCategory).noquote() << ".flush";

    QJsonObject question;
    question.insert(JSON_KEY_ANSWER_TYPE, getQuestionAnswerTypeString());
    // The answer type is SINGLE_ANSWER for types 1 and 7 alike, so this flag is what tells a group
    // question from an ordinary one.
    question.insert(JSON_ENABLE_GROUPS, clsQuestionTypes::isGroupQuestion(m_questionType));
    question.insert(JSON_ANONYMOUS, m_anonymous);
    question.insert(JSON_ENABLE_CONFIDENCE_RATING, m_enableConfidenceRating);
    question.insert(JSON_KEY_STARTED, startedNow());
    // JSON cannot hold raw bytes, so the image travels as Base64, 4 characters for every 3 bytes:
    // 300,000 bytes become 400,000 characters. The encoded text is pure ASCII, which makes the
    // Latin-1 conversion lossless. An empty image gives an empty string, and the member is still
    // present.
    question.insert(JSON_KEY_ATTACHMENT, QString::fromLatin1(image.toBase64()));

    if (standardizedApi) {
        question.insert(JSON_KEY_GRADED, false);
        return QJsonDocument(question);
    }
    QJsonObject wrapped;
    wrapped.insert(JSON_KEY_QUESTION, question);
    return QJsonDocument(wrapped);
}

// Extends the standardised question body with the activity id, so a field added there appears here
// too.
QJsonDocument clsQuestionV8::toActivitiesGroupQuestionJsonDoc(const QByteArray &image) const
{
    // The flag must be true: with false the result would be the wrapper object, and the activity
    // id would land beside "question" instead of among its fields. object() returns a value, so
    // the insert below changes only this local.
    QJsonObject obj = toStdznActivitiesQuestionJsonDoc(image, true).object();
    obj.insert(JSON_ACTIVITY_ID, m_activityId);
    return QJsonDocument(obj);
}

// Splits the type into a number and a flag: type 7 is written as type 1 with enableGroups "true",
// and type 1 as type 1 with enableGroups "false". The type itself is a JSON number although the
// flags are text.
QJsonDocument clsQuestionV8::toJsonDoc() const
{
    QJsonObject obj;
    // Before the cloud has assigned an id the member is left out altogether rather than written
    // empty.
    if (!m_questionId.isEmpty())
        obj.insert(JSON_QUESTION_ID, m_questionId);
    obj.insert(JSON_CLASS_SESSION_ID, m_classSessionId);
    obj.insert(JSON_ENABLE_GROUPS, textBool(clsQuestionTypes::isGroupQuestion(m_questionType)));
    obj.insert(JSON_TYPE, clsQuestionTypes::groupQuestionTypeToNormalQuestionType(m_questionType));
    obj.insert(JSON_ANONYMOUS, textBool(m_anonymous));
    obj.insert(JSON_ENABLE_CONFIDENCE_RATING, textBool(m_enableConfidenceRating));
    return QJsonDocument(obj);
}

// Gives the same members as the older branch of toStdznActivitiesPollActivityJsonDoc, minus the
// two point values.
QJsonDocument clsQuestionV8::toActivitiesPollActivityJsonDoc(const QString &courseId,
                                                             const QString &classSectionId) const
{
    QJsonObject obj;
    obj.insert(JSON_KEY_COURSE_ID, courseId);
    obj.insert(JSON_KEY_ACTIVITY_TYPE, QStringLiteral("POLL"));
    obj.insert(JSON_KEY_STARTED, startedNow());
    obj.insert(JSON_KEY_CLASS_SECTION_ID, classSectionId);
    return QJsonDocument(obj);
}

// Matches toStdznActivitiesQuestionJsonDoc called with false, except that enableGroups is not
// written.
QJsonDocument clsQuestionV8::toActivitiesQuestionJsonDoc(const QByteArray &image) const
{
    qCDebug(qxCategory).noquote() << ".flush";

    QJsonObject question;
    question.insert(JSON_KEY_ANSWER_TYPE, getQuestionAnswerTypeString());
    question.insert(JSON_ANONYMOUS, m_anonymous);
    question.insert(JSON_ENABLE_CONFIDENCE_RATING, m_enableConfidenceRating);
    question.insert(JSON_KEY_STARTED, startedNow());
    question.insert(JSON_KEY_ATTACHMENT, QString::fromLatin1(image.toBase64()));

    QJsonObject wrapped;
    wrapped.insert(JSON_KEY_QUESTION, question);
    return QJsonDocument(wrapped);
}

// Supplies the answerType member of the question bodies. Ordinary and group multiple choice
// deliberately share one case, because the cloud name describes how an answer looks, not who gives
// it.
QString clsQuestionV8::getQuestionAnswerTypeString() const
{
    switch (m_questionType) {
    case clsQuestionTypes::POLL_QUESTION_MC:
    case clsQuestionTypes::POLL_QUESTION_GROUP_MC:
        return QUESTION_ANSWER_TYPE_SINGLE_ANSWER;
    case clsQuestionTypes::POLL_QUESTION_NUMERIC:
        return QUESTION_ANSWER_TYPE_NUMERIC_ANSWER;
    case clsQuestionTypes::POLL_QUESTION_SA:
        return QUESTION_ANSWER_TYPE_SHORT_ANSWER;
    case clsQuestionTypes::POLL_QUESTION_TARGET:
        return QUESTION_ANSWER_TYPE_TARGET_ANSWER;
    case clsQuestionTypes::POLL_QUESTION_MA:
        return QUESTION_ANSWER_TYPE_MULTIPLE_ANSWER;
    case clsQuestionTypes::POLL_QUESTION_STEM:
        return QUESTION_ANSWER_TYPE_STEM_ANSWER;
    default:
        break;
    }
    // A type without a case above, 0 for instance, is logged and still returns a text, so a body
    // built from it carries "UNKNOWN" instead of lacking the member.
    qCWarning(qxCategory).noquote() << "getQuestionAnswerTypeString"
                                    << "unknown question type:" << m_questionType;
    return QStringLiteral("UNKNOWN");
}

// Counterpart of setQuestionTypeAlpha for the types listed here. The group type 7 has no one-word
// name and ends in the default; groupQuestionTypeToNormalQuestionType turns it into 1, which has
// one.
QString clsQuestionV8::getQuestionTypeAlpha() const
{
    switch (m_questionType) {
    case clsQuestionTypes::POLL_QUESTION_MC:
        return QUESTION_ALPHATYPE_MULTIPLE_CHOICE;
    case clsQuestionTypes::POLL_QUESTION_NUMERIC:
        return QUESTION_ALPHATYPE_NUMERIC;
    case clsQuestionTypes::POLL_QUESTION_SA:
        return QUESTION_ALPHATYPE_SHORT_TEXT;
    case clsQuestionTypes::POLL_QUESTION_TARGET:
        return QUESTION_ALPHATYPE_TARGET;
    case clsQuestionTypes::POLL_QUESTION_MA:
        return QUESTION_ALPHATYPE_MULTIPLE_ANSWER;
    case clsQuestionTypes::POLL_QUESTION_STEM:
        return QUESTION_ALPHATYPE_STEM;
    default:
        break;
    }
    qCWarning(qxCategory).noquote() << "getQuestionTypeAlpha"
                                    << "unknown question type:" << m_questionType;
    return QStringLiteral("UNKNOWN");
}

// Changes m_questionType and nothing else. MULTIPLE_CHOICE always gives type 1, so the group form
// cannot be set through this method.
void clsQuestionV8::setQuestionTypeAlpha(const QString &alpha)
{
    if (alpha.compare(QUESTION_ALPHATYPE_MULTIPLE_CHOICE, Qt::CaseInsensitive) == 0)
        m_questionType = clsQuestionTypes::POLL_QUESTION_MC;
    else if (alpha.compare(QUESTION_ALPHATYPE_MULTIPLE_ANSWER, Qt::CaseInsensitive) == 0)
        m_questionType = clsQuestionTypes::POLL_QUESTION_MA;
    else if (alpha.compare(QUESTION_ALPHATYPE_NUMERIC, Qt::CaseInsensitive) == 0)
        m_questionType = clsQuestionTypes::POLL_QUESTION_NUMERIC;
    else if (alpha == QUESTION_ALPHATYPE_SHORT_TEXT)
        m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
    else if (alpha == QUESTION_ALPHATYPE_TARGET)
        m_questionType = clsQuestionTypes::POLL_QUESTION_TARGET;
    else if (alpha == QUESTION_ALPHATYPE_STEM)
        m_questionType = clsQuestionTypes::POLL_QUESTION_STEM;
    else {
        // noquote() switches off Qt's own quoting, so the quotes are added by hand; they make an
        // empty text or stray blanks visible in the log.
        qCWarning(qxCategory).noquote() << "setQuestionTypeAlpha"
                                        << "unrecognized question type str"
                                        << (QLatin1Char('"') + alpha + QLatin1Char('"'));
        // The previous type is overwritten, not kept, so a failed conversion can be recognised by
        // the value 0.
        m_questionType = clsQuestionTypes::POLL_QUESTION_UNKNOWN;
    }
}

// Works on its argument rather than on m_questionType, so a view can name a type without having a
// question object.
QString clsQuestionV8::getQuestionTypeDisplay(int type)
{
    switch (type) {
    case clsQuestionTypes::POLL_QUESTION_MC:
        return QUESTION_DISPLAY_MULTIPLE_CHOICE;
    case clsQuestionTypes::POLL_QUESTION_NUMERIC:
        return QUESTION_DISPLAY_NUMERIC;
    case clsQuestionTypes::POLL_QUESTION_SA:
        return QUESTION_DISPLAY_SHORT_TEXT;
    case clsQuestionTypes::POLL_QUESTION_TARGET:
        return QUESTION_DISPLAY_TARGET;
    case clsQuestionTypes::POLL_QUESTION_MA:
        return QUESTION_DISPLAY_MULTIPLE_ANSWER;
    case clsQuestionTypes::POLL_QUESTION_GROUP_MC:
        return QUESTION_DISPLAY_GROUP_MC;
    case clsQuestionTypes::POLL_QUESTION_STEM:
        return QUESTION_DISPLAY_STEM;
    default:
        break;
    }
    qCWarning(qxCategory).noquote() << "getQuestionTypeDisplay"
                                    << "unknown question type:" << type;
    // Spelt "Unknown" for display; the two name lookups above return "UNKNOWN" in capitals, so a
    // comparison must use the right one.
    return QStringLiteral("Unknown");
}
