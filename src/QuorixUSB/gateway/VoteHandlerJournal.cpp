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
    const bool changed = m_written || !held.empty() || !m_claimed.isEmpty();
    if (held.empty()) {
        if (m_written && !QFile::remove(m_path))
            qCWarning(qxCategory) << "VoteHandler: the held clicker votes' file could not be removed";
        m_written = false;
    } else {
        // Without the lock another copy of the application would take the
        // file for one left behind and send it too.
        if (!lockOwnFiles())
            return;
        // Written beside the old file and renamed over it: a crash mid-write
        // leaves the previous state, never a cut-off file.
        QSaveFile file(m_path);
        const QByteArray bytes = encode(m_addresses, held);
        if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(kJournalFileMode)
            || file.write(bytes) != bytes.size() || !file.flush()) {
            qCWarning(qxCategory).noquote()
                << "VoteHandler: the held clicker votes were not written:" << file.errorString();
            file.cancelWriting();
            return;
        }
        if (!file.commit()) {
            qCWarning(qxCategory).noquote()
                << "VoteHandler: the held clicker votes were not written:" << file.errorString();
            return;
        }
        m_written = true;
    }
    // What was adopted is in this file now, or was delivered.
    for (const QString &claimed : std::as_const(m_claimed))
        QFile::remove(claimed);
    m_claimed.clear();
    if (changed)
        journalSyncFolder(m_folder);
    releaseLockWhenNoFiles();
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
        for (const VoteHandlerQueueNode &node : batch.events) {
            const QByteArray raw(reinterpret_cast<const char *>(&node.event), qsizetype(sizeof(QuorixEventData)));
            events.append(
                QJsonObject{{"questionType", int(node.questionType)}, {"event", QString::fromLatin1(raw.toBase64())}});
        }
        QJsonObject object{
            {"context", journalContext(batch.context)}, {"remoteEvents", batch.remoteEvents}, {"events", events}};
        // Only batches the cloud refused whole carry it; files without it read
        // as never refused.
        if (batch.refusedSinceMs != 0)
            object.insert("refusedSinceMs", double(batch.refusedSinceMs));
        if (batch.refusedAlone)
            object.insert("refusedAlone", true);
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
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(bytes, &error);
    const QJsonObject root = document.object();
    if (error.error != QJsonParseError::NoError || root.value("version").toInt() != kJournalVersion
        || !journalAllStrings(root, {"serverURL", "remoteServiceUrl"}) || !root.value("batches").isArray())
        return false;
    // Files written before they named the instructor have none.
    const QJsonValue instructor = root.value("instructor");
    if (!instructor.isUndefined() && !instructor.isString())
        return false;
    std::list<VoteHandlerHeldEvents> read;
    int count = 0;
    for (const QJsonValue &value : root.value("batches").toArray()) {
        const QJsonObject object = value.toObject();
        VoteHandlerHeldEvents batch;
        if (!object.value("remoteEvents").isBool() || !object.value("events").isArray()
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
        for (const QJsonValue &event : object.value("events").toArray()) {
            VoteHandlerQueueNode node;
            if (++count > VoteHandler::MAX_HELD_EVENTS || !journalReadEvent(event.toObject(), node))
                return false;
            batch.events.push_back(node);
        }
        if (!batch.events.empty())
            read.push_back(std::move(batch));
    }
    addresses.serverURL = root.value("serverURL").toString().toUtf8();
    addresses.remoteServiceUrl = root.value("remoteServiceUrl").toString().toUtf8();
    addresses.instructor = instructor.toString().toUtf8();
    held = std::move(read);
    return true;
}
