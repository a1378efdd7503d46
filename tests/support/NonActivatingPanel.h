#pragma once
// What the window system is told about a panel that must not take the
// keyboard from the application being presented: it is shown without being
// activated, and it refuses the keyboard (outside the keyboard-only mode)
// until a click on a control that takes typed input asks for it.

#include "platforms/PMNotifier.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

inline void expectNonActivatingPanel(QWidget *panel)
{
    ASSERT_NE(panel, nullptr);
    QWidget *window = panel->window();
    EXPECT_TRUE(PMNotifier::getInstance()->becomesKeyOnlyIfNeeded(window->winId()));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_TRUE(window->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus))
        << "the panel takes the keyboard before any click asks for it";
}
