#pragma once
// The widget quiz set-up window: the quiz configuration panel in a scroll
// area under a title bar, with Cancel and Start Quiz. display() fetches the
// course's quiz defaults, fills the panel and shows the window; Start Quiz
// records the entries (after the long-quiz confirmation where clickers may
// take part) and lets the toolbar create the quiz. Cancel only hides it.

#include "ui/quiz/IQuizConfigHost.h"
#include "ui/quiz/QuickStartQuizCore.h"

#include <QRect>
#include <QString>
#include <QWidget>

class IDesignStyle;
class IMainToolbarWindow;
class QCloseEvent;
class QJsonObject;
class QNetworkReply;
class QuizConfig;
struct QuizSetupUi;

class QuizSetup : public QWidget, public IQuizConfigHost, public QuickStartQuizCore
{
    Q_OBJECT

public:
    // Above this many questions a long quiz is confirmed first.
    static const int WARNING_TRIGGER_ON_QUESTION_NUMBER = 99;

    QuizSetup(IDesignStyle *designStyle, IMainToolbarWindow *toolbar, QWidget *parent = nullptr);
    ~QuizSetup() override;

    void display();
    // True when the request went out; otherwise the window shows at once.
    bool handleRequestCourseQuizDefaultSettings(QString courseId);
    void enableStartButton(bool enable) override;
    // Compacts the window for a screen shorter than the window.
    void adjustSizeIfNeeded(QRect availableArea);

    QuizConfig *quizConfig() const { return m_quizConfig; }

signals:
    void on_failedToReceiveQuizCount(QString additionalInfo);
    void on_CancelClicked();

private slots:
    void handleCancelClicked(bool checked);
    void handleStartClicked(bool checked);
    void handleQuizStartConfirmed();
    void handleShowSetupWindow();
    void handleCourseQuizDefaultSettingsComplete(QNetworkReply *reply);

protected:
    using FormMaker = QuizConfig *(*)(IDesignStyle *, IMainToolbarWindow *, IQuizConfigHost *);

    // objectName and title name the window; makeForm builds the embedded
    // panel; fixedSize pins the window at its size.
    QuizSetup(const char *objectName, const char *title, FormMaker makeForm, bool fixedSize, IDesignStyle *designStyle,
              IMainToolbarWindow *toolbar, QWidget *parent);

    void closeEvent(QCloseEvent *event) override;

private:
    void showSetupWindow() override;
    void sendDefaultsToScreen() override;
    void reportDefaultsFailure(const QString &text) override;

    QuizSetupUi *ui;
    IDesignStyle *m_designStyle;
    IMainToolbarWindow *m_toolbar;
    QuizConfig *m_quizConfig = nullptr;
};
