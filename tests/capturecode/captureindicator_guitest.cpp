// The capture indicator's texts, thumbnail, sizes and showing, and the
// screen flash's colours and fade.
#include "capturecode/ScreenCaptureIndicator.h"
#include "capturecode/ScreenFlash.h"
#include "platforms/PMNotifier.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QStringList>

namespace {

QLabel *indicatorLabel(ScreenCaptureIndicator &indicator, const char *name)
{
    return indicator.findChild<QLabel *>(QString::fromLatin1(name));
}

TEST(CaptureIndicatorGuiTest, IsAStayOnTopPanelAtThePopupLevel)
{
    ScreenCaptureIndicator indicator;
    ScreenFlash flash;
    for (QDialog *dialog : {static_cast<QDialog *>(&indicator), static_cast<QDialog *>(&flash)}) {
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::FramelessWindowHint));
        EXPECT_TRUE(dialog->windowFlags().testFlag(Qt::WindowStaysOnTopHint));
        EXPECT_EQ(PMNotifier::getInstance()->showLevel(dialog->winId()), 1003);
        EXPECT_FALSE(dialog->isVisible());
    }
    EXPECT_TRUE(indicator.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_FALSE(flash.testAttribute(Qt::WA_TranslucentBackground));
    EXPECT_EQ(indicator.size(), QSize(190, 188));
}

TEST(CaptureIndicatorGuiTest, NamesWhatWasCaptured)
{
    ScreenCaptureIndicator indicator;
    const struct
    {
        const char *name;
        bool isWindow;
        const char *header;
    } cases[] = {
        {"Built-in Display", false, "Desktop Captured"},
        {"Slides & Notes", true, "Window Captured"},
        {"", false, "Desktop Captured"},
    };
    for (const auto &c : cases) {
        indicator.setScreenShotName(QString::fromUtf8(c.name), c.isWindow);
        EXPECT_EQ(indicatorLabel(indicator, "topTextLabel")->text(), QString::fromUtf8(c.header)) << c.name;
        EXPECT_EQ(indicatorLabel(indicator, "bottomTextLabel")->text(), QString::fromUtf8(c.name));
    }
}

TEST(CaptureIndicatorGuiTest, ThumbnailFitsTheImageAreaKeepingItsShape)
{
    ScreenCaptureIndicator indicator;
    QLabel *image = indicatorLabel(indicator, "imageLabel");
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->alignment(), Qt::AlignCenter);
    const struct
    {
        QSize source;
        QSize shown;
    } cases[] = {
        {{1600, 200}, {160, 20}},
        {{200, 1100}, {20, 110}},
        {{320, 220}, {160, 110}},
        {{80, 55}, {160, 110}},
    };
    for (const auto &c : cases) {
        QPixmap picture(c.source);
        picture.fill(Qt::darkRed);
        indicator.setScreenShotImage(picture);
        EXPECT_EQ(image->pixmap().size(), c.shown) << c.source.width() << "x" << c.source.height();
    }
    indicator.setScreenShotImage(QPixmap());
    EXPECT_TRUE(image->pixmap().isNull());
}

TEST(CaptureIndicatorGuiTest, SmallSizeShowsOnlyTheHeaderAndKeepsTheContents)
{
    ScreenCaptureIndicator indicator;
    indicator.setScreenShotName("Editor", true);
    QPixmap picture(320, 220);
    picture.fill(Qt::blue);
    indicator.setScreenShotImage(picture);

    indicator.useSmallSize();
    EXPECT_EQ(indicator.size(), QSize(190, 38));
    EXPECT_TRUE(indicator.rect().contains(indicator.findChild<QPushButton *>("closeButton")->geometry()));
    EXPECT_TRUE(indicator.rect().contains(indicatorLabel(indicator, "topTextLabel")->geometry()));
    EXPECT_FALSE(indicator.rect().intersects(indicatorLabel(indicator, "imageLabel")->geometry()));
    EXPECT_FALSE(indicator.rect().intersects(indicatorLabel(indicator, "bottomTextLabel")->geometry()));

    indicator.useNormalSize();
    EXPECT_EQ(indicator.size(), QSize(190, 188));
    EXPECT_EQ(indicatorLabel(indicator, "bottomTextLabel")->text(), "Editor");
    EXPECT_EQ(indicatorLabel(indicator, "imageLabel")->pixmap().size(), QSize(160, 110));
}

TEST(CaptureIndicatorGuiTest, CloseButtonHidesAndShowRaisesAgain)
{
    ScreenCaptureIndicator indicator;
    indicator.setScreenShotName("Screen 2", false);
    PMNotifier *notifier = PMNotifier::getInstance();
    notifier->setWindowLevel(indicator.winId(), 7);
    {
        LogCapture log;
        indicator.show();
        EXPECT_TRUE(log.anyContains("level= 7"));
    }
    EXPECT_TRUE(indicator.isVisible());
    EXPECT_EQ(notifier->showLevel(indicator.winId()), 1003);

    indicator.findChild<QPushButton *>("closeButton")->click();
    EXPECT_FALSE(indicator.isVisible());

    indicator.show();
    EXPECT_TRUE(indicator.isVisible());
    EXPECT_EQ(indicatorLabel(indicator, "bottomTextLabel")->text(), "Screen 2");
    EXPECT_TRUE(indicator.close());
    EXPECT_FALSE(indicator.isVisible());
}

// In a class only the floating toolbars may be up beside it: its close button
// must not end the application as the last window closing would.
TEST(CaptureIndicatorGuiTest, ItsCloseButtonWithNoOtherWindowUpLeavesTheApplicationRunning)
{
    ScreenCaptureIndicator indicator;
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);
    constexpr int kStillRunning = 7;
    QTimer::singleShot(0, &indicator, [&] {
        indicator.show();
        indicator.findChild<QPushButton *>("closeButton")->click();
        QTimer::singleShot(200, qApp, [] { QCoreApplication::exit(kStillRunning); });
    });
    EXPECT_EQ(QCoreApplication::exec(), kStillRunning);
    EXPECT_EQ(lastClosed.count(), 0);
    EXPECT_FALSE(indicator.isVisible());
}

TEST(ScreenFlashGuiTest, ColourBecomesAnOpaqueOrTransparentBackground)
{
    ScreenFlash flash;
    const struct
    {
        QColor colour;
        const char *style;
    } cases[] = {
        {QColor(10, 20, 30, 255), "background-color: rgb(10, 20, 30);"},
        {QColor(255, 255, 255, 1), "background-color: rgb(255, 255, 255);"},
        {QColor(200, 0, 9, 128), "background-color: rgb(200, 0, 9);"},
        {QColor(10, 20, 30, 0), "background: transparent;"},
    };
    for (const auto &c : cases) {
        flash.setColor(c.colour);
        EXPECT_EQ(flash.styleSheet(), QString::fromLatin1(c.style));
        EXPECT_EQ(flash.color(), c.colour);
    }
    flash.show();
    EXPECT_TRUE(flash.isVisible());
    EXPECT_EQ(flash.styleSheet(), "background-color: rgb(255, 255, 255);");
    EXPECT_TRUE(flash.close());
    EXPECT_FALSE(flash.isVisible());
}

// Records the flash's style sheet at every change.
class FlashStyleRecorder : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::StyleChange)
            styles << static_cast<QWidget *>(watched)->styleSheet();
        return false;
    }
    QStringList styles;
};

TEST(ScreenFlashGuiTest, FadeStaysWhiteUntilItsEndTurnsTransparent)
{
    ScreenFlash flash;
    flash.setFadeOutDurationMs(120);
    flash.show();
    FlashStyleRecorder recorder;
    flash.installEventFilter(&recorder);

    flash.fadeOut();
    ASSERT_TRUE(waitUntil([&] { return flash.styleSheet() == "background: transparent;"; }));
    ASSERT_FALSE(recorder.styles.isEmpty());
    EXPECT_EQ(recorder.styles.last(), "background: transparent;");
    EXPECT_EQ(recorder.styles.count("background: transparent;"), 1);
    for (int i = 0; i + 1 < recorder.styles.size(); ++i)
        EXPECT_EQ(recorder.styles.at(i), "background-color: rgb(255, 255, 255);") << i;
    EXPECT_EQ(flash.color().alpha(), 0);

    // The same animation serves the next flash.
    flash.show();
    flash.fadeOut();
    ASSERT_TRUE(waitUntil([&] { return flash.styleSheet() == "background: transparent;"; }));
}

} // namespace
