#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QRectF>
#include <QString>

class QWidget;
class clsQuestionResults;

// Builds the toolbars' question records (clsQuestionResults) from the
// cloud's question documents: the activity-service form and the older
// session form of a resumed class's question list, and the "question" live
// event of a question started on another controller. Both toolbars use it
// for their rebuilds; the lists, windows and hand-overs stay with them.
//
// Every reader takes outside input: a missing key or a value of another JSON
// type gives the field's default, and an element that is not an object
// becomes a running multiple-choice record with empty ids. Records are made
// without a Qt parent; the caller owns them. GUI thread only (target areas
// are widgets).
class ToolbarQuestionRecordBuilder
{
public:
    // What every record of one list shares.
    struct Origin
    {
        QString activityId;
        // The class session id; the session form carries its own per record.
        QString sessionId;
        bool isQuiz = false;
        // Parent of the temporary target areas (the results window's target
        // grader); may be null.
        QWidget *targetAreaParent = nullptr;
    };

    // The quiz settings of a resumed quiz's activity status.
    struct QuizConfiguration
    {
        QString sessionName;
        int numberOfQuestions = 0;
        int defaultQuestionType = 1;
        double defaultPointsPerQuestion = 0.0;
    };

    // Whether an absent or zero "numberOfQuestions" falls back to the number
    // of rebuilt records (activity form) or stays as read (session form).
    enum class QuestionCountFallback { RecordCount, None };

    // Activity form: numbered 1, 2, 3 ... in array order.
    static QList<clsQuestionResults *> fromActivityQuestions(const QJsonArray &questions, const Origin &origin);
    static clsQuestionResults *fromActivityQuestion(const QJsonObject &question, int number, const Origin &origin);

    // Session form: each number is the larger of the previous one + 1 and the
    // element's "questionNumber".
    static QList<clsQuestionResults *> fromSessionQuestions(const QJsonArray &questions, const Origin &origin);
    static clsQuestionResults *fromSessionQuestion(const QJsonObject &question, int number, const Origin &origin);
    static int sessionQuestionNumber(int previousNumber, const QJsonObject &question);

    // A "question" live event: a running poll record named "Question <number>".
    // Image URLs that are not http or https are dropped, so nothing fetches them.
    static clsQuestionResults *fromQuestionStartEvent(const QJsonObject &event, int number, const QString &sessionId);

    static QuizConfiguration readQuizConfiguration(const QJsonObject &activityStatus, int recordCount,
                                                   QuestionCountFallback fallback);

    // "answerType" text to type number, then the group variant when
    // "enableGroups" is true.
    static int questionTypeOf(const QJsonObject &question);
    // A target area's server rectangle: corner points 0 and 2 of "coordinates".
    static QRectF areaRect(const QJsonArray &coordinates);

    // Only absolute http and https URLs with a host may be fetched.
    static bool isFetchableImageUrl(const QString &url);
    // Clears the record's image and thumbnail URLs that may not be fetched,
    // so nothing follows a local file or another scheme; each one dropped is
    // logged.
    static void dropUnfetchableImageUrls(clsQuestionResults *record);
    // The URL without user info, query or fragment: signed URLs carry their
    // credentials in the query.
    static QString loggableUrl(const QString &url);

    // Hands the record a target area per rectangle (the areas are temporary,
    // parented to `parent` while they live); graded when there is one.
    static void addTargetAreas(clsQuestionResults *record, const QList<QRectF> &rects, QWidget *parent);

private:
    static clsQuestionResults *makeRecord(int number, bool isQuiz, const QString &name);
};
