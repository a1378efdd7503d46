#pragma once

#include <QTextEdit>

class QFocusEvent;
class QKeyEvent;
class QMimeData;

// A one-line answer field laid over a bar label: Return or Enter completes,
// Escape cancels, losing the focus reports itself, typing stops at the
// length limit and pasted text becomes plain single-line text cut to it.
// It holds no answer data: the owner reads the text on completion.
class clsVellInPlaceTextEdit : public QTextEdit
{
    Q_OBJECT

public:
    explicit clsVellInPlaceTextEdit(QWidget *parent);

    void setMaxLength(int maxLength) { m_maxLength = maxLength; }
    int maxLength() const { return m_maxLength; }

    // Completes a visible edit; a hidden editor ignores the request.
    void finishEditing();
    // Line breaks become spaces; inserted at the cursor as plain text.
    virtual void insertPlainTextCustom(const QString &text);

signals:
    void on_completed();
    void on_cancelled();
    void on_lostFocus();

protected:
    void keyPressEvent(QKeyEvent *e) override;
    void focusOutEvent(QFocusEvent *e) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    int m_maxLength = 0; // characters; 0 means no limit
};
