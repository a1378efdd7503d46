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
QJsonObject journalBatchLabels(const VoteHandlerHeldEvents &batch)
{
    QJsonObject object{{"context", journalContext(batch.context)}, {"remoteEvents", batch.remoteEvents}};
    // Only batches the cloud refused whole carry it; files without it read
    // as never refused.
    if (batch.refusedSinceMs != 0)
        object.insert("refusedSinceMs", double(batch.refusedSinceMs));
    if (batch.refusedAlone)
        object.insert("refusedAlone", true);
    return object;
}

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
    return true;
}

// A name of the file (a vote's seq, a batch's id): a whole number above 0.
quint64 journalName(const QJsonValue &value)
{
    const double number = value.toDouble(-1);
    return number >= 1 && number < 9007199254740992.0 && number == double(quint64(number)) ? quint64(number) : 0;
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
    if (!QDir().mkpath(m_folder) || !QFile::setPermissions(m_folder, kJournalFolderMode)) {
        qCWarning(qxCategory) << "VoteHandler: no folder for the held clicker votes";
        return false;
    }
    std::unique_ptr<QLockFile> lock = journalLock(m_folder, m_id);
    if (!lock->tryLock(0)) {
        qCWarning(qxCategory) << "VoteHandler: the held clicker votes' lock could not be taken; nothing is kept";
        return false;
    }
    m_lock = std::move(lock);
    return true;
}

void VoteHandlerJournal::write(const std::list<VoteHandlerHeldEvents> &held)
{
    if (!enabled())
        return;
    const bool wasWritten = m_written;
    bool placed = false; // the folder's entries changed
    if (held.empty()) {
        if (m_written && !QFile::remove(m_path))
            qCWarning(qxCategory) << "VoteHandler: the held clicker votes' file could not be removed";
        m_written = false;
        m_voteBatch.clear();
        m_batchLabels.clear();
        placed = wasWritten;
    } else {
        // Without the lock another copy of the application would take the
        // file for one left behind and send it too.
        if (!lockOwnFiles())
            return;
        for (const VoteHandlerHeldEvents &batch : held) {
            if (batch.journalId == 0)
                batch.journalId = ++m_lastName;
            for (const VoteHandlerQueueNode &node : batch.events) {
                if (node.journalSeq == 0)
                    node.journalSeq = ++m_lastName;
            }
        }
        // The changes are appended while they stay smaller than the whole.
        const bool appended =
            m_written && m_changeBytes <= std::max<qint64>(m_wholeBytes, 1 << 20) && appendChanges(held);
        if (!appended) {
            if (!writeWhole(held))
                return;
            placed = true;
        }
        m_written = true;
        rememberWritten(held);
    }
    // What was adopted is in this file now, or was delivered.
    for (const QString &claimed : std::as_const(m_claimed))
        QFile::remove(claimed);
    placed = placed || !m_claimed.isEmpty();
    m_claimed.clear();
    if (placed)
        journalSyncFolder(m_folder);
    releaseLockWhenNoFiles();
}

bool VoteHandlerJournal::writeWhole(const std::list<VoteHandlerHeldEvents> &held)
{
    // Written beside the old file and renamed over it: a crash mid-write
    // leaves the previous state, never a cut-off file.
    QSaveFile file(m_path);
    const QByteArray bytes = encode(m_addresses, held) + '\n';
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kJournalFileMode) || file.write(bytes) != bytes.size()
        || !file.flush()) {
        qCWarning(qxCategory).noquote() << "VoteHandler: the held clicker votes were not written:"
                                        << file.errorString();
        file.cancelWriting();
        return false;
    }
    if (!file.commit()) {
        qCWarning(qxCategory).noquote() << "VoteHandler: the held clicker votes were not written:"
                                        << file.errorString();
        return false;
    }
    m_wholeBytes = bytes.size();
    m_changeBytes = 0;
    m_bytesWritten += bytes.size();
    return true;
}

bool VoteHandlerJournal::appendChanges(const std::list<VoteHandlerHeldEvents> &held)
{
    std::unordered_map<quint64, quint64> now; // vote -> batch
    for (const VoteHandlerHeldEvents &batch : held) {
        for (const VoteHandlerQueueNode &node : batch.events)
            now.emplace(node.journalSeq, batch.journalId);
    }
    QJsonArray gone;
    for (const auto &[seq, batchId] : m_voteBatch) {
        const auto found = now.find(seq);
        if (found == now.end() || found->second != batchId)
            gone.append(double(seq));
    }
    QJsonArray batches;
    QJsonArray votes;
    quint64 previous = 0;
    for (const VoteHandlerHeldEvents &batch : held) {
        const QJsonObject labels = journalBatchLabels(batch);
        const QByteArray labelBytes = QJsonDocument(labels).toJson(QJsonDocument::Compact);
        const auto known = m_batchLabels.find(batch.journalId);
        if (known == m_batchLabels.end() || known->second != labelBytes) {
            QJsonObject record = labels;
            record.insert("id", double(batch.journalId));
            // A new batch goes after the one before it here: batches are only
            // ever added, at the end or before a batch already written.
            if (known == m_batchLabels.end())
                record.insert("after", double(previous));
            batches.append(record);
        }
        QJsonArray added;
        for (const VoteHandlerQueueNode &node : batch.events) {
            const auto was = m_voteBatch.find(node.journalSeq);
            if (was == m_voteBatch.end() || was->second != batch.journalId)
                added.append(journalEvent(node));
        }
        if (!added.isEmpty())
            votes.append(QJsonObject{{"batch", double(batch.journalId)}, {"events", added}});
        previous = batch.journalId;
    }
    if (gone.isEmpty() && batches.isEmpty() && votes.isEmpty())
        return true;
    const QByteArray line = QJsonDocument(QJsonObject{{"gone", gone}, {"batches", batches}, {"votes", votes}})
                                .toJson(QJsonDocument::Compact)
                            + '\n';
    QFile file(m_path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(line) != line.size() || !file.flush()
        || ::fsync(file.handle()) != 0) {
        qCWarning(qxCategory).noquote() << "VoteHandler: the held clicker votes' changes were not written:"
                                        << file.errorString();
        return false;
    }
    m_changeBytes += line.size();
    m_bytesWritten += line.size();
    return true;
}

void VoteHandlerJournal::rememberWritten(const std::list<VoteHandlerHeldEvents> &held)
{
    m_voteBatch.clear();
    m_batchLabels.clear();
    for (const VoteHandlerHeldEvents &batch : held) {
        m_batchLabels[batch.journalId] = QJsonDocument(journalBatchLabels(batch)).toJson(QJsonDocument::Compact);
        for (const VoteHandlerQueueNode &node : batch.events)
            m_voteBatch.emplace(node.journalSeq, batch.journalId);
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
        if (!ownerLock || !lockOwnFiles())
            continue;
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
        if (!decode(bytes, addresses, held)) {
            setAside(claim, file.fileName());
            continue;
        }
        // A file of no known instructor is nobody's to send.
        const bool ours =
            addresses == m_addresses && !addresses.instructor.isEmpty()
            && (sessionId.isEmpty() || std::all_of(held.begin(), held.end(), [&](const VoteHandlerHeldEvents &batch) {
                    return batch.context.sessionId == sessionId;
                }));
        if (!ours) {
            // Left for an uploader it belongs to, under a name anyone may claim.
            QFile::rename(claim, m_folder + QLatin1Char('/') + kJournalHeldPrefix
                                     + QUuid::createUuid().toString(QUuid::WithoutBraces) + kJournalSuffix);
            continue;
        }
        m_claimed << claim;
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
    const QByteArray bytes = encode(m_addresses, {held});
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kJournalFileMode) || file.write(bytes) != bytes.size()
        || !file.commit()) {
        qCWarning(qxCategory).noquote() << "VoteHandler: refused clicker votes not set aside:" << file.errorString();
        return QString();
    }
    journalSyncFolder(m_folder);
    return name;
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

QByteArray VoteHandlerJournal::encode(const Addresses &addresses, const std::list<VoteHandlerHeldEvents> &held)
{
    QJsonArray batches;
    for (const VoteHandlerHeldEvents &batch : held) {
        QJsonArray events;
        for (const VoteHandlerQueueNode &node : batch.events)
            events.append(journalEvent(node));
        QJsonObject object = journalBatchLabels(batch);
        object.insert("events", events);
        if (batch.journalId != 0)
            object.insert("id", double(batch.journalId));
        batches.append(object);
    }
    const QJsonObject root{{"version", kJournalVersion},
                           {"serverURL", QString::fromUtf8(addresses.serverURL)},
                           {"remoteServiceUrl", QString::fromUtf8(addresses.remoteServiceUrl)},
                           {"instructor", QString::fromUtf8(addresses.instructor)},
                           {"batches", batches}};
    return QJsonDocument(root).toJson(QJsonDocument::Compact);
}

bool VoteHandlerJournal::decode(const QByteArray &bytes, Addresses &addresses, std::list<VoteHandlerHeldEvents> &held)
{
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
    std::list<VoteHandlerHeldEvents> read;
    std::unordered_map<quint64, std::list<VoteHandlerHeldEvents>::iterator> batchNamed;
    int count = 0;
    const auto readEvents = [&](const QJsonArray &events, VoteHandlerHeldEvents &batch) {
        for (const QJsonValue &event : events) {
            VoteHandlerQueueNode node;
            if (++count > VoteHandler::MAX_HELD_EVENTS || !journalReadEvent(event.toObject(), node))
                return false;
            node.journalSeq = journalName(event.toObject().value("seq"));
            batch.events.push_back(node);
        }
        return true;
    };
    for (const QJsonValue &value : root.value("batches").toArray()) {
        const QJsonObject object = value.toObject();
        VoteHandlerHeldEvents batch;
        if (!object.value("events").isArray() || !journalReadLabels(object, batch)
            || !readEvents(object.value("events").toArray(), batch))
            return false;
        batch.journalId = journalName(object.value("id"));
        read.push_back(std::move(batch));
        if (read.back().journalId != 0)
            batchNamed[read.back().journalId] = std::prev(read.end());
    }
    // The changes after the first line, in order; a line cut off (the last
    // one, by a crash) and whatever follows it are left unread.
    for (qsizetype start = firstEnd < 0 ? bytes.size() : firstEnd + 1; start < bytes.size();) {
        const qsizetype end = bytes.indexOf('\n', start);
        if (end < 0)
            break;
        const QJsonDocument line = QJsonDocument::fromJson(bytes.mid(start, end - start), &error);
        start = end + 1;
        const QJsonObject change = line.object();
        if (error.error != QJsonParseError::NoError || !change.value("gone").isArray()
            || !change.value("batches").isArray() || !change.value("votes").isArray())
            return false;
        std::unordered_map<quint64, bool> gone;
        for (const QJsonValue &seq : change.value("gone").toArray())
            gone[journalName(seq)] = true;
        for (VoteHandlerHeldEvents &batch : read) {
            batch.events.remove_if([&](const VoteHandlerQueueNode &node) {
                const bool leaves = node.journalSeq != 0 && gone.count(node.journalSeq) != 0;
                count -= leaves ? 1 : 0;
                return leaves;
            });
        }
        for (const QJsonValue &value : change.value("batches").toArray()) {
            const QJsonObject record = value.toObject();
            const quint64 id = journalName(record.value("id"));
            VoteHandlerHeldEvents labels;
            if (id == 0 || !journalReadLabels(record, labels))
                return false;
            const auto known = batchNamed.find(id);
            if (known != batchNamed.end()) {
                known->second->context = labels.context;
                known->second->remoteEvents = labels.remoteEvents;
                known->second->refusedSinceMs = labels.refusedSinceMs;
                known->second->refusedAlone = labels.refusedAlone;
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
            if (batch == batchNamed.end() || !record.value("events").isArray()
                || !readEvents(record.value("events").toArray(), *batch->second))
                return false;
        }
    }
    read.remove_if([](const VoteHandlerHeldEvents &batch) { return batch.events.empty(); });
    addresses.serverURL = root.value("serverURL").toString().toUtf8();
    addresses.remoteServiceUrl = root.value("remoteServiceUrl").toString().toUtf8();
    addresses.instructor = instructor.toString().toUtf8();
    held = std::move(read);
    return true;
}
