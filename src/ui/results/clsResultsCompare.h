#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>
#include <QList>
#include <QPoint>
#include <QSize>
#include <QString>
#include <QVBoxLayout>

#include <optional>

class QCloseEvent;
class QKeyEvent;
class QMoveEvent;
class QResizeEvent;
class clsQuestionResults;
class clsResultsWindow;
class clsSvgActionButton;
class clsVellCustomToolbar;
class clsVellTheme;

// A second question beside the main results window: a top-level dialog that
// embeds a complete results window of its own instance number. It collapses
// to a small bar and expands again. Escape closes it, and so does the bar's
// close button; the bar is shown only while the results it belongs to are.
class clsResultsCompare : public QDialog
{
    Q_OBJECT

public:
    static constexpr int COMPARE_MIN_WIDTH = 456;
    static constexpr int COMPARE_MIN_WIDTH_WITH_LIST = 630;
    static constexpr int COMPARE_MIN_HEIGHT = 341;
    static constexpr int COMPARE_MIN_HEIGHT_ONE_ACCORDION = 441;
    static constexpr int COMPARE_MIN_HEIGHT_MORE_ACCORDIONS = 521;
    // Wide enough for the caption and the bar's expand and close buttons.
    static constexpr int COMPARE_COLLAPSED_WIDTH = 242;
    static constexpr int COMPARE_DEFAULT_WIDTH = 472;
    static constexpr int COMPARE_DEFAULT_HEIGHT = 375;
    // Between the collapsed bar and the results it is moved clear of.
    static constexpr int COMPARE_COLLAPSED_GAP = 8;

    // Instance number the next compare window gives its embedded window;
    // numbers are never reused.
    static int g_nextInstance;
    static const char *const TEXT_WINDOW_TITLE;

    clsResultsCompare(int questionNumber, bool isQuestionListViewVisible, clsResultsWindow *mainResultsWindow);
    ~clsResultsCompare() override;

    void setResultContentsQuestionResultsToNull(clsQuestionResults *questionData);
    void moveToCenter();
    bool isCollapsed() const;
    // A collapsed window waits, hidden, while its results are not on screen.
    void setVisible(bool visible) override;

    clsResultsWindow *resultsWindow() const { return m_resultsWindow; }
    clsVellCustomToolbar *compactToolbar() const { return m_toolbar; }
    QColor backgroundColor() const { return m_backgroundColor; }
    QColor frameColor() const { return m_frameColor; }

signals:
    void on_closed();
    void on_keyDownArrow();
    void on_keyUpArrow();

public slots:
    void handleQuestionListUpdate(QList<clsQuestionResults *> *questionList);
    void handleQuestionListReset();
    void handleQuestionListVisibilityChange(bool questionListVisible, int newWidth);
    void handleThemeChange(clsVellTheme *newTheme);
    void handleCollapse();
    void handleExpand();
    void handleAccordionResponseVisibilityChange(bool responseVisible, int numOfAccordions, int heightDelta);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void handleToolbarButton(QString buttonName);

private:
    void setupToolbar();
    void applyThemeChange(clsVellTheme *newTheme);
    clsSvgActionButton *makeActionButton(QString group, QString key, QString enabledImage, QString disabledImage,
                                         QString hoverImage);
    QString userKey(const QString &keyTemplate) const;
    void hideQuestionMenu();
    // The bar collapsed over its results would hide them (their question
    // list included): it moves below them, or above when below is off the
    // screen.
    void moveBarClearOfResults();
    // Opened beside the results it compares rather than over them, where the
    // screen has room on either side.
    void placeBesideResults();
    // Until the window system has reported the collapsed bar, the frame read
    // at the collapse may not be the bar's own: its first report places the
    // bar once more.
    void placeBarOnWindowSystemReport(const QEvent *event);

    clsResultsWindow *m_resultsWindow = nullptr;
    clsResultsWindow *m_mainResultsWindow = nullptr;
    clsVellCustomToolbar *m_toolbar = nullptr;
    QVBoxLayout m_layout;
    QString m_styleSheet;
    QColor m_backgroundColor;
    QColor m_frameColor;
    QFont m_labelFont;
    QSize m_sizeBeforeCollapse;
    int m_maximumHeightBeforeCollapse = QWIDGETSIZE_MAX;
    // Where the window was before its bar moved clear of the results, and
    // where the bar went; the expand goes back while the bar stays there.
    std::optional<QPoint> m_positionBeforeBarMove;
    // placeBesideResults put the window beside its results: a bar collapsed
    // there (give or take the window manager's frame) waits under them, as
    // one opened over them does.
    bool m_openedBesideResults = false;
    static constexpr int COMPARE_FRAME_ALLOWANCE = 40;
    QPoint m_barPosition;
    bool m_barAwaitsWindowSystem = false;
    // Hidden, collapsed, while the main results were not on screen.
    bool m_waitingForResults = false;
};
