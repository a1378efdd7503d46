/*
 * Filters typed characters through a regular expression and flattens pasted text to one line.
 * keyPressEvent() builds the text a key would produce and hands the key to QPlainTextEdit if the
 * pattern is found in it. Paste takes another path, through insertFromMimeData(), and skips that
 * test.
 */
#include "ui/customcontrols/clsVellRegExpPlainTextEdit.h"

#include <QKeyEvent>
#include <QMimeData>
#include <QTextCursor>

#include "util/qxlog.h"

clsVellRegExpPlainTextEdit::clsVellRegExpPlainTextEdit(QWidget *parent)
    : QPlainTextEdit(parent)
{
}

// An empty pattern turns the typing check off. An invalid one never matches, so typed characters
// are refused.
void clsVellRegExpPlainTextEdit::setPattern(const QString &newPattern)
{
    qCDebug(qxCategory).noquote() << "clsVellRegExpPlainTextEdit::setPattern newPattern:" << newPattern;
    m_regExp.setPattern(newPattern);
}

void clsVellRegExpPlainTextEdit::keyPressEvent(QKeyEvent *event)
{
    qCDebug(qxCategory).noquote() << "keyPressEvent"
                                  << "event->key(): " << event->key() << " event->text() :" << event->text();

    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // Kept accepted, so the dialog holding the field does not close or
        // move focus either.
        qCDebug(qxCategory).noquote() << "keyPressEvent"
                                      << "Do not honour key press event: " << event->key();
        return;
    // Removing text is not tested, so what remains may no longer match the pattern.
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Clear:
        QPlainTextEdit::keyPressEvent(event);
        return;
    default:
        break;
    }

    const QString typed = event->text();
    // Keys that carry no text, such as the arrows, have nothing to test and keep their normal
    // effect.
    if (typed.isEmpty() || m_regExp.pattern().isEmpty()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }

    // A selection stays in the candidate: the pattern decides on what the
    // text would be if nothing were replaced.
    QString candidate = toPlainText();
    candidate.insert(textCursor().position(), typed);
    // This is a search, not a full match: "[0-9]" accepts "a1". A pattern meant to limit the whole
    // text needs anchors, as in "^[0-9]{0,3}$", which takes "123" and refuses "1234".
    if (m_regExp.match(candidate).hasMatch()) {
        QPlainTextEdit::keyPressEvent(event);
        return;
    }
    qCDebug(qxCategory).noquote() << "Not inserting newText " << candidate << " as it does not match the pattern "
                                  << m_regExp.pattern();
}

void clsVellRegExpPlainTextEdit::insertFromMimeData(const QMimeData *source)
{
    qCDebug(qxCategory).noquote() << "RegExpPlainTextEdit::insertFromMimeData";
    if (!source || !source->hasText()) {
        qCWarning(qxCategory).noquote() << "insertFromMimeData"
                                        << "no text found";
        return;
    }

    QString text = source->text();
    qCDebug(qxCategory).noquote() << "text from Source:" << text << "existingTextInEditor: " << toPlainText();

    QTextCursor cursor = textCursor();
    if (cursor.hasSelection()) {
        cursor.removeSelectedText();
        // textCursor() returns a copy, so the changed cursor has to be set back on the editor.
        setTextCursor(cursor);
    }

    // Each character is replaced by itself, so "a\r\nb" becomes "a", two spaces and "b".
    static const QRegularExpression lineBreaksAndTabs(QStringLiteral("[\\n\\r\\t]"));
    text.replace(lineBreaksAndTabs, QStringLiteral(" "));
    text = removeSubstringNotMatchingRegex(text);

    qCDebug(qxCategory).noquote() << "insertFromMimeData"
                                  << "textToInsert: " << text;
    insertPlainText(text);
}

QString clsVellRegExpPlainTextEdit::removeSubstringNotMatchingRegex(const QString &input)
{
    qCDebug(qxCategory).noquote() << "clsVellRegExpPlainTextEdit::removeSubstringNotMatchingRegex input" << input;

    QString result;
    qsizetype consumed = 0;
    QRegularExpressionMatchIterator matches = m_regExp.globalMatch(input);
    while (matches.hasNext()) {
        const QRegularExpressionMatch match = matches.next();
        // With the pattern "[0-9]+" and "ab12cd", the gap "ab" and the match "12" are added and
        // consumed becomes 4; the tail "cd" follows after the loop. With no match the tail is the
        // whole input.
        result += input.mid(consumed, match.capturedStart() - consumed);
        result += match.captured();
        consumed = match.capturedEnd();
    }
    result += input.mid(consumed);
    return result;
}
