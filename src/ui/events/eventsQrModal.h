#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QCloseEvent;
class QKeyEvent;
class QMoveEvent;
class QVBoxLayout;
class QWebEngineDownloadRequest;
class QWebEngineView;

// The event's join page (QR code and join code) of the web application,
// above everything else; owned by the event toolbar.
class eventsQrModal : public QDialog
{
    Q_OBJECT

public:
    // What the window shows: the event's join code.
    static const QString TEXT_WINDOW_TITLE;
    static const QString EVENTS_QR_MODAL_ACTION_KEY;
    static const QString EVENTS_QR_MODAL_ACTION_VALUE_CLOSE;
    static const QString ACTION_PROPERTY_LAUNCH_URL_GENERAL;
    static constexpr int QR_WINDOW_DEFAULT_WIDTH = 768;
    static constexpr int QR_WINDOW_DEFAULT_HEIGHT = 480;
    static constexpr int QR_WINDOW_MINIMUM_WIDTH = 255;
    static constexpr int QR_WINDOW_MINIMUM_HEIGHT = 146;

    eventsQrModal();
    ~eventsQrModal() override;

    // Loads and shows the page; a shown modal is only brought back.
    void display();
    void moveToCenter();
    void setInitialSize();

    QWebEngineView *webView() const { return m_webEngineView; }
    bool isMainToolbarClosing() const { return m_isMainToolbarClosing; }

signals:
    void on_closed();

public slots:
    void onUrlChanged(QUrl url);
    void handleMainToolbarClosing();
    void handleDownloadRequested(QWebEngineDownloadRequest *download);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QVBoxLayout *m_layout = nullptr;
    QWebEngineView *m_webEngineView = nullptr;
    bool m_isMainToolbarClosing = false;
};
