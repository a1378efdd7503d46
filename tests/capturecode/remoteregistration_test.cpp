#include "implementations/CaptureBaseCodeModel.h"
#include "implementations/CaptureBaseCodeSession.h"
#include "implementations/CardData.h"
#include "implementations/VoteElement.h"
#include "interfaces/IVoteEvents.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QSignalSpy>
#include <QStringList>
#include <QTemporaryDir>

#include <map>
#include <vector>

namespace {

class RegistrationVoteEvents : public IVoteEvents
{
public:
    void voteAnswerReceived(const QString &clickerID, bool, int) override { calls << "answer " + clickerID; }
    void voteStarted() override { calls << QStringLiteral("started"); }
    void voteStopping() override { calls << QStringLiteral("stopping"); }
    void voteStopped() override { calls << QStringLiteral("stopped"); }
    void registerRemote(const QString &code, const QString &clickerID) override
    {
        calls << "register " + code + " " + clickerID;
    }
    void unregisterRemote(const QString &clickerID) override { calls << "unregister " + clickerID; }
    void captureRemoteID(const QString &code, const QString &clickerID) override
    {
        calls << "capture " + code + " " + clickerID;
    }

    QStringList calls;
};

QStringList registrationCodesOfLength(int length)
{
    QStringList out{QString()};
    for (int k = 0; k < length; ++k) {
        QStringList next;
        for (const QString &prefix : out) {
            for (char letter = 'A'; letter <= 'E'; ++letter)
                next << prefix + QLatin1Char(letter);
        }
        out = next;
    }
    return out;
}

bool codeHasDoubledLetter(const QString &code)
{
    for (int k = 1; k < code.size(); ++k) {
        if (code.at(k) == code.at(k - 1))
            return true;
    }
    return false;
}

class RemoteRegistrationTest : public ::testing::Test
{
protected:
    RemoteRegistrationTest() { QDir(course.path()).mkpath(QStringLiteral("SessionData")); }

    QString csvPath(const QTemporaryDir &dir) const { return dir.path() + QStringLiteral("/SessionData/RemoteID.csv"); }

    QByteArray writtenFile()
    {
        model.writeOutData(course.path());
        QFile file(csvPath(course));
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }

    void writeFile(const QByteArray &content)
    {
        QFile file(csvPath(course));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(content);
    }

    // Gives each student a code; returns student id -> code.
    std::map<QString, QString> enrol(const QStringList &ids, bool alreadyHeld = false)
    {
        model.initialize(static_cast<unsigned int>(ids.size()));
        std::map<QString, QString> codes;
        for (const QString &id : ids) {
            CardData card(QStringLiteral("Given"), QStringLiteral("Family"), id);
            bool held = true;
            codes[id] = model.insertStudent(card, held);
            EXPECT_EQ(held, alreadyHeld);
            EXPECT_EQ(card.getCode(), codes[id]);
        }
        return codes;
    }

    QTemporaryDir course;
    RegistrationVoteEvents events;
    CaptureBaseCodeModel model{&events};
};

struct CodeLengthCase
{
    unsigned int students;
    unsigned int length;
};

TEST_F(RemoteRegistrationTest, CodeLengthGrowsWithTheNumberOfStudents)
{
    LogCapture quiet; // code generation logs every candidate
    const CodeLengthCase cases[] = {{0, 2}, {5, 2}, {20, 2}, {21, 3}, {80, 3}, {81, 4}, {320, 4}, {1281, 6}};
    for (const CodeLengthCase &c : cases) {
        CaptureBaseCodeModel fresh(nullptr);
        fresh.initialize(c.students);
        EXPECT_EQ(fresh.getCodeLength(), c.length) << c.students;
    }
}

TEST_F(RemoteRegistrationTest, CodesAreEveryStringWithoutDoubledLetters)
{
    LogCapture quiet;
    for (int length : {2, 3}) {
        CaptureBaseCodeModel fresh(nullptr);
        fresh.initialize(length == 2 ? 20 : 21);
        int valid = 0;
        for (const QString &code : registrationCodesOfLength(length)) {
            EXPECT_EQ(fresh.checkCode(code), !codeHasDoubledLetter(code)) << code.toStdString();
            valid += fresh.checkCode(code) ? 1 : 0;
        }
        EXPECT_EQ(valid, length == 2 ? 20 : 80);
    }
    EXPECT_FALSE(model.checkCode(QStringLiteral("AB"))); // no codes before initialize
    model.initialize(3);
    EXPECT_FALSE(model.checkCode(QStringLiteral("AA")));
    EXPECT_FALSE(model.checkCode(QStringLiteral("ab")));
    EXPECT_FALSE(model.checkCode(QStringLiteral("ABC")));
}

TEST_F(RemoteRegistrationTest, StudentsGetDistinctShuffledCodesUntilTheyRunOut)
{
    LogCapture quiet;
    model.initialize(20);
    QStringList handedOut;
    for (int i = 0; i < 20; ++i) {
        CardData card(QString(), QString(), QStringLiteral("s%1").arg(i));
        bool held = false;
        handedOut << model.insertStudent(card, held);
    }
    EXPECT_EQ(model.getNumberOfStudents(), 20u);
    EXPECT_EQ(handedOut.size(), QSet<QString>(handedOut.cbegin(), handedOut.cend()).size());
    for (const QString &code : handedOut)
        EXPECT_TRUE(model.checkCode(code)) << code.toStdString();
    // Generation order is BA, CA, DA, EA, AB, ...; a shuffle of 20 keeps it with chance 1/20!.
    QStringList generationOrder;
    for (char second = 'A'; second <= 'E'; ++second) {
        for (char first = 'A'; first <= 'E'; ++first) {
            if (first != second)
                generationOrder << QString(QLatin1Char(first)) + QLatin1Char(second);
        }
    }
    EXPECT_EQ(QSet<QString>(generationOrder.cbegin(), generationOrder.cend()),
              QSet<QString>(handedOut.cbegin(), handedOut.cend()));
    EXPECT_NE(handedOut, generationOrder);

    // Past the last code a student gets none and is not stored.
    CardData late(QString(), QString(), QStringLiteral("late"));
    bool held = true;
    EXPECT_EQ(model.insertStudent(late, held), QString());
    EXPECT_FALSE(held);
    EXPECT_EQ(late.getCode(), QString());
    EXPECT_EQ(model.getNumberOfStudents(), 20u);
}

TEST_F(RemoteRegistrationTest, SecondInitializeKeepsBothSetsOfCodes)
{
    LogCapture quiet;
    model.initialize(5);
    model.initialize(5);
    QMap<QString, int> seen;
    for (int i = 0; i < 40; ++i) {
        CardData card(QString(), QString(), QStringLiteral("s%1").arg(i));
        bool held = false;
        const QString code = model.insertStudent(card, held);
        ASSERT_FALSE(code.isEmpty()) << i;
        ++seen[code];
    }
    EXPECT_EQ(seen.size(), 20);
    for (int count : seen)
        EXPECT_EQ(count, 2);
}

TEST_F(RemoteRegistrationTest, StudentInsertedAgainIsReportedAsHeld)
{
    const auto codes = enrol({QStringLiteral("s1")});
    CardData again(QStringLiteral("Other"), QStringLiteral("Name"), QStringLiteral("s1"));
    bool held = false;
    const QString second = model.insertStudent(again, held);
    EXPECT_TRUE(held);
    EXPECT_EQ(model.getNumberOfStudents(), 1u);
    // Both codes now lead to the student.
    model.registerRemote(codes.at(QStringLiteral("s1")), QStringLiteral("0A000001"));
    model.registerRemote(second, QStringLiteral("0A000002"));
    EXPECT_EQ(writtenFile(), QByteArray("\"#0A000002\",\"s1\"\n"));
}

TEST_F(RemoteRegistrationTest, LoginVotesReachTheModelInArrivalOrderInEveryStatus)
{
    CaptureBaseCodeSession session(&model, &events);
    EXPECT_EQ(session.getVoteSessionID(), 0u);
    EXPECT_EQ(session.getVoteMode(), IVoteConstants::MC);
    auto vote = [](const char *remote, const char *answer) {
        return new VoteElement(boost::posix_time::ptime(), remote, answer, IVoteConstants::MC, 0, true, true, -1, 0);
    };

    session.addVote(vote("0A000001", "LOGIN")); // NotStarted
    session.setVoteStatus(IVoteSessionMutators::Running);
    session.addVote(vote("0A000002", "A"));
    session.addVote(vote("0A000003", "LOGIN"));
    session.addVote(vote("0A000004", "login"));
    session.setVoteStatus(IVoteSessionMutators::Finished);
    session.addVote(vote("0A000005", "LOGIN"));

    EXPECT_EQ(events.calls, (QStringList{"capture LOGIN 0A000001", "started", "capture LOGIN 0A000003", "stopped",
                                         "capture LOGIN 0A000005"}));
    EXPECT_EQ(session.allVotes().size(), 5);

    // Without a model the session still keeps the vote.
    CaptureBaseCodeSession bare(nullptr, nullptr);
    bare.addVote(vote("0A000006", "LOGIN"));
    EXPECT_EQ(bare.allVotes().size(), 1);
}

TEST_F(RemoteRegistrationTest, RegisteringByCodeResolvesConflicts)
{
    struct Step
    {
        const char *student;
        const char *remote;
    };
    struct RegistrationConflictCase
    {
        const char *name;
        std::vector<Step> steps;
        QStringList lastCalls; // events of the last step, codes as student ids
        QByteArray file;
    };
    const RegistrationConflictCase cases[] = {
        {"second remote of a student replaces the first",
         {{"a", "0A000001"}, {"a", "0A000002"}},
         {"unregister 0A000001", "register a 0A000002"},
         "\"#0A000002\",\"a\"\n"},
        {"remote moves to another student",
         {{"a", "0A000001"}, {"b", "0A000001"}},
         {"unregister 0A000001", "register b 0A000001"},
         "\"#0A000001\",\"b\"\n"},
        {"remote registered again under its own code",
         {{"a", "0A000001"}, {"a", "0A000001"}},
         {"unregister 0A000001", "register a 0A000001"},
         "\"#0A000001\",\"a\"\n"},
        {"remote moves onto a student who has one",
         {{"a", "0A000001"}, {"b", "0A000002"}, {"b", "0A000001"}},
         {"unregister 0A000001", "unregister 0A000002", "register b 0A000001"},
         "\"#0A000001\",\"b\"\n"},
    };
    for (const RegistrationConflictCase &c : cases) {
        QTemporaryDir folder;
        QDir(folder.path()).mkpath(QStringLiteral("SessionData"));
        RegistrationVoteEvents recorder;
        CaptureBaseCodeModel fresh(&recorder);
        fresh.initialize(2);
        std::map<QString, QString> codeOf;
        for (const char *id : {"a", "b"}) {
            CardData card(QString(), QString(), QString::fromLatin1(id));
            bool held = false;
            codeOf[QString::fromLatin1(id)] = fresh.insertStudent(card, held);
        }
        for (const Step &step : c.steps) {
            recorder.calls.clear();
            fresh.registerRemote(codeOf.at(QString::fromLatin1(step.student)), QString::fromLatin1(step.remote));
        }
        QStringList expected;
        for (QString call : c.lastCalls) {
            if (call.startsWith(QLatin1String("register "))) {
                const QString student = call.section(QLatin1Char(' '), 1, 1);
                call = "register " + codeOf.at(student) + " " + call.section(QLatin1Char(' '), 2, 2);
            }
            expected << call;
        }
        EXPECT_EQ(recorder.calls, expected) << c.name;
        fresh.writeOutData(folder.path());
        QFile file(csvPath(folder));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << c.name;
        EXPECT_EQ(file.readAll(), c.file) << c.name;
    }
}

TEST_F(RemoteRegistrationTest, UnknownCodeChangesNothing)
{
    enrol({QStringLiteral("a")});
    model.insertVote(QStringLiteral("0A000001"), QStringLiteral("LOGIN"));
    events.calls.clear();
    model.registerRemote(QStringLiteral("ZZ"), QStringLiteral("0A000001"));
    model.preRegisterRemote(QStringLiteral("ZZ"), QStringLiteral("0A000001"));
    EXPECT_TRUE(events.calls.isEmpty());
    EXPECT_EQ(writtenFile(), QByteArray());
}

TEST_F(RemoteRegistrationTest, PreRegisterLeavesTheOtherRemoteOfTheStudent)
{
    const auto codes = enrol({QStringLiteral("a")});
    const QString code = codes.at(QStringLiteral("a"));
    model.registerRemote(code, QStringLiteral("0A000001"));
    events.calls.clear();
    model.preRegisterRemote(code, QStringLiteral("0A000002"));
    EXPECT_EQ(events.calls, QStringList{"register " + code + " 0A000002"});
    EXPECT_EQ(writtenFile(), QByteArray("\"#0A000001\",\"a\"\n\"#0A000002\",\"a\"\n"));
}

TEST_F(RemoteRegistrationTest, UnregisterAnnouncesOnlyRegisteredRemotes)
{
    const auto codes = enrol({QStringLiteral("a")});
    model.registerRemote(codes.at(QStringLiteral("a")), QStringLiteral("0A000001"));
    model.insertVote(QStringLiteral("0A000009"), QStringLiteral("LOGIN"));
    events.calls.clear();
    model.unregister(QStringLiteral("0A000009")); // captured only
    model.unregister(QStringLiteral("0A000001"));
    model.unregister(QStringLiteral("0A000001"));
    EXPECT_EQ(events.calls, QStringList{"unregister 0A000001"});
    EXPECT_EQ(writtenFile(), QByteArray());
}

TEST_F(RemoteRegistrationTest, FileLinesAreWrittenInRemoteOrderVerbatim)
{
    const auto codes = enrol({QStringLiteral("s,\"1"), QStringLiteral("s2")});
    model.registerRemote(codes.at(QStringLiteral("s2")), QStringLiteral("0F000000"));
    model.registerRemote(codes.at(QStringLiteral("s,\"1")), QStringLiteral("0A000000"));
    EXPECT_EQ(writtenFile(), QByteArray("\"#0A000000\",\"s,\"1\"\n\"#0F000000\",\"s2\"\n"));
}

TEST_F(RemoteRegistrationTest, ReaderAcceptsOnlyWellFormedUpperCaseLines)
{
    writeFile("\"#0A1B2C3D\",\"s123\"\n"
              "\"#0a1b2c3e\",\"lower\"\n"
              "\"#0B000000\",\"smith, j\"\r\n"
              "#0C000000,\"noquotes\"\n"
              "\"#0D000000\",\"\"\n"
              "\"#0E0000001\",\"ninedigits\"\n"
              "\"#0F00000\",\"sevendigits\"\n"
              "\"#01000000\",\"tail\" \n"
              "\"#02000000\",\"quo\"te\"\n"
              "\n"
              "\"#03000000\",\"last\"");
    model.loadRegisteredStudents(course.path());
    EXPECT_EQ(model.getNumberOfStudents(), 4u);

    QTemporaryDir out;
    QDir(out.path()).mkpath(QStringLiteral("SessionData"));
    model.writeOutData(out.path());
    QFile file(csvPath(out));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("\"#02000000\",\"quote\"\n"
                                         "\"#03000000\",\"last\"\n"
                                         "\"#0A1B2C3D\",\"s123\"\n"
                                         "\"#0B000000\",\"smith\"\n"));
}

TEST_F(RemoteRegistrationTest, MissingOrUnwritableFileIsQuietlySkipped)
{
    QTemporaryDir empty;
    model.loadRegisteredStudents(empty.path()); // no SessionData folder
    EXPECT_EQ(model.getNumberOfStudents(), 0u);

    const auto codes = enrol({QStringLiteral("a")});
    model.registerRemote(codes.at(QStringLiteral("a")), QStringLiteral("0A000001"));
    model.writeOutData(empty.path());
    EXPECT_FALSE(QFile::exists(csvPath(empty)));
}

TEST_F(RemoteRegistrationTest, AlreadyRegisteredRemotesOfCodedStudentsAreAnnounced)
{
    writeFile("\"#0A000001\",\"a\"\n\"#0A000002\",\"nocode\"\n");
    model.loadRegisteredStudents(course.path());
    const auto codes = enrol({QStringLiteral("a")}, true);
    events.calls.clear();
    model.checkAlreadyRegistered();
    EXPECT_EQ(events.calls, QStringList{"register " + codes.at(QStringLiteral("a")) + " 0A000001"});
    EXPECT_EQ(writtenFile(), QByteArray("\"#0A000001\",\"a\"\n\"#0A000002\",\"nocode\"\n"));
}

TEST_F(RemoteRegistrationTest, CapturedVoteIsForwardedAndClearedByRegistration)
{
    const auto codes = enrol({QStringLiteral("a")});
    model.insertVote(QStringLiteral("0A000001"), QStringLiteral("LOGIN"));
    model.captureRemoteID(QStringLiteral("AB"), QStringLiteral("0A000002"));
    model.registerRemote(codes.at(QStringLiteral("a")), QStringLiteral("0A000001"));
    // Once registered the remote's captured vote is gone: unregistering removes nothing more.
    LogCapture log;
    model.unregister(QStringLiteral("0A000001"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("removed 0 items")));
    EXPECT_EQ(events.calls,
              (QStringList{"capture LOGIN 0A000001", "capture AB 0A000002",
                           "register " + codes.at(QStringLiteral("a")) + " 0A000001", "unregister 0A000001"}));
}

TEST_F(RemoteRegistrationTest, ClearDataEmptiesTheModel)
{
    const auto codes = enrol({QStringLiteral("a")});
    model.registerRemote(codes.at(QStringLiteral("a")), QStringLiteral("0A000001"));
    model.clearData();
    EXPECT_EQ(model.getNumberOfStudents(), 0u);
    EXPECT_FALSE(model.checkCode(codes.at(QStringLiteral("a"))));
    EXPECT_EQ(model.getCodeLength(), 2u);
    EXPECT_EQ(writtenFile(), QByteArray());
}

struct DeletionGestureCase
{
    const char *first;
    const char *second;
    bool deletes;
};

TEST_F(RemoteRegistrationTest, DeletionGestureNeedsAdjacentDs)
{
    const DeletionGestureCase cases[] = {
        {"ABD", "DA", true}, {"ABD", "AD", false}, {"", "D", false},
        {"D", "", false},    {"D", "D", true},     {"ABd", "dA", false},
    };
    for (const DeletionGestureCase &c : cases)
        EXPECT_EQ(model.checkForDeletion(QString::fromLatin1(c.first), QString::fromLatin1(c.second)), c.deletes)
            << c.first << " " << c.second;
}

TEST(CardDataTest, RegisteredStatusNotifiesEveryWrite)
{
    QObject owner;
    CardData card(QStringLiteral("Ann"), QStringLiteral("Lee"), QStringLiteral("s1"), &owner);
    EXPECT_FALSE(card.getRegistered());
    EXPECT_EQ(card.getCode(), QString());
    QSignalSpy spy(&card, &CardData::statusChangedSignal);
    card.setRegistered(true);
    EXPECT_TRUE(card.setProperty("registeredStatus", true));
    ASSERT_EQ(spy.count(), 2);
    EXPECT_TRUE(spy.at(1).at(0).toBool());
    EXPECT_TRUE(card.property("registeredStatus").toBool());

    card.setCode(QStringLiteral("AB"));
    const CardData copy(card);
    EXPECT_EQ(copy.parent(), nullptr);
    EXPECT_EQ(copy.getName(), QLatin1String("Ann"));
    EXPECT_EQ(copy.getSurname(), QLatin1String("Lee"));
    EXPECT_EQ(copy.getId(), QLatin1String("s1"));
    EXPECT_EQ(copy.getCode(), QLatin1String("AB"));
    EXPECT_TRUE(copy.getRegistered());

    CardData assigned;
    assigned = card;
    EXPECT_EQ(assigned.getId(), QLatin1String("s1"));
    EXPECT_EQ(assigned.getCode(), QLatin1String("AB"));
}

} // namespace
