#pragma once
// Shows a top-level widget and waits until the window system has made it the
// active window, so focus and key events reach it.

#include <QWidget>
#include <QtTest/QTest>

#include <gtest/gtest.h>

inline ::testing::AssertionResult activate(QWidget *window)
{
    window->show();
    window->activateWindow();
    if (!QTest::qWaitForWindowActive(window))
        return ::testing::AssertionFailure()
               << "window \"" << qPrintable(window->objectName()) << "\" did not become active";
    return ::testing::AssertionSuccess();
}
