#pragma once
// The vote sessions of one class meeting, numbered from 1: the current
// session, the per-class counts of finalised questions, the registered
// remotes of the course and the usage count that lets one thread wait until
// every other user of the sessions has let go.

#include "interfaces/BaseIdx.h"
#include "interfaces/IVoteConstants.h"
#include "interfaces/VoteSessionID.h"

#include <QMap>
#include <QString>
#include <QUuid>

class IVoteEvents;
class IVoteSession;
class SppProgress;
class VoteSessionStackProcess;

class IVoteSessionStack
{
public:
    IVoteSessionStack() = default;
    virtual ~IVoteSessionStack() = default;

    IVoteSessionStack(const IVoteSessionStack &) = delete;
    IVoteSessionStack &operator=(const IVoteSessionStack &) = delete;

    virtual void setCallback(VoteSessionStackProcess *callback) = 0;
    virtual void reInit() = 0;
    virtual void loadRegisteredRemotes() = 0;
    virtual void setloadRegisteredRemotes() = 0;

    // A regular session gets the next question number whatever it is given;
    // a demographics poll keeps its number and is not found by question.
    virtual VoteSessionID newVoteSession(IVoteConstants::VoteMode mode, bool anonymous, bool demographicsPolling,
                                         unsigned int whichQuestion) = 0;
    virtual VoteSessionID newVoteSession(IVoteConstants::VoteMode mode, bool anonymous, unsigned int precision,
                                         bool demographicsPolling, unsigned int whichQuestion) = 0;
    virtual VoteSessionID newSppVoteSession(IVoteConstants::VoteMode mode, bool anonymous, int sppQuestionCount,
                                            int sppQuizId, SppProgress *progress) = 0;
    virtual int getSppQuestionCount() const = 0;
    virtual int getSppQuizId() const = 0;
    virtual bool isSppMode() const = 0;

    virtual void newRollCallSession() = 0;
    virtual void finalizeRollCall() = 0;
    // The capture session becomes current without being numbered.
    virtual void newCaptureBaseCodeSession() = 0;
    virtual void finalizeCaptureBaseCode() = 0;

    // Counts answer text -> votes; finalizeSpp empties counts first, finalize
    // does not.
    virtual void finalizeSpp(QMap<QString, unsigned int> &counts, int questionNumber) = 0;
    virtual void finalize(QMap<QString, unsigned int> &counts) = 0;
    virtual void updateCleanVoteReponse(IVoteSession *session, QMap<QString, unsigned int> &counts) = 0;
    virtual void exportCorrectAnswer(VoteSessionID id, QString answer) = 0;
    virtual void unExportCorrectAnswer(VoteSessionID id, QString answer) = 0;

    virtual bool hasCurrentSession() const = 0;
    virtual bool isRegisteredRemote(QString id) const = 0;
    // 0 when there is none.
    virtual VoteSessionID getLastVoteSessionID() const = 0;
    virtual unsigned int getLastRegularVoteSessionWhichQuestion() const = 0;
    // Null when there is none; the current session does not change.
    virtual IVoteSession *pointToSessionFromVoteSessionID(const VoteSessionID &id) const = 0;
    virtual IVoteSession *pointToSessionFromQuestionID(const unsigned int &question) const = 0;

    virtual void clearSessionUuid() = 0;
    virtual void setCurrentQBaseSessionID(const QString &json, const BaseIdx &idx) = 0;
    virtual QString getCurrentQBaseSessionID(const BaseIdx &idx) const = 0;

    // The number of the session made current; 0 without a current session.
    virtual VoteSessionID prevQuestion() = 0;
    virtual VoteSessionID nextQuestion() = 0;
    virtual void changePrecision(int precision, VoteSessionID id) = 0;

    // Every unregisterUsage matches an earlier registerUsage.
    virtual void registerUsage() = 0;
    virtual void unregisterUsage() = 0;
    virtual int getRegisterUsageCnt() = 0;
    // Returns once no user is left.
    virtual void waitUnusage() = 0;

    virtual bool getResumeSession() const = 0;
    virtual void setResumeSession(bool resume) = 0;
    virtual QUuid getSessionUuid() = 0;

    // The receiver every session of the stack reports to, for listeners of
    // its signals (the compact toolbar).
    virtual IVoteEvents *getVoteEvents() const = 0;

protected:
    // Owned: the regular and self-paced sessions by number.
    QMap<VoteSessionID, IVoteSession *> m_sessions;
    // Question number -> session number, not for demographics polls.
    QMap<int, int> m_questionToSession;
    // May be the capture session, which m_sessions does not hold.
    IVoteSession *m_currentSession = nullptr;
    // Answer text -> votes over the finalised questions of named sessions.
    QMap<QString, unsigned int> m_answerCounts;
    // Counted answer -> votes over the finalised questions.
    QMap<QString, unsigned int> m_usedAnswerCounts;
    // Clicker id -> finalised questions the remote answered.
    QMap<QString, unsigned int> m_clickerVoteCounts;
    // Registered remote id -> student identifier, from RemoteID.csv.
    QMap<QString, QString> m_registeredRemotes;
};
