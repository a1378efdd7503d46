#pragma once
// The session identifier that a base station reported.

#include <QString>

using QBaseSessionID = QString;
