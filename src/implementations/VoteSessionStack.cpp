/*
 * Creates vote sessions, numbers them and keeps track of the current one. Numbered sessions live
 * in m_sessions, ordered by id and owned by it; a capture session exists only as m_currentSession
 * and is deleted when replaced. When a session is finalised, its accepted votes are added to
 * running counts per clicker and per answer. The stack also loads the registered remotes from the
 * course folder and holds the class uuid. That uuid and the usage count are guarded by
 * m_usageMutex.
 */
#include "implementations/VoteSessionStack.h"

#include "config/QuorixSettings.h"
#include "implementations/CaptureBaseCodeSession.h"
#include "implementations/RemoteIDWatcher.h"
#include "implementations/TotalAnswers.h"
#include "implementations/VoteSession.h"
#include "implementations/VoteSessionStackProcess.h"
#include "interfaces/IVoteElement.h"
#include "interfaces/IVoteSession.h"
#include "util/qxlog.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QRegularExpression>
#include <QStringList>
#include <QTextStream>

#include <iterator>

namespace {

// A registration line: "#<8 to 36 of 0-9, A-F, ->","<student>".
const QRegularExpression &registeredRemoteLinePattern()
{
    // Compiled once, on first use. The anchored pattern must match the whole line, so a line with
    // anything before or after the two quoted fields is skipped.
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral("\"#[-0-9A-F]{8,36}\",\".+\"")));
    return pattern;
}

const char *const kStackDefaultMultipleChoiceAnswers[] = {"A", "B", "C", "D", "E"};

// The counted answer of a remote, or none for a session without a tally.
QString stackUsedAnswer(const IVoteSession *session, const QString &clickerId)
{
    const TotalAnswers *tally = session->ptrTotalAnswers();
    return tally ? tally->getUsedAnswer(clickerId) : IVoteSession::NoAnswer;
}

void stackIncrementCount(QMap<QString, unsigned int> &counts, const QString &key)
{
    counts[key] += 1; // a missing key starts at 0
}

} // namespace

// The three pointers passed in are not deleted by the stack; the watcher created here is.
VoteSessionStack::VoteSessionStack(IVoteEvents *events, QuorixSettings *settings, CaptureBaseCodeModel *model)
    : m_voteEvents(events)
    , m_settings(settings)
    , m_captureBaseCodeModel(model)
    , m_remoteIdWatcher(new RemoteIDWatcher(this, nullptr))
{
}

VoteSessionStack::~VoteSessionStack()
{
    // The watcher goes first because it was given a pointer to this stack, whose sessions are
    // about to disappear.
    delete m_remoteIdWatcher;
    reInit();
}

// The callback is not owned and may be null; while set, it receives a copy of the uuid on each
// change.
void VoteSessionStack::setCallback(VoteSessionStackProcess *callback)
{
    m_callback = callback;
}

void VoteSessionStack::reInit()
{
    qCDebug(qxCategory) << "Session stack going to be cleaned";
    // Has to come before m_sessions is emptied: isNumbered looks the current session up there to
    // tell whether it must be deleted here or is left to qDeleteAll. After the cleanup ids start
    // at 1 again.
    replaceCurrentSession(nullptr);
    m_clickerVoteCounts.clear();
    m_answerCounts.clear();
    m_usedAnswerCounts.clear();
    qDeleteAll(m_sessions);
    m_sessions.clear();
    m_questionToSession.clear();
    m_registeredRemotes.clear();
}

// ---------------------------------------------------------------------------
// Sessions

VoteSessionID VoteSessionStack::newVoteSession(IVoteConstants::VoteMode mode, bool anonymous, bool demographicsPolling,
                                               unsigned int whichQuestion)
{
    m_sppMode = false;
    const VoteSessionID id = getLastVoteSessionID() + 1;

    // A regular session gets the next question number whatever the caller passed; a demographics
    // session keeps the passed number and stays out of the question index. For example, after
    // regular session 1 and demographics session 2, the next regular session has id 3 and question
    // 2.
    if (!demographicsPolling) {
        whichQuestion = getLastRegularVoteSessionWhichQuestion() + 1;
        m_questionToSession[static_cast<int>(whichQuestion)] = static_cast<int>(id);
    }

    auto *session =
        new VoteSession(id, mode, anonymous, demographicsPolling, whichQuestion, m_voteEvents, m_settings, this, 0, 0);
    m_sessions.insert(id, session);

    // Seeding gives choices nobody picked an entry of 0. It also sets existing counts of A to E
    // back to 0, while other answers keep theirs.
    if (mode == IVoteConstants::MC) {
        qCDebug(qxCategory) << "Multiple choice session";
        for (const char *answer : kStackDefaultMultipleChoiceAnswers)
            m_answerCounts[QString::fromLatin1(answer)] = 0;
    }

    replaceCurrentSession(session);
    return id;
}

VoteSessionID VoteSessionStack::newVoteSession(IVoteConstants::VoteMode mode, bool anonymous, unsigned int precision,
                                               bool demographicsPolling, unsigned int whichQuestion)
{
    const VoteSessionID id = newVoteSession(mode, anonymous, demographicsPolling, whichQuestion);
    // The session was inserted just before, so the lookup cannot be null. setPrecision applies no
    // range check.
    m_sessions.value(id)->setPrecision(precision);
    return id;
}

// Quiz sessions share the id sequence but get question number 0 and no entry in the question
// index, so they are found by session id.
VoteSessionID VoteSessionStack::newSppVoteSession(IVoteConstants::VoteMode mode, bool anonymous, int sppQuestionCount,
                                                  int sppQuizId, SppProgress *progress)
{
    m_sppProgress = progress;
    m_sppMode = true;
    const VoteSessionID id = getLastVoteSessionID() + 1;
    m_sppQuestionCount = sppQuestionCount;
    m_sppQuizId = sppQuizId;
    auto *session =
        new VoteSession(id, mode, anonymous, false, 0, m_voteEvents, m_settings, this, sppQuestionCount, sppQuizId);
    m_sessions.insert(id, session);
    replaceCurrentSession(session);
    return id;
}

int VoteSessionStack::getSppQuestionCount() const
{
    return m_sppQuestionCount;
}

int VoteSessionStack::getSppQuizId() const
{
    return m_sppQuizId;
}

bool VoteSessionStack::isSppMode() const
{
    return m_sppMode;
}

void VoteSessionStack::newRollCallSession() {}

void VoteSessionStack::finalizeRollCall()
{
    endTransientSession();
}

// This session is not entered into m_sessions, so replaceCurrentSession is what frees it.
void VoteSessionStack::newCaptureBaseCodeSession()
{
    m_sppMode = false;
    replaceCurrentSession(new CaptureBaseCodeSession(m_captureBaseCodeModel, m_voteEvents));
}

void VoteSessionStack::finalizeCaptureBaseCode()
{
    endTransientSession();
}

// Compares the pointer as well as the id, so a session outside the map is not mistaken for a
// numbered one that has the same id.
bool VoteSessionStack::isNumbered(const IVoteSession *session) const
{
    return m_sessions.value(session->getVoteSessionID(), nullptr) == session;
}

// Deletes the old session only if the map does not own it. Code that may be leaving a capture
// session must switch through here, or that session leaks.
void VoteSessionStack::replaceCurrentSession(IVoteSession *next)
{
    if (m_currentSession && m_currentSession != next && !isNumbered(m_currentSession))
        delete m_currentSession;
    m_currentSession = next;
}

// Returns to the numbered session with the highest id, or to none, and rereads the remotes so that
// registrations written to the file meanwhile take effect.
void VoteSessionStack::endTransientSession()
{
    replaceCurrentSession(m_sessions.isEmpty() ? nullptr : m_sessions.last());
    loadRegisteredRemotes();
}

// 0 means no session, so the first id is 1 and prevQuestion and nextQuestion can return 0 for "no
// move possible".
VoteSessionID VoteSessionStack::getLastVoteSessionID() const
{
    return m_sessions.isEmpty() ? 0 : m_sessions.lastKey();
}

// Walks back from the newest session and skips demographics ones. The iterator starts past the
// end, so it is stepped before it is read.
unsigned int VoteSessionStack::getLastRegularVoteSessionWhichQuestion() const
{
    for (auto it = m_sessions.constEnd(); it != m_sessions.constBegin();) {
        --it;
        if (!it.value()->isDemographicsPolling())
            return it.value()->getWhichQuestion();
    }
    return 0;
}

IVoteSession *VoteSessionStack::pointToSessionFromVoteSessionID(const VoteSessionID &id) const
{
    return m_sessions.value(id, nullptr);
}

IVoteSession *VoteSessionStack::pointToSessionFromQuestionID(const unsigned int &question) const
{
    const auto it = m_questionToSession.constFind(static_cast<int>(question));
    if (it == m_questionToSession.constEnd())
        return nullptr;
    return m_sessions.value(static_cast<VoteSessionID>(it.value()), nullptr);
}

bool VoteSessionStack::hasCurrentSession() const
{
    return m_currentSession != nullptr;
}

// Steps one session back and stops at the first. With sessions 1, 2 and 3, current 2 gives 1,
// current 1 stays at 1, and a capture session leads to 3 and is deleted on the way.
VoteSessionID VoteSessionStack::prevQuestion()
{
    if (!m_currentSession || m_sessions.isEmpty())
        return 0;
    auto it = m_sessions.constFind(m_currentSession->getVoteSessionID());
    if (!isNumbered(m_currentSession)) {
        it = std::prev(m_sessions.constEnd());
    } else if (it != m_sessions.constBegin()) {
        --it;
    }
    replaceCurrentSession(it.value());
    return it.key();
}

VoteSessionID VoteSessionStack::nextQuestion()
{
    if (!m_currentSession)
        return 0;
    // The capture session has no place in the order: stay on it.
    if (!isNumbered(m_currentSession))
        return 0;
    auto it = m_sessions.constFind(m_currentSession->getVoteSessionID());
    if (std::next(it) != m_sessions.constEnd())
        ++it;
    // A plain assignment is enough, since the check above established that the map owns the
    // session being left.
    m_currentSession = it.value();
    return it.key();
}

// Uses the session's own changePrecision, so its range check applies and its correct answers are
// cleared.
void VoteSessionStack::changePrecision(int precision, VoteSessionID id)
{
    IVoteSession *session = m_sessions.value(id, nullptr);
    if (session) {
        qCDebug(qxCategory) << "Change precision session level";
        session->changePrecision(precision, 0);
    } else {
        qCDebug(qxCategory) << "Change precision for question" << id << ": NO SESSIONID";
    }
}

void VoteSessionStack::exportCorrectAnswer(VoteSessionID, QString) {}

void VoteSessionStack::unExportCorrectAnswer(VoteSessionID, QString) {}

bool VoteSessionStack::getResumeSession() const
{
    return m_resumeSession;
}

void VoteSessionStack::setResumeSession(bool resume)
{
    m_resumeSession = resume;
}

IVoteEvents *VoteSessionStack::getVoteEvents() const
{
    return m_voteEvents;
}

// ---------------------------------------------------------------------------
// Counts

void VoteSessionStack::countFinalisedVote(const QString &clickerId, const QString &answer, const QString &usedAnswer,
                                          QMap<QString, unsigned int> &counts)
{
    // The members accumulate over sessions, while counts belongs to the caller.
    stackIncrementCount(m_clickerVoteCounts, clickerId);
    stackIncrementCount(m_usedAnswerCounts, usedAnswer);
    stackIncrementCount(counts, usedAnswer);
    // Anonymous sessions leave no trace in the raw answer counts, but their used answers are still
    // counted.
    if (!m_currentSession->isAnonymous())
        stackIncrementCount(m_answerCounts, answer);
}

// Adds to counts without clearing it. Calling it twice for the same session counts each vote
// twice, here and in the running totals.
void VoteSessionStack::finalize(QMap<QString, unsigned int> &counts)
{
    if (!m_currentSession)
        return;
    const QMap<QString, IVoteElement *> votes = m_currentSession->votesByClicker();
    for (IVoteElement *vote : votes) {
        const QString clickerId = QString::fromStdString(vote->getClickerID());
        const QString answer = QString::fromStdString(vote->getVoteAnswer());
        countFinalisedVote(clickerId, answer, stackUsedAnswer(m_currentSession, clickerId), counts);
    }
}

// Handles one question of a quiz and, unlike finalize, clears counts first. An unknown question
// yields an empty vote map and so leaves counts empty. The per-clicker total grows by one for each
// question finalised.
void VoteSessionStack::finalizeSpp(QMap<QString, unsigned int> &counts, int questionNumber)
{
    counts.clear();
    if (!m_currentSession)
        return;
    const QMap<QString, IVoteElement *> votes = m_currentSession->sppVotesByQuestion().value(questionNumber);
    const TotalAnswers *tally = m_currentSession->ptrTotalAnswers();
    for (IVoteElement *vote : votes) {
        const QString clickerId = QString::fromStdString(vote->getClickerID());
        const QString answer = QString::fromStdString(vote->getVoteAnswer());
        const QString used = tally ? tally->getUsedAnswer(clickerId, questionNumber) : IVoteSession::NoAnswer;
        countFinalisedVote(clickerId, answer, used, counts);
    }
}

// Moves each clicker's vote from its previous used answer to the present one. If "2.25" was
// counted once and is now "2.3", the entry "2.25" is removed and "2.3" gains 1; an unchanged
// answer ends where it began. This relies on the session having been finalised already. The
// caller's counts only grows, so fresh totals need an empty map.
void VoteSessionStack::updateCleanVoteReponse(IVoteSession *session, QMap<QString, unsigned int> &counts)
{
    if (!session)
        return;
    const TotalAnswers *tally = session->ptrTotalAnswers();
    if (!tally)
        return;
    const QMap<QString, IVoteElement *> votes = session->votesByClicker();
    for (IVoteElement *vote : votes) {
        const QString clickerId = QString::fromStdString(vote->getClickerID());
        const QString used = tally->getUsedAnswer(clickerId);
        const QString previous = tally->getPrevUsedAnswer(clickerId);
        auto it = m_usedAnswerCounts.find(previous);
        if (it != m_usedAnswerCounts.end()) {
            // The last use removes the entry, so no answer remains listed with a count of 0.
            if (it.value() < 2)
                m_usedAnswerCounts.erase(it);
            else
                it.value() -= 1;
        }
        stackIncrementCount(m_usedAnswerCounts, used);
        stackIncrementCount(counts, used);
    }
}

// ---------------------------------------------------------------------------
// Registered remotes

void VoteSessionStack::setloadRegisteredRemotes()
{
    loadRegisteredRemotes();
}

void VoteSessionStack::loadRegisteredRemotes()
{
    // Cleared before any early return: without a course or a readable file the list ends up empty
    // rather than stale.
    m_registeredRemotes.clear();
    qCDebug(qxCategory) << "loadRegisteredRemotes()";

    // Without a course there is no file; a path from the root is never read.
    const QString coursePath = m_settings ? m_settings->getCurrentCoursePath() : QString();
    if (coursePath.isEmpty())
        return;
    QFile file(coursePath + QStringLiteral("/SessionData/RemoteID.csv"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return;

    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine();
        qCDebug(qxCategory) << line;
        if (!registeredRemoteLinePattern().match(line).hasMatch())
            continue;
        qCDebug(qxCategory) << "Matched RemoteID!";

        QStringList parts = line.split(QLatin1Char(','));
        for (QString &part : parts)
            part.remove(QLatin1Char('"'));
        qCDebug(qxCategory) << parts;

        const QString &first = parts.at(0);
        // The first field still has its leading "#". With 36 characters after it the size is 37
        // and the last 36 are the id; "#12AB34CD" has 9, so the last 8 remain, "12AB34CD".
        const QString id = first.size() >= 36 ? first.right(36) : first.right(8);
        qCDebug(qxCategory) << id;
        // The pattern demands a comma, so index 1 exists. If an id occurs twice, the later line
        // wins.
        m_registeredRemotes[id] = parts.at(1);
    }
    file.close();
}

// An exact, case-sensitive match against the ids as shortened by loadRegisteredRemotes.
bool VoteSessionStack::isRegisteredRemote(QString id) const
{
    return m_registeredRemotes.contains(id);
}

// ---------------------------------------------------------------------------
// Base sessions and the class uuid

void VoteSessionStack::setCurrentQBaseSessionID(const QString &json, const BaseIdx &idx)
{
    // The text is stored even if it is not valid JSON. Parsing then gives an empty object without
    // an id, and the previous uuid stays in place.
    m_currentBaseSessionIds[idx] = json;
    const QJsonObject top = QJsonDocument::fromJson(json.toUtf8()).object();
    const QJsonValue id = top.value(QStringLiteral("id"));
    if (!id.isUndefined() && !id.isNull()) {
        // The lock is confined to this block because getSessionUuid below takes the same
        // non-recursive mutex and would deadlock. An id that is not a uuid yields a null QUuid.
        std::unique_lock<std::mutex> lock(m_usageMutex);
        m_sessionUuid = QUuid::fromString(id.toVariant().toString());
    }
    if (m_callback)
        m_callback->m_sessionUuid = getSessionUuid();
}

QString VoteSessionStack::getCurrentQBaseSessionID(const BaseIdx &idx) const
{
    return m_currentBaseSessionIds.value(idx);
}

void VoteSessionStack::clearSessionUuid()
{
    {
        std::unique_lock<std::mutex> lock(m_usageMutex);
        m_sessionUuid = QUuid();
    }
    if (m_callback)
        m_callback->m_sessionUuid = QUuid();
}

QUuid VoteSessionStack::getSessionUuid()
{
    std::unique_lock<std::mutex> lock(m_usageMutex);
    return m_sessionUuid;
}

// ---------------------------------------------------------------------------
// Usage count

void VoteSessionStack::registerUsage()
{
    std::unique_lock<std::mutex> lock(m_usageMutex);
    ++registerUsageCnt;
    qCDebug(qxCategory) << "++registerUsageCnt = " << registerUsageCnt;
}

void VoteSessionStack::unregisterUsage()
{
    int count = 0;
    {
        std::unique_lock<std::mutex> lock(m_usageMutex);
        // An unmatched release would leave every later waitUnusage waiting.
        if (registerUsageCnt == 0) {
            qCDebug(qxCategory) << "unregisterUsage without registerUsage, registerUsageCnt = 0";
            return;
        }
        // The value is copied under the lock so that the log and the test below can use it after
        // release.
        count = --registerUsageCnt;
    }
    qCDebug(qxCategory) << "--registerUsageCnt = " << count;
    // Waiters wait for zero, so other decrements need no wake-up.
    if (count == 0)
        m_usageCondition.notify_all();
}

int VoteSessionStack::getRegisterUsageCnt()
{
    std::unique_lock<std::mutex> lock(m_usageMutex);
    return registerUsageCnt;
}

// Blocks without a timeout until the usage count is zero. A thread that itself holds a usage must
// not call this, as it would wait for its own release. Each round takes the lock anew, so a usage
// registered between two rounds is waited for as well.
void VoteSessionStack::waitUnusage()
{
    for (int round = 0; round < kVoteSessionStackWaitRounds; ++round) {
        std::unique_lock<std::mutex> lock(m_usageMutex);
        // wait() releases the mutex while sleeping, which lets unregisterUsage proceed. The loop
        // tests the count again because a wake-up can be spurious, or a new usage may have been
        // registered by then.
        while (registerUsageCnt != 0) {
            qCDebug(qxCategory) << "waiting condition in VoteSessionStack until usage release, registerUsageCnt ="
                                << registerUsageCnt;
            m_usageCondition.wait(lock);
            qCDebug(qxCategory) << "waiting in VoteSessionStack is over, registerUsageCnt =" << registerUsageCnt;
        }
    }
}
