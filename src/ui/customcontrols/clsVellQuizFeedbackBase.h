#pragma once
// What the chart view and the result contents pane see of a quiz feedback
// panel: its signals, the text in and out, and the report of lost focus.

#include <QString>
#include <QWidget>

class QFocusEvent;

class clsVellQuizFeedbackBase : public QWidget
{
    Q_OBJECT
public:
    static constexpr int MAX_NUM_CHARS_FEEDBACK = 1000;

    clsVellQuizFeedbackBase(QWidget *parent, bool largeLayout);

    bool largeLayout() const { return m_largeLayout; }

signals:
    void on_modificationChanged(bool modified);
    void on_textChanged(QString text);
    void on_lostFocus();
    void on_updateNeeded();

public slots:
    virtual QString getText() = 0;
    virtual void setText(QString text) = 0;
    virtual void handleMoficationChanged(bool modified);
    virtual void handleTextChanged() = 0;

protected:
    void focusOutEvent(QFocusEvent *event) override;

    bool m_largeLayout = false;
};
