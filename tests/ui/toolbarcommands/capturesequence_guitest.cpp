// The toolbar's capture sequence driven through a scripted screenshot
// service and a recording host: the order of its steps, the source it grabs,
// the one retry, the queue's single latest picture, the quiz's synchronous
// run, the refusal of a second capture, and the static helpers (question
// record, quiz preparation, dump of the queue).
#include "ui/toolbar/ToolbarCaptureSequence.h"

#include "data/clsQuestionResults.h"
#include "implementations/screenshot/IScreenshot.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"
#include "ui/toolbar/ToolbarCaptureSource.h"
#include "util/VellDebugOutput.h"
#include "util/clsScreenShotQueue.h"
#include "util/clsUPixmap.h"
#include "util/globalAccessibility.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWidget>

#include <deque>
#include <memory>
#include <vector>

namespace {

// Grabs answered from a script: each grab takes the next result (true with
// a picture of the given width, or false/null), the last one repeats.
class CaptureSequenceScreenshots : public IScreenshot
{
public:
    // The reported result and the picture are scripted separately, so a grab can report failure
    // and still deliver a picture, as {false, 300} does.
    struct Result
    {
        bool ok;
        int width; // 0: null picture
    };
    bool takeScreenshot(QWidget *window, QPixmap &picture) override
    {
        calls << QStringLiteral("toolbar screen");
        windows << window;
        return answer(picture);
    }
    void takeScreenshotOnStartFromStoredData(QWidget *) override {}
    bool takeScreenShotOfScreen(QScreen *screen, QPixmap &picture) override
    {
        calls << QStringLiteral("screen ") + (screen ? screen->name() : QString());
        return answer(picture);
    }
    bool answer(QPixmap &picture)
    {
        // The entry is copied because pop_front() would invalidate a reference to it. The script
        // must never be empty; its last entry stays, so {false, 0}, {true, 400} fails once and
        // then succeeds on every later grab.
        const Result r = script.front();
        if (script.size() > 1)
            script.pop_front();
        // A set image replaces the scripted width, but the returned flag still comes from the
        // script. With width 0 and no image the caller's picture is left untouched, so a null one
        // stays null.
        if (!screen.isNull()) {
            picture = QPixmap::fromImage(screen);
        } else if (r.width > 0) {
            // The height is half the width, so the default 400 gives a 400 x 200 picture.
            picture = QPixmap(r.width, r.width / 2);
            picture.fill(Qt::darkBlue);
        }
        return r.ok;
    }
    // With `later` set, a background grab answers only at deliver(), as the
    // display's own answer comes while the GUI thread goes on.
    void grabInBackground(QScreen *screen, QWidget *window, QObject *context, Grabbed done) override
    {
        if (!later) {
            IScreenshot::grabInBackground(screen, window, context, std::move(done));
            return;
        }
        // The screen and window are held as plain pointers and must live until deliver(). There is
        // one slot: a second request before delivery would replace the first, whose callback would
        // then never run.
        pending = [this, screen, window, done = std::move(done)] {
            QPixmap picture;
            const bool ok = screen ? takeScreenShotOfScreen(screen, picture) : takeScreenshot(window, picture);
            done(ok, picture);
        };
    }
    void deliver()
    {
        // The callback is moved out and the slot cleared before it runs, since it may lead to
        // another grab that fills the slot again; clearing afterwards would lose that request.
        // Calling this with nothing pending would throw std::bad_function_call.
        const auto grabbed = std::move(pending);
        pending = nullptr;
        grabbed();
    }
    bool later = false;
    std::function<void()> pending;
    std::deque<Result> script{{true, 400}};
    // When set, what every successful grab shows instead.
    QImage screen;
    QStringList calls;
    QList<QWidget *> windows;
};

// Records the host calls as text in one list, so a test can compare their order in a single check.
// Flags formatted with arg() appear as 0 or 1, for example "list update 0" for a poll.
class CaptureSequenceHost : public IToolbarCaptureHost
{
public:
    QWidget *captureWindow() override { return &toolbar; }
    bool selectCaptureScreenFeatureFlag() override { return selectFlag; }
    QPixmap captureApplicationWindow(quint32 windowId) override
    {
        // Window grabs go through the host and not the screenshot service, so they show up in
        // these steps and not in the service's calls.
        steps << QStringLiteral("window %1").arg(windowId);
        QPixmap picture;
        if (windowPictureWidth > 0) {
            picture = QPixmap(windowPictureWidth, 300);
            picture.fill(Qt::darkRed);
        }
        return picture;
    }
    // Kept out of the steps, so the exact step lists in the tests don't contain it.
    void captureKindChanged(bool isQuizzing) override { kinds << isQuizzing; }
    void hideWindowsBeforeCapture() override
    {
        steps << QStringLiteral("hide windows");
        // Sampled during the call, because by the end of a capture the toolbar is visible again
        // and its state at this moment could no longer be seen.
        toolbarVisibleAtHide = toolbar.isVisible();
    }
    void showWindowsAfterCapture() override { steps << QStringLiteral("show windows"); }
    void updateFocusFrame() override { steps << QStringLiteral("focus frame"); }
    void addPollQuestion(const clsUPixmap &picture) override
    {
        steps << QStringLiteral("question");
        questionIds << picture.m_id;
        // makePollQuestion returns a record without a parent, so the host takes ownership here and
        // the records live as long as the host.
        records.emplace_back(ToolbarCaptureSequence::makePollQuestion(picture, CaptureQuestionSettings{}));
    }
    void prepareQuizQuestions(bool setType) override { steps << QStringLiteral("quiz questions %1").arg(setType); }
    void passQuestionListUpdate(bool isQuizzing) override
    {
        steps << QStringLiteral("list update %1").arg(isQuizzing);
        toolbarVisibleAtUpdate = toolbar.isVisible();
    }
    void showScreenShotIndicatorDlg(const QPixmap &picture) override
    {
        steps << QStringLiteral("indicator %1").arg(picture.isNull() ? "null" : "picture");
    }
    void continuePollingByType() override { steps << QStringLiteral("continue"); }

    QWidget toolbar;
    bool selectFlag = true;
    int windowPictureWidth = 600;
    QStringList steps;
    QStringList questionIds;
    QList<bool> kinds; // captureKindChanged, in order
    std::vector<std::unique_ptr<clsQuestionResults>> records;
    // Both flags start at the opposite of what the poll test expects, so a host call that never
    // came fails the test as well.
    bool toolbarVisibleAtHide = true;
    bool toolbarVisibleAtUpdate = false;
};

class CaptureSequenceTest : public ::testing::Test
{
protected:
    CaptureSequenceTest()
        : source(nullptr, nullptr, nullptr, {})
        , sequence(&host, &screenshots, &queue, &source)
    {
        // These delays are static and shared by the whole process. The saved members are
        // initialised before this body runs, so they hold the earlier values for the destructor to
        // restore.
        VellDebugOutput::g_preScreenCaptureDelayMS = 0;
        VellDebugOutput::g_preScreenCaptureDelayForScreenSelectionMS = 0;
        sequence.setRetryDelayMs(1);
        host.toolbar.resize(200, 60);
        host.toolbar.show();
    }
    ~CaptureSequenceTest() override
    {
        VellDebugOutput::g_preScreenCaptureDelayMS = m_savedDelay;
        VellDebugOutput::g_preScreenCaptureDelayForScreenSelectionMS = m_savedChooserDelay;
        // Reset here and not at the end of the test that sets it, so the mode is cleared even when
        // an ASSERT leaves that test early.
        globalAccessibility = false;
    }

    // Runs a poll capture to its end; the id it returned.
    QString pollCapture()
    {
        // The steps pile up over several captures, so an earlier "continue" must not end the wait:
        // with one already recorded, this waits for the second.
        const int before = int(host.steps.count(QStringLiteral("continue")));
        const QString id = sequence.start(false);
        EXPECT_TRUE(waitUntil([&] { return host.steps.count(QStringLiteral("continue")) > before; }));
        return id;
    }

    const int m_savedDelay = VellDebugOutput::g_preScreenCaptureDelayMS;
    const int m_savedChooserDelay = VellDebugOutput::g_preScreenCaptureDelayForScreenSelectionMS;
    CaptureSequenceScreenshots screenshots;
    CaptureSequenceHost host;
    clsScreenShotQueue queue;
    ToolbarCaptureSource source;
    // Declared last because it holds pointers to the members above: it is destroyed first, while
    // the host, service, queue and source still exist.
    ToolbarCaptureSequence sequence;
};

TEST_F(CaptureSequenceTest, PollCaptureHidesGrabsQueuesRecordsAndComesBackInOrder)
{
    const QString id = sequence.start(false);
    // 36 characters is the length of a UUID in text form without braces: 32 hex digits and four
    // hyphens. With braces it would be 38.
    EXPECT_EQ(id.size(), 36);
    EXPECT_FALSE(id.contains('{'));
    EXPECT_TRUE(sequence.inProgress());
    EXPECT_TRUE(host.steps.isEmpty()) << "the pre-capture step waits for the next idle turn";
    ASSERT_TRUE(waitUntil([&] { return host.steps.contains("continue"); }));

    // The exact order matters: the question is recorded while the windows are still hidden, and
    // they come back before the results list and the indicator are updated.
    EXPECT_EQ(host.steps, (QStringList{"hide windows", "question", "show windows", "list update 0", "indicator picture",
                                       "continue"}));
    EXPECT_FALSE(host.toolbarVisibleAtHide) << "the toolbar hides before its windows";
    EXPECT_TRUE(host.toolbarVisibleAtUpdate) << "and is back before the results windows hear of it";
    EXPECT_EQ(screenshots.calls, QStringList{"toolbar screen"});
    EXPECT_EQ(screenshots.windows.value(0), &host.toolbar);

    ASSERT_EQ(queue.m_queue.size(), 1);
    EXPECT_EQ(queue.m_queue.first().m_id, id);
    EXPECT_EQ(host.questionIds, QStringList{id});
    EXPECT_EQ(host.kinds, QList<bool>{false}) << "the grab tells the toolbar a poll runs";
    EXPECT_TRUE(sequence.captureId().isEmpty());
    EXPECT_FALSE(sequence.inProgress());
}

// A class keeps every poll's record to its end: the record keeps its capture
// as an image file, not as the screen's pixels, and gives the same pixels back.
TEST_F(CaptureSequenceTest, APollsRecordKeepsItsCaptureAsAPngFileOfTheSamePixels)
{
    QImage screen(3840, 2160, QImage::Format_RGB32);
    screen.fill(Qt::white);
    {
        // The scope ends the painter before the image is copied and compared, since a QImage
        // should not be shared while it is being painted on.
        QPainter painter(&screen);
        painter.fillRect(100, 100, 1200, 300, Qt::darkBlue);
        painter.fillRect(2000, 1500, 41, 37, Qt::red);
    }
    screenshots.screen = screen;
    pollCapture();
    ASSERT_EQ(host.records.size(), 1u);
    const clsQuestionResults &record = *host.records.front();
    EXPECT_EQ(record.getFullImageSize(), QSize(3840, 2160));
    // QImage's == also compares the pixel format, and the picture may come back in another one,
    // hence the conversion. No wait comes first, so the record has to give the right pixels even
    // if encoding hasn't finished.
    EXPECT_EQ(record.m_image.toImage().convertToFormat(screen.format()), screen) << "while it is encoded";

    // The encoding runs on the global thread pool; without this wait, encoded() could be read
    // before the PNG data is there.
    QThreadPool::globalInstance()->waitForDone();
    const QByteArray kept = record.m_image.encoded();
    EXPECT_TRUE(kept.startsWith("\x89PNG\r\n\x1a\n")) << "kept as " << kept.left(8).toHex().toStdString();
    // At 4 bytes a pixel the raw screen takes 3840 x 2160 x 4 = 33,177,600 bytes, so the file must
    // stay under 331,776.
    EXPECT_LT(kept.size(), screen.sizeInBytes() / 100);
    EXPECT_EQ(record.m_image.toImage().convertToFormat(screen.format()), screen) << "once encoded";
    EXPECT_EQ(record.getFullImageSize(), QSize(3840, 2160));
}

TEST_F(CaptureSequenceTest, GrabsTheChosenScreenOrWindowOnlyWhileChoosingIsOn)
{
    QScreen *primary = QGuiApplication::primaryScreen();
    const struct
    {
        const char *what;
        bool flag;
        bool screen;
        quint32 window;
        QString expectedCall;
        // Screen pictures keep their scripted 400 pixels, although that is below the minimum
        // width; just the host's 600-pixel window picture is widened to 750.
        int queuedWidth;
    } cases[] = {
        {"nothing chosen", true, false, 0, "toolbar screen", 400},
        {"chosen screen", true, true, 0, "screen " + primary->name(), 400},
        {"screen wins over window", true, true, 42, "screen " + primary->name(), 400},
        {"narrow window widened", true, false, 42, "window 42", 750},
        {"choosing off", false, true, 42, "toolbar screen", 400},
    };
    for (const auto &c : cases) {
        screenshots.calls.clear();
        host.steps.clear();
        source.setSelectedScreen(c.screen ? primary : nullptr);
        source.setSelectedWindowId(c.window);
        host.selectFlag = c.flag;
        pollCapture();
        // A screen grab is found in the service's calls, a window grab in the host's steps, which
        // serve as the fallback value. The pattern needs a digit after "window ", so "hide
        // windows" and "show windows" don't match.
        const QString call =
            screenshots.calls.value(0, host.steps.filter(QRegularExpression(QStringLiteral("^window \\d"))).value(0));
        EXPECT_EQ(call, c.expectedCall) << c.what;
        ASSERT_EQ(queue.m_queue.size(), 1) << c.what;
        EXPECT_EQ(queue.m_queue.first().width(), c.queuedWidth) << c.what;
        EXPECT_EQ(host.steps.contains("indicator picture"), c.flag) << c.what << ": indicator only while choosing";
    }
    // A 600 x 300 window keeps its aspect ratio at 750 wide.
    source.setSelectedScreen(nullptr);
    // Window 42 is still selected from the last case, so clearing the screen and turning choosing
    // back on is enough to grab it. Scaling by 750 / 600 = 1.25 turns the height of 300 into 375.
    host.selectFlag = true;
    pollCapture();
    EXPECT_EQ(queue.m_queue.first().size(), QSize(750, 375));
}

TEST_F(CaptureSequenceTest, AFailedGrabIsRetriedOnceWithTheToolbarStillHidden)
{
    const struct
    {
        const char *what;
        // The first grab fails in both cases. After the second, the picture itself decides:
        // {false, 300} is queued despite its report, {false, 0} is not.
        CaptureSequenceScreenshots::Result second;
        bool queued;
    } cases[] = {
        {"second grab gives a picture, its report ignored", {false, 300}, true},
        {"second grab gives nothing", {false, 0}, false},
    };
    for (const auto &c : cases) {
        queue.clearQueue();
        host.steps.clear();
        host.questionIds.clear();
        screenshots.script = {{false, 0}, c.second};
        // A minute is long enough that the timer can't run the second grab before the checks in
        // between; the test then triggers it by calling captureAgain() itself.
        sequence.setRetryDelayMs(60000);
        LogCapture log(LogCapture::Typed);
        const QString id = sequence.start(false);
        // The script shrinks from two entries to one when the first grab takes its answer, which
        // marks the moment between the two attempts.
        ASSERT_TRUE(waitUntil([&] { return screenshots.script.size() == 1; }));
        // Between the attempts: hidden, the capture open.
        EXPECT_FALSE(host.toolbar.isVisible()) << c.what;
        EXPECT_TRUE(sequence.inProgress()) << c.what;
        EXPECT_EQ(host.steps, QStringList{"hide windows"}) << c.what;

        sequence.captureAgain(); // what the retry timer runs
        // Checked without waiting: the service answers at once here, so the capture has run to its
        // end when captureAgain() returns.
        EXPECT_EQ(queue.m_queue.size(), c.queued ? 1 : 0) << c.what;
        EXPECT_EQ(host.steps.contains("question"), c.queued) << c.what;
        EXPECT_EQ(log.has("critical captureCurrentScreen: grabWindow returned NULL"), !c.queued) << c.what;
        EXPECT_TRUE(host.steps.endsWith("continue")) << c.what << ": the poll goes on";
        // A capture that gave no picture still goes through the closing steps, with a null picture
        // for the indicator, so the toolbar returns and polling isn't left hanging.
        EXPECT_TRUE(host.steps.contains(c.queued ? "indicator picture" : "indicator null")) << c.what;
        EXPECT_TRUE(host.toolbar.isVisible()) << c.what;
        EXPECT_FALSE(sequence.inProgress()) << c.what;
        if (c.queued) {
            EXPECT_EQ(queue.m_queue.first().m_id, id) << c.what;
        }
    }
}

TEST_F(CaptureSequenceTest, TheRetryTimerRunsTheSecondGrab)
{
    // Unlike the test above, this one leaves the second grab to the fixture's 1 ms retry timer;
    // pollCapture() returns with "continue" recorded only if that timer fired.
    screenshots.script = {{false, 0}, {false, 300}};
    pollCapture();
    EXPECT_EQ(screenshots.calls.size(), 2);
    EXPECT_EQ(queue.m_queue.size(), 1);
}

TEST_F(CaptureSequenceTest, TheQueueHoldsOnlyTheLatestPicture)
{
    const QString first = pollCapture();
    const QString second = pollCapture();
    EXPECT_NE(first, second);
    // The first picture was never taken out by anyone, so a size of 1 shows that the second
    // capture replaced it.
    ASSERT_EQ(queue.m_queue.size(), 1);
    EXPECT_EQ(queue.m_queue.first().m_id, second);
    EXPECT_EQ(host.questionIds, (QStringList{first, second})) << "each capture still records its question";
}

TEST_F(CaptureSequenceTest, AQuizRunsAtOnceWithoutGrabbingOrHiding)
{
    const QString id = sequence.start(true);
    // No wait is needed, as a quiz has finished when start() returns. It yields no id because no
    // picture is taken, and isQuizzingCapture() stays true afterwards.
    EXPECT_TRUE(id.isEmpty());
    EXPECT_FALSE(sequence.inProgress());
    EXPECT_EQ(host.steps, (QStringList{"quiz questions 0", "list update 1"}));
    EXPECT_TRUE(screenshots.calls.isEmpty());
    EXPECT_TRUE(queue.m_queue.isEmpty());
    EXPECT_TRUE(host.toolbar.isVisible());
    EXPECT_TRUE(sequence.isQuizzingCapture());
    EXPECT_EQ(host.kinds, QList<bool>{true}) << "the toolbar hears that a quiz runs";
}

TEST_F(CaptureSequenceTest, ASecondStartWhileCapturingIsRefusedWithoutBlocking)
{
    LogCapture log(LogCapture::Warnings);
    const QString id = sequence.start(false);
    // An empty id is how a refusal is told to the caller, for a poll and a quiz alike. The running
    // capture keeps its own id, which is the one queued below.
    EXPECT_TRUE(sequence.start(false).isEmpty());
    EXPECT_TRUE(sequence.start(true).isEmpty());
    EXPECT_TRUE(log.anyContains("a capture is already in progress"));
    ASSERT_TRUE(waitUntil([&] { return host.steps.contains("continue"); }));
    EXPECT_EQ(host.steps.count("continue"), 1);
    EXPECT_EQ(queue.m_queue.first().m_id, id);
    EXPECT_FALSE(pollCapture().isEmpty()) << "free again afterwards";
}

// The screen's pixels come from the display while the GUI thread goes on:
// until they are in, the toolbar stays hidden, nothing is recorded and a
// second start is refused; then the capture ends as a grab at once does.
TEST_F(CaptureSequenceTest, WhileTheScreenIsGrabbedTheToolbarStaysHiddenAndTheCaptureOpen)
{
    screenshots.later = true;
    const QString id = sequence.start(false);
    ASSERT_TRUE(waitUntil([&] { return bool(screenshots.pending); }));
    // Gives any step that wrongly doesn't wait for the picture a chance to run, so the unchanged
    // step list below means something.
    QCoreApplication::processEvents();
    EXPECT_EQ(host.steps, QStringList{"hide windows"});
    EXPECT_FALSE(host.toolbar.isVisible());
    EXPECT_TRUE(queue.m_queue.isEmpty());
    EXPECT_TRUE(sequence.inProgress());
    EXPECT_TRUE(sequence.start(false).isEmpty()) << "a second start while the screen is out";

    // Runs the stored callback directly, so the whole rest of the capture has happened when this
    // returns.
    screenshots.deliver();
    EXPECT_EQ(host.steps, (QStringList{"hide windows", "question", "show windows", "list update 0", "indicator picture",
                                       "continue"}));
    EXPECT_TRUE(host.toolbar.isVisible());
    ASSERT_EQ(queue.m_queue.size(), 1);
    EXPECT_EQ(queue.m_queue.first().m_id, id);
    EXPECT_FALSE(sequence.inProgress());

    // A failed grab's retry waits for its own answer too.
    screenshots.script = {{false, 0}, {true, 400}};
    host.steps.clear();
    // Choosing a screen sends the background grab through the other branch,
    // takeScreenShotOfScreen, for both the first attempt and the retry.
    source.setSelectedScreen(QGuiApplication::primaryScreen());
    const QString retried = sequence.start(false);
    ASSERT_TRUE(waitUntil([&] { return bool(screenshots.pending); }));
    screenshots.deliver();
    // deliver() emptied the slot, so a filled one can only be the retry's new request. The failed
    // first answer must not have recorded anything yet.
    ASSERT_TRUE(waitUntil([&] { return bool(screenshots.pending); })) << "no retry asked for";
    EXPECT_EQ(host.steps, QStringList{"hide windows"});
    screenshots.deliver();
    EXPECT_TRUE(host.steps.contains("continue"));
    EXPECT_EQ(host.questionIds.last(), retried);
}

TEST_F(CaptureSequenceTest, OnlyTheCaptureRightAfterTheChooserTakesTheLongerDelay)
{
    // The chooser's delay is made the short one here, the usual one never
    // ends within the test: which one a capture waits shows which it took.
    VellDebugOutput::g_preScreenCaptureDelayForScreenSelectionMS = 0;
    VellDebugOutput::g_preScreenCaptureDelayMS = 3600000;
    // A source of its own, since the fixture's sequence is bound to the other one. The sequence
    // below is on the heap so that the test can destroy it while its hour-long delay is still
    // running.
    ToolbarCaptureSource chooserShown(nullptr, nullptr, nullptr, {});
    chooserShown.runChooser(); // without a chooser it only marks itself shown
    ASSERT_TRUE(chooserShown.justShown());
    auto shortLived = std::make_unique<ToolbarCaptureSequence>(&host, &screenshots, &queue, &chooserShown);
    shortLived->start(false);
    ASSERT_TRUE(waitUntil([&] { return host.steps.contains("continue"); }));
    // The first capture uses up the mark, which is why the second one falls back to the usual
    // delay.
    EXPECT_FALSE(chooserShown.justShown());

    host.steps.clear();
    shortLived->start(false);
    ASSERT_TRUE(waitUntil([&] { return host.steps.contains("hide windows"); }));
    QCoreApplication::processEvents();
    EXPECT_FALSE(host.steps.contains("continue")) << "the next capture waits the usual delay";
    shortLived.reset(); // its pending timer goes with it
}

TEST_F(CaptureSequenceTest, AccessibilityModeActivatesTheToolbarAndUpdatesTheFocusFrameLater)
{
    globalAccessibility = true;
    // Hidden by hand because postCapture() is called on its own, with no capture before it;
    // otherwise the toolbar would be visible already and the check below would prove nothing.
    host.toolbar.hide();
    sequence.postCapture(false);
    EXPECT_TRUE(host.toolbar.isVisible());
    EXPECT_FALSE(host.steps.contains("focus frame")) << "on a later turn";
    ASSERT_TRUE(waitUntil([&] { return host.steps.contains("focus frame"); }));
}

TEST(CaptureSequenceHelpersTest, ScaleToMinimumWidth)
{
    const struct
    {
        QSize in;
        // Narrower pictures grow to 750 with their aspect ratio kept: 600 x 400 becomes 750 x 500,
        // and 749 x 100 stays 100 high after rounding. From 750 upwards the size is unchanged, and
        // a null picture stays null.
        QSize out;
    } cases[] = {{{600, 400}, {750, 500}},
                 {{749, 100}, {750, 100}},
                 {{750, 300}, {750, 300}},
                 {{1200, 800}, {1200, 800}},
                 {{0, 0}, {0, 0}}};
    for (const auto &c : cases) {
        QPixmap picture;
        if (!c.in.isEmpty())
            picture = QPixmap(c.in);
        ToolbarCaptureSequence::scaleToMinimumWidth(picture);
        EXPECT_EQ(picture.size(), c.out) << c.in.width();
    }
}

TEST(CaptureSequenceHelpersTest, PollQuestionTakesTheCurrentSettingsAndRuns)
{
    clsUPixmap picture(QPixmap(40, 20), QStringLiteral("img-1"));
    CaptureQuestionSettings settings{7, QStringLiteral("Warm-up"), true, true, 3, true};
    std::unique_ptr<clsQuestionResults> q(ToolbarCaptureSequence::makePollQuestion(picture, settings));
    // Without a parent the record belongs to the caller, which is why the result goes straight
    // into a unique_ptr.
    EXPECT_EQ(q->parent(), nullptr);
    EXPECT_EQ(q->m_questionName, "Warm-up");
    EXPECT_TRUE(q->m_isAnonymous);
    EXPECT_TRUE(q->m_isConfidenceRatingEnabled);
    EXPECT_EQ(q->getQuestionType(), 3);
    EXPECT_EQ(q->m_questionState, clsQuestionResults::STATE_RUNNING);
    EXPECT_EQ(q->m_shortAnswerCaseSensitivity, int(Qt::CaseSensitive));
    EXPECT_EQ(q->m_image.size(), QSize(40, 20));

    // An empty optional means "not set", which differs from false: the record's own default then
    // stays in place.
    settings.shortAnswerCaseSensitive.reset();
    std::unique_ptr<clsQuestionResults> e(ToolbarCaptureSequence::makePollQuestion(picture, settings));
    EXPECT_EQ(e->m_shortAnswerCaseSensitivity, int(Qt::CaseInsensitive)) << "left as the record makes it";
}

TEST(CaptureSequenceHelpersTest, QuizPreparationRunsEveryQuestionAndCountsOnFromOne)
{
    std::vector<std::unique_ptr<clsQuestionResults>> owned;
    // The raw pointers are a view of the records held in owned, which must outlive the list;
    // prepareQuizQuestions changes the records in place.
    QList<clsQuestionResults *> questions;
    for (int i = 0; i < 3; ++i) {
        owned.push_back(std::make_unique<clsQuestionResults>(clsUPixmap(), i + 1, true, QString()));
        owned.back()->m_isAnonymous = true;
        owned.back()->m_isConfidenceRatingEnabled = true;
        owned.back()->m_questionType = 2;
        owned.back()->m_activityId = QStringLiteral("old");
        questions << owned.back().get();
    }
    // The result is the number of questions plus one: three give 4, and the repeated call below
    // gives 4 again, not 7. An empty list gives 1.
    EXPECT_EQ(ToolbarCaptureSequence::prepareQuizQuestions(questions, QStringLiteral("act-9"), std::nullopt), 4);
    for (clsQuestionResults *q : questions) {
        EXPECT_EQ(q->m_activityId, "act-9");
        EXPECT_FALSE(q->m_isAnonymous);
        EXPECT_FALSE(q->m_isConfidenceRatingEnabled);
        EXPECT_EQ(q->getQuestionType(), 2) << "the type is kept on the first attempt";
        EXPECT_EQ(q->m_questionState, clsQuestionResults::STATE_RUNNING);
    }
    // Without a session the activity id stays; the retry sets the type.
    EXPECT_EQ(ToolbarCaptureSequence::prepareQuizQuestions(questions, std::nullopt, 5), 4);
    EXPECT_EQ(questions.first()->m_activityId, "act-9");
    EXPECT_EQ(questions.first()->getQuestionType(), 5);
    EXPECT_EQ(ToolbarCaptureSequence::prepareQuizQuestions({}, QStringLiteral("a"), std::nullopt), 1);
}

TEST(CaptureSequenceHelpersTest, DumpNumbersTheSavedFilesWithoutGaps)
{
    // Each part of the time is padded with zeros in the file name: 5 March 2024, 14:07:09 becomes
    // 20240305-140709.
    const QDateTime when(QDate(2024, 3, 5), QTime(14, 7, 9));
    const QString base = QStringLiteral("capture-20240305-140709");
    const auto good = [](const char *id) {
        QPixmap p(8, 8);
        p.fill(Qt::green);
        return clsUPixmap(p, QString::fromLatin1(id));
    };
    {
        QTemporaryDir dir;
        clsScreenShotQueue queue;
        LogCapture log(LogCapture::Warnings);
        EXPECT_EQ(ToolbarCaptureSequence::dumpCapturedScreens(&queue, when, dir.path()), 0);
        EXPECT_TRUE(log.has("No screens captured"));
        EXPECT_EQ(ToolbarCaptureSequence::dumpCapturedScreens(nullptr, when, dir.path()), 0);
    }
    {
        QTemporaryDir dir;
        clsScreenShotQueue queue;
        // The queue itself accepts several pictures; it is the capture sequence that keeps it down
        // to one. The null picture in the middle is reported by its position counted from 0, hence
        // "# 1", and takes no file number, so "b" is saved as 002.
        queue.enQueue(good("a"));
        queue.enQueue(clsUPixmap());
        queue.enQueue(good("b"));
        LogCapture log(LogCapture::Warnings);
        EXPECT_EQ(ToolbarCaptureSequence::dumpCapturedScreens(&queue, when, dir.path()), 2);
        EXPECT_TRUE(log.anyContains("Invalid image # 1"));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(base + "-001.png")));
        EXPECT_TRUE(QFileInfo::exists(dir.filePath(base + "-002.png")));
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(base + "-003.png")));
        // Dumping empties the queue, including the picture that could not be saved.
        EXPECT_TRUE(queue.m_queue.isEmpty());
        EXPECT_FALSE(QImage(dir.filePath(base + "-001.png")).isNull());
    }
    {
        // A folder holds the first file's name, so saving there fails; a
        // failure keeps the number, so the second picture tries 001 again
        // instead of being written as 002.
        QTemporaryDir dir;
        ASSERT_TRUE(QDir(dir.path()).mkdir(base + "-001.png"));
        clsScreenShotQueue queue;
        queue.enQueue(good("a"));
        queue.enQueue(good("b"));
        LogCapture log(LogCapture::Warnings);
        EXPECT_EQ(ToolbarCaptureSequence::dumpCapturedScreens(&queue, when, dir.path()), 0);
        // Two failures and no 002 file show that both pictures tried the same name. The return
        // value counts saved files, so it is 0.
        EXPECT_EQ(log.lines().count("Failed to save"), 2);
        EXPECT_FALSE(QFileInfo::exists(dir.filePath(base + "-002.png")));
    }
}

} // namespace
