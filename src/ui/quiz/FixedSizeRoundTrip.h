#pragma once

#include <QSize>

class QWidget;

// A fixed-size window's size taken through 2 x 2 pixels and back, so that a
// resize event, and the centring the quiz windows do on it, follows every
// show. The window system can report the small step after the size was set
// back; taken as it came, that report would pin the window at 2 x 2.
class FixedSizeRoundTrip
{
public:
    static constexpr QSize kStepSize{2, 2};

    // Fixes the window at its current size by way of the small step.
    void start(QWidget *window);
    // Fixes the window's size at the size a resize event reports, or, for
    // the small step's late report, back at the size before the round trip.
    void fixAfterResize(QWidget *window, const QSize &reported) const;

private:
    // Invalid before the first round trip.
    QSize m_sizeBefore;
};
