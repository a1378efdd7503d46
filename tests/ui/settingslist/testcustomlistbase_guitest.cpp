/*
 * Checks how a popup list is built, how it switches between topmost window and plain child, where
 * it places itself and what it does with keys. The key tests show the list, attach a spy to
 * QDialog::finished and start a log capture, then send one click and compare visibility, signal
 * count and log text.
 */
#include <gtest/gtest.h>

#include <QSignalSpy>
#include <QTest>

#include "support/LogCapture.h"
#include "ui/customcontrols/clsTestCustomListBase.h"

namespace {

// Compared as plain text with the start of the log lines, down to the space before the asterisk,
// so renaming the class or changing the handler's parameters means changing this too.
const char *const kTestListSignature = "virtual void clsTestCustomListBase::keyPressEvent(QKeyEvent *)";

TEST(TestCustomListBase, ConstructedAsFramelessTopmostKeyboardPopup)
{
    QWidget owner;
    clsTestCustomListBase list(&owner, nullptr);

    EXPECT_EQ(list.ownerWidget(), &owner);
    EXPECT_EQ(list.parentWidget(), nullptr);
    EXPECT_TRUE(list.isTopmost());
    EXPECT_EQ(list.windowFlags(), Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(list.testAttribute(Qt::WA_NoSystemBackground));
    EXPECT_TRUE(list.hasMouseTracking());
    EXPECT_TRUE(list.testAttribute(Qt::WA_Hover));
    EXPECT_EQ(list.focusPolicy(), Qt::StrongFocus);
}

TEST(TestCustomListBase, NotTopmostWithParentBecomesPlainChild)
{
    // A parent is needed here, as a parentless widget is a window whatever its flags. It is
    // declared before the list so that the list is destroyed first and detaches itself; otherwise
    // the parent would delete an object on the stack.
    QDialog parent;
    clsTestCustomListBase list(nullptr, &parent);
    ASSERT_TRUE(list.isWindow());

    list.setTopmost(false);

    EXPECT_FALSE(list.isTopmost());
    EXPECT_EQ(list.windowType(), Qt::Widget);
    EXPECT_FALSE(list.windowFlags().testAnyFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(list.isWindow());
    EXPECT_FALSE(list.testAttribute(Qt::WA_NoSystemBackground));

    list.setTopmost(true);
    EXPECT_TRUE(list.isWindow());
    EXPECT_TRUE(list.testAttribute(Qt::WA_NoSystemBackground));
}

TEST(TestCustomListBase, Placement)
{
    clsTestCustomListBase list(nullptr, nullptr);
    list.resize(120, 40);

    list.placeOverlapped(QRect(QPoint(200, 50), QPoint(300, 80))); // 101 wide, last row 80
    // 130 + 120 = 250, so the list's right edge meets the middle of the 200 to 300 span; 68 lies
    // 12 above the last row, 80.
    EXPECT_EQ(list.pos(), QPoint(130, 68));

    list.placeList(QPoint(7, 9));
    EXPECT_EQ(list.pos(), QPoint(7, 9));
}

TEST(TestCustomListBase, EscapeHidesWithoutRejectingAndIsLogged)
{
    clsTestCustomListBase list(nullptr, nullptr);
    list.show();
    QSignalSpy finished(&list, &QDialog::finished);
    LogCapture log;

    QTest::keyClick(&list, Qt::Key_Escape);

    EXPECT_FALSE(list.isVisible());
    // QDialog's own Escape handling calls reject(), which emits finished; a count of 0 shows that
    // the list was hidden without it.
    EXPECT_EQ(finished.count(), 0);
    const QString signature = QString::fromLatin1(kTestListSignature);
    const QStringList lines = log.lines();
    // An assertion, because the lines are indexed below. The click also sends a key release, which
    // must add no line to the three.
    ASSERT_EQ(lines.size(), 3) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines[0].startsWith(signature + QStringLiteral(" 1 1000000 QFlags<Qt::KeyboardModifier>(NoModifier)")))
        << lines[0].toStdString();
    EXPECT_TRUE(lines[1].startsWith(signature + QStringLiteral(" event= QKeyEvent(KeyPress, Key_Escape")))
        << lines[1].toStdString();
    EXPECT_EQ(lines[2], signature + QStringLiteral(" event->key()=%1").arg(int(Qt::Key_Escape)));
}

TEST(TestCustomListBase, OtherKeysAreLoggedAndLeaveTheDialogShown)
{
    clsTestCustomListBase list(nullptr, nullptr);
    list.show();
    QSignalSpy finished(&list, &QDialog::finished);
    LogCapture log;

    QTest::keyClick(&list, Qt::Key_Return);

    EXPECT_TRUE(list.isVisible());
    EXPECT_EQ(finished.count(), 0);
    EXPECT_TRUE(log.has(QStringLiteral("%1 event->key()=%2")
                            .arg(QString::fromLatin1(kTestListSignature))
                            .arg(int(Qt::Key_Return))
                            .toUtf8()
                            .constData()));
}

} // namespace
