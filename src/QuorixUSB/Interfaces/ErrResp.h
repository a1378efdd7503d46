#pragma once
// The error response of a base session request: a failure flag and two
// code/text pairs. A fresh record holds no failure and no codes (-1).

#include <QString>

struct ErrResp
{
    bool failure = false;
    int code = -1;
    QString text;
    int secondCode = -1;
    QString secondText;
};
