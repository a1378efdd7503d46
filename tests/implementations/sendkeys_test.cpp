// Slide keys: which key each operation posts, the capture chooser's hold and
// a desktop that cannot post keys, through a recording key poster.
#include "implementations/ICaptureChooser.h"
#include "implementations/ISendKeys.h"
#include "implementations/SendKeysCrossPlatform.h"
#include "implementations/SendKeysMacOSX.h"
#include "platforms/X11KeyEventPoster.h"

#include "support/LogCapture.h"
#include "support/RecordingKeyEventPoster.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>

namespace {

using KeyEvents = QList<std::pair<int, bool>>;

class SendKeysChooser : public ICaptureChooser
{
public:
    bool selectionRunning() const override { return running; }
    bool running = false;
};

struct SendKeysRow
{
    const char *name;
    void (ISendKeys::*operation)();
    int keyCode;
};

const SendKeysRow sendKeysRows[] = {
    {"sendLeft", &ISendKeys::sendLeft, 123},
    {"sendRight", &ISendKeys::sendRight, 124},
    {"sendPageUp", &ISendKeys::sendPageUp, 116},
    {"sendPageDown", &ISendKeys::sendPageDown, 121},
};

} // namespace

TEST(SendKeys, EachOperationPostsItsKeyDownThenUp)
{
    RecordingKeyEventPoster poster;
    SendKeysChooser chooser;
    // Through the factory, as the main window builds it: the process's poster.
    std::unique_ptr<ISendKeys> sender(SendKeysCrossPlatform(&chooser).factory());
    ASSERT_NE(dynamic_cast<SendKeysMacOSX *>(sender.get()), nullptr);
    EXPECT_EQ(sender->parent(), nullptr);

    for (const SendKeysRow &row : sendKeysRows) {
        SCOPED_TRACE(row.name);
        poster.events.clear();
        (sender.get()->*row.operation)();
        EXPECT_EQ(poster.events, (KeyEvents{{row.keyCode, true}, {row.keyCode, false}}));
    }
}

TEST(SendKeys, NothingIsPostedWhileTheChooserSelectionRuns)
{
    RecordingKeyEventPoster poster;
    SendKeysChooser chooser;
    SendKeysMacOSX sender(&chooser, &poster);

    chooser.running = true;
    for (const SendKeysRow &row : sendKeysRows)
        (sender.*row.operation)();
    EXPECT_EQ(poster.attempts, 0);

    // pressAndRealease does not ask the chooser.
    sender.pressAndRealease(36);
    EXPECT_EQ(poster.events, (KeyEvents{{36, true}, {36, false}}));

    chooser.running = false;
    poster.events.clear();
    sender.sendPageDown();
    EXPECT_EQ(poster.events, (KeyEvents{{121, true}, {121, false}}));
}

TEST(SendKeys, WithoutAChooserKeysArePosted)
{
    RecordingKeyEventPoster poster;
    SendKeysMacOSX sender(nullptr, &poster);
    sender.sendRight();
    EXPECT_EQ(poster.events, (KeyEvents{{124, true}, {124, false}}));
}

// A poster whose press or release fails, as a flush that breaks mid-way
// does: the press may have reached the desktop all the same.
class SendKeysFailingPoster : public IKeyEventPoster
{
public:
    SendKeysFailingPoster() { IKeyEventPoster::setSingleton(this); }
    ~SendKeysFailingPoster() override { IKeyEventPoster::setSingleton(nullptr); }
    bool postKeyEvent(int keyCode, bool down) override
    {
        attempts.append({keyCode, down});
        return down ? pressWorks : releaseWorks;
    }
    bool pressWorks = true;
    bool releaseWorks = true;
    KeyEvents attempts;
};

// Whatever happened to the press, the release is sent, so no key is left
// held down; a failure of either is reported.
TEST(SendKeys, TheReleaseIsSentWhateverHappenedToThePress)
{
    const struct
    {
        const char *name;
        bool pressWorks;
        bool releaseWorks;
    } cases[] = {
        {"press fails", false, true},
        {"release fails", true, false},
        {"both fail (no key posting here)", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        SendKeysFailingPoster poster;
        poster.pressWorks = c.pressWorks;
        poster.releaseWorks = c.releaseWorks;
        SendKeysMacOSX sender(nullptr, &poster);
        LogCapture log(LogCapture::Warnings);
        sender.sendPageUp();
        EXPECT_EQ(poster.attempts, (KeyEvents{{116, true}, {116, false}}));
        EXPECT_TRUE(log.anyContains(QStringLiteral("Key press not posted"))) << log.lines().join('\n').toStdString();
    }
}

TEST(SendKeys, BaseOperationsOnlyLogTheirName)
{
    RecordingKeyEventPoster poster;
    // Overrides sendLeft only; the others fall back to the base.
    class LeftOnly : public ISendKeys
    {
    public:
        void sendLeft() override { ++lefts; }
        int lefts = 0;
    } sender;

    for (const SendKeysRow &row : sendKeysRows) {
        SCOPED_TRACE(row.name);
        LogCapture log;
        (sender.*row.operation)();
        if (row.operation == &ISendKeys::sendLeft)
            EXPECT_TRUE(log.lines().isEmpty());
        else
            EXPECT_EQ(log.lines(), QStringList{QString::fromUtf8(row.name)});
    }
    EXPECT_EQ(sender.lefts, 1);
    EXPECT_EQ(poster.attempts, 0);
}

TEST(SendKeys, X11PosterWithoutADisplayPostsNothing)
{
    X11KeyEventPoster poster{QByteArray()};
    EXPECT_FALSE(poster.keyPostingAvailable());
    EXPECT_FALSE(poster.postKeyEvent(IKeyEventPoster::KEY_PAGE_DOWN, true));

    // Only the four slide keys have a key symbol.
    EXPECT_EQ(X11KeyEventPoster::keysymForKeyCode(123), 0xff51u);
    EXPECT_EQ(X11KeyEventPoster::keysymForKeyCode(124), 0xff53u);
    EXPECT_EQ(X11KeyEventPoster::keysymForKeyCode(116), 0xff55u);
    EXPECT_EQ(X11KeyEventPoster::keysymForKeyCode(121), 0xff56u);
    EXPECT_EQ(X11KeyEventPoster::keysymForKeyCode(36), 0u);
}
