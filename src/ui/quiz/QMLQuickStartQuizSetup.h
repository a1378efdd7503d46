#pragma once
// The quick-start quiz window built directly on a QQuickWidget: the same
// screen, request and quiz start as QuickStartQuizDialog, without the
// keyboard focus indicator's window services and without the panel set-up.
// Its owner creates and wires it but shows the dialog variant instead.

#include "ui/quiz/IQuickStartQuizWindow.h"
#include "ui/quiz/QuickStartQuizCore.h"

#include <QQuickWidget>
#include <QString>

class IMainToolbarWindow;
class QCloseEvent;
class QNetworkReply;
class QResizeEvent;

class QMLQuickStartQuizSetup : public QQuickWidget, public QuickStartQuizCore, public IQuickStartQuizWindow
{
    Q_OBJECT

public:
    static const QString QML_SOURCE;

    // The parent is not used: the window is always top-level.
    QMLQuickStartQuizSetup(IMainToolbarWindow *toolbar, QWidget *parent = nullptr);
    ~QMLQuickStartQuizSetup() override;

    void display() override;
    QWidget *quickStartWindow() override { return this; }
    int getNumberOfQuestions() const override { return m_numberOfQuestions; }
    bool handleRequestCourseQuizDefaultSettings(QString courseId);

    // Invoked by the screen.
    Q_INVOKABLE void handleCancelClicked();
    Q_INVOKABLE void handleStartQuizClicked(QString quizName, QString numberOfQuestionsStr, QString pointsPerQuestion,
                                            QString correctResponsePoints, bool isResultShared);

signals:
    void on_CancelClicked();
    void on_failedToReceiveQuizCount(QString additionalInfo);
    void setQMLDefaultData(QString quizName, int numberOfQuestions, double pointsForCorrectResp,
                           double pointsPerQuestion, bool isShareResults);

private slots:
    void handleMoveToCenter();
    void handleQuizStartConfirmed();
    void handleShowSetupWindow();
    void handleCourseQuizDefaultSettingsComplete(QNetworkReply *reply);

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    void showSetupWindow() override { handleShowSetupWindow(); }
    void sendDefaultsToScreen() override;
    void reportDefaultsFailure(const QString &text) override { emit on_failedToReceiveQuizCount(text); }
};
