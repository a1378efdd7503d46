/*
 * Declares a chart row widget that shows one record as a filled track. The row borrows its record
 * through setData and reports user actions by signals that carry the row or its record, so the
 * receiver can act on the data. For layout, the chart asks requiredHeight for a text width, raises
 * the answer to at least ROW_HEIGHT and then sets the geometry.
 */
#pragma once

#include <QBrush>
#include <QRect>
#include <QString>
#include <QWidget>

#include "data/clsVellBarData.h"
#include "ui/customcontrols/IVellBarChartHost.h"
#include "ui/customcontrols/clsVellInPlaceTextEdit.h"

class QEvent;
class QPaintEvent;
class QResizeEvent;
class QSvgRenderer;

// A compact row of a percentage chart: a rounded track filled with the
// record's share of the chart's value sum, no label, count or percentage
// text. It keeps the hover highlight and the check of its larger sibling.
class clsVellBarChartHorizontalBarNoTopLabel : public QWidget
{
    Q_OBJECT

public:
    static const QString TEXT_OTHER;
    static constexpr int MARGIN_POST_CORRECT = 15;
    static constexpr int MARGIN_POST_ACCORDION = 14;
    // The chart's layout passes this as the minimum height of a shown row; a larger requiredHeight
    // wins.
    static constexpr int ROW_HEIGHT = IVellBarChartHost::MARGIN_HTOP + 10;

    explicit clsVellBarChartHorizontalBarNoTopLabel(QWidget *parent);
    ~clsVellBarChartHorizontalBarNoTopLabel() override;

    // Stores the pointer and nothing else: no repaint is scheduled, and the record must stay alive
    // while the row still refers to it.
    void setData(clsVellBarData *data) { m_barData = data; }
    clsVellBarData *data() const { return m_barData; }
    void setResponseType(IVellBarChartHost::RESPONSE_t type);
    int responseType() const { return m_responseType; }
    void setHoverState(bool hovered);
    void setupFocusPolicy();
    int requiredHeight(int width) const;
    clsVellBarData::GRADESELECTION_t getDataSelection() const;
    void emitOnClick();
    void finishEditing(bool unused);

    bool isHovered() const { return m_hovered; }
    bool isHoverVisible() const { return m_hoverVisible; }
    QRect bestBadgeRect() const { return m_bestBadgeRect; }
    // Filled length of the track for the record's share; 0 without a share.
    int filledWidth() const;
    int trackIndent() const;

    // Public flags written directly, so changing one triggers neither a new layout nor a repaint
    // by itself.
    bool m_showCorrectBadge = true;
    bool m_showAccordion = false;

public slots:
    void handleHoverVisibility(bool hoverVisible);

private slots:
    void handleBestClicked();
    void handleInPlaceCancelled();
    void handleInPlaceCompleted();

signals:
    void on_selectionChanged(clsVellBarData::GRADESELECTION_t selection);
    void on_click(clsVellBarChartHorizontalBarNoTopLabel *horizontalBar);
    void on_toggleBest(clsVellBarChartHorizontalBarNoTopLabel *horizontalBar);
    void on_editTextChanged(clsVellBarData *barData);
    void on_preferredChanged(clsVellBarData *barData);
    void on_hovering(clsVellBarChartHorizontalBarNoTopLabel *horizontalBar);
    void on_accordionOpen(clsVellBarChartHorizontalBarNoTopLabel *horizontalBar);
    void on_accordionClosed(clsVellBarChartHorizontalBarNoTopLabel *horizontalBar);

protected:
    bool event(QEvent *e) override;
    void paintEvent(QPaintEvent *e) override;
    void resizeEvent(QResizeEvent *e) override;

private:
    void enterHover();
    bool handleRelease(QEvent *e);

    clsVellBarData *m_barData = nullptr; // not owned
    bool m_hovered = false;
    // Kept apart from m_hovered, so the row can be hovered while this flag is off.
    bool m_hoverVisible = true;
    int m_width = 200;
    int m_barX = 0;
    QSvgRenderer *m_correctCheckRenderer = nullptr;
    QRect m_bestBadgeRect;
    int m_responseType = IVellBarChartHost::RESPONSE_UNGRADED;
    QRect m_editorRect;
    QRect m_editOtherRect;
    // Held by value, which needs the full type from its header, and destroyed with the row before
    // the QWidget base.
    clsVellInPlaceTextEdit m_inPlaceEdit;
    QBrush m_hoverBrush;
};
