/*
 * Defines the chart's shared texts as QString constants. They are constructed during static
 * initialisation, so static initialisers in other source files can't count on finding them ready.
 */
#include "ui/customcontrols/IVellBarChartHost.h"

const QString IVellBarChartHost::TEXT_HEADER_COUNT = QStringLiteral("Count");
const QString IVellBarChartHost::TEXT_HEADER_RESPONSES = QStringLiteral("Response");
// Ends in a space, so that text appended to it stays a separate word.
const QString IVellBarChartHost::TEXT_HEADER_TO_MARK_CORRECT =
    QStringLiteral("To mark the correct answer, switch to the ");
const QString IVellBarChartHost::TEXT_HEADER_QUIZ_INFO =
    QStringLiteral("We'll grade this question based on the answer you enter in the answer key. You can also select "
                   "student responses to mark them correct.");
const QString IVellBarChartHost::TEXT_ANNOUNCE_MARKED_CORRECT = QStringLiteral("Answer marked correct");
const QString IVellBarChartHost::TEXT_ANNOUNCE_MARKED_INCORRECT = QStringLiteral("Answer marked incorrect");
const QString IVellBarChartHost::TEXT_ANNOUNCE_MARKED_UNGRADED = QStringLiteral("Answer is ungraded");
