#pragma once
// Static text tests used when numeric answers are shown.

#include <QObject>
#include <QString>

class FromString : public QObject
{
    Q_OBJECT
public:
    explicit FromString(QObject *parent);

    // The four keypad texts that a double cannot hold exactly at 4 or more
    // significant digits and that are shown as typed.
    static bool isSpecial4DigitStringForDouble(const QString &text);
};
