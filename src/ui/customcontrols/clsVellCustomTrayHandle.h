#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QPainterPath>
#include <QSize>

class QKeyEvent;
class QPaintEvent;
class QResizeEvent;

// The narrow painted strip at the left of a results window's pane row that
// pulls the question-list tray out and pushes it back. It never toggles
// itself: the owner reacts to clicked() and sets the state with handlePull.
class clsVellCustomTrayHandle : public QAbstractButton
{
    Q_OBJECT

public:
    static constexpr int PULLOUT_HANDLE_WIDTH = 14;

    clsVellCustomTrayHandle(QWidget *parent, int top);
    ~clsVellCustomTrayHandle() override;

    QSize sizeHint() const override;

    // Callers that defer repaint the whole window afterwards.
    void handlePull(bool pulledOut, bool defer);
    bool isPulledOut() const { return m_pulledOut; }

    // Shapes for the current size (exposed for painting checks).
    const QPainterPath &arrowRightPath() const { return m_arrowRightPath; }
    const QPainterPath &arrowLeftPath() const { return m_arrowLeftPath; }
    const QPainterPath &outlinePath() const { return m_outlinePath; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildPaths(QSize size);
    void initializeColors();

    int m_top = 0;
    QPainterPath m_arrowRightPath;
    QPainterPath m_arrowLeftPath;
    QPainterPath m_outlinePath;
    bool m_pulledOut = false;
    QColor m_backgroundColor = Qt::transparent;
    QColor m_pointerColor = Qt::transparent;
    QColor m_frameColor = Qt::transparent;
};
