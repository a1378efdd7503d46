/*
 * Drives a named-item toolbar strip through its public calls and checks geometry, visibility,
 * signals, painted pixels and log text. The fixture publishes a fake toolbar through two global
 * pointers before it builds the strip, because the strip takes its colours from the theme manager
 * that this toolbar hands out. Tests then register buttons and widgets under dotted names such as
 * RESULTS.left and address them by full name or by prefix. Log lines count as behaviour here, so
 * rewording a message in the strip breaks tests.
 */
#include "support/DeferredDeletes.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomToolbar.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"

#include <QColor>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace {

// A results window's strip: 500 wide, the default theme of the active toolbar.
class CustomToolbarTest : public ::testing::Test
{
protected:
    // The theme manager and both global pointers must be in place before the strip is constructed,
    // since it reads its colours once and does not pick them up later.
    void SetUp() override
    {
        toolbar.setResult(QStringLiteral("getThemeManager"), TestToolbar::address(&themes));
        mainWindow.toolbar = &toolbar;
        IMainWindow::g_singleton = &mainWindow;
        clsMainToolbarWindowStatics::g_singleton = &toolbar;
        strip = new clsVellCustomToolbar(&window);
        strip->setGeometry(0, 0, 500, 42);
    }
    // The strip goes while the fakes are still published, and before its parent window is
    // destroyed as a member. Deleting a child detaches it from its parent, so window does not
    // delete it again. A test that deletes the strip itself must set the pointer to null, which
    // makes this delete a no-op.
    void TearDown() override
    {
        delete strip;
        IMainWindow::g_singleton = nullptr;
        clsMainToolbarWindowStatics::g_singleton = nullptr;
    }
    // A button whose own item name differs from the name it is registered under.
    clsSvgActionButton *button(const QString &item)
    {
        // Created without a parent: addActionButton makes the strip its parent. A button that is
        // never registered would leak.
        auto *b = new clsSvgActionButton(nullptr, QString());
        // This is the name the press signal carries, so a test can tell it apart from the
        // registration name.
        b->m_prefix = item;
        return b;
    }

    // Members are destroyed in reverse order, so window goes first and the theme manager last,
    // after everything that was given its address.
    clsVellThemeManager themes;
    TestToolbar toolbar;
    FakeMainWindow mainWindow;
    QWidget window;
    clsVellCustomToolbar *strip = nullptr;
};

TEST_F(CustomToolbarTest, RegisteredItemsAreParentedPlacedAndFoundOnlyInTheirOwnMap)
{
    clsSvgActionButton *left = button(QStringLiteral("left"));
    auto *label = new QLabel(QStringLiteral("Poll Results"));
    {
        // The inner scope ends this capture before the missed look-ups below start captures of
        // their own.
        LogCapture log;
        strip->addActionButton(QStringLiteral("RESULTS.left"), left, QRect(10, 0, 42, 42));
        strip->addWidget(QStringLiteral("RESULTS.label"), label, QRect(16, 8, 360, 26));
        EXPECT_TRUE(log.anyContains(QStringLiteral("Adding button RESULTS.left @ QRect(10,0 42x42)")))
            << log.lines().join(" | ").toStdString();
        EXPECT_TRUE(log.anyContains(QStringLiteral("Adding widget RESULTS.label @ QRect(16,8 360x26)")));
    }
    EXPECT_EQ(left->parentWidget(), strip);
    EXPECT_EQ(label->parentWidget(), strip);
    EXPECT_EQ(left->geometry(), QRect(10, 0, 42, 42));
    EXPECT_EQ(label->geometry(), QRect(16, 8, 360, 26));
    EXPECT_EQ(strip->getButton(QStringLiteral("RESULTS.left")), left);
    EXPECT_EQ(strip->getWidget(QStringLiteral("RESULTS.label")), label);
    EXPECT_EQ(strip->getButtonRect(QStringLiteral("RESULTS.left")), QRect(10, 0, 42, 42));

    // Look-ups that miss: neutral value and a warning naming the name.
    struct Miss
    {
        // Performs the look-up and tells whether it gave the neutral result. It is run inside the
        // loop so that the warning falls into that pass's capture.
        std::function<bool()> neutral;
        const char *warning;
    };
    // The first three names do exist, but in the other map: RESULTS.label is a widget, so asking
    // for it as a button must miss. The last one is a registered button for which no anchor was
    // set, which yields 0 and a warning.
    const Miss misses[] = {
        {[&] { return strip->getButton(QStringLiteral("RESULTS.label")) == nullptr; }, "no such button: RESULTS.label"},
        {[&] { return strip->getWidget(QStringLiteral("RESULTS.left")) == nullptr; }, "no such widget: RESULTS.left"},
        {[&] { return strip->getButtonRect(QStringLiteral("RESULTS.label")).isNull(); },
         "no such button rc: RESULTS.label"},
        {[&] { return strip->getFloatRight(QStringLiteral("RESULTS.left")) == 0; }, "no such floatright: RESULTS.left"},
    };
    for (const Miss &m : misses) {
        // A fresh capture per pass, so a warning from an earlier look-up cannot satisfy a later
        // check.
        LogCapture log(LogCapture::Warnings);
        EXPECT_TRUE(m.neutral()) << m.warning;
        EXPECT_TRUE(log.has(m.warning)) << m.warning << " got: " << log.lines().join(" | ").toStdString();
    }
}

TEST_F(CustomToolbarTest, PressesReportTheButtonsOwnNameAndAReplacedButtonKeepsReporting)
{
    QSignalSpy pressed(strip, &clsVellCustomToolbar::on_actionButton);
    clsSvgActionButton *first = button(QStringLiteral("compare"));
    clsSvgActionButton *second = button(QStringLiteral("collapse"));
    strip->addActionButton(QStringLiteral("RESULTS.compare"), first, QRect(0, 0, 42, 42));
    {
        LogCapture log(LogCapture::Warnings);
        // Registering a name twice redirects the name to the new button but neither deletes nor
        // hides the old one, which keeps its signal connection as well.
        strip->addActionButton(QStringLiteral("RESULTS.compare"), second, QRect(100, 0, 42, 42));
        EXPECT_TRUE(log.has("replacing RESULTS.compare")) << log.lines().join(" | ").toStdString();
    }
    // isVisible() is true only when the ancestors are shown too, so the window has to be shown
    // before visibility is checked.
    window.show();
    EXPECT_EQ(strip->getButton(QStringLiteral("RESULTS.compare")), second);
    EXPECT_EQ(first->geometry(), QRect(0, 0, 42, 42)) << "the earlier button stays where it was";
    EXPECT_TRUE(first->isVisible());

    // Clicks are in each button's own coordinates. The later button is clicked first, so the
    // expected order is collapse, then compare; the third click hits a disabled button and must
    // add no signal, leaving the count at 2.
    QTest::mouseClick(second, Qt::LeftButton, {}, QPoint(20, 20));
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 20));
    first->setEnabled(false);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(20, 20));

    ASSERT_EQ(pressed.count(), 2);
    EXPECT_EQ(pressed.at(0).at(0).toString(), QStringLiteral("collapse"));
    EXPECT_EQ(pressed.at(1).at(0).toString(), QStringLiteral("compare"));
}

TEST_F(CustomToolbarTest, AnchoredButtonsFollowTheRightEdge)
{
    clsSvgActionButton *compare = button(QStringLiteral("compare"));
    clsSvgActionButton *left = button(QStringLiteral("left"));
    auto *label = new QLabel;
    strip->addActionButton(QStringLiteral("RESULTS.compare"), compare, QRect(354, 0, 42, 40));
    strip->addActionButton(QStringLiteral("RESULTS.left"), left, QRect(10, 0, 42, 42));
    strip->addWidget(QStringLiteral("RESULTS.label"), label, QRect(16, 8, 100, 20));
    // The value is the distance from the strip's right edge to the button's left edge: 500 - 146 =
    // 354, which is where the button already stands.
    strip->setFloatRight(QStringLiteral("RESULTS.compare"), 146);
    strip->setFloatRight(QStringLiteral("RESULTS.label"), 50);   // widgets are not anchored
    strip->setFloatRight(QStringLiteral("RESULTS.missing"), 20); // skipped
    EXPECT_EQ(strip->getFloatRight(QStringLiteral("RESULTS.compare")), 146);
    EXPECT_EQ(compare->geometry(), QRect(354, 0, 42, 40)) << "an anchor waits for the next resize";
    // Qt holds back resize events for hidden widgets until they are shown. Without this the
    // resizes below would not move the button at once.
    window.show();

    struct Step
    {
        int width;
        int compareX;
    };
    // The expected x is width - 146, so 600 gives 454, 500 gives 354 and 146 gives 0. The first
    // width must differ from the current 500, because setting an unchanged size sends no resize
    // event.
    for (const Step s : {Step{600, 454}, Step{500, 354}, Step{146, 0}}) {
        strip->resize(s.width, 42);
        const QRect expected(s.compareX, 0, 42, 40);
        // The recorded rectangle has to move together with the real one, otherwise getButtonRect
        // would report a stale place after a resize.
        EXPECT_EQ(strip->getButtonRect(QStringLiteral("RESULTS.compare")), expected) << s.width;
        EXPECT_EQ(compare->geometry(), expected) << s.width;
        EXPECT_EQ(left->geometry(), QRect(10, 0, 42, 42)) << s.width;
        EXPECT_EQ(label->geometry(), QRect(16, 8, 100, 20)) << s.width;
    }
    // Anchoring an unknown name must not create an entry for it.
    EXPECT_EQ(strip->getButton(QStringLiteral("RESULTS.missing")), nullptr);
}

TEST_F(CustomToolbarTest, GroupsAndSingleButtonsShowAndHideByName)
{
    strip->addActionButton(QStringLiteral("RESULTS.left"), button(QStringLiteral("left")), QRect(0, 0, 42, 42));
    strip->addActionButton(QStringLiteral("RESULTS.right"), button(QStringLiteral("right")), QRect(50, 0, 42, 42));
    strip->addActionButton(QStringLiteral("TARGET.delete"), button(QStringLiteral("delete")), QRect(100, 0, 42, 42));
    const QStringList names = {QStringLiteral("RESULTS.left"), QStringLiteral("RESULTS.right"),
                               QStringLiteral("TARGET.delete")};
    window.show();
    // Gives one digit per button in the order of names, so 001 means that just TARGET.delete is
    // visible.
    auto visibility = [&] {
        QString v;
        for (const QString &n : names)
            v += strip->getButton(n)->isVisible() ? QLatin1Char('1') : QLatin1Char('0');
        return v;
    };
    ASSERT_EQ(visibility(), QStringLiteral("111"));

    struct Step
    {
        std::function<void()> act;
        const char *state;
        const char *line; // expected log line, or null
    };
    // Steps build on each other, so their order matters. The two numbers in a group line are the
    // items whose name matches the prefix and those that don't: 2 / 1 for RESULTS. among three
    // buttons. Group prefixes ignore case and may omit the dot, whereas setButtonVisible joins
    // group and name with a dot and needs the exact case, so results.right is not found.
    const Step steps[] = {
        {[&] { strip->setGroupVisibility(QStringLiteral("RESULTS."), false); }, "001",
         "setGroupVisibility RESULTS. false 2 / 1"},
        {[&] { strip->setGroupVisibility(QStringLiteral("results."), true); }, "111",
         "setGroupVisibility results. true 2 / 1"},
        {[&] { strip->setGroupVisibility(QStringLiteral("target"), false); }, "110",
         "setGroupVisibility target false 1 / 2"},
        {[&] { strip->setGroupVisibility(QStringLiteral("QUIZ."), false); }, "110",
         "setGroupVisibility QUIZ. false 0 / 3"},
        {[&] { strip->setButtonVisible(QStringLiteral("TARGET"), QStringLiteral("delete"), true); }, "111", nullptr},
        {[&] { strip->setButtonVisible(QStringLiteral("RESULTS"), QStringLiteral("right"), false); }, "101", nullptr},
        {[&] { strip->setButtonVisible(QStringLiteral("RESULTS"), QStringLiteral("compare"), true); }, "101",
         "no such button: RESULTS.compare"},
        {[&] { strip->setButtonVisible(QStringLiteral("results"), QStringLiteral("right"), true); }, "101",
         "no such button: results.right"},
    };
    for (const Step &s : steps) {
        LogCapture log;
        s.act();
        EXPECT_EQ(visibility(), QString::fromLatin1(s.state)) << (s.line ? s.line : s.state);
        if (s.line) {
            EXPECT_TRUE(log.has(s.line)) << s.line << " got: " << log.lines().join(" | ").toStdString();
        }
    }

    // Widgets belong to groups as well.
    auto *label = new QLabel;
    strip->addWidget(QStringLiteral("RESULTS.label"), label, QRect(0, 0, 10, 10));
    // A child added to a parent that is already on screen stays hidden until it is shown
    // explicitly.
    label->show();
    ASSERT_TRUE(label->isVisible());
    LogCapture log;
    strip->setGroupVisibility(QStringLiteral("RESULTS."), false);
    EXPECT_FALSE(label->isVisible());
    // Matches are counted by name, not by change: RESULTS.right was hidden already and still
    // counts, which with RESULTS.left and the label makes 3.
    EXPECT_TRUE(log.has("setGroupVisibility RESULTS. false 3 / 1")) << log.lines().join(" | ").toStdString();
}

TEST_F(CustomToolbarTest, PaintsThemeBackgroundWithAFrameLineAlongTheBottomRow)
{
    clsVellTheme *theme = themes.getCurrent();
    ASSERT_NE(theme, nullptr);
    const QColor background = theme->getColor(QStringLiteral("toolbar/results/background"));
    const QColor frame = theme->getColor(QStringLiteral("toolbar/results/frame"));
    // If the two colours were equal, the pixel checks below could not tell the frame line from the
    // background.
    ASSERT_NE(background, frame);
    EXPECT_EQ(strip->backgroundColor(), background);
    EXPECT_EQ(strip->frameColor(), frame);

    // Read once: a later theme change leaves the strip alone.
    theme->setColor(QStringLiteral("toolbar/results/background"), QColor(Qt::red));
    QList<clsQuestionResults *> questions;
    {
        LogCapture log;
        strip->handleUpdateQuestionList(&questions);
        EXPECT_TRUE(log.has("clsVellCustomToolbar::handleUpdateQuestionList"));
    }
    // The strip keeps the pointer it was given, so the list must outlive its use there.
    EXPECT_EQ(strip->questionList(), &questions);

    strip->addActionButton(QStringLiteral("RESULTS.left"), button(QStringLiteral("left")), QRect(0, 0, 42, 42));
    // grab() renders the strip without it being shown. The size check after it also rules out a
    // scaled image, in which row 41 would not be the last.
    const QImage image = strip->grab().toImage();
    ASSERT_EQ(image.size(), QSize(500, 42));
    // Columns 0 and 20 lie within the button, 250 and 499 beside it, so the line has to run
    // unbroken across both. The row above still has the old background, not the red set earlier.
    for (int x : {0, 20, 250, 499}) {
        EXPECT_EQ(image.pixelColor(x, 41).rgb(), frame.rgb()) << "bottom row at " << x;
        EXPECT_EQ(image.pixelColor(x, 40).rgb(), background.rgb()) << "row above at " << x;
    }
    EXPECT_EQ(image.pixelColor(250, 0).rgb(), background.rgb());
}

TEST_F(CustomToolbarTest, DestructionReleasesRegisteredItemsEvenWhenMovedAway)
{
    // An item the owner moved elsewhere still goes with the strip.
    QPointer<QLabel> moved = new QLabel;
    strip->addWidget(QStringLiteral("RESULTS.label"), moved, QRect(0, 0, 42, 42));
    // With window as its parent, the label is no longer deleted as a child of the strip; its
    // release must come from the strip's own record of registered items.
    moved->setParent(&window);
    // One the owner deleted itself is forgotten, not released twice.
    QLabel *gone = new QLabel;
    strip->addWidget(QStringLiteral("RESULTS.gone"), gone, QRect(0, 0, 1, 1));
    delete gone;
    EXPECT_EQ(strip->getWidget(QStringLiteral("RESULTS.gone")), nullptr);

    delete strip;
    // Keeps TearDown from deleting the strip a second time.
    strip = nullptr;
    // Items may be released through deleteLater(), which takes effect when the deferred deletes
    // are processed.
    flushDeferredDeletes();
    EXPECT_TRUE(moved.isNull());
}

} // namespace
