/*
 * Defines the shared style sheet strings and sets label fonts directly for three point sizes. Some
 * strings are built from others defined above them, so the order of the definitions matters. The
 * three public font methods differ only in the size they pass to one local helper.
 */
#include "implementations/clsFontStyles.h"

#include <QFont>
#include <QLabel>

// One sheet for a whole dialog: it styles the frame, the labels and the buttons inside, with the
// default button in inverted colours.
const QString clsFontStyles::DLG_STYLESHEET = QStringLiteral(
    "QDialog { background:#ffffff; border:1px solid #666699; border-radius: 6px; } QLabel { font-family: 'Open Sans'; color: 'black';} QPushButton { background-color: white; color: blue; border: none; } QPushButton:default { background-color: blue; color: white; border-width: 2px solid #111122; border-radius: 6px; } ");
const QString clsFontStyles::QLABEL_GREY_STYLESHEET = QStringLiteral("QLabel { color: #6d6d6d; }");
const QString clsFontStyles::QLABEL_HEADING_STYLESHEET = QStringLiteral(
    " QLabel { font-family: 'Open Sans Semibold'; font-weight: 600; font-size: 16px; color: #080808; line-height: 22px;}");
const QString clsFontStyles::QLABEL_CLASS_HEADING_STYLESHEET = QStringLiteral(
    " QLabel { font-family: 'Montserrat'; font-weight: 500; font-size: 20px; color: #030D1A; line-height: 30px;}");
// Copies the class heading, so a change there shows here too. Statics of one source file are
// initialised from top to bottom, so the source string must stay above this line.
const QString clsFontStyles::QLABEL_EVENT_HEADING_STYLESHEET = clsFontStyles::QLABEL_CLASS_HEADING_STYLESHEET;
const QString clsFontStyles::QLABEL_DETAILS_STYLESHEET =
    QStringLiteral(" QLabel { font-family: 'Open Sans'; font-size: 14px; color: #616366; line-height: 20px;}");
const QString clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET = QStringLiteral(
    "QPushButton { font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; background-color: #2e66ba; text-align: center; cursor: pointer; transition: all 0.1s ease-out; line-height: 19px; color: white; border-radius: 6px; border:1px solid #0C4691; border-bottom-width:2px;}QPushButton:hover, QPushButton:focus { background: #001A4B; border:1px solid #001A4B; border-bottom-width:2px;}");
// The primary sheet plus a rule for disabled buttons. It must stay below the primary definition,
// or it would be built from a string that is not yet constructed.
const QString clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET_WITH_DISABLE_SUPPORT =
    clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET
    + QStringLiteral("QPushButton:disabled { background-color: #E8E8E8; color: #666666; border:none; }");
const QString clsFontStyles::QPUSHBUTTON_SECONDARY_STYLESHEET = QStringLiteral(
    "QPushButton { font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; text-align: center; line-height: 19px; color: #1565C0; border-radius: 6px; border:1px solid #1565C0; border-bottom-width:2px;}QPushButton:hover, QPushButton:focus { color: #001A4B; border:1px solid #001A4B; border-bottom-width:2px;}");
// Differs from the plain secondary sheet only in a white background on hover and focus.
const QString clsFontStyles::QPUSHBUTTON_SECONDARY_STYLESHEET_V2 = QStringLiteral(
    "QPushButton { font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; text-align: center; line-height: 19px; color: #1565C0; border-radius: 6px; border:1px solid #1565C0; border-bottom-width:2px;}QPushButton:hover, QPushButton:focus { background-color: white; color: #001A4B; border:1px solid #001A4B; border-bottom-width:2px;}");
const QString clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET = QStringLiteral(
    "QPushButton { font-family: 'Open Sans'; font-size: 14px; text-align: center; color: #1565C0; line-height: 19px;}QPushButton:hover, QPushButton:focus { color: #001A4B;}");
// Adds the same white hover and focus background to the tertiary sheet.
const QString clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET_V2 = QStringLiteral(
    "QPushButton { font-family: 'Open Sans'; font-size: 14px; text-align: center; color: #1565C0; line-height: 19px;}QPushButton:hover, QPushButton:focus { background-color: white; color: #001A4B;}");
// The tertiary sheet with its text aligned left. It is a separate literal, so a colour or size
// changed in one must be changed in the other as well.
const QString clsFontStyles::QPUSHBUTTON_TERTIARY_TEXT_LEFT_ALIGNED_STYLESHEET = QStringLiteral(
    "QPushButton { font-family: 'Open Sans'; font-size: 14px; text-align: left; color: #1565C0; line-height: 19px;}QPushButton:hover, QPushButton:focus { color: #001A4B;}");
const QString clsFontStyles::QLABEL_BOLD_STYLESHEET =
    QStringLiteral("QLabel { font-family: 'Open Sans'; font-weight: bold; }");
const QString clsFontStyles::QLABEL_SEMI_BOLD_STYLESHEET =
    QStringLiteral("QLabel { font-family: 'Open Sans'; font-weight: 600; }");
// Bare declarations without a selector, so they apply to whichever widget receives them. Family
// and size match those of setMediumStyle().
const QString clsFontStyles::MED_COUNTER_STYLE = QStringLiteral("font-family:\"Open Sans\";font-size:24pt;");

namespace {

void setOpenSans(QLabel *label, int points)
{
    if (!label)
        return;
    // A new QFont is built instead of changing the label's own, so an earlier bold or italic
    // setting does not survive. A null label is ignored.
    QFont font(QStringLiteral("Open Sans"));
    font.setPointSize(points);
    label->setFont(font);
}

} // namespace

void clsFontStyles::setMediumStyle(QLabel *label)
{
    setOpenSans(label, 24);
}

void clsFontStyles::setSmallStyle(QLabel *label)
{
    setOpenSans(label, 12);
}

void clsFontStyles::setSmallPlus1Style(QLabel *label)
{
    setOpenSans(label, 13);
}
