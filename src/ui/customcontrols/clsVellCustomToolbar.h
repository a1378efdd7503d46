#pragma once

#include <QColor>
#include <QFont>
#include <QList>
#include <QMap>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWidget>

class QPaintEvent;
class QResizeEvent;
class clsQuestionResults;
class clsSvgActionButton;

// The strip of action buttons and small widgets across the top of a results
// window. It knows nothing of results: the owner registers named items
// ("GROUP.item") at fixed rectangles, anchors buttons to the right edge,
// shows and hides them by name groups and hears every press as one signal.
class clsVellCustomToolbar : public QWidget
{
    Q_OBJECT

public:
    explicit clsVellCustomToolbar(QWidget *parent);
    ~clsVellCustomToolbar() override;

    // Registers the item under the name, parents it and places it; a name
    // already in use points at the new item and leaves the earlier one alone.
    void addActionButton(QString name, clsSvgActionButton *button, QRect rect);
    void addWidget(QString name, QWidget *widget, QRect rect);

    // Distance from the right edge to the button's left edge, applied on the
    // next resize.
    void setFloatRight(QString name, int offset);
    int getFloatRight(QString name);

    clsSvgActionButton *getButton(QString name);
    QWidget *getWidget(QString name);
    QRect getButtonRect(QString name) const;

    // Widens the named label from its registered place to fit its current
    // text, as far as the first shown button right of it; a text wider than
    // that is drawn in a smaller font. Call it after the text or the shown
    // buttons change; the toolbar's resizes refit it from then on.
    void fitLabel(QString name);

    // Every registered item whose name starts with the prefix, ignoring case.
    void setGroupVisibility(QString prefix, bool visible);
    // The button registered as group + "." + name.
    void setButtonVisible(QString group, QString name, bool visible);

    QColor backgroundColor() const { return m_backgroundColor; }
    QColor frameColor() const { return m_frameColor; }
    QList<clsQuestionResults *> *questionList() const { return m_questionList; }

public slots:
    void handleUpdateQuestionList(QList<clsQuestionResults *> *questionList);

signals:
    void on_actionButton(QString buttonName);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private slots:
    void handleActionButton(QString buttonName);

private:
    void updateLayout(QSize newSize);
    void fitLabelNow(const QString &name);

    // Guarded: an owner that deletes an item itself leaves no dangling entry.
    QMap<QString, QPointer<clsSvgActionButton>> m_buttons;
    QMap<QString, QRect> m_buttonRects;
    QMap<QString, QPointer<QWidget>> m_widgets;
    QMap<QString, QRect> m_widgetRects;
    QMap<QString, int> m_floatRight;
    // Fitted labels with the font they were registered with.
    QMap<QString, QFont> m_fittedLabelFonts;
    QColor m_backgroundColor = Qt::transparent;
    QColor m_frameColor = Qt::transparent;
    QList<clsQuestionResults *> *m_questionList = nullptr; // not owned
};
