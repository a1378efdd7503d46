// The question record: captions and thumbnails, the maps between answers and
// result ids under the letter-case rule, when a question may be graded, its
// text and stream dumps, and what the forwards do once the store is gone.

#include "data/clsPollingResults.h"
#include "data/clsQuestionResults.h"
#include "data/clsVellTargetGradingArea.h"
#include "support/DeferredDeletes.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "util/qxlog.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QCoreApplication>
#include <QDataStream>
#include <QFile>
#include <QPointer>
#include <QRegularExpression>
#include <QSignalSpy>

#include <memory>
#include <vector>

namespace {

using Types = clsQuestionTypes;

// The type is written into its field only after construction, so nothing the constructor derives,
// such as the caption or the thumbnail, can depend on it. The returned pointer is the only owner,
// which lets a test destroy the record early with reset().
std::unique_ptr<clsQuestionResults> makeRecord(int type = Types::POLL_QUESTION_MC, bool isQuiz = false,
                                               QString name = QString(), int number = 1,
                                               const clsUPixmap &image = clsUPixmap())
{
    auto record = std::make_unique<clsQuestionResults>(image, number, isQuiz, name, nullptr);
    record->m_questionType = type;
    return record;
}

// Pairs read answer first, result id second, the order in which saveAnswers takes them. Insertion
// replaces, so an answer listed twice would keep its last id.
StringToStringMap ids(std::initializer_list<std::pair<const char *, const char *>> pairs)
{
    StringToStringMap map;
    for (const auto &p : pairs)
        map.insert(QString::fromUtf8(p.first), QString::fromUtf8(p.second));
    return map;
}

// Records destroyed by any test of this program leave their stores to the
// event loop, which these tests do not run: release them before the end.
class ReleaseStoresAtEnd : public ::testing::Environment
{
public:
    // GoogleTest calls this once, after the last test. The environment object registered below
    // belongs to GoogleTest from then on and must not be deleted here.
    void TearDown() override { flushDeferredDeletes(); }
};
::testing::Environment *const g_releaseStores = ::testing::AddGlobalTestEnvironment(new ReleaseStoresAtEnd);

// Turns a commented hex dump into raw bytes. Lines whose first non-blank character is '#' are
// dropped whole, the rest are joined without their line ends. An unopenable file yields an empty
// array, so callers have to check for that before comparing.
QByteArray readHexFixture(const QString &name)
{
    QFile file(QStringLiteral(QX_SOURCE_DIR "/tests/data/fixtures/") + name);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    QByteArray hex;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.trimmed().startsWith('#'))
            hex += line;
    }
    hex.replace(' ', QByteArray());
    return QByteArray::fromHex(hex);
}

TEST(QuestionResults, CaptionFollowsNameNumberAndTheFirstDeletion)
{
    // A null name makes the constructor build the caption from the number, here 7; a given name is
    // used as it stands, as with "Capitals" below.
    auto unnamed = makeRecord(Types::POLL_QUESTION_MC, false, QString(), 7);
    EXPECT_EQ(unnamed->m_caption, QStringLiteral("Question 7"));
    unnamed->setQuestionState(clsQuestionResults::STATE_DELETED);
    EXPECT_EQ(unnamed->m_caption, QStringLiteral("Question 7 (deleted)"));
    // The caption is overwritten by hand so that a repeated suffix would show: appending it a
    // second time would give "kept (deleted)".
    unnamed->m_caption = QStringLiteral("kept");
    unnamed->setQuestionState(clsQuestionResults::STATE_DELETED);
    EXPECT_EQ(unnamed->m_caption, QStringLiteral("kept")) << "entering 2 again changes nothing";
    // Leaving the deleted state changes the state only; the caption is neither rebuilt nor
    // stripped.
    unnamed->setQuestionState(clsQuestionResults::STATE_CLOSED);
    EXPECT_EQ(unnamed->m_caption, QStringLiteral("kept"));
    EXPECT_EQ(unnamed->m_questionState, clsQuestionResults::STATE_CLOSED);

    auto named = makeRecord(Types::POLL_QUESTION_MC, false, QStringLiteral("Capitals"), 3);
    EXPECT_EQ(named->m_caption, QStringLiteral("Capitals"));
    named->setQuestionState(clsQuestionResults::STATE_RUNNING);
    named->setQuestionState(clsQuestionResults::STATE_DELETED);
    EXPECT_EQ(named->m_caption, QStringLiteral("Capitals (deleted)"));
}

TEST(QuestionResults, ThumbnailFitsIntoTheListCellAndRescalesOnlyOnRealChanges)
{
    struct Case
    {
        QSize image;
        QSize thumbnail;
    };
    // The expected sizes follow from a 120x75 cell, the aspect ratio kept and fractions cut off.
    // 1200x900 is limited by height: 75/900 gives 100x75. 240x75 is limited by width: half of 75
    // is 37.5, cut to 37. 60x30 is enlarged to 120x60, so small images grow too. 75x1200 shrinks
    // by 16, and 4.6875 becomes 4.
    const std::vector<Case> cases{
        {{1200, 900}, {100, 75}}, {{240, 75}, {120, 37}}, {{60, 30}, {120, 60}}, {{75, 1200}, {4, 75}}};
    for (const Case &c : cases) {
        clsUPixmap image(c.image);
        // A pixmap created from a size alone has undefined pixels until it is filled.
        image.fill(Qt::red);
        auto record = makeRecord(Types::POLL_QUESTION_MC, false, QString(), 1, image);
        EXPECT_EQ(record->getThumbnailSize(), c.thumbnail) << c.image.width() << "x" << c.image.height();
        EXPECT_EQ(record->getFullImageSize(), c.image);
    }

    // The default image is null, and the record must then keep both pixmaps null rather than scale
    // nothing.
    auto blank = makeRecord();
    EXPECT_TRUE(blank->m_thumbnail.isNull());
    EXPECT_TRUE(blank->m_image.isNull());

    clsUPixmap image(QSize(1200, 900));
    image.fill(Qt::blue);
    image.m_id = QStringLiteral("img-42");
    auto record = makeRecord(Types::POLL_QUESTION_MC, false, QString(), 1, image);
    EXPECT_EQ(record->m_imageId, QStringLiteral("img-42"));
    ASSERT_EQ(record->getThumbnailSize().width(), 100);
    // More than a twentieth of the current width is needed.
    EXPECT_FALSE(record->rescaleThumbnail(100));
    // A twentieth of 100 is 5, so 105 and 95 lie exactly on the limit and are refused. 106 differs
    // by 6 and is the first larger width to pass. Refused calls leave the thumbnail as it is,
    // which keeps the reference width at 100 for the next call.
    EXPECT_FALSE(record->rescaleThumbnail(105));
    EXPECT_FALSE(record->rescaleThumbnail(95));
    EXPECT_EQ(record->getThumbnailSize().width(), 100);
    EXPECT_TRUE(record->rescaleThumbnail(106));
    EXPECT_EQ(record->getThumbnailSize().width(), 106);
    // A rebuilt thumbnail is no longer bounded by the list cell.
    EXPECT_TRUE(record->rescaleThumbnail(400));
    // The height of 300 shows that scaling starts from the full 1200x900 image. Enlarging the
    // previous thumbnail, 106 wide and 79 or 80 high, would give about 298 or 301 and a blurred
    // picture.
    EXPECT_EQ(record->getThumbnailSize(), QSize(400, 300));
}

TEST(QuestionResults, CaseFoldedShortAnswerKeysAreLowerCaseAndLookupsFoldToo)
{
    auto record = makeRecord(Types::POLL_QUESTION_SA);
    // One save fills two maps: answer to id, with the key folded to lower case for this type, and
    // id to answer, with the spelling kept. Folding is in force without being set, so it is the
    // default of a new record.
    record->saveAnswers(AnswerBody(), Answers(), Answers(), ids({{"Paris", "r1"}}));
    EXPECT_EQ(record->m_resultIdMap, ids({{"paris", "r1"}}));
    EXPECT_EQ(record->m_answerMap, ids({{"r1", "Paris"}}));
    EXPECT_EQ(record->getResultIdOnAnswer(QStringLiteral("PARIS")), QStringLiteral("r1"));
    EXPECT_TRUE(record->isResultIdMapContain(QStringLiteral("PaRiS")));
    EXPECT_EQ(record->getAnswerOnResultId(QStringLiteral("r1")), QStringLiteral("Paris"));
    // Only answers are folded. Result ids are compared exactly in both directions, so "R1" is
    // unknown although "r1" is stored.
    EXPECT_TRUE(record->getAnswerOnResultId(QStringLiteral("R1")).isNull());
    EXPECT_TRUE(record->isStudentResultId(QStringLiteral("r1")));
    EXPECT_FALSE(record->isStudentResultId(QStringLiteral("R1")));

    // A newer id for the same answer replaces the key's id; the reverse map keeps the old one.
    record->updateResultIdMap(QStringLiteral("r2"), QStringLiteral("Paris"));
    // updateResultIdMap takes the id first and the answer second, and writes the forward map only.
    // So r2 has no reverse entry here, while r1 still leads to "Paris".
    EXPECT_EQ(record->m_resultIdMap, ids({{"paris", "r2"}}));
    EXPECT_EQ(record->m_answerMap, ids({{"r1", "Paris"}}));

    // Answers differing only in case share the key: the later in key order wins.
    record->saveAnswers(AnswerBody(), Answers(), Answers(), ids({{"LYON", "r3"}, {"Lyon", "r4"}}));
    // 'Y' sorts before 'y', so "LYON" is stored first and "Lyon" then overwrites the shared key
    // "lyon" with r4. The reverse map is keyed by id and therefore keeps both spellings.
    EXPECT_EQ(record->m_resultIdMap.value(QStringLiteral("lyon")), QStringLiteral("r4"));
    EXPECT_EQ(record->m_answerMap.value(QStringLiteral("r3")), QStringLiteral("LYON"));
    EXPECT_EQ(record->m_answerMap.value(QStringLiteral("r4")), QStringLiteral("Lyon"));
    // A save merges into the maps. Answers from earlier saves survive until the maps are cleared
    // explicitly.
    EXPECT_EQ(record->m_resultIdMap.value(QStringLiteral("paris")), QStringLiteral("r2")) << "unmentioned stays";
}

// Each tally lists the ids of every answer so far. Whatever a run of tallies
// brings (answers added, an id changed, an answer gone, keys meeting under
// case folding, ids shared, the case rule switched, an id stored in between),
// the maps end as if each tally's ids had been stored one by one.
TEST(QuestionResults, ARunOfTalliesLeavesTheMapsAsStoringEveryIdDoes)
{
    struct Case
    {
        const char *name;
        int type;
        std::vector<StringToStringMap> tallies;
        // The loop index starts at 0, so the default -1 in this field and the next means that the
        // step does not happen.
        int sensitiveFrom = -1; // the tally from which short answers are case-sensitive
        int updateBefore = -1;  // the tally before which an id is stored by hand
    };
    // Several rows fail if a save writes only what is new since the last tally. In "a folded
    // answer goes", the first tally leaves lyon at r2; the second lists only Lyon with r1,
    // unchanged, yet the key must move to r1. In "a new answer shares an id", writing just answer
    // 1 would leave r1 pointing to 1, while storing both in order ends at 2.
    const std::vector<Case> cases = {
        {"grows",
         Types::POLL_QUESTION_NUMERIC,
         {ids({{"1", "r1"}}), ids({{"1", "r1"}, {"2", "r2"}}), ids({{"0", "r0"}, {"1", "r1"}, {"2", "r2"}})}},
        {"an id changes",
         Types::POLL_QUESTION_NUMERIC,
         {ids({{"1", "r1"}, {"2", "r2"}}), ids({{"1", "r9"}, {"2", "r2"}})}},
        {"a folded answer goes",
         Types::POLL_QUESTION_SA,
         {ids({{"Lyon", "r1"}, {"lyon", "r2"}}), ids({{"Lyon", "r1"}})}},
        {"a new answer meets a folded key",
         Types::POLL_QUESTION_SA,
         {ids({{"lyon", "r2"}}), ids({{"Lyon", "r1"}, {"lyon", "r2"}})}},
        {"two new answers fold together",
         Types::POLL_QUESTION_SA,
         {ids({{"a", "r0"}}), ids({{"LYON", "r1"}, {"Lyon", "r2"}, {"a", "r0"}})}},
        {"a new answer shares an id",
         Types::POLL_QUESTION_NUMERIC,
         {ids({{"2", "r1"}}), ids({{"1", "r1"}, {"2", "r1"}})}},
        {"an answer sharing an id goes",
         Types::POLL_QUESTION_NUMERIC,
         {ids({{"1", "r1"}, {"2", "r1"}}), ids({{"1", "r1"}})}},
        {"the case rule switches",
         Types::POLL_QUESTION_SA,
         {ids({{"Lyon", "r1"}}), ids({{"Lyon", "r1"}, {"Paris", "r2"}})},
         1},
        {"an id stored in between",
         Types::POLL_QUESTION_SA,
         {ids({{"Lyon", "r1"}}), ids({{"Lyon", "r1"}, {"Paris", "r2"}})},
         -1,
         1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto record = makeRecord(c.type);
        // These two maps are the reference result, built by plain insertion. They live across the
        // tallies of one case because the record's maps accumulate as well.
        StringToStringMap expectedIds;
        StringToStringMap expectedAnswers;
        for (int i = 0; i < static_cast<int>(c.tallies.size()); ++i) {
            // The switch does not clear the maps. The old key "lyon" stays, and the next tally
            // adds "Lyon" beside it, although that answer and its id have not changed since the
            // first tally.
            if (i == c.sensitiveFrom)
                record->m_shortAnswerCaseSensitivity = Qt::CaseSensitive;
            // The hand-stored r7 replaces r1 under "lyon" without touching the reverse map, hence
            // only one expected map changes. The tally that follows repeats Lyon with r1 and must
            // bring r1 back, so a save cannot rely on the previous tally alone.
            if (i == c.updateBefore) {
                record->updateResultIdMap(QStringLiteral("r7"), QStringLiteral("lyon"));
                expectedIds.insert(QStringLiteral("lyon"), QStringLiteral("r7"));
            }
            // Worked out anew for each tally, after the switch above, because the case rule in
            // force at the time of saving decides the key.
            const bool folded =
                c.type == Types::POLL_QUESTION_SA && record->m_shortAnswerCaseSensitivity == Qt::CaseInsensitive;
            const StringToStringMap &tally = c.tallies[static_cast<size_t>(i)];
            // Iteration runs in key order and insert overwrites, so the last answer wins when keys
            // or ids collide. That order is part of the expected behaviour.
            for (auto it = tally.cbegin(); it != tally.cend(); ++it) {
                expectedIds.insert(folded ? it.key().toLower() : it.key(), it.value());
                expectedAnswers.insert(it.value(), it.key());
            }
            record->saveAnswers(AnswerBody(), Answers(), Answers(), tally);
            EXPECT_EQ(record->m_resultIdMap, expectedIds) << "after tally " << i;
            EXPECT_EQ(record->m_answerMap, expectedAnswers) << "after tally " << i;
        }
    }
}

TEST(QuestionResults, LookupsFollowTheTypeAndTheCaseSensitivityOnly)
{
    struct Case
    {
        const char *name;
        int type;
        // Holds the Qt::CaseSensitivity values: 0 folds case, 1 keeps it.
        int sensitivity;
        bool quiz;
        const char *storedKey;
        const char *lookup;
        const char *resultId; // expected from getResultIdOnAnswer; null when none
        bool contains;        // expected from isResultIdMapContain
    };
    // Three behaviours are told apart. Short answers (3) fold both key and lookup while the
    // sensitivity is 0. Choice types (1, 6, 7) store the key as given, and getResultIdOnAnswer
    // tries the other letter case after a miss: "a" finds "A", and "C" finds "c". The remaining
    // types need an exact match. The quiz flag changes none of this.
    const std::vector<Case> cases{
        {"sa folded", 3, 0, false, "paris", "PARIS", "r1", true},
        {"sa folded quiz", 3, 0, true, "paris", "Paris", "r1", true},
        {"sa sensitive", 3, 1, false, "Paris", "paris", nullptr, false},
        {"sa sensitive exact", 3, 1, false, "Paris", "Paris", "r1", true},
        {"sa sensitive quiz", 3, 1, true, "Paris", "paris", nullptr, false},
        {"mc upper retry", 1, 0, false, "A", "a", "r1", false},
        {"ma upper retry", 6, 0, false, "B", "b", "r1", false},
        {"group mc lower retry", 7, 0, false, "c", "C", "r1", false},
        {"numeric exact", 2, 0, false, "3.14", "3.14", "r1", true},
        {"stem no retry", 8, 0, false, "X", "x", nullptr, false},
        {"long answer exact", 4, 0, false, "Essay", "essay", nullptr, false},
    };
    for (const Case &c : cases) {
        auto record = makeRecord(c.type, c.quiz);
        record->m_shortAnswerCaseSensitivity = c.sensitivity;
        record->saveAnswers(AnswerBody(), Answers(), Answers(), ids({{c.storedKey, "r1"}}));
        const QString found = record->getResultIdOnAnswer(QString::fromUtf8(c.lookup));
        if (c.resultId)
            EXPECT_EQ(found, QString::fromUtf8(c.resultId)) << c.name;
        else
            EXPECT_TRUE(found.isNull()) << c.name << " found " << found.toStdString();
        // isResultIdMapContain folds for short answers but never retries in the other case. For
        // choice questions it can therefore say false for an answer whose id getResultIdOnAnswer
        // does find.
        EXPECT_EQ(record->isResultIdMapContain(QString::fromUtf8(c.lookup)), c.contains) << c.name;
    }
}

TEST(QuestionResults, MultipleChoiceKeysAThroughE)
{
    auto record = makeRecord(Types::POLL_QUESTION_MC);
    record->saveAnswers(AnswerBody(), Answers(), Answers(),
                        ids({{"A", "ra"}, {"B", "rb"}, {"C", "rc"}, {"D", "rd"}, {"E", "re"}}));
    EXPECT_EQ(record->getResultIdOnAnswer(QStringLiteral("a")), QStringLiteral("ra"));
    EXPECT_EQ(record->getResultIdOnAnswer(QStringLiteral("E")), QStringLiteral("re"));
    // The same "a" that was resolved to "ra" above counts as not contained, so the two calls are
    // not interchangeable.
    EXPECT_FALSE(record->isResultIdMapContain(QStringLiteral("a")));
    EXPECT_TRUE(record->getResultIdOnAnswer(QStringLiteral("F")).isNull());
}

TEST(QuestionResults, PusherSavesChangeOnlyTheMapsAndTheCount)
{
    auto record = makeRecord(Types::POLL_QUESTION_SA);
    // The body and the answers are filled on purpose: if the pusher save stored them, the checks
    // for an empty store below would fail.
    AnswerBody body;
    body.count = 3;
    body.questionAnswerBuckets.insert(QStringLiteral("paris"), QuestionAnswerBucket{QStringLiteral("Paris"), 3});
    Answers answers{{QStringLiteral("Paris"), 3}};
    // The counter starts at 1, not 0, so the first save of either kind brings it to 2.
    EXPECT_EQ(record->getAnswerUpdateCount(), 1);
    record->saveAnswersFromPusherEvent(body, answers, answers, ids({{"Paris", "r1"}}));
    EXPECT_EQ(record->getAnswerUpdateCount(), 2);
    EXPECT_EQ(record->getResultIdOnAnswer(QStringLiteral("paris")), QStringLiteral("r1"));
    EXPECT_FALSE(record->hasAnswers());
    EXPECT_EQ(record->getAnswerBody().count, 0);
    EXPECT_TRUE(record->getAnswers().isEmpty());

    // The id map is empty this time, which still counts as an update. Only this kind of save hands
    // the body and the answers to the store.
    record->saveAnswers(body, answers, Answers(), StringToStringMap());
    EXPECT_EQ(record->getAnswerUpdateCount(), 3);
    EXPECT_TRUE(record->hasAnswers());
    EXPECT_EQ(record->getAnswerBody(), body);
    EXPECT_EQ(record->getAnswers(), answers);
    // The pointer leads into the store's own member rather than to a copy, so it must not be used
    // after the store is gone.
    EXPECT_EQ(record->getAnswerBodyPtr(), &record->m_pollingResults->m_answerBody);
    EXPECT_EQ(record->getResponseCountOnlyOneCountPerStudent(), 3);
    // The label is the display text of the bucket, found by the bucket's lower-case key.
    EXPECT_EQ(record->getAnswerLabel(QStringLiteral("paris")), QStringLiteral("Paris"));
}

TEST(QuestionResults, ClearingTheMapsKeepsTheOtherAndTargetIds)
{
    auto record = makeRecord(Types::POLL_QUESTION_SA);
    record->saveAnswers(AnswerBody(), Answers(), Answers(), ids({{"Paris", "r1"}, {"Rome", "r2"}}));
    record->m_otherResultId = QStringLiteral("other-1");
    record->m_targetQuestionResultId = QStringLiteral("target-1");
    // Keys saved under one case rule do not fit the other, so both maps are emptied. The two
    // single ids are not keyed by an answer and stay valid.
    record->clearResultIdAfterChangingSaCaseSensitivity();
    for (const char *answer : {"Paris", "paris", "Rome"})
        EXPECT_TRUE(record->getResultIdOnAnswer(QString::fromUtf8(answer)).isNull()) << answer;
    EXPECT_TRUE(record->m_answerMap.isEmpty());
    // The argument plays no part: a text that was never stored still yields the one id for other
    // answers.
    EXPECT_EQ(record->getResultIdOnOtherAnswer(QStringLiteral("ignored")), QStringLiteral("other-1"));
    EXPECT_EQ(record->getResultIdOnTargetQuestion(), QStringLiteral("target-1"));
}

TEST(QuestionResults, MapTracesAreWrittenWhileDebugIsOn)
{
    // Without debug output no line would be captured, and the test would fail for a reason
    // unrelated to the record.
    if (!qxCategory().isDebugEnabled())
        GTEST_SKIP() << "debug output of the category is off";
    auto record = makeRecord(Types::POLL_QUESTION_SA);
    record->m_otherResultId = QStringLiteral("o1");
    // Capturing starts only after the record is set up, so the first line caught is the one that
    // saveAnswers writes on entry.
    LogCapture log;
    record->saveAnswers(AnswerBody(), Answers(), Answers(), ids({{"Paris", "r1"}}));
    const QStringList lines = log.lines();
    // Stops the test here when lines are missing, because the indexed reads below must stay within
    // the list.
    ASSERT_GE(lines.size(), 8);
    EXPECT_EQ(lines.at(0),
              QStringLiteral("void clsQuestionResults::saveAnswers(AnswerBody, Answers, Answers, StringToStringMap) "
                             " before update."));
    EXPECT_EQ(lines.at(1), QStringLiteral("m_resultIdMap entries:  0"));
    EXPECT_EQ(lines.at(3), QStringLiteral("m_otherResultId :  \"o1\""));
    EXPECT_TRUE(lines.at(4).endsWith(QStringLiteral(" After update.")));
    EXPECT_EQ(lines.at(5), QStringLiteral("m_resultIdMap entries:  1"));
    EXPECT_EQ(lines.at(6), QStringLiteral("m_answerMap entries:  1"));
    // The student's answer stays out of the debug lines.
    EXPECT_TRUE(lines.filter(QStringLiteral("aris"), Qt::CaseInsensitive).isEmpty()) << lines.join('\n').toStdString();
}

TEST(QuestionResults, GradingIsAllowedByQuizFlagStateAndAnonymity)
{
    struct Case
    {
        bool quiz;
        int state;
        bool anonymous;
        bool gradable;
    };
    // Read as a rule, an anonymous question can never be graded, nor can one with a negative
    // state. A quiz allows any other state except 2 and 3. A poll needs 4 or more. Values past the
    // named range, such as 9 for a quiz and 5 for a poll, count as gradable.
    const std::vector<Case> cases{
        {true, 0, false, true},   {true, 1, false, true},    {true, 2, false, false},  {true, 3, false, false},
        {true, 4, false, true},   {true, 9, false, true},    {true, -1, false, false}, {false, 0, false, false},
        {false, 1, false, false}, {false, 2, false, false},  {false, 3, false, false}, {false, 4, false, true},
        {false, 5, false, true},  {false, -1, false, false}, {false, 4, true, false},  {true, 1, true, false},
    };
    for (const Case &c : cases) {
        auto record = makeRecord(Types::POLL_QUESTION_MC, c.quiz);
        // Written directly instead of through setQuestionState, so that any number can be tried
        // without the caption changes that go with deletion.
        record->m_questionState = c.state;
        record->m_isAnonymous = c.anonymous;
        EXPECT_EQ(record->canBeGraded(), c.gradable)
            << "quiz " << c.quiz << " state " << c.state << " anonymous " << c.anonymous;
    }
}

TEST(QuestionResults, ResponseTypeAndGradingOfTargetQuestions)
{
    // Locals are destroyed in reverse order, so the area goes before the widget it was built with.
    // Keep this order of declaration.
    QWidget grader;
    clsVellTargetGradingArea area(&grader, QRect(0, 0, 20, 20));
    area.setAPIRect(QRectF(0.1, 0.1, 0.2, 0.2));

    auto target = makeRecord(Types::POLL_QUESTION_TARGET);
    // A target question counts as graded only once it has at least one area; its type alone is not
    // enough.
    EXPECT_FALSE(target->hasGrading());
    EXPECT_EQ(target->getResponseType(), Types::POLL_RESPONSE_UNGRADED);
    target->updateTargetGradeInfoForResumedClass(&area);
    EXPECT_EQ(target->getTargetAreaCount(), 1);
    EXPECT_TRUE(target->hasGrading());
    EXPECT_EQ(target->getResponseType(), Types::POLL_RESPONSE_CORRECT);
    // Anonymity is tested before grading: the area is still there, yet the response type is no
    // longer POLL_RESPONSE_CORRECT.
    target->m_isAnonymous = true;
    EXPECT_EQ(target->getResponseType(), Types::POLL_RESPONSE_ANONYMOUS);

    auto choice = makeRecord(Types::POLL_QUESTION_MC);
    EXPECT_FALSE(choice->hasGrading());
    EXPECT_EQ(choice->getResponseType(), Types::POLL_RESPONSE_UNGRADED);
}

TEST(QuestionResults, CaseSensitivePollQuestionNeedsAllFourConditions)
{
    FakeMainWindow mainWindow;
    // The singleton is global to the test program and must be put back at the end. The checks in
    // between use EXPECT, which carries on after a failure; an ASSERT would return early and leave
    // the pointer aimed at a destroyed local.
    IMainWindow *saved = IMainWindow::g_singleton;
    IMainWindow::g_singleton = &mainWindow;
    struct Case
    {
        bool quiz;
        int type;
        int sensitivity;
        bool expected;
    };
    // The first row meets every condition. The others break one each: the quiz flag, the
    // sensitivity, then the type, tried with 1 and with 8. The fourth condition comes from the
    // main window and is tested after the loop.
    const std::vector<Case> cases{
        {false, 3, 1, true}, {true, 3, 1, false}, {false, 3, 0, false}, {false, 1, 1, false}, {false, 8, 1, false}};
    for (const Case &c : cases) {
        auto record = makeRecord(c.type, c.quiz);
        record->m_shortAnswerCaseSensitivity = c.sensitivity;
        EXPECT_EQ(record->isCaseSensitiveShortAnswerPollQuestion(), c.expected)
            << "quiz " << c.quiz << " type " << c.type << " sensitivity " << c.sensitivity;
    }
    IMainWindow::g_singleton = nullptr;
    auto record = makeRecord(Types::POLL_QUESTION_SA);
    record->m_shortAnswerCaseSensitivity = 1;
    EXPECT_FALSE(record->isCaseSensitiveShortAnswerPollQuestion()) << "no main window, no feature";
    IMainWindow::g_singleton = saved;
}

TEST(QuestionResults, TextDumpListsTheIdentityOnOneLine)
{
    clsUPixmap image(QSize(1200, 900));
    image.fill(Qt::white);
    image.m_id = QStringLiteral("img-1");
    auto record = makeRecord(Types::POLL_QUESTION_SA, false, QString(), 4, image);
    record->m_questionUuid = QStringLiteral("q-4");
    record->m_activityId = QStringLiteral("act-9");
    record->m_isAnonymous = true;
    record->setQuestionState(clsQuestionResults::STATE_RUNNING);
    // Flags print as an upper-case T or a lower-case f. The thumbnail is given by its scaled size,
    // 100x75, not by the size of the image.
    EXPECT_EQ(record->toString(), QStringLiteral("thumbnail:100x75 questionId:q-4 number:4 cap:Question 4 anon:T "
                                                 "deleted:f type:3 state:1 activityId:act-9 imageId:img-1"));
    record->m_isAnonymous = false;
    record->setQuestionState(clsQuestionResults::STATE_DELETED);
    // Only the middle part is compared, since deletion also alters the caption earlier in the
    // line.
    EXPECT_TRUE(record->toString().contains(QStringLiteral(" anon:f deleted:T type:3 state:2 ")));
}

TEST(QuestionResults, StreamFormMatchesTheHandWrittenBytes)
{
    const QByteArray expected = readHexFixture(QStringLiteral("questionresults_stream.hex"));
    ASSERT_FALSE(expected.isEmpty()) << "fixture missing";

    // The name is empty but not null. QDataStream writes a null QString as the length 0xFFFFFFFF
    // and an empty one as length 0, so the two differ in the bytes. The next two asserts pin down
    // which kind each string is before anything is written.
    auto record = makeRecord(Types::POLL_QUESTION_MC, false, QStringLiteral(""), 7);
    ASSERT_FALSE(record->m_questionName.isNull());
    ASSERT_TRUE(record->m_quizFeedback.isNull());
    record->m_questionUuid = QStringLiteral("q1");
    // Set explicitly, so the expected bytes do not depend on how the constructor treats an empty
    // name.
    record->m_caption = QStringLiteral("Question 7");

    QByteArray written;
    QBuffer buffer(&written);
    ASSERT_TRUE(buffer.open(QIODevice::WriteOnly));
    QDataStream stream(&buffer);
    // The record stands on the left because the operator is its member. It must return the very
    // stream it was given, so that writes can be chained.
    QDataStream &returned = *record << stream;
    EXPECT_EQ(&returned, &stream);
    // Compared as spaced hex text, which makes a differing byte readable in the failure message.
    EXPECT_EQ(written.toHex(' '), expected.toHex(' '));
}

TEST(QuestionResults, WordCloudCacheAndGradingConfirmation)
{
    auto record = makeRecord(Types::POLL_QUESTION_SA);
    EXPECT_TRUE(record->m_wordDuruvWithFilter);
    EXPECT_EQ(record->m_wordDuruvInput.parent(), nullptr);

    clsWordDuruvInput list;
    list.m_wordCounts.insert(QStringLiteral("sky"), 2);
    list.m_displayForms.insert(QStringLiteral("sky"), QStringLiteral("Sky"));
    list.m_emptyReason = clsWordDuruvInput::NOT_EMPTY;
    // An old picture is stored first so that the rebuild has something to discard. A new word list
    // makes the SVG and its count of dropped words stale, so both are reset until the next picture
    // arrives.
    record->handleSvgUpdated(QByteArray("<old/>"), 3);
    record->handleWordListRebuilt(list, false);
    EXPECT_TRUE(record->m_wordDuruvInput == list);
    EXPECT_FALSE(record->m_wordDuruvWithFilter);
    EXPECT_TRUE(record->m_isWordListRebuilt);
    EXPECT_TRUE(record->m_wordDuruvSvg.isEmpty());
    EXPECT_EQ(record->m_numberOfWordsDropped, 0);

    record->handleSvgUpdated(QByteArray("<svg/>"), 2);
    EXPECT_EQ(record->m_wordDuruvSvg, QByteArray("<svg/>"));
    EXPECT_EQ(record->m_numberOfWordsDropped, 2);

    record->clearWordDuruvCache();
    // Clearing returns the filter flag to its initial true, although the rebuild above had set it
    // to false.
    EXPECT_TRUE(record->m_wordDuruvWithFilter);
    EXPECT_TRUE(record->m_wordDuruvInput.m_wordCounts.isEmpty());
    EXPECT_EQ(record->m_wordDuruvInput.m_emptyReason, clsWordDuruvInput::EMPTY_NO_RESULTS);
    EXPECT_TRUE(record->m_wordDuruvSvg.isEmpty());
    EXPECT_TRUE(record->m_isWordListRebuilt) << "left as it was";

    QSignalSpy spy(record.get(), &clsQuestionResults::on_gradingApiReqConfirmed);
    record->handleGradingApiReqConfirmed(2);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 2);
}

TEST(QuestionResults, GradeStateIsReachedThroughTheRecord)
{
    auto record = makeRecord(Types::POLL_QUESTION_NUMERIC);
    EXPECT_FALSE(record->hasOtherAnswer());
    // QString treats null and empty as equal in this comparison, so the check does not tell which
    // of them is returned.
    EXPECT_EQ(record->getOtherAnswerText(), QStringLiteral(""));
    // Of several correct answers, the first in the list serves as the other answer's text, hence
    // "42" and not "43".
    record->updateGradeInfoFromServerForResumedClass(true, {}, {QStringLiteral("42"), QStringLiteral("43")});
    EXPECT_TRUE(record->hasOtherAnswer());
    EXPECT_EQ(record->getOtherAnswerText(), QStringLiteral("42"));

    EXPECT_FALSE(record->m_isGradeUpdatedFromPusherEvent);
    // This forward also sets the pusher flag, which the resumed-class variant above leaves false.
    record->updateGradeInfoFromPusherEvent(false, {}, {});
    EXPECT_TRUE(record->m_isGradeUpdatedFromPusherEvent);
    EXPECT_FALSE(record->hasOtherAnswer());

    record->updateGradeInfoFromQuestion();
    EXPECT_EQ(record->m_pollingResults->m_grade.m_questionType, Types::POLL_QUESTION_NUMERIC);

    ConfidenceRatingSummaryBody summary;
    summary.totalCount = 3;
    record->saveConfidenceRatings(summary, ConfidenceRatings{{QStringLiteral("CONFIDENT"), 3}});
    // Confidence ratings have a counter of their own. It starts at 1 as well and is not moved by
    // saves of answers.
    EXPECT_EQ(record->getConfidenceRatingUpdateCount(), 2);
    EXPECT_TRUE(record->hasConfidenceRatings());
    EXPECT_EQ(record->getTotalConfidenceRatingCount(), 3);
    EXPECT_EQ(record->getTotalConfidenceRatingCountForConfidentOrVeryConfident(), 3);
    EXPECT_EQ(record->getConfidenceRatingSummaryBodyPtr()->totalCount, 3u);
}

TEST(QuestionResults, WithoutAStoreForwardsLogAndReturnTheirFallbacks)
{
    auto record = makeRecord(Types::POLL_QUESTION_TARGET);
    // The pointer has to be set to null by hand after the delete. The forwards test it for null,
    // and a stale address would pass that test.
    delete record->m_pollingResults;
    record->m_pollingResults = nullptr;

    // In this mode a captured line starts with its severity, which the searches for "critical"
    // below rely on.
    LogCapture log(LogCapture::Typed);
    EXPECT_FALSE(record->hasAnswers());
    EXPECT_FALSE(record->hasConfidenceRatings());
    // These getters return references, so without a store they need an object that outlives the
    // call. Comparing addresses proves it is the record's own empty member.
    EXPECT_EQ(&record->getAnswerBody(), &record->m_emptyAnswerBody);
    EXPECT_EQ(&record->getAnswers(), &record->m_emptyAnswers);
    EXPECT_EQ(&record->getAnswersSecond(), &record->m_emptyAnswers);
    EXPECT_EQ(record->getAnswerBodyPtr(), nullptr);
    EXPECT_EQ(record->getAnswersPtr(), nullptr);
    EXPECT_EQ(record->getConfidenceRatingSummaryBodyPtr(), nullptr);
    EXPECT_EQ(record->getTotalConfidenceRatingCount(), 0);
    EXPECT_EQ(record->getCorrectAnswerCount(), 0);
    EXPECT_EQ(record->getResponseCount(), 0);
    EXPECT_EQ(record->getTargetAreaCount(), 0);
    EXPECT_EQ(record->getTargetArea(0), nullptr);
    EXPECT_FALSE(record->hasGrading());
    EXPECT_TRUE(log.has("critical getAnswers unexpected null"));
    EXPECT_TRUE(log.has("critical getTargetArea unexpected null"));

    record->saveAnswers(AnswerBody(), Answers(), Answers(), ids({{"A", "r1"}}));
    EXPECT_TRUE(log.has("critical saveAnswers unexpected null"));
    // The counter and the maps belong to the record, not to the store. A save without a store
    // therefore logs the error, yet still counts and keeps the ids.
    EXPECT_EQ(record->getAnswerUpdateCount(), 2);
    EXPECT_EQ(record->m_resultIdMap.value(QStringLiteral("A")), QStringLiteral("r1"));
    record->saveConfidenceRatings(ConfidenceRatingSummaryBody(), ConfidenceRatings());
    EXPECT_EQ(record->getConfidenceRatingUpdateCount(), 2);

    // The silent family.
    const int before = log.lines().size();
    record->updateGradeInfo(nullptr, 0);
    record->syncGradeInfo({}, {}, QString(), false, false, false, false);
    record->resetGradeInfo();
    EXPECT_TRUE(record->getSortedAnswerKeys(clsQuestionGrade::SORT_ARRIVAL_ASCENDING, true).isEmpty());
    EXPECT_TRUE(record->getAnswerLabel(QStringLiteral("A")).isNull());
    EXPECT_FALSE(record->hasOtherAnswer());
    record->updateGradeInfoFromPusherEvent(false, {}, {});
    EXPECT_TRUE(record->m_isGradeUpdatedFromPusherEvent) << "set whether a store exists or not";
    // Only lines written after the mark are examined, since the calls above have already logged
    // critical ones.
    const QStringList after = log.lines().mid(before);
    for (const QString &line : after)
        EXPECT_FALSE(line.startsWith(QStringLiteral("critical"))) << line.toStdString();
}

TEST(QuestionResults, TargetAreaIndexIsCheckedAgainstTheCount)
{
    QWidget grader;
    clsVellTargetGradingArea area(&grader, QRect(0, 0, 20, 20));
    auto record = makeRecord(Types::POLL_QUESTION_TARGET);
    // Adds exactly one area, so 0 is the only valid index. 1 equals the count and is the first one
    // too high; -1 covers the lower bound.
    record->updateTargetGradeInfoFromPusherEvent(&area);
    LogCapture log(LogCapture::Typed);
    EXPECT_NE(record->getTargetArea(0), nullptr);
    EXPECT_EQ(record->getTargetArea(1), nullptr);
    EXPECT_EQ(record->getTargetArea(-1), nullptr);
    EXPECT_TRUE(log.has("critical getTargetArea invalid index 1 count 1"));
    EXPECT_TRUE(log.has("critical getTargetArea invalid index -1 count 1"));
}

TEST(QuestionResults, DestroyingTheRecordReleasesItsStoreLater)
{
    auto record = makeRecord();
    // A QPointer turns null by itself when its object is destroyed, which makes it possible to ask
    // later whether the store still exists.
    QPointer<clsPollingResults> store(record->m_pollingResults);
    record->m_pollingResults->m_grade.m_statusReceiver = record.get();
    record.reset();
    // An ASSERT is needed because the next line reads through the pointer.
    ASSERT_FALSE(store.isNull()) << "released through the event loop";
    // The store outlives the record for a while. The record's destructor must therefore clear the
    // receiver at once and not leave that to the later deletion.
    EXPECT_EQ(store->m_grade.m_statusReceiver, nullptr) << "no report may reach the destroyed record";
    flushDeferredDeletes();
    EXPECT_TRUE(store.isNull());
}

} // namespace
