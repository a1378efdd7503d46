/*
 * Holds the state of one chart row and declares the steps that lay it out, paint it and turn input
 * into signals. The row reads its numbers and label through a borrowed data pointer. With LaTeX
 * on, the label takes a round trip: painting notices a changed label and asks a renderer for its
 * picture, the picture arrives later through a callback, and that callback schedules the paint
 * that shows it. Layout, hover state and the last requested label are kept between paints, so the
 * paint steps and the callbacks share them.
 */
#pragma once

#include <QBrush>
#include <QFont>
#include <QPen>
#include <QPixmap>
#include <QRect>
#include <QSize>
#include <QSharedPointer>
#include <QString>
#include <QPointer>
#include <QWidget>

#include <functional>

#include "data/clsVellBarData.h"
#include "latex/ILatexPageReceiver.h"
#include "ui/customcontrols/IVellBarChartHost.h"
#include "ui/customcontrols/clsVellInPlaceTextEdit.h"

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QLabel;
class QPainter;
class QPaintEvent;
class QResizeEvent;
class QScrollArea;
class QSvgRenderer;
class QWebEngineView;
class LatexPictureRenderer;
class clsSvgActionButton;

// One row of a horizontal results chart: check badge, answer text (or its
// LaTeX picture), count and percentage, the bar track, the best-answer star
// and a separator. The other bar of a poll offers add, edit and delete
// controls for the instructor's own correct answer. In accessibility mode
// (read once, at construction) the controls are focusable buttons, otherwise
// painted images hit-tested on mouse release.
class clsVellBarChartHorizontalBar : public QWidget, public ILatexPageReceiver
{
    Q_OBJECT

public:
    static int MARGIN_LEFT;
    static constexpr int MARGIN_POST_CORRECT = 15;
    static constexpr int MARGIN_POST_ACCORDION = 14;
    static constexpr int LATEX_MORE_HEIGHT_OFFSET = 22;
    static const QString TEXT_OTHER;
    static const QString ADD_IMAGE_PATH;

    clsVellBarChartHorizontalBar(QWidget *parent, bool latexEnabled);
    ~clsVellBarChartHorizontalBar() override;

    // Stores the pointer and nothing more: there is no repaint, and the row does not take
    // ownership. The caller must keep the data alive while the row can still paint, and call
    // update() itself after a swap.
    void setData(clsVellBarData *data) { m_data = data; }
    clsVellBarData *data() const { return m_data; }
    clsVellBarData::GRADESELECTION_t getDataSelection() const;
    void setResponseType(IVellBarChartHost::RESPONSE_t type);
    int responseType() const { return m_responseType; }
    void setHoverState(bool hovered);
    void emitOnClick();
    void setupFocusPolicy();
    void finishEditing(bool unused);
    int requiredHeight(int width);
    void calculateLayout(QSize size);
    void setupButtonTabOrder();

    // Display flags the chart copies in after construction.
    bool m_showCorrectBadge = true;
    bool m_isAccordion = false;

    bool isHovered() const { return m_hovered; }
    bool isHoverVisible() const { return m_hoverVisible; }
    bool isAccessibilityForm() const { return m_accessibilityForm; }
    int barWidth() const { return m_barWidth; }
    int countX() const { return m_countX; }
    int percentX() const { return m_percentX; }
    QRect bestBadgeRect() const { return m_bestBadgeRect; }
    QRect addRect() const { return m_addRect; }
    QRect editRect() const { return m_editRect; }
    QRect deleteRect() const { return m_deleteRect; }
    bool isAddButtonShown() const { return m_addButtonShown; }
    // Made at the first use: most rows are never edited.
    clsVellInPlaceTextEdit *inPlaceEdit();
    clsSvgActionButton *starFilledButton() const { return m_starFilledButton; }
    clsSvgActionButton *starEmptyButton() const { return m_starEmptyButton; }
    clsSvgActionButton *addButton() const { return m_addButton; }
    clsSvgActionButton *editButton() const { return m_editButton; }
    clsSvgActionButton *deleteButton() const { return m_deleteButton; }

    // LaTeX labels: the chart's renderer typesets them (one of the row's
    // own when the row stands in no chart).
    bool isLatexEnabled() const { return m_latexEnabled; }
    // Resolved at the first call by casting parentWidget() to IVellBarChartHost, so the row should
    // already sit under its chart by then. If the renderer is destroyed, the QPointer turns null
    // and the next call looks again.
    LatexPictureRenderer *latexRenderer();
    // The page typesetting the label, while there is one.
    QWebEngineView *latexView() const;
    // Null until the first picture has been delivered, so callers must test it. The same goes for
    // latexLabel().
    QScrollArea *latexScrollArea() const { return m_latexScrollArea; }
    QLabel *latexLabel() const { return m_latexAnswerLable; }
    QPixmap latexPixmap() const { return m_pixmap; }
    QString lastLatexLabel() const { return m_lastLatexLabel; }
    // The size the renderer reported along with the picture, not the size of the pixmap. It is 0 x
    // 0 until the first delivery.
    QSize latexElementSize() const { return QSize(m_latexElementWidth, m_latexElementHeight); }
    static QString escape(QString text);
    // Typesets a given page instead of the label. The result is still filed under the label
    // current at the time of the call, so it is dropped if the label changes before it arrives.
    void renderHtml(QString html) override;
    // Reading clears the flag: the first call after a delivery returns true, the next one false.
    // paintLatexLabel() relies on this to hand each picture to the QLabel once, so an extra call
    // elsewhere would make it miss the new picture.
    bool isNewPixmapCaptured();

public slots:
    void handleHoverVisibility(bool hoverVisible);
    void handleBestClicked();
    void handleInPlaceCancelled();
    void handleInPlaceCompleted();
    // Asks again for the label already shown. The present picture stays up until the new one
    // arrives, and a row that has not requested a label yet does nothing.
    void handleUpdateWebView();

signals:
    void on_click(clsVellBarChartHorizontalBar *bar);
    void on_toggleBest(clsVellBarChartHorizontalBar *bar);
    void on_editTextChanged(clsVellBarData *data);
    void on_preferredChanged(clsVellBarData *data);
    void on_hovering(clsVellBarChartHorizontalBar *bar);
    void on_addCorrectAnswerButtonClicked();
    // The label goes out as a non-const reference, so a directly connected slot can change the
    // emitter's string. Qt cannot queue such an argument, so the connection must be direct.
    void on_editCorrectAnswerButtonClicked(QString &label);
    void on_deleteCorrectAnswerButtonClicked(clsVellBarChartHorizontalBar *bar);

protected:
    bool event(QEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;
    void keyPressEvent(QKeyEvent *e) override;
    void focusInEvent(QFocusEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void nameForScreenReaders();
    void setUpStars();
    void setUpInPlaceEdit();
    void setUpLatexPictureArea();
    void setUpAnswerKeyControls();
    clsSvgActionButton *makeAccessibleButton(const QString &imagePath, const QString &name, const QString &description);
    bool isPollOther() const;
    bool isOffViewport() const;
    void askChartToScroll(const char *logText);
    void emitEditClicked();

    // Painting steps.
    int paintLabel(QPainter &painter, int indent, int textIndent, int topOffset);
    void paintCountAndPercent(QPainter &painter, int indent);
    void paintAnswerKeyControls(QPainter &painter, int indent);
    void paintStar(QPainter &painter);
    void paintTrack(QPainter &painter, int indent, int labelHeight);
    // Returns the height the label takes, or boxHeight while there is no picture. A picture wider
    // than textWidth gets room for a horizontal scroll bar: 300 x 40 in a width of 200, with a bar
    // hint of 15, gives 55.
    int paintLatexLabel(int x, int y, int textWidth, int boxHeight);
    // m_lastLatexLabel must be set before this call, because latexDelivery() copies it to
    // recognise the answer.
    void requestLatexPicture();
    // The callback holds a QPointer to the row and its own copy of the label, so an answer that
    // comes after the row is gone does nothing.
    std::function<void(const QPixmap &, QSize)> latexDelivery();
    void takeLatexPicture(const QString &label, const QPixmap &picture, QSize elementSize);

    clsVellBarData *m_data = nullptr; // not owned
    bool m_hovered = false;
    bool m_hoverVisible = true;
    int m_responseType = IVellBarChartHost::RESPONSE_UNGRADED;
    const bool m_accessibilityForm;
    QBrush m_hoverBrush;
    QSharedPointer<QSvgRenderer> m_checkRenderer;
    QFont m_countFont;
    QFont m_labelFont;
    QFont m_percentFont;
    QPen m_percentPen;

    int m_barWidth = 200;
    int m_countX = 92;
    int m_percentX = 0;
    int m_marginLeft;
    QSharedPointer<QSvgRenderer> m_expandEnabledRenderer;
    QSharedPointer<QSvgRenderer> m_expandDisabledRenderer;
    QSharedPointer<QSvgRenderer> m_collapseRenderer;
    QRect m_bestBadgeRect;
    QSharedPointer<QSvgRenderer> m_starFilledRenderer;
    QSharedPointer<QSvgRenderer> m_starEmptyRenderer;
    clsSvgActionButton *m_starFilledButton = nullptr;
    clsSvgActionButton *m_starEmptyButton = nullptr;
    clsVellInPlaceTextEdit *m_inPlaceEdit = nullptr;
    bool m_addButtonShown = false;
    QRect m_addRect;
    QRect m_editRect;
    QRect m_deleteRect;
    QSharedPointer<QSvgRenderer> m_addRenderer;
    QSharedPointer<QSvgRenderer> m_editRenderer;
    QSharedPointer<QSvgRenderer> m_deleteRenderer;
    clsSvgActionButton *m_addButton = nullptr;
    clsSvgActionButton *m_editButton = nullptr;
    clsSvgActionButton *m_deleteButton = nullptr;

    const bool m_latexEnabled;
    bool m_accessibleNameGiven = false;
    QPointer<LatexPictureRenderer> m_latexRenderer; // the chart's, or a child of the row
    // The label last asked for, set before its picture exists. Only a delivery carrying the same
    // label is accepted, so when A is replaced by B, a late picture of A is ignored.
    QString m_lastLatexLabel;
    int m_latexElementWidth = 0;
    int m_latexElementHeight = 0;
    // Not cleared when the label changes, so the earlier picture stays until the next delivery
    // replaces it.
    QPixmap m_pixmap;
    bool m_newPixmapCaptured = false;
    // Used without a null test once a picture is flagged as new, so setUpLatexPictureArea() has to
    // create it together with the scroll area.
    QLabel *m_latexAnswerLable = nullptr;
    QScrollArea *m_latexScrollArea = nullptr;
};
