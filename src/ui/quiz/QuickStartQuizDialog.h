#pragma once
// The quick-start quiz window: a small dialog above the presentation that
// hosts the QML quick-start screen. display() fetches the course's quiz
// defaults, fills the screen with them and shows the dialog; Start Quiz takes
// the entries over (asking first when a long quiz would exceed what clicker
// remotes support), hides the dialog and hands over to the toolbar. Cancel,
// Escape and closing only hide it: it lives as long as its owner.

#include "ui/quiz/IQuickStartQuizWindow.h"
#include "ui/quiz/QuickStartQuizCore.h"

#include <QDialog>
#include <QString>
#include <QVBoxLayout>

class IMainToolbarWindow;
class QCloseEvent;
class QNetworkReply;
class QQuickWidget;
class QResizeEvent;

class QuickStartQuizDialog : public QDialog, public QuickStartQuizCore, public IQuickStartQuizWindow
{
    Q_OBJECT

public:
    static const QString QML_SOURCE;

    explicit QuickStartQuizDialog(IMainToolbarWindow *toolbar);
    ~QuickStartQuizDialog() override;

    // Asks the toolbar for its course and requests that course's defaults.
    void display() override;
    QWidget *quickStartWindow() override { return this; }
    int getNumberOfQuestions() const override { return m_numberOfQuestions; }
    // True when the request went out; otherwise the screen shows at once.
    bool handleRequestCourseQuizDefaultSettings(QString courseId);

    QQuickWidget *quickWidget() const { return m_quickWidget; }

    // Invoked by the screen.
    Q_INVOKABLE void handleCancelClicked();
    Q_INVOKABLE void handleStartQuizClicked(QString quizName, QString numberOfQuestionsStr, QString pointsPerQuestion,
                                            QString correctResponsePoints, bool isResultShared);
    Q_INVOKABLE bool getWasLastInteractionKeyboard();

signals:
    void on_CancelClicked();
    void on_failedToReceiveQuizCount(QString additionalInfo);
    void setQMLDefaultData(QString quizName, int numberOfQuestions, double pointsForCorrectResp,
                           double pointsPerQuestion, bool isShareResults);

public slots:
    void handleWorkspaceActiveSpaceDidChange();

private slots:
    void handleMoveToCenter();
    void handleQuizStartConfirmed();
    void handleShowSetupWindow();
    void handleCourseQuizDefaultSettingsComplete(QNetworkReply *reply);
    void handleDialogRejected();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    void showSetupWindow() override { handleShowSetupWindow(); }
    void sendDefaultsToScreen() override;
    void reportDefaultsFailure(const QString &text) override { emit on_failedToReceiveQuizCount(text); }

private:
    // Level above the toolbar, like the other quiz dialogs.
    static constexpr int POPUP_LEVEL_OFFSET = 0;

    QVBoxLayout m_layout;
    QQuickWidget *m_quickWidget = nullptr;
};
