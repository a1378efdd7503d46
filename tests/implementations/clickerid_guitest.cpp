/*
 * Types remote ids into a line edit and checks how QuorixIdValidator judges them, colours the edit
 * and its label, and clears the red again by timer. The validator works as a side effect of
 * typing: QLineEdit calls it for each keystroke, drops the key if the text is invalid, and the
 * validator sets the styles meanwhile. The tests choose the timer interval to hold the timer off
 * or to watch it fire. A last test checks that a combo box logs its context menu event.
 */
#include "implementations/ComboBoxNoFocus.h"
#include "implementations/clickerID/QuorixIdValidator.h"
#include "support/TestWait.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

namespace {

// These are compared as whole texts with the style sheets the validator sets, so a change of
// wording there has to be made here too.
const char *const kIdEditRedBorder = "border: 2px solid red";
const char *const kIdEditRedLabel = "color: red";
const char *const kIdEditBlackLabel = "color: black";

class IdLineEditTest : public ::testing::Test
{
protected:
    IdLineEditTest()
        : validator(new QuorixIdValidator(&edit, &edit, &label))
    {
        // Long enough that nothing re-validates before the test looks.
        validator->setResetInterval(60000);
        edit.setValidator(validator);
    }

    // The edit and the label are declared before the validator, because its constructor takes
    // their addresses.
    QLineEdit edit;
    QLabel label;
    QuorixIdValidator *validator;
};

struct IdValidatorStyleCase
{
    const char *text;
    QValidator::State state;
    const char *border;
    const char *labelStyle;
};

TEST_F(IdLineEditTest, ValidateColoursTheEditAndTheLabel)
{
    // Each case starts from the red styles so that a clear or a keep shows.
    const IdValidatorStyleCase cases[] = {
        {"0A0B", QValidator::Intermediate, "", kIdEditBlackLabel},
        {"0A0B0C0D", QValidator::Acceptable, "", kIdEditBlackLabel},
        {"0A0B0C0E", QValidator::Intermediate, kIdEditRedBorder, kIdEditRedLabel}, // styles left as they were
        {"0A0G", QValidator::Invalid, kIdEditRedBorder, kIdEditRedLabel},
    };
    for (const IdValidatorStyleCase &c : cases) {
        // Also undoes what the previous case left behind.
        edit.setStyleSheet(QString::fromLatin1(kIdEditRedBorder));
        label.setStyleSheet(QString::fromLatin1(kIdEditRedLabel));
        QString text = QString::fromLatin1(c.text);
        int pos = 0;
        EXPECT_EQ(validator->validate(text, pos), c.state) << c.text;
        EXPECT_EQ(edit.styleSheet(), QLatin1String(c.border)) << c.text;
        EXPECT_EQ(label.styleSheet(), QLatin1String(c.labelStyle)) << c.text;
    }
}

TEST_F(IdLineEditTest, RefusedKeystrokeTurnsRedAndStartsTheResetTimer)
{
    // Seven digits are not yet a full id but may become one, so each is let in, in lower case too.
    QTest::keyClicks(&edit, QStringLiteral("0a0b0c0"));
    EXPECT_EQ(edit.text(), QLatin1String("0a0b0c0"));
    EXPECT_EQ(label.styleSheet(), QLatin1String(kIdEditBlackLabel));

    // The refused key leaves the text unchanged, so the red comes from the text that was tried and
    // not from the one now shown.
    QTest::keyClicks(&edit, QStringLiteral("g"));
    EXPECT_EQ(edit.text(), QLatin1String("0a0b0c0"));
    EXPECT_EQ(edit.styleSheet(), QLatin1String(kIdEditRedBorder));
    EXPECT_EQ(label.styleSheet(), QLatin1String(kIdEditRedLabel));

    // The eighth digit of a wrong check byte is let in but stays intermediate.
    QTest::keyClicks(&edit, QStringLiteral("e"));
    EXPECT_EQ(edit.text(), QLatin1String("0a0b0c0e"));
    EXPECT_FALSE(edit.hasAcceptableInput());

    // The edit is full, so the wrong digit has to go before another is accepted. With "d" the last
    // byte is 0D, which equals 0A xor 0B xor 0C.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QTest::keyClicks(&edit, QStringLiteral("d"));
    EXPECT_TRUE(edit.hasAcceptableInput());
    EXPECT_EQ(edit.styleSheet(), QString());
    EXPECT_EQ(label.styleSheet(), QLatin1String(kIdEditBlackLabel));

    // A ninth digit is refused.
    QTest::keyClicks(&edit, QStringLiteral("1"));
    EXPECT_EQ(edit.text(), QLatin1String("0a0b0c0d"));
    EXPECT_EQ(label.styleSheet(), QLatin1String(kIdEditRedLabel));
}

TEST_F(IdLineEditTest, ResetTimerClearsRedForAnIncompleteText)
{
    // Replaces the long interval of the fixture, so the timer fires within the wait.
    validator->setResetInterval(50);
    LogCapture log;
    // The "x" is refused, which turns the label red and leaves "0A1", a text that could still
    // become an id. That is why the timer clears the red.
    QTest::keyClicks(&edit, QStringLiteral("0A1x"));
    EXPECT_EQ(edit.text(), QLatin1String("0A1"));
    EXPECT_EQ(label.styleSheet(), QLatin1String(kIdEditRedLabel));
    ASSERT_TRUE(waitUntil([&] { return label.styleSheet() == QLatin1String(kIdEditBlackLabel); }))
        << label.styleSheet().toStdString();
    EXPECT_EQ(edit.styleSheet(), QString());
    EXPECT_TRUE(log.anyContains(QStringLiteral("timer cb")));
}

TEST_F(IdLineEditTest, ResetTimerKeepsRedForAWrongCheckByte)
{
    validator->setResetInterval(50);
    LogCapture log;
    QTest::keyClicks(&edit, QStringLiteral("0A0B0C0E"));
    // The wrong check byte alone does not turn the styles red. The refused ninth digit does, and
    // it leaves the full but wrong id in the edit.
    QTest::keyClicks(&edit, QStringLiteral("5"));
    EXPECT_EQ(label.styleSheet(), QLatin1String(kIdEditRedLabel));
    // Waits for the log line because the styles are expected not to change, so they cannot show
    // that the timer has fired.
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("timer cb")); }));
    EXPECT_EQ(edit.text(), QLatin1String("0A0B0C0E"));
    EXPECT_EQ(edit.styleSheet(), QLatin1String(kIdEditRedBorder));
    EXPECT_EQ(label.styleSheet(), QLatin1String(kIdEditRedLabel));
}

TEST(ComboBoxNoFocusTest, ContextMenuIsLogged)
{
    ComboBoxNoFocus combo;
    combo.addItem(QStringLiteral("one"));
    LogCapture log;
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(2, 2), combo.mapToGlobal(QPoint(2, 2)));
    // Delivered before the call returns, so the log can be checked without waiting, and the event
    // may live on the stack.
    QCoreApplication::sendEvent(&combo, &event);
    EXPECT_TRUE(log.has("contextMenuEvent"));
}

} // namespace
