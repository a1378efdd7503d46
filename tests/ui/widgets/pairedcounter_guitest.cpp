// The paired counters of a target question's results header: percentages of
// the pair, widths kept for the buddy labels, legends and buddy texts by
// response type, and what is painted.

#include "support/FakeMainWindow.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "ui/customcontrols/clsVellPairedCounter.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QSignalSpy>
#include <QSvgRenderer>
#include <QWidget>

#include <memory>
#include <vector>

namespace {

using CounterResponse = clsQuestionTypes::POLL_RESPONSE_t;

class PairedCounterTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        toolbar.setResult(QStringLiteral("getThemeManager"), TestToolbar::address(&themes));
        mainWindow.toolbar = &toolbar;
        IMainWindow::g_singleton = &mainWindow;

        first = new clsVellPairedCounter(&pane, nullptr);
        second = new clsVellPairedCounter(&pane, nullptr);
        firstBuddy = new QLabel(&pane);
        secondBuddy = new QLabel(&pane);
        first->setBuddy(firstBuddy, true);
        second->setBuddy(secondBuddy, true);
        first->setTwin(second);
        second->setTwin(first);
        pane.resize(400, 100);
        first->setGeometry(0, 0, 150, 40);
        second->setGeometry(200, 0, 150, 40);
    }
    void TearDown() override { IMainWindow::g_singleton = nullptr; }

    // The counter's own paint, on a white ground.
    static QImage painted(clsVellPairedCounter *counter)
    {
        QImage image(counter->size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        counter->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
        return image;
    }

    // The left edge of the 12 x 12 legend block drawn at the legend's top
    // margin, or -1 when the picture of that key is nowhere on that row.
    int legendColumn(const QImage &image, const QString &key) const
    {
        QImage legend(12, 12, QImage::Format_ARGB32);
        legend.fill(Qt::white);
        QPainter painter(&legend);
        QSvgRenderer(themes.getCurrent()->getResource(key)).render(&painter, QRectF(0, 0, 12, 12));
        painter.end();
        for (int x = 0; x + 12 <= image.width(); ++x) {
            if (image.copy(x, clsVellPairedCounter::MARGIN_SUPER_LEGEND, 12, 12) == legend)
                return x;
        }
        return -1;
    }

    clsVellThemeManager themes;
    TestToolbar toolbar;
    FakeMainWindow mainWindow;
    QWidget pane;
    clsVellPairedCounter *first = nullptr;
    clsVellPairedCounter *second = nullptr;
    QLabel *firstBuddy = nullptr;
    QLabel *secondBuddy = nullptr;
};

TEST_F(PairedCounterTest, ThePercentageIsTheShareOfThePairRoundedHalfAwayFromZero)
{
    // Response types: 0 ungraded, 1 anonymous, 2 incorrect, 3 correct.
    struct Case
    {
        const char *name;
        long own;
        long twin;
        bool twinVisible;
        int ownType;
        int twinType;
        const char *percent;
    };
    const std::vector<Case> cases{
        {"both zero", 0, 0, true, 0, 0, "(0%)"},
        {"one of three", 1, 2, true, 0, 0, "(33%)"},
        {"two of three", 2, 1, true, 1, 1, "(67%)"},
        {"half", 1, 1, true, 0, 2, "(50%)"},
        {"12.5 rounds up", 1, 7, true, 0, 0, "(13%)"},
        {"hidden twin, ungraded and incorrect", 1, 2, false, 0, 2, ""},
        {"hidden twin, correct and anonymous", 1, 2, false, 3, 1, ""},
        {"hidden twin, incorrect and correct", 1, 3, false, 2, 3, "(25%)"},
        {"hidden twin, both correct", 3, 1, false, 3, 3, "(75%)"},
    };
    pane.show();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        second->setVisible(c.twinVisible);
        first->handleUpdateResponseType(static_cast<CounterResponse>(c.ownType));
        second->handleUpdateResponseType(static_cast<CounterResponse>(c.twinType));
        first->handleUpdateCount(c.own);
        second->handleUpdateCount(c.twin); // the first follows through its twin's signal
        EXPECT_EQ(first->getPercentText(), QString::fromUtf8(c.percent));
        EXPECT_EQ(first->getCountText(), QString::number(c.own));
    }

    // Without a twin there is no share to show.
    clsVellPairedCounter single(&pane, nullptr);
    single.handleUpdateCount(4);
    EXPECT_TRUE(single.getPercentText().isEmpty());
}

TEST_F(PairedCounterTest, ACountChangeReachesTheTwinThroughItsSignal)
{
    pane.show();
    QSignalSpy spy(first, &clsVellPairedCounter::on_twinCountChanged);
    second->handleUpdateCount(3);
    EXPECT_EQ(first->getPercentText(), QStringLiteral("(0%)"));
    first->handleUpdateCount(1);
    ASSERT_EQ(spy.count(), 1);
    EXPECT_EQ(spy.at(0).at(0).toInt(), 1);
    EXPECT_EQ(first->getPercentText(), QStringLiteral("(25%)"));
    EXPECT_EQ(second->getPercentText(), QStringLiteral("(75%)"));

    // A replaced twin no longer drives the counter.
    clsVellPairedCounter other(&pane, nullptr);
    first->setTwin(&other);
    second->handleUpdateCount(9);
    EXPECT_EQ(first->getPercentText(), QStringLiteral("(25%)"));
}

TEST_F(PairedCounterTest, TheCounterAndItsBuddyWidenButNeverNarrow)
{
    // A fresh counter is as wide as "Responses" in the percentage font.
    clsVellPairedCounter fresh(&pane, nullptr);
    const QFont percentFont(QStringLiteral("Open Sans"), 17, QFont::Normal, true);
    EXPECT_EQ(fresh.sizeHint().width(), QFontMetrics(percentFont).boundingRect(QStringLiteral("Responses")).width());

    pane.show();
    second->hide(); // no percentage: only the count grows the width
    first->handleUpdateCount(9);
    const int narrow = first->sizeHint().width();
    first->handleUpdateCount(123456789);
    const int wide = first->sizeHint().width();
    EXPECT_GT(wide, narrow);
    EXPECT_EQ(firstBuddy->minimumWidth(), wide);
    first->handleUpdateCount(9);
    EXPECT_EQ(first->sizeHint().width(), wide);
    EXPECT_EQ(firstBuddy->minimumWidth(), wide);

    // The lead space counts twice in a width above the minimum.
    first->handleUpdateCount(123456789);
    first->setLeadSpace(clsVellPairedCounter::MARGIN_PRE_SECOND_COUNTER);
    EXPECT_EQ(first->sizeHint().width(), wide + 2 * clsVellPairedCounter::MARGIN_PRE_SECOND_COUNTER);
    EXPECT_EQ(firstBuddy->minimumWidth(), first->sizeHint().width());

    // A buddy set on a visible counter takes the counter's current width.
    QLabel late(&pane);
    first->setBuddy(&late, false);
    EXPECT_EQ(late.minimumWidth(), first->width());
}

TEST_F(PairedCounterTest, TheResponseTypeSetsTheBuddyTextAndLoadsTheLegendOnce)
{
    struct Case
    {
        int type;
        const char *buddy;
    };
    const std::vector<Case> cases{
        {0, "Responses"}, {1, "Responses"}, {2, "Incorrect"}, {3, "Correct"}, {0, "Responses"}};
    for (const Case &c : cases) {
        first->handleUpdateResponseType(static_cast<CounterResponse>(c.type));
        EXPECT_EQ(firstBuddy->text(), QString::fromUtf8(c.buddy)) << c.type;
    }
    EXPECT_EQ(toolbar.callCount(QStringLiteral("getThemeManager")), 5) << "the first call loads even for type 0";
    first->handleUpdateResponseType(CounterResponse::POLL_RESPONSE_UNGRADED);
    EXPECT_EQ(toolbar.callCount(QStringLiteral("getThemeManager")), 5) << "the same type again loads nothing";

    // A counter that does not write its buddy's text leaves it alone.
    second->setBuddy(secondBuddy, false);
    secondBuddy->setText(QStringLiteral("kept"));
    second->handleUpdateResponseType(CounterResponse::POLL_RESPONSE_CORRECT);
    EXPECT_EQ(secondBuddy->text(), QStringLiteral("kept"));

    LogCapture log(LogCapture::Typed);
    first->handleUpdateResponseType(static_cast<CounterResponse>(5));
    EXPECT_TRUE(log.anyContains(QStringLiteral("critical legendResourceName unexpected response type 5")));
    EXPECT_EQ(firstBuddy->text(), QStringLiteral("Responses"));
    first->resize(150, 40);
    EXPECT_GE(legendColumn(painted(first), QStringLiteral("images/target-legend-anonymous")), 0);
}

TEST_F(PairedCounterTest, ThePaintPutsPercentageCountAndLegendFromTheRightEdge)
{
    pane.show();
    first->handleUpdateResponseType(CounterResponse::POLL_RESPONSE_CORRECT);
    first->handleUpdateCount(7);
    second->handleUpdateCount(3);
    ASSERT_EQ(first->getPercentText(), QStringLiteral("(70%)"));

    // The first paint switches both texts to the semibold italic face;
    // measured again with it, legend, count and percentage line up as drawn.
    painted(first);
    first->handleUpdateCount(7);
    const QFont font(QStringLiteral("Open Sans"), 17, QFont::DemiBold, true);
    const QFontMetrics metrics(font);
    const int pw =
        qMax(metrics.boundingRect(QStringLiteral("(70%)")).width(), metrics.horizontalAdvance(QStringLiteral("(70%)")));
    const int cw = metrics.boundingRect(QStringLiteral("7")).width();
    const QImage repainted = painted(first);
    const int right = first->width() - pw - clsVellPairedCounter::MARGIN_POST_COUNT;
    EXPECT_EQ(legendColumn(repainted, QStringLiteral("images/target-legend-correct")), right - cw - 22);
    EXPECT_EQ(legendColumn(repainted, QStringLiteral("images/target-legend-incorrect")), -1);

    // Text ink lies between the legend and the right edge, and reaches past
    // the count's area into the percentage's.
    int inkLeft = first->width();
    int inkRight = -1;
    for (int x = right - cw - 22 + 12; x < repainted.width(); ++x) {
        for (int y = 0; y < repainted.height(); ++y) {
            if (repainted.pixelColor(x, y) != QColor(Qt::white)) {
                inkLeft = qMin(inkLeft, x);
                inkRight = qMax(inkRight, x);
            }
        }
    }
    EXPECT_GE(inkLeft, right - cw - 10 - 2);
    EXPECT_GT(inkRight, right);
    EXPECT_LT(inkRight, first->width());
}

} // namespace
