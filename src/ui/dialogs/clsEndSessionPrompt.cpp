/*
 * Dresses an already built form as a frameless, translucent, always-on-top prompt and turns its
 * three buttons into a stored choice, a signal and a dialog result. setUpWindow applies the plain
 * style sheets, and finishButtons later adds the focus rules. Each answer slot writes m_exitChoice
 * before it emits, so a receiver can already read the choice while it handles the signal.
 */
#include "ui/dialogs/clsEndSessionPrompt.h"

#include <QLabel>
#include <QPushButton>

#include "implementations/clsFontStyles.h"
#include "platforms/PMNotifier.h"
#include "ui/dialogs/clsEndSessionPromptForm.h"
#include "ui/customcontrols/TranslucentWindowShape.h"
#include "ui/dialogs/clsPromptFrame.h"

clsEndSessionPrompt::clsEndSessionPrompt(QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::CustomizeWindowHint)
{
}

void clsEndSessionPrompt::setUpWindow(clsEndSessionPromptForm *form, const Styles &styles, bool nonActivating)
{
    setStyleSheet(clsFontStyles::DLG_STYLESHEET);
    form->lblHeading->setStyleSheet(styles.heading);
    form->lblDetails->setStyleSheet(clsFontStyles::QLABEL_DETAILS_STYLESHEET);
    form->lblDetails->setTextInteractionFlags(Qt::TextBrowserInteraction);
    form->lblDetails->setOpenExternalLinks(true);
    form->btnYes->setStyleSheet(styles.yes);
    form->btnNo->setStyleSheet(styles.no);
    form->btnEndWithExit->setStyleSheet(styles.endWithExit);

    // The rounded outline of paintEvent is the window's visible edge.
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_TranslucentBackground);
    // Freezes the size the form gave the dialog, so the form has to be built before this runs.
    setFixedSize(size());
    // Without a compositor the corners outside that outline would show black.
    TranslucentWindowShape::follow(this);

    // winId() creates the native window if there is none yet, so it is first asked for after the
    // flags and the translucency attribute, which must be settled by then.
    if (nonActivating)
        PMNotifier::getInstance()->setBecomesKeyOnlyIfNeeded(winId());
    PMNotifier::getInstance()->raisePopupLevel(winId(), POPUP_LEVEL_OFFSET);
}

void clsEndSessionPrompt::finishButtons(clsEndSessionPromptForm *form, const Styles &styles)
{
    form->btnYes->setAutoDefault(true);
    form->btnNo->setAutoDefault(true);
    form->btnEndWithExit->setAutoDefault(true);
    // Setting a style sheet replaces the previous one, so the base sheet is repeated here. The
    // tail comes last so that its padding and focus rules win over equally specific ones in the
    // base.
    form->btnYes->setStyleSheet(styles.yes + styles.yesTail);
    form->btnNo->setStyleSheet(styles.no + styles.noTail);
    form->btnEndWithExit->setStyleSheet(styles.endWithExit + styles.endWithExitTail);
}

// The stored choice first, the signal next, the result last.
void clsEndSessionPrompt::on_btnEndWithExit_clicked()
{
    clsPromptFrame::logAnswerSlot(this, "on_btnEndWithExit_clicked");
    m_exitChoice = 2;
    // The argument tells the two ways of ending apart: choice 2 sends true, choice 1 sends false.
    // Choice 0 has its own signal and ends in reject().
    emit on_continueExit(true);
    accept();
}

void clsEndSessionPrompt::on_btnNo_clicked()
{
    clsPromptFrame::logAnswerSlot(this, "on_btnNo_clicked");
    m_exitChoice = 0;
    emit on_exitRequestCancelled();
    reject();
}

void clsEndSessionPrompt::on_btnYes_clicked()
{
    clsPromptFrame::logAnswerSlot(this, "on_btnYes_clicked");
    m_exitChoice = 1;
    emit on_continueExit(false);
    accept();
}

clsEndSessionPrompt::Styles clsEndSessionPrompt::classPromptStyles()
{
    // The values follow the field order of Styles: heading, yes, no, end with exit, then the three
    // tails in the same button order. All are strings, so a swapped pair would still compile and
    // style the wrong button.
    return {
        clsFontStyles::QLABEL_CLASS_HEADING_STYLESHEET,
        clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET,
        clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET,
        clsFontStyles::QPUSHBUTTON_SECONDARY_STYLESHEET,
        QStringLiteral("QPushButton {padding: 1px;}QPushButton:focus {border: 2px solid #0565C0;}"),
        QStringLiteral("QPushButton {min-width:82px; padding: 1px;}"
                       "QPushButton:focus {background-color: #FFFFFF; border: 2px solid #0565C0;}"),
        QStringLiteral("QPushButton {padding: 1px;}"
                       "QPushButton:focus {background-color: #FFFFFF; border-radius: 6px; border:2px solid #0565C0;}"),
    };
}
