/*
 * Turns a DOM element and everything nested in it into XML text, indenting each level by four
 * spaces.
 */
#include "implementations/FromQDomElement.h"

#include <QDomElement>
#include <QTextStream>

FromQDomElement::FromQDomElement(QObject *parent)
    : QObject(parent)
{
}

QString FromQDomElement::toString(const QDomElement &element)
{
    static constexpr int kIndentPerLevel = 4;
    QString text;
    QTextStream stream(&text);
    element.save(stream, kIndentPerLevel);
    stream.flush();
    return text;
}
