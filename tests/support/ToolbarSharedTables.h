#pragma once
// The tables both floating toolbars' suites check against the layout, the
// main-button row and the mouse handling of the toolbar base: what the two
// toolbars share is written down once here, each suite names only what its
// toolbar sets apart (sizes, button indices). A Probe is a toolbar subclass
// that opens the base's members a helper names to the test.

#include "support/DeferredDeletes.h"
#include "ui/customcontrols/clsSvgActionButton.h"
#include "ui/toolbar/MainToolbarBase.h"
#include "ui/toolbar/clsMainToolbarSvgButton.h"
#include "ui/toolbar/clsMainToolbarWindow.h"
#include "util/globalAccessibility.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QList>
#include <QMap>
#include <QMouseEvent>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSignalSpy>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// A fresh toolbar probe per test, the accessibility layout off around it, and
// what the toolbar handed to deleteLater() released after it.
template <class Probe>
class ToolbarProbeTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        globalAccessibility = false;
        toolbar = std::make_unique<Probe>();
    }
    void TearDown() override
    {
        globalAccessibility = false;
        toolbar.reset();
        flushDeferredDeletes();
    }

    std::unique_ptr<Probe> toolbar;
};

// ---- Layout

// The action panels of every display mode, hidden once built, and only the
// running poll's menu disabled. Buttons outside the panels (the "MAIN."
// section) are the toolbars' own.
template <class Probe>
void expectToolbarActionPanels(const Probe &t)
{
    const QMap<QString, QRect> expected = {
        {"POLLING.close", {43, 6, 38, 48}},       {"POLLING.start", {91, 13, 34, 34}},
        {"POLLING.results", {352, 6, 44, 48}},    {"POLLING.menu", {397, 6, 44, 48}},
        {"POLLACT.close", {43, 6, 38, 48}},       {"POLLACT.stop", {91, 13, 34, 34}},
        {"POLLACT.spinup", {137, 20, 15, 11}},    {"POLLACT.spindown", {137, 39, 15, 11}},
        {"POLLACT.results", {352, 6, 44, 48}},    {"POLLACT.menu", {397, 6, 44, 48}},
        {"ATTENDANCEACT.close", {43, 6, 38, 48}}, {"ATTENDANCEACT.roster", {296, 6, 48, 48}},
        {"QUIZZING.close", {43, 6, 38, 48}},      {"QUIZZING.start", {91, 13, 34, 34}},
        {"QUIZZING.results", {344, 6, 48, 48}},   {"QUIZOPEN.close", {43, 6, 38, 48}},
        {"QUIZOPEN.stop", {91, 13, 34, 34}},      {"QUIZOPEN.spinup", {137, 20, 15, 11}},
        {"QUIZOPEN.spindown", {137, 39, 15, 11}}, {"QUIZOPEN.results", {344, 6, 48, 48}},
        {"QUIZENDED.close", {43, 6, 38, 48}},     {"QUIZENDED.stop", {91, 13, 34, 34}},
        {"QUIZENDED.results", {344, 6, 48, 48}},
    };
    QStringList panelKeys;
    for (const QString &key : t.m_actionButtons.keys()) {
        if (!key.startsWith(QLatin1String("MAIN.")))
            panelKeys << key;
    }
    EXPECT_EQ(panelKeys, expected.keys());
    for (auto it = expected.cbegin(); it != expected.cend(); ++it) {
        SCOPED_TRACE(it.key().toStdString());
        clsSvgActionButton *b = t.m_actionButtons.value(it.key(), nullptr);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(b->geometry(), it.value());
        EXPECT_TRUE(b->isHidden());
        EXPECT_EQ(b->isEnabled(), it.key() != QLatin1String("POLLACT.menu"));
    }
    EXPECT_EQ(t.m_actionButtons.value("ATTENDANCEACT.roster")->tristate(), clsSvgActionButton::TRISTATE_DISABLED);
}

// The labels and countdowns of the polling, attendance and quizzing rows,
// hidden in their lists, with their first texts; the question-type combo
// beside the start button holds the plain multiple choice.
template <class Probe>
void expectToolbarLabelRows(const Probe &t)
{
    const struct
    {
        QWidget *widget;
        QRect rect;
    } widgets[] = {
        {t.m_groupsQuestionLabels.value(0), {157, 12, 17, 11}},
        {t.m_pollHeaderLabel, {157, 8, 80, 20}},
        {t.m_pollCountdownWidget, {157, 20, 95, 32}},
        {t.m_groupsQuestionLabels.value(1), {262, 12, 17, 11}},
        {t.m_responsesLabel, {262, 8, 60, 20}},
        {t.m_respondentCountLabel, {262, 20, 85, 32}},
        {t.m_attendanceLabels.value(0), {93, 8, 70, 20}},
        {t.m_attendeesCountLabel, {93, 20, 70, 32}},
        {t.m_attendanceLabels.value(2), {183, 8, 64, 20}},
        {t.m_absentCountLabel, {183, 20, 64, 32}},
        {t.m_quizzingLabels.value(0), {157, 8, 80, 20}},
        {t.m_quizCountdownWidget, {157, 20, 95, 32}},
        {t.m_quizzingLabels.value(1), {251, 8, 64, 20}},
        {t.m_submittedCountLabel, {251, 20, 64, 32}},
    };
    for (const auto &e : widgets) {
        ASSERT_NE(e.widget, nullptr);
        SCOPED_TRACE(e.rect.topLeft().x());
        EXPECT_EQ(e.widget->geometry(), e.rect);
        EXPECT_TRUE(e.widget->isHidden());
        EXPECT_EQ(e.widget->parentWidget(), &t);
    }
    EXPECT_EQ(t.m_pollingActiveLabels,
              (QList<QLabel *>{t.m_pollHeaderLabel, t.m_responsesLabel, t.m_respondentCountLabel}));
    EXPECT_EQ(t.m_groupsQuestionLabels.size(), 2);
    EXPECT_EQ(t.m_attendanceLabels.size(), 4);
    EXPECT_EQ(t.m_attendanceLabels.value(1), t.m_attendeesCountLabel);
    EXPECT_EQ(t.m_attendanceLabels.value(3), t.m_absentCountLabel);
    EXPECT_EQ(t.m_quizzingLabels.size(), 3);
    EXPECT_EQ(t.m_quizzingLabels.value(2), t.m_submittedCountLabel);
    // Headers take the small pixel size, values the large point size.
    EXPECT_EQ(t.m_pollHeaderLabel->text(),
              clsMainToolbarWindow::POLLING_LABEL_HEADER_STYLE_FORMAT.arg(9).arg(QStringLiteral("Poll")));
    EXPECT_EQ(t.m_respondentCountLabel->text(),
              clsMainToolbarWindow::POLLING_LABEL_STYLE_FORMAT.arg(22).arg(QStringLiteral("0")));
    EXPECT_EQ(t.m_submittedCountLabel->text(),
              clsMainToolbarWindow::POLLING_LABEL_STYLE_FORMAT.arg(22).arg(QStringLiteral("-")));

    ASSERT_NE(t.m_questionTypeCombo, nullptr);
    EXPECT_EQ(t.m_questionTypeCombo->pos(), QPoint(134, 14));
    EXPECT_TRUE(t.m_questionTypeCombo->isHidden());
    EXPECT_EQ(t.m_questionTypeCombo->itemKeys(), QStringList{QStringLiteral("multi")});
}

// The main button sits at the toolbar's left end, outside the registry.
template <class Probe>
void expectToolbarMainButton(const Probe &t)
{
    ASSERT_NE(t.m_mainButton, nullptr);
    EXPECT_EQ(t.m_mainButton->parentWidget(), &t);
    EXPECT_EQ(t.m_mainButton->buttonRect(), QRect(0, 0, 60, 60));
    EXPECT_FALSE(t.m_actionButtons.values().contains(t.m_mainButton));
    EXPECT_TRUE(t.m_mainButtonRegion.contains(QPoint(30, 30)));
    EXPECT_FALSE(t.m_mainButtonRegion.contains(QPoint(2, 2)));
}

// ---- The main-button row

// One row of main buttons on the 48-pixel grid: x[i] is button i's left edge,
// -1 a parentless, hidden, empty placeholder whose flag is off.
inline void expectToolbarMainButtonRow(const QWidget *toolbar, clsMainToolbarSvgButton *const *buttons,
                                       const QString *prefixes, const int *x, int count)
{
    for (int i = 0; i < count; ++i) {
        SCOPED_TRACE(i);
        clsMainToolbarSvgButton *button = buttons[i];
        ASSERT_NE(button, nullptr);
        if (x[i] < 0) {
            EXPECT_EQ(button->parentWidget(), nullptr);
            EXPECT_TRUE(button->isHidden());
            EXPECT_TRUE(button->sizeHint().isEmpty());
            continue;
        }
        EXPECT_EQ(button->parentWidget(), toolbar);
        EXPECT_EQ(button->geometry(), QRect(x[i], 6, 48, 48));
        EXPECT_EQ(button->region(), QRegion(x[i], 6, 48, 48));
        EXPECT_FALSE(button->isHidden());
        EXPECT_EQ(button->m_prefix, prefixes[i]);
        EXPECT_EQ(button->m_groupPrefix, QStringLiteral("MAIN"));
    }
}

// ---- Mouse and animation

inline QMouseEvent toolbarMouseEvent(QEvent::Type type, QPoint local, QPoint global, Qt::MouseButton button,
                                     Qt::MouseButtons held)
{
    return QMouseEvent(type, QPointF(local), QPointF(local), QPointF(global), button, held, Qt::NoModifier);
}

// Ticks until the expansion animation has ended, recording the width after
// each frame.
template <class Probe>
std::vector<int> toolbarTickUntilIdle(Probe &toolbar)
{
    std::vector<int> widths;
    for (int i = 0; i < 30 && (toolbar.m_animationState == 1 || toolbar.m_animationState == 2); ++i) {
        toolbar.onAnimationFrame();
        widths.push_back(toolbar.width());
    }
    return widths;
}

// A press in the top band (down to y 48) of a toolbar `width` wide starts a
// drag that moves the window with the mouse; lower it does not.
template <class Probe>
void expectToolbarDragBand(int width)
{
    const struct
    {
        int y;
        bool drag;
    } cases[] = {{0, true}, {48, true}, {49, false}, {59, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.y);
        Probe toolbar;
        toolbar.setGeometry(300, 200, width, 60);
        const QPoint local(150, c.y);
        QMouseEvent press = toolbarMouseEvent(QEvent::MouseButtonPress, local, QPoint(300, 200) + local, Qt::LeftButton,
                                              Qt::LeftButton);
        toolbar.mousePressEvent(&press);
        EXPECT_EQ(toolbar.m_mouseCaptured, c.drag);
        QMouseEvent move = toolbarMouseEvent(QEvent::MouseMove, local, QPoint(300, 200) + local + QPoint(40, 30),
                                             Qt::NoButton, Qt::LeftButton);
        toolbar.mouseMoveEvent(&move);
        EXPECT_EQ(toolbar.pos(), c.drag ? QPoint(340, 230) : QPoint(300, 200));
    }
}

// Presses at `local` and releases `releaseOffset` away; expects the click of
// main button `expectedButton` (-1: none) and the mouse released.
template <class Probe>
void expectToolbarClickAt(Probe &toolbar, QPoint local, QPoint releaseOffset, int expectedButton)
{
    QSignalSpy clicked(&toolbar, &IMainToolbarWindow::emitButtonClicked);
    const QPoint global = toolbar.pos() + local;
    QMouseEvent press = toolbarMouseEvent(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton);
    toolbar.mousePressEvent(&press);
    QMouseEvent release =
        toolbarMouseEvent(QEvent::MouseButtonRelease, local, global + releaseOffset, Qt::LeftButton, Qt::NoButton);
    toolbar.mouseReleaseEvent(&release);
    if (expectedButton < 0) {
        EXPECT_EQ(clicked.count(), 0);
    } else {
        ASSERT_EQ(clicked.count(), 1);
        EXPECT_EQ(clicked.at(0).at(0).toInt(), expectedButton);
    }
    EXPECT_FALSE(toolbar.m_mouseCaptured);
}
