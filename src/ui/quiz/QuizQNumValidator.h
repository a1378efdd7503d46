#pragma once
// The number-of-questions field: one to three digits, acceptable only for a
// whole number from 0 to 200.

#include <QRegularExpressionValidator>
#include <QValidator>

class QuizQNumValidator : public QValidator
{
    Q_OBJECT

public:
    static constexpr int MAX_QUESTIONS = 200;

    explicit QuizQNumValidator(QObject *parent = nullptr);

    State validate(QString &input, int &pos) const override;

private:
    QRegularExpressionValidator m_digits;
};
