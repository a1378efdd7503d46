#pragma once
// A remote's progress through a self-paced poll.

#include <QString>

struct QuizProgress
{
    QString clickerId;
    // The tally leaves the two texts empty and the number at 0.
    QString text1;
    QString text2;
    double value = 0;
    // Share of the poll's questions answered, 0 to 100.
    double percentComplete = 0;
};
