#pragma once

#include <QDialog>
#include <QString>
#include <QUrl>

class QCloseEvent;
class QKeyEvent;
class QMoveEvent;
class QNetworkCookie;
class QVBoxLayout;
class QWebEngineView;

// The groups page of a class course in the web application, where the
// instructor prepares groups before a group poll; owned by the class toolbar.
class groupsModal : public QDialog
{
    Q_OBJECT

public:
    static const QString TEXT_WINDOW_TITLE;
    static const QString GROUP_MODAL_ACTION_KEY;
    static const QString GROUP_MODAL_ACTION_VALUE_READY_TO_POLL;
    static const QString GROUP_MODAL_ACTION_VALUE_CLOSE;
    static const QString COOKIE_NAME_PAGE;
    static const QString COOKIE_VALUE_GROUPLIST;
    static const QString COOKIE_VALUE_MANAGEGROUP;
    static const QString ACTION_PROPERTY_LAUNCH_URL_GENERAL;
    static constexpr int GROUPS_WINDOW_DEFAULT_WIDTH = 540;
    static constexpr int GROUPS_WINDOW_DEFAULT_HEIGHT = 480;
    static constexpr int GROUPS_WINDOW_LIST_GROUPS_HEIGHT = 577;

    groupsModal();
    ~groupsModal() override;

    // Loads the groups page of the class toolbar's course and shows it.
    void display();
    void moveToCenter();
    void setInitialSize();
    // Fixed size of at most the screen's available area below a title bar.
    void setFixedSizeForScreen(int width, int height);
    int getTitleBarHeight();

    QWebEngineView *webView() const { return m_webEngineView; }
    bool isMainToolbarClosing() const { return m_isMainToolbarClosing; }
    bool isGroupsReadyHint() const { return m_isGroupsReadyHint; }

signals:
    void on_closed(bool isGroupsReadyHintFromModal);

public slots:
    void onUrlChanged(QUrl url);
    void handleMainToolbarClosing();
    void handleCookieAdded(const QNetworkCookie &cookie);

protected:
    void closeEvent(QCloseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;

private:
    QVBoxLayout *m_layout = nullptr;
    QWebEngineView *m_webEngineView = nullptr;
    bool m_isMainToolbarClosing = false;
    bool m_isGroupsReadyHint = false;
};
