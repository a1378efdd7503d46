/*
 * Follows the correct answer of a bar chart from the moment it is set until it is swapped, deleted
 * or reverted, and checks the grading changes the chart reports on the way. Charts come from
 * ChartRig, are filled by fillQuiz or fillPollWithOther, and are then watched by a GradingSpy, so
 * changes made during setup stay out of the counts. A quiz key takes effect at once. A poll key
 * stays pending on the chart's other row until handleHBarClickForPollAnswerKeyAfterApiReqConfirmed
 * delivers a status, where 4 settles the change and 3 rolls it back.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>

#include "support/LogCapture.h"
#include "ui/barchart/ChartRig.h"

namespace {

// Compares record pointers rather than labels, so two rows with similar text can't be mixed up.
// Returns null when no horizontal row shows the record.
clsVellBarChartHorizontalBar *rowOf(const clsVellBarChart &chart, const clsVellBarData *data)
{
    for (auto *bar : chart.horizontalBars()) {
        if (bar->data() == data)
            return bar;
    }
    return nullptr;
}

// A quiz chart of the question type with the given student answers.
void fillQuiz(ChartRig &rig, int questionType, const QList<QPair<QString, int>> &answers)
{
    // Set before the rows go in, so the chart already has its question type when the first answer
    // is added.
    rig.chart->m_questionType = questionType;
    for (const auto &a : answers)
        rig.add(a.first, a.second, false, true);
}

// A short-answer poll chart: Paris, London, Rome and an undefined other row (last).
clsVellBarData *fillPollWithOther(ChartRig &rig)
{
    rig.chart->m_questionType = clsQuestionTypes::POLL_QUESTION_SA;
    // The order matters: tests reach these rows by index, with Paris at 0, London at 1 and Rome at
    // 2.
    rig.add(QStringLiteral("Paris"), 3);
    rig.add(QStringLiteral("London"), 2);
    rig.add(QStringLiteral("Rome"), 1);
    // The other row starts with an empty label, which stands for "no key yet". The record is
    // returned because the tests watch its label and correct state change with the key.
    return rig.add(QString(), 0, true);
}

TEST(BarChartAnswerKey, QuizKeyAdded)
{
    struct Case
    {
        const char *name;
        int questionType;
        bool studentAlreadyCorrect;
        QString key;
        // Rows after the call. The two student answers are there from the start, so 3 means the
        // key got a row of its own.
        int rows;
        // Number of grading changes expected, which is 0 for an empty key.
        int changes;
        // The text reported in the grading change. It can differ from the key: "Paris" matches the
        // student's "paris" and is reported in the student's spelling, while answerKey() keeps
        // "Paris".
        QString otherAnswer;
    };
    const Case cases[] = {
        {"empty key changes nothing", 3, false, QString(), 2, 0, QString()},
        {"student answer in other case becomes the key", 3, false, "Paris", 2, 1, "paris"},
        {"already correct: one change naming the key", 3, true, "Paris", 2, 1, "Paris"},
        {"numeric key nobody gave gets its own row", 2, false, "3.5", 3, 1, "3.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 500), true);
        fillQuiz(rig, c.questionType, {{"paris", 2}, {"Lyon", 1}});
        if (c.studentAlreadyCorrect)
            rig.chart->horizontalBars()[0]->emitOnClick();
        // Created after the click, so the change caused by the click itself is not counted.
        GradingSpy spy(rig.chart.get());
        rig.chart->addNewAnswerKeyForQuiz(c.key);
        EXPECT_EQ(rig.chart->horizontalBars().size(), c.rows);
        ASSERT_EQ(spy.count(), c.changes);
        EXPECT_EQ(rig.chart->answerKey(), c.key);
        // Without a change there is no record to read; last() would ask for index -1.
        if (c.changes == 0)
            continue;
        const GradingRecord r = spy.last();
        EXPECT_EQ(r.otherAnswer, c.otherAnswer);
        // The key is reported as the other answer even when it is a student's own row.
        EXPECT_TRUE(r.isOther && r.isOtherCorrect);
        // Stays at 1 when the student answer was already correct, so marking it as the key doesn't
        // count it twice.
        EXPECT_EQ(r.correctBars, 1);
        EXPECT_TRUE(r.triggers.isEmpty());
        clsVellBarData *key = rig.chart->getOtherBarData();
        ASSERT_NE(key, nullptr);
        EXPECT_TRUE(key->isCorrect());
        EXPECT_TRUE(key->m_isQuiz);
        if (c.studentAlreadyCorrect) {
            EXPECT_EQ(r.barsAffected, QStringList{c.key});
        }
        // A key nobody gave gets a new record: its label is the key text, "3.5" is typed as a
        // float, and its count is 0.
        if (c.rows == 3) {
            EXPECT_EQ(key->getLabel(), c.key);
            EXPECT_EQ(key->m_datatype, clsVellBarData::DATATYPE_FLOAT);
            EXPECT_EQ(key->m_count, 0);
        } else {
            // Otherwise no record is created and the student's existing one, here "paris" in row
            // 0, takes the part of the key.
            EXPECT_EQ(key, rig.chart->horizontalBars()[0]->data());
        }
    }
}

TEST(BarChartAnswerKey, QuizKeyChangedFromAToB)
{
    struct Case
    {
        const char *name;
        // Students who answered A. With 0, A has a row merely because it is the key.
        int answeredA;
        // One more than the rows left at the end, as the check subtracts 1: 3 stands for B and C,
        // 4 for B, C and A.
        int rowsAfter;
    };
    for (const Case &c : {Case{"nobody answered A", 0, 3}, Case{"A was answered", 2, 4}}) {
        SCOPED_TRACE(c.name);
        ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL, QSize(600, 500), true);
        fillQuiz(rig, clsQuestionTypes::POLL_QUESTION_SA, {{"B", 1}, {"C", 4}});
        if (c.answeredA > 0)
            rig.add(QStringLiteral("A"), c.answeredA, false, true);
        rig.chart->addNewAnswerKeyForQuiz(QStringLiteral("A"));
        clsVellBarData *a = rig.chart->getOtherBarData();
        ASSERT_NE(a, nullptr);
        // A QPointer turns null when its row is destroyed, which is how the test tells a removed
        // row from a kept one.
        QPointer<clsVellBarChartHorizontalBar> aRow = rowOf(*rig.chart, a);

        GradingSpy spy(rig.chart.get());
        // Removing comes before adding, so the first change withdraws A and the second one
        // announces B.
        rig.chart->removeOldAnswerKeyForQuiz(QStringLiteral("A"));
        rig.chart->addNewAnswerKeyForQuiz(QStringLiteral("B"));
        ASSERT_EQ(spy.count(), 2);
        EXPECT_EQ(spy.at(0).otherAnswer, QStringLiteral("A"));
        EXPECT_FALSE(spy.at(0).isOtherCorrect);
        EXPECT_EQ(spy.at(1).otherAnswer, QStringLiteral("B"));
        EXPECT_TRUE(spy.at(1).isOtherCorrect);
        EXPECT_EQ(spy.at(1).correctBars, 1);
        // Released rows live on until their deferred delete runs; without this, aRow would not yet
        // be null.
        flushDeferredDeletes();
        EXPECT_EQ(rig.chart->horizontalBars().size(), c.rowsAfter - 1);
        EXPECT_EQ(aRow.isNull(), c.answeredA == 0);
        clsVellBarData *b = rig.chart->getBarData(QStringLiteral("B"));
        ASSERT_NE(b, nullptr);
        EXPECT_TRUE(b->isOther() && b->isCorrect());
        EXPECT_EQ(rig.chart->getOtherBarData(), b);
        if (c.answeredA > 0) {
            // Checked just for the answered case, where A's row survives as an ordinary answer
            // that is neither key nor correct.
            EXPECT_FALSE(a->isOther() || a->isCorrect());
        }
    }
}

// Remove K1, add K2, then the cloud's answer.
TEST(BarChartAnswerKey, PollKeyChangeConfirmedOrReverted)
{
    // 4 confirms the new key, 3 refuses it and brings the old one back.
    for (int status : {4, 3}) {
        SCOPED_TRACE(status);
        ChartRig rig;
        clsVellBarData *other = fillPollWithOther(rig);
        clsVellBarData *paris = rig.chart->getBarData(QStringLiteral("Paris"));
        clsVellBarData *london = rig.chart->getBarData(QStringLiteral("London"));
        // The lower-case key still marks the row "Paris" as correct. Confirming it with 4 gives
        // the test a settled starting point with nothing pending.
        rig.chart->addNewAnswerKeyForPoll(QStringLiteral("paris"), QString());
        rig.chart->handleHBarClickForPollAnswerKeyAfterApiReqConfirmed(4);
        ASSERT_TRUE(paris->isCorrect());
        ASSERT_EQ(rig.chart->pendingAnswerKeyBar(), nullptr);

        GradingSpy spy(rig.chart.get());
        rig.chart->removeOldAnswerKeyForPoll(QStringLiteral("ignored, the row's text counts"));
        // The old key is taken from the other row's label, "paris", and not from the argument
        // passed in.
        EXPECT_EQ(rig.chart->oldAnswerKey(), QStringLiteral("paris"));
        EXPECT_EQ(rig.chart->pendingAnswerKeyBar(), nullptr);
        EXPECT_FALSE(paris->isCorrect());
        rig.chart->addNewAnswerKeyForPoll(QStringLiteral("London"), QStringLiteral("paris"));
        // Adding leaves the other row pending until the status arrives, whereas the removal above
        // left nothing pending.
        EXPECT_EQ(rig.chart->pendingAnswerKeyBar(), rowOf(*rig.chart, other));
        EXPECT_TRUE(london->isCorrect() && other->isCorrect());
        rig.chart->handleHBarClickForPollAnswerKeyAfterApiReqConfirmed(status);

        // Removal and addition make two changes; a refusal adds a third that undoes them.
        ASSERT_EQ(spy.count(), status == 4 ? 2 : 3);
        const GradingRecord removal = spy.at(0);
        EXPECT_EQ(removal.otherAnswer, QStringLiteral("paris"));
        EXPECT_FALSE(removal.isOtherCorrect);
        EXPECT_EQ(removal.correctBars, 0);
        EXPECT_TRUE(removal.isOther);
        EXPECT_FALSE(removal.isRevert || removal.isDelete);
        const GradingRecord added = spy.at(1);
        EXPECT_EQ(added.otherAnswer, QStringLiteral("London"));
        EXPECT_TRUE(added.isOtherCorrect && added.isOther);
        EXPECT_EQ(added.barsAffected.first(), QStringLiteral("London"));
        EXPECT_FALSE(added.isRevert);
        if (status == 4) {
            EXPECT_EQ(rig.chart->pendingAnswerKeyBar(), nullptr);
            EXPECT_EQ(other->getLabel(), QStringLiteral("London"));
            continue;
        }
        const GradingRecord revert = spy.at(2);
        EXPECT_TRUE(revert.isRevert);
        EXPECT_FALSE(revert.isDelete);
        EXPECT_EQ(revert.otherAnswer, QStringLiteral("paris"));
        EXPECT_TRUE(revert.isOtherCorrect && revert.isOther);
        EXPECT_EQ(other->getLabel(), QStringLiteral("paris"));
        EXPECT_TRUE(other->isCorrect() && paris->isCorrect());
        // After a refusal the row's label and answerKey() differ: the label is "paris" again while
        // answerKey() still gives "London", and a row is still pending.
        EXPECT_EQ(rig.chart->answerKey(), QStringLiteral("London"));
        EXPECT_NE(rig.chart->pendingAnswerKeyBar(), nullptr);
    }
}

TEST(BarChartAnswerKey, PollKeyRemovedByAClickOnItsAnswer)
{
    struct Case
    {
        const char *name;
        int questionType;
        // Whether clicking the student answer also takes the key away, which depends on "PARIS"
        // and "Paris" counting as equal.
        bool removes;
    };
    const Case cases[] = {
        {"short answer ignores case", clsQuestionTypes::POLL_QUESTION_SA, true},
        {"formula answers compare exactly", clsQuestionTypes::POLL_QUESTION_STEM, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartRig rig;
        clsVellBarData *other = fillPollWithOther(rig);
        // Replaces the short-answer type that fillPollWithOther has set.
        rig.chart->m_questionType = c.questionType;
        clsVellBarData *paris = rig.chart->getBarData(QStringLiteral("Paris"));
        rig.chart->horizontalBars()[0]->emitOnClick();
        // Written straight into the record, so the key is in place without a pending change or a
        // grading change of its own.
        other->m_label = QStringLiteral("PARIS");
        other->setCorrect();
        GradingSpy spy(rig.chart.get());
        // The first click made Paris correct, so this one takes it back.
        rig.chart->horizontalBars()[0]->emitOnClick();
        ASSERT_EQ(spy.count(), 1);
        const GradingRecord r = spy.last();
        // Both cases report one change; isOther tells whether it is about the key or about the
        // clicked row.
        EXPECT_EQ(r.isOther, c.removes);
        EXPECT_FALSE(paris->isCorrect());
        if (c.removes) {
            EXPECT_EQ(r.otherAnswer, QStringLiteral("PARIS"));
            EXPECT_FALSE(r.isOtherCorrect);
            EXPECT_TRUE(r.triggers.isEmpty());
            EXPECT_TRUE(other->getLabel().isEmpty());
            EXPECT_EQ(rig.chart->oldAnswerKey(), QStringLiteral("PARIS"));
        } else {
            // With no match the change is an ordinary one that names the clicked row as its
            // trigger, and the key stays correct.
            EXPECT_EQ(r.triggers, QStringList{"Paris"});
            EXPECT_EQ(r.triggerCorrect, QList<bool>{false});
            EXPECT_TRUE(other->isCorrect());
        }
    }
}

TEST(BarChartAnswerKey, PollKeyDeletedWithItsButton)
{
    struct Case
    {
        const char *name;
        bool romeCorrect;
        int correctBars;
        QStringList triggers;
    };
    const Case cases[] = {
        {"no other correct answer", false, 0, {}},
        {"a student answer stays correct and is sent again later", true, 1, {"Rome"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        ChartRig rig;
        clsVellBarData *other = fillPollWithOther(rig);
        // Keeps the wait for the second grading change at the end of the test short.
        rig.chart->setDeletePollAnswerKeyDelay(10);
        // The click makes Rome correct before the spy exists, so it shows up later as one correct
        // bar and as the trigger of the delete.
        if (c.romeCorrect)
            rig.chart->horizontalBars()[2]->emitOnClick();
        rig.chart->addNewAnswerKeyForPoll(QStringLiteral("Paris"), QString());
        clsVellBarChartHorizontalBar *otherRow = rowOf(*rig.chart, other);

        GradingSpy spy(rig.chart.get());
        QSignalSpy deleted(rig.chart.get(), &clsVellBarChart::on_deleteCorrectAnswerButtonClickedOnPollResults);
        // Emits the row's own signal in place of a press on its button; the chart answers with one
        // grading change and one signal to its view.
        emit otherRow->on_deleteCorrectAnswerButtonClicked(otherRow);
        ASSERT_EQ(spy.count(), 1);
        EXPECT_EQ(deleted.count(), 1);
        const GradingRecord r = spy.at(0);
        EXPECT_TRUE(r.isDelete);
        EXPECT_FALSE(r.isRevert);
        EXPECT_EQ(r.otherAnswer, QStringLiteral("Paris"));
        EXPECT_FALSE(r.isOtherCorrect);
        EXPECT_EQ(r.correctBars, c.correctBars);
        EXPECT_EQ(r.triggers, c.triggers);
        // The chart remembers the deleted row and moves the key text from answerKey() to
        // oldAnswerKey().
        EXPECT_EQ(rig.chart->deletedAnswerKeyBar(), otherRow);
        EXPECT_TRUE(rig.chart->answerKey().isEmpty());
        EXPECT_EQ(rig.chart->oldAnswerKey(), QStringLiteral("Paris"));
        EXPECT_FALSE(rig.chart->getBarData(QStringLiteral("Paris"))->isCorrect());
        // A second change is expected just when another answer is still correct.
        if (!c.romeCorrect)
            continue;
        // The deleted key goes out again as a change the cloud may refuse.
        ASSERT_TRUE(spy.spy.wait(5000));
        const GradingRecord again = spy.at(1);
        EXPECT_FALSE(again.isDelete);
        EXPECT_EQ(again.otherAnswer, QStringLiteral("Paris"));
        EXPECT_EQ(rig.chart->pendingAnswerKeyBar(), otherRow);
    }
}

TEST(BarChartAnswerKey, NothingToActOn)
{
    ChartRig rig;
    clsVellBarData *other = fillPollWithOther(rig);
    GradingSpy spy(rig.chart.get());
    // Nothing is pending, so even a refusal has nothing to revert.
    rig.chart->handleHBarClickForPollAnswerKeyAfterApiReqConfirmed(3);
    rig.chart->removeOldAnswerKeyForPoll(QString());
    // An empty new key is ignored although an old key is named.
    rig.chart->addNewAnswerKeyForPoll(QString(), QStringLiteral("x"));
    EXPECT_EQ(spy.count(), 0);
    EXPECT_TRUE(rig.chart->oldAnswerKey().isEmpty());

    // A pending row the chart has since destroyed is forgotten.
    rig.chart->addNewAnswerKeyForPoll(QStringLiteral("Rome"), QString());
    ASSERT_NE(rig.chart->pendingAnswerKeyBar(), nullptr);
    rig.chart->handleHBarClickForPollAnswerKeyBeforeSendingApiReq(rowOf(*rig.chart, other), false, false, true);
    rig.chart->resetBars();
    QCoreApplication::sendPostedEvents(); // the spare rows no fill took go
    // The plain call above doesn't carry out deletes posted at the same event loop level, so they
    // are flushed by their type.
    flushDeferredDeletes();
    EXPECT_EQ(rig.chart->pendingAnswerKeyBar(), nullptr);
    EXPECT_EQ(rig.chart->deletedAnswerKeyBar(), nullptr);
    const int before = spy.count();
    // With its row gone, a late refusal must not emit a revert.
    rig.chart->handleHBarClickForPollAnswerKeyAfterApiReqConfirmed(3);
    EXPECT_EQ(spy.count(), before);

    struct Case
    {
        int display;
        const char *warning;
    };
    for (const Case &c :
         {Case{0, "no other bar for vertical"}, Case{2, "no other bar for horizontal without top label"}}) {
        ChartRig other(c.display);
        // Started after the chart is built, so it captures what the lookup itself logs.
        LogCapture log(LogCapture::Warnings);
        EXPECT_EQ(other.chart->getOtherBarData(), nullptr);
        EXPECT_TRUE(log.anyContains(QString::fromLatin1(c.warning)));
    }
}

TEST(BarChartAnswerKey, CorrectAnswerButtonsReachTheChartView)
{
    ChartRig rig;
    clsVellBarData *other = fillPollWithOther(rig);
    clsVellBarChartHorizontalBar *row = rowOf(*rig.chart, other);
    QSignalSpy added(rig.chart.get(), &clsVellBarChart::on_addCorrectAnswerButtonClickedOnPollResults);
    QString seen;
    // The answer arrives as a non-const reference, so the lambda copies it into seen while the
    // emit is still running.
    QObject::connect(rig.chart.get(), &clsVellBarChart::on_editCorrectAnswerButtonClickedOnPollResults,
                     [&seen](QString &answer) { seen = answer; });
    emit row->on_addCorrectAnswerButtonClicked();
    QString answer = QStringLiteral("Paris");
    emit row->on_editCorrectAnswerButtonClicked(answer);
    EXPECT_EQ(added.count(), 1);
    EXPECT_EQ(seen, QStringLiteral("Paris"));
}

} // namespace
