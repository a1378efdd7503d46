// The question-delete confirmation: its form, its answers, and keyboard use.

#include <gtest/gtest.h>

#include "support/TestWait.h"
#include "ui/results/dlgConfirmQuestionDelete.h"
#include "util/globalAccessibility.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

namespace {

// Searches the whole child tree by object name and gives null when nothing matches, so callers
// must use names the form really has.
QPushButton *confirmDeleteButton(QWidget *dialog, const char *name)
{
    return dialog->findChild<QPushButton *>(QString::fromLatin1(name));
}

TEST(ConfirmQuestionDelete, FormTextsAndFixedSize)
{
    dlgConfirmQuestionDelete dialog;
    EXPECT_EQ(dialog.size(), QSize(513, 200));
    // Equal minimum and maximum sizes are what keep the dialog from being resized.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(dialog.findChild<QLabel *>("lblHeadline")->text(),
              QStringLiteral("Are you sure you want to delete this question?"));
    QPushButton *del = confirmDeleteButton(&dialog, "btnDelete");
    QPushButton *cancel = confirmDeleteButton(&dialog, "btnCancel");
    ASSERT_TRUE(del && cancel);
    EXPECT_TRUE(del->isDefault());
    EXPECT_TRUE(del->autoDefault());
    EXPECT_TRUE(cancel->autoDefault());
    // Leaves a margin of 20 on both sides: 513 - 414 - 79 at the right and 200 - 144 - 36 at the
    // bottom.
    EXPECT_EQ(del->geometry(), QRect(414, 144, 79, 36));
    EXPECT_EQ(cancel->accessibleDescription(), QStringLiteral("Cancel - do not delete this question"));
}

TEST(ConfirmQuestionDelete, EachButtonEmitsItsAnswerAndDeletesTheDialog)
{
    for (const char *name : {"btnDelete", "btnCancel"}) {
        SCOPED_TRACE(name);
        // Must live on the heap because the dialog deletes itself after an answer; the QPointer
        // turns null when that happens.
        QPointer<dlgConfirmQuestionDelete> dialog = new dlgConfirmQuestionDelete;
        QSignalSpy confirmed(dialog.data(), &dlgConfirmQuestionDelete::on_confirmed);
        QSignalSpy cancelled(dialog.data(), &dlgConfirmQuestionDelete::on_cancelled);
        QSignalSpy finished(dialog.data(), &QDialog::finished);
        dialog->show();
        confirmDeleteButton(dialog, name)->click();
        const bool isDelete = QByteArray(name) == "btnDelete";
        // The answer signals are counted straight after the click, while the deletion is waited
        // for below.
        EXPECT_EQ(confirmed.size(), isDelete ? 1 : 0);
        EXPECT_EQ(cancelled.size(), isDelete ? 0 : 1);
        ASSERT_TRUE(waitUntil([&] { return dialog.isNull(); }));
        EXPECT_EQ(finished.size(), 1);
    }
}

TEST(ConfirmQuestionDelete, AccessibilityModeFocusesDeleteAndReturnConfirms)
{
    globalAccessibility = true;
    QPointer<dlgConfirmQuestionDelete> dialog = new dlgConfirmQuestionDelete;
    QSignalSpy confirmed(dialog.data(), &dlgConfirmQuestionDelete::on_confirmed);
    dialog->show();
    // The flag is global, so it is switched back as soon as show() has used it and cannot reach
    // other tests.
    globalAccessibility = false;
    EXPECT_EQ(dialog->focusWidget(), confirmDeleteButton(dialog, "btnDelete"));
    QTest::keyClick(dialog.data(), Qt::Key_Return);
    EXPECT_TRUE(waitUntil([&] { return confirmed.size() == 1; }));
    EXPECT_TRUE(waitUntil([&] { return dialog.isNull(); }));
    // Does nothing when the dialog is already gone; it frees it only if the wait above ran out.
    delete dialog.data();
}

} // namespace
