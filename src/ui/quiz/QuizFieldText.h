#pragma once
// Reading and writing the quiz forms' number fields. Points fields take the dot
// as decimal separator, as their validators admit them; the total label is
// written in the user's locale.

#include <QLineEdit>
#include <QLocale>
#include <QString>

namespace quizfield {

// The points field's value, 0 when it is not a number.
inline bool readPoints(const QLineEdit *field, double *value)
{
    bool ok = false;
    const double read = field->text().toDouble(&ok);
    *value = ok ? read : 0.0;
    return ok;
}

inline int readNumber(const QLineEdit *field)
{
    bool ok = false;
    const int value = field->text().toInt(&ok, 10);
    return ok ? value : 0;
}

// Read back in the user's locale first, so a comma-decimal locale does not
// lock the start button.
inline bool readTotal(const QString &text, double *value)
{
    bool ok = false;
    double read = QLocale().toDouble(text, &ok);
    if (!ok)
        read = QLocale::c().toDouble(text, &ok);
    *value = read;
    return ok;
}

inline QString pointsText(double value)
{
    return QLocale::c().toString(value, 'f', 2);
}

} // namespace quizfield
