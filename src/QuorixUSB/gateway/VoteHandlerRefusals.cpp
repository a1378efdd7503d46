// What the cloud refuses of a held batch: split until each refused vote is
// found, and batches refused whole held with a back-off of their own.

#include "QuorixUSB/gateway/QuorixGateway.h"
#include "QuorixUSB/gateway/QuorixGatewayLog.h"
#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "QuorixUSB/gateway/VoteRefusalSplit.h"
#include "api/clsVellLogScrubber.h"
#include "util/qxlog.h"

#include <QDateTime>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <vector>

int VoteHandler::refusalPostBudget(int count, int refusedAlone)
{
    return VoteRefusalSplit::postBudget(count, refusedAlone, REFUSAL_POSTS_BASE);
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
        held.refusedAloneAhead = 0;
    }
    if (outcome != UploadOutcome::Refused)
        return outcome;
    return deliverRefused(held, count);
}

VoteHandler::UploadOutcome VoteHandler::deliverRefused(VoteHandlerHeldEvents &held, int count)
{
    using Iterator = VoteHandlerEventList::iterator;
    using Answer = VoteRefusalSplit::Answer;
    VoteHandlerEventList &events = held.events;
    // Votes known refused alone at the front go alone first: the round goes
    // on with up to a post's worth of those behind them, so what joined a
    // batch refused whole past the post's limit is tried too.
    const Clock::time_point now = Clock::now();
    const bool trusted = now - held.refusedAloneFoundAt < std::chrono::milliseconds(m_refusedAloneKeptMs);
    const int ahead = trusted ? std::min(held.refusedAloneAhead, int(events.size())) : 0;
    if (ahead > 0)
        count = std::min(int(events.size()), ahead + m_batchLimit);
    std::vector<Iterator> places;
    places.reserve(size_t(std::max(count, 0)));
    for (Iterator event = events.begin(); event != events.end() && int(places.size()) < count; ++event)
        places.push_back(event);
    count = int(places.size());
    int status = m_httpStatus;
    std::vector<int> statusOf(places.size(), status); // of each vote's refusal alone
    UploadOutcome failure = UploadOutcome::Failed;
    // Whether the file holds just what is held: a split of quick refusals
    // never waits long enough for the journal of a waiting post, and a kill
    // during it must lose nothing nor send a taken vote again.
    bool onDisk = false;
    const auto afterRefusal = [&] {
        if (!onDisk || queuedCount() > 0) {
            journalNow(); // with what the station queued meanwhile
            onDisk = true;
        }
    };
    afterRefusal(); // the batch's own post
    const auto post = [&](int first, int n) {
        if (!onDisk && m_journal && m_journal->written()) {
            journalHeld(); // taken and dropped votes leave the file before the next post
            onDisk = true;
        }
        // Past the quit's deadline nothing is posted: not a refusal.
        if (m_quitting.load() && Clock::now() >= m_quitDeadline)
            return Answer::Failed;
        const Iterator begin = places[size_t(first)];
        const UploadOutcome outcome = server_SendClickerMessages(events, begin, n, held.context, held.remoteEvents);
        if (outcome == UploadOutcome::Delivered) {
            events.erase(begin, std::next(begin, n));
            onDisk = false;
            return Answer::Taken;
        }
        if (outcome != UploadOutcome::Refused) {
            failure = outcome;
            return Answer::Failed;
        }
        status = m_httpStatus;
        if (n == 1)
            statusOf[size_t(first)] = status;
        afterRefusal();
        return Answer::Refused;
    };
    const auto drop = [&](int index) {
        dropRefusedEvent(events, places[size_t(index)], statusOf[size_t(index)], held.context);
        onDisk = false;
    };
    const VoteRefusalSplit::Result result = VoteRefusalSplit(REFUSAL_POSTS_BASE).resolve(count, ahead, post, drop);
    held.refusedAloneAhead = result.refusedAhead;
    if (ahead == 0)
        held.refusedAloneFoundAt = now;
    int taken = 0;
    for (const VoteRefusalSplit::Range &range : result.taken)
        taken += range.count;
    if (taken > 0) {
        // The cloud takes votes: what it held back is tried again soon.
        held.refusedSinceMs = 0;
        held.refusalDelayMs = 0;
    }
    switch (result.end) {
    case VoteRefusalSplit::End::Resolved:
        return UploadOutcome::Delivered;
    case VoteRefusalSplit::End::Failed:
        return failure; // everything neither taken nor dropped is still held, in order
    case VoteRefusalSplit::End::RefusedWhole:
    case VoteRefusalSplit::End::OutOfPosts:
    case VoteRefusalSplit::End::RefusedLast:
        break;
    }
    const int stillHeld = count - taken - int(result.refusedAlone.size());
    const QString took =
        taken == 0 ? QStringLiteral("none of %1").arg(count) : QStringLiteral("%1 of %2").arg(taken).arg(count);
    qCWarning(qxCategory).noquote()
        << QStringLiteral("VoteHandler: the cloud took %1 clicker votes in %2 post%3 (HTTP %4); %5 are held")
               .arg(took)
               .arg(result.posts)
               .arg(result.posts == 1 ? QString() : QStringLiteral("s"))
               .arg(status)
               .arg(stillHeld);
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
