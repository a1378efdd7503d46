// The rounded prompts where no compositor runs (as here): nothing of a
// window is transparent there, so each takes the rounded outline it draws as
// its shape, and its corners outside that outline show what lies below, not
// black.

#include "ui/dialogs/dlgEndClassSessionPrompt.h"
#include "ui/dialogs/dlgEndEventPrompt.h"
#include "ui/timer/DlgEndActiveTimerPrompt.h"

#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QtTest/QTest>

#include <functional>
#include <memory>

namespace {

TEST(RoundedPromptShape, WithoutACompositorThePromptsCornersAreOutsideItsShape)
{
    const struct
    {
        const char *name;
        std::function<std::unique_ptr<QDialog>()> make;
    } prompts[] = {
        {"End Class", [] { return std::make_unique<dlgEndClassSessionPrompt>(); }},
        {"End Event", [] { return std::make_unique<dlgEndEventPrompt>(); }},
        {"End Timer", [] { return std::make_unique<DlgEndActiveTimerPrompt>(); }},
    };
    for (const auto &p : prompts) {
        SCOPED_TRACE(p.name);
        std::unique_ptr<QDialog> prompt = p.make();
        prompt->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(prompt.get()));
        ASSERT_TRUE(waitUntil([&] { return !prompt->mask().isEmpty(); })) << "the prompt took no shape";
        const QRect r = prompt->rect();
        for (const QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
            EXPECT_FALSE(prompt->mask().contains(corner)) << "corner " << corner.x() << ", " << corner.y();
        EXPECT_TRUE(prompt->mask().contains(r.center()));
        // Its buttons are inside the shape, where they take clicks.
        for (const QWidget *child : prompt->findChildren<QWidget *>()) {
            if (child->isVisible() && child->inherits("QPushButton")) {
                EXPECT_TRUE(prompt->mask().contains(child->geometry().center())) << child->objectName().toStdString();
            }
        }
        prompt->hide();
    }
}

} // namespace
