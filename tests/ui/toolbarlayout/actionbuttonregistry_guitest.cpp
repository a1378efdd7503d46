/*
 * Exercises ToolbarActionButtonRegistry, which keeps toolbar buttons in a QMap under keys of the
 * form SECTION.name, and ToolbarActionButtonLayout, which fills such a registry. The fixture owns
 * the map and hands it to the registry, so the tests act through the registry and then read the
 * map to see the outcome. Buttons start hidden under a parent widget that is itself not shown, so
 * a test that checks for visible buttons has to show that parent first. Groups are switched by
 * prefix with the codes 's' and 'h', and a switch also carries along the plain widgets set for
 * that section.
 */
#include "support/ActivateWindow.h"
#include "support/DeferredDeletes.h"
#include "support/LogCapture.h"
#include "support/TestToolbar.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/customcontrols/clsVellCountdownWidget.h"
#include "ui/toolbar/ToolbarActionButtonLayout.h"
#include "ui/toolbar/ToolbarActionButtonRegistry.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStringList>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

// The strings stay empty and the colours are omitted, because the tests using this helper depend
// only on the key and the rectangle.
ToolbarActionButtonSpec registrySpec(const QString &section, const QString &name, QRect rect = QRect(0, 0, 10, 10))
{
    return {section, name, QString(), QString(), QString(), rect};
}

class ActionButtonRegistry : public ::testing::Test
{
protected:
    void SetUp() override { parent.resize(500, 60); }
    // isVisible() is true only when the button and its ancestors are shown, so the list stays
    // empty until parent.show() has run. The expected lists in the tests rely on the order in
    // which keys() returns the keys.
    QStringList shown(const QString &prefix = QString()) const
    {
        QStringList out;
        for (const QString &k : registry.keys(prefix)) {
            if (map.value(k)->isVisible())
                out << k;
        }
        return out;
    }
    // Splits at the first dot: section('.', 0, 0) gives the part before it and section('.', 1) all
    // that follows, so "POLLING.start" becomes section POLLING and name start.
    void addSections(const QStringList &keys)
    {
        for (const QString &k : keys)
            registry.add(&parent, registrySpec(k.section('.', 0, 0), k.section('.', 1)));
    }

    // The declaration order matters: the registry is built on the map and so comes after it. The
    // buttons are children of parent, which is destroyed last and deletes those still left.
    QWidget parent;
    QMap<QString, clsSvgActionButton *> map;
    ToolbarActionButtonRegistry registry{map};
};

TEST_F(ActionButtonRegistry, AddCreatesAHiddenButtonAtItsRectangle)
{
    QStringList setupSeen;
    registry.setButtonSetup([&](clsSvgActionButton *b, const QString &section, const QString &name) {
        // The toolbar's own set-up runs before the button is registered.
        setupSeen << section + "/" + name + (map.values().contains(b) ? " registered" : " new");
    });
    const QRect rect(352, 6, 44, 48);
    clsSvgActionButton *b = registry.add(
        &parent, {"POLLING", "results", QString(), QString(), QString(), rect, QColor(Qt::red), QColor(0, 0, 0, 0)});

    ASSERT_NE(b, nullptr);
    EXPECT_EQ(map.value("POLLING.results"), b);
    EXPECT_EQ(b->parentWidget(), &parent);
    // isHidden() reads the button's own state. The parent is not shown here, so isVisible() would
    // be false whether or not the registry had hidden the button.
    EXPECT_TRUE(b->isHidden());
    EXPECT_EQ(b->geometry(), rect);
    EXPECT_EQ(b->buttonRect(), rect);
    EXPECT_EQ(b->m_groupPrefix, "POLLING");
    EXPECT_EQ(b->m_prefix, "results");
    EXPECT_EQ(b->m_backgroundColor, QColor(Qt::red));
    EXPECT_EQ(b->m_hoverColor, QColor(Qt::transparent)); // a transparent colour keeps the default
    EXPECT_EQ(setupSeen, QStringList({"POLLING/results new"}));

    // A click sends the name, not the key.
    QSignalSpy pressed(b, &clsSvgActionButton::on_buttonPressed);
    b->show();
    b->click();
    ASSERT_EQ(pressed.count(), 1);
    EXPECT_EQ(pressed.at(0).at(0).toString(), "results");
}

TEST_F(ActionButtonRegistry, ReAddingAKeyReplacesAndOnlySchedulesTheOldOne)
{
    // A QPointer turns null once its object is destroyed, which lets the test tell a scheduled
    // deletion from a finished one.
    QPointer<clsSvgActionButton> first = registry.add(&parent, registrySpec("POLLING", "start"));
    clsSvgActionButton *second = registry.add(&parent, registrySpec("POLLING", "start"));
    EXPECT_FALSE(first.isNull()); // deleteLater, never at once
    EXPECT_EQ(map.size(), 1);
    EXPECT_EQ(map.value("POLLING.start"), second);
    flushDeferredDeletes();
    EXPECT_TRUE(first.isNull());

    // An unknown name makes remove() return false and leaves the other entries alone.
    EXPECT_FALSE(registry.remove("POLLING", "nothing"));
    EXPECT_EQ(map.size(), 1);
    QPointer<clsSvgActionButton> removed = second;
    EXPECT_TRUE(registry.remove("POLLING", "start"));
    EXPECT_TRUE(map.isEmpty());
    EXPECT_FALSE(removed.isNull());
    flushDeferredDeletes();
    EXPECT_TRUE(removed.isNull());
}

TEST_F(ActionButtonRegistry, GroupShowAndHideTouchesOnlyItsPrefix)
{
    // POLLINGX.odd starts with "POLLING" but not with "POLLING.", so it shows that the dot in the
    // prefix keeps a longer section name out of the group.
    addSections({"POLLING.start", "POLLING.results", "POLLACT.stop", "POLLINGX.odd", "TARGET.delete"});
    parent.show();

    registry.apply("POLLING.", 's');
    EXPECT_EQ(shown(), QStringList({"POLLING.results", "POLLING.start"}));
    // The prefix also works without the dot: "TARGET" matches TARGET.delete because keys are
    // compared by their beginning.
    registry.apply("TARGET", 's');
    registry.apply("POLLACT.", 's');
    registry.apply("POLLING.", 'h');
    EXPECT_EQ(shown(), QStringList({"POLLACT.stop", "TARGET.delete"}));
    // The prefix is case-sensitive.
    registry.apply("pollact.", 'h');
    EXPECT_EQ(shown(), QStringList({"POLLACT.stop", "TARGET.delete"}));
}

TEST_F(ActionButtonRegistry, GroupWidgetsFollowTheirGroup)
{
    TestToolbar toolbar;
    QWidget combo(&parent);
    auto *countdown = new clsVellCountdownWidget(nullptr, &toolbar);
    // These labels live on the stack but have a parent. They are destroyed when the test body
    // ends, before the fixture's parent, and so detach from it and are not deleted twice.
    QLabel pollHeader(&parent), responses(&parent), groupsIcon(&parent);
    QLabel attendees(&parent), attendeeCount(&parent), absent(&parent), absentCount(&parent);
    QLabel target(&parent), save(&parent), cancel(&parent);
    // Showing a parent also shows its children unless they were hidden explicitly. Without these
    // hide() calls parent.show() would reveal the labels, and the checks could not tell what the
    // registry did.
    for (QWidget *w :
         std::initializer_list<QWidget *>{&combo, countdown, &pollHeader, &responses, &groupsIcon, &attendees,
                                          &attendeeCount, &absent, &absentCount, &target, &save, &cancel})
        w->hide();
    // Both flags are captured by reference and the callbacks are asked again at each apply(), so
    // changing a flag takes effect at the next 's' without registering the group again.
    bool groupsQuestion = false;
    bool attendanceEnabled = false;

    ToolbarActionGroupWidgets polling;
    polling.selector = &combo;
    // Widgets are set under the bare section name, while apply() is called with "POLLING." and
    // still finds them.
    registry.setGroupWidgets("POLLING", polling);
    ToolbarActionGroupWidgets pollact;
    pollact.countdown = countdown;
    pollact.widgets = {&pollHeader, &responses};
    pollact.conditionalWidgets = {&groupsIcon};
    pollact.showConditional = [&] { return groupsQuestion; };
    registry.setGroupWidgets("POLLACT", pollact);
    ToolbarActionGroupWidgets attendance;
    // The order counts: the header text goes to the first widget, and a limit of 2 keeps the first
    // two, attendees and attendeeCount. A limit of -1 shows all four.
    attendance.widgets = {&attendees, &attendeeCount, &absent, &absentCount};
    attendance.headerText = [&] { return attendanceEnabled ? QString("Attendees") : QString("Participants"); };
    attendance.shownLimit = [&] { return attendanceEnabled ? -1 : 2; };
    registry.setGroupWidgets("ATTENDANCEACT", attendance);
    ToolbarActionGroupWidgets targetGroup;
    targetGroup.widgets = {&target, &save, &cancel};
    registry.setGroupWidgets("TARGET", targetGroup);
    parent.show();

    registry.apply("POLLING.", 's');
    EXPECT_TRUE(combo.isVisible());
    registry.apply("POLLING.", 'h');
    EXPECT_FALSE(combo.isVisible());

    // An ordinary question leaves the groups icon hidden.
    registry.apply("POLLACT.", 's');
    EXPECT_FALSE(countdown->isHidden()); // its parent toolbar is not shown
    EXPECT_TRUE(pollHeader.isVisible() && responses.isVisible());
    EXPECT_FALSE(groupsIcon.isVisible());
    groupsQuestion = true;
    registry.apply("POLLACT.", 's');
    EXPECT_TRUE(groupsIcon.isVisible());
    // groupsQuestion is still true here, so hiding takes the conditional widget along whatever its
    // condition says.
    registry.apply("POLLACT.", 'h');
    EXPECT_TRUE(countdown->isHidden());
    EXPECT_FALSE(pollHeader.isVisible() || responses.isVisible() || groupsIcon.isVisible());

    // Without attendance: the header says Participants and only two labels show.
    registry.apply("ATTENDANCEACT.", 's');
    EXPECT_EQ(attendees.text(), "Participants");
    EXPECT_TRUE(attendees.isVisible() && attendeeCount.isVisible());
    EXPECT_FALSE(absent.isVisible() || absentCount.isVisible());
    attendanceEnabled = true;
    registry.apply("ATTENDANCEACT.", 's');
    EXPECT_EQ(attendees.text(), "Attendees");
    EXPECT_TRUE(absent.isVisible() && absentCount.isVisible());
    registry.apply("ATTENDANCEACT.", 'h');
    EXPECT_FALSE(attendees.isVisible() || absentCount.isVisible());

    registry.apply("TARGET", 's');
    EXPECT_TRUE(target.isVisible() && save.isVisible() && cancel.isVisible());
    // The registry still holds this pointer in the POLLACT group, so the delete has to come after
    // the last apply() for that group.
    delete countdown;
}

TEST_F(ActionButtonRegistry, UnsupportedOperationStopsAtTheFirstButtonOrTheGroup)
{
    // spindown sorts before stop, so it is the button named in the warning. The single log line
    // per case shows that the walk ends there and does not go on to stop or to the group's label.
    addSections({"POLLACT.spindown", "POLLACT.stop"});
    QLabel label(&parent);
    ToolbarActionGroupWidgets pollact;
    pollact.widgets = {&label};
    registry.setGroupWidgets("POLLACT", pollact);
    parent.show();
    label.show();

    struct Case
    {
        QString prefix;
        QChar code;
        QString warning;
    };
    // Only POLLACT has buttons here, so the other prefixes reach the group step and get its
    // wording. Codes are case-sensitive: 'S' is refused although 's' is valid.
    const Case cases[] = {
        {"POLLACT.", 'x', "Unsupported operation x for POLLACT.spindown"},
        {"QUIZZING.", 'x', "Unsupported operation x for question type"},
        {"QUIZOPEN.", 'S', "Unsupported operation S for timers"},
        {"TARGET", 'x', "applyToActionButtons unsupported x"},
        // Beyond Latin-1 counts as code 0.
        {"TARGET", QChar(0x263A), "applyToActionButtons unsupported"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.prefix.toStdString() + " " + c.warning.toStdString());
        // A new capture for each case keeps the line count of 1 from including warnings of earlier
        // cases.
        LogCapture log(LogCapture::Warnings);
        EXPECT_FALSE(registry.apply(c.prefix, c.code));
        EXPECT_TRUE(log.anyContains(c.warning));
        EXPECT_EQ(log.lines().size(), 1);
    }
    // Nothing changed: the group's label stays shown.
    EXPECT_TRUE(label.isVisible());
    // With a valid code, a prefix that matches no button and no group still counts as success.
    EXPECT_TRUE(registry.apply("NOGROUP.", 's'));
}

TEST_F(ActionButtonRegistry, HidingAFocusedButtonHandsTheFocusToTheMainButton)
{
    // The main button is not added to the registry, so hiding a group cannot hide it and it stays
    // able to take the focus.
    auto *mainButton = new clsSvgActionButton(&parent, QString());
    mainButton->setFocusPolicy(Qt::StrongFocus);
    registry.setFocusFallback(mainButton);
    addSections({"POLLING.start", "POLLING.close"});
    // QApplication::focusWidget() is null unless a window of the application is active, so the
    // test stops here if activation fails.
    ASSERT_TRUE(activate(&parent));
    registry.apply("POLLING.", 's');
    clsSvgActionButton *start = map.value("POLLING.start");
    start->setFocusPolicy(Qt::StrongFocus);
    start->setFocus(Qt::OtherFocusReason);
    ASSERT_EQ(QApplication::focusWidget(), start);

    // Left to itself, Qt moves the focus of a hidden widget along the focus chain. The fallback
    // makes the target fixed.
    registry.apply("POLLING.", 'h');
    EXPECT_EQ(QApplication::focusWidget(), mainButton);
    EXPECT_FALSE(start->isVisible());
}

TEST_F(ActionButtonRegistry, SetVisibilityShowsAndEnables)
{
    addSections({"POLLACT.spinup"});
    parent.show();
    clsSvgActionButton *b = map.value("POLLACT.spinup");
    // Disabled first, so that the later isEnabled() check proves that showing the button also
    // enables it.
    b->setEnabled(false);
    EXPECT_TRUE(registry.setVisibility("POLLACT.spinup", true));
    EXPECT_TRUE(b->isVisible());
    EXPECT_TRUE(b->isEnabled());
    EXPECT_TRUE(registry.setVisibility("POLLACT.spinup", false));
    EXPECT_FALSE(b->isVisible());

    LogCapture log(LogCapture::Warnings);
    EXPECT_FALSE(registry.setVisibility("POLLACT.nothing", true));
    EXPECT_TRUE(log.anyContains("setButtonVisibility not found: POLLACT.nothing"));
}

} // namespace

namespace {

TEST_F(ActionButtonRegistry, ActivityLayoutPlacesTheButtonsAroundTheActionArea)
{
    const QList<ToolbarActionButtonLayoutEntry> all = ToolbarActionButtonLayout::entries(360);
    ASSERT_EQ(all.size(), 23);
    EXPECT_EQ(ToolbarActionButtonLayout::entries(360, "POLLING").size(), 4);
    QStringList resolved;
    // The resolver records each image key it is asked for and returns an empty string, so the
    // placement is checked without any image files.
    ToolbarActionButtonLayout::addButtons(
        registry, &parent, all,
        [&](const QString &key) {
            resolved << key;
            return QString();
        },
        "Open Roster");
    // Adding a key twice replaces the button, so 23 map entries from 23 layout entries also prove
    // that no two entries share a key.
    EXPECT_EQ(map.size(), 23);
    EXPECT_TRUE(resolved.contains("images/disabled/activity-stop-v2")); // the ended quiz's stop

    struct Case
    {
        const char *key;
        QRect rect;
    };
    // For an action area of 360, results spans columns 352 to 395 and menu starts at 397, one
    // column further on. The 34 high start button at y 13 and the 48 high ones at y 6 share the
    // middle y 30.
    const Case cases[] = {
        {"POLLING.close", {43, 6, 38, 48}},         {"POLLING.start", {91, 13, 34, 34}},
        {"POLLING.results", {352, 6, 44, 48}},      {"POLLING.menu", {397, 6, 44, 48}},
        {"POLLACT.spinup", {137, 20, 15, 11}},      {"POLLACT.spindown", {137, 39, 15, 11}},
        {"POLLACT.results", {352, 6, 44, 48}},      {"POLLACT.menu", {397, 6, 44, 48}},
        {"ATTENDANCEACT.roster", {296, 6, 48, 48}}, {"QUIZZING.results", {344, 6, 48, 48}},
        {"QUIZOPEN.results", {344, 6, 48, 48}},     {"QUIZENDED.stop", {91, 13, 34, 34}},
        {"QUIZENDED.results", {344, 6, 48, 48}},
    };
    for (const Case &c : cases) {
        ASSERT_TRUE(map.contains(c.key)) << c.key;
        EXPECT_EQ(map.value(c.key)->geometry(), c.rect) << c.key;
    }
    // The menu's last column is the last one of a 360 + 81 wide strip.
    EXPECT_EQ(map.value("POLLING.menu")->geometry().right(), 440);

    // The parent is never shown in this test, so the loop asks isHidden() for the state of the
    // button itself.
    QStringList disabled, notHidden;
    for (auto it = map.constBegin(); it != map.constEnd(); ++it) {
        if (!it.value()->isEnabled())
            disabled << it.key();
        if (!it.value()->isHidden())
            notHidden << it.key();
    }
    EXPECT_EQ(disabled, QStringList({"POLLACT.menu"}));
    EXPECT_TRUE(notHidden.isEmpty());
    EXPECT_FALSE(map.value("POLLING.menu")->m_tooltipWhenActive);
    clsSvgActionButton *roster = map.value("ATTENDANCEACT.roster");
    EXPECT_TRUE(roster->isTristate());
    EXPECT_EQ(roster->tristate(), clsSvgActionButton::TRISTATE_DISABLED);
}

} // namespace
