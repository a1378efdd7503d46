/*
 * Checks the wording, window flags, button setup and outcomes of two Bluetooth attendance dialogs
 * and a dialog about a USB base already in use. The form tests read the widgets by object name
 * through the prompt helpers, while the decision tests show a fresh dialog per table row, wait
 * until it is exposed, apply one answer and compare the stored decision with the code carried by
 * finished(). Callers can learn the outcome from either the dialog's public member or its result,
 * so the two must agree. The in-meeting dialog is tested differently, because pressing OK also
 * destroys it.
 */
#include "ui/dialogs/dlgBleAttendanceUnavailable.h"
#include "ui/dialogs/dlgBleAttendanceUnavailableInMeeting.h"
#include "ui/dialogs/dlgUsbBaseAlert.h"

#include "implementations/clsFontStyles.h"
#include "ui/dialogs/PromptTestSupport.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QtTest/QTest>

#include "support/TestWait.h"

#include <functional>
#include <memory>

namespace {

TEST(BleAttendanceUnavailable, FormTextsAndWindow)
{
    QWidget toolbar;
    dlgBleAttendanceUnavailable dialog(&toolbar);
    // The given widget only helps find a screen.
    EXPECT_EQ(dialog.parent(), nullptr);
    // The size is the one laid out in the form, so a change to the form's dimensions has to be
    // repeated here.
    expectPromptWindow(dialog, QSize(519, 175), Qt::FramelessWindowHint | Qt::CustomizeWindowHint, true, true, true);
    EXPECT_EQ(dialog.windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Bluetooth Attendance Unavailable"));
    // The flag starts false, so a dialog that is dismissed without a choice reads as a cancel and
    // not as a wish to open the settings.
    EXPECT_FALSE(dialog.m_reviewSettingsChosen);
    EXPECT_EQ(promptLabel(dialog, "lblHeading")->text(), QStringLiteral("Bluetooth isn't enabled on your device."));
    EXPECT_EQ(promptLabel(dialog, "lblDetails")->text(),
              QStringLiteral("Make sure your device's Bluetooth is turned on so students can check in."));

    // The label is matched in pieces, which leaves the surrounding markup free to change. The
    // address is taken from the class constant, so the test follows it when it changes, but the
    // wording directly before the link must stay as it is.
    QLabel *faq = promptLabel(dialog, "lblFaq");
    EXPECT_TRUE(faq->text().contains(QStringLiteral("Not sure how Bluetooth attendance works? <a href=\"")
                                     + dlgBleAttendanceUnavailable::URL_BLE_ATTENDANCE_FAQ + QStringLiteral("\">")));
    EXPECT_TRUE(faq->text().contains(QStringLiteral("See FAQs")));
    EXPECT_TRUE(faq->openExternalLinks());
    EXPECT_EQ(faq->textInteractionFlags(),
              Qt::TextSelectableByMouse | Qt::LinksAccessibleByMouse | Qt::LinksAccessibleByKeyboard);

    QPushButton *cancel = promptButton(dialog, "btnCancel");
    QPushButton *review = promptButton(dialog, "btnReviewSettings");
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
    EXPECT_EQ(cancel->toolTip(), QStringLiteral("Do not start the class. Fix the Bluetooth issue and try again."));
    EXPECT_EQ(review->text(), QStringLiteral("Review Settings"));
    EXPECT_EQ(review->toolTip(),
              QStringLiteral("Open this course's settings (e.g. to turn off Bluetooth attendance)."));
    // Both buttons are auto-default, but only Review Settings is the default. Return therefore
    // accepts the dialog unless Cancel has the focus, which the two Return rows in
    // DecisionsSetTheFlagAndResult play through.
    EXPECT_TRUE(cancel->autoDefault());
    EXPECT_FALSE(cancel->isDefault());
    EXPECT_TRUE(review->autoDefault());
    EXPECT_TRUE(review->isDefault());
    // Only the tail is compared. In a Qt style sheet a later rule of equal weight wins, so these
    // padding and focus rules must stay behind whatever style text precedes them.
    EXPECT_TRUE(review->styleSheet().endsWith(
        QStringLiteral("QPushButton {padding: 1px;}QPushButton:focus {border: 2px solid #0565C0;}")));
    EXPECT_TRUE(cancel->styleSheet().endsWith(QStringLiteral(
        "QPushButton {min-width:80px; padding: 1px;}QPushButton:focus {background-color: #FFFFFF; border: 2px "
        "solid #0565C0;}")));
}

TEST(BleAttendanceUnavailable, ReasonTextsFallBackToDefaults)
{
    dlgBleAttendanceUnavailable dialog(nullptr);
    // One dialog serves all rows, so the order matters: the second row replaces both texts, and
    // the third passes a null string again to show that this brings the defaults back instead of
    // keeping the previous reason. The third row also spells the defaults out, which catches a
    // change to the constants that the first row would follow silently.
    const struct
    {
        QString given;
        QString heading;
        QString details;
    } rows[] = {
        {QString(), dlgBleAttendanceUnavailable::TEXT_HEADING_DEFAULT,
         dlgBleAttendanceUnavailable::TEXT_DETAILS_DEFAULT},
        {QStringLiteral("Bluetooth isn't available on this device."),
         QStringLiteral("Bluetooth isn't available on this device."),
         QStringLiteral("Bluetooth isn't available on this device.")},
        {QString(), QStringLiteral("Bluetooth isn't enabled on your device."),
         QStringLiteral("Make sure your device's Bluetooth is turned on so students can check in.")},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.given.toStdString());
        dialog.setReasonHeading(row.given);
        dialog.setReasonMessage(row.given);
        EXPECT_EQ(promptLabel(dialog, "lblHeading")->text(), row.heading);
        EXPECT_EQ(promptLabel(dialog, "lblDetails")->text(), row.details);
    }
}

TEST(BleAttendanceUnavailable, DecisionsSetTheFlagAndResult)
{
    // Each row holds one way to answer and the two results it must leave. For example, Return sent
    // to the dialog presses the default button and gives true with Accepted, while Return sent to
    // Cancel gives false with Rejected.
    const struct
    {
        const char *name;
        std::function<void(QDialog &)> answer;
        bool reviewSettings;
        QDialog::DialogCode result;
    } rows[] = {
        {"Cancel", [](QDialog &d) { QTest::mouseClick(promptButton(d, "btnCancel"), Qt::LeftButton); }, false,
         QDialog::Rejected},
        {"Review Settings", [](QDialog &d) { QTest::mouseClick(promptButton(d, "btnReviewSettings"), Qt::LeftButton); },
         true, QDialog::Accepted},
        {"Escape", [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, false, QDialog::Rejected},
        {"Return, no button focused", [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Return); }, true, QDialog::Accepted},
        {"Return on Cancel", [](QDialog &d) { QTest::keyClick(promptButton(d, "btnCancel"), Qt::Key_Return); }, false,
         QDialog::Rejected},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        dlgBleAttendanceUnavailable dialog(nullptr);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        // A failed ASSERT leaves the whole test function, so the remaining rows are not run after
        // it.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        row.answer(dialog);
        // The count is asserted before the first emission is read, since at(0) on an empty spy
        // would be out of range. Exactly one emission also rules out an answer that closes the
        // dialog twice.
        ASSERT_EQ(finished.count(), 1);
        EXPECT_EQ(finished.at(0).at(0).toInt(), int(row.result));
        EXPECT_EQ(dialog.m_reviewSettingsChosen, row.reviewSettings);
        EXPECT_FALSE(dialog.isVisible());
    }
}

TEST(BleAttendanceUnavailableInMeeting, FormTextsWindowAndOkDeletesIt)
{
    // The dialog lives on the heap because OK leads to its deletion, which a stack object would
    // not survive. QPointer becomes null when the object is destroyed, and that is how the
    // deletion is observed below.
    QPointer<dlgBleAttendanceUnavailableInMeeting> dialog(new dlgBleAttendanceUnavailableInMeeting(nullptr));
    expectPromptWindow(*dialog, QSize(519, 225), Qt::FramelessWindowHint | Qt::CustomizeWindowHint, true, true, true);
    EXPECT_EQ(dialog->windowModality(), Qt::ApplicationModal);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Unable to turn on Bluetooth proximity"));
    EXPECT_EQ(promptLabel(*dialog, "lblHeading")->text(), QStringLiteral("Unable to turn on Bluetooth proximity"));
    EXPECT_EQ(promptLabel(*dialog, "lblBody1")->text(),
              QStringLiteral("An issue prevented Bluetooth proximity from being turned on. Check your Bluetooth "
                             "settings and try again."));
    EXPECT_EQ(promptLabel(*dialog, "lblBody2")->text(),
              QStringLiteral("If the issue persists, you can continue taking attendance without Bluetooth proximity "
                             "for this class."));
    QPushButton *ok = promptButton(*dialog, "btnOk");
    EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    EXPECT_EQ(ok->toolTip(), QStringLiteral("Acknowledge the message and return to the meeting."));
    EXPECT_TRUE(ok->isDefault());
    EXPECT_EQ(ok->styleSheet(),
              clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET + QStringLiteral("QPushButton {padding: 1px;}"));

    // The spy keeps its own record of the emission, so the count does not depend on the dialog
    // still existing.
    QSignalSpy accepted(dialog.data(), &QDialog::accepted);
    dialog->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.data()));
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(accepted.count(), 1);
    // A deleteLater() request is carried out through a DeferredDelete event, which ordinary event
    // processing outside a running event loop does not deliver. It is sent explicitly on each
    // poll, otherwise the pointer could stay set until the wait gives up.
    EXPECT_TRUE(waitUntil([&] {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return dialog.isNull();
    }));
    // After a successful wait the pointer is null and this does nothing. If the wait timed out, it
    // frees the dialog so that it does not linger into later tests.
    delete dialog.data();
}

TEST(BleAttendanceDialogs, CentredOnTheAvailableAreaWithRoundedCorners)
{
    QScreen *screen = QGuiApplication::primaryScreen();
    ASSERT_NE(screen, nullptr);
    QWidget toolbar;
    const std::function<QDialog *()> makers[] = {
        [&] { return new dlgBleAttendanceUnavailable(&toolbar); },
        [&] { return new dlgBleAttendanceUnavailableInMeeting(&toolbar); },
    };
    for (const auto &make : makers) {
        // The smart pointer owns the dialog, so deletion on close is switched off below; with both
        // in force the dialog could be deleted twice.
        std::unique_ptr<QDialog> dialog(make());
        SCOPED_TRACE(dialog->objectName().toStdString());
        dialog->setAttribute(Qt::WA_DeleteOnClose, false);
        // Starts the dialog well away from the centre, so a centred frame after show() has to come
        // from the dialog's own placement.
        dialog->move(3, 4);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
        const QRect area = screen->availableGeometry();
        const QRect frame = dialog->frameGeometry();
        // QRect's right edge is left + width - 1, and halves are rounded down. With an available
        // width of 1920 starting at 0, the centre is (0 + 1919) / 2 = 959; a frame 519 wide then
        // starts at 959 - 518 / 2 = 700 and ends at 1218, whose centre is again 959.
        EXPECT_EQ(frame.center(), area.center());
        EXPECT_EQ(frame.left(), (area.left() + area.right()) / 2 - (frame.width() - 1) / 2);
        EXPECT_EQ(frame.top(), (area.top() + area.bottom()) / 2 - (frame.height() - 1) / 2);
        expectTransparentCorners(*dialog);
    }
}

TEST(UsbBaseAlert, FormTextsAndWindow)
{
    // This widget becomes the dialog's real parent, unlike the toolbar handed to the attendance
    // dialog. It must be declared first: the dialog is then destroyed before it, whereas a parent
    // going first would try to delete a child that lives on the stack.
    QWidget mainWindow;
    dlgUsbBaseAlert dialog(nullptr, &mainWindow);
    EXPECT_EQ(dialog.parent(), &mainWindow);
    expectPromptWindow(dialog, QSize(570, 240), Qt::FramelessWindowHint, true, false, false);
    EXPECT_FALSE(dialog.windowFlags() & Qt::CustomizeWindowHint);
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Dialog"));
    // Cancel is the starting decision, so leaving the dialog by a route that sets nothing cannot
    // be taken for consent to continue.
    EXPECT_EQ(dialog.m_decision, DecisionOnErr::DECIDED_ON_ERR_CANCEL);

    QLabel *prompt = promptLabel(dialog, "lblPrompt");
    EXPECT_EQ(prompt->text(), QStringLiteral("The attached base is currently in use by another Quorix application."));
    EXPECT_EQ(prompt->styleSheet(), clsFontStyles::QLABEL_HEADING_STYLESHEET);
    EXPECT_FALSE(prompt->wordWrap());
    const QString explain = promptLabel(dialog, "lblPrompt_explain")->text();
    EXPECT_TRUE(explain.contains(
        QStringLiteral("To use your base with Quorix Duruv, you must close the other application.</p>")));
    EXPECT_TRUE(explain.contains(QStringLiteral("If you continue and do not close the application, <span "
                                                "style=\"font-weight:600;\">Quorix remotes will not be supported.")));
    EXPECT_TRUE(promptLabel(dialog, "lblPrompt_explain")->wordWrap());

    const struct
    {
        const char *name;
        const char *text;
        const char *tip;
        QString style;
    } buttons[] = {
        {"btnContinueWithoutUSB", "Continue Anyway", "Continue without USB base",
         clsFontStyles::QPUSHBUTTON_SECONDARY_STYLESHEET},
        {"btnCancel", "Cancel Start Class", "", clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET},
    };
    for (const auto &row : buttons) {
        SCOPED_TRACE(row.name);
        QPushButton *button = promptButton(dialog, row.name);
        ASSERT_NE(button, nullptr);
        EXPECT_EQ(button->text(), QString::fromLatin1(row.text));
        EXPECT_EQ(button->toolTip(), QString::fromLatin1(row.tip));
        EXPECT_EQ(button->styleSheet(), row.style);
        // With no focus, no auto-default and no default, neither button can be reached by Return.
        // The Return row of the next test depends on this.
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        EXPECT_FALSE(button->autoDefault());
        EXPECT_FALSE(button->isDefault());
    }
}

// Only Continue Anyway lets the course start without the base.
TEST(UsbBaseAlert, OnlyContinueAnywayContinues)
{
    // QDialog::Rejected is 0 and Accepted is 1, so -1 is free to mark the row in which finished()
    // must not be emitted. Closing the window goes through QDialog's reject path while it is
    // visible, hence the same outcome as Escape.
    const struct
    {
        const char *name;
        std::function<void(QDialog &)> answer;
        DecisionOnErr::DECIDED_ON_ERR_t decision;
        int finishedWith; // -1: the dialog stays open
    } rows[] = {
        {"Continue Anyway",
         [](QDialog &d) { QTest::mouseClick(promptButton(d, "btnContinueWithoutUSB"), Qt::LeftButton); },
         DecisionOnErr::DECIDED_ON_ERR_CONTINUE, QDialog::Accepted},
        {"Cancel Start Class", [](QDialog &d) { QTest::mouseClick(promptButton(d, "btnCancel"), Qt::LeftButton); },
         DecisionOnErr::DECIDED_ON_ERR_CANCEL, QDialog::Rejected},
        {"Escape", [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Escape); }, DecisionOnErr::DECIDED_ON_ERR_CANCEL,
         QDialog::Rejected},
        {"close", [](QDialog &d) { d.close(); }, DecisionOnErr::DECIDED_ON_ERR_CANCEL, QDialog::Rejected},
        {"Return", [](QDialog &d) { QTest::keyClick(&d, Qt::Key_Return); }, DecisionOnErr::DECIDED_ON_ERR_CANCEL, -1},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        dlgUsbBaseAlert dialog(nullptr);
        QSignalSpy finished(&dialog, &QDialog::finished);
        dialog.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        row.answer(dialog);
        EXPECT_EQ(dialog.m_decision, row.decision);
        // A dialog that stays open has no emission to read, so this case checks for silence and
        // visibility instead of a result code.
        if (row.finishedWith < 0) {
            EXPECT_EQ(finished.count(), 0);
            EXPECT_TRUE(dialog.isVisible());
        } else {
            ASSERT_EQ(finished.count(), 1);
            EXPECT_EQ(finished.at(0).at(0).toInt(), row.finishedWith);
            EXPECT_FALSE(dialog.isVisible());
        }
    }
}

} // namespace
