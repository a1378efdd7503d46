/*
 * Tests the window that shows one question's picture: its opening size and place, what it saves on
 * closing, reuse for another question, rescaling and theme colours. The fixture feeds it through a
 * fake toolbar that supplies the theme manager and a user id, and that id is also the suffix of
 * the settings keys, so tests can plant and read saved values. Windows are opened hidden and shown
 * just where a test needs events or visibility. Closing a window stores its size and position and
 * queues its deletion, so the fixture tracks windows with guarded pointers.
 */
#include "config/clsSettings.h"
#include "data/clsQuestionResults.h"
#include "platforms/PMNotifier.h"
#include "support/NonActivatingPanel.h"
#include "support/DeferredDeletes.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "ui/customcontrols/WindowCloseCorner.h"
#include "ui/results/clsQuestionImageWindow.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/IMainWindow.h"
#include "util/clsUPixmap.h"

#include <QAbstractButton>
#include <QColor>
#include <QDialog>
#include <QFile>
#include <QGuiApplication>
#include <QPixmap>
#include <QPointer>
#include <QScreen>
#include <QSignalSpy>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// The area without space reserved by the desktop, such as a task bar. Expected positions and size
// limits are both worked out from it.
QRect imageWindowScreenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

// Uses integer centring, so expectations hold on whatever screen runs the tests. In an 800x600
// area at the origin a size of 610x434 gives (95, 83).
QPoint centredTopLeft(QSize size)
{
    return QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, size, imageWindowScreenArea()).topLeft();
}

// A session with the default theme and a signed-in user of its own per test,
// so saved sizes never leak from one test into the next.
class QuestionImageWindowTest : public ::testing::Test
{
protected:
    // The toolbar's answers and both global pointers are set before a test opens a window, because
    // the window takes its theme and saved size while it is constructed.
    void SetUp() override
    {
        userId = QStringLiteral("imgwin-")
                 + QString::fromUtf8(::testing::UnitTest::GetInstance()->current_test_info()->name());
        toolbar.setResult(QStringLiteral("getThemeManager"), TestToolbar::address(&themes));
        useUser(userId);
        mainWindow.toolbar = &toolbar;
        IMainWindow::g_singleton = &mainWindow;
        clsMainToolbarWindowStatics::g_singleton = &toolbar;
    }
    // Windows go first, while the fakes and the questions they were given still exist. A window
    // that already released itself has left a null QPointer, and deleting null does nothing.
    void TearDown() override
    {
        for (const QPointer<clsQuestionImageWindow> &w : windows)
            delete w.data();
        flushDeferredDeletes();
        IMainWindow::g_singleton = nullptr;
        clsMainToolbarWindowStatics::g_singleton = nullptr;
    }

    // The fixture owns the question and returns a plain pointer. The pointer stays valid when the
    // vector grows, since just the unique_ptr moves and not the object behind it.
    clsQuestionResults *question(int number, const QPixmap &image)
    {
        questions.push_back(std::make_unique<clsQuestionResults>(clsUPixmap(image), number, false, QString()));
        return questions.back().get();
    }
    clsQuestionResults *question(int number, QSize imageSize)
    {
        QPixmap image(imageSize);
        image.fill(Qt::darkCyan);
        return question(number, image);
    }
    // Leaves the window hidden; tests that need events or visibility call show() themselves. The
    // window is recorded so that TearDown can delete it if it never closes.
    clsQuestionImageWindow *open(int number, clsQuestionResults *q)
    {
        auto *w = new clsQuestionImageWindow(number, q, &opener, nullptr, false);
        windows.push_back(w);
        return w;
    }
    QString key(const QString &prefix) const { return prefix + currentUser; }
    // Changes the id the toolbar reports and the one key() appends together. If they differed, the
    // test would plant and read settings under another user than the window does.
    void useUser(const QString &id)
    {
        currentUser = id;
        toolbar.setResult(QStringLiteral("getUserId"), id);
    }

    QString userId;
    // May differ from userId: the opening test adds a number to it for each case.
    QString currentUser;
    clsVellThemeManager themes;
    TestToolbar toolbar;
    FakeMainWindow mainWindow;
    clsSettings settings;
    QWidget opener;
    std::vector<std::unique_ptr<clsQuestionResults>> questions;
    std::vector<QPointer<clsQuestionImageWindow>> windows;
};

TEST_F(QuestionImageWindowTest, OpensCentredWithTitleLevelColoursAndTheImagesProportions)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString brokenPath = dir.filePath(QStringLiteral("broken.png"));
    {
        QFile broken(brokenPath);
        ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
        // Starts like a PNG but holds no valid image data, so loading it gives a null pixmap, as
        // with a missing picture.
        broken.write("\x89PNG not really");
    }

    struct Case
    {
        const char *name;
        QPixmap image;
        QSize saved;       // invalid: nothing saved
        QSize centredSize; // the size it is centred with
        QSize minimumSize;
        QSize finalSize; // after the minimum took effect
    };
    auto filled = [](int w, int h) {
        QPixmap p(w, h);
        p.fill(Qt::darkCyan);
        return p;
    };
    // The minimum is 610 wide with the picture's proportions, cut to whole pixels: 610 * 1080 /
    // 1920 gives 343 and 610 * 768 / 1024 gives 457. The window is centred before that minimum
    // applies, so a 4:3 picture is placed as if 434 high and then grows downwards to 457. Without
    // a usable picture the minimum is the default size itself.
    const Case cases[] = {
        {"wide image", filled(1920, 1080), QSize(), QSize(610, 434), QSize(610, 343), QSize(610, 434)},
        {"4:3 image taller than the default", filled(1024, 768), QSize(), QSize(610, 434), QSize(610, 457),
         QSize(610, 457)},
        {"saved size", filled(1920, 1080), QSize(700, 500), QSize(700, 500), QSize(610, 343), QSize(700, 500)},
        {"saved size below the minimum", filled(1024, 768), QSize(640, 300), QSize(640, 300), QSize(610, 457),
         QSize(640, 457)},
        {"missing image", QPixmap(), QSize(), QSize(610, 434), QSize(610, 434), QSize(610, 434)},
        {"broken image file", clsUPixmap(brokenPath), QSize(), QSize(610, 434), QSize(610, 434), QSize(610, 434)},
    };
    int number = 7;
    for (const Case &c : cases) {
        // A separate user per case, so that a size planted for one case is not found by the next.
        useUser(QStringLiteral("%1-%2").arg(userId).arg(number));
        if (c.saved.isValid())
            settings.setDirectValue(key(clsSettings::UI_QUESTIONIMAGEWINDOW_SIZE), c.saved);
        clsQuestionImageWindow *w = open(number, question(number, c.image));

        EXPECT_EQ(w->windowTitle(), QStringLiteral("Question %1 - Image").arg(number)) << c.name;
        EXPECT_EQ(w->minimumSize(), c.minimumSize) << c.name;
        EXPECT_EQ(w->size(), c.finalSize) << c.name;
        // Compared with the size used for centring, not the final one. Where the minimum enlarges
        // the window the two differ, and the window ends up slightly below centre.
        EXPECT_EQ(w->geometry().topLeft(), centredTopLeft(c.centredSize)) << c.name;
        EXPECT_EQ(w->image().size(), c.image.size()) << c.name;
        EXPECT_EQ(w->imageLabel().pixmap().isNull(), c.image.isNull()) << c.name;

        // The opener is handed to the constructor but must not become the parent.
        EXPECT_EQ(w->parentWidget(), nullptr) << c.name;
        const Qt::WindowFlags flags = w->windowFlags();
        EXPECT_TRUE(flags.testFlag(Qt::Dialog)) << c.name;
        EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint)) << c.name;
        EXPECT_TRUE(flags.testFlag(Qt::WindowMinimizeButtonHint)) << c.name;
        EXPECT_TRUE(flags.testFlag(Qt::WindowMaximizeButtonHint)) << c.name;
        // winId() creates the native window if there is none yet, so the level can be checked
        // although nothing has been shown.
        EXPECT_EQ(PMNotifier::getInstance()->showLevel(w->winId()), PMNotifier::POPUP_BASE_LEVEL) << c.name;
        expectNonActivatingPanel(w);
        EXPECT_EQ(w->backgroundStyleSheet(), QStringLiteral("background-color: #ffffff;")) << c.name;
        EXPECT_EQ(w->styleSheet(), w->backgroundStyleSheet()) << c.name;
        EXPECT_EQ(w->frameColor(), QColor(0xde, 0xe0, 0xe3)) << c.name;
        ++number;
    }
}

TEST_F(QuestionImageWindowTest, UnusableSavedSizesAreIgnoredAndOversizedOnesShrunkToTheScreen)
{
    // What the dialog has when nobody sizes it.
    const QSize unsized = QDialog().size().expandedTo(QSize(610, 343));
    const QRect area = imageWindowScreenArea();
    struct Case
    {
        const char *name;
        QVariant saved;
        QRect geometry;
    };
    // A size counts as unusable if a side is zero or negative or if the stored value is no size.
    // Too large sides are cut one by one: a width one pixel over the screen shrinks to the
    // screen's width while the height of 500 stays.
    const Case cases[] = {
        {"zero width", QSize(0, 520), QRect(centredTopLeft(unsized), unsized)},
        {"negative height", QSize(700, -1), QRect(centredTopLeft(unsized), unsized)},
        {"not a size", QStringLiteral("wide"), QRect(centredTopLeft(unsized), unsized)},
        {"larger than the screen", QSize(area.width() + 500, area.height() + 400), area},
        {"wider than the screen", QSize(area.width() + 1, 500),
         QRect(centredTopLeft(QSize(area.width(), 500)), QSize(area.width(), 500))},
    };
    for (const Case &c : cases) {
        // The cases share one user. Each overwrites the previous value, and no window is closed in
        // between that would save its own size over it.
        settings.setDirectValue(key(clsSettings::UI_QUESTIONIMAGEWINDOW_SIZE), c.saved);
        LogCapture log;
        clsQuestionImageWindow *w = open(1, question(1, QSize(1920, 1080)));
        EXPECT_EQ(w->geometry(), c.geometry) << c.name;
        EXPECT_TRUE(log.anyContains(QStringLiteral("moveToCenter"))) << c.name;
    }
}

TEST_F(QuestionImageWindowTest, KeysAreSwallowedAndClosingTellsTheOpenerAndKeepsTheSize)
{
    clsQuestionImageWindow *w = open(7, question(7, QSize(1920, 1080)));
    QPointer<clsQuestionImageWindow> alive(w);
    QSignalSpy closed(w, &clsQuestionImageWindow::on_closed);
    w->show();
    ASSERT_TRUE(waitUntil([&] { return w->isVisible(); }));

    {
        LogCapture log;
        // Escape is the important key: a plain QDialog closes on it. The log prints key codes in
        // hexadecimal, 1000000 for Escape and 57 for W.
        QTest::keyClick(w, Qt::Key_Escape);
        QTest::keyClick(w, Qt::Key_W, Qt::ControlModifier);
        EXPECT_TRUE(log.anyContains(QStringLiteral("keyPressEvent 1 1000000")))
            << log.lines().join(" | ").toStdString();
        EXPECT_TRUE(log.anyContains(QStringLiteral("keyPressEvent 1 57")));
    }
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(closed.count(), 0);

    w->resize(720, 480);
    // Read before closing, to compare with the position that closing stores.
    const QPoint position = w->pos();
    // Closing hides the window and queues its deletion, so w can still be read until the deferred
    // deletes are flushed.
    EXPECT_TRUE(w->close());
    EXPECT_EQ(closed.count(), 1);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(settings.getDirectValue(key(clsSettings::UI_QUESTIONIMAGEWINDOW_SIZE)).toSize(), QSize(720, 480));
    EXPECT_EQ(settings.getDirectValue(key(clsSettings::UI_QUESTIONIMAGEWINDOW_POSITION)).toPoint(), position);

    // Forgotten by its opener, the closed window releases itself.
    flushDeferredDeletes();
    EXPECT_TRUE(alive.isNull());

    // The next window opens at the kept size, centred again.
    clsQuestionImageWindow *next = open(8, question(8, QSize(1920, 1080)));
    // The stored position is not used for placement: the new window is centred for 720x480 instead
    // of appearing where the old one stood.
    EXPECT_EQ(next->geometry(), QRect(centredTopLeft(QSize(720, 480)), QSize(720, 480)));
}

// No key closes the window; where no title bar is drawn (as here, offscreen)
// its own close button, kept in the top-right corner, does.
TEST_F(QuestionImageWindowTest, WithoutATitleBarItsCloseButtonClosesIt)
{
    clsQuestionImageWindow *w = open(7, question(7, QSize(1920, 1080)));
    QSignalSpy closed(w, &clsQuestionImageWindow::on_closed);
    w->show();
    // Waits for the window to be really exposed, since the test goes on to check the button's
    // visibility and to click it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    auto *button = w->findChild<QAbstractButton *>(QStringLiteral("windowCloseCorner"));
    ASSERT_NE(button, nullptr);
    EXPECT_TRUE(button->isVisible());

    w->resize(800, 560);
    // QRect's right edge is inclusive, so the last column of an 800 wide window is 799; the margin
    // is subtracted from that.
    EXPECT_EQ(button->geometry().topRight(),
              QPoint(800 - 1 - WindowCloseCorner::BUTTON_MARGIN, WindowCloseCorner::BUTTON_MARGIN));
    // Drawn over the picture, not under it.
    const QImage drawn = w->grab().toImage();
    const QPoint mid = button->geometry().center();
    // Compares the button's centre with a point 40 pixels to the left and 40 below. Equal colours
    // would mean that the picture covers the button.
    EXPECT_NE(drawn.pixelColor(mid), drawn.pixelColor(QPoint(mid.x() - 40, mid.y() + 40)));

    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(closed.count(), 1);
    // Closing through the button must save the size just as close() does.
    EXPECT_EQ(settings.getDirectValue(key(clsSettings::UI_QUESTIONIMAGEWINDOW_SIZE)).toSize(), QSize(800, 560));
}

TEST_F(QuestionImageWindowTest, AnotherQuestionReusesTheWindowAndKeepsTheFirstMinimum)
{
    clsQuestionImageWindow *w = open(7, question(7, QSize(1920, 1080)));
    const QRect geometry = w->geometry();

    struct Step
    {
        const char *name;
        int number;
        clsQuestionResults *q;
        const char *title;
        QSize imageSize; // invalid: no picture shown
    };
    // The steps run on one window, in order. A null question changes nothing, which is why the
    // title still names question 3 after the step with number 4.
    const Step steps[] = {
        {"4:3 question", 2, question(2, QSize(1024, 768)), "Question 2 - Image", QSize(1024, 768)},
        {"question without image", 3, question(3, QPixmap()), "Question 3 - Image", QSize()},
        {"no question", 4, nullptr, "Question 3 - Image", QSize()},
        {"wide question", 5, question(5, QSize(800, 200)), "Question 5 - Image", QSize(800, 200)},
    };
    for (const Step &s : steps) {
        w->handleShowQuestionImage(s.number, s.q);
        EXPECT_EQ(w->windowTitle(), QString::fromLatin1(s.title)) << s.name;
        // A null pixmap reports its size as 0x0, while a default QSize is -1x-1, so the marker for
        // no picture has to be translated.
        EXPECT_EQ(w->image().size(), s.imageSize.isValid() ? s.imageSize : QSize(0, 0)) << s.name;
        EXPECT_EQ(w->imageLabel().pixmap().isNull(), !s.imageSize.isValid()) << s.name;
        // The minimum stays at that of the first picture. Recomputed for 1024x768 it would be 457
        // high and the hidden window would grow.
        EXPECT_EQ(w->minimumSize(), QSize(610, 343)) << s.name;
        EXPECT_FALSE(w->isVisible()) << s.name << ": a hidden window stays hidden";
    }

    // The question list slots leave the window as it is.
    QList<clsQuestionResults *> list{questions.front().get()};
    w->handleQuestionListUpdate(&list);
    w->handleQuestionListReset();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Question 5 - Image"));
    EXPECT_EQ(w->image().size(), QSize(800, 200));
    EXPECT_EQ(w->geometry(), geometry);
}

TEST_F(QuestionImageWindowTest, ResizingRescalesTheImageWithItsAspectRatioKept)
{
    clsQuestionImageWindow *w = open(1, question(1, QSize(1920, 1080)));
    w->show();
    ASSERT_TRUE(waitUntil([&] { return w->isVisible(); }));

    struct Case
    {
        QSize window;
        QSize picture; // letterboxed inside the label
    };
    // The picture takes the largest 16:9 size that fits, cut to whole pixels. At 700x600 the width
    // limits it: 700 * 9 / 16 gives 393. At 1000x450 the height does, giving 800, and at 610x343
    // the height again, since 343 * 16 / 9 gives 609.
    for (const Case c : {Case{QSize(700, 600), QSize(700, 393)}, Case{QSize(1000, 450), QSize(800, 450)},
                         Case{QSize(610, 343), QSize(609, 343)}}) {
        w->resize(c.window);
        // The label follows through event processing, so the test waits until it fills the window
        // before it looks at the picture.
        ASSERT_TRUE(waitUntil([&] { return w->imageLabel().size() == c.window; })) << c.window.width();
        const qreal ratio = w->imageLabel().devicePixelRatioF();
        const QPixmap shown = w->imageLabel().pixmap();
        // A pixmap's size is in device pixels, so the expected size is multiplied by the label's
        // ratio. The pixmap must carry the same ratio, or it would be drawn at the wrong size on a
        // scaled screen.
        EXPECT_EQ(shown.size(), c.picture * ratio) << c.window.width();
        EXPECT_EQ(shown.devicePixelRatio(), ratio) << c.window.width();
    }
    EXPECT_EQ(w->imageLabel().heightForWidth(610), 343);
    // Each rescale has to start from the full picture; scaling an already reduced one would lose
    // detail with every resize.
    EXPECT_EQ(w->image().size(), QSize(1920, 1080)) << "the window keeps the unscaled picture";
}

TEST_F(QuestionImageWindowTest, ThemeChangeTakesTheNewColours)
{
    clsQuestionImageWindow *w = open(1, question(1, QSize(1920, 1080)));
    clsVellTheme dark(QStringLiteral("dark"));
    // The style sheet writes the three channels as two hex digits each, so 0x10, 0x20, 0x3a
    // becomes #10203a.
    dark.setColor(QStringLiteral("window/results/background"), QColor(0x10, 0x20, 0x3a));
    dark.setColor(QStringLiteral("toolbar/window/border"), QColor(0x44, 0x55, 0x66));

    {
        LogCapture log;
        w->handleThemeChange(&dark);
        EXPECT_TRUE(log.anyContains(QStringLiteral("backgroundColor="))) << log.lines().join(" | ").toStdString();
    }
    EXPECT_EQ(w->backgroundColor(), QColor(0x10, 0x20, 0x3a));
    EXPECT_EQ(w->frameColor(), QColor(0x44, 0x55, 0x66));
    EXPECT_EQ(w->styleSheet(), QStringLiteral("background-color: #10203a;"));

    // A null theme is ignored, and the dark colours stay.
    w->handleThemeChange(nullptr);
    EXPECT_EQ(w->styleSheet(), QStringLiteral("background-color: #10203a;"));

    // Without a toolbar there is no theme: the window keeps the default look.
    IMainWindow::g_singleton = nullptr;
    clsQuestionImageWindow *plain = open(2, question(2, QSize(1920, 1080)));
    EXPECT_TRUE(plain->styleSheet().isEmpty());
    // The minimum comes from the picture, not from the theme, so it is unaffected.
    EXPECT_EQ(plain->minimumSize(), QSize(610, 343));
}

} // namespace
