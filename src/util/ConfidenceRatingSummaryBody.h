#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>

// Confidence level to the number of ratings at that level.
typedef QMap<QString, quint32> ConfidenceRatings;

// The display labels of the four confidence levels, as the charts show them.
// Plain character constants, so other constants (the chart view's) can be
// initialised from them in any translation unit without an order problem.
namespace ConfidenceBarLabels {
constexpr char CONFIDENCE_NOT_BAR_LABEL[] = "Not confident";
constexpr char CONFIDENCE_SOMEWHAT_BAR_LABEL[] = "Somewhat confident";
constexpr char CONFIDENCE_YES_BAR_LABEL[] = "Confident";
constexpr char CONFIDENCE_VERY_BAR_LABEL[] = "Very confident";
} // namespace ConfidenceBarLabels

// The confidence summary of one question, keyed by the display labels.
struct ConfidenceRatingSummaryBody
{
    QString questionId;
    quint32 totalCount = 0;
    ConfidenceRatings confidenceRatings;
};

inline bool operator==(const ConfidenceRatingSummaryBody &a, const ConfidenceRatingSummaryBody &b)
{
    return a.questionId == b.questionId && a.totalCount == b.totalCount && a.confidenceRatings == b.confidenceRatings;
}
inline bool operator!=(const ConfidenceRatingSummaryBody &a, const ConfidenceRatingSummaryBody &b)
{
    return !(a == b);
}

Q_DECLARE_METATYPE(ConfidenceRatingSummaryBody)
