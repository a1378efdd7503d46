/*
 * Drives the prompt that asks whether a running timer should end, as a real window with real
 * clicks and key presses. One test reads the fixed form and window attributes, one counts the
 * signals each choice sends, and one checks the window level after a change of space. Window
 * levels are read and set through the shared PMNotifier instance by window id.
 */
#include "platforms/PMNotifier.h"
#include "ui/timer/DlgEndActiveTimerPrompt.h"

#include "support/NonActivatingPanel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace {

TEST(EndActiveTimerPrompt, FormAndWindow)
{
    QWidget owner;
    DlgEndActiveTimerPrompt prompt(&owner);
    // The owner passed in does not become the Qt parent, so destroying the owner would not destroy
    // the prompt.
    EXPECT_EQ(prompt.parent(), nullptr);
    EXPECT_EQ(prompt.size(), QSize(519, 175));
    // Equal minimum and maximum sizes mean that the prompt cannot be resized.
    EXPECT_EQ(prompt.minimumSize(), prompt.maximumSize());
    EXPECT_TRUE(prompt.windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(prompt.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(prompt.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(PMNotifier::getInstance()->showLevel(prompt.winId()), 1001);
    expectNonActivatingPanel(&prompt);
    const auto &form = prompt.form();
    EXPECT_EQ(form.lblHeading->text(), "End timer?");
    EXPECT_TRUE(form.lblDetails->text().contains("Looks like you have a timer running. Would you like to end "
                                                 "this timer?"));
    EXPECT_EQ(form.btnNo->text(), "Do Not End");
    EXPECT_EQ(form.btnYes->text(), "End Timer");
    EXPECT_TRUE(form.btnYes->isDefault());
    // The buttons are 10 apart (285 + 107 = 392, next starts at 402), and the right one ends at
    // 499, 20 short of the 519 width.
    EXPECT_EQ(form.btnNo->geometry(), QRect(285, 120, 107, 36));
    EXPECT_EQ(form.btnYes->geometry(), QRect(402, 120, 97, 36));
}

// Each choice reports once and then closes the prompt; Escape does neither.
TEST(EndActiveTimerPrompt, ChoicesReportOnceAndClose)
{
    const struct
    {
        const char *what;
        std::function<void(DlgEndActiveTimerPrompt &)> act;
        int ended;
        int cancelled;
        bool stillOpen;
    } rows[] = {
        {"End Timer", [](auto &p) { QTest::mouseClick(p.form().btnYes, Qt::LeftButton); }, 1, 0, false},
        {"Do Not End", [](auto &p) { QTest::mouseClick(p.form().btnNo, Qt::LeftButton); }, 0, 1, false},
        {"Escape", [](auto &p) { QTest::keyClick(&p, Qt::Key_Escape); }, 0, 0, true},
        {"Return on the prompt", [](auto &p) { QTest::keyClick(&p, Qt::Key_Return); }, 0, 0, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.what);
        // A choice closes the prompt, so each row needs a new one.
        DlgEndActiveTimerPrompt prompt(nullptr);
        QSignalSpy ended(&prompt, &DlgEndActiveTimerPrompt::on_continueEnd);
        QSignalSpy cancelled(&prompt, &DlgEndActiveTimerPrompt::on_endCancelled);
        prompt.showAndRaise();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&prompt));
        row.act(prompt);
        // Lets posted events run before the signals and visibility are read.
        QCoreApplication::processEvents();
        EXPECT_EQ(ended.count(), row.ended);
        // The argument can only be read if the signal was sent; at(0) on an empty spy is out of
        // range.
        if (row.ended) {
            EXPECT_EQ(ended.at(0).at(0).toBool(), false);
        }
        EXPECT_EQ(cancelled.count(), row.cancelled);
        EXPECT_EQ(prompt.isVisible(), row.stillOpen);
    }
}

// A space switch brings a visible prompt to the front at level 1001 only.
TEST(EndActiveTimerPrompt, FollowsTheInstructorToAnotherSpace)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    for (bool visible : {false, true}) {
        SCOPED_TRACE(visible);
        DlgEndActiveTimerPrompt prompt(nullptr);
        if (visible)
            prompt.showAndRaise();
        // Moves the level away from 1001 after showing, so only the space change can bring it
        // back. The hidden prompt must stay at 3.
        notifier->setWindowLevel(prompt.winId(), 3);
        emit notifier->on_activeSpaceDidChange();
        EXPECT_EQ(notifier->showLevel(prompt.winId()), visible ? 1001 : 3);
    }
}

} // namespace
