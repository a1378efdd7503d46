#include "ui/customcontrols/clsVellBarChartHorizontalBar.h"

#include "BarChartRig.h"
#include "latex/LatexPictureRenderer.h"
#include "support/TestWait.h"
#include "ui/barchart/ChartRig.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QWebEnginePage>
#include <QWebEngineView>

namespace {

// A page and its typesetting take a while on a loaded machine.
constexpr int kLatexWaitMs = 60000;

QVariant pageValue(QWebEngineView *view, const QString &script)
{
    QVariant value;
    bool done = false;
    view->page()->runJavaScript(script, [&](const QVariant &v) {
        value = v;
        done = true;
    });
    waitUntil([&] { return done; }, kLatexWaitMs);
    return value;
}

// The TeX source KaTeX recorded in the page, else the span's text.
QString typesetSource(QWebEngineView *view)
{
    return pageValue(view, QStringLiteral("(function () { var a = document.querySelector('#mykatex1 annotation');"
                                          " return a ? a.textContent"
                                          " : document.getElementById('mykatex1').textContent; })()"))
        .toString();
}

bool katexFontLoaded(QWebEngineView *view)
{
    return pageValue(view, QStringLiteral("Array.from(document.fonts).some(function (f) {"
                                          " return f.family.indexOf('KaTeX_Math') >= 0 && f.status === 'loaded'; })"))
        .toBool();
}

TEST(LatexBarEscape, PreparesTheBodyOfADoubleQuotedScriptString)
{
    struct Case
    {
        QString in;
        QString out;
    };
    const Case cases[] = {
        {QStringLiteral("\\frac{a}{b}"), QStringLiteral("\\\\frac{a}{b}")},
        {QStringLiteral("say \"hi\""), QStringLiteral("say \\\"hi\\\"")},
        {QStringLiteral("a\nb\rc"), QStringLiteral("a\\nb\\rc")},
        {QStringLiteral("x</script>"), QStringLiteral("x\\u003C/script>")},
        {QStringLiteral("<!--"), QStringLiteral("\\u003C!--")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(clsVellBarChartHorizontalBar::escape(c.in), c.out) << c.in.toStdString();
}

class LatexBar : public ::testing::Test
{
protected:
    LatexBar()
    {
        rig.chart.show();
        bar = new clsVellBarChartHorizontalBar(&rig.chart, true);
        data = rig.makeData(QStringLiteral("\\frac{a}{b}"), 1, false, true);
        bar->setData(data);
        bar->setGeometry(0, 0, 600, 120);
        bar->show();
    }

    // Paints until a picture of the current label has been put into the label.
    ::testing::AssertionResult paintUntilPictureShown()
    {
        const auto shownKey = [&] {
            return bar->latexLabel() && !bar->latexLabel()->pixmap().isNull() ? bar->latexLabel()->pixmap().cacheKey()
                                                                              : 0;
        };
        const qint64 before = shownKey();
        const bool shown = waitUntil(
            [&] {
                bar->repaint();
                return shownKey() != 0 && shownKey() != before;
            },
            kLatexWaitMs);
        return shown ? ::testing::AssertionSuccess() : ::testing::AssertionFailure() << "no picture was shown";
    }

    // Paints until the page of the current label is typeset and fitted to
    // it; the picture is then taken only when the test says, so that the
    // page can be read before it goes.
    ::testing::AssertionResult paintUntilMeasured()
    {
        LatexPictureRenderer *renderer = bar->latexRenderer();
        renderer->setGrabDelay(10 * kLatexWaitMs);
        const QString label = data->m_label;
        const bool measured = waitUntil(
            [&] {
                bar->repaint();
                return bar->lastLatexLabel() == label && bar->latexView() && renderer->pictureRects().size() == 1
                       && bar->latexView()->size() == renderer->pictureRects().first().size();
            },
            kLatexWaitMs);
        if (!measured)
            return ::testing::AssertionFailure() << "the page was not measured";
        element = renderer->pictureRects().first().size() - QSize(20, 20);
        return ::testing::AssertionSuccess();
    }

    // The picture taken as the grab delay's end takes it, and shown.
    ::testing::AssertionResult grabAndShow()
    {
        bar->latexRenderer()->handleGrab();
        return paintUntilPictureShown();
    }

    BarChartRig rig;
    clsVellBarChartHorizontalBar *bar = nullptr;
    clsVellBarData *data = nullptr;
    QSize element; // the typeset element, as the page measured it
};

TEST_F(LatexBar, LabelIsTypesetMeasuredGrabbedAndShownInPlaceOfTheText)
{
    EXPECT_EQ(bar->latexView(), nullptr) << "a row makes no page before it paints a label";
    EXPECT_EQ(bar->latexScrollArea(), nullptr) << "nor the picture's widgets before a picture";

    ASSERT_TRUE(paintUntilMeasured());
    EXPECT_EQ(bar->lastLatexLabel(), QStringLiteral("\\frac{a}{b}"));
    EXPECT_EQ(typesetSource(bar->latexView()), QStringLiteral("\\frac{a}{b}")) << "backslashes reach KaTeX intact";
    EXPECT_TRUE(katexFontLoaded(bar->latexView())) << "typeset in KaTeX's own fonts";
    EXPECT_GT(element.width(), 0);
    EXPECT_GT(element.height(), 0);

    // The picture is the fitted view's, and the page goes once it is taken.
    ASSERT_TRUE(grabAndShow());
    EXPECT_EQ(bar->latexView(), nullptr) << "the page outlived its picture";
    EXPECT_EQ(bar->latexElementSize(), element);
    ASSERT_NE(bar->latexScrollArea(), nullptr);
    EXPECT_TRUE(bar->latexScrollArea()->isVisibleTo(bar));
    EXPECT_EQ(bar->latexLabel()->size(), bar->latexPixmap().deviceIndependentSize().toSize());
    EXPECT_EQ(bar->latexPixmap().deviceIndependentSize().toSize(), element + QSize(20, 20));
    const QImage picture = bar->latexPixmap().toImage();
    EXPECT_TRUE(hasDarkPixel(picture, picture.rect())) << "the formula is drawn";

    // The picture stands where the text would: x 20, y 12, text width 440.
    EXPECT_EQ(bar->latexScrollArea()->geometry(), QRect(20, 12, 440, bar->latexLabel()->height()));
    EXPECT_EQ(bar->requiredHeight(300), bar->latexScrollArea()->height() + 50);

    // Painting again makes no page; a changed label does.
    bar->repaint();
    bar->repaint();
    EXPECT_EQ(bar->latexView(), nullptr);
    data->m_label = QStringLiteral("say \\text{\"hi\" </script>}");
    ASSERT_TRUE(paintUntilMeasured());
    EXPECT_EQ(typesetSource(bar->latexView()), data->m_label) << "quotes and a closing tag stay text";
    ASSERT_TRUE(grabAndShow());
    EXPECT_EQ(bar->latexView(), nullptr);
}

TEST_F(LatexBar, APictureOfALabelTheRowNoLongerShowsIsLeftAndTheNewLabelsFollows)
{
    data->m_label = QStringLiteral("x");
    ASSERT_TRUE(paintUntilMeasured());
    const QSize oldElement = element;
    // The label changes while the old one's page waits for its grab.
    data->m_label = QStringLiteral("x+y+z+w+v");
    bar->repaint();
    bar->latexRenderer()->handleGrab();
    EXPECT_TRUE(bar->latexPixmap().isNull()) << "the old label's picture was taken";

    ASSERT_TRUE(paintUntilMeasured());
    ASSERT_TRUE(grabAndShow());
    EXPECT_GT(element.width(), oldElement.width());
    EXPECT_EQ(bar->latexElementSize(), element);
    EXPECT_EQ(bar->latexPixmap().deviceIndependentSize().toSize(), element + QSize(20, 20));
}

TEST_F(LatexBar, WidePictureScrollsAndTheRowGrowsByTheScrollBar)
{
    data->m_label = QStringLiteral("x_1 + x_2 + x_3 + x_4 + x_5 + x_6 + x_7 + x_8 + x_9 + x_{10} + x_{11} + x_{12}");
    bar->setGeometry(0, 0, 300, 120); // text width 140
    ASSERT_TRUE(paintUntilPictureShown());
    ASSERT_GT(bar->latexLabel()->width(), 140);
    EXPECT_EQ(
        bar->latexScrollArea()->geometry(),
        QRect(20, 12, 140, bar->latexLabel()->height() + bar->latexScrollArea()->horizontalScrollBar()->height()));
}

TEST_F(LatexBar, UnparsableLabelIsStillMeasuredAndGrabbed)
{
    data->m_label = QStringLiteral("\\frac{");
    ASSERT_TRUE(paintUntilMeasured());
    // KaTeX rejected it: the span holds no formula, only what was there.
    const QString source = typesetSource(bar->latexView());
    EXPECT_TRUE(source.isEmpty() || source == QStringLiteral("...")) << source.toStdString();
    ASSERT_TRUE(grabAndShow());
}

TEST_F(LatexBar, OtherBarShowsNoPicture)
{
    auto *other = new clsVellBarChartHorizontalBar(&rig.chart, true);
    other->setData(rig.makeData(QStringLiteral("x^2"), 0, true, true));
    other->setGeometry(0, 200, 600, 80);
    other->show();
    other->grab();
    EXPECT_TRUE(!other->latexScrollArea() || !other->latexScrollArea()->isVisible());
    EXPECT_TRUE(other->lastLatexLabel().isEmpty()) << "no page is loaded for the other bar";
    EXPECT_EQ(other->latexView(), nullptr);
}

int webViewsAlive()
{
    int views = 0;
    for (QWidget *widget : QApplication::allWidgets())
        views += qobject_cast<QWebEngineView *>(widget) ? 1 : 0;
    return views;
}

TEST(LatexChart, TheRowsShownShareOnePageAndEachShowsItsOwnFormulaInOrder)
{
    ChartRig rig(VellChartKinds::DISPLAY_HORIZONTAL, QSize(700, 900));
    // Each formula longer than the one before it, so each picture is wider.
    const QStringList formulas = {QStringLiteral("x"), QStringLiteral("x+y"), QStringLiteral("x+y+z"),
                                  QStringLiteral("x+y+z+\\frac{a}{b}"), QStringLiteral("x+y+z+\\frac{a}{b}+w^2")};
    for (const QString &formula : formulas) {
        auto *record = new clsVellBarData(false, nullptr, true);
        record->m_label = formula;
        record->setCount(1);
        rig.chart->addBar(record);
    }
    const int viewsBefore = webViewsAlive();
    const auto &rows = rig.chart->horizontalBars();
    ASSERT_EQ(rows.size(), formulas.size());
    int mostViews = 0;
    const bool shown = waitUntil(
        [&] {
            rig.chart->repaint();
            mostViews = std::max(mostViews, webViewsAlive() - viewsBefore);
            return std::all_of(rows.begin(), rows.end(), [](clsVellBarChartHorizontalBar *row) {
                return row->latexLabel() && !row->latexLabel()->pixmap().isNull();
            });
        },
        kLatexWaitMs);
    ASSERT_TRUE(shown) << "not every row shows its picture";
    EXPECT_EQ(mostViews, 1) << "the rows did not share one page";
    for (int i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(formulas.at(i).toStdString());
        EXPECT_EQ(rows[i]->lastLatexLabel(), rows[i]->data()->getLabel());
        const QImage picture = rows[i]->latexPixmap().toImage();
        EXPECT_TRUE(hasDarkPixel(picture, picture.rect())) << "the formula is drawn";
        EXPECT_EQ(rows[i]->latexPixmap().deviceIndependentSize().toSize(), rows[i]->latexElementSize() + QSize(20, 20));
        if (i > 0) {
            EXPECT_GT(picture.width(), rows[i - 1]->latexPixmap().toImage().width())
                << "a row shows another row's formula";
        }
    }
    EXPECT_TRUE(waitUntil([&] { return rows.first()->latexView() == nullptr; }, kLatexWaitMs))
        << "the page outlived the pictures";
}

} // namespace
