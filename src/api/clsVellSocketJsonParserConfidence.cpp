// Reader of the cloud's confidence rating summaries.
#include "api/clsVellSocketJsonParser.h"

#include "api/clsVellLogScrubber.h"

#include <QDebug>

#include <limits>

using P = clsVellSocketJsonParser;

namespace {

struct LevelAndLabel
{
    const QString *level;
    const char *label;
};

// The cloud's level names to the labels the charts show.
const LevelAndLabel kConfidenceLabels[] = {
    {&P::JSON_KEY_CONFIDENCE_RATING_NOT_CONFIDENT, ConfidenceBarLabels::CONFIDENCE_NOT_BAR_LABEL},
    {&P::JSON_KEY_CONFIDENCE_RATING_SOMEWHAT_CONFIDENT, ConfidenceBarLabels::CONFIDENCE_SOMEWHAT_BAR_LABEL},
    {&P::JSON_KEY_CONFIDENCE_RATING_CONFIDENT, ConfidenceBarLabels::CONFIDENCE_YES_BAR_LABEL},
    {&P::JSON_KEY_CONFIDENCE_RATING_VERY_CONFIDENT, ConfidenceBarLabels::CONFIDENCE_VERY_BAR_LABEL},
};

// A count of ratings cannot be negative; the total stops at its largest value
// instead of wrapping round.
quint32 ratingCount(const QJsonValue &count)
{
    return quint32(qMax(0, count.toInt()));
}

quint32 addSaturated(quint32 total, quint32 count)
{
    return count > std::numeric_limits<quint32>::max() - total ? std::numeric_limits<quint32>::max() : total + count;
}

} // namespace

ConfidenceRatingSummaryBody clsVellSocketJsonParser::confidenceRatingSummaryBody(int unused, ConfidenceRatings &ratings,
                                                                                 QString &questionId, bool &found,
                                                                                 QJsonDocument doc)
{
    Q_UNUSED(unused);

    clearConfidenceRatingSummaryBody();
    ratings.clear();
    questionId = QString();
    found = false;
    quint32 total = 0;

    // Only the first element of the array is read.
    const QJsonArray summaries = doc.array();
    if (!summaries.isEmpty()) {
        const QJsonObject summary = summaries.first().toObject();
        if (summary.contains(QuestionIdKey)) {
            questionId = summary.value(QuestionIdKey).toString();
            if (summary.contains(JSON_KEY_CONFIDENCE_SUMMARY)) {
                for (const QJsonValue &entryValue : summary.value(JSON_KEY_CONFIDENCE_SUMMARY).toArray()) {
                    const QJsonObject entry = entryValue.toObject();
                    if (!entry.contains(JSON_KEY_CONFIDENCE_RATING)) {
                        qWarning().noquote().nospace()
                            << QStringLiteral("There is no key: %1 in ").arg(JSON_KEY_CONFIDENCE_RATING)
                            << clsVellLogScrubber::FilterOutSecurityInfo(QJsonDocument(entry))
                                   .toJson(QJsonDocument::Compact);
                        continue;
                    }
                    const quint32 count = ratingCount(entry.value(JSON_KEY_CONFIDENCE_COUNT));
                    ratings.insert(entry.value(JSON_KEY_CONFIDENCE_RATING).toString(), count);
                    total = addSaturated(total, count);
                    found = true;
                }
            }
        }
    }

    if (found) {
        currentConfidenceSummary.questionId = questionId;
        currentConfidenceSummary.confidenceRatings = convertConfidenceRatingKeyFromApiToUi(ratings);
        currentConfidenceSummary.totalCount = total;
    }
    return currentConfidenceSummary;
}

ConfidenceRatings clsVellSocketJsonParser::convertConfidenceRatingKeyFromApiToUi(const ConfidenceRatings &apiRatings)
{
    ConfidenceRatings uiRatings;
    for (auto it = apiRatings.cbegin(); it != apiRatings.cend(); ++it) {
        QString label;
        for (const LevelAndLabel &row : kConfidenceLabels) {
            if (*row.level == it.key()) {
                label = QString::fromUtf8(row.label);
                break;
            }
        }
        if (label.isNull()) {
            qWarning().noquote() << "Unsupported API confidence rating key: " + it.key();
            label = it.key();
        }
        uiRatings.insert(label, it.value());
    }
    return uiRatings;
}
