// The capture chooser of a class's poll start: with one screen a poll starts
// at once on it; once a second screen is plugged in the chooser opens at the
// start, its Cancel starts no poll (nothing reaches the cloud) and its Select
// starts the poll on the screen chosen.

#include "E2eClassSteps.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QThread>

namespace {

const QString kChooserTitle = QStringLiteral("^Select Screen or Window to Capture$");
// From the chooser's top-left corner (650 x 600, under the window manager's
// title bar): the second screen's item in the row of screens, and the bottom
// bar's Cancel and Select, as the screenshots show them.
const QPoint kChooserSecondScreen(309, 96);
const QPoint kChooserCancel(508, 547);
const QPoint kChooserSelect(593, 547);
// The screen plugged in: the right half of the display, as a monitor of its own.
const QRect kSecondScreen(960, 0, 960, 1080);
// How long a poll start Cancel let through would take to reach the cloud.
const unsigned long kNoPollSettleMs = 5000;

} // namespace

TEST_F(E2e, TheCaptureChooserCancelStartsNoPollAndSelectStartsIt)
{
    const QString toolbar = startClass("01-toolbar");
    ASSERT_FALSE(toolbar.isEmpty());

    // The course asks for the capture source, but one screen leaves nothing
    // to choose: the poll starts on it.
    const std::string first = startPoll(toolbar, classbar::kPolling);
    ASSERT_FALSE(first.empty());
    ASSERT_TRUE(stopPoll(toolbar, first));

    step("a second screen is plugged in");
    ASSERT_TRUE(display.addMonitor(QStringLiteral("second"), kSecondScreen));
    ASSERT_TRUE(waitForLog(QStringLiteral("Screen added:")));

    const auto openChooser = [&](const std::string &shot) {
        if (!clickIn(toolbar, pollrow::kStartStop) || !waitForWindow(kChooserTitle))
            return false;
        // The thumbnails are drawn once the chooser has taken them.
        QThread::msleep(500);
        screenshot(shot);
        return true;
    };
    // Looked up by a wait: a search of the display can miss a window that
    // is there while another one goes.
    const auto clickChooser = [&](QPoint at) {
        const auto chooser = waitForWindow(kChooserTitle);
        return chooser && clickIn(*chooser, at);
    };

    step("Cancel in the capture chooser");
    ASSERT_TRUE(openChooser("02-chooser"));
    ASSERT_TRUE(clickChooser(kChooserCancel));
    ASSERT_TRUE(waitForNoWindow(kChooserTitle));
    ASSERT_TRUE(waitForWindow(kClassToolbarTitle)) << "the toolbar did not come back";
    QThread::msleep(kNoPollSettleMs);
    screenshot("03-cancelled");
    EXPECT_EQ(services->activities.questionIds().size(), 1u) << "Cancel started a poll";

    step("Select the second screen");
    ASSERT_TRUE(openChooser("04-chooser-again"));
    ASSERT_TRUE(clickChooser(kChooserSecondScreen));
    ASSERT_TRUE(clickChooser(kChooserSelect));
    ASSERT_TRUE(waitForNoWindow(kChooserTitle));
    std::string second;
    ASSERT_TRUE(waitFor("the question in the cloud", [&] {
        const auto ids = services->activities.questionIds();
        second = ids.size() > 1 ? ids.back() : std::string();
        return !second.empty();
    }));
    const auto question = services->activities.question(second);
    EXPECT_TRUE(question && question->imageReceived) << "the question came without its screenshot";
    // The picture is the second screen's, not the whole display.
    const QImage sent = QImage::fromData(QByteArray::fromStdString(services->activities.lastImage()), "JPEG");
    EXPECT_EQ(sent.size(), kSecondScreen.size());
    screenshot("05-selected");
    ASSERT_TRUE(stopPoll(toolbar, second));
    EXPECT_EQ(services->activities.questionIds().size(), 2u);

    ASSERT_TRUE(endClass(toolbar, "06-end-class"));
}
