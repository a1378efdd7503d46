#pragma once
// The vote session of a capture run of remote registration by codes: it keeps
// every vote it receives and passes "LOGIN" votes to the registration model.
// The base-station parser tells it apart from a poll's session to keep the
// instructor remote's code out of the commands.

#include "interfaces/IVoteSession.h"

class CaptureBaseCodeModel;
class IVoteElement;
class IVoteEvents;

class CaptureBaseCodeSession : public IVoteSession
{
public:
    static const QString voteForLogin; // "LOGIN"
    static const QString voteFQstr;    // "F"

    // Neither pointer is owned; either may be null.
    explicit CaptureBaseCodeSession(CaptureBaseCodeModel *model = nullptr, IVoteEvents *events = nullptr);

    void addVote(IVoteElement *vote) override;

    void registerUsage() override {}
    void unregisterUsage() override {}
    TotalAnswers *ptrTotalAnswers() const override { return nullptr; }
    void setCorrectAnswer(const QVoteAnswer &) override {}
    void unsetCorrectAnswer(const QVoteAnswer &) override {}
    QStringList getCorrectAnswers() const override { return {}; }
    bool isACorrectAnswer(const QVoteAnswer &) const override { return true; }
    unsigned int getPrecision() const override { return 0; }
    void setPrecision(unsigned int) override {}
    void callbackCompleteInsertion(IVoteElement *, QString) override {}
    void callbackRejectInsertion(IVoteElement *, QString) override {}
    void changePrecision(const int &, int) override {}
    bool isChartTypeNotHisto() const override { return false; }
    void setChartTypeNotHisto(const bool &, int) override {}
    void getQuizFullVoteListByClickerId(QString, QuizVoteLists &) override {}

private:
    CaptureBaseCodeModel *m_model; // not owned
};
