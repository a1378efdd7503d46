#include "api/AnswerEventTally.h"

#include "api/clsVellSocketJsonParser.h"

AnswerEventTally AnswerEventTally::read(const QJsonDocument &answerEvent)
{
    AnswerEventTally tally;
    int unused = 0;
    clsVellSocketJsonParser parser;
    // The reader takes a question type, and reads the event without it.
    tally.answerBody =
        parser.answerBody(0, tally.answers, tally.answersSecond, tally.questionId, tally.found, tally.answerCount,
                          unused, tally.resultIdMap, tally.answerType, tally.questionObj, answerEvent);
    return tally;
}
