// The main row of both toolbars as the instructor sees it once the toolbar is
// built as the main window builds it: every shown button lies inside the
// window and its shape, with or without the tools button, and a main row
// shown again after the polling row opens no window of its own.

#include "ui/customcontrols/clsSvgActionButton.h"
#include "util/globalAccessibility.h"

#include "BuiltToolbarProbe.h"

#include "support/DeferredDeletes.h"
#include "support/TestWait.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QRegion>

#include <memory>

namespace {

// Reaches the action buttons of the built toolbar.
template <class Toolbar>
class MainRowToolbar : public BuiltToolbarProbe<Toolbar>
{
public:
    using BuiltToolbarProbe<Toolbar>::BuiltToolbarProbe;
    clsSvgActionButton *actionButton(const QString &key) const { return this->m_actionButtons.value(key, nullptr); }
};

template <class Toolbar>
class MainRow : public ::testing::Test
{
protected:
    void SetUp() override { globalAccessibility = false; }
    void TearDown() override
    {
        toolbar.reset();
        flushDeferredDeletes();
    }

    // For the row without and with the tools button: the toolbar built,
    // shown expanded in the main mode and held at its own width, then `check`.
    template <class Check>
    void forEachRow(Check check)
    {
        for (bool tools : {false, true}) {
            SCOPED_TRACE(tools ? "with the tools button" : "without the tools button");
            toolbar = std::make_unique<MainRowToolbar<Toolbar>>(tools);
            toolbar->move(100, 100);
            toolbar->show();
            ASSERT_TRUE(waitUntil([&] { return toolbar->width() == toolbar->sizeHint().width(); }))
                << "width " << toolbar->width() << ", size hint " << toolbar->sizeHint().width();
            check(*toolbar);
            if (::testing::Test::HasFatalFailure())
                return;
        }
    }

    std::unique_ptr<MainRowToolbar<Toolbar>> toolbar;
};

using MainRowToolbars = ::testing::Types<EventToolbar, clsMainToolbarWindow>;
TYPED_TEST_SUITE(MainRow, MainRowToolbars);

TYPED_TEST(MainRow, EveryShownMainButtonLiesInsideTheWindowAndItsShape)
{
    this->forEachRow([](MainRowToolbar<TypeParam> &toolbar) {
        const QRect window = toolbar.rect();
        const QRegion shape = toolbar.mask().isEmpty() ? QRegion(window) : toolbar.mask();
        int shown = 0;
        for (clsMainToolbarSvgButton *button : toolbar.mainButtons()) {
            if (!button || !button->isVisible())
                continue;
            ++shown;
            const QRect place(button->mapTo(&toolbar, QPoint(0, 0)), button->size());
            EXPECT_TRUE(window.contains(place))
                << "button at " << place.x() << ".." << place.right() << " in a window " << window.width() << " wide";
            // The button's middle line, end to end, is drawn: the shape cuts
            // none of it off.
            const QRegion middle(place.left(), place.center().y(), place.width(), 1);
            EXPECT_TRUE(middle.subtracted(shape).isEmpty()) << "the shape cuts the button at " << place.x();
        }
        EXPECT_GE(shown, 3);
    });
}

TYPED_TEST(MainRow, BackFromThePollingRowOpensNoWindowOfItsOwn)
{
    this->forEachRow([](MainRowToolbar<TypeParam> &toolbar) {
        QWidgetList shownBefore;
        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (window->isVisible())
                shownBefore << window;
        }

        clsMainToolbarSvgButton *polling = toolbar.pollingButton();
        ASSERT_NE(polling, nullptr);
        polling->click();
        ASSERT_EQ(toolbar.mode(), IMainToolbarWindow::MODE_POLLING);
        clsSvgActionButton *back = toolbar.actionButton(QStringLiteral("POLLING.close"));
        ASSERT_NE(back, nullptr);
        back->click();
        ASSERT_EQ(toolbar.mode(), IMainToolbarWindow::MODE_MAIN);
        QCoreApplication::processEvents();

        for (QWidget *window : QApplication::topLevelWidgets()) {
            if (!window->isVisible() || shownBefore.contains(window))
                continue;
            ADD_FAILURE() << "a window of its own: " << window->metaObject()->className() << " at " << window->x()
                          << "," << window->y() << " " << window->width() << "x" << window->height();
        }
        for (clsMainToolbarSvgButton *button : toolbar.mainButtons()) {
            if (button && button->isVisible()) {
                EXPECT_EQ(button->window(), &toolbar);
            }
        }
    });
}

} // namespace
