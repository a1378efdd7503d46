#pragma once
// The clicker votes an uploader holds, kept on disk while the cloud cannot
// take them, so that a quit, a crash or a kill does not lose them: one file
// per uploader in a folder of the working folder, owner-only, removed once
// nothing is held. Its first line is the whole of what was held (written
// beside the old file and renamed over it); each later change appends one
// line of what changed (votes gone, votes and batches added, votes moved to
// another batch by name, a batch's labels), synced, so a write costs what
// changed, not what is held. Once the file outweighs what it holds (changes
// piled up, or votes gone since the first line) it is written whole again,
// so it shrinks as votes go out.
//
// A failed write never spoils what the file held: an append cut part way is
// cut back off, and when even that fails the next write is a whole one, so no
// line ever follows a cut one. A whole write needs room for a second copy: on
// a disk too full for it the change is appended instead, so what fits in a
// line is still written. What could not be written stays in memory and goes
// with the next write. A line cut off by a crash is left unread: the file
// then says what the line before said; a line that does not read before the
// last (a cut line of an earlier version, another hand's) is skipped, the
// lines after it read. A batch a line adds is named again, with its labels,
// in the next line, so the votes later lines add to it read without it.
//
// A vote whose remote's later answer the cloud took is left out of the file:
// the next run never posts it. While other files hold older answers of its
// class, a class's file also keeps which of those the cloud took (a file of
// no vote may keep only that), so whoever takes those files up posts none.
//
// A later uploader of the same cloud addresses and instructor adopts the
// files uploaders that ended left (every one, or those of its class
// session): it claims each by renaming it, takes its batches, writes them
// into its own file and then removes the claimed ones.
//
// Each uploader holds a lock beside its files for as long as it may have
// any, and a file is claimed only under its owner's lock: the files of an
// uploader still live, in this process or another copy of the application,
// are never adopted; that uploader sends what it holds itself. A file that
// names no instructor (written before files named one) belongs to nobody
// known and is left alone.
//
// Used only on its uploader's thread; the claims keep two uploaders, of this
// process or another, from adopting the same file.

#include "QuorixUSB/gateway/VoteHandler.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <list>
#include <map>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

class QLockFile;

class VoteHandlerJournal
{
public:
    // The addresses the held batches go to and the instructor whose votes
    // they are; a journal is adopted only by an uploader of the same ones.
    struct Addresses
    {
        QByteArray serverURL;
        QByteArray remoteServiceUrl;
        QByteArray instructor; // empty: nobody known
        bool operator==(const Addresses &other) const
        {
            return serverURL == other.serverURL && remoteServiceUrl == other.remoteServiceUrl
                   && instructor == other.instructor;
        }
    };

    // Per class session, the answers the cloud took (an answer's key, as
    // VoteHandler::answerKey gives it, to the cast time in ms of the latest
    // of it taken): a vote of such an answer cast before is never posted.
    using TakenAnswers = std::map<QByteArray, std::map<quint64, qint64>>;

    // A file larger than this is not read: far above MAX_HELD_EVENTS events.
    static constexpr qint64 MAX_FILE_BYTES = 64LL * 1024 * 1024;

    // `folder` empty: nothing is kept on disk.
    VoteHandlerJournal(const QString &folder, const Addresses &addresses);
    ~VoteHandlerJournal();
    VoteHandlerJournal(const VoteHandlerJournal &) = delete;
    VoteHandlerJournal &operator=(const VoteHandlerJournal &) = delete;

    bool enabled() const { return !m_folder.isEmpty(); }
    // Whether this uploader keeps a file: it has one, or its last write
    // failed and the next one tries again.
    bool written() const { return m_written || m_behind; }

    // Brings this uploader's file in line with `held`, or removes it when
    // nothing is held; files adopted before go once their batches are
    // written here. Names the votes and batches it writes the first time.
    // False when the file could not be written: it still says what it said
    // before, and the next write brings it in line.
    bool write(const std::list<VoteHandlerHeldEvents> &held);

    // The first delay of its uploader's back-off of refused votes.
    void setFirstRefusalDelay(int delayMs) { m_firstRefusalDelayMs = delayMs; }

    // What the cloud took of classes whose older votes other files may
    // hold: the file keeps it beside the votes (and is kept for it, holding
    // no vote) from the next write on, until it is set empty.
    void setTakenAnswers(const TakenAnswers &taken) { m_taken = taken; }
    const TakenAnswers &takenAnswers() const { return m_taken; }
    // The answers (VoteHandler::answerKey) of class session `sessionId` that
    // the files adopt() left for others hold.
    const std::vector<quint64> &answersLeft() const { return m_answersLeft; }
    // What the files adopt() took up said the cloud took; emptied by the call.
    TakenAnswers takeTakenRead() { return std::exchange(m_takenRead, {}); }
    // Whether the folder holds held votes' files other than this journal's.
    bool othersFiles() const;

    // This uploader's own file, where write() puts it.
    const QString &filePath() const { return m_path; }

    // Bytes this journal has written to its own file.
    qint64 bytesWritten() const { return m_bytesWritten; }

    // Batches of the files uploaders that ended left for these addresses and
    // instructor, oldest file first: those whose votes are all of class
    // session `sessionId` (their session, or the meeting their question ran
    // in, is it); `sessionId` empty takes every session's.
    std::list<VoteHandlerHeldEvents> adopt(const QByteArray &sessionId);

    // Keeps `held`, which the cloud has refused for long, in a file of its own
    // name that no uploader adopts; the file's name, empty when it could not
    // be written.
    QString setAside(const VoteHandlerHeldEvents &held);

    // Whether the folder holds files no live uploader holds.
    static bool anyWaiting(const QString &folder);
    // Whether the folder holds held votes' files at all; takes no lock, so
    // it never keeps an uploader from claiming one.
    static bool anyFiles(const QString &folder);

    // The file's form; false when `bytes` is not one. `skippedLines`, when
    // given, counts the lines before the last that could not be read.
    // A refused batch's delay is written only past `firstRefusalDelayMs`,
    // the first of its uploader's back-off; adopt() reads a refused batch
    // without one as at that delay.
    static QByteArray encode(const Addresses &addresses, const std::list<VoteHandlerHeldEvents> &held,
                             int firstRefusalDelayMs = VoteHandler::RETRY_DELAY_FIRST_MS,
                             const TakenAnswers &taken = {});
    static bool decode(const QByteArray &bytes, Addresses &addresses, std::list<VoteHandlerHeldEvents> &held,
                       int *skippedLines = nullptr, TakenAnswers *taken = nullptr);

private:
    QString claimPath(int index) const;
    // What changed since the last write, as one line.
    struct Change
    {
        QByteArray line;                 // empty: nothing changed
        bool outweighs = false;          // with it the file would outweigh what it holds
        std::vector<quint64> newBatches; // named again in the next line
    };
    enum class Append { Done, Whole, Failed };
    // The whole of `held` as the file's first line, replacing the file.
    bool writeWhole(const std::list<VoteHandlerHeldEvents> &held);
    Change changes(const std::list<VoteHandlerHeldEvents> &held) const;
    // `change` appended; Whole when the file's end is not what this journal
    // wrote, Failed when it could not be appended.
    Append append(const Change &change);
    // Appended while the file stays in proportion to what it holds, else
    // whole; each falls back to the other.
    enum class Written { Not, Appended, Whole };
    Written writeChanges(const std::list<VoteHandlerHeldEvents> &held);
    // A write failed (m_writeError says why) or came through again: told at
    // the first failure, and again while it lasts only when the error changed
    // or the votes kept only in memory more than doubled, so a full disk
    // through a long outage costs the log a few lines.
    void tellNotWritten(const std::list<VoteHandlerHeldEvents> &held);
    void tellWrittenAgain();
    void rememberWritten(const std::list<VoteHandlerHeldEvents> &held);
    // Takes this uploader's lock unless it holds it; false when it cannot.
    bool lockOwnFiles();
    void releaseLockWhenNoFiles();
    // A file adopt() cannot read, kept under a name nobody adopts.
    void setAside(const QString &claim, const QString &fileName) const;

    QString m_folder;
    Addresses m_addresses;
    QString m_id;   // of this uploader's files
    QString m_path; // this uploader's own file
    bool m_written = false;
    bool m_behind = false;  // the last write to the file failed
    bool m_failing = false; // the last write failed, its lock's among them
    QString m_toldError;    // what the log was told of the failing writes
    int m_toldUnwritten = 0;
    bool m_tailUnsure = false; // a failed append may have left part of a line
    QString m_writeError;      // of the last failed write
    QStringList m_claimed;     // adopted, removed once written here
    int m_claims = 0;
    std::unique_ptr<QLockFile> m_lock; // held while this uploader may have files
    // What the file says now: each vote's batch, each batch's labels.
    std::unordered_map<quint64, quint64> m_voteBatch;
    std::unordered_map<quint64, QByteArray> m_batchLabels;
    quint64 m_lastName = 0;            // of the votes and batches named so far
    qint64 m_wholeBytes = 0;           // of the first line
    qint64 m_changeBytes = 0;          // appended since
    qint64 m_wholeFailedAt = 0;        // file bytes when a whole write for its size found no room
    std::vector<quint64> m_newBatches; // of the last line, named again in the next
    qint64 m_bytesWritten = 0;         // in all
    int m_firstRefusalDelayMs = VoteHandler::RETRY_DELAY_FIRST_MS;
    TakenAnswers m_taken;        // to keep in the file
    TakenAnswers m_takenWritten; // what the file keeps
    TakenAnswers m_takenRead;    // of the files adopted
    std::vector<quint64> m_answersLeft;
};
