#pragma once

#include "util/AnswerBody.h"

#include <QJsonObject>
#include <QString>

// What the answer-event parser's tally operations fill in beside the body
// they return.
struct EventOutputs
{
    Answers answers;
    Answers answersSecond;
    QString questionId;
    bool found = false;
    int count = 0;
    int second = 0;
    StringToStringMap resultIdMap;
    QString answerType;
    QJsonObject questionsObj;
};
