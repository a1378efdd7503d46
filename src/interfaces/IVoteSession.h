#pragma once
// The common base of every vote session: identity, life-cycle status and
// times, per-base-station bookkeeping, the maps of accepted and rejected
// votes, and ownership of every vote handed over. No lock of its own: the
// base-station listener thread feeds it, readers on other threads hold the
// stack's usage count.

#include "interfaces/BaseIdx.h"
#include "interfaces/IVoteConstants.h"
#include "interfaces/IVoteSessionMutators.h"
#include "interfaces/QClickerID.h"
#include "interfaces/QVoteAnswer.h"
#include "interfaces/VoteSessionID.h"

#include <boost/date_time/posix_time/ptime.hpp>

#include <QDateTime>
#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QString>
#include <QStringList>
#include <QTime>
#include <QUuid>

#include <string>

class IVoteElement;
class IVoteEvents;
class IVoteSessionStack;
class QuorixSettings;
class TotalAnswers;

class IVoteSession : public IVoteSessionMutators
{
public:
    using QuizVoteLists = QMap<int, QMap<QString, QList<IVoteElement *>>>;

    // The answer reported for a remote that has none.
    static const QString NoAnswer;

    IVoteSession(VoteSessionID id, IVoteConstants::VoteMode mode, bool anonymous, bool demographicsPolling,
                 unsigned int whichQuestion, IVoteEvents *events, QuorixSettings *settings, IVoteSessionStack *stack,
                 int sppQuestionCount, int sppQuizId);
    ~IVoteSession() override;

    IVoteSession(const IVoteSession &) = delete;
    IVoteSession &operator=(const IVoteSession &) = delete;

    // IVoteSessionMutators (addVote stays pure)
    void setVoteStatus(VoteStatus status) override;
    VoteStatus getVoteStatus() const override;
    bool isVoteFinished() const override;
    void aVoteIsLostSlot() override;
    void aReportIsLostSlot() override;
    IVoteConstants::VoteMode getVoteMode() const override;
    int getSppQuestionCount() const override;
    int getSppQuizId() const override;

    virtual VoteSessionID getVoteSessionID() const;

    // Byte strings are UTF-8.
    virtual void setBaseSessionID(const std::string &id, const BaseIdx &baseIdx);
    virtual std::string getBaseSessionID(const BaseIdx &baseIdx) const;
    // The number comes first, the base index second.
    virtual void setBaseQuestionNumber(const int &number, const BaseIdx &baseIdx);
    // -1 for a base without a number.
    virtual int getBaseQuestionNumber(const BaseIdx &baseIdx) const;

    virtual void setQuestionUuid(const QUuid &uuid);
    virtual QUuid getQuestionUuid() const;

    virtual void registerUsage() = 0;
    virtual void unregisterUsage() = 0;

    virtual boost::posix_time::ptime getStartTime() const;
    virtual boost::posix_time::ptime getStopTime() const;
    virtual QString getStartTimeString() const;
    virtual QString getStopTimeString() const;
    virtual QDateTime getStartQDateTime() const;
    virtual QDateTime getStopQDateTime() const;
    virtual QTime getStartQTime() const;
    virtual QTime getStopQTime() const;

    // Whole seconds; null for Boost's special values.
    virtual QDateTime timeToQDateTime(const boost::posix_time::ptime &t) const;
    virtual QTime timeToQTime(const boost::posix_time::ptime &t) const;

    // Whole seconds between start and stop (or now while running).
    virtual unsigned int voteSessionDuration() const;
    // "mm:ss"; hours are not shown.
    virtual QString voteSessionDurationString() const;

    virtual bool isAnonymous() const;
    virtual bool isDemographicsPolling() const;
    virtual unsigned int getWhichQuestion() const;

    virtual TotalAnswers *ptrTotalAnswers() const = 0;
    virtual void setCorrectAnswer(const QVoteAnswer &answer) = 0;
    virtual void unsetCorrectAnswer(const QVoteAnswer &answer) = 0;
    virtual QStringList getCorrectAnswers() const = 0;
    virtual bool isACorrectAnswer(const QVoteAnswer &answer) const = 0;

    virtual bool isRegisteredRemote(QClickerID id) const;

    virtual void setQuestionTitle(const QString &title);
    virtual QString getQuestionTitle() const;

    virtual unsigned int getPrecision() const = 0;
    virtual void setPrecision(unsigned int precision) = 0;
    virtual void callbackCompleteInsertion(IVoteElement *vote, QString clickerId) = 0;
    virtual void callbackRejectInsertion(IVoteElement *vote, QString clickerId) = 0;
    virtual void changePrecision(const int &precision, int questionNumber) = 0;
    virtual bool isChartTypeNotHisto() const = 0;
    virtual void setChartTypeNotHisto(const bool &notHisto, int questionNumber) = 0;
    virtual void getQuizFullVoteListByClickerId(QString clickerId, QuizVoteLists &out) = 0;

    void setQBaseSessionID(const QString &id, const BaseIdx &baseIdx);
    // A null text for a base without an identifier.
    QString getQBaseSessionID(const BaseIdx &baseIdx) const;

    // Read access to the vote maps for the session stack; the pointers stay
    // owned by the session.
    const QMap<QString, IVoteElement *> &votesByClicker() const { return m_votesByClicker; }
    const QMap<int, QMap<QString, IVoteElement *>> &sppVotesByQuestion() const { return m_sppVotesByQuestion; }
    const QMultiMap<QString, IVoteElement *> &completedVotes() const { return m_completedVotes; }
    const QMap<QString, IVoteElement *> &rejectedVotesByClicker() const { return m_rejectedVotesByClicker; }
    const QMap<int, QMap<QString, IVoteElement *>> &sppRejectedVotesByQuestion() const
    {
        return m_sppRejectedVotesByQuestion;
    }
    const QList<IVoteElement *> &allVotes() const { return m_allVotes; }
    IVoteSessionStack *voteSessionStack() const { return m_voteSessionStack; }

protected:
    VoteSessionID m_voteSessionId;
    IVoteConstants::VoteMode m_voteMode;
    int m_sppQuestionCount;
    int m_sppQuizId;
    bool m_voteLost = false;
    bool m_reportLost = false;
    VoteStatus m_voteStatus = NotStarted;
    QMap<QString, IVoteElement *> m_votesByClicker;
    QMap<int, QMap<QString, IVoteElement *>> m_sppVotesByQuestion;
    // Newest first per clicker id.
    QMultiMap<QString, IVoteElement *> m_completedVotes;
    IVoteSessionStack *m_voteSessionStack;
    QMap<QString, IVoteElement *> m_rejectedVotesByClicker;
    QMap<int, QMap<QString, IVoteElement *>> m_sppRejectedVotesByQuestion;
    boost::posix_time::ptime m_startTime;
    boost::posix_time::ptime m_stopTime;
    IVoteEvents *m_voteEvents;
    QuorixSettings *m_settings;
    // Owned: every vote handed over, counted or not, in arrival order.
    QList<IVoteElement *> m_allVotes;
    bool m_anonymous;
    bool m_demographicsPolling;
    unsigned int m_whichQuestion;
    QString m_questionTitle;
    QMap<int, QString> m_baseSessionIds;
    QMap<int, int> m_baseQuestionNumbers;
    bool m_chartTypeNotHisto;
    QUuid m_questionUuid;
};
