/*
 * Declares the list widget together with the layout, selection and quiz update state that its
 * methods share. Owners hand in questions through setQuestionDataList, steer the selection with
 * the navigate methods and listen to the four signals. Index parameters and selectedIndex() count
 * rows from 0, whereas signals and getCurrentlySelectedQuestionNumber() count from 1 and use 0 for
 * no selection. The layout read-outs reflect the last rebuild or resize, so they are current only
 * after handleRebuildHitRects has run.
 */
#pragma once
// The owner-drawn list of a session's questions in the tray of a results
// window: framed thumbnails with captions (or compact name rows in the quiz
// windows), one selected row, pixel scrolling, and in the classic quiz
// results window a bar of plus and minus buttons under the rows.

#include <QColor>
#include <QFont>
#include <QJsonArray>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QPair>
#include <QRect>
#include <QSize>
#include <QString>
#include <QNetworkReply>
#include <QWidget>

class QMouseEvent;
class QNetworkAccessManager;
class QJsonObject;
class QPainter;
class QPaintEvent;
class QResizeEvent;
class QScrollBar;
class QSvgRenderer;
class QWheelEvent;
class IClsQuizResultsWindow;
class clsQuestionResults;
class clsSvgActionButton;

class clsVellQuestionListView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int SCROLLBAR_WIDTH = 18;
    static constexpr int FRAME_MARGIN_OUTER = 12;
    static constexpr int FRAME_MARGIN_INNER = 4;
    static constexpr int FRAME_WIDTH = 3;
    static constexpr int FRAME_MARGIN_OUTER_QUIZ = 0;
    static constexpr int FRAME_WIDTH_QUIZ = 3;
    static constexpr int ANON_BADGE_OFFSET = 8;
    static constexpr int SIZE_GRADED_ICON_WIDTH = 18;
    static constexpr int SIZE_GRADED_ICON_HEIGHT = 18;
    static constexpr int SIZE_CAPTION_TEXT_HEIGHT = 20;
    // Larger than the 44 pixel margin used when scrolling a row into view, so the last row can
    // reach that margin too.
    static constexpr int SIZE_VIRTUAL_WINDOW_BOTTOM_DEADSPACE_HEIGHT = 48;
    static constexpr int PLUS_MINUS_BAR_HEIGHT = 42;
    // At this count the plus button goes off, and at the minimum below the minus button goes off,
    // so both limits are themselves permitted counts.
    static constexpr int MAX_TOTAL_QUESTION_QUIZ = 200;
    static constexpr int MIN_TOTAL_QUESTIOM_QUIZ = 1;
    static const QColor SELECTION_FRAME_COLOR;
    static const QColor UNSELECTED_FRAME_COLOR;

    clsVellQuestionListView(QWidget *parent, bool isQuiz, QWidget *quizResultsWindow, bool isQuizV2, int quizKind);
    ~clsVellQuestionListView() override;

    // The minimum width the owners give the list.
    static int listWidth();

    void setQuestionDataList(QList<clsQuestionResults *> *list, int displayMode);
    void handleRebuildHitRects();
    int listLength() const;
    bool setSelection(int index);
    int navigateAbsolute(int index);
    int navigateRelative(int offset);
    bool canNavigateBackward() const;
    bool canNavigateForward() const;
    bool makeItemVisible(int index);
    QPair<int, clsQuestionResults *> getCurrentlySelectedQuestionNumber() const;
    int getCurrentlySelectedQuestionType() const;
    bool refreshQuestionViewIfSelected(clsQuestionResults *question);
    int getScrollingPageSize() const;
    bool setSmoothScrollOffset(int offset);
    // Returns true only if the selection had to be pulled back into the range of rows, in which
    // case a change signal has been sent.
    bool adjustListSize();
    void updateButtonLayout(QSize newSize);

    clsSvgActionButton *makeActionButton(QString group, QString name, QString enabledImage, QString disabledImage,
                                         QString hoverImage);
    void addActionButton(QString name, clsSvgActionButton *button, QRect rect);
    void setFloatLeft(QString name, int x);
    int getFloatLeft(QString name);
    clsSvgActionButton *getButton(QString name);
    QRect getButtonRect(QString name) const;
    void setGroupVisibility(QString prefix, bool visible);

    void enableQuestionListViewQuizButtons();
    void disableQuestionListViewQuizButtons();
    void disableQuizPlusButton();
    void disableQuizMinusButton();
    void updateQuizButtonState(int delta);
    void setQuizConfigurations(QString quizId, int questionType, QString quizName, int numberOfQuestions,
                               double pointsPerQuestion);

    // Read-outs of the quiz update state.
    int quizNumberOfQuestions() const { return m_quizNumberOfQuestions; }
    int pendingQuizUpdateCount() const { return m_newQuizUpdateRequestCount; }
    bool isQuizUpdateReady() const { return m_quizUpdateReady; }

    // Read-outs of the layout state.
    bool usesThumbnailLayout() const;
    bool hasPlusMinusBar() const;
    // Returns a copy taken under the mutex, which the caller can keep while the list lays itself
    // out again.
    QList<QRect> hitRects() const;
    int selectedIndex() const { return m_selectedIndex; }
    int smoothScrollOffset() const { return m_smoothScrollOffset; }
    int contentHeight() const { return m_contentHeight; }
    int visibleHeight() const { return m_visibleHeight; }
    int rowCount() const { return m_rowCount; }
    QScrollBar *scrollBar() const { return m_scrollBar; }
    IClsQuizResultsWindow *quizResultsWindow() const { return m_quizResultsWindow; }
    QColor barColor() const { return m_barColor; }

public slots:
    // A slot, so that a change in the questions' state can drive it directly. Its return value is
    // the number of entries not shown.
    int handleCompressList(bool forceAdjustSize);
    void unselect();
    void handleKeyDownArrow();
    void handleKeyUpArrow();
    void handleScrollValueChanged(int newValue);

signals:
    // Carries no row number. A selection that is cleared, or pulled back because the list shrank,
    // sends only the changed signal, so listeners cannot count on this one coming first.
    void on_selectionAboutToChange();
    void on_currentSelectionChanged(int questionNumber);
    void on_currentSelectionClicked(int questionNumber);
    void on_currentSelectionDoubleClicked(int questionNumber);

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void handleActionButton(QString buttonName);
    void handleQuizUpdate(QString quizId, int questionType, QString quizName, int numberOfQuestions,
                          double pointsPerQuestion);
    // Connected to the finished signal of its own network manager, as is the all-questions
    // counterpart below.
    void handleQuizUpdateNetworkRequestCompleted(QNetworkReply *networkReply);
    void handleGetAllQuestions();
    void handleGetAllQuestionsNetworkRequestCompleted(QNetworkReply *networkReply);
    void handleAllQuestionsReceived();
    void handleQuizUpdateRequestFinished();
    void handleGetAllQuestionsRequestFinished();
    void handleQuizUpdateRequestError(QNetworkReply::NetworkError errorCode);
    void handleGetAllQuestionsRequestError(QNetworkReply::NetworkError errorCode);

private:
    void initializeColors();
    int visibleHeightFor(int height) const;
    int rowAt(const QPoint &pos);
    void scrollTo(int offset);
    void paintRow(QPainter &painter, int row, const QRect &frame, bool &painted);
    // The reply's body as a JSON object, or null after logging a failure of the step.
    bool readQuizReply(QNetworkReply *reply, const char *step, QJsonObject &object);
    void abandonQuizUpdate();

    QFont m_font;
    QFont m_boldFont;
    bool m_isQuiz = false;
    IClsQuizResultsWindow *m_quizResultsWindow = nullptr; // not owned
    bool m_isQuizV2 = false;
    int m_quizKind = 0;
    int m_displayMode = 1;
    QList<clsQuestionResults *> *m_questionList = nullptr; // not owned
    // The entries of m_questionList that are neither null nor deleted, in the same order. Row
    // indexes refer to this list, so they can differ from positions in the caller's list. The
    // pointers are borrowed, and handleCompressList must run before a question that was taken out
    // is destroyed.
    QList<clsQuestionResults *> m_shownQuestions;
    // The row count of the last adjustListSize. It can lag behind m_shownQuestions until that
    // method runs again.
    int m_rowCount = 0;
    // One frame per row in widget coordinates with the scroll offset already taken off, so rows
    // above the view have negative positions.
    QList<QRect> m_hitRects;
    // Mutable so that the const hitRects() can lock it. It is not recursive: a method that holds
    // it must not call another that takes it.
    mutable QMutex m_hitRectMutex;
    int m_selectedIndex = -1;
    int m_smoothScrollOffset = 0;
    // Includes the dead space at the bottom where that was added, so the greatest scroll offset is
    // this less m_visibleHeight.
    int m_contentHeight = 0;
    // The height left for rows, which excludes the plus and minus bar where there is one.
    int m_visibleHeight = 0;
    // The starting value gives getScrollingPageSize a plausible page before the first paint has
    // counted rows.
    int m_paintedCount = 4;
    QScrollBar *m_scrollBar = nullptr;
    QSvgRenderer *m_anonymousRenderer = nullptr;
    QSvgRenderer *m_correctCheckRenderer = nullptr;
    clsSvgActionButton *m_plusButton = nullptr;
    clsSvgActionButton *m_minusButton = nullptr;
    // This map and the two after it share their keys, the group and the button name joined by a
    // dot.
    QMap<QString, clsSvgActionButton *> m_buttons;
    QMap<QString, QRect> m_buttonRects;
    // The fixed x of each button. The y is worked out anew from the widget's height at each
    // layout.
    QMap<QString, int> m_floatLeft;
    QColor m_barColor;

    QString m_quizId;
    int m_quizQuestionType = 1;
    QString m_quizName;
    int m_quizNumberOfQuestions = 1;
    double m_quizPointsPerQuestion = 1.0;
    int m_newQuizUpdateRequestCount = 0;
    bool m_quizUpdateReady = true;
    QJsonArray m_allQuestions;
    QNetworkAccessManager *m_quizUpdateNetworkManager = nullptr;
    QNetworkAccessManager *m_allQuestionsNetworkManager = nullptr;
};
