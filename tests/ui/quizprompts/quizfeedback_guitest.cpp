/*
 * Drives the quiz feedback box through its inner text editor and watches the counter label and the
 * signals that come out. The box counts down from 1000 characters, and user edits are held to that
 * limit while setText() is not. Edits emit on_textChanged at once, whereas on_updateNeeded follows
 * later, after a pause, and only for boxes built with the flag set. A shared rig builds the box,
 * finds its child widgets and attaches the spies before a test makes its first edit.
 */
#include "ui/customcontrols/clsVellQuizFeedback.h"

#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <memory>

namespace {

// Owns one box plus borrowed pointers to its child widgets, which stay valid only as long as the
// box lives.
struct FeedbackBoxRig
{
    // Members are initialised in the order they are declared, not in the order written here. box
    // must therefore stay declared ahead of editor and the two spies, which all use it.
    explicit FeedbackBoxRig(bool flag)
        : box(std::make_unique<clsVellQuizFeedback>(nullptr, flag))
        , editor(box->findChild<QPlainTextEdit *>())
        , textChanged(box.get(), &clsVellQuizFeedbackBase::on_textChanged)
        , updateNeeded(box.get(), &clsVellQuizFeedbackBase::on_updateNeeded)
    {
        const auto labels = box->findChildren<QLabel *>();
        // Takes the first QLabel found as the counter, so a second label inside the box could make
        // this pick the wrong one.
        counter = labels.isEmpty() ? nullptr : labels.first();
        box->setUpdateInterval(kShortInterval);
    }

    // Gives a readable text in place of a null dereference when the box has no label.
    QString counterText() const { return counter ? counter->text() : QStringLiteral("<no counter>"); }

    // Pause before an update, in milliseconds as used by the qWait() calls. It is short so that
    // waiting out several intervals stays cheap.
    static constexpr int kShortInterval = 20;
    std::unique_ptr<clsVellQuizFeedback> box;
    QPlainTextEdit *editor = nullptr;
    QLabel *counter = nullptr;
    QSignalSpy textChanged;
    QSignalSpy updateNeeded;
};

TEST(QuizFeedback, NewBoxShowsFullCounterPlaceholderAndHeightByFlag)
{
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        FeedbackBoxRig rig(flag);
        ASSERT_NE(rig.editor, nullptr);
        ASSERT_NE(rig.counter, nullptr);
        EXPECT_EQ(rig.counterText(), QStringLiteral("1000"));
        EXPECT_TRUE(rig.box->getText().isEmpty());
        EXPECT_EQ(rig.editor->placeholderText(), QStringLiteral("Feedback"));
        const int height = flag ? 130 : 100;
        EXPECT_EQ(rig.box->minimumHeight(), height);
        EXPECT_EQ(rig.box->maximumHeight(), height);
        EXPECT_EQ(rig.editor->styleSheet(), flag ? QStringLiteral("QPlainTextEdit {border: none;min-height : 50;}")
                                                 : QStringLiteral("QPlainTextEdit {border: none;min-height : 25;}"));
    }
}

// At the limit only Backspace gets through; below it typing goes on.
TEST(QuizFeedback, TypingStopsAtTheLimitExceptBackspace)
{
    FeedbackBoxRig rig(true);
    rig.box->show();
    // 998 characters leave room for two more: the typed b takes the counter to 1 and the c takes
    // it to 0.
    rig.box->setText(QString(998, QLatin1Char('a')));
    rig.editor->moveCursor(QTextCursor::End);

    QTest::keyClick(rig.editor, Qt::Key_B);
    EXPECT_EQ(rig.counterText(), QStringLiteral("1"));
    QTest::keyClick(rig.editor, Qt::Key_C);
    EXPECT_EQ(rig.counterText(), QStringLiteral("0"));
    const QString full = QString(998, QLatin1Char('a')) + QStringLiteral("bc");
    ASSERT_EQ(rig.box->getText(), full);

    const int cursorAtEnd = rig.editor->textCursor().position();
    // At 1000 characters even keys that change no text are swallowed: cursor moves, Delete and
    // Select All must leave text, cursor and selection as they were.
    for (const auto &[key, modifiers] : {std::pair{Qt::Key_D, Qt::NoModifier},
                                         {Qt::Key_Left, Qt::NoModifier},
                                         {Qt::Key_Home, Qt::NoModifier},
                                         {Qt::Key_Delete, Qt::NoModifier},
                                         {Qt::Key_A, Qt::ControlModifier}}) {
        SCOPED_TRACE(key);
        QTest::keyClick(rig.editor, key, modifiers);
        EXPECT_EQ(rig.box->getText(), full);
        EXPECT_EQ(rig.editor->textCursor().position(), cursorAtEnd);
        EXPECT_FALSE(rig.editor->textCursor().hasSelection());
    }

    // Backspace brings the text to 999 and the cursor back by one. Keys work again from there, so
    // the Left that follows puts the cursor two places before the old end.
    QTest::keyClick(rig.editor, Qt::Key_Backspace);
    EXPECT_EQ(rig.box->getText(), full.left(999));
    EXPECT_EQ(rig.counterText(), QStringLiteral("1"));
    QTest::keyClick(rig.editor, Qt::Key_Left);
    EXPECT_EQ(rig.editor->textCursor().position(), cursorAtEnd - 2);
}

TEST(QuizFeedback, PasteBeyondTheLimitKeepsTheFirst1000)
{
    FeedbackBoxRig rig(true);
    rig.box->setText(QStringLiteral("xyz"));
    rig.editor->moveCursor(QTextCursor::End);
    // 3 existing plus 1200 inserted characters make 1203. The cut falls at the end, so xyz and the
    // first 997 of the new ones remain.
    rig.editor->insertPlainText(QString(1200, QLatin1Char('p')));

    const QString expected = QStringLiteral("xyz") + QString(997, QLatin1Char('p'));
    EXPECT_EQ(rig.box->getText(), expected);
    EXPECT_EQ(rig.counterText(), QStringLiteral("0"));
    // Cutting the text back is itself a change to the editor, yet the owner must see one signal,
    // already carrying the shortened text.
    ASSERT_EQ(rig.textChanged.count(), 1);
    EXPECT_EQ(rig.textChanged.at(0).at(0).toString(), expected);
}

TEST(QuizFeedback, SetTextKeepsEverythingQuietly)
{
    FeedbackBoxRig rig(true);
    // Text set by the program is not cut at 1000. The counter stops at 0 where the plain
    // difference would be -200.
    rig.box->setText(QString(1200, QLatin1Char('s')));
    EXPECT_EQ(rig.box->getText().size(), 1200);
    EXPECT_EQ(rig.counterText(), QStringLiteral("0"));
    rig.box->setText(QStringLiteral("short"));
    EXPECT_EQ(rig.counterText(), QStringLiteral("995"));
    // Five intervals are enough for a pending update to show up, so the zero counts below mean
    // that none was scheduled.
    QTest::qWait(FeedbackBoxRig::kShortInterval * 5);
    EXPECT_EQ(rig.textChanged.count(), 0);
    EXPECT_EQ(rig.updateNeeded.count(), 0);
}

// Changes made before the event loop runs again fall within one interval.
TEST(QuizFeedback, UpdateFollowsOncePerPauseOnlyWithTheFlag)
{
    for (const bool flag : {true, false}) {
        SCOPED_TRACE(flag);
        FeedbackBoxRig rig(flag);
        // No event loop runs between the inserts, so the timer cannot fire in between: three text
        // changes, no update yet.
        for (const char *chunk : {"a", "b", "c"})
            rig.editor->insertPlainText(QString::fromLatin1(chunk));
        ASSERT_EQ(rig.textChanged.count(), 3);
        EXPECT_EQ(rig.textChanged.at(2).at(0).toString(), QStringLiteral("abc"));
        EXPECT_EQ(rig.updateNeeded.count(), 0);
        if (flag) {
            ASSERT_TRUE(waitUntil([&] { return rig.updateNeeded.count() > 0; }));
        }
        // Waits on after the first update to catch a surplus one. Without the flag, this is the
        // time in which an update would wrongly appear.
        QTest::qWait(FeedbackBoxRig::kShortInterval * 5);
        EXPECT_EQ(rig.updateNeeded.count(), flag ? 1 : 0);
    }
}

TEST(QuizFeedback, ModificationChangeReachesTheOwner)
{
    FeedbackBoxRig rig(true);
    QSignalSpy modified(rig.box.get(), &clsVellQuizFeedbackBase::on_modificationChanged);
    rig.editor->insertPlainText(QStringLiteral("m"));
    ASSERT_EQ(modified.count(), 1);
    EXPECT_TRUE(modified.at(0).at(0).toBool());
}

} // namespace
