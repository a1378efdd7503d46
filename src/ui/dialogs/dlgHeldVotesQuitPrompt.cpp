/*
 * Fills a shared prompt form with the wording and geometry for quitting while votes are unsent.
 * The constructor runs setupUi first, then puts the vote count in the heading, hides the button
 * this prompt doesn't use, and passes the form on for window and button setup. The window's
 * rounded frame is painted separately in paintEvent.
 */
#include "ui/dialogs/dlgHeldVotesQuitPrompt.h"

#include "ui/dialogs/clsEndSessionPromptForm.h"
#include "ui/dialogs/clsPromptFrame.h"

#include <QLabel>
#include <QPushButton>

namespace Ui {
// Adds nothing to the form; it completes the type that the header only declares, which new and
// delete below need.
class dlgHeldVotesQuitPrompt : public clsEndSessionPromptForm
{};
} // namespace Ui

namespace {
// QT_TRANSLATE_NOOP only marks these strings for extraction and leaves them untranslated, because
// this constant is initialised before a translator can be installed.
const clsEndSessionPromptForm::Layout HELD_VOTES_QUIT_PROMPT_LAYOUT = {
    "dlgHeldVotesQuitPrompt",
    QSize(519, 175),
    true,
    QRect(20, 20, 479, 20),
    QRect(20, 50, 479, 54),
    QRect(20, 119, 187, 36),
    QRect(313, 119, 75, 36),
    QRect(408, 119, 91, 36),
    QT_TRANSLATE_NOOP("dlgHeldVotesQuitPrompt", "Confirm Quit"),
    "",
    QT_TRANSLATE_NOOP("dlgHeldVotesQuitPrompt",
                      "The cloud has not taken them yet. If you quit now, they stay on this computer and are sent "
                      "after you sign in again."),
    "",
    QT_TRANSLATE_NOOP("dlgHeldVotesQuitPrompt", "Wait"),
    QT_TRANSLATE_NOOP("dlgHeldVotesQuitPrompt", "Keep the application open until the votes are sent."),
    QT_TRANSLATE_NOOP("dlgHeldVotesQuitPrompt", "Quit"),
    QT_TRANSLATE_NOOP("dlgHeldVotesQuitPrompt", "Quit now; the votes are sent after the next sign-in."),
};
} // namespace

// The count replaces %1, so 12 gives "12 clicker votes are not sent yet".
QString dlgHeldVotesQuitPrompt::headingText(int heldVotes)
{
    return tr("%1 clicker votes are not sent yet").arg(heldVotes);
}

dlgHeldVotesQuitPrompt::dlgHeldVotesQuitPrompt(int heldVotes, QWidget *parent)
    : clsEndSessionPrompt(parent)
    , ui(new Ui::dlgHeldVotesQuitPrompt)
{
    ui->setupUi(this, HELD_VOTES_QUIT_PROMPT_LAYOUT, QString());
    ui->lblHeading->setText(headingText(heldVotes));
    ui->btnEndWithExit->hide();
    const Styles styles = classPromptStyles();
    setUpWindow(ui, styles, false);
    finishButtons(ui, styles);
}

dlgHeldVotesQuitPrompt::~dlgHeldVotesQuitPrompt()
{
    delete ui;
}

void dlgHeldVotesQuitPrompt::paintEvent(QPaintEvent *)
{
    clsPromptFrame::paintRoundedFrame(this, WINDOW_BORDER_CORNER_RADIUS);
}
