#pragma once
// A vote session's output tally: the latest answer record of each remote,
// votes per counted answer for all remotes and for registered ones, per-
// question counts and progress of self-paced polls, and the answer precision.

#include "implementations/QuizProgress.h"
#include "implementations/RichQClickerAnswer.h"
#include "interfaces/IVoteConstants.h"
#include "interfaces/QClickerID.h"
#include "interfaces/QVoteAnswer.h"
#include "interfaces/VoteSummary.h"

#include <QMap>
#include <QSet>
#include <QString>

#include <optional>
#include <shared_mutex>

class HistogramData;
class IVoteElement;
class IVoteSession;
class QuorixSettings;

class TotalAnswers
{
public:
    // Precision reported for multiple-choice sessions.
    static constexpr unsigned int kMultipleChoicePrecision = 16;

    // session and settings are not owned; the tally calls the session only
    // through IVoteSession.
    TotalAnswers(IVoteSession *session, QuorixSettings *settings);
    ~TotalAnswers();
    TotalAnswers(const TotalAnswers &) = delete;
    TotalAnswers &operator=(const TotalAnswers &) = delete;

    // "A" to "E" at 0, so multiple-choice answers show without votes.
    void createDefaultContainer();

    // Records one vote; the last argument (the self-paced quiz id) is ignored.
    void addAnswer(IVoteElement *vote, int questionCount, int sppQuizId);
    // Counts one counted answer; the last argument is ignored.
    void addAnswer(const QClickerID &clickerId, const QVoteAnswer &usedAnswer, int questionNumber, int questionCount,
                   int sppQuizId);
    // Takes one counted answer back; with dropEmpty an answer nobody gives
    // any more leaves the counts.
    void removeAnswer(const QString &clickerId, const QString &usedAnswer, const bool &dropEmpty, int questionNumber,
                      int questionCount);
    void insertAnswers(QString answer, unsigned int count, int questionNumber, int questionCount);

    unsigned int getPrecision() const;
    void setPrecision(unsigned int precision);
    // Sets the precision and recounts the regular counts from the records.
    void changePrecision(const int &precision, int questionNumber, int questionCount, int sppQuizId);
    // The numeric answer as shown, at the tally's numeric precision.
    QString studentInputToShowableAnswer(const double &value, const QString &rawText) const;
    // The same at a given precision (significant digits).
    static QString showableNumericAnswer(double value, const QString &rawText, unsigned int precision);

    void setCorrectAnswer(const QVoteAnswer &answer);
    void unSetCorrectAnswer(const QString &answer);

    int getTotalNumberOfVotes();
    unsigned int getTotalNumberOfVotesRegistered() const;
    int getVisualizedTotalVotes();
    int getVisualizedTotalVotes(int questionNumber);
    VoteSummary getTotalDataSource() const;
    VoteSummary getVisualizedDataSource(VoteMap &records);
    VoteSummary getVisualizedDataSource(int questionNumber);
    QString getHistogramDataJSON(unsigned int totalVotes);
    QString getMostVotedResponse() const;
    int getMaxValue() const;
    QString getUsedAnswer(QString clickerId) const;
    QString getPrevUsedAnswer(QString clickerId) const;
    QString getUsedAnswer(QString clickerId, int questionNumber) const;
    QString getPrevUsedAnswer(QString clickerId, int questionNumber) const;
    bool getQuizProgress(const QString &clickerId, QuizProgress &progress) const;
    QString getAverageComplete() const;
    HistogramData *refHistogramData();
    const HistogramData *refHistogramDataConst() const;
    void inspect() const;

private:
    bool isNumericHistogram() const;
    bool isRegisteredOnly() const;
    QString usedAnswerFor(IVoteConstants::VoteMode mode, const QString &answerText, double value) const;
    // These expect m_lock held for writing. registered says whether the
    // remote's answer counts (or counted) among the registered ones.
    void countAnswerUnlocked(const QString &clickerId, const QString &usedAnswer, bool registered, int questionNumber,
                             int questionCount);
    void uncountAnswerUnlocked(const QString &usedAnswer, bool registered, bool dropEmpty, int questionNumber,
                               int questionCount);
    QString mostVotedResponseUnlocked() const;
    // The record's used (or previous used) answer, from the per-question
    // records when a question number is given.
    QString recordAnswer(const QString &clickerId, std::optional<int> questionNumber, bool previous) const;

    QMap<QString, int> m_answerCounts;
    QMap<int, QMap<QString, int>> m_questionAnswerCounts;
    QMap<QString, int> m_registeredAnswerCounts;
    QMap<int, QMap<QString, int>> m_questionRegisteredAnswerCounts;
    QMap<QClickerID, QMap<int, QVoteAnswer>> m_quizAnswers;
    QMap<QClickerID, QuizProgress> m_quizProgress;
    int m_totalVotes = 0;
    QMap<int, int> m_questionVoteCounts;
    unsigned int m_totalRegisteredVotes = 0;
    QMap<unsigned int, int> m_questionRegisteredVoteCounts;
    mutable std::shared_mutex m_lock; // standard, so the thread sanitizer sees it
    VoteMap m_answerRecords;
    QMap<int, VoteMap> m_questionAnswerRecords;
    IVoteSession *m_session;
    QuorixSettings *m_settings;
    unsigned int m_numericPrecision;
    unsigned int m_binCount;
    unsigned int m_alphaPrecision;
    QSet<QString> m_correctAnswers;
    HistogramData *m_histogram;
};
