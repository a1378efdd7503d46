/*
 * Gives the owner a read-only text view plus two signals that report what the user asked for.
 * setFeedbackText() fills the view and feedbackPlainText() reads it back without formatting.
 * Neither signal carries text or changes the view by itself, so the owner does the switching and
 * deleting.
 */
#pragma once
// The saved feedback of a quiz question with its edit and delete buttons.

#include <QString>
#include <QWidget>

class QScrollArea;
class QTextEdit;
class clsSvgActionButton;

class clsVellQuizFeedbackDisplay : public QWidget
{
    Q_OBJECT
public:
    explicit clsVellQuizFeedbackDisplay(QWidget *parent = nullptr);

    void setFeedbackText(QString text);
    QString feedbackPlainText() const;

    QTextEdit *feedbackTextEdit() const { return m_textEdit; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    clsSvgActionButton *editButton() const { return m_editButton; }
    clsSvgActionButton *deleteButton() const { return m_deleteButton; }

signals:
    void editFeedback();
    void deleteFeedback();

private slots:
    void handleEditFeedback(bool checked);
    void handleDeleteFeedback(bool checked);

private:
    QScrollArea *m_scrollArea = nullptr;
    QTextEdit *m_textEdit = nullptr;
    clsSvgActionButton *m_editButton = nullptr;
    clsSvgActionButton *m_deleteButton = nullptr;
};
