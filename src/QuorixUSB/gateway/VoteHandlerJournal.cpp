#include "QuorixUSB/gateway/VoteHandlerJournal.h"

#include "util/qxlog.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QUuid>

#include <cstring>
#include <mutex>
#include <set>

namespace {

const QString kJournalHeldPrefix = QStringLiteral("held-");
const QString kJournalClaimedPrefix = QStringLiteral("claimed-");
const QString kJournalSuffix = QStringLiteral(".json");
constexpr int kJournalVersion = 1;

constexpr QFileDevice::Permissions kJournalFileMode = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kJournalFolderMode =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// Ids of the journals of this process's live uploaders: their files and
// claims are in use, any other was left by an uploader that ended.
std::mutex g_journalIdsLock;
std::set<QString> g_journalIds;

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

bool journalIdLive(const QString &id)
{
    std::lock_guard<std::mutex> lock(g_journalIdsLock);
    return g_journalIds.count(id) != 0;
}

// Files uploaders that ended left, oldest first. A live uploader of this
// process still sends what its file holds: taking it would send it twice.
QFileInfoList journalWaitingFiles(const QString &folder)
{
    QFileInfoList waiting;
    const QFileInfoList files = QDir(folder).entryInfoList({kJournalHeldPrefix + QLatin1Char('*') + kJournalSuffix,
                                                            kJournalClaimedPrefix + QLatin1Char('*') + kJournalSuffix},
                                                           QDir::Files, QDir::Time | QDir::Reversed);
    for (const QFileInfo &file : files) {
        if (!journalIdLive(journalFileOwner(file.fileName())))
            waiting << file;
    }
    return waiting;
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
    if (!enabled())
        return;
    m_path = m_folder + QLatin1Char('/') + kJournalHeldPrefix + m_id + kJournalSuffix;
    std::lock_guard<std::mutex> lock(g_journalIdsLock);
    g_journalIds.insert(m_id);
}

VoteHandlerJournal::~VoteHandlerJournal()
{
    std::lock_guard<std::mutex> lock(g_journalIdsLock);
    g_journalIds.erase(m_id);
}

QString VoteHandlerJournal::claimPath(int index) const
{
    return m_folder + QLatin1Char('/') + kJournalClaimedPrefix + m_id + QLatin1Char('-') + QString::number(index)
           + kJournalSuffix;
}

void VoteHandlerJournal::write(const std::list<VoteHandlerHeldEvents> &held)
{
    if (!enabled())
        return;
    if (held.empty()) {
        if (m_written && !QFile::remove(m_path))
            qCWarning(qxCategory) << "VoteHandler: the held clicker votes' file could not be removed";
        m_written = false;
    } else {
        if (!QDir().mkpath(m_folder) || !QFile::setPermissions(m_folder, kJournalFolderMode)) {
            qCWarning(qxCategory) << "VoteHandler: no folder for the held clicker votes";
            return;
        }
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
}

std::list<VoteHandlerHeldEvents> VoteHandlerJournal::adopt(const QByteArray &sessionId)
{
    std::list<VoteHandlerHeldEvents> adopted;
    if (!enabled())
        return adopted;
    for (const QFileInfo &file : journalWaitingFiles(m_folder)) {
        const QString claim = claimPath(++m_claims);
        if (!QFile::rename(file.absoluteFilePath(), claim))
            continue; // another uploader claimed it first
        QFile in(claim);
        QByteArray bytes;
        if (in.open(QIODevice::ReadOnly) && in.size() <= MAX_FILE_BYTES)
            bytes = in.readAll();
        in.close();
        Addresses addresses;
        std::list<VoteHandlerHeldEvents> held;
        if (!decode(bytes, addresses, held)) {
            qCWarning(qxCategory).noquote()
                << "VoteHandler: a held clicker votes' file could not be read; removed:" << file.fileName();
            QFile::remove(claim);
            continue;
        }
        const bool ours =
            addresses == m_addresses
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
    return adopted;
}

bool VoteHandlerJournal::anyWaiting(const QString &folder)
{
    return !folder.isEmpty() && !journalWaitingFiles(folder).isEmpty();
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
        batches.append(QJsonObject{
            {"context", journalContext(batch.context)}, {"remoteEvents", batch.remoteEvents}, {"events", events}});
    }
    const QJsonObject root{{"version", kJournalVersion},
                           {"serverURL", QString::fromUtf8(addresses.serverURL)},
                           {"remoteServiceUrl", QString::fromUtf8(addresses.remoteServiceUrl)},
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
    std::list<VoteHandlerHeldEvents> read;
    int count = 0;
    for (const QJsonValue &value : root.value("batches").toArray()) {
        const QJsonObject object = value.toObject();
        VoteHandlerHeldEvents batch;
        if (!object.value("remoteEvents").isBool() || !object.value("events").isArray()
            || !journalReadContext(object.value("context").toObject(), batch.context))
            return false;
        batch.remoteEvents = object.value("remoteEvents").toBool();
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
    held = std::move(read);
    return true;
}
