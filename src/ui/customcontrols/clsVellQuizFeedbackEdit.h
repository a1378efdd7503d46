/*
 * Offers a limited feedback editor to an owner that decides what saving and cancelling mean. The
 * widgets come from one QuizEditor struct, and the accessors hand out its pointers without giving
 * up ownership. After feedbackSaved the owner calls getFeedbackText(), since the signal carries no
 * text; after feedbackEditCancelled the typed text is still in the editor.
 */
#pragma once
// The editor view of the pre-authored quiz feedback panel.

#include "ui/customcontrols/clsVellQuizPanelSupport.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

class clsVellQuizFeedbackEdit : public QWidget
{
    Q_OBJECT
public:
    static const char *const FEEDBACK_CAPTION;
    static constexpr int MAX_NUM_CHARS_FEEDBACK = 1000;

    explicit clsVellQuizFeedbackEdit(QWidget *parent = nullptr);

    QPlainTextEdit *feedbackTextEdit() const { return m_parts.edit; }
    QPushButton *clearButton() const { return m_parts.clear; }
    QPushButton *cancelButton() const { return m_parts.row.cancel; }
    QPushButton *saveButton() const { return m_parts.row.save; }
    QLabel *counterLabel() const { return m_parts.row.counter; }

public slots:
    virtual QString getFeedbackText();
    virtual void setFeedbackText(QString text);

signals:
    void feedbackSaved();
    void feedbackEditCancelled();

private slots:
    void handleTextChanged();
    void handleCancelButtonClicked(bool checked);
    void handleSaveButtonClicked(bool checked);
    void handleClearEditorClicked(bool checked);

private:
    clsVellQuizPanelSupport::QuizEditor m_parts;
};
