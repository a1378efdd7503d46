#pragma once
// The answer-key panel of a pre-authored quiz question: an empty view, the
// editor and the saved answer, one at a time. Every saved change of the answer
// goes out with the previous and the new answer.

#include <QString>
#include <QWidget>

class clsVellQuizAnswerDisplay;
class clsVellQuizAnswerEdit;
class clsVellQuizAnswerEmpty;

class clsVellQuizAnswerKey : public QWidget
{
    Q_OBJECT
public:
    explicit clsVellQuizAnswerKey(QWidget *parent = nullptr);

    clsVellQuizAnswerEmpty *emptyView() const { return m_emptyView; }
    clsVellQuizAnswerEdit *editorView() const { return m_editorView; }
    clsVellQuizAnswerDisplay *displayView() const { return m_displayView; }
    QString savedAnswerText() const { return m_correctAnswerText; }

public slots:
    virtual QString getCorrectAnswerText();
    virtual void setCorrectAnswerText(QString text);
    void handleAnswerSavedOnEditor();
    void handleAnswerEditCancelledOnEditor();
    void hanldeDeleteAnswer();
    void clearAnswerKey();

signals:
    void on_answerKeyChanged(QString previousAnswerKey, QString newAnswerKey);

private slots:
    void showAnswerEditorView();
    void showAnswerDisplayView();
    void showAnswerEmptyView();

private:
    void showOnly(QWidget *view);
    void loadViews(const QString &text);

    clsVellQuizAnswerEmpty *m_emptyView = nullptr;
    clsVellQuizAnswerEdit *m_editorView = nullptr;
    clsVellQuizAnswerDisplay *m_displayView = nullptr;
    QString m_correctAnswerText;
};
