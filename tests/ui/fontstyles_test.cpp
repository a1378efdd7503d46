/*
 * Pins the exact text of the application's style sheets and the fonts that three label setters
 * apply. The first test walks a table that pairs a sheet with a literal and compares them
 * character for character. The second checks sheets expressed through other sheets, then runs the
 * setters on fresh labels and reads the fonts back. The tests share no state, so either can run
 * alone.
 */
#include "implementations/clsFontStyles.h"

#include <gtest/gtest.h>

#include <QLabel>

#include <string>

// Dialogs across the application set these texts verbatim; blanks included.
TEST(FontStyles, SheetTextsAreExact)
{
    // The expected texts are spelled out rather than taken from clsFontStyles, so an edit to a
    // sheet has to be repeated here. Outer blanks count: the heading sheets begin with one before
    // QLabel, the grey sheet does not, and the dialog sheet ends with one.
    const struct
    {
        const char *name;
        const QString &sheet;
        const char *expected;
    } rows[] = {
        {"DLG_STYLESHEET", clsFontStyles::DLG_STYLESHEET,
         "QDialog { background:#ffffff; border:1px solid #666699; border-radius: 6px; } QLabel { font-family: 'Open Sans'; color: 'black';} QPushButton { background-color: white; color: blue; border: none; } QPushButton:default { background-color: blue; color: white; border-width: 2px solid #111122; border-radius: 6px; } "},
        {"QLABEL_GREY_STYLESHEET", clsFontStyles::QLABEL_GREY_STYLESHEET, "QLabel { color: #6d6d6d; }"},
        {"QLABEL_HEADING_STYLESHEET", clsFontStyles::QLABEL_HEADING_STYLESHEET,
         " QLabel { font-family: 'Open Sans Semibold'; font-weight: 600; font-size: 16px; color: #080808; line-height: 22px;}"},
        {"QLABEL_CLASS_HEADING_STYLESHEET", clsFontStyles::QLABEL_CLASS_HEADING_STYLESHEET,
         " QLabel { font-family: 'Montserrat'; font-weight: 500; font-size: 20px; color: #030D1A; line-height: 30px;}"},
        {"QLABEL_DETAILS_STYLESHEET", clsFontStyles::QLABEL_DETAILS_STYLESHEET,
         " QLabel { font-family: 'Open Sans'; font-size: 14px; color: #616366; line-height: 20px;}"},
        {"QPUSHBUTTON_PRIMARY_STYLESHEET", clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET,
         "QPushButton { font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; background-color: #2e66ba; text-align: center; cursor: pointer; transition: all 0.1s ease-out; line-height: 19px; color: white; border-radius: 6px; border:1px solid #0C4691; border-bottom-width:2px;}QPushButton:hover, QPushButton:focus { background: #001A4B; border:1px solid #001A4B; border-bottom-width:2px;}"},
        {"QPUSHBUTTON_SECONDARY_STYLESHEET", clsFontStyles::QPUSHBUTTON_SECONDARY_STYLESHEET,
         "QPushButton { font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; text-align: center; line-height: 19px; color: #1565C0; border-radius: 6px; border:1px solid #1565C0; border-bottom-width:2px;}QPushButton:hover, QPushButton:focus { color: #001A4B; border:1px solid #001A4B; border-bottom-width:2px;}"},
        {"QPUSHBUTTON_SECONDARY_STYLESHEET_V2", clsFontStyles::QPUSHBUTTON_SECONDARY_STYLESHEET_V2,
         "QPushButton { font-family: 'Open Sans Semibold'; font-size: 14px; font-weight: 600; text-align: center; line-height: 19px; color: #1565C0; border-radius: 6px; border:1px solid #1565C0; border-bottom-width:2px;}QPushButton:hover, QPushButton:focus { background-color: white; color: #001A4B; border:1px solid #001A4B; border-bottom-width:2px;}"},
        {"QPUSHBUTTON_TERTIARY_STYLESHEET", clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET,
         "QPushButton { font-family: 'Open Sans'; font-size: 14px; text-align: center; color: #1565C0; line-height: 19px;}QPushButton:hover, QPushButton:focus { color: #001A4B;}"},
        {"QPUSHBUTTON_TERTIARY_STYLESHEET_V2", clsFontStyles::QPUSHBUTTON_TERTIARY_STYLESHEET_V2,
         "QPushButton { font-family: 'Open Sans'; font-size: 14px; text-align: center; color: #1565C0; line-height: 19px;}QPushButton:hover, QPushButton:focus { background-color: white; color: #001A4B;}"},
        {"QPUSHBUTTON_TERTIARY_TEXT_LEFT_ALIGNED_STYLESHEET",
         clsFontStyles::QPUSHBUTTON_TERTIARY_TEXT_LEFT_ALIGNED_STYLESHEET,
         "QPushButton { font-family: 'Open Sans'; font-size: 14px; text-align: left; color: #1565C0; line-height: 19px;}QPushButton:hover, QPushButton:focus { color: #001A4B;}"},
        {"QLABEL_BOLD_STYLESHEET", clsFontStyles::QLABEL_BOLD_STYLESHEET,
         "QLabel { font-family: 'Open Sans'; font-weight: bold; }"},
        {"QLABEL_SEMI_BOLD_STYLESHEET", clsFontStyles::QLABEL_SEMI_BOLD_STYLESHEET,
         "QLabel { font-family: 'Open Sans'; font-weight: 600; }"},
        {"MED_COUNTER_STYLE", clsFontStyles::MED_COUNTER_STYLE, "font-family:\"Open Sans\";font-size:24pt;"},
    };
    // EXPECT lets the loop go on after a mismatch, so a single run names every sheet that differs.
    for (const auto &r : rows)
        EXPECT_EQ(r.sheet.toStdString(), std::string(r.expected)) << r.name;
}

// Expected sheets are built from their base sheets here, so a new base colour that the derived
// sheet follows breaks only the literal in the first test.
TEST(FontStyles, DerivedSheetsAndLabelFonts)
{
    EXPECT_EQ(clsFontStyles::QLABEL_EVENT_HEADING_STYLESHEET, clsFontStyles::QLABEL_CLASS_HEADING_STYLESHEET);
    // The disabled rule follows the base text's closing brace with no separator. Its place at the
    // end matters: in Qt style sheets the later of two equally specific rules wins, so it takes
    // precedence over the hover and focus rules.
    EXPECT_EQ(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET_WITH_DISABLE_SUPPORT,
              clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET
                  + QStringLiteral("QPushButton:disabled { background-color: #E8E8E8; color: #666666; border:none; }"));

    const struct
    {
        // A plain function pointer, so the setters must stay static members that take just the
        // label.
        void (*apply)(QLabel *);
        int points;
    } rows[] = {
        {&clsFontStyles::setMediumStyle, 24},
        {&clsFontStyles::setSmallStyle, 12},
        {&clsFontStyles::setSmallPlus1Style, 13},
    };
    for (const auto &r : rows) {
        // A new label for each row keeps the 24 points of the first row from reaching the 12-point
        // check. QLabel is a widget, so a QApplication must exist before this test runs.
        QLabel label;
        r.apply(&label);
        // QFont reports the family that was asked for, so this holds even where Open Sans is not
        // installed.
        EXPECT_EQ(label.font().family(), QStringLiteral("Open Sans"));
        // A size set in pixels would give -1 here, so the setters have to work in points.
        EXPECT_EQ(label.font().pointSize(), r.points);
        // Medium refers to the size alone: that row expects 24 points at Normal weight, and
        // QFont::Medium would fail.
        EXPECT_EQ(label.font().weight(), QFont::Normal);
    }
    // Nothing is asserted; the check is that the process survives the call. The other two setters
    // are not tried with null.
    clsFontStyles::setSmallStyle(nullptr); // no label, no crash
}
