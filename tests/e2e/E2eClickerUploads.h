#pragma once
// What the clicker cases read of the uploads: the remotes a remote-batch
// post carried, and the uploader's warnings of a dropped vote.

#include "support/testcloud/TestCloudRequest.h"

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include <string>
#include <vector>

inline const QString kClickerVoteDropped =
    QStringLiteral("the cloud refused a clicker vote (HTTP 400); only it is dropped");

inline const QString kClickerVotesKeptAside =
    QStringLiteral("clicker votes alone (HTTP 400); they are kept aside and posted again");

// The votes the uploader's warnings say it kept aside, refused alone.
inline qsizetype e2eVotesKeptAside(const QString &log)
{
    qsizetype votes = 0;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        const qsizetype at = line.indexOf(kClickerVotesKeptAside);
        if (!line.startsWith(QLatin1String("Warning:")) || at < 0)
            continue;
        const QString before = line.left(at).trimmed();
        votes += before.mid(before.lastIndexOf(QLatin1Char(' ')) + 1).toInt();
    }
    return votes;
}

// The uploader's own warnings of a dropped vote in the log (the gateway's
// error callback repeats each on a line of its own).
inline qsizetype e2eDroppedVoteWarnings(const QString &log)
{
    qsizetype warnings = 0;
    for (const QString &line : log.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("Warning:")) && line.contains(kClickerVoteDropped))
            ++warnings;
    }
    return warnings;
}

// The remotes of the question's votes a remote-batch post carried, in order.
inline std::vector<std::string> e2ePostedRemotes(const testcloud::TestCloudRequest &post, const std::string &questionId)
{
    std::vector<std::string> remotes;
    const QJsonArray events =
        QJsonDocument::fromJson(QByteArray::fromStdString(post.body)).object().value("remoteEvents").toArray();
    for (const QJsonValue &value : events) {
        const QJsonObject event = value.toObject();
        if (event.value("questionId").toString().toStdString() == questionId)
            remotes.push_back(event.value("remoteIdentifier").toString().toStdString());
    }
    return remotes;
}
