#include "ui/toolbar/ToolbarQuestionRecordBuilder.h"

#include "api/clsQuestionTypes.h"
#include "api/clsVellSocketJsonParser.h"
#include "data/clsQuestionResults.h"
#include "data/clsVellTargetGradingArea.h"
#include "util/clsUPixmap.h"
#include "util/clsUuid.h"
#include "util/qxlog.h"

#include <QRect>
#include <QUrl>

#include <algorithm>
#include <memory>
#include <vector>

namespace {

using P = clsVellSocketJsonParser;

const QString ToolbarQuestionRecordBuilder_kName = QStringLiteral("name");
const QString ToolbarQuestionRecordBuilder_kEnableConfidence = QStringLiteral("enableConfidenceRating");
const QString ToolbarQuestionRecordBuilder_kActivityId = QStringLiteral("activityId");
// Session form.
const QString ToolbarQuestionRecordBuilder_kId = QStringLiteral("id");
const QString ToolbarQuestionRecordBuilder_kSessionId = QStringLiteral("sessionId");
const QString ToolbarQuestionRecordBuilder_kQuestionNumber = QStringLiteral("questionNumber");
const QString ToolbarQuestionRecordBuilder_kQuestionType = QStringLiteral("questionType");
const QString ToolbarQuestionRecordBuilder_kSessionImageUrl = QStringLiteral("imageURL");
const QString ToolbarQuestionRecordBuilder_kSessionSmallUrl = QStringLiteral("thumbSmallURL");
const QString ToolbarQuestionRecordBuilder_kSessionLargeUrl = QStringLiteral("thumbLargeURL");
const QString ToolbarQuestionRecordBuilder_kInstructorFeedback = QStringLiteral("instructorFeedback");
const QString ToolbarQuestionRecordBuilder_kEndDate = QStringLiteral("endDate");
const QString ToolbarQuestionRecordBuilder_kTargetData = QStringLiteral("targetData");
const QString ToolbarQuestionRecordBuilder_kCorrectLocations = QStringLiteral("correctLocations");
const QString ToolbarQuestionRecordBuilder_kGradedAnswers = QStringLiteral("gradedAnswers");
const QString ToolbarQuestionRecordBuilder_kGeometry = QStringLiteral("geometry");
const QString ToolbarQuestionRecordBuilder_kCorrectAnswerOther = QStringLiteral("correctAnswerOther");
const QString ToolbarQuestionRecordBuilder_kCorrectAnswerData = QStringLiteral("correctAnswerData");
// Quiz activity status.
const QString ToolbarQuestionRecordBuilder_kSessionName = QStringLiteral("sessionName");
const QString ToolbarQuestionRecordBuilder_kNumberOfQuestions = QStringLiteral("numberOfQuestions");
const QString ToolbarQuestionRecordBuilder_kDefaultQuestionType = QStringLiteral("defaultQuestionType");
const QString ToolbarQuestionRecordBuilder_kDefaultPoints = QStringLiteral("defaultPointsPerQuestion");
const QString ToolbarQuestionRecordBuilder_kX = QStringLiteral("x");
const QString ToolbarQuestionRecordBuilder_kY = QStringLiteral("y");

// The three image URLs and the display fields every form fills alike.
struct ToolbarQuestionRecordBuilderCommon
{
    QString imageUrl;
    QString smallThumbnailUrl;
    QString largeThumbnailUrl;
    QString feedback;
    bool anonymous = false;
    bool confidence = false;
    bool closed = false;
};

void ToolbarQuestionRecordBuilder_fill(clsQuestionResults *record, int type,
                                       const ToolbarQuestionRecordBuilderCommon &common)
{
    record->m_questionType = type;
    qCDebug(qxCategory) << "questionType=" << type;
    record->m_imageUrl = common.imageUrl;
    record->m_smallThumbnailImageUrl = common.smallThumbnailUrl;
    record->m_largeThumbnailImageUrl = common.largeThumbnailUrl;
    record->m_quizFeedback = common.feedback;
    record->m_isAnonymous = common.anonymous;
    record->m_isConfidenceRatingEnabled = common.confidence;
    record->setQuestionState(common.closed ? clsQuestionResults::STATE_CLOSED : clsQuestionResults::STATE_RUNNING);
}

ToolbarQuestionRecordBuilderCommon ToolbarQuestionRecordBuilder_read(const QJsonObject &question,
                                                                     const QString &imageKey, const QString &smallKey,
                                                                     const QString &largeKey,
                                                                     const QString &feedbackKey, const QString &endKey)
{
    ToolbarQuestionRecordBuilderCommon common;
    common.imageUrl = question.value(imageKey).toString();
    qCDebug(qxCategory) << "imageUrl=" << ToolbarQuestionRecordBuilder::loggableUrl(common.imageUrl);
    common.smallThumbnailUrl = question.value(smallKey).toString();
    common.largeThumbnailUrl = question.value(largeKey).toString();
    common.feedback = question.value(feedbackKey).toString();
    common.anonymous = question.value(P::JSON_KEY_ANONYMOUS).toBool();
    common.confidence = question.value(ToolbarQuestionRecordBuilder_kEnableConfidence).toBool();
    // Any value closes the question, a boolean false included.
    common.closed = question.contains(endKey) && !question.value(endKey).isNull();
    return common;
}

int ToolbarQuestionRecordBuilder_withGroups(int type, const QJsonObject &question)
{
    return question.value(P::JSON_KEY_ENABLE_GROUPS).toBool()
               ? clsQuestionTypes::normalQuestionTypeToGroupQuestionType(type)
               : type;
}

QStringList ToolbarQuestionRecordBuilder_strings(const QJsonArray &values)
{
    QStringList out;
    for (const QJsonValue &value : values)
        out << value.toString();
    return out;
}

// Drops a live event's URL that must not be fetched.
QString ToolbarQuestionRecordBuilder_fetchable(const QString &url)
{
    if (url.isEmpty() || ToolbarQuestionRecordBuilder::isFetchableImageUrl(url))
        return url;
    qCWarning(qxCategory) << "image URL dropped, not http or https:" << ToolbarQuestionRecordBuilder::loggableUrl(url);
    return QString();
}

} // namespace

QList<clsQuestionResults *> ToolbarQuestionRecordBuilder::fromActivityQuestions(const QJsonArray &questions,
                                                                                const Origin &origin)
{
    QList<clsQuestionResults *> records;
    int number = 0;
    for (const QJsonValue &question : questions)
        records << fromActivityQuestion(question.toObject(), ++number, origin);
    return records;
}

clsQuestionResults *ToolbarQuestionRecordBuilder::fromActivityQuestion(const QJsonObject &question, int number,
                                                                       const Origin &origin)
{
    const ToolbarQuestionRecordBuilderCommon common = ToolbarQuestionRecordBuilder_read(
        question, P::JSON_KEY_STDZN_IMAGE_URL, P::JSON_KEY_STDZN_SMALL_THUMBNAIL_IMAGE_URL,
        P::JSON_KEY_STDZN_LARGE_THUMBNAIL_IMAGE_URL, P::JSON_KEY_FEEDBACK, P::JSON_KEY_ENDED);
    clsQuestionResults *record =
        makeRecord(number, origin.isQuiz, question.value(ToolbarQuestionRecordBuilder_kName).toString());
    record->m_questionUuid = question.value(P::QuestionIdKey).toString();
    record->m_activityId = origin.activityId;
    record->m_sessionId = origin.sessionId;
    const int type = questionTypeOf(question);
    ToolbarQuestionRecordBuilder_fill(record, type, common);

    Answers answers;
    Answers answersSecond;
    StringToStringMap resultIdMap;
    QStringList correctAnswers;
    QStringList otherCorrectResponses;
    bool otherCorrect = false;
    QJsonArray correctRegions;
    QStringList bestResponses;
    bool bestOther = false;
    const AnswerBody body =
        P::answerBodyForActivityService(question, answers, answersSecond, resultIdMap, correctAnswers,
                                        otherCorrectResponses, otherCorrect, correctRegions, bestResponses, bestOther);
    if (type == clsQuestionTypes::POLL_QUESTION_TARGET) {
        record->saveAnswers(body, answers, answersSecond, resultIdMap);
        QList<QRectF> rects;
        for (const QJsonValue &region : correctRegions)
            rects << areaRect(region.toObject().value(P::JSON_KEY_CORDINATES).toArray());
        addTargetAreas(record, rects, origin.targetAreaParent);
        return record;
    }
    if (type == clsQuestionTypes::POLL_QUESTION_MA)
        record->m_correctAnswerLabels = correctAnswers;
    record->saveAnswers(body, answers, answersSecond, resultIdMap);
    record->updateGradeInfoFromServerForResumedClass(otherCorrect, correctAnswers, otherCorrectResponses);
    return record;
}

QList<clsQuestionResults *> ToolbarQuestionRecordBuilder::fromSessionQuestions(const QJsonArray &questions,
                                                                               const Origin &origin)
{
    QList<clsQuestionResults *> records;
    int number = 0;
    for (const QJsonValue &value : questions) {
        const QJsonObject question = value.toObject();
        number = sessionQuestionNumber(number, question);
        records << fromSessionQuestion(question, number, origin);
    }
    return records;
}

int ToolbarQuestionRecordBuilder::sessionQuestionNumber(int previousNumber, const QJsonObject &question)
{
    return std::max(previousNumber + 1, question.value(ToolbarQuestionRecordBuilder_kQuestionNumber).toInt());
}

clsQuestionResults *ToolbarQuestionRecordBuilder::fromSessionQuestion(const QJsonObject &question, int number,
                                                                      const Origin &origin)
{
    const ToolbarQuestionRecordBuilderCommon common = ToolbarQuestionRecordBuilder_read(
        question, ToolbarQuestionRecordBuilder_kSessionImageUrl, ToolbarQuestionRecordBuilder_kSessionSmallUrl,
        ToolbarQuestionRecordBuilder_kSessionLargeUrl, ToolbarQuestionRecordBuilder_kInstructorFeedback,
        ToolbarQuestionRecordBuilder_kEndDate);
    clsQuestionResults *record =
        makeRecord(number, origin.isQuiz, question.value(ToolbarQuestionRecordBuilder_kName).toString());
    record->m_questionUuid = question.value(ToolbarQuestionRecordBuilder_kId).toString();
    record->m_activityId = origin.activityId;
    record->m_sessionId = question.value(ToolbarQuestionRecordBuilder_kSessionId).toString();
    record->m_classSessionId = record->m_sessionId;
    const int type = ToolbarQuestionRecordBuilder_withGroups(
        question.value(ToolbarQuestionRecordBuilder_kQuestionType).toInt(), question);
    ToolbarQuestionRecordBuilder_fill(record, type, common);

    Answers answers;
    if (type == clsQuestionTypes::POLL_QUESTION_TARGET) {
        const QJsonObject targetData = question.value(ToolbarQuestionRecordBuilder_kTargetData).toObject();
        const AnswerBody body =
            P::answerBody(targetData.value(ToolbarQuestionRecordBuilder_kGradedAnswers).toArray(), type, answers);
        record->saveAnswers(body, answers, Answers(), StringToStringMap());
        QList<QRectF> rects;
        for (const QJsonValue &location : targetData.value(ToolbarQuestionRecordBuilder_kCorrectLocations).toArray()) {
            const QJsonObject geometry = location.toObject().value(ToolbarQuestionRecordBuilder_kGeometry).toObject();
            rects << areaRect(geometry.value(P::JSON_KEY_CORDINATES).toArray());
        }
        addTargetAreas(record, rects, origin.targetAreaParent);
        return record;
    }
    const AnswerBody body = P::answerBody(question, type, answers);
    record->saveAnswers(body, answers, Answers(), StringToStringMap());
    record->updateGradeInfoFromServerForResumedClass(
        question.value(ToolbarQuestionRecordBuilder_kCorrectAnswerOther).toBool(),
        ToolbarQuestionRecordBuilder_strings(question.value(ToolbarQuestionRecordBuilder_kCorrectAnswerData).toArray()),
        QStringList());
    return record;
}

clsQuestionResults *ToolbarQuestionRecordBuilder::fromQuestionStartEvent(const QJsonObject &event, int number,
                                                                         const QString &sessionId)
{
    ToolbarQuestionRecordBuilderCommon common =
        ToolbarQuestionRecordBuilder_read(event, P::JSON_KEY_IMAGE_URL, P::JSON_KEY_SMALL_THUMBNAIL_IMAGE_URL,
                                          P::JSON_KEY_LARGE_THUMBNAIL_IMAGE_URL, P::JSON_KEY_FEEDBACK, QString());
    common.imageUrl = ToolbarQuestionRecordBuilder_fetchable(common.imageUrl);
    common.smallThumbnailUrl = ToolbarQuestionRecordBuilder_fetchable(common.smallThumbnailUrl);
    common.largeThumbnailUrl = ToolbarQuestionRecordBuilder_fetchable(common.largeThumbnailUrl);

    clsQuestionResults *record = makeRecord(number, false, event.value(ToolbarQuestionRecordBuilder_kName).toString());
    record->m_questionUuid = event.value(P::QuestionIdKey).toString();
    record->m_activityId = event.value(ToolbarQuestionRecordBuilder_kActivityId).toString();
    record->m_sessionId = sessionId;
    // Numbered in this class's sequence whatever the other controller named it.
    record->m_caption = QString::asprintf("Question %d", number);
    ToolbarQuestionRecordBuilder_fill(record, questionTypeOf(event), common);
    return record;
}

ToolbarQuestionRecordBuilder::QuizConfiguration
ToolbarQuestionRecordBuilder::readQuizConfiguration(const QJsonObject &activityStatus, int recordCount,
                                                    QuestionCountFallback fallback)
{
    QuizConfiguration config;
    if (activityStatus.contains(ToolbarQuestionRecordBuilder_kSessionName))
        config.sessionName = activityStatus.value(ToolbarQuestionRecordBuilder_kSessionName).toString();
    if (activityStatus.contains(ToolbarQuestionRecordBuilder_kNumberOfQuestions))
        config.numberOfQuestions = activityStatus.value(ToolbarQuestionRecordBuilder_kNumberOfQuestions).toInt();
    if (config.numberOfQuestions == 0 && fallback == QuestionCountFallback::RecordCount)
        config.numberOfQuestions = recordCount;
    if (activityStatus.contains(ToolbarQuestionRecordBuilder_kDefaultQuestionType))
        config.defaultQuestionType = activityStatus.value(ToolbarQuestionRecordBuilder_kDefaultQuestionType).toInt();
    if (activityStatus.contains(ToolbarQuestionRecordBuilder_kDefaultPoints))
        config.defaultPointsPerQuestion = activityStatus.value(ToolbarQuestionRecordBuilder_kDefaultPoints).toDouble();
    return config;
}

int ToolbarQuestionRecordBuilder::questionTypeOf(const QJsonObject &question)
{
    const int type = P::convertAnswerTypeToQuestionTypeInt(question.value(P::JSON_KEY_ANSWER_TYPE).toString());
    return ToolbarQuestionRecordBuilder_withGroups(type, question);
}

QRectF ToolbarQuestionRecordBuilder::areaRect(const QJsonArray &coordinates)
{
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;
    if (!coordinates.isEmpty()) {
        const QJsonObject first = coordinates.at(0).toObject();
        left = first.value(ToolbarQuestionRecordBuilder_kX).toDouble();
        top = first.value(ToolbarQuestionRecordBuilder_kY).toDouble();
    }
    // The opposite corner; the other points add nothing to a rectangle.
    if (coordinates.size() > 2) {
        const QJsonObject third = coordinates.at(2).toObject();
        width = third.value(ToolbarQuestionRecordBuilder_kX).toDouble() - left;
        height = third.value(ToolbarQuestionRecordBuilder_kY).toDouble() - top;
    }
    return QRectF(left, top, width, height);
}

bool ToolbarQuestionRecordBuilder::isFetchableImageUrl(const QString &url)
{
    const QUrl parsed(url, QUrl::StrictMode);
    if (!parsed.isValid() || parsed.isRelative() || parsed.host().isEmpty())
        return false;
    const QString scheme = parsed.scheme();
    return scheme.compare(QLatin1String("http"), Qt::CaseInsensitive) == 0
           || scheme.compare(QLatin1String("https"), Qt::CaseInsensitive) == 0;
}

void ToolbarQuestionRecordBuilder::dropUnfetchableImageUrls(clsQuestionResults *record)
{
    if (!record)
        return;
    for (QString *url : {&record->m_imageUrl, &record->m_smallThumbnailImageUrl, &record->m_largeThumbnailImageUrl})
        *url = ToolbarQuestionRecordBuilder_fetchable(*url);
}

QString ToolbarQuestionRecordBuilder::loggableUrl(const QString &url)
{
    return QUrl(url).toString(QUrl::RemoveUserInfo | QUrl::RemoveQuery | QUrl::RemoveFragment);
}

clsQuestionResults *ToolbarQuestionRecordBuilder::makeRecord(int number, bool isQuiz, const QString &name)
{
    // The picture comes later from the record's URLs; the id ties it to the record.
    clsUPixmap image;
    image.m_id = clsUuid::createUuid();
    qCDebug(qxCategory) << "uuid:" << image.m_id;
    return new clsQuestionResults(image, number, isQuiz, name, nullptr);
}

void ToolbarQuestionRecordBuilder::addTargetAreas(clsQuestionResults *record, const QList<QRectF> &rects,
                                                  QWidget *parent)
{
    // The record keeps copies; these areas only carry the rectangles over.
    std::vector<std::unique_ptr<clsVellTargetGradingArea>> areas;
    for (const QRectF &rect : rects) {
        auto area = std::make_unique<clsVellTargetGradingArea>(parent, QRect());
        area->setAPIRect(rect);
        qCDebug(qxCategory) << "apiRect=" << rect;
        areas.push_back(std::move(area));
    }
    record->resetTargetGradeInfo(!areas.empty());
    for (const auto &area : areas)
        record->updateTargetGradeInfoForResumedClass(area.get());
}
