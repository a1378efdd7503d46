#pragma once
// The whole screen of an X display as an image, read from the server itself:
// the root window's pixels, the windows on it included, as a screen grabber
// sees them.

#include <QImage>
#include <QRect>
#include <QRgb>
#include <QString>

#include <atomic>
#include <cstdlib>
#include <thread>

// `display` as ":<n>". A null image when the display cannot be opened or its
// screen is not 24-bit true colour in 32-bit pixels (what Xvfb is started with).
QImage e2eGrabScreen(const QString &display);
// That area of the screen alone (the part of it within the screen): a wait
// on one corner costs the server a tenth of the whole screen's grab.
QImage e2eGrabScreen(const QString &display, const QRect &area);

// Within the small distance of a colour the cases count pixels by.
inline bool e2eNearColour(QRgb c, QRgb colour)
{
    return std::abs(qRed(c) - qRed(colour)) + std::abs(qGreen(c) - qGreen(colour)) + std::abs(qBlue(c) - qBlue(colour))
           < 24;
}

// Watches an area of the screen on a thread of its own: grabs it again as
// soon as the server has answered and keeps the most pixels near a colour
// that any grab held, so that a flash of a millisecond between two of the
// case's screenshots is seen. From construction to finish().
class E2eScreenWatch
{
public:
    E2eScreenWatch(const QString &display, const QRect &area, QRgb colour);
    ~E2eScreenWatch();
    E2eScreenWatch(const E2eScreenWatch &) = delete;
    E2eScreenWatch &operator=(const E2eScreenWatch &) = delete;

    struct Seen
    {
        int grabs = 0;
        int mostPixels = 0;
        // The first grab that held them (null while none held any).
        QImage most;
    };
    // Stops watching; what was seen. Grabs is 0 when the display could not
    // be read.
    Seen finish();

private:
    void run(const QString &display, QRect area, QRgb colour);

    std::atomic<bool> m_stop{false};
    Seen m_seen;
    std::thread m_thread;
};
