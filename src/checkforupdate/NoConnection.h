#pragma once

#include <QWidget>

class AppSettings;
class IDesignStyle;
class IMainWindow;
class QCloseEvent;
class QLabel;
class QPushButton;
class QuorixVariables;
class clsVellSplash;

// "Couldn't connect" window with a "Try Again" button. Update-check mode
// retries the launch update check; web-view mode reloads the web application.
// Closing it quits the application.
class NoConnection : public QWidget
{
    Q_OBJECT
public:
    static constexpr int WINDOW_WIDTH = 540;
    static constexpr int WINDOW_HEIGHT = 337;

    NoConnection(clsVellSplash *splash, IDesignStyle *designStyle, QWidget *parent = nullptr);
    ~NoConnection() override;

    void showUI(IMainWindow *mainWindow, QuorixVariables *variables, AppSettings *appSettings, bool isUpdateCheck,
                bool isWebView);
    void enableTryAgainButton();
    void setVisible(bool visible) override;

signals:
    void on_closed();

public slots:
    void sendClosedSignal();

private slots:
    void handleTryAgainClicked();

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void setupForm();
    void applyLook();

    clsVellSplash *m_splash = nullptr;
    IDesignStyle *m_designStyle = nullptr;
    IMainWindow *m_mainWindow = nullptr;
    QuorixVariables *m_variables = nullptr;
    AppSettings *m_appSettings = nullptr;
    bool m_isUpdateCheck = false;
    bool m_isWebView = false;
    // Set by a close, cleared by the next showing: a retry check that answers
    // after the close must not move the start-up on.
    bool m_closed = false;
    bool m_lookApplied = false;

    QLabel *m_icon = nullptr;
    QLabel *m_couldntLabel = nullptr;
    QLabel *m_pleaseLabel = nullptr;
    QPushButton *m_tryAgainButton = nullptr;
};
