#include "latex/ILatexPageReceiver.h"
#include "latex/RenderLatex.h"
#include "support/DeferredDeletes.h"
#include "support/LogCapture.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QStringList>
#include <QUrl>
#include <QWebEngineView>

#include <memory>

namespace {

// The first page load starts the web engine, which is slow on a loaded machine.
constexpr int kPageWaitMs = 120000;

const QString kPageHead =
    QStringLiteral("<!DOCTYPE html>\n<html>\n<head>\n<meta charset='utf-8'/>\n"
                   "<link rel='stylesheet' type='text/css' href='qrc:/latex/katex/katex.min.css'>\n"
                   "</head>\n<body>\n<div class='latex'>\n");
const QString kPageTail = QStringLiteral("</div>\n</body>\n</html>");

struct RecordingBar : ILatexPageReceiver
{
    void renderHtml(QString html) override { pages << html; }
    QStringList pages;
};

// KaTeX keeps the source of each formula, HTML-escaped, beside its markup.
QString texAnnotation(const QString &tex)
{
    return QStringLiteral("<annotation encoding=\"application/x-tex\">") + tex.toHtmlEscaped()
           + QStringLiteral("</annotation>");
}

int countLines(const LogCapture &log, const QString &prefix)
{
    int n = 0;
    for (const QString &line : log.lines())
        n += line.startsWith(prefix) ? 1 : 0;
    return n;
}

class RenderLatexTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        RenderLatex::latexOutputHtml().clear();
        renderer = std::make_unique<RenderLatex>(nullptr, &bar);
    }
    void TearDown() override
    {
        renderer.reset();
        flushDeferredDeletes();
    }

    void waitForLoad()
    {
        ASSERT_TRUE(waitUntil([&] { return renderer->isLoadFinished(); }, kPageWaitMs));
    }
    void waitForPages(int count)
    {
        ASSERT_TRUE(waitUntil([&] { return bar.pages.size() >= count; }, kPageWaitMs))
            << "pages received: " << bar.pages.size();
    }

    RecordingBar bar;
    std::unique_ptr<RenderLatex> renderer;
};

TEST(RenderLatexEscape, WritesTheBodyOfADoubleQuotedLiteral)
{
    const struct
    {
        QString in;
        QString out;
    } cases[] = {
        {QStringLiteral("\\frac{1}{2}"), QStringLiteral("\\\\frac{1}{2}")},
        {QStringLiteral("say \"x\""), QStringLiteral("say \\\"x\\\"")},
        {QStringLiteral("a\nb\rc\td"), QStringLiteral("a\\nb\\rc\\td")},
        {QString(QChar(0x01)) + QChar(0x2028), QStringLiteral("\\u0001\\u2028")},
        {QStringLiteral("x^2 + \u00e9"), QStringLiteral("x^2 + \u00e9")},
        {QStringLiteral("</script><!--"), QStringLiteral("\\u003C/script>\\u003C!--")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(RenderLatex::escape(c.in), c.out) << c.in.toStdString();
}

TEST(RenderLatexResources, EveryFontTheStyleSheetNamesIsEmbedded)
{
    QFile css(QStringLiteral(":/latex/katex/katex.min.css"));
    ASSERT_TRUE(css.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(css.readAll());
    const QRegularExpression url(QStringLiteral("url\\((fonts/[^)]+)\\)"));
    int fonts = 0;
    for (auto it = url.globalMatch(text); it.hasNext(); ++fonts) {
        const QString path = QStringLiteral(":/latex/katex/") + it.next().captured(1);
        EXPECT_TRUE(QFile::exists(path)) << path.toStdString();
    }
    EXPECT_GT(fonts, 0);
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/latex/katex/katex.min.js")));
    EXPECT_TRUE(QFile::exists(QStringLiteral(":/latex/scripts/latexrender.js")));
}

TEST_F(RenderLatexTest, RequestBeforeLoadIsRenderedOnceThePageHasLoaded)
{
    LogCapture log;
    QSignalSpy loadDone(renderer.get(), &RenderLatex::loadDone);
    ASSERT_FALSE(renderer->isLoadFinished());

    EXPECT_EQ(renderer->toHtml(QStringLiteral("x^2"), false), QString());
    EXPECT_EQ(countLines(log, QStringLiteral("running script:")), 0);
    EXPECT_TRUE(log.anyContains(QStringLiteral("webview load is not finished")));

    waitForPages(1);
    ASSERT_EQ(bar.pages.size(), 1);
    ASSERT_GE(loadDone.size(), 1);
    EXPECT_EQ(loadDone.first().first().toBool(), true);

    const QString page = bar.pages.first();
    EXPECT_TRUE(page.startsWith(kPageHead)) << page.left(300).toStdString();
    EXPECT_TRUE(page.endsWith(kPageTail));
    EXPECT_TRUE(page.contains(QStringLiteral("class=\"katex\"")));
    EXPECT_TRUE(page.contains(texAnnotation(QStringLiteral("x^2"))));
    EXPECT_EQ(RenderLatex::latexOutputHtml(), page);
    EXPECT_EQ(page, kPageHead + RenderLatex::latexOutputString().mid(QStringLiteral("<div class='latex'>\n").size())
                        + QStringLiteral("</body>\n</html>"));
}

TEST_F(RenderLatexTest, TextsReachKatexUnchanged)
{
    waitForLoad();
    const QString texts[] = {
        QStringLiteral("\\frac{1}{2}"),
        QStringLiteral("\\text{say \"hi\"}"),
        QStringLiteral("a\n+\r\nb"),
        QStringLiteral("\\sqrt{x}\\\\y"),
    };
    int expected = 0;
    for (const QString &tex : texts) {
        renderer->toHtml(tex, false);
        waitForPages(++expected);
        EXPECT_TRUE(bar.pages.last().contains(texAnnotation(tex))) << tex.toStdString();
    }
}

TEST_F(RenderLatexTest, RepeatsAndTheInitialEmptyTextRunNoScript)
{
    LogCapture log;
    waitForLoad();

    // The empty text equals the initial one: a repeat.
    EXPECT_EQ(renderer->toHtml(QString(), false), QString());
    EXPECT_EQ(countLines(log, QStringLiteral("running script:")), 0);

    renderer->toHtml(QStringLiteral("a+b"), false);
    waitForPages(1);
    const QString first = bar.pages.first();
    EXPECT_EQ(RenderLatex::latexOutputHtml(), first);

    // A repeat clears the shared page and returns it.
    EXPECT_EQ(renderer->toHtml(QStringLiteral("a+b"), false), QString());
    EXPECT_EQ(RenderLatex::latexOutputHtml(), QString());

    // Results come back in order, so a page from the repeat would arrive
    // before this one.
    renderer->toHtml(QStringLiteral("c-d"), false);
    waitForPages(2);
    EXPECT_EQ(bar.pages.size(), 2);
    EXPECT_TRUE(bar.pages.at(1).contains(texAnnotation(QStringLiteral("c-d"))));
    EXPECT_EQ(countLines(log, QStringLiteral("running script:")), 2);
}

TEST_F(RenderLatexTest, ReturnsThePageOfThePreviousRender)
{
    waitForLoad();
    renderer->toHtml(QStringLiteral("p"), false);
    waitForPages(1);
    EXPECT_EQ(renderer->toHtml(QStringLiteral("q"), false), bar.pages.at(0));
    waitForPages(2);
    EXPECT_TRUE(bar.pages.at(1).contains(texAnnotation(QStringLiteral("q"))));
}

TEST_F(RenderLatexTest, RejectedLatexBuildsNoPage)
{
    waitForLoad();
    renderer->toHtml(QStringLiteral("ok"), false);
    waitForPages(1);

    renderer->toHtml(QStringLiteral("\\frac{1}{"), false);
    renderer->toHtml(QStringLiteral("\\alpha"), false);
    waitForPages(2);
    EXPECT_EQ(bar.pages.size(), 2);
    EXPECT_TRUE(bar.pages.at(1).contains(texAnnotation(QStringLiteral("\\alpha"))));
}

TEST_F(RenderLatexTest, AReloadRendersTheLastTextAgain)
{
    waitForLoad();
    renderer->toHtml(QStringLiteral("e^{i\\pi}"), false);
    waitForPages(1);

    QSignalSpy loadDone(renderer.get(), &RenderLatex::loadDone);
    renderer->reloadPage();
    waitForPages(2);
    EXPECT_EQ(bar.pages.at(1), bar.pages.at(0));
    ASSERT_EQ(loadDone.size(), 1);
    EXPECT_TRUE(loadDone.first().first().toBool());
}

TEST_F(RenderLatexTest, AFailedLoadKeepsTheRequestUntilALoadSucceeds)
{
    waitForLoad();
    auto *view = renderer->findChild<QWebEngineView *>(QStringLiteral("webEngineView"));
    ASSERT_NE(view, nullptr);

    QSignalSpy loadDone(renderer.get(), &RenderLatex::loadDone);
    view->load(QUrl(QStringLiteral("qrc:/latex/html/no-such-page.html")));
    ASSERT_TRUE(waitUntil([&] { return !loadDone.isEmpty(); }, kPageWaitMs));
    EXPECT_FALSE(loadDone.first().first().toBool());
    EXPECT_FALSE(renderer->isLoadFinished());

    EXPECT_EQ(renderer->toHtml(QStringLiteral("y_1"), false), QString());
    EXPECT_EQ(renderer->latexString(), QStringLiteral("y_1"));
    EXPECT_TRUE(bar.pages.isEmpty());

    renderer->init();
    waitForPages(1);
    EXPECT_TRUE(bar.pages.first().contains(texAnnotation(QStringLiteral("y_1"))));
}

TEST_F(RenderLatexTest, AResultAfterDestructionIsDropped)
{
    waitForLoad();
    RecordingBar otherBar;
    RenderLatex other(nullptr, &otherBar);

    renderer->toHtml(QStringLiteral("z"), false);
    renderer.reset();
    flushDeferredDeletes();

    other.toHtml(QStringLiteral("w"), false);
    ASSERT_TRUE(waitUntil([&] { return !otherBar.pages.isEmpty(); }, kPageWaitMs));
    EXPECT_TRUE(bar.pages.isEmpty());
}

TEST_F(RenderLatexTest, PageWithoutBarIsStillBuilt)
{
    RenderLatex alone;
    ASSERT_TRUE(waitUntil([&] { return alone.isLoadFinished(); }, kPageWaitMs));
    alone.toHtml(QStringLiteral("k"), false);
    ASSERT_TRUE(waitUntil([&] { return RenderLatex::latexOutputHtml().contains(texAnnotation(QStringLiteral("k"))); },
                          kPageWaitMs));
    EXPECT_TRUE(bar.pages.isEmpty());
}

TEST_F(RenderLatexTest, FormIsBuiltAsDescribed)
{
    EXPECT_EQ(renderer->objectName(), QStringLiteral("RenderLatex"));
    EXPECT_EQ(renderer->windowTitle(), QStringLiteral("RenderLatex"));
    EXPECT_EQ(renderer->size(), QSize(389, 177));
    auto *view = renderer->findChild<QWebEngineView *>(QStringLiteral("webEngineView"));
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->geometry(), QRect(9, 217, 497, 40));
}

} // namespace
