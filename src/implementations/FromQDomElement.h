#pragma once
// Writes a DOM element back out as XML text.

#include <QObject>
#include <QString>

class QDomElement;

class FromQDomElement : public QObject
{
    Q_OBJECT
public:
    explicit FromQDomElement(QObject *parent);

    static QString toString(const QDomElement &element);
};
