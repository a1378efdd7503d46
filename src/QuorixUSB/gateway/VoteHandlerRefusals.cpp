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

VoteHandler::UploadOutcome VoteHandler::deliverFront(VoteHandlerHeldEvents &held, int count,
                                                     VoteHandlerEventList &refusedAlone,
                                                     VoteHandlerEventList *notCarried)
{
    VoteHandlerEventList &events = held.events;
    count = std::min(count, int(events.size()));
    const UploadOutcome outcome = postHeld(held, events.cbegin(), count);
    if (outcome == UploadOutcome::Delivered) {
        events.erase(events.begin(), std::next(events.begin(), count));
        held.refusedSinceMs = 0;
        held.refusedAloneAhead = 0;
    }
    if (outcome != UploadOutcome::Refused)
        return outcome;
    return deliverRefused(held, count, refusedAlone, notCarried);
}

VoteHandler::UploadOutcome VoteHandler::deliverRefused(VoteHandlerHeldEvents &held, int count,
                                                       VoteHandlerEventList &refusedAlone,
                                                       VoteHandlerEventList *notCarried)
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
        const UploadOutcome outcome = postHeld(held, begin, n);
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
        afterRefusal();
        return Answer::Refused;
    };
    const VoteRefusalSplit::Result result = VoteRefusalSplit(REFUSAL_POSTS_BASE).resolve(count, ahead, post);
    held.refusedAloneAhead = result.refusedAhead;
    if (ahead == 0)
        held.refusedAloneFoundAt = now;
    int taken = 0;
    for (const VoteRefusalSplit::Range &range : result.taken)
        taken += range.count;
    if (taken > 0) {
        // The cloud takes votes: those it refused alone go aside, out of the
        // way of the votes behind them, to be posted again on their own. The
        // back-off of the votes still refused is theirs: a take beside them
        // does not shorten it.
        held.refusedSinceMs = 0;
        for (const int index : result.refusedAlone)
            refusedAlone.splice(refusedAlone.end(), events, places[size_t(index)]);
        if (!result.refusedAlone.empty() && !held.refusedAlone) {
            qCWarning(qxCategory).noquote()
                << QStringLiteral("VoteHandler: the cloud refused %1 clicker votes alone (HTTP %2); they are kept "
                                  "aside and posted again")
                       .arg(result.refusedAlone.size())
                       .arg(status);
            held.toldRefusal = status; // so are the votes kept aside
        }
    }
    switch (result.end) {
    case VoteRefusalSplit::End::Resolved:
        return UploadOutcome::Delivered;
    case VoteRefusalSplit::End::Failed:
        return failure; // everything not taken is still held, in order
    case VoteRefusalSplit::End::RefusedWhole:
    case VoteRefusalSplit::End::OutOfPosts:
        break;
    }
    // The votes of the round still held lead the batch; what is behind them
    // no post of the round carried, and the refusal says nothing of it.
    const int stillHeld = count - taken - int(refusedAlone.size());
    if (notCarried)
        notCarried->splice(notCarried->end(), events, std::next(events.begin(), stillHeld), events.end());
    if (held.refusedAlone)
        return UploadOutcome::RefusedWhole; // kept aside: their own round tells of them
    // Refused whole again as in the round before: nothing new to tell.
    if (held.refusedSinceMs != 0)
        return UploadOutcome::RefusedWhole;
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

VoteHandler::UploadOutcome VoteHandler::deliverRefusedAlone(VoteHandlerHeldEvents &held)
{
    VoteHandlerEventList &events = held.events;
    retireSuperseded(held);
    if (events.empty())
        return UploadOutcome::Delivered;
    // Together first: a cloud that takes them again costs one post. Refused,
    // they are probed as a batch whose votes are all known refused alone, at
    // most two posts a halving level while the cloud takes none of them.
    const int kept = int(events.size());
    const int count = int(std::min<size_t>(events.size(), size_t(m_batchLimit)));
    held.refusedAloneAhead = count;
    held.refusedAloneFoundAt = Clock::now();
    VoteHandlerEventList stillRefused;
    const UploadOutcome outcome = deliverFront(held, count, stillRefused);
    // Found again ahead of what the probe did not reach: the order stays.
    events.splice(events.begin(), stillRefused);
    held.refusedAloneAhead = 0;
    // Told only when the cloud took some: a refusal as before is no news.
    const int took = kept - int(events.size());
    if (took > 0)
        qCInfo(qxCategory).noquote()
            << (events.empty()
                    ? QStringLiteral("VoteHandler: the cloud took the %1 clicker votes kept aside").arg(took)
                    : QStringLiteral("VoteHandler: the cloud took %1 of %2 clicker votes kept aside; %3 are still "
                                     "refused")
                          .arg(took)
                          .arg(kept)
                          .arg(events.size()));
    if (outcome == UploadOutcome::Failed || outcome == UploadOutcome::CredentialsRefused
        || outcome == UploadOutcome::NotOurToken)
        return outcome;
    return events.empty() ? UploadOutcome::Delivered : UploadOutcome::RefusedWhole;
}

// Which answer a vote is: its remote and the question it answers (for a
// quiz, the quiz's question number); 0 for an event that answers none (a
// login, the instructor's keys).
quint64 VoteHandler::answerKey(const QuorixEventData &event, const ClickerUploadBody::Context &context)
{
    uint32_t remote = 0;
    QByteArray question = context.activityId + '/' + context.questionId;
    switch (event.event_type) {
    case QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING:
        remote = event.data.student_vote_string.remote_id;
        break;
    case QUORIX_EVENT_TYPE_STUDENT_VIRT_KEY:
        if (event.data.student_virt_key.virt_key == QUORIX_VIRT_KEY_F)
            return 0;
        remote = event.data.student_virt_key.remote_id;
        break;
    case QUORIX_EVENT_TYPE_STUDENT_QUIZ_ANSWER_STRING:
        remote = event.data.student_quiz_answer_string.remote_id;
        question += '/' + QByteArray::number(event.data.student_quiz_answer_string.quiz_id) + '/'
                    + QByteArray::number(event.data.student_quiz_answer_string.quiz_question_num);
        break;
    default:
        return 0;
    }
    question += '/' + QByteArray::number(remote);
    // FNV-1a: the same on every machine and version, as files keep it.
    quint64 key = 14695981039346656037ULL;
    for (const char byte : std::as_const(question)) {
        key ^= quint8(byte);
        key *= 1099511628211ULL;
    }
    return key == 0 ? 1 : key;
}

void VoteHandler::noteTaken(const VoteHandlerEventList &pending, VoteHandlerEventList::const_iterator first, int count,
                            const ClickerUploadBody::Context &context)
{
    std::vector<std::pair<quint64, qint64>> answers;
    for (auto taken = first; count > 0 && taken != pending.cend(); --count, ++taken) {
        const quint64 key = answerKey(taken->event, context);
        if (key == 0)
            continue;
        qint64 &castAt = m_answerTakenAt.try_emplace(key, taken->event.timestamp).first->second;
        castAt = std::max<qint64>(castAt, taken->event.timestamp);
        answers.emplace_back(key, castAt);
    }
    publishTaken(context, answers);
    // Marked at once, before the file next drops the votes just taken: a
    // file that no longer holds the later answer never holds the older one,
    // so no kill or quit lets the next run post it. The older ones still
    // held are those the cloud refused: ahead of these in their batch, kept
    // aside, or in a batch refused whole that these went past.
    const auto mark = [&](const VoteHandlerQueueNode &node, const ClickerUploadBody::Context &of) {
        if (!node.laterAnswerTaken && superseded(node, of))
            node.laterAnswerTaken = true;
    };
    for (auto older = pending.cbegin(); older != first; ++older)
        mark(*older, context);
    for (const VoteHandlerHeldEvents &held : m_held) {
        if (!held.refusedAlone && held.refusedSinceMs == 0)
            continue;
        for (const VoteHandlerQueueNode &node : held.events)
            mark(node, held.context);
    }
}

bool VoteHandler::superseded(const VoteHandlerQueueNode &node, const ClickerUploadBody::Context &context) const
{
    const quint64 key = answerKey(node.event, context);
    const auto taken = key == 0 ? m_answerTakenAt.end() : m_answerTakenAt.find(key);
    return taken != m_answerTakenAt.end() && taken->second > node.event.timestamp;
}

bool VoteHandler::retireSuperseded(VoteHandlerHeldEvents &held)
{
    // A vote whose remote's later answer the cloud took meanwhile is not
    // posted again; the votes known refused alone still lead the batch.
    int ahead = held.refusedAloneAhead;
    int place = 0;
    for (auto event = held.events.begin(); event != held.events.end(); ++place) {
        if (!superseded(*event, held.context)) {
            ++event;
            continue;
        }
        if (place < held.refusedAloneAhead)
            --ahead;
        event = retire(held.events, event, held.context);
    }
    held.refusedAloneAhead = ahead;
    return held.events.empty();
}

VoteHandlerEventList::iterator VoteHandler::retire(VoteHandlerEventList &events, VoteHandlerEventList::iterator event,
                                                   const ClickerUploadBody::Context &context)
{
    // Posted now it would replace the answer its remote cast after it.
    const QString text = QStringLiteral("VoteHandler: a clicker vote the cloud refused is not posted again: the "
                                        "cloud holds its remote's later answer (event %1 of the base, cast %2, "
                                        "activity %3)")
                             .arg(event->event.eventGlobalCount)
                             .arg(ClickerUploadBody::eventTimeText(event->event.timestamp),
                                  clsVellLogScrubber::FilterOutSecurityInfo(QString::fromUtf8(context.activityId)));
    qCInfo(qxCategory).noquote() << text;
    return events.erase(event);
}

void VoteHandler::keepRefusedAlone(std::list<VoteHandlerHeldEvents>::iterator before, VoteHandlerEventList &votes,
                                   const VoteHandlerHeldEvents &from)
{
    // Never posted again: nothing to keep.
    for (auto vote = votes.begin(); vote != votes.end();)
        vote = vote->laterAnswerTaken ? retire(votes, vote, from.context) : std::next(vote);
    if (votes.empty())
        return;
    // Kept aside just ahead of the batch they came from: older than every
    // vote still in it, younger than what was kept aside before. They go on
    // from the back-off their batch had reached: a take beside them starts
    // none of it again. They join the votes kept aside before them only
    // while those are at that delay too: no vote takes on another's longer
    // back-off.
    const int delayMs = nextRefusalDelay(from.refusalDelayMs);
    if (before != m_held.begin() && std::prev(before)->refusedAlone && sameBatch(*std::prev(before), from)
        && std::prev(before)->refusalDelayMs == delayMs) {
        std::prev(before)->events.splice(std::prev(before)->events.end(), votes);
        return;
    }
    VoteHandlerHeldEvents aside{from.context, from.remoteEvents, {}};
    aside.events.splice(aside.events.end(), votes);
    aside.refusedAlone = true;
    aside.toldRefusal = from.toldRefusal;
    aside.refusalDelayMs = from.refusalDelayMs;
    backOffRefused(aside);
    m_held.insert(before, std::move(aside));
}

std::list<VoteHandlerHeldEvents>::iterator
VoteHandler::joinRefusedWhole(std::list<VoteHandlerHeldEvents>::iterator held)
{
    const auto next = std::next(held);
    if (held == m_held.begin())
        return next;
    VoteHandlerHeldEvents &before = *std::prev(held);
    // Never past a post's worth: a probe of the batch posts its halves.
    if (before.refusedAlone || before.refusedSinceMs == 0 || before.refusalDelayMs != held->refusalDelayMs
        || !sameBatch(before, *held) || before.events.size() + held->events.size() > size_t(m_batchLimit))
        return next;
    // What is known of the votes stays right: those known refused alone
    // lead the batch only while every vote before them is.
    if (before.refusedAloneAhead == int(before.events.size()))
        before.refusedAloneAhead += held->refusedAloneAhead;
    before.refusedAloneFoundAt = std::min(before.refusedAloneFoundAt, held->refusedAloneFoundAt);
    // Set aside no sooner than its youngest refusal allows; tried at the
    // sooner of the two tries.
    before.refusedSinceMs = std::max(before.refusedSinceMs, held->refusedSinceMs);
    before.notBefore = std::min(before.notBefore, held->notBefore);
    before.events.splice(before.events.end(), held->events);
    m_held.erase(held);
    return next;
}

void VoteHandler::setAsideRefused(VoteHandlerHeldEvents &held)
{
    const int count = int(held.events.size());
    const QString kept = m_journal ? m_journal->setAside(held) : QString();
    const QString text =
        QStringLiteral("VoteHandler: the cloud refused %1 clicker votes until their class had ended (activity %2); "
                       "set aside%3")
            .arg(count)
            .arg(clsVellLogScrubber::FilterOutSecurityInfo(QString::fromUtf8(held.context.activityId)),
                 kept.isEmpty() ? QStringLiteral(", not kept on disk") : QStringLiteral(" as ") + kept);
    qCWarning(qxCategory).noquote() << text;
    logMessage(text.toUtf8().constData());
    held.events.clear();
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
    backOffRefused(held);
    return false;
}

int VoteHandler::nextRefusalDelay(int delayMs) const
{
    // 0: not refused before (or read back from a file of a version that did
    // not keep it): the first delay, never a try at once.
    if (delayMs <= 0)
        return m_retryDelayFirstMs;
    return int(std::min<qint64>(qint64(delayMs) * 2, m_retryDelayMaxMs));
}

void VoteHandler::backOffRefused(VoteHandlerHeldEvents &held)
{
    held.refusalDelayMs = nextRefusalDelay(held.refusalDelayMs);
    held.notBefore = Clock::now() + std::chrono::milliseconds(held.refusalDelayMs);
}

VoteHandler::UploadOutcome VoteHandler::postHeld(VoteHandlerHeldEvents &held,
                                                 VoteHandlerEventList::const_iterator first, int count)
{
    m_quietRefusal = held.toldRefusal;
    const UploadOutcome outcome =
        server_SendClickerMessages(held.events, first, count, held.context, held.remoteEvents);
    m_quietRefusal = 0;
    // A take of some says nothing new of those still refused; another
    // failure does, and their next refusal is told again.
    if (outcome == UploadOutcome::Refused)
        held.toldRefusal = m_httpStatus;
    else if (outcome != UploadOutcome::Delivered)
        held.toldRefusal = 0;
    return outcome;
}
