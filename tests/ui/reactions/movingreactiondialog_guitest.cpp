// The floating reactions window with its QML view: bubbles rising one by one
// as the window grows upward, count changes in place, the clearing sequence,
// the seven-bubble limit, dragging, its remembered place, the emoji picture
// downloads, and the buttons and keys.

#include "ui/reactions/MovingReactionDialog.h"

#include "api/clsVellClassInfo.h"
#include "config/clsSettings.h"
#include "platforms/PMNotifier.h"
#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/NonActivatingPanel.h"
#include "support/TestToolbar.h"
#include "support/TestWait.h"
#include "MovingReactionFixture.h"
#include "ReactionsViewProbe.h"
#include "ui/reactions/StudentReactionsProcessor.h"
#include "ui/reactions/UnicodeImageProvider.h"
#include "ui/toolbar/IMainToolbarWindow.h"
#include "util/OutsideText.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QQuickItem>
#include <QQuickWidget>
#include <QScreen>
#include <QSignalSpy>
#include <QTimer>
#include <QUuid>
#include <QtTest/QTest>

#include <algorithm>
#include <memory>
#include <ostream>
#include <vector>

namespace {

// ---- Picture downloads without a network: each GET is answered from a
// script of bodies and failures, after a turn of the event loop.
class ScriptedImageReply : public QNetworkReply
{
public:
    // Passes for a finished GET: the request, address and operation are filled in and the device
    // is open for reading before anyone sees the reply.
    ScriptedImageReply(const QNetworkRequest &request, QByteArray body, bool fail, QString errorText)
        : m_body(std::move(body))
    {
        setRequest(request);
        setUrl(request.url());
        setOperation(QNetworkAccessManager::GetOperation);
        open(QIODevice::ReadOnly);
        // Even a zero timer fires only from the event loop, so the caller has the reply in hand
        // and its slots connected before the outcome is signalled.
        QTimer::singleShot(0, this, [this, fail, errorText] {
            if (fail) {
                setError(QNetworkReply::ContentNotFoundError, errorText);
                emit errorOccurred(QNetworkReply::ContentNotFoundError);
            }
            // Marked finished before the signal, so a slot that asks isFinished() gets true. A
            // failed reply also ends here, after its error signal, as Qt's own replies do.
            setFinished(true);
            emit finished();
        });
    }
    void abort() override {}
    // The base class may have read ahead into its own buffer, so what it holds is added to the
    // part of the body not yet handed out.
    qint64 bytesAvailable() const override { return m_body.size() - m_offset + QIODevice::bytesAvailable(); }

protected:
    // Copies at most what is left. With a body of 10 bytes and 8 already read, a request for 100
    // gives 2 and moves the offset to 10.
    qint64 readData(char *data, qint64 maxSize) override
    {
        const qint64 n = qMin<qint64>(maxSize, m_body.size() - m_offset);
        memcpy(data, m_body.constData() + m_offset, size_t(n));
        m_offset += n;
        return n;
    }

private:
    QByteArray m_body;
    qint64 m_offset = 0;
};

// Stands in for the real manager by overriding the one function its get() goes through. The answer
// function must be set before the first request, since calling an empty std::function throws.
class ScriptedImageNetwork : public QNetworkAccessManager
{
public:
    struct Answer
    {
        QByteArray body;
        bool fail = false;
        QString errorText = QStringLiteral("not found"); // of a failure, with the server's reason phrase
    };
    QList<QNetworkRequest> requests;
    std::function<Answer(int)> answer;

protected:
    QNetworkReply *createRequest(Operation, const QNetworkRequest &request, QIODevice *) override
    {
        // Asked before the request is recorded, so the list's size is this request's index: the
        // first download gets answer(0).
        const Answer a = answer(int(requests.size()));
        requests << request;
        // The reply has no parent, so destroying this manager does not delete it.
        return new ScriptedImageReply(request, a.body, a.fail, a.errorText);
    }
};

// A picture of one flat colour that tells which index it was made for: 0 gives #100000 and 6 gives
// #700000. Indexes above 14 would need a seventh hex digit and no longer make a valid colour.
QByteArray codeSvg(int i)
{
    return QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"25\" height=\"30\">"
                          "<rect width=\"25\" height=\"30\" fill=\"#%1\"/></svg>")
        .arg(0x100000 * (i + 1), 6, 16, QLatin1Char('0'))
        .toUtf8();
}

// The order matters: the download tests serve address i and codeSvg(i) for the code at index i,
// and the limit test expects the last code in slot 6.
const QStringList kSevenCodes = {"{1F44D}", "{1F44E}", "{1F600}", "{1F641}", "{1F44F}", "{23F8}", "{2753}"};

// The view is 60 high when empty, 191 with one bubble, and 75 more for each further one, so two
// bubbles make 266. The other height checks in these tests follow the same steps.
TEST_F(MovingReactionTest, BubblesRiseOneByOneWhileTheWindowGrowsUpward)
{
    dialog->display();
    // Taken before anything grows, since upward growth means that this edge stays where it is
    // while the top moves.
    const int bottom = dialog->geometry().bottom();
    QList<int> heights;
    // Records each height the view passes through, so the comparison below also fails on a step in
    // between or a repeated one.
    QObject::connect(root, &QQuickItem::heightChanged, [&] { heights << int(root->height()); });

    dialog->processStudentReactions({"{1F44D}", "{2753}"}, {"3", "1"});
    // The second bubble waits for the first one's entry.
    EXPECT_EQ(shown(), 1);
    EXPECT_TRUE(slot(0)->isVisible());
    EXPECT_FALSE(slot(1)->isVisible());
    // The second bubble counts as shown before its entry is over, so the count alone would be too
    // early for reading final sizes.
    ASSERT_TRUE(waitUntil([&] { return shown() == 2 && settled(); }));

    EXPECT_EQ(heights, (QList<int>{191, 266}));
    EXPECT_EQ(dialog->size(), QSize(66, 266));
    EXPECT_EQ(dialog->requiredHeight(), 266);
    EXPECT_EQ(dialog->geometry().bottom(), bottom);
    EXPECT_TRUE(item("clearRectangle")->isVisible());
    EXPECT_EQ(code(0), "{1F44D}");
    EXPECT_EQ(count(0), "3");
    EXPECT_EQ(code(1), "{2753}");
    EXPECT_EQ(count(1), "1");
    // The lower bubble sits below the higher one.
    EXPECT_GT(slot(0)->y(), slot(1)->y());

    // A count change updates its bubble in place.
    dialog->processStudentReactions({"{1F44D}"}, {"5"});
    // Read with no wait: a new count for a bubble already shown goes in directly and does not pass
    // through the entry queue.
    EXPECT_EQ(count(0), "5");
    EXPECT_EQ(count(1), "1");
    EXPECT_EQ(shown(), 2);
}

// A bubble whose picture has not come (no picture of its code anywhere yet)
// is not a blank white disc: a grey mark holds the picture's place; a bubble
// whose picture is there shows no mark.
TEST_F(MovingReactionTest, ABubbleWithoutItsPictureShowsWhereThePictureGoes)
{
    dialog->display();
    // The picture is judged by pixels read from the rendered view, so the window has to be on
    // screen first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog.get()));
    const QString unknown = QStringLiteral("{1F680}");
    // Only the second bubble's code gets a picture, which makes slot 0 the bubble without one and
    // slot 1 the bubble for comparison.
    UnicodeImageProvider::instance()->addSvg(QStringLiteral("{1F44D}"), codeSvg(0));
    dialog->processStudentReactions({unknown, QStringLiteral("{1F44D}")}, {"2", "1"});
    ASSERT_TRUE(waitUntil([&] { return shown() == 2 && settled(); }));

    // Grey pixels where the bubble's picture goes.
    const auto greyInPicturePlace = [&](int i) {
        // The grab is in device pixels while item geometry is in logical ones, hence the scale
        // below. On a display with a ratio of 2, the logical point (10, 20) is read at (20, 40).
        const QImage drawn = dialog->quickWidget()->grabFramebuffer();
        auto *place = slot(i)->findChild<QQuickItem *>(QStringLiteral("emojiImage"));
        if (!place)
            return -1;
        const qreal scale = drawn.width() / qreal(dialog->quickWidget()->width());
        const QRect area = place->mapRectToScene(QRectF(0, 0, place->width(), place->height())).toAlignedRect();
        int grey = 0;
        // One sample per logical pixel, so the count means the same on every display scale and the
        // limits 100 and 20 need no adjustment.
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const QColor c = drawn.pixelColor(int(x * scale), int(y * scale));
                // Each channel may differ from 0xE7, which is 231, by up to 4, so 227 to 235
                // counts as the grey of the mark. White, at 255, is well outside.
                if (qAbs(c.red() - 0xE7) <= 4 && qAbs(c.green() - 0xE7) <= 4 && qAbs(c.blue() - 0xE7) <= 4)
                    ++grey;
            }
        }
        return grey;
    };
    ASSERT_TRUE(waitUntil([&] {
        // For a QML Image, status 1 is Ready. Without this wait the mark might still rightly be
        // there when the pixels of slot 1 are read.
        return slot(1)->findChild<QQuickItem *>(QStringLiteral("emojiImage"))->property("status").toInt() == 1;
    }));
    EXPECT_GT(greyInPicturePlace(0), 100) << "the bubble without its picture is blank";
    // Not zero, because the area is rounded outwards to whole pixels and blended edges can come
    // close to the grey.
    EXPECT_LT(greyInPicturePlace(1), 20) << "the mark stays over a picture that has come";
}

TEST_F(MovingReactionTest, ClearingDropsTheBubblesThenEmptiesViewAndProcessor)
{
    auto *processor = StudentReactionsProcessor::instance();
    dialog->processStudentReactions({"{1F44D}", "{2753}"}, {"3", "1"});
    ASSERT_TRUE(waitUntil([&] { return shown() == 2 && settled(); }));

    dialog->processStudentReactions({}, {});
    EXPECT_TRUE(root->property("clearAnimationRunning").toBool());
    // Two bubbles stand at 266, and the view is 25 higher as soon as the clearing begins, before
    // any event is processed.
    EXPECT_EQ(int(root->height()), 266 + 25);
    // While clearing, a count change is ignored by the view and a new code
    // is dropped by it; the processor still takes both.
    dialog->processStudentReactions({"{1F44D}", "{1F44F}"}, {"9", "1"});
    EXPECT_EQ(count(0), "3");
    // The two codes from before plus {1F44F}; {1F44D} was known already, so its new count adds no
    // entry.
    EXPECT_EQ(processor->studentReactionsUnicodeList().size(), 3);

    ASSERT_TRUE(waitUntil([&] { return int(root->height()) == 60; }));
    EXPECT_EQ(dialog->height(), 60);
    EXPECT_EQ(shown(), 0);
    EXPECT_FALSE(slot(0)->isVisible());
    EXPECT_FALSE(slot(1)->isVisible());
    EXPECT_FALSE(item("clearRectangle")->isVisible());
    EXPECT_TRUE(processor->studentReactionsUnicodeList().isEmpty());
    // Waited for separately, since the height can reach 60 before the view reports that the
    // sequence is over.
    ASSERT_TRUE(waitUntil([&] { return !root->property("clearAnimationRunning").toBool(); }));

    // An empty batch with nothing shown changes nothing.
    QSignalSpy empty(processor, &StudentReactionsProcessor::emptyStudentReactionsReceived);
    dialog->processStudentReactions({}, {});
    // The processor still announces the empty batch; it is the view that does nothing with it when
    // no bubble is shown.
    EXPECT_EQ(empty.count(), 1);
    EXPECT_FALSE(root->property("clearAnimationRunning").toBool());
    EXPECT_EQ(int(root->height()), 60);

    // The code forgotten at the end of the clearing shows again when it comes back.
    dialog->processStudentReactions({"{1F44F}"}, {"2"});
    ASSERT_TRUE(waitUntil([&] { return shown() == 1 && settled(); }));
    EXPECT_EQ(code(0), "{1F44F}");
}

TEST_F(MovingReactionTest, AtMostSevenBubblesAndTheProcessorKeepsTheEighth)
{
    // Seven codes fill the slots and an eighth is added. The counts run from 1 to 8 to match, one
    // for each code.
    QStringList codes = kSevenCodes;
    codes << "{1F389}";
    dialog->processStudentReactions(codes, {"1", "2", "3", "4", "5", "6", "7", "8"});
    // settled() cannot be used here: it also wants an empty queue, and the eighth code stays in
    // it.
    ASSERT_TRUE(waitUntil([&] { return shown() == 7 && !repeater->property("isAnimating").toBool(); }));
    EXPECT_EQ(code(6), "{2753}");
    // The eighth was queued before the seventh slot filled: it stays queued.
    EXPECT_EQ(repeater->property("animationQueue").toList().size(), 1);
    // One bubble takes 191 and six more take 75 each: 191 + 450 = 641, the tallest the view gets.
    EXPECT_EQ(int(root->height()), 641);
    EXPECT_EQ(StudentReactionsProcessor::instance()->studentReactionsUnicodeList().size(), 8);
}

TEST_F(MovingReactionTest, FixedSizeModeKeepsFullHeightButReportsTheContent)
{
    // Set before the window is first shown, so its opening size and place already follow this
    // mode.
    root->setProperty("useTwoFixedSize", true);
    dialog->display();
    dialog->processStudentReactions({"{1F44D}", "{2753}"}, {"3", "1"});
    ASSERT_TRUE(waitUntil([&] { return shown() == 2 && settled(); }));
    EXPECT_EQ(int(root->height()), 641);
    // The height in use is reported apart from the item's own: two bubbles need 266 although the
    // item stays at 641.
    EXPECT_EQ(root->property("requiredHeight").toInt(), 266);
    EXPECT_EQ(dialog->requiredHeight(), 266);
    // Only the content has to lie on the screen, not the empty part above it.
    const QRect content(dialog->x(), dialog->geometry().bottom() - 266 + 1, 66, 266);
    EXPECT_TRUE(available().contains(content));
}

TEST_F(MovingReactionTest, FirstShowPlacesTheWindowInTheBottomRightCorner)
{
    dialog->display();
    ASSERT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->size(), QSize(66, 60));
    // Both edges are the last column inside their rect, so the difference is the number of free
    // columns between the window and the edge of the available area.
    EXPECT_EQ(available().right() - dialog->geometry().right(), 31);
    EXPECT_EQ(available().bottom() - dialog->geometry().bottom(), 31);
}

TEST_F(MovingReactionTest, PlaceIsSavedPerUserAndRestoredByItsBottomLeftCorner)
{
    dialog->display();
    dialog->handleMoveWindow(100, 200);
    dialog->stopDisplay();
    EXPECT_FALSE(dialog->isVisible());
    // The stored point is the left edge and the top plus the height: 200 + 60 = 260. Keeping the
    // bottom lets a window with another number of bubbles come back standing on the same spot.
    EXPECT_EQ(settings.getDirectValue(positionKey()).toPoint(), QPoint(100, 260));

    dialog->display();
    EXPECT_EQ(dialog->pos(), QPoint(100, 200));

    // A saved place half off every screen opens in the bottom-right corner.
    dialog->hide();
    // From this point only 21 of the window's 66 columns would lie within the primary screen's
    // available area.
    settings.setDirectValue(positionKey(), QPoint(available().right() - 20, available().bottom()));
    dialog->display();
    EXPECT_TRUE(available().contains(dialog->geometry()));
    // The window is moved in close to the edges, with a gap of at most 2, and does not get the 31
    // of a first show.
    EXPECT_LE(available().right() - dialog->geometry().right(), 2);
    EXPECT_LE(available().bottom() - dialog->geometry().bottom(), 2);
}

TEST_F(MovingReactionTest, WithoutAUserIdNothingIsSaved)
{
    // One window at a time: its view's engine owns the single picture provider.
    dialog.reset();
    // From here on the fixture's root and repeater point into the destroyed view, so item(),
    // slot() and shown() must not be used in this test.
    MovingReactionDialog anonymous(&settings);
    anonymous.onSetUserId(QString());
    anonymous.display();
    EXPECT_EQ(available().right() - anonymous.geometry().right(), 31);
    anonymous.handleMoveWindow(100, 200);
    EXPECT_FALSE(anonymous.saveRestorePosition(true));
    // With an empty id the per-user key would shrink to this bare prefix, so this is where a place
    // saved by mistake would turn up.
    EXPECT_FALSE(settings.getDirectValue(clsSettings::UI_REACTIONS_ANCHOR_POSITION).isValid());
    // Closing is the other moment at which a place is saved, so the key is checked once more after
    // it.
    anonymous.stopDisplay();
    EXPECT_FALSE(settings.getDirectValue(clsSettings::UI_REACTIONS_ANCHOR_POSITION).isValid());
}

TEST_F(MovingReactionTest, DragHoldsNewBubblesAndPullsTheContentBackOnScreen)
{
    dialog->display();
    QSignalSpy started(dialog.get(), &MovingReactionDialog::dragStarted);
    QSignalSpy finished(dialog.get(), &MovingReactionDialog::dragFinished);
    // A global point, fixed for the whole test; each later mouse position is given as an offset
    // from it.
    const QPoint grab = dialog->geometry().center();

    // Only the left button drags.
    sendMouse(QEvent::MouseButtonPress, grab, Qt::RightButton, Qt::RightButton);
    EXPECT_EQ(started.count(), 0);
    sendMouse(QEvent::MouseButtonRelease, grab, Qt::RightButton, Qt::NoButton);

    sendMouse(QEvent::MouseButtonPress, grab, Qt::LeftButton, Qt::LeftButton);
    EXPECT_EQ(started.count(), 1);
    // The flag is static and shared beyond this window, so a drag that failed to clear it would
    // hold up reactions elsewhere too.
    EXPECT_TRUE(clsVellClassInfo::m_pauseProcessingReactionsCountPusherEvent);

    // A batch during the drag waits.
    dialog->processStudentReactions({"{1F44D}"}, {"1"});
    EXPECT_EQ(shown(), 0);

    const QPoint start = dialog->pos();
    sendMouse(QEvent::MouseMove, grab + QPoint(-100, -50), Qt::NoButton, Qt::LeftButton);
    // The window follows the offset from the press and not from the last move, so the next move,
    // to +40, counts from the start position again.
    EXPECT_EQ(dialog->pos(), start + QPoint(-100, -50));
    // Past the right edge of the screen.
    sendMouse(QEvent::MouseMove, grab + QPoint(40, -50), Qt::NoButton, Qt::LeftButton);
    // The window opened 31 short of the right edge, so 40 to the right puts it 9 past the edge. It
    // is allowed there until the release.
    EXPECT_GT(dialog->geometry().right(), available().right());

    sendMouse(QEvent::MouseButtonRelease, grab + QPoint(40, -50), Qt::LeftButton, Qt::NoButton);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(clsVellClassInfo::m_pauseProcessingReactionsCountPusherEvent);
    EXPECT_FALSE(dialog->isDragging());
    EXPECT_TRUE(available().contains(dialog->geometry()));
    // The bubble held during the drag rises at the release; the window grows
    // upward from where the drag left its bottom edge.
    EXPECT_EQ(shown(), 1);
    // The empty window is 60 high, so its last row is its top + 59. The pull back on screen
    // changed only the horizontal place; the bottom is still where the drag left it.
    EXPECT_EQ(dialog->geometry().bottom(), start.y() - 50 + 59);
    ASSERT_TRUE(waitUntil([&] { return settled(); }));
    const QRect afterGrowth = dialog->geometry();
    EXPECT_EQ(afterGrowth.height(), 191);
    EXPECT_EQ(afterGrowth.bottom(), start.y() - 50 + 59);
    // Saved after the growth as well, again as top plus height, which is one more than bottom().
    EXPECT_EQ(settings.getDirectValue(positionKey()).toPoint(),
              QPoint(afterGrowth.left(), afterGrowth.top() + afterGrowth.height()));

    // Moves without a press are ignored.
    const QPoint settledPos = dialog->pos();
    // The event claims that the left button is held, but no press came before it, and the press is
    // what starts a drag.
    sendMouse(QEvent::MouseMove, grab + QPoint(-300, -300), Qt::NoButton, Qt::LeftButton);
    EXPECT_EQ(dialog->pos(), settledPos);
}

TEST_F(MovingReactionTest, PressOnTheAnchorDragsAndTheCloseButtonKeepsItsClick)
{
    dialog->display();
    QQuickWidget *view = dialog->quickWidget();
    QSignalSpy started(dialog.get(), &MovingReactionDialog::dragStarted);
    QSignalSpy finished(dialog.get(), &MovingReactionDialog::dragFinished);
    QSignalSpy okay(dialog.get(), &MovingReactionDialog::on_OkayClicked);

    // The left part of the anchor circle holds no control.
    const QPoint onAnchor(view->width() / 2 - 20, view->height() - 30);
    QTest::mousePress(view, Qt::LeftButton, {}, onAnchor);
    EXPECT_EQ(started.count(), 1);
    QTest::mouseRelease(view, Qt::LeftButton, {}, onAnchor);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_EQ(okay.count(), 0);

    // The close button's press starts no drag, so nothing is left paused.
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() - 8, view->height() - 8));
    EXPECT_EQ(okay.count(), 1);
    EXPECT_EQ(started.count(), 1);
    EXPECT_EQ(finished.count(), 1);
    EXPECT_FALSE(dialog->isDragging());
    EXPECT_FALSE(clsVellClassInfo::m_pauseProcessingReactionsCountPusherEvent);
}

// One configuration and what must come of it. Indexes count the rows of the configuration, which
// are also the order of the downloads.
struct DownloadCase
{
    const char *name;
    bool withUrls;
    int failAt;      // index of the failing download, -1 for none
    int emptyBodyAt; // index of a download with an empty body, -1 for none
    // A failure ends the run, so this is failAt + 1 in that case. An empty body does not end it
    // and the count stays at seven.
    int requests;
    QList<int> stored; // indexes whose picture reached the provider
    bool backupsLoaded;
};

// GoogleTest finds this by argument type and prints the name in its messages; without it the
// struct would be shown as raw bytes.
void PrintTo(const DownloadCase &c, std::ostream *os)
{
    *os << c.name;
}

class MovingReactionDownloads : public MovingReactionTest, public ::testing::WithParamInterface<DownloadCase>
{};

TEST_P(MovingReactionDownloads, PicturesAreFetchedOneByOneInConfigurationOrder)
{
    const DownloadCase &c = GetParam();
    ScriptedImageNetwork network;
    // The request index doubles as the row index, which holds because the rows are fetched one at
    // a time and in order.
    network.answer = [&](int i) {
        return ScriptedImageNetwork::Answer{i == c.emptyBodyAt ? QByteArray() : codeSvg(i), i == c.failAt};
    };
    dialog->setImageNetworkAccessManager(&network);
    UnicodeImageProvider *provider = UnicodeImageProvider::instance();
    // The provider belongs to the view's engine, so a new dialog starts with no backups loaded;
    // otherwise the wait further down could end at once.
    ASSERT_EQ(provider->backupCount(), 0);

    // Rows as the reactions client delivers them: periods, code, address.
    QList<QStringList> rows;
    for (int i = 0; i < kSevenCodes.size(); ++i) {
        QStringList row{"3000", "5000", kSevenCodes.at(i)};
        // Without addresses the row ends after the code, and the codes must still be taken from
        // it.
        if (c.withUrls)
            row << QStringLiteral("https://images.example.test/emoji/%1.svg").arg(i);
        rows << row;
    }
    dialog->setConfigRequestParameters(rows);
    EXPECT_EQ(dialog->emojiCodes(), kSevenCodes);

    if (c.backupsLoaded) {
        // The backups come in once the run of downloads is over, whether it succeeded or failed,
        // so reaching seven also means that no more requests will follow.
        ASSERT_TRUE(waitUntil([&] { return provider->backupCount() == 7; }));
    }
    EXPECT_EQ(network.requests.size(), c.requests);
    for (int i = 0; i < network.requests.size(); ++i) {
        EXPECT_EQ(network.requests.at(i).url(),
                  QUrl(QStringLiteral("https://images.example.test/emoji/%1.svg").arg(i)));
        EXPECT_EQ(network.requests.at(i).rawHeader("User-Agent"), QByteArray("Client-Tag"));
    }
    // Checked for each code in both directions: the stored ones must be there, and the failed,
    // empty or unrequested ones must not.
    for (int i = 0; i < kSevenCodes.size(); ++i)
        EXPECT_EQ(provider->hasDownloadedSvg(kSevenCodes.at(i)), c.stored.contains(i)) << i;
    if (!c.backupsLoaded) {
        EXPECT_EQ(provider->backupCount(), 0);
    }
    // The downloaded picture is the one served for its code.
    if (!c.stored.isEmpty()) {
        const int i = c.stored.first();
        const QImage image = provider->requestImage(kSevenCodes.at(i), nullptr, QSize());
        // The middle of the 25 by 30 picture, away from blended edges. The colour is worked out as
        // in codeSvg: for index 0 it is #100000.
        EXPECT_EQ(image.pixel(12, 15),
                  QColor(QStringLiteral("#%1").arg(0x100000 * (i + 1), 6, 16, QLatin1Char('0'))).rgba());
    }
}

// ThirdFails asks for indexes 0, 1 and 2, keeps 0 and 1, and stops. SecondEmpty goes through all
// seven and lacks just index 1. Both still load the backups, and NoUrl neither asks nor loads.
INSTANTIATE_TEST_SUITE_P(Configurations, MovingReactionDownloads,
                         ::testing::Values(DownloadCase{"AllSucceed", true, -1, -1, 7, {0, 1, 2, 3, 4, 5, 6}, true},
                                           DownloadCase{"ThirdFails", true, 2, -1, 3, {0, 1}, true},
                                           DownloadCase{"SecondEmpty", true, -1, 1, 7, {0, 2, 3, 4, 5, 6}, true},
                                           DownloadCase{"NoUrl", false, -1, -1, 0, {}, false}),
                         [](const ::testing::TestParamInfo<DownloadCase> &info) {
                             // Becomes part of the test's name, so each case name must be unique
                             // and made of letters, digits and underscores.
                             return std::string(info.param.name);
                         });

// The configuration's codes and addresses and a failed download's text come
// from the cloud: logged escaped, cut, and without the address's query.
TEST_F(MovingReactionTest, TheConfigurationAndAFailedDownloadReachTheLogEscapedAndCut)
{
    // An escape sequence, a bell and a line break followed by what looks like a new log entry,
    // then enough text to go far over the length limit.
    const QString hostile =
        QStringLiteral("\x1b[31mRED\a\r\nDebug: 01/01/2030 forged ") + QString(100000, QLatin1Char('x'));
    ScriptedImageNetwork network;
    network.answer = [&](int) {
        return ScriptedImageNetwork::Answer{QByteArray(), true, QStringLiteral("server replied: ") + hostile};
    };
    dialog->setImageNetworkAccessManager(&network);
    LogCapture log;
    dialog->setConfigRequestParameters(
        {{"3000", "5000", QStringLiteral("{1F44D}") + hostile,
          QStringLiteral("https://images.example.test/emoji/0.svg?Signature=sig-secret-1&n=") + hostile}});
    ASSERT_TRUE(waitUntil([&] { return log.anyContains(QStringLiteral("network request completed failed:")); }));

    const QStringList lines = log.lines();
    // The control characters must appear spelled out as visible text, in one piece with what
    // follows them, so the forged entry stays inside its line.
    EXPECT_GE(lines.filter(QStringLiteral("\\x1b[31mRED\\x07\\r\\nDebug: 01/01/2030 forged xxx")).size(), 3);
    for (const QString &line : lines) {
        // Used for failure messages only, and itself escaped and cut to 160, so a failing check
        // does not print the raw text.
        const std::string head = OutsideText::forLog(line, 160).toStdString();
        // The 200 on top leaves room for the log line's own words around the logged value.
        EXPECT_LE(line.size(), OutsideText::MAX_LOGGED_CHARS + 200) << head;
        // Everything below 0x20 and 0x7f is a control character, so a raw line break left inside
        // an entry is caught here as well.
        EXPECT_FALSE(std::any_of(line.cbegin(), line.cend(), [](QChar ch) {
            return ch.unicode() < 0x20 || ch.unicode() == 0x7f;
        })) << head;
        EXPECT_FALSE(line.contains(QStringLiteral("sig-secret-1"))) << head;
    }
}

TEST_F(MovingReactionTest, ViewButtonsReachTheToolbar)
{
    QSignalSpy okay(dialog.get(), &MovingReactionDialog::on_OkayClicked);
    // Emits the button's QML signal directly, which tests the wiring behind it without depending
    // on where the button is drawn.
    ASSERT_TRUE(QMetaObject::invokeMethod(item("circularCloseButton"), "clicked"));
    EXPECT_EQ(okay.count(), 1);
    EXPECT_EQ(toolbar.callNames(), QStringList{"changeToolsMenuReactionSettingToOff"});

    // Clear asks the toolbar for its reactions client; without one nothing is sent.
    dialog->processStudentReactions({"{1F44D}"}, {"1"});
    // There has to be a bubble on screen, or the check that a failed clear leaves it there would
    // say nothing.
    ASSERT_TRUE(waitUntil([&] { return shown() == 1 && settled(); }));
    toolbar.clearCalls();
    QSignalSpy cleared(dialog.get(), &MovingReactionDialog::sendClearReactionsApiSucceeded);
    ASSERT_TRUE(QMetaObject::invokeMethod(item("clearButton"), "clicked"));
    EXPECT_EQ(toolbar.callNames(), QStringList{"getReactions"});
    EXPECT_EQ(cleared.count(), 0);
    // The bubbles go when the clearing is confirmed and not at the click, so with no client to
    // send it the view stays as it is.
    EXPECT_EQ(shown(), 1);

    // Without a toolbar neither button does more than its signal.
    mainWindow.toolbar = nullptr;
    toolbar.clearCalls();
    dialog->sendClearReactionsApi();
    dialog->handleOkayClicked();
    // One from the close button's click above and one from handleOkayClicked;
    // sendClearReactionsApi adds none.
    EXPECT_EQ(okay.count(), 2);
    EXPECT_TRUE(toolbar.callNames().isEmpty());
}

TEST_F(MovingReactionTest, AnchorFollowsSubscriptionReceivingStateAndReset)
{
    QQuickItem *busy = item("loadingAnimation");
    QQuickItem *icon = item("reactionAnchorIcon");
    QQuickItem *anchor = item("anchorCircle");
    // These items are looked up by object name in the QML, so a renamed one stops the test here
    // and not in a crash further down.
    ASSERT_TRUE(busy && icon && anchor);
    EXPECT_TRUE(busy->property("running").toBool());
    EXPECT_FALSE(icon->isVisible());
    EXPECT_EQ(anchor->property("color").value<QColor>(), QColor("#05A793"));

    dialog->setReactionsSubscriptionSuccessful();
    EXPECT_FALSE(busy->property("running").toBool());
    EXPECT_TRUE(icon->property("visible").toBool());

    // Turning reception off changes both the anchor's colour and its picture; the subscription
    // itself stays in place.
    dialog->setReactionsReceivingState(false);
    EXPECT_EQ(anchor->property("color").value<QColor>(), QColor("#066B6E"));
    EXPECT_TRUE(icon->property("source").toString().endsWith("reactions-anchor-smiley-disabled.svg"));
    dialog->setReactionsReceivingState(true);
    EXPECT_TRUE(icon->property("source").toString().endsWith("reactions-anchor-smiley.svg"));

    dialog->processStudentReactions({"{1F44D}"}, {"1"});
    ASSERT_TRUE(waitUntil([&] { return shown() == 1 && settled(); }));
    dialog->resetQMLValues();
    EXPECT_TRUE(busy->property("running").toBool());
    EXPECT_FALSE(icon->property("visible").toBool());
    // Checked with no wait: unlike the clearing sequence, a reset drops the bubbles, the height
    // and the processor's list at once.
    EXPECT_EQ(shown(), 0);
    EXPECT_EQ(dialog->height(), 60);
    EXPECT_TRUE(StudentReactionsProcessor::instance()->studentReactionsUnicodeList().isEmpty());
}

TEST_F(MovingReactionTest, SpaceChangeBringsOnlyAShownWindowToTheFront)
{
    PMNotifier *notifier = PMNotifier::getInstance();
    EXPECT_EQ(notifier->showLevel(dialog->winId()), PMNotifier::FLOATING_LEVEL);
    // The window has not been shown yet, so the notification must leave its level alone; the same
    // signal raises it once it is displayed.
    emit notifier->on_activeSpaceDidChange();
    EXPECT_EQ(notifier->showLevel(dialog->winId()), PMNotifier::FLOATING_LEVEL);
    dialog->display();
    // Over the presentation, the emoji never take the keyboard from it.
    expectNonActivatingPanel(dialog.get());
    emit notifier->on_activeSpaceDidChange();
    EXPECT_EQ(notifier->showLevel(dialog->winId()), PMNotifier::POPUP_BASE_LEVEL);
}

TEST_F(MovingReactionTest, EscapeNeitherClosesNorRejects)
{
    dialog->display();
    // QDialog by default answers Escape with reject(), which hides the window and emits this
    // signal, so both effects are checked.
    QSignalSpy rejected(dialog.get(), &QDialog::rejected);
    QTest::keyClick(dialog.get(), Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(rejected.count(), 0);
}

} // namespace
