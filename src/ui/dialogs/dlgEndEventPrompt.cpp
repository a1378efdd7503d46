#include "ui/dialogs/dlgEndEventPrompt.h"

#include <QLabel>
#include <QPushButton>
#include <QShowEvent>

#include "implementations/clsFontStyles.h"
#include "ui/dialogs/clsEndSessionPromptForm.h"
#include "ui/dialogs/clsPromptFrame.h"
#include "util/IMainWindow.h"
#include "util/qxlog.h"

const int dlgEndEventPrompt::WINDOW_BORDER_CORNER_RADIUS = 6;
const QString dlgEndEventPrompt::TEXT_DETAILS_FOR_WITHOUT_EXIT_BUTTON = QStringLiteral(
    "<html><head/><body><p>Once you end your event you won\u2019t be able to restart it.</p></body></html>");

namespace Ui {
class dlgEndEventPrompt : public clsEndSessionPromptForm
{};
} // namespace Ui

namespace {
const clsEndSessionPromptForm::Layout END_EVENT_PROMPT_LAYOUT = {
    "dlgEndEventPrompt",
    QSize(519, 175),
    false,
    QRect(20, 20, 479, 30),
    QRect(20, 60, 479, 44),
    QRect(20, 120, 187, 36),
    QRect(285, 120, 107, 36),
    QRect(402, 120, 97, 36),
    QT_TRANSLATE_NOOP("dlgEndEventPrompt", "Dialog"),
    QT_TRANSLATE_NOOP("dlgEndEventPrompt", "End Event?"),
    QT_TRANSLATE_NOOP("dlgEndEventPrompt",
                      "<html><head/><body><p>Once you end your event you won\u2019t be able to restart it. After the "
                      "event<br/>ends, your attendees can provide feedback on their experience.</p></body></html>"),
    QT_TRANSLATE_NOOP("dlgEndEventPrompt", "End Event with Feedback"),
    QT_TRANSLATE_NOOP("dlgEndEventPrompt", "Do Not End"),
    QT_TRANSLATE_NOOP("dlgEndEventPrompt", "No, I don't want to close the class session at this time."),
    QT_TRANSLATE_NOOP("dlgEndEventPrompt", "End Event"),
    QT_TRANSLATE_NOOP("dlgEndEventPrompt", "Yes, close the class session now"),
};
} // namespace

dlgEndEventPrompt::dlgEndEventPrompt(QWidget *parent)
    : clsEndSessionPrompt(parent)
    , ui(new Ui::dlgEndEventPrompt)
    , m_textDetailsWithoutExitButton(TEXT_DETAILS_FOR_WITHOUT_EXIT_BUTTON)
{
    ui->setupUi(this, END_EVENT_PROMPT_LAYOUT, QString());
    const QString focusWhite =
        QStringLiteral("QPushButton:focus {background-color: white; border: 2px solid #0565C0;}");
    const Styles styles = {
        clsFontStyles::QLABEL_EVENT_HEADING_STYLESHEET,
        clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET,
        clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET_V2,
        clsFontStyles::QPUSHBUTTON_SECONDARY_STYLESHEET_V2,
        QStringLiteral("QPushButton:focus {border: 2px solid #0565C0;}"),
        focusWhite,
        focusWhite,
    };
    // A non-activating panel: the toolbar it floats over keeps the focus.
    setUpWindow(ui, styles, true);

    m_textDetailsWithExitButton = ui->lblDetails->text();
    qCDebug(qxCategory).noquote() << "dlgEndEventPrompt"
                                  << "m_textDetailsWithExitButton=" << m_textDetailsWithExitButton;
    qCDebug(qxCategory).noquote() << "dlgEndEventPrompt"
                                  << "m_textDetailsWithoutExitButton=" << m_textDetailsWithoutExitButton;
    logAutoDefaults();
    finishButtons(ui, styles);
    logAutoDefaults();

    setTabOrder(ui->btnYes, ui->btnNo);
    setTabOrder(ui->btnNo, ui->btnEndWithExit);
}

dlgEndEventPrompt::~dlgEndEventPrompt()
{
    delete ui;
}

void dlgEndEventPrompt::logAutoDefaults() const
{
    clsPromptFrame::logAutoDefault("ui->btnYes->autoDefault()=", ui->btnYes);
    clsPromptFrame::logAutoDefault("ui->btnEndWithExit->autoDefault()=", ui->btnEndWithExit);
    clsPromptFrame::logAutoDefault("ui->btnNo->autoDefault()=", ui->btnNo);
}

void dlgEndEventPrompt::updateUIPerFF()
{
    // Without a main window the system's own setting applies: feedback is offered.
    const bool feedback = IMainWindow::g_singleton ? IMainWindow::g_singleton->getEventFeedbackFeatureFlag() : true;
    qCDebug(qxCategory).noquote() << "updateUIPerFF"
                                  << "isEventFeedbackFeatureFlag=" << (feedback ? "true" : "false");
    if (feedback) {
        ui->btnEndWithExit->show();
        ui->lblDetails->setText(m_textDetailsWithExitButton);
    } else {
        ui->lblDetails->setText(m_textDetailsWithoutExitButton);
        ui->btnEndWithExit->hide();
    }
}

void dlgEndEventPrompt::reject()
{
    m_exitChoice = 0;
    QDialog::reject();
}

void dlgEndEventPrompt::paintEvent(QPaintEvent *)
{
    clsPromptFrame::paintRoundedFrame(this, WINDOW_BORDER_CORNER_RADIUS);
}

void dlgEndEventPrompt::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    ui->btnYes->setFocus(Qt::OtherFocusReason);
}
