#pragma once
// The vote-session stack of one class meeting: creates and numbers the
// sessions of polls and self-paced quizzes, holds the transient capture
// session of remote registration, accumulates per-class counts when questions
// are finalised and reads the course's registered remotes.

#include "interfaces/IVoteSessionStack.h"

#include <QMap>
#include <QString>
#include <QUuid>

#include <condition_variable>
#include <mutex>

class CaptureBaseCodeModel;
class IVoteEvents;
class QuorixSettings;
class RemoteIDWatcher;

// Rounds of waitUnusage: each waits until the usage count is 0.
inline constexpr int kVoteSessionStackWaitRounds = 6;

class VoteSessionStack : public IVoteSessionStack
{
public:
    VoteSessionStack(IVoteEvents *events, QuorixSettings *settings, CaptureBaseCodeModel *model);
    ~VoteSessionStack() override;

    void setCallback(VoteSessionStackProcess *callback) override;
    void reInit() override;
    void loadRegisteredRemotes() override;
    void setloadRegisteredRemotes() override;

    VoteSessionID newVoteSession(IVoteConstants::VoteMode mode, bool anonymous, bool demographicsPolling,
                                 unsigned int whichQuestion) override;
    VoteSessionID newVoteSession(IVoteConstants::VoteMode mode, bool anonymous, unsigned int precision,
                                 bool demographicsPolling, unsigned int whichQuestion) override;
    VoteSessionID newSppVoteSession(IVoteConstants::VoteMode mode, bool anonymous, int sppQuestionCount, int sppQuizId,
                                    SppProgress *progress) override;
    int getSppQuestionCount() const override;
    int getSppQuizId() const override;
    bool isSppMode() const override;

    void newRollCallSession() override;
    void finalizeRollCall() override;
    void newCaptureBaseCodeSession() override;
    void finalizeCaptureBaseCode() override;

    void finalizeSpp(QMap<QString, unsigned int> &counts, int questionNumber) override;
    void finalize(QMap<QString, unsigned int> &counts) override;
    void updateCleanVoteReponse(IVoteSession *session, QMap<QString, unsigned int> &counts) override;
    void exportCorrectAnswer(VoteSessionID id, QString answer) override;
    void unExportCorrectAnswer(VoteSessionID id, QString answer) override;

    bool hasCurrentSession() const override;
    bool isRegisteredRemote(QString id) const override;
    VoteSessionID getLastVoteSessionID() const override;
    unsigned int getLastRegularVoteSessionWhichQuestion() const override;
    IVoteSession *pointToSessionFromVoteSessionID(const VoteSessionID &id) const override;
    IVoteSession *pointToSessionFromQuestionID(const unsigned int &question) const override;

    void clearSessionUuid() override;
    void setCurrentQBaseSessionID(const QString &json, const BaseIdx &idx) override;
    QString getCurrentQBaseSessionID(const BaseIdx &idx) const override;

    VoteSessionID prevQuestion() override;
    VoteSessionID nextQuestion() override;
    void changePrecision(int precision, VoteSessionID id) override;

    void registerUsage() override;
    void unregisterUsage() override;
    int getRegisterUsageCnt() override;
    void waitUnusage() override;

    bool getResumeSession() const override;
    void setResumeSession(bool resume) override;
    QUuid getSessionUuid() override;

    IVoteEvents *getVoteEvents() const override;

private:
    // Held by m_sessions under its number (the capture session is not).
    bool isNumbered(const IVoteSession *session) const;
    // Makes `next` current; a current session that m_sessions does not hold
    // (the capture session) is the stack's alone and is deleted.
    void replaceCurrentSession(IVoteSession *next);
    // Deletes a current session that m_sessions does not hold, then makes
    // the highest-numbered session current and reloads the registrations.
    void endTransientSession();
    // Counts one finalised vote of the current session.
    void countFinalisedVote(const QString &clickerId, const QString &answer, const QString &usedAnswer,
                            QMap<QString, unsigned int> &counts);

    IVoteEvents *m_voteEvents;                     // not owned
    QuorixSettings *m_settings;                    // not owned
    VoteSessionStackProcess *m_callback = nullptr; // not owned
    CaptureBaseCodeModel *m_captureBaseCodeModel;  // not owned
    bool m_resumeSession = false;
    QUuid m_sessionUuid;
    int m_sppQuestionCount = 0;
    int m_sppQuizId = 0;
    bool m_sppMode = false;
    SppProgress *m_sppProgress = nullptr; // not owned
    RemoteIDWatcher *m_remoteIdWatcher;   // owned
    QMap<int, QString> m_currentBaseSessionIds;
    int registerUsageCnt = 0;
    // Standard primitives, so the thread sanitizer sees the waits.
    std::mutex m_usageMutex;
    std::condition_variable m_usageCondition;
};
