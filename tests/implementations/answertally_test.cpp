/*
 * Feeds votes into TotalAnswers through a recording session and checks the counts, views,
 * precision and histogram that come out, after first checking the record, number and text helpers
 * by themselves. A fixture builds the session, then the tally on top of it, and its vote helper
 * wraps each answer in a VoteElement and hands it to addAnswer. The tally asks the session whether
 * a remote is registered and whether the chart is a histogram, and reports each vote back as
 * complete or rejected. The tests change those session answers, or the shared settings, between
 * votes to see which results follow at once and which were fixed when the vote came in. A remote
 * counts once however often it votes, so most tests move one remote between answers.
 */
#include "implementations/TotalAnswers.h"

#include "config/QuorixSettings.h"
#include "config/QuorixVariables.h"
#include "implementations/FromQDomElement.h"
#include "implementations/FromString.h"
#include "implementations/HistogramData.h"
#include "implementations/RichQClickerAnswer.h"
#include "implementations/VoteElement.h"
#include "interfaces/IVoteSession.h"
#include "support/WindowListPrinters.h"

#include <gtest/gtest.h>

#include <QDomDocument>
#include <QSet>
#include <QStringList>

#include <cmath>
#include <memory>
#include <thread>
#include <vector>

namespace {

// The session side the tally reaches: mode, chart flag, registration and the
// two insertion callbacks, recorded.
class TallySessionDouble : public IVoteSession
{
public:
    // The mode must be the one the votes carry, and sppQuestionCount matters for the self-paced
    // test, which passes 3. The other tests leave it at 0.
    TallySessionDouble(IVoteConstants::VoteMode mode, QuorixSettings *settings, int sppQuestionCount = 0)
        : IVoteSession(1, mode, false, false, 1, nullptr, settings, nullptr, sppQuestionCount, 0)
    {
    }

    // Starts true, so numeric answers are kept as separate bars. A test sets it to false to switch
    // the tally to bins, either before the first vote or followed by changePrecision.
    bool notHisto = true;
    // Read through isRegisteredRemote, so a change here takes effect without telling the tally.
    // Ids are matched exactly.
    QSet<QString> registered;
    // One entry per callback, in order of arrival, such as "complete R1" or "reject R1". Comparing
    // the whole list therefore checks both the outcome and the order of the votes.
    QStringList callbacks;

    void addVote(IVoteElement *) override {}
    void registerUsage() override {}
    void unregisterUsage() override {}
    TotalAnswers *ptrTotalAnswers() const override { return nullptr; }
    void setCorrectAnswer(const QVoteAnswer &) override {}
    void unsetCorrectAnswer(const QVoteAnswer &) override {}
    QStringList getCorrectAnswers() const override { return {}; }
    bool isACorrectAnswer(const QVoteAnswer &) const override { return false; }
    bool isRegisteredRemote(QClickerID id) const override { return registered.contains(id); }
    unsigned int getPrecision() const override { return 0; }
    void setPrecision(unsigned int) override {}
    void callbackCompleteInsertion(IVoteElement *, QString clickerId) override
    {
        callbacks << QStringLiteral("complete ") + clickerId;
    }
    void callbackRejectInsertion(IVoteElement *, QString clickerId) override
    {
        callbacks << QStringLiteral("reject ") + clickerId;
    }
    void changePrecision(const int &, int) override {}
    bool isChartTypeNotHisto() const override { return notHisto; }
    void setChartTypeNotHisto(const bool &, int) override {}
    void getQuizFullVoteListByClickerId(QString, QuizVoteLists &) override {}
};

// Members are destroyed in reverse order: votes, tally, session, settings, variables. The tally is
// given raw pointers to the session and the settings, so it has to be declared after both of them.
class AnswerTallyTest : public ::testing::Test
{
protected:
    // Call this before vote or any use of session and tally, which are null until then. The
    // session comes first because the tally's constructor takes its pointer.
    void makeTally(IVoteConstants::VoteMode mode, int sppQuestionCount = 0)
    {
        // Kept so that vote can build elements of the same mode as the session.
        m_mode = mode;
        session = std::make_unique<TallySessionDouble>(mode, &settings, sppQuestionCount);
        tally = std::make_unique<TotalAnswers>(session.get(), &settings);
    }

    // The session owns votes; here the test does.
    void vote(const char *clickerId, const char *answer, int questionNumber = 0, int questionCount = 0)
    {
        // Question number 0 marks a regular vote and is passed with -1 in the argument before it.
        // Any other number marks a self-paced answer and is passed with 1.
        auto element = std::make_unique<VoteElement>(boost::posix_time::ptime(), clickerId, answer, m_mode, 0, false,
                                                     false, questionNumber ? 1 : -1, questionNumber);
        // Has to run before the move below, which leaves element null.
        tally->addAnswer(element.get(), questionCount, 0);
        // Held until the end of the test, so a pointer the tally may have kept from addAnswer
        // stays valid.
        votes.push_back(std::move(element));
    }

    QuorixVariables variables;
    QuorixSettings settings{&variables, nullptr};
    std::unique_ptr<TallySessionDouble> session;
    std::unique_ptr<TotalAnswers> tally;
    std::vector<std::unique_ptr<VoteElement>> votes;
    IVoteConstants::VoteMode m_mode = IVoteConstants::MC;
};

// Builds the expected counts in the type the tally returns, so a comparison covers the whole map:
// an answer that should have been dropped fails the test just as a wrong count does.
VoteSummary tallySummary(std::initializer_list<std::pair<QString, int>> entries)
{
    VoteSummary map;
    for (const auto &entry : entries)
        map.insert(entry.first, entry.second);
    return map;
}

} // namespace

TEST(ClickerAnswerRecord, KeypadTextConvertsToNumber)
{
    struct Case
    {
        const char *text;
        double value;
        bool ok;
    };
    // A caret raises the left number to the right one. Empty parts between carets are skipped, so
    // "2^^3" is 8, and what follows a second power is ignored, so "2^3^2" is 8 as well and not 64
    // or 512. The exponent form binds tighter: "1e2^2" is 100 squared, 10000. A missing base or
    // exponent fails with value 0.
    const Case cases[] = {
        {"2^10", 1024, true},   {"2^^3", 8, true}, {"2^3^2", 8, true}, {"^3", 0, false}, {"2^", 0, false},
        {"1.5E3", 1500, true},  {"-4", -4, true},  {"", 0, false},     {"-", 0, false},  {" 7 ", 7, true},
        {"1e2^2", 10000, true}, {"x^2", 0, false}, {"abc", 0, false},
    };
    for (const Case &c : cases) {
        // Starts as the opposite of the expected flag, so a conversion that forgets to write it
        // fails the test.
        bool ok = !c.ok;
        const double value = RichQClickerAnswer::QuorixtoDouble(QString::fromLatin1(c.text), &ok);
        EXPECT_EQ(ok, c.ok) << c.text;
        EXPECT_DOUBLE_EQ(value, c.value) << c.text;
    }
    bool ok = false;
    // The minus belongs to the base, so this is the square root of -8. It stands outside the table
    // because NaN compares unequal to itself. The text itself is well formed, hence ok is true.
    EXPECT_TRUE(std::isnan(RichQClickerAnswer::QuorixtoDouble(QStringLiteral("-8^0.5"), &ok)));
    EXPECT_TRUE(ok);
}

TEST(ClickerAnswerRecord, ShowableNumericAnswerTruncatesToSignificantDigits)
{
    struct Case
    {
        double value;
        const char *raw;
        unsigned int precision;
        const char *shown;
    };
    // Digits past the precision are cut towards minus infinity, not rounded: -1.55 at 2 digits is
    // -15.5 tenths, which goes down to -16 and shows as "-1.6", and -9.99 becomes "-10". Places
    // left of the point are filled with zeros, so 1234.5 at 3 digits is "1230". The raw text
    // counts too: 555.3 and its like keep their text at 4 or 8 digits, while 3 digits still gives
    // "555".
    const Case cases[] = {
        {3.14159, "3.14159", 3, "3.14"},
        {2.5, "2.5", 3, "2.5"},
        {1234.5, "1234.5", 3, "1230"},
        {0.000123, "0.000123", 3, "0.000123"},
        {0, "0", 3, "0"},
        {1e20, "1E20", 3, "1.00E+20"},
        // The double below 1E-20 is what gets truncated, as with 4.35.
        {1e-20, "1E-20", 3, "9.99E-21"},
        {-1.55, "-1.55", 2, "-1.6"},
        {4.35, "4.35", 8, "4.3499999"},
        {555.3, "555.3", 8, "555.3"},
        {555.8, " 555.8 ", 8, "555.8"},
        {666.3, "666.3", 8, "666.3"},
        {666.8, "666.8", 4, "666.8"},
        {555.3, "555.3", 3, "555"},
        {100, "100", 8, "100"},
        {-0.5, "-0.5", 8, "-0.5"},
        {-9.99, "-9.99", 2, "-10"},
        {-2.5, "-2.5", 2, "-2.5"},
        // Below what a double scaled by 10^k can hold: still a number.
        {1e-320, "1E-320", 3, "9.99E-321"},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(TotalAnswers::showableNumericAnswer(c.value, QString::fromLatin1(c.raw), c.precision),
                  QString::fromLatin1(c.shown))
            << c.value << " at " << c.precision;
    }
}

TEST(ClickerAnswerRecord, UsedAnswerHistoryAndProperties)
{
    // The arguments are the remote id, the text as sent, the answer in use and its numeric value.
    // The text as sent keeps its blanks throughout.
    RichQClickerAnswer record(QStringLiteral("1A2B3C00"), QStringLiteral(" 42 "), QStringLiteral("42"), 42);
    EXPECT_EQ(record.getPrevUsedAnswer(), QString());
    EXPECT_EQ(record.getHistogramIndex(), -1);
    EXPECT_FALSE(record.isInHistogram());
    record.setUsedAnswer(QStringLiteral("40"));
    EXPECT_EQ(record.getPrevUsedAnswer(), QStringLiteral("42"));
    // Setting the same answer again still shifts the history: the previous answer goes from "42"
    // to "40", so it can equal the current one.
    record.setUsedAnswer(QStringLiteral("40"));
    EXPECT_EQ(record.getUsedAnswer(), QStringLiteral("40"));
    EXPECT_EQ(record.getPrevUsedAnswer(), QStringLiteral("40"));
    EXPECT_EQ(record.getOriginalAnswer(), QStringLiteral(" 42 "));

    // The return value tells whether there was something to remove.
    EXPECT_FALSE(record.unsetProperty(QStringLiteral("Registered")));
    EXPECT_TRUE(record.getProperty(QStringLiteral("Registered")).isNull());
    // A missing property reads as a null string but does not match one, so absence cannot pass for
    // a match.
    EXPECT_FALSE(record.doesPropertyMatch(QStringLiteral("Registered"), QString()));
    record.setProperty(QStringLiteral("Registered"), QStringLiteral("1"));
    EXPECT_TRUE(record.doesPropertyMatch(QStringLiteral("Registered"), QStringLiteral("1")));
    EXPECT_FALSE(record.doesPropertyMatch(QStringLiteral("registered"), QStringLiteral("1")));
    record.setProperty(QStringLiteral("Registered"), QStringLiteral("0"));
    EXPECT_EQ(record.getProperty(QStringLiteral("Registered")), QStringLiteral("0"));
    record.setProperty(QStringLiteral("Team"), QStringLiteral("Red"));
    EXPECT_TRUE(record.unsetProperty(QStringLiteral("Registered")));
    EXPECT_FALSE(record.unsetProperty(QStringLiteral("Registered")));
    // Taking one property away leaves the other as it was.
    EXPECT_EQ(record.getProperty(QStringLiteral("Team")), QStringLiteral("Red"));
    record.setProperty(QStringLiteral("Team"), QStringLiteral("Blue"));
    EXPECT_TRUE(record.unsetProperty(QStringLiteral("Team")));
    EXPECT_TRUE(record.getProperty(QStringLiteral("Team")).isNull());
}

TEST(ClickerAnswerRecord, StaticTextHelpers)
{
    // Blanks around the text are ignored, but the rest is compared as text and not as a number:
    // "555.30" has the value of 555.3 and still does not qualify.
    for (const char *special : {"555.3", "555.8", "666.3", " 666.8\t"})
        EXPECT_TRUE(FromString::isSpecial4DigitStringForDouble(QString::fromLatin1(special))) << special;
    for (const char *other : {"555.30", "555", "666.4", "", "5553"})
        EXPECT_FALSE(FromString::isSpecial4DigitStringForDouble(QString::fromLatin1(other))) << other;

    QDomDocument document;
    ASSERT_TRUE(document.setContent(QByteArrayLiteral("<a><b><c>x</c></b></a>")));
    // The outermost element is already indented by four blanks, and each level adds four more. An
    // element holding just text stays on one line.
    EXPECT_EQ(FromQDomElement::toString(document.documentElement()),
              QStringLiteral("    <a>\n        <b>\n            <c>x</c>\n        </b>\n    </a>\n"));
}

TEST_F(AnswerTallyTest, MultipleChoiceRemoteChangingItsVote)
{
    makeTally(IVoteConstants::MC);
    // Puts A to E in the counts at zero, so the answers show before anyone votes. With all counts
    // at zero there is no most voted answer, and the text is empty instead of "A".
    tally->createDefaultContainer();
    const VoteSummary empty = tallySummary({{"A", 0}, {"B", 0}, {"C", 0}, {"D", 0}, {"E", 0}});
    EXPECT_EQ(tally->getTotalDataSource(), empty);
    EXPECT_EQ(tally->getMostVotedResponse(), QString());
    EXPECT_EQ(tally->getMaxValue(), 0);

    // The second vote takes back the first before it is counted, so A stays at 1.
    vote("R1", "A");
    vote("R1", "A");
    EXPECT_EQ(tally->getTotalDataSource().value("A"), 1);
    EXPECT_EQ(tally->getTotalNumberOfVotes(), 1);

    // R1 moves from A to B. A falls to 0 but keeps its entry, and the total counts remotes, not
    // votes: four votes from two remotes give 2.
    vote("R1", "B");
    vote("R2", "C");
    EXPECT_EQ(tally->getTotalDataSource(), tallySummary({{"A", 0}, {"B", 1}, {"C", 1}, {"D", 0}, {"E", 0}}));
    EXPECT_EQ(tally->getTotalNumberOfVotes(), 2);
    // A tie goes to the answer first in text order.
    EXPECT_EQ(tally->getMostVotedResponse(), QStringLiteral("B"));
    EXPECT_EQ(tally->getMaxValue(), 1);
    EXPECT_EQ(tally->getUsedAnswer("R1"), QStringLiteral("B"));
    // Each vote makes a fresh record.
    EXPECT_EQ(tally->getPrevUsedAnswer("R1"), QString());
    EXPECT_EQ(tally->getUsedAnswer("nobody"), QString());
    // Each vote is reported, including the repeated A that left the counts unchanged.
    EXPECT_EQ(session->callbacks, QStringList({"complete R1", "complete R1", "complete R1", "complete R2"}));

    VoteMap records;
    tally->getVisualizedDataSource(records);
    EXPECT_EQ(records.keys(), QStringList({"R1", "R2"}));
    EXPECT_EQ(tally->getPrecision(), 16u);
}

TEST_F(AnswerTallyTest, ShortAnswerDropsAnswersNobodyGivesUnlessCorrect)
{
    makeTally(IVoteConstants::AN);
    // In this mode an answer that falls to zero loses its entry, so "cat" is gone once R1 moves to
    // "dog".
    vote("R1", "cat");
    vote("R1", "dog");
    EXPECT_EQ(tally->getTotalDataSource(), tallySummary({{"dog", 1}}));

    // The correct answer is trimmed when it is stored, so " dog " protects the entry "dog", which
    // then stays at 0 after R1 leaves it.
    tally->setCorrectAnswer(QStringLiteral(" dog "));
    vote("R1", "cat");
    EXPECT_EQ(tally->getTotalDataSource(), tallySummary({{"cat", 1}, {"dog", 0}}));
    EXPECT_EQ(tally->getTotalNumberOfVotes(), 1);

    // Taken back exactly as passed: the trimmed form stays correct.
    tally->unSetCorrectAnswer(QStringLiteral(" dog "));
    // Going to "dog" and back makes its count fall from 1 to 0 again. The entry would vanish here
    // if "dog" were no longer correct.
    vote("R1", "dog");
    vote("R1", "cat");
    EXPECT_EQ(tally->getTotalDataSource(), tallySummary({{"cat", 1}, {"dog", 0}}));

    // For text answers the precision is a length. Blanks go first, then the text is cut: "  abcdef
    // " gives "abc", whereas cutting first would leave just "a".
    tally->setPrecision(3);
    vote("R2", "  abcdef  ");
    EXPECT_EQ(tally->getUsedAnswer("R2"), QStringLiteral("abc"));
    EXPECT_EQ(tally->getPrecision(), 3u);
}

TEST_F(AnswerTallyTest, RejectedNumericVoteStillTakesBackTheEarlierAnswer)
{
    makeTally(IVoteConstants::NU);
    // The power is worked out before counting, so "2^3" and "8" share one entry.
    vote("R1", "2^3");
    vote("R2", "8");
    EXPECT_EQ(tally->getTotalDataSource(), tallySummary({{"8", 2}}));

    // The empty text takes back R1's 8, which brings the count from 2 to 1. The second bad vote
    // finds nothing left to take back, so the count must stay at 1 and not fall to 0.
    for (const char *bad : {"", "2^"}) {
        vote("R1", bad);
        EXPECT_EQ(tally->getTotalDataSource(), tallySummary({{"8", 1}})) << bad;
        EXPECT_EQ(tally->getTotalNumberOfVotes(), 1) << bad;
        EXPECT_EQ(tally->getUsedAnswer("R1"), QString()) << bad;
    }
    EXPECT_EQ(session->callbacks, QStringList({"complete R1", "complete R2", "reject R1", "reject R1"}));
}

TEST_F(AnswerTallyTest, RegisteredRemotesAndRegisteredOnlyViews)
{
    makeTally(IVoteConstants::MC);
    // Set before the votes, because a vote counts as registered or not by the answer the session
    // gives when it arrives.
    session->registered = {"REG1"};
    vote("REG1", "A");
    vote("U1", "B");
    vote("U2", "B");
    EXPECT_EQ(tally->getTotalNumberOfVotes(), 3);
    EXPECT_EQ(tally->getTotalNumberOfVotesRegistered(), 1u);
    EXPECT_EQ(tally->getVisualizedTotalVotes(), 3);
    EXPECT_EQ(tally->getMostVotedResponse(), QStringLiteral("B"));

    // Takes effect on votes already counted. B leads with two votes among all remotes, but REG1 is
    // the one registered remote, so its A becomes the most voted answer.
    settings.setChartShowRegisteredRemoteOnly(true);
    EXPECT_EQ(tally->getVisualizedTotalVotes(), 1);
    EXPECT_EQ(tally->getMostVotedResponse(), QStringLiteral("A"));
    // Still the all-remotes count of that answer.
    vote("U3", "A");
    EXPECT_EQ(tally->getMaxValue(), 2);
    VoteMap unused;
    // U3 also chose A but is not registered, so A shows 1 here while the largest count above is 2.
    EXPECT_EQ(tally->getVisualizedDataSource(unused), tallySummary({{"A", 1}}));
}

TEST_F(AnswerTallyTest, RegistrationChangingBetweenVotesKeepsCountsConsistent)
{
    makeTally(IVoteConstants::AN);
    vote("R1", "x");
    session->registered = {"R1"};
    // Taking back "x" must not lower the registered count, since R1 was not registered when it was
    // counted. That count is unsigned and would wrap below zero.
    vote("R1", "y");
    EXPECT_EQ(tally->getTotalNumberOfVotesRegistered(), 1u);
    EXPECT_EQ(tally->getTotalDataSource(), tallySummary({{"y", 1}}));

    session->registered.clear();
    // The reverse case: "y" was counted as registered, so it comes off that count, and "z" is not
    // added to it. The count goes from 1 to 0.
    vote("R1", "z");
    EXPECT_EQ(tally->getTotalNumberOfVotesRegistered(), 0u);
    settings.setLMSOnlyRegistered(true);
    VoteMap unused;
    EXPECT_EQ(tally->getVisualizedDataSource(unused), VoteSummary());
    EXPECT_EQ(tally->getVisualizedTotalVotes(), 0);
}

TEST_F(AnswerTallyTest, SelfPacedPollCountsCompletionAndProgress)
{
    // The question count goes both to the session and, with each vote, to addAnswer.
    makeTally(IVoteConstants::AN_QUIZ, 3);
    session->registered = {"R1"};
    const double expected[] = {100.0 / 3, 200.0 / 3, 100};
    for (int q = 1; q <= 3; ++q) {
        // A self-paced poll counts a remote once it has answered all the questions, so the total
        // is still 0 before the third vote and 1 after the loop.
        EXPECT_EQ(tally->getTotalNumberOfVotes(), 0);
        vote("R1", q == 2 ? "b" : "a", q, 3);
        QuizProgress progress;
        EXPECT_TRUE(tally->getQuizProgress(QStringLiteral("R1"), progress));
        EXPECT_DOUBLE_EQ(progress.percentComplete, expected[q - 1]);
    }
    EXPECT_EQ(tally->getTotalNumberOfVotes(), 1);

    // R1 changes question 2 from "b" to "c", which drops "b" and leaves R1 complete. R2 has
    // answered one question of three, so the total stays at 1 although question 2 now has two
    // answers.
    vote("R1", " c ", 2, 3);
    vote("R2", "c", 2, 3);
    EXPECT_EQ(tally->getTotalNumberOfVotes(), 1);
    EXPECT_EQ(tally->getVisualizedDataSource(2), tallySummary({{"c", 2}}));
    EXPECT_EQ(tally->getVisualizedTotalVotes(2), 2);
    EXPECT_EQ(tally->getUsedAnswer("R1", 2), QStringLiteral("c"));
    EXPECT_EQ(tally->getUsedAnswer("R3", 2), QString());
    // A question beyond the last one gives an empty text, as an unknown remote does.
    EXPECT_EQ(tally->getUsedAnswer("R1", 9), QString());
    // Self-paced answers are not in the regular counts.
    EXPECT_EQ(tally->getTotalDataSource(), VoteSummary());

    settings.setLMSOnlyRegistered(true);
    EXPECT_EQ(tally->getVisualizedDataSource(2), tallySummary({{"c", 1}}));
    EXPECT_EQ(tally->getVisualizedTotalVotes(2), 1);
    QuizProgress unknown;
    // Starts at 50 to show that the call writes the 0. An unknown remote still returns true.
    unknown.percentComplete = 50;
    EXPECT_TRUE(tally->getQuizProgress(QStringLiteral("R9"), unknown));
    EXPECT_EQ(unknown.percentComplete, 0);
}

TEST_F(AnswerTallyTest, ChangePrecisionReformatsNumericBarsAndOnlyRebinsHistogram)
{
    makeTally(IVoteConstants::NU);
    vote("R1", "2.25");
    vote("R2", "2.2");
    EXPECT_EQ(tally->getTotalDataSource(), tallySummary({{"2.2", 1}, {"2.25", 1}}));

    // Two digits turn 2.25 into "2.2", which merges both bars into one of 2. The text shown before
    // moves to the previous answer.
    tally->changePrecision(2, 0, 0, 0);
    EXPECT_EQ(tally->getPrecision(), 2u);
    EXPECT_EQ(tally->getTotalDataSource(), tallySummary({{"2.2", 2}}));
    EXPECT_EQ(tally->getTotalNumberOfVotes(), 2);
    EXPECT_EQ(tally->getUsedAnswer("R1"), QStringLiteral("2.2"));
    EXPECT_EQ(tally->getPrevUsedAnswer("R1"), QStringLiteral("2.25"));
    EXPECT_EQ(tally->studentInputToShowableAnswer(2.75, QStringLiteral("2.75")), QStringLiteral("2.7"));

    session->notHisto = false;
    // As a histogram the precision is the number of bins. The values from 2.2 to 2.25 make four
    // bins of 0.0125, so the last starts at 2.2 + 3 * 0.0125 = 2.2375. R1 lands there because its
    // value is still 2.25, although its bar had been cut to "2.2".
    tally->changePrecision(4, 0, 0, 0);
    EXPECT_EQ(tally->getPrecision(), 4u);
    EXPECT_EQ(tally->refHistogramDataConst()->getBinNumber(), 4);
    EXPECT_EQ(tally->getTotalDataSource(), VoteSummary());
    // Shown as a histogram the total is the number of records, and each
    // record is counted under its bin's label: 2.2 in the first bin, 2.25 in
    // the last, whose lower edge is 2.2375.
    EXPECT_EQ(tally->getTotalNumberOfVotes(), 2);
    EXPECT_EQ(tally->getVisualizedTotalVotes(), 2);
    EXPECT_EQ(tally->getUsedAnswer("R2"), QStringLiteral("2.2"));
    // Compared with a tolerance, since the bin edge is computed in floating point.
    EXPECT_NEAR(tally->getUsedAnswer("R1").toDouble(), 2.2375, 1e-12);
    EXPECT_EQ(tally->getPrevUsedAnswer("R1"), QStringLiteral("2.2"));
}

TEST_F(AnswerTallyTest, NumericHistogramFollowsNewVotes)
{
    makeTally(IVoteConstants::NU);
    session->notHisto = false;
    EXPECT_EQ(tally->getPrecision(), 5u);
    // With five bins the range 0 to 10 gives a width of 2 and lower edges 0, 2, 4, 6 and 8. The
    // largest value belongs to the last bin, so 10 is labelled "8", and 5 falls between 4 and 6
    // and is labelled "4".
    vote("R1", "0");
    vote("R2", "10");
    EXPECT_EQ(tally->getVisualizedTotalVotes(), 2);
    EXPECT_EQ(tally->getUsedAnswer("R2"), QStringLiteral("8"));
    vote("R3", "5");
    EXPECT_EQ(tally->getTotalNumberOfVotes(), 3);
    EXPECT_EQ(tally->getUsedAnswer("R3"), QStringLiteral("4"));
    EXPECT_TRUE(tally->getHistogramDataJSON(3).contains(QStringLiteral("histoValues: [1,0,1,0,1]")));
}

TEST_F(AnswerTallyTest, ReadersWhileVotesArriveSeeConsistentTotals)
{
    makeTally(IVoteConstants::NU);
    session->notHisto = false;
    const char *const remotes[] = {"R0", "R1", "R2", "R3"};
    const char *const answers[] = {"1", "2", "3", "4", "5"};
    // From here to the join, votes and the session's callbacks belong to the voter thread, and
    // this thread touches just the tally. The chart flag is set before the thread starts for the
    // same reason.
    std::thread voter([&] {
        for (int round = 0; round < 200; ++round)
            vote(remotes[round % 4], answers[round % 5]);
    });
    for (int read = 0; read < 200; ++read) {
        const int total = tally->getTotalNumberOfVotes();
        EXPECT_GE(total, 0);
        // Four remotes vote, each replacing its own answer, so a total above 4 would mean a new
        // vote was seen before the earlier one was taken back.
        EXPECT_LE(total, 4);
        tally->getUsedAnswer(QStringLiteral("R1"));
        tally->getVisualizedDataSource(0);
    }
    voter.join();
    EXPECT_EQ(tally->getTotalNumberOfVotes(), 4);
    EXPECT_EQ(tally->getVisualizedTotalVotes(), 4);
    // Read after the join, when no more votes can be added to the list.
    EXPECT_EQ(session->callbacks.size(), 200);
}
