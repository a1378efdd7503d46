// The quick-start quiz screen inside its dialog: typing limits, the defaults
// from the dialog, the total points check, leaving a points input, the
// buttons, the window height and the keyboard focus indicator.

#include "ui/quiz/QuickStartQuizDialog.h"

#include "platforms/FocusFrameManager.h"
#include "support/QtText.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "ui/quickquiz/QuickQuizTestSupport.h"
#include "ui/quizprompts/QuizzingSetupTestSupport.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QGuiApplication>
#include <QLocale>
#include <QQuickWindow>
#include <QScreen>
#include <QSignalSpy>
#include <QStringList>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>

namespace {

// Warnings the screen's own code writes while a test runs.
QStringList g_quickQuizScreenWarnings;
// Qt hands this back from qInstallMessageHandler in SetUp, and TearDown installs it again. In
// between, the recorder passes each message on to it.
QtMessageHandler g_quickQuizPreviousHandler = nullptr;

// Qt takes a plain function pointer here, so the handler cannot carry the fixture and writes to
// the globals instead. A warning or worse is kept when its text names the screen's QML file; other
// noise, such as font or platform warnings, does not fail a test.
void recordQuickQuizScreenWarnings(QtMsgType type, const QMessageLogContext &context, const QString &msg)
{
    if (type != QtDebugMsg && type != QtInfoMsg && msg.contains(QLatin1String("quickstartquiz.qml")))
        g_quickQuizScreenWarnings << msg;
    // Recording only listens in: the message still reaches the earlier handler, so the test log
    // stays complete.
    if (g_quickQuizPreviousHandler)
        g_quickQuizPreviousHandler(type, context, msg);
}

// Builds a fresh dialog for each test and drives its QML items by name. Any warning recorded
// between SetUp and the end of TearDown fails the test, even when the body's own checks pass.
class QuickStartScreen : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_quickQuizScreenWarnings.clear();
        // Installed before the dialog is built, so that warnings from loading the QML are recorded
        // too.
        g_quickQuizPreviousHandler = qInstallMessageHandler(recordQuickQuizScreenWarnings);
        // The expected totals, such as 1,100.00, need the comma and point of US English whatever
        // the machine's own locale is.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        // Points at a fixture member, so TearDown has to clear it before that member goes.
        IMainWindow::g_singleton = &mainWindow;
        dialog = std::make_unique<QuickStartQuizDialog>(&toolbar);
        widget = dialog->quickWidget();
        // A fatal failure in SetUp makes gtest skip the test body but still run TearDown, so the
        // globals set above are put back even if the QML does not load.
        ASSERT_EQ(widget->status(), QQuickWidget::Ready);
        dialog->show();
        // Qt gives keyboard focus only within the active window; without this the waits for active
        // focus could run out.
        QApplication::setActiveWindow(dialog.get());
        widget->setFocus();
        // The last interaction is static state shared by all tests, so each one starts from the
        // mouse and TearDown returns to it.
        FocusFrameManager::setLastInteractionMouse();
    }
    void TearDown() override
    {
        // The dialog goes first, while the toolbar, the main window pointer and the warning
        // recorder are still in place.
        dialog.reset();
        IMainWindow::g_singleton = nullptr;
        QLocale::setDefault(QLocale::c());
        FocusFrameManager::setLastInteractionMouse();
        qInstallMessageHandler(g_quickQuizPreviousHandler);
        EXPECT_TRUE(g_quickQuizScreenWarnings.isEmpty()) << s(g_quickQuizScreenWarnings.join('\n'));
    }

    QQuickItem *item(const char *name) const { return quickQuizItem(widget, name); }
    QString text(const char *name) const { return quickQuizText(widget, name); }
    void setText(const char *name, const QString &value) { setQuickQuizText(widget, name, value); }
    bool startEnabled() const { return item("quickStartButton")->isEnabled(); }

    // Gives the input the keyboard focus.
    bool focus(const char *name)
    {
        // Waits instead of checking once, because the focus can depend on window events that are
        // still queued. False means it did not arrive in time, and callers assert on that.
        QQuickItem *target = item(name);
        target->forceActiveFocus(Qt::TabFocusReason);
        return waitUntil([&] { return target->hasActiveFocus(); }, 5000);
    }
    // Empties the input and types into it as the instructor would.
    QString typeInto(const char *name, const QString &keys)
    {
        // A marker and not an empty string, because empty is a valid expected result, as for the
        // key 0 in the limits test.
        if (!focus(name))
            return QStringLiteral("<no focus>");
        // The old text is removed directly and only the new keys go through the keyboard, so each
        // key meets the input's limits one at a time.
        setText(name, QString());
        QTest::keyClicks(widget, keys);
        return text(name);
    }

    QuizScoringStatics statics;
    ActivatingMainWindow mainWindow;
    TestToolbar toolbar;
    std::unique_ptr<QuickStartQuizDialog> dialog;
    // Borrowed from the dialog in SetUp, so it is of use only until dialog.reset().
    QQuickWidget *widget = nullptr;
};

// A key that would break a limit is dropped and the text before it stays. For 201 the input takes
// 2 and 20, then refuses the 1, which leaves 20. For 05 the 0 is refused first and the 5 is then
// accepted.
TEST_F(QuickStartScreen, TypingKeepsNumberNameAndPointsWithinTheirLimits)
{
    struct Row
    {
        const char *input;
        const char *keys;
        QString shown;
    } rows[] = {
        {"numOfQuestionsEdit", "1", "1"},
        {"numOfQuestionsEdit", "99", "99"},
        {"numOfQuestionsEdit", "100", "100"},
        {"numOfQuestionsEdit", "199", "199"},
        {"numOfQuestionsEdit", "200", "200"},
        {"numOfQuestionsEdit", "0", ""},
        {"numOfQuestionsEdit", "201", "20"},
        {"numOfQuestionsEdit", "250", "25"},
        {"numOfQuestionsEdit", "05", "5"},
        {"correctResponsePointsEdit", "999.99", "999.99"},
        {"correctResponsePointsEdit", "1000", "100"},
        {"correctResponsePointsEdit", "1.234", "1.23"},
        {"responsePointsEdit", "-2", "2"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.input) + " <- " + row.keys);
        EXPECT_EQ(typeInto(row.input, QString::fromLatin1(row.keys)), row.shown);
    }

    // The name stops at 50 characters: the x is the 51st and is dropped.
    const QString fifty(50, QLatin1Char('n'));
    EXPECT_EQ(typeInto("quizNameEdit", fifty + QStringLiteral("x")), fifty);
}

TEST_F(QuickStartScreen, DefaultsFromTheDialogFillTheScreenAndLockStart)
{
    // The number and the scroll position are disturbed first, so the checks below show that the
    // defaults really reset them.
    setText("numOfQuestionsEdit", QStringLiteral("4"));
    item("quizSetupFlickable")->setProperty("contentY", 120);

    // The signal is the dialog's way into the QML. The count of 9 is not filled in: the input ends
    // up empty, which keeps Start locked until a number is typed.
    emit dialog->setQMLDefaultData(QStringLiteral("Week 3"), 9, 2.0, 0.5, true);
    EXPECT_EQ(text("quizNameEdit"), QStringLiteral("Week 3"));
    EXPECT_EQ(text("numOfQuestionsEdit"), QString());
    EXPECT_EQ(text("correctResponsePointsEdit"), QStringLiteral("2.00"));
    EXPECT_EQ(text("responsePointsEdit"), QStringLiteral("0.50"));
    EXPECT_EQ(text("totalPointsLabel"), QStringLiteral("2.50"));
    EXPECT_TRUE(item("shareResults")->property("checked").toBool());
    EXPECT_FALSE(item("dontShareResults")->property("checked").toBool());
    EXPECT_FALSE(startEnabled());
    EXPECT_EQ(item("quizSetupFlickable")->property("contentY").toDouble(), 0.0);

    // A default out of range leaves the input at its last accepted text.
    emit dialog->setQMLDefaultData(QStringLiteral("Week 4"), 0, 1500.0, 999.99, false);
    EXPECT_EQ(text("correctResponsePointsEdit"), QStringLiteral("2.00"));
    EXPECT_EQ(text("responsePointsEdit"), QStringLiteral("999.99"));
    EXPECT_TRUE(item("dontShareResults")->property("checked").toBool());

    // Start needs the number of questions typed.
    EXPECT_EQ(typeInto("numOfQuestionsEdit", QStringLiteral("3")), QStringLiteral("3"));
    EXPECT_FALSE(startEnabled()); // 2.00 + 999.99 is above the limit
    // The number 3 is still in place, so lowering the total from 1001.99 to 2.50 is what unlocks
    // Start.
    setText("responsePointsEdit", QStringLiteral("0.50"));
    EXPECT_TRUE(startEnabled());
}

// The limit is inclusive: 500 + 500 gives 1,000.00 and passes, while 600 + 500 gives 1,100.00 and
// turns the label red, shows the warning and locks Start.
TEST_F(QuickStartScreen, TotalAboveOneThousandIsRefused)
{
    struct Row
    {
        const char *correct;
        const char *responding;
        QString total;
        bool refused;
    } rows[] = {
        {"600.00", "500.00", QStringLiteral("1,100.00"), true},
        {"500.00", "500.00", QStringLiteral("1,000.00"), false},
        {"2", "0.5", QStringLiteral("2.50"), false},
    };
    setText("numOfQuestionsEdit", QStringLiteral("10"));
    // The refused row comes first, so the rows after it also prove that the colour, the warning
    // and the lock are undone.
    for (const Row &row : rows) {
        SCOPED_TRACE(row.correct);
        setText("correctResponsePointsEdit", QString::fromLatin1(row.correct));
        setText("responsePointsEdit", QString::fromLatin1(row.responding));
        EXPECT_EQ(text("totalPointsLabel"), row.total);
        EXPECT_EQ(item("totalPointsLabel")->property("color").value<QColor>(),
                  row.refused ? QColor(Qt::red) : QColor(Qt::black));
        EXPECT_EQ(item("totalWarning")->isVisible(), row.refused);
        EXPECT_EQ(startEnabled(), !row.refused);
    }
}

TEST_F(QuickStartScreen, EmptiedPointsBlockStartUntilLeftAsZero)
{
    setText("numOfQuestionsEdit", QStringLiteral("10"));
    setText("correctResponsePointsEdit", QStringLiteral("2.00"));
    ASSERT_TRUE(startEnabled());
    // The input must hold the focus before it is emptied, because the zero is filled in on leaving
    // it.
    ASSERT_TRUE(focus("responsePointsEdit"));
    setText("responsePointsEdit", QString());
    // With one input empty the total is blank; it does not fall back to the other input's 2.00.
    EXPECT_EQ(text("totalPointsLabel"), QString());
    EXPECT_FALSE(startEnabled());

    // Moving the focus away turns the empty text into 0.00. Zero is a valid value, so the total
    // becomes 2.00 and Start opens again.
    ASSERT_TRUE(focus("quizNameEdit"));
    EXPECT_EQ(text("responsePointsEdit"), QStringLiteral("0.00"));
    EXPECT_EQ(text("correctResponsePointsEdit"), QStringLiteral("2.00"));
    EXPECT_EQ(text("totalPointsLabel"), QStringLiteral("2.00"));
    EXPECT_TRUE(startEnabled());
}

TEST_F(QuickStartScreen, ButtonsCallTheDialogWithRespondingPointsThird)
{
    // The two point values differ, so swapping them on the way to the dialog would show in the
    // members checked below.
    emit dialog->setQMLDefaultData(QStringLiteral("Pop quiz"), 0, 2.0, 0.5, true);
    ASSERT_EQ(typeInto("numOfQuestionsEdit", QStringLiteral("6")), QStringLiteral("6"));
    ASSERT_TRUE(startEnabled());
    // Emits the button's signal directly, which works even on a disabled button; the assertion
    // before it is what proves that Start was available.
    QMetaObject::invokeMethod(item("quickStartButton"), "clicked");
    EXPECT_EQ(toolbar.callCount("handleCreateQuiz"), 1);
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->m_quizName, QStringLiteral("Pop quiz"));
    EXPECT_EQ(dialog->m_numberOfQuestions, 6);
    EXPECT_DOUBLE_EQ(dialog->m_pointsPerQuestion, 0.5);
    EXPECT_DOUBLE_EQ(dialog->m_pointsForCorrectResp, 2.0);
    EXPECT_TRUE(dialog->m_isShareResults);

    // Starting the quiz hid the dialog, so it is shown again to make the hiding by Cancel
    // observable.
    dialog->show();
    QSignalSpy cancelled(dialog.get(), &QuickStartQuizDialog::on_CancelClicked);
    QMetaObject::invokeMethod(item("cancelButton"), "clicked");
    EXPECT_EQ(cancelled.count(), 1);
    EXPECT_FALSE(dialog->isVisible());
}

TEST_F(QuickStartScreen, SharingRadiosTakeAMouseClickAndStandBeforeTheirCaptions)
{
    QQuickItem *flickable = item("quizSetupFlickable");
    QQuickItem *root = widget->rootObject();
    for (const char *name : {"shareResults", "dontShareResults"}) {
        SCOPED_TRACE(name);
        QQuickItem *radio = item(name);
        ASSERT_TRUE(radio);
        EXPECT_EQ(radio->width(), 15.0);
        EXPECT_EQ(radio->height(), 15.0);
        // The caption is the next item of the radio's row, right of the circle.
        const QList<QQuickItem *> row = radio->parentItem()->childItems();
        const auto at = std::find(row.begin(), row.end(), radio);
        ASSERT_TRUE(at != row.end() && at + 1 != row.end());
        EXPECT_GE((*(at + 1))->x(), radio->x() + radio->width());

        // Scrolled into view and clicked in the circle's middle.
        flickable->setProperty("contentY", 0);
        const QPointF top = radio->mapToItem(flickable, QPointF(0, 0));
        const qreal maxY = flickable->property("contentHeight").toReal() - flickable->height();
        // Leaves 20 px above the radio where the content allows it. With the radio at 300, content
        // of 500 and a view of 400, the wish is 280 but the scroll stops at 100. The inner max
        // keeps the upper bound from going below zero, which std::clamp does not permit.
        flickable->setProperty("contentY", std::clamp(top.y() - 20, 0.0, std::max(maxY, 0.0)));
        // Mapped only after scrolling, since the radio's place in the window has changed. 7.5 is
        // half of its 15 px side.
        const QPoint centre = radio->mapToItem(root, QPointF(7.5, 7.5)).toPoint();
        QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, centre);
        EXPECT_TRUE(waitUntil([&] { return radio->property("checked").toBool(); }, 5000));
    }
    // The second click also cleared the first radio, so the two exclude each other.
    EXPECT_FALSE(item("shareResults")->property("checked").toBool());
}

TEST_F(QuickStartScreen, ShortScreensGetTheShortLayout)
{
    // Zero stands for no screen seen yet. The smallest screen decides, not the one showing the
    // dialog: with heights 1080 and 768 the result is 768 and the short layout is expected.
    int lowest = 0;
    for (QScreen *screen : QGuiApplication::screens())
        lowest = lowest == 0 ? screen->size().height() : std::min(lowest, screen->size().height());
    const bool shortLayout = lowest < 772;
    QQuickItem *root = widget->rootObject();
    EXPECT_EQ(root->property("isShorterHeight").toBool(), shortLayout);
    EXPECT_EQ(qRound(root->height()), shortLayout ? 540 : 725);
    EXPECT_EQ(qRound(item("quizSetupFlickable")->height()), shortLayout ? 400 : 589);
    EXPECT_EQ(dialog->height(), qRound(root->height()));
}

TEST_F(QuickStartScreen, FocusIndicatorFollowsKeyboardFocusAndScrollsItIntoView)
{
    QQuickItem *indicator = item("focusIndicator");
    // Set before the focus moves, because the indicator is shown only for keyboard use.
    FocusFrameManager::setLastInteractionKeyboard();
    ASSERT_TRUE(focus("cancelButton"));
    QQuickItem *cancel = item("cancelButton");
    const QPointF at = cancel->mapToItem(widget->rootObject(), QPointF(0, 0));
    ASSERT_TRUE(waitUntil([&] { return indicator->isVisible(); }, 5000));
    // The frame stands 4 px outside the button on each side, which is also why its width is the
    // button's plus 8.
    EXPECT_EQ(indicator->position(), at - QPointF(4, 4));
    EXPECT_EQ(indicator->width(), cancel->width() + 8);
    EXPECT_EQ(indicator->height(), 45);

    // An item low in the scrolling area is brought fully into view.
    QQuickItem *flickable = item("quizSetupFlickable");
    // Starts from the top, so a scroll position above zero afterwards can only come from the focus
    // change.
    flickable->setProperty("contentY", 0);
    ASSERT_TRUE(focus("shareResults"));
    QQuickItem *share = item("shareResults");
    const QPointF inView = share->mapToItem(flickable, QPointF(0, 0));
    EXPECT_GT(flickable->property("contentY").toDouble(), 0.0);
    EXPECT_GE(inView.y(), 0.0);
    EXPECT_LE(inView.y() + share->height(), flickable->height());

    // After a mouse interaction the indicator goes.
    FocusFrameManager::setLastInteractionMouse();
    ASSERT_TRUE(focus("quizNameEdit"));
    EXPECT_FALSE(indicator->isVisible());
}

} // namespace
