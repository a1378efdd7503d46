#include "ui/dialogs/clsRetryDialogForm.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>
#include <QSignalSpy>

namespace {

enum class CancelHandlerAction { RejectAgain, Close, Delete };

} // namespace

// A Cancel handler that rejects, closes or deletes the dialog while Escape is
// being handled must see one Cancel, and the dialog must not be used after it
// is gone.
TEST(RetryDialogCancelReentry, HandlerThatRejectsClosesOrDeletesTheDialogSeesOneCancel)
{
    const char *const dialogClasses[] = {"dlgErrorRetry", "dlgErrorRetryNetworkRequest", "dlgErrorRetryOnTopStartPoll"};
    const struct
    {
        const char *name;
        CancelHandlerAction action;
    } actions[] = {
        {"reject again", CancelHandlerAction::RejectAgain},
        {"close", CancelHandlerAction::Close},
        {"delete", CancelHandlerAction::Delete},
    };
    for (const char *dialogClass : dialogClasses) {
        for (const auto &a : actions) {
            SCOPED_TRACE(std::string(dialogClass) + ", " + a.name);
            auto *form =
                qobject_cast<clsRetryDialogForm *>(clsRetryDialogForm::createRetryDialog(dialogClass, nullptr));
            ASSERT_NE(form, nullptr);
            QPointer<clsRetryDialogForm> alive(form);
            QSignalSpy rejected(form, &QDialog::rejected);
            int cancels = 0;
            // Reacts once only, so a missing guard shows as a second Cancel
            // rather than endless recursion.
            QObject::connect(form, &clsRetryDialogForm::on_clickedCancel, form, [&] {
                if (++cancels > 1)
                    return;
                switch (a.action) {
                case CancelHandlerAction::RejectAgain:
                    form->reject();
                    break;
                case CancelHandlerAction::Close:
                    form->close();
                    break;
                case CancelHandlerAction::Delete:
                    delete form;
                    break;
                }
            });
            form->show();

            form->reject(); // what Escape and a close request do

            EXPECT_EQ(cancels, 1);
            if (a.action == CancelHandlerAction::Delete) {
                EXPECT_TRUE(alive.isNull());
                continue;
            }
            ASSERT_FALSE(alive.isNull());
            EXPECT_FALSE(form->isVisible());
            EXPECT_EQ(form->result(), QDialog::Rejected);
            EXPECT_EQ(rejected.count(), 1);

            // The guard is over once the rejection is: a later Escape cancels again.
            form->show();
            form->reject();
            EXPECT_EQ(cancels, 2);
            delete form;
        }
    }
}
