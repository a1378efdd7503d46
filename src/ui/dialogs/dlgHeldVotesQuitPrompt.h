#pragma once

#include "ui/dialogs/clsEndSessionPrompt.h"

class QPaintEvent;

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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    static constexpr int WINDOW_BORDER_CORNER_RADIUS = 6;
    Ui::dlgHeldVotesQuitPrompt *ui = nullptr;
};
