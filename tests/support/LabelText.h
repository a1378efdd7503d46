#pragma once
// A label's text as the user reads it: the rich text the toolbars write,
// without its markup.

#include <QLabel>
#include <QString>
#include <QTextDocumentFragment>

inline QString labelPlainText(const QLabel *label)
{
    return label ? QTextDocumentFragment::fromHtml(label->text()).toPlainText() : QString();
}
