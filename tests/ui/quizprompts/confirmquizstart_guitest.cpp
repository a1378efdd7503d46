/*
 * Checks the prompt that warns about a quiz with too many questions for Remotes: its form, its two
 * buttons and the Escape key. A button must emit its own signal once, then close and delete the
 * dialog, whereas Escape only hides it. The tests that press something therefore create the dialog
 * on the heap and follow it through a QPointer, which turns null on deletion.
 */
#include "ui/dialogs/dlgConfirmQuizStart.h"

#include "implementations/clsFontStyles.h"
#include "support/TestWait.h"
#include "ui/quizprompts/QuizPromptChecks.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QSignalSpy>
#include <QtTest/QTest>

namespace {

TEST(ConfirmQuizStart, FormTextsWindowAndCount)
{
    dlgConfirmQuizStart dialog(150);
    expectPromptWindow(dialog, QSize(519, 211), Qt::FramelessWindowHint | Qt::CustomizeWindowHint, true, false, false);
    EXPECT_EQ(dialog.objectName(), QStringLiteral("dlgConfirmQuizStart"));
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
    EXPECT_EQ(dialog.styleSheet(), clsFontStyles::DLG_STYLESHEET);

    // The 150 given to the constructor must appear in the details text.
    expectQuizPromptLabels(
        dialog,
        {
            {"lblHeadline", QRect(20, 30, 479, 20), QStringLiteral("Are you sure you want to continue with this quiz?"),
             Qt::AlignLeft | Qt::AlignVCenter, false, clsFontStyles::QLABEL_HEADING_STYLESHEET},
            {"lblDetails", QRect(20, 60, 479, 40),
             QStringLiteral("This quiz has 150 questions, which is not supported for students with Remotes "
                            "as they are limited to 99 questions."),
             Qt::AlignLeft | Qt::AlignTop, true, clsFontStyles::QLABEL_DETAILS_STYLESHEET},
        });
    // Continue ends at 404 + 95 = 499, which leaves a margin of 20 in the 519 wide window, just as
    // the labels do with 20 + 479.
    expectQuizPromptButtons(dialog, {
                                        {"btnYes", QRect(404, 155, 95, 36), QStringLiteral("Continue"),
                                         clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET, false, true},
                                        {"btnNo", QRect(341, 155, 46, 36), QStringLiteral("Cancel"),
                                         clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET, false, false},
                                    });
    EXPECT_EQ(promptLabel(dialog, "lblHeadline")->font().weight(), QFont::Normal);
    EXPECT_EQ(promptButton(dialog, "btnNo")->font().weight(), QFont::Normal);
}

TEST(ConfirmQuizStart, EachButtonEmitsOnlyItsSignalThenClosesAndDeletes)
{
    const struct
    {
        const char *button;
        int confirmed;
        int cancelled;
    } rows[] = {{"btnYes", 1, 0}, {"btnNo", 0, 1}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.button);
        QPointer<dlgConfirmQuizStart> dialog = new dlgConfirmQuizStart(120);
        dialog->setModal(true);
        QSignalSpy confirmed(dialog.data(), &dlgConfirmQuizStart::on_confirmed);
        QSignalSpy cancelled(dialog.data(), &dlgConfirmQuizStart::on_cancelled);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));

        QTest::mouseClick(promptButton(*dialog, row.button), Qt::LeftButton);
        // Still there while the click is handled; gone afterwards.
        ASSERT_FALSE(dialog.isNull());
        EXPECT_EQ(confirmed.count(), row.confirmed);
        EXPECT_EQ(cancelled.count(), row.cancelled);
        // The deletion is deferred, so each poll delivers pending deletes by hand; ordinary event
        // processing from a test body need not do so.
        ASSERT_TRUE(waitUntil([&] {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return dialog.isNull();
        }));
        // Counted again because closing or deleting the dialog must not emit anything more, such
        // as a cancel after a confirm.
        EXPECT_EQ(confirmed.count(), row.confirmed);
        EXPECT_EQ(cancelled.count(), row.cancelled);
    }
}

TEST(ConfirmQuizStart, EscapeHidesWithoutSignalAndKeepsTheDialog)
{
    QPointer<dlgConfirmQuizStart> dialog = new dlgConfirmQuizStart(101);
    QSignalSpy confirmed(dialog.data(), &dlgConfirmQuizStart::on_confirmed);
    QSignalSpy cancelled(dialog.data(), &dlgConfirmQuizStart::on_cancelled);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    QTest::keyClick(dialog.data(), Qt::Key_Escape);
    EXPECT_FALSE(dialog->isVisible());
    QCoreApplication::processEvents();
    // With pending deletes delivered, a pointer that is still set shows that Escape didn't
    // schedule a deletion.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(dialog.isNull());
    EXPECT_EQ(confirmed.count() + cancelled.count(), 0);
    // The dialog has no parent and didn't delete itself, so the test has to.
    delete dialog.data();
}

} // namespace
