/*
 * Checks the small value types that carry a vote and its raw data. A vote is built from a row of
 * values and read back through its interface, first on the object and then on a copy. The mode
 * names are looked up for every mode and for two numbers that are none. The raw data element is
 * built from caller buffers that are changed afterwards, which shows that it holds copies.
 */
#include "QuorixUSB/Implementations/baserawdataelement.h"
#include "implementations/VoteConstantsQt.h"
#include "implementations/VoteElement.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <boost/date_time/posix_time/posix_time.hpp>

#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>
#include <array>
#include <cstring>

namespace {

using boost::posix_time::ptime;
using boost::posix_time::time_from_string;

// Serves both as constructor arguments and as expected values. The time is passed separately,
// since it is the same for all rows.
struct VoteFields
{
    const char *clicker;
    const char *answer;
    IVoteConstants::VoteMode mode;
    unsigned char packet;
    bool remoteVk;
    bool remoteVkNotAlpha;
    int quizId;
    int quizQuestionNum;
};

void expectVoteHolds(const IVoteElement &vote, const VoteFields &f, const ptime &when)
{
    EXPECT_EQ(vote.getDateTime(), when);
    EXPECT_EQ(vote.getClickerID(), f.clicker);
    EXPECT_EQ(vote.getVoteAnswer(), f.answer);
    EXPECT_EQ(vote.getVoteMode(), f.mode);
    EXPECT_EQ(vote.getPacketNumber(), f.packet);
    EXPECT_EQ(vote.getRemoteVk(), f.remoteVk);
    EXPECT_EQ(vote.getRemoteVkNotAlpha(), f.remoteVkNotAlpha);
    EXPECT_EQ(vote.getQuizId(), f.quizId);
    EXPECT_EQ(vote.getQuizQuestionNum(), f.quizQuestionNum);
}

} // namespace

TEST(VoteElementTest, HoldsItsNineValuesAndItsCopyTheSame)
{
    // The fraction goes down to microseconds, so a vote that kept less of the time would fail the
    // comparison.
    const ptime when = time_from_string("2024-03-05 10:11:12.345678");
    // The rows include the largest packet number an unsigned char holds (255), an answer with
    // leading spaces and a two-byte UTF-8 character, which must come back untrimmed and
    // unconverted, and one vote with a quiz id and question number.
    const VoteFields cases[] = {
        {"0A1B2C3D", "b", IVoteConstants::MC, 3, false, false, -1, 0},
        {"0A1B2C3D", "LOGIN", IVoteConstants::MC, 0, true, true, -1, 0},
        {"00FF00FF", "  zebra \xc3\xa9", IVoteConstants::AN_QUIZ, 255, false, false, 42, 7},
        {"12345678", "3.5e2", IVoteConstants::NU, 1, false, false, -1, 0},
    };
    for (const VoteFields &f : cases) {
        SCOPED_TRACE(f.answer);
        const VoteElement vote(when, f.clicker, f.answer, f.mode, f.packet, f.remoteVk, f.remoteVkNotAlpha, f.quizId,
                               f.quizQuestionNum);
        expectVoteHolds(vote, f, when);
        const VoteElement copy(vote);
        expectVoteHolds(copy, f, when);
    }
}

TEST(VoteElementTest, DestructionIsLogged)
{
    LogCapture log;
    {
        // The inner block ends the vote's life while the log is still being captured.
        VoteElement vote(ptime(), "0A1B2C3D", "A", IVoteConstants::MC, 0, false, false, -1, 0);
    }
    EXPECT_TRUE(log.has("destructor VoteElement"));
}

TEST(VoteConstantsQtTest, NamesEveryModeAndNothingElse)
{
    const VoteConstantsQt names;
    struct Row
    {
        // An int, so that a row can hold a number without an enumerator, such as 105 or 0. Both
        // names are then empty.
        int mode;
        const char *initials;
        const char *human;
    };
    const Row rows[] = {
        {'f', "MC", "Multiple\nChoice"},
        {'g', "NU", "Numeric"},
        {'h', "AN", "Short\nAnswer"},
        {'j', "AN_QUIZ", "Self-Paced\nPolling"},
        {'k', "LA", "Long\nAnswer"},
        {105, "", ""}, // there is no mode 'i'
        {0, "", ""},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.mode);
        const auto mode = static_cast<IVoteConstants::VoteMode>(row.mode);
        EXPECT_EQ(names.getInitialsFromVoteMode(mode), QString::fromLatin1(row.initials));
        EXPECT_EQ(names.getHumanFromVoteMode(mode), QString::fromLatin1(row.human));
    }
    EXPECT_EQ(IVoteConstants::AN_QUIZ, 106);
    const QMap<IVoteConstants::VoteMode, QString> initials = names.getVoteModeInitialsList();
    // QMap lists its keys in ascending order, here 102, 103, 104, 106, 107, so the expected list
    // follows the values of the modes.
    EXPECT_EQ(initials.keys(),
              (QList<IVoteConstants::VoteMode>{IVoteConstants::MC, IVoteConstants::NU, IVoteConstants::AN,
                                               IVoteConstants::AN_QUIZ, IVoteConstants::LA}));
    EXPECT_EQ(names.getVoteModeHumanReadableList().keys(), initials.keys());
}

TEST(RawDataElementTest, KeepsItsOwnCopiesOfWhatItWasBuiltFrom)
{
    std::array<unsigned char, 64> bytes{};
    QuorixEventData record;
    // Clears the whole union as well as the type, so the fields read at the end have a known value
    // of 0.
    std::memset(&record, 0, sizeof record);
    const QJsonDocument event(QJsonObject{{"event", "answer"}, {"id", 12}});
    // Taken before the element is built, so the date it gives itself cannot be earlier.
    const ptime before = boost::posix_time::microsec_clock::local_time();

    BaseRawDataElement element(bytes.data(), static_cast<unsigned int>(bytes.size()), &record, QByteArray(), event);

    // The caller's buffers change after construction; the element's do not.
    bytes.fill(0xAB);
    record.event_type = QUORIX_EVENT_TYPE_STUDENT_VOTE_STRING;
    record.data.student_vote_string.remote_id = 0x0A1B2C;

    EXPECT_EQ(element.getWebSocketEvent(), event);
    EXPECT_TRUE(element.getWebSocketBinaryMessage().isEmpty());
    EXPECT_EQ(element.getRawDataSize(), 64u);
    const unsigned char *raw = element.getRawData();
    EXPECT_TRUE(std::all_of(raw, raw + 64, [](unsigned char b) { return b == 0; }));
    // The caller's record says student vote by now; the element still answers with the cleared
    // type and a remote id of 0.
    EXPECT_EQ(element.getEventData()->event_type, QUORIX_EVENT_TYPE_NULL);
    EXPECT_EQ(element.getEventData()->data.student_vote_string.remote_id, 0u);
    EXPECT_FALSE(element.getDate().is_special());
    EXPECT_GE(element.getDate(), before);
}
