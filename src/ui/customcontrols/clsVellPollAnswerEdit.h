#pragma once
// The correct-answer editor of a poll question. A changed answer regrades the
// responses, so its save goes out as on_answerKeyChanged and completes only
// when the owner calls handleSaveConfirmed.

#include "api/clsQuestionTypes.h"

#include <QString>
#include <QWidget>

class QLabel;
class QPushButton;
class clsVellRegExpPlainTextEdit;

class clsVellPollAnswerEdit : public QWidget
{
    Q_OBJECT
public:
    static const char *const CORRECT_ANSWER_CAPTION;
    static constexpr int SIZE_TEXT_EDITOR_HEIGHT = 60;
    static constexpr int MAX_NUM_CHARS_DEFAULT = 140;
    static constexpr int MAX_NUM_CHARS_ANSWER_NUM = 8;
    static constexpr int MAX_NUM_CHARS_ANSWER_SA = 140;
    static constexpr int MAX_NUM_CHARS_ANSWER_STEM = 1000;
    static const QString REGEX_CORRECT_ANSWER_NUM;
    static const QString REGEX_CORRECT_ANSWER_SA;
    static const QString REGEX_CORRECT_ANSWER_STEM;

    explicit clsVellPollAnswerEdit(QWidget *parent = nullptr);

    void setQuestionType(clsQuestionTypes::POLL_QUESTION_TYPE type);
    int maxCharactersForAnswerText() const { return m_maxChars; }
    clsQuestionTypes::POLL_QUESTION_TYPE questionType() const { return m_questionType; }

    clsVellRegExpPlainTextEdit *answerTextEdit() const { return m_answerTextEdit; }
    QPushButton *clearButton() const { return m_clearButton; }
    QPushButton *cancelButton() const { return m_cancelButton; }
    QPushButton *saveButton() const { return m_saveButton; }
    QLabel *counterLabel() const { return m_counterLabel; }
    QString storedAnswerText() const { return m_answerTextFromQuestionData; }

public slots:
    virtual QString getAnswerText();
    // Gives the text field the keyboard, cursor after what it holds.
    void focusAnswerText();
    virtual void setAnswerText(QString text);
    void handleSaveConfirmed(bool confirmed);

signals:
    void answerSaved();
    void answerEditCancelled();
    void on_answerKeyChanged(QString previousAnswerKey, QString newAnswerKey);

private slots:
    void handleTextChanged();
    void updateNumCharsToLimit(QString text);
    void handleCancelButtonClicked(bool checked);
    void handleSaveButtonClicked(bool checked);
    void handleClearAnswerClicked(bool checked);

private:
    void setupTabOrder();

    clsVellRegExpPlainTextEdit *m_answerTextEdit = nullptr;
    QPushButton *m_clearButton = nullptr;
    QLabel *m_counterLabel = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_saveButton = nullptr;
    QString m_answerTextFromQuestionData;
    int m_maxChars = MAX_NUM_CHARS_DEFAULT;
    clsQuestionTypes::POLL_QUESTION_TYPE m_questionType = clsQuestionTypes::POLL_QUESTION_UNKNOWN;
};
