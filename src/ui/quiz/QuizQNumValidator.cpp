/*
 * Judges the question count in two stages: the digit pattern, which lets an empty field stand as
 * unfinished input, then the numeric range.
 */
#include "ui/quiz/QuizQNumValidator.h"

#include <QDebug>
#include <QRegularExpression>

QuizQNumValidator::QuizQNumValidator(QObject *parent)
    : QValidator(parent)
    , m_digits(QRegularExpression(QStringLiteral("[0-9]{1,3}")))
{
}

QValidator::State QuizQNumValidator::validate(QString &input, int &pos) const
{
    qDebug() << "QuizQNumValidator::validate input:" << input;
    qDebug() << "QuizQNumValidator::validate pos:" << pos;
    const State byPattern = m_digits.validate(input, pos);
    if (byPattern != Acceptable)
        return byPattern;
    bool ok = false;
    const int value = input.toInt(&ok);
    // 250 matches the pattern but is Invalid here; 0 is Acceptable.
    return (ok && value >= 0 && value <= MAX_QUESTIONS) ? Acceptable : Invalid;
}
