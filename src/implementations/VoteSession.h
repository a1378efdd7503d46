#pragma once
// The vote session of one poll question or one self-paced quiz: filters the
// votes it is handed, counts the accepted ones in its tally and announces
// them. Created only by the vote-session stack.

#include "interfaces/IVoteSession.h"

#include <QSet>
#include <QString>

class VoteSession : public IVoteSession
{
public:
    static const QString voteFQstr;
    static const QString voteForLogin;
    static const QString voteEmptyQstr;

    VoteSession(VoteSessionID id, IVoteConstants::VoteMode mode, bool anonymous, bool demographicsPolling,
                unsigned int whichQuestion, IVoteEvents *events, QuorixSettings *settings, IVoteSessionStack *stack,
                int sppQuestionCount, int sppQuizId);
    ~VoteSession() override;

    // Takes ownership of the vote whatever becomes of it.
    void addVote(IVoteElement *vote) override;
    bool isValidMCResponse(QString answer) const;

    // Called by the tally for every vote it records.
    void callbackCompleteInsertion(IVoteElement *vote, QString clickerId) override;
    void callbackRejectInsertion(IVoteElement *vote, QString clickerId) override;

    TotalAnswers *ptrTotalAnswers() const override;
    unsigned int getPrecision() const override;
    void setPrecision(unsigned int precision) override;
    void changePrecision(const int &precision, int questionNumber) override;
    bool isChartTypeNotHisto() const override;
    void setChartTypeNotHisto(const bool &notHisto, int questionNumber) override;

    void setCorrectAnswer(const QVoteAnswer &answer) override;
    void unsetCorrectAnswer(const QVoteAnswer &answer) override;
    bool isACorrectAnswer(const QVoteAnswer &answer) const override;
    QStringList getCorrectAnswers() const override;

    bool isRegisteredRemote(QClickerID id) const override;
    void registerUsage() override;
    void unregisterUsage() override;

    void getQuizFullVoteListByClickerId(QString clickerId, QuizVoteLists &out) override;

private:
    bool passesAcceptance(const IVoteElement *vote, const QString &answer) const;
    bool isCountedInSession(IVoteConstants::VoteMode voteMode) const;

    TotalAnswers *m_totalAnswers = nullptr;
    QSet<QString> m_correctAnswers;
};
