#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QCloseEvent;
class QKeyEvent;
class QMoveEvent;
class QVBoxLayout;
class QWebEngineView;

// The end-of-event survey page of the web application, shown after an
// event-type course is closed; owned by the main window.
class eventSurveyModal : public QDialog
{
    Q_OBJECT

public:
    static const QString TEXT_WINDOW_TITLE;
    static const QString EVENT_MODAL_ACTION_KEY;
    static const QString EVENT_MODAL_ACTION_VALUE_CLOSE;
    static constexpr int GROUPS_WINDOW_DEFAULT_WIDTH = 540;
    static constexpr int GROUPS_WINDOW_DEFAULT_HEIGHT = 480;

    eventSurveyModal();
    ~eventSurveyModal() override;

    // Loads the survey of the course's meeting for the user and shows it.
    void display(QString courseId, QString meetingId, QString userId);
    void moveToCenter();
    void setInitialSize();

    QWebEngineView *webView() const { return m_webEngineView; }

signals:
    void on_endSurvey();

public slots:
    void onUrlChanged(QUrl url);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QVBoxLayout *m_layout = nullptr;
    QWebEngineView *m_webEngineView = nullptr;
};
