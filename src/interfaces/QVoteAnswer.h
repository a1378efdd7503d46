#pragma once
// An answer text.

#include <QString>

using QVoteAnswer = QString;
