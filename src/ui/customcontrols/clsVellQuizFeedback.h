#pragma once

#include <QString>

#include "ui/customcontrols/clsVellQuizFeedbackBase.h"

class QEvent;
class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QTimer;
class QVBoxLayout;

// The instructor's feedback for one quiz question: a framed editor limited
// to MAX_NUM_CHARS_FEEDBACK characters with a counter of what is left. With
// the flag set, on_updateNeeded follows one update interval after the last
// change, so a pause in typing sends the feedback once.
class clsVellQuizFeedback : public clsVellQuizFeedbackBase
{
    Q_OBJECT

public:
    static const int UPDATE_INTERVAL_MS;

    clsVellQuizFeedback(QWidget *parent, bool flag);

    QString getText() override;
    void setText(QString text) override;

    bool eventFilter(QObject *watched, QEvent *event) override;

    // Tests shorten the pause after which an update is asked for.
    void setUpdateInterval(int milliseconds);

public slots:
    void handleTextChanged() override;

protected slots:
    virtual void handleUpdateTimedout();

protected:
    virtual void updateNumCharsToLimit(QString text);

private:
    QVBoxLayout *m_outerLayout = nullptr;
    QGroupBox *m_groupBox = nullptr;
    QVBoxLayout *m_innerLayout = nullptr;
    QPlainTextEdit *m_editor = nullptr;
    QLabel *m_counter = nullptr;
    QTimer *m_updateTimer = nullptr;
};
