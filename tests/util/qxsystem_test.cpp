/*
 * Checks the text given for each screen orientation and that the clock helper agrees with Qt's own
 * UTC clock.
 */
#include "util/qxsystem.h"

#include <gtest/gtest.h>

#include <QDateTime>

TEST(Orientation, NamesEveryOrientation)
{
    const struct
    {
        Qt::ScreenOrientation o;
        const char *name;
    } rows[] = {
        {Qt::PrimaryOrientation, "Primary"},
        {Qt::PortraitOrientation, "Portrait"},
        {Qt::LandscapeOrientation, "Landscape"},
        {Qt::InvertedPortraitOrientation, "Inverted portrait"},
        {Qt::InvertedLandscapeOrientation, "Inverted landscape"},
        // Combined bits name no orientation; the value stays within the enum.
        {static_cast<Qt::ScreenOrientation>(0x3), "Unknown"},
    };
    for (const auto &r : rows)
        EXPECT_EQ(Orientation(r.o), QString::fromLatin1(r.name)) << r.name;
}

TEST(Clock, IsUtcMillisecondsSinceEpoch)
{
    // Readings on both sides bound the value without a guessed tolerance; a result in seconds or
    // shifted by a time zone would fall outside them.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    const int64_t t = get_time_ms_from_qtsdk();
    const qint64 after = QDateTime::currentMSecsSinceEpoch();
    EXPECT_GE(t, before);
    EXPECT_LE(t, after);
}
