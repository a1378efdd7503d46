// The start judgement the widget quiz forms share: number, name and the
// total shown, with the limit judged on the total alone.

#include "ui/quiz/QuizFormRules.h"

#include <gtest/gtest.h>

#include <QLocale>
#include <QString>

#include <ostream>

namespace {

struct ValidityCase
{
    const char *label;
    QLocale::Language language; // the user's locale the total was written in
    int numberOfQuestions;
    const char *quizName;
    const char *total;
    bool valid;
    bool totalWithinLimit;
};

void PrintTo(const ValidityCase &c, std::ostream *os)
{
    *os << c.label;
}

class QuizFormRulesValidity : public ::testing::TestWithParam<ValidityCase>
{
protected:
    void TearDown() override { QLocale::setDefault(m_savedLocale); }

    const QLocale m_savedLocale;
};

TEST_P(QuizFormRulesValidity, JudgesNumberNameAndTotalShown)
{
    const ValidityCase &c = GetParam();
    QLocale::setDefault(QLocale(c.language));
    bool totalWithinLimit = !c.totalWithinLimit;
    EXPECT_EQ(QuizFormRules::valuesValid(c.numberOfQuestions, QString::fromUtf8(c.quizName), QString::fromUtf8(c.total),
                                         totalWithinLimit),
              c.valid);
    EXPECT_EQ(totalWithinLimit, c.totalWithinLimit);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QuizFormRulesValidity,
    ::testing::Values(ValidityCase{"limit reached", QLocale::C, 1, "Quiz", "1000.00", true, true},
                      ValidityCase{"limit exceeded", QLocale::C, 200, "Quiz", "1000.01", false, false},
                      // The limit is judged even when the other values already fail.
                      ValidityCase{"no questions, over limit", QLocale::C, 0, "Quiz", "1500.00", false, false},
                      ValidityCase{"blank name", QLocale::C, 5, "   ", "1.00", false, true},
                      ValidityCase{"empty total", QLocale::C, 5, "Quiz", "", false, true},
                      ValidityCase{"unreadable total", QLocale::C, 5, "Quiz", "x", false, true},
                      // A comma-decimal locale writes totals its own way; they still read.
                      ValidityCase{"comma locale", QLocale::German, 5, "Quiz", "2,50", true, true},
                      ValidityCase{"comma locale over limit", QLocale::German, 5, "Quiz", "1.000,50", false, false}),
    [](const ::testing::TestParamInfo<ValidityCase> &info) {
        QString name = QString::fromLatin1(info.param.label);
        name.replace(QLatin1Char(' '), QLatin1Char('_')).remove(QLatin1Char(','));
        return name.toStdString();
    });

} // namespace
