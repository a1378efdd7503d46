#pragma once
// Turns the application-level events (launch URL, file to open, window
// activation, quit) into signals, and keeps the last URL and file for a
// re-send once the main window is connected.

#include <QObject>
#include <QString>
#include <QUrl>

// Set when the application receives the quit event; tells a quit of the whole
// application from the closing of the main window.
extern bool globalAppQuitEventReceived;

class clsAppEventFilter : public QObject
{
    Q_OBJECT
public:
    explicit clsAppEventFilter(QObject *parent = nullptr);

    bool eventFilter(QObject *watched, QEvent *event) override;

    // One open request: the URL wins over the file when both are present.
    void openRequested(const QUrl &url, const QString &file);

    // A launch URL's path carries a login token: only scheme and authority
    // (without user info) may reach a log.
    static QString urlForLog(const QUrl &url);
    // A program argument can be a launch URL: one that could carry a scheme is
    // shown as urlForLog shows it, anything else as it is.
    static QString argumentForLog(const QString &argument);

public slots:
    int resendNotifications();

signals:
    void on_UrlOpen(QUrl urlToOpen);
    void on_FileOpen(QString fileToOpen);
    void on_WindowActivate();
    void on_WindowDeactivate();

private:
    int m_urlCount = 0;
    int m_fileCount = 0;
    QString m_lastFile;
    QUrl m_lastUrl;
};
