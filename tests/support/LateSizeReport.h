#pragma once
// A window system that reports a size after the window was given another
// (a loaded window manager's late answer): the window must stay where it is.

#include "support/TestWait.h"
#include "support/WidgetEvents.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEvent>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QWidget>
#include <QWindow>

// Reports `reported` as the shown window's size, as its window system would,
// and checks that the window comes back to the geometry it had and is moved
// nowhere else meanwhile.
inline void expectALateSizeReportLeavesItsPlace(QWidget *window, QSize reported)
{
    ASSERT_TRUE(window->windowHandle());
    const QRect shown = window->geometry();
    const QPoint place = window->pos(); // with its frame, as the moves give it
    MoveRecorder moves(window);
    EventCounter resizes(window, QEvent::Resize);

    window->windowHandle()->resize(reported);
    ASSERT_TRUE(waitUntil([&] { return resizes.count > 0; })) << "the report never reached the window";
    EXPECT_TRUE(waitUntil([&] { return window->geometry() == shown; }))
        << window->x() << "," << window->y() << " " << window->width() << "x" << window->height();
    QCoreApplication::processEvents(); // the centrings queued by the resizes
    for (const QPoint &moved : moves.places)
        EXPECT_EQ(moved, place) << "moved to " << moved.x() << "," << moved.y();
}
