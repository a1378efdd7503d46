/*
 * Checks the prompts that end a class or an event: their layout, the variants that drop the
 * feedback button, and what each answer reports. An answer is reported in three ways, through
 * m_exitChoice (0 do not end, 1 end, 2 end with feedback), through a signal, and through the
 * dialog result. checkAnswers runs the same table against both prompt classes and pins the order
 * in which these happen. The event prompt's variant depends on the process-wide main window
 * pointer, which the flag test sets for its own duration. The later tests cover modal use, reuse
 * of one prompt, and the keyboard.
 */
#include "ui/dialogs/dlgEndClassSessionPrompt.h"
#include "ui/dialogs/dlgEndEventPrompt.h"

#include "support/FakeMainWindow.h"
#include "support/TestWait.h"
#include "ui/dialogs/PromptTestSupport.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace {

// Stands in for the main window with a feature flag that a test can flip while a prompt already
// exists. The flag starts on.
class FeedbackFlagMainWindow : public FakeMainWindow
{
public:
    bool getEventFeedbackFeatureFlag() const override { return feedback; }
    bool feedback = true;
};

// Publishes a main window through the global pointer for the lifetime of a scope. It does not own
// the window, so declare it after the window: it is then destroyed first and the pointer never
// outlives its target. The destructor sets null and does not restore an earlier value, so these
// objects must not be nested.
struct RegisteredMainWindow
{
    explicit RegisteredMainWindow(IMainWindow *window) { IMainWindow::g_singleton = window; }
    ~RegisteredMainWindow() { IMainWindow::g_singleton = nullptr; }
};

TEST(EndClassSessionPrompt, FormTextsWindowAndStyles)
{
    dlgEndClassSessionPrompt dialog;
    expectPromptWindow(dialog, QSize(519, 195), Qt::FramelessWindowHint, true, true, false);
    EXPECT_EQ(dialog.parent(), nullptr);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Confirm End Class"));
    // Zero means "do not end", so a prompt that was never answered reads as a refusal.
    EXPECT_EQ(dialog.m_exitChoice, 0);
    EXPECT_FALSE(dialog.isVisible());

    EXPECT_EQ(promptLabel(dialog, "lblHeading")->text(), QStringLiteral("End Class?"));
    QLabel *details = promptLabel(dialog, "lblDetails");
    EXPECT_TRUE(details->text().contains(QStringLiteral(
        "Ending your class will close this Quorix session. If you end your class with an exit poll, your students "
        "will be asked to give post-class feedback. <br/><a href=\"")));
    EXPECT_TRUE(details->text().contains(QStringLiteral("/exit-questions\"><span style=\" text-decoration: none; "
                                                        "color:#1565c0;\">Learn More about Exit Polls</span></a>")));
    EXPECT_TRUE(details->openExternalLinks());
    EXPECT_EQ(details->textInteractionFlags(), Qt::TextBrowserInteraction);

    // Positions belong to the form's fixed width of 519. btnYes ends at 408 + 91 = 499, which
    // leaves the same 20 pixel margin that btnEndWithExit has on the left.
    const struct
    {
        const char *name;
        const char *text;
        const char *tip;
        QRect geometry;
        const char *styleTail;
    } buttons[] = {
        {"btnEndWithExit", "End Class with Exit Poll", "", QRect(20, 139, 187, 36),
         "QPushButton {padding: 1px;}QPushButton:focus {background-color: #FFFFFF; border-radius: 6px; border:2px "
         "solid #0565C0;}"},
        {"btnNo", "Do Not End", "No, I don't want to close the class session at this time.", QRect(313, 139, 75, 36),
         "QPushButton {min-width:82px; padding: 1px;}QPushButton:focus {background-color: #FFFFFF; border: 2px solid "
         "#0565C0;}"},
        {"btnYes", "End Class", "Yes, close the class session now", QRect(408, 139, 91, 36),
         "QPushButton {padding: 1px;}QPushButton:focus {border: 2px solid #0565C0;}"},
    };
    for (const auto &row : buttons) {
        SCOPED_TRACE(row.name);
        QPushButton *button = promptButton(dialog, row.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(button->toolTip(), QString::fromUtf8(row.tip));
        EXPECT_EQ(button->geometry(), row.geometry);
        EXPECT_TRUE(button->autoDefault());
        EXPECT_TRUE(button->styleSheet().endsWith(QString::fromLatin1(row.styleTail)));
        // The expected value is computed per row: true for btnYes and false for the other two, so
        // exactly one of these buttons may be the default.
        EXPECT_EQ(button->isDefault(), QLatin1String(row.name) == QLatin1String("btnYes"));
    }
}

TEST(EndClassSessionPrompt, AttendanceOnlyCourseDropsTheExitPoll)
{
    dlgEndClassSessionPrompt dialog;
    QLabel *details = promptLabel(dialog, "lblDetails");
    // Kept before the first switch, so the text restored later is compared with what the form
    // really held and not with a second copy of the wording.
    const QString linkedText = details->text();

    dialog.setCourseAttendanceOnly(true);
    // isHidden() tells whether the button itself is hidden. isVisible() would be false for all
    // three buttons here, because the dialog has not been shown.
    EXPECT_TRUE(promptButton(dialog, "btnEndWithExit")->isHidden());
    EXPECT_FALSE(promptButton(dialog, "btnNo")->isHidden());
    EXPECT_FALSE(promptButton(dialog, "btnYes")->isHidden());
    EXPECT_EQ(details->text(), QStringLiteral("Ending your class will close this Quorix session. Students who have "
                                              "not already checked in will be marked absent."));

    // Switching back must undo both changes, the hidden button and the replaced text, so the
    // setter can be called repeatedly on one prompt.
    dialog.setCourseAttendanceOnly(false);
    EXPECT_FALSE(promptButton(dialog, "btnEndWithExit")->isHidden());
    EXPECT_EQ(details->text(), linkedText);
}

TEST(EndEventPrompt, FormTextsWindowAndTabOrder)
{
    dlgEndEventPrompt dialog;
    expectPromptWindow(dialog, QSize(519, 175), Qt::FramelessWindowHint, true, true, true);
    // The event prompt is built non-modal, in contrast to the application-modal class prompt.
    EXPECT_EQ(dialog.windowModality(), Qt::NonModal);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
    EXPECT_EQ(promptLabel(dialog, "lblHeading")->text(), QStringLiteral("End Event?"));

    const struct
    {
        const char *name;
        const char *text;
        QRect geometry;
        const char *styleTail;
    } buttons[] = {
        {"btnEndWithExit", "End Event with Feedback", QRect(20, 120, 187, 36),
         "QPushButton:focus {background-color: white; border: 2px solid #0565C0;}"},
        {"btnNo", "Do Not End", QRect(285, 120, 107, 36),
         "QPushButton:focus {background-color: white; border: 2px solid #0565C0;}"},
        {"btnYes", "End Event", QRect(402, 120, 97, 36), "QPushButton:focus {border: 2px solid #0565C0;}"},
    };
    for (const auto &row : buttons) {
        SCOPED_TRACE(row.name);
        QPushButton *button = promptButton(dialog, row.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromUtf8(row.text));
        EXPECT_EQ(button->geometry(), row.geometry);
        EXPECT_TRUE(button->autoDefault());
        EXPECT_TRUE(button->styleSheet().endsWith(QString::fromLatin1(row.styleTail)));
    }
    EXPECT_TRUE(promptButton(dialog, "btnYes")->isDefault());

    QPushButton *yes = promptButton(dialog, "btnYes");
    QPushButton *no = promptButton(dialog, "btnNo");
    // Tab runs against the visual order: from btnYes at x 402 to btnNo at 285 and then to
    // btnEndWithExit at 20, so the main answer comes first.
    EXPECT_EQ(yes->nextInFocusChain(), no);
    EXPECT_EQ(no->nextInFocusChain(), promptButton(dialog, "btnEndWithExit"));
}

TEST(EndEventPrompt, FeedbackFlagPicksButtonsAndDetails)
{
    FeedbackFlagMainWindow mainWindow;
    // Declared between the window and the dialog, so that on leaving the test the dialog goes
    // first, then the global pointer is cleared, and the window goes last.
    RegisteredMainWindow registered(&mainWindow);
    dlgEndEventPrompt dialog;
    QLabel *details = promptLabel(dialog, "lblDetails");

    // The flag is changed after the dialog was built, so it is updateUIPerFF() that must read it,
    // on each call. Running off before on also shows that a hidden button and a shortened text are
    // brought back.
    mainWindow.feedback = false;
    dialog.updateUIPerFF();
    EXPECT_TRUE(promptButton(dialog, "btnEndWithExit")->isHidden());
    EXPECT_EQ(details->text(), QStringLiteral("<html><head/><body><p>Once you end your event you won\u2019t be able "
                                              "to restart it.</p></body></html>"));

    mainWindow.feedback = true;
    dialog.updateUIPerFF();
    EXPECT_FALSE(promptButton(dialog, "btnEndWithExit")->isHidden());
    EXPECT_EQ(details->text(),
              QStringLiteral("<html><head/><body><p>Once you end your event you won\u2019t be able to restart it. "
                             "After the event<br/>ends, your attendees can provide feedback on their "
                             "experience.</p></body></html>"));
}

// Each answer: the stored choice, then the signal, then the result.
struct AnswerRow
{
    const char *button;
    int choice;
    bool ends;
    bool exitPoll;
    QDialog::DialogCode result;
};

// The refusing answer emits on_exitRequestCancelled; the other two emit on_continueExit, whose
// argument is true only for the exit poll.
const AnswerRow answerRows[] = {
    {"btnYes", 1, true, false, QDialog::Accepted},
    {"btnEndWithExit", 2, true, true, QDialog::Accepted},
    {"btnNo", 0, false, false, QDialog::Rejected},
};

// Works for any dialog class that offers m_exitChoice, the two signals and the three button names
// used in the table; the members are matched by name when the template is instantiated. The
// callback brings the dialog into the state it should have before it is shown.
template <typename Prompt>
void checkAnswers(const std::function<void(Prompt &)> &prepare)
{
    for (const AnswerRow &row : answerRows) {
        SCOPED_TRACE(row.button);
        Prompt dialog;
        prepare(dialog);
        QSignalSpy continued(&dialog, &Prompt::on_continueExit);
        QSignalSpy cancelled(&dialog, &Prompt::on_exitRequestCancelled);
        QSignalSpy finished(&dialog, &QDialog::finished);
        // Neither starting value can result from a correct emission: no answer has the choice -1,
        // and the dialog should still be visible when it signals.
        int choiceAtSignal = -1;
        bool visibleAtSignal = false;
        const auto record = [&] {
            choiceAtSignal = dialog.m_exitChoice;
            visibleAtSignal = dialog.isVisible();
        };
        // Sender and receiver are the same object in the same thread, so the lambda runs directly
        // inside the emission and captures the state a directly connected handler would see.
        QObject::connect(&dialog, &Prompt::on_continueExit, &dialog, record);
        QObject::connect(&dialog, &Prompt::on_exitRequestCancelled, &dialog, record);
        // 7 is not a valid choice. Without it, the btnNo row would pass even if the button stored
        // nothing, because the member already starts at 0.
        dialog.m_exitChoice = 7;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));

        QTest::mouseClick(promptButton(dialog, row.button), Qt::LeftButton);

        EXPECT_EQ(dialog.m_exitChoice, row.choice);
        EXPECT_EQ(choiceAtSignal, row.choice);
        // The dialog must signal before it hides, and the choice must be stored before the signal.
        // A handler can therefore read m_exitChoice while the prompt is still on screen.
        EXPECT_TRUE(visibleAtSignal);
        ASSERT_EQ(continued.count(), row.ends ? 1 : 0);
        if (row.ends) {
            EXPECT_EQ(continued.at(0).at(0).toBool(), row.exitPoll);
        }
        EXPECT_EQ(cancelled.count(), row.ends ? 0 : 1);
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toInt(), int(row.result));
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(EndClassSessionPrompt, AnswersSetChoiceSignalAndResult)
{
    // The class is named explicitly because a lambda cannot be used to deduce the std::function
    // parameter.
    checkAnswers<dlgEndClassSessionPrompt>([](dlgEndClassSessionPrompt &d) { d.setCourseAttendanceOnly(false); });
}

TEST(EndEventPrompt, AnswersSetChoiceSignalAndResult)
{
    checkAnswers<dlgEndEventPrompt>([](dlgEndEventPrompt &d) { d.updateUIPerFF(); });
}

// As the class toolbar runs it: modally, with the answer queued to its handler.
TEST(EndClassSessionPrompt, ModalRunReturnsAcceptedAndQueuesTheExitPoll)
{
    dlgEndClassSessionPrompt dialog;
    dialog.setCourseAttendanceOnly(false);
    QList<bool> handled;
    // The queued connection puts the call into the event queue, so the handler runs after the
    // click has been dealt with and not during it.
    QObject::connect(
        &dialog, &dlgEndClassSessionPrompt::on_continueExit, &dialog, [&](bool exitPoll) { handled << exitPoll; },
        Qt::QueuedConnection);
    // exec() blocks, so the click is scheduled beforehand and fires once the dialog's own event
    // loop is running.
    QTimer::singleShot(0, &dialog, [&] {
        QTest::mouseClick(promptButton(dialog, "btnEndWithExit"), Qt::LeftButton);
        EXPECT_TRUE(handled.isEmpty());
    });
    EXPECT_EQ(dialog.exec(), int(QDialog::Accepted));
    EXPECT_EQ(dialog.m_exitChoice, 2);
    // The queued call may still be pending when exec() returns, hence the wait. The dialog has to
    // stay alive until then, since Qt drops calls queued for a destroyed receiver.
    ASSERT_TRUE(waitUntil([&] { return !handled.isEmpty(); }));
    EXPECT_EQ(handled, QList<bool>{true});
}

// Escape and btnNo both leave choice 0 and Rejected, but only the button emits
// on_exitRequestCancelled. Code that relies on the signal alone does not hear about Escape.
TEST(EndClassSessionPrompt, EscapeRejectsWithoutSignal)
{
    dlgEndClassSessionPrompt dialog;
    QSignalSpy continued(&dialog, &dlgEndClassSessionPrompt::on_continueExit);
    QSignalSpy cancelled(&dialog, &dlgEndClassSessionPrompt::on_exitRequestCancelled);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(dialog.m_exitChoice, 0);
    EXPECT_EQ(continued.count() + cancelled.count(), 0);
}

// The toolbar reuses its event prompt and reads the stored choice after each
// run: a later Escape must not read as the earlier End Event.
TEST(EndEventPrompt, ReusedPromptFocusesEndEventAndEscapeReadsAsDoNotEnd)
{
    dlgEndEventPrompt dialog;
    QPushButton *yes = promptButton(dialog, "btnYes");
    dialog.updateUIPerFF();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.focusWidget(), yes);
    // Moves the focus off btnYes during the first run, so the second show is tried with a focus
    // that has been elsewhere.
    promptButton(dialog, "btnNo")->setFocus();
    QTest::mouseClick(yes, Qt::LeftButton);
    EXPECT_EQ(dialog.m_exitChoice, 1);

    // Created after the first answer, so its signal is not counted and the sum below must be
    // exactly zero.
    QSignalSpy continued(&dialog, &dlgEndEventPrompt::on_continueExit);
    QSignalSpy cancelled(&dialog, &dlgEndEventPrompt::on_exitRequestCancelled);
    dialog.updateUIPerFF();
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    EXPECT_EQ(dialog.focusWidget(), yes);
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    // The first run left 1 here. Reading 0 shows that the old answer was cleared although Escape
    // pressed no button.
    EXPECT_EQ(dialog.m_exitChoice, 0);
    EXPECT_EQ(continued.count() + cancelled.count(), 0);
}

// Return follows the dialog's standard handling: the default End button unless
// another auto-default button has the focus.
TEST(EndClassSessionPrompt, ReturnPressesDefaultOrFocusedButton)
{
    const struct
    {
        const char *focused;
        int choice;
    } rows[] = {{nullptr, 1}, {"btnEndWithExit", 2}, {"btnNo", 0}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.focused ? row.focused : "none");
        dlgEndClassSessionPrompt dialog;
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        // Set to an invalid choice after show(), so the value found below must have been written
        // by the key press.
        dialog.m_exitChoice = 7;
        QWidget *target = &dialog;
        if (row.focused)
            target = promptButton(dialog, row.focused);
        // With a button as target, the auto-default button handles Return itself; with the dialog
        // as target, the dialog presses its default button. Sending the key to btnNo therefore
        // gives 0, while sending it to the dialog gives 1.
        QTest::keyClick(target, Qt::Key_Return);
        EXPECT_EQ(dialog.m_exitChoice, row.choice);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(EndSessionPrompts, RoundedFrameLeavesCornersTransparent)
{
    dlgEndClassSessionPrompt classPrompt;
    expectTransparentCorners(classPrompt);
    dlgEndEventPrompt eventPrompt;
    expectTransparentCorners(eventPrompt);
}

} // namespace
