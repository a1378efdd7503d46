// One class's held votes are sent by one uploader at a time. The uploader
// of a class session started last owns the class; any other uploader of
// this process that holds votes of it (the replay after a sign-in, which
// takes up every session's file, or the class's earlier uploader still
// draining) hands them to the owner through a file of their own, which the
// owner takes up ahead of its own votes, and posts none of them itself. The
// owner posts nothing while another still holds votes of its class, so no
// older answer of a remote reaches the cloud after a newer one. An uploader
// that takes up every session's files counts as adopting from its start
// until it has told which classes it holds: the owners of those addresses
// post nothing meanwhile, so no older answer it claimed goes unseen. The lock
// below is taken before an uploader's queue lock, never after it.

#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"
#include "util/qxlog.h"

#include <QFileInfo>

#include <algorithm>
#include <chrono>
#include <iterator>
#include <map>
#include <unordered_map>
#include <mutex>
#include <vector>

namespace {

struct VoteHandlerClass
{
    VoteHandler *owner = nullptr;
    // Uploaders that hold votes of the class, or may post some at once.
    std::vector<const VoteHandler *> holders;
    // Files handed to the owner that no uploader has taken up yet.
    std::vector<QString> handedOver;
};

struct VoteHandlerClasses
{
    std::mutex lock;
    std::map<QByteArray, VoteHandlerClass> classes;
    // Per addresses and instructor, the uploaders taking up every session's
    // files that have not yet told which classes they hold.
    std::map<QByteArray, int> adopting;
    // Class sessions that ended for good, by session id, and since when.
    std::map<QByteArray, std::chrono::steady_clock::time_point> endedForGood;
    // Per course, the class session that last ran a question, and since
    // when: a course runs one class at a time, and starts another only once
    // its open one was resumed or ended, so no earlier class of it runs again.
    std::map<QByteArray, std::pair<QByteArray, std::chrono::steady_clock::time_point>> courseClass;
    // Per class, the answers the cloud took from any uploader of this
    // process (answerKey to cast time), and how often that changed. Kept
    // after the class's uploaders end: an uploader that takes up an older
    // vote of it later (a later sign-in's replay) must not post it.
    struct Taken
    {
        std::unordered_map<quint64, qint64> castAt;
        quint64 changes = 0;
    };
    std::map<QByteArray, Taken> taken;

    void forget(std::map<QByteArray, VoteHandlerClass>::iterator entry)
    {
        if (!entry->second.owner && entry->second.holders.empty())
            classes.erase(entry);
    }
};

VoteHandlerClasses &voteHandlerClasses()
{
    static VoteHandlerClasses classes;
    return classes;
}

// Under the registry's lock.
void voteHandlerLeaveAdopting(VoteHandlerClasses &registry, const QByteArray &addresses)
{
    const auto adopting = registry.adopting.find(addresses);
    if (adopting != registry.adopting.end() && --adopting->second <= 0)
        registry.adopting.erase(adopting);
}

void voteHandlerDropHolder(VoteHandlerClass &entry, const VoteHandler *holder)
{
    entry.holders.erase(std::remove(entry.holders.begin(), entry.holders.end(), holder), entry.holders.end());
}

} // namespace

QByteArray VoteHandler::addressesKey() const
{
    // Only votes kept on disk are ever taken up by another uploader.
    if (m_journalFolder.isEmpty() || m_journalInstructor.isEmpty())
        return QByteArray();
    return serverURL + '\n' + remoteServiceUrl + '\n' + m_journalInstructor + '\n';
}

QByteArray VoteHandler::classKey(const QByteArray &sessionId) const
{
    const QByteArray addresses = addressesKey();
    return addresses.isEmpty() || sessionId.isEmpty() ? QByteArray() : addresses + sessionId;
}

std::vector<QByteArray> VoteHandler::classKeys(const VoteHandlerHeldEvents &held) const
{
    // A question's votes name the class session as their meeting (their
    // session is the question's activity); votes before any question name
    // it as their session.
    std::vector<QByteArray> keys;
    for (const QByteArray *id : {&held.context.meetingId, &held.context.sessionId}) {
        const QByteArray key = classKey(*id);
        if (!key.isEmpty() && std::find(keys.begin(), keys.end(), key) == keys.end())
            keys.push_back(key);
    }
    return keys;
}

void VoteHandler::classEndedForGood(const QByteArray &classSession)
{
    if (classSession.isEmpty())
        return;
    VoteHandlerClasses &registry = voteHandlerClasses();
    std::lock_guard<std::mutex> lock(registry.lock);
    registry.endedForGood.try_emplace(classSession, Clock::now());
}

void VoteHandler::classRunsInCourse(const QByteArray &courseId, const QByteArray &classSession)
{
    if (courseId.isEmpty() || classSession.isEmpty())
        return;
    VoteHandlerClasses &registry = voteHandlerClasses();
    std::lock_guard<std::mutex> lock(registry.lock);
    auto &running = registry.courseClass[courseId];
    if (running.first != classSession)
        running = {classSession, Clock::now()};
}

VoteHandler::Clock::time_point VoteHandler::classEndSeen(const VoteHandlerHeldEvents &held) const
{
    if (!m_adoptAllSessions)
        return m_stopSeenAt;
    // Its own stop says nothing of the classes whose votes it took up: one
    // of them may be resumed at any time.
    VoteHandlerClasses &registry = voteHandlerClasses();
    std::lock_guard<std::mutex> lock(registry.lock);
    Clock::time_point seen{};
    for (const QByteArray *id : {&held.context.meetingId, &held.context.sessionId}) {
        const auto ended = registry.endedForGood.find(*id);
        if (!id->isEmpty() && ended != registry.endedForGood.end())
            seen = seen == Clock::time_point{} ? ended->second : std::min(seen, ended->second);
    }
    const auto course = registry.courseClass.find(held.context.courseId);
    if (!held.context.meetingId.isEmpty() && course != registry.courseClass.end()
        && course->second.first != held.context.meetingId)
        seen = seen == Clock::time_point{} ? course->second.second : std::min(seen, course->second.second);
    return seen;
}

void VoteHandler::publishTaken(const ClickerUploadBody::Context &context,
                               const std::vector<std::pair<quint64, qint64>> &answers)
{
    if (answers.empty())
        return;
    const std::vector<QByteArray> keys = classKeys(VoteHandlerHeldEvents{context, false, {}});
    if (keys.empty())
        return;
    VoteHandlerClasses &registry = voteHandlerClasses();
    std::lock_guard<std::mutex> lock(registry.lock);
    for (const QByteArray &key : keys) {
        VoteHandlerClasses::Taken &taken = registry.taken[key];
        for (const auto &[answer, castAt] : answers) {
            qint64 &latest = taken.castAt.try_emplace(answer, castAt).first->second;
            latest = std::max(latest, castAt);
        }
        // Its own take is nothing to learn, unless others' came before it.
        quint64 &seen = m_classAnswersSeen[key];
        if (seen == taken.changes)
            ++seen;
        ++taken.changes;
    }
}

void VoteHandler::takeClassAnswers()
{
    bool learnt = false;
    {
        VoteHandlerClasses &registry = voteHandlerClasses();
        std::lock_guard<std::mutex> lock(registry.lock);
        for (const VoteHandlerHeldEvents &held : m_held) {
            for (const QByteArray &key : classKeys(held)) {
                const auto taken = registry.taken.find(key);
                if (taken == registry.taken.end())
                    continue;
                quint64 &seen = m_classAnswersSeen[key];
                if (seen == taken->second.changes)
                    continue;
                seen = taken->second.changes;
                for (const auto &[answer, castAt] : taken->second.castAt) {
                    qint64 &latest = m_answerTakenAt.try_emplace(answer, castAt).first->second;
                    latest = std::max(latest, castAt);
                }
                learnt = true;
            }
        }
    }
    if (learnt)
        markSuperseded();
}

void VoteHandler::markSuperseded()
{
    // Marked before any write: no file, hand-over or own, keeps them after.
    for (const VoteHandlerHeldEvents &held : m_held) {
        for (const VoteHandlerQueueNode &node : held.events) {
            if (!node.laterAnswerTaken && superseded(node, held.context))
                node.laterAnswerTaken = true;
        }
    }
}

void VoteHandler::learnTakenFromFiles()
{
    if (!m_journal)
        return;
    const std::vector<quint64> &left = m_journal->answersLeft();
    m_answersElsewhere.insert(left.begin(), left.end());
    const VoteHandlerJournal::TakenAnswers read = m_journal->takeTakenRead();
    if (read.empty())
        return;
    {
        VoteHandlerClasses &registry = voteHandlerClasses();
        std::lock_guard<std::mutex> lock(registry.lock);
        for (const auto &[classSession, answers] : read) {
            const QByteArray key = classKey(classSession);
            for (const auto &[answer, castAt] : answers) {
                qint64 &latest = m_answerTakenAt.try_emplace(answer, castAt).first->second;
                latest = std::max(latest, castAt);
                if (key.isEmpty())
                    continue;
                qint64 &known = registry.taken[key].castAt.try_emplace(answer, castAt).first->second;
                known = std::max(known, castAt);
            }
            if (!key.isEmpty())
                ++registry.taken[key].changes;
        }
    }
    markSuperseded();
}

void VoteHandler::journalTakenAnswers()
{
    if (!m_journal || m_journalKept || m_answersElsewhere.empty())
        return;
    VoteHandlerJournal::TakenAnswers keep;
    for (const quint64 answer : m_answersElsewhere) {
        const auto taken = m_answerTakenAt.find(answer);
        if (taken != m_answerTakenAt.end())
            keep[m_classSession][answer] = taken->second;
    }
    // Once no other file is left (taken up, or delivered), nobody needs it.
    const Clock::time_point now = Clock::now();
    if (!keep.empty() && now - m_othersFilesCheckedAt >= std::chrono::seconds(1)) {
        m_othersFilesCheckedAt = now;
        if (!m_journal->othersFiles()) {
            m_answersElsewhere.clear();
            keep.clear();
        }
    }
    if (keep == m_journal->takenAnswers())
        return;
    m_journal->setTakenAnswers(keep);
    m_journal->write(m_held);
}

void VoteHandler::ownClass()
{
    VoteHandlerClasses &registry = voteHandlerClasses();
    if (m_adoptAllSessions) {
        m_adoptingFor = addressesKey();
        if (!m_adoptingFor.isEmpty()) {
            std::lock_guard<std::mutex> lock(registry.lock);
            ++registry.adopting[m_adoptingFor];
        }
        return;
    }
    m_ownedClass = classKey(m_classSession);
    if (m_ownedClass.isEmpty())
        return;
    std::lock_guard<std::mutex> lock(registry.lock);
    // It runs again: no longer ended.
    registry.endedForGood.erase(m_classSession);
    VoteHandlerClass &entry = registry.classes[m_ownedClass];
    entry.owner = this;
    entry.holders.push_back(this);
}

void VoteHandler::adoptionTold()
{
    if (m_adoptingFor.isEmpty())
        return;
    VoteHandlerClasses &registry = voteHandlerClasses();
    std::lock_guard<std::mutex> lock(registry.lock);
    voteHandlerLeaveAdopting(registry, m_adoptingFor);
    m_adoptingFor.clear();
}

void VoteHandler::passOnClasses()
{
    if (m_journalFolder.isEmpty() || m_journalKept)
        return;
    takeClassAnswers();
    VoteHandlerClasses &registry = voteHandlerClasses();
    std::lock_guard<std::mutex> lock(registry.lock);
    std::map<QByteArray, std::list<VoteHandlerHeldEvents>> handed;
    for (auto held = m_held.begin(); held != m_held.end();) {
        const auto ownedElsewhere = [&](const QByteArray &key) {
            const auto entry = registry.classes.find(key);
            return entry != registry.classes.end() && entry->second.owner && entry->second.owner != this;
        };
        const std::vector<QByteArray> keys = classKeys(*held);
        const auto owned = std::find_if(keys.begin(), keys.end(), ownedElsewhere);
        if (owned == keys.end()) {
            ++held;
            continue;
        }
        std::list<VoteHandlerHeldEvents> &to = handed[*owned];
        to.splice(to.end(), m_held, held++);
    }
    int passedOn = 0;
    for (auto &[key, batches] : handed) {
        // Named afresh in a file nobody holds, which the owner takes up.
        for (VoteHandlerHeldEvents &batch : batches) {
            batch.journalId = 0;
            for (VoteHandlerQueueNode &node : batch.events)
                node.journalSeq = 0;
        }
        VoteHandlerJournal file(m_journalFolder,
                                VoteHandlerJournal::Addresses{serverURL, remoteServiceUrl, m_journalInstructor});
        file.setFirstRefusalDelay(m_retryDelayFirstMs);
        if (!file.write(batches)) {
            // Kept and sent here once the file can be written; the owner
            // waits for them meanwhile.
            m_held.splice(m_held.begin(), batches);
            continue;
        }
        for (const VoteHandlerHeldEvents &batch : batches)
            passedOn += int(batch.events.size());
        VoteHandlerClass &entry = registry.classes[key];
        entry.handedOver.push_back(file.filePath());
        entry.owner->wakeQueue();
    }
    if (!handed.empty()) {
        recountHeld();
        journalHeld();
    }
    if (passedOn > 0)
        qCInfo(qxCategory).noquote()
            << QStringLiteral("VoteHandler: %1 clicker votes handed to the uploader of their running class")
                   .arg(passedOn);
    // Whose votes this uploader holds now: the owner of each of those
    // classes waits for them.
    std::vector<QByteArray> holds;
    for (const VoteHandlerHeldEvents &held : m_held) {
        for (const QByteArray &key : classKeys(held)) {
            if (std::find(holds.begin(), holds.end(), key) == holds.end())
                holds.push_back(key);
        }
    }
    if (!m_ownedClass.isEmpty() && std::find(holds.begin(), holds.end(), m_ownedClass) == holds.end()
        && !stopRequested())
        holds.push_back(m_ownedClass); // a running class posts its votes as they come
    for (auto entry = registry.classes.begin(); entry != registry.classes.end();) {
        const bool holdsIt = std::find(holds.begin(), holds.end(), entry->first) != holds.end();
        std::vector<const VoteHandler *> &holders = entry->second.holders;
        const bool listed = std::find(holders.begin(), holders.end(), this) != holders.end();
        if (holdsIt && !listed)
            holders.push_back(this);
        if (!holdsIt && listed)
            voteHandlerDropHolder(entry->second, this);
        holds.erase(std::remove(holds.begin(), holds.end(), entry->first), holds.end());
        registry.forget(entry++);
    }
    for (const QByteArray &key : holds)
        registry.classes[key].holders.push_back(this);
}

void VoteHandler::takeHandedOver()
{
    if (m_ownedClass.isEmpty() || !m_journal)
        return;
    VoteHandlerClasses &registry = voteHandlerClasses();
    std::vector<QString> handed;
    {
        std::lock_guard<std::mutex> lock(registry.lock);
        const auto entry = registry.classes.find(m_ownedClass);
        if (entry == registry.classes.end() || entry->second.owner != this)
            return;
        handed = entry->second.handedOver;
    }
    if (handed.empty())
        return;
    std::list<VoteHandlerHeldEvents> adopted = m_journal->adopt(m_classSession);
    // Taken up once its file is gone from where it was handed: a file whose
    // lock is briefly held elsewhere is tried again at the next turn, and
    // the class waits for it meanwhile.
    std::vector<QString> left;
    std::copy_if(handed.begin(), handed.end(), std::back_inserter(left),
                 [](const QString &path) { return QFileInfo::exists(path); });
    {
        std::lock_guard<std::mutex> lock(registry.lock);
        const auto entry = registry.classes.find(m_ownedClass);
        if (entry != registry.classes.end()) {
            std::vector<QString> &pending = entry->second.handedOver;
            pending.erase(std::remove_if(pending.begin(), pending.end(),
                                         [&](const QString &path) {
                                             return std::find(handed.begin(), handed.end(), path) != handed.end()
                                                    && std::find(left.begin(), left.end(), path) == left.end();
                                         }),
                          pending.end());
        }
    }
    if (!left.empty() && !m_handOverUntaken)
        qCWarning(qxCategory).noquote()
            << QStringLiteral("VoteHandler: %1 files of clicker votes handed to this class could not be taken up "
                              "yet; tried again")
                   .arg(left.size());
    m_handOverUntaken = !left.empty();
    if (adopted.empty())
        return;
    // Cast before this uploader's own: they go first.
    m_held.splice(m_held.begin(), adopted);
    m_adoptedHeld = true;
    m_classAnswersSeen.clear();
    takeClassAnswers();
    learnTakenFromFiles();
    qCInfo(qxCategory).noquote() << QStringLiteral(
                                        "VoteHandler: %1 clicker votes of this class held before are sent with it")
                                        .arg(recountHeld());
    dropOldestBeyondLimit();
    m_journal->write(m_held);
    m_nextTry = Clock::now();
}

bool VoteHandler::waitsForClassHolders() const
{
    if (m_ownedClass.isEmpty())
        return false;
    VoteHandlerClasses &registry = voteHandlerClasses();
    std::lock_guard<std::mutex> lock(registry.lock);
    const auto entry = registry.classes.find(m_ownedClass);
    if (entry == registry.classes.end() || entry->second.owner != this)
        return false;
    const std::vector<const VoteHandler *> &holders = entry->second.holders;
    return !entry->second.handedOver.empty() || registry.adopting.count(addressesKey()) != 0
           || std::any_of(holders.begin(), holders.end(), [this](const VoteHandler *holder) { return holder != this; });
}

bool VoteHandler::endClasses(bool unlessHanded)
{
    // Files may keep older answers of its classes, for an uploader that
    // takes them up later: what the cloud took of those classes stays known
    // while there are any.
    const bool filesWait = VoteHandlerJournal::anyFiles(m_journalFolder);
    VoteHandlerClasses &registry = voteHandlerClasses();
    std::lock_guard<std::mutex> lock(registry.lock);
    if (!m_ownedClass.isEmpty()) {
        const auto owned = registry.classes.find(m_ownedClass);
        // Handed over while it was ending: taken up before it ends.
        if (unlessHanded && owned != registry.classes.end() && owned->second.owner == this && m_journal
            && !m_journalKept && !owned->second.handedOver.empty())
            return false;
    }
    if (!m_adoptingFor.isEmpty()) {
        voteHandlerLeaveAdopting(registry, m_adoptingFor);
        m_adoptingFor.clear();
    }
    for (auto entry = registry.classes.begin(); entry != registry.classes.end();) {
        const std::vector<const VoteHandler *> &holders = entry->second.holders;
        const bool involved =
            entry->second.owner == this || std::find(holders.begin(), holders.end(), this) != holders.end();
        if (entry->second.owner == this) {
            entry->second.owner = nullptr;
            entry->second.handedOver.clear(); // still on disk, for whoever takes the class up next
        }
        voteHandlerDropHolder(entry->second, this);
        if (involved && !entry->second.owner && holders.empty() && !filesWait)
            registry.taken.erase(entry->first);
        registry.forget(entry++);
    }
    m_ownedClass.clear();
    return true;
}
