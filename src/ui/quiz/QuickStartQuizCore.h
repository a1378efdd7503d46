#pragma once
// What the two quick-start quiz windows share: the quiz values the toolbar
// reads, the counter behind the fallback quiz name, the course quiz-defaults
// request and its reply, and the taking over of the screen's entries.

#include "ui/quiz/FixedSizeRoundTrip.h"

#include <QSize>
#include <QString>

#include <optional>

class IMainToolbarWindow;
class QWidget;
class QJsonObject;
class QNetworkAccessManager;
class QNetworkReply;

class QuickStartQuizCore
{
public:
    // More questions than this may ask the long-quiz confirmation.
    static constexpr int WARNING_TRIGGER_ON_QUESTION_NUMBER = 99;
    static const QString JSON_KEY_COUNT;
    static const QString JSON_KEY_NAME;
    static const QString JSON_KEY_NUMBER_OF_QUESTIONS;
    static const QString JSON_KEY_QUIZ_SETTINGS;
    static const QString JSON_KEY_SHARE_RESULTS;
    static const QString JSON_KEY_ANSWER_POINTS;
    static const QString JSON_KEY_CORRECT_ANSWER_POINTS;

    // Copies a defaults reply into the values and the course-default statics.
    void takeInQuizDefaultSettings(const QJsonObject &defaults);

    // Read by the toolbar when a quick-start quiz starts.
    int m_quizCount = 1;
    QString m_quizName;
    int m_numberOfQuestions = 0;
    double m_pointsForCorrectResp = 0.0;
    // Points for responding at all, whatever the answer.
    double m_pointsPerQuestion = 0.0;
    bool m_isShareResults = false;
    // Quick-start quizzes are always multiple choice.
    int m_questionType = 1;

protected:
    // context: the translation context of the failure texts; window: the
    // window that shows the screen; toolbar: the toolbar the quiz is for.
    QuickStartQuizCore(const char *context, QWidget *window, IMainToolbarWindow *toolbar);
    virtual ~QuickStartQuizCore();

    // What each window does in its own way.
    virtual void showSetupWindow() = 0;
    virtual void sendDefaultsToScreen() = 0;
    virtual void reportDefaultsFailure(const QString &text) = 0;

    // Requests the defaults of the toolbar's course.
    void displayDefaults();
    // True when the request went out; otherwise the screen shows at once.
    bool requestDefaults(const QString &courseId);
    // Takes in a finished defaults reply, then queues the showing.
    void defaultsReplyFinished(QNetworkReply *reply);
    // Advances the counter, gives an empty name the fallback name and hands
    // the values to the screen.
    void announceDefaults();
    // Takes the screen's entries over and starts, asking first when a long
    // quiz would exceed what remotes support.
    void startQuiz(const QString &quizName, const QString &numberOfQuestionsStr, const QString &pointsPerQuestion,
                   const QString &correctResponsePoints, bool isResultShared);
    // Hides the window and lets the toolbar create the quiz.
    void finishStart();
    // Centres the window in the available area of the screen it is on.
    void moveToCenterOfItsScreen();
    // Fixes the window's size to its current size by way of 2 x 2 pixels, so
    // that a resize event, and with it the centring, follows every show.
    void sizeRoundTrip();
    // Fixes the window's size to the size a resize event reports.
    void fixSizeAfterResize(const QSize &reported);

    QNetworkAccessManager *m_networkManager = nullptr;

private:
    QString translated(const char *text) const;
    // False, with the critical log, when the request cannot be sent.
    bool sendQuizDefaultsRequest(QNetworkAccessManager *manager, const QString &courseId);
    // The failure text when the reply failed.
    std::optional<QString> readQuizDefaultsReply(QNetworkReply *reply);
    void prepareQuizNameForShow();
    // Stores the entries and the last-quiz statics; true when the long-quiz
    // confirmation is to be asked first.
    bool takeInStartEntries(const QString &quizName, const QString &numberOfQuestionsStr,
                            const QString &pointsPerQuestion, const QString &correctResponsePoints,
                            bool isResultShared);

    const char *m_context;
    QWidget *m_window;
    FixedSizeRoundTrip m_sizeRoundTrip;
    IMainToolbarWindow *m_toolbar;
};
