// The results pane's divider line and the view a results window shows before
// any poll question has run.

#include "ui/customcontrols/clsEmptyPollingResultsView.h"
#include "ui/customcontrols/clsVellSeparator.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QSpacerItem>
#include <QVBoxLayout>

#include <memory>
#include <vector>

namespace {

// The mean x of everything drawn, weighted by coverage, in painter
// coordinates (a pixel column c spans c .. c + 1).
double inkCentreX(const QImage &image)
{
    double weighted = 0;
    double total = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const double alpha = image.pixelColor(x, y).alphaF();
            // The half pixel turns a column's index into its centre. A one pixel line smoothed
            // around x 11 covers half of column 10 and half of column 11, which gives (10.5 +
            // 11.5) / 2 = 11.
            weighted += alpha * (x + 0.5);
            total += alpha;
        }
    }
    // With nothing drawn there is no weight to divide by; -1 stands for that and cannot match an
    // expected position.
    return total > 0 ? weighted / total : -1;
}

QImage renderedWithoutBackground(QWidget *widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, and the alpha left by them would count as ink.
    image.fill(Qt::transparent);
    // The empty flags leave out the window background that render() draws by default, so what has
    // alpha afterwards comes from the widget's own painting.
    widget->render(&image, QPoint(), QRegion(), QWidget::RenderFlags());
    return image;
}

TEST(Separator, SizeHintFollowsTheSetWidthAndHeight)
{
    clsVellSeparator separator(nullptr);
    EXPECT_EQ(separator.sizeHint(), QSize(5, 9));
    // Two different numbers, so that a width and height swapped in the hint would show.
    separator.setHeight(25);
    separator.setWidth(24);
    EXPECT_EQ(separator.sizeHint(), QSize(24, 25));
}

TEST(Separator, TheLineRunsTheFullHeightAtHalfTheWidthLessThePen)
{
    struct Case
    {
        int width;
        int penWidth;
        double x;
    };
    // x is (width - pen) / 2 in whole numbers: (24 - 1) / 2 and (25 - 2) / 2 are both cut from
    // 11.5 to 11, and (5 - 1) / 2 is 2.
    const std::vector<Case> cases{{24, 1, 11}, {24, 2, 11}, {5, 1, 2}, {25, 2, 11}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.width << ", pen " << c.penWidth);
        clsVellSeparator separator(nullptr);
        separator.setPen(QPen(QColor(0, 0, 200), c.penWidth));
        separator.resize(c.width, 25);
        const QImage image = renderedWithoutBackground(&separator);
        EXPECT_NEAR(inkCentreX(image), c.x, 0.05);
        // The first, middle and last of the 25 rows: a line that stops short of either end fails
        // here.
        for (int y : {0, 12, 24})
            EXPECT_GT(image.pixelColor(static_cast<int>(c.x), y).alpha(), 0) << "row " << y;
        const QColor drawn = image.pixelColor(static_cast<int>(c.x), 12);
        EXPECT_TRUE(drawn.red() == 0 && drawn.green() == 0 && drawn.blue() > 150) << "drawn with the set pen";
    }
}

class EmptyPollingResultsViewTest : public ::testing::Test
{
protected:
    // Gives null when no label has the text, so the tests assert the result before using it.
    QLabel *labelWithText(const QString &text) const
    {
        for (QLabel *label : view->findChildren<QLabel *>()) {
            if (label->text() == text)
                return label;
        }
        return nullptr;
    }
    QLabel *imageLabel() const
    {
        for (QLabel *label : view->findChildren<QLabel *>()) {
            // A label that shows a pixmap has no text, which is how the picture is told from the
            // two captions.
            if (label->text().isEmpty())
                return label;
        }
        return nullptr;
    }

    // A pointer, not a plain member, so that a test can destroy the view early and look at what is
    // left.
    std::unique_ptr<clsEmptyPollingResultsView> view = std::make_unique<clsEmptyPollingResultsView>(nullptr);
};

TEST_F(EmptyPollingResultsViewTest, ShowsThePictureAndTheTwoTextsWithTheirLooks)
{
    QLabel *noPoll = labelWithText(QStringLiteral("You haven't run any poll questions yet."));
    QLabel *canPoll = labelWithText(clsEmptyPollingResultsView::TEXT_CAN_POLL_LABEL);
    QLabel *image = imageLabel();
    ASSERT_TRUE(noPoll && canPoll && image);

    // The space that ends the first line and the one that starts the second belong to the text.
    EXPECT_EQ(canPoll->text().split(QLatin1Char('\n')),
              (QStringList{QStringLiteral("You can start a question now by clicking the start "),
                           QStringLiteral(" button in the Polling toolbar.")}));
    EXPECT_EQ(noPoll->styleSheet(),
              QStringLiteral("QLabel { font-size: 20px;font-family: Montserrat;color: #001A4B;}"));
    EXPECT_EQ(canPoll->styleSheet(),
              QStringLiteral("QLabel { font-size: 16px;font-family: Open Sans;color: #4A4A4A; }"));
    EXPECT_EQ(noPoll->alignment(), Qt::AlignCenter);
    EXPECT_EQ(canPoll->alignment(), Qt::AlignCenter);
    EXPECT_FALSE(image->pixmap().isNull()) << "the picture comes from the embedded resources";
}

TEST_F(EmptyPollingResultsViewTest, PictureAndTextsSitInTheVerticalMiddleWithFixedGaps)
{
    view->resize(600, 500);
    view->show();
    // Positions are read after the layout has run on the visible view; before that the labels have
    // no final geometry.
    QCoreApplication::processEvents();
    QLabel *noPoll = labelWithText(clsEmptyPollingResultsView::TEXT_NO_POLL_LABEL);
    QLabel *canPoll = labelWithText(clsEmptyPollingResultsView::TEXT_CAN_POLL_LABEL);
    QLabel *image = imageLabel();
    ASSERT_TRUE(noPoll && canPoll && image);

    // QRect::bottom() is the last row inside the rectangle, so the gap needs the extra - 1: a
    // bottom of 99 and a top of 125 leave 25 free rows.
    EXPECT_EQ(noPoll->geometry().top() - image->geometry().bottom() - 1, 25);
    EXPECT_EQ(canPoll->geometry().top() - noPoll->geometry().bottom() - 1, 10);
    const int above = image->geometry().top();
    const int below = view->height() - canPoll->geometry().bottom() - 1;
    EXPECT_GT(above, 50);
    // The free height may not divide evenly, hence the tolerance of 2 px.
    EXPECT_NEAR(above, below, 2);
    EXPECT_NEAR(image->geometry().center().x(), view->width() / 2, 2);
    EXPECT_NEAR(canPoll->geometry().center().x(), view->width() / 2, 2);
}

TEST_F(EmptyPollingResultsViewTest, DestroyingTheViewReleasesItsLayoutsAndSpacersOnce)
{
    auto *grid = qobject_cast<QGridLayout *>(view->layout());
    ASSERT_NE(grid, nullptr);
    // A layout is a QObject, so the QPointer turns null when the view's destruction deletes it.
    // Spacers are not, so just their sizes are copied.
    QPointer<QLayout> column = grid->itemAt(0)->layout();
    ASSERT_FALSE(column.isNull());
    std::vector<QSize> spacers;
    for (int i = 0; i < column->count(); ++i) {
        if (QSpacerItem *spacer = column->itemAt(i)->spacerItem())
            spacers.push_back(spacer->sizeHint());
    }
    // From top to bottom: the outer spacer, the gaps of 25 and 10 around the first text, and the
    // outer spacer again. The labels between them give no spacerItem() and are skipped.
    EXPECT_EQ(spacers, (std::vector<QSize>{{40, 20}, {40, 25}, {40, 10}, {40, 20}}));

    view.reset();
    EXPECT_TRUE(column.isNull());
    // The deferred deletes of the layouts are dropped with them, not run again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace
