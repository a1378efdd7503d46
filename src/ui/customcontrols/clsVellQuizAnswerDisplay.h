#pragma once
// The saved correct answer of a quiz question with its edit and delete
// buttons.

#include <QString>
#include <QWidget>

class QLabel;
class QPaintEvent;
class clsSvgActionButton;

class clsVellQuizAnswerDisplay : public QWidget
{
    Q_OBJECT
public:
    static const char *const CORRECT_ANSWER_DETAILS_LABEL_TEXT;

    explicit clsVellQuizAnswerDisplay(QWidget *parent = nullptr);

    void setAnswerText(QString text);
    QString answerText() const;

    QLabel *detailsLabel() const { return m_detailsLabel; }
    QLabel *answerLabel() const { return m_answerLabel; }
    clsSvgActionButton *editButton() const { return m_editButton; }
    clsSvgActionButton *deleteButton() const { return m_deleteButton; }

signals:
    void editAnswer();
    void deleteAnswer();

protected:
    void paintEvent(QPaintEvent *event) override;

private slots:
    void handleEditAnswer(bool checked);
    void handleDeleteAnswer(bool checked);

private:
    QLabel *m_detailsLabel = nullptr;
    QLabel *m_answerLabel = nullptr;
    clsSvgActionButton *m_editButton = nullptr;
    clsSvgActionButton *m_deleteButton = nullptr;
};
