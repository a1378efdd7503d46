// What the running application met on its way through the class toolbar:
// image-less stand-in buttons and the strip's background after a collapse.
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "ui/toolbar/clsMainToolbarWindow.h"

#include "support/LogCapture.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"

#include <QPixmap>

#include <gtest/gtest.h>

TEST(AppToolbarStart, AButtonWithoutImagesReadsNoFileWhenBuiltOrPainted)
{
    LogCapture log(LogCapture::Warnings);
    clsMainToolbarSvgButton button(static_cast<IMainToolbarWindow *>(nullptr), QString(), QString(),
                                   QRect(0, 0, 48, 48), QRegion(0, 0, 48, 48), QString());
    button.resize(48, 48);
    button.grab();
    EXPECT_FALSE(log.anyContains(QStringLiteral("Cannot open file")));
    EXPECT_FALSE(log.anyContains(QStringLiteral("No file name specified")));
}

namespace {

// Reaches the animation state of the toolbar the main window creates.
class AppAnimatedToolbar : public clsMainToolbarWindow
{
public:
    AppAnimatedToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        m_uiElementsCreated = true;
        m_useAnimation = true;
    }
    using clsMainToolbarWindow::m_animationState;
    using clsMainToolbarWindow::m_expanded;
    using clsMainToolbarWindow::m_mainBackgroundColor;
    using clsMainToolbarWindow::m_themeManager;
    using clsMainToolbarWindow::onAnimationFrame;
    using clsMainToolbarWindow::onExpandToolbar;

    void tickUntilIdle()
    {
        for (int i = 0; i < 30 && m_animationState == 1; ++i)
            onAnimationFrame();
    }
};

} // namespace

// A finished collapse leaves the strip's background see-through; the
// expansion must give it its theme colour back, or the buttons are drawn over
// nothing.
TEST(AppToolbarStart, ExpandingAfterACollapseRestoresTheStripBackground)
{
    AppAnimatedToolbar toolbar;
    ASSERT_NE(toolbar.m_themeManager, nullptr);
    const QColor themed = toolbar.m_themeManager->getCurrent()->getColor(QStringLiteral("toolbar/main/background"));
    ASSERT_EQ(themed.alpha(), 255);

    // Where the collapse leaves it.
    toolbar.m_expanded = false;
    toolbar.setGeometry(QRect(QPoint(100, 100), QSize(60, 60)));
    toolbar.m_mainBackgroundColor = QColor(Qt::transparent);

    toolbar.onExpandToolbar(false);
    toolbar.tickUntilIdle();
    ASSERT_TRUE(toolbar.m_expanded);
    EXPECT_GT(toolbar.width(), 60);
    EXPECT_EQ(toolbar.m_mainBackgroundColor, themed);
}
