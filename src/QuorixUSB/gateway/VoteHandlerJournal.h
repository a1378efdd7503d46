#pragma once
// The clicker votes an uploader holds, kept on disk while the cloud cannot
// take them, so that a quit, a crash or a kill does not lose them: one file
// per uploader in a folder of the working folder, owner-only, replaced
// atomically at each change and removed once nothing is held. A later
// uploader of the same cloud addresses adopts the files uploaders that ended
// left (every one, or those of its class session): it claims each by
// renaming it, takes its batches, writes them into its own file and then
// removes the claimed ones. The file of an uploader still live in this
// process is never adopted: that uploader sends what it holds itself.
//
// Used only on its uploader's thread; the claims keep two uploaders, of this
// process or another, from adopting the same file.

#include "QuorixUSB/gateway/VoteHandler.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <list>

class VoteHandlerJournal
{
public:
    // The addresses the held batches go to; a journal is adopted only by an
    // uploader of the same ones.
    struct Addresses
    {
        QByteArray serverURL;
        QByteArray remoteServiceUrl;
        bool operator==(const Addresses &other) const
        {
            return serverURL == other.serverURL && remoteServiceUrl == other.remoteServiceUrl;
        }
    };

    // A file larger than this is not read: far above MAX_HELD_EVENTS events.
    static constexpr qint64 MAX_FILE_BYTES = 64LL * 1024 * 1024;

    // `folder` empty: nothing is kept on disk.
    VoteHandlerJournal(const QString &folder, const Addresses &addresses);
    ~VoteHandlerJournal();
    VoteHandlerJournal(const VoteHandlerJournal &) = delete;
    VoteHandlerJournal &operator=(const VoteHandlerJournal &) = delete;

    bool enabled() const { return !m_folder.isEmpty(); }
    // Whether this uploader's own file exists.
    bool written() const { return m_written; }

    // Replaces this uploader's file by `held`, or removes it when nothing is
    // held; files adopted before go once their batches are written here.
    void write(const std::list<VoteHandlerHeldEvents> &held);

    // Batches of the files uploaders that ended left for these addresses,
    // oldest file first; `sessionId` empty takes every session's.
    std::list<VoteHandlerHeldEvents> adopt(const QByteArray &sessionId);

    // Whether the folder holds files no live uploader of this process holds.
    static bool anyWaiting(const QString &folder);

    // The file's form; false when `bytes` is not one.
    static QByteArray encode(const Addresses &addresses, const std::list<VoteHandlerHeldEvents> &held);
    static bool decode(const QByteArray &bytes, Addresses &addresses, std::list<VoteHandlerHeldEvents> &held);

private:
    QString claimPath(int index) const;

    QString m_folder;
    Addresses m_addresses;
    QString m_id;   // of this uploader's files
    QString m_path; // this uploader's own file
    bool m_written = false;
    QStringList m_claimed; // adopted, removed once written here
    int m_claims = 0;
};
