#include "implementations/clsFontStyles.h"

#include <gtest/gtest.h>

#include <QLabel>

TEST(FontStyles, DerivedSheetsAndLabelFonts)
{
    EXPECT_EQ(clsFontStyles::QLABEL_EVENT_HEADING_STYLESHEET, clsFontStyles::QLABEL_CLASS_HEADING_STYLESHEET);
    EXPECT_TRUE(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET_WITH_DISABLE_SUPPORT.startsWith(
        clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET));
    EXPECT_TRUE(clsFontStyles::QPUSHBUTTON_PRIMARY_STYLESHEET_WITH_DISABLE_SUPPORT.endsWith(
        QStringLiteral("QPushButton:disabled { background-color: #E8E8E8; color: #666666; border:none; }")));
    EXPECT_EQ(clsFontStyles::MED_COUNTER_STYLE, QStringLiteral("font-family:\"Open Sans\";font-size:24pt;"));
    // Leading blanks are part of the sheets.
    EXPECT_TRUE(clsFontStyles::QLABEL_HEADING_STYLESHEET.startsWith(QStringLiteral(" QLabel {")));

    const struct {
        void (*apply)(QLabel *);
        int points;
    } rows[] = {
        {&clsFontStyles::setMediumStyle, 24},
        {&clsFontStyles::setSmallStyle, 12},
        {&clsFontStyles::setSmallPlus1Style, 13},
    };
    for (const auto &r : rows) {
        QLabel label;
        r.apply(&label);
        EXPECT_EQ(label.font().family(), QStringLiteral("Open Sans"));
        EXPECT_EQ(label.font().pointSize(), r.points);
        EXPECT_EQ(label.font().weight(), QFont::Normal);
    }
    clsFontStyles::setSmallStyle(nullptr); // no label, no crash
}
