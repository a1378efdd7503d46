#pragma once

#include "util/AnswerBody.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QString>

// What one answer event of a poll or quiz says: its last question's tally,
// result ids and type. Read from the event alone, on any thread: the answer
// queue's listener reads it on its own, so that the GUI thread is handed a
// lecture's tally ready to show. A value; copies share their containers.
struct AnswerEventTally
{
    AnswerBody answerBody;
    Answers answers;
    Answers answersSecond;
    StringToStringMap resultIdMap;
    QString questionId;
    bool found = false; // the event named a question
    int answerCount = 0;
    QString answerType;
    QJsonObject questionObj;

    static AnswerEventTally read(const QJsonDocument &answerEvent);
};
