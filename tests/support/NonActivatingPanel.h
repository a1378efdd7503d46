#pragma once
// What the window system is told about a panel that must not take the
// keyboard from the application being presented: it is shown without being
// activated, and it refuses the keyboard unless it holds a control that
// takes typed input (or the keyboard-only mode is on).

#include "platforms/PMNotifier.h"

#include <gtest/gtest.h>

#include <QWidget>
#include <QWindow>

inline void expectNonActivatingPanel(QWidget *panel, bool takesTypedInput)
{
    ASSERT_NE(panel, nullptr);
    QWidget *window = panel->window();
    EXPECT_TRUE(PMNotifier::getInstance()->becomesKeyOnlyIfNeeded(window->winId()));
    EXPECT_TRUE(window->testAttribute(Qt::WA_ShowWithoutActivating));
    ASSERT_NE(window->windowHandle(), nullptr);
    EXPECT_EQ(window->windowHandle()->flags().testFlag(Qt::WindowDoesNotAcceptFocus), !takesTypedInput)
        << (takesTypedInput ? "a panel with typed input refuses the keyboard"
                            : "a panel without typed input takes the keyboard");
}
