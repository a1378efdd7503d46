#pragma once
// The votes the cloud's batches carried, as the uploader's tests compare
// them: a remote batch's by remote and time of casting, a text body's by
// time.

#include "QuorixUSB/gateway/ClickerUploadBody.h"
#include "support/testcloud/TestCloudRequest.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

// One vote as the cloud's remote batches carry it.
struct CastVote
{
    std::string remote;
    std::string time;
    bool operator==(const CastVote &other) const { return remote == other.remote && time == other.time; }
};

inline std::ostream &operator<<(std::ostream &out, const CastVote &vote)
{
    return out << vote.remote << '@' << vote.time;
}

inline std::vector<CastVote> votesTaken(const std::vector<testcloud::TestCloudRequest> &batches)
{
    std::vector<CastVote> votes;
    for (const testcloud::TestCloudRequest &batch : batches) {
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(batch.body)).object();
        for (const QJsonValue &e : body.value("remoteEvents").toArray()) {
            const QJsonObject event = e.toObject();
            votes.push_back({event.value("remoteIdentifier").toString().toStdString(),
                             event.value("eventTime").toString().toStdString()});
        }
    }
    return votes;
}

inline std::string remoteText(uint32_t remote)
{
    return ClickerUploadBody::remoteIdentifierText(remote).toStdString();
}

// Timestamps of the text bodies' events, in arrival order.
inline std::vector<int64_t> uploadedStamps(const std::vector<testcloud::TestCloudRequest> &uploads)
{
    std::vector<int64_t> stamps;
    for (const testcloud::TestCloudRequest &upload : uploads) {
        const QJsonObject body = QJsonDocument::fromJson(QByteArray::fromStdString(upload.body)).object();
        for (const QJsonValue &e : body.value("gatewayEvents").toArray())
            stamps.push_back(e.toObject().value("eventTimestamp").toString().toLongLong());
    }
    return stamps;
}
