#pragma once

#include "QuorixUSB/gateway/ClickerUploadBody.h"
#include "QuorixUSB/gateway/GatewayThread.h"
#include "QuorixUSB/gateway/UploaderServices.h"
#include "QuorixUSB/station/quorix_station.h"
#include "util/clsSharedSnapshot.h"
#include "util/clsThreadHandOff.h"

#include <QByteArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QMutex>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslError>
#include <QString>
#include <QUrl>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <mutex>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

class QEventLoop;
class QNetworkAccessManager;
class QTimer;
class VoteHandlerJournal;

// The class session, activity and question as the gateway last set them;
// never changed once published: a change publishes a new one, and every vote
// queued keeps the one current when the base handed it over.
struct VoteHandlerSessionSnapshot
{
    ClickerUploadBody::Context context; // its question type and upload token are the batch's
    bool remoteEvents = false;
    // Since when the class has been asking the cloud for its meeting's
    // attendance; unset while it is not. Asks that overlap count from the
    // first of them.
    std::chrono::steady_clock::time_point attendanceAskedAt{};
    // Asks begun and not yet ended.
    int attendanceAsksOpen = 0;
};
using VoteHandlerSessionRef = std::shared_ptr<const VoteHandlerSessionSnapshot>;

// One station event waiting for upload, with the question type and the
// session context it was queued under (the context only while it is queued:
// a held batch carries its own).
struct VoteHandlerQueueNode
{
    QuorixEventData event;
    quint16 questionType = 0;
    VoteHandlerSessionRef session{};
    // Its name in its uploader's file, given by the journal when it first
    // writes it (0: not yet); the file's later lines name it by this.
    mutable quint64 journalSeq = 0;
    // The cloud took its remote's later answer to the same question: it is
    // never posted again, and the file no longer holds it.
    mutable bool laterAnswerTaken = false;
};
using VoteHandlerEventList = std::list<VoteHandlerQueueNode>;

// The bearer token an uploader sends and the instructor it belongs to,
// published together: an uploader never takes one instructor's token for
// another's votes.
struct VoteHandlerCredentials
{
    QByteArray token;      // empty: nobody is signed in
    QByteArray instructor; // empty: not known (yet)
    bool operator==(const VoteHandlerCredentials &other) const
    {
        return token == other.token && instructor == other.instructor;
    }
};

// Events collected under one session context, waiting to be delivered. They
// keep the ids and body form of the moment they were collected, however long
// an outage holds them.
struct VoteHandlerHeldEvents
{
    ClickerUploadBody::Context context;
    bool remoteEvents = false;
    VoteHandlerEventList events;
    // Since when (ms since the epoch) the cloud has refused these events
    // whole; 0 while it has not.
    qint64 refusedSinceMs = 0;
    // Refused whole or kept aside: not tried again before this, with its own
    // back-off, whose delay the file keeps with the votes (a restart goes on
    // from it); 0 while they were not refused.
    std::chrono::steady_clock::time_point notBefore{};
    int refusalDelayMs = 0;
    // The first this many events were each refused alone in an earlier
    // round and are still held: the next round posts them alone first and
    // splits only those behind them; it never drops one for it. Kept right by
    // whatever changes the batch's front; 0 (a split of all) is always safe,
    // so the file does not keep it.
    int refusedAloneAhead = 0;
    // When the round that first found them ran.
    std::chrono::steady_clock::time_point refusedAloneFoundAt{};
    // Votes the cloud refused alone in a round in which it took others, kept
    // aside: nothing waits behind them and they wait for nothing; tried again
    // with their own back-off (notBefore, refusalDelayMs), together and then
    // each alone.
    bool refusedAlone = false;
    // The refusal (its HTTP status) the log last told of these votes; 0
    // after another failure. A post the cloud refuses so again is not told
    // again: a retry costs the log a line only when its answer changes.
    int toldRefusal = 0;
    // Its name in its uploader's file, as journalSeq is a vote's.
    mutable quint64 journalId = 0;
};

// The per-session uploader of clicker answers: the station callback queues
// student events from the reader thread; this thread collects them at most
// every 0.1 s (at once when 2000 are waiting) and posts them in batches of
// at most 2000, as the text body to the clicker-session endpoint or as the
// remote-events JSON body with the instructor's bearer token. Multiple-choice
// batches also go to the active toolbar as local clicker votes.
//
// A batch the cloud cannot take (no connection, time-out, server error) is
// kept, in order, and tried again with a growing delay until it is delivered;
// later events wait behind it. Each failed attempt still reaches the gateway's
// error callback and the log, but for a refusal already told of the same
// votes: a retry the cloud answers as before is not told again. Refused
// credentials (401, 403) are held the same way, and
// tried again with the bearer token the application has published by then
// (at once when it publishes a new one); the application is told of each
// refused round and of the first delivery after. The bearer goes only with
// the votes of the instructor it belongs to (keepHeldVotesIn): while nobody
// is signed in, or the token's instructor is not known yet, the remote-events
// batches wait for the next token; while another instructor is signed in a
// running uploader waits too, and a stopped one leaves what it holds in its
// file for its own instructor's next sign-in and ends. A batch the cloud refuses
// outright (any other 4xx but 408 and 429, tried once) is split in halves,
// the first half resolved before the second goes, so the votes reach the
// cloud in the order they were taken. A refusal names no vote and the
// cloud's answers may change at any moment, so no refusal drops a vote: the
// votes refused alone in a round in which the cloud took others are kept
// aside, out of the way of the votes behind them, and posted again with a
// back-off of their own (RETRY_DELAY_FIRST_MS doubling to RETRY_DELAY_MAX_MS;
// they go on from the delay their batch had reached, and no take of the
// votes beside them resets it) while their class runs, once more at its end,
// and until REFUSED_KEPT_AFTER_STOP_MS after it; then, still refused, they
// are set aside in a file of their own and told, and the uploader ends. A
// batch of which the cloud takes nothing is refused whole: it is held with a
// back-off of its own, and after REFUSED_SET_ASIDE_AFTER_MS of refusals (or
// REFUSED_KEPT_AFTER_STOP_MS after its class ended) it is set aside in a file
// of its own. A refused vote, alone or beside others, holds no vote back:
// new votes never join a batch refused whole or kept aside, and whatever
// came after it, of its question or another, goes at the next round. A
// refused vote is never posted after its remote's later answer to the same
// question was taken: the cloud keeps the answer that arrives last. Batches
// refused whole at the same delay join up to a post's worth, so a refusal of
// every post while votes keep coming holds a batch for each step of the
// back-off, not one for each collection; the next round of such a batch
// posts it whole once, then the votes known refused alone each alone and
// those that joined it together; an unchanged batch refused whole is probed
// with a few posts a round after its first, and is split whole again every
// REFUSED_ALONE_KEPT_MS. At most MAX_HELD_EVENTS are held: past that the
// oldest go, with a warning and the error callback. While the class asks the
// cloud for its meeting's attendance, that meeting's votes without one wait
// for the answer (at most ATTENDANCE_WAIT_MS, never once stopped) and go with
// what it gave.
//
// What a truly refused vote costs, in a batch of n (L = ceil(log2 n)): at
// most L + 1 posts carry it in the round that finds it; then each try of the
// votes kept aside (k of them, K = ceil(log2 k)) costs at most 1 + 2K posts
// in all, one post when it is the only one; the tries come at its back-off
// (1, 2, 4, ... up to 30 s) while its class runs, once at the class end and
// at the same back-off until REFUSED_KEPT_AFTER_STOP_MS after it, and never
// after that.
//
// Created and started by the gateway on the application's thread; after
// shutdown it delivers what it still holds, then deletes itself once its
// thread has finished. Quitting the application ends every live uploader
// together, under one deadline (QUIT_WAIT_MS): what each holds, with what the
// station queued, is put on disk first, then the gateway closes the station
// and each gives what it holds one last round of attempts; what that does
// not deliver (with what the station queued before it closed) is kept in the
// file and reported. Each vote keeps the session context
// of the moment the station queued it; nothing is queued once the thread has
// ended (a vote that comes later is reported lost and counted).
class VoteHandler : public GatewayThread
{
    Q_OBJECT

public:
    using ClickerMessageCallback = void (*)(const char *text);
    // The instructor's bearer token with whose it is: the application's
    // thread publishes each new one, the uploader reads the latest for every
    // attempt.
    using AccessToken = clsSharedSnapshot<VoteHandlerCredentials>;

    static constexpr int HTTP_REQ_TIMEOUT_VALUE = 30000; // ms per attempt
    static constexpr int SEND_ATTEMPTS = 3;
    static constexpr int WAKE_THRESHOLD = 2000;
    static constexpr int BATCH_LIMIT = 2000;
    static constexpr double WAIT_INTERVAL_SECONDS = 0.1;
    // How long quitting the application gives the last batch: no attempt
    // runs past it.
    static constexpr int QUIT_WAIT_MS = 5000;
    // What the application's thread waits beyond that for the uploader to
    // report what it could not deliver and end.
    static constexpr int QUIT_REPORT_GRACE_MS = 1000;
    // An attempt in flight looks at least this often whether a quit has cut
    // its time short.
    static constexpr int QUIT_CHECK_MS = 250;
    // Delay before a failed batch is tried again, doubled after each failed
    // round up to the maximum.
    static constexpr int RETRY_DELAY_FIRST_MS = 1000;
    static constexpr int RETRY_DELAY_MAX_MS = 30000;
    // Events held while the cloud cannot be reached: far above a class's
    // worth of clicker votes (about 18 MB).
    static constexpr int MAX_HELD_EVENTS = 100000;
    // A post that failed, or has waited this long for its answer, puts what
    // is held (the batch in flight and what the station queued meanwhile)
    // on disk, so a kill or a power loss during an outage loses nothing.
    static constexpr int JOURNAL_AFTER_MS = 1000;
    // Posts a refused batch may cost: this, plus two for each halving level
    // of the batch for every vote found refused alone and one more (the
    // split's budget, VoteRefusalSplit::postBudget).
    static constexpr int REFUSAL_POSTS_BASE = 2;
    // A batch the cloud has refused whole for this long is set aside on disk
    // under a name of its own (never sent again by itself), not dropped.
    static constexpr qint64 REFUSED_SET_ASIDE_AFTER_MS = 24LL * 60 * 60 * 1000;
    // What a round refused whole found of its votes is trusted this long;
    // then the batch is split whole again, so a cloud that takes most of it
    // again but refuses one is found within this, not only once it takes all.
    static constexpr qint64 REFUSED_ALONE_KEPT_MS = 10LL * 60 * 1000;
    // How long after its class ended (the stop) a vote the cloud still
    // refuses is posted again before it is set aside: a refusal that comes
    // and goes at the class end still lets the votes through.
    static constexpr qint64 REFUSED_KEPT_AFTER_STOP_MS = 60LL * 1000;
    // Longest a vote without an attendance waits while the class asks the
    // cloud for it: an answer that never comes holds no vote for good.
    static constexpr int ATTENDANCE_WAIT_MS = 10000;

    VoteHandler(int sessionType, const char *sessionId, const char *sessionOther, const char *serverURL,
                const char *remoteServiceUrl, const char *accessToken, ClickerMessageCallback clickerMessageCallback,
                const char *clientType, const char *clientTag, bool flag1, bool flag2);
    ~VoteHandler() override;

    // Uploaders not yet deleted, including those still draining after a stop.
    static int liveUploaders();
    // Events all live uploaders hold, not yet delivered.
    static int heldInAllUploaders();
    // Events not yet delivered in all live uploaders: held (those in flight
    // among them) and still queued by the station.
    static int undeliveredInAllUploaders();

    static void setDebugLevel(int level);
    static int debugLevel();

    // Starts the thread, with the caller's priority.
    void start();
    // Wakes the thread and asks it to end once it has posted what it holds;
    // does not wait.
    void shutdown();
    bool stopRequested() const { return m_stopRequests.load() != 0; }

    // The context of the running poll or quiz.
    // The attendance of the running question's meeting, learnt after the
    // question started: later votes carry it, and so do the votes of that
    // meeting held or queued without one.
    void setAttendanceId(const char *attendanceId);
    // The class began (true) or ended (false) an ask of the cloud for its
    // meeting's attendance: while any ask is open the votes of that meeting
    // without one wait for it, rather than going without, at most
    // ATTENDANCE_WAIT_MS from the first of the overlapping asks, however
    // often the class asks again meanwhile.
    void setAttendanceAsked(bool asked);
    void setQuestionInfo(const char *courseId, const char *meetingId, const char *activityId, const char *attendanceId,
                         const char *questionId, const QMap<int, QString> &quizQuestionMap, const char *sessionId,
                         bool useRemoteEventsApi);
    // Session type and id, under the session lock.
    void setSessionType(int sessionType);
    void setSessionTypeAndId(int sessionType, const char *sessionId);
    int sessionType() const;
    QByteArray sessionId() const;

    // From the station's reader thread: copies the event into the queue with
    // the session context of now, and wakes the thread once WAKE_THRESHOLD
    // events wait. Once the uploader has ended, the event is reported lost.
    void queueStationEvent(const QuorixEventData &event, quint16 questionType);
    // The answer (remote and question) a vote is; 0 when it is none. The
    // same in every run: files keep it.
    static quint64 answerKey(const QuorixEventData &event, const ClickerUploadBody::Context &context);
    // Events queued after the uploader had ended, in all uploaders.
    static int lostAfterEndInAllUploaders();
    // Class session `classSession` ended for good (its end was taken, or it
    // was not resumed): the votes of it that uploaders holding what earlier
    // runs left still find refused are set aside REFUSED_KEPT_AFTER_STOP_MS
    // from now. Until then they are held, and go to the class's uploader
    // when it runs again. Any thread.
    static void classEndedForGood(const QByteArray &classSession);
    // A question of class session `classSession` of course `courseId` runs:
    // the course's earlier classes ended for good then, as above.
    static void classRunsInCourse(const QByteArray &courseId, const QByteArray &classSession);
    // Wakes the thread so that it posts what is queued at once.
    void wakeQueue();
    int queuedCount() const;
    // Events collected and not yet delivered (uploader thread's count).
    int heldCount() const { return m_heldCount.load(); }

    QUrl uploadUrl() const { return m_uploadUrl; }

    // From now on the bearer token and its instructor are read from `source`
    // (shared with the gateway, which publishes what the application hands
    // it); before start().
    void followAccessToken(std::shared_ptr<AccessToken> source);
    // Keeps what the cloud cannot take in a file of `folder`, as votes of
    // `instructor`, and first takes up what other uploaders of the same
    // addresses and instructor left there: those of this uploader's class
    // session, or with `allSessions` every one. Before start().
    void keepHeldVotesIn(const QString &folder, const QString &instructor, bool allSessions);

    // The request signer and the answer sink, from the gateway; before start().
    void useServices(API_UploaderServices services) { m_services = std::move(services); }

    // Tests shorten the intervals; set before start().
    void setWaitInterval(double seconds);
    void setRequestTimeout(int ms) { m_requestTimeoutMs = ms; }
    void setQuitWait(int ms) { m_quitWaitMs = ms; }
    void setRetryDelays(int firstMs, int maxMs);
    void setMaxHeldEvents(int count) { m_maxHeldEvents = count; }
    void setJournalAfter(int ms) { m_journalAfterMs = ms; }
    void setRefusedSetAsideAfter(qint64 ms) { m_refusedSetAsideAfterMs = ms; }
    void setRefusedAloneKept(qint64 ms) { m_refusedAloneKeptMs = ms; }
    void setRefusedKeptAfterStop(qint64 ms) { m_refusedKeptAfterStopMs = ms; }
    void setAttendanceWait(int ms) { m_attendanceWaitMs = ms; }

    // Posts a batch of `count` refused events may cost while `refusedAlone`
    // of them were found refused alone, dropped yet or not: REFUSAL_POSTS_BASE
    // + 2 * ceil(log2 count) * (refusedAlone + 1), never more than 2 * count
    // - 1 (every part of the split posted once). Splitting to find each
    // refused vote costs at most two posts per halving level, so the budget
    // ends only a split whose refusals follow no vote.
    static int refusalPostBudget(int count, int refusedAlone);

    // Upload bodies of one event.
    static QString toJSON(const QuorixEventData &event, const QString &questionId);
    static QJsonObject toRemoteEventJson(const QuorixEventData &event, const QString &questionId,
                                         const QMap<int, QString> &quizQuestionMap = {});
    static QJsonObject convertToOtherEvent(int eventNumber, const QString &eventTime, const QString &questionId,
                                           const QString &remoteIdentifier, const QString &value);
    static QString convertVoteOnButtonInputEvent(const QString &keyText);
    // Both bodies of the first `count` pending events, which are removed.
    static ClickerUploadBody takeUploadBodies(VoteHandlerEventList &pending, int count,
                                              const ClickerUploadBody::Context &context);
    // Both bodies of every event of the batch; `logged` false leaves their
    // conversion out of the log (a retry already told).
    static ClickerUploadBody uploadBodies(const VoteHandlerEventList &batch, const ClickerUploadBody::Context &context,
                                          bool logged = true);

protected:
    void run() override;

protected slots:
    // The application is quitting: what the uploader holds is sent, within a
    // bound, before the process tears Qt down under its thread.
    void finishBeforeQuit();
    void requestFinished(QNetworkReply *reply);
    void ignoreSslError(QNetworkReply *reply, const QList<QSslError> &error);
    void timeouted();

private:
    enum class UploadOutcome { Delivered, Refused, RefusedWhole, CredentialsRefused, Failed, NotOurToken };
    // Whose the published token is, as this uploader sees it.
    enum class TokenOwner { Ours, Nobody, NotKnown, Other };
    using Clock = std::chrono::steady_clock;

    void initURI();
    // Fixes the quit's deadline, then marks the quit; application's thread.
    void beginQuitting(Clock::time_point deadline);
    // The application's thread asks the uploader to put what it holds and
    // what is queued on disk at once, and waits (at most until `deadline`)
    // for that write; the uploader's thread answers between its steps and in
    // the wait of a post in flight.
    void requestJournal();
    void waitForJournal(Clock::time_point deadline);
    bool journalAsked() const;
    void answerJournalRequest();
    // When the running attempt gives up: its own time-out, or the quit's
    // deadline when that is sooner.
    Clock::time_point attemptEnd() const;
    void armRequestTimer();
    // Swaps the queue out after waiting at most `wait`; false when it was empty.
    bool collect(VoteHandlerEventList &taken, std::chrono::milliseconds wait);
    std::chrono::milliseconds collectWait() const;
    void adaptInterval(int takenCount);
    // Swaps the queue out and closes it (with `onlyWhenEmpty`, only when it
    // was empty), under one hold of the queue lock: nothing is queued between
    // the last look and the end; false when it was empty.
    bool collectAndClose(VoteHandlerEventList &taken, bool onlyWhenEmpty);
    VoteHandlerSessionRef currentSession() const;
    // Publishes a copy of the session context changed by `change`.
    template <typename Change>
    void changeSession(Change change);
    void hold(VoteHandlerEventList &taken, const ClickerUploadBody::Context &context, bool remoteEvents);
    // Holds what a collection took, in order, a batch for each run of votes
    // queued under one context and question type.
    void holdCollected(VoteHandlerEventList &taken);
    // While a post waits: once it has waited JOURNAL_AFTER_MS, takes what the
    // station queued meanwhile and brings the file in line.
    void journalWhileWaiting();
    // After a post failed: the same at once.
    void journalNow();
    void dropOldestBeyondLimit();
    // Posts held batches in order until all are delivered or one fails.
    void sendHeld();
    // Gives a batch taken before its meeting's attendance was known that
    // attendance, once `session` knows it.
    static void takeLearntAttendance(VoteHandlerHeldEvents &held, const VoteHandlerSessionSnapshot &session);
    // The attendance `session` learnt for a context of its meeting that has
    // none; empty otherwise. Without one, the current session's.
    static QByteArray learntAttendance(const ClickerUploadBody::Context &context,
                                       const VoteHandlerSessionSnapshot &session);
    QByteArray learntAttendance(const ClickerUploadBody::Context &context) const;
    // Until when a batch without an attendance waits for its meeting's, which
    // `session` is asking for; unset when it does not wait (it never does
    // once the uploader is stopping).
    Clock::time_point attendanceWaitEnd(const ClickerUploadBody::Context &context,
                                        const VoteHandlerSessionSnapshot &session) const;
    // The quit's last round left votes: what is still queued joins them, the
    // queue closes and one write keeps them all on disk; the thread ends.
    void reportHeldLost();
    int recountHeld();
    // Takes up what earlier uploaders left on disk; uploader thread.
    void adoptJournal();
    // Brings the file in line with what is held, while there is one to keep.
    void journalHeld();
    // After each batch of a round: a kill before the round ends neither sends
    // what the cloud took again nor lets an older answer of it that another
    // file holds overtake it.
    void journalRoundStep();
    // Posts the `count` events of `pending` from `first` on; they stay in
    // `pending` (and so in the file) whatever the outcome.
    UploadOutcome server_SendClickerMessages(const VoteHandlerEventList &pending,
                                             VoteHandlerEventList::const_iterator first, int count,
                                             const ClickerUploadBody::Context &context, bool remoteEvents);
    // Delivers the first `count` events of `held`; what the cloud refuses is
    // split (deliverRefused), and the votes it refused alone while it took
    // others are moved to `refusedAlone`, in order.
    UploadOutcome deliverFront(VoteHandlerHeldEvents &held, int count, VoteHandlerEventList &refusedAlone,
                               VoteHandlerEventList *notCarried = nullptr);
    // The first `count` events of `held` were refused together: their halves
    // go in order, but for the first held.refusedAloneAhead (refused alone in
    // a round that took nothing), which go alone first, and the votes behind,
    // up to a post's worth, are split. RefusedWhole when it took none, or
    // when the budget ran out after it took some, with every vote neither
    // delivered nor moved to `refusedAlone` still held, but for those no post
    // of the round carried (they joined meanwhile, or lay past a post's
    // worth), which go to `notCarried` when it is given.
    UploadOutcome deliverRefused(VoteHandlerHeldEvents &held, int count, VoteHandlerEventList &refusedAlone,
                                 VoteHandlerEventList *notCarried = nullptr);
    // Posts the votes kept aside in `held`: together, then each alone;
    // RefusedWhole while some are still refused.
    UploadOutcome deliverRefusedAlone(VoteHandlerHeldEvents &held);
    // Posts `count` votes of `held` from `first` on; the log tells the post
    // as far as its answer is not the refusal last told of them.
    UploadOutcome postHeld(VoteHandlerHeldEvents &held, VoteHandlerEventList::const_iterator first, int count);
    bool requestTold() const { return m_quietRefusal == 0; }
    bool answerTold() const { return m_quietRefusal == 0 || m_httpStatus != m_quietRefusal; }
    // Refused again: tried after the next delay of its own back-off.
    void backOffRefused(VoteHandlerHeldEvents &held);
    // The delay after `delayMs` of a refused batch's back-off.
    int nextRefusalDelay(int delayMs) const;
    // `held` was just held refused whole: it joins the batch before it when
    // that one is refused whole at the same delay and both fit in a post, so
    // a refusal of every post while votes keep coming holds a batch for each
    // step of the back-off (and post's worth), not one for each collection.
    // The batch after it.
    std::list<VoteHandlerHeldEvents>::iterator joinRefusedWhole(std::list<VoteHandlerHeldEvents>::iterator held);
    // Retires the votes of `held` whose remote's later answer the cloud took
    // (refused ones wait, and votes taken up from files do not come in the
    // order they were cast); true when none is left.
    bool retireSuperseded(VoteHandlerHeldEvents &held);
    // Keeps `votes`, refused alone, aside just before `before` (the batch
    // `from` they came from).
    void keepRefusedAlone(std::list<VoteHandlerHeldEvents>::iterator before, VoteHandlerEventList &votes,
                          const VoteHandlerHeldEvents &from);
    // Their class has ended and the cloud still refuses them: into a file of
    // their own, told; `held` is left empty.
    void setAsideRefused(VoteHandlerHeldEvents &held);
    // The cloud took these votes of `pending`: their answers are the ones it
    // holds now, and the older answers of their remotes still held (ahead
    // of them in `pending`, or kept aside) are marked laterAnswerTaken.
    void noteTaken(const VoteHandlerEventList &pending, VoteHandlerEventList::const_iterator first, int count,
                   const ClickerUploadBody::Context &context);
    // The cloud holds an answer its remote cast to the same question after it.
    bool superseded(const VoteHandlerQueueNode &node, const ClickerUploadBody::Context &context) const;
    VoteHandlerEventList::iterator retire(VoteHandlerEventList &events, VoteHandlerEventList::iterator event,
                                          const ClickerUploadBody::Context &context);
    // One class's held votes are sent by one uploader at a time (see
    // VoteHandlerClasses.cpp): the uploader of a class session owns it from
    // its start; the others hand what they hold of it to the owner.
    // The addresses and instructor its files are kept for; empty when none
    // is kept on disk.
    QByteArray addressesKey() const;
    // The class a batch of `sessionId` belongs to; empty when none is kept
    // on disk.
    QByteArray classKey(const QByteArray &sessionId) const;
    // The classes a batch may belong to.
    std::vector<QByteArray> classKeys(const VoteHandlerHeldEvents &held) const;
    // The cloud took `answers` (answerKey, cast time) of a batch of
    // `context`: every uploader of its class learns it (takeClassAnswers).
    void publishTaken(const ClickerUploadBody::Context &context,
                      const std::vector<std::pair<quint64, qint64>> &answers);
    // What the cloud took of the classes it holds votes of, by any uploader:
    // the older answers held are never posted nor written again.
    void takeClassAnswers();
    // What the files it took up said the cloud took: known to it and to
    // every uploader of those classes.
    void learnTakenFromFiles();
    // Marks the votes held whose remote's later answer the cloud took.
    void markSuperseded();
    // While files it did not take up hold older answers of its class, its
    // own file keeps which of those the cloud took since (a file of no vote,
    // when it holds none), so the next run that takes them up posts none.
    void journalTakenAnswers();
    // Application's thread, before the thread starts: a class's uploader
    // owns its class; one that takes up every session's files counts as
    // adopting until adoptionTold().
    void ownClass();
    // It has taken up what it could and told which classes it holds.
    void adoptionTold();
    // When the after-class rule began for `held`: for a class's uploader, the
    // first round after its stop; for one that took up what earlier runs left
    // (no class of its own), the moment its class ended for good. Unset while
    // it has not.
    Clock::time_point classEndSeen(const VoteHandlerHeldEvents &held) const;
    // Between rounds: hands the batches of classes another owns to it, and
    // tells which classes this uploader still holds votes of.
    void passOnClasses();
    // The owner takes up what was handed to it, ahead of its own votes.
    void takeHandedOver();
    // The owner posts nothing while another holds votes of its class, or
    // before it has taken up what was handed to it.
    bool waitsForClassHolders() const;
    // Gives up its classes; with `unlessHanded`, not when something was
    // handed to it that it has not taken up yet (false).
    bool endClasses(bool unlessHanded);
    static bool sameBatch(const VoteHandlerHeldEvents &a, const VoteHandlerHeldEvents &b);
    // A batch refused whole: held with its own back-off, or set aside once
    // refused for REFUSED_SET_ASIDE_AFTER_MS; true when it was set aside.
    bool holdRefusedWhole(VoteHandlerHeldEvents &held);
    void backOff();
    // A token published since the cloud last refused the one sent.
    bool accessTokenRenewed() const;
    TokenOwner ownerOf(const VoteHandlerCredentials &credentials) const;
    // Whether the held batches may be tried now: their next try has come,
    // votes came while the cloud answers, the class ended, a token was
    // published since the last one refused or not ours, a stop came while
    // they waited for their instructor, or the session changed (or a stop
    // came) while they waited for their attendance.
    bool heldMayBeTried() const;
    // The published token is not ours: the remote-events batches wait for
    // the next one, or go to the file for their instructor (handOverToFile).
    void waitForOurToken(bool lastRound);
    // Remote-events batches are held and the token is another instructor's.
    bool holdsForAnotherInstructor() const;
    // Another instructor signed in after this uploader was stopped: what it
    // holds stays in its file for its own instructor's next sign-in; false
    // when there is no file to keep it in.
    bool handOverToFile();
    QString SendJsonMessage(const QString &host, int port, const QString &path, const QString &textBody,
                            const QJsonObject &jsonBody, int &status, const ClickerUploadBody::Context &context,
                            bool remoteEvents);
    // One attempt: sends, waits for the outcome; true on success.
    bool sendOnce(const QNetworkRequest &textRequest, const QByteArray &textBytes, const QNetworkRequest &jsonRequest,
                  const QByteArray &jsonBytes, const QString &logText, bool remoteEvents);
    bool lastFailureIsRefusal() const;
    bool lastFailureRefusedCredentials() const;
    void handToToolbar(const QJsonObject &jsonBody) const;

    static std::atomic<int> _debugLevel;
    static std::atomic<int> s_liveUploaders;
    static std::atomic<int> s_heldEverywhere;
    static std::atomic<int> s_queuedEverywhere;
    static std::atomic<int> s_lostAfterEnd;

    std::atomic<int> m_stopRequests{0};
    std::atomic<bool> m_quitting{false};
    // The end of run(), taken by the destructor (see clsThreadHandOff).
    clsThreadHandOff m_runEnd;
    // Written once before m_quitting is set, read only after it was seen set.
    Clock::time_point m_quitDeadline;
    bool m_quitJournaled = false; // uploader thread: the quit's round wrote the file first

    // Asks for a write of the file and their answers.
    mutable std::mutex m_journalAskLock;
    std::condition_variable m_journalAnswered;
    quint64 m_journalAsked = 0;
    quint64 m_journalDone = 0;
    QObject *m_threadObject = nullptr; // lives in the uploader's thread while it runs

    // Guarded by m_sessionLock; replaced whole, never changed in place.
    mutable QMutex m_sessionLock;
    VoteHandlerSessionRef m_session;
    // Counts the replacements, so the uploader sees that one came while
    // votes wait for their attendance.
    std::atomic<quint64> m_sessionChanges{0};

    const QByteArray m_classSession; // the session id it was made for
    const QByteArray sessionOther;
    const QByteArray serverURL;
    const QByteArray remoteServiceUrl;
    std::shared_ptr<AccessToken> m_accessToken;
    bool m_followsPublishedToken = false; // not its own: followAccessToken
    const ClickerMessageCallback m_clickerMessageCallback;
    const QByteArray clientType;
    const QByteArray clientTag;
    int m_quitWaitMs = QUIT_WAIT_MS;
    const bool m_flag1;
    const bool m_flag2;
    QUrl m_uploadUrl;
    API_UploaderServices m_services; // set before start

    // Uploader thread only.
    std::unique_ptr<QNetworkAccessManager> m_manager;
    std::unique_ptr<QEventLoop> m_waitLoop;
    std::unique_ptr<QTimer> m_requestTimer;
    QNetworkReply *m_replyText = nullptr;
    QNetworkReply *m_replyJson = nullptr;
    QString m_response;
    bool m_error = false;
    int m_errorCode = 0;
    QString m_errorText;
    int m_httpStatus = 0;                           // of the last reply, 0 when none came
    int m_quietRefusal = 0;                         // the post's votes were told refused so: not again
    quint64 m_sentTokenGeneration = 0;              // of the token the last attempt sent
    quint64 m_refusedTokenGeneration = 0;           // of the token last refused
    bool m_credentialsRefused = false;              // since the last delivery
    TokenOwner m_sentTokenOwner = TokenOwner::Ours; // of the token the last attempt read
    bool m_waitingForOurToken = false;              // the held batches wait for their instructor's token
    quint64 m_waitedTokenGeneration = 0;            // of the token found not ours
    bool m_waitedWhileStopped = false;              // that was found after the stop
    bool m_handedOver = false;                      // what was held is in the file, for its instructor
    bool m_awaitingAttendance = false;              // held batches wait for their meeting's attendance
    quint64 m_sessionChangesSeen = 0;               // by the round that found them waiting
    int m_requestTimeoutMs = HTTP_REQ_TIMEOUT_VALUE;
    Clock::time_point m_attemptDeadline;
    Clock::time_point m_attemptStartedAt;
    bool m_attemptJournaled = false; // the file holds what the post in flight carries
    int m_journalAfterMs = JOURNAL_AFTER_MS;
    qint64 m_refusedSetAsideAfterMs = REFUSED_SET_ASIDE_AFTER_MS;
    qint64 m_refusedAloneKeptMs = REFUSED_ALONE_KEPT_MS;
    qint64 m_refusedKeptAfterStopMs = REFUSED_KEPT_AFTER_STOP_MS;
    Clock::time_point m_stopSeenAt{}; // the first round after the stop
    // Per answer (answerKey), the cast time of the latest vote of it the
    // cloud took.
    std::unordered_map<quint64, qint64> m_answerTakenAt;
    // Per class, the changes of its answers taken (publishTaken) learnt so far.
    std::map<QByteArray, quint64> m_classAnswersSeen;
    // Answers of its class the files it left at its start hold.
    std::unordered_set<quint64> m_answersElsewhere;
    Clock::time_point m_othersFilesCheckedAt{};
    int m_attendanceWaitMs = ATTENDANCE_WAIT_MS;
    std::list<VoteHandlerHeldEvents> m_held;
    QByteArray m_ownedClass;        // classKey of its class while it owns it
    QByteArray m_adoptingFor;       // addressesKey while it counts as adopting
    bool m_handOverUntaken = false; // a file handed to it could not be taken up at the last try
    bool m_waitingForClass = false;
    bool m_adoptedHeld = false; // it holds votes taken up from files
    std::atomic<int> m_heldCount{0};
    Clock::time_point m_nextTry;
    // Votes were held since the last round began; unless that round ended
    // on a failure (the cloud away), they go without waiting for m_nextTry.
    bool m_newHeld = false;
    bool m_cloudAway = false;
    int m_retryDelayMs = RETRY_DELAY_FIRST_MS;
    int m_retryDelayFirstMs = RETRY_DELAY_FIRST_MS;
    int m_retryDelayMaxMs = RETRY_DELAY_MAX_MS;
    int m_maxHeldEvents = MAX_HELD_EVENTS;
    QString m_journalFolder;        // set before start
    QByteArray m_journalInstructor; // set before start
    bool m_adoptAllSessions = false;
    std::unique_ptr<VoteHandlerJournal> m_journal;
    bool m_journalKept = false;    // quitting left the file for the next sign-in
    bool m_lastRoundEnded = false; // the quit's last round could not deliver everything

    // Guarded by m_queueLock.
    // Standard primitives, so the thread sanitizer sees the waits.
    mutable std::mutex m_queueLock;
    std::condition_variable m_queueCondition;
    VoteHandlerEventList m_queue;
    int m_queueCount = 0;
    bool m_queueClosed = false; // the thread has taken its last collection
    bool m_queueWoken = false;  // woken since the last collection

    const int m_wakeThreshold = WAKE_THRESHOLD;
    const int m_batchLimit = BATCH_LIMIT;
    double m_minInterval = WAIT_INTERVAL_SECONDS;
    double m_interval = WAIT_INTERVAL_SECONDS;
    double m_maxInterval = WAIT_INTERVAL_SECONDS;
};
