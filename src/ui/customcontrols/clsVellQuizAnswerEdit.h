/*
 * Holds an editor widget whose text box, clear button, counter, cancel and save buttons sit in one
 * shared QuizEditor struct, with the details label kept beside it. The host loads and reads the
 * text through the two public slots and hears the outcome from two signals. Neither signal carries
 * the text, so a receiver has to call getAnswerText() for it, as clsVellQuizAnswerKey does.
 */
#pragma once
// The editor view of the quiz answer key.

#include "ui/customcontrols/clsVellQuizPanelSupport.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPaintEvent;
class QPlainTextEdit;
class QPushButton;

class clsVellQuizAnswerEdit : public QWidget
{
    Q_OBJECT
public:
    static const char *const CORRECT_ANSWER_CAPTION;
    static const char *const CORRECT_ANSWER_DETAILS_LABEL_TEXT;
    static constexpr int MAX_NUM_CHARS_ANSWER = 140;

    explicit clsVellQuizAnswerEdit(QWidget *parent = nullptr);

    QPlainTextEdit *answerTextEdit() const { return m_parts.edit; }
    QPushButton *clearButton() const { return m_parts.clear; }
    QPushButton *cancelButton() const { return m_parts.row.cancel; }
    QPushButton *saveButton() const { return m_parts.row.save; }
    QLabel *counterLabel() const { return m_parts.row.counter; }
    QLabel *detailsLabel() const { return m_detailsLabel; }

public slots:
    virtual QString getAnswerText();
    virtual void setAnswerText(QString text);

signals:
    void answerSaved();
    void answerEditCancelled();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void handleTextChanged();
    void handleCancelButtonClicked(bool checked);
    void handleSaveButtonClicked(bool checked);
    void handleClearAnswerClicked(bool checked);

private:
    QLabel *m_detailsLabel = nullptr;
    clsVellQuizPanelSupport::QuizEditor m_parts;
};
