// The capture chooser at a poll start, on a desktop of two screens (this
// suite runs on an offscreen platform configured with two, see
// twoscreens.json and CMakeLists.txt): the chooser's own answer decides
// whether the poll starts, also when a screen chosen for an earlier poll is
// still held and new course settings ask again.

#include "ui/toolbar/EventToolbar.h"

#include "api/clsVellCourseSettings.h"
#include "capturecode/clsSelectCapture.h"
#include "implementations/screenshot/IScreenshot.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QButtonGroup>
#include <QGuiApplication>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

class CaptureChoiceScreenshots : public IScreenshot
{
public:
    bool takeScreenshot(QWidget *, QPixmap &picture) override { return takeScreenShotOfScreen(nullptr, picture); }
    void takeScreenshotOnStartFromStoredData(QWidget *) override {}
    bool takeScreenShotOfScreen(QScreen *, QPixmap &picture) override
    {
        picture = QPixmap(64, 40);
        picture.fill(Qt::darkGreen);
        return true;
    }
};

// The event toolbar with the poll's own start recorded: what comes after the
// capture check belongs to the poll flow.
class CaptureChoiceToolbar : public EventToolbar
{
public:
    explicit CaptureChoiceToolbar(IScreenshot *screenshot)
        : EventToolbar(nullptr, nullptr, screenshot, nullptr, nullptr)
    {
    }

    void handleStartSession() override { ++pollStarts; }

    using EventToolbar::enterToolbarDisplayMode;
    using EventToolbar::handleActionButton;
    using EventToolbar::handleUpdatedCourseSettings;
    using EventToolbar::m_displayMode;
    using EventToolbar::m_selectCapture;

    int pollStarts = 0;
};

class CaptureChoice : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::screens().size(), 2)
            << "run through ctest: the suite needs the two-screen offscreen configuration";
        toolbar = std::make_unique<CaptureChoiceToolbar>(&screenshots);
        toolbar->enterToolbarDisplayMode(IMainToolbarWindow::MODE_POLLING, true);
        // A course whose capture setting is "ASK" (the default).
        toolbar->handleUpdatedCourseSettings(clsVellCourseSettings());
    }

    // Presses the start button; once the chooser waits for the instructor,
    // answer runs on it. False when the chooser never opened.
    bool startAndAnswer(const std::function<void(clsSelectCapture *)> &answer)
    {
        clsSelectCapture *chooser = toolbar->m_selectCapture;
        bool opened = false;
        QTimer poll;
        poll.setInterval(10);
        QObject::connect(&poll, &QTimer::timeout, chooser, [&] {
            if (!chooser->isVisible() || !chooser->m_isExecuting)
                return;
            poll.stop();
            opened = true;
            answer(chooser);
        });
        poll.start();
        toolbar->handleActionButton(QStringLiteral("start"));
        poll.stop();
        return opened;
    }

    static void pick(clsSelectCapture *chooser, const QString &screenName)
    {
        for (QAbstractButton *item : chooser->findChild<QButtonGroup *>()->buttons()) {
            if (item->text() == screenName)
                item->click();
        }
    }
    static void press(clsSelectCapture *chooser, const char *button)
    {
        chooser->findChild<QPushButton *>(QString::fromLatin1(button))->click();
    }

    CaptureChoiceScreenshots screenshots;
    std::unique_ptr<CaptureChoiceToolbar> toolbar;
};

} // namespace

TEST_F(CaptureChoice, CancelStartsNoPollAndSelectStartsIt)
{
    EXPECT_TRUE(startAndAnswer([](clsSelectCapture *chooser) { press(chooser, "btnCancel"); }));
    EXPECT_EQ(toolbar->pollStarts, 0);
    EXPECT_EQ(toolbar->m_displayMode, IMainToolbarWindow::MODE_POLLING);

    EXPECT_TRUE(startAndAnswer([](clsSelectCapture *chooser) {
        pick(chooser, QStringLiteral("Right"));
        press(chooser, "btnSelect");
    }));
    EXPECT_EQ(toolbar->pollStarts, 1);
    // The confirmed choice is kept: the next start asks no more.
    EXPECT_FALSE(startAndAnswer([](clsSelectCapture *chooser) { press(chooser, "btnCancel"); }));
    EXPECT_EQ(toolbar->pollStarts, 2);
}

// New course settings ask again while the screen chosen before is held: a
// Cancel then must not start the poll on the old choice.
TEST_F(CaptureChoice, CancelWithAnEarlierChoiceHeldStartsNoPoll)
{
    ASSERT_TRUE(startAndAnswer([](clsSelectCapture *chooser) {
        pick(chooser, QStringLiteral("Right"));
        press(chooser, "btnSelect");
    }));
    ASSERT_EQ(toolbar->pollStarts, 1);

    toolbar->handleUpdatedCourseSettings(clsVellCourseSettings());
    EXPECT_TRUE(startAndAnswer([](clsSelectCapture *chooser) { press(chooser, "btnCancel"); }));
    EXPECT_EQ(toolbar->pollStarts, 1);

    // Cancelled, it keeps asking at the next start.
    EXPECT_TRUE(startAndAnswer([](clsSelectCapture *chooser) { press(chooser, "btnCancel"); }));
    EXPECT_EQ(toolbar->pollStarts, 1);
}
