#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QImage>
#include <QMimeData>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QVBoxLayout>

#include "support/LogCapture.h"
#include "ui/customcontrols/clsVellRegExpPlainTextEdit.h"

namespace {

// The answer field's pattern for numeric questions.
const char *const kNumericPattern = "^[0-9.^Ee-]*$";

struct TypingCase
{
    const char *name;
    const char *pattern; // nullptr: setPattern never called
    const char *initialText;
    bool selectAll;    // select the whole initial text before typing
    const char *typed; // each character is one key click
    const char *expected;
};

// Types the text one key click at a time at the end of the editor.
void typeText(clsVellRegExpPlainTextEdit &editor, const QString &text)
{
    for (const QChar c : text)
        QTest::keyClick(&editor, c.toLatin1());
}

class RegExpEditTyping : public ::testing::TestWithParam<TypingCase>
{};

TEST_P(RegExpEditTyping, KeepsOnlyTextThePatternMatches)
{
    const TypingCase &c = GetParam();
    clsVellRegExpPlainTextEdit editor(nullptr);
    if (c.pattern)
        editor.setPattern(QString::fromLatin1(c.pattern));
    editor.setPlainText(QString::fromLatin1(c.initialText));
    QTextCursor cursor = editor.textCursor();
    cursor.movePosition(QTextCursor::End);
    if (c.selectAll)
        cursor.movePosition(QTextCursor::Start, QTextCursor::KeepAnchor);
    editor.setTextCursor(cursor);

    typeText(editor, QString::fromLatin1(c.typed));

    EXPECT_EQ(editor.toPlainText(), QString::fromLatin1(c.expected));
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, RegExpEditTyping,
    ::testing::Values(TypingCase{"NoPatternAdmitsEverything", nullptr, "", false, "ab c!", "ab c!"},
                      TypingCase{"NumericAcceptsScientificNotation", kNumericPattern, "", false, "1.5e-3", "1.5e-3"},
                      TypingCase{"NumericAcceptsCapitalE", kNumericPattern, "", false, "2E5", "2E5"},
                      TypingCase{"NumericRefusesOtherLetters", kNumericPattern, "12", false, "x3a", "123"},
                      TypingCase{"DotStarAdmitsEverything", ".*", "", false, "Hi 5", "Hi 5"},
                      // A pattern that is not anchored only needs a match somewhere.
                      TypingCase{"UnanchoredMatchAnywhere", "[0-9]", "1", false, "ab", "1ab"},
                      TypingCase{"UnanchoredNoMatchRefused", "[0-9]", "", false, "ab", ""},
                      // The candidate keeps the selection: "12" + "x" is three characters,
                      // so the key is refused although replacing would give "x".
                      TypingCase{"SelectionStaysInCandidate", "^[0-9x]{0,2}$", "12", true, "x", "12"},
                      TypingCase{"SelectionReplacedWhenCandidateMatches", "^[0-9x]{0,3}$", "12", true, "x", "x"}),
    [](const ::testing::TestParamInfo<TypingCase> &info) { return std::string(info.param.name); });

TEST(RegExpEditKeys, RefusedKeyIsLoggedWithCandidateAndPattern)
{
    clsVellRegExpPlainTextEdit editor(nullptr);
    editor.setPattern(QString::fromLatin1(kNumericPattern));
    editor.setPlainText(QStringLiteral("4"));
    editor.moveCursor(QTextCursor::End);
    LogCapture log;

    QTest::keyClick(&editor, 'k');

    EXPECT_EQ(editor.toPlainText(), QStringLiteral("4"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Not inserting newText  4k  as it does not match the pattern  ")
                                + QString::fromLatin1(kNumericPattern)))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

TEST(RegExpEditKeys, BackspaceAndDeleteWorkWhateverThePattern)
{
    clsVellRegExpPlainTextEdit editor(nullptr);
    editor.setPlainText(QStringLiteral("123"));
    // The text left behind ("1", then "") does not match: removal is not
    // checked.
    editor.setPattern(QStringLiteral("^[0-9]{3}$"));
    editor.moveCursor(QTextCursor::End);

    QTest::keyClick(&editor, Qt::Key_Backspace);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("12"));
    editor.moveCursor(QTextCursor::Start);
    QTest::keyClick(&editor, Qt::Key_Delete);
    EXPECT_EQ(editor.toPlainText(), QStringLiteral("2"));
}

// Return, Enter, Tab and Escape stop at the field: no line break, no focus
// move, no closing or accepting of the dialog that holds it.
TEST(RegExpEditKeys, LineAndDialogKeysStopAtTheField)
{
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *editor = new clsVellRegExpPlainTextEdit(&dialog);
    auto *ok = new QPushButton(QStringLiteral("OK"), &dialog);
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(editor);
    layout->addWidget(ok);
    editor->setPlainText(QStringLiteral("ab"));
    editor->moveCursor(QTextCursor::End);
    dialog.show();
    QSignalSpy finished(&dialog, &QDialog::finished);
    LogCapture log;

    for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Tab, Qt::Key_Escape})
        QTest::keyClick(editor, key);

    EXPECT_EQ(editor->toPlainText(), QStringLiteral("ab"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(log.anyContains(QStringLiteral("Do not honour key press event:  %1").arg(int(Qt::Key_Escape))));
    EXPECT_TRUE(log.anyContains(QStringLiteral("Do not honour key press event:  %1").arg(int(Qt::Key_Return))));
}

class RegExpEditPaste : public ::testing::Test
{
protected:
    void paste(QMimeData *data)
    {
        QApplication::clipboard()->setMimeData(data); // takes ownership
        editor.paste();
    }
    void pasteText(const QString &text)
    {
        auto *data = new QMimeData;
        data->setText(text);
        paste(data);
    }

    clsVellRegExpPlainTextEdit editor{nullptr};
};

TEST_F(RegExpEditPaste, LineBreaksAndTabsBecomeSpaces)
{
    editor.setPlainText(QStringLiteral("x"));
    editor.moveCursor(QTextCursor::End);

    pasteText(QStringLiteral("a\tb\nc\rd"));

    EXPECT_EQ(editor.toPlainText(), QStringLiteral("xa b c d"));
    EXPECT_EQ(editor.document()->blockCount(), 1);
}

TEST_F(RegExpEditPaste, PasteOverSelectionReplacesIt)
{
    editor.setPlainText(QStringLiteral("one two three"));
    QTextCursor cursor = editor.textCursor();
    cursor.setPosition(4);
    cursor.setPosition(7, QTextCursor::KeepAnchor); // "two"
    editor.setTextCursor(cursor);

    pasteText(QStringLiteral("2"));

    EXPECT_EQ(editor.toPlainText(), QStringLiteral("one 2 three"));
}

TEST_F(RegExpEditPaste, PatternDoesNotFilterPastedText)
{
    editor.setPattern(QString::fromLatin1(kNumericPattern));
    editor.setPlainText(QStringLiteral("1"));
    editor.moveCursor(QTextCursor::End);

    pasteText(QStringLiteral("abc"));

    EXPECT_EQ(editor.toPlainText(), QStringLiteral("1abc"));
    EXPECT_EQ(editor.removeSubstringNotMatchingRegex(QStringLiteral("a1b22c")), QStringLiteral("a1b22c"));
}

TEST_F(RegExpEditPaste, ImageWithoutTextInsertsNothingAndWarns)
{
    editor.setPlainText(QStringLiteral("keep"));
    auto *data = new QMimeData;
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    data->setImageData(image);
    LogCapture log(LogCapture::Typed);

    paste(data);

    EXPECT_EQ(editor.toPlainText(), QStringLiteral("keep"));
    EXPECT_TRUE(log.has("warning insertFromMimeData no text found"))
        << log.lines().join(QLatin1Char('\n')).toStdString();
}

} // namespace
