// A renderer whose answer bar goes away while a render is under way.

#include "latex/ILatexPageReceiver.h"
#include "latex/RenderLatex.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QStringList>

#include <new>

namespace {

// The first page load starts the web engine, which is slow on a loaded machine.
constexpr int kLatexReceiverWaitMs = 120000;

struct LatexReceiverBar : ILatexPageReceiver
{
    void renderHtml(QString html) override { pages << html; }
    QStringList pages;
};

} // namespace

TEST(RenderLatexReceiver, AResultAfterTheBarIsGoneReachesNoBar)
{
    // The bar lives in storage of the test's own, so another bar can take its
    // address once it is gone: a result still aimed at that address would
    // land on the newcomer and show in its pages.
    alignas(LatexReceiverBar) unsigned char storage[sizeof(LatexReceiverBar)];
    auto *gone = new (storage) LatexReceiverBar;
    RenderLatex renderer(nullptr, gone);
    ASSERT_TRUE(waitUntil([&] { return renderer.isLoadFinished(); }, kLatexReceiverWaitMs));

    RenderLatex::latexOutputHtml().clear();
    renderer.toHtml(QStringLiteral("a^2"), false);
    gone->~LatexReceiverBar();
    auto *newcomer = new (storage) LatexReceiverBar;

    // The result is still built (it is the renderer's own output), then dropped.
    ASSERT_TRUE(
        waitUntil([] { return RenderLatex::latexOutputHtml().contains(QStringLiteral("a^2")); }, kLatexReceiverWaitMs));
    EXPECT_TRUE(newcomer->pages.isEmpty()) << "the result reached the address of the destroyed bar";

    // A bar that outlives its renderer is simply let go.
    {
        RenderLatex shortLived(nullptr, newcomer);
    }
    newcomer->~LatexReceiverBar();
}
