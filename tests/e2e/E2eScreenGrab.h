#pragma once
// The whole screen of an X display as an image, read from the server itself:
// the root window's pixels, the windows on it included, as a screen grabber
// sees them.

#include <QImage>
#include <QString>

// `display` as ":<n>". A null image when the display cannot be opened or its
// screen is not 24-bit true colour in 32-bit pixels (what Xvfb is started with).
QImage e2eGrabScreen(const QString &display);
