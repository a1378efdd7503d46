// Merging batches of reaction counts: what the view is told (new codes, one
// count change per batch, an empty batch) and what the lists hold after.

#include "ui/reactions/StudentReactionsProcessor.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <ostream>
#include <vector>

namespace {

// Every signal of the processor, in emission order.
class ProcessorRecorder
{
public:
    explicit ProcessorRecorder(StudentReactionsProcessor &processor)
    {
        QObject::connect(&processor, &StudentReactionsProcessor::addEmoji,
                         [this](const QString &u, const QString &c) { log << "add " + u + " " + c; });
        QObject::connect(&processor, &StudentReactionsProcessor::studentReactionsUnicodeCountListChanged,
                         [this] { log << QStringLiteral("counts"); });
        QObject::connect(&processor, &StudentReactionsProcessor::emptyStudentReactionsReceived,
                         [this] { log << QStringLiteral("empty"); });
        QObject::connect(&processor, &StudentReactionsProcessor::studentReactionsUnicodeListChanged,
                         [this] { log << QStringLiteral("codes"); });
        QObject::connect(&processor, &StudentReactionsProcessor::studentReactionsAnimationListChanged,
                         [this] { log << QStringLiteral("animation"); });
        QObject::connect(&processor, &StudentReactionsProcessor::clearStudentReactionsAnimationChanged,
                         [this] { log << QStringLiteral("clearAnimation"); });
        QObject::connect(&processor, &StudentReactionsProcessor::studentReactionsAnimationNeededWhenClearing,
                         [this] { log << QStringLiteral("neededWhenClearing"); });
    }
    QStringList log;
};

struct Batch
{
    QStringList codes;
    QStringList counts;
    QStringList signalsAfter; // emitted by this batch, in order
};

struct MergeCase
{
    const char *name;
    std::vector<Batch> batches;
    QStringList codes;
    QStringList counts;
};

void PrintTo(const MergeCase &c, std::ostream *os)
{
    *os << c.name;
}

class ProcessorMerge : public ::testing::TestWithParam<MergeCase>
{};

TEST_P(ProcessorMerge, SignalsOnlyWhatChangedAndKeepsListsAligned)
{
    const MergeCase &c = GetParam();
    StudentReactionsProcessor processor;
    ProcessorRecorder recorder(processor);
    int step = 0;
    for (const Batch &batch : c.batches) {
        recorder.log.clear();
        processor.processStudentReactions(batch.codes, batch.counts);
        EXPECT_EQ(recorder.log, batch.signalsAfter) << "batch " << step;
        ++step;
    }
    EXPECT_EQ(processor.studentReactionsUnicodeList(), c.codes);
    EXPECT_EQ(processor.studentReactionsUnicodeCountList(), c.counts);
    ASSERT_EQ(processor.studentReactionsAnimationList().size(), c.codes.size());
    for (const QVariant &running : processor.studentReactionsAnimationList())
        EXPECT_EQ(running, QVariant(false));
}

const QString kUp = QStringLiteral("{1F44D}");
const QString kAsk = QStringLiteral("{2753}");
const QString kClap = QStringLiteral("{1F44F}");

INSTANTIATE_TEST_SUITE_P(
    Batches, ProcessorMerge,
    ::testing::Values(
        MergeCase{"FirstBatchAddsInBatchOrder",
                  {{{kUp, kAsk}, {"3", "1"}, {"add {1F44D} 3", "add {2753} 1"}}},
                  {kUp, kAsk},
                  {"3", "1"}},
        MergeCase{"CountChangeOfOneCodeKeepsTheOthers",
                  {{{kUp, kAsk}, {"3", "1"}, {"add {1F44D} 3", "add {2753} 1"}}, {{kUp}, {"5"}, {"counts"}}},
                  {kUp, kAsk},
                  {"5", "1"}},
        MergeCase{"SameBatchAgainIsSilent", {{{kUp}, {"5"}, {"add {1F44D} 5"}}, {{kUp}, {"5"}, {}}}, {kUp}, {"5"}},
        MergeCase{"NewCodesAnnouncedBeforeTheOneCountChange",
                  {{{kUp, kAsk}, {"1", "1"}, {"add {1F44D} 1", "add {2753} 1"}},
                   {{kClap, kAsk, kUp}, {"4", "2", "7"}, {"add {1F44F} 4", "counts"}}},
                  {kUp, kAsk, kClap},
                  {"7", "2", "4"}},
        MergeCase{
            "EmptyBatchOnlyAsksForClearing", {{{kUp}, {"2"}, {"add {1F44D} 2"}}, {{}, {}, {"empty"}}}, {kUp}, {"2"}},
        MergeCase{"EmptyBatchIntoEmptyProcessor", {{{}, {}, {"empty"}}}, {}, {}},
        MergeCase{"CodesAreCaseSensitive",
                  {{{kUp, "{1f44d}"}, {"1", "9"}, {"add {1F44D} 1", "add {1f44d} 9"}}},
                  {kUp, "{1f44d}"},
                  {"1", "9"}},
        MergeCase{"RepeatedCodeInABatchTakesItsFirstCount",
                  {{{kUp, kUp}, {"2", "8"}, {"add {1F44D} 2"}}, {{kUp, kUp}, {"3", "8"}, {"counts"}}},
                  {kUp},
                  {"3"}},
        MergeCase{"EightDistinctCodesAreAllKept",
                  {{{"{1F44D}", "{1F44E}", "{1F600}", "{1F641}", "{1F44F}", "{23F8}", "{2753}", "{1F389}"},
                    {"1", "2", "3", "4", "5", "6", "7", "8"},
                    {"add {1F44D} 1", "add {1F44E} 2", "add {1F600} 3", "add {1F641} 4", "add {1F44F} 5",
                     "add {23F8} 6", "add {2753} 7", "add {1F389} 8"}}},
                  {"{1F44D}", "{1F44E}", "{1F600}", "{1F641}", "{1F44F}", "{23F8}", "{2753}", "{1F389}"},
                  {"1", "2", "3", "4", "5", "6", "7", "8"}},
        // A malformed batch with fewer counts than codes: a known code without
        // a count keeps its count, a new one gets an empty count, and the
        // lists stay the same length.
        MergeCase{"MissingCountsKeepTheListsAligned",
                  {{{kUp}, {"2"}, {"add {1F44D} 2"}}, {{kUp, kAsk}, {}, {"add {2753} "}}},
                  {kUp, kAsk},
                  {"2", ""}}),
    [](const ::testing::TestParamInfo<MergeCase> &info) { return std::string(info.param.name); });

TEST(StudentReactionsProcessor, ClearingEmptiesEverythingWithoutSignals)
{
    StudentReactionsProcessor processor;
    processor.processStudentReactions({kUp, kAsk}, {"3", "1"});
    processor.animateReactionsWhenClearing();
    ASSERT_TRUE(processor.clearStudentReactionsAnimation());

    ProcessorRecorder recorder(processor);
    processor.clearReactions();
    EXPECT_TRUE(recorder.log.isEmpty()) << recorder.log.join(',').toStdString();
    EXPECT_TRUE(processor.studentReactionsUnicodeList().isEmpty());
    EXPECT_TRUE(processor.studentReactionsUnicodeCountList().isEmpty());
    EXPECT_TRUE(processor.studentReactionsAnimationList().isEmpty());
    EXPECT_FALSE(processor.clearStudentReactionsAnimation());

    // Codes cleared are new again.
    processor.processStudentReactions({kUp}, {"4"});
    EXPECT_EQ(recorder.log, QStringList{"add {1F44D} 4"});
}

TEST(StudentReactionsProcessor, ClearAnimationIsAnnouncedOnlyWithReactions)
{
    StudentReactionsProcessor processor;
    ProcessorRecorder recorder(processor);
    processor.animateReactionsWhenClearing();
    EXPECT_TRUE(processor.clearStudentReactionsAnimation());
    EXPECT_TRUE(recorder.log.isEmpty());

    processor.processStudentReactions({kUp}, {"1"});
    recorder.log.clear();
    processor.animateReactionsWhenClearing();
    EXPECT_EQ(recorder.log, QStringList{"clearAnimation"});
}

TEST(StudentReactionsProcessor, SetAnimationAcceptsOnlyIndexesOfKnownCodes)
{
    StudentReactionsProcessor processor;
    processor.processStudentReactions({kUp, kAsk}, {"1", "1"});
    ProcessorRecorder recorder(processor);

    struct Row
    {
        int index;
        bool accepted;
    };
    for (const Row row : {Row{-1, false}, Row{2, false}, Row{1, true}, Row{0, true}}) {
        recorder.log.clear();
        const QVariantList before = processor.studentReactionsAnimationList();
        processor.setAnimation(row.index, true);
        const QVariantList after = processor.studentReactionsAnimationList();
        if (row.accepted) {
            EXPECT_EQ(recorder.log, QStringList{"animation"}) << row.index;
            EXPECT_EQ(after.at(row.index), QVariant(true)) << row.index;
        } else {
            EXPECT_TRUE(recorder.log.isEmpty()) << row.index;
            EXPECT_EQ(after, before) << row.index;
        }
    }
    EXPECT_EQ(processor.studentReactionsAnimationList(), (QVariantList{true, true}));
}

TEST(StudentReactionsProcessor, InstanceIsOneObject)
{
    EXPECT_NE(StudentReactionsProcessor::instance(), nullptr);
    EXPECT_EQ(StudentReactionsProcessor::instance(), StudentReactionsProcessor::instance());
}

} // namespace
