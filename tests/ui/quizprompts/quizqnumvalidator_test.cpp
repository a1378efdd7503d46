/*
 * Checks the question number validator against a table of whole inputs: up to three plain digits
 * with a value of at most 200 pass, and an empty field counts as unfinished, not as wrong.
 */
#include "ui/quiz/QuizQNumValidator.h"

#include <gtest/gtest.h>

#include <QString>
#include <QValidator>

namespace {

TEST(QuizQNumValidator, AcceptsUpToThreeDigitsOfAtMost200)
{
    const struct
    {
        const char *input;
        QValidator::State expected;
    } rows[] = {
        {"", QValidator::Intermediate},    {"0", QValidator::Acceptable},   {"1", QValidator::Acceptable},
        {"99", QValidator::Acceptable},    {"100", QValidator::Acceptable}, {"200", QValidator::Acceptable},
        {"007", QValidator::Acceptable},   {"201", QValidator::Invalid},    {"999", QValidator::Invalid},
        {"1000", QValidator::Invalid},     {"-1", QValidator::Invalid},     {"+5", QValidator::Invalid},
        {"1a", QValidator::Invalid},       {" 12", QValidator::Invalid},    {"1.5", QValidator::Invalid},
        {"\xd9\xa1", QValidator::Invalid}, // an Arabic-Indic digit is no decimal digit here
    };
    QuizQNumValidator validator;
    for (const auto &row : rows) {
        // validate() takes its text by non-const reference and could alter it, so each row works
        // on a copy that is compared with the source afterwards.
        QString input = QString::fromUtf8(row.input);
        int pos = input.size();
        EXPECT_EQ(validator.validate(input, pos), row.expected) << '"' << row.input << '"';
        EXPECT_EQ(input, QString::fromUtf8(row.input)) << "the input is not rewritten";
    }
}

} // namespace
