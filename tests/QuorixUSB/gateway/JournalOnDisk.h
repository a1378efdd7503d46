#pragma once
// The uploader's journal files of a folder as a test reads them back: files
// that do not read or decode are left out, as the uploader sets them aside.

#include "QuorixUSB/gateway/VoteHandler.h"
#include "QuorixUSB/gateway/VoteHandlerJournal.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <cstdint>
#include <list>
#include <vector>

struct JournalOnDisk
{
    VoteHandlerJournal::Addresses addresses;
    std::list<VoteHandlerHeldEvents> held;
};

// In file-name order; `pattern` picks the files ("held-*.json"), the
// uploaders' locks beside them never match.
inline std::vector<JournalOnDisk> journalsOnDisk(const QString &folder,
                                                 const QString &pattern = QStringLiteral("*.json"))
{
    std::vector<JournalOnDisk> journals;
    for (const QString &name : QDir(folder).entryList({pattern}, QDir::Files)) {
        QFile file(folder + QLatin1Char('/') + name);
        JournalOnDisk journal;
        if (file.open(QIODevice::ReadOnly)
            && VoteHandlerJournal::decode(file.readAll(), journal.addresses, journal.held))
            journals.push_back(std::move(journal));
    }
    return journals;
}

// Every vote the files hold, in file order and in each file's order.
inline std::vector<VoteHandlerQueueNode> votesOnDisk(const QString &folder,
                                                     const QString &pattern = QStringLiteral("*.json"))
{
    std::vector<VoteHandlerQueueNode> votes;
    for (const JournalOnDisk &journal : journalsOnDisk(folder, pattern)) {
        for (const VoteHandlerHeldEvents &batch : journal.held)
            votes.insert(votes.end(), batch.events.begin(), batch.events.end());
    }
    return votes;
}

// The timestamps of those votes, in the same order.
inline std::vector<int64_t> stampsOnDisk(const QString &folder)
{
    std::vector<int64_t> stamps;
    for (const VoteHandlerQueueNode &node : votesOnDisk(folder))
        stamps.push_back(node.event.timestamp);
    return stamps;
}
