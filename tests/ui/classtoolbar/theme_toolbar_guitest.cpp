// The class toolbar's look in each theme it takes: every control of the poll
// rows stands out from the row's background, in the default theme and once
// the instructor turns Anonymous on from the poll settings menu.
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCustomSettingsList.h"
#include "ui/theme/clsVellTheme.h"
#include "ui/theme/clsVellThemeManager.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/globalAccessibility.h"

#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

using M = IMainToolbarWindow;

// Icons and large text need this contrast with what is behind them.
constexpr double kThemeLeastContrast = 3.0;

// The class toolbar as its constructor builds it, with its layout.
class ThemedToolbar : public clsMainToolbarWindow
{
public:
    ThemedToolbar()
        : clsMainToolbarWindow(nullptr, nullptr, nullptr, nullptr, nullptr)
    {
        m_themeManager = new clsVellThemeManager(this);
        connect(m_themeManager, &clsVellThemeManager::on_themeChanged, this, &ThemedToolbar::handleThemeChange);
        m_animationFramesPerSecond = 25;
        m_targetLabel.hide();
        m_targetSaveButton.hide();
        m_targetCancelButton.hide();
    }
    void build() { handleUpdateButtonImageFeatureFlagChanged(true); }
    QWidget *button(const char *key) const { return m_actionButtons.value(QString::fromLatin1(key), nullptr); }

    using clsMainToolbarWindow::enterToolbarDisplayMode;
    using clsMainToolbarWindow::m_mainButton;
    using clsMainToolbarWindow::m_respondentCountLabel;
    using clsMainToolbarWindow::m_settingsMenu;
    using clsMainToolbarWindow::m_themeManager;
};

double themeLuminance(QColor c)
{
    const auto channel = [](double v) {
        v /= 255.0;
        return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.red()) + 0.7152 * channel(c.green()) + 0.0722 * channel(c.blue());
}

double themeContrast(QColor a, QColor b)
{
    const double la = themeLuminance(a);
    const double lb = themeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The strongest contrast any opaque pixel of the area has with the
// background: what of the control the eye finds.
double strongestContrast(const QImage &image, const QRect &area, QColor background)
{
    double best = 1.0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            if (pixel.alpha() == 255)
                best = std::max(best, themeContrast(pixel, background));
        }
    }
    return best;
}

void releaseOn(QWidget *widget, QPoint at)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), QPointF(widget->mapToGlobal(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QCoreApplication::sendEvent(widget, &event);
    }
}

} // namespace

TEST(ClassToolbarTheme, EveryPollRowControlStandsOutInEitherTheme)
{
    globalAccessibility = false;
    ThemedToolbar toolbar;
    toolbar.build();
    toolbar.resize(441, 60);
    toolbar.show();

    // What the poll rows draw, in the toolbar's coordinates: the controls,
    // and a stretch of the strip with nothing on it.
    struct Control
    {
        const char *what;
        M::MODE_t mode;
        std::function<QRect()> area;
    };
    const Control controls[] = {
        {"start", M::MODE_POLLING, [&] { return toolbar.button("POLLING.start")->geometry(); }},
        {"back", M::MODE_POLLING, [&] { return toolbar.button("POLLING.close")->geometry(); }},
        {"stop", M::MODE_POLLACT, [&] { return toolbar.button("POLLACT.stop")->geometry(); }},
        {"results", M::MODE_POLLACT, [&] { return toolbar.button("POLLACT.results")->geometry(); }},
        {"response count", M::MODE_POLLACT, [&] { return toolbar.m_respondentCountLabel->geometry(); }},
        // The logo where it lies over the strip.
        {"logo", M::MODE_POLLACT, [&] { return toolbar.m_mainButton->geometry().intersected(QRect(34, 12, 100, 36)); }},
    };
    const auto check = [&](const char *theme) {
        SCOPED_TRACE(theme);
        const QColor background =
            toolbar.m_themeManager->getCurrent()->getColor(QStringLiteral("toolbar/polling/background"));
        for (const Control &c : controls) {
            toolbar.enterToolbarDisplayMode(c.mode, true);
            const QImage image = toolbar.grab().toImage().convertToFormat(QImage::Format_ARGB32);
            EXPECT_GE(strongestContrast(image, c.area(), background), kThemeLeastContrast) << c.what;
        }
    };

    check("default");

    // Anonymous ON, clicked in the poll settings menu that the "..." button
    // opens.
    toolbar.enterToolbarDisplayMode(M::MODE_POLLING, true);
    releaseOn(toolbar.button("POLLING.menu"), QPoint(20, 20));
    clsVellCustomSettingsList *menu = toolbar.m_settingsMenu;
    ASSERT_NE(menu, nullptr);
    int anonymousRow = -1;
    for (int row = 0; row < menu->menuItemCount(); ++row) {
        if (menu->menuItemLabel(row) == QLatin1String("Anonymous"))
            anonymousRow = row;
    }
    ASSERT_GE(anonymousRow, 0);
    releaseOn(menu, menu->menuItemRect(anonymousRow).center());
    ASSERT_EQ(menu->menuItemValue(anonymousRow), QStringLiteral("ON"));
    ASSERT_EQ(toolbar.m_themeManager->getCurrentName(), QStringLiteral("anonymous"));

    check("anonymous");
}
