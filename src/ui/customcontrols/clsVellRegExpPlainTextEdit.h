#pragma once

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QString>

class QKeyEvent;
class QMimeData;

// A one-line plain-text field that refuses typed characters which would make
// its text stop matching a pattern. Pasted text is not checked against the
// pattern; its line breaks and tabs become spaces.
class clsVellRegExpPlainTextEdit : public QPlainTextEdit
{
    Q_OBJECT

public:
    explicit clsVellRegExpPlainTextEdit(QWidget *parent = nullptr);

    // Text already in the editor is not tested again.
    void setPattern(const QString &newPattern);
    QString pattern() const { return m_regExp.pattern(); }

    // What pasted text becomes before it is inserted: the text before each
    // match, the matches and the rest, so every character is kept.
    QString removeSubstringNotMatchingRegex(const QString &input);

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void insertFromMimeData(const QMimeData *source) override;

private:
    QRegularExpression m_regExp;
};
