#include "ui/dialogs/dlgEndClassSessionPrompt.h"

#include <QLabel>
#include <QPushButton>

#include "implementations/clsFontStyles.h"
#include "ui/dialogs/clsEndSessionPromptForm.h"
#include "ui/dialogs/clsPromptFrame.h"
#include "util/qxlog.h"

const int dlgEndClassSessionPrompt::WINDOW_BORDER_CORNER_RADIUS = 6;
const QString dlgEndClassSessionPrompt::TEXT_DETAILS_FOR_ATTENDANCE_ONLY_COURSE = QStringLiteral(
    "Ending your class will close this Quorix session. Students who have not already checked in will be marked absent.");
const QString dlgEndClassSessionPrompt::URL_EXIT_POLL_HELP =
    QStringLiteral("https://help.quorix.example/exit-questions");

namespace Ui {
class dlgEndClassSessionPrompt : public clsEndSessionPromptForm
{};
} // namespace Ui

namespace {
const clsEndSessionPromptForm::Layout END_CLASS_PROMPT_LAYOUT = {
    "dlgEndClassSessionPrompt",
    QSize(519, 195),
    true,
    QRect(20, 20, 479, 20),
    QRect(20, 50, 479, 74),
    QRect(20, 139, 187, 36),
    QRect(313, 139, 75, 36),
    QRect(408, 139, 91, 36),
    QT_TRANSLATE_NOOP("dlgEndClassSessionPrompt", "Confirm End Class"),
    QT_TRANSLATE_NOOP("dlgEndClassSessionPrompt", "End Class?"),
    QT_TRANSLATE_NOOP("dlgEndClassSessionPrompt",
                      "<html><head/><body><p>Ending your class will close this Quorix session. If you end your class "
                      "with an exit poll, your students will be asked to give post-class feedback. <br/><a "
                      "href=\"%1\"><span style=\" text-decoration: none; color:#1565c0;\">Learn More about Exit "
                      "Polls</span></a></p></body></html>"),
    QT_TRANSLATE_NOOP("dlgEndClassSessionPrompt", "End Class with Exit Poll"),
    QT_TRANSLATE_NOOP("dlgEndClassSessionPrompt", "Do Not End"),
    QT_TRANSLATE_NOOP("dlgEndClassSessionPrompt", "No, I don't want to close the class session at this time."),
    QT_TRANSLATE_NOOP("dlgEndClassSessionPrompt", "End Class"),
    QT_TRANSLATE_NOOP("dlgEndClassSessionPrompt", "Yes, close the class session now"),
};
} // namespace

dlgEndClassSessionPrompt::dlgEndClassSessionPrompt(QWidget *parent)
    : clsEndSessionPrompt(parent)
    , ui(new Ui::dlgEndClassSessionPrompt)
    , m_textDetailsForAttendanceOnlyCourse(TEXT_DETAILS_FOR_ATTENDANCE_ONLY_COURSE)
{
    ui->setupUi(this, END_CLASS_PROMPT_LAYOUT, URL_EXIT_POLL_HELP);
    const Styles styles = classPromptStyles();
    setUpWindow(ui, styles, false);

    m_textDetailsForNonAttendanceOnlyCourse = ui->lblDetails->text();
    qCDebug(qxCategory).noquote() << "dlgEndClassSessionPrompt"
                                  << "m_textDetailsForNonAttendanceOnlyCourse="
                                  << m_textDetailsForNonAttendanceOnlyCourse;
    qCDebug(qxCategory).noquote() << "dlgEndClassSessionPrompt"
                                  << "m_textDetailsForAttendanceOnlyCourse=" << m_textDetailsForAttendanceOnlyCourse;
    logAutoDefaults();
    finishButtons(ui, styles);
    logAutoDefaults();
}

dlgEndClassSessionPrompt::~dlgEndClassSessionPrompt()
{
    delete ui;
}

void dlgEndClassSessionPrompt::logAutoDefaults() const
{
    clsPromptFrame::logAutoDefault("ui->btnYes->autoDefault=", ui->btnYes);
    clsPromptFrame::logAutoDefault("ui->btnNo->autoDefault=", ui->btnNo);
    clsPromptFrame::logAutoDefault("ui->btnEndWithExit->autoDefault=", ui->btnEndWithExit);
}

void dlgEndClassSessionPrompt::setCourseAttendanceOnly(bool attendanceOnly)
{
    m_courseAttendanceOnly = attendanceOnly;
    if (attendanceOnly) {
        ui->btnEndWithExit->hide();
        ui->lblDetails->setText(m_textDetailsForAttendanceOnlyCourse);
    } else {
        ui->lblDetails->setText(m_textDetailsForNonAttendanceOnlyCourse);
        ui->btnEndWithExit->show();
    }
}

void dlgEndClassSessionPrompt::paintEvent(QPaintEvent *)
{
    clsPromptFrame::paintRoundedFrame(this, WINDOW_BORDER_CORNER_RADIUS);
}
