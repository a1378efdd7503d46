#pragma once

#include <QDialog>
#include <QString>

class clsEndSessionPromptForm;

// What both end-of-session prompts share: the stored answer, the answer
// signals and slots and the window set-up.
class clsEndSessionPrompt : public QDialog
{
    Q_OBJECT

public:
    // 0 do not end, 1 end, 2 end with the follow-up (exit poll, feedback).
    int m_exitChoice = 0;

signals:
    void on_continueExit(bool bExitPoll);
    void on_exitRequestCancelled();

protected:
    // Style sheets of the widgets; the buttons' plain sheets apply while the
    // form is built, the focus tails are added once the buttons are auto-default.
    struct Styles
    {
        QString heading;
        QString yes;
        QString no;
        QString endWithExit;
        QString yesTail;
        QString noTail;
        QString endWithExitTail;
    };

    explicit clsEndSessionPrompt(QWidget *parent);

    // The class prompts' styles: class heading, primary end, tertiary keep.
    static Styles classPromptStyles();

    // Styles, window flags, fixed size and popup level of the built form; a
    // non-activating prompt becomes key only when needed.
    void setUpWindow(clsEndSessionPromptForm *form, const Styles &styles, bool nonActivating);
    // All three buttons auto-default, with their full style sheets.
    static void finishButtons(clsEndSessionPromptForm *form, const Styles &styles);

private slots:
    void on_btnEndWithExit_clicked();
    void on_btnNo_clicked();
    void on_btnYes_clicked();

private:
    // Prompts sit above the floating toolbars.
    static constexpr int POPUP_LEVEL_OFFSET = 2;
};
