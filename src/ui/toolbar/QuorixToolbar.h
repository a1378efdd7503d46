#pragma once
// The compact floating toolbar of the older local voting mode: a small
// frameless, translucent dialog above other windows that can be dragged
// anywhere, keeps itself on the desktop, remembers its position in the
// course-session settings and is driven from outside through numbered
// layouts and three properties. Its pages carry no controls.

#include <QDialog>
#include <QPoint>
#include <QString>

class ActionList;
class BaseManagementEventsQt;
class IDesignStyle;
class IVoteSessionStack;
class QApplication;
class QHBoxLayout;
class QStackedLayout;
class QStackedWidget;
class QTimer;
class QuorixSettings;
class SessionsParameters;
class VoteTimer;

class QuorixToolbar : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(bool displayWin READ getDisplayWin WRITE setDisplayWin)
    Q_PROPERTY(bool polling READ getPolling WRITE setPolling)
    Q_PROPERTY(bool minimized READ getMinimized WRITE setMinimized)

public:
    // Period of the stay-on-top check.
    static constexpr int TOPMOST_INTERVAL_MS = 2000;
    // Default position: this far right of the desktop's left edge, at this
    // height whatever the desktop's top edge is.
    static constexpr int DEFAULT_LEFT_OFFSET = 200;
    static constexpr int DEFAULT_TOP = 100;

    // The application, session parameters, action table, vote timer and
    // base events are accepted and not used. None is owned.
    QuorixToolbar(QApplication *application, IVoteSessionStack *voteSessionStack,
                  SessionsParameters *sessionsParameters, QuorixSettings *settings, ActionList *actionList,
                  VoteTimer *voteTimer, BaseManagementEventsQt *baseEvents, IDesignStyle *designStyle,
                  QWidget *parent = nullptr);
    ~QuorixToolbar() override;

    bool getDisplayWin() const { return m_displayWin; }
    void setDisplayWin(bool displayWin);
    bool getPolling() const { return m_polling; }
    void setPolling(bool polling);
    bool getMinimized() const { return m_minimized; }
    void setMinimized(bool minimized);

    void setWidgetLayout(const int &layout);
    int widgetLayout() const { return m_layout; }
    void validateToolbarPosition();
    void setDefaultSizeAndPosition();
    QPoint getDefaultPosition() const;
    // Both replace (x, y) by the default position and return true when the
    // point is off the desktop.
    bool validateCoordinateAndChokeToLimit(int &x, int &y, int width, int height);
    bool sanityCheckCoordinateAndChokeToLimit(int &x, int &y);
    void moveBackToOriginalPosition();
    void moveBackToDefaultPosition();
    void storeCurrentPosition();
    QPoint getOriginalPosition() const { return originalPosition; }
    // Stores the position in the settings; the owner calls it on closing.
    void windowClosing();
    void initAlwaysOnTop();
    void sendTop(bool ignored = false);
    void removeSpaces(QLayout *layout);
    void reInit();
    void retranslate();

    // Shortens the stay-on-top period (tests); restarts a running timer.
    void setTopmostInterval(int ms);

    QWidget *pageWidget() const { return m_pageWidget; }
    QStackedWidget *stackedWidget() const { return m_stackedWidget; }
    QStackedLayout *stackedLayout() const { return m_stackedLayout; }

signals:
    void uiStartVotes();
    void uiStopVotes();
    void showChart();
    void changeOrientation();
    void displayHorizontalBars();
    void displayVerticalBars();
    void displaySettingsWindow();

public slots:
    void newVoteReceived(const QString &clickerID);
    void resetLocationSlot();
    void switchNormalStyle();
    void switchSmallStyle();
    void switchNoneSppSmallStyle();
    void switchNoneSppNormalStyle();
    void switchSppNormalStyle();
    void switchSppSmallStyle();
    void moveIfOffScreen();
    void changeWindowsWindowFlags();
    void desktopDisplayResized(int screen);
    void desktopDisplayWorkAreaResized(int screen);
    void desktopDisplayScreenCountChanged(int newScreenCount);

protected slots:
    void keyPressEvent(QKeyEvent *event) override;

protected:
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private slots:
    void sendTopForRunning();
    void sendTopForRunning(bool ignored);
    void updateToolBarSize();
    void gotSc();

private:
    void setupWindow();
    void setAccessibleTexts();
    void refreshDesktopBounds();
    void applyStyleSheet(const QString &sheet);
    void reapplyStyle();
    void keepOnDesktop();
    void logScreens(int newScreenCount);

    IVoteSessionStack *m_voteSessionStack; // not owned
    QuorixSettings *m_settings;            // not owned
    IDesignStyle *m_designStyle;           // not owned

    QHBoxLayout *m_topLayout = nullptr;
    QStackedLayout *m_stackedLayout = nullptr;
    QWidget *m_pageWidget = nullptr;
    QHBoxLayout *m_pageLayout = nullptr;
    QStackedWidget *m_stackedWidget = nullptr;
    QTimer *m_topmostTimer = nullptr;
    int m_topmostInterval = TOPMOST_INTERVAL_MS;

    QPoint m_dragOffset;
    QPoint originalPosition;
    bool m_displayWin = true;
    bool m_polling = false;
    bool m_minimized = false;
    int m_layout = 0;
    // The screen count of the last screen-count change (of construction
    // before the first), for the change's log line.
    int m_sceenCount = 0;

    int m_desktopTopLeftX = 0;
    int m_desktopTopLeftY = 0;
    int m_desktopBottomLeftX = 0;
    int m_desktopBottomLeftY = 0;
    int m_desktopTopRightX = 0;
    int m_desktopTopRightY = 0;
    int m_desktopBottomRightX = 0;
    int m_desktopBottomRightY = 0;
    int m_desktopRight = 0;
    int m_desktopTop = 0;
    int m_desktopWidth = 0;
};
