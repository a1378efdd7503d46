#include "util/qxsystem.h"

#include <QDateTime>

QString Orientation(Qt::ScreenOrientation orientation)
{
    switch (orientation) {
    case Qt::PrimaryOrientation:
        return QStringLiteral("Primary");
    case Qt::PortraitOrientation:
        return QStringLiteral("Portrait");
    case Qt::LandscapeOrientation:
        return QStringLiteral("Landscape");
    case Qt::InvertedPortraitOrientation:
        return QStringLiteral("Inverted portrait");
    case Qt::InvertedLandscapeOrientation:
        return QStringLiteral("Inverted landscape");
    }
    return QStringLiteral("Unknown");
}

extern "C" int64_t get_time_ms_from_qtsdk()
{
    return QDateTime::currentMSecsSinceEpoch();
}
