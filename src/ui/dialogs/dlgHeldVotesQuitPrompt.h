#pragma once

#include "ui/dialogs/clsEndSessionPrompt.h"

namespace Ui {
class dlgHeldVotesQuitPrompt;
}

// Asks before quitting while clicker votes wait for the cloud: Wait keeps the
// application running so the uploader can deliver them, Quit goes anyway
// (they stay on this computer for the next sign-in). Accepted means quit.
class dlgHeldVotesQuitPrompt : public clsEndSessionPrompt
{
    Q_OBJECT

public:
    // "%1 clicker votes are not sent yet"
    static QString headingText(int heldVotes);

    explicit dlgHeldVotesQuitPrompt(int heldVotes, QWidget *parent = nullptr);
    ~dlgHeldVotesQuitPrompt() override;

private:
    Ui::dlgHeldVotesQuitPrompt *ui = nullptr;
};
