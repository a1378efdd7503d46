#include "config/clsSettings.h"
#include "support/LogCapture.h"
#include "ui/toolbar/ToolbarScreenPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace {

const char kPlacementContext[] = "placementtest";

TEST(ToolbarScreenPlacementWidgets, ApplyNarrowsShortensAndMoves)
{
    QWidget toolbar;
    toolbar.setGeometry(100, 800, 60, 60);
    QWidget lower;
    lower.resize(480, 900);
    std::vector<QSize> recorded;
    const auto record = [&recorded](QSize size) { recorded.push_back(size); };

    ToolbarScreenPlacement::Plan plan;
    plan.move = true;
    plan.position = QPoint(0, 25);
    plan.narrowedWidth = 1440;
    plan.lowerWindowHeight = 815;
    LogCapture log;
    EXPECT_TRUE(ToolbarScreenPlacement::apply(plan, &toolbar, &lower, record, kPlacementContext));
    EXPECT_EQ(toolbar.pos(), QPoint(0, 25));
    EXPECT_EQ(toolbar.size(), QSize(1440, 60));
    EXPECT_EQ(lower.size(), QSize(480, 815));
    EXPECT_EQ(recorded, std::vector<QSize>{QSize(1440, 60)});
    EXPECT_TRUE(log.has("placementtest calls resize()"));
    EXPECT_TRUE(log.has("placementtest calls move to 0, 25"));

    // A plan without narrowing or lower window only moves; no plan does nothing.
    plan = {};
    plan.move = true;
    plan.position = QPoint(300, 40);
    plan.lowerWindowHeight = 500; // no lower window given: nothing to shorten
    recorded.clear();
    EXPECT_TRUE(ToolbarScreenPlacement::apply(plan, &toolbar, nullptr, record, kPlacementContext));
    EXPECT_EQ(toolbar.geometry(), QRect(300, 40, 1440, 60));
    EXPECT_TRUE(recorded.empty());
    EXPECT_FALSE(ToolbarScreenPlacement::apply({}, &toolbar, &lower, record, kPlacementContext));
    EXPECT_EQ(toolbar.geometry(), QRect(300, 40, 1440, 60));
}

TEST(ToolbarScreenPlacementWidgets, TheFirstFlaggedLowerWindowSetsTheStackHeight)
{
    QWidget results;
    results.resize(472, 375);
    QWidget roster;
    roster.resize(630, 500);
    EXPECT_EQ(ToolbarScreenPlacement::stackHeight(nullptr), 60);
    EXPECT_EQ(ToolbarScreenPlacement::stackHeight(&results), 435);

    const struct
    {
        const char *name;
        QList<QPair<bool, QWidget *>> flags;
        QWidget *expected;
    } cases[] = {
        {"none shown", {{false, &results}, {false, nullptr}, {false, &roster}, {false, nullptr}}, nullptr},
        {"roster shown", {{false, &results}, {false, nullptr}, {true, &roster}, {false, nullptr}}, &roster},
        {"results before roster", {{true, &results}, {false, nullptr}, {true, &roster}, {false, nullptr}}, &results},
        // A flag left set for a window that is gone counts as no lower window.
        {"flagged window gone", {{false, &results}, {true, nullptr}, {true, &roster}, {false, nullptr}}, nullptr},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ToolbarScreenPlacement::shownLowerWindow(c.flags), c.expected) << c.name;
}

class ToolbarPositionStoreTest : public ::testing::Test
{
protected:
    static constexpr int kRowWidth = 262;

    void SetUp() override
    {
        ASSERT_FALSE(QGuiApplication::screens().isEmpty());
        area = toolbar.screen()->availableGeometry();
        clsSettings().setDirectValue(ToolbarScreenPlacement::positionKey(kUser), QVariant());
    }

    QPoint restore(const QString &user, bool accessibility, bool *hadUser)
    {
        return ToolbarScreenPlacement::restoredPosition(&store, &toolbar, user, kRowWidth, kRowWidth, accessibility,
                                                        kPlacementContext, hadUser);
    }
    QPoint topCentre(int width) const { return QPoint(area.left() + (area.width() - width) / 2, area.top()); }

    const QString kUser = QStringLiteral("user-4711");
    QWidget toolbar;
    clsSettings store;
    QRect area;
};

TEST_F(ToolbarPositionStoreTest, RestoresWhatWasSavedWhileItFitsAScreen)
{
    const QPoint inside = area.topLeft() + QPoint(100, 100);
    EXPECT_TRUE(ToolbarScreenPlacement::savePosition(&store, kUser, inside, kPlacementContext));
    EXPECT_EQ(clsSettings().getDirectValue(QStringLiteral("UI/Toolbar/Position/user-4711")).toPoint(), inside);

    bool hadUser = false;
    EXPECT_EQ(restore(kUser, false, &hadUser), inside);
    EXPECT_TRUE(hadUser);
}

TEST_F(ToolbarPositionStoreTest, FallsBackToTheTopCentre)
{
    struct Case
    {
        const char *name;
        QVariant stored; // invalid: nothing stored
        bool accessibility;
        QPoint expected;
    };
    const std::vector<Case> cases = {
        {"nothing stored", QVariant(), false, topCentre(kRowWidth)},
        {"(0, 0) stored", QVariant(QPoint(0, 0)), false, topCentre(kRowWidth)},
        // The checked rectangle is one pixel wider than the row; touching the
        // area's top is not strictly inside.
        {"touching the top", QVariant(QPoint(area.left() + 50, area.top())), false, topCentre(kRowWidth + 1)},
        {"touching the top, accessibility", QVariant(QPoint(area.left() + 50, area.top())), true,
         QPoint(area.left() + 50, area.top())},
        {"off every screen", QVariant(area.bottomRight() + QPoint(500, 500)), true, topCentre(kRowWidth + 1)},
    };
    for (const Case &c : cases) {
        store.setDirectValue(ToolbarScreenPlacement::positionKey(kUser), c.stored);
        bool hadUser = false;
        EXPECT_EQ(restore(kUser, c.accessibility, &hadUser), c.expected) << c.name;
        EXPECT_TRUE(hadUser) << c.name;
    }
}

TEST_F(ToolbarPositionStoreTest, WithoutAUserNothingIsSavedAndTheDefaultIsRestored)
{
    {
        LogCapture log(LogCapture::Warnings);
        EXPECT_FALSE(ToolbarScreenPlacement::savePosition(&store, QString(), QPoint(300, 300), kPlacementContext));
        EXPECT_TRUE(log.has("placementtest Failing to save, no userid"));
    }
    EXPECT_FALSE(clsSettings().getDirectValue(QStringLiteral("UI/Toolbar/Position/")).isValid());

    store.setDirectValue(ToolbarScreenPlacement::positionKey(kUser), QPoint(area.left() + 100, area.top() + 100));
    bool hadUser = true;
    EXPECT_EQ(restore(QString(), false, &hadUser), topCentre(kRowWidth));
    EXPECT_FALSE(hadUser);

    // No store at all: nothing to read, the default stands.
    EXPECT_EQ(ToolbarScreenPlacement::restoredPosition(nullptr, &toolbar, kUser, kRowWidth, 266, false,
                                                       kPlacementContext, &hadUser),
              topCentre(266));
    EXPECT_TRUE(hadUser);
}

} // namespace
