#include "ui/customcontrols/clsVellInPlaceTextEdit.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QSignalSpy>
#include <QTextCursor>

namespace {

// Reaches the paste path the way a paste or drop does.
class PasteProbe : public clsVellInPlaceTextEdit
{
public:
    PasteProbe()
        : clsVellInPlaceTextEdit(nullptr)
    {
    }
    using clsVellInPlaceTextEdit::insertFromMimeData;
};

bool typeKey(QWidget *w, int key, const QString &text = QString())
{
    QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
    QCoreApplication::sendEvent(w, &event);
    return event.isAccepted();
}

class InPlaceTextEdit : public ::testing::Test
{
protected:
    InPlaceTextEdit()
    {
        edit.setMaxLength(140);
        edit.show();
    }

    // Text, then a selection of [from, to) (none when from == to), cursor at the end otherwise.
    void prepare(const QString &text, int from = 0, int to = 0)
    {
        edit.setPlainText(text);
        QTextCursor cursor = edit.textCursor();
        if (from != to) {
            cursor.setPosition(from);
            cursor.setPosition(to, QTextCursor::KeepAnchor);
        } else {
            cursor.movePosition(QTextCursor::End);
        }
        edit.setTextCursor(cursor);
    }

    PasteProbe edit;
    QSignalSpy completed{&edit, &clsVellInPlaceTextEdit::on_completed};
    QSignalSpy cancelled{&edit, &clsVellInPlaceTextEdit::on_cancelled};
    QSignalSpy lostFocus{&edit, &clsVellInPlaceTextEdit::on_lostFocus};
};

TEST(InPlaceTextEditConstruction, StartsHiddenWithClickFocusAndNoLimit)
{
    clsVellInPlaceTextEdit edit(nullptr);
    EXPECT_TRUE(edit.isHidden());
    EXPECT_EQ(edit.focusPolicy(), Qt::ClickFocus);
    EXPECT_EQ(edit.maxLength(), 0);
    EXPECT_EQ(edit.styleSheet(), QStringLiteral("QTextEdit {color: #000000; background-color: #FFFFFF;}"));
}

TEST_F(InPlaceTextEdit, ReturnEnterAndEscapeReportWithoutTouchingTheText)
{
    struct Case
    {
        int key;
        int completed;
        int cancelled;
    };
    const Case cases[] = {{Qt::Key_Return, 1, 0}, {Qt::Key_Enter, 1, 0}, {Qt::Key_Escape, 0, 1}};
    for (const QString &text : {QString(), QStringLiteral("typed")}) {
        for (const Case &c : cases) {
            prepare(text);
            completed.clear();
            cancelled.clear();
            EXPECT_TRUE(typeKey(&edit, c.key, c.key == Qt::Key_Escape ? QStringLiteral("\x1b") : QStringLiteral("\r")));
            EXPECT_EQ(completed.size(), c.completed) << c.key << text.toStdString();
            EXPECT_EQ(cancelled.size(), c.cancelled) << c.key;
            EXPECT_EQ(edit.toPlainText(), text) << "no line break, no change";
        }
    }
    EXPECT_TRUE(lostFocus.isEmpty());
}

TEST_F(InPlaceTextEdit, TypingStopsAtTheLimitButEditingKeysStillWork)
{
    const QString full(140, QLatin1Char('x'));
    prepare(full);
    EXPECT_TRUE(typeKey(&edit, Qt::Key_A, QStringLiteral("a")));
    EXPECT_EQ(edit.toPlainText(), full) << "a typed letter is dropped at the limit";

    typeKey(&edit, Qt::Key_Backspace);
    EXPECT_EQ(edit.toPlainText().length(), 139);
    typeKey(&edit, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(edit.toPlainText(), QString(139, QLatin1Char('x')) + QLatin1Char('a'));

    // A selection at the limit is replaced by what is typed.
    prepare(full, 0, 5);
    typeKey(&edit, Qt::Key_B, QStringLiteral("b"));
    EXPECT_EQ(edit.toPlainText(), QLatin1Char('b') + QString(135, QLatin1Char('x')));

    // Keys without text still move the cursor at the limit.
    prepare(full);
    typeKey(&edit, Qt::Key_Left);
    EXPECT_EQ(edit.textCursor().position(), 139);

    // Without a limit nothing is dropped.
    edit.setMaxLength(0);
    prepare(full);
    typeKey(&edit, Qt::Key_A, QStringLiteral("a"));
    EXPECT_EQ(edit.toPlainText().length(), 141);
}

TEST_F(InPlaceTextEdit, PasteBecomesOneLineCutToTheLimit)
{
    struct Case
    {
        const char *what;
        QString before;
        int selFrom;
        int selTo;
        QString pasted;
        int limit;
        QString after;
    };
    const QString x138(138, QLatin1Char('x'));
    const QString x140(140, QLatin1Char('x'));
    const Case cases[] = {
        {"line breaks become spaces", QString(), 0, 0, QStringLiteral("a\r\nb"), 140, QStringLiteral("a  b")},
        {"room for two of five", x138, 0, 0, QStringLiteral("12345"), 140, x138 + QStringLiteral("12")},
        {"selection replaced by as much as fits", x140, 10, 20, QStringLiteral("ABCDEFGHIJKLMNO"), 140,
         QString(10, QLatin1Char('x')) + QStringLiteral("ABCDEFGHIJ") + QString(120, QLatin1Char('x'))},
        {"full editor takes nothing", x140, 0, 0, QStringLiteral("zz"), 140, x140},
        {"cut keeps breaks as spaces", x138, 0, 0, QStringLiteral("\n\nzz"), 140, x138 + QStringLiteral("  ")},
        {"no limit takes everything", x140, 0, 0, QStringLiteral("zz"), 0, x140 + QStringLiteral("zz")},
    };
    for (const Case &c : cases) {
        edit.setMaxLength(c.limit);
        prepare(c.before, c.selFrom, c.selTo);
        QMimeData source;
        source.setText(c.pasted);
        edit.insertFromMimeData(&source);
        EXPECT_EQ(edit.toPlainText(), c.after) << c.what;
    }
}

TEST_F(InPlaceTextEdit, PasteWithoutTextWarnsAndChangesNothing)
{
    prepare(QStringLiteral("keep"));
    LogCapture log(LogCapture::Warnings);
    QMimeData source;
    source.setData(QStringLiteral("image/png"), QByteArray("\x89PNG", 4));
    edit.insertFromMimeData(&source);
    EXPECT_EQ(edit.toPlainText(), QStringLiteral("keep"));
    EXPECT_TRUE(log.anyContains(QStringLiteral("no text found")));
}

TEST_F(InPlaceTextEdit, LosingFocusReportsItAndFinishEditingOnlyCompletesAVisibleEdit)
{
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QCoreApplication::sendEvent(&edit, &out);
    EXPECT_EQ(lostFocus.size(), 1);
    EXPECT_TRUE(completed.isEmpty());

    edit.finishEditing();
    EXPECT_EQ(completed.size(), 1);

    edit.hide();
    LogCapture log(LogCapture::Warnings);
    edit.finishEditing();
    EXPECT_EQ(completed.size(), 1);
    EXPECT_TRUE(log.anyContains(QStringLiteral("ignoring request, edit not visible")));
}

} // namespace
