#include "ui/customcontrols/clsVellInPlaceTextEdit.h"

#include "ui/customcontrols/clsVellBarChartBarSupport.h"
#include "util/qxlog.h"

#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QRegularExpression>
#include <QTextCursor>

#include <algorithm>

clsVellInPlaceTextEdit::clsVellInPlaceTextEdit(QWidget *parent)
    : QTextEdit(parent)
{
    setFocusPolicy(Qt::ClickFocus);
    setStyleSheet(QStringLiteral("QTextEdit {color: #000000; background-color: #FFFFFF;}"));
    hide();
}

void clsVellInPlaceTextEdit::finishEditing()
{
    if (!isVisible()) {
        qCWarning(qxCategory) << "finishEditing"
                              << "ignoring request, edit not visible";
        return;
    }
    emit on_completed();
}

void clsVellInPlaceTextEdit::insertPlainTextCustom(const QString &text)
{
    static const QRegularExpression lineBreaks(QStringLiteral("[\n\r]"));
    QString singleLine = text;
    singleLine.replace(lineBreaks, QStringLiteral(" "));
    insertPlainText(singleLine);
}

void clsVellInPlaceTextEdit::keyPressEvent(QKeyEvent *e)
{
    switch (e->key()) {
    case Qt::Key_Escape:
        qCDebug(qxCategory) << "keyPressEvent"
                            << "esc";
        emit on_cancelled();
        e->accept();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        qCDebug(qxCategory) << "keyPressEvent"
                            << "enter";
        emit on_completed();
        e->accept();
        return;
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
        QTextEdit::keyPressEvent(e);
        return;
    default:
        break;
    }
    // At the limit a typed character is dropped, unless it replaces a selection.
    if (m_maxLength > 0 && !e->text().isEmpty() && toPlainText().length() >= m_maxLength
        && !textCursor().hasSelection()) {
        e->accept();
        return;
    }
    QTextEdit::keyPressEvent(e);
}

void clsVellInPlaceTextEdit::focusOutEvent(QFocusEvent *e)
{
    qCDebug(qxCategory).noquote() << "focusOutEvent" << clsVellBarChartBarSupport::focusReasonName(e->reason());
    emit on_lostFocus();
    QTextEdit::focusOutEvent(e);
}

void clsVellInPlaceTextEdit::insertFromMimeData(const QMimeData *source)
{
    if (!source || !source->hasText())
        qCWarning(qxCategory) << "insertFromMimeData"
                              << "no text found";
    const QString text = source ? source->text() : QString();
    const QString existing = toPlainText();
    qCDebug(qxCategory) << "text from Source:" << text;
    qCDebug(qxCategory) << "existingTextInEditor: " << existing;

    QTextCursor cursor = textCursor();
    const int textLength = static_cast<int>(text.length());
    const int existingLength = static_cast<int>(existing.length());
    const int selectedLength = cursor.hasSelection() ? static_cast<int>(cursor.selectedText().length()) : 0;
    const int total = textLength + existingLength - selectedLength;
    if (m_maxLength > 0 && total > m_maxLength) {
        if (cursor.hasSelection()) {
            cursor.removeSelectedText();
            setTextCursor(cursor);
        }
        const int room = std::max(0, m_maxLength - (existingLength - selectedLength));
        insertPlainTextCustom(text.left(room));
        return;
    }
    insertPlainTextCustom(text);
}
