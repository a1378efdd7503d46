// The word-cloud view without the network: layout, what it draws, the
// dropped-word strip, the refresh button and the rebuilds that send nothing.

#include "support/LogCapture.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/labelwordcloudalert.h"
#include "ui/wordcloud/WordDuruvRig.h"

#include <QImage>
#include <QPainter>
#include <QPushButton>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>

using namespace wordduruvtest;

namespace {

// The view's picture as the reason text alone would make it: the text in the
// centred 240 x 72 box on the view's background.
QImage reasonTextPicture(const clsVellWordDuruv &view, const QImage &shot, const QString &text)
{
    // Same size and format as the shot, because comparing two images takes both into account
    // besides the pixels.
    QImage expected(shot.size(), shot.format());
    // The background is taken from the shot's corner, which must therefore lie outside the text
    // box.
    expected.fill(shot.pixel(0, 0));
    QPainter painter(&expected);
    painter.setFont(view.font());
    painter.setPen(view.palette().color(QPalette::WindowText));
    // In a 500 x 300 view the box starts at 250 - 120 = 130 and 150 - 36 = 114, the same rectangle
    // the view reports as its centerTextBox().
    painter.drawText(QRect(view.width() / 2 - 120, view.height() / 2 - 36, 240, 72),
                     Qt::AlignHCenter | Qt::AlignVCenter | Qt::TextWordWrap, text);
    return expected;
}

QImage shotOf(clsVellWordDuruv &view)
{
    // One fixed opaque format lets a pixel be compared directly with QColor::rgb().
    return view.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

} // namespace

TEST(WordDuruvView, StartsHiddenAndPlacesButtonAndStripFromTheBottomCorners)
{
    clsVellWordDuruv view;
    EXPECT_TRUE(view.isHidden());
    EXPECT_TRUE(view.refreshButton()->isHidden());
    EXPECT_EQ(view.refreshButton()->accessibleName(), QStringLiteral("Refresh Word Duruv"));
    EXPECT_EQ(view.alert()->size(), QSize(520, 44));

    view.show();
    // Resized once visible, since Qt holds back the resize event of a hidden widget until it is
    // shown.
    view.resize(800, 600);
    // The button keeps 18 px from the left and the bottom: 600 - 18 - 18 = 564. The strip keeps 20
    // px from the right and the bottom: 800 - 520 - 20 = 260 and 600 - 44 - 20 = 536.
    EXPECT_EQ(view.refreshButton()->geometry(), QRect(18, 564, 18, 18));
    EXPECT_EQ(view.alert()->pos(), QPoint(260, 536));
    view.resize(600, 300);
    EXPECT_EQ(view.refreshButton()->pos(), QPoint(18, 264));
    EXPECT_EQ(view.alert()->pos(), QPoint(60, 236));
}

TEST(WordDuruvView, AllPunctuationAnswersDrawTheirReasonInTheCentreBox)
{
    clsExcludedWordMap excluded;
    auto question = shortAnswer({{QStringLiteral("?!"), 2}, {QStringLiteral("..."), 1}});
    clsVellWordDuruv view;
    view.resize(500, 300);
    view.show();
    QSignalSpy rebuilt(&view, &clsVellWordDuruv::on_wordListRebuilt);
    QSignalSpy received(&view, &clsVellWordDuruv::on_svgReceived);
    // Even a map with no words in it has to be handed over first; without one the rebuild stops
    // early and announces nothing.
    view.handleExcludedWordMapUpdate(&excluded);

    // 0 is also what a refused rebuild returns, so the signal checked next is what proves that the
    // list was really rebuilt.
    EXPECT_EQ(view.handleRebuildWords(question.get()), 0);
    ASSERT_EQ(rebuilt.size(), 1);
    EXPECT_TRUE(rebuilt.at(0).at(1).toBool());
    EXPECT_EQ(view.wordList().m_emptyReason, clsWordDuruvInput::EMPTY_AS_PARSED);
    EXPECT_EQ(view.centerTextBox(), QRect(130, 114, 240, 72));

    const QImage shot = shotOf(view);
    EXPECT_EQ(shot, reasonTextPicture(view, shot, QStringLiteral("Responses consist entirely of punctuation.")));
    // The counter-check: another reason gives another picture, so the match above is not one of
    // two blank images.
    EXPECT_NE(shot, reasonTextPicture(view, shot, QStringLiteral("No responses have been received.")));
    EXPECT_TRUE(received.isEmpty());
}

TEST(WordDuruvView, ImageIsStretchedOverTheViewAboveTheButtonRow)
{
    auto question = shortAnswer({{QStringLiteral("blue"), 1}});
    clsExcludedWordMap excluded;
    clsWordDuruvInput list;
    list.rebuildWords(question.get(), excluded, true);

    clsVellWordDuruv view;
    view.resize(300, 200);
    view.show();
    // The PNG is 24 x 12, far smaller than the view, so red at the far corners can come only from
    // stretching.
    view.resetTo(list, pngOf(Qt::red), false, 0);
    EXPECT_FALSE(view.m_filter);
    EXPECT_TRUE(view.hasImage());

    const QImage shot = shotOf(view);
    const QRgb red = QColor(Qt::red).rgb();
    EXPECT_EQ(shot.pixel(0, 0), red);
    // Column 299 is the last one. Row 181 still belongs to the image while row 190 does not, so
    // the picture stops short of the bottom edge.
    EXPECT_EQ(shot.pixel(299, 181), red);
    EXPECT_EQ(shot.pixel(150, 100), red);
    EXPECT_NE(shot.pixel(150, 190), red);

    // Bytes that are no PNG are kept, but the list's reason is drawn.
    view.resetTo(list, QByteArray("not a png"), true, 0);
    EXPECT_EQ(view.imageBytes(), QByteArray("not a png"));
    EXPECT_FALSE(view.hasImage());
    const QImage text = shotOf(view);
    // The list holds "blue", so the reason it gives for having no text to show is "Not empty".
    EXPECT_EQ(text, reasonTextPicture(view, text, QStringLiteral("Not empty")));
}

TEST(WordDuruvView, DroppedWordStripShowsTheCountAndDismissHidesIt)
{
    struct Case
    {
        int count;
        bool shown;
        const char *bold;
    };
    // The view is reused, so the order counts: 0 follows 7 and has to hide a strip that is
    // showing. A negative count is stored as given but hides the strip like 0.
    const Case cases[] = {{1, true, "1 word"}, {7, true, "7 words"}, {0, false, nullptr}, {-2, false, nullptr}};

    clsVellWordDuruv view;
    view.resize(800, 600);
    view.show();
    for (const Case &c : cases) {
        view.resetTo(clsWordDuruvInput(), pngOf(Qt::blue), true, c.count);
        EXPECT_EQ(view.droppedWordCount(), c.count);
        EXPECT_EQ(!view.alert()->isHidden(), c.shown) << c.count;
        if (c.bold) {
            const QString text = view.alert()->messageText();
            EXPECT_TRUE(text.contains(
                QStringLiteral("font-weight:700;\">%1</span> could not be rendered.").arg(QLatin1String(c.bold))))
                << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("X WORDS")));
        }
    }

    view.resetTo(clsWordDuruvInput(), pngOf(Qt::blue), true, 3);
    auto *dismiss = view.alert()->findChild<QPushButton *>(QStringLiteral("pushButton"));
    ASSERT_NE(dismiss, nullptr);
    EXPECT_EQ(dismiss->text(), QStringLiteral("Dismiss"));
    dismiss->click();
    EXPECT_TRUE(view.alert()->isHidden());
    // A dismissal holds for the current result alone; the next one with dropped words brings the
    // strip back.
    view.resetTo(clsWordDuruvInput(), pngOf(Qt::blue), true, 1);
    EXPECT_FALSE(view.alert()->isHidden());

    view.resetResults(false);
    EXPECT_TRUE(view.alert()->isHidden());
    EXPECT_TRUE(view.imageBytes().isEmpty());
    EXPECT_EQ(view.droppedWordCount(), 0);
}

TEST(WordDuruvView, RebuildWithoutMapOrQuestionChangesNothing)
{
    auto question = shortAnswer({{QStringLiteral("blue"), 1}});
    clsVellWordDuruv view;
    const QByteArray image = pngOf(Qt::green);
    // Gives the view an image and a count to lose, so that the checks at the end can tell
    // "unchanged" from "empty".
    view.resetTo(clsWordDuruvInput(), image, true, 2);
    QSignalSpy rebuilt(&view, &clsVellWordDuruv::on_wordListRebuilt);

    {
        LogCapture log(LogCapture::Typed);
        EXPECT_EQ(view.handleRebuildWords(question.get()), 0);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("no exclusion list yet")));
    }
    clsExcludedWordMap excluded;
    view.handleExcludedWordMapUpdate(&excluded);
    {
        LogCapture log(LogCapture::Typed);
        EXPECT_EQ(view.handleRebuildWords(nullptr), 0);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("unexpected null")));
    }
    // The class information takes its list along when the class ends, and a
    // poll that closes after that rebuilds the cloud of its results window.
    auto gone = std::make_unique<clsExcludedWordMap>();
    // The view does not own the map. Once the map is destroyed the view must act as if it had
    // never been given one, down to the same log line, and not touch the old address.
    view.handleExcludedWordMapUpdate(gone.get());
    gone.reset();
    {
        LogCapture log(LogCapture::Typed);
        EXPECT_EQ(view.handleRebuildWords(question.get()), 0);
        EXPECT_TRUE(log.contains(QtCriticalMsg, QStringLiteral("no exclusion list yet")));
    }
    EXPECT_TRUE(rebuilt.isEmpty());
    EXPECT_EQ(view.imageBytes(), image);
    EXPECT_EQ(view.droppedWordCount(), 2);
    // The refused rebuilds did not take over the question's id either.
    EXPECT_TRUE(view.m_questionId.isEmpty());
}

TEST(WordDuruvView, UnchangedWordListReusesTheQuestionsCachedImage)
{
    clsExcludedWordMap excluded;
    ASSERT_TRUE(excluded.parseFromJson(excludedWordsJson()));
    // "the" is filtered out, which leaves "sky" alone: the rebuild below returns 1.
    auto question = shortAnswer({{QStringLiteral("the sky"), 2}});
    clsWordDuruvInput cachedList;
    cachedList.rebuildWords(question.get(), excluded, true);
    const QByteArray cachedImage = pngOf(Qt::yellow);
    // Fills the cache by hand in the order the view's signals would: first the list with its
    // filter flag, then the image with its dropped-word count.
    question->handleWordListRebuilt(cachedList, true);
    question->handleSvgUpdated(cachedImage, 5);

    clsVellWordDuruv view;
    view.handleExcludedWordMapUpdate(&excluded);
    QSignalSpy rebuilt(&view, &clsVellWordDuruv::on_wordListRebuilt);
    LogCapture log;
    EXPECT_EQ(view.handleRebuildWords(question.get()), 1);
    // The new list equals the cached one, so no rebuild is announced, and the image and the count
    // of 5 come from the question.
    EXPECT_TRUE(rebuilt.isEmpty());
    EXPECT_EQ(view.m_questionId, QStringLiteral("q-17"));
    EXPECT_EQ(view.imageBytes(), cachedImage);
    EXPECT_TRUE(view.hasImage());
    EXPECT_EQ(view.droppedWordCount(), 5);
    EXPECT_TRUE(log.anyContains(QStringLiteral("using cached data")));
}

TEST(WordDuruvView, EnableRefreshShowsAndHidesTheButtonOnce)
{
    clsVellWordDuruv view;
    view.show();
    LogCapture log;
    // Disabled beforehand, so that showing the button is seen to enable it as well.
    view.refreshButton()->setEnabled(false);
    view.enableRefresh(true);
    EXPECT_FALSE(view.refreshButton()->isHidden());
    EXPECT_TRUE(view.refreshButton()->isEnabled());
    view.enableRefresh(true);
    EXPECT_TRUE(log.anyContains(QStringLiteral("already visible")));

    view.enableRefresh(false);
    EXPECT_TRUE(view.refreshButton()->isHidden());
    EXPECT_TRUE(view.refreshButton()->isEnabled());
    view.enableRefresh(false);
    EXPECT_TRUE(log.anyContains(QStringLiteral("already hidden")));

    view.refreshButton()->setEnabled(false);
    // The slot is called directly here, with no delay to wait for.
    view.handleReEnableRefresh();
    EXPECT_TRUE(view.refreshButton()->isEnabled());
}
