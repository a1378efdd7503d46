#pragma once
// Votes per counted answer.

#include <QMap>
#include <QString>

using VoteSummary = QMap<QString, int>;
