#include "QuorixUSB/gateway/VoteHandlerJournal.h"

#include "util/qxlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLockFile>
#include <QSaveFile>
#include <QUuid>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace {

const QString kJournalHeldPrefix = QStringLiteral("held-");
const QString kJournalClaimedPrefix = QStringLiteral("claimed-");
const QString kJournalLockPrefix = QStringLiteral("lock-");
const QString kJournalUnreadablePrefix = QStringLiteral("unreadable-");
const QString kJournalRefusedPrefix = QStringLiteral("refused-");
const QString kJournalSuffix = QStringLiteral(".json");
constexpr int kJournalVersion = 1;

constexpr QFileDevice::Permissions kJournalFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kJournalFolderMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// A rename is durable only once the folder's entry is: without this a power
// loss after the commit may bring back the file before it, or none.
void journalSyncFolder(const QString &folder)
{
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0 || ::fsync(fd) != 0)
        qCWarning(qxCategory) << "VoteHandler: the held clicker votes' folder could not be synced";
    if (fd >= 0)
        ::close(fd);
}

// Why a file operation failed, errno cleared before it: a write cut short by
// a full disk sets no error of the device, which then says "Unknown error".
QString journalErrorText(int error, const QString &otherwise)
{
    return error != 0 ? QString::fromLocal8Bit(std::strerror(error)) : otherwise;
}

// The id of the uploader a file of the folder belongs to.
QString journalFileOwner(const QString &fileName)
{
    if (fileName.startsWith(kJournalHeldPrefix)) {
        // "held-<id>.json"
        return fileName.mid(kJournalHeldPrefix.size(),
                            fileName.size() - kJournalHeldPrefix.size() - kJournalSuffix.size());
    }
    // "claimed-<id>-<n>.json"
    const QString rest = fileName.mid(kJournalClaimedPrefix.size());
    const qsizetype dash = rest.lastIndexOf(QLatin1Char('-'));
    return dash < 0 ? QString() : rest.left(dash);
}

// The lock an uploader holds while it may have files in `folder`. Its
// owner's process is checked, never its age: an uploader may hold votes
// for hours of an outage.
std::unique_ptr<QLockFile> journalLock(const QString &folder, const QString &owner)
{
    auto lock = std::make_unique<QLockFile>(folder + QLatin1Char('/') + kJournalLockPrefix + owner);
    lock->setStaleLockTime(0);
    return lock;
}

// The owner's lock, taken when no live uploader holds it (null otherwise):
// whoever holds it may claim the owner's files.
std::unique_ptr<QLockFile> journalTakeOwnerLock(const QString &folder, const QString &owner)
{
    if (owner.isEmpty())
        return nullptr;
    std::unique_ptr<QLockFile> lock = journalLock(folder, owner);
    return lock->tryLock(0) ? std::move(lock) : nullptr;
}

// The folder's journal files, oldest first.
QFileInfoList journalFiles(const QString &folder)
{
    return QDir(folder).entryInfoList({kJournalHeldPrefix + QLatin1Char('*') + kJournalSuffix,
                                       kJournalClaimedPrefix + QLatin1Char('*') + kJournalSuffix},
                                      QDir::Files, QDir::Time | QDir::Reversed);
}

QJsonObject journalContext(const ClickerUploadBody::Context &context)
{
    QJsonObject map;
    for (auto it = context.quizQuestionMap.cbegin(); it != context.quizQuestionMap.cend(); ++it)
        map.insert(QString::number(it.key()), it.value());
    // The upload token stays out: it comes from the deployment when read back.
    return QJsonObject{{"sessionId", QString::fromUtf8(context.sessionId)},
                       {"sessionOther", QString::fromUtf8(context.sessionOther)},
                       {"sessionType", context.sessionType},
                       {"courseId", QString::fromUtf8(context.courseId)},
                       {"meetingId", QString::fromUtf8(context.meetingId)},
                       {"activityId", QString::fromUtf8(context.activityId)},
                       {"attendanceId", QString::fromUtf8(context.attendanceId)},
                       {"questionId", QString::fromUtf8(context.questionId)},
                       {"questionType", int(context.questionType)},
                       {"quizQuestionMap", map}};
}

bool journalAllStrings(const QJsonObject &object, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (!object.value(QLatin1String(key)).isString())
            return false;
    }
    return true;
}

bool journalReadContext(const QJsonObject &object, ClickerUploadBody::Context &context)
{
    if (!journalAllStrings(
            object, {"sessionId", "sessionOther", "courseId", "meetingId", "activityId", "attendanceId", "questionId"})
        || !object.value("sessionType").isDouble() || !object.value("questionType").isDouble()
        || !object.value("quizQuestionMap").isObject())
        return false;
    const auto bytes = [&](const char *key) { return object.value(QLatin1String(key)).toString().toUtf8(); };
    context.sessionId = bytes("sessionId");
    context.sessionOther = bytes("sessionOther");
    context.sessionType = object.value("sessionType").toInt();
    context.courseId = bytes("courseId");
    context.meetingId = bytes("meetingId");
    context.activityId = bytes("activityId");
    context.attendanceId = bytes("attendanceId");
    context.questionId = bytes("questionId");
    const int questionType = object.value("questionType").toInt(-1);
    if (questionType < 0 || questionType > 0xFFFF)
        return false;
    context.questionType = quint16(questionType);
    const QJsonObject map = object.value("quizQuestionMap").toObject();
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        bool number = false;
        const int key = it.key().toInt(&number);
        if (!number || !it.value().isString())
            return false;
        context.quizQuestionMap.insert(key, it.value().toString());
    }
    return true;
}

bool journalReadEvent(const QJsonObject &object, VoteHandlerQueueNode &node)
{
    const int questionType = object.value("questionType").toInt(-1);
    if (!object.value("event").isString() || questionType < 0 || questionType > 0xFFFF)
        return false;
    const QByteArray raw =
        QByteArray::fromBase64(object.value("event").toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (raw.size() != qsizetype(sizeof(QuorixEventData)))
        return false;
    std::memcpy(&node.event, raw.constData(), sizeof(QuorixEventData));
    node.questionType = quint16(questionType);
    return true;
}

// A batch's labels: what it goes with, apart from its votes.
QJsonObject journalBatchLabels(const VoteHandlerHeldEvents &batch, int firstRefusalDelayMs)
{
    QJsonObject object{{"context", journalContext(batch.context)}, {"remoteEvents", batch.remoteEvents}};
    // Only batches the cloud refused whole carry it; files without it read
    // as never refused.
    if (batch.refusedSinceMs != 0)
        object.insert("refusedSinceMs", double(batch.refusedSinceMs));
    if (batch.refusedAlone)
        object.insert("refusedAlone", true);
    // The back-off its refusals reached, past the first delay, which every
    // refused batch has reached (journalRefusedAtFirstDelay): the next run
    // goes on from it.
    if (batch.refusalDelayMs > firstRefusalDelayMs)
        object.insert("refusalDelayMs", batch.refusalDelayMs);
    return object;
}

// A refused batch read without its delay (at the first step, or written by
// a version that kept none) is at the first step of its back-off.
void journalRefusedAtFirstDelay(std::list<VoteHandlerHeldEvents> &held, int firstRefusalDelayMs)
{
    for (VoteHandlerHeldEvents &batch : held) {
        if ((batch.refusedAlone || batch.refusedSinceMs != 0) && batch.refusalDelayMs == 0)
            batch.refusalDelayMs = firstRefusalDelayMs;
    }
}

// Keys a reader does not know are left unread, here and in a batch's labels:
// a later version may keep more of a vote beside these (its retry state).
QJsonObject journalEvent(const VoteHandlerQueueNode &node)
{
    const QByteArray raw(reinterpret_cast<const char *>(&node.event), qsizetype(sizeof(QuorixEventData)));
    QJsonObject object{{"questionType", int(node.questionType)}, {"event", QString::fromLatin1(raw.toBase64())}};
    if (node.journalSeq != 0)
        object.insert("seq", double(node.journalSeq));
    return object;
}

bool journalReadLabels(const QJsonObject &object, VoteHandlerHeldEvents &batch)
{
    if (!object.value("remoteEvents").isBool()
        || !journalReadContext(object.value("context").toObject(), batch.context))
        return false;
    batch.remoteEvents = object.value("remoteEvents").toBool();
    const QJsonValue refusedSince = object.value("refusedSinceMs");
    if (!refusedSince.isUndefined() && (!refusedSince.isDouble() || refusedSince.toDouble() < 0))
        return false;
    batch.refusedSinceMs = qint64(refusedSince.toDouble());
    const QJsonValue refusedAlone = object.value("refusedAlone");
    if (!refusedAlone.isUndefined() && !refusedAlone.isBool())
        return false;
    batch.refusedAlone = refusedAlone.toBool();
    // A delay that does not read starts the back-off again: its votes still go.
    const double delayMs = object.value("refusalDelayMs").toDouble(0);
    batch.refusalDelayMs = delayMs >= 1 ? int(std::min<double>(delayMs, VoteHandler::RETRY_DELAY_MAX_MS)) : 0;
    return true;
}

// A vote never posted again is not kept.
bool journalKeeps(const VoteHandlerQueueNode &node)
{
    return !node.laterAnswerTaken;
}

bool journalHoldsAny(const VoteHandlerHeldEvents &batch)
{
    return std::any_of(batch.events.begin(), batch.events.end(), journalKeeps);
}

// About what a vote and a batch take in a whole line beside their labels.
constexpr qint64 kJournalEventBytes = 4 * ((qint64(sizeof(QuorixEventData)) + 2) / 3) + 44;
constexpr qint64 kJournalBatchBytes = 40;
// A file below this is never written whole only for its size: a few votes'
// file is not rewritten at every change.
constexpr qint64 kJournalFoldFloorBytes = 64 * 1024;

// A name of the file (a vote's seq, a batch's id): a whole number above 0.
quint64 journalName(const QJsonValue &value)
{
    const double number = value.toDouble(-1);
    return number >= 1 && number < 9007199254740992.0 && number == double(quint64(number)) ? quint64(number) : 0;
}

bool journalChangeShape(const QByteArray &line, QJsonObject &change)
{
    QJsonParseError error;
    change = QJsonDocument::fromJson(line, &error).object();
    return error.error == QJsonParseError::NoError && change.value("gone").isArray()
           && change.value("batches").isArray() && change.value("votes").isArray();
}

// One change line. A line of an earlier version may start with what was
// left of a write cut part way: a whole line then starts where its first
// key does (keys come sorted, and no text inside a line holds a bare quote).
bool journalReadChange(const QByteArray &line, QJsonObject &change)
{
    if (journalChangeShape(line, change))
        return true;
    const qsizetype whole = line.lastIndexOf("{\"batches\":");
    return whole > 0 && journalChangeShape(line.mid(whole), change);
}

// What the cloud took, as {class session: {answer key in hex: cast ms}}.
QJsonObject journalTakenObject(const VoteHandlerJournal::TakenAnswers &taken)
{
    QJsonObject classes;
    for (const auto &[classSession, answers] : taken) {
        QJsonObject castAt;
        for (const auto &[answer, ms] : answers)
            castAt.insert(QString::number(answer, 16), double(ms));
        classes.insert(QString::fromUtf8(classSession), castAt);
    }
    return classes;
}

// Files without it (or with a part that does not read) take it as nothing
// taken: their votes still go.
VoteHandlerJournal::TakenAnswers journalReadTaken(const QJsonValue &value)
{
    VoteHandlerJournal::TakenAnswers taken;
    const QJsonObject classes = value.toObject();
    for (auto klass = classes.constBegin(); klass != classes.constEnd(); ++klass) {
        const QJsonObject castAt = klass.value().toObject();
        for (auto answer = castAt.constBegin(); answer != castAt.constEnd(); ++answer) {
            bool hex = false;
            const quint64 key = answer.key().toULongLong(&hex, 16);
            const double ms = answer.value().toDouble(-1);
            if (hex && key != 0 && ms >= 0)
                taken[klass.key().toUtf8()][key] = qint64(ms);
        }
    }
    return taken;
}

} // namespace

VoteHandlerJournal::VoteHandlerJournal(const QString &folder, const Addresses &addresses)
    : m_folder(folder)
    , m_addresses(addresses)
    , m_id(QUuid::createUuid().toString(QUuid::WithoutBraces))
{
    if (enabled())
        m_path = m_folder + QLatin1Char('/') + kJournalHeldPrefix + m_id + kJournalSuffix;
}

// The lock goes with the files: unlocking removes it.
VoteHandlerJournal::~VoteHandlerJournal() = default;

QString VoteHandlerJournal::claimPath(int index) const
{
    return m_folder + QLatin1Char('/') + kJournalClaimedPrefix + m_id + QLatin1Char('-') + QString::number(index)
           + kJournalSuffix;
}

bool VoteHandlerJournal::lockOwnFiles()
{
    if (m_lock)
        return true;
    errno = 0;
    if (!QDir().mkpath(m_folder) || !QFile::setPermissions(m_folder, kJournalFolderMode)) {
        m_writeError =
            QStringLiteral("no folder for them: ") + journalErrorText(errno, QStringLiteral("unknown error"));
        return false;
    }
    std::unique_ptr<QLockFile> lock = journalLock(m_folder, m_id);
    errno = 0;
    if (!lock->tryLock(0)) {
        // A lock file that cannot be written (a full disk) is told only by errno.
        m_writeError = QStringLiteral("their lock could not be taken: ")
                       + journalErrorText(errno, QStringLiteral("unknown error"));
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

bool VoteHandlerJournal::write(const std::list<VoteHandlerHeldEvents> &held)
{
    if (!enabled())
        return false;
    const bool wasWritten = m_written;
    bool placed = false; // the folder's entries changed
    if (!std::any_of(held.begin(), held.end(), journalHoldsAny) && m_taken.empty()) {
        if (m_written && !QFile::remove(m_path))
            qCWarning(qxCategory) << "VoteHandler: the held clicker votes' file could not be removed";
        m_written = false;
        m_voteBatch.clear();
        m_batchLabels.clear();
        m_takenWritten.clear();
        placed = wasWritten;
    } else {
        // Without the lock another copy of the application would take the
        // file for one left behind and send it too.
        if (!lockOwnFiles()) {
            tellNotWritten(held);
            return false;
        }
        for (const VoteHandlerHeldEvents &batch : held) {
            if (batch.journalId == 0)
                batch.journalId = ++m_lastName;
            for (const VoteHandlerQueueNode &node : batch.events) {
                if (node.journalSeq == 0)
                    node.journalSeq = ++m_lastName;
            }
        }
        // Never appended after a line that may have been cut; what the cloud
        // took is kept by the first line, written whole when it changes.
        const Written written = m_written && !m_tailUnsure && m_taken == m_takenWritten
                                    ? writeChanges(held)
                                    : (writeWhole(held) ? Written::Whole : Written::Not);
        if (written == Written::Not) {
            m_behind = true;
            tellNotWritten(held);
            return false;
        }
        placed = written == Written::Whole;
        m_written = true;
        rememberWritten(held);
    }
    tellWrittenAgain();
    // What was adopted is in this file now, or was delivered.
    for (const QString &claimed : std::as_const(m_claimed))
        QFile::remove(claimed);
    placed = placed || !m_claimed.isEmpty();
    m_claimed.clear();
    if (placed)
        journalSyncFolder(m_folder);
    releaseLockWhenNoFiles();
    return true;
}

void VoteHandlerJournal::tellNotWritten(const std::list<VoteHandlerHeldEvents> &held)
{
    int unwritten = 0;
    for (const VoteHandlerHeldEvents &batch : held) {
        for (const VoteHandlerQueueNode &node : batch.events)
            unwritten += journalKeeps(node) && m_voteBatch.count(node.journalSeq) == 0 ? 1 : 0;
    }
    const bool tell = !m_failing || m_writeError != m_toldError || unwritten > 2 * m_toldUnwritten;
    m_failing = true;
    if (!tell)
        return; // a full disk stays full for a while
    m_toldError = m_writeError;
    m_toldUnwritten = unwritten;
    const QString kept = m_written ? QStringLiteral("the file keeps what it held before, and %1 votes not in it are "
                                                    "kept in memory until they are written or delivered")
                                   : QStringLiteral("%1 votes are kept in memory only, until they are written or "
                                                    "delivered");
    qCWarning(qxCategory).noquote() << QStringLiteral("VoteHandler: the held clicker votes were not written: %1; %2")
                                           .arg(m_writeError, kept.arg(unwritten));
}

void VoteHandlerJournal::tellWrittenAgain()
{
    m_behind = false;
    if (!m_failing)
        return;
    m_failing = false;
    qCInfo(qxCategory) << "VoteHandler: the held clicker votes' file says what is held again";
}

bool VoteHandlerJournal::writeWhole(const std::list<VoteHandlerHeldEvents> &held)
{
    // Written beside the old file and renamed over it: a crash or a full
    // disk mid-write leaves the previous state, never a cut-off file.
    QSaveFile file(m_path);
    const QByteArray bytes = encode(m_addresses, held, m_firstRefusalDelayMs, m_taken) + '\n';
    const auto done = [&](bool ok) {
        if (!ok)
            m_writeError = journalErrorText(errno, file.errorString());
        errno = 0;
        return ok;
    };
    errno = 0;
    if (!done(file.open(QIODevice::WriteOnly)) || !done(file.setPermissions(kJournalFileMode))
        || !done(file.write(bytes) == bytes.size()) || !done(file.flush())) {
        file.cancelWriting();
        return false;
    }
    if (!done(file.commit()))
        return false;
    m_wholeBytes = bytes.size();
    m_changeBytes = 0;
    m_takenWritten = m_taken;
    m_bytesWritten += bytes.size();
    m_tailUnsure = false;
    m_wholeFailedAt = 0;
    m_newBatches.clear();
    return true;
}

VoteHandlerJournal::Change VoteHandlerJournal::changes(const std::list<VoteHandlerHeldEvents> &held) const
{
    std::unordered_map<quint64, quint64> now; // vote -> batch
    for (const VoteHandlerHeldEvents &batch : held) {
        for (const VoteHandlerQueueNode &node : batch.events) {
            if (journalKeeps(node))
                now.emplace(node.journalSeq, batch.journalId);
        }
    }
    // A vote moved to another batch is named there, not written again.
    QJsonArray gone;
    for (const auto &[seq, batchId] : m_voteBatch) {
        if (now.count(seq) == 0)
            gone.append(double(seq));
    }
    Change change;
    QJsonArray batches;
    QJsonArray votes;
    bool labelsChanged = false;
    quint64 previous = 0;
    qint64 liveBytes = 0; // about what a whole line would take
    for (const VoteHandlerHeldEvents &batch : held) {
        if (!journalHoldsAny(batch))
            continue;
        const QJsonObject labels = journalBatchLabels(batch, m_firstRefusalDelayMs);
        const QByteArray labelBytes = QJsonDocument(labels).toJson(QJsonDocument::Compact);
        liveBytes += labelBytes.size() + kJournalBatchBytes;
        const auto known = m_batchLabels.find(batch.journalId);
        // A batch the last line added is named once more: a spoiled line
        // then costs only its own votes, not those later lines add to it.
        const bool again = std::find(m_newBatches.begin(), m_newBatches.end(), batch.journalId) != m_newBatches.end();
        const bool changed = known == m_batchLabels.end() || known->second != labelBytes;
        labelsChanged = labelsChanged || changed;
        if (changed || again) {
            QJsonObject record = labels;
            record.insert("id", double(batch.journalId));
            // A new batch goes after the one before it here: batches are only
            // ever added, at the end or before a batch already written.
            if (known == m_batchLabels.end() || again)
                record.insert("after", double(previous));
            if (known == m_batchLabels.end())
                change.newBatches.push_back(batch.journalId);
            batches.append(record);
        }
        QJsonArray added;
        for (const VoteHandlerQueueNode &node : batch.events) {
            if (!journalKeeps(node))
                continue;
            liveBytes += kJournalEventBytes;
            const auto was = m_voteBatch.find(node.journalSeq);
            if (was == m_voteBatch.end())
                added.append(journalEvent(node));
            else if (was->second != batch.journalId)
                added.append(double(node.journalSeq));
        }
        if (!added.isEmpty())
            votes.append(QJsonObject{{"batch", double(batch.journalId)}, {"events", added}});
        previous = batch.journalId;
    }
    if (gone.isEmpty() && votes.isEmpty() && !labelsChanged)
        return change; // what is named again waits for a change
    change.line = QJsonDocument(QJsonObject{{"gone", gone}, {"batches", batches}, {"votes", votes}})
                      .toJson(QJsonDocument::Compact)
                  + '\n';
    // Written whole once the file would pass one and a half times what it
    // holds (beside a floor): it stays in proportion to what it holds, and
    // a whole write comes only after appends of half of what it writes, or
    // after a third of the votes went.
    const qint64 good = m_wholeBytes + m_changeBytes;
    change.outweighs = good + change.line.size() > liveBytes + liveBytes / 2 + kJournalFoldFloorBytes;
    return change;
}

VoteHandlerJournal::Append VoteHandlerJournal::append(const Change &change)
{
    const QByteArray &line = change.line;
    const qint64 good = m_wholeBytes + m_changeBytes;
    // Unbuffered: nothing of a failed write is tried again behind the cut.
    QFile file(m_path);
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered)) {
        m_writeError = journalErrorText(errno, file.errorString());
        return Append::Failed;
    }
    if (file.size() != good)
        return Append::Whole; // not what this journal wrote: only a whole write is sure
    errno = 0;
    if (file.write(line) == line.size() && ::fsync(file.handle()) == 0) {
        m_changeBytes += line.size();
        m_bytesWritten += line.size();
        m_newBatches = change.newBatches;
        return Append::Done;
    }
    m_writeError = journalErrorText(errno, file.errorString());
    // Whatever part of the line reached the file goes again: a later line
    // after it would read as one with it.
    if (!file.resize(good) || ::fsync(file.handle()) != 0)
        m_tailUnsure = true;
    return Append::Failed;
}

VoteHandlerJournal::Written VoteHandlerJournal::writeChanges(const std::list<VoteHandlerHeldEvents> &held)
{
    const Change change = changes(held);
    if (change.line.isEmpty())
        return Written::Appended;
    // A whole write that found no room is tried again once the file grew by
    // the floor since: each try writes up to a copy's worth on a full disk.
    const qint64 good = m_wholeBytes + m_changeBytes;
    bool triedWhole = false;
    if (change.outweighs && (m_wholeFailedAt == 0 || good >= m_wholeFailedAt + kJournalFoldFloorBytes)) {
        if (writeWhole(held))
            return Written::Whole;
        triedWhole = true;
        m_wholeFailedAt = good;
    }
    if (append(change) == Append::Done)
        return Written::Appended;
    if (triedWhole)
        return Written::Not;
    return writeWhole(held) ? Written::Whole : Written::Not;
}

void VoteHandlerJournal::rememberWritten(const std::list<VoteHandlerHeldEvents> &held)
{
    m_voteBatch.clear();
    m_batchLabels.clear();
    for (const VoteHandlerHeldEvents &batch : held) {
        if (!journalHoldsAny(batch))
            continue;
        m_batchLabels[batch.journalId] =
            QJsonDocument(journalBatchLabels(batch, m_firstRefusalDelayMs)).toJson(QJsonDocument::Compact);
        for (const VoteHandlerQueueNode &node : batch.events) {
            if (journalKeeps(node))
                m_voteBatch.emplace(node.journalSeq, batch.journalId);
        }
    }
}

void VoteHandlerJournal::releaseLockWhenNoFiles()
{
    if (!m_written && m_claimed.isEmpty())
        m_lock.reset();
}

void VoteHandlerJournal::setAside(const QString &claim, const QString &fileName) const
{
    const QString aside = m_folder + QLatin1Char('/') + kJournalUnreadablePrefix
                          + QUuid::createUuid().toString(QUuid::WithoutBraces) + kJournalSuffix;
    if (QFile::rename(claim, aside)) {
        qCWarning(qxCategory).noquote() << "VoteHandler: a held clicker votes' file could not be read; kept as"
                                        << QFileInfo(aside).fileName() << "(was" << fileName + QLatin1Char(')');
        return;
    }
    // Never removed: its bytes may be the only copy of the votes.
    qCWarning(qxCategory).noquote() << "VoteHandler: a held clicker votes' file could not be read nor set aside; "
                                       "left as"
                                    << QFileInfo(claim).fileName() << "(was" << fileName + QLatin1Char(')');
}

std::list<VoteHandlerHeldEvents> VoteHandlerJournal::adopt(const QByteArray &sessionId)
{
    std::list<VoteHandlerHeldEvents> adopted;
    if (!enabled() || !QFileInfo(m_folder).isDir())
        return adopted;
    for (const QFileInfo &file : journalFiles(m_folder)) {
        const QString owner = journalFileOwner(file.fileName());
        if (owner == m_id)
            continue;
        // Held by its owner: a live uploader, here or in another copy of the
        // application, sends it itself.
        std::unique_ptr<QLockFile> ownerLock = journalTakeOwnerLock(m_folder, owner);
        if (!ownerLock)
            continue;
        if (!lockOwnFiles()) {
            qCWarning(qxCategory).noquote()
                << "VoteHandler: the held clicker votes left before wait for the next start:" << m_writeError;
            break; // nothing is claimed without it
        }
        const QString claim = claimPath(++m_claims);
        const bool claimed = QFile::rename(file.absoluteFilePath(), claim);
        ownerLock.reset();
        if (!claimed)
            continue; // another uploader claimed it first
        QFile in(claim);
        if (!in.open(QIODevice::ReadOnly)) {
            // Too many open files, say: left for the next start under a name
            // anyone may claim.
            qCWarning(qxCategory).noquote() << "VoteHandler: a held clicker votes' file could not be opened; left for "
                                               "the next start:"
                                            << in.errorString();
            QFile::rename(claim, m_folder + QLatin1Char('/') + kJournalHeldPrefix
                                     + QUuid::createUuid().toString(QUuid::WithoutBraces) + kJournalSuffix);
            continue;
        }
        QByteArray bytes;
        if (in.size() <= MAX_FILE_BYTES)
            bytes = in.readAll();
        in.close();
        Addresses addresses;
        std::list<VoteHandlerHeldEvents> held;
        TakenAnswers taken;
        int skipped = 0;
        if (!decode(bytes, addresses, held, &skipped, &taken)) {
            setAside(claim, file.fileName());
            continue;
        }
        if (skipped > 0)
            qCWarning(qxCategory).noquote()
                << QStringLiteral("VoteHandler: %1 lines of a held clicker votes' file could not be read; the rest "
                                  "of it is taken (was %2)")
                       .arg(skipped)
                       .arg(file.fileName());
        // A file of no known instructor is nobody's to send.
        // What it says the cloud took goes with it: a class's uploader takes
        // up only what is all of its class.
        const bool ours =
            addresses == m_addresses && !addresses.instructor.isEmpty()
            && (sessionId.isEmpty()
                || (std::all_of(held.begin(), held.end(),
                                [&](const VoteHandlerHeldEvents &batch) {
                                    return batch.context.sessionId == sessionId || batch.context.meetingId == sessionId;
                                })
                    && std::all_of(taken.begin(), taken.end(),
                                   [&](const auto &klass) { return klass.first == sessionId; })));
        if (!ours && !sessionId.isEmpty() && addresses == m_addresses) {
            for (const VoteHandlerHeldEvents &batch : held) {
                if (batch.context.sessionId != sessionId && batch.context.meetingId != sessionId)
                    continue;
                for (const VoteHandlerQueueNode &node : batch.events) {
                    if (const quint64 answer = VoteHandler::answerKey(node.event, batch.context))
                        m_answersLeft.push_back(answer);
                }
            }
        }
        if (!ours) {
            // Left for an uploader it belongs to, under a name anyone may claim.
            QFile::rename(claim, m_folder + QLatin1Char('/') + kJournalHeldPrefix
                                     + QUuid::createUuid().toString(QUuid::WithoutBraces) + kJournalSuffix);
            continue;
        }
        m_claimed << claim;
        for (const auto &[classSession, answers] : taken) {
            for (const auto &[answer, ms] : answers) {
                qint64 &latest = m_takenRead[classSession].try_emplace(answer, ms).first->second;
                latest = std::max(latest, ms);
            }
        }
        journalRefusedAtFirstDelay(held, m_firstRefusalDelayMs);
        // Named afresh in this uploader's own file.
        for (VoteHandlerHeldEvents &batch : held) {
            batch.journalId = 0;
            for (VoteHandlerQueueNode &node : batch.events)
                node.journalSeq = 0;
        }
        adopted.splice(adopted.end(), held);
    }
    releaseLockWhenNoFiles();
    return adopted;
}

QString VoteHandlerJournal::setAside(const VoteHandlerHeldEvents &held)
{
    if (!enabled() || !QDir().mkpath(m_folder))
        return QString();
    const QString name = kJournalRefusedPrefix + QUuid::createUuid().toString(QUuid::WithoutBraces) + kJournalSuffix;
    QSaveFile file(m_folder + QLatin1Char('/') + name);
    const QByteArray bytes = encode(m_addresses, {held}, m_firstRefusalDelayMs);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kJournalFileMode) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        qCWarning(qxCategory).noquote() << "VoteHandler: refused clicker votes not set aside:" << file.errorString();
        return QString();
    }
    journalSyncFolder(m_folder);
    return name;
}

bool VoteHandlerJournal::othersFiles() const
{
    if (!enabled())
        return false;
    const QFileInfoList files = journalFiles(m_folder);
    return std::any_of(files.begin(), files.end(),
                       [this](const QFileInfo &file) { return journalFileOwner(file.fileName()) != m_id; });
}

bool VoteHandlerJournal::anyFiles(const QString &folder)
{
    return !folder.isEmpty() && !journalFiles(folder).isEmpty();
}

bool VoteHandlerJournal::anyWaiting(const QString &folder)
{
    if (folder.isEmpty())
        return false;
    for (const QFileInfo &file : journalFiles(folder)) {
        if (journalTakeOwnerLock(folder, journalFileOwner(file.fileName())))
            return true;
    }
    return false;
}

QByteArray VoteHandlerJournal::encode(const Addresses &addresses, const std::list<VoteHandlerHeldEvents> &held,
                                      int firstRefusalDelayMs, const TakenAnswers &taken)
{
    QJsonArray batches;
    for (const VoteHandlerHeldEvents &batch : held) {
        QJsonArray events;
        for (const VoteHandlerQueueNode &node : batch.events) {
            if (journalKeeps(node))
                events.append(journalEvent(node));
        }
        if (events.isEmpty())
            continue;
        QJsonObject object = journalBatchLabels(batch, firstRefusalDelayMs);
        object.insert("events", events);
        if (batch.journalId != 0)
            object.insert("id", double(batch.journalId));
        batches.append(object);
    }
    QJsonObject root{{"version", kJournalVersion},
                     {"serverURL", QString::fromUtf8(addresses.serverURL)},
                     {"remoteServiceUrl", QString::fromUtf8(addresses.remoteServiceUrl)},
                     {"instructor", QString::fromUtf8(addresses.instructor)},
                     {"batches", batches}};
    // Only while other files may hold older answers: most files carry none.
    if (!taken.empty())
        root.insert("taken", journalTakenObject(taken));
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool VoteHandlerJournal::decode(const QByteArray &bytes, Addresses &addresses, std::list<VoteHandlerHeldEvents> &held,
                                int *skippedLines, TakenAnswers *taken)
{
    if (skippedLines)
        *skippedLines = 0;
    if (taken)
        taken->clear();
    if (bytes.isEmpty() || bytes.size() > MAX_FILE_BYTES)
        return false;
    const qsizetype firstEnd = bytes.indexOf('\n');
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(firstEnd < 0 ? bytes : bytes.left(firstEnd), &error);
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError || root.value("version").toInt() != kJournalVersion
        || !journalAllStrings(root, {"serverURL", "remoteServiceUrl"}) || !root.value("batches").isArray())
        return false;
    // Files written before they named the instructor have none.
    const QJsonValue instructor = root.value("instructor");
    if (!instructor.isUndefined() && !instructor.isString())
        return false;
    using Batches = std::list<VoteHandlerHeldEvents>;
    Batches read;
    std::unordered_map<quint64, Batches::iterator> batchNamed;
    // Where each named vote is, so a change costs what it names.
    std::unordered_map<quint64, std::pair<Batches::iterator, VoteHandlerEventList::iterator>> voteNamed;
    int count = 0;
    const auto leaves = [&](quint64 seq) {
        const auto named = voteNamed.find(seq);
        if (named == voteNamed.end())
            return;
        named->second.first->events.erase(named->second.second);
        voteNamed.erase(named);
        --count;
    };
    // False when the file would hold more than an uploader ever does.
    const auto readEvents = [&](const QJsonArray &events, Batches::iterator batch, bool strict) {
        for (const QJsonValue &event : events) {
            if (!strict && event.isDouble()) {
                // A vote the file holds, moved here (kept aside, say).
                const auto named = voteNamed.find(journalName(event));
                if (named == voteNamed.end())
                    continue; // in a line that did not read
                batch->events.splice(batch->events.end(), named->second.first->events, named->second.second);
                named->second.first = batch;
                continue;
            }
            VoteHandlerQueueNode node;
            if (!journalReadEvent(event.toObject(), node)) {
                if (strict)
                    return false;
                continue;
            }
            node.journalSeq = journalName(event.toObject().value("seq"));
            if (node.journalSeq != 0)
                leaves(node.journalSeq); // a vote is in one place
            if (++count > VoteHandler::MAX_HELD_EVENTS)
                return false;
            batch->events.push_back(node);
            if (node.journalSeq != 0)
                voteNamed[node.journalSeq] = {batch, std::prev(batch->events.end())};
        }
        return true;
    };
    for (const QJsonValue &value : root.value("batches").toArray()) {
        const QJsonObject object = value.toObject();
        VoteHandlerHeldEvents batch;
        if (!object.value("events").isArray() || !journalReadLabels(object, batch))
            return false;
        batch.journalId = journalName(object.value("id"));
        const Batches::iterator placed = read.insert(read.end(), std::move(batch));
        if (!readEvents(object.value("events").toArray(), placed, true))
            return false;
        if (placed->journalId != 0)
            batchNamed[placed->journalId] = placed;
    }
    // The changes after the first line, in order. A line cut off (the last
    // one, by a crash) is left unread; one that does not read before the
    // last (a cut line an earlier version wrote more after) is skipped, or
    // read from where a whole line starts within it.
    for (qsizetype start = firstEnd < 0 ? bytes.size() : firstEnd + 1; start < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            break;
        QJsonObject change;
        const bool readable = journalReadChange(bytes.mid(start, end - start), change);
        start = end + 1;
        if (!readable) {
            if (skippedLines)
                ++*skippedLines;
            continue;
        }
        for (const QJsonValue &seq : change.value("gone").toArray())
            leaves(journalName(seq));
        for (const QJsonValue &value : change.value("batches").toArray()) {
            const QJsonObject record = value.toObject();
            const quint64 id = journalName(record.value("id"));
            VoteHandlerHeldEvents labels;
            if (id == 0 || !journalReadLabels(record, labels))
                continue;
            const auto known = batchNamed.find(id);
            if (known != batchNamed.end()) {
                known->second->context = labels.context;
                known->second->remoteEvents = labels.remoteEvents;
                known->second->refusedSinceMs = labels.refusedSinceMs;
                known->second->refusedAlone = labels.refusedAlone;
                known->second->refusalDelayMs = labels.refusalDelayMs;
                continue;
            }
            const auto after = batchNamed.find(journalName(record.value("after")));
            const auto place = after == batchNamed.end() ? read.begin() : std::next(after->second);
            labels.journalId = id;
            batchNamed[id] = read.insert(place, std::move(labels));
        }
        for (const QJsonValue &value : change.value("votes").toArray()) {
            const QJsonObject record = value.toObject();
            const auto batch = batchNamed.find(journalName(record.value("batch")));
            if (batch == batchNamed.end() || !record.value("events").isArray())
                continue; // its batch was in a line that did not read: no labels to post them with
            if (!readEvents(record.value("events").toArray(), batch->second, false))
                return false;
        }
    }
    read.remove_if([](const VoteHandlerHeldEvents &batch) { return batch.events.empty(); });
    addresses.serverURL = root.value("serverURL").toString().toUtf8();
    addresses.remoteServiceUrl = root.value("remoteServiceUrl").toString().toUtf8();
    addresses.instructor = instructor.toString().toUtf8();
    held = std::move(read);
    if (taken)
        *taken = journalReadTaken(root.value("taken"));
    return true;
}
