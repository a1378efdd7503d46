// What the cloud refuses of a held batch: split until each refused vote is
// found, and batches refused whole held with a back-off of their own.

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/QuorixGatewayLog.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "api/clsVellLogScrubber.h"
#include "util/qxlog.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <vector>

int VoteHandler::refusalPostBudget(int count, int refusedAlone)
{
    int levels = 0;
    while ((1LL << levels) < count)
        ++levels;
    return REFUSAL_POSTS_BASE + 2 * std::max(levels, 1) * (refusedAlone + 1);
}

VoteHandler::UploadOutcome VoteHandler::deliverFront(VoteHandlerHeldEvents &held, int count)
{
    VoteHandlerEventList &events = held.events;
    count = std::min(count, int(events.size()));
    const UploadOutcome outcome =
        server_SendClickerMessages(events, events.cbegin(), count, held.context, held.remoteEvents);
    if (outcome == UploadOutcome::Delivered) {
        events.erase(events.begin(), std::next(events.begin(), count));
        held.refusedSinceMs = 0;
    }
    if (outcome != UploadOutcome::Refused)
        return outcome;
    return deliverRefused(held, count);
}

VoteHandler::UploadOutcome VoteHandler::deliverRefused(VoteHandlerHeldEvents &held, int count)
{
    using Iterator = VoteHandlerEventList::iterator;
    struct Segment
    {
        Iterator first;
        int count;
        bool refused;
        // The second half of a refused segment: refused as well when the
        // first half was taken whole.
        bool secondHalf;
    };
    VoteHandlerEventList &events = held.events;
    int status = m_httpStatus;
    int posts = 1; // the batch's own
    int dropped = 0;
    bool deliveredAny = false;
    // Refused alone while the cloud has taken nothing of the batch since:
    // the vote's fault only once it takes another post.
    std::vector<Iterator> suspects;
    const auto dropSuspects = [&] {
        for (const Iterator &event : suspects)
            dropRefusedEvent(events, event, status, held.context);
        dropped += int(suspects.size());
        suspects.clear();
    };
    // Depth first, first half first: what reaches the cloud keeps its order.
    std::vector<Segment> segments{{events.begin(), count, true, false}};
    while (!segments.empty()) {
        const Segment segment = segments.back();
        segments.pop_back();
        if (!segment.refused) {
            if (posts >= refusalPostBudget(count, dropped))
                break;
            ++posts;
            const UploadOutcome outcome =
                server_SendClickerMessages(events, segment.first, segment.count, held.context, held.remoteEvents);
            if (outcome == UploadOutcome::Delivered) {
                events.erase(segment.first, std::next(segment.first, segment.count));
                deliveredAny = true;
                dropSuspects();
                // A first half taken whole: the parent's refusal lies in its
                // second half. A single vote is still tried alone before it
                // is dropped.
                if (!segment.secondHalf && !segments.empty() && segments.back().secondHalf && segments.back().count > 1)
                    segments.back().refused = true;
                continue;
            }
            if (outcome != UploadOutcome::Refused)
                return outcome; // everything not delivered is still held, in order
            status = m_httpStatus;
        }
        if (segment.count == 1) {
            suspects.push_back(segment.first);
            continue;
        }
        const int firstCount = segment.count / 2;
        segments.push_back({std::next(segment.first, firstCount), segment.count - firstCount, false, true});
        segments.push_back({segment.first, firstCount, false, false});
    }
    if (segments.empty() && deliveredAny) {
        dropSuspects();
        held.refusedSinceMs = 0;
        return UploadOutcome::Delivered;
    }
    qCWarning(qxCategory).noquote()
        << QStringLiteral("VoteHandler: the cloud took none of %1 clicker votes in %2 posts (HTTP %3); they are held")
               .arg(count - dropped)
               .arg(posts)
               .arg(status);
    return UploadOutcome::RefusedWhole;
}

void VoteHandler::dropRefusedEvent(VoteHandlerEventList &events, VoteHandlerEventList::iterator event, int status,
                                   const ClickerUploadBody::Context &context)
{
    // Named by its place in the base's count and its time, never by its
    // remote and answer together.
    const QString text = QStringLiteral("VoteHandler: the cloud refused a clicker vote (HTTP %1); only it is dropped: "
                                        "event %2 of the base, cast %3, activity %4")
                             .arg(status)
                             .arg(event->event.eventGlobalCount)
                             .arg(ClickerUploadBody::eventTimeText(event->event.timestamp),
                                  clsVellLogScrubber::FilterOutSecurityInfo(QString::fromUtf8(context.activityId)));
    events.erase(event);
    qCWarning(qxCategory).noquote() << text;
    logMessage(text.toUtf8().constData());
}

bool VoteHandler::holdRefusedWhole(VoteHandlerHeldEvents &held)
{
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    if (held.refusedSinceMs == 0)
        held.refusedSinceMs = now;
    if (now - held.refusedSinceMs >= m_refusedSetAsideAfterMs) {
        const int count = int(held.events.size());
        const QString kept = m_journal ? m_journal->setAside(held) : QString();
        const QString text =
            QStringLiteral("VoteHandler: the cloud has refused %1 clicker votes since %2 (activity %3); set aside%4")
                .arg(count)
                .arg(QDateTime::fromMSecsSinceEpoch(held.refusedSinceMs, Qt::UTC).toString(Qt::ISODate),
                     clsVellLogScrubber::FilterOutSecurityInfo(QString::fromUtf8(held.context.activityId)),
                     kept.isEmpty() ? QStringLiteral(", not kept on disk") : QStringLiteral(" as ") + kept);
        qCWarning(qxCategory).noquote() << text;
        logMessage(text.toUtf8().constData());
        return true;
    }
    held.refusalDelayMs =
        held.refusalDelayMs == 0 ? m_retryDelayFirstMs : std::min(held.refusalDelayMs * 2, m_retryDelayMaxMs);
    held.notBefore = Clock::now() + std::chrono::milliseconds(held.refusalDelayMs);
    return false;
}
