// Vote collection by polling: a loop on a thread of its own turns the
// toolbar's answer-event counts into tally fetches; and the tallies and
// confidence summaries fetched on demand on the GUI thread, with the two
// emitters through which every tally reaches the rest of the system.
#include "api/clsVellCourseSession.h"

#include "api/clsBearerTokenTakes.h"
#include "api/clsPollingQuestionThread.h"
#include "api/clsQuestionTypes.h"
#include "api/clsVellConnectionManager.h"
#include "api/clsVellSocketJsonParser.h"
#include "api/globalLogText.h"
#include "util/BoundedNetworkAccessManager.h"
#include "util/IMainWindow.h"
#include "util/clsThreadHandOff.h"
#include "util/qxlog.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDialog>
#include <QEvent>
#include <QMetaEnum>
#include <QMutexLocker>
#include <QThread>
#include <QUrlQuery>

#include <algorithm>
#include <functional>
#include <memory>

using VCM = clsVellConnectionManager;

namespace {

// Outcome codes of a fetch besides the network errors.
constexpr int NET_SYNC_SUCCESS = -1;
constexpr int NET_SYNC_TIMED_OUT = 701;
// A reply that is not the tally asked for: it fails the fetch as an error
// status would, so the counts shown stay the last good ones.
constexpr int NET_SYNC_NO_TALLY = 703;

bool saCaseSensitivityFeature()
{
    return IMainWindow::g_singleton && IMainWindow::g_singleton->getSaCaseSensitivityFeatureFlag();
}

// Question types whose repeated tallies are dropped: multiple choice,
// numeric, short answer, group multiple choice and STEM.
bool isCountedQuestionType(int questionType)
{
    switch (questionType) {
    case clsQuestionTypes::POLL_QUESTION_MC:
    case clsQuestionTypes::POLL_QUESTION_NUMERIC:
    case clsQuestionTypes::POLL_QUESTION_SA:
    case clsQuestionTypes::POLL_QUESTION_GROUP_MC:
    case clsQuestionTypes::POLL_QUESTION_STEM:
        return true;
    default:
        return false;
    }
}

QString mapText(const ConfidenceRatings &ratings)
{
    QStringList parts;
    for (auto it = ratings.constBegin(); it != ratings.constEnd(); ++it)
        parts << QStringLiteral("%1: %2").arg(it.key()).arg(it.value());
    return QLatin1Char('{') + parts.join(QStringLiteral(", ")) + QLatin1Char('}');
}

} // namespace

// ---- One loop's state

namespace {

// A loop's thread. Its end is handed over to the joining thread (see
// clsThreadHandOff), or the thread sanitizer would take everything the joined
// loop touched for a race.
class VoteCollectionThread : public QThread
{
public:
    explicit VoteCollectionThread(std::function<void()> body)
        : m_body(std::move(body))
    {
    }

    void join()
    {
        wait();
        m_end.take();
    }

protected:
    void run() override
    {
        m_body();
        m_end.publish();
    }

private:
    std::function<void()> m_body;
    clsThreadHandOff m_end;
};

} // namespace

struct clsVellCourseSession::VoteCollectionRun
{
    std::atomic_bool stop{false};
    int passIntervalMs = VOTE_COLLECTION_PASS_INTERVAL_MS;
    int fetchTimeoutMs = VOTE_FETCH_TIMEOUT_MS;
    // The loop's fetcher while the loop can wait; guarded by wakeMutex.
    QMutex wakeMutex;
    QObject *wakeContext = nullptr;
    std::unique_ptr<VoteCollectionThread> thread;
};

// Lives on the loop's thread: its network manager, the fetch in flight and
// the wait the loop is in. Only that thread touches it; other threads reach
// it through queued calls (wake).
class clsVellCourseSession::VoteFetcher : public QObject
{
public:
    BoundedNetworkAccessManager manager{this};
    QEventLoop *wait = nullptr;
    QPointer<QNetworkReply> reply;
    bool stopped = false;
    int fetchCount = 0;
    int fetchTimeoutMs = VOTE_FETCH_TIMEOUT_MS;

    // Outcome of the last fetch, with its HTTP status (0 without one) and
    // the token it carried.
    int httpStatus = 0;
    QString sentToken;
    quint64 sentTokenTakes = 0;
    bool netSyncError = false;
    int netSyncErrorCode = NET_SYNC_SUCCESS;
    QString netSyncErrorString;
    QString netSyncReplyText;

    // Ends the fetch in flight and the wait; the loop then sees its stop flag.
    void wake()
    {
        stopped = true;
        if (reply)
            reply->abort();
        if (wait)
            wait->quit();
    }

protected:
    // A posted plain event is the wake-up call from another thread; its
    // contents are never read here.
    void customEvent(QEvent *) override { wake(); }

public:
    // Runs the loop's event loop until `ms` has passed or wake() ends it.
    void pause(int ms)
    {
        if (stopped)
            return;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        timer.start(ms);
        wait = &loop;
        loop.exec();
        wait = nullptr;
    }
};

// ---- Start and stop of an activity's polling state

void clsVellCourseSession::onHandleStartPolling(int activity)
{
    if (m_initStage != INIT_START_CLASS || m_sessionState.load() == -1)
        _AssertSessionStarted();
    else
        qCDebug(qxCategory).noquote()
            << "Do not start another new class session again during starting a new class session";
    m_inProgress = activity;
    m_inProgressQuestionNumber = 0;
    m_inProgressQuestionType = 0;
    qCDebug(qxCategory).noquote() << "Course polling started, no question yet";
}

void clsVellCourseSession::onHandleStopPolling()
{
    m_inProgress = ACTIVITY_NONE;
    qCDebug(qxCategory).noquote() << "onHandleStopPolling"
                                  << "Course polling session stopped";
}

// ---- Loops: start, stop, join

bool clsVellCourseSession::isCollectingVotes() const
{
    return m_voteCollectionThread && !m_voteCollectionThread->thread->isFinished();
}

void clsVellCourseSession::publishVoteTarget()
{
    QMutexLocker lock(&m_voteTargetMutex);
    m_voteTarget.courseId = m_courseId;
    m_voteTarget.activityId = m_activityId;
    m_voteTarget.questionId = m_questionId;
    m_voteTarget.questionType = m_questionType;
    m_voteTarget.accessToken = accessToken();
    m_voteTarget.tokenTakes = m_tokenTakes;
    m_voteTarget.connectionManager = connectionManager();
}

void clsVellCourseSession::handleFetchRefusedForToken(const QString &refusedToken)
{
    publishVoteTarget();
    reportRefusedForToken(refusedToken, "questions/view");
}

bool clsVellCourseSession::signInEndedToldForCurrentToken() const
{
    return !m_signInEndedToldFor.isEmpty() && m_signInEndedToldFor == accessToken();
}

void clsVellCourseSession::reportTakenForToken(const QString &token)
{
    // The live channel's set-up, refused for the token, goes again too.
    clsBearerTokenTakes::noteTaken(token);
    if (token.isEmpty() || token != accessToken())
        return;
    ++m_tokenTakes;
    const bool refusalTold = !m_signInEndedToldFor.isEmpty();
    // The sign-in it told of as ended is back.
    if (m_signInEndedToldFor == token) {
        m_signInEndedToldFor.clear();
        if (m_dlgSignInEnded)
            m_dlgSignInEnded->hide();
    }
    publishVoteTarget();
    if (!refusalTold)
        return;
    // A newer sign-in: the refused token is no longer sent.
    m_signInEndedToldFor.clear();
    // The ends of what late creations made waited for a sign-in: they go now.
    m_lateQuizCreationEnds.retryNow();
    for (clsPollingQuestionThread *thread : findChildren<clsPollingQuestionThread *>(Qt::FindDirectChildrenOnly))
        thread->retryLateCreationEnds();
}

clsVellCourseSession::VoteTarget clsVellCourseSession::voteTarget() const
{
    QMutexLocker lock(&m_voteTargetMutex);
    return m_voteTarget;
}

void clsVellCourseSession::startVoteCollection()
{
    reapVoteCollectionRuns();
    publishVoteTarget();

    // The running loop ends after its current pass; its thread is joined
    // later, never left to outlive this object.
    if (m_voteCollectionThread) {
        stopVoteCollectionRun(*m_voteCollectionThread);
        m_retiredVoteCollections.push_back(std::move(m_voteCollectionThread));
    }

    auto run = std::make_shared<VoteCollectionRun>();
    run->passIntervalMs = m_votePassIntervalMs;
    run->fetchTimeoutMs = m_voteFetchTimeoutMs;
    VoteCollectionRun *raw = run.get();
    run->thread = std::make_unique<VoteCollectionThread>([this, raw] { collectVotesByPolling(*raw); });
    run->thread->setObjectName(QStringLiteral("voteCollection"));
    m_voteCollectionThread = run;
    run->thread->start();
}

void clsVellCourseSession::stopVoteCollectionRun(VoteCollectionRun &run)
{
    run.stop.store(true);
    QMutexLocker lock(&run.wakeMutex);
    if (run.wakeContext) {
        QCoreApplication::postEvent(run.wakeContext, new QEvent(QEvent::User));
    }
}

void clsVellCourseSession::reapVoteCollectionRuns()
{
    auto &runs = m_retiredVoteCollections;
    runs.erase(std::remove_if(runs.begin(), runs.end(),
                              [](const std::shared_ptr<VoteCollectionRun> &run) {
                                  if (!run->thread->isFinished())
                                      return false;
                                  run->thread->join();
                                  return true;
                              }),
               runs.end());
}

void clsVellCourseSession::releaseToolbar()
{
    stopAndJoinVoteCollection();
    m_toolbar = nullptr;
}

void clsVellCourseSession::stopAndJoinVoteCollection()
{
    if (m_voteCollectionThread) {
        m_retiredVoteCollections.push_back(std::move(m_voteCollectionThread));
        m_voteCollectionThread.reset();
    }
    for (const auto &run : m_retiredVoteCollections)
        stopVoteCollectionRun(*run);
    // A stopped loop ends its wait at once and makes no further pass; a new
    // loop still queued on the mutex starts and ends at once.
    for (const auto &run : m_retiredVoteCollections)
        run->thread->join();
    m_retiredVoteCollections.clear();
}

// ---- The loop, on its own thread

void clsVellCourseSession::collectVotesByPolling(VoteCollectionRun &run)
{
    qCDebug(qxCategory).noquote() << "collectVotesByPolling() entered";
    // A new loop waits for the previous one to end.
    QMutexLocker collectionLock(&m_voteCollectionMutex);
    if (run.stop.load()) {
        qCDebug(qxCategory).noquote() << "collectVotesByPolling() done";
        return;
    }

    // Manager, timer and waits belong to this thread.
    VoteFetcher fetcher;
    fetcher.fetchTimeoutMs = run.fetchTimeoutMs;
    {
        QMutexLocker lock(&run.wakeMutex);
        run.wakeContext = &fetcher;
    }

    m_stopVoteCollection.store(false);

    // The question of the last fetch that failed, until a fetch of it
    // succeeds: once the activity has ended no answer event asks for it
    // again, so the final passes fetch it once more unless one of them
    // fetches it anyway.
    QString owedQuestionId;
    bool owedQuizzing = false;
    bool owedFetchMade = false;
    // The token the owed fetch was refused for: nothing is fetched while
    // the class sends it and the cloud has not taken it since; the owed
    // fetch is made again as soon as a new sign-in's token is there or the
    // cloud takes this one again, since the answer events that asked for it
    // were consumed by the refused fetch.
    QString owedRefusedToken;
    quint64 owedRefusedTakes = 0;
    const auto heldForSignIn = [&](const VoteTarget &now) {
        return !owedRefusedToken.isEmpty()
               && (now.accessToken.isEmpty()
                   || (now.accessToken == owedRefusedToken && now.tokenTakes == owedRefusedTakes));
    };
    // Fetches that failed in a row, and the passes still to wait before the
    // next: one failure waits no pass more, each later one twice as many.
    // A fetch refused for its token waits for a sign-in instead.
    int failedInARow = 0;
    int passesToWait = 0;
    QString passFetchedId;
    const auto fetchTally = [&](const QString &questionId, bool quizzingFetch) {
        fetchVotes(fetcher, questionId, quizzingFetch);
        if (questionId.isEmpty() || fetcher.stopped)
            return;
        passFetchedId = questionId;
        if (fetcher.netSyncError) {
            owedQuestionId = questionId;
            owedQuizzing = quizzingFetch;
            owedRefusedToken = fetcher.httpStatus == 401 ? fetcher.sentToken : QString();
            owedRefusedTakes = fetcher.sentTokenTakes;
            if (owedRefusedToken.isEmpty()) {
                failedInARow = std::min(failedInARow + 1, 16);
                passesToWait = std::min(1 << (failedInARow - 1), VOTE_FETCH_RETRY_LONGEST_PASSES) - 1;
            }
        } else {
            failedInARow = 0;
            passesToWait = 0;
            if (questionId == owedQuestionId) {
                owedQuestionId.clear();
                owedRefusedToken.clear();
            }
        }
    };

    int remaining = VOTE_COLLECTION_FINAL_PASSES;
    int groupsCycle = 4;
    int joined = 1;
    bool final = false;

    while (!run.stop.load() && remaining > 0) {
        passFetchedId.clear();
        const bool backingOff = passesToWait > 0;
        if (backingOff)
            --passesToWait;
        if (final) {
            qCDebug(qxCategory).noquote() << "collectVotesByPolling"
                                          << "Number of remaining fetch votes attempts:" << remaining;
            --remaining;
        }

        bool netError = false;
        bool pusherError = false;
        bool quizzing = false;
        QString quizQuestionId;
        const int events =
            m_toolbar ? m_toolbar->getAnswerEventCount(netError, pusherError, quizzing, quizQuestionId) : 0;

        // Groups count: on the first pass, then after participants joined.
        if (joined <= 0 && m_toolbar) {
            bool unusedA = false;
            bool unusedB = false;
            QString unusedId;
            joined = m_toolbar->getParticipantJoinedEventCount(unusedA, unusedB, unusedId);
        }
        if (joined > 0 && groupsCycle == 4) {
            if (m_toolbar && m_toolbar->updatePresentGroupsCount()) {
                qCDebug(qxCategory).noquote()
                    << QStringLiteral("collectVotesByPolling() participantJoinedEventCount=%1").arg(joined);
                m_toolbar->clearParticipantJoinedEventCount();
                joined = 0;
                groupsCycle = 1;
            } else {
                groupsCycle = 4;
            }
        } else {
            groupsCycle = groupsCycle <= 3 ? groupsCycle + 1 : 4;
        }

        const VoteTarget target = voteTarget();
        const bool groupFinal = final && !quizzing && target.questionType == clsQuestionTypes::POLL_QUESTION_GROUP_MC;
        if (groupFinal)
            qCDebug(qxCategory).noquote() << "collectVotesByPolling"
                                          << "isGroupQuestionType:"
                                          << "true";

        // A request refused for the sign-in waits for a new one, and one
        // after failed fetches waits its passes: the answer events stay
        // pending, and the owed fetch below asks for the tally.
        const bool held = heldForSignIn(target) || backingOff;
        if (!held && (groupFinal || events > 0 || netError || pusherError)) {
            bool pollFetch = false;
            bool quizFetch = false;
            const char *quizLog = nullptr;
            const char *emptyQuizLog = nullptr;
            if (events > 0) {
                m_toolbar->decrementAnswerEventCount();
                if (quizzing) {
                    quizFetch = true;
                    quizLog = "Fetch server votes";
                    emptyQuizLog = " Quiz questionId is empty";
                } else {
                    pollFetch = true;
                }
            } else if (!quizzing) {
                pollFetch = true;
            } else if (netError || pusherError) {
                quizFetch = true;
                quizLog = "isNetworkErrorDuringPolling - Fetch server votes";
                emptyQuizLog = "isNetworkErrorDuringPolling - Quiz questionId is empty";
            }

            if (quizFetch) {
                qCDebug(qxCategory).noquote() << quizLog << fetcher.fetchCount << "for a question=" << quizQuestionId;
                if (!quizQuestionId.isEmpty())
                    fetchTally(quizQuestionId, true);
                else
                    qCCritical(qxCategory).noquote() << emptyQuizLog;
            } else if (pollFetch) {
                qCDebug(qxCategory).noquote()
                    << "Fetch server votes" << fetcher.fetchCount << "for a question=" << target.questionId;
                fetchTally(target.questionId, quizzing);
                if (!fetcher.netSyncError && (netError || pusherError) && m_toolbar)
                    m_toolbar->updateConfidenceRatingSummary(target.questionId);
            }

            if ((quizFetch || pollFetch) && netError && !fetcher.netSyncError && m_toolbar)
                m_toolbar->clearNetworkErrorDuringPolling();
        }

        if (!owedRefusedToken.isEmpty() && passFetchedId != owedQuestionId && !run.stop.load()) {
            if (!heldForSignIn(voteTarget())) {
                qCDebug(qxCategory).noquote() << "collectVotesByPolling"
                                              << "Fetch server votes again with a new sign-in's token"
                                              << fetcher.fetchCount << "for a question=" << owedQuestionId;
                fetchTally(owedQuestionId, owedQuizzing);
            } else {
                // The token is the GUI thread's: it publishes it for the next pass.
                QMetaObject::invokeMethod(
                    this, [this] { publishVoteTarget(); }, Qt::QueuedConnection);
            }
        }

        if (final && !owedFetchMade && !owedQuestionId.isEmpty() && passFetchedId == owedQuestionId)
            owedFetchMade = true;
        if (final && !owedFetchMade && !owedQuestionId.isEmpty() && !heldForSignIn(voteTarget()) && !run.stop.load()) {
            owedFetchMade = true;
            qCDebug(qxCategory).noquote() << "collectVotesByPolling"
                                          << "Fetch server votes again after a failed fetch" << fetcher.fetchCount
                                          << "for a question=" << owedQuestionId;
            fetchTally(owedQuestionId, owedQuizzing);
        }

        // No pause after the last pass.
        if (remaining > 0 && !run.stop.load())
            fetcher.pause(run.passIntervalMs);

        if (!final)
            final = m_inProgress.load() == ACTIVITY_NONE;
    }

    qCDebug(qxCategory).noquote() << "finished to fetch server votes";
    m_stopVoteCollection.store(true);
    {
        QMutexLocker lock(&run.wakeMutex);
        run.wakeContext = nullptr;
    }
    // The fetcher goes with this scope; its manager takes its replies along.

    qCDebug(qxCategory).noquote() << "collectVotesByPolling() done";
}

QJsonDocument clsVellCourseSession::fetchVotes(VoteFetcher &fetcher, QString questionId, bool quizzing)
{
    Q_UNUSED(quizzing);
    const QJsonDocument result;
    if (questionId.isEmpty() || fetcher.stopped)
        return result;

    const VoteTarget target = voteTarget();
    const QString path = VCM::fillPlaceholders(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET,
                                               {{QStringLiteral(":courseid:"), target.courseId},
                                                {QStringLiteral(":activityid:"), target.activityId},
                                                {QStringLiteral(":questionid:"), questionId}});
    QNetworkRequest request(VCM::StdznActivityServiceAPIUrl(path, false, false, true));
    if (target.connectionManager)
        target.connectionManager->addVellHeadersTo(&request, false, true, QStringLiteral("GET"), 0, QString(),
                                                   target.accessToken, 9);
    logRequest("fetchVotes", "getVotesRequest", request, false);

    QNetworkReply *reply = fetcher.manager.sendCustomRequest(request, QByteArrayLiteral("GET"));
    fetcher.reply = reply;
    fetcher.sentToken = target.accessToken;
    fetcher.sentTokenTakes = target.tokenTakes;
    fetcher.httpStatus = 0;
    ++fetcher.fetchCount;
    qCDebug(qxCategory).noquote() << "fetchVotes" << boolText(reply->isFinished()) << scrubbedUrl(reply->url());

    QEventLoop wait;
    const auto complete = [&fetcher, reply, &wait, &questionId, target, this] {
        if (fetcher.reply != reply)
            return;
        fetcher.netSyncError = true;
        fetcher.netSyncErrorCode = NET_SYNC_SUCCESS;
        fetcher.netSyncErrorString.clear();
        fetcher.httpStatus = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError) {
            fetcher.netSyncErrorCode = int(reply->error());
            fetcher.netSyncErrorString = reply->errorString();
            fetcher.netSyncReplyText = QString::fromUtf8(reply->readAll());
            // Refused for its token: the sign-in ended while the class runs.
            // The token and the notice are the GUI thread's; the session as
            // context drops the call if it is gone first.
            if (fetcher.httpStatus == 401)
                QMetaObject::invokeMethod(
                    this, [this, refused = target.accessToken] { handleFetchRefusedForToken(refused); },
                    Qt::QueuedConnection);
            qCDebug(qxCategory).noquote()
                << QStringLiteral("HttpCommunication::RequestFinished: errorCode=%1, errorStr=%2 at %3 %4")
                       .arg(fetcher.netSyncErrorCode)
                       .arg(loggedOutsideText(fetcher.netSyncErrorString), QDate::currentDate().toString(Qt::TextDate),
                            QTime::currentTime().toString(QStringLiteral("hh:mm:ss.zzz")));
            wait.quit();
            return;
        }
        // Whatever the tally holds, the cloud took the token.
        clsBearerTokenTakes::noteTaken(target.accessToken);
        const QByteArray body = reply->readAll();
        fetcher.netSyncReplyText = QString::fromUtf8(body);
        const QJsonDocument tally = QJsonDocument::fromJson(body);
        if (!clsVellSocketJsonParser::isTallyOfQuestion(tally, questionId)) {
            fetcher.netSyncErrorCode = NET_SYNC_NO_TALLY;
            fetcher.netSyncErrorString = QStringLiteral("Reply without the question's tally");
            qCWarning(qxCategory).noquote() << "fetchVotes" << fetcher.netSyncErrorString << body.size() << "bytes";
            wait.quit();
            return;
        }
        fetcher.netSyncError = false;
        wait.quit();
        if (m_toolbar)
            m_toolbar->addAnswerEventIntoQueue(tally, false, false);
    };
    // Only this fetch's reply ends this wait: the connection is made to it
    // alone and goes with the wait.
    connect(reply, &QNetworkReply::finished, &wait, complete);

    QTimer timeout;
    timeout.setSingleShot(true);
    timeout.setInterval(fetcher.fetchTimeoutMs);
    connect(&timeout, &QTimer::timeout, &wait, [&fetcher, &wait] {
        fetcher.netSyncError = true;
        fetcher.netSyncErrorCode = NET_SYNC_TIMED_OUT;
        fetcher.netSyncErrorString = QStringLiteral("Network connection timed out");
        wait.quit();
    });
    timeout.start();

    // A reply that finished while it was sent has no signal left to wait for.
    if (reply->isFinished()) {
        complete();
    } else if (!fetcher.stopped) {
        fetcher.wait = &wait;
        wait.exec();
        fetcher.wait = nullptr;
    }

    // A reply still open (time-out, stop) is aborted: nothing of it can
    // reach a later fetch.
    timeout.stop();
    fetcher.reply = nullptr;
    reply->disconnect(&wait);
    if (!reply->isFinished())
        reply->abort();
    reply->deleteLater();
    return result;
}

// ---- Tally and confidence summary on demand (GUI thread)

void clsVellCourseSession::sendVotesRequest(QString questionId)
{
    qCDebug(qxCategory).noquote() << "sendVotesRequest";
    QNetworkRequest getVotesRequest(
        VCM::StdznActivityServiceAPIUrl(fillPath(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_VIEW_GET,
                                                 {{QStringLiteral(":questionid:"), questionId}}),
                                        false, false, true));
    addSignedHeaders(getVotesRequest, QStringLiteral("GET"), 0, QString(), true);
    logRequest("sendVotesRequest", "getVotesRequest", getVotesRequest, false);
    qCDebug(qxCategory).noquote() << "getVotesRequest.url=" << scrubbedUrl(getVotesRequest.url());
    // Only the newest request's reply is read.
    releaseReply(m_getVotesReply);
    m_getVotesReply = sendRequest(m_otherNetworkManager, getVotesRequest, QByteArrayLiteral("GET"));
    connect(m_getVotesReply.data(), &QNetworkReply::finished, this, &clsVellCourseSession::handleVotesRequestFinished);
    connect(m_getVotesReply.data(), &QNetworkReply::errorOccurred, this,
            &clsVellCourseSession::handleVotesRequestError);
}

void clsVellCourseSession::handleVotesRequestFinished()
{
    qCDebug(qxCategory).noquote() << "handleVotesRequestFinished";
    if (!m_getVotesReply) {
        qCDebug(qxCategory).noquote() << "m_getVotesReply is NULL";
        return;
    }
    QNetworkReply *reply = m_getVotesReply;
    if (reply->error() != QNetworkReply::NoError) {
        qCDebug(qxCategory).noquote() << "handleVotesRequestFinished"
                                      << "m_getVotesReply->error()=" << networkErrorName(reply->error());
    } else {
        const QByteArray body = reply->bytesAvailable() > 0 ? reply->readAll() : QByteArray();
        const QJsonDocument votesJsonDoc = QJsonDocument::fromJson(body);
        qCDebug(qxCategory).noquote() << "votesJsonDoc="
                                      << VCM::FilterOutSecurityInfo(votesJsonDoc).toJson(QJsonDocument::Compact);
        const QString askedId =
            QUrlQuery(reply->request().url()).queryItemValue(QStringLiteral("questionId"), QUrl::FullyDecoded);
        if (!clsVellSocketJsonParser::isTallyOfQuestion(votesJsonDoc, askedId))
            qCWarning(qxCategory).noquote() << "handleVotesRequestFinished"
                                            << "Reply without the question's tally" << body.size() << "bytes";
        else if (m_toolbar)
            m_toolbar->addAnswerEventIntoQueue(votesJsonDoc, false, false);
    }
    releaseReply(m_getVotesReply);
}

void clsVellCourseSession::handleVotesRequestError(QNetworkReply::NetworkError code)
{
    qCWarning(qxCategory).noquote() << "handleVotesRequestError" << networkErrorName(code);
}

void clsVellCourseSession::sendConfidenceRatingSummaryRequest(QString questionId)
{
    qCDebug(qxCategory).noquote() << "void clsVellCourseSession::sendConfidenceRatingSummaryRequest(QString)";
    QNetworkRequest getOneQuestionConfidenceRequest(VCM::StdznActivityServiceAPIUrl(
        fillPath(VCM::ACTIVITIES_V2_STDZN_COURSES_ACTIVITIES_ONE_QUESTION_CONFIDENCE_GET,
                 {{QStringLiteral(":questionid:"), questionId}}),
        false, false, true));
    addSignedHeaders(getOneQuestionConfidenceRequest, QStringLiteral("GET"), 0, QString(), true);
    logRequest("sendConfidenceRatingSummaryRequest", "getOneQuestionConfidenceRequest", getOneQuestionConfidenceRequest,
               false);
    qCDebug(qxCategory).noquote() << "getOneQuestionConfidenceRequest.url="
                                  << scrubbedUrl(getOneQuestionConfidenceRequest.url());
    releaseReply(m_getOneQuestionConfidenceReply);
    m_getOneQuestionConfidenceReply =
        sendRequest(m_otherNetworkManager, getOneQuestionConfidenceRequest, QByteArrayLiteral("GET"));
    connect(m_getOneQuestionConfidenceReply.data(), &QNetworkReply::finished, this,
            &clsVellCourseSession::handleConfidenceRatingSummaryRequestFinished);
    connect(m_getOneQuestionConfidenceReply.data(), &QNetworkReply::errorOccurred, this,
            &clsVellCourseSession::handleConfidenceRatingSummaryRequestError);
}

void clsVellCourseSession::handleConfidenceRatingSummaryRequestFinished()
{
    qCDebug(qxCategory).noquote() << "handleConfidenceRatingSummaryRequestFinished";
    QJsonDocument confidenceJsonDoc;
    if (!m_getOneQuestionConfidenceReply) {
        qCDebug(qxCategory).noquote() << "m_getOneQuestionConfidenceReply is NULL";
    } else if (m_getOneQuestionConfidenceReply->error() != QNetworkReply::NoError) {
        qCDebug(qxCategory).noquote() << "handleConfidenceRatingSummaryRequestFinished"
                                      << "m_getOneQuestionConfidenceReply->error()="
                                      << networkErrorName(m_getOneQuestionConfidenceReply->error());
        releaseReply(m_getOneQuestionConfidenceReply);
        return;
    } else {
        QNetworkReply *reply = m_getOneQuestionConfidenceReply;
        const QByteArray body = reply->bytesAvailable() > 0 ? reply->readAll() : QByteArray();
        confidenceJsonDoc = QJsonDocument::fromJson(body);
        qCDebug(qxCategory).noquote() << "confidenceJsonDoc="
                                      << VCM::FilterOutSecurityInfo(confidenceJsonDoc).toJson(QJsonDocument::Compact);
        releaseReply(m_getOneQuestionConfidenceReply);
    }

    clsVellSocketJsonParser parser;
    ConfidenceRatings ratings;
    QString summaryQuestionId;
    bool found = false;
    const ConfidenceRatingSummaryBody body =
        parser.confidenceRatingSummaryBody(m_questionType, ratings, summaryQuestionId, found, confidenceJsonDoc);
    // Kept under the running question, whichever question the summary names.
    if (found) {
        QPointer<clsVellCourseSession> self(this);
        emit_on_confidenceRatingSummaryReceived(summaryQuestionId, body, ratings);
        if (!self)
            return;
        m_confidenceRatingsByQuestion[m_questionId] = ratings;
    }
}

void clsVellCourseSession::handleConfidenceRatingSummaryRequestError(QNetworkReply::NetworkError code)
{
    qCWarning(qxCategory).noquote() << "handleConfidenceRatingSummaryRequestError" << networkErrorName(code);
}

// ---- Emitters

void clsVellCourseSession::emit_on_answersReceived(QString questionId, AnswerBody answerBody, Answers answers,
                                                   Answers answersSecond, StringToStringMap resultIdMap)
{
    qCDebug(qxCategory).noquote() << "questionId=" << questionId;
    qCDebug(qxCategory).noquote() << "answerBody.count=" << answerBody.count;
    qCDebug(qxCategory).noquote() << "answers:" << answers.size();

    if (isCountedQuestionType(m_questionType)) {
        bool forced = false;
        if (saCaseSensitivityFeature() && m_questionType == clsQuestionTypes::POLL_QUESTION_SA
            && m_answersRefreshRequested) {
            m_answersRefreshRequested = false;
            forced = true;
        }
        if (questionId == m_lastAnswersQuestionId && answers == m_lastAnswers && answersSecond == m_lastAnswersSecond
            && !forced)
            return;
        m_lastAnswersQuestionId = questionId;
        m_lastAnswers = answers;
        m_lastAnswersSecond = answersSecond;
        assignAnswerBody(m_lastAnswerBody, answerBody);
    }
    // Other types are always reported.
    qCDebug(qxCategory).noquote() << "emit on_answersReceived()";
    emit on_answersReceived(questionId, answerBody, answers, answersSecond, resultIdMap);
}

void clsVellCourseSession::assignAnswerBody(AnswerBody &target, const AnswerBody &source)
{
    target.questionId = source.questionId;
    target.userAnswers = source.userAnswers;
    target.count = source.count;
    target.questionAnswerBuckets = source.questionAnswerBuckets;
    target.targetGradedAnswers = source.targetGradedAnswers;
}

void clsVellCourseSession::emit_on_confidenceRatingSummaryReceived(
    QString confidenceQuestionId, ConfidenceRatingSummaryBody confidenceRatingSummaryBody,
    ConfidenceRatings confidenceRatings)
{
    qCDebug(qxCategory).noquote() << "confidenceQuestionId=" << confidenceQuestionId;
    qCDebug(qxCategory).noquote() << "confidenceRatings=" << mapText(confidenceRatings);
    qCDebug(qxCategory).noquote() << "emit on_confidenceRatingSummaryReceived()";
    emit on_confidenceRatingSummaryReceived(confidenceQuestionId, confidenceRatingSummaryBody, confidenceRatings);
}
