/*
 * Checks five retry dialogs and the fatal error dialog, comparing the freshly built forms with one
 * table and then exercising setters, buttons, Escape, modal use and painting. The retry classes
 * have like-named members but no common base, so typed tests compile the same body once per class.
 * The stop-poll dialog is the exception within that family: it has no retry button, and the shared
 * tests branch on a null lookup for it. Where a result could match by accident, the tests first
 * set the opposite value.
 */
#include "platforms/PMNotifier.h"
#include "ui/dialogs/dlgErrorRetry.h"
#include "ui/dialogs/dlgErrorRetryNetworkRequest.h"
#include "ui/dialogs/dlgErrorRetryOnTop.h"
#include "ui/dialogs/dlgErrorRetryOnTopStartPoll.h"
#include "ui/dialogs/dlgErrorRetryOnTopStopPoll.h"
#include "ui/dialogs/dlgFatalError.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace {

// Searches all descendants by object name and type. The result is null when there is no such
// label, so callers that are unsure must test it first.
QLabel *label(QDialog &dialog, const char *name)
{
    return dialog.findChild<QLabel *>(QString::fromLatin1(name));
}

// A null result is meaningful here: it is how the tests recognise a dialog without a retry button.
QPushButton *button(QDialog &dialog, const char *name)
{
    return dialog.findChild<QPushButton *>(QString::fromLatin1(name));
}

// Describes the state of one dialog directly after construction and show(). The texts are the
// form's placeholders, which callers normally replace through the setters.
struct FormRow
{
    const char *objectName;
    // Returns a new dialog that the caller owns; the tests wrap it in a unique_ptr at once.
    std::function<QDialog *()> create;
    QSize size;
    const char *title;
    const char *context;   // lblContext, or lblHeader
    const char *details;   // lblDetails, or lblBody
    const char *retryText; // nullptr: no retry button
    const char *retryTip;
    const char *cancelButton;
    const char *cancelText;
    const char *cancelTip;
    Qt::WindowModality modality;
    // Expected value of PMNotifier's showLevel() for the dialog's window.
    int level;
    // False covers both a form without the logo label and one whose label is not visible.
    bool logo;
};

// The rows differ where the classes do: only dlgErrorRetryNetworkRequest is application-modal,
// only dlgErrorRetry has level 1001, and the last two rows have no retry button.
const FormRow formRows[] = {
    {"dlgErrorRetry",
     [] { return new dlgErrorRetry; },
     {400, 300},
     "Network Error",
     "An error occurred while ...",
     "TextLabel",
     "Retry",
     "Try again or wait",
     "btnCancel",
     "Cancel",
     "Cancel the requested operation",
     // Not modal: a notice of a failure leaves the toolbar's End Class free.
     Qt::NonModal,
     1001,
     true},
    {"dlgErrorRetryNetworkRequest",
     [] { return new dlgErrorRetryNetworkRequest; },
     {400, 300},
     "Network Error",
     "An error occurred while ...",
     "TextLabel",
     "Retry",
     "Try again or wait",
     "btnCancel",
     "Cancel",
     "Cancel the requested operation",
     Qt::ApplicationModal,
     1003,
     true},
    {"dlgErrorRetryOnTopStartPoll",
     [] { return new dlgErrorRetryOnTopStartPoll; },
     {400, 300},
     "Network Error",
     "An error occurred while ...",
     "TextLabel",
     "Retry",
     "Try again or wait",
     "btnCancel",
     "Cancel",
     "Cancel the requested operation",
     Qt::NonModal,
     1003,
     true},
    {"dlgErrorRetryOnTop",
     [] { return new dlgErrorRetryOnTop; },
     {513, 200},
     "Network Error",
     "An error occurred while ...",
     "TextLabel",
     "Try Again",
     "Try again or wait",
     "btnCancel",
     "Cancel",
     "Cancel the requested operation",
     Qt::NonModal,
     1003,
     false},
    {"dlgErrorRetryOnTopStopPoll",
     [] { return new dlgErrorRetryOnTopStopPoll; },
     {480, 200},
     "Network Error",
     "An error occurred while ...",
     "TextLabel",
     nullptr,
     nullptr,
     "btnCancel",
     "Close",
     "",
     Qt::NonModal,
     1003,
     false},
    {"dlgFatalError",
     [] { return new dlgFatalError; },
     {400, 300},
     "Fatal Error",
     "",
     "",
     nullptr,
     nullptr,
     "btnOK",
     "OK",
     "",
     Qt::NonModal,
     1003,
     false},
};

} // namespace

TEST(ErrorRetryDialogs, FormsShowTheirInitialTextsAndLevels)
{
    for (const FormRow &row : formRows) {
        SCOPED_TRACE(row.objectName);
        std::unique_ptr<QDialog> dialog(row.create());
        // Shown first because the visibility checks below are meaningful only for a shown window;
        // a child of a hidden dialog reports itself as not visible.
        dialog->show();
        EXPECT_EQ(dialog->objectName(), QLatin1String(row.objectName));
        EXPECT_EQ(dialog->size(), row.size);
        EXPECT_EQ(dialog->windowTitle(), QLatin1String(row.title));
        EXPECT_TRUE(dialog->windowFlags() & Qt::FramelessWindowHint);
        EXPECT_EQ(dialog->windowModality(), row.modality);
        // The level is looked up by native window id, so it belongs to this particular window and
        // not to the class.
        EXPECT_EQ(PMNotifier::getInstance()->showLevel(dialog->winId()), row.level);

        // The fatal dialog names its two labels differently, so the names are chosen here and the
        // remaining checks stay common to all rows.
        const bool fatal = QLatin1String(row.objectName) == QLatin1String("dlgFatalError");
        QLabel *context = label(*dialog, fatal ? "lblHeader" : "lblContext");
        QLabel *details = label(*dialog, fatal ? "lblBody" : "lblDetails");
        ASSERT_TRUE(context && details);
        EXPECT_EQ(context->text(), QLatin1String(row.context));
        EXPECT_EQ(details->text(), QLatin1String(row.details));
        EXPECT_TRUE(details->wordWrap());
        // The mask ignores alignment bits other than left and top. A label aligned left but
        // centred vertically would leave only AlignLeft after masking and fail.
        EXPECT_EQ(details->alignment() & (Qt::AlignLeft | Qt::AlignTop), Qt::AlignLeft | Qt::AlignTop);

        QPushButton *retry = button(*dialog, "btnRetryWait");
        if (row.retryText) {
            ASSERT_TRUE(retry);
            EXPECT_EQ(retry->text(), QLatin1String(row.retryText));
            EXPECT_EQ(retry->toolTip(), QLatin1String(row.retryTip));
            EXPECT_TRUE(retry->isDefault());
            EXPECT_TRUE(retry->isVisible());
        } else {
            // The button must be missing from the object tree altogether; a hidden one would still
            // be found and fail.
            EXPECT_EQ(retry, nullptr);
        }
        QPushButton *cancel = button(*dialog, row.cancelButton);
        ASSERT_TRUE(cancel);
        EXPECT_EQ(cancel->text(), QLatin1String(row.cancelText));
        EXPECT_EQ(cancel->toolTip(), QLatin1String(row.cancelTip));

        QLabel *logo = label(*dialog, "lblLogo");
        // The null test comes first, so a form without the label yields false instead of a null
        // dereference.
        EXPECT_EQ(logo && logo->isVisible(), row.logo);
        if (row.logo) {
            EXPECT_FALSE(logo->pixmap().isNull()) << "logo resource missing";
        }
    }
}

TEST(ErrorRetryDialogs, FatalErrorIsFixedSizeAndShowsHeaderAndBody)
{
    dlgFatalError dialog;
    dialog.setHeader(QStringLiteral("Cannot continue"));
    dialog.setBody(QStringLiteral("The class status could not be fetched."));
    // Equal minimum and maximum sizes are what keep the user from resizing the window, and they
    // must still match after the texts have been set.
    EXPECT_EQ(dialog.minimumSize(), dialog.maximumSize());
    EXPECT_EQ(label(dialog, "lblHeader")->text(), QStringLiteral("Cannot continue"));
    EXPECT_EQ(label(dialog, "lblBody")->text(), QStringLiteral("The class status could not be fetched."));
}

// The five retry classes share their members by name, not by a base class.
template <class Dialog>
class RetryFamily : public ::testing::Test
{
};
using RetryClasses = ::testing::Types<dlgErrorRetry, dlgErrorRetryNetworkRequest, dlgErrorRetryOnTopStartPoll,
                                      dlgErrorRetryOnTop, dlgErrorRetryOnTopStopPoll>;
// Instantiates each typed test below once for each of the five classes. A new retry dialog joins
// by being added to RetryClasses, provided it has the same member names.
TYPED_TEST_SUITE(RetryFamily, RetryClasses);

TYPED_TEST(RetryFamily, SettersChangeTextsAndAnEmptyTooltipKeepsTheOldOne)
{
    TypeParam dialog;
    dialog.setTitle(QStringLiteral("Quiz"));
    dialog.setContext(QStringLiteral("An error occurred while stopping the quiz"));
    dialog.setDetails(QStringLiteral("The server did not answer."));
    dialog.setCancelBtn(QStringLiteral("Give Up"), QString());
    // Called for the dialog without a retry button as well, so the setter has to cope with having
    // nothing to change.
    dialog.setRetryBtn(QStringLiteral("Again"), QString());

    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Quiz"));
    EXPECT_EQ(label(dialog, "lblContext")->text(), QStringLiteral("An error occurred while stopping the quiz"));
    EXPECT_EQ(label(dialog, "lblDetails")->text(), QStringLiteral("The server did not answer."));
    QPushButton *cancel = button(dialog, "btnCancel");
    // Read after an empty tooltip was passed, so this is still the form's own tip. That tip
    // differs between the classes, empty for the stop-poll dialog, which is why the end of the
    // test only checks that it is not the new one.
    const QString cancelTip = cancel->toolTip();
    EXPECT_EQ(cancel->text(), QStringLiteral("Give Up"));

    QPushButton *retry = button(dialog, "btnRetryWait");
    // Empty keeps "Try again or wait", and a non-empty string replaces it; both halves of the rule
    // are checked on the same button.
    if (retry) {
        EXPECT_EQ(retry->text(), QStringLiteral("Again"));
        EXPECT_EQ(retry->toolTip(), QStringLiteral("Try again or wait"));
        dialog.setRetryBtn(QStringLiteral("Wait"), QStringLiteral("Wait for the server"));
        EXPECT_EQ(retry->toolTip(), QStringLiteral("Wait for the server"));
    }
    dialog.setCancelBtn(QStringLiteral("Stop"), QStringLiteral("Stop trying"));
    EXPECT_EQ(cancel->toolTip(), QStringLiteral("Stop trying"));
    // The empty string is tried once more after a custom tip: what survives is the latest tip, not
    // the one from the form.
    dialog.setCancelBtn(QStringLiteral("Stop"), QString());
    EXPECT_EQ(cancel->toolTip(), QStringLiteral("Stop trying"));
    EXPECT_NE(cancelTip, QStringLiteral("Stop trying"));
}

TYPED_TEST(RetryFamily, ButtonsHideTheDialogSetTheResultAndSignalOnce)
{
    TypeParam dialog;
    QSignalSpy retried(&dialog, &TypeParam::on_clickedRetry);
    QSignalSpy cancelled(&dialog, &TypeParam::on_clickedCancel);

    // Skipped for the stop-poll dialog. For the others the dialog is shown again afterwards, which
    // also proves that it can be reused after an answer.
    if (QPushButton *retry = button(dialog, "btnRetryWait")) {
        dialog.show();
        QTest::mouseClick(retry, Qt::LeftButton);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(retried.count(), 1);
        EXPECT_EQ(cancelled.count(), 0);
    }

    dialog.show();
    // A previous or initial result could already be Rejected, so the opposite is set to make sure
    // the Cancel click writes it.
    dialog.setResult(QDialog::Accepted);
    QTest::mouseClick(button(dialog, "btnCancel"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.result(), QDialog::Rejected);
    EXPECT_EQ(cancelled.count(), 1);
    // One emission remains from the retry step, or none where there is no such button; a second
    // would mean that Cancel also signalled a retry.
    EXPECT_LE(retried.count(), 1);
}

TEST(ErrorRetryDialogs, StopPollNeverShowsARetryButton)
{
    dlgErrorRetryOnTopStopPoll dialog;
    // Configures the retry button before showing, to see whether that could bring one into
    // existence.
    dialog.setRetryBtn(QStringLiteral("Retry"), QStringLiteral("Try again"));
    dialog.show();
    for (QPushButton *each : dialog.findChildren<QPushButton *>())
        EXPECT_EQ(each->objectName(), QStringLiteral("btnCancel"));
    EXPECT_EQ(button(dialog, "btnCancel")->text(), QStringLiteral("Close"));
}

TEST(ErrorRetryDialogs, EscapeCancelsOnlyWhereRejectIsOverridden)
{
    const struct
    {
        const char *name;
        std::function<QDialog *()> create;
        // Number of signals that Escape must cause in total. With 0 the dialog still closes with
        // Rejected, but its owner hears nothing through these signals.
        int cancels;
    } rows[] = {
        {"dlgErrorRetry", [] { return new dlgErrorRetry; }, 1},
        {"dlgErrorRetryNetworkRequest", [] { return new dlgErrorRetryNetworkRequest; }, 1},
        {"dlgErrorRetryOnTopStartPoll", [] { return new dlgErrorRetryOnTopStartPoll; }, 1},
        {"dlgErrorRetryOnTop", [] { return new dlgErrorRetryOnTop; }, 0},
        {"dlgErrorRetryOnTopStopPoll", [] { return new dlgErrorRetryOnTopStopPoll; }, 0},
        {"dlgFatalError", [] { return new dlgFatalError; }, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<QDialog> dialog(row.create());
        // Every signal of the dialog counts: Escape on the silent ones emits none.
        QList<std::shared_ptr<QSignalSpy>> spies;
        // The classes do not all have the same signals, so each is looked up in the meta-object
        // first and only existing ones get a spy. The leading "2" is the prefix Qt's SIGNAL()
        // macro adds, which the string form of QSignalSpy expects, whereas indexOfSignal() takes
        // the bare signature. Shared pointers are used because a spy is a QObject and cannot be
        // copied into the list.
        for (const char *signal : {"on_clickedCancel()", "on_clickedRetry()", "on_fatalErrorDialogDismissed(bool)"}) {
            if (dialog->metaObject()->indexOfSignal(signal) >= 0)
                spies.append(std::make_shared<QSignalSpy>(dialog.get(), (QByteArray("2") + signal).constData()));
        }

        dialog->show();
        QTest::keyClick(dialog.get(), Qt::Key_Escape);
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(dialog->result(), QDialog::Rejected);
        int emitted = 0;
        for (const auto &spy : spies)
            emitted += spy->count();
        EXPECT_EQ(emitted, row.cancels);
        if (row.cancels) {
            // on_clickedCancel() is looked up first, so its spy is the first in the list for the
            // dialogs that have it.
            EXPECT_EQ(spies.value(0)->count(), 1) << "on_clickedCancel";
        }
    }
}

TEST(ErrorRetryDialogs, ModalRetryDialogReturnsOneAfterRetryAndZeroOtherwise)
{
    const struct
    {
        const char *how;
        std::function<void(dlgErrorRetry &)> answer;
        int expected;
    } rows[] = {
        {"Retry", [](dlgErrorRetry &d) { QTest::mouseClick(button(d, "btnRetryWait"), Qt::LeftButton); }, 1},
        {"Cancel", [](dlgErrorRetry &d) { QTest::mouseClick(button(d, "btnCancel"), Qt::LeftButton); }, 0},
        {"Escape", [](dlgErrorRetry &d) { QTest::keyClick(&d, Qt::Key_Escape); }, 0},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.how);
        dlgErrorRetry dialog;
        dialog.setResult(row.expected ? 0 : 1); // the run must set it
        bool answered = false;
        // Runs inside the event loop of exec(). Capturing locals by reference works because exec()
        // does not return before the dialog has been answered.
        QTimer::singleShot(0, &dialog, [&] {
            answered = true;
            row.answer(dialog);
        });
        EXPECT_EQ(dialog.exec(), row.expected);
        // Guards against exec() returning early with the expected number although no answer was
        // ever given.
        EXPECT_TRUE(answered);
    }
}

TEST(ErrorRetryDialogs, FatalErrorOkSignalsFalseOnceAndHides)
{
    dlgFatalError dialog;
    QSignalSpy dismissed(&dialog, &dlgFatalError::on_fatalErrorDialogDismissed);
    dialog.show();
    QTest::mouseClick(button(dialog, "btnOK"), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
    ASSERT_EQ(dismissed.count(), 1);
    // The argument is part of the contract: pressing OK reports false, which differs from a mere
    // notice that the dialog was closed.
    EXPECT_EQ(dismissed.at(0).at(0).toBool(), false);
}

TEST(ErrorRetryDialogs, OnTopDialogPaintsARoundedFrameOnATransparentWindow)
{
    dlgErrorRetryOnTop dialog;
    EXPECT_TRUE(dialog.testAttribute(Qt::WA_TranslucentBackground));
    QImage image(dialog.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it is cleared first; otherwise an unpainted corner
    // could appear opaque.
    image.fill(Qt::transparent);
    // DrawChildren without DrawWindowBackground leaves out the window background, so the opaque
    // pixels come from the dialog's own painting and its child widgets.
    dialog.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);

    // The corner lies outside the 6 px rounding; the middle of the left edge
    // is on the frame and the inside is filled.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() - 1, image.height() - 1)), 0);
    // Greater than zero is enough at the edge, where smoothing may leave the frame partly
    // transparent; the inside must be fully opaque. At the form size of 513 by 200 the points are
    // (0, 100) and (256, 120).
    EXPECT_GT(qAlpha(image.pixel(0, image.height() / 2)), 0);
    EXPECT_EQ(qAlpha(image.pixel(image.width() / 2, 120)), 255);
}
