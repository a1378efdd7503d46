#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>

// Confidence level to the number of ratings at that level.
typedef QMap<QString, quint32> ConfidenceRatings;

// The confidence summary of one question, keyed by the display labels.
struct ConfidenceRatingSummaryBody
{
    QString questionId;
    quint32 totalCount = 0;
    ConfidenceRatings confidenceRatings;
};

Q_DECLARE_METATYPE(ConfidenceRatingSummaryBody)
